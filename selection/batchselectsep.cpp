#include "selection/batchselectsep.h"

#include "catalogue/flowchar.h"
#include "catalogue/separator.h"
#include "catalogue/sortkey.h"
#include "core/sortedlist.h"
#include "selection/batchselcriteria.h"
#include "selection/keldatabase.h"

#include <cfloat>
#include <climits>
#include <iterator>
#include <vector>

namespace {
constexpr int kBatchContext = 1;

// The nearest nominal flow on either side of the design flow so far.
struct Nearest {
    CSelectedBase* suggestion = nullptr;
    double distance = DBL_MAX;
};
} // namespace

int CBatchSelectSeparatorList::SelectSeparator(double q, const BatchSelCriteria* pCriteria)
{
    if (const int code = BeginRun(q, pCriteria))
        return code;
    return FinishRun(DoSelectSeparator());
}

bool CBatchSelectSeparatorList::DoSelectSeparator()
{
    int highest = 0, lowest = 0;
    if (m_mapPipes.empty() || !m_pclCriteria || !m_pclProductDB ||
        !m_pclProductDB->Get(QStringLiteral("SEPARATOR_TAB")).MP || !GetSizeRange(highest, lowest))
        return false;
    CSortedList own;
    const auto key = [&] { return QStringLiteral("SEP|") + m_pclCriteria->Below65.TypeID; };
    const CSortedList& list = Candidates(key, own, [&](CSortedList& l) {
        m_pclProductDB->GetSepList(&l, m_pclCriteria->Below65.TypeID, QString(), QString(), QString(), kBatchContext, 0,
                                   INT_MAX, 0);
    });
    if (list.GetCount() == 0)
        return false;
    m_mapSizePriority.clear();

    const double q = m_dFlow;
    std::vector<CDB_Separator*> separators;
    list.ForEach([&](const QString&, double, void* data) {
        auto* sep = dynamic_cast<CDB_Separator*>(static_cast<CData*>(data));
        if (sep && sep->IsSelectable(0))
            separators.push_back(sep);
    });
    KeyMap candidates;
    for (CDB_Separator* sep : separators) {
        // Without a characteristic, or when the flow lies outside its range, never a candidate.
        const CDB_QDpCharacteristic* ch = sep->GetQDpCharacteristic();
        if (!ch || ch->GetQmin() > q || q > ch->GetQmax())
            continue;
        auto* s = new CSelectedSeparator;
        InitSuggestion(*s, *sep);
        s->SetDp(ch->GetDp(q, m_dRho));
        candidates.emplace(sep->GetSortKey(), s);
    }
    if (!RestrictByWidening(candidates, lowest, highest))
        return false;

    // One set of criteria for every size: the small-size key.
    CKelPSortKey ownSmall, ownLarge;
    CKelPSortKey* small = CriteriaKeys(ownSmall, ownLarge).first;
    for (size_t level = 0; level < std::size(kSeparatorMasks); ++level) {
        m_mapSelectedTemp.clear();
        Nearest above, below;
        for (const auto& [key, s] : candidates) {
            auto* sep = dynamic_cast<CDB_Separator*>(s->GetIDPtr().MP);
            const CDB_QDpCharacteristic* ch = sep ? sep->GetQDpCharacteristic() : nullptr;
            if (!ch || !MatchesKey(*sep, kSeparatorMasks[level], *small))
                continue;
            const double qNom = ch->GetQnom();
            // An undefined nominal flow takes no part in the choice.
            if (qNom != -1.0) {
                if (qNom > q && qNom - q < above.distance)
                    above = {s, qNom - q};
                if (q >= qNom && q < ch->GetQmax() && q - qNom < below.distance)
                    below = {s, q - qNom};
            }
            InsertRanked(m_mapSelectedTemp, sep, s);
        }
        CSelectedBase* best = above.suggestion ? above.suggestion : below.suggestion;
        if (best) {
            best->SetFlag(CSelectedBase::eBest, true);
            if (level > 0)
                best->SetFlag(CSelectedBase::eBatchRelaxed, true);
            break;
        }
    }
    return true;
}
