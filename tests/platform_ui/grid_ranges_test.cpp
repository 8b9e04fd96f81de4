#include "grid_support.h"

namespace {

class GridRanges : public GridTest {
protected:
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
    QString Data(int c, int r)
    {
        QString t;
        SSGetData(Grid(), c, r, &t);
        return t;
    }
    std::array<int, 4> Span(int c, int r)
    {
        std::array<int, 4> s{0, 0, 0, 0};
        SSGetCellSpan(Grid(), c, r, &s[0], &s[1], &s[2], &s[3]);
        return s;
    }
};

TEST_F(GridRanges, InsertedColumnMovesCellsSpansAndLineData)
{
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
    EXPECT_FALSE(SSGetColUserData(Grid(), 2, &user));
    // The moved span paints its text and colour in its new place.
    const QImage image = Render();
    EXPECT_EQ(At(image, Cell(4, 1).center() + QPoint(0, 0)), QColor(220, 115, 0));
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
    ASSERT_TRUE(SSAddCellSpan(Grid(), 4, 5, 1, 1));
    ASSERT_TRUE(SSAddCellSpan(Grid(), 3, 6, 2, 1));
    ASSERT_TRUE(SSSetRowHeight(Grid(), 4, 30));
    SSSetFreeze(Grid(), 2, 3);
    ASSERT_TRUE(SSDelRow(Grid(), 3));
    EXPECT_EQ(SSGetMaxRows(Grid()), 5);
    EXPECT_EQ(Span(2, 2), (std::array<int, 4>{2, 2, 1, 2}));
    EXPECT_EQ(Data(1, 3), Text(1, 4));
    double h = 0;
    SSGetRowHeight(Grid(), 3, &h);
    EXPECT_EQ(h, 30);
    int fc = 0, fr = 0;
    SSGetFreeze(Grid(), &fc, &fr);
    EXPECT_EQ(fr, 2);
    // A one-column span whose column goes is gone; a two-column one keeps its other column.
    ASSERT_TRUE(SSDelCol(Grid(), 4));
    EXPECT_EQ(SSGetMaxCols(Grid()), 4);
    EXPECT_EQ(Span(4, 4), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Span(3, 5), (std::array<int, 4>{3, 5, 1, 1}));
    EXPECT_EQ(Data(4, 1), Text(5, 1));
    // Deleting a span's anchor row leaves the rest anchored where it was.
    ASSERT_TRUE(SSDelRow(Grid(), 2));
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
    EXPECT_EQ(SSGetCellTag(Grid(), 3, 4, &tag), 0);
    // Overlapping blocks copy the source as it was.
    ASSERT_TRUE(SSCopyRange(Grid(), 1, 2, 1, 4, 1, 3));
    EXPECT_EQ(Data(1, 3), Text(1, 2));
    EXPECT_EQ(Data(1, 4), Text(1, 3));
    EXPECT_EQ(Data(1, 5), Text(1, 4));
}

TEST_F(GridRanges, ClearRangeResetsCellsAndKeepsSpansAndSizes)
{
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
    EXPECT_EQ(back, SS_COLOR_DEFAULT);
    SSGetColor(Grid(), 2, 3, &back, &fore);
    EXPECT_EQ(back, 0x00FFFFu);
    EXPECT_EQ(Span(2, 2), (std::array<int, 4>{2, 2, 2, 2}));
    double h = 0;
    SSGetRowHeight(Grid(), 2, &h);
    EXPECT_EQ(h, 25);
    EXPECT_EQ(Data(4, 2), Text(4, 2));
}

TEST_F(GridRanges, OperationsOutsideTheSheetChangeNothing)
{
    struct Case {
        const char* What;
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
