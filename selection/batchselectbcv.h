#pragma once
// Batch selection of balancing-and-control valves: one BCV for a row of the BCV batch dialog
// from the row's flow and, when given, the Dp the valve should take; the dialog then asks the
// list for the actuator (CBatchSelectBaseList::GetBestActuator).
//
// Method: needed Kv = CalcKvFromQDp(q, Dp or DpMin); DpMin "CVMinDpOnoff" for on-off rows, else
// "CVMinDpProp"; DpMax "CVMaxDpProp". Per candidate of the size window, Kvs and its Dp fully open
// DpFO = CalcDpFromQKv(q, Kvs): valves whose control properties end in 2 or 3 (first kind) can
// use f = 1.0 of their Kvs when DpMin >= DpFO, else 0.8; the others all of it. Ranking distance
// |Kv - f Kvs|, + 10000 when DpFO > DpMax. Group 1 holds the valves that give the needed Kv
// within the limits (their setting for it not below the lowest recommended one), group 2 the
// others; group 1 is chosen from first with the relaxation of the base, group 2 only when group 1
// gives no product. An on-off row without choice tries again with the loose control-type test.
//
// Invariant: as the base; every suggestion carries the Dp the run used. Values SI (m3/s, Pa).

#include "selection/batchselect.h"

class CBatchSelectBCVList : public CBatchSelectBaseList {
public:
    using CBatchSelectBaseList::CBatchSelectBaseList;

    // The result code for the row: flow q (m3/s), Dp (Pa; not above 0 or not finite: none) and
    // the dialog's criteria (not owned, outlives the list).
    int SelectBCv(double q, double Dp, const BatchSelCriteria* pCriteria);

protected:
    // False only without pipe or size window; true whether a valve was chosen or not.
    bool DoSelectBCv(double Kv);

private:
    // Distance -> suggestion, nearest first.
    using Group = KeyMap;
    // One attempt: the candidates of the window evaluated into the two groups; false when none.
    bool Evaluate(double Kv, bool looseCtrlType, const QString& typeID, int lowest, int highest, double DpMin,
                  double DpMax, Group& group1, Group& group2);
    double DpMin() const;
};
