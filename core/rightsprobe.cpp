#include "core/rightsprobe.h"

#include "platform/fileaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

bool NeedsElevation(const QString& path)
{
    if (path.isEmpty())
        return true;
    const QFileInfo file(path);
    if (!file.exists())
        return true;
    const QString folder = file.absolutePath();
    // The permission check alone is not enough: root passes it on read-only mounts.
    return !platform::HasWriteAccess(folder) || !platform::CanCreateFileIn(folder);
}

namespace {
class CFileSystemOwners : public IOwnerProbe {
public:
    std::optional<SPathOwner> Owner(const QString& path) const override
    {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return std::nullopt;
        return SPathOwner{st.st_uid, st.st_mode};
    }
};

// Owned by root, and nobody else may change its entries (or, for a file, its content). A sticky
// folder others may write is not closed: they cannot remove root's entries there, but they can
// add the ones root's run looks for and misses (a folder, a key, a link in a name's place).
bool ClosedToOthers(const std::optional<SPathOwner>& owner, bool folder)
{
    if (!owner || owner->uid != 0)
        return false;
    if (folder ? !S_ISDIR(owner->mode) : !S_ISREG(owner->mode))
        return false;
    return (owner->mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Every folder from "/" down to the one holding path (absolute and clean) is closed to others.
bool FoldersClosedToOthers(const QString& path, const IOwnerProbe& probe)
{
    for (QString folder = QFileInfo(path).absolutePath();; folder = QFileInfo(folder).absolutePath()) {
        if (!ClosedToOthers(probe.Owner(folder), true))
            return false;
        if (folder == QLatin1String("/"))
            return true;
    }
}
} // namespace

const IOwnerProbe& FileSystemOwners()
{
    static const CFileSystemOwners probe;
    return probe;
}

bool OnlyRootCanChange(const QString& path, const IOwnerProbe& probe)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    const QString clean = QDir::cleanPath(path);
    const std::optional<SPathOwner> owner = probe.Owner(clean);
    const bool folder = owner && S_ISDIR(owner->mode);
    if (!ClosedToOthers(owner, folder))
        return false;
    // Checked as folders, the parts above admit no link either.
    return clean == QLatin1String("/") || FoldersClosedToOthers(clean, probe);
}

bool ClosedToOthers(const QString& path, const IOwnerProbe& probe)
{
    const std::optional<SPathOwner> owner = probe.Owner(path);
    return ClosedToOthers(owner, owner && S_ISDIR(owner->mode));
}

QString ElevationTarget(const QString& program)
{
    if (program.isEmpty())
        return {};
    const QString real = QFileInfo(program).canonicalFilePath();
    const IOwnerProbe& probe = FileSystemOwners();
    if (real.isEmpty() || !ClosedToOthers(probe.Owner(real), false) || !FoldersClosedToOthers(real, probe))
        return {};
    return real;
}

SProgramStart ProgramStart(const QString& program, const QStringList& arguments, bool elevate)
{
    const QString real = elevate ? ElevationTarget(program) : QString();
    if (real.isEmpty())
        return {program, arguments, false};
    return {kPkexecPath, QStringList{real} + arguments, true};
}
