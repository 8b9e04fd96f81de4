/*
 * Looks up a catalogue scheme, lets the held patchwork picture compose it with the given products
 * and tells whether a picture came out. FindComponent reads the anchors of that composition, so a
 * build has to come first.
 */
#include "network_ui/schemes/dpcschemepicture.h"

#include "catalogue/circuitscheme.h"

bool CDpCSchemePatchWork::BuildDpCScheme(int mvLocation, int dpcLocation, int dpStabilisedOn,
                                         const IDPTR& measuringValve, const IDPTR& dpController)
{
    CDB_CircuitScheme* scheme = CEnBitmapPatchWork::FindDpCScheme(mvLocation, dpcLocation, dpStabilisedOn);
    if (!scheme)
        return false;
    m_Picture.BuildDpCScheme(*scheme, measuringValve, dpController, dpcLocation);
    // The build returns nothing itself, so success is read from the picture.
    return !m_Picture.IsNull();
}

bool CDpCSchemePatchWork::BuildDpCBCVScheme(int dpStabilisedOn, int fifthValue, const IDPTR& combinedValve,
                                            const IDPTR& shutoffValve)
{
    CDB_CircuitScheme* scheme = CEnBitmapPatchWork::FindDpCBCVScheme(dpStabilisedOn, fifthValue);
    if (!scheme)
        return false;
    m_Picture.BuildDpCBCVScheme(*scheme, combinedValve, shutoffValve);
    return !m_Picture.IsNull();
}

std::optional<QPoint> CDpCSchemePatchWork::FindComponent(int function) const
{
    const CAnchorPt* anchor = m_Picture.FindComponent(function);
    // Hands out a copy of the position, so the caller keeps no pointer into the anchor list.
    return anchor ? std::optional<QPoint>(anchor->GetPos()) : std::nullopt;
}
