// The module kinds: their records, scheme components, copies, sizing for a head, event steps,
// the 2-way circuit's shut-off valve, the 3-way circuit's bypass valve and the injection
// circuits' secondary side.
#include "network/compute/kinds.h"

#include "network/module/fastcast.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/controlprops.h"
#include "core/anchorpt.h"
#include "core/binstream.h"
#include "core/classfactory.h"
#include "core/database.h"
#include "core/table.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/pipes.h"
#include "network/components/pump.h"
#include "network/components/sv.h"
#include "network/components/termunit.h"
#include "network/compute/sizinghelpers.h"
#include "network/module/hydromodx.h"
#include "network/module/schemeroles.h"
#include "project/techparam.h"

#include <cmath>

using namespace schemerole;
using sizing::EventsOff;
using sizing::SegmentLoss;

// Implements four hydraulic module kinds on top of CDS_HydroMod: each stores its own settings,
// creates the valves its scheme asks for, exchanges them with project records and sizes them for a
// given head. A change event enters the kind's OnComponentChanged, which marks itself busy in
// m_eKindEvent, updates the kind's own valves, pipe or pump and calls the base handler. The two
// injection kinds share CDS_HmInj, which holds the secondary temperatures and turns the load's
// secondary flow into the primary flow that the base sizes with. Optional valves are switched off
// by saving and clearing their product reference, so they can be restored later. A scheme has to
// be set with component creation before the sizing methods find a valve to work on.
TV_IMPLEMENT_CLASS(CDS_Hm2W)
TV_IMPLEMENT_CLASS(CDS_Hm3W)
TV_IMPLEMENT_CLASS(CDS_Hm2WInj)
TV_IMPLEMENT_CLASS(CDS_Hm3WInj)

namespace {
// The handler's finished mark; the state is idle at eceNone or here, and anything outside
// 0..29 counts as idle.
constexpr int kFinished = 29;
// A handler stores the running event's code as its state, so only codes strictly between eceNone
// and 29 hold off nested calls: 28 is busy, while 29 and 30 are idle.
bool Idle(int state) { return state <= eceNone || state >= kFinished; }
// A temperature at or below this is not set.
constexpr double kUnset = -273.15;

// These three events can change the load's flow or pressure drop, so the handlers redo their
// flow-dependent steps for them and leave those steps out for other events, apart from the
// valve-switching ones.
bool IsResizeEvent(int e) { return e == eceResize || e == eceTUQ || e == eceTUDp; }

void MarkDB(CDataBase* db)
{
    if (db)
        db->Modified();
}

// The control valve takes away its own Dp from the head unless the controller or the setting
// already accounts for it. A primary balancing valve in series already takes only what the
// control valve leaves (the module's own sizing), so the Dp is not taken twice.
double LessFixedCv(const CDS_HydroMod& hm, double head)
{
    // A head of exactly 0.0 is passed on untouched, because the sizing methods test for 0.0 and a
    // subtraction would turn it into a negative head. Otherwise a head of 30 with a valve Dp of 12
    // leaves 18.
    const CDS_HydroMod::CCv* cv = hm.GetpCV();
    if (head == 0.0 || hm.GetpDpC() || !cv || cv->IsPresettable())
        return head;
    if (hm.GetpBv() && cv->GetCvLocation() == 1)
        return head;
    return head - cv->GetDp();
}
} // namespace

// CDS_HmInj is left out because it only serves as the common base of the two injection kinds; a
// new concrete kind needs its own line here.
void RegisterModuleKinds()
{
    RegisterClass<CDS_Hm2W>();
    RegisterClass<CDS_Hm3W>();
    RegisterClass<CDS_Hm2WInj>();
    RegisterClass<CDS_Hm3WInj>();
}

// ---------------------------------------------------------------------------------------------
// 2-way circuit

CDS_Hm2W::CDS_Hm2W(CDataBase* pDB, const QString& ID) : CDS_HydroMod(pDB, ID) {}

void CDS_Hm2W::Write(CBinOStream& out) const
{
    // The version byte comes before the base record because Read decides from it which fields
    // follow. A changed field order or a new field needs a higher kVersion and a matching branch
    // in Read.
    out.WriteU8(kVersion);
    CDS_HydroMod::Write(out);
    out.WriteI32(m_bSvUsed);
    out.WriteI32(m_SvLocation);
}

bool CDS_Hm2W::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion || !CDS_HydroMod::Read(in))
        return false;
    // Version 1 records end with the base data, so the two shut-off members then keep the values
    // they had before the read.
    return version < 2 || (in.ReadI32(m_bSvUsed) && in.ReadI32(m_SvLocation));
}

void CDS_Hm2W::ApplyScheme(const IDPTR& scheme, bool flag, bool createComponents)
{
    // The flag has to be stored first, since SetSchemeIDPtr reads m_bKelCv when it creates the
    // control valve.
    m_bKelCv = flag;
    SetSchemeIDPtr(scheme, createComponents);
}

void CDS_Hm2W::SetSchemeIDPtr(const IDPTR& scheme, bool createComponents)
{
    CDS_HydroMod::SetSchemeIDPtr(scheme, createComponents);
    // The scheme is fetched only after the base call, so the choices below follow the new scheme.
    // Without component creation the shut-off members keep their old values.
    const CDB_CircuitScheme* sch = GetCircuitScheme();
    if (!sch || !createComponents)
        return;
    CreateCv(CvLocationCode(sch));
    if (CCv* cv = GetpCV(); cv && cv->IsKelCv() != m_bKelCv)
        cv->SetKelCv(m_bKelCv);
    if (sch->IsAnchorPtExist(CAnchorPt::SV)) {
        m_bSvUsed = 1;
        // Side 1 means supply and any other answer means return. The location doubles as a
        // component bit, which is why it can be cast to ComponentLocation here and cleared from
        // masks elsewhere.
        m_SvLocation = SvSide(sch) == 1 ? eSVsupply : eSVreturn;
        CreateSv(ComponentLocation(m_SvLocation));
    } else {
        m_bSvUsed = 0;
        m_SvLocation = 0;
    }
}

void CDS_Hm2W::ImportFromHMX(IHydroModX* pHmx, int mask)
{
    if (!pHmx)
        return;
    CDataBase* catalogue = GetCatalogueDatabase();
    // The side is taken from the scheme named in the record, not from the module's own scheme,
    // which may still differ from it at this point.
    const auto* theirs = network_cast::FastCast<const CDB_CircuitScheme>(FollowRef(pHmx->GetSchemeID(), catalogue).MP);
    if (theirs && theirs->IsAnchorPtExist(CAnchorPt::SV)) {
        const int location = SvSide(theirs) == 1 ? eSVsupply : eSVreturn;
        IHydroModX::ISvRecord* rec = pHmx->GetSv(location == eSVsupply ? 1 : 0);
        CSV* sv = GetSv(location);
        // If the record has a shut-off valve but the module has none at that side, neither branch
        // runs: used flag, location and mask all stay as they are and the base import gets the
        // full mask.
        if (rec && sv) {
            const QString ID = rec->GetProductID();
            sv->SetIDPtr(ID.isEmpty() ? _NULL_IDPTR : FollowRef(ID, catalogue));
            if (m_bSvUsed != rec->GetUsed() || m_SvLocation != location)
                MarkModified();
            // The members are assigned directly instead of through SizeShutoffValve, so the import
            // neither sends an event nor clears the product just read.
            m_bSvUsed = rec->GetUsed();
            m_SvLocation = location;
            // The valve is done, so its bit is taken out of the mask handed to the base import
            // below.
            mask &= ~location;
        } else if (!rec) {
            if (m_bSvUsed != 0 || m_SvLocation != 0)
                MarkModified();
            m_bSvUsed = 0;
            m_SvLocation = 0;
        }
    }
    CDS_HydroMod::ImportFromHMX(pHmx, mask);
}

void CDS_Hm2W::CopyWithShutoffValve(CDS_Hm2W* pTarget, bool keepIdentity, bool createComponents, bool resetDiversity) const
{
    if (!pTarget)
        return;
    // The scheme is set first, then the components are copied, and the shut-off state comes last
    // because SizeShutoffValve needs the target's valve to exist. If this module's location is 0,
    // that last call returns without changing the target.
    pTarget->SetSchemeID(GetSchemeID());
    CDS_HydroMod::CopyTo(pTarget, keepIdentity, createComponents, 0, resetDiversity);
    pTarget->SizeShutoffValve(m_bSvUsed, m_SvLocation);
}

void CDS_Hm2W::SizeForHead(double head, bool final, bool primary)
{
    CDS_HydroMod::SizeForHead(LessFixedCv(*this, head), final, primary);
    // Applying the unchanged state again is deliberate: for a used valve it sends kSvSwitched,
    // which brings the valve to the load's flow after the module has been sized.
    SizeShutoffValve(m_bSvUsed, m_SvLocation);
}

bool CDS_Hm2W::IsCompletelyDefined(int mask) const
{
    const CDB_CircuitScheme* sch = GetCircuitScheme();
    // An optional shut-off valve that is not in use must not keep the module incomplete, so its
    // bit is dropped from the check. A mandatory one stays in the mask whatever the used flag
    // says.
    if (sch && sch->IsAnchorPtOptional(CAnchorPt::SV) && m_bSvUsed != 1)
        mask &= ~m_SvLocation;
    return CDS_HydroMod::IsCompletelyDefined(mask);
}

void CDS_Hm2W::OnComponentChanged(ChangeEvent event, void* pComponent)
{
    // Events raised by the steps below come back to this method; the busy state turns them away
    // here, which prevents endless recursion.
    if (!IsInitialized() || !IsEventsEnabled() || !Idle(m_eKindEvent))
        return;
    m_eKindEvent = event;
    m_pKindEventComponent = pComponent;
    CDS_HydroMod::OnComponentChanged(event, pComponent);
    if (IsResizeEvent(event) || event == kSvSwitched) {
        CSV* sv = GetpSupplySV() ? GetpSupplySV() : GetpReturnSV();
        if (sv && GetpTermUnit()) {
            const double q = GetpTermUnit()->GetQ();
            // The flow is written only when it differs, so an event that changes nothing does not
            // mark the project modified.
            if (sv->GetQ() != q) {
                sv->SetQ(q);
                MarkModified();
            }
            // This goes straight to the base because the kind's own handler is still busy and
            // would drop the event.
            CDS_HydroMod::OnComponentChanged(eceShutoffValveType, sv);
        }
    }
    m_eKindEvent = kFinished;
}

// Switches the shut-off valve at one side on (1) or off (0). Location 0, or a side without a
// valve, ends the call before any member changes, so callers may pass the stored state unchecked.
void CDS_Hm2W::SizeShutoffValve(int used, int location)
{
    if (location != eSVsupply && location != eSVreturn)
        return;
    CSV* sv = GetSv(location);
    if (!sv)
        return;
    if (m_bSvUsed != used)
        MarkModified();
    m_bSvUsed = used;
    m_SvLocation = location;
    if (used == 1) {
        // The saved product is put back only if the valve has none, so a product chosen in the
        // meantime is kept.
        if (sv->GetIDPtr().ID.isEmpty() && !m_SvSavedIDPtr.ID.isEmpty())
            sv->SetIDPtr(m_SvSavedIDPtr);
        OnComponentChanged(ChangeEvent(kSvSwitched), sv);
    } else if (used == 0 && !sv->GetIDPtr().ID.isEmpty()) {
        SetLock(location, false, false, true);
        // The reference is saved before it is cleared, otherwise switching back on would have
        // nothing to restore. A second call with 0 finds the ID empty and skips this branch, so
        // the saved reference is not overwritten by an empty one.
        m_SvSavedIDPtr = sv->GetIDPtr();
        sv->SetIDPtr(_NULL_IDPTR);
    }
    UpdateSchemeFromComponents();
}

// ---------------------------------------------------------------------------------------------
// 3-way circuit

CDS_Hm3W::CDS_Hm3W(CDataBase* pDB, const QString& ID) : CDS_HydroMod(pDB, ID) {}

void CDS_Hm3W::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDS_HydroMod::Write(out);
    out.WriteI32(m_BypassBvMode);
}

bool CDS_Hm3W::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion || !CDS_HydroMod::Read(in))
        return false;
    // The two old values still have to be read to leave the stream at the end of this record;
    // m_BypassBvMode keeps the value it had.
    if (version == 1) {
        // The first record carried two values no longer used.
        qint32 skipped = 0;
        return in.ReadI32(skipped) && in.ReadI32(skipped);
    }
    return in.ReadI32(m_BypassBvMode);
}

void CDS_Hm3W::CopyTo(CDS_HydroMod* pTarget, bool keepIdentity, bool createComponents, int unused, bool resetDiversity) const
{
    if (!pTarget)
        return;
    // The order matters: scheme, then components, then the bypass mode, because SetBypassBvMode
    // acts on the target's valve and may clear or restore its product. A target of another kind
    // gets the common part only.
    pTarget->SetSchemeID(GetSchemeID());
    CDS_HydroMod::CopyTo(pTarget, keepIdentity, createComponents, unused, resetDiversity);
    if (auto* t = network_cast::FastCast<CDS_Hm3W>(pTarget))
        t->SetBypassBvMode(m_BypassBvMode);
}

void CDS_Hm3W::ApplyScheme(const IDPTR& scheme, bool flag, bool createComponents)
{
    m_bKelCv = flag;
    SetSchemeIDPtr(scheme, createComponents);
}

void CDS_Hm3W::SetSchemeIDPtr(const IDPTR& scheme, bool createComponents)
{
    CDS_HydroMod::SetSchemeIDPtr(scheme, createComponents);
    const CDB_CircuitScheme* sch = GetCircuitScheme();
    if (!sch || !createComponents)
        return;
    // Mode -1 lets the calculated flow increase decide about the bypass valve. It is assigned
    // directly, because SetBypassBvMode would act on a valve that is only created below.
    m_BypassBvMode = -1;
    CreateCv(CvLocationCode(sch));
    if (CCv* cv = GetpCV(); cv && cv->IsKelCv() != m_bKelCv)
        cv->SetKelCv(m_bKelCv);
    CreateBv(eBVbyp);
}

void CDS_Hm3W::ImportFromHMX(IHydroModX* pHmx, int mask)
{
    if (!pHmx)
        return;
    const CDB_CircuitScheme* sch = GetCircuitScheme();
    IHydroModX::IValve* rec = pHmx->GetValve(3);
    // Only a scheme with an optional bypass valve takes slot 3 of the record here; otherwise the
    // mask goes to the base import unchanged.
    if (rec && sch && sch->IsAnchorPtOptional(CAnchorPt::BV_Byp)) {
        if (!GetpBypBv())
            CreateBv(eBVbyp);
        if (CBV* bv = GetpBypBv()) {
            const QString ID = rec->GetProductID();
            bv->SetIDPtr(ID.isEmpty() ? _NULL_IDPTR : FollowRef(ID, GetCatalogueDatabase()));
            bv->SetSetting(rec->GetFirstSetting());
            if (m_BypassBvMode != rec->GetUsed())
                MarkModified();
            // The mode is only stored. Acting on it through SetBypassBvMode could clear the
            // product that was just imported; SizeForHead applies it later.
            m_BypassBvMode = rec->GetUsed();
            mask &= ~eBVbyp;
        }
    }
    CDS_HydroMod::ImportFromHMX(pHmx, mask);
}

void CDS_Hm3W::ExportKindToHMX(IHydroModX* pHmx)
{
    const CDB_CircuitScheme* sch = GetCircuitScheme();
    if (!pHmx || !sch || !sch->IsAnchorPtOptional(CAnchorPt::BV_Byp))
        return;
    IHydroModX::IValve* rec = pHmx->GetValve(3);
    // Product, settings and flow are written only into a record created here; an existing record
    // keeps its own and gets just the mode. The valve's single setting fills both setting fields.
    if (!rec) {
        rec = pHmx->GetOrCreateBv(3);
        if (!rec)
            return;
        const CBV* bv = GetpBypBv();
        rec->SetIDAndOwner(bv ? bv->GetIDPtr().ID : QString(), false);
        const double setting = bv ? bv->GetSetting() : 0.0;
        rec->SetFirstSetting(setting);
        rec->SetSecondSetting(setting);
        rec->SetQ(GetQ());
    }
    // The record marks the project modified when the mode changes.
    rec->SetUsed(m_BypassBvMode);
}

void CDS_Hm3W::SizeForHead(double head, bool final, bool primary)
{
    CDS_HydroMod::SizeForHead(LessFixedCv(*this, head), final, primary);
    // In mode -1 this decides again about the bypass valve, now with the pressures that result
    // from the sizing above.
    SetBypassBvMode(m_BypassBvMode);
}

bool CDS_Hm3W::IsCompletelyDefined(int mask) const
{
    const CDB_CircuitScheme* sch = GetCircuitScheme();
    // Mode -1 also drops the bit, so the check demands an optional bypass valve only when mode 1
    // explicitly asks for it.
    if (sch && sch->IsAnchorPtOptional(CAnchorPt::BV_Byp) && m_BypassBvMode != 1)
        mask &= ~eBVbyp;
    return CDS_HydroMod::IsCompletelyDefined(mask);
}

void CDS_Hm3W::OnComponentChanged(ChangeEvent event, void* pComponent)
{
    if (!IsInitialized() || !IsEventsEnabled() || !Idle(m_eKindEvent))
        return;
    m_eKindEvent = event;
    m_pKindEventComponent = pComponent;
    CDS_HydroMod::OnComponentChanged(event, pComponent);
    CBV* bypass = GetpBypBv();
    const double q = GetpTermUnit() ? GetpTermUnit()->GetQ() : 0.0;
    if (bypass && (IsResizeEvent(event) || event == eceBypBvAdded)) {
        bypass->SetQ(q);
        // A valve that was just added is selected in any case. After a resize the selection runs
        // only if the bypass would draw noticeably more flow, that is, above kBypassThreshold.
        if (event == eceBypBvAdded || GetDpBypass() > kBypassThreshold)
            CDS_HydroMod::OnComponentChanged(eceBVType, bypass);
    }
    m_eKindEvent = kFinished;
}

// The result is a percentage of extra flow, not a pressure. It is 0 when there is no head, no load
// or no load Dp, and it never exceeds kBypassCap.
double CDS_Hm3W::GetDpBypass() const
{
    // Flow increase through the bypass when the load's Dp is not balanced: with r the load's
    // share of the head, q'/q = sqrt(1 / (1 - r)), in percent above 100. At r >= 1 the formula
    // has no finite value; the increase is then capped so that the valve is used.
    double h = GetHavail();
    const CPump* pump = GetpPump();
    // The pump's larger head value replaces the available head outside injection circuits. This
    // value only decides whether there is any head at all; the ratio below uses GetHAvail.
    if (pump && !IsInjectionCircuit())
        h = std::max(pump->m_dHmin, pump->m_dHpump);
    const double tu = GetTUDp();
    if (h <= 0.0 || !GetpTermUnit() || tu <= 0.0)
        return 0.0;
    const double avail = GetHAvail(false, false);
    if (avail <= 0.0)
        return kBypassCap;
    const double r = tu / avail;
    if (r >= 1.0)
        return kBypassCap;
    // With a load Dp of 20 and 40 available, r is 0.5 and sqrt(1 / 0.5) is about 1.414, which
    // gives 41.4 percent. As r nears 1 the root grows without limit, hence the upper bound.
    return std::min(kBypassCap, std::max(0.0, std::sqrt(1.0 / (1.0 - r)) * 100.0 - 100.0));
}

// Stores the mode and applies it at once: 1 uses the valve, 0 leaves it out and -1 compares
// GetDpBypass with the threshold. Without a bypass valve the mode is not stored either.
void CDS_Hm3W::SetBypassBvMode(int mode)
{
    CBV* bv = GetpBypBv();
    if (!bv)
        return;
    if (m_BypassBvMode != mode)
        MarkModified();
    m_BypassBvMode = mode;
    bool use = mode == 1;
    bool leaveOut = mode == 0;
    if (mode == -1) {
        use = GetDpBypass() > kBypassThreshold;
        leaveOut = !use;
    }
    if (leaveOut) {
        // An empty ID means the valve is already left out; skipping it keeps the earlier saved
        // reference intact for a later return to use.
        if (!bv->GetIDPtr().ID.isEmpty()) {
            SetLock(eBVbyp, false, false, true);
            m_BypassSavedIDPtr = bv->GetIDPtr();
            bv->SetIDPtr(_NULL_IDPTR);
        }
        UpdateSchemeFromComponents();
    } else if (use) {
        if (bv->GetIDPtr().ID.isEmpty() && !m_BypassSavedIDPtr.ID.isEmpty())
            bv->SetIDPtr(m_BypassSavedIDPtr);
        // The base handler is called directly, so neither the busy state nor the flow update of
        // this class's handler comes into play. The product is restored first so that the base
        // sees it.
        CDS_HydroMod::OnComponentChanged(eceBypBvAdded, bv);
        UpdateSchemeFromComponents();
    }
}

// ---------------------------------------------------------------------------------------------
// Injection circuits

CDS_HmInj::CDS_HmInj(CDataBase* pDB, const QString& ID) : CDS_HydroMod(pDB, ID) { UpdateSecondaryFlow(); }

void CDS_HmInj::Write(CBinOStream& out) const
{
    // This version byte belongs to the injection part and is separate from the one the derived
    // kinds write in front of it.
    out.WriteU8(kInjVersion);
    CDS_HydroMod::Write(out);
    out.WriteDouble(m_dSecSupplyTemp);
    out.WriteDouble(m_dSecReturnTemp);
}

bool CDS_HmInj::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kInjVersion || !CDS_HydroMod::Read(in))
        return false;
    if (!in.ReadDouble(m_dSecSupplyTemp) || !in.ReadDouble(m_dSecReturnTemp))
        return false;
    // The secondary water properties are not in the record, so they are rebuilt from the
    // temperatures just read.
    UpdateSecondaryFlow();
    return true;
}

void CDS_HmInj::CopyTo(CDS_HydroMod* pTarget, bool keepIdentity, bool createComponents, int unused, bool resetDiversity) const
{
    if (!pTarget)
        return;
    pTarget->SetSchemeID(GetSchemeID());
    if (auto* t = network_cast::FastCast<CDS_HmInj>(pTarget)) {
        // Each setter recalculates the target's secondary side and sends a resize event, so the
        // temperatures go in before the module data is copied over.
        t->SetSecSupplyTemp(m_dSecSupplyTemp);
        t->SetSecReturnTemp(m_dSecReturnTemp);
    }
    CDS_HydroMod::CopyTo(pTarget, keepIdentity, createComponents, unused, resetDiversity);
}

void CDS_HmInj::ApplyScheme(const IDPTR& scheme, bool flag, bool createComponents)
{
    m_bKelCv = flag;
    SetSchemeIDPtr(scheme, createComponents);
}

void CDS_HmInj::SetSchemeIDPtr(const IDPTR& scheme, bool createComponents)
{
    CDS_HydroMod::SetSchemeIDPtr(scheme, createComponents);
    const CDB_CircuitScheme* sch = GetCircuitScheme();
    if (!sch || !createComponents)
        return;
    if (sch->IsAnchorPtExist(CAnchorPt::BV_S))
        CreateBv(eBVsec);
    // A new scheme starts with an idle handler and the secondary steps enabled, whatever state the
    // previous scheme left behind.
    m_eKindEvent = eceNone;
    m_bSecStepEnabled = true;
    // The secondary temperatures from the project's defaults for its application.
    const CDS_TechnicalParameter* tp = GetpTechParams();
    if (!tp)
        return;
    using TP = CDS_TechnicalParameter;
    // In cooling the water warms up in the load, so the return lies above the supply: 15 with a
    // difference of 3 gives 18. In the other case it lies below: 35 with a difference of 5 gives
    // 30.
    if (tp->GetInt(TP::eApplicationType) == 2) {
        m_dSecSupplyTemp = tp->GetValue(TP::eDefaultPrjCoolingTps);
        m_dSecReturnTemp = m_dSecSupplyTemp + tp->GetValue(TP::eDefaultPrjCoolingDT);
    } else {
        m_dSecSupplyTemp = tp->GetValue(TP::eDefaultPrjHeatingTps);
        m_dSecReturnTemp = m_dSecSupplyTemp - tp->GetValue(TP::eDefaultPrjHeatingDT);
    }
    MarkModified();
    UpdateSecondaryFlow();
}

void CDS_HmInj::SizeForHead(double head, bool final, bool primary)
{
    (void)final;
    const CDB_CircSchemeCateg* cat = GetSchemeCateg();
    // Clears the pump's required head when no secondary head is given and the scheme category has
    // its flag set. The derived kinds replace this method and do the same in SizeSecondarySide.
    if (head <= 0.0 && !primary && GetpPump() && cat && cat->m_bFlag)
        GetpPump()->SetHmin(0.0);
}

double CDS_HmInj::Tp()
{
    const CWaterChar* wc = GetpWC();
    // 20.0 stands in as the primary temperature when the module has no water data, so the mixing
    // formula can still be evaluated.
    return wc ? wc->GetTemp() : 20.0;
}

// Mixing can only give a supply temperature between the primary supply and the secondary return.
// For application 1, primary 70, supply 40 and return 30 pass, while a supply of 75 fails; other
// applications need the reverse order. Missing project parameters count as application 1.
bool CDS_HmInj::CheckSecondaryTemperatures()
{
    const double ts = m_dSecSupplyTemp;
    const double tr = m_dSecReturnTemp;
    if (ts <= -273.0 || tr <= -273.0)
        return false;
    const double tp = Tp();
    const CDS_TechnicalParameter* tp0 = GetpTechParams();
    const int application = tp0 ? tp0->GetInt(CDS_TechnicalParameter::eApplicationType) : 1;
    if (application == 1)
        return tr <= ts && ts <= tp;
    return tp <= ts && ts <= tr;
}

bool CDS_HmInj::IsCompletelyDefined(int mask) const
{
    // The cast is needed because the temperature check is not const although this query is.
    return CDS_HydroMod::IsCompletelyDefined(mask) && const_cast<CDS_HmInj*>(this)->IsSecondaryTempOk();
}

double CDS_HmInj::PrimaryFlow(double q)
{
    // Mixing balance at the injection point: qp (Tp - Tr) = qs (Ts - Tr).
    const double ts = m_dSecSupplyTemp;
    const double tr = m_dSecReturnTemp;
    if (q <= 0.0 || ts <= kUnset || tr <= kUnset)
        return 0.0;
    const double tp = Tp();
    // Equal temperatures would divide by zero, so the full flow is returned instead.
    if (tp == tr)
        return q;
    // With 1000 on the secondary side, Ts 40, Tr 30 and Tp 70, the primary flow is 1000 * 10 / 40
    // = 250. In cooling both differences are negative and the ratio stays positive; a negative
    // result becomes 0.
    return std::max(0.0, q * (ts - tr) / (tp - tr));
}

double CDS_HmInj::GetQPrimary() const
{
    const CTermUnit* tu = GetpTermUnit();
    // The load keeps its flows on the secondary side, so this one and the reference flow below
    // both pass through the mixing balance before they count for the primary network.
    return tu ? const_cast<CDS_HmInj*>(this)->PrimaryFlow(tu->m_dPrimaryQ) : 0.0;
}

double CDS_HmInj::GetQRef() const
{
    const CTermUnit* tu = GetpTermUnit();
    return tu ? const_cast<CDS_HmInj*>(this)->PrimaryFlow(tu->m_dReferenceQ) : 0.0;
}

void CDS_HmInj::ExportSecondaryTemps(IHydroModX* pHmx) const
{
    if (pHmx)
        pHmx->SetSecondaryTemps(m_dSecSupplyTemp, m_dSecReturnTemp);
}

void CDS_HmInj::ImportSecondaryTemps(IHydroModX* pHmx)
{
    double ts = 0.0, tr = 0.0;
    // Temperatures the record leaves as they were leave the flows as they are.
    if (pHmx && pHmx->GetSecondaryTemps(ts, tr) && (ts != m_dSecSupplyTemp || tr != m_dSecReturnTemp)) {
        // Both values are assigned before the single recalculation. Going through the setters
        // would calculate once with a new supply and an old return, and would send two resize
        // events.
        m_dSecSupplyTemp = ts;
        m_dSecReturnTemp = tr;
        MarkModified();
        UpdateSecondaryFlow();
    }
}

void CDS_HmInj::SetSecSupplyTemp(double t)
{
    if (m_dSecSupplyTemp != t)
        MarkModified();
    m_dSecSupplyTemp = t;
    // The load's flow has to be renewed before the event goes out, because the secondary steps
    // read it to size the valve, pipe and pump. The same order holds for the return temperature.
    UpdateSecondaryFlow();
    OnComponentChanged(eceResize, nullptr);
}

void CDS_HmInj::SetSecReturnTemp(double t)
{
    if (m_dSecReturnTemp != t)
        MarkModified();
    m_dSecReturnTemp = t;
    UpdateSecondaryFlow();
    OnComponentChanged(eceResize, nullptr);
}

void CDS_HmInj::UpdateSecondaryFlow()
{
    const CWaterChar* primary = OwnWC();
    // Starting from a copy of the primary water means the secondary side keeps the primary
    // properties whenever the table lookup below is skipped or rejected.
    if (primary)
        m_SecWC = *primary;
    const double ts = m_dSecSupplyTemp;
    const double tr = m_dSecReturnTemp;
    if (ts > -273.0 && tr > -273.0) {
        if (CTermUnit* tu = GetpTermUnit()) {
            // Events are off while the load's inputs are rewritten; callers send a resize event
            // afterwards if they want one.
            EventsOff off(*this);
            double power = 0.0;
            int mode = 0;
            tu->GetQInputs(&mode, &power);
            // The load keeps its power and gets the new temperatures, from which its flow follows.
            // Only the two input modes that depend on temperatures are rewritten. The absolute
            // value is needed because in cooling the return is the warmer one: 15 and 18 give 3.
            if (mode == etuqPdT)
                tu->SetPdT(tu->GetPower(), std::fabs(ts - tr));
            else if (mode == etuqPTsTr)
                tu->SetPTsTr(tu->GetPower(), ts, tr);
        }
    }
    // The secondary fluid at Ts, from the additive's table at the primary concentration.
    if (ts > kUnset && m_SecWC.GetAdditID() != QLatin1String("OTHER_ADDIT") && ts > m_SecWC.GetTfreez()) {
        if (CDB_AdditCharacteristic* ac = m_SecWC.GetAdditChar()) {
            double rho = 0.0, nu = 0.0, cp = 0.0, fourth = 0.0;
            const int status = ac->GetAdditProp(m_SecWC.GetPcWeight(), ts, rho, nu, cp, fourth);
            // The four properties are set together or not at all, so the secondary water never
            // mixes values of two temperatures.
            if (status != 1 && status != 6 && rho > 0.0 && nu > 0.0 && cp > 0.0) {
                m_SecWC.SetTemp(ts);
                m_SecWC.SetDens(rho);
                m_SecWC.SetKinVisc(nu);
                m_SecWC.SetSpecifHeat(cp);
            }
        }
    }
}

double CDS_HmInj::SizeSecondaryPump()
{
    // Hs = load + secondary valve fully open + secondary pipe with its fittings.
    CPump* pump = GetpPump();
    // Without a pump there is no required head to store. Otherwise a load of 15, an open valve of
    // 3 and a pipe loss of 5 give 23, which is both stored as the pump's Hmin and returned.
    if (!pump)
        return 0.0;
    double hs = GetpTermUnit() ? GetpTermUnit()->GetDp() : 0.0;
    if (const CBV* bv = GetpSecBv())
        hs += bv->GetDpFullOpening(false);
    hs += SegmentLoss(GetpSecondaryPipe());
    pump->SetHmin(hs);
    return hs;
}

bool CDS_HmInj::KindIdle() const { return IsInitialized() && IsEventsEnabled() && Idle(m_eKindEvent); }

double CDS_HmInj::SecondaryValveDp(double head)
{
    const CPump* pump = GetpPump();
    // The larger of required and selected pump head is what the circuit has to use up; the head
    // passed in counts only when there is no pump.
    const double h = pump ? std::max(pump->m_dHmin, pump->m_dHpump) : head;
    const double tu = GetpTermUnit() ? GetpTermUnit()->GetDp() : 0.0;
    // The valve takes what the load and pipe leave: 30 - (15 + 5) = 10. If they already need more
    // than the head, it takes 0.
    return std::max(0.0, h - (tu + SegmentLoss(GetpSecondaryPipe())));
}

void CDS_HmInj::SizeSecondarySide(double head)
{
    const CDB_CircSchemeCateg* cat = GetSchemeCateg();
    CPump* pump = GetpPump();
    if (head <= 0.0 && pump && cat && cat->m_bFlag)
        pump->SetHmin(0.0);
    CBV* bv = GetpSecBv();
    if (!bv)
        return;
    EventsOff off(*this);
    // Head 0.0 means that no head is prescribed: the valve takes nothing extra and the pump's
    // required head is worked out instead. For any other head the valve takes up the surplus.
    if (head == 0.0) {
        bv->SetDpToTake(0.0);
        SizeSecondaryPump();
    } else {
        bv->SetDpToTake(SecondaryValveDp(head));
    }
}

void CDS_HmInj::SecondarySteps(ChangeEvent event, bool pumpForModules)
{
    CTermUnit* tu = GetpTermUnit();
    if (!IsResizeEvent(event) || !tu)
        return;
    // The steps build on each other: the flow must reach the valve and pipe before they are
    // selected, and their losses must be known before the pump head is summed. Despite its name,
    // SetQ expects the secondary flow here and converts it for the base.
    SetQ(tu->GetQ());
    if (CBV* bv = GetpSecBv())
        CDS_HydroMod::OnComponentChanged(eceBVType, bv);
    // A locked pipe keeps its size, and its loss is then counted in the pump head as it is.
    if (CPipes* p = GetpSecondaryPipe(); p && !p->IsLocked())
        p->SetIDPtr(p->SelectBestPipe(p->GetRealQ()), false);
    CPump* pump = GetpPump();
    // The 3-way kind passes false, so its pump is not sized here when IsaModule() holds; the 2-way
    // kind passes true and sizes it in either case.
    if (!pump || (!pumpForModules && IsaModule()))
        return;
    const double hs = SizeSecondaryPump();
    if (CBV* bv = GetpSecBv(); bv && pump->m_dHpump >= hs) {
        EventsOff off(*this);
        // A selected pump that delivers more than required has its surplus taken by the valve: 3
        // fully open plus 30 delivered minus 23 required gives 10.
        bv->SetDpToTake(bv->GetDpFullOpening(false) + pump->m_dHpump - pump->m_dHmin);
    }
}

// ---------------------------------------------------------------------------------------------
// 2-way injection circuit

CDS_Hm2WInj::CDS_Hm2WInj(CDataBase* pDB, const QString& ID) : CDS_HmInj(pDB, ID) {}

void CDS_Hm2WInj::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDS_HmInj::Write(out);
}

bool CDS_Hm2WInj::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    // Version 2 added a version byte of the injection part between this byte and the module data.
    // Version 1 lacks it, so CDS_HmInj::Read would misread such a record.
    if (version == 2)
        return CDS_HmInj::Read(in);
    // The first record had the temperatures directly after the module's.
    if (!CDS_HydroMod::Read(in) || !in.ReadDouble(m_dSecSupplyTemp) || !in.ReadDouble(m_dSecReturnTemp))
        return false;
    UpdateSecondaryFlow();
    return true;
}

void CDS_Hm2WInj::SetSchemeIDPtr(const IDPTR& scheme, bool createComponents)
{
    // The scheme must be in place before CreateCv asks for its valve side. The injection step at
    // the end runs the base call once more, then adds the secondary valve and the default
    // temperatures.
    CDS_HydroMod::SetSchemeIDPtr(scheme, createComponents);
    if (const CDB_CircuitScheme* sch = GetCircuitScheme(); sch && createComponents) {
        CreateCv(CvLocationCode(sch));
        if (CCv* cv = GetpCV(); cv && cv->IsKelCv() != m_bKelCv)
            cv->SetKelCv(m_bKelCv);
    }
    CDS_HmInj::SetSchemeIDPtr(scheme, createComponents);
}

// Takes the secondary flow: the secondary valve and pipe get it in full, while the base gets only
// the primary share, for example 1000 and 250.
bool CDS_Hm2WInj::SetQ(double q)
{
    if (CBV* bv = GetpSecBv())
        bv->SetQ(q);
    if (CPipes* p = GetpSecondaryPipe()) {
        p->SetTotalQ(q);
        p->SetRealQ(q);
    }
    return CDS_HydroMod::SetQ(PrimaryFlow(q));
}

void CDS_Hm2WInj::SizeForHead(double head, bool final, bool primary)
{
    // The primary flag tells which side the head belongs to. Only a primary head is reduced by the
    // control valve's Dp and given to the module sizing.
    if (primary) {
        CDS_HydroMod::SizeForHead(LessFixedCv(*this, head), final, true);
        return;
    }
    SizeSecondarySide(head);
}

void CDS_Hm2WInj::OnComponentChanged(ChangeEvent event, void* pComponent)
{
    if (!KindIdle())
        return;
    if (!m_bSecStepEnabled) {
        CDS_HydroMod::OnComponentChanged(event, pComponent);
        return;
    }
    m_eKindEvent = event;
    m_pKindEventComponent = pComponent;
    // The flag stays false through both calls below, so an event raised inside them cannot start
    // the secondary steps again.
    m_bSecStepEnabled = false;
    // The secondary steps come first because their SetQ gives the base the primary flow it then
    // works with.
    SecondarySteps(event, true);
    CDS_HydroMod::OnComponentChanged(event, pComponent);
    m_bSecStepEnabled = true;
    m_eKindEvent = kFinished;
}

// ---------------------------------------------------------------------------------------------
// 3-way injection circuit

CDS_Hm3WInj::CDS_Hm3WInj(CDataBase* pDB, const QString& ID) : CDS_HmInj(pDB, ID) {}

void CDS_Hm3WInj::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDS_HmInj::Write(out);
}

bool CDS_Hm3WInj::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kVersion)
        return false;
    return CDS_HmInj::Read(in);
}

void CDS_Hm3WInj::SetSchemeIDPtr(const IDPTR& scheme, bool createComponents)
{
    CDS_HydroMod::SetSchemeIDPtr(scheme, createComponents);
    if (const CDB_CircuitScheme* sch = GetCircuitScheme(); sch && createComponents) {
        CreateCv(CvLocationCode(sch));
        if (CCv* cv = GetpCV()) {
            if (cv->IsKelCv() != m_bKelCv)
                cv->SetKelCv(m_bKelCv);
            // The automatic side lets SetQ move the control valve to the other side when the flows
            // change.
            cv->SetCvLocationAuto(true);
        }
    }
    CDS_HmInj::SetSchemeIDPtr(scheme, createComponents);
}

bool CDS_Hm3WInj::SetQ(double q)
{
    if (CBV* bv = GetpSecBv())
        bv->SetQ(q);
    if (CPipes* p = GetpSecondaryPipe()) {
        p->SetTotalQ(q);
        p->SetRealQ(q);
    }
    const bool ok = CDS_HydroMod::SetQ(PrimaryFlow(q));
    // The side depends on the ratio of secondary to primary flow, so it is checked again after
    // each flow change. A valve that is not automatic keeps the side of its current scheme.
    if (const CCv* cv = GetpCV())
        ChooseCvSide(cv->IsCvLocationAuto() ? 0 : CvLocationCode(GetCircuitScheme()));
    return ok;
}

double CDS_Hm3WInj::GetCvDpMin() const
{
    const CDB_CircSchemeCateg* cat = GetSchemeCateg();
    const CDS_TechnicalParameter* tp = GetpTechParams();
    if (!tp)
        return 0.0;
    // Two zero codes select the on/off minimum; other codes, or a missing category, select the
    // proportional one.
    const bool onOff = cat && cat->m_iCode[0] == 0 && cat->m_iCode[1] == 0;
    return tp->GetValue(onOff ? CDS_TechnicalParameter::eCVMinDpOnoff : CDS_TechnicalParameter::eCVMinDpProp);
}

void CDS_Hm3WInj::SizeForHead(double head, bool final, bool primary)
{
    if (primary) {
        // In control mode 2 the control valve's Dp is charged to the secondary pump in
        // SizeSecondaryPump, so it must not be taken from the primary head as well.
        if (InjectionControlMode(GetSchemeCateg()) != 2)
            head = LessFixedCv(*this, head);
        CDS_HydroMod::SizeForHead(head, final, true);
        return;
    }
    SizeSecondarySide(head);
}

double CDS_Hm3WInj::SecondaryValveDp(double head)
{
    (void)head;
    const CPump* pump = GetpPump();
    const CBV* bv = GetpSecBv();
    const CCv* cv = GetpCV();
    const double v = cv && cv->GetCvLocation() != 1 ? cv->GetDp() : 0.0;
    const double hpump = pump ? pump->m_dHpump : 0.0;
    const double hmin = pump ? pump->m_dHmin : 0.0;
    // The head passed in plays no part. The valve gets its fully open Dp plus the pump's surplus,
    // less the control valve's Dp if that valve is not at location 1: 3 + 30 - 23 - 4 = 6.
    return std::max(0.0, (bv ? bv->GetDpFullOpening(false) : 0.0) + hpump - hmin - v);
}

double CDS_Hm3WInj::SizeSecondaryPump()
{
    CPump* pump = GetpPump();
    if (!pump)
        return 0.0;
    double hs = CDS_HmInj::SizeSecondaryPump();
    CCv* cv = GetpCV();
    const int mode = InjectionControlMode(GetSchemeCateg());
    // In mode 3 the control valve loads the pump only when it is not at location 1, and it is
    // sized first so that the Dp added is the current one. In mode 2 its Dp is added as it stands:
    // 23 + 4 = 27.
    if (cv && mode == 3 && cv->GetCvLocation() != 1) {
        cv->SizeForAuthority(0.0);
        hs += cv->GetDp();
    } else if (cv && mode == 2) {
        hs += cv->GetDp();
    }
    // The base method has already stored the head without the control valve; this replaces it with
    // the full sum.
    pump->SetHmin(hs);
    return hs;
}

void CDS_Hm3WInj::ChooseCvSide(int side)
{
    CCv* cv = GetpCV();
    CTermUnit* tu = GetpTermUnit();
    if (!cv || !tu || InjectionControlMode(GetSchemeCateg()) != 3)
        return;
    const double qs = tu->GetQ();
    const double qp = PrimaryFlow(qs);
    if (side == 0) {
        // The automatic choice puts the valve where the flow is smaller: with 1000 secondary and
        // 250 primary it takes code 1 and a valve flow of 250. Equal flows take code 2. The
        // automatic mark is set again after a successful switch.
        if (SwitchSchemeCvSide(qs > qp ? 1 : 2))
            cv->SetCvLocationAuto(true);
        return;
    }
    cv->SetCvLocationAuto(false);
    SwitchSchemeCvSide(side == 1 ? 1 : 2);
}

// Looks in the catalogue for the sister scheme with the control valve on the wanted side and moves
// the module to it. The first match wins; without a catalogue, a current scheme or a match it
// returns false and changes nothing.
bool CDS_Hm3WInj::SwitchSchemeCvSide(int code)
{
    const CDB_CircuitScheme* cur = GetCircuitScheme();
    CDataBase* catalogue = GetCatalogueDatabase();
    auto* schemes = catalogue ? network_cast::FastCast<CTable>(catalogue->Get(QStringLiteral("CIRCSCHEME_TAB")).MP) : nullptr;
    if (!cur || !schemes)
        return false;
    const CDataIndex& index = schemes->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        const auto* s = network_cast::FastCast<const CDB_CircuitScheme>(index.At(i));
        if (!s || InjectionControlMode(s->GetSchemeCateg()) != 3)
            continue;
        bool same = true;
        for (int k = 0; k < 4; ++k)
            same = same && s->m_iCodeA[k] == cur->m_iCodeA[k];
        // Everything that identifies the circuit must agree except the side: the four A codes and
        // B codes 0 and 2. B code 3 holds the side, and B code 1 is not compared, so it may
        // differ.
        if (!same || s->m_iCodeB[0] != cur->m_iCodeB[0] || s->m_iCodeB[2] != cur->m_iCodeB[2] || s->m_iCodeB[3] != code)
            continue;
        SetSchemeID(s->GetID());
        CCv* cv = GetpCV();
        const double qs = GetpTermUnit() ? GetpTermUnit()->GetQ() : 0.0;
        // Code 1 places the valve in the primary flow, any other code in the full secondary flow,
        // so its flow has to follow the switch.
        const double q = code == 1 ? PrimaryFlow(qs) : qs;
        if (cv && cv->GetQ() != q) {
            cv->SetQ(q);
            MarkDB(GetDB());
        }
        return true;
    }
    return false;
}

void CDS_Hm3WInj::OnComponentChanged(ChangeEvent event, void* pComponent)
{
    if (!KindIdle())
        return;
    if (!m_bSecStepEnabled) {
        CDS_HydroMod::OnComponentChanged(event, pComponent);
        return;
    }
    m_eKindEvent = event;
    m_pKindEventComponent = pComponent;
    m_bSecStepEnabled = false;
    // Passing false leaves the pump alone when IsaModule() holds; apart from that the sequence and
    // its guards match the 2-way injection circuit.
    SecondarySteps(event, false);
    CDS_HydroMod::OnComponentChanged(event, pComponent);
    m_bSecStepEnabled = true;
    m_eKindEvent = kFinished;
}
