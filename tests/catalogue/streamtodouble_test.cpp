/*
 * Runs tables of texts through StreamToDouble and StreamToInt, which accept a number only if it
 * reaches to the end of the text. Leading blanks pass; trailing blanks, units, a decimal comma and
 * values out of range are refused.
 */
#include "catalogue/streamtodouble.h"

#include <gtest/gtest.h>

TEST(StreamToDouble, OnlyAWholeNumberCounts)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1600000", true, 1600000}, {"  12.5", true, 12.5}, {"-0.25", true, -0.25}, {"1e5", true, 100000},
        {"12.5 ", false, 0},        {"12.5mm", false, 0},   {"", false, 0},          {"abc", false, 0},
        {"1,5", false, 0},          {"1e999", false, 0},    {"PN\u00a016", false, 0},
    };
    for (const Case& c : cases) {
        // Differs from every expected value; what the variable holds after a refusal is not
        // checked.
        double v = -1;
        EXPECT_EQ(StreamToDouble(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(StreamToInt, OnlyAWholeIntegerCounts)
{
    // 2147483647 is the largest 32-bit integer and passes, 99999999999 no longer fits.
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"42", true, 42},    {"-7", true, -7},      {"+3", true, 3},   {" 15", true, 15},
        {"4.2", false, 0},   {"15 ", false, 0},     {"", false, 0},    {"99999999999", false, 0},
        {"2147483647", true, 2147483647},           {"0x1A", false, 0},
    };
    for (const Case& c : cases) {
        int v = -1;
        EXPECT_EQ(StreamToInt(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}
