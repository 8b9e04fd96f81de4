/*
 * A wizard panel that connects to the instrument when it is activated, shows the firmware text and
 * lets the user choose among three jobs. OnJobChanged mirrors the check boxes into three flags and
 * switches Next by them; OnNext tests the same flags again. The two erase buttons act on the
 * instrument directly, after a question. Each exchange lives inside a CExchange object, and OnNext
 * and OnErase do nothing while the wizard reports an exchange under way.
 */
#include "wizards/kordel/panelkordel2.h"

#include "core/appservices.h"
#include "platform/ui/waitcursor.h"
#include "ui/imagelist.h"
#include "ui/rcimagemanager.h"
#include "wizards/kordel/link/kordelfirmware.h"
#include "wizards/kordel/link/kordelrecord.h"
#include "wizards/kordel/panelkordel1.h"
#include "wizards/kordel/wizardkordel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPixmap>

namespace {
constexpr int kP2VersionLabel = 22544;
constexpr int kP2JobLabel = 22236;
constexpr int kP2JobTexts[3] = {22049, 22050, 22051};
constexpr int kP2EraseSavedTip = 22110;
constexpr int kP2EraseLoggedTip = 22111;
constexpr int kP2AskEraseSaved = 22113;
constexpr int kP2AskEraseLogged = 22112;
constexpr int kP2SavedErased = 22117;
constexpr int kP2LoggedErased = 22116;
constexpr int kP2NoInstrument = 22075;

// An icon of the program's first image list (a blank one when the list lacks it).
QIcon ProgramIcon(int index)
{
    const CRCImageManager* images = GetRCImageManager();
    const CImageList* list = images ? images->GetImageList(0) : nullptr;
    // A missing manager, list or image gives an empty icon; the button then still has its tooltip
    // and accessible name.
    if (!list || index >= list->GetImageCount())
        return {};
    return QIcon(QPixmap::fromImage(list->GetImage(index)));
}
} // namespace

CPanelKordel2::CPanelKordel2(CWizardKordel* wizard) : CDlgWizard(IDD, wizard), m_pWizard(wizard) {}

bool CPanelKordel2::OnInitDialog()
{
    CDlgWizard::OnInitDialog();
    auto* grid = new QGridLayout(this);
    auto* version = new QLabel(AppServices().LoadLocalizedString(kP2VersionLabel), this);
    version->setProperty("controlId", int(IDC_VERSIONLABEL));
    m_pFirmware = new QLineEdit(this);
    m_pFirmware->setProperty("controlId", int(IDC_FIRMWARE));
    m_pFirmware->setReadOnly(true);
    grid->addWidget(version, 0, 0);
    grid->addWidget(m_pFirmware, 0, 1, 1, 2);
    auto* jobs = new QLabel(AppServices().LoadLocalizedString(kP2JobLabel), this);
    jobs->setProperty("controlId", int(IDC_JOBLABEL));
    grid->addWidget(jobs, 1, 0, 1, 3);
    for (int i = 0; i < 3; ++i) {
        m_pJobs[i] = new QCheckBox(AppServices().LoadLocalizedString(kP2JobTexts[i]), this);
        // The three control ids must stay consecutive from IDC_SENDPROJECT, in the order of
        // kP2JobTexts and of the flags read in OnJobChanged.
        m_pJobs[i]->setProperty("controlId", int(IDC_SENDPROJECT + i));
        // OnJobChanged reads all three pointers. That works because no box is ticked inside this
        // loop, so the signal cannot fire before the last one is set.
        connect(m_pJobs[i], &QCheckBox::toggled, this, &CPanelKordel2::OnJobChanged);
        grid->addWidget(m_pJobs[i], 2 + i, 0, 1, 3);
    }
    auto* eraseSaved = new QPushButton(this);
    eraseSaved->setProperty("controlId", int(IDC_ERASESAVED));
    eraseSaved->setIcon(ProgramIcon(25));
    eraseSaved->setToolTip(AppServices().LoadLocalizedString(kP2EraseSavedTip));
    // The button shows only an icon, so assistive tools need the text from here.
    eraseSaved->setAccessibleName(eraseSaved->toolTip());
    auto* eraseLogged = new QPushButton(this);
    eraseLogged->setProperty("controlId", int(IDC_ERASELOGGED));
    eraseLogged->setIcon(ProgramIcon(24));
    eraseLogged->setToolTip(AppServices().LoadLocalizedString(kP2EraseLoggedTip));
    eraseLogged->setAccessibleName(eraseLogged->toolTip());
    connect(eraseSaved, &QPushButton::clicked, this, [this] { OnErase(true); });
    connect(eraseLogged, &QPushButton::clicked, this, [this] { OnErase(false); });
    m_pProblems = new QPushButton(this);
    m_pProblems->setProperty("controlId", int(IDC_PROBLEMS));
    m_pProblems->setIcon(ProgramIcon(29));
    m_pProblems->hide();
    grid->addWidget(eraseSaved, 5, 0);
    grid->addWidget(eraseLogged, 5, 1);
    grid->addWidget(m_pProblems, 5, 2);
    grid->setRowStretch(6, 1);
    return true;
}

void CPanelKordel2::GetMinMaxInfo(QSize& minimum, QSize& maximum)
{
    minimum = QSize(420, 300);
    maximum = QSize();
}

bool CPanelKordel2::OnActivate()
{
    int port = 0;
    QString firmware;
    {
        // The block ends the wait cursor and then the exchange before the result is put on show.
        CWizardKordel::CExchange exchange(m_pWizard);
        CWaitCursor wait;
        firmware = m_pWizard->Connect(&port);
    }
    // Only leading blanks are cut: "  V1.2 " becomes "V1.2 ". A text of blanks alone becomes
    // empty, and the code and level below are then derived from an empty text.
    int from = 0;
    while (from < firmware.size() && firmware[from].isSpace())
        ++from;
    m_strFirmware = firmware.mid(from);
    m_strFirmwareCode = KordelFirmwareCode(m_strFirmware);
    m_iFirmwareLevel = KordelFirmwareLevel(m_strFirmware);
    if (m_pFirmware)
        m_pFirmware->setText(m_strFirmware);
    // The first job needs a compatible instrument. Unticking a ticked box emits toggled, so
    // OnJobChanged may already run here once, before the box is disabled.
    if (!m_pWizard->GetPanel1()->m_bCompatible) {
        m_pJobs[0]->setChecked(false);
        m_pJobs[0]->setEnabled(false);
        m_pProblems->hide();
    }
    // Called directly because disabling a box emits no toggled signal, nor does unticking one that
    // was not ticked; the flags and Next would otherwise keep their old state.
    OnJobChanged();
    return true;
}

bool CPanelKordel2::OnActivated()
{
    CDlgWizard::OnActivated();
    // Repeated after the base has run, so that Next follows the boxes whatever state the button
    // was left in during the change of panels.
    OnJobChanged();
    return true;
}

void CPanelKordel2::OnJobChanged()
{
    // Only this box is ever disabled here, so only its flag also asks for the enabled state.
    m_bSendProject = m_pJobs[0]->isChecked() && m_pJobs[0]->isEnabled();
    m_bGetPlant = m_pJobs[1]->isChecked();
    m_bGetLogs = m_pJobs[2]->isChecked();
    // The flags above are already up to date when there is no frame; only the button is left
    // alone.
    if (!GetWizardManager())
        return;
    if (m_bSendProject || m_bGetPlant || m_bGetLogs)
        GetWizardManager()->EnableButtons(WIZ_NEXT);
    else
        GetWizardManager()->DisableButtons(WIZ_NEXT);
}

int CPanelKordel2::OnNext()
{
    // The conditional binds last: a running exchange, or no chosen job, gives 0, and anything else
    // gives 1. The button state alone is not relied on.
    return m_pWizard->IsExchanging() || !(m_bSendProject || m_bGetPlant || m_bGetLogs) ? 0 : 1;
}

int CPanelKordel2::OnCancelPanel()
{
    m_pWizard->PostRefreshPorts();
    return CDlgWizard::OnCancelPanel();
}

void CPanelKordel2::OnErase(bool saved)
{
    // Checked before the question, so a click during an exchange opens no box and sends no second
    // command.
    if (m_pWizard->IsExchanging())
        return;
    if (KordelMessage(saved ? kP2AskEraseSaved : kP2AskEraseLogged, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    // Declared outside the block so that the exchange and the wait cursor are gone before either
    // message box opens.
    bool erased = false;
    {
        CWizardKordel::CExchange exchange(m_pWizard);
        CWaitCursor wait;
        erased = m_pWizard->Link().SendAcknowledged(saved ? kordel::CmdErasePlants : kordel::CmdEraseLogs);
    }
    if (erased) {
        KordelMessage(saved ? kP2SavedErased : kP2LoggedErased, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Reached only when the erase was not acknowledged; a successful one leaves the list of ports
    // as it is.
    m_pWizard->PostRefreshPorts();
    KordelMessage(kP2NoInstrument, MB_OK | MB_ICONWARNING);
}
