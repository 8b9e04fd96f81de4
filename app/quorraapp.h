#pragma once
// The application object of Tarvello: brings the program up in a fixed order (single instance,
// databases, market key, folders, profile, pictures, catalogue, user data, units, texts,
// currency, the updater's section, the command line, the main window, the new updater, the
// release notes, the automatic update) and at exit writes back what changed. It is the
// program's CAppServices. Start-up runs once; exit writes files only after start-up reached the
// databases-ready state, so a refused user file is never overwritten.
#include "core/appservices.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CActivationWatcher;
class CKelDatabase;
class CMainFrame;
class CQuorraDoc;
class CRCImageManager;
class CKelDatastruct;
class CSingleInstanceEvent;
class CUserDatabase;
class CDataBase;
class QMainWindow;

// Answers a message box instead of a person: the text id, the box type and the text; returns
// the button id (IDOK, IDCANCEL, ...).
using MessageBoxAnswerer = std::function<int(int textId, int type, const QString& text)>;
// Answers a project file dialog instead of a person: save or open, the folder it starts in;
// returns the chosen path, empty for Cancel.
using FileDialogAnswerer = std::function<QString(bool save, const QString& folder)>;

class CQuorraApp : public QObject, public CAppServices {
    Q_OBJECT
public:
    CQuorraApp();
    ~CQuorraApp() override;

    // The start-up; arguments as the process got them, the program path first. False ends the
    // program (ExitInstance still runs).
    bool InitInstance(const QStringList& arguments);
    // The shutdown: writes what changed, frees the databases; returns the exit code (0).
    int ExitInstance();

    // ---- Services ------------------------------------------------------------------------
    // The loaded text table's text, else the English text built in, else empty.
    QString LoadLocalizedString(int id) const override;
    // A message box with the text of the id; the button pressed (IDOK, IDCANCEL, IDYES, IDNO).
    // Without a screen for it, or while an answerer is installed, the answerer (else the box's
    // first button) answers and the text goes to the log.
    int MessageBoxById(int textId, int type = MB_OK, int helpId = 0) override;
    // The same with "%1" of the text filled with the argument.
    int MessageBoxById(int textId, const QString& arg1, int type);
    // Installs the answerer of message boxes (tests; an empty one restores the boxes).
    void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { m_Answerer = std::move(answerer); }
    // Installs the answerer of the project file dialogs (tests; an empty one restores them).
    void SetFileDialogAnswerer(FileDialogAnswerer answerer) { m_FileAnswerer = std::move(answerer); }
    // The project file dialog (filter 21606, extension "wbl") in the project folder; the save
    // dialog asks before overwriting. The chosen path, empty for Cancel. A chosen folder other
    // than the project folder becomes the project folder ("Files"/"Project Directory").
    QString ChooseProjectFile(bool save);
    // With a project given: asks for the file; without: the global project database and the
    // path. Checks the file's header (23660, 22235, 21686 refuse it; 22275 tells of a legacy
    // file), reads it with the post-open steps and computes the network. The opened path; empty
    // when nothing was opened (a file that fails only while being read leaves a new project).
    QString OpenProjectFile(CKelDatastruct* pProject, const QString& path);
    // Autosave of the open project every ten minutes; off until start-up reads the setting.
    bool IsAutoSave() const { return m_bAutoSave; }
    void SetAutoSave(bool on) { m_bAutoSave = on; }
    // A line to the log (standard error) and to the main window's status bar.
    void Log(const QString& text) const;
    int VerifyImgFound(const QString& pictureID) const override;
    // The file of a product picture: the variant asked, else variant 0; empty when the picture
    // package has neither.
    QString GetProductPicture(const QString& pictureName, int variant) const;
    // Starts a companion program of the program folder (or an absolute path) with its
    // arguments, through pkexec only when the installation is not writable. True when started.
    bool RunProgram(const QString& program, const QStringList& arguments) const;

    QString GetSubLanguageKey() const { return GetMarketKey(); }
    QString GetUpdaterFolder() const { return m_UpdaterFolder; }
    QString GetLanguage() const { return m_Language; }
    QString GetDocLanguage();
    void SetDocLanguage(const QString& language);
    bool IsInstalled() const { return m_bInstalled; }
    bool IsRawData() const { return m_bRawData; }
    bool IsTest() const { return m_bTest; }
    // The command-line switch "test" as the start-up sets it (tests set it themselves).
    void SetTestSwitch(bool on) { m_bTest = on; }
    bool IsAutoUpdatePending() const { return m_bAutoUpdate; }
    bool IsCatalogueCompiled() const { return m_bCatalogueCompiled; }
    bool IsDatabasesReady() const { return m_bDatabasesReady; }
    int GetValveImageType() const { return m_iValveImageType; }
    // The user data folder <documents>/Tarvello/<key>/DATA/ (with a trailing '/').
    QString GetUserDataFolder() const;

    CKelDatabase* GetpTADB() const { return m_pKelDB.get(); }
    CUserDatabase* GetpUserDB() const { return m_pUserDB.get(); }
    CDataBase* GetpPipeDB() const { return m_pPipeDB.get(); }
    CKelDatastruct* GetpTADS() const { return m_pProject.get(); }
    QMainWindow* GetMainWindow() const { return m_pMainWindow.get(); }
    CQuorraDoc* GetDocument() const { return m_pDoc.get(); }

    // Loads pipes.db (or the installation copy); false when the file was refused.
    bool LoadUserPipeDatabase();
    // The release notes <documents>/Tarvello/Help/NewIn.htm; true when they were shown.
    bool ShowWhatsNew(bool atStart);

private:
    enum class UserFileResult { Loaded, Refused };
    bool LoadCatalogue();
    void LoadUserDatabases(bool& refused);
    UserFileResult LoadUserFile(CDataBase& db, const QString& name, const QString& installCopy);
    void RefuseUserFile(CDataBase& db, const QString& path);
    void ReadUnits();
    void LoadTexts();
    void ReadCurrency();
    void MigrateDocumentationLanguage();
    void CreateMissingUserTables();
    bool WriteUpdaterSection();
    bool WriteGatewaySection();
    void RegisterDesktopEntry();
    bool CreateMainWindow(const QString& projectPath);
    bool ReadAutoSaveSetting() const;
    int ShowMessage(int textId, int type, const QString& text);
    bool MoveNewUpdater();
    void RunAutomaticUpdate();
    void StartUpdater(const QStringList& arguments);
    void SaveUserFile(CDataBase& db, const QString& name);
    QString UpdaterSectionKey() const;

    std::unique_ptr<CSingleInstanceEvent> m_pInstance;
    std::unique_ptr<CActivationWatcher> m_pWatcher;
    std::unique_ptr<CKelDatabase> m_pKelDB;
    std::unique_ptr<CUserDatabase> m_pUserDB;
    std::unique_ptr<CDataBase> m_pPipeDB;
    std::unique_ptr<CKelDatastruct> m_pProject;
    std::unique_ptr<CRCImageManager> m_pImageManager;
    std::unique_ptr<CQuorraDoc> m_pDoc;
    std::unique_ptr<QMainWindow> m_pMainWindow;
    MessageBoxAnswerer m_Answerer;
    FileDialogAnswerer m_FileAnswerer;

    QStringList m_Arguments;
    QString m_UpdaterFolder;
    QString m_Language = QStringLiteral("en");
    QString m_ChosenLanguage = QStringLiteral("en");
    QString m_DocLanguage;
    QString m_PictureFolder;
    bool m_bInstalled = true;
    bool m_bRawData = false;
    bool m_bTest = false;
    bool m_bAutoUpdate = false;
    bool m_bCatalogueCompiled = false;
    bool m_bDatabasesReady = false;
    bool m_bExitWhenShown = false;
    bool m_bProfileBound = false;
    bool m_bAutoSave = false;
    int m_iValveImageType = 3;
};

// The application object while it exists, else null.
extern CQuorraApp* QORApp;
