#pragma once
// Radiator-valve selection: thermostatic radiator valves or inserts set for the Dp left to them,
// flow-limited control valves set for the design flow, and, in a second list owned here, the
// return valves that go with them. Each thermostatic or flow-limited run first destroys the
// suggestions of the previous one.
//
// Method of the thermostatic setting: the Dp fully open is the characteristic's at the maximum
// setting; a presettable valve is set (GetSettingFromQDp, rounded up to a whole step when
// discrete) for the given Dp when it lies above the Dp fully open, or for "TrvDefDpTot" x the
// minimum share without one; failing that the minimum recommended (else the minimum) setting,
// and without any setting it stays fully open. The Dp problem (eDp) carries 0 when the given Dp
// cannot be reached, 1 below the minimum share, 2 above the product's largest Dp.
//
// Invariant: candidates stay in the candidate list; m_pRvList is owned (null until the first
// return-valve selection and after Clean); m_dDpMaxTrv and m_bDpDiffers describe the last
// thermostatic run. Values SI: Pa, m3/s.

#include "selection/selectlist.h"

#include <cfloat>
#include <functional>

class CSelectTrvList : public CSelectList {
public:
    explicit CSelectTrvList(const CWaterChar* pWaterChar = nullptr, int option = 0);
    ~CSelectTrvList() override;

    // The selection list's Clean; the return-valve list destroyed, shifts and Dps 0, Dps
    // differing, no largest Dp (-DBL_MAX).
    void Clean() override;

    // The number of thermostatic suggestions ("TRINSERT_TAB" for inserts, else "TRVALV_TAB");
    // q in m3/s; Dp (given or not) and the total Dp in Pa; curveSelector 0 reads the valve with
    // its thermostatic head (curve position 2). clean becomes true when a suggestion carries none
    // of the warning flags. 0 without pipes, table or suggested pipes to centre on.
    int SelectTrv(const CSortedList* pCandidates, bool insert, bool& clean, bool dpGiven, double q, double Dp,
                  double DpTotal, const QString& pnID, bool noPresetting, int curveSelector, int selectableMode);
    // The number of flow-limited suggestions ("FLCTRLVALV_TAB"), each set for q (m3/s) or fully
    // open; clean as above.
    int SelectFLCv(const CSortedList* pCandidates, bool& clean, double q, const QString& pnID, bool fullyOpen,
                   int selectableMode);
    // The number of return-valve suggestions of m_pRvList for the flow (m3/s) and Dp (Pa); 0
    // without fluid, pipe series or catalogue.
    int SelectReturnValve(const QString& familyID, const QString& typeID, const QString& connectID,
                          const QString& versionID, double q, double Dp, bool fullOpening);

    CSelectList* GetRvList() const { return m_pRvList; }
    int GetSizeShiftAbove() const { return m_iSizeShiftAbove; }
    int GetSizeShiftBelow() const { return m_iSizeShiftBelow; }
    double GetDpTotTrv() const { return m_dDpTotTrv; }
    double GetDpTrv() const { return m_dDpTrv; }
    double GetDpRv() const { return m_dDpRv; }
    bool IsDpDiffers() const { return m_bDpDiffers; }
    double GetDpMaxTrv() const { return m_dDpMaxTrv; }

private:
    // The start both runs share: false (nothing suggested) without pipes, catalogue or table, or
    // without suggested pipes after the previous suggestions went; otherwise the window and the
    // pressure class taken, the size keys of the candidates the test accepts entered.
    bool BeginRun(const CSortedList* pCandidates, const QString& tableID, const QString& pnID, SizeWindow& window,
                  const std::function<bool(CData*)>& isKind);
    // Every suggestion destroyed, both maps empty.
    void DropSuggestions();

    CSelectList* m_pRvList = nullptr;
    int m_iSizeShiftAbove = 0;
    int m_iSizeShiftBelow = 0;
    double m_dDpTotTrv = 0;
    double m_dDpTrv = 0;
    double m_dDpRv = 0;
    bool m_bDpDiffers = true;
    double m_dDpMaxTrv = -DBL_MAX;
};
