/*
 * Suggests radiator valves with the setting they need, either for a pressure drop or for a flow,
 * and keeps a second list for the return valves. SelectTrv and SelectFLCv share BeginRun, which
 * drops the old suggestions and prepares window, pressure class and fluid; each then walks the
 * candidates of its own kind, hands every suggestion to FinishSuggestion and ends with
 * RankSelected. SelectReturnValve instead builds a fresh list and repeats the pipe selection there
 * with the series and pipe last used here. All three need pipes to have been selected first.
 */
#include "selection/selecttrvlist.h"

#include "catalogue/cvkinds.h"
#include "catalogue/specialchar.h"
#include "core/curvespline.h"
#include "core/sortedlist.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {
using TP = CDS_TechnicalParameter;

const QString kTrvTab = QStringLiteral("TRVALV_TAB");
const QLatin1String kNoPresetType("TRVTYPE_NOPRSET");
const QLatin1String kNoPresetInsertType("TRVTYPE_INSERT_NOPRSET");
// The curve position of a valve read with its thermostatic head, and without.
constexpr int kThermoHeadPosition = 2;
constexpr int kKvPosition = 0;
// The reason codes stored with eDp.
constexpr int kDpUnreachable = 0;
constexpr int kDpBelowShare = 1;
constexpr int kDpAboveMax = 2;

template <class T>
std::vector<T*> OfKind(const CSortedList& list)
{
    std::vector<T*> out;
    // The entries are untyped pointers, so each is first turned back into CData, the type it is
    // stored as; only then can dynamic_cast sort out the kind wanted.
    list.ForEach([&](const QString&, double, void* data) {
        if (auto* p = dynamic_cast<T*>(static_cast<CData*>(data)))
            out.push_back(p);
    });
    return out;
}

// The flows at the two ends of the setting curve, smaller first; false without points.
bool FlowRange(const CCurveSpline* curve, double& qLow, double& qHigh)
{
    if (!curve || curve->GetCount() == 0)
        return false;
    // Only the two ends of the curve are read, and they are ordered afterwards because the flow
    // may fall as the setting rises: ends of 0.8 and 0.2 give the range 0.2 to 0.8.
    const double a = curve->GetY(curve->GetMinX(), 0);
    const double b = curve->GetY(curve->GetMaxX(), 0);
    qLow = std::min(a, b);
    qHigh = std::max(a, b);
    return true;
}
} // namespace

CSelectTrvList::CSelectTrvList(const CWaterChar* pWaterChar, int option) : CSelectList(pWaterChar, option) {}

CSelectTrvList::~CSelectTrvList() { delete m_pRvList; }

void CSelectTrvList::Clean()
{
    CSelectList::Clean();
    // The pointer must become null after the delete, because the destructor and SelectReturnValve
    // delete it again.
    delete m_pRvList;
    m_pRvList = nullptr;
    m_iSizeShiftAbove = 0;
    m_iSizeShiftBelow = 0;
    m_dDpTotTrv = 0;
    m_dDpTrv = 0;
    m_dDpRv = 0;
    m_bDpDiffers = true;
    m_dDpMaxTrv = -DBL_MAX;
}

// Deletes through the owning map alone, since going through m_mapSelectedTemp as well would free a
// suggestion twice. The cursor is reset because clearing the map invalidates it.
void CSelectTrvList::DropSuggestions()
{
    // m_mapSelectedTemp only refers to suggestions; m_mapSelected owns them.
    for (auto& [key, s] : m_mapSelected)
        delete s;
    m_mapSelected.clear();
    m_mapSelectedTemp.clear();
    m_itSelected = m_mapSelected.end();
}

// The order of the checks decides what survives a failed start: without pipes, candidates,
// parameters or table the previous suggestions remain, whereas a missing size window is only
// noticed after they were destroyed. The callers read m_dRho and m_dNu after this call, once
// TakeFluid has run.
bool CSelectTrvList::BeginRun(const CSortedList* pCandidates, const QString& tableID, const QString& pnID,
                              SizeWindow& window, const std::function<bool(CData*)>& isKind)
{
    CDataBase* db = GetCatalogueDatabase();
    if (m_mapPipes.empty() || !pCandidates || !m_pclTechParam || !db || !db->Get(tableID).MP)
        return false;
    DropSuggestions();
    if (!GetSizeWindow(window))
        return false;
    window.RaiseToDn15();
    m_iSizeShiftAbove = window.shiftAbove;
    m_iSizeShiftBelow = window.shiftBelow;
    TakePressureClass(pnID);
    TakeFluid();
    pCandidates->ForEach([&](const QString&, double, void* data) {
        auto* p = dynamic_cast<CDB_KelProduct*>(static_cast<CData*>(data));
        // A size key that is already entered keeps its priority; a new one starts at INT_MAX, so
        // that any real priority is lower.
        if (p && isKind(p))
            m_mapSizePriority.try_emplace(p->GetSizeKey(), INT_MAX);
    });
    return true;
}

int CSelectTrvList::SelectTrv(const CSortedList* pCandidates, bool insert, bool& clean, bool dpGiven, double q,
                              double Dp, double DpTotal, const QString& pnID, bool noPresetting, int curveSelector,
                              int selectableMode)
{
    clean = false;
    SizeWindow window;
    if (!BeginRun(pCandidates, insert ? kTrvInsertTab : kTrvTab, pnID, window,
                  [](CData* p) { return dynamic_cast<CDB_ThermostaticValve*>(p) != nullptr; }))
        return 0;
    m_dDpMaxTrv = -DBL_MAX;
    m_bDpDiffers = false;
    const double share = m_pclTechParam->GetValue(TP::eTrvMinDpRatio);
    // The drop aimed at when none is given: a default total of 10000 Pa and a share of 0.3 make
    // 3000 Pa.
    const double dpDefault = m_pclTechParam->GetValue(TP::eTrvDefDpTot) * share;
    const int position = curveSelector == 0 ? kThermoHeadPosition : kKvPosition;
    const double rho = m_dRho;
    const double nu = m_dNu;

    for (CDB_ThermostaticValve* trv : OfKind<CDB_ThermostaticValve>(*pCandidates)) {
        const CDB_ThermoCharacteristic* ch = trv->GetThermoCharacteristic();
        if (!ch || !FitsRun(*trv, selectableMode, window))
            continue;
        const double smax = ch->GetMaxSetting();
        double dpFull = 0;
        // A maximum setting of -1 means there is none. Without a fully open drop the valve has no
        // reference to be set against, so it is left out.
        if (smax == -1.0 || !ch->GetDp(q, &dpFull, smax, rho, nu, position))
            continue;
        const double minRec = ch->GetMinRecSetting();
        const QString type = trv->GetTypeIDPtr().ID;
        double setting = -1.0, dp = 0;
        bool unreachable = false;
        if (noPresetting || type == kNoPresetType || type == kNoPresetInsertType) {
            setting = smax;
            dp = dpFull;
            // A valve that cannot be preset has only its fully open drop, which misses the given
            // one as soon as it reaches it: 2500 Pa against 2500 Pa already counts as unreachable.
            unreachable = dpGiven && Dp > 0 && dpFull >= Dp;
        } else {
            const double wanted = dpGiven ? Dp : dpDefault;
            // Closing a valve can only raise its drop, so a given Dp at or below dpFull has no
            // setting. With 2000 Pa given and 2500 Pa fully open the block is skipped, setting
            // stays -1, and the valve ends fully open at 2500 Pa and unreachable. The default drop
            // is tried without this test.
            if (!dpGiven || Dp > dpFull) {
                const bool discrete = ch->IsDiscrete();
                const int rounding = discrete ? CDB_ValveCharacteristic::eRoundUp : CDB_ValveCharacteristic::eNoRounding;
                if (ch->GetSettingFromQDp(q, wanted, &setting, rho, nu, rounding, position)) {
                    dp = wanted;
                    // The rounded step takes its own Dp, not the one asked for.
                    if (discrete && !ch->GetDp(q, &dp, setting, rho, nu, position))
                        continue;
                } else {
                    // No setting yields the wanted drop, so the lowest recommended one is used and
                    // its own drop computed. If the characteristic has no minimum either, setting
                    // is -1 again and the next block opens the valve fully.
                    setting = minRec > 0 ? minRec : ch->GetMinSetting();
                    if (setting != -1.0 && !ch->GetDp(q, &dp, setting, rho, nu, position))
                        continue;
                }
            }
            if (setting < 0) {
                setting = smax;
                dp = dpFull;
                unreachable = true;
            }
        }

        // The first suggestion only sets the reference, so a single valve never counts as
        // differing. Drops of 3000, 3000 and 3500 Pa leave the maximum at 3500 and m_bDpDiffers
        // true. Valves skipped above have no influence.
        if (m_dDpMaxTrv == -DBL_MAX) {
            m_dDpMaxTrv = dp;
        } else if (dp != m_dDpMaxTrv) {
            m_bDpDiffers = true;
            m_dDpMaxTrv = std::max(m_dDpMaxTrv, dp);
        }

        auto* s = new CSelectedValve;
        s->Init(trv->GetIDPtr());
        s->SetDp(dp);
        s->SetQ(m_dFlow);
        s->SetSetting(setting);
        s->SetDpFullOpen(dpFull);
        s->SetFlag(CSelectedBase::eSetting, setting < minRec);
        s->SetFlag(CSelectedBase::eFullyOpen, setting == smax);
        const double dpMax = trv->GetDpmax();
        // A largest drop of 0 stands for no limit and raises no flag.
        const bool aboveMax = dpMax != 0 && dpMax < dp;
        if (dpGiven) {
            // Only one reason is kept here, the unreachable drop before the exceeded maximum
            // before the small share. With a share of 0.3 and a DpTotal of 10000 Pa, a drop of
            // 2500 Pa lies below 3000 and gets kDpBelowShare, provided neither of the others
            // holds.
            if (unreachable)
                s->SetFlag(CSelectedBase::eDp, true, kDpUnreachable);
            else if (aboveMax)
                s->SetFlag(CSelectedBase::eDp, true, kDpAboveMax);
            else if (dp < share * DpTotal)
                s->SetFlag(CSelectedBase::eDp, true, kDpBelowShare);
            s->SetFlag(CSelectedBase::eDpFullOpen, dpFull > DpTotal);
        } else {
            // Both may hold: the later reason is the one kept.
            if (dp < dpDefault)
                s->SetFlag(CSelectedBase::eDp, true, kDpBelowShare);
            if (aboveMax)
                s->SetFlag(CSelectedBase::eDp, true, kDpAboveMax);
        }
        FinishSuggestion(trv, s, clean);
    }

    // Thermostatic valves have no best: the ranking only sorts and marks the preferred priority.
    RankSelected([](CSelectedValve&, CDB_KelProduct&) { return false; },
                 [](const CSelectedValve&, const CDB_KelProduct&) { return false; });
    // Stored only by a run that got past BeginRun; after an early return the getters still give
    // the drops of an earlier run.
    m_dDpTrv = Dp;
    m_dDpTotTrv = DpTotal;
    return GetCount();
}

int CSelectTrvList::SelectFLCv(const CSortedList* pCandidates, bool& clean, double q, const QString& pnID,
                               bool fullyOpen, int selectableMode)
{
    clean = false;
    SizeWindow window;
    if (!BeginRun(pCandidates, kFLCvTab, pnID, window,
                  [](CData* p) { return dynamic_cast<CDB_FlowLimitedControlValve*>(p) != nullptr; }))
        return 0;

    for (CDB_FlowLimitedControlValve* v : OfKind<CDB_FlowLimitedControlValve>(*pCandidates)) {
        const CDB_FLCVCharacteristic* ch = v->GetFLCVCharacteristic();
        if (!ch || !FitsRun(*v, selectableMode, window))
            continue;
        const CCurveSpline* curve = ch->GetFlowCurve();
        double qLow = 0, qHigh = 0;
        // The flow must lie within the curve, ends included, even when the valve is to stand fully
        // open and its setting does not depend on q.
        if (!FlowRange(curve, qLow, qHigh) || q < qLow || q > qHigh)
            continue;
        const double setting = fullyOpen ? curve->GetMaxX() : ch->GetSetting(q);
        if (setting == -1.0)
            continue;
        auto* s = new CSelectedValve;
        s->Init(v->GetIDPtr());
        s->SetQ(m_dFlow);
        s->SetSetting(setting);
        s->SetFlag(CSelectedBase::eFullyOpen, fullyOpen);
        FinishSuggestion(v, s, clean);
    }

    // Fully open, the best is the valve whose flow at its largest setting lies nearest q;
    // otherwise each one limits the flow to q and all are recommended.
    const auto distance = [q](const CDB_KelProduct& p) {
        const auto* v = dynamic_cast<const CDB_FlowLimitedControlValve*>(&p);
        const CDB_FLCVCharacteristic* ch = v ? v->GetFLCVCharacteristic() : nullptr;
        const CCurveSpline* curve = ch ? ch->GetFlowCurve() : nullptr;
        return curve ? std::fabs(curve->GetY(curve->GetMaxX(), 0) - q) : DBL_MAX;
    };
    double best = fullyOpen ? DBL_MAX : q;
    RankSelected(
        [&](CSelectedValve&, CDB_KelProduct& p) {
            if (fullyOpen)
                best = std::min(best, distance(p));
            return false;
        },
        [](const CSelectedValve&, const CDB_KelProduct&) { return false; });
    // This needs a pass of its own because best is final only once the ranking has visited its
    // last suggestion. Both passes call the same distance function, so exact equality finds the
    // nearest and any that tie: for q = 0.5, largest flows of 0.6 and 0.9 leave only the first
    // marked.
    for (auto& [key, b] : m_mapSelected) {
        auto* p = dynamic_cast<const CDB_KelProduct*>(b->GetIDPtr().MP);
        if (!fullyOpen || (p && distance(*p) == best))
            b->SetFlag(CSelectedBase::eBest, true);
    }
    return GetCount();
}

// The list is replaced on every successful start, so a pointer taken from GetRvList earlier is
// dangling afterwards; an early 0 leaves the old list in place. SelectPipes has to come before
// SelectBv, which picks its valves around the suggested pipes.
int CSelectTrvList::SelectReturnValve(const QString& familyID, const QString& typeID, const QString& connectID,
                                      const QString& versionID, double q, double Dp, bool fullOpening)
{
    auto* db = dynamic_cast<CKelDatabase*>(GetCatalogueDatabase());
    if (!m_pclWaterChar || !m_pclLastPipeSeries || !db)
        return 0;
    delete m_pRvList;
    m_pRvList = new CSelectList(m_pclWaterChar, m_iOption);
    m_pRvList->SelectPipes(m_pclLastPipeSeries, m_pclLastPipe, q);
    CSortedList candidates;
    db->GetBvList(&candidates, typeID, familyID, QString(), connectID, versionID, m_iOption, 0, INT_MAX, 0, false);
    m_pRvList->SelectBv(&candidates, QString(), Dp, fullOpening);
    m_dDpRv = Dp;
    return m_pRvList->GetCount();
}
