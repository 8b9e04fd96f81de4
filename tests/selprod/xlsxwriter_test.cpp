/*
 * Checks the workbook writer from two sides. Grids filled through the SS... calls are written to a
 * private folder and read back as JSON, while cell references, number texts, sheet names and
 * picture canvases are also checked by direct calls. The cell calls act on the sheet selected
 * last, and Grid leaves sheet 1 selected, so a test selects another sheet before it fills it. The
 * aliases give one fixture several suite names; it keeps grids and pictures alive until the test
 * ends. The failure tests plant an older file first and check that it survives.
 */
#include "selprod_support.h"

#include "platform/lazylib.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

using WorkbookValues = WorkbookTest;

TEST_F(WorkbookValues, VisibleSheetsBecomeWorksheetsWithNumbersAsNumbers)
{
    ASSERT_TRUE(LoadShippedTexts());
    // Nine columns, one for each text below. The hidden second sheet lies between two visible
    // ones, so that the numbering of the worksheets can be told from that of the grid's sheets.
    CSSheet& grid = Grid(3, 9, 2);
    SSSetSheetName(&grid, 1, QStringLiteral("Valves"));
    SSSetSheetVisible(&grid, 2, false);
    // The octal escape \001 takes three digits at most, so the b after it stays a letter; \x01b
    // would swallow it.
    const char* texts[] = {"42", " -7", "4.5", "12 mm", "1,234", "+", "0012345", "1234567890123456", "a\001b\tc"};
    for (int k = 0; k < 9; ++k)
        SSSetData(&grid, k + 1, 1, QString::fromUtf8(texts[k]));
    // Without this the text would land on sheet 1, over the 42.
    SSSetSheet(&grid, 3);
    SSSetData(&grid, 1, 1, QStringLiteral("third"));
    ASSERT_TRUE(Write(grid, Path(QStringLiteral("book.xlsx"))));

    const QJsonObject book = Read(Path(QStringLiteral("book.xlsx")));
    EXPECT_EQ(book[QStringLiteral("creator")].toString(), QStringLiteral("Tarvello"));
    ASSERT_EQ(book[QStringLiteral("sheets")].toArray().size(), 2);
    EXPECT_EQ(Sheet(book, 0)[QStringLiteral("title")].toString(), QStringLiteral("Valves (1)"));
    // The third sheet of the grid is the second worksheet, and the number in the title counts
    // worksheets. The sheet was given no name, so the title starts with a default one.
    EXPECT_EQ(Sheet(book, 1)[QStringLiteral("title")].toString(), QStringLiteral("Sheet (2)"));
    EXPECT_EQ(Cell(Sheet(book, 1), "A1")[QStringLiteral("value")].toString(), QStringLiteral("third"));

    const QJsonObject first = Sheet(book, 0);
    EXPECT_EQ(Cell(first, "A1")[QStringLiteral("value")].toInt(), 42);
    EXPECT_EQ(Cell(first, "A1")[QStringLiteral("type")].toString(), QStringLiteral("int"));
    // The leading blank does not keep the text from being a number, and it is gone from the value.
    EXPECT_EQ(Cell(first, "B1")[QStringLiteral("value")].toInt(), -7);
    EXPECT_EQ(Cell(first, "B1")[QStringLiteral("type")].toString(), QStringLiteral("int"));
    EXPECT_EQ(Cell(first, "C1")[QStringLiteral("value")].toDouble(), 4.5);
    EXPECT_EQ(Cell(first, "C1")[QStringLiteral("type")].toString(), QStringLiteral("float"));
    const char* strings[] = {"D1", "E1", "F1", "G1", "H1"};
    // D1 to H1 hold texts[3] to texts[7], hence i + 3. They must come back character for
    // character: as numbers, 0012345 would lose its zeros and the 16 digits could lose their last.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Cell(first, strings[i])[QStringLiteral("type")].toString(), QStringLiteral("str")) << strings[i];
        EXPECT_EQ(Cell(first, strings[i])[QStringLiteral("value")].toString(), QString::fromUtf8(texts[i + 3])) << strings[i];
    }
    // Characters XML cannot hold are dropped, tabs kept.
    EXPECT_EQ(Cell(first, "I1")[QStringLiteral("value")].toString(), QStringLiteral("ab\tc"));
    // Empty cells are written with their style.
    EXPECT_TRUE(first[QStringLiteral("cells")].toObject().contains(QStringLiteral("I2")));
}

TEST_F(WorkbookValues, NamesAreCleanedAndCutToThirtyOneCharacters)
{
    CSSheet& grid = Grid(10, 1, 1);
    // 35 characters, over the limit of 31 that the workbook format sets for a sheet name.
    const QString longName = QStringLiteral("abcdefghijklmnopqrstuvwxyz123456789");
    // Eight of the ten sheets share the long name, so after the cut only the number in brackets
    // keeps their titles distinct, as a workbook requires.
    for (int s = 1; s <= 10; ++s)
        SSSetSheetName(&grid, s, s == 2 ? QStringLiteral("a/b[1]") : s == 3 ? QStringLiteral("x:y\\z?*&<") : longName);
    ASSERT_TRUE(Write(grid, Path(QStringLiteral("names.xlsx"))));
    const QJsonObject book = Read(Path(QStringLiteral("names.xlsx")));
    ASSERT_EQ(book[QStringLiteral("sheets")].toArray().size(), 10);
    // The number is never cut, the name gives way to it: 27 characters and the 4 of " (1)" make
    // 31.
    EXPECT_EQ(Sheet(book, 0)[QStringLiteral("title")].toString(), longName.left(27) + QStringLiteral(" (1)"));
    EXPECT_EQ(Sheet(book, 1)[QStringLiteral("title")].toString(), QStringLiteral("a_b_1_ (2)"));
    // The colon, backslash, question mark and asterisk each become an underscore. The ampersand
    // and the less-than sign are allowed in a name and must survive the XML.
    EXPECT_EQ(Sheet(book, 2)[QStringLiteral("title")].toString(), QStringLiteral("x_y_z__&< (3)"));
    // " (10)" is one character longer, so one more is taken from the name: 26 + 5 = 31.
    EXPECT_EQ(Sheet(book, 9)[QStringLiteral("title")].toString(), longName.left(26) + QStringLiteral(" (10)"));
    EXPECT_EQ(Sheet(book, 9)[QStringLiteral("title")].toString().size(), 31);
    EXPECT_EQ(XlsxSheetName(QStringLiteral("a/b[1]"), 1), QStringLiteral("a_b_1_ (1)"));
}

TEST(WorkbookCellRefs, ReachColumnXfd)
{
    // Columns count in letters without a zero: 27 is 1 × 26 + 1, AA, and 702 is 26 × 26 + 26, ZZ,
    // so 703 needs a third letter. XFD, 24 × 676 + 6 × 26 + 4 = 16384, is the last column of a
    // worksheet. Columns outside 1 to 16384 give an empty reference.
    const struct {
        int row, col;
        const char* ref;
    } cases[] = {{7, 1, "A7"}, {1, 26, "Z1"}, {12, 27, "AA12"}, {3, 702, "ZZ3"}, {1, 703, "AAA1"}, {1, 16384, "XFD1"}, {1, 16385, ""}, {1, 0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CXlsxWriter::MakeCellRef(c.row, c.col), QLatin1String(c.ref)) << c.row << "," << c.col;
}

TEST(WorkbookNumbers, OnlyWholeIntegersThatKeepTheirDigits)
{
    // A blank is accepted before the number but not after it. Leading zeros make a text, though a
    // single 0 is a number. 15 digits pass and 16 do not, as spreadsheet programs keep 15
    // significant digits.
    const struct {
        const char* text;
        bool number;
    } cases[] = {{"42", true},      {" -7", true},      {"+5", true},     {"0", true},          {"-0", true},
                 {"4.5", false},    {"12 mm", false},   {"1,234", false}, {"+", false},         {"", false},
                 {"0012345", false}, {"42 ", false},    {"1e5", false},   {"123456789012345", true}, {"1234567890123456", false}};
    for (const auto& c : cases)
        EXPECT_EQ(XlsxIsIntegerText(QString::fromUtf8(c.text)), c.number) << '"' << c.text << '"';
}

TEST(WorkbookNumbers, DecimalNumbersKeepTheirDecimalsOtherTextsStayText)
{
    // The result is the number of decimals, or -1 for a text. Trailing zeros count, so 0.350 gives
    // 3. A point needs digits on both sides. The limit of 15 digits covers both sides together: 14
    // + 1 passes, 15 + 1 does not.
    const struct {
        const char* text;
        int decimals;
    } cases[] = {{"42", 0},       {"0.350", 3},    {"-0.5", 1},    {" 12.25", 2},   {"+1.0", 1},      {"1.2.3", -1},
                 {"1.", -1},      {".5", -1},      {"00.5", -1},   {"4,5", -1},     {"1.5 mm", -1},   {"1.5e3", -1},
                 {"12345678901234.5", 1}, {"123456789012345.6", -1}, {"-", -1}, {"*1.2", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(XlsxNumberDecimals(QString::fromUtf8(c.text)), c.decimals) << '"' << c.text << '"';
}

using WorkbookLooks = WorkbookTest;

TEST_F(WorkbookLooks, StylesAreSharedAndDifferOnlyWhereTheCellsDo)
{
    CSSheet& grid = Grid(1, 3, 1);
    // The grid's colours hold red in the lowest byte, while the workbook has alpha, red, green,
    // blue. So 0x0000FF is red here and is read back as FFFF0000, and 0xFF0000 is blue.
    SSSetColor(&grid, 1, 1, 0x0000FF, 0);
    SSSetColor(&grid, 2, 1, 0xFF0000, 0);
    SSSetColor(&grid, 3, 1, 0x0000FF, 0);
    ASSERT_TRUE(Write(grid, Path(QStringLiteral("fills.xlsx"))));
    const QJsonObject book = Read(Path(QStringLiteral("fills.xlsx")));
    const QJsonObject sheet = Sheet(book, 0);
    EXPECT_EQ(book[QStringLiteral("fills")].toInt(), 4); // the two every workbook has, and two
    // The three cells need two formats, as the first and third look the same. The workbook holds
    // one more that none of them uses.
    EXPECT_EQ(book[QStringLiteral("formats")].toInt(), 3);
    // The same style number shows that the format is really shared and not just written twice with
    // equal contents.
    EXPECT_EQ(Cell(sheet, "A1")[QStringLiteral("style")].toInt(), Cell(sheet, "C1")[QStringLiteral("style")].toInt());
    EXPECT_NE(Cell(sheet, "A1")[QStringLiteral("style")].toInt(), Cell(sheet, "B1")[QStringLiteral("style")].toInt());
    EXPECT_EQ(Cell(sheet, "A1")[QStringLiteral("fill")].toString(), QStringLiteral("FFFF0000"));
    EXPECT_EQ(Cell(sheet, "B1")[QStringLiteral("fill")].toString(), QStringLiteral("FF0000FF"));
}

TEST_F(WorkbookLooks, FontsBordersAlignmentSpansAndSizesAsSet)
{
    CSSheet& grid = Grid(1, 4, 5);
    QFont bold(QStringLiteral("DejaVu Sans"), 14);
    bold.setBold(true);
    SSSetFont(&grid, 2, 2, bold, 0);
    // A neighbour with its own plain font, to show that the bold one of B2 stays where it was set.
    SSSetFont(&grid, 1, 2, QFont(QStringLiteral("DejaVu Sans"), 9), 0);
    // The first colour is the background, the second the text: green behind red, as the checks on
    // fill and colour below expect.
    SSSetColor(&grid, 2, 2, 0x00FF00, 0x0000FF);
    // Column and row of the anchor, then the number of columns and rows: 2, 2, 2, 3 covers B2 to
    // C4.
    SSAddCellSpan(&grid, 2, 2, 2, 3);
    SSSetBorder(&grid, 1, 1, SS_BORDER_LEFT | SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, 0);
    SSSetBorder(&grid, 4, 1, SS_BORDER_TOP, 12, 0);
    CGridCellType type;
    // The one type object is filled anew for each cell. A5 must still be right and bottom at the
    // end, so a later change may not reach a cell that already has its type.
    SSSetTypeStaticText(&grid, &type, 2 | 32); // right, bottom
    SSSetCellType(&grid, 1, 5, type);
    SSSetTypeStaticText(&grid, &type, 4 | 8); // centre, middle
    SSSetCellType(&grid, 2, 5, type);
    SSSetTypeStaticText(&grid, &type, 1 | 16); // left, top
    SSSetCellType(&grid, 3, 5, type);
    SSSetColWidth(&grid, 1, 20);
    SSSetRowHeight(&grid, 3, 30);
    ASSERT_TRUE(Write(grid, Path(QStringLiteral("looks.xlsx"))));

    const QJsonObject sheet = Sheet(Read(Path(QStringLiteral("looks.xlsx"))), 0);
    EXPECT_EQ(sheet[QStringLiteral("merges")].toArray(), QJsonArray{QStringLiteral("B2:C4")});
    const QJsonObject anchor = Cell(sheet, "B2");
    EXPECT_TRUE(anchor[QStringLiteral("bold")].toBool());
    EXPECT_DOUBLE_EQ(anchor[QStringLiteral("size")].toDouble(), 14);
    EXPECT_EQ(anchor[QStringLiteral("colour")].toString(), QStringLiteral("FFFF0000"));
    EXPECT_EQ(anchor[QStringLiteral("fill")].toString(), QStringLiteral("FF00FF00"));
    // The reader drops the looks of covered cells; the package gives them the anchor's format.
    EXPECT_EQ(sheet[QStringLiteral("formats")].toObject()[QStringLiteral("C4")], sheet[QStringLiteral("formats")].toObject()[QStringLiteral("B2")]);
    EXPECT_FALSE(Cell(sheet, "A2")[QStringLiteral("bold")].toBool());
    EXPECT_DOUBLE_EQ(Cell(sheet, "A2")[QStringLiteral("size")].toDouble(), 9);
    // The four places are left, right, top and bottom. A1 has the first and the last, D1 only the
    // third, with the dashed line that style 12 gives.
    EXPECT_EQ(Cell(sheet, "A1")[QStringLiteral("borders")].toArray(), (QJsonArray{QStringLiteral("thin"), QJsonValue(), QJsonValue(), QStringLiteral("thin")}));
    EXPECT_EQ(Cell(sheet, "D1")[QStringLiteral("borders")].toArray(), (QJsonArray{QJsonValue(), QJsonValue(), QStringLiteral("dashed"), QJsonValue()}));
    EXPECT_EQ(Cell(sheet, "A5")[QStringLiteral("horizontal")].toString(), QStringLiteral("right"));
    EXPECT_EQ(Cell(sheet, "A5")[QStringLiteral("vertical")].toString(), QStringLiteral("bottom"));
    EXPECT_EQ(Cell(sheet, "B5")[QStringLiteral("horizontal")].toString(), QStringLiteral("center"));
    EXPECT_EQ(Cell(sheet, "B5")[QStringLiteral("vertical")].toString(), QStringLiteral("center"));
    EXPECT_EQ(Cell(sheet, "C5")[QStringLiteral("horizontal")].toString(), QStringLiteral("left"));
    EXPECT_EQ(Cell(sheet, "C5")[QStringLiteral("vertical")].toString(), QStringLiteral("top"));
    // None of the flags above asks for wrapping; the static text cell brings it along.
    EXPECT_TRUE(Cell(sheet, "C5")[QStringLiteral("wrap")].toBool());
    // Widths grow by the factor 1.2 and heights by 1.08: 20 becomes 24.0 and 30 becomes 32.4, each
    // within about one percent. Column B and row 1 were never sized and show the grid's defaults
    // under the same factors.
    EXPECT_NEAR(sheet[QStringLiteral("widths")].toObject()[QStringLiteral("A")].toDouble(), 24.0, 0.24);
    EXPECT_NEAR(sheet[QStringLiteral("widths")].toObject()[QStringLiteral("B")].toDouble(), GRID_DEFAULT_COL_UNITS * 1.2, 0.11);
    EXPECT_NEAR(sheet[QStringLiteral("heights")].toObject()[QStringLiteral("3")].toDouble(), 32.4, 0.33);
    EXPECT_NEAR(sheet[QStringLiteral("heights")].toObject()[QStringLiteral("1")].toDouble(), GRID_DEFAULT_ROW_UNITS * 1.08, 0.14);
}

// A column hidden in the grid, or sized to nothing, is hidden in the workbook, and none of its
// cells says anything there: no header of a column the user never saw. A span reaching a shown
// column keeps its text.
TEST_F(WorkbookLooks, HiddenColumnsAreHiddenAndCarryNoText)
{
    CSSheet& grid = Grid(1, 6, 3);
    const char* headers[] = {"Name", "Radiator Info", "Pipe", "\u00a7", "Price", "Qty"};
    for (int k = 0; k < 6; ++k)
        SSSetData(&grid, k + 1, 1, QString::fromUtf8(headers[k]));
    // A value below the header, so that the check covers more than the first row.
    SSSetData(&grid, 2, 2, QStringLiteral("hidden value"));
    SSSetData(&grid, 1, 3, QStringLiteral("spans into a hidden column"));
    // The anchor A3 is shown and its span runs into the hidden column B. The text belongs to A3
    // and must stay.
    SSAddCellSpan(&grid, 1, 3, 2, 1);
    SSShowCol(&grid, 2, false);
    SSShowCol(&grid, 3, false);
    SSShowCol(&grid, 4, false);
    // Column E is never hidden by a call. Its zero width alone must put it on the list of hidden
    // columns.
    SSSetColWidth(&grid, 5, 0);
    ASSERT_TRUE(Write(grid, Path(QStringLiteral("hidden.xlsx"))));

    const QJsonObject sheet = Sheet(Read(Path(QStringLiteral("hidden.xlsx"))), 0);
    EXPECT_EQ(sheet[QStringLiteral("hidden")].toArray(),
              (QJsonArray{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}));
    for (const char* ref : {"B1", "C1", "D1", "E1", "B2"}) {
        const QJsonValue value = Cell(sheet, ref)[QStringLiteral("value")];
        // Both answers mean no text: the cell may be written without a value or be absent from the
        // workbook.
        EXPECT_TRUE(value.isNull() || value.isUndefined()) << ref << " " << value.toString().toStdString();
    }
    EXPECT_EQ(Cell(sheet, "A1")[QStringLiteral("value")].toString(), QStringLiteral("Name"));
    EXPECT_EQ(Cell(sheet, "F1")[QStringLiteral("value")].toString(), QStringLiteral("Qty"));
    EXPECT_EQ(Cell(sheet, "A3")[QStringLiteral("value")].toString(), QStringLiteral("spans into a hidden column"));
}

// A merged range says its text once, in its anchor, though the grid repeats it in every cell it
// covers: a reader that ignores merges (a CSV export) must not list the title once a column.
TEST_F(WorkbookLooks, AMergedRangeCarriesItsTextInItsAnchorOnly)
{
    CSSheet& grid = Grid(1, 5, 3);
    // The same text in all three cells, as the grid repeats a title over its span. Only the span
    // added afterwards makes C2 and D2 covered cells.
    for (int col = 2; col <= 4; ++col)
        SSSetData(&grid, col, 2, QStringLiteral("Selected products"));
    SSAddCellSpan(&grid, 2, 2, 3, 1);
    SSSetData(&grid, 5, 2, QStringLiteral("own"));
    // The two texts differ, so the covered A3 loses its text because it is covered, not because it
    // repeats the anchor's.
    for (int row = 2; row <= 3; ++row)
        SSSetData(&grid, 1, row, QStringLiteral("left %1").arg(row));
    SSAddCellSpan(&grid, 1, 2, 1, 2);
    ASSERT_TRUE(Write(grid, Path(QStringLiteral("merged.xlsx"))));

    const QJsonObject sheet = Sheet(Read(Path(QStringLiteral("merged.xlsx"))), 0);
    // A2:A3 comes first though its span was added last: the order is not that in which the spans
    // were added.
    EXPECT_EQ(sheet[QStringLiteral("merges")].toArray(), (QJsonArray{QStringLiteral("A2:A3"), QStringLiteral("B2:D2")}));
    // The complete list of cells with a value, so text left in C2, D2 or A3 would fail here. E2
    // lies in the same row outside the span and keeps its own.
    EXPECT_EQ(sheet[QStringLiteral("valued")].toArray(),
              (QJsonArray{QStringLiteral("A2"), QStringLiteral("B2"), QStringLiteral("E2")}));
    EXPECT_EQ(Cell(sheet, "B2")[QStringLiteral("value")].toString(), QStringLiteral("Selected products"));
    EXPECT_EQ(Cell(sheet, "A2")[QStringLiteral("value")].toString(), QStringLiteral("left 2"));
    EXPECT_EQ(Cell(sheet, "E2")[QStringLiteral("value")].toString(), QStringLiteral("own"));
}

TEST(WorkbookCanvas, PictureWidenedToItsRangeThenCentredInALargeOne)
{
    // The picture is not scaled; canvas is added around it until it has the shape of the range.
    // 100 × 50 for a range of 200 × 50 becomes 200 wide, with (200 - 100) / 2 = 50 on the left;
    // the side that needs no widening gets one extra pixel, 51. The small square first gets a
    // canvas of 21 × 21 and is then centred in the whole range: (200 - 21) / 2 = 89, rounded down,
    // not 90.
    const struct {
        QSize picture, range, canvas;
        QPoint at;
    } cases[] = {
        {{100, 50}, {200, 50}, {200, 51}, {50, 0}},   // narrower than the range: widened
        {{20, 20}, {200, 200}, {200, 200}, {89, 89}}, // same shape, much smaller: the whole range
        {{100, 20}, {100, 100}, {101, 100}, {0, 40}}, // wider: heightened
        {{30, 10}, {0, 10}, {31, 11}, {0, 0}},        // a range without area: the first canvas
    };
    for (const auto& c : cases) {
        const CXlsxCanvas got = XlsxPictureCanvas(c.picture, c.range);
        EXPECT_EQ(got.Size, c.canvas) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(got.Offset, c.at) << c.picture.width() << "x" << c.picture.height();
    }
    QImage red(20, 20, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The offset is 89 again, so the 20 red pixels run from 89 to 108. The four pixels checked lie
    // just inside and just outside both corners, and the canvas around the picture is white.
    const QImage canvas = XlsxPictureOnCanvas(red, QSize(200, 200));
    ASSERT_EQ(canvas.size(), QSize(200, 200));
    EXPECT_EQ(canvas.pixel(88, 88), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(89, 89), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(108, 108), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(109, 109), qRgb(255, 255, 255));
}

using WorkbookPictures = WorkbookTest;

TEST_F(WorkbookPictures, PicturesAreNumberedAcrossWorksheetsAndAnchoredOnTheirRanges)
{
    CSSheet& grid = Grid(2, 4, 4);
    SSAddCellSpan(&grid, 1, 1, 2, 1);
    // Two columns of 100 pixels and a row of 50 make the merged range 200 × 50. With the picture
    // of 100 × 50 this is the first case of the canvas test, hence the size 200 × 51 below.
    SSSetColWidthInPixels(&grid, 1, 100);
    SSSetColWidthInPixels(&grid, 2, 100);
    // Row heights are set in the grid's own units, so the pixels are converted first.
    SSSetRowHeight(&grid, 1, GridPixelsToRowUnits(50));
    Picture(grid, 1, 1, {100, 50});
    Picture(grid, 3, 3, {10, 10});
    // Sheet 2 stays selected from here on, so the broken picture below also lands there.
    SSSetSheet(&grid, 2);
    for (int k = 1; k <= 3; ++k)
        Picture(grid, k, 2, {8, 8});
    // A picture that cannot be read leaves its cell empty and uses no number.
    CGridCellType broken;
    // A handle that no picture was registered under.
    SSSetTypePictureHandle(&grid, &broken, 0, 987654);
    SSSetCellType(&grid, 4, 4, broken);
    ASSERT_TRUE(Write(grid, Path(QStringLiteral("pictures.xlsx"))));

    const QJsonObject book = Read(Path(QStringLiteral("pictures.xlsx")));
    const QJsonArray first = Sheet(book, 0)[QStringLiteral("pictures")].toArray();
    const QJsonArray second = Sheet(book, 1)[QStringLiteral("pictures")].toArray();
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(second.size(), 3);
    // Anchors count columns and rows from zero, and the end is the first cell past the range:
    // A1:B1 runs from 0, 0 to 2, 1.
    EXPECT_EQ(first[0].toObject()[QStringLiteral("from")].toArray(), (QJsonArray{0, 0}));
    EXPECT_EQ(first[0].toObject()[QStringLiteral("to")].toArray(), (QJsonArray{2, 1}));
    EXPECT_EQ(first[0].toObject()[QStringLiteral("size")].toArray(), (QJsonArray{200, 51}));
    EXPECT_EQ(first[1].toObject()[QStringLiteral("from")].toArray(), (QJsonArray{2, 2}));
    for (int k = 0; k < 3; ++k) {
        // The numbering goes on over the whole workbook: the first sheet took images 1 and 2, so
        // this one starts at 3.
        EXPECT_EQ(second[k].toObject()[QStringLiteral("image")].toString(), QStringLiteral("xl/media/image%1.png").arg(k + 3));
        EXPECT_EQ(second[k].toObject()[QStringLiteral("from")].toArray(), (QJsonArray{k, 1}));
    }
    const QJsonArray entries = book[QStringLiteral("entries")].toArray();
    // The number that the broken picture would have taken.
    EXPECT_FALSE(entries.contains(QStringLiteral("xl/media/image6.png")));
    EXPECT_TRUE(Cell(Sheet(book, 1), "D4")[QStringLiteral("value")].isNull());
}

TEST_F(WorkbookPictures, PackageEntriesInFolderListingOrderEachDeclaredUtf8)
{
    CSSheet& grid = Grid(1, 1, 1);
    // One picture brings the drawing, its relations and the media file into the package, so that
    // their places in the order are checked too.
    Picture(grid, 1, 1, {4, 4});
    ASSERT_TRUE(Write(grid, Path(QStringLiteral("order.xlsx"))));
    QJsonArray expected;
    for (const char* name : {"[Content_Types].xml", "docProps/core.xml", "docProps/app.xml", "xl/workbook.xml", "xl/styles.xml",
                             "xl/drawings/drawing1.xml", "xl/drawings/_rels/drawing1.xml.rels", "xl/media/image1.png", "xl/worksheets/sheet1.xml",
                             "xl/worksheets/_rels/sheet1.xml.rels", "xl/_rels/workbook.xml.rels", "_rels/.rels"})
        expected.append(QLatin1String(name));
    const QJsonObject book = Read(Path(QStringLiteral("order.xlsx")));
    // Arrays compare element by element, so this checks the order as well as the names and allows
    // no extra entry.
    EXPECT_EQ(book[QStringLiteral("entries")].toArray(), expected);
    // Every part begins with the same UTF-8 declaration.
    EXPECT_EQ(book[QStringLiteral("undeclared")].toArray(), QJsonArray());
}

using WorkbookFailures = WorkbookTest;

TEST_F(WorkbookFailures, NoVisibleSheetWritesNothing)
{
    CXlsxWriter writer;
    // A null grid is not taken, and the count of grids stays at 0.
    EXPECT_EQ(writer.AddSheet(nullptr), 0);
    const QString path = Path(QStringLiteral("old.xlsx"));
    ASSERT_TRUE(Plant(path, "old"));
    EXPECT_FALSE(writer.Write(path));
    // Nor does a grid without a visible sheet (the program's grid always shows one).
    struct CHiddenOnly : IXlsxGrid {
        // The smallest grid the writer can be given: one sheet of one cell that is never visible.
        int SheetCount() override { return 1; }
        bool SheetVisible(int) override { return false; }
        void SelectSheet(int) override {}
        QString SheetName(int) override { return {}; }
        int Cols() override { return 1; }
        int Rows() override { return 1; }
        double ColWidth(int) override { return 1; }
        double RowHeight(int) override { return 1; }
        CXlsxSpan Span(int, int) override { return {}; }
        CXlsxLook Look(int, int) override { return {}; }
        bool IsPicture(int, int) override { return false; }
        QImage Picture(int, int) override { return {}; }
        QString Text(int, int) override { return {}; }
        QSize RangePixels(int, int, int, int) override { return {}; }
    } hidden;
    // The count includes the grid although it has nothing to show. That no sheet is visible is
    // found only by Write, which then returns false.
    EXPECT_EQ(writer.AddSheet(&hidden), 1);
    EXPECT_FALSE(writer.Write(path));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // Neither of the two failed calls may have emptied or replaced the file.
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST_F(WorkbookFailures, FailedWriteKeepsTheTargetAndLeavesNoTemporaryFile)
{
    CSSheet& grid = Grid(1, 2, 2);
    SSSetData(&grid, 1, 1, QStringLiteral("new"));
    // A folder that is a file cannot hold the target, whoever writes.
    const QString file = Path(QStringLiteral("plain"));
    ASSERT_TRUE(Plant(file, {}));
    EXPECT_FALSE(Write(grid, file + QStringLiteral("/book.xlsx")));
    // A target that is a folder cannot be replaced by the new file: it stays, with its contents.
    const QString folder = Path(QStringLiteral("book.xlsx"));
    // With a folder inside it the target is not empty, so it cannot simply be removed to make room
    // for the new file.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    EXPECT_FALSE(Write(grid, folder));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    // Hidden files are listed too, since a temporary file may have a name that starts with a dot.
    // The two names come back sorted.
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("book.xlsx"), QStringLiteral("plain")}));
    // And a written workbook replaces an older file.
    const QString target = Path(QStringLiteral("again.xlsx"));
    ASSERT_TRUE(Plant(target, "old"));
    ASSERT_TRUE(Write(grid, target));
    EXPECT_EQ(Cell(Sheet(Read(target), 0), "A1")[QStringLiteral("value")].toString(), QStringLiteral("new"));
}

// Without the archive library the export fails, writes nothing and keeps the older file.
TEST_F(WorkbookFailures, WithoutTheZipLibraryNothingIsWritten)
{
    CSSheet& grid = Grid(1, 2, 2);
    SSSetData(&grid, 1, 1, QStringLiteral("new"));
    const QString target = Path(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(Plant(target, "old"));
    {
        // The library is out of reach only within this block, so the same grid and target can be
        // written after it.
        const platform::CLazyLibraryRedirect missing("zip", QStringLiteral("tarvello-no-such-library"));
        EXPECT_FALSE(Write(grid, target));
    }
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("book.xlsx")});
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    // Closed before the next write, because on Windows an open file can keep its replacement from
    // succeeding.
    old.close();
    // The failure is not remembered: once the library can be loaded again, the same call succeeds
    // and replaces the old file.
    ASSERT_TRUE(Write(grid, target));
    EXPECT_EQ(Cell(Sheet(Read(target), 0), "A1")[QStringLiteral("value")].toString(), QStringLiteral("new"));
}

TEST_F(WorkbookFailures, ExportWithoutRegisteredWriterFailsAndWithItWrites)
{
    CSSheet& grid = Grid(1, 1, 1);
    const QString path = Path(QStringLiteral("export.xlsx"));
    // The writer is registered for the whole program, so this holds only as long as no earlier
    // test has left one behind.
    ASSERT_EQ(GridXlsxWriter(), nullptr);
    EXPECT_FALSE(SSExportExcelBook(&grid, path, 0));
    RegisterSelProdLibrary();
    EXPECT_TRUE(SSExportExcelBook(&grid, path, 0));
    // Takes the writer out again, so that the check at the start also holds when the test is
    // repeated in the same program.
    GridRegisterXlsxWriter(nullptr);
    EXPECT_TRUE(QFileInfo(path).isFile());
}

using WorkbookSpreadsheetProgram = WorkbookTest;

TEST_F(WorkbookSpreadsheetProgram, ConvertsToTheSameValues)
{
    // An independent program reads the file here, beside the reader script. Machines without it
    // skip the test.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "no soffice on this machine";
    CSSheet& grid = Grid(1, 3, 2);
    SSSetData(&grid, 1, 1, QStringLiteral("Valve"));
    SSSetData(&grid, 2, 1, QStringLiteral("42"));
    SSSetData(&grid, 3, 1, QStringLiteral("0012345"));
    SSSetData(&grid, 1, 2, QStringLiteral("12 mm"));
    ASSERT_TRUE(Write(grid, Path(QStringLiteral("calc.xlsx"))));
    QProcess convert;
    convert.setWorkingDirectory(m_Dir.path());
    // A profile of its own in the test's folder keeps the run apart from the user's settings and
    // from an instance that is already open.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + m_Dir.filePath(QStringLiteral("profile")), QStringLiteral("--headless"),
                            QStringLiteral("--convert-to"), QStringLiteral("csv"), QStringLiteral("--outdir"), m_Dir.path(), Path(QStringLiteral("calc.xlsx"))});
    // Waits two minutes at most; a first start with a new profile can be slow. On a timeout the
    // call returns false and the test stops.
    ASSERT_TRUE(convert.waitForFinished(120000));
    QFile csv(Path(QStringLiteral("calc.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The zeros of 0012345 show that it was stored as text, while 42 went in as a number. The two
    // empty cells of the second row leave the commas at its end, and trimming takes off the last
    // line end.
    EXPECT_EQ(QString::fromUtf8(csv.readAll()).trimmed(), QStringLiteral("Valve,42,0012345\n12 mm,,"));
}

} // namespace
