/*
 * Checks the sheet's buttons that collapse and expand groups of columns or rows, by driving a real
 * widget and reading back its state, cell types, hidden columns and painted pixels. A column-group
 * button keeps its group's bounds and its collapsed bit in the user data of its own column, while
 * the member columns carry marks of their own. The tests therefore set the button first and then
 * adjust the marks, because setting it marks the members and clears a hidden state they had.
 * Collapsing, expanding and the update calls are then checked against those marks and the text in
 * the data rows.
 */
#include "ui/ssheet.h"

#include "platform/ui/gridpictures.h"
#include "platform/ui/picturelib.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <functional>

namespace {

// A created sheet of 8 columns and 6 rows: a column-group button at (1, 1) over columns 2 to 5,
// rows 2 to 6 hold the data.
class ColumnGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so each test can rely on a
        // created sheet of 8 by 6.
        ASSERT_EQ(m_Sheet.Create(0, QRect(0, 0, 500, 200), nullptr, 1), 1);
        ASSERT_TRUE(SSSetMaxCols(&m_Sheet, 8));
        ASSERT_TRUE(SSSetMaxRows(&m_Sheet, 6));
    }

    // Returned unsigned so that the word can be compared with hex masks whose high bits are set.
    quint32 ColData(int col)
    {
        qint32 data = 0;
        SSGetColUserData(&m_Sheet, col, &data);
        return quint32(data);
    }

    QList<int> ShownCols(int first, int last)
    {
        QList<int> shown;
        for (int c = first; c <= last; ++c)
            if (!SSIsColHidden(&m_Sheet, c))
                shown.append(c);
        return shown;
    }

    // The rendered cell holds the picture's opaque pixels somewhere.
    bool CellShows(int col, int row, int pictureId)
    {
        // Pending events are handled first, so that changes still waiting in the queue can reach
        // the widget before it is rendered.
        QApplication::processEvents();
        QImage image(m_Sheet.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        m_Sheet.render(&image);
        QRect cell;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns a bool.
        EXPECT_TRUE(SSGetCellRect(&m_Sheet, col, row, &cell));
        const QImage icon = ProgramPicture(pictureId).toImage().convertToFormat(QImage::Format_ARGB32);
        // Tries each offset at which the whole icon fits in the cell. QRect's bottom and right are
        // inclusive, hence the - 1: in a cell from 0 to 19, an icon 16 high is tried at y 0 to 4.
        for (int y = cell.top(); y + icon.height() - 1 <= cell.bottom(); ++y)
            for (int x = cell.left(); x + icon.width() - 1 <= cell.right(); ++x) {
                bool same = true;
                for (int iy = 0; iy < icon.height() && same; ++iy)
                    for (int ix = 0; ix < icon.width() && same; ++ix) {
                        const QColor c = icon.pixelColor(ix, iy);
                        // Pixels that are not fully opaque blend with the cell's background and
                        // are skipped. rgb() drops the alpha, so just the colours are compared.
                        same = c.alpha() < 255 || image.pixelColor(x + ix, y + iy).rgb() == c.rgb();
                    }
                if (same)
                    return true;
            }
        return false;
    }

    CSSheet m_Sheet;
};

TEST_F(ColumnGroups, ButtonCellRecordsItsGroupAndMarksTheColumns)
{
    SSSetColUserData(&m_Sheet, 1, 0x20030000); // bits of its own stay, old collapsed bit goes
    // Here true means hidden: column 3 enters the group with its hidden state set, and the loop
    // below expects the new button to have cleared it.
    ASSERT_TRUE(m_Sheet.ShowColRange(3, 3, true));
    ASSERT_TRUE(m_Sheet.SetExpandCollapseColumnsButton(1, 1, 2, 5));

    double width = 0, height = 0;
    SSGetColWidth(&m_Sheet, 1, &width);
    SSGetRowHeight(&m_Sheet, 1, &height);
    EXPECT_DOUBLE_EQ(width, 0.8);
    EXPECT_DOUBLE_EQ(height, 8.0);
    // The first column sits in the low byte and the last in the next one: 2 | (5 << 8) is 0x0502,
    // which makes the whole word 0x20020502.
    EXPECT_EQ(ColData(1), 0x20020000u | 2u | (5u << 8));
    EXPECT_TRUE(m_Sheet.IsExpandCollapseColumnsButton(1, 1));
    EXPECT_EQ(m_Sheet.IsColumnGroupCollapsed(1, 1), 0);
    for (int c = 2; c <= 5; ++c) {
        EXPECT_TRUE(m_Sheet.IsColInCollapsibleGroup(c)) << c;
        EXPECT_FALSE(m_Sheet.IsColHiddenInState(c)) << c;
    }
    EXPECT_FALSE(m_Sheet.IsColInCollapsibleGroup(6));
    EXPECT_TRUE(CellShows(1, 1, SS_ICON_GROUP_EXPANDED));
    int first = 0, last = 0;
    ASSERT_TRUE(m_Sheet.GetExpandCollapseColumnsRange(1, 1, &first, &last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 5);
}

TEST_F(ColumnGroups, TogglingTwiceGivesTheFirstIconAndColumnsBack)
{
    // Expanding shows a column only if it has text in the given rows or is marked always shown, so
    // without this text columns 2 to 5 would not come back.
    for (int c = 2; c <= 5; ++c)
        m_Sheet.SetData(c, 3, QStringLiteral("x"));
    ASSERT_TRUE(m_Sheet.SetExpandCollapseColumnsButton(1, 1, 2, 5));
    // The last argument is 0 to collapse, -1 to toggle and another value such as 1 to expand. That
    // is the reverse of IsColumnGroupCollapsed, where 1 means collapsed.
    ASSERT_TRUE(m_Sheet.ExpandCollapseColumns(1, 1, 2, 6, 1));
    const QList<int> before = ShownCols(1, 8);

    ASSERT_TRUE(m_Sheet.ExpandCollapseColumns(1, 1, 2, 6, -1));
    EXPECT_EQ(m_Sheet.IsColumnGroupCollapsed(1, 1), 1);
    EXPECT_TRUE(CellShows(1, 1, SS_ICON_GROUP_COLLAPSED));
    EXPECT_EQ(ShownCols(1, 8), (QList<int>{1, 6, 7, 8}));

    ASSERT_TRUE(m_Sheet.ExpandCollapseColumns(1, 1, 2, 6, -1));
    EXPECT_EQ(m_Sheet.IsColumnGroupCollapsed(1, 1), 0);
    EXPECT_TRUE(CellShows(1, 1, SS_ICON_GROUP_EXPANDED));
    EXPECT_FALSE(CellShows(1, 1, SS_ICON_GROUP_COLLAPSED));
    EXPECT_EQ(ShownCols(1, 8), before);
}

TEST_F(ColumnGroups, ExpandingShowsOnlyColumnsWithTextOrAlwaysShown)
{
    // Column 2 has text in the rows, 3 none, 4 none but always shown, 5 text outside the rows
    // only; column 6 is hidden by ShowColRange, 7 lost its collapsible bit.
    m_Sheet.SetData(2, 4, QStringLiteral("a"));
    m_Sheet.SetData(5, 1, QStringLiteral("title"));
    // The button comes before the marks below: setting it makes columns 2 to 7 collapsible and
    // clears their hidden state, which would undo the setup of columns 6 and 7.
    ASSERT_TRUE(m_Sheet.SetExpandCollapseColumnsButton(1, 1, 2, 7));
    ASSERT_TRUE(m_Sheet.SetColumnsAlwaysShown(4, 4, true));
    ASSERT_TRUE(m_Sheet.ShowColRange(6, 6, true));
    ASSERT_TRUE(m_Sheet.SetColumnsCollapsible(7, 7, false));
    // Column 7 is hidden by hand. It lies within the recorded bounds 2 to 7 but is no longer
    // collapsible, so expanding must leave it hidden.
    ASSERT_TRUE(m_Sheet.ShowCols(7, 7, false));

    ASSERT_TRUE(m_Sheet.ExpandCollapseColumns(1, 1, 2, 6, 0));
    EXPECT_EQ(ShownCols(2, 7), QList<int>{});
    ASSERT_TRUE(m_Sheet.ExpandCollapseColumns(1, 1, 2, 6, 5));
    EXPECT_EQ(ShownCols(2, 7), (QList<int>{2, 4}));
    EXPECT_TRUE(m_Sheet.IsColHiddenInState(6));

    // Bit 29 on column 3 shows it the next time.
    ASSERT_TRUE(m_Sheet.SetColumnsAlwaysShown(3, 3, true));
    // The group is already expanded, yet the call looks at the columns again, so column 3 appears
    // without a collapse in between.
    ASSERT_TRUE(m_Sheet.ExpandCollapseColumns(1, 1, 2, 6, 1));
    EXPECT_EQ(ShownCols(2, 7), (QList<int>{2, 3, 4}));
}

TEST_F(ColumnGroups, OperationsOnAnOrdinaryCellAnswerNoAndChangeNothing)
{
    m_Sheet.SetData(2, 2, QStringLiteral("plain"));
    // Read as group data, this word would mean first column 3, last column 2, collapsed. The cell
    // has to be a button before the word counts.
    SSSetColUserData(&m_Sheet, 2, 0x00010203);
    // A picture cell without the property, and a text cell with it, are no buttons either.
    ASSERT_TRUE(m_Sheet.SetPictureFromResource(SS_ICON_GROUP_EXPANDED, 3, 2, 3, 2, true));
    ASSERT_TRUE(m_Sheet.SetCellProperty(4, 2, SSP_COLS_BUTTON | SSP_ROWS_BUTTON, true));
    for (int col : {2, 3, 4}) {
        // -7 is a value the call would not produce, so finding it afterwards shows that a refused
        // call leaves the output alone.
        int first = -7, last = -7;
        EXPECT_EQ(m_Sheet.IsColumnGroupCollapsed(col, 2), -1) << col;
        EXPECT_EQ(m_Sheet.IsRowGroupCollapsed(col, 2), -1) << col;
        EXPECT_FALSE(m_Sheet.ExpandCollapseColumns(col, 2, 1, 6, -1)) << col;
        EXPECT_FALSE(m_Sheet.GetExpandCollapseColumnsRange(col, 2, &first, &last)) << col;
        EXPECT_EQ(first, -7);
        EXPECT_FALSE(m_Sheet.RemoveExpandCollapseColumnsButton(col, 2)) << col;
        EXPECT_FALSE(m_Sheet.SetExpandCollapseRowsState(col, 2, -1)) << col;
        EXPECT_FALSE(m_Sheet.UpdateExpandCollapseRowsButton(col, 2, 1, 1, 8)) << col;
        EXPECT_FALSE(m_Sheet.RemoveExpandCollapseRowsButton(col, 2)) << col;
    }
    EXPECT_EQ(ColData(2), 0x00010203u);
    EXPECT_EQ(m_Sheet.GetCellText(2, 2), QStringLiteral("plain"));
    EXPECT_TRUE(m_Sheet.IsPictureCell(3, 2));
    EXPECT_FALSE(m_Sheet.FixLastColumnButtonColors(2));
}

TEST_F(ColumnGroups, GroupBoundsOutsideEightBitsAreRefused)
{
    // With 300 columns, 256 and 260 exist in the sheet, so they are refused for not fitting in one
    // byte and not for lying past the last column.
    ASSERT_TRUE(SSSetMaxCols(&m_Sheet, 300));
    SSSetColUserData(&m_Sheet, 1, 0x1234);
    struct Case {
        int First, Last;
        bool Accepted;
    };
    // The accepted case has to stay last: once it has set the button, the checks for a refused
    // call, no button and user data still 0x1234, could not hold.
    const Case cases[] = {{2, 256, false}, {256, 260, false}, {0, 5, false}, {2, 255, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_Sheet.SetExpandCollapseColumnsButton(1, 1, c.First, c.Last), c.Accepted) << c.First << "-" << c.Last;
        if (!c.Accepted) {
            EXPECT_FALSE(m_Sheet.IsExpandCollapseColumnsButton(1, 1));
            EXPECT_EQ(ColData(1), 0x1234u);
            EXPECT_FALSE(m_Sheet.IsColInCollapsibleGroup(2));
        }
    }
    EXPECT_EQ(ColData(1) & 0xFFFF, 2u | (255u << 8));
}

TEST_F(ColumnGroups, UpdateRemovesButtonsWhoseGroupsHaveNothingToShow)
{
    // Buttons at (2, 1) over 3-4 and at (5, 1) over 6-7; rows 2 to 6 are looked at.
    ASSERT_TRUE(m_Sheet.SetExpandCollapseColumnsButton(2, 1, 3, 4));
    ASSERT_TRUE(m_Sheet.SetExpandCollapseColumnsButton(5, 1, 6, 7));
    struct Case {
        const char* What;
        std::function<void(CSSheet&)> Setup;
        bool Kept;
    };
    // A group keeps its button if at least one collapsible column has something to show: text in
    // rows 2 to 6 while the column is not hidden, or the always-shown mark.
    const Case cases[] = {
        {"all empty", [](CSSheet&) {}, false},
        {"text outside the rows", [](CSSheet& s) { s.SetData(6, 1, QStringLiteral("t")); }, false},
        {"text in a hidden column", [](CSSheet& s) { s.SetData(6, 3, QStringLiteral("t")); s.SetColumnsHidden(6, 6, true); }, false},
        {"always shown but not collapsible", [](CSSheet& s) { s.SetColumnsAlwaysShown(7, 7, true); s.SetColumnsCollapsible(7, 7, false); }, false},
        {"always shown", [](CSSheet& s) { s.SetColumnsAlwaysShown(7, 7, true); }, true},
        {"text in the rows", [](CSSheet& s) { s.SetData(7, 6, QStringLiteral("t")); }, true},
    };
    for (const Case& c : cases) {
        // Set anew in each pass, since the case before may have removed the button or taken the
        // collapsible mark from column 7.
        ASSERT_TRUE(m_Sheet.SetExpandCollapseColumnsButton(5, 1, 6, 7)) << c.What;
        m_Sheet.SetColumnsAlwaysShown(6, 7, false);
        for (int col : {6, 7})
            for (int row = 1; row <= 6; ++row)
                m_Sheet.SetData(col, row, QString());
        c.Setup(m_Sheet);
        m_Sheet.SetData(3, 2, QStringLiteral("keeps the first"));
        // Content is looked for in the block from (1, 2) to (8, 6); the final 1 is the row that
        // holds the buttons.
        ASSERT_TRUE(m_Sheet.UpdateColumnGroups(1, 2, 8, 6, 1)) << c.What;
        EXPECT_TRUE(m_Sheet.IsExpandCollapseColumnsButton(2, 1)) << c.What;
        EXPECT_EQ(m_Sheet.IsExpandCollapseColumnsButton(5, 1), c.Kept) << c.What;
        if (!c.Kept) {
            EXPECT_EQ(m_Sheet.GetCellType(5, 1), int(SS_TYPE_STATICTEXT)) << c.What;
            EXPECT_FALSE(m_Sheet.IsCellProperty(5, 1, SSP_COLS_BUTTON)) << c.What;
        }
    }
}

TEST_F(ColumnGroups, ButtonListsAndStatesOfARow)
{
    ASSERT_TRUE(m_Sheet.SetExpandCollapseColumnsButton(2, 1, 3, 4));
    ASSERT_TRUE(m_Sheet.SetExpandCollapseColumnsButton(5, 1, 6, 8));
    ASSERT_TRUE(m_Sheet.ExpandCollapseColumns(5, 1, 2, 6, 0));
    // The 9 already in the list shows that found buttons are appended and earlier entries kept.
    QList<int> buttons{9};
    m_Sheet.GetExpandCollapseColumnsButtons(1, &buttons);
    EXPECT_EQ(buttons, (QList<int>{9, 2, 5}));
    // Row 7 is past the last row and adds nothing, and a null list is accepted, so the size stays
    // at 3.
    m_Sheet.GetExpandCollapseColumnsButtons(7, &buttons);
    m_Sheet.GetExpandCollapseColumnsButtons(1, nullptr);
    EXPECT_EQ(buttons.size(), 3);

    struct Case {
        int Col;
        bool InGroups;
    };
    // A button's own column is not part of its group: 2 and 5 answer no, while 3, 4 and 8 lie
    // within the bounds 3-4 and 6-8.
    for (const Case& c : {Case{2, false}, Case{3, true}, Case{4, true}, Case{5, false}, Case{8, true}})
        EXPECT_EQ(m_Sheet.IsColInButtonGroups(c.Col, 1), c.InGroups) << c.Col;
    EXPECT_FALSE(m_Sheet.IsColInButtonGroups(3, 2));

    struct States {
        int Col1, Col2;
        bool Collapsed, Expanded;
    };
    // What counts is the button's column, not its members: 6 to 8 are all in the collapsed group,
    // but its button at 5 is outside the range, so neither flag is raised.
    for (const States& s : {States{1, 8, true, true}, States{1, 4, false, true}, States{5, 8, true, false},
                            States{6, 8, false, false}}) {
        bool collapsed = false, expanded = false;
        m_Sheet.GetColumnGroupButtonStates(s.Col1, s.Col2, 1, &collapsed, &expanded);
        EXPECT_EQ(collapsed, s.Collapsed) << s.Col1 << "-" << s.Col2;
        EXPECT_EQ(expanded, s.Expanded) << s.Col1 << "-" << s.Col2;
        // Set, never cleared.
        collapsed = expanded = true;
        m_Sheet.GetColumnGroupButtonStates(s.Col1, s.Col2, 1, &collapsed, &expanded);
        EXPECT_TRUE(collapsed && expanded);
    }
}

TEST_F(ColumnGroups, LastShownColumnButtonKeepsItsColoursDownTheSheet)
{
    ASSERT_TRUE(m_Sheet.SetExpandCollapseColumnsButton(8, 2, 6, 7));
    // Column 8 is the last one shown, but its button is in row 2, so asking for row 1 is refused
    // and must fix no colours.
    EXPECT_FALSE(m_Sheet.FixLastColumnButtonColors(1));
    ASSERT_TRUE(m_Sheet.FixLastColumnButtonColors(2));
    EXPECT_FALSE(m_Sheet.IsCellProperty(8, 1, SSP_COLOR_FIXED));
    for (int row = 2; row <= 6; ++row)
        EXPECT_TRUE(m_Sheet.IsCellProperty(8, row, SSP_COLOR_FIXED)) << row;
    EXPECT_TRUE(m_Sheet.IsCellProperty(8, 2, SSP_COLS_BUTTON));
    // Hiding column 8 makes 7 the last one: no button there.
    m_Sheet.ShowCols(8, 8, false);
    EXPECT_FALSE(m_Sheet.FixLastColumnButtonColors(2));
}

TEST_F(ColumnGroups, RowButtonFollowsTheGroupsOfItsRow)
{
    // Groups in row 1: buttons at 3 (over 4) and 5 (over 6); the row button at (1, 1).
    ASSERT_TRUE(m_Sheet.SetExpandCollapseColumnsButton(3, 1, 4, 4));
    ASSERT_TRUE(m_Sheet.SetExpandCollapseColumnsButton(5, 1, 6, 6));
    // 0x0504 stands for a group from 4 to 5, left over as if the column had held a column-group
    // button before.
    SSSetColUserData(&m_Sheet, 1, qint32(SS_USERDATA_COLLAPSIBLE | SS_USERDATA_ALWAYS_SHOWN | 0x0504));
    ASSERT_TRUE(m_Sheet.SetExpandCollapseRowsButton(1, 1));
    // The column's group bits are wiped: its user data is the state alone.
    EXPECT_EQ(ColData(1), SS_USERDATA_COLLAPSED);
    EXPECT_EQ(m_Sheet.IsRowGroupCollapsed(1, 1), 1);
    EXPECT_TRUE(CellShows(1, 1, SS_ICON_ROWS_COLLAPSED));

    struct Case {
        int Group3, Group5; // 0 expanded, 1 collapsed
        int Before, After;  // row button state
    };
    // The row button changes only when the groups agree: both collapsed gives 1, both expanded
    // gives 0. With one of each it keeps the state it had, as the first two cases show from 1 and
    // from 0.
    const Case cases[] = {{1, 0, 1, 1}, {1, 0, 0, 0}, {1, 1, 0, 1}, {0, 0, 1, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(m_Sheet.SetExpandCollapseRowsState(1, 1, c.Before));
        // Group3 uses 1 for collapsed while ExpandCollapseColumns takes 0 for that, so the value
        // is turned round.
        m_Sheet.ExpandCollapseColumns(3, 1, 2, 6, c.Group3 ? 0 : 1);
        m_Sheet.ExpandCollapseColumns(5, 1, 2, 6, c.Group5 ? 0 : 1);
        ASSERT_TRUE(m_Sheet.UpdateExpandCollapseRowsButton(1, 1, 1, 2, 8));
        EXPECT_EQ(m_Sheet.IsRowGroupCollapsed(1, 1), c.After) << c.Group3 << c.Group5 << c.Before;
        EXPECT_TRUE(CellShows(1, 1, c.After ? SS_ICON_ROWS_COLLAPSED : SS_ICON_ROWS_EXPANDED));
    }
    // Without column-group buttons in the range the row button goes; its property stays.
    ASSERT_TRUE(m_Sheet.UpdateExpandCollapseRowsButton(1, 1, 1, 7, 8));
    EXPECT_FALSE(m_Sheet.IsExpandCollapseRowsButton(1, 1));
    EXPECT_TRUE(m_Sheet.IsCellProperty(1, 1, SSP_ROWS_BUTTON));
    EXPECT_EQ(m_Sheet.GetCellType(1, 1), int(SS_TYPE_STATICTEXT));
}

TEST_F(ColumnGroups, RowButtonStates)
{
    ASSERT_TRUE(m_Sheet.SetExpandCollapseRowsButton(2, 3));
    struct Case {
        int State;
        bool Accepted;
        int After;
    };
    // From state 1: toggle, toggle, expanded, expanded, collapsed, out of range.
    const Case cases[] = {{-1, true, 0}, {-1, true, 1}, {0, true, 0}, {0, true, 0}, {1, true, 1}, {2, false, 1}, {-2, false, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_Sheet.SetExpandCollapseRowsState(2, 3, c.State), c.Accepted) << c.State;
        EXPECT_EQ(m_Sheet.IsRowGroupCollapsed(2, 3), c.After) << c.State;
    }
    EXPECT_FALSE(m_Sheet.IsExpandCollapseColumnsButton(2, 3));
    // Column 9 is past the sheet's 8 columns.
    EXPECT_FALSE(m_Sheet.SetExpandCollapseRowsButton(9, 3));
}

TEST_F(ColumnGroups, RowsOfAGroupCarryTheMemberBit)
{
    ASSERT_TRUE(SSSetMaxRows(&m_Sheet, 10));
    struct Case {
        int First, Last;
        bool Set;
        QList<int> Members; // rows 1..10 with the bit afterwards
    };
    // Each case starts from rows 1..10 all members.
    const Case cases[] = {
        {3, 6, true, {1, 2, 4, 5, 6, 7, 8, 9, 10}},
        {6, 3, true, {1, 2, 4, 5, 6, 7, 8, 9, 10}},
        {3, 6, false, {1, 2, 7, 8, 9, 10}},
        {0, 6, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {5, 5, true, {1, 2, 3, 4, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_Sheet.SetRowUserDataBits(1, 10, SS_ROWDATA_IN_GROUP, true));
        EXPECT_EQ(m_Sheet.SetRowsInGroup(c.First, c.Last, c.Set), c.First > 0);
        QList<int> members;
        for (int r = 1; r <= 10; ++r)
            if (m_Sheet.IsRowInGroup(r))
                members.append(r);
        EXPECT_EQ(members, c.Members) << c.First << "-" << c.Last << " " << c.Set;
    }
}

} // namespace
