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

} // namespace

int CSSheet::PrintOnDC(QPainter* dc, const CSheetRect& rect, int* count)
{
    if (count)
        *count = 0;
    CDeviceMetrics m;
    if (!Live() || !MetricsOf(dc, &m))
        return 0;
    SSGetPrintOptions(this, &m_PrintOptions);
    m_PrintOptions.MarginLeft = float(rect.left / m.Dx);
    m_PrintOptions.MarginTop = float(rect.top / m.Dy);
    SetFarMargins(m_PrintOptions, m, rect);
    // Fit by width: factor = available device pixels ÷ (sheet inches × device dpi).
    const CSheetRect sheet = GetSheetSizeInPixels(false);
    const double sx = logicalDpiX();
    const double available = Available(rect.Width(), m.Dx, m_PrintOptions.MarginLeft, m_PrintOptions.MarginRight);
    SetScaling(m_PrintOptions, available / ((sheet.Width() / sx) * m.Dx));
    m_PrintOptions.Target = dc;
    if (!SSSetPrintOptions(this, m_PrintOptions))
        return 0;
    const int pages = SSGetPrintPageCount(this);
    if (count)
        *count = pages;
    return pages;
}

bool CSSheet::PrintPageOnDC(QPainter* dc, const CSheetRect& rect, int page, bool fitHeight)
{
    CDeviceMetrics m;
    // Page 0 would stand for every page.
    if (!Live() || page < 1 || !MetricsOf(dc, &m))
        return false;
    SSGetPrintOptions(this, &m_PrintOptions);
    CGridPrintOptions& o = m_PrintOptions;
    o.MarginLeft = float(rect.left / m.Dx);
    o.MarginTop = float(rect.top / m.Dy);
    SetFarMargins(o, m, rect);
    o.FirstPage = o.LastPage = quint16(std::min(page, 0xFFFF));
    // Factor = available device pixels ÷ (sheet inches × device dpi), by height or by width.
    const CSheetRect sheet = GetSheetSizeInPixels(false);
    const double w = sheet.Width(), h = sheet.Height();
    if (fitHeight && w <= h)
        SetScaling(o, Available(rect.Height(), m.Dy, o.MarginTop, o.MarginBottom) / ((h / logicalDpiY()) * m.Dy));
    else
        SetScaling(o, Available(rect.Width(), m.Dx, o.MarginLeft, o.MarginRight) / ((w / logicalDpiX()) * m.Dx));
    o.Target = dc;
    return SSSetPrintOptions(this, o) && SSPrintPreview(this, QString(), nullptr);
}

bool CSSheet::DrawOnDC(QPainter* dc, const CSheetRect& rect, int page, bool fitHeight)
{
    CDeviceMetrics m;
    // Page 0 would stand for every page.
    if (!Live() || page < 1 || !MetricsOf(dc, &m))
        return false;
    SSGetPrintOptions(this, &m_PrintOptions);
    CGridPrintOptions& o = m_PrintOptions;
    o.MarginLeft = 0;
    o.MarginTop = 0;
    SetFarMargins(o, m, rect);
    o.FirstPage = o.LastPage = quint16(std::min(page, 0xFFFF));
    // The device has the screen's resolution: factor = available pixels ÷ sheet pixels, by the
    // direction in which the sheet overflows the rectangle more.
    const CSheetRect sheet = GetSheetSizeInPixels(false);
    const double w = sheet.Width(), h = sheet.Height();
    if (fitHeight && w - rect.Width() <= h - rect.Height())
        SetScaling(o, Available(rect.Height(), m.Dy, o.MarginTop, o.MarginBottom) / h);
    else
        SetScaling(o, Available(rect.Width(), m.Dx, o.MarginLeft, o.MarginRight) / w);
    o.Target = dc;
    return SSSetPrintOptions(this, o) && SSPrintPreview(this, QString(), nullptr);
}
