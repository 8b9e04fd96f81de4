#pragma once
// Compares a built catalogue with its binary file read back, object by object.

#include "core/binstream.h"
#include "core/data.h"
#include "core/database.h"

#include <QStringList>
#include <algorithm>

// One line per object of built that loaded lacks, has under another class, or whose record,
// written again, differs. A reload reverses owner lists, as the record format prescribes, so
// the loaded object's owners must be those of the built one in reverse order; they are put back
// in the built order before the records are compared.
inline QStringList DifferingObjects(const CDataBase& built, CDataBase& loaded)
{
    QStringList differing;
    if (loaded.GetObjectCount() != built.GetObjectCount())
        differing.append(QStringLiteral("%1 objects built, %2 loaded").arg(built.GetObjectCount()).arg(loaded.GetObjectCount()));
    for (int i = 0; i < built.GetObjectCount(); ++i) {
        const CData* a = built.GetIndex().At(i);
        CData* b = loaded.Get(a->GetID()).MP;
        if (!b) {
            differing.append(a->GetID() + QStringLiteral(": missing"));
            continue;
        }
        if (b->GetClassName() != a->GetClassName()) {
            differing.append(a->GetID() + QStringLiteral(": class ") + b->GetClassName());
            continue;
        }
        QList<QString> reversed = a->GetOwners();
        std::reverse(reversed.begin(), reversed.end());
        if (b->GetOwners() != reversed) {
            differing.append(a->GetID() + QStringLiteral(": owners ") + b->GetOwners().join(u',') + QStringLiteral(" for ") +
                             a->GetOwners().join(u','));
            continue;
        }
        for (const QString& owner : b->GetOwners())
            b->RemoveOwner(loaded.Get(owner));
        for (const QString& owner : reversed)
            b->AddOwner(loaded.Get(owner));
        CBinOStream wa, wb;
        a->Write(wa);
        b->Write(wb);
        if (wa.Data() != wb.Data())
            differing.append(a->GetID() + QStringLiteral(": record differs"));
    }
    return differing;
}
