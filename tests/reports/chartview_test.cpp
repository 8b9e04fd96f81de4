// The logged-data chart and its view: curves and axes per logging mode, scales, time labels,
// zoom, the read-out row, the command rules, the information block and the one-page print.
#include "reports/reports_support.h"

#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "app/mainframe.h"
#include "reports/views/loggeddatachart.h"
#include "reports/views/rviewchart.h"
#include "ui/ctrlmessages.h"
#include "ui/ribbon.h"
#include "ui/ribbonex.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QDir>
#include <QRegularExpression>
#include <QScrollBar>
#include <QLabel>
#include <QLineSeries>

namespace {

using Chart = CLoggedDataChart;

// Feeds fixture records to the chart view, drives it by command ids and reads back the chart's
// curves, axes and read-out texts. Show brings a view to the state after its first draw, and most
// tests start from there; the ones about a view never shown take the steps themselves. The view is
// handed a plain pointer to the record, which the test keeps and frees. A curve command toggles,
// so each test depends on which curves the record shows after loading and on the order of its
// commands.
class ChartViewTest : public ReportProjectTest {
protected:
    // A power record of points a minute apart, every channel filled.
    static std::unique_ptr<CFixtureChartLog> PowerLog(int points = 10)
    {
        // Mode 6 is the power record. FillAll(5) gives each value as 5 + 10 × channel + point, so
        // Power, channel 5, reads 58 at point 3.
        auto log = std::make_unique<CFixtureChartLog>(6, points, 60);
        log->FillAll(5);
        return log;
    }
    // The view at a client size, showing the record, drawn once.
    void Show(CRViewChart& view, const CLog* log, QSize client = QSize(1200, 800))
    {
        // The viewport is sized as well as the view, because a scroll area's frame and bars can
        // leave it smaller than asked. Pending show and resize events are handled before the
        // record arrives.
        view.resize(client);
        view.show();
        view.viewport()->resize(client);
        QApplication::processEvents();
        view.ShowLoggedData(log);
        // The chart stays hidden until a record is drawn, so one draw into an image of the client
        // size completes the state that the tests read, without waiting for a paint event.
        QImage image(client, QImage::Format_RGB32);
        QPainter dc(&image);
        view.OnDraw(&dc);
    }
    static int CountShown(const Chart& chart)
    {
        // Asks about every curve, including those that the record's mode lacks; these must count
        // as not shown.
        int n = 0;
        for (int c = 0; c < Chart::CurveCount; ++c)
            n += chart.IsShown(c) ? 1 : 0;
        return n;
    }
};

// The switch to times alone works in one direction: a short record drops the date, a later long
// record does not bring it back, and only the command does.
TEST_F(ChartViewTest, ARecordUnderADayShowsTimesAloneAndTheNextRecordKeepsThem)
{
    CRViewChart view;
    // Three points make two intervals: 2 × 43200 s is 86400 s, exactly a day and so not under one.
    // The second record spans 2 × 600 s, 20 minutes.
    CFixtureChartLog days(0, 3, 43200); // one day from first to last point
    days.FillAll(100);
    Show(view, &days);
    EXPECT_EQ(view.GetChart()->GetDateTimeFormat(), QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    CFixtureChartLog hours(0, 3, 600);
    hours.FillAll(100);
    Show(view, &hours);
    EXPECT_EQ(view.GetChart()->GetDateTimeFormat(), QStringLiteral("hh:mm:ss"));
    Show(view, &days);
    EXPECT_EQ(view.GetChart()->GetDateTimeFormat(), QStringLiteral("hh:mm:ss"));
    view.OnCommand(9051); // "Axis labels" switches back
    EXPECT_EQ(view.GetChart()->GetDateTimeFormat(), QStringLiteral("dd/mm/yyyy hh:mm:ss"));
}

// The margin is 5 % of the span between lowest and highest value. For 1 to 101 it is 5, giving -4
// and 106, and the -4 is raised to 0 because no value is negative.
TEST_F(ChartViewTest, ScalesTakeAFivePercentMarginNeverBelowZeroForNonNegativeCurves)
{
    Chart chart;
    const struct {
        double min, max;
        bool whole;
        double low, high;
    } cases[] = {
        {1, 101, false, 0, 106},       // 1 - 5 would be negative: 0
        {10, 110, false, 5, 115},      // the margin alone
        {-10, 90, false, -15, 95},     // a negative curve keeps its margin
        {20.5, 20.5, true, 20, 21},    // one point: margin 0, whole units floor and ceiling
        {42, 42, true, 42, 42},        // a whole value is not widened
        {3.25, 3.25, false, 3.25, 3.25},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh axis, so limits left by the case before cannot make it pass.
        // Scaling must also end the automatic range, or the fixed limits would not hold.
        CChartAxis axis(false);
        chart.ScaleAxis(&axis, c.min, c.max, c.whole);
        EXPECT_DOUBLE_EQ(axis.m_dMinimum, c.low) << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(axis.m_dMaximum, c.high) << c.min << " " << c.max;
        EXPECT_FALSE(axis.m_bAutomatic);
    }
}

// Axis positions are percentages counted from the top: the upper pane is 0 to 50 and the lower 50
// to 100. Dp keeps its own axis throughout; only the stretch of height it covers changes.
TEST_F(ChartViewTest, PowerRecordPutsDpAloneOverTheFullHeightAndSplitsAtHalfWithAnUpperCurve)
{
    CRViewChart view;
    auto log = PowerLog();
    Show(view, log.get());
    Chart& chart = *view.GetChart();
    ASSERT_EQ(chart.SeriesCount(), 6);
    // Shown after loading: Flow, DT and Power; hide them, show Dp.
    view.OnCommand(9039);
    // Dp was switched on before these three are switched off. In the other order the last of them
    // would be the only visible curve, which cannot be hidden.
    view.OnCommand(9038);
    view.OnCommand(9042);
    view.OnCommand(9043);
    EXPECT_TRUE(chart.IsShown(Chart::CurveDp));
    EXPECT_EQ(CountShown(chart), 1);
    EXPECT_EQ(chart.SeriesVerticalAxis(chart.SeriesOfCurve(Chart::CurveDp)), chart.Custom(2));
    EXPECT_DOUBLE_EQ(chart.Custom(2)->m_dStartPosition, 0);
    EXPECT_DOUBLE_EQ(chart.Custom(2)->m_dEndPosition, 100);
    view.OnCommand(9038); // Flow in the upper pane
    EXPECT_DOUBLE_EQ(chart.Custom(2)->m_dStartPosition, 50);
    EXPECT_DOUBLE_EQ(chart.Custom(2)->m_dEndPosition, 100);
    EXPECT_EQ(chart.SeriesVerticalAxis(chart.SeriesOfCurve(Chart::CurveFlow)), chart.Left());
    EXPECT_DOUBLE_EQ(chart.Left()->m_dStartPosition, 0);
    EXPECT_DOUBLE_EQ(chart.Left()->m_dEndPosition, 50);
}

// T1 and T2 have separate axis objects, so sharing a scale means that both get equal limits, taken
// over the values of the two curves together.
TEST_F(ChartViewTest, TemperaturesShareOneScaleWithLabelsOnOneAxis)
{
    for (int mode : {5, 6}) {
        CRViewChart view;
        CFixtureChartLog log(mode, 4, 60);
        log.FillAll(0);
        // The lowest value lies in T1 and the highest in T2, so a scale taken from one curve alone
        // shows up: T1 by itself would give 11 to 32, T2 by itself 40 to 46.
        log.Values[CLog::ChannelT1] = {12.2, 30.4, 18, 20};
        log.Values[CLog::ChannelT2] = {40.6, 45, 44, 41};
        Show(view, &log);
        Chart& chart = *view.GetChart();
        // A power record loads with both temperatures hidden, so they are switched on here; a DT
        // record shows them from the start, and the same commands would hide them.
        if (mode == 6) {
            view.OnCommand(9040);
            view.OnCommand(9041);
        }
        ASSERT_TRUE(chart.IsShown(Chart::CurveT1) && chart.IsShown(Chart::CurveT2)) << mode;
        CChartAxis* a1 = chart.SeriesVerticalAxis(chart.SeriesOfCurve(Chart::CurveT1));
        CChartAxis* a2 = chart.SeriesVerticalAxis(chart.SeriesOfCurve(Chart::CurveT2));
        ASSERT_NE(a1, a2);
        // 12.2 .. 45, margin 1.64: floor(10.56) and ceil(46.64).
        EXPECT_DOUBLE_EQ(a1->m_dMinimum, 10) << mode;
        EXPECT_DOUBLE_EQ(a1->m_dMaximum, 47) << mode;
        EXPECT_DOUBLE_EQ(a2->m_dMinimum, a1->m_dMinimum);
        EXPECT_DOUBLE_EQ(a2->m_dMaximum, a1->m_dMaximum);
        // T1's axis shows the scale in a DT record, T2's in a power record.
        EXPECT_EQ(a1->m_bLabelsVisible, mode == 5);
        EXPECT_EQ(a2->m_bLabelsVisible, mode == 6);
    }
}

// The rule is kept through the command state: the sole visible curve stays checked but is
// disabled, while a hidden curve of the record stays enabled so that it can come back.
TEST_F(ChartViewTest, TheLastVisibleCurveCannotBeHidden)
{
    CRViewChart view;
    CFixtureChartLog log(3, 5, 60); // Dp and temperature on T1
    log.FillAll(1);
    Show(view, &log);
    bool enabled = true;
    // Starts at a value that is neither checked nor unchecked, so a state that was never filled in
    // cannot pass for a real answer.
    int checked = -1;
    ASSERT_TRUE(view.GetCommandState(9041, &enabled, &checked));
    EXPECT_FALSE(enabled) << "T2 is not in a T1 record";
    view.OnCommand(9039); // Dp off: T1 is the last one
    ASSERT_TRUE(view.GetCommandState(9040, &enabled, &checked));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(checked, 1);
    ASSERT_TRUE(view.GetCommandState(9039, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(checked, 0);
    // Without a record every curve command is disabled and does nothing.
    CRViewChart empty;
    ASSERT_TRUE(empty.GetCommandState(9038, &enabled, &checked));
    EXPECT_FALSE(enabled);
    // True means that the command was taken, not that something changed: without a record it is
    // still accepted.
    EXPECT_TRUE(empty.OnCommand(9038));
}

// Zooms in twice, first along time, then with 2D zoom on so that the value axes narrow too. A
// single undo must go back to the limits from before the first zoom, not just one step.
TEST_F(ChartViewTest, UndoZoomRestoresTheAxesAndLeavesEachPointOnce)
{
    CRViewChart view;
    auto log = PowerLog(20);
    Show(view, log.get());
    Chart& chart = *view.GetChart();
    const QDateTime from = chart.Bottom()->min(), to = chart.Bottom()->max();
    const double leftMax = chart.Left()->m_dMaximum;
    view.OnCommand(9044);
    EXPECT_GT(chart.Bottom()->min(), from);
    EXPECT_LT(chart.Bottom()->max(), to);
    view.OnCommand(9047); // 2D zoom
    view.OnCommand(9044);
    EXPECT_LT(chart.Left()->m_dMaximum, leftMax);
    view.OnCommand(9046);
    EXPECT_EQ(chart.Bottom()->min(), from);
    EXPECT_EQ(chart.Bottom()->max(), to);
    EXPECT_DOUBLE_EQ(chart.Left()->m_dMaximum, leftMax);
    // Neither zooming nor undoing may add the points again: each series still holds the record's
    // 20.
    for (int s = 0; s < chart.SeriesCount(); ++s)
        EXPECT_EQ(chart.Series(s)->count(), 20) << s;
}

// The page is 900 wide, so a client of 1200 leaves (1200 - 900) / 2 = 150 on the left. At 900
// nothing is left over and the block keeps a border of 3. The chart ignores this centring and
// starts at 3.
TEST_F(ChartViewTest, AWideClientCentresTheBlockAndTheReadoutRowWhileTheChartSpansThePage)
{
    CRViewChart view;
    auto log = PowerLog();
    Show(view, log.get());
    view.OnCommand(9048); // tracking
    // Tracking was switched on after Show had drawn, so the view draws once more before the
    // positions of the read-out row are read.
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter dc(&image);
    view.OnDraw(&dc);
    EXPECT_EQ(CRViewChart::ContentX(1200), 150);
    EXPECT_EQ(CRViewChart::ContentX(900), 3);
    EXPECT_EQ(view.GetReadout(0)->geometry().left(), 150);
    EXPECT_EQ(view.GetReadout(1)->geometry().left(), 300);
    EXPECT_EQ(view.GetChart()->geometry().left(), 3);
    EXPECT_EQ(view.GetChart()->geometry().width(), 1200);
    EXPECT_TRUE(view.GetReadout(6)->isVisibleTo(&view));
}

// The last two arguments of the cursor call are the series and the point. Only the cursor's own
// series, here 0, counts, since one move can be reported for other series as well.
TEST_F(ChartViewTest, TrackingFillsTheReadoutInCurveOrderAndACurveToggleSwitchesItOff)
{
    CRViewChart view;
    auto log = PowerLog();
    Show(view, log.get());
    view.OnCommand(9039); // Dp shown too: Flow, Dp, DT, Power
    view.OnCommand(9048);
    ASSERT_TRUE(view.GetChart()->IsCursorOn());
    // Point 3 lies 3 × 60 s after the record's start at 05:06:07, hence 05:09:07 in the time
    // field.
    view.OnCursorToolChange(0, 0, 0, 0, 0, 0, 3);
    EXPECT_EQ(view.GetReadout(0)->text(), QStringLiteral("Time:04/03/26 @ 05:09:07"));
    // Text 0 holds the time and the curves follow from 1 in the chart's fixed order, not in the
    // order they were switched on: Dp came last yet stands third. Four curves fill 1 to 4, so 5
    // stays empty.
    const QStringList labels = {QStringLiteral("Power:"), QStringLiteral("Flow:"), QStringLiteral("Diff. press.:"), QStringLiteral("Diff. Temp.:")};
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_TRUE(view.GetReadout(i + 1)->text().startsWith(labels[i])) << view.GetReadout(i + 1)->text().toStdString();
    EXPECT_EQ(view.GetReadout(1)->text(), QStringLiteral("Power:") + FormatPhysValue(PHYS_POWER, 5 + 50 + 3, true));
    EXPECT_TRUE(view.GetReadout(5)->text().isEmpty());
    view.OnCursorToolChange(0, 0, 0, 0, 0, 1, 3); // another series: nothing
    view.OnCommand(9038);
    EXPECT_FALSE(view.GetChart()->IsCursorOn());
}

// The view and its chart must both let go of the record, as the pointer may no longer be valid
// once the document changes. The view does not own it: here the test's unique_ptr still frees it.
TEST_F(ChartViewTest, ANewDocumentEmptiesTheView)
{
    CRViewChart view;
    auto log = PowerLog();
    Show(view, log.get());
    SendWindowMessage(&view, WM_USER_NEWDOCUMENT);
    EXPECT_EQ(view.GetLog(), nullptr);
    EXPECT_EQ(view.GetChart()->GetLog(), nullptr);
    EXPECT_EQ(view.GetChart()->SeriesCount(), 0);
    EXPECT_FALSE(view.GetChart()->isVisibleTo(&view));
    EXPECT_TRUE(view.OnCommand(9044)); // does nothing
}

TEST_F(ChartViewTest, ASmallClientScrollsOverTheLaidOutPage)
{
    CRViewChart view;
    auto log = PowerLog();
    Show(view, log.get(), QSize(700, 500));
    EXPECT_EQ(view.GetTotalSize().width(), 900);
    EXPECT_GT(view.GetTotalSize().height(), 500);
    // The range is reckoned from the viewport's actual width, because a vertical bar may take part
    // of the 700.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 900 - view.viewport()->width());
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
}

// The series follow from the mode, not from the data, so all four exist with no points. With no
// values to scale, the axis runs from 0 to 0.
TEST_F(ChartViewTest, ARecordWithoutPointsShowsEmptyAxes)
{
    CRViewChart view;
    CFixtureChartLog log(4, 0, 60);
    Show(view, &log);
    Chart& chart = *view.GetChart();
    EXPECT_EQ(chart.SeriesCount(), 4);
    for (int s = 0; s < chart.SeriesCount(); ++s)
        EXPECT_EQ(chart.Series(s)->count(), 0);
    EXPECT_DOUBLE_EQ(chart.Left()->m_dMinimum, 0);
    EXPECT_DOUBLE_EQ(chart.Left()->m_dMaximum, 0);
}

// The last argument chooses between measuring and drawing. Both must return the same bottom, or a
// layout measured first would not fit what is drawn; without a record the top, 100, comes back
// unchanged.
TEST_F(ChartViewTest, TheBlockListsEveryChannelOfTheModeWithADashForAMissingOne)
{
    PdfPrinter pdf;
    CFixtureChartLog power(6, 3, 60);
    power.FillAll(1);
    power.Values[CLog::ChannelDT].clear();
    {
        // The painter lives in its own block because the PDF is complete only after painting has
        // ended, and its text is read right below.
        QPainter dc(&pdf.Printer());
        CDrawSet set;
        // About the printed width: 900 design units at the page's scale.
        const int measured = set.DrawLoggedDataInfo(&dc, &power, 100, 100, 8000, false);
        EXPECT_EQ(set.DrawLoggedDataInfo(&dc, &power, 100, 100, 8000, true), measured);
        EXPECT_EQ(set.DrawLoggedDataInfo(&dc, nullptr, 100, 100, 8000, true), 100);
    }
    // Runs of white space become single blanks, so line breaks in the extracted text cannot split
    // the phrases looked for.
    const QString text = pdf.Text().simplified();
    const auto value = [](int quantity, double v) { return QString(FormatPhysValue(quantity, v, true)); };
    // Power, Flow, Dp, DT, T1, T2 (base + 10 × channel, lowest at point 0).
    const QString lowest = QStringList{value(PHYS_POWER, 51), value(PHYS_FLOW, 31), value(PHYS_DIFFPRESS, 1),
                                       QStringLiteral("-"), value(PHYS_TEMP, 11), value(PHYS_TEMP, 21)}
                               .join(u'/');
    EXPECT_TRUE(text.contains(QStringLiteral("Lowest sampled value: ") + lowest)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Logging type: Power")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nbr. of points: 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("Dt between points: 60 sec.")));
}

TEST_F(ChartViewTest, PrintingGivesOnePageWithTheBlockAtItsFoot)
{
    PdfPrinter pdf;
    CRViewChart view;
    auto log = PowerLog();
    Show(view, log.get());
    ASSERT_TRUE(CPrintJob(&view).Print(&pdf.Printer(), true));
    EXPECT_EQ(pdf.Pages(), 1);
    // The order of the text lines in the PDF stands for their order down the page. The searches
    // match a whole line, hence the .* at both ends, and give -1 when nothing matches, which the
    // ASSERT on the title catches.
    const QStringList lines = pdf.Text().split(u'\n', Qt::SkipEmptyParts);
    const qsizetype title = lines.indexOf(QRegularExpression(QStringLiteral(".*Logged Data: Log 7.*")));
    const qsizetype block = lines.indexOf(QRegularExpression(QStringLiteral(".*Plant:.*Starting time:.*")));
    ASSERT_GE(title, 0);
    ASSERT_GT(block, title);
    // A preview pass draws that one page too.
    PdfPrinter preview;
    CPrintInfo info;
    info.m_pPrinter = &preview.Printer();
    info.m_bPreview = true;
    {
        QPainter dc(&preview.Printer());
        EXPECT_EQ(CPrintJob(&view).RunPreviewPass(&dc, &info), 1);
    }
    // The chart's axis titles lie between; only the block's rows and the footer follow it.
    const qsizetype axis = lines.indexOf(QRegularExpression(QStringLiteral(".*Power \\[.*")));
    EXPECT_GT(axis, title);
    EXPECT_LT(axis, block);
    // The difference counts the block's first row too, so at most nine more lines may follow it.
    EXPECT_LE(lines.size() - block, 10);
}

// Compares a view whose chart does not exist yet with one whose chart was forced into being by
// GetChart. Calling GetChart on the first would make its chart and spoil the comparison, so
// findChild looks for it instead.
TEST_F(ChartViewTest, AViewNeverShownWaitsWithItsChartYetAnswersAndPrintsAsAShownOne)
{
    CRViewChart fresh;
    EXPECT_EQ(fresh.findChild<CLoggedDataChart*>(), nullptr) << "the chart waits for the first show";
    CRViewChart made;
    ASSERT_NE(made.GetChart(), nullptr);
    // Every command's state, as the ribbon asks for it before the view was ever shown.
    std::vector<int> ids{57634};
    for (int id = 9038; id <= 9052; ++id)
        ids.push_back(id);
    for (int id : ids) {
        bool freshEnabled = false, madeEnabled = false;
        // Both sides start from the same odd value, so a state that neither view writes compares
        // equal, while one written by only one of them shows up.
        int freshChecked = -2, madeChecked = -2;
        EXPECT_EQ(fresh.GetCommandState(id, &freshEnabled, &freshChecked), made.GetCommandState(id, &madeEnabled, &madeChecked)) << id;
        EXPECT_EQ(freshEnabled, madeEnabled) << id;
        EXPECT_EQ(freshChecked, madeChecked) << id;
        EXPECT_TRUE(fresh.OnCommand(id) || id == 57634 || id > 9052) << id;
    }
    EXPECT_EQ(fresh.findChild<CLoggedDataChart*>(), nullptr) << "no command without a record makes it";
    // A record printed from the never-shown view: the chart comes for it, its axes on the page.
    PdfPrinter pdf;
    auto log = PowerLog();
    fresh.ShowLoggedData(log.get());
    // Handing over a record is enough to make the chart, even with the view still hidden; printing
    // then needs no show before it.
    ASSERT_NE(fresh.findChild<CLoggedDataChart*>(), nullptr);
    ASSERT_TRUE(CPrintJob(&fresh).Print(&pdf.Printer(), true));
    EXPECT_EQ(pdf.Pages(), 1);
    const QString text = pdf.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Logged Data: Log 7")));
    EXPECT_TRUE(text.contains(QStringLiteral("Power [")));
    // Its first show keeps the record and lays the chart out over the page.
    fresh.resize(1200, 800);
    fresh.show();
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter dc(&image);
    fresh.OnDraw(&dc);
    EXPECT_EQ(fresh.GetChart()->SeriesCount(), 6);
    EXPECT_TRUE(fresh.GetChart()->isVisibleTo(&fresh));
    EXPECT_EQ(fresh.GetChart()->geometry().left(), 3);
}

// The first show creates the chart later than the read-out texts. Qt paints later children over
// earlier ones, so the chart has to be moved ahead of them in the child list, or it would cover
// the row.
TEST_F(ChartViewTest, TheFirstShowMakesTheChartUnderTheReadoutRow)
{
    CRViewChart view;
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();
    CLoggedDataChart* chart = view.findChild<CLoggedDataChart*>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart, view.GetChart());
    EXPECT_FALSE(chart->isVisibleTo(&view)) << "hidden until a record is drawn";
    // Made after the read-out texts, the chart still lies below them.
    const QObjectList& children = view.viewport()->children();
    EXPECT_LT(children.indexOf(chart), children.indexOf(view.GetReadout(0)));
    // Tracking still follows the cursor of the late chart.
    auto log = PowerLog();
    view.ShowLoggedData(log.get());
    view.OnCommand(9048);
    // Sends the chart's signal instead of calling the view's handler, so this also proves that the
    // late chart was connected.
    emit chart->CursorToolChange(chart->GetCursorToolIndex(), 0, 0, 0, 0, 0, 3);
    EXPECT_TRUE(view.GetReadout(1)->text().startsWith(QStringLiteral("Power:"))) << view.GetReadout(1)->text().toStdString();
}

TEST_F(ChartViewTest, TheRenderedChartDrawsEachCurveInItsColour)
{
    CRViewChart view;
    // Thirty points an hour apart span 29 hours.
    CFixtureChartLog log(6, 30, 3600); // over a day: dates in the time labels
    log.FillAll(5);
    Show(view, &log);
    Chart& chart = *view.GetChart();
    chart.resize(900, 500);
    // Flow, DT and Power show after loading; switching on Dp, T1 and T2 makes every curve visible
    // for the colour count.
    for (int id : {9039, 9040, 9041})
        view.OnCommand(id);
    QApplication::processEvents();
    const QImage image = chart.grab().toImage();
    image.save(QDir::temp().filePath(QStringLiteral("tarvello-logged-chart.png")));
    for (int c = 0; c < Chart::CurveCount; ++c) {
        // The mask drops the alpha byte and leaves red, green and blue. Only exact matches count,
        // so pixels blended at a line's edge do not, and more than 20 must remain.
        const QRgb colour = Chart::CurveColor(c).rgb();
        int hits = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                hits += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        EXPECT_GT(hits, 20) << c;
    }
    EXPECT_TRUE(chart.Left()->QtAxis()->titleText().startsWith(QStringLiteral("Power [")));
    EXPECT_TRUE(chart.Custom(3)->QtAxis()->titleText().startsWith(QStringLiteral("Temperature [")));
}

// Goes the whole way from the frame's actions to the chart and back to the enabled and checked
// states. The view must be registered before the frame creates its right views.
TEST_F(ChartViewTest, TheRibbonCommandsReachTheChartAndFollowItsRules)
{
    RegisterRightView(CRViewChart::kRightViewIndex, [](QWidget* parent) { return new CRViewChart(parent); });
    CMainFrame frame;
    ASSERT_TRUE(frame.OnCreate());
    frame.CreateRightViews();
    // The frame makes the view when it is first shown.
    auto* view = dynamic_cast<CRViewChart*>(frame.ActivateRightView(CRViewChart::kRightViewIndex));
    // The registration outlives this frame, so it is withdrawn as soon as the view exists, and
    // before the ASSERT that could leave the test early.
    RegisterRightView(CRViewChart::kRightViewIndex, nullptr);
    ASSERT_NE(view, nullptr);
    CFixtureChartLog log(0, 5, 60); // Dp of the older instrument
    // Set before the record is shown, because the texts of the temperature commands follow the
    // record's instrument.
    log.Instrument = 0;
    log.FillAll(3);
    view->ShowLoggedData(&log);
    QAction* dp = frame.FindCommand(9039);
    ASSERT_NE(dp, nullptr);
    EXPECT_FALSE(dp->isEnabled()); // the one curve
    EXPECT_TRUE(dp->isChecked());
    EXPECT_FALSE(frame.FindCommand(9038)->isEnabled());
    // An action that is disabled ignores trigger, so this also needs tracking to be enabled for
    // the record.
    frame.FindCommand(9048)->trigger();
    EXPECT_TRUE(view->GetChart()->IsCursorOn());
    EXPECT_TRUE(frame.FindCommand(9048)->isChecked());
    // The temperature commands read as the older instrument's.
    auto* t1 = dynamic_cast<CRibbonCheckBox*>(frame.GetRibbonBar()->FindByID(9040));
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->GetCheckBox()->text(), QStringLiteral("Temperature"));
    EXPECT_EQ(t1->GetToolTipText(), QStringLiteral("Temperature"));
}

} // namespace
