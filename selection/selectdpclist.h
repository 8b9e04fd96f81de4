#pragma once
// Differential-pressure controller (DpC) selection: the controllers that stabilise the branch or
// control-valve Dp at the design flow, each with the Dp its measuring valve has to take, and,
// for a chosen controller, the measuring valves that go with it in a second list owned here.
//
// Method of the range test (with a known Dp): Dpl is the branch Dp, or rho (36000 q / Kvs)^2
// across the control valve; the threshold T is Dplmin on a branch and "CvMinAuthor" x (PB +
// Dplmin) (absolute band) or "CvMinAuthor" x (PB + 1) x Dplmin (relative band) on a control
// valve. Below Dplmin (checked, measuring valve primary) or below T: 0x800; above Dplmax -
// "ValvMinDp" with the measuring valve secondary (no room left for it) or above Dplmax: 0x1000;
// 0x2000 marks the first of each pair. The best is the lowest Dp fully open above "DpCMinDp"
// among the lowest priority of their size; every equal one is marked.
//
// Invariant: candidates stay in the candidate list whatever happens to them; m_pMvList is owned
// (null until the first measuring-valve selection and after Clean). Values SI: Pa, m3/s.

#include "selection/selectlist.h"

#include <vector>

class CDB_DpController;
class CDB_Set;
class CDS_TechnicalParameter;
class CKelDatabase;

class CSelectDpCList : public CSelectList {
public:
    // Flags of a DpC suggestion.
    enum DpCFlag : quint32 {
        eDplLow = 0x0800,   // Dp below the controller's range or the authority threshold
        eDplHigh = 0x1000,  // Dp above the range, or no room left for the measuring valve
        eDplFirst = 0x2000, // one of the two cases above taken first (low 1 or high 1)
    };

    explicit CSelectDpCList(const CWaterChar* pWaterChar = nullptr, int option = 0);
    ~CSelectDpCList() override;

    // The selection list's Clean; the measuring-valve list destroyed, every member to null or 0.
    void Clean() override;

    // The number of suggestions. stabilisedOn 0 = branch, 1 = control valve (dpOrKvs is then its
    // Kvs, m3/h); mvLocation 0 = primary, 1 = secondary; q in m3/s; pnID empty: no pressure class.
    // clean becomes true when a suggestion carries none of the warning flags. 0 without pipes,
    // "DPCONTR_TAB" or suggested pipes to centre on.
    int SelectDpC(const CSortedList* pCandidates, bool& clean, int stabilisedOn, int mvLocation, bool dpKnown,
                  double q, double dpOrKvs, const QString& pnID, int selectableMode, bool checkDplmin);

    // The measuring valves of the catalogue families for the controller of the suggestion: their
    // number; -1 when its product is no Dp controller, 0 without suggestion, database or fluid.
    int SelectMvForDpC(const CSelectedValve* pDpC);
    // The same with the measuring valves that form a set with the controller (second products);
    // the controller is the first product of the first set. 0 for no set or no suggestion.
    int SelectMvFromSet(const std::vector<CDB_Set*>& sets, const CSelectedValve* pDpC);
    // The step both share: the measuring valves of the candidates for a controller whose
    // measuring valve has to take mvDp (Pa); their number.
    int SelectMvForDpCValve(CDB_DpController* pDpC, double mvDp, const CSortedList* pCandidates);

    // The measuring valves offered beside a controller, added to the list: for every entry of
    // "MEASVALV_TAB" except the family "FAM_VEMO", the balancing valves of the family's type,
    // the family and the entry's version; with "MvWithSameSize" set (technical parameters given)
    // only those of the controller's size key.
    static void CollectMeasuringValves(CKelDatabase& db, const CDB_DpController& dpc, const CDS_TechnicalParameter* pTech,
                                       int option, CSortedList& out);

    CSelectList* GetMvList() const { return m_pMvList; }
    double GetFlowMv() const { return m_dFlowMv; }
    double GetDpl() const { return m_dDpl; }
    int GetSizeShiftAbove() const { return m_iSizeShiftAbove; }
    int GetSizeShiftBelow() const { return m_iSizeShiftBelow; }

private:
    // A fresh measuring-valve list with pipes for the kept flow; false without database or fluid.
    bool NewMvList();

    CKelDatabase* m_pTADB = nullptr;
    CSelectList* m_pMvList = nullptr;
    int m_iSizeShiftAbove = 0;
    int m_iSizeShiftBelow = 0;
    double m_dFlowMv = 0;
    double m_dDpl = 0;
};
