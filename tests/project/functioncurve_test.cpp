/*
 * Checks CFunctionCurve: how its arrays follow kind and count, the value it gives for each kind,
 * and its binary record. Curve builds the test curves from plain vectors, and Bytes turns a curve
 * into its record, which also serves to compare two curves in one step. The record tests shorten
 * or alter such bytes and read them back, expecting either a complete curve or a target left as it
 * was.
 */
#include "project_support.h"

#include "core/binstream.h"
#include "project/functioncurve.h"

#include <gtest/gtest.h>

namespace {
// Makes as many points as c has values. An empty a sets coefficients only; otherwise a needs at
// least as many entries as c, since it is indexed without a check.
CFunctionCurve Curve(qint32 kind, std::vector<double> c, std::vector<quint16> a = {})
{
    CFunctionCurve f(kind, int(c.size()));
    for (int i = 0; i < int(c.size()); ++i)
        if (a.empty())
            f.SetCoefficient(i, c[i]);
        else
            f.SetPoint(i, a[i], c[i]);
    return f;
}

} // namespace

TEST(FunctionCurve, ArraysFollowKindAndCount)
{
    CFunctionCurve f(CFunctionCurve::ekPolynomial, 3);
    // 10 is the largest count accepted, and a refused count leaves the old one in place.
    EXPECT_FALSE(f.SetCount(11));
    EXPECT_EQ(f.GetCount(), 3);
    EXPECT_TRUE(f.SetCount(10));
    EXPECT_FALSE(f.SetPoint(0, 1, 2.0)); // no abscissae for a polynomial
    f.SetKind(CFunctionCurve::ekUnsignedTable);
    EXPECT_TRUE(f.SetPoint(9, 500, 2.0));
    EXPECT_FALSE(f.SetCoefficient(10, 1.0));
    EXPECT_EQ(f.GetAbscissa(9), 500);
    f.SetKind(CFunctionCurve::ekTable); // table to table keeps the points
    EXPECT_EQ(f.GetAbscissa(9), 500);
    // Leaving the table kinds drops the abscissae, so 500 reads as 0 even at a valid index, while
    // the coefficients stay.
    f.SetKind(CFunctionCurve::ekThermistor);
    EXPECT_EQ(f.GetAbscissa(9), 0);
    EXPECT_EQ(f.GetCoefficient(9), 2.0);
    f.SetKind(CFunctionCurve::ekTable);
    EXPECT_TRUE(f.SetPoint(9, 7, 1.0));

    CFunctionCurve copy(CFunctionCurve::ekPolynomial, 1);
    f.SetIdentifier(42);
    f.CopyTo(&copy);
    EXPECT_EQ(Bytes(copy), Bytes(f));
    f.CopyTo(nullptr);

    CFunctionCurve assigned(CFunctionCurve::ekPolynomial, 0);
    // The count of 3 rules over the shorter lists: the coefficients and abscissae not given are
    // filled with 0.
    assigned.Assign({7, 3, 1, 2, CFunctionCurve::ekTable, 3, {1.0, 2.0}, {10}});
    EXPECT_EQ(assigned.GetIdentifier(), 7u);
    EXPECT_EQ(assigned.GetCount(), 3);
    EXPECT_EQ(assigned.GetCoefficient(1), 2.0);
    EXPECT_EQ(assigned.GetCoefficient(2), 0.0);
    EXPECT_EQ(assigned.GetAbscissa(0), 10);
    EXPECT_EQ(assigned.GetAbscissa(1), 0);
}

TEST(FunctionCurve, ValueOfEachKind)
{
    // Outside its points a table continues the nearest segment: the last one rises by 20 over 10,
    // so x = 30 gives 30 + 10 * 2 = 50. One point or equal abscissae give no slope, hence 0. An
    // unsigned table takes x as 16 bits without sign, so -1 becomes 65535.
    const struct {
        const char* what;
        CFunctionCurve curve;
        double x, expected;
    } cases[] = {
        {"polynomial 2 + 0x + x^2", Curve(1, {2, 0, 1}), 2, 6},
        {"polynomial 1 + 2x", Curve(1, {1, 2}), 3, 7},
        {"empty polynomial", Curve(1, {}), 3, 0},
        {"table inside", Curve(2, {0, 10, 30}, {0, 10, 20}), 15, 20},
        {"table below the first point", Curve(2, {0, 10, 30}, {0, 10, 20}), -10, -10},
        {"table above the last point", Curve(2, {0, 10, 30}, {0, 10, 20}), 30, 50},
        {"table of one point", Curve(2, {5}, {1}), 1, 0},
        {"table with equal abscissae", Curve(2, {0, 10}, {4, 4}), 4, 0},
        {"unsigned table, -1 read as 65535", Curve(4, {0, 100}, {0, 65535}), -1, 100},
        {"unsigned table, -32768 read as 32768", Curve(4, {0, 100}, {0, 65535}), -32768, 100.0 * 32768 / 65535},
        {"thermistor at 0", Curve(3, {10000, 65535, 1e-3, 2e-4, 1e-7}), 0, -273.15},
        {"thermistor at c1", Curve(3, {10000, 65535, 1e-3, 2e-4, 1e-7}), 65535, -273.15},
        {"thermistor above c1", Curve(3, {10000, 1000, 1e-3, 2e-4, 1e-7}), 2000, -273.15},
        {"thermistor, negative resistance", Curve(3, {-10000, 65535, 1e-3, 2e-4, 1e-7}), 100, -273.15},
        {"thermistor, no positive 1/T", Curve(3, {10000, 65535, -1, 0, 0}), 100, -273.15},
        {"unknown kind", Curve(7, {1, 2}), 3, 0},
    };
    // The thermistor rows have no usable resistance or temperature and fall back to 0 K, which is
    // -273.15 degC.
    for (const auto& c : cases)
        EXPECT_NEAR(c.curve.GetValue(c.x), c.expected, 1e-9) << c.what;
}

TEST(FunctionCurve, ThermistorMatchesSteinhartHart)
{
    // A 10 kOhm NTC on a 10 kOhm divider read by a 16-bit converter; the datasheet's
    // Steinhart-Hart coefficients put 10 kOhm at 25 degC.
    const double a = 1.129148e-3, b = 2.34125e-4, c = 8.76741e-8;
    const CFunctionCurve f = Curve(3, {10000, 65535, a, b, c});
    // The reading is half of c1, so the resistance c0 * x / (c1 - x) equals c0, 10 kOhm.
    EXPECT_NEAR(f.GetValue(65535.0 * 10000 / 20000), 25.0, 0.01);
    // 5 kOhm: the reading below half scale.
    const double x = 65535.0 * 5000 / 15000, l = std::log(5000.0);
    // The reading is a third of c1: 10000 * (1/3) / (2/3) = 5000 Ohm.
    EXPECT_NEAR(f.GetValue(x), 1 / (a + b * l + c * l * l * l) - 273.15, 1e-9);
    // A plain number beside the formula above, which would not notice a mistake made in both the
    // test and the curve.
    EXPECT_NEAR(f.GetValue(x), 41.5, 0.2);
}

TEST(FunctionCurve, RecordRoundTripAndVersions)
{
    CFunctionCurve f = Curve(4, {1.5, 2.5}, {100, 200});
    f.SetIdentifier(0x01020304);
    f.SetParameter(-5);
    f.SetFlags(1, 2);
    const QByteArray bytes = Bytes(f);
    CFunctionCurve back(CFunctionCurve::ekPolynomial, 0);
    CBinIStream in(bytes);
    ASSERT_TRUE(back.Read(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Bytes(back), bytes);

    // Version 1 ends before the parameter and keeps what the curve had.
    QByteArray v1 = bytes.left(bytes.size() - 6);
    // Byte 0 is the version. The six bytes cut off held the parameter and the two flags, so the
    // record must say version 1 for Read not to expect them.
    v1[0] = 1;
    CFunctionCurve old(CFunctionCurve::ekPolynomial, 0);
    old.SetParameter(9);
    old.SetFlags(3, 4);
    CBinIStream in1(v1);
    ASSERT_TRUE(old.Read(in1));
    EXPECT_EQ(old.GetParameter(), 9);
    EXPECT_EQ(old.GetFlag1(), 3);
    EXPECT_EQ(old.GetFlag2(), 4);
    EXPECT_EQ(old.GetAbscissa(1), 200);
}

TEST(FunctionCurve, DamagedRecordsFailAndChangeNothing)
{
    const CFunctionCurve source = Curve(2, {1.5, 2.5}, {100, 200});
    const QByteArray good = Bytes(source);
    auto patched = [&](int offset, char value) {
        QByteArray b = good;
        b[offset] = value;
        return b;
    };
    // Offsets: version 0, kind 1, identifier 5, count 9, coefficient count 10, coefficients 14,
    // abscissa count 30, abscissae 34.
    const struct {
        // With two points the coefficients fill bytes 14 to 29 and the abscissae 34 to 37, so the
        // cuts at 20 and 35 each fall inside a value.
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"version 3", patched(0, 3)},
        {"version 0", patched(0, 0)},
        {"count 11", patched(9, 11)},
        {"coefficients not matching count", patched(10, 3)},
        {"abscissae not matching count", patched(30, 1)},
        {"abscissae for a polynomial", patched(1, 1)},
        {"cut in the coefficients", good.left(20)},
        {"cut in the abscissae", good.left(35)},
        {"cut before the flags", good.left(good.size() - 1)},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        // Differs from the source in kind, count and values, so a partly applied record would show
        // in the bytes compared below.
        CFunctionCurve target = Curve(1, {7, 8, 9});
        target.SetParameter(11);
        const QByteArray before = Bytes(target);
        CBinIStream in(c.bytes);
        EXPECT_FALSE(target.Read(in)) << c.what;
        EXPECT_EQ(Bytes(target), before) << c.what;
    }
}
