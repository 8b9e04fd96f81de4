// What the user changes through CSSheetPanelCirc2: keystrokes checked against the box's range,
// the moves between editable value cells, the clicks on margin and title cells, the drop-down
// buttons and the text tips.

#include "wizards/circuit/sheetpanelcirc2.h"

#include "app/componentdialogs.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/pipe.h"
#include "core/anchorpt.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/pipes.h"
#include "network/components/sv.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "network_ui/picklists/dlgcomboboxhm.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/spread.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/waitcursor.h"
#include "selection/selectpipelist.h"
#include "ui/textpattern.h"
#include "wizards/circuit/panelcirc2.h"

#include <QLineEdit>

namespace {

// Turns the user's actions on the grid into changes of the circuit module m_pHM. A cell is
// identified by its box and its row offset from the box's anchor, so the offsets here must match
// those the boxes were filled with. Typing leaves the last accepted number and text in
// m_dEditValue and m_strEditText, from which the boxes' Show methods take the number over. A click
// is offered to one handler after another; the handler alters the module, redraws its box and
// reports through *changed whether the network has to be computed. Drop-downs and tips start from
// the same cell-to-component mapping.
QString EdText(int id) { return AppServices().LoadLocalizedString(id); }

// The first character of the text that is one of the marks taken out.
QString EdWithoutFirstOf(const QString& text, const QString& marks)
{
    QString copy = text;
    for (qsizetype i = 0; i < copy.size(); ++i)
        if (marks.contains(copy[i])) {
            // One mark is removed per call: 1e5e becomes 15e, which is still refused. Text without
            // a mark comes back unchanged.
            copy.remove(i, 1);
            break;
        }
    return copy;
}

bool EdParses(const QString& text)
{
    // The number itself is dropped; callers want to know just whether the text is complete.
    double value = 0;
    return ReadDoubleText(text, value) == PARSE_VALID;
}

} // namespace

// ---- Typing ------------------------------------------------------------------------------------

QString CSSheetPanelCirc2::EditedText(int col, int row)
{
    // While an editor is open on the cell, its text is ahead of the cell's, so the editor is asked
    // first. WriteEditedText makes the same test, so reading and writing reach the same place.
    QLineEdit* editor = Editor();
    if (editor && GetActiveCol() == col && GetActiveRow() == row)
        return editor->text();
    return GetCellText(col, row);
}

void CSSheetPanelCirc2::WriteEditedText(int col, int row, const QString& text)
{
    // An open editor writes its own text into the cell when it closes; written into the cell
    // as well, the edit would end unchanged and the accepted number would never be applied.
    // Selected, the text given back is replaced by what is typed next, not appended to.
    QLineEdit* editor = Editor();
    if (editor && GetActiveCol() == col && GetActiveRow() == row) {
        editor->setText(text);
        editor->selectAll();
        return;
    }
    SetData(col, row, text);
}

void CSSheetPanelCirc2::OnEditChange(int col, int row)
{
    const QString text = EditedText(col, row);
    // A text cell takes any input. The number is set to 0 so that one left from an earlier edit is
    // not taken for this cell's.
    if (IsCellProperty(col, row, SSP_EDIT_TEXT)) {
        m_dEditValue = 0.0;
        m_strEditText = text;
        return;
    }
    if (!IsCellProperty(col, row, SSP_EDIT_NUMBER))
        return;
    // An emptied cell counts as 0 and goes through the range check like a typed number. If
    // accepted, 0.0 also becomes the text that a later refused keystroke falls back to.
    const QString typed = text.trimmed().isEmpty() ? QStringLiteral("0.0") : text;
    double value = 0;
    const int read = ReadDoubleText(typed, value);
    if (read == PARSE_VALID) {
        // A complete number outside the range is not stored, yet the text stays in the editor. In
        // the temperature box -5 is stored; with a further 5 typed, -55 is below -50 and the
        // stored number remains -5.
        if (IsValueAccepted(value)) {
            m_dEditValue = value;
            m_strEditText = typed;
        }
        return;
    }
    // A pending exponent, then a pending sign, is tolerated: the number is still being typed.
    const QString noExponent = EdWithoutFirstOf(typed, QStringLiteral("eE"));
    // For 1e the first test reads 1 and lets it stand. For 1e- the exponent mark goes first, then
    // the sign, and again 1 is left. Nothing is stored in either case, so the last accepted number
    // still holds.
    if (EdParses(noExponent) || EdParses(EdWithoutFirstOf(noExponent, QStringLiteral("-+"))))
        return;
    // Any other text is replaced by the last accepted one.
    WriteEditedText(col, row, m_strEditText);
}

bool CSSheetPanelCirc2::IsValueAccepted(double x)
{
    // The cell comes from m_nEditCol and m_nEditRow, not from the caller, so they must already
    // point at the cell whose text is being checked.
    const int col = m_nEditCol, row = m_nEditRow;
    const QPoint at = BoxAnchor(GetBoxAt(col, row));
    switch (GetBoxAt(col, row)) {
    case eBoxPipeCirc:
    case eBoxPipeDistS:
    case eBoxPipeDistR:
    // Of a pipe box just the length row takes a number, and it must not be negative.
    case eBoxPipeSec: return row - at.y() == m_Layout.pipeLength && x >= 0.0;
    case eBoxTermUnit: {
        // The cell's parameter tells which quantity the row holds; values outside 2 to 11 cannot
        // be typed. Kind 4 is a temperature difference and is tested after conversion to SI, the
        // others as typed.
        const quintptr kind = GetCellParam(col, row);
        if (kind < 2 || kind > 11)
            return false;
        return kind == 4 ? ConvertUserToSI(PHYS_DIFFTEMP, x) >= 0.0 : x >= 0.0;
    }
    case eBoxCv: {
        const CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
        // The parameter has to be the one ClickKvsCell puts on the cell when it opens it. Zero is
        // allowed, 9999.9 passes and 10000 does not.
        return cv && !cv->IsKelCv() && GetCellParam(col, row) == quintptr(m_Layout.cvKvs) && x >= 0.0 && x < 10000.0;
    }
    case eBoxPump: return x >= 0.0;
    // The bound of -50 applies to the number as typed, in the user's unit.
    case eBoxTemp: return (row == m_BoxTemp.row + m_BoxTemp.first || row == m_BoxTemp.row + m_BoxTemp.second) && x >= -50.0;
    default: return false;
    }
}

// ---- Moving between editable value cells -------------------------------------------------------

bool CSSheetPanelCirc2::IsEditableValueCell(int col, int row)
{
    // Values stand two columns right of the box's anchor, so any other column is ruled out before
    // the box is looked at.
    const int box = GetBoxAt(col, row);
    if (box < 0 || !m_pHM || col != BoxAnchor(box).x() + 2)
        return false;
    switch (box) {
    case eBoxTermUnit:
        if (m_pHM->IsaModule())
            return false;
        break;
    case eBoxCv:
        if (m_pHM->GetpCV() && m_pHM->GetpCV()->IsKelCv())
            return false;
        break;
    case eBoxPipeCirc: case eBoxPipeDistS: case eBoxPipeDistR: case eBoxPipeSec: case eBoxPump: case eBoxTemp: break;
    default: return false;
    }
    // The boxes make exactly their editable rows edit cells; a locked sheet has none.
    return (IsCellProperty(col, row, SSP_EDIT_TEXT) || IsCellProperty(col, row, SSP_EDIT_NUMBER)) && !SSGetLock(this, col, row);
}

bool CSSheetPanelCirc2::ActivateEditCell(int col, int row)
{
    // A refusal leaves the active cell alone. The two searches below depend on this, since they
    // call the method on cell after cell until one accepts.
    if (!IsEditableValueCell(col, row))
        return false;
    SSSetActiveCell(this, col, row);
    EditActiveCell();
    return true;
}

void CSSheetPanelCirc2::EditActiveCell()
{
    // The editor is asked for after edit mode is on. Its text is selected so that typing replaces
    // the old value.
    SSSetEditMode(this, true);
    if (QLineEdit* editor = Editor())
        editor->selectAll();
}

// Column by column from the left, each column downwards; one wrap to column 1, row 1.
void CSSheetPanelCirc2::GoToNextCell(int col, int row)
{
    // The start row applies to the first column alone; the loop resets it to 1 for the columns
    // after it. From column 3, row 7 the search tries row 8 downwards, then column 4 from row 1.
    int startRow = row < 0 ? 1 : row + 1;
    for (int c = std::max(col, 0); c <= kCols; ++c, startRow = 1)
        for (int r = startRow; r <= kRows; ++r)
            if (ActivateEditCell(c, r))
                return;
    // The second pass covers the columns from 1 on in full, so it can come back to the starting
    // cell when that is the one editable cell. If none accepts, the active cell stays where it
    // was.
    for (int c = 1; c <= kCols; ++c)
        for (int r = 1; r <= kRows; ++r)
            if (ActivateEditCell(c, r))
                return;
}

// The mirror: columns from the right, each column upwards; one wrap to the last cell.
void CSSheetPanelCirc2::GoToPreviousCell(int col, int row)
{
    int startRow = row <= 0 ? kRows - 1 : row - 1;
    // A negative column means no starting point and begins at the right edge. From column 5, row 4
    // the search tries rows 3 to 0, then column 4 from the last row up.
    for (int c = col < 0 ? kCols : col; c >= 0; --c, startRow = kRows)
        for (int r = startRow; r >= 0; --r)
            if (ActivateEditCell(c, r))
                return;
    for (int c = kCols; c >= 0; --c)
        for (int r = kRows; r >= 0; --r)
            if (ActivateEditCell(c, r))
                return;
}

// ---- Drop-down buttons -------------------------------------------------------------------------

int CSSheetPanelCirc2::PickKindAt(int col, int row, void** component)
{
    // Maps a cell to the kind of list it opens, or -1 for none, and hands back the balancing valve
    // concerned, null for other boxes. m_pHM is used without a check, so the caller has to make
    // sure it is set.
    const int box = GetBoxAt(col, row);
    const QPoint at = BoxAnchor(box);
    const int k = row - at.y();
    const CCirc2Layout& l = m_Layout;
    *component = nullptr;
    // The size kind is taken as series + 1, so each pipe's two kinds must stay neighbours in the
    // enumeration.
    const auto pipe = [&](int series) { return k == l.pipeSeries ? series : k == l.pipeSize ? series + 1 : -1; };
    // The valve rows count from the box's title: name, the measuring valve's side, then type,
    // connection, version and PN under the name when expanded.
    const auto valve = [&](const CBoxBv& bv, int location, int name) {
        *component = BvAt(location);
        if (k == bv.nameRow)
            return name;
        if (location == eBVprim && bv.mvRow && k == bv.mvRowAt)
            return int(PLK_MvLocation);
        // The distance from the name row is added to the product kind: with the name at row 1, row
        // 3 gives name + 2. The four kinds after each valve's product kind must therefore keep the
        // order of the rows.
        return bv.expanded && k > bv.nameRow && k <= bv.nameRow + 4 ? name + (k - bv.nameRow) : -1;
    };
    const CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    switch (box) {
    case eBoxPipeCirc: return pipe(PLK_CircPipeSeries);
    case eBoxPipeDistS: return pipe(PLK_DistSupplySeries);
    case eBoxPipeDistR: return pipe(PLK_DistReturnSeries);
    case eBoxPipeSec: return pipe(PLK_SecPipeSeries);
    case eBoxBvPrim: return valve(m_BoxBvPrim, eBVprim, PLK_BvPrimProduct);
    case eBoxBvSec: return valve(m_BoxBvSec, eBVsec, PLK_BvSecProduct);
    case eBoxBvByp: return valve(m_BoxBvByp, eBVbyp, PLK_BvBypProduct);
    case eBoxCv:
        if (!cv)
            return -1;
        if (m_b3WInjLayout && k == l.cvLocation)
            return PLK_CvLocation;
        // A valve that is not a Kel product offers a list on its Kvs row alone. For an on-off
        // valve that row lies one higher, the same correction ClickKvsCell makes.
        if (!cv->IsKelCv())
            return k == l.cvKvs - (cv->IsOnOff() ? 1 : 0) ? int(PLK_CvKvs) : -1;
        if (k == l.kelCvName)
            return PLK_CvProduct;
        if (m_bCvExpanded && k > l.kelCvName && k <= l.kelCvName + 3)
            return PLK_CvConnect + (k - l.kelCvName - 1);
        // An actuator row of 0 means the box has none; without that test the title row would
        // match.
        return m_iCvActrRow && k == m_iCvActrRow ? int(PLK_CvActuator) : -1;
    case eBoxTermUnit:
        return k == l.tuFlowMode ? int(PLK_TuFlowMode) : k == m_iTURowDp ? int(PLK_TuDpMode) : -1;
    case eBoxDpC:
        if (k == l.dpcName)
            return PLK_DpCProduct;
        // The three kinds from PLK_DpCType on follow the attribute rows: the first row under the
        // name gives + 0, the third + 2. Collapsed, those rows hold values and open no list.
        return m_bDpCExpanded && k > l.dpcName && k <= l.dpcName + 3 ? PLK_DpCType + (k - l.dpcName - 1) : -1;
    case eBoxSv:
        if (k == l.svName)
            return PLK_SvProduct;
        return m_bSvExpanded && k > l.svName && k <= l.svName + 4 ? PLK_SvType + (k - l.svName - 1) : -1;
    case eBoxDpCBCV:
        if (k == l.bcvName)
            return PLK_DpCBCvProduct;
        if (m_bDpCBCVExpanded && k > l.bcvName && k <= l.bcvName + 3)
            return PLK_DpCBCvConnect + (k - l.bcvName - 1);
        // The actuator row moves down with the expanded box exactly as FillDpCBCVBox places it.
        return k == (m_bDpCBCVExpanded ? l.bcvPN : 0) + l.bcvActr ? int(PLK_CvActuator) : -1;
    default: return -1;
    }
}

void CSSheetPanelCirc2::OnDropDown(int col, int row)
{
    if (!m_pHM)
        return;
    void* component = nullptr;
    const int kind = PickKindAt(col, row, &component);
    if (kind < 0)
        return;
    // Actuators have a popup of their own and do not go through the pick list.
    if (kind == PLK_CvActuator) {
        OpenActuatorPopup(this, m_pHM, col, row);
        return;
    }
    // The list is made on first use and kept, so it must be set up anew for the kind and component
    // before each opening.
    if (!m_pPickList)
        m_pPickList = std::make_unique<CDlgComboBoxHM>(this, m_pWC);
    SetPickList(m_pPickList.get(), kind, component);
    CWaitCursor wait;
    m_pPickList->OpenAtCell(m_pHM, kind, col, row);
}

// ---- Clicks ------------------------------------------------------------------------------------

void CSSheetPanelCirc2::OnCellClicked(int col, int row)
{
    if (!m_pHM)
        return;
    // The remark is handled ahead of the frozen test, so it can be edited while the calculation is
    // frozen. A click on any of its four columns goes to the first one.
    if (!m_ptRemark.isNull() && GetBoxAt(col, row) == eBoxRemark && col >= m_ptRemark.x() && col <= m_ptRemark.x() + 3) {
        SSSetActiveCell(this, m_ptRemark.x(), row);
        EditActiveCell();
        return;
    }
    if (IsCalculationFrozen())
        return;
    // A hit returns at once, without the refresh of all boxes at the end, because an editor has
    // just been opened.
    if (ClickKvsCell(col, row))
        return;
    int c0 = col, r0 = row, spanCols = 0, spanRows = 0;
    // A click on a covered cell of a span is traced to the cell that starts the span, whose type
    // decides the next test. A result of 0 means the clicked cell stands for itself.
    if (SSGetCellSpan(this, col, row, &c0, &r0, &spanCols, &spanRows) == 0)
        c0 = col, r0 = row;
    if (GetCellType(c0, r0) == SS_TYPE_COMBOBOX)
        return;
    bool changed = false;
    // The handlers run in this order and the first to claim the click stops the rest. Edit mode
    // starts when none of them claims it and the cell is an edit cell.
    if (!ClickMarginCell(col, row, &changed) && !ClickLockCell(col, row, &changed) && !ClickAccessoryCell(col, row, &changed)
        && (IsCellProperty(col, row, SSP_EDIT_TEXT) || IsCellProperty(col, row, SSP_EDIT_NUMBER)))
        EditActiveCell();
    // The network is computed before the boxes are refreshed, so they show the new results. Print
    // mode skips the computation but not the refresh.
    if (changed && !m_bPrintMode) {
        CWaitCursor wait;
        ComputeNetwork();
    }
    RefreshAllBoxes(-1);
}

bool CSSheetPanelCirc2::ClickKvsCell(int col, int row)
{
    CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    // Just a valve described by its Kvs value is typed here; Kel products and combined valves are
    // chosen from lists. While the Kvs cell is already being edited the click is left to the other
    // handlers.
    if (m_ptCv.isNull() || !cv || cv->IsKelCv() || cv->IsDpCBCV() || m_bCvKvsEditing)
        return false;
    // For an on-off valve the row is one higher: a cvKvs of 4 gives offset 3.
    const int c = m_ptCv.x() + 2, r = m_ptCv.y() + m_Layout.cvKvs - (cv->IsOnOff() ? 1 : 0);
    if (row != r || (col != c && col != c + 1))
        return false;
    // An edit still open ends first: its end must not take the Kvs cell made below for itself.
    SSSetEditMode(this, false);
    m_bCvKvsEditing = true;
    SSRemoveCellSpan(this, c, r);
    FormatEditPhysValue(c, r, PHYS_VALVCOEFF, cv->GetKvs(), CurrentPattern()->m_Style, false);
    // IsValueAccepted compares this parameter; without it, every number typed into the cell would
    // be refused.
    SetCellParam(c, r, quintptr(m_Layout.cvKvs));
    SSSetActiveCell(this, c, r);
    EditActiveCell();
    return true;
}

// The presence, mode and expand icons of the margin cells; true when one was hit.
bool CSSheetPanelCirc2::ClickMarginCell(int col, int row, bool* changed)
{
    // Icons stand one column left of the box. A column of 0 means the box is absent and matches
    // nothing.
    const auto margin = [col, row](int c0, int r) { return c0 && col == c0 - 1 && row == r; };
    // Refills the box, then moves the active cell to 0, 0, away from rows that may have just
    // changed their meaning. The result of true lets a branch report the hit in one statement.
    const auto rebuilt = [this](auto fill) {
        fill();
        SSSetActiveCell(this, 0, 0);
        return true;
    };
    // Switches an optional valve: an existing one is unlocked and deleted, a missing one is
    // created and given its flow. Where the scheme does not make the valve optional the click is
    // not claimed.
    const auto optionalValve = [&](ComponentLocation location, int anchor, double flow) {
        if (!m_pScheme || !m_pScheme->IsAnchorPtOptional(anchor))
            return false;
        if (BvAt(location)) {
            m_pHM->SetLock(location, false);
            m_pHM->DeleteBv(location);
        } else if (m_pHM->CreateBv(location) && BvAt(location)) {
            BvAt(location)->SetQ(flow);
        }
        m_pHM->OnComponentChanged(eceResize);
        *changed = true;
        return rebuilt([&] { FillBvBox(location, true); });
    };
    // Folding a box changes the display alone, so *changed is left untouched and nothing is
    // computed.
    const auto expand = [&](CBoxBv& box, int location) {
        box.expanded = !box.expanded;
        return rebuilt([&] { FillBvBox(location, true); });
    };
    if (margin(m_BoxBvPrim.col, m_BoxBvPrim.row))
        return optionalValve(eBVprim, CAnchorPt::BV_P, m_pHM->GetQ());
    if (margin(m_BoxBvPrim.col, m_BoxBvPrim.row + m_BoxBvPrim.nameRow) && BvAt(eBVprim))
        return expand(m_BoxBvPrim, eBVprim);
    // The secondary valve takes the terminal unit's flow, or 0 without one; the primary valve
    // above takes the module's.
    if (margin(m_BoxBvSec.col, m_BoxBvSec.row))
        return optionalValve(eBVsec, CAnchorPt::BV_S, m_pHM->GetpTermUnit() ? m_pHM->GetpTermUnit()->GetQ() : 0.0);
    if (margin(m_BoxBvSec.col, m_BoxBvSec.row + m_BoxBvSec.nameRow) && BvAt(eBVsec))
        return expand(m_BoxBvSec, eBVsec);
    if (auto* hm2 = dynamic_cast<CDS_Hm2W*>(m_pHM); hm2 && margin(m_ptSv.x(), m_ptSv.y()) && m_pScheme
        && m_pScheme->IsAnchorPtOptional(CAnchorPt::SV)) {
        // A state of 1 is switched off; any other state is switched on.
        hm2->SizeShutoffValve(hm2->IsSvUsed() != 1 ? 1 : 0, SvLocation());
        *changed = true;
        return rebuilt([this] { FillSvBox(); });
    }
    if (auto* hm3 = dynamic_cast<CDS_Hm3W*>(m_pHM); hm3 && margin(m_BoxBvByp.col, m_BoxBvByp.row)) {
        const int mode = hm3->GetBypassBvMode();
        // The bypass mode cycles through three states with each click: -1 to 0, 0 to 1, 1 back to
        // -1.
        hm3->SetBypassBvMode(mode == -1 ? 0 : mode == 0 ? 1 : -1);
        *changed = true;
        return rebuilt([this] { FillBvBox(eBVbyp, true); });
    }
    if (margin(m_BoxBvByp.col, m_BoxBvByp.row + m_BoxBvByp.nameRow) && BvAt(eBVbyp))
        return expand(m_BoxBvByp, eBVbyp);
    if (margin(m_ptDpC.x(), m_ptDpC.y() + m_Layout.dpcName)) {
        m_bDpCExpanded = !m_bDpCExpanded;
        return rebuilt([this] { FillDpCBox(); });
    }
    const CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    // The plain Kel valve and the combined valve have separate boxes and flags, and the IsDpCBCV
    // tests here and below make the two branches exclude each other.
    if (cv && cv->IsKelCv() && !cv->IsDpCBCV() && margin(m_ptCv.x(), m_ptCv.y() + m_Layout.kelCvName)) {
        m_bCvExpanded = !m_bCvExpanded;
        return rebuilt([this] { FillKelCvBox(); });
    }
    if (cv && cv->IsDpCBCV() && margin(m_ptDpCBCV.x(), m_ptDpCBCV.y() + m_Layout.bcvName)) {
        m_bDpCBCVExpanded = !m_bDpCBCVExpanded;
        return rebuilt([this] { FillDpCBCVBox(); });
    }
    if (m_pHM->GetSv(SvLocation()) && margin(m_ptSv.x(), m_ptSv.y() + m_Layout.svName)) {
        m_bSvExpanded = !m_bSvExpanded;
        return rebuilt([this] { FillSvBox(); });
    }
    return false;
}

// The lock icons of the title cells: unlocking puts the best product back and is a change.
bool CSSheetPanelCirc2::ClickLockCell(int col, int row, bool* changed)
{
    const auto title = [col, row](int c0, int r0) { return c0 && col == c0 && row == r0; };
    int location = 0;
    CBoxPipe* pipe = nullptr;
    // A pipe is remembered along with its location, because the two methods called below work on
    // the box and not on the code.
    for (CBoxPipe* box : {&m_BoxPipeCirc, &m_BoxPipeDistS, &m_BoxPipeDistR, &m_BoxPipeSec})
        if (box->pipe && title(box->col, box->row))
            pipe = box, location = box->pipe->GetLocation();
    if (title(m_BoxBvPrim.col, m_BoxBvPrim.row) && BvAt(eBVprim))
        location = eBVprim;
    else if (title(m_BoxBvSec.col, m_BoxBvSec.row) && BvAt(eBVsec))
        location = eBVsec;
    else if (title(m_BoxBvByp.col, m_BoxBvByp.row) && BvAt(eBVbyp))
        location = eBVbyp;
    else if (title(m_ptDpC.x(), m_ptDpC.y()) && m_pHM->HasDpC(false))
        location = eDpC;
    else if ((title(m_ptCv.x(), m_ptCv.y()) || title(m_ptDpCBCV.x(), m_ptDpCBCV.y())) && m_pHM->GetpCV())
        location = eCV;
    else if (title(m_ptSv.x(), m_ptSv.y()) && m_pHM->GetSv(SvLocation()))
        location = SvLocation();
    // 0 serves as the mark for no hit. A title whose component is missing also ends here, so the
    // methods below can use the component without a null check.
    if (!location)
        return false;
    // Locking keeps the present product, so it does not ask for a new computation.
    if (!m_pHM->IsLocked(location)) {
        m_pHM->SetLock(location, true, true, false);
    } else {
        m_pHM->SetLock(location, false, true, false);
        PutBestProductBack(location, pipe);
        *changed = true;
    }
    RedrawLockedBox(location, pipe);
    return true;
}

void CSSheetPanelCirc2::PutBestProductBack(int location, CBoxPipe* pipe)
{
    CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    // The box is tested before the location, so a pipe is handled whatever its code is.
    if (pipe)
        pipe->pipe->SetIDPtr(pipe->pipe->GetBestPipeIDPtr(), true);
    else if (location == eBVprim || location == eBVsec || location == eBVbyp)
        BvAt(location)->SetIDPtr(BvAt(location)->GetBestBvIDPtr());
    else if (location == eDpC)
        m_pHM->GetpDpC()->SetIDPtr(m_pHM->GetpDpC()->GetBestDpCIDPtr());
    else if (location == eCV) {
        // Two separate tests, not alternatives: a plain Kel valve gets its best product, a valve
        // without a Kel product its best Kvs, and a combined Kel valve both.
        if (cv->IsKelCv())
            cv->SetCvIDPtr(cv->GetBestCvIDPtr());
        if (!cv->IsKelCv() || cv->IsDpCBCV())
            cv->SetKvs(cv->GetBestKvs());
    } else if (CDS_HydroMod::CSV* sv = m_pHM->GetSv(location))
        sv->SetIDPtr(sv->GetBestSvIDPtr());
}

void CSSheetPanelCirc2::RedrawLockedBox(int location, CBoxPipe* pipe)
{
    // The redraw starts at different depths: balancing valves from the type down, the Dp
    // controller and the shut-off valve at the product, while the combined valve's box is filled
    // anew.
    if (pipe)
        ShowPipeValues(*pipe, true);
    else if (location == eBVprim || location == eBVsec || location == eBVbyp)
        ShowBvType(BvAt(location));
    else if (location == eDpC)
        ShowDpCProduct();
    else if (location == eCV && m_pHM->GetpCV()->IsDpCBCV())
        FillDpCBCVBox();
    else if (location == eCV)
        ShowCvValues(true);
    else
        ShowSvProduct();
}

bool CSSheetPanelCirc2::ClickAccessoryCell(int col, int row, bool* changed)
{
    for (CBoxPipe* box : {&m_BoxPipeCirc, &m_BoxPipeDistS, &m_BoxPipeDistR, &m_BoxPipeSec}) {
        if (!box->pipe || !box->col || col != box->col - 1 || row != box->row + m_Layout.pipeAcc)
            continue;
        // The dialog reports whether the accessories differ afterwards. The click is claimed in
        // either case, but the network is computed just when they do.
        bool differs = false;
        OpenAccessoryDialog(m_pHM, box->pipe, &differs);
        *changed = differs;
        return true;
    }
    return false;
}

// ---- Text tips ---------------------------------------------------------------------------------

void CSSheetPanelCirc2::OnTextTipFetch(CGridTextTipNotify& tip)
{
    // The tip is off until a text is ready, so the early return below leaves none showing.
    tip.Show = 0;
    tip.MultiLine = 2;
    bool give = true;
    const QString text = TipText(tip.Col, tip.Row, &give);
    if (!give || text.isEmpty())
        return;
    const QString shown = FitTipText(text);
    // The width field holds 16 bits with a sign; a larger measure would overflow it, so it is
    // capped at 32767. What is measured is the shortened text.
    tip.Width = qint16(std::min(GetTipTextWidth(shown), 32767));
    tip.Text = shown;
    tip.Show = 1;
}

QString CSSheetPanelCirc2::FitTipText(const QString& text)
{
    // The request holds 1023 characters and its end mark.
    constexpr int kMaxTip = SS_TIP_TEXT_MAX - 1;
    // A text of 1023 characters stays whole. One of 1500 keeps its first 1022, and the ellipsis
    // makes 1023.
    return text.size() > kMaxTip ? text.left(kMaxTip - 1) + QChar(0x2026) : text;
}

QString CSSheetPanelCirc2::PipeTip(const CBoxPipe& box, int row)
{
    const int k = row - box.row;
    if (k == m_Layout.pipeLength) {
        switch (box.pipe->GetLocation()) {
        case ePipePrim: return EdText(22519);
        case ePipeDistS: return EdText(m_pHM->GetReturnType() == 1 ? 23643 : 22520);
        case ePipeDistR: return EdText(23644);
        case ePipeSec: return EdText(23605);
        default: return QString();
        }
    }
    if (k == m_Layout.pipeAcc)
        return box.pipe->GetSingularitiesSummary(true, true, true, true, -1);
    const auto* product = dynamic_cast<const CDB_Pipe*>(box.pipe->GetIDPtr().MP);
    const double q = box.pipe->GetRealQ();
    // Pressure drop and velocity need a chosen pipe, a flow other than zero and m_pWC. If one is
    // missing the text is empty, which means no tip.
    if (k != m_Layout.pipeSize || !product || q == 0.0 || !m_pWC)
        return QString();
    PipeData data;
    CSelectPipeList::ComputePipeData(data, *m_pWC, q, product);
    const CUnitDatabase* units = m_pUnitDB ? m_pUnitDB : GetUnitDB();
    const auto unit = [units](int quantity) { return units ? units->GetDefaultUnitName(quantity) : QString(); };
    return QStringLiteral("%1 : %2 %3\n").arg(EdText(22351), ::FormatPhysValue(PHYS_LINDP, data.LinDp, false), unit(PHYS_LINDP))
           + QStringLiteral("%1 : %2 %3").arg(EdText(22352), ::FormatPhysValue(PHYS_VELOCITY, data.U, false), unit(PHYS_VELOCITY));
}

QString CSSheetPanelCirc2::TipText(int col, int row, bool* give)
{
    if (!m_pHM)
        return QString();
    QString text;
    // Pipe tips belong to the value column, from the row below the title to the last row of the
    // box.
    for (CBoxPipe* box : {&m_BoxPipeCirc, &m_BoxPipeDistS, &m_BoxPipeDistR, &m_BoxPipeSec})
        if (box->pipe && box->col && col == box->col + 2 && row > box->row && row < box->row + m_Layout.pipeHeight)
            text = PipeTip(*box, row);
    const CDB_CircSchemeCateg* categ = m_pHM->GetSchemeCateg();
    if (auto* hm3 = dynamic_cast<CDS_Hm3W*>(m_pHM); hm3 && m_BoxBvByp.col && row == m_BoxBvByp.row
        && (col == m_BoxBvByp.col || col == m_BoxBvByp.col + 1) && categ && categ->m_iCode[2] == 1) {
        const double overflow = hm3->GetDpBypass();
        // With no positive overflow to report, *give is cleared and the method returns at once.
        if (overflow <= 0.0) {
            *give = false;
            return QString();
        }
        // Both texts are filled in by one call. The last percent sign has no digit after it, so it
        // stays in the tip as the unit.
        text = QStringLiteral("%1 : %2%").arg(EdText(22382), ::FormatPhysValue(PHYS_NODIM, overflow, false));
    }
    const CBoxBv& bv = m_BoxBvPrim;
    // The tip for the measuring valve's side needs that row in the box and a Dp controller, since
    // the controller holds the side.
    if (bv.mvRow && bv.col && row == bv.row + bv.mvRowAt && (col == bv.col + 1 || col == bv.col + 2) && m_pHM->HasDpC(false) && m_pHM->GetpDpC())
        text = EdText(m_pHM->GetpDpC()->GetMvLoc() == 1 ? 22702 : 22903);
    return text;
}

// ---- Primary Dp and the Next button ------------------------------------------------------------

bool CSSheetPanelCirc2::IsReadyToAdd() const
{
    if (!m_pHM)
        return false;
    // A fully defined circuit may be added at once, and so may one for which IsCategPDG holds.
    if (m_pHM->IsCompletelyDefined(eALL) || m_pHM->IsCategPDG())
        return true;
    if (!m_pHM->IsaModule())
        return false;
    int first = 0, second = 0;
    bool injection = false;
    // An incomplete module passes if its scheme codes can be read and show no injection. In the
    // remaining cases an injection circuit also needs consistent secondary temperatures; a module
    // of another class passes.
    if (m_pHM->GetSchemeCategCodes(&first, &second, &injection) && !injection)
        return true;
    auto* inj = dynamic_cast<CDS_HmInj*>(m_pHM);
    return !inj || inj->IsSecondaryTempOk();
}

void CSSheetPanelCirc2::UpdatePanelNext()
{
    // The button belongs to the parent panel. Under any other parent nothing happens.
    if (auto* panel = dynamic_cast<CPanelCirc2*>(parentWidget()))
        panel->EnableNext(IsReadyToAdd());
}
