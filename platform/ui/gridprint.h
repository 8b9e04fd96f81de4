#pragma once
// Printing a sheet: how it breaks into pages and how one page is painted, on any QPainter (a
// printer, a PDF, an image). The page painting is the screen's: a CGridLayout per page, painted
// by GridPaint under a scale transform from grid pixels to device pixels.
//
// The page-break rule. The printable area is the page less the four margins, measured in grid
// pixels at the scale (device pixels ÷ (factor × device dpi ÷ screen dpi), rounded down). Along
// each axis a page holds whole columns (rows) from 1 on, as many as fit after the header column
// (row) when that has a size (it repeats on every page); hidden columns and rows take no room and
// are skipped. A row with a page break starts a new page before that fitting is asked (the
// sheet's owner places the breaks; rows without one still fit as above). A column or row larger
// than the area is clipped on a page of its own. Pages are
// numbered down first, then across: page n shows column page (n - 1) ÷ rowPages and row page
// (n - 1) mod rowPages. Frozen lines are not repeated. Scaling mode 3 takes the largest factor up
// to 1 under which the sheet needs at most PagesAcross × PagesDown pages.

#include "platform/ui/gridpaint.h"
#include "platform/ui/gridprintoptions.h"

#include <QRectF>
#include <QSizeF>

#include <utility>
#include <vector>

class QPaintDevice;

struct CGridPrintPlan {
    double ScaleX = 1, ScaleY = 1; // device pixels per grid pixel
    QRectF Area;                   // the printable area in device pixels
    int AreaWidth = 0, AreaHeight = 0; // the same in grid pixels
    std::vector<std::pair<int, int>> ColPages, RowPages; // first and last line of each page
    int PageCount() const { return int(ColPages.size() * RowPages.size()); }
};

// The device a page is measured on: its size in device pixels and its resolution.
struct CGridPrintDevice {
    QSizeF Pixels;
    double DpiX = 96, DpiY = 96;
};
// The device of a paint device; of an A4 portrait page at the screen's resolution for null.
CGridPrintDevice GridPrintDeviceOf(const QPaintDevice* device, double screenDpiX, double screenDpiY);

// False for options a plan cannot be made from (a factor not above 0 or not finite, negative
// margins, an area without room); the plan then has no pages.
bool GridPlanPages(const CGridSheet& sheet, const CGridPrintOptions& options, const CGridPrintDevice& device,
                   double screenDpiX, double screenDpiY, CGridPrintPlan* plan);

// Paints page 1..PageCount() of the plan; the painter's state is kept.
void GridPrintPage(QPainter& p, const CGridSheet& sheet, const CGridPrintPlan& plan, int page,
                   const CGridPaintSettings& settings);
