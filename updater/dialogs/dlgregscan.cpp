#include "updater/dialogs/dlgregscan.h"

#include "platform/settings.h"
#include "updater/dialogs/dialogtexts.h"
#include "updater/updateprogress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kMakerKey = QStringLiteral("Software\\Norvellia");
const QString kUpdaterSection = QStringLiteral("\\Tarvello\\Morvady");
const QString kApplication = QStringLiteral("Tarvello");
} // namespace

CDlgRegScan::CDlgRegScan()
{
    setObjectName(QStringLiteral("129"));
    m_pPrompt = new QLabel(this);
    m_pPrompt->setObjectName(QStringLiteral("1004"));
    m_pPrompt->setWordWrap(true);
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("1002"));
    m_pList->setMinimumSize(219, 100);
    m_pOk = new QPushButton(this);
    m_pOk->setObjectName(QStringLiteral("1"));
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(this);
    m_pCancel->setObjectName(QStringLiteral("2"));
    m_pCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pOk);
    buttons->addStretch(1);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPrompt);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);

    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_pList, &QListWidget::currentRowChanged, this, &CDlgRegScan::OnLbnSelchangeList);
    OnInitDialog();
}

int CDlgRegScan::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void CDlgRegScan::OnInitDialog()
{
    setWindowTitle(UpdaterText(21662));
    m_pPrompt->setText(UpdaterText(21663));
    m_pOk->setText(UpdaterText(21664));
    m_pCancel->setText(UpdaterText(21665));
    if (!settings::KeyExists(kMakerKey)) {
        m_pOk->hide(); // nothing to choose: the dialog can only be cancelled
        return;
    }
    QStringList entries;
    for (const QString& key : settings::KeySubKeys(kMakerKey))
        if (settings::KeyExists(kMakerKey + u'\\' + key + kUpdaterSection))
            entries.append(kApplication + QStringLiteral(" - ") + key);
    // Sorted as a sorted list box sorts: without regard to case.
    std::sort(entries.begin(), entries.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_pList->addItems(entries);
    m_pList->setCurrentRow(0);
    OnLbnSelchangeList();
}

void CDlgRegScan::OnLbnSelchangeList()
{
    const QListWidgetItem* item = m_pList->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    const qsizetype dash = text.lastIndexOf(u'-');
    if (dash < 0) {
        m_strKeyName = text.trimmed();
        m_strApplication.clear();
        return;
    }
    m_strKeyName = text.mid(dash + 1).trimmed();
    QString application = text.left(dash);
    while (!application.isEmpty() && application.back().isSpace())
        application.chop(1);
    m_strApplication = application;
}
