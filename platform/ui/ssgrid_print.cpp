/*
 * Plans the pages of a sheet and paints them onto a printer or another paint device, and keeps the
 * print options and row page breaks. Plan lays out the pages for a device; counting stops there,
 * while preview and printing go on to PaintPages with the same plan. The sheet used is the one the
 * grid addresses at the moment, so it must be chosen before these calls.
 */
#include "platform/ui/gridprint.h"
#include "platform/ui/ssgrid.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

bool Plan(TSpread* grid, const CGridPrintOptions& o, const QPaintDevice* device, CGridPrintPlan* plan)
{
    // The grid's own dots per inch are the screen side of the plan. The device may be null, as it
    // is when pages are counted without a target.
    const double sx = grid->logicalDpiX(), sy = grid->logicalDpiY();
    return GridPlanPages(grid->Sheet(), o, GridPrintDeviceOf(device, sx, sy), sx, sy, plan);
}

// The options' page range within the plan's pages: 0 and 0 for all of them.
bool PageRange(const CGridPrintOptions& o, const CGridPrintPlan& plan, int* first, int* last)
{
    // With 5 pages, 0 and 0 become 1 to 5, 2 and 3 stay as they are, and 2 and 9 are refused, as
    // is a plan without pages.
    const int count = plan.PageCount();
    *first = o.FirstPage == 0 && o.LastPage == 0 ? 1 : o.FirstPage;
    *last = o.FirstPage == 0 && o.LastPage == 0 ? count : o.LastPage;
    return count > 0 && *first >= 1 && *first <= *last && *last <= count;
}

// Paints pages first..last onto p; a paged device gets a new page before each one after the first.
bool PaintPages(TSpread* grid, QPainter& p, const CGridPrintPlan& plan, int first, int last)
{
    CGridPaintSettings s = grid->PaintSettings();
    // At the screen's own scale on an image the screen's texts paint the same pixels; anywhere
    // else texts are laid out afresh with the screen's font metrics under the page's scale.
    const bool likeScreen = plan.ScaleX == 1 && plan.ScaleY == 1 && p.device()->devType() == QInternal::Image;
    if (!likeScreen) {
        s.Texts = nullptr;
        // A grid at 96 dots per inch on a printer at 600 gives 0.16.
        s.FontScale = double(grid->logicalDpiY()) / p.device()->logicalDpiY();
    }
    auto* paged = dynamic_cast<QPagedPaintDevice*>(p.device());
    for (int page = first; page <= last; ++page) {
        // The device already stands on its first page, so a new one is asked for only between
        // pages.
        if (page > first && paged && !paged->newPage())
            return false;
        GridPrintPage(p, grid->Sheet(), plan, page, s);
    }
    return true;
}

} // namespace

bool SSSetRowPageBreak(TSpread* grid, int row, bool pageBreak)
{
    if (!grid || row < 1 || row > grid->Sheet().Rows())
        return false;
    // Row 0 is the header line, so a checked row number is its own index.
    grid->Sheet().RowLines()[size_t(row)].PageBreak = pageBreak;
    return true;
}

bool SSGetRowPageBreak(TSpread* grid, int row)
{
    return grid && row >= 1 && row <= grid->Sheet().Rows() && grid->Sheet().RowLines()[size_t(row)].PageBreak;
}

bool SSGetPrintOptions(TSpread* grid, CGridPrintOptions* options)
{
    if (!grid || !options)
        return false;
    *options = grid->Sheet().PrintOptions;
    return true;
}

bool SSSetPrintOptions(TSpread* grid, const CGridPrintOptions& o)
{
    if (!grid)
        return false;
    const auto margin = [](float m) { return std::isfinite(m) && m >= 0; };
    if (!std::isfinite(o.ScaleFactor) || !(o.ScaleFactor > 0) || o.PagesAcross < 1 || o.PagesDown < 1 ||
        !margin(o.MarginLeft) || !margin(o.MarginTop) || !margin(o.MarginRight) || !margin(o.MarginBottom) ||
        (o.LastPage != 0 && o.FirstPage > o.LastPage))
        return false;
    grid->Sheet().PrintOptions = o;
    return true;
}

int SSGetPrintPageCount(TSpread* grid)
{
    if (!grid)
        return 0;
    const CGridPrintOptions& o = grid->Sheet().PrintOptions;
    CGridPrintPlan plan;
    if (!Plan(grid, o, o.Target ? o.Target->device() : nullptr, &plan))
        return 0;
    return plan.PageCount();
}

bool SSPrintPreview(TSpread* grid, const QString&, const CGridPrintOptions* options)
{
    if (!grid)
        return false;
    const CGridPrintOptions& o = options ? *options : grid->Sheet().PrintOptions;
    // The painter must already be active; it is neither begun nor ended here.
    if (!o.Target || !o.Target->isActive())
        return false;
    CGridPrintPlan plan;
    int first = 0, last = 0;
    if (!Plan(grid, o, o.Target->device(), &plan) || !PageRange(o, plan, &first, &last))
        return false;
    // An image holds one page.
    if (!dynamic_cast<QPagedPaintDevice*>(o.Target->device()))
        last = first;
    return PaintPages(grid, *o.Target, plan, first, last);
}

bool SSPrint(TSpread* grid, const QString& jobName, QPrinter* printer)
{
    if (!grid || !printer)
        return false;
    // The sheet's margins count from the paper's edges.
    printer->setFullPage(true);
    if (!jobName.isEmpty())
        printer->setDocName(jobName);
    const CGridPrintOptions& o = grid->Sheet().PrintOptions;
    CGridPrintPlan plan;
    // Full-page mode is set before this, so the plan and the painting meet the printer in the same
    // state.
    if (!Plan(grid, o, printer, &plan) || plan.PageCount() == 0)
        return false;
    QPainter p;
    if (!p.begin(printer))
        return false;
    const bool painted = PaintPages(grid, p, plan, 1, plan.PageCount());
    // end() is called first, so the painter is closed even after a page has failed.
    return p.end() && painted;
}
