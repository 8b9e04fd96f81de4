#pragma once
// Where a sheet's columns and rows lie in a window (or on a page): along each axis a fixed part
// (the header and the frozen lines, never scrolled) and a scrolled part from the first scrolled
// line on, up to the window's extent. Painting, hit tests, cell rectangles and scrolling all read
// the same layout, so they cannot disagree. Positions are pixels from the window's top left.

#include "platform/ui/gridsheet.h"

#include <QRect>

#include <vector>

struct CGridAxisLine {
    int Index = 0;
    int Pos = 0;
    int Size = 0;
};

struct CGridAxis {
    std::vector<CGridAxisLine> Fixed;    // header and frozen lines with room, in order
    std::vector<CGridAxisLine> Scrolled; // from First on, the lines at least partly inside Extent
    int FixedEnd = 0;                    // where the scrolled part begins
    int CellsEnd = 0;                    // where the last line shown ends (grey area beyond)
    int Extent = 0;                      // the window's width or height
    int Frozen = 0;
    int First = 1;

    // The line under a position: -1 before the lines, after the last one or outside the extent.
    int IndexAt(int pos) const;
    // Leading edge of a line as the fixed part (scrolled false) or the scrolled part lays it out:
    // lines are contiguous in both, so a line outside a part lies where the part would put it.
    qint64 PosIn(const std::vector<CGridLine>& lines, bool scrolled, int index) const;
    // The part a line belongs to: true for the scrolled one.
    bool IsScrolled(int index) const { return index > Frozen; }
};

// Lays out lines 0..count with frozen lines 1..frozen, the scrolled part from first.
CGridAxis GridBuildAxis(const std::vector<CGridLine>& lines, int frozen, int first, int extent);

// The smallest first scrolled line that still shows the last line fully (or the last line with
// room when even it does not fit): the end of the scroll range.
int GridLastFirst(const std::vector<CGridLine>& lines, int frozen, int extent);
// First scrolled line moved forward past hidden lines (backward when none follows), kept within
// frozen + 1 .. GridLastFirst.
int GridNormalFirst(const std::vector<CGridLine>& lines, int frozen, int first, int extent);
// True when the lines after the frozen ones need more room than the window leaves them.
bool GridNeedsScroll(const std::vector<CGridLine>& lines, int frozen, int extent);

struct CGridLayout {
    CGridAxis Cols;
    CGridAxis Rows;
    QRect Client; // the cell area: the window without its scroll bars

    // Rectangle of a cell (of its span's cells when it lies in one), as its pane lays it out;
    // the rectangle of a cell scrolled away lies outside the client area.
    QRect CellRect(const CGridSheet& sheet, int col, int row) const;
};

CGridLayout GridBuildLayout(const CGridSheet& sheet, const QSize& client);
