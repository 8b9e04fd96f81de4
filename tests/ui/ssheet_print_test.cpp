/*
 * Checks how a sheet is scaled and placed when it is printed or drawn into a rectangle of a
 * painter's device, here PDF printers and images. The fixture shapes an all-red sheet of known
 * pixel size, a test paints it, and the result is judged by the print options the call leaves in
 * the sheet or by red pixels in the image. Expected factors are plain arithmetic: sheet pixels
 * count at 96 to the inch, the rectangle at the device's resolution. The options stay in the sheet
 * between calls, so they are read right after the call they belong to.
 */
#include "ui/ssheet.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr quint32 RED = 0x0000FF; // COLORREF

// A created sheet whose columns and rows have the given pixel sizes, every cell red.
class SheetPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Sheet.Create(0, QRect(0, 0, 400, 300), nullptr, 1), 1);
        // The sums of the tests rest on this resolution: 1,500 sheet pixels / 96 × 600 = 9,375
        // device pixels.
        ASSERT_EQ(m_Sheet.logicalDpiX(), 96);
        ASSERT_EQ(m_Sheet.logicalDpiY(), 96);
        ASSERT_TRUE(m_Dir.isValid());
    }

    // Row heights are set in row units, so the pixel height is converted first, while widths go in
    // as pixels. A failed ASSERT in here leaves only this function, and the calling test runs on.
    void Shape(int cols, int colPixels, int rows, int rowPixels)
    {
        ASSERT_TRUE(SSSetMaxCols(&m_Sheet, cols));
        ASSERT_TRUE(SSSetMaxRows(&m_Sheet, rows));
        for (int c = 1; c <= cols; ++c)
            ASSERT_TRUE(SSSetColWidthInPixels(&m_Sheet, c, colPixels));
        for (int r = 1; r <= rows; ++r)
            ASSERT_TRUE(SSSetRowHeight(&m_Sheet, r, GridPixelsToRowUnits(rowPixels)));
        ASSERT_TRUE(SSSetColorRange(&m_Sheet, 1, 1, cols, rows, RED, SS_COLOR_DEFAULT));
        ASSERT_EQ(m_Sheet.GetSheetSizeInPixels(false).Width(), cols * colPixels);
    }

    // A 600-dpi PDF printer on A4 (4,960 × 7,016 pixels), measured from the paper's edge.
    void OpenPrinter(QPrinter& printer, const QString& name)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        printer.setOutputFileName(m_Dir.filePath(name));
    }

    CGridPrintOptions Options()
    {
        CGridPrintOptions o;
        EXPECT_TRUE(SSGetPrintOptions(&m_Sheet, &o));
        return o;
    }

    // Looks in the columns from x1 up to but not including x2, cut to the image. Only pure red
    // counts, so a pixel blended at an edge does not.
    static bool RedIn(const QImage& image, int x1, int x2)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = std::max(0, x1); x < std::min(image.width(), x2); ++x)
                if (image.pixelColor(x, y) == QColor(255, 0, 0))
                    return true;
        return false;
    }

    CSSheet m_Sheet;
    QTemporaryDir m_Dir;
};

TEST_F(SheetPrinting, PageIsShrunkToTheRectangleNeverEnlarged)
{
    // Rectangles from x Left to the device's width less Gap (the printer's A4 is 4,958 pixels
    // wide); 1,500 sheet pixels are 15.625 inches, 9,375 device pixels.
    struct Case {
        const char* What;
        int SheetCols, SheetRows; // of 100 × 20 pixels
        int Left, Gap, Top, Bottom;
        bool FitHeight;
        double Available; // device pixels the factor divides; 0: factor 1
        int Fitted;       // the sheet's device pixels in the fitted direction
    };
    // A sixteenth of an inch, 37.5 device pixels. It comes off the width once for a right edge on
    // the device's edge and once more for a left edge at 0.
    const double sixteenth = 600.0 / 16;
    // The first case runs from 200 to 4,958 - 998 = 3,960, so 3,760 pixels must take 9,375 and the
    // factor is about 0.401. In the last case height lacks 12,500 - 6,000 = 6,500 pixels and width
    // 9,375 - 3,760 = 5,615; the larger overflow sets the factor, 0.48.
    const Case cases[] = {
        {"1,500 px by width", 15, 10, 200, 998, 300, 3000, false, 3760, 9375},
        {"400 px fits", 4, 10, 200, 998, 300, 3000, false, 0, 0},
        {"reaching the right edge", 15, 10, 200, 0, 300, 3000, false, 4758 - sixteenth, 9375},
        {"from the left edge to the right edge", 15, 10, 0, 0, 300, 3000, false, 4958 - 2 * sixteenth, 9375},
        {"fit height, wider than high: by width", 15, 10, 200, 998, 300, 500, true, 3760, 9375},
        // 2,000 px high: 12,500 device pixels.
        {"fit height, higher than wide: by height", 15, 100, 200, 998, 300, 6300, true, 6000, 12500},
    };
    for (const Case& c : cases) {
        Shape(c.SheetCols, 100, c.SheetRows, 20);
        QPrinter printer(QPrinter::HighResolution);
        OpenPrinter(printer, QStringLiteral("page.pdf"));
        QPainter p(&printer);
        ASSERT_EQ(printer.width(), 4958) << c.What;
        const CSheetRect rect{c.Left, c.Top, printer.width() - c.Gap, c.Bottom};
        ASSERT_TRUE(m_Sheet.PrintPageOnDC(&p, rect, 1, c.FitHeight)) << c.What;
        p.end();
        const CGridPrintOptions o = Options();
        EXPECT_EQ(o.ScalingMode, c.Available ? SS_PRINT_SCALE_FACTOR : SS_PRINT_SCALE_NONE) << c.What;
        EXPECT_NEAR(o.ScaleFactor, c.Available ? c.Available / c.Fitted : 1.0, 1e-9) << c.What;
        EXPECT_FLOAT_EQ(o.MarginLeft, c.Left / 600.0f) << c.What;
        EXPECT_FLOAT_EQ(o.MarginTop, 0.5f) << c.What;
        // The margin is expected a sixteenth of an inch smaller than the gap, but not below 0: a
        // gap of 998 gives 1.6633 - 0.0625 = 1.6008 inches, a gap of 0 gives 0.
        EXPECT_NEAR(o.MarginRight, std::max(0.0, c.Gap / 600.0 - 0.0625), 1e-6) << c.What;
        EXPECT_EQ(o.FirstPage, 1) << c.What;
        EXPECT_EQ(o.LastPage, 1) << c.What;
        // Fields the wrapper does not set keep Init's values.
        EXPECT_EQ(o.PagesAcross, 1);
        EXPECT_EQ(o.PagesDown, 999);
        EXPECT_TRUE(o.Flags[2] && o.Flags[6]);
    }
}

TEST_F(SheetPrinting, PagesCountedOncePrintOneByOne)
{
    // 4,000 px high, shrunk by 3,760 / 9,375: about 10,000 device pixels, several rectangles.
    Shape(15, 100, 200, 20);
    const CSheetRect rect{200, 300, 3960, 3000};
    {
        QPrinter printer(QPrinter::HighResolution);
        OpenPrinter(printer, QStringLiteral("earlier.pdf"));
        QPainter p(&printer);
        // Leaves the page range 2 to 2 in the options. The count above 1 from the next call shows
        // that this range does not limit the counting.
        ASSERT_TRUE(m_Sheet.PrintPageOnDC(&p, rect, 2, false));
        EXPECT_GT(m_Sheet.PrintOnDC(&p, rect, nullptr), 1);
        // The page range of the earlier page stays.
        EXPECT_EQ(Options().FirstPage, 2);
        EXPECT_EQ(Options().LastPage, 2);
    }
    QPrinter printer(QPrinter::HighResolution);
    OpenPrinter(printer, QStringLiteral("sheet.pdf"));
    QPainter p(&printer);
    int count = -1;
    const int pages = m_Sheet.PrintOnDC(&p, rect, &count);
    EXPECT_EQ(pages, count);
    ASSERT_GT(pages, 1);
    EXPECT_NEAR(Options().ScaleFactor, 3760.0 / 9375, 1e-9);
    for (int page = 1; page <= pages; ++page) {
        // The printer's first page is open once the painter has begun, so a new one is started
        // only before the second and later pages.
        ASSERT_TRUE(page == 1 || printer.newPage());
        ASSERT_TRUE(m_Sheet.PrintPageOnDC(&p, rect, page, false)) << page;
    }
    EXPECT_FALSE(m_Sheet.PrintPageOnDC(&p, rect, pages + 1, false));
    EXPECT_FALSE(m_Sheet.PrintPageOnDC(&p, rect, 0, false));
    // Ending the painter finishes the PDF, which must be complete before pdfinfo reads it.
    ASSERT_TRUE(p.end());

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {m_Dir.filePath(QStringLiteral("sheet.pdf"))});
    // Needs the pdfinfo program on the machine: if it cannot start, the wait returns false and the
    // test fails here.
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << out.toStdString();
}

TEST_F(SheetPrinting, PageLandsInTheRectangle)
{
    // A 600-dpi image: the 1,500-px sheet shrinks into the 1,000-px-wide rectangle at x 200.
    Shape(15, 100, 10, 20);
    QImage image(2000, 1500, QImage::Format_RGB32);
    image.setDotsPerMeterX(23622);
    image.setDotsPerMeterY(23622);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        ASSERT_EQ(image.logicalDpiX(), 600);
        ASSERT_TRUE(m_Sheet.PrintPageOnDC(&p, CSheetRect{200, 100, 1200, 1100}, 1, false));
    }
    // The rectangle touches neither side of the image, so its full 1,000 pixels count and no
    // sixteenth comes off.
    EXPECT_NEAR(Options().ScaleFactor, 1000.0 / 9375, 1e-9);
    EXPECT_FALSE(RedIn(image, 0, 198));
    EXPECT_TRUE(RedIn(image, 200, 210));
    EXPECT_TRUE(RedIn(image, 1190, 1200));
    EXPECT_FALSE(RedIn(image, 1203, 2000));
}

TEST_F(SheetPrinting, DrawingOnAScreenBitmapFitsWithoutDpiConversion)
{
    Shape(15, 100, 10, 20); // 1,500 × 200
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        ASSERT_EQ(image.logicalDpiX(), 96);
        ASSERT_TRUE(m_Sheet.DrawOnDC(&p, CSheetRect{0, 0, 400, 300}, 1, true));
    }
    // It overflows more in width: by width, a sixteenth less for the zero left margin.
    CGridPrintOptions o = Options();
    // Width overflows by 1,100 pixels while the height of 200 fits into 300. A sixteenth of an
    // inch at 96 dpi is 6 pixels, so the red ends near x = 394.
    EXPECT_NEAR(o.ScaleFactor, (400 - 6.0) / 1500, 1e-9);
    EXPECT_EQ(o.MarginLeft, 0);
    EXPECT_EQ(o.MarginTop, 0);
    EXPECT_TRUE(RedIn(image, 0, 10));
    EXPECT_TRUE(RedIn(image, 385, 394));
    EXPECT_FALSE(RedIn(image, 396, 800));

    // A rectangle up to the bitmap's right edge loses a second sixteenth.
    {
        QPainter p(&image);
        ASSERT_TRUE(m_Sheet.DrawOnDC(&p, CSheetRect{0, 0, 800, 600}, 1, false));
    }
    EXPECT_NEAR(Options().ScaleFactor, (800 - 12.0) / 1500, 1e-9);

    // Fit height with a sheet that overflows more in height.
    Shape(2, 100, 100, 20); // 200 × 2,000
    {
        QPainter p(&image);
        ASSERT_TRUE(m_Sheet.DrawOnDC(&p, CSheetRect{0, 0, 400, 300}, 1, true));
    }
    // Now the height overflows and the width of 200 fits. The zero top margin costs 6 pixels, as
    // the left one did: 294 / 2,000 = 0.147.
    EXPECT_NEAR(Options().ScaleFactor, (300 - 6.0) / 2000, 1e-9);
}

TEST(SheetPrintingRefusals, NothingHappensWithoutSheetOrPainter)
{
    CSSheet sheet; // never created
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter p(&image);
    // A start value other than 0 shows that a refused print still writes the count.
    int count = 7;
    EXPECT_EQ(sheet.PrintOnDC(&p, CSheetRect{0, 0, 50, 50}, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(sheet.PrintPageOnDC(&p, CSheetRect{0, 0, 50, 50}, 1, false));
    EXPECT_FALSE(sheet.DrawOnDC(&p, CSheetRect{0, 0, 50, 50}, 1, false));

    ASSERT_EQ(sheet.Create(0, QRect(0, 0, 100, 100), nullptr, 1), 1);
    EXPECT_FALSE(sheet.PrintPageOnDC(nullptr, CSheetRect{0, 0, 50, 50}, 1, false));
    // A rectangle left of the device gives a negative margin: refused, options unchanged.
    CGridPrintOptions before;
    SSGetPrintOptions(&sheet, &before);
    EXPECT_FALSE(sheet.PrintPageOnDC(&p, CSheetRect{-20, 0, 50, 50}, 1, false));
    CGridPrintOptions after;
    SSGetPrintOptions(&sheet, &after);
    EXPECT_EQ(after.MarginLeft, before.MarginLeft);
    EXPECT_EQ(after.ScalingMode, before.ScalingMode);
}

} // namespace
