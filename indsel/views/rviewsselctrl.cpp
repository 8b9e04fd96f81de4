/*
 * Shows suggested control valves on one sheet and, for the chosen valve, its accessories,
 * actuators and adapters on dependent sheets, then writes the choice into a project record.
 * Suggest builds the valve sheet and chooses an edited record's valve through OnProductClicked,
 * the same path as a click. Valve rows are written in steps that share a ValveSheetState:
 * BeginValveRow opens a row, EndValveRow anchors its product, and CloseValveRows uses the counts
 * gathered on the way. Choosing a valve forgets the pointers into the dependent sheets before
 * these are rebuilt. Suggestions are found by product pointer, so they last as long as the
 * dialog's list is held.
 */
#include "indsel/views/rviewsselctrl.h"

#include "app/lefttabselmanager.h"
#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/pipe.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/waitcursor.h"
#include "project/selectpipe.h"
#include "project/selparameter.h"
#include "project/sselctrl.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"
#include "selection/selectctrllist.h"
#include "ui/textpattern.h"

namespace {

// A close-off characteristic whose first integer is 1 belongs to a rotary valve (the numbering of
// the actuators' opening type), whose stroke is an angle.
constexpr int kCtrlRotaryCloseOff = 1;

// Default widths in the grid's character units, columns 1 to 29 and 1 to 12.
constexpr double kCtrlValveWidths[CRViewSSelCtrl::ColLast] = {4, 2, 2, 16, 6, 12, 14, 12, 10, 6, 8, 6, 4, 2, 2,
                                                              2, 6, 6, 6, 6, 6, 10, 7, 8, 1, 8, 8, 8, 1};
// The array bounds are the last column numbers: one width too many does not compile, while a
// missing one becomes 0.
constexpr double kCtrlActuatorWidths[CRViewSSelCtrl::ActColLast] = {4, 2, 2, 30, 15, 10, 10, 20, 20, 20, 15, 1};

// The header of a valve column: row 3 text id, row 4 the unit's quantity (-1 none, -2 its own
// text id).
struct CtrlColumn {
    int Col;
    int HeaderId;
    int Quantity;
    // Used when Quantity is -2 and 0 in the other entries.
    int UnitTextId;
};
using C = CRViewSSelCtrl;
// The flow coefficient and stroke columns are absent because their headings depend on the user's
// unit and on the first valve; FillValveSheet writes them itself. For ColLeakage row 4 gets text
// 22874, for ColDp it gets the user's unit of differential pressure.
constexpr CtrlColumn kCtrlColumns[] = {
    {C::ColName, 22783, -1, 0},           {C::ColFc, 22997, PHYS_DIFFPRESS, 0},
    {C::ColMaterial, 22784, -1, 0},       {C::ColConnection, 22785, -1, 0},
    {C::ColVersion, 22786, -1, 0},        {C::ColSize, 22787, -1, 0},
    {C::ColPN, 22788, -1, 0},             {C::ColRangeability, 22887, -1, 0},
    {C::ColLeakage, 22873, -2, 22874},    {C::ColPresetting, 22998, -2, 23022},
    {C::ColDp, 22790, PHYS_DIFFPRESS, 0}, {C::ColDpFullOpen, 10131, PHYS_DIFFPRESS, 0},
    {C::ColDpHalfOpen, 10143, PHYS_DIFFPRESS, 0}, {C::ColDplRange, 21671, PHYS_DIFFPRESS, 0},
    {C::ColDpMax, 24520, PHYS_DIFFPRESS, 0},      {C::ColTemp, 23397, PHYS_TEMP, 0},
    {C::ColPipeName, 22799, -1, 0},       {C::ColPipeLinDp, 22804, PHYS_LINDP, 0},
    {C::ColPipeV, 22805, PHYS_VELOCITY, 0},
};

QString CtrlUnitName(int quantity) { return CreateUnitDB().GetDefaultUnitName(quantity); }

// A missing valve or close-off characteristic counts as not rotary, so its stroke is treated as a
// length.
bool IsRotary(const CDB_ControlValve* valve)
{
    const CDB_CloseOffChar* closeOff = valve ? valve->GetCloseOffChar() : nullptr;
    return closeOff && closeOff->GetFirstInt() == kCtrlRotaryCloseOff;
}

// The two data bands of a row: columns 3 to 24 and 26 to 28.
void CtrlBorder(CSSheet* grid, int row, int sides, quint32 colour)
{
    grid->SetBorder(C::ColCheck, row, C::ColTemp, row, true, sides, SS_BORDER_STYLE_SOLID, colour);
    grid->SetBorder(C::ColPipeName, row, C::ColPipeV, row, true, sides, SS_BORDER_STYLE_SOLID, colour);
}

// The window record of the view's widths.
int CtrlWidthWindow(int viewIndex)
{
    // The case labels are view indexes, the results are record numbers: view 13 uses record 2,
    // while record 13 serves every view index without a case. Changing a result makes a view look
    // for its saved widths under another number.
    switch (viewIndex) {
    case 13: return 2;
    case 14: return 4;
    case 15: return 0;
    case 21: return 9;
    default: return 13;
    }
}

} // namespace

CRViewSSelCtrl::CRViewSSelCtrl(int viewIndex, QWidget* parent) : CRViewSSelSS(viewIndex, parent) {}

CRViewSSelCtrl::~CRViewSSelCtrl() = default;

// The pointers into the sheets under the valve, which are rebuilt.
void CRViewSSelCtrl::ForgetDependentSheets()
{
    // The chosen valve's row and its rows button are kept, because the valve sheet itself stays
    // and OnProductClicked still needs the old row to untick it.
    m_iSelectedActuatorRow = 0;
    m_pValveAccessoryGroupButton = m_pAdapterGroupButton = nullptr;
    m_pActuatorAccessoryGroupButton = m_pSetAccessoryGroupButton = nullptr;
    m_pActuatorRowsButton = nullptr;
    m_ValveAccessoryBoxes.clear();
    m_AdapterBoxes.clear();
    m_ActuatorAccessoryBoxes.clear();
    m_SetAccessoryBoxes.clear();
    m_pRememberedAdapter = nullptr;
    // Zero stands for no chosen cell, as on the valve sheet, where this variable holds the address
    // of a cell. An actuator sheet that still exists must not go on naming a choice while the
    // sheets are rebuilt.
    if (CSheetDescription* actuators = Sheets().GetSheetDescription(kActuatorSheet))
        actuators->SetUserVariable(SV_SELECTED_PRODUCT, 0);
}

bool CRViewSSelCtrl::HoldsList(const CSelectedProductList* list) const
{
    return list && static_cast<const CSelectedProductList*>(m_pList) == list;
}

void CRViewSSelCtrl::Reset()
{
    // Beyond what ForgetDependentSheets drops, the valve row, the valve rows button and the list
    // go too. All of it happens before the base's Reset, so that no member still refers to a
    // sheet's cells by then.
    m_iSelectedValveRow = 0;
    m_iSelectedActuatorRow = 0;
    m_ValveAccessoryBoxes.clear();
    m_AdapterBoxes.clear();
    m_ActuatorAccessoryBoxes.clear();
    m_SetAccessoryBoxes.clear();
    m_pValveRowsButton = nullptr;
    m_pValveAccessoryGroupButton = nullptr;
    m_pAdapterGroupButton = nullptr;
    m_pActuatorAccessoryGroupButton = nullptr;
    m_pSetAccessoryGroupButton = nullptr;
    m_pActuatorRowsButton = nullptr;
    m_pRememberedAdapter = nullptr;
    // The dialog may free the list once the view is empty.
    m_pList = nullptr;
    CRViewSSelSS::Reset();
}

// Reads slot 3 of the control properties; PushPullOf reads slot 4. A valve without properties gets
// the undefined value, so callers need no null test.
int CRViewSSelCtrl::CharacteristicOf(const CDB_ControlValve* valve)
{
    const CDB_ControlProperties* props = valve ? valve->GetCtrlProp() : nullptr;
    return props ? props->GetValue(3) : kCharUndefined;
}

int CRViewSSelCtrl::PushPullOf(const CDB_ControlValve* valve)
{
    const CDB_ControlProperties* props = valve ? valve->GetCtrlProp() : nullptr;
    return props ? props->GetValue(4) : kPushPullNone;
}

CDB_ControlValve* CRViewSSelCtrl::GetSelectedCv()
{
    return dynamic_cast<CDB_ControlValve*>(ChosenProductOf(GetValveSheet()));
}

CDB_Product* CRViewSSelCtrl::GetSelectedProduct()
{
    return GetSelectedCv();
}

CDB_Actuator* CRViewSSelCtrl::GetSelectedActuator()
{
    return dynamic_cast<CDB_Actuator*>(ChosenProductOf(Sheets().GetSheetDescription(kActuatorSheet)));
}

CSelectCtrlList* CRViewSSelCtrl::GetCurrentSelectList() const
{
    return dynamic_cast<CSelectCtrlList*>(m_pList);
}

// The parameters come with the list, so there are none after Reset; callers test for null.
CDS_TechnicalParameter* CRViewSSelCtrl::GetTechParams() const
{
    return m_pList ? m_pList->GetpTechParam() : nullptr;
}

// The first entry with this product decides: if it is not a CSelectedValve the result is null, and
// later entries are not tried.
CSelectedValve* CRViewSSelCtrl::FindSuggestion(const CData* product) const
{
    if (!m_pList || !product)
        return nullptr;
    for (const auto& [key, selected] : m_pList->GetSelected()) {
        (void)key;
        if (selected && selected->GetIDPtr().MP == product)
            return dynamic_cast<CSelectedValve*>(selected);
    }
    return nullptr;
}

// In set mode a valve that is part of a set counts as selected once an actuator is chosen too. The
// same valve outside set mode counts at once, and so does a valve without a set in set mode.
bool CRViewSSelCtrl::IsProductSelected()
{
    CDB_ControlValve* valve = GetSelectedCv();
    if (!valve)
        return false;
    if (!IsSetMode() || !valve->GetPartOfaSet())
        return true;
    return GetSelectedActuator() != nullptr;
}

// ---- Suggest --------------------------------------------------------------------------------

void CRViewSSelCtrl::Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption)
{
    // Runs before the type test below, so a record of another kind leaves an empty view and not
    // the rows of the previous list.
    Reset();
    CWaitCursor wait;
    if (edited && !dynamic_cast<CDS_SSelCtrl*>(edited)) {
        viewport()->update();
        return;
    }
    m_pList = list;
    m_bKindOption = kindOption;
    m_bEditMode = edited && editMode;
    auto* editedValve = edited ? dynamic_cast<CDB_ControlValve*>(edited->GetProductIDPtr().MP) : nullptr;
    const int row = FillValveSheet(editedValve);
    CSheetDescription* sheet = GetValveSheet();
    if (sheet && sheet->GetSSheetPointer()) {
        // Without an edited valve, or when its cell is not found, the other branch just moves to
        // the first valve row and chooses nothing.
        CCellDescriptionProduct* cell =
            edited && row >= 0 && editedValve ? FindCellDescriptionProduct(row, editedValve, sheet) : nullptr;
        if (cell) {
            // The lower priorities unfold first, so that choosing folds them with the others.
            ShowAllPrioritiesIfHidden(sheet, row);
            // The click fills the dependent sheets and their check boxes, so it has to come before
            // ReTickEdited, which ticks those boxes.
            OnProductClicked(sheet, cell, ColName, row);
            ReTickEdited(edited);
        } else {
            SelectCell(sheet, ColName, kFirstRow, false);
        }
    }
    OnSuggestDone(edited);
    RepositionSheets(true);
    SetSheetsRedraw(true);
    // Set after the sheets are complete, because OnTextTipFetch gives no tips before the view is
    // filled.
    SetFilled(true);
    viewport()->update();
}

// The stored accessories ticked again: valve accessories (0) and adapters (1), then the stored
// actuator chosen with its accessories; the set's (2) are left to the rules.
void CRViewSSelCtrl::ReTickEdited(CDS_SSel* edited)
{
    // The static cast relies on Suggest having turned away records of other classes; a new caller
    // must make the same check.
    auto* record = static_cast<CDS_SSelCtrl*>(edited);
    CAccessoryList stored = record->GetAccessoryList();
    // An item of category -1 marks the end of the list, so no stored accessory may use that
    // number.
    for (CAccessoryList::AccessoryItem item = stored.GetFirst(); item.Category != -1; item = stored.GetNext()) {
        auto* accessory = dynamic_cast<CDB_Accessory*>(item.IDPtr.MP);
        if (item.Category == 0) {
            VerifyCheckboxAccessories(accessory, true, &m_ValveAccessoryBoxes, false);
        } else if (item.Category == 1) {
            VerifyCheckboxAccessories(accessory, true, &m_AdapterBoxes, false);
            // Adapters are also reported as checked, which the valve accessories above are not.
            OnAccessoryChecked(accessory, true);
        }
    }
    CSheetDescription* actuators = Sheets().GetSheetDescription(kActuatorSheet);
    CData* actuator = record->GetActuatorIDPtr().MP;
    const int actuatorRow = ProductRowOf(actuators, actuator);
    // Without a row for the stored actuator there is nothing to click, and its accessories are not
    // ticked either.
    if (actuatorRow < 0)
        return;
    // The actuator is chosen before the loop below looks for its accessories in
    // m_ActuatorAccessoryBoxes.
    if (CCellDescriptionProduct* cell = FindCellDescriptionProduct(actuatorRow, actuator, actuators))
        OnProductClicked(actuators, cell, ColName, actuatorRow);
    CAccessoryList storedActuator = record->GetActrAccessoryList();
    for (CAccessoryList::AccessoryItem item = storedActuator.GetFirst(); item.Category != -1;
         item = storedActuator.GetNext())
        VerifyCheckboxAccessories(dynamic_cast<CDB_Accessory*>(item.IDPtr.MP), true, &m_ActuatorAccessoryBoxes,
                                  false);
}

// ---- The valve sheet ------------------------------------------------------------------------

int CRViewSSelCtrl::FillValveSheet(CDB_ControlValve* valveToSelect)
{
    (void)valveToSelect;
    // Builds the frame alone: heading rows, widths, selection columns and headings, without any
    // valve row. The result is 0 with a grid and -1 without one; Suggest looks for an edited valve
    // when it is 0 or more.
    CSheetDescription* sheet = CreateSSheet(kValveSheet);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return -1;
    InitResultGrid(grid);
    SSSetMaxCols(grid, ColLast);
    SSSetMaxRows(grid, 4);
    grid->SetTextPattern(5);
    grid->SetStaticText(1, 1, ColLast, 4, QString(), kStaticCellStyle);
    const double heights[4] = {6.375, 19.125, 25.5, 15.3};
    for (int r = 0; r < 4; ++r)
        SSSetRowHeight(grid, r + 1, heights[r]);
    sheet->SetSelectionRange(kFirstRow - 4, 4, 1, SD_ROW_MODE);
    // Defaults are filled in when this sheet has no remembered widths yet, and the loop below
    // applies whichever set is there.
    if (!m_RememberedWidths.contains(kValveSheet))
        InitColumnWidths(kValveSheet);
    const QMap<quint16, int> widths = m_RememberedWidths.value(kValveSheet);
    for (auto it = widths.begin(); it != widths.end(); ++it)
        sheet->SetColWidthInPixels(it.key(), it.value());
    sheet->SetHighlightColumns(ColCheck, ColTemp);
    sheet->SetClickColumn(ColName);
    sheet->AddSelectionColumn(ColPointer);

    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    for (const CtrlColumn& c : kCtrlColumns) {
        grid->SetCellTextByID(c.Col, 3, c.HeaderId);
        // A quantity of -1 passes neither test, so row 4 of that column stays empty.
        if (c.Quantity == -2)
            grid->SetCellTextByID(c.Col, 4, c.UnitTextId);
        else if (c.Quantity >= 0)
            grid->SetCellText(c.Col, 4, CtrlUnitName(c.Quantity));
    }
    // Kvs or Cv by the user's unit of the valve coefficient.
    grid->SetCellTextByID(ColKvs, 3, CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0 ? 22841 : 22789);
    grid->SetCellTextByID(ColStroke, 3, 22806);
    // The first suggestion decides the stroke unit in the heading for the whole sheet, whereas
    // WriteControlCells looks at the product of each row. Without suggestions the heading shows
    // the length unit.
    const CSelectedBase* first =
        m_pList && !m_pList->GetSelected().empty() ? m_pList->GetSelected().begin()->second : nullptr;
    if (IsRotary(first ? dynamic_cast<CDB_ControlValve*>(first->GetIDPtr().MP) : nullptr))
        grid->SetCellTextByID(ColStroke, 4, 22809);
    else
        grid->SetCellText(ColStroke, 4, CtrlUnitName(PHYS_DIAMETER));
    CtrlBorder(grid, 4, SS_BORDER_BOTTOM, SS_COLOR_NEUTRAL);
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
    return 0;
}

// Opens the row of one valve and returns its number. The first valve flagged eNotBestPriority puts
// a separator row ahead of itself, so flagged valves have to come after all others: CloseValveRows
// folds everything below the separator. Three best and two lower valves leave state.rows at 6,
// separator included, and state.lower at 2.
int CRViewSSelCtrl::BeginValveRow(CSheetDescription* sheet, const CSelectedValve* valve,
                                  const CDB_ControlValve* product, ValveSheetState& state)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    if (valve->IsFlagSet(CSelectedBase::eNotBestPriority)) {
        if (!state.separator) {
            sheet->AddRows(1, false);
            state.separator = sheet->GetLastRow();
            CtrlBorder(grid, state.separator, SS_BORDER_TOP | SS_BORDER_BOTTOM, RV_COLOR_BLACK);
            ++state.rows;
        }
        ++state.lower;
    }
    sheet->AddRows(1, true);
    const int row = sheet->GetLastRow();
    ++state.rows;
    grid->SetTextPattern(5);
    // The whole row becomes static text first; the check box and the set box follow, as the static
    // text would otherwise replace them.
    grid->SetStaticText(1, row, ColLast, row, QString(), kStaticCellStyle);
    grid->SetForeColor(1, row, ColLast, row, RV_COLOR_BLACK, false);
    grid->SetCheckBox(ColCheck, row, QString(), false, true);
    if (IsSetMode() && product->GetPartOfaSet()) {
        if (CCDButtonBox* box = CreateButtonBox(ColSet, row, 0, sheet)) {
            box->Show(true);
            // One such box in any row is enough for CloseValveRows to show the set column in set
            // mode.
            state.setBox = true;
        }
    }
    return row;
}

void CRViewSSelCtrl::WriteControlCells(CSSheet* grid, int row, const CDB_ControlValve* product, int charPicture,
                                       ValveSheetState& state)
{
    grid->SetCellText(ColRangeability, row, product->GetRangeabilityStr());
    // The rate is stored as a fraction and shown times 100: 0.0005 goes to the formatter as 0.05.
    grid->SetCellText(ColLeakage, row, FormatDouble(product->GetLeakageRate() * 100.0, 3, 0, true));
    // A rotary stroke is an angle and is written without unit conversion, while a linear one goes
    // through the user's unit of length.
    if (IsRotary(product))
        grid->SetCellText(ColStroke, row, FormatDouble(product->GetStroke(), 3, 0, true));
    else
        grid->SetCellText(ColStroke, row, Value(PHYS_DIAMETER, product->GetStroke(), false));
    // A picture passed by the caller wins; 0 asks for the one that fits the product's
    // characteristic.
    if (!charPicture) {
        switch (CharacteristicOf(product)) {
        case kCharLinear: charPicture = PIC_LINEAR; break;
        case kCharEqualPercentage: charPicture = PIC_EQUAL_PERCENTAGE; break;
        default: charPicture = PIC_UNDEFINED_CHARACTERISTIC; break;
        }
    }
    // Stays true once any row has a defined characteristic, so later rows cannot take it back.
    state.charUsed = state.charUsed || charPicture != PIC_UNDEFINED_CHARACTERISTIC;
    grid->SetPictureFromResource(charPicture, ColCharPicture, row, ColCharPicture, row, false);
    switch (PushPullOf(product)) {
    case kPushToClose:
        grid->SetPictureFromResource(PIC_PUSH_TO_CLOSE, ColPushPull, row, ColPushPull, row, false);
        state.pushPullUsed = true;
        break;
    case kPullToClose:
        grid->SetPictureFromResource(PIC_PULL_TO_CLOSE, ColPushPull, row, ColPushPull, row, false);
        state.pushPullUsed = true;
        break;
    default:
        // Kept apart from pushPullUsed, because a sheet may mix valves with and without a closing
        // direction and then both flags are set.
        state.pushPullMissing = true;
        break;
    }
}

// Deleted is tested before not available, so a product that is both gets the deleted remark. The
// remarks use the error colour, and the colour passed in applies to a plain name alone.
void CRViewSSelCtrl::WriteName(CSheetDescription* sheet, int row, const CDB_ControlValve* product, quint32 colour)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    if (product->IsDeleted()) {
        sheet->AddRemark(product->GetName(), ColName, row, REMARK_DELETED, RV_COLOR_ERROR);
    } else if (!product->IsAvailable()) {
        sheet->AddRemark(product->GetName(), ColName, row, REMARK_NOT_AVAILABLE, RV_COLOR_ERROR);
    } else {
        grid->SetCellText(ColName, row, product->GetName());
        SetTextColor(grid, ColName, row, colour);
    }
}

void CRViewSSelCtrl::WriteFacts(CSSheet* grid, int row, const CDB_ControlValve* product, quint32 colour)
{
    const std::pair<int, QString> facts[] = {{ColMaterial, product->GetBodyMaterial()},
                                             {ColConnection, product->GetConnect()},
                                             {ColVersion, product->GetVersion()},
                                             {ColSize, product->GetSize()},
                                             {ColPN, product->GetPN()}};
    for (const auto& [col, text] : facts) {
        grid->SetCellText(col, row, text);
        SetTextColor(grid, col, row, colour);
    }
}

void CRViewSSelCtrl::WriteTemperature(CSSheet* grid, int row, const CDB_ControlValve* product, quint32 colour)
{
    grid->SetCellText(ColTemp, row, product->GetTempRange(false));
    SetTextColor(grid, ColTemp, row, colour);
}

// Needs m_pList, which is used without a test. A size for which the list gives no pipe leaves the
// three cells empty.
void CRViewSSelCtrl::WritePipeCells(CSSheet* grid, int row, const CDB_ControlValve* product)
{
    CSelectPipe pipe;
    m_pList->GetPipe(product->GetSizeKey(), pipe);
    const CDB_Pipe* p = pipe.GetpPipe();
    if (!p)
        return;
    grid->SetCellText(ColPipeName, row, p->GetName());
    grid->SetCellText(ColPipeLinDp, row, Value(PHYS_LINDP, pipe.LinDp, false));
    grid->SetCellText(ColPipeV, row, Value(PHYS_VELOCITY, pipe.U, false));
    if (const CDS_TechnicalParameter* tech = GetTechParams()) {
        using F = CDS_TechnicalParameter;
        // The limits themselves are still accepted: with a range of 100 to 250 the value 250 keeps
        // its colour and 251 gets the warning. The unconverted values are compared, not the
        // displayed text. ValveSheetTip recognises a value out of range by this very colour, so
        // the two places must change together.
        if (pipe.LinDp < tech->GetValue(F::ePipeMinDp) || pipe.LinDp > tech->GetValue(F::ePipeMaxDp))
            SetTextColor(grid, ColPipeLinDp, row, RV_COLOR_WARNING);
        if (pipe.U < tech->GetValue(F::ePipeMinVel) || pipe.U > tech->GetValue(F::ePipeMaxVel))
            SetTextColor(grid, ColPipeV, row, RV_COLOR_WARNING);
    }
}

// Completes a row after the kind's own cells. A temperature flag counts as an error even if the
// caller passed none, and an error outranks best in the colours. A best valve outside its
// temperature range thus gets its name and temperature in the error colour and its facts in black.
void CRViewSSelCtrl::FinishValveRow(CSheetDescription* sheet, int row, const CSelectedValve* valve,
                                    CDB_ControlValve* product, bool error, const CDB_ControlValve* toSelect,
                                    ValveSheetState& state)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const bool temperature = valve->IsFlagSet(CSelectedBase::eTemperature);
    error = error || temperature;
    WriteTemperature(grid, row, product, temperature ? RV_COLOR_ERROR : RV_COLOR_BLACK);
    const bool best = valve->IsFlagSet(CSelectedBase::eBest);
    WriteName(sheet, row, product, error ? RV_COLOR_ERROR : best ? RV_COLOR_BEST : RV_COLOR_BLACK);
    WriteFacts(grid, row, product, best && !error ? RV_COLOR_BEST : RV_COLOR_BLACK);
    WritePipeCells(grid, row, product);
    EndValveRow(sheet, row, product, toSelect, state);
}

// The product cell in ColPointer makes the row a valve row: the tips find the product there, and
// OnProductClicked counts such cells. Of several rows with the wanted product the first is kept,
// which needs resultRow to start below 0.
void CRViewSSelCtrl::EndValveRow(CSheetDescription* sheet, int row, CDB_ControlValve* product,
                                 const CDB_ControlValve* toSelect, ValveSheetState& state)
{
    CreateCellDescriptionProduct(ColPointer, row, product, 0, sheet);
    if (toSelect && product == toSelect && state.resultRow < 0)
        state.resultRow = row;
    CtrlBorder(sheet->GetSSheetPointer(), row, SS_BORDER_BOTTOM, RV_COLOR_ROW_BORDER);
}

void CRViewSSelCtrl::CloseValveRows(CSheetDescription* sheet, const ValveSheetState& state, bool mergePipes)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    // The separator counts among the rows, as the show-all-priorities range relies on.
    sheet->SetUserParam(SV_ROW_COUNT, state.rows);
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, state.lower);
    SSShowCol(grid, ColSet, IsSetMode() && state.setBox);
    const int lastRow = sheet->GetLastRow();
    // The separator is taken off again: 6 rows with a separator are 5 valves.
    const int valves = state.separator ? state.rows - 1 : state.rows;
    // The button is made when some valves, but not all, have lower priority. With 4 rows and 3
    // lower ones, 3 valves remain and 3 < 3 fails: the separator is hidden and the valves stay
    // visible, as there would be nothing above to fold them under.
    if (state.separator && state.lower < valves) {
        CCDButtonShowAllPriorities* button =
            CreateShowAllPrioritiesButton(ColButton, state.separator, IsShowAllPriorities() ? 1 : 0, true,
                                          state.separator + 1, lastRow, sheet);
        // This applies the starting state to the rows; without it the lower-priority valves would
        // stay visible in state 0.
        if (button)
            button->Redraw();
    } else if (state.separator) {
        SSShowRow(grid, state.separator, false);
    }
    if (mergePipes)
        grid->MergeEqualRows(kFirstRow, lastRow, {ColPipeName, ColPipeLinDp, ColPipeV});
    // Without valve rows the last row is a heading row, which keeps its own border.
    if (lastRow >= kFirstRow)
        CtrlBorder(grid, lastRow, SS_BORDER_BOTTOM, RV_COLOR_BLACK);
}

// Finishes the sheet once its rows exist, since the resizing range reads the last row. If
// pipeSeries holds no table, the list's last series is used for the title, and this may be null as
// well.
void CRViewSSelCtrl::WriteValveTitle(CSheetDescription* sheet, int remarksRow, int titleId, const IDPTR& pipeSeries,
                                     int firstTitleGroupCol)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    sheet->WriteRemarks(remarksRow, ColCheck, ColGap);
    const CTable* series = dynamic_cast<CTable*>(pipeSeries.MP);
    if (!series && m_pList)
        series = m_pList->GetLastPipeSeries();
    WriteSheetTitle(sheet, ColCheck, ColTemp, titleId, ColPipeName, ColPipeV, series);
    // Drawing is switched back on once the remarks and the title are written.
    grid->SetRedraw(true);

    CResizingColumnInfo* resizing = sheet->GetResizingColumnInfo();
    resizing->SetResizingParams(true, false, kFirstRow, sheet->GetLastRow(), false);
    resizing->AddColumns(ColName, ColTemp, 3, 4, false);
    resizing->AddColumns(ColPipeName, ColPipeV, 3, 4, false);
    CreateTitleGroupButtons(firstTitleGroupCol, ColPipeV, 2, sheet);
}

void CRViewSSelCtrl::SetTextColor(CSSheet* grid, int col, int row, quint32 colour)
{
    grid->SetForeColor(col, row, col, row, colour, false);
}

// ---- Choosing -------------------------------------------------------------------------------

bool CRViewSSelCtrl::OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row)
{
    (void)col;
    // Handles clicks on the valve sheet and passes those on an actuator to OnActuatorClicked. A
    // false result means the cell is neither and nothing was changed.
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !cell)
        return false;
    if (sheet->GetSheetID() == kActuatorSheet && dynamic_cast<CDB_Actuator*>(cell->GetProduct()))
        return OnActuatorClicked(sheet, cell, row, true);
    auto* valve = dynamic_cast<CDB_ControlValve*>(cell->GetProduct());
    if (!valve || sheet->GetSheetID() != kValveSheet)
        return false;
    // Every return below has to switch drawing on again, or the grid stays frozen; a new early
    // return needs the same call.
    grid->SetRedraw(false);
    // Done before any dependent sheet is removed or refilled, so that no kept pointer outlives its
    // cell.
    ForgetDependentSheets();
    ClearFocus();
    // Valves, not rows: the lower-priority separator is no valve.
    QList<CCellDescription*> products;
    sheet->GetCellDescriptions(products, CD_PRODUCT);
    const qsizetype rows = products.size();
    // Still the previous choice, because the sheet's variable is set further down.
    if (GetSelectedCv()) {
        // A click on the chosen valve releases it. With a single valve the row need not be
        // compared, as it can be no other.
        if (rows == 1 || row == m_iSelectedValveRow) {
            ReleaseValve(sheet, grid, row);
            grid->SetRedraw(true);
            NotifySelectionChanged(IsProductSelected());
            return true;
        }
        // Another valve was chosen before: its boxes and highlight go and the sheets built for it
        // are removed before the new choice is entered.
        if (CCDButtonBox* box = GetButtonBox(ColSet, m_iSelectedValveRow, sheet))
            box->SetState(0, true);
        grid->SetCheckBox(ColCheck, m_iSelectedValveRow, QString(), false, true);
        grid->UnSelectRow(m_iSelectedValveRow, true, false);
        RemoveSheetsBelow(kValveSheet);
    }
    // The address of the chosen cell is kept as an integer. GetSelectedCv depends on it, so it is
    // set before the dependent sheets are filled.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, reinterpret_cast<qintptr>(cell));
    DeleteExpandCollapseRowsButton(m_pValveRowsButton, sheet);
    // With one valve there is no other row to hide, so no button is made.
    if (rows > 1) {
        // Folded at once: only the chosen valve stays in sight.
        m_pValveRowsButton = CreateExpandCollapseRowsButton(ColButton, row, 1, sheet->GetFirstSelectableRow(1),
                                                            sheet->GetLastSelectableRow(0), sheet);
        if (m_pValveRowsButton)
            m_pValveRowsButton->Redraw();
    }
    grid->SetCheckBox(ColCheck, row, QString(), true, true);
    grid->SelectRow(row, ColCheck, ColTemp, RV_COLOR_SELECTED, SS_COLOR_KEEP);
    FillValveAccessorySheet(valve);
    FillActuatorSheet(valve);
    FillAdapterSheet(valve);
    // The argument is null when the list holds no suggestion for this valve.
    OnValveSelected(FindSuggestion(valve));
    // Updated after the fills, so during them the member still holds the previous row, or 0 when
    // there was none.
    m_iSelectedValveRow = row;
    // When this succeeds the actuator has been chosen as well, so FocusAfterChoice on the valve
    // sheet is skipped.
    if (ChooseOnlySetActuator(valve)) {
        grid->SetRedraw(true);
        NotifySelectionChanged(IsProductSelected());
        return true;
    }
    FocusAfterChoice(sheet, ColName, row);
    grid->SetRedraw(true);
    NotifySelectionChanged(IsProductSelected());
    return true;
}

// Undoes a choice; row must be the chosen valve's row, which the test in OnProductClicked ensures.
// The caller turns drawing back on and sends the notification.
void CRViewSSelCtrl::ReleaseValve(CSheetDescription* sheet, CSSheet* grid, int row)
{
    if (CCDButtonBox* box = GetButtonBox(ColSet, row, sheet))
        box->SetState(0, true);
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
    grid->SetCheckBox(ColCheck, row, QString(), false, true);
    grid->UnSelectRow(row, true, false);
    // The button goes together with the choice, since it was made for folding the other valves
    // around this row.
    DeleteExpandCollapseRowsButton(m_pValveRowsButton, sheet);
    RemoveSheetsBelow(kValveSheet);
    m_iSelectedValveRow = 0;
    // The cell position stays on the released row, so the user does not lose the place in a long
    // list.
    SelectCell(sheet, sheet->GetClickColumn(), row, false);
}

// For the valve sheet everything after it goes. For the actuator sheet just the two sheets that
// depend on the actuator go, while the valve's accessories and adapters stay. Other sheet ids do
// nothing.
void CRViewSSelCtrl::RemoveSheetsBelow(int sheetId)
{
    if (sheetId == kValveSheet) {
        RemoveSheetsAfter(kValveSheet);
        return;
    }
    if (sheetId != kActuatorSheet || !Sheets().GetSheetDescription(kActuatorSheet))
        return;
    for (int id : {kSetAccessorySheet, kActuatorAccessorySheet})
        if (CSheetDescription* s = Sheets().GetSheetDescription(id)) {
            // The focus is dropped first, as it would otherwise point to a removed sheet.
            if (GetFocusSheet() == s)
                ClearFocus();
            Sheets().RemoveSheetDescription(id);
        }
}

// ---- Lists of the dependent sheets ----------------------------------------------------------

bool CRViewSSelCtrl::ActuatorMatches(CDB_Actuator* actuator, CDB_ControlValve* valve, bool relaxSignal,
                                     bool anyFailSafe, const IDPTR& powerSupply, const IDPTR& inputSignal,
                                     int ctrlType, int failSafe)
{
    // Matching is defined for electric actuators alone; any other kind, a missing valve or an
    // actuator that is not selectable gives false.
    auto* electric = dynamic_cast<CDB_ElectroActuator*>(actuator);
    if (!electric || !valve || !electric->IsSelectable(0))
        return false;
    CDB_ElectroActuator::CMatchCriteria criteria;
    criteria.powerSupply = powerSupply;
    criteria.inputSignal = inputSignal;
    // The wish for any fail-safe function replaces failSafe by 3, so the passed value is ignored
    // then.
    criteria.requestedFailSafe = anyFailSafe ? 3 : failSafe;
    // The valve turns the actuator's fail-safe function into that of the pair, so the same
    // actuator can match with one valve and fail with another.
    criteria.resultingFailSafe = valve->GetValveFailSafe(electric->GetFailSafe());
    criteria.signalKind = ctrlType;
    criteria.extended = relaxSignal;
    return electric->IsMatching(criteria);
}

int CRViewSSelCtrl::GetCvAdapterList(CDB_ControlValve* valve, CRankList* list, CDB_RuledTableBase** rules,
                                     const IDPTR& power, const IDPTR& signal, int failSafe, int ctrlType,
                                     bool relaxed, bool packages)
{
    CKelDatabase* db = GetpKELDB();
    if (!valve || !list || !db)
        return 0;
    // No actuator is known at this point, so resultingFailSafe is not filled in as ActuatorMatches
    // does.
    CDB_ElectroActuator::CMatchCriteria criteria;
    criteria.powerSupply = power;
    criteria.inputSignal = signal;
    criteria.requestedFailSafe = failSafe;
    criteria.signalKind = ctrlType;
    criteria.extended = relaxed;
    return db->GetCvAdapterList(valve, list, rules, criteria, packages, kSelectionContext);
}

// Asks for the adapters without a particular wish: empty ids for supply and signal, -1 for
// fail-safe function and signal kind, relaxed matching and no packages.
int CRViewSSelCtrl::GetAdapterList(CDB_ControlValve* valve, CRankList* list, CDB_RuledTableBase** rules)
{
    return GetCvAdapterList(valve, list, rules, IDPTR(), IDPTR(), -1, -1, true, false);
}

int CRViewSSelCtrl::GetActuatorAccessoryList(CDB_Actuator* actuator, CRankList* list, CDB_RuledTableBase** rules)
{
    if (!list)
        return 0;
    // Emptied before the tests, so an actuator without an accessory group returns 0 and leaves no
    // entries of an earlier actuator.
    list->PurgeAll();
    CKelDatabase* db = GetpKELDB();
    auto* group = actuator ? dynamic_cast<CDB_RuledTableBase*>(actuator->GetActAccessGroupIDPtr().MP) : nullptr;
    if (!group || !db)
        return 0;
    // Written on success alone; a caller has to initialise its pointer, because a return of 0 may
    // leave it untouched.
    if (rules)
        *rules = group;
    return db->GetAccessoryList(list, group, kSelectionContext);
}

int CRViewSSelCtrl::GetSetAccessoryList(CDB_ControlValve* valve, CDB_Actuator* actuator, CRankList* list,
                                        CDB_RuledTableBase** rules)
{
    if (!list)
        return 0;
    list->PurgeAll();
    CKelDatabase* db = GetpKELDB();
    // Each link is needed for the next: a valve that is part of a set, its set table, the set
    // found by the ids of both products, and that set's accessory table. If one is missing the
    // list stays empty and the result is 0.
    CTableSet* sets = valve && actuator && valve->GetPartOfaSet() ? valve->GetActrSetTab() : nullptr;
    CDB_Set* set = sets && db ? sets->FindSet(valve->GetID(), actuator->GetID()) : nullptr;
    auto* group = set ? dynamic_cast<CDB_RuledTableBase*>(set->GetAccessoryTableIDPtr().MP) : nullptr;
    if (!group)
        return 0;
    if (rules)
        *rules = group;
    return db->GetAccessoryList(list, group, kSelectionContext);
}

// ---- Select ---------------------------------------------------------------------------------

void CRViewSSelCtrl::FillInSelected(CDS_SSel* record)
{
    auto* ctrl = dynamic_cast<CDS_SSelCtrl*>(record);
    if (!ctrl)
        return;
    // Set once to what it ends as: clearing first would mark an unchanged record modified.
    CDB_Actuator* actuator = GetSelectedCv() ? GetSelectedActuator() : nullptr;
    // An actuator counts only together with a valve; otherwise an empty id is written.
    ctrl->SetActrIDPtr(actuator ? actuator->GetIDPtr() : IDPTR());
    // The removal runs ahead of the test for a valve, so it also takes place when none is chosen;
    // the product id then stays as it was.
    ctrl->GetAccessoryList().Remove(-1);
    ctrl->GetActrAccessoryList().Remove(-1);
    CDB_ControlValve* valve = GetSelectedCv();
    if (!valve)
        return;
    ctrl->SetProductIDPtr(valve->GetIDPtr());
    // Without a matching suggestion the record keeps its former setting.
    if (const CSelectedValve* suggestion = FindSuggestion(valve))
        ctrl->SetSetting(suggestion->GetSetting());
    // ReTickEdited reads categories 0 and 1 back into the same groups of boxes, so a changed
    // number has to be changed there too.
    const std::pair<const std::vector<CCDBCheckboxAccessory*>*, int> groups[] = {
        {&m_ValveAccessoryBoxes, 0}, {&m_AdapterBoxes, 1}, {&m_SetAccessoryBoxes, 2}};
    for (const auto& [boxes, category] : groups)
        for (const CCDBCheckboxAccessory* box : *boxes)
            if (box->IsChecked() && box->GetAccessory())
                ctrl->GetAccessoryList().Add(box->GetAccessory()->GetIDPtr(), category, box->GetRuledTable());
    if (m_pList && ctrl->GetpSelPipe())
        m_pList->GetPipe(valve->GetSizeKey(), *ctrl->GetpSelPipe());
    // Actuator accessories have their own list in the record, so their category 0 does not clash
    // with that of the valve accessories.
    if (actuator) {
        for (const CCDBCheckboxAccessory* box : m_ActuatorAccessoryBoxes)
            if (box->IsChecked() && box->GetAccessory())
                ctrl->GetActrAccessoryList().Add(box->GetAccessory()->GetIDPtr(), 0, box->GetRuledTable());
    }
}

// ---- Tips -----------------------------------------------------------------------------------

QString CRViewSSelCtrl::Value(int quantity, double si, bool withUnit)
{
    // The number is formatted without its unit, and the name is appended from CtrlUnitName, the
    // source of the heading units as well.
    QString out = FormatPhysValue(quantity, si, false);
    if (withUnit)
        out += QLatin1Char(' ') + CtrlUnitName(quantity);
    return out;
}

QString CRViewSSelCtrl::Compose(int textId, const QString& detail)
{
    QString out;
    FormatStringById1(out, textId, detail);
    return out;
}

QString CRViewSSelCtrl::ValveSheetTip(CSheetDescription* sheet, int col, int row, CDB_ControlValve* product,
                                      const CSelectedValve* valve)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const CDS_TechnicalParameter* tech = GetTechParams();
    switch (col) {
    case ColCharPicture: {
        static constexpr int kTips[] = {23011, 23010, 23009};
        const int kind = CharacteristicOf(product);
        // The characteristic is itself the index: 0 gives text 23011 and 2 gives 23009. Values
        // outside 0 to 2 get an empty tip and never reach the array.
        return kind >= 0 && kind <= 2 ? AppServices().LoadLocalizedString(kTips[kind]) : QString();
    }
    case ColPushPull:
        switch (PushPullOf(product)) {
        case kPushToClose: return AppServices().LoadLocalizedString(23012);
        case kPullToClose: return AppServices().LoadLocalizedString(23013);
        default: return QString();
        }
    case ColTemp:
        return valve->IsFlagSet(CSelectedBase::eTemperature) ? Compose(23449, product->GetTempRange(true)) : QString();
    case ColPipeLinDp:
    case ColPipeV: {
        // The colour set by WritePipeCells stands in for a second comparison with the limits, so a
        // value within them has no tip.
        if (!tech || quint32(grid->GetForeColor(col, row)) != RV_COLOR_WARNING)
            return QString();
        using F = CDS_TechnicalParameter;
        const bool lin = col == ColPipeLinDp;
        const int quantity = lin ? PHYS_LINDP : PHYS_VELOCITY;
        const double lo = tech->GetValue(lin ? F::ePipeMinDp : F::ePipeMinVel);
        const double hi = tech->GetValue(lin ? F::ePipeMaxDp : F::ePipeMaxVel);
        // Limits of 50 and 200 give the text [50 - 200] followed by the unit name, which is
        // written once for both.
        return Compose(lin ? 23450 : 23451, QStringLiteral("[") + Value(quantity, lo, false) + QStringLiteral(" - ")
                                                + Value(quantity, hi, false) + QStringLiteral("] ")
                                                + CtrlUnitName(quantity));
    }
    default:
        return QString();
    }
}

bool CRViewSSelCtrl::OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width,
                                    QString* text, CGridTextTipNotify& request)
{
    if (!IsFilled() || !sheet)
        return false;
    if (CRViewSSelSS::OnTextTipFetch(sheet, col, row, lineMode, width, text, request))
        return true;
    const int id = sheet->GetSheetID();
    // Answered before the test of m_pList, which is needed for the valve sheet alone.
    if (id == kActuatorSheet)
        return ShowTip(sheet, ActuatorSheetTip(sheet, col, row), width, text);
    if (id == kValveAccessorySheet || id == kActuatorAccessorySheet)
        return (col == 2 || col == 3) && ShowTip(sheet, GetTextTipForTruncatedCell(col, row, sheet), width, text);
    if (id != kValveSheet || !m_pList)
        return false;
    // Headings and the separator have no product, so the lookup gives null. The test of valve
    // below then keeps ValveSheetTip from being called with null pointers.
    auto* product = dynamic_cast<CDB_ControlValve*>(GetCellDescriptionProduct(ColPointer, row, sheet));
    const CSelectedValve* valve = FindSuggestion(product);
    return valve && ShowTip(sheet, ValveSheetTip(sheet, col, row, product, valve), width, text);
}

// ---- Widths ---------------------------------------------------------------------------------

bool CRViewSSelCtrl::InitColumnWidths(int sheetId)
{
    // Defaults exist for the valve and the actuator sheet; for any other sheet nothing is
    // remembered and the result is false.
    if (sheetId == kValveSheet)
        return RememberDefaultWidths(sheetId, kCtrlValveWidths);
    return sheetId == kActuatorSheet && RememberDefaultWidths(sheetId, kCtrlActuatorWidths);
}

void CRViewSSelCtrl::LoadColumnWidths(CDS_SelParameterBase* parameters)
{
    // Loading and saving must use the same window number, sheet ids and versions, or saved widths
    // would not be matched to their sheets.
    const int window = CtrlWidthWindow(GetOwnerId());
    LoadSheetWidths(parameters, window, kValveSheet, kValveWidthVersion);
    LoadSheetWidths(parameters, window, kActuatorSheet, kActuatorWidthVersion);
}

void CRViewSSelCtrl::SaveColumnWidths(CDS_SelParameterBase* parameters)
{
    const int window = CtrlWidthWindow(GetOwnerId());
    SaveSheetWidths(parameters, window, kValveSheet, kValveWidthVersion);
    SaveSheetWidths(parameters, window, kActuatorSheet, kActuatorWidthVersion);
}

// ---- What the tests and the dialog's tests drive ----------------------------------------------

QStringList CRViewSSelCtrl::GetNames() { return ProductNamesOf(GetValveSheet()); }

int CRViewSSelCtrl::GetValveRow(int index) { return ProductRowOf(GetValveSheet(), index); }

void CRViewSSelCtrl::SelectRow(int index)
{
    CSheetDescription* sheet = GetValveSheet();
    // A negative index means the chosen valve, and clicking that one again releases it.
    const int row = index < 0 ? m_iSelectedValveRow : GetValveRow(index);
    // An index that is already chosen returns here, because the click would release the valve
    // instead of choosing it.
    if (!sheet || row <= 0 || (index >= 0 && row == m_iSelectedValveRow && GetSelectedCv()))
        return;
    // With a negative index and nothing chosen there is nothing to release, so no click is sent.
    if (index >= 0 || GetSelectedCv())
        OnCellClicked(sheet, ColName, row);
}

void CRViewSSelCtrl::ReadDialogInputs(int category, SSelectionInputs* inputs)
{
    CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
    // Without a tab manager or a selection dialog of this category the inputs stay as the caller
    // set them.
    if (auto* dialog = tab ? dynamic_cast<CDlgSelectionBase*>(tab->GetSelectionDialog(category)) : nullptr)
        dialog->GetInputs(inputs);
}
