#pragma once
// Whether a companion program must be started with raised rights to change the installation,
// and whether a program may be given those rights at all.

#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

// Path: a file in the installation folder (the key file beside the program). True when the
// process may not change that folder: the file is missing, the folder refuses write access,
// or a file cannot actually be created and removed there. Changes nothing.
bool NeedsElevation(const QString& path);

// Who owns a path and its mode (type and permission bits), as lstat sees it: a link is itself.
struct SPathOwner {
    uid_t uid = 0;
    mode_t mode = 0;
};

// Tells who owns what; the file system's probe, or a test's double.
class IOwnerProbe {
public:
    virtual ~IOwnerProbe() = default;
    // The owner of path itself; nullopt when it does not exist or cannot be examined.
    virtual std::optional<SPathOwner> Owner(const QString& path) const = 0;
};
// The probe of the real file system (lstat).
const IOwnerProbe& FileSystemOwners();

// True when nobody but root can change path (absolute): it is a file or a folder, not a link,
// and it and every folder from "/" down to it belong to root and neither group nor others may
// write them (the sticky bit changes nothing: others may still add entries). A missing path, or
// a link anywhere along it, is false.
bool OnlyRootCanChange(const QString& path, const IOwnerProbe& probe = FileSystemOwners());
// True when path itself (its folders not looked at) is a file or a folder, not a link, that
// belongs to root and that neither group nor others may write.
bool ClosedToOthers(const QString& path, const IOwnerProbe& probe = FileSystemOwners());

// The one rule for running a program as root: its real path (links resolved) when the file
// and every folder from "/" down to it belong to root and neither group nor others may write
// them (sticky or not); empty otherwise, a missing program included. Pkexec is handed this path, never the
// link, so what was judged is what runs.
QString ElevationTarget(const QString& program);

// The elevation helper, by its absolute path (no search of PATH).
inline const QString kPkexecPath = QStringLiteral("/usr/bin/pkexec");

// A program and its arguments as they are handed to the system (never through a shell).
struct SProgramStart {
    QString program;
    QStringList arguments;
    bool elevated = false;
};
// How Pelvorn and Tarvello start a companion: with elevate, through pkexec on the real path when
// ElevationTarget allows it; otherwise (or without elevate) the program itself, plainly.
SProgramStart ProgramStart(const QString& program, const QStringList& arguments, bool elevate);
