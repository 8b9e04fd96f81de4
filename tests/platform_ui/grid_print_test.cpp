#include "grid_support.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Pages of a PDF as pdfinfo reads them, -1 when it cannot.
int PdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Page of a PDF rendered by pdftoppm at 96 pixels an inch.
QImage PdfPage(const QString& path, int page)
{
    QProcess p;
    const QString out = path + QStringLiteral(".page");
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), path, out});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(out + QStringLiteral(".png"));
}

class GridPrint : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        SSSetMaxCols(Grid(), 4);
        SSSetMaxRows(Grid(), 300);
        for (int r = 1; r <= 300; ++r)
            SSSetData(Grid(), 1, r, QStringLiteral("row %1").arg(r));
        SSSetColor(Grid(), 2, 1, 0x0073DC, SS_COLOR_DEFAULT);
    }

    std::unique_ptr<QPrinter> Pdf(const QString& name)
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setOutputFileName(m_Dir.filePath(name));
        return printer;
    }

    CGridPrintOptions Options()
    {
        CGridPrintOptions o;
        EXPECT_TRUE(SSGetPrintOptions(Grid(), &o));
        return o;
    }

    QTemporaryDir m_Dir;
};

TEST_F(GridPrint, PrintedPagesAreThoseCounted)
{
    CGridPrintOptions o = Options();
    o.ScalingMode = SS_PRINT_SCALE_NONE;
    o.MarginLeft = o.MarginRight = o.MarginTop = o.MarginBottom = 0.5f;
    ASSERT_TRUE(SSSetPrintOptions(Grid(), o));
    const int full = SSGetPrintPageCount(Grid());
    // 300 rows of 17 pixels on 10.69 inches of 96 pixels: 60 rows a page.
    EXPECT_EQ(full, 5);
    auto printer = Pdf(QStringLiteral("full.pdf"));
    ASSERT_TRUE(SSPrint(Grid(), QStringLiteral("sheet"), printer.get()));
    EXPECT_EQ(PdfPages(m_Dir.filePath(QStringLiteral("full.pdf"))), full);
    // What the paper shows: cell (2, 1) in its orange after the half-inch margin and column 1.
    const QImage paper = PdfPage(m_Dir.filePath(QStringLiteral("full.pdf")), 1);
    ASSERT_FALSE(paper.isNull());
    EXPECT_TRUE(HasColour(paper, QRect(48 + 63 + 4, 48 + 4, 63 - 8, 17 - 8), QColor(220, 115, 0)));
    EXPECT_FALSE(HasColour(paper, QRect(0, 0, 40, 40), QColor(220, 115, 0)));

    o.ScalingMode = SS_PRINT_SCALE_FACTOR;
    o.ScaleFactor = 0.5;
    ASSERT_TRUE(SSSetPrintOptions(Grid(), o));
    const int half = SSGetPrintPageCount(Grid());
    EXPECT_LE(half, full / 2 + 1);
    auto halfPrinter = Pdf(QStringLiteral("half.pdf"));
    ASSERT_TRUE(SSPrint(Grid(), QString(), halfPrinter.get()));
    EXPECT_EQ(PdfPages(m_Dir.filePath(QStringLiteral("half.pdf"))), half);

    // Pages 2 to 3 drawn onto a printer's painter: two pages.
    o.ScalingMode = SS_PRINT_SCALE_NONE;
    o.FirstPage = 2;
    o.LastPage = 3;
    auto range = Pdf(QStringLiteral("range.pdf"));
    range->setFullPage(true);
    QPainter painter(range.get());
    o.Target = &painter;
    ASSERT_TRUE(SSSetPrintOptions(Grid(), o));
    EXPECT_EQ(SSGetPrintPageCount(Grid()), full);
    EXPECT_TRUE(SSPrintPreview(Grid(), QString(), nullptr));
    painter.end();
    EXPECT_EQ(PdfPages(m_Dir.filePath(QStringLiteral("range.pdf"))), 2);
}

TEST_F(GridPrint, FitModeKeepsWithinThePageLimits)
{
    CGridPrintOptions o = Options();
    EXPECT_EQ(o.ScalingMode, SS_PRINT_SCALE_FIT);
    EXPECT_EQ(o.PagesAcross, 1);
    EXPECT_EQ(o.PagesDown, 999);
    // An A4 page holds 793 × 1122 pixels: 12 columns of 63 and 66 rows of 17 at full size.
    SSSetMaxCols(Grid(), 40);
    o.ScalingMode = SS_PRINT_SCALE_NONE;
    SSSetPrintOptions(Grid(), o);
    EXPECT_EQ(SSGetPrintPageCount(Grid()), 4 * 5);
    // One page across: 2520 pixels shrink to 793 (factor 0.31), 5100 to 1605, two pages down.
    o.ScalingMode = SS_PRINT_SCALE_FIT;
    SSSetPrintOptions(Grid(), o);
    EXPECT_EQ(SSGetPrintPageCount(Grid()), 2);
    o.ScalingMode = SS_PRINT_SCALE_FIT;
    o.PagesDown = 1;
    SSSetPrintOptions(Grid(), o);
    EXPECT_EQ(SSGetPrintPageCount(Grid()), 1);
    // Hidden rows take no room, and a row higher than a page is clipped on a page of its own.
    o.ScalingMode = SS_PRINT_SCALE_NONE;
    SSSetPrintOptions(Grid(), o);
    SSSetMaxCols(Grid(), 4);
    SSShowRow(Grid(), -1, false);
    SSShowRow(Grid(), 7, true);
    SSShowRow(Grid(), 8, true);
    SSSetRowHeight(Grid(), 8, GridPixelsToRowUnits(GRID_MAX_LINE_PIXELS));
    EXPECT_EQ(SSGetPrintPageCount(Grid()), 2);
}

TEST_F(GridPrint, PreviewOnAnImageHasTheScreensPixels)
{
    SSSetMaxRows(Grid(), 30);
    SSSetBorderRange(Grid(), 1, 1, 4, 30, SS_BORDER_BOTTOM | SS_BORDER_RIGHT, SS_BORDER_STYLE_SOLID, 0x878787);
    const QImage screen = Render();
    QImage page(500, 300, QImage::Format_RGB32);
    page.fill(QColor(255, 0, 255));
    QPainter painter(&page);
    CGridPrintOptions o = Options();
    o.ScalingMode = SS_PRINT_SCALE_FACTOR;
    o.ScaleFactor = 1;
    o.FirstPage = o.LastPage = 1;
    o.Target = &painter;
    ASSERT_TRUE(SSSetPrintOptions(Grid(), o));
    ASSERT_TRUE(SSPrintPreview(Grid(), QString(), nullptr));
    painter.end();
    // The whole columns and rows that fit: 4 columns of 63 pixels, 17 rows of 17.
    const QRect cells(0, 0, 4 * 63, 17 * 17);
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        for (int x = cells.left(); x <= cells.right(); ++x)
            ASSERT_EQ(page.pixel(x, y), screen.pixel(x, y)) << x << "," << y;
    // Below the last whole row the page stays as it was.
    EXPECT_EQ(page.pixelColor(10, cells.bottom() + 2), QColor(255, 0, 255));
}

TEST_F(GridPrint, BadOptionsAndRangesPrintNothing)
{
    const CGridPrintOptions before = Options();
    for (double factor : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        CGridPrintOptions o = before;
        o.ScalingMode = SS_PRINT_SCALE_FACTOR;
        o.ScaleFactor = factor;
        EXPECT_FALSE(SSSetPrintOptions(Grid(), o)) << factor;
    }
    CGridPrintOptions o = before;
    o.MarginLeft = -1;
    EXPECT_FALSE(SSSetPrintOptions(Grid(), o));
    o = before;
    o.FirstPage = 3;
    o.LastPage = 2;
    EXPECT_FALSE(SSSetPrintOptions(Grid(), o));
    EXPECT_EQ(Options().ScalingMode, before.ScalingMode);
    EXPECT_EQ(Options().ScaleFactor, before.ScaleFactor);

    // A range beyond the pages draws nothing; no target, nothing either.
    QImage page(200, 200, QImage::Format_RGB32);
    page.fill(Qt::magenta);
    {
        QPainter painter(&page);
        o = before;
        o.FirstPage = 1;
        o.LastPage = 1;
        EXPECT_FALSE(SSPrintPreview(Grid(), QString(), &o));
        o.Target = &painter;
        o.FirstPage = o.LastPage = 999;
        EXPECT_FALSE(SSPrintPreview(Grid(), QString(), &o));
    }
    EXPECT_EQ(page.pixelColor(0, 0), QColor(Qt::magenta));
    // Margins that leave no room: no pages.
    o = before;
    o.MarginLeft = o.MarginRight = 5;
    ASSERT_TRUE(SSSetPrintOptions(Grid(), o));
    EXPECT_EQ(SSGetPrintPageCount(Grid()), 0);
    auto none = Pdf(QStringLiteral("none.pdf"));
    EXPECT_FALSE(SSPrint(Grid(), QString(), none.get()));
    // A printer that cannot write its file.
    ASSERT_TRUE(SSSetPrintOptions(Grid(), before));
    QPrinter bad(QPrinter::HighResolution);
    bad.setOutputFormat(QPrinter::PdfFormat);
    bad.setOutputFileName(m_Dir.filePath(QStringLiteral("missing/folder/out.pdf")));
    EXPECT_FALSE(SSPrint(Grid(), QString(), &bad));
}

} // namespace
