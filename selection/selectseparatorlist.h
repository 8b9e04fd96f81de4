#pragma once
// Dirt and air separator selection ("SEPARATOR_TAB"): the separators of the size window around
// the suggested pipes whose flow range holds the design flow, each with its pressure drop.
//
// Method: Dp = CDB_QDpCharacteristic::GetDp(q, rho). The best is, among the lowest priority of
// their size, the separator whose nominal flow exceeds q by the least (Qnom - q, Qnom > q); every
// equal one is marked, and none when q reaches every nominal flow.
//
// Invariant: each run destroys the previous suggestions first; suggestions are CSelectedSeparator
// (m_dDp the Dp at q, m_dQ = q). Values SI: m3/s, Pa, kg/m3.

#include "selection/selectedproducts.h"

class CSelectSeparatorList : public CSelectedProductList {
public:
    // The product list's constructor; both shifts 0.
    explicit CSelectSeparatorList(const CWaterChar* pWaterChar = nullptr, int option = 0);
    ~CSelectSeparatorList() override;

    // The product list's Clean; both shifts 0.
    void Clean() override;

    // The number of suggestions for the flow q (m3/s). A separator without its flow/Dp
    // characteristic, or whose [Qmin, Qmax] excludes q, is removed from the candidates; those
    // outside the window stay. flagA is cleared when the candidates are walked, never set; best
    // becomes true when a best suggestion was marked. Without pipes, "SEPARATOR_TAB", fluid or
    // suggested pipes: 0, best false, flagA as it was.
    int SelectSeparator(CSortedList* pCandidates, bool& flagA, double q, bool& best);

    int GetSizeShiftAbove() const { return m_iSizeShiftAbove; }
    int GetSizeShiftBelow() const { return m_iSizeShiftBelow; }

private:
    int m_iSizeShiftAbove = 0;
    int m_iSizeShiftBelow = 0;
};
