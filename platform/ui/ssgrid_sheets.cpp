/*
 * Turns sheet numbers from 1 into the grid's indexes from 0 and forwards sheet, tab and range
 * operations. SSSetSheet picks the sheet that later calls address, SSSetActiveSheet the one shown,
 * and SSGetSheet reports the shown one. Where a function here changes a sheet directly, it then
 * tells the grid through SheetsChanged, GeometryChanged or CellsChanged, and a refused change
 * sends no such notice.
 */
#include "platform/ui/ssgrid.h"

namespace {

// A sheet number from 1 as the grid's index, -1 when outside.
int SheetIndex(TSpread* grid, int sheet)
{
    // A null grid gives -1 too, so callers test only the index: with 3 sheets, 3 becomes 2, while
    // 0 and 4 become -1.
    return grid && sheet >= 1 && sheet <= grid->SheetCount() ? sheet - 1 : -1;
}

} // namespace

// 8. Sheets

bool SSSetSheetCount(TSpread* grid, int count)
{
    return grid && grid->SetSheetCount(count);
}

int SSGetSheetCount(TSpread* grid)
{
    return grid ? grid->SheetCount() : -1;
}

bool SSSetSheet(TSpread* grid, int sheet)
{
    const int i = SheetIndex(grid, sheet);
    return i >= 0 && grid->SetAddressedSheet(i);
}

bool SSSetActiveSheet(TSpread* grid, int sheet)
{
    const int i = SheetIndex(grid, sheet);
    return i >= 0 && grid->SetShownSheet(i);
}

int SSGetSheet(TSpread* grid)
{
    return grid ? grid->ShownSheetIndex() + 1 : -1;
}

bool SSSetSheetName(TSpread* grid, int sheet, const QString& name)
{
    const int i = SheetIndex(grid, sheet);
    if (i < 0)
        return false;
    grid->SheetAt(i).Name = name;
    // The name was written straight into the sheet, so the grid has to be told separately.
    grid->SheetsChanged();
    return true;
}

int SSGetSheetName(TSpread* grid, int sheet, QString* name)
{
    const int i = SheetIndex(grid, sheet);
    if (i < 0) {
        // A refused call leaves an empty text, not the caller's old one.
        if (name)
            name->clear();
        return -1;
    }
    const QString& n = grid->SheetAt(i).Name;
    if (name)
        *name = n;
    return int(n.size());
}

bool SSSetSheetVisible(TSpread* grid, int sheet, bool visible)
{
    const int i = SheetIndex(grid, sheet);
    return i >= 0 && grid->SetSheetVisible(i, visible);
}

bool SSGetSheetVisible(TSpread* grid, int sheet)
{
    const int i = SheetIndex(grid, sheet);
    return i >= 0 && grid->SheetAt(i).Visible;
}

bool SSSetTabStripLeftSheet(TSpread* grid, int sheet)
{
    const int i = SheetIndex(grid, sheet);
    return i >= 0 && grid->SetTabStripLeftSheet(i);
}

bool SSSetTabStripRatio(TSpread* grid, double ratio)
{
    return grid && grid->SetTabStripRatio(ratio);
}

// 9. Range operations

bool SSInsCol(TSpread* grid, int col)
{
    // The sheet checks the column, and the geometry notice follows only a successful insertion.
    // The row, delete and renew forms below work alike.
    if (!grid || !grid->Sheet().InsertCol(col))
        return false;
    grid->GeometryChanged();
    return true;
}

bool SSInsRow(TSpread* grid, int row)
{
    if (!grid || !grid->Sheet().InsertRow(row))
        return false;
    grid->GeometryChanged();
    return true;
}

bool SSDelCol(TSpread* grid, int col)
{
    if (!grid || !grid->Sheet().DeleteCol(col))
        return false;
    grid->GeometryChanged();
    return true;
}

bool SSDelRow(TSpread* grid, int row)
{
    if (!grid || !grid->Sheet().DeleteRow(row))
        return false;
    grid->GeometryChanged();
    return true;
}

bool GridRenewRows(TSpread* grid, int row, int count)
{
    if (!grid || !grid->Sheet().RenewRows(row, count))
        return false;
    grid->GeometryChanged();
    return true;
}

bool SSCopyRange(TSpread* grid, int col1, int row1, int col2, int row2, int destCol, int destRow)
{
    CGridRange from;
    if (!grid || !grid->Sheet().MakeRange(col1, row1, col2, row2, from) ||
        !grid->Sheet().CopyRange(from, destCol, destRow))
        return false;
    // The changed block is worked out from the resolved range, since the arguments may be reversed
    // or -1: columns 2 to 4 copied to 7 give 7 to 9.
    grid->CellsChanged(CGridRange{destCol, destRow, destCol + from.Col2 - from.Col1, destRow + from.Row2 - from.Row1});
    return true;
}

bool SSClearRange(TSpread* grid, int col1, int row1, int col2, int row2)
{
    CGridRange g;
    if (!grid || !grid->Sheet().MakeRange(col1, row1, col2, row2, g))
        return false;
    grid->Sheet().ClearRange(g);
    grid->CellsChanged(g);
    return true;
}
