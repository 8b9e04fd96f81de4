/*
 * Remembers one user for the whole process and lets a root thread reach files in that user's home
 * under the user's file-system ids. SetInvokingUser fills a shared record guarded by one mutex,
 * InUserHome tests paths against it, and CUserFileAccess switches the ids on construction and puts
 * them back on destruction.
 */
#include "platform/useraccess.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

#include <sys/fsuid.h>
#include <unistd.h>

namespace platform {
namespace {
struct SInvokingUser {
    QMutex mutex;
    bool set = false;
    uid_t uid = 0;
    gid_t gid = 0;
    QString home; // clean, absolute
};

SInvokingUser& User()
{
    static SInvokingUser user;
    return user;
}

bool Below(const QString& path, const QString& folder)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // The separator check keeps siblings out: with folder "/home/al", "/home/alice" passes
    // startsWith but has 'i' at index 8. Equality is tested first, so at() stays inside the
    // string.
    return clean == folder || (clean.startsWith(folder) && clean.at(folder.size()) == u'/');
}
} // namespace

void SetInvokingUser(uid_t uid, gid_t gid, const QString& home)
{
    SInvokingUser& user = User();
    QMutexLocker lock(&user.mutex);
    // A relative home leaves the record unset, so no path matches.
    user.set = QDir::isAbsolutePath(home);
    user.uid = uid;
    user.gid = gid;
    user.home = QDir::cleanPath(home);
}

void ClearInvokingUser()
{
    SInvokingUser& user = User();
    QMutexLocker lock(&user.mutex);
    user.set = false;
    user.home.clear();
}

bool InUserHome(const QString& path)
{
    SInvokingUser& user = User();
    QMutexLocker lock(&user.mutex);
    return user.set && !path.isEmpty() && Below(path, user.home);
}

CUserFileAccess::CUserFileAccess(const QString& path)
{
    // InUserHome locks the non-recursive mutex itself, so it must not be held here.
    if (::geteuid() != 0 || !InUserHome(path))
        return;
    SInvokingUser& user = User();
    uid_t uid;
    gid_t gid;
    {
        QMutexLocker lock(&user.mutex);
        uid = user.uid;
        gid = user.gid;
    }
    // setfsuid answers the previous value and cannot fail visibly: the value is read back with
    // an invalid id (-1), which changes nothing.
    m_nOldGid = ::setfsgid(gid);
    m_nOldUid = ::setfsuid(uid);
    m_bActive = ::setfsuid(uid_t(-1)) == int(uid) && ::setfsgid(gid_t(-1)) == int(gid);
    // Unless both ids took, both are put back and the destructor does nothing.
    if (!m_bActive) {
        ::setfsuid(uid_t(m_nOldUid));
        ::setfsgid(gid_t(m_nOldGid));
    }
}

CUserFileAccess::~CUserFileAccess()
{
    if (!m_bActive)
        return;
    // Back to root's file identity restores its file capabilities.
    ::setfsuid(uid_t(m_nOldUid));
    ::setfsgid(gid_t(m_nOldGid));
}

} // namespace platform
