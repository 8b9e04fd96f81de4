// The module's view for the network check: plain values read from its components.

#include "catalogue/characteristic.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/controlvalve.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/electroactuator.h"
#include "catalogue/product.h"
#include "catalogue/valves.h"
#include "network/components/bv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"
#include "network/components/components.h"
#include "network/components/cv.h"
#include "network/compute/kinds.h"
#include "network/components/pipes.h"
#include "network/components/pump.h"
#include "network/components/termunit.h"
#include "network/module/hydromod.h"
#include "project/prjparams.h"
#include "project/waterchar.h"

namespace {

// A pipe counts when it has a product: without one there is no pressure drop to judge.
SHMCheckView::Pipe PipeView(const CPipes* p)
{
    SHMCheckView::Pipe v;
    // The pointer is tested before the product is read, so a module without this pipe gives the
    // same untouched view as a pipe without product. Flow velocity and linear drop are read only
    // once both tests pass.
    if (!p || !p->GetIDPtr().MP)
        return v;
    v.present = true;
    v.linDp = p->GetLinDp();
    v.velocity = p->GetVelocity();
    return v;
}

// Separates two kinds of absence: a null valve returns the view as constructed, while a valve
// without product returns with present true and hasProduct false, and its text, flags and setting
// untouched. A reader must test hasProduct before using those.
SHMCheckView::BalancingValve ValveView(const CDS_HydroMod::CBV* bv)
{
    SHMCheckView::BalancingValve v;
    if (!bv)
        return v;
    v.present = true;
    // The cast gives null both for an empty reference and for an object of another class, so
    // either one counts as having no product.
    const auto* product = dynamic_cast<const CDB_KelProduct*>(bv->GetIDPtr().MP);
    v.hasProduct = product != nullptr;
    if (!product)
        return v;
    v.text = product->GetName();
    v.flags = bv->GetValidityFlags();
    v.setting = bv->GetSetting();
    // The characteristic is optional: without one, minRecSetting and decimals keep their initial
    // values although hasProduct is true.
    if (const CDB_ValveCharacteristic* ch = product->GetValveCharacteristic()) {
        v.minRecSetting = ch->GetMinRecSetting();
        v.decimals = ch->GetSettingDecimals();
    }
    return v;
}

SHMCheckView::DpController DpCView(const CDS_HydroMod::CDpC* dpc)
{
    SHMCheckView::DpController v;
    if (!dpc)
        return v;
    v.present = true;
    const CDB_DpController* product = dpc->GetDpController();
    v.hasProduct = product != nullptr;
    if (!product)
        return v;
    v.text = product->GetName();
    v.flags = dpc->GetValidityFlags();
    // The values come from two sources: dpMin and dpToStabilize are asked of the module's own
    // controller, the dpl limits and their text of the catalogue product, which is why none can be
    // filled before the product test.
    v.dpMin = dpc->GetDpMin(false);
    v.dplMin = product->GetDplmin();
    v.dplMax = product->GetDplmax();
    v.dpToStabilize = dpc->GetDpToStabilize(-1);
    v.dplRangeText = product->FormatDplRange(true);
    return v;
}

// The actuator matches the project's defaults when its fail-safe is the one asked (any while
// none is set) and it offers the default power supply and input signal (those that are set).
bool MatchesDefaults(const CDB_ElectroActuator& actuator, const CPrjParams* defaults)
{
    if (!defaults)
        return true;
    // A negative fail-safe means that none is set. With a default of -1 each actuator passes this
    // step; with a default of 1, an actuator whose fail-safe is 0 is refused here, whatever its
    // supply and signal.
    const int failSafe = defaults->GetActuatorFailSafe();
    if (failSafe >= 0 && failSafe != actuator.GetFailSafe())
        return false;
    const CData* power = defaults->GetID(CPrjParams::ActuatorPowerSupplyID).MP;
    const CData* signal = defaults->GetID(CPrjParams::ActuatorInputSignalID).MP;
    // A null default drops out of the test. With a power supply set and no input signal, the
    // result is simply what HasPowerSupply answers.
    return (!power || actuator.HasPowerSupply(power)) && (!signal || actuator.HasInputSignal(signal));
}

SHMCheckView::ControlValve CvView(const CDS_HydroMod::CCv* cv, const CPrjParams* defaults)
{
    SHMCheckView::ControlValve v;
    if (!cv)
        return v;
    v.present = true;
    // These facts belong to the valve itself, so they are read before the product test and stay
    // valid for a valve that has no product.
    v.fromCatalogue = cv->IsKelCv();
    v.isPICv = cv->IsPICv();
    v.isDpCBCV = cv->IsDpCBCV();
    v.onOff = cv->GetCtrlType() == CDS_HydroMod::CCv::eCvOnOff;
    v.authority = cv->GetAuth();
    // The product is asked for only when the valve comes from the catalogue. Any other valve ends
    // with hasProduct false, and so without text, flags or actuator details.
    const CDB_ControlValve* product = v.fromCatalogue ? cv->GetControlValve() : nullptr;
    v.hasProduct = product != nullptr;
    if (!product)
        return v;
    v.text = product->GetName();
    v.flags = cv->GetValidityFlags();
    // A missing actuator and one that is not electric both fail the cast. The close-off fields
    // then keep their initial values too, even if the product has a close-off characteristic.
    if (const auto* actuator = dynamic_cast<const CDB_ElectroActuator*>(cv->GetActrIDPtr().MP)) {
        v.electricActuator = true;
        v.actuatorName = actuator->GetName();
        v.actuatorMatchesDefaults = MatchesDefaults(*actuator, defaults);
        v.hasCloseOffChar = product->GetCloseOffCharIDPtr().MP != nullptr;
        v.closeOffOk = cv->IsCloseOffOk();
    }
    return v;
}

SHMCheckView::Device SvView(const CDS_HydroMod::CSV* sv)
{
    SHMCheckView::Device v;
    if (!sv)
        return v;
    v.present = true;
    const CDB_ShutoffValve* product = sv->GetShutoffValve();
    v.hasProduct = product != nullptr;
    if (!product)
        return v;
    v.text = product->GetName();
    v.flags = sv->GetValidityFlags();
    return v;
}

} // namespace

// Builds the view by value, so it holds no pointer to the module's components through the fields
// set here. Each group is filled only if its source exists; otherwise its fields stay as
// constructed.
SHMCheckView CDS_HydroMod::GetCheckView() const
{
    SHMCheckView v;
    // The scheme is read first because dpStabilizedOnCv, set here, decides at the end whether the
    // module with the Dp controller is searched for.
    if (const CDB_CircuitScheme* sch = GetCircuitScheme()) {
        v.schemeCvFunction = sch->m_iCodeA[3];
        v.dpStabilizedOnCv = sch->m_iCodeB[0] == 1;
        if (const CDB_CircSchemeCateg* cat = sch->GetSchemeCateg()) {
            v.schemeCategID = cat->GetID();
            v.injection = cat->m_bFlag;
            v.schemeCvType = cat->m_iCode[2];
        }
    }
    if (m_pTermUnit) {
        v.hasTermUnit = true;
        v.termUnitQ = m_pTermUnit->GetQ();
    }
    if (m_pPump) {
        v.hasPump = true;
        v.pumpHead = m_pPump->m_dHpump;
        v.pumpHmin = m_pPump->m_dHmin;
    }
    v.circuitPipe = PipeView(m_pCircuitPipe);
    v.secondaryPipe = PipeView(m_pSecondaryPipe);
    v.distSupplyPipe = PipeView(m_pDistSupplyPipe);
    // A direct-return distribution carries its return flow in no pipe of its own.
    if (m_ReturnType == 1)
        v.distReturnPipe = PipeView(m_pDistReturnPipe);
    v.primaryBv = ValveView(m_pBv);
    v.secondaryBv = ValveView(m_pBvSecondary);
    v.bypassBv = ValveView(m_pBvBypass);
    v.dpc = DpCView(m_pDpC);
    // Null defaults are allowed: MatchesDefaults then accepts whichever electric actuator the
    // valve has.
    v.cv = CvView(m_pCv, m_pPrjParams ? m_pPrjParams->GetpPrjParams() : nullptr);
    v.supplySv = SvView(m_pSvSupply);
    v.returnSv = SvView(m_pSvReturn);
    // The fluid, the temperature test and the Dp-controller climb are the module's own non-const
    // operations; none of them changes the module.
    auto* self = const_cast<CDS_HydroMod*>(this);
    // The cast succeeds only for an injection module; for the others the four temperature fields
    // are left alone. A primaryTemp of 0.0 can also mean that there was no fluid to ask.
    if (auto* inj = dynamic_cast<CDS_HmInj*>(self)) {
        v.injectionTempsOk = inj->IsSecondaryTempOk();
        const CWaterChar* wc = self->GetpWC();
        v.primaryTemp = wc ? wc->GetTemp() : 0.0;
        v.secSupplyTemp = inj->GetSecSupplyTemp();
        v.secReturnTemp = inj->GetSecReturnTemp();
    }
    // When the search finds no module, dpCModuleConstantFlow keeps its initial value, so it tells
    // nothing by itself about whether a controller was found.
    if (v.dpStabilizedOnCv) {
        if (const CDS_HydroMod* d = self->FindDpCModule())
            v.dpCModuleConstantFlow = d->IsConstantFlow();
    }
    return v;
}
