// The container's data rows: messages written as rows, rows read back, filters, blocked output
// and redraw, clearing, and the text tips.
#include "batch/output/dlgoutputspreadcontainer.h"

#include "platform/ui/gridnotify.h"
#include "platform/ui/spread.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/waitcursor.h"

using namespace DlgOutputHelper;

namespace {

// The grid's show-cell positions: the cell at the top left, and in view at the bottom.
constexpr int kShowTopLeft = 0;
constexpr int kShowBottom = 6;
// Counted in UTF-16 units, as QString does; a longer tip is cut, not refused.
constexpr int kTipTextMax = 1023;

} // namespace

// Redraw and blocked output

bool CDlgOutputSpreadContainer::DisableRedraw()
{
    // True goes to the caller that really switched redraw off, and that caller alone has to switch
    // it on again. A nested caller gets false and leaves redraw off for the outer one.
    if (!m_pSheet || m_bRedrawDisabled)
        return false;
    SSSetBool(m_pSheet, SS_OPT_REDRAW, false);
    m_bRedrawDisabled = true;
    return true;
}

bool CDlgOutputSpreadContainer::EnableRedraw(bool refit)
{
    if (!m_pSheet || !m_bRedrawDisabled)
        return false;
    SSSetBool(m_pSheet, SS_OPT_REDRAW, true);
    m_bRedrawDisabled = false;
    // Callers that add rows with redraw off skip their own fitting, as AddMessageRow does, and the
    // columns are fitted once here.
    if (refit)
        FitColumns(false);
    return true;
}

// Brings up the rows that AddMessageRow hid while output was blocked. A row also marked
// RK_FILTERED stays hidden, and both marks are then removed from its kind, which is kept as the
// parameter of the cell in column 1.
void CDlgOutputSpreadContainer::ReleaseOutput()
{
    if (!m_pSheet || !m_bOutputBlocked)
        return;
    CWaitCursor wait;
    const bool switched = DisableRedraw();
    const int last = LastDataGridRow();
    for (int row = m_iLastHeaderRow + 1; row <= last; ++row) {
        const quint32 kind = RowKind(row);
        if (!(kind & RK_BLOCKED))
            continue;
        if (!(kind & RK_FILTERED))
            SSShowRow(m_pSheet, row, true);
        m_pSheet->SetCellParam(1, row, kind & ~quint32(RK_BLOCKED | RK_FILTERED));
    }
    if (switched)
        EnableRedraw(true);
    m_pSheet->ProcessPendingMessages();
    if (!m_mapDataColumns.empty())
        ShowLastDataRow();
    m_bOutputBlocked = false;
}

// Data rows

int CDlgOutputSpreadContainer::LastDataGridRow() const
{
    const int rows = GridRows();
    // With 8 grid rows and the last one the empty input row, the result is 7. Without data it is
    // the last header row, or 0 in a grid with no rows, so callers compare it with
    // m_iLastHeaderRow.
    return rows >= 1 && (RowKind(rows) & RK_EMPTY_INPUT) ? rows - 1 : rows;
}

bool CDlgOutputSpreadContainer::IsDataGridRow(int row) const
{
    return row > m_iLastHeaderRow && row <= LastDataGridRow() && (RowKind(row) & RK_DATA);
}

// Data columns lie between grid column 2 and the last but one; a definition outside that range
// counts as missing. On success def points into m_mapDataColumns and is not the caller's to free;
// on failure it is left unchanged.
bool CDlgOutputSpreadContainer::DataColumnAt(qint32 columnId, const CColumnDef** def) const
{
    auto it = m_mapDataColumns.find(columnId);
    if (it == m_mapDataColumns.end() || it->second.m_iGridColumn < 2 || it->second.m_iGridColumn > GridCols() - 1)
        return false;
    *def = &it->second;
    return true;
}

void CDlgOutputSpreadContainer::ShowLastDataRow()
{
    // Finds the leftmost data column by grid position, as the map is keyed by id and need not
    // follow it. Zero means none found, and nothing is scrolled then.
    int first = 0;
    for (const auto& [id, def] : m_mapDataColumns)
        if (def.m_iGridColumn >= 2 && (first == 0 || def.m_iGridColumn < first))
            first = def.m_iGridColumn;
    const int last = LastDataGridRow();
    if (first != 0 && last >= 1)
        SSShowCell(m_pSheet, first, last, kShowBottom);
}

bool CDlgOutputSpreadContainer::AddMessageRow(CMessageBase* message, CFilterList* filters, int dataRow,
                                              bool scrollToEnd)
{
    // A row of -1 appends and a positive one names the place; 0 and anything below -1 are refused
    // before the grid changes.
    if (!m_pSheet || !message || dataRow < -1 || dataRow == 0)
        return false;
    CWaitCursor wait;
    // With the last header at row 2 and the last data row at 6, -1 gives grid row 7 and data row 3
    // gives grid row 5.
    const int row = dataRow == -1 ? LastDataGridRow() + 1 : m_iLastHeaderRow + dataRow;
    AddRows(RK_DATA, row, 1, m_dDataRowHeight, false);
    if (message->HasPreJobs())
        ApplyPreJobs(message, row);
    bool written = false;
    for (const auto& cell : message->Cells()) {
        const CColumnDef* def = nullptr;
        // A cell whose column is unknown or whose kind differs from the column's type is passed
        // over, and the rest of the message is still written.
        if (!cell || !DataColumnAt(cell->m_iColumnId, &def) || cell->m_eKind != def->m_eType)
            continue;
        // The write stands before the or: with written first, the short circuit would skip every
        // cell after the first success.
        written = WriteMessageCell(*cell, *def, row) || written;
        ApplyColumnCellProperties(def->m_iGridColumn, row, def->m_iGridColumn, row, *def);
    }
    if (!written)
        return false;
    // Filters read their values back from the grid, so they can run only once the cells are
    // written.
    const bool hidden = ApplyFilters(row, filters);
    if (m_bOutputBlocked) {
        // ApplyFilters may just have shown the row, so hiding it has to come after. Its verdict is
        // kept as RK_FILTERED, from which ReleaseOutput learns whether to show the row.
        SSShowRow(m_pSheet, row, false);
        const quint32 kind = RowKind(row) & ~quint32(RK_FILTERED);
        m_pSheet->SetCellParam(1, row, kind | RK_BLOCKED | (hidden ? quint32(RK_FILTERED) : 0u));
    } else if (!m_bRedrawDisabled) {
        // With redraw off the fitting is left to EnableRedraw.
        FitColumns(scrollToEnd);
    }
    return true;
}

void CDlgOutputSpreadContainer::ApplyPreJobs(CMessageBase* message, int row)
{
    // Only span jobs with m_eJob 0 and two valid data columns are carried out; others are passed
    // over. A span from column 3 to column 5 covers 3 columns in this one row.
    for (CPreJobBase* job = message->GetFirstPreJob(); job; job = message->GetNextPreJob()) {
        auto* span = dynamic_cast<CPreJobSpan*>(job);
        const CColumnDef *first = nullptr, *last = nullptr;
        if (!span || span->m_eJob != 0 || !DataColumnAt(span->m_iFirstColumnId, &first) ||
            !DataColumnAt(span->m_iLastColumnId, &last))
            continue;
        const int cols = std::abs(last->m_iGridColumn - first->m_iGridColumn) + 1;
        m_pSheet->AddCellSpan(first->m_iGridColumn, row, cols, 1);
    }
}

bool CDlgOutputSpreadContainer::WriteMessageCell(const CCellBase& cell, const CColumnDef& def, int row)
{
    const int col = def.m_iGridColumn;
    switch (cell.m_eKind) {
    case CK_TEXT:
    case CK_NUMBER: {
        // A copy, so that the colours a cell brings along apply to this cell and do not end up in
        // the column's definition.
        CFontDef font = def.m_Font;
        cell.GetTextColor(&font.m_crText);
        cell.GetBackColor(&font.m_crBack);
        const QString text = cell.m_eKind == CK_TEXT ? cell.GetText()
                                                     : static_cast<const CCellNumber&>(cell).GetNumberText();
        return WriteTextCell(text, col, row, row, &font);
    }
    case CK_BITMAP: return WriteBitmapCell(static_cast<const CCellBitmap&>(cell), def, row);
    // Going through quint32 keeps a negative value from being sign-extended in a 64-bit parameter:
    // -1 is stored as 0xFFFFFFFF, and the qint32 cast in ReadCell and GetRow turns it back into
    // -1.
    case CK_PARAM: return m_pSheet->SetCellParam(col, row, quintptr(quint32(cell.GetParam())));
    default: return false;
    }
}

// The bitmap id is stored as the cell's parameter beside the picture, because ReadCell and GetRow
// take it from there. An id of -1 means no picture: the cell is cleared, and the column's bottom
// border is set again after that.
bool CDlgOutputSpreadContainer::WriteBitmapCell(const CCellBitmap& cell, const CColumnDef& def, int row)
{
    const int col = def.m_iGridColumn;
    if (cell.m_iBitmapId != -1) {
        if (!m_pSheet->SetPictureFromResource(cell.m_iBitmapId, col, row, col, row, true))
            return false;
        return m_pSheet->SetCellParam(col, row, quintptr(quint32(cell.m_iBitmapId)));
    }
    SSClearRange(m_pSheet, col, row, col, row);
    m_pSheet->SetCellParam(col, row, quintptr(quint32(-1)));
    if (def.m_bBottomBorder)
        m_pSheet->SetBorder(col, row, col, row, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, def.m_crBottomBorder);
    return true;
}

// The reverse of WriteMessageCell for the kinds a filter can test: the holder's member for its
// kind is filled from the cell's text or parameter.
bool CDlgOutputSpreadContainer::ReadCell(CCellHolder& holder, int col, int row) const
{
    switch (holder.m_eKind) {
    case CK_TEXT: holder.m_Text.SetText(m_pSheet->GetCellText(col, row)); return true;
    case CK_BITMAP: holder.m_Bitmap.m_iBitmapId = qint32(m_pSheet->GetCellParam(col, row)); return true;
    case CK_PARAM: holder.m_Param.m_iParam = qint32(m_pSheet->GetCellParam(col, row)); return true;
    default: return false; // numbers have no holder cell: their filters are never evaluated
    }
}

// Returns true when the row ends up hidden. The first list that hides it ends the walk, so a row
// has to pass every list to stay visible. Without filters, or for a row that is no data row,
// nothing is shown or hidden and the result is false.
bool CDlgOutputSpreadContainer::ApplyFilters(int row, CFilterList* filters)
{
    if (!filters || !IsDataGridRow(row))
        return false;
    bool visible = true;
    for (CCellFilterList* list = filters->GetFirst(); list; list = filters->GetNext()) {
        visible = true;
        // Within a list the last filter that could be evaluated decides.
        for (CCellFilter* filter = list->GetFirst(); filter; filter = list->GetNext()) {
            auto def = m_mapDataColumns.find(filter->GetColumnId());
            if (def == m_mapDataColumns.end() || def->second.m_eType != filter->GetKind())
                continue;
            CCellHolder holder(filter->GetColumnId(), filter->GetKind());
            if (!ReadCell(holder, def->second.m_iGridColumn, row))
                continue;
            // A match hides the row, provided the list is active; in an inactive list an evaluated
            // filter leaves it visible.
            visible = !(list->m_bActive && filter->Matches(holder.GetCell()));
        }
        SSShowRow(m_pSheet, row, visible);
        if (!visible)
            break;
    }
    return !visible;
}

void CDlgOutputSpreadContainer::ApplyFiltersToAllRows(CFilterList* filters)
{
    if (!m_pSheet || !filters)
        return;
    CWaitCursor wait;
    const int last = LastDataGridRow();
    for (int row = m_iLastHeaderRow + 1; row <= last; ++row) {
        ApplyFilters(row, filters);
        if (!m_bOutputBlocked)
            FitColumns(false);
    }
}

void CDlgOutputSpreadContainer::ClearData(bool resetAll)
{
    if (!m_pSheet || GridRows() == 0)
        return;
    CWaitCursor wait;
    if (resetAll) {
        m_bMarginRow = false;
        m_dMarginRowHeight = -1.0;
        // Must precede the row cut below, which keeps m_iLastHeaderRow rows. Of 50 rows with 2
        // header rows, 2 remain normally and none with resetAll.
        m_iHeaderRowCount = m_iFirstHeaderRow = m_iLastHeaderRow = 0;
    }
    // The minimum keeps the call from enlarging a grid that has fewer rows than the headers claim.
    // The cut also takes the empty input row, so EnsureEmptyLastRow has to follow.
    SSSetMaxRows(m_pSheet, std::min(GridRows(), m_iLastHeaderRow));
    EnsureEmptyLastRow();
    FitColumns(false);
    ScrollToTop();
}

int CDlgOutputSpreadContainer::GetRowCount() const
{
    if (!m_pSheet)
        return -1;
    // Counts data rows alone, whereas GetTotalRows includes the header rows; both give -1 without
    // a grid.
    return std::max(0, LastDataGridRow() - m_iLastHeaderRow);
}

int CDlgOutputSpreadContainer::GetTotalRows() const
{
    return m_pSheet ? LastDataGridRow() : -1;
}

bool CDlgOutputSpreadContainer::IsDataRow(int dataRow) const
{
    return m_pSheet && dataRow >= 1 && IsDataGridRow(m_iLastHeaderRow + dataRow);
}

// Rebuilds the cells of one row from the grid, each with the kind of its default cell in
// m_mapDataCells. Entries already in cells are replaced by id, and ids not met here stay, so a
// reused map can hold older cells.
bool CDlgOutputSpreadContainer::GetRow(RowCells& cells, int dataRow, qint32 lastColumnId) const
{
    if (!IsDataRow(dataRow))
        return false;
    const int row = m_iLastHeaderRow + dataRow;
    // The upper bound makes lastColumnId inclusive: with ids 1, 2 and 4, a limit of 2 or 3 reads
    // columns 1 and 2.
    for (auto it = m_mapDataCells.begin(), end = m_mapDataCells.upper_bound(lastColumnId); it != end; ++it) {
        const auto& [id, defaultCell] = *it;
        auto def = m_mapDataColumns.find(id);
        if (def == m_mapDataColumns.end() || !defaultCell)
            continue;
        const int col = def->second.m_iGridColumn;
        switch (defaultCell->m_eKind) {
        case CK_TEXT: cells[id] = std::make_unique<CCellText>(id, m_pSheet->GetCellText(col, row)); break;
        case CK_NUMBER:
            cells[id] = std::make_unique<CCellNumber>(id, m_pSheet->GetCellText(col, row), def->second.m_iPhysType,
                                                      def->second.m_iDigits, def->second.m_iDecimals);
            break;
        case CK_BITMAP: {
            auto cell = std::make_unique<CCellBitmap>(id);
            cell->m_iBitmapId = qint32(m_pSheet->GetCellParam(col, row));
            cells[id] = std::move(cell);
            break;
        }
        case CK_PARAM: {
            auto cell = std::make_unique<CCellParam>(id);
            cell->m_iParam = qint32(m_pSheet->GetCellParam(col, row));
            cells[id] = std::move(cell);
            break;
        }
        default: break;
        }
    }
    return true;
}

bool CDlgOutputSpreadContainer::GetFirstRow(RowCells& cells, int* dataRow, qint32 lastColumnId)
{
    // The position is a member shared with GetNextRow, so one walk at a time is possible on a
    // container. The row number is handed out even when the result is false.
    m_iRowIterator = 1;
    if (dataRow)
        *dataRow = 1;
    return GetRow(cells, 1, lastColumnId);
}

bool CDlgOutputSpreadContainer::GetNextRow(RowCells& cells, int* dataRow, qint32 lastColumnId)
{
    ++m_iRowIterator;
    if (dataRow)
        *dataRow = m_iRowIterator;
    return GetRow(cells, m_iRowIterator, lastColumnId);
}

bool CDlgOutputSpreadContainer::ClearColumnCells(qint32 columnId, int firstDataRow, int lastDataRow)
{
    const CColumnDef* def = nullptr;
    if (!m_pSheet || !DataColumnAt(columnId, &def) || firstDataRow < 1)
        return false;
    if (lastDataRow == -1)
        lastDataRow = firstDataRow;
    if (lastDataRow < firstDataRow)
        return false;
    // The whole range is checked before the first write, so a bad row in it leaves the cells
    // unchanged. A parameter column passes the checks and returns true with its values kept.
    for (int n = firstDataRow; n <= lastDataRow; ++n)
        if (!IsDataRow(n))
            return false;
    const int col = def->m_iGridColumn;
    const int row1 = m_iLastHeaderRow + firstDataRow, row2 = m_iLastHeaderRow + lastDataRow;
    if (def->m_eType == CK_TEXT || def->m_eType == CK_NUMBER)
        WriteTextCell(QString(), col, row1, row2, &def->m_Font);
    else if (def->m_eType == CK_BITMAP)
        for (int row = row1; row <= row2; ++row)
            WriteBitmapCell(CCellBitmap(columnId), *def, row);
    return true;
}

bool CDlgOutputSpreadContainer::SetRangeBackColor(qint32 columnId1, qint32 columnId2, int firstDataRow,
                                                  int lastDataRow, quint32 colour, bool fixed)
{
    const CColumnDef *first = nullptr, *second = nullptr;
    if (!m_pSheet || !DataColumnAt(columnId1, &first) || !DataColumnAt(columnId2, &second))
        return false;
    // Rows and columns may be given in either order; the columns are sorted by grid position, not
    // by id.
    if (firstDataRow > lastDataRow)
        std::swap(firstDataRow, lastDataRow);
    for (int n = firstDataRow; n <= lastDataRow; ++n)
        if (!IsDataRow(n))
            return false;
    const int col1 = std::min(first->m_iGridColumn, second->m_iGridColumn);
    const int col2 = std::max(first->m_iGridColumn, second->m_iGridColumn);
    return m_pSheet->SetBackColor(col1, m_iLastHeaderRow + firstDataRow, col2, m_iLastHeaderRow + lastDataRow, colour,
                                  fixed);
}

void CDlgOutputSpreadContainer::GridRowToDataRow(int* row) const
{
    // With m_iLastHeaderRow at 2, grid row 5 becomes 3, and rows 1 and 2 become -1.
    if (row)
        *row = *row > m_iLastHeaderRow ? *row - m_iLastHeaderRow : -1;
}

bool CDlgOutputSpreadContainer::ScrollToTop()
{
    return m_pSheet && SSShowCell(m_pSheet, 1, 1, kShowTopLeft);
}

// Text tips

void CDlgOutputSpreadContainer::AddCellTextTip(CCellBase* cell, int dataRow, const QString& tip)
{
    if (!cell)
        return;
    // The tip is set on the caller's cell too, before the stored cell is made from it. The map
    // owns that new cell and is keyed by grid row, since OnTextTipFetch looks up the row the grid
    // reports. A second tip for the same place replaces the first.
    cell->m_strTextTip = tip;
    m_mapTextTips[m_iLastHeaderRow + dataRow][cell->m_iColumnId] = std::make_unique<CCellBase>(cell);
}

void CDlgOutputSpreadContainer::ClearTextTips()
{
    m_mapTextTips.clear();
}

void CDlgOutputSpreadContainer::OnTextTipFetch(CGridTextTipNotify& notify)
{
    if (!m_bTextTips || m_mapTextTips.empty())
        return;
    auto row = m_mapTextTips.find(notify.Row);
    if (row == m_mapTextTips.end())
        return;
    // Tips are stored by column id while the grid reports a column number, so the id is searched
    // first. If no tip is found, notify is left untouched.
    for (const auto& [id, def] : m_mapDataColumns) {
        if (def.m_iGridColumn != notify.Col)
            continue;
        auto cell = row->second.find(id);
        if (cell == row->second.end() || !cell->second)
            return;
        const QString tip = cell->second->GetTextTip().left(kTipTextMax);
        notify.Show = 1;
        notify.MultiLine = 2;
        notify.Width = qint16(m_pSheet->GetTipTextWidth(tip));
        notify.Text = tip;
        notify.Reserved = 0;
        return;
    }
}
