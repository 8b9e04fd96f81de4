#pragma once
// Combined Dp-controller, balancing and control valve (DpC-BCV) selection
// ("DPCBALCTRLVALV_TAB"): the valves that stabilise a Dp and balance and control the flow in one
// body, and, for a chosen one, the globe shut-off valves of the family FAM_VRS that go with it,
// in a shut-off list owned here.
//
// Method: for q, the Dp to stabilise Dp and the extra Dp E: Dpmin = GetDpmin(q, rho, E), the
// setting = GetSettingForQ(q, rho, Dp) and, with a Dp, the reduced Dp = GetDpReduced(q, rho, Dp).
// With a Dp: below Dplmin 0x800, above the Dp excess 0x1000; a reduced Dp not above 0 (always so
// without a Dp) 0x400. The best is the largest setting above 0 among the lowest priority of their
// size; of equal settings the first in map order.
//
// Invariant: candidates stay in their list; m_pSvList is owned (null until the first shut-off
// selection and after Clean). Values SI: Pa, m3/s.

#include "selection/selectlist.h"

class CKelDatabase;
class CSelectShutoffList;

class CSelectDpCBCVList : public CSelectList {
public:
    // Flags of a DpC-BCV suggestion.
    enum DpCBCVFlag : quint32 {
        eDpReduced = 0x0400, // the reduced Dp is not above 0 (always so without a Dp)
        eDplLow = 0x0800,    // the Dp to stabilise is below Dplmin
        eDplHigh = 0x1000,   // the Dp to stabilise is above the Dp excess
    };
    // The warning flags that make a suggestion not clean.
    static constexpr quint32 kWarningMask = 0x1C18;

    explicit CSelectDpCBCVList(const CWaterChar* pWaterChar = nullptr, int option = 0);
    ~CSelectDpCBCVList() override;

    // The selection list's Clean; the shut-off list destroyed, every member to null or 0.
    void Clean() override;

    // The number of suggestions for the flow q (m3/s), the Dp to stabilise (Pa, not above 0:
    // none) and the extra Dp (Pa, a negative one counts as 0); pnID empty: no pressure class.
    // clean becomes true when a suggestion carries none of kWarningMask; wide is true while
    // candidates were met only in the wide window (largest size shift), false once one lies in
    // the normal window. 0, nothing changed, without an output or a q above 0; 0 without pipes,
    // "DPCBALCTRLVALV_TAB" or suggested pipes (wide then as it was).
    int SelectDpCBCV(const CSortedList* pCandidates, bool* pClean, bool* pWide, double q, double Dp, double extraDp,
                     const QString& pnID, int selectableMode);

    // The globe shut-off valves of FAM_VRS for the flow of the last run: their number; -1 when
    // the suggestion's product is no DpC-BCV (the shut-off list then unchanged); 0 without
    // suggestion, the product database of the last run or fluid.
    int SelectShutoffForView(const CSelectedBase* pSuggestion);

    CSelectShutoffList* GetSvList() const { return m_pSvList; }
    double GetFlowDpCBCV() const { return m_dFlowDpCBCV; }
    double GetDpDpCBCV() const { return m_dDpDpCBCV; }
    double GetDpExtraDpCBCV() const { return m_dDpExtraDpCBCV; }
    int GetSizeShiftAbove() const { return m_iSizeShiftAbove; }
    int GetSizeShiftBelow() const { return m_iSizeShiftBelow; }

private:
    CKelDatabase* m_pTADB = nullptr;
    CSelectShutoffList* m_pSvList = nullptr;
    int m_iSizeShiftAbove = 0;
    int m_iSizeShiftBelow = 0;
    double m_dFlowDpCBCV = 0;
    double m_dDpDpCBCV = 0;
    double m_dDpExtraDpCBCV = 0;
};
