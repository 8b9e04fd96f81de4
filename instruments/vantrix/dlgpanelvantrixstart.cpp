/*
 * Looks for the instrument in the background and turns what the wizard reports into a version
 * text, an update notice and enabled buttons. Each poll runs RefreshInstrumentState; a changed
 * handheld or sensor version leads to an update check, whose result goes through
 * ShowUpdateCheckResult to EnableOperations. The panel shares the wizard's m_bPortOpen,
 * m_bAutoCheck and m_bOffline: the first two hold back polls and clicks while other work runs, the
 * third opens the operations without an instrument. A shown version of "-" stands for no
 * instrument, so the next one found counts as new.
 */
#include "instruments/vantrix/dlgpanelvantrixstart.h"

#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "ui/extedit.h"
#include "ui/smallctrls.h"
#include "platform/ui/picturelib.h"
#include "wizards/frame/wizardmanager.h"
#include "instruments/vantrix/dlgwizvantrix.h"
#include "instruments/vantrix/vantrixmessages.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString Text(int id)
{
    return AppServices().LoadLocalizedString(id);
}

// True when the project's network or hub table starts with a hydronic module.
bool ProjectHasNetwork()
{
    // A cast of a null pointer gives null, so this covers both no open project and a database of
    // another type; either way there is no network and Upload stays off outside offline mode.
    auto* project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    if (!project)
        return false;
    // Only the first row of each table is looked at, and one matching table is enough. A table
    // that is absent is passed over.
    for (const char* id : {"PIPING_TAB", "SELHUB_TAB"}) {
        if (CTable* table = project->GetTable(QString::fromLatin1(id)); table && dynamic_cast<CDS_HydroMod*>(table->GetFirst().MP))
            return true;
    }
    return false;
}

} // namespace

CDlgPanelVantrixStart::CDlgPanelVantrixStart(CDlgWizVantrix* wizard)
    : CDlgWizard(IDD)
    , m_pWizard(wizard)
{
}

CDlgPanelVantrixStart::~CDlgPanelVantrixStart() = default;

void CDlgPanelVantrixStart::BuildControls()
{
    const auto label = [this](int id, QWidget* parent = nullptr) {
        auto* l = new QLabel(parent ? parent : this);
        l->setProperty("controlId", id);
        return l;
    };
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 7, 7);

    auto* banner = new CStaticImg(this);
    banner->setProperty("controlId", int(IDC_BANNER));
    banner->SetImage(kBannerPicture);
    banner->setFixedSize(banner->GetImage().isNull() ? QSize(120, 240) : banner->GetImage().size());
    // This picture is hidden and not put in the grid, so it takes no room; it can still be found
    // by its control number.
    auto* hidden = new CStaticImg(this);
    hidden->setProperty("controlId", int(IDC_HIDDENBITMAP));
    hidden->SetImage(kHiddenPicture);
    hidden->hide();
    grid->addWidget(banner, 0, 0, 12, 1, Qt::AlignTop);

    // The title on a white band across the top.
    m_pTitleBand = MakeVantrixTitleBand(this, IDC_TITLEBAND);
    grid->addWidget(m_pTitleBand, 0, 1, 1, 3);

    grid->addWidget(label(IDC_VERSIONLABEL), 1, 1);
    m_pVersion = label(IDC_VERSION);
    grid->addWidget(m_pVersion, 1, 2, 1, 2);

    m_pUpdatePicture = new CStaticImg(this);
    m_pUpdatePicture->setProperty("controlId", int(IDC_UPDATEPICTURE));
    m_pUpdatePicture->setFixedSize(32, 32);
    grid->addWidget(m_pUpdatePicture, 2, 1, 2, 1);
    m_pUpdateLink = label(IDC_UPDATELINK);
    m_pUpdateLink->setTextFormat(Qt::RichText);
    // Lets the mouse follow the link without making the text selectable. The label then reports
    // the click through linkActivated, which is connected below.
    m_pUpdateLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    grid->addWidget(m_pUpdateLink, 2, 2, 1, 2);
    // No member is kept for this label: later code reaches it by its number through
    // ShowDlgItemText.
    auto* message = label(IDC_UPDATEMESSAGE);
    message->setWordWrap(true);
    grid->addWidget(message, 3, 2, 1, 2);

    grid->addWidget(label(IDC_SELECT), 4, 1, 1, 3);
    const auto button = [&](int id, int picture, int row, int statusId) {
        auto* b = new QPushButton(this);
        b->setProperty("controlId", id);
        b->setIcon(QIcon(ProgramPicture(picture)));
        b->setIconSize(QSize(32, 32));
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumWidth(160);
        grid->addWidget(b, row, 1, 1, 2, Qt::AlignLeft);
        grid->addWidget(label(statusId), row, 3);
        return b;
    };
    m_pDownload = button(IDC_DOWNLOAD, kDownloadPicture, 5, IDC_DOWNLOADSTATUS);
    m_pUpload = button(IDC_UPLOAD, kUploadPicture, 6, IDC_UPLOADSTATUS);
    m_pMaintenance = button(IDC_MAINTENANCE, kMaintenancePicture, 7, IDC_MAINTENANCESTATUS);
    m_pOffline = new QCheckBox(this);
    m_pOffline->setProperty("controlId", int(IDC_OFFLINE));
    grid->addWidget(m_pOffline, 9, 1, 1, 3, Qt::AlignBottom);
    // Row 8 is empty and takes the spare height, which pushes the offline box in row 9 to the
    // bottom and keeps the buttons together.
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(3, 1);

    connect(m_pDownload, &QPushButton::clicked, this, [this] { GoTo(CDlgWizVantrix::kDownloadPanel); });
    connect(m_pUpload, &QPushButton::clicked, this, [this] { GoTo(CDlgWizVantrix::kUploadPanel); });
    connect(m_pMaintenance, &QPushButton::clicked, this, [this] { GoTo(CDlgWizVantrix::kMaintenancePanel); });
    connect(m_pUpdateLink, &QLabel::linkActivated, this, [this] { OnClickUpdateLink(); });
    // The clicked signal comes from the user and not from setChecked, so OnOffline can put the box
    // back without calling itself again.
    connect(m_pOffline, &QCheckBox::clicked, this, [this] { OnOffline(); });
}

bool CDlgPanelVantrixStart::OnInitDialog()
{
    BuildControls();
    CDlgWizard::OnInitDialog();
    m_pTitleBand->raise();
    SetDlgItemTextById(IDC_INFO, 23169);
    SetDlgItemTextById(IDC_SELECT, 23216);
    SetDlgItemTextById(IDC_VERSIONLABEL, 23215);
    m_pUpdatePicture->SetImage(kUpdatePicture);
    m_pUpdatePicture->hide();
    // The text is placed inside markup, so characters such as "&" or "<" in a translation have to
    // be escaped or they would be read as part of it.
    m_pUpdateLink->setText(QStringLiteral("<a href=\"update\">") + Text(23175).toHtmlEscaped() + QStringLiteral("</a>"));
    m_pUpdateLink->hide();
    m_strShownVersion = m_strShownSensorVersion = QStringLiteral("-");
    SetDlgItemTextById(IDC_DOWNLOAD, 23171);
    SetDlgItemTextById(IDC_UPLOAD, 23172);
    SetDlgItemTextById(IDC_MAINTENANCE, 23173);
    m_pOffline->setText(Text(26500));
    ShowDlgItemText(IDC_VERSION, 23170);
    m_bNoNetwork = !ProjectHasNetwork();
    EnableOperations(false);
    m_pTimer = new QTimer(this);
    // Single shot: OnPoll starts the timer again when it is done, so a slow check cannot have a
    // second poll come due in the middle of it.
    m_pTimer->setSingleShot(true);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgPanelVantrixStart::OnPoll);
    m_pTimer->start(kFirstPollMs);
    return true;
}

bool CDlgPanelVantrixStart::OnActivated()
{
    CDlgWizard::OnActivated();
    if (CWizardManager* frame = GetWizardManager()) {
        frame->ShowButtons(WIZ_NEXT | WIZ_BACK, false);
    }
    // A download may have brought the project its first network: Upload follows it at once,
    // and the status lines keep the summary just shown.
    const bool noNetwork = !ProjectHasNetwork();
    if (noNetwork != m_bNoNetwork) {
        m_bNoNetwork = noNetwork;
        const CDlgWizVantrix& w = *m_pWizard;
        // Taken from the version last shown, so activating the panel sends nothing to the
        // instrument.
        const bool connected = m_strShownVersion != QLatin1String("-");
        // These are the conditions under which EnableOperations lets the network decide about
        // Upload. Calling that method instead would also clear the status lines. In offline mode
        // Upload does not depend on the network, so nothing has to change.
        if (!w.m_bOffline && connected && !w.m_bBootMode && w.m_uDataVersion == CDlgWizVantrix::kProgramDataVersion)
            EnableButton(m_pUpload, CDlgWizVantrix::kUploadPanel, !m_bNoNetwork);
    }
    m_pOffline->setFocus();
    return true;
}

int CDlgPanelVantrixStart::OnCancelPanel()
{
    if (m_pWizard->DeferEndWhileBusy())
        return 0;
    return CDlgWizard::OnCancelPanel();
}

void CDlgPanelVantrixStart::GetMinMaxInfo(QSize& minimum, QSize& maximum)
{
    minimum = QSize(0, 0);
    maximum = QSize();
}

// An empty text hides the control and any other text shows it, so callers clear a line by passing
// QString(). A widget that is not a label changes its visibility alone, and an unknown number does
// nothing.
void CDlgPanelVantrixStart::ShowDlgItemText(int controlId, const QString& text)
{
    QWidget* w = GetDlgItem(controlId);
    if (!w)
        return;
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    w->setVisible(!text.isEmpty());
}

void CDlgPanelVantrixStart::ShowDlgItemText(int controlId, int stringId)
{
    ShowDlgItemText(controlId, Text(stringId));
}

bool CDlgPanelVantrixStart::IsBusy() const
{
    // A cleared m_bAutoCheck means that some step has paused the polling, such as the update check
    // below or a job on the maintenance panel; clicks have to wait for it just as for an open
    // port.
    return m_pWizard->m_bPortOpen || !m_pWizard->m_bAutoCheck;
}

void CDlgPanelVantrixStart::OnPoll()
{
    // Someone else is using the port, so this poll is given up, but the timer must still be
    // started again or polling would end here for good.
    if (m_pWizard->m_bPortOpen) {
        m_pTimer->start(kPollMs);
        return;
    }
    if (m_pWizard->m_bAutoCheck)
        ++m_nPolls;
    // After a failed refresh the old versions are dropped before the search for a port. A port
    // found now is not used in this poll; the next one runs the check on it.
    if (m_pWizard->m_bAutoCheck && !RefreshInstrumentState()) {
        m_pWizard->ResetVersions();
        m_pWizard->FindInstrumentPort();
    }
    // The next poll a second after this one has finished, however long it took.
    m_pTimer->start(kPollMs);
}

bool CDlgPanelVantrixStart::RefreshInstrumentState()
{
    CDlgWizVantrix& w = *m_pWizard;
    // The order matters: versions are read only after the instrument has answered, and in boot
    // mode that reading is skipped, so the answer alone counts as connected.
    const bool connected = w.CheckInstrument() && (w.m_bBootMode || w.ReadVersions());
    if (!connected) {
        // Resetting both texts makes the same handheld count as new when it is plugged in again,
        // so it gets its first contact commands and an update check once more.
        m_strShownVersion = m_strShownSensorVersion = QStringLiteral("-");
        EnableOperations(false);
        ShowDlgItemText(IDC_VERSION, 23170);
        m_pUpdatePicture->hide();
        m_pUpdateLink->hide();
        return false;
    }
    const QString version = w.m_arVersions[CDlgWizVantrix::kHandheld];
    const bool newHandheld = version != m_strShownVersion;
    if (newHandheld)
        w.SendFirstContactCommands(); // a newly seen handheld
    m_strShownVersion = version;
    const QString sensor = w.m_arVersions[CDlgWizVantrix::kSensor];
    // Example: shown "-" and handheld "1.2" runs the first contact commands and the update check;
    // the next poll with the same versions does neither. If just the sensor version changes, the
    // update check runs again without the commands. The second condition covers a new handheld
    // whose sensor version equals the old one.
    if (sensor != m_strShownSensorVersion || newHandheld) {
        m_strShownSensorVersion = sensor;
        ShowDlgItemText(IDC_VERSION, w.m_bBootMode ? Text(23239) : version);
        ShowDlgItemText(IDC_UPDATEMESSAGE, QString());
        // While the update check runs, a cleared flag keeps OnPoll from starting another refresh
        // and makes IsBusy drop clicks. It has to be set again before the result is shown, or
        // polling would stay off.
        w.m_bAutoCheck = false;
        const int result = w.CheckForUpdate(false);
        w.m_bAutoCheck = true;
        ShowUpdateCheckResult(result);
    }
    return true;
}

// Sets the picture, link and message for one update check answer, then enables the operations
// whatever the answer was: a pending update or a failed check does not itself block them. For
// result 1 the message line is not touched, since RefreshInstrumentState has emptied it before the
// check.
void CDlgPanelVantrixStart::ShowUpdateCheckResult(int result)
{
    switch (result) {
    case 1:
        m_pUpdatePicture->SetImage(kUpdatePicture);
        m_pUpdatePicture->show();
        // The link leads to the update panel; without one it would lead nowhere.
        m_pUpdateLink->setVisible(m_pWizard->HasPanel(CDlgWizVantrix::kUpdatePanel));
        break;
    case 3:
    case 4:
    case 5:
        m_pUpdatePicture->SetImage(kProblemPicture);
        m_pUpdatePicture->show();
        m_pUpdateLink->hide();
        ShowDlgItemText(IDC_UPDATEMESSAGE, result == 3 ? 23243 : result == 4 ? 23362 : 23244);
        break;
    default: // 2 up to date, and any answer the check does not give
        m_pUpdatePicture->hide();
        m_pUpdateLink->hide();
        ShowDlgItemText(IDC_UPDATEMESSAGE, QString());
        break;
    }
    EnableOperations(true);
}

void CDlgPanelVantrixStart::EnableButton(QPushButton* button, int panel, bool enable)
{
    // A button whose panel this program lacks leads nowhere.
    button->setEnabled(enable && m_pWizard->HasPanel(panel));
}

// Decides the buttons in this order: offline mode first, then a connected instrument by its data
// version, then everything off. Offline mode ignores both the instrument and the project's
// network. An instrument in boot mode falls through to the last case although it is connected.
void CDlgPanelVantrixStart::EnableOperations(bool connected)
{
    const CDlgWizVantrix& w = *m_pWizard;
    if (w.m_bOffline) {
        EnableButton(m_pDownload, CDlgWizVantrix::kDownloadPanel, true);
        EnableButton(m_pUpload, CDlgWizVantrix::kUploadPanel, true);
        EnableButton(m_pMaintenance, CDlgWizVantrix::kMaintenancePanel, true);
        return;
    }
    if (connected && !w.m_bBootMode) {
        const quint32 v = w.m_uDataVersion;
        // If the program's data version were 5, an instrument with 4 could download and open
        // maintenance but not upload, and the upload line would say why. With 5, Upload is also
        // allowed, provided the project has a network.
        if (v <= CDlgWizVantrix::kProgramDataVersion) {
            EnableButton(m_pDownload, CDlgWizVantrix::kDownloadPanel, true);
            ShowDlgItemText(IDC_DOWNLOADSTATUS, QString());
            if (v < CDlgWizVantrix::kProgramDataVersion) {
                EnableButton(m_pUpload, CDlgWizVantrix::kUploadPanel, false);
                ShowDlgItemText(IDC_UPLOADSTATUS, 23237);
            } else {
                EnableButton(m_pUpload, CDlgWizVantrix::kUploadPanel, !m_bNoNetwork);
                ShowDlgItemText(IDC_UPLOADSTATUS, QString());
            }
            EnableButton(m_pMaintenance, CDlgWizVantrix::kMaintenancePanel, true);
        } else {
            EnableButton(m_pDownload, CDlgWizVantrix::kDownloadPanel, false);
            ShowDlgItemText(IDC_DOWNLOADSTATUS, 23238);
        }
        return;
    }
    // Switching off needs no test for an existing panel, so EnableButton is bypassed.
    for (QPushButton* b : {m_pDownload, m_pUpload, m_pMaintenance})
        b->setEnabled(false);
    for (int id : {IDC_DOWNLOADSTATUS, IDC_UPLOADSTATUS, IDC_MAINTENANCESTATUS})
        ShowDlgItemText(id, QString());
}

void CDlgPanelVantrixStart::GoTo(int panel)
{
    if (!IsBusy())
        m_pWizard->GoToPanel(panel);
}

void CDlgPanelVantrixStart::OnClickUpdateLink()
{
    // The link may have been drawn by an earlier poll, so the instrument has to answer now before
    // the panel changes. The busy test comes first, so that no check is started while the port is
    // in use.
    if (!IsBusy() && m_pWizard->CheckInstrument())
        m_pWizard->ShowUpdatePanel(false);
}

void CDlgPanelVantrixStart::OnOffline()
{
    if (IsBusy()) {
        // The box has already flipped by the time this runs, so a refused click has to be undone
        // from the wizard's flag or the two would disagree.
        m_pOffline->setChecked(m_pWizard->m_bOffline); // the click is not taken
        return;
    }
    // The flag has to be set before the refresh, because EnableOperations reads it. Without an
    // instrument the refresh ends there with false: a ticked box then opens the operations whose
    // panels exist, an unticked one disables all three buttons.
    m_pWizard->m_bOffline = m_pOffline->isChecked();
    RefreshInstrumentState();
}
