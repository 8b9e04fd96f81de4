/*
 * Two functions measure a sheet, by its text and by its row heights, and a third enlarges a
 * window. They share no state and do not call each other.
 */
#include "wizards/circuit/sheetrows.h"

#include "platform/ui/spread.h"
#include "platform/ui/ssgrid.h"
#include "ui/dialogext.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <algorithm>

int LastRowWithText(TSpread* sheet, int atLeast)
{
    QString text;
    // Scanning upwards makes the first hit the lowest row; whitespace alone does not count as
    // text.
    for (int row = SSGetMaxRows(sheet); row > atLeast; --row)
        for (int col = 1; col <= SSGetMaxCols(sheet); ++col)
            if (SSGetData(sheet, col, row, &text) > 0 && !text.trimmed().isEmpty())
                return row;
    return atLeast;
}

int HeightShowingRows(TSpread* sheet, int last)
{
    int rows = 0;
    for (int row = 1; row <= last; ++row) {
        int px = 0;
        if (!SSIsRowHidden(sheet, row) && SSGetRowHeightInPixels(sheet, row, &px))
            rows += px;
    }
    // Height minus client height is what frame and bars take: rows of 200 in a 120-pixel sheet
    // with a 100-pixel client give 221.
    QRect client;
    if (rows == 0 || !SSGetClientRect(sheet, &client))
        return 0;
    // A box's bottom line is drawn on its row's last pixel: one more keeps it in the window.
    return rows + 1 + sheet->height() - client.height();
}

void GrowWithinScreen(QWidget* window, int wider, int taller)
{
    if (wider <= 0 && taller <= 0)
        return;
    ResizeWithinScreen(window, QSize(window->width() + std::max(0, wider), window->height() + std::max(0, taller)));
    if (!window->isVisible())
        return;
    const QRect area = AvailableAreaFor(window);
    const QRect outer = window->frameGeometry();
    if (area.isEmpty() || area.contains(outer))
        return;
    // Zero or negative: right edges 1919 and 1950 give -31. The left and top limits below win when
    // the window is larger than the area.
    const int dx = std::min(0, area.right() - outer.right());
    const int dy = std::min(0, area.bottom() - outer.bottom());
    window->move(std::max(area.left(), window->x() + dx), std::max(area.top(), window->y() + dy));
}
