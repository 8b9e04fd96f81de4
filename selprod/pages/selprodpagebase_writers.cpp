// The row writers of the page base: grid preparation, cells, title and header rows, the common
// columns of a stored selection or a network module, article numbers, quantity and price, product
// rows and the numbered remarks under a page.

#include "selprod/pages/selprodpagebase.h"

#include "app/lefttabselp.h"
#include "app/quorraapp.h"
#include "catalogue/accessory.h"
#include "catalogue/pagesetup.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "project/legacysel.h"
#include "project/selectedinfos.h"
#include "project/selectpipe.h"
#include "project/ssel.h"
#include "project/techparam.h"
#include "project/waterchar.h"

#include <algorithm>
#include <numeric>

namespace {

// Text patterns of the writers.
constexpr int kPatternPageTitle = 0;
constexpr int kPatternGroupTitle = 1;
constexpr int kPatternData = 3;
constexpr int kPatternRemark = 5;
constexpr int kPatternHeader = 7;
constexpr qintptr kAlignTop = 0x100000;
constexpr qintptr kAlignMiddle = 0x200000;
constexpr quint32 kStaticTextStyle = 0xA20000;
constexpr quint32 kRed = 255;
// Border sides: top and bottom, bottom; styles solid and thin (dotted).
constexpr int kBorderTopBottom = 12;
constexpr int kBorderBottom = 8;
constexpr int kBorderSolid = 1;
// Same value as kBorderTopBottom but a different argument: SetBorder takes the sides first and the
// style after them, so the two are not interchangeable.
constexpr int kBorderThin = 12;

// Header texts of the standard column set, columns 2 to 10.
constexpr int kHeaderIds[] = {21607, 21608, 21609, 21610, 21611, 21965, 21612, 21613, 21614};
constexpr int kIdsPriceHeader = 21615;
constexpr int kIdsTotalHeader = 21616;
constexpr int kIdsRemarkHeader = 21617;
constexpr int kIdsDeleted = 21701;
constexpr int kIdsNotAvailable = 21702;
constexpr int kIdsSet = 22870;
constexpr int kIdsPrimary = 21657;
constexpr int kIdsBypass = 22440;
constexpr int kIdsSecondary = 21658;

QString Text(int id) { return AppServices().LoadLocalizedString(id); }

// The tables whose children keep their remark in their selection information.
bool IsSelectionTable(const QString& id)
{
    static const QStringList tables = {"SELHUB_TAB",     "CTRLVALVE_TAB", "REGVALV_TAB",     "DPCONTR_TAB",
                                       "DPCBCVALVE_TAB", "RADSET_TAB",    "AIRVENTSEP_TAB",  "PRESSMAINT_TAB",
                                       "SHUTOFF_TAB"};
    return tables.contains(id);
}

// The parts of an article text between "&" characters.
QStringList ArticleParts(const QString& text) { return text.split(u'&'); }

} // namespace

// The text pattern is state of the grid and applies to every cell written after it. Title, header
// and remark writers leave their own pattern set, so each block of data rows has to start here or
// it inherits their look.
void CSelProdPageBase::StartDataRows(CSSheet* grid)
{
    grid->SetTextPattern(kPatternData);
    grid->SetTextPatternProperty(TP_BOLD, 0);
}

// Resets a sheet's grid and must run before the other writers, because it sets m_dRowHeight and
// creates the sheet's entry in m_SheetInfos. Returns false without touching any state when the
// sheet has no grid.
bool CSelProdPageBase::PrepareSheet(CSheetDescription* sheet, int columns, bool printMode, bool withTitle)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return false;
    m_bPrintMode = printMode;
    CSheetInfo& info = m_SheetInfos[sheet];
    // The first call fixes the column count. Later calls for the same sheet keep it, even when
    // they pass another number.
    if (info.iColumns == 0)
        info.iColumns = columns;
    grid->Init();
    SSSetBool(grid, 29, false);
    SSSetBool(grid, 20, false);
    SSSetBool(grid, 10, IsSingleGridMode());
    SSSetBool(grid, 11, IsSingleGridMode());
    SSSetOperationMode(grid, 0);
    // Scales the standard row height with the screen resolution: 12.75 at 96 dpi, 19.125 at 144
    // dpi.
    m_dRowHeight = 12.75 * grid->logicalDpiY() / 96.0;
    SSSetMaxCols(grid, info.iColumns);
    if (withTitle) {
        // Rows 1 and 3 are narrow spacers around the title in row 2, and row 4 takes the column
        // headers. At 96 dpi the heights are 6.375, 25.5, 6.375 and 20.4.
        SSSetMaxRows(grid, 5);
        SSSetRowHeight(grid, 1, m_dRowHeight * 0.5);
        SSSetRowHeight(grid, 2, m_dRowHeight * 2);
        SSSetRowHeight(grid, 3, m_dRowHeight * 0.5);
        SSSetRowHeight(grid, 4, m_dRowHeight * 1.6);
        grid->AddCellSpan(2, 2, info.iColumns - 2, 1);
    }
    // Runs after the row count is set so that the range covers the title rows too. The lower bound
    // of 1 keeps the range valid when the grid has no rows.
    grid->SetStaticText(1, 1, info.iColumns, std::max(1, SSGetMaxRows(grid)), QString(), kStaticTextStyle);
    m_bPrepared = true;
    return true;
}

void CSelProdPageBase::SetColumnWidth(CSheetDescription* sheet, int col, double width)
{
    CSheetInfo* info = GetSheetInfo(sheet);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!info || !grid)
        return;
    SSSetColWidth(grid, col, width);
    // Stores the width in pixels as the grid reports it, not the value passed in, so it has to be
    // read back after the width is set.
    info->ColumnWidths[col] = grid->GetColWidthInPixels(col);
}

// Only ever adds rows; a grid that is already longer keeps its length. This matters because many
// writers return the grid's row count as their last row.
void CSelProdPageBase::EnsureRowCount(CSheetDescription* sheet, int rows)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (grid && rows > 0 && SSGetMaxRows(grid) < rows)
        SSSetMaxRows(grid, rows);
}

// Writes one cell and returns the row below it, so calls can be chained to stack lines in one
// column. Without a grid the row comes back unchanged.
int CSelProdPageBase::WriteCellText(CSheetDescription* sheet, int col, int row, const QString& text, bool fitColumn)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return row;
    if (SSGetMaxRows(grid) < row) {
        // Only a row that is new gets the standard height. An existing row keeps its own, which
        // may have been raised to fit wrapped text.
        SSSetMaxRows(grid, row);
        SSSetRowHeight(grid, row, m_dRowHeight);
    }
    if (fitColumn)
        grid->SetCellTextAutoFit(col, row, text, true);
    else
        grid->SetCellText(col, row, text);
    return row + 1;
}

// Puts the currency in brackets on a second line, as in "Price" above "[EUR]". Without technical
// parameters the brackets stay empty.
QString CSelProdPageBase::PriceHeader(bool total) const
{
    const QString currency = m_pTechParams ? m_pTechParams->GetCurrencyText() : QString();
    return Text(total ? kIdsTotalHeader : kIdsPriceHeader) + QStringLiteral("\r\n[") + currency + u']';
}

// The unit price decides whether anything is shown, while the amount is what gets printed. A price
// of zero or less gives "-" whatever the amount is.
QString CSelProdPageBase::PriceText(double price, double amount)
{
    return price > 0 ? QString(FormatDouble(amount, 2, 2, false)) : QStringLiteral("-");
}

QString CSelProdPageBase::PhysText(int quantity, double value, bool withUnit)
{
    return QString(FormatPhysValue(quantity, value, withUnit));
}

// The rows must exist before they are joined: a span of 3 rows from row 5 first extends the grid
// to row 7.
void CSelProdPageBase::SpanCells(CSheetDescription* sheet, int col, int row, int cols, int rows)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return;
    EnsureRowCount(sheet, row + rows - 1);
    grid->AddCellSpan(col, row, cols, rows);
}

// Writes a title across the text columns and leaves the title pattern active, so data rows after
// it need StartDataRows. A height of 0 keeps the row's present height.
void CSelProdPageBase::WriteTitleRow(CSheetDescription* sheet, int textId, bool pageTitle, int row, double height)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return;
    // Any row below 1 means the page's own title row, the tall one set up by PrepareSheet.
    if (row < 1)
        row = 2;
    grid->SetTextPattern(pageTitle ? kPatternPageTitle : kPatternGroupTitle);
    const int columns = SSGetMaxCols(grid);
    if (columns > 3) {
        const QString text = Text(textId);
        EnsureRowCount(sheet, row);
        // Fills each cell under the span as well as the first. With 15 columns that is columns 2
        // to 13, which matches the span of 12 columns. Grids of 3 columns or fewer have no room
        // and get no title.
        for (int col = 2; col <= columns - 2; ++col)
            grid->SetCellText(col, row, text);
        grid->AddCellSpan(2, row, columns - 3, 1);
    }
    if (height != 0)
        SSSetRowHeight(grid, row, height);
}

// Writes the headers into row 4, the row PrepareSheet makes taller for them. Columns 2 to 10 take
// their texts from kHeaderIds, price and remark columns have ids of their own.
void CSelProdPageBase::WriteProductPageHeaders(CSheetDescription* sheet, bool radiatorColumn)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return;
    const int row = 4;
    EnsureRowCount(sheet, row);
    grid->SetTextPattern(kPatternHeader);
    grid->SetTextPatternProperty(TP_BACKCOLOR, 0xFFFFFF);
    // With the radiator column, word wrap is switched on only after column 5, so the first four
    // headers are written with the wrap setting of the header pattern.
    if (!radiatorColumn)
        grid->SetTextPatternProperty(TP_WORDWRAP, true);
    // The table starts at column 2, hence the index col - 2: column 2 reads entry 0 and column 10
    // reads entry 8. A new entry in the middle would shift all headers after it.
    for (int col = 2; col <= 5; ++col)
        grid->SetCellText(col, row, Text(kHeaderIds[col - 2]));
    grid->SetTextPatternProperty(TP_WORDWRAP, true);
    // Column 7 belongs to the radiator layout; without it the header cell stays empty and the
    // other columns keep their numbers.
    for (int col = 6; col <= 10; ++col)
        if (radiatorColumn || col != 7)
            grid->SetCellText(col, row, Text(kHeaderIds[col - 2]));
    if (Options().bPriceUsed) {
        grid->SetCellText(11, row, PriceHeader(false));
        grid->SetCellText(12, row, PriceHeader(true));
    }
    grid->SetCellText(13, row, Text(kIdsRemarkHeader));
    grid->SetBorder(2, row, 13, row, true, kBorderTopBottom, 1, 0);
    SSSetFreeze(grid, 0, 4);
}

// Moves the caller's row past the lines written, so text that follows lands below them. "A&B" from
// row 5 fills rows 5 and 6 and leaves row at 7. An empty text still takes one row, because
// splitting it yields one empty part.
void CSelProdPageBase::WriteLines(CSheetDescription* sheet, int col, int& row, const QString& text)
{
    for (const QString& part : ArticleParts(text))
        row = WriteCellText(sheet, col, row, part, false);
}

// Stacks the pipe's series, size, velocity and pressure drop in column 9. The row moves on only
// for a line that is written, so a field that is switched off leaves no gap. It is passed by
// value; callers learn the extent from the grid's row count.
void CSelProdPageBase::WritePipeLines(CSheetDescription* sheet, int row, CData* pipe, double velocity, double linDp)
{
    auto* p = dynamic_cast<CDB_Pipe*>(pipe);
    // A missing pipe and a record of another type are treated alike and show a dash.
    if (!p) {
        WriteCellText(sheet, 9, row, QStringLiteral("-"), false);
        return;
    }
    CTable* series = p->GetOwnerTable();
    if (IsField(epfPIPENAME) && series && !series->GetName().isEmpty())
        row = WriteCellText(sheet, 9, row, series->GetName(), false);
    if (IsField(epfPIPESIZE))
        row = WriteCellText(sheet, 9, row, p->GetName(), false);
    if (IsField(epfPIPEWATERU) && velocity != 0)
        row = WriteCellText(sheet, 9, row, FormatPhysValue(PHYS_VELOCITY, velocity, true), false);
    if (IsField(epfPIPEDP) && linDp != 0)
        WriteCellText(sheet, 9, row, FormatPhysValue(PHYS_LINDP, linDp, true), false);
}

// Writes the left-hand columns of a stored selection: two references, water, pipe and remark
// number. The remark number must have been assigned before, and WriteRemarks resets it for
// selection tables, so this has to run between the two.
int CSelProdPageBase::WriteSelectionInfo(CSheetDescription* sheet, int row, CDS_SelProd* selection)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !selection || !selection->GetpSelInfos())
        return row;
    CSelectedInfos* infos = selection->GetpSelInfos();
    StartDataRows(grid);
    EnsureRowCount(sheet, row);
    SSSetRowHeight(grid, row, m_dRowHeight);
    grid->SetTextPatternProperty(TP_WORDWRAP, true);
    grid->SetTextPatternProperty(TP_HALIGN, kAlignTop);
    WriteCellText(sheet, 2, row, infos->GetReference(0), false);
    WriteCellText(sheet, 3, row, infos->GetReference(1), false);
    grid->SetTextPatternProperty(TP_WORDWRAP, false);
    grid->SetTextPatternProperty(TP_HALIGN, kAlignMiddle);
    // A direct selection shows neither water nor pipe; columns 4 and 9 are left alone for it.
    if (!selection->IsDirectSelection()) {
        QString line1, line2;
        infos->GetWC().BuildWaterStrings(line1, line2);
        grid->SetTextPatternProperty(TP_WORDWRAP, true);
        WriteCellText(sheet, 4, row, line1 + u'\n' + line2, false);
        CSelectPipe* pipe = selection->GetpSelPipe();
        WritePipeLines(sheet, row, pipe ? pipe->GetpPipe() : nullptr, pipe ? pipe->U : 0,
                       pipe ? pipe->LinDp : 0);
    }
    // Index 0 means that there is no remark, so no number is printed.
    if (IsField(epfREMARK) && infos->GetTempIndex() != 0)
        WriteCellText(sheet, 13, row, QString::number(infos->GetTempIndex()), false);
    // This is the last row of the whole grid, not of the lines written here. It marks the end of
    // the block only while the block is the lowest thing on the sheet.
    return SSGetMaxRows(grid);
}

// The counterpart of WriteSelectionInfo for a network module. The component is only compared by
// address and never read, so it may be null or any part of the module.
int CSelProdPageBase::WriteModuleInfo(CSheetDescription* sheet, int row, CDS_HydroMod* module, const void* component)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !module)
        return row;
    StartDataRows(grid);
    grid->SetTextPatternProperty(TP_WORDWRAP, true);
    grid->SetTextPatternProperty(TP_HALIGN, kAlignTop);
    WriteCellText(sheet, 2, row, module->GetHMName(), false);
    // Which valve of the module the row shows, when it has more than one.
    if (component && (module->GetpBypBv() || module->GetpSecBv())) {
        int id = 0;
        if (component == module->GetpBv())
            id = kIdsPrimary;
        else if (component == module->GetpBypBv())
            id = kIdsBypass;
        else if (component == module->GetpSecBv())
            id = kIdsSecondary;
        // Another component of the module (a shut-off valve) names no balancing valve.
        if (id)
            WriteCellText(sheet, 2, row + 1, QStringLiteral("( ") + Text(id) + QStringLiteral(" )"), false);
    }
    WriteCellText(sheet, 3, row, module->GetDescription(), false);
    grid->SetTextPatternProperty(TP_WORDWRAP, false);
    grid->SetTextPatternProperty(TP_HALIGN, kAlignMiddle);
    if (const CWaterChar* wc = module->GetpWC()) {
        QString line1, line2;
        wc->BuildWaterStrings(line1, line2);
        WriteCellText(sheet, 4, row, line1, false);
        WriteCellText(sheet, 4, row + 1, line2, false);
    }
    // The circuit pipe is shown only for entries that do not count as a module, and only when
    // there is one; otherwise column 9 is left alone.
    if (!module->IsaModule())
        if (CPipes* pipe = module->GetpCircuitPipe())
            WritePipeLines(sheet, row, pipe->GetpPipe(), pipe->GetVelocity(), pipe->GetLinDp());
    return SSGetMaxRows(grid);
}

void CSelProdPageBase::WriteArticleNumber(CSheetDescription* sheet, int col, int row, CData* product,
                                          const QString& articleText)
{
    if (product)
        WriteArticleLines(sheet, col, row, product, product->GetArtNum(), articleText, false);
}

// Differs from WriteArticleNumber in the key used to look up the local number and in the extra
// line that marks a set.
void CSelProdPageBase::WriteSetArticleNumber(CSheetDescription* sheet, int col, int row, CData* set,
                                             const QString& articleText)
{
    if (!set)
        return;
    // A set that is a product is known locally by its reference.
    auto* product = dynamic_cast<CDB_Product*>(set);
    WriteArticleLines(sheet, col, row, set, product ? product->GetReference() : set->GetArtNum(), articleText, true);
}

// Stacks the article lines from row downwards: catalogue number, local prefix, local number, set
// mark, then the state of the item. Callers must pass an item that is not null, since it is read
// at once.
void CSelProdPageBase::WriteArticleLines(CSheetDescription* sheet, int col, int row, CData* item,
                                         const QString& localKey, const QString& articleText, bool isSet)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return;
    const bool deleted = item->IsDeleted();
    const bool unavailable = !item->IsAvailable(0);
    // The colour stays in the pattern until it is reset at the end, so all lines of this item turn
    // red, not just the state line.
    if (deleted || unavailable)
        grid->SetTextPatternProperty(TP_TEXTCOLOR, kRed);
    if (IsField(epfARTICLE)) {
        const SSelProdOptions opts = Options();
        const QString local = opts.bLANUsed ? LocalArticleNumber(localKey) : QString();
        int next = row;
        // The catalogue number is hidden only when a local number can take its place. With hiding
        // on but no local number found, the catalogue number still appears.
        if (!opts.bLANUsed || !opts.bHideKelArt || local.isEmpty())
            WriteLines(sheet, col, next, articleText);
        if (opts.bLANUsed && !local.isEmpty()) {
            if (!opts.LocPrefix.isEmpty())
                next = WriteCellText(sheet, col, next, opts.LocPrefix, false);
            WriteLines(sheet, col, next, local);
        }
        if (isSet)
            next = WriteCellText(sheet, col, next, Text(kIdsSet), false);
        // A deleted item shows only the deleted mark, even if it is also unavailable.
        if (deleted)
            WriteCellText(sheet, col, next, Text(kIdsDeleted), false);
        else if (unavailable)
            WriteCellText(sheet, col, next, Text(kIdsNotAvailable), false);
    }
    // Has to run even when the article field is off, or the red would carry over to the cells
    // written next.
    grid->SetTextPatternProperty(TP_TEXTCOLOR, 0);
}

// Fills column 10 with the quantity and, if prices are in use, columns 11 and 12 with unit and
// total price. Either price cell shows a dash when its field is off, the row is not priced or no
// positive price is found.
void CSelProdPageBase::WriteQuantityAndPrice(CSheetDescription* sheet, int row, CData* product, int quantity, bool priced)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return;
    if (IsField(epfQUANTITY)) {
        grid->SetTextPatternProperty(TP_HALIGN, kAlignMiddle);
        WriteCellText(sheet, 10, row, QString::number(quantity), false);
    }
    if (!Options().bPriceUsed)
        return;
    const double price = product ? ArticlePrice(product->GetArtNum()) : 0.0;
    const bool show = priced && price > 0;
    WriteCellText(sheet, 11, row, show && IsField(epfSALEUNITPRICE) ? FormatDouble(price, 2, 2, false) : QStringLiteral("-"),
                  false);
    // The total is quantity times unit price: 3 pieces at 12.5 give 37.5.
    WriteCellText(sheet, 12, row,
                  show && IsField(epfSALETOTALPRICE) ? FormatDouble(quantity * price, 2, 2, false) : QStringLiteral("-"),
                  false);
}

// Writes one product on a single row: name across columns 2 to 4, description across 5 and 6,
// article in 8, then quantity and prices. The row is also entered in the given block, or in
// m_CurrentBlock when none is passed.
int CSelProdPageBase::WriteProductRow(CSheetDescription* sheet, int row, CData* product, bool priced, int quantity,
                                      CRowBlock* block)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !product)
        return grid ? SSGetMaxRows(grid) : row;
    grid->SetTextPattern(kPatternData);
    grid->SetTextPatternProperty(TP_HALIGN, kAlignTop);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    grid->SetTextPatternProperty(TP_ELLIPSIS, true);
    grid->SetTextPatternProperty(TP_WORDWRAP, true);
    EnsureRowCount(sheet, row);
    grid->AddCellSpan(2, row, 3, 1);
    // Accessories and products keep their texts in different members, so both casts are tried. A
    // record that is neither gets empty name and description cells.
    auto* accessory = dynamic_cast<CDB_Accessory*>(product);
    auto* catalogueProduct = dynamic_cast<CDB_Product*>(product);
    WriteCellText(sheet, 2, row, accessory ? accessory->GetName() : catalogueProduct ? catalogueProduct->GetName() : QString(),
                  false);
    grid->AddCellSpan(5, row, 2, 1);
    WriteCellText(sheet, 5, row,
                  accessory ? accessory->GetDescription() : catalogueProduct ? catalogueProduct->GetComment() : QString(), false);
    // The heights are measured after the text is written, since they depend on it. The highest of
    // the three wrapped cells sets the row height, with the standard height as the minimum.
    double w = 0, h1 = 0, h2 = 0, h3 = 0;
    SSGetMaxTextCellSize(grid, 2, row, &w, &h1);
    SSGetMaxTextCellSize(grid, 5, row, &w, &h2);
    const bool deleted = product->IsDeleted();
    const bool unavailable = !product->IsAvailable(0);
    if (deleted || unavailable)
        grid->SetTextPatternProperty(TP_TEXTCOLOR, kRed);
    QString article = QStringLiteral("-");
    if (priced) {
        const SSelProdOptions opts = Options();
        const QString local = opts.bLANUsed ? LocalArticleNumber(product->GetArtNum()).trimmed() : QString();
        QStringList lines;
        // Here the article lines share one cell instead of taking a row each. The catalogue number
        // again drops out only when hiding is on and a local number exists.
        if (!(opts.bLANUsed && opts.bHideKelArt && !local.isEmpty()))
            lines << product->GetArtNum();
        if (opts.bLANUsed && !local.isEmpty())
            lines << opts.LocPrefix + local;
        article = lines.join(QStringLiteral("\r\n"));
    }
    // The state goes below whatever is there, so a deleted item that is not priced reads "-" with
    // the deleted mark on the next line.
    if (deleted)
        article += QStringLiteral("\r\n") + Text(kIdsDeleted);
    else if (unavailable)
        article += QStringLiteral("\r\n") + Text(kIdsNotAvailable);
    WriteCellText(sheet, 8, row, article, false);
    SSGetMaxTextCellSize(grid, 8, row, &w, &h3);
    SSSetRowHeight(grid, row, std::max({h1, h2, h3, m_dRowHeight}));
    // The colour goes back before quantity and price are written, so these stay black even for a
    // deleted item.
    grid->SetTextPatternProperty(TP_TEXTCOLOR, 0);
    WriteQuantityAndPrice(sheet, row, product, quantity, priced);
    StartDataRows(grid);
    CRowBlock& target = block ? *block : m_CurrentBlock;
    target.AddRowRange(row, row, product);
    return SSGetMaxRows(grid);
}

// Writes the accessories below row, which should be the last used row, as the first one goes to
// row + 1. Returns row unchanged when the list holds no accessory, otherwise the last row of the
// grid.
int CSelProdPageBase::WriteAccessories(CSheetDescription* sheet, int row, CAccessoryList& list, int quantity, int factor,
                                       CRowBlock* block)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || list.GetCount() == 0)
        return row;
    std::vector<std::pair<CDB_Accessory*, int>> accessories;
    // Category -1 ends the walk. Entries that are not accessories are passed over.
    for (auto item = list.GetFirst(-1); item.Category != -1; item = list.GetNext(-1))
        if (auto* accessory = dynamic_cast<CDB_Accessory*>(item.IDPtr.MP)) {
            // Pieces per unit: a pair counts 2 whatever the factor is, a distributed accessory
            // counts the factor, and others count 1. With quantity 2 and factor 3 that gives 4, 6
            // and 2 pieces.
            const int n = item.ByPair ? 2 : factor < 2 ? 1 : item.Distributed ? factor : 1;
            accessories.emplace_back(accessory, n);
        }
    if (accessories.empty())
        return row;
    // Sorts by name; the stable sort keeps accessories with equal names in list order, so the page
    // looks the same each time it is filled.
    std::stable_sort(accessories.begin(), accessories.end(),
                     [](const auto& a, const auto& b) { return a.first->GetName() < b.first->GetName(); });
    int next = row;
    for (const auto& [accessory, n] : accessories)
        next = WriteProductRow(sheet, next + 1, accessory, true, quantity * n, block);
    return SSGetMaxRows(grid);
}

int CSelProdPageBase::WriteSSelAccessories(CSheetDescription* sheet, int row, CDS_SSel* selection, int quantity,
                                           int factor, CRowBlock* block)
{
    if (!sheet || !selection)
        return 0;
    return WriteAccessories(sheet, row, selection->GetAccessoryList(), quantity, factor, block);
}

// Gives equal remarks the same number, in order of first appearance: "A", "", "B", "A" become 1,
// 0, 2, 1. Passing the same texts list to further calls continues the numbering across several
// groups.
void CSelProdPageBase::NumberRemarks(const std::vector<CSelectedInfos*>& infos, QStringList& texts)
{
    for (CSelectedInfos* info : infos) {
        const QString remark = info->GetRemark();
        if (remark.isEmpty()) {
            info->SetTempIndex(0);
            continue;
        }
        if (!texts.contains(remark))
            texts.append(remark);
        info->SetTempIndex(int(texts.indexOf(remark)) + 1);
    }
}

// Prints the remark texts under the page, ordered by the numbers the rows refer to. The rows must
// be finished first, because the numbers of a selection table are used up here. The flag tells the
// caller whether anything was printed.
int CSelProdPageBase::WriteRemarks(CSheetDescription* sheet, int row, bool& written)
{
    written = false;
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !m_pPageTable)
        return grid ? SSGetMaxRows(grid) : row;
    const int children = m_pPageTable->GetItemCount();
    // Numbers 1 to children + 1; older records bring numbers of their own beyond that.
    std::vector<QString> remarks(size_t(children) + 2);
    const bool selections = IsSelectionTable(m_pPageTable->GetID());
    for (IDPTR ref = m_pPageTable->GetFirst(); ref.MP; ref = m_pPageTable->GetNext()) {
        int number = 0;
        QString text;
        if (selections) {
            auto* infos = dynamic_cast<CSelectedInfos*>(ref.MP->GetpSelectedInfos());
            if (!infos || infos->GetTempIndex() == 0)
                continue;
            number = infos->GetTempIndex();
            text = infos->GetRemark();
            // Clears the number once read, so a second call prints nothing for these selections
            // until the remarks are numbered again.
            infos->SetTempIndex(0);
        } else if (auto* older = dynamic_cast<CDS_SelThing*>(ref.MP)) {
            number = older->GetTmpIndex();
            text = older->GetRemark();
        }
        // Records sharing a number carry the same remark, so overwriting the entry prints it once.
        // Number 0 and numbers beyond the vector are dropped.
        if (number >= 1 && number < int(remarks.size()))
            remarks[size_t(number)] = text;
    }
    grid->SetTextPattern(kPatternRemark);
    const int columns = SSGetMaxCols(grid);
    for (size_t n = 1; n < remarks.size(); ++n) {
        if (remarks[n].isEmpty())
            continue;
        const QStringList lines = remarks[n].split(QStringLiteral("\r\n"));
        for (int i = 0; i < lines.size(); ++i) {
            // Only the first line of a remark carries its number, as in "[2] "; the lines after it
            // follow without one.
            const QString line = i == 0 ? QStringLiteral("[%1] ").arg(n) + lines[i] : lines[i];
            EnsureRowCount(sheet, row);
            for (int col = 2; col <= columns - 2; ++col)
                grid->SetCellText(col, row, line);
            grid->AddCellSpan(2, row, columns - 2, 1);
            double w = 0, h = 0;
            SSGetMaxTextCellSize(grid, 2, row, &w, &h);
            // Each line is sized by its own text, with the standard row height as the minimum.
            SSSetRowHeight(grid, row, std::max(h, m_dRowHeight));
            ++row;
        }
        written = true;
    }
    return SSGetMaxRows(grid);
}

// Applies a column layout: entry 0 of the list describes column 1. Needs a prepared sheet, since
// the widths are kept in the sheet's entry.
void CSelProdPageBase::SetPageColumns(CSheetDescription* sheet, bool printMode, const std::vector<SColumnSpec>& columns)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return;
    const bool price = Options().bPriceUsed;
    for (int col = 1; col <= int(columns.size()); ++col) {
        const SColumnSpec& c = columns[size_t(col) - 1];
        // Columns 11 and 12 hold the prices and need both their own field and the price option.
        const bool priceCol = col == 11 || col == 12;
        bool shown;
        if (c.field == kMarginColumn)
            shown = !printMode;
        else if (c.field == kHiddenColumn)
            shown = false;
        else
            shown = IsField(c.field) && (!priceCol || price);
        // A column that is not shown gets width 0 but keeps its number, so the writers can use
        // fixed column numbers for every layout.
        SetColumnWidth(sheet, col, shown ? c.width : 0);
        // Margin and hidden columns with a negative field, and price columns while prices are off,
        // are also switched by the grid's own show flag. A column whose field is merely deselected
        // relies on its width of 0.
        if (c.field < 0 || (priceCol && !price))
            SSShowCol(grid, col, shown);
    }
    // Measured last, when all widths are set, as the sum depends on them.
    GetSheetInfo(sheet)->dNaturalWidth = grid->GetSheetSizeInPixels(false).Width();
}

// Finishes a block: stores the rows it covers on screen, registers it, draws the closing line and
// groups its rows. The display range may start above the block's data rows.
void CSelProdPageBase::CloseRowBlock(CSheetDescription* sheet, CRowBlock& block, int displayFirst, int last)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return;
    block.m_iDisplayFirstRow = displayFirst;
    block.m_iDisplayLastRow = last;
    AddRowBlock(block);
    grid->SetBorder(2, last, 13, last, true, kBorderBottom, kBorderSolid, 0);
    grid->SetRowsInGroup(displayFirst, last, true);
}

// The thin line separates parts within one block, whereas CloseRowBlock ends a block with the
// solid one.
void CSelProdPageBase::DrawPartBorder(CSheetDescription* sheet, int row)
{
    if (CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr)
        grid->SetBorder(2, row, 13, row, true, kBorderBottom, kBorderThin, 0);
}

void CSelProdPageBase::NumberRows(std::vector<int>& rows, bool renumber)
{
    if (renumber) {
        // Renumbering (Apply sorting without keys) numbers the rows in the order they are given.
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = int(i) + 1;
        return;
    }
    // Rows that already have a number keep it, and rows with 0 are numbered on from the largest:
    // 3, 0, 1, 0 becomes 3, 4, 1, 5. Gaps are not filled.
    int largest = 0;
    for (int row : rows)
        largest = std::max(largest, row);
    for (int& row : rows)
        if (row == 0)
            row = ++largest;
}

// Follows the same rule as NumberRemarks but works on plain texts and returns the numbers instead
// of storing them. The result has one entry per remark, in the same order.
std::vector<int> CSelProdPageBase::RemarkNumbers(const QStringList& remarks)
{
    std::vector<int> numbers;
    QStringList texts;
    for (const QString& remark : remarks) {
        if (!remark.isEmpty() && !texts.contains(remark))
            texts.append(remark);
        numbers.push_back(remark.isEmpty() ? 0 : int(texts.indexOf(remark)) + 1);
    }
    return numbers;
}

// Copies the row numbers out, lets NumberRows complete or replace them, and writes them back by
// position. The order of infos therefore decides which number a new row gets.
void CSelProdPageBase::NumberSelectionRows(const std::vector<CSelectedInfos*>& infos, bool renumber)
{
    std::vector<int> rows;
    for (const CSelectedInfos* info : infos)
        rows.push_back(info->GetRowIndex());
    NumberRows(rows, renumber);
    for (size_t i = 0; i < infos.size(); ++i)
        infos[i]->SetRowIndex(rows[i]);
}

void CSelProdPageBase::NumberSelectionRemarks(const std::vector<CSelectedInfos*>& infos)
{
    QStringList texts;
    NumberRemarks(infos, texts);
}

// Returns positions, not row numbers: the first entry says which row comes first on the page.
std::vector<size_t> CSelProdPageBase::RowOrder(const std::vector<int>& rowNumbers)
{
    std::vector<size_t> order(rowNumbers.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // With equal numbers the later position comes first: 2, 1, 2 gives the order 1, 2, 0.
    // Comparing positions also makes the result definite, as std::sort does not keep the order of
    // equal elements.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return rowNumbers[a] != rowNumbers[b] ? rowNumbers[a] < rowNumbers[b] : a > b;
    });
    return order;
}

// Completes a selection whose product rows are already written: adds the common columns, joins
// cells, appends accessories and closes the block. The selection must have its selection
// information.
int CSelProdPageBase::CloseSelectionBlock(CSheetDescription* sheet, CDS_SSel* selection, CData* product, int start,
                                          int productLast, bool first)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    CRowBlock block;
    block.m_pSheet = sheet;
    block.m_pObject = selection;
    // The block ends at the lower of the product rows and the common columns, so neither side is
    // cut off.
    int end = std::max(productLast, WriteSelectionInfo(sheet, start, selection));
    block.AddRowRange(start, end, product);
    // Joins columns 2 to 4 over the height of the product part; rows 8 to 12 make a span of 5.
    // This stops before the accessories, whose rows have a span of their own across these columns.
    for (int col = 2; col <= 4; ++col)
        grid->AddCellSpan(col, start, 1, end - start + 1);
    if (selection->GetAccessoryList().GetCount() > 0) {
        DrawPartBorder(sheet, end);
        // The accessories' rows belong to the selection's block.
        end = WriteSSelAccessories(sheet, end, selection, selection->GetpSelInfos()->GetQuantity(), 1, &block);
    }
    // The first block of a section also takes the row directly above it into its display range.
    CloseRowBlock(sheet, block, first ? start - 1 : start, end);
    return end;
}

// Gathers the selections of one class from the page table, puts them in order, and numbers their
// remarks for the rows to come. Records without selection information are left out, so callers can
// use it unchecked.
std::vector<CDS_SSel*> CSelProdPageBase::CollectNumberedSelections(const QString& className, bool renumber)
{
    std::vector<CData*> records;
    if (!m_pPageTable)
        return {};
    records.reserve(size_t(m_pPageTable->GetItemCount(className)));
    for (IDPTR ref = m_pPageTable->GetFirst(className); ref.MP; ref = m_pPageTable->GetNext())
        if (auto* selection = dynamic_cast<CDS_SSel*>(ref.MP); selection && selection->GetpSelInfos())
            records.push_back(selection);
    // Without a page setup all keys stay 0, which counts as no sorting.
    std::vector<int> keys(PageSetup_struct::kOptionCount, 0);
    bool anyKey = false;
    for (int k = 0; m_pPageSetup && k < PageSetup_struct::kOptionCount; ++k) {
        keys[size_t(k)] = m_pPageSetup->GetOption(k);
        anyKey = anyKey || keys[size_t(k)] != 0;
    }
    // Renumbering keeps the table order; the sort keys apply only when the numbers are not asked
    // to follow it.
    if (!renumber && anyKey)
        CDlgLeftTabSelP::SortSelections(records, int(records.size()) - 1, keys);
    // The numbers are stored after the sort, so they match the order returned. With neither
    // renumbering nor a key, stored row numbers stay as they are and the records keep the table
    // order.
    if (renumber || anyKey)
        for (size_t i = 0; i < records.size(); ++i)
            static_cast<CDS_SSel*>(records[i])->GetpSelInfos()->SetRowIndex(int(i) + 1);
    CDlgLeftTabSelP::NumberRemarks(className, records, int(records.size()), 1);
    std::vector<CDS_SSel*> selections;
    selections.reserve(records.size());
    // The cast holds because the loop over the table let in only CDS_SSel records.
    for (CData* record : records)
        selections.push_back(static_cast<CDS_SSel*>(record));
    return selections;
}
