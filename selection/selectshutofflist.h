#pragma once
// Shut-off valve selection ("SHUTOFF_TAB"): the shut-off valves of the size window around the
// suggested pipes, each with its pressure drop fully open at the design flow.
//
// Method: Dp = the valve characteristic's Dp fully open at (q, rho, nu). The best is, among the
// lowest priority of their size, the valve whose Dp lies nearest "ValvMinDp" (|Dp - ValvMinDp|);
// every suggestion of that priority with the best's Dp is marked.
//
// Invariant: each run destroys the previous suggestions first; suggestions are CSelectedValve
// (m_dDp the Dp fully open, m_dQ = q, m_dDistance the distance for the lowest priority of their
// size, else 0). Candidates stay in their list. Values SI: m3/s, Pa, kg/m3, m2/s.

#include "selection/selectedproducts.h"

#include <cfloat>

class CSelectShutoffList : public CSelectedProductList {
public:
    // The product list's constructor; no best yet (Dp 0, distance DBL_MAX), both shifts 0.
    explicit CSelectShutoffList(const CWaterChar* pWaterChar = nullptr, int option = 0);
    ~CSelectShutoffList() override;

    // The product list's Clean; both shifts 0 (the best's values stay).
    void Clean() override;

    // The number of suggestions for the flow q (m3/s). noneInWindow becomes true when no
    // shut-off valve candidate lies in the window; best becomes true when a best suggestion was
    // marked. A valve without characteristic or whose Dp cannot be had is passed over. Without
    // pipes, "SHUTOFF_TAB", fluid or suggested pipes: 0, best false, noneInWindow as it was.
    int SelectSv(const CSortedList* pCandidates, bool& noneInWindow, double q, bool& best);

    double GetDpBestSv() const { return m_dDpBestSv; }     // Pa
    double GetDistBestSv() const { return m_dDistBestSv; } // Pa; DBL_MAX without a best
    int GetSizeShiftAbove() const { return m_iSizeShiftAbove; }
    int GetSizeShiftBelow() const { return m_iSizeShiftBelow; }

private:
    double m_dDpBestSv = 0;
    double m_dDistBestSv = DBL_MAX;
    int m_iSizeShiftAbove = 0;
    int m_iSizeShiftBelow = 0;
};
