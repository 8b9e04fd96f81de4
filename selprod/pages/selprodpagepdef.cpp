/*
 * Shows parts described by their values instead of a catalogue product: first the stored records
 * by row number, then the modules of the network. PrepareList has to run before FillPage, which
 * numbers the records, writes a block for each and then adds the network section. Both kinds take
 * their text from a CDS_HydroMod through WriteDescription; a record reaches its module by a link,
 * while a network item is the module itself. Block ends are read from the grid's last row, so
 * blocks must be written from top to bottom.
 */
#include "selprod/pages/selprodpagepdef.h"

#include "catalogue/pagesetup.h"
#include "core/appservices.h"
#include "core/table.h"
#include "core/units.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "project/legacysel.h"

#include <algorithm>

namespace {

constexpr int kPdefColumns = 15;
constexpr int kPdefIdsTitle = 21694;
constexpr int kPdefIdsKv = 21712;
constexpr int kPdefIdsCv = 21713;
// The reference cells: edit cells of at most 31 characters, left aligned.
constexpr int kPdefReferenceLength = 31;
constexpr quint32 kPdefEditStyle = 0xA00004;

QString PdefText(int id) { return AppServices().LoadLocalizedString(id); }

} // namespace

CSelProdPagePDef::CSelProdPagePDef(CArticleGroupList* articles, QWidget* parent) : CSelProdPageBase(9, articles, true, parent)
{
}

bool CSelProdPagePDef::PrepareList(const ItemList& items)
{
    return PrepareTableList(QStringLiteral("PARTDEF_TAB"), items);
}

std::vector<CDS_DirectSel*> CSelProdPagePDef::NumberRecords(bool renumber)
{
    std::vector<CDS_DirectSel*> records;
    if (!m_pPageTable)
        return records;
    // A record with a product id is not a part defined by values, so it gets no number and no row
    // here.
    for (IDPTR ref = m_pPageTable->GetFirst(QStringLiteral("CDS_DirectSel")); ref.MP; ref = m_pPageTable->GetNext())
        if (auto* record = dynamic_cast<CDS_DirectSel*>(ref.MP); record && record->GetProductID().isEmpty())
            records.push_back(record);
    // The older records keep their numbers themselves; each change marks the project.
    std::vector<int> rows;
    // The row numbers and remarks are collected in record order, so position i means the same
    // record in each list. The results are written back to the records, where FillPage reads the
    // row numbers for sorting and WritePartDefRows the remark number, 0 meaning none.
    QStringList remarks;
    for (const CDS_DirectSel* record : records) {
        rows.push_back(record->GetRowNumber());
        remarks.append(record->GetRemark());
    }
    NumberRows(rows, renumber);
    const std::vector<int> numbers = RemarkNumbers(remarks);
    for (size_t i = 0; i < records.size(); ++i) {
        records[i]->SetRowNumber(rows[i]);
        records[i]->SetTmpIndex(numbers[i]);
    }
    return records;
}

std::vector<CSelProdPageBase::SColumnSpec> CSelProdPagePDef::Columns()
{
    // Column numbers are 1-based and the vector 0-based, so column 8 is replaced at index 7.
    // Hiding a column instead of removing it keeps the writers' literal column numbers valid.
    std::vector<SColumnSpec> columns = ProductColumns(epfPDINFOPRODUCT, kHiddenColumn);
    // A part defined by its values has no technical column, article, prices or remark.
    for (int col : {8, 11, 12, 13})
        columns[size_t(col) - 1] = {kHiddenColumn, 0};
    return columns;
}

bool CSelProdPagePDef::FillPage(bool renumber, bool printMode)
{
    if (!HasContent())
        return false;
    m_pSheet = OpenProductSheet(kPdefColumns, printMode, Columns(), kPdefIdsTitle);
    if (!m_pSheet)
        return false;
    CSSheet* grid = m_pSheet->GetSSheetPointer();
    // The grid remembers them hidden.
    for (const auto& [first, last] : {std::pair{6, 8}, std::pair{11, 13}, std::pair{15, 15}})
        grid->ShowColRange(first, last, true);
    WriteProductPageHeaders(m_pSheet);

    int row = SSGetMaxRows(grid) + 1;
    const std::vector<CDS_DirectSel*> records = NumberRecords(renumber);
    std::vector<int> rowNumbers;
    for (const CDS_DirectSel* record : records)
        rowNumbers.push_back(record->GetRowNumber());
    bool first = true;
    for (size_t index : RowOrder(rowNumbers)) {
        CRowBlock block;
        block.m_pSheet = m_pSheet;
        block.m_pObject = records[index];
        const int last = WritePartDefRows(m_pSheet, row, records[index], &block);
        CloseRowBlock(m_pSheet, block, first ? row - 1 : row, last);
        first = false;
        row = last + 1;
    }
    // One row is left free below the stored records: if they end at row 12, row is 13 and the
    // network starts at 14. Without a table it starts at row itself.
    if (!m_Items.empty())
        WriteNetworkSection(m_pSheet, m_pPageTable ? row + 1 : row);
    RepositionSheets(true);
    return true;
}

int CSelProdPagePDef::WriteNetworkSection(CSheetDescription* sheet, int row)
{
    for (const Item& item : m_Items) {
        // The static_cast below checks nothing, so this tag is what makes it valid.
        if (item.first != epHydroMod || !item.second)
            continue;
        auto* module = static_cast<CDS_HydroMod*>(item.second);
        CRowBlock block;
        block.m_pSheet = sheet;
        // Both writers start on the same row, and the one reaching further down ends the block, so
        // the next module cannot start inside it.
        const int last = std::max(WriteNetworkPartDefRows(sheet, row, module), WriteModuleInfo(sheet, row, module, nullptr));
        block.AddRowRange(row, last, nullptr);
        CloseRowBlock(sheet, block, row, last);
        row = last + 1;
    }
    // With no module written this is the row above the start.
    return row - 1;
}

CDS_HydroMod* CSelProdPagePDef::RecordModule(const CDS_DirectSel* record) const
{
    // Null also when the link leads to something other than a module; WriteDescription then leaves
    // only its dash.
    if (!m_pProject || record->GetModuleLink().isEmpty())
        return nullptr;
    return dynamic_cast<CDS_HydroMod*>(m_pProject->Get(record->GetModuleLink()).MP);
}

void CSelProdPagePDef::WriteDescription(CSheetDescription* sheet, int row, const CDS_HydroMod* module)
{
    // The dash stays when there is no module or the fields are switched off; otherwise the first
    // text goes to the same row and replaces it.
    WriteCellText(sheet, 5, row, QStringLiteral("-"), false);
    if (!module)
        return;
    const bool name = IsField(epfPDINFOPRODUCTNAME);
    if (module->GetVDescrType() == CDS_HydroMod::edt_KvCv) {
        if (name) {
            // Unit index 0 labels the coefficient Kv, any other index Cv.
            const bool cv = CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
            WriteCellText(sheet, 5, row,
                          PdefText(cv ? kPdefIdsCv : kPdefIdsKv) + QStringLiteral(" = ") +
                              PhysText(PHYS_VALVCOEFF, module->GetKvCv(), false),
                          false);
        }
        return;
    }
    // Without the name, the size moves up to the first row.
    int next = row;
    if (name)
        next = WriteCellText(sheet, 5, next, module->GetKordelType(), false);
    if (IsField(epfPDINFOPRODUCTSIZE)) {
        QString size = module->GetKordelSize();
        // Only this type gets the inch mark: a size of 3/4 is shown as 3/4".
        if (module->GetVDescrType() == CDS_HydroMod::edt_KordelSizeInchValve)
            size += u'"';
        WriteCellText(sheet, 5, next, size, false);
    }
}

int CSelProdPagePDef::WritePartDefRows(CSheetDescription* sheet, int row, CDS_DirectSel* record, CRowBlock* block)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    // Without a grid the given row comes back, without a record the grid's last row; nothing is
    // written in either case.
    if (!grid || !record)
        return grid ? SSGetMaxRows(grid) : row;
    StartDataRows(grid);
    EnsureRowCount(sheet, row);
    SSSetRowHeight(grid, row, m_dRowHeight);
    for (int i = 0; i < 2; ++i)
        grid->FormatEditText(2 + i, row, record->GetReference(i), kPdefEditStyle, kPdefReferenceLength);
    const CDS_HydroMod* module = RecordModule(record);
    WriteDescription(sheet, row, module);
    WriteCellText(sheet, 8, row, QStringLiteral("-"), false);
    if (IsField(epfDSTECHINFO) && record->m_ucSwitch != 0 && module && module->GetQ() > 0)
        WriteCellText(sheet, 6, row, PhysText(PHYS_FLOW, module->GetQ(), true), false);
    if (IsField(epfQUANTITY))
        WriteCellText(sheet, 10, row, QString::number(record->GetQuantity()), false);
    if (IsField(epfREMARK) && record->GetTmpIndex() != 0)
        WriteCellText(sheet, 13, row, QString::number(record->GetTmpIndex()), false);
    // Includes a description that runs over two rows, but is right only while nothing stands below
    // this block.
    const int last = SSGetMaxRows(grid);
    // Without a block the rows are written all the same, just not filed.
    if (block)
        block->AddRowRange(row, last, nullptr);
    return last;
}

int CSelProdPagePDef::WriteNetworkPartDefRows(CSheetDescription* sheet, int row, CDS_HydroMod* module)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return row;
    StartDataRows(grid);
    WriteDescription(sheet, row, module);
    WriteCellText(sheet, 8, row, QStringLiteral("-"), false);
    // A network module stands for one part, so the quantity is fixed.
    if (IsField(epfQUANTITY))
        WriteCellText(sheet, 10, row, QStringLiteral("1"), false);
    return SSGetMaxRows(grid);
}
