/*
 * Drives the row highlights and the block selection of a sheet through its calls and through
 * synthetic mouse and key events, and checks colours, borders, cursors and notifications. A row
 * highlight works in levels: selecting saves how the cells look and lays new colours over them,
 * and unselecting puts the saved look back. A block is a rectangle outlined with cell borders,
 * whose anchor stays put while the opposite edge moves. Events are sent synchronously, so a test
 * can read the sheet's state right after them; a listener's notifications are looked at after
 * Deliver.
 */
#include "ui/ssheet.h"

#include "grid_events_support.h"
#include "platform/ui/gridpictures.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr quint32 BACK = 0x112233, FORE = 0x445566;
constexpr quint32 HIGH1 = 0x99CBF9, HIGH2 = 0x00FF00;

// A created, shown sheet of 8 × 12 cells, every cell in BACK on FORE.
class SheetSelect : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Sheet.Create(SS_WS_VISIBLE, QRect(0, 0, 600, 400), nullptr, 1), 1);
        ASSERT_TRUE(SSSetMaxCols(&m_Sheet, 8));
        ASSERT_TRUE(SSSetMaxRows(&m_Sheet, 12));
        ASSERT_TRUE(SSSetColorRange(&m_Sheet, 1, 1, 8, 12, BACK, FORE));
    }

    std::pair<quint32, quint32> Colours(int col, int row)
    {
        quint32 back = 0, fore = 0;
        SSGetColor(&m_Sheet, col, row, &back, &fore);
        return {back, fore};
    }

    QRect Cell(int col, int row)
    {
        QRect r;
        EXPECT_TRUE(SSGetCellRect(&m_Sheet, col, row, &r));
        return r;
    }

    // As in Qt's own events, button is the one that changed and buttons are those held afterwards:
    // a press names its button in both, a drag only in buttons, a release only in button. The
    // event goes straight to the viewport and is handled before the call returns, so no event loop
    // has to run.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::NoButton,
               Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent e(type, p, m_Sheet.viewport()->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(m_Sheet.viewport(), &e);
    }
    void Move(QPoint p, Qt::MouseButtons buttons = Qt::NoButton) { Mouse(QEvent::MouseMove, p, Qt::NoButton, buttons); }
    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { Mouse(QEvent::MouseButtonPress, p, b, b); }
    void Release(QPoint p) { Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(&m_Sheet, &e);
    }

    // Gives first column, first row, last column and last row. The call's result is dropped, so
    // the zeros stay if it writes nothing.
    std::array<int, 4> Block()
    {
        std::array<int, 4> b{0, 0, 0, 0};
        m_Sheet.GetBlockSelection(&b[0], &b[1], &b[2], &b[3]);
        return b;
    }

    CSSheet m_Sheet;
};

TEST_F(SheetSelect, NestedHighlightsComeOffOneLevelAtATime)
{
    EXPECT_EQ(m_Sheet.GetSelectedRows(), -1) << "never highlighted";
    ASSERT_TRUE(m_Sheet.SetCellBold(2, 3, 1));
    ASSERT_TRUE(m_Sheet.SetCellBold(3, 3, 0));
    // The columns 0 to -1 stand for the whole row. After the next call the row carries two levels,
    // yet it counts as one selected row.
    m_Sheet.SelectRow(3, 0, -1, HIGH1, SS_COLOR_DEFAULT);
    m_Sheet.SelectRow(3, 0, -1, HIGH2, 0x0000FF);
    // Highlighting leaves fonts alone; a caller's change is undone by the removal.
    ASSERT_TRUE(m_Sheet.SetCellBold(2, 3, 0));
    ASSERT_TRUE(m_Sheet.SetCellBold(3, 3, 1));
    QList<int> rows;
    EXPECT_EQ(m_Sheet.GetSelectedRows(&rows), 1);
    EXPECT_EQ(rows, QList<int>{3});

    m_Sheet.UnSelectRow(3, true, true);
    EXPECT_EQ(Colours(5, 3), std::make_pair(HIGH1, SS_COLOR_DEFAULT)) << "the first highlight remains";
    EXPECT_EQ(m_Sheet.GetSelectedRows(), 1);
    m_Sheet.UnSelectRow(3, true, true);
    EXPECT_EQ(Colours(5, 3), std::make_pair(BACK, FORE));
    // The bold states are those from before the first highlight, so the changes made in between
    // are gone: cell 2 is bold again and cell 3 is not.
    EXPECT_TRUE(m_Sheet.IsCellBold(2, 3));
    EXPECT_FALSE(m_Sheet.IsCellBold(3, 3));
    EXPECT_EQ(m_Sheet.GetSelectedRows(), 0) << "highlighted once, now cleared";

    // Rows outside the grid are not highlighted.
    m_Sheet.SelectRow(13, 0, -1, HIGH1, FORE);
    m_Sheet.SelectRow(0, 0, -1, HIGH1, FORE);
    EXPECT_EQ(m_Sheet.GetSelectedRows(), 0);
}

TEST_F(SheetSelect, ClearingEveryRowRestoresEveryLevel)
{
    // Two highlights on a row, cleared in one call with one level: nothing keeps a highlight.
    m_Sheet.SelectRows(5, 4, 0, -1, HIGH1, SS_COLOR_DEFAULT);
    // Row 4 now has two levels and row 5 one. The range above was given as 5 to 4, so its ends may
    // come in either order.
    m_Sheet.SelectRow(4, 0, -1, HIGH2, SS_COLOR_DEFAULT);
    // Row -1 clears the whole grid, and both levels of row 4 go at once, whereas a call for a
    // single row takes off one level.
    m_Sheet.UnSelectRow(-1, true, true);
    for (int row : {4, 5})
        for (int col = 1; col <= 8; ++col)
            EXPECT_EQ(Colours(col, row), std::make_pair(BACK, FORE)) << col << "," << row;
    EXPECT_EQ(m_Sheet.GetSelectedRows(), 0);
    // The -5 values show whether the call writes its results: with no row highlighted it still
    // returns true and reports 0 for each bound.
    int c1 = -5, r1 = -5, c2 = -5, r2 = -5;
    EXPECT_TRUE(m_Sheet.GetSelectedRange(&c1, &r1, &c2, &r2));
    EXPECT_EQ(std::vector<int>({c1, r1, c2, r2}), std::vector<int>({0, 0, 0, 0}));
}

TEST_F(SheetSelect, ColourFixedCellsAreLeftOut)
{
    ASSERT_TRUE(SSSetMaxCols(&m_Sheet, 5));
    // The last argument fixes the cell's colour: highlights pass over it and save nothing for it.
    ASSERT_TRUE(m_Sheet.SetBackColor(3, 2, 3, 2, 0x777777, true));
    m_Sheet.SelectRow(2, 0, -1, HIGH1, SS_COLOR_DEFAULT);
    for (int col : {1, 2, 4, 5})
        EXPECT_EQ(Colours(col, 2).first, HIGH1) << col;
    EXPECT_EQ(Colours(3, 2), std::make_pair(0x777777u, FORE));
    // The fixed cell was not saved: a refill of it survives the removal.
    ASSERT_TRUE(SSSetColor(&m_Sheet, 3, 2, 0x888888, FORE));
    m_Sheet.UnSelectRow(2, true, false);
    EXPECT_EQ(Colours(3, 2).first, 0x888888u);
    EXPECT_EQ(Colours(4, 2).first, BACK);

    // Columns: the range's first and last column among the top levels.
    m_Sheet.SelectRow(6, 2, 4, HIGH1, FORE);
    m_Sheet.SelectRow(8, 1, 3, HIGH1, FORE);
    int c1, r1, c2, r2;
    ASSERT_TRUE(m_Sheet.GetSelectedRange(&c1, &r1, &c2, &r2));
    // Row 6 covers columns 2 to 4 and row 8 columns 1 to 3, so the range is the box around both:
    // columns 1 to 4, rows 6 to 8. Row 7 lies inside it without being highlighted.
    EXPECT_EQ(std::vector<int>({c1, r1, c2, r2}), std::vector<int>({1, 6, 4, 8}));
}

TEST_F(SheetSelect, AKeptTextColourLeavesEachCellItsOwn)
{
    ASSERT_TRUE(SSSetColor(&m_Sheet, 2, 3, BACK, 0x0000FF));
    // SS_COLOR_KEEP changes only the background, whereas SS_COLOR_DEFAULT in the tests above
    // replaces the text colour as well.
    m_Sheet.SelectRow(3, 1, 4, HIGH1, SS_COLOR_KEEP);
    EXPECT_EQ(Colours(1, 3), std::make_pair(HIGH1, FORE));
    EXPECT_EQ(Colours(2, 3), std::make_pair(HIGH1, 0x0000FFu));
    m_Sheet.UnSelectRow(3, true, false);
    EXPECT_EQ(Colours(2, 3), std::make_pair(BACK, 0x0000FFu));
}

TEST_F(SheetSelect, PictureCellsShowTheirPartnerWhileHighlighted)
{
    QPixmap normalPix(8, 8), highPix(8, 8);
    normalPix.fill(Qt::black);
    highPix.fill(Qt::white);
    const qintptr normal = GridRegisterPicture(normalPix), high = GridRegisterPicture(highPix);
    ASSERT_TRUE(m_Sheet.SetPictureCell(normal, 2, 2, false, SS_PICTURE_ICON_STYLE, high));
    auto shown = [&] {
        CGridCellType t;
        SSGetCellType(&m_Sheet, 2, 2, &t);
        return t.Picture;
    };
    m_Sheet.SelectRow(2, 0, -1, HIGH1, FORE);
    EXPECT_EQ(shown(), high);
    m_Sheet.SelectRow(2, 0, -1, HIGH2, FORE);
    EXPECT_EQ(shown(), high) << "a second highlight does not swap it back";
    m_Sheet.UnSelectRow(2, true, true);
    // One level is still on, so the partner stays; the normal picture returns with the last level.
    EXPECT_EQ(shown(), high);
    m_Sheet.UnSelectRow(2, true, true);
    EXPECT_EQ(shown(), normal);
    m_Sheet.FreePictureCopies(-1);
    GridUnregisterPicture(normal);
    GridUnregisterPicture(high);
}

TEST_F(SheetSelect, SavedStateSurvivesARefill)
{
    EXPECT_FALSE(m_Sheet.RestoreSelectionState()) << "nothing saved";
    EXPECT_FALSE(m_Sheet.SaveSelectionState(0));
    m_Sheet.SelectRowList({2, 3, 11}, HIGH1, SS_COLOR_DEFAULT);
    ASSERT_TRUE(m_Sheet.SaveSelectionState(SS_SELSTATE_ROWS | SS_SELSTATE_BLOCK));
    // The refill: other colours, the highlights forgotten, the grid shorter.
    m_Sheet.FreeRowHighlights();
    ASSERT_TRUE(SSSetMaxRows(&m_Sheet, 10));
    ASSERT_TRUE(SSSetColorRange(&m_Sheet, 1, 1, 8, 10, 0xABCDEF, 0x123456));
    ASSERT_TRUE(m_Sheet.RestoreSelectionState());
    EXPECT_EQ(Colours(4, 2), std::make_pair(HIGH1, SS_COLOR_DEFAULT)) << "as when saved";
    QList<int> rows;
    EXPECT_EQ(m_Sheet.GetSelectedRows(&rows), 2);
    EXPECT_EQ(rows, QList<int>({2, 3})) << "row 11 no longer exists";
    // The restored level still holds the colours saved under it, so removing it gives BACK and
    // FORE and not the 0xABCDEF of the refill.
    m_Sheet.UnSelectRow(2, true, true);
    EXPECT_EQ(Colours(4, 2), std::make_pair(BACK, FORE)) << "the colours from before the highlight";
    EXPECT_FALSE(m_Sheet.HasBlockSelection()) << "no block was saved";
}

TEST_F(SheetSelect, HandleZoneSwitchesTheCursor)
{
    m_Sheet.EnableMouseRowSelection(true, HIGH1);
    m_Sheet.SetRowSelectionColumn(2);
    m_Sheet.SetRowSelectionHotZone(6);
    const QRect cell = Cell(2, 4);
    const int y = cell.center().y();
    auto switched = [&] { return m_Sheet.MouseRowSelection().CursorSwitched; };
    // The order of the steps matters, as the same offset answers differently by where the pointer
    // came from: 6 does not switch the cursor on when reached from outside, but keeps it on after
    // 5. At 7 it goes off again.
    struct Step {
        int Dx;
        bool Switched;
    };
    // Switching below the width, staying up to it.
    for (const Step& s : {Step{6, false}, Step{5, true}, Step{6, true}, Step{7, false}, Step{0, true}}) {
        Move(QPoint(cell.left() + s.Dx, y));
        EXPECT_EQ(switched(), s.Switched) << s.Dx;
    }
    std::optional<QCursor> cursor;
    ASSERT_TRUE(SSGetCursor(&m_Sheet, SS_CURSOR_CELLS, &cursor));
    EXPECT_TRUE(cursor.has_value()) << "the row-selection cursor over the cells";
    Move(QPoint(Cell(3, 4).center().x(), y));
    ASSERT_TRUE(SSGetCursor(&m_Sheet, SS_CURSOR_CELLS, &cursor));
    EXPECT_FALSE(cursor.has_value()) << "the grid's own cursor back";
    // An excluded handle never switches.
    ASSERT_TRUE(m_Sheet.SetCellProperty(2, 4, SSP_NO_ROW_SELECT, true));
    Move(QPoint(cell.left() + 1, y));
    EXPECT_FALSE(switched());
}

TEST_F(SheetSelect, DraggingTheHandleHighlightsRows)
{
    m_Sheet.EnableMouseRowSelection(true, HIGH1);
    m_Sheet.SetRowSelectionColumn(2);
    // The handle cannot take rows 1 and 2, which later decides where the upward drag ends.
    ASSERT_TRUE(m_Sheet.SetCellPropertyRange(2, 1, 2, 2, SSP_NO_ROW_SELECT, true));
    const QPoint zone(Cell(2, 6).left() + 2, Cell(2, 6).center().y());
    Move(zone);
    Press(zone);
    EXPECT_TRUE(m_Sheet.MouseRowSelection().Dragging);
    EXPECT_EQ(Colours(1, 6).first, HIGH1);
    Move(QPoint(zone.x(), Cell(2, 8).center().y()), Qt::LeftButton);
    QList<int> rows;
    m_Sheet.GetSelectedRows(&rows);
    EXPECT_EQ(rows, QList<int>({6, 7, 8}));
    // Above the grid: up to the first row whose handle is not excluded.
    Move(QPoint(zone.x(), -5), Qt::LeftButton);
    int first = 0, last = 0;
    ASSERT_TRUE(m_Sheet.GetMouseSelectedRows(&first, &last));
    // The pair keeps the direction of the drag, from row 6 where it began to row 3 which it
    // reached, while GetSelectedRows lists the rows in ascending order.
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(6, 3));
    rows.clear();
    m_Sheet.GetSelectedRows(&rows);
    EXPECT_EQ(rows, QList<int>({3, 4, 5, 6}));
    EXPECT_EQ(Colours(1, 8), std::make_pair(BACK, FORE)) << "rows left behind lose their highlight";
    // The release ends the drag, gives up the mouse capture and resets the cursor, but the
    // highlights remain.
    Release(QPoint(zone.x(), -5));
    EXPECT_FALSE(m_Sheet.MouseRowSelection().Dragging);
    EXPECT_FALSE(m_Sheet.MouseRowSelection().CursorSwitched);
    EXPECT_FALSE(m_Sheet.HasCapture());
    EXPECT_EQ(Colours(1, 4).first, HIGH1) << "the rows stay highlighted";
}

TEST_F(SheetSelect, ShiftArrowsMoveTheEdgeAwayFromTheAnchor)
{
    m_Sheet.EnableBlockSelection(true, 1, SS_COLOR_BLOCK_BORDER);
    struct Case {
        int Col, Row;
        Qt::Key Out, Back;
        std::array<int, 4> AfterOut, AfterBack;
    };
    // In the first case Down twice takes rows 4 to 6. Up three times then moves the edge over 5
    // and 4 to 3, past the anchor, so the block becomes rows 3 to 4 with the anchor now at its
    // bottom. The second case does the same with columns around anchor 5. It must stay last,
    // because the steps after the loop start from its block.
    const Case cases[] = {
        {2, 4, Qt::Key_Down, Qt::Key_Up, {2, 4, 2, 6}, {2, 3, 2, 4}},
        {5, 2, Qt::Key_Right, Qt::Key_Left, {5, 2, 7, 2}, {4, 2, 5, 2}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_Sheet.SetBlockSelection(c.Col, c.Row, c.Col, c.Row, false));
        for (int i = 0; i < 2; ++i)
            Key(c.Out, Qt::ShiftModifier);
        EXPECT_EQ(Block(), c.AfterOut);
        for (int i = 0; i < 3; ++i)
            Key(c.Back, Qt::ShiftModifier);
        EXPECT_EQ(Block(), c.AfterBack);
    }
    // Without Shift the block collapses and moves; the active cell follows; excluded cells are
    // stepped over.
    ASSERT_TRUE(m_Sheet.SetCellProperty(6, 2, SSP_NO_BLOCK_SELECT, true));
    Key(Qt::Key_Right);
    EXPECT_EQ(Block(), (std::array<int, 4>{7, 2, 7, 2})) << "from the anchor 5, over 6";
    EXPECT_EQ(m_Sheet.GetActiveCol(), 7);
    Key(Qt::Key_Left);
    EXPECT_EQ(Block(), (std::array<int, 4>{5, 2, 5, 2}));
}

TEST_F(SheetSelect, PlainArrowsTellFocusListeners)
{
    m_Sheet.EnableBlockSelection(true, 1, SS_COLOR_BLOCK_BORDER);
    GridEventListener l;
    m_Sheet.RegisterNotificationHandler(&l, MM_FOCUSCELLMOVED);
    ASSERT_TRUE(m_Sheet.SetBlockSelection(3, 3, 3, 3, false));
    Key(Qt::Key_Down);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Deliver();
    ASSERT_EQ(l.Blocks.size(), 1u) << "Shift moves tell nobody";
    auto m = m_Sheet.ReadMessage(l.Blocks[0]);
    const auto* no = dynamic_cast<CMessageManager::CSSheetNOMsg*>(m.get());
    ASSERT_TRUE(no);
    // Down goes from column 3, row 3 to row 4; the unchanged column is reported as -1.
    EXPECT_EQ(std::vector<int>({no->m_iOldCol, no->m_iOldRow, no->m_iNewCol, no->m_iNewRow}),
              std::vector<int>({3, 3, -1, 4}));
}

TEST_F(SheetSelect, BlocksRefuseExcludedBorderCells)
{
    m_Sheet.EnableBlockSelection(true, 1, SS_COLOR_BLOCK_BORDER);
    ASSERT_TRUE(m_Sheet.SetBlockSelection(6, 6, 7, 7, false));
    ASSERT_TRUE(m_Sheet.SetCellProperty(3, 2, SSP_NO_BLOCK_SELECT, true));
    ASSERT_TRUE(m_Sheet.SetCellProperty(5, 5, SSP_NO_BLOCK_SELECT, true));
    struct Case {
        int C1, R1, C2, R2;
        bool CornersOnly, Accepted;
    };
    // Without CornersOnly the cells along the edges are checked, with it just the corners. An
    // excluded cell in the middle, such as (5, 5) in the third case, does not stop the block.
    const Case cases[] = {
        {2, 2, 4, 4, false, false}, // (3, 2) on the top edge
        {2, 2, 4, 4, true, true},   // corners only: the edge is not looked at
        {4, 4, 6, 6, false, true},  // (5, 5) inside
        {4, 4, 5, 5, true, false},  // (5, 5) a corner
        {0, 1, 3, 3, false, false}, // outside the grid
        {1, 1, 9, 3, false, false},
        {1, 13, 3, 3, false, false},
    };
    // A refused call must leave the earlier block standing, so this follows the last accepted one,
    // beginning with the block set above.
    std::array<int, 4> kept = {6, 6, 7, 7};
    for (const Case& c : cases) {
        EXPECT_EQ(m_Sheet.SetBlockSelection(c.C1, c.R1, c.C2, c.R2, c.CornersOnly), c.Accepted) << c.C1 << "," << c.R1;
        if (c.Accepted)
            kept = {c.C1, c.R1, c.C2, c.R2};
        EXPECT_EQ(Block(), kept);
    }
    EXPECT_TRUE(m_Sheet.IsCellInBlockSelection(5, 5));
    EXPECT_FALSE(m_Sheet.IsCellInBlockSelection(7, 5));
}

TEST_F(SheetSelect, ErasingABlockGivesBackTheBordersItCovered)
{
    m_Sheet.EnableBlockSelection(true, 1, SS_COLOR_BLOCK_BORDER);
    ASSERT_TRUE(SSSetBorder(&m_Sheet, 2, 2, SS_BORDER_LEFT | SS_BORDER_TOP, SS_BORDER_STYLE_SOLID, 0x00FF00));
    ASSERT_TRUE(SSSetBorder(&m_Sheet, 4, 3, SS_BORDER_BOTTOM, SS_BORDER_STYLE_FINE_DOT, 0xFF0000));
    auto borders = [&](int col, int row) {
        std::array<CGridBorderSide, 4> b;
        SSGetBorderEx(&m_Sheet, col, row, b.data());
        return b;
    };
    // The snapshot reaches one cell beyond the block of columns 2 to 4 and rows 2 to 3 on each
    // side, so that a change left on a neighbour shows too.
    std::map<std::pair<int, int>, std::array<CGridBorderSide, 4>> before;
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 4; ++r)
            before[{c, r}] = borders(c, r);
    // The outline is drawn with the cells' own borders, so it replaces the ones set on (2, 2) and
    // (4, 3) until the block is cleared.
    ASSERT_TRUE(m_Sheet.SetBlockSelection(2, 2, 4, 3, false));
    EXPECT_EQ(borders(2, 2)[0], (CGridBorderSide{1, SS_COLOR_BLOCK_BORDER}));
    EXPECT_EQ(borders(4, 3)[3], (CGridBorderSide{1, SS_COLOR_BLOCK_BORDER}));
    EXPECT_EQ(borders(3, 2)[3], (before[std::make_pair(3, 2)][3])) << "inner sides are not drawn";
    m_Sheet.ClearBlockSelection(false);
    EXPECT_FALSE(m_Sheet.HasBlockSelection());
    for (const auto& [cell, sides] : before)
        EXPECT_EQ(borders(cell.first, cell.second), sides) << cell.first << "," << cell.second;
}

TEST_F(SheetSelect, MousePressesStartBlocks)
{
    m_Sheet.EnableBlockSelection(true, 1, SS_COLOR_BLOCK_BORDER);
    ASSERT_TRUE(m_Sheet.SetBlockSelection(2, 2, 4, 4, false));
    Press(Cell(3, 3).center(), Qt::RightButton);
    EXPECT_EQ(Block(), (std::array<int, 4>{2, 2, 4, 4})) << "a right click inside keeps the block";
    Press(Cell(6, 5).center(), Qt::RightButton);
    EXPECT_EQ(Block(), (std::array<int, 4>{6, 5, 6, 5}));
    // Below the last row in column 3: the last row that is neither hidden nor excluded.
    ASSERT_TRUE(SSSetMaxRows(&m_Sheet, 6));
    ASSERT_TRUE(SSShowRow(&m_Sheet, 6, false));
    ASSERT_TRUE(m_Sheet.SetCellProperty(3, 5, SSP_NO_BLOCK_SELECT, true));
    const QPoint below(Cell(3, 4).center().x(), Cell(3, 5).bottom() + 20);
    Press(below);
    // Row 6 is hidden and row 5 is excluded in column 3, so the press falls to row 4.
    EXPECT_EQ(Block(), (std::array<int, 4>{3, 4, 3, 4}));
    EXPECT_TRUE(m_Sheet.BlockSelection().Dragging);
    Release(below);
    EXPECT_FALSE(m_Sheet.BlockSelection().Dragging);
    // A cell that ignores left clicks starts nothing.
    ASSERT_TRUE(m_Sheet.SetCellProperty(1, 1, SSP_NO_LCLICK, true));
    Press(Cell(1, 1).center());
    EXPECT_EQ(Block(), (std::array<int, 4>{3, 4, 3, 4}));
}

TEST(SheetSelectScroll, DraggingBelowScrollsOneRowPerTickUntilTheLastRow)
{
    CSSheet sheet;
    ASSERT_EQ(sheet.Create(SS_WS_VISIBLE, QRect(0, 0, 300, 120), nullptr, 1), 1);
    ASSERT_TRUE(SSSetMaxCols(&sheet, 3));
    ASSERT_TRUE(SSSetMaxRows(&sheet, 20));
    sheet.EnableBlockSelection(true, 1, SS_COLOR_BLOCK_BORDER);
    QRect cell, client;
    ASSERT_TRUE(SSGetCellRect(&sheet, 1, 2, &cell));
    ASSERT_TRUE(SSGetClientRect(&sheet, &client));
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(type, p, sheet.viewport()->mapToGlobal(p), b, bs, Qt::NoModifier);
        QCoreApplication::sendEvent(sheet.viewport(), &e);
    };
    const QPoint below(cell.center().x(), client.bottom() + 3);
    // The first round lets the drag run to the last row; the second releases the button before a
    // tick.
    for (bool releaseEarly : {false, true}) {
        // The cell rectangle was measured with row 1 on top, so each round goes back there; the
        // first one leaves the sheet scrolled to its end.
        SSShowCell(&sheet, 1, 1, SS_SHOW_TOPLEFT);
        send(QEvent::MouseButtonPress, cell.center(), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, below, Qt::NoButton, Qt::LeftButton);
        ASSERT_EQ(sheet.BlockSelection().Timer, SS_TIMER_BLOCK_SCROLL);
        EXPECT_EQ(sheet.BlockSelection().VDirection, 1);
        if (releaseEarly) {
            send(QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
            EXPECT_EQ(sheet.BlockSelection().Timer, 0) << "releasing stops at once";
            // A tick that arrives after the release must not scroll: the top row stays 1.
            sheet.OnTimer(SS_TIMER_BLOCK_SCROLL);
            EXPECT_EQ(sheet.GetTopRow(), 1);
            break;
        }
        // Ticks driven here, never by the clock.
        int ticks = 0;
        // Runs until the sheet clears its timer, with 40 ticks as a bound against an endless loop;
        // at one row per tick, 20 rows need fewer.
        for (int top = sheet.GetTopRow(); sheet.BlockSelection().Timer && ticks < 40; ++ticks) {
            sheet.OnTimer(SS_TIMER_BLOCK_SCROLL);
            const int now = sheet.GetTopRow();
            EXPECT_LE(now - top, 1) << "one row per tick";
            top = now;
        }
        EXPECT_LT(ticks, 40);
        EXPECT_TRUE(SSGetVisible(&sheet, 1, 20, SS_VISIBLE_ALL)) << "the last row shows";
        EXPECT_EQ(sheet.BlockSelection().Timer, 0);
        int c1, r1, c2, r2;
        ASSERT_TRUE(sheet.GetBlockSelection(&c1, &r1, &c2, &r2));
        // The press on row 2 set the anchor, and the other edge moved down to row 20 with the
        // scrolling.
        EXPECT_EQ(std::make_pair(r1, r2), std::make_pair(2, 20)) << "the block followed the scrolled rows";
        send(QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    }
}

TEST_F(SheetSelect, ShortcutsAndEscOnlyForTheirListeners)
{
    m_Sheet.EnableBlockSelection(true, 1, SS_COLOR_BLOCK_BORDER);
    int gridKeys = 0;
    // Counts the key presses that the sheet passes on through its KeyDown signal, so a consumed
    // key leaves the number unchanged.
    QObject::connect(&m_Sheet, &TSpread::KeyDown, [&](CGridKeyNotify&) { ++gridKeys; });
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(gridKeys, 1) << "without a clipboard listener the grid gets Ctrl+C";
    ASSERT_TRUE(m_Sheet.SetBlockSelection(2, 2, 4, 4, false));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Block(), (std::array<int, 4>{2, 2, 4, 4})) << "no key-down listener";

    GridEventListener l;
    // Registered only now, so the earlier Ctrl+C and Esc leave nothing in the listener's list.
    m_Sheet.RegisterNotificationHandler(&l, MM_CLIPBOARD | MM_KEYDOWN | MM_COLWIDTHCHANGED);
    Key(Qt::Key_C, Qt::ControlModifier);
    // The count is 2 and not 1 because the Esc above also went to the grid; the Ctrl+C just sent
    // adds nothing.
    EXPECT_EQ(gridKeys, 2) << "consumed";
    Key(Qt::Key_Escape);
    EXPECT_EQ(Block(), (std::array<int, 4>{2, 2, 2, 2})) << "back to the anchor";
    SendWindowMessage(&m_Sheet, WM_SS_COLWIDTHCHANGED, 0, 5);
    Deliver();
    // Ctrl+C: the clipboard event, then its key-down; Esc's key-down; the column width.
    ASSERT_EQ(l.Blocks.size(), 4u);
    // Flattens two message types into pairs: key messages give kind and value, width messages give
    // 100 and the column. 100 is this test's own mark, apart from the kinds 0 and 1 it expects.
    std::vector<std::pair<int, int>> got;
    for (const CMessageBlockHandle& b : l.Blocks) {
        auto m = m_Sheet.ReadMessage(b);
        if (const auto* k = dynamic_cast<CMessageManager::CSSheetKEMsg*>(m.get()))
            got.emplace_back(k->m_iKind, k->m_iValue);
        else if (const auto* w = dynamic_cast<CMessageManager::CSSheetCWCMsg*>(m.get()))
            got.emplace_back(100, w->m_iCol);
    }
    const std::vector<std::pair<int, int>> want = {{0, 1}, {1, 'C'}, {1, 27}, {100, 5}};
    EXPECT_EQ(got, want);
}

} // namespace
