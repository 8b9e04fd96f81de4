/*
 * Keeps a sheet's cells row by row in one vector, with a line record per column and row and hashes
 * keyed by cell for spans and drop-down lists. A change of the counts resizes the cells and the
 * lines first, then sets the new count, and then trims frozen lines, spans, lists and scroll
 * position, which are checked against that count. Range methods take a CGridRange as MakeRange
 * orders and checks it and test nothing themselves. Looks are table indices, so restyling a cell
 * replaces one number.
 */
#include "platform/ui/gridsheet.h"

#include <algorithm>
#include <array>
#include <cmath>

int GridColUnitsToPixels(double units)
{
    // Halves round away from zero: 1.5 units make 10.5 pixels, stored as 11.
    return int(std::lround(units * GRID_PIXELS_PER_COL_UNIT));
}

double GridPixelsToColUnits(int pixels)
{
    return pixels / GRID_PIXELS_PER_COL_UNIT;
}

int GridRowUnitsToPixels(double units)
{
    return int(std::lround(units * GRID_PIXELS_PER_ROW_UNIT));
}

double GridPixelsToRowUnits(int pixels)
{
    // Not rounded, so units may differ after a round trip while pixels don't: 10 units make 13
    // pixels, which read back as 9.75 units and again make 13.
    return pixels / GRID_PIXELS_PER_ROW_UNIT;
}

namespace {

// Sets both forms of the size together, so that the stored pixels match the units; the line is
// visible and has no look defaults.
CGridLine MakeLine(double units, bool cols)
{
    CGridLine l;
    l.Units = units;
    l.Pixels = cols ? GridColUnitsToPixels(units) : GridRowUnitsToPixels(units);
    return l;
}

} // namespace

CGridSheet::CGridSheet(CGridLooks& looks)
    : m_Looks(looks)
    , m_ColDefault(MakeLine(GRID_DEFAULT_COL_UNITS, true))
    , m_RowDefault(MakeLine(GRID_DEFAULT_ROW_UNITS, false))
{
    m_Cells.resize(1);
    m_ColLines.push_back(MakeLine(0, true));
    m_RowLines.push_back(MakeLine(0, false));
}

quint32 CGridSheet::NewCellLook(const CGridLine& line) const
{
    // With nothing set on the whole line, the sheet's default index serves as it is and no merge
    // is needed.
    if (!line.DefaultMask)
        return m_DefaultLook;
    return m_Looks.LookIndex(GridMergeLook(m_Looks.Look(m_DefaultLook), m_Looks.Look(line.DefaultLook),
                                           line.DefaultMask));
}

bool CGridSheet::SetRows(int rows)
{
    // Multiplied in 64 bits, headers included. With 2048 columns, 2049 × 2047 = 4194303 cells
    // still fit, so such a sheet holds at most 2046 rows.
    if (rows < 0 || rows > SS_MAX_ROWS || qint64(m_iCols + 1) * (rows + 1) > SS_MAX_CELLS)
        return false;
    if (rows == m_iRows)
        return true;
    if (rows > m_iRows) {
        // A new row's cells take their column's defaults; its header cell the grid's own look.
        std::vector<quint32> looks(m_iCols + 1, 0);
        // Worked out once per column, before the rows are added, because every new row repeats the
        // same looks. Index 0 keeps look 0 for the header.
        for (int c = 1; c <= m_iCols; ++c)
            looks[c] = NewCellLook(m_ColLines[c]);
        // Room grows by doubling, so that a sheet grown a row at a time copies its cells a few
        // times, not once per row.
        const size_t needed = size_t(m_iCols + 1) * (rows + 1);
        if (needed > m_Cells.capacity())
            m_Cells.reserve(std::max(needed, 2 * m_Cells.capacity()));
        for (int r = m_iRows + 1; r <= rows; ++r)
            for (int c = 0; c <= m_iCols; ++c)
                m_Cells.emplace_back().Look = looks[c];
        m_RowLines.resize(rows + 1, m_RowDefault);
    } else {
        // The row length is unchanged, so cutting the tail leaves the remaining cells at their
        // indices.
        m_Cells.resize(size_t(m_iCols + 1) * (rows + 1));
        m_RowLines.resize(rows + 1);
    }
    // Taken before m_iRows is overwritten; CutSpans below needs the new count already in place.
    const bool shrunk = rows < m_iRows;
    m_iRows = rows;
    if (m_iFrozenRows > rows)
        m_iFrozenRows = rows;
    // Growing leaves every span and list inside the cells; only a cut can strand one, and
    // checking them all per added row made a sheet grown row by row quadratic.
    if (shrunk)
        CutSpans();
    SetFirst(m_iFirstCol, m_iFirstRow);
    return true;
}

// The row length changes here, so all cells move to a new store, whereas SetRows can append or cut
// at the end. New cells take their row's defaults, not their column's.
bool CGridSheet::SetCols(int cols)
{
    if (cols < 0 || cols > SS_MAX_COLS || qint64(cols + 1) * (m_iRows + 1) > SS_MAX_CELLS)
        return false;
    if (cols == m_iCols)
        return true;
    std::vector<CGridCell> cells(size_t(cols + 1) * (m_iRows + 1));
    const int keep = std::min(cols, m_iCols);
    for (int r = 0; r <= m_iRows; ++r) {
        const quint32 look = r == 0 ? 0 : NewCellLook(m_RowLines[r]);
        CGridCell* out = &cells[size_t(r) * (cols + 1)];
        for (int c = 0; c <= cols; ++c) {
            // At() computes its index from m_iCols, so the old count must stay until every kept
            // cell has been moved.
            if (c <= keep)
                out[c] = std::move(At(c, r));
            else
                out[c].Look = look;
        }
    }
    m_Cells = std::move(cells);
    m_ColLines.resize(cols + 1, m_ColDefault);
    m_iCols = cols;
    if (m_iFrozenCols > cols)
        m_iFrozenCols = cols;
    // Runs on growth too, where it finds nothing to cut and leaves the spans as they are.
    CutSpans();
    SetFirst(m_iFirstCol, m_iFirstRow);
    return true;
}

void CGridSheet::CutSpans()
{
    for (auto it = m_Lists.begin(); it != m_Lists.end();) {
        // Undoes Key(): the column is in the low 32 bits, the row in the high 32.
        const int c = int(quint32(it.key())), r = int(it.key() >> 32);
        it = (c > m_iCols || r > m_iRows) ? m_Lists.erase(it) : std::next(it);
    }
    // Spans whose anchor is gone go; those reaching beyond the cells are cut to them.
    QList<CGridSpan> keep;
    for (const CGridSpan& s : std::as_const(m_Spans)) {
        if (s.Col > m_iCols || s.Row > m_iRows)
            continue;
        CGridSpan t = s;
        // A span of 4 columns at column 3, in a sheet cut to 4 columns, keeps min(4, 4 - 3 + 1) =
        // 2.
        t.Cols = std::min(t.Cols, m_iCols - t.Col + 1);
        t.Rows = std::min(t.Rows, m_iRows - t.Row + 1);
        keep.append(t);
    }
    // Equal sizes mean no anchor was lost, so each lookup below finds its span and operator[]
    // inserts nothing. If no extent changed either, the hashes need no rebuilding.
    if (keep.size() == m_Spans.size()) {
        bool same = true;
        for (const CGridSpan& t : keep) {
            const CGridSpan& s = m_Spans[Key(t.Col, t.Row)];
            same = same && s.Cols == t.Cols && s.Rows == t.Rows;
        }
        if (same)
            return;
    }
    m_Spans.clear();
    // Cleared as well, or cells cut from a span would still point to its anchor.
    m_Covered.clear();
    for (const CGridSpan& t : keep)
        AddSpan(t.Col, t.Row, t.Cols, t.Rows);
}

bool CGridSheet::MakeRange(int col1, int row1, int col2, int row2, CGridRange& out) const
{
    CGridRange g;
    if (col1 == -1 || col2 == -1) {
        g.AllCols = true;
        g.Col1 = 1;
        g.Col2 = m_iCols;
    } else {
        if (col1 > col2)
            std::swap(col1, col2);
        if (col1 < 0 || col2 > m_iCols)
            return false;
        g.Col1 = col1;
        g.Col2 = col2;
    }
    if (row1 == -1 || row2 == -1) {
        g.AllRows = true;
        g.Row1 = 1;
        g.Row2 = m_iRows;
    } else {
        if (row1 > row2)
            std::swap(row1, row2);
        if (row1 < 0 || row2 > m_iRows)
            return false;
        g.Row1 = row1;
        g.Row2 = row2;
    }
    out = g;
    return true;
}

// The shortcut for one cell leaves out -1 ranges even when they cover a single cell, since those
// must also record a default for later lines.
void CGridSheet::SetLook(const CGridRange& g, const CGridLook& what, quint32 aspects)
{
    // One cell, as a row's writer gives them: its look is merged at once.
    if (g.Col1 == g.Col2 && g.Row1 == g.Row2 && !g.AllCols && !g.AllRows) {
        quint32& look = m_Cells[Index(g.Col1, g.Row1)].Look;
        look = m_Looks.MergedIndex(look, what, aspects);
        return;
    }
    // Cells of a range mostly share a few looks, a row's cells taking turns among them: the
    // conversions of this call are remembered by the look they start from (and the looks table
    // remembers recent ones across calls).
    std::array<std::pair<quint32, quint32>, 16> known;
    // UINT32_MAX marks a slot as unused, so that look 0 isn't taken for one already converted.
    known.fill({UINT32_MAX, 0});
    auto convert = [&](quint32 look) {
        // Looks 3 and 19 share slot 3 and push each other out; that costs a repeated merge but
        // doesn't change the result.
        std::pair<quint32, quint32>& k = known[look % known.size()];
        if (k.first != look)
            k = {look, m_Looks.MergedIndex(look, what, aspects)};
        return k.second;
    };
    for (int r = g.Row1; r <= g.Row2; ++r) {
        CGridCell* row = &m_Cells[Index(0, r)];
        for (int c = g.Col1; c <= g.Col2; ++c)
            row[c].Look = convert(row[c].Look);
    }
    // Recorded even when the sheet has no cells yet, so a look set beforehand reaches cells added
    // later.
    if (g.AllCols && g.AllRows) {
        m_DefaultLook = convert(m_DefaultLook);
        // The sheet's new default outranks what lines had of the same aspects.
        for (CGridLine& l : m_ColLines)
            l.DefaultMask &= ~aspects;
        for (CGridLine& l : m_RowLines)
            l.DefaultMask &= ~aspects;
    } else if (g.AllRows) {
        for (int c = g.Col1; c <= g.Col2; ++c) {
            // Successive calls add up: a font set first and a colour set later leave both in the
            // look and both bits in the mask. Aspects outside the mask are never taken from this
            // look.
            m_ColLines[c].DefaultLook = convert(m_ColLines[c].DefaultLook);
            m_ColLines[c].DefaultMask |= aspects;
        }
    } else if (g.AllCols) {
        for (int r = g.Row1; r <= g.Row2; ++r) {
            m_RowLines[r].DefaultLook = convert(m_RowLines[r].DefaultLook);
            m_RowLines[r].DefaultMask |= aspects;
        }
    }
}

bool CGridSheet::SetUnits(std::vector<CGridLine>& lines, CGridLine& def, int i, double units, bool cols)
{
    // Written as a negation so that NaN is refused along with negative sizes.
    if (!(units >= 0))
        return false;
    const CGridLine sized = MakeLine(units, cols);
    // For columns, 585 units make 4095 pixels and pass; 586 make 4102 and are refused.
    if (sized.Pixels > GRID_MAX_LINE_PIXELS)
        return false;
    auto apply = [&](CGridLine& l) {
        // Just the size is replaced; hidden state, user value and look defaults of the line stay.
        l.Units = sized.Units;
        l.Pixels = sized.Pixels;
    };
    if (i == -1) {
        apply(def);
        for (size_t k = 1; k < lines.size(); ++k)
            apply(lines[k]);
        return true;
    }
    if (i < 0 || size_t(i) >= lines.size())
        return false;
    apply(lines[i]);
    return true;
}

bool CGridSheet::SetColUnits(int col, double units)
{
    return SetUnits(m_ColLines, m_ColDefault, col, units, true);
}

bool CGridSheet::SetRowUnits(int row, double units)
{
    return SetUnits(m_RowLines, m_RowDefault, row, units, false);
}

// Leaves Units and Pixels alone, so a line shown again has its former size; Extent() gives 0
// meanwhile.
bool CGridSheet::SetHidden(std::vector<CGridLine>& lines, CGridLine& def, int i, bool hidden)
{
    if (i == -1) {
        def.Hidden = hidden;
        for (size_t k = 1; k < lines.size(); ++k)
            lines[k].Hidden = hidden;
        return true;
    }
    if (i < 0 || size_t(i) >= lines.size())
        return false;
    lines[i].Hidden = hidden;
    return true;
}

bool CGridSheet::SetColHidden(int col, bool hidden)
{
    return SetHidden(m_ColLines, m_ColDefault, col, hidden);
}

bool CGridSheet::SetRowHidden(int row, bool hidden)
{
    return SetHidden(m_RowLines, m_RowDefault, row, hidden);
}

bool CGridSheet::AddSpan(int col, int row, int cols, int rows)
{
    // Compared by subtraction, so a huge cols or rows can't overflow a sum. In 10 columns, a span
    // at column 9 may have at most 2.
    if (col < 1 || row < 1 || cols < 1 || rows < 1 || cols > m_iCols - col + 1 || rows > m_iRows - row + 1)
        return false;
    const quint64 anchor = Key(col, row);
    for (int r = row; r < row + rows; ++r)
        for (int c = col; c < col + cols; ++c) {
            // The whole area is checked before anything changes. Cells of the span already at this
            // anchor don't count as an overlap, since that span is replaced.
            auto it = m_Covered.constFind(Key(c, r));
            if (it != m_Covered.cend() && *it != anchor)
                return false;
        }
    // Needed when a span shrinks: going from 3 × 3 to 2 × 2 would otherwise leave five cells still
    // marked as covered.
    RemoveSpan(col, row);
    m_Spans.insert(anchor, CGridSpan{col, row, cols, rows});
    for (int r = row; r < row + rows; ++r)
        for (int c = col; c < col + cols; ++c)
            m_Covered.insert(Key(c, r), anchor);
    return true;
}

// Works from the anchor alone; any other cell of the span gives false.
bool CGridSheet::RemoveSpan(int col, int row)
{
    auto it = m_Spans.find(Key(col, row));
    if (it == m_Spans.end())
        return false;
    // Copied, because the entry is gone after the erase while its extent is still needed.
    const CGridSpan s = *it;
    m_Spans.erase(it);
    for (int r = s.Row; r <= s.LastRow(); ++r)
        for (int c = s.Col; c <= s.LastCol(); ++c)
            m_Covered.remove(Key(c, r));
    return true;
}

// Goes from the cell to its anchor, then to the span. The pointer leads into m_Spans, so don't
// keep it across a change of spans.
const CGridSpan* CGridSheet::SpanAt(int col, int row) const
{
    if (m_Covered.isEmpty())
        return nullptr;
    auto it = m_Covered.constFind(Key(col, row));
    if (it == m_Covered.cend())
        return nullptr;
    auto s = m_Spans.constFind(*it);
    return s == m_Spans.cend() ? nullptr : &*s;
}

CGridComboList* CGridSheet::List(int col, int row)
{
    const CGridCellType& type = m_Looks.Type(LookAt(col, row).Type);
    if (type.Type != SS_TYPE_COMBOBOX)
        return nullptr;
    auto it = m_Lists.find(Key(col, row));
    // The items are copied from the type once; afterwards the cell's list is its own. The pointer
    // returned leads into the hash and may not outlast a later insertion or removal.
    if (it == m_Lists.end())
        it = m_Lists.insert(Key(col, row), CGridComboList{type.Items, -1});
    return &*it;
}

// Must run before the cells get their new looks: the one-cell shortcut reads the current type, and
// a cell already changed from a list to text would keep its old list.
void CGridSheet::DropLists(const CGridRange& g)
{
    if (m_Lists.isEmpty())
        return;
    // A row's writer gives its cells their types one at a time: a cell that is no list cell has
    // no list to drop.
    if (g.Col1 == g.Col2 && g.Row1 == g.Row2 && m_Looks.Type(LookAt(g.Col1, g.Row1).Type).Type != SS_TYPE_COMBOBOX)
        return;
    // Takes the shorter way: 500 cells against 20 lists walks the lists, 3 cells against 20 lists
    // removes by key.
    if (qint64(g.Col2 - g.Col1 + 1) * (g.Row2 - g.Row1 + 1) > m_Lists.size()) {
        for (auto it = m_Lists.begin(); it != m_Lists.end();) {
            const int c = int(quint32(it.key())), r = int(it.key() >> 32);
            const bool in = c >= g.Col1 && c <= g.Col2 && r >= g.Row1 && r <= g.Row2;
            it = in ? m_Lists.erase(it) : std::next(it);
        }
        return;
    }
    for (int r = g.Row1; r <= g.Row2; ++r)
        for (int c = g.Col1; c <= g.Col2; ++c)
            m_Lists.remove(Key(c, r));
}

bool CGridSheet::SetFreeze(int cols, int rows)
{
    if (cols < 0 || rows < 0 || cols > m_iCols || rows > m_iRows)
        return false;
    m_iFrozenCols = cols;
    m_iFrozenRows = rows;
    // Freezing 3 columns while the first scrolled one is 2 moves it to 4.
    SetFirst(m_iFirstCol, m_iFirstRow);
    return true;
}

// Sets a lower bound and no upper one: after a cut the position may lie beyond the last line.
void CGridSheet::SetFirst(int col, int row)
{
    m_iFirstCol = std::max(col, m_iFrozenCols + 1);
    m_iFirstRow = std::max(row, m_iFrozenRows + 1);
}
