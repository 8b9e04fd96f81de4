#pragma once
// Morvady's application object: what one run of the updater knows about the installation it
// updates (market key, application and language, folders, the pairs of file tables for the
// worker), the registry keys and folders derived from it, its texts and its passwords. The run
// fills the members on the GUI thread before the worker starts; afterwards both threads only
// read them. There is one object; helpers and dialogs reach it through GetKelUpdateApp().
//
// While it exists it is the program's CAppServices, so that the core's documents folder and
// text formatting serve the updater: its texts, m_bPortable, m_strCurrentDir as the program
// folder and the market key.

#include "core/appservices.h"
#include "platform/namedlock.h"

#include <QString>
#include <QStringList>
#include <memory>

// The application key of the run ("Software\Norvellia\<market>\<application>"); the dialogs
// read and write values below it.
extern QString g_strApplicationKey;

class CWorkerThread;

// What the folder search steps while it walks: the search progress dialog implements it.
class IFolderSearchProgress {
public:
    virtual ~IFolderSearchProgress() = default;
    // One step of the indicator; true when the user asked to cancel.
    virtual bool Step() = 0;
};

class CKelUpdateApp : public CAppServices {
public:
    CKelUpdateApp();
    ~CKelUpdateApp() override;
    CKelUpdateApp(const CKelUpdateApp&) = delete;
    CKelUpdateApp& operator=(const CKelUpdateApp&) = delete;

    // The text of the id: the loaded text table's, else the built-in English one, else empty.
    QString LoadLocalizedString(int id) const override;
    QString GetProgramFolder() const override { return m_strCurrentDir; }
    bool IsPortable() const override { return m_bPortable; }
    QString GetMarketKey() const override { return m_strMarketKey; }

    QString GetLanguage() const { return m_strLanguage; }
    QString GetAppName() const { return m_strAppName; }
    QString GetInstallDir() const { return m_strInstallDir; }
    QString GetAppInstallDir() const { return m_strAppInstallDir; }
    QString GetCurrentDir() const { return m_strCurrentDir; }
    void SetLanguage(const QString& language) { m_strLanguage = language; }

    // Registry paths (below the user's registry).
    // "Software\Norvellia\" + market key.
    QString GetMakerBranch() const;
    // Maker branch + "\" + application name.
    QString GetApplicationKey() const;
    // Application key + "\Morvady": the update settings.
    QString GetSettingsKey() const;
    // Morvady's own profile key: "Software\Norvellia\" + market key + "\Morvady".
    QString GetProfileKey() const;

    // Folders on the update source, from the settings value "Web Server Directory" (a path
    // prefix; '\' or '/' between its parts). The results end with '/'.
    QString GetServerFolder() const;
    // The server folder up to its last separator; the whole value when it has none.
    QString GetKitFolderName() const;
    QString GetProgramSourceFolder() const;       // server + "tarvello/" + market + "/"
    QString GetInstrumentSourceFolder() const;    // server + "vantrix/"
    QString GetDocumentationSourceFolder() const; // server + "tarvdoc/_languagedependent/doc/"

    // Local folders: the documents folder (beside the program when portable, created when
    // missing), and below it the application's instrument and documentation folders.
    QString GetDocumentsFolder() const;
    QString GetInstrumentLocalFolder() const;    // documents + "/" + app + "/vantrix/"
    QString GetDocumentationLocalFolder() const; // documents + "/" + app + "/doc/"
    // The application's own profile file, where it keeps its sections "Files", "Language",
    // "Vantrix" and "Documentation" (settings::ProgramProfilePath of "Norvellia\<market>").
    QString GetApplicationProfile() const;
    // "Files"/"Installation Directory" of the application's profile (empty when missing); an
    // elevated run does not use it.
    QString GetInstallationFolder() const;

    // One of the four passwords of the settings key ("HTTP Server Password", "Ftp Server
    // Password", "HTTP Gateway Password", "Ftp Gateway Password"): from the secret store
    // under (market key, application, value name), or the value itself when an older writer
    // stored it in the clear; empty when there is none. Never logged or shown.
    QString ReadPassword(const QString& valueName) const;

    // Searches root's folders for one whose title (name without extension) contains name
    // (case-sensitive; empty matches all) and keeps its full path in m_strFoundFolder. A root
    // ending with a separator is searched inside; otherwise among the entries of its parent
    // whose names begin with its last part. With searchSub the search goes into each folder,
    // handing searchDeeper on as both flags: (true, false) reaches two levels, (true, true)
    // every depth. Links are never entered. Events are handled between entries; a progress
    // step that reports a cancel ends the search. True when found.
    bool FindFolder(const QString& root, const QString& name, bool searchSub, bool searchDeeper,
                    IFolderSearchProgress* progress);

    // The whole run of the updater over its command line (the arguments after the program
    // name, joined by blanks), through the windows and worker of updater/updaterun.h. Elevated
    // for a user, the installation is the updater's own folder (the profile's folders are not
    // read) and the run ends with a message when anyone but root can change what it trusts
    // there. Always false: the program ends after the run.
    bool InitInstance(const QStringList& arguments);
    // The end of the program; 0.
    int ExitInstance();
    // Starts the updated program (m_strAppName, "Tarvello" when empty, found in the installation
    // without regard to case) detached, without arguments, in the current folder. Run as root
    // for another user through pkexec, the program runs as that user (groups, gid and uid
    // dropped and checked before it starts) or not at all. True when it started; a message
    // says so when it did not.
    bool RunMainProgram();
    // The note under a finish page: none after success or nothing to update; else the file the
    // worker's status names, and that the program closed for the update must be started again.
    QString OutcomeNote(int result) const;

    QString m_strMarketKey;
    QString m_strLanguage = QStringLiteral("en");
    QString m_strFoundFolder;
    QString m_strAppName;
    QString m_strInstallDir;
    QString m_strAppInstallDir;
    QString m_strCurrentDir;
    std::unique_ptr<platform::CNamedLock> m_pInstanceEvent;
    bool m_bPortable = false;
    QStringList m_lstInstalledTables;
    QStringList m_lstSourceTables;

private:
    // The steps of InitInstance over what one run carries; a false step ends the run.
    struct SRunState;
    bool AdoptElevation(SRunState& run);
    bool ReadCommandLine(SRunState& run, const QStringList& arguments);
    bool ReadFlags(SRunState& run);
    bool ReadApplicationSettings(SRunState& run);
    void ReadUpdateSettings(SRunState& run);
    bool ChooseMode(SRunState& run);
    QString KitRootOfFound(const QString& kitName) const;
    bool ChooseOfflineKit(SRunState& run, const QString& kitName);
    void ListTables(SRunState& run);
    std::unique_ptr<CWorkerThread> RunWorker(SRunState& run);
    void ShowOutcome(SRunState& run);

    bool FindFolderIn(const QString& root, const QString& name, bool searchSub, bool searchDeeper,
                      IFolderSearchProgress* progress, bool& cancelled);
};

// The one application object; null before it is made and after it is gone.
CKelUpdateApp* GetKelUpdateApp();
