#include "core/rightsprobe.h"

#include "platform/fileaccess.h"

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
// Owned by root, and nobody else may change its entries (or, for a file, its content).
bool ClosedToOthers(const QString& path, bool folder)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != 0)
        return false;
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return false;
    const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !othersWrite || (folder && (st.st_mode & S_ISVTX) != 0);
}
} // namespace

QString ElevationTarget(const QString& program)
{
    if (program.isEmpty())
        return {};
    const QString real = QFileInfo(program).canonicalFilePath();
    if (real.isEmpty() || !ClosedToOthers(real, false))
        return {};
    // The canonical path holds no link, so each shorter prefix is the folder itself.
    for (QString folder = QFileInfo(real).absolutePath();; folder = QFileInfo(folder).absolutePath()) {
        if (!ClosedToOthers(folder, true))
            return {};
        if (folder == QLatin1String("/"))
            break;
    }
    return real;
}

SProgramStart ProgramStart(const QString& program, const QStringList& arguments, bool elevate)
{
    const QString real = elevate ? ElevationTarget(program) : QString();
    if (real.isEmpty())
        return {program, arguments, false};
    return {kPkexecPath, QStringList{real} + arguments, true};
}
