/*
 * Selects differential-pressure controllers for a flow, then the measuring valves to go beside a
 * chosen one. SelectDpC tests the Dp against each controller's range and stores in value 2 of the
 * suggestion the Dp meant for the measuring valve. SelectMvForDpC draws its candidates from the
 * catalogue and SelectMvFromSet from given sets; both start a fresh list with NewMvList and end in
 * SelectMvForDpCValve. That step reads the location and Dp kept by the last SelectDpC, which
 * therefore has to run first.
 */
#include "selection/selectdpclist.h"

#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/productset.h"
#include "catalogue/values.h"
#include "core/hydraulics.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"

#include <algorithm>
#include <cfloat>
#include <climits>

namespace {
using TP = CDS_TechnicalParameter;

const QString kDpCTab = QStringLiteral("DPCONTR_TAB");
// The venturi family is measured by its own instrument, never offered beside a controller.
const QLatin1String kVemoFamily("FAM_VEMO");

// The measuring-valve list: the selection list, able to drop the valves that would take more
// than the controller leaves them.
class CMeasuringValveList : public CSelectList {
public:
    using CSelectList::CSelectList;
    void DropAbove(double Dp)
    {
        for (auto it = m_mapSelected.begin(); it != m_mapSelected.end();) {
            auto* v = dynamic_cast<CSelectedValve*>(it->second);
            if (v && v->GetDp() > Dp) {
                // The map owns its suggestions, so the object goes before its entry; erase returns
                // the next position, as the old iterator is no longer usable.
                delete it->second;
                it = m_mapSelected.erase(it);
            } else {
                ++it;
            }
        }
        // The cursor may have stood on an erased entry.
        m_itSelected = m_mapSelected.end();
    }
};

CDB_DpController* ControllerOf(const CSelectedValve* s)
{
    // Null both without a suggestion and for another product, which is why SelectMvForDpC tests
    // pDpC first to tell 0 from -1.
    return s ? dynamic_cast<CDB_DpController*>(s->GetIDPtr().MP) : nullptr;
}
} // namespace

CSelectDpCList::CSelectDpCList(const CWaterChar* pWaterChar, int option) : CSelectList(pWaterChar, option) {}

CSelectDpCList::~CSelectDpCList() { delete m_pMvList; }

void CSelectDpCList::Clean()
{
    CSelectList::Clean();
    delete m_pMvList;
    m_pMvList = nullptr;
    m_pTADB = nullptr;
    m_iSizeShiftAbove = 0;
    m_iSizeShiftBelow = 0;
    m_dFlowMv = 0;
    m_dDpl = 0;
}

int CSelectDpCList::SelectDpC(const CSortedList* pCandidates, bool& clean, int stabilisedOn, int mvLocation,
                              bool dpKnown, double q, double dpOrKvs, const QString& pnID, int selectableMode,
                              bool checkDplmin)
{
    clean = false;
    m_pTADB = dynamic_cast<CKelDatabase*>(GetCatalogueDatabase());
    if (m_mapPipes.empty() || !pCandidates || !m_pclTechParam || !m_pTADB || !m_pTADB->Get(kDpCTab).MP)
        return 0;
    SizeWindow window;
    if (!GetSizeWindow(window))
        return 0;
    window.RaiseToDn15();
    m_iSizeShiftAbove = window.shiftAbove;
    m_iSizeShiftBelow = window.shiftBelow;
    TakePressureClass(pnID);
    TakeFluid();
    const double rho = m_dRho;
    const double valvMinDp = m_pclTechParam->GetValue(TP::eValvMinDp);
    const double minAuthority = m_pclTechParam->GetValue(TP::eCvMinAuthor);
    const bool hide = m_pclTechParam->GetInt(TP::eDpCHide) != 0;
    const double hideBelowDp = m_pclTechParam->GetValue(TP::eDpCMinDp);

    const std::vector<CDB_DpController*> controllers = TakeCandidates<CDB_DpController>(*pCandidates);

    for (CDB_DpController* dpc : controllers) {
        CDB_DpCCharacteristic* ch = dpc->GetDpCCharacteristic();
        if (!ch || !FitsRun(*dpc, selectableMode, window))
            continue;
        const double dplMin = dpc->GetDplmin();
        const double dplMax = dpc->GetDplmax();
        if (dplMin == -1.0 || dplMax == -1.0)
            continue;
        // With a known Dp the value is the same for each controller, since it depends on q,
        // dpOrKvs and rho alone. 0 stands for an unknown Dp, and SelectMvForDpCValve relies on
        // that.
        m_dDpl = 0;
        int low = 0, high = 0;
        double mvDp = valvMinDp;
        if (dpKnown) {
            double T = dplMin;
            if (stabilisedOn == 1) {
                m_dDpl = CalcDpFromQKv(q, dpOrKvs, rho);
                const double PB = ch->GetPB(m_dDpl);
                // With an authority of 0.5 and Dplmin 10000, an absolute band of 6000 gives T =
                // 0.5 x 16000 = 8000 and a relative one of 0.4 gives 0.5 x 1.4 x 10000 = 7000.
                T = ch->IsPBAbsolute() ? minAuthority * (PB + dplMin) : minAuthority * (PB + 1) * dplMin;
            } else {
                m_dDpl = dpOrKvs;
            }
            if (checkDplmin && m_dDpl < dplMin && mvLocation == 0)
                low = 1;
            // Overrides case 1, so a Dp below both limits counts as case 2, which does not raise
            // eDplFirst. T still equal to Dplmin means there is no separate threshold, as on a
            // branch.
            if (T != dplMin && m_dDpl < T)
                low = 2;
            // The measuring valve makes up what Dpl lacks to Dplmin, but takes at least ValvMinDp:
            // with Dplmin 10000 and ValvMinDp 3000, a Dpl of 5000 gives 5000 and one of 8000 gives
            // 3000.
            if (mvLocation == 1)
                mvDp = std::max(dplMin - m_dDpl, valvMinDp);
            // With Dplmax 30000 and ValvMinDp 3000, a secondary measuring valve makes 28000 case
            // 1; 31000 becomes case 2 wherever the valve sits.
            if (m_dDpl > dplMax - valvMinDp)
                high = mvLocation == 1 ? 1 : 0;
            if (m_dDpl > dplMax)
                high = 2;
        }
        // Needs m_dDpl worked out above; a flow exactly on either limit is kept.
        if (ch->GetQmin(rho, m_dDpl) > q || q > ch->GetQmax(rho))
            continue;
        double dpFull = -1.0;
        if (!ch->GetDpFullyOpen(q, &dpFull, rho) || dpFull == -1.0)
            continue;

        auto* s = new CSelectedValve;
        s->Init(dpc->GetIDPtr());
        s->SetQ(m_dFlow);
        s->SetValue1(dpFull);
        s->SetValue2(mvDp);
        s->SetFlag(eDplLow, low != 0);
        s->SetFlag(eDplHigh, high != 0);
        s->SetFlag(eDplFirst, low == 1 || high == 1);
        // Too large for the flow: it would stabilise with less Dp than the project accepts.
        if (hide && hideBelowDp > dpFull) {
            // FinishSuggestion has not taken it over yet, so it is freed here.
            delete s;
            continue;
        }
        FinishSuggestion(dpc, s, clean);
    }

    double best = DBL_MAX;
    RankSelected(
        [&](CSelectedValve& v, CDB_KelProduct&) {
            // Applies even with hiding switched off: a controller at or below DpCMinDp stays in
            // the list but cannot be the best. With 3000 as the limit, 2500, 4000 and 6000 give
            // 4000.
            if (v.GetValue1() > hideBelowDp && v.GetValue1() < best)
                best = v.GetValue1();
            return true;
        },
        [&](const CSelectedValve& v, const CDB_KelProduct&) { return v.GetValue1() == best; });
    m_iMvLocation = mvLocation;
    m_dFlowMv = q;
    return GetCount();
}

bool CSelectDpCList::NewMvList()
{
    if (!m_pTADB || !m_pclWaterChar)
        return false;
    delete m_pMvList;
    m_pMvList = new CMeasuringValveList(m_pclWaterChar, m_iOption);
    m_pMvList->SelectPipes(m_pclLastPipeSeries, m_pclLastPipe, m_dFlowMv);
    return true;
}

int CSelectDpCList::SelectMvForDpC(const CSelectedValve* pDpC)
{
    if (!pDpC)
        return 0;
    CDB_DpController* dpc = ControllerOf(pDpC);
    if (!dpc)
        return -1;
    // Also guards the call below, which dereferences m_pTADB.
    if (!NewMvList())
        return 0;
    CSortedList candidates;
    CollectMeasuringValves(*m_pTADB, *dpc, m_pclTechParam, m_iOption, candidates);
    return SelectMvForDpCValve(dpc, pDpC->GetValue2(), &candidates);
}

void CSelectDpCList::CollectMeasuringValves(CKelDatabase& db, const CDB_DpController& dpc,
                                            const CDS_TechnicalParameter* pTech, int option, CSortedList& out)
{
    int lowest = 0, highest = INT_MAX;
    if (pTech && pTech->GetInt(TP::eMvWithSameSize) != 0)
        lowest = highest = dpc.GetSizeKey();
    auto* table = dynamic_cast<CTable*>(db.Get(kMeasValvTab).MP);
    if (!table)
        return;
    for (const IDPTR* p = &table->GetFirst(); p->MP; p = &table->GetNext()) {
        const auto* entry = dynamic_cast<const CDB_StringID*>(p->MP);
        if (!entry || entry->GetID1() == kVemoFamily)
            continue;
        // The family entry names the valve type its valves are of; the entry's text is a version
        // ID, taken as stored (an ID is never translated).
        const auto* family = dynamic_cast<const CDB_StringID*>(db.Get(entry->GetID1()).MP);
        // A missing family entry does not end the step; the query then runs with an empty type.
        const QString type = family ? family->GetID2() : QString();
        db.GetBvList(&out, type, entry->GetID1(), QString(), QString(), entry->GetStoredText(), option, lowest, highest,
                     0, false);
    }
}

int CSelectDpCList::SelectMvFromSet(const std::vector<CDB_Set*>& sets, const CSelectedValve* pDpC)
{
    if (sets.empty() || !pDpC)
        return 0;
    auto* dpc = dynamic_cast<CDB_DpController*>(sets.front() ? sets.front()->GetFirstIDPtr().MP : nullptr);
    if (!dpc || !NewMvList())
        return 0;
    CSortedList candidates;
    for (CDB_Set* set : sets) {
        auto* mv = set ? dynamic_cast<CDB_KelProduct*>(set->GetSecondIDPtr().MP) : nullptr;
        if (!mv)
            continue;
        const CDB_Characteristic* ch = mv->GetCharacteristic();
        candidates.Add(ch ? ch->GetID() : QString(), mv->GetSortKey(), mv);
    }
    return SelectMvForDpCValve(dpc, pDpC->GetValue2(), &candidates);
}

int CSelectDpCList::SelectMvForDpCValve(CDB_DpController* pDpC, double mvDp, const CSortedList* pCandidates)
{
    if (!m_pMvList || !pDpC)
        return 0;
    const double dplMin = pDpC->GetDplmin();
    const double dplMax = pDpC->GetDplmax();
    // On the secondary side the measuring valve takes what the controller's range leaves, unless
    // the range already has room for a further balancing-valve Dp.
    double target = 0;
    if (m_iMvLocation == 1) {
        const double further = m_pclTechParam ? m_pclTechParam->GetValue(TP::eValvRefDp) : 0;
        target = mvDp;
        // With Dplmax 30000, Dplmin 10000 and ValvRefDp 3000, a Dpl of 15000 leaves room (30000 >
        // 18000) and the target is 0; 28000 or 8000 keep mvDp.
        if (m_dDpl == 0 || (dplMax > m_dDpl + further && m_dDpl > dplMin))
            target = 0;
    }
    m_pMvList->SetMvLocation(m_iMvLocation);
    m_pMvList->SelectBv(pCandidates, QString(), target, false);
    // The cast holds because NewMvList creates this list as a CMeasuringValveList. With Dplmax
    // 30000 and Dpl 28000, valves that take more than 2000 go.
    if (m_iMvLocation == 1)
        static_cast<CMeasuringValveList*>(m_pMvList)->DropAbove(dplMax - m_dDpl);
    return m_pMvList->GetCount();
}
