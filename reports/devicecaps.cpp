/*
 * Turns a painter's device into a plain struct of sizes; a single printer test serves both public
 * functions, so they agree on what counts as printing.
 */
#include "reports/devicecaps.h"

#include <QPainter>
#include <QPrinter>

namespace {

QPrinter* PrinterOf(const QPainter* dc)
{
    // Checked left to right so no null is dereferenced; the device type test is what makes the
    // cast below valid.
    if (!dc || !dc->isActive() || !dc->device() || dc->device()->devType() != QInternal::Printer)
        return nullptr;
    return static_cast<QPrinter*>(dc->device());
}

} // namespace

bool IsPrintingDC(const QPainter* dc)
{
    return PrinterOf(dc) != nullptr;
}

SDeviceCaps DeviceCaps(const QPainter* dc)
{
    SDeviceCaps caps;
    // The zeros returned here are what InitPageMetrics and MmToDevice test before dividing by a
    // size.
    if (!dc || !dc->isActive() || !dc->device())
        return caps;
    const QPaintDevice* device = dc->device();
    caps.HorzRes = device->width();
    caps.VertRes = device->height();
    caps.HorzSizeMm = device->widthMM();
    caps.VertSizeMm = device->heightMM();
    caps.LogPixelsX = device->logicalDpiX();
    caps.LogPixelsY = device->logicalDpiY();
    caps.PhysicalWidth = caps.HorzRes;
    caps.PhysicalHeight = caps.VertRes;
    if (QPrinter* printer = PrinterOf(dc)) {
        caps.Printing = true;
        const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
        const QRectF page = printer->pageRect(QPrinter::DevicePixel);
        caps.PhysicalWidth = int(paper.width());
        caps.PhysicalHeight = int(paper.height());
        // Truncated toward zero: page left 118.7 less paper left 0 gives 118.
        caps.PhysicalOffsetX = int(page.left() - paper.left());
        caps.PhysicalOffsetY = int(page.top() - paper.top());
    }
    return caps;
}
