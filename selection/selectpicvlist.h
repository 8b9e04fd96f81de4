#pragma once
// Pressure-independent control valve (PICV) selection: the valves that reach the design flow and
// lie in the project's size window, each with its presetting and the least differential pressure
// it needs at the flow, the best one marked. Neither the Dp nor the Kvs input of CSelectCtrlList
// takes part.
//
// Method of the best choice, over the suggestions of the lowest priority of their size, in map
// order (larger sizes first), with M = the technical parameters' PICV Dp margin, d = Dpmin and
// r = presetting / maximum setting: the same size wins with d < best d + M and r > best r; a
// smaller size with d < best d + M (except two "FAM_LQV-RNP" valves sharing their PICV
// characteristic, or a presetting below the smaller one's minimum recommended setting); a larger
// size only with d + M < best d. Every suggestion of the best size and Dpmin is marked eBest.
//
// Invariant: candidates that are not PICVs stay in the candidate list untouched; the PICVs that
// do not become suggestions leave it. After a run m_mapSelectedTemp refers to the suggestions
// m_mapSelected owns. Values SI: Pa, m3/s.

#include "selection/selectctrllist.h"

class CSelectPICVList : public CSelectCtrlList {
public:
    explicit CSelectPICVList(const CWaterChar* pWaterChar = nullptr, int option = 0);
    ~CSelectPICVList() override;

    // The number of suggestions. outsideOnly becomes true when nothing was suggested but a valve
    // passed every test except the normal size window, inside the wide one (the size shift the
    // technical parameters offer at most); false otherwise. 0 without pipe or candidate list.
    int SelectPICv(CSortedList* pCandidates, bool& outsideOnly);

    // True for a valve of "FAM_LQV-RNP", whose consecutive sizes share one characteristic, so
    // that the smaller of two such sizes never replaces the larger.
    static bool IsSharedCharFamily(const CDB_KelProduct& product);

protected:
    // The key in m_mapSelected: the ordered packing of priority and type descending, size,
    // family descending and ascending, body material, connection, version and PN descending; its
    // 8 bits from the summed widths of components 1 to 4 up hold Fc / 1000 (cleared without Fc).
    static double SuggestionKey(CDB_KelProduct& product);
};
