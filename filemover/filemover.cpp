#include "filemover/filemover.h"

#include "platform/filemove.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace filemover {
namespace {

const QString kSourceName = QStringLiteral("morvady.new");
const QString kTargetName = QStringLiteral("morvady");

bool IsLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The folder exists and no part of its path is a link: its real path is the path as written.
bool IsRealFolder(const QString& folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    return !real.isEmpty() && real == folder;
}

bool SameName(const QString& path, const QString& name)
{
    return QFileInfo(path).fileName().compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

int CheckPair(const QString& source, const QString& target, const QString& ownFolder)
{
    if (!QDir::isAbsolutePath(source) || !QDir::isAbsolutePath(target))
        return EINVAL;
    const QString cleanSource = QDir::cleanPath(source);
    const QString cleanTarget = QDir::cleanPath(target);
    const QString sourceFolder = QFileInfo(cleanSource).absolutePath();
    if (!SameName(cleanSource, kSourceName) || !SameName(cleanTarget, kTargetName))
        return EINVAL;
    if (!IsRealFolder(sourceFolder) || sourceFolder != QFileInfo(ownFolder).canonicalFilePath())
        return EINVAL;
    // The updater that the new one replaces lies beside it; no other "morvady" is touched.
    if (QFileInfo(cleanTarget).absolutePath() != sourceFolder)
        return EINVAL;
    if (IsLink(cleanSource) || IsLink(cleanTarget))
        return EINVAL;
    return 0;
}

int RunStrennix(const QStringList& arguments, const QString& ownFolder, QString* message)
{
    if (arguments.size() != 3)
        return 0;
    int error = CheckPair(arguments[0], arguments[1], ownFolder);
    if (error == 0
        && platform::StrennixExW(QDir::cleanPath(arguments[0]), QDir::cleanPath(arguments[1]), kMoveFlags, &error))
        return 1;
    if (error == 0)
        error = EIO; // a failure must never read as success
    if (message)
        *message = QString::asprintf("%s failed with error %d: %s", "StrennixExW", error, std::strerror(error));
    return error;
}

} // namespace filemover
