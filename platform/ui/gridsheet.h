#pragma once
// One sheet of a grid: its cells in a dense store, its columns and rows with their sizes, the
// defaults that new cells inherit, its spans, frozen lines and scroll position. No widget: the
// grid window (spread.h) shows a sheet, the printer and the workbook writer read one.
//
// Invariants: cells exist for every column 0..Cols() and row 0..Rows() (column 0 and row 0 are
// the headers); a cell's look is an index of the sheet's look tables; spans lie inside the
// cells from column and row 1 and never overlap; FirstCol() > FrozenCols(), FirstRow() > FrozenRows().

#include "platform/ui/gridlooks.h"
#include "platform/ui/gridprintoptions.h"

#include <QHash>
#include <QString>

#include <vector>

// Units of widths and heights. A column unit is 7 pixels, the advance of an average character
// of 8-point text at 96 pixels an inch, so a width of 10 holds about ten characters. A row unit
// is a point at 96 pixels an inch (4/3 pixel), so the pieces' 12.75 units are 17 pixels: a row
// of 8-point text with its margins. Neither follows the screen's resolution: callers that do
// scale the units themselves (12.75 × dpi / 96). Conversions round to the nearest pixel, so
// units -> pixels -> units -> pixels gives the same pixels.
constexpr double GRID_PIXELS_PER_COL_UNIT = 7.0;
constexpr double GRID_PIXELS_PER_ROW_UNIT = 96.0 / 72.0;
int GridColUnitsToPixels(double units);
double GridPixelsToColUnits(int pixels);
int GridRowUnitsToPixels(double units);
double GridPixelsToRowUnits(int pixels);

// Limits, checked before anything is allocated.
constexpr int SS_MAX_COLS = 2048;
constexpr int SS_MAX_ROWS = 1000000;
constexpr qint64 SS_MAX_CELLS = qint64(1) << 22; // (columns + 1) × (rows + 1)
constexpr int GRID_MAX_LINE_PIXELS = 4096;        // widest column, highest row
// Sizes a new sheet gives its columns and rows; the headers take no room (the program's grids
// never show them) until they are given a size.
constexpr double GRID_DEFAULT_COL_UNITS = 9.0;
constexpr double GRID_DEFAULT_ROW_UNITS = 12.75;

// Whether a is b's very data (both null, or one shared buffer): writing one over the other
// changes nothing, and a range's writers pass over such cells without touching their texts.
inline bool GridSameTextData(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.constData() == b.constData();
}

struct CGridCell {
    QString Data;
    QString Tag;
    quintptr User = 0; // a pointer-sized value the owner keeps with the cell
    quint32 Look = 0;
};

// A column or a row.
struct CGridLine {
    double Units = 0;
    int Pixels = 0; // Units converted, kept so that layout never converts
    bool Hidden = false;
    bool HasUser = false;
    qint32 User = 0;
    // Aspects set on the whole line (a range of -1 across it), with their values in the look;
    // a cell the line gains later takes them over the sheet's default.
    quint32 DefaultMask = 0;
    quint32 DefaultLook = 0;
    // A printed page starts at this line whatever room the page before it had left (rows only).
    bool PageBreak = false;

    int Extent() const { return Hidden ? 0 : Pixels; }
};

struct CGridSpan {
    int Col = 0, Row = 0, Cols = 0, Rows = 0;
    int LastCol() const { return Col + Cols - 1; }
    int LastRow() const { return Row + Rows - 1; }
};

// The items and the chosen item of a drop-down list cell.
struct CGridComboList {
    QStringList Items;
    int Current = -1;
};

// A range of cells, ordered. AllCols / AllRows: the range came from -1 and covers columns
// (rows) 1 to the count, recorded as a default for the lines added later.
struct CGridRange {
    int Col1 = 1, Row1 = 1, Col2 = 0, Row2 = 0;
    bool AllCols = false, AllRows = false;
};

class CGridSheet {
public:
    explicit CGridSheet(CGridLooks& looks);

    CGridLooks& Looks() const { return m_Looks; }
    int Cols() const { return m_iCols; }
    int Rows() const { return m_iRows; }
    // New counts; growing keeps every cell and gives the new ones the defaults, shrinking drops
    // the cells beyond (and spans there; spans reaching beyond are cut). False, nothing
    // changed, for a negative count or one above the limits.
    bool SetCols(int cols);
    bool SetRows(int rows);

    // Column 0..Cols() and row 0..Rows(): the headers count.
    bool IsCell(int col, int row) const { return col >= 0 && row >= 0 && col <= m_iCols && row <= m_iRows; }
    // A range from a setter's arguments: -1 as the first or last column (row) means all of
    // them from 1, otherwise each must be a cell (reversed ends are swapped). False when not.
    bool MakeRange(int col1, int row1, int col2, int row2, CGridRange& out) const;

    CGridCell& At(int col, int row) { return m_Cells[Index(col, row)]; }
    const CGridCell& At(int col, int row) const { return m_Cells[Index(col, row)]; }
    const CGridLook& LookAt(int col, int row) const { return m_Looks.Look(At(col, row).Look); }

    // Gives the aspects of what to every cell of the range; a -1 range records them as the
    // default of the sheet, its columns or its rows.
    void SetLook(const CGridRange& range, const CGridLook& what, quint32 aspects);

    std::vector<CGridLine>& ColLines() { return m_ColLines; }
    std::vector<CGridLine>& RowLines() { return m_RowLines; }
    const std::vector<CGridLine>& ColLines() const { return m_ColLines; }
    const std::vector<CGridLine>& RowLines() const { return m_RowLines; }
    // Sizes in units of one line, or with -1 of every line from 1 and of those added later.
    // False, nothing changed, for a line outside or a size below 0 or above the largest.
    bool SetColUnits(int col, double units);
    bool SetRowUnits(int row, double units);
    // Hidden state likewise (-1: every line from 1 and the later ones).
    bool SetColHidden(int col, bool hidden);
    bool SetRowHidden(int row, bool hidden);

    // Spans: cells joined under the anchor's contents. Adding one at an anchor that has one
    // replaces it; false, nothing changed, when it leaves the cells from 1 or overlaps another.
    bool AddSpan(int col, int row, int cols, int rows);
    bool RemoveSpan(int col, int row);
    // The span holding the cell, or null.
    const CGridSpan* SpanAt(int col, int row) const;
    bool HasSpans() const { return !m_Spans.isEmpty(); }

    // The list of a drop-down list cell (made from its type's items at first use), or null for
    // any other cell.
    CGridComboList* List(int col, int row);
    // Forgets the lists of the range's cells: called when they get a new type.
    void DropLists(const CGridRange& range);

    int FrozenCols() const { return m_iFrozenCols; }
    int FrozenRows() const { return m_iFrozenRows; }
    bool SetFreeze(int cols, int rows);
    // First scrolled (not frozen) column and row, kept per sheet; the grid window normalises it.
    int FirstCol() const { return m_iFirstCol; }
    int FirstRow() const { return m_iFirstRow; }
    void SetFirst(int col, int row);

    // Sheets and range operations (gridsheet_ranges.cpp).
    // The tab's name and whether the sheet has a tab; the print options of the sheet.
    QString Name;
    bool Visible = true;
    CGridPrintOptions PrintOptions;
    // The active cell kept while another sheet is shown (the grid window holds the shown one's).
    int ActiveCol = 0, ActiveRow = 0;
    // A new column before col (1 .. Cols() + 1): the cells from col on move right with their
    // looks, tags, user values, lists, sizes and line data; a span anchored at or after col moves
    // with it, a span across col widens. The count grows by one; false, nothing changed, at the
    // limits or for a column outside.
    bool InsertCol(int col);
    // A new row before row (1 .. Rows() + 1), made as a row the sheet gains at its end; the rows
    // from row on move down as InsertCol moves columns.
    bool InsertRow(int row);
    // Deletes a column (1 .. Cols()) or row (1 .. Rows()): the following ones move back, a span
    // cut by the deletion shrinks, one that loses all its cells goes; frozen lines before it
    // shrink with it. The count drops by one; false, nothing changed, outside.
    bool DeleteCol(int col);
    bool DeleteRow(int row);
    // What deleting count rows at row and inserting count rows there makes, without moving the
    // rows after them: the rows made anew as InsertRow makes them, spans and lists changed as
    // the deletions and insertions change them. False, nothing changed, for rows outside.
    bool RenewRows(int row, int count);
    // Copies the data and the looks (type, font, colours, borders, lock) of a block (from a
    // range made by MakeRange) to the block of the same size at col, row; overlapping blocks
    // copy as they were before. Spans, tags and user values stay. False when the target block
    // leaves the cells.
    bool CopyRange(const CGridRange& from, int col, int row);
    // Data and tags emptied, looks (and so types) back to the sheet's defaults of the cells'
    // lines; spans, sizes and user values stay.
    void ClearRange(const CGridRange& range);

private:
    // Moves what is keyed by column (cols) or row from line at on by delta (+1 inserted,
    // -1 deleted at): spans, lists and frozen lines.
    void ShiftKeyed(bool cols, int at, int delta);
    void RebuildSpans(const QList<CGridSpan>& spans);

    static quint64 Key(int col, int row) { return (quint64(quint32(row)) << 32) | quint32(col); }
    qsizetype Index(int col, int row) const { return qsizetype(row) * (m_iCols + 1) + col; }
    // The look a new cell takes from the line it is added to (or from the sheet for a header).
    quint32 NewCellLook(const CGridLine& line) const;
    void CutSpans();
    bool SetUnits(std::vector<CGridLine>& lines, CGridLine& def, int i, double units, bool cols);
    bool SetHidden(std::vector<CGridLine>& lines, CGridLine& def, int i, bool hidden);

    CGridLooks& m_Looks;
    int m_iCols = 0;
    int m_iRows = 0;
    std::vector<CGridCell> m_Cells;
    std::vector<CGridLine> m_ColLines;
    std::vector<CGridLine> m_RowLines;
    CGridLine m_ColDefault;
    CGridLine m_RowDefault;
    quint32 m_DefaultLook = 0;
    QHash<quint64, CGridSpan> m_Spans; // by anchor
    QHash<quint64, quint64> m_Covered; // every cell of a span -> its anchor
    // Only drop-down list cells have one: every change of a cell's type drops its list first.
    QHash<quint64, CGridComboList> m_Lists;
    int m_iFrozenCols = 0;
    int m_iFrozenRows = 0;
    int m_iFirstCol = 1;
    int m_iFirstRow = 1;
};
