/*
 * Measures header texts with their own fonts and enlarges columns and rows until the texts fit.
 * Both passes walk the header cells through ForEachHeaderCell and hand it a lambda that works out
 * the pixels one cell lacks and writes them straight back to the sheet. Nothing is kept between
 * calls; since each cell is measured against the sheet as it then stands, growth made for an
 * earlier cell already counts for the next one.
 */
#include "ui/sheetheaderfit.h"

#include "platform/ui/gridpaint.h"
#include "platform/ui/gridsheet.h"
#include "platform/ui/ssgrid.h"

#include <QFontMetrics>

#include <algorithm>
#include <functional>

namespace {

// A header cell that anchors its span and holds a text.
struct SHeaderCell {
    int col = 0, row = 0, spanCols = 1, spanRows = 1;
    QString text; // "\n" between its lines
    CGridCellType type;
    QFont font;
};

// Goes row by row, left to right. A cell covered by a span reports another cell as its anchor and
// is skipped, so a span anchored left of firstCol is not visited at all. With firstValueRow at 1
// or less there is no header row and visit is never called.
void ForEachHeaderCell(TSpread* sheet, int firstCol, int lastCol, int firstValueRow,
                       const std::function<void(const SHeaderCell&)>& visit)
{
    for (int row = 1; row < firstValueRow; ++row)
        for (int col = firstCol; col <= lastCol; ++col) {
            SHeaderCell cell;
            cell.col = col;
            cell.row = row;
            int anchorCol = col, anchorRow = row;
            if (SSGetCellSpan(sheet, col, row, &anchorCol, &anchorRow, &cell.spanCols, &cell.spanRows) == 1
                && (anchorCol != col || anchorRow != row))
                continue;
            if (SSGetData(sheet, col, row, &cell.text) <= 0 || !SSGetCellType(sheet, col, row, &cell.type))
                continue;
            // FitColumns splits at "\n" alone; a "\r" left in would be measured as part of its
            // line.
            cell.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            SSGetFont(sheet, col, row, &cell.font);
            visit(cell);
        }
}

// The pixels of the shown columns (or rows) from `from` on.
int ShownPixels(TSpread* sheet, int from, int count, bool cols)
{
    int sum = 0;
    for (int i = from; i < from + count; ++i) {
        int pixels = 0;
        if (cols ? (!SSIsColHidden(sheet, i) && SSGetColWidthInPixels(sheet, i, &pixels))
                 : SSGetRowHeightInPixels(sheet, i, &pixels))
            sum += pixels;
    }
    return sum;
}

} // namespace

namespace sheetheaderfit {

void FitRows(TSpread* sheet, int firstCol, int lastCol, int firstValueRow)
{
    ForEachHeaderCell(sheet, firstCol, lastCol, firstValueRow, [&](const SHeaderCell& cell) {
        // A joined cell whose first column is hidden shows its text over its other columns.
        const int shown = ShownPixels(sheet, cell.col, cell.spanCols, true);
        // With every spanned column hidden there is no width to wrap in, and the row keeps its
        // height.
        if (shown <= 0)
            return;
        const QFontMetrics fm(cell.font, sheet);
        const int width = std::max(1, shown - 2 * GRID_TEXT_MARGIN_X);
        const int flags = (cell.type.Style & SS_STYLE_WORDWRAP) ? int(Qt::TextWordWrap) : 0;
        // The height of 1 << 20 only leaves the text room to run down; the width alone decides
        // where it wraps.
        const int needed = fm.boundingRect(QRect(0, 0, width, 1 << 20), flags, cell.text).height() + 2 * GRID_TEXT_MARGIN_Y + 1;
        // A span reaching into the value rows is cut at the last header row: row 2 spanning 3 rows
        // with firstValueRow 4 gives min(4, 3) = 3, so no value row grows.
        const int lastRow = std::min(cell.row + cell.spanRows - 1, firstValueRow - 1);
        const int lacking = needed - ShownPixels(sheet, cell.row, lastRow - cell.row + 1, false);
        int pixels = 0;
        if (lacking > 0 && SSGetRowHeightInPixels(sheet, lastRow, &pixels))
            SSSetRowHeight(sheet, lastRow, GridPixelsToRowUnits(pixels + lacking));
    });
}

void FitColumns(TSpread* sheet, int firstCol, int lastCol, int firstValueRow)
{
    // A joined cell whose first column is hidden shows its text over its other columns.
    ForEachHeaderCell(sheet, firstCol, lastCol, firstValueRow, [&](const SHeaderCell& cell) {
        const int kind = cell.type.Type;
        // Other cell types widen nothing here, though FitRows measures them as well.
        if (kind != SS_TYPE_STATICTEXT && kind != SS_TYPE_EDIT && kind != SS_TYPE_COMBOBOX)
            return;
        const QFontMetrics fm(cell.font, sheet);
        const bool wraps = cell.type.Style & SS_STYLE_WORDWRAP;
        int widest = 0;
        for (const QString& line : cell.text.split(QLatin1Char('\n')))
            for (const QString& piece : wraps ? line.split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList{line})
                widest = std::max(widest, fm.horizontalAdvance(piece));
        const int button = kind == SS_TYPE_COMBOBOX ? GRID_LIST_BUTTON_WIDTH : 0;
        const int needed = widest + 2 * GRID_TEXT_MARGIN_X + button + 1;
        int shown = 0, last = 0, lastPixels = 0;
        for (int i = cell.col; i < cell.col + cell.spanCols; ++i) {
            int pixels = 0;
            if (!SSIsColHidden(sheet, i) && SSGetColWidthInPixels(sheet, i, &pixels) && pixels > 0) {
                shown += pixels;
                last = i;
                lastPixels = pixels;
            }
        }
        // last is still 0 when no spanned column is shown. Two shown columns of 40 and 50 pixels
        // with 110 needed set the second to 50 + 110 - 90 = 70.
        if (last > 0 && needed > shown)
            SSSetColWidthInPixels(sheet, last, lastPixels + needed - shown);
    });
}

void Fit(TSpread* sheet, int firstCol, int lastCol, int firstValueRow)
{
    FitColumns(sheet, firstCol, lastCol, firstValueRow);
    FitRows(sheet, firstCol, lastCol, firstValueRow);
}

} // namespace sheetheaderfit
