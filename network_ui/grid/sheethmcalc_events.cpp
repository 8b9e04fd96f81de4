// What the network sheet does with the user's clicks, keys and typing: group buttons, the
// navigation icon, the circuit toggles, starting an edit, capturing the typed text and applying
// it when the active cell leaves the cell; cell tips and the draggable cells.
#include "network_ui/grid/sheethmcalc.h"

#include "app/componentdialogs.h"
#include "app/lefttabproject.h"
#include "app/mainframe.h"
#include "catalogue/electroactuator.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "network/module/schemeroles.h"
#include "network_ui/grid/sheetcvside.h"
#include "network_ui/picklists/dlgcomboboxhm.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/waitcursor.h"
#include "project/datastruct.h"
#include "ui/projtreectrl.h"
#include "ui/resizingcolumninfo.h"

#include <QLineEdit>

#include <map>

namespace {
// Key codes compared in OnGridEvent: a key message with any other value leaves a pending edit as
// it is.
constexpr int kEvVkTab = 9, kEvVkEnter = 13;
constexpr int kEvMaxTip = SS_TIP_TEXT_MAX - 1;

bool EvIn(int value, std::initializer_list<int> set)
{
    for (int v : set)
        if (v == value)
            return true;
    return false;
}

// A side without a catalogue valve, or a valve without an actuator object, gives false:
// dynamic_cast of a null pointer is null. Circuit cells ask with primary true, injection cells
// with false.
bool EvElectricActuator(const CDS_HydroMod* hm, bool primary)
{
    const CDS_HydroMod::CCv* cv = sheetcv::CatalogueOnSide(hm, primary);
    return cv && dynamic_cast<const CDB_ElectroActuator*>(cv->GetActrIDPtr().MP);
}

// The pick list a list cell opens, by logical sheet and column; -1 for none.
int EvPickListKind(int logical, int col)
{
    // Keyed by logical sheet and column together, since a column number means something different
    // on each sheet. The actuator columns are absent because OnComboDropDown handles them before
    // it looks here. A kind may serve two sheets: 25 and 24 open from both the circuits and the
    // injection sheet.
    static const std::map<std::pair<int, int>, int> kinds = {
        {{CSheetHMCalc::SheetDistribution, CSheetHMCalc::Dist_SupplySeries}, 2},
        {{CSheetHMCalc::SheetDistribution, CSheetHMCalc::Dist_SupplySize}, 3},
        {{CSheetHMCalc::SheetDistribution, CSheetHMCalc::Dist_ReturnSeries}, 4},
        {{CSheetHMCalc::SheetDistribution, CSheetHMCalc::Dist_ReturnSize}, 5},
        {{CSheetHMCalc::SheetCircuits, CSheetHMCalc::Circ_CvName}, 25},
        {{CSheetHMCalc::SheetCircuits, CSheetHMCalc::Circ_CvKvs}, 24},
        {{CSheetHMCalc::SheetCircuits, CSheetHMCalc::Circ_BvName}, 9},
        {{CSheetHMCalc::SheetCircuits, CSheetHMCalc::Circ_SvName}, 35},
        {{CSheetHMCalc::SheetCircuits, CSheetHMCalc::Circ_DpCName}, 34},
        {{CSheetHMCalc::SheetCircuits, CSheetHMCalc::Circ_BypName}, 19},
        {{CSheetHMCalc::SheetCircuits, CSheetHMCalc::Circ_PipeSeries}, 0},
        {{CSheetHMCalc::SheetCircuits, CSheetHMCalc::Circ_PipeSize}, 1},
        {{CSheetHMCalc::SheetInjection, CSheetHMCalc::Inj_CvName}, 25},
        {{CSheetHMCalc::SheetInjection, CSheetHMCalc::Inj_CvKvs}, 24},
        {{CSheetHMCalc::SheetInjection, CSheetHMCalc::Inj_BvName}, 14},
        {{CSheetHMCalc::SheetInjection, CSheetHMCalc::Inj_PipeSeries}, 6},
        {{CSheetHMCalc::SheetInjection, CSheetHMCalc::Inj_PipeSize}, 7},
    };
    const auto it = kinds.find({logical, col});
    return it == kinds.end() ? -1 : it->second;
}

} // namespace

// The notices arrive by reference, so a handler can write its reply into them: the leave-cell one
// carries back 1 when OnLeaveCell returns true, the tip one its text, width and show flag.
void CSheetHMCalc::ConnectEditNotifications()
{
    connect(this, &TSpread::EditChange, this, [this](CGridCellNotify& n) { OnEditChange(n.Col, n.Row); });
    connect(this, &TSpread::EditModeOn, this, [this](CGridCellNotify& n) { OnEditModeOn(n.Col, n.Row); });
    connect(this, &TSpread::EditModeOff, this, [this](CGridEditEndNotify& n) { OnEditModeOff(n); });
    connect(this, &TSpread::LeaveCell, this,
            [this](CGridLeaveCellNotify& n) { n.Answer = OnLeaveCell(n.Col, n.Row, n.NewCol, n.NewRow) ? 1 : 0; });
    connect(this, &TSpread::DropDown, this, [this](CGridCellNotify& n) { OnComboDropDown(n.Col, n.Row); });
    connect(this, &TSpread::TextTipFetch, this, [this](CGridTextTipNotify& n) { OnTextTipFetch(n); });
    ConnectDragNotification();
}

// Message blocks are taken here and reported as handled whatever OnGridEvent returns; other events
// go on to the base sheet.
bool CSheetHMCalc::event(QEvent* e)
{
    if (const CMessageBlockHandle block = BlockOf(e)) {
        OnGridEvent(block);
        return true;
    }
    return CSSheet::event(e);
}

void CSheetHMCalc::PostRefresh() { PostRefreshFor(m_pHM); }

void CSheetHMCalc::PostRefreshFor(CDS_HydroMod* module)
{
    // A refresh target set for this sheet goes before the left project tab. The cast gives both
    // branches of the conditional the same pointer type.
    QObject* target = m_pRefreshTarget ? m_pRefreshTarget.data() : static_cast<QObject*>(GetLeftTabProject());
    // The module by its ID: the tab resolves it, so a module deleted meanwhile is never followed.
    std::shared_ptr<void> shown;
    // With no module the message still goes out, carrying an empty pointer instead of an ID.
    if (module)
        shown = std::make_shared<QString>(module->GetID());
    PostWindowMessage(target, WM_USER_PROJTAB_REFRESH, 1, 0, shown);
}

int CSheetHMCalc::OnGridEvent(const CMessageBlockHandle& block)
{
    const std::unique_ptr<CMessage> message = ReadMessage(block);
    if (!message || message->m_iFamily != 0 || !m_bInitialized)
        return 0;
    // Each kind of message below carries the window ID of its grid; one from another grid is
    // ignored.
    const quint32 self = WindowId(this);
    if (auto* mouse = dynamic_cast<CSSheetMEMsg*>(message.get())) {
        if (mouse->m_Grid != self)
            return 0;
        // A click can select another module or open a dialog, and this sheet may be destroyed on
        // the way. The guarded pointer is tested before any member is read again.
        QPointer<CSheetHMCalc> alive(this);
        switch (mouse->m_iKind) {
        case 1: OnLButtonDown(mouse->m_iCol, mouse->m_iRow); break;
        case 2: OnLButtonDblClk(mouse->m_iCol, mouse->m_iRow); break;
        case 4: OnRButtonDown(mouse->m_iCol, mouse->m_iRow); break;
        default: break;
        }
        // The initialised flag is tested again because the click handler may have cleared it, for
        // instance to have the grid rebuilt.
        if (alive && m_bInitialized)
            if (CResizingColumnInfo* r = Resizing(GetLogicalSheet(m_nActiveSheet)))
                r->OnMouseEvent(mouse->m_iKind, mouse->m_iCol, mouse->m_iRow, mouse->m_iX, mouse->m_iY);
    } else if (auto* key = dynamic_cast<CSSheetKEMsg*>(message.get())) {
        // The grid has usually applied the edit already when Tab moved the active cell (its
        // leave-cell notice comes first): only an edit still pending is applied here, once.
        if (key->m_Grid != self || key->m_iKind != 1 || (key->m_iValue != kEvVkEnter && key->m_iValue != kEvVkTab)
            || !m_bEditPending)
            return 0;
        const int col = m_lEditCol, row = m_lEditRow;
        // The text is captured again before the active cell goes to 0, 0: EditedText reads the
        // open editor only while the active cell is the edited one.
        OnEditChange(col, row);
        SSSetActiveCell(this, 0, 0);
        viewport()->update();
        // -1, -1 means there is no cell to go to: the edit is applied, no module is remembered for
        // the move and no row is selected.
        OnLeaveCell(col, row, -1, -1);
    } else if (auto* width = dynamic_cast<CSSheetCWCMsg*>(message.get())) {
        if (width->m_Grid == self)
            OnColumnWidthEvent();
    }
    return 0;
}

// Takes the widths on screen into the stored map, for columns that already have an entry there.
// Sheets made for print or export are left out, so their layout does not replace the user's
// widths.
void CSheetHMCalc::OnColumnWidthEvent()
{
    if (m_bForPrint || m_bForExport)
        return;
    const int logical = GetLogicalSheet(m_nActiveSheet);
    const auto it = m_mapColumnWidths.find(logical);
    CSheetDescription* d = m_ViewDescription.GetSheetDescription(logical);
    // The view description may be tied to another sheet; its first row would then say nothing
    // about this grid.
    if (it == m_mapColumnWidths.end() || !d || d->GetSSheetPointer() != this)
        return;
    const int firstRow = std::max(d->GetFirstSelectableRowBound(), 1);
    // A hidden column keeps its stored width, so that width is still there when the column is
    // shown again.
    for (auto& [col, width] : it->second)
        if (!SSIsColHidden(this, col))
            width = GetCellRectInPixels(col, firstRow).Width();
}

// ---- clicks ------------------------------------------------------------------------------------

void CSheetHMCalc::OnLButtonDown(int col, int row)
{
    // Redraw is switched off from here on, so each way out below has to switch it on again, the
    // early return after a circuit toggle included.
    if (!m_bInitialized || m_bForPrint || m_bForExport)
        return;
    SetRedraw(false);
    bool acted = false;
    // The row button in column 2 opens or closes the column groups together, going by the state
    // before the click; its own state is changed afterwards, since changing it first would turn
    // the choice round.
    if (col == 2 && IsExpandCollapseRowsButton(col, row)) {
        if (IsRowGroupCollapsed(col, row) == 1)
            ExpandAllColumnGroups();
        else
            CollapseAllColumnGroups();
        SetExpandCollapseRowsState(col, row, -1);
        acted = true;
    } else if (IsExpandCollapseColumnsButton(col, row)) {
        acted = OnColumnGroupClick(col, row);
    } else if (col == 1 && IsModuleRow(row)) {
        // The icon works both ways: on the row of the module shown it goes up to the parent, on a
        // child row it goes down into that child if it is a module. A plain circuit does nothing
        // here.
        CDS_HydroMod* hm = GetModuleAtRow(row);
        CDlgLeftTabProject* tab = GetLeftTabProject();
        if (tab && hm == m_pHM) {
            // A module that is its own parent counts as having none, so the network root of the
            // tree is selected instead.
            if (CDS_HydroMod* parent = hm->GetParentModule(); parent && parent != hm)
                tab->SelectModule(parent);
            else if (QTreeWidgetItem* root = tab->GetNetworkRoot())
                tab->GetTree()->setCurrentItem(root);
        } else if (tab && hm->IsaModule()) {
            tab->SelectModule(hm);
        }
    } else if (ToggleCircuitOption(col, row)) {
        SetRedraw(true);
        return;
    }
    // Set afresh on each press that gets this far, so whether a drag may start depends on the cell
    // just pressed and not on an earlier one.
    SSSetBool(this, SS_OPT_DRAG_PRESSED, IsCellDraggable(col, row));
    SetRedraw(true);
    if (acted)
        viewport()->update();
}

bool CSheetHMCalc::OnColumnGroupClick(int col, int row)
{
    const int logical = GetLogicalSheet(m_nActiveSheet);
    // The number of the logical sheet, less one, indexes m_arExpandedGroups below, so it must lie
    // in 1 to 5.
    if (logical < 1 || logical > 5)
        return false;
    ExpandCollapseColumns(col, row, kFirstModuleRow, Rows(), -1);
    HideEmptyColumns();
    UpdateExpandAllButton();
    // The open groups are read back from the grid after the change rather than adding or removing
    // the clicked one, so the list agrees with what is shown.
    QList<int>& expanded = m_arExpandedGroups[logical - 1];
    expanded.clear();
    for (int c = 1; c < kSheetCols[logical]; ++c)
        if (IsExpandCollapseColumnsButton(c, row) && IsColumnGroupCollapsed(c, row) == 0)
            expanded.append(c);
    if (CResizingColumnInfo* r = Resizing(logical))
        r->Refresh();
    return true;
}

// The bypass mode of a 3-way circuit and the shut-off valve of a 2-way circuit; true when one
// was toggled (the rebuild then redraws the grid).
bool CSheetHMCalc::ToggleCircuitOption(int col, int row)
{
    // A frozen network is not toggled. The false lets OnLButtonDown carry on with the press as an
    // ordinary one that may start a drag.
    if (GetLogicalSheet(m_nActiveSheet) != SheetCircuits || !IsModuleRow(row) || IsFrozen())
        return false;
    CDS_HydroMod* hm = GetModuleAtRow(row);
    if (auto* threeWay = dynamic_cast<CDS_Hm3W*>(hm); threeWay && col == Circ_BypChoice) {
        // Goes round three modes, one step a click: -1 to 0, 0 to 1, 1 back to -1.
        const int mode = threeWay->GetBypassBvMode();
        threeWay->SetBypassBvMode(mode == -1 ? 0 : mode == 0 ? 1 : -1);
    } else if (auto* twoWay = dynamic_cast<CDS_Hm2W*>(hm); twoWay && col == Circ_SvChoice) {
        // The side comes from the circuit's scheme: 1 is the supply, anything else the return. The
        // same rule picks the valve in DragRecordOwnChoice, and the two must agree.
        const int side = schemerole::SvSide(hm->GetCircuitScheme()) == 1 ? eSVsupply : eSVreturn;
        twoWay->SizeShutoffValve(twoWay->IsSvUsed() ? 0 : 1, side);
    } else {
        return false;
    }
    PostRefresh();
    return true;
}

void CSheetHMCalc::OnLButtonDblClk(int col, int row)
{
    if (!m_bInitialized)
        return;
    const int logical = GetLogicalSheet(m_nActiveSheet);
    const CKelDatastruct* project = Project();
    // Outside the calculation mode, columns 4 and 5 are the ones on the measurements sheet that
    // react to a double click.
    if (!(project && project->IsHMCalcMode()) && logical == SheetMeasurements && col != 4 && col != 5)
        return;
    if (col == 1 || !IsModuleRow(row))
        return;
    CDS_HydroMod* hm = GetModuleAtRow(row);
    if (hm->IsHub())
        return;
    // Indexed by logical sheet, with empty lists at 0 and 5. These name and description cells open
    // the editor at once, before the frozen state and the cell's own type are looked at.
    static const QList<int> straightToEdit[6] = {
        {}, {Dist_Name, Dist_Desc}, {Circ_Name, Circ_Desc, Circ_TuDesc, Circ_CvDesc}, {Inj_Name, Inj_Desc, Inj_CvDesc},
        {4, 5}, {}};
    if (logical >= 1 && logical <= 5 && straightToEdit[logical].contains(col)) {
        SSSetEditMode(this, true);
        return;
    }
    const bool kvsCell = (logical == SheetCircuits && col == Circ_CvKvs) || (logical == SheetInjection && col == Inj_CvKvs);
    CDS_HydroMod::CCv* cv = hm->GetpCV();
    const bool frozen = IsFrozen();
    if (kvsCell && cv && !cv->IsKelCv() && !frozen && !m_bKvsEditShown) {
        // The Kvs cell is normally a list. For a valve that is not IsKelCv it is turned into a
        // number cell so a value can be typed; m_bKvsEditShown records this until OnLeaveCell or
        // OnEditModeOff puts the list back.
        FormatEditPhysValue(col, row, PHYS_VALVCOEFF, cv->GetKvs(), CurrentPattern()->m_Style, false, false, true);
        m_bKvsEditShown = true;
        SSSetEditMode(this, true);
    } else if (frozen || !(IsCellProperty(col, row, SSP_EDIT_TEXT) || IsCellProperty(col, row, SSP_EDIT_NUMBER))) {
        // A cell that cannot be typed in opens the circuit wizard, except a list cell, where the
        // double click does nothing.
        if (GetCellType(col, row) != SS_TYPE_COMBOBOX)
            EditCircuitWithWizard();
    } else {
        SSSetEditMode(this, true);
    }
}

void CSheetHMCalc::OnComboDropDown(int col, int row)
{
    // While the module shown is a hub, its lists open nothing.
    CDS_HydroMod* hm = m_bInitialized && !(m_pHM && m_pHM->IsHub()) ? GetModuleAtRow(row) : nullptr;
    if (!hm)
        return;
    const int logical = GetLogicalSheet(m_nActiveSheet);
    // The actuator pop-up belongs to the tools; its closing is answered for this module.
    if ((logical == SheetCircuits && col == Circ_ActrName) || (logical == SheetInjection && col == Inj_ActrName)) {
        // The ID is stored before the pop-up opens, because OnSpreadComboClosed finds the module
        // by it; if the pop-up does not open, it is cleared so a later closing is not taken for
        // this module.
        m_PopupModuleID = hm->GetID();
        if (!OpenActuatorPopup(this, hm, col, row))
            m_PopupModuleID.clear();
        return;
    }
    const int kind = EvPickListKind(logical, col);
    if (kind < 0)
        return;
    // Its closing is answered for this module.
    m_PopupModuleID = hm->GetID();
    if (!m_pDlgComboBoxHM)
        return;
    CWaitCursor wait;
    m_pDlgComboBoxHM->OpenAtCell(hm, kind, col, row);
}

void CSheetHMCalc::OnSpreadComboClosed(QWidget* popup, bool modified)
{
    if (!m_bInitialized)
        return;
    CDataBase* project = GetProjectDatabase();
    // Looked up again by ID, so a module deleted while the pop-up was open comes back as null
    // instead of a dangling pointer.
    auto* hm = popup && project ? dynamic_cast<CDS_HydroMod*>(project->Get(m_PopupModuleID).MP) : nullptr;
    m_PopupModuleID.clear();
    // Closed without a change, the network is neither computed nor redrawn. When the module is not
    // found, the refresh below is still posted.
    if (hm && !modified)
        return;
    if (hm) {
        CWaitCursor wait;
        hm->ComputeAll();
        // Cleared until the rebuild: the handlers of this sheet return early while it is false, so
        // none works on rows that are out of date.
        m_bInitialized = false;
    }
    PostRefresh();
}

// ---- typing ------------------------------------------------------------------------------------

QString CSheetHMCalc::EditedText(int col, int row)
{
    // While the editor is open on this cell, the cell itself may still hold the old text, so the
    // editor's text is taken.
    if (QLineEdit* e = Editor(); e && GetActiveCol() == col && GetActiveRow() == row)
        return e->text();
    return GetCellText(col, row);
}

void CSheetHMCalc::SetEditedText(int col, int row, const QString& text)
{
    // An open editor writes its own text into the cell when it closes; selected, the text
    // given back is replaced by what is typed next, not appended to.
    if (QLineEdit* e = Editor(); e && GetActiveCol() == col && GetActiveRow() == row) {
        e->setText(text);
        e->selectAll();
    }
    SetData(col, row, text);
}

// Captures what the cell holds into the m_Edit members without touching the model. The old capture
// is dropped first, so a refused text leaves nothing pending. OnLeaveCell and DragFill then apply
// what was captured, and both rely on m_bEditPending to know whether there is anything.
void CSheetHMCalc::OnEditChange(int col, int row)
{
    if (!m_bInitialized)
        return;
    m_lEditCol = col;
    m_lEditRow = row;
    const QString text = EditedText(col, row);
    m_dEditValue = 0;
    m_strEditText.clear();
    m_EditChoice = {};
    m_bEditPending = false;
    if (IsCellProperty(col, row, SSP_EDIT_TEXT)) {
        m_strEditText = text;
        m_bEditPending = true;
    } else if (IsCellProperty(col, row, SSP_EDIT_NUMBER)) {
        // A blank number cell counts as zero: two spaces become "0.0", which IsValueInRange
        // accepts in an input column, so clearing a pipe length sets it to 0.
        CaptureNumber(col, row, text.trimmed().isEmpty() ? QStringLiteral("0.0") : text);
    } else if (GetCellType(col, row) == SS_TYPE_COMBOBOX) {
        const auto it = m_ListChoices.find({m_nActiveSheet, col, row});
        if (it != m_ListChoices.end())
            m_EditChoice = it->second;
        // A list cell is pending only if SetListChoice recorded a choice for it; the text it shows
        // is not enough. DragFill calls DragRecordOwnChoice beforehand for this reason.
        m_bEditPending = !m_EditChoice.IsNull();
    }
}

void CSheetHMCalc::OnEditModeOn(int col, int row)
{
    if (!m_bInitialized)
        return;
    // Kept as the text to go back to if the edit is refused or cancelled.
    m_strEditShown = GetCellText(col, row);
    m_bEditApplied = false;
}

void CSheetHMCalc::OnEditModeOff(const CGridEditEndNotify& n)
{
    if (!m_bInitialized)
        return;
    const bool thisCell = n.Col == m_lEditCol && n.Row == m_lEditRow;
    // The pending flag must go before the test below, which would otherwise take the cancelled
    // edit for one still to be applied and leave its text in the cell.
    if (n.Cancelled && thisCell && m_bEditPending) {
        m_bEditPending = false;
        if (m_bKvsEditShown) {
            m_bKvsEditShown = false;
            RestoreKvsList(GetModuleAtRow(n.Row), n.Row);
        }
    }
    // Refused ("-5" as a length, "abc" as a flow) or cancelled: the model keeps its value, and
    // so does the cell. A pending edit is applied by Return or Tab after this.
    if (n.Changed && !m_bEditApplied && !(thisCell && m_bEditPending))
        SetData(n.Col, n.Row, m_strEditShown);
}

// A number the column accepts is captured. A text that reads (as a number or as nothing) once
// its first exponent mark or, then, its first sign is dropped is left as typed and captures
// nothing: the user is on the way to a number ("1e", "-" before "-5"). Anything else is cleared.
void CSheetHMCalc::CaptureNumber(int col, int row, const QString& typed)
{
    double value = 0;
    const int read = ReadDoubleText(typed, value);
    // A number that reads but is out of range stays in the cell and is not captured: "-5" as a
    // length reads as -5, fails the range test, and OnEditModeOff puts the old text back.
    if (read == PARSE_VALID) {
        if (IsValueInRange(value)) {
            m_dEditValue = value;
            m_strEditText = typed;
            m_bEditPending = true;
        }
        return;
    }
    // A text that is neither valid nor invalid, such as an empty one, captures nothing and is left
    // alone.
    if (read != PARSE_INVALID)
        return;
    QString repaired = typed;
    // The marks are dropped one after the other from the same text. "1e" loses its e and reads as
    // 1; "-" has no exponent mark, then loses its sign and reads as nothing; "abc" has neither
    // mark and is refused.
    for (const QString& marks : {QStringLiteral("eE"), QStringLiteral("-+")}) {
        const qsizetype a = repaired.indexOf(marks[0]), b = repaired.indexOf(marks[1]);
        // The earlier of the two marks; indexOf gives -1 for one that is missing, and with both
        // missing the result is -1 and nothing is removed.
        const qsizetype at = a < 0 ? b : b < 0 ? a : std::min(a, b);
        if (at >= 0)
            repaired.remove(at, 1);
        if (ReadDoubleText(repaired, value) != PARSE_INVALID)
            return;
    }
    // Typed into an open editor, the refused text gives way to the stored value.
    const QLineEdit* e = Editor();
    const bool editing = e && GetActiveCol() == col && GetActiveRow() == row;
    // Without an open editor the cell gets m_strEditText, which OnEditChange has just cleared, so
    // the refused text is emptied.
    SetEditedText(col, row, editing ? m_strEditShown : m_strEditText);
}

bool CSheetHMCalc::IsValueInRange(double value)
{
    // Judges the value for the column in m_lEditCol, so OnEditChange must have set it first. A
    // column not listed here refuses every number, so a new input column has to be added to be
    // editable.
    if (!m_bInitialized)
        return false;
    const int col = m_lEditCol;
    bool lengthOrInput = false;
    switch (GetLogicalSheet(m_nActiveSheet)) {
    case SheetDistribution: lengthOrInput = col == Dist_SupplyLength || col == Dist_ReturnLength; break;
    case SheetCircuits:
        // The terminal unit inputs are tested as a range and depend on the order of the column
        // constants from Circ_TuFlow to Circ_TuCv.
        lengthOrInput = (col >= Circ_TuFlow && col <= Circ_TuCv) || EvIn(col, {Circ_PumpHead, Circ_CvKvs, Circ_PipeLength});
        break;
    case SheetInjection:
        lengthOrInput = EvIn(col, {Inj_UnitQ, Inj_UnitDp, Inj_PumpH, Inj_Tss, Inj_Trs, Inj_CvKvs, Inj_PipeLength});
        break;
    default: break;
    }
    // Zero is accepted, a negative value is not; a NaN fails the comparison as well.
    return lengthOrInput && value >= 0;
}

void CSheetHMCalc::SetListChoice(int col, int row, CPipes* pipe)
{
    // Keyed by the active sheet, not the logical one, as OnEditChange looks it up. A second choice
    // for the same cell replaces the first, and just one of the two pointers is set.
    m_ListChoices[{m_nActiveSheet, col, row}] = SEditChoice{pipe, nullptr};
}

void CSheetHMCalc::SetListChoice(int col, int row, CHMComponent* component)
{
    m_ListChoices[{m_nActiveSheet, col, row}] = SEditChoice{nullptr, component};
}

void CSheetHMCalc::RestoreKvsList(CDS_HydroMod* hm, int row)
{
    const int logical = GetLogicalSheet(m_nActiveSheet);
    const int col = logical == SheetCircuits ? int(Circ_CvKvs) : logical == SheetInjection ? int(Inj_CvKvs) : 0;
    CDS_HydroMod::CCv* cv = hm ? hm->GetpCV() : nullptr;
    // The order matters: a valve can be there only if the module is, so hm is not null once cv has
    // passed. A cell that is already a list is left as it is.
    if (!col || !cv || hm->IsHub() || cv->IsKelCv() || GetCellType(col, row) == SS_TYPE_COMBOBOX)
        return;
    FormatComboPhysValue(col, row, PHYS_VALVCOEFF, cv->GetKvs(), CurrentPattern()->m_Style, ModuleParam(hm));
}

bool CSheetHMCalc::OnLeaveCell(int col, int row, int newCol, int newRow)
{
    if (!m_bInitialized)
        return true;
    // The Kvs cell was opened but nothing is waiting to be applied, so the list comes back with
    // the valve's present value.
    if (m_bKvsEditShown && !m_bEditPending) {
        m_bKvsEditShown = false;
        RestoreKvsList(GetModuleAtRow(row), row);
    }
    if (m_bEditPending) {
        // Cleared before the apply, so a further leave-cell notice or key message during it does
        // not apply the same edit twice.
        m_bEditPending = false;
        m_bKvsEditShown = false;
        // The module of the row moved to, read before the apply may rebuild anything.
        const CDS_HydroMod* next = newCol > 0 && newRow > 0 ? GetModuleAtRow(newRow) : nullptr;
        const QString nextID = next ? next->GetID() : QString();
        if (ApplyCellValue(m_lEditCol, m_lEditRow, true)) {
            m_bEditApplied = true;
            // The refresh rebuilds the rows, so the place to go is kept as a module ID and a
            // column rather than a row number that may then belong to another module.
            m_strMoveToModule = nextID;
            m_iMoveToCol = newCol;
            PostRefresh();
            return true;
        }
    }
    (void)col;
    if (newCol == -1 || newRow == -1)
        return true;
    // Moving within the row keeps its selection. The moves below return the opposite of the
    // selection's result: false when the new row could be selected, true when it could not.
    if (newRow == row)
        return false;
    if (newRow == row + 1)
        return !SelectNextRow(row);
    if (newRow == row - 1)
        return !SelectPreviousRow(row);
    return !SelectRowAt(newRow);
}

// ---- tips and dragging -------------------------------------------------------------------------

QString CSheetHMCalc::TipText(int col, int row, bool* give)
{
    CDS_HydroMod* hm = GetModuleAtRow(row);
    *give = false;
    if (!hm)
        return QString();
    // An uncut text gives an empty string while give stays true, so the caller still sees the cell
    // as one that has a tip.
    const auto truncated = [&] { return IsCellTextCut(col, row) ? GetCellText(col, row) : QString(); };
    // Takes a null pipe too, so the cases below can pass on the pipe of a module that may not have
    // one.
    const auto accessories = [](const CPipes* pipe) {
        return pipe ? pipe->GetSingularitiesSummary(true, true, true, true, -1) : QString();
    };
    *give = true;
    switch (GetLogicalSheet(m_nActiveSheet)) {
    case SheetDistribution:
        if (col >= Dist_Name && col <= Dist_SupplyExpand)
            return truncated();
        // Level 0 gives an empty tip here, in line with DragAccessories, which also passes over
        // that level.
        if (col >= Dist_SupplyAccDescription && col <= Dist_SupplyAccDp)
            return hm->GetLevel() > 0 ? accessories(hm->GetpDistrSupplyPipe()) : QString();
        if (col >= Dist_ReturnAccDescription && col <= Dist_ReturnAccDp)
            return hm->GetLevel() > 0 ? accessories(hm->GetpDistrReturnPipe()) : QString();
        return QString();
    case SheetCircuits:
        if (col == Circ_Pos)
            return hm->GetHMName();
        if (col >= Circ_AccDescription && col <= Circ_AccDp)
            return accessories(hm->GetpCircuitPipe());
        return truncated();
    case SheetInjection:
        if (col == 2)
            return hm->GetHMName();
        if (col >= 45 && col <= 47)
            return hm->IsaModule() ? QString() : accessories(hm->GetpSecondaryPipe());
        return truncated();
    case SheetMeasurements:
    case SheetDiagnostic:
        // A text cut in its cell is readable whole in the tip here too.
        return truncated();
    default:
        *give = false;
        return QString();
    }
}

void CSheetHMCalc::OnTextTipFetch(CGridTextTipNotify& tip)
{
    // Lines as the text breaks them, no wrapping.
    tip.MultiLine = 2;
    // Off until a text is ready, so each early return below leaves the tip hidden.
    tip.Show = 0;
    if (!m_bInitialized)
        return;
    bool give = false;
    const QString text = TipText(tip.Col, tip.Row, &give).left(kEvMaxTip);
    if (!give)
        return;
    // Limited before the cast, because the field has 16 bits: a width of 40000 would otherwise
    // wrap to -25536.
    tip.Width = qint16(std::min(GetTipTextWidth(text), 32767));
    tip.Text = text;
    tip.Show = 1;
}

// Decides, on a button press, whether a drag may start from the cell. A value can be dragged only
// where it is an input of that module, because OnDragDrop copies it to other rows as if typed
// there.
bool CSheetHMCalc::IsCellDraggable(int col, int row)
{
    if (!m_bInitialized || row < 1 || row > Rows() || IsFrozen())
        return false;
    CDS_HydroMod* hm = GetModuleAtRow(row);
    if (!hm)
        return false;
    const CTermUnit* tu = hm->GetpTermUnit();
    // -1 stands for a module without a terminal unit.
    const int qType = tu ? tu->GetQType() : -1, dpType = tu ? tu->GetDpType() : -1;
    switch (GetLogicalSheet(m_nActiveSheet)) {
    case SheetDistribution: return EvIn(col, {2, 4, 9, 10, 11, 18, 22, 23, 24, 31});
    case SheetCircuits:
        if (EvIn(col, {2, 4, 6, 58, 59, 60, 65}))
            return true;
        switch (col) {
        // Which terminal unit cells are inputs depends on how its flow and pressure drop are
        // given: with etuqPdT the power and temperature difference can be dragged and the flow
        // cannot.
        case Circ_TuFlow: return qType == etuqFlow;
        case Circ_TuPower:
        case Circ_TuDT: return qType == etuqPdT;
        case Circ_TuDp: return dpType == etudpDp;
        case Circ_TuQref:
        case Circ_TuDpref: return dpType == etudpQDpRef;
        case Circ_CvName: return sheetcv::CatalogueOnSide(hm, true) != nullptr;
        case Circ_CvDesc:
        case Circ_CvKvs: return sheetcv::KvsOnSide(hm, true) != nullptr;
        case Circ_ActrName: return EvElectricActuator(hm, true);
        case Circ_BvName: return hm->HasBv(true);
        case Circ_SvName: return hm->HasSv(true);
        case Circ_DpCName: return hm->HasDpC(true);
        case Circ_BypName: return hm->HasBvBypass(true);
        default: return false;
        }
    case SheetInjection: {
        // Without an injection circuit and its secondary pipe, no cell of the row can be dragged,
        // the position cell included.
        if (!hm->IsInjectionCircuit() || !hm->GetpSecondaryPipe())
            return false;
        if (EvIn(col, {2, 4, 6, 7, 9, 13, 14, 38, 39, 40, 45}))
            return true;
        switch (col) {
        // Same tests as on the circuits sheet, but for the other side of the module: false asks
        // for the secondary valve.
        case Inj_CvName: return sheetcv::CatalogueOnSide(hm, false) != nullptr;
        case Inj_CvDesc:
        case Inj_CvKvs: return sheetcv::KvsOnSide(hm, false) != nullptr;
        case Inj_ActrName: return EvElectricActuator(hm, false);
        case Inj_BvName: return hm->HasBvSec(true);
        default: return false;
        }
    }
    default: return false;
    }
}
