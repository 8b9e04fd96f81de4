/*
 * Carries out deletion and update jobs started by button clicks, and keeps two of the buttons in
 * step with the instrument. A repeating timer, started on activation, compares the wizard's
 * version text with the last one handled and runs an instrument check only when they differ. Each
 * job holds m_bBusy while it works, and IsBusy joins that flag with the wizard's open port, so
 * clicks, ticks and the Finish button do not cut into a running job. Folders and file names are
 * checked before they are handed on for deletion. OnInitDialog has to run before OnActivated,
 * which uses the controls and the timer created there.
 */
#include "instruments/vantrix/dlgpanelvantrixmaintenance.h"

#include "core/appservices.h"
#include "core/files.h"
#include "core/table.h"
#include "platform/ui/picturelib.h"
#include "ui/dlgtreelist.h"
#include "ui/extedit.h"
#include "ui/smallctrls.h"
#include "instruments/exchange/plantx.h"
#include "wizards/frame/wizardmanager.h"
#include "instruments/vantrix/dlgwizvantrix.h"
#include "instruments/vantrix/link/instrumentcommands.h"
#include "instruments/vantrix/link/instrumentfolders.h"
#include "instruments/vantrix/vantrixmessages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Our own text: the three folders could not be found, so nothing was deleted.
constexpr int kMaintenanceFoldersNotFound = 27000;

// True when path is a folder strictly below root, both as the file system resolves them.
bool FolderLiesBelow(const QString& path, const QString& root)
{
    const QFileInfo info(path);
    const QString resolvedRoot = QFileInfo(root).canonicalFilePath();
    // isDir follows links, so a link to a folder would pass it; the separate link test refuses
    // such a path even if its target lies below root. A root that does not exist resolves to an
    // empty string, and without the last test the prefix below would shrink to "/", which fits
    // every absolute Unix path.
    if (!info.isDir() || info.isSymLink() || resolvedRoot.isEmpty())
        return false;
    // The added slash makes this a test on whole folder names: with root /a/inst, /a/inst/data
    // passes, while /a/inst2 and /a/inst itself do not.
    return info.canonicalFilePath().startsWith(resolvedRoot + QLatin1Char('/'));
}

// Clears the wizard's automatic check for the life of a step and sets it again in every case.
class CMaintenanceAutoCheckOff {
public:
    // The destructor writes true rather than the value found here, so two of these must not
    // overlap: the end of the inner one would switch the check on while the outer step still runs.
    explicit CMaintenanceAutoCheckOff(CDlgWizVantrix& wizard) : m_Wizard(wizard) { m_Wizard.m_bAutoCheck = false; }
    ~CMaintenanceAutoCheckOff() { m_Wizard.m_bAutoCheck = true; }
    CMaintenanceAutoCheckOff(const CMaintenanceAutoCheckOff&) = delete;
    CMaintenanceAutoCheckOff& operator=(const CMaintenanceAutoCheckOff&) = delete;

private:
    CDlgWizVantrix& m_Wizard;
};

} // namespace

// The wizard is kept as a plain pointer, neither owned nor tested for null later, so it has to be
// valid for as long as the panel is used.
CDlgPanelVantrixMaintenance::CDlgPanelVantrixMaintenance(CDlgWizVantrix* wizard)
    : CDlgWizard(IDD)
    , m_pWizard(wizard)
{
    m_MetaData.SetVersion(QString::fromLatin1(kMetaDataVersion));
}

CDlgPanelVantrixMaintenance::~CDlgPanelVantrixMaintenance() = default;

// Creates the widgets without their final texts; OnInitDialog fills those in by control number,
// which each widget carries in its "controlId" property. The grid has three columns: buttons span
// the first two, explanations take the third, and the empty row 6 absorbs spare height so that the
// rows above stay together.
void CDlgPanelVantrixMaintenance::BuildControls()
{
    setFont(QFont(QStringLiteral("Arial"), font().pointSize()));
    const auto label = [this](int id) {
        auto* l = new QLabel(this);
        l->setProperty("controlId", id);
        return l;
    };
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(7, 0, 7, 7);

    m_pTitleBand = MakeVantrixTitleBand(this, IDC_TITLEBAND);
    auto* small = new CStaticImg(m_pTitleBand);
    small->setProperty("controlId", int(IDC_SMALLBITMAP));
    small->SetImage(kSmallPicture);
    small->setFixedSize(32, 32);
    m_pTitleBand->layout()->addWidget(small);
    grid->addWidget(m_pTitleBand, 0, 0, 1, 3);

    auto* picture = new CStaticImg(this);
    picture->SetImage(kPanelPicture);
    // A picture that failed to load has size 0 by 0, which would fix the control at nothing; 48 by
    // 48 keeps its place in the layout.
    picture->setFixedSize(picture->GetImage().isNull() ? QSize(48, 48) : picture->GetImage().size());
    grid->addWidget(picture, 1, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(label(IDC_VERSIONLABEL), 1, 1);
    m_pVersion = label(IDC_VERSION);
    m_pVersion->setText(QStringLiteral("x.x.x.x"));
    grid->addWidget(m_pVersion, 1, 2);

    const auto row = [&](int buttonId, int picture, int textId, int line) {
        auto* b = new QPushButton(this);
        b->setProperty("controlId", buttonId);
        b->setIcon(QIcon(ProgramPicture(picture)));
        b->setIconSize(QSize(32, 32));
        b->setMinimumWidth(200);
        grid->addWidget(b, line, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
        auto* explanation = label(textId);
        explanation->setWordWrap(false);
        grid->addWidget(explanation, line, 2, Qt::AlignTop);
        return b;
    };
    m_pDeleteLocal = row(IDC_DELETELOCAL, kDeleteLocalPicture, IDC_DELETELOCALTEXT, 3);
    m_pCleanInstrument = row(IDC_CLEANINSTRUMENT, kCleanPicture, IDC_CLEANINSTRUMENTTEXT, 4);
    m_pForceUpdate = row(IDC_FORCEUPDATE, kForcePicture, IDC_FORCEUPDATETEXT, 5);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(2, 1);

    // The buttons stay enabled during a job, so the busy test at the click is what stops a second
    // job from starting inside the first while messages are pumped.
    connect(m_pDeleteLocal, &QPushButton::clicked, this, [this] {
        if (!IsBusy())
            OnDeleteLocalFiles();
    });
    connect(m_pCleanInstrument, &QPushButton::clicked, this, [this] {
        if (!IsBusy())
            OnCleanInstrument();
    });
    connect(m_pForceUpdate, &QPushButton::clicked, this, [this] {
        if (!IsBusy())
            OnForceUpdate();
    });
}

bool CDlgPanelVantrixMaintenance::OnInitDialog()
{
    // The controls have to exist first: the lines below raise the title band, set texts by control
    // number and disable two buttons.
    BuildControls();
    CDlgWizard::OnInitDialog();
    m_pTitleBand->raise();
    SetDlgItemTextById(IDC_INFO, 23259);
    SetDlgItemTextById(IDC_VERSIONLABEL, 23215);
    SetDlgItemTextById(IDC_DELETELOCAL, 23252);
    SetDlgItemTextById(IDC_CLEANINSTRUMENT, 23253);
    SetDlgItemTextById(IDC_FORCEUPDATE, 23254);
    SetDlgItemTextById(IDC_DELETELOCALTEXT, 23270);
    SetDlgItemTextById(IDC_CLEANINSTRUMENTTEXT, 23269);
    SetDlgItemTextById(IDC_FORCEUPDATETEXT, 23268);
    if (CWizardManager* frame = GetWizardManager())
        frame->ShowButtons(WIZ_NEXT | WIZ_BACK, false);
    // Both instrument buttons start disabled and wait for the first tick. The shown version begins
    // as "x.x.x.x", so even an empty version text counts as a change and that tick runs a check.
    m_pCleanInstrument->setEnabled(false);
    m_pForceUpdate->setEnabled(false);
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kTimerMs);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgPanelVantrixMaintenance::OnTimer);
    return true;
}

bool CDlgPanelVantrixMaintenance::OnActivated()
{
    CDlgWizard::OnActivated();
    if (CWizardManager* frame = GetWizardManager())
        frame->ShowButtons(WIZ_NEXT | WIZ_BACK, false);
    m_pDeleteLocal->setFocus();
    m_pTimer->start();
    return true;
}

void CDlgPanelVantrixMaintenance::StopTimer()
{
    // The timer is created in OnInitDialog, so the pointer is still null if the panel is cancelled
    // before that.
    if (m_pTimer)
        m_pTimer->stop();
}

int CDlgPanelVantrixMaintenance::OnFinish()
{
    if (IsBusy())
        return 0;
    StopTimer();
    m_pWizard->GoToPanel(CDlgWizVantrix::kStartPanel);
    return 0;
}

int CDlgPanelVantrixMaintenance::OnCancelPanel()
{
    // When the wizard defers its end, the panel stays as it is, with its timer running; the timer
    // stops only once the cancel really goes ahead.
    if (m_pWizard->DeferEndWhileBusy())
        return 0;
    StopTimer();
    return CDlgWizard::OnCancelPanel();
}

void CDlgPanelVantrixMaintenance::GetMinMaxInfo(QSize& minimum, QSize& maximum)
{
    minimum = QSize(400, 400);
    // A default QSize is invalid (-1 by -1), so no upper limit is named.
    maximum = QSize();
}

bool CDlgPanelVantrixMaintenance::IsBusy() const
{
    return m_bBusy || m_pWizard->m_bPortOpen;
}

void CDlgPanelVantrixMaintenance::OnTimer()
{
    // This copy is taken before the check, so the text shown and the version remembered below
    // belong together even if the check changes the wizard's entry.
    const QString version = m_pWizard->m_arVersions[CDlgWizVantrix::kHandheld];
    if (m_bBusy || m_pWizard->m_bPortOpen || version == m_strShownVersion)
        return; // the buttons keep their state until the instrument is found or lost
    // Without an instrument there is no version: the line says so, as the start panel does.
    m_pVersion->setText(version.isEmpty() ? AppServices().LoadLocalizedString(23170) : version);
    bool connected = false;
    {
        CMaintenanceAutoCheckOff pause(*m_pWizard);
        connected = m_pWizard->CheckInstrument();
    }
    // A check that failed while the wizard still knows a handheld is tried again a second
    // later: one lost answer must not keep the buttons off until the handheld is replugged.
    m_strShownVersion = connected || version.isEmpty() ? version : QStringLiteral("?");
    m_pCleanInstrument->setEnabled(connected);
    m_pForceUpdate->setEnabled(connected);
}

// All or nothing: if one of the three folders fails the test, the list comes back empty, which the
// caller takes as the sign to delete nothing at all.
QStringList CDlgPanelVantrixMaintenance::LocalFolders()
{
    const QString root = GetInstrumentFolder();
    const QStringList folders {GetInstrumentDataFolder(), GetInstrumentBackupFolder(), GetInstrumentMaintenanceFolder()};
    for (const QString& folder : folders) {
        // An empty answer would name the current folder.
        if (root.isEmpty() || folder.isEmpty() || !FolderLiesBelow(folder, root))
            return {};
    }
    return folders;
}

void CDlgPanelVantrixMaintenance::OnDeleteLocalFiles()
{
    const QScopedValueRollback<bool> busy(m_bBusy, true);
    if (AppServices().MessageBoxById(23255, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // The folders are looked up after the user has agreed, so the test describes them as they are
    // just before deletion, not as they were while the question was open.
    const QStringList folders = LocalFolders();
    if (folders.isEmpty()) {
        AppServices().MessageBoxById(kMaintenanceFoldersNotFound, MB_OK | MB_ICONWARNING);
        return;
    }
    for (const QString& folder : folders)
        DeleteFolderContents(folder, QStringLiteral("*.*"));
}

bool CDlgPanelVantrixMaintenance::IsPlantFileName(const QString& fileName)
{
    // Latin-1 has one byte per character, so the size compared is the length in bytes. A name such
    // as "a..vtr" is refused too, because two dots in a row are not accepted anywhere in it.
    return IsInstrumentFileName(fileName) && fileName.toLatin1().size() <= CDS_PlantX::kHeaderSize
        && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
        && !fileName.contains(QLatin1String(".."));
}

QStringList CDlgPanelVantrixMaintenance::PlantFilesToDelete(const QString& fileName)
{
    if (!IsPlantFileName(fileName))
        return {};
    QStringList names {fileName};
    // The search starts at index 1, so a name that is just ".vtr" gets no twin. "plant.vtr" gives
    // index 5; cutting four characters leaves "plant", and the result is "plant.vtr" and
    // "plant.bak". The match is case-sensitive, so "PLANT.VTR" yields itself alone.
    const qsizetype at = fileName.indexOf(QLatin1String(".vtr"), 1);
    if (at > 0)
        names << QString(fileName).remove(at, 4) + QStringLiteral(".bak");
    return names;
}

QStringList CDlgPanelVantrixMaintenance::ChoosePlantsToDelete()
{
    CDlgTreeList list(this);
    const CDataIndex& children = m_MetaData.GetpRootTable()->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        auto* plant = dynamic_cast<CDS_PlantX*>(children.At(i));
        if (!plant)
            continue;
        const QString file = plant->GetFileName();
        if (file.contains(QLatin1String("keldsx.vtr")) || !IsPlantFileName(file))
            continue; // the instrument's own exchange file, or a name that cannot be a plant file
        // The first argument is the plant's own text, the second the file name that is read back
        // as the entry's value below.
        list.AddEntry(plant->GetString(0), file);
    }
    QStringList chosen;
    // With nothing to offer, the dialog is not opened. A cancelled dialog gives the same empty
    // list, so the caller cannot tell the two apart and need not.
    if (list.GetEntries().isEmpty() || list.DoModalWithCaption(23258) != QDialog::Accepted)
        return chosen;
    for (const CDlgTreeList::CStrData& entry : list.GetEntries())
        chosen << entry.GetValue();
    return chosen;
}

void CDlgPanelVantrixMaintenance::OnCleanInstrument()
{
    // These three guards end in reverse order on every return: the automatic check comes back
    // first, then the operation ends, and m_bBusy is restored last.
    const QScopedValueRollback<bool> busy(m_bBusy, true);
    CVantrixOperation operation(*m_pWizard); // closing the wizard waits for the clean-up
    CMaintenanceAutoCheckOff pause(*m_pWizard);
    m_pWizard->Wait(kPauseMs);
    m_MetaData.Init();
    m_pWizard->ReadMetaFile();
    const QString folder = GetInstrumentMaintenanceFolder();
    // An empty folder must not reach QDir, which would take it as the current folder and look for
    // the metadata there.
    const QString metaFile = folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("MetaFile.kmd"));
    if (metaFile.isEmpty() || !QFileInfo(metaFile).isFile() || !m_MetaData.LoadFile(metaFile))
        return; // no metadata: no plant list and no measurement question
    const QStringList plants = ChoosePlantsToDelete();
    QStringList names;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (const QString& plant : plants)
            names << PlantFilesToDelete(plant);
        QApplication::restoreOverrideCursor();
    }
    // Choosing no plants skips the deletion but not the question about measurements, so a user can
    // clear those alone. Two plants "a.vtr" and "b.vtr" make four names here, each followed by its
    // twin.
    if (!names.isEmpty()) {
        m_pWizard->DeleteFiles(names);
        m_pWizard->Wait(kPauseMs);
    }
    if (AppServices().MessageBoxById(23257, MB_YESNO | MB_ICONWARNING) == IDYES)
        m_pWizard->ClearMeasurements();
}

void CDlgPanelVantrixMaintenance::OnForceUpdate()
{
    int result = 0;
    {
        const QScopedValueRollback<bool> busy(m_bBusy, true);
        CMaintenanceAutoCheckOff pause(*m_pWizard);
        result = m_pWizard->CheckForUpdate(true);
    }
    // The block above has ended, so the panel is no longer busy and the automatic check is on
    // again before another panel or a message appears. Results other than 4 and 3 end without any
    // notice.
    if (result == 4) {
        StopTimer();
        m_pWizard->ShowUpdatePanel(false); // with the forced check's list: the whole pack
    } else if (result == 3) {
        AppServices().MessageBoxById(23256, MB_OK | MB_ICONWARNING);
    }
}
