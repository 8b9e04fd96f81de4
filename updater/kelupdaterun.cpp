// Morvady's run: CKelUpdateApp::InitInstance from the command line to the restart of Tarvello.

#include "updater/updaterun.h"

#include "core/numformat.h"
#include "core/paths.h"
#include "core/rightsprobe.h"
#include "core/tablesignature.h"
#include "platform/settings.h"
#include "platform/useraccess.h"
#include "updater/texttable.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

IUpdateWindows* g_pWindows = nullptr;
DownloadFactory g_DownloadFactory;
IElevation* g_pElevation = nullptr;
const IOwnerProbe* g_pOwnerProbe = nullptr;

// Box types beyond core/appservices.h that the run's boxes use.
constexpr int kMbRetryCancel = 0x05;
constexpr int kIdRetry = 4;
// The result code before a worker has written one: no row of the outcome table.
constexpr int kNoResult = 1;

const QString kFiles = QStringLiteral("Files");

// Morvady's text with "%1" as the text given.
QString Text1(int id, const QString& t1)
{
    QString out;
    FormatStringById1(out, id, t1);
    return out;
}

QString Folder(const QString& path) { return path.isEmpty() || path.endsWith(u'/') ? path : path + u'/'; }

// A flag cuts the command line at its position; a flag that opens the command line may stand
// without its blank (an argument of its own).
bool CutFlag(QString& commandLine, const QString& flag)
{
    qsizetype at = commandLine.indexOf(flag);
    if (at < 0 && commandLine.startsWith(flag.mid(1)))
        at = 0;
    if (at < 0)
        return false;
    commandLine.truncate(at);
    return true;
}

// Remembers whether the search progress reported a cancel.
class CancelWatch : public IFolderSearchProgress {
public:
    explicit CancelWatch(IFolderSearchProgress* inner) : m_pInner(inner) {}
    bool Step() override { return m_bCancelled = (m_pInner && m_pInner->Step()) || m_bCancelled; }
    bool m_bCancelled = false;

private:
    IFolderSearchProgress* m_pInner;
};

// The documentation pairs: one per value of the application profile's "Documentation" whose
// DWORD holds 1 in its first byte, in stored order; offline only when the kit has the source
// table.
void AddDocumentationTables(CKelUpdateApp& app, const QString& profile, bool offline, const QString& kitRoot)
{
    const QString local = app.GetDocumentationLocalFolder();
    const QString source = app.GetDocumentationSourceFolder();
    const QString section = QStringLiteral("Documentation");
    for (const QString& language : settings::FileValueNames(profile, section)) {
        if ((GetProfileFileDword(profile, section, language, 0) & 0xFF) != 1)
            continue;
        const QString sourceTable = (source + language + QStringLiteral("/sft-doc.txt")).toLower();
        if (offline && !QFileInfo::exists(kitRoot + u'/' + sourceTable))
            continue;
        app.m_lstSourceTables.append(sourceTable);
        app.m_lstInstalledTables.append(local + language + QStringLiteral("/hft-doc.txt"));
    }
}

// Starts program as the user uid: groups, gid and uid dropped in the child and checked before
// anything runs; the child's environment names that user. True when the program started.
bool StartAsUser(const QString& program, const QString& folder, uid_t uid)
{
    struct passwd pw {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    const gid_t gid = pw.pw_gid;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (::getgrouplist(pw.pw_name, gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        if (::getgrouplist(pw.pw_name, gid, groups.data(), &count) < 0)
            return false;
    }
    groups.resize(size_t(count));

    // Everything the child needs is made before the fork.
    const QByteArray path = QFile::encodeName(program);
    const QByteArray dir = QFile::encodeName(folder);
    std::vector<QByteArray> env;
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("HOME=") && !entry.startsWith("USER=") && !entry.startsWith("LOGNAME=")
            && !entry.startsWith("PKEXEC_UID="))
            env.push_back(entry);
    }
    env.push_back(QByteArray("HOME=") + pw.pw_dir);
    env.push_back(QByteArray("USER=") + pw.pw_name);
    env.push_back(QByteArray("LOGNAME=") + pw.pw_name);
    std::vector<char*> envp;
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(path.constData()), nullptr};
    // The run's own descriptors (its settings, its lock, the download) stay with the run.
    struct rlimit files {};
    const int lastFd = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
                           ? int(std::min<rlim_t>(files.rlim_cur, 1 << 16))
                           : 1 << 16;

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on; a second fork detaches the program.
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        int rc = 0;
        if (::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) != 0)
            for (int fd = 3; fd < lastFd; ++fd)
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            rc = errno ? errno : EPERM;
        else if (::getuid() != uid || ::geteuid() != uid || ::getgid() != gid || ::getegid() != gid
                 || (uid != 0 && ::setuid(0) == 0))
            rc = EPERM;
        else if (!dir.isEmpty() && ::chdir(dir.constData()) != 0)
            rc = errno;
        if (rc == 0) {
            ::execve(path.constData(), argv, envp.data());
            rc = errno;
        }
        (void)!::write(report[1], &rc, sizeof rc);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int rc = 0;
    ssize_t n;
    while ((n = ::read(report[0], &rc, sizeof rc)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

} // namespace

namespace {
class CPkexecElevation : public IElevation {
public:
    long InvokingUid() const override { return ::InvokingUid(); }
    bool AdoptInvokingUser(long uid) override { return ::AdoptInvokingUser(uid); }
    QString ProgramFolder() const override
    {
        return QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath()
                                            : QString();
    }
};

IElevation& Elevation()
{
    static CPkexecElevation real;
    return g_pElevation ? *g_pElevation : real;
}
} // namespace

void SetElevation(IElevation* elevation) { g_pElevation = elevation; }
void SetOwnerProbe(const IOwnerProbe* probe) { g_pOwnerProbe = probe; }

QString UntrustedInstallationPart(const QString& folder, const IOwnerProbe& probe)
{
    const QString clean = QDir::cleanPath(folder);
    if (!OnlyRootCanChange(clean, probe))
        return clean;
    // Root writes anywhere below: a single folder or file another user can change (or a link,
    // which leads wherever its maker wants) would let that user steer root's writes. Links are
    // not entered, so the walk stays inside.
    QDirIterator it(clean, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString part = it.next();
        if (!ClosedToOthers(part, probe))
            return part;
    }
    return {};
}

void SetUpdateWindows(IUpdateWindows* windows) { g_pWindows = windows; }
IUpdateWindows* GetUpdateWindows() { return g_pWindows; }
void SetDownloadFactory(DownloadFactory factory) { g_DownloadFactory = std::move(factory); }

int UpdaterMessageBox(const QString& text, int type)
{
    return g_pWindows ? g_pWindows->MessageBox(text, type) : DefaultMessageBoxAnswer(type);
}

long InvokingUid()
{
    if (::geteuid() != 0)
        return -1;
    bool ok = false;
    const long uid = qEnvironmentVariable("PKEXEC_UID").toLong(&ok);
    return ok && uid >= 0 && uid <= long(INT_MAX) ? uid : -1;
}

namespace {
// The path, from the home folder down to it (as far as it exists), holds no link and belongs
// to the user.
bool OwnedByUserBelow(const QString& home, const QString& path, uid_t uid)
{
    QString part = QDir::cleanPath(home);
    const QString rest = QDir(part).relativeFilePath(QDir::cleanPath(path));
    if (rest.startsWith(QLatin1String("..")))
        return false;
    QStringList parts = rest == QLatin1String(".") ? QStringList() : rest.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = -1; i < parts.size(); ++i) {
        if (i >= 0)
            part += u'/' + parts[i];
        struct stat st {};
        if (::lstat(QFile::encodeName(part).constData(), &st) != 0)
            return errno == ENOENT; // what does not exist yet is made by the user's rights below
        if (S_ISLNK(st.st_mode) || st.st_uid != uid)
            return false;
    }
    return true;
}
} // namespace

bool AdoptInvokingUser(long uid)
{
    struct passwd pw {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (uid < 0 || ::getpwuid_r(uid_t(uid), &pw, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    const QString home = QFile::decodeName(pw.pw_dir);
    const QString config = home + QStringLiteral("/.config");
    const QString data = home + QStringLiteral("/.local/share");
    const QString settingsFile = config + QStringLiteral("/Tarvello/Tarvello.ini");
    if (!QDir::isAbsolutePath(home) || !OwnedByUserBelow(home, settingsFile, uid_t(uid))
        || !OwnedByUserBelow(home, config + QStringLiteral("/Norvellia"), uid_t(uid))
        || !OwnedByUserBelow(home, config + QStringLiteral("/user-dirs.dirs"), uid_t(uid))) {
        qWarning("The files of user %ld are not that user's own; the update does not run", uid);
        return false;
    }
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", pw.pw_dir);
    // From here on what lies in the home is read and written with the user's rights.
    platform::SetInvokingUser(uid_t(uid), pw.pw_gid, home);
    // The documents folder, and what lies in it, must not lead elsewhere either: the run writes
    // there.
    bool documentsOwn;
    {
        const platform::CUserFileAccess access(home);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        documentsOwn = OwnedByUserBelow(home, documents, uid_t(uid));
        for (const QFileInfo& entry :
             QDir(documents).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            documentsOwn = documentsOwn && OwnedByUserBelow(home, entry.filePath(), uid_t(uid));
    }
    if (!documentsOwn) {
        platform::ClearInvokingUser();
        qputenv("HOME", oldHome);
        qWarning("The documents folder of user %ld is not that user's own; the update does not run", uid);
        return false;
    }
    qputenv("USER", pw.pw_name);
    qputenv("LOGNAME", pw.pw_name);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    settings::UnbindProfile();
    settings::SetFilePath(QString());
    return true;
}

QString LastUpdateText(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

// What one run of the updater carries from step to step.
struct CKelUpdateApp::SRunState {
    explicit SRunState(IUpdateWindows& windows) : ui(windows) {}
    IUpdateWindows& ui;
    bool elevated = false;
    QString ownFolder; // elevated: the updater's own installation
    QString current;   // the current folder
    QString commandLine;
    bool bAuto = false, bSilent = false, bDocInstall = false, bOffline = false, bRepair = false;
    QString appProfile;
    DWORD maintainFiles = 1;
    QString settingsKey;
    CDownloadArgs args;
    QString ftpServer, ftpLogin, ftpPassword, gatewayName, gatewayPassword;
    DWORD gatewayUsed = 0;
    QString kitRoot;
    int result = kNoResult;
};

bool CKelUpdateApp::AdoptElevation(SRunState& run)
{
    // pkexec starts its program in another folder: the updater lies in the installation, and
    // elevated that installation is the updater's own, whatever the user's settings name. The
    // run is the invoking user's, with that user's settings and folders.
    IElevation& elevation = Elevation();
    const long invokingUid = elevation.InvokingUid();
    run.elevated = invokingUid >= 0;
    if (!run.elevated)
        return true;
    if (!elevation.AdoptInvokingUser(invokingUid))
        return false;
    run.ownFolder = Folder(elevation.ProgramFolder());
    return !run.ownFolder.isEmpty() && QDir::setCurrent(run.ownFolder);
}

bool CKelUpdateApp::ReadCommandLine(SRunState& run, const QStringList& arguments)
{
    // 2-3. The command line and the current folder (its case kept: paths are case-sensitive).
    run.commandLine = arguments.join(u' ');
    m_strAppName = run.commandLine;
    m_strCurrentDir = Folder(run.current);
    m_bPortable = HasPortableMarker(m_strCurrentDir);
    if (run.commandLine.isEmpty()) {
        // 4. The user chooses; the profile stays a file of the program's own.
        QString key;
        QString name;
        if (!run.ui.ChooseApplication(&key, &name))
            return false;
        m_strMarketKey = key;
        m_strAppName = name;
        settings::BindProfileToFile(QFileInfo(settings::FilePath()).absolutePath() + QStringLiteral("/Morvady.ini"));
        return true;
    }
    // 5. The market key: the first ten bytes of "KELDB.key", up to a zero byte, trimmed.
    QFile keyFile(FindPathNoCase(run.current, QStringLiteral("KELDB.key")));
    if (!keyFile.exists() || !keyFile.open(QIODevice::ReadOnly))
        return false; // an unreadable key file ends like a missing one
    QByteArray bytes = keyFile.read(10);
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    const QString key = QString::fromLocal8Bit(bytes).trimmed();
    if (key.isEmpty()) {
        UpdaterMessageBox(GetBuiltInText(21685), MB_ICONINFORMATION);
        return false;
    }
    m_strMarketKey = key;
    // 6. The updater's own profile below the market's key.
    settings::BindProfileToKey(GetProfileKey());
    m_strAppName = run.commandLine;
    // 7. Registration at installation.
    if (run.commandLine.contains(QStringLiteral("Register"))) {
        if (!run.current.isEmpty())
            settings::WriteProfileString(kFiles, QStringLiteral("Installation Directory"), Folder(run.current));
        return false;
    }
    return true;
}

bool CKelUpdateApp::ReadFlags(SRunState& run)
{
    // 8. Flags, in order; each cut removes what follows it.
    run.bAuto = CutFlag(m_strAppName, QStringLiteral(" *Auto"));
    run.bSilent = CutFlag(m_strAppName, QStringLiteral(" *Silent"));
    run.bDocInstall = CutFlag(m_strAppName, QStringLiteral(" DocInstall"));
    run.bOffline = run.bDocInstall;
    if (!m_strAppName.isEmpty()) {
        if (!settings::KeyExists(GetApplicationKey())) {
            UpdaterMessageBox(Text1(21657, m_strAppName), MB_OK);
            return false;
        }
    } else if (run.bDocInstall) {
        m_strAppName = QStringLiteral("Tarvello");
    }
    return true;
}

bool CKelUpdateApp::ReadApplicationSettings(SRunState& run)
{
    // 9-11. Application settings and texts.
    const QString appKey = GetApplicationKey();
    run.appProfile = GetApplicationProfile();
    run.maintainFiles =
        GetProfileFileDword(run.appProfile, QStringLiteral("Vantrix"), QStringLiteral("Maintain files"), 1);
    SetLanguage(GetProfileFileString(run.appProfile, QStringLiteral("Language"), QStringLiteral("Language"),
                                     QStringLiteral("en")));
    // Elevated, nobody but root chooses what runs as root: the folder is the updater's own, and
    // only when nobody else can change it or what it trusts.
    m_strAppInstallDir = run.elevated ? run.ownFolder : GetInstallationFolder();
    m_strInstallDir =
        run.elevated ? run.ownFolder : settings::GetProfileString(kFiles, QStringLiteral("Installation Directory"));
    if (run.elevated) {
        const QString untrusted =
            UntrustedInstallationPart(run.ownFolder, g_pOwnerProbe ? *g_pOwnerProbe : FileSystemOwners());
        if (!untrusted.isEmpty()) {
            qWarning("%s can be changed by users other than root: the elevated update does not run",
                     qPrintable(untrusted));
            UpdaterMessageBox(Text1(21723, QDir::toNativeSeparators(untrusted)), MB_ICONERROR);
            return false;
        }
    }
    const QString textFile = QDir(m_strInstallDir).filePath(QStringLiteral("MorvadyRC.xml"));
    if (!m_strInstallDir.isEmpty() && QFileInfo::exists(textFile))
        GetTextTable().Load(textFile, m_strLanguage);
    g_strApplicationKey = appKey;
    return true;
}

void CKelUpdateApp::ReadUpdateSettings(SRunState& run)
{
    // 12. Update settings.
    const QString& s = run.settingsKey = GetSettingsKey();
    CDownloadArgs& args = run.args;
    args.installFolder = m_strAppInstallDir;
    run.ftpServer = GetRegString(s, QStringLiteral("Ftp Server"), QString());
    run.ftpLogin = GetRegString(s, QStringLiteral("Ftp Login"), QString());
    run.ftpPassword = ReadPassword(QStringLiteral("Ftp Server Password"));
    run.gatewayUsed = GetRegDword(s, QStringLiteral("Gateway used"), 0);
    args.ftpPort = GetRegDword(s, QStringLiteral("Ftp Port"), 21);
    args.httpLogin = GetRegString(s, QStringLiteral("HTTP Login"), QString());
    args.httpPassword = ReadPassword(QStringLiteral("HTTP Server Password"));
    args.httpServer = GetRegString(s, QStringLiteral("HTTP Server"), QString());
    args.httpPort = GetRegDword(s, QStringLiteral("HTTP Port"), 0);
    run.gatewayName = GetRegString(s, QStringLiteral("HTTP Gateway Name"), QString());
    run.gatewayPassword = ReadPassword(QStringLiteral("HTTP Gateway Password"));
}

bool CKelUpdateApp::ChooseMode(SRunState& run)
{
    // 14-15. Mode: documentation kit, or the welcome dialog.
    const QString kitName = GetKitFolderName();
    if (run.bDocInstall) {
        QString parent = settings::GetProfileString(kFiles, QStringLiteral("Source Directory"));
        parent.chop(1);
        const qsizetype sep = std::max(parent.lastIndexOf(u'/'), parent.lastIndexOf(u'\\'));
        if (sep >= 0)
            parent.truncate(sep + 1);
        if (parent.isEmpty()) {
            UpdaterMessageBox(Text1(21682, m_strAppName), MB_ICONWARNING | kMbRetryCancel);
            return false;
        }
        if (!FindFolder(parent, kitName, true, false, nullptr))
            return false;
        run.kitRoot = KitRootOfFound(kitName);
    } else if (!run.bSilent) {
        const BegEndAnswer welcome =
            run.bAuto ? run.ui.RunBegEnd(0, 21642, 21640) : run.ui.RunBegEnd(1, 21642, 21648);
        if (welcome.button == IDCANCEL || welcome.button == IDNO)
            return false;
        run.bOffline = welcome.offline;
        run.bRepair = welcome.repair;
    }
    return !run.bOffline || run.bDocInstall || ChooseOfflineKit(run, kitName);
}

QString CKelUpdateApp::KitRootOfFound(const QString& kitName) const
{
    return m_strFoundFolder.left(m_strFoundFolder.size() - kitName.size() - 1);
}

bool CKelUpdateApp::ChooseOfflineKit(SRunState& run, const QString& kitName)
{
    // 16. The offline kit, chosen until found or given up.
    for (;;) {
        const std::optional<QString> chosen = run.ui.BrowseForFolder(UpdaterText(21680));
        settings::WriteProfileString(kFiles, QStringLiteral("QAWizardStatus"), QStringLiteral("Failed"));
        if (!chosen) {
            run.ui.RunBegEnd(4, 21644, 21653);
            return false;
        }
        bool found = false;
        bool cancelled = false;
        if (!chosen->isEmpty()) {
            std::unique_ptr<IFolderSearchProgress> progress = run.ui.ShowSearchProgress();
            CancelWatch watch(progress.get());
            found = FindFolder(*chosen, kitName, true, true, &watch);
            cancelled = watch.m_bCancelled;
        }
        if (found) {
            run.kitRoot = KitRootOfFound(kitName);
            return true;
        }
        if (cancelled)
            continue;
        // An item that is no folder gets its own text; a folder without a kit the text that
        // says what is missing.
        const QString refusal = chosen->isEmpty() ? GetBuiltInText(21681) : Text1(21682, m_strAppName);
        if (UpdaterMessageBox(refusal, MB_ICONWARNING | kMbRetryCancel) != kIdRetry) {
            run.ui.RunBegEnd(4, 21644, 21653);
            return false;
        }
    }
}

void CKelUpdateApp::ListTables(SRunState& run)
{
    // 19. The table pairs; the source's names in lower case, as the source stores them.
    CDownloadArgs& args = run.args;
    m_lstInstalledTables.clear();
    m_lstSourceTables.clear();
    const QString programTable = (GetProgramSourceFolder() + QStringLiteral("sft-qor.txt")).toLower();
    const QString instrumentTable =
        (GetInstrumentSourceFolder() + m_strMarketKey + QStringLiteral("/sft-vantrix.txt")).toLower();
    const QString installedProgram = Folder(args.installFolder) + QStringLiteral("hft-qor.txt");
    const QString installedInstrument = GetInstrumentLocalFolder() + m_strMarketKey + QStringLiteral("/hft-vantrix.txt");
    const bool program = !run.bOffline || QFileInfo::exists(run.kitRoot + u'/' + programTable);
    const bool instrument =
        run.maintainFiles != 0 && (!run.bOffline || QFileInfo::exists(run.kitRoot + u'/' + instrumentTable));
    if (run.bOffline) {
        args.source = run.kitRoot + u'/';
    } else {
        args.source = run.ftpServer;
        args.login = run.ftpLogin;
        args.password = run.ftpPassword;
        if (run.gatewayUsed != 0) {
            // The gateway's password travels apart, as the proxy password, never in this text.
            args.proxy = run.gatewayName + u':'
                         + QString::number(args.httpPort > 0 && args.httpPort <= 0x7FFFFFFF ? args.httpPort : 80);
            args.proxyPassword = run.gatewayPassword;
        }
    }
    if (program) {
        m_lstInstalledTables.append(installedProgram);
        m_lstSourceTables.append(programTable);
    }
    if (instrument) {
        m_lstInstalledTables.append(installedInstrument);
        m_lstSourceTables.append(instrumentTable);
    }
    AddDocumentationTables(*this, run.appProfile, run.bOffline, run.kitRoot);
}

std::unique_ptr<CWorkerThread> CKelUpdateApp::RunWorker(SRunState& run)
{
    // 20-21. The worker, and an event loop until its queued end; Cancel asks it to stop.
    CDownloadArgs& args = run.args;
    args.sourceTables = m_lstSourceTables;
    args.installedTables = m_lstInstalledTables;
    args.appName = m_strAppName;
    args.offline = run.bOffline;
    args.repair = run.bRepair;
    std::unique_ptr<CWorkerThread> worker = g_DownloadFactory ? g_DownloadFactory(args, run.ui, &run.result) : nullptr;
    if (worker) {
        QObject context;
        QEventLoop loop;
        worker->SetEndedNotice(&context, [&loop] { loop.quit(); });
        CWorkerThread* w = worker.get();
        run.ui.SetProgressCancelHandler([w] { w->m_bStopRequested = true; });
        if (worker->Start() && worker->m_bRunning)
            loop.exec();
        run.ui.SetProgressCancelHandler(nullptr);
    }
    return worker;
}

void CKelUpdateApp::ShowOutcome(SRunState& run)
{
    // 24. The outcome.
    struct Outcome {
        int result, mode, title, message;
        bool lastUpdate, restart;
    };
    static const Outcome outcomes[] = {
        {0, 2, 21643, 21641, true, true},     {-1, 4, 21644, 21653, false, false},
        {-2, 4, 21643, 21654, true, false},   {-3, 4, 21644, 21683, false, false},
        {-4, 4, 21655, 21656, false, false},  {-5, 4, 21644, 21684, false, false},
        {-6, 4, 21644, 21711, false, false},  {-9, 4, 21644, 21702, false, false},
        {-10, 4, 21655, 21704, false, false}, {-11, 4, 21644, 21722, false, false},
    };
    for (const Outcome& o : outcomes) {
        if (o.result != run.result)
            continue;
        run.ui.RunBegEnd(o.mode, o.title, o.message, OutcomeNote(run.result));
        if (o.lastUpdate)
            SetRegString(run.settingsKey, QStringLiteral("Last Update"), LastUpdateText(QDate::currentDate()));
        if (o.restart) {
            SetRegDword(run.settingsKey, QStringLiteral("Show NewIn"), 1);
            RunMainProgram();
        }
        break;
    }
}

namespace {
// A table's installation path as the file lies in the installation ("DATA\\KELDB.DB" is
// "DATA/KELDB.DB").
QString InstalledFileName(const QString& installPath)
{
    QString name = installPath;
    if (name.startsWith(u'\\') && !name.startsWith(QLatin1String("\\\\")))
        name.remove(0, 1);
    return name.replace(u'\\', u'/');
}
} // namespace

QString CKelUpdateApp::OutcomeNote(int result) const
{
    if (result == 0 || result == -2)
        return {};
    // The worker's status names the file that failed; the page names it too.
    QStringList lines;
    const QString status = settings::GetProfileString(kFiles, QStringLiteral("QAWizardStatus"));
    for (const char* prefix : {" Failed to download file : ", " Failed to verify : ", " Failed to transfer file : "})
        if (status.startsWith(QLatin1String(prefix)) && status.size() > qsizetype(std::strlen(prefix)))
            lines.append(Text1(21726, InstalledFileName(status.mid(qsizetype(std::strlen(prefix))))));
    // The user may have closed the program for the installation: nothing restarts it now.
    lines.append(Text1(21725, m_strAppName));
    return lines.join(QStringLiteral("\r\n"));
}

bool CKelUpdateApp::InitInstance(const QStringList& arguments)
{
    if (!g_pWindows)
        return false;
    SRunState run(*g_pWindows);
    if (!AdoptElevation(run))
        return false;
    // 1. One run at a time for the user and the installation (the current folder).
    run.current = QDir::currentPath();
    m_pInstanceEvent =
        std::make_unique<platform::CNamedLock>(platform::NamedObjectPath(QStringLiteral("Morvady"), run.current));
    if (!m_pInstanceEvent->TryLock())
        return false;
    if (!ReadCommandLine(run, arguments) || !ReadFlags(run) || !ReadApplicationSettings(run))
        return false;
    ReadUpdateSettings(run);
    // 13. Rights on the installation.
    if (NeedsElevation(FindPathNoCase(m_strAppInstallDir, QStringLiteral("KELDB.key")))) {
        UpdaterMessageBox(UpdaterText(21721), MB_ICONERROR);
        return false;
    }
    if (!ChooseMode(run))
        return false;
    // 17-18. Running.
    settings::WriteProfileString(kFiles, QStringLiteral("QAWizardStatus"), QStringLiteral("Success"));
    run.ui.CreateProgress(run.bOffline, !run.bSilent);
    ListTables(run);
    std::unique_ptr<CWorkerThread> worker = RunWorker(run);
    // 22-23. A silent run that never showed its progress ends without a word.
    const bool wasVisible = run.ui.DestroyProgress();
    worker.reset();
    if (run.bSilent && !wasVisible)
        return false;
    ShowOutcome(run);
    return false;
}

int CKelUpdateApp::ExitInstance()
{
    m_pInstanceEvent.reset();
    return 0;
}

bool CKelUpdateApp::RunMainProgram()
{
    // The program updated is the one started, by the name it has in the installation.
    const QString name = m_strAppName.isEmpty() ? QStringLiteral("Tarvello") : m_strAppName;
    // A name, not a path: what starts lies in the installation folder itself.
    const bool plainName = !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".")
                           && name != QLatin1String("..");
    const QString program = plainName ? FindPathNoCase(m_strAppInstallDir, name) : QString();
    const bool inInstallation =
        !program.isEmpty() && QFileInfo(program).absolutePath() == QDir::cleanPath(QFileInfo(m_strAppInstallDir).absoluteFilePath());
    bool started = false;
    if (inInstallation && QFileInfo(program).isFile() && QFileInfo(program).isExecutable()) {
        if (::geteuid() == 0 && qEnvironmentVariableIsSet("PKEXEC_UID")) {
            const long uid = InvokingUid();
            started = uid >= 0 && StartAsUser(program, QDir::currentPath(), uid_t(uid));
        } else {
            started = QProcess::startDetached(program, {}, QDir::currentPath());
        }
    }
    if (!started)
        UpdaterMessageBox(Text1(21724, name), MB_ICONWARNING);
    return started;
}
