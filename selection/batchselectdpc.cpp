#include "selection/batchselectdpc.h"

#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "core/hydraulics.h"
#include "core/sortedlist.h"
#include "project/techparam.h"
#include "selection/batchselcriteria.h"
#include "selection/batchselectbv.h"
#include "selection/keldatabase.h"
#include "selection/selectdpclist.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {
using TP = CDS_TechnicalParameter;

constexpr int kBatchContext = 1;
constexpr int kBranch = 0;
constexpr int kSecondary = 1;
constexpr int kRecordsLocation = -1;
} // namespace

CBatchSelectDpCList::CBatchSelectDpCList(const CWaterChar* pWaterChar, int option, CBatchCandidateCache* pCache)
    : CBatchSelectBaseList(pWaterChar, option, pCache)
{
}

CBatchSelectDpCList::~CBatchSelectDpCList()
{
    delete m_pclBvList;
    m_pclBvList = nullptr;
}

void CBatchSelectDpCList::Clean()
{
    CBatchSelectBaseList::Clean();
    delete m_pclBvList;
    m_pclBvList = nullptr;
    m_dDpToStabilize = 0;
    m_dCvKvs = 0;
}

int CBatchSelectDpCList::SelectDpC(double q, double branchDp, double cvKvs, const BatchSelCriteria* pCriteria,
                                   const BatchSelCriteria* pBvCriteria)
{
    if (!pBvCriteria)
        return eBadInput;
    if (const int code = BeginRun(q, pCriteria))
        return code;
    // After the pipe step: its Clean resets both values.
    m_dDpToStabilize = branchDp;
    m_dCvKvs = cvKvs;
    m_pclBvCriteria = pBvCriteria;
    const int code = FinishRun(DoSelectDpC());
    if (m_pclBestProduct)
        SelectBvForDpC();
    return code;
}

double CBatchSelectDpCList::GetDpToStabilize(int mvLocation) const
{
    if (!m_pclCriteria)
        return -1.0;
    // Method: B = the branch Dp, or Dp = rho (36000 q / Kvs)^2 across the control valve.
    double B = 0;
    if (m_pclCriteria->DpStab == kBranch) {
        B = m_dDpToStabilize;
    } else {
        // No Dp follows from a Kvs that is no positive number (the formula would give 0).
        if (!(m_dCvKvs > 0) || !std::isfinite(m_dCvKvs))
            return -1.0;
        B = CalcDpFromQKv(m_dFlow, m_dCvKvs, m_dRho);
    }
    if (!(B >= 0) || !std::isfinite(B))
        return -1.0;
    if (mvLocation == kRecordsLocation)
        mvLocation = m_pclCriteria->MvLoc;
    if (mvLocation == kSecondary)
        return B + (m_pclTechParam ? m_pclTechParam->GetValue(TP::eValvMinDp) : 0);
    return B;
}

bool CBatchSelectDpCList::DoSelectDpC()
{
    if (!m_pclScheme2WDBV3 || !m_pclSchemeCateg || !m_pclPipe || !m_pclCriteria || !m_pclProductDB || !m_pclTechParam)
        return false;
    const double D = GetDpToStabilize(kRecordsLocation);
    if (D < 0)
        return false;
    int highest = 0, lowest = 0;
    if (!GetSizeRange(highest, lowest))
        return false;
    CSortedList own;
    const auto key = [&] { return QStringLiteral("DPC|%1").arg(m_pclCriteria->DpCLoc); };
    const CSortedList& list = Candidates(key, own, [&](CSortedList& l) {
        m_pclProductDB->GetDpCList(&l, m_pclCriteria->DpCLoc, QString(), QString(), QString(), QString(), QString(),
                                   QString(), kBatchContext, 0, INT_MAX, 0);
    });
    m_mapSizePriority.clear();
    m_mapSelectedTemp.clear();

    const double q = m_dFlow;
    const double rho = m_dRho;
    std::vector<CDB_DpController*> controllers;
    list.ForEach([&](const QString&, double, void* data) {
        if (auto* dpc = dynamic_cast<CDB_DpController*>(static_cast<CData*>(data)))
            controllers.push_back(dpc);
    });
    // Size key -> suggestion, owned here until it is kept.
    std::multimap<int, std::unique_ptr<CSelectedValve>> bySize;
    for (CDB_DpController* dpc : controllers) {
        const CDB_DpCCharacteristic* ch = dpc->GetDpCCharacteristic();
        if (!ch || ch->GetDplmin() == -1.0 || ch->GetDplmax() == -1.0)
            continue;
        if (ch->GetQmin(rho, D) > q || q > ch->GetQmax(rho))
            continue;
        // Only a controller that can hold D gets its Dp fully open; the others are dropped below.
        double dpFO = -1.0;
        if (ch->GetDplmax() >= D)
            ch->GetDpFullyOpen(q, &dpFO, rho);
        auto s = std::make_unique<CSelectedValve>();
        InitSuggestion(*s, *dpc);
        s->SetValue1(dpFO);
        bySize.emplace(dpc->GetSizeKey(), std::move(s));
    }
    if (bySize.empty())
        return false;
    RestrictToExactBounds(bySize, lowest, highest);
    if (bySize.empty())
        return false;

    const double minDpFO = m_pclTechParam->GetValue(TP::eDpCMinDp);
    const double B = GetDpToStabilize(kBranch);
    const bool primary = m_pclCriteria->MvLoc != kSecondary;
    KeyMap byDpFO;
    for (auto& [size, s] : bySize) {
        auto* dpc = dynamic_cast<CDB_DpController*>(s->GetIDPtr().MP);
        if (!dpc || !dpc->GetDpCCharacteristic() || s->GetValue1() < minDpFO || B > dpc->GetDplmax())
            continue;
        // The controller cannot go down to the branch Dp: its measuring valve takes the rest.
        if (m_dDpToStabilize > 0 && m_pclCriteria->MvLoc == 0 && dpc->GetDplmin() > B)
            s->SetFlag(CSelectedBase::eBatchDpC, true);
        byDpFO.emplace(s->GetValue1(), s.get());
        m_vecSuggestions.push_back(s.release());
    }
    bySize.clear();

    CSelectedBase* best = ChooseFirstMatch(InOrder(byDpFO), kDpCMasks);
    if (best && (!primary || best->IsFlagSet(CSelectedBase::eBatchDpC))) {
        auto* v = static_cast<CSelectedValve*>(best);
        const auto* dpc = static_cast<CDB_DpController*>(best->GetIDPtr().MP);
        v->SetValue2(std::max(m_pclTechParam->GetValue(TP::eValvMinDp), dpc->GetDplmin() - B));
    }
    return true;
}

bool CBatchSelectDpCList::SelectBvForDpC()
{
    auto* dpc = m_pclBestProduct ? dynamic_cast<CDB_DpController*>(m_pclBestProduct->GetIDPtr().MP) : nullptr;
    auto* best = dynamic_cast<CSelectedValve*>(m_pclBestProduct);
    if (!dpc || !best || !m_pclProductDB)
        return false;
    delete m_pclBvList;
    m_pclBvList = new CBatchSelectBvList(m_pclWaterChar, m_iOption);
    // The measuring valves depend on the controller alone.
    CSortedList own;
    const auto key = [&] { return QStringLiteral("DPCMV|") + dpc->GetID(); };
    const CSortedList& candidates = Candidates(key, own, [&](CSortedList& list) {
        CSelectDpCList::CollectMeasuringValves(*m_pclProductDB, *dpc, m_pclTechParam, m_iOption, list);
    });
    m_pclBvList->SelectBv(m_dFlow, best->GetValue2(), m_pclBvCriteria, &candidates);
    return true;
}
