/*
 * Two process-wide hash tables hold the pictures, one keyed by handle and one by name. A lookup
 * returns a pointer into its table, so use it before that table next changes.
 */
#include "platform/ui/gridpictures.h"

#include <QHash>

namespace {

struct Registry {
    QHash<qintptr, QPixmap> ByHandle;
    QHash<QString, QPixmap> ByName;
    // Only ever counted up, also after removals, so a handle kept too long finds nothing rather
    // than a later picture.
    qintptr Next = 1;
};

Registry& Pictures()
{
    static Registry r;
    return r;
}

} // namespace

qintptr GridRegisterPicture(const QPixmap& picture)
{
    Registry& r = Pictures();
    const qintptr h = r.Next++;
    r.ByHandle.insert(h, picture);
    return h;
}

bool GridUnregisterPicture(qintptr handle)
{
    return Pictures().ByHandle.remove(handle) > 0;
}

const QPixmap* GridPicture(qintptr handle)
{
    Registry& r = Pictures();
    auto it = r.ByHandle.constFind(handle);
    return it == r.ByHandle.cend() ? nullptr : &*it;
}

void GridRegisterNamedPicture(const QString& name, const QPixmap& picture)
{
    Registry& r = Pictures();
    if (picture.isNull())
        r.ByName.remove(name);
    else
        r.ByName.insert(name, picture);
}

const QPixmap* GridNamedPicture(const QString& name)
{
    Registry& r = Pictures();
    auto it = r.ByName.constFind(name);
    return it == r.ByName.cend() ? nullptr : &*it;
}
