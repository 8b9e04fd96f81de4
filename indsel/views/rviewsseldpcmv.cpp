// The measuring-valve and accessory sheets of the Dp-controller view, and its tips.
#include "indsel/views/rviewsseldpc.h"

#include "catalogue/accessory.h"
#include "catalogue/characteristic.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/product.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"
#include "selection/selectdpclist.h"
#include "ui/textpattern.h"

#include <set>

namespace {

constexpr quint32 kMvStaticStyle = 0xA20000;
// The accessories listed are those an individual selection may offer.
constexpr int kMvAccessoryContext = 1;

// One heading entry: the column, the text id written in row 3, and what row 4 shows below it as
// the unit.
struct MvHeaderColumn {
    int Col;
    int HeaderId;
    int Quantity; // -1 none, -2 the setting's unit text
};
// InitMvSheetHeader walks this table, so a new data column needs an entry here or it stays without
// heading and unit. The order of the entries has no effect, as each carries its own column.
constexpr MvHeaderColumn kMvHeader[] = {
    {CRViewSSelDpC::ColName, 22783, -1},           {CRViewSSelDpC::ColMaterial, 22784, -1},
    {CRViewSSelDpC::ColConnection, 22785, -1},     {CRViewSSelDpC::ColVersion, 22786, -1},
    {CRViewSSelDpC::ColPN, 22788, -1},             {CRViewSSelDpC::ColSize, 22787, -1},
    {CRViewSSelDpC::MvColSetting, 22998, -2},      {CRViewSSelDpC::MvColDpSignal, 21632, PHYS_DIFFPRESS},
    {CRViewSSelDpC::MvColDp, 22790, PHYS_DIFFPRESS}, {CRViewSSelDpC::MvColDpFullOpen, 10131, PHYS_DIFFPRESS},
    {CRViewSSelDpC::MvColDpHalfOpen, 10143, PHYS_DIFFPRESS}, {CRViewSSelDpC::MvColTemp, 23397, PHYS_TEMP},
    {CRViewSSelDpC::MvColPipeName, 22799, -1},     {CRViewSSelDpC::MvColPipeLinDp, 22804, PHYS_LINDP},
    {CRViewSSelDpC::MvColPipeV, 22805, PHYS_VELOCITY},
};

QString MvUnitName(int quantity) { return CreateUnitDB().GetDefaultUnitName(quantity); }
// Gives the bare number. The tips put a value and a limit side by side, as in "2 < 3 kPa", and
// name the unit once, through MvDpLimit.
QString MvDp(double si) { return FormatPhysValue(PHYS_DIFFPRESS, si, false); }
// A Dp limit with its unit.
QString MvDpLimit(double si) { return MvDp(si) + QLatin1Char(' ') + MvUnitName(PHYS_DIFFPRESS); }

QString MvCompose(int textId, const QString& detail)
{
    QString out;
    FormatStringById1(out, textId, detail);
    return out;
}

// The setting as the characteristic shows it: 2 significant digits, its decimals at least.
QString MvSettingText(double setting, const CDB_ValveCharacteristic* characteristic)
{
    // A valve without characteristic still gets a readable setting: two decimals, treated as not
    // discrete.
    const int decimals = characteristic ? characteristic->GetSettingDecimals() : 2;
    return FormatDouble(setting, 2, decimals, characteristic && characteristic->IsDiscrete());
}

// Both data bands of a sheet-3 row: columns 3 to 15 and 17 to 19.
void MvBorder(CSSheet* grid, int row, int sides, quint32 colour)
{
    // Two calls rather than one across the row, so the line breaks at the gap between the valve
    // data and the pipe data.
    grid->SetBorder(CRViewSSelDpC::ColCheck, row, CRViewSSelDpC::MvColTemp, row, true, sides, SS_BORDER_STYLE_SOLID,
                    colour);
    grid->SetBorder(CRViewSSelDpC::MvColPipeName, row, CRViewSSelDpC::MvColPipeV, row, true, sides,
                    SS_BORDER_STYLE_SOLID, colour);
}

void MvSetColour(CSSheet* grid, int col, int row, quint32 colour) { grid->SetForeColor(col, row, col, row, colour, false); }

} // namespace

// ---- Accessory sheets 2 and 4 -----------------------------------------------------------------

void CRViewSSelDpC::FillAccessorySheet(int sheetId, CDB_Product* product, int productSheetId,
                                       std::vector<CCDBCheckboxAccessory*>& boxes,
                                       CCDButtonExpandCollapseGroup*& button)
{
    // A null product and a product without accessory group both end here as a null group, and the
    // function returns before a sheet is laid out.
    auto* group = product ? dynamic_cast<CDB_RuledTableBase*>(product->GetAccessoryGroupIDPtr().MP) : nullptr;
    CKelDatabase* db = GetpKELDB();
    // The product sheet is only measured here: its column widths decide where the accessory sheet
    // starts and how wide it is.
    CSheetDescription* productSheet = Sheets().GetSheetDescription(productSheetId);
    CSSheet* productGrid = productSheet ? productSheet->GetSSheetPointer() : nullptr;
    if (!group || !db || !productGrid)
        return;
    CRankList accessories;
    // With no accessory to offer there is no sheet, and boxes and button keep what the caller put
    // in them. The caller must therefore empty them first, as OnMvClicked does.
    if (db->GetAccessoryList(&accessories, group, kMvAccessoryContext) < 1)
        return;
    SAccessorySheet sheetLayout;
    sheetLayout.sheetId = sheetId;
    sheetLayout.titleId = sheetId == kDpCAccessorySheet ? 23051 : 23052;
    // The margin skips the button column, and in set mode the set column too, so the accessories
    // line up with the product data. With a button column of 20 pixels, a set column of 30, a
    // pointer column of 10 and a sheet of 700, the margin is 50 and the width 700 - 50 - 10 = 640.
    sheetLayout.margin = productGrid->GetColWidthInPixels(ColButton);
    if (IsSetMode())
        sheetLayout.margin += productGrid->GetColWidthInPixels(ColSet);
    // The pointer column has its own number on each product sheet, so it is picked by the sheet
    // being measured. The casts are there because the two constants may come from different enums.
    const int pointerCol = productSheetId == kDpCSheet ? int(DpCColPointer) : int(MvColPointer);
    sheetLayout.width =
        productGrid->GetSheetSizeInPixels(false).Width() - sheetLayout.margin - productGrid->GetColWidthInPixels(pointerCol);
    // An attached accessory cannot be sold apart from a set.
    const bool setMode = IsSetMode();
    // The flag is captured by value, so the function stored in the layout does not hold on to the
    // view.
    sheetLayout.frozen = [setMode](const CDB_Accessory* accessory) { return setMode && accessory->IsAttached(); };
    FillAccessoryItemSheet(sheetLayout, accessories, group, boxes, button);
}

// ---- Sheet 3 --------------------------------------------------------------------------------

void CRViewSSelDpC::FillMvSheet(const CSelectedValve* dpcSuggestion)
{
    // Fills sheet 3 for one suggested controller: the list first works out the matching valves,
    // then each suggestion becomes a row. On every early return below, sheet 3 is not created.
    if (!m_pList || !dpcSuggestion)
        return;
    auto* dpc = dynamic_cast<CDB_DpController*>(dpcSuggestion->GetIDPtr().MP);
    // An ordinary controller lets the list search for measuring valves that suit it. A controller
    // of a set may only be paired with valves from the sets that the table names for it.
    if (!IsSetController(dpc)) {
        if (m_pList->SelectMvForDpC(dpcSuggestion) <= 0)
            return;
    } else {
        CKelDatabase* db = GetpKELDB();
        auto* table = db ? dynamic_cast<CTableSet*>(db->Get(QStringLiteral("DPCMVSET_TAB")).MP) : nullptr;
        // Holds each set once, even if the table finds it several times. The order follows the
        // addresses of the sets, so nothing may depend on the order in which they are handed to
        // SelectMvFromSet.
        std::set<CDB_Set*> found;
        if (!table || table->FindSets(found, dpc->GetID(), QString()) < 1)
            return;
        if (m_pList->SelectMvFromSet(std::vector<CDB_Set*>(found.begin(), found.end()), dpcSuggestion) <= 0)
            return;
    }
    // Read only after the selection above has run, since that is what provides the measuring
    // valves for this controller.
    CSelectList* mvList = GetMvSelectList();
    if (!mvList || mvList->GetPipes().empty() || mvList->GetSelected().empty())
        return;
    CSheetDescription* sheet = CreateSSheet(kMvSheet);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return;
    InitResultGrid(grid);
    InitMvSheetHeader(sheet);
    // The counts and remarks are reset before the rows are written, because FillMvRow adds remarks
    // and OnMvClicked later reads SV_ROW_COUNT to tell a single valve from several.
    sheet->SetUserParam(SV_ROW_COUNT, 0);
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, 0);
    sheet->ClearRemarks();
    int products = 0, lower = 0, separator = 0;
    bool anySet = false;
    // The separator goes in once, before the first suggestion of lower priority. It divides the
    // sheet correctly only while the list yields the best-priority valves first. Lower-priority
    // rows count in both totals: three best and two lower valves give products 5 and lower 2.
    for (const auto& [key, selected] : mvList->GetSelected()) {
        (void)key;
        auto* suggestion = dynamic_cast<CSelectedValve*>(selected);
        auto* valve = suggestion ? dynamic_cast<CDB_KelProduct*>(suggestion->GetIDPtr().MP) : nullptr;
        if (!valve)
            continue;
        anySet = anySet || valve->GetPartOfaSet();
        if (suggestion->IsFlagSet(CSelectedBase::eNotBestPriority)) {
            if (!separator) {
                sheet->AddRows(1, false);
                separator = sheet->GetLastRow();
                MvBorder(grid, separator, SS_BORDER_TOP | SS_BORDER_BOTTOM, RV_COLOR_BLACK);
            }
            ++lower;
        }
        if (FillMvRow(sheet, suggestion) == 0)
            ++products;
    }
    // The set column is worth its space only when sets are being selected and at least one listed
    // valve belongs to one.
    SSShowCol(grid, ColSet, IsSetMode() && anySet);
    sheet->SetUserParam(SV_ROW_COUNT, products);
    sheet->SetUserParam(SV_LOWER_PRIORITY_COUNT, lower);
    // A separator of 0 tells that no lower-priority row was met; a real separator lies below the
    // header and cannot be 0.
    FinishProductSheet(sheet, separator, products, lower, 22898, true);
}

// Runs before any product row exists, so it asks the first suggestion of the list which columns
// are needed.
void CRViewSSelDpC::InitMvSheetHeader(CSheetDescription* sheet)
{
    CSelectList* mvList = GetMvSelectList();
    const CSelectedBase* first = mvList && !mvList->GetSelected().empty() ? mvList->GetSelected().begin()->second
                                                                           : nullptr;
    const auto* firstValve = first ? dynamic_cast<const CDB_KelProduct*>(first->GetIDPtr().MP) : nullptr;
    if (!firstValve)
        return;
    // bDpKnown decides below which columns are shown, so the inputs must be current here.
    GetDialogInputs();
    CSSheet* grid = sheet->GetSSheetPointer();
    SSSetMaxCols(grid, MvColLast);
    // Four header rows, with titles in row 3 and units in row 4; the product rows are appended
    // below them.
    SSSetMaxRows(grid, 4);
    WriteHeaderRows(grid, MvColLast);
    sheet->SetSelectionRange(1, 4, 1, SD_ROW_MODE);
    ApplyWidths(sheet);
    sheet->AddSelectionColumn(MvColPointer);
    sheet->SetClickColumn(ColName);
    // The highlight ends at the temperature column, the same range that OnMvClicked colours for
    // the chosen row; the pipe columns stay out of it.
    sheet->SetHighlightColumns(ColCheck, MvColTemp);
    for (const MvHeaderColumn& c : kMvHeader) {
        grid->SetCellTextByID(c.Col, 3, c.HeaderId);
        if (c.Quantity == -2)
            grid->SetCellTextByID(c.Col, 4, 23022);
        else if (c.Quantity >= 0)
            grid->SetCellText(c.Col, 4, MvUnitName(c.Quantity));
    }
    // The first valve speaks for the whole sheet here, while FillMvRow asks each valve for itself
    // before it writes the signal cell.
    SSShowCol(grid, MvColDpSignal, firstValve->IsKvSignal());
    // The drops at full and half opening help to judge a valve when no Dp is given; with a known
    // Dp both columns are hidden.
    SSShowCol(grid, MvColDpFullOpen, !m_Inputs.bDpKnown);
    SSShowCol(grid, MvColDpHalfOpen, !m_Inputs.bDpKnown);
    MvBorder(grid, 4, SS_BORDER_BOTTOM, RV_COLOR_BLACK);
}

// Returns 0 for a written row and -1 when the suggestion holds no suitable product. The -1 comes
// before a row is added, so the caller's count matches the rows on the sheet.
int CRViewSSelDpC::FillMvRow(CSheetDescription* sheet, CSelectedValve* s)
{
    auto* valve = dynamic_cast<CDB_KelProduct*>(s->GetIDPtr().MP);
    if (!valve)
        return -1;
    CSSheet* grid = sheet->GetSSheetPointer();
    const int row = AddProductRow(sheet, valve, MvColLast);
    CSelectList* mvList = GetMvSelectList();
    const CDS_TechnicalParameter* tech = mvList->GetpTechParam();
    bool faulty = false;

    const QString setting = MvSettingText(s->GetSetting(), valve->GetValveCharacteristic());
    // Full opening takes precedence: the setting is then written as a remark and is not coloured,
    // even if eSetting is set as well.
    if (s->IsFlagSet(CSelectedBase::eFullyOpen)) {
        sheet->AddRemark(setting, MvColSetting, row, REMARK_FULL_OPENING, RV_COLOR_BLACK);
    } else {
        grid->SetCellText(MvColSetting, row, setting);
        if (s->IsFlagSet(CSelectedBase::eSetting))
            MvSetColour(grid, MvColSetting, row, RV_COLOR_WARNING);
    }
    GetDialogInputs();
    grid->SetCellText(MvColDp, row, MvDp(s->GetDp()));
    // The flag alone does not say which limit is broken, so the Dp is compared again. Above the
    // maximum the cell turns red and the row counts as faulty; below the minimum it only turns
    // orange. With limits of 3 and 100 kPa, 120 is red, 2 is orange and 50 keeps its colour.
    if (s->IsFlagSet(CSelectedBase::eDp) && m_Inputs.bDpKnown && s->GetDp() > 0.0 && tech) {
        if (s->GetDp() > tech->GetValveMaxDp(valve)) {
            faulty = true;
            MvSetColour(grid, MvColDp, row, RV_COLOR_ERROR);
        } else if (tech->GetValveMinDp(valve->GetTypeIDPtr().ID) > s->GetDp()) {
            MvSetColour(grid, MvColDp, row, RV_COLOR_WARNING);
        }
    }
    if (valve->IsKvSignal())
        grid->SetCellText(MvColDpSignal, row, MvDp(s->GetDpSignal()));
    // A valve Dp of exactly -1.0 is treated like an unknown Dp. Warnings on these two drops colour
    // the cell but do not make the row faulty.
    if (!m_Inputs.bDpKnown || s->GetDp() == -1.0) {
        grid->SetCellText(MvColDpFullOpen, row, MvDp(s->GetDpFullOpen()));
        if (s->IsFlagSet(CSelectedBase::eDpFullOpen))
            MvSetColour(grid, MvColDpFullOpen, row, RV_COLOR_WARNING);
        grid->SetCellText(MvColDpHalfOpen, row, MvDp(s->GetDpHalfOpen()));
        if (s->IsFlagSet(CSelectedBase::eDpHalfOpen))
            MvSetColour(grid, MvColDpHalfOpen, row, RV_COLOR_WARNING);
    }
    grid->SetCellText(MvColTemp, row, valve->GetTempRange(false));
    if (s->IsFlagSet(CSelectedBase::eTemperature)) {
        faulty = true;
        MvSetColour(grid, MvColTemp, row, RV_COLOR_ERROR);
    }
    // Must follow the Dp and temperature checks, because faulty is complete only now.
    WriteProductFacts(sheet, row, valve, s, faulty);
    WritePipeCells(grid, row, mvList, valve, MvColPipeName);
    // The pointer column ties the row to its valve; OnTextTipFetch finds the product of a row
    // through this cell.
    CreateCellDescriptionProduct(MvColPointer, row, valve, 0, sheet);
    MvBorder(grid, row, SS_BORDER_BOTTOM, RV_COLOR_ROW_BORDER);
    return 0;
}

// ---- Choosing a measuring valve ---------------------------------------------------------------

bool CRViewSSelDpC::OnMvClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int row, bool userClick)
{
    // Handles choosing, changing and releasing a measuring valve. It needs a chosen controller and
    // sheet 3; false means that nothing was changed.
    CDB_DpController* dpc = GetSelectedDpC();
    CSSheet* grid = sheet->GetSSheetPointer();
    if (!dpc || sheet->GetSheetID() != kMvSheet)
        return false;
    int valves = 0;
    sheet->GetUserParam(SV_ROW_COUNT, &valves);
    const bool set = IsSetController(dpc);
    // The valve of a set cannot be unchosen.
    if (userClick && set && valves == 1)
        return false;
    ClearFocus();
    for (int r = kFirstRow; r <= sheet->GetLastRow(); ++r)
        grid->UnSelectRow(r, true, false);
    // Called with true while the old choice still stands and with false once the new row is
    // recorded. When the valve is released, only this first call is made from here.
    UpdateDpCPresettings(true);
    // The boxes and the group button belong to the accessory sheet, which is removed or rebuilt
    // below, so the pointers are dropped first.
    m_MvBoxes.clear();
    m_pMvGroupButton = nullptr;

    if (GetSelectedMv()) {
        // A click on the chosen row releases it, a click on another row moves the choice. With row
        // 6 chosen, clicking 6 ends in ReleaseMv, while clicking 8 unticks 6, drops its
        // accessories and goes on to tick 8.
        if (valves == 1 || row == m_iMvRow) {
            ReleaseMv(sheet, row, set);
            return true;
        }
        // m_iMvRow still names the old row here; it may be overwritten only after that row has
        // lost its tick and its set box.
        grid->SetCheckBox(ColCheck, m_iMvRow, QString(), false, true);
        RemoveSheetsAfter(kMvSheet);
        if (set)
            if (CCDButtonBox* box = GetButtonBox(ColSet, m_iMvRow, sheet))
                box->SetState(0, true);
    }
    // The sheet variable keeps the clicked cell description itself, stored as an integer; 0 stands
    // for no choice.
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, reinterpret_cast<qintptr>(cell));
    grid->SetCheckBox(ColCheck, row, QString(), true, true);
    m_iMvRow = row;
    RefreshInfoDialog();
    UpdateDpCPresettings(false);
    // The button that folds the other rows away sits in the chosen row, so it is deleted and made
    // anew at each change. A single valve has no other rows to fold and gets none.
    DeleteExpandCollapseRowsButton(m_pMvRowsButton, sheet);
    if (valves > 1) {
        m_pMvRowsButton = CreateExpandCollapseRowsButton(ColButton, row, 1, sheet->GetFirstSelectableRow(1),
                                                         sheet->GetLastSelectableRow(0), sheet);
        if (m_pMvRowsButton)
            m_pMvRowsButton->Redraw();
    }
    grid->SelectRow(row, ColCheck, MvColTemp, RV_COLOR_SELECTED, SS_COLOR_KEEP);
    FillAccessorySheet(kMvAccessorySheet, static_cast<CDB_Product*>(cell->GetProduct()), kMvSheet, m_MvBoxes,
                       m_pMvGroupButton);
    FocusAfterChoice(sheet, ColName, row);
    if (userClick && set)
        SetSetBoxes(row, 1);
    // Comes last, so that whoever is notified finds the ticks, the chosen row and the accessory
    // sheet already in agreement.
    NotifySelectionChanged(IsProductSelected());
    return true;
}

// Undoes a choice. The row must be the chosen one, as its tick is removed without looking at
// m_iMvRow; the caller ensures this by comparing the rows or by there being a single valve.
void CRViewSSelDpC::ReleaseMv(CSheetDescription* sheet, int row, bool setController)
{
    sheet->SetUserVariable(SV_SELECTED_PRODUCT, 0);
    sheet->GetSSheetPointer()->SetCheckBox(ColCheck, row, QString(), false, true);
    DeleteExpandCollapseRowsButton(m_pMvRowsButton, sheet);
    SelectCell(sheet, sheet->GetClickColumn(), row, false);
    RemoveSheetsAfter(kMvSheet);
    if (setController)
        SetSetBoxes(row, 0);
    RefreshInfoDialog();
    // 0 means no chosen row, which cannot clash with a product since row 0 is not a product row.
    m_iMvRow = 0;
    NotifySelectionChanged(IsProductSelected());
}

// ---- Tips -----------------------------------------------------------------------------------

QString CRViewSSelDpC::PipeTip(CSheetDescription* sheet, int col, int row, bool linDp)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    const CDS_TechnicalParameter* tech = m_pList ? m_pList->GetpTechParam() : nullptr;
    // The colour of the cell is the only sign that a pipe value is out of range. If the pipe cells
    // were ever marked in another colour, this tip would no longer appear.
    if (!tech || !grid || quint32(grid->GetForeColor(col, row)) != RV_COLOR_WARNING)
        return QString();
    using F = CDS_TechnicalParameter;
    const int quantity = linDp ? PHYS_LINDP : PHYS_VELOCITY;
    const QString lo = FormatPhysValue(quantity, tech->GetValue(linDp ? F::ePipeMinDp : F::ePipeMinVel), false);
    const QString hi = FormatPhysValue(quantity, tech->GetValue(linDp ? F::ePipeMaxDp : F::ePipeMaxVel), false);
    // Shows the recommended range, not the value, which already stands in the cell: limits of 0.3
    // and 1.5 read "[0.3 - 1.5]".
    return MvCompose(linDp ? 23450 : 23451, QStringLiteral("[") + lo + QStringLiteral(" - ") + hi + QStringLiteral("]"));
}

// Explains a marked controller cell by setting its value against the limit it breaks; an empty
// string means no tip. The list, dpc and s are used unchecked, so OnTextTipFetch must have found
// them first.
QString CRViewSSelDpC::DpCTip(int col, int row, CDB_DpController* dpc, const CSelectedValve* s)
{
    CSheetDescription* sheet = GetDpCSheet();
    CSSheet* grid = sheet->GetSSheetPointer();
    const CDS_TechnicalParameter* tech = m_pList->GetpTechParam();
    switch (col) {
    case DpCColDpMin:
        if (tech && quint32(grid->GetForeColor(col, row)) == RV_COLOR_WARNING)
            return MvCompose(23446, MvDp(s->GetValue1()) + QStringLiteral(" < ")
                                        + MvDpLimit(tech->GetValue(CDS_TechnicalParameter::eDpCMinDp)));
        return QString();
    case DpCColDplRange: {
        // The Dp this controller stabilises: the list's, with its measuring valve's share when
        // that valve sits inside the stabilised circuit.
        GetDialogInputs();
        // With iMvLoc 1, a list Dpl of 10 kPa and a valve share of 2 kPa give 12 kPa to compare;
        // for other locations the view's own Dp to stabilise is used.
        const double dp = m_Inputs.iMvLoc == 1 ? m_pList->GetDpl() + s->GetValue2() : m_dDpToStabilise;
        const QString shown = FormatPhysValue(PHYS_DIFFPRESS, dp, false, 3);
        // A limit of -1.0 means that the controller has none, so there is nothing to compare with
        // and no tip, whatever the flag says.
        if (s->IsFlagSet(CSelectDpCList::eDplHigh) && dpc->GetDplmax() != -1.0)
            return MvCompose(23448, shown + QStringLiteral(" > ")
                                        + FormatPhysValue(PHYS_DIFFPRESS, dpc->GetDplmax(), true, 3));
        if (s->IsFlagSet(CSelectDpCList::eDplLow) && dpc->GetDplmin() != -1.0)
            return MvCompose(23447, shown + QStringLiteral(" < ") + MvDpLimit(dpc->GetDplmin()));
        return QString();
    }
    case DpCColDpMax: {
        GetDialogInputs();
        // Compares the values directly instead of reading a flag or colour. A given Dp equal to
        // the controller's maximum is still allowed and gets no tip.
        if (!(m_Inputs.dDpMax > dpc->GetDpmax()))
            return QString();
        const QString given = FormatPhysValue(PHYS_DIFFPRESS, m_Inputs.dDpMax, true, 3);
        const QString limit = FormatPhysValue(PHYS_DIFFPRESS, dpc->GetDpmax(), true, 3);
        QString out;
        FormatStringById2(out, 24518, given, limit);
        return out;
    }
    case DpCColTemp:
        return s->IsFlagSet(CSelectedBase::eTemperature) ? MvCompose(23449, dpc->GetTempRange(true)) : QString();
    case DpCColPipeLinDp:
    case DpCColPipeV:
        return PipeTip(sheet, col, row, col == DpCColPipeLinDp);
    default:
        return QString();
    }
}

// The counterpart of DpCTip for sheet 3. It relies on the measuring-valve list being there, which
// OnTextTipFetch checks.
QString CRViewSSelDpC::MvTip(int col, int row, CDB_KelProduct* valve, const CSelectedValve* s)
{
    CSheetDescription* sheet = GetMvSheet();
    const CDS_TechnicalParameter* tech = GetMvSelectList()->GetpTechParam();
    // Without technical parameters the limits become 0, which silences the tips: a drop of zero or
    // more is not below 0, and the maximum is tested only when positive.
    const double minDp = tech ? tech->GetValveMinDp(valve->GetTypeIDPtr().ID) : 0.0;
    const double maxDp = tech ? tech->GetValveMaxDp(valve) : 0.0;
    const double valvMinDp = tech ? tech->GetValue(CDS_TechnicalParameter::eValvMinDp) : 0.0;
    switch (col) {
    case MvColSetting:
        // The lowest recommended setting comes from the characteristic, so without one there is no
        // tip. Both numbers use its format, as in "0.3 < 0.5".
        if (const CDB_ValveCharacteristic* c = valve->GetValveCharacteristic(); c && s->IsFlagSet(CSelectedBase::eSetting))
            return MvCompose(23469, MvSettingText(s->GetSetting(), c) + QStringLiteral(" < ")
                                        + MvSettingText(c->GetMinRecSetting(), c));
        return QString();
    case MvColDp:
        if (!s->IsFlagSet(CSelectedBase::eDp))
            return QString();
        if (s->GetDp() < minDp)
            return MvCompose(23461, MvDp(s->GetDp()) + QStringLiteral(" < ") + MvDpLimit(minDp));
        // The text depends on where the limit comes from: one for a valve with a maximum Dp of its
        // own, another for a valve without.
        if (maxDp > 0.0 && s->GetDp() > maxDp)
            return MvCompose(valve->GetDpmax() > 0.0 ? 24642 : 23462,
                             MvDp(s->GetDp()) + QStringLiteral(" > ") + MvDpLimit(maxDp));
        return QString();
    case MvColDpFullOpen:
        // Full and half opening are measured against the general minimum valve Dp of the
        // parameters, not against the minimum for this valve type that the Dp column uses.
        if (s->IsFlagSet(CSelectedBase::eDpFullOpen) && valvMinDp > s->GetDpFullOpen())
            return MvCompose(23463, MvDp(s->GetDpFullOpen()) + QStringLiteral(" < ") + MvDpLimit(valvMinDp));
        return QString();
    case MvColDpHalfOpen:
        // One flag covers both directions at half opening, so the value is compared again to pick
        // the text for too low or too high.
        if (!s->IsFlagSet(CSelectedBase::eDpHalfOpen))
            return QString();
        if (s->GetDpHalfOpen() < valvMinDp)
            return MvCompose(23464, MvDp(s->GetDpHalfOpen()) + QStringLiteral(" < ") + MvDpLimit(valvMinDp));
        if (maxDp > 0.0 && s->GetDpHalfOpen() > maxDp)
            return MvCompose(23465, MvDp(s->GetDpHalfOpen()) + QStringLiteral(" > ") + MvDpLimit(maxDp));
        return QString();
    case MvColTemp:
        return s->IsFlagSet(CSelectedBase::eTemperature) ? MvCompose(23449, valve->GetTempRange(true)) : QString();
    case MvColPipeLinDp:
    case MvColPipeV:
        return PipeTip(sheet, col, row, col == MvColPipeLinDp);
    default:
        return QString();
    }
}

QString CRViewSSelDpC::AccessoryTip(CSheetDescription* sheet, int col, int row)
{
    auto* box = dynamic_cast<CCDBCheckboxAccessory*>(sheet->GetCellDescription(col, row));
    // Matches the frozen rule in FillAccessorySheet: an attached accessory is locked in set mode,
    // and the tip says why. Other cells show their full text if it was cut off.
    if (box && !box->IsEnabled() && IsSetMode() && box->GetAccessory() && box->GetAccessory()->IsAttached())
        return AppServices().LoadLocalizedString(23711);
    return GetTextTipForTruncatedCell(col, row, sheet);
}

bool CRViewSSelDpC::OnTextTipFetch(CSheetDescription* sheet, int col, int row, qint16* lineMode, qint16* width,
                                   QString* text, CGridTextTipNotify& request)
{
    if (!sheet || Sheets().GetCount() == 0 || !m_pList)
        return false;
    // The base goes first; the tips of this view are tried only when it has none to offer.
    if (CRViewSSelSS::OnTextTipFetch(sheet, col, row, lineMode, width, text, request))
        return true;
    const int id = sheet->GetSheetID();
    if (id == kDpCAccessorySheet || id == kMvAccessorySheet)
        return (col == 2 || col == 3) && ShowTip(sheet, AccessoryTip(sheet, col, row), width, text);
    if (id == kDpCSheet) {
        // Header and separator rows hold no controller. The test of s keeps such rows, and
        // products the list does not know, from reaching DpCTip.
        auto* dpc = dynamic_cast<CDB_DpController*>(GetCellDescriptionProduct(DpCColPointer, row, sheet));
        const CSelectedValve* s = FindSuggestion(m_pList, dpc);
        return s && ShowTip(sheet, DpCTip(col, row, dpc, s), width, text);
    }
    // The valve list is tested here because MvTip uses it without asking again.
    if (id == kMvSheet && GetMvSelectList()) {
        auto* valve = dynamic_cast<CDB_KelProduct*>(GetCellDescriptionProduct(MvColPointer, row, sheet));
        const CSelectedValve* s = FindSuggestion(GetMvSelectList(), valve);
        return s && ShowTip(sheet, MvTip(col, row, valve, s), width, text);
    }
    return false;
}
