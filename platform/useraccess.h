#pragma once
// The rights an elevated run uses for the files of the user it works for. A run started as
// root through pkexec updates the installation as root, but the user's settings, documents and
// data live in that user's home: those are read and written with the user's rights, so that a
// link or a file the user could not read gives the run nothing more than it gives the user, and
// what the run creates there belongs to the user.
//
// Invariant: the switch is the calling thread's file-system identity only (fsuid/fsgid), held
// for the lifetime of a CUserFileAccess and put back by its destructor; other threads and the
// run's effective identity are untouched (a thread started while it is in effect inherits it, so
// none is started inside one). Without an invoking user, or when the process is not root,
// nothing changes.

#include <QString>

#include <sys/types.h>

namespace platform {

// The user whose home is `home` (absolute) acts through CUserFileAccess from now on; called
// once by an elevated run when it adopts the invoking user.
void SetInvokingUser(uid_t uid, gid_t gid, const QString& home);
// Forgets the user (tests).
void ClearInvokingUser();
// True when path lies in the invoking user's home (the home itself included).
bool InUserHome(const QString& path);

// While alive, this thread's file accesses are made with the invoking user's rights when path
// lies in that user's home. Not copyable; make and destroy it on one thread.
class CUserFileAccess {
public:
    explicit CUserFileAccess(const QString& path);
    ~CUserFileAccess();
    CUserFileAccess(const CUserFileAccess&) = delete;
    CUserFileAccess& operator=(const CUserFileAccess&) = delete;

    // True when the switch is in effect.
    bool Active() const { return m_bActive; }

private:
    bool m_bActive = false;
    int m_nOldUid = -1;
    int m_nOldGid = -1;
};

} // namespace platform
