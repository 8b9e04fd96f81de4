// The parts the product pages build alike: their standard columns, the opening of their one grid,
// the titled sections of stored selections and network items, and the first lines of the product
// and technical columns. Each page keeps only what its family shows differently.

#include "selprod/pages/selprodpagebase.h"

#include "catalogue/pagesetup.h"
#include "catalogue/product.h"
#include "core/table.h"
#include "core/units.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"

#include <algorithm>

// Lays out a product page's grid and fills it from the top down. PrepareTableList settles the page
// table and the items, and OpenProductSheet sets columns and title before sections are added.
// WriteStoredSections then reads the table, while WriteNetworkItems walks the items; both leave
// the family's own rows to callbacks that receive a start row and return their last one. The row
// numbers returned are what keeps blocks from overlapping. The order of the columns here is
// binding, because WriteProductLines and WriteFlowLine address columns 5, 6 and 8 by number.
std::vector<CSelProdPageBase::SColumnSpec> CSelProdPageBase::ProductColumns(int productField, int techField,
                                                                            SColumnSpec column7)
{
    return {{kMarginColumn, 2},
            {epfFIRSTREF, 10},
            {epfSECONDREF, 10},
            {epfWATERINFO, 10},
            {productField, 12},
            {techField, 12},
            column7,
            {epfARTICLE, 10},
            {epfPIPEINFO, 15},
            {epfQUANTITY, 5},
            {epfSALEUNITPRICE, 7},
            {epfSALETOTALPRICE, 7},
            {epfREMARK, 2},
            {kMarginColumn, 2},
            {kHiddenColumn, 0}};
}

bool CSelProdPageBase::PrepareTableList(const QString& tableName, const ItemList& items)
{
    CTable* table = FindProjectTable(m_pProject, tableName);
    if (!table)
        return false;
    // An empty table is kept as null, so later code needs only the pointer test to know whether
    // there are stored selections.
    m_pPageTable = table->GetItemCount() > 0 ? table : nullptr;
    if (!m_pPageTable && items.empty())
        return false;
    // Reached only when there is something to show; on a false return m_Items keeps its former
    // content.
    m_Items = items;
    SortItems();
    return true;
}

CSheetDescription* CSelProdPageBase::OpenSheet(int columns, bool printMode)
{
    CSheetDescription* sheet = CreateSSheet(1);
    if (!sheet)
        return nullptr;
    if (!PrepareSheet(sheet, columns, printMode, true)) {
        // Takes back the sheet created above under the same number, so a null result leaves no
        // half-prepared sheet behind.
        Sheets().RemoveSheetDescription(1);
        return nullptr;
    }
    return sheet;
}

CSheetDescription* CSelProdPageBase::OpenProductSheet(int columns, bool printMode, const std::vector<SColumnSpec>& specs,
                                                      int titleId)
{
    CSheetDescription* sheet = OpenSheet(columns, printMode);
    if (!sheet)
        return nullptr;
    SetPageColumns(sheet, printMode, specs);
    WriteTitleRow(sheet, titleId, true);
    return sheet;
}

int CSelProdPageBase::WriteSelectionSection(CSheetDescription* sheet, int titleRow, int titleId,
                                            const std::vector<CDS_SSel*>& selections,
                                            const SelectionBlockWriter& writeBlock)
{
    // A result below titleRow tells the caller that not even a title was written.
    if (selections.empty())
        return titleRow - 1;
    std::vector<int> rows;
    // Kept parallel to selections, so that an index from RowOrder can be used on selections
    // directly.
    for (const CDS_SSel* selection : selections)
        rows.push_back(selection->GetpSelInfos()->GetRowIndex());
    WriteTitleRow(sheet, titleId, false, titleRow);
    int last = titleRow;
    bool first = true;
    for (size_t index : RowOrder(rows)) {
        // The callback gets the row below the previous block and must return the last row it used,
        // or the next block would start in the wrong place.
        last = writeBlock(last + 1, first, selections[index]);
        first = false;
    }
    return last;
}

void CSelProdPageBase::WriteStoredSections(CSheetDescription* sheet, const QString& className, bool renumber,
                                           const int (&titleIds)[2], const std::function<bool(CDS_SSel*)>& listed,
                                           const SelectionBlockWriter& writeBlock)
{
    if (!m_pPageTable)
        return;
    CSSheet* grid = sheet->GetSSheetPointer();
    const std::vector<CDS_SSel*> selections = CollectNumberedSelections(className, renumber);
    // Remembered to tell whether a section has been written yet, which decides on the blank row
    // before a title.
    const int headerLast = SSGetMaxRows(grid);
    int last = headerLast;
    // Selections that are not direct come first under titleIds[0], then the direct ones under
    // titleIds[1].
    for (const bool direct : {false, true}) {
        std::vector<CDS_SSel*> section;
        for (CDS_SSel* selection : selections)
            if (selection->IsDirectSelection() == direct && listed(selection))
                section.push_back(selection);
        // With the header ending at row 4, the first title goes to row 5. If that section ends at
        // row 12, the next title goes to 14, leaving 13 blank; if it was empty, the next title
        // takes row 5 instead.
        const int title = last + (last != headerLast ? 2 : 1);
        const int written = WriteSelectionSection(sheet, title, titleIds[direct ? 1 : 0], section, writeBlock);
        // An empty section returns title - 1, which after a written section is the blank row;
        // taking it over would move the end down for nothing.
        if (written >= title)
            last = written;
    }
    // Makes room for exactly one row below the last block, which the remarks then start on.
    SSSetMaxRows(grid, last + 1);
    bool written = false;
    WriteRemarks(sheet, last + 1, written);
}

int CSelProdPageBase::WriteNetworkItems(CSheetDescription* sheet, int titleRow, int titleId,
                                        const NetworkRowsWriter& writeRows, bool withProduct)
{
    WriteTitleRow(sheet, titleId, false, titleRow);
    int last = titleRow;
    bool first = true;
    for (const Item& item : m_Items) {
        CDS_HydroMod* module = ItemModule(item);
        if (!module)
            continue;
        const int start = last + 1;
        // For an epHydroMod item there is no separate component, so the callbacks get null and
        // have to cope with it.
        void* component = item.first == epHydroMod ? nullptr : item.second;
        const int productLast = writeRows(start, module, component);
        // Product and module texts stand side by side and may differ in height. If they end at
        // rows 9 and 12, the block ends at 12 and the next starts at 13.
        const int end = std::max(productLast, WriteModuleInfo(sheet, start, module, component));
        CRowBlock block;
        block.m_pSheet = sheet;
        block.AddRowRange(start, end, withProduct ? ItemProduct(item) : nullptr);
        // The first block is closed from one row higher, so its range takes in the title row.
        CloseRowBlock(sheet, block, first ? start - 1 : start, end);
        first = false;
        last = end;
    }
    return last;
}

int CSelProdPageBase::WriteProductLines(CSheetDescription* sheet, int row, CDB_Product* product,
                                        const std::vector<FieldLine>& lines, int quantity, bool priced)
{
    // The dash goes in first and the first shown text is aimed at the same row, so the dash is
    // what remains when no line applies.
    WriteCellText(sheet, 5, row, QStringLiteral("-"), false);
    int next = row;
    for (const auto& [field, text] : lines)
        if (field >= 0 && IsField(field))
            next = WriteCellText(sheet, 5, next, text, false);
    WriteQuantityAndPrice(sheet, row, product, quantity, priced);
    WriteCellText(sheet, 8, row, QStringLiteral("-"), false);
    WriteArticleNumber(sheet, 8, row, product, product->GetArtNum(true));
    // Only the texts in column 5 count for the returned row; price and article number do not
    // extend it.
    return next;
}

int CSelProdPageBase::WriteFlowLine(CSheetDescription* sheet, int row, int flowField, double flow)
{
    WriteCellText(sheet, 6, row, QStringLiteral("-"), false);
    // A hidden field or a flow of 0 or less leaves just the dash, and the block's end stays at the
    // given row.
    if (IsField(flowField) && flow > 0)
        return WriteCellText(sheet, 6, row, PhysText(PHYS_FLOW, flow, true), false);
    return row;
}
