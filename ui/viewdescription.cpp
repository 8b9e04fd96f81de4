/*
 * Keeps the selection rules, cell descriptions and remarks of a grid in a CSheetDescription, and
 * an ordered set of such sheets in a CViewDescription. The list of selectable rows drives row
 * navigation; the view continues a search in the neighbouring sheet when one sheet has no further
 * row. A cell description is found through the id stored as the grid's cell parameter. Remarks are
 * numbered by their place in the list, so cell texts and footnote lines must be rewritten together
 * when one is removed. Rows and the last-row count also have to change together.
 */
#include "ui/viewdescription.h"

#include "core/appservices.h"
#include "ui/ssheet.h"
#include "ui/textpattern.h"

#include <algorithm>

Q_LOGGING_CATEGORY(lcSheetDescription, "tarvello.ui.sheetdescription")

namespace {

constexpr quint32 kRemarkRed = 0x0000FF;
constexpr quint32 kRemarkBlack = 0x000000;
// Left alignment of the text pattern (edit form) for the footnote lines.
constexpr qintptr kAlignLeft = 0x100000;

// The number is the remark's list index plus one, so index 0 shows as "(1)".
QString RemarkNumber(int n)
{
    return QStringLiteral("(%1)").arg(n);
}

// These kinds get asterisks around the cell text and a red footnote line.
bool FramedKind(int kind)
{
    return kind == REMARK_NOT_AVAILABLE || kind == REMARK_DELETED;
}

// The text with the last occurrence of what replaced by with; the text as it is without one.
QString ReplaceLast(const QString& text, const QString& what, const QString& with)
{
    const qsizetype at = text.lastIndexOf(what);
    if (at < 0)
        return text;
    // QString::replace changes the string in place, hence the copy of the const input.
    QString result = text;
    return result.replace(at, what.size(), with);
}

} // namespace

// CSheetDescription

CSheetDescription::CSheetDescription(int id, CSSheet* grid, int x, int y, CViewDescription* owner)
    : m_iID(id), m_pGrid(grid), m_iX(x), m_iY(y), m_pOwner(owner), m_Resizing(this)
{
    Init();
    // Read once here; a control id given to the grid afterwards is not picked up by
    // FindSheetDescriptionByCtrlID.
    m_iCtrlID = grid ? GetDlgCtrlID(grid) : 0;
}

// The grid goes with its description, so removing a sheet from the view also takes its grid away.
// The column resizing state is reset first, while the grid is still there.
CSheetDescription::~CSheetDescription()
{
    m_Resizing.Reset();
    if (m_pGrid)
        m_pGrid->DestroyLater();
    Init();
    m_Remarks.clear();
}

void CSheetDescription::Init()
{
    m_Params.clear();
    m_SelectionCols.clear();
    m_SelectableRows.clear();
    m_CellDescriptions.clear();
    m_iNextCellDescriptionID = 1;
    m_iFirstSelectableRow = 0;
    m_iLastRow = 0;
    m_iRowsPerItem = 1;
    m_iSelectionMode = SD_ROW_MODE;
    m_iClickCol = -1;
    m_iFirstHighlightCol = -1;
    m_iLastHighlightCol = -1;
    m_bVisible = true;
    m_iOwnerValue[0] = m_iOwnerValue[1] = -1;
}

// Sets only the bounds and the mode. Rows become selectable through AddRows or
// AddSelectableRowRange, which rely on these values, so this comes first.
void CSheetDescription::SetSelectionRange(int firstSelectableRow, int lastRow, int rowsPerItem, int selectionMode)
{
    m_iFirstSelectableRow = firstSelectableRow;
    m_iLastRow = lastRow;
    m_iRowsPerItem = qint16(rowsPerItem);
    m_iSelectionMode = qint16(selectionMode);
}

void CSheetDescription::AppendItemRows(int row1, int row2)
{
    // A step below 1 would never end; one row per item is the least an item has.
    const int step = std::max<int>(1, m_iRowsPerItem);
    // Lists the first row of each item: rows 3 to 8 with two rows per item give 3, 5, 7. Only rows
    // beyond the last listed one are taken, which keeps the list ascending and free of duplicates;
    // ranges therefore have to be added from top to bottom.
    for (int r = row1; r <= row2; r += step)
        if (m_SelectableRows.isEmpty() || m_SelectableRows.last() < r)
            m_SelectableRows.append(r);
}

void CSheetDescription::AddRows(int count, bool recordSelectable)
{
    if (count < 1)
        return;
    if (m_pGrid)
        SSSetMaxRows(m_pGrid, SSGetMaxRows(m_pGrid) + count);
    // Uses the last row from before the increase below: with last row 10, four new rows and two
    // rows per item, 11 and 13 are listed and the last row becomes 14.
    if (recordSelectable)
        AppendItemRows(m_iLastRow + 1, m_iLastRow + count);
    m_iLastRow += count;
}

// The ends may come in either order. A range that is partly outside the bounds is refused whole;
// true means it lay inside, even if its rows were listed already.
bool CSheetDescription::AddSelectableRowRange(int row1, int row2)
{
    if (row1 > row2)
        std::swap(row1, row2);
    if (row1 < m_iFirstSelectableRow || row2 > m_iLastRow)
        return false;
    AppendItemRows(row1, row2);
    return true;
}

bool CSheetDescription::RemoveSelectableRow(int row)
{
    return m_SelectableRows.removeOne(row);
}

// Visibility 0 accepts any row, 1 only rows not hidden in the grid, and so none without a grid;
// other values accept nothing.
bool CSheetDescription::Qualifies(int row, int visibility)
{
    if (visibility == 0)
        return true;
    if (visibility == 1)
        return m_pGrid && !SSIsRowHidden(m_pGrid, row);
    return false;
}

int CSheetDescription::GetFirstSelectableRow(int visibility)
{
    for (int r : m_SelectableRows)
        if (Qualifies(r, visibility))
            return r;
    return -1;
}

int CSheetDescription::GetLastSelectableRow(int visibility)
{
    for (qsizetype i = m_SelectableRows.size() - 1; i >= 0; --i)
        if (Qualifies(m_SelectableRows[i], visibility))
            return m_SelectableRows[i];
    return -1;
}

// Walks the list from index from, itself excluded, downwards with step 1 or upwards with -1.
int CSheetDescription::NearestListedRow(int col, qsizetype from, int step, int visibility)
{
    for (qsizetype i = from + step; i >= 0 && i < m_SelectableRows.size(); i += step) {
        const int r = m_SelectableRows[i];
        if (!Qualifies(r, visibility))
            continue;
        // In item mode a row counts only if its cell in this column carries a parameter, so empty
        // item places are stepped over.
        if (m_iSelectionMode == SD_ITEM_MODE && !(m_pGrid && m_pGrid->GetCellParam(col, r)))
            continue;
        return r;
    }
    return -1;
}

// With rows 3, 5, 7 listed and bounds 3 to 8, row 5 leads to 7 and row 1 to 3. Row 4 gives -1,
// because a row inside the bounds must itself be listed to have a neighbour.
int CSheetDescription::GetNextSelectableRow(int col, int row, int visibility)
{
    if (m_SelectableRows.isEmpty() || row >= m_iLastRow)
        return -1;
    // Entering from above takes the first qualifying row without looking at the column.
    if (row < m_iFirstSelectableRow)
        return GetFirstSelectableRow(visibility);
    const qsizetype at = m_SelectableRows.indexOf(row);
    return at < 0 ? -1 : NearestListedRow(col, at, 1, visibility);
}

int CSheetDescription::GetPrevSelectableRow(int col, int row, int visibility)
{
    if (m_SelectableRows.isEmpty() || row <= m_iFirstSelectableRow)
        return -1;
    if (row > m_iLastRow)
        return GetLastSelectableRow(visibility);
    const qsizetype at = m_SelectableRows.indexOf(row);
    return at < 0 ? -1 : NearestListedRow(col, at, -1, visibility);
}

// Maps any row of an item to its listed row: with 3, 5, 7 and two rows per item, row 6 belongs to
// 5. Rows covered by no listed item give -1.
int CSheetDescription::GetItemFirstRow(int row) const
{
    if (row < m_iFirstSelectableRow || row > m_iLastRow)
        return -1;
    for (int r : m_SelectableRows)
        if (r <= row && row < r + m_iRowsPerItem)
            return r;
    return -1;
}

bool CSheetDescription::SetColWidth(int col, double width)
{
    if (!m_pGrid || col < 1)
        return false;
    // The grid is widened first, so a width can be given to a column it does not have yet.
    if (SSGetMaxCols(m_pGrid) < col)
        SSSetMaxCols(m_pGrid, col);
    return SSSetColWidth(m_pGrid, col, width);
}

bool CSheetDescription::SetColWidthInPixels(int col, int pixels)
{
    if (!m_pGrid || col < 1)
        return false;
    if (SSGetMaxCols(m_pGrid) < col)
        SSSetMaxCols(m_pGrid, col);
    return SSSetColWidthInPixels(m_pGrid, col, pixels);
}

// Cuts the stored value to int; GetUserVariable returns it in full width. A missing key writes 0,
// so only the result tells it from a stored 0.
bool CSheetDescription::GetUserParam(int key, int* value) const
{
    const auto it = m_Params.constFind(key);
    if (value)
        *value = it == m_Params.constEnd() ? 0 : int(*it);
    return it != m_Params.constEnd();
}

bool CSheetDescription::GetUserVariable(int key, qintptr* value) const
{
    const auto it = m_Params.constFind(key);
    if (value)
        *value = it == m_Params.constEnd() ? 0 : *it;
    return it != m_Params.constEnd();
}

void CSheetDescription::GetHighlightColumns(int* first, int* last) const
{
    if (first)
        *first = m_iFirstHighlightCol;
    if (last)
        *last = m_iLastHighlightCol;
}

void CSheetDescription::AddSelectionColumn(int col)
{
    // Row mode has a single selection column, and a new one replaces it. Otherwise columns collect
    // in the order they were added, not sorted.
    if (m_iSelectionMode == SD_ROW_MODE) {
        m_SelectionCols = {col};
        return;
    }
    if (!m_SelectionCols.contains(col))
        m_SelectionCols.append(col);
}

int CSheetDescription::GetFirstSelectionColumn() const
{
    // The column added first, which need not be the leftmost.
    return m_SelectionCols.isEmpty() ? -1 : m_SelectionCols.first();
}

int CSheetDescription::NearestSelectionColumn(int col, bool after) const
{
    if (m_SelectionCols.isEmpty() || col < 1)
        return -1;
    // With only one column to go to, the direction does not matter.
    if (m_iSelectionMode == SD_ROW_MODE || (m_iSelectionMode == SD_ITEM_MODE && m_SelectionCols.size() == 1))
        return m_SelectionCols.first();
    int best = -1;
    // The list is unsorted, so it is searched in full for the closest column strictly beyond col:
    // of 9, 2, 5, column 5 leads to 9 after and 2 before.
    for (int c : m_SelectionCols)
        if (after ? c > col && (best == -1 || c < best) : c < col && c > best)
            best = c;
    return best;
}

int CSheetDescription::GetCellDescriptionColumn() const
{
    return m_iSelectionMode == SD_ROW_MODE ? m_iFirstHighlightCol : GetFirstSelectionColumn();
}

// Cell descriptions

int CSheetDescription::AddCellDescription(CCellDescription* object)
{
    if (!object)
        return 0;
    // Ids start at 1 because a cell parameter of 0 means that the cell has no description.
    const int id = m_iNextCellDescriptionID++;
    if (m_pGrid)
        m_pGrid->SetCellParam(object->GetCol(), object->GetRow(), quintptr(id));
    // Takes ownership: the object must come from new and is deleted when it is removed or the
    // sheet goes.
    m_CellDescriptions[id].reset(object);
    return id;
}

// The cell's own parameter wins. Without one, row mode looks in the first selection column of the
// same row, and item mode in the first row of the item, so that a whole row or item answers with
// one description.
int CSheetDescription::CellDescriptionIdAt(int col, int row)
{
    if (!m_pGrid)
        return 0;
    int id = int(m_pGrid->GetCellParam(col, row));
    if (id)
        return id;
    if (m_iSelectionMode == SD_ROW_MODE) {
        const int selCol = GetFirstSelectionColumn();
        return selCol == -1 ? 0 : int(m_pGrid->GetCellParam(selCol, row));
    }
    if (m_iSelectionMode == SD_ITEM_MODE && m_iRowsPerItem >= 2) {
        const int first = GetItemFirstRow(row);
        return first == -1 ? 0 : int(m_pGrid->GetCellParam(col, first));
    }
    return 0;
}

CCellDescription* CSheetDescription::GetCellDescription(int col, int row)
{
    // Id 0 and the id of a removed description are not in the map and give null.
    const auto it = m_CellDescriptions.find(CellDescriptionIdAt(col, row));
    return it == m_CellDescriptions.end() ? nullptr : it->second.get();
}

// Adds to the list without clearing it, so results of several calls can be collected. Kind -1
// takes all kinds; lower values take none.
void CSheetDescription::GetCellDescriptions(QList<CCellDescription*>& list, int kind) const
{
    if (kind < -1)
        return;
    for (const auto& [id, object] : m_CellDescriptions)
        if (kind == -1 || object->GetKind() == kind)
            list.append(object.get());
}

CCellDescription* CSheetDescription::FindCellDescription(int kind) const
{
    for (const auto& [id, object] : m_CellDescriptions)
        if (kind == -1 || object->GetKind() == kind)
            return object.get();
    return nullptr;
}

CCellDescription* CSheetDescription::FindNextCellDescription(CCellDescription* object, int kind) const
{
    bool passed = false;
    for (const auto& [id, held] : m_CellDescriptions) {
        // Tested before the object itself is recognised, so the search starts behind it. An object
        // that is not held gives null.
        if (passed && (kind == -1 || held->GetKind() == kind))
            return held.get();
        if (held.get() == object)
            passed = true;
    }
    return nullptr;
}

bool CSheetDescription::RemoveCellDescription(CCellDescription* object)
{
    for (auto it = m_CellDescriptions.begin(); it != m_CellDescriptions.end(); ++it)
        if (it->second.get() == object) {
            // Erasing deletes the object, so the caller's pointer is no longer valid.
            m_CellDescriptions.erase(it);
            return true;
        }
    return false;
}

void CSheetDescription::RemoveCellDescriptions(int kind)
{
    if (kind == -1) {
        m_CellDescriptions.clear();
        m_iNextCellDescriptionID = 1;
        return;
    }
    std::erase_if(m_CellDescriptions, [kind](const auto& entry) { return entry.second->GetKind() == kind; });
}

void CSheetDescription::DumpCellDescriptions() const
{
    int n = 0;
    for (const auto& [id, object] : m_CellDescriptions) {
        // For a cell that still refers to this description, the printed parameter equals the id.
        const quintptr param = m_pGrid ? m_pGrid->GetCellParam(object->GetCol(), object->GetRow()) : 0;
        qCDebug(lcSheetDescription).noquote()
            << QString::asprintf("Cell description %02d\n===================\n ID: %d\n x: %02d - y: %02d\n"
                                 " Type: %d\n Param: %d\n",
                                 n++, id, object->GetCol(), object->GetRow(), object->GetKind(), int(param));
    }
}

// Remarks

int CSheetDescription::RemarkTextId(int kind)
{
    switch (kind) {
    case REMARK_NOT_AVAILABLE:
        return 23563; // "This valve is not available"
    case REMARK_DELETED:
        return 23562; // "This valve is deleted"
    case REMARK_FULL_OPENING:
        return 23564; // "Full opening"
    case REMARK_PROPORTIONAL:
        return 23007; // "Proportionnal control possible with high thermal efficiency heat exchangers"
    case REMARK_THREE_POINT:
        return 23008; // "3-Point control possible with high thermal efficiency heat exchangers"
    default:
        return 0;
    }
}

// There is one remark per kind, shared by the cells that show it. A REMARK_DELETED that is second
// in the list turns the text "X" into "* X * (2)".
void CSheetDescription::AddRemark(const QString& text, int col, int row, int kind, quint32 textColour)
{
    if (!m_pGrid || text.isEmpty())
        return;
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_Remarks.size(); ++i)
        if (m_Remarks[i].Kind == kind)
            at = i;
    if (at < 0) {
        // Row -1 marks a remark whose footnote line is not in the grid.
        m_Remarks.append(CRemark{kind, -1, -1, -1, {}});
        at = m_Remarks.size() - 1;
    }
    const QString shown = (FramedKind(kind) ? QStringLiteral("* ") + text + QStringLiteral(" *") : text)
                          + u' ' + RemarkNumber(int(at) + 1);
    // The grid's text pattern also applies to cells written later, so its colour is changed for
    // this cell only and then put back.
    const int oldColour = m_pGrid->GetTextPatternProperty(TP_TEXTCOLOR);
    m_pGrid->SetTextPatternProperty(TP_TEXTCOLOR, qintptr(textColour));
    m_pGrid->SetCellText(col, row, shown);
    m_pGrid->SetTextPatternProperty(TP_TEXTCOLOR, oldColour);
    // A cell is listed once; listed twice, RemoveRemark would replace in its text twice and could
    // hit the cell's own characters.
    if (!m_Remarks[at].Cells.contains(QPoint(col, row)))
        m_Remarks[at].Cells.append(QPoint(col, row));
}

// Writes the footnotes in list order and returns the row after the last: three remarks from row 20
// fill 20 to 22 and give 23. Row and columns are remembered so that RemoveRemark and
// DeleteRemarkRows find the lines again.
int CSheetDescription::WriteRemarks(int firstRow, int firstCol, int endCol)
{
    if (m_Remarks.isEmpty() || !m_pGrid)
        return firstRow;
    int row = firstRow;
    for (qsizetype i = 0; i < m_Remarks.size(); ++i, ++row) {
        WriteRemarkLine(m_Remarks[i].Kind, int(i) + 1, row, firstCol, endCol);
        m_Remarks[i].Row = row;
        m_Remarks[i].FirstCol = firstCol;
        m_Remarks[i].EndCol = endCol;
    }
    return row;
}

void CSheetDescription::WriteRemarkLine(int kind, int number, int row, int firstCol, int endCol)
{
    if (!m_pGrid)
        return;
    // The row is added before it is written, and not as selectable, so navigation passes over
    // footnotes.
    AddRows(1, false);
    QString text = RemarkNumber(number) + u' ';
    // A kind without a text of its own gets a line with the number only.
    if (const int id = RemarkTextId(kind))
        text += AppServices().LoadLocalizedString(id);
    // endCol is exclusive: columns 2 to 8 make a span of 6.
    m_pGrid->AddCellSpan(firstCol, row, endCol - firstCol, 1);
    const int oldAlign = m_pGrid->GetTextPatternProperty(TP_HALIGN);
    const int oldColour = m_pGrid->GetTextPatternProperty(TP_TEXTCOLOR);
    m_pGrid->SetTextPatternProperty(TP_HALIGN, kAlignLeft);
    m_pGrid->SetTextPatternProperty(TP_TEXTCOLOR, qintptr(FramedKind(kind) ? kRemarkRed : kRemarkBlack));
    m_pGrid->SetCellText(firstCol, row, text);
    m_pGrid->SetTextPatternProperty(TP_HALIGN, oldAlign);
    m_pGrid->SetTextPatternProperty(TP_TEXTCOLOR, oldColour);
}

// Deletes the footnote row if there is one, takes the number out of the remark's cells and moves
// the numbers of later remarks down by one. The list entry goes last, because the numbers are
// worked out from the old indexes.
bool CSheetDescription::RemoveRemark(int kind)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_Remarks.size() && at < 0; ++i)
        if (m_Remarks[i].Kind == kind)
            at = i;
    if (at < 0)
        return false;
    const CRemark removed = m_Remarks[at];
    const bool rowDeleted = removed.Row != -1;
    if (rowDeleted) {
        if (m_pGrid)
            SSDelRow(m_pGrid, removed.Row);
        --m_iLastRow;
    }
    // Only the number the remark appended, the last one in the text: the cell's own text may
    // hold the same characters.
    const QString number = RemarkNumber(int(at) + 1);
    if (m_pGrid)
        for (const QPoint& cell : removed.Cells)
            m_pGrid->SetData(cell.x(), cell.y(), ReplaceLast(m_pGrid->GetCellText(cell.x(), cell.y()), number, {}));
    for (qsizetype j = at + 1; j < m_Remarks.size(); ++j) {
        CRemark& later = m_Remarks[j];
        // Index j showed number j + 1 and will show j: when the second of three is removed, "(3)"
        // becomes "(2)".
        const QString from = RemarkNumber(int(j) + 1), to = RemarkNumber(int(j));
        // The grid has already closed the gap, so the row must be corrected before the line is
        // read through it.
        if (rowDeleted && later.Row != -1 && later.Row > removed.Row)
            --later.Row;
        if (!m_pGrid)
            continue;
        if (later.Row != -1) {
            const QString line = m_pGrid->GetCellText(later.FirstCol, later.Row);
            // Only a number at the start is replaced; the same characters further on in the
            // footnote are left alone.
            if (line.startsWith(from))
                m_pGrid->SetData(later.FirstCol, later.Row, to + line.mid(from.size()));
        }
        for (const QPoint& cell : later.Cells)
            m_pGrid->SetData(cell.x(), cell.y(), ReplaceLast(m_pGrid->GetCellText(cell.x(), cell.y()), from, to));
    }
    m_Remarks.removeAt(at);
    return true;
}

void CSheetDescription::DeleteRemarkRows()
{
    // From the last to the first: deleting row 22 leaves the stored rows 20 and 21 valid, while
    // the other direction would shift them. The remarks stay listed, so WriteRemarks can write
    // them again.
    for (qsizetype i = m_Remarks.size() - 1; i >= 0; --i) {
        CRemark& remark = m_Remarks[i];
        if (remark.Row == -1 || remark.Row > m_iLastRow)
            continue;
        if (m_pGrid)
            SSDelRow(m_pGrid, remark.Row);
        --m_iLastRow;
        // Deleted once: a second call must not take the content row that moved up into its place.
        remark.Row = -1;
    }
}

// CViewDescription

CViewDescription::~CViewDescription()
{
    RemoveAll();
}

CSheetDescription* CViewDescription::AddSheetDescription(int id, int after, CSSheet* grid, int x, int y)
{
    // Ids are unique. On this refusal nothing has been created and the grid is still the caller's
    // concern.
    if (m_Sheets.count(id))
        return nullptr;
    auto sheet = std::make_unique<CSheetDescription>(id, grid, x, y, this);
    CSheetDescription* result = sheet.get();
    m_Sheets[id] = std::move(sheet);
    // m_Sheets owns the sheets and m_Order holds their sequence; both must name the same ids. An
    // unknown after puts the sheet at the end.
    const qsizetype at = m_Sheets.count(after) ? m_Order.indexOf(after) : -1;
    if (at < 0)
        m_Order.append(id);
    else
        m_Order.insert(at + 1, id);
    return result;
}

CSheetDescription* CViewDescription::GetSheetDescription(int id) const
{
    const auto it = m_Sheets.find(id);
    return it == m_Sheets.end() ? nullptr : it->second.get();
}

CSheetDescription* CViewDescription::FindSheetDescriptionByCtrlID(int ctrlId) const
{
    for (int id : m_Order)
        if (CSheetDescription* sheet = GetSheetDescription(id); sheet && sheet->GetCtrlID() == ctrlId)
            return sheet;
    return nullptr;
}

CSheetDescription* CViewDescription::GetFirstSheetDescription() const
{
    return m_Order.isEmpty() ? nullptr : GetSheetDescription(m_Order.first());
}

CSheetDescription* CViewDescription::GetLastSheetDescription() const
{
    return m_Order.isEmpty() ? nullptr : GetSheetDescription(m_Order.last());
}

CSheetDescription* CViewDescription::GetNextSheetDescription(const CSheetDescription* sheet) const
{
    if (!sheet)
        return nullptr;
    const qsizetype at = m_Order.indexOf(sheet->GetSheetID());
    return at < 0 || at + 1 >= m_Order.size() ? nullptr : GetSheetDescription(m_Order[at + 1]);
}

CSheetDescription* CViewDescription::GetPrevSheetDescription(const CSheetDescription* sheet) const
{
    if (!sheet)
        return nullptr;
    const qsizetype at = m_Order.indexOf(sheet->GetSheetID());
    return at <= 0 ? nullptr : GetSheetDescription(m_Order[at - 1]);
}

void CViewDescription::GetAllSheetDescriptions(QList<CSheetDescription*>& list) const
{
    list.clear();
    for (int id : m_Order)
        list.append(GetSheetDescription(id));
}

bool CViewDescription::RemoveSheetDescription(int id)
{
    const auto it = m_Sheets.find(id);
    if (it == m_Sheets.end())
        return false;
    // The id leaves the order first, so the order never names a sheet that is being destroyed.
    // Pointers to the sheet end with the erase.
    m_Order.removeAll(id);
    m_Sheets.erase(it);
    return true;
}

void CViewDescription::RemoveSheetsFrom(int id, bool inclusive)
{
    const qsizetype at = m_Order.indexOf(id);
    if (at < 0 || !m_Sheets.count(id))
        return;
    // A copy of the ids, because the removal below changes m_Order. With order 4, 7, 9 and id 7,
    // only 9 goes unless inclusive is set.
    const QList<int> gone = m_Order.mid(inclusive ? at : at + 1);
    for (int g : gone)
        RemoveSheetDescription(g);
}

void CViewDescription::RemoveAll()
{
    m_Order.clear();
    m_Sheets.clear();
}

// Searches the given sheet from row on, then the sheets after or before it. On failure, and for a
// null sheet, the outputs become -1 and null.
bool CViewDescription::FindSelectableRow(bool next, CSheetDescription* sheet, int col, int row, int visibility,
                                         int* outRow, CSheetDescription** outSheet) const
{
    int found = !sheet ? -1
                : next ? sheet->GetNextSelectableRow(col, row, visibility)
                       : sheet->GetPrevSelectableRow(col, row, visibility);
    CSheetDescription* in = found == -1 ? nullptr : sheet;
    for (CSheetDescription* s = next ? GetNextSheetDescription(sheet) : GetPrevSheetDescription(sheet); !in && s;
         s = next ? GetNextSheetDescription(s) : GetPrevSheetDescription(s))
        if ((found = next ? s->GetFirstSelectableRow(visibility) : s->GetLastSelectableRow(visibility)) != -1)
            in = s;
    if (outRow)
        *outRow = in ? found : -1;
    if (outSheet)
        *outSheet = in;
    return in != nullptr;
}

// Gives 1 if a lies below b, 0 if above, 2 at equal height and -1 if either is null; the result is
// not a sign to test against zero.
int CViewDescription::ComparePositions(const CSheetDescription* a, const CSheetDescription* b)
{
    if (!a || !b)
        return -1;
    if (a == b || a->GetY() == b->GetY())
        return 2;
    return a->GetY() > b->GetY() ? 1 : 0;
}

void CViewDescription::OnMouseEvent(const CSSheet* grid, int kind, int col, int row, int x, int y)
{
    if (!grid)
        return;
    // Only the sheet that holds this grid gets the event; an unknown grid is ignored.
    for (int id : m_Order)
        if (CSheetDescription* sheet = GetSheetDescription(id); sheet && sheet->GetSSheetPointer() == grid) {
            sheet->GetResizingColumnInfo()->OnMouseEvent(kind, col, row, x, y);
            return;
        }
}
