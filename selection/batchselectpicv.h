#pragma once
// Batch selection of pressure-independent control valves (PICVs): one valve for a row of the
// PICV batch dialog from the row's flow alone (no Dp, no Kvs). The dialog asks the list for the
// actuator afterwards (GetBestActuator).
//
// Candidates: every entry of "PICTRLVALV_TAB" that is a selectable PICV with control properties,
// can be preset for the flow (presetting > 0), fits the valve function of the category and the
// control-valve function of the reference scheme "2WD_BV3", has the criteria's type of its size
// group, allows the criteria's control type (loosely) and reaches the flow (q <= Qmax), in the
// order of their full sort keys; the size window spans the smallest and largest suggested pipe
// and is widened when no candidate lies inside.
//
// Method of the choice, per relaxation level over the matching valves in sort-key order, with
// M = the technical parameters' PICV Dp margin, d = Dpmin at q (an undefined Dpmin counts as 0)
// and r = presetting / maximum setting: the first match is the best; a later one of the same
// size wins with d < best d + M and r > best r; a smaller one with d < best d + M (not between
// two "FAM_LQV-RNP" valves sharing their characteristic, nor when its presetting lies below its
// own minimum recommended setting), a larger one with best d > d + M; a valve winning by size
// resets the best ratio to 0.
//
// Invariant: as the base; the suggestions carry the design flow and no Dp or setting. SI units.

#include "selection/batchselect.h"

class CBatchSelectPICvList : public CBatchSelectBaseList {
public:
    using CBatchSelectBaseList::CBatchSelectBaseList;

    // The result code for the row: flow q (m3/s) and the dialog's criteria (not owned, outlives
    // the list).
    int SelectPICv(double q, const BatchSelCriteria* pCriteria);

protected:
    // The kind's selection after the entry step's pipe. False without scheme, its category, pipe,
    // size window or "PICTRLVALV_TAB", or when no candidate survives the size restriction.
    bool DoSelectPICv();
};
