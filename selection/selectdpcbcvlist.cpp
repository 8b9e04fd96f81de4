/*
 * Picks combined valves for a flow and a Dp, then lists the globe shut-off valves that go with one
 * of them. SelectDpCBCV sifts the candidates by size window and flow, turns the survivors into
 * flagged suggestions and has the inherited ranking mark the best. SelectShutoffForView works with
 * the database and flow that such a run left in members, so it has to come after one. Clean clears
 * both.
 */
#include "selection/selectdpcbcvlist.h"

#include "catalogue/cvkinds.h"
#include "catalogue/specialchar.h"
#include "core/sortedlist.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"
#include "selection/selectshutofflist.h"

#include <climits>
#include <vector>

namespace {

const QString kDpCBCVTab = QStringLiteral("DPCBALCTRLVALV_TAB");
// The shut-off valves that go with a chosen valve: the globe valves of its companion family.
const QString kGlobeType = QStringLiteral("SHUTTYPE_GLOBE");
const QString kCompanionFamily = QStringLiteral("FAM_VRS");
} // namespace

CSelectDpCBCVList::CSelectDpCBCVList(const CWaterChar* pWaterChar, int option) : CSelectList(pWaterChar, option) {}

CSelectDpCBCVList::~CSelectDpCBCVList() { delete m_pSvList; }

void CSelectDpCBCVList::Clean()
{
    CSelectList::Clean();
    delete m_pSvList;
    m_pSvList = nullptr;
    m_pTADB = nullptr;
    m_iSizeShiftAbove = 0;
    m_iSizeShiftBelow = 0;
    m_dFlowDpCBCV = 0;
    m_dDpDpCBCV = 0;
    m_dDpExtraDpCBCV = 0;
}

int CSelectDpCBCVList::SelectDpCBCV(const CSortedList* pCandidates, bool* pClean, bool* pWide, double q, double Dp,
                                    double extraDp, const QString& pnID, int selectableMode)
{
    // The negated comparison also turns away a NaN flow.
    if (!pClean || !pWide || !(q > 0))
        return 0;
    const double E = extraDp < 0 ? 0.0 : extraDp;
    m_pTADB = dynamic_cast<CKelDatabase*>(GetCatalogueDatabase());
    if (m_mapPipes.empty() || !pCandidates || !m_pclTechParam || !m_pTADB || !m_pTADB->Get(kDpCBCVTab).MP)
        return 0;
    SizeWindow normal, wide;
    if (!GetSizeWindows(normal, wide))
        return 0;
    *pWide = false;
    m_iSizeShiftAbove = normal.shiftAbove;
    m_iSizeShiftBelow = normal.shiftBelow;
    TakePressureClass(pnID);
    TakeFluid();
    const double rho = m_dRho;

    const std::vector<CDB_DpCBCValve*> valves = TakeCandidates<CDB_DpCBCValve>(*pCandidates);
    *pClean = false;

    bool inNormal = false;
    bool clean = false;
    for (CDB_DpCBCValve* v : valves) {
        if (!FitsRun(*v, selectableMode, wide))
            continue;
        // Until a valve of the normal window turns up, one that fits the wide window raises
        // *pWide; from then on inNormal keeps later wide ones from raising it again, so the order
        // of the candidates does not matter.
        if (!inNormal)
            *pWide = true;
        if (!normal.Contains(v->GetSizeKey()))
            continue;
        // Set ahead of the flow and Dp tests: a valve of normal size that they drop still makes
        // *pWide false.
        inNormal = true;
        *pWide = false;
        const CDB_DpCBCVCharacteristic* ch = v->GetDpCBCVCharacteristic();
        const double dplMin = v->GetDplmin();
        const double excess = v->GetDpExcess(q);
        if (!ch || dplMin == -1.0 || excess == -1.0 || ch->GetQmax() < q)
            continue;
        const bool given = Dp > 0;
        const double reduced = given ? v->GetDpReduced(q, rho, Dp) : 0.0;

        auto* s = new CSelectedValve;
        s->Init(v->GetIDPtr());
        s->SetQ(m_dFlow);
        s->SetSetting(v->GetSettingForQ(q, rho, Dp));
        s->SetValue1(reduced);
        s->SetValue3(v->GetDpmin(q, rho, E));
        // Negated so that 0, a negative result and NaN all raise the flag.
        s->SetFlag(eDpReduced, !(reduced > 0));
        s->SetFlag(eDplLow, given && dplMin > Dp);
        s->SetFlag(eDplHigh, given && Dp > excess);
        FinishSuggestion(v, s, clean);
        // Read after FinishSuggestion, so bits set there count as well. The mask 0x1C18 is the
        // three flags above (0x1C00) plus 0x18.
        if ((s->GetFlags() & kWarningMask) == 0)
            *pClean = true;
    }

    // The largest setting above 0; a strictly larger one replaces it, so the first of equals stays.
    double bestSetting = 0;
    const CSelectedValve* pBest = nullptr;
    RankSelected(
        [&](CSelectedValve& s, CDB_KelProduct&) {
            if (s.GetSetting() > bestSetting) {
                bestSetting = s.GetSetting();
                // Keeping the address marks a single valve among equals: settings 20, 35, 35 leave
                // pBest on the first 35. With no setting above 0 it stays null and nothing is
                // marked.
                pBest = &s;
            }
            return true;
        },
        [&](const CSelectedValve& s, const CDB_KelProduct&) { return &s == pBest; });
    m_dFlowDpCBCV = q;
    m_dDpDpCBCV = Dp;
    m_dDpExtraDpCBCV = E;
    return GetCount();
}

int CSelectDpCBCVList::SelectShutoffForView(const CSelectedBase* pSuggestion)
{
    if (!pSuggestion)
        return 0;
    if (!dynamic_cast<const CDB_DpCBCValve*>(pSuggestion->GetIDPtr().MP))
        return -1;
    if (!m_pTADB || !m_pclWaterChar)
        return 0;
    delete m_pSvList;
    m_pSvList = new CSelectShutoffList(m_pclWaterChar, m_iOption);
    CSortedList candidates;
    m_pTADB->GetSvList(&candidates, kGlobeType, kCompanionFamily, QString(), QString(), QString(), m_iOption, 0, INT_MAX, 0);
    // The new list gets this list's pipe and the flow of the last run here, before GetFlow below
    // is asked for that flow.
    m_pSvList->SelectPipes(m_pclLastPipeSeries, m_pclLastPipe, m_dFlowDpCBCV);
    bool noneInWindow = false;
    bool best = false;
    m_pSvList->SelectSv(&candidates, noneInWindow, m_pSvList->GetFlow(), best);
    return m_pSvList->GetCount();
}
