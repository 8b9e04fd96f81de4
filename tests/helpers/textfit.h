#pragma once
// Whether the texts of a grid fit the cells they are painted in, measured independently of the
// grid's own fitting: each shown header and value text's QFontMetrics::horizontalAdvance in its
// cell's font, on the screen or on a page of another resolution (the cell then scaled with it),
// against the cell's rectangle (its span's, for a joined cell) less the text margins. A wrapping
// text fits when each of its words does and its wrapped lines fit the cell's height; any other
// text when each of its lines does and, with several lines, their height fits the cell's. Texts
// of check boxes and pictures are not measured.
#include "platform/ui/gridpaint.h"
#include "platform/ui/ssgrid.h"

#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace textfit {

// One line per text that does not fit: "col,row 'text' needs N of M" (pixels of the device).
// dpi 0 measures on the grid's own screen. The number of texts measured is added to measured.
inline QStringList CutTexts(TSpread* grid, int dpi = 0, int* measured = nullptr)
{
    QStringList cut;
    if (!grid)
        return {QStringLiteral("no grid")};
    QImage page(1, 1, QImage::Format_RGB32);
    const double scale = dpi > 0 ? dpi / double(grid->logicalDpiX()) : 1.0;
    if (dpi > 0) {
        page.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        page.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    }
    const int cols = SSGetMaxCols(grid), rows = SSGetMaxRows(grid);
    const auto note = [&](int col, int row, const QString& text, double needed, double room) {
        cut << QStringLiteral("%1,%2 '%3' needs %4 of %5").arg(col).arg(row).arg(text).arg(needed).arg(room);
    };
    for (int row = 1; row <= rows; ++row) {
        if (SSIsRowHidden(grid, row))
            continue;
        for (int col = 1; col <= cols; ++col) {
            int anchorCol = col, anchorRow = row, spanCols = 1, spanRows = 1;
            const bool spanned = SSGetCellSpan(grid, col, row, &anchorCol, &anchorRow, &spanCols, &spanRows) == 1;
            if (spanned && (anchorCol != col || anchorRow != row))
                continue;
            // A joined cell whose first column is hidden shows its text over its other columns.
            bool shown = false;
            for (int c = col; c < col + spanCols && !shown; ++c)
                shown = !SSIsColHidden(grid, c);
            if (!shown)
                continue;
            CGridCellType type;
            QString text;
            if (!SSGetCellType(grid, col, row, &type) || SSGetData(grid, col, row, &text) <= 0)
                continue;
            if (type.Type != SS_TYPE_STATICTEXT && type.Type != SS_TYPE_EDIT && type.Type != SS_TYPE_COMBOBOX)
                continue;
            QRect rect;
            if (!SSGetCellRect(grid, col, row, &rect) || rect.width() <= 0 || rect.height() <= 0)
                continue;
            QFont font;
            SSGetFont(grid, col, row, &font);
            const QFontMetrics fm = dpi > 0 ? QFontMetrics(font, &page) : QFontMetrics(font, grid);
            // A list cell's button, when drawn, takes the right edge of its text's room.
            const int button = type.Type == SS_TYPE_COMBOBOX ? GRID_LIST_BUTTON_WIDTH : 0;
            const double roomWidth = (rect.width() - 2 * GRID_TEXT_MARGIN_X - button) * scale;
            const double roomHeight = (rect.height() - 2 * GRID_TEXT_MARGIN_Y) * scale;
            if (measured)
                ++*measured;
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            if (type.Style & SS_STYLE_WORDWRAP) {
                for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    if (fm.horizontalAdvance(word) > roomWidth)
                        note(col, row, word, fm.horizontalAdvance(word), roomWidth);
                const int lines =
                    fm.boundingRect(QRect(0, 0, int(roomWidth), 1 << 20), Qt::TextWordWrap, text).height();
                if (lines > roomHeight + 1)
                    note(col, row, text + QStringLiteral(" (height)"), lines, roomHeight);
            } else {
                for (const QString& line : text.split(QLatin1Char('\n')))
                    if (fm.horizontalAdvance(line) > roomWidth)
                        note(col, row, line, fm.horizontalAdvance(line), roomWidth);
                // A text of several lines needs their height as well.
                const int lines = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, text).height();
                if (text.contains(QLatin1Char('\n')) && lines > roomHeight + 1)
                    note(col, row, text + QStringLiteral(" (height)"), lines, roomHeight);
            }
        }
    }
    return cut;
}

} // namespace textfit
