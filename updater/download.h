#pragma once
// Morvady's update worker: what one run fetches from its source (an HTTP(S) server or an
// offline kit folder), where the files of the installation are, the service packs the source
// delivers and the check of the installation afterwards. CDownload::Start fills the settings
// below on the GUI thread before the thread runs; the worker's own calls then use them alone.
//
// Everything that names a place comes from a file table and is outside input: an installation
// path resolves only to a place inside the installation folder, the application's folder
// below the documents folder or the updater's own folder (links resolved); a kit name only to
// a file inside the kit; a server object name never holds "." or ".." parts. Anything else is
// refused (an empty path, a false answer), and so is a table that names it.
//
// The HTTP transport verifies HTTPS servers; "http://" is used only when the server setting
// says so, and then without a login. The login and the proxy password are kept in memory only.
//
// A run (Work) trusts a fetched table only when its ".sig" verifies with the installation's
// public key, its header names its kind and the installation's market with a serial no lower
// than that of the installed table, and every record carries a SHA-256; each fetched file must match its CRC-32 and
// then its SHA-256. Files are installed all or nothing: each is first copied beside its target
// and flushed, then the targets are swapped in with the old files kept as backups until every
// one is in place; any failure puts the old installation back.

#include "core/installjournal.h"
#include "updater/workerthread.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CFileTable;
class IUpdateProgress;
namespace platform {
class CHttpTransport;
}

class CDownload : public CWorkerThread {
public:
    // result: the caller's integer that the run's code goes to.
    explicit CDownload(int* result);
    ~CDownload() override;

    // The run's settings, in the order the flow hands them over (the source text, FTP port,
    // login and password play no part in the HTTP transport), then the thread started at
    // normal priority. False, nothing started, when neither the HTTP transport (connection
    // mode 2 or 3) nor the offline kit may be used, or the thread cannot be made.
    bool Start(const QString& source, quint32 ftpPort, const QString& login, const QString& password,
               const QString& installFolder, const QStringList& serverTables, const QStringList& installedTables,
               IUpdateProgress* progress, const QString& appName, bool offline, const QString& httpServer,
               quint32 httpPort, const QString& httpUser, const QString& httpPassword, const QString& proxy,
               int connectionMode, bool repair);
    // Start without the thread: the settings alone; false where Start would start nothing.
    // The updater's flow makes the worker this way and starts it itself.
    bool Prepare(const QString& source, quint32 ftpPort, const QString& login, const QString& password,
                 const QString& installFolder, const QStringList& serverTables, const QStringList& installedTables,
                 IUpdateProgress* progress, const QString& appName, bool offline, const QString& httpServer,
                 quint32 httpPort, const QString& httpUser, const QString& httpPassword, const QString& proxy,
                 int connectionMode, bool repair);
    using CWorkerThread::Start;

    // One run: pending service packs, the table pass, the download and the installation, the
    // closing check; the result code goes to the caller's integer before m_bRunning clears:
    // 0 installed, -1 stopped or not put in place (nothing changed), -2 nothing newer, -3 no
    // "_download" folder or no kit table, -4 the program too old, -5 a kit file missing or
    // damaged, -6 a service pack not run, -9 the connection or a download failed, -10 a
    // table or file not offered, -11 a table or file that fails its verification.
    void Work(quintptr param) override;

    // Local paths.
    // The full path of an installation path of a table ("Data\KelDB.db", "$DOCUMENTS\app\...",
    // "morvadyrc.xml"), its existing parts found without regard to case and its own case kept
    // for the rest; "$documents" as first part stands for the documents folder, a path naming
    // "morvadyrc.xml" lies in the updater's own folder, any other in the installation folder.
    // Empty when refused: "..", an absolute path, "$windir", or a place outside those folders.
    QString ResolvePath(const QString& installPath) const;
    // The folders besides the installation that ResolvePath lets files go to (the application's
    // documents folder, the updater's own): the install journal accepts paths below them too.
    QStringList OtherInstallFolders() const;
    // True when every install path of the table resolves; the cursor and current record change.
    bool TablePathsResolve(CFileTable& table) const;

    // The HTTP source. Each brackets its blocking calls with the dialog's network busy flag.
    // Opens the run's handle (once) and connects to the server: false when the server setting
    // is unusable, a login would go over plain HTTP (nothing is sent then), or the server or
    // its TLS handshake fails; the handle is closed then.
    bool HttpConnect();
    // A HEAD of the object (a path on the server, as the table names it): true for status 200.
    bool HttpObjectExists(const QString& objectName);
    // Fetches the object into targetPath. True only when the server answered 200 and the whole
    // body arrived as announced; otherwise false with nothing written (a previous target
    // stays), also on a stop request, which is looked at between blocks. With sizeLimit at 0 or
    // above no more than that many bytes are ever written: the block that would pass it ends
    // the transfer (false); with exactSize a shorter body is refused too. With a progress factor
    // (percent per byte, 0 for none) each block raises *runBytes, lowers *remainingKb (never
    // below 0; in kilobytes of 1024 bytes) and writes it "%.1f KB" into the status of the step
    // row whose action begins with rowAction; the bar moves only when its whole percentage
    // rises. *runBytes is stored back only with a factor; either pointer may be null.
    bool HttpDownloadFile(const QString& objectName, const QString& targetPath, double progressFactor,
                          qint64* runBytes, const QString& rowAction, double* remainingKb, qint64 sizeLimit = -1,
                          bool exactSize = false);
    // Closes the run's handle; the next HttpConnect opens a new one.
    void HttpClose();

    // The offline kit. The file of the kit that a table's file name names (parts matched
    // without regard to case); empty when refused or missing.
    QString OfflineSourcePath(const QString& fileName) const;
    bool OfflineFileExists(const QString& fileName) const;
    // CopyCheckedFile from the kit's file to target; false when refused, missing or failed, or
    // when the kit's file is longer than sizeLimit (0 or above; with exactSize, of another size).
    // sha256, when given, receives the SHA-256 of the bytes copied.
    bool OfflineCopyFile(const QString& fileName, const QString& targetPath, qint64 sizeLimit = -1,
                         bool exactSize = false, QByteArray* sha256 = nullptr) const;

    // The installation check over the run's download names: each installed table reloaded and
    // each of its files compared with its CRC-32 (and the probe files with their product
    // version). Fills errors with the full paths that fail (the install path when it does not
    // resolve, the table's path when it cannot be read). False when any fails or a table is
    // missing (then at once, the list as far as it got).
    bool VerifyInstallation(QStringList& errors);
    // "ErrorList.txt" in the installation folder, made anew: one entry per line ended by CR LF,
    // UTF-16LE without a byte-order mark. False, an earlier list kept, when it cannot be written.
    bool WriteErrorList(const QStringList& errors) const;

    // Settings of the run (CDownload::Start).
    int* m_pResult = nullptr;
    QString m_strSourceFolder;  // offline kit folder, ending with a separator
    QString m_strInstallFolder; // installation folder, ending with a separator
    QString m_strAppName;
    bool m_bOffline = false;
    bool m_bHttp = false; // the HTTP source may be used; cleared when it fails
    bool m_bWasRunning = false;
    bool m_bRepair = false;
    QStringList m_lstForcedFiles;       // fetched again in every repair run
    QStringList m_lstVersionProbeFiles; // whose version is read from the file itself
    QStringList m_lstServerTables;
    QStringList m_lstInstalledTables;
    QStringList m_lstDownloadNames; // per table, its name in "_download" (LocalTableName)
    QList<bool> m_lstTableUpdated;
    // "HTTP Server": a host name, "https://host" or "http://host" (plain HTTP only when
    // written so); a port in it is used unless m_nHttpPort is above 0.
    QString m_strHttpServer;
    int m_nHttpPort = 0;
    QString m_strHttpUser;
    QString m_strHttpPassword;
    QString m_strProxy; // "host:port"; empty: the environment's proxy
    QString m_strProxyPassword;
    // A PEM file of certificates trusted in place of the system's; empty: the system's.
    QString m_strTrustedCertificates;
    IUpdateProgress* m_pProgress = nullptr; // owned by the run

private:
    struct SRun;
    int RunTables(SRun& run);
    int FetchTable(const QString& serverTable, const QString& target);
    bool LoadVerifiedTable(const QString& path, const QString& kind, CFileTable& table) const;
    // The serial of the installed table when it still verifies as a table of that kind; 0 else.
    qint64 InstalledSerial(const QString& installedTable, const QString& kind) const;
    struct SDownloadState;
    // The download phase's steps in order: every file offered (0, else the error code), the
    // wait for "Update now" (false when stopped), each file fetched and checked by its CRC and
    // SHA-256 into the list to install (0, else the error code), the wait for the program's end
    // (false when stopped), the fetched tables after the files, the kept files no table lists
    // deleted (a package's stay), the service packs run and the installation verified (0, or -6
    // for a pack).
    int DownloadAndInstall(SRun& run);
    int CheckFilesOffered(SDownloadState& state);
    bool WaitForUpdateNow(qint64 total);
    int FetchFiles(SRun& run, SDownloadState& state, CFileTable& installList);
    bool WaitToInstall();
    void AddFetchedTables(CFileTable& installList) const;
    void DeleteObsoleteFiles(SRun& run);
    int RunPacksAndVerify(SRun& run);
    // One category's row of the progress window.
    void ShowCategoryRow(int textId, const QString& status, int picture) const;
    // The install, all or nothing under the journal: the plan (where every file goes, which
    // folders are missing), the new contents beside their targets, then the swap; false after
    // the status names the file that failed (everything rolled back).
    bool InstallAll(const SRun& run, CFileTable& installList);
    struct SInstallPlan;
    bool PlanInstall(const SRun& run, CFileTable& installList, SInstallPlan& plan);
    bool WriteTemporaries(SInstallPlan& plan);
    bool SwapInFiles(SInstallPlan& plan);
    void WaitForProgramEnd();
    void RunPendingPacks();
    void RemoveAddinsFolder() const;
    void Finish(SRun& run, int code);
    // Ends for an error of the table pass: the first row shows "Error" and the tag.
    // A row that tells the user what the recovery at the start of the run found of an earlier,
    // interrupted installation (nothing when there was none).
    void ReportRecovery(EInstallRecovery recovery) const;
    int ErrorRow(int code, const QString& tag);
    // Ends for what fails its verification (-11): path named in the profile.
    int Refused(const QString& path);

    // "scheme://host:port" of the server setting; empty when it is unusable.
    QString HttpBaseUrl() const;
    void SetNetworkBusy(bool busy) const;

    std::unique_ptr<platform::CHttpTransport> m_pHttp;
    QString m_strHttpBase; // the base URL of the open connection
};

// The object name on the server of a table's path or file name: '\' as '/', each part
// percent-encoded, empty parts dropped; empty when a part is "." or "..". A table's name is
// asked in lower case (the worker lowers it), a file's as the table writes it.
QString HttpObjectName(const QString& name);
// The name in "_download" of a fetched source table: "sft-qor.txt", "sft-vantrix.txt", or for
// ".../fr/sft-doc.txt" "sft-doc_fr.txt"; empty for any other.
QString LocalTableName(const QString& serverTablePath);
// Where a fetched table is installed, as an installation path: "hft-qor.txt", the instrument's
// and each language's table below the documents folder; empty for an empty name.
QString InstalledTablePath(const QString& localTableName);
// True when the text equals an entry of the list without regard to case ('\' and '/' alike).
bool IsInList(const QStringList& list, const QString& text);

// The service packs waiting in the installation's "addins" folder ("qor-sp*.exe", without
// regard to case, by name): their full paths appended to list. True when there is one.
bool ListAddins(const CDownload& worker, QStringList& list);
// Runs the packs in order, each only when its SHA-256 equals that of its record ("addins\"
// and its name) in trusted, a table whose signature was verified: started without arguments
// and without a shell, waited for, then after a pause deleted. The first pack that is refused
// or cannot be started is deleted unrun and ends the run with false; the rest stay. True when
// every pack ran.
bool RunAddins(const QStringList& list, CFileTable& trusted);
