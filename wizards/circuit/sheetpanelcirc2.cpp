/*
 * Fills and runs a sheet that shows a hydraulic module's components as boxes, placed on the grid
 * where the module's circuit scheme anchors them, around a picture of the scheme. Init sets the
 * row offsets, empties the grid, lets each box's builder write its cells, and then sizes the
 * columns from the texts. An edit is remembered cell by cell, assigned to its box by a hit test,
 * taken over by that box's Show method called with false, and followed by a recalculation and a
 * refresh of the other boxes. Clicks arrive as messages and pick lists through a closing callback,
 * both leading back to the same Fill and Show methods. An anchor of (0, 0) means throughout that
 * the box is absent.
 */
#include "wizards/circuit/sheetpanelcirc2.h"

#include "wizards/circuit/sheetrows.h"

#include "catalogue/circuitscheme.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "network/module/hydromod.h"
#include "network_ui/schemes/patchwork.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/gridpictures.h"
#include "platform/ui/spread.h"
#include "platform/ui/ssgrid.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "network_ui/picklists/dlgcomboboxhm.h"
#include "ui/dlgspreadcb.h"

#include <QFont>
#include <QGuiApplication>
#include <QPrinter>
#include <QStyle>

#include <cmath>
#include <vector>

namespace {

// Every cell ignores clicks and keeps its colours until a box writes it.
constexpr quint32 kC2AllCellBits = 0x3F80;
// Static cells of the reset grid (edit form), and the centred ones Init starts with.
constexpr quint32 kC2StaticStyle = 0xA20000;
constexpr quint32 kC2InitStyle = 0x920000;
// Grid options: the frozen lock, drawing, scroll tips, block dragging. The sheet is never made
// read-only as a whole: its edit cells take typing unless the frozen calculation locks them.
constexpr int kC2OptionLock = 0;
constexpr int kC2OptionRedraw = 8;
constexpr int kC2OptionScrollTips = 13;
constexpr int kC2OptionDrag = 29;
// Text tips after 250 ms on pale yellow, black text; list buttons always drawn.
constexpr int kC2TipMode = 2;
constexpr int kC2TipDelayMs = 250;
constexpr quint32 kC2TipBack = 0xC4FFFF;
constexpr int kC2ButtonDrawMode = 16;
// Fine solid lines between the cells of a box, a solid outline around it.
constexpr quint16 kC2FineSolid = 11;
// Virtual keys that end an edit and move on.
constexpr int kC2KeyTab = 9;
constexpr int kC2KeyEnter = 13;
constexpr int kC2KeyUp = 38;
constexpr int kC2KeyDown = 40;

} // namespace

CSSheetPanelCirc2::CSSheetPanelCirc2(QWidget* parent) : CSSheet(parent)
{
    connect(this, &TSpread::EditModeOn, this, &CSSheetPanelCirc2::OnEditModeOn);
    connect(this, &TSpread::EditModeOff, this, &CSSheetPanelCirc2::OnEditModeOff);
    // The handler merely stores the key. OnEditModeOff reads it to choose the next cell, so the
    // key has to arrive before the edit ends.
    connect(this, &TSpread::KeyDown, this, &CSSheetPanelCirc2::OnKeyDown);
    connect(this, &TSpread::EditChange, this, [this](CGridCellNotify& n) { OnEditChange(n.Col, n.Row); });
    connect(this, &TSpread::DropDown, this, [this](CGridCellNotify& n) { OnDropDown(n.Col, n.Row); });
    connect(this, &TSpread::TextTipFetch, this, &CSSheetPanelCirc2::OnTextTipFetch);
}

// Counterpart of the registration in Init, so that no click message is directed at a sheet that is
// gone.
CSSheetPanelCirc2::~CSSheetPanelCirc2() { UnregisterAllNotifications(this); }

// Offsets count rows from a box's anchor row, where 0 is the title; heights include the title. The
// variant shifts the control valve's rows alone: with 1 the description shares offset 1 with the
// location, with 2 it moves to offset 2 and the rows after it follow. The catalogue valve's height
// is then 8 or 9 rows.
void CSSheetPanelCirc2::SetLayout(int variant)
{
    const int v = variant;
    CCirc2Layout& l = m_Layout;
    l = CCirc2Layout{};
    l.rows = kRows;
    l.cols = kCols;
    l.tuHeight = 8, l.tuDescr = 1, l.tuFlowMode = 2, l.tuDpBase = 3;
    l.pipeHeight = 6, l.pipeSeries = 1, l.pipeSize = 2, l.pipeLength = 3, l.pipeDp = 4, l.pipeAcc = 5;
    l.dpcHeight = 8, l.dpcName = 1, l.dpcType = 1, l.dpcConnect = 2, l.dpcPN = 3;
    l.dpcSetting = 2, l.dpcDp = 3, l.dpcDpl = 4;
    l.primDpHeight = 4, l.primDpFlow = 1, l.primDpHmin = 2, l.primDpHavail = 3;
    l.cvHeight = 6, l.cvLocation = 1, l.cvDescr = v, l.cvKvsMax = v + 1, l.cvKvs = v + 2, l.cvDp = v + 3;
    l.cvAuth = v + 4;
    l.kelCvHeight = v + 7, l.kelCvName = v, l.kelCvConnect = 1, l.kelCvVersion = 2, l.kelCvPN = 3;
    l.kelCvDetails = 3;
    l.remarkHeight = 3, l.remarkText = 1;
    // Row, column, number of rows, number of columns: the picture covers rows 4 to 31 and columns
    // 7 to 10.
    l.picture = {4, 7, 28, 4};
    l.svHeight = 7, l.svName = 1, l.svType = 1, l.svConnect = 2, l.svVersion = 3, l.svPN = 4, l.svDp = 2;
    l.bcvHeight = 8, l.bcvName = 1, l.bcvConnect = 1, l.bcvVersion = 2, l.bcvPN = 3;
    l.bcvPreset = 2, l.bcvDp = 3, l.bcvActr = 4;
}

// Can be called again for another module: the positions and edit state are reset before the first
// box is built. The order matters, since the layout gives the offsets to all later steps, the grid
// is emptied before anything is written, and the column widths need the finished texts. Both
// unnamed numbers are ignored. A null module leaves an empty sheet.
void CSSheetPanelCirc2::Init(CDS_HydroMod* module, int, int, bool printMode)
{
    SSSetBool(this, kC2OptionRedraw, false);
    const auto* inj3 = dynamic_cast<CDS_Hm3WInj*>(module);
    const CDB_CircSchemeCateg* categ = module ? module->GetSchemeCateg() : nullptr;
    // Both conditions are needed for variant 2: the module must be of the injection class tested
    // here and its scheme category must have 3 as its fourth code. Everything else gets variant 1.
    m_b3WInjLayout = inj3 && categ && categ->m_iCode[3] == 3;
    SetLayout(m_b3WInjLayout ? 2 : 1);

    m_bPrintMode = printMode;
    m_bInitialized = false;
    m_pHM = module;
    m_pUnitDB = &CreateUnitDB();
    m_pWC = module ? module->GetpWC() : nullptr;
    m_pPrjParams = module && module->GetpPrjParams() ? module->GetpPrjParams()->GetpPrjParams() : nullptr;
    m_pScheme = module ? module->GetCircuitScheme() : nullptr;

    m_strEditText.clear();
    m_dEditValue = 0.0;
    m_iTUDpMode = 1;
    m_iTUFlowMode = 0;
    m_nLastKey = 0;
    m_bDpCExpanded = m_bCvExpanded = m_bCvKvsEditing = false;
    m_iCvHeight = m_iCvPresetRow = m_iCvDpRow = m_iCvAuthRow = m_iCvActrRow = 0;
    m_BoxBvPrim = m_BoxBvByp = m_BoxBvSec = CBoxBv{};
    // The pipe boxes know their pipe from here on but have no place yet; FillPipes sets the column
    // and row of those that are shown.
    m_BoxPipeCirc = {0, 0, module ? module->GetpCircuitPipe() : nullptr};
    m_BoxPipeDistS = {0, 0, module ? module->GetpDistrSupplyPipe() : nullptr};
    m_BoxPipeDistR = {0, 0, module ? module->GetpDistrReturnPipe() : nullptr};
    m_BoxPipeSec = {0, 0, module ? module->GetpSecondaryPipe() : nullptr};

    ResetGrid();
    m_iPictCol = m_Layout.picture[1];
    m_iPictRow = m_Layout.picture[0];
    m_ptPrimDp = m_ptRemark = m_ptDpC = m_ptTermUnit = m_ptCv = m_ptSv = m_ptDpCBCV = QPoint();
    m_BoxPump = m_BoxTemp = CBoxRows{};

    // Width units by position in a group of five columns, the key being (column - 1) % 5. Column 8
    // has key 2 and so 13 units. The columns 1, 6 and 11, next to the picture and at the left
    // edge, are marked as spacers through the parameter of their first cell, which is why the
    // marks are set after the grid has been reset.
    m_mapColWidthUnits = {{0, 1}, {1, 3}, {2, 13}, {3, 15}, {4, 6}};
    for (int col : {1, m_Layout.picture[1] - 1, m_Layout.picture[1] + m_Layout.picture[3]})
        SetCellParam(col, 1, kSpacerParam);
    SetColumnWidths();

    // While m_bFilled is false the picture is not drawn and does not count as used rows. While
    // m_bRefreshing is true RefreshAllBoxes returns at once, so a builder that triggers a refresh
    // cannot run into boxes that are still to be placed.
    m_bFilled = false;
    m_bRefreshing = true;
    if (m_pHM) {
        FillBoxes();
        FillPipes();
        FillTermUnit();
        ShowPrimDpValues();
    }
    m_bFilled = true;
    // The boxes' texts are in: their columns take the room they need.
    SetColumnWidths();
    ShowSchemePicture();
    if (m_bPrintMode)
        ExpandForPrint();
    LockIfFrozen();

    SSSetActiveCell(this, 0, 0);
    m_bRefreshing = false;
    // The left button's presses come back as message blocks, which event() turns into
    // OnCellClicked.
    RegisterNotificationHandler(this, MM_LBUTTONDOWN);
    PlaceCursor();
    m_bInitialized = true;
    SSSetBool(this, kC2OptionRedraw, true);
    update();
}

void CSSheetPanelCirc2::ResetGrid()
{
    // Minus one for all four bounds addresses the whole grid. Afterwards each cell is static text
    // and ignores clicks; a box's builder has to open the cells it wants edited or clicked, as
    // Icon does for its own.
    SSClearRange(this, -1, -1, -1, -1);
    CSSheet::Init();
    SSSetBool(this, kC2OptionDrag, false);
    SSSetCellNoteIndicator(this, 0);
    SSSetTextTip(this, kC2TipMode, kC2TipDelayMs, QFont(), kC2TipBack, 0x000000);
    SSSetBool(this, kC2OptionScrollTips, false);
    SSSetButtonDrawMode(this, kC2ButtonDrawMode);
    SSSetMaxCols(this, kCols);
    SSSetMaxRows(this, kRows);
    SetTextPattern(5);
    SetStaticText(1, 1, kCols, kRows, QString(), kC2StaticStyle);
    SetCellPropertyRange(1, 1, kCols, kRows, kC2AllCellBits, true);
    CGridCellType type;
    quint32 style = kC2InitStyle;
    ToStaticTextStyle(style);
    SSSetTypeStaticText(this, &type, style);
    SSSetCellTypeRange(this, 1, 1, kCols, kRows, type);
}

// Init step 11: every box but the pipes and the terminal unit, in the builders' order.
void CSSheetPanelCirc2::FillBoxes()
{
    // The builders take no position, so each anchor is stored before its builder runs. They are
    // also called for a box the scheme does not have, with a null anchor.
    m_ptPrimDp = SchemeAnchor(eBoxPrimDp);
    FillPrimDpBox();
    m_BoxPump.col = SchemeAnchor(eBoxPump).x(), m_BoxPump.row = SchemeAnchor(eBoxPump).y();
    FillPumpBox();
    ShowPumpValues(true);
    m_BoxTemp.col = SchemeAnchor(eBoxTemp).x(), m_BoxTemp.row = SchemeAnchor(eBoxTemp).y();
    FillTempBox();
    ShowTempValues(true);
    m_ptRemark = SchemeAnchor(eBoxRemark);
    FillRemarkBox();
    ShowRemark(true);
    // The two arrays run in parallel: entry i of one names the anchor and record of the valve
    // whose bit is entry i of the other. They must be kept in the same order.
    const std::pair<int, CBoxBv*> valves[] = {{eBoxBvPrim, &m_BoxBvPrim}, {eBoxBvSec, &m_BoxBvSec}, {eBoxBvByp, &m_BoxBvByp}};
    const int bits[] = {eBVprim, eBVsec, eBVbyp};
    for (int i = 0; i < 3; ++i) {
        const QPoint at = SchemeAnchor(valves[i].first);
        valves[i].second->col = at.x(), valves[i].second->row = at.y();
        FillBvBox(bits[i], true);
    }
    // Without a control valve the box is absent: its area answers no hit.
    m_ptCv = m_pHM->HasCv() ? SchemeAnchor(eBoxCv) : QPoint();
    // The one anchor serves two different boxes: a catalogue valve gets the box with product rows,
    // another valve the one with its values. They differ in height, which is why the hit test asks
    // for the height drawn.
    if (m_pHM->HasCv()) {
        if (m_pHM->GetpCV()->IsKelCv())
            FillKelCvBox();
        else
            FillCvBox();
    }
    m_ptDpC = SchemeAnchor(eBoxDpC);
    FillDpCBox();
    m_ptSv = SchemeAnchor(eBoxSv);
    FillSvBox();
    m_ptDpCBCV = SchemeAnchor(eBoxDpCBCV);
    FillDpCBCVBox();
}

// Init step 12: which pipes the module shows by its level, children and return type.
void CSSheetPanelCirc2::FillPipes()
{
    // Level 0 hides the circuit and distribution pipes, and having children hides the secondary
    // pipe. So a top module with children shows no pipe, one without children shows the secondary
    // pipe alone, and a lower circuit without children and with return type 1 shows all four, as
    // far as the scheme has anchors for them.
    const bool top = m_pHM->GetLevel() == 0;
    const bool children = m_pHM->IsaModule();
    // A pipe that is not shown is given position (0, 0), which the hit test skips. The frame and
    // labels come first, then the series, then the values that go into them.
    const auto place = [this](CBoxPipe& box, int index, bool shown) {
        const QPoint at = shown ? SchemeAnchor(index) : QPoint();
        box.col = at.x(), box.row = at.y();
        if (at.isNull())
            return;
        FillPipeBox(box);
        ShowPipeSeries(box);
        ShowPipeValues(box, true);
    };
    place(m_BoxPipeCirc, eBoxPipeCirc, !top && (!children || m_pHM->IsInjectionCircuit()));
    place(m_BoxPipeDistS, eBoxPipeDistS, !top);
    place(m_BoxPipeDistR, eBoxPipeDistR, !top && m_pHM->GetReturnType() == 1);
    place(m_BoxPipeSec, eBoxPipeSec, !children);
}

// Init step 13: the terminal unit of a circuit without children, its dialogs' memos cleared.
void CSSheetPanelCirc2::FillTermUnit()
{
    // On an early return m_ptTermUnit stays null as Init left it, and PlaceCursor then starts from
    // the top of the sheet instead of the terminal unit.
    CTermUnit* tu = m_pHM->GetpTermUnit();
    const QPoint at = SchemeAnchor(eBoxTermUnit);
    if (!tu || tu->IsParentModule() || m_pHM->IsaModule() || at.isNull())
        return;
    m_ptTermUnit = at;
    tu->m_dDT = tu->m_dKv = tu->m_dCv = tu->m_dQRef = tu->m_dDpRef = 0.0;
    tu->m_dDzeta = tu->m_dDiameter = 0.0;
    FillTermUnitBox();
    ShowTermUnitValues(true);
}

// Print mode: every collapsible box opened as a click on its expand cell would.
void CSSheetPanelCirc2::ExpandForPrint()
{
    // The expand cell is in the spacer column left of the box, hence the column minus one. A
    // balancing valve box of two rows or fewer has nothing to open. The two flags tested at the
    // end are not reset by Init, whereas the one of the DpC box is, so that box is clicked without
    // a test.
    for (CBoxBv* box : {&m_BoxBvPrim, &m_BoxBvSec, &m_BoxBvByp})
        if (box->col && box->drawn > 2)
            OnCellClicked(box->col - 1, box->row + box->nameRow);
    if (!m_ptDpC.isNull())
        OnCellClicked(m_ptDpC.x() - 1, m_ptDpC.y() + m_Layout.dpcName);
    if (!m_ptCv.isNull() && m_pHM && m_pHM->HasCv() && m_pHM->GetpCV()->IsKelCv())
        OnCellClicked(m_ptCv.x() - 1, m_ptCv.y() + m_Layout.kelCvName);
    if (!m_ptSv.isNull() && !m_bSvExpanded)
        OnCellClicked(m_ptSv.x() - 1, m_ptSv.y() + m_Layout.svName);
    if (!m_ptDpCBCV.isNull() && !m_bDpCBCVExpanded)
        OnCellClicked(m_ptDpCBCV.x() - 1, m_ptDpCBCV.y() + m_Layout.bcvName);
}

// The same condition as in LockIfFrozen: a hub stays editable although the project's calculation
// is frozen. Without a module or project parameters nothing is frozen.
bool CSSheetPanelCirc2::IsCalculationFrozen() const
{
    const CDS_ProjectParams* params = m_pHM ? m_pHM->GetpPrjParams() : nullptr;
    return params && params->IsFreezeHMCalc() && !m_pHM->IsHub();
}

void CSSheetPanelCirc2::LockIfFrozen()
{
    // The project's frozen calculation (which locks every module) makes the sheet read-only.
    const CDS_ProjectParams* params = m_pHM ? m_pHM->GetpPrjParams() : nullptr;
    if (!params || !params->IsFreezeHMCalc() || m_pHM->IsHub())
        return;
    // The whole grid is marked first and then the option switched on. This runs after all boxes
    // are built, so cells written by the builders are covered too.
    SSSetLockRange(this, -1, -1, -1, -1, true);
    SSSetBool(this, kC2OptionLock, true);
}

void CSSheetPanelCirc2::PlaceCursor()
{
    // With a terminal unit the search starts in its value column, two to the right of the anchor,
    // on the description row; otherwise at column 2, row 1. GoToNextCell then moves on from there.
    const int col = m_ptTermUnit.isNull() ? 2 : m_ptTermUnit.x() + 2;
    const int row = m_ptTermUnit.isNull() ? 1 : m_ptTermUnit.y() + m_Layout.tuDescr;
    // Without an editable cell after it the cursor stays there.
    SSSetActiveCell(this, col, row);
    GoToNextCell(col, row);
}

// Anchors are stored as column and row, both counted from 1. Missing, zero or off-grid pairs all
// become the null point, and since a valid anchor has no zero in it the two cannot be confused.
QPoint CSSheetPanelCirc2::SchemeAnchor(int box) const
{
    if (!m_pScheme)
        return {};
    const CDB_MultiPair::Pair p = m_pScheme->GetMultiPairItem(box);
    if (p.first < 1 || p.second < 1 || p.first > kCols || p.second > kRows)
        return {};
    return {p.first, p.second};
}

// A box's title colour comes from the scheme's data for the anchor function; without a scheme or
// without such data it is orange.
quint32 CSSheetPanelCirc2::AnchorColour(int function) const
{
    if (!m_pScheme)
        return kTitleOrange;
    const int data = m_pScheme->GetAnchorPtData(quint16(function));
    return data == CDB_CircuitScheme::kNoAnchorData ? kTitleOrange : quint32(data);
}

bool CSSheetPanelCirc2::IsLocked(int location) const { return m_pHM && m_pHM->IsLocked(location); }

// ---- Shared cell operations -----------------------------------------------------------------

void CSSheetPanelCirc2::DrawBoxFrame(int col, int row, int height, int titleId, quint32 colour, bool lockCell, int width)
{
    // With a lock cell the title starts one column further right and is one narrower: for width 4
    // it spans columns col + 1 to col + 3, and col holds the lock.
    const int title = lockCell ? col + 1 : col;
    // Removes the title span a previous drawing with the other lock setting may have left, which
    // begins at the cell where this drawing has none.
    RemoveCellSpanRange(lockCell ? col : col + 1, row, lockCell ? col : col + 1, row);
    AddCellSpan(title, row, lockCell ? width - 1 : width, 1);
    SetTextPattern(4);
    if (colour != 0)
        SetTextPatternProperty(TP_BACKCOLOR, colour);
    SetStaticText(title, row, title, row, QString(), CurrentPattern() ? CurrentPattern()->m_Style : 0, true);
    SetCellTextByID(title, row, titleId);
    if (lockCell) {
        SetBackColor(col, row, col, row, quint32(GetBackColor(title, row)), false);
        Icon(2006, col, row);
    }
    // The fine inner lines are drawn first and the solid outline after them, so that the outline
    // wins on shared edges. The first row below the title gets no fine top line, as that edge
    // belongs to the title's solid bottom.
    for (int k = 1; k < height; ++k) {
        const int sides = k == 1 ? SS_BORDER_RIGHT | SS_BORDER_BOTTOM : SS_BORDER_RIGHT | SS_BORDER_TOP | SS_BORDER_BOTTOM;
        SetBorder(col, row + k, col + 1, row + k, true, sides, kC2FineSolid, SS_COLOR_NEUTRAL);
    }
    for (int k = 0; k < height; ++k) {
        const int vertical = k == 1 ? SS_BORDER_BOTTOM : SS_BORDER_TOP | SS_BORDER_BOTTOM;
        SetBorder(col + 2, row + k, col + 2, row + k, true, SS_BORDER_LEFT | vertical, kC2FineSolid, SS_COLOR_NEUTRAL);
        SetBorder(col + 3, row + k, col + 3, row + k, true, SS_BORDER_RIGHT | vertical, kC2FineSolid, SS_COLOR_NEUTRAL);
    }
    const int last = col + width - 1;
    SetBorder(col, row, last, row, true, SS_BORDER_TOP | SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    SetBorder(col, row, col, row, true, SS_BORDER_LEFT, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    SetBorder(last, row, last, row, true, SS_BORDER_RIGHT, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    // The title row already has its left and right edges, so a box with a lock cell continues one
    // row lower. With height 1 that puts the top below the bottom and nothing remains to be drawn.
    const int top = lockCell ? row + 1 : row;
    const int bottom = row + height - 1;
    if (bottom < top)
        return;
    SetBorder(col, top, col, bottom, true, SS_BORDER_LEFT, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    SetBorder(last, top, last, bottom, true, SS_BORDER_RIGHT, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
    SetBorder(col, bottom, last, bottom, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, SS_COLOR_NEUTRAL);
}

// The edit colour is set on the shared pattern 5 and taken back to white afterwards; otherwise the
// next label or value written with that pattern would look editable. SetValueEditCell follows the
// same rule.
void CSSheetPanelCirc2::SetTextEditCell(int col, int row, const QString& text, quint32 style, int maxLength)
{
    SetTextPattern(5);
    SetTextPatternProperty(TP_BACKCOLOR, kEditBack);
    FormatEditText(col, row, text, style, maxLength);
    SetTextPatternProperty(TP_BACKCOLOR, 0xFFFFFF);
}

void CSSheetPanelCirc2::SetValueEditCell(int col, int row, const QString& text)
{
    SetTextPattern(5);
    SetTextPatternProperty(TP_BACKCOLOR, kEditBack);
    FormatEditLongText(col, row, text, 0x400000);
    SetTextPatternProperty(TP_BACKCOLOR, 0xFFFFFF);
}

// A box whose height varies starts from empty static cells that report clicks, spacer included.
void CSSheetPanelCirc2::ResetArea(int col, int row, int height, bool spans)
{
    // The area is cut at the grid's last row. Contents and spans are cleared in the box's four
    // columns only, while properties, borders and colours start one column earlier, where the
    // expand icon is. Old spans go before new text is written, as a cell under a span would not
    // show its own.
    const int last = std::min(row + height - 1, int(kRows));
    SSClearRange(this, col, row, col + 3, last);
    if (spans)
        RemoveCellSpanRange(col, row, col + 3, last);
    SetCellPropertyRange(col - 1, row, col + 3, last, kC2AllCellBits, true);
    SetTextPattern(5);
    SetBorder(col - 1, row, col + 3, last, false, SS_BORDER_LEFT | SS_BORDER_RIGHT | SS_BORDER_TOP | SS_BORDER_BOTTOM,
              SS_BORDER_STYLE_NONE, SS_COLOR_NEUTRAL);
    SetBackColor(col - 1, row, col + 3, last, 0xFFFFFF, false);
    SetStaticText(col - 1, row, col + 3, last, QString(), kC2StaticStyle);
}

// A label takes the first two columns of the box, leaving the third for the value and the fourth
// for the unit.
void CSSheetPanelCirc2::Label(int col, int row, int textId)
{
    SetTextPattern(5);
    AddCellSpan(col, row, 2, 1);
    SetStaticText(col, row, col, row, AppServices().LoadLocalizedString(textId), CurrentPattern() ? CurrentPattern()->m_Style : 0);
}

// Sets black explicitly because ShowPhys may have left the cell red.
void CSSheetPanelCirc2::Value(int col, int row, const QString& text)
{
    SetTextPattern(5);
    SetTextPatternProperty(TP_HALIGN, 0x400000);
    SetStaticText(col, row, col, row, text, CurrentPattern() ? CurrentPattern()->m_Style : 0);
    SetForeColor(col, row, col, row, 0x000000, false);
}

// The unit can take the edit colour so that it looks like one field with the value beside it. The
// pattern is turned white again afterwards for its next user.
void CSSheetPanelCirc2::UnitText(int col, int row, const QString& text, bool editBack)
{
    SetTextPattern(5);
    SetTextPatternProperty(TP_HALIGN, 0x100000);
    if (editBack)
        SetTextPatternProperty(TP_BACKCOLOR, kEditBack);
    SetStaticText(col, row, col, row, text, CurrentPattern() ? CurrentPattern()->m_Style : 0);
    SetTextPatternProperty(TP_BACKCOLOR, 0xFFFFFF);
}

// Before Init has stored a unit database the general one is asked; with neither, the unit cell is
// left blank.
void CSSheetPanelCirc2::Unit(int col, int row, int quantity, bool editBack)
{
    const CUnitDatabase* units = m_pUnitDB ? m_pUnitDB : GetUnitDB();
    UnitText(col, row, units ? units->GetDefaultUnitName(quantity) : QString(), editBack);
}

// An empty text still gives a list cell, but one without entries and with parameter 0, so that the
// component of an earlier choice does not stay attached to it.
void CSSheetPanelCirc2::Choice(int col, int row, const QString& text, quintptr param, bool bold)
{
    SetTextPattern(5);
    if (text.isEmpty()) {
        SetComboBoxCell(col, row, 0x120000);
        SSComboBoxSendMessage(this, col, row, CB_RESETCONTENT, 0, nullptr);
        SSComboBoxSendMessage(this, col, row, CB_SETCURSEL, 0, nullptr);
        SetCellParam(col, row, 0);
    } else {
        FormatComboList(col, row, text, 0x120000, param);
    }
    SetCellBold(col, row, bold ? 1 : 0);
}

// The colour is written on each call, for red stays on a cell until another colour replaces it.
void CSSheetPanelCirc2::ShowPhys(int col, int row, int quantity, double value, bool red)
{
    SetCellPhysValue(col, row, quantity, value, true);
    SetForeColor(col, row, col, row, red ? kRed : 0x000000, false);
}

void CSSheetPanelCirc2::Icon(int id, int col, int row)
{
    SetPictureFromResource(id, col, row, col, row, true);
    // Cells ignore clicks from the reset on, so an icon has to allow them again before a click on
    // it can reach OnCellClicked.
    SetCellProperty(col, row, SSP_NO_LCLICK, false);
}

// Takes its background from the cell to its right, the title, which must therefore have its colour
// before this is called.
void CSSheetPanelCirc2::LockIcon(int col, int row, bool locked)
{
    SetBackColor(col, row, col, row, quint32(GetBackColor(col + 1, row)), false);
    Icon(locked ? 2005 : 2006, col, row);
}

// In print mode the picture is left out but the cell still accepts clicks. ExpandForPrint does not
// depend on either, as it calls OnCellClicked directly.
void CSSheetPanelCirc2::ExpandIcon(int col, int row, bool expanded)
{
    if (!m_bPrintMode)
        SetPictureFromResource(expanded ? 755 : 754, col, row, col, row, true);
    SetCellProperty(col, row, SSP_NO_LCLICK, false);
}

// States 1, 0 and -1 have a picture each; with another value the cell keeps what it shows.
void CSSheetPanelCirc2::SetTriStateIcon(int col, int row, int state)
{
    const int id = state == 1 ? 767 : state == 0 ? 768 : state == -1 ? 769 : 0;
    if (id)
        SetPictureFromResource(id, col, row, col, row, true);
}

// ---- Hit test, geometry ----------------------------------------------------------------------

QPoint CSSheetPanelCirc2::BoxAnchor(int box) const
{
    // Some boxes keep their anchor as a point, others as a column and row in their record. A
    // record at (0, 0) yields a null point too, so callers have one test for absence.
    switch (box) {
    case eBoxPrimDp: return m_ptPrimDp;
    case eBoxPipeCirc: return {m_BoxPipeCirc.col, m_BoxPipeCirc.row};
    case eBoxPipeDistS: return {m_BoxPipeDistS.col, m_BoxPipeDistS.row};
    case eBoxTermUnit: return m_ptTermUnit;
    case eBoxCv: return m_ptCv;
    case eBoxBvPrim: return {m_BoxBvPrim.col, m_BoxBvPrim.row};
    case eBoxBvByp: return {m_BoxBvByp.col, m_BoxBvByp.row};
    case eBoxDpC: return m_ptDpC;
    case eBoxRemark: return m_ptRemark;
    case eBoxPump: return {m_BoxPump.col, m_BoxPump.row};
    case eBoxBvSec: return {m_BoxBvSec.col, m_BoxBvSec.row};
    case eBoxPipeSec: return {m_BoxPipeSec.col, m_BoxPipeSec.row};
    case eBoxTemp: return {m_BoxTemp.col, m_BoxTemp.row};
    case eBoxPipeDistR: return {m_BoxPipeDistR.col, m_BoxPipeDistR.row};
    case eBoxSv: return m_ptSv;
    case eBoxDpCBCV: return m_ptDpCBCV;
    default: return {};
    }
}

int CSSheetPanelCirc2::BoxHeight(int box) const
{
    // Boxes that change their height answer with the rows last drawn, the others with the layout's
    // fixed height. An unknown index gives 0 and so covers no row.
    switch (box) {
    case eBoxPrimDp: return m_Layout.primDpHeight;
    case eBoxPipeCirc: case eBoxPipeDistS: case eBoxPipeSec: case eBoxPipeDistR: return m_Layout.pipeHeight;
    case eBoxTermUnit: return m_Layout.tuHeight;
    // The control valve answers over the rows it is drawn with (the catalogue box grows to ten
    // rows when expanded), else edits in its lowest rows would be lost.
    case eBoxCv: return m_iCvHeight > 0 ? m_iCvHeight : m_Layout.cvHeight;
    case eBoxBvPrim: return m_BoxBvPrim.drawn;
    case eBoxBvByp: return m_BoxBvByp.drawn;
    case eBoxBvSec: return m_BoxBvSec.drawn;
    case eBoxDpC: return m_Layout.dpcHeight;
    case eBoxRemark: return m_Layout.remarkHeight;
    case eBoxPump: return m_BoxPump.height;
    case eBoxTemp: return m_BoxTemp.height;
    case eBoxSv: return m_Layout.svHeight;
    case eBoxDpCBCV: return m_Layout.bcvHeight;
    default: return 0;
    }
}

// Finds the box that owns a cell, or -1. Where areas overlap the first in kOrder wins, so its
// order is part of the result. A box is four columns wide, the primary pressure box three:
// anchored at (7, 33) with height 4 it answers for columns 7 to 9 and rows 33 to 36.
int CSSheetPanelCirc2::GetBoxAt(int col, int row) const
{
    static constexpr int kOrder[] = {eBoxTermUnit, eBoxPipeCirc, eBoxPipeDistS, eBoxPipeDistR, eBoxPipeSec,
                                     eBoxBvPrim, eBoxBvSec, eBoxPrimDp, eBoxBvByp, eBoxCv, eBoxRemark,
                                     eBoxDpC, eBoxPump, eBoxTemp, eBoxSv, eBoxDpCBCV};
    for (int box : kOrder) {
        const QPoint at = BoxAnchor(box);
        // An absent box has no area: its (0, 0) anchor would cover cells of the first band.
        if (at.isNull())
            continue;
        const int lastCol = at.x() + (box == eBoxPrimDp ? 2 : 3);
        if (col < at.x() || col > lastCol)
            continue;
        // The remark box answers for the two rows below its title, not for the title itself.
        if (box == eBoxRemark) {
            if (row == at.y() + 1 || row == at.y() + 2)
                return box;
            continue;
        }
        if (row >= at.y() && row <= at.y() + BoxHeight(box) - 1)
            return box;
    }
    return -1;
}

// The smallest scale at which no text is cut, in pixels per width unit and font size u. A text
// needing 149 pixels in a 15-unit column with u = 10 asks for 150 / 150 = 1.0, and the largest
// demand wins. The last column is left out because it takes whatever width remains. The result is
// 0 when there is no text to measure.
double CSSheetPanelCirc2::TextScale(int u)
{
    // The design units of a column; a spacer's do not scale.
    const auto unitsOf = [this](int col) {
        const auto found = m_mapColWidthUnits.find(quint16((col - 1) % 5));
        return found == m_mapColWidthUnits.end() || GetCellParam(col, 1) == kSpacerParam ? 0 : found->second;
    };
    double scale = 0;
    const int rows = SSGetMaxRows(this);
    for (int col = 1; col < kCols; ++col)
        for (int row = 1; row <= rows; ++row) {
            int anchorCol = col, anchorRow = row, spanCols = 1, spanRows = 1;
            const bool span = SSGetCellSpan(this, col, row, &anchorCol, &anchorRow, &spanCols, &spanRows) == 1;
            // A text across columns (a value and its unit, a box title) shares their units; the
            // scheme's picture spans many rows and holds no text.
            if (span && (anchorCol != col || anchorRow != row || spanRows > 1))
                continue;
            int units = 0;
            for (int c = col; c < col + (span ? spanCols : 1) && c < kCols; ++c)
                units += unitsOf(c);
            int needed = 0;
            // One pixel more: a text exactly as wide as its cell counts as cut.
            if (units > 0 && SSGetTextCellNeededPixels(this, col, row, &needed) && needed > 0)
                scale = std::max(scale, double(needed + 1) / (double(units) * u));
        }
    return scale;
}

// The width the widget needs to show all texts uncut, or 0 without texts. With scale 0.8 and u =
// 10 the viewport needs 888 + 30 = 918 pixels; the scroll bar and both frame edges are added to
// that.
int CSSheetPanelCirc2::WidthForTexts()
{
    const int u = std::max(1, GetCellFontSize(1, 1));
    const double scale = TextScale(u);
    if (scale <= 0)
        return 0;
    // SetColumnWidths' scale solved for the viewport's width.
    const int viewportWidth = int(std::ceil(scale * 111.0 * u)) + 3 * u;
    return viewportWidth + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2 * frameWidth();
}

int CSSheetPanelCirc2::LastUsedRow()
{
    // The picture holds no text, so its last row, 4 + 28 - 1 = 31, is passed along once the sheet
    // is filled.
    return LastRowWithText(this, m_iPictRow > 0 && m_bFilled ? m_iPictRow + m_Layout.picture[2] - 1 : 0);
}

int CSSheetPanelCirc2::HeightForRows() { return HeightShowingRows(this, LastUsedRow()); }

// Spreads the viewport's width over the columns, but not below what the texts need, so the sheet
// may become wider than the viewport. Spacers keep a fixed width. The divisor 111 is three groups
// of 3 + 13 + 15 + 6 units. For a width of 1140 and u = 10 the scale is 1110 / 1110 = 1, giving
// columns of 30, 130, 150 and 60 pixels after each 10-pixel spacer.
void CSSheetPanelCirc2::SetColumnWidths()
{
    // Drawing is switched back on only if it was on before; during Init it is off and has to stay
    // so until the end.
    const bool redraw = SSGetBool(this, kC2OptionRedraw);
    if (redraw)
        SSSetBool(this, kC2OptionRedraw, false);
    const int w = viewport() ? viewport()->width() : width();
    const int u = std::max(1, GetCellFontSize(1, 1));
    const double scale = std::max(double(w - 3 * u) / (111.0 * u), TextScale(u));
    int given = 0;
    for (int i = 1; i <= kCols; ++i) {
        const auto found = m_mapColWidthUnits.find(quint16((i - 1) % 5));
        const int units = found == m_mapColWidthUnits.end() ? 0 : found->second;
        int px = 0;
        if (GetCellParam(i, 1) == kSpacerParam)
            px = units * u;
        else if (i < kCols)
            px = int(scale * units * u);
        else
            px = std::max(0, w - given);
        SSSetColWidthInPixels(this, i, px);
        given += px;
    }
    if (redraw)
        SSSetBool(this, kC2OptionRedraw, true);
}

void CSSheetPanelCirc2::ShowSchemePicture()
{
    if (m_iPictCol <= 0 || m_iPictRow <= 0 || !m_bFilled)
        return;
    const int cols = m_Layout.picture[3], rows = m_Layout.picture[2];
    RemoveCellSpanRange(m_iPictCol, m_iPictRow, m_iPictCol, m_iPictRow);
    AddCellSpan(m_iPictCol, m_iPictRow, cols, rows);
    if (!m_pHM || !m_pHM->GetCircuitScheme())
        return;
    CEnBitmapPatchWork picture(m_pLibrary);
    picture.BuildModuleScheme(*m_pHM);
    if (picture.IsNull())
        return;
    picture.Resize(0.5);
    const qintptr source = GridRegisterPicture(QPixmap::fromImage(picture.GetImage()));
    SetPictureCell(source, m_iPictCol, m_iPictRow, true, SS_PICTURE_BITMAP_STYLE | 0x200000);
    GridUnregisterPicture(source);
}

bool CSSheetPanelCirc2::PrintSheet(QPrinter* printer)
{
    CGridPrintOptions options;
    SSGetPrintOptions(this, &options);
    options.FirstPage = 0;
    options.LastPage = 0;
    // Half an inch left and right, an inch top and bottom; fitted one page across.
    options.MarginLeft = 0.5f, options.MarginTop = 1.0f, options.MarginRight = 0.5f, options.MarginBottom = 1.0f;
    options.ScalingMode = SS_PRINT_SCALE_FIT;
    options.PagesAcross = 1;
    options.PagesDown = 1;
    SSSetPrintOptions(this, options);
    m_PrintOptions = options;
    QPrinter fallback;
    return SSPrint(this, QString(), printer ? printer : &fallback);
}

bool CSSheetPanelCirc2::CheckSchemeBoxes(CDataBase* catalogue, QString* faulty)
{
    auto* table = catalogue ? dynamic_cast<CTable*>(catalogue->Get(QStringLiteral("CIRCSCHBOXES_TAB")).MP) : nullptr;
    if (!table)
        return true;
    // Heights by box index: the balancing valves at GetBvBox's largest (9 rows), the catalogue
    // control valve at v + 7 of variant 1.
    static constexpr int kHeights[eBoxCount] = {4, 6, 6, 8, 8, 9, 9, 8, 3, 3, 9, 6, 3, 6, 6, 8};
    const CDataIndex& lists = table->GetChildren();
    for (int i = 0; i < lists.GetCount(); ++i) {
        const auto* pairs = dynamic_cast<const CDB_MultiPair*>(lists.At(i));
        if (!pairs)
            continue;
        std::vector<std::vector<bool>> used(kCols + 1, std::vector<bool>(kRows + 1, false));
        for (int box = 0; box < std::min(int(eBoxCount), pairs->GetCount()); ++box) {
            CDB_MultiPair::Pair p;
            if (!pairs->GetPair(box, p) || (p.first == 0 && p.second == 0))
                continue;
            for (int r = p.second; r < p.second + kHeights[box] && r <= kRows; ++r) {
                if (p.first < 0 || p.first > kCols || r < 0)
                    continue;
                if (used[p.first][r]) {
                    if (faulty)
                        *faulty = pairs->GetID();
                    return false;
                }
                used[p.first][r] = true;
            }
        }
    }
    return true;
}

// ---- Refresh and dispatch --------------------------------------------------------------------

int CSSheetPanelCirc2::RefreshAllBoxes(int except)
{
    if (m_bRefreshing || !m_pHM)
        return 0;
    m_bRefreshing = true;
    SetRedraw(false);
    for (auto [box, record] : {std::pair{int(eBoxPipeCirc), &m_BoxPipeCirc}, std::pair{int(eBoxPipeDistS), &m_BoxPipeDistS},
                               std::pair{int(eBoxPipeDistR), &m_BoxPipeDistR}, std::pair{int(eBoxPipeSec), &m_BoxPipeSec}})
        if (record->pipe && except != box)
            ShowPipeValues(*record, true);
    if (m_pHM->HasBvBypass(true) && except != eBoxBvByp)
        FillBvBox(eBVbyp, true);
    if (m_pHM->HasBv(true) && except != eBoxBvPrim)
        ShowBvType(m_pHM->GetpBv());
    if (m_pHM->HasBvSec(true) && except != eBoxBvSec)
        ShowBvType(m_pHM->GetpSecBv());
    if (m_pHM->HasDpC(true) && except != eBoxDpC)
        FillDpCBox();
    if (m_pHM->HasCv(true)) {
        const bool combined = m_pHM->GetpCV()->IsDpCBCV();
        if (!combined && except != eBoxCv)
            ShowCvValues(true);
        else if (combined && except != eBoxDpCBCV)
            FillDpCBCVBox();
    }
    if (m_pHM->HasSv(true) && except != eBoxSv)
        FillSvBox();
    if (m_pHM->HasPump() && except != eBoxPump)
        ShowPumpValues(true);
    ShowPrimDpValues();
    SetRedraw(true);
    update();
    m_bRefreshing = false;
    return 1;
}

void CSSheetPanelCirc2::ComputeNetwork()
{
    if (m_pHM)
        m_pHM->ComputeAll(true);
}

void CSSheetPanelCirc2::SetEditedCell(int col, int row, const QString& text, double value)
{
    m_nEditCol = col;
    m_nEditRow = row;
    m_strEditText = text;
    m_dEditValue = value;
}

void CSSheetPanelCirc2::ApplyEditedCell()
{
    const int box = GetBoxAt(m_nEditCol, m_nEditRow);
    if (box < 0 || !m_pHM)
        return;
    switch (box) {
    case eBoxPipeCirc: ShowPipeValues(m_BoxPipeCirc, false); break;
    case eBoxPipeDistS: ShowPipeValues(m_BoxPipeDistS, false); break;
    case eBoxPipeDistR: ShowPipeValues(m_BoxPipeDistR, false); break;
    case eBoxPipeSec: ShowPipeValues(m_BoxPipeSec, false); break;
    case eBoxTermUnit: ShowTermUnitValues(false); break;
    case eBoxCv: ShowCvValues(false); break;
    case eBoxRemark: ShowRemark(false); break;
    case eBoxPump: ShowPumpValues(false); break;
    case eBoxTemp:
        ShowTempValues(false);
        ShowTermUnitValues(false);
        break;
    default: break;
    }
    m_pHM->OnComponentChanged(eceResize);
    ComputeNetwork();
    RefreshAllBoxes(box);
}

void CSSheetPanelCirc2::OnEditModeOn(CGridCellNotify& n)
{
    m_nEditCol = n.Col;
    m_nEditRow = n.Row;
    // The edit starts from the cell's own value: an edit ending changed without an accepted
    // keystroke must not apply what an earlier edit, maybe of another cell, left.
    m_strEditText = GetCellText(n.Col, n.Row);
    m_dEditValue = 0.0;
    double value = 0.0;
    if (IsCellProperty(n.Col, n.Row, SSP_EDIT_NUMBER) && ReadDoubleText(m_strEditText, value) == PARSE_VALID)
        m_dEditValue = value;
}

void CSSheetPanelCirc2::OnEditModeOff(CGridEditEndNotify& n)
{
    if (n.Changed)
        ApplyEditedCell();
    if (m_bCvKvsEditing) {
        m_bCvKvsEditing = false;
        FillCvBox();
        update();
    }
    const int key = int(m_nLastKey & 0xFFFF);
    const bool shift = ((m_nLastKey >> 16) & SS_SHIFT) != 0;
    if ((key == kC2KeyTab && !shift) || key == kC2KeyEnter || key == kC2KeyDown)
        GoToNextCell(m_nEditCol, m_nEditRow);
    else if ((key == kC2KeyTab && shift) || key == kC2KeyUp)
        GoToPreviousCell(m_nEditCol, m_nEditRow);
    m_nLastKey &= 0xFFFF0000u;
}

void CSSheetPanelCirc2::OnKeyDown(CGridKeyNotify& n) { m_nLastKey = n.Param(); }

void CSSheetPanelCirc2::SetPickList(CDlgSpreadCB* list, int code, void* component)
{
    m_pDlgComboBoxHM = list;
    m_iPickCode = code;
    m_pPickComponent = component;
}

void CSSheetPanelCirc2::OnSpreadComboClosed(QWidget* popup, bool result)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (!popup || popup != m_pDlgComboBoxHM.data()) {
        ComputeNetwork();
        RefreshAllBoxes(-1);
        if (result)
            RefreshAllBoxes(-1);
    } else if (result && m_pHM) {
        ComputeNetwork();
        DispatchPickCode(m_iPickCode, m_pPickComponent);
        RefreshAllBoxes(-1);
    }
    update();
    QGuiApplication::restoreOverrideCursor();
}

// What a pick list's accepted choice re-shows, by the list's column code.
void CSSheetPanelCirc2::DispatchPickCode(int code, void* component)
{
    auto* valve = static_cast<CDS_HydroMod::CBV*>(component);
    CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    const auto changed = [this] {
        m_pHM->OnComponentChanged(eceResize);
        ComputeNetwork();
    };
    switch (code) {
    case 0: ShowPipeSeries(m_BoxPipeCirc); break;
    case 2: ShowPipeSeries(m_BoxPipeDistS); break;
    case 4: ShowPipeSeries(m_BoxPipeDistR); break;
    case 6: ShowPipeSeries(m_BoxPipeSec); break;
    case 1: case 3: case 5: case 7: case 8: changed(); break;
    case 9: ShowBvType(m_pHM->GetpBv()); break;
    case 14: ShowBvType(m_pHM->GetpSecBv()); break;
    case 19: ShowBvType(m_pHM->GetpBypBv()); break;
    case 10: case 15: case 20: if (valve) ShowBvType(valve); break;
    case 11: case 16: case 21: if (valve) ShowBvConnect(valve); break;
    case 12: case 17: case 22: if (valve) ShowBvVersion(valve); break;
    case 13: case 18: case 23: if (valve) ShowBvPN(valve); break;
    case 24: changed(); ShowCvValues(true); break;
    case 25: ShowCvValues(true); break;
    case 26: changed(); ShowCvLocation(); break;
    case 27: if (cv && component != cv->GetCvConnect()) ShowCvConnect(); break;
    case 28: if (cv && component != cv->GetCvVersion()) ShowCvVersion(); break;
    case 29: if (cv && component != cv->GetCvPN()) ShowCvPN(); break;
    case 31: ShowDpCType(); break;
    case 32: ShowDpCConnect(); break;
    case 33: ShowDpCPN(); break;
    case 34: ShowDpCProduct(); break;
    case 36: ShowSvType(); break;
    case 37: ShowSvConnect(); break;
    case 38: ShowSvVersion(); break;
    case 39: ShowSvPN(); break;
    case 40: FillDpCBCVBox(); break;
    case 41: ShowDpCBCVConnect(); break;
    case 42: ShowDpCBCVVersion(); break;
    case 43: ShowDpCBCVPN(); break;
    case 51: case 52: FillTermUnitBox(); break;
    default: break;
    }
}

bool CSSheetPanelCirc2::event(QEvent* e)
{
    if (const CMessageBlockHandle block = BlockOf(e)) {
        const std::unique_ptr<CMessage> message = ReadMessage(block);
        if (auto* mouse = dynamic_cast<CSSheetMEMsg*>(message.get());
            mouse && mouse->m_Grid == WindowId(this) && mouse->m_iKind == 1)
            OnCellClicked(mouse->m_iCol, mouse->m_iRow);
        return true;
    }
    return CSSheet::event(e);
}

void CSSheetPanelCirc2::EndChain(int except)
{
    ShowSchemePicture();
    SetRedraw(true);
    update();
    RefreshAllBoxes(except);
}
