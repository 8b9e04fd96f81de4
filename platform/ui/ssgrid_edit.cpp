/*
 * Passes calls about the active cell, the editor, the cursors and the text tips on to the grid
 * object, whose answer decides success. A null grid answers false. In the getters for the active
 * cell and the text tip, result pointers may be null when a caller wants only some of the values.
 */
#include "platform/ui/ssgrid.h"

bool SSSetActiveCell(TSpread* grid, int col, int row)
{
    return grid && grid->SetActiveCell(col, row);
}

bool SSGetActiveCell(TSpread* grid, int* col, int* row)
{
    if (!grid)
        return false;
    if (col)
        *col = grid->ActiveCol();
    if (row)
        *row = grid->ActiveRow();
    return true;
}

bool SSSetEditMode(TSpread* grid, bool on)
{
    return grid && grid->SetEditMode(on);
}

bool SSGetEditMode(TSpread* grid)
{
    return grid && grid->EditMode();
}

bool SSSetCursor(TSpread* grid, int kind, std::optional<QCursor> cursor)
{
    return grid && grid->SetCursorKind(kind, std::move(cursor));
}

bool SSGetCursor(TSpread* grid, int kind, std::optional<QCursor>* cursor)
{
    return grid && grid->CursorKind(kind, cursor);
}

bool SSSetTextTip(TSpread* grid, int mode, int delay, const QFont& font, quint32 back, quint32 fore)
{
    // Bad input is refused before the first store, so the old settings survive whole; modes 0 to 4
    // and a delay of 0 are accepted.
    if (!grid || mode < 0 || mode > 4 || delay < 0)
        return false;
    CGridTipSettings& t = grid->TipSettings();
    t.Mode = mode;
    t.Delay = delay;
    t.Font = font;
    t.Back = back;
    t.Fore = fore;
    return true;
}

bool SSGetTextTip(TSpread* grid, int* mode, int* delay, QFont* font, quint32* back, quint32* fore)
{
    if (!grid)
        return false;
    const CGridTipSettings& t = grid->TipSettings();
    if (mode)
        *mode = t.Mode;
    if (delay)
        *delay = t.Delay;
    if (font)
        *font = t.Font;
    if (back)
        *back = t.Back;
    if (fore)
        *fore = t.Fore;
    return true;
}
