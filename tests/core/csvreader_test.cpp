/*
 * Checks a CSV parser that hands out one row at a time until it returns null. ReadRows gathers a
 * whole text into lists of fields, and a table of named cases compares these with the expected
 * rows. Separate tests cover the choice of delimiter, null arguments and rows or fields of unusual
 * size. The caller owns both the parser and each row and has to free them.
 */
#include "core/csvreader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <vector>

namespace {

// Lets a unique_ptr release the parser through its own free function, even when a test leaves
// early.
struct ParserDeleter {
    void operator()(CsvParser* p) const { CsvParserFree(p); }
};
using ParserPtr = std::unique_ptr<CsvParser, ParserDeleter>;

// Every row of the text, as its fields.
std::vector<QStringList> ReadRows(const QString& text, const QString& delimiter = QStringLiteral(";"))
{
    ParserPtr parser(CsvParserCreate(text, delimiter, false));
    std::vector<QStringList> rows;
    while (CsvRow* row = CsvParserNextRow(parser.get())) {
        EXPECT_EQ(CsvRowGetFieldCount(row), CsvRowGetFields(row).size());
        // The fields go into the result before the row is freed, as the row may not be used
        // afterwards.
        rows.push_back(CsvRowGetFields(row));
        CsvRowFree(row);
    }
    // Exhausted stays exhausted.
    EXPECT_EQ(CsvParserNextRow(parser.get()), nullptr);
    return rows;
}

struct CsvCase {
    const char* name;
    QString text;
    std::vector<QStringList> rows;
};

// GoogleTest finds this function by the type of its argument and prints the case name in place of
// raw bytes. It has to stay in the same namespace as CsvCase.
void PrintTo(const CsvCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvReaderCases : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvReaderCases, SplitsRowsAndFields)
{
    const CsvCase& c = GetParam();
    EXPECT_EQ(ReadRows(c.text), c.rows) << c.name;
}

const QString kQuote = QStringLiteral("\"");

// Inside quotes, delimiters and line ends are plain text and a doubled quote stands for one:
// "b""bb" is read as b"bb. A line end after the last row starts no new row, but an empty line in
// between is a row with one empty field. A delimiter at the end adds an empty field.
INSTANTIATE_TEST_SUITE_P(
    Rows, CsvReaderCases,
    ::testing::Values(
        CsvCase{"two lines CR LF", QStringLiteral("a;b;c\r\nd;e;f\r\n"), {{"a", "b", "c"}, {"d", "e", "f"}}},
        CsvCase{"no final line end", QStringLiteral("a;b;c\r\nd;e;f"), {{"a", "b", "c"}, {"d", "e", "f"}}},
        CsvCase{"quoted delimiter and CR LF", QStringLiteral("\"a;aa\";\"b\r\nbb\";\"ccc\""),
                {{"a;aa", "b\r\nbb", "ccc"}}},
        CsvCase{"doubled quote", QStringLiteral("\"b\"\"bb\""), {{"b\"bb"}}},
        CsvCase{"quoted quote at start", QStringLiteral("\"\"\"a\""), {{"\"a"}}},
        CsvCase{"empty quoted field at the end", QStringLiteral("\"a\";\"b\";\"\""), {{"a", "b", ""}}},
        CsvCase{"empty line", QStringLiteral("a\r\n\r\nb"), {{"a"}, {""}, {"b"}}},
        CsvCase{"trailing delimiter", QStringLiteral("a;b;\r\n"), {{"a", "b", ""}}},
        CsvCase{"trailing delimiter at end of text", QStringLiteral("a;b;"), {{"a", "b", ""}}},
        CsvCase{"bom skipped", QStringLiteral("\uFEFFa;b"), {{"a", "b"}}},
        // Built from UTF-16 literals: conversion from 8-bit text would drop the mark itself.
        CsvCase{"bom only at the start", QStringLiteral("a;\uFEFFb"), {{QStringLiteral("a"), QStringLiteral("\uFEFFb")}}},
        CsvCase{"quoted field after bom", QStringLiteral("\uFEFF\"x;y\";z"), {{"x;y", "z"}}},
        CsvCase{"lone opening quote at the end", QStringLiteral("a;\""), {{"a", ""}}},
        CsvCase{"empty text", QString(QStringLiteral("")), {}}),
    [](const ::testing::TestParamInfo<CsvCase>& info) {
        std::string n = info.param.name;
        // Test names may hold only letters, digits and underscores, so "two lines CR LF" becomes
        // two_lines_CR_LF. Case names must remain distinct after this change.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(CsvReader, CommaIsTheDefaultDelimiter)
{
    // A null delimiter stands for a comma, which leaves the semicolon as ordinary text. Of a
    // longer delimiter such as ";x" only the first character counts.
    EXPECT_EQ(ReadRows(QStringLiteral("a,b;c"), QString()), (std::vector<QStringList>{{"a", "b;c"}}));
    EXPECT_EQ(ReadRows(QStringLiteral("a,b;c"), QStringLiteral(";x")), (std::vector<QStringList>{{"a,b", "c"}}));
}

TEST(CsvReader, UnusableDelimiterOrNoTextGivesNothing)
{
    // Line ends and the quote already have a meaning in the text, so they can't separate fields.
    // The parser then yields no rows instead of splitting wrongly.
    for (const QString& d : {QString(QStringLiteral("")), QStringLiteral("\n"), QStringLiteral("\r"), kQuote}) {
        ParserPtr parser(CsvParserCreate(QStringLiteral("a;b"), d, false));
        EXPECT_EQ(CsvParserNextRow(parser.get()), nullptr) << d.toStdString();
    }
    ParserPtr noText(CsvParserCreate(QString(), QStringLiteral(";"), false));
    EXPECT_EQ(CsvParserNextRow(noText.get()), nullptr);
    // Null parsers and rows are accepted throughout, so callers need no checks of their own before
    // asking or freeing.
    EXPECT_EQ(CsvParserNextRow(nullptr), nullptr);
    CsvParserFree(nullptr);
    EXPECT_EQ(CsvRowGetFieldCount(nullptr), 0);
    EXPECT_TRUE(CsvRowGetFields(nullptr).isEmpty());
}

TEST(CsvReader, RowsWiderThanSixtyFourFieldsKeepEveryField)
{
    QStringList expected;
    // Each field holds its own index, so a lost or shifted field shows up in the comparison. The
    // short second row shows that parsing goes on properly after the wide one.
    for (int i = 0; i < 200; ++i)
        expected << QString::number(i);
    const auto rows = ReadRows(expected.join(QLatin1Char(';')) + QStringLiteral("\r\nend"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], expected);
    EXPECT_EQ(rows[1], QStringList{QStringLiteral("end")});
}

TEST(CsvReader, LongFieldsAreKeptWhole)
{
    const QString longText(5000, QLatin1Char('x'));
    // The placeholder occurs twice, so one argument fills a quoted and an unquoted field and both
    // ways of reading a field meet the long text.
    const auto rows = ReadRows(QStringLiteral("\"%1\";%1").arg(longText));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (QStringList{longText, longText}));
}

} // namespace
