// CSSheet: printing a sheet into a rectangle of a page or of a bitmap, through the grid's own
// printing (print options, SSPrintPreview, SSGetPrintPageCount).
#include "ui/ssheet.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// Kept free at the right and bottom edges of the device, in inches.
constexpr double EDGE_INCH = 0.0625;

struct CDeviceMetrics {
    double Width = 0, Height = 0; // device pixels
    double Dx = 0, Dy = 0;        // device pixels per inch
};

bool MetricsOf(QPainter* dc, CDeviceMetrics* m)
{
    if (!dc || !dc->isActive() || !dc->device())
        return false;
    const QPaintDevice* d = dc->device();
    *m = {double(d->width()), double(d->height()), double(d->logicalDpiX()), double(d->logicalDpiY())};
    return m->Dx > 0 && m->Dy > 0;
}

// Right and bottom margins in inches: what lies past the rectangle less the kept sixteenth, at least 0.
void SetFarMargins(CGridPrintOptions& o, const CDeviceMetrics& m, const CSheetRect& rect)
{
    o.MarginRight = float(std::max(0.0, (m.Width - rect.right) / m.Dx - EDGE_INCH));
    o.MarginBottom = float(std::max(0.0, (m.Height - rect.bottom) / m.Dy - EDGE_INCH));
}

// A sixteenth of an inch less for each of the two margins that is 0.
double Available(double size, double dpi, float margin1, float margin2)
{
    return size - (margin1 == 0 ? dpi / 16 : 0) - (margin2 == 0 ? dpi / 16 : 0);
}

// Shrinking only: a factor below 1 scales by it, anything else prints at the sheet's own size.
void SetScaling(CGridPrintOptions& o, double factor)
{
    if (factor < 1) {
        o.ScalingMode = SS_PRINT_SCALE_FACTOR;
        o.ScaleFactor = factor;
    } else {
        o.ScalingMode = SS_PRINT_SCALE_NONE;
        o.ScaleFactor = 1;
    }
}

// Reads the sheet's options and sets the margins: left and top from the rectangle (or 0), right
// and bottom from what lies past it. False without an active painter on a device.
bool BeginOptions(TSpread* grid, QPainter* dc, const CSheetRect& rect, bool nearMargins, CGridPrintOptions& o,
                  CDeviceMetrics* m)
{
    if (!MetricsOf(dc, m))
        return false;
    SSGetPrintOptions(grid, &o);
    o.MarginLeft = nearMargins ? float(rect.left / m->Dx) : 0;
    o.MarginTop = nearMargins ? float(rect.top / m->Dy) : 0;
    SetFarMargins(o, *m, rect);
    return true;
}

// Scales by the factor onto the painter and writes the options back whole.
bool EndOptions(TSpread* grid, QPainter* dc, double factor, CGridPrintOptions& o)
{
    SetScaling(o, factor);
    o.Target = dc;
    return SSSetPrintOptions(grid, o);
}

// Factor of a fit by device: available device pixels ÷ (sheet pixels ÷ screen dpi × device dpi).
double DeviceFit(double available, double sheetPixels, double screenDpi, double deviceDpi)
{
    return available / ((sheetPixels / screenDpi) * deviceDpi);
}

// No printed text of a sheet is smaller than the printout's body text: a sheet too wide for its
// page at that size continues on the pages that follow, columns across as the grid breaks them.
constexpr double kPrintBodyPoints = 8;

// The smallest shrinking factor that keeps every shown text of the sheet at the body size (1 when
// its smallest text is the body size or smaller, 0 without texts).
double ReadableFactor(CSSheet* sheet)
{
    double smallest = 0;
    const int cols = SSGetMaxCols(sheet), rows = SSGetMaxRows(sheet);
    QString text;
    QFont font;
    for (int row = 1; row <= rows; ++row) {
        if (SSIsRowHidden(sheet, row))
            continue;
        for (int col = 1; col <= cols; ++col) {
            if (SSIsColHidden(sheet, col) || SSGetData(sheet, col, row, &text) <= 0 || text.trimmed().isEmpty())
                continue;
            SSGetFont(sheet, col, row, &font);
            const double points = font.pointSizeF();
            if (points > 0 && points <= kPrintBodyPoints)
                return 1; // no shrinking at all: the rest cannot change that
            if (points > 0 && (smallest == 0 || points < smallest))
                smallest = points;
        }
    }
    return smallest > 0 ? std::min(1.0, kPrintBodyPoints / smallest) : 0;
}

// A printed table shows its texts whole: its columns fit them, the rows its header freezes
// being headings.
void FitForPrinting(CSSheet* sheet)
{
    int frozenCols = 0, frozenRows = 0;
    SSGetFreeze(sheet, &frozenCols, &frozenRows);
    sheet->FitColumnsToTexts(frozenRows + 1);
}

} // namespace

bool CSSheet::SetRowPageBreak(int row, bool pageBreak) { return Live() && SSSetRowPageBreak(this, row, pageBreak); }

bool CSSheet::IsRowPageBreak(int row) { return Live() && SSGetRowPageBreak(this, row); }

void CSSheet::ClearRowPageBreaks()
{
    if (!Live())
        return;
    for (int row = 1, rows = SSGetMaxRows(this); row <= rows; ++row)
        SSSetRowPageBreak(this, row, false);
}

int CSSheet::PrintOnDC(QPainter* dc, const CSheetRect& rect, int* count)
{
    if (count)
        *count = 0;
    CDeviceMetrics m;
    CGridPrintOptions& o = m_PrintOptions;
    if (!Live() || !BeginOptions(this, dc, rect, true, o, &m))
        return 0;
    FitForPrinting(this);
    // By width, never below the body size; the page range stays.
    const double available = Available(rect.Width(), m.Dx, o.MarginLeft, o.MarginRight);
    const double fit = DeviceFit(available, GetSheetSizeInPixels(false).Width(), logicalDpiX(), m.Dx);
    if (!EndOptions(this, dc, std::max(fit, ReadableFactor(this)), o))
        return 0;
    const int pages = SSGetPrintPageCount(this);
    if (count)
        *count = pages;
    return pages;
}

bool CSSheet::PrintPageOnDC(QPainter* dc, const CSheetRect& rect, int page, bool fitHeight)
{
    CDeviceMetrics m;
    CGridPrintOptions& o = m_PrintOptions;
    // Page 0 would stand for every page.
    if (!Live() || page < 1 || !BeginOptions(this, dc, rect, true, o, &m))
        return false;
    FitForPrinting(this);
    o.FirstPage = o.LastPage = quint16(std::min(page, 0xFFFF));
    const CSheetRect sheet = GetSheetSizeInPixels(false);
    const double w = sheet.Width(), h = sheet.Height();
    // A page fitted to its height is one page of its own; by width the pages are those counted.
    const double factor = fitHeight && w <= h
        ? DeviceFit(Available(rect.Height(), m.Dy, o.MarginTop, o.MarginBottom), h, logicalDpiY(), m.Dy)
        : std::max(DeviceFit(Available(rect.Width(), m.Dx, o.MarginLeft, o.MarginRight), w, logicalDpiX(), m.Dx),
                   fitHeight ? 0.0 : ReadableFactor(this));
    return EndOptions(this, dc, factor, o) && SSPrintPreview(this, QString(), nullptr);
}

bool CSSheet::DrawOnDC(QPainter* dc, const CSheetRect& rect, int page, bool fitHeight)
{
    CDeviceMetrics m;
    CGridPrintOptions& o = m_PrintOptions;
    if (!Live() || page < 1 || !BeginOptions(this, dc, rect, false, o, &m))
        return false;
    FitForPrinting(this);
    o.FirstPage = o.LastPage = quint16(std::min(page, 0xFFFF));
    // The device has the screen's resolution: factor = available pixels ÷ sheet pixels, in the
    // direction in which the sheet overflows the rectangle more.
    const CSheetRect sheet = GetSheetSizeInPixels(false);
    const double w = sheet.Width(), h = sheet.Height();
    const double factor = fitHeight && w - rect.Width() <= h - rect.Height()
        ? Available(rect.Height(), m.Dy, o.MarginTop, o.MarginBottom) / h
        : std::max(Available(rect.Width(), m.Dx, o.MarginLeft, o.MarginRight) / w, fitHeight ? 0.0 : ReadableFactor(this));
    return EndOptions(this, dc, factor, o) && SSPrintPreview(this, QString(), nullptr);
}
