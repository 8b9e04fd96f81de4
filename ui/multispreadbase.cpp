/*
 * Stacks spreadsheet grids below one another in a scrollable host window, or lets a single grid
 * fill it. ComputeLayout assigns unscrolled positions, UpdateScrollBars derives the bar ranges
 * from the total size, and LayOutSheets places the grids at position minus scroll offset; later
 * scrolling just moves them. Grid events arrive as posted blocks, which OnGridEvent decodes and
 * passes to the host's handlers. MergeSheetsInto copies the sheets into one target grid. The two
 * hosts, a dialog with an inner scroll area and a form view, feed in their events and call Reset
 * when destroyed.
 */
#include "ui/multispreadbase.h"

#include "platform/ui/winmessage.h"

#include <QAbstractScrollArea>
#include <QMutexLocker>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Virtual keys that scroll the host before the derived host sees them.
constexpr int kVkPageUp = 33;
constexpr int kVkPageDown = 34;
constexpr int kVkEnd = 35;
constexpr int kVkHome = 36;

// Width of the narrow target columns of a merge, in column units.
constexpr double kMergeUnit = 1.5;
// Column widths are decimals of a few digits: sums of their fractions are compared with this
// margin so that 0.6 + 0.4 counts as exactly 1.
constexpr double kWidthEpsilon = 1e-9;

} // namespace

CMultiSpreadBase::CMultiSpreadBase(bool singleGridMode) : m_bSingleGridMode(singleGridMode) {}

// The grids go before the descriptions, because the descriptions hold the pointers needed to
// delete them.
CMultiSpreadBase::~CMultiSpreadBase()
{
    DeleteGrids();
    m_Sheets.RemoveAll();
}

// Clears the pointer in the description before deleting the grid, so code reached during the
// deletion finds null there and not a dying grid. The descriptions themselves stay for the caller
// to remove.
void CMultiSpreadBase::DeleteGrids()
{
    QList<CSheetDescription*> all;
    m_Sheets.GetAllSheetDescriptions(all);
    for (CSheetDescription* sheet : all) {
        CSSheet* grid = sheet->GetSSheetPointer();
        sheet->SetSSheetPointer(nullptr);
        delete grid;
    }
}

// Without a host window just the filled flag is cleared, and the grids wait for the destructor.
void CMultiSpreadBase::Reset()
{
    m_bFilled = false;
    if (!GetWnd())
        return;
    if (QAbstractScrollArea* area = ScrollArea()) {
        SetBar(area->horizontalScrollBar(), 0, 0, 0);
        SetBar(area->verticalScrollBar(), 0, 0, 0);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    DeleteGrids();
    m_Sheets.RemoveAll();
    m_TotalLayout = {};
    m_iFixedTopMargin = 0;
}

// Lets OnSize tell a resize caused by showing or hiding a scroll bar from one that needs a new
// layout.
bool CMultiSpreadBase::IsUpdatingScrollBars() const
{
    QMutexLocker lock(&m_Lock);
    return m_bUpdatingScrollBars;
}

// Sheets

CSheetDescription* CMultiSpreadBase::CreateSSheet(int id, int after)
{
    // Returns null without a window or scroll area, for an id already in use, and in single-grid
    // mode once there is a sheet.
    QWidget* host = GetWnd();
    QAbstractScrollArea* area = host ? ScrollArea() : nullptr;
    if (!area || (m_bSingleGridMode && m_Sheets.GetCount() >= 1) || m_Sheets.HasSheetDescription(id))
        return nullptr;
    // Brings the stored Y values up to date, since the new grid's position is worked out from the
    // sheet it follows. An unknown id in after falls back on the last sheet.
    ComputeLayout();
    CSheetDescription* follow = m_Sheets.GetSheetDescription(after);
    if (!follow)
        follow = m_Sheets.GetLastSheetDescription();
    // With the sheet before it at 200 and 150 pixels high, the new one starts at 350; the first
    // sheet starts at 0.
    int y = 0;
    if (follow && follow->GetSSheetPointer())
        y = follow->GetY() + follow->GetSSheetPointer()->GetSheetSizeInPixels(false).Height();

    // The grid is created without a size. It gets its real geometry from the next LayOutSheets,
    // which this method does not call itself.
    auto* grid = new CSSheet(area->viewport());
    // Both conditions are tested before a description is added, so a failed grid can be deleted
    // with nothing pointing to it.
    if (grid->Create(SS_WS_VISIBLE, QRect(0, y, 0, 0), area->viewport(), MS_FIRST_GRID_ID + m_Sheets.GetCount()) != 1
        || !grid->IsCreated()) {
        delete grid;
        return nullptr;
    }
    CSheetDescription* sheet = m_Sheets.AddSheetDescription(id, after, grid, 0, y);
    // Subscribes the host to the new grid; its events come back as posted messages through
    // HandleGridEventMessage.
    grid->RegisterNotificationHandler(host, MS_GRID_EVENT_MASK);
    // The host's focus cell is what the user chose in a grid without an active cell: Ctrl+C copies it.
    grid->SetFocusRange([this, grid](int* col1, int* row1, int* col2, int* row2) {
        CSheetDescription* focus = nullptr;
        CSheetRect rect;
        if (!GetFocusCell(&focus, &rect) || !focus || focus->GetSSheetPointer() != grid || rect.left < 1 || rect.top < 1)
            return false;
        *col1 = rect.left, *row1 = rect.top, *col2 = rect.right, *row2 = rect.bottom;
        return true;
    });
    // Unlike the posted events, these signals are answered while the grid waits: the handlers
    // write into the notification passed by reference. With the host as context object, the
    // connections end when either side is destroyed.
    QObject::connect(grid, &TSpread::TextTipFetch, host,
                     [this, grid](CGridTextTipNotify& n) { OnGridTextTipFetch(GetDlgCtrlID(grid), n); });
    QObject::connect(grid, &TSpread::LeaveCell, host, [this](CGridLeaveCellNotify& n) { n.Answer = OnGridLeaveCell(n); });
    QObject::connect(grid, &TSpread::ContentSizeChanged, host, [this](CGridNotify& n) { n.Answer = OnGridNotify1296(); });
    return sheet;
}

// The grid is kept, just hidden, and the sheets below move up because ComputeLayout gives a hidden
// sheet no height. The layout runs even when the sheet was hidden already; false means there is no
// such sheet or it has no grid.
bool CMultiSpreadBase::HideSSheet(int id)
{
    CSheetDescription* sheet = m_Sheets.GetSheetDescription(id);
    if (!sheet || !sheet->GetSSheetPointer())
        return false;
    if (sheet->IsVisible()) {
        sheet->SetVisible(false);
        sheet->GetSSheetPointer()->hide();
    }
    RepositionSheets(true);
    return true;
}

bool CMultiSpreadBase::ShowSSheet(int id)
{
    CSheetDescription* sheet = m_Sheets.GetSheetDescription(id);
    if (!sheet || !sheet->GetSSheetPointer())
        return false;
    if (!sheet->IsVisible()) {
        sheet->SetVisible(true);
        sheet->GetSSheetPointer()->show();
    }
    // While hidden, the grid was left out of both scrolling and layout, so its old geometry may be
    // out of date until this call.
    RepositionSheets(true);
    return true;
}

// A null grid means all sheets, hidden ones included.
void CMultiSpreadBase::SetSheetsRedraw(bool on, CSSheet* grid)
{
    if (grid) {
        grid->SetRedraw(on);
        return;
    }
    QList<CSheetDescription*> all;
    m_Sheets.GetAllSheetDescriptions(all);
    for (CSheetDescription* sheet : all)
        if (CSSheet* g = sheet->GetSSheetPointer())
            g->SetRedraw(on);
}

CSSheet* CMultiSpreadBase::GetFirstSSheet() const
{
    const CSheetDescription* first = m_Sheets.GetFirstSheetDescription();
    return first ? first->GetSSheetPointer() : nullptr;
}

// Turns the window id from an event back into a sheet. The output is set to null when nothing
// matches, and may itself be null if the caller just wants the answer.
bool CMultiSpreadBase::FindSheetDescriptionByGrid(quint32 gridId, CSheetDescription** sheet) const
{
    QObject* grid = WindowFromId(gridId);
    CSheetDescription* found = nullptr;
    QList<CSheetDescription*> all;
    m_Sheets.GetAllSheetDescriptions(all);
    // The test of grid matters: a null from the lookup would otherwise equal the null pointer of a
    // sheet without a grid.
    for (CSheetDescription* s : all)
        if (grid && s->GetSSheetPointer() == grid) {
            found = s;
            break;
        }
    if (sheet)
        *sheet = found;
    return found != nullptr;
}

// Takes screen coordinates and converts them for each visible grid in turn; the first whose
// viewport contains the point wins. With no hit the sheet is null and column and row are -1. Each
// output pointer may be null.
void CMultiSpreadBase::HitTestScreenPoint(int x, int y, CSheetDescription** sheet, int* col, int* row)
{
    CSheetDescription* found = nullptr;
    int c = -1, r = -1;
    QList<CSheetDescription*> all;
    m_Sheets.GetAllSheetDescriptions(all);
    for (CSheetDescription* s : all) {
        CSSheet* grid = s->GetSSheetPointer();
        if (!s->IsVisible() || !grid)
            continue;
        const QPoint p = grid->viewport()->mapFromGlobal(QPoint(x, y));
        if (grid->viewport()->rect().contains(p)) {
            found = s;
            SSGetCellFromPixel(grid, p.x(), p.y(), &c, &r);
            break;
        }
    }
    if (sheet)
        *sheet = found;
    if (col)
        *col = c;
    if (row)
        *row = r;
}

// Layout and scrolling

void CMultiSpreadBase::ComputeLayout(QList<CSheetRect>* rects)
{
    // The total is rebuilt from zero: the widest visible sheet gives the width, the sum of the
    // heights the height. Only sizes go into rects, one for each visible sheet, so its indexes do
    // not match the sheet list when some are hidden.
    m_TotalLayout = {};
    int running = 0;
    QList<CSheetDescription*> all;
    m_Sheets.GetAllSheetDescriptions(all);
    for (CSheetDescription* sheet : all) {
        CSSheet* grid = sheet->GetSSheetPointer();
        if (!grid)
            continue;
        // A hidden sheet gets a position too but adds no height: with heights 100, 50 (hidden) and
        // 80 the positions are 0, 100 and 100, and the total is 180.
        sheet->SetPosition(sheet->GetX(), running);
        if (!sheet->IsVisible())
            continue;
        const CSheetRect size = grid->GetSheetSizeInPixels(false);
        if (rects)
            rects->append(size);
        m_TotalLayout.right = std::max(m_TotalLayout.right, size.Width());
        running += size.Height();
        m_TotalLayout.bottom += size.Height();
    }
}

QSize CMultiSpreadBase::ClientSize()
{
    QAbstractScrollArea* area = GetWnd() ? ScrollArea() : nullptr;
    return area ? area->viewport()->size() : QSize();
}

QScrollBar* CMultiSpreadBase::Bar(Qt::Orientation orientation)
{
    QAbstractScrollArea* area = GetWnd() ? ScrollArea() : nullptr;
    if (!area)
        return nullptr;
    return orientation == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
}

// Goes by the range and not by the scroll bar policy, so a bar set to 0..0 counts as not shown and
// its position is taken as 0.
bool CMultiSpreadBase::BarShown(QScrollBar* bar) const
{
    return bar && bar->isEnabled() && bar->maximum() > bar->minimum();
}

// Here maximum is the full length of the content, not the last position of the bar. A length of
// 1000 with a page of 300 gives positions 0..700.
void CMultiSpreadBase::SetBar(QScrollBar* bar, int maximum, int page, int position)
{
    // The bar's own range is the positions 0..maximum − page; its page step is the page.
    bar->setPageStep(std::max(0, page));
    bar->setRange(0, std::max(0, maximum - page));
    // Comes after the range, because the bar clamps a value to the range it has at that moment.
    bar->setValue(position);
}

// First fits the columns of those sheets for which FirstValueRowToFit gives a row above 0, then
// lays out. The order matters, since fitting can change the grid sizes the layout reads.
void CMultiSpreadBase::RepositionSheets(bool redraw)
{
    if (!GetWnd() || IsEmpty())
        return;
    QList<CSheetDescription*> fitted;
    m_Sheets.GetAllSheetDescriptions(fitted);
    for (CSheetDescription* sheet : fitted)
        if (const int firstValueRow = FirstValueRowToFit(sheet); firstValueRow > 0 && sheet->GetSSheetPointer())
            sheet->GetSSheetPointer()->FitColumnsToTexts(firstValueRow);
    LayOutSheets(redraw);
}

// Places the grids without fitting columns, which makes it the right call when a width has just
// been changed by the user.
void CMultiSpreadBase::LayOutSheets(bool redraw)
{
    QSize client = ClientSize();
    if (!GetWnd() || IsEmpty() || client.isEmpty())
        return;
    QList<CSheetRect> rects;
    ComputeLayout(&rects);
    if (!m_bSingleGridMode && !rects.isEmpty()) {
        // The bars are settled before the scroll positions are read, because a shrunken total can
        // pull a position back.
        UpdateScrollBars();
        int h = 0, v = 0;
        GetScrollPositions(&h, &v);
        QList<CSheetDescription*> all;
        m_Sheets.GetAllSheetDescriptions(all);
        for (CSheetDescription* sheet : all) {
            CSSheet* grid = sheet->GetSSheetPointer();
            if (!grid || !sheet->IsVisible())
                continue;
            const CSheetRect size = grid->GetSheetSizeInPixels(false);
            grid->SetRedraw(false);
            // The stored position is unscrolled: a sheet at 500 with the bar at 120 is placed at
            // 380.
            grid->setGeometry(sheet->GetX() - h, sheet->GetY() - v, size.Width(), size.Height());
            // Without redraw the grids are left with drawing switched off, and the caller has to
            // switch it on again, for example with SetSheetsRedraw.
            if (redraw)
                grid->SetRedraw(true);
        }
    } else if (rects.size() == 1) {
        if (CSSheet* grid = GetFirstSSheet())
            grid->setGeometry(0, 0, client.width(), client.height());
    }
}

// Works from m_TotalLayout, so ComputeLayout must have run since the last change of size. Returns
// false, with the bars untouched, when there is no client area or the total is empty.
bool CMultiSpreadBase::UpdateScrollBars()
{
    QAbstractScrollArea* area = GetWnd() ? ScrollArea() : nullptr;
    if (!area || ClientSize().isEmpty() || (m_TotalLayout.Width() == 0 && m_TotalLayout.Height() == 0))
        return false;
    {
        // The lock covers just the write. Changing the bars below can bring a resize back into
        // OnSize, which takes the same lock to read the flag.
        QMutexLocker lock(&m_Lock);
        m_bUpdatingScrollBars = true;
    }
    QScrollBar* hbar = area->horizontalScrollBar();
    QScrollBar* vbar = area->verticalScrollBar();
    // Showing or hiding a bar changes the client size: settle within a few rounds.
    for (int round = 0; round < 3; ++round) {
        // Example with bars 17 pixels thick: content 500 by 800 in a client of 510 by 600 needs
        // the vertical bar; that leaves a width of 493, so the second round adds the horizontal
        // one; the third finds the client unchanged at 493 by 583 and stops.
        const QSize client = ClientSize();
        const int oldH = BarShown(hbar) ? hbar->value() : 0;
        const int oldV = BarShown(vbar) ? vbar->value() : 0;
        const bool needH = client.width() < m_TotalLayout.Width();
        const bool needV = client.height() < m_TotalLayout.Height();
        const int hMax = needH ? m_TotalLayout.Width() : 0, hPage = needH ? client.width() : 0;
        const int vMax = needV ? m_TotalLayout.Height() : 0, vPage = needV ? client.height() : 0;
        // Keeps the old position where it still fits: with a total of 1000 and a page grown from
        // 300 to 450, position 700 becomes 550. An unneeded bar gets 0 for all three values.
        SetBar(hbar, hMax, hPage, std::min(oldH, hMax - hPage));
        SetBar(vbar, vMax, vPage, std::min(oldV, vMax - vPage));
        area->setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        if (ClientSize() == client)
            break;
    }
    {
        QMutexLocker lock(&m_Lock);
        m_bUpdatingScrollBars = false;
    }
    return true;
}

// A bar without a range reports 0, and either pointer may be null.
void CMultiSpreadBase::GetScrollPositions(int* horizontal, int* vertical)
{
    QScrollBar* hbar = Bar(Qt::Horizontal);
    QScrollBar* vbar = Bar(Qt::Vertical);
    if (horizontal)
        *horizontal = BarShown(hbar) ? hbar->value() : 0;
    if (vertical)
        *vertical = BarShown(vbar) ? vbar->value() : 0;
}

// In multi-sheet mode the grids keep their own sizes, so a new client size changes just the bars;
// any shift in position reaches the grids through ScrollSheetsBy.
void CMultiSpreadBase::OnSize()
{
    if (IsUpdatingScrollBars())
        return;
    // The one grid of single-grid mode fills the client area.
    if (m_bSingleGridMode)
        LayOutSheets(true);
    else
        UpdateScrollBars();
}

// Receives the pixel offsets of scrollContentsBy, which are negative when a bar moves forward.
// Hidden grids are skipped and get their place from LayOutSheets once shown.
void CMultiSpreadBase::ScrollSheetsBy(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    QList<CSheetDescription*> all;
    m_Sheets.GetAllSheetDescriptions(all);
    for (CSheetDescription* sheet : all)
        if (CSSheet* grid = sheet->GetSSheetPointer(); grid && sheet->IsVisible())
            grid->move(grid->pos() + QPoint(dx, dy));
}

// Applies a Windows scroll code to the bar, whose change of value then moves the grids. At
// position 500 of 0..700 with a page of 300, a page down ends at 700 and a page up at 200.
void CMultiSpreadBase::OnScroll(Qt::Orientation orientation, int code, int pos)
{
    QScrollBar* bar = Bar(orientation);
    if (m_bSingleGridMode || !BarShown(bar))
        return;
    const bool vertical = orientation == Qt::Vertical;
    const int step = vertical ? MS_VLINE_STEP : MS_HLINE_STEP;
    const int p = bar->value(), page = bar->pageStep(), last = bar->maximum();
    int to = p;
    switch (code) {
    case SB_LINEUP: to = std::max(p - step, 0); break;
    case SB_LINEDOWN: to = std::min(p + step, last); break;
    case SB_PAGEUP: to = std::max(p - page, 0); break;
    case SB_PAGEDOWN: to = std::min(p + page, last); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: to = pos; break;
    default:
        // Other codes: the horizontal position is set unchanged, the vertical one left alone.
        if (vertical)
            return;
        break;
    }
    // A vertical position that did not change is not set again.
    if (!vertical || to != p)
        bar->setValue(to);
}

// One wheel unit is one pixel, with negative deltas scrolling down: -120 at position 50 goes to
// 170, and +120 there stops at 0.
void CMultiSpreadBase::ScrollByWheel(int delta)
{
    QScrollBar* bar = Bar(Qt::Vertical);
    if (m_bSingleGridMode || !BarShown(bar))
        return;
    const int p = bar->value();
    const int to = delta < 0 ? std::min(p - delta, bar->maximum()) : std::max(p - delta, 0);
    bar->setValue(to);
}

// Brings a rectangle into view or jumps to the top, the end or the next page, depending on mode.
// Mode -1 and an empty rectangle in rectangle mode do nothing.
void CMultiSpreadBase::EnsureVisible(int mode, CSheetDescription* sheet, const CSheetRect& rect, bool alignTop, int row)
{
    if (mode == -1 || (mode == MS_SHOW_RECT && rect == CSheetRect{}) || !GetWnd())
        return;
    if (m_bSingleGridMode) {
        CSSheet* grid = GetFirstSSheet();
        if (!grid)
            return;
        // Here the grid scrolls itself: the row comes from the argument and the column from the
        // active cell, while rect just had to be non-empty. The page modes have no effect in this
        // branch.
        const int col = grid->GetActiveCol();
        if (mode == MS_SHOW_RECT) {
            if (!SSGetVisible(grid, col, row, SS_VISIBLE_ALL))
                SSShowCell(grid, col, row, alignTop ? SS_SHOW_TOPLEFT : SS_SHOW_BOTTOMLEFT);
        } else if (mode == MS_SHOW_TOP) {
            SSShowCell(grid, col, 1, SS_SHOW_TOPLEFT);
        } else if (mode == MS_SHOW_END) {
            SSShowCell(grid, col, SSGetMaxRows(grid), SS_SHOW_BOTTOMLEFT);
        }
        return;
    }
    QScrollBar* bar = Bar(Qt::Vertical);
    if (!bar)
        return;
    const int p = BarShown(bar) ? bar->value() : 0, page = bar->pageStep(), last = bar->maximum();
    int to = 0;
    if (mode == MS_SHOW_RECT) {
        int top = rect.top, bottom = rect.bottom;
        // With a sheet given, rect is in that grid's viewport pixels and is converted by way of
        // the screen; without one it is taken as host client pixels already. Either way the result
        // includes the current scroll offset.
        if (sheet && sheet->GetSSheetPointer()) {
            CSSheet* grid = sheet->GetSSheetPointer();
            QWidget* client = ScrollArea()->viewport();
            top = client->mapFromGlobal(grid->viewport()->mapToGlobal(QPoint(0, rect.top))).y();
            bottom = client->mapFromGlobal(grid->viewport()->mapToGlobal(QPoint(0, rect.bottom))).y();
        }
        const int height = ClientSize().height();
        // Nothing moves when the rectangle lies wholly between the fixed band and the lower edge.
        if (top >= m_iFixedTopMargin && bottom <= height)
            return;
        // Adding p turns the client coordinate into a scroll position. At p = 100 with a margin of
        // 20 and a client height of 300, a rectangle from 350 to 380 goes to 430 when aligned at
        // the top and to 180 at the bottom, at most last.
        to = std::min(alignTop ? p + top - m_iFixedTopMargin : p + bottom - height, last);
    } else if (mode >= MS_SHOW_TOP && mode <= MS_SHOW_PAGEDOWN) {
        // A page of 0 is what UpdateScrollBars sets when everything fits, so there is nowhere to
        // go.
        if (page == 0)
            return;
        switch (mode) {
        case MS_SHOW_TOP: to = 0; break;
        case MS_SHOW_END: to = last; break;
        case MS_SHOW_PAGEUP: to = std::max(p - page, 0); break;
        default: to = std::min(p + page, last); break;
        }
    }
    // The grids below the fixed band move; whatever the band holds stays in place.
    bar->setValue(to);
}

// Grid messages

bool CMultiSpreadBase::HandleGridEventMessage(QEvent* event)
{
    // Any grid event block counts as handled, even if OnGridEvent finds no sheet for it, so the
    // hosts do not pass it on to their base class.
    const CMessageBlockHandle block = BlockOf(event);
    if (!block)
        return false;
    OnGridEvent(block);
    return true;
}

int CMultiSpreadBase::OnGridEvent(const CMessageBlockHandle& block)
{
    if (!GetWnd())
        return 0;
    // Reading also counts the block down, so it happens before the message is judged and even for
    // types ignored below.
    const std::unique_ptr<CMessage> message = ReadMessage(block);
    if (!message || message->m_iFamily != 0)
        return 0;
    if (auto* mouse = dynamic_cast<CSSheetMEMsg*>(message.get())) {
        CSheetDescription* sheet = nullptr;
        // Events are posted, so the grid may have been removed before its event arrives; such an
        // event is dropped.
        if (!FindSheetDescriptionByGrid(mouse->m_Grid, &sheet))
            return 0;
        switch (mouse->m_iKind) {
        case 0: OnMouseMove(sheet, mouse->m_iCol, mouse->m_iRow); break;
        case 1: OnCellClicked(sheet, mouse->m_iCol, mouse->m_iRow); break;
        case 2: OnCellDblClicked(sheet, mouse->m_iCol, mouse->m_iRow); break;
        case 4: OnRightClick(sheet, mouse->m_iCol, mouse->m_iRow, mouse->m_iX, mouse->m_iY); break;
        case 5: ScrollByWheel(mouse->m_iWheelDelta); break;
        // Left button up and capture changes have no handler here but still reach
        // m_Sheets.OnMouseEvent below.
        default: break;
        }
        // The handlers may have removed the sheet: the grid is looked up again.
        if (auto* grid = qobject_cast<CSSheet*>(WindowFromId(mouse->m_Grid)))
            m_Sheets.OnMouseEvent(grid, mouse->m_iKind, mouse->m_iCol, mouse->m_iRow, mouse->m_iX, mouse->m_iY);
    } else if (auto* key = dynamic_cast<CSSheetKEMsg*>(message.get())) {
        CSheetDescription* sheet = nullptr;
        if (!FindSheetDescriptionByGrid(key->m_Grid, &sheet))
            return 0;
        if (key->m_iKind == 1) {
            // With several sheets these keys scroll the whole stack. OnKeyDown is called
            // afterwards in both modes and so sees the new position.
            if (!m_bSingleGridMode) {
                const int mode = key->m_iValue == kVkHome       ? MS_SHOW_TOP
                                 : key->m_iValue == kVkEnd      ? MS_SHOW_END
                                 : key->m_iValue == kVkPageUp   ? MS_SHOW_PAGEUP
                                 : key->m_iValue == kVkPageDown ? MS_SHOW_PAGEDOWN
                                                                : -1;
                if (mode != -1)
                    EnsureVisible(mode, nullptr, {}, true, 0);
            }
            OnKeyDown(sheet, key->m_iValue);
        } else if (key->m_iKind == 2) {
            OnKeyUp(sheet, key->m_iValue);
        }
    } else if (auto* width = dynamic_cast<CSSheetCWCMsg*>(message.get())) {
        CSheetDescription* sheet = nullptr;
        if (!FindSheetDescriptionByGrid(width->m_Grid, &sheet))
            return 0;
        // Remembered widths are kept by sheet id, then by column. After a width change each
        // remembered column is measured again in pixels on the first selectable row, or on row 1
        // if that is lower; columns not remembered are not added.
        const auto widths = m_RememberedWidths.find(quint16(sheet->GetSheetID()));
        if (widths != m_RememberedWidths.end() && sheet->GetSSheetPointer()) {
            const int row = std::max(1, sheet->GetFirstSelectableRow(1));
            for (auto it = widths->begin(); it != widths->end(); ++it)
                *it = sheet->GetSSheetPointer()->GetCellRectInPixels(it.key(), row).Width();
        }
        // A new column width changes the sheet's width and with it the total, so bars and
        // positions are worked out again.
        LayOutSheets(true);
    }
    return 0;
}

// The tip is switched off first and turned on only if OnTextTipFetch agrees, so a value left in
// the request cannot show it. The return value is 0 in each case; the answer is in the request.
int CMultiSpreadBase::OnGridTextTipFetch(int ctrlId, CGridTextTipNotify& request)
{
    CSheetDescription* sheet = m_Sheets.FindSheetDescriptionByCtrlID(ctrlId);
    if (!sheet)
        return 0;
    request.Show = 0;
    if (OnTextTipFetch(sheet, request.Col, request.Row, &request.MultiLine, &request.Width, &request.Text, request))
        request.Show = 1;
    return 0;
}

int CMultiSpreadBase::OnGridLeaveCell(CGridLeaveCellNotify&)
{
    return 1;
}

int CMultiSpreadBase::OnGridNotify1296()
{
    // Lays out without fitting columns: fitting here would change the content again while
    // answering a change of content.
    LayOutSheets(true);
    return 1;
}

// A true result means the event is used up. A resize returns false so that the scroll area still
// does its own handling.
bool CMultiSpreadBase::OnViewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        OnSize();
        return false;
    }
    if (event->type() != QEvent::Wheel)
        return false;
    // A grid's wheel reaches the host as its grid event; the viewport's own scrolls likewise.
    auto* wheel = static_cast<QWheelEvent*>(event);
    // childAt gives the innermost child, which may be a widget inside a grid, hence the ancestor
    // test; over bare background it gives null.
    QWidget* under = ScrollArea()->viewport()->childAt(wheel->position().toPoint());
    const bool onGrid = under && std::any_of(m_Sheets.GetDisplayOrder().begin(), m_Sheets.GetDisplayOrder().end(),
                                             [&](int id) {
                                                 CSSheet* g = m_Sheets.GetSheetDescription(id)->GetSSheetPointer();
                                                 return g && (under == g || g->isAncestorOf(under));
                                             });
    if (!onGrid)
        ScrollByWheel(wheel->angleDelta().y());
    // Accepted over a grid as well, so the scroll area does not scroll a second time for the same
    // wheel turn.
    wheel->accept();
    return true;
}

// Merging. Each source column k covers a run of whole target units: end(k) is the last unit it
// covers, end(0) = 0, its run end(k) − end(k−1). The fractions of the widths are carried: once
// more than one unit is carried, the last column with a width takes one unit more; at the end the
// last columns stretch to the target's width.
void CMultiSpreadBase::MergeSheetsInto(CSSheet* target)
{
    if (IsEmpty() || !target)
        return;
    // Whatever the target held is dropped; rows and columns are then added sheet by sheet.
    SSSetMaxCols(target, 0);
    SSSetMaxRows(target, 0);
    int units = 0;
    QList<CSheetDescription*> all;
    m_Sheets.GetAllSheetDescriptions(all);
    for (CSheetDescription* sheet : all) {
        CSSheet* grid = sheet->GetSSheetPointer();
        if (!grid)
            break;
        const int n = std::max(0, SSGetMaxCols(grid));
        std::vector<double> w(n + 1, 0.0);
        double sum = 0;
        for (int k = 1; k <= n; ++k) {
            SSGetColWidth(grid, k, &w[k]);
            sum += w[k];
        }
        // The margin keeps a sum that rounding pushed just above 6 from asking for 7 columns.
        const int needed = int(std::ceil(sum - kWidthEpsilon));
        // The target only ever gains columns: a sheet that needs no more than the sheets before it
        // reuses theirs.
        if (needed > units) {
            SSSetMaxCols(target, needed);
            for (int c = units + 1; c <= needed; ++c)
                SSSetColWidth(target, c, kMergeUnit);
            units = needed;
        }
        // Traced for widths 1.7, 1.6 and 1.2, which need 5 units: the whole parts alone give ends
        // 1, 2 and 3. At the second column the carry reaches 1.3, so the first column's end rises
        // to 2 and the later ends become 3 and 4. Stretching the last to 5 gives runs of 2, 1 and
        // 2.
        std::vector<int> end(n + 1, 0);
        double carry = 0;
        int acc = 0, last = 0;
        for (int k = 1; k <= n; ++k) {
            carry += w[k] - std::floor(w[k]);
            if (carry > 1 + kWidthEpsilon) {
                // Raising the ends from the last column with a width up to k - 1 moves the
                // zero-width columns in between along with it, so their runs stay 0.
                for (int j = std::max(last, 1); j <= k - 1; ++j)
                    ++end[j];
                carry -= 1;
                ++acc;
            }
            acc += int(std::floor(w[k]));
            end[k] = acc;
            if (w[k] != 0)
                last = k;
        }
        // Stretches the last column that has a width, and gives the zero-width ones behind it the
        // same end so that they stay empty. For 2.6 and 3.4 the ends 2 and 5 become 2 and 6.
        if (n > 0 && (acc < units || carry > kWidthEpsilon)) {
            for (int j = last == 0 ? n : last; j <= n; ++j)
                end[j] = units;
        }

        const int rows = std::max(0, SSGetMaxRows(grid));
        // Rows are appended: with 10 rows already in the target, row 3 of this sheet goes to row
        // 13.
        const int base = SSGetMaxRows(target) + 1;
        SSSetMaxRows(target, base - 1 + rows);
        for (int r = 1; r <= rows; ++r) {
            const int tr = base + r - 1;
            int k = 1;
            while (k <= n) {
                // The first target unit of column k, right after the last unit of the column
                // before it.
                const int t = end[k - 1] + 1;
                int spanCols = 1, spanRows = 1;
                int anchorCol = 0, anchorRow = 0, cols = 0, rowsSpanned = 0;
                bool copy = !SSIsColHidden(grid, k) && w[k] != 0;
                if (SSGetCellSpan(grid, k, r, &anchorCol, &anchorRow, &cols, &rowsSpanned) == 1) {
                    // The cell is covered by a span that began above or to the left; its content
                    // belongs to the anchor cell, so it is not copied.
                    if (anchorRow < r || anchorCol < k)
                        copy = false;
                    else {
                        // A span is cut to the columns left in the sheet: three columns starting
                        // at column 4 of 5 become two.
                        spanCols = std::clamp(cols, 1, n - k + 1);
                        spanRows = std::max(1, rowsSpanned);
                    }
                }
                // Covers all spanned source columns. With ends 2, 3 and 5, a span over the first
                // two columns gets units 1 to 3 and the third column starts at 4.
                const int run = end[k + spanCols - 1] - end[k - 1];
                // A run of 0 has no unit to hold the cell, as for a column of width 0.4 in front
                // of one of width 2.
                if (copy && run >= 1) {
                    if (run > 1 || spanRows > 1)
                        SSAddCellSpan(target, t, tr, run, spanRows);
                    quint32 back = 0, fore = 0;
                    if (SSGetColor(grid, k, r, &back, &fore))
                        SSSetColor(target, t, tr, back, fore);
                    QFont font;
                    if (SSGetFont(grid, k, r, &font) != -1)
                        SSSetFont(target, t, tr, font, 0);
                    CGridCellType type;
                    if (SSGetCellType(grid, k, r, &type))
                        SSSetCellType(target, t, tr, type);
                    QString data;
                    if (SSGetData(grid, k, r, &data) > 0)
                        SSSetData(target, t, tr, data);
                }
                quint16 sides = 0, style = 0;
                quint32 colour = 0;
                // Borders are copied apart from the content, so cells covered by a row span still
                // bring theirs. The range takes in the whole run, because one source cell may be
                // several target cells wide.
                if (run >= 1 && SSGetBorder(grid, k, r, &sides, &style, &colour) && sides)
                    SSSetBorderRange(target, t, tr, t + run - 1, tr, sides, style, colour);
                // Past a copied anchor the loop skips the columns it spans; otherwise it goes on
                // one by one.
                k += copy ? spanCols : 1;
            }
            double height = 0;
            if (SSGetRowHeight(grid, r, &height))
                SSSetRowHeight(target, tr, height);
            qint32 userData = 0;
            if (SSGetRowUserData(grid, r, &userData))
                SSSetRowUserData(target, tr, userData);
        }
    }
}

// CMultiSpreadInDialog

class CMultiSpreadInDialog::CArea : public QAbstractScrollArea {
public:
    CArea(CMultiSpreadInDialog* host) : QAbstractScrollArea(host), m_pHost(host)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        horizontalScrollBar()->setSingleStep(MS_HLINE_STEP);
        verticalScrollBar()->setSingleStep(MS_VLINE_STEP);
        QPalette palette = viewport()->palette();
        palette.setColor(QPalette::Window, Qt::white);
        viewport()->setPalette(palette);
        viewport()->setAutoFillBackground(true);
    }

protected:
    // Replaces the default scrolling of the viewport: the host moves the grids itself.
    void scrollContentsBy(int dx, int dy) override { m_pHost->ScrollSheetsBy(dx, dy); }
    // The host sees viewport events first; those it does not use up get the normal handling.
    bool viewportEvent(QEvent* event) override
    {
        return m_pHost->OnViewportEvent(event) || QAbstractScrollArea::viewportEvent(event);
    }

private:
    CMultiSpreadInDialog* m_pHost;
};

// The scroll area fills the dialog without margins, and its viewport is the parent of the grids.
CMultiSpreadInDialog::CMultiSpreadInDialog(int ownerId, bool singleGridMode, int templateId, QWidget* parent)
    : QDialog(parent), CMultiSpreadBase(singleGridMode), m_iOwnerId(ownerId), m_iTemplateId(templateId)
{
    m_pArea = new CArea(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pArea);
}

CMultiSpreadInDialog::~CMultiSpreadInDialog()
{
    // The base part first: the grids go before the window that holds them, and the scroll area
    // goes while the base it reports to is still there.
    Reset();
    delete m_pArea;
    m_pArea = nullptr;
}

QAbstractScrollArea* CMultiSpreadInDialog::ScrollArea()
{
    return m_pArea;
}

// Sends both bars back to the start after the main frame has changed size.
void CMultiSpreadInDialog::OnMainFrameSized()
{
    // Setting the positions scrolls the contents back by what they were.
    m_pArea->horizontalScrollBar()->setValue(0);
    m_pArea->verticalScrollBar()->setValue(0);
}

bool CMultiSpreadInDialog::event(QEvent* event)
{
    // Grid events are tried first; they and the main frame message are finished here, and the rest
    // goes to QDialog.
    if (HandleGridEventMessage(event))
        return true;
    if (CWindowMessage* m = AsWindowMessage(event); m && m->Message() == WM_USER_MAINFRAME_SIZED) {
        OnMainFrameSized();
        m->Result = 0;
        return true;
    }
    return QDialog::event(event);
}

// CMultiSpreadInView

CMultiSpreadInView::CMultiSpreadInView(int ownerId, bool singleGridMode, int templateId, QWidget* parent)
    : CFormViewEx(templateId, parent), CMultiSpreadBase(singleGridMode), m_iOwnerId(ownerId)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setSingleStep(MS_HLINE_STEP);
    verticalScrollBar()->setSingleStep(MS_VLINE_STEP);
}

// Reset has to run here, because virtual calls made from the base destructor would no longer reach
// this class.
CMultiSpreadInView::~CMultiSpreadInView()
{
    Reset();
}

// Runs after the form view's own start-up so that the ranges set last are those of the grids. In
// single-grid mode the host's bars are not used.
void CMultiSpreadInView::OnInitialUpdate()
{
    CFormViewEx::OnInitialUpdate();
    if (!IsSingleGridMode())
        UpdateScrollBars();
}

bool CMultiSpreadInView::event(QEvent* event)
{
    if (HandleGridEventMessage(event))
        return true;
    return CFormViewEx::event(event);
}

// A mouse press on the background takes the keyboard focus, and the event then goes on as usual.
bool CMultiSpreadInView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && !hasFocus())
        setFocus();
    return OnViewportEvent(event) || CFormViewEx::viewportEvent(event);
}

// The base version is not called; the grids are moved directly.
void CMultiSpreadInView::scrollContentsBy(int dx, int dy)
{
    ScrollSheetsBy(dx, dy);
}

void CMultiSpreadInView::paintEvent(QPaintEvent* event)
{
    // White is set before each base paint, so a colour set elsewhere does not last.
    SetBackgroundColor(0xFFFFFF, false);
    CFormViewEx::paintEvent(event);
}
