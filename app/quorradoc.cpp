/*
 * Runs the New, Open, Save and autosave commands on the one global project database and keeps
 * path, window title and recent-file list in step with it. Opening a project keeps a fixed order:
 * save question, reading, clearing the modified flag, taking the path, the registered check, then
 * the notice to the windows. Explicit saves and autosaves meet in WriteProjectFile. The modified
 * flag lives in the database and carries a save's outcome back to AskToSave, since the Save
 * commands return nothing. The recent files live in the settings profile, not in a member.
 */
#include "app/quorradoc.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "app/selectiontab.h"
#include "app/techparamdefaults.h"
#include "core/binstream.h"
#include "core/files.h"
#include "core/numformat.h"
#include "platform/settings.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/batchselparameter.h"
#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "project/projectfile.h"
#include "ui/ctrlmessages.h"
#include "ui/ribbon.h"
#include "ui/ribbonex.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <climits>

namespace {

constexpr int kIdsSaveQuestion = 21603;
constexpr int kIdsUntitled = 21604;
constexpr int kIdsSaveConverted = 22277;
constexpr int kIdsFileMissing = 23660;
constexpr int kIdsSaveFailed = 23845;
constexpr int kIdsAutoSaveFailed = 23876;
constexpr int kIdsAppTitle = 57344;
// How often the title looks at the modified flag, which the project's editors set directly.
constexpr int kTitlePollMs = 250;

// Holds File1 to File4, the newest first; a slot without a file is written as an empty string,
// which GetRecentFiles skips.
const QString kRecentSection = QStringLiteral("Recent File List");

CQuorraDoc* g_pDoc = nullptr;

ProjectOpeningCheck& OpeningCheck()
{
    // Built on first use, so a check registered while other files' statics are still being
    // initialised finds it constructed.
    static ProjectOpeningCheck check;
    return check;
}

QString BareName(const QString& path) { return QFileInfo(path).fileName(); }

} // namespace

CQuorraDoc* GetQuorraDoc() { return g_pDoc; }

void RegisterProjectOpeningCheck(ProjectOpeningCheck check) { OpeningCheck() = std::move(check); }

void RunProjectOpeningCheck(CDataBase* project)
{
    // Calling an empty std::function would throw, so an unregistered check has to be tested for
    // here.
    if (project && OpeningCheck())
        OpeningCheck()(project);
}

CQuorraDoc::CQuorraDoc() { g_pDoc = this; }

CQuorraDoc::~CQuorraDoc()
{
    // A document that is no longer the registered one must not take the pointer from its
    // successor.
    if (g_pDoc == this)
        g_pDoc = nullptr;
}

void CQuorraDoc::AttachFrame(CMainFrame* pFrame)
{
    m_pFrame = pFrame;
    // Stopped before the null test, so attaching a null frame also ends the polling.
    m_TitleTimer.stop();
    if (!pFrame)
        return;
    UpdateFrameTitle();
    m_TitleTimer.setInterval(kTitlePollMs);
    // The unique connection keeps a second attach from running the title update twice per tick.
    connect(&m_TitleTimer, &QTimer::timeout, this, &CQuorraDoc::UpdateFrameTitle, Qt::UniqueConnection);
    m_TitleTimer.start();
    pFrame->SetDocument(this);
    connect(pFrame->GetCommand(ID_FILE_NEW), &QAction::triggered, this, &CQuorraDoc::OnFileNew);
    connect(pFrame->GetCommand(ID_FILE_OPEN), &QAction::triggered, this, &CQuorraDoc::OnFileOpen);
    connect(pFrame->GetCommand(ID_FILE_SAVE), &QAction::triggered, this, &CQuorraDoc::OnFileSave);
    connect(pFrame->GetCommand(ID_FILE_SAVE_AS), &QAction::triggered, this, &CQuorraDoc::OnFileSaveAs);
    for (int i = 0; i < kRecentFileCount; ++i)
        connect(pFrame->GetCommand(CRibbonBar::kRecentFileFirstID + i), &QAction::triggered, this, [this, i] { OnOpenRecentFile(i); });
    if (CMFCRibbonBarEx* ribbon = pFrame->GetRibbonBar())
        ribbon->SetRecentFiles(GetRecentFiles());
}

// Null when there is no database or it is of another type; code that dereferences the result tests
// it first.
CKelDatastruct* CQuorraDoc::Project() const { return dynamic_cast<CKelDatastruct*>(GetProjectDatabase()); }

// ---- State ---------------------------------------------------------------------------------

QString CQuorraDoc::UntitledPath() { return GetProjectDirectory() + AppServices().LoadLocalizedString(kIdsUntitled); }

bool CQuorraDoc::IsUntitled() const
{
    // QString::contains finds an empty string in every text, so without the emptiness test a
    // missing resource would make every project untitled.
    const QString untitled = AppServices().LoadLocalizedString(kIdsUntitled);
    return !untitled.isEmpty() && m_strPathName.contains(untitled);
}

bool CQuorraDoc::IsModified() const
{
    const CKelDatastruct* project = Project();
    return project && project->IsUnsaved();
}

void CQuorraDoc::SetModifiedFlag(bool modified)
{
    CKelDatastruct* project = Project();
    if (!project)
        return;
    if (modified)
        project->Modified();
    else
        project->ClearUnsaved();
}

QStringList CQuorraDoc::GetRecentFiles() const
{
    QStringList files;
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString path = settings::GetProfileString(kRecentSection, QStringLiteral("File%1").arg(i));
        if (!path.isEmpty())
            files.append(path);
    }
    return files;
}

QString CQuorraDoc::GetDisplayName() const
{
    // A new project has no file yet: it is named without the extension of the file it would get.
    if (IsUntitled())
        return QFileInfo(AppServices().LoadLocalizedString(kIdsUntitled)).completeBaseName();
    return BareName(m_strPathName);
}

QString CQuorraDoc::GetFrameTitle() const
{
    // A "[*]" of the file's own name is doubled, which the desktop shows as it is.
    const QString name = GetDisplayName().replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return name + QStringLiteral("[*] - ") + AppServices().LoadLocalizedString(kIdsAppTitle);
}

void CQuorraDoc::UpdateFrameTitle()
{
    if (!m_pFrame)
        return;
    // Compared first because the timer comes here four times a second and the title seldom
    // differs.
    const QString title = GetFrameTitle();
    if (m_pFrame->windowTitle() != title)
        m_pFrame->setWindowTitle(title);
    m_pFrame->setWindowModified(IsModified());
}

void CQuorraDoc::SetPathName(const QString& path, bool addToRecent)
{
    // Stored before UpdateFrameTitle, which derives the title from it.
    m_strPathName = path;
    if (m_pFrame)
        m_pFrame->setWindowFilePath(path);
    UpdateFrameTitle();
    if (!addToRecent)
        return;
    QStringList files = GetRecentFiles();
    // Removing before prepending moves a known file to the front instead of listing it twice: A,
    // B, C, D becomes C, A, B, D when C is opened. A new E makes five entries, of which the loop
    // and the ribbon take the first four, so D drops out.
    files.removeAll(path);
    files.prepend(path);
    for (int i = 1; i <= kRecentFileCount; ++i)
        settings::WriteProfileString(kRecentSection, QStringLiteral("File%1").arg(i), i <= files.size() ? files[i - 1] : QString());
    if (m_pFrame && m_pFrame->GetRibbonBar())
        m_pFrame->GetRibbonBar()->SetRecentFiles(files.mid(0, kRecentFileCount));
}

QString CQuorraDoc::AutoSaveFolder()
{
    return GetDocumentsFolder() + QStringLiteral("/Tarvello/") + AppServices().GetMarketKey() +
           QStringLiteral("/Projects/Autosave/");
}

QString CQuorraDoc::AutoSaveName(const QString& title)
{
    static const QString kMark = QStringLiteral("-autosave");
    // The search starts at 1, so a title that begins with the mark does not count as a copy.
    // "Hall" gives "Hall-autosave", that gives "Hall-autosave(1)", and that gives
    // "Hall-autosave(2)".
    const qsizetype at = title.indexOf(kMark, 1);
    if (at < 1)
        return title + kMark;
    int counter = 1;
    QString name = title;
    const qsizetype open = title.lastIndexOf(u'(');
    const qsizetype close = title.lastIndexOf(u')');
    // Only brackets after the mark are a counter; earlier ones belong to the project's name.
    // "Hall(2)-autosave" has its bracket at 4 and the mark at 7, so it becomes
    // "Hall(2)-autosave(1)".
    if (open > at && open < close) {
        bool whole = false;
        const int n = title.mid(open + 1, close - open - 1).toInt(&whole);
        // Not a whole number (or one that cannot grow) counts as 0.
        counter = (whole && n >= 0 && n < INT_MAX ? n : 0) + 1;
        name = title.left(open);
    }
    return name + QStringLiteral("(%1)").arg(counter);
}

void CQuorraDoc::NotifyNewDocument()
{
    if (!m_pFrame)
        return;
    // The frame's measurement period and pipe series follow the project before anyone hears.
    m_pFrame->InitMeasurementDateRange();
    m_pFrame->UpdateRibbonPipeSeries();
    SendMessageToDescendants(m_pFrame, WM_USER_NEWDOCUMENT, 0, 0);
}

void CQuorraDoc::StoreSelectionParameters()
{
    // The remembered choices of the selection dialogs become the defaults of the next project,
    // saved to the profile once; the dialogs write theirs into the project first.
    settings::CSaveBatch batch;
    if (ISelectionTab* tab = GetSelectionTab())
        tab->SaveAllSelectionParameters();
    else
        WriteSelectionParametersToRegistry();
}

bool CQuorraDoc::AskToSave()
{
    // Before the first project of the run (a file named on the command line) there is nothing
    // of the user's to save.
    if (!IsModified() || !QORApp || m_strPathName.isEmpty())
        return true;
    const int answer = QORApp->MessageBoxById(kIdsSaveQuestion, GetDisplayName(), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES) {
        OnFileSave();
        // A save that did not happen (save-as cancelled, write failed) keeps the project.
        return !IsModified();
    }
    // No lets the caller go on but leaves the flag set; the callers clear it themselves.
    return true;
}

void CQuorraDoc::OnOpenRecentFile(int index)
{
    const QStringList files = GetRecentFiles();
    if (index >= 0 && index < files.size())
        OnOpenDocument(files[index]);
}

// ---- Commands ------------------------------------------------------------------------------

void CQuorraDoc::OnFileNew()
{
    if (!AskToSave())
        return;
    CWaitCursor wait;
    // The new project starts from the defaults of the one that was open.
    SaveTechParamDefaults();
    // Has to come before Init, because the selection dialogs write their choices into the project
    // that is still open.
    StoreSelectionParameters();
    if (CKelDatastruct* project = Project())
        project->Init();
    m_bNarrowFile = false;
    SetPathName(UntitledPath(), false);
    NotifyNewDocument();
    // Cleared last, so a change made while the windows take in the new project does not count as
    // the user's.
    SetModifiedFlag(false);
}

void CQuorraDoc::OnFileOpen()
{
    if (!AskToSave() || !QORApp)
        return;
    const QString path = QORApp->OpenProjectFile(Project(), QString());
    // Nothing was opened: path, legacy mark and modified flag are left alone here.
    if (path.isEmpty())
        return;
    SetModifiedFlag(false);
    m_bNarrowFile = IsLegacyForm();
    SetPathName(path, true);
    RunProjectOpeningCheck(Project());
    NotifyNewDocument();
}

bool CQuorraDoc::OnNewDocument()
{
    if (CKelDatastruct* project = Project())
        project->Init();
    return TakeNewProject();
}

bool CQuorraDoc::TakeNewProject()
{
    m_bNarrowFile = false;
    // The user's own pipe series come back when the previous project's stood in for them.
    if (QORApp)
        QORApp->RestoreUserPipes();
    // Cleared before SetPathName, whose title update shows the flag.
    SetModifiedFlag(false);
    SetPathName(UntitledPath(), false);
    return true;
}

bool CQuorraDoc::OnOpenDocument(const QString& path)
{
    // Opened only to find out whether it can be read; a missing file is thus reported before the
    // user is asked to save. The reading itself goes by path below.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (QORApp)
            QORApp->MessageBoxById(kIdsFileMissing, BareName(path), MB_OK);
        return false;
    }
    file.close();
    if (m_pFrame && !AskToSave())
        return false;
    const QString opened = QORApp ? QORApp->OpenProjectFile(nullptr, path) : QString();
    if (opened.isEmpty())
        return false;
    SetModifiedFlag(false);
    m_bNarrowFile = IsLegacyForm();
    SetPathName(opened, true);
    RunProjectOpeningCheck(Project());
    NotifyNewDocument();
    return true;
}

void CQuorraDoc::OpenProjectPath(const QString& path, bool clearModified)
{
    // With the flag cleared, AskToSave inside OnOpenDocument returns at once without a question.
    if (clearModified)
        SetModifiedFlag(false);
    // Taken before the opening, which puts the path first in the list; a failed opening does not
    // reach that step, so nothing needs restoring then.
    const QStringList recent = GetRecentFiles();
    if (!OnOpenDocument(path))
        return;
    // Taken as the path without entering the recent files.
    for (int i = 1; i <= kRecentFileCount; ++i)
        settings::WriteProfileString(kRecentSection, QStringLiteral("File%1").arg(i), i <= recent.size() ? recent[i - 1] : QString());
    if (m_pFrame && m_pFrame->GetRibbonBar())
        m_pFrame->GetRibbonBar()->SetRecentFiles(recent);
}

void CQuorraDoc::OnFileSave()
{
    if (IsUntitled()) {
        OnFileSaveAs();
        return;
    }
    // A legacy file is not overwritten in place: the user is told and sent to Save As.
    if (m_bNarrowFile) {
        if (QORApp)
            QORApp->MessageBoxById(kIdsSaveConverted, BareName(m_strPathName), MB_OK | MB_ICONINFORMATION);
        OnFileSaveAs();
        return;
    }
    WriteProjectFile(m_strPathName, false);
}

void CQuorraDoc::OnFileSaveAs()
{
    if (!QORApp)
        return;
    const QString path = QORApp->ChooseProjectFile(true);
    if (path.isEmpty())
        return;
    if (!WriteProjectFile(path, false))
        return; // the project keeps its name and its modified state
    SetPathName(path, true);
    // Reached only after a successful write, so a cancelled or failed Save As leaves the next Save
    // on the same detour.
    m_bNarrowFile = false;
}

bool CQuorraDoc::WriteProjectFile(const QString& path, bool asAutoSave)
{
    CKelDatastruct* project = Project();
    if (!project)
        return false;
    // Read before the clean-up and the write, so an autosave can put the flag back whatever those
    // two do to it.
    const bool wasModified = IsModified();
    // The project's clipboard is kept in the autosave copy only; objects no table lists go.
    project->DeleteOrphans();
    const bool written = SaveProjectFile(*project, path);
    if (asAutoSave) {
        SetModifiedFlag(wasModified);
        if (!written && QORApp) {
            QString text;
            FormatStringById1(text, kIdsAutoSaveFailed, QDir::toNativeSeparators(path));
            QORApp->Log(text);
        }
        return written;
    }
    if (!written) {
        // AskToSave reads this flag after a Yes and then keeps the project from being replaced.
        SetModifiedFlag(true);
        if (QORApp)
            QORApp->MessageBoxById(kIdsSaveFailed, QDir::toNativeSeparators(path), MB_OK | MB_ICONWARNING);
    }
    return written;
}

void CQuorraDoc::AutoSave()
{
    if (!QORApp || !QORApp->IsAutoSave())
        return;
    // Only the last extension goes: "Hall.v2.wbl" gives "Hall.v2".
    const QString title = QFileInfo(m_strPathName).completeBaseName();
    const QString folder = AutoSaveFolder();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        QString text;
        FormatStringById1(text, kIdsAutoSaveFailed, QDir::toNativeSeparators(folder));
        QORApp->Log(text);
        return;
    }
    // The document's own path does not change, so repeated autosaves of "Hall.wbl" go to the same
    // "Hall-autosave.wbl"; a counter appears only once such a copy is itself the open project.
    WriteProjectFile(folder + AutoSaveName(title) + QStringLiteral(".wbl"), true);
}

bool CQuorraDoc::QuerySaveModified()
{
    if (!IsModified())
        return true;
    if (!AskToSave())
        return false;
    // After a No the flag is still set; clearing it keeps OnCloseDocument from asking the same
    // question again.
    SetModifiedFlag(false);
    return true;
}

void CQuorraDoc::OnCloseDocument()
{
    // Comes before the question, so the copy is attempted even if the user then answers No. It
    // restores the modified flag, which the test below relies on.
    AutoSave();
    if (IsModified() && QORApp &&
        QORApp->MessageBoxById(kIdsSaveQuestion, GetDisplayName(), MB_YESNO | MB_ICONQUESTION) == IDYES)
        OnFileSave();
    StoreSelectionParameters();
}
