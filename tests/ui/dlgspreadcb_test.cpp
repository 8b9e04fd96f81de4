/*
 * Drives a popup list over a grid, and the list control inside it, mostly with simulated mouse and
 * key events. A popup is given its cell, created and shown, in that order; a timer then has it
 * place itself and fill its list. A choice, Escape or a click outside closes it, and the host grid
 * records the popup with its result flag. The ListSheet tests work on the list alone: adding rows,
 * exact selection, and the highlight that follows the mouse. Rows count from 1, and a selecting
 * call that finds no row returns 0.
 */
#include "ui/dlgspreadcb.h"

#include "grid_events_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>

namespace {

// A grid that records what its popups tell it.
class HostSheet : public CSSheet {
public:
    void OnSpreadComboClosed(QWidget* popup, bool result) override
    {
        // One entry per notification, so the size of the list also shows whether a closing was
        // reported twice.
        Closed.append({popup, result});
    }
    QList<QPair<QWidget*, bool>> Closed;
};

// A popup with a list of three items under a frozen title row; choosing an item sets the result
// flag and closes.
class ListPopup : public CDlgSpreadCB, public ISpreadComboOwner {
public:
    // The list is a member as well as a child of the popup. Members are destroyed before the
    // QWidget base, so the list has left the popup's children by the time the base deletes them.
    explicit ListPopup(CSSheet* grid) : CDlgSpreadCB(1, grid), List(this, this) {}

    void PositionAndShow() override
    {
        // Runs once per opening, from the placing timer and not from show(); the count lets a test
        // wait for it.
        ++Placed;
        List.Create(SS_WS_VISIBLE, QRect(0, 0, 200, 100), this, 2);
        List.InitList();
        List.SetColumnCount(1, 1);
        List.AddItem(1, -1, QStringLiteral("Title"), 0, false);
        // The parameter is computed before the row is added: Alpha goes to row 2 with 10, Beta to
        // row 3 with 20, Gamma to row 4 with 30.
        for (const char* item : {"Alpha", "Beta", "Gamma"})
            List.AddItem(1, -1, QString::fromLatin1(item), quintptr(List.GetRowsInUse() * 10), false);
        // Freezing one row makes row 1 the title, which cannot be chosen; the items start at row
        // 2.
        SSSetFreeze(&List, 0, 1);
        resize(200, 100);
    }
    void OnSpreadComboItemChosen(CSpreadComboBox*, int, int row) override
    {
        Chosen.append(row);
        // The flag has to be set before closing, because closing hands it to the grid.
        SetResult(true);
        CloseAndNotify();
    }

    CSpreadComboBox List;
    int Placed = 0;
    QList<int> Chosen;
};

class PopupCombo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Grid.Create(SS_WS_VISIBLE, QRect(100, 100, 400, 300), nullptr, 1), 1);
        ASSERT_TRUE(SSSetMaxCols(&m_Grid, 6));
        ASSERT_TRUE(SSSetMaxRows(&m_Grid, 8));
        // Six columns of 60 make 360 pixels, so they fit the 400-pixel window and the last one
        // ends near its right edge.
        for (int c = 1; c <= 6; ++c)
            SSSetColWidthInPixels(&m_Grid, c, 60);
        m_Grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Grid));
    }

    // Opens the popup at the cell and waits until it is placed.
    void Open(ListPopup& popup, int col, int row)
    {
        // The cell comes first, since Create refuses without one. A failed ASSERT in here leaves
        // only this helper; the calling test goes on.
        ASSERT_TRUE(popup.SetCell(&m_Grid, col, row));
        ASSERT_TRUE(popup.Create());
        popup.show();
        ASSERT_TRUE(popup.IsActive());
        // Waits for exactly one placing, so a test that opens the same popup again must set Placed
        // back to 0 first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup.Placed == 1; }, 1000));
        EXPECT_FALSE(popup.IsPlaceTimerRunning());
    }

    HostSheet m_Grid;
};

TEST_F(PopupCombo, ClickOutsideClosesItAndTheGridGetsFlagZero)
{
    ListPopup popup(&m_Grid);
    EXPECT_EQ(CDlgSpreadCB::GetCurrentPopup(), &popup);
    Open(popup, 3, 4);
    ASSERT_TRUE(popup.isVisible());
    // Moves the active cell away from 3,4, so that finding it there afterwards proves the closing
    // put it back.
    SSSetActiveCell(&m_Grid, 1, 1);

    // A press on the grid, outside the popup (placed where the window system put it), goes to
    // the open popup first.
    popup.move(m_Grid.mapToGlobal(QPoint(200, 150)));
    QTest::mouseClick(m_Grid.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    Deliver();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(popup.IsActive());
    EXPECT_FALSE(popup.IsWindowCreated());
    ASSERT_EQ(m_Grid.Closed.size(), 1);
    EXPECT_EQ(m_Grid.Closed[0].first, &popup);
    EXPECT_FALSE(m_Grid.Closed[0].second);
    EXPECT_EQ(m_Grid.GetActiveCol(), 3);
    EXPECT_EQ(m_Grid.GetActiveRow(), 4);

    // A closing message left over from that opening, and a second close, notify nobody.
    PostWindowMessage(&popup, WM_SCB_CLOSE, 1);
    Deliver();
    // Closing a popup that is already closed still returns 1; only the notification is left out.
    EXPECT_EQ(popup.CloseAndNotify(), 1);
    EXPECT_EQ(m_Grid.Closed.size(), 1);
}

// Esc typed in the open list closes it without a choice, as a click outside does: the list's
// grid once kept the key, and the pick list stayed open with the keyboard.
TEST_F(PopupCombo, EscInTheListClosesItWithoutAChoice)
{
    ListPopup popup(&m_Grid);
    Open(popup, 3, 4);
    ASSERT_TRUE(popup.isVisible());
    popup.List.setFocus();
    // The key goes to the list, not to the popup as in the next test, so the list has to pass it
    // on.
    QTest::keyClick(&popup.List, Qt::Key_Escape);
    Deliver();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(popup.Chosen.isEmpty());
    ASSERT_EQ(m_Grid.Closed.size(), 1);
    EXPECT_FALSE(m_Grid.Closed[0].second);
}

TEST_F(PopupCombo, ChoosingAnItemClosesOnceWithTheResult)
{
    ListPopup popup(&m_Grid);
    Open(popup, 2, 2);
    QRect cell;
    // Row 3 is Beta, the second item, because the title takes row 1.
    ASSERT_TRUE(SSGetCellRect(&popup.List, 1, 3, &cell));
    QTest::mouseClick(popup.List.viewport(), Qt::LeftButton, {}, cell.center());
    Deliver();
    EXPECT_EQ(popup.Chosen, QList<int>{3});
    EXPECT_EQ(popup.List.GetSelectedRow(), 3);
    EXPECT_FALSE(popup.isVisible());
    ASSERT_EQ(m_Grid.Closed.size(), 1);
    EXPECT_TRUE(m_Grid.Closed[0].second);

    // Opened again, Escape closes it like a click outside.
    popup.SetResult(false);
    popup.Placed = 0;
    Open(popup, 5, 1);
    QTest::keyClick(&popup, Qt::Key_Escape);
    Deliver();
    ASSERT_EQ(m_Grid.Closed.size(), 2);
    EXPECT_FALSE(m_Grid.Closed[1].second);
    EXPECT_EQ(m_Grid.GetActiveCol(), 5);
}

TEST_F(PopupCombo, PopupForACellOutsideTheGridDoesNotOpen)
{
    ListPopup popup(&m_Grid);
    struct Case {
        int Col, Row;
    };
    // The grid has columns 1 to 6 and rows 1 to 8, so these lie just before the first column, just
    // past the last column, just past the last row, and below zero on both.
    for (const Case& c : {Case{0, 1}, Case{7, 1}, Case{1, 9}, Case{-1, -1}})
        EXPECT_FALSE(popup.SetCell(&m_Grid, c.Col, c.Row)) << c.Col << "," << c.Row;
    EXPECT_FALSE(popup.SetCell(nullptr, 1, 1));
    // A refused cell is not kept: the column still has its initial 0.
    EXPECT_EQ(popup.GetCol(), 0);
    // Without a cell nothing is made and nothing shows.
    EXPECT_FALSE(popup.Create());
    popup.show();
    EXPECT_FALSE(popup.isVisible());
    // Leaves time for a placing timer to fire, had show() started one by mistake.
    QTest::qWait(20);
    EXPECT_EQ(popup.Placed, 0);
    // A cell that the grid lost since.
    ASSERT_TRUE(popup.SetCell(&m_Grid, 6, 8));
    SSSetMaxRows(&m_Grid, 5);
    // Create checks the cell again rather than relying on SetCell: row 8 was valid then, but the
    // grid now ends at row 5.
    EXPECT_FALSE(popup.Create());
}

TEST_F(PopupCombo, PlacingTimerDiesWithItsPopup)
{
    auto* popup = new ListPopup(&m_Grid);
    QPointer<ListPopup> watch(popup);
    ASSERT_TRUE(popup->SetCell(&m_Grid, 1, 1));
    ASSERT_TRUE(popup->Create());
    popup->show();
    // The popup must be deleted while the timer is still pending, or the test would prove nothing;
    // hence no wait for the placing.
    ASSERT_TRUE(popup->IsPlaceTimerRunning());
    delete popup;
    EXPECT_EQ(CDlgSpreadCB::GetCurrentPopup(), nullptr);
    // Long enough for a timer that outlived the popup to fire on the deleted object.
    QTest::qWait(30);
    Deliver();
    EXPECT_TRUE(m_Grid.Closed.isEmpty());
}

TEST_F(PopupCombo, ListGoesBelowTheCellOrRightAlignedWithIt)
{
    ListPopup popup(&m_Grid);
    // Joins columns 4 and 5 in row 5. Asking for column 5 must therefore give the rectangle of the
    // whole span, which starts at column 4 and is 120 wide.
    ASSERT_TRUE(SSAddCellSpan(&m_Grid, 4, 5, 2, 1));
    const QPoint origin = m_Grid.mapToGlobal(QPoint(0, 0));
    struct Case {
        const char* What;
        int Col, Row, WantedWidth;
        int CellCol1, Width; // the cell's first column and width
        bool RightAligned;
    };
    // Six columns of 60 pixels in a 400-pixel window.
    const Case cases[] = {
        {"room enough", 2, 3, 100, 2, 60, false},
        {"near the right edge", 6, 3, 100, 6, 60, true},
        {"just fits", 1, 3, 340, 1, 60, false},
        {"span of two columns", 5, 5, 50, 4, 120, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(popup.SetCell(&m_Grid, c.Col, c.Row)) << c.What;
        QRect first;
        ASSERT_TRUE(SSGetCellRect(&m_Grid, c.CellCol1, c.Row, &first));
        CSheetRect r;
        // The wanted width goes in as the right edge of a rectangle that starts at 0.
        ASSERT_TRUE(popup.GetCellScreenRect(&r, CSheetRect{0, 0, c.WantedWidth, 80})) << c.What;
        const int cellLeft = origin.x() + first.left();
        // The result starts where the cell ends and is as tall as the cell, whatever height was
        // asked for.
        EXPECT_EQ(r.top, origin.y() + first.top() + first.height()) << c.What;
        EXPECT_EQ(r.Height(), first.height()) << c.What;
        if (c.RightAligned) {
            // For column 6 the right edge is 61 pixels past the cell's left; at a width of 100 the
            // list starts 39 pixels before the cell.
            EXPECT_EQ(r.right, cellLeft + c.Width + 1) << c.What;
            EXPECT_EQ(r.Width(), c.WantedWidth) << c.What;
        } else {
            // With room enough the rectangle keeps the cell's width, not the wanted one: 60 for
            // the first case, though 100 was asked for.
            EXPECT_EQ(r.left, cellLeft + 1) << c.What;
            EXPECT_EQ(r.Width(), c.Width) << c.What;
        }
    }
}

// A created list of one column.
class ListSheet : public ::testing::Test, public ISpreadComboOwner {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_List.Create(SS_WS_VISIBLE, QRect(0, 0, 300, 200), nullptr, 1), 1);
        m_List.InitList();
        // Items go into column 1 only; column 2 stays empty and gives the hover test a colour to
        // compare with in the same row.
        ASSERT_TRUE(m_List.SetColumnCount(2, 1));
    }
    void OnSpreadComboItemChosen(CSpreadComboBox*, int col, int row) override { Chosen.append({col, row}); }

    qint64 Back(int row) { return m_List.GetBackColor(1, row); }

    QList<QPair<int, int>> Chosen;
    CSpreadComboBox m_List{this};
};

TEST_F(ListSheet, AddItemAppendsAndKeepsToTheRowsInUse)
{
    EXPECT_FALSE(SSGetBool(&m_List, SS_OPT_DRAG_PRESSED));
    EXPECT_FALSE(SSGetBool(&m_List, 10));
    EXPECT_TRUE(SSGetBool(&m_List, 11));
    struct Case {
        int Row;
        const char* Text;
        int Written, RowsAfter;
    };
    // The cases build on each other. -1 appends; a row past the end is cut to the last one, so 7
    // with two rows in use overwrites "two" in row 2; 0 and other negative rows are refused with
    // -1 and change nothing.
    const Case cases[] = {
        {-1, "one", 1, 1}, {-1, "two", 2, 2}, {7, "seven", 2, 2}, {-1, "three", 3, 3},
        {1, "first", 1, 3}, {0, "header", -1, 3}, {-2, "bad", -1, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_List.AddItem(1, c.Row, QString::fromLatin1(c.Text), 5, false), c.Written) << c.Text;
        EXPECT_EQ(m_List.GetRowsInUse(), c.RowsAfter) << c.Text;
        EXPECT_EQ(SSGetMaxRows(&m_List), c.RowsAfter) << c.Text;
    }
    QString text;
    quintptr param = 0;
    ASSERT_TRUE(m_List.GetItem(1, 2, &text, &param));
    EXPECT_EQ(text, QStringLiteral("seven"));
    EXPECT_EQ(param, 5u);
    EXPECT_EQ(m_List.GetTextPatternProperty(TP_WORDWRAP), 0);

    // Fit width: 1.1 times what the longest text needs.
    m_List.AddItem(1, -1, QStringLiteral("a rather longer item text"), 0, true);
    double needed = 0;
    // Measured after the longer text went in, since that text now decides the width; its last
    // argument, true, asked for the fit.
    SSGetMaxTextColWidth(&m_List, 1, &needed);
    EXPECT_NEAR(m_List.GetColWidth(1), 1.1 * needed, 0.01);

    // With no row in use, a row beyond starts the list.
    m_List.InitList();
    m_List.SetColumnCount(1, 1);
    EXPECT_EQ(m_List.AddItem(1, 4, QStringLiteral("x"), 0, false), 1);
}

TEST_F(ListSheet, SelectingByTextOrParameterIsExact)
{
    // The parameters are 100, 200 and 300 for rows 1 to 3.
    for (const char* item : {"Valve", "valve", "Valve DN 20"})
        m_List.AddItem(1, -1, QString::fromLatin1(item), quintptr(m_List.GetRowsInUse() + 1) * 100, false);
    struct Case {
        const char* Text;
        int Row;
    };
    // Case and full length both count: "VALVE" and "Valve DN" match nothing although similar items
    // exist.
    for (const Case& c : {Case{"valve", 2}, Case{"Valve", 1}, Case{"VALVE", 0}, Case{"Valve DN", 0}, Case{"", 0}})
        EXPECT_EQ(m_List.SelectItemByText(1, QString::fromLatin1(c.Text)), c.Row) << c.Text;
    // The searches that failed after "Valve" left its row selected.
    EXPECT_EQ(m_List.GetSelectedRow(), 1);
    EXPECT_EQ(m_List.SelectItemByParam(1, 300), 3);
    EXPECT_EQ(m_List.SelectItemByParam(1, 301), 0);
    EXPECT_EQ(m_List.GetSelectedRow(), 3);
    EXPECT_EQ(m_List.GetActiveRow(), 3);
    EXPECT_EQ(m_List.SelectItem(9), 0);
    EXPECT_EQ(m_List.GetSelectedRow(), 3);
    // Only the selected row is highlighted.
    EXPECT_EQ(Back(3), qint64(SCB_COLOR_HOVER));
    EXPECT_NE(Back(1), qint64(SCB_COLOR_HOVER));
}

TEST_F(ListSheet, HoverMovesTheHighlightButNotOntoTitles)
{
    m_List.AddItem(1, -1, QStringLiteral("Title"), 0, false);
    for (const char* item : {"A", "B", "C"})
        m_List.AddItem(1, -1, QString::fromLatin1(item), 1, false);
    ASSERT_TRUE(SSSetFreeze(&m_List, 0, 1));
    // The look of an unselected row, taken before anything is highlighted, to compare with once
    // the highlight has moved on.
    const qint64 plain = Back(2);
    ASSERT_EQ(m_List.SelectItem(3), 3);

    bool refuse = false;
    m_List.OnItemHover(1, 1, &refuse);
    EXPECT_TRUE(refuse);
    EXPECT_EQ(m_List.GetSelectedRow(), 3);
    EXPECT_EQ(Back(3), qint64(SCB_COLOR_HOVER));
    // Column 2 of the title row was never highlighted, so equal colours show that column 1 was not
    // either.
    EXPECT_EQ(Back(1), m_List.GetBackColor(2, 1));

    // The mouse over row 2: the highlight moves, row 3 gets its look back.
    QRect cell;
    ASSERT_TRUE(SSGetCellRect(&m_List, 1, 2, &cell));
    QTest::mouseMove(m_List.viewport(), cell.center());
    QApplication::processEvents();
    EXPECT_EQ(m_List.GetSelectedRow(), 2);
    EXPECT_EQ(m_List.GetActiveRow(), 2);
    EXPECT_EQ(Back(2), qint64(SCB_COLOR_HOVER));
    EXPECT_EQ(Back(3), plain);
    // Over the title the list stays as it was.
    ASSERT_TRUE(SSGetCellRect(&m_List, 1, 1, &cell));
    QTest::mouseMove(m_List.viewport(), cell.center());
    QApplication::processEvents();
    EXPECT_EQ(m_List.GetSelectedRow(), 2);
    EXPECT_EQ(m_List.GetActiveRow(), 2);

    // What a person sees: the hovered row light grey, a clicked one in the selection colour.
    m_List.OnItemClicked(1, 4);
    EXPECT_EQ(Chosen, (QList<QPair<int, int>>{{1, 4}}));
    // The click moved the selection to row 4, so the row hovered before must have its plain look
    // back.
    EXPECT_EQ(Back(2), plain);
    QImage image(m_List.size(), QImage::Format_RGB32);
    m_List.render(&image);
    ASSERT_TRUE(SSGetCellRect(&m_List, 1, 4, &cell));
    // Sampled two pixels from the cell's left edge at half height, to hit the background rather
    // than the text.
    EXPECT_EQ(image.pixelColor(cell.left() + 2, cell.center().y()), QColor(0xF9, 0xCB, 0x99));
    // Choosing reports to the owner as a click does, but the row is drawn in the hover grey
    // instead of the selection colour.
    m_List.OnItemChosen(1, 3);
    m_List.render(&image);
    ASSERT_TRUE(SSGetCellRect(&m_List, 1, 3, &cell));
    EXPECT_EQ(image.pixelColor(cell.left() + 2, cell.center().y()), QColor(0xE8, 0xE4, 0xE0));
    EXPECT_EQ(Chosen.size(), 2);

    // -1 does nothing.
    m_List.OnItemClicked(-1, 2);
    m_List.OnItemHover(1, -1, &refuse);
    // The variable still held true from the hover over the title, so the call itself must have
    // cleared it.
    EXPECT_FALSE(refuse);
    EXPECT_EQ(Chosen.size(), 2);
    EXPECT_EQ(m_List.GetSelectedRow(), 3);
}

} // namespace
