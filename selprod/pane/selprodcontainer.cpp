/*
 * Fills a hidden pane for output and offers each of its pages as one grid sheet. Build comes
 * first; PrepareExportSheets then refills the pages through the inherited Refresh and merges
 * stacked grids into sheets held by page number. From there the print path paginates a sheet and
 * draws it, while ExportToWorkbook prepares the sheets itself and hands them to the writer. Both
 * paths find their sheet through GetPageSheet, which hides whether it is a page's own grid or a
 * merged one.
 */
#include "selprod/pane/selprodcontainer.h"

#include "core/appservices.h"
#include "platform/ui/ssgrid.h"
#include "selprod/grid/gridworkbook.h"
#include "selprod/xlsxwriter.h"

#include <QTabWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kTenderPage = 13;
constexpr int kContainerSide = 400; // pixels, the hidden window's width and height

} // namespace

CContainerBase::CContainerBase(QWidget* owner) : CSelProdDockPane(owner), m_pOwner(owner)
{
    // Never shown, also not with its owner.
    hide();
    setGeometry(0, 0, kContainerSide, kContainerSide);
}

CContainerBase::~CContainerBase()
{
    FreeExportSheets();
    ClearPages();
}

bool CContainerBase::Build()
{
    if (!m_pOwner)
        return false;
    if (!m_bBuilt) {
        // A hidden window gets no resize event before it is shown: the tab control is sized here.
        GetTabs()->setGeometry(rect());
        m_bBuilt = true;
    }
    ClearPages();
    CreatePages();
    for (int n = 0; n < kPageCount; ++n)
        if (CSelProdPageBase* page = GetPage(n))
            page->PrepareList(GetPageItems(n));
    return true;
}

bool CContainerBase::IsShownPage(int pageNumber) const
{
    CSelProdPageBase* page = GetPage(pageNumber);
    return page && GetTabs()->indexOf(page) >= 0;
}

QString CContainerBase::ShownPageTitle(int pageNumber) const
{
    CSelProdPageBase* page = GetPage(pageNumber);
    const int tab = page ? GetTabs()->indexOf(page) : -1;
    return tab < 0 ? QString() : GetTabs()->tabText(tab);
}

bool CContainerBase::PrepareExportSheets(bool printMode, bool forExport)
{
    if (!m_bBuilt)
        return false;
    // This deletes and remakes the pages that Build made, so page pointers must be fetched after
    // it, as the loop below does.
    Refresh(false, printMode, forExport, false);
    // Old sheets go even when their page gets none this time; otherwise GetPageSheet would hand
    // out a stale one.
    FreeExportSheets();
    const bool tender = AppServices().IsTenderTextUsed();
    for (int n = 0; n < kPageCount; ++n) {
        CSelProdPageBase* page = GetPage(n);
        // IsShownPage stands first because it also proves that the page exists, which the calls
        // after it rely on.
        if (!IsShownPage(n) || !page->IsVisiblePage() || page->IsSingleGridMode() || (n == kTenderPage && !tender))
            continue;
        auto* sheet = new CSSheet;
        if (!sheet->Create(0, QRect(0, 0, kContainerSide, kContainerSide), this, MS_FIRST_GRID_ID) ||
            !sheet->IsCreated()) {
            // A sheet that cannot be created costs only its own page: the others go on and the
            // result is still true.
            delete sheet;
            continue;
        }
        SSSetSheetVisible(sheet, 1, true);
        SSSetActiveSheet(sheet, 1);
        SSSetOperationMode(sheet, 0);
        SSSetSheetName(sheet, 1, WorksheetName(ShownPageTitle(n)));
        page->ClearSelection();
        page->MergeSheetsInto(sheet);
        m_ExportSheets[n] = sheet;
    }
    return true;
}

QString CContainerBase::WorksheetName(const QString& title)
{
    QString name = title;
    // For example "A && B && C" becomes "A & B && C".
    const qsizetype at = name.indexOf(QStringLiteral("&&"));
    if (at >= 0)
        name.remove(at, 1);
    return name;
}

bool CContainerBase::ExportToWorkbook(const QString& path)
{
    // Zeroed before any early return: ExportSelProdWorkbook chooses its message by this count, and
    // 0 means there was nothing to export.
    m_iExportedSheets = 0;
    if (!m_bBuilt || !PrepareExportSheets(false, true))
        return false;
    CXlsxWriter writer;
    // The writer reads the grids only in Write: their readers live until then.
    std::vector<std::unique_ptr<CGridXlsxSource>> sources;
    for (int n = 0; n < kPageCount; ++n) {
        CSelProdPageBase* page = GetPage(n);
        if (!IsShownPage(n) || !page->GetFirstSSheet())
            continue;
        CSSheet* grid = GetPageSheet(n);
        // A stacked page that got no merged sheet, such as page 13 without tender texts, ends here
        // and is left out of the workbook.
        if (!grid)
            continue;
        // Merged sheets were named when they were made; a page's own grid gets its worksheet name
        // only here.
        if (page->IsSingleGridMode())
            SSSetSheetName(grid, 1, WorksheetName(ShownPageTitle(n)));
        sources.push_back(std::make_unique<CGridXlsxSource>(*grid));
        writer.AddSheet(sources.back().get());
    }
    // Set before the write, so that a failed write still leaves a count above 0 and is reported as
    // a file that was not saved.
    m_iExportedSheets = int(sources.size());
    return writer.Write(path);
}

bool CContainerBase::IsPageNotEmpty(int pageNumber) const
{
    CSelProdPageBase* page = m_bBuilt ? GetPage(pageNumber) : nullptr;
    if (!page)
        return false;
    if (pageNumber != kArticleListPage && pageNumber != kTenderPage)
        return page->IsVisiblePage();
    // The diversity-factor page lists nothing the article list or the tender texts hold.
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, kTenderPage})
        if (CSelProdPageBase* other = GetPage(n); other && other->IsVisiblePage())
            return true;
    return false;
}

CSSheet* CContainerBase::GetPageSheet(int pageNumber) const
{
    CSelProdPageBase* page = GetPage(pageNumber);
    if (!page)
        return nullptr;
    if (page->IsSingleGridMode())
        return page->GetFirstSSheet();
    const auto it = m_ExportSheets.find(pageNumber);
    return it == m_ExportSheets.end() ? nullptr : it->second;
}

CSheetRect CContainerBase::GetPageSheetRect(int pageNumber) const
{
    CSSheet* sheet = GetPageSheet(pageNumber);
    return sheet ? sheet->GetSheetSizeInPixels(false) : CSheetRect{};
}

void CContainerBase::PaginatePageSheet(int pageNumber, QPainter* dc, const CSheetRect& printArea, double scale)
{
    (void)dc; // the breaks are in screen pixels, whatever the device
    CSSheet* sheet = GetPageSheet(pageNumber);
    if (!sheet)
        return;
    const bool merged = m_ExportSheets.count(pageNumber) > 0;
    // An export sheet's columns all have one width (the merge's unit).
    const double unit = merged ? sheet->GetColWidth(1) : 0;
    // With column 1 of an export sheet at 10 and a scale of 1.5, columns 2 to n − 2 become 15.
    // Column 1 and the last two keep their widths.
    for (int col = 2, cols = SSGetMaxCols(sheet); col <= cols - 2; ++col)
        SSSetColWidth(sheet, col, (merged ? unit : sheet->GetColWidth(col)) * scale);
    // Frozen rows of a single grid count as a page header: their height is reserved on every page
    // and the search for breaks starts below them.
    const int frozen = merged ? 0 : std::max(0, sheet->GetFrozenRows());
    const int header = frozen > 0 ? sheet->GetRangeSizeInPixels(1, 1, 1, frozen).Height() : 0;
    PlaceRowPageBreaks(sheet, frozen + 1, header, printArea.Height());
}

// Example with height 100, header 20, first 2 and rows 30 high: rows 2 and 3 bring the sum to 80
// and row 4 would make it 110. If row 4 continues a block begun at row 3, the break goes before
// row 3 and counting restarts there at 20. If the block began at row 2, where the page starts, the
// break goes before row 4.
void CContainerBase::PlaceRowPageBreaks(CSSheet* sheet, int first, int header, int height)
{
    if (!sheet)
        return;
    sheet->ClearRowPageBreaks();
    const int rows = SSGetMaxRows(sheet);
    int pageStart = first;
    int blockStart = first;
    qint64 sum = header;
    for (int r = first; r <= rows;) {
        if (!sheet->IsRowInGroup(r))
            blockStart = r;
        const int h = sheet->GetRangeSizeInPixels(1, r, 1, r).Height();
        // The test r > pageStart leaves at least one row on a page; without it a row higher than
        // the page would break before itself forever.
        if (sum + h > height && r > pageStart) {
            // Before the block when it began on this page, else (a block longer than a page)
            // before the row: either way below the previous break, so the loop ends.
            const int at = blockStart > pageStart ? blockStart : r;
            sheet->SetRowPageBreak(at, true);
            pageStart = at;
            sum = header;
            r = at;
            continue;
        }
        sum += h;
        ++r;
    }
}

void CContainerBase::PrintPageSheet(int pageNumber, QPainter* dc, const CSheetRect& printArea, int* pageCount)
{
    if (pageCount)
        *pageCount = 0;
    if (CSSheet* sheet = GetPageSheet(pageNumber))
        sheet->PrintOnDC(dc, printArea, pageCount);
}

void CContainerBase::FreeExportSheets()
{
    for (auto& [number, sheet] : m_ExportSheets)
        delete sheet;
    m_ExportSheets.clear();
}
