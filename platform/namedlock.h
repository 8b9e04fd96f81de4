#pragma once
// Named objects shared by the processes of one user and one installation: an exclusive lock
// (in place of a named mutex) and the path under which they live.

#include <QString>

namespace platform {

// The path of a named object of this user for the installation in the folder: in the user's
// private runtime folder, named after the base name, the user id and a digest of the
// installation folder, so two users or two installations never meet. With uid (not -1) the
// object of that user: what a process elevated for the user looks up.
QString NamedObjectPath(const QString& baseName, const QString& installFolder, long uid = -1);

// True when a live process (this one included) holds the lock file at the path. Only reads:
// a lock left by a process that has ended counts as free.
bool IsLockHeld(const QString& lockPath);

// An exclusive lock held by at most one process at a time. Released by Unlock, by the
// destructor, or when the holding process ends (the next taker clears what it left). The lock
// file's lock excludes; the holder's process id, host and boot id written into it only say
// who holds it (IsLockHeld), so they are not flushed to the disk: after a crash the lock is
// free, and after a reboot what the file says is stale by its boot id.
class CNamedLock {
public:
    explicit CNamedLock(const QString& lockPath);
    ~CNamedLock();
    CNamedLock(const CNamedLock&) = delete;
    CNamedLock& operator=(const CNamedLock&) = delete;

    // Takes the lock without waiting.
    bool TryLock();
    // Takes the lock, waiting at most timeoutMs (-1: without a time limit). Gives up at once
    // when the lock file cannot be created at all.
    bool Lock(int timeoutMs = -1);
    void Unlock();
    bool IsLocked() const;
    // After a failed take: true when another holder was the reason, false when the lock file
    // could not be made (no rights, no folder).
    bool WasHeldByOther() const;
    QString Path() const { return m_Path; }

private:
    enum class Take { Taken, HeldByOther, Replaced, Failed };
    Take TakeOnce();

    QString m_Path;
    int m_Fd = -1;
    bool m_bHeldByOther = false;
};

} // namespace platform
