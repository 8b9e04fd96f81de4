/*
 * Finds the pressure-independent control valves that can carry the design flow of the last
 * SelectPipes and marks the best of them. SelectPICv works in stages: it filters the candidates
 * into suggestions, gives each its presetting and least differential pressure, lets RankSelected
 * pass them through a comparison step, then marks the winners itself. The value -1 stands for "no
 * value" throughout, and a suggestion still carrying it as Value1 does not compete. SuggestionKey
 * decides only the order in the final map, not the choice.
 */
#include "selection/selectpicvlist.h"

#include "catalogue/cvkinds.h"
#include "catalogue/sortkey.h"
#include "catalogue/specialchar.h"
#include "core/sortedlist.h"
#include "project/datastruct.h"
#include "project/techparam.h"

#include <algorithm>
#include <cfloat>
#include <climits>

namespace {
using TP = CDS_TechnicalParameter;

// Components of the maker's sort key; adding kInverted makes one sort the other way round.
constexpr int kCompFamily = 0;
constexpr int kCompPN = 1;
constexpr int kCompVersion = 2;
constexpr int kCompConnection = 3;
constexpr int kCompBodyMaterial = 4;
constexpr int kCompPriority = 5;
constexpr int kCompSize = 6;
constexpr int kCompType = 7;
constexpr int kInverted = 0x100;
// The Fc field of the key: Fc in kPa, 8 bits.
constexpr int kFcBits = 8;
// Eight one-bits, 255: one Fc field before it is shifted into place.
constexpr quint64 kFcMask = (quint64(1) << kFcBits) - 1;
constexpr double kPaPerKPa = 1000.0;

// The best choice so far.
struct PicvBest {
    // The start values lose to the first competing valve: its size is below INT_MAX and its Dp
    // below DBL_MAX, so it enters through the smaller-size branch, where the null product skips
    // the family test.
    int size = INT_MAX;
    double dpMin = DBL_MAX;
    double ratio = 0;
    const CDB_PIControlValve* product = nullptr;
};
} // namespace

CSelectPICVList::CSelectPICVList(const CWaterChar* pWaterChar, int option) : CSelectCtrlList(pWaterChar, option) {}

CSelectPICVList::~CSelectPICVList() = default;

bool CSelectPICVList::IsSharedCharFamily(const CDB_KelProduct& product)
{
    return product.GetFamilyIDPtr().ID == QLatin1String("FAM_LQV-RNP");
}

double CSelectPICVList::SuggestionKey(CDB_KelProduct& product)
{
    CKelPSortKey key(&product);
    const CKelPSortKey::CKelPSKMask mask;
    const int entries[] = {kInverted + kCompPriority,     kInverted + kCompType,    kCompSize,
                           kInverted + kCompFamily,       kCompFamily,              kInverted + kCompBodyMaterial,
                           kInverted + kCompConnection,   kInverted + kCompVersion, kInverted + kCompPN,
                           -1};
    auto k = quint64(key.GetSortKeyOrdered(&mask, entries));
    // The last four entries take the low end of the key, so their summed widths give the bit where
    // the Fc field starts.
    int shift = 0;
    for (int c : {kCompPN, kCompVersion, kCompConnection, kCompBodyMaterial})
        shift += key.GetComponentWidth(c);
    // Cleared even when there is no Fc, so that leftover key bits cannot pass for one. An Fc of
    // 45000 Pa is then stored as 45; fractions of a kPa are dropped.
    k &= ~(kFcMask << shift);
    const auto* picv = dynamic_cast<const CDB_PIControlValve*>(&product);
    const double Fc = picv ? picv->GetFc() : -1.0;
    if (Fc != -1.0)
        k |= (quint64(qint64(Fc / kPaPerKPa)) & kFcMask) << shift;
    return double(k);
}

int CSelectPICVList::SelectPICv(CSortedList* pCandidates, bool& outsideOnly)
{
    // Set before the early returns, so the caller gets no leftover value.
    outsideOnly = false;
    if (m_mapPipes.empty() || !pCandidates || !m_pclTechParam)
        return 0;
    SizeWindow normal, wide;
    if (!GetSizeWindows(normal, wide))
        return 0;
    // The previous run's references go: this run's suggestions take their place.
    m_mapSelectedTemp.clear();
    TakeFluid();
    const double q = m_dFlow;
    const double rho = m_dRho;
    const double nu = m_dNu;
    const CDS_TechnicalParameter* project = m_pclProjectDB ? CKelDatastruct::GetpTechParams(m_pclProjectDB) : nullptr;
    if (!project)
        project = m_pclTechParam;
    const bool hideLarge = project->GetInt(TP::ePICvHide) == 1;
    const double hideBelowDp = project->GetValue(TP::ePICvMinDp);

    // Must run before the filter, which takes valves out of the list. INT_MAX lets any real
    // priority replace it later; sizes already entered keep their value.
    pCandidates->ForEach([&](const QString&, double, void* data) {
        if (auto* cv = dynamic_cast<CDB_ControlValve*>(static_cast<CData*>(data)))
            m_mapSizePriority.try_emplace(cv->GetSizeKey(), INT_MAX);
    });

    int made = 0;
    bool clean = false;
    // Returning true keeps a candidate in the list, false takes it out; products of other kinds
    // are kept untouched.
    FilterCandidates(*pCandidates, [&](CData* data) {
        auto* picv = dynamic_cast<CDB_PIControlValve*>(data);
        if (!picv)
            return true;
        const double dpMin = picv->GetDpmin(q, rho);
        // Too large for the flow: it would need less than the least Dp the project accepts.
        if (hideLarge && hideBelowDp > dpMin)
            return false;
        const double qMax = picv->GetQmax();
        // A valve whose maximum flow equals the design flow still passes; only a smaller one
        // fails.
        if (qMax == -1.0 || qMax < q || dpMin == -1.0)
            return false;
        const int size = picv->GetSizeKey();
        if (!wide.Contains(size))
            return false;
        // Raised only while nothing has been suggested. A valve that fits just the wide window
        // sets it, the first one in the normal window clears it below, and from then on made is
        // above 0, so it stays false.
        if (made == 0)
            outsideOnly = true;
        if (!normal.Contains(size))
            return false;
        outsideOnly = false;
        auto* s = new CSelectedValve;
        s->Init(picv->GetIDPtr());
        s->SetQ(q);
        // Until the ranking finds them: no setting, no Dpmin.
        s->SetSetting(-1);
        s->SetValue1(-1);
        // clean is passed because the shared ending needs it; the PICV run does not read it.
        FinishSuggestion(picv, s, clean);
        ++made;
        return true;
    });
    if (m_mapSelectedTemp.empty())
        return GetCount();

    // Presetting and Dpmin of every suggestion (a maximum setting not above 0 counts as none).
    for (const auto& [key, b] : m_mapSelectedTemp) {
        auto* v = dynamic_cast<CSelectedValve*>(b);
        auto* picv = dynamic_cast<const CDB_PIControlValve*>(b->GetIDPtr().MP);
        if (!v || !picv)
            continue;
        const double dpMin = picv->GetDpmin(q, rho);
        const double preset = picv->GetPresetting(q, rho, nu);
        const double smax = picv->GetMaxSetting();
        // All three values must exist. A suggestion that gets its Dpmin here therefore has a
        // maximum setting above 0, which the division in the ranking relies on.
        if (dpMin != -1.0 && preset != -1.0 && smax > 0) {
            v->SetSetting(preset);
            v->SetValue1(dpMin);
        }
    }

    const double margin = m_pclTechParam->GetPicvDpMargin();
    PicvBest best;
    // A copy of the pointers, not of the suggestions: RankSelected empties the map while handing
    // the objects to m_mapSelected, and the marking loop still needs to reach them.
    const SelectedMap kept = m_mapSelectedTemp;
    RankSelected(
        [&](CSelectedValve& v, CDB_KelProduct& p) {
            auto* picv = dynamic_cast<const CDB_PIControlValve*>(&p);
            if (!picv || v.GetValue1() == -1.0)
                return false;
            const int s = p.GetSizeKey();
            const double d = v.GetValue1();
            const double r = v.GetSetting() / picv->GetMaxSetting();
            bool wins = false;
            if (s == best.size) {
                // Within the margin the valve opened further wins.
                wins = d < best.dpMin + margin && r > best.ratio;
            } else if (s < best.size) {
                // With a margin of 2000 Pa and a best of 20000 Pa, a smaller valve needing 21500
                // wins and one needing 22000 does not. A larger valve would have to need less than
                // 18000.
                wins = d < best.dpMin + margin;
                if (wins && best.product && IsSharedCharFamily(*best.product) && IsSharedCharFamily(p)) {
                    const CDB_PICVCharacteristic* ch = picv->GetPICVCharacteristic();
                    // Two missing characteristics compare equal here, so they also keep the larger
                    // valve.
                    if (ch == best.product->GetPICVCharacteristic() || (ch && v.GetSetting() < ch->GetMinRecSetting()))
                        wins = false;
                }
            } else {
                // A larger valve must need at least the margin less.
                wins = d + margin < best.dpMin;
            }
            if (wins)
                best = {s, d, r, picv};
            return true;
        },
        [](const CSelectedValve&, const CDB_KelProduct&) { return false; },
        [](const CSelectedValve&, CDB_KelProduct& p) { return SuggestionKey(p); });
    m_mapSelectedTemp = kept;

    for (const auto& [key, b] : m_mapSelectedTemp) {
        auto* v = dynamic_cast<CSelectedValve*>(b);
        auto* p = dynamic_cast<const CDB_KelProduct*>(b->GetIDPtr().MP);
        // The exact comparison holds because best.dpMin was copied from one of these values. When
        // nothing competed, best keeps its start values and no suggestion matches.
        if (v && p && v->GetValue1() != -1.0 && v->GetValue1() == best.dpMin && p->GetSizeKey() == best.size)
            v->SetFlag(CSelectedBase::eBest, true);
    }
    return GetCount();
}
