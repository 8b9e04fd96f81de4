/*
 * Checks how a frozen, scrolled grid translates between cells, pixels and scroll positions. The
 * fixture makes a sheet larger than the window, and each test scrolls it through SSShowCell or the
 * scroll bars, then reads back rectangles and the first scrolled cell. Most expected positions
 * come from the grid's own rectangles, so they hold for other default cell sizes. Steps within a
 * test build on the scroll position and sheet size left by the ones before.
 */
#include "grid_support.h"

#include <QScrollBar>

namespace {

class GridGeometry : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        SSSetMaxCols(Grid(), 60);
        SSSetMaxRows(Grid(), 200);
        SSSetFreeze(Grid(), 2, 2);
    }
    QRect Client()
    {
        QRect r;
        EXPECT_TRUE(SSGetClientRect(Grid(), &r));
        return r;
    }
    // The first cell of the scrolling part, not of the window: with two frozen columns and rows an
    // unscrolled sheet answers (3, 3).
    std::pair<int, int> TopLeft()
    {
        int c = 0, r = 0;
        SSGetTopLeftCell(Grid(), &c, &r);
        return {c, r};
    }
    std::pair<int, int> CellAt(QPoint p)
    {
        int c = 0, r = 0;
        SSGetCellFromPixel(Grid(), p.x(), p.y(), &c, &r);
        return {c, r};
    }
};

TEST_F(GridGeometry, PointsFindTheirCells)
{
    struct Case {
        int col, row;
    } cells[] = {{1, 1}, {2, 2}, {3, 3}, {1, 5}, {5, 1}, {7, 12}};
    for (int scroll : {0, 4}) {
        SSShowCell(Grid(), 3 + scroll, 3 + scroll, SS_SHOW_TOPLEFT);
        for (const Case& c : cells) {
            // Frozen lines keep their numbers and the others shift with the scroll: at scroll 4,
            // (7, 12) becomes (11, 16) and (1, 5) becomes (1, 9).
            const int col = c.col > 2 ? c.col + scroll : c.col, row = c.row > 2 ? c.row + scroll : c.row;
            EXPECT_EQ(CellAt(Cell(col, row).center()), std::make_pair(col, row)) << col << "," << row;
        }
    }
    // Outside the cells on every side.
    SSSetMaxCols(Grid(), 4);
    // The smaller sheet ends inside the window, which leaves room to probe beyond its right and
    // bottom edges.
    SSSetMaxRows(Grid(), 5);
    const QRect last = Cell(4, 5);
    // Each axis is answered on its own: beside the last column the column is negative while the
    // row is still 5.
    EXPECT_LT(CellAt({last.right() + 2, last.center().y()}).first, 0);
    EXPECT_EQ(CellAt({last.right() + 2, last.center().y()}).second, 5);
    EXPECT_LT(CellAt({last.center().x(), last.bottom() + 2}).second, 0);
    EXPECT_LT(CellAt({-1, 3}).first, 0);
    EXPECT_LT(CellAt({3, -1}).second, 0);
    // A header given room answers 0.
    SSSetColWidthInPixels(Grid(), 0, 20);
    // The header column takes x 0 to 19, so x 5 falls in column 0 and column 1 starts at 20.
    EXPECT_EQ(CellAt({5, 5}).first, 0);
    EXPECT_EQ(Cell(1, 1).left(), 20);
}

TEST_F(GridGeometry, ShowCellPutsAFarCellWhereNamed)
{
    const QRect client = Client();
    // Read before any scrolling, while (3, 3) still touches the frozen part; later its rectangle
    // no longer marks that edge.
    const int frozenRight = Cell(3, 3).left(), frozenBottom = Cell(3, 3).top();
    ASSERT_TRUE(SSShowCell(Grid(), 30, 100, SS_SHOW_TOPLEFT));
    EXPECT_EQ(TopLeft(), std::make_pair(30, 100));
    EXPECT_EQ(Cell(30, 100).topLeft(), QPoint(frozenRight, frozenBottom));

    ASSERT_TRUE(SSShowCell(Grid(), 30, 100, SS_SHOW_TOPRIGHT));
    QRect r = Cell(30, 100);
    EXPECT_EQ(r.top(), frozenBottom);
    EXPECT_LE(r.right(), client.right());
    // Scrolling goes by whole columns, so the cell may stop short of the edge; one more column
    // must no longer fit.
    EXPECT_GT(r.right() + Cell(31, 100).width(), client.right());

    ASSERT_TRUE(SSShowCell(Grid(), 30, 100, SS_SHOW_BOTTOMLEFT));
    r = Cell(30, 100);
    EXPECT_EQ(r.left(), frozenRight);
    EXPECT_LE(r.bottom(), client.bottom());
    EXPECT_GT(r.bottom() + Cell(30, 101).height(), client.bottom());

    // Nearest: a shown cell stays; a far one comes in at the edge it was beyond.
    ASSERT_TRUE(SSShowCell(Grid(), 31, 99, SS_SHOW_NEAREST));
    EXPECT_EQ(Cell(30, 100), r);
    ASSERT_TRUE(SSShowCell(Grid(), 50, 150, SS_SHOW_NEAREST));
    r = Cell(50, 150);
    EXPECT_LE(r.right(), client.right());
    EXPECT_GT(r.right() + Cell(51, 150).width(), client.right());
    EXPECT_LE(r.bottom(), client.bottom());
    EXPECT_GT(r.bottom() + Cell(50, 151).height(), client.bottom());
    // This cell lies left of and above the view, so nearest brings it to the top left corner.
    ASSERT_TRUE(SSShowCell(Grid(), 10, 20, SS_SHOW_NEAREST));
    EXPECT_EQ(TopLeft(), std::make_pair(10, 20));

    // Frozen cells move nothing; the scroll range bounds the rest.
    ASSERT_TRUE(SSShowCell(Grid(), 1, 1, SS_SHOW_TOPLEFT));
    EXPECT_EQ(TopLeft(), std::make_pair(10, 20));
    ASSERT_TRUE(SSShowCell(Grid(), 60, 200, SS_SHOW_TOPLEFT));
    // Scrolling stops once the sheet's end is shown, so the last column cannot become the first
    // one in view.
    EXPECT_LT(TopLeft().first, 60);
    EXPECT_LE(Cell(60, 200).right(), client.right());
    EXPECT_LE(Cell(60, 200).bottom(), client.bottom());
    // Column 61 is outside the 60 columns, and 10 is no known position.
    EXPECT_FALSE(SSShowCell(Grid(), 61, 1, SS_SHOW_TOPLEFT));
    EXPECT_FALSE(SSShowCell(Grid(), 1, 1, 10));
}

TEST_F(GridGeometry, VisibleCellsAndScrollBars)
{
    EXPECT_TRUE(SSIsHorizontalScrollBarVisible(Grid()));
    EXPECT_TRUE(SSIsVerticalScrollBarVisible(Grid()));
    const QRect client = Client();
    EXPECT_EQ(client.width(), WIDTH - Grid()->verticalScrollBar()->sizeHint().width());
    int col = 0, row = 0;
    ASSERT_TRUE(SSGetBottomRightCell(Grid(), &col, &row));
    // The last column at least partly shown: its rectangle reaches the client edge.
    const QRect br = Cell(col, row);
    EXPECT_LE(br.left(), client.right());
    EXPECT_GE(br.right(), client.right() - 1);
    EXPECT_EQ(SSGetVisible(Grid(), col, row, SS_VISIBLE_PARTIAL), 1);
    // The flag is 1 only if both far edges lie within the client, so the bool compares directly
    // with it.
    EXPECT_EQ(SSGetVisible(Grid(), col, row, SS_VISIBLE_ALL), br.right() <= client.right() && br.bottom() <= client.bottom());
    EXPECT_EQ(SSGetVisible(Grid(), col + 1, 1, SS_VISIBLE_PARTIAL), 0);
    EXPECT_EQ(SSGetVisible(Grid(), 1, 1, SS_VISIBLE_ALL), 1);
    SSShowCol(Grid(), 1, false);
    EXPECT_EQ(SSGetVisible(Grid(), 1, 1, SS_VISIBLE_PARTIAL), 0);

    // Scrolling moves by whole columns and rows, and a hidden column is stepped over.
    SSShowCol(Grid(), 4, false);
    // The bar's value is a column number: 4 is hidden, so the view begins at 5.
    Grid()->horizontalScrollBar()->setValue(4);
    EXPECT_EQ(TopLeft().first, 5);
    Grid()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const int pageRows = Grid()->verticalScrollBar()->pageStep();
    EXPECT_GT(pageRows, 10);
    EXPECT_EQ(TopLeft().second, 3 + pageRows);

    // Everything fits: no scroll bars, and the client is the whole window.
    SSSetMaxCols(Grid(), 3);
    SSSetMaxRows(Grid(), 3);
    EXPECT_FALSE(SSIsHorizontalScrollBarVisible(Grid()));
    EXPECT_FALSE(SSIsVerticalScrollBarVisible(Grid()));
    EXPECT_EQ(Client(), QRect(0, 0, WIDTH, HEIGHT));
    // Even with nothing to scroll, the answer is the first cell after the frozen ones.
    EXPECT_EQ(TopLeft(), std::make_pair(3, 3));
    int fc = 0, fr = 0;
    ASSERT_TRUE(SSGetFreeze(Grid(), &fc, &fr));
    EXPECT_EQ(std::make_pair(fc, fr), std::make_pair(2, 2));
    // Only three columns are left, so four cannot be frozen.
    EXPECT_FALSE(SSSetFreeze(Grid(), 4, 0));
    EXPECT_FALSE(SSSetFreeze(Grid(), -1, 0));
}

} // namespace
