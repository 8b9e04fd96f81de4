// What the hub and station sheets do with the user's clicks, typing, in-cell lists, drag fills,
// check boxes and tips, and how an edit reaches the hub or its station.

#include "reports/hub/sheetsorvane.h"

#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/hub.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/kordelrestr.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "network/hub/hmhub.h"
#include "network/module/location.h"
#include "network_ui/picklists/dlgcomboboxhm.h"
#include "network_ui/picklists/dlghubcvcb.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/waitcursor.h"
#include "project/datastruct.h"
#include "reports/hub/rviewsselhub.h"

#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace {
constexpr quint32 kSorvEdCellStyle = 0x220000; // centred both ways, as the fills write them
constexpr quint32 kSorvEdWhite = 0xFFFFFF;
constexpr int kSorvEdButtonRow = 2;
// The id of the message ApplyName shows when the typed name is refused.
constexpr int kSorvEdNameRefused = 22272;
constexpr int kSorvEdKeyEnter = 13;
constexpr int kSorvEdFlowCol = 6;

// The station of a row, or null (the hub row, an empty row).
CDS_HmHubStation* SorvEdStation(CDS_HydroMod* module) { return dynamic_cast<CDS_HmHubStation*>(module); }

// A control valve given by its Kvs (not picked from the catalogue range).
bool SorvEdHasTypedCv(CDS_HydroMod* module)
{
    // A null module casts to null, so callers may hand over GetModuleAtRow's result untested. A
    // true result also guarantees that GetpCV() is not null, which RestoreKvsList and
    // OnCellDblClicked rely on when they read the Kvs.
    CDS_HmHubStation* station = SorvEdStation(module);
    return station && station->GetpCV() && station->GetCvMode() != CDS_HmHubStation::eCvRange;
}
} // namespace

// ---- clicks and groups -------------------------------------------------------------------------

bool CSSheetSorvane::OnCellClicked(int col, int row, CSSheetSorvane* other)
{
    bool relayout = false;
    // The group buttons are served ahead of the waiting test below: folding changes what is shown,
    // not the hub, so it stays possible while the dialog waits.
    if (row == kSorvEdButtonRow) {
        CWaitCursor wait;
        if (m_bHubMode && col == 2 && IsExpandCollapseRowsButton(2, 2)) {
            const bool expanded = ToggleAllGroups();
            // The other sheet is told the state this one reached instead of toggling its own, so
            // both end up alike even if their groups differed before.
            if (other)
                expanded ? other->ExpandAllGroups() : other->CollapseAllGroups();
            relayout = true;
        } else if (ToggleGroupButton(col)) {
            CSSheetSorvane* hubSheet = m_bHubMode ? this : other;
            // The master button sits on the hub sheet whichever sheet was clicked, and the
            // argument must be the station sheet: the other sheet when this is the hub sheet, this
            // one otherwise.
            if (hubSheet)
                hubSheet->SyncMasterButton(hubSheet == this ? other : this);
            relayout = true;
        }
    }
    if (CRViewSSelHub::IsHubDialogWaiting())
        return relayout;
    // The click notes the cell and its present text but does not raise m_bPendingChange; that is
    // left to OnEditChange, which reads the cell again once something is edited.
    m_iPendingCol = col;
    m_iPendingRow = row;
    m_PendingChoice = {};
    m_strPendingText = GetCellText(col, row);
    if (m_bHubMode) {
        SSSetBool(this, SS_OPT_DRAG_PRESSED, false);
    } else {
        CDS_HmHubStation* station = SorvEdStation(GetModuleAtRow(row));
        // A drag fill can start from an editable cell of a station in service; a plugged station
        // and an empty row switch dragging off.
        SSSetBool(this, SS_OPT_DRAG_PRESSED, station && !station->IsPlug() && IsEditableCell(col, row));
        HighlightRow(row);
    }
    return relayout;
}

// Folds or unfolds the column group whose button sits in the given column and returns false when
// there is no such button, which tells OnCellClicked that an ordinary cell of row 2 was hit.
bool CSSheetSorvane::ToggleGroupButton(int col)
{
    if (!IsExpandCollapseColumnsButton(col, kSorvEdButtonRow))
        return false;
    // The last argument picks the action: -1 toggles here, while ExpandAllGroups passes 1 to open
    // and CollapseAllGroups passes 0 to close.
    ExpandCollapseColumns(col, kSorvEdButtonRow, kFirstDataRow, SSGetMaxRows(this), -1);
    QList<int>& expanded = ExpandedGroups();
    // The remembered list is rebuilt from what the grid now shows instead of adding or removing
    // one column, so it can hold neither duplicates nor a button that no longer exists.
    expanded.clear();
    for (int c = 1; c < kColumns; ++c)
        if (IsExpandCollapseColumnsButton(c, kSorvEdButtonRow) && IsColumnGroupCollapsed(c, kSorvEdButtonRow) == 0)
            expanded.append(c);
    return true;
}

// Opens the folded groups and remembers every group of this sheet. The list is the one of the
// sheet's current mode, so hub and station sheets keep separate memories.
void CSSheetSorvane::ExpandAllGroups()
{
    QList<int>& expanded = ExpandedGroups();
    expanded.clear();
    // Groups already open are remembered too, or the next refill would fold them.
    for (int col = 2; col < kColumns; ++col) {
        if (!IsExpandCollapseColumnsButton(col, kSorvEdButtonRow))
            continue;
        if (IsColumnGroupCollapsed(col, kSorvEdButtonRow) == 1)
            ExpandCollapseColumns(col, kSorvEdButtonRow, kFirstDataRow, SSGetMaxRows(this), 1);
        expanded.append(col);
    }
}

// Clears the remembered groups as well as folding them; otherwise the next Init would expand them
// again.
void CSSheetSorvane::CollapseAllGroups()
{
    ExpandedGroups().clear();
    for (int col = 2; col < kColumns; ++col)
        if (IsExpandCollapseColumnsButton(col, kSorvEdButtonRow) && IsColumnGroupCollapsed(col, kSorvEdButtonRow) == 0)
            ExpandCollapseColumns(col, kSorvEdButtonRow, kFirstDataRow, SSGetMaxRows(this), 0);
}

// Decides by the master button's state before anything is folded: 1 (all folded) expands, any
// other state collapses. The button is toggled last, because the two group methods do not touch
// it. From state 1, for instance, the groups open, the button turns to its other state and the
// result is true.
bool CSSheetSorvane::ToggleAllGroups()
{
    const bool expand = IsRowGroupCollapsed(2, 2) == 1;
    if (expand)
        ExpandAllGroups();
    else
        CollapseAllGroups();
    SetExpandCollapseRowsState(2, 2, -1);
    viewport()->update();
    return expand;
}

// ---- typing ------------------------------------------------------------------------------------

void CSSheetSorvane::OnEditChange(int col, int row)
{
    if (CRViewSSelHub::IsHubDialogWaiting())
        return;
    m_iPendingCol = col;
    m_iPendingRow = row;
    QLineEdit* editor = Editor();
    // The open editor is ahead of the cell, which takes the text over when editing ends. The
    // editor's text counts only if it belongs to this cell; a drag fill or a closed editor reads
    // the cell itself.
    const bool editing = editor && GetActiveCol() == col && GetActiveRow() == row;
    const QString text = editing ? editor->text() : GetCellText(col, row);
    // Everything pending is dropped before the cell is read, so a text that does not read leaves
    // no older value behind to be applied to this cell. ReadPendingNumber also depends on the
    // emptied m_strPendingText.
    m_dPendingNumber = 0;
    m_strPendingText.clear();
    m_PendingChoice = {};
    m_bPendingChange = false;
    if (IsCellProperty(col, row, SSP_EDIT_NUMBER)) {
        ReadPendingNumber(col, row, text.trimmed().isEmpty() ? QStringLiteral("0.0") : text);
    } else if (IsCellProperty(col, row, SSP_EDIT_TEXT)) {
        m_strPendingText = text;
        m_bPendingChange = true;
    } else if (GetCellType(col, row) == SS_TYPE_COMBOBOX) {
        // The hub row's lists keep their choice in the hub: leaving one only computes again.
        m_PendingChoice = ReadListChoice(col, row);
        // ReadListChoice returns nothing for the hub sheet, so there the cell's parameter tells
        // whether the list holds a choice; on the station sheet the choice itself does.
        m_bPendingChange = m_bHubMode ? GetCellParam(col, row) != 0 : !m_PendingChoice.IsEmpty();
    }
    // Select follows a flow as it is typed: the user may click it before ending the cell.
    if (!m_bHubMode && col == kSorvEdFlowCol && m_pView)
        m_pView->UpdateDialogSelectButton(m_pHub);
}

// Lets the dialog take a flow into account before it reaches the station. The model is not
// changed; a typed 0 or a negative number counts as no flow, and q is 0 whenever the result is
// null.
CDS_HmHubStation* CSSheetSorvane::GetPendingStationFlow(double& q)
{
    q = 0;
    if (m_bHubMode || !m_bPendingChange || m_iPendingCol != kSorvEdFlowCol || m_dPendingNumber <= 0)
        return nullptr;
    CDS_HmHubStation* station = SorvEdStation(GetModuleAtRow(m_iPendingRow));
    if (station)
        q = ConvertUserToSI(PHYS_FLOW, m_dPendingNumber);
    return station;
}

// Ends an edit without the user leaving the cell, for callers about to use the hub's values. With
// nothing pending, or when the pending row has lost its module, it does nothing.
void CSSheetSorvane::CommitPendingEdit()
{
    if (!m_bPendingChange || !GetModuleAtRow(m_iPendingRow))
        return;
    const int col = m_iPendingCol, row = m_iPendingRow;
    // While the cell is still active its editor may hold newer text than was last read, so it is
    // read again. When another cell is active, the value read earlier is applied as it stands.
    if (GetActiveCol() == col && GetActiveRow() == row)
        OnEditChange(col, row);
    OnLeaveCell(col, row, -1, -1);
}

// A text that reads once its first exponent mark or, then, its first sign is dropped is a
// number being typed ("1.5e", "-"): it stays as typed and nothing is pending. Anything else
// that does not read empties the cell.
void CSSheetSorvane::ReadPendingNumber(int col, int row, const QString& typed)
{
    double value = 0;
    // The number is kept in the user's unit; conversion to SI waits until the change is applied.
    if (ReadDoubleText(typed, value) == PARSE_VALID) {
        m_dPendingNumber = value;
        m_strPendingText = typed;
        m_bPendingChange = true;
        return;
    }
    // The two removals add up, as the text is not reset between the passes. "1.5e-" first loses
    // its e; if "1.5-" does not read, the second pass drops the minus and tries "1.5".
    QString repaired = typed;
    for (const QString& marks : {QStringLiteral("eE"), QStringLiteral("+-")}) {
        const qsizetype a = repaired.indexOf(marks[0]), b = repaired.indexOf(marks[1]);
        // The position of whichever mark comes first, or -1 when the text has neither; with -1
        // nothing is removed and the text is simply tried again.
        const qsizetype at = a < 0 ? b : b < 0 ? a : std::min(a, b);
        if (at >= 0)
            repaired.remove(at, 1);
        if (ReadDoubleText(repaired, value) != PARSE_INVALID)
            return;
    }
    // Typed into an open editor, the refused text gives way to the stored value (the cell keeps
    // it until the editor closes), selected, so that what is typed next replaces it.
    if (QLineEdit* editor = Editor(); editor && GetActiveCol() == col && GetActiveRow() == row) {
        editor->setText(GetCellText(col, row));
        editor->selectAll();
        return;
    }
    // No editor is open on the cell here, and m_strPendingText was cleared by OnEditChange, so
    // this writes an empty cell.
    SetData(col, row, m_strPendingText);
}

void CSSheetSorvane::OnUserMovedActiveCell()
{
    CSSheet::OnUserMovedActiveCell();
    if (m_pView)
        m_pView->ShowActiveCell(this);
}

// Applies the pending change of the cell being left, then decides about the move. Callers that
// only want the change applied pass -1 for the new cell and ignore the result. While the dialog
// waits, the active cell is held and the change stays pending.
int CSSheetSorvane::OnLeaveCell(int col, int row, int newCol, int newRow)
{
    if (CRViewSSelHub::IsHubDialogWaiting())
        return 1;
    // A double click had turned the Kvs list into a number cell, but nothing was typed: the list
    // is put back before the cell is left.
    if (m_bTypedKvs && !m_bPendingChange) {
        m_bTypedKvs = false;
        RestoreKvsList(col, row);
    }
    if (m_bPendingChange) {
        m_bTypedKvs = false;
        const bool changed = ApplyPendingChange(col, row);
        // ApplyPendingChange returns early without clearing the flag when the cell is not the
        // pending one or the row has no module, so it is cleared here for those cases too.
        m_bPendingChange = false;
        // The refresh comes before the editor and the highlight are set: it may rewrite the rows,
        // and the editor must pick up the refreshed text, not the typed one.
        if (changed && m_pView)
            m_pView->RefreshAll();
        // The editor, closed by the grid next, writes back what the cell shows now.
        if (QLineEdit* editor = Editor(); editor && GetActiveCol() == col && GetActiveRow() == row)
            editor->setText(GetCellText(col, row));
        HighlightRow(row);
        // Applied, the user's move goes on: the keys typed next belong to the cell clicked or
        // tabbed to, not to the one just applied.
    }
    // Moves to a header row, to a row without a module or to no cell at all are refused, so the
    // active cell stays on a data row.
    if (newCol == -1 || newRow == -1 || newRow < kFirstDataRow || !GetModuleAtRow(newRow))
        return 1;
    HighlightRow(newRow);
    return 0;
}

// Undoes OnCellDblClicked: the number cell becomes a list cell again showing the valve's stored
// Kvs. It does nothing if a refill has already written the list back or the valve is now one of
// the catalogue range.
void CSSheetSorvane::RestoreKvsList(int col, int row)
{
    CDS_HydroMod* module = GetModuleAtRow(row);
    if (col != 39 || !SorvEdHasTypedCv(module) || GetCellType(col, row) == SS_TYPE_COMBOBOX)
        return;
    CDS_HydroMod::CCv* cv = module->GetpCV();
    CopyCellTextPattern(col, row);
    FormatComboPhysValue(col, row, PHYS_VALVCOEFF, cv->GetKvs(), kSorvEdCellStyle, reinterpret_cast<quintptr>(cv));
    PasteCellTextPattern(col, row);
}

// Enter applies without moving: the editor is read first, since its last characters may not be
// pending yet, and the -1 target keeps the cell active.
void CSSheetSorvane::OnKeyDown(int key)
{
    if (key != kSorvEdKeyEnter || CRViewSSelHub::IsHubDialogWaiting())
        return;
    const int col = GetActiveCol(), row = GetActiveRow();
    if (!GetModuleAtRow(row))
        return;
    OnEditChange(col, row);
    OnLeaveCell(col, row, -1, -1);
}

// The cell test matters because the pending change may by now belong to another cell, which a late
// notice about this one must neither apply nor drop.
void CSSheetSorvane::OnEditEnded(int col, int row, bool changed)
{
    if (!m_bPendingChange || col != m_iPendingCol || row != m_iPendingRow)
        return;
    if (!changed) {
        m_bPendingChange = false;
        return;
    }
    OnLeaveCell(col, row, -1, -1);
}

// Swaps the Kvs list for a number cell and opens it for typing. m_bTypedKvs remembers the swap
// until OnLeaveCell ends it, and keeps a second double click from starting it again meanwhile.
void CSSheetSorvane::OnCellDblClicked(int col, int row)
{
    CDS_HydroMod* module = GetModuleAtRow(row);
    if (CRViewSSelHub::IsHubDialogWaiting() || m_bTypedKvs || col != 39 || !SorvEdHasTypedCv(module))
        return;
    m_bTypedKvs = true;
    CopyCellTextPattern(col, row);
    FormatEditPhysValue(col, row, PHYS_VALVCOEFF, module->GetpCV()->GetKvs(), kSorvEdCellStyle, false);
    PasteCellTextPattern(col, row);
    SSSetActiveCell(this, col, row);
    SSSetEditMode(this, true);
}

// ---- in-cell lists -----------------------------------------------------------------------------

void CSSheetSorvane::OnComboDropDown(int col, int row)
{
    if (CRViewSSelHub::IsHubDialogWaiting())
        return;
    // The pop-ups write their choice into the module themselves: opening one leaves nothing
    // pending, whatever was read in another cell before.
    m_iPendingCol = col;
    m_iPendingRow = row;
    m_PendingChoice = {};
    m_bPendingChange = false;
    SetTextPatternProperty(TP_BACKCOLOR, kSorvEdWhite);
    CDS_HydroMod* module = GetModuleAtRow(row);
    if (!module || !m_pHub)
        return;
    // Both pop-ups are created on the first use of a list and then kept for the life of the sheet,
    // so OnSpreadComboClosed can recognise them by their pointers.
    if (!m_pListPopup)
        m_pListPopup = std::make_unique<CDlgComboBoxHM>(this);
    if (!m_pCvPopup)
        m_pCvPopup = std::make_unique<CDlgHubCvCB>(this);
    // One list at a time: a second request while either pop-up is open is ignored.
    if (m_pListPopup->isVisible() || m_pCvPopup->isVisible())
        return;
    const int kind = DropDownKind(col, module);
    CWaitCursor wait;
    // Column 35 has its own pop-up, as its choice is a station whose control valve is copied.
    // DropDownKind returns -1 for it, so the test of the column must come first.
    if (col == 35 && !m_bHubMode)
        m_pCvPopup->OpenAtCell(SorvEdStation(module), col, row);
    else if (kind >= 0)
        m_pListPopup->OpenAtCell(module, kind, col, row);
}

// The pick-list kind of a list column for the row's module; -1 for none.
int CSSheetSorvane::DropDownKind(int col, CDS_HydroMod* module) const
{
    // Needs a hub; OnComboDropDown has checked it. In mode 3 (direct selection) the lists offer
    // single valves or controllers, in the other modes products.
    const bool direct = m_pHub->GetSelectionMode() == 3;
    int kind = -1;
    switch (col) {
    case 14: kind = PLK_HubStationBalType; break;
    case 15: kind = PLK_HubStationCtrlType; break;
    case 16:
        if (m_bHubMode) {
            const bool ball = m_pHub->GetBalTypeID() == QLatin1String("SHUTTYPE_BALL");
            kind = ball ? (direct ? PLK_HubShutoff : PLK_SvProduct) : (direct ? PLK_HubValve : PLK_BvPrimProduct);
        } else {
            CDS_HmHubStation* station = SorvEdStation(module);
            // Direct selection outranks the balancing type: in mode 3 a station of type RVTYPE_BVC
            // gets PLK_HubStationValve, in mode 0 the same station gets PLK_CvProduct.
            const bool bvc = station && station->GetBalTypeID() == QLatin1String("RVTYPE_BVC");
            kind = direct ? PLK_HubStationValve : bvc ? PLK_CvProduct : PLK_BvPrimProduct;
        }
        break;
    case 22: kind = PLK_HubStationActuator; break;
    case 24: kind = direct ? PLK_HubDpC : PLK_DpCProduct; break;
    case 36: kind = PLK_CvProduct; break;
    case 39: kind = PLK_CvKvs; break;
    case 43: kind = PLK_CircPipeSeries; break;
    case 44: kind = PLK_CircPipeSize; break;
    default: break;
    }
    // The hub sheet lists columns 16 and 24 only; the station sheet has no column 24.
    const bool hubColumn = col == 16 || col == 24;
    // The switch does not look at the sheet for most columns, so the kinds that do not belong to
    // it are dropped here: column 14 of the hub sheet has found PLK_HubStationBalType by now and
    // still gives -1.
    if ((m_bHubMode && !hubColumn) || (!m_bHubMode && col == 24))
        return -1;
    return kind;
}

void CSSheetSorvane::OnSpreadComboClosed(QWidget* popup, bool result)
{
    CSSheet::OnSpreadComboClosed(popup, result);
    // The pop-ups write their choice into the module themselves: leaving the cell has nothing
    // left to apply.
    m_bPendingChange = false;
    CDS_HydroMod* module = nullptr;
    // The general list counts only when it closed with a result; the control valve pop-up is taken
    // whatever the result says. Any other pop-up leaves the module null and ends here.
    if (m_pListPopup && popup == m_pListPopup.get() && result)
        module = m_pListPopup->GetModule();
    else if (m_pCvPopup && popup == m_pCvPopup.get())
        module = m_pCvPopup->GetStation();
    if (!module || !m_pHub)
        return;
    // The module is computed before the view is refreshed, or the sheets would be refilled with
    // the values from before the choice.
    AfterChange(module);
    if (m_pView) {
        m_pView->RefreshAll();
        m_pView->UpdateDialogSelectButton(m_pHub);
    }
}

// ---- drag fill, tips, the station box ----------------------------------------------------------

int CSSheetSorvane::OnDragDrop(const CGridDragDropNotify& n)
{
    const int col = n.Col1;
    // A drop is taken when exactly one cell was dragged and the target lies wholly in the same
    // column; a value means something in its own column only.
    const bool oneCell = n.Col1 == n.Col2 && n.Row1 == n.Row2;
    const bool sameColumn = n.NewCol1 == col && n.NewCol2 == col;
    if (CRViewSSelHub::IsHubDialogWaiting() || !oneCell || !sameColumn || !IsEditableCell(col, n.Row1))
        return 0;
    CDS_HydroMod* source = GetModuleAtRow(n.Row1);
    if (!source)
        return 0;
    // The range runs from the source to the far end of the drop in either direction: dragging row
    // 10 up to row 7 gives 7 to 10. The source lies in it and is skipped in the loops.
    const int first = std::min(n.Row1, n.NewRow2), last = std::max(n.Row1, n.NewRow2);
    CWaitCursor wait;
    // The accessories of column 50 are objects on the pipe, not a value a cell can hold, so they
    // are copied from pipe to pipe instead of through the pending change.
    if (col == 50) {
        CopyAccessoriesDown(n.Row1, first, last);
    } else {
        // The source cell is read just as if it had been edited. Its result is kept in a local,
        // because ApplyPendingChange clears m_bPendingChange with each row.
        OnEditChange(col, n.Row1);
        const bool pending = m_bPendingChange;
        // Every row takes the value; the network is computed once, after the last.
        m_bDeferCompute = true;
        for (int row = first; pending && row <= last; ++row) {
            if (row == n.Row1 || !GetModuleAtRow(row))
                continue;
            // The pending change is moved to the row and raised again each time;
            // ApplyPendingChange refuses a cell other than the pending one, and the value itself
            // stays the source's.
            m_iPendingRow = row;
            m_bPendingChange = true;
            ApplyPendingChange(col, row);
        }
        m_bDeferCompute = false;
        m_bPendingChange = false;
    }
    // With m_bDeferCompute set, AfterChange has only notified the modules, so this is the one
    // computation for all rows, started from the source's module.
    source->ComputeAll();
    if (m_pView)
        m_pView->RefreshAll();
    return 1;
}

// All or nothing: a row of the range without a circuit pipe leaves every row as it was.
bool CSSheetSorvane::CopyAccessoriesDown(int sourceRow, int first, int last)
{
    // The source row must have a module; OnDragDrop has made sure of it.
    CPipes* from = GetModuleAtRow(sourceRow)->GetpCircuitPipe();
    if (!from || !IsCircuitRow(sourceRow))
        return false;
    // Targets are collected first and written afterwards, so a refusal in the middle of the range
    // comes before the first pipe is touched. Rows without a module are passed over and do not
    // count as a refusal.
    std::vector<CPipes*> targets;
    for (int row = first; row <= last; ++row) {
        CDS_HydroMod* module = GetModuleAtRow(row);
        if (row == sourceRow || !module)
            continue;
        if (!IsCircuitRow(row) || !module->GetpCircuitPipe())
            return false;
        targets.push_back(module->GetpCircuitPipe());
    }
    for (CPipes* to : targets) {
        // The target's own accessories go first, so that it ends with the source's and not with a
        // mixture of both.
        to->ClearSingularities(true);
        from->CopySingularitiesTo(to);
    }
    return !targets.empty();
}

void CSSheetSorvane::OnTextTipFetch(CGridTextTipNotify& tip)
{
    // Lines as the text breaks them.
    tip.MultiLine = 2;
    // No tip is the default, so each early return below leaves it hidden.
    tip.Show = 0;
    if (!m_pHub || tip.Row < kFirstDataRow)
        return;
    const QString full = m_bHubMode && tip.Col == 6 ? m_pHub->GetMaxFlowWarning() : GetCellText(tip.Col, tip.Row);
    // The text is shortened before it is measured, so the width fits what is shown.
    const QString text = full.left(SS_TIP_TEXT_MAX);
    if (text.isEmpty())
        return;
    // The width goes into 16 bits: without the limit a measured 40000 would wrap to -25536.
    tip.Width = qint16(std::min(GetTipTextWidth(text), 32767));
    tip.Text = text;
    tip.Show = 1;
}

// Works directly on the station, without the pending change. In the hub sheet, in another column
// or in a row without a station it does nothing.
void CSSheetSorvane::SetStationInService(int col, int row, bool ticked)
{
    CDS_HmHubStation* station = m_bHubMode || col != 3 ? nullptr : SorvEdStation(GetModuleAtRow(row));
    if (!station)
        return;
    // The model stores the opposite of the box: a ticked box is a station that is not a plug.
    const bool plug = !ticked;
    if (CRViewSSelHub::IsHubDialogWaiting()) {
        // The grid has ticked the box already: it shows the station's state again.
        SetData(col, row, station->IsPlug() ? QStringLiteral("0") : QStringLiteral("1"));
        return;
    }
    if (plug == station->IsPlug())
        return;
    CWaitCursor wait;
    // The view is not painted between the change and the finished refill. Nothing may return
    // before updates are switched on again below, or the view would stay frozen.
    if (m_pView)
        m_pView->setUpdatesEnabled(false);
    station->SetPlug(plug);
    if (m_pTADS)
        m_pTADS->Modified();
    station->ComputeAll();
    if (m_pView) {
        m_pView->RefreshAll();
        m_pView->setUpdatesEnabled(true);
        m_pView->UpdateDialogSelectButton(m_pHub);
    }
    viewport()->update();
}

// ---- applying a change -------------------------------------------------------------------------

bool CSSheetSorvane::ApplyPendingChange(int col, int row)
{
    CDS_HydroMod* module = GetModuleAtRow(row);
    // A change is applied to the cell it was made for only (a drag fill moves its row along).
    const bool itsCell = col == m_iPendingCol && row == m_iPendingRow;
    // The terminal unit is tested here once for all; ApplyStationValue uses it without a test of
    // its own.
    if (!module || !module->GetpTermUnit() || !m_pHub || !m_bPendingChange || !itsCell)
        return false;
    // Cleared before the change is applied, so that whatever runs meanwhile, such as the message
    // box in ApplyName, does not find it still pending and apply it twice.
    m_bPendingChange = false;
    CWaitCursor wait;
    const bool changed = m_bHubMode ? ApplyHubChange(col) : ApplyStationChange(col, module);
    if (changed)
        AfterChange(module);
    if (m_pView)
        m_pView->UpdateDialogSelectButton(m_pHub);
    return changed;
}

// Tells the module that a component was changed and then computes it. During a drag fill the
// second step is left to OnDragDrop.
void CSSheetSorvane::AfterChange(CDS_HydroMod* module)
{
    module->OnComponentChanged(eceResize);
    if (!m_bDeferCompute)
        module->ComputeAll();
}

// Names the hub or a station. The result is true even for a refused name: the refresh that follows
// brings the stored name back into the cell.
bool CSSheetSorvane::ApplyName(CDS_HydroMod* module, bool hub)
{
    QString name = m_strPendingText;
    QString shown = name;
    if (!CKordelRestrString::RemoveInvalidChars(shown)) {
        AppServices().MessageBoxById(kSorvEdNameRefused, MB_OK | MB_ICONWARNING);
        return true;
    }
    // A hub name that begins with * is not stored as typed; the hub composes its name itself. For
    // a station the * has no such meaning.
    if (hub && name.startsWith(u'*')) {
        m_pHub->ComposeHMName(false);
    } else {
        // Without a project of this type no table is found, and the name is stored without a
        // search for duplicates.
        auto* project = dynamic_cast<CKelDatastruct*>(m_pTADS);
        for (const char* tableID : {"SELHUB_TAB", "TMPHUB_TAB"}) {
            CTable* table = project ? project->GetTable(QLatin1String(tableID)) : nullptr;
            // The tables are searched in turn with the name as it stands by then, so a name
            // altered for the first table is looked up in that form in the second.
            if (table && project->FindHydroMod(name, table, module, 2))
                project->MakeUniqueHMName(table, name);
        }
        module->SetHMName(name);
    }
    // The stations are renamed after the hub has its final name, not before.
    if (hub)
        m_pHub->RenameStations();
    return true;
}

void CSSheetSorvane::ShowStoredText()
{
    SetData(m_iPendingCol, m_iPendingRow, m_strPendingText);
}

// The result tells whether to compute and refresh: true for a name and for the lists, false for
// the description, which has no effect on the network.
bool CSSheetSorvane::ApplyHubChange(int col)
{
    switch (col) {
    case 4: return ApplyName(m_pHub, true);
    case 5:
        m_pHub->SetDescription(m_strPendingText);
        // The description is kept twice, by the hub and by its terminal unit, and both must be set
        // or they drift apart.
        m_pHub->GetpTermUnit()->SetDescription(m_strPendingText);
        ShowStoredText();
        return false;
    default:
        // The hub's lists store the chosen valves themselves.
        return true;
    }
}

// Hands the change to the method for the column's kind: typed values, list choices, Kvs or pipe.
// Descriptions (5 and 37) are stored on the spot and return false, so the cell is rewritten here.
// A column without a case returns true and is simply computed again.
bool CSSheetSorvane::ApplyStationChange(int col, CDS_HydroMod* station)
{
    switch (col) {
    case 4: return ApplyName(station, false);
    case 5:
        station->SetDescription(m_strPendingText);
        ShowStoredText();
        return false;
    case 6:
    case 7:
    case 8:
    case 9:
    case 31:
    case 32:
    case 33:
    case 45: return ApplyStationValue(col, station);
    case 14:
    case 15:
    case 16:
    case 22:
    case 35: return ApplyStationChoice(col, station);
    case 37:
        if (CDS_HydroMod::CCv* cv = station->GetpCV()) {
            cv->SetDescription(m_strPendingText);
            ShowStoredText();
        }
        return false;
    case 39: return ApplyKvs(station);
    case 43:
    case 44: return ApplyPipeChoice(col, station);
    default: return true;
    }
}

// Typed values in the user's unit; a value equal to the present one changes nothing.
bool CSSheetSorvane::ApplyStationValue(int col, CDS_HydroMod* station)
{
    CTermUnit* unit = station->GetpTermUnit();
    int flowMode = -1, dpMode = -1;
    double power = 0, dT = 0, dpRef = 0, qRef = 0;
    // The present inputs are read because the setters take them in pairs: changing one means
    // passing the other back unchanged.
    unit->GetQInputs(&flowMode, &power, &dT);
    unit->GetDpInputs(&dpMode, &dpRef, &qRef);
    switch (col) {
    case kSorvEdFlowCol: {
        const double q = ConvertUserToSI(PHYS_FLOW, m_dPendingNumber);
        // The comparison is exact. A flow that is displayed rounded and typed again as displayed
        // can differ from the stored one, and then counts as a change.
        if (q == unit->GetQ())
            return false;
        unit->SetQ(q, false);
        return true;
    }
    case 7: {
        const double p = ConvertUserToSI(PHYS_POWER, m_dPendingNumber);
        if (p == unit->GetPower())
            return false;
        // A new power keeps the temperature difference, and a new difference below keeps the
        // power.
        unit->SetPdT(p, dT);
        return true;
    }
    case 8: {
        const double t = ConvertUserToSI(PHYS_DIFFTEMP, m_dPendingNumber);
        if (t == dT)
            return false;
        unit->SetPdT(power, t);
        return true;
    }
    case 9:
    case 31: {
        const double dp = ConvertUserToSI(PHYS_DIFFPRESS, m_dPendingNumber);
        if (dp == unit->GetDp())
            return false;
        // Columns 9 and 31 both give the Dp directly (mode 1), so the reference flow is passed as
        // 0; columns 32 and 33 use mode 5, which needs both values.
        unit->SetDp(1, dp, 0, false);
        return true;
    }
    case 32: {
        // Mode 5 keeps the reference Dp first, the reference flow second.
        const double q = ConvertUserToSI(PHYS_FLOW, m_dPendingNumber);
        if (q == qRef)
            return false;
        unit->SetDp(5, dpRef, q, false);
        return true;
    }
    case 33: {
        const double dp = ConvertUserToSI(PHYS_DIFFPRESS, m_dPendingNumber);
        if (dp == dpRef)
            return false;
        unit->SetDp(5, dp, qRef, false);
        return true;
    }
    default: {
        // Column 45, the length of the loop pipe: ApplyStationChange sends no other column here. A
        // station without that pipe has nothing to change.
        CPipes* pipe = station->GetpCircuitPipe();
        const double length = ConvertUserToSI(PHYS_LENGTH, m_dPendingNumber);
        if (!pipe || length == pipe->GetLength())
            return false;
        pipe->SetLength(length, true);
        return true;
    }
    }
}

// The value comes from the row's own station, so applying it to that same row finds it equal and
// changes nothing. It takes effect in a drag fill, where OnDragDrop applies the source's value to
// the other rows.
CSSheetSorvane::SListChoice CSSheetSorvane::ReadListChoice(int col, int row)
{
    SListChoice choice;
    CDS_HmHubStation* station = m_bHubMode ? nullptr : SorvEdStation(GetModuleAtRow(row));
    // The cell type matters for column 39: once a double click has made it a number cell, no
    // choice is read and ApplyKvs takes the typed number.
    if (!station || GetCellType(col, row) != SS_TYPE_COMBOBOX)
        return choice;
    CDS_HydroMod::CCv* cv = station->GetpCV();
    CPipes* pipe = station->GetpCircuitPipe();
    switch (col) {
    case 14:
        if (auto* type = dynamic_cast<CDB_StringID*>(station->GetBalTypeIDPtr().MP))
            choice.value = type;
        break;
    case 15:
        if (cv)
            choice.value = SCtrlType{cv->GetCtrlType()};
        break;
    case 16:
        if (auto* valve = dynamic_cast<CDB_HubStaValv*>(station->GetReturnValveIDPtr().MP))
            choice.value = valve;
        break;
    case 22:
        if (auto* actuator = dynamic_cast<CDB_Actuator*>(station->GetActuatorIDPtr().MP))
            choice.value = actuator;
        break;
    // The station stands for its whole control valve setup. Dragged from row 6 to row 7, the
    // station of row 7 takes the mode and control type of the one in row 6.
    case 35: choice.value = station; break;
    case 39:
        if (cv)
            choice.value = SKvs{cv->GetKvs()};
        break;
    case 43:
        if (CTable* series = pipe ? pipe->GetPipeSerie() : nullptr)
            choice.value = series;
        break;
    case 44:
        if (CDB_Pipe* size = pipe ? pipe->GetpPipe() : nullptr)
            choice.value = size;
        break;
    default: break;
    }
    // The column is recorded only with a value; PendingChoiceFor compares it as well as the type,
    // so a choice read in one column cannot be applied in another.
    if (!choice.IsEmpty())
        choice.col = col;
    return choice;
}

// A list cell's value taken to the station: the column's own kind only, and only where the
// station offers that list (a control type for a balancing and control valve, an actuator that
// fits its valve).
bool CSSheetSorvane::ApplyStationChoice(int col, CDS_HydroMod* module)
{
    CDS_HmHubStation* station = SorvEdStation(module);
    if (!station)
        return false;
    CDS_HydroMod::CCv* cv = station->GetpCV();
    const bool bvc = station->GetBalTypeID() == QLatin1String("RVTYPE_BVC");
    switch (col) {
    case 14: {
        // PendingChoiceFor returns a pointer to the stored pointer, hence the double indirection;
        // it is null when the choice is of another column or kind.
        auto* const* type = PendingChoiceFor<CDB_StringID*>(col);
        if (!type || *type == station->GetBalTypeIDPtr().MP)
            return false;
        station->SetBalType((*type)->GetID(), station->GetCvMode());
        station->OnComponentChanged(eceResize);
        return true;
    }
    case 15: {
        const SCtrlType* ctrl = PendingChoiceFor<SCtrlType>(col);
        if (!ctrl || !cv || !bvc || ctrl->type == cv->GetCtrlType())
            return false;
        cv->SetCtrlType(ctrl->type);
        station->OnComponentChanged(eceResize);
        return true;
    }
    case 16: {
        auto* const* picked = PendingChoiceFor<CDB_HubStaValv*>(col);
        CDB_HubStaValv* valve = picked ? *picked : nullptr;
        auto* product = valve ? dynamic_cast<CDB_Product*>(valve->GetValveIDPtr().MP) : nullptr;
        // The valve's product must have the station's balancing type. In a drag fill over mixed
        // stations, those of another type keep the valve they have.
        if (!valve || valve == station->GetReturnValveIDPtr().MP || !product
            || product->GetTypeIDPtr().ID != station->GetBalTypeID())
            return false;
        station->SetReturnValveID(valve->GetID());
        // A valve chosen this way is locked at its location, after it has been set.
        station->SetLock(eBVprim, true);
        return true;
    }
    case 22: {
        auto* const* picked = PendingChoiceFor<CDB_Actuator*>(col);
        CDB_Actuator* actuator = picked ? *picked : nullptr;
        auto* product = cv ? dynamic_cast<CDB_ControlValve*>(cv->GetIDPtr().MP) : nullptr;
        // Fitting is judged against this station's own control valve, not the one the actuator was
        // read from, so a drag fill skips stations whose valve does not take it.
        if (!bvc || !actuator || !product || !product->IsActuatorFitting(actuator)
            || actuator == station->GetActuatorIDPtr().MP)
            return false;
        station->SetActuatorID(actuator->GetID());
        return true;
    }
    default: {
        auto* const* picked = PendingChoiceFor<CDS_HmHubStation*>(col);
        CDS_HmHubStation* from = picked ? *picked : nullptr;
        if (!from || from == station)
            return false;
        CDS_HydroMod::CCv* fromCv = from->GetpCV();
        // The control type comes from the source's valve, failing that from this station's own,
        // and is 0 when neither has one.
        const int ctrlType = fromCv ? fromCv->GetCtrlType() : (cv ? cv->GetCtrlType() : 0);
        // A valve of the catalogue range is described by connection, version and PN too, so these
        // are copied with the mode; the other modes need the mode and the control type alone.
        if (from->GetCvMode() == CDS_HmHubStation::eCvRange && fromCv)
            return station->SetCvMode(from->GetCvMode(), ctrlType, fromCv->GetCvConnect(), fromCv->GetCvVersion(),
                                      fromCv->GetCvPN());
        return station->SetCvMode(from->GetCvMode(), ctrlType);
    }
    }
}

// A picked Kvs (the list cell's control valve) or a typed one; a Kvs other than the best locks
// the valve.
bool CSSheetSorvane::ApplyKvs(CDS_HydroMod* station)
{
    CDS_HydroMod::CCv* cv = station->GetpCV();
    if (!cv)
        return false;
    const SKvs* listed = PendingChoiceFor<SKvs>(39);
    const bool picked = listed != nullptr;
    const double kvs = picked ? listed->kvs : ConvertUserToSI(PHYS_VALVCOEFF, m_dPendingNumber);
    // A typed 0 is refused, which also covers an emptied cell, as OnEditChange reads that as
    // "0.0". A presettable valve takes a Kvs from the list but not a typed one.
    if (kvs == cv->GetKvs() || (!picked && (kvs == 0 || cv->IsPresettable())))
        return false;
    // Choosing the best Kvs releases the lock again. On/off and presettable valves keep the lock
    // they have.
    if (!cv->IsOnOff() && !cv->IsPresettable())
        station->SetLock(eCV, !cv->IsBestKvs(kvs));
    cv->SetKvs(kvs);
    return true;
}

// The list cells of the loop pipe carry a pipe: its series (43) or its size (44) is taken.
bool CSSheetSorvane::ApplyPipeChoice(int col, CDS_HydroMod* station)
{
    CPipes* pipe = station->GetpCircuitPipe();
    if (!pipe)
        return false;
    if (col == 43) {
        auto* const* series = PendingChoiceFor<CTable*>(col);
        // Series and size are compared by pointer: the same catalogue entry is no change.
        if (!series || *series == pipe->GetPipeSerie())
            return false;
        pipe->SetPipeSerie(*series, true);
        return true;
    }
    auto* const* picked = PendingChoiceFor<CDB_Pipe*>(col);
    CDB_Pipe* size = picked ? *picked : nullptr;
    if (!size || size == pipe->GetpPipe())
        return false;
    pipe->SetIDPtr(size->GetIDPtr(), true);
    // As with the Kvs, the best size releases the lock and any other sets it. A change of series
    // above leaves the lock as it is.
    station->SetLock(ePipePrim, !pipe->IsBestPipe(size), true, false);
    return true;
}
