// The update worker's run: the table pass, the download of what is new or damaged, the wait
// for Tarvello to end, the installation all or nothing, the obsolete files, the service packs
// and the closing check.
#include "updater/download.h"

#include "core/checksum.h"
#include "core/filetable.h"
#include "core/installjournal.h"
#include "core/paths.h"
#include "core/singleinstance.h"
#include "core/tablesignature.h"
#include "platform/fdwrite.h"
#include "platform/messagepump.h"
#include "platform/nofollow.h"
#include "platform/settings.h"
#include "platform/useraccess.h"
#include "updater/fileops.h"
#include "updater/fixedwait.h"
#include "updater/kelupdateapp.h"
#include "updater/texttable.h"
#include "updater/updateprogress.h"
#include "updater/updaterun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <array>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Pause after an error row or a closing row, so that it can be read.
constexpr int kRowPauseMs = 1001;
constexpr int kStepPauseMs = 1000;
// After the program has been closed, before its files are replaced.
constexpr int kAfterCloseMs = 2500;
constexpr int kAfterAskMs = 500;
// How long a signal to the running program may take to get through.
constexpr int kBringForwardMs = 500;

const QString kDownloadFolder = QStringLiteral("_download");
const QString kAddinsFolder = QStringLiteral("addins");


void SetStatus(const QString& text)
{
    settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("QAWizardStatus"), text);
}

QString Kb(double kb) { return QString::asprintf("%.1f KB", kb); }


// A real folder at path: made when absent; false when something else (a file, a link) has
// the name or it cannot be made.
bool EnsureRealFolder(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.isSymLink() || (fi.exists() && !fi.isDir()))
        return false;
    return fi.isDir() || QDir().mkdir(path);
}

bool IsRealFolder(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isDir() && !fi.isSymLink();
}

// The categories of the download phase, by the first marker the lower-case install path
// holds; the last takes the rest.
struct SCategory {
    const char* marker;
    int textId;
    double kb = 0; // kilobytes still to fetch
    bool listed = false;
};

// The file name after the last separator.
QString BaseName(const QString& installPath)
{
    const qsizetype sep = std::max(installPath.lastIndexOf(u'\\'), installPath.lastIndexOf(u'/'));
    return installPath.mid(sep + 1);
}

// The mode of a file that is new to the installation: a program (ELF or a script) is
// executable, anything else is not.
mode_t NewFileMode(const QString& path)
{
    QFile f(path);
    QByteArray head;
    if (f.open(QIODevice::ReadOnly))
        head = f.read(4);
    return head.startsWith("\x7f" "ELF") || head.startsWith("#!") ? 0755 : 0644;
}

// A target's folder, opened without following a link anywhere along its path (OpenFolderNoFollow),
// with the names of the target and its temporary and backup beside it: every write of the swap
// goes through the descriptor, so a folder swapped for a link after the plan changes nothing
// outside the installation.
class CTargetFolder {
public:
    explicit CTargetFolder(const QString& target)
        : m_Fd(platform::OpenFolderNoFollow(QFileInfo(target).absolutePath())),
          m_Name(QFile::encodeName(QFileInfo(target).fileName())),
          m_Temp(QFile::encodeName(QFileInfo(InstallTempPath(target)).fileName())),
          m_Backup(QFile::encodeName(QFileInfo(InstallBackupPath(target)).fileName()))
    {
    }
    ~CTargetFolder()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    CTargetFolder(const CTargetFolder&) = delete;
    CTargetFolder& operator=(const CTargetFolder&) = delete;
    int Fd() const { return m_Fd; }
    const char* Name() const { return m_Name.constData(); }
    const char* Temp() const { return m_Temp.constData(); }
    const char* Backup() const { return m_Backup.constData(); }
    // The entry's own status (a link is itself); false when it is not there or the folder is not.
    bool Stat(const char* name, struct stat& st) const
    {
        return m_Fd >= 0 && ::fstatat(m_Fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    }

private:
    int m_Fd;
    QByteArray m_Name, m_Temp, m_Backup;
};

// Copies source into a new file, the target's temporary (created exclusively, never through a
// link), with the mode and, for root, the owner of the target it will replace, and flushes it to
// the disk. False, nothing left behind, when any step fails.
bool WriteTemporary(const QString& source, const QString& target)
{
    // The download is read with the run's rights; in the user's home the temporary is then the
    // user's own by its making.
    QFile in(source);
    bool ok = in.open(QIODevice::ReadOnly);
    const mode_t newMode = NewFileMode(source);
    const platform::CUserFileAccess access(target);
    const CTargetFolder folder(target);
    if (folder.Fd() < 0)
        return false;
    struct stat old {};
    const bool replaces = folder.Stat(folder.Name(), old) && S_ISREG(old.st_mode);
    const mode_t mode = replaces ? (old.st_mode & 07777) : newMode;
    ::unlinkat(folder.Fd(), folder.Temp(), 0); // one left by an earlier, broken run
    const int fd = ::openat(folder.Fd(), folder.Temp(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    QByteArray block;
    while (ok && !(block = in.read(1 << 16)).isEmpty())
        ok = platform::WriteAll(fd, block.constData(), block.size()) == 0;
    ok = ok && in.error() == QFileDevice::NoError;
    if (ok && replaces && ::geteuid() == 0 && !access.Active())
        ok = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlinkat(folder.Fd(), folder.Temp(), 0);
    return ok;
}

// Makes the folder (absolute) in its parent, which is opened without following a link.
bool MakeFolderNoFollow(const QString& folder)
{
    const int parent = platform::OpenFolderNoFollow(QFileInfo(folder).absolutePath());
    if (parent < 0)
        return false;
    const bool ok = ::mkdirat(parent, QFile::encodeName(QFileInfo(folder).fileName()).constData(), 0755) == 0;
    ::close(parent);
    return ok;
}

// One file of the installation on its way in.
struct SPlacement {
    QString installPath;
    QString source; // its file in "_download"
    QString target;
    QString temp;
    bool existed = false; // an old file is there, kept under the backup name during the swap
};
} // namespace

struct CDownload::SRun {
    CFileTable kept;      // installed files present and unchanged, over all tables
    CFileTable packaged;  // those of them a package installed: the package manager removes them
    CFileTable allSource; // every record of every fetched table
    CFileTable downloads; // what to fetch, over all tables
    QString downloadFolder;
    bool bDownloadFolderMade = false;
};

// ---- start -----------------------------------------------------------------------------

bool CDownload::Prepare(const QString& source, quint32 ftpPort, const QString& login, const QString& password,
                        const QString& installFolder, const QStringList& serverTables,
                        const QStringList& installedTables, IUpdateProgress* progress, const QString& appName,
                        bool offline, const QString& httpServer, quint32 httpPort, const QString& httpUser,
                        const QString& httpPassword, const QString& proxy, int connectionMode, bool repair)
{
    Q_UNUSED(ftpPort);
    Q_UNUSED(login);
    Q_UNUSED(password);
    m_bRepair = repair;
    m_bOffline = offline;
    m_pProgress = progress;
    m_bHttp = connectionMode == 2 || connectionMode == 3;
    if (m_pProgress)
        m_pProgress->SetState(0);
    if (!m_bHttp && !m_bOffline)
        return false;
    if (m_bOffline)
        m_strSourceFolder = source.endsWith(u'/') || source.endsWith(u'\\') ? source : source + u'/';
    m_strInstallFolder = installFolder.endsWith(u'/') || installFolder.endsWith(u'\\') ? installFolder : installFolder + u'/';
    m_strHttpServer = httpServer;
    m_nHttpPort = int(std::min<quint32>(httpPort, 65536));
    m_strHttpUser = httpUser;
    m_strHttpPassword = httpPassword;
    m_strProxy = proxy;
    m_lstServerTables = serverTables;
    m_lstInstalledTables = installedTables;
    m_strAppName = appName;
    return true;
}

bool CDownload::Start(const QString& source, quint32 ftpPort, const QString& login, const QString& password,
                      const QString& installFolder, const QStringList& serverTables,
                      const QStringList& installedTables, IUpdateProgress* progress, const QString& appName,
                      bool offline, const QString& httpServer, quint32 httpPort, const QString& httpUser,
                      const QString& httpPassword, const QString& proxy, int connectionMode, bool repair)
{
    return Prepare(source, ftpPort, login, password, installFolder, serverTables, installedTables, progress, appName,
                   offline, httpServer, httpPort, httpUser, httpPassword, proxy, connectionMode, repair)
           && CWorkerThread::Start(QThread::NormalPriority);
}

// ---- the run ---------------------------------------------------------------------------

void CDownload::Work(quintptr)
{
    // An installation that an earlier run left half done is made whole before anything is read,
    // and the run's first row says so.
    ReportRecovery(RecoverInstallation(m_strInstallFolder, OtherInstallFolders()));
    SRun run;
    const int code = RunTables(run);
    Finish(run, code);
}

void CDownload::ReportRecovery(EInstallRecovery recovery) const
{
    if (!m_pProgress)
        return;
    if (recovery == EInstallRecovery::RolledBack)
        m_pProgress->AppendStep(UpdaterText(21727), UpdaterText(21686), kStepDone);
    else if (recovery == EInstallRecovery::Damaged || recovery == EInstallRecovery::Refused)
        m_pProgress->AppendStep(UpdaterText(21728), UpdaterText(21689), kStepError);
}

int CDownload::ErrorRow(int code, const QString& tag)
{
    if (m_pProgress)
        m_pProgress->UpdateStep(UpdaterText(21688), UpdaterText(21688), UpdaterText(21689) + tag, kStepError);
    FixedWait(kRowPauseMs);
    return code;
}

int CDownload::Refused(const QString& path)
{
    qWarning("Update refused: %s fails its verification", qPrintable(path));
    SetStatus(QStringLiteral(" Failed to verify : ") + path);
    return ErrorRow(-11, QStringLiteral(" signature"));
}

void CDownload::Finish(SRun& run, int code)
{
    if (m_bStopRequested)
        code = -1;
    HttpClose();
    if (run.bDownloadFolderMade && IsRealFolder(run.downloadFolder)) {
        EmptyFolder(run.downloadFolder);
        QDir().rmdir(run.downloadFolder);
    }
    if (code == 0 && m_pProgress) {
        m_pProgress->SetProgress(100);
        FixedWait(kStepPauseMs);
    }
    if (m_pResult)
        *m_pResult = code;
}

int CDownload::RunTables(SRun& run)
{
    m_lstDownloadNames.clear();
    m_lstTableUpdated.clear();
    RunPendingPacks();
    if (m_pProgress)
        m_pProgress->AppendStep(UpdaterText(21688), UpdaterText(21693), kStepWorking);
    if (m_pResult)
        *m_pResult = 0;
    if (m_pProgress)
        m_pProgress->SetState(1);

    // Pairs that do not match up cannot be compared: refused, nothing touched.
    if (m_lstServerTables.size() != m_lstInstalledTables.size()) {
        const qsizetype common = std::min(m_lstServerTables.size(), m_lstInstalledTables.size());
        return Refused(m_lstServerTables.size() > common ? m_lstServerTables[common] : m_lstInstalledTables[common]);
    }

    double programVersion = 0;
    bool tooOld = false;
    for (qsizetype i = 0; i < m_lstServerTables.size(); ++i) {
        const QString serverTable = m_lstServerTables[i].toLower();
        const QString installedTable = m_lstInstalledTables[i];
        const QString name = LocalTableName(serverTable);
        m_lstDownloadNames.append(name);
        m_lstTableUpdated.append(false);
        if (name.isEmpty())
            return Refused(serverTable); // no place to install it

        CFileTable installed;
        CFileTable installedValid;
        if (QFileInfo::exists(installedTable))
            installed.Load(installedTable); // what it could read is used
        const bool fromPackage = IsPackageTableFile(installedTable);
        for (bool end = installed.GetFirst(); !end; end = installed.GetNext()) {
            CFileTable::SRecord record = installed.GetCurrent();
            // The version of a probed file is the file's own.
            if (IsInList(m_lstVersionProbeFiles, record.szInstallPath)) {
                const QString file = ResolvePath(record.szInstallPath);
                const QString product = file.isEmpty() ? QString() : GetProductVersion(file);
                if (PadVersion(DoubleToVersion(record.dVersion, true), 3).compare(product, Qt::CaseInsensitive) != 0) {
                    record.dVersion = VersionToDouble(product);
                    installed.SetCurrent(record);
                }
            }
            const QString base = BaseName(record.szInstallPath);
            if (base.compare(QLatin1String("Tarvello.exe"), Qt::CaseInsensitive) == 0
                || base.compare(QLatin1String("tarvello"), Qt::CaseInsensitive) == 0)
                programVersion = record.dVersion;
            // Paths of the older product name.
            QString path = record.szInstallPath.toLower();
            if (path.contains(QLatin1String("quorra 4"))) {
                path.replace(QLatin1String("quorra 4"), QLatin1String("tarvello"));
                record.szInstallPath = path;
                installed.SetCurrent(record);
            }
            const QString file = ResolvePath(record.szInstallPath);
            if (!file.isEmpty() && QFileInfo(file).isFile()
                && (path.contains(QLatin1String("tips.txt")) || CalcFileCrc32(file) == record.dwCRC)) {
                installedValid.AddRecord(record);
                run.kept.AddRecord(record);
                if (fromPackage)
                    run.packaged.AddRecord(record);
            }
        }
        if (m_bStopRequested)
            return -1;

        if (!m_bOffline) {
            if (!HttpConnect()) {
                m_bHttp = false;
                return ErrorRow(-9, QStringLiteral(" l-299"));
            }
            if (m_bStopRequested)
                return -1;
        }

        if (!run.bDownloadFolderMade) {
            run.downloadFolder = FindPathNoCase(m_strInstallFolder, kDownloadFolder);
            if (QFileInfo(run.downloadFolder).fileName() != kDownloadFolder)
                run.downloadFolder = m_strInstallFolder + kDownloadFolder;
            if (!EnsureRealFolder(run.downloadFolder)) {
                SetStatus(QStringLiteral("Create '_download' folder failed"));
                return ErrorRow(-3, QStringLiteral(" l-365"));
            }
            run.bDownloadFolderMade = true;
            EmptyFolder(run.downloadFolder); // what an interrupted run left
        }

        const QString fetched = run.downloadFolder + u'/' + name;
        if (const int code = FetchTable(serverTable, fetched); code != 0)
            return code;
        CFileTable source;
        const QString kind = TableKindOf(serverTable);
        if (!LoadVerifiedTable(fetched, kind, source))
            return Refused(serverTable);
        // An older table, validly signed, must not take an installation back.
        if (source.GetHeader().nSerial < InstalledSerial(installedTable, kind)) {
            qWarning("%s: serial %lld is below that of the installed table", qPrintable(serverTable),
                     source.GetHeader().nSerial);
            return Refused(serverTable);
        }

        if (m_bRepair && installedTable.contains(QLatin1String("hft-vantrix.txt"), Qt::CaseInsensitive))
            installedValid.Clear(); // every instrument file again
        const bool compared = source.CollectNewer(installedValid, run.downloads, programVersion);
        if (!compared)
            tooOld = true;
        for (bool end = source.GetFirst(); !end; end = source.GetNext()) {
            const CFileTable::SRecord& record = source.GetCurrent();
            run.allSource.AddRecord(record);
            if (m_bRepair && IsInList(m_lstForcedFiles, record.szInstallPath.toLower())
                && !run.downloads.FindByName(record.szInstallPath))
                run.downloads.AddRecord(record);
        }
        if (m_bStopRequested)
            return -1;
        if (run.downloads.GetCount() > 0 || !compared)
            m_lstTableUpdated[i] = true;
    }

    SetStatus(QStringLiteral("Start downloading files"));
    if (tooOld || run.downloads.GetCount() == 0) {
        if (m_pProgress)
            m_pProgress->UpdateStep(UpdaterText(21688), UpdaterText(21688), UpdaterText(21686), kStepDone);
        FixedWait(kRowPauseMs);
        return tooOld ? -4 : -2;
    }
    return DownloadAndInstall(run);
}

int CDownload::FetchTable(const QString& serverTable, const QString& target)
{
    const QString signature = TableSignaturePath(serverTable);
    // A table and its signature are capped: a source cannot fill the disk through them.
    if (m_bOffline) {
        if (!OfflineFileExists(serverTable)) {
            SetStatus(QStringLiteral("Create '_download' folder failed"));
            return ErrorRow(-3, QStringLiteral(" l-623"));
        }
        if (!OfflineCopyFile(serverTable, target, kMaxTableFileSize))
            return Refused(serverTable);
        return OfflineCopyFile(signature, TableSignaturePath(target), kTableSignatureSize, true) ? 0
                                                                                              : Refused(signature);
    }
    if (!HttpObjectExists(serverTable)) {
        m_bHttp = false;
        return ErrorRow(-10, QStringLiteral(" HTTP connection failed(l-452)"));
    }
    if (!HttpDownloadFile(serverTable, target, 0, nullptr, QString(), nullptr, kMaxTableFileSize)) {
        m_bHttp = false;
        return ErrorRow(-10, QStringLiteral(" l-557"));
    }
    if (!HttpObjectExists(signature))
        return Refused(signature);
    if (!HttpDownloadFile(signature, TableSignaturePath(target), 0, nullptr, QString(), nullptr, kTableSignatureSize,
                          true)) {
        m_bHttp = false;
        return ErrorRow(-10, QStringLiteral(" l-557"));
    }
    return 0;
}

namespace {
// The market whose tables this installation takes.
QString InstallationMarket()
{
    const CKelUpdateApp* app = GetKelUpdateApp();
    return app ? app->GetMarketKey() : QString();
}
} // namespace

qint64 CDownload::InstalledSerial(const QString& installedTable, const QString& kind) const
{
    const QByteArray key = ReadTablePublicKey(m_strInstallFolder);
    CFileTable table;
    if (key.isEmpty() || !QFileInfo::exists(installedTable)
        || !table.LoadSigned(installedTable, key, kind, InstallationMarket()))
        return 0;
    return table.GetHeader().nSerial;
}

bool CDownload::LoadVerifiedTable(const QString& path, const QString& kind, CFileTable& table) const
{
    const QByteArray key = ReadTablePublicKey(m_strInstallFolder);
    if (key.isEmpty() || !table.LoadSigned(path, key, kind, InstallationMarket()))
        return false;
    for (bool end = table.GetFirst(); !end; end = table.GetNext()) {
        const CFileTable::SRecord& record = table.GetCurrent();
        if (record.abSha256.size() != 32 || HttpObjectName(record.szFileName).isEmpty()
            || ResolvePath(record.szInstallPath).isEmpty())
            return false;
    }
    return true;
}

// ---- download and installation ---------------------------------------------------------

// What the download phase keeps of its files: the records, their categories' rows and sizes.
struct CDownload::SDownloadState {
    std::array<SCategory, 5> categories{{{"doc\\", 21694}, {"data\\", 21695}, {"addins\\", 21696},
                                         {"vantrix\\", 21715}, {"", 21697}}};
    std::vector<CFileTable::SRecord> files;
    qint64 total = 0; // bytes of every file

    SCategory& Of(const CFileTable::SRecord& record)
    {
        const QString path = record.szInstallPath.toLower().replace(u'/', u'\\');
        for (SCategory& c : categories)
            if (path.contains(QLatin1String(c.marker)))
                return c;
        return categories.back();
    }
};

void CDownload::ShowCategoryRow(int textId, const QString& status, int picture) const
{
    if (m_pProgress)
        m_pProgress->UpdateStep(UpdaterText(textId), UpdaterText(textId), status, EStepPicture(picture));
}

int CDownload::CheckFilesOffered(SDownloadState& state)
{
    const int count = int(state.files.size());
    int checked = 0;
    for (const CFileTable::SRecord& record : state.files) {
        state.total += record.nSize;
        SCategory& c = state.Of(record);
        c.kb += record.nSize / 1024.0;
        ShowCategoryRow(c.textId, Kb(c.kb), kStepWaiting);
        c.listed = true;
        if (m_bStopRequested)
            return -1;
        if (m_bOffline) {
            if (!OfflineFileExists(record.szFileName))
                return -5;
        } else if (!HttpObjectExists(record.szFileName)) {
            m_bHttp = false;
            return -10;
        }
        checked += 100;
        if (m_pProgress) {
            m_pProgress->SetTotalSize(count);
            m_pProgress->SetProgress(checked / count);
        }
    }
    return 0;
}

bool CDownload::WaitForUpdateNow(qint64 total)
{
    if (m_pProgress) {
        m_pProgress->AppendStep(UpdaterText(21687), UpdaterText(21692), kStepWaiting);
        m_pProgress->SetProgress(100);
    }
    FixedWait(kStepPauseMs);
    if (m_pProgress) {
        m_pProgress->SetState(2);
        m_pProgress->SetTotalSize(double(total));
        m_pProgress->UpdateStep(UpdaterText(21688), UpdaterText(21688), UpdaterText(21686), kStepDone);
        // A silent run waits here for "Update now".
        m_pProgress->ShowForUser();
        m_pProgress->SetNetworkBusy(false);
        while (!m_bStopRequested && m_pProgress->IsWaitingForUser())
            QThread::msleep(1);
    }
    return !m_bStopRequested;
}

int CDownload::FetchFiles(SRun& run, SDownloadState& state, CFileTable& installList)
{
    const double factor = state.total > 0 ? 100.0 / double(state.total) : 0;
    qint64 bytes = 0;
    int n = 0;
    for (const CFileTable::SRecord& record : state.files) {
        SCategory& c = state.Of(record);
        ShowCategoryRow(c.textId, Kb(c.kb), kStepWorking);
        const QString target = run.downloadFolder + u'/' + QString::number(++n);
        bool ok;
        QByteArray sha; // offline: of the bytes copied, from the kit file's one handle
        if (m_bOffline) {
            ok = OfflineCopyFile(record.szFileName, target, record.nSize, true, &sha);
            bytes += record.nSize;
            c.kb = std::max(0.0, c.kb - record.nSize / 1024.0);
        } else {
            ok = HttpDownloadFile(record.szFileName, target, factor, &bytes, UpdaterText(c.textId), &c.kb, record.nSize, true);
            if (!ok)
                m_bHttp = false;
        }
        // A kit file that was read whole but holds other bytes is not missing: it fails its
        // check like any file that does not verify.
        const bool crcFits = ok && CalcFileCrc32(target) == record.dwCRC;
        if (!ok && m_bOffline && OfflineFileExists(record.szFileName)
            && QFileInfo(OfflineSourcePath(record.szFileName)).size() != record.nSize) {
            ShowCategoryRow(c.textId, UpdaterText(21689), kStepError);
            return Refused(record.szInstallPath);
        }
        if (!ok || (!crcFits && !m_bOffline)) {
            SetStatus(QStringLiteral(" Failed to download file : ") + record.szInstallPath);
            ShowCategoryRow(c.textId, UpdaterText(21689), kStepError);
            return m_bOffline ? -5 : -9;
        }
        if (!crcFits || (m_bOffline ? sha : CalcFileSha256(target)) != record.abSha256) {
            ShowCategoryRow(c.textId, UpdaterText(21689), kStepError);
            return Refused(record.szInstallPath);
        }
        platform::PumpMessages();
        installList.AddRecord(QString::number(n), record.szInstallPath, 0, 0, 0, 0, 0, 0);
        if (c.kb < 1)
            c.kb = 0;
        ShowCategoryRow(c.textId, c.kb == 0 ? UpdaterText(21691) : Kb(c.kb), c.kb == 0 ? kStepDone : kStepWorking);
        if (m_pProgress)
            m_pProgress->SetProgress(WholePercent(bytes, factor));
        if (m_bStopRequested)
            return -1;
    }
    return 0;
}

bool CDownload::WaitToInstall()
{
    FixedWait(kStepPauseMs);
    if (m_pProgress) {
        m_pProgress->SetState(3);
        m_pProgress->SetTotalSize(0);
        m_pProgress->SetProgress(0);
        m_pProgress->UpdateStep(UpdaterText(21687), UpdaterText(21687), UpdaterText(21690), kStepWorking);
        m_pProgress->SetVisible(false);
    }
    WaitForProgramEnd();
    if (m_bStopRequested)
        return false;
    // Shown again either way: the user pressed "Update now" and waits for the outcome.
    if (m_pProgress)
        m_pProgress->SetVisible(true);
    FixedWait(kAfterCloseMs);
    return true;
}

void CDownload::AddFetchedTables(CFileTable& installList) const
{
    // Each signature before its table, so that an installed table always verifies.
    for (qsizetype i = 0; i < m_lstDownloadNames.size(); ++i) {
        if (!m_lstTableUpdated.value(i))
            continue;
        const QString name = m_lstDownloadNames[i];
        const QString installed = InstalledTablePath(name);
        installList.AddRecord(TableSignaturePath(name), TableSignaturePath(installed), 0, 0, 0, 0, 0, 0);
        installList.AddRecord(name, installed, 0, 0, 0, 0, 0, 0);
    }
}

void CDownload::DeleteObsoleteFiles(SRun& run)
{
    // Kept files that no fetched table lists any more; a package's files stay for its manager.
    for (bool end = run.kept.GetFirst(); !end; end = run.kept.GetNext()) {
        const QString path = run.kept.GetInstallPath();
        if (run.allSource.FindByName(path) || run.packaged.FindByName(path))
            continue;
        const QString file = ResolvePath(path);
        if (!file.isEmpty() && !QFileInfo(file).isDir())
            DeleteFileForced(file);
    }
}

int CDownload::RunPacksAndVerify(SRun& run)
{
    int code = 0;
    QStringList packs;
    if (ListAddins(*this, packs) && !RunAddins(packs, run.allSource))
        code = -6;
    QDir().rmdir(FindPathNoCase(m_strInstallFolder, kAddinsFolder)); // a pack that failed stays

    QStringList errors;
    if (VerifyInstallation(errors)) {
        SetStatus(QStringLiteral("Success"));
    } else {
        SetStatus(QStringLiteral("Check the 'ErrorList.txt'"));
        WriteErrorList(errors);
    }
    if (m_pProgress)
        m_pProgress->UpdateStep(UpdaterText(21687), UpdaterText(21687), UpdaterText(21686), kStepDone);
    return code;
}

int CDownload::DownloadAndInstall(SRun& run)
{
    SDownloadState state;
    for (bool end = run.downloads.GetFirst(); !end; end = run.downloads.GetNext())
        state.files.push_back(run.downloads.GetCurrent());
    if (const int code = CheckFilesOffered(state); code != 0)
        return code;
    if (!WaitForUpdateNow(state.total))
        return -1;
    CFileTable installList;
    if (const int code = FetchFiles(run, state, installList); code != 0)
        return code;
    if (!WaitToInstall())
        return -1;
    // The fetched tables go in after every file.
    AddFetchedTables(installList);
    if (!InstallAll(run, installList))
        return -1;
    DeleteObsoleteFiles(run);
    return RunPacksAndVerify(run);
}

void CDownload::WaitForProgramEnd()
{
    m_bWasRunning = false;
    // Elevated for a user, the program to wait for is that user's.
    const CSingleInstanceEvent program(m_strInstallFolder, InvokingUid());
    while (!m_bStopRequested && program.IsInstanceRunning()) {
        m_bWasRunning = true;
        if (m_pProgress)
            m_pProgress->AskCloseApplication();
        FixedWait(kAfterAskMs);
        program.Set(kBringForwardMs);
    }
}

struct CDownload::SInstallPlan {
    std::vector<SPlacement> placements;
    QStringList madeFolders;  // from the top down
    QStringList folderOwners; // the install path that first needs each of them
    QString failedPath;
};

bool CDownload::PlanInstall(const SRun& run, CFileTable& installList, SInstallPlan& plan)
{
    for (bool end = installList.GetFirst(); !end; end = installList.GetNext()) {
        const CFileTable::SRecord& record = installList.GetCurrent();
        QString path = record.szInstallPath;
        if (path.startsWith(u'\\'))
            path.remove(0, 1);
        plan.failedPath = record.szInstallPath;
        SPlacement p;
        p.installPath = record.szInstallPath;
        p.source = run.downloadFolder + u'/' + record.szFileName;
        p.target = ResolvePath(path);
        if (p.target.isEmpty()) {
            SetStatus(QStringLiteral(" Failed to transfer file : ") + plan.failedPath);
            return false;
        }
        p.target = QDir::cleanPath(QFileInfo(p.target).absoluteFilePath());
        p.temp = InstallTempPath(p.target);
        struct stat st {};
        p.existed = ::lstat(QFile::encodeName(p.target).constData(), &st) == 0;
        QStringList missing;
        for (QString folder = QFileInfo(p.target).absolutePath(); !QFileInfo::exists(folder);
             folder = QFileInfo(folder).absolutePath())
            missing.prepend(folder);
        for (const QString& folder : missing) {
            if (!plan.madeFolders.contains(folder)) {
                plan.madeFolders.append(folder);
                plan.folderOwners.append(p.installPath);
            }
        }
        plan.placements.push_back(p);
    }
    return true;
}

bool CDownload::WriteTemporaries(SInstallPlan& plan)
{
    for (qsizetype i = 0; i < plan.madeFolders.size(); ++i) {
        const platform::CUserFileAccess access(plan.madeFolders[i]);
        if (!MakeFolderNoFollow(plan.madeFolders[i])) {
            if (m_pProgress)
                m_pProgress->ReportFolderNotCreated(plan.madeFolders[i]);
            plan.failedPath = plan.folderOwners[i];
            return false;
        }
        InstallStepDone();
    }
    for (const SPlacement& p : plan.placements) {
        plan.failedPath = p.installPath;
        if (const QString folder = QFileInfo(p.target).absolutePath(); !QFileInfo(folder).isDir()) {
            if (m_pProgress)
                m_pProgress->ReportFolderNotCreated(folder); // a file has the folder's name
            return false;
        }
        for (;;) {
            if (!QFileInfo(p.target).isDir() && WriteTemporary(p.source, p.target))
                break;
            if (!m_pProgress || m_pProgress->AskFileInUse(p.target) != IDRETRY)
                return false;
        }
        InstallStepDone();
    }
    return true;
}

bool CDownload::SwapInFiles(SInstallPlan& plan)
{
    for (SPlacement& p : plan.placements) {
        plan.failedPath = p.installPath;
        const platform::CUserFileAccess access(p.target);
        const CTargetFolder folder(p.target);
        if (folder.Fd() < 0)
            return false;
        const int fd = folder.Fd();
        for (;;) {
            bool ok = true;
            if (p.existed) {
                ::unlinkat(fd, folder.Backup(), 0);
                ok = ::linkat(fd, folder.Name(), fd, folder.Backup(), 0) == 0;
                InstallStepDone();
            }
            if (ok && ::renameat(fd, folder.Temp(), fd, folder.Name()) == 0) {
                InstallStepDone();
                break;
            }
            if (p.existed)
                ::unlinkat(fd, folder.Backup(), 0);
            // A target that went away meanwhile has no old file to put back.
            struct stat st {};
            if (p.existed && !folder.Stat(folder.Name(), st))
                return false;
            if (!m_pProgress || m_pProgress->AskFileInUse(p.target) != IDRETRY)
                return false;
        }
    }
    return true;
}

bool CDownload::InstallAll(const SRun& run, CFileTable& installList)
{
    // Where every file goes and which folders are missing; nothing changes yet.
    SInstallPlan plan;
    if (!PlanInstall(run, installList, plan))
        return false;

    // The journal comes first, so that a kill at any later point can be undone or finished.
    CInstallJournal journal(m_strInstallFolder, OtherInstallFolders());
    std::vector<CInstallJournal::SEntry> entries;
    for (const SPlacement& p : plan.placements)
        entries.push_back({p.target, p.existed});
    const auto rollBack = [&] {
        journal.RollBack();
        journal.Remove();
        SetStatus(QStringLiteral(" Failed to transfer file : ") + plan.failedPath);
        return false;
    };
    if (!journal.Begin(entries, plan.madeFolders)) {
        plan.failedPath = CInstallJournal(m_strInstallFolder).Path();
        journal.Remove();
        SetStatus(QStringLiteral(" Failed to transfer file : ") + plan.failedPath);
        return false;
    }

    // Phase one: every new content beside its target, flushed; nothing of the installation
    // changes yet.
    if (!WriteTemporaries(plan))
        return rollBack();
    // What the user cleared on a retry has no old file any more: the journal must say so.
    bool changed = false;
    for (qsizetype i = 0; i < qsizetype(plan.placements.size()); ++i) {
        SPlacement& p = plan.placements[i];
        struct stat st {};
        p.existed = ::lstat(QFile::encodeName(p.target).constData(), &st) == 0;
        changed = changed || p.existed != entries[i].existed;
        entries[i].existed = p.existed;
    }
    if (changed && !journal.Begin(entries, plan.madeFolders))
        return rollBack();
    if (!journal.SetState(CInstallJournal::EState::Swapping))
        return rollBack();

    // Phase two: each old file kept under its backup name, the new one renamed over it.
    if (!SwapInFiles(plan) || !journal.SetState(CInstallJournal::EState::Committed))
        return rollBack();
    journal.Finish();
    journal.Remove();
    return true;
}

// ---- service packs ---------------------------------------------------------------------

void CDownload::RunPendingPacks()
{
    QStringList packs;
    if (ListAddins(*this, packs)) {
        // Only what an installed table lists, verified as it was when it came in, may run.
        CFileTable trusted;
        const QByteArray key = ReadTablePublicKey(m_strInstallFolder);
        for (const QString& installedTable : m_lstInstalledTables) {
            CFileTable table;
            // An installed table carries the header of the source table it came as.
            QString kind = TableKindOf(installedTable);
            if (kind.startsWith(QLatin1String("hft-")))
                kind.replace(0, 1, u's');
            if (key.isEmpty() || !table.LoadSigned(installedTable, key, kind, InstallationMarket()))
                continue;
            for (bool end = table.GetFirst(); !end; end = table.GetNext())
                trusted.AddRecord(table.GetCurrent());
        }
        RunAddins(packs, trusted);
    }
    RemoveAddinsFolder();
}

void CDownload::RemoveAddinsFolder() const
{
    const QString folder = FindPathNoCase(m_strInstallFolder, kAddinsFolder);
    if (!IsRealFolder(folder))
        return; // a link is never followed to empty what it points at
    EmptyFolder(folder);
    QDir().rmdir(folder);
}
