/*
 * Checks a curve that passes through its points and stays between neighbouring values, with one or
 * more y columns over a shared x. Points arrive singly or as binary records and are kept in
 * ascending x; asking for a value computes slopes from them, so some tests ask before changing the
 * points, to show that old slopes are dropped. GetY holds the end values outside the range, while
 * GetX goes back from y to x and, on a curve of several points, refuses a y that is not reached. A
 * failed read must leave the held points as they were.
 */
#include "core/curvespline.h"

#include "core/binstream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// AddPoint takes its values through a pointer, one per column, so the address of a single double
// is enough here. A refused point is reported as a failure but does not stop the build.
CCurveSpline Curve1(const std::vector<std::pair<double, double>>& points)
{
    CCurveSpline c(1);
    for (const auto& [x, y] : points)
        EXPECT_TRUE(c.AddPoint(x, &y));
    return c;
}

TEST(CurveSpline, ReproducesStraightLines)
{
    const std::vector<std::vector<double>> abscissas = {
        {0, 1}, {0, 1, 2}, {0, 0.5, 3}, {-2, 1, 1.5, 7, 20}, {0.1, 0.3, 0.35, 2.9, 3.0, 11.0}};
    for (const auto& xs : abscissas) {
        CCurveSpline c(2);
        for (double x : xs) {
            const double y[2] = {2 * x + 1, -0.37 * x + 5.5};
            c.AddPoint(x, y);
        }
        for (int k = 0; k <= 400; ++k) {
            const double x = xs.front() + (xs.back() - xs.front()) * k / 400.0;
            // The tolerance grows with the size of x, from 1e-12 at 0 to 2.1e-11 at 20, because
            // larger line values round more coarsely.
            EXPECT_NEAR(c.GetY(x, 0), 2 * x + 1, 1e-12 * (1 + std::fabs(x))) << x;
            EXPECT_NEAR(c.GetY(x, 1), -0.37 * x + 5.5, 1e-12 * (1 + std::fabs(x))) << x;
        }
    }
    // Dyadic points and values: the line comes out bit for bit.
    const CCurveSpline d = Curve1({{0, 1}, {1, 3}, {2, 5}, {3, 7}});
    for (double x : {0.25, 0.5, 1.5, 2.75})
        EXPECT_EQ(d.GetY(x, 0), 2 * x + 1) << x;
}

TEST(CurveSpline, NeverOvershootsMonotoneData)
{
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> step(0.01, 3.0);
    std::uniform_real_distribution<double> rise(0.0, 5.0);
    for (int trial = 0; trial < 200; ++trial) {
        CCurveSpline c(1);
        // The count cycles from 2 to 10: trial 0 gives 2, trial 8 gives 10 and trial 9 gives 2
        // again, so curves of a single segment are covered.
        const int n = 2 + trial % 9;
        double x = 0, y = 0;
        const double sign = trial % 2 ? 1.0 : -1.0;
        std::vector<double> xs, ys;
        // In trials divisible by 3, points 1, 4 and 7 repeat the value before them. Points 3 and 7
        // otherwise move by up to 250; where both rules meet, at point 7, the flat one wins.
        for (int i = 0; i < n; ++i) {
            // Some flat runs and steep jumps among the rises.
            const double r = trial % 3 == 0 && i % 3 == 1 ? 0.0 : rise(rng) * (i % 4 == 3 ? 50.0 : 1.0);
            // Steps of at least 0.01 keep x strictly ascending, so no segment has zero width.
            x += step(rng);
            y += sign * r;
            xs.push_back(x);
            ys.push_back(y);
            c.AddPoint(x, &y);
        }
        // Carried from one segment into the next, so a step backwards across a knot is caught as
        // well.
        double previous = c.GetY(xs.front(), 0);
        for (int i = 0; i + 1 < n; ++i) {
            const double lo = std::min(ys[size_t(i)], ys[size_t(i) + 1]);
            const double hi = std::max(ys[size_t(i)], ys[size_t(i) + 1]);
            const double tol = 1e-12 * (1 + std::fabs(hi));
            for (int k = 1; k <= 50; ++k) {
                const double v = c.GetY(xs[size_t(i)] + (xs[size_t(i) + 1] - xs[size_t(i)]) * k / 50.0, 0);
                ASSERT_GE(v, lo - tol) << "trial " << trial << " segment " << i;
                ASSERT_LE(v, hi + tol) << "trial " << trial << " segment " << i;
                // Multiplying by the sign lets one test serve both directions: on falling data a
                // move from 4 to 3 gives (-1) * (-1) = 1, which passes.
                ASSERT_GE(sign * (v - previous), -tol) << "trial " << trial << " segment " << i;
                previous = v;
            }
        }
    }
}

TEST(CurveSpline, FlatAtAnInteriorMaximum)
{
    const CCurveSpline c = Curve1({{0, 0}, {1, 4}, {2, 5}, {3, 1}, {5, 0.5}});
    // The peak itself is sampled, at k = 200, and no tolerance is allowed: even a rounding error
    // above 5 fails.
    for (int k = 0; k <= 500; ++k)
        EXPECT_LE(c.GetY(5.0 * k / 500, 0), 5.0);
    // Slope 0 at the maximum: the curve is level there.
    EXPECT_NEAR(c.GetY(2.0 - 1e-4, 0), 5.0, 1e-6);
    // With a level tangent only a second-order change remains this close to the knot. A slope of 1
    // would move the value by about 1e-4, a hundred times the tolerance.
    EXPECT_NEAR(c.GetY(2.0 + 1e-4, 0), 5.0, 1e-6);
}

TEST(CurveSpline, EndsKnotsAndSmallCurves)
{
    const CCurveSpline c = Curve1({{1, 10}, {2, 30}, {4, 35}});
    // Outside the knots the end value is held, not extrapolated: -5 lies below the first x and
    // still gives 10.
    EXPECT_EQ(c.GetY(-5, 0), 10);
    EXPECT_EQ(c.GetY(1, 0), 10);
    EXPECT_EQ(c.GetY(2, 0), 30);
    EXPECT_EQ(c.GetY(4, 0), 35);
    EXPECT_EQ(c.GetY(99, 0), 35);
    EXPECT_EQ(c.GetY(2, 1), 0); // no such column
    EXPECT_EQ(c.GetY(2, -1), 0);
    EXPECT_EQ(c.GetMinX(), 1);
    EXPECT_EQ(c.GetMaxX(), 4);
    EXPECT_EQ(c.GetMinY(0), 10);
    EXPECT_EQ(c.GetMaxY(0), 35);
    EXPECT_EQ(c.GetMaxY(3), 0);

    const CCurveSpline one = Curve1({{3, 7}});
    double x = 0;
    EXPECT_EQ(one.GetY(-100, 0), 7);
    EXPECT_EQ(one.GetY(100, 0), 7);
    // A curve of one point is constant, and its inverse gives that point's x for a y of 12345
    // although the curve's only value is 7.
    EXPECT_TRUE(one.GetX(12345, 0, &x));
    EXPECT_EQ(x, 3);

    const CCurveSpline empty(1);
    EXPECT_EQ(empty.GetY(1, 0), 0);
    EXPECT_EQ(empty.GetMinX(), 0);
    EXPECT_EQ(empty.GetMaxY(0), 0);
    EXPECT_FALSE(empty.GetX(1, 0, &x));
    // The value 20 lies within column 0, so only the null result pointer can cause this refusal;
    // in the next call it is the column that does not exist.
    EXPECT_FALSE(c.GetX(20, 0, nullptr));
    EXPECT_FALSE(c.GetX(20, 1, &x));
}

TEST(CurveSpline, AddPointOrderAndReplace)
{
    CCurveSpline c(2);
    const double a[2] = {1, 10}, b[2] = {2, 20}, d[2] = {3, 30}, e[2] = {9, 90};
    c.AddPoint(2, b);
    c.AddPoint(0, a);
    c.AddPoint(4, d);
    EXPECT_EQ(c.GetCount(), 3);
    EXPECT_EQ(c.GetPointX(0), 0);
    EXPECT_EQ(c.GetPointX(2), 4);
    EXPECT_EQ(c.GetY(3, 1), c.GetY(3, 1)); // slopes computed
    // With the third argument true, a point of equal x is overwritten instead of joined by
    // another, so the count stays at 3.
    c.AddPoint(2, e, true);
    EXPECT_EQ(c.GetCount(), 3);
    EXPECT_EQ(c.GetY(2, 0), 9);
    EXPECT_EQ(c.GetY(2, 1), 90);
    // The three points lay on a line before, giving 2.5 here. Slopes left from then would not fit
    // the new segment, which falls from 9 to 3.
    EXPECT_GT(c.GetY(3, 0), 3); // the new values shape the neighbours too

    // Without replace a second point of the same x goes after the first; the first answers.
    c.AddPoint(2, a);
    EXPECT_EQ(c.GetCount(), 4);
    EXPECT_EQ(c.GetPointY(2, 0), 1);
    EXPECT_EQ(c.GetY(2, 0), 9);
    // The points now have x of 0, 2, 2 and 4. A slope taken over the zero-width segment would
    // divide by zero, and these samples on both sides of it would show the infinity or NaN.
    for (double x : {1.0, 1.9, 2.1, 3.0})
        EXPECT_TRUE(std::isfinite(c.GetY(x, 0))) << x;

    // The target starts with five columns to show that copying replaces its layout, not just its
    // points.
    CCurveSpline copy(5);
    c.CopyTo(copy);
    EXPECT_EQ(copy.GetColumnCount(), 2);
    EXPECT_EQ(copy.GetCount(), 4);
    EXPECT_EQ(copy.GetY(3, 1), c.GetY(3, 1));
    c.Clear();
    EXPECT_EQ(c.GetCount(), 0);
    EXPECT_EQ(copy.GetCount(), 4);
}

TEST(CurveSpline, GetXInvertsGetY)
{
    const CCurveSpline c = Curve1({{0, 0.2}, {1, 0.9}, {2, 2.8}, {3, 3.1}, {6, 7.5}, {10, 8.0}});
    for (int k = 0; k <= 200; ++k) {
        const double x = 10.0 * k / 200;
        double back = -1;
        ASSERT_TRUE(c.GetX(c.GetY(x, 0), 0, &back)) << x;
        EXPECT_NEAR(back, x, 1e-4) << x;
    }
    // Knot values, the last one included, give their knots exactly.
    for (int i = 0; i < c.GetCount(); ++i) {
        double back = -1;
        ASSERT_TRUE(c.GetX(c.GetPointY(i, 0), 0, &back));
        EXPECT_EQ(back, c.GetPointX(i));
    }
    double x = -1;
    // The column runs from 0.2 to 8.0. Values beyond either end are refused, not moved to the
    // nearest knot.
    EXPECT_FALSE(c.GetX(0.1, 0, &x));
    EXPECT_FALSE(c.GetX(8.5, 0, &x));

    // A non-monotone column: the first bracketing segment from the low end.
    const CCurveSpline hill = Curve1({{0, 0}, {2, 10}, {4, 0}});
    // The value 5 occurs on both slopes of the hill, so the answer must come from the segment
    // between 0 and 2.
    ASSERT_TRUE(hill.GetX(5, 0, &x));
    EXPECT_LT(x, 2);
    EXPECT_NEAR(hill.GetY(x, 0), 5, 1e-4);
    // A falling column.
    const CCurveSpline fall = Curve1({{0, 100}, {1, 40}, {3, 5}});
    ASSERT_TRUE(fall.GetX(20, 0, &x));
    EXPECT_NEAR(fall.GetY(x, 0), 20, 1e-3);
}

TEST(CurveSpline, GetXSolvesEachSegmentFarBelowItsTolerance)
{
    // Rising and falling columns, strongly curved segments and segments turned into chords.
    const CCurveSpline curves[] = {
        Curve1({{0, 0.2}, {1, 0.9}, {2, 2.8}, {3, 3.1}, {6, 7.5}, {10, 8.0}}),
        Curve1({{0.5, 0.21}, {1, 0.42}, {1.5, 0.7}, {2, 1.05}, {3, 1.8}, {4, 2.7}, {8, 5.2}}),
        Curve1({{0, 100}, {1, 40}, {3, 5}, {3.5, 4.9}, {9, 0.1}}),
        Curve1({{0, 0}, {0.001, 1e3}, {1, 1e3 + 1e-3}, {50, 2e3}}),
    };
    for (const CCurveSpline& c : curves) {
        const double x0 = c.GetMinX(), x1 = c.GetMaxX();
        for (int k = 1; k < 400; ++k) {
            const double x = x0 + (x1 - x0) * k / 400;
            const double y = c.GetY(x, 0);
            double back = -1;
            ASSERT_TRUE(c.GetX(y, 0, &back)) << x;
            // Both errors matter. Between 0.001 and 1 the last curve rises by only 0.001, so the y
            // tolerance of about 1e-6 would admit an x some 0.001 off; the x tolerance there is
            // 5e-6.
            EXPECT_NEAR(c.GetY(back, 0), y, 1e-9 * (1 + std::fabs(y))) << x;
            EXPECT_NEAR(back, x, 1e-7 * (x1 - x0)) << x;
        }
    }
}

TEST(CurveSpline, PointRecords)
{
    CCurveSpline c(2);
    const double p[3][2] = {{1, 2}, {3, 4}, {5, 6}};
    for (int i = 0; i < 3; ++i)
        c.AddPoint(0.5 * i, p[i]);
    for (bool lastToFirst : {false, true}) {
        CBinOStream out;
        out.WriteI32(c.GetCount());
        c.WritePoints(out, lastToFirst);
        // Four bytes hold the count, which the caller writes, and each of the three records holds
        // x and two y values of 8 bytes: 76 in all.
        EXPECT_EQ(out.Size(), 4 + 3 * 3 * 8);
        CBinIStream in(out.Data());
        qint32 n = 0;
        in.ReadI32(n);
        CCurveSpline r(2);
        ASSERT_TRUE(r.ReadPoints(in, n));
        EXPECT_TRUE(in.AtEnd());
        ASSERT_EQ(r.GetCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(r.GetPointX(i), 0.5 * i);
            EXPECT_EQ(r.GetPointY(i, 1), p[i][1]);
        }
    }

    CBinOStream out;
    c.WritePoints(out, false);
    const QByteArray bytes = out.Data();
    CCurveSpline keep(2);
    keep.AddPoint(9, p[0]);
    // The bytes hold three records of 24 bytes. A negative count, one record too many and a count
    // whose byte size exceeds 32 bits must all fail before the held point is touched.
    for (int count : {-1, 4, 1 << 30}) {
        CBinIStream in(bytes);
        EXPECT_FALSE(keep.ReadPoints(in, count)) << count;
        EXPECT_TRUE(in.Fail());
        EXPECT_EQ(keep.GetCount(), 1);
    }
    CBinOStream bad;
    // The record is complete at 24 bytes, so it is refused for its NaN x and not for its length.
    WriteBinDouble(bad, std::numeric_limits<double>::quiet_NaN());
    WriteBinDouble(bad, 1);
    WriteBinDouble(bad, 1);
    CBinIStream in(bad.Data());
    EXPECT_FALSE(keep.ReadPoints(in, 1));
    EXPECT_EQ(keep.GetCount(), 1);
}

TEST(CurveSpline, ReadPointsPlacesAsAddingOneByOne)
{
    // Held points, then the x of the points read (values tell equal x apart): read in ascending
    // order after the held ones they are taken whole, any other order point by point.
    struct Case {
        std::vector<double> held, read;
    };
    // The case of 5 and nothing reads zero records from an empty stream, which must succeed and
    // keep the held point. Others join at an equal x or fall between held points.
    const Case cases[] = {
        {{}, {0, 1, 2}},          {{}, {1, 1, 2, 2}},    {{}, {3, 2, 1}},     {{}, {2, 2, 1, 1}},
        {{}, {0, 2, 1, 3}},       {{0, 1}, {1, 1, 2}},   {{0, 1}, {2, 3}},    {{0, 2}, {1, 3}},
        {{0, 2}, {-1, 5}},        {{5}, {}},             {{}, {-0.0, 0.0, 0}}, {{0.0}, {-0.0}},
    };
    for (const Case& c : cases) {
        CCurveSpline expected(2), read(2);
        double v = 0;
        for (double x : c.held) {
            // Braced initialisers are evaluated left to right, so the second value sees the
            // increment: the points get (1, -1), (2, -2) and so on, and each can be recognised by
            // its values.
            const double y[2] = {++v, -v};
            expected.AddPoint(x, y);
            read.AddPoint(x, y);
        }
        read.GetY(0.5, 0); // slopes of the held points, to be dropped by the read
        CBinOStream out;
        for (double x : c.read) {
            const double y[2] = {++v, -v};
            expected.AddPoint(x, y);
            WriteBinDouble(out, x);
            WriteBinDouble(out, y[0]);
            WriteBinDouble(out, y[1]);
        }
        CBinIStream in(out.Data());
        ASSERT_TRUE(read.ReadPoints(in, int(c.read.size())));
        ASSERT_EQ(read.GetCount(), expected.GetCount());
        for (int i = 0; i < expected.GetCount(); ++i) {
            // Since -0.0 equals 0.0, the comparison of x below cannot tell them apart; the sign
            // bit shows whether points at zero kept their order of arrival.
            EXPECT_EQ(std::signbit(read.GetPointX(i)), std::signbit(expected.GetPointX(i))) << i;
            EXPECT_EQ(read.GetPointX(i), expected.GetPointX(i)) << i;
            EXPECT_EQ(read.GetPointY(i, 0), expected.GetPointY(i, 0)) << i;
            EXPECT_EQ(read.GetPointY(i, 1), expected.GetPointY(i, 1)) << i;
        }
        // The slopes follow the new points.
        if (expected.GetCount() > 1) {
            EXPECT_EQ(read.GetY(0.5, 0), expected.GetY(0.5, 0));
        }
    }
}

} // namespace
