// The pressure gauge: the needles and zones at the ends of the scale, crossed needles, and the
// picture compared with a stored reference.
#include "pmcharts_support.h"

#include <QImage>

namespace {

const QColor kBlue(0, 112, 192), kRed(255, 0, 0);

// Pixels of the colour above the base line (the zones and the arrow live there).
int AboveBase(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).rgb() == colour.rgb();
    return n;
}

TEST_F(PMChartTest, NeedlesAtTheEndsLeaveTheirZonesEmptyAndLieOnTheBaseLine)
{
    const double min = 100000, max = 300000;
    const QImage atMin = DrawPressureGauge(list, min, min, 250000, max);
    ASSERT_EQ(atMin.size(), QSize(350, 175));
    EXPECT_EQ(AboveBase(atMin, kBlue), 0) << "no blue zone";
    EXPECT_EQ(atMin.pixelColor(100, 155), kBlue) << "the blue needle points left along the base";
    EXPECT_GT(AboveBase(atMin, kRed), 100);

    const QImage atMax = DrawPressureGauge(list, min, 150000, max, max);
    EXPECT_EQ(AboveBase(atMax, kRed), 0) << "no red zone";
    EXPECT_EQ(atMax.pixelColor(250, 155), kRed) << "the red needle points right along the base";
    EXPECT_GT(AboveBase(atMax, kBlue), 100);
}

TEST_F(PMChartTest, CrossedNeedlesAndAnEmptyScaleStillDraw)
{
    const QImage crossed = DrawPressureGauge(list, 100000, 250000, 150000, 300000);
    ASSERT_FALSE(crossed.isNull());
    EXPECT_GT(AboveBase(crossed, kBlue), 100);
    EXPECT_GT(AboveBase(crossed, kRed), 100);

    // No span: the scale and both needles at the left end, no arrow.
    const QImage flat = DrawPressureGauge(list, 200000, 200000, 200000, 200000);
    ASSERT_FALSE(flat.isNull());
    EXPECT_EQ(AboveBase(flat, kBlue) + AboveBase(flat, kRed), 0);
    EXPECT_EQ(flat.pixelColor(100, 155), kRed) << "the red needle drawn over the blue one";

    CSelectPMList empty(nullptr);
    EXPECT_TRUE(DrawPressureGauge(empty, 1, 2, 3, 4).isNull());
}

TEST_F(PMChartTest, TheGaugeMatchesItsReferencePicture)
{
    const QImage image = DrawPressureGauge(list, 100000, 160000, 240000, 300000);
    image.save(QStringLiteral("/tmp/tarvello-gauge.png"));
    const QImage reference(QStringLiteral(TARVELLO_SOURCE_DIR "/tests/pressure_charts/gauge_reference.png"));
    ASSERT_FALSE(reference.isNull());
    ASSERT_EQ(image.size(), reference.size());
    // The labels' font may render a little differently from machine to machine.
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor a = image.pixelColor(x, y), b = reference.pixelColor(x, y);
            differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 96;
        }
    EXPECT_LT(differing, image.width() * image.height() / 100);
}

} // namespace
