#include "selection/batchselectbcv.h"

#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/pipe.h"
#include "core/hydraulics.h"
#include "core/sortedlist.h"
#include "project/techparam.h"
#include "selection/batchselcriteria.h"
#include "selection/keldatabase.h"

#include <climits>
#include <cmath>
#include <vector>

namespace {
using TP = CDS_TechnicalParameter;

// GetCvList's kind of the combined valves ("BALCTRLVALV_TAB") and its "any control-property type".
constexpr int kBCvKind = 3;
constexpr int kAnyCtrlPropType = 4;
constexpr int kBatchContext = 1;
constexpr int kOnOff = 1;
// Share of its Kvs a first-kind valve can use when its Dp fully open exceeds DpMin.
constexpr double kReducedKvsShare = 0.8;
// Pushes valves whose Dp fully open exceeds DpMax behind every other of their group.
constexpr double kOverDpMaxPenalty = 10000.0;
// A second-kind valve may exceed the needed Kv by this much (m3/h) and still fit.
constexpr double kKvTolerance = 0.0001;

// First kind: the last control-property integer is 2 or 3.
bool IsFirstKind(const CDB_ControlValve& v)
{
    const CDB_ControlProperties* p = v.GetCtrlProp();
    const int last = p ? p->GetValue(CDB_ControlProperties::kFieldCount - 1) : 0;
    return last == 2 || last == 3;
}

double SettingFor(const CDB_ValveCharacteristic& ch, double Kv)
{
    double s = -1.0;
    ch.GetSettingRaw(Kv, &s, 0);
    return s;
}
} // namespace

double CBatchSelectBCVList::DpMin() const
{
    if (!m_pclTechParam)
        return 0;
    const bool onOff = m_pclCriteria && m_pclCriteria->CtrlType == kOnOff;
    return m_pclTechParam->GetValue(onOff ? TP::eCVMinDpOnoff : TP::eCVMinDpProp);
}

int CBatchSelectBCVList::SelectBCv(double q, double Dp, const BatchSelCriteria* pCriteria)
{
    if (!(q > 0) || !std::isfinite(q) || !pCriteria)
        return eBadInput;
    // A Dp that is no number counts as none, as a Dp of 0 does.
    m_dDp = Dp > 0 && std::isfinite(Dp) ? Dp : 0;
    if (const int code = BeginRun(q, pCriteria))
        return code;
    const double Kv = CalcKvFromQDp(q, m_dDp > 0 ? m_dDp : DpMin(), m_dRho);
    return FinishRun(DoSelectBCv(Kv));
}

bool CBatchSelectBCVList::DoSelectBCv(double Kv)
{
    int highest = 0, lowest = 0;
    if (!m_pclPipe || !m_pclCriteria || !m_pclProductDB || !GetSizeRange(highest, lowest))
        return false;
    const double dpMin = DpMin();
    if (m_dDp <= 0)
        m_dDp = dpMin;
    const double dpMax = m_pclTechParam->GetValue(TP::eCVMaxDpProp);
    const bool small = m_pclPipe->GetSizeKey(m_pclProductDB) <= m_iDN50Key;
    const QString& typeID = small ? m_pclCriteria->Below65.TypeID : m_pclCriteria->Above50.TypeID;

    for (const bool loose : {false, true}) {
        if (loose) {
            // Only an on-off row without choice tries again, on fresh suggestions.
            if (m_pclCriteria->CtrlType != kOnOff)
                break;
            DestroySuggestions();
        }
        Group group1, group2;
        if (!Evaluate(Kv, loose, typeID, lowest, highest, dpMin, dpMax, group1, group2))
            continue;
        if (!group1.empty() && ChooseFirstMatch(InOrder(group1), kValveMasks))
            return true;
        if (!group2.empty() && ChooseFirstMatch(InOrder(group2), kValveMasks))
            return true;
    }
    return true;
}

bool CBatchSelectBCVList::Evaluate(double Kv, bool looseCtrlType, const QString& typeID, int lowest, int highest,
                                   double DpMin, double DpMax, Group& group1, Group& group2)
{
    CSortedList own;
    const auto key = [&] {
        return QStringLiteral("BCV|%1|%2|%3|").arg(int(looseCtrlType)).arg(m_pclCriteria->CvFunc).arg(m_pclCriteria->CtrlType)
            + typeID;
    };
    const CSortedList& valves = Candidates(key, own, [&](CSortedList& list) {
        m_pclProductDB->GetCvList(&list, kBCvKind, looseCtrlType, false, m_pclCriteria->CvFunc, typeID, QString(),
                                  QString(), QString(), QString(), QString(), kAnyCtrlPropType, m_pclCriteria->CtrlType,
                                  kBatchContext, 0, INT_MAX, 0, 0, false);
    });
    SizeMap bySize;
    const SizeMap& all = CandidatesBySize<CDB_ControlValve>(valves, bySize);
    const auto [first, last] = ExactBoundsRange(all, lowest, highest);
    const SizeMap candidates(first, last);
    if (candidates.empty())
        return false;
    m_mapSizePriority.clear();

    const double q = m_dFlow;
    for (const auto& [size, p] : candidates) {
        auto* v = static_cast<CDB_ControlValve*>(p);
        // Without characteristic no setting can be sought: such a valve is never suggested.
        const CDB_ValveCharacteristic* ch = v->GetValveCharacteristic();
        if (!ch)
            continue;
        CSelectedValve* s = NewValveSuggestion(*v);
        s->SetDp(m_dDp);
        // Method: DpFO = rho (36000 q / Kvs)^2, usable Kvs U = f Kvs, d = |Kv - U|.
        const double Kvs = v->GetKvs();
        const double dpFO = CalcDpFromQKv(q, Kvs, m_dRho);
        const bool first = IsFirstKind(*v);
        const double U = (first && DpMin < dpFO ? kReducedKvsShare : 1.0) * Kvs;
        double d = std::fabs(Kv - U);
        if (dpFO > DpMax)
            d += kOverDpMaxPenalty;
        double setting = -1.0;
        bool inGroup1 = false;
        if (first && U >= Kv) {
            setting = SettingFor(*ch, Kv);
            inGroup1 = !(ch->GetMinRecSetting() > setting || dpFO > DpMax);
        } else if (first) {
            setting = SettingFor(*ch, U);
        } else if (U - Kv <= kKvTolerance && dpFO < DpMax) {
            setting = SettingFor(*ch, U);
            inGroup1 = true;
        } else {
            setting = SettingFor(*ch, Kv);
        }
        s->SetSetting(setting);
        (inGroup1 ? group1 : group2).emplace(d, s);
    }
    return true;
}
