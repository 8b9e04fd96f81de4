/*
 * Lets the user put together a radiator set from supply valve, head or actuator and return valve,
 * each on its own sheet. Suggest clears the old state, copies the dialog's inputs, fills the
 * sheets and then either replays an edited record or goes to the first supply row. Clicks are sent
 * on by product class; choosing a supply valve rebuilds the sheets that depend on it, while the
 * return valves stay. Each choice lives in a variable of its sheet, and the row numbers and button
 * pointers kept here must change together with it. FillInSelected reads the choices back and takes
 * pressure drops and settings from the matching suggestions.
 */
#include "indsel/views/rviewsseltrv.h"

#include "app/lefttabselmanager.h"
#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/cvkinds.h"
#include "catalogue/product.h"
#include "catalogue/valves.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/waitcursor.h"
#include "project/selectpipe.h"
#include "project/sselradset.h"
#include "selection/selecttrvlist.h"

namespace {

// Default widths in the grid's character units of the sheets whose columns the view sizes.
struct TrvWidths {
    int SheetId;
    int Version; // layout version of the stored sheet record
    std::vector<double> Widths;
};
// Defaults, loading and saving all walk this table, so a sheet without an entry, such as the two
// accessory sheets, has no stored widths.
const TrvWidths kTrvWidths[] = {
    {CRViewSSelTrv::kTrvSheet, 3, {4, 2, 2, 16, 15, 17, 6, 10, 10, 10, 10, 6, 8, 1, 8, 8, 8, 1}},
    {CRViewSSelTrv::kFlcvSheet, 2, {4, 2, 16, 15, 17, 6, 10, 10, 10, 10, 8, 1, 8, 8, 8, 1}},
    {CRViewSSelTrv::kHeadSheet, 3, {4, 2, 2, 7, 40, 10, 13, 10, 10, 1}},
    {CRViewSSelTrv::kActuatorSheet, 3, {4, 2, 2, 30, 10, 10, 10, 20, 20, 20, 1}},
    {CRViewSSelTrv::kReturnValveSheet, 2, {4, 2, 16, 15, 17, 6, 10, 10, 10, 8, 1, 8, 8, 8, 1}},
};

} // namespace

// Here -1 means not given and is kept apart from 0, which can be a real choice: an actuator type
// of 0 asks for heads.
CRViewSSelTrv::Inputs::Inputs()
{
    iActuatorType = -1;
    iRVMode = 0;
    iRadiatorValveType = -1;
    dDp = -1.0;
    dFlow = -1.0;
    dRVDp = -1.0;
    dInsertKv = -1.0;
}

CRViewSSelTrv::CRViewSSelTrv(QWidget* parent) : CRViewSSelSS(kRightViewIndex, parent) {}

CRViewSSelTrv::~CRViewSSelTrv() = default;

// The cast brings both pointers to the same base class before they are compared. A null list is
// not held, even while m_pList is null too.
bool CRViewSSelTrv::HoldsList(const CSelectedProductList* list) const
{
    return list && static_cast<const CSelectedProductList*>(m_pList) == list;
}

// Forgets the buttons and boxes before the base class resets the sheets they belong to, so no
// pointer to them is left here. The list is forgotten, not deleted, since the dialog keeps it.
void CRViewSSelTrv::Reset()
{
    m_pSupplyRowsButton = m_pActuatorRowsButton = m_pReturnRowsButton = nullptr;
    m_SupplyAccessoryBoxes.clear();
    m_ReturnAccessoryBoxes.clear();
    m_Inputs = Inputs();
    m_pList = nullptr;
    m_iSupplyRow = m_iActuatorRow = m_iReturnRow = 0;
    m_iActuatorSheetId = kHeadSheet;
    m_bDpGiven = m_bPresettable = m_bSupplyDpsDiffer = m_bReturnDpsDiffer = false;
    m_iRVMode = 0;
    m_bWaitForReturnValve = m_bWaitForSupplyValve = false;
    m_dOtherInsertDp = 0;
    CRViewSSelSS::Reset();
}

// Reads the dialog anew, as the user may have changed it since the last call. Without a tab
// manager or a matching dialog the inputs keep the constructor's defaults.
void CRViewSSelTrv::RefreshInputs()
{
    m_Inputs = Inputs();
    CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
    if (auto* dialog = tab ? dynamic_cast<CDlgSelectionBase*>(tab->GetSelectionDialog(CDlgIndSelTrv::kKind)) : nullptr)
        dialog->GetInputs(&m_Inputs);
}

// Matches by the product's address and stops at the first hit. If that hit is not a CSelectedValve
// the result is null, and the search does not go on.
CSelectedValve* CRViewSSelTrv::FindSuggestion(const CSelectList* list, const CData* product) const
{
    if (!list || !product)
        return nullptr;
    for (const auto& [key, selected] : list->GetSelected()) {
        (void)key;
        if (selected && selected->GetIDPtr().MP == product)
            return dynamic_cast<CSelectedValve*>(selected);
    }
    return nullptr;
}

CSheetDescription* CRViewSSelTrv::GetSupplySheet() { return Sheets().GetSheetDescription(GetSupplySheetId()); }

// Refreshes m_Inputs as a side effect, so values read from it before this call may differ
// afterwards.
CDB_ControlValve* CRViewSSelTrv::GetSelectedSupplyValve()
{
    RefreshInputs();
    return dynamic_cast<CDB_ControlValve*>(ChosenProductOf(GetSupplySheet()));
}

// The variable holds the cell's bare address, 0 for no choice, so the cell must exist for as long
// as it is chosen.
void CRViewSSelTrv::SetSelectedSupplyValveCell(CCellDescriptionProduct* cell)
{
    RefreshInputs();
    if (CSheetDescription* sheet = GetSupplySheet())
        sheet->SetUserVariable(SV_SELECTED_PRODUCT, reinterpret_cast<qintptr>(cell));
}

// Heads and actuators share one class, and m_iActuatorSheetId names the sheet Suggest decided on,
// so one lookup serves both.
CDB_Actuator* CRViewSSelTrv::GetSelectedActuator()
{
    return dynamic_cast<CDB_Actuator*>(ChosenProductOf(Sheets().GetSheetDescription(m_iActuatorSheetId)));
}

CSelectList* CRViewSSelTrv::GetReturnValveSelectList() const { return m_pList ? m_pList->GetRvList() : nullptr; }

CDB_KelProduct* CRViewSSelTrv::GetSelectedReturnValve()
{
    return dynamic_cast<CDB_KelProduct*>(ChosenProductOf(Sheets().GetSheetDescription(kReturnValveSheet)));
}

// The flow-limited sheet has its own check column; another sheet, or null, gets that of the TRV
// sheet.
int CRViewSSelTrv::SupplyCheckColumn(const CSheetDescription* sheet) const
{
    return sheet && sheet->GetSheetID() == kFlcvSheet ? int(FlcvColCheck) : int(TrvColCheck);
}

// An "Other insert" is complete by itself. Otherwise a supply valve is required, and with a return
// valve mode other than 0 a return valve too, so mode 1 with only a supply valve gives false. The
// mode is the copy taken by Suggest, which fits the sheets on show even if the dialog has changed
// since.
bool CRViewSSelTrv::IsProductSelected()
{
    RefreshInputs();
    if (m_Inputs.bInsertMode && m_Inputs.bInsertInKv)
        return true;
    const bool supply = GetSelectedSupplyValve() != nullptr;
    if (m_iRVMode != 0)
        return supply && GetSelectedReturnValve() != nullptr;
    return supply;
}

// ---- Suggest --------------------------------------------------------------------------------

void CRViewSSelTrv::Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption)
{
    // Has to come first, because it clears the list, inputs and flags that the next lines set.
    Reset();
    CWaitCursor wait;
    SetSheetsRedraw(false);
    // A list of another class becomes null here, which FindSuggestion and GetReturnValveSelectList
    // accept.
    m_pList = dynamic_cast<CSelectTrvList*>(list);
    m_bKindOption = kindOption;
    m_bEditMode = edited && editMode;
    RefreshInputs();
    // These copies keep the settings the sheets are built with, since RefreshInputs overwrites
    // m_Inputs on later calls.
    m_bDpGiven = m_Inputs.bDpChecked;
    m_iRVMode = m_Inputs.iRVMode;
    m_bPresettable = m_Inputs.bPresettable;
    m_bSupplyDpsDiffer = m_Inputs.bValveDpDiffer;
    m_bReturnDpsDiffer = m_Inputs.bRVDpDiffer;
    // Settled before the sheets are filled, because later lookups go by this id. Every type but 0
    // means the actuator sheet, the unset -1 included.
    m_iActuatorSheetId = m_Inputs.iActuatorType != 0 ? kActuatorSheet : kHeadSheet;

    // A record of another class gives null, and the view then behaves as for a new selection even
    // in edit mode.
    auto* set = dynamic_cast<CDS_SSelRadSet*>(edited);
    auto* supplyValve = set ? dynamic_cast<CDB_KelProduct*>(set->GetSupplyValveIDPtr().MP) : nullptr;
    const bool otherInsert = m_Inputs.bInsertMode && m_Inputs.bInsertInKv;
    int row = -1;
    // An "Other insert" has no valve to choose from, so row stays -1 and no supply row is replayed
    // or selected below.
    if (!otherInsert)
        row = m_Inputs.iRadiatorValveType == CDlgIndSelTrv::kTypeFlowLimited ? FillFlcvSheet(supplyValve)
                                                                             : FillTrvSheet(supplyValve);
    else
        FillOtherInsertSheet();
    FillReturnValveSheet(set ? dynamic_cast<CDB_KelProduct*>(set->GetReturnValveIDPtr().MP) : nullptr);

    CSheetDescription* sheet = otherInsert ? nullptr : GetSupplySheet();
    if (m_bEditMode && set)
        ReplayEditedChoice(set, row);
    else if (sheet && sheet->GetSSheetPointer())
        SelectCell(sheet, sheet->GetClickColumn(), kFirstRow, false);

    // Redraw stays off until the sheets have their places. SetFilled comes after that, and until
    // then OnTextTipFetch turns requests away.
    RepositionSheets(true);
    SetSheetsRedraw(true);
    SetFilled(true);
    viewport()->update();
    // An "Other insert" is complete without a row: the dialog may offer Select at once.
    if (otherInsert)
        NotifySelectionChanged(IsProductSelected());
}

namespace {
// The stored accessories ticked again in the boxes of their sheet.
void TrvTickStored(CRViewSSelSS* view, const CAccessoryList& list, std::vector<CCDBCheckboxAccessory*>* boxes)
{
    // Walks a copy because GetFirst and GetNext move a position inside the list, and the caller's
    // list is const. A category of -1 marks the end.
    CAccessoryList stored = list;
    for (CAccessoryList::AccessoryItem item = stored.GetFirst(); item.Category != -1; item = stored.GetNext())
        view->VerifyCheckboxAccessories(dynamic_cast<CDB_Accessory*>(item.IDPtr.MP), true, boxes, false);
}
} // namespace

// The stored supply valve, head or actuator and return valve chosen again when they are listed;
// their stored accessories ticked again. The return valve does not depend on the supply valve.
void CRViewSSelTrv::ReplayEditedChoice(CDS_SSelRadSet* record, int supplyRow)
{
    // Null for an "Other insert", which skips the supply half and goes straight to the return
    // valve.
    CSheetDescription* sheet = m_Inputs.bInsertMode && m_Inputs.bInsertInKv ? nullptr : GetSupplySheet();
    CData* valve = record->GetSupplyValveIDPtr().MP;
    CCellDescriptionProduct* cell = sheet && sheet->GetSSheetPointer() && supplyRow >= 0 && valve
                                        ? FindCellDescriptionProduct(supplyRow, valve, sheet) : nullptr;
    if (cell && cell->GetProduct()) {
        // The click must come first: it creates the accessory boxes ticked below and rebuilds the
        // actuator sheet, which is therefore fetched only afterwards.
        OnProductClicked(sheet, cell, sheet->GetClickColumn(), supplyRow);
        ShowAllPrioritiesIfHidden(sheet, supplyRow);
        TrvTickStored(this, record->GetAccessoryList(), &m_SupplyAccessoryBoxes);
        CSheetDescription* actuators = Sheets().GetSheetDescription(m_iActuatorSheetId);
        CData* actuator = dynamic_cast<CDB_Actuator*>(record->GetActuatorIDPtr().MP);
        const int row = actuators && actuators->GetSSheetPointer() ? ProductRowOf(actuators, actuator) : -1;
        // A stored head or actuator that is no longer listed has no row and is passed over, and
        // the rest of the record is still replayed.
        if (CCellDescriptionProduct* c = row > 0 ? FindCellDescriptionProduct(row, actuator, actuators) : nullptr) {
            OnProductClicked(actuators, c, actuators->GetClickColumn(), row);
            ShowAllPrioritiesIfHidden(actuators, row);
        }
    }
    CSheetDescription* returns = Sheets().GetSheetDescription(kReturnValveSheet);
    CData* ret = dynamic_cast<CDB_KelProduct*>(record->GetReturnValveIDPtr().MP);
    const int row = returns && returns->GetSSheetPointer() ? ProductRowOf(returns, ret) : -1;
    // The stored accessories are ticked only after the click on the return valve, and not at all
    // when that valve is no longer listed.
    if (CCellDescriptionProduct* c = row > 0 ? FindCellDescriptionProduct(row, ret, returns) : nullptr) {
        OnProductClicked(returns, c, returns->GetClickColumn(), row);
        ShowAllPrioritiesIfHidden(returns, row);
        TrvTickStored(this, record->GetRVAccessoryList(), &m_ReturnAccessoryBoxes);
    }
}

// ---- Clicks ---------------------------------------------------------------------------------

bool CRViewSSelTrv::OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row)
{
    (void)col;
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !cell)
        return false;
    // No return may stand between this call and the one that switches redraw on again, or the grid
    // would stop updating.
    grid->SetRedraw(false);
    bool changed = false;
    CData* product = cell->GetProduct();
    // The product's class picks the handler, whatever sheet the click came from. A product of none
    // of the three classes changes nothing, and the result is false.
    if (dynamic_cast<CDB_ControlValve*>(product))
        changed = OnSupplyValveClicked(sheet, cell, row);
    else if (dynamic_cast<CDB_Actuator*>(product))
        changed = OnActuatorClicked(sheet, cell, row, false);
    else if (dynamic_cast<CDB_RegulatingValve*>(product))
        changed = OnReturnValveClicked(sheet, cell, row);
    grid->SetRedraw(true);
    return changed;
}

// Works in stages: drop what hung on the old choice, then withdraw it or mark the new row, then
// build the dependent sheets and report. The middle stage still needs the old row, which is why
// m_iSupplyRow is set so late.
bool CRViewSSelTrv::OnSupplyValveClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const int checkCol = SupplyCheckColumn(sheet);
    ClearFocus();
    for (int r : sheet->GetSelectableRows())
        grid->UnSelectRow(r, true, false);
    // The boxes belong to the accessory sheet of the old choice, so their pointers go before that
    // sheet does.
    m_SupplyAccessoryBoxes.clear();
    // The actuator's choice falls with the supply valve. Sheet variable, row and button are
    // cleared together so that they do not contradict each other.
    if (CSheetDescription* actuators = Sheets().GetSheetDescription(m_iActuatorSheetId))
        actuators->SetUserVariable(SV_SELECTED_PRODUCT, 0);
    // The actuator sheet is rebuilt: its button goes with it.
    m_iActuatorRow = 0;
    m_pActuatorRowsButton = nullptr;

    int rows = 0;
    sheet->GetUserParam(SV_ROW_COUNT, &rows);
    if (CDB_ControlValve* previous = GetSelectedSupplyValve()) {
        // The rows button sits on the chosen row, which is how a second click is recognised. With
        // five rows and row 7 chosen, a click on row 7 withdraws the valve and a click on row 8
        // moves the choice there.
        if (rows == 1 || (m_pSupplyRowsButton && m_pSupplyRowsButton->GetRow() == row)) {
            WithdrawSupplyValve(sheet, row);
            return true;
        }
        // The set box and the check mark of the old row are put back before the new row is marked,
        // while m_iSupplyRow still names the old one.
        if (previous->GetPartOfaSet() && m_iSupplyRow > 0)
            if (CCDButtonBox* box = GetButtonBox(TrvColSetBox, m_iSupplyRow, sheet))
                box->SetState(0, true);
        if (m_iSupplyRow > 0)
            grid->SetCheckBox(checkCol, m_iSupplyRow, QString(), false, true);
        RemoveChoiceSheets(sheet);
    }

    // Stored before the dependent sheets are filled, so that GetSelectedSupplyValve already
    // returns the new valve to whatever runs from here on.
    SetSelectedSupplyValveCell(cell);
    grid->SetCheckBox(checkCol, row, QString(), true, true);
    // The button moves with the choice: the old one is removed, and a new one is made only from
    // two rows on, as a single row leaves nothing to collapse.
    DeleteExpandCollapseRowsButton(m_pSupplyRowsButton, sheet);
    if (rows >= 2) {
        m_pSupplyRowsButton = CreateExpandCollapseRowsButton(TrvColButton, row, 0, sheet->GetFirstSelectableRow(1),
                                                             sheet->GetLastSelectableRow(0), sheet);
        if (m_pSupplyRowsButton)
            m_pSupplyRowsButton->Show(true);
    }
    grid->SelectRow(row, sheet->GetFirstHighlightColumn(), sheet->GetLastHighlightColumn(), RV_COLOR_SELECTED,
                    SS_COLOR_KEEP);
    FillSupplyValveAccessorySheet();
    FillActuatorSheet();
    auto* valve = dynamic_cast<CDB_ControlValve*>(cell->GetProduct());
    // Needs the actuator sheet filled just above, because it reads that sheet's row count.
    AfterSupplyChoice(sheet, valve, row);
    m_iSupplyRow = row;
    NotifySelectionChanged(IsProductSelected());
    // When the return valves wait for a supply valve, they are updated with its pressure drop as
    // soon as it is known.
    if (m_bWaitForSupplyValve)
        if (const CSelectedValve* s = FindSuggestion(m_pList, valve))
            UpdateReturnValvesForSupplyValveDp(s->GetDp());
    return true;
}

// Decides where the cursor goes after a choice, and completes a set when there is nothing left to
// decide.
void CRViewSSelTrv::AfterSupplyChoice(CSheetDescription* sheet, CDB_ControlValve* valve, int row)
{
    CSheetDescription* actuators = Sheets().GetSheetDescription(m_iActuatorSheetId);
    int count = 0;
    if (actuators)
        actuators->GetUserParam(SV_ACTUATOR_ROWS, &count);
    // Exactly one listed actuator leaves no choice, so it is clicked on the user's behalf and the
    // set boxes of both rows go to state 1. With two or more the user has to choose, and the code
    // below moves on to the next sheet.
    if (actuators && valve && valve->GetPartOfaSet() && count == 1) {
        const int first = actuators->GetFirstSelectableRow(1);
        CCellDescriptionProduct* c = nullptr;
        GetCellDescriptionProduct(actuators->GetFirstSelectionColumn(), first, actuators, &c);
        if (c) {
            OnActuatorClicked(actuators, c, first, true);
            if (CCDButtonBox* box = GetButtonBox(TrvColSetBox, row, sheet))
                box->SetState(1, true);
            if (CCDButtonBox* box = GetButtonBox(ActColSetBox, first, actuators))
                box->SetState(1, true);
        }
        return;
    }
    int nextRow = -1;
    CSheetDescription* next = nullptr;
    // The return valve sheet does not count as the next one; if tabbing would lead there, the
    // cursor stays on the clicked row.
    if (TabToNextSheet(sheet, sheet->GetClickColumn(), row, false, &nextRow, &next, nullptr) == TabNext && next
        && next->GetSheetID() != kReturnValveSheet)
        SelectCell(next, next->GetFirstSelectionColumn(), nextRow, false);
    else
        SelectCell(sheet, sheet->GetClickColumn(), row, false);
}

// A click on the chosen row of a single-row sheet, or on the row holding the rows button.
void CRViewSSelTrv::WithdrawSupplyValve(CSheetDescription* sheet, int row)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    // Read while the sheet still holds the choice. Once the cell is cleared below, the valve could
    // not be found and its set box would stay in state 1.
    auto* valve = dynamic_cast<CDB_KelProduct*>(ChosenProductOf(sheet));
    if (valve && valve->GetPartOfaSet())
        if (CCDButtonBox* box = GetButtonBox(TrvColSetBox, row, sheet))
            box->SetState(0, true);
    SetSelectedSupplyValveCell(nullptr);
    grid->SetCheckBox(SupplyCheckColumn(sheet), row, QString(), false, true);
    DeleteExpandCollapseRowsButton(m_pSupplyRowsButton, sheet);
    SelectCell(sheet, sheet->GetClickColumn(), row, false);
    RemoveChoiceSheets(sheet);
    m_iSupplyRow = 0;
    // Reported only after the cell is cleared, so that IsProductSelected already answers for the
    // new state.
    NotifySelectionChanged(IsProductSelected());
    // There is no valve to take a pressure drop from any more, and -1.0 is passed in its place.
    if (m_bWaitForSupplyValve)
        UpdateReturnValvesForSupplyValveDp(-1.0);
}

// The sheets that follow a supply valve's choice (placed below the return valves) go with it;
// the return valve's accessory boxes with their sheet.
void CRViewSSelTrv::RemoveChoiceSheets(CSheetDescription* supplySheet)
{
    // Removal starts behind the return valve sheet if there is one, so the return valves and their
    // choice survive a change of supply valve. Without it, everything after the supply sheet goes.
    const bool returns = Sheets().HasSheetDescription(kReturnValveSheet);
    RemoveSheetsAfter(returns ? int(kReturnValveSheet) : supplySheet->GetSheetID());
    if (!Sheets().HasSheetDescription(kReturnAccessorySheet))
        m_ReturnAccessoryBoxes.clear();
}

// ---- Select ---------------------------------------------------------------------------------

void CRViewSSelTrv::FillInSelected(CDS_SSel* record)
{
    // Null or a record of another class is left untouched.
    auto* set = dynamic_cast<CDS_SSelRadSet*>(record);
    if (!set)
        return;
    RefreshInputs();
    // Emptied first, so that a stored set edited again keeps each accessory once; this view
    // offers none for heads and actuators.
    set->GetAccessoryList().Remove(-1);
    set->GetActrAccessoryList().Remove(-1);
    set->GetRVAccessoryList().Remove(-1);
    if (CDB_ControlValve* valve = GetSelectedSupplyValve()) {
        // Pressure drop and setting come from the suggestion, so without one nothing of the supply
        // valve is written, not even its product.
        if (const CSelectedValve* s = FindSuggestion(m_pList, valve)) {
            set->SetSupplyValveDp(s->GetDp());
            set->SetSetting(s->GetSetting());
            set->SetProductIDPtr(valve->GetIDPtr());
            for (const CCDBCheckboxAccessory* box : m_SupplyAccessoryBoxes)
                if (box->IsChecked() && box->GetAccessory())
                    set->GetAccessoryList().Add(box->GetAccessory()->GetIDPtr(), 0, box->GetRuledTable());
            CSheetDescription* actuators = Sheets().GetSheetDescription(m_iActuatorSheetId);
            auto* actuator = dynamic_cast<CDB_Actuator*>(ChosenProductOf(actuators));
            // An empty IDPTR is written when nothing is chosen, so that a set edited again does
            // not keep its former head or actuator.
            set->SetActuatorIDPtr(actuator ? actuator->GetIDPtr() : IDPTR());
            // Provisional: a chosen return valve replaces this pipe at the end.
            if (set->GetpSelPipe())
                m_pList->GetPipe(valve->GetSizeKey(), *set->GetpSelPipe());
        }
    } else if (m_Inputs.bInsertMode && m_Inputs.bInsertInKv) {
        // No listed valve stands behind an "Other insert", so its pressure drop is the only supply
        // value written.
        set->SetSupplyValveDp(m_dOtherInsertDp);
    }
    CDB_KelProduct* ret = GetSelectedReturnValve();
    const CSelectedValve* rs = ret && m_pList ? FindSuggestion(m_pList->GetRvList(), ret) : nullptr;
    // Leaves the stored return valve as it is when none is chosen or its suggestion is not found.
    // Past this line m_pList is known to be set, which the pipe lookup at the end relies on.
    if (!rs)
        return;
    set->SetReturnValveDp(rs->GetDp());
    set->SetReturnValveSetting(rs->GetSetting());
    set->SetReturnValveIDPtr(ret->GetIDPtr());
    for (const CCDBCheckboxAccessory* box : m_ReturnAccessoryBoxes)
        if (box->IsChecked() && box->GetAccessory())
            set->GetRVAccessoryList().Add(box->GetAccessory()->GetIDPtr(), 0, box->GetRuledTable());
    // With a return valve the record keeps the return valve's pipe.
    if (set->GetpSelPipe())
        m_pList->GetRvList()->GetPipe(ret->GetSizeKey(), *set->GetpSelPipe());
}

// ---- Tips -----------------------------------------------------------------------------------

bool CRViewSSelTrv::OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width,
                                   QString* text, CGridTextTipNotify& request)
{
    if (!IsFilled() || !sheet)
        return false;
    // The base class answers first, and only a request it turns down reaches the sheets below.
    if (CRViewSSelSS::OnTextTipFetch(sheet, col, row, lineMode, width, text, request))
        return true;
    RefreshInputs();
    switch (sheet->GetSheetID()) {
    case kSupplyAccessorySheet:
    case kReturnAccessorySheet:
        // On accessory sheets just columns 2 and 3 have a tip, taken from a text too long for its
        // cell.
        return (col == 2 || col == 3) && ShowTip(sheet, GetTextTipForTruncatedCell(col, row, sheet), width, text);
    case kTrvSheet:
    case kFlcvSheet:
        return ShowTip(sheet, SupplyTip(sheet, col, row), width, text);
    case kReturnValveSheet:
        return ShowTip(sheet, ReturnTip(sheet, col, row), width, text);
    default:
        return false;
    }
}

// ---- Widths ---------------------------------------------------------------------------------

bool CRViewSSelTrv::InitColumnWidths(int sheetId)
{
    // A sheet without a table entry counts as success, so false means that its defaults could not
    // be stored.
    for (const TrvWidths& table : kTrvWidths)
        if (table.SheetId == sheetId && !RememberDefaultWidths(sheetId, table.Widths))
            return false;
    // The other sheets size their columns themselves.
    return true;
}

void CRViewSSelTrv::LoadColumnWidths(CDS_SelParameterBase* parameters)
{
    // The defaults are set before the stored widths are loaded, so a sheet without a stored record
    // still has usable ones. Ids in the range without a table entry pass through without effect.
    for (int id = kTrvSheet; id <= kReturnAccessorySheet; ++id)
        InitColumnWidths(id);
    for (const TrvWidths& table : kTrvWidths)
        LoadSheetWidths(parameters, kWidthWindow, table.SheetId, table.Version);
}

// Uses the same table as loading, so window, sheet and version agree on both sides.
void CRViewSSelTrv::SaveColumnWidths(CDS_SelParameterBase* parameters)
{
    for (const TrvWidths& table : kTrvWidths)
        SaveSheetWidths(parameters, kWidthWindow, table.SheetId, table.Version);
}

// ---- What the tests and the dialog's tests drive ----------------------------------------------

QStringList CRViewSSelTrv::GetSupplyNames() { return ProductNamesOf(GetSupplySheet()); }

// Reads the list and not the sheet, so it works without a return valve sheet. Entries that are
// empty or not a CDB_Product are passed over.
QStringList CRViewSSelTrv::GetReturnNames() const
{
    QStringList names;
    const CSelectList* list = m_pList ? m_pList->GetRvList() : nullptr;
    if (!list)
        return names;
    for (const auto& [key, selected] : list->GetSelected()) {
        (void)key;
        if (auto* product = dynamic_cast<CDB_Product*>(selected ? selected->GetIDPtr().MP : nullptr))
            names.append(product->GetName());
    }
    return names;
}


int CRViewSSelTrv::GetSupplyRow(int index) { return ProductRowOf(GetSupplySheet(), index); }
int CRViewSSelTrv::GetReturnRow(int index) { return ProductRowOf(Sheets().GetSheetDescription(kReturnValveSheet), index); }
int CRViewSSelTrv::GetActuatorRow(int index) { return ProductRowOf(Sheets().GetSheetDescription(m_iActuatorSheetId), index); }

// A negative index stands for the chosen row. If none is chosen, m_iReturnRow is 0, fails the test
// for a row above 0, and nothing is clicked.
void CRViewSSelTrv::SelectReturnRow(int index)
{
    CSheetDescription* sheet = Sheets().GetSheetDescription(kReturnValveSheet);
    const int row = index < 0 ? m_iReturnRow : GetReturnRow(index);
    if (sheet && row > 0)
        OnCellClicked(sheet, sheet->GetClickColumn(), row);
}

// Choosing another supply valve sets m_iActuatorRow back to 0, so a negative index does nothing
// until an actuator is chosen again.
void CRViewSSelTrv::SelectActuatorRow(int index)
{
    CSheetDescription* sheet = Sheets().GetSheetDescription(m_iActuatorSheetId);
    const int row = index < 0 ? m_iActuatorRow : GetActuatorRow(index);
    if (sheet && row > 0)
        OnCellClicked(sheet, sheet->GetClickColumn(), row);
}

// With a negative index the click lands on the chosen valve, the way to withdraw it: that row
// holds the rows button or is the only one.
void CRViewSSelTrv::SelectSupplyRow(int index)
{
    CSheetDescription* sheet = GetSupplySheet();
    const int row = index < 0 ? m_iSupplyRow : GetSupplyRow(index);
    if (sheet && row > 0)
        OnCellClicked(sheet, sheet->GetClickColumn(), row);
}
