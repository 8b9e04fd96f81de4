#pragma once
// What the network benchmarks share: the pipes every generated module gets.

#include "shipped_selection.h"

#include "network/components/pipes.h"
#include "network/module/hydromod.h"

namespace bench_shipped {

// The module's circuit and distribution supply pipes and a load: 5 m of "STEEL_GEN_20" each.
inline void GiveSteelPipes(Shipped& s, CDS_HydroMod* hm)
{
    hm->CreatePipes(false, ePipePrim | ePipeDistS);
    hm->CreateTermUnit();
    const IDPTR pipe = FollowRef(QStringLiteral("STEEL_GEN_20"), &s.db);
    for (CPipes* p : {hm->GetpCircuitPipe(), hm->GetpDistrSupplyPipe()}) {
        if (p) {
            p->SetIDPtr(pipe, false);
            p->SetLength(5, false);
        }
    }
}

} // namespace bench_shipped
