// CSSheet: columns widened to the texts they show, headings wrapped inside their cells.
#include "ui/ssheet.h"

#include <algorithm>

namespace {

// A cell that lies in a span over several columns: its text is the span's to fit.
bool InWideSpan(TSpread* grid, int col, int row)
{
    int anchorCol = 0, anchorRow = 0, cols = 1, rows = 1;
    return SSGetCellSpan(grid, col, row, &anchorCol, &anchorRow, &cols, &rows) == 1 && cols > 1;
}

// Gives the cell's type the style bits set and cleared; nothing for a cell already so.
void SetStyleBits(TSpread* grid, int col, int row, quint32 set, quint32 clear)
{
    CGridCellType type;
    if (!SSGetCellType(grid, col, row, &type))
        return;
    const quint32 style = (type.Style | set) & ~clear;
    if (style == type.Style)
        return;
    type.Style = style;
    SSSetCellType(grid, col, row, type);
}

bool IsTextCell(TSpread* grid, int col, int row)
{
    CGridCellType type;
    return SSGetCellType(grid, col, row, &type) && (type.Type == SS_TYPE_STATICTEXT || type.Type == SS_TYPE_EDIT)
           && SSGetDataLen(grid, col, row) > 0;
}

} // namespace

bool CSSheet::FitColumnsToTexts(int firstValueRow, int fromRow, int toRow)
{
    if (!Live())
        return false;
    const int cols = SSGetMaxCols(this);
    const int rows = toRow < 0 ? SSGetMaxRows(this) : std::min(toRow, SSGetMaxRows(this));
    const int lastHeading = std::min(rows, firstValueRow - 1);
    for (int col = 1; col <= cols; ++col) {
        int pixels = 0;
        if (!SSGetColWidthInPixels(this, col, &pixels) || pixels <= 0)
            continue;
        int needed = 0;
        for (int row = std::max(1, fromRow); row <= rows; ++row) {
            if (InWideSpan(this, col, row))
                continue;
            if (row <= lastHeading && IsTextCell(this, col, row))
                SetStyleBits(this, col, row, SS_STYLE_WORDWRAP, SS_STYLE_ELLIPSIS);
            int cell = 0;
            SSGetTextCellNeededPixels(this, col, row, &cell);
            // One pixel more: a text exactly as wide as its cell counts as cut.
            needed = std::max(needed, cell > 0 ? cell + 1 : 0);
        }
        const int width = std::min(needed, SS_FIT_MAX_COL_PIXELS);
        if (width > pixels)
            SSSetColWidthInPixels(this, col, width);
        if (needed > std::max(width, pixels))
            for (int row = std::max({1, firstValueRow, fromRow}); row <= rows; ++row)
                if (IsTextCell(this, col, row))
                    SetStyleBits(this, col, row, SS_STYLE_ELLIPSIS, 0);
    }
    // Rows grow to the lines of their wrapping texts at the columns' new widths.
    for (int row = std::max(1, fromRow); row <= rows; ++row) {
        double height = 0;
        if (!SSGetRowHeight(this, row, &height))
            continue;
        double tallest = height;
        for (int col = 1; col <= cols; ++col) {
            CGridCellType type;
            double cell = 0;
            if (!InWideSpan(this, col, row) && IsTextCell(this, col, row) && SSGetCellType(this, col, row, &type)
                && (type.Style & SS_STYLE_WORDWRAP) && SSGetMaxTextCellSize(this, col, row, nullptr, &cell))
                tallest = std::max(tallest, cell);
        }
        if (tallest > height)
            SSSetRowHeight(this, row, tallest);
    }
    return true;
}
