#pragma once
// The selection list of individual selection: the pipe and product lists plus the design inputs
// every product kind shares and the best-candidate trackers of the rankings. On its own it
// selects balancing valves, fixed orifices, venturi valves and commissioning sets: SelectBv keeps
// the candidates whose pressure class and size fit, evaluates each by the list's valve type (the
// type of the first candidate), ranks them and marks the recommended one (eBest).
//
// Method of the ranking (RankSelected, shared by every kind): three passes over m_mapSelectedTemp
// in map order. 1: each size key gets the lowest product priority met for it. 2: suggestions of
// that priority ("preferred") lose eNotBestPriority and meet the kind's tracking step. 3: each
// preferred suggestion that competed and passes the kind's best test gets eBest; every suggestion
// moves into m_mapSelected (under InsertSorted's key unless the kind gives its own). A strictly
// smaller value replaces the tracked best, so among equals the first in map order is tracked and
// all equal competitors are marked.
//
// Invariant: the trackers are reset at construction and at the start of each run that uses them,
// never by Clean; m_mapSelectedTemp is empty between runs, except after a PICV run, which leaves
// it referring to the suggestions m_mapSelected owns. Values SI: Pa, m3/s, kg/m3, m2/s, degC.
// The design flow is that of the last SelectPipes, so pipes are suggested before products.

#include "selection/selectedproducts.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <optional>
#include <set>

class CDB_Characteristic;
class CDB_ValveCharacteristic;
class CSortedList;

class CSelectList : public CSelectedProductList {
public:
    // The product list's constructor, trackers reset, then Clean.
    explicit CSelectList(const CWaterChar* pWaterChar = nullptr, int option = 0);
    ~CSelectList() override;

    // The product list's Clean; PN 0, the fluid values taken afresh, no Dp target, not fully
    // open, measuring valve primary (0), size priorities emptied. The trackers are kept.
    void Clean() override;

    // The number of suggestions for the candidates (read, not changed); pnID names the pressure
    // class (empty: none), DpTarget in Pa (not above 0: none). 0 without pipe or candidate list.
    int SelectBv(const CSortedList* pCandidates, const QString& pnID, double DpTarget, bool fullOpening);

    // When "DpCHide" is set, destroys every temporary suggestion that carries eHiddenDpC.
    void RemoveFlaggedCandidates();

    // 0 = primary, 1 = secondary; set after SelectPipes (which cleans it) and before SelectBv.
    void SetMvLocation(int location) { m_iMvLocation = location; }
    int GetMvLocation() const { return m_iMvLocation; }
    double GetPN() const { return m_dPN; }
    double GetDpTarget() const { return m_dDpTarget; }
    bool IsFullOpening() const { return m_bFullOpening; }

protected:
    // Density, viscosity and temperature taken afresh from the fluid (0 without one).
    void TakeFluid();
    // m_dPN from the pressure-class entry the ID names (the number of its first ID text, Pa); 0
    // for none or a text that is no finite number.
    void TakePressureClass(const QString& pnID);
    // True when the product is selectable in the mode, within the pressure range for m_dPN
    // (when not 0) and in the window: the tests every product kind shares.
    bool FitsRun(const CDB_KelProduct& product, int selectableMode, const SizeWindow& window) const;

    int DoSelectBv(const CSortedList* pCandidates, const QString& pnID, double DpTarget, bool fullOpening);

    // Evaluations: true when a suggestion was made (then clean is set when it has no error bit);
    // a product of another class or one whose values cannot be computed gives none.
    bool EvaluateBv(CDB_KelProduct* pProduct, bool& clean);
    bool EvaluateFo(CDB_KelProduct* pProduct, bool& clean);
    bool EvaluateVv(CDB_KelProduct* pProduct, bool& clean);
    bool EvaluateCs(CDB_KelProduct* pProduct, bool& clean);
    // The signal's Dp at the design flow, rho (36000 q / Kv)^2, Pa.
    double SignalDp(double kvSignal) const;
    // The suggestion of a valve measured by its signal (venturi valve, commissioning set, whose
    // orifice adds its Dp to every Dp of the curve): fully open without a required Dp or with full
    // opening asked; else the curve's setting for the valve's share of the required Dp (found
    // continuously, not rounded), else the minimum setting; fully open, flagged eDpFullOpen when
    // a required Dp was given, when none is found. eFullyOpen at the largest setting. Null, no
    // suggestion, without a curve or when the curve cannot give its Dps.
    CSelectedValve* SuggestBySignal(const IDPTR& id, const CDB_ValveCharacteristic* ch, double dpSignal,
                                    std::optional<double> dpOrifice) const;
    void ChooseBestBv();
    void ChooseBestFo();
    void ChooseBestVv();
    void ChooseBestCs();

    // The end every evaluation shares: eTemperature, ePressure and eNotBestPriority, the
    // suggestion entered into m_mapSelectedTemp (which does not own it: the ranking moves it into
    // m_mapSelected) under the key given, else InsertSorted's; clean set when no bit of the error
    // mask is raised.
    void FinishSuggestion(CDB_KelProduct* pProduct, CSelectedBase* pSuggestion, bool& clean,
                          std::optional<double> key = std::nullopt);

    // Tracking step of a preferred suggestion (its eNotBestPriority already cleared; a kind may
    // raise it again for one that takes no part): true when it competed for the best. Best test:
    // true when it is the best; asked only of preferred suggestions that competed. Key: the
    // suggestion's key in m_mapSelected.
    using TrackFn = RankTrack<CSelectedValve>;
    using BestFn = RankBest<CSelectedValve>;
    using KeyFn = RankKey<CSelectedValve>;
    // The three passes of the header over the valve suggestions; m_mapSelectedTemp is empty
    // afterwards. Without a key function the suggestions enter m_mapSelected through InsertSorted.
    void RankSelected(const TrackFn& track, const BestFn& isBest, const KeyFn& key = nullptr)
    {
        RankSuggestions<CSelectedValve>(track, isBest, key);
    }
    // Trackers to their start values.
    void ResetTrackers();

    double m_dPN = 0;        // Pa; 0 = no pressure class
    double m_dRho = 0;       // kg/m3
    double m_dNu = 0;        // m2/s
    double m_dTemp = 0;      // degC
    double m_dDpTarget = 0;  // Pa; not above 0 = none
    bool m_bFullOpening = false;
    int m_iMvLocation = 0;
    double m_dBestValue = 0;
    double m_dBestValueBelow = 0;
    double m_dBestValueAbove = DBL_MAX;
    double m_dBestDistance = DBL_MAX;
    // The suggestion holding m_dBestDistance in the balancing-valve ranking; read only while
    // m_dBestDistance is below DBL_MAX.
    CSelectedValve* m_pclBestSelected = nullptr;

private:
    bool IsDpGiven() const { return m_dDpTarget > 0; }
    // With a Dp: the smallest |setting - fraction * maximum setting| among those at the target.
    void ChooseBestBySettingAtTarget(double fraction);
    // Without a Dp: the signal Dp nearest ((sqrt(maxDp) + sqrt(minDp))^2) / 4.
    void ChooseBestBySignal(double minDp, double maxDp, bool storeDistance);
};
