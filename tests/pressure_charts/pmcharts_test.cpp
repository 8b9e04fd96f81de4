// The pressure-maintenance charts on fixture units and vessels: the colours, the points of the
// working ranges and the operating point, the vessel graph's axes and curve, and rendered images.
#include "pmcharts_support.h"

#include <QImage>

namespace {

// The charts hold their points in the user's units, so expected SI values pass through the same
// conversion instead of fixed factors, and the tests hold whatever units are set.
double UserP(double p) { return ConvertSIToUser(PHYS_PRESSURE, p); }
double UserQ(double q) { return ConvertSIToUser(PHYS_FLOW, q); }

// Counts exact colour matches. Pixels blended with the background by smoothing do not match, so
// callers ask for a lower bound and never an exact count.
int PixelsOf(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).rgb() == colour.rgb();
    return n;
}

TEST(PMChartColours, RunRedGreenBlueMagentaThenDarkerKeepingOnlyDarkOnes)
{
    // Each round is 59 darker than the one before: 255, 196, 137. Cyan is missing from the bright
    // round and first appears at 196, so the ninth colour is (0, 196, 196) and the tenth starts
    // the third round with red at 137.
    const std::vector<QColor> expected = {{255, 0, 0}, {0, 255, 0},   {0, 0, 255},   {255, 0, 255}, {196, 0, 0},
                                          {0, 196, 0}, {0, 0, 196},   {196, 0, 196}, {0, 196, 196}, {137, 0, 0}};
    EXPECT_EQ(PMChartColours(int(expected.size())), expected);
    EXPECT_TRUE(PMChartColours(0).empty());
}

TEST_F(PMChartTest, APumpRangeIsClampedClosedAtQNmaxAndKeepsTheLowerLineOutOfTheLegend)
{
    // Upper 5 bar falling to 3 bar, drawn at Pmax 4 bar; lower 1 bar drawn at Pmin 1.5 bar.
    AddCurve("C_PUMP", 0.001, 150000, 400000, {{0, 500000, 100000}, {0.001, 300000, 100000}});
    CDB_Dromel* unit = AddUnit("PUMP_ONE", "DROMELTYPE_MELTIRO_T", "DROMELFAM_MELTIRO_T", "C_PUMP");
    // The view is a child of the fixture's parent widget and is also held by the unique_ptr. That
    // is sound because the local pointer dies first, and a deleted QWidget takes itself off its
    // parent's list of children.
    std::unique_ptr<QChartView> view(DrawPumpUnitGraph(unit, 250000, 0.0005, &parent));
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->size(), QSize(600, 300));
    EXPECT_EQ(view->chart()->title(), QStringLiteral("...2"));
    // Three series but two entries: the upper line stands for the whole range under the unit's
    // name, and the lower line has no entry of its own.
    EXPECT_EQ(LegendNames(view.get()), (QStringList{"PUMP_ONE", "Workpoint"}));
    const QList<QAbstractSeries*> series = view->chart()->series();
    // The indices below rely on the order of the series: upper line, lower line, then the working
    // point.
    ASSERT_EQ(series.size(), 3);
    auto* upper = qobject_cast<QLineSeries*>(series[0]);
    auto* lower = qobject_cast<QLineSeries*>(series[1]);
    ASSERT_TRUE(upper && lower);
    // The axis point, 99 points up to qNmin + 98 step, and qNmax; the lower line closes the range.
    ASSERT_EQ(upper->count(), 101);
    // One more point than the upper line: the extra one is the upper line's end, checked further
    // down, which closes the range at qNmax.
    ASSERT_EQ(lower->count(), 102);
    // The curve starts at 500000 Pa, above the limit of 400000 Pa, so its first point lies on the
    // limit.
    EXPECT_EQ(upper->at(0), QPointF(0, UserP(400000)));
    // 98 steps added one by one.
    EXPECT_NEAR(upper->at(99).x(), UserQ(0.00098), UserQ(0.00098) * 1e-12);
    // The last point is qNmax itself and not a sum of steps. The step is 0.001 / 100 = 0.00001, so
    // index 99 stands at 0.00098 and the line then goes straight to 0.001.
    EXPECT_DOUBLE_EQ(upper->at(100).x(), UserQ(0.001));
    EXPECT_DOUBLE_EQ(lower->at(1).y(), UserP(150000));
    EXPECT_EQ(lower->at(101), upper->at(100));
    for (int i = 0; i < upper->count(); ++i)
        EXPECT_LE(upper->at(i).y(), UserP(400000) + 1e-9) << i;
    auto* work = SeriesNamed(view.get(), QStringLiteral("Workpoint"));
    ASSERT_TRUE(work && work->count() == 1);
    // Qt compares QPointF values with a small tolerance, so the rounding of the unit conversion
    // does not fail this.
    EXPECT_EQ(work->at(0), QPointF(UserQ(0.0005), UserP(250000)));
    QValueAxis* x = Axis(view.get(), Qt::Horizontal);
    QValueAxis* y = Axis(view.get(), Qt::Vertical);
    ASSERT_TRUE(x && y);
    // The axes end at the limits of the range: qNmax across, and up the clamped 400000 Pa, not the
    // curve's own 500000 Pa.
    EXPECT_EQ(x->min(), 0);
    EXPECT_DOUBLE_EQ(x->max(), UserQ(0.001));
    EXPECT_DOUBLE_EQ(y->max(), UserP(400000));
}

TEST_F(PMChartTest, APumpRangeWhoseLowerLineCrossesTheUpperEndsThereUnclosed)
{
    // The limits 0 and 600000 Pa clamp nothing here. Taken as straight lines, the upper falls and
    // the lower rises by 200000 Pa over the range, so they meet at 0.00075 and 250000 Pa, three
    // quarters of the way to qNmax.
    AddCurve("C_CROSS", 0.001, 0, 600000, {{0, 400000, 100000}, {0.001, 200000, 300000}});
    CDB_Dromel* unit = AddUnit("PUMP_CROSS", "DROMELTYPE_MELTIRO_T", "DROMELFAM_MELTIRO_T", "C_CROSS");
    std::unique_ptr<QChartView> view(DrawPumpUnitGraph(unit, 250000, 0.0005, &parent));
    ASSERT_TRUE(view);
    auto* upper = qobject_cast<QLineSeries*>(view->chart()->series()[0]);
    auto* lower = qobject_cast<QLineSeries*>(view->chart()->series()[1]);
    ASSERT_TRUE(upper && lower);
    EXPECT_LT(upper->count(), 101);
    // Equal counts mean that no closing point was added; a range that reaches qNmax has one more
    // on the lower line.
    EXPECT_EQ(lower->count(), upper->count());
    EXPECT_LT(lower->at(lower->count() - 1).x(), UserQ(0.001));
    for (int i = 0; i < lower->count(); ++i)
        EXPECT_LE(lower->at(i).y(), upper->at(i).y()) << i;
}

TEST_F(PMChartTest, ACompressorLineDropsToZeroAtQNmaxAndNoRangeGivesNoChart)
{
    // A compressor curve has one pressure per flow, so its points leave out the lower value that
    // the pump curves give.
    AddCurve("C_COMP", 0.002, 0, 500000, {{0, 480000}, {0.002, 400000}});
    CDB_Dromel* unit = AddUnit("COMP_ONE", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C_COMP");
    std::unique_ptr<QChartView> view(DrawCompressorUnitGraph(unit, 300000, 0.001, &parent));
    ASSERT_TRUE(view);
    auto* line = qobject_cast<QLineSeries*>(view->chart()->series()[0]);
    ASSERT_TRUE(line);
    // Indices 0 to 20 run along the curve from zero flow to qNmax. Index 21 repeats qNmax at zero
    // pressure, which draws the vertical drop.
    ASSERT_EQ(line->count(), 22);
    EXPECT_EQ(line->at(0), QPointF(0, UserP(480000)));
    EXPECT_EQ(line->at(21), QPointF(UserQ(0.002), 0));
    EXPECT_DOUBLE_EQ(line->at(20).x(), UserQ(0.002));
    EXPECT_EQ(line->name(), QStringLiteral("C_COMP")) << "the curve's name";

    // A unit without a curve has no range to draw, and neither has a null unit; both give a null
    // view.
    CDB_Dromel* lonely = AddUnit("COMP_NONE", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", nullptr);
    EXPECT_EQ(DrawCompressorUnitGraph(lonely, 300000, 0.001, &parent), nullptr);
    EXPECT_EQ(DrawPumpUnitGraph(nullptr, 300000, 0.001, &parent), nullptr);
    // The one child left is the first chart, still held by view. The two refused calls must not
    // leave a half-built view under the parent.
    EXPECT_TRUE(parent.findChildren<QChartView*>().size() == 1) << "nothing left behind";
}

TEST_F(PMChartTest, RenderedRangeChartsShowEachCurveInItsColour)
{
    // Two compressors of the same type and family, so that the chart asked for COMP_B has a second
    // curve to draw.
    AddCurve("C_A", 0.002, 0, 500000, {{0, 480000}, {0.002, 400000}});
    AddCurve("C_B", 0.003, 0, 500000, {{0, 450000}, {0.003, 350000}});
    AddUnit("COMP_A", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C_A");
    CDB_Dromel* b = AddUnit("COMP_B", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C_B");
    std::unique_ptr<QChartView> view(DrawCompressorUnitGraph(b, 300000, 0.001, &parent));
    ASSERT_TRUE(view);
    // grab() renders the widget although it was never shown on screen.
    const QImage image = view->grab().toImage();
    // The picture is kept for looking at. The result of save() is not checked, so a folder that
    // can't be written to does not fail the test.
    image.save(QStringLiteral("/tmp/tarvello-compressor-chart.png"));
    for (const QColor& c : PMChartColours(2))
        EXPECT_GT(PixelsOf(image, c), 50) << c.name().toStdString();

    AddCurve("C_P", 0.001, 150000, 400000, {{0, 500000, 100000}, {0.001, 300000, 100000}});
    CDB_Dromel* pump = AddUnit("PUMP_P", "DROMELTYPE_MELTIRO_T", "DROMELFAM_MELTIRO_T", "C_P");
    std::unique_ptr<QChartView> pumps(DrawPumpUnitGraph(pump, 250000, 0.0005, &parent));
    ASSERT_TRUE(pumps);
    const QImage pumpImage = pumps->grab().toImage();
    pumpImage.save(QStringLiteral("/tmp/tarvello-pump-chart.png"));
    EXPECT_GT(PixelsOf(pumpImage, PMChartColours(1).front()), 100);
}

class PMVesselGraphTest : public PMChartTest {
protected:
    // A proposal of n vessels of the volume with the input's computed pressures.
    std::unique_ptr<CSelectedVssl> Proposal(double volume, int n = 1)
    {
        // The counter gives each vessel of a test its own id, V_1, V_2 and so on, so a test may
        // ask for several proposals.
        CDB_Vessel* v = AddVessel(("V_" + std::to_string(++m_Count)).c_str(), "VSSLTYPE_STAT", volume);
        CPMInputUser& in = *list.GetpInputUser();
        // The pressures below are read from the computed input, so a test has to set its
        // temperatures before it calls Proposal().
        in.Compute();
        auto p = std::make_unique<CSelectedVssl>();
        p->SetProductIDPtr(v->GetIDPtr());
        p->SetNbreOfVssl(n);
        // The pressure belongs to the volume of all n vessels together. The initial pressure and
        // its optimum get the same value, so the proposal starts at its optimum.
        p->SetInitialPressure(in.GetVesselPressure(n * volume, in.GetWaterReserve()));
        p->SetWaterReserveOpt(in.GetWaterReserve());
        p->SetIniPressOpt(in.GetVesselPressure(n * volume, in.GetWaterReserve()));
        return p;
    }
    int m_Count = 0;
};

TEST_F(PMVesselGraphTest, TheTemperatureAxisStepsByAFifteenthWithItsLabelFormat)
{
    // With degrees Celsius as the user's unit, the axis ends can be compared directly with the
    // temperatures set on the input.
    ScopedUnits celsius({{PHYS_TEMP, "°C"}});
    CPMInputUser& in = *list.GetpInputUser();
    in.SetApplicationType(1);
    // The step is the distance between neighbouring grid lines, whether or not they carry a label:
    // a tick interval of 8 with one minor tick in between is a step of 4.
    const struct {
        double tl, tu, step;
        const char* format;
    } cases[] = {{10, 70, 4, "%.0f"}, {100, 112, 1.6, "%.1f"}};
    for (const auto& c : cases) {
        in.SetMinTemperature(c.tl);
        in.SetSupplyTemperature(c.tu);
        std::unique_ptr<CSelectedVssl> p = Proposal(1.0);
        std::unique_ptr<QChartView> view(DrawVesselPressureGraph(list, p.get(), &parent));
        ASSERT_TRUE(view) << c.tl;
        EXPECT_EQ(view->size(), QSize(450, 300));
        QValueAxis* x = Axis(view.get(), Qt::Horizontal);
        ASSERT_TRUE(x);
        EXPECT_DOUBLE_EQ(x->min(), c.tl);
        EXPECT_DOUBLE_EQ(x->max(), c.tu);
        // A grid line every step; labels on every m-th where they would not all fit.
        EXPECT_NEAR(x->tickInterval() / (x->minorTickCount() + 1), c.step, 1e-12) << c.tl;
        EXPECT_EQ(x->labelFormat(), QLatin1String(c.format)) << c.tl;
    }
    in.SetMinTemperature(0);
    in.SetSupplyTemperature(0);
    // A complete proposal is still passed, so the null result comes from the temperatures and not
    // from a missing vessel.
    std::unique_ptr<CSelectedVssl> p = Proposal(1.0);
    EXPECT_EQ(DrawVesselPressureGraph(list, p.get(), &parent), nullptr) << "both temperatures 0";
    EXPECT_EQ(DrawVesselPressureGraph(list, nullptr, &parent), nullptr);
}

TEST_F(PMVesselGraphTest, ATooSmallVesselEndsThePressureCurveBeforeTheSupplyTemperature)
{
    ScopedUnits celsius({{PHYS_TEMP, "°C"}});
    CPMInputUser& in = *list.GetpInputUser();
    in.SetApplicationType(1);
    in.SetMinTemperature(10);
    in.SetSupplyTemperature(90);
    // The vessel has 0.02 of volume where the axis test uses 1.0, too little for the expansion up
    // to 90 °C.
    std::unique_ptr<CSelectedVssl> p = Proposal(0.02);
    std::unique_ptr<QChartView> view(DrawVesselPressureGraph(list, p.get(), &parent));
    ASSERT_TRUE(view);
    QXYSeries* curve = SeriesNamed(view.get(), QStringLiteral("p(T)"));
    QXYSeries* p0 = SeriesNamed(view.get(), QStringLiteral("p0"));
    QXYSeries* psv = SeriesNamed(view.get(), QStringLiteral("PSV"));
    ASSERT_TRUE(curve && p0 && psv);
    // Checked as an assertion because the last point is read at count() - 1, which would be -1 on
    // an empty curve.
    ASSERT_GT(curve->count(), 0);
    EXPECT_LT(curve->count(), 101);
    EXPECT_LT(curve->at(curve->count() - 1).x(), 90);
    // The p0 line still spans the whole axis from 10 to 90; it is the p(T) curve that stops early.
    EXPECT_EQ(p0->at(0).x(), 10);
    EXPECT_EQ(p0->at(1).x(), 90);
    EXPECT_DOUBLE_EQ(psv->at(0).y(), UserP(300000));
    // Compares the whole list, so a missing, additional or moved series fails as well.
    const QStringList order = {"p0", "pa", "paopt", "p(T)", "pe", "PSV"};
    QStringList names;
    for (QAbstractSeries* s : view->chart()->series())
        names << s->name();
    EXPECT_EQ(names, order);
    view->grab().save(QStringLiteral("/tmp/tarvello-vessel-graph.png"));
}

} // namespace
