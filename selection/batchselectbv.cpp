#include "selection/batchselectbv.h"

#include "catalogue/characteristic.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "catalogue/valves.h"
#include "core/hydraulics.h"
#include "core/sortedlist.h"
#include "core/textdb.h"
#include "project/techparam.h"
#include "selection/batchselcriteria.h"
#include "selection/keldatabase.h"

#include <climits>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {
using TP = CDS_TechnicalParameter;

// Fraction of the maximum setting a valve aims at when the row gives a Dp.
constexpr double kTargetSettingFraction = 0.75;
// Of the two neighbouring sizes DN 65 (key 8) and DN 80 (key 9), a DN 80 valve set in the middle
// of its range, strictly between the two settings, is ranked by the DN 65 valve's setting.
constexpr int kRememberedSizeKey = 8;
constexpr int kSubstitutedSizeKey = 9;
constexpr double kSubstitutedLow = 2.6;
constexpr double kSubstitutedHigh = 4.8;
// Setting searches: no rounding; turns-counting characteristics ask for mode 0.
constexpr int kSearchMode = 1;
constexpr int kSearchModeMultiTurn = 0;

bool IsType(const QString& ID, const char* type) { return ID == QLatin1String(type); }

// A catalogue Kv usable in rho (36000 q / Kv)^2; -1 means none, anything not positive is unusable.
bool IsKv(double Kv) { return Kv > 0 && std::isfinite(Kv); }
} // namespace

int CBatchSelectBvList::SelectBv(double q, double Dp, const BatchSelCriteria* pCriteria, const CSortedList* pCandidates)
{
    if (!(q > 0) || !std::isfinite(q) || !pCriteria)
        return eBadInput;
    m_dDp = Dp;
    if (const int code = BeginRun(q, pCriteria))
        return code;
    return FinishRun(DoSelectBv(pCandidates));
}

bool CBatchSelectBvList::DoSelectBv(const CSortedList* pCandidates)
{
    if (!m_pclScheme2WDBV3 || !m_pclSchemeCateg || !m_pclPipe || !m_pclTechParam || !m_pclCriteria || !m_pclProductDB)
        return false;
    // A Dp that is no number counts as none, as a Dp of 0 does.
    const bool withDp = m_dDp > 0 && std::isfinite(m_dDp);
    if (!withDp)
        m_dDp = m_pclTechParam->GetValue(TP::eValvMinDp);
    int highest = 0, lowest = 0;
    if (!GetSizeRange(highest, lowest))
        return false;

    const bool small = m_pclPipe->GetSizeKey(m_pclProductDB) <= m_iDN50Key;
    const QString& typeID = small ? m_pclCriteria->Below65.TypeID : m_pclCriteria->Above50.TypeID;
    const auto* type = IsNoID(typeID) ? nullptr : dynamic_cast<const CDB_StringID*>(m_pclProductDB->Get(typeID).MP);
    const QString chosenType = type ? type->GetID() : QString();

    CSortedList queried;
    if (!pCandidates) {
        const auto key = [&] { return QStringLiteral("BV|") + chosenType; };
        pCandidates = &Candidates(key, queried, [&](CSortedList& list) {
            m_pclProductDB->GetBvList(&list, chosenType, QString(), QString(), QString(), QString(), 1, 0, INT_MAX, 0, false);
        });
    }
    SizeMap own;
    const SizeMap& all = CandidatesBySize<CDB_KelProduct>(*pCandidates, own);
    if (all.empty())
        return false;
    const auto [first, last] = ExactBoundsRange(all, lowest, highest);
    const SizeMap candidates(first, last);
    if (candidates.empty())
        return false;
    m_mapSizePriority.clear();

    Group fitting, others;
    if (IsType(chosenType, "RVTYPE_CS"))
        EvaluateSets(candidates, lowest, highest, fitting, others);
    else if (!IsType(chosenType, "RVTYPE_FO")) // fixed orifices are never chosen in a batch
        EvaluateValves(candidates, withDp, fitting, others);

    // A best of the fitting valves at any level is the row's valve; the others are looked at only
    // when none of the fitting ones matches even the type.
    if (!fitting.empty() && ChooseFirstMatch(InOrder(fitting), kValveMasks))
        return true;
    if (!others.empty())
        ChooseFirstMatch(InOrder(others), kValveMasks);
    return true;
}

void CBatchSelectBvList::EvaluateSets(const SizeMap& candidates, int lowest, int highest, Group& fitting, Group& others)
{
    // Method: T = rho (36000 q / KvSignal)^2 + rho (36000 q / KvOrifice)^2 (no orifice term
    // without orifice Kv); within "FoMaxDp" the nearer to it the better, above it the less over.
    const double q = m_dFlow;
    const double foMaxDp = m_pclTechParam->GetValue(TP::eFoMaxDp);
    for (const auto& [size, p] : candidates) {
        auto* cs = dynamic_cast<CDB_CommissioningSet*>(p);
        if (!cs || size < lowest || size > highest)
            continue;
        const double kvSignal = cs->GetKvSignal();
        const double kvOrifice = cs->GetKvOrifice();
        if (!IsKv(kvSignal) || (kvOrifice != -1.0 && !IsKv(kvOrifice)))
            continue;
        const double dpOrifice = kvOrifice != -1.0 ? CalcDpFromQKv(q, kvOrifice, m_dRho) : 0;
        const double total = CalcDpFromQKv(q, kvSignal, m_dRho) + dpOrifice;
        CSelectedValve* s = NewValveSuggestion(*cs);
        s->SetDp(m_dDp);
        s->SetDpSignal(total);
        if (total <= foMaxDp)
            fitting.emplace(foMaxDp - total, s);
        else
            others.emplace(total - foMaxDp, s);
    }
}

void CBatchSelectBvList::EvaluateValves(const SizeMap& candidates, bool withDp, Group& fitting, Group& others)
{
    // Method: Dp fully open and at half opening from the valve characteristic at q; a fitting
    // valve's setting for the row's Dp from GetSettingFromQDp (not rounded). Valves sharing one
    // characteristic object take both from the first of them (the cache, per run).
    const double q = m_dFlow;
    const double refDp = m_pclTechParam->GetValue(TP::eValvRefDp);
    struct Cached {
        double dpFullOpen;
        double setting; // -1: the valve did not fit, no setting was searched
    };
    std::map<const CDB_ValveCharacteristic*, Cached> cache;
    const CDB_ValveCharacteristic* remembered = nullptr;
    for (const auto& [size, p] : candidates) {
        const CDB_ValveCharacteristic* ch = p->GetValveCharacteristic();
        if (!ch)
            continue;
        const double smax = ch->GetMaxSetting();
        if (smax == -1.0)
            continue;
        if (size == kRememberedSizeKey)
            remembered = ch;
        const double target = withDp ? kTargetSettingFraction * smax : smax;
        const auto hit = cache.find(ch);
        const double dpFull = hit != cache.end() ? hit->second.dpFullOpen : ch->GetDpFullyOpen(q, m_dRho, m_dNu, 0);
        if (dpFull == -1.0)
            continue;
        double dpHalf = 0;
        if (!ch->GetDp(q, &dpHalf, 0.5 * smax, m_dRho, m_dNu, 0))
            dpHalf = 0;

        CSelectedValve* s = NewValveSuggestion(*p);
        s->SetDpFullOpen(dpFull);
        s->SetDpHalfOpen(dpHalf);
        if (p->IsKvSignal() && IsKv(p->GetKvSignal()))
            s->SetDpSignal(CalcDpFromQKv(q, p->GetKvSignal(), m_dRho));

        const bool fits = withDp ? m_dDp > dpFull : (m_dDp <= refDp && dpFull <= refDp);
        if (!fits) {
            others.emplace(dpFull - m_dDp, s);
            s->SetDp(dpFull);
            s->SetSetting(smax);
            cache.try_emplace(ch, Cached{dpFull, -1.0});
            continue;
        }
        double setting = -1.0;
        if (hit != cache.end() && hit->second.setting != -1.0) {
            setting = hit->second.setting;
        } else if (!ch->GetSettingFromQDp(q, m_dDp, &setting, m_dRho, m_dNu,
                                          ch->GetMultiTurn() == 1 ? kSearchModeMultiTurn : kSearchMode)) {
            // No setting takes the row's Dp: fully open, and the rest of the run aims at this
            // valve's Dp fully open.
            m_dDp = dpFull;
            setting = smax;
        }
        double distance = std::fabs(target - setting);
        if (size == kSubstitutedSizeKey && remembered && setting > kSubstitutedLow && setting < kSubstitutedHigh) {
            const auto r = cache.find(remembered);
            if (r != cache.end() && r->second.setting != -1.0)
                distance = std::fabs(target - r->second.setting);
        }
        fitting.emplace(distance, s);
        s->SetDp(m_dDp);
        s->SetSetting(setting);
        cache.try_emplace(ch, Cached{dpFull, setting});
    }
}
