#include "platform/namedlock.h"

#include "platform/fdwrite.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <vector>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString RuntimeFolder()
{
    // Qt makes sure this folder belongs to the user and is closed to everyone else. Asked
    // once: the answer does not change while the process runs.
    static const QString folder = [] {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        return runtime.isEmpty() ? QDir::tempPath() : runtime;
    }();
    return folder;
}

// The private runtime folder of another user as that user's own processes see it: the
// session's folder below /run/user when it belongs to the user, else Qt's fallback.
QString RuntimeFolderOf(uid_t uid)
{
    if (uid == ::geteuid())
        return RuntimeFolder();
    const QString session = QStringLiteral("/run/user/%1").arg(uid);
    const QFileInfo fi(session);
    if (fi.isDir() && !fi.isSymLink() && fi.ownerId() == uid)
        return session;
    struct passwd pw {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    const bool known = ::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) == 0 && found;
    return QDir::tempPath() + QStringLiteral("/runtime-")
           + (known ? QString::fromLocal8Bit(pw.pw_name) : QString::number(uid));
}

// Mirrors the liveness test the lock file itself applies: the process exists and still runs
// the program that wrote the lock (a reused process id does not count).
bool IsProcessRunning(qint64 pid, const QString& programName)
{
    if (pid <= 0)
        return false;
    if (pid == ::getpid())
        return true;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    if (programName.isEmpty())
        return true;
    QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (exe.isEmpty())
        return true; // cannot tell: rather wait than take over a live instance
    const QString deletedMark = QStringLiteral(" (deleted)");
    if (exe.endsWith(deletedMark))
        exe.chop(deletedMark.size());
    return QFileInfo(exe).fileName() == programName;
}

// Who holds the lock, in the form QLockFile reads (IsLockHeld, and earlier versions of the
// program): process id, program name, host, machine id, boot id.
QByteArray LockFileContents()
{
    QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString deletedMark = QStringLiteral(" (deleted)");
    if (program.endsWith(deletedMark))
        program.chop(deletedMark.size());
    return QByteArray::number(qint64(::getpid())) + '\n' + QFileInfo(program).fileName().toUtf8() + '\n'
           + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
           + QSysInfo::bootUniqueId() + '\n';
}

} // namespace

QString NamedObjectPath(const QString& baseName, const QString& installFolder, long uid)
{
    const uid_t user = uid < 0 ? ::geteuid() : uid_t(uid);
    QFileInfo info(installFolder.isEmpty() ? QDir::currentPath() : installFolder);
    QString folder = info.canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(info.absoluteFilePath());
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString name = QStringLiteral("%1-%2-%3").arg(baseName).arg(user).arg(QString::fromLatin1(digest));
    return QDir(RuntimeFolderOf(user)).filePath(name);
}

bool IsLockHeld(const QString& lockPath)
{
    QLockFile lock(lockPath);
    qint64 pid = 0;
    QString host;
    QString program;
    if (!lock.getLockInfo(&pid, &host, &program))
        return false;
    // The runtime folder is local to this machine; another host name means a stale file.
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false;
    return IsProcessRunning(pid, program);
}

CNamedLock::CNamedLock(const QString& lockPath)
    : m_Path(lockPath)
{
}

CNamedLock::~CNamedLock()
{
    Unlock();
}

CNamedLock::Take CNamedLock::TakeOnce()
{
    const QByteArray path = QFile::encodeName(m_Path);
    // Not inherited: a started child (a restarted copy) must not keep the lock of this process.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return Take::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Take::HeldByOther : Take::Failed;
    }
    // The holder before may have removed the file between our open and our lock: the lock is
    // then on a file nobody else finds, so take the one the path names now.
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::stat(path.constData(), &named) != 0 || opened.st_ino != named.st_ino
        || opened.st_dev != named.st_dev) {
        ::close(fd);
        return Take::Replaced;
    }
    const QByteArray contents = LockFileContents();
    if (::ftruncate(fd, 0) != 0 || WriteAll(fd, contents.constData(), contents.size()) != 0) {
        ::unlink(path.constData());
        ::close(fd);
        return Take::Failed;
    }
    m_Fd = fd;
    return Take::Taken;
}

bool CNamedLock::TryLock()
{
    if (IsLocked())
        return true;
    // A file replaced under the lock is tried again at once: only a holder keeps others out.
    Take result = TakeOnce();
    while (result == Take::Replaced)
        result = TakeOnce();
    m_bHeldByOther = result == Take::HeldByOther;
    return result == Take::Taken;
}

bool CNamedLock::Lock(int timeoutMs)
{
    constexpr int kRetryMs = 20;
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    for (;;) {
        if (TryLock())
            return true;
        if (!m_bHeldByOther || deadline.hasExpired())
            return false;
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(kRetryMs, qMax<qint64>(deadline.remainingTime(), 1))));
    }
}

void CNamedLock::Unlock()
{
    if (m_Fd < 0)
        return;
    // Removed while still held, so that nobody takes a file that is about to go.
    ::unlink(QFile::encodeName(m_Path).constData());
    ::close(m_Fd);
    m_Fd = -1;
}

bool CNamedLock::IsLocked() const
{
    return m_Fd >= 0;
}

bool CNamedLock::WasHeldByOther() const
{
    return m_bHeldByOther;
}

} // namespace platform
