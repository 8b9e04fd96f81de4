// CSSheet: expandable column groups and the row button. The state lives in the grid's column and
// row user data (bits in ssheet.h), the buttons are picture cells marked by a property bit.
#include "ui/ssheet.h"

#include "platform/ui/picturelib.h"

#include <algorithm>

namespace {

// The static style a removed button's cell takes.
constexpr quint32 REMOVED_COLS_BUTTON_STYLE = 1;
constexpr quint32 REMOVED_ROWS_BUTTON_STYLE = 0x100000;
// Size of a column-group button's cell, in column and row units.
constexpr double GROUP_BUTTON_WIDTH = 0.8;
constexpr double GROUP_BUTTON_HEIGHT = 8.0;

// A failed read gives 0, the same as a column with no flags set, so callers test bits without a
// separate error path.
quint32 ColData(TSpread* grid, int col)
{
    qint32 data = 0;
    return SSGetColUserData(grid, col, &data) ? quint32(data) : 0;
}

quint32 RowData(TSpread* grid, int row)
{
    qint32 data = 0;
    return SSGetRowUserData(grid, row, &data) ? quint32(data) : 0;
}

int GroupFirst(quint32 data)
{
    return int(data & SS_USERDATA_GROUP_FIRST);
}

// The last column sits in the second byte, above the first one: user data with 0x0503 in its low
// 16 bits means columns 3 to 5.
int GroupLast(quint32 data)
{
    return int((data & SS_USERDATA_GROUP_LAST) >> 8);
}

} // namespace

bool CSSheet::SetExpandCollapseColumnsButton(int col, int row, int first, int last)
{
    if (!Live())
        return false;
    // Bounds that do not fit the 8-bit fields would be stored wrapped: refused.
    if (first < 1 || last < 1 || first > SS_GROUP_MAX_COL || last > SS_GROUP_MAX_COL)
        return false;
    if (col < 1 || row < 1 || col > SSGetMaxCols(this) || row > SSGetMaxRows(this))
        return false;
    // The picture is looked up before anything is resized, so a missing icon leaves the grid as it
    // was.
    if (ProgramPicture(SS_ICON_GROUP_EXPANDED).isNull())
        return false;
    if (!SSSetColWidth(this, col, GROUP_BUTTON_WIDTH) || !SSSetRowHeight(this, row, GROUP_BUTTON_HEIGHT)
        || !SetPictureFromResource(SS_ICON_GROUP_EXPANDED, col, row, col, row, true))
        return false;
    // Other flags of the button's own column survive, since it may itself belong to a group.
    // Clearing the collapsed bit makes the stored state agree with the expanded icon just set. For
    // a group of columns 3 to 5 the value gains 3 | (5 << 8) = 0x503.
    const quint32 kept = ColData(this, col) & ~(SS_USERDATA_GROUP_FIRST | SS_USERDATA_GROUP_LAST | SS_USERDATA_COLLAPSED);
    if (!SSSetColUserData(this, col, qint32(kept | quint32(first) | (quint32(last) << 8))))
        return false;
    if (!SetColUserDataBits(first, last, SS_USERDATA_COLLAPSIBLE, true)
        || !SetColUserDataBits(first, last, SS_USERDATA_HIDDEN, false))
        return false;
    // The mark comes last: a fresh cell counts as a button only once its picture, range and column
    // flags are all in place.
    return SetCellProperty(col, row, SSP_COLS_BUTTON, true);
}

// A state of -1 toggles, 0 collapses and any other value expands; SetExpandCollapseRowsState takes
// 0 and 1 the other way round. Rows row1 to row2 are the ones searched for content when deciding
// which columns an expanded group shows.
bool CSSheet::ExpandCollapseColumns(int col, int row, int row1, int row2, int state)
{
    if (!IsExpandCollapseColumnsButton(col, row))
        return false;
    const quint32 data = ColData(this, col);
    const bool collapse = state == -1 ? !(data & SS_USERDATA_COLLAPSED) : state == 0;
    if (!SetPictureFromResource(collapse ? SS_ICON_GROUP_COLLAPSED : SS_ICON_GROUP_EXPANDED, col, row, col, row, true))
        return false;
    SSSetColUserData(this, col, qint32(collapse ? data | SS_USERDATA_COLLAPSED : data & ~SS_USERDATA_COLLAPSED));
    bool ok = true;
    for (int c = GroupFirst(data); c <= GroupLast(data); ++c) {
        const quint32 d = ColData(this, c);
        // The hidden flag wins over the others: such a column stays out of sight even when its
        // group expands. A column with neither this flag nor the collapsible one is left as it is.
        if (d & SS_USERDATA_HIDDEN)
            ok = ShowCols(c, c, false) && ok;
        else if (d & SS_USERDATA_COLLAPSIBLE) {
            // Collapsing hides even the always-shown columns; that flag only spares an empty
            // column when expanding. With group 3 to 5 and column 4 empty in the tested rows,
            // expanding shows 3 and 5 and keeps 4 hidden. ShowCols stands before "&& ok" so that
            // one failure does not skip the remaining columns.
            const bool show = !collapse && ((d & SS_USERDATA_ALWAYS_SHOWN) || !IsColEmpty(c, row1, row2));
            ok = ShowCols(c, c, show) && ok;
        }
    }
    return ok;
}

bool CSSheet::IsExpandCollapseColumnsButton(int col, int row)
{
    return Live() && IsPictureCell(col, row) && IsCellProperty(col, row, SSP_COLS_BUTTON);
}

// Returns -1 for a cell that is no button, which lets GetColumnGroupButtonStates pass over
// ordinary cells.
int CSSheet::IsColumnGroupCollapsed(int col, int row)
{
    if (!IsExpandCollapseColumnsButton(col, row))
        return -1;
    return (ColData(this, col) & SS_USERDATA_COLLAPSED) ? 1 : 0;
}

// Either pointer may be null, and both targets stay untouched when the cell is no button.
bool CSSheet::GetExpandCollapseColumnsRange(int col, int row, int* first, int* last)
{
    if (!IsExpandCollapseColumnsButton(col, row))
        return false;
    const quint32 data = ColData(this, col);
    if (first)
        *first = GroupFirst(data);
    if (last)
        *last = GroupLast(data);
    return true;
}

// Columns are appended in ascending order and the list is not cleared first, so earlier entries of
// the caller remain.
void CSSheet::GetExpandCollapseColumnsButtons(int row, QList<int>* cols)
{
    if (!Live() || !cols || row < 1 || row > SSGetMaxRows(this))
        return;
    const int count = SSGetMaxCols(this);
    for (int c = 1; c <= count; ++c)
        if (IsExpandCollapseColumnsButton(c, row))
            cols->append(c);
}

bool CSSheet::IsColInButtonGroups(int col, int row)
{
    QList<int> buttons;
    GetExpandCollapseColumnsButtons(row, &buttons);
    for (int b : std::as_const(buttons)) {
        int first = 0, last = 0;
        if (GetExpandCollapseColumnsRange(b, row, &first, &last) && col >= first && col <= last)
            return true;
    }
    return false;
}

// Only the cell changes here: the range and collapsed bit stay in the column's user data, and the
// group's columns are not shown again.
bool CSSheet::RemoveExpandCollapseColumnsButton(int col, int row)
{
    if (!IsExpandCollapseColumnsButton(col, row))
        return false;
    return SetCellProperty(col, row, SSP_COLS_BUTTON, false)
        && SetStaticText(col, row, col, row, QString(), REMOVED_COLS_BUTTON_STYLE);
}

// Removes the buttons between col1 and col2 whose group has nothing left to show. Cells that are
// no buttons are skipped, so a range without buttons gives true.
bool CSSheet::UpdateColumnGroups(int col1, int row1, int col2, int row2, int buttonRow)
{
    if (!Live())
        return false;
    if (col1 > col2)
        std::swap(col1, col2);
    bool ok = true;
    for (int c = col1; c <= col2; ++c) {
        int first = 0, last = 0;
        if (!GetExpandCollapseColumnsRange(c, buttonRow, &first, &last))
            continue;
        bool keep = false;
        for (int g = first; g <= last && !keep; ++g) {
            const quint32 d = ColData(this, g);
            // This mirrors the choice ExpandCollapseColumns makes when expanding: one column it
            // would show is enough to keep the button.
            if (!(d & SS_USERDATA_COLLAPSIBLE) || (d & SS_USERDATA_HIDDEN))
                continue;
            keep = (d & SS_USERDATA_ALWAYS_SHOWN) || !IsColEmpty(g, row1, row2);
        }
        if (!keep)
            ok = RemoveExpandCollapseColumnsButton(c, buttonRow) && ok;
    }
    return ok;
}

bool CSSheet::FixLastColumnButtonColors(int row)
{
    const int last = GetLastVisibleCol();
    if (last < 1 || !IsExpandCollapseColumnsButton(last, row))
        return false;
    return SetCellPropertyRange(last, row, last, SSGetMaxRows(this), SSP_COLOR_FIXED, true);
}

// The flags are only ever raised, so the caller must set both to false first. Both end up true
// when the range holds groups in either state.
void CSSheet::GetColumnGroupButtonStates(int col1, int col2, int row, bool* anyCollapsed, bool* anyExpanded)
{
    if (!Live())
        return;
    if (col1 > col2)
        std::swap(col1, col2);
    for (int c = col1; c <= col2; ++c) {
        const int state = IsColumnGroupCollapsed(c, row);
        if (state == 1 && anyCollapsed)
            *anyCollapsed = true;
        else if (state == 0 && anyExpanded)
            *anyExpanded = true;
    }
}

bool CSSheet::SetExpandCollapseRowsButton(int col, int row)
{
    if (!Live() || col < 1 || row < 1 || col > SSGetMaxCols(this) || row > SSGetMaxRows(this))
        return false;
    if (!SetPictureFromResource(SS_ICON_ROWS_COLLAPSED, col, row, col, row, true))
        return false;
    return SetCellProperty(col, row, SSP_ROWS_BUTTON, true)
        && SSSetColUserData(this, col, qint32(SS_USERDATA_COLLAPSED));
}

// Here 1 means collapsed, 0 expanded and -1 toggles. Only the icon and the stored bit change;
// showing or hiding rows is left to the caller.
bool CSSheet::SetExpandCollapseRowsState(int col, int row, int state)
{
    if (!IsExpandCollapseRowsButton(col, row) || state < -1 || state > 1)
        return false;
    const quint32 data = ColData(this, col);
    const bool collapsed = state == -1 ? !(data & SS_USERDATA_COLLAPSED) : state == 1;
    if (!SetPictureFromResource(collapsed ? SS_ICON_ROWS_COLLAPSED : SS_ICON_ROWS_EXPANDED, col, row, col, row, true))
        return false;
    return SSSetColUserData(this, col, qint32(collapsed ? data | SS_USERDATA_COLLAPSED : data & ~SS_USERDATA_COLLAPSED));
}

int CSSheet::IsRowGroupCollapsed(int col, int row)
{
    if (!IsExpandCollapseRowsButton(col, row))
        return -1;
    return (ColData(this, col) & SS_USERDATA_COLLAPSED) ? 1 : 0;
}

bool CSSheet::IsExpandCollapseRowsButton(int col, int row)
{
    return Live() && IsPictureCell(col, row) && IsCellProperty(col, row, SSP_ROWS_BUTTON);
}

// The rows button follows the column-group buttons of groupRow: all collapsed or all expanded sets
// the same state, a mixture leaves it alone, and no buttons at all removes it.
bool CSSheet::UpdateExpandCollapseRowsButton(int col, int row, int groupRow, int col1, int col2)
{
    if (!IsExpandCollapseRowsButton(col, row))
        return false;
    bool collapsed = false, expanded = false;
    GetColumnGroupButtonStates(col1, col2, groupRow, &collapsed, &expanded);
    if (collapsed && expanded)
        return true;
    if (collapsed)
        return SetExpandCollapseRowsState(col, row, 1);
    if (expanded)
        return SetExpandCollapseRowsState(col, row, 0);
    return RemoveExpandCollapseRowsButton(col, row);
}

bool CSSheet::RemoveExpandCollapseRowsButton(int col, int row)
{
    if (!IsExpandCollapseRowsButton(col, row))
        return false;
    return SetStaticText(col, row, col, row, QString(), REMOVED_ROWS_BUTTON_STYLE);
}

bool CSSheet::SetColumnsCollapsible(int col1, int col2, bool set)
{
    return SetColUserDataBits(col1, col2, SS_USERDATA_COLLAPSIBLE, set);
}

bool CSSheet::SetColumnsHidden(int col1, int col2, bool set)
{
    return SetColUserDataBits(col1, col2, SS_USERDATA_HIDDEN, set);
}

bool CSSheet::SetColumnsAlwaysShown(int col1, int col2, bool set)
{
    return SetColUserDataBits(col1, col2, SS_USERDATA_ALWAYS_SHOWN, set);
}

// Tests the column's own flag, whereas IsColInButtonGroups goes by the ranges stored with the
// buttons of a row.
bool CSSheet::IsColInCollapsibleGroup(int col)
{
    return Live() && (ColData(this, col) & SS_USERDATA_COLLAPSIBLE);
}

// Reads the stored flag without asking the grid whether the column is visible at the moment.
bool CSSheet::IsColHiddenInState(int col)
{
    return Live() && (ColData(this, col) & SS_USERDATA_HIDDEN);
}

bool CSSheet::IsColAlwaysShown(int col)
{
    return Live() && (ColData(this, col) & SS_USERDATA_ALWAYS_SHOWN);
}

// Setting rows 4 to 7 clears the flag on row 4 and marks 5 to 7; clearing takes it off the whole
// range, head included.
bool CSSheet::SetRowsInGroup(int first, int last, bool set)
{
    if (!Live() || first <= 0)
        return false;
    const int start = std::min(first, last);
    if (!set)
        return SetRowUserDataBits(start, last, SS_ROWDATA_IN_GROUP, false);
    // The head row of the group is no member.
    bool ok = SetRowUserDataBits(start, start, SS_ROWDATA_IN_GROUP, false);
    if (last > start)
        ok = SetRowUserDataBits(start + 1, last, SS_ROWDATA_IN_GROUP, true) && ok;
    return ok;
}

bool CSSheet::IsRowInGroup(int row)
{
    return Live() && (RowData(this, row) & SS_ROWDATA_IN_GROUP);
}
