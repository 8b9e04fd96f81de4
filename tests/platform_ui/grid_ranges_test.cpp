/*
 * Checks how a grid's cells, spans and line data come through inserting, deleting, copying,
 * clearing and renewing ranges, and whether combined setters match the separate ones. The first
 * tests go through the SS functions on a fixture grid whose texts spell their own coordinates, so
 * a moved cell shows where it came from. The later ones need no fixture: they build two identical
 * sheets or grids, take one through the long way and the other through the short way, and compare
 * the results cell by cell. Line and cell numbers start at 1; 0 is the header line, and -1 in a
 * range stands for a whole column, row or sheet.
 */
#include "grid_support.h"

#include "platform/ui/gridsheet.h"

#include <array>
#include <string>

namespace {

class GridRanges : public GridTest {
protected:
    // Gives every test 5 columns and 6 rows filled with "column,row", so cell (2, 1) reads "2,1".
    // The size is set before the texts so that the cells exist when they are written.
    void SetUp() override
    {
        GridTest::SetUp();
        SSSetMaxCols(Grid(), 5);
        SSSetMaxRows(Grid(), 6);
        for (int c = 1; c <= 5; ++c)
            for (int r = 1; r <= 6; ++r)
                SSSetData(Grid(), c, r, Text(c, r));
    }

    static QString Text(int c, int r) { return QStringLiteral("%1,%2").arg(c).arg(r); }
    // Starts from an empty string, so a cell without text compares equal to QString().
    QString Data(int c, int r)
    {
        QString t;
        SSGetData(Grid(), c, r, &t);
        return t;
    }
    // Returns column, row, column count and row count of the span at a cell. The tests read four
    // zeros as "no span here", which is why the array is zeroed before the call.
    std::array<int, 4> Span(int c, int r)
    {
        std::array<int, 4> s{0, 0, 0, 0};
        SSGetCellSpan(Grid(), c, r, &s[0], &s[1], &s[2], &s[3]);
        return s;
    }
};

TEST_F(GridRanges, InsertedColumnMovesCellsSpansAndLineData)
{
    // This span starts exactly at the insertion column, so it moves to column 3 and keeps its
    // width of 2. The span added in row 3 covers columns 1 to 3, so the new column falls inside it
    // and its width becomes 4.
    ASSERT_TRUE(SSAddCellSpan(Grid(), 2, 1, 2, 1));
    ASSERT_TRUE(SSSetColor(Grid(), 2, 1, 0x0073DC, 0x878787));
    ASSERT_TRUE(SSSetCellTag(Grid(), 2, 1, QStringLiteral("tag")));
    ASSERT_TRUE(SSSetColWidth(Grid(), 2, 20));
    ASSERT_TRUE(SSSetColUserData(Grid(), 2, 77));
    ASSERT_TRUE(SSAddCellSpan(Grid(), 1, 3, 3, 1)); // across the insertion: widens
    ASSERT_TRUE(SSInsCol(Grid(), 2));
    EXPECT_EQ(SSGetMaxCols(Grid()), 6);
    EXPECT_EQ(Span(3, 1), (std::array<int, 4>{3, 1, 2, 1}));
    EXPECT_EQ(Span(2, 1), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Span(1, 3), (std::array<int, 4>{1, 3, 4, 1}));
    EXPECT_EQ(Data(3, 1), Text(2, 1));
    EXPECT_EQ(Data(6, 6), Text(5, 6));
    // The new column takes nothing over from the column it pushed aside: no text, no span, the
    // default width and no user data.
    EXPECT_EQ(Data(2, 1), QString());
    quint32 back = 0, fore = 0;
    SSGetColor(Grid(), 3, 1, &back, &fore);
    EXPECT_EQ(back, 0x0073DCu);
    EXPECT_EQ(fore, 0x878787u);
    QString tag;
    SSGetCellTag(Grid(), 3, 1, &tag);
    EXPECT_EQ(tag, QStringLiteral("tag"));
    double width = 0;
    SSGetColWidth(Grid(), 3, &width);
    EXPECT_EQ(width, 20);
    SSGetColWidth(Grid(), 2, &width);
    EXPECT_EQ(width, GRID_DEFAULT_COL_UNITS);
    qint32 user = 0;
    EXPECT_TRUE(SSGetColUserData(Grid(), 3, &user));
    EXPECT_EQ(user, 77);
    // False is the only sign of missing user data checked here; the value in user is left over
    // from the call before.
    EXPECT_FALSE(SSGetColUserData(Grid(), 2, &user));
    // The moved span paints its text and colour in its new place.
    const QImage image = Render();
    // Column 4 is the covered half of the span now anchored at column 3, so the anchor's colour
    // has to show there too. Colours hold blue in the high byte and red in the low one: 0x0073DC
    // is red 0xDC = 220, green 0x73 = 115, blue 0.
    EXPECT_EQ(At(image, Cell(4, 1).center() + QPoint(0, 0)), QColor(220, 115, 0));
    // Cell() gives the same rectangle for both columns, which holds only while they are one merged
    // cell.
    EXPECT_EQ(Cell(3, 1), Cell(4, 1));
}

TEST_F(GridRanges, InsertedRowMovesCellsSpansAndRowHeights)
{
    ASSERT_TRUE(SSAddCellSpan(Grid(), 1, 3, 1, 2)); // across the insertion: grows
    ASSERT_TRUE(SSAddCellSpan(Grid(), 2, 4, 2, 1)); // after it: moves
    ASSERT_TRUE(SSSetCellTag(Grid(), 2, 4, QStringLiteral("tag")));
    ASSERT_TRUE(SSSetRowHeight(Grid(), 4, 30));
    ASSERT_TRUE(SSInsRow(Grid(), 4));
    EXPECT_EQ(SSGetMaxRows(Grid()), 7);
    EXPECT_EQ(Span(1, 3), (std::array<int, 4>{1, 3, 1, 3}));
    EXPECT_EQ(Span(2, 5), (std::array<int, 4>{2, 5, 2, 1}));
    EXPECT_EQ(Span(2, 4), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Data(2, 4), QString());
    EXPECT_EQ(Data(2, 5), Text(2, 4));
    EXPECT_EQ(Data(5, 7), Text(5, 6));
    QString tag;
    SSGetCellTag(Grid(), 2, 5, &tag);
    EXPECT_EQ(tag, QStringLiteral("tag"));
    double height = 0;
    SSGetRowHeight(Grid(), 5, &height);
    EXPECT_EQ(height, 30);
    SSGetRowHeight(Grid(), 4, &height);
    // The height of 30 went with old row 4 to row 5. The test asks only that the new row does not
    // copy it, not which height it gets.
    EXPECT_NE(height, 30);
    // A row at count + 1 is appended; rows 0 and beyond are refused.
    EXPECT_TRUE(SSInsRow(Grid(), 8));
    EXPECT_FALSE(SSInsRow(Grid(), 0));
    EXPECT_FALSE(SSInsRow(Grid(), 10));
    EXPECT_FALSE(SSInsRow(nullptr, 1));
    EXPECT_EQ(SSGetMaxRows(Grid()), 8);
}

TEST_F(GridRanges, DeletionsShrinkTheSpansTheyCut)
{
    ASSERT_TRUE(SSAddCellSpan(Grid(), 2, 2, 1, 3)); // rows 2-4
    // Column 4's one-cell span and the two-column span below it first move up a row with the row
    // deletion, to rows 4 and 5. The column deletion further down then meets them there, which is
    // why the later checks use those rows.
    ASSERT_TRUE(SSAddCellSpan(Grid(), 4, 5, 1, 1));
    ASSERT_TRUE(SSAddCellSpan(Grid(), 3, 6, 2, 1));
    ASSERT_TRUE(SSSetRowHeight(Grid(), 4, 30));
    SSSetFreeze(Grid(), 2, 3);
    ASSERT_TRUE(SSDelRow(Grid(), 3));
    EXPECT_EQ(SSGetMaxRows(Grid()), 5);
    // Rows 2 to 4 lose their middle row, so the span keeps its anchor and is 2 rows high.
    EXPECT_EQ(Span(2, 2), (std::array<int, 4>{2, 2, 1, 2}));
    EXPECT_EQ(Data(1, 3), Text(1, 4));
    double h = 0;
    SSGetRowHeight(Grid(), 3, &h);
    EXPECT_EQ(h, 30);
    int fc = 0, fr = 0;
    SSGetFreeze(Grid(), &fc, &fr);
    // Row 3 was the last of three frozen rows, so deleting it leaves two.
    EXPECT_EQ(fr, 2);
    // A one-column span whose column goes is gone; a two-column one keeps its other column.
    ASSERT_TRUE(SSDelCol(Grid(), 4));
    EXPECT_EQ(SSGetMaxCols(Grid()), 4);
    EXPECT_EQ(Span(4, 4), (std::array<int, 4>{0, 0, 0, 0}));
    // A span cut down to a single cell is still reported as a span of 1 by 1, not as four zeros.
    EXPECT_EQ(Span(3, 5), (std::array<int, 4>{3, 5, 1, 1}));
    EXPECT_EQ(Data(4, 1), Text(5, 1));
    // Deleting a span's anchor row leaves the rest anchored where it was.
    ASSERT_TRUE(SSDelRow(Grid(), 2));
    // The span was rows 2 and 3 after the first deletion. Its lower row moves up into row 2 and
    // becomes the anchor, one row high.
    EXPECT_EQ(Span(2, 2), (std::array<int, 4>{2, 2, 1, 1}));
}

TEST_F(GridRanges, CopyRangeCopiesDataTypesAndLooksNotSpans)
{
    CGridCellType edit;
    SSSetTypeEdit(Grid(), &edit, 0x200000, 10, 0, 1);
    ASSERT_TRUE(SSSetCellType(Grid(), 1, 1, edit));
    ASSERT_TRUE(SSSetColorRange(Grid(), 1, 1, 2, 1, 0x00FF00, 0x0000FF));
    ASSERT_TRUE(SSSetCellTag(Grid(), 1, 1, QStringLiteral("src tag")));
    ASSERT_TRUE(SSAddCellSpan(Grid(), 1, 1, 2, 1));
    // Only the target's top left cell is given; the 2 by 1 source block lands on (3, 4) and (4,
    // 4).
    ASSERT_TRUE(SSCopyRange(Grid(), 1, 1, 2, 1, 3, 4));
    EXPECT_EQ(Data(3, 4), Text(1, 1));
    EXPECT_EQ(Data(4, 4), Text(2, 1));
    CGridCellType got;
    SSGetCellType(Grid(), 3, 4, &got);
    EXPECT_EQ(got, edit);
    quint32 back = 0, fore = 0;
    SSGetColor(Grid(), 4, 4, &back, &fore);
    EXPECT_EQ(back, 0x00FF00u);
    EXPECT_EQ(fore, 0x0000FFu);
    EXPECT_EQ(Span(3, 4), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Span(1, 1), (std::array<int, 4>{1, 1, 2, 1}));
    QString tag;
    // A length of 0 shows that the tag stayed behind, although the source cell has one.
    EXPECT_EQ(SSGetCellTag(Grid(), 3, 4, &tag), 0);
    // Overlapping blocks copy the source as it was.
    ASSERT_TRUE(SSCopyRange(Grid(), 1, 2, 1, 4, 1, 3));
    EXPECT_EQ(Data(1, 3), Text(1, 2));
    EXPECT_EQ(Data(1, 4), Text(1, 3));
    EXPECT_EQ(Data(1, 5), Text(1, 4));
}

TEST_F(GridRanges, ClearRangeResetsCellsAndKeepsSpansAndSizes)
{
    // The row's default is set before the cells get colours of their own, so the test can tell a
    // cell falling back to its row from one falling back to the sheet.
    ASSERT_TRUE(SSSetColorRange(Grid(), -1, 3, -1, 3, 0x00FFFF, SS_COLOR_DEFAULT)); // row 3's default
    ASSERT_TRUE(SSAddCellSpan(Grid(), 2, 2, 2, 2));
    ASSERT_TRUE(SSSetColorRange(Grid(), 2, 2, 3, 3, 0x0000FF, 0x00FF00));
    ASSERT_TRUE(SSSetCellTag(Grid(), 2, 2, QStringLiteral("t")));
    CGridCellType box;
    SSSetTypeCheckBox(Grid(), &box, 0x20000, QString(), QString(), 0);
    ASSERT_TRUE(SSSetCellType(Grid(), 3, 2, box));
    ASSERT_TRUE(SSSetRowHeight(Grid(), 2, 25));
    ASSERT_TRUE(SSClearRange(Grid(), 2, 2, 3, 3));
    for (auto [c, r] : {std::pair{2, 2}, {3, 2}, {2, 3}, {3, 3}}) {
        EXPECT_EQ(Data(c, r), QString()) << c << r;
        CGridCellType t;
        SSGetCellType(Grid(), c, r, &t);
        EXPECT_EQ(t.Type, SS_TYPE_STATICTEXT) << c << r;
    }
    QString tag;
    EXPECT_EQ(SSGetCellTag(Grid(), 2, 2, &tag), 0);
    quint32 back = 0, fore = 0;
    SSGetColor(Grid(), 2, 2, &back, &fore);
    // Row 2 has no default, so the cleared cell reports SS_COLOR_DEFAULT, while the one in row 3
    // shows that row's colour again. Clearing thus drops the cell's own look and leaves the line's
    // alone.
    EXPECT_EQ(back, SS_COLOR_DEFAULT);
    SSGetColor(Grid(), 2, 3, &back, &fore);
    EXPECT_EQ(back, 0x00FFFFu);
    EXPECT_EQ(Span(2, 2), (std::array<int, 4>{2, 2, 2, 2}));
    double h = 0;
    SSGetRowHeight(Grid(), 2, &h);
    EXPECT_EQ(h, 25);
    // The cell just right of the cleared block shows that the clearing stops at its edge.
    EXPECT_EQ(Data(4, 2), Text(4, 2));
}

TEST_F(GridRanges, OperationsOutsideTheSheetChangeNothing)
{
    struct Case {
        const char* What;
        // A plain function pointer is enough because the lambdas capture nothing; the grid comes
        // in as the argument.
        bool (*Call)(TSpread*);
    };
    const Case cases[] = {
        {"insert column 0", [](TSpread* g) { return SSInsCol(g, 0); }},
        {"insert past the end", [](TSpread* g) { return SSInsCol(g, 7); }},
        {"delete column 0", [](TSpread* g) { return SSDelCol(g, 0); }},
        {"delete column beyond", [](TSpread* g) { return SSDelCol(g, 6); }},
        {"delete row beyond", [](TSpread* g) { return SSDelRow(g, 7); }},
        {"delete row -1", [](TSpread* g) { return SSDelRow(g, -1); }},
        {"copy to beyond", [](TSpread* g) { return SSCopyRange(g, 1, 1, 2, 2, 5, 1); }},
        {"copy from beyond", [](TSpread* g) { return SSCopyRange(g, 1, 1, 6, 1, 1, 2); }},
        {"clear beyond", [](TSpread* g) { return SSClearRange(g, 1, 1, 1, 7); }},
        {"null grid", [](TSpread*) { return SSInsCol(nullptr, 1); }},
    };
    // The calls share one grid, so its size and every text are checked after each of them.
    // Otherwise a change made by one call could be blamed on a later one. Column 7 is refused
    // since only 6, count + 1, can be appended, and a block two columns wide set at column 5 would
    // need column 6.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.Call(Grid())) << c.What;
        EXPECT_EQ(SSGetMaxCols(Grid()), 5) << c.What;
        EXPECT_EQ(SSGetMaxRows(Grid()), 6) << c.What;
        for (int col = 1; col <= 5; ++col)
            for (int row = 1; row <= 6; ++row)
                ASSERT_EQ(Data(col, row), Text(col, row)) << c.What;
    }
    // Appending a column at count + 1 is an insertion.
    EXPECT_TRUE(SSInsCol(Grid(), 6));
    EXPECT_EQ(SSGetMaxCols(Grid()), 6);
}

} // namespace

namespace {

// A sheet of every kind of state rows carry: data, tags, user values, a column's colour for the
// cells it gains, spans inside, across and below the first rows, a list, sizes, a hidden row
// and frozen rows.
void BuildRenewSheet(CGridLooks& looks, CGridSheet& s)
{
    ASSERT_TRUE(s.SetCols(4));
    ASSERT_TRUE(s.SetRows(8));
    for (int r = 1; r <= 8; ++r)
        for (int c = 0; c <= 4; ++c) {
            s.At(c, r).Data = QStringLiteral("%1,%2").arg(c).arg(r);
            s.At(c, r).Tag = QStringLiteral("t%1").arg(r);
            s.At(c, r).User = quintptr(r * 10 + c);
        }
    CGridRange column;
    ASSERT_TRUE(s.MakeRange(3, -1, 3, -1, column));
    CGridLook red;
    red.Back = 0x0000FF;
    s.SetLook(column, red, GRID_ASPECT_COLOR);
    CGridCellType combo;
    combo.Type = SS_TYPE_COMBOBOX;
    combo.Items = {QStringLiteral("DN 15"), QStringLiteral("DN 20")};
    CGridLook list;
    list.Type = looks.TypeIndex(combo);
    CGridRange cell;
    ASSERT_TRUE(s.MakeRange(2, 2, 2, 2, cell));
    s.SetLook(cell, list, GRID_ASPECT_TYPE);
    ASSERT_NE(s.List(2, 2), nullptr);
    // Choosing the second item gives the list a state of its own, beyond what its type describes,
    // so a row that wrongly keeps its old list is noticed.
    s.List(2, 2)->Current = 1;
    ASSERT_TRUE(s.AddSpan(1, 1, 2, 1)); // inside row 1
    ASSERT_TRUE(s.AddSpan(3, 2, 1, 3)); // from row 2 into row 4
    ASSERT_TRUE(s.AddSpan(1, 4, 2, 2)); // rows 4 and 5
    ASSERT_TRUE(s.AddSpan(4, 1, 1, 8)); // every row
    ASSERT_TRUE(s.SetRowUnits(2, 30));
    ASSERT_TRUE(s.SetRowHidden(3, true));
    ASSERT_TRUE(s.SetFreeze(0, 3));
}

std::array<int, 4> SpanOf(const CGridSheet& s, int c, int r)
{
    const CGridSpan* span = s.SpanAt(c, r);
    return span ? std::array<int, 4>{span->Col, span->Row, span->Cols, span->Rows} : std::array<int, 4>{};
}

} // namespace

// Rows made anew in place end as deleting and inserting them would leave the sheet.
TEST(GridRenewRows, LeaveTheSheetAsDeletingAndInsertingTheRowsWould)
{
    // The cases cover the first row, all the frozen rows, cuts through spans, the last two rows
    // and a count of 0. With {4, 1}, the span at (1, 4) first shrinks from two rows to one and
    // then moves to row 5 when the new row is inserted at 4.
    const struct {
        int Row, Count;
    } cases[] = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {4, 1}, {7, 2}, {1, 0}};
    for (const auto& k : cases) {
        CGridLooks looks;
        CGridSheet moved(looks), renewed(looks);
        BuildRenewSheet(looks, moved);
        BuildRenewSheet(looks, renewed);
        // The row number stays the same in both loops: after a deletion the next row has moved up
        // into its place. For {7, 2} the sheet is down to 6 rows, so the first insertion at 7 is
        // an append.
        for (int i = 0; i < k.Count; ++i)
            ASSERT_TRUE(moved.DeleteRow(k.Row));
        for (int i = 0; i < k.Count; ++i)
            ASSERT_TRUE(moved.InsertRow(k.Row));
        ASSERT_TRUE(renewed.RenewRows(k.Row, k.Count));
        const QString at = QStringLiteral("rows %1 + %2").arg(k.Row).arg(k.Count);
        ASSERT_EQ(renewed.Rows(), moved.Rows()) << at.toStdString();
        EXPECT_EQ(renewed.FrozenRows(), moved.FrozenRows()) << at.toStdString();
        for (int r = 0; r <= moved.Rows(); ++r) {
            const CGridLine &a = moved.RowLines()[size_t(r)], &b = renewed.RowLines()[size_t(r)];
            EXPECT_EQ(b.Units, a.Units) << at.toStdString() << " row " << r;
            EXPECT_EQ(b.Hidden, a.Hidden) << at.toStdString() << " row " << r;
            for (int c = 0; c <= moved.Cols(); ++c) {
                const std::string where = at.toStdString() + " cell " + std::to_string(c) + "," + std::to_string(r);
                EXPECT_EQ(renewed.At(c, r).Data, moved.At(c, r).Data) << where;
                EXPECT_EQ(renewed.At(c, r).Tag, moved.At(c, r).Tag) << where;
                EXPECT_EQ(renewed.At(c, r).User, moved.At(c, r).User) << where;
                EXPECT_EQ(renewed.At(c, r).Look, moved.At(c, r).Look) << where;
                EXPECT_EQ(SpanOf(renewed, c, r), SpanOf(moved, c, r)) << where;
                CGridComboList *la = moved.List(c, r), *lb = renewed.List(c, r);
                // Must stop the test on a mismatch, because the code below tests only la before it
                // reads through lb.
                ASSERT_EQ(lb != nullptr, la != nullptr) << where;
                if (la) {
                    EXPECT_EQ(lb->Current, la->Current) << where;
                }
            }
        }
    }
    CGridLooks looks;
    CGridSheet sheet(looks);
    BuildRenewSheet(looks, sheet);
    // Starts on the last row but would reach row 9 of 8, so a range that lies only partly inside
    // is refused.
    EXPECT_FALSE(sheet.RenewRows(8, 2));
    EXPECT_FALSE(sheet.RenewRows(0, 1));
}

namespace {

// Two grids of 4 × 5 cells that start alike: mixed types (list cells with their own lists and
// chosen items among them), fonts, colours, borders and locks, texts in every cell.
void BuildMixedCells(TSpread& grid)
{
    SSSetMaxCols(&grid, 4);
    SSSetMaxRows(&grid, 5);
    CGridCellType edit, list;
    SSSetTypeEdit(&grid, &edit, 0x200000, 10, 0, 1);
    SSSetTypeComboBoxEx(&grid, &list, 0, {QStringLiteral("a"), QStringLiteral("b")});
    QFont bold;
    bold.setBold(true);
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 5; ++r) {
            // Spreads four kinds of cell in a pattern: (1, 1) gives 6 % 4 = 2, a list, (1, 2)
            // gives 3, bold, (1, 3) gives 0, plain, and (1, 4) gives 1, an edit cell.
            const int k = (c * 5 + r) % 4;
            if (k == 1)
                SSSetCellType(&grid, c, r, edit);
            if (k == 2) {
                SSSetCellType(&grid, c, r, list);
                QString item = QStringLiteral("own %1").arg(c);
                SSComboBoxSendMessage(&grid, c, r, CB_ADDSTRING, 0, &item);
                // Comes after the added item, since index 2 exists only then: cell (1, 5) has the
                // items "a", "b" and "own 1" and chooses 5 % 3 = 2, its own one.
                SSComboBoxSendMessage(&grid, c, r, CB_SETCURSEL, r % 3, nullptr);
            }
            if (k == 3)
                SSSetFont(&grid, c, r, bold, 0);
            if (r % 2)
                SSSetBorder(&grid, c, r, SS_BORDER_BOTTOM | SS_BORDER_LEFT, SS_BORDER_STYLE_SOLID, 0x123456);
            if (c == 2)
                SSSetColor(&grid, c, r, 0x00FF00, 0x0000FF);
            SSSetLock(&grid, c, r, c == r);
            SSSetData(&grid, c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        }
}

// Everything a cell shows and keeps, in one text: type, font, colours, borders, lock, text and
// its list.
std::string CellState(TSpread& grid, int c, int r)
{
    CGridCellType t;
    SSGetCellType(&grid, c, r, &t);
    QFont font;
    SSGetFont(&grid, c, r, &font);
    quint32 back = 0, fore = 0;
    SSGetColor(&grid, c, r, &back, &fore);
    CGridBorderSide sides[4];
    SSGetBorderEx(&grid, c, r, sides);
    QString data;
    SSGetData(&grid, c, r, &data);
    QString s = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 [%8]")
                    .arg(t.Type)
                    .arg(t.Style)
                    .arg(t.Items.join(u'|'), font.toString())
                    .arg(back)
                    .arg(fore)
                    .arg(SSGetLock(&grid, c, r))
                    .arg(data);
    for (const CGridBorderSide& b : sides)
        s += QStringLiteral(" %1:%2").arg(b.Style).arg(b.Colour);
    const qint64 items = SSComboBoxSendMessage(&grid, c, r, CB_GETCOUNT, 0, nullptr);
    // A count of 0 or less skips the loop, so cells without a list need no special case.
    for (qint64 i = 0; i < items; ++i) {
        QString item;
        SSComboBoxSendMessage(&grid, c, r, CB_GETLBTEXT, i, &item);
        s += u' ' + item;
    }
    s += QStringLiteral(" chosen %1").arg(SSComboBoxSendMessage(&grid, c, r, CB_GETCURSEL, 0, nullptr));
    return s.toStdString();
}

} // namespace

// The one-pass setters leave every cell, and the lines' defaults that -1 ranges set, as the
// setters they stand for: a type then the font and colours; a text written cell by cell.
TEST(GridOnePassSetters, SetEachCellAsTheSettersTheyStandForDo)
{
    QFont italic;
    italic.setItalic(true);
    TSpread grid;
    CGridCellType statics, list;
    SSSetTypeStaticText(&grid, &statics, 4 | 8);
    SSSetTypeComboBoxEx(&grid, &list, 0, {QStringLiteral("x"), QStringLiteral("2,3")});
    const struct {
        int Col1, Row1, Col2, Row2;
        const CGridCellType* Type;
    } ranges[] = {{1, 1, 4, 5, &statics}, {2, 2, 3, 4, &list}, {4, 1, 1, 3, &statics},
                  {3, -1, 3, -1, &list},  {-1, 2, -1, 2, &statics}, {-1, -1, -1, -1, &list}};
    for (const auto& g : ranges) {
        const std::string at = std::to_string(g.Col1) + "," + std::to_string(g.Row1) + " to " + std::to_string(g.Col2) +
                               "," + std::to_string(g.Row2);
        TSpread apart, onePass;
        // Both grids are built anew for each range, so earlier ranges leave nothing behind that
        // could hide a difference.
        BuildMixedCells(apart);
        BuildMixedCells(onePass);
        // Type first, then font and colours: this is the order the combined call has to match.
        ASSERT_TRUE(SSSetCellTypeRange(&apart, g.Col1, g.Row1, g.Col2, g.Row2, *g.Type)) << at;
        ASSERT_TRUE(SSSetFontColorRange(&apart, g.Col1, g.Row1, g.Col2, g.Row2, italic, 0x0073DC, 0x878787)) << at;
        ASSERT_TRUE(SSSetCellTypeFontColorRange(&onePass, g.Col1, g.Row1, g.Col2, g.Row2, *g.Type, italic, 0x0073DC,
                                                0x878787))
            << at;
        // The texts of every cell, one of them an item of the new lists, cell by cell and as a range.
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 5; ++r)
                SSSetData(&apart, c, r, QStringLiteral("2,3"));
        ASSERT_TRUE(SSSetDataRange(&onePass, 1, 1, 4, 5, QStringLiteral("2,3"))) << at;
        // Grown lines take what -1 ranges gave their columns and rows.
        for (TSpread* grid : {&apart, &onePass}) {
            // Growing comes last, so that column 5 and row 6 get their looks from the stored
            // defaults alone and not from a setter that wrote to them.
            SSSetMaxCols(grid, 5);
            SSSetMaxRows(grid, 6);
        }
        for (int c = 1; c <= 5; ++c)
            for (int r = 1; r <= 6; ++r)
                EXPECT_EQ(CellState(onePass, c, r), CellState(apart, c, r)) << at << ", cell " << c << "," << r;
    }
    BuildMixedCells(grid);
    EXPECT_FALSE(SSSetCellTypeFontColorRange(&grid, 1, 1, 5, 1, statics, italic, 0, 0)) << "past the last column";
    EXPECT_FALSE(SSSetCellTypeFontColorRange(nullptr, 1, 1, 1, 1, statics, italic, 0, 0));
}
