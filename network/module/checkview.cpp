// The module's view for the network check: plain values read from its components.

#include "catalogue/characteristic.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/product.h"
#include "network/components/bv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"
#include "network/components/components.h"
#include "network/components/pipes.h"
#include "network/components/pump.h"
#include "network/components/termunit.h"
#include "network/module/hydromod.h"

namespace {

// A pipe counts when it has a product: without one there is no pressure drop to judge.
SHMCheckView::Pipe PipeView(const CPipes* p)
{
    SHMCheckView::Pipe v;
    if (!p || !p->GetIDPtr().MP)
        return v;
    v.present = true;
    v.linDp = p->GetLinDp();
    v.velocity = p->GetVelocity();
    return v;
}

SHMCheckView::BalancingValve ValveView(const CDS_HydroMod::CBV* bv)
{
    SHMCheckView::BalancingValve v;
    if (!bv)
        return v;
    v.present = true;
    const auto* product = dynamic_cast<const CDB_KelProduct*>(bv->GetIDPtr().MP);
    v.hasProduct = product != nullptr;
    if (!product)
        return v;
    v.text = product->GetName();
    v.flags = bv->GetValidityFlags();
    v.setting = bv->GetSetting();
    if (const CDB_ValveCharacteristic* ch = product->GetValveCharacteristic()) {
        v.minRecSetting = ch->GetMinRecSetting();
        v.decimals = ch->GetSettingDecimals();
    }
    return v;
}

} // namespace

SHMCheckView CDS_HydroMod::GetCheckView() const
{
    SHMCheckView v;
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
    return v;
}
