#include "selection/batchselectpicv.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/controlprops.h"
#include "catalogue/cvkinds.h"
#include "catalogue/pipe.h"
#include "catalogue/sortkey.h"
#include "catalogue/specialchar.h"
#include "core/table.h"
#include "project/techparam.h"
#include "selection/batchselcriteria.h"
#include "selection/keldatabase.h"
#include "selection/selectpicvlist.h"

#include <cfloat>
#include <iterator>

namespace {
// The category's valve function and the scheme's control-valve function the valves must fit.
constexpr int kCategValveFunction = 2;
constexpr int kSchemeCvFunction = 3;
// The control type is tested loosely: an on-off row also takes proportional valves.
constexpr bool kLooseCtrlType = true;

int PipeKey(const IDPTR& pipe, CDataBase* pDB)
{
    const auto* p = dynamic_cast<const CDB_Pipe*>(pipe.MP);
    return p ? p->GetSizeKey(pDB) : -1;
}

// The presetting over the maximum setting; -1 when either is undefined or the maximum is not
// above 0.
double Ratio(double presetting, double maxSetting)
{
    return presetting != -1.0 && maxSetting > 0 ? presetting / maxSetting : -1.0;
}

// The best valve of one relaxation level so far.
struct Best {
    CSelectedBase* suggestion = nullptr;
    CDB_PIControlValve* valve = nullptr;
    double dpMin = DBL_MAX;
    double ratio = 0;
};
} // namespace

int CBatchSelectPICvList::SelectPICv(double q, const BatchSelCriteria* pCriteria)
{
    if (const int code = BeginRun(q, pCriteria))
        return code;
    return FinishRun(DoSelectPICv());
}

bool CBatchSelectPICvList::DoSelectPICv()
{
    if (!m_pclScheme2WDBV3 || !m_pclSchemeCateg || !m_pclPipe || !m_pclCriteria || !m_pclProductDB)
        return false;
    IDPTR smallest, largest;
    GetBestPipes(&smallest, &largest);
    int highest = 0, lowest = 0;
    if (!GetSizeRange(PipeKey(smallest, m_pclProductDB), PipeKey(largest, m_pclProductDB), highest, lowest))
        return false;
    auto* table = dynamic_cast<CTable*>(m_pclProductDB->Get(QStringLiteral("PICTRLVALV_TAB")).MP);
    if (!table)
        return false;
    m_mapSizePriority.clear();

    const double q = m_dFlow;
    const int valveFunction = m_pclSchemeCateg->m_iCode[kCategValveFunction];
    const int cvFunction = m_pclScheme2WDBV3->m_iCodeA[kSchemeCvFunction];
    KeyMap candidates;
    for (const IDPTR* ref = &table->GetFirst(); ref->MP; ref = &table->GetNext()) {
        auto* v = dynamic_cast<CDB_PIControlValve*>(ref->MP);
        if (!v || !v->IsSelectable(0) || !v->GetCtrlProp())
            continue;
        if (!(v->GetPresetting(q, m_dRho, m_dNu) > 0))
            continue;
        if (!v->IsCtrlPropMatching(valveFunction, cvFunction))
            continue;
        const BatchSelCriteria::SizeCriteria& group =
            v->GetSizeKey() <= m_iDN50Key ? m_pclCriteria->Below65 : m_pclCriteria->Above50;
        if (v->GetTypeIDPtr().ID != group.TypeID)
            continue;
        if (!v->GetCtrlProp()->IsCtrlTypeCompatible(m_pclCriteria->CtrlType, kLooseCtrlType))
            continue;
        const double qMax = v->GetQmax();
        if (qMax == -1.0 || q > qMax)
            continue;
        auto* s = new CSelectedValve;
        InitSuggestion(*s, *v);
        candidates.emplace(v->GetSortKey(), s);
    }
    if (!RestrictByWidening(candidates, lowest, highest))
        return false;

    const double margin = m_pclTechParam->GetPicvDpMargin();
    CKelPSortKey ownSmall, ownLarge;
    const auto [small, large] = CriteriaKeys(ownSmall, ownLarge);
    for (size_t level = 0; level < std::size(kValveMasks); ++level) {
        m_mapSelectedTemp.clear();
        Best best;
        for (const auto& [key, s] : candidates) {
            auto* v = dynamic_cast<CDB_PIControlValve*>(s->GetIDPtr().MP);
            if (!v || !MatchesCriteria(*v, kValveMasks[level], *small, *large))
                continue;
            const double dpMin = v->GetDpmin(q, m_dRho);
            const double d = dpMin == -1.0 ? 0.0 : dpMin;
            const double p = v->GetPresetting(q, m_dRho, m_dNu);
            const double r = Ratio(p, v->GetMaxSetting());
            bool wins = false;
            double ratio = 0;
            if (!best.suggestion) {
                wins = true;
                ratio = r == -1.0 ? 0.0 : r;
            } else if (const int size = v->GetSizeKey(), bestSize = best.valve->GetSizeKey(); size == bestSize) {
                // Within the margin the valve opened further wins.
                wins = d < best.dpMin + margin && r != -1.0 && r > best.ratio;
                ratio = r;
            } else if (size < bestSize) {
                wins = d < best.dpMin + margin;
                if (wins && CSelectPICVList::IsSharedCharFamily(*best.valve) && CSelectPICVList::IsSharedCharFamily(*v)) {
                    const CDB_PICVCharacteristic* ch = v->GetPICVCharacteristic();
                    if (ch == best.valve->GetPICVCharacteristic() || (ch && p < ch->GetMinRecSetting()))
                        wins = false;
                }
            } else {
                // A larger valve must need at least the margin less.
                wins = best.dpMin > d + margin;
            }
            if (wins)
                best = {s, v, d, ratio};
            InsertRanked(m_mapSelectedTemp, v, s);
        }
        if (best.suggestion) {
            best.suggestion->SetFlag(CSelectedBase::eBest, true);
            if (level > 0)
                best.suggestion->SetFlag(CSelectedBase::eBatchRelaxed, true);
            break;
        }
    }
    return true;
}
