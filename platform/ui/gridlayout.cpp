/*
 * Turns line sizes into pixel positions, one axis at a time. GridBuildLayout lays out columns and
 * rows alike; hit tests then read the stored lines, while PosIn sums sizes afresh and so also
 * places lines that were not stored. A layout is a snapshot, so the sheet given to CellRect must
 * still have the line sizes it was built from. GridLastFirst and GridNormalFirst need no layout,
 * only the sizes.
 */
#include "platform/ui/gridlayout.h"

namespace {

int LastIndex(const std::vector<CGridLine>& lines)
{
    return int(lines.size()) - 1;
}

// Holding the 64-bit sums to 2^30 either side keeps the narrowing, and the - 1 in CellRect, inside
// an int.
int ClampPos(qint64 v)
{
    return int(std::clamp<qint64>(v, -(qint64(1) << 30), qint64(1) << 30));
}

} // namespace

CGridAxis GridBuildAxis(const std::vector<CGridLine>& lines, int frozen, int first, int extent)
{
    CGridAxis a;
    a.Extent = extent;
    a.Frozen = frozen;
    a.First = first;
    int pos = 0;
    for (int i = 0; i <= frozen && i <= LastIndex(lines) && pos < extent; ++i) {
        const int size = lines[i].Extent();
        if (size > 0)
            a.Fixed.push_back({i, pos, size});
        pos += size;
    }
    a.FixedEnd = std::min(pos, extent);
    pos = a.FixedEnd;
    for (int i = first; i <= LastIndex(lines) && pos < extent; ++i) {
        const int size = lines[i].Extent();
        if (size > 0)
            a.Scrolled.push_back({i, pos, size});
        pos += size;
    }
    a.CellsEnd = pos;
    return a;
}

int CGridAxis::IndexAt(int pos) const
{
    if (pos < 0 || pos >= Extent)
        return -1;
    const auto& part = pos < FixedEnd ? Fixed : Scrolled;
    for (const CGridAxisLine& l : part)
        if (pos >= l.Pos && pos < l.Pos + l.Size)
            return l.Index;
    return -1;
}

qint64 CGridAxis::PosIn(const std::vector<CGridLine>& lines, bool scrolled, int index) const
{
    qint64 pos = 0;
    if (!scrolled) {
        for (int i = 0; i < index && i <= LastIndex(lines); ++i)
            pos += lines[i].Extent();
        return pos;
    }
    pos = FixedEnd;
    if (index >= First) {
        for (int i = First; i < index && i <= LastIndex(lines); ++i)
            pos += lines[i].Extent();
    } else {
        for (int i = std::max(index, 0); i < First && i <= LastIndex(lines); ++i)
            pos -= lines[i].Extent();
    }
    return pos;
}

int GridLastFirst(const std::vector<CGridLine>& lines, int frozen, int extent)
{
    int fixed = 0;
    for (int i = 0; i <= frozen && i <= LastIndex(lines); ++i)
        fixed += lines[i].Extent();
    const qint64 room = qint64(extent) - fixed;
    qint64 used = 0;
    int first = LastIndex(lines) + 1;
    int lastShown = -1;
    for (int i = LastIndex(lines); i > frozen; --i) {
        const int size = lines[i].Extent();
        if (size > 0 && lastShown < 0)
            lastShown = i;
        if (used + size > room)
            break;
        used += size;
        first = i;
    }
    if (first > LastIndex(lines))
        first = lastShown > 0 ? lastShown : frozen + 1;
    return std::max(first, frozen + 1);
}

int GridNormalFirst(const std::vector<CGridLine>& lines, int frozen, int first, int extent)
{
    first = std::clamp(first, frozen + 1, std::max(GridLastFirst(lines, frozen, extent), frozen + 1));
    int i = first;
    while (i <= LastIndex(lines) && lines[i].Extent() == 0)
        ++i;
    if (i <= LastIndex(lines))
        return i;
    // Only hidden lines follow, so the search turns back, stopping at frozen + 1 even if that line
    // is hidden.
    for (i = first; i > frozen + 1 && (i > LastIndex(lines) || lines[i].Extent() == 0);)
        --i;
    return std::max(i, frozen + 1);
}

bool GridNeedsScroll(const std::vector<CGridLine>& lines, int frozen, int extent)
{
    qint64 total = 0;
    for (int i = 0; i <= LastIndex(lines); ++i) {
        total += lines[i].Extent();
        // Fixed lines count towards the total, but without a line after them they never ask for
        // scrolling.
        if (i > frozen && total > extent)
            return true;
    }
    return false;
}

CGridLayout GridBuildLayout(const CGridSheet& sheet, const QSize& client)
{
    CGridLayout l;
    l.Client = QRect(QPoint(0, 0), client);
    l.Cols = GridBuildAxis(sheet.ColLines(), sheet.FrozenCols(), sheet.FirstCol(), client.width());
    l.Rows = GridBuildAxis(sheet.RowLines(), sheet.FrozenRows(), sheet.FirstRow(), client.height());
    return l;
}

QRect CGridLayout::CellRect(const CGridSheet& sheet, int col, int row) const
{
    int c1 = col, r1 = row, c2 = col, r2 = row;
    if (const CGridSpan* s = sheet.SpanAt(col, row)) {
        c1 = s->Col;
        r1 = s->Row;
        c2 = s->LastCol();
        r2 = s->LastRow();
    }
    // The span is laid out by the pane of the asked cell, so that its rectangle holds the cell.
    const bool sc = Cols.IsScrolled(col), sr = Rows.IsScrolled(row);
    // Lines are contiguous, so the start of the line after the span is the span's far edge.
    const qint64 x1 = Cols.PosIn(sheet.ColLines(), sc, c1), x2 = Cols.PosIn(sheet.ColLines(), sc, c2 + 1);
    const qint64 y1 = Rows.PosIn(sheet.RowLines(), sr, r1), y2 = Rows.PosIn(sheet.RowLines(), sr, r2 + 1);
    return QRect(QPoint(ClampPos(x1), ClampPos(y1)), QPoint(ClampPos(x2) - 1, ClampPos(y2) - 1));
}
