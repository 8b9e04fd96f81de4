// The pressure-maintenance page: its fill cycle over the three passes, the title and remarks
// grids, the grid layout helpers and the product grids (a selection's own, the water-quality
// grid and the direct-selection grid).

#include "selprod/pages/selprodpagepm.h"

#include "catalogue/accessory.h"
#include "catalogue/dromel.h"
#include "catalogue/productset.h"
#include "catalogue/refill.h"
#include "catalogue/vessel.h"
#include "core/appservices.h"
#include "core/table.h"
#include "platform/ui/gridpictures.h"
#include "platform/ui/ssgrid.h"
#include "project/selectedinfos.h"
#include "project/sselpmaint.h"
#include "project/techparam.h"

namespace {

// The grids are laid out for a page 900 pixels wide.
constexpr int kPmpPageWidth = 900;
constexpr double kPmpMarginWidth = 2;
constexpr quint32 kPmpStaticTextStyle = 0xA20000;
constexpr qintptr kPmpAlignTop = 0x100000;
constexpr int kPmpBorderBottom = 8;
constexpr int kPmpBorderTopBottom = 12;
constexpr int kPmpBorderSolid = 1;
constexpr quint32 kPmpHeaderBack = 0xB4B4B4;

constexpr int kPmpIdsTitle = 24099;
constexpr int kPmpIdsDirectTitle = 24100;
constexpr int kPmpIdsWaterQualityTitle = 24345;
constexpr int kPmpIdsProduct = 24161;
constexpr int kPmpIdsShared = 24360;
constexpr int kPmpIdsPrice = 21615;
constexpr int kPmpIdsTotal = 21616;
// Product grid headers of columns 2 to 6 and 9.
constexpr int kPmpHeaderIds[] = {21607, 21608, 21610, 21612, 21614};
constexpr int kPmpIdsRemark = 21617;

QString PmpText(int id) { return AppServices().LoadLocalizedString(id); }

} // namespace

CSelProdPagePressMaint::CSelProdPagePressMaint(CArticleGroupList* articles, QWidget* parent)
    : CSelProdPageBase(1, articles, false, parent)
{
}

// The handles are plain numbers, so destroying the vector alone would leave the pictures
// registered.
CSelProdPagePressMaint::~CSelProdPagePressMaint() { ReleasePictures(); }

void CSelProdPagePressMaint::Reset()
{
    // The water-quality and direct blocks are not reset here, because their passes clear them
    // before each record.
    CSelProdPageBase::Reset();
    m_DataBlock.Clear();
    m_ProductBlock.Clear();
    m_iDataSheets = m_iProductSheets = m_iGraphSheets = 0;
    ReleasePictures();
}

void CSelProdPagePressMaint::ReleasePictures()
{
    for (qintptr handle : m_Pictures)
        GridUnregisterPicture(handle);
    // Emptied so that a later call, such as the destructor's after a Reset, does not unregister
    // the same handles twice.
    m_Pictures.clear();
}

bool CSelProdPagePressMaint::PrepareList(const ItemList& items)
{
    m_pPageTable = nullptr;
    CTable* table = FindProjectTable(m_pProject, QStringLiteral("PRESSMAINT_TAB"));
    if (!table)
        return false;
    // The table becomes the page's table only if it holds at least one selection record. With
    // items alone m_pPageTable stays null, and FillPage then skips the numbering and the passes.
    if (table->GetFirst(QStringLiteral("CDS_SSelPMaint")).MP)
        m_pPageTable = table;
    if (!m_pPageTable && items.empty())
        return false;
    m_Items = items;
    SortItems();
    return true;
}

// Needs a non-null m_pPageTable. Records without selection infos are dropped here, which lets
// PmpRanked read the infos of each record without a check.
std::vector<CDS_SSelPMaint*> CSelProdPagePressMaint::NumberSelections(bool renumber)
{
    std::vector<CDS_SSelPMaint*> records;
    std::vector<CSelectedInfos*> infos;
    for (IDPTR ref = m_pPageTable->GetFirst(QStringLiteral("CDS_SSelPMaint")); ref.MP; ref = m_pPageTable->GetNext())
        if (auto* sel = dynamic_cast<CDS_SSelPMaint*>(ref.MP); sel && sel->GetpSelInfos()) {
            records.push_back(sel);
            infos.push_back(sel->GetpSelInfos());
        }
    // The records are gathered first and numbered as a whole; the row numbers set here decide the
    // order within each pass.
    NumberSelectionRows(infos, renumber);
    NumberSelectionRemarks(infos);
    return records;
}

bool CSelProdPagePressMaint::FillPage(bool renumber, bool printMode)
{
    if (!HasContent())
        return false;
    // The counters are added to the sheet ids, so each fill has to start again from the same ids.
    m_iDataSheets = m_iProductSheets = m_iGraphSheets = 0;
    // Set before the first sheet is made, because NewSheet and SetMargins read it.
    m_bPrintMode = printMode;
    WriteTitleSheet();
    if (m_pPageTable) {
        const std::vector<CDS_SSelPMaint*> records = NumberSelections(renumber);
        if (records.empty())
            return false;
        // The three conditions exclude each other, so a record appears in at most one pass: direct
        // selections go to the last, and the others are split by whether their type is
        // eNoPressurisation.
        WritePressureMaintenancePass(records);
        WriteWaterQualityPass(records);
        WriteDirectSelPass(records);
        WriteRemarkSheet();
    }
    RepositionSheets(true);
    update();
    return true;
}

namespace {

// The records that qualify, by row number ascending (an equal number: the later record first).
std::vector<CDS_SSelPMaint*> PmpRanked(const std::vector<CDS_SSelPMaint*>& records, bool (*qualifies)(CDS_SSelPMaint*))
{
    std::vector<CDS_SSelPMaint*> chosen;
    // Runs parallel to chosen, so that an index from RowOrder fits both. Row numbers 5, 2, 5 give
    // the indexes 1, 2, 0.
    std::vector<int> rows;
    for (CDS_SSelPMaint* sel : records)
        if (qualifies(sel)) {
            chosen.push_back(sel);
            rows.push_back(sel->GetpSelInfos()->GetRowIndex());
        }
    std::vector<CDS_SSelPMaint*> out;
    for (size_t index : CSelProdPageBase::RowOrder(rows))
        out.push_back(chosen[index]);
    return out;
}

// A record with a pressurisation type but no vessel fails here and, not being eNoPressurisation,
// fails the water-quality test too, so it gets no grid.
bool PmpSizesPressure(CDS_SSelPMaint* sel)
{
    return !sel->IsDirectSelection() && sel->GetPMType() != CDS_SSelPMaint::eNoPressurisation &&
           sel->GetVesselIDPtr().MP;
}

// A make-up product or a degasser is required; a refill or a make-up set alone does not bring the
// record in, though WriteWaterQualityRows lists them beside the others.
bool PmpWaterQualityOnly(CDS_SSelPMaint* sel)
{
    return !sel->IsDirectSelection() && sel->GetPMType() == CDS_SSelPMaint::eNoPressurisation &&
           (dynamic_cast<CDB_Product*>(sel->GetWaterMakeUpIDPtr().MP) ||
            dynamic_cast<CDB_Product*>(sel->GetDegasserIDPtr().MP));
}

// A direct selection without main product is in none of the passes, since the other two refuse
// direct selections.
bool PmpDirect(CDS_SSelPMaint* sel) { return sel->IsDirectSelection() && sel->GetMainProduct(); }

} // namespace

void CSelProdPagePressMaint::WritePressureMaintenancePass(const std::vector<CDS_SSelPMaint*>& records)
{
    for (CDS_SSelPMaint* sel : PmpRanked(records, &PmpSizesPressure)) {
        // Cleared for each record so that a grid which could not be made leaves an empty block and
        // not the previous record's one.
        m_DataBlock.Clear();
        m_ProductBlock.Clear();
        WriteDataSheet(sel);
        WriteProductSheet(sel);
        WriteGraphSheet(sel);
        // The object is compared as well as the sheet, which makes sure that the block was filled
        // for this very record.
        const bool data = m_DataBlock.m_pSheet && m_DataBlock.m_pObject == sel;
        const bool product = m_ProductBlock.m_pSheet && m_ProductBlock.m_pObject == sel;
        // Each block carries the other, so that a click in either grid selects both.
        if (data) {
            // The child is added to a copy. m_DataBlock itself stays without the product block, so
            // the product's copy below receives a plain child and the two do not nest in each
            // other.
            CRowBlock filed = m_DataBlock;
            if (product)
                filed.m_Children.push_back(m_ProductBlock);
            AddRowBlock(filed);
        }
        if (product) {
            CRowBlock filed = m_ProductBlock;
            if (data)
                filed.m_Children.push_back(m_DataBlock);
            AddRowBlock(filed);
        }
    }
}

void CSelProdPagePressMaint::WriteWaterQualityPass(const std::vector<CDS_SSelPMaint*>& records)
{
    bool first = true;
    for (CDS_SSelPMaint* sel : PmpRanked(records, &PmpWaterQualityOnly)) {
        // The header, and with it the grid, is made when the first qualifying record turns up, so
        // a project without such records gets no empty grid.
        if (first)
            WriteWaterQualityHeader();
        m_WaterQualityBlock.Clear();
        WriteWaterQualityRows(sel, first);
        // WriteWaterQualityRows sets the sheet as its last steps and leaves early when it wrote
        // nothing, so a record without rows is not filed.
        if (m_WaterQualityBlock.m_pSheet && m_WaterQualityBlock.m_iFirstRow > 0)
            AddRowBlock(m_WaterQualityBlock);
        first = false;
    }
}

void CSelProdPagePressMaint::WriteDirectSelPass(const std::vector<CDS_SSelPMaint*>& records)
{
    bool first = true;
    for (CDS_SSelPMaint* sel : PmpRanked(records, &PmpDirect)) {
        if (first)
            WriteDirectSelHeader();
        m_DirectBlock.Clear();
        WriteDirectSelRows(sel, first);
        // The same test as for water quality: WriteDirectSelRows sets the sheet only after it has
        // written rows.
        if (m_DirectBlock.m_pSheet && m_DirectBlock.m_iFirstRow > 0)
            AddRowBlock(m_DirectBlock);
        first = false;
    }
}

// ---- Layout helpers -------------------------------------------------------------------------

CSheetDescription* CSelProdPagePressMaint::NewSheet(int id, int columns)
{
    // A null result means that no grid exists under the id; callers must test it before using the
    // sheet.
    CSheetDescription* sheet = CreateSSheet(id);
    if (!sheet)
        return nullptr;
    if (!PrepareSheet(sheet, columns, m_bPrintMode, false)) {
        // The info is keyed by the sheet pointer, so it goes first, while the description that the
        // pointer names still exists.
        m_SheetInfos.erase(sheet);
        Sheets().RemoveSheetDescription(id);
        return nullptr;
    }
    return sheet;
}

// Answers the width left for the other columns, in column units. Call it before sizing them, since
// their widths are shares of this result.
double CSelProdPagePressMaint::SetMargins(CSheetDescription* sheet, int leftMargin, int rightMargin, int hiddenCol)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    int margins = 0;
    for (int col : {leftMargin, rightMargin}) {
        SetColumnWidth(sheet, col, m_bPrintMode ? 0 : kPmpMarginWidth);
        SSShowCol(grid, col, !m_bPrintMode);
        // Read back in pixels after the width is set. Two margins of 9 pixels each would leave 900
        // - 18 = 882 pixels; in print the margins are hidden and the full 900 remain.
        if (!m_bPrintMode)
            margins += grid->GetColWidthInPixels(col);
    }
    SetColumnWidth(sheet, hiddenCol, 0);
    SSShowCol(grid, hiddenCol, false);
    return grid->LogUnitsToColWidth(kPmpPageWidth - margins);
}

// Measures the grid as it stands, so it belongs after the last column width has been set.
void CSelProdPagePressMaint::RecordWidth(CSheetDescription* sheet)
{
    GetSheetInfo(sheet)->dNaturalWidth = sheet->GetSSheetPointer()->GetSheetSizeInPixels(false).Width();
}

void CSelProdPagePressMaint::SetBlockHeaderStyle(CSheetDescription* sheet)
{
    // Changes the grid's current text pattern, which applies to the cells written afterwards and
    // not to those already there.
    CSSheet* grid = sheet->GetSSheetPointer();
    grid->SetTextPattern(1);
    grid->SetTextPatternProperty(TP_HALIGN, kPmpAlignTop);
    grid->SetTextPatternProperty(TP_SIZE, 11);
    grid->SetTextPatternProperty(TP_BACKCOLOR, kPmpHeaderBack);
    grid->SetTextPatternProperty(TP_TEXTCOLOR, 0);
}

void CSelProdPagePressMaint::SetColumnHeaderStyle(CSheetDescription* sheet)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    grid->SetTextPattern(7);
    grid->SetTextPatternProperty(TP_BACKCOLOR, 0xFFFFFF);
}

void CSelProdPagePressMaint::UnderlineRow(CSheetDescription* sheet, int row, int style)
{
    // Columns 2 to 9 are the visible part of a product grid between its margins. A null sheet or a
    // row below 1 is ignored, so callers need not check.
    if (CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr; grid && row > 0)
        grid->SetBorder(2, row, 9, row, true, kPmpBorderBottom, style, 0);
}

void CSelProdPagePressMaint::MarkRows(CSheetDescription* sheet, int first, int last)
{
    // An empty range is ignored: callers pass a = L + 1 as the first row, so when a part starting
    // at row 8 writes nothing, the call is 8 to 7 and does nothing.
    if (CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr; grid && first >= 1 && last >= first)
        grid->SetRowsInGroup(first, last, true);
}

int CSelProdPagePressMaint::Quantity(const CDS_SSelPMaint* sel) const
{
    // Zero without infos, which also makes zero of the product counts multiplied by it.
    return sel && sel->GetpSelInfos() ? sel->GetpSelInfos()->GetQuantity() : 0;
}

// ---- Title and remarks ----------------------------------------------------------------------

void CSelProdPagePressMaint::WriteTitleSheet()
{
    CSheetDescription* sheet = NewSheet(kTitleSheetId, 4);
    if (!sheet)
        return;
    CSSheet* grid = sheet->GetSSheetPointer();
    SSSetMaxRows(grid, 2);
    SSSetRowHeight(grid, 1, m_dRowHeight * 0.5);
    SSSetRowHeight(grid, 2, m_dRowHeight * 2);
    // SetMargins runs first as the inner call, and column 2 takes all the width it leaves; columns
    // 1 and 3 are margins and 4 is hidden.
    SetColumnWidth(sheet, 2, SetMargins(sheet, 1, 3, 4));
    RecordWidth(sheet);
    grid->SetStaticText(1, 1, 4, 2, QString(), kPmpStaticTextStyle);
    grid->SetTextPattern(0);
    grid->SetCellText(2, 2, PmpText(kPmpIdsTitle));
}

void CSelProdPagePressMaint::WriteRemarkSheet()
{
    CSheetDescription* sheet = NewSheet(kRemarkSheetId, 4);
    if (!sheet)
        return;
    SetColumnWidth(sheet, 2, SetMargins(sheet, 1, 3, 4));
    RecordWidth(sheet);
    // WriteRemarks needs a grid to write into, so the sheet is made beforehand and taken away
    // again if no remark was written.
    bool written = false;
    WriteRemarks(sheet, 1, written);
    if (!written) {
        m_SheetInfos.erase(sheet);
        Sheets().RemoveSheetDescription(kRemarkSheetId);
    }
}

// ---- Accessory rows -------------------------------------------------------------------------

int CSelProdPagePressMaint::WriteProductRow(CSheetDescription* sheet, int row, CData* product, bool priced, int quantity,
                                            CRowBlock* block)
{
    // Without grid or product nothing is written and the row passed in comes back; otherwise the
    // result is the grid's last row. The row is filed in the given block, or in m_CurrentBlock
    // without one.
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !product)
        return row;
    StartDataRows(grid);
    grid->SetTextPatternProperty(TP_ELLIPSIS, 1);
    grid->SetTextPatternProperty(TP_WORDWRAP, 1);
    grid->SetTextPatternProperty(TP_HALIGN, kPmpAlignTop);
    EnsureRowCount(sheet, row);
    // The name spans columns 2 and 3, which is why the description goes to column 4.
    grid->AddCellSpan(2, row, 2, 1);
    auto* accessory = dynamic_cast<CDB_Accessory*>(product);
    auto* catalogueProduct = dynamic_cast<CDB_Product*>(product);
    // An accessory is tried first because it alone supplies a description; a product that is
    // neither kind gets an empty name.
    WriteCellText(sheet, 2, row, accessory ? accessory->GetName() : catalogueProduct ? catalogueProduct->GetName() : QString(),
                  false);
    WriteCellText(sheet, 4, row, accessory ? accessory->GetDescription() : QString(), false);
    double w = 0, h1 = 0, h2 = 0, h3 = 0;
    // The heights of name and description are taken here, the article's after it is written, and
    // the row gets the largest of them but at least the standard height. The width is not used.
    SSGetMaxTextCellSize(grid, 2, row, &w, &h1);
    SSGetMaxTextCellSize(grid, 4, row, &w, &h2);
    const bool deleted = product->IsDeleted();
    const bool unavailable = !product->IsAvailable(0);
    // Set after the name and description are written, so only the article cell takes the warning
    // colour; it is set back to 0 before quantity and price.
    if (deleted || unavailable)
        grid->SetTextPatternProperty(TP_TEXTCOLOR, 255);
    QString article = QStringLiteral("-");
    if (priced) {
        const SSelProdOptions opts = Options();
        const QString local = opts.bLANUsed ? LocalArticleNumber(product->GetArtNum()).trimmed() : QString();
        // With article 123, local number 77 and prefix "L-" the cell shows both "123" and "L-77",
        // or "L-77" alone when bHideKelArt is set. If there is no local number, the product's own
        // one is shown whatever the options say.
        QStringList lines;
        if (!opts.bLANUsed || !opts.bHideKelArt || local.isEmpty())
            lines << product->GetArtNum();
        if (opts.bLANUsed && !local.isEmpty())
            lines << opts.LocPrefix + local;
        article = lines.join(QStringLiteral("\r\n"));
    }
    // Deleted takes precedence over unavailable, so at most one note is added. An unpriced row
    // gets it too, below the "-".
    if (deleted)
        article += QStringLiteral("\r\n") + PmpText(21701);
    else if (unavailable)
        article += QStringLiteral("\r\n") + PmpText(21702);
    WriteCellText(sheet, 5, row, article, false);
    SSGetMaxTextCellSize(grid, 5, row, &w, &h3);
    SSSetRowHeight(grid, row, std::max({h1, h2, h3, m_dRowHeight}));
    grid->SetTextPatternProperty(TP_TEXTCOLOR, 0);
    WriteLineQuantityAndPrice(sheet, row, product, quantity);
    StartDataRows(grid);
    (block ? *block : m_CurrentBlock).AddRowRange(row, row, product);
    return SSGetMaxRows(grid);
}

// ---- Product grids --------------------------------------------------------------------------

void CSelProdPagePressMaint::SetProductColumns(CSheetDescription* sheet, bool direct)
{
    const bool price = Options().bPriceUsed;
    // D is the sum of the column shares plus 2 for the remark column: with prices and not direct,
    // 10 + 10 + 34 + 10 + 5 + 7 + 7 = 83, so D is 85. For W = 170 the columns get 20, 20, 68, 20,
    // 10, 14 and 14.
    const double D = direct ? (price ? 63 : 49) : (price ? 85 : 71);
    const double W = SetMargins(sheet, 1, 10, 11);
    const double widths[] = {10, 10, direct ? 12.0 : 34.0, 10, 5, price ? 7.0 : 0, price ? 7.0 : 0};
    double used = 0;
    for (int col = 2; col <= 8; ++col) {
        const double width = widths[col - 2] * W / D;
        SetColumnWidth(sheet, col, width);
        used += width;
    }
    SSShowCol(sheet->GetSSheetPointer(), 7, price);
    SSShowCol(sheet->GetSSheetPointer(), 8, price);
    // The remark column takes what is left, 170 - 166 = 4 in that example, so the columns add up
    // to W.
    SetColumnWidth(sheet, 9, W - used);
    RecordWidth(sheet);
}

void CSelProdPagePressMaint::WriteProductColumnHeaders(CSheetDescription* sheet, int row)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    EnsureRowCount(sheet, row);
    SetColumnHeaderStyle(sheet);
    grid->SetTextPatternProperty(TP_WORDWRAP, 1);
    // Columns 2 to 6 use the entries 0 to 4 of kPmpHeaderIds; a further column here would need a
    // further entry.
    for (int col = 2; col <= 6; ++col)
        grid->SetCellText(col, row, PmpText(kPmpHeaderIds[col - 2]));
    // Without technical parameters the currency is empty and the brackets stay. Both price headers
    // are written even when SetProductColumns has hidden their columns.
    const QString currency = m_pTechParams ? m_pTechParams->GetCurrencyText() : QString();
    grid->SetCellText(7, row, PmpText(kPmpIdsPrice) + QStringLiteral("\r\n[") + currency + u']');
    grid->SetCellText(8, row, PmpText(kPmpIdsTotal) + QStringLiteral("\r\n[") + currency + u']');
    grid->SetCellText(9, row, PmpText(kPmpIdsRemark));
    SSSetRowHeight(grid, row, m_dRowHeight * 1.6);
    grid->SetBorder(2, row, 9, row, true, kPmpBorderTopBottom, kPmpBorderSolid, 0);
}

void CSelProdPagePressMaint::WriteProductSheet(CDS_SSelPMaint* sel)
{
    const int kind = sel ? sel->GetPMType() : CDS_SSelPMaint::eNone;
    CSheetDescription* sheet = NewSheet(kProductSheetId + m_iProductSheets, 11);
    if (!sheet)
        return;
    // Counted only once the sheet exists, so a failed one leaves no gap in the ids and the next
    // record tries the same id again.
    ++m_iProductSheets;
    CSSheet* grid = sheet->GetSSheetPointer();
    SetProductColumns(sheet, false);
    EnsureRowCount(sheet, 2);
    SetBlockHeaderStyle(sheet);
    for (int col = 2; col <= 9; ++col)
        grid->SetCellText(col, 1, PmpText(kPmpIdsProduct));
    // Joins columns 2 to 9 into one header cell over the row.
    grid->AddCellSpan(2, 1, 8, 1);
    SSSetRowHeight(grid, 1, m_dRowHeight * 1.7);
    WriteProductColumnHeaders(sheet, 2);
    // The inner call runs first and its last row is where the further products continue. A type
    // other than these three leaves the grid with its headers only.
    if (kind == CDS_SSelPMaint::eCompressor || kind == CDS_SSelPMaint::ePump)
        WriteFurtherProducts(sheet, sel, WriteUnitProducts(sheet, sel), true);
    else if (kind == CDS_SSelPMaint::eExpansionVessel)
        WriteFurtherProducts(sheet, sel, WriteExpansionVesselProducts(sheet, sel), false);
    AddPressMaintArticles(sel);
    m_ProductBlock.m_pSheet = sheet;
    m_ProductBlock.m_pObject = sel;
    // The block is shown from row 1, so the headers count as part of this record's display; the
    // pass files it only because sheet and object are set here.
    m_ProductBlock.m_iDisplayFirstRow = 1;
    m_ProductBlock.m_iDisplayLastRow = SSGetMaxRows(grid);
}

int CSelProdPagePressMaint::WriteUnitProducts(CSheetDescription* sheet, CDS_SSelPMaint* sel)
{
    const int q = Quantity(sel);
    // Rows 1 and 2 hold the headers, so the unit starts at 3, and the group marked next takes the
    // headers in with it.
    int L = WriteUnitRows(sheet, 3, sel, true);
    MarkRows(sheet, 1, L);
    // The getter names cross over in this method: GetSecondaryVesselIDPtr gives the buffer, listed
    // for pumps only, while the vessel called secondary below comes from GetIntermVesselIDPtr and
    // is counted by GetSecondaryVesselNumber.
    auto* buffer = dynamic_cast<CDB_Vessel*>(sel->GetSecondaryVesselIDPtr().MP);
    if (sel->GetPMType() == CDS_SSelPMaint::ePump && buffer) {
        const int a = L + 1;
        // One buffer count per unit and selection: 2 units in a selection with quantity 3 give 6.
        L = WriteVesselRows(sheet, a, buffer, sel, sel->GetDromelNumber() * q, false, true);
        MarkRows(sheet, a, L);
    }
    // Distributed accessories go with each vessel; the others with the primary vessel alone,
    // or, beside a secondary vessel, once for both.
    auto* secondary = dynamic_cast<CDB_Vessel*>(sel->GetIntermVesselIDPtr().MP);
    CAccessoryList primaryList, secondaryList, sharedList;
    CAccessoryList& all = sel->GetVesselAccessoryList();
    // Category -1 asks for the entries of all categories, and an entry with Category -1 marks the
    // end.
    for (auto item = all.GetFirst(-1); item.Category != -1; item = all.GetNext(-1)) {
        if (item.Distributed) {
            primaryList.AddEntry(item.Category, item);
            if (secondary)
                secondaryList.AddEntry(item.Category, item);
        } else {
            (secondary ? sharedList : primaryList).AddEntry(item.Category, item);
        }
    }
    if (auto* vessel = dynamic_cast<CDB_Vessel*>(sel->GetVesselIDPtr().MP)) {
        const int a = L + 1;
        L = WriteVesselRows(sheet, a, vessel, sel, sel->GetVesselNumber() * q, false, false);
        L = WriteProductAccessories(sheet, L, primaryList, q, 1, nullptr);
        MarkRows(sheet, a, L);
    }
    // Nothing is lost by leaving here, because sharedList is filled only when there is a secondary
    // vessel.
    if (!secondary)
        return L;
    const int a = L + 1;
    L = WriteVesselRows(sheet, a, secondary, sel, sel->GetSecondaryVesselNumber() * q, false, false);
    L = WriteProductAccessories(sheet, L, secondaryList, q, 1, nullptr);
    if (sharedList.GetCount() > 0) {
        CSSheet* grid = sheet->GetSSheetPointer();
        const int label = L + 1;
        EnsureRowCount(sheet, label);
        SSSetRowHeight(grid, label, m_dRowHeight);
        grid->SetTextPattern(3);
        grid->SetTextPatternProperty(TP_BOLD, 1);
        grid->SetCellText(4, label, PmpText(kPmpIdsShared));
        grid->SetTextPatternProperty(TP_BOLD, 0);
        // The label's row is passed as the last one written, so the first shared accessory lands
        // on label + 1, the row that the MoveRowRange call relies on.
        L = WriteAccessories(sheet, label, sharedList, q, 1, &m_ProductBlock);
        // The label row selects the first of the shared accessories.
        m_ProductBlock.MoveRowRange(label + 1, label + 1, label, label + 1);
        UnderlineRow(sheet, L, kPmpBorderSolid);
    }
    // Starts at the secondary vessel's first row, so the shared accessories belong to its group
    // and not to the primary vessel's.
    MarkRows(sheet, a, L);
    return L;
}

int CSelProdPagePressMaint::WriteExpansionVesselProducts(CSheetDescription* sheet, CDS_SSelPMaint* sel)
{
    auto* vessel = dynamic_cast<CDB_Vessel*>(sel->GetVesselIDPtr().MP);
    // Row 2 is the last header row; answering it lets the further products start at row 3 as if
    // the vessel rows were not there.
    if (!vessel)
        return 2;
    int L = WriteVesselRows(sheet, 3, vessel, sel, sel->GetVesselNumber() * Quantity(sel), false, false);
    // Written before the accessories, while L is still the last vessel row, so the references
    // cover the vessel's rows only.
    WriteReferences(sheet, sel, 3, L);
    L = WriteProductAccessories(sheet, L, sel->GetVesselAccessoryList(), Quantity(sel),
                                sel->GetVesselNumber() + sel->GetSecondaryVesselNumber(), nullptr);
    MarkRows(sheet, 1, L);
    return L;
}

// L is the last row written so far and is handed from part to part: from L = 7 an additional
// vessel starts at 8, and if it ends at 10 the degasser starts at 11. An absent part leaves L
// alone, so no gaps arise, and each part forms its own row group.
int CSelProdPagePressMaint::WriteFurtherProducts(CSheetDescription* sheet, CDS_SSelPMaint* sel, int L, bool first)
{
    if (auto* intermediate = dynamic_cast<CDB_Vessel*>(sel->GetAdditionalProductIDPtr().MP)) {
        const int a = L + 1;
        const int count = sel->GetAdditionalProductNumber();
        L = WriteVesselRows(sheet, a, intermediate, sel, count * Quantity(sel), false, false);
        L = WriteProductAccessories(sheet, L, sel->GetAdditionalProductAccessoryList(), Quantity(sel), count, nullptr);
        MarkRows(sheet, a, L);
    }
    if (sel->GetDegasserIDPtr().MP) {
        const int a = L + 1;
        L = WriteDegasserRows(sheet, a, sel, first);
        MarkRows(sheet, a, L);
    }
    if (sel->GetWaterMakeUpIDPtr().MP || sel->GetWaterMakeUpSetIDPtr().MP) {
        const int a = L + 1;
        L = WriteMakeUpRows(sheet, a, sel, first);
        MarkRows(sheet, a, L);
    }
    if (sel->GetRefillIDPtr().MP) {
        const int a = L + 1;
        L = WriteRefillRows(sheet, a, sel, first, false);
        MarkRows(sheet, a, L);
    }
    return L;
}

void CSelProdPagePressMaint::WriteSharedHeader(int id, int titleId, bool direct)
{
    // Makes the one grid that all records of a pass share: row 1 is a spacer of half height, row 2
    // the title and row 3 the column headers, so the records start at row 4.
    CSheetDescription* sheet = NewSheet(id, 11);
    if (!sheet)
        return;
    CSSheet* grid = sheet->GetSSheetPointer();
    SetProductColumns(sheet, direct);
    EnsureRowCount(sheet, 3);
    SSSetRowHeight(grid, 1, m_dRowHeight * 0.5);
    WriteTitleRow(sheet, titleId, false, 2, m_dRowHeight * 1.8);
    WriteProductColumnHeaders(sheet, 3);
}

void CSelProdPagePressMaint::WriteWaterQualityHeader()
{
    WriteSharedHeader(kWaterQualitySheetId, kPmpIdsWaterQualityTitle, false);
}

void CSelProdPagePressMaint::WriteDirectSelHeader() { WriteSharedHeader(kDirectSheetId, kPmpIdsDirectTitle, true); }

void CSelProdPagePressMaint::WriteWaterQualityRows(CDS_SSelPMaint* sel, bool first)
{
    // The grid is looked up by its fixed id, so the header has to be written first; if that
    // failed, there is no sheet and the record is skipped.
    CSheetDescription* sheet = Sheets().GetSheetDescription(kWaterQualitySheetId);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !sel)
        return;
    const int F = SSGetMaxRows(grid) + 1;
    // One less than F stands for nothing written yet; each part that writes moves L on, and the
    // test further down relies on this.
    int L = F - 1;
    // Decides who carries the references, so that they appear once for each record: the degasser
    // if there is one, otherwise the make-up.
    const bool degasser = dynamic_cast<CDB_DromelBrumoSkelo*>(sel->GetDegasserIDPtr().MP);
    if (degasser) {
        L = WriteDegasserRows(sheet, F, sel, false, &m_WaterQualityBlock);
        WriteReferences(sheet, sel, F, L);
    }
    if (dynamic_cast<CDB_DromelBrumoSkelo*>(sel->GetWaterMakeUpIDPtr().MP) ||
        dynamic_cast<CDB_Set*>(sel->GetWaterMakeUpSetIDPtr().MP)) {
        const int a = L + 1;
        L = WriteMakeUpRows(sheet, a, sel, false, &m_WaterQualityBlock);
        if (!degasser)
            WriteReferences(sheet, sel, a, L);
    }
    if (dynamic_cast<CDB_BrumoRefill*>(sel->GetRefillIDPtr().MP))
        L = WriteRefillRows(sheet, L + 1, sel, false, false, &m_WaterQualityBlock);
    // Reached without rows when the record's products are not of the kinds tested above, as these
    // are narrower than the CDB_Product that PmpWaterQualityOnly accepts. The block then stays
    // without sheet.
    if (L < F)
        return;
    UnderlineRow(sheet, L, kPmpBorderSolid);
    AddPressMaintArticles(sel);
    m_WaterQualityBlock.m_pSheet = sheet;
    m_WaterQualityBlock.m_pObject = sel;
    m_WaterQualityBlock.m_iDisplayFirstRow = F;
    m_WaterQualityBlock.m_iDisplayLastRow = SSGetMaxRows(grid);
    MarkRows(sheet, first ? 4 : F, SSGetMaxRows(grid));
}

void CSelProdPagePressMaint::WriteDirectSelRows(CDS_SSelPMaint* sel, bool first)
{
    CSheetDescription* sheet = Sheets().GetSheetDescription(kDirectSheetId);
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid || !sel)
        return;
    const int R = SSGetMaxRows(grid) + 1;
    const int q = Quantity(sel);
    CRowBlock* block = &m_DirectBlock;
    CDB_Vessel* vessel = nullptr;
    // The first reference that is set decides, and the search ends there even if it is not a
    // vessel; vessel then stays null and the branches below are tried.
    for (const IDPTR& ref : {sel->GetVesselIDPtr(), sel->GetIntermVesselIDPtr(), sel->GetAdditionalProductIDPtr()})
        if (ref.MP) {
            vessel = dynamic_cast<CDB_Vessel*>(ref.MP);
            break;
        }
    bool references = true;
    int L = R - 1;
    // A direct selection lists one main product, so the branches exclude each other and their
    // order sets which one wins if several references are filled.
    if (vessel)
        L = WriteVesselRows(sheet, R, vessel, sel, q, false, false, block);
    else if (dynamic_cast<CDB_Dromel*>(sel->GetDromelIDPtr().MP)) {
        L = WriteUnitRows(sheet, R, sel, false, block);
        // Turns off the WriteReferences call below for unit rows; refill rows do the same.
        references = false;
    } else if (dynamic_cast<CDB_DromelBrumoSkelo*>(sel->GetDegasserIDPtr().MP))
        L = WriteDegasserRows(sheet, R, sel, false, block);
    else if (dynamic_cast<CDB_DromelBrumoSkelo*>(sel->GetWaterMakeUpIDPtr().MP))
        L = WriteMakeUpRows(sheet, R, sel, false, block);
    else if (dynamic_cast<CDB_BrumoRefill*>(sel->GetRefillIDPtr().MP)) {
        L = WriteRefillRows(sheet, R, sel, false, true, block);
        references = false;
    }
    // Leaves before the block gets its sheet, so WriteDirectSelPass does not file a record without
    // rows.
    if (L < R)
        return;
    if (references)
        WriteReferences(sheet, sel, R, SSGetMaxRows(grid));
    // Follows the references, which therefore cover the vessel's rows and not those of its
    // accessories. Only vessels get accessories from here.
    if (vessel)
        L = WriteProductAccessories(sheet, SSGetMaxRows(grid), sel->GetVesselAccessoryList(), q, 1, block);
    UnderlineRow(sheet, SSGetMaxRows(grid), kPmpBorderSolid);
    AddPressMaintArticles(sel);
    m_DirectBlock.m_pSheet = sheet;
    m_DirectBlock.m_pObject = sel;
    // The first record's block also takes in the title in row 2 and the headers in row 3; later
    // ones begin at their own first row.
    m_DirectBlock.m_iDisplayFirstRow = first ? 2 : R;
    m_DirectBlock.m_iDisplayLastRow = SSGetMaxRows(grid);
    MarkRows(sheet, first ? 2 : R, SSGetMaxRows(grid));
}
