/*
 * Breaks a sheet into pages and paints them one at a time. GridPlanPages turns the paper less its
 * margins into grid pixels at a trial scale, splits columns and rows separately into runs of whole
 * lines, and keeps both in the plan. GridPrintPage indexes the sheet with those runs, so the
 * sheet's lines must stay as they were when planned.
 */
#include "platform/ui/gridprint.h"

#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

using Pages = std::vector<std::pair<int, int>>;

// Whole lines per page along one axis (the rule of gridprint.h).
Pages BreakAxis(const std::vector<CGridLine>& lines, int room)
{
    Pages pages;
    const int header = lines.empty() ? 0 : lines[0].Extent();
    const int last = int(lines.size()) - 1;
    int i = 1;
    while (true) {
        while (i <= last && lines[i].Extent() == 0)
            ++i;
        if (i > last)
            break;
        const int start = i;
        qint64 pos = header;
        int end = i;
        while (i <= last) {
            // A break on the page's first line is already met. One on a hidden line still ends the
            // page.
            if (i > start && lines[i].PageBreak)
                break;
            const int size = lines[i].Extent();
            if (size > 0) {
                // For the page's first line pos still equals header, so that line is taken even
                // when too large and the loop always advances.
                if (pos + size > room && end >= start && pos > header)
                    break;
                pos += size;
                end = i;
            }
            ++i;
        }
        pages.emplace_back(start, end);
        // Resumes after the last line that has a size; hidden ones behind it are skipped above and
        // make no page of their own.
        i = end + 1;
    }
    return pages;
}

struct Fit {
    double Kx, Ky;
    int W, H;
    QRectF Area;
};

bool Measure(const CGridPrintOptions& o, const CGridPrintDevice& d, double sx, double sy, double factor, Fit* f)
{
    f->Area = QRectF(o.MarginLeft * d.DpiX, o.MarginTop * d.DpiY,
                     d.Pixels.width() - (o.MarginLeft + o.MarginRight) * d.DpiX,
                     d.Pixels.height() - (o.MarginTop + o.MarginBottom) * d.DpiY);
    // At 600 dpi, a 96 dpi screen and factor 1 this is 6.25, so 4800 device pixels hold 768 grid
    // pixels.
    f->Kx = factor * d.DpiX / sx;
    f->Ky = factor * d.DpiY / sy;
    // A hair above rounding, so that a page that holds exactly n pixels is not one short.
    f->W = int(std::floor(f->Area.width() / f->Kx + 1e-6));
    f->H = int(std::floor(f->Area.height() / f->Ky + 1e-6));
    return f->W > 0 && f->H > 0;
}

} // namespace

CGridPrintDevice GridPrintDeviceOf(const QPaintDevice* device, double screenDpiX, double screenDpiY)
{
    CGridPrintDevice d;
    if (device) {
        d.Pixels = QSizeF(device->width(), device->height());
        d.DpiX = device->logicalDpiX();
        d.DpiY = device->logicalDpiY();
        return d;
    }
    const QSizeF inches = QPageSize(QPageSize::A4).size(QPageSize::Inch);
    d.DpiX = screenDpiX;
    d.DpiY = screenDpiY;
    d.Pixels = QSizeF(inches.width() * screenDpiX, inches.height() * screenDpiY);
    return d;
}

bool GridPlanPages(const CGridSheet& sheet, const CGridPrintOptions& o, const CGridPrintDevice& d,
                   double sx, double sy, CGridPrintPlan* plan)
{
    *plan = CGridPrintPlan{};
    const auto finite = [](double v) { return std::isfinite(v) && v >= 0; };
    if (!finite(o.MarginLeft) || !finite(o.MarginTop) || !finite(o.MarginRight) || !finite(o.MarginBottom) ||
        !(sx > 0) || !(sy > 0) || !(d.DpiX > 0) || !(d.DpiY > 0))
        return false;
    double factor = 1;
    if (o.ScalingMode == SS_PRINT_SCALE_FACTOR) {
        if (!std::isfinite(o.ScaleFactor) || !(o.ScaleFactor > 0))
            return false;
        factor = o.ScaleFactor;
    }
    Fit f;
    auto pagesAt = [&](double k, Pages* cols, Pages* rows) {
        if (!Measure(o, d, sx, sy, k, &f))
            return false;
        *cols = BreakAxis(sheet.ColLines(), f.W);
        *rows = BreakAxis(sheet.RowLines(), f.H);
        return true;
    };
    Pages cols, rows;
    if (o.ScalingMode == SS_PRINT_SCALE_FIT) {
        // Bisection on the factor: fewer pages the smaller it gets.
        if (o.PagesAcross < 1 || o.PagesDown < 1)
            return false;
        auto fits = [&](double k) {
            Pages c, r;
            return pagesAt(k, &c, &r) && c.size() <= o.PagesAcross && r.size() <= o.PagesDown;
        };
        if (!fits(1.0)) {
            double lo = 1e-3, hi = 1.0;
            if (fits(lo)) {
                // Throughout, lo fits and hi does not, so the result is a factor that was tried
                // and fits.
                for (int i = 0; i < 40; ++i) {
                    const double mid = (lo + hi) / 2;
                    (fits(mid) ? lo : hi) = mid;
                }
            }
            factor = lo;
        }
    }
    // Runs again for the chosen factor because each trial overwrites f, and the last one tried may
    // not be the one kept.
    if (!pagesAt(factor, &cols, &rows))
        return false;
    plan->ScaleX = f.Kx;
    plan->ScaleY = f.Ky;
    plan->Area = f.Area;
    plan->AreaWidth = f.W;
    plan->AreaHeight = f.H;
    if (!cols.empty() && !rows.empty()) {
        plan->ColPages = std::move(cols);
        plan->RowPages = std::move(rows);
    }
    return true;
}

void GridPrintPage(QPainter& p, const CGridSheet& sheet, const CGridPrintPlan& plan, int page,
                   const CGridPaintSettings& settings)
{
    if (page < 1 || page > plan.PageCount())
        return;
    const int down = int(plan.RowPages.size());
    // With 3 row pages, page 5 takes indexes 4 / 3 = 1 across and 4 % 3 = 1 down.
    const auto& [c1, c2] = plan.ColPages[size_t((page - 1) / down)];
    const auto& [r1, r2] = plan.RowPages[size_t((page - 1) % down)];
    // The axis ends where the page's last line does (or at the area for a line too large).
    auto extent = [](const std::vector<CGridLine>& lines, int first, int last, int room) {
        qint64 e = lines.empty() ? 0 : lines[0].Extent();
        for (int i = first; i <= last; ++i)
            e += lines[i].Extent();
        return int(std::min<qint64>(e, room));
    };
    CGridLayout l;
    const int w = extent(sheet.ColLines(), c1, c2, plan.AreaWidth);
    const int h = extent(sheet.RowLines(), r1, r2, plan.AreaHeight);
    // Ending the client at the page's last line keeps the next page's first line and the grey area
    // off the paper.
    l.Client = QRect(0, 0, w, h);
    l.Cols = GridBuildAxis(sheet.ColLines(), 0, c1, w);
    l.Rows = GridBuildAxis(sheet.RowLines(), 0, r1, h);
    p.save();
    // Moved before scaling, since Area is in device pixels.
    p.translate(plan.Area.topLeft());
    if (plan.ScaleX != 1 || plan.ScaleY != 1)
        p.scale(plan.ScaleX, plan.ScaleY);
    GridPaint(p, sheet, l, settings, l.Client);
    p.restore();
}
