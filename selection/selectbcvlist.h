#pragma once
// Balancing-and-control valve (BCV) selection: control valves with a presettable characteristic,
// each set for the design flow at the wanted Dp (without one at the least Dp of the control
// type), evaluated at its setting, half and fully open, flagged where out of range, and the one
// whose Kvs exceeds the needed Kv by the least marked. The Dp and Kvs inputs of CSelectCtrlList
// take no part.
//
// Method: Kv needed = CalcKvFromQDp(q, Dp wanted or DpMin); the setting for the flow at that Dp
// from GetSettingFromQDp (rounded down to a whole step for discrete characteristics), else the
// minimum recommended setting; else fully open. Competing (lowest priority of its size, with a
// Kvs): f Kvs >= Kv needed, f = 0.8 with a Dp target and the last control-property integer 2 or
// 3, else 1; or a Kvs below the best so far with a fully-open Dp within the limit. The smallest
// Kvs - Kv needed wins; every competitor at that distance is marked.
//
// Invariant: the inputs stay until the next call or Clean; candidates that do not become
// suggestions leave the candidate list. Values SI: Pa, m3/s; Kv in m3/h at 1 bar.

#include "selection/selectctrllist.h"

class CSelectBCVList : public CSelectCtrlList {
public:
    explicit CSelectBCVList(const CWaterChar* pWaterChar = nullptr, int option = 0);
    ~CSelectBCVList() override;

    // The base's Clean; any control type, no Dp.
    void Clean() override;

    // Stores the inputs and runs DoSelectBCv: ctrlType 0 proportional, 1 on-off, 2 three-point,
    // -1 any (then valves without control properties qualify); Dp in Pa, not above 0 for none.
    int SelectBCv(CSortedList* pCandidates, bool& noneInWindow, int ctrlType, bool ctrlTypeFlag, double Dp);

    int GetCtrlTypeBCv() const { return m_iCtrlTypeBCv; }
    bool GetCtrlTypeFlagBCv() const { return m_bCtrlTypeFlagBCv; }
    // Pa; after a run without a Dp target the least Dp of the control type.
    double GetDpBCv() const { return m_dDpBCv; }

protected:
    // The number of suggestions; noneInWindow becomes true when no candidate lies in the size
    // window. 0 and false without pipe, fluid, "PARAM_TECH" or candidate list.
    int DoSelectBCv(CSortedList* pCandidates, bool& noneInWindow);

    int m_iCtrlTypeBCv = -1;
    bool m_bCtrlTypeFlagBCv = false;
    double m_dDpBCv = 0;
};
