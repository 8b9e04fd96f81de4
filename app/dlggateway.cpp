#include "app/dlggateway.h"

#include "app/quorraapp.h"
#include "app/startuprules.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "platform/settings.h"
#include "platform/ui/picturelib.h"
#include "selection/keldatabase.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
enum : int {
    kGatewayCaption = 21773, kGatewayStartUp = 22555, kGatewayFixedTime = 22556, kGatewayNever = 22557, kGatewayProxyGroup = 21775,
    kGatewayUseProxy = 21776, kGatewayName = 21777, kGatewayIp = 21778, kGatewayPort = 21780, kGatewayOk = 21932, kGatewayCancel = 21933,
};
constexpr int kGatewayPicture = 629;

QString GatewayText(int id) { return AppServices().LoadLocalizedString(id); }

// An address field: digits and dots as far as a dotted IPv4 address goes.
QLineEdit* AddressEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    static const QRegularExpression kPartial(QStringLiteral(R"((\d{1,3}(\.\d{0,3}){0,3})?)"));
    edit->setValidator(new QRegularExpressionValidator(kPartial, edit));
    return edit;
}

// A port field: digits only, as the template's number edit.
QLineEdit* PortEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    static const QRegularExpression kDigits(QStringLiteral(R"(\d{0,5})"));
    edit->setValidator(new QRegularExpressionValidator(kDigits, edit));
    edit->setMaximumWidth(60);
    return edit;
}
} // namespace

CDlgGateway::CDlgGateway(QWidget* parent) : QDialog(parent)
{
    BuildControls();
    Initialise();
}

void CDlgGateway::BuildControls()
{
    setWindowTitle(GatewayText(kGatewayCaption));
    m_pPicture = new QLabel(this);
    m_pPicture->setPixmap(ProgramPicture(kGatewayPicture));
    // Not exclusive: a stored mode outside 0..2 checks none of them, as the user left it.
    m_pStartUp = new QRadioButton(GatewayText(kGatewayStartUp), this);
    m_pFixedTime = new QRadioButton(GatewayText(kGatewayFixedTime), this);
    m_pNever = new QRadioButton(GatewayText(kGatewayNever), this);
    for (QRadioButton* radio : {m_pStartUp, m_pFixedTime, m_pNever}) {
        radio->setAutoExclusive(false);
        connect(radio, &QRadioButton::clicked, this, [this, radio] { CheckMode(radio); });
    }
    auto* modes = new QVBoxLayout;
    modes->addWidget(m_pStartUp);
    modes->addWidget(m_pFixedTime);
    modes->addWidget(m_pNever);
    auto* top = new QHBoxLayout;
    top->addWidget(m_pPicture, 0, Qt::AlignTop);
    top->addLayout(modes, 1);

    auto* group = new QGroupBox(GatewayText(kGatewayProxyGroup), this);
    m_pProxy = new QCheckBox(GatewayText(kGatewayUseProxy), group);
    m_pNameLabel = new QLabel(GatewayText(kGatewayName), group);
    m_pPortLabel = new QLabel(GatewayText(kGatewayPort), group);
    m_pHttpIp = new QCheckBox(GatewayText(kGatewayIp), group);
    m_pHttpAddress = AddressEdit(group);
    m_pHttpName = new QLineEdit(group);
    m_pHttpPort = PortEdit(group);
    m_pFtpLabel = new QLabel(QStringLiteral("FTP :"), group);
    m_pFtpIp = new QCheckBox(GatewayText(kGatewayIp), group);
    m_pFtpAddress = AddressEdit(group);
    m_pFtpName = new QLineEdit(group);
    m_pFtpPort = PortEdit(group);
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_pProxy, 0, 0, 1, 5);
    grid->addWidget(m_pNameLabel, 1, 2);
    grid->addWidget(m_pPortLabel, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("HTTP :"), group), 2, 0);
    grid->addWidget(m_pHttpIp, 2, 1);
    grid->addWidget(m_pHttpAddress, 2, 2);
    grid->addWidget(m_pHttpName, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral(":"), group), 2, 3);
    grid->addWidget(m_pHttpPort, 2, 4);
    grid->addWidget(m_pFtpLabel, 3, 0);
    grid->addWidget(m_pFtpIp, 3, 1);
    grid->addWidget(m_pFtpAddress, 3, 2);
    grid->addWidget(m_pFtpName, 3, 2);
    grid->addWidget(m_pFtpPort, 3, 4);
    // The FTP row stays hidden: the updater fetches over HTTPS only.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pFtpLabel, m_pFtpIp, m_pFtpName, m_pFtpPort})
        w->hide();
    connect(m_pProxy, &QCheckBox::toggled, this, &CDlgGateway::OnProxyChanged);
    connect(m_pHttpIp, &QCheckBox::toggled, this, [this] { ShowAddressOrName(m_pHttpIp, m_pHttpAddress, m_pHttpName); });
    connect(m_pFtpIp, &QCheckBox::toggled, this, [this] { ShowAddressOrName(m_pFtpIp, m_pFtpAddress, m_pFtpName); });

    m_pOk = new QPushButton(GatewayText(kGatewayOk), this);
    m_pOk->setDefault(true);
    auto* cancel = new QPushButton(GatewayText(kGatewayCancel), this);
    connect(m_pOk, &QPushButton::clicked, this, &CDlgGateway::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgGateway::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

CDB_MultiString* CDlgGateway::Record() const
{
    CDataBase* user = QORApp ? QORApp->GetpUserDB() : nullptr;
    return user ? dynamic_cast<CDB_MultiString*>(user->Get(QStringLiteral("FTPGATEWAY_PAR")).MP) : nullptr;
}

bool CDlgGateway::IsIpAddress(const QString& text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    int parts = 0;
    for (const QStringView part : trimmed.split(u'.')) {
        if (++parts > 4 || part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar c : part)
            if (c < u'0' || c > u'9')
                return false;
        if (part.toInt() > 255)
            return false;
    }
    return parts == 4;
}

void CDlgGateway::Initialise()
{
    const CDB_MultiString* record = Record();
    const auto text = [record](int i) { return record ? record->GetString(i) : QString(); };
    m_pProxy->setChecked(text(1) == QLatin1String("true"));
    const QString key = QORApp ? QORApp->UpdaterSectionKey() : QString();
    bool number = false;
    const int mode = settings::ReadKeyValue(key, QStringLiteral("Auto Update")).value_or(QStringLiteral("1")).toInt(&number);
    if (number && mode == 1)
        CheckMode(m_pStartUp);
    else if (number && mode == 2)
        CheckMode(m_pFixedTime);
    else if (number && mode == 0)
        CheckMode(m_pNever);
    m_pFtpIp->setChecked(IsIpAddress(text(2)));
    m_pHttpIp->setChecked(IsIpAddress(text(5)));
    m_pFtpName->setText(text(2));
    m_pFtpAddress->setText(text(2));
    m_pHttpName->setText(text(5));
    m_pHttpAddress->setText(text(5));
    m_pFtpPort->setText(text(4));
    m_pHttpPort->setText(text(7));
    ShowAddressOrName(m_pHttpIp, m_pHttpAddress, m_pHttpName);
    ShowAddressOrName(m_pFtpIp, m_pFtpAddress, m_pFtpName);
    m_pFtpName->hide();
    // Only an FTP address shown as such stays visible, as the template's row is hidden.
    m_pFtpAddress->setVisible(m_pFtpIp->isChecked());
    OnProxyChanged();
}

void CDlgGateway::OnProxyChanged()
{
    const bool on = m_pProxy->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pFtpIp, m_pFtpAddress, m_pFtpName, m_pFtpPort, m_pHttpIp,
                                                      m_pHttpAddress, m_pHttpName, m_pHttpPort, m_pNameLabel, m_pPortLabel})
        w->setEnabled(on);
}

void CDlgGateway::ShowAddressOrName(QCheckBox* ip, QLineEdit* address, QLineEdit* name)
{
    address->setVisible(ip->isChecked());
    name->setVisible(!ip->isChecked());
}

void CDlgGateway::CheckMode(QRadioButton* checked)
{
    for (QRadioButton* radio : {m_pStartUp, m_pFixedTime, m_pNever})
        radio->setChecked(radio == checked);
}

QWidget* CDlgGateway::GetItem(int id) const
{
    switch (id) {
    case IDC_PICTURE: return m_pPicture;
    case IDC_RADIOSTARTUP: return m_pStartUp;
    case IDC_RADIOFIXEDTIME: return m_pFixedTime;
    case IDC_RADIONEVER: return m_pNever;
    case IDC_CHECKPROXY: return m_pProxy;
    case IDC_CHECKHTTPIP: return m_pHttpIp;
    case IDC_HTTPADDRESS: return m_pHttpAddress;
    case IDC_HTTPNAME: return m_pHttpName;
    case IDC_HTTPPORT: return m_pHttpPort;
    case IDC_CHECKFTPIP: return m_pFtpIp;
    case IDC_FTPADDRESS: return m_pFtpAddress;
    case IDC_FTPNAME: return m_pFtpName;
    case IDC_FTPPORT: return m_pFtpPort;
    case IDC_LABELNAME: return m_pNameLabel;
    case IDC_LABELPORT: return m_pPortLabel;
    case IDOK: return m_pOk;
    default: return nullptr;
    }
}

void CDlgGateway::accept()
{
    // Enter in a field presses the default button: only OK itself stores.
    if (!m_pOk->hasFocus())
        return;
    CDB_MultiString* record = Record();
    if (record) {
        record->SetString(1, m_pProxy->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
        const int mode = m_pStartUp->isChecked() ? 1 : m_pFixedTime->isChecked() ? 2 : 0;
        record->SetString(0, AutoUpdateModeText(mode));
        record->SetString(4, m_pFtpPort->text());
        record->SetString(2, (m_pFtpIp->isChecked() ? m_pFtpAddress : m_pFtpName)->text());
        record->SetString(7, m_pHttpPort->text());
        record->SetString(5, (m_pHttpIp->isChecked() ? m_pHttpAddress : m_pHttpName)->text());
        // Profile failures are not reported: the updater then keeps its earlier values.
        if (QORApp) {
            QORApp->WriteGatewayValues(*record);
            settings::WriteKeyValue(QORApp->UpdaterSectionKey(), QStringLiteral("Auto Update"), QString::number(mode));
        }
    }
    QDialog::accept();
}
