/*
 * Lays out, paints and scrolls the grid window. Changes to the model only mark the geometry and
 * the scroll bars as out of date; Layout() does the work when someone next needs the result, first
 * the geometry, then the bars. A queued call follows a geometry change to bring bars and editor up
 * to date and to report a new content size. Bar movements come back through scrollContentsBy to
 * ScrollTo, the path that programmed scrolling takes too. Two flags, for painting and for bar
 * synchronising, keep these paths from re-entering each other.
 */
#include "platform/ui/spread.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

TSpread::TSpread(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Every pixel of the cell area is painted; with redraw off the old pixels stay.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // Tips follow the pointer over the cells without a button held.
    viewport()->setMouseTracking(true);
    m_TipTimer.setSingleShot(true);
    connect(&m_TipTimer, &QTimer::timeout, this, [this] { TipDue(); });
    // Must precede ResetGrid, whose RebuildTabs does nothing while there is no strip.
    CreateTabStrip();
    ResetGrid();
}

void TSpread::ResetGrid()
{
    DropInput();
    // The sheets go before the looks: each was constructed with a reference to *m_pLooks, and the
    // assignment below destroys that object.
    m_Sheets.clear();
    m_pLooks = std::make_unique<CGridLooks>(m_pTextMemory);
    m_Sheets.push_back(std::make_unique<CGridSheet>(*m_pLooks));
    m_Sheets.back()->SetCols(1);
    m_Sheets.back()->SetRows(1);
    m_iSheet = m_iShown = 0;
    // Bits 8 and 0, so a new grid starts with the value 257.
    m_Options = (quint64(1) << SS_OPT_REDRAW) | (quint64(1) << SS_OPT_PROTECT);
    m_Modes = CGridModes{};
    m_Tip = CGridTipSettings{};
    m_Cursors = {};
    m_Paint = CGridPaintSettings{};
    // Its font numbers belong to the looks just replaced.
    m_Texts.Clear();
    // Assigning fresh settings above dropped the pointer to the text cache, so it is set again.
    m_Paint.Texts = &m_Texts;
    m_iTabLeft = 0;
    RebuildTabs();
    GeometryChanged();
}

bool TSpread::SetOption(int option, bool on)
{
    if (option < 0 || option > SS_OPT_LAST)
        return false;
    const bool was = Option(option);
    if (on)
        m_Options |= quint64(1) << option;
    else
        m_Options &= ~(quint64(1) << option);
    // Updates asked for while redraw was off were dropped, so the change from off to on makes up
    // for them; setting it on twice repaints nothing more.
    if (option == SS_OPT_REDRAW && on && !was)
        viewport()->update();
    return true;
}

void TSpread::Repaint()
{
    if (Option(SS_OPT_REDRAW))
        viewport()->update();
}

void TSpread::CellsChanged(const CGridRange& g)
{
    if (!Option(SS_OPT_REDRAW) || m_iSheet != m_iShown)
        return;
    // Lines added or resized since the last layout: the whole page repaints anyway, and laying
    // it out again for every cell written while a sheet is filled row by row would cost more
    // than the cells.
    if (m_bGeometryDirty) {
        viewport()->update();
        return;
    }
    // Only a change to cells on screen repaints; filling a sheet far below costs nothing.
    const CGridLayout& l = Layout();
    // Fixed and scrolled lines are tested apart because lines between them may be scrolled away.
    // With rows 1 and 2 fixed and 50 to 80 scrolled into view, a change to rows 10 to 20 overlaps
    // neither part, while one to row 60 does.
    auto shown = [](const CGridAxis& a, int first, int last) {
        for (const auto* part : {&a.Fixed, &a.Scrolled})
            if (!part->empty() && first <= part->back().Index && last >= part->front().Index)
                return true;
        return false;
    };
    int c1 = g.Col1, c2 = g.Col2, r1 = g.Row1, r2 = g.Row2;
    // A cell of a span repaints the whole span.
    if (c1 == c2 && r1 == r2)
        if (const CGridSpan* s = Sheet().SpanAt(c1, r1)) {
            c1 = s->Col;
            c2 = s->LastCol();
            r1 = s->Row;
            r2 = s->LastRow();
        }
    if (shown(l.Cols, c1, c2) && shown(l.Rows, r1, r2))
        viewport()->update();
}

void TSpread::GeometryChanged()
{
    CheckActive();
    m_bGeometryDirty = true;
    m_bBarsDirty = true;
    // One queued call serves all changes made before it runs.
    if (!m_bBarsPosted) {
        // The scroll bars follow once the caller's batch of changes is done.
        m_bBarsPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared first, so that a change made from here on, such as by a
                // ContentSizeChanged handler, queues a new call.
                m_bBarsPosted = false;
                Layout();
                PlaceEditor();
                // Hosts lay themselves out again when the lines need other room.
                qint64 w = 0, h = 0;
                for (const CGridLine& l : ShownSheet().ColLines())
                    w += l.Extent();
                for (const CGridLine& l : ShownSheet().RowLines())
                    h += l.Extent();
                if (w != m_LastContentW || h != m_LastContentH) {
                    // Stored before the signal, which comes last: a handler may change the lines
                    // again.
                    m_LastContentW = w;
                    m_LastContentH = h;
                    CGridNotify n;
                    n.Code = SSN_CONTENTSIZE;
                    emit ContentSizeChanged(n);
                }
            },
            Qt::QueuedConnection);
    }
    Repaint();
}

void TSpread::LooksChanged()
{
    Repaint();
}

const CGridLayout& TSpread::Layout()
{
    if (m_bGeometryDirty)
        UpdateGeometry();
    // Comes second because UpdateGeometry marks the bars dirty and SyncBars reads its layout.
    // During painting the bars stay dirty until a later call, as switching them would resize the
    // viewport in mid-paint.
    if (m_bBarsDirty && !m_bInPaint)
        SyncBars();
    return m_Layout;
}

void TSpread::UpdateGeometry()
{
    m_bGeometryDirty = false;
    CGridSheet& s = ShownSheet();
    // Which scroll bars are needed depends on the room the other one leaves: settle it.
    const int w = width(), h = height();
    const int vbw = verticalScrollBar()->sizeHint().width();
    const int hbh = horizontalScrollBar()->sizeHint().height();
    bool needH = false, needV = false;
    // Take a 300 by 200 widget with bars of 17 and cells 290 by 400. The first pass finds only the
    // vertical bar needed; the second has 283 left for the width and adds the horizontal one; the
    // third changes nothing and ends the loop.
    for (int pass = 0; pass < 3; ++pass) {
        const int cw = std::max(0, w - (needV ? vbw : 0)), ch = std::max(0, h - (needH ? hbh : 0));
        const bool nh = TabsShown() || GridNeedsScroll(s.ColLines(), s.FrozenCols(), cw);
        const bool nv = GridNeedsScroll(s.RowLines(), s.FrozenRows(), ch);
        if (nh == needH && nv == needV)
            break;
        needH = nh;
        needV = nv;
    }
    // Worked out from the widget's size, since the viewport keeps its old size until SyncBars
    // switches the bars.
    const QSize client(std::max(0, w - (needV ? vbw : 0)), std::max(0, h - (needH ? hbh : 0)));
    s.SetFirst(GridNormalFirst(s.ColLines(), s.FrozenCols(), s.FirstCol(), client.width()),
               GridNormalFirst(s.RowLines(), s.FrozenRows(), s.FirstRow(), client.height()));
    m_Layout = GridBuildLayout(s, client);
    m_bNeedH = needH;
    m_bNeedV = needV;
    m_bBarsDirty = true;
}

void TSpread::SyncBars()
{
    m_bBarsDirty = false;
    // Setting ranges, values and policies can call scrollContentsBy and resizeEvent, which must
    // not scroll or lay out again from here.
    m_bSyncingBars = true;
    CGridSheet& s = ShownSheet();
    auto sync = [](QScrollBar* bar, const std::vector<CGridLine>& lines, int frozen, int first,
                   const CGridAxis& axis) {
        // Bar values are line numbers, not pixels: with 2 frozen lines the range starts at 3.
        bar->setRange(frozen + 1, GridLastFirst(lines, frozen, axis.Extent));
        int whole = 0;
        for (const CGridAxisLine& l : axis.Scrolled)
            if (l.Pos + l.Size <= axis.Extent)
                ++whole;
        // A page is the count of wholly visible scrolled lines, at least 1 for a line larger than
        // the window. With an extent of 100 and lines of 40 at 0, 40 and 80, the last is cut and
        // the page is 2.
        bar->setPageStep(std::max(1, whole));
        bar->setSingleStep(1);
        bar->setValue(first);
    };
    setHorizontalScrollBarPolicy(m_bNeedH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(m_bNeedV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    sync(horizontalScrollBar(), s.ColLines(), s.FrozenCols(), s.FirstCol(), m_Layout.Cols);
    sync(verticalScrollBar(), s.RowLines(), s.FrozenRows(), s.FirstRow(), m_Layout.Rows);
    PlaceTabs();
    m_bSyncingBars = false;
}

void TSpread::ScrollTo(int firstCol, int firstRow)
{
    CGridSheet& s = ShownSheet();
    const int oldCol = s.FirstCol(), oldRow = s.FirstRow();
    s.SetFirst(firstCol, firstRow);
    m_bGeometryDirty = true;
    Layout();
    // Compared after Layout() has normalised the position, so a request that ends up where it
    // began sends no command.
    const bool col = s.FirstCol() != oldCol, row = s.FirstRow() != oldRow;
    if (!col && !row)
        return;
    Repaint();
    PlaceEditor();
    CGridNotify n;
    n.Code = col && row ? SSN_CMD_TOPLEFTBOTH : col ? SSN_CMD_TOPLEFTCOL : SSN_CMD_TOPLEFTROW;
    emit Command(n);
}

bool TSpread::HorizontalBarShown()
{
    Layout();
    return m_bNeedH;
}

bool TSpread::VerticalBarShown()
{
    Layout();
    return m_bNeedV;
}

void TSpread::paintEvent(QPaintEvent* event)
{
    if (!Option(SS_OPT_REDRAW))
        return;
    m_bInPaint = true;
    const CGridLayout& l = Layout();
    m_bInPaint = false;
    QPainter p(viewport());
    // Until the scroll bars follow, the viewport may be larger than the cell area.
    const QRect outside = viewport()->rect();
    if (outside.width() > l.Client.width())
        p.fillRect(QRect(l.Client.width(), 0, outside.width() - l.Client.width(), outside.height()),
                   GridResolveColor(m_Paint.GrayBack, true));
    if (outside.height() > l.Client.height())
        p.fillRect(QRect(0, l.Client.height(), outside.width(), outside.height() - l.Client.height()),
                   GridResolveColor(m_Paint.GrayBack, true));
    GridPaint(p, ShownSheet(), l, m_Paint, event->rect());
}

void TSpread::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_bGeometryDirty = true;
    m_bBarsDirty = true;
    // While painting or synchronising, the marks above are enough; the next Layout() call picks
    // them up.
    if (!m_bInPaint && !m_bSyncingBars)
        Layout();
}

void TSpread::scrollContentsBy(int, int)
{
    if (m_bSyncingBars)
        return;
    // The pixel offsets are ignored, as the bars already hold the new first column and row.
    ScrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
}
