#pragma once
// The control valve a row of the network sheet shows: the Circuits sheet shows the one that the
// module's circuit scheme puts on the primary side, the Inj. circ. sheet the one on the secondary
// side. Each answer is the module's valve, or null when it stands elsewhere or is not of the kind.

#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "network/module/schemeroles.h"

namespace sheetcv {

// The module's control valve when its scheme puts it on the side asked (location code 1: primary).
inline CDS_HydroMod::CCv* OnSide(const CDS_HydroMod* hm, bool primary)
{
    CDS_HydroMod::CCv* cv = hm ? hm->GetpCV() : nullptr;
    const bool onPrimary = cv && schemerole::CvLocationCode(hm->GetCircuitScheme()) == 1;
    return cv && onPrimary == primary ? cv : nullptr;
}

// A catalogue control valve with its product, on the side.
inline CDS_HydroMod::CCv* CatalogueOnSide(const CDS_HydroMod* hm, bool primary)
{
    CDS_HydroMod::CCv* cv = OnSide(hm, primary);
    return cv && cv->IsKelCv() && cv->GetIDPtr().MP ? cv : nullptr;
}

// A control valve described by its Kvs rather than by a product, on the side.
inline CDS_HydroMod::CCv* KvsOnSide(const CDS_HydroMod* hm, bool primary)
{
    CDS_HydroMod::CCv* cv = OnSide(hm, primary);
    return cv && !cv->IsKelCv() ? cv : nullptr;
}

} // namespace sheetcv
