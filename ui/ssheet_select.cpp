// CSSheet: row highlighting, row selection with the mouse, block selection, and the mouse,
// keyboard, wheel, size and capture events passed to the listening windows.
#include "ui/ssheet.h"

#include "platform/ui/picturelib.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

// Virtual keys (gridnotify.h).
constexpr int VK_ESCAPE = 27;
constexpr int VK_RETURN = 13;
constexpr int VK_END = 35;
constexpr int VK_HOME = 36;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;

// The grid's cell under a window point; -1, -1 when the hit test fails.
void CellUnder(TSpread* grid, QPoint p, int* col, int* row)
{
    if (!SSGetCellFromPixel(grid, p.x(), p.y(), col, row))
        *col = *row = -1;
}

// Row highlights are stored per sheet of the grid, under this 16-bit key, so the same row number
// on two sheets has separate levels.
quint16 SheetKey(TSpread* grid)
{
    return quint16(SSGetSheet(grid));
}

// Option 8 off for a batch of changes, back as it was at the end.
class RedrawOff {
public:
    // Guards nest. DrawBlockSelection holds one while EraseBlockSelection makes another; the inner
    // one finds the option off already, touches nothing, and leaves it to the outer one to turn
    // drawing on again.
    explicit RedrawOff(TSpread* grid) : m_pGrid(grid), m_bWasOn(SSGetBool(grid, SS_OPT_REDRAW))
    {
        if (m_bWasOn)
            SSSetBool(m_pGrid, SS_OPT_REDRAW, false);
    }
    ~RedrawOff()
    {
        if (m_bWasOn)
            SSSetBool(m_pGrid, SS_OPT_REDRAW, true);
    }
    // A copy would turn the option back on at its own end, before the first guard's batch is
    // finished.
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    TSpread* m_pGrid;
    bool m_bWasOn;
};

// Where a key moves one axis of a block: without Shift the anchor and both ends go to the new
// value; with Shift the moving end goes there and the other end stays on the anchor's side.
void Place(int value, int& anchor, int& start, int& end, bool movingEnd, bool shift)
{
    // With the anchor at 5 and a block 5..8, Shift to 7 gives 5..7, and Shift to 3 crosses the
    // anchor: start becomes 3 and end falls back to 5. From a block 3..5, where the start is the
    // moving end, Shift to 8 gives 5..8.
    if (!shift)
        anchor = start = end = value;
    else if (value < anchor) {
        start = value;
        if (movingEnd)
            end = anchor;
    } else if (value > anchor) {
        end = value;
        if (!movingEnd)
            start = anchor;
    } else
        start = end = anchor;
}

} // namespace

// Row highlighting

bool CSSheet::PictureSwapped(int row, int col)
{
    // SelectRow records a picture only for a cell whose picture it exchanged, so a non-zero one in
    // one of the row's levels means that the partner is on show. The find does not create an entry
    // for a sheet that has none.
    const auto sheet = m_RowHighlights.constFind(SheetKey(this));
    if (sheet == m_RowHighlights.cend())
        return false;
    for (const CHighlightLevel& level : sheet->value(row))
        for (const _sCellProperties& cell : level)
            if (cell.column == col && cell.picture)
                return true;
    return false;
}

// Adds one level to the row's stack of highlights: the look of each cell before this call, which
// UnSelectRow later puts back. Highlighting a row twice therefore takes two single-level steps to
// undo. Rows outside the grid are ignored.
void CSSheet::SelectRow(int row, int col1, int col2, quint32 back, quint32 fore)
{
    if (!Live())
        return;
    const int cols = SSGetMaxCols(this);
    if (row < 1 || row > SSGetMaxRows(this))
        return;
    // Column 0 stands for the first column and -1 for the last, which is how SelectRowList asks
    // for whole rows. A last column beyond the grid or before the first one also becomes the
    // grid's last.
    if (col1 <= 0)
        col1 = 1;
    if (col2 < col1 || col2 > cols)
        col2 = cols;
    CHighlightLevel level;
    // Runs of cells between colour-fixed ones take the colours in one call each.
    int runStart = col1;
    // Called only for cells whose old look is already in the level, because reading it after
    // colouring would record the highlight itself. With columns 3 and 4 fixed out of 1 to 6, the
    // runs are 1..2, an empty one (last 3, start 4) and 5..6.
    auto colourRun = [&](int last) {
        if (last < runStart)
            return;
        if (fore != SS_COLOR_KEEP) {
            SSSetColorRange(this, runStart, row, last, row, back, fore);
            return;
        }
        // Keeping the text colours means each cell may have a different one, so the run cannot go
        // in one call: each cell's own text colour is read and written back with the new
        // background.
        for (int c = runStart; c <= last; ++c) {
            quint32 b = 0, f = 0;
            SSGetColor(this, c, row, &b, &f);
            SSSetColor(this, c, row, back, f);
        }
    };
    for (int c = col1; c <= col2; ++c) {
        // A colour-fixed cell ends the current run and is left out of the level, so neither its
        // colours nor its picture change.
        if (IsCellProperty(c, row, SSP_COLOR_FIXED)) {
            colourRun(c - 1);
            runStart = c + 1;
            continue;
        }
        _sCellProperties cell;
        cell.bold = IsCellBold(c, row) ? 1 : 0;
        SSGetColor(this, c, row, &cell.backColor, &cell.textColor);
        cell.column = c;
        // A cell already showing its partner (highlighted before) keeps showing it.
        if (IsPictureCell(c, row) && !PictureSwapped(row, c)) {
            CGridCellType type;
            if (SSGetCellType(this, c, row, &type)) {
                // A picture without a partner gives -1. The cell's recorded picture then stays
                // unset, and RestoreLevel leaves the picture alone.
                const qintptr partner = PairedPicture(type.Picture);
                if (partner != -1) {
                    cell.picture = type.Picture;
                    type.Picture = partner;
                    SSSetCellType(this, c, row, type);
                }
            }
        }
        level.append(cell);
    }
    colourRun(col2);
    // A row with nothing but colour-fixed cells gets no level and is not listed. UnSelectRow and
    // GetSelectedRange rely on this: they take the last level of a listed row without asking
    // whether there is one.
    if (!level.isEmpty())
        m_RowHighlights[SheetKey(this)][row].append(level);
}

void CSSheet::SelectRows(int row1, int row2, int col1, int col2, quint32 back, quint32 fore)
{
    if (!Live())
        return;
    // The columns are exchanged only when both are real bounds. With 0 and -1, which mean the
    // whole row, -1 is smaller than 0 and an exchange would spoil the meaning.
    if (col1 != 0 && col2 != -1 && col2 < col1)
        std::swap(col1, col2);
    if (row1 > row2)
        std::swap(row1, row2);
    for (int r = row1; r <= row2; ++r)
        SelectRow(r, col1, col2, back, fore);
}

void CSSheet::SelectRowList(const QList<int>& rows, quint32 back, quint32 fore)
{
    // A row that appears twice in the list gets two levels.
    for (int r : rows)
        SelectRow(r, 0, -1, back, fore);
}

// Puts back the look that one level recorded. It does not touch the stack; the caller has already
// taken the level off. For a row with several levels it must run from the top down, since each
// level holds the look left by the one below it.
void CSSheet::RestoreLevel(int row, const CHighlightLevel& level)
{
    for (const _sCellProperties& cell : level) {
        // A cell may have become colour-fixed since it was highlighted. It then keeps its present
        // colours and boldness, while an exchanged picture still goes back.
        if (!IsCellProperty(cell.column, row, SSP_COLOR_FIXED)) {
            SetRangeBold(cell.column, row, cell.column, row, cell.bold ? 1 : 0);
            SSSetColor(this, cell.column, row, cell.backColor, cell.textColor);
        }
        CGridCellType type;
        if (cell.picture && IsPictureCell(cell.column, row) && SSGetCellType(this, cell.column, row, &type)) {
            type.Picture = cell.picture;
            SSSetCellType(this, cell.column, row, type);
        }
    }
}

// Takes highlight levels off one row, or off every row of the current sheet when row is -1. With
// restore false the levels are forgotten and the cells keep the colours they have. For -1 oneLevel
// makes no difference.
void CSSheet::UnSelectRow(int row, bool restore, bool oneLevel)
{
    if (!Live())
        return;
    const auto sheet = m_RowHighlights.find(SheetKey(this));
    if (sheet == m_RowHighlights.end())
        return;
    // Outside a drag the row range chosen with the mouse is forgotten along with the highlights.
    // During a drag it has to survive, because SelectDraggedRows clears the highlights here and
    // then selects again from FirstRow.
    if (m_RowSel.Enabled && !m_RowSel.Dragging)
        m_RowSel.FirstRow = m_RowSel.LastRow = -1;
    const int rows = SSGetMaxRows(this);
    auto take = [&](int r, QList<CHighlightLevel>& stack) {
        // The level leaves the stack even when its row now lies beyond the grid's row count; only
        // the writing to the cells is skipped then.
        const CHighlightLevel level = stack.takeLast();
        if (restore && r >= 1 && r <= rows)
            RestoreLevel(r, level);
    };
    if (row == -1) {
        // Every level goes, top first, so that no cell keeps a highlight colour while its row is
        // no longer listed.
        for (auto r = sheet->begin(); r != sheet->end(); ++r)
            while (!r->isEmpty())
                take(r.key(), *r);
        // The sheet's own entry stays in the map, now empty. GetSelectedRows therefore answers 0
        // after this, and -1 for a sheet that never had an entry.
        sheet->clear();
        return;
    }
    const auto r = sheet->find(row);
    if (r == sheet->end())
        return;
    // A listed row has at least one level, so the first take needs no check. For a row highlighted
    // twice, oneLevel brings the first highlight's colours back and the row stays listed.
    do
        take(row, *r);
    while (!oneLevel && !r->isEmpty());
    // An empty stack must not stay in the map, or the row would still count as selected and
    // GetSelectedRange would read the last level of an empty list.
    if (r->isEmpty())
        sheet->erase(r);
}

int CSSheet::GetSelectedRows(QList<int>* rows)
{
    if (!Live())
        return -1;
    const auto sheet = m_RowHighlights.constFind(SheetKey(this));
    if (sheet == m_RowHighlights.cend())
        return -1;
    // The row numbers are added in ascending order to whatever the list holds already; it is not
    // emptied first.
    if (rows)
        rows->append(sheet->keys());
    return int(sheet->size());
}

bool CSSheet::GetSelectedRange(int* col1, int* row1, int* col2, int* row2)
{
    if (!Live())
        return false;
    const auto sheet = m_RowHighlights.constFind(SheetKey(this));
    if (sheet == m_RowHighlights.cend())
        return false;
    // These zeros are what the caller gets, with true, when the sheet has an entry but no
    // highlighted row is left.
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (!sheet->isEmpty()) {
        r1 = sheet->firstKey();
        r2 = sheet->lastKey();
        c1 = INT_MAX;
        // Only the top level of each row counts for the columns, so the result is the span of the
        // latest highlights. If row 2 has columns 3..5 and row 7 has 1..4, the range is columns
        // 1..5, rows 2..7.
        for (const QList<CHighlightLevel>& stack : *sheet)
            for (const _sCellProperties& cell : stack.last()) {
                c1 = std::min(c1, cell.column);
                c2 = std::max(c2, cell.column);
            }
    }
    if (col1)
        *col1 = c1;
    if (row1)
        *row1 = r1;
    if (col2)
        *col2 = c2;
    if (row2)
        *row2 = r2;
    return true;
}

// There is room for one saved state, and each save replaces the one before. The flags are kept
// with it, so RestoreSelectionState brings back just the parts saved here.
bool CSSheet::SaveSelectionState(int flags)
{
    if (!Live() || flags == 0)
        return false;
    m_SavedRows.clear();
    // GetBlockSelection leaves its outputs alone when there is no block. The corners then stay 0,
    // and RestoreSelectionState takes a first corner below 1 as nothing to bring back.
    std::fill(std::begin(m_SavedCorners), std::end(m_SavedCorners), 0);
    m_iSavedFlags = flags;
    if (flags & SS_SELSTATE_ROWS) {
        const CRowHighlights rows = m_RowHighlights.value(SheetKey(this));
        for (auto r = rows.cbegin(); r != rows.cend(); ++r) {
            QList<CHighlightLevel> saved = *r;
            // The look the row has now, over the cells of its top level.
            CHighlightLevel now;
            for (const _sCellProperties& cell : r->last()) {
                _sCellProperties look;
                look.bold = IsCellBold(cell.column, r.key()) ? 1 : 0;
                SSGetColor(this, cell.column, r.key(), &look.backColor, &look.textColor);
                look.column = cell.column;
                now.append(look);
            }
            // The saved stack is one longer than the row's own: a row with two levels is saved as
            // three entries, the third being its look at this moment.
            saved.append(now);
            m_SavedRows.insert(r.key(), saved);
        }
    }
    if (flags & SS_SELSTATE_BLOCK)
        GetBlockSelection(&m_SavedCorners[0], &m_SavedCorners[1], &m_SavedCorners[2], &m_SavedCorners[3]);
    return true;
}

bool CSSheet::RestoreSelectionState()
{
    // Flags of 0 mean that nothing has been saved yet. Restoring does not use up the saved state,
    // so it can be applied more than once.
    if (!Live() || m_iSavedFlags == 0)
        return false;
    if (m_iSavedFlags & SS_SELSTATE_ROWS) {
        CRowHighlights& rows = m_RowHighlights[SheetKey(this)];
        rows.clear();
        const int maxRows = SSGetMaxRows(this);
        for (auto r = m_SavedRows.cbegin(); r != m_SavedRows.cend(); ++r) {
            const int row = r.key();
            // The grid may have fewer rows now than when the state was saved; the saved rows
            // beyond its end are dropped.
            if (row < 1 || row > maxRows)
                continue;
            // Each level is applied in turn; all but the last (the recorded look) go back on the stack.
            for (qsizetype i = 0; i < r->size(); ++i) {
                CHighlightLevel kept;
                for (const _sCellProperties& cell : r->at(i)) {
                    if (IsCellProperty(cell.column, row, SSP_COLOR_FIXED))
                        continue;
                    SetRangeBold(cell.column, row, cell.column, row, cell.bold ? 1 : 0);
                    SSSetColor(this, cell.column, row, cell.backColor, cell.textColor);
                    kept.append(cell);
                }
                // Of three saved entries, numbers 0 and 1 become levels again and number 2 is only
                // applied, which leaves the row looking as it did with the right levels beneath
                // it. An entry whose cells are all colour-fixed by now is not stacked, as a level
                // must hold at least one cell.
                if (i + 1 < r->size() && !kept.isEmpty())
                    rows[row].append(kept);
            }
        }
    }
    const int* c = m_SavedCorners;
    // GetBlockSelection delivered the corners in order, so testing the first against 1 and the
    // second against the grid's size covers all four numbers.
    if ((m_iSavedFlags & SS_SELSTATE_BLOCK) && m_BlockSel.Enabled && c[0] >= 1 && c[1] >= 1
        && c[2] <= SSGetMaxCols(this) && c[3] <= SSGetMaxRows(this)) {
        // The anchor goes to the top left corner, whichever corner it was on when the block was
        // saved.
        m_BlockSel.StartCol = m_BlockSel.AnchorCol = c[0];
        m_BlockSel.StartRow = m_BlockSel.AnchorRow = c[1];
        m_BlockSel.EndCol = c[2];
        m_BlockSel.EndRow = c[3];
        DrawBlockSelection();
    }
    return true;
}

bool CSSheet::ClearSelectionState(int flags)
{
    if (!Live() || flags == 0)
        return false;
    if (flags & SS_SELSTATE_ROWS)
        UnSelectRow(-1, true, true);
    if (flags & SS_SELSTATE_BLOCK) {
        // The outline has to go first: the borders it covers are listed in m_BlockSel, and the
        // assignment below throws that list away.
        EraseBlockSelection();
        StopScrollTimer();
        // Corners, anchor, drag and scroll state start afresh; only whether block selection is on
        // and how its border looks are carried over.
        CBlockSelection fresh;
        fresh.Enabled = m_BlockSel.Enabled;
        fresh.BorderStyle = m_BlockSel.BorderStyle;
        fresh.BorderColour = m_BlockSel.BorderColour;
        m_BlockSel = fresh;
    }
    return true;
}

// Forgets the levels without touching the cells, which keep the colours and pictures they show.
// Without a map it empties the highlights of all sheets.
void CSSheet::FreeRowHighlights(CRowHighlights* map)
{
    if (map)
        map->clear();
    else
        m_RowHighlights.clear();
}

// Row selection with the mouse

void CSSheet::EnableMouseRowSelection(bool enabled, quint32 colour)
{
    if (!Live())
        return;
    // A drag has to be closed while the mode is still on. Once it is off, OnRowSelectionMouseMove
    // returns at once and would neither end the drag nor give the cells their cursor back.
    if (!enabled)
        EndRowSelectionDrag();
    m_RowSel.Enabled = enabled;
    m_RowSel.Colour = colour;
}

void CSSheet::SetMouseRowSelectionColor(quint32 colour)
{
    if (Live())
        m_RowSel.Colour = colour;
}

void CSSheet::SetRowSelectionCursor(int iconId)
{
    if (Live())
        m_RowSel.Icon = ProgramPicture(iconId);
}

void CSSheet::SetRowSelectionHotZone(int pixels)
{
    if (Live())
        m_RowSel.ZoneWidth = qint16(pixels);
}

void CSSheet::SetRowSelectionColumn(int col)
{
    if (Live())
        m_RowSel.HandleCol = col;
}

bool CSSheet::GetMouseSelectedRows(int* firstRow, int* lastRow)
{
    // The first row is where the drag began and the last is where it has got to, so after dragging
    // upwards from row 7 to row 4 the caller receives 7 and 4, not the smaller one first.
    if (!Live() || !m_RowSel.Enabled || (m_RowSel.FirstRow == -1 && m_RowSel.LastRow == -1))
        return false;
    if (firstRow)
        *firstRow = m_RowSel.FirstRow;
    if (lastRow)
        *lastRow = m_RowSel.LastRow;
    return true;
}

// Makes the highlight run from the row where the drag began to the given one. Everything is
// cleared and selected anew, so the range can shrink or turn round past its first row; other
// highlights on the sheet go as well.
void CSSheet::SelectDraggedRows(int row)
{
    RedrawOff off(this);
    // Dragging must be set by now, otherwise this call would also reset FirstRow, which the
    // selection below starts from.
    UnSelectRow(-1, true, true);
    m_RowSel.LastRow = row;
    SelectRows(m_RowSel.FirstRow, row, 0, -1, m_RowSel.Colour, SS_COLOR_DEFAULT);
}

void CSSheet::EndRowSelectionDrag()
{
    if (m_RowSel.Dragging) {
        m_RowSel.Dragging = false;
        ReleaseCapture();
    }
    // The cursor is tested apart from the drag, since merely hovering over a handle switches it.
    // The highlighted rows and their range stay as they are.
    if (m_RowSel.CursorSwitched) {
        SSSetCursor(this, SS_CURSOR_CELLS, m_RowSel.SavedCursor);
        m_RowSel.SavedCursor.reset();
        m_RowSel.CursorSwitched = false;
    }
}

void CSSheet::OnRowSelectionMouseMove(int x, int y)
{
    CMouseRowSelection& s = m_RowSel;
    // While a block is being dragged the same mouse moves belong to it, and row selection stays
    // out of the way.
    if (!Live() || !s.Enabled || m_BlockSel.Dragging)
        return;
    int col, row;
    CellUnder(this, QPoint(x, y), &col, &row);
    if (!s.Dragging) {
        // Over a handle: the handle column's cell, within the zone from its left edge (switching
        // below the width, staying up to it).
        auto inZone = [&](bool upToWidth) {
            QRect cell;
            if (s.HandleCol < 1 || col != s.HandleCol || row < 1 || !SSGetCellRect(this, col, row, &cell))
                return false;
            // With a zone of 16 pixels the cursor switches at distances 0 to 15 and switches back
            // from 17 on. At 16 it stays as it is, so a pointer resting on the edge does not make
            // it flicker.
            const int d = x - cell.left();
            return d >= 0 && (upToWidth ? d <= s.ZoneWidth : d < s.ZoneWidth)
                && !IsCellProperty(col, row, SSP_NO_ROW_SELECT);
        };
        if (!s.CursorSwitched && inZone(false)) {
            // The cells' present cursor is saved just before it is replaced, and only when not yet
            // switched, so the handle cursor is never saved as the one to go back to.
            SSGetCursor(this, SS_CURSOR_CELLS, &s.SavedCursor);
            SSSetCursor(this, SS_CURSOR_CELLS,
                        s.Icon.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(s.Icon, 0, 0));
            s.CursorSwitched = true;
        } else if (s.CursorSwitched && !inZone(true)) {
            SSSetCursor(this, SS_CURSOR_CELLS, s.SavedCursor);
            s.SavedCursor.reset();
            s.CursorSwitched = false;
        }
        return;
    }
    if (row >= 1) {
        // Moves within the same row change nothing, which spares a full repaint of the highlight
        // per pixel. Over a row that is no handle the selection stays as it last was.
        if (row != s.LastRow && !IsCellProperty(s.HandleCol, row, SSP_NO_ROW_SELECT))
            SelectDraggedRows(row);
        return;
    }
    // Beside the rows: the nearest row from that side that is a handle.
    const int rows = SSGetMaxRows(this);
    // Stays -1 when no row of the grid can serve as a handle; the selection is then left alone.
    int target = -1;
    if (y > 0) {
        for (int r = rows; r >= 1 && target < 0; --r)
            if (!IsCellProperty(s.HandleCol, r, SSP_NO_ROW_SELECT))
                target = r;
    } else {
        for (int r = 1; r <= rows && target < 0; ++r)
            if (!IsCellProperty(s.HandleCol, r, SSP_NO_ROW_SELECT))
                target = r;
    }
    if (target >= 1 && target != s.LastRow)
        SelectDraggedRows(target);
}

// Block selection

bool CSSheet::Selectable(int col, int row)
{
    return !IsCellProperty(col, row, SSP_NO_BLOCK_SELECT);
}

bool CSSheet::IsLineHidden(bool col, int index)
{
    return col ? SSIsColHidden(this, index) : SSIsRowHidden(this, index);
}

// Ends auto-scrolling. A direction of -1 means none; otherwise 1 is down or right and 0 is up or
// left. Timer is 0 while no scrolling runs, and both OnBlockSelectionMouseMove and OnTimer go by
// it.
void CSSheet::StopScrollTimer()
{
    m_ScrollTimer.stop();
    m_BlockSel.Timer = 0;
    m_BlockSel.AutoScrolling = false;
    m_BlockSel.VDirection = m_BlockSel.HDirection = -1;
}

void CSSheet::EnableBlockSelection(bool enabled, int borderStyle, quint32 borderColour)
{
    if (!Live())
        return;
    if (!enabled) {
        // Unmarked while it still can be: erasing needs block selection on.
        EraseBlockSelection();
        StopScrollTimer();
    }
    m_BlockSel.Enabled = enabled;
    // A block that is already drawn keeps its old outline until it is next drawn; setting the
    // style does not redraw it.
    m_BlockSel.BorderStyle = qint16(borderStyle);
    m_BlockSel.BorderColour = borderColour;
}

bool CSSheet::IsBlockSelectionEnabled()
{
    return Live() && m_BlockSel.Enabled;
}

bool CSSheet::HasBlockSelection()
{
    const CBlockSelection& b = m_BlockSel;
    return Live() && b.Enabled && b.StartCol >= 1 && b.StartRow >= 1 && b.EndCol >= 1 && b.EndRow >= 1;
}

bool CSSheet::GetBlockSelection(int* col1, int* row1, int* col2, int* row2)
{
    if (!HasBlockSelection())
        return false;
    const CBlockSelection& b = m_BlockSel;
    // The moving corner of a drag can lie left of or above the start, so the corners are put in
    // order here and callers need not care. When there is no block the outputs are not written.
    if (col1)
        *col1 = std::min(b.StartCol, b.EndCol);
    if (row1)
        *row1 = std::min(b.StartRow, b.EndRow);
    if (col2)
        *col2 = std::max(b.StartCol, b.EndCol);
    if (row2)
        *row2 = std::max(b.StartRow, b.EndRow);
    return true;
}

// Replaces the block only if all checks pass; on false the old block and its outline are
// untouched. The corners may come in either order, and the top left one becomes the anchor.
bool CSSheet::SetBlockSelection(int col1, int row1, int col2, int row2, bool cornersOnly)
{
    if (!Live() || !m_BlockSel.Enabled)
        return false;
    const int cols = SSGetMaxCols(this), rows = SSGetMaxRows(this);
    for (int c : {col1, col2})
        if (c < 1 || c > cols)
            return false;
    for (int r : {row1, row2})
        if (r < 1 || r > rows)
            return false;
    if (col1 > col2)
        std::swap(col1, col2);
    if (row1 > row2)
        std::swap(row1, row2);
    if (cornersOnly) {
        for (int c : {col1, col2})
            for (int r : {row1, row2})
                if (!Selectable(c, r))
                    return false;
    } else {
        // Only the outer ring of cells must be selectable; excluded cells inside the block are
        // allowed. For columns 2..4 and rows 1..3, cell (3, 2) is the one not asked about.
        for (int c = col1; c <= col2; ++c)
            if (!Selectable(c, row1) || !Selectable(c, row2))
                return false;
        for (int r = row1; r <= row2; ++r)
            if (!Selectable(col1, r) || !Selectable(col2, r))
                return false;
    }
    m_BlockSel.StartCol = m_BlockSel.AnchorCol = col1;
    m_BlockSel.StartRow = m_BlockSel.AnchorRow = row1;
    m_BlockSel.EndCol = col2;
    m_BlockSel.EndRow = row2;
    DrawBlockSelection();
    return true;
}

bool CSSheet::IsCellInBlockSelection(int col, int row)
{
    int c1, r1, c2, r2;
    return GetBlockSelection(&c1, &r1, &c2, &r2) && col >= c1 && col <= c2 && row >= r1 && row <= r2;
}

bool CSSheet::IsPointInBlockSelection(QPoint screen)
{
    int c1, r1, c2, r2;
    QRect first, last;
    // Without a block, or when a corner cell has no rectangle to give, the answer is no.
    if (!GetBlockSelection(&c1, &r1, &c2, &r2) || !SSGetCellRect(this, c1, r1, &first)
        || !SSGetCellRect(this, c2, r2, &last))
        return false;
    // The block as the window shows it now, scrolled as it is.
    return QRect(first.topLeft(), last.bottomRight()).contains(viewport()->mapFromGlobal(screen));
}

void CSSheet::ClearBlockSelection(bool keepAnchor)
{
    if (!Live())
        return;
    EraseBlockSelection();
    StopScrollTimer();
    CBlockSelection& b = m_BlockSel;
    // With keepAnchor the block shrinks to the one cell it was started from, which Escape uses.
    // Without it, or with no valid anchor, the corners become -1 and HasBlockSelection turns
    // false.
    if (keepAnchor && b.AnchorCol >= 1 && b.AnchorRow >= 1) {
        b.StartCol = b.EndCol = b.AnchorCol;
        b.StartRow = b.EndRow = b.AnchorRow;
        DrawBlockSelection();
    } else {
        b.StartCol = b.StartRow = b.EndCol = b.EndRow = -1;
    }
}

// Begins a new one-cell block at a window point and returns 1, or returns 0 with no block at all
// when no cell there can be chosen. It does not start a drag: mousePressEvent sets Dragging
// itself, and a double click or a right click leaves it off.
int CSSheet::StartBlockSelection(int x, int y)
{
    if (!Live() || !m_BlockSel.Enabled)
        return 0;
    EraseBlockSelection();
    StopScrollTimer();
    CBlockSelection& b = m_BlockSel;
    b.Dragging = false;
    b.StartCol = b.StartRow = b.EndCol = b.EndRow = b.AnchorCol = b.AnchorRow = -1;
    int col, row;
    CellUnder(this, QPoint(x, y), &col, &row);
    const int cols = SSGetMaxCols(this), rows = SSGetMaxRows(this);
    int foundCol = -1, foundRow = -1;
    if (col >= 1 && row >= 1) {
        // A click straight on an excluded cell ends here with no block; it does not look for
        // another cell as the clicks beside the cells do.
        if (!Selectable(col, row))
            return 0;
        foundCol = col;
        foundRow = row;
    } else if (col < 0 && row >= 1) {
        // Beside the columns: the last one of that row that can be chosen.
        for (int c = cols; c >= 1 && foundCol < 0; --c)
            if (!IsLineHidden(true, c) && Selectable(c, row))
                foundCol = c, foundRow = row;
    } else if (col >= 1 && row < 0) {
        for (int r = rows; r >= 1 && foundRow < 0; --r)
            if (!IsLineHidden(false, r) && Selectable(col, r))
                foundCol = col, foundRow = r;
    } else {
        // Anywhere else: the last cell that can be chosen, up each column from the last one.
        for (int c = cols; c >= 1 && foundCol < 0; --c) {
            if (IsLineHidden(true, c))
                continue;
            for (int r = rows; r >= 1 && foundCol < 0; --r)
                if (!IsLineHidden(false, r) && Selectable(c, r))
                    foundCol = c, foundRow = r;
        }
    }
    // Every candidate was hidden or excluded. The old block is already gone at this point.
    if (foundCol < 1)
        return 0;
    b.StartCol = b.EndCol = b.AnchorCol = foundCol;
    b.StartRow = b.EndRow = b.AnchorRow = foundRow;
    DrawBlockSelection();
    return 1;
}

void CSSheet::DrawBlockSelection()
{
    if (!Live())
        return;
    RedrawOff off(this);
    // The old outline must come off before new borders are read. Otherwise the list of covered
    // borders would take in the outline itself, and erasing later would leave it on the grid.
    EraseBlockSelection();
    int c1, r1, c2, r2;
    if (!GetBlockSelection(&c1, &r1, &c2, &r2))
        return;
    CBlockSelection& b = m_BlockSel;
    auto mark = [&](int c, int r) {
        // In a block of columns 2..4 and rows 1..3, cell (2, 1) gets left and top, cell (3, 1)
        // only top. A block of one cell gets all four sides.
        const int sides = (c == c1 ? SS_BORDER_LEFT : 0) | (c == c2 ? SS_BORDER_RIGHT : 0)
                        | (r == r1 ? SS_BORDER_TOP : 0) | (r == r2 ? SS_BORDER_BOTTOM : 0);
        if (!sides)
            return;
        CCoveredBorders covered;
        covered.Col = c;
        covered.Row = r;
        // A cell whose own borders cannot be read is not outlined, since nothing could put them
        // back afterwards.
        if (!SSGetBorderEx(this, c, r, covered.Sides))
            return;
        b.Covered.append(covered);
        SSSetBorder(this, c, r, sides, b.BorderStyle, b.BorderColour);
    };
    // Only the cells on the block's edge have a side to draw.
    for (int r = r1; r <= r2; ++r) {
        if (r == r1 || r == r2) {
            for (int c = c1; c <= c2; ++c)
                mark(c, r);
        } else {
            mark(c1, r);
            if (c2 != c1)
                mark(c2, r);
        }
    }
    // A cell that is active already keeps its editor: the first key typed into an empty input
    // row redraws the selection while it opens the editor.
    int activeCol = 0, activeRow = 0;
    SSGetActiveCell(this, &activeCol, &activeRow);
    // The active cell follows the block only while it is the single anchor cell. When the block
    // grows by dragging or with Shift, the active cell is not moved.
    if (c1 == c2 && r1 == r2 && c1 == b.AnchorCol && r1 == b.AnchorRow && (activeCol != c1 || activeRow != r1))
        SSSetActiveCell(this, c1, r1);
}

// Gives the outlined cells back the borders recorded when the outline was drawn. The list is
// emptied at the end, so a second call does nothing. It needs block selection still on, which is
// why callers that switch it off erase first.
void CSSheet::EraseBlockSelection()
{
    CBlockSelection& b = m_BlockSel;
    if (!Live() || !b.Enabled || b.Covered.isEmpty())
        return;
    RedrawOff off(this);
    // The order is that of the Sides array filled by SSGetBorderEx: the same index serves both.
    static constexpr int SIDES[4] = {SS_BORDER_LEFT, SS_BORDER_TOP, SS_BORDER_RIGHT, SS_BORDER_BOTTOM};
    for (const CCoveredBorders& covered : std::as_const(b.Covered))
        for (int s = 0; s < 4; ++s)
            SSSetBorder(this, covered.Col, covered.Row, SIDES[s], covered.Sides[s].Style, covered.Sides[s].Colour);
    b.Covered.clear();
}

void CSSheet::OnBlockSelectionMouseMove(int x, int y)
{
    CBlockSelection& b = m_BlockSel;
    // The busy flag keeps out mouse moves that arrive while this method or OnTimer is still at
    // work, for instance through the scrolling itself; they would change corners and directions in
    // the middle of a step.
    if (m_bScrollBusy || !Live() || !b.Enabled || !b.Dragging)
        return;
    m_bScrollBusy = true;
    int mc, mr;
    CellUnder(this, QPoint(x, y), &mc, &mr);
    QRect client;
    SSGetClientRect(this, &client);
    int tlc = 0, tlr = 0, brc = 0, brr = 0, fc = 0, fr = 0;
    SSGetTopLeftCell(this, &tlc, &tlr);
    SSGetBottomRightCell(this, &brc, &brr);
    SSGetFreeze(this, &fc, &fr);

    // The moving corner follows the mouse, stepping back towards itself over excluded cells.
    int newCol = b.EndCol, newRow = b.EndRow;
    // Column 0, the header, leaves the corner's column as it is, and so does a move within the
    // same column.
    if (mc != b.EndCol && mc != 0) {
        // Over a frozen column the corner goes to the first scrolled one. With two frozen columns
        // and column 6 leftmost behind them, the mouse over column 1 gives 6.
        if (mc >= 1)
            newCol = mc <= fc ? tlc : mc;
        else
            newCol = x <= client.left() ? tlc : brc;
        if (newCol < 1)
            newCol = b.EndCol;
        // With the corner in column 4 and the mouse over column 7, where 7 and 6 are excluded, the
        // steps go 7, 6, 5 and stop at 5. The loop ends at the old column at the latest, so it
        // cannot run off the grid.
        const int step = newCol < b.EndCol ? 1 : -1;
        while (newCol != b.EndCol && !Selectable(newCol, b.EndRow))
            newCol += step;
    }
    if (mr != b.EndRow && mr != 0) {
        if (mr >= 1)
            newRow = mr <= fr ? tlr : mr;
        else
            newRow = y <= client.top() ? tlr : brr;
        if (newRow < 1)
            newRow = b.EndRow;
        const int step = newRow < b.EndRow ? 1 : -1;
        while (newRow != b.EndRow && !Selectable(b.EndCol, newRow))
            newRow += step;
    }
    // Both parts are written only now, so each was checked against the corner's old position on
    // the other axis.
    b.EndCol = newCol;
    b.EndRow = newRow;
    DrawBlockSelection();

    // Auto-scroll. Back over the cells a direction stops, whichever coordinate brought it there.
    if (mr >= 2)
        b.VDirection = -1;
    if (mc >= 2)
        b.HDirection = -1;
    const int lastRow = GetLastVisibleRow(), lastCol = GetLastVisibleCol();
    if (mr < 0 && b.VDirection == -1) {
        if (y >= client.bottom()) {
            // The last row being the bottom one is not enough: it may be cut off by the window's
            // edge. Scrolling is over only when it is fully in view, or hidden.
            const bool atEnd = brr >= lastRow
                && (brc < 1 || SSGetVisible(this, brc, brr, SS_VISIBLE_ALL) || SSIsRowHidden(this, brr));
            if (!atEnd)
                b.VDirection = 1;
        } else if (y <= client.top() && tlr > fr + 1) {
            // The first row that scrolls is the one after the frozen rows. With two frozen rows,
            // row 3 on top means there is nothing more above.
            b.VDirection = 0;
        }
    }
    if (mc < 0 && b.HDirection == -1 && (x <= client.left() || x >= client.right())) {
        if (x >= client.right()) {
            const bool atEnd = brc >= lastCol
                && (brr < 1 || SSGetVisible(this, brc, brr, SS_VISIBLE_ALL) || SSIsColHidden(this, brc));
            if (!atEnd)
                b.HDirection = 1;
        } else if (tlc > fc + 1) {
            b.HDirection = 0;
        }
    }
    if (b.VDirection == -1 && b.HDirection == -1) {
        StopScrollTimer();
    } else if (!b.Timer) {
        // A non-zero Timer marks the timer as running, so further mouse moves outside the cells do
        // not start it again and the ticks keep their pace.
        b.Timer = SS_TIMER_BLOCK_SCROLL;
        b.AutoScrolling = true;
        m_ScrollTimer.start();
    }
    m_bScrollBusy = false;
}

void CSSheet::OnTimer(int id)
{
    CBlockSelection& b = m_BlockSel;
    if (id != SS_TIMER_BLOCK_SCROLL || !Live() || b.Timer != SS_TIMER_BLOCK_SCROLL || m_bScrollBusy)
        return;
    // Scrolling under a resting mouse may bring mouse moves of its own; they are kept out until
    // this tick has finished both directions.
    m_bScrollBusy = true;
    int tlc = 0, tlr = 0, brc = 0, brr = 0, fc = 0, fr = 0;
    SSGetTopLeftCell(this, &tlc, &tlr);
    SSGetBottomRightCell(this, &brc, &brr);
    SSGetFreeze(this, &fc, &fr);
    const int lastRow = GetLastVisibleRow(), lastCol = GetLastVisibleCol();
    // The position before the scroll is kept because the only sign that the grid would not scroll
    // is that the top left cell has not changed.
    const int tlcBefore = tlc, tlrBefore = tlr;
    auto reread = [&] {
        SSGetTopLeftCell(this, &tlc, &tlr);
        SSGetBottomRightCell(this, &brc, &brr);
    };
    // One line per tick; a direction stops at its edge, or when the grid cannot scroll further.
    if (b.VDirection == 1) {
        // With row 10 on top the grid is asked to put row 11 there. If it still shows 10, downward
        // scrolling stops, and when the last row has been reached it is first brought fully into
        // view.
        if (brr < lastRow) {
            SSShowCell(this, tlcBefore, tlrBefore + 1, SS_SHOW_TOPLEFT);
            reread();
        }
        if (brr >= lastRow && tlr == tlrBefore) {
            SSShowCell(this, 0, lastRow, SS_SHOW_NEAREST);
            b.VDirection = -1;
        } else if (tlr == tlrBefore) {
            b.VDirection = -1;
        }
    } else if (b.VDirection == 0) {
        if (tlr > fr + 1) {
            SSShowCell(this, tlcBefore, tlrBefore - 1, SS_SHOW_TOPLEFT);
            reread();
        }
        // With two frozen rows upward scrolling ends as soon as row 3 is on top, without waiting
        // for a tick that moves nothing.
        if (tlr <= fr + 1 || tlr == tlrBefore)
            b.VDirection = -1;
    }
    if (b.HDirection == 1) {
        const int before = tlc;
        if (brc < lastCol) {
            // The top row is passed as read again after the vertical step, so a diagonal scroll
            // keeps the row just gained and moves both ways in one tick.
            SSShowCell(this, tlc + 1, tlr, SS_SHOW_TOPLEFT);
            reread();
        }
        if (brc >= lastCol && tlc == before) {
            SSShowCell(this, lastCol, 0, SS_SHOW_NEAREST);
            b.HDirection = -1;
        } else if (tlc == before) {
            b.HDirection = -1;
        }
    } else if (b.HDirection == 0) {
        const int before = tlc;
        if (tlc > fc + 1) {
            SSShowCell(this, tlc - 1, tlr, SS_SHOW_TOPLEFT);
            reread();
        }
        if (tlc <= fc + 1 || tlc == before)
            b.HDirection = -1;
    }
    if (b.VDirection == -1 && b.HDirection == -1)
        StopScrollTimer();
    // Cleared before the call below, which would otherwise return at once. That call may also set
    // a direction and start the timer again if the mouse still lies outside the cells.
    m_bScrollBusy = false;
    // The block follows the scrolled cells.
    OnBlockSelectionMouseMove(m_LastMouse.x(), m_LastMouse.y());
}

// Moves or, with Shift, stretches the block by a key. Returns 1 for an arrow key it has dealt
// with, so that the grid does not move as well. Home and End move the block too but return 0, and
// the key goes on to the grid.
int CSSheet::OnKeyboardSelection(int key, int shift)
{
    const bool horizontal = key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END;
    const bool vertical = key == VK_UP || key == VK_DOWN;
    if ((!horizontal && !vertical) || !HasBlockSelection())
        return 0;
    CBlockSelection& b = m_BlockSel;
    if (b.AnchorCol < 1 || b.AnchorRow < 1)
        return 0;
    const bool withShift = shift & SS_SHIFT, ctrl = shift & SS_CONTROL;
    const bool arrow = key != VK_HOME && key != VK_END;
    const int oldCol = b.AnchorCol, oldRow = b.AnchorRow;
    // Taken before the block is cut down to its anchor, so that losing a larger block counts as a
    // change and is redrawn even when the key finds no cell to go to.
    const int before[4] = {b.StartCol, b.StartRow, b.EndCol, b.EndRow};
    // Without Shift the move starts from the anchor, not from the far corner of a stretched block.
    if (!withShift) {
        b.StartCol = b.EndCol = oldCol;
        b.StartRow = b.EndRow = oldRow;
    }
    const int cols = SSGetMaxCols(this), rows = SSGetMaxRows(this);
    // The tests read the block's start when they are called. For Ctrl+Home and Ctrl+End the column
    // has been moved by then, so rows are tested in the column where the block now starts.
    auto colOk = [&](int c) { return !SSIsColHidden(this, c) && Selectable(c, b.StartRow); };
    auto rowOk = [&](int r) { return !SSIsRowHidden(this, r) && Selectable(b.StartCol, r); };
    // The first suitable line from `from` in direction step, 0 when none.
    auto scan = [](int from, int step, int last, auto ok) {
        for (int i = from; i >= 1 && i <= last; i += step)
            if (ok(i))
                return i;
        return 0;
    };
    int newCol = 0, newRow = 0;
    int colEdge = 0, rowEdge = 0, colStep = 0, rowStep = 0;
    if (horizontal) {
        // The end that is not on the anchor is the one that moves. For a single cell both are on
        // it and the end counts as moving; Place puts this right when the key goes the other way.
        const bool movingEnd = b.StartCol == b.AnchorCol;
        colEdge = movingEnd ? b.EndCol : b.StartCol;
        colStep = key == VK_RIGHT || key == VK_END ? 1 : -1;
        // The search begins one line beyond the moving edge and passes over hidden and excluded
        // ones. With a block 3..5 and column 6 hidden, Shift+Right gives 3..7. When it finds
        // nothing the result is 0 and the block keeps its columns.
        if (arrow)
            newCol = scan(colEdge + colStep, colStep, cols, colOk);
        else
            newCol = key == VK_HOME ? scan(1, 1, cols, colOk) : scan(cols, -1, cols, colOk);
        if (newCol)
            Place(newCol, b.AnchorCol, b.StartCol, b.EndCol, movingEnd, withShift);
    }
    // Home and End move within the row; only together with Ctrl do they change the row as well.
    if (vertical || (ctrl && !arrow)) {
        const bool movingEnd = b.StartRow == b.AnchorRow;
        rowEdge = movingEnd ? b.EndRow : b.StartRow;
        rowStep = key == VK_DOWN || key == VK_END ? 1 : -1;
        if (arrow)
            newRow = scan(rowEdge + rowStep, rowStep, rows, rowOk);
        else
            newRow = key == VK_HOME ? scan(1, 1, rows, rowOk) : scan(rows, -1, rows, rowOk);
        if (newRow)
            Place(newRow, b.AnchorRow, b.StartRow, b.EndRow, movingEnd, withShift);
    }
    const bool changed = before[0] != b.StartCol || before[1] != b.StartRow || before[2] != b.EndCol
                      || before[3] != b.EndRow;
    if (changed)
        DrawBlockSelection();
    int tlc = 0, tlr = 0;
    SSGetTopLeftCell(this, &tlc, &tlr);
    if (newCol || newRow) {
        // Into view when the move went the key's way from the anchor (or onto it).
        if (newCol && (colStep > 0 ? newCol >= oldCol : newCol <= oldCol)
            && !SSGetVisible(this, newCol, oldRow, SS_VISIBLE_ALL))
            SSShowCell(this, newCol, tlr, colStep > 0 ? SS_SHOW_TOPRIGHT : SS_SHOW_TOPLEFT);
        if (newRow && (rowStep > 0 ? newRow >= oldRow : newRow <= oldRow)
            && !SSGetVisible(this, oldCol, newRow, SS_VISIBLE_ALL))
            SSShowCell(this, tlc, newRow, rowStep > 0 ? SS_SHOW_BOTTOMLEFT : SS_SHOW_TOPLEFT);
        // An axis that did not move is reported as -1. With Shift the anchor stays where it is, so
        // no move of the focus cell is reported.
        if (!withShift && HasListeners(MM_FOCUSCELLMOVED))
            NotifyFocusCellMoved(Id(), oldCol, oldRow, newCol ? newCol : -1, newRow ? newRow : -1);
    }
    // At the grid's edge: what lies beyond the block is scrolled into view.
    if (arrow && horizontal && !newCol) {
        // The line just beyond the block is tested, or the edge itself when there is none beyond.
        // On the last of 50 rows the Down key would probe 51, so row 50 is tested instead.
        const int probe = colEdge + colStep >= 1 && colEdge + colStep <= cols ? colEdge + colStep : colEdge;
        if (!SSGetVisible(this, probe, b.StartRow, SS_VISIBLE_ALL))
            SSShowCell(this, colStep > 0 ? cols : 1, 0, colStep > 0 ? SS_SHOW_TOPRIGHT : SS_SHOW_TOPLEFT);
    }
    if (vertical && !newRow) {
        const int probe = rowEdge + rowStep >= 1 && rowEdge + rowStep <= rows ? rowEdge + rowStep : rowEdge;
        if (!SSGetVisible(this, b.StartCol, probe, SS_VISIBLE_ALL))
            SSShowCell(this, 0, rowStep > 0 ? rows : 1, SS_SHOW_NEAREST);
    }
    return arrow ? 1 : 0;
}

// Message handlers: the window's own processing first, then the selections, then the event.

void CSSheet::mouseMoveEvent(QMouseEvent* event)
{
    // The grid's own processing can run code that deletes this sheet. The guarded pointer is then
    // null, and no member may be touched any more. The other handlers do the same.
    QPointer<CSSheet> alive(this);
    TSpread::mouseMoveEvent(event);
    if (!alive || !m_bCreated)
        return;
    const QPoint p = event->position().toPoint();
    // OnTimer uses this position to carry the block along while the mouse rests outside the cells
    // and sends no moves.
    m_LastMouse = p;
    OnBlockSelectionMouseMove(p.x(), p.y());
    OnRowSelectionMouseMove(p.x(), p.y());
    if (HasListeners(MM_MOUSEMOVE)) {
        int col, row;
        CellUnder(this, p, &col, &row);
        NotifyMouseMove(Id(), col, row, p.x(), p.y());
    }
}

bool CSSheet::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave && m_bCreated) {
        // A Leave event has no position, so the pointer is asked for its own. With it a quick exit
        // can still start the auto-scroll, and the handle cursor is taken off.
        const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
        OnBlockSelectionMouseMove(p.x(), p.y());
        OnRowSelectionMouseMove(p.x(), p.y());
    }
    return TSpread::viewportEvent(event);
}

void CSSheet::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    if (!m_bCreated || (button != Qt::LeftButton && button != Qt::RightButton)) {
        TSpread::mousePressEvent(event);
        return;
    }
    int col, row;
    // The cell is found before the grid handles the press, so the listeners hear of the cell that
    // was under the mouse then, even if the grid scrolls in response.
    CellUnder(this, p, &col, &row);
    const bool onCell = col >= 1 && row >= 1;
    QPointer<CSSheet> alive(this);
    if (button == Qt::LeftButton) {
        // Such a cell swallows the click: the grid does not see it, no selection changes and the
        // listeners are not told.
        if (onCell && IsCellProperty(col, row, SSP_NO_LCLICK))
            return;
        TSpread::mousePressEvent(event);
        if (!alive || !m_bCreated)
            return;
        m_LastMouse = p;
        if (StartBlockSelection(p.x(), p.y()) == 1) {
            // Set only once a start cell was found. While it is on, mouse moves stretch the block,
            // and the capture keeps them coming from outside the window.
            m_BlockSel.Dragging = true;
            SetCapture();
        }
        // A row drag begins only where hovering has already switched the cursor, which means over
        // a handle. Dragging is set before the first selection so that FirstRow survives the
        // clearing of the old highlights.
        if (m_RowSel.Enabled && m_RowSel.CursorSwitched && !m_RowSel.Dragging && row >= 1) {
            m_RowSel.FirstRow = row;
            m_RowSel.Dragging = true;
            SelectDraggedRows(row);
            SetCapture();
        }
        if (HasListeners(MM_LBUTTONDOWN))
            NotifyLButtonDown(Id(), col, row, p.x(), p.y());
        return;
    }
    // Comes before the check below, so a right click on an excluded cell still gives the sheet the
    // focus.
    if (!hasFocus())
        setFocus();
    if (onCell && IsCellProperty(col, row, SSP_NO_RCLICK))
        return;
    TSpread::mousePressEvent(event);
    if (!alive || !m_bCreated)
        return;
    // A right click inside the block keeps it whole; anywhere else a new one-cell block starts
    // there, without a drag.
    if (m_BlockSel.Enabled && !IsCellInBlockSelection(col, row))
        StartBlockSelection(p.x(), p.y());
    EndRowSelectionDrag();
    if (HasListeners(MM_RBUTTONDOWN))
        NotifyRButtonDown(Id(), col, row, p.x(), p.y());
}

void CSSheet::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<CSSheet> alive(this);
    TSpread::mouseReleaseEvent(event);
    if (!alive || !m_bCreated || event->button() != Qt::LeftButton)
        return;
    if (m_BlockSel.Dragging) {
        m_BlockSel.Dragging = false;
        ReleaseCapture();
        // Releasing the button outside the cells must end the auto-scroll too, or the timer would
        // go on ticking with nothing to stretch.
        StopScrollTimer();
    }
    if (m_RowSel.Dragging)
        EndRowSelectionDrag();
    if (HasListeners(MM_LBUTTONUP)) {
        const QPoint p = event->position().toPoint();
        int col, row;
        CellUnder(this, p, &col, &row);
        NotifyLButtonUp(Id(), col, row, p.x(), p.y());
    }
}

void CSSheet::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_bCreated || event->button() != Qt::LeftButton) {
        TSpread::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    int col, row;
    CellUnder(this, p, &col, &row);
    if (col >= 1 && row >= 1 && IsCellProperty(col, row, SSP_NO_DBLCLICK))
        return;
    QPointer<CSSheet> alive(this);
    TSpread::mouseDoubleClickEvent(event);
    if (!alive || !m_bCreated)
        return;
    // Dragging stays off, so moving the mouse after a double click does not stretch the block.
    StartBlockSelection(p.x(), p.y());
    if (HasListeners(MM_LBUTTONDBLCLK))
        NotifyLButtonDblClk(Id(), col, row, p.x(), p.y());
}

void CSSheet::wheelEvent(QWheelEvent* event)
{
    // Turned towards the user the delta is negative (one notch: -120).
    if (m_bCreated && HasListeners(MM_MOUSEWHEEL))
        NotifyMouseWheel(Id(), event->angleDelta().y());
    // Here the listeners are told before the grid scrolls, unlike in the mouse button handlers.
    TSpread::wheelEvent(event);
}

namespace {

// Ctrl+C and Ctrl+V of a sheet that has no clipboard commands of its own: the texts of the block
// (or the active cell, or the cells its host's focus holds), tab-separated, a line a row; the clipboard's first field into the active
// cell's editor, which stays open for the sheet's own rule to end. False when there was nothing
// to copy or no cell to paste into.
bool CopySelectedTexts(CSSheet* sheet)
{
    int col1 = sheet->ActiveCol(), row1 = sheet->ActiveRow(), col2 = col1, row2 = row1;
    if (sheet->HasBlockSelection())
        sheet->GetBlockSelection(&col1, &row1, &col2, &row2);
    else if ((col1 < 1 || row1 < 1) && sheet->GetFocusRange())
        sheet->GetFocusRange()(&col1, &row1, &col2, &row2);
    // Neither a block, an active cell nor a focus range gave a starting cell. The clipboard keeps
    // what it had.
    if (col1 < 1 || row1 < 1)
        return false;
    QString text;
    for (int row = std::min(row1, row2); row <= std::max(row1, row2); ++row) {
        // Hidden rows and columns are left out, so the copy matches what the user sees. With
        // column 2 of 1..3 hidden, a line holds two fields, not three.
        if (SSIsRowHidden(sheet, row))
            continue;
        if (!text.isEmpty())
            text += QLatin1String("\r\n");
        QStringList cells;
        for (int col = std::min(col1, col2); col <= std::max(col1, col2); ++col)
            if (!SSIsColHidden(sheet, col))
                cells.append(sheet->GetCellText(col, row));
        text += cells.join(u'\t');
    }
    QGuiApplication::clipboard()->setText(text);
    return true;
}

bool PasteIntoActiveCell(CSSheet* sheet)
{
    const int col = sheet->ActiveCol(), row = sheet->ActiveRow();
    QString text = QGuiApplication::clipboard()->text();
    // A copied cell (a spreadsheet's one ends its line): its first field.
    text = text.section(u'\n', 0, 0).section(u'\t', 0, 0);
    // Lines may end in a carriage return and a line feed. Cutting at the line feed turns such a
    // copied "12" into 12 with the carriage return still behind it.
    text.remove(u'\r');
    // The tests run in this order so that an empty clipboard or a missing active cell does not
    // open an editor.
    if (col < 1 || text.isEmpty() || !SSSetEditMode(sheet, true) || !sheet->Editor())
        return false;
    // Inserting replaces the selected text, so the pasted field takes the place of the cell's old
    // content.
    sheet->Editor()->selectAll();
    sheet->Editor()->insert(text);
    // As typed: the sheet hears the change and applies it when the edit ends.
    CGridCellNotify n;
    n.Code = SSN_EDITCHANGE;
    n.Col = col;
    n.Row = row;
    emit sheet->EditChange(n);
    return true;
}

} // namespace

void CSSheet::keyPressEvent(QKeyEvent* event)
{
    if (!m_bCreated) {
        TSpread::keyPressEvent(event);
        return;
    }
    const int key = GridVirtualKey(*event), shift = GridShiftState(*event);
    // While a cell is edited, the caret keys and the clipboard shortcuts belong to its text.
    const bool editing = Editor() != nullptr;
    const bool caretKey = key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END;
    // Up and Down still move the block during an edit; only the keys that move the caret along the
    // line are left to the editor.
    bool consumed = !(editing && caretKey) && OnKeyboardSelection(key, shift) == 1;
    // Ctrl together with Alt is excluded because AltGr arrives as that pair on Windows, and a
    // character typed with it is not a command.
    if (!editing && (shift & SS_CONTROL) && !(shift & SS_ALT)) {
        const int command = key == 'C' ? 1 : key == 'X' ? 2 : key == 'V' ? 3 : key == 'A' ? 4 : 0;
        if (command && HasListeners(MM_CLIPBOARD)) {
            // With listeners the command is theirs alone: the key counts as used whatever they do,
            // and the sheet's own copy and paste are not tried.
            NotifyClipboardCommand(Id(), command);
            consumed = true;
        } else if (command == 1 || command == 3) {
            // A sheet without clipboard commands of its own: the selected cells' texts are
            // copied, a text is pasted into the active cell's editor for its sheet to take.
            consumed = command == 1 ? CopySelectedTexts(this) : PasteIntoActiveCell(this);
        }
    }
    if (HasListeners(MM_KEYDOWN)) {
        // The block is cut back to its anchor first, so listeners asking about the selection on
        // Escape already see the single cell.
        if (key == VK_ESCAPE && m_BlockSel.Enabled)
            ClearBlockSelection(true);
        NotifyKeyDown(Id(), key);
    }
    // Listeners have heard of the key even when it was used here. The grid has not, which keeps an
    // arrow key from moving the active cell a second time.
    if (consumed) {
        event->accept();
        return;
    }
    // Return outside an editor of a locked grid is its host's (the row of the block opened): the
    // block stays where the key was pressed.
    m_bBlockHeld = !editing && key == VK_RETURN && !CanEdit(ActiveCol(), ActiveRow());
    // The flag holds only for the call below, during which OnUserMovedActiveCell looks at it. If
    // the sheet is deleted in that call, the flag must not be written.
    QPointer<CSSheet> alive(this);
    TSpread::keyPressEvent(event);
    if (alive)
        m_bBlockHeld = false;
}


// The outline goes with the cell the user moved to (Tab, Return, a click): the next key is typed
// there, and an outline left behind would pull the active cell back to itself when it is drawn
// again (a checked cell recoloured, the selections restored).
void CSSheet::OnUserMovedActiveCell()
{
    CBlockSelection& b = m_BlockSel;
    if (!Live() || !b.Enabled || b.Dragging || m_bBlockHeld)
        return;
    int col = 0, row = 0;
    SSGetActiveCell(this, &col, &row);
    if (col < 1 || row < 1)
        return;
    // The block is already just this cell, so the outline need not be erased and drawn again.
    if (b.AnchorCol == col && b.AnchorRow == row && b.StartCol == col && b.EndCol == col && b.StartRow == row
        && b.EndRow == row)
        return;
    // This cell is active already, so drawing the block does not set it again. A cell that may not
    // be selected leaves the sheet without a block, not with one in the old place.
    if (Selectable(col, row))
        SetBlockSelection(col, row, col, row, true);
    else
        ClearBlockSelection(false);
}

void CSSheet::keyReleaseEvent(QKeyEvent* event)
{
    if (m_bCreated && HasListeners(MM_KEYUP))
        NotifyKeyUp(Id(), GridVirtualKey(*event));
    TSpread::keyReleaseEvent(event);
}

void CSSheet::resizeEvent(QResizeEvent* event)
{
    TSpread::resizeEvent(event);
    // Size type 0: a plain resize.
    if (m_bCreated && HasListeners(MM_SIZE))
        NotifySize(Id(), 0, width(), height());
}

void CSSheet::OnCaptureChanged(QWidget* gainer)
{
    // The grid deals with the change before the listeners are told who has the capture now.
    TSpread::OnCaptureChanged(gainer);
    if (m_bCreated && HasListeners(MM_CAPTURECHANGED))
        NotifyCaptureChanged(Id(), WindowId(gainer));
}

int CSSheet::OnColumnWidthChanged(int col)
{
    if (m_bCreated && HasListeners(MM_COLWIDTHCHANGED))
        NotifyColumnWidthChanged(Id(), col);
    // This value becomes the window message's result in event().
    return 0;
}

bool CSSheet::event(QEvent* event)
{
    // The grid announces a changed column width by a window message with the column in LParam. It
    // is answered here and goes no further; all other events take the usual way.
    if (CWindowMessage* m = AsWindowMessage(event); m && m->Message() == WM_SS_COLWIDTHCHANGED) {
        m->Result = OnColumnWidthChanged(int(m->LParam()));
        return true;
    }
    return TSpread::event(event);
}
