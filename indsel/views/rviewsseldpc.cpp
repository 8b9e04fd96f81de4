/*
 * Shows the suggested Dp controllers on a first sheet and, once one is chosen, builds its
 * accessory sheet and the sheet of the valves that go with it. Suggest resets the view, takes the
 * list, fills the controller sheet and replays the choices of an edited record through the same
 * click handlers a user reaches. The chosen cell is kept in a variable of its sheet, while row
 * numbers, box vectors and button pointers are members that have to be cleared along with it.
 * FillInSelected carries the choices back into a record. The dialog's inputs are a copy, only as
 * fresh as the last GetDialogInputs.
 */
#include "indsel/views/rviewsseldpc.h"

#include "app/lefttabselmanager.h"
#include "catalogue/accessory.h"
#include "catalogue/characteristic.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "dialogs/tools/dlginfosseldpc.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/waitcursor.h"
#include "project/selectpipe.h"
#include "project/selparameter.h"
#include "project/sseldpc.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "selection/selectdpclist.h"
#include "ui/textpattern.h"

namespace {

// Static, centred cells in the grid's edit form.
constexpr quint32 kDpCStaticStyle = 0xA20000;
// Default widths of sheet 1 in the grid's character units, columns 1 to 19.
constexpr double kDpCDefaultWidths[CRViewSSelDpC::DpCColLast] = {4, 2, 2, 14, 12, 14, 16, 6, 10, 6,
                                                                 7, 10, 7, 8, 1, 8, 8, 8, 1};
// Default widths of sheet 3, columns 1 to 20.
constexpr double kMvDefaultWidths[CRViewSSelDpC::MvColLast] = {4, 2, 2, 14, 12, 14, 12, 6, 10, 6,
                                                               6, 7, 7, 7, 8, 1, 8, 8, 8, 1};

// Header text ids (row 3) and the quantity of the unit in row 4 (-1 none, -2 the setting's text).
struct DpCHeaderColumn {
    int Col;
    int HeaderId;
    int Quantity;
};
// A column without an entry keeps the blank header cells that WriteHeaderRows gave it.
constexpr DpCHeaderColumn kDpCHeader[] = {
    {CRViewSSelDpC::ColName, 22783, -1},        {CRViewSSelDpC::ColMaterial, 22784, -1},
    {CRViewSSelDpC::ColConnection, 22785, -1},  {CRViewSSelDpC::ColVersion, 22786, -1},
    {CRViewSSelDpC::ColPN, 22788, -1},          {CRViewSSelDpC::ColSize, 22787, -1},
    {CRViewSSelDpC::DpCColPresetting, 22998, -2}, {CRViewSSelDpC::DpCColDpMin, 22034, PHYS_DIFFPRESS},
    {CRViewSSelDpC::DpCColDplRange, 21671, PHYS_DIFFPRESS}, {CRViewSSelDpC::DpCColDpMax, 24517, PHYS_DIFFPRESS},
    {CRViewSSelDpC::DpCColTemp, 23397, PHYS_TEMP}, {CRViewSSelDpC::DpCColPipeName, 22799, -1},
    {CRViewSSelDpC::DpCColPipeLinDp, 22804, PHYS_LINDP}, {CRViewSSelDpC::DpCColPipeV, 22805, PHYS_VELOCITY},
};

QString DpCUnitName(int quantity) { return CreateUnitDB().GetDefaultUnitName(quantity); }

// Both data bands of a sheet-1 row: columns 3 to 14 and 16 to 18.
void DpCBorder(CSSheet* grid, int row, int sides, quint32 colour)
{
    // Two calls rather than one, so that column 15 between the bands stays without a line.
    grid->SetBorder(CRViewSSelDpC::ColCheck, row, CRViewSSelDpC::DpCColTemp, row, true, sides, SS_BORDER_STYLE_SOLID,
                    colour);
    grid->SetBorder(CRViewSSelDpC::DpCColPipeName, row, CRViewSSelDpC::DpCColPipeV, row, true, sides,
                    SS_BORDER_STYLE_SOLID, colour);
}

void DpCSetColour(CSSheet* grid, int col, int row, quint32 colour) { grid->SetForeColor(col, row, col, row, colour, false); }

} // namespace

CRViewSSelDpC::CRViewSSelDpC(QWidget* parent) : CRViewSSelSS(kRightViewIndex, parent) { ClearSelectionState(); }

// The boxes belong to their sheets: only the vectors go.
CRViewSSelDpC::~CRViewSSelDpC() = default;

// Forgets plain pointers and deletes nothing. Reset calls it before the base class resets, so no
// member still points at a box or button whose sheet has gone.
void CRViewSSelDpC::ClearSelectionState()
{
    m_iDpCRow = 0;
    m_iMvRow = 0;
    m_DpCBoxes.clear();
    m_MvBoxes.clear();
    m_pDpCRowsButton = nullptr;
    m_pDpCGroupButton = nullptr;
    m_pMvRowsButton = nullptr;
    m_pMvGroupButton = nullptr;
    m_dDpToStabilise = -1.0;
    // The dialog may free the list once the view is empty.
    m_pList = nullptr;
}

// Compares addresses only and does not read the list. A null list never matches, not even while
// the view itself holds none.
bool CRViewSSelDpC::HoldsList(const CSelectedProductList* list) const
{
    return list && static_cast<const CSelectedProductList*>(m_pList) == list;
}

void CRViewSSelDpC::Reset()
{
    // Read first, so that the window pointer tested next is the one the dialog has now.
    GetDialogInputs();
    if (m_Inputs.pInfoDlg && m_Inputs.pInfoDlg->HasWindow())
        m_Inputs.pInfoDlg->Refresh();
    ClearSelectionState();
    CRViewSSelSS::Reset();
}

void CRViewSSelDpC::GetDialogInputs()
{
    // Starting from a default record means that without a tab or dialog the inputs fall back to
    // defaults instead of keeping the values of an earlier call.
    m_Inputs = Inputs();
    CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
    if (auto* dialog = tab ? dynamic_cast<CDlgSelectionBase*>(tab->GetSelectionDialog(CDlgIndSelDpC::kCategory))
                           : nullptr)
        dialog->GetInputs(&m_Inputs);
}

// The valve list is reached through the controller list, so it is out of reach as soon as m_pList
// is cleared.
CSelectList* CRViewSSelDpC::GetMvSelectList() const { return m_pList ? m_pList->GetMvList() : nullptr; }

// Matches by the address of the product, not by name or id. A null list or product gives null, so
// callers may pass a choice that does not exist and test only the result.
CSelectedValve* CRViewSSelDpC::FindSuggestion(const CSelectedProductList* list, const CData* product)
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

bool CRViewSSelDpC::IsSetController(const CDB_Product* dpc) const
{
    const auto* product = dynamic_cast<const CDB_KelProduct*>(dpc);
    return IsSetMode() && product && product->GetPartOfaSet();
}

// The choice is asked from the sheet, not derived from m_iDpCRow. Null means that no controller is
// chosen.
CDB_DpController* CRViewSSelDpC::GetSelectedDpC()
{
    return dynamic_cast<CDB_DpController*>(ChosenProductOf(GetDpCSheet()));
}

CDB_Product* CRViewSSelDpC::GetSelectedMv()
{
    return dynamic_cast<CDB_KelProduct*>(ChosenProductOf(GetMvSheet()));
}

// A controller alone is enough unless it is part of a set in set mode; then its valve must be
// chosen too.
bool CRViewSSelDpC::IsProductSelected()
{
    CDB_DpController* dpc = GetSelectedDpC();
    return dpc && (!IsSetController(dpc) || GetSelectedMv());
}

// ---- Suggest --------------------------------------------------------------------------------

void CRViewSSelDpC::Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption)
{
    // Has to come first: it clears m_pList and puts m_dDpToStabilise back to -1, and both are set
    // below.
    Reset();
    CWaitCursor wait;
    m_pList = dynamic_cast<CSelectDpCList*>(list);
    m_bKindOption = kindOption;
    GetDialogInputs();
    // For any other valve location the Dp stays at the -1 of the reset.
    if (m_pList && m_Inputs.iMvLoc == 0)
        m_dDpToStabilise = m_pList->GetDpl();
    auto* record = dynamic_cast<CDS_SSelDpC*>(edited);
    // Edit mode needs a record of the controller kind. The stored choices are restored below from
    // such a record whether or not editMode is set.
    m_bEditMode = record && editMode;
    const CData* editedDpC = record ? record->GetDpCIDPtr().MP : nullptr;
    const int row = FillDpCSheet(editedDpC);
    CSheetDescription* sheet = GetDpCSheet();
    if (sheet && sheet->GetSSheetPointer()) {
        CCellDescriptionProduct* cell =
            row > 0 ? FindCellDescriptionProduct(row, const_cast<CData*>(editedDpC), sheet) : nullptr;
        // An edited controller that is not among the suggestions cannot be restored. The cursor
        // then goes to the first product row, as it does without a record.
        if (!cell || !cell->GetProduct())
            SelectCell(sheet, ColName, kFirstRow, false);
        else
            RestoreEdited(sheet, cell, row, record);
    }
    RepositionSheets(true);
    SetSheetsRedraw(true);
    SetFilled(true);
    viewport()->update();
}

// The stored controller chosen again with its accessories, then its measuring valve with its own.
void CRViewSSelDpC::RestoreEdited(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row,
                                  CDS_SSelDpC* record)
{
    // The click comes before the ticks because it empties m_DpCBoxes and builds the accessory and
    // valve sheets anew; boxes ticked earlier would be lost.
    OnProductClicked(sheet, cell, sheet->GetClickColumn(), row);
    ShowAllPrioritiesIfHidden(sheet, row);
    TickStored(record->GetDpCAccessoryList(), m_DpCBoxes);
    CData* valve = record->GetProductIDPtr().MP;
    CSheetDescription* mvSheet = GetMvSheet();
    // A stored valve without a row on the new valve sheet is dropped here, and the restored
    // controller stays chosen with its accessories.
    const int mvRow = ProductRowOf(mvSheet, valve);
    if (mvRow <= 0)
        return;
    // A set's only valve came with the controller: a click would release it.
    if (GetSelectedMv() != valve)
        if (CCellDescriptionProduct* mvCell = FindCellDescriptionProduct(mvRow, valve, mvSheet))
            OnProductClicked(mvSheet, mvCell, mvSheet->GetClickColumn(), mvRow);
    ShowAllPrioritiesIfHidden(mvSheet, mvRow);
    TickStored(record->GetAccessoryList(), m_MvBoxes);
}

void CRViewSSelDpC::TickStored(const CAccessoryList& stored, std::vector<CCDBCheckboxAccessory*>& boxes)
{
    // GetFirst and GetNext are called on a copy because the stored list comes in as const. A
    // category of -1 ends the walk.
    CAccessoryList list = stored;
    for (CAccessoryList::AccessoryItem i = list.GetFirst(); i.Category != -1; i = list.GetNext())
        VerifyCheckboxAccessories(dynamic_cast<CDB_Accessory*>(i.IDPtr.MP), true, &boxes, false);
}

// ---- Sheet 1 --------------------------------------------------------------------------------

void CRViewSSelDpC::WriteHeaderRows(CSSheet* grid, int lastCol)
{
    // Blanks the four header rows across the whole width, so it must run before any header text is
    // written. Pattern 3 without bold is left set on return.
    grid->SetTextPattern(5);
    grid->SetStaticText(1, 1, lastCol, 4, QString(), kDpCStaticStyle);
    const double heights[4] = {6.375, 19.125, 25.5, 15.3};
    for (int r = 0; r < 4; ++r)
        SSSetRowHeight(grid, r + 1, heights[r]);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
}

void CRViewSSelDpC::ApplyWidths(CSheetDescription* sheet)
{
    // Remembered widths win. Defaults are asked for only when the sheet has none, so filling the
    // sheet again does not undo widths that were loaded.
    const quint16 id = quint16(sheet->GetSheetID());
    if (!m_RememberedWidths.contains(id))
        InitColumnWidths(id);
    const QMap<quint16, int> widths = m_RememberedWidths.value(id);
    for (auto it = widths.begin(); it != widths.end(); ++it)
        sheet->SetColWidthInPixels(it.key(), it.value());
}

void CRViewSSelDpC::InitDpCSheetHeader(CSheetDescription* sheet)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    SSSetMaxCols(grid, DpCColLast);
    // The sheet starts with just its four header rows; separator and product rows are appended
    // later with AddRows.
    SSSetMaxRows(grid, 4);
    WriteHeaderRows(grid, DpCColLast);
    sheet->SetSelectionRange(1, 4, 1, SD_ROW_MODE);
    ApplyWidths(sheet);
    sheet->AddSelectionColumn(DpCColPointer);
    sheet->SetClickColumn(ColName);
    sheet->SetHighlightColumns(ColCheck, DpCColTemp);
    for (const DpCHeaderColumn& c : kDpCHeader) {
        grid->SetCellTextByID(c.Col, 3, c.HeaderId);
        // In the unit row a -2 takes a text by its id and a -1 leaves the cell blank.
        if (c.Quantity == -2)
            grid->SetCellTextByID(c.Col, 4, 23022);
        else if (c.Quantity >= 0)
            grid->SetCellText(c.Col, 4, DpCUnitName(c.Quantity));
    }
    // A property index of 0 shows its column, an index of 2 hides it. Hidden columns keep their
    // numbers, so FillDpCRow writes to the same places either way. The inputs must have been
    // refreshed before this point.
    const std::pair<int, bool> shown[] = {
        {ColMaterial, m_Inputs.iMaterialIndex < 1},    {ColConnection, m_Inputs.iConnectIndex < 1},
        {ColVersion, m_Inputs.iVersionIndex < 1},      {ColPN, m_Inputs.iPNIndex < 1},
        {DpCColPresetting, m_Inputs.bDpKnown},         {DpCColDpMax, m_Inputs.bDpMaxKnown},
    };
    for (auto [col, show] : shown)
        SSShowCol(grid, col, show);
    DpCBorder(grid, 4, SS_BORDER_BOTTOM, RV_COLOR_BLACK);
}

// Returns the row of the first suggestion whose product is dpcToFind, -1 when the rows were
// written without meeting it, and 0 when there was no list, no entry or no grid. Callers therefore
// test for a row above 0.
int CRViewSSelDpC::FillDpCSheet(const CData* dpcToFind)
{
    if (!m_pList || m_pList->GetSelected().empty())
        return 0;
    CSheetDescription* sheet = CreateSSheet(kDpCSheet);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return 0;
    InitResultGrid(grid);
    // Needed before the header and the rows, since both decide by these inputs which columns are
    // shown or filled.
    GetDialogInputs();
    InitDpCSheetHeader(sheet);
    sheet->SetUserParam(SV_ROW_COUNT, 0);
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, 0);
    sheet->ClearRemarks();

    int products = 0, lower = 0, separator = 0, found = -1;
    bool anySet = false;
    for (const auto& [key, selected] : m_pList->GetSelected()) {
        (void)key;
        auto* suggestion = dynamic_cast<CSelectedValve*>(selected);
        auto* dpc = suggestion ? dynamic_cast<CDB_DpController*>(suggestion->GetIDPtr().MP) : nullptr;
        if (!dpc)
            continue;
        anySet = anySet || dpc->GetPartOfaSet();
        // One separator row goes in before the first lower-priority product. This relies on the
        // list's order: a best-priority product coming after it would land below the separator.
        if (suggestion->IsFlagSet(CSelectedBase::eNotBestPriority)) {
            if (!separator) {
                sheet->AddRows(1, false);
                separator = sheet->GetLastRow();
                DpCBorder(grid, separator, SS_BORDER_TOP | SS_BORDER_BOTTOM, RV_COLOR_BLACK);
            }
            ++lower;
        }
        const int row = FillDpCRow(sheet, suggestion, dpcToFind);
        if (row > 0 && found < 0)
            found = row;
        ++products;
    }
    // Whether a set is among the products is known only after the loop, so the column is shown or
    // hidden here.
    SSShowCol(grid, ColSet, IsSetMode() && anySet);
    sheet->SetUserParam(SV_ROW_COUNT, products);
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, lower);
    FinishProductSheet(sheet, separator, products, lower, 21637, false);
    return found;
}

int CRViewSSelDpC::AddProductRow(CSheetDescription* sheet, const CDB_KelProduct* product, int lastCol)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    sheet->AddRows(1, true);
    const int row = sheet->GetLastRow();
    grid->SetTextPattern(5);
    // Blanks the whole row and sets it to black, so it has to run before the cells are written.
    // The check box then replaces the blank cell in its column.
    grid->SetStaticText(1, row, lastCol, row, QString(), kDpCStaticStyle);
    grid->SetForeColor(1, row, lastCol, row, RV_COLOR_BLACK, false);
    // The set box starts in state 0; SetSetBoxes switches it once controller and valve are chosen
    // together.
    if (IsSetMode() && product->GetPartOfaSet())
        if (CCDButtonBox* box = CreateButtonBox(ColSet, row, 0, sheet))
            box->Show(true);
    grid->SetCheckBox(ColCheck, row, QString(), false, true);
    return row;
}

// The row is added whatever dpcToFind is. The result is the row number for the controller looked
// for, 0 for another one, and -1 when no row was added.
int CRViewSSelDpC::FillDpCRow(CSheetDescription* sheet, CSelectedValve* s, const CData* dpcToFind)
{
    auto* dpc = dynamic_cast<CDB_DpController*>(s->GetIDPtr().MP);
    if (!dpc)
        return -1;
    CSSheet* grid = sheet->GetSSheetPointer();
    const int row = AddProductRow(sheet, dpc, DpCColLast);
    // The dash stands until UpdateDpCPresettings works out a setting, which takes a chosen valve.
    grid->SetCellText(DpCColPresetting, row, QStringLiteral("-"));
    const CDS_TechnicalParameter* tech = m_pList->GetpTechParam();
    bool faulty = false;

    // The Dp min is the controller's Dp fully open at the design flow.
    grid->SetCellText(DpCColDpMin, row, FormatPhysValue(PHYS_DIFFPRESS, s->GetValue1(), false, 3));
    // Too small a Dp only warns. With a minimum of 5 and a value of 3 the cell changes colour, but
    // faulty stays false and the name can still be green.
    if (tech && tech->GetValue(CDS_TechnicalParameter::eDpCMinDp) > s->GetValue1())
        DpCSetColour(grid, DpCColDpMin, row, RV_COLOR_WARNING);
    grid->SetCellText(DpCColDplRange, row, dpc->FormatDplRange(false));
    if (s->IsFlagSet(CSelectDpCList::eDplHigh | CSelectDpCList::eDplLow)) {
        faulty = true;
        DpCSetColour(grid, DpCColDplRange, row, RV_COLOR_ERROR);
    }
    if (m_Inputs.bDpMaxKnown) {
        grid->SetCellText(DpCColDpMax, row, FormatPhysValue(PHYS_DIFFPRESS, dpc->GetDpmax(), false, 3));
        // Reaching the limit exactly is allowed: 350 against a controller limit of 350 passes, 400
        // makes the row faulty. Without a known maximum neither the cell nor the check is made.
        if (m_Inputs.dDpMax > dpc->GetDpmax()) {
            faulty = true;
            DpCSetColour(grid, DpCColDpMax, row, RV_COLOR_ERROR);
        }
    }
    grid->SetCellText(DpCColTemp, row, dpc->GetTempRange(false));
    if (s->IsFlagSet(CSelectedBase::eTemperature)) {
        faulty = true;
        DpCSetColour(grid, DpCColTemp, row, RV_COLOR_ERROR);
    }
    // Comes after the Dpl, Dp max and temperature checks, because faulty decides the colour of the
    // name.
    WriteProductFacts(sheet, row, dpc, s, faulty);
    WritePipeCells(grid, row, m_pList, dpc, DpCColPipeName);
    CreateCellDescriptionProduct(DpCColPointer, row, dpc, 0, sheet);
    DpCBorder(grid, row, SS_BORDER_BOTTOM, RV_COLOR_ROW_BORDER);
    return dpc == dpcToFind ? row : 0;
}

// Name (red for a faulty row, green for the best, a remark for a deleted or unavailable product)
// and the columns of body material to size.
void CRViewSSelDpC::WriteProductFacts(CSheetDescription* sheet, int row, CDB_KelProduct* product,
                                      const CSelectedValve* s, bool faulty)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const quint32 colour = faulty ? RV_COLOR_ERROR
                           : s->IsFlagSet(CSelectedBase::eBest) ? RV_COLOR_BEST
                                                                : RV_COLOR_BLACK;
    // In these two cases the name goes out with the remark in the error colour, so neither faulty
    // nor best plays a part. Deleted is tested first and wins when both hold.
    if (product->IsDeleted()) {
        sheet->AddRemark(product->GetName(), ColName, row, REMARK_DELETED, RV_COLOR_ERROR);
    } else if (!product->IsAvailable(0)) {
        sheet->AddRemark(product->GetName(), ColName, row, REMARK_NOT_AVAILABLE, RV_COLOR_ERROR);
    } else {
        grid->SetCellText(ColName, row, product->GetName());
        DpCSetColour(grid, ColName, row, colour);
    }
    // The order must follow the columns from ColMaterial on, since the loop finds each column by
    // adding the index.
    const QString facts[] = {product->GetBodyMaterial(), product->GetConnect(), product->GetVersion(),
                             product->GetPN(), product->GetSize()};
    for (int i = 0; i < 5; ++i) {
        grid->SetCellText(ColMaterial + i, row, facts[i]);
        // In a faulty row only the name is red; these facts go black, even for the best product.
        DpCSetColour(grid, ColMaterial + i, row, faulty ? RV_COLOR_BLACK : colour);
    }
}

void CRViewSSelDpC::WritePipeCells(CSSheet* grid, int row, const CSelectPipeList* list,
                                   const CDB_KelProduct* product, int firstCol)
{
    CSelectPipe pipe;
    // The pipe is looked up by the product's size. When none is found, the three pipe cells stay
    // blank.
    list->GetPipe(product->GetSizeKey(), pipe);
    const CDB_Pipe* p = pipe.GetpPipe();
    if (!p)
        return;
    grid->SetCellText(firstCol, row, p->GetName());
    grid->SetCellText(firstCol + 1, row, FormatPhysValue(PHYS_LINDP, pipe.LinDp, false));
    grid->SetCellText(firstCol + 2, row, FormatPhysValue(PHYS_VELOCITY, pipe.U, false));
    if (const CDS_TechnicalParameter* tech = list->GetpTechParam()) {
        using F = CDS_TechnicalParameter;
        // The limits themselves are allowed: for a range of 0.2 to 1.0 a value of 1.0 stays black
        // and 1.2 is marked. Pressure drop and velocity are judged separately, each marking only
        // its own cell.
        if (pipe.LinDp < tech->GetValue(F::ePipeMinDp) || pipe.LinDp > tech->GetValue(F::ePipeMaxDp))
            DpCSetColour(grid, firstCol + 1, row, RV_COLOR_WARNING);
        if (pipe.U < tech->GetValue(F::ePipeMinVel) || pipe.U > tech->GetValue(F::ePipeMaxVel))
            DpCSetColour(grid, firstCol + 2, row, RV_COLOR_WARNING);
    }
}

void CRViewSSelDpC::SetTitle(CSheetDescription* sheet, int firstCol, int lastCol, int titleId, int pipeCol,
                             int pipeLastCol)
{
    // The pipe series from the dialog goes first and the last one the list used is the fallback.
    // With neither, the title is written with a null series.
    const CTable* series = dynamic_cast<CTable*>(m_Inputs.PipeSeriesIDPtr.MP);
    if (!series && m_pList)
        series = m_pList->GetLastPipeSeries();
    WriteSheetTitle(sheet, firstCol, lastCol, titleId, pipeCol, pipeLastCol, series);
}

void CRViewSSelDpC::FinishProductSheet(CSheetDescription* sheet, int separatorRow, int products, int lower,
                                       int titleId, bool mvSheet)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    // The two sheets share this code but place their temperature and pipe columns differently, so
    // later steps must use these two values and not the enumerators.
    const int temp = mvSheet ? int(MvColTemp) : int(DpCColTemp);
    const int pipe = mvSheet ? int(MvColPipeName) : int(DpCColPipeName);
    const int lastRow = sheet->GetLastRow();
    // The button makes sense only when best-priority rows stand above the separator. With 5
    // products of which 2 are lower, it governs the rows below the separator; with 3 of 3 lower
    // there is nothing to fold against, and the separator is hidden.
    if (separatorRow && lower < products) {
        if (CCDButtonShowAllPriorities* button = CreateShowAllPrioritiesButton(
                ColButton, separatorRow, IsShowAllPriorities() ? 1 : 0, true, separatorRow + 1, lastRow, sheet))
            button->Redraw();
    } else if (separatorRow) {
        SSShowRow(grid, separatorRow, false);
    }
    // Pipes join over equal runs unless two rows are split by the separator.
    if (products > 2 || (products == 2 && lower != 1))
        grid->MergeEqualRows(kFirstRow, lastRow, {pipe, pipe + 1, pipe + 2});
    // Without a product row the last row belongs to the header, which has its own border.
    if (lastRow >= kFirstRow) {
        grid->SetBorder(ColCheck, lastRow, temp, lastRow, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID,
                        RV_COLOR_BLACK);
        grid->SetBorder(pipe, lastRow, pipe + 2, lastRow, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID,
                        RV_COLOR_BLACK);
    }
    // lastRow was read before the remarks are added below it, so the resizing range further down
    // covers product rows only.
    sheet->WriteRemarks(lastRow + 1, ColCheck, temp + 1);
    SetTitle(sheet, ColCheck, temp, titleId, pipe, pipe + 2);
    grid->SetRedraw(true);
    // A freshly filled sheet has no choice yet; a click stores its cell here.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);

    CResizingColumnInfo* resizing = sheet->GetResizingColumnInfo();
    resizing->SetResizingParams(true, false, kFirstRow, lastRow, false);
    resizing->AddColumns(ColName, temp, 3, 4, false);
    resizing->AddColumns(pipe, pipe + 2, 3, 4, false);
    CreateTitleGroupButtons(ColCheck, pipe + 2, 2, sheet);
}

// ---- Choosing a controller ------------------------------------------------------------------

bool CRViewSSelDpC::OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row)
{
    (void)col;
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !cell)
        return false;
    bool done = false;
    // The handlers rebuild several sheets, so drawing is held until they are done. A return
    // between this call and its counterpart would leave the sheets frozen.
    SetSheetsRedraw(false);
    // The type of the product, not the sheet, decides which handler runs. A product of neither
    // type changes nothing and gives false.
    if (dynamic_cast<CDB_DpController*>(cell->GetProduct()))
        done = OnDpCClicked(sheet, cell, row);
    else if (dynamic_cast<CDB_RegulatingValve*>(cell->GetProduct()))
        done = OnMvClicked(sheet, cell, row, true);
    SetSheetsRedraw(true);
    return done;
}

bool CRViewSSelDpC::OnDpCClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    auto* dpc = static_cast<CDB_DpController*>(cell->GetProduct());
    // This leaves the controller's own choice and m_iDpCRow alone, so the previous controller can
    // still be found below.
    ForgetDependentChoices(sheet);

    int products = 0;
    sheet->GetUserParam(SV_ROW_COUNT, &products);
    if (CDB_DpController* previous = GetSelectedDpC()) {
        // A second click on the chosen row releases it. On a sheet with a single product any click
        // does so once it is chosen.
        if (products == 1 || row == m_iDpCRow) {
            ReleaseDpC(sheet, row, IsSetController(previous));
            return true;
        }
        // The old row is cleaned up through m_iDpCRow, which must therefore not be overwritten
        // before this block ends.
        if (IsSetController(previous))
            if (CCDButtonBox* box = GetButtonBox(ColSet, m_iDpCRow, sheet))
                box->SetState(0, true);
        grid->SetCheckBox(ColCheck, m_iDpCRow, QString(), false, true);
        RemoveSheetsAfter(kDpCSheet);
    }
    grid->SetCheckBox(ColCheck, row, QString(), true, true);
    // The variable holds the address of the cell, which must outlive the choice. It is set before
    // RefreshInfoDialogDpC, which returns at once while no controller is chosen.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, reinterpret_cast<qintptr>(cell));
    m_iDpCRow = row;
    RefreshInfoDialogDpC();
    DeleteExpandCollapseRowsButton(m_pDpCRowsButton, sheet);
    if (products > 1) {
        // Folded at once: only the chosen controller stays in sight.
        m_pDpCRowsButton = CreateExpandCollapseRowsButton(ColButton, row, 1, sheet->GetFirstSelectableRow(1),
                                                          sheet->GetLastSelectableRow(0), sheet);
        if (m_pDpCRowsButton)
            m_pDpCRowsButton->Redraw();
    }
    grid->SelectRow(row, ColCheck, DpCColTemp, RV_COLOR_SELECTED, SS_COLOR_KEEP);

    FillAccessorySheet(kDpCAccessorySheet, dpc, kDpCSheet, m_DpCBoxes, m_pDpCGroupButton);
    FillMvSheet(FindSuggestion(m_pList, dpc));
    CSheetDescription* mvSheet = GetMvSheet();
    // Stays 0 without a valve sheet, so the lookup below, which needs exactly 1, does not reach a
    // null sheet.
    int valves = 0;
    if (mvSheet)
        mvSheet->GetUserParam(SV_ROW_COUNT, &valves);
    CCellDescriptionProduct* mvCell = nullptr;
    if (IsSetController(dpc) && valves == 1)
        mvCell = dynamic_cast<CCellDescriptionProduct*>(
            mvSheet->GetCellDescription(MvColPointer, mvSheet->GetFirstSelectableRow(0)));
    if (mvCell) {
        // The set's only valve comes with the controller.
        OnMvClicked(mvSheet, mvCell, mvCell->GetRow(), false);
        // Marks the controller's row and the valve's row as one set; both choices are in place by
        // now.
        SetSetBoxes(mvCell->GetRow(), 1);
    } else {
        FocusAfterChoice(sheet, ColName, row);
    }
    // Sent after the valve is settled, because a set controller counts as selected only together
    // with its valve.
    NotifySelectionChanged(IsProductSelected());
    return true;
}

// What hangs on the chosen controller goes: its sheets are made again.
void CRViewSSelDpC::ForgetDependentChoices(CSheetDescription* sheet)
{
    // m_iDpCRow and the controller's fold button are left out on purpose: the caller still needs
    // them to clear the old row and delete the button.
    m_iMvRow = 0;
    m_pDpCGroupButton = nullptr;
    m_pMvRowsButton = nullptr;
    m_pMvGroupButton = nullptr;
    // The valve sheet can still exist here, so its choice is cleared as well; otherwise
    // GetSelectedMv would go on returning the old valve.
    if (CSheetDescription* mvSheet = GetMvSheet())
        mvSheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
    ClearFocus();
    for (int r = kFirstRow; r <= sheet->GetLastRow(); ++r)
        sheet->GetSSheetPointer()->UnSelectRow(r, true, false);
    // Only the pointers go; the vectors are filled again when the accessory sheets are built.
    m_DpCBoxes.clear();
    m_MvBoxes.clear();
}

void CRViewSSelDpC::ReleaseDpC(CSheetDescription* sheet, int row, bool setController)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    if (setController)
        if (CCDButtonBox* box = GetButtonBox(ColSet, row, sheet))
            box->SetState(0, true);
    grid->SetCheckBox(ColCheck, row, QString(), false, true);
    // From here on no controller is chosen, so the notification at the end reports no selection.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
    DeleteExpandCollapseRowsButton(m_pDpCRowsButton, sheet);
    SelectCell(sheet, sheet->GetClickColumn(), row, false);
    // Takes away the accessory and valve sheets, which depend on the controller.
    RemoveSheetsAfter(kDpCSheet);
    m_iDpCRow = 0;
    // The information window keeps what it showed.
    NotifySelectionChanged(IsProductSelected());
}

// The two rows are handled independently: a missing sheet, a row of 0 or a row without a box is
// passed over.
void CRViewSSelDpC::SetSetBoxes(int mvRow, int state)
{
    if (CSheetDescription* sheet = GetDpCSheet(); sheet && m_iDpCRow > 0)
        if (CCDButtonBox* box = GetButtonBox(ColSet, m_iDpCRow, sheet))
            box->SetState(state, true);
    if (CSheetDescription* sheet = GetMvSheet(); sheet && mvRow > 0)
        if (CCDButtonBox* box = GetButtonBox(ColSet, mvRow, sheet))
            box->SetState(state, true);
}

// ---- Presettings and the information window ---------------------------------------------------

double CRViewSSelDpC::DpToStabiliseFromInputs() const
{
    // The result is 0 whenever the Dp cannot be worked out, so a caller cannot tell an unknown Dp
    // from a real zero.
    if (!m_Inputs.bDpKnown)
        return 0.0;
    // In this mode the number typed in the dialog is the Dp itself.
    if (m_Inputs.iDpStab == 0)
        return m_Inputs.dDpOrKvs;
    // In this mode the Dp follows from the design flow through the given Kvs, which needs the
    // fluid's density; without fluid data it is 0.
    if (m_Inputs.iDpStab == 1) {
        const CWaterChar* fluid = m_pList ? m_pList->GetpWaterChar() : nullptr;
        return fluid ? CalcDpFromQKv(m_Inputs.dFlow, m_Inputs.dKvs, fluid->GetDens()) : 0.0;
    }
    return 0.0;
}

void CRViewSSelDpC::UpdateDpCPresettings(bool clear)
{
    GetDialogInputs();
    CSheetDescription* sheet = GetDpCSheet();
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!m_Inputs.bDpKnown || !grid || !m_pList)
        return;
    auto* mv = dynamic_cast<CDB_KelProduct*>(GetSelectedMv());
    const CSelectedValve* mvSuggestion = FindSuggestion(GetMvSelectList(), mv);
    // The valve's own Dp counts when it sits inside the stabilised circuit.
    double dp = DpToStabiliseFromInputs();
    // With 10 to stabilise and a valve Dp of 3 the settings are worked out for 13 when the
    // location is 1, and for 10 otherwise.
    if (mvSuggestion && m_Inputs.iMvLoc == 1)
        dp += mvSuggestion->GetDp();
    const CDB_ValveCharacteristic* mvChar = mv ? mv->GetValveCharacteristic() : nullptr;
    QList<CCellDescription*> cells;
    // All suggested controllers are updated, not just the chosen one, so their settings can be
    // compared for the same valve.
    sheet->GetCellDescriptions(cells, CD_PRODUCT);
    for (CCellDescription* c : cells) {
        auto* dpc = dynamic_cast<CDB_DpController*>(static_cast<CCellDescriptionProduct*>(c)->GetProduct());
        const CDB_DpCCharacteristic* ch = dpc ? dpc->GetDpCCharacteristic() : nullptr;
        if (!ch || !FindSuggestion(m_pList, dpc))
            continue;
        if (clear) {
            grid->SetCellText(DpCColPresetting, c->GetRow(), QStringLiteral("-"));
            continue;
        }
        // Without a chosen valve the old texts stay; only a call with clear puts the dashes back.
        if (!mvSuggestion)
            continue;
        const double setting = ch->GetSettingFromDpl(dp);
        QString text = QStringLiteral("-");
        // A negative setting means that the characteristic has none for this Dp, and the dash
        // stays.
        if (setting >= 0.0)
            text = mvChar ? FormatDouble(setting, 2, mvChar->GetSettingDecimals(), mvChar->IsDiscrete())
                          : FormatDouble(setting, 2, 0, true);
        grid->SetCellText(DpCColPresetting, c->GetRow(), text);
    }
    // Writing a cell takes its pattern's background: the chosen row is highlighted again.
    if (m_iDpCRow > 0)
        grid->SelectRow(m_iDpCRow, ColCheck, DpCColTemp, RV_COLOR_SELECTED, SS_COLOR_KEEP);
}

// Passes on the dialog's settings with the Dp derived from them, then the chosen products through
// the overload that takes the window. The window pointer is read anew from the dialog on each
// call, and nothing happens without an open window.
void CRViewSSelDpC::RefreshInfoDialogDpC()
{
    if (!GetSelectedDpC())
        return;
    GetDialogInputs();
    CDlgInfoSSelDpC* window = m_Inputs.pInfoDlg;
    if (!window || !window->HasWindow())
        return;
    window->SetSelectionData(m_Inputs.iDpStab, m_Inputs.iMvLoc, m_Inputs.iDpCLoc, m_Inputs.bDpKnown,
                             DpToStabiliseFromInputs(), m_Inputs.dKvs);
    RefreshInfoDialog(window);
}

void CRViewSSelDpC::RefreshInfoDialog()
{
    RefreshInfoDialogDpC();
}

void CRViewSSelDpC::RefreshInfoDialog(CDlgInfoSSelDpC* window)
{
    if (!window)
        return;
    CDB_DpController* dpc = GetSelectedDpC();
    // A null controller finds no suggestion, so this also covers the case of no choice. The last
    // argument is true only when neither the low nor the high Dpl flag is set.
    if (const CSelectedValve* s = FindSuggestion(m_pList, dpc))
        window->SetDpController(dpc, s->GetValue1(),
                                !s->IsFlagSet(CSelectDpCList::eDplLow) && !s->IsFlagSet(CSelectDpCList::eDplHigh));
    CDB_Product* mv = GetSelectedMv();
    // A suggestion is found only for a valve that is not null, so mv needs no test of its own.
    if (const CSelectedValve* s = FindSuggestion(GetMvSelectList(), mv))
        window->SetProduct(mv->GetIDPtr(), s->GetDp(), s->GetDpFullOpen(), s->GetSetting());
    window->update();
}

// ---- Select ---------------------------------------------------------------------------------

void CRViewSSelDpC::FillInSelected(CDS_SSel* record)
{
    auto* dpcRecord = dynamic_cast<CDS_SSelDpC*>(record);
    if (!dpcRecord)
        return;
    // Runs before the test for a chosen controller, so both accessory lists are touched even when
    // nothing is chosen.
    dpcRecord->GetDpCAccessoryList().Remove(-1);
    dpcRecord->GetAccessoryList().Remove(-1);
    CDB_DpController* dpc = GetSelectedDpC();
    if (!dpc)
        return;
    dpcRecord->SetDpCIDPtr(dpc->GetIDPtr());
    // Only ticked boxes that carry an accessory are stored, each with the ruled table its box
    // holds.
    for (const CCDBCheckboxAccessory* box : m_DpCBoxes)
        if (box->IsChecked() && box->GetAccessory())
            dpcRecord->GetDpCAccessoryList().Add(box->GetAccessory()->GetIDPtr(), 0, box->GetRuledTable());
    // The pipe is written straight into the record's own pipe object, by the size of the
    // controller and not of the valve.
    if (m_pList && dpcRecord->GetpSelPipe())
        m_pList->GetPipe(dpc->GetSizeKey(), *dpcRecord->GetpSelPipe());
    auto* mv = dynamic_cast<CDB_KelProduct*>(GetSelectedMv());
    if (!mv)
        return;
    dpcRecord->SetProductIDPtr(mv->GetIDPtr());
    // The valve itself is already stored; its setting and accessories follow only while the valve
    // list still suggests it.
    const CSelectedValve* suggestion = FindSuggestion(GetMvSelectList(), mv);
    if (!suggestion)
        return;
    dpcRecord->SetSetting(suggestion->GetSetting());
    for (const CCDBCheckboxAccessory* box : m_MvBoxes)
        if (box->IsChecked() && box->GetAccessory())
            dpcRecord->GetAccessoryList().Add(box->GetAccessory()->GetIDPtr(), 0, box->GetRuledTable());
}

// ---- Widths ---------------------------------------------------------------------------------

bool CRViewSSelDpC::InitColumnWidths(int sheetId)
{
    // Only the controller and valve sheets have default widths; for the accessory sheets the
    // result is false.
    if (sheetId != kDpCSheet && sheetId != kMvSheet)
        return false;
    // The tables cannot be swapped: the controller sheet has 19 columns and the valve sheet 20.
    return sheetId == kDpCSheet ? RememberDefaultWidths(sheetId, kDpCDefaultWidths)
                                : RememberDefaultWidths(sheetId, kMvDefaultWidths);
}

void CRViewSSelDpC::LoadColumnWidths(CDS_SelParameterBase* parameters)
{
    LoadSheetWidths(parameters, kWidthWindow, kDpCSheet, kDpCWidthVersion);
    LoadSheetWidths(parameters, kWidthWindow, kMvSheet, kMvWidthVersion);
}

void CRViewSSelDpC::SaveColumnWidths(CDS_SelParameterBase* parameters)
{
    // Window, sheet and version must match those in LoadColumnWidths, or the saved widths would
    // not be read back. The version is kept per sheet, so one layout can change without the other.
    SaveSheetWidths(parameters, kWidthWindow, kDpCSheet, kDpCWidthVersion);
    SaveSheetWidths(parameters, kWidthWindow, kMvSheet, kMvWidthVersion);
}

// ---- What the tests and the dialog's tests drive ----------------------------------------------

QStringList CRViewSSelDpC::GetNames()
{
    // Without a controller sheet the result is an empty list.
    QStringList names;
    if (CSheetDescription* sheet = GetDpCSheet()) {
        QList<CCellDescription*> cells;
        sheet->GetCellDescriptions(cells, CD_PRODUCT);
        for (CCellDescription* c : cells)
            if (auto* product = dynamic_cast<CDB_Product*>(static_cast<CCellDescriptionProduct*>(c)->GetProduct())) {
                // The full name: a controller's carries its Dpl range.
                QString name;
                product->GetName(name);
                names.append(name);
            }
    }
    return names;
}

QStringList CRViewSSelDpC::GetMvNames() { return ProductNamesOf(GetMvSheet()); }

int CRViewSSelDpC::GetProductRowOf(int sheetId, int index)
{
    return ProductRowOf(Sheets().GetSheetDescription(sheetId), index);
}

void CRViewSSelDpC::SelectRow(int index)
{
    CSheetDescription* sheet = GetDpCSheet();
    // A negative index stands for the chosen row, and clicking that row again releases the
    // controller. With nothing chosen the row is 0 and no click is made.
    const int row = index < 0 ? m_iDpCRow : GetProductRowOf(kDpCSheet, index);
    if (sheet && row > 0)
        OnCellClicked(sheet, ColName, row);
}

void CRViewSSelDpC::SelectMvRow(int index)
{
    CSheetDescription* sheet = GetMvSheet();
    // As in SelectRow, a negative index takes the row already chosen, here that of the valve, and
    // a row of 0 does nothing.
    const int row = index < 0 ? m_iMvRow : GetProductRowOf(kMvSheet, index);
    if (sheet && row > 0)
        OnCellClicked(sheet, ColName, row);
}
