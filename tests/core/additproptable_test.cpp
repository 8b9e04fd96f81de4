/*
 * Checks a table of four property values over concentration and temperature, together with its
 * temperature limits and its binary record. The fixture fills three concentrations from a linear
 * formula, so each expected result can be computed directly. Interpolation works along temperature
 * within the neighbouring concentrations, holds a neighbour at its end value when the temperature
 * leaves its range, and then blends the two. Limits are available once BuildTempLimits has
 * succeeded, which has to be repeated after a table is read from a record.
 */
#include "core/additproptable.h"

#include "core/binstream.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Linear in concentration and temperature, so spline and blend give the formula itself.
AdditValues Props(double c, double t)
{
    // For 40 % and 20 degrees this gives 1036, 4.8e-6, 3820 and 60. The four values differ widely
    // in size, so a mix-up between them would show.
    return {1000 + c - 0.2 * t, 1e-6 * (1 + c / 10) - 1e-8 * t, 4200 - 10 * c + t, c + t};
}

void ExpectProps(const AdditValues& got, const AdditValues& want)
{
    // The tolerance grows with large values but never falls below 1e-9. For 1036 it is about 1e-6.
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(got[k], want[k], 1e-9 * (1 + std::fabs(want[k]))) << "value " << k;
}

// Serves as the expected blend at 40 %, which lies midway between 30 and 50, so both neighbours
// weigh one half.
AdditValues Mean(const AdditValues& a, const AdditValues& b)
{
    return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2, (a[3] + b[3]) / 2};
}

class AdditPropTable : public ::testing::Test {
protected:
    // The three temperature ranges differ, so one temperature can lie inside the range of one
    // neighbour and outside that of the other.
    void SetUp() override
    {
        // 0 %: 0..100 degC; 30 %: -10..80; 50 %: -30..60.
        for (int t = 0; t <= 100; t += 10)
            table.AddPoint(0, t, Props(0, t));
        for (int t = -10; t <= 80; t += 10)
            table.AddPoint(30, t, Props(30, t));
        for (int t = -30; t <= 60; t += 15)
            table.AddPoint(50, t, Props(50, t));
        ASSERT_TRUE(table.BuildTempLimits());
    }
    CAdditPropTable table;
};

TEST_F(AdditPropTable, InterpolatesAndClamps)
{
    AdditValues v{};
    EXPECT_EQ(table.Interpolate(40, 20, v), ADDIT_INTERPOLATED);
    ExpectProps(v, Props(40, 20));
    // Neither 15 % nor 37.5 degrees is a stored point, so this needs interpolation in both
    // directions.
    EXPECT_EQ(table.Interpolate(15, 37.5, v), ADDIT_INTERPOLATED);
    ExpectProps(v, Props(15, 37.5));
    EXPECT_EQ(table.Interpolate(30, 45, v), ADDIT_INTERPOLATED);
    ExpectProps(v, Props(30, 45));

    // One neighbour clamped: it contributes its values at its last temperature.
    EXPECT_EQ(table.Interpolate(40, 70, v), ADDIT_INTERPOLATED);
    // 70 degrees is within the range of 30 % but above the 60 at which 50 % ends. One neighbour
    // inside its range is enough for the result to count as interpolated.
    ExpectProps(v, Mean(Props(30, 70), Props(50, 60)));

    // Both clamped: the blend of the clamped values, and the clamp reported.
    v.fill(-7);
    EXPECT_EQ(table.Interpolate(40, 95, v), ADDIT_ABOVE);
    ExpectProps(v, Mean(Props(30, 80), Props(50, 60)));
    v.fill(-7);
    EXPECT_EQ(table.Interpolate(40, -50, v), ADDIT_BELOW);
    ExpectProps(v, Mean(Props(30, -10), Props(50, -30)));
    // A stored concentration is answered from its own curve alone: 100 degrees is held at 80, and
    // the 50 % curve plays no part.
    EXPECT_EQ(table.Interpolate(30, 100, v), ADDIT_ABOVE);
    ExpectProps(v, Props(30, 80));
    EXPECT_EQ(table.Interpolate(0, -5, v), ADDIT_BELOW);
    ExpectProps(v, Props(0, 0));

    // Outside the concentrations: the outputs stay as they were.
    v.fill(-7);
    EXPECT_EQ(table.Interpolate(60, 20, v), ADDIT_OUTSIDE);
    EXPECT_EQ(table.Interpolate(-1, 20, v), ADDIT_OUTSIDE);
    // A concentration that isn't a number is refused like one outside the range.
    EXPECT_EQ(table.Interpolate(std::nan(""), 20, v), ADDIT_OUTSIDE);
    EXPECT_EQ(v[0], -7);

    CAdditPropTable empty;
    EXPECT_EQ(empty.Interpolate(0, 20, v), ADDIT_NODATA);
    EXPECT_EQ(v[0], -7);
}

TEST_F(AdditPropTable, AddPointReplacesAndDropsTheCachedCurve)
{
    AdditValues v{};
    // This first reading gives the table a chance to cache the curve for 30 %. Without it, a stale
    // curve surviving AddPoint would go unnoticed.
    ASSERT_EQ(table.Interpolate(30, 20, v), ADDIT_INTERPOLATED);
    EXPECT_TRUE(table.AddPoint(30, 20, {1, 2, 3, 4}));
    EXPECT_EQ(table.Interpolate(30, 20, v), ADDIT_INTERPOLATED);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[3], 4);
    EXPECT_FALSE(table.AddPoint(std::nan(""), 20, v));
    EXPECT_FALSE(table.AddPoint(30, std::numeric_limits<double>::infinity(), v));
    // Replacing a point and refusing two others leave the number of concentrations at 3. The count
    // is of concentrations, not of points.
    EXPECT_EQ(table.GetCount(), 3);
    double c = -1;
    // Entries are indexed from 0, here in rising order of concentration: 0, 30, 50.
    EXPECT_TRUE(table.GetEntry(1, c));
    EXPECT_EQ(c, 30);
    EXPECT_FALSE(table.GetEntry(3, c));
    EXPECT_FALSE(table.GetEntry(-1, c));
}

TEST_F(AdditPropTable, TemperatureLimits)
{
    double lo = 0, hi = 0;
    EXPECT_EQ(table.GetTempLimits(30, &lo, &hi), ADDIT_INTERPOLATED);
    EXPECT_EQ(lo, -10);
    EXPECT_EQ(hi, 80);
    // Either output may be null when the caller doesn't want it. Between two concentrations the
    // test asks only that the limit lies between theirs, -30 and -10, and leaves the exact value
    // open.
    EXPECT_EQ(table.GetTempLimits(40, &lo, nullptr), ADDIT_INTERPOLATED);
    EXPECT_GE(lo, -30);
    EXPECT_LE(lo, -10);
    // Outside the concentrations: the limits of the nearest one, with the code saying so.
    EXPECT_EQ(table.GetTempLimits(70, &lo, &hi), ADDIT_OUTSIDE);
    EXPECT_EQ(lo, -30);
    EXPECT_EQ(hi, 60);
    EXPECT_EQ(table.GetTempLimits(-5, &lo, &hi), ADDIT_OUTSIDE);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    EXPECT_EQ(table.GetTempLimits(10, nullptr, nullptr), ADDIT_INTERPOLATED);

    CAdditPropTable single;
    single.AddPoint(0, 10, Props(0, 10));
    // One concentration with one temperature is not enough to build limits. The query then reports
    // no data and sets the widest possible range, so a caller that ignores the code excludes no
    // finite temperature.
    EXPECT_FALSE(single.BuildTempLimits());
    EXPECT_EQ(single.GetTempLimits(0, &lo, &hi), ADDIT_NODATA);
    EXPECT_EQ(lo, -DBL_MAX);
    EXPECT_EQ(hi, DBL_MAX);
}

TEST_F(AdditPropTable, RecordRoundTrip)
{
    CBinOStream out;
    // Worked out: 5 bytes of header, 3 times 17 for the concentrations and 28 lines of 40 bytes,
    // 1176 in all. The temperature limits are not part of the record.
    table.Write(out);
    // version, count, then per concentration value, version, two counts and 5 doubles a line.
    EXPECT_EQ(out.Size(), 1 + 4 + 3 * (8 + 1 + 4 + 4) + (11 + 10 + 7) * 40);
    EXPECT_EQ(quint8(out.Data()[0]), 1);

    CAdditPropTable back;
    CBinIStream in(out.Data());
    ASSERT_TRUE(back.Read(in));
    EXPECT_TRUE(in.AtEnd());
    ASSERT_TRUE(back.BuildTempLimits());
    EXPECT_EQ(back.GetCount(), 3);
    for (double c : {0.0, 12.0, 30.0, 44.0})
        for (double t : {-40.0, -5.0, 33.0, 90.0}) {
            AdditValues a{}, b{};
            EXPECT_EQ(back.Interpolate(c, t, b), table.Interpolate(c, t, a)) << c << " " << t;
            // Exact equality is intended, as the doubles are stored without rounding. The
            // temperatures include clamped ones, such as -40, so return codes are compared beyond
            // the plain case.
            EXPECT_EQ(a, b) << c << " " << t;
        }
}

// A record with one concentration (5) and one temperature table, fields as given.
QByteArray Record(quint8 version, qint32 count, quint8 tableVersion, qint32 temps, qint32 values, double c = 5)
{
    // The counts are written as given, but two temperature lines always follow, at 0 and 10
    // degrees with values 0 to 3 and 1 to 4. A false count therefore contradicts the bytes behind
    // it.
    CBinOStream o;
    o.WriteU8(version);
    o.WriteI32(count);
    WriteBinDouble(o, c);
    o.WriteU8(tableVersion);
    o.WriteI32(temps);
    o.WriteI32(values);
    for (int i = 0; i < 2; ++i) {
        WriteBinDouble(o, 10.0 * i);
        for (int k = 0; k < 4; ++k)
            WriteBinDouble(o, k + i);
    }
    return o.TakeData();
}

TEST_F(AdditPropTable, ReadRefusesWhatItDoesNotKnow)
{
    // The unaltered record must be accepted first; otherwise the refusals below could come from a
    // mistake in Record itself.
    CAdditPropTable probe;
    {
        CBinIStream in(Record(1, 1, 1, 2, 4));
        ASSERT_TRUE(probe.Read(in));
        EXPECT_EQ(probe.GetCount(), 1);
    }
    struct Bad {
        const char* what;
        QByteArray bytes;
    };
    const QByteArray good = Record(1, 1, 1, 2, 4);
    const Bad cases[] = {
        {"table version", Record(2, 1, 1, 2, 4)},
        {"temperature table version", Record(1, 1, 2, 2, 4)},
        {"three values", Record(1, 1, 1, 2, 3)},
        {"five values", Record(1, 1, 1, 2, 5)},
        {"negative count", Record(1, -1, 1, 2, 4)},
        {"count beyond the data", Record(1, 1000000, 1, 2, 4)},
        {"temperatures beyond the data", Record(1, 1, 1, 3, 4)},
        {"negative temperatures", Record(1, 1, 1, -2, 4)},
        {"concentration not a number", Record(1, 1, 1, 2, 4, std::nan(""))},
        {"cut short", good.left(good.size() - 1)},
        {"empty", QByteArray()},
    };
    // Reading goes into the filled fixture table. A refused record must mark the stream as failed
    // and leave the table complete: still 3 concentrations, still able to interpolate.
    for (const auto& c : cases) {
        CBinIStream in(c.bytes);
        EXPECT_FALSE(table.Read(in)) << c.what;
        EXPECT_TRUE(in.Fail()) << c.what;
        EXPECT_EQ(table.GetCount(), 3) << c.what;
        AdditValues v{};
        EXPECT_EQ(table.Interpolate(40, 20, v), ADDIT_INTERPOLATED) << c.what;
    }
}

TEST_F(AdditPropTable, EmptyNeighbourGivesNoData)
{
    // A stored concentration without temperatures between two full ones.
    CBinOStream o;
    o.WriteU8(1);
    o.WriteI32(2);
    for (double c : {0.0, 50.0}) {
        WriteBinDouble(o, c);
        o.WriteU8(1);
        // 0 % gets one temperature and 50 % none. The value count of 4 is written for the empty
        // one too.
        o.WriteI32(c == 0 ? 1 : 0);
        o.WriteI32(4);
        if (c == 0) {
            WriteBinDouble(o, 20);
            for (double x : Props(0, 20))
                WriteBinDouble(o, x);
        }
    }
    CAdditPropTable t;
    CBinIStream in(o.Data());
    ASSERT_TRUE(t.Read(in));
    AdditValues v{};
    v.fill(-7);
    // At 25 % the empty table is one of two neighbours, at 50 % it is the concentration itself.
    // Both give no data and leave the outputs untouched.
    EXPECT_EQ(t.Interpolate(25, 20, v), ADDIT_NODATA);
    EXPECT_EQ(t.Interpolate(50, 20, v), ADDIT_NODATA);
    EXPECT_EQ(v[0], -7);
    ASSERT_TRUE(t.BuildTempLimits());
    double lo = 0, hi = 0;
    EXPECT_EQ(t.GetTempLimits(50, &lo, &hi), ADDIT_INTERPOLATED);
    EXPECT_EQ(lo, DBL_MIN);
    EXPECT_EQ(hi, DBL_MAX);
}

} // namespace
