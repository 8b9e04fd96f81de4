#pragma once
// What the window benchmarks over a generated network share: the builder of its modules.

#include "core/table.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"

namespace bench_network {

// A module (or a circuit, module false) at the position below parent, one level deeper, named
// name, with a flow of 0.1 l/s per position for a circuit when flow is set. Null when the project
// refuses the object.
inline CDS_HydroMod* NewModule(CKelDatastruct& project, CTable* parent, int pos, bool module,
                               const QString& name, bool flow)
{
    IDPTR ref;
    if (!project.CreateObject(ref, QStringLiteral("CDS_HydroMod")))
        return nullptr;
    parent->Insert(ref, true);
    auto* hm = static_cast<CDS_HydroMod*>(ref.MP);
    auto* up = dynamic_cast<CDS_HydroMod*>(parent);
    hm->SetLevel(up ? up->GetLevel() + 1 : 0);
    hm->SetPos(pos);
    hm->SetModule(module);
    hm->SetHMName(name);
    if (flow && !module)
        hm->SetQ(0.0001 * pos);
    return hm;
}

} // namespace bench_network
