/*
 * Lets the user pick a port, finds the instrument there or on another port, and compares its
 * firmware with the product database before the wizard may go on. The port list carries port
 * numbers as item data, and OnNext hands the chosen one to the wizard's Connect, which returns the
 * port that answered. The outcome is kept in m_bCompatible, which the second panel reads to decide
 * whether the project may be sent.
 */
#include "instruments/kordel/panelkordel1.h"

#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/database.h"
#include "platform/ui/waitcursor.h"
#include "instruments/kordel/link/kordelfirmware.h"
#include "instruments/kordel/wizardkordel.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int kP1PortLabel = 22076;
constexpr int kP1Automatic = 22077;
constexpr int kP1Com = 22078;
constexpr int kP1Instruction = 22074;
constexpr int kP1NoInstrument = 22075;
constexpr int kP1DatabasesDiffer = 22220;
constexpr int kP1LastOffered = 63;

// A read-only box, black on white, with a text of the table.
QPlainTextEdit* InfoBox(QWidget* parent, int controlId, int textId)
{
    auto* box = new QPlainTextEdit(KordelText(textId), parent);
    box->setProperty("controlId", controlId);
    box->setReadOnly(true);
    QPalette pal = box->palette();
    // Both colours are set together, so the text stays readable whatever the desktop's colour
    // scheme.
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    box->setPalette(pal);
    return box;
}
} // namespace

CPanelKordel1::CPanelKordel1(CWizardKordel* wizard) : CDlgWizard(IDD, wizard), m_pWizard(wizard) {}

bool CPanelKordel1::OnInitDialog()
{
    CDlgWizard::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(AppServices().LoadLocalizedString(kP1PortLabel), this);
    label->setProperty("controlId", int(IDC_PORTLABEL));
    m_pPorts = new QComboBox(this);
    m_pPorts->setProperty("controlId", int(IDC_PORTS));
    layout->addWidget(label);
    layout->addWidget(m_pPorts);
    layout->addWidget(InfoBox(this, IDC_INSTRUCTION, kP1Instruction), 1);
    // Comes after the box has been made, as OnRefreshPorts does nothing without it.
    OnRefreshPorts();
    return true;
}

void CPanelKordel1::GetMinMaxInfo(QSize& minimum, QSize& maximum)
{
    minimum = QSize(420, 300);
    maximum = QSize();
}

bool CPanelKordel1::OnActivate()
{
    return true;
}

void CPanelKordel1::OnRefreshPorts()
{
    if (!m_pPorts)
        return;
    m_pPorts->clear();
    // The item data hold the port number, with 0 for the automatic search. Row and number differ
    // when ports are missing: with 3 and 7 available, rows 0, 1, 2 carry 0, 3, 7.
    m_pPorts->addItem(AppServices().LoadLocalizedString(kP1Automatic), 0);
    const QString com = AppServices().LoadLocalizedString(kP1Com);
    for (int n = 1; n <= kP1LastOffered; ++n) {
        if (m_pWizard->IsPortAvailable(n))
            m_pPorts->addItem(QStringLiteral("%1 %2").arg(com).arg(n), n);
    }
    m_pPorts->setCurrentIndex(0);
}

int CPanelKordel1::OnNext()
{
    // Connect pumps messages while it waits, so this handler can be entered again before the first
    // call has returned.
    if (m_pWizard->IsExchanging())
        return 0;
    int port = m_pPorts ? m_pPorts->currentData().toInt() : 0;
    QString firmware;
    {
        // The exchange mark and the wait cursor end with this block, before any message box opens.
        CWizardKordel::CExchange exchange(m_pWizard);
        m_pWizard->setEnabled(false);
        CWaitCursor wait;
        // port goes in as the user's choice and comes out as the port that answered, or 0 when
        // none did.
        firmware = m_pWizard->Connect(&port);
    }
    m_pWizard->setEnabled(true);
    if (port == 0) {
        KordelMessage(kP1NoInstrument, MB_OK | MB_ICONWARNING);
        return 0;
    }
    const CDataBase* catalogue = GetCatalogueDatabase();
    // The cast gives null for a missing entry as well as for one of another type; both then count
    // as no compatibility record.
    const auto* record = catalogue ? dynamic_cast<const CDB_MultiString*>(catalogue->Get(QStringLiteral("KORDEL_COMPATIBIL")).MP)
                                   : nullptr;
    const QString dbEdition = record ? record->GetString(1) : QString();
    const KordelFirmwareCheck check = CheckKordelFirmware(firmware, record, record ? record->GetString(0) : QString(), dbEdition);
    // Stored before the messages are dealt with, so it is up to date on every way out below.
    m_bCompatible = check.compatible;
    if (check.messageId == kP1DatabasesDiffer) {
        // The edition is what follows the first space: "QK3A.1 STD" gives "STD". Without a space
        // indexOf returns -1 and the whole text is shown.
        const QString v = firmware.trimmed();
        KordelMessage(kP1DatabasesDiffer, MB_OK | MB_ICONWARNING, dbEdition, v.mid(v.indexOf(u' ') + 1).trimmed());
        return 1; // on all the same; the project is not offered for sending
    }
    if (check.messageId != 0) {
        KordelMessage(check.messageId, MB_OK | MB_ICONWARNING);
        // 0 keeps the user on this panel, 1 lets the wizard go on.
        return 0;
    }
    return 1;
}
