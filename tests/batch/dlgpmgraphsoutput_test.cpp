// The pressure-maintenance graphs output, offscreen: charts and pictures side by side, centred
// against the tallest ever shown, and the facade's required height.
#include "output_support.h"

#include <QChartView>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Each test builds its own instance, so the tallest height one test leaves behind can't reach the
// next.
struct Graphs {
    // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
    // can't be used in a constructor.
    Graphs() { EXPECT_TRUE(output.OnInitDialog()); }
    QChartView* Chart(int width, int height)
    {
        // The dialog is the Qt parent, so a chart that is still its child is deleted with it.
        auto* chart = new QChartView(&output);
        chart->resize(width, height);
        return chart;
    }
    static QPixmap Picture(int width, int height)
    {
        QPixmap picture(width, height);
        // A new QPixmap of a given size holds uninitialised pixels until it is filled.
        picture.fill(Qt::darkCyan);
        return picture;
    }
    CDlgPMGraphsOutput output;
};

} // namespace

TEST(PMGraphsOutput, ElementsSitSideBySideCentredAgainstTheTallest)
{
    Graphs g;
    QChartView* chart = g.Chart(250, 300);
    ASSERT_TRUE(g.output.AddChart(chart));
    ASSERT_TRUE(g.output.AddBitmap(Graphs::Picture(120, 200)));
    EXPECT_EQ(chart->pos(), QPoint(10, 10));
    ASSERT_EQ(g.output.Statics().size(), 1u);
    // Across: margin 10 + chart 250 + gap 10 = 270. Down: (300 - 200) / 2 + 10 = 60.
    EXPECT_EQ(g.output.Statics()[0]->geometry(), QRect(250 + 20, 60, 120, 200));
    // The tallest element, 300, plus a margin of 10 above and below.
    EXPECT_EQ(g.output.GetRequiredHeight(), 320);
    // A taller one sits at the top and raises the height; the earlier ones stay.
    ASSERT_TRUE(g.output.AddBitmap(Graphs::Picture(50, 400)));
    EXPECT_EQ(g.output.Statics()[1]->pos(), QPoint(250 + 10 + 120 + 10 + 10, 10));
    EXPECT_EQ(chart->pos(), QPoint(10, 10));
    EXPECT_EQ(g.output.GetRequiredHeight(), 420);
}

TEST(PMGraphsOutput, ClearingStartsAgainAtTheLeftButKeepsTheTallestHeight)
{
    Graphs g;
    ASSERT_TRUE(g.output.AddChart(g.Chart(250, 300)));
    ASSERT_TRUE(g.output.ClearData(false, -1));
    EXPECT_TRUE(g.output.Charts().empty());
    QChartView* chart = g.Chart(100, 100);
    ASSERT_TRUE(g.output.AddChart(chart));
    // The removed chart's 300 still counts, so the new one sits at (300 - 100) / 2 + 10 = 110.
    EXPECT_EQ(chart->pos(), QPoint(10, (300 - 100) / 2 + 10));
    EXPECT_EQ(g.output.GetRequiredHeight(), 320);
}

TEST(PMGraphsOutput, NullElementsAreRefusedAndStayTheCallers)
{
    Graphs g;
    EXPECT_FALSE(g.output.AddBitmap(QPixmap()));
    EXPECT_FALSE(g.output.AddChart(nullptr));
    EXPECT_TRUE(g.output.Statics().empty());
    // With nothing accepted only the two margins of 10 remain.
    EXPECT_EQ(g.output.GetRequiredHeight(), 20);
    // No grid here: grid operations answer false.
    int count = -1;
    EXPECT_FALSE(g.output.GetRowCount(&count, -1));
}

TEST_F(OutputFrameTest, TheGraphsFacadeBindsToTheThirdTab)
{
    CDlgPMGraphsOutput::CPMInterface facade;
    // The facade is given no dialog; it finds the page in the fixture's frame.
    ASSERT_NE(facade.GetpDlgOutput(), nullptr);
    EXPECT_EQ(facade.GetpDlgOutput(), m_Frame->GetToolsPane()->GetToolPage(CToolsDockablePane::TabPMGraphs));
    auto* chart = new QChartView(facade.GetpDlgOutput());
    chart->resize(200, 150);
    ASSERT_TRUE(facade.AddChart(chart));
    int height = 0;
    EXPECT_FALSE(facade.GetRequiredHeight(nullptr));
    ASSERT_TRUE(facade.GetRequiredHeight(&height));
    // 150 for the chart plus 20 for the margins.
    EXPECT_EQ(height, 170);
    EXPECT_TRUE(facade.ClearData(false, -1));
}
