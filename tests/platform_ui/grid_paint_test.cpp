#include "grid_support.h"

#include "platform/ui/gridpictures.h"

#include <QScrollBar>

namespace {

class GridPaint : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        SSSetMaxCols(Grid(), 8);
        SSSetMaxRows(Grid(), 8);
    }
};

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

bool IsInk(const QColor& c)
{
    return c.lightness() < 128;
}

// Columns of the rectangle that hold ink.
std::vector<int> InkColumns(const QImage& image, const QRect& r)
{
    std::vector<int> xs;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (IsInk(image.pixelColor(x, y))) {
                xs.push_back(x);
                break;
            }
    return xs;
}

TEST_F(GridPaint, ColoursBordersAndHiddenColumnsShowAsSet)
{
    ASSERT_TRUE(SSSetColor(Grid(), 2, 2, 0x0073DC, SS_COLOR_DEFAULT));
    ASSERT_TRUE(SSSetBorder(Grid(), 2, 2, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, 0x0000FF));
    ASSERT_TRUE(SSSetColorRange(Grid(), 4, -1, 4, -1, 0xFF0000, SS_COLOR_DEFAULT));
    const QRect before = Cell(5, 1);
    ASSERT_TRUE(SSShowCol(Grid(), 4, false));
    const QImage image = Render();
    const QRect cell = Cell(2, 2);
    const QColor orange(220, 115, 0), red(255, 0, 0), blue(0, 0, 255);
    EXPECT_EQ(At(image, cell.center()), orange);
    EXPECT_EQ(At(image, cell.topLeft()), orange);
    for (int x = cell.left(); x <= cell.right(); ++x) {
        EXPECT_EQ(At(image, {x, cell.bottom()}), red) << x;
        EXPECT_EQ(At(image, {x, cell.bottom() - 1}), orange) << x;
        EXPECT_NE(At(image, {x, cell.bottom() + 1}), red) << x;
    }
    // The hidden column leaves no pixel, and the next one moves into its place.
    EXPECT_FALSE(HasColour(image, image.rect(), blue));
    EXPECT_EQ(Cell(5, 1).left(), Cell(4, 1).left());
    EXPECT_EQ(Cell(5, 1).left(), before.left() - before.width());
    // A fine dotted border takes every other pixel.
    ASSERT_TRUE(SSSetBorder(Grid(), 2, 5, SS_BORDER_TOP, SS_BORDER_STYLE_FINE_DOT, 0x0000FF));
    const QImage dotted = Render();
    const QRect d = Cell(2, 5);
    for (int x = d.left(); x < d.right(); ++x)
        EXPECT_NE(At(dotted, {x, d.top()}) == red, At(dotted, {x + 1, d.top()}) == red) << x;
    // Outside the cells: the grey area.
    SSSetGrayAreaColor(Grid(), 0x00FF00, SS_COLOR_NEUTRAL);
    const QImage grey = Render();
    EXPECT_EQ(At(grey, {Cell(8, 1).right() + 3, 5}), QColor(0, 255, 0));
    EXPECT_EQ(At(grey, {5, Cell(1, 8).bottom() + 3}), QColor(0, 255, 0));
}

TEST_F(GridPaint, TextsAlignWrapAndEndInAnEllipsis)
{
    const QString text = QStringLiteral("A text much too long for its narrow cell");
    CGridCellType ellipsis, clipped, right;
    SSSetTypeStaticText(Grid(), &ellipsis, 1 | 8 | SS_STYLE_ELLIPSIS);
    SSSetTypeStaticText(Grid(), &clipped, 1 | 8);
    SSSetTypeEdit(Grid(), &right, 0x400000 | 0x20000, 100, 0, 1);
    SSSetCellType(Grid(), 2, 2, ellipsis);
    SSSetCellType(Grid(), 2, 3, clipped);
    SSSetCellType(Grid(), 2, 4, right);
    SSSetData(Grid(), 2, 2, text);
    SSSetData(Grid(), 2, 3, text);
    SSSetData(Grid(), 2, 4, QStringLiteral("12,5"));
    const QImage image = Render();
    const QRect cut = Cell(2, 2), clip = Cell(2, 3), num = Cell(2, 4);
    // Neither text leaves its cell.
    EXPECT_TRUE(InkColumns(image, Cell(3, 2)).empty());
    EXPECT_TRUE(InkColumns(image, Cell(3, 3)).empty());
    // The clipped text runs to the cell's edge; the cut one ends before the margin.
    const auto cutInk = InkColumns(image, cut), clipInk = InkColumns(image, clip);
    ASSERT_FALSE(cutInk.empty());
    ASSERT_FALSE(clipInk.empty());
    EXPECT_GE(clipInk.back(), clip.right() - GRID_TEXT_MARGIN_X);
    EXPECT_LT(cutInk.back(), cut.right() - GRID_TEXT_MARGIN_X + 1);
    EXPECT_GE(cutInk.front(), cut.left() + GRID_TEXT_MARGIN_X);
    // Right aligned: the ink ends at the right margin, far from the left edge.
    const auto numInk = InkColumns(image, num);
    ASSERT_FALSE(numInk.empty());
    EXPECT_GE(numInk.back(), num.right() - GRID_TEXT_MARGIN_X - 2);
    EXPECT_GT(numInk.front(), num.left() + num.width() / 3);
    // Texts painted again come from the grid's text cache: the same pixels.
    Render();
    EXPECT_EQ(Render(), image);

    // Word wrap breaks the text over lines of a high row.
    CGridCellType wrap;
    SSSetTypeStaticText(Grid(), &wrap, 1 | 16 | SS_STYLE_WORDWRAP);
    SSSetCellType(Grid(), 2, 6, wrap);
    SSSetRowHeight(Grid(), 6, 60);
    SSSetData(Grid(), 2, 6, text);
    const QImage wrapped = Render();
    const QRect w = Cell(2, 6);
    int inkRows = 0;
    for (int y = w.top(); y <= w.bottom(); ++y) {
        bool ink = false;
        for (int x = w.left(); x <= w.right(); ++x)
            ink = ink || IsInk(wrapped.pixelColor(x, y));
        inkRows += ink;
    }
    EXPECT_GT(inkRows, 2 * QFontMetrics(QApplication::font()).ascent());
}

TEST_F(GridPaint, PicturesAndCheckBoxesShowInTheirCells)
{
    QPixmap green(10, 10);
    green.fill(QColor(0, 255, 0));
    const qintptr handle = GridRegisterPicture(green);
    CGridCellType picture;
    SSSetTypePictureHandle(Grid(), &picture, 0x220020, handle);
    SSSetCellType(Grid(), 2, 2, picture);
    SSSetCellType(Grid(), 3, 2, picture);
    CGridCellType box;
    SSSetTypeCheckBox(Grid(), &box, 0x20000, QString(), QString(), 0);
    SSSetCellTypeRange(Grid(), 2, 3, 3, 3, box);
    SSSetData(Grid(), 2, 3, QStringLiteral("1"));
    SSSetData(Grid(), 3, 3, QStringLiteral("0"));
    QImage image = Render();
    EXPECT_EQ(At(image, Cell(2, 2).center()), QColor(0, 255, 0));
    EXPECT_TRUE(HasColour(image, Cell(2, 3), Qt::black));  // the tick
    EXPECT_FALSE(HasColour(image, Cell(3, 3), Qt::black)); // an empty box
    // List buttons show as the button draw mode says.
    CGridCellType list;
    SSSetTypeComboBoxEx(Grid(), &list, 0, {});
    SSSetCellType(Grid(), 4, 4, list);
    const QColor face(240, 240, 240);
    EXPECT_FALSE(HasColour(Render(), Cell(4, 4), face));
    ASSERT_TRUE(SSSetButtonDrawMode(Grid(), SS_BDM_ALWAYS_LIST | 8));
    const QImage buttons = Render();
    const QRect lc = Cell(4, 4);
    EXPECT_TRUE(HasColour(buttons, lc.adjusted(lc.width() - 15, 0, 0, 0), face));
    EXPECT_FALSE(HasColour(buttons, lc.adjusted(0, 0, -15, 0), face));
    // The grid never owns a picture: once its owner takes it away, the cell shows nothing.
    ASSERT_TRUE(GridUnregisterPicture(handle));
    image = Render();
    EXPECT_FALSE(HasColour(image, Cell(2, 2), QColor(0, 255, 0)));
    // A named picture stands for a check box's own.
    QPixmap grey(13, 13);
    grey.fill(QColor(0, 0, 255));
    GridRegisterNamedPicture(QStringLiteral("IDB_CHECKBOXGRAYEDCHECK"), grey);
    SSSetTypeCheckBox(Grid(), &box, 0x20000, QString(), QStringLiteral("IDB_CHECKBOXGRAYEDCHECK"), 2);
    SSSetCellType(Grid(), 3, 3, box);
    EXPECT_TRUE(HasColour(Render(), Cell(3, 3), QColor(0, 0, 255)));
    GridRegisterNamedPicture(QStringLiteral("IDB_CHECKBOXGRAYEDCHECK"), QPixmap());
}

TEST_F(GridPaint, NothingPaintsWhileRedrawIsOff)
{
    PaintCounter paints(Grid()->viewport());
    Render();
    ASSERT_TRUE(SSSetBool(Grid(), SS_OPT_REDRAW, false));
    paints.Count = 0;
    for (int r = 1; r <= 8; ++r)
        SSSetColorRange(Grid(), 1, r, 8, r, 0x0073DC, SS_COLOR_DEFAULT);
    SSSetMaxRows(Grid(), 20);
    QApplication::processEvents();
    EXPECT_EQ(paints.Count, 0);
    // Even when asked to paint, the window leaves its pixels alone.
    const QImage off = Render();
    EXPECT_EQ(At(off, Cell(3, 3).center()), QColor(255, 0, 255));
    paints.Count = 0;
    ASSERT_TRUE(SSSetBool(Grid(), SS_OPT_REDRAW, true));
    QApplication::processEvents();
    EXPECT_EQ(paints.Count, 1);
    EXPECT_EQ(At(Render(), Cell(3, 3).center()), QColor(220, 115, 0));
}

TEST_F(GridPaint, CellsWrittenAsTheirRowsAreAddedShowOnceTheWindowPaints)
{
    // A sheet filled row by row: each row added, then its cells written before anything paints;
    // the last one also written into a row that was there, and a row moved out of the page.
    Render();
    PaintCounter paints(Grid()->viewport());
    for (int r = 9; r <= 14; ++r) {
        ASSERT_TRUE(SSSetMaxRows(Grid(), r));
        ASSERT_TRUE(SSSetData(Grid(), 1, r, QStringLiteral("Row %1").arg(r)));
        ASSERT_TRUE(SSSetData(Grid(), 2, r - 8, QStringLiteral("Up %1").arg(r)));
    }
    QApplication::processEvents();
    EXPECT_GE(paints.Count, 1);
    const QImage image = Render();
    for (int r = 9; r <= 14; ++r)
        EXPECT_FALSE(InkColumns(image, Cell(1, r)).empty()) << "row " << r;
    for (int r = 1; r <= 6; ++r)
        EXPECT_FALSE(InkColumns(image, Cell(2, r)).empty()) << "row " << r;
    // A cell written while nothing changed its lines still repaints.
    paints.Count = 0;
    ASSERT_TRUE(SSSetData(Grid(), 3, 3, QStringLiteral("Later")));
    QApplication::processEvents();
    EXPECT_EQ(paints.Count, 1);
    const QImage later = Render();
    EXPECT_FALSE(InkColumns(later, Cell(3, 3)).empty());
}

TEST_F(GridPaint, FrozenPanesStayWhileASpanAcrossThemScrolls)
{
    SSSetMaxCols(Grid(), 40);
    SSSetMaxRows(Grid(), 30);
    SSSetColWidth(Grid(), -1, 6);
    ASSERT_TRUE(SSSetFreeze(Grid(), 2, 2));
    for (int c = 1; c <= 40; ++c)
        for (int r = 1; r <= 30; ++r)
            SSSetData(Grid(), c, r, QString::number(c * 100 + r));
    // A title across columns 2 to 4: the covered cells' own looks never show.
    SSSetColorRange(Grid(), 3, 6, 4, 6, 0xFF0000, SS_COLOR_DEFAULT);
    SSSetColor(Grid(), 2, 6, 0x00FF00, SS_COLOR_DEFAULT);
    SSSetBorderRange(Grid(), 2, 6, 4, 6, SS_BORDER_BOTTOM, 1, 0x0000FF);
    CGridCellType centred;
    SSSetTypeStaticText(Grid(), &centred, 4 | 8);
    SSSetCellType(Grid(), 2, 6, centred);
    SSSetData(Grid(), 2, 6, QStringLiteral("Title"));
    ASSERT_TRUE(SSAddCellSpan(Grid(), 2, 6, 3, 1));
    const QColor green(0, 255, 0), blue(0, 0, 255), red(255, 0, 0);

    const QImage before = Render();
    const QRect span = Cell(3, 6);
    EXPECT_EQ(span, Cell(2, 6).united(Cell(4, 6)));
    EXPECT_FALSE(HasColour(before, before.rect(), blue));
    EXPECT_EQ(At(before, {Cell(4, 6).center().x(), span.top() + 1}), green);
    for (int x = span.left(); x <= span.right(); ++x)
        ASSERT_EQ(At(before, {x, span.bottom()}), red) << x;
    const int frozenEnd = Cell(3, 1).left();
    QRect client;
    SSGetClientRect(Grid(), &client);
    const QRect frozenStrip(0, 0, frozenEnd, client.height());

    QScrollBar* bar = Grid()->horizontalScrollBar();
    bar->setValue(bar->value() + 5);
    const QImage after = Render();
    int col = 0, row = 0;
    ASSERT_TRUE(SSGetTopLeftCell(Grid(), &col, &row));
    EXPECT_EQ(col, 8);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(after.copy(frozenStrip), before.copy(frozenStrip));

    // The span's visible part is its column 2, painted once; the scrolled pane beside it shows
    // column 8, untouched by the span.
    EXPECT_FALSE(HasColour(after, after.rect(), blue));
    const QRect eight = Cell(8, 6);
    EXPECT_EQ(eight.left(), frozenEnd);
    EXPECT_FALSE(HasColour(after, eight, green));
    EXPECT_NE(At(after, {eight.left() + 1, eight.bottom()}), red);
    EXPECT_FALSE(HasColour(after, QRect(frozenEnd, 0, WIDTH - frozenEnd, eight.top()), green));
}

} // namespace

// A typed text wider than its centred cell shows from its start, as a left-aligned one does,
// never its middle cut at both edges; a text that fits stays centred.
TEST_F(GridPaint, ATypedTextTooWideForItsCentredCellShowsItsStart)
{
    const QString longText = QStringLiteral("Ground Floor North");
    CGridCellType centred, left;
    SSSetTypeEdit(Grid(), &centred, 0x220000, 35, 0, 1);
    SSSetTypeEdit(Grid(), &left, 0x120000, 35, 0, 1);
    SSSetColWidthInPixels(Grid(), 2, 60);
    SSSetCellType(Grid(), 2, 2, centred);
    SSSetCellType(Grid(), 2, 3, left);
    SSSetCellType(Grid(), 2, 4, centred);
    SSSetData(Grid(), 2, 2, longText);
    SSSetData(Grid(), 2, 3, longText);
    SSSetData(Grid(), 2, 4, QStringLiteral("N"));
    const QImage image = Render();
    const QRect c = Cell(2, 2), l = Cell(2, 3), s = Cell(2, 4);
    ASSERT_GT(QFontMetrics(QApplication::font()).horizontalAdvance(longText), c.width());
    auto shifted = [](std::vector<int> xs, int by) {
        for (int& x : xs)
            x -= by;
        return xs;
    };
    const auto centredInk = InkColumns(image, c), leftInk = InkColumns(image, l);
    ASSERT_FALSE(leftInk.empty());
    EXPECT_EQ(shifted(centredInk, c.left()), shifted(leftInk, l.left()));
    const auto shortInk = InkColumns(image, s);
    ASSERT_FALSE(shortInk.empty());
    EXPECT_GT(shortInk.front(), s.left() + s.width() / 3);
}
