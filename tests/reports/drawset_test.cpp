// The report drawing set: page metrics, millimetres and points on a device, pictures, text blocks
// and title bands.

#include "reports_support.h"

#include "reports/devicecaps.h"

namespace {

TEST(DrawSet, StartsWithTheReportLookAndScreenScale)
{
    const CDrawSet set;
    EXPECT_EQ(set.m_BandColor, QColor(220, 115, 0));
    EXPECT_EQ(set.m_BandTextColor, QColor(Qt::white));
    EXPECT_EQ(set.m_TextColor, QColor(Qt::black));
    EXPECT_EQ(set.m_iMargin, 3);
    EXPECT_EQ(set.m_iSpacing, 10);
    EXPECT_EQ(set.m_iIndent, 20);
    EXPECT_EQ(set.m_iScale, 100);
    EXPECT_FALSE(set.m_bMorePages);
    EXPECT_EQ(set.m_rcPage, CSheetRect());
    const struct {
        const char* face;
        int height;
        int weight;
    } fonts[] = {{"Verdana", 22, 700}, {"Verdana", 18, 400}, {"Arial", 10, 400}, {"Arial", 11, 400}, {"Arial", 11, 700}};
    // One table serves both font arrays, so the screen and print fonts must start out identical.
    // The index runs to kFontCount, so a font added there needs its row in the table, in the same
    // order.
    for (int i = 0; i < CDrawSet::kFontCount; ++i) {
        for (const QFont& font : {set.m_arScreenFonts[i], set.m_arPrintFonts[i]}) {
            EXPECT_EQ(font.family(), QLatin1String(fonts[i].face)) << i;
            EXPECT_EQ(font.pixelSize(), fonts[i].height) << i;
            EXPECT_EQ(int(font.weight()), fonts[i].weight) << i;
        }
    }
}

TEST(DrawSet, PageMetricsOfAnA4DeviceGiveMarginScaleAndGap)
{
    // 4960 pixels at 600 dpi come to 209.97 mm, which the image reports as 210. The figures below
    // rest on that rounded width, so it is asserted first.
    QImage device = PageImage(4960, 7016, 600);
    ASSERT_EQ(device.widthMM(), 210);
    CDrawSet set;
    EXPECT_EQ(set.Gap(), 20); // on screen
    QPainter dc(&device);
    set.InitPageMetrics(&dc);
    // The margin is 10 mm of the page width: 4960 × 100 / 210 = 2361, then × 10 / 100 = 236. It is
    // taken off left and right only; the page rectangle keeps the full height.
    EXPECT_EQ(set.m_iMargin, 236);
    EXPECT_EQ(set.m_iScale, 398);
    EXPECT_EQ(set.m_rcPage, (CSheetRect{236, 0, 4960 - 236, 7016}));
    // The gap is 20 taken at the scale in percent: 20 × 398 / 100 = 79.6, cut to 79. Before the
    // metrics are set the scale is 100, which gives the 20 above.
    EXPECT_EQ(set.Gap(), 79);
}

TEST(DrawSet, MillimetresAndPointsFollowTheDeviceResolution)
{
    QImage a4 = PageImage(4960, 7016, 600); // 210 x 297 mm
    QImage screen = PageImage(800, 600, 96);
    QPainter onA4(&a4), onScreen(&screen);
    // Both divisions cut the fraction. The 36 mm row shows it: 2361 × 36 / 100 = 849.96 gives 849,
    // while a single division at the end would give 850.
    const struct {
        QPainter* dc;
        double mm;
        bool vertical;
        int expected;
    } lengths[] = {
        {&onA4, 10, false, 236},  // (4960 × 100 / 210 = 2361) × 10 / 100
        {&onA4, 36, false, 849},
        {&onA4, 15, true, 354},   // (7016 × 100 / 297 = 2362) × 15 / 100
        {&onScreen, 10, false, 37},
    };
    for (const auto& c : lengths)
        EXPECT_EQ(CDrawSet::MmToDevice(c.dc, c.mm, c.vertical), c.expected) << c.mm;
    // Pixel sizes are points × dpi / 72, rounded to the nearest unlike the lengths above: 11 × 600
    // / 72 = 91.7 gives 92, and 20 × 96 / 72 = 26.7 gives 27.
    const struct {
        QPainter* dc;
        int points;
        int pixels;
    } fonts[] = {{&onA4, 11, 92}, {&onA4, 10, 83}, {&onScreen, 20, 27}, {&onScreen, 9, 12}};
    for (const auto& c : fonts) {
        QFont font;
        const QFont made = CDrawSet::CreatePointFont(c.dc, &font, c.points, 700, QStringLiteral("Arial"));
        EXPECT_EQ(font, made);
        EXPECT_EQ(made.pixelSize(), c.pixels) << c.points;
        EXPECT_EQ(made.family(), QStringLiteral("Arial"));
        EXPECT_TRUE(made.bold());
    }
}

TEST(DrawSet, TextBlockMeasuresWhatItWouldDrawAndAnEmptyTextTakesNoRoom)
{
    QImage page = PageImage(600, 400, 96);
    QPainter dc(&page);
    dc.setFont(CDrawSet::DeviceFont(QStringLiteral("Arial"), 14, 400));
    const CDrawSet set;
    int x = 10;
    // The returned value is the bottom of the block, and x goes in as the left edge and comes back
    // as the right one. Without text both stay where they were, even when drawing is asked for.
    EXPECT_EQ(set.DrawTextBlock(&dc, &x, 30, 500, QString(), true), 30);
    EXPECT_EQ(x, 10);

    const int oneLine = set.DrawTextBlock(&dc, &x, 30, 500, QStringLiteral("Balancing & control"), false);
    EXPECT_GT(oneLine, 30);
    EXPECT_GT(x, 10);
    EXPECT_EQ(InkIn(page, page.rect()), 0) << "measuring painted";
    // The measuring call moved x, so the drawing call starts from a fresh left edge; otherwise the
    // two results could not be compared.
    int drawnX = 10;
    EXPECT_EQ(set.DrawTextBlock(&dc, &drawnX, 30, 500, QStringLiteral("Balancing & control"), true), oneLine);
    EXPECT_EQ(drawnX, x);
    int x2 = 10;
    const int twoLines = set.DrawTextBlock(&dc, &x2, 30, 500, QStringLiteral("Balancing & control\nsecond"), true);
    // Two pixels of tolerance let the line spacing round differently for two lines than for twice
    // one line.
    EXPECT_GE(twoLines - 30, 2 * (oneLine - 30) - 2);
    EXPECT_EQ(x2, x) << "the widest line gives the right edge";
    EXPECT_GT(InkIn(page, QRect(10, 30, x2 - 10, twoLines - 30)), 0);
    EXPECT_EQ(InkIn(page, QRect(0, twoLines + 2, 600, 400)), 0);
}

TEST(DrawSet, TitleBandFillsThePageWidthBelowTheGap)
{
    QImage page = PageImage(600, 400, 96);
    QPainter dc(&page);
    CDrawSet set;
    set.m_rcPage = CSheetRect{20, 0, 580, 40}; // far too short: a screen has no bottom
    const int bottom = set.DrawTitleBand(&dc, 20, 50, QStringLiteral("Project"), set.m_BandColor, true);
    ASSERT_GT(bottom, 70);
    // The band starts at 50 plus the screen gap of 20, so y 72 lies just inside it and y 68 just
    // above. The samples sit near the page edges, away from the title's letters.
    EXPECT_EQ(page.pixelColor(25, 72), set.m_BandColor);
    EXPECT_EQ(page.pixelColor(575, bottom - 1), set.m_BandColor);
    EXPECT_EQ(page.pixelColor(25, 68), QColor(Qt::white)) << "the gap stays free";
    EXPECT_EQ(page.pixelColor(585, 72), QColor(Qt::white));
}

// A title longer than the page is wide wraps at its words inside the page: nothing of it lies
// past the page's edges, and the band grows to its lines.
TEST(DrawSet, TitleBandWrapsATitleWiderThanThePage)
{
    QImage page = PageImage(600, 400, 96);
    QPainter dc(&page);
    CDrawSet set;
    // White letters running past the band would vanish on the white page, so the title is made
    // black for the ink count to find them.
    set.m_BandTextColor = Qt::black;
    set.m_rcPage = CSheetRect{0, 0, 300, 400};
    const int oneLine = set.DrawTitleBand(&dc, 0, 0, QStringLiteral("Project"), set.m_BandColor, false);
    const int bottom = set.DrawTitleBand(&dc, 0, 0, QStringLiteral("No hydronic module defined in the project."),
                                         set.m_BandColor, true);
    // The one-line height holds the gap once and one line. A second line adds only its own height,
    // hence twice that height less one gap, with two pixels to spare.
    EXPECT_GE(bottom, 2 * oneLine - set.Gap() - 2) << "the title wraps";
    EXPECT_EQ(InkIn(page, QRect(300, 0, 300, 400)), 0) << "nothing past the page's right edge";
}

TEST(DrawSet, TitleBandThatDoesNotFitOnAPrintedPageDrawsNothing)
{
    PdfPrinter pdf;
    QPainter dc(&pdf.Printer());
    ASSERT_TRUE(IsPrintingDC(&dc));
    CDrawSet set;
    set.InitPageMetrics(&dc);
    // Measured from 0, the returned bottom is the band's whole height with its gap, which places
    // the page end exactly in the two calls below.
    const int height = set.DrawTitleBand(&dc, set.m_rcPage.left, 0, QStringLiteral("Circuits"), set.m_BandColor, false);
    ASSERT_GT(height, 0);
    // One pixel too few refuses the band with -1, while a bottom that just touches the page end
    // still fits.
    set.m_rcPage.bottom = 1000 + height - 1;
    EXPECT_EQ(set.DrawTitleBand(&dc, set.m_rcPage.left, 1000, QStringLiteral("Circuits"), set.m_BandColor, true), -1);
    set.m_rcPage.bottom = 1000 + height;
    EXPECT_EQ(set.DrawTitleBand(&dc, set.m_rcPage.left, 1000, QStringLiteral("Circuits"), set.m_BandColor, true),
              1000 + height);
    // The painter has to end before the file is read, because the PDF is completed only then.
    dc.end();
    // Only the band that fitted reached the file.
    EXPECT_EQ(pdf.Text().count(QStringLiteral("Circuits")), 1);
}

TEST(DrawSet, PictureTakesItsScaledSizeOrTheGivenRectangle)
{
    QImage page = PageImage(800, 600, 96);
    QPainter dc(&page);
    CDrawSet set;
    set.m_iScale = 50;
    QRect natural;
    set.DrawPicture(&dc, 10, 20, QString(), CDrawSet::kFooterLogo, false, &natural, true);
    EXPECT_EQ(natural, QRect(10, 20, 138, 62)); // 276 × 125 at half size
    EXPECT_GT(InkIn(page, natural), 0);

    // A rectangle that already has a size keeps it, whatever the scale, and is only moved to the
    // given point. The empty one above took the picture's own size instead.
    QRect given(0, 0, 100, 40);
    set.DrawPicture(&dc, 300, 400, QString(), CDrawSet::kHeaderLogo, false, &given, false);
    EXPECT_EQ(given, QRect(300, 400, 100, 40));
    EXPECT_EQ(InkIn(page, given), 0) << "measured only";

    QRect missing;
    // A picture that is not found still sets the rectangle's corner but leaves it without a size.
    set.DrawPicture(&dc, 500, 30, QStringLiteral("Ostrell.dll"), 99999, true, &missing, true);
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_EQ(missing.topLeft(), QPoint(500, 30));
}

} // namespace
