/*
 * Inserts, deletes, renews, copies and clears cells of a sheet. Inserting or deleting a line moves
 * the cells and line records, then sets the new count, and last calls ShiftKeyed to renumber
 * spans, lists and frozen lines. That order matters, because the spans are put back through
 * AddSpan, which checks them against the current counts. Copying and clearing leave the line
 * records and spans alone but drop the target's lists before its looks change.
 */
#include "platform/ui/gridsheet.h"

void CGridSheet::RebuildSpans(const QList<CGridSpan>& spans)
{
    m_Spans.clear();
    m_Covered.clear();
    for (const CGridSpan& s : spans)
        AddSpan(s.Col, s.Row, s.Cols, s.Rows);
}

void CGridSheet::ShiftKeyed(bool cols, int at, int delta)
{
    // Spans: a deletion cuts one line out of those it crosses; an insertion widens those it
    // falls inside, and moves those after it.
    QList<CGridSpan> spans;
    for (const CGridSpan& s : std::as_const(m_Spans)) {
        CGridSpan t = s;
        int& first = cols ? t.Col : t.Row;
        int& count = cols ? t.Cols : t.Rows;
        // Taken before first or count changes, so the tests below see the span's old place.
        const int last = first + count - 1;
        if (delta > 0) {
            // For a span over columns 3 to 5, inserting at 3 moves it to 4 to 6, inserting at 5
            // widens it to 3 to 6, and inserting at 6 leaves it.
            if (first >= at)
                first += 1;
            else if (last >= at)
                count += 1;
        } else {
            // For columns 3 to 5, deleting 2 gives 2 to 4. Deleting 3 keeps the start at 3 and
            // leaves 3 to 4, as the old column 4 is now 3.
            if (first > at)
                first -= 1;
            else if (last >= at)
                count -= 1;
        }
        if (count > 0)
            spans.append(t);
    }
    RebuildSpans(spans);

    // Built aside, since a shifted key could overwrite a neighbour's list that hasn't been moved
    // yet.
    QHash<quint64, CGridComboList> lists;
    for (auto it = m_Lists.cbegin(); it != m_Lists.cend(); ++it) {
        int c = int(quint32(it.key())), r = int(it.key() >> 32);
        int& i = cols ? c : r;
        if (delta < 0 && i == at)
            continue;
        // A deletion moves the lines after at, an insertion also the one at it.
        if (i >= at + (delta < 0 ? 1 : 0))
            i += delta;
        lists.insert(Key(c, r), *it);
    }
    m_Lists = std::move(lists);

    int& frozen = cols ? m_iFrozenCols : m_iFrozenRows;
    // With 2 frozen lines, inserting at 2 freezes a third, while inserting at 3 leaves them at 2.
    if (at <= frozen)
        frozen += delta;
    SetFirst(m_iFirstCol, m_iFirstRow);
}

bool CGridSheet::InsertCol(int col)
{
    if (col < 1 || col > m_iCols + 1 || m_iCols + 1 > SS_MAX_COLS ||
        qint64(m_iCols + 2) * (m_iRows + 1) > SS_MAX_CELLS)
        return false;
    const int cols = m_iCols + 1;
    std::vector<CGridCell> cells(size_t(cols + 1) * (m_iRows + 1));
    for (int r = 0; r <= m_iRows; ++r) {
        CGridCell* out = &cells[size_t(r) * (cols + 1)];
        // Inserting at 3 keeps columns 0 to 2 and moves 3 to 4. At() still needs the old m_iCols
        // here.
        for (int c = 0; c <= m_iCols; ++c)
            out[c < col ? c : c + 1] = std::move(At(c, r));
        // The new cell takes what a cell the row gains at its end would take.
        out[col].Look = r == 0 ? 0 : NewCellLook(m_RowLines[r]);
    }
    m_Cells = std::move(cells);
    m_ColLines.insert(m_ColLines.begin() + col, m_ColDefault);
    m_iCols = cols;
    ShiftKeyed(true, col, +1);
    return true;
}

// Rows lie one after another, so a new one goes in as a single block, without the new store
// InsertCol needs.
bool CGridSheet::InsertRow(int row)
{
    if (row < 1 || row > m_iRows + 1 || m_iRows + 1 > SS_MAX_ROWS ||
        qint64(m_iCols + 1) * (m_iRows + 2) > SS_MAX_CELLS)
        return false;
    std::vector<CGridCell> added(size_t(m_iCols + 1));
    for (int c = 1; c <= m_iCols; ++c)
        added[size_t(c)].Look = NewCellLook(m_ColLines[c]);
    // For row Rows() + 1 this is the end of the store, and the insertion appends.
    m_Cells.insert(m_Cells.begin() + Index(0, row), std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    m_RowLines.insert(m_RowLines.begin() + row, m_RowDefault);
    m_iRows += 1;
    ShiftKeyed(false, row, +1);
    return true;
}

bool CGridSheet::DeleteCol(int col)
{
    if (col < 1 || col > m_iCols)
        return false;
    const int cols = m_iCols - 1;
    std::vector<CGridCell> cells(size_t(cols + 1) * (m_iRows + 1));
    for (int r = 0; r <= m_iRows; ++r) {
        CGridCell* out = &cells[size_t(r) * (cols + 1)];
        for (int c = 0; c <= m_iCols; ++c)
            if (c != col)
                out[c < col ? c : c - 1] = std::move(At(c, r));
    }
    m_Cells = std::move(cells);
    m_ColLines.erase(m_ColLines.begin() + col);
    m_iCols = cols;
    ShiftKeyed(true, col, -1);
    return true;
}

bool CGridSheet::DeleteRow(int row)
{
    if (row < 1 || row > m_iRows)
        return false;
    const auto begin = m_Cells.begin() + Index(0, row);
    // One row is Cols() + 1 cells, header included.
    m_Cells.erase(begin, begin + (m_iCols + 1));
    m_RowLines.erase(m_RowLines.begin() + row);
    m_iRows -= 1;
    ShiftKeyed(false, row, -1);
    return true;
}

// A count of 0 succeeds and changes nothing.
bool CGridSheet::RenewRows(int row, int count)
{
    if (row < 1 || count < 0 || row + count - 1 > m_iRows)
        return false;
    // Spans and lists are few next to the cells: they take the deletions and insertions one by
    // one, the cells are reset where they are.
    for (int i = 0; i < count; ++i)
        ShiftKeyed(false, row, -1);
    // All deletions come before the insertions. Renewing rows 5 and 6 shrinks a span over rows 4
    // to 7 to 4 to 5 and widens it back to 4 to 7; a span over 5 to 6 is gone, and one over 4 to 6
    // ends as row 4 alone.
    for (int i = 0; i < count; ++i)
        ShiftKeyed(false, row, +1);
    for (int r = row; r < row + count; ++r) {
        // Resets the whole record: size, hidden state, user value, look defaults and page break.
        m_RowLines[size_t(r)] = m_RowDefault;
        At(0, r) = CGridCell{};
        for (int c = 1; c <= m_iCols; ++c) {
            At(c, r) = CGridCell{};
            At(c, r).Look = NewCellLook(m_ColLines[size_t(c)]);
        }
    }
    return true;
}

bool CGridSheet::CopyRange(const CGridRange& from, int col, int row)
{
    const int cols = from.Col2 - from.Col1 + 1, rows = from.Row2 - from.Row1 + 1;
    // An empty range gives false too. The source isn't checked here.
    if (cols <= 0 || rows <= 0 || col < 0 || row < 0 || col + cols - 1 > m_iCols || row + rows - 1 > m_iRows)
        return false;
    // Taken first, so that a target overlapping the source gets the source as it was.
    struct Copied {
        QString Data;
        quint32 Look;
        bool HasList;
        CGridComboList List;
    };
    std::vector<Copied> block;
    block.reserve(size_t(cols) * rows);
    for (int r = from.Row1; r <= from.Row2; ++r)
        for (int c = from.Col1; c <= from.Col2; ++c) {
            auto it = m_Lists.constFind(Key(c, r));
            const bool has = it != m_Lists.cend();
            // The look can be copied as an index because both blocks use the same tables.
            block.push_back({At(c, r).Data, At(c, r).Look, has, has ? *it : CGridComboList{}});
        }
    // After the source is taken, as the target may overlap it, and before the looks are written,
    // as DropLists reads the old types.
    DropLists(CGridRange{col, row, col + cols - 1, row + rows - 1});
    size_t i = 0;
    for (int r = row; r < row + rows; ++r)
        for (int c = col; c < col + cols; ++c, ++i) {
            CGridCell& cell = At(c, r);
            cell.Data = block[i].Data;
            cell.Look = block[i].Look;
            // Carries the chosen item along. A list cell whose list was never asked for gets none
            // here; List() makes it at first use.
            if (block[i].HasList)
                m_Lists.insert(Key(c, r), block[i].List);
        }
    return true;
}

void CGridSheet::ClearRange(const CGridRange& g)
{
    // Done first, while the cells still have the types their lists belong to.
    DropLists(g);
    for (int r = g.Row1; r <= g.Row2; ++r) {
        // The sheet's default with what the row, then the column, was given as a whole.
        const quint32 rowLook = r == 0 ? m_DefaultLook : NewCellLook(m_RowLines[r]);
        for (int c = g.Col1; c <= g.Col2; ++c) {
            CGridCell& cell = At(c, r);
            cell.Data.clear();
            cell.Tag.clear();
            const CGridLine& line = m_ColLines[c];
            // Where row and column both set an aspect, the column's value wins. Header column
            // cells take the row's look alone. The lines' defaults aren't cleared, so a cell in a
            // coloured column is coloured again.
            cell.Look = (c == 0 || !line.DefaultMask)
                            ? rowLook
                            : m_Looks.LookIndex(GridMergeLook(m_Looks.Look(rowLook), m_Looks.Look(line.DefaultLook),
                                                              line.DefaultMask));
        }
    }
}
