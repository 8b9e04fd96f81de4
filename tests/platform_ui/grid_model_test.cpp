#include "grid_support.h"

#include "platform/ui/gridpictures.h"

#include <tuple>

namespace {

using GridModel = GridTest;

TEST_F(GridModel, CountsOutsideTheLimitsChangeNothing)
{
    ASSERT_TRUE(SSSetMaxCols(Grid(), 20));
    ASSERT_TRUE(SSSetMaxRows(Grid(), 30));
    ASSERT_TRUE(SSSetData(Grid(), 20, 30, QStringLiteral("last")));
    struct Case {
        int cols, rows;
    } refused[] = {
        {-1, 30}, {20, -2}, {SS_MAX_COLS + 1, 30}, {20, SS_MAX_ROWS + 1},
        {SS_MAX_COLS, SS_MAX_ROWS}, // each within its limit, too many cells together
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(SSSetMaxCols(Grid(), c.cols) && SSSetMaxRows(Grid(), c.rows)) << c.cols << " " << c.rows;
        SSSetMaxCols(Grid(), 20);
        SSSetMaxRows(Grid(), 30);
    }
    EXPECT_FALSE(SSSetMaxRows(Grid(), SS_MAX_ROWS));
    EXPECT_EQ(SSGetMaxCols(Grid()), 20);
    EXPECT_EQ(SSGetMaxRows(Grid()), 30);
    QString text;
    EXPECT_EQ(SSGetData(Grid(), 20, 30, &text), 4);
    EXPECT_EQ(text, QStringLiteral("last"));

    // Growing keeps the cells, shrinking drops those beyond and growing again brings empty ones.
    ASSERT_TRUE(SSSetMaxCols(Grid(), 40));
    EXPECT_EQ(SSGetDataLen(Grid(), 20, 30), 4);
    ASSERT_TRUE(SSSetMaxRows(Grid(), 29));
    EXPECT_EQ(SSGetDataLen(Grid(), 20, 30), -1);
    ASSERT_TRUE(SSSetMaxRows(Grid(), 30));
    EXPECT_EQ(SSGetDataLen(Grid(), 20, 30), 0);

    // Cells outside answer neutrally and change nothing.
    EXPECT_FALSE(SSSetData(Grid(), 41, 1, QStringLiteral("x")));
    EXPECT_FALSE(SSSetData(Grid(), -2, 1, QStringLiteral("x")));
    EXPECT_FALSE(SSSetColorRange(Grid(), 1, 1, 41, 2, 0xFF, 0));
    quint32 back = 0;
    EXPECT_TRUE(SSGetColor(Grid(), 1, 1, &back, nullptr));
    EXPECT_EQ(back, SS_COLOR_DEFAULT);
    EXPECT_EQ(SSGetData(Grid(), 1, 31, &text), -1);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(SSGetFont(Grid(), 0, 40, nullptr), -1);
    EXPECT_EQ(SSGetMaxRows(nullptr), -1);
    EXPECT_FALSE(SSSetMaxRows(nullptr, 3));
}

TEST_F(GridModel, MinusOneRangesAreInheritedByLinesAddedLater)
{
    // As the wrapper's Init: one cell, every cell a centred static text in its font and colours.
    CGridCellType type;
    ASSERT_TRUE(SSSetTypeStaticText(Grid(), &type, 0x4 | 0x8));
    ASSERT_TRUE(SSSetCellTypeRange(Grid(), -1, -1, -1, -1, type));
    QFont bold(QStringLiteral("Sans"), 8);
    bold.setBold(true);
    ASSERT_TRUE(SSSetFontRange(Grid(), -1, -1, -1, -1, bold, 0));
    ASSERT_TRUE(SSSetColorRange(Grid(), -1, -1, -1, -1, 0x0073DC, 0xFFFFFF));
    ASSERT_TRUE(SSSetMaxCols(Grid(), 5));
    ASSERT_TRUE(SSSetMaxRows(Grid(), 5));
    // Column 3 and row 4 get defaults of their own.
    ASSERT_TRUE(SSSetColorRange(Grid(), 3, -1, 3, -1, 0x00FF00, 0));
    ASSERT_TRUE(SSSetBorderRange(Grid(), -1, 4, -1, 4, SS_BORDER_BOTTOM, 1, 0x0000FF));
    ASSERT_TRUE(SSSetMaxCols(Grid(), 8));
    ASSERT_TRUE(SSSetMaxRows(Grid(), 9));

    struct Case {
        int col, row;
        quint32 back;
        quint16 bottom;
    } cases[] = {
        {1, 1, 0x0073DC, 0}, {5, 9, 0x0073DC, 0}, {8, 9, 0x0073DC, 0}, // the sheet's default
        {3, 9, 0x00FF00, 0},                                           // a new row takes column 3's
        {8, 4, 0x0073DC, 1},                                           // a new column takes row 4's
    };
    for (const Case& c : cases) {
        quint32 back = 0, fore = 0;
        ASSERT_TRUE(SSGetColor(Grid(), c.col, c.row, &back, &fore));
        EXPECT_EQ(back, c.back) << c.col << "," << c.row;
        CGridBorderSide sides[4];
        ASSERT_EQ(SSGetBorderEx(Grid(), c.col, c.row, sides), 1);
        EXPECT_EQ(sides[3].Style, c.bottom) << c.col << "," << c.row;
        CGridCellType got;
        ASSERT_TRUE(SSGetCellType(Grid(), c.col, c.row, &got));
        EXPECT_EQ(got.Type, SS_TYPE_STATICTEXT);
        EXPECT_EQ(got.Style, 0xCu);
        QFont font;
        EXPECT_GE(SSGetFont(Grid(), c.col, c.row, &font), 0);
        EXPECT_TRUE(font.bold());
    }
    // A later sheet-wide colour outranks column 3's for rows added after it.
    ASSERT_TRUE(SSSetColorRange(Grid(), -1, -1, -1, -1, 0xFFFFFF, SS_COLOR_DEFAULT));
    ASSERT_TRUE(SSSetMaxRows(Grid(), 10));
    quint32 back = 0, fore = 0;
    SSGetColor(Grid(), 3, 10, &back, &fore);
    EXPECT_EQ(back, 0xFFFFFFu);
    EXPECT_EQ(fore, SS_COLOR_DEFAULT);
    // The headers keep the grid's own look.
    SSGetColor(Grid(), 0, 10, &back, nullptr);
    EXPECT_EQ(back, SS_COLOR_DEFAULT);
}

TEST_F(GridModel, CellsKeepWhatWasSet)
{
    SSSetMaxCols(Grid(), 4);
    SSSetMaxRows(Grid(), 4);
    CGridCellType edit;
    ASSERT_TRUE(SSSetTypeEdit(Grid(), &edit, 0x120000, 31, 0, 1));
    ASSERT_TRUE(SSSetCellType(Grid(), 2, 2, edit));
    CGridCellType got;
    ASSERT_TRUE(SSGetCellType(Grid(), 2, 2, &got));
    EXPECT_EQ(got, edit);
    const qintptr pic = GridRegisterPicture(QPixmap(4, 4));
    CGridCellType picture;
    SSSetTypePictureHandle(Grid(), &picture, 0x220020, pic);
    SSSetCellType(Grid(), 3, 3, picture);
    SSGetCellType(Grid(), 3, 3, &got);
    EXPECT_EQ(got.Type, SS_TYPE_PICTURE);
    EXPECT_EQ(got.Picture, pic);
    GridUnregisterPicture(pic);

    // Colours come back as set, automatic ones included; tags, user values, locks likewise.
    ASSERT_TRUE(SSSetColor(Grid(), 1, 1, SS_COLOR_NEUTRAL, 0x0000FF));
    quint32 back = 0, fore = 0;
    SSGetColor(Grid(), 1, 1, &back, &fore);
    EXPECT_EQ(back, SS_COLOR_NEUTRAL);
    EXPECT_EQ(fore, 0x0000FFu);
    const QString tag = QString(QChar(3)) + QChar(1) + QChar(1) + QChar(4) + QChar(0x8000) + QChar(0x8000);
    ASSERT_TRUE(SSSetCellTag(Grid(), 4, 4, tag));
    QString read;
    EXPECT_EQ(SSGetCellTag(Grid(), 4, 4, &read), 6);
    EXPECT_EQ(read, tag);
    int anchor = 0;
    ASSERT_TRUE(SSSetCellUserValue(Grid(), 4, 4, reinterpret_cast<quintptr>(&anchor)));
    quintptr user = 0;
    ASSERT_TRUE(SSGetCellUserValue(Grid(), 4, 4, &user));
    EXPECT_EQ(user, reinterpret_cast<quintptr>(&anchor));
    ASSERT_TRUE(SSSetLockRange(Grid(), -1, -1, -1, -1, true));
    ASSERT_TRUE(SSSetLock(Grid(), 2, 3, false));
    EXPECT_TRUE(SSGetLock(Grid(), 4, 4));
    EXPECT_FALSE(SSGetLock(Grid(), 2, 3));

    // Borders: several sides at once, read in the order left, top, right, bottom.
    ASSERT_TRUE(SSSetBorder(Grid(), 2, 2, SS_BORDER_TOP | SS_BORDER_BOTTOM, 13, 0x00FF00));
    ASSERT_TRUE(SSSetBorder(Grid(), 2, 2, SS_BORDER_RIGHT, 1, 0));
    CGridBorderSide sides[4];
    ASSERT_EQ(SSGetBorderEx(Grid(), 2, 2, sides), 1);
    EXPECT_EQ(sides[0], CGridBorderSide{});
    EXPECT_EQ(sides[1], (CGridBorderSide{13, 0x00FF00}));
    EXPECT_EQ(sides[2], (CGridBorderSide{1, 0}));
    EXPECT_EQ(sides[3], (CGridBorderSide{13, 0x00FF00}));
    quint16 mask = 0, style = 0;
    quint32 colour = 0;
    ASSERT_TRUE(SSGetBorder(Grid(), 2, 2, &mask, &style, &colour));
    EXPECT_EQ(mask, SS_BORDER_TOP | SS_BORDER_RIGHT | SS_BORDER_BOTTOM);
    EXPECT_EQ(style, 13);
    EXPECT_EQ(colour, 0x00FF00u);
    EXPECT_FALSE(SSSetBorder(Grid(), 2, 2, 0, 1, 0));
    EXPECT_FALSE(SSSetBorder(Grid(), 2, 2, 16, 1, 0));
    EXPECT_EQ(SSGetBorderEx(Grid(), 5, 2, sides), 0);
}

// The looks table remembers recent fonts, types and merges: with far more distinct looks than
// it remembers, set over each other in changing orders, every cell still reads back what it got.
TEST_F(GridModel, ManyLooksSetOverEachOtherReadBackAsSet)
{
    constexpr int kSide = 30;
    SSSetMaxCols(Grid(), kSide);
    SSSetMaxRows(Grid(), kSide);
    std::vector<QFont> fonts;
    for (int size = 7; size <= 12; ++size)
        fonts.emplace_back(QStringLiteral("Sans"), size, size % 2 ? QFont::Bold : QFont::Normal);
    struct Expected {
        quint32 back = 0, fore = 0, style = 0;
        int font = 0;
    };
    std::vector<Expected> expected(kSide * kSide);
    const auto readBack = [&](int pass) {
        for (int i = 0; i < kSide * kSide; ++i) {
            const int col = i % kSide + 1, row = i / kSide + 1;
            const Expected& e = expected[size_t(i)];
            quint32 back = 0, fore = 0;
            ASSERT_TRUE(SSGetColor(Grid(), col, row, &back, &fore));
            QFont font;
            ASSERT_GE(SSGetFont(Grid(), col, row, &font), 0);
            CGridCellType type;
            ASSERT_TRUE(SSGetCellType(Grid(), col, row, &type));
            EXPECT_EQ(back, e.back) << pass << ": " << col << " " << row;
            EXPECT_EQ(fore, e.fore) << pass << ": " << col << " " << row;
            EXPECT_EQ(font, fonts[size_t(e.font)]) << pass << ": " << col << " " << row;
            EXPECT_EQ(type.Style, e.style) << pass << ": " << col << " " << row;
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (int k = 0; k < kSide * kSide; ++k) {
            // Each pass walks the cells in another order and sets the aspects in another order.
            const int i = pass == 1 ? kSide * kSide - 1 - k : (k * 7) % (kSide * kSide);
            const int col = i % kSide + 1, row = i / kSide + 1;
            Expected& e = expected[size_t(i)];
            e.back = quint32(0x010203 * (i % 97) + pass);
            e.fore = quint32(0x030201 * (i % 13));
            e.style = quint32(0x100000 << (i % 3));
            e.font = (i + pass) % int(fonts.size());
            CGridCellType edit;
            ASSERT_TRUE(SSSetTypeEdit(Grid(), &edit, e.style, 31, 0, 1));
            // On the fresh grid every cell has one look: many colours merge into the same one.
            if (pass != 1) {
                ASSERT_TRUE(SSSetColor(Grid(), col, row, e.back, e.fore));
            }
            ASSERT_TRUE(SSSetFont(Grid(), col, row, fonts[size_t(e.font)], 0));
            ASSERT_TRUE(SSSetCellType(Grid(), col, row, edit));
            if (pass == 1) {
                ASSERT_TRUE(SSSetColor(Grid(), col, row, e.back, e.fore));
            }
        }
        readBack(pass);
    }
}

TEST_F(GridModel, RangesClipOutAndInAsTabTextKeepingCellTypes)
{
    ASSERT_TRUE(SSSetMaxCols(Grid(), 4));
    ASSERT_TRUE(SSSetMaxRows(Grid(), 4));
    CGridCellType edit;
    ASSERT_TRUE(SSSetTypeEdit(Grid(), &edit, 0, 0, 0, 1));
    ASSERT_TRUE(SSSetCellType(Grid(), 2, 2, edit));
    // CR LF lines, an empty field kept, one empty last line dropped, what lies beyond the range
    // dropped, and the cell the text does not reach (3, 3) kept.
    ASSERT_TRUE(SSSetData(Grid(), 3, 3, QStringLiteral("kept")));
    ASSERT_TRUE(SSClipIn(Grid(), 2, 2, 3, 3, QStringLiteral("a\t\tbeyond\r\nb\r\n")));
    QString text;
    ASSERT_TRUE(SSClipOut(Grid(), 2, 2, 3, 3, &text));
    EXPECT_EQ(text, QStringLiteral("a\t\r\nb\tkept"));
    CGridCellType type;
    ASSERT_TRUE(SSGetCellType(Grid(), 2, 2, &type));
    EXPECT_EQ(type.Type, edit.Type);
    EXPECT_FALSE(SSClipIn(Grid(), 2, 2, 5, 3, QStringLiteral("x")));
    EXPECT_FALSE(SSClipOut(Grid(), 0, 2, 9, 3, &text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(SSGetDataLen(Grid(), 2, 2), 1);
}

TEST_F(GridModel, ListCellsAnswerComboMessages)
{
    SSSetMaxCols(Grid(), 2);
    SSSetMaxRows(Grid(), 2);
    CGridCellType list;
    ASSERT_TRUE(SSSetTypeComboBoxEx(Grid(), &list, 0, {}));
    ASSERT_TRUE(SSSetCellTypeRange(Grid(), 1, 1, 1, 2, list));
    QString a = QStringLiteral("DN 15"), b = QStringLiteral("DN 20");
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 1, 1, CB_ADDSTRING, 0, &a), 0);
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 1, 1, CB_ADDSTRING, 0, &b), 1);
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 1, 1, CB_GETCURSEL, 0, nullptr), CB_ERR);
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 1, 1, CB_SETCURSEL, 1, nullptr), 1);
    QString text;
    SSGetData(Grid(), 1, 1, &text);
    EXPECT_EQ(text, b);
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 1, 1, CB_GETLBTEXT, 0, &text), 5);
    EXPECT_EQ(text, a);
    // Every list cell has its own items; writing a text chooses its item.
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 1, 2, CB_GETCOUNT, 0, nullptr), 0);
    ASSERT_TRUE(SSSetData(Grid(), 1, 1, a));
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 1, 1, CB_GETCURSEL, 0, nullptr), 0);
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 1, 1, CB_SETCURSEL, 2, nullptr), CB_ERR);
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 1, 1, CB_GETLBTEXT, -1, &text), CB_ERR);
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 1, 1, CB_RESETCONTENT, 0, nullptr), 0);
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 1, 1, CB_GETCOUNT, 0, nullptr), 0);
    EXPECT_EQ(SSGetDataLen(Grid(), 1, 1), 0);
    // Not a list cell, or no cell at all.
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 2, 1, CB_ADDSTRING, 0, &a), CB_ERR);
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 1, 3, CB_GETCOUNT, 0, nullptr), CB_ERR);
    // A new type drops the list.
    SSComboBoxSendMessage(Grid(), 1, 2, CB_ADDSTRING, 0, &a);
    ASSERT_TRUE(SSSetCellType(Grid(), 1, 2, list));
    EXPECT_EQ(SSComboBoxSendMessage(Grid(), 1, 2, CB_GETCOUNT, 0, nullptr), 0);
}

// A list cell given its one item at once ends as the three messages leave it, whatever its
// list held; any other cell refuses it and keeps its text.
TEST_F(GridModel, AListCellsOnlyItemIsWhatTheMessagesMake)
{
    SSSetMaxCols(Grid(), 3);
    SSSetMaxRows(Grid(), 3);
    CGridCellType list;
    ASSERT_TRUE(SSSetTypeComboBoxEx(Grid(), &list, 0, {QStringLiteral("DN 10"), QStringLiteral("DN 15")}));
    ASSERT_TRUE(SSSetCellTypeRange(Grid(), 1, 1, 2, 3, list));
    QString chosen = QStringLiteral("DN 20");
    // Row 1: the type's items untouched; row 2: items added and one chosen; row 3: emptied.
    SSComboBoxSendMessage(Grid(), 1, 2, CB_ADDSTRING, 0, &chosen);
    SSComboBoxSendMessage(Grid(), 2, 2, CB_ADDSTRING, 0, &chosen);
    SSComboBoxSendMessage(Grid(), 1, 2, CB_SETCURSEL, 2, nullptr);
    SSComboBoxSendMessage(Grid(), 2, 2, CB_SETCURSEL, 2, nullptr);
    SSComboBoxSendMessage(Grid(), 1, 3, CB_RESETCONTENT, 0, nullptr);
    SSComboBoxSendMessage(Grid(), 2, 3, CB_RESETCONTENT, 0, nullptr);
    const QString only = QStringLiteral("DN 25");
    for (int row = 1; row <= 3; ++row) {
        QString item = only;
        SSComboBoxSendMessage(Grid(), 2, row, CB_RESETCONTENT, 0, nullptr);
        SSComboBoxSendMessage(Grid(), 2, row, CB_ADDSTRING, 0, &item);
        SSComboBoxSendMessage(Grid(), 2, row, CB_SETCURSEL, 0, nullptr);
        ASSERT_TRUE(SSComboBoxSetOnlyItem(Grid(), 1, row, only)) << row;
        for (int col : {1, 2}) {
            EXPECT_EQ(SSComboBoxSendMessage(Grid(), col, row, CB_GETCOUNT, 0, nullptr), 1) << col << "," << row;
            EXPECT_EQ(SSComboBoxSendMessage(Grid(), col, row, CB_GETCURSEL, 0, nullptr), 0) << col << "," << row;
            QString text;
            SSComboBoxSendMessage(Grid(), col, row, CB_GETLBTEXT, 0, &text);
            EXPECT_EQ(text, only) << col << "," << row;
            SSGetData(Grid(), col, row, &text);
            EXPECT_EQ(text, only) << col << "," << row;
        }
    }
    ASSERT_TRUE(SSSetData(Grid(), 3, 1, QStringLiteral("kept")));
    EXPECT_FALSE(SSComboBoxSetOnlyItem(Grid(), 3, 1, only));
    EXPECT_FALSE(SSComboBoxSetOnlyItem(Grid(), 1, 4, only));
    QString text;
    SSGetData(Grid(), 3, 1, &text);
    EXPECT_EQ(text, QStringLiteral("kept"));
}

TEST_F(GridModel, SpansAreRefusedOutsideAndWhereTheyOverlap)
{
    SSSetMaxCols(Grid(), 10);
    SSSetMaxRows(Grid(), 10);
    ASSERT_TRUE(SSAddCellSpan(Grid(), 2, 2, 3, 2));
    struct Case {
        int col, row, cols, rows;
    } refused[] = {
        {0, 1, 2, 1}, {1, 0, 1, 2}, {9, 1, 3, 1}, {1, 10, 1, 2}, {5, 5, 0, 1}, {5, 5, 1, -1},
        {1, 1, 2, 2}, // overlaps (2, 2)
        {4, 3, 1, 1}, // inside it
    };
    for (const Case& c : refused)
        EXPECT_FALSE(SSAddCellSpan(Grid(), c.col, c.row, c.cols, c.rows)) << c.col << "," << c.row;
    int ac = 0, ar = 0, nc = 0, nr = 0;
    ASSERT_EQ(SSGetCellSpan(Grid(), 4, 3, &ac, &ar, &nc, &nr), 1);
    EXPECT_EQ(std::tie(ac, ar, nc, nr), std::make_tuple(2, 2, 3, 2));
    // The same anchor replaces the span.
    ASSERT_TRUE(SSAddCellSpan(Grid(), 2, 2, 1, 5));
    EXPECT_EQ(SSGetCellSpan(Grid(), 4, 3, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(SSGetCellSpan(Grid(), 2, 6, &ac, &ar, &nc, &nr), 1);
    EXPECT_EQ(std::tie(ac, ar, nc, nr), std::make_tuple(2, 2, 1, 5));
    // Shrinking cuts a span to the cells left; removing it frees its cells.
    ASSERT_TRUE(SSSetMaxRows(Grid(), 4));
    ASSERT_EQ(SSGetCellSpan(Grid(), 2, 3, &ac, &ar, &nc, &nr), 1);
    EXPECT_EQ(nr, 3);
    EXPECT_TRUE(SSRemoveCellSpan(Grid(), 2, 2));
    EXPECT_FALSE(SSRemoveCellSpan(Grid(), 2, 2));
    EXPECT_TRUE(SSAddCellSpan(Grid(), 1, 1, 4, 4));
}

TEST_F(GridModel, SizesKeepTheirUnitsAndConvertWithinAPixel)
{
    SSSetMaxCols(Grid(), 3);
    SSSetMaxRows(Grid(), 3);
    ASSERT_TRUE(SSSetColWidth(Grid(), 2, 2.6));
    double w = 0;
    ASSERT_TRUE(SSGetColWidth(Grid(), 2, &w));
    EXPECT_EQ(w, 2.6);
    ASSERT_TRUE(SSSetRowHeight(Grid(), 1, 12.75));
    int px = 0;
    ASSERT_TRUE(SSGetRowHeightInPixels(Grid(), 1, &px));
    EXPECT_EQ(px, 17); // a text row of 8-point text at 96 pixels an inch
    for (double units : {0.0, 0.8, 1.5, 2.6, 9.0, 19.2, 24.0, 117.3}) {
        const int pixels = SSColWidthToLogUnits(Grid(), units);
        EXPECT_NEAR(pixels, units * 7, 0.5 + 1e-9) << units;
        EXPECT_NEAR(SSLogUnitsToColWidth(Grid(), pixels), units, 1.0 / 7) << units;
        EXPECT_EQ(SSColWidthToLogUnits(Grid(), SSLogUnitsToColWidth(Grid(), pixels)), pixels) << units;
    }
    ASSERT_TRUE(SSSetColWidthInPixels(Grid(), 3, 101));
    ASSERT_TRUE(SSGetColWidthInPixels(Grid(), 3, &px));
    EXPECT_EQ(px, 101);
    // -1 sets every column and those added later.
    ASSERT_TRUE(SSSetColWidth(Grid(), -1, 4));
    SSSetMaxCols(Grid(), 5);
    SSGetColWidth(Grid(), 5, &w);
    EXPECT_EQ(w, 4.0);
    EXPECT_FALSE(SSSetColWidth(Grid(), 6, 4));
    EXPECT_FALSE(SSSetColWidth(Grid(), 1, -0.5));
    EXPECT_FALSE(SSSetRowHeight(Grid(), 1, 1e9));
    EXPECT_EQ(SSColWidthToLogUnits(Grid(), -1), -1);

    // Hidden lines and user data.
    ASSERT_TRUE(SSShowCol(Grid(), 2, false));
    EXPECT_TRUE(SSIsColHidden(Grid(), 2));
    EXPECT_FALSE(SSIsColHidden(Grid(), 3));
    ASSERT_TRUE(SSShowRow(Grid(), 3, false));
    EXPECT_TRUE(SSIsRowHidden(Grid(), 3));
    qint32 data = 7;
    EXPECT_FALSE(SSGetColUserData(Grid(), 1, &data));
    EXPECT_EQ(data, 7);
    ASSERT_TRUE(SSSetColUserData(Grid(), 1, 0x40000000));
    ASSERT_TRUE(SSGetColUserData(Grid(), 1, &data));
    EXPECT_EQ(data, 0x40000000);
    ASSERT_TRUE(SSSetRowUserData(Grid(), 2, 0));
    EXPECT_TRUE(SSGetRowUserData(Grid(), 2, &data));
    EXPECT_EQ(data, 0);
    EXPECT_FALSE(SSSetRowUserData(Grid(), 4, 1));
}

TEST_F(GridModel, TextSizesFollowTheCellsFontAndStyle)
{
    SSSetMaxCols(Grid(), 3);
    SSSetMaxRows(Grid(), 3);
    const QString text = QStringLiteral("Balancing valve with a long name");
    SSSetDataRange(Grid(), 1, 1, 3, 1, text);
    QFont small(QStringLiteral("Sans"));
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(20);
    SSSetFont(Grid(), 1, 1, small, 1);
    SSSetFont(Grid(), 2, 1, large, 1);
    double w1 = 0, h1 = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0;
    ASSERT_TRUE(SSGetMaxTextCellSize(Grid(), 1, 1, &w1, &h1));
    ASSERT_TRUE(SSGetMaxTextCellSize(Grid(), 2, 1, &w2, &h2));
    EXPECT_GT(w2, 1.5 * w1);
    EXPECT_GT(h2, 1.5 * h1);
    // Word wrap at a narrow column needs height instead of width.
    CGridCellType wrap;
    SSSetTypeStaticText(Grid(), &wrap, SS_STYLE_WORDWRAP);
    SSSetCellType(Grid(), 3, 1, wrap);
    SSSetFont(Grid(), 3, 1, small, 1);
    SSSetColWidth(Grid(), 3, 8);
    ASSERT_TRUE(SSGetMaxTextCellSize(Grid(), 3, 1, &w3, &h3));
    EXPECT_GT(h3, 2.5 * h1);
    // A column's widest text, in the same units.
    SSSetData(Grid(), 1, 3, QStringLiteral("short"));
    double col = 0;
    ASSERT_TRUE(SSGetMaxTextColWidth(Grid(), 1, &col));
    EXPECT_EQ(col, w1);
    EXPECT_FALSE(SSGetMaxTextCellSize(Grid(), 4, 1, &w1, &h1));
}

// Columns grown to the values of the measured rows: "DN 20" and "DN 25" must read apart, so the
// widest shown value sets the width; hidden rows, rows outside the range, cells of a span over
// several columns and hidden or zero-width columns do not count, nothing narrows, and a value
// past the cap keeps the capped width.
TEST_F(GridModel, ColumnsGrowToTheWidestShownValueOfTheirRowsAndNeverNarrow)
{
    SSSetMaxCols(Grid(), 5);
    SSSetMaxRows(Grid(), 6);
    for (int col = 1; col <= 5; ++col)
        SSSetColWidthInPixels(Grid(), col, 10);
    const QString wide = QStringLiteral("Plant North Circuit 7 riser");
    SSSetData(Grid(), 1, 1, QStringLiteral("a header wider than every value of its column"));
    SSSetData(Grid(), 1, 2, QStringLiteral("DN 20"));
    SSSetData(Grid(), 1, 3, QStringLiteral("DN 25 steel"));
    SSSetData(Grid(), 1, 4, wide); // hidden row
    SSShowRow(Grid(), 4, false);
    SSSetData(Grid(), 1, 6, wide); // outside the rows measured
    SSSetData(Grid(), 2, 2, wide); // spans columns 2 and 3
    SSAddCellSpan(Grid(), 2, 2, 2, 1);
    SSSetData(Grid(), 3, 3, QStringLiteral("x"));
    SSSetData(Grid(), 4, 2, wide); // hidden column
    SSShowCol(Grid(), 4, false);
    SSSetColWidthInPixels(Grid(), 5, 0); // a column kept out of sight by its zero width
    SSSetData(Grid(), 5, 2, wide);
    int needed25 = 0, neededX = 0;
    ASSERT_TRUE(SSGetTextCellNeededPixels(Grid(), 1, 3, &needed25));
    ASSERT_TRUE(SSGetTextCellNeededPixels(Grid(), 3, 3, &neededX));

    ASSERT_TRUE(SSFitColsToTexts(Grid(), 1, 5, 2, 5, 1000));
    const auto width = [&](int col) {
        int pixels = -1;
        SSGetColWidthInPixels(Grid(), col, &pixels);
        return pixels;
    };
    EXPECT_EQ(width(1), needed25 + 1);
    EXPECT_EQ(width(2), 10) << "the span's text counted for its first column";
    EXPECT_EQ(width(3), std::max(10, neededX + 1));
    EXPECT_EQ(width(4), 10);
    EXPECT_EQ(width(5), 0);

    // Never narrower than it was; capped at the largest width asked for.
    SSSetColWidthInPixels(Grid(), 1, 300);
    ASSERT_TRUE(SSFitColsToTexts(Grid(), 1, 1, 2, 3, 1000));
    EXPECT_EQ(width(1), 300);
    SSSetColWidthInPixels(Grid(), 1, 10);
    ASSERT_TRUE(SSFitColsToTexts(Grid(), 1, 1, 2, 3, 20));
    EXPECT_EQ(width(1), 20);

    for (const auto& [col1, col2, row1, row2] : {std::tuple{0, 1, 1, 1}, {1, 6, 1, 1}, {2, 1, 1, 1}, {1, 1, 0, 1},
                                                   {1, 1, 3, 2}})
        EXPECT_FALSE(SSFitColsToTexts(Grid(), col1, col2, row1, row2, 100)) << col1 << ".." << col2 << ", " << row1 << ".." << row2;
    EXPECT_FALSE(SSFitColsToTexts(nullptr, 1, 1, 1, 1, 100));
}

TEST_F(GridModel, OptionsAreStoredByNumber)
{
    for (int option : {0, 3, 4, 9, 10, 11, 12, 13, 15, 16, 18, 20, 22, 23, 25, 29, 32, 33, 35, 36}) {
        ASSERT_TRUE(SSSetBool(Grid(), option, true)) << option;
        EXPECT_TRUE(SSGetBool(Grid(), option)) << option;
        ASSERT_TRUE(SSSetBool(Grid(), option, false));
        EXPECT_FALSE(SSGetBool(Grid(), option)) << option;
    }
    EXPECT_TRUE(SSGetBool(Grid(), SS_OPT_REDRAW));
    EXPECT_FALSE(SSSetBool(Grid(), -1, true));
    EXPECT_FALSE(SSSetBool(Grid(), SS_OPT_LAST + 1, true));
    EXPECT_FALSE(SSGetBool(Grid(), SS_OPT_LAST + 1));
    EXPECT_TRUE(SSSetUnitType(Grid(), 0));
    EXPECT_FALSE(SSSetUnitType(Grid(), 2));
    // A reset brings the grid's own options and one empty cell back.
    SSSetBool(Grid(), 29, true);
    SSSetMaxRows(Grid(), 12);
    ASSERT_TRUE(SSReset(Grid()));
    EXPECT_FALSE(SSGetBool(Grid(), 29));
    EXPECT_EQ(SSGetMaxRows(Grid()), 1);
    EXPECT_EQ(SSGetMaxCols(Grid()), 1);
}

} // namespace
