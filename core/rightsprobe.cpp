#include "core/rightsprobe.h"

#include "platform/fileaccess.h"

#include <QFileInfo>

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
