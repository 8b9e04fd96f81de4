// CSelProdPageBase: columns narrowed to the page's view, their texts wrapped over more lines.
#include "selprod/pages/selprodpagebase.h"

#include "platform/ui/gridpaint.h"
#include "platform/ui/ssgrid.h"

#include <QFontMetrics>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A cell that lies in a span over several columns: its text is the span's.
bool InWideSpan(CSSheet* grid, int col, int row)
{
    int anchorCol = col, anchorRow = row, cols = 1, rows = 1;
    return SSGetCellSpan(grid, col, row, &anchorCol, &anchorRow, &cols, &rows) == 1 && cols > 1;
}

bool IsTextCell(CSSheet* grid, int col, int row, CGridCellType* type)
{
    QString text;
    return SSGetCellType(grid, col, row, type)
           && (type->Type == SS_TYPE_STATICTEXT || type->Type == SS_TYPE_EDIT) && SSGetData(grid, col, row, &text) > 0;
}

} // namespace

int CSelProdPageBase::WidestWord(CSSheet* grid, int col, int firstRow)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    int widest = 0;
    for (int row = firstRow; row <= SSGetMaxRows(grid); ++row) {
        CGridCellType type;
        if (SSIsRowHidden(grid, row) || InWideSpan(grid, col, row) || !IsTextCell(grid, col, row, &type))
            continue;
        QString text;
        SSGetData(grid, col, row, &text);
        QFont font;
        SSGetFont(grid, col, row, &font);
        const QFontMetrics fm(font, grid);
        for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
    }
    // One pixel more: a text exactly as wide as its cell counts as cut.
    return widest > 0 ? widest + 2 * GRID_TEXT_MARGIN_X + 1 : 0;
}

bool CSelProdPageBase::NarrowToWidth(CSSheet* grid, CSheetInfo& info, const std::vector<int>& visible, int available)
{
    int sum = 0;
    for (int col : visible)
        sum += info.ColumnWidths[col];
    if (sum <= available)
        return false;
    int frozenCols = 0, frozenRows = 0;
    SSGetFreeze(grid, &frozenCols, &frozenRows);
    const int firstValueRow = frozenRows + 1;
    // Each column may come down to its widest word (the margins and columns of single words
    // keep theirs); the widest come down first, to one level, so that short texts (numbers,
    // article numbers, prices) keep their lines.
    std::map<int, int> least;
    for (int col : visible) {
        const int natural = info.ColumnWidths[col];
        const bool margin = col == 1 || col == info.iColumns - 1;
        // The headings' words as well: a fit widens the column to them.
        least[col] = margin ? natural : std::min(natural, std::max(1, WidestWord(grid, col, 1)));
    }
    const auto widthAt = [&](int col, int level) { return std::min(info.ColumnWidths[col], std::max(least[col], level)); };
    const auto total = [&](int level) {
        int t = 0;
        for (int col : visible)
            t += widthAt(col, level);
        return t;
    };
    int low = 0, high = 0;
    for (int col : visible)
        high = std::max(high, info.ColumnWidths[col]);
    // The highest level at which the columns fit.
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (total(mid) <= available)
            low = mid;
        else
            high = mid - 1;
    }
    int spare = std::max(0, available - total(low));
    for (int col : visible) {
        int width = widthAt(col, low);
        if (width < info.ColumnWidths[col] && spare > 0) {
            const int more = std::min(spare, info.ColumnWidths[col] - width);
            width += more;
            spare -= more;
        }
        SSSetColWidthInPixels(grid, col, width);
        if (width < info.ColumnWidths[col])
            WrapColumn(grid, col, firstValueRow);
    }
    // The rows grow to their wrapped lines; no column widens, each word fits.
    grid->FitColumnsToTexts(firstValueRow);
    WrapWideSpans(grid, firstValueRow);
    return true;
}

void CSelProdPageBase::WrapWideSpans(CSSheet* grid, int firstRow)
{
    for (int row = firstRow; row <= SSGetMaxRows(grid); ++row)
        for (int col = 1; col <= SSGetMaxCols(grid); ++col) {
            int anchorCol = col, anchorRow = row, cols = 1, rows = 1;
            CGridCellType type;
            if (SSGetCellSpan(grid, col, row, &anchorCol, &anchorRow, &cols, &rows) != 1 || anchorCol != col
                || anchorRow != row || cols < 2 || rows != 1 || !IsTextCell(grid, col, row, &type))
                continue;
            int width = 0;
            for (int c = col; c < col + cols; ++c) {
                int pixels = 0;
                if (!SSIsColHidden(grid, c) && SSGetColWidthInPixels(grid, c, &pixels))
                    width += pixels;
            }
            QString text;
            SSGetData(grid, col, row, &text);
            QFont font;
            SSGetFont(grid, col, row, &font);
            const QFontMetrics fm(font, grid);
            const int room = width - 2 * GRID_TEXT_MARGIN_X;
            if (fm.horizontalAdvance(text) < room)
                continue;
            type.Style = (type.Style | SS_STYLE_WORDWRAP) & ~SS_STYLE_ELLIPSIS;
            SSSetCellType(grid, col, row, type);
            const int needed = fm.boundingRect(QRect(0, 0, std::max(1, room), 1 << 20), Qt::TextWordWrap, text).height()
                               + 2 * GRID_TEXT_MARGIN_Y + 1;
            int pixels = 0;
            double units = 0;
            if (!SSGetRowHeightInPixels(grid, row, &pixels) || pixels <= 0 || needed <= pixels
                || !SSGetRowHeight(grid, row, &units))
                continue;
            // The height is set in the grid's row units, scaled from the pixels.
            SSSetRowHeight(grid, row, units * needed / pixels);
        }
}

void CSelProdPageBase::WrapColumn(CSSheet* grid, int col, int firstRow)
{
    for (int row = firstRow; row <= SSGetMaxRows(grid); ++row) {
        CGridCellType type;
        if (InWideSpan(grid, col, row) || !IsTextCell(grid, col, row, &type))
            continue;
        const quint32 style = (type.Style | SS_STYLE_WORDWRAP) & ~SS_STYLE_ELLIPSIS;
        if (style == type.Style)
            continue;
        type.Style = style;
        SSSetCellType(grid, col, row, type);
    }
}
