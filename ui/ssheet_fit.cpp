// CSSheet: columns widened to the texts they show, headings wrapped inside their cells.
#include "ui/ssheet.h"

#include "platform/ui/gridpaint.h"

#include <algorithm>

namespace {

// A cell that lies in a span over several columns: its text is the span's to fit.
bool InWideSpan(const CGridSheet& sheet, int col, int row)
{
    if (!sheet.HasSpans())
        return false;
    const CGridSpan* span = sheet.SpanAt(col, row);
    return span && span->Cols > 1;
}

const CGridCellType& TypeOf(const CGridSheet& sheet, int col, int row)
{
    return sheet.Looks().Type(sheet.LookAt(col, row).Type);
}

bool IsTextCell(const CGridSheet& sheet, int col, int row)
{
    const quint8 type = TypeOf(sheet, col, row).Type;
    return (type == SS_TYPE_STATICTEXT || type == SS_TYPE_EDIT) && !sheet.At(col, row).Data.isEmpty();
}

// Gives the cell's type the style bits set and cleared; nothing for a cell already so.
void SetStyleBits(TSpread* grid, int col, int row, quint32 set, quint32 clear)
{
    const CGridCellType& now = TypeOf(grid->Sheet(), col, row);
    const quint32 style = (now.Style | set) & ~clear;
    if (style == now.Style)
        return;
    CGridCellType type = now;
    type.Style = style;
    SSSetCellType(grid, col, row, type);
}

} // namespace

// The cells are read from the sheet itself: a fit walks every cell of the rows it measures, and
// each text is laid out only the first time it is met (GridTextNeededWidth remembers it).
bool CSSheet::FitColumnsToTexts(int firstValueRow, int fromRow, int toRow)
{
    if (!Live())
        return false;
    const int cols = SSGetMaxCols(this);
    const int rows = toRow < 0 ? SSGetMaxRows(this) : std::min(toRow, SSGetMaxRows(this));
    const int lastHeading = std::min(rows, firstValueRow - 1);
    const int first = std::max(1, fromRow);
    for (int col = 1; col <= cols; ++col) {
        int pixels = 0;
        if (!SSGetColWidthInPixels(this, col, &pixels) || pixels <= 0)
            continue;
        int needed = 0;
        // A long sheet repeats its values down a column (a name, a size, "-"): a cell with the
        // look and text of the one measured last needs what that one needed.
        const CGridCell* measured = nullptr;
        for (int row = first; row <= rows; ++row) {
            const bool heading = row <= lastHeading;
            if (heading && InWideSpan(Sheet(), col, row))
                continue;
            if (heading && IsTextCell(Sheet(), col, row))
                SetStyleBits(this, col, row, SS_STYLE_WORDWRAP, SS_STYLE_ELLIPSIS);
            const CGridCell& at = Sheet().At(col, row);
            // The repeat is passed over before its span is looked up: most value cells are one.
            if (measured && at.Look == measured->Look && at.Data == measured->Data)
                continue;
            if (!heading && InWideSpan(Sheet(), col, row))
                continue;
            measured = &at;
            const int cell = GridTextNeededWidth(Sheet(), col, row);
            // One pixel more: a text exactly as wide as its cell counts as cut.
            needed = std::max(needed, cell > 0 ? cell + 1 : 0);
        }
        const int width = std::min(needed, SS_FIT_MAX_COL_PIXELS);
        if (width > pixels)
            SSSetColWidthInPixels(this, col, width);
        if (needed > std::max(width, pixels))
            for (int row = std::max(first, firstValueRow); row <= rows; ++row)
                if (IsTextCell(Sheet(), col, row))
                    SetStyleBits(this, col, row, SS_STYLE_ELLIPSIS, 0);
    }
    FitRowsToWrappedTexts(first, rows);
    return true;
}

// Rows grow to the lines of their wrapping texts at the columns' new widths.
void CSSheet::FitRowsToWrappedTexts(int fromRow, int toRow)
{
    const int cols = SSGetMaxCols(this);
    for (int row = fromRow; row <= toRow; ++row) {
        double height = 0;
        if (!SSGetRowHeight(this, row, &height))
            continue;
        double tallest = height;
        for (int col = 1; col <= cols; ++col) {
            double cell = 0;
            // Few cells wrap: the style is tested first, the span (a lookup) last.
            if ((TypeOf(Sheet(), col, row).Style & SS_STYLE_WORDWRAP) && IsTextCell(Sheet(), col, row)
                && !InWideSpan(Sheet(), col, row) && SSGetMaxTextCellSize(this, col, row, nullptr, &cell))
                tallest = std::max(tallest, cell);
        }
        if (tallest > height)
            SSSetRowHeight(this, row, tallest);
    }
}
