/*
 * Checks turning numbers into text and back: doubles, physical values with units, integers, hex
 * bytes, code pages and placeholder texts. The NumFormat cases run once per user locale; the
 * fixture swaps the default locale and resets the unit database around each one, because both are
 * state shared by the whole process. Plain TEST cases that change the locale or a default unit put
 * it back themselves. FormatDouble is held against PrintfFormatDouble, ShownIntegerDigits against
 * logarithms, and the whole-text readers against a classic-locale stream, so these tests compare
 * two ways of computing the same result.
 */
#include "core/numformat.h"
#include "core/numformat_digits.h"

#include "core/appservices.h"
#include "core/units.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <locale>
#include <random>
#include <sstream>
#include <limits>
#include <vector>

namespace {

// Every case runs with a "." and with a "," user locale; expected texts are written with ".".
class NumFormat : public ::testing::TestWithParam<QLocale::Language> {
protected:
    // The units are reset as well as the locale because several cases select another default unit,
    // and a leftover choice would change what the next case shows.
    void SetUp() override
    {
        // A default-constructed QLocale copies the current default, so it has to be taken before
        // setDefault replaces it.
        m_Saved = QLocale();
        QLocale::setDefault(QLocale(GetParam(), QLocale::AnyTerritory));
        m_Sep = GetParam() == QLocale::German ? u',' : u'.';
        CreateUnitDB().ResetDefaultUnits();
    }
    // GoogleTest runs this also after a failed ASSERT has left the test body early, so a case that
    // stops while another locale is set does not pass it on.
    void TearDown() override
    {
        QLocale::setDefault(m_Saved);
        CreateUnitDB().ResetDefaultUnits();
    }
    // Turns an expected text written with "." into the locale under test. Every point is replaced,
    // so the text may hold no point other than a decimal separator: "-.-" becomes "-,-" under
    // German.
    QString Loc(const char* text) const
    {
        QString s = QString::fromLatin1(text);
        s.replace(u'.', m_Sep);
        return s;
    }

    QLocale m_Saved;
    QChar m_Sep;
};

// The lambda names the two runs Comma and Point. GoogleTest needs these suffixes to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Locales, NumFormat, ::testing::Values(QLocale::English, QLocale::German),
                         [](const auto& info) {
                             return info.param == QLocale::German ? std::string("Comma") : std::string("Point");
                         });

// One FormatDouble call and its text: the first four fields are its arguments in order, and text
// is the result written with ".".
struct DoubleCase {
    double x;
    int digits;
    int decimals;
    bool removeZeros;
    const char* text;
};

TEST_P(NumFormat, FormatDouble)
{
    EXPECT_EQ(GetUserDecimalSeparator(), m_Sep);
    // digits counts shown digits, the integer ones included, and decimals is a minimum that can
    // raise that count: 12.3456 with 3 digits gives "12.3", but with at least 2 decimals "12.35".
    // Integer digits are not cut, so 150000 with 0 digits stays "150000". From 1e6 up and below
    // 1e-4 the scientific form is used, where digits counts the places after the point.
    const std::vector<DoubleCase> cases = {
        {12.345, 3, 0, false, "12.3"},       {12.3456, 3, 2, false, "12.35"},
        {0.5, 3, 0, false, "0.500"},         {0.5, 3, 0, true, "0.5"},
        {2.0, 3, 0, true, "2"},              {99.97, 3, 0, false, "100"},
        {99.94, 3, 0, false, "99.9"},        {0.05, 3, 0, false, "0.050"},
        {0.005, 3, 0, false, "0.0050"},      {0.0001, 3, 0, false, "0.00010"},
        {999999.0, 3, 0, false, "999999"},   {1234567.0, 3, 0, false, "1.235e+6"},
        {1000000.0, 3, 0, true, "1e+6"},     {1200000.0, 3, 0, true, "1.2e+6"},
        {0.00001234, 3, 0, false, "1.234e-5"}, {-2.5e-7, 2, 0, false, "-2.50e-7"},
        {1e100, 1, 0, false, "1.0e+100"},    {0.0, 3, 0, false, "0.000"},
        {0.0, 3, 0, true, "0"},              {-0.25, 3, 0, false, "-0.250"},
        {150000.0, 0, 0, false, "150000"},   {1.5, 0, 0, false, "2"},
        {123.0, 2, 0, false, "123"},         {-99.97, 3, 0, false, "-100"},
        {10.0, 3, 0, true, "10"},            {1.0, 3, 4, false, "1.0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDouble(c.x, c.digits, c.decimals, c.removeZeros), Loc(c.text))
            << c.x << " " << c.digits << " " << c.decimals << " " << c.removeZeros;
}

TEST_P(NumFormat, FormatDoubleOutsideTheUsualRange)
{
    EXPECT_EQ(FormatDouble(std::numeric_limits<double>::infinity(), 3, 0, false), QStringLiteral("inf"));
    EXPECT_TRUE(FormatDouble(std::nan(""), 3, 0, false).contains(QStringLiteral("nan")));
    // The smallest positive double is written 5e-324 in source, but its value is about 4.94e-324,
    // which is what two decimals show.
    EXPECT_EQ(FormatDouble(5e-324, 2, 0, false), Loc("4.94e-324"));
    // Digit counts beyond a double's precision only pad, within a bounded length.
    EXPECT_LT(FormatDouble(1.5, 100000, 100000, false).size(), 800);
    // Negative counts act as 0. One integer digit is still shown, so 1.5 rounds to "2" and has no
    // separator to localize.
    EXPECT_EQ(FormatDouble(1.5, -3, -3, false), QStringLiteral("2"));
}

// The printf form FormatDouble produced before it wrote its digits with std::to_chars: the
// reference its texts must match character for character.
QString PrintfFormatDouble(double x, int digits, int minDecimals, bool removeTrailingZeros)
{
    const int N = std::clamp(digits, 0, 340);
    const int M = std::clamp(minDecimals, 0, 340);
    char buf[512];
    const double ax = std::fabs(x);
    QString s;
    // Zero is kept out of the scientific branch although it is below 1e-4, and it never reaches a
    // logarithm. Infinity and NaN go in here: printf writes them without an "e", so the exponent
    // steps leave them as they are.
    if (x != 0.0 && (ax >= 1e6 || ax < 1e-4 || !std::isfinite(x))) {
        std::snprintf(buf, sizeof buf, "%.*e", N, x);
        s = QString::fromLatin1(buf);
        if (const qsizetype e = s.indexOf(u'e'); e >= 0) {
            qsizetype p = e + 1;
            if (p < s.size() && (s[p] == u'+' || s[p] == u'-'))
                ++p;
            qsizetype q = p;
            // printf writes at least two exponent digits; the leading zeros go, so "1.235e+06"
            // becomes "1.235e+6". Stopping one short of the end keeps the last digit in any case.
            while (q + 1 < s.size() && s[q] == u'0')
                ++q;
            s.remove(p, q - p);
            if (removeTrailingZeros) {
                // The removal above lay behind the "e", so the index e still points at it. Zeros
                // are taken from the end of the mantissa, then a bare point: "1.000e+6" becomes
                // "1e+6".
                qsizetype m = e;
                while (m > 0 && s[m - 1] == u'0')
                    --m;
                if (m > 0 && s[m - 1] == u'.')
                    --m;
                s.remove(m, e - m);
            }
        }
    } else {
        // e is the number of integer digits after rounding. It stays 0 for zero, so three digits
        // give "0.000", and it falls below 0 for small values: 0.005 gives -1, hence four decimals
        // and "0.0050".
        int e = 0;
        if (x != 0.0) {
            // k counts the integer digits before rounding; e counts them again after adding 0.49
            // of the last shown place, so that a carry into the next power of ten costs a decimal.
            // With N = 3, 99.97 has k = 2, 99.97 + 0.049 passes 100, e is 3 and the text is "100";
            // 99.94 + 0.049 does not, and "99.9" keeps its decimal.
            const double k = std::trunc(std::log10(ax) + 1.0);
            e = int(std::trunc(std::log10(ax + 0.49 * std::exp((k - N) * 2.30258509299)) + 1.0));
        }
        // The digits shown are the largest of N, the integer digits plus the minimum decimals, and
        // 1. For 12.3456 with N = 3 and M = 2 that is 4, which leaves two decimals.
        const int total = std::max({N, M + e, 1});
        std::snprintf(buf, sizeof buf, "%.*f", std::clamp(total - e, 0, 350), x);
        s = QString::fromLatin1(buf);
        // Without the test for a point, the zeros of a whole number would go too and "100" would
        // become "1".
        if (removeTrailingZeros && s.contains(u'.')) {
            qsizetype n = s.size();
            while (n > 0 && s[n - 1] == u'0')
                --n;
            if (n > 0 && s[n - 1] == u'.')
                --n;
            s.truncate(n);
        }
    }
    if (const qsizetype dot = s.lastIndexOf(u'.'); dot >= 0)
        s[dot] = GetUserDecimalSeparator();
    return s;
}

// Values where a shown digit rounds: halves at every position, the neighbours of each power of
// ten and of the scientific thresholds, the extremes of a double, signed zeros, non-finite values.
std::vector<double> EdgeValues()
{
    std::vector<double> v = {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308,
                             std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::nan(""), -std::nan(""), 0.125, 0.375, 2.5, 3.5, 0.045, 1.005, 2.675,
                             999.95, 9.9995, 99.995, 0.99995, 999999.5, 123456.5, 0.00012345};
    // Each power of ten is scaled by factors that end in 5 or sit just under a carry, and both
    // adjacent doubles are added, so that a result rounding the wrong way at a boundary shows up.
    // Both signs are included.
    for (int p = -14; p <= 14; ++p) {
        const double ten = std::pow(10.0, p);
        for (double m : {1.0, 0.5, 0.95, 0.995, 0.9995, 0.15, 0.25, 0.35, 0.45, 0.55, 0.65, 0.85, 9.5, 1.5}) {
            const double x = m * ten;
            for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, 1e308)}) {
                v.push_back(y);
                v.push_back(-y);
            }
        }
    }
    return v;
}

TEST_P(NumFormat, FormatDoubleWritesWhatPrintfWrote)
{
    std::vector<double> values = EdgeValues();
    // Random values over 24 orders of magnitude, of both signs, from a fixed seed.
    std::mt19937_64 random(20261219);
    std::uniform_real_distribution<double> exponent(-12.0, 12.0), mantissa(1.0, 10.0);
    for (int i = 0; i < 1000; ++i) {
        // The floor makes the power a whole one, so the leading digits come from the mantissa
        // alone and each order of magnitude is hit about equally often.
        const double x = mantissa(random) * std::pow(10.0, std::floor(exponent(random)));
        values.push_back(i % 2 ? -x : x);
    }
    // Short decimals as users type them and as unit conversions leave them.
    for (int i = 0; i < 600; ++i)
        values.push_back((i - 300) / 8.0 + i * 0.001);
    // Guards against loops that quietly compare too little: 4061 values times 13 digit counts, 7
    // decimal counts and 2 zero modes give 739102 comparisons.
    int compared = 0;
    for (double x : values)
        for (int digits : {0, 1, 2, 3, 4, 6, 8, 15, 17, 20, 340, -1, 100000})
            for (int decimals : {0, 1, 2, 5, 17, 340, -3})
                for (bool removeZeros : {false, true}) {
                    const QString expected = PrintfFormatDouble(x, digits, decimals, removeZeros);
                    // ASSERT ends the test at the first mismatch; EXPECT could print hundreds of
                    // thousands of failures for one fault.
                    ASSERT_EQ(FormatDouble(x, digits, decimals, removeZeros), expected)
                        << x << " " << digits << " " << decimals << " " << removeZeros;
                    ++compared;
                }
    EXPECT_GT(compared, 500000);
}

// A sheet formats the same values again and again, a few kinds of row in turn: a value asked
// for again, after others, gives the text it gave the first time, with the separator of the
// locale in force when it is asked again, and in the digits and decimals it is asked in.
TEST_P(NumFormat, FormatDoubleAskedAgainGivesTheSameText)
{
    // Zero and negative zero are both listed because they compare equal as doubles but differ in
    // text: the second keeps its minus sign, so a stored text may not be shared between them.
    std::vector<double> values = {0.0, -0.0, 5.0, 0.5, 12.345, 1234567.0, 2.5e-7, -99.97};
    for (int i = 0; i < 300; ++i)
        values.push_back(i * 0.37 + 0.001);
    // The arguments of one call with the reference text, computed once while the test's own locale
    // is in force.
    struct Asked {
        double x;
        int digits, decimals;
        bool removeZeros;
        QString text;
    };
    std::vector<Asked> asked;
    for (double x : values)
        for (int digits : {1, 3, 340, 100000})
            for (int decimals : {0, 2})
                for (bool removeZeros : {false, true})
                    asked.push_back({x, digits, decimals, removeZeros, PrintfFormatDouble(x, digits, decimals, removeZeros)});
    // Each pass in another order: the texts kept from one pass meet other values in the next.
    std::mt19937 random(248);
    for (int pass = 0; pass < 3; ++pass) {
        std::shuffle(asked.begin(), asked.end(), random);
        for (const Asked& a : asked) {
            // The result is bound by reference and used up before the next call, so the check does
            // not depend on how long the returned text stays unchanged.
            const QString& text = FormatDouble(a.x, a.digits, a.decimals, a.removeZeros);
            ASSERT_EQ(text, a.text) << "pass " << pass << ": " << a.x << " " << a.digits << " " << a.decimals << " "
                                    << a.removeZeros;
        }
    }
    // The other separator: the same values, their texts written anew.
    const QLocale here;
    QLocale::setDefault(QLocale(GetParam() == QLocale::German ? QLocale::English : QLocale::German,
                                QLocale::AnyTerritory));
    const QChar other = GetParam() == QLocale::German ? u'.' : u',';
    for (const Asked& a : asked) {
        QString expected = a.text;
        // A text holds at most one separator, so replacing m_Sep changes that one character and
        // the digits must stay the same.
        expected.replace(m_Sep, other);
        ASSERT_EQ(FormatDouble(a.x, a.digits, a.decimals, a.removeZeros), expected) << a.x;
    }
    QLocale::setDefault(here);
    // 0.5 with these arguments was just written with the other separator, so this shows that
    // switching back is noticed as well.
    EXPECT_EQ(FormatDouble(0.5, 3, 0, false), Loc("0.500"));
}

// The integer digits from tables against the two logarithms and the exponential they replace,
// where they can differ: beside every power of ten and every point where the last shown digit
// carries into the next power (a few units in the last place and the table's margin either
// side), and at random over the whole fixed range.
// A separator beyond Latin-1 (the Arabic one) goes into the text as it is, and a text written
// before stays what it was when the next one is made.
TEST(NumFormatSeparator, ASeparatorBeyondLatin1AndEarlierTextsStayWhole)
{
    // There is no fixture here, so the locale is restored by hand on both ways out. The checks are
    // EXPECTs, which do not return early, so the last line is reached even after a failure.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QChar sep = GetUserDecimalSeparator();
    // The case needs a separator that does not fit in one byte. The locale is restored first
    // because GTEST_SKIP returns from the test.
    if (sep.unicode() < 256) {
        QLocale::setDefault(saved);
        GTEST_SKIP() << "this Qt gives the Arabic locale a Latin-1 separator";
    }
    const struct {
        double x;
        int digits, decimals;
        bool removeZeros;
        const char* text;
    } cases[] = {{12.345, 3, 0, false, "12.3"}, {0.5, 3, 0, true, "0.5"}, {2.0, 3, 0, true, "2"},
                 {1234567.0, 3, 0, false, "1.235e+6"}, {1000000.0, 3, 0, true, "1e+6"}, {-2.5e-7, 2, 0, false, "-2.50e-7"}};
    for (const auto& c : cases) {
        QString expected = QString::fromLatin1(c.text);
        // Only the separator follows the locale; the digits are expected as ASCII even under the
        // Arabic one.
        expected.replace(u'.', sep);
        EXPECT_EQ(FormatDouble(c.x, c.digits, c.decimals, c.removeZeros), expected) << c.x;
    }
    QLocale::setDefault(QLocale::c());
    // first is an object of its own while second is bound to the returned text. The next call may
    // therefore not alter first, and second is copied into kept before the call after that.
    const QString first = FormatDouble(1.25, 3, 0, false);
    const QString& second = FormatDouble(37.5, 4, 0, false);
    EXPECT_EQ(first, QStringLiteral("1.25"));
    EXPECT_EQ(second, QStringLiteral("37.50"));
    const QString kept = second;
    EXPECT_EQ(FormatDouble(0.125, 1, 0, true), QStringLiteral("0.1"));
    EXPECT_EQ(kept, QStringLiteral("37.50")) << "a copy of the result keeps its text";
    QLocale::setDefault(saved);
}

TEST(NumFormatDigits, ShownIntegerDigitsAsTheLogarithmsGaveThem)
{
    // The same two formulas as in PrintfFormatDouble, for v > 0 and n digits, giving the count of
    // integer digits after rounding.
    const auto logarithms = [](double v, int n) {
        const double k = std::trunc(std::log10(v) + 1.0);
        return int(std::trunc(std::log10(v + 0.49 * std::exp((k - n) * 2.30258509299)) + 1.0));
    };
    // Adds x scaled by seven factors close to 1, and for each of these the four nearest doubles on
    // either side: 63 values per call.
    const auto around = [](double x, std::vector<double>& out) {
        for (double r : {1.0, 1 + 1e-9, 1 - 1e-9, 1 + 2e-9, 1 - 2e-9, 1 + 1e-12, 1 - 1e-12}) {
            double y = x * r;
            out.push_back(y);
            double up = y, down = y;
            for (int i = 0; i < 4; ++i) {
                up = std::nextafter(up, 1e308);
                down = std::nextafter(down, 0.0);
                out.push_back(up);
                out.push_back(down);
            }
        }
    };
    const std::vector<int> digitCounts = {0, 1, 2, 3, 4, 5, 6, 8, 10, 15, 17, 20, 340};
    std::vector<double> values;
    for (int p = -5; p <= 7; ++p) {
        const double ten = std::pow(10.0, p);
        around(ten, values);
        // A carry starts where v plus 0.49 of its last shown place reaches the power of ten: for
        // 100 and n = 3 that is 100 - 0.049 = 99.951, with shift 0. Truncation goes towards zero,
        // so below 1 the place can lie one higher: for 0.1 and n = 3 it is 0.1 - 0.00049 =
        // 0.09951, with shift 1.
        for (int n : digitCounts)
            for (int shift : {-1, 0, 1})
                around(ten - 0.49 * std::pow(10.0, p + shift - n), values);
    }
    std::mt19937_64 random(20261230);
    std::uniform_real_distribution<double> exponent(-4.0, 6.0);
    for (int i = 0; i < 20000; ++i)
        values.push_back(std::pow(10.0, exponent(random)));
    int compared = 0;
    for (double v : values) {
        // Keeps to the range FormatDouble writes without an exponent. The carry points for small n
        // can be negative, and their logarithm would be NaN; they are dropped here too.
        if (!(v >= 1e-4 && v < 1e6))
            continue;
        for (int n : digitCounts) {
            // Seventeen significant digits identify a double exactly, so a reported value can be
            // typed back in to repeat the failure.
            ASSERT_EQ(ShownIntegerDigits(v, n), logarithms(v, n)) << std::setprecision(17) << v << " " << n;
            ++compared;
        }
    }
    // Fails if the range filter above ever drops so much that the comparison means little.
    EXPECT_GT(compared, 300000);
}

TEST_P(NumFormat, FormatPhysValue)
{
    CUnitDatabase& db = CreateUnitDB();
    // Zero: digits and decimals limited to 1 each, whatever the unit asks.
    EXPECT_EQ(FormatPhysValue(PHYS_PRESSURE, 0.0, false, -1, -1, false), Loc("0.0"));
    // Five digits and four decimals are asked for, but zero still shows as "0.0". The last
    // argument keeps trailing zeros; the next check leaves it out and gets "0", so by default they
    // are removed.
    EXPECT_EQ(FormatPhysValue(PHYS_FLOW, 0.0, false, 5, 4, false), Loc("0.0"));
    EXPECT_EQ(FormatPhysValue(PHYS_FLOW, 0.0, false), QStringLiteral("0"));

    // Values go in as base units and are shown in the selected one: 12345 becomes 12.345 kPa, cut
    // to "12.3".
    db.SetDefaultUnitIndex(PHYS_DIFFPRESS, 1);
    EXPECT_EQ(FormatPhysValue(PHYS_DIFFPRESS, 12345.0, true), Loc("12.3 kPa"));
    EXPECT_EQ(FormatPhysValueShort(PHYS_DIFFPRESS, 10000.0), QStringLiteral("10"));
    db.SetDefaultUnitIndex(PHYS_FLOW, 2); // l/s: 3 digits, at least 2 decimals
    // The 0.5 l/s shown has no counted integer digit, so three digits mean three decimals. At
    // 12.3456 l/s the two-decimal minimum wins and gives four digits, "12.35".
    EXPECT_EQ(FormatPhysValue(PHYS_FLOW, 0.0005, true, -1, -1, false), Loc("0.500 l/s"));
    EXPECT_EQ(FormatPhysValue(PHYS_FLOW, 0.0123456, false, -1, -1, false), Loc("12.35"));
    // Another unit's defaults (m3/s: no minimum decimals), the current unit's value and name.
    EXPECT_EQ(FormatPhysValue(PHYS_FLOW, 0.0123456, true, -1, -1, false, 0), Loc("12.3 l/s"));
    db.SetDefaultUnitIndex(PHYS_TEMP, 1);
    // The literal is split because F is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(FormatPhysValue(PHYS_TEMP, 100.0, true), QString::fromUtf8("212 \xC2\xB0" "F"));
    db.SetDefaultUnitIndex(PHYS_PRESSURE, 0); // Pa: 0 significant digits
    EXPECT_EQ(FormatPhysValue(PHYS_PRESSURE, 150000.0, false), QStringLiteral("150000"));
}

// A text, the expected PARSE_ code and the expected number; value is not looked at when the result
// is PARSE_INVALID.
struct ParseCase {
    const char* text;
    int result;
    double value;
};

TEST_P(NumFormat, ParseDoubleAcceptsCommaAndPointAlike)
{
    // Blanks between digits are accepted, but two separators are not, so "1,000.5" is refused
    // rather than read as thousands. A tab may lead but not follow. 1e-200 and 1e200 are refused
    // although a double can hold them, while 1e-99 is accepted.
    const std::vector<ParseCase> cases = {
        {"1 234,5", PARSE_VALID, 1234.5}, {"1234.5", PARSE_VALID, 1234.5}, {"1,000.5", PARSE_INVALID, 0},
        {"12abc", PARSE_INVALID, 0},      {"   ", PARSE_EMPTY, 0},         {"", PARSE_EMPTY, 0},
        {"1e-200", PARSE_INVALID, 0},     {"1e200", PARSE_INVALID, 0},     {"1e400", PARSE_INVALID, 0},
        {"0", PARSE_VALID, 0},            {"5\t", PARSE_INVALID, 0},       {"\t5", PARSE_VALID, 5},
        {"-2,5e3", PARSE_VALID, -2500},   {"+.5", PARSE_VALID, 0.5},       {"1e-99", PARSE_VALID, 1e-99},
        {"inf", PARSE_INVALID, 0},        {"nan", PARSE_INVALID, 0},       {"-", PARSE_INVALID, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that an empty text really stores 0 and does not just leave the
        // variable alone.
        double v = -1;
        EXPECT_EQ(ParseDouble(QString::fromLatin1(c.text), v), c.result) << c.text;
        if (c.result != PARSE_INVALID) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // Non-ASCII digits are not numbers.
    double v = 0;
    EXPECT_EQ(ReadDoubleText(QString::fromUtf8("\xEF\xBC\x95"), v), PARSE_INVALID);

    // What is shown reads back.
    for (double x : {0.125, -3.75, 1234567.0, 0.00001234})
        EXPECT_EQ(ParseDouble(FormatDouble(x, 6, 0, true), v), PARSE_VALID) << x;
    // v still holds the last value of the loop. Its four significant digits fit in the six shown,
    // so nothing was lost on the way through text.
    EXPECT_DOUBLE_EQ(v, 0.00001234);
}

TEST_P(NumFormat, ReadPhysValueConvertsOnlyValidNumbers)
{
    CreateUnitDB().SetDefaultUnitIndex(PHYS_DIFFPRESS, 1);
    double v = 0;
    // Text is read in the selected unit and stored in the base one: 1.5 kPa becomes 1500. Either
    // separator works in both locales.
    EXPECT_EQ(ReadPhysValue(QStringLiteral("1,5"), PHYS_DIFFPRESS, v), PARSE_VALID);
    EXPECT_EQ(v, 1500.0);
    EXPECT_EQ(ReadPhysValueText(QStringLiteral("2.5"), PHYS_DIFFPRESS, v), PARSE_VALID);
    EXPECT_EQ(v, 2500.0);
    EXPECT_EQ(ReadPhysValueText(QStringLiteral(" "), PHYS_DIFFPRESS, v), PARSE_EMPTY);
    // v held 2500 before, so an empty text overwrites it with 0.
    EXPECT_EQ(v, 0.0);
    CreateUnitDB().SetDefaultUnitIndex(PHYS_TEMP, 1);
    EXPECT_EQ(ReadPhysValue(QStringLiteral("32"), PHYS_TEMP, v), PARSE_VALID);
    // Fahrenheit needs an offset and a factor, so the result may miss 0 by a rounding error.
    EXPECT_NEAR(v, 0.0, 1e-12);
}

TEST_P(NumFormat, ParseLong)
{
    // The limits are those of a signed 32-bit integer: -2147483648 is the last value accepted
    // below, and 2147483648 is one too many above. Blanks are ignored even between digits, so " 4
    // 2 " reads as 42.
    const std::vector<std::pair<const char*, int>> cases = {
        {"42", PARSE_VALID}, {" 4 2 ", PARSE_VALID},     {"-2147483648", PARSE_VALID}, {"4.2", PARSE_INVALID},
        {"4,2", PARSE_INVALID}, {"99999999999", PARSE_INVALID}, {"2147483648", PARSE_INVALID},
        {"", PARSE_EMPTY},   {"x", PARSE_INVALID},
    };
    for (const auto& [text, result] : cases) {
        qint32 v = -1;
        EXPECT_EQ(ParseLong(QString::fromLatin1(text), v), result) << text;
    }
    qint32 v = 0;
    ReadLongText(QStringLiteral(" 4 2 "), v);
    EXPECT_EQ(v, 42);
}

TEST_P(NumFormat, NumberPunctuation)
{
    EXPECT_EQ(GetNumberPunctuation(), Loc("-.-"));
}

TEST(NumFormatText, PlaceholderSubstitution)
{
    QString out;
    // Placeholders are filled one after another over the whole text: the %2 brought in by the
    // first argument is then replaced by "b". Text put in for %1 is not searched for %1 again, as
    // the next check shows.
    FormatString2(out, QStringLiteral("%1 of %2"), QStringLiteral("a%2"), QStringLiteral("b"));
    EXPECT_EQ(out, QStringLiteral("ab of b"));
    FormatString1(out, QStringLiteral("%1%1"), QStringLiteral("%1"));
    EXPECT_EQ(out, QStringLiteral("%1%1"));
    FormatString3(out, QStringLiteral("%3-%2-%1"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"));
    EXPECT_EQ(out, QStringLiteral("z-y-x"));
    out = QStringLiteral("%1!");
    // The same string is format and output, so the format must not be lost before it has been
    // read.
    FormatString1(out, out, QStringLiteral("hi"));
    EXPECT_EQ(out, QStringLiteral("hi!"));

    AppServices().SetLocalizedString(990001, QStringLiteral("Valve %1 needs %2 at %3"));
    // The third argument is put in last, after %1 has been dealt with, so its "%1" stays as text.
    FormatStringById3(out, 990001, QStringLiteral("V1"), QStringLiteral("10 kPa"), QStringLiteral("%1"));
    EXPECT_EQ(out, QStringLiteral("Valve V1 needs 10 kPa at %1"));
    FormatStringById1(out, 990002, QStringLiteral("x"));
    // No text was set for this id here. out still held the sentence from before, so the call must
    // have cleared it.
    EXPECT_TRUE(out.isEmpty());
}

TEST(NumFormatText, HexBytes)
{
    EXPECT_EQ(ByteToHex(10), QStringLiteral("0A"));
    EXPECT_EQ(ByteToHex(255), QStringLiteral("FF"));
    // -1 marks texts that must be refused: exactly two hex digits are needed, with no sign or
    // blank. The colon is tried because it follows "9" in ASCII, where a loose range test would
    // let it through.
    const std::vector<std::pair<const char*, int>> cases = {
        {"3F", 63}, {"3f", 63}, {"00", 0}, {"ff", 255}, {"Ab", 171}, {"9a", 154},
        {"G0", -1}, {"3:", -1}, {"-1", -1}, {"3", -1}, {"", -1},  {" 1", -1},
    };
    for (const auto& [text, want] : cases) {
        // 7 is a marker: a refused text must leave the byte as it was.
        quint8 b = 7;
        const bool ok = HexToByte(QString::fromLatin1(text), b);
        EXPECT_EQ(ok, want >= 0) << text;
        EXPECT_EQ(int(b), want >= 0 ? want : 7) << text;
    }
    for (int i = 0; i < 256; ++i) {
        quint8 b = 0;
        ASSERT_TRUE(HexToByte(ByteToHex(quint8(i)), b));
        EXPECT_EQ(b, i);
    }
}

TEST(NumFormatText, CompareText)
{
    // The order is by code unit and not by alphabet, so "B" (0x42) comes before "a" (0x61). The
    // result is exactly -1, 0 or 1, not just a sign.
    const std::vector<std::tuple<const char*, const char*, int>> cases = {
        {"", "x", -1}, {"x", "", 1}, {"", "", 0}, {"B", "a", -1}, {"a", "B", 1},
        {"abc", "abc", 0}, {"ab", "abc", -1}, {"abd", "abc", 1},
    };
    for (const auto& [a, b, want] : cases)
        EXPECT_EQ(CompareText(QString::fromLatin1(a), QString::fromLatin1(b)), want) << a << " " << b;
    EXPECT_EQ(CompareText(QString(), QStringLiteral("x")), -1);
    // Code units compare unsigned: U+FFFD sorts after ASCII.
    EXPECT_EQ(CompareText(QString(QChar(0xFFFD)), QStringLiteral("z")), 1);
}

TEST(NumFormatText, CodePages)
{
    const QString eAcute = QString::fromUtf8("caf\xC3\xA9");
    EXPECT_EQ(WideToMultiByteAlloc(1252, eAcute).value(), QByteArray("caf\xE9"));
    EXPECT_EQ(MultiByteToWideAlloc(1252, QByteArray("caf\xE9")).value(), eAcute);
    const QString oDouble = QString::fromUtf8("\xC5\x91"); // o with double acute: 0x8B in 852
    EXPECT_EQ(WideToMultiByteAlloc(852, oDouble).value(), QByteArray("\x8B"));
    EXPECT_EQ(MultiByteToWideAlloc(852, QByteArray("\x8B")).value(), oDouble);
    EXPECT_EQ(MultiByteToWideAlloc(65001, QByteArray("\xC5\x91")).value(), oDouble);

    // A null input and an unknown code page give no value, whereas an empty but non-null array
    // gives an empty text. Callers have to keep the two apart.
    EXPECT_FALSE(MultiByteToWideAlloc(1252, QByteArray()).has_value());
    EXPECT_FALSE(WideToMultiByteAlloc(1252, QString()).has_value());
    EXPECT_FALSE(MultiByteToWideAlloc(4711, QByteArray("a")).has_value());
    const auto empty = MultiByteToWideAlloc(1252, QByteArray(""));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());

    // What the code page lacks is replaced, not dropped: one "?" per character (a surrogate pair
    // is one), one U+FFFD per undecodable byte.
    const QString mixed = QString::fromUtf8("a\xE2\x82\xAC" "b\xF0\x9F\x98\x80" "c");
    EXPECT_EQ(WideToMultiByteAlloc(852, mixed).value(), QByteArray("a?b?c"));
    EXPECT_EQ(MultiByteToWideAlloc(65001, QByteArray("a\xFF" "b")).value(), QString::fromUtf8("a\xEF\xBF\xBD" "b"));
    const QString longText(5000, QChar(0x0151));
    // A long text must come through whole, here with one byte for each of the 5000 characters.
    EXPECT_EQ(WideToMultiByteAlloc(852, longText).value(), QByteArray(5000, '\x8B'));
}

TEST(NumFormatText, KvsLabel)
{
    AppServices().SetLocalizedString(21713, QStringLiteral("Cv"));
    AppServices().SetLocalizedString(21680, QStringLiteral("Kvs"));
    // Without a unit database there is no selected unit to choose a label by, so the label is
    // empty. The reference db is fetched only after this deletion.
    DeleteUnitDB();
    EXPECT_TRUE(GetKvsLabel().isEmpty());
    CUnitDatabase& db = CreateUnitDB();
    EXPECT_EQ(GetKvsLabel(), QStringLiteral("Kvs"));
    // The label follows the unit selected for PHYS_VALVCOEFF. The reset at the end keeps this
    // choice from reaching later tests.
    db.SetDefaultUnitIndex(PHYS_VALVCOEFF, 1);
    EXPECT_EQ(GetKvsLabel(), QStringLiteral("Cv"));
    db.ResetDefaultUnits();
}

// The whole-text readers give what a classic-locale stream gives, result and value, for the
// texts where hand-written number parsing usually goes wrong.
TEST(NumFormatText, WholeNumbersReadAsTheClassicStream)
{
    const char* cases[] = {"0", "12", "-7", "+5", "  42", "\t\n3.5", "42 ", "12mm", "", "   ", "-", "+", ".",
                           ".5", "5.", "-.5e-3", "1e5", "1E+5", "1e", "1e+", "1.e3", ".e5", "e5", "1.2.3", "1e5x",
                           "1e5.5", "0x1A", "007", "-0", "inf", "nan", "1e400", "-1e400", "1e-400", "2147483647",
                           "2147483648", "-2147483648", "-2147483649", "99999999999999999999", "1,5", "1-2",
                           "12345678901234567890123456789012345678901234567890123456789012345678901234567890.5"};
    for (const char* c : cases) {
        // 77 is a marker: on an empty or blank text the stream stops before reading and leaves it,
        // while on "-" it stores 0. The readers must do the same in each case.
        double want = 77.0, got = 77.0;
        std::istringstream d(c);
        d.imbue(std::locale::classic());
        // The peek demands that the whole text was used: "42 " and "12mm" yield a number but count
        // as failures because something follows it.
        const bool dOk = bool(d >> want) && d.peek() == std::char_traits<char>::eof();
        EXPECT_EQ(ReadWholeDouble(QString::fromLatin1(c), got), dOk) << c;
        // Comparing bytes tells -0.0 from 0.0, which == would not.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << c << ": " << got << " for " << want;
        int wantInt = 77, gotInt = 77;
        std::istringstream i(c);
        i.imbue(std::locale::classic());
        const bool iOk = bool(i >> wantInt) && i.peek() == std::char_traits<char>::eof();
        EXPECT_EQ(ReadWholeInt(QString::fromLatin1(c), gotInt), iOk) << c;
        // The value is compared after a failure too: "12mm" still stores 12, and "2147483648"
        // stores the largest int.
        EXPECT_EQ(gotInt, wantInt) << c;
    }
    // A character outside ASCII is never part of a number, nor white space.
    double v = 0;
    EXPECT_FALSE(ReadWholeDouble(QStringLiteral("\u00A012"), v));
    EXPECT_FALSE(ReadWholeDouble(QStringLiteral("1\u00B2"), v));
    int k = 0;
    EXPECT_FALSE(ReadWholeInt(QStringLiteral("\uFF11"), k));
}

} // namespace
