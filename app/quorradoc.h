#pragma once
// The project document: the shell around the global project database (it holds no project data
// of its own). It makes a new project, opens a project file, saves, saves under a new name,
// writes the autosave copy, asks whether to save before a project is replaced or the program
// closes, and tells every window of a new or opened project (message 2818).
//
// Invariant: "modified" is the project database's second flag (IsUnsaved), the only modified
// state the commands test. A save that fails leaves the previous file and keeps the project
// modified; an autosave never makes the project look saved. One document for the whole run.
// GUI thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class CDataBase;
class CKelDatastruct;
class CMainFrame;

// Runs after a project file was read and its modified state cleared, before the windows hear of
// the new project: it is given the database to look at and may only inform (an empty one
// unregisters).
using ProjectOpeningCheck = std::function<void(CDataBase* project)>;
void RegisterProjectOpeningCheck(ProjectOpeningCheck check);
// The registered check on the database; nothing without one or without a database.
void RunProjectOpeningCheck(CDataBase* project);

class CQuorraDoc : public QObject {
    Q_OBJECT
public:
    static constexpr int kRecentFileCount = 4;
    // The commands the document answers: New, Open, Save, Save As.
    enum : int { ID_FILE_NEW = 9100, ID_FILE_OPEN = 9101, ID_FILE_SAVE = 9102, ID_FILE_SAVE_AS = 9103 };

    CQuorraDoc();
    ~CQuorraDoc() override;

    // Connects the four commands of the frame's registry (with Ctrl+N, Ctrl+O, Ctrl+S) to the
    // document and makes the frame close through it.
    void AttachFrame(CMainFrame* pFrame);

    // ---- Commands -------------------------------------------------------------------------
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();

    // A new untitled project in place of the current one; true.
    bool OnNewDocument();
    // The project the start-up initialised, untouched since, as the new untitled project: it is
    // not made a second time; true.
    bool TakeNewProject();
    // Opens the file (shell, recent files, start page, message 2877); false when it was not
    // opened (the current project is then as the opening left it, and stays when the user
    // cancels the save question).
    bool OnOpenDocument(const QString& path);
    // The recent file of the index (0 the newest) of the application menu's list; nothing past
    // its end.
    void OnOpenRecentFile(int index);
    // Message 2877: with clearModified the project first counts as saved; then the file is
    // opened as through the shell and its path taken without entering the recent files.
    void OpenProjectPath(const QString& path, bool clearModified);
    // Clipboard emptied, the autosave copy, the save question (Yes and No) when modified, the
    // remembered selection choices into the profile.
    void OnCloseDocument();
    // The save question before the program closes; false means stay.
    bool QuerySaveModified();
    // The autosave copy into <documents>/Tarvello/<key>/Projects/Autosave/; nothing while
    // autosave is off or when the folder cannot be made.
    void AutoSave();
    // Writes the project to the path (temporary file renamed over it). Not as autosave: the
    // project becomes not modified when the file was written; a failure shows a message naming
    // the file and keeps the project modified. As autosave: the modified state is kept; a
    // failure goes to the log and the status bar. True when written.
    bool WriteProjectFile(const QString& path, bool asAutoSave);

    // ---- State ----------------------------------------------------------------------------
    QString GetPathName() const { return m_strPathName; }
    // With addToRecent the path goes first into the recent-file list ("Recent File List").
    void SetPathName(const QString& path, bool addToRecent);
    // The project folder followed by "Untitled.wbl".
    static QString UntitledPath();
    bool IsUntitled() const;
    bool IsModified() const;
    void SetModifiedFlag(bool modified);
    // The project's name as the user sees it: the file name, "Untitled" for a new project
    // (whose file does not exist).
    QString GetDisplayName() const;
    // The frame's title: "<display name>[*] - Tarvello", the mark standing for the desktop's
    // changed mark.
    QString GetFrameTitle() const;
    // Puts the title on the frame and its changed mark on while the project is modified; runs
    // when the path changes and in a short poll while a frame is attached.
    void UpdateFrameTitle();
    // Set when the opened file was of the legacy 8-bit form; cleared by a new project and by
    // save-as.
    bool IsNarrowFile() const { return m_bNarrowFile; }
    QStringList GetRecentFiles() const;
    // The autosave copy's name for a project file title (no folder, no extension): the title
    // with "-autosave"; a title that is an autosave copy already gets "(n)" with n one more than
    // its own counter (1 when it has none; a counter that is not a whole number counts as 0).
    static QString AutoSaveName(const QString& title);
    // <documents>/Tarvello/<key>/Projects/Autosave/
    static QString AutoSaveFolder();

private:
    CKelDatastruct* Project() const;
    // The save question (Yes, No, Cancel) when modified: Yes runs Save. False when the project
    // is to stay: Cancel, or a save that did not happen. Used by New, Open, opening through the
    // shell and the question before the program closes.
    bool AskToSave();
    // The selection dialogs' parameters into the project, and the remembered selection choices
    // into the profile.
    void StoreSelectionParameters();
    void NotifyNewDocument();

    QPointer<CMainFrame> m_pFrame; // the frame may go first at shutdown
    QTimer m_TitleTimer;
    QString m_strPathName;
    bool m_bNarrowFile = false;
};

// The document while it exists, else null.
CQuorraDoc* GetQuorraDoc();
