// The actuator of a batch row's control valve (CBatchSelectBaseList, declared in batchselect.h).

#include "selection/batchselect.h"

#include "catalogue/actuator.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "core/sortedlist.h"
#include "selection/batchselcriteria.h"
#include "selection/keldatabase.h"

#include <cfloat>

namespace {
// The batch grids ask in the context of the selection dialogs.
constexpr int kBatchContext = 1;
// The kind of close-off characteristic that gives a Dp for a force or torque.
constexpr int kCloseOffByForce = 0;
} // namespace

int CBatchSelectBaseList::CollectActuators(CDB_ControlValve* pValve, std::multimap<double, CDB_Actuator*>* pMap,
                                           bool packages)
{
    if (!pValve)
        return 0;
    if (pMap)
        pMap->clear();
    if (!m_pclProductDB)
        return 0;
    const CDB_CloseOffChar* pCloseOff = pValve->GetCloseOffChar();
    CRankList actuators;
    if (m_pclProductDB->GetActuatorListForCv(&actuators, pValve, packages, kBatchContext) == 0)
        return 0;
    const auto closeOffDp = [&](const CDB_Actuator& a) {
        return pCloseOff && pCloseOff->GetSecondInt() == kCloseOffByForce ? pCloseOff->GetCloseOffDp(a.GetMaxForceTorque(0))
                                                                          : -1.0;
    };
    const auto sweep = [&](auto&& fn) {
        QString text;
        void* data = nullptr;
        for (int more = actuators.GetFirst(text, data); more; more = actuators.GetNext(text, data))
            if (auto* a = dynamic_cast<CDB_Actuator*>(static_cast<CData*>(data)))
                fn(*a, closeOffDp(*a));
    };
    std::multimap<double, CDB_Actuator*> local;
    // Those that close the valve against the row's Dp.
    sweep([&](CDB_Actuator& a, double dp) {
        if (dp >= m_dDp)
            local.emplace(dp, &a);
    });
    if (local.empty()) {
        // None does: the strongest closers, every actuator when none has a close-off Dp.
        double largest = -1.0;
        sweep([&](CDB_Actuator& a, double dp) {
            if (dp > largest) {
                local.clear();
                largest = dp;
            }
            if (dp == largest)
                local.emplace(dp, &a);
        });
    }
    if (pMap)
        *pMap = local;
    return int(local.size());
}

CDB_Actuator* CBatchSelectBaseList::GetBestActuator(CDB_ControlValve* pValve)
{
    if (!pValve || !m_pclProductDB)
        return nullptr;
    const BatchSelCriteria none;
    const BatchSelCriteria& c = m_pclCriteria ? *m_pclCriteria : none;
    for (const bool packages : {true, false}) {
        CDB_ControlValve::ActuatorMap collected;
        if (CollectActuators(pValve, &collected, packages) == 0)
            continue;
        CDB_ControlValve::ActuatorMap kept;
        if (packages) {
            // Set actuators count only when the valve lists them too.
            if (pValve->GetCompatibleActuators(&collected, &kept) == 0)
                continue;
        } else {
            kept = collected;
        }
        CRankList candidates;
        for (const auto& [dp, a] : kept)
            candidates.Add(a->GetName(), dp, static_cast<CData*>(a), true, true);

        // The wishes relaxed one by one: fail-safe, then signal, then everything.
        const struct {
            const QString* supply;
            const QString* signal;
            int failSafe;
        } attempts[] = {
            {&c.ActPowerSupplyID, &c.ActInputSignalID, pValve->GetActrFailSafe(c.ActFailSafe)},
            {&c.ActPowerSupplyID, &c.ActInputSignalID, -1},
            {&c.ActPowerSupplyID, nullptr, -1},
            {nullptr, nullptr, -1},
        };
        CRankList filtered;
        for (const auto& at : attempts) {
            filtered.PurgeAll();
            if (m_pclProductDB->GetActuatorList(&filtered, &candidates, at.supply ? *at.supply : QString(),
                                                at.signal ? *at.signal : QString(), at.failSafe, kBatchContext) > 0)
                break;
        }
        // The weakest; only a strictly smaller force or torque replaces, so the first of equals stays.
        CDB_Actuator* best = nullptr;
        double weakest = DBL_MAX;
        QString text;
        void* data = nullptr;
        for (int more = filtered.GetFirst(text, data); more; more = filtered.GetNext(text, data)) {
            auto* a = dynamic_cast<CDB_Actuator*>(static_cast<CData*>(data));
            if (a && a->GetMaxForceTorque(0) < weakest) {
                weakest = a->GetMaxForceTorque(0);
                best = a;
            }
        }
        if (best)
            return best;
    }
    return nullptr;
}
