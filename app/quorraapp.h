#pragma once
// The application object of Tarvello: brings the program up in a fixed order (single instance,
// databases, market key, folders, profile, pictures, catalogue, user data, units, texts,
// currency, the updater's section, the command line, the main window, the new updater, the
// release notes, the automatic update) and at exit writes back what changed. It is the
// program's CAppServices. Start-up runs once; exit writes files only after start-up reached the
// databases-ready state, so a refused user file is never overwritten.
#include "app/docdb.h"
#include "core/appservices.h"
#include "core/installjournal.h"
#include "platform/settings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <future>
#include <vector>

class CDB_Doc;
class CDB_MultiString;
class CActivationWatcher;
class CKelDatabase;
class CMainFrame;
class CQuorraDoc;
class CRCImageManager;
class CKelDatastruct;
class CSingleInstanceEvent;
class CTender;
class CUserDatabase;
class CTable;
class CTextTablesLoad;
class CDataBase;
class CPipeUserDatabase;
class QMainWindow;

// A message box type flag of the program's own boxes: the second button (No, Cancel) is the
// default, and what an unattended box answers.
constexpr int MB_DEFBUTTON2 = 0x100;
// The default button's answer of a box type: the second with MB_DEFBUTTON2, else the first.
int DefaultButtonAnswer(int type);

// Answers a message box instead of a person: the text id, the box type and the text; returns
// the button id (IDOK, IDCANCEL, ...).
using MessageBoxAnswerer = std::function<int(int textId, int type, const QString& text)>;
// Answers a project file dialog instead of a person: save or open, the folder it starts in;
// returns the chosen path, empty for Cancel.
using FileDialogAnswerer = std::function<QString(bool save, const QString& folder)>;

// The file dialog itself, answered by the person (never by the test answerer): the filter
// pairs "name|patterns|...||", the default extension, the folder and, for a save, a proposed file
// name (separators in it become "_"). A save is taken only in a folder that exists. The chosen
// path; empty for Cancel and when no person can answer (logged).
QString RunFileDialog(QWidget* parent, bool save, const QString& filterPairs, const QString& extension,
                      const QString& folder, const QString& proposedName = QString());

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
    // The same with "%1" to "%3" filled (a missing one with the empty text).
    int MessageBoxById(int textId, const QString& arg1, const QString& arg2, const QString& arg3, int type);
    // A message box with a title and text of its own (no text id); the button pressed. Answered
    // as MessageBoxById's boxes (the answerer gets text id 0).
    int MessageBoxText(const QString& title, const QString& text, int type);
    // Installs the answerer of message boxes (tests; an empty one restores the boxes).
    void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { m_Answerer = std::move(answerer); }
    // Installs the answerer of the project file dialogs (tests; an empty one restores them).
    void SetFileDialogAnswerer(FileDialogAnswerer answerer) { m_FileAnswerer = std::move(answerer); }
    // The project file dialog (filter 21606, extension "wbl") in the project folder; the save
    // dialog asks before overwriting. The chosen path, empty for Cancel. A chosen folder other
    // than the project folder becomes the project folder ("Files"/"Project Directory").
    QString ChooseProjectFile(bool save);
    // A file dialog in the project folder with the pairs of the filter text and the default
    // extension, answered as the project file dialog; the chosen path, empty for Cancel. The
    // project folder is left to the caller.
    QString ChooseFile(bool save, int filterTextId, const QString& extension);
    // The same with the filter pairs themselves and a proposed file name for a save.
    QString ChooseFile(bool save, const QString& filterPairs, const QString& extension, const QString& proposedName);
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
    // The index of the first documentation entry that lists the reference (whole references,
    // compared by their digits) once the information tab has made its item; 0 otherwise.
    int FindDocReference(const QString& text) const override;
    // The documentation index; LoadDocumentationIndex reads the documentation language's
    // <documents>/Tarvello/Doc/<language>/docdb.csv (none for a language that is no plain name).
    CDocDB& GetDocDB() { return m_DocDB; }
    const CDocDB& GetDocDB() const { return m_DocDB; }
    void LoadDocumentationIndex();
    // Marks the quick-reference sheets that can be shown: below the table (the catalogue's
    // root, the list emptied first, without one) every product's sheet record gets text 2 "1"
    // when its file (text 1; relative to the program folder) exists and a selectable product
    // (in the ordinary or the special mode) refers to it, "0" when the file is missing or only products that are not selectable
    // refer to it. The sheets marked "1" are listed once each, in the order first met.
    void RefreshDocumentAvailability(CTable* table = nullptr);
    const QList<CDB_Doc*>& GetDocumentList() const { return m_DocumentList; }
    // The file of a product picture: the variant asked, else variant 0; empty when the picture
    // package has neither.
    QString GetProductPicture(const QString& pictureName, int variant) const;
    // Starts a companion program of the program folder (or an absolute path) with its
    // arguments, through pkexec (by its real path) only when the installation is not writable
    // and ElevationTarget allows it, plainly otherwise. True when started.
    bool RunProgram(const QString& program, const QStringList& arguments) const;
    // True when the program would need root's rights to change the installation but may not be
    // given them (it or a folder above it may be changed by others than root).
    bool IsElevationRefused(const QString& program) const;
    // Whether the process may change the installation, by a file in it (NeedsElevation; tests
    // stand in for a user without the rights). An empty probe restores NeedsElevation.
    void SetElevationProbe(std::function<bool(const QString&)> probe);

    QString GetSubLanguageKey() const { return GetMarketKey(); }
    QString GetUpdaterFolder() const { return m_UpdaterFolder; }
    // Where the updater is started from: its own folder beside the program's when it is there,
    // else the program's folder (an installed package, a build tree, a portable copy).
    QString UpdaterRunFolder() const;
    // Tests set the folder that start-up derives from the program path.
    void SetUpdaterFolder(const QString& folder) { m_UpdaterFolder = folder; }
    // The language in use (fixed for the run) and the one chosen for the next start (lower case).
    QString GetLanguage() const { return m_Language; }
    QString GetChosenLanguage() const { return m_ChosenLanguage; }
    void SetChosenLanguage(const QString& language) { m_ChosenLanguage = language.toLower(); }
    // The key of the updater's profile section "Morvady" in the shared registry file.
    QString UpdaterSectionKey() const;
    // The proxy values of FTPGATEWAY_PAR into that section ("Gateway used", the two names and
    // ports); the passwords and "Auto Update" are not touched. False when a write failed.
    bool WriteGatewayValues(const CDB_MultiString& gateway) const;
    QString GetDocLanguage();
    void SetDocLanguage(const QString& language);
    bool IsInstalled() const { return m_bInstalled; }
    bool IsRawData() const { return m_bRawData; }
    bool IsTest() const { return m_bTest; }
    // The command-line switch "test" as the start-up sets it (tests set it themselves).
    void SetTestSwitch(bool on) { m_bTest = on; }
    bool IsAutoUpdatePending() const { return m_bAutoUpdate; }
    void SetAutoUpdatePending(bool pending) { m_bAutoUpdate = pending; }
    // The instrument file maintenance flag ("Vantrix", "Maintain files"), read at start.
    bool IsMaintainFiles() const { return m_bMaintainFiles; }
    void SetMaintainFiles(bool on) { m_bMaintainFiles = on; }
    bool IsCatalogueCompiled() const { return m_bCatalogueCompiled; }
    bool IsDatabasesReady() const { return m_bDatabasesReady; }
    // The user data folder <documents>/Tarvello/<key>/DATA/ (with a trailing '/').
    QString GetUserDataFolder() const;

    CKelDatabase* GetpTADB() const { return m_pKelDB.get(); }
    CUserDatabase* GetpUserDB() const { return m_pUserDB.get(); }
    CPipeUserDatabase* GetpPipeDB() const { return m_pPipeDB.get(); }
    CKelDatastruct* GetpTADS() const { return m_pProject.get(); }
    QMainWindow* GetMainWindow() const { return m_pMainWindow.get(); }
    CQuorraDoc* GetDocument() const { return m_pDoc.get(); }

    // Binds the profile to the company key's file (CRegAccess::ProfileFilePath), or to
    // "Tarvello.ini" beside the program when portable.
    void SetRegistryKey(const QString& companyKey);
    // Creates the four empty databases and installs them as the process's (start-up step 4;
    // tests call it alone to work on them).
    void CreateDatabases();
    // Loads pipes.db (or the installation copy); false when the file was refused.
    bool LoadUserPipeDatabase();
    // The user pipe database's save-allowed flag: the project reader clears it while a
    // project's own series stand in for the user's.
    void SetOwnPipesFlag(bool b) override;
    bool IsOwnPipesFlag() const override;
    // The pipe commands' export and import of the user's own series (".exp"). Export: false
    // when the file could not be written. Import: false, with message 21654 (the file's name)
    // or 22561 shown, when the file is refused; nothing is imported then.
    bool ExportUserPipes(const QString& path);
    bool ImportUserPipes(const QString& path);

    // ---- Regional switches of the catalogue (read once at start-up) ----------------------
    // Reads the switches of "KELDB_VERSION" in their order, loads the hub-scheme pictures when
    // hubs are on (missing: message 22279), and settles the languages from the profile. False
    // without version record or hub pictures (start-up then ends).
    bool LoadRegionalSettings();
    // The switches alone, read again from "KELDB_VERSION" (all off without it).
    void ReadDatabaseOptions() override;
    // The switches in their order up to "Hub Used", then those after it (start-up reads the
    // latter only once the hub pictures are found).
    void ReadSwitchesUpToHub(const CDB_MultiString& version);
    void ReadSwitchesAfterHub(const CDB_MultiString& version);
    bool IsPriceUsed() const { return m_Switches.price; }
    bool IsHubPriceUsed() const { return m_Switches.hubPrice; }
    bool IsDpCUsed() const { return m_Switches.dpc; }
    bool IsCvUsed() const { return m_Switches.cv; }
    // The control-valve switch as the catalogue gives it (tests set it themselves).
    void SetCvUsed(bool b) { m_Switches.cv = b; }
    QString GetCvFamily() const { return m_Switches.cvFamily; }
    bool IsPICvUsed() const { return m_Switches.picv; }
    // The pressure-independent valve switch as the catalogue gives it (tests set it themselves).
    void SetPICvUsed(bool b) { m_Switches.picv = b; }
    bool IsDpCBCVUsed() const { return m_Switches.dpcbcv; }
    // The combined Dp controller valve switch as the catalogue gives it (tests set it themselves).
    void SetDpCBCVUsed(bool b) { m_Switches.dpcbcv = b; }
    bool IsShutOffVUsed() const { return m_Switches.shutOff; }
    // The shut-off valve switch as the catalogue gives it (tests set it themselves).
    void SetShutOffVUsed(bool b) { m_Switches.shutOff = b; }
    bool IsAirVSepUsed() const { return m_Switches.airVentSep; }
    // The separator switch as the catalogue gives it (tests set it themselves).
    void SetAirVSepUsed(bool b) { m_Switches.airVentSep = b; }
    bool IsPressMaintUsed() const { return m_Switches.pressMaint; }
    bool IsPMPriceIndexUsed() const override { return m_Switches.pmPriceIndex; }
    bool IsHubUsed() const { return m_Switches.hub; }
    // The hub switch as the catalogue gives it (tests set it themselves).
    void SetHubUsed(bool b) { m_Switches.hub = b; }
    // The radiator sets: the catalogue's switch, or the second hidden-products password's.
    bool IsTrvUsed() const { return GetProductCategorySwitch(ProductCategory::Trv) != 0; }
    bool IsLANUsed() const { return m_Switches.lan; }
    bool IsHideKelArt() const { return m_Switches.hideKelArt; }
    QString GetLocPrefix() const { return m_Switches.locPrefix; }
    bool IsAutoSavingSwitch() const { return m_Switches.autoSaving; }
    bool IsTenderTextUsed() const override { return m_Switches.tenderText; }
    void SetTenderTextUsed(bool b) { m_Switches.tenderText = b; }
    // The program's one tender-text reader, on "DATA\tender.zip" of the program folder from
    // start-up on (opened at its first query).
    CTender& GetTender() const { return *m_pTender; }
    bool IsGAEBExportUsed() const { return m_Switches.gaebExport; }
    // The hub-scheme picture package (its folder) when name is exactly "Ostrell.dll" and it was
    // loaded; else empty.
    QString GetLoadedDllHandle(const QString& name) const override;
    bool IsHubLibraryLoaded() const override { return !m_HubFolder.isEmpty(); }

    // ---- Default user tables and start-up helpers ----------------------------------------
    // Adds every missing user table with its default contents, then refreshes the user pipe
    // database (an older user.db's PIPE_TAB moves over, the catalogue's series are copied in).
    void CreateMissingUserTables();
    // The user pipe database as a start leaves it: an older user.db's PIPE_TAB moves over, the
    // catalogue's series are copied in, the references resolved.
    void RefreshUserPipeDatabase();
    // A new project after one that brought its own pipe series: the user's pipes.db again,
    // refreshed as at start. Nothing while the user's own series are in.
    void RestoreUserPipes();
    // The tip of the day, only for an interactive start (no tip dialog in this version yet).
    void ShowTipAtStartup();
    // Starts Morvady silently ("*Silent") when the updater folder is known or portable.
    void StartSilentUpdate();
    // The release notes <documents>/Tarvello/Help/NewIn.htm; true when they were shown.
    bool ShowWhatsNew(bool atStart);

    // ---- Charts, the catalogue's outputs and the maintainers' reports ---------------------
    // The chart windows draw through Qt Charts, which the program links: nothing to make
    // available and nothing written to disk; true.
    bool RegisterChartControl();
    // The instrument subset of the catalogue into "DATA\KELDB.xdb" of the program folder,
    // autosave held off meanwhile; false (the previous file kept) when it cannot be written.
    bool WriteInstrumentDatabase();
    // "FilterView.txt" of the program folder (the working folder), the wait cursor shown.
    bool WriteFilterView();
    // The documentation cross-check of a language: the missing files, then the files without
    // entry, both reports in root (empty: <documents>/Tarvello/Doc/). False when the language
    // is no plain name or a report cannot be written.
    bool CrossVerifyDocDB(const QString& language, const QString& root);

    // The file a second start hands to the running instance: the first plain argument as an
    // absolute path when it names an existing regular file, else empty.
    static QString HandedOverFile(const QStringList& arguments);
    // The running instance's side: comes forward and opens the file through the document (an
    // existing regular file only; not while a dialog is open).
    void OpenHandedOverFile(const QString& path);

private:
    enum class UserFileResult { Loaded, Refused };
    // The steps of InitInstance in their order; false stops the start.
    QString TakeProgramFolder(const QStringList& arguments);
    bool ClaimSingleInstance(const QString& folder, const QStringList& arguments);
    void EnterInstallation(const QString& folder);
    // Tells the user what the start found of an interrupted update: undone, or restored from
    // backups; nothing otherwise. Once.
    void ReportRecovery();
    bool TakeMarketKey(const QString& folder);
    bool LoadProfileAndData(const QString& folder);
    bool WriteUpdaterSettings();
    // The command line, then the main window; docInstall tells the documentation installation.
    bool CreateTheWindow(const QString& folder, const QStringList& arguments, bool& docInstall);
    void InstallDocumentation();
    void FinishStart();
    bool LoadCatalogue();
    // Exit: the catalogue built in this run goes to "DATA\KELDB.DB" again only when it was
    // written by its build and has changed since.
    void SaveCompiledCatalogue();
    void LoadUserDatabases(bool& refused);
    UserFileResult LoadUserFile(CDataBase& db, const QString& name, const QString& installCopy);
    void RefuseUserFile(CDataBase& db, const QString& path);
    void ReadUnits();
    // The program's text tables of a language, begun reading on a thread of their own.
    std::unique_ptr<CTextTablesLoad> BeginLoadingTexts(const QString& language) const;
    void ReadCurrency();
    void MigrateDocumentationLanguage();
    void CreatePageFields(CTable* pTable);
    void CreateVariousParameters(CTable* pTable);
    void CopyRadiatorConditions(CTable* pTable);
    bool WriteUpdaterSection();
    bool WriteGatewaySection();
    void RegisterDesktopEntry();
    bool CreateMainWindow(const QString& projectPath);
    // "--exit-when-shown": the window says "shown" and closes after its first paint.
    void CloseWhenPainted(QWidget* window);
    // What the first window does not show waits for its first paint: the help pages, the new
    // updater, the start's dialogs; what the start wrote to the profile is then saved once.
    void GreetWhenPainted();
    void GreetAfterFirstPaint();
    // Listens for a second start's requests from a thread of its own (once the window is painted).
    void StartActivationWatcher();
    // Saves the start's profile values on a worker, once; before anything waits for the user.
    void SaveStartInBackground();
    // Ends the batch on a worker, which waits for the disk in the window's stead; exit waits for it.
    void SaveInBackground(std::unique_ptr<settings::CSaveBatch> batch);
    bool ReadAutoSaveSetting() const;
    int ShowMessage(int textId, int type, const QString& text, const QString& title = QString());
    bool MoveNewUpdater();
    void RunAutomaticUpdate();
    void StartUpdater(const QStringList& arguments);
    void SaveUserFile(CDataBase& db, const QString& name);

    std::unique_ptr<CSingleInstanceEvent> m_pInstance;
    std::unique_ptr<CActivationWatcher> m_pWatcher;
    std::unique_ptr<CKelDatabase> m_pKelDB;
    std::unique_ptr<CUserDatabase> m_pUserDB;
    std::unique_ptr<CPipeUserDatabase> m_pPipeDB;
    std::unique_ptr<CKelDatastruct> m_pProject;
    std::unique_ptr<CRCImageManager> m_pImageManager;
    std::unique_ptr<CTender> m_pTender;
    std::function<bool(const QString&)> m_ElevationProbe;
    std::unique_ptr<CQuorraDoc> m_pDoc;
    std::unique_ptr<QMainWindow> m_pMainWindow;
    CDocDB m_DocDB;
    QList<CDB_Doc*> m_DocumentList;
    MessageBoxAnswerer m_Answerer;
    FileDialogAnswerer m_FileAnswerer;

    QStringList m_Arguments;
    QString m_UpdaterFolder;
    QString m_Language = QStringLiteral("en");
    QString m_ChosenLanguage = QStringLiteral("en");
    QString m_DocLanguage;
    QString m_PictureFolder;
    QString m_HubFolder;
    struct SRegionalSwitches {
        bool price = false, hubPrice = false, dpc = false, cv = false;
        QString cvFamily;
        bool picv = false, dpcbcv = false, shutOff = false, airVentSep = false, pressMaint = false;
        bool pmPriceIndex = false, hub = false, trv = false, lan = false, hideKelArt = false;
        QString locPrefix;
        bool autoSaving = false, tenderText = false, gaebExport = false;
    } m_Switches;
    bool m_bInstalled = true;
    bool m_bRawData = false;
    bool m_bTest = false;
    bool m_bAutoUpdate = false;
    bool m_bCatalogueCompiled = false;
    bool m_bCatalogueWritten = false;
    bool m_bDatabasesReady = false;
    bool m_bExitWhenShown = false;
    bool m_bGreeted = false;
    EInstallRecovery m_Recovery = EInstallRecovery::Nothing; // what the start found of an interrupted update
    bool m_bProfileBound = false;
    // Open from the start to the main window's first paint: the start's profile values are
    // saved together, once, and not before the user sees the window; by a worker, which waits
    // for the disk in the window's stead.
    std::unique_ptr<settings::CSaveBatch> m_StartSaves;
    std::future<void> m_StartSaving;
    // The saves of SaveInBackground not yet seen finished.
    std::vector<std::future<void>> m_LaterSaving;
    bool m_bAutoSave = false;
    bool m_bMaintainFiles = true;
};

// The application object while it exists, else null.
extern CQuorraApp* QORApp;

class QPixmap;
class QWidget;
// The logo picture for a screen of that vertical resolution (dots per inch): 636 up to 96,
// 2133 below 144, 2134 from 144 on.
int LogoPictureForDpi(int dpiY);
// Loads the logo that suits the dialog's screen into the bitmap; false (bitmap untouched) when
// either is missing. A picture the installation lacks leaves a null bitmap.
bool LoadLogoBitmap(QPixmap* bitmap, const QWidget* dialog);
