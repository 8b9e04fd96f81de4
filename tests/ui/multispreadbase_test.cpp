/*
 * Checks the hosts that stack several CSSheet grids in one scrolling area. TestHost wraps either
 * host class and logs its callbacks in HostCalls; the MultiSheetHost fixture opens a view host
 * with three grids of known size. The tests change sheets, scroll, or call a grid's Notify
 * functions, then compare geometry, scroll positions and the log. Notify calls only post, so
 * Deliver comes before their effect is checked, and sizes set directly on a grid need a new
 * layout, such as RepositionSheets gives.
 */
#include "ui/multispreadbase.h"

#include "grid_events_support.h"
#include "platform/ui/gridsheet.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>

namespace {

// What a derived host is called with.
struct HostCalls {
    // A right click also logs x and y, so its entry has six numbers instead of four.
    QList<QList<int>> Clicks;      // kind (1 click, 2 double, 4 right), sheet id, column, row
    QList<QList<int>> Keys;        // kind (1 down, 2 up), sheet id, key, vertical position then
    QList<int> Tips;
};

// Logs what the host class calls. Key entries hold the scroll position at the moment of the call,
// so a test can tell whether the host had scrolled by then.
template <class Base>
class TestHost : public Base {
public:
    template <class... Args>
    explicit TestHost(Args... args) : Base(args...)
    {
    }
    // Null while WindowGone is set, which makes the host leave a grid event unread.
    QWidget* GetWnd() override { return WindowGone ? nullptr : this; }
    void OnCellClicked(CSheetDescription* s, int col, int row) override { Calls.Clicks.append({1, s->GetSheetID(), col, row}); }
    void OnCellDblClicked(CSheetDescription* s, int col, int row) override
    {
        Calls.Clicks.append({2, s->GetSheetID(), col, row});
    }
    void OnRightClick(CSheetDescription* s, int col, int row, int x, int y) override
    {
        Calls.Clicks.append({4, s->GetSheetID(), col, row, x, y});
    }
    void OnKeyDown(CSheetDescription* s, int key) override { Calls.Keys.append({1, s->GetSheetID(), key, V()}); }
    int OnKeyUp(CSheetDescription* s, int key) override
    {
        Calls.Keys.append({2, s->GetSheetID(), key, V()});
        return 0;
    }
    // Answers true with line mode 2 and a text; the host hands these on in the notification as
    // Show 1, MultiLine 2 and Text.
    bool OnTextTipFetch(CSheetDescription* s, int, int, qint16* lineMode, qint16*, QString* text,
                        CGridTextTipNotify&) override
    {
        Calls.Tips.append(s->GetSheetID());
        *lineMode = 2;
        *text = QStringLiteral("tip");
        return true;
    }
    bool GetFocusCell(CSheetDescription**, CSheetRect*) override { return false; }
    // Base is a template parameter, so an inherited member is found only through this->. The map
    // is returned by reference so that a test can put entries in.
    QMap<quint16, QMap<quint16, int>>& RememberedWidths() { return this->m_RememberedWidths; }
    int V()
    {
        int h = 0, v = 0;
        this->GetScrollPositions(&h, &v);
        return v;
    }

    HostCalls Calls;
    bool WindowGone = false;
};

using ViewHost = TestHost<CMultiSpreadInView>;
using DialogHost = TestHost<CMultiSpreadInDialog>;

// One cell of width × height pixels.
void SizeGrid(CSSheet* grid, int width, int height)
{
    SSSetMaxCols(grid, 1);
    SSSetMaxRows(grid, 1);
    SSSetColWidthInPixels(grid, 1, width);
    // Row heights are set in row units, so the pixels are converted first; column widths have a
    // pixel setter of their own.
    SSSetRowHeight(grid, 1, GridPixelsToRowUnits(height));
}

// A column's edge dragged with the mouse from one point of the grid's cells to another, each
// event delivered; false when the edge does not take the mouse.
bool DragColumnEdge(CSSheet* grid, const CResizingColumnInfo& info, QPoint edge, QPoint to)
{
    QWidget* cells = grid->viewport();
    QTest::mouseMove(cells, edge);
    // The hover state follows from the posted mouse move, so it has to be delivered before
    // IsHovering is asked and before the button goes down.
    Deliver();
    if (!info.IsHovering())
        return false;
    QTest::mousePress(cells, Qt::LeftButton, {}, edge);
    Deliver();
    QTest::mouseMove(cells, to);
    Deliver();
    QTest::mouseRelease(cells, Qt::LeftButton, {}, to);
    Deliver();
    Deliver();
    return true;
}

// A shown view host of 400 × height holding sheets 200 × 60, 350 × 40 and 250 × 120.
class MultiSheetHost : public ::testing::Test {
protected:
    void Open(int height)
    {
        m_Host.resize(400, height);
        m_Host.show();
        // Stacked in this order they make a content 350 wide and 60 + 40 + 120 = 220 high, the
        // numbers the layout and scroll tests build on.
        const int sizes[3][2] = {{200, 60}, {350, 40}, {250, 120}};
        for (int i = 0; i < 3; ++i) {
            CSheetDescription* s = m_Host.CreateSSheet(i + 1);
            ASSERT_NE(s, nullptr);
            SizeGrid(s->GetSSheetPointer(), sizes[i][0], sizes[i][1]);
        }
        m_Host.RepositionSheets(true);
    }
    CSSheet* Grid(int id) { return m_Host.Sheets().GetSheetDescription(id)->GetSSheetPointer(); }
    QScrollBar* VBar() { return m_Host.verticalScrollBar(); }
    // Runs while m_Host still exists, so events left in the queue reach a live host.
    void TearDown() override { Deliver(); }

    ViewHost m_Host{3, false, 901};
};

} // namespace

TEST_F(MultiSheetHost, StacksTheVisibleSheetsWithoutGaps)
{
    Open(400);
    EXPECT_EQ(m_Host.GetTotalLayout(), (CSheetRect{0, 0, 350, 220}));
    // Each top is the sum of the heights above it: 0, 60, then 60 + 40 = 100.
    EXPECT_EQ(Grid(1)->geometry(), QRect(0, 0, 200, 60));
    EXPECT_EQ(Grid(2)->geometry(), QRect(0, 60, 350, 40));
    EXPECT_EQ(Grid(3)->geometry(), QRect(0, 100, 250, 120));
    EXPECT_EQ(GetDlgCtrlID(Grid(3)), 1024);
    EXPECT_EQ(Grid(3)->parentWidget(), m_Host.viewport());
    // Everything fits: no scroll range.
    EXPECT_EQ(VBar()->maximum(), 0);
    // Id 2 is already taken, so no second sheet is made for it.
    EXPECT_EQ(m_Host.CreateSSheet(2), nullptr);

    // A hidden sheet takes no room: the third moves up from 100 to 60, the height drops to 220 -
    // 40 = 180, and the width falls to 250, the widest sheet left.
    EXPECT_TRUE(m_Host.HideSSheet(2));
    EXPECT_FALSE(m_Host.HideSSheet(9));
    EXPECT_EQ(m_Host.Sheets().GetSheetDescription(3)->GetY(), 60);
    EXPECT_EQ(Grid(3)->geometry(), QRect(0, 60, 250, 120));
    EXPECT_TRUE(Grid(2)->isHidden());
    EXPECT_EQ(m_Host.GetTotalLayout(), (CSheetRect{0, 0, 250, 180}));
    EXPECT_TRUE(m_Host.ShowSSheet(2));
    EXPECT_EQ(m_Host.GetTotalLayout(), (CSheetRect{0, 0, 350, 220}));

    // A sheet created after the first goes between it and the second.
    CSheetDescription* inserted = m_Host.CreateSSheet(4, 1);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetY(), 60);
    EXPECT_EQ(m_Host.Sheets().GetDisplayOrder(), (QList<int>{1, 4, 2, 3}));
    // The new sheet stands second on screen, yet its control id follows that of the third grid, so
    // the ids do not depend on the display order.
    EXPECT_EQ(GetDlgCtrlID(inserted->GetSSheetPointer()), 1025);
}

TEST_F(MultiSheetHost, ScrollBarsFollowTheClientAndKeepThePositionInRange)
{
    Open(100);
    EXPECT_EQ(VBar()->pageStep(), 100);
    EXPECT_EQ(VBar()->maximum(), 120); // range 0..220, page 100
    EXPECT_EQ(m_Host.horizontalScrollBar()->maximum(), 0);
    VBar()->setValue(100);
    EXPECT_EQ(Grid(1)->y(), -100);
    EXPECT_EQ(Grid(3)->y(), 0);

    // The content is 220 high, so a client of 150 leaves 70 as the last position. The 100 set
    // above is pulled back to it, and the third sheet shows at 100 - 70 = 30.
    m_Host.resize(400, 150);
    QApplication::processEvents();
    EXPECT_EQ(VBar()->pageStep(), 150);
    EXPECT_EQ(VBar()->value(), 70);
    EXPECT_EQ(Grid(1)->y(), -70);
    EXPECT_EQ(Grid(3)->y(), 30);

    struct Step {
        int code, from, to;
    };
    // Positions run from 0 to 70 here. A line is 20 pixels: 30 goes to 10, while 15 stops at 0 and
    // 60 at 70. A page of 150 is more than the whole range and ends at one of its limits. Thumb
    // tracking goes to the 33 passed in, and the end of scrolling moves nothing.
    const Step steps[] = {
        {SB_LINEUP, 15, 0},     {SB_LINEUP, 30, 10}, {SB_LINEDOWN, 60, 70}, {SB_LINEDOWN, 0, 20},
        {SB_PAGEDOWN, 10, 70},  {SB_PAGEUP, 60, 0},  {SB_THUMBTRACK, 0, 33}, {SB_ENDSCROLL, 40, 40},
    };
    for (const Step& s : steps) {
        VBar()->setValue(s.from);
        m_Host.OnVScroll(s.code, 33);
        EXPECT_EQ(VBar()->value(), s.to) << s.code << " from " << s.from;
        EXPECT_EQ(Grid(1)->y(), -s.to);
    }
    // The horizontal bar is hidden: nothing scrolls.
    m_Host.OnHScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(Grid(1)->x(), 0);

    // All 220 pixels fit again, so the range closes and the sheets return to the top.
    m_Host.resize(400, 400);
    QApplication::processEvents();
    EXPECT_EQ(VBar()->maximum(), 0);
    EXPECT_EQ(Grid(1)->y(), 0);
}

TEST_F(MultiSheetHost, WheelAndNavigationKeysScrollTheHost)
{
    Open(150);
    CSSheet* grid = Grid(2);
    struct Wheel {
        int from, delta, to;
    };
    // The delta is taken off the position pixel by pixel: 60 - 40 = 20. A full 120 is more than
    // the range of 70, so it ends at 0 or 70 wherever it starts.
    const Wheel wheels[] = {{50, 120, 0}, {70, 120, 0}, {70, -120, 70}, {0, -120, 70}, {60, 40, 20}};
    for (const Wheel& w : wheels) {
        VBar()->setValue(w.from);
        grid->NotifyMouseWheel(WindowId(grid), w.delta);
        Deliver();
        EXPECT_EQ(VBar()->value(), w.to) << w.from << " " << w.delta;
    }

    m_Host.resize(400, 100); // range 0..220, page 100
    QApplication::processEvents();
    struct Key {
        int key, from, to;
    };
    // Key 34 goes on by a page of 100 and stops at 120, 33 goes back by one, and 36 and 35 go to
    // the two ends. Key 40 scrolls nothing but must still be reported.
    const Key keys[] = {{34, 0, 100}, {34, 100, 120}, {33, 110, 10}, {36, 50, 0}, {35, 0, 120}, {40, 30, 30}};
    for (const Key& k : keys) {
        VBar()->setValue(k.from);
        m_Host.Calls.Keys.clear();
        grid->NotifyKeyDown(WindowId(grid), k.key);
        Deliver();
        // The host scrolled before the derived host heard of the key.
        ASSERT_EQ(m_Host.Calls.Keys.size(), 1);
        EXPECT_EQ(m_Host.Calls.Keys[0], (QList<int>{1, 2, k.key, k.to})) << k.key;
    }
    // Releasing the key scrolls nothing: the position is still the 30 left by the last case.
    grid->NotifyKeyUp(WindowId(grid), 34);
    Deliver();
    EXPECT_EQ(m_Host.Calls.Keys.last(), (QList<int>{2, 2, 34, 30}));

    // A rectangle of the third sheet (at y 100..220 of the content) in a 100-px client.
    CSheetDescription* third = m_Host.Sheets().GetSheetDescription(3);
    struct Show {
        int from, margin, top, bottom;
        bool alignTop;
        int to;
    };
    // The rectangle's top lies at 100 + top in the content. Aligned to the top, the first case
    // scrolls to 100, and a fixed margin of 30 makes it 70. Without that alignment it scrolls just
    // until the bottom edge shows: 100 + 20 - 100 = 20.
    const Show shows[] = {
        {0, 0, 0, 20, true, 100}, {0, 30, 0, 20, true, 70}, {0, 0, 0, 20, false, 20},
        {100, 0, 0, 20, true, 100}, // already visible
        {0, 0, 100, 119, true, 120}, // not beyond maximum − page
    };
    for (const Show& s : shows) {
        VBar()->setValue(s.from);
        // Set in every round, so that the 30 of the second case does not carry over.
        m_Host.SetFixedTopMargin(s.margin);
        m_Host.EnsureVisible(MS_SHOW_RECT, third, CSheetRect{0, s.top, 10, s.bottom}, s.alignTop, 0);
        EXPECT_EQ(VBar()->value(), s.to) << s.from << " " << s.margin << " " << s.top;
    }
}

TEST_F(MultiSheetHost, GridEventsBecomeCallsOfTheHost)
{
    Open(400);
    CSSheet* grid = Grid(3);
    grid->NotifyLButtonDown(WindowId(grid), 1, 1, 5, 6);
    grid->NotifyLButtonDblClk(WindowId(grid), 1, 1, 5, 6);
    grid->NotifyRButtonDown(WindowId(grid), 1, 1, 7, 8);
    Deliver();
    EXPECT_EQ(m_Host.Calls.Clicks,
              (QList<QList<int>>{{1, 3, 1, 1}, {2, 3, 1, 1}, {4, 3, 1, 1, 7, 8}}));

    // A grid the host does not hold: ignored, its block released all the same.
    CSSheet stranger;
    stranger.Create(0, QRect(), nullptr, 5);
    stranger.RegisterNotificationHandler(&m_Host, MS_GRID_EVENT_MASK);
    // The spy keeps the block without reading it, so Freed tells whether the host has taken its
    // own share.
    GridEventListener spy;
    stranger.RegisterNotificationHandler(&spy, MM_LBUTTONDOWN);
    stranger.NotifyLButtonDown(WindowId(&stranger), 1, 1, 0, 0);
    Deliver();
    EXPECT_EQ(m_Host.Calls.Clicks.size(), 3);
    ASSERT_EQ(spy.Blocks.size(), 1u);
    EXPECT_FALSE(spy.Blocks[0]->Freed);
    stranger.ReadMessage(spy.Blocks[0]);
    EXPECT_TRUE(spy.Blocks[0]->Freed); // the host had read it: the spy was its last reader

    // A host without window reads nothing.
    m_Host.WindowGone = true;
    grid->RegisterNotificationHandler(&spy, MM_LBUTTONDOWN);
    grid->NotifyLButtonDown(WindowId(grid), 1, 1, 0, 0);
    Deliver();
    // Reset only after Deliver, since the host asks for its window when the event arrives, not
    // when it is posted.
    m_Host.WindowGone = false;
    EXPECT_EQ(m_Host.Calls.Clicks.size(), 3);
    ASSERT_EQ(spy.Blocks.size(), 2u);
    stranger.ReadMessage(spy.Blocks[1]);
    // Host and spy make two readers. The spy has read and the block is still not freed, so the
    // share left over is the host's.
    EXPECT_FALSE(spy.Blocks[1]->Freed);

    // The grid's own notifications.
    CGridLeaveCellNotify leave;
    // A signal emitted here reaches the host directly, so the answer can be checked without
    // Deliver.
    emit grid->LeaveCell(leave);
    EXPECT_EQ(leave.Answer, 1);
    CGridTextTipNotify tip;
    // A start value of neither 0 nor 1 shows that the host itself wrote the answer.
    tip.Show = 7;
    emit grid->TextTipFetch(tip);
    EXPECT_EQ(m_Host.Calls.Tips, QList<int>{3});
    EXPECT_EQ(tip.Show, 1);
    EXPECT_EQ(tip.MultiLine, 2);
    EXPECT_EQ(tip.Text, QStringLiteral("tip"));
    SizeGrid(Grid(1), 200, 90);
    CGridNotify size;
    // The signal comes from the third grid although the first one grew; the host lays out the
    // whole stack, and the third lands at 90 + 40 = 130.
    emit grid->ContentSizeChanged(size);
    EXPECT_EQ(size.Answer, 1);
    EXPECT_EQ(Grid(3)->y(), 130);
}

TEST_F(MultiSheetHost, DraggingAColumnEdgeResizesThroughTheGridEvents)
{
    Open(400);
    CSheetDescription* sheet = m_Host.Sheets().GetSheetDescription(2);
    CSSheet* grid = sheet->GetSSheetPointer();
    SSSetMaxCols(grid, 2);
    SSSetColWidthInPixels(grid, 1, 100);
    SSSetColWidthInPixels(grid, 2, 100);
    m_Host.RepositionSheets(true);
    CResizingColumnInfo* info = sheet->GetResizingColumnInfo();
    info->SetResizingParams(true, true, 0, 0, true);
    ASSERT_TRUE(info->AddColumns(1, 2, 1, -1, true));

    // Pixel 99 is the last one of a column 100 wide. Dropped at 140 it becomes the last of 141, so
    // the grid is 141 + 100 = 241 wide and the third sheet, at 250, is now the widest.
    ASSERT_TRUE(DragColumnEdge(grid, *info, QPoint(99, 10), QPoint(140, 10)));
    EXPECT_EQ(grid->GetColWidthInPixels(1), 141);
    EXPECT_EQ(grid->width(), 241); // laid out again after the width event
    EXPECT_EQ(m_Host.GetTotalLayout().right, 250);

    // A column whose width the host remembers follows the change.
    m_Host.RememberedWidths()[2][2] = 0;
    SSSetColWidthInPixels(grid, 2, 64);
    grid->NotifyColumnWidthChanged(WindowId(grid), 2);
    Deliver();
    EXPECT_EQ(m_Host.RememberedWidths()[2][2], 64);
    // The dragged 141 of column 1 and the new 64 of column 2.
    EXPECT_EQ(grid->width(), 205);
}

// A host whose sheets fit their columns to their texts, row 1 a heading.
class FittingHost : public ViewHost {
public:
    using ViewHost::ViewHost;

protected:
    // This override is the whole difference from ViewHost; 2 is the row right below the heading.
    int FirstValueRowToFit(CSheetDescription*) override { return 2; }
};

TEST(MultiSheetHostFitting, ColumnsFitTheirTextsWhenLaidOutAndKeepTheWidthAUserDragsThemTo)
{
    FittingHost host(3, false, 901);
    host.resize(600, 300);
    host.show();
    CSheetDescription* sheet = host.CreateSSheet(1);
    ASSERT_NE(sheet, nullptr);
    CSSheet* grid = sheet->GetSSheetPointer();
    SSSetMaxCols(grid, 2);
    SSSetMaxRows(grid, 2);
    SSSetColWidthInPixels(grid, 1, 40);
    SSSetColWidthInPixels(grid, 2, 40);
    grid->SetStaticText(1, 1, 2, 2, QString(), 0xA20000);
    grid->SetData(1, 1, QStringLiteral("Body material"));
    grid->SetData(1, 2, QStringLiteral("Dezincification-resistant brass"));
    grid->SetData(2, 2, QStringLiteral("a"));
    host.RepositionSheets(true);
    QFont font;
    // Measured in the cell's own font. The column must be wider than the bare text, hence the
    // strict comparison below.
    SSGetFont(grid, 1, 2, &font);
    const int fitted = grid->GetColWidthInPixels(1);
    EXPECT_GT(fitted, QFontMetrics(font).horizontalAdvance(QStringLiteral("Dezincification-resistant brass")));
    // The text "a" needs far less than 40, and the column is not narrowed to it.
    EXPECT_EQ(grid->GetColWidthInPixels(2), 40);
    EXPECT_EQ(grid->width(), fitted + 40);

    // The user drags the column's edge back: the width stays as dragged, the sheet follows it.
    CResizingColumnInfo* info = sheet->GetResizingColumnInfo();
    info->SetResizingParams(true, true, 0, 0, true);
    ASSERT_TRUE(info->AddColumns(1, 2, 1, -1, true));
    // Pixel fitted - 1 is the last one of column 1; dropped at 80 it leaves the column 81 wide.
    ASSERT_TRUE(DragColumnEdge(grid, *info, QPoint(fitted - 1, 5), QPoint(80, 5)));
    EXPECT_EQ(grid->GetColWidthInPixels(1), 81);
    EXPECT_EQ(grid->width(), 81 + 40);
    host.resize(500, 300);
    Deliver();
    EXPECT_EQ(grid->GetColWidthInPixels(1), 81) << "a new window size fits nothing again";
}

TEST(MultiSheetHostModes, SingleGridModeHoldsOneGridThatFillsTheClient)
{
    ViewHost host(3, true, 901);
    host.resize(300, 200);
    host.show();
    CSheetDescription* only = host.CreateSSheet(1);
    ASSERT_NE(only, nullptr);
    // Id 2 is free, but in this mode the host refuses a second grid.
    EXPECT_EQ(host.CreateSSheet(2), nullptr);
    // The cells are far larger than the client on purpose: the grid must still take the client's
    // size, and the host must get no scroll range.
    SizeGrid(only->GetSSheetPointer(), 800, 900);
    host.RepositionSheets(true);
    EXPECT_EQ(only->GetSSheetPointer()->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(host.verticalScrollBar()->maximum(), 0);
    // The grid follows the window here without a call of RepositionSheets.
    host.resize(320, 240);
    QApplication::processEvents();
    EXPECT_EQ(only->GetSSheetPointer()->geometry(), QRect(0, 0, 320, 240));
}

TEST(MultiSheetHostModes, DialogScrollsBackToTheOriginAndStaysOpen)
{
    DialogHost page(7, false, 2094);
    page.resize(150, 100);
    page.show();
    for (int id = 1; id <= 2; ++id)
        SizeGrid(page.CreateSSheet(id)->GetSSheetPointer(), 300, 100);
    page.RepositionSheets(true);
    int h = 0, v = 0;
    page.OnVScroll(SB_PAGEDOWN, 0);
    page.OnHScroll(SB_LINEDOWN, 0);
    page.GetScrollPositions(&h, &v);
    EXPECT_EQ(h, 10);
    EXPECT_GT(v, 0);
    CSSheet* first = page.GetFirstSSheet();
    // The grids move against the scroll position in both directions.
    EXPECT_EQ(first->pos(), QPoint(-h, -v));

    QWidget top;
    // The message goes to the descendants of top, so the page has to become its child first.
    page.setParent(&top);
    SendMessageToDescendants(&top, WM_USER_MAINFRAME_SIZED);
    page.GetScrollPositions(&h, &v);
    EXPECT_EQ(QPoint(h, v), QPoint(0, 0));
    EXPECT_EQ(first->pos(), QPoint(0, 0));

    // Needed before the test ends: top is destroyed before page and would delete it as its child,
    // although page lives on the stack. Changing the parent hides a widget, so it is shown again.
    page.setParent(nullptr);
    page.show();
    QTest::keyClick(&page, Qt::Key_Escape);
    QTest::keyClick(&page, Qt::Key_Return);
    EXPECT_TRUE(page.isVisible());

    // The pointer turns null when the grid is deleted. It is checked before Deliver, so Reset has
    // to delete the grids itself and not leave that to a later event.
    QPointer<CSSheet> gone = first;
    page.Reset();
    EXPECT_TRUE(page.IsEmpty());
    EXPECT_FALSE(gone);
    EXPECT_EQ(page.GetTotalLayout(), CSheetRect{});
    Deliver();
}

TEST(MultiSheetHostMerge, SheetsBecomeRunsOfNarrowColumns)
{
    ViewHost host(3, false, 901);
    host.resize(300, 200);
    CSheetDescription* a = host.CreateSSheet(1);
    CSheetDescription* b = host.CreateSSheet(2);
    ASSERT_TRUE(a && b);
    CSSheet* ga = a->GetSSheetPointer();
    SSSetMaxCols(ga, 3);
    SSSetMaxRows(ga, 2);
    const double widths[] = {0.6, 1.8, 2.3};
    for (int k = 1; k <= 3; ++k) {
        SSSetColWidth(ga, k, widths[k - 1]);
        ga->SetCellText(k, 1, QString(QChar(u'a' + k - 1)));
    }
    ga->SetCellText(3, 2, QStringLiteral("c2"));
    SSSetColor(ga, 3, 1, 0x00FF00, 0x0000FF);
    SSSetBorder(ga, 3, 1, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, 0x123456);
    SSSetRowUserData(ga, 2, 77);
    // The second sheet: 2.6, 0, 1.7, 3.0 and one cell over two rows.
    CSSheet* gb = b->GetSSheetPointer();
    SSSetMaxCols(gb, 4);
    SSSetMaxRows(gb, 2);
    // The column of width 0 gets no narrow column in the target, so its text "b2" is not among the
    // cells expected below.
    const double widthsB[] = {2.6, 0, 1.7, 3.0};
    for (int k = 1; k <= 4; ++k) {
        SSSetColWidth(gb, k, widthsB[k - 1]);
        gb->SetCellText(k, 1, QStringLiteral("b%1").arg(k));
    }
    SSAddCellSpan(gb, 4, 1, 1, 2);

    CSSheet target;
    target.Create(0, QRect(), nullptr, 9);
    host.MergeSheetsInto(&target);
    // The second sheet is the wider one and ends at narrow column 8; the sheets stand one below
    // the other, which gives 2 + 2 rows.
    EXPECT_EQ(SSGetMaxCols(&target), 8);
    EXPECT_EQ(SSGetMaxRows(&target), 4);
    double w = 0;
    SSGetColWidth(&target, 5, &w);
    EXPECT_DOUBLE_EQ(w, 1.5);

    // Gives a span only at its anchor cell; a cell without a span, or one covered by another
    // cell's, counts as 1 by 1.
    auto span = [&](int col, int row) {
        int ac = 0, ar = 0, cols = 1, rows = 1;
        if (SSGetCellSpan(&target, col, row, &ac, &ar, &cols, &rows) != 1 || ac != col || ar != row)
            return QList<int>{1, 1};
        return QList<int>{cols, rows};
    };
    struct Cell {
        int col, row;
        const char* text;
        QList<int> span;
    };
    // Widths 0.6, 1.8, 2.3: ends 1, 2, 5 (the carry gives the first column a unit, the last
    // stretches to the 5 units). 2.6, 0, 1.7, 3.0: ends 3, 3, 4, 8.
    const Cell cells[] = {
        {1, 1, "a", {1, 1}}, {2, 1, "b", {1, 1}}, {3, 1, "c", {3, 1}}, {3, 2, "c2", {3, 1}},
        {1, 3, "b1", {3, 1}}, {4, 3, "b3", {1, 1}}, {5, 3, "b4", {4, 2}}, {5, 4, "", {1, 1}},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(target.GetCellText(c.col, c.row), QString::fromLatin1(c.text)) << c.col << "," << c.row;
        // The empty cell at 5, 4 lies under the span of "b4", so only its text is compared.
        if (c.text[0]) {
            EXPECT_EQ(span(c.col, c.row), c.span) << c.col << "," << c.row;
        }
    }
    quint32 back = 0, fore = 0;
    SSGetColor(&target, 3, 1, &back, &fore);
    EXPECT_EQ(back, 0x00FF00u);
    EXPECT_EQ(fore, 0x0000FFu);
    quint16 style = 0;
    quint32 colour = 0;
    // Column 5 is the last one of the run for "c", so the border must reach the end of the run and
    // not just its first cell.
    EXPECT_TRUE(target.GetBorder(5, 1, SS_BORDER_BOTTOM, &style, &colour));
    EXPECT_EQ(colour, 0x123456u);
    qint32 data = 0;
    // The first sheet is on top, so its row 2 is also row 2 of the target.
    EXPECT_TRUE(SSGetRowUserData(&target, 2, &data));
    EXPECT_EQ(data, 77);
    Deliver();
}
