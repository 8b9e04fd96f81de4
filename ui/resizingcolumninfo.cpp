/*
 * Turns the grid's mouse events into column widths. AddColumns has Register build a record and a
 * hot zone for each visible column; OnMouseMove looks the pointer up in those zones and makes the
 * found record m_pActive, which press, drag line and release all work on. EndDrag and AutoFit set
 * the width and call Refresh, since a new width shifts the zones of the columns to its right. The
 * zones and m_pActive point into m_Records, so the hover has to end before the records are freed.
 * SetResizingParams must precede AddColumns if its border switch is to count, because Register
 * draws the borders.
 */
#include "ui/resizingcolumninfo.h"

#include "platform/ui/winmessage.h"
#include "ui/ssheet.h"
#include "ui/viewdescription.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>

CResizingColumnInfo::CResizingColumnInfo(CSheetDescription* owner) : m_pOwner(owner) {}

CResizingColumnInfo::~CResizingColumnInfo()
{
    // The line is a child of the grid's viewport, which may have deleted it already; the QPointer
    // then reads null and the delete does nothing.
    delete m_pLine.data();
}

CSSheet* CResizingColumnInfo::Grid() const
{
    return m_pOwner ? m_pOwner->GetSSheetPointer() : nullptr;
}

void CResizingColumnInfo::SetResizingParams(bool enabled, bool autoFitOff, int autoFitFirstRow, int autoFitLastRow,
                                            bool drawBorders)
{
    if (!Grid())
        return;
    m_bEnabled = enabled;
    m_bAutoFitOnDblClk = !autoFitOff;
    m_iAutoFitFirstRow = autoFitFirstRow;
    m_iAutoFitLastRow = autoFitLastRow;
    m_bDrawBorders = drawBorders;
}

bool CResizingColumnInfo::Register(int col, int bandFirstRow, int bandLastRow)
{
    CSSheet* grid = Grid();
    if (!grid)
        return false;
    // Noted before the hidden test: a hidden column gets no record or zone now, but a Refresh that
    // rebuilds the zones tries it again and finds it if it is visible by then.
    m_Registered.append(col);
    if (SSIsColHidden(grid, col))
        return true;
    const CSheetRect rect = grid->GetCellRectInPixels(col, bandFirstRow);
    m_Records.push_back(std::make_unique<CColumn>());
    CColumn* record = m_Records.back().get();
    record->ID = col;
    record->Left = rect.left;
    // A right edge at 180 gives the positions 177 to 183; an edge at 1 gives 0 to 4.
    for (int x = std::max(0, rect.right - m_iHalfWidth); x <= rect.right + m_iHalfWidth; ++x)
        if (!m_HotZones.contains(x))
            m_HotZones.insert(x, record);
    if (m_bDrawBorders && bandFirstRow >= 1)
        grid->SetBorder(col, bandFirstRow, col, bandLastRow, true, SS_BORDER_RIGHT, SS_BORDER_STYLE_SOLID,
                        BORDER_COLOUR);
    return true;
}

bool CResizingColumnInfo::AddColumns(int colA, int colB, int bandFirstRow, int bandLastRow, bool setBand)
{
    CSSheet* grid = Grid();
    if (!grid || colA < 1 || colB < 1 || bandFirstRow < 1)
        return false;
    int first = bandFirstRow, last = bandLastRow == -1 ? bandFirstRow : bandLastRow;
    if (last < 1)
        return false;
    if (first > last)
        std::swap(first, last);
    const int col1 = std::min(colA, colB), col2 = std::max(colA, colB);
    if (last > SSGetMaxRows(grid) || col2 > SSGetMaxCols(grid))
        return false;
    // A band row of 0 means no band is set yet. Once one is, further columns must name the same
    // rows, because there is a single pixel band for all of them.
    if (m_iBandFirstRow != 0 && (first != m_iBandFirstRow || last != m_iBandLastRow))
        return false;
    for (int col = col1; col <= col2; ++col)
        Register(col, first, last);
    if (setBand) {
        m_iBandTop = grid->GetCellRectInPixels(col1, first).top;
        m_iBandBottom = grid->GetCellRectInPixels(col1, last).bottom;
        m_iBandFirstRow = first;
        m_iBandLastRow = last;
    }
    return true;
}

void CResizingColumnInfo::FreeRecords()
{
    m_HotZones.clear();
    m_Records.clear();
}

void CResizingColumnInfo::Refresh()
{
    if (m_HotZones.isEmpty())
        return;
    // The records go: nothing may point at them.
    if (m_pActive) {
        // Line, cursor and m_pActive are put back while the active record still exists; EndHover
        // writes to it.
        if (m_pActive->IsResizing)
            RestorePixels();
        EndHover();
    }
    // A copy, because Register appends each column to m_Registered again while the loop runs.
    const QList<int> columns = m_Registered;
    FreeRecords();
    m_Registered.clear();
    for (int col : columns)
        Register(col, m_iBandFirstRow, m_iBandLastRow);
}

void CResizingColumnInfo::ClearState()
{
    if (m_pActive)
        RestorePixels();
    EndHover();
    m_iBandTop = m_iBandBottom = 0;
    m_iBandFirstRow = m_iBandLastRow = 0;
    FreeRecords();
    m_Registered.clear();
    m_iLineHeight = -1;
}

void CResizingColumnInfo::Reset()
{
    EndHover();
    FreeRecords();
    m_Registered.clear();
    m_bDrawBorders = true;
    m_iBandTop = m_iBandBottom = 0;
    m_iBandFirstRow = m_iBandLastRow = 0;
    m_iAutoFitFirstRow = m_iAutoFitLastRow = 0;
    m_bEnabled = false;
    m_bAutoFitOnDblClk = false;
    m_iHalfWidth = HOT_ZONE_HALF_WIDTH;
    m_iHysteresis = HYSTERESIS;
    m_iMinWidth = MINIMUM_WIDTH;
    m_bBandRowsInAutoFit = true;
    m_bCursorSaved = false;
    m_SavedCursor.reset();
    delete m_pLine.data();
    m_iLineHeight = -1;
    if (CSSheet* grid = Grid())
        grid->UnregisterAllNotifications(grid);
}

int CResizingColumnInfo::HotZoneColumn(int sheetX) const
{
    const CColumn* record = m_HotZones.value(sheetX, nullptr);
    return record ? record->ID : -1;
}

int CResizingColumnInfo::ScrollOffset() const
{
    CSSheet* grid = Grid();
    if (!grid || !SSIsHorizontalScrollBarVisible(grid))
        return 0;
    int col = 0, row = 0;
    SSGetTopLeftCell(grid, &col, &row);
    // If the first scrolled column starts at sheet x 130 and the frozen columns are 50 pixels
    // wide, 80 pixels are scrolled away.
    int offset = grid->GetCellRectInPixels(col, row).left;
    const int frozen = grid->GetFrozenCols();
    for (int c = 1; c <= frozen; ++c)
        offset -= std::max(0, grid->GetColWidthInPixels(c));
    return offset;
}

int CResizingColumnInfo::OnMouseEvent(int kind, int col, int row, int x, int y)
{
    CSSheet* grid = Grid();
    if (!m_bEnabled || !grid)
        return 0;
    switch (kind) {
    case 0:
        OnMouseMove(x, y);
        break;
    case 1:
        // Without an active record the press was outside the zones and does nothing. With one, the
        // capture keeps the mouse events coming when the pointer leaves the grid during the drag.
        if (m_pActive) {
            grid->SetCapture();
            m_pActive->IsResizing = true;
            m_pActive->PrevPos = 0;
            StartDrag();
        }
        break;
    case 2:
        if (m_bAutoFitOnDblClk)
            AutoFit(col, row, x, y);
        break;
    case 3:
        // Only gives up the capture; the width is set when its loss arrives as kind 6.
        if (m_pActive)
            grid->ReleaseCapture();
        break;
    case 6:
        if (m_pActive && m_pActive->IsResizing)
            EndDrag();
        break;
    default:
        break;
    }
    return 0;
}

void CResizingColumnInfo::OnMouseMove(int x, int y)
{
    CSSheet* grid = Grid();
    if (!grid)
        return;
    const int offset = ScrollOffset();
    const int s = x + offset;
    if (m_pActive && m_pActive->IsResizing) {
        m_pActive->ScrollOffset = offset;
        // With the line at 200 and a hysteresis of 2 the positions 198 to 202 leave it there and
        // 203 moves it. A column starting at 100 with a minimum of 20 takes no position below 120,
        // so the line then stays where it was.
        const bool away = s < std::max(m_pActive->PrevPos - m_iHysteresis, 0) || s > m_pActive->PrevPos + m_iHysteresis;
        if (away && s >= m_pActive->Left + m_iMinWidth) {
            m_pActive->CurPos = s;
            DrawLine();
        }
        return;
    }
    if (m_iBandTop <= y && y <= m_iBandBottom && m_HotZones.contains(s)) {
        if (!m_pActive) {
            // The old cursor is read before it is replaced, and only on entering a zone; reading
            // it again on the next move would save the resize cursor as the one to restore.
            SSGetCursor(grid, SS_CURSOR_CELLS, &m_SavedCursor);
            m_bCursorSaved = true;
            std::optional<QCursor> resize;
            SSGetCursor(grid, SS_CURSOR_COLRESIZE, &resize);
            SSSetCursor(grid, SS_CURSOR_CELLS, resize ? *resize : QCursor(Qt::SplitHCursor));
            m_bHovering = true;
            m_pActive = m_HotZones.value(s);
        }
        m_pActive->CurPos = s;
        m_pActive->ScrollOffset = offset;
        return;
    }
    if (m_pActive)
        EndHover();
}

void CResizingColumnInfo::EndHover()
{
    if (m_bCursorSaved) {
        if (CSSheet* grid = Grid())
            SSSetCursor(grid, SS_CURSOR_CELLS, m_SavedCursor);
        m_bCursorSaved = false;
        m_SavedCursor.reset();
    }
    m_bHovering = false;
    if (m_pActive) {
        m_pActive->PrevPos = 0;
        m_pActive->CurPos = 0;
    }
    m_pActive = nullptr;
}

void CResizingColumnInfo::StartDrag()
{
    DrawLine();
}

void CResizingColumnInfo::DrawLine()
{
    CSSheet* grid = Grid();
    if (!grid || !m_pActive)
        return;
    // Measured at the first drawing and kept until ClearState or Reset sets it back to -1.
    if (m_iLineHeight < 0)
        m_iLineHeight = std::max(0, grid->GetSheetSizeInPixels(false).bottom - m_iBandTop);
    if (!m_pLine) {
        // A widget of its own over the cells: moving it leaves the grid's painting alone.
        m_pLine = new QWidget(grid->viewport());
        m_pLine->setObjectName(QStringLiteral("ResizingColumnLine"));
        m_pLine->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pLine->setAutoFillBackground(true);
        QPalette palette = m_pLine->palette();
        palette.setColor(QPalette::Window, Qt::black);
        m_pLine->setPalette(palette);
    }
    m_pLine->setGeometry(m_pActive->CurPos - m_pActive->ScrollOffset, m_iBandTop, 1, m_iLineHeight);
    m_pLine->show();
    m_pLine->raise();
    m_pActive->PrevPos = m_pActive->CurPos;
}

void CResizingColumnInfo::RestorePixels()
{
    if (m_pLine)
        m_pLine->hide();
}

void CResizingColumnInfo::EndDrag()
{
    CSSheet* grid = Grid();
    if (!grid || !m_pActive)
        return;
    m_pActive->IsResizing = false;
    RestorePixels();
    // Copied out because EndHover clears m_pActive and Refresh frees the record, while the message
    // still needs the column.
    const int col = m_pActive->ID;
    // Both ends count: a left edge at 100 and the pointer at 180 give a width of 81.
    SSSetColWidthInPixels(grid, col, m_pActive->CurPos - m_pActive->Left + 1);
    EndHover();
    Refresh();
    SendMessageToDescendants(grid->window(), WM_SS_COLWIDTHCHANGED, quintptr(GetDlgCtrlID(grid)), col);
}

void CResizingColumnInfo::AutoFit(int col, int row, int x, int y)
{
    (void)col;
    (void)row;
    CSSheet* grid = Grid();
    if (!grid || m_iAutoFitFirstRow == 0 || m_iAutoFitLastRow == 0)
        return;
    int fit = -1;
    // An earlier click can have ended in EndDrag, which clears the hover, so the double click may
    // find no active record; the column is then looked up from the cell.
    if (m_pActive) {
        if (m_pActive->IsResizing)
            return;
        fit = m_pActive->ID;
        EndHover();
    } else {
        // The cell under the pointer in client coordinates; its edge is compared in sheet x.
        int c = -1, r = -1;
        SSGetCellFromPixel(grid, x, y, &c, &r);
        if (c < 1 || r < m_iBandFirstRow || r > m_iBandLastRow || m_iBandFirstRow == 0)
            return;
        if (!m_HotZones.contains(grid->GetCellRectInPixels(c, r).right))
            return;
        fit = c;
    }
    // Starts at the minimum, so a column whose cells are all empty shrinks to it. The auto-fit
    // rows may be given in either order, and the band's rows join them unless switched off.
    int width = m_iMinWidth;
    QList<int> rows;
    for (int r = std::min(m_iAutoFitFirstRow, m_iAutoFitLastRow); r <= std::max(m_iAutoFitFirstRow, m_iAutoFitLastRow); ++r)
        rows.append(r);
    if (m_bBandRowsInAutoFit && m_iBandFirstRow != 0)
        for (int r = m_iBandFirstRow; r <= m_iBandLastRow; ++r)
            rows.append(r);
    for (int r : rows) {
        QString text;
        if (SSGetData(grid, fit, r, &text) <= 0 || text.isEmpty())
            continue;
        double w = 0, h = 0;
        if (SSGetMaxTextCellSize(grid, fit, r, &w, &h))
            width = std::max(width, SSColWidthToLogUnits(grid, w));
    }
    SSSetColWidthInPixels(grid, fit, width);
    Refresh();
    PostWindowMessage(grid, WM_SS_COLWIDTHCHANGED, quintptr(GetDlgCtrlID(grid)), fit);
}

void CResizingColumnInfo::DumpHotZones(const QString& title) const
{
    qCDebug(lcSheetDescription).noquote() << title;
    for (auto it = m_HotZones.constBegin(); it != m_HotZones.constEnd(); ++it) {
        const CColumn* c = it.value();
        qCDebug(lcSheetDescription).noquote()
            << QString::asprintf("\ty: %d|ID: %d|Left: %d|IsResizing: %d|PrevPos: %d|CurPos: %d", it.key(), c->ID,
                                 c->Left, int(c->IsResizing), c->PrevPos, c->CurPos);
    }
    qCDebug(lcSheetDescription).noquote() << "";
}
