/*
 * Opens folders one name at a time with openat, each step starting from the descriptor of the
 * folder before it rather than from a path looked up again. OpenFolderNoFollow chooses between a
 * plain open and this walk, which it starts in OpenBelowNoFollow from a descriptor of the root.
 */
#include "platform/nofollow.h"

#include "platform/useraccess.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

int OpenBelowNoFollow(int top, const QStringList& parts, int flags)
{
    if (top < 0 || parts.isEmpty())
        return -1;
    int at = top;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& name = parts[i];
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/')) {
            if (at != top)
                ::close(at);
            return -1;
        }
        const bool last = i + 1 == parts.size();
        const int next = ::openat(at, QFile::encodeName(name).constData(),
                                  (last ? flags : O_RDONLY | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC);
        // A folder on the way is released once its child is open or has failed; top stays the
        // caller's to close.
        if (at != top)
            ::close(at);
        if (next < 0)
            return -1;
        at = next;
    }
    return at;
}

int OpenFolderNoFollow(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (!QDir::isAbsolutePath(clean))
        return -1;
    if (::geteuid() != 0 || InUserHome(clean))
        return ::open(QFile::encodeName(clean).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int root = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        return -1;
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    // "/" leaves no parts, which the walk would refuse, so root itself is returned.
    if (parts.isEmpty())
        return root;
    const int fd = OpenBelowNoFollow(root, parts, O_RDONLY | O_DIRECTORY);
    ::close(root);
    return fd;
}

} // namespace platform
