#include "platform/fileaccess.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace platform {

bool HasWriteAccess(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(folder);
    return ::access(path.constData(), W_OK | X_OK) == 0;
}

bool CanCreateFileIn(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // Hidden and unique, so that nothing else in the folder is ever touched.
    QByteArray pattern = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".tarvello-probe-XXXXXX")));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    ::close(fd);
    return ::unlink(pattern.constData()) == 0;
}

} // namespace platform
