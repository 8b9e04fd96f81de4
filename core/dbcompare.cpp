#include "core/dbcompare.h"

#include "core/binstream.h"
#include "core/data.h"
#include "core/database.h"
#include "core/table.h"

QStringList DifferingObjects(const CDataBase& built, CDataBase& loaded)
{
    QStringList differing;
    if (loaded.GetObjectCount() != built.GetObjectCount())
        differing.append(QStringLiteral("%1 objects built, %2 loaded").arg(built.GetObjectCount()).arg(loaded.GetObjectCount()));
    int near = -1; // both indexes are in ID order: each object is looked for from the last
    for (int i = 0; i < built.GetObjectCount(); ++i) {
        const CData* a = built.GetIndex().At(i);
        CData* b = loaded.GetIndex().FindNear(a->GetID(), near).MP;
        if (!b) {
            differing.append(a->GetID() + QStringLiteral(": missing"));
            continue;
        }
        if (b->GetClassName() != a->GetClassName()) {
            differing.append(a->GetID() + QStringLiteral(": class ") + b->GetClassName());
            continue;
        }
        // A reload reverses owner lists, as the record format prescribes, and a table whose record
        // names a child that comes later in the file takes it with ownership, where the text
        // sources let rule tables hold their children without. So every built owner must be
        // there, and every other owner must be a table that holds the object; the records are
        // then compared with the built owner list.
        const QList<QString> builtOwners = a->GetOwners();
        const QList<QString> loadedOwners = b->GetOwners();
        QStringList wrongOwners;
        for (const QString& owner : builtOwners)
            if (!loadedOwners.contains(owner))
                wrongOwners.append(QStringLiteral("lost ") + owner);
        for (const QString& owner : loadedOwners) {
            if (builtOwners.contains(owner))
                continue;
            const auto* table = dynamic_cast<const CTable*>(loaded.Get(owner).MP);
            if (!table || !table->GetChildren().Find(a->GetID()).MP)
                wrongOwners.append(QStringLiteral("extra ") + owner);
        }
        if (!wrongOwners.isEmpty()) {
            differing.append(a->GetID() + QStringLiteral(": owners ") + wrongOwners.join(u','));
            continue;
        }
        // A list already in the built order (one owner, the common case) is left as it is.
        if (loadedOwners != builtOwners) {
            for (const QString& owner : loadedOwners)
                b->RemoveOwner(loaded.Get(owner));
            for (auto it = builtOwners.crbegin(); it != builtOwners.crend(); ++it)
                b->AddOwner(loaded.Get(*it));
        }
        CBinOStream wa, wb;
        a->Write(wa);
        b->Write(wb);
        if (wa.Data() != wb.Data())
            differing.append(a->GetID() + QStringLiteral(": record differs"));
    }
    return differing;
}
