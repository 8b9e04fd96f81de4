// The result sheets every kind of view builds the same way: the grid's start, the sheet title,
// the accessory sheets under a chosen product and the lookups of a sheet's products.
#include "indsel/views/rviewssel.h"

#include "catalogue/accessory.h"
#include "catalogue/product.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "ui/ssheet.h"
#include "ui/textpattern.h"

namespace {

// Static, centred cells in the grid's edit form.
constexpr quint32 kAccessoryStaticStyle = 0xA20000;

} // namespace

// Drawing stays off on return. The caller fills the grid and turns drawing on again itself, as
// FillAccessoryItemSheet does just before it returns.
void CRViewSSelSS::InitResultGrid(CSSheet* grid)
{
    grid->SetRedraw(false);
    grid->Init();
    for (int option : {29, 10, 11, 20})
        SSSetBool(grid, option, false);
    SSSetTextTip(grid, 2, 250, grid->font(), RV_COLOR_TIP_BACK, RV_COLOR_BLACK);
}

void CRViewSSelSS::WriteSheetTitle(CSheetDescription* sheet, int firstCol, int lastCol, int titleId)
{
    // A first pipe column of 0 skips the second span, so the null series is never looked at.
    WriteSheetTitle(sheet, firstCol, lastCol, titleId, 0, 0, nullptr);
}

// Precondition: the sheet has a grid, since the pointer is used without a check.
void CRViewSSelSS::WriteSheetTitle(CSheetDescription* sheet, int firstCol, int lastCol, int titleId, int pipeFirst,
                                   int pipeLast, const CTable* pipeSeries)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    grid->SetTextPattern(2);
    const quint32 back = GetTitleBackgroundColor(sheet);
    grid->SetTextPatternProperty(TP_BACKCOLOR, back);
    // Read while pattern 2 is still the current one; after the switch to pattern 3 below, this
    // would record the wrong text colour.
    sheet->SetUserVariable(SV_TITLE_TEXT_COLOR, grid->GetTextPatternProperty(TP_TEXTCOLOR));
    sheet->SetUserVariable(SV_TITLE_BACK_COLOR, back);
    // The span takes a column count, not a last column: columns 2 to 3 give 3 - 2 + 1 = 2.
    grid->AddCellSpan(firstCol, 2, lastCol - firstCol + 1, 1);
    grid->SetCellTextByID(firstCol, 2, titleId);
    if (pipeFirst > 0) {
        grid->AddCellSpan(pipeFirst, 2, pipeLast - pipeFirst + 1, 1);
        grid->SetCellText(pipeFirst, 2, pipeSeries ? pipeSeries->GetName() : QString());
    }
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
}

CSheetDescription* CRViewSSelSS::FillAccessoryItemSheet(const SAccessorySheet& sheetLayout, CRankList& list,
                                                        CDB_RuledTableBase* rules,
                                                        std::vector<CCDBCheckboxAccessory*>& boxes,
                                                        CCDButtonExpandCollapseGroup*& button)
{
    const int count = list.GetCount();
    CSheetDescription* sheet = count > 0 ? CreateSSheet(sheetLayout.sheetId, sheetLayout.after) : nullptr;
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    // On this early return the caller's boxes and button are left as they were; both are replaced
    // only once a grid exists.
    if (!grid)
        return nullptr;
    InitResultGrid(grid);
    // Two accessories share a pair of rows: the boxes above, the descriptions below.
    const int itemRows = count + count % 2;
    SSSetMaxCols(grid, 4);
    SSSetMaxRows(grid, 2);
    grid->SetTextPattern(5);
    grid->SetStaticText(1, 1, 4, 2, QString(), kAccessoryStaticStyle);
    sheet->SetSelectionRange(1, 2, 2, SD_ITEM_MODE);
    // Three accessories round up to itemRows = 4, two pairs of rows, and so fill rows 3 to 6 below
    // the two heading rows. Four accessories need the same rows.
    sheet->AddRows(itemRows, false);
    grid->SetStaticText(1, 3, 4, 2 + itemRows, QString(), kAccessoryStaticStyle);
    const int width = std::max(0, sheetLayout.width);
    sheet->SetColWidthInPixels(1, sheetLayout.margin);
    sheet->SetColWidthInPixels(2, width / 2);
    // The second column takes the odd pixel, so the two always add up to the full width: 301 gives
    // 150 and 151.
    sheet->SetColWidthInPixels(3, width - width / 2);
    sheet->SetColWidthInPixels(4, 0);
    sheet->AddSelectionColumn(2);
    sheet->AddSelectionColumn(3);
    sheet->SetClickColumn(1);
    sheet->AddSelectableRowRange(3, 2 + itemRows);
    SSSetRowHeight(grid, 1, 6.375);
    SSSetRowHeight(grid, 2, 19.125);
    WriteSheetTitle(sheet, 2, 3, sheetLayout.titleId);

    // Only the pointers are dropped here; the boxes belong to the sheet they were made on.
    boxes.clear();
    QString name;
    void* data = nullptr;
    int index = 0;
    for (int more = list.GetFirst(name, data); more; more = list.GetNext(name, data)) {
        // The list hands out untyped pointers, so its entries must have been stored as CData
        // pointers for this cast to hold. Entries of another class are skipped without advancing
        // index, which leaves no gap between the boxes.
        auto* accessory = dynamic_cast<CDB_Accessory*>(static_cast<CData*>(data));
        if (!accessory)
            continue;
        // Index 0 lands in row 3, column 2, index 1 beside it in column 3, and index 2 in row 5,
        // column 2.
        const int row = 3 + 2 * (index / 2);
        const int col = 2 + index % 2;
        const bool frozen = sheetLayout.frozen && sheetLayout.frozen(accessory);
        if (CCDBCheckboxAccessory* box =
                CreateCheckboxAccessory(col, row, false, !frozen, accessory->GetName(), accessory, rules, &boxes, sheet)) {
            if (frozen && !sheetLayout.frozenTip.isEmpty())
                box->SetDescription(sheetLayout.frozenTip);
            box->Redraw();
        }
        // WriteSheetTitle left pattern 3 current, so the description's pattern has to be chosen
        // again before its text is written.
        grid->SetTextPattern(5);
        grid->SetTextPatternProperty(TP_ELLIPSIS, 1);
        grid->SetCellText(col, row + 1, accessory->GetDescription());
        // A grey line closes a full pair only when more entries follow. With four accessories it
        // is drawn under row 4, while row 6 gets just the black closing border below.
        if (col == 3 && index + 1 < count)
            grid->SetBorder(2, row + 1, 3, row + 1, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, RV_COLOR_ROW_BORDER);
        ++index;
    }
    // Runs after the loop because the rules of one box can change others, so all boxes must exist.
    // With no changed accessory, it only sets up the starting states.
    VerifyCheckboxAccessories(nullptr, false, &boxes, false);
    // The button's range is read back from the sheet, so the selectable rows must have been
    // registered before this point.
    button = CreateExpandCollapseGroupButton(1, 2, 0, sheet->GetFirstSelectableRow(1), sheet->GetLastSelectableRow(0),
                                             sheet);
    if (button)
        button->Show(true);
    grid->SetBorder(2, 2 + itemRows, 3, 2 + itemRows, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, RV_COLOR_BLACK);
    grid->SetRedraw(true);
    return sheet;
}

QStringList CRViewSSelSS::ProductNamesOf(CSheetDescription* sheet)
{
    QStringList names;
    if (!sheet || !sheet->GetSSheetPointer())
        return names;
    QList<CCellDescription*> cells;
    sheet->GetCellDescriptions(cells, CD_PRODUCT);
    // The static cast relies on the CD_PRODUCT filter above. A cell whose data is null or not a
    // CDB_Product adds no name.
    for (CCellDescription* c : cells)
        if (auto* product = dynamic_cast<CDB_Product*>(static_cast<CCellDescriptionProduct*>(c)->GetProduct()))
            names.append(product->GetName());
    return names;
}

int CRViewSSelSS::ProductRowOf(CSheetDescription* sheet, int index)
{
    if (!sheet || index < 0)
        return -1;
    QList<CCellDescription*> cells;
    sheet->GetCellDescriptions(cells, CD_PRODUCT);
    // The index counts from 0 over the product cells; one past the end gives -1.
    return index < cells.size() ? cells[index]->GetRow() : -1;
}

int CRViewSSelSS::ProductRowOf(CSheetDescription* sheet, const CData* product)
{
    if (!sheet || !product)
        return -1;
    QList<CCellDescription*> cells;
    sheet->GetCellDescriptions(cells, CD_PRODUCT);
    // Compares object identity, not name or ID, so a second object for the same product is not
    // found.
    for (CCellDescription* c : cells)
        if (static_cast<CCellDescriptionProduct*>(c)->GetProduct() == product)
            return c->GetRow();
    return -1;
}

CData* CRViewSSelSS::ChosenProductOf(CSheetDescription* sheet)
{
    qintptr cell = 0;
    if (!sheet || !sheet->GetUserVariable(SV_SELECTED_PRODUCT, &cell) || !cell)
        return nullptr;
    // The variable stores the cell's address as an integer, so it must be set back to 0 before
    // that cell is destroyed.
    return reinterpret_cast<CCellDescriptionProduct*>(cell)->GetProduct();
}
