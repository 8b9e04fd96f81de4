#pragma once
// Batch selection of balancing valves: one valve for a row of the balancing-valve batch dialog
// from the row's flow and, when given, the Dp the valve should take. The DpC batch hands it a
// prepared list of measuring valves instead of the catalogue query.
//
// Method, by the criteria's type of the pipe's size group: commissioning sets ("RVTYPE_CS") by
// their total Dp T = signal Dp + orifice Dp (each rho (36000 q / Kv)^2) against "FoMaxDp";
// fixed orifices ("RVTYPE_FO") are not chosen; every other valve by the setting s it needs for
// the row's Dp, aiming at t = 0.75 Smax with a Dp and at Smax (fully open) without one. Fitting
// valves (with a Dp: Dp > Dp fully open; without: Dp and Dp fully open both at most "ValvRefDp")
// form group 1 ranked by |t - s|, sets by "FoMaxDp" - T; the others group 2, ranked by how far
// they miss. Group 1 is chosen from first (the relaxation of the base), group 2 only when group 1
// gives no product at any level.
//
// Invariant: as the base; a row without Dp runs with "ValvMinDp". Values SI (m3/s, Pa).

#include "selection/batchselect.h"

class CSortedList;

class CBatchSelectBvList : public CBatchSelectBaseList {
public:
    using CBatchSelectBaseList::CBatchSelectBaseList;

    // The result code for the row: flow q (m3/s), Dp (Pa; not above 0 or not finite: none), the
    // dialog's criteria (not owned, outlives the list), and the candidates to choose from (null:
    // the catalogue's balancing valves of the criteria's type).
    int SelectBv(double q, double Dp, const BatchSelCriteria* pCriteria, const CSortedList* pCandidates = nullptr);

protected:
    // The kind's selection after the entry step's pipe. False without scheme, its category or
    // pipe, when the size window fails or no candidate is left after the size restriction.
    bool DoSelectBv(const CSortedList* pCandidates);

    // Distance key -> suggestion, nearest first.
    using Group = KeyMap;
    // The commissioning sets of the candidates inside [lowest, highest].
    void EvaluateSets(const SizeMap& candidates, int lowest, int highest, Group& fitting, Group& others);
    // Every candidate with a valve characteristic, by the setting it needs.
    void EvaluateValves(const SizeMap& candidates, bool withDp, Group& fitting, Group& others);
};
