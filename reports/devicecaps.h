#pragma once
// What the report drawing reads of the device a painter draws on: the printable area in device
// units and millimetres, the resolution, the physical page and the offset of the printable area
// on it, and whether the device prints (a printer, or the preview of one). For a printer the
// printable area is its paint rectangle (the painter's origin is its top-left corner); any other
// device is printable whole, with no offset. All values 0 without an active painter.

class QPainter;

struct SDeviceCaps {
    int HorzRes = 0, VertRes = 0;           // printable area, device units
    int HorzSizeMm = 0, VertSizeMm = 0;     // printable area, millimetres (rounded)
    int LogPixelsX = 0, LogPixelsY = 0;     // device units an inch
    int PhysicalWidth = 0, PhysicalHeight = 0; // the whole sheet, device units
    int PhysicalOffsetX = 0, PhysicalOffsetY = 0; // printable area's corner on the sheet
    bool Printing = false;
};

SDeviceCaps DeviceCaps(const QPainter* dc);
// True on a printer's painter (printing or preview).
bool IsPrintingDC(const QPainter* dc);
