// The chart control: vertical axes on a band of the plot, rectangle zoom with its undo, and the
// cursor tool snapping to a series' points.
#include "platform/ui/tchart.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A chart of 900 x 500 pixels, shown, with one series of values 0 .. 100 over 100 minutes.
class TChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Chart.resize(900, 500);
        m_Chart.show();
        QApplication::processEvents();
        std::vector<double> times, values;
        for (int i = 0; i <= 100; ++i) {
            times.push_back(1767225600.0 + 60.0 * i);
            values.push_back(i);
        }
        m_Chart.AddArray(m_Chart.AddSeries(), times, values);
        m_Chart.ApplyAxes();
        QApplication::processEvents();
    }
    QRect Plot() const { return m_Chart.chart()->plotArea().toRect(); }

    CTChart m_Chart;
};

TEST_F(TChartTest, AnAxisOnABandShowsItsLimitsAtTheBandsEdgesAndLabelsOnlyInside)
{
    CChartAxis* axis = m_Chart.Left();
    axis->m_bAutomatic = false;
    axis->m_dMinimum = 0;
    axis->m_dMaximum = 100;
    axis->m_dStartPosition = 50; // the lower half
    axis->m_dEndPosition = 100;
    m_Chart.ApplyAxes();
    EXPECT_DOUBLE_EQ(axis->FractionOfValue(0), 0);
    EXPECT_DOUBLE_EQ(axis->FractionOfValue(100), 0.5);
    EXPECT_DOUBLE_EQ(axis->QtAxis()->min(), 0);
    EXPECT_DOUBLE_EQ(axis->QtAxis()->max(), 200);
    for (const QString& label : axis->QtAxis()->categoriesLabels())
        EXPECT_LE(axis->QtAxis()->endValue(label), 100) << label.toStdString();
    EXPECT_EQ(axis->QtAxis()->categoriesLabels().size(), 6); // 0, 20, ... 100
    // Equal limits keep one label over a range around the value.
    axis->m_dMinimum = axis->m_dMaximum = 42;
    m_Chart.ApplyAxes();
    EXPECT_EQ(axis->QtAxis()->categoriesLabels(), QStringList{QStringLiteral("42")});
    EXPECT_LT(axis->QtAxis()->min(), 42);
}

// Labels as long as the values shown need: a huge sample gives labels with an exponent, never
// its every digit; ordinary ranges keep their plain decimals.
TEST_F(TChartTest, AxisLabelsAreSizedToTheValuesShown)
{
    const struct {
        double minimum, maximum;
        const char* first; // the first label
        qsizetype longest; // no label longer
    } cases[] = {
        {0, 1e223, "0", 8},          {0, 100, "0", 3},         {0, 0.5, "0.0", 3},
        {1e223, 1.5e223, "1e+223", 8}, {-2e12, 2e12, "-2e+12", 7}, {12.5, 12.75, "12.50", 5},
    };
    CChartAxis* axis = m_Chart.Left();
    axis->m_bAutomatic = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + " to " + std::to_string(c.maximum));
        axis->m_dMinimum = c.minimum;
        axis->m_dMaximum = c.maximum;
        m_Chart.ApplyAxes();
        const QStringList labels = axis->QtAxis()->categoriesLabels();
        ASSERT_GE(labels.size(), 2);
        EXPECT_EQ(labels.front(), QLatin1String(c.first));
        for (const QString& label : labels)
            EXPECT_LE(label.size(), c.longest) << label.toStdString();
    }
}

TEST_F(TChartTest, ZoomingOnTimeKeepsTheValuesAndUndoBringsBackTheExtent)
{
    const QDateTime from = m_Chart.Bottom()->min(), to = m_Chart.Bottom()->max();
    const QRect plot = Plot();
    // The middle half of the plot's width.
    m_Chart.ZoomRect(QRect(plot.left() + plot.width() / 4, plot.top(), plot.width() / 2, 10));
    EXPECT_TRUE(m_Chart.IsZoomed());
    EXPECT_NEAR(from.secsTo(m_Chart.Bottom()->min()), 25 * 60, 60);
    EXPECT_NEAR(m_Chart.Bottom()->max().secsTo(to), 25 * 60, 60);
    EXPECT_DOUBLE_EQ(m_Chart.Left()->m_dMaximum, 100);
    // Both directions: the values follow the rectangle's height too.
    m_Chart.SetZoomDirection(CTChart::ZoomBoth);
    m_Chart.ZoomRect(QRect(plot.left(), plot.top() + plot.height() / 2, plot.width(), plot.height() / 2));
    EXPECT_NEAR(m_Chart.Left()->m_dMaximum, 50, 1);
    m_Chart.UndoZoom();
    EXPECT_FALSE(m_Chart.IsZoomed());
    EXPECT_EQ(m_Chart.Bottom()->min(), from);
    EXPECT_EQ(m_Chart.Bottom()->max(), to);
    EXPECT_DOUBLE_EQ(m_Chart.Left()->m_dMaximum, 100);
}

TEST_F(TChartTest, TheCursorSnapsToTheNearestPointOfItsSeries)
{
    QSignalSpy moved(&m_Chart, &CTChart::CursorToolChange);
    EXPECT_FALSE(m_Chart.MoveCursorTo(400)); // no tool yet
    m_Chart.AddCursorTool(0);
    m_Chart.SetCursorActive(true);
    const QRect plot = Plot();
    ASSERT_TRUE(m_Chart.MoveCursorTo(plot.left() + plot.width() * 30 / 100 + 1));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0][0].toInt(), 0);
    EXPECT_EQ(moved[0][5].toInt(), 0);
    EXPECT_EQ(moved[0][6].toInt(), 30);
    EXPECT_DOUBLE_EQ(moved[0][4].toDouble(), 30);
    ASSERT_TRUE(m_Chart.MoveCursorTo(0)); // left of the plot: the first point
    EXPECT_EQ(moved[1][6].toInt(), 0);
    m_Chart.SetCursorActive(false);
    EXPECT_FALSE(m_Chart.MoveCursorTo(400));
}

TEST_F(TChartTest, DraggingRightZoomsIntoTheBandAndDraggingLeftUndoesIt)
{
    const QDateTime from = m_Chart.Bottom()->min();
    const QRect plot = Plot();
    QWidget* area = m_Chart.viewport();
    const QPoint start(plot.left() + plot.width() / 2, plot.center().y());
    QTest::mousePress(area, Qt::LeftButton, {}, start);
    QTest::mouseMove(area, start + QPoint(plot.width() / 4, 20));
    QTest::mouseRelease(area, Qt::LeftButton, {}, start + QPoint(plot.width() / 4, 20));
    EXPECT_TRUE(m_Chart.IsZoomed());
    EXPECT_NEAR(from.secsTo(m_Chart.Bottom()->min()), 50 * 60, 60);
    EXPECT_DOUBLE_EQ(m_Chart.Left()->m_dMaximum, 100); // on time alone
    QTest::mousePress(area, Qt::LeftButton, {}, start);
    QTest::mouseMove(area, start - QPoint(40, 0));
    QTest::mouseRelease(area, Qt::LeftButton, {}, start - QPoint(40, 0));
    EXPECT_FALSE(m_Chart.IsZoomed());
    EXPECT_EQ(m_Chart.Bottom()->min(), from);
}

} // namespace
