#pragma once
// Control-valve selection. CSelectCtrlList is the list the three control-valve kinds share (plain
// control valves, pressure-independent ones, balancing-and-control valves): the selection list
// plus the Dp and the Kvs a plain control valve should have. CSelectCVList suggests plain control
// valves for the design flow: all that take at most the largest control-valve Dp, or, for a Kvs
// or a Dp target, per group of otherwise identical valves the ones nearest the target.
//
// Method of DoSelectCv: the Dp of a valve is rho (36000 q / Kvs)^2 (CalcDpFromQKv). With a target
// X (the Dp when given, else the Kvs) the band is [0.5 X, 1.5 X]; valves differing only in their
// Kvs form a group (body material, connection, version, size key, highest PN, stroke and
// rangeability equal), and each group keeps its nearest values below and above the target,
// within the band when the band holds values on both sides. Once one suggestion reaches the
// least control-valve Dp, those below it drop (unless their Kvs is at most a Kvs target).
//
// Invariant: a run removes from the candidate list every candidate that does not become a
// suggestion; the early returns (no pipe, no candidate, no pipe to centre on) leave it as it was.
// Values SI: Pa, m3/s; Kvs in m3/h at 1 bar.

#include "selection/selectlist.h"

#include <QtGlobal>
#include <functional>
#include <vector>

class CData;
class CDB_ControlValve;

class CSelectCtrlList : public CSelectList {
public:
    // The selection list's constructor; both inputs 0.
    explicit CSelectCtrlList(const CWaterChar* pWaterChar = nullptr, int option = 0);
    ~CSelectCtrlList() override;

    // The selection list's Clean; both inputs 0.
    void Clean() override;

    double GetDpCv() const { return m_dDpCv; }
    double GetKvsCv() const { return m_dKvsCv; }

protected:
    double m_dDpCv = 0;  // Pa the valve should take at the design flow; 0 = none
    double m_dKvsCv = 0; // m3/h the valve should have; 0 = none
};

// One group of control valves that differ only in their Kvs, for one run.
struct CSelectCvTypeLimits {
    CDB_ControlValve* product = nullptr; // the first valve of the group met
    double upper = 2147483647.0;         // the smallest value above the target met
    double lower = 0;                    // the largest value below the target met
};

class CSelectCVList : public CSelectCtrlList {
public:
    explicit CSelectCVList(const CWaterChar* pWaterChar = nullptr, int option = 0);
    ~CSelectCVList() override;

    // The three entry points set the inputs (only one target each) and run DoSelectCv; each
    // returns the number of suggestions and sets found to false.
    int SelectCv(CSortedList* pCandidates, bool& found);
    int SelectCvForKvs(CSortedList* pCandidates, double Kvs, bool& found);
    int SelectCvForDp(CSortedList* pCandidates, double Dp, bool& found);

    // Pa: the smallest suggested Dp that comes within 200 Pa of the Dp target, else the Dp target
    // (0 without one). DBL_MAX before the first run; kept by Clean and by the early returns.
    double GetDpFound() const { return m_dDpFound; }

protected:
    int DoSelectCv(CSortedList* pCandidates, bool& found);

    // The suggestion key of the valve: its packed sort key (size, priority, then body material,
    // connection, version, highest PN and family, each inverted) above 15 bits of 10 Kvs; with
    // preferred, one bit above it all.
    static double SuggestionKey(CDB_KelProduct& valve, bool preferred);

    double m_dDpFound = DBL_MAX;

private:
    // The group of the valve in the run's groups; null when it has none.
    CSelectCvTypeLimits* FindGroup(std::vector<CSelectCvTypeLimits>& groups, const CDB_ControlValve& valve) const;
};
