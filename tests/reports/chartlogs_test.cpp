// The logged-data chart on the loggings of both instruments: each draws the curves that a record
// with the same values, times and mode draws, read through the one logging interface.
#include "reports/reports_support.h"

#include "reports/views/loggeddatachart.h"
#include "reports/views/rviewchart.h"
#include "instruments/exchange/logdatax.h"
#include "instruments/exchange/loggeddata.h"
#include "instruments/exchange/registerexchange.h"

#include <QApplication>
#include <QLineSeries>

namespace {

using Chart = CLoggedDataChart;
using Curves = std::vector<QList<QPointF>>;

class ChartOfLoggings : public ReportProjectTest {
protected:
    void SetUp() override
    {
        ReportProjectTest::SetUp();
        RegisterExchangeClasses();
        // The newer instrument's flow needs a catalogue, even one without the logging's valve.
        SetCatalogueDatabase(&m_Catalogue);
    }
    void TearDown() override { SetCatalogueDatabase(nullptr); }
    // The points of every curve the view draws for the record, none for a curve it lacks.
    static Curves Drawn(const CLog& log)
    {
        CRViewChart view;
        view.resize(1200, 800);
        view.show();
        QApplication::processEvents();
        view.ShowLoggedData(&log);
        Curves out;
        const Chart& chart = *view.GetChart();
        for (int c = 0; c < Chart::CurveCount; ++c) {
            const int s = chart.SeriesOfCurve(c);
            out.push_back(s >= 0 ? chart.Series(s)->points() : QList<QPointF>());
        }
        return out;
    }
    // The fixture's record holding the logging's values channel by channel.
    static std::unique_ptr<CFixtureChartLog> SameAs(const CLog& log, int interval)
    {
        auto f = std::make_unique<CFixtureChartLog>(log.GetMode(), log.GetCount(), interval);
        f->Instrument = log.GetInstrumentKind();
        f->OnT1 = log.IsT1Temperature();
        for (int c = 0; c < CLog::ChannelCount; ++c) {
            double v = 0;
            for (int i = 0; log.GetValue(c, i, &v); ++i)
                f->Values[size_t(c)].push_back(v);
        }
        return f;
    }
    CDataBase m_Catalogue;
};

} // namespace

TEST_F(ChartOfLoggings, OlderInstrumentsLoggingDrawsTheCurvesOfItsValues)
{
    CDS_LoggedData log(&m_Project, QStringLiteral("LOG_K"));
    log.SetMode(4); // flow and temperature
    log.SetInterval(60);
    // The fixture's first point: 4 March 2026, 05:06:07 local time.
    log.SetDate(QStringLiteral("2026.3.4"));
    log.SetTime(QStringLiteral("05:06:07"));
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(log.AddValue(0, 1e-4 * (1 + i % 3)));
        ASSERT_TRUE(log.AddValue(1, 50.0 + i));
    }
    const Curves drawn = Drawn(log);
    ASSERT_FALSE(drawn[Chart::CurveFlow].isEmpty());
    EXPECT_EQ(drawn[Chart::CurveFlow].size(), 8);
    EXPECT_EQ(drawn, Drawn(*SameAs(log, 60)));
}

TEST_F(ChartOfLoggings, NewerInstrumentsPowerLoggingDrawsTheCurvesOfItsValues)
{
    CDS_LogDataX log(&m_Project, QStringLiteral("LOG_V"));
    ASSERT_TRUE(log.CreateChannels(6, 3));
    // The instrument's clock reads 4 March 2026, 05:06:07: shown as that local time.
    log.SetTimeBase(qint32(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC).toSecsSinceEpoch()), 60);
    log.SetValve(false, 0, 2.5);
    CFunctionCurve::SDescription scale;
    scale.kind = CFunctionCurve::ekPolynomial;
    scale.count = 2;
    for (int n = 0; n < 3; ++n) {
        scale.coefficients = {0.0, n == 0 ? 1.0 : 0.01};
        log.FindChannel(n)->SetCurve(scale);
        for (int i = 0; i < 8; ++i)
            log.FindChannel(n)->AddSample(qint16(n == 0 ? 9000 + 250 * i : n == 1 ? 6000 - 30 * i : 4500 + 20 * i));
    }
    const Curves drawn = Drawn(log);
    for (int c : {Chart::CurveDp, Chart::CurveFlow, Chart::CurveT1, Chart::CurveT2, Chart::CurveDT, Chart::CurvePower})
        EXPECT_EQ(drawn[size_t(c)].size(), 8) << c;
    EXPECT_EQ(drawn, Drawn(*SameAs(log, 60)));
}
