/*
 * Computes the fully open pressure drop of each shut-off valve in the size window and marks those
 * that come nearest the project's minimum valve pressure drop. SelectSv first has StartRun set up
 * the window, then fills m_mapSelectedTemp, and finally lets the ranking find the least distance
 * before it marks. The best's pressure drop and distance stay in members for the getters after the
 * run.
 */
#include "selection/selectshutofflist.h"

#include "catalogue/characteristic.h"
#include "catalogue/valves.h"
#include "core/sortedlist.h"
#include "project/techparam.h"
#include "project/waterchar.h"

#include <climits>
#include <cmath>
#include <vector>

namespace {
const QString kShutoffTab = QStringLiteral("SHUTOFF_TAB");
} // namespace

CSelectShutoffList::CSelectShutoffList(const CWaterChar* pWaterChar, int option)
    : CSelectedProductList(pWaterChar, option)
{
}

CSelectShutoffList::~CSelectShutoffList() = default;

void CSelectShutoffList::Clean()
{
    CSelectedProductList::Clean();
    m_iSizeShiftAbove = 0;
    m_iSizeShiftBelow = 0;
}

int CSelectShutoffList::SelectSv(const CSortedList* pCandidates, bool& noneInWindow, double q, bool& best)
{
    best = false;
    SizeWindow window;
    if (!pCandidates || !StartRun(kShutoffTab, window))
        return 0;
    m_iSizeShiftAbove = window.shiftAbove;
    m_iSizeShiftBelow = window.shiftBelow;
    const double rho = m_pclWaterChar->GetDens();
    const double nu = m_pclWaterChar->GetKinVisc();
    const double valvMinDp = m_pclTechParam->GetValue(CDS_TechnicalParameter::eValvMinDp);

    const std::vector<CDB_ShutoffValve*> valves = TakeCandidates<CDB_ShutoffValve>(*pCandidates);

    noneInWindow = true;
    m_dDpBestSv = 0;
    m_dDistBestSv = DBL_MAX;
    for (CDB_ShutoffValve* sv : valves) {
        if (!window.Contains(sv->GetSizeKey()))
            continue;
        // Cleared by the size alone, so a valve in the window that is passed over below for want
        // of a pressure drop still counts as found.
        noneInWindow = false;
        const CDB_ValveCharacteristic* ch = sv->GetValveCharacteristic();
        const double Dp = ch ? ch->GetDpFullyOpen(q, rho, nu, 0) : -1.0;
        if (Dp == -1.0)
            continue;
        auto* s = new CSelectedValve;
        s->Init(sv->GetIDPtr());
        s->SetQ(q);
        s->SetDp(Dp);
        s->SetFlag(CSelectedBase::eNotBestPriority, true);
        InsertSorted(m_mapSelectedTemp, sv, s);
    }

    RankSuggestions<CSelectedValve>(
        [&](CSelectedValve& v, CDB_KelProduct&) {
            const double d = std::fabs(v.GetDp() - valvMinDp);
            v.SetDistance(d);
            // On equal distances the first valve visited wins: with a target of 1000 Pa and drops
            // of 900 and 1100 Pa, both 100 away, only the drop seen first becomes the best.
            if (d < m_dDistBestSv) {
                m_dDistBestSv = d;
                m_dDpBestSv = v.GetDp();
            }
            return true;
        },
        [&](const CSelectedValve& v, const CDB_KelProduct&) {
            // Compares the pressure drop and not the distance. The DBL_MAX test keeps the initial
            // m_dDpBestSv of 0 from matching a valve with no drop when no best was found.
            const bool isBest = m_dDistBestSv != DBL_MAX && v.GetDp() == m_dDpBestSv;
            best = best || isBest;
            return isBest;
        });
    return GetCount();
}
