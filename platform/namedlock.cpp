#include "platform/namedlock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <pwd.h>
#include <vector>
#include <signal.h>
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
    , m_Lock(lockPath)
{
    // A lock is stale only when its holder has ended: an instance that has run for a while
    // must keep it (by age alone the lock file would count as stale after 30 s).
    m_Lock.setStaleLockTime(0);
}

CNamedLock::~CNamedLock()
{
    Unlock();
}

bool CNamedLock::TryLock()
{
    return IsLocked() || m_Lock.tryLock(0);
}

bool CNamedLock::Lock(int timeoutMs)
{
    if (IsLocked())
        return true;
    if (timeoutMs < 0)
        return m_Lock.lock();
    return m_Lock.tryLock(timeoutMs);
}

void CNamedLock::Unlock()
{
    if (m_Lock.isLocked())
        m_Lock.unlock();
}

bool CNamedLock::IsLocked() const
{
    return m_Lock.isLocked();
}

bool CNamedLock::WasHeldByOther() const
{
    return m_Lock.error() == QLockFile::LockFailedError;
}

} // namespace platform
