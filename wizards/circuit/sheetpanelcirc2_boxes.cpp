// The primary-Dp, pipe, terminal-unit, balancing-valve, control-valve and remark boxes of
// CSSheetPanelCirc2.

#include "wizards/circuit/sheetpanelcirc2.h"

#include "catalogue/actuator.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/controlvalve.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/anchorpt.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "network/module/schemeroles.h"
#include "platform/ui/ssgrid.h"
#include "project/pipetable.h"
#include "project/prjparams.h"

#include <algorithm>
#include <cfloat>

namespace {

constexpr quint32 kBoxDescrStyle = 0x400000;
constexpr int kBoxDescrLength = 64;
constexpr quint32 kBoxRemarkStyle = 0x100004;
// The limit applies twice: the cell editor gets it in FillRemarkBox, and ShowRemark cuts the cell
// text to the same length before storing it.
constexpr int kBoxRemarkLength = 256;
// The remark's two text rows keep their colours and take clicks.
constexpr quint32 kBoxRemarkBits = 0x780;
// Project-parameter indexes of the default pipe series: circuit and secondary, distribution
// supply, distribution return.
constexpr int kBoxSeriesCircuit = 14;
constexpr int kBoxSeriesDistSupply = 15;
constexpr int kBoxSeriesDistReturn = 54;

// Valves and actuators are tried as two separate types, so one helper serves the valve name cells
// and the actuator row. A null MP fails both casts and gives an empty name, so callers need no
// check of their own.
QString BoxProductName(const IDPTR& ref)
{
    if (const auto* product = dynamic_cast<const CDB_Product*>(ref.MP))
        return product->GetName();
    const auto* actuator = dynamic_cast<const CDB_Actuator*>(ref.MP);
    return actuator ? actuator->GetName() : QString();
}

QString BoxText(int id) { return AppServices().LoadLocalizedString(id); }

} // namespace

// ---- Primary differential pressure -----------------------------------------------------------

void CSSheetPanelCirc2::FillPrimDpBox()
{
    // QPoint::isNull is true for (0, 0), so a box left at that position counts as not placed and
    // nothing is drawn.
    const QPoint at = m_ptPrimDp;
    if (at.isNull())
        return;
    const int c = at.x(), r = at.y();
    DrawBoxFrame(c, r, m_Layout.primDpHeight, 22371, 0, false, 4);
    Label(c, r + m_Layout.primDpFlow, 22343);
    Label(c, r + m_Layout.primDpHmin, 22372);
    Label(c, r + m_Layout.primDpHavail, 22373);
    // The value cells are made for rows 1 to 3 by number, while labels and units use the layout
    // offsets. primDpFlow, primDpHmin and primDpHavail therefore have to be 1, 2 and 3 in some
    // order, or a label would stand beside a row without a value cell.
    for (int k = 1; k <= 3; ++k)
        Value(c + 2, r + k);
    Unit(c + 3, r + m_Layout.primDpFlow, PHYS_FLOW);
    Unit(c + 3, r + m_Layout.primDpHmin, PHYS_DIFFPRESS);
    Unit(c + 3, r + m_Layout.primDpHavail, PHYS_DIFFPRESS);
}

void CSSheetPanelCirc2::ShowPrimDpValues()
{
    // This runs before the guard, so the call is made even when the panel has no primary-Dp box or
    // no module.
    UpdatePanelNext();
    if (m_ptPrimDp.isNull() || !m_pHM)
        return;
    const int c = m_ptPrimDp.x() + 2, r = m_ptPrimDp.y();
    SetCellPhysValue(c, r + m_Layout.primDpFlow, PHYS_FLOW, m_pHM->GetQ(), true);
    SetCellPhysValue(c, r + m_Layout.primDpHmin, PHYS_DIFFPRESS, m_pHM->GetHNeeded(), true);
    SetCellPhysValue(c, r + m_Layout.primDpHavail, PHYS_DIFFPRESS, m_pHM->GetHAvail(false), true);
}

// ---- Pipes -------------------------------------------------------------------------------------

void CSSheetPanelCirc2::FillPipeBox(CBoxPipe& box)
{
    // Column 0 marks a pipe box that has no place on the sheet.
    if (!box.col || !box.pipe)
        return;
    const int c = box.col, r = box.row;
    const CCirc2Layout& l = m_Layout;
    // The location picks title and colour. An unknown location returns here, before any row is
    // built, so the cells stay as they were.
    switch (box.pipe->GetLocation()) {
    case ePipePrim: DrawBoxFrame(c, r, l.pipeHeight, 22348, 0, true, 4); break;
    case ePipeSec: DrawBoxFrame(c, r, l.pipeHeight, 23610, kSage, true, 4); break;
    case ePipeDistS:
        DrawBoxFrame(c, r, l.pipeHeight, m_pHM->GetReturnType() == 1 ? 22432 : 23625, kSteel, true, 4);
        break;
    case ePipeDistR: DrawBoxFrame(c, r, l.pipeHeight, 23618, kSteel, true, 4); break;
    default: return;
    }
    // Series and size have no unit, so their cells take over the unit column c + 3 as well. The
    // rows below keep c + 3 for the unit.
    AddCellSpan(c + 2, r + l.pipeSeries, 2, 1);
    AddCellSpan(c + 2, r + l.pipeSize, 2, 1);
    if (!m_bPrintMode)
        SetPictureFromResource(772, c - 1, r + l.pipeAcc, c - 1, r + l.pipeAcc, true);
    // Clearing SSP_NO_LCLICK lets the icon cell left of the box take clicks. It is cleared in
    // print mode too, where the picture itself is left out.
    SetCellProperty(c - 1, r + l.pipeAcc, SSP_NO_LCLICK, false);
    Label(c, r + l.pipeSeries, 22349);
    Label(c, r + l.pipeSize, 22350);
    Label(c, r + l.pipeLength, 22376);
    Label(c, r + l.pipeDp, 22377);
    Label(c, r + l.pipeAcc, 23021);
    // Both selectors start empty with parameter 0. ShowPipeSeries and ShowPipeSize put in the text
    // and the object pointer later.
    Choice(c + 2, r + l.pipeSeries, QString(), 0);
    Choice(c + 2, r + l.pipeSize, QString(), 0);
    SetValueEditCell(c + 2, r + l.pipeLength, QString());
    Value(c + 2, r + l.pipeDp);
    Value(c + 2, r + l.pipeAcc);
    Unit(c + 3, r + l.pipeLength, PHYS_LENGTH, true);
    Unit(c + 3, r + l.pipeDp, PHYS_DIFFPRESS);
    Unit(c + 3, r + l.pipeAcc, PHYS_DIFFPRESS);
}

// Shows the series of the pipe and then its values. A pipe without a series first gets the project
// default for its location, and that default is stored in the pipe, not merely displayed. This
// happens even when the box has no column, because box.col is tested only for the drawing.
void CSSheetPanelCirc2::ShowPipeSeries(CBoxPipe& box)
{
    if (!box.pipe)
        return;
    CTable* series = box.pipe->GetPipeSerie();
    if (!series && m_pPrjParams) {
        const int loc = box.pipe->GetLocation();
        const int index = loc == ePipeDistS ? kBoxSeriesDistSupply : loc == ePipeDistR ? kBoxSeriesDistReturn : kBoxSeriesCircuit;
        const QString id = m_pPrjParams->GetIDStr(index);
        CTable* pipes = id.isEmpty() ? nullptr : GetPipeTable(GetUserPipeDatabase(), false);
        // A missing parameter, a missing pipe table or an entry that is not a CTable leaves the
        // series null; the cell is then not touched and the values are still shown.
        if (auto* found = pipes ? dynamic_cast<CTable*>(pipes->GetIDPtr(id).MP) : nullptr) {
            box.pipe->SetPipeSerie(found, true);
            // The series is read back from the pipe, so the cell shows what the pipe really holds.
            // The table just found is used only if the pipe still reports none.
            series = box.pipe->GetPipeSerie() ? box.pipe->GetPipeSerie() : found;
        }
    }
    const int c = box.col + 2, r = box.row + m_Layout.pipeSeries;
    // The cell parameter holds the series pointer, so comparing it avoids rewriting a selector
    // that already shows this series.
    if (series && box.col && GetCellParam(c, r) != quintptr(series))
        Choice(c, r, series->GetName(), quintptr(series));
    ShowPipeValues(box, true);
}

// With showOnly false the pending edit is stored first, and the cells are then filled from the
// pipe, so the displayed Dp is read after the new length was set.
void CSSheetPanelCirc2::ShowPipeValues(CBoxPipe& box, bool showOnly)
{
    if (!box.pipe || !box.col)
        return;
    const int c = box.col, r = box.row;
    // The edited row minus the box row gives the offset inside the box, so edits in rows other
    // than the length are not stored here. The typed number is in the user's unit and must be
    // converted to SI before it reaches the pipe.
    if (!showOnly && m_nEditRow - r == m_Layout.pipeLength)
        box.pipe->SetLength(ConvertUserToSI(PHYS_LENGTH, m_dEditValue), true);
    SetCellPhysValue(c + 2, r + m_Layout.pipeLength, PHYS_LENGTH, box.pipe->GetLength(), false);
    SetCellPhysValue(c + 2, r + m_Layout.pipeDp, PHYS_DIFFPRESS, box.pipe->GetPipeDp(), true);
    SetCellPhysValue(c + 2, r + m_Layout.pipeAcc, PHYS_DIFFPRESS, box.pipe->GetSingularityDp(true), true);
    LockIcon(c, r, box.pipe->IsLocked());
    ShowPipeSize(box);
}

// Expects a placed box: box.col is not tested here, and ShowPipeValues does so before calling.
void CSSheetPanelCirc2::ShowPipeSize(CBoxPipe& box)
{
    CDB_Pipe* product = box.pipe ? box.pipe->GetpPipe() : nullptr;
    if (!product)
        return;
    Choice(box.col + 2, box.row + m_Layout.pipeSize, product->GetName(), quintptr(product),
           IsLocked(box.pipe->GetLocation()));
}

// ---- Terminal unit -----------------------------------------------------------------------------

void CSSheetPanelCirc2::FillTermUnitBox()
{
    CTermUnit* tu = m_pHM ? m_pHM->GetpTermUnit() : nullptr;
    if (m_ptTermUnit.isNull() || !tu || m_pHM->IsaModule())
        return;
    SetRedraw(false);
    const int c = m_ptTermUnit.x(), r = m_ptTermUnit.y();
    // The cleared height comes from the layout, not from the new m_iTUHeight, because the height
    // changes with the modes. Rows of a taller earlier mode would otherwise remain below the new
    // box. The tallest case is 4 + 2 + 2 = 8 rows.
    ResetArea(c, r, m_Layout.tuHeight, true);
    // Both modes are copied into members that the selectors, the inputs and ShowTermUnitValues use
    // to find their rows. After a mode change the box must be filled again before values are
    // shown, or they would land in the rows of the old mode.
    m_iTUFlowMode = tu->GetQType();
    m_iTUDpMode = tu->GetDpType();
    const bool power = m_iTUFlowMode == 1;
    // Power mode inserts its two inputs at rows 3 and 4, which pushes the Dp selector and all that
    // follows it down by two.
    m_iTURowDp = m_Layout.tuDpBase + (power ? 2 : 0);
    // Dp mode 5 needs two rows below the selector, modes 2 to 4 one, the others none. Flow mode 0
    // with Dp mode 1 gives a height of 4; power mode with Dp mode 2 gives 4 + 2 + 1 = 7.
    const int dpExtra = m_iTUDpMode == 5 ? 2 : (m_iTUDpMode >= 2 && m_iTUDpMode <= 4 ? 1 : 0);
    m_iTUHeight = 4 + (power ? 2 : 0) + dpExtra;
    DrawBoxFrame(c, r, m_iTUHeight, 22341, m_pHM->IsInjectionCircuit() ? kSage : kTitleOrange, false, 4);
    AddCellSpan(c + 2, r + m_Layout.tuDescr, 2, 1);
    SetCellProperty(c - 1, r + m_Layout.tuFlowMode, SSP_NO_LCLICK, false);
    Label(c, r + m_Layout.tuDescr, 22342);

    FillTermUnitSelectors(c, r);
    FillTermUnitInputs(c, r);
    ShowTermUnitValues(true);
    SetRedraw(true);
    update();
}

// The flow-mode and Dp-mode selectors over the label columns, with the labels of their inputs;
// a mode without a text gets no entry.
void CSSheetPanelCirc2::FillTermUnitSelectors(int c, int r)
{
    const bool power = m_iTUFlowMode == 1;
    const int flowRow = r + m_Layout.tuFlowMode;
    AddCellSpan(c, flowRow, 2, 1);
    const int flowText = m_iTUFlowMode == 0 ? 23571 : power ? 23572 : 0;
    Choice(c, flowRow, flowText ? BoxText(flowText) : QString(), 0);
    // The parameter is the mode plus one, so mode 0 is stored as 1 and differs from a cell with
    // parameter 0. A reader has to subtract one. It is set after Choice, which is itself called
    // with 0 as its parameter.
    SetCellParam(c, flowRow, quintptr(m_iTUFlowMode + 1));
    if (power) {
        Label(c, r + 3, 22345);
        Label(c, r + 4, 22346);
    }
    const int dpRow = r + m_iTURowDp;
    AddCellSpan(c, dpRow, 2, 1);
    // Indexed by the Dp mode, where 0 means no text. The text numbers do not follow the mode
    // order, mode 5 taking 23575 and mode 2 taking 23576, so they cannot be computed from the
    // mode. The range test on the next line keeps the index inside the table.
    static constexpr int kDpText[] = {0, 23574, 23576, 23577, 0, 23575};
    const int dpText = m_iTUDpMode >= 1 && m_iTUDpMode <= 5 ? kDpText[m_iTUDpMode] : 0;
    Choice(c, dpRow, dpText ? BoxText(dpText) : QString(), 0);
    SetCellParam(c, dpRow, quintptr(m_iTUDpMode + 1));
    if (m_iTUDpMode == 2)
        Label(c, dpRow + 1, 23569);
    else if (m_iTUDpMode == 3)
        Label(c, dpRow + 1, 23570);
    else if (m_iTUDpMode == 5) {
        Label(c, dpRow + 1, 22374);
        Label(c, dpRow + 2, 22375);
    }
}

// The value cells at c + 2 with their parameters, and the units.
void CSSheetPanelCirc2::FillTermUnitInputs(int c, int r)
{
    const bool power = m_iTUFlowMode == 1;
    const int flowRow = r + m_Layout.tuFlowMode;
    const int dpRow = r + m_iTURowDp;
    SetTextEditCell(c + 2, r + m_Layout.tuDescr, QString(), kBoxDescrStyle, kBoxDescrLength);
    // The parameters set in this method are the keys StoreTermUnitValue switches on. Changing a
    // number here without changing the case there would store an edit in the wrong place or drop
    // it.
    SetCellParam(c + 2, r + m_Layout.tuDescr, 1);
    const auto edit = [this, c](int row, quintptr param, int quantity) {
        SetValueEditCell(c + 2, row, QString());
        SetCellParam(c + 2, row, param);
        Unit(c + 3, row, quantity, true);
    };
    // Display cells for calculated values. Parameter 0 matches no case in StoreTermUnitValue, so
    // nothing is stored for it.
    const auto shown = [this, c](int row, quintptr param, int quantity) {
        Value(c + 2, row);
        SetCellParam(c + 2, row, param);
        Unit(c + 3, row, quantity);
    };
    if (m_iTUFlowMode == 0)
        edit(flowRow, 2, PHYS_FLOW);
    else if (power) {
        shown(flowRow, 0, PHYS_FLOW);
        edit(r + 3, 3, PHYS_POWER);
        // An injection circuit shows the temperature difference as a result, while other circuits
        // let the user enter it. The parameter is 4 in both cases.
        if (m_pHM->IsInjectionCircuit())
            shown(r + 4, 4, PHYS_DIFFTEMP);
        else
            edit(r + 4, 4, PHYS_DIFFTEMP);
    }
    // In mode 1 the Dp itself is the input. In modes 2, 3 and 5 it is a result, shown beside the
    // selector, and the inputs that lead to it stand in the rows below.
    if (m_iTUDpMode == 1)
        edit(dpRow, 7, PHYS_DIFFPRESS);
    else if (m_iTUDpMode == 2 || m_iTUDpMode == 3 || m_iTUDpMode == 5) {
        shown(dpRow, 0, PHYS_DIFFPRESS);
        if (m_iTUDpMode == 5) {
            edit(dpRow + 1, 8, PHYS_FLOW);
            edit(dpRow + 2, 9, PHYS_DIFFPRESS);
        } else {
            // Mode 2 takes the first valve-coefficient unit and mode 3 the second, whatever unit
            // the user has set as default. That is why the unit is written as text and the shared
            // edit helper is not used. Without a unit database the unit text stays empty.
            SetValueEditCell(c + 2, dpRow + 1, QString());
            SetCellParam(c + 2, dpRow + 1, m_iTUDpMode == 2 ? 10 : 11);
            const CUnitDatabase* units = m_pUnitDB ? m_pUnitDB : GetUnitDB();
            UnitText(c + 3, dpRow + 1, units ? units->GetUnit(PHYS_VALVCOEFF, m_iTUDpMode == 2 ? 0 : 1).GetName() : QString(), true);
        }
    }
}

// Writes the pending edit into the terminal unit, chosen by the parameter of the edited cell.
// Needs a module with a terminal unit; ShowTermUnitValues checks both before calling.
void CSSheetPanelCirc2::StoreTermUnitValue(quintptr param)
{
    CTermUnit* tu = m_pHM->GetpTermUnit();
    double a = 0, b = 0;
    switch (param) {
    case 1: tu->SetDescription(m_strEditText); break;
    case 2: tu->SetQ(ConvertUserToSI(PHYS_FLOW, m_dEditValue), true); break;
    // Power and temperature difference share one setter but are typed one at a time. DBL_MAX takes
    // the place of the one that was not entered, here and in case 4.
    case 3: tu->SetPdT(ConvertUserToSI(PHYS_POWER, m_dEditValue), DBL_MAX); break;
    case 4:
        tu->m_dDT = ConvertUserToSI(PHYS_DIFFTEMP, m_dEditValue);
        tu->SetPdT(DBL_MAX, tu->m_dDT);
        break;
    case 7: tu->SetDp(1, ConvertUserToSI(PHYS_DIFFPRESS, m_dEditValue), DBL_MAX, true); break;
    case 8:
        // Mode 5 is defined by a pair, a being the reference Dp and b the reference flow. The
        // current pair is read first so that the value not being edited can be handed back
        // unchanged; case 9 does the same the other way round.
        tu->GetDpInputs(nullptr, &a, &b);
        tu->m_dQRef = ConvertUserToSI(PHYS_FLOW, m_dEditValue);
        tu->SetDp(5, a, tu->m_dQRef, true);
        break;
    case 9:
        tu->GetDpInputs(nullptr, &a, &b);
        tu->m_dDpRef = ConvertUserToSI(PHYS_DIFFPRESS, m_dEditValue);
        tu->SetDp(5, tu->m_dDpRef, b, true);
        break;
    case 10:
        // The coefficient goes in as typed, without conversion, because the cell's unit is fixed
        // by the Dp mode; case 11 works alike.
        tu->SetDp(2, m_dEditValue, 0.0, true);
        tu->m_dKv = 0.0;
        break;
    case 11:
        tu->SetDp(3, m_dEditValue, 0.0, true);
        tu->m_dCv = 0.0;
        break;
    default: break;
    }
}

void CSSheetPanelCirc2::ShowTermUnitValues(bool showOnly)
{
    CTermUnit* tu = m_pHM ? m_pHM->GetpTermUnit() : nullptr;
    if (m_ptTermUnit.isNull() || !tu || m_pHM->IsaModule())
        return;
    // The edit is stored before any cell is written. In the opposite order the cells would show
    // results from before the edit. FillTermUnitBox passes true, so building the box stores
    // nothing.
    if (!showOnly && m_nEditCol > 0 && m_nEditRow > 0)
        StoreTermUnitValue(GetCellParam(m_nEditCol, m_nEditRow));
    const int c = m_ptTermUnit.x() + 2, r = m_ptTermUnit.y();
    SetData(c, r + m_Layout.tuDescr, tu->GetDescription());
    // The flow is shown in the selector row in both modes: as the input in mode 0, and in power
    // mode as a result above the power and temperature rows.
    SetCellPhysValue(c, r + m_Layout.tuFlowMode, PHYS_FLOW, tu->GetQ(), true);
    if (m_iTUFlowMode == 1) {
        double p = 0, dt = 0;
        tu->GetQInputs(nullptr, &p, &dt);
        SetCellPhysValue(c, r + 3, PHYS_POWER, p, true);
        SetCellPhysValue(c, r + 4, PHYS_DIFFTEMP, dt, true);
    }
    const int dpRow = r + m_iTURowDp;
    SetCellPhysValue(c, dpRow, PHYS_DIFFPRESS, tu->GetDp(), true);
    double a = 0, b = 0;
    tu->GetDpInputs(nullptr, &a, &b);
    if (m_iTUDpMode == 2 || m_iTUDpMode == 3)
        SetCellPhysValue(c, dpRow + 1, PHYS_VALVCOEFF, a, true);
    else if (m_iTUDpMode == 5) {
        SetCellPhysValue(c, dpRow + 1, PHYS_FLOW, b, true);
        SetCellPhysValue(c, dpRow + 2, PHYS_DIFFPRESS, a, true);
    }
}

// ---- Remark ------------------------------------------------------------------------------------

void CSSheetPanelCirc2::FillRemarkBox()
{
    if (m_ptRemark.isNull())
        return;
    const int c = m_ptRemark.x(), r = m_ptRemark.y();
    DrawBoxFrame(c, r, m_Layout.remarkHeight, 22370, kRemarkGrey, false, 4);
    AddCellSpan(c, r + m_Layout.remarkText, 4, 2);
    // All property bits are cleared first and the wanted ones set afterwards; the other order
    // would wipe them again. The rows r + 1 and r + 2 are the two rows of the text span, so
    // remarkText has to be 1 for both to agree.
    SetCellPropertyRange(c, r + 1, c + 3, r + 2, 0xFFFFFFFFu, false);
    SetCellPropertyRange(c, r + 1, c + 3, r + 2, kBoxRemarkBits, true);
    SetTextEditCell(c, r + m_Layout.remarkText, QString(), kBoxRemarkStyle, kBoxRemarkLength);
}

void CSSheetPanelCirc2::ShowRemark(bool showOnly)
{
    if (m_ptRemark.isNull() || !m_pHM)
        return;
    const int c = m_ptRemark.x(), r = m_ptRemark.y() + m_Layout.remarkText;
    if (!showOnly)
        m_pHM->SetRemL1(GetCellText(c, r).left(kBoxRemarkLength));
    // The text is read back from the module, so a remark that was cut to the limit also appears
    // shortened in the cell.
    SetData(c, r, m_pHM->GetRemL1());
}

// ---- Balancing valves --------------------------------------------------------------------------

CDS_HydroMod::CBV* CSSheetPanelCirc2::BvAt(int location) const
{
    if (!m_pHM)
        return nullptr;
    return location == eBVprim ? m_pHM->GetpBv() : location == eBVbyp ? m_pHM->GetpBypBv()
                                                  : location == eBVsec ? m_pHM->GetpSecBv() : nullptr;
}

const CSSheetPanelCirc2::CBoxBv& CSSheetPanelCirc2::BvBox(int location) const
{
    // A location other than bypass or secondary falls through to the primary box, so this lookup
    // cannot fail and does not check its argument.
    return location == eBVbyp ? m_BoxBvByp : location == eBVsec ? m_BoxBvSec : m_BoxBvPrim;
}

// More than a lookup: every call sets the row offsets again, since they depend on the valve and on
// the Dp controller. Position, expansion, signal flag and drawn height are left alone. typeRow to
// pnRow count from nameRow, the other offsets from the title row in its collapsed form.
CSSheetPanelCirc2::CBoxBv& CSSheetPanelCirc2::GetBvBox(int location, CDS_HydroMod::CBV* valve)
{
    CBoxBv& b = location == eBVbyp ? m_BoxBvByp : location == eBVsec ? m_BoxBvSec : m_BoxBvPrim;
    b.height = 8, b.mvRowAt = 1, b.nameRow = 1, b.overflowRow = 1;
    b.typeRow = 1, b.connectRow = 2, b.versionRow = 3, b.pnRow = 4;
    b.presetRow = 2, b.dpRow = 3, b.dpSignalRow = 4;
    if (location != eBVprim)
        return b;
    b.mvRow = false;
    if (!valve)
        b.height = 9;
    else if (m_pHM->HasDpC(false)) {
        // With a Dp controller the measuring-valve selector takes row 1 and the rest moves down by
        // one: name 2, presetting 3, Dp 4, signal Dp 5. The detail rows follow by themselves
        // because they count from nameRow.
        b.mvRow = true;
        b.height = 9, b.nameRow = 2, b.presetRow = 3, b.dpRow = 4, b.dpSignalRow = 5;
    }
    return b;
}

// A bypass valve without product is a plain overflow: two rows, the flow increase in percent.
bool CSSheetPanelCirc2::FillBypassOverflow(CBoxBv& box)
{
    const int c = box.col, r = box.row;
    DrawBoxFrame(c, r, 2, 22358, AnchorColour(CAnchorPt::BV_Byp), false, 4);
    // A drawn height of 2 also tells ShowBvProduct that this box has no product rows, so it
    // returns without writing below the overflow row.
    box.height = box.drawn = 2;
    Label(c, r + box.overflowRow, 22382);
    const double overflow = m_pHM->GetDpBypass();
    Value(c + 2, r + box.overflowRow, overflow == 0.0 ? QString() : QString::number(overflow, 'f', 1));
    UnitText(c + 3, r + box.overflowRow, QStringLiteral("%"));
    ShowSchemePicture();
    // FillBvBox has switched redrawing off and returns straight after this call, so it must be
    // switched on again here.
    SetRedraw(true);
    update();
    return true;
}

// Draws the box of one valve from the title down and, when fill is true, starts the ShowBvType
// chain for its contents. ShowBvType passes false when it needs a new frame, because it continues
// the chain itself and would otherwise run it twice.
void CSSheetPanelCirc2::FillBvBox(int location, bool fill)
{
    if (!m_pHM || (location != eBVprim && location != eBVbyp && location != eBVsec))
        return;
    if (location == eBVprim && (!m_pScheme || !m_pScheme->IsAnchorPtExist(CAnchorPt::BV_P)))
        return;
    CDS_HydroMod::CBV* valve = BvAt(location);
    CBoxBv& box = GetBvBox(location, valve);
    if (!box.col)
        return;
    SetRedraw(false);
    const int c = box.col, r = box.row;
    // The signal flag is taken before the height is worked out, since it decides whether an
    // expanded box gets an extra row.
    box.signal = valve && valve->IsKvSignalEquipped();
    // Rows below the title. Collapsed, the box ends at dpRow, and a signal Dp shares that row.
    // Expanding adds the four detail rows and, with a signal, one more: for dpRow 3 that is 3
    // collapsed and 1 + 4 + 3 = 8 expanded, so 9 rows with the title.
    const int body = box.expanded ? (box.signal ? 1 : 0) + 4 + box.dpRow : box.dpRow;
    // The rows the box had and will have are cleared; no further, the next box may start below.
    ResetArea(c, r, std::max(box.drawn, valve ? body + 1 : 1), true);
    if (location == eBVbyp) {
        if (auto* hm3 = dynamic_cast<CDS_Hm3W*>(m_pHM)) {
            SetTriStateIcon(c - 1, r, hm3->GetBypassBvMode());
            SetCellProperty(c - 1, r, SSP_NO_LCLICK, false);
        }
        if (valve && !valve->GetIDPtr().MP && dynamic_cast<CDS_Hm3W*>(m_pHM)) {
            FillBypassOverflow(box);
            return;
        }
        DrawBoxFrame(c, r, valve ? body + 1 : 1, 22358, AnchorColour(CAnchorPt::BV_Byp), valve != nullptr, 4);
    } else {
        const int function = location == eBVprim ? CAnchorPt::BV_P : CAnchorPt::BV_S;
        DrawBoxFrame(c, r, valve ? body + 1 : 1, location == eBVprim ? 22353 : 23606, AnchorColour(function),
                     valve != nullptr, 4);
        // An optional valve gets a clickable icon left of the title, 1 for present and 0 for
        // absent. It is drawn without a valve too, so that the title row alone still offers the
        // icon.
        if (m_pScheme && m_pScheme->IsAnchorPtOptional(function)) {
            SetTriStateIcon(c - 1, r, valve ? 1 : 0);
            SetCellProperty(c - 1, r, SSP_NO_LCLICK, false);
        }
    }
    if (!valve) {
        box.drawn = 1;
        ShowSchemePicture();
        SetRedraw(true);
        return;
    }
    // Must be set before ShowBvType runs, because ShowBvProduct gives up when drawn is 2 or less.
    // A value left from an absent valve or an overflow box would keep the new rows empty.
    box.drawn = body + 1;
    FillBvBody(box);
    if (fill)
        ShowBvType(valve);
    SetRedraw(true);
    update();
}

// The rows of a present valve: name (and measuring valve), the detail rows when expanded, then
// presetting, Dp and the signal Dp.
void CSSheetPanelCirc2::FillBvBody(CBoxBv& box)
{
    const int c = box.col, r = box.row;
    // The four detail rows go between the name and the presetting, so the presetting, Dp and
    // signal rows move by 4 when expanded. ShowBvProduct uses the same base.
    const int base = r + (box.expanded ? 4 : 0);
    ExpandIcon(c - 1, r + box.nameRow, box.expanded);
    AddCellSpan(c + 2, r + box.nameRow, 2, 1);
    Label(c, r + box.nameRow, 22354);
    Choice(c + 2, r + box.nameRow, QString(), 0);
    if (box.mvRow) {
        AddCellSpan(c + 2, r + box.mvRowAt, 2, 1);
        Label(c, r + box.mvRowAt, 22902);
        Choice(c + 2, r + box.mvRowAt, QString(), 0);
    }
    if (box.expanded) {
        // The order of these labels has to match typeRow, connectRow, versionRow and pnRow, which
        // are 1 to 4, as the Show methods write their attributes by those offsets.
        static constexpr int kIds[] = {22380, 22378, 22379, 22422};
        for (int k = 0; k < 4; ++k) {
            const int row = r + box.nameRow + 1 + k;
            AddCellSpan(c + 2, row, 2, 1);
            Label(c, row, kIds[k]);
            Choice(c + 2, row, QString(), 0);
        }
    }
    Label(c, base + box.presetRow, 22357);
    Value(c + 2, base + box.presetRow);
    UnitText(c + 3, base + box.presetRow, BoxText(21714));
    // A collapsed box has one Dp row. With signal equipment it carries the signal Dp and takes
    // that label; the ordinary Dp then appears only after expanding.
    Label(c, base + box.dpRow, box.signal && !box.expanded ? 22381 : 22356);
    Value(c + 2, base + box.dpRow);
    Unit(c + 3, base + box.dpRow, PHYS_DIFFPRESS);
    if (box.signal && box.expanded) {
        Label(c, base + box.dpSignalRow, 22381);
        Value(c + 2, base + box.dpSignalRow);
        Unit(c + 3, base + box.dpSignalRow, PHYS_DIFFPRESS);
    }
}

// Start of the chain type, connection, version, PN, product. Every link writes its detail row only
// in an expanded box but calls the next one regardless, so a collapsed box still gets its product
// and values.
void CSSheetPanelCirc2::ShowBvType(CDS_HydroMod::CBV* valve)
{
    if (!valve)
        return;
    CBoxBv& box = GetBvBox(valve->GetLocated(), valve);
    if (!box.col)
        return;
    // Another type may gain or lose the signal equipment, which changes the number of rows. The
    // frame is rebuilt before anything is written; box is a reference, so the lines below see the
    // new state.
    if (valve->GetBvType() && valve->IsKvSignalEquipped() != box.signal) {
        box.signal = valve->IsKvSignalEquipped();
        FillBvBox(valve->GetLocated(), false);
    }
    if (box.expanded)
        AttributeRow(box.col + 2, box.row + box.nameRow + box.typeRow, valve->GetBvType());
    ShowBvConnect(valve);
}

void CSSheetPanelCirc2::ShowBvConnect(CDS_HydroMod::CBV* valve)
{
    CBoxBv& box = GetBvBox(valve->GetLocated(), valve);
    if (box.expanded)
        AttributeRow(box.col + 2, box.row + box.nameRow + box.connectRow, valve->GetBvConnect());
    ShowBvVersion(valve);
}

void CSSheetPanelCirc2::ShowBvVersion(CDS_HydroMod::CBV* valve)
{
    CBoxBv& box = GetBvBox(valve->GetLocated(), valve);
    if (box.expanded)
        AttributeRow(box.col + 2, box.row + box.nameRow + box.versionRow, valve->GetBvVersion());
    ShowBvPN(valve);
}

void CSSheetPanelCirc2::ShowBvPN(CDS_HydroMod::CBV* valve)
{
    CBoxBv& box = GetBvBox(valve->GetLocated(), valve);
    if (box.expanded)
        AttributeRow(box.col + 2, box.row + box.nameRow + box.pnRow, valve->GetBvPN());
    ShowBvProduct(valve);
}

void CSSheetPanelCirc2::ShowBvProduct(CDS_HydroMod::CBV* valve)
{
    const int location = valve->GetLocated();
    CBoxBv& box = GetBvBox(location, valve);
    // Title-only and overflow boxes have no product rows to fill.
    if (!box.col || box.drawn <= 2)
        return;
    const int c = box.col, r = box.row;
    const int base = r + (box.expanded ? 4 : 0);
    const IDPTR product = valve->GetIDPtr();
    if (product.MP) {
        Choice(c + 2, r + box.nameRow, BoxProductName(product), quintptr(product.MP), IsLocked(location));
        // In a collapsed box with signal equipment this row belongs to the signal Dp written
        // below, so the ordinary Dp is left out.
        if (box.expanded || !box.signal)
            ShowPhys(c + 2, base + box.dpRow, PHYS_DIFFPRESS, valve->GetDp(), valve->IsDpOk(false) == 0);
        SetData(c + 2, base + box.presetRow, valve->GetSettingStr(false));
        SetForeColor(c + 2, base + box.presetRow, c + 2, base + box.presetRow, valve->IsSettingOk() == 0 ? kRed : 0, false);
        if (box.signal) {
            const int row = base + (box.expanded ? box.dpSignalRow : box.dpRow);
            const double signal = valve->GetDpSignal();
            // A signal Dp of zero or less is shown as an empty cell, not as a number.
            SetData(c + 2, row, signal > 0 ? ::FormatPhysValue(PHYS_DIFFPRESS, signal, false) : QString());
        }
    } else {
        Choice(c + 2, r + box.nameRow, QString(), 0);
        SetCellPhysValue(c + 2, base + box.dpRow, PHYS_DIFFPRESS, 0.0, true);
        SetData(c + 2, base + box.presetRow, QString());
        if (box.signal && valve->GetDpSignal() > 0)
            SetData(c + 2, base + box.dpSignalRow, QString());
    }
    LockIcon(c, r, IsLocked(location));
    if (location == eBVprim && box.mvRow)
        ShowBvMvLocation(valve);
    ShowSchemePicture();
    SetRedraw(true);
    update();
}

// The valve argument is not used: the measuring-valve row exists in the primary box alone, so box
// and location come from there and from the Dp controller.
void CSSheetPanelCirc2::ShowBvMvLocation(CDS_HydroMod::CBV*)
{
    const CBoxBv& box = m_BoxBvPrim;
    const CDS_HydroMod::CDpC* dpc = m_pHM->GetpDpC();
    if (!box.mvRow || !dpc)
        return;
    const int loc = dpc->GetMvLoc();
    Choice(box.col + 2, box.row + box.mvRowAt, BoxText(loc == 0 ? 22701 : 22700), quintptr(loc));
}

// A null attribute, or one that is not a CDB_String, gives an empty text. The pointer is still
// kept as the cell parameter, so the cell identifies the attribute and not just its name.
void CSSheetPanelCirc2::AttributeRow(int col, int row, const CData* attribute)
{
    const auto* text = dynamic_cast<const CDB_String*>(attribute);
    Choice(col, row, text ? text->GetString() : QString(), quintptr(attribute));
}

// ---- Control valves ----------------------------------------------------------------------------

void CSSheetPanelCirc2::FillCvBox()
{
    // Handles valves for which IsKelCv is false; FillKelCvBox takes the others. The two tests
    // exclude each other, so at most one of the methods draws at m_ptCv.
    CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    if (m_ptCv.isNull() || !cv || cv->IsKelCv())
        return;
    SetRedraw(false);
    const int c = m_ptCv.x(), r = m_ptCv.y();
    const int v = m_b3WInjLayout ? 2 : 1;
    const bool onOff = cv->IsOnOff();
    ResetArea(c, r, m_Layout.cvHeight + (v == 2 ? 1 : 0), true);
    // An on/off valve has no maximum Kvs and no authority, which saves two rows. The three-way
    // injection layout adds one for the location. The clearing above leaves out the on/off
    // reduction so that rows of a modulating valve disappear too.
    m_iCvHeight = m_Layout.cvHeight - (onOff ? 2 : 0) + (v == 2 ? 1 : 0);
    // Without the maximum Kvs row above it, the Kvs row moves up by one and the Dp row follows.
    // ShowCvValues and ShowCvKvs repeat this calculation and must be changed together with it.
    const int kvsRow = m_Layout.cvKvs - (onOff ? 1 : 0);
    const int dpRow = kvsRow + 1;
    DrawBoxFrame(c, r, m_iCvHeight, 22363, AnchorColour(CAnchorPt::CV_P), true, 4);
    AddCellSpan(c + 2, r + m_Layout.cvDescr, 2, 1);
    AddCellSpan(c + 2, r + kvsRow, 2, 1);
    if (v == 2) {
        Label(c, r + m_Layout.cvLocation, 23889);
        AddCellSpan(c + 2, r + m_Layout.cvLocation, 2, 1);
        ShowCvLocation();
    }
    const bool kvUnit = !m_pUnitDB || m_pUnitDB->GetDefaultUnitIndex(PHYS_VALVCOEFF) == 0;
    Label(c, r + m_Layout.cvDescr, 22364);
    Label(c, r + kvsRow, kvUnit ? 21680 : 21713);
    Label(c, r + dpRow, 22368);
    SetTextEditCell(c + 2, r + m_Layout.cvDescr, QString(), kBoxDescrStyle, kBoxDescrLength);
    // The row offset doubles as the cell parameter. ShowCvValues compares both the parameter and
    // the edited row before it stores a description.
    SetCellParam(c + 2, r + m_Layout.cvDescr, quintptr(m_Layout.cvDescr));
    Choice(c + 2, r + kvsRow, QString(), 0);
    SetCellProperty(c + 2, r + kvsRow, SSP_NO_LCLICK, false);
    Value(c + 2, r + dpRow);
    Unit(c + 3, r + dpRow, PHYS_DIFFPRESS);
    if (!onOff) {
        Label(c, r + m_Layout.cvKvsMax, kvUnit ? 22306 : 22367);
        Label(c, r + m_Layout.cvAuth, 22369);
        Value(c + 2, r + m_Layout.cvKvsMax);
        Value(c + 2, r + m_Layout.cvAuth);
    }
    ShowCvValues(true);
    SetRedraw(true);
    update();
}

void CSSheetPanelCirc2::ShowCvValues(bool showOnly)
{
    CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    if (!cv || m_ptCv.isNull())
        return;
    // Valves of this kind have other rows, so the call is passed on to the chain that fills their
    // box.
    if (cv->IsKelCv()) {
        ShowCvConnect();
        return;
    }
    const int c = m_ptCv.x(), r = m_ptCv.y();
    const bool onOff = cv->IsOnOff();
    const int kvsRow = m_Layout.cvKvs - (onOff ? 1 : 0);
    if (!showOnly && m_nEditCol > 0) {
        const quintptr param = GetCellParam(m_nEditCol, m_nEditRow);
        if (param == quintptr(m_Layout.cvDescr) && m_nEditRow == r + m_Layout.cvDescr)
            cv->SetDescription(m_strEditText);
        else if (param == quintptr(m_Layout.cvKvs) && m_bCvKvsEditing) {
            const double kvs = ConvertUserToSI(PHYS_VALVCOEFF, m_dEditValue);
            // A typed Kvs that differs from the best one locks the valve; typing the best one
            // releases the lock. The lock is settled before the new Kvs is set.
            m_pHM->SetLock(eCV, !cv->IsBestKvs(kvs));
            cv->SetKvs(kvs);
        }
    }
    SetData(c + 2, r + m_Layout.cvDescr, cv->GetDescription());
    ShowCvKvs();
    ShowPhys(c + 2, r + kvsRow + 1, PHYS_DIFFPRESS, cv->GetDp());
    if (!onOff) {
        const double kvsMax = cv->GetKvsmax();
        // A zero maximum Kvs or authority is shown as an empty cell.
        SetData(c + 2, r + m_Layout.cvKvsMax, kvsMax == 0.0 ? QString() : ::FormatPhysValue(PHYS_VALVCOEFF, kvsMax, false));
        const double auth = cv->GetAuth();
        SetData(c + 2, r + m_Layout.cvAuth, auth == 0.0 ? QString() : ::FormatPhysValue(PHYS_NODIM, auth, false));
        SetForeColor(c + 2, r + m_Layout.cvAuth, c + 2, r + m_Layout.cvAuth, cv->IsAuthOk() ? 0 : kRed, false);
    }
    LockIcon(c, r, IsLocked(eCV));
    SetRedraw(true);
    update();
}

void CSSheetPanelCirc2::ShowCvKvs()
{
    CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    const int row = m_ptCv.y() + m_Layout.cvKvs - (cv->IsOnOff() ? 1 : 0);
    Choice(m_ptCv.x() + 2, row, ::FormatPhysValue(PHYS_VALVCOEFF, cv->GetKvs(), false), 0, IsLocked(eCV));
}

void CSSheetPanelCirc2::FillKelCvBox()
{
    CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    if (m_ptCv.isNull() || !cv || !cv->IsKelCv())
        return;
    SetRedraw(false);
    const int c = m_ptCv.x(), r = m_ptCv.y();
    const int v = m_b3WInjLayout ? 2 : 1;
    const int function = schemerole::CvFunctionCode(m_pScheme);
    const bool preset = function == 2 || function == 3;
    const bool auth = !cv->IsOnOff() && !cv->IsPICv();
    const int shift = m_bCvExpanded ? m_Layout.kelCvDetails : 0;
    // Row 0 is the title, so 0 serves as the mark for a row that does not exist; ShowKelCvProduct
    // tests the presetting and authority rows this way.
    m_iCvPresetRow = preset ? v + 1 + shift : 0;
    m_iCvDpRow = v + 1 + (preset ? 1 : 0) + shift;
    m_iCvAuthRow = auth ? v + 2 + (preset ? 1 : 0) + shift : 0;
    // The actuator row closes the box. Collapsed with v = 1, presetting and authority, the rows
    // are 2, 3 for Dp, 4 and 5, so the height is 6. Without those two, Dp is at 2 and the actuator
    // at 1 + 3 + 0 - 1 = 3, so the height is 4.
    m_iCvActrRow = v + 3 + (preset ? 1 : 0) - (auth ? 0 : 1) + shift;
    // The rows the box had and will have are cleared; no further, the next box may start below.
    ResetArea(c, r, std::max({m_Layout.kelCvHeight, m_iCvHeight, m_iCvActrRow + 1}), true);
    // Set only after the clearing, which needs the height of the previous box.
    m_iCvHeight = m_iCvActrRow + 1;
    const int name = r + m_Layout.kelCvName;
    ExpandIcon(c - 1, name, m_bCvExpanded);
    if (cv->IsPICv())
        DrawBoxFrame(c, r, m_iCvHeight, 23304, AnchorColour(CAnchorPt::PICV), true, 4);
    else
        DrawBoxFrame(c, r, m_iCvHeight, 22363, AnchorColour(CAnchorPt::CV_P), true, 4);
    AddCellSpan(c + 2, name, 2, 1);
    AddCellSpan(c + 2, r + m_iCvActrRow, 2, 1);
    Label(c, name, 22409);
    Choice(c + 2, name, QString(), 0);
    if (m_bCvExpanded) {
        // These three rows sit directly below the name. kelCvDetails has to count them, and the
        // offsets used by ShowCvConnect, ShowCvVersion and ShowCvPN have to point at them.
        static constexpr int kIds[] = {22410, 22417, 22418};
        for (int k = 0; k < 3; ++k) {
            AddCellSpan(c + 2, name + 1 + k, 2, 1);
            Label(c, name + 1 + k, kIds[k]);
            Choice(c + 2, name + 1 + k, QString(), 0);
        }
    }
    if (v == 2) {
        Label(c, r + m_Layout.cvLocation, 23889);
        AddCellSpan(c + 2, r + m_Layout.cvLocation, 2, 1);
        ShowCvLocation();
    }
    if (preset) {
        Label(c, r + m_iCvPresetRow, 22434);
        AddCellSpan(c + 2, r + m_iCvPresetRow, 2, 1);
        Value(c + 2, r + m_iCvPresetRow);
    }
    Label(c, r + m_iCvDpRow, 22368);
    Value(c + 2, r + m_iCvDpRow);
    Unit(c + 3, r + m_iCvDpRow, PHYS_DIFFPRESS);
    if (auth) {
        Label(c, r + m_iCvAuthRow, 22369);
        Value(c + 2, r + m_iCvAuthRow);
    }
    Label(c, r + m_iCvActrRow, 23682);
    Choice(c + 2, r + m_iCvActrRow, QString(), 0);
    ShowCvConnect();
}

// Start of the chain connection, version, PN, product. As with the balancing valves, a collapsed
// box skips the detail cells but still reaches the product. The module pointer is used unchecked,
// so callers must have tested it.
void CSSheetPanelCirc2::ShowCvConnect()
{
    CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    if (m_bCvExpanded && cv)
        AttributeRow(m_ptCv.x() + 2, m_ptCv.y() + m_Layout.kelCvName + m_Layout.kelCvConnect, cv->GetCvConnect());
    ShowCvVersion();
}

void CSSheetPanelCirc2::ShowCvVersion()
{
    CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    if (m_bCvExpanded && cv)
        AttributeRow(m_ptCv.x() + 2, m_ptCv.y() + m_Layout.kelCvName + m_Layout.kelCvVersion, cv->GetCvVersion());
    ShowCvPN();
}

void CSSheetPanelCirc2::ShowCvPN()
{
    CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    if (m_bCvExpanded && cv)
        AttributeRow(m_ptCv.x() + 2, m_ptCv.y() + m_Layout.kelCvName + m_Layout.kelCvPN, cv->GetCvPN());
    ShowKelCvProduct();
}

void CSSheetPanelCirc2::ShowKelCvProduct()
{
    CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    if (!cv || m_ptCv.isNull())
        return;
    const int c = m_ptCv.x() + 2, r = m_ptCv.y();
    const bool locked = IsLocked(eCV);
    const IDPTR product = cv->GetCvIDPtr();
    // The name is left empty unless HasCv(true) holds, while the product pointer is stored as the
    // parameter in either case.
    Choice(c, r + m_Layout.kelCvName, m_pHM->HasCv(true) ? BoxProductName(product) : QString(), quintptr(product.MP), locked);
    ShowPhys(c, r + m_iCvDpRow, PHYS_DIFFPRESS, cv->GetDp(), !cv->IsDpOk());
    if (m_iCvPresetRow) {
        SetData(c, r + m_iCvPresetRow, cv->GetSettingStr(false));
        SetForeColor(c, r + m_iCvPresetRow, c, r + m_iCvPresetRow, cv->IsSettingOk() == 0 ? kRed : 0, false);
    }
    if (m_iCvAuthRow) {
        SetData(c, r + m_iCvAuthRow, ::FormatPhysValue(PHYS_NODIM, cv->GetAuth(), false));
        SetForeColor(c, r + m_iCvAuthRow, c, r + m_iCvAuthRow, cv->IsAuthOk() ? 0 : kRed, false);
    }
    const int actr = r + m_iCvActrRow;
    const IDPTR actuator = cv->GetActrIDPtr();
    const auto* valve = dynamic_cast<const CDB_ControlValve*>(product.MP);
    // Three cases: a chosen actuator is shown by name; a valve with an actuator group but no
    // choice yet gets a selector with a standard text; otherwise the same text stands in a plain
    // value cell, as there is no group to choose from.
    if (actuator.MP)
        Choice(c, actr, BoxProductName(actuator), quintptr(actuator.MP), locked);
    else if (valve && valve->GetActuatorGroupIDPtr().MP)
        Choice(c, actr, BoxText(23709), 0, locked);
    else {
        Value(c, actr, BoxText(23709));
        // The Value call takes no lock flag as the Choice calls do, so the lock state is put on
        // this cell separately as bold type.
        SetCellBold(c, actr, locked ? 1 : 0);
    }
    LockIcon(m_ptCv.x(), r, locked);
    EndChain(eBoxCv);
}
