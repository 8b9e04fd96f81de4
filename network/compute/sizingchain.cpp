// The module's sizing chain: the change events and their fixed order of re-sizing, the sizing
// for a head, the circuit pressure drop and the smaller module operations of the same family.
#include "network/module/hydromod.h"

#include "network/module/fastcast.h"

#include "catalogue/circuitscheme.h"
#include "core/anchorpt.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "network/components/bv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"
#include "network/components/components.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/components/pump.h"
#include "network/components/termunit.h"
#include "network/compute/sizinghelpers.h"
#include "network/module/schemeroles.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"

using namespace schemerole;

namespace {
// The handler's finished mark; the state is idle at eceNone or here.
constexpr int kEventFinished = 29;
using sizing::EventsOff;
using sizing::SegmentLoss;
} // namespace

// Runs as a small state machine: m_eCurrentEvent holds the step being worked on, and each step
// names its successor until the state is kEventFinished or eceNone. Both of these count as idle,
// so the next event can start from either. An event arriving while a step is running is dropped,
// not queued, so a caller can't rely on it being handled later. An uninitialised module ignores
// events altogether.
void CDS_HydroMod::OnComponentChanged(ChangeEvent event, void* pComponent)
{
    if (!m_bInitialized)
        return;
    SetModule(bModule);
    if (!m_bEventsEnabled)
        return;
    // A state outside 0..29 counts as idle; a nested event of the module's own sizing is dropped.
    if (m_eCurrentEvent > eceNone && m_eCurrentEvent < kEventFinished)
        return;
    m_eCurrentEvent = event;
    m_pEventComponent = pComponent;
    if (event == eceNone)
        return;
    bool chain = false;
    // Each step names the next; the longest chain has five steps, the bound only guards that.
    for (int steps = 0; steps < 8 && m_eCurrentEvent != kEventFinished; ++steps) {
        const int current = m_eCurrentEvent;
        void* component = m_pEventComponent;
        int next = kEventFinished;
        void* nextComponent = nullptr;
        // Only these two events run the whole order: pipe, balancing valve, control valve,
        // differential pressure controller. For example, eceResize takes five steps and ends at
        // kEventFinished, while ecePipeSize started by itself has chain false and stops after the
        // balancing valve.
        if (current == eceResize || current == eceTUQ) {
            chain = true;
            next = ecePipeSerie;
        } else if (current == ecePipeSerie || current == ecePipeSize) {
            // A locked pipe keeps its size, but the chain still goes on to the valves.
            if (m_pCircuitPipe && !m_pCircuitPipe->IsLocked())
                m_pCircuitPipe->SetIDPtr(m_pCircuitPipe->SelectBestPipe(m_pCircuitPipe->GetRealQ()), false);
            next = eceBVType;
            nextComponent = m_pBv;
        } else if (current >= eceBV && current <= eceBVPN) {
            // The cast from void* is unchecked, so the sender of these events must pass a pointer
            // of exactly this type. The comparison afterwards limits the work to this module's own
            // balancing valves; a null or foreign pointer sizes nothing, yet the chain continues.
            auto* bv = static_cast<CBV*>(component);
            if (bv && (bv == m_pBv || bv == m_pBvBypass || bv == m_pBvSecondary)) {
                EventsOff off(*this);
                const int at = bv->GetLocated();
                // The place is marked invalid for the time of the sizing and valid again
                // afterwards. Keep the two calls paired, with no return between them, or the place
                // stays invalid.
                SetValidityFlag(quint16(at), false);
                // The bypass runs parallel to the load, so its valve has to take the load's own
                // pressure drop. The primary valve is sized here without a head, and is left alone
                // when the injection control mode is 2.
                if (at == eBVbyp)
                    bv->SetDpToTake(GetTUDp());
                else if (at == eBVprim && InjectionControlMode(GetSchemeCateg()) != 2)
                    bv->SetDpToTake(0.0);
                SetValidityFlag(quint16(at), true);
            }
            next = chain ? eceCV : kEventFinished;
        } else if (current >= eceDpC && current <= eceDpCPN) {
            if (m_pDpC) {
                EventsOff off(*this);
                SetValidityFlag(eDpC, false);
                m_pDpC->SelectBestDpC(0.0);
                SetValidityFlag(eDpC, true);
            }
        } else if (current == eceCVKvs) {
            next = eceNone;
        } else if (current >= eceCV && current <= eceCVPN) {
            // Only a control valve on the primary side (location 1) is sized here. No head is
            // known at this point, so it gets 0.0, as it does in SizeForHead without a head.
            if (m_pCv && m_pCv->GetCvLocation() == 1) {
                EventsOff off(*this);
                SetValidityFlag(eCV, false);
                m_pCv->SizeCv(0.0);
                SetValidityFlag(eCV, true);
            }
            next = chain ? eceDpCType : kEventFinished;
        } else if (current >= eceShutOffValves && current <= eceShutoffValvePN) {
            auto* sv = static_cast<CSV*>(component);
            if (sv && (sv == m_pSvSupply || sv == m_pSvReturn)) {
                EventsOff off(*this);
                const int at = sv->GetLocation();
                SetValidityFlag(quint16(at), false);
                sv->Resize();
                SetValidityFlag(quint16(at), true);
            }
        } else if (current == eceTUDp || current == ecePipeLength || current == eceBypBvAdded || current == 28) {
            // Nothing to size.
        } else {
            next = eceNone;
        }
        // The state moves on only after the step's work is done. Until then it holds the running
        // step, which is what makes the check at the top drop events sent by the components being
        // sized.
        m_eCurrentEvent = next;
        m_pEventComponent = nextComponent;
        if (next == eceNone)
            break;
    }
}

// Takes the fixed losses off the head and gives what is left to one adjustable part, chosen in
// this order: controller, balancing valve, primary control valve, or the load of a module without
// any of these. Example with a balancing valve: head 20000 Pa, shut-off valve 500, pipe 1500, load
// 10000 and an ordinary control valve 5000 leave 3000 for the balancing valve. A head of 0 or less
// skips the deductions and sizes without a head.
void CDS_HydroMod::SizeForHead(double head, bool final, bool primary)
{
    // Saved because a final run locks everything for its duration. The locks are put back only at
    // the very end, so an early return added in between would leave the module fully locked.
    const quint16 locks = m_Lock;
    if (final) {
        // The valves keep their products; only their settings follow the head.
        m_Lock = eALL;
        if (bModule && m_pTermUnit && m_qd != m_pTermUnit->m_dReferenceQ)
            m_pTermUnit->SetQ(m_pTermUnit->m_dReferenceQ, false);
    }
    const bool injection = IsInjectionCircuit();
    if (head <= 0.0 && m_pPump && primary && !injection)
        m_pPump->SetHmin(0.0);
    double h = head;
    if (h > 0.0) {
        // Shut-off valves lie in series with whichever part is sized below, so they come off
        // first. One without a product counts as no loss.
        for (const CSV* sv : {m_pSvReturn, m_pSvSupply}) {
            if (sv && !sv->GetIDPtr().ID.isEmpty())
                h -= sv->GetDp();
        }
    }
    // A module's circuit pipe stands for its children's distribution, unless it injects.
    const bool ownPipe = !bModule || injection;
    const bool cvPrimary = m_pCv && m_pCv->GetCvLocation() == 1;
    const bool cvStabilised = m_pCv && (m_pCv->IsPICv() || m_pCv->IsDpCBCV());
    if (m_pDpC) {
        // The load is not deducted in this branch, unlike in the others with a valve: the
        // controller is sized on the head at its place, after the shut-off valves and the pipe.
        if (h > 0.0 && ownPipe)
            h -= SegmentLoss(m_pCircuitPipe);
        // This method does not set m_eCurrentEvent, so the handler's busy check would not stop an
        // event raised by the sizing. Events are therefore held off around each valve call.
        EventsOff off(*this);
        m_pDpC->SizeDpC(h);
    } else if (m_pBv) {
        if (h > 0.0) {
            if (ownPipe)
                h -= SegmentLoss(m_pCircuitPipe);
            h -= GetTUDp();
        }
        bool done = false;
        if (cvPrimary) {
            EventsOff off(*this);
            // This is also reached with a positive head when the losses above have used it up.
            if (h <= 0.0) {
                m_pCv->SizeCv(0.0);
            } else if (cvStabilised) {
                // A pressure-independent valve takes the rest itself, after the balancing valve's
                // present drop. That drop was an input here, so done keeps the balancing valve
                // from being set again below.
                m_pCv->SizeCv(h - m_pBv->GetDp());
                done = true;
            }
        }
        if (!done) {
            // A control valve in series takes its own Dp first; the balancing valve takes the rest.
            if (h > 0.0 && cvPrimary && HasCv(true))
                h -= m_pCv->GetDp();
            EventsOff off(*this);
            m_pBv->SetDpToTake(h);
        }
    } else if (cvPrimary) {
        EventsOff off(*this);
        if (h > 0.0) {
            if (ownPipe)
                h -= SegmentLoss(m_pCircuitPipe);
            h -= GetTUDp();
            // A stabilised valve is sized for the remaining head, while an ordinary one only gets
            // its setting adapted to it.
            if (cvStabilised)
                m_pCv->SizeCv(h);
            else
                m_pCv->SizeSetting(h);
        } else {
            m_pCv->SizeCv(0.0);
        }
    } else if (bModule && h > 0.0) {
        if (injection)
            h -= SegmentLoss(m_pCircuitPipe);
        // With no valve to absorb the head, the module passes the remainder on as the pressure
        // drop of its load.
        if (m_pTermUnit)
            m_pTermUnit->SetDp(etudpDp, h, 0.0, true);
    }
    if (final)
        m_Lock = locks;
}

// Adds up the parts that SizeForHead takes off the head. With load 10000 Pa, pipe 1500, shut-off
// valve 500, balancing valve 3000 and primary control valve 5000, the result is 20000. With
// minimum set, the balancing valve counts fully open and the controller or control valve counts at
// its least drop; the other parts stay the same.
double CDS_HydroMod::GetDpCircuit(bool minimum) const
{
    // Without a load or a circuit pipe the result is 0, even if valves are present.
    if (!m_pTermUnit || !m_pCircuitPipe)
        return 0.0;
    const CDB_CircuitScheme* sch = GetCircuitScheme();
    double tu = GetTUDp();
    double pipe = 0.0;
    if ((!bModule || IsInjectionCircuit()) && !IsCategPDG())
        pipe = SegmentLoss(m_pCircuitPipe);
    double sv = 0.0;
    for (const CSV* p : {m_pSvSupply, m_pSvReturn}) {
        if (p && !p->GetIDPtr().ID.isEmpty())
            sv += p->GetDp();
    }
    double bv = 0.0;
    if (HasBv(true))
        bv = minimum ? m_pBv->GetDpFullOpening(false) : m_pBv->GetDp();
    double valve = 0.0;
    if (HasDpC(true)) {
        valve = (minimum ? m_pDpC->GetDpMin(true) : m_pDpC->GetDp()) + m_pDpC->GetDpToStabilize(-1);
        // What the controller holds already contains the valve or the load inside it.
        if (BvPlacementFlag(sch) == 1)
            bv = 0.0;
        if (DpStabilisationMode(sch) == 0)
            tu = 0.0;
    } else if (!m_pDpC && HasCv(true) && m_pCv->GetCvLocation() == 1) {
        valve = minimum ? m_pCv->GetDpMin(true) : m_pCv->GetDp();
    }
    return tu + pipe + sv + bv + valve;
}

double CDS_HydroMod::GetCvDpMin() const
{
    return m_pTechParams ? m_pTechParams->GetValue(CDS_TechnicalParameter::eCVMinDpProp) : 0.0;
}

// A component that is absent never makes the module incomplete; only one that exists and is
// selected by the mask can. The return distribution pipe is looked at only for return type 1.
bool CDS_HydroMod::IsCompletelyDefined(int mask) const
{
    const std::pair<int, const CPipes*> pipes[] = {{ePipePrim, m_pCircuitPipe},
                                                   {ePipeSec, m_pSecondaryPipe},
                                                   {ePipeDistS, m_pDistSupplyPipe},
                                                   {ePipeDistR, m_ReturnType == 1 ? m_pDistReturnPipe : nullptr}};
    for (auto [bit, p] : pipes) {
        if ((mask & bit) && p && !p->IsPipeDefined())
            return false;
    }
    // The load is checked whatever the mask says, so even a mask of 0 can give false.
    if (m_pTermUnit && !m_pTermUnit->IsDefined())
        return false;
    const std::pair<int, const CBase*> valves[] = {{eBVprim, m_pBv},    {eBVbyp, m_pBvBypass},       {eBVsec, m_pBvSecondary},
                                                   {eDpC, m_pDpC},      {eCV, m_pCv},                {eSVsupply, m_pSvSupply},
                                                   {eSVreturn, m_pSvReturn}};
    for (auto [bit, p] : valves) {
        if ((mask & bit) && p && !p->IsCompletelyDefined())
            return false;
    }
    return true;
}

double CDS_HydroMod::GetQPrimary() const { return m_pTermUnit ? m_pTermUnit->m_dPrimaryQ : 0.0; }
double CDS_HydroMod::GetQRef() const { return m_pTermUnit ? m_pTermUnit->m_dReferenceQ : 0.0; }

void CDS_HydroMod::ResizeShutoffValves()
{
    for (CSV* sv : {m_pSvSupply, m_pSvReturn}) {
        if (sv)
            sv->Resize();
    }
}

void CDS_HydroMod::ResetDiversityTree(CDS_HydroMod* pModule)
{
    if (!pModule)
        return;
    // The recursion goes through the children first, so a call on any module covers its whole
    // subtree.
    for (CDS_HydroMod* child : pModule->ChildModules())
        ResetDiversityTree(child);
    pModule->SetDiversityFactor(-1.0);
    if (pModule->m_pDistSupplyPipe)
        pModule->m_pDistSupplyPipe->SetDiversityApplied(false);
    else if (pModule->m_ReturnType == 1 && pModule->m_pDistReturnPipe)
        pModule->m_pDistReturnPipe->SetDiversityApplied(false);
}

// Every check that can fail comes before the first change, so a false result leaves the flow,
// locks and products as they were. The balancing valve takes the product when there is one;
// otherwise the control valve does, provided it is of the kind IsKelCv accepts.
bool CDS_HydroMod::ApplyKordelValve()
{
    CKelDatabase* db = GetpKELDB();
    if (!db)
        return false;
    CRankList list;
    if (!db->GetKordelValveList(&list, KordelType, KordelSize))
        return false;
    QString text;
    void* data = nullptr;
    CData* product = list.GetFirst(text, data) ? static_cast<CData*>(data) : nullptr;
    const bool cvTakes = m_pCv && m_pCv->IsKelCv();
    if (!product || (!m_pBv && !cvTakes))
        return false;
    // The instrument's valve stands as measured: the computation must not replace it.
    if (m_pPrjParams)
        m_pPrjParams->SetFreezeHMCalc(true);
    if (Treatment == ett_Added && m_pTermUnit)
        m_pTermUnit->SetQ(m_qd, true);
    if (m_pBv) {
        // The place is locked before the flow and the product are set, so that no sizing they set
        // off finds it unlocked.
        SetLock(eBVprim, true, false, true);
        m_pBv->SetQ(m_qd);
        m_pBv->SetUserProduct(product->GetIDPtr());
    } else {
        SetLock(eCV, true, false, true);
        if (m_pCv->GetQ() != m_qd) {
            m_pCv->SetQ(m_qd);
            MarkModified();
        }
        m_pCv->SetUserProduct(product);
    }
    SetVDescrType(edt_KELDBValve);
    return true;
}

// Gives the pressure drop of everything in the control valve's branch except the valve itself.
// Example without any controller, valve on the primary side: valve 5000 Pa, load 10000, pipe 1500,
// balancing valve 3000 gives -5000 + 10000 + 1500 + 5000 + 3000 = 14500.
double CDS_HydroMod::GetCvBranchDp()
{
    if (!m_pCv)
        return 0.0;
    // A control valve counts when present and, from the catalogue, with a product.
    auto counts = [](const CDS_HydroMod* hm) { return hm->HasCv(true); };
    auto cvOnPrimary = [](const CDS_HydroMod* hm) { return hm->m_pCv && hm->m_pCv->GetCvLocation() == 1; };
    const bool primary = m_pCv->GetCvLocation() == 1;
    // Starts negative because the sums below count this valve along with the rest; the two amounts
    // cancel.
    double r = -m_pCv->GetDp();
    // A primary valve's branch reaches up to the module that FindDpCModule gives, whereas a
    // secondary valve's branch stays within its own module.
    CDS_HydroMod* d = primary ? FindDpCModule() : this;
    if (d != this) {
        // The distribution paths from this module up to, not including, the holder.
        CDS_HydroMod* hm = this;
        // The step limit only guards against a parent chain that never ends.
        for (int steps = 0; hm && hm != d && steps < 100000; ++steps) {
            r += hm->GetDistributionPathDp();
            hm = hm->GetParentModule();
        }
    }
    if (d == this && primary) {
        r += GetTUDp();
        // The pipe is left out when a controller is present, since SizeForHead deducts it before
        // sizing the controller: it lies outside the pressure that is held.
        if (!m_pDpC && !m_pCv->IsDpCBCV())
            r += SegmentLoss(m_pCircuitPipe);
    }
    if (!primary) {
        r += GetTUDp() + SegmentLoss(m_pSecondaryPipe);
    } else {
        const CDB_CircSchemeCateg* cat = d->GetSchemeCateg();
        if ((cat && !cat->m_bFlag) || d == this) {
            const CDB_CircuitScheme* dsch = d->GetCircuitScheme();
            if (d->IsDpStabilized()) {
                if (DpControlKind(GetCircuitScheme()) == 1) {
                    if (counts(d) && cvOnPrimary(d))
                        r += d->m_pCv->GetDp();
                    if (d->HasBv(true) && BvPlacementFlag(dsch) == 1)
                        r += d->m_pBv->GetDp();
                }
            } else if (d->HasDpC(true) && DpStabilisationMode(dsch) == 1) {
                r += d->m_pDpC->GetDp() + d->m_pDpC->GetDpToStabilize(-1);
                // The measuring valve on the primary side lies outside what the controller holds.
                if (d->HasBv(true) && BvPlacementFlag(dsch) == 0)
                    r += d->m_pBv->GetDp();
            } else {
                if (counts(d) && cvOnPrimary(d))
                    r += d->m_pCv->GetDp();
                if (d->HasBv(true))
                    r += d->m_pBv->GetDp();
            }
            return r;
        }
    }
    // Reached by a secondary valve, and by a primary one whose holder is another module with a
    // flagged category or none. In these cases the secondary balancing valve and a control valve
    // off the primary side are what is added.
    if (d->HasBvSec(true))
        r += d->m_pBvSecondary->GetDp();
    if (counts(d) && d->m_pCv && !cvOnPrimary(d))
        r += d->m_pCv->GetDp();
    return r;
}

// Looks for the catalogue scheme that fits the components the module now has, keeping the current
// scheme's category and function codes. The first match in table order wins, with no preference
// for the current scheme; if nothing fits, the scheme stays as it is.
void CDS_HydroMod::UpdateSchemeFromComponents()
{
    const CDB_CircuitScheme* cur = GetCircuitScheme();
    CDataBase* catalogue = GetCatalogueDatabase();
    auto* schemes = catalogue ? network_cast::FastCast<CTable>(catalogue->Get(QStringLiteral("CIRCSCHEME_TAB")).MP) : nullptr;
    if (!cur || !schemes)
        return;
    const CDB_CircSchemeCateg* curCat = cur->GetSchemeCateg();
    // "Has no such point": absent, or present but optional.
    auto lacks = [](const CDB_CircuitScheme* s, int f) { return !s->IsAnchorPtExist(f) || s->IsAnchorPtOptional(f); };
    // An existing valve needs its anchor point in the scheme, optional or not. A missing valve
    // accepts a scheme without the point or with an optional one, so a module without a balancing
    // valve still matches a scheme that merely allows it.
    auto bvRule = [&](const CDB_CircuitScheme* s, bool present, int f) { return present ? s->IsAnchorPtExist(f) : lacks(s, f); };
    const int curSide = SvSide(cur);
    const CDataIndex& index = schemes->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        const auto* s = network_cast::FastCast<const CDB_CircuitScheme>(index.At(i));
        if (!s)
            continue;
        const CDB_CircSchemeCateg* cat = s->GetSchemeCateg();
        if (curCat && (cat != curCat || InjectionSupplyMode(cat) != InjectionSupplyMode(curCat)))
            continue;
        if (StabilisationCode(s) != StabilisationCode(cur) || FirstGroupThird(s) != FirstGroupThird(cur) ||
            CvFunctionCode(s) != CvFunctionCode(cur))
            continue;
        // Stricter than the balancing valve rule: an optional controller point does not match a
        // module without a controller.
        if (s->IsAnchorPtExist(CAnchorPt::DpC) != (m_pDpC != nullptr))
            continue;
        if (!bvRule(s, m_pBv != nullptr, CAnchorPt::BV_P) || !bvRule(s, m_pBvSecondary != nullptr, CAnchorPt::BV_S))
            continue;
        if (m_pCv) {
            // The order of the tests matters: a valve that answers to IsPICv is matched as such
            // before the combined type is considered, and anything else needs the plain control
            // valve point.
            const int need = m_pCv->IsPICv() ? CAnchorPt::PICV : m_pCv->IsDpCBCV() ? CAnchorPt::DPCBCV : CAnchorPt::CV_P;
            if (!s->IsAnchorPtExist(need))
                continue;
        } else if (s->IsAnchorPtExist(CAnchorPt::CV_P) || s->IsAnchorPtExist(CAnchorPt::PICV) ||
                   s->IsAnchorPtExist(CAnchorPt::DPCBCV)) {
            continue;
        }
        // Placement and stabilisation codes are compared only when there is a controller, as they
        // make no difference to the match without one.
        if (m_pDpC && (BvPlacementFlag(s) != BvPlacementFlag(cur) || DpStabilisationMode(s) != DpStabilisationMode(cur)))
            continue;
        if (m_pCv && CvLocationCode(s) != CvLocationCode(cur))
            continue;
        const bool sv = s->IsAnchorPtExist(CAnchorPt::SV);
        if (m_pSvSupply ? !(sv && curSide == 1) : (sv && curSide == 1))
            continue;
        if (m_pSvReturn ? !(sv && curSide == 0) : (sv && curSide == 0))
            continue;
        SetSchemeID(s->GetID());
        return;
    }
}
