// The output grid container: row highlight, block and row selection, editing (the empty input
// row turning into a data row) and the clipboard texts.
#include "batch/output/dlgoutputspreadcontainer.h"

#include "platform/ui/ssgrid.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

using namespace DlgOutputHelper;

namespace {

// The text colour value handed with every row highlight; the grid gives it its meaning.
constexpr quint32 kHighlightText = 0x8000FFFF;
// Saving and clearing are called with the same mask, so what a clear takes away is what the save
// before it has kept.
constexpr int kAllSelections = SS_SELSTATE_ROWS | SS_SELSTATE_BLOCK;

// Escapes for element text, which is where CopyCellText's result ends up in the spreadsheet
// document; quotes pass unchanged, so the result does not suit an attribute value. Going over the
// source once means that the ampersand of an escape just written is not escaped again.
QString XmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

// The pasted text's lines (LF, a CR before it dropped; one empty last line is no line) and
// their tab fields, empty ones kept, so that an empty spreadsheet cell keeps its place.
std::vector<QStringList> PastedLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    // Text that ends in LF splits into one entry too many, and empty text into a single empty
    // entry. Dropping that last entry leaves no lines at all for empty text, which PasteText
    // answers with 4.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    std::vector<QStringList> fields;
    fields.reserve(size_t(lines.size()));
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // An empty line still yields one empty field. For a TAB b CR LF, CR LF, c LF the result is
        // three lines with 2, 1 and 1 fields.
        fields.push_back(line.split(u'\t'));
    }
    return fields;
}

} // namespace

// Stops at the first excess, so an oversized text is read no further than the point where a limit
// is passed. The field limit holds for each line by itself, not for the whole text.
bool CDlgOutputSpreadContainer::WithinPasteLimits(const QString& text)
{
    // Counted where PastedLines would split: the paste that follows splits the text itself, and
    // ten thousand lines are not split twice. A last empty line is no line.
    qsizetype lines = 0;
    // A line has one field more than it has tabs, so the count starts at 1 here and again after
    // each LF: two tabs make 3 fields.
    qsizetype fields = 1;
    for (const QChar ch : text) {
        if (ch == u'\t') {
            if (++fields > kMaxPasteFields)
                return false;
        } else if (ch == u'\n') {
            if (++lines > kMaxPasteRows)
                return false;
            fields = 1;
        }
    }
    // The last line may lack its LF: a LF b counts one line in the loop and gets its second here.
    // This step can lift the count past the limit after the loop's own test, hence the comparison
    // in the return.
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        ++lines;
    return lines <= kMaxPasteRows;
}

// ---- Row highlight --------------------------------------------------------------------------------

bool CDlgOutputSpreadContainer::SelectDataRow(int dataRow, bool scroll)
{
    // Data rows count from 1 below the headers: with m_iLastHeaderRow at 2, data row 3 is grid row
    // 5.
    const int row = m_iLastHeaderRow + dataRow;
    if (!m_pSheet || dataRow < 1 || !(RowKind(row) & RK_DATA))
        return false;
    // The old highlight has to go before the new one is set. It also goes when no grid columns are
    // mapped or an edge column is not a data column; the method then returns true without setting
    // a new highlight.
    m_pSheet->UnSelectRow(-1, true, false);
    if (m_mapGridColumns.empty())
        return true;
    // The highlight runs from the lowest to the highest mapped grid column, and both must belong
    // to data columns for it to be drawn.
    const auto first = m_mapGridColumns.begin();
    const auto last = std::prev(m_mapGridColumns.end());
    if (m_mapDataColumns.count(first->second) && m_mapDataColumns.count(last->second)) {
        m_pSheet->SelectRow(row, first->first, last->first, m_crSelection, kHighlightText);
        if (scroll)
            SSShowCell(m_pSheet, first->first, row, 0);
    }
    return true;
}

// Takes a grid row, unlike SelectDataRow. Each column flagged m_bRowHighlight is selected by
// itself, one column wide, so a column without the flag leaves a gap in the highlight.
bool CDlgOutputSpreadContainer::SelectHeaderRow(int gridRow)
{
    // ClearData with resetAll sets the header count and both bounds to 0, and grid row 0 would
    // then pass the range test; the count keeps it out.
    if (!m_pSheet || m_iHeaderRowCount < 1 || gridRow < m_iFirstHeaderRow || gridRow > m_iLastHeaderRow)
        return false;
    m_pSheet->UnSelectRow(-1, true, false);
    for (const auto& [id, def] : m_mapHeaderColumns)
        if (def.m_bRowHighlight)
            m_pSheet->SelectRow(gridRow, def.m_iGridColumn, def.m_iGridColumn, m_crSelection, kHighlightText);
    return true;
}

// Gives the selected row as a data row. With no row selected, more than one, or one whose kind
// lacks RK_DATA, the result is false and dataRow is -1.
bool CDlgOutputSpreadContainer::GetSelectedDataRow(int* dataRow)
{
    if (!m_pSheet || !dataRow)
        return false;
    *dataRow = -1;
    QList<int> rows;
    m_pSheet->GetSelectedRows(&rows);
    if (rows.size() != 1 || !(RowKind(rows.front()) & RK_DATA))
        return false;
    *dataRow = rows.front() - m_iLastHeaderRow;
    return true;
}

// A click above the first header row changes nothing. Data rows are selected without scrolling,
// since a clicked row is already in view.
void CDlgOutputSpreadContainer::HighlightOnClick(int row)
{
    if (row >= m_iFirstHeaderRow && row <= m_iLastHeaderRow && m_iHeaderRowCount > 0)
        SelectHeaderRow(row);
    else if (row > m_iLastHeaderRow)
        SelectDataRow(row - m_iLastHeaderRow, false);
}

// This and the next two form a bracket around changes to the rows: save, clear, change, restore.
// OnEditModeNotify follows that order on the grid directly.
bool CDlgOutputSpreadContainer::SaveSelections(int flags) { return m_pSheet && m_pSheet->SaveSelectionState(flags); }

bool CDlgOutputSpreadContainer::ClearSelections(int flags) { return m_pSheet && m_pSheet->ClearSelectionState(flags); }

bool CDlgOutputSpreadContainer::RestoreSelections() { return m_pSheet && m_pSheet->RestoreSelectionState(); }

// ---- Block selection -----------------------------------------------------------------------------

bool CDlgOutputSpreadContainer::EnableBlockSelection(bool on, qint16 borderStyle, quint32 borderColour)
{
    if (!m_pSheet)
        return false;
    m_pSheet->EnableBlockSelection(on, borderStyle, borderColour);
    return true;
}

// A block the grid may still hold does not count while block selection is switched off.
bool CDlgOutputSpreadContainer::HasSelection()
{
    return m_pSheet && m_pSheet->IsBlockSelectionEnabled() && m_pSheet->HasBlockSelection();
}

// Returns the block with its corners in order, whichever way it was drawn: columns 5 to 3 and rows
// 9 to 12 become columns 3 to 5 and rows 9 to 12. SelectionHasText relies on this, as its loops
// count upwards.
bool CDlgOutputSpreadContainer::GetSelectionGridRange(int* col1, int* row1, int* col2, int* row2)
{
    if (!m_pSheet || !m_pSheet->IsBlockSelectionEnabled() || !col1 || !row1 || !col2 || !row2 ||
        !m_pSheet->GetBlockSelection(col1, row1, col2, row2))
        return false;
    if (*col1 > *col2)
        std::swap(*col1, *col2);
    if (*row1 > *row2)
        std::swap(*row1, *row2);
    return true;
}

// On failure both ids are -1, while the row outputs are left as they were. The rows are converted
// by plain subtraction, so a block reaching into the headers gives rows below 1: grid row 2 with
// m_iLastHeaderRow at 2 becomes 0.
bool CDlgOutputSpreadContainer::GetSelection(qint32* columnId1, int* dataRow1, qint32* columnId2, int* dataRow2)
{
    if (!columnId1 || !dataRow1 || !columnId2 || !dataRow2)
        return false;
    *columnId1 = *columnId2 = -1;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (!GetSelectionGridRange(&c1, &r1, &c2, &r2) || !m_mapGridColumns.count(c1) || !m_mapGridColumns.count(c2))
        return false;
    *columnId1 = m_mapGridColumns.at(c1);
    *columnId2 = m_mapGridColumns.at(c2);
    *dataRow1 = r1 - m_iLastHeaderRow;
    *dataRow2 = r2 - m_iLastHeaderRow;
    return true;
}

// Both column ids must pass DataColumnAt. The rows are turned into grid rows without a range check
// here, so the grid's own answer is what the caller gets for them.
bool CDlgOutputSpreadContainer::SetSelection(qint32 columnId1, int dataRow1, qint32 columnId2, int dataRow2)
{
    const CColumnDef *first = nullptr, *last = nullptr;
    if (!m_pSheet || !m_pSheet->IsBlockSelectionEnabled() || !DataColumnAt(columnId1, &first) ||
        !DataColumnAt(columnId2, &last))
        return false;
    return m_pSheet->SetBlockSelection(first->m_iGridColumn, m_iLastHeaderRow + dataRow1, last->m_iGridColumn,
                                       m_iLastHeaderRow + dataRow2, false);
}

bool CDlgOutputSpreadContainer::SelectAll()
{
    // Without a row below the headers there is nothing to select. LastDataGridRow leaves out the
    // empty input row, so that row alone does not count.
    if (!m_pSheet || !m_pSheet->IsBlockSelectionEnabled() || m_mapDataColumns.empty() ||
        LastDataGridRow() <= m_iLastHeaderRow)
        return false;
    int col1 = -1, col2 = -1;
    // The first and the last column flagged m_bBlockSelect, in the map's order, give the two
    // edges. The block is one rectangle, so the flag of a column between them has no influence.
    for (const auto& [id, def] : m_mapDataColumns)
        if (def.m_bBlockSelect) {
            if (col1 == -1)
                col1 = def.m_iGridColumn;
            col2 = def.m_iGridColumn;
        }
    if (col1 == -1)
        return false;
    return m_pSheet->SetBlockSelection(col1, m_iLastHeaderRow + 1, col2, LastDataGridRow(), true);
}

// Differs from ClearSelection just in the true passed to the grid.
bool CDlgOutputSpreadContainer::CollapseSelectionToAnchor()
{
    if (!m_pSheet || !m_pSheet->IsBlockSelectionEnabled())
        return false;
    m_pSheet->ClearBlockSelection(true);
    return true;
}

bool CDlgOutputSpreadContainer::ClearSelection()
{
    if (!m_pSheet || !m_pSheet->IsBlockSelectionEnabled())
        return false;
    m_pSheet->ClearBlockSelection(false);
    return true;
}

// Looks for the first non-empty cell in a text or number column and stops there. Bitmap and
// parameter columns are passed over, so a block made up of those alone gives false.
bool CDlgOutputSpreadContainer::SelectionHasText()
{
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (!GetSelectionGridRange(&c1, &r1, &c2, &r2))
        return false;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            const CColumnDef* def = DataDefAtGridColumn(c);
            if (def && (def->m_eType == CK_TEXT || def->m_eType == CK_NUMBER) && SSGetDataLen(m_pSheet, c, r) > 0)
                return true;
        }
    return false;
}

// The point is in this container's coordinates; the grid is asked in global ones.
bool CDlgOutputSpreadContainer::IsPointInSelection(QPoint point)
{
    return m_pSheet && m_pSheet->IsPointInBlockSelection(mapToGlobal(point));
}

// Writes an empty text over the whole rectangle. The column flags, m_bEditable among them, are not
// consulted here.
bool CDlgOutputSpreadContainer::ClearSelectedCells()
{
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    return GetSelectionGridRange(&c1, &r1, &c2, &r2) && SSSetDataRange(m_pSheet, c1, r1, c2, r2, QString());
}

// ---- Row selection --------------------------------------------------------------------------------

bool CDlgOutputSpreadContainer::EnableRowSelection(bool on, qint32 columnId, quint32 colour)
{
    const CColumnDef* def = nullptr;
    if (!m_pSheet || !DataColumnAt(columnId, &def))
        return false;
    m_pSheet->EnableMouseRowSelection(on, colour);
    m_pSheet->SetRowSelectionColumn(def->m_iGridColumn);
    m_bRowSelection = on;
    return true;
}

// A row number of -1 stands for no row, and one end other than -1 is enough for a selection.
bool CDlgOutputSpreadContainer::HasRowSelection()
{
    int first = -1, last = -1;
    return m_pSheet && m_bRowSelection && m_pSheet->GetMouseSelectedRows(&first, &last) && (first != -1 || last != -1);
}

// Rows come back as data rows, with -1 for an end that lies in the header rows. The two ends are
// not put in order, so the first can be the larger.
bool CDlgOutputSpreadContainer::GetSelectedRowRange(int* dataRow1, int* dataRow2)
{
    if (!m_pSheet || !dataRow1 || !dataRow2)
        return false;
    *dataRow1 = *dataRow2 = -1;
    if (!m_pSheet->GetMouseSelectedRows(dataRow1, dataRow2))
        return false;
    GridRowToDataRow(dataRow1);
    GridRowToDataRow(dataRow2);
    return true;
}

void CDlgOutputSpreadContainer::DeleteSelectedRows()
{
    int first = -1, last = -1;
    // The range has to be read before the selection state is cleared below, because the row
    // numbers come from that selection.
    if (!HasRowSelection() || !m_pSheet->GetMouseSelectedRows(&first, &last) || first < 1 || last < 1)
        return;
    if (first > last)
        std::swap(first, last);
    m_pSheet->ClearSelectionState(kAllSelections);
    const int rows = GridRows();
    // The empty input row is no data and stays. If it was the sole row selected, nothing is
    // deleted; otherwise the range ends one row earlier.
    if (m_bEmptyRowAtEnd && last == rows && (RowKind(rows) & RK_EMPTY_INPUT)) {
        if (first == last)
            return;
        --last;
    }
    // From the bottom up, since each deletion moves the rows below it. With rows 5 to 8 selected
    // and row 8 the empty input row, rows 7, 6 and 5 go, and none of these numbers has shifted
    // when its turn comes.
    for (int r = last; r >= first; --r)
        SSDelRow(m_pSheet, r);
}

// ---- Editing --------------------------------------------------------------------------------------

bool CDlgOutputSpreadContainer::EnableCellEdit(bool on)
{
    // The grid knows a read-only option, so the value is inverted here and again in
    // IsCellEditEnabled.
    return m_pSheet && SSSetBool(m_pSheet, SS_OPT_READONLY, !on);
}

bool CDlgOutputSpreadContainer::IsCellEditEnabled() const
{
    return m_pSheet && !SSGetBool(m_pSheet, SS_OPT_READONLY);
}

bool CDlgOutputSpreadContainer::StartCellEdit()
{
    return IsCellEditEnabled() && SSSetEditMode(m_pSheet, true);
}

// The return value says whether the cell exists, and editable carries the answer from the column.
// The grid's read-only state plays no part, so a caller needs IsCellEditEnabled as well. The limit
// is GridRows and not LastDataGridRow, so the empty input row is accepted.
bool CDlgOutputSpreadContainer::IsCellEditable(qint32 columnId, int dataRow, bool* editable) const
{
    if (!editable)
        return false;
    *editable = false;
    const CColumnDef* def = nullptr;
    if (!m_pSheet || dataRow < 1 || m_iLastHeaderRow + dataRow > GridRows() || !DataColumnAt(columnId, &def))
        return false;
    *editable = def->m_bEditable;
    return true;
}

bool CDlgOutputSpreadContainer::IsColumnPastable(qint32 columnId) const
{
    const CColumnDef* def = nullptr;
    return DataColumnAt(columnId, &def) && def->m_bPaste;
}

void CDlgOutputSpreadContainer::OnEditModeNotify(int col, int row, bool starts)
{
    if (m_pSheet && m_bEmptyRowAtEnd && starts && row == GridRows() && (RowKind(row) & RK_EMPTY_INPUT)) {
        // Typing in the empty input row: it becomes a data row, a new empty row follows.
        const bool switchedOff = DisableRedraw();
        m_pSheet->SaveSelectionState(kAllSelections);
        m_pSheet->ClearSelectionState(kAllSelections);
        QString text;
        SSGetData(m_pSheet, col, row, &text);
        // The text is taken out before the insertion so that the row pushed down is empty again.
        // With the input row at grid row 8, the new data row takes number 8, the empty one becomes
        // 9, and the text goes back into row 8.
        SSSetData(m_pSheet, col, row, QString());
        AddRows(RK_DATA, row, 1, m_dDataRowHeight, true);
        SSSetData(m_pSheet, col, row, text);
        m_pSheet->RestoreSelectionState();
        if (switchedOff)
            EnableRedraw(true);
    }
    // The handler hears of both the start and the end of editing, after the rows have been
    // rearranged. It gets the column as an id but the row as a grid row.
    if (INotificationHandler* handler = HandlerOf(NE_EDITMODE))
        handler->OnEditModeChange(m_iOutputId, ColumnIdAt(col), row, starts);
}

void CDlgOutputSpreadContainer::OnKeyPressNotify(CGridKeyNotify& n)
{
    if (!m_pSheet)
        return;
    // Typed before the question showed: meant for the cell, never an answer.
    if (m_bTypingQuestionDue) {
        n.Answer = 1;
        return;
    }
    if (IsCellEditEnabled())
        return;
    const QChar typed(n.Key);
    int col = 0, row = 0;
    SSGetActiveCell(m_pSheet, &col, &row);
    const CColumnDef* def = DataDefAtGridColumn(col);
    // Keys that could not start an edit ask no question: unprintable ones, those with Ctrl or Alt,
    // and those in a header row or a column that is not editable.
    if (!typed.isPrint() || (n.Shift & (SS_CONTROL | SS_ALT)) || row <= m_iLastHeaderRow || !def || !def->m_bEditable)
        return;
    // A locked grid does not swallow the typing silently: its owner may unlock it. Asked from
    // inside the key's handling, the question would take the keys typed after this one.
    if (!HandlerOf(NE_KEYDOWN))
        return;
    n.Answer = 1;
    // Stays set until the owner has answered. Keys arriving meanwhile take the early return above,
    // so m_strTypedFirst keeps the key that asked.
    m_bTypingQuestionDue = true;
    m_strTypedFirst = QString(typed);
    // Queued, so the question runs from the event loop once this key's handling has returned. With
    // this as the context object, Qt drops the call if the container is destroyed first.
    QMetaObject::invokeMethod(this, [this] { AskTypingIntoLockedGrid(); }, Qt::QueuedConnection);
}

void CDlgOutputSpreadContainer::AskTypingIntoLockedGrid()
{
    INotificationHandler* handler = HandlerOf(NE_KEYDOWN);
    // The handler's answer may come from a dialog with its own event loop, in which the container
    // can be destroyed. No member may be touched after the call until this pointer has been
    // tested.
    QPointer<QObject> alive(this);
    const bool unlocked = handler && handler->OnTypingRefused(m_iOutputId);
    if (!alive)
        return;
    m_bTypingQuestionDue = false;
    // The owner's yes is not enough: the grid must really be unlocked by now, and an editor that
    // is already open must not receive the key on top of its own text.
    if (!unlocked || !m_pSheet || !IsCellEditEnabled() || m_pSheet->Editor())
        return;
    // The results gone, the key that asked is typed into the cell, as it would have been.
    const QChar first = m_strTypedFirst.front();
    // Qt's key codes for ASCII letters are the capitals' codes, so a typed a gives 0x41. Any other
    // character outside ASCII has key 0 and is carried by the event's text alone.
    const int key = first.toUpper().unicode() < 0x80 ? first.toUpper().unicode() : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, m_strTypedFirst);
    QApplication::sendEvent(m_pSheet, &press);
}

// ---- Clipboard texts ------------------------------------------------------------------------------

const DlgOutputHelper::CColumnDef* CDlgOutputSpreadContainer::DataDefAtGridColumn(int gridColumn) const
{
    const CColumnDef* def = nullptr;
    const qint32 id = ColumnIdAt(gridColumn);
    // Null covers both a grid column without an id and one that DataColumnAt refuses, such as the
    // first and the last grid column.
    return id >= 0 && DataColumnAt(id, &def) ? def : nullptr;
}

// Puts the corners in order in the caller's variables, which the copy loops rely on. Header rows
// may be copied; the empty input row is beyond LastDataGridRow and makes the range invalid.
bool CDlgOutputSpreadContainer::CheckCopyRange(int& col1, int& row1, int& col2, int& row2) const
{
    if (!m_pSheet || col1 < 1 || row1 < 1 || col2 < 1 || row2 < 1)
        return false;
    const int cols = GridCols(), lastRow = LastDataGridRow();
    if (col1 > cols || col2 > cols || row1 > lastRow || row2 > lastRow)
        return false;
    if (col1 > col2)
        std::swap(col1, col2);
    if (row1 > row2)
        std::swap(row1, row2);
    return true;
}

// A column that may not be copied, or holds neither text nor numbers, gives an empty string rather
// than an error.
QString CDlgOutputSpreadContainer::CopyCellText(int col, int row, bool xml) const
{
    const CColumnDef* def = DataDefAtGridColumn(col);
    if (!def || !def->m_bCopy || (def->m_eType != CK_TEXT && def->m_eType != CK_NUMBER))
        return {};
    QString text;
    SSGetData(m_pSheet, col, row, &text);
    return xml ? XmlEscaped(text) : text;
}

bool CDlgOutputSpreadContainer::CopyRangeAsText(int col1, int row1, int col2, int row2, QString* text) const
{
    if (!text || !CheckCopyRange(col1, row1, col2, row2))
        return false;
    // Emptied after the range check, so a refused range leaves the caller's text as it was.
    text->clear();
    for (int r = row1; r <= row2; ++r) {
        if (r > row1)
            text->append(QLatin1String("\r\n"));
        for (int c = col1; c <= col2; ++c) {
            const CColumnDef* def = DataDefAtGridColumn(c);
            // A column that may not be copied is left out together with its tab, whereas a bitmap
            // column with the copy flag keeps an empty field.
            if (!def || !def->m_bCopy)
                continue;
            text->append(CopyCellText(c, r, false));
            if (c != col2)
                text->append(u'\t');
        }
    }
    return true;
}

bool CDlgOutputSpreadContainer::CopyRangeAsSpreadsheetXml(int col1, int row1, int col2, int row2,
                                                          QString* text) const
{
    if (!text || !CheckCopyRange(col1, row1, col2, row2))
        return false;
    // The spreadsheet document of the 2003 XML format, line by line, CR LF after each line.
    static const char* const kHead[] = {
        "<?xml version=\"1.0\"?>",
        "<?mso-application progid=\"Excel.Sheet\"?>",
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"",
        " xmlns:o=\"urn:schemas-microsoft-com:office:office\"",
        " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"",
        " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"",
        " xmlns:html=\"http://www.w3.org/TR/REC-html40\">",
        " <Styles>",
        "  <Style ss:ID=\"Default\" ss:Name=\"Normal\">",
        "   <Alignment/>",
        "   <Borders/>",
        "   <Font/>",
        "   <Interior/>",
        "   <NumberFormat/>",
        "   <Protection/>",
        "  </Style>",
        "  <Style ss:ID=\"s66\">",
        "   <NumberFormat/>",
        "  </Style>",
        " </Styles>",
        " <Worksheet ss:Name=\"a\">",
    };
    const QLatin1String eol("\r\n");
    text->clear();
    for (const char* line : kHead)
        *text += QLatin1String(line) + eol;
    // No line end after the table's start tag: the first row follows on its line.
    *text += QStringLiteral("  <Table ss:ExpandedColumnCount=\"%1\" ss:ExpandedRowCount=\"%2\">")
                 .arg(col2 - col1 + 1)
                 .arg(row2 - row1 + 1);
    for (int r = row1; r <= row2; ++r) {
        *text += QLatin1String("   <Row>") + eol;
        // Every column of the range gets a cell, an empty one where copying is not allowed, so
        // that the rows agree with the counts in the table tag. Columns 3 to 5 and rows 4 to 9
        // give 3 and 6.
        for (int c = col1; c <= col2; ++c)
            *text += QLatin1String("    <Cell ss:StyleID=\"s66\"><Data ss:Type=\"String\">") + CopyCellText(c, r, true) +
                     QLatin1String("</Data></Cell>") + eol;
        *text += QLatin1String("   </Row>") + eol;
    }
    *text += QLatin1String("  </Table>") + eol + QLatin1String(" </Worksheet>") + eol + QLatin1String("</Workbook>") +
             eol;
    return true;
}

// Returns 0 on success, 1 for a row below 1, 2 for an unusable column, 4 for no lines, 5 for a
// first column that takes no paste, 6 for text beyond the limits or refused by the grid, and 7
// without a grid or with a negative id.
int CDlgOutputSpreadContainer::PasteText(const QString& text, qint32 columnId, int dataRow)
{
    if (!m_pSheet || columnId < 0)
        return 7;
    const CColumnDef* def = nullptr;
    if (!DataColumnAt(columnId, &def))
        return 2;
    CWaitCursor wait;
    m_pSheet->SaveSelectionState(kAllSelections);
    m_pSheet->ClearSelectionState(kAllSelections);
    const int n = GridCols();
    const int c = def->m_iGridColumn;
    if (dataRow < 1)
        return 1;
    if (c < 2 || c > n - 1)
        return 2;
    const std::vector<QStringList> lines = PastedLines(text);
    qsizetype widest = 0;
    for (const QStringList& fields : lines)
        widest = std::max(widest, fields.size());
    if (lines.empty())
        return 4;
    // Outside input: a text beyond the limits is refused before anything changes.
    if (int(lines.size()) > kMaxPasteRows || widest > kMaxPasteFields)
        return 6;
    // Fields beyond the last usable column are cut off. In a grid of 10 columns, four fields
    // pasted at column 7 would reach column 10 and end at 9.
    int lastCol = std::min(n - 1, c + int(widest) - 1);
    // The first column that takes no paste ends the range, and those left of it are still filled:
    // from column 4 with three fields and column 6 closed, lastCol becomes 5. A column without an
    // id does not end it.
    for (int col = c; col <= lastCol; ++col) {
        const qint32 id = ColumnIdAt(col);
        if (id == -1)
            continue;
        const CColumnDef* colDef = nullptr;
        if (!DataColumnAt(id, &colDef) || !colDef->m_bPaste) {
            if (col == c)
                return 5;
            lastCol = col - 1;
            break;
        }
    }
    const int row = m_iLastHeaderRow + dataRow;
    const int lastRow = row + int(lines.size()) - 1;
    const int lastData = LastDataGridRow();
    // Missing rows are added behind the last data row, ahead of an empty input row. Four lines
    // pasted at grid row 5 end at row 8; with data up to row 6, two rows are added at row 7.
    if (lastRow > lastData)
        AddRows(RK_DATA, lastData + 1, lastRow - lastData, m_dDataRowHeight, false);
    // The grid splits the original text itself; the lines parsed above served for the checks and
    // the size of the range.
    if (!SSClipIn(m_pSheet, c, row, lastCol, lastRow, text))
        return 6;
    m_pSheet->RestoreSelectionState();
    EnableRedraw(true);
    return 0;
}

// Over a header row the call succeeds with dataRow at -1, and gridRow tells which row it is. When
// it fails, the outputs keep their values.
bool CDlgOutputSpreadContainer::GetCellFromScreenPoint(QPoint screen, qint32* columnId, int* dataRow,
                                                       int* gridRow) const
{
    if (!m_pSheet || !columnId || !dataRow || !gridRow)
        return false;
    const QPoint local = m_pSheet->mapFromGlobal(screen);
    int col = 0, row = 0;
    if (!SSGetCellFromPixel(m_pSheet, local.x(), local.y(), &col, &row))
        return false;
    const qint32 id = ColumnIdAt(col);
    if (id == -1)
        return false;
    *columnId = id;
    *gridRow = row;
    *dataRow = row;
    GridRowToDataRow(dataRow);
    return true;
}
