// The Dp-controller, pump, temperature, shut-off valve and combined-valve boxes of
// CSSheetPanelCirc2, and the location row of the control valve.

#include "wizards/circuit/sheetpanelcirc2.h"

#include "catalogue/actuator.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/controlvalve.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/anchorpt.h"
#include "core/appservices.h"
#include "core/units.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/pump.h"
#include "network/components/sv.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "network/module/schemeroles.h"
#include "project/techparam.h"

namespace {

// Draws component boxes into the grid and fills them from the circuit module m_pHM. A Fill method
// lays down frame, labels, empty cells and units; a Show method writes values into the same cells,
// so both must derive rows from the same anchor, layout offsets and expanded flag. For the Dp
// controller, shut-off valve and combined valve the Show methods form a chain: one attribute row
// each, then a call to the next, down to the product. Entering it at some step refreshes that step
// and those after it. Pump and temperature boxes keep row offsets in a CBoxRows, which Fill must
// set before Show reads them.
QString CtrlText(int id) { return AppServices().LoadLocalizedString(id); }

// Tries the reference as a product first, then as an actuator. A null MP fails both casts, so an
// empty reference gives an empty name and callers need no check of their own.
QString CtrlName(const IDPTR& ref)
{
    if (const auto* product = dynamic_cast<const CDB_Product*>(ref.MP))
        return product->GetName();
    const auto* actuator = dynamic_cast<const CDB_Actuator*>(ref.MP);
    return actuator ? actuator->GetName() : QString();
}

// The secondary-temperature box's title colours of an injection circuit with and without
// children.
constexpr quint32 kCtrlTempParent = 0xF0F0F0;

} // namespace

// ---- Dp controller -----------------------------------------------------------------------------

void CSSheetPanelCirc2::FillDpCBox()
{
    if (m_ptDpC.isNull() || !m_pHM || !m_pHM->HasDpC(false))
        return;
    SetRedraw(false);
    const int c = m_ptDpC.x(), r = m_ptDpC.y();
    const CCirc2Layout& l = m_Layout;
    // The area reset has the layout's dpcHeight in either state, while the frame below gets the
    // height worked out from the expanded flag.
    ResetArea(c, r, l.dpcHeight, true);
    // Collapsed this is 0 + 4 + 1 = 5 rows, expanded 3 + 4 + 1 = 8. The 3 must match the number of
    // attribute rows the loop below adds.
    const int height = (m_bDpCExpanded ? 3 : 0) + 4 + 1;
    DrawBoxFrame(c, r, height, 22411, AnchorColour(CAnchorPt::DpC), true, 4);
    const int name = r + l.dpcName;
    // The base of the value rows moves down by the attribute rows when the box is expanded. dpcPN
    // doubles as their count, being the offset of the last one from the name row: with dpcPN = 3,
    // a value row at offset 2 lands on offset 5.
    const int b = r + (m_bDpCExpanded ? l.dpcPN : 0);
    ExpandIcon(c - 1, name, m_bDpCExpanded);
    AddCellSpan(c + 2, name, 2, 1);
    Label(c, name, 22412);
    Choice(c + 2, name, QString(), 0);
    if (m_bDpCExpanded) {
        // The order is type, connection, PN. ShowDpCType, ShowDpCConnect and ShowDpCPN write to
        // these rows through the layout, and PickKindAt derives the list to open from the row's
        // distance to the name, so a new or moved row has to be changed in all these places.
        static constexpr int kIds[] = {22433, 22420, 22421};
        for (int k = 0; k < 3; ++k) {
            AddCellSpan(c + 2, name + 1 + k, 2, 1);
            Label(c, name + 1 + k, kIds[k]);
            Choice(c + 2, name + 1 + k, QString(), 0);
        }
    }
    Label(c, b + l.dpcSetting, 22413);
    Label(c, b + l.dpcDp, 22414);
    Label(c, b + l.dpcDpl, 22415);
    for (int row : {b + l.dpcSetting, b + l.dpcDp, b + l.dpcDpl})
        Value(c + 2, row);
    UnitText(c + 3, b + l.dpcSetting, CtrlText(21714));
    Unit(c + 3, b + l.dpcDp, PHYS_DIFFPRESS);
    Unit(c + 3, b + l.dpcDpl, PHYS_DIFFPRESS);
    ShowDpCType();
}

void CSSheetPanelCirc2::ShowDpCType()
{
    // HasDpC is asked before the pointer is fetched. With no controller the chain stops here and
    // nothing further down runs, EndChain included.
    const CDS_HydroMod::CDpC* dpc = m_pHM && m_pHM->HasDpC(false) ? m_pHM->GetpDpC() : nullptr;
    if (!dpc || m_ptDpC.isNull())
        return;
    // The attribute row exists just in the expanded box; collapsed, this row would be one of the
    // value rows. The call to the next step lies outside the test, so a collapsed box still gets
    // its product.
    if (m_bDpCExpanded)
        AttributeRow(m_ptDpC.x() + 2, m_ptDpC.y() + m_Layout.dpcName + m_Layout.dpcType, dpc->GetDpCType());
    ShowDpCConnect();
}

void CSSheetPanelCirc2::ShowDpCConnect()
{
    const CDS_HydroMod::CDpC* dpc = m_pHM && m_pHM->HasDpC(false) ? m_pHM->GetpDpC() : nullptr;
    if (!dpc)
        return;
    if (m_bDpCExpanded)
        AttributeRow(m_ptDpC.x() + 2, m_ptDpC.y() + m_Layout.dpcName + m_Layout.dpcConnect, dpc->GetDpCConnect());
    ShowDpCPN();
}

void CSSheetPanelCirc2::ShowDpCPN()
{
    const CDS_HydroMod::CDpC* dpc = m_pHM && m_pHM->HasDpC(false) ? m_pHM->GetpDpC() : nullptr;
    if (!dpc)
        return;
    if (m_bDpCExpanded)
        AttributeRow(m_ptDpC.x() + 2, m_ptDpC.y() + m_Layout.dpcName + m_Layout.dpcPN, dpc->GetDpCPN());
    ShowDpCProduct();
}

void CSSheetPanelCirc2::ShowDpCProduct()
{
    const CDS_HydroMod::CDpC* dpc = m_pHM && m_pHM->HasDpC(false) ? m_pHM->GetpDpC() : nullptr;
    if (!dpc || m_ptDpC.isNull())
        return;
    const int c = m_ptDpC.x(), r = m_ptDpC.y();
    const int name = r + m_Layout.dpcName;
    // The same shift as in FillDpCBox. If the flag changes without a refill, the values go to the
    // wrong rows.
    const int b = r + (m_bDpCExpanded ? m_Layout.dpcPN : 0);
    const bool locked = IsLocked(eDpC);
    const IDPTR product = dpc->GetIDPtr();
    // Without a product just the name cell is written, with a blank and the number 0 in place of
    // the pointer. The value cells and the lock icon are left as they are.
    if (product.MP) {
        Choice(c + 2, name, CtrlName(product), quintptr(product.MP), locked);
        SetCellPhysValue(c + 2, b + m_Layout.dpcSetting, PHYS_NODIM, dpc->GetSettingFromDpL(), true);
        // The last argument marks the value as out of bounds: a check that returns 0 sets it, any
        // other result leaves the value unmarked.
        ShowPhys(c + 2, b + m_Layout.dpcDpl, PHYS_DIFFPRESS, dpc->GetDpL(), dpc->IsDpLInRange() == 0);
        ShowPhys(c + 2, b + m_Layout.dpcDp, PHYS_DIFFPRESS, dpc->GetDp(), dpc->IsDpOk() == 0);
        LockIcon(c, r, locked);
    } else {
        Choice(c + 2, name, QStringLiteral(" "), 0, locked);
    }
    // Both branches end here, so the chain is closed with or without a product.
    EndChain(eBoxDpC);
}

// ---- Pump and secondary temperatures ----------------------------------------------------------

void CSSheetPanelCirc2::FillPumpBox()
{
    CBoxRows& box = m_BoxPump;
    // A column of 0 stands for a box that is not on the sheet.
    if (!box.col)
        return;
    // The offsets count from the title row at 0. They are stored in the member through the
    // reference, because ShowPumpValues and the check of typed numbers find the rows by them.
    box.height = 4, box.first = 1, box.second = 2, box.third = 3;
    const int c = box.col, r = box.row;
    DrawBoxFrame(c, r, box.height, 23607, AnchorColour(CAnchorPt::PUMP), false, 4);
    Label(c, r + box.first, 23608);
    Label(c, r + box.second, 23609);
    Label(c, r + box.third, 22343);
    Value(c + 2, r + box.first);
    SetTextPattern(5);
    // The second row is the one edit cell of this box. ShowPumpValues reads it back into m_dHpump;
    // the minimum head and the flow are display cells.
    SetValueEditCell(c + 2, r + box.second, QString());
    Value(c + 2, r + box.third);
    Unit(c + 3, r + box.first, PHYS_DIFFPRESS);
    Unit(c + 3, r + box.second, PHYS_DIFFPRESS, true);
    Unit(c + 3, r + box.third, PHYS_FLOW);
}

void CSSheetPanelCirc2::ShowPumpValues(bool showOnly)
{
    const CBoxRows& box = m_BoxPump;
    CPump* pump = m_pHM ? m_pHM->GetpPump() : nullptr;
    if (!pump || !box.col)
        return;
    const int c = box.col + 2, r = box.row;
    // The typed head goes into the pump before the cells are written. The other way round, the
    // cell would be overwritten with the old head. With showOnly set, a pending edit is ignored
    // and the pump stays unchanged.
    if (!showOnly && EditedIn(c, r + box.second))
        pump->SetHpump(ConvertUserToSI(PHYS_DIFFPRESS, m_dEditValue), true);
    SetCellPhysValue(c, r + box.first, PHYS_DIFFPRESS, pump->m_dHmin, true);
    SetCellPhysValue(c, r + box.second, PHYS_DIFFPRESS, pump->m_dHpump, true);
    const CTermUnit* tu = m_pHM->GetpTermUnit();
    // A module without a terminal unit shows a flow of 0 instead of leaving the cell empty.
    SetCellPhysValue(c, r + box.third, PHYS_FLOW, tu ? tu->GetQ() : 0.0, true);
}

void CSSheetPanelCirc2::FillTempBox()
{
    CBoxRows& box = m_BoxTemp;
    if (!box.col || !m_pHM)
        return;
    box.height = 3, box.first = 1, box.second = 2;
    const int c = box.col, r = box.row;
    // Orange is kept for a circuit that is not an injection circuit; an injection circuit takes
    // one of two colours, depending on IsaModule.
    quint32 colour = kTitleOrange;
    if (m_pHM->IsInjectionCircuit())
        colour = m_pHM->IsaModule() ? kCtrlTempParent : kSage;
    DrawBoxFrame(c, r, box.height, 23611, colour, false, 4);
    Label(c, r + box.first, 23612);
    Label(c, r + box.second, 23613);
    // Supply comes first and return second, and both can be typed over. ShowTempValues relies on
    // this order when it decides which temperature an edit belongs to.
    for (int row : {r + box.first, r + box.second}) {
        SetValueEditCell(c + 2, row, QString());
        Unit(c + 3, row, PHYS_TEMP, true);
    }
}

void CSSheetPanelCirc2::ShowTempValues(bool showOnly)
{
    const CBoxRows& box = m_BoxTemp;
    // The cast also covers a null module, which makes the HasPump call in the next test reachable
    // just with a valid one.
    auto* inj = dynamic_cast<CDS_HmInj*>(m_pHM);
    if (!box.col || !inj || !m_pHM->HasPump())
        return;
    const int c = box.col + 2, r = box.row;
    // One cell is edited at a time, so at most one of the two temperatures is stored per call. The
    // number is in the user's unit and is converted before it reaches the module.
    if (!showOnly && EditedIn(c, r + box.first))
        inj->SetSecSupplyTemp(ConvertUserToSI(PHYS_TEMP, m_dEditValue));
    else if (!showOnly && EditedIn(c, r + box.second))
        inj->SetSecReturnTemp(ConvertUserToSI(PHYS_TEMP, m_dEditValue));
    // An unset temperature (at or below -273) leaves its cell as it was.
    if (inj->GetSecSupplyTemp() > -273.0)
        SetCellPhysValue(c, r + box.first, PHYS_TEMP, inj->GetSecSupplyTemp(), false);
    if (inj->GetSecReturnTemp() > -273.0)
        SetCellPhysValue(c, r + box.second, PHYS_TEMP, inj->GetSecReturnTemp(), false);
    // The check judges the two temperatures together, so both cells turn red or black together,
    // whichever of them was typed.
    const quint32 colour = inj->IsSecondaryTempOk() ? 0x000000 : kRed;
    SetForeColor(c, r + box.first, c, r + box.second, colour, false);
}

// ---- Shut-off valve ----------------------------------------------------------------------------

int CSSheetPanelCirc2::SvLocation() const { return schemerole::SvSide(m_pScheme) == 1 ? eSVsupply : eSVreturn; }

void CSSheetPanelCirc2::FillSvBox()
{
    if (m_ptSv.isNull() || !m_pHM)
        return;
    SetRedraw(false);
    const int c = m_ptSv.x(), r = m_ptSv.y();
    const CCirc2Layout& l = m_Layout;
    ResetArea(c, r, l.svHeight, true);
    const auto* hm2 = dynamic_cast<CDS_Hm2W*>(m_pHM);
    // Circuits that are not a CDS_Hm2W cannot switch the valve off here and count as using it.
    const bool used = !hm2 || hm2->IsSvUsed() != 0;
    // In use the box takes 0 + 2 + 1 = 3 rows collapsed and 4 + 2 + 1 = 7 expanded. Not in use,
    // m_iSvHeight is 2 although the frame drawn below is the title row alone.
    m_iSvHeight = used ? (m_bSvExpanded ? 4 : 0) + 2 + 1 : 2;
    DrawBoxFrame(c, r, used ? m_iSvHeight : 1, 24663, AnchorColour(CAnchorPt::SV), true, 4);
    // The icon appears under the same conditions that ClickMarginCell tests before it switches the
    // valve. Keep the two in step, or the icon and the click no longer agree.
    if (hm2 && m_pScheme && m_pScheme->IsAnchorPtOptional(CAnchorPt::SV)) {
        SetTriStateIcon(c - 1, r, hm2->IsSvUsed());
        SetCellProperty(c - 1, r, SSP_NO_LCLICK, false);
    }
    if (used) {
        const int name = r + l.svName;
        // Expanded, the Dp row moves down by svPN: an offset of 2 becomes 6 if svPN is 4, the
        // number of attribute rows.
        const int b = r + (m_bSvExpanded ? l.svPN : 0);
        ExpandIcon(c - 1, name, m_bSvExpanded);
        AddCellSpan(c + 2, name, 2, 1);
        Label(c, name, 24664);
        Choice(c + 2, name, QString(), 0);
        if (m_bSvExpanded) {
            static constexpr int kIds[] = {24665, 24666, 24690, 24667};
            for (int k = 0; k < 4; ++k) {
                AddCellSpan(c + 2, name + 1 + k, 2, 1);
                Label(c, name + 1 + k, kIds[k]);
                Choice(c + 2, name + 1 + k, QString(), 0);
            }
        }
        Label(c, b + l.svDp, 24668);
        Value(c + 2, b + l.svDp);
        Unit(c + 3, b + l.svDp, PHYS_DIFFPRESS);
        ShowSvType();
    }
    // Redraw was turned off before the test for a used valve, so it is turned on outside that
    // branch; a title-only box needs it as well.
    SetRedraw(true);
    update();
}

void CSSheetPanelCirc2::ShowSvType()
{
    // The scheme decides through SvLocation whether the supply or the return valve is shown. Each
    // step of the chain asks again and stops on a null valve.
    const CDS_HydroMod::CSV* sv = m_pHM && m_pHM->HasSv(true) ? m_pHM->GetSv(SvLocation()) : nullptr;
    if (!sv || m_ptSv.isNull())
        return;
    if (m_bSvExpanded)
        AttributeRow(m_ptSv.x() + 2, m_ptSv.y() + m_Layout.svName + m_Layout.svType, sv->GetSvType());
    ShowSvConnect();
}

void CSSheetPanelCirc2::ShowSvConnect()
{
    const CDS_HydroMod::CSV* sv = m_pHM && m_pHM->HasSv(true) ? m_pHM->GetSv(SvLocation()) : nullptr;
    if (!sv)
        return;
    if (m_bSvExpanded)
        AttributeRow(m_ptSv.x() + 2, m_ptSv.y() + m_Layout.svName + m_Layout.svConnect, sv->GetSvConnect());
    ShowSvVersion();
}

void CSSheetPanelCirc2::ShowSvVersion()
{
    const CDS_HydroMod::CSV* sv = m_pHM && m_pHM->HasSv(true) ? m_pHM->GetSv(SvLocation()) : nullptr;
    if (!sv)
        return;
    if (m_bSvExpanded)
        AttributeRow(m_ptSv.x() + 2, m_ptSv.y() + m_Layout.svName + m_Layout.svVersion, sv->GetSvVersion());
    ShowSvPN();
}

void CSSheetPanelCirc2::ShowSvPN()
{
    const CDS_HydroMod::CSV* sv = m_pHM && m_pHM->HasSv(true) ? m_pHM->GetSv(SvLocation()) : nullptr;
    if (!sv)
        return;
    if (m_bSvExpanded)
        AttributeRow(m_ptSv.x() + 2, m_ptSv.y() + m_Layout.svName + m_Layout.svPN, sv->GetSvPN());
    ShowSvProduct();
}

void CSSheetPanelCirc2::ShowSvProduct()
{
    const CDS_HydroMod::CSV* sv = m_pHM && m_pHM->HasSv(true) ? m_pHM->GetSv(SvLocation()) : nullptr;
    if (!sv || m_ptSv.isNull())
        return;
    const int c = m_ptSv.x(), r = m_ptSv.y();
    const int b = r + (m_bSvExpanded ? m_Layout.svPN : 0);
    // The lock is looked up under the same location code as the valve itself, so supply and return
    // valves have separate locks.
    const bool locked = IsLocked(SvLocation());
    const IDPTR product = sv->GetIDPtr();
    if (product.MP) {
        Choice(c + 2, r + m_Layout.svName, CtrlName(product), quintptr(product.MP), locked);
        ShowPhys(c + 2, b + m_Layout.svDp, PHYS_DIFFPRESS, sv->GetDp(), sv->IsDpOk() == 0);
        LockIcon(c, r, locked);
    } else {
        Choice(c + 2, r + m_Layout.svName, QStringLiteral(" "), 0, locked);
    }
    EndChain(eBoxSv);
}

// ---- Combined Dp controller, control and balancing valve ---------------------------------------

void CSSheetPanelCirc2::FillDpCBCVBox()
{
    if (m_ptDpCBCV.isNull() || !m_pHM)
        return;
    SetRedraw(false);
    const int c = m_ptDpCBCV.x(), r = m_ptDpCBCV.y();
    const CCirc2Layout& l = m_Layout;
    ResetArea(c, r, l.bcvHeight, true);
    // 5 rows collapsed, 8 expanded, counted as for the Dp controller.
    const int height = (m_bDpCBCVExpanded ? 3 : 0) + 4 + 1;
    DrawBoxFrame(c, r, height, 24704, AnchorColour(CAnchorPt::DPCBCV), true, 4);
    const int name = r + l.bcvName;
    const int b = r + (m_bDpCBCVExpanded ? l.bcvPN : 0);
    ExpandIcon(c - 1, name, m_bDpCBCVExpanded);
    AddCellSpan(c + 2, name, 2, 1);
    Label(c, name, 24696);
    Choice(c + 2, name, QString(), 0);
    if (m_bDpCBCVExpanded) {
        static constexpr int kIds[] = {24699, 24700, 24705};
        for (int k = 0; k < 3; ++k) {
            AddCellSpan(c + 2, name + 1 + k, 2, 1);
            Label(c, name + 1 + k, kIds[k]);
            Choice(c + 2, name + 1 + k, QString(), 0);
        }
    }
    Label(c, b + l.bcvPreset, 24702);
    Label(c, b + l.bcvDp, 24716);
    Label(c, b + l.bcvActr, 23682);
    Value(c + 2, b + l.bcvPreset);
    Value(c + 2, b + l.bcvDp);
    UnitText(c + 3, b + l.bcvPreset, CtrlText(21714));
    Unit(c + 3, b + l.bcvDp, PHYS_DIFFPRESS);
    // The actuator row is a choice across the value and unit columns, which is why it gets no unit
    // cell like the two rows above it.
    AddCellSpan(c + 2, b + l.bcvActr, 2, 1);
    Choice(c + 2, b + l.bcvActr, QString(), 0);
    ShowDpCBCVConnect();
    SetRedraw(true);
    update();
}

namespace {
CDS_HydroMod::CCv* CtrlCombined(CDS_HydroMod* hm)
{
    // HasCv comes first because the pointer is dereferenced right after it. A control valve that
    // is not a combined one gives null, which ends each step of the chain below.
    return hm && hm->HasCv(true) && hm->GetpCV()->IsDpCBCV() ? hm->GetpCV() : nullptr;
}
} // namespace

void CSSheetPanelCirc2::ShowDpCBCVConnect()
{
    CDS_HydroMod::CCv* cv = CtrlCombined(m_pHM);
    if (!cv || m_ptDpCBCV.isNull())
        return;
    if (m_bDpCBCVExpanded)
        AttributeRow(m_ptDpCBCV.x() + 2, m_ptDpCBCV.y() + m_Layout.bcvName + m_Layout.bcvConnect, cv->GetCvConnect());
    ShowDpCBCVVersion();
}

void CSSheetPanelCirc2::ShowDpCBCVVersion()
{
    CDS_HydroMod::CCv* cv = CtrlCombined(m_pHM);
    if (!cv || m_ptDpCBCV.isNull())
        return;
    if (m_bDpCBCVExpanded)
        AttributeRow(m_ptDpCBCV.x() + 2, m_ptDpCBCV.y() + m_Layout.bcvName + m_Layout.bcvVersion, cv->GetCvVersion());
    ShowDpCBCVPN();
}

void CSSheetPanelCirc2::ShowDpCBCVPN()
{
    CDS_HydroMod::CCv* cv = CtrlCombined(m_pHM);
    if (!cv || m_ptDpCBCV.isNull())
        return;
    if (m_bDpCBCVExpanded)
        AttributeRow(m_ptDpCBCV.x() + 2, m_ptDpCBCV.y() + m_Layout.bcvName + m_Layout.bcvPN, cv->GetCvPN());
    ShowDpCBCVProduct();
}

void CSSheetPanelCirc2::ShowDpCBCVProduct()
{
    CDS_HydroMod::CCv* cv = CtrlCombined(m_pHM);
    if (!cv || m_ptDpCBCV.isNull())
        return;
    const int c = m_ptDpCBCV.x(), r = m_ptDpCBCV.y();
    const int b = r + (m_bDpCBCVExpanded ? m_Layout.bcvPN : 0);
    const bool locked = IsLocked(eCV);
    const IDPTR product = cv->GetCvIDPtr();
    // No separate branch is needed for a missing product: the name is then empty and the number 0.
    Choice(c + 2, r + m_Layout.bcvName, CtrlName(product), quintptr(product.MP), locked);
    SetData(c + 2, b + m_Layout.bcvPreset, cv->GetSettingStr(false));
    const auto* kel = dynamic_cast<const CDB_KelProduct*>(product.MP);
    const CDS_TechnicalParameter* tech = m_pHM->GetpTechParams();
    // The limit depends on the product, so without technical parameters or a matching product
    // nothing is marked. A Dp exactly at the limit still passes.
    const bool tooHigh = tech && kel && cv->GetDp() > tech->GetValveMaxDp(kel);
    ShowPhys(c + 2, b + m_Layout.bcvDp, PHYS_DIFFPRESS, cv->GetDp(), tooHigh);
    const int actr = b + m_Layout.bcvActr;
    const IDPTR actuator = cv->GetActrIDPtr();
    const auto* valve = dynamic_cast<const CDB_ControlValve*>(product.MP);
    // Three cases: a chosen actuator is shown by name; a valve with an actuator group but no
    // choice yet gets a list with the placeholder text; otherwise there is nothing to pick, and
    // the same text goes into a plain value cell, whose bold state is set from the lock.
    if (actuator.MP)
        Choice(c + 2, actr, CtrlName(actuator), quintptr(actuator.MP), locked);
    else if (valve && valve->GetActuatorGroupIDPtr().MP)
        Choice(c + 2, actr, CtrlText(23709), 0, locked);
    else {
        Value(c + 2, actr, CtrlText(23709));
        SetCellBold(c + 2, actr, locked ? 1 : 0);
    }
    LockIcon(c, r, locked);
    EndChain(eBoxDpCBCV);
}

// ---- Control-valve location ---------------------------------------------------------------------

void CSSheetPanelCirc2::ShowCvLocation()
{
    const CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    // Only the three-way injection layout has the location row.
    if (!cv || m_ptCv.isNull() || !m_b3WInjLayout)
        return;
    const bool automatic = cv->IsCvLocationAuto();
    // The valve's own parent module supplies the scheme when there is one; the panel's scheme is
    // the fallback.
    const CDB_CircuitScheme* scheme = cv->GetpParent() ? cv->GetpParent()->GetCircuitScheme() : m_pScheme;
    // Automatic wins over the scheme's code. Otherwise code 1 gives text 23886 and any other code
    // 23887. The number passed with the choice tells automatic (1) from a fixed location (0).
    const int text = automatic ? 23888 : schemerole::CvLocationCode(scheme) == 1 ? 23886 : 23887;
    Choice(m_ptCv.x() + 2, m_ptCv.y() + m_Layout.cvLocation, CtrlText(text), automatic ? 1 : 0);
}
