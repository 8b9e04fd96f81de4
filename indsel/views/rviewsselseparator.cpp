/*
 * Fills the product sheet for products chosen by flow and applies it to air vents and separators.
 * Column numbers come from the layout given to the constructor, so one row writer serves kinds
 * with different columns. A fill takes the dialog's inputs first, then writes the rows, hides
 * columns and finishes the sheet, because the last two steps read those inputs. The list in
 * m_pList supplies suggestions, pipes and technical parameters to both rows and tips. On the way
 * back, FillInSelected takes the chosen product, finds its suggestion again and lets the kind's
 * hooks decide what the record accepts.
 */
#include "indsel/views/rviewsselseparator.h"

#include "app/lefttabselmanager.h"
#include "catalogue/accessory.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/ruledtable.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "indsel/dialogs/dlgindselseparator.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/waitcursor.h"
#include "project/selectpipe.h"
#include "project/selparameter.h"
#include "project/ssel.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"
#include "selection/selectedproducts.h"
#include "ui/textpattern.h"

namespace {

// Static, centred cells in the grid's edit form.
constexpr quint32 kFlowStaticStyle = 0xA20000;
// The accessories listed are those an individual selection may offer.
constexpr int kFlowAccessoryContext = 1;

// Header text ids of the product sheet; the unit's quantity of row 4 (-1: none).
struct FlowColumn {
    CRViewSSelFlowProduct::Field Field;
    int HeaderId;
    // FillHeadings tests for 0 or more, so a quantity whose id is 0 still gets its unit in row 4.
    int Quantity;
};
// The button, check, gap and pointer fields are absent because they carry no heading; FillHeadings
// walks this table and leaves their columns blank.
constexpr FlowColumn kFlowColumns[] = {
    {CRViewSSelFlowProduct::FName, 22783, -1},       {CRViewSSelFlowProduct::FType, 23962, -1},
    {CRViewSSelFlowProduct::FMaterial, 22784, -1},   {CRViewSSelFlowProduct::FConnection, 22785, -1},
    {CRViewSSelFlowProduct::FVersion, 22786, -1},    {CRViewSSelFlowProduct::FPN, 22788, -1},
    {CRViewSSelFlowProduct::FSize, 22787, -1},       {CRViewSSelFlowProduct::FDp, 22790, PHYS_DIFFPRESS},
    {CRViewSSelFlowProduct::FTemp, 23397, PHYS_TEMP}, {CRViewSSelFlowProduct::FPipeName, 22799, -1},
    {CRViewSSelFlowProduct::FPipeLinDp, 22804, PHYS_LINDP}, {CRViewSSelFlowProduct::FPipeV, 22805, PHYS_VELOCITY},
};

QString FlowUnitName(int quantity) { return CreateUnitDB().GetDefaultUnitName(quantity); }
// The unit is written separately by the callers: in row 4 for the cells, behind the bracket in a
// pipe tip.
QString FlowValue(int quantity, double si) { return FormatPhysValue(quantity, si, false); }

void FlowTextColour(CSSheet* grid, int col, int row, quint32 colour)
{
    grid->SetForeColor(col, row, col, row, colour, false);
}

// Both arrays are indexed by Field. This kind has every field, so the columns run from 1 to 16:
// FDp is index 9, which gives column 10 and width 7. The numbers must agree with the Col
// enumeration of the class, which ShowChoiceColumns uses directly.
constexpr CRViewSSelFlowProduct::SLayout kSeparatorLayout = {
    CRViewSSelSeparator::kRightViewIndex,
    CDlgIndSelSeparator::kCategory,
    CRViewSSelSeparator::kWidthWindow,
    23936,
    23937,
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
    {4, 2, 14, 18, 12, 14, 18, 6, 10, 7, 8, 1, 8, 8, 8, 1},
};

} // namespace

// The layout is copied into the view, so the argument need not outlive the constructor.
CRViewSSelFlowProduct::CRViewSSelFlowProduct(const SLayout& layout, QWidget* parent)
    : CRViewSSelChoiceBase(layout.viewIndex, parent), m_Layout(layout)
{
}

CRViewSSelFlowProduct::~CRViewSSelFlowProduct() = default;

// The values are matched by position, so their order must follow the members of SProductColumns.
CRViewSSelSS::SProductColumns CRViewSSelFlowProduct::SheetColumns() const
{
    return {kProductSheet, kAccessorySheet, m_Layout.accessoryTitleId, Col(FButton), Col(FCheck), Col(FName),
            Col(FTemp),    Col(FGap),       Col(FPipeName),            Col(FPipeLinDp), Col(FPipeV), Col(FPointer),
            kFirstRow};
}

void CRViewSSelFlowProduct::Border(CSSheet* grid, int row, int sides, quint32 colour)
{
    BorderProductRow(grid, SheetColumns(), row, sides, colour);
}

// Leaves faulty as it is, so here a flagged pressure drop colours its own cell and nothing else.
// An override that sets faulty also turns the product's name red.
quint32 CRViewSSelFlowProduct::FlaggedDpColour(const CSelectedBase& suggestion, const CDB_KelProduct& product,
                                               bool& faulty)
{
    (void)suggestion, (void)product, (void)faulty;
    return RV_COLOR_WARNING;
}

// ---- Suggest --------------------------------------------------------------------------------

void CRViewSSelFlowProduct::FillHeadings(CSSheet* grid)
{
    for (const FlowColumn& c : kFlowColumns) {
        const int col = Col(c.Field);
        // Column 0 marks a field the kind lacks, such as Type for shut-off valves.
        if (!col)
            continue;
        grid->SetCellTextByID(col, 3, c.HeaderId);
        if (c.Quantity >= 0)
            grid->SetCellText(col, 4, FlowUnitName(c.Quantity));
    }
    // Row 4 is the last heading row, as products start at kFirstRow, which is 5.
    Border(grid, 4, SS_BORDER_BOTTOM, SS_COLOR_NEUTRAL);
}

int CRViewSSelFlowProduct::FillSheet(CDB_KelProduct* edited)
{
    CSheetDescription* sheet = NewProductSheet();
    if (!sheet)
        return 0;
    CSSheet* grid = sheet->GetSSheetPointer();
    const CSelectedBase* first = FirstSuggestion();
    // Only the first suggestion is tested: an empty list, or one that opens with something other
    // than a product, gives no rows. Redraw is switched on by hand because this exit skips the
    // finishing step.
    if (!first || !dynamic_cast<CDB_KelProduct*>(first->GetIDPtr().MP)) {
        grid->SetRedraw(true);
        return -1;
    }
    // Has to run before ShowChoiceColumns and FinishProductSheet: the first reads the inputs for
    // the columns to hide, the second for the pipe series.
    GetDialogInputs();

    LayOutProductSheet(sheet, LastCol());

    int separator = 0;
    // The first callback turns a suggestion into its product, null for another class; the second
    // writes the row and says whether it is the edited one. The separator's row is then handed on
    // to the finishing step.
    const int editedRow = FillSuggestedRows(
        sheet, SheetColumns(), *m_pList,
        [](CSelectedBase* suggestion) { return dynamic_cast<CDB_KelProduct*>(suggestion->GetIDPtr().MP); },
        [&](CSelectedBase* suggestion, CDB_KelProduct* product) {
            return FillProductRow(sheet, suggestion, product, edited);
        },
        separator);
    // Columns are hidden, not left out: the rows hold their texts all the same, and the column
    // numbers stay valid for clicks and tips.
    ShowChoiceColumns(grid);
    FinishProductSheet(sheet, separator);
    return editedRow;
}

// Pressure drop and temperature come first because either can set faulty, on which the later
// colours depend. A best product with a flagged temperature gets a red name, black catalogue
// values and a red temperature cell; without the flag its name and values are all green.
bool CRViewSSelFlowProduct::FillProductRow(CSheetDescription* sheet, const CSelectedBase* suggestion,
                                           CDB_KelProduct* product, const CDB_KelProduct* edited)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    sheet->AddRows(1, true);
    const int row = sheet->GetLastRow();
    grid->SetTextPattern(5);
    // The whole row starts blank, static and black. The calls below replace single texts and
    // colours, so they must come after these two lines.
    grid->SetStaticText(1, row, LastCol(), row, QString(), kFlowStaticStyle);
    grid->SetForeColor(1, row, LastCol(), row, RV_COLOR_BLACK, false);
    bool faulty = false;
    grid->SetCellText(Col(FDp), row, FlowValue(PHYS_DIFFPRESS, suggestion->GetDp()));
    // The suggestion's flag decides whether the cell is coloured, the hook which colour it gets
    // and whether the row becomes faulty.
    if (suggestion->IsFlagSet(CSelectedBase::eDp))
        FlowTextColour(grid, Col(FDp), row, FlaggedDpColour(*suggestion, *product, faulty));
    grid->SetCellText(Col(FTemp), row, product->GetTempRange(false));
    // A flagged temperature is a hard limit for every kind, so no hook is asked.
    if (suggestion->IsFlagSet(CSelectedBase::eTemperature)) {
        faulty = true;
        FlowTextColour(grid, Col(FTemp), row, RV_COLOR_ERROR);
    }
    // Faulty is tested before best, so a product that fails a limit does not get the green of a
    // recommended one.
    const quint32 colour = faulty ? RV_COLOR_ERROR
                           : suggestion->IsFlagSet(CSelectedBase::eBest) ? RV_COLOR_BEST
                                                                         : RV_COLOR_BLACK;
    grid->SetCheckBox(Col(FCheck), row, QString(), false, true);
    // Deleted is tested first, so a product that is both deleted and unavailable gets the deleted
    // remark. Both remarks are red whatever colour was worked out above.
    if (product->IsDeleted())
        sheet->AddRemark(product->GetName(), Col(FName), row, REMARK_DELETED, RV_COLOR_ERROR);
    else if (!product->IsAvailable())
        sheet->AddRemark(product->GetName(), Col(FName), row, REMARK_NOT_AVAILABLE, RV_COLOR_ERROR);
    else {
        grid->SetCellText(Col(FName), row, product->GetName());
        FlowTextColour(grid, Col(FName), row, colour);
    }
    const std::pair<Field, QString> facts[] = {
        {FType, product->GetType()},       {FMaterial, product->GetBodyMaterial()},
        {FConnection, product->GetConnect()}, {FVersion, product->GetVersion()},
        {FPN, product->GetPN()},           {FSize, product->GetSize()}};
    for (const auto& [field, text] : facts) {
        if (!Col(field))
            continue;
        grid->SetCellText(Col(field), row, text);
        FlowTextColour(grid, Col(field), row, faulty ? RV_COLOR_BLACK : colour);
    }
    FillPipe(grid, row, product);
    // Ties the product to its row through the pointer column, the last one of the layout.
    CreateCellDescriptionProduct(Col(FPointer), row, product, 0, sheet);
    Border(grid, row, SS_BORDER_BOTTOM, RV_COLOR_ROW_BORDER);
    // Compares addresses, so the edited record has to refer to the same catalogue object as the
    // list.
    return edited && product == edited;
}

// The list assigns a pipe to the product's size key. When it finds none, the three pipe cells keep
// the blank text the row started with.
void CRViewSSelFlowProduct::FillPipe(CSSheet* grid, int row, CDB_KelProduct* product)
{
    CSelectPipe pipe;
    m_pList->GetPipe(product->GetSizeKey(), pipe);
    const CDB_Pipe* p = pipe.GetpPipe();
    if (!p)
        return;
    grid->SetCellText(Col(FPipeName), row, p->GetName());
    grid->SetCellText(Col(FPipeLinDp), row, FlowValue(PHYS_LINDP, pipe.LinDp));
    grid->SetCellText(Col(FPipeV), row, FlowValue(PHYS_VELOCITY, pipe.U));
    if (const CDS_TechnicalParameter* tech = m_pList->GetpTechParam()) {
        using T = CDS_TechnicalParameter;
        // Both limits belong to the allowed range: with 50 to 150, the values 50 and 150 stay
        // black and 151 turns orange. PipeTip reads this colour back, so another colour here would
        // also switch off the tip.
        if (pipe.LinDp < tech->GetValue(T::ePipeMinDp) || pipe.LinDp > tech->GetValue(T::ePipeMaxDp))
            FlowTextColour(grid, Col(FPipeLinDp), row, RV_COLOR_WARNING);
        if (pipe.U < tech->GetValue(T::ePipeMinVel) || pipe.U > tech->GetValue(T::ePipeMaxVel))
            FlowTextColour(grid, Col(FPipeV), row, RV_COLOR_WARNING);
    }
}

void CRViewSSelFlowProduct::FinishProductSheet(CSheetDescription* sheet, int separatorRow)
{
    // The dialog's pipe series goes first. If it gave none, or an object that is not a CTable, the
    // cast yields null and the list's last series is taken.
    const CTable* series = dynamic_cast<const CTable*>(GetInputsPipeSeries());
    if (!series)
        series = m_pList->GetLastPipeSeries();
    FinishProductSheetRows(sheet, SheetColumns(), separatorRow, m_Layout.titleId, series);
}

// ---- Clicks ---------------------------------------------------------------------------------

// ---- Select ---------------------------------------------------------------------------------

void CRViewSSelFlowProduct::FillInSelected(CDS_SSel* record)
{
    // Tested before anything is changed, so a record of another kind keeps its accessories.
    if (!record || !IsOwnRecord(record))
        return;
    // Emptying first keeps an accessory from being entered twice when the same record is filled
    // again. It happens even when no product turns out to be chosen.
    record->GetAccessoryList().Remove(-1);
    CDB_KelProduct* product = GetSelectedProduct();
    if (!product)
        return;
    record->SetProductIDPtr(product->GetIDPtr());
    // The suggestion may be null, and each override must allow for that; the separator's then
    // keeps the pressure drop already in the record.
    FillInKind(record, FindSuggestion(product));
    WriteChoiceInto(record, product);
}

// ---- Tips -----------------------------------------------------------------------------------

// The tip of an orange pipe value: the technical parameters' range.
QString CRViewSSelFlowProduct::PipeTip(CSheetDescription* sheet, int col, int row, const CDS_TechnicalParameter* tech)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    // The colour serves as the flag set by FillPipe, so the value is not compared with its limits
    // a second time.
    if (!tech || !grid || quint32(grid->GetForeColor(col, row)) != RV_COLOR_WARNING)
        return QString();
    using T = CDS_TechnicalParameter;
    // Whatever is not the linear pressure drop is treated as velocity, so callers may pass only
    // these two columns, as ProductTip does.
    const bool lin = col == Col(FPipeLinDp);
    const int quantity = lin ? PHYS_LINDP : PHYS_VELOCITY;
    const double lo = tech->GetValue(lin ? T::ePipeMinDp : T::ePipeMinVel);
    const double hi = tech->GetValue(lin ? T::ePipeMaxDp : T::ePipeMaxVel);
    QString out;
    // For a velocity range of 0.5 to 1.5 the inserted text reads like "[0.5 - 1.5] m/s", given
    // that default unit and one decimal.
    FormatStringById1(out, lin ? 23450 : 23451,
                      QStringLiteral("[") + FlowValue(quantity, lo) + QStringLiteral(" - ") + FlowValue(quantity, hi)
                          + QStringLiteral("] ") + FlowUnitName(quantity));
    return out;
}

QString CRViewSSelFlowProduct::ProductTip(CSheetDescription* sheet, int col, int row, CDB_KelProduct* product,
                                         const CSelectedBase& suggestion)
{
    // The pressure drop has no tip: its colour says enough.
    QString tip;
    // The temperature tip depends on the suggestion's flag, the pipe tip on the cell's colour; the
    // other columns return an empty text.
    if (col == Col(FTemp) && suggestion.IsFlagSet(CSelectedBase::eTemperature))
        FormatStringById1(tip, 23449, product->GetTempRange(true));
    else if (col == Col(FPipeLinDp) || col == Col(FPipeV))
        tip = PipeTip(sheet, col, row, m_pList->GetpTechParam());
    return tip.left(1024);
}

// ---- Widths ---------------------------------------------------------------------------------

bool CRViewSSelFlowProduct::InitColumnWidths(int sheetId)
{
    if (sheetId != kProductSheet)
        return false;
    // Collected in a local map, so that a failed conversion, seen as a negative pixel count,
    // leaves the remembered widths untouched.
    QMap<quint16, int> widths;
    for (int f = 0; f < kFieldCount; ++f) {
        // Without this test the width of a missing field would be stored under column 0.
        if (!m_Layout.col[f])
            continue;
        const int pixels = CharWidthsToPixels(m_Layout.width[f]);
        if (pixels < 0)
            return false;
        widths[quint16(m_Layout.col[f])] = pixels;
    }
    m_RememberedWidths[kProductSheet] = widths;
    return true;
}

// All kinds use sheet id 1, so widthWindow keeps their records apart: 6 for separators, 8 for
// shut-off valves.
void CRViewSSelFlowProduct::LoadColumnWidths(CDS_SelParameterBase* parameters)
{
    LoadSheetWidths(parameters, m_Layout.widthWindow, kProductSheet, 2);
}

// Window, sheet and version must stay equal to those in LoadColumnWidths, or saved widths would
// not be found again.
void CRViewSSelFlowProduct::SaveColumnWidths(CDS_SelParameterBase* parameters)
{
    SaveSheetWidths(parameters, m_Layout.widthWindow, kProductSheet, 2);
}

// ---- What the tests and the dialogs' tests drive ----------------------------------------------

int CRViewSSelFlowProduct::GetProductRow(int index) { return ProductRowOf(GetProductSheet(), index); }

// Uses the ordinary click handler; an index without a row yields -1 and does nothing.
void CRViewSSelFlowProduct::SelectRow(int index)
{
    CSheetDescription* sheet = GetProductSheet();
    const int row = GetProductRow(index);
    if (sheet && row > 0)
        OnCellClicked(sheet, Col(FName), row);
}

// ---- Separators -----------------------------------------------------------------------------

CRViewSSelSeparator::CRViewSSelSeparator(QWidget* parent) : CRViewSSelFlowProduct(kSeparatorLayout, parent) {}

CRViewSSelSeparator::~CRViewSSelSeparator() = default;

// Starts from new inputs, so a field the dialog leaves out returns to its default and does not
// keep the value of the last fill.
void CRViewSSelSeparator::GetDialogInputs()
{
    m_Inputs = Inputs();
    m_Inputs.bValid = true;
    ReadDialogInputs(CDlgIndSelSeparator::kCategory, &m_Inputs);
}

// A position of -1 (not given) or 0 (all) keeps the column, and from 1 on a single value is
// chosen: a Type position of 2 hides the Type column.
void CRViewSSelSeparator::ShowChoiceColumns(CSSheet* grid)
{
    if (!m_Inputs.bValid)
        return;
    // A column the dialog narrowed to one value would repeat it on every row.
    SSShowCol(grid, ColType, m_Inputs.iTypeIndex < 1);
    SSShowCol(grid, ColConnection, m_Inputs.iConnectIndex < 1);
    SSShowCol(grid, ColVersion, m_Inputs.iVersionIndex < 1);
}

// The cast also gives null for a null record, so no separate test is needed.
bool CRViewSSelSeparator::IsOwnRecord(const CDS_SSel* record) const
{
    return dynamic_cast<const CDS_SSelAirVentSeparator*>(record) != nullptr;
}

void CRViewSSelSeparator::FillInKind(CDS_SSel* record, const CSelectedBase* suggestion)
{
    // SetDp marks the project modified only when the value changes.
    if (suggestion)
        record->SetDp(suggestion->GetDp());
}
