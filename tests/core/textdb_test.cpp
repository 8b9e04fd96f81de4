/*
 * Exercises the text-database reader from single lines up to a whole catalogue. The texts become
 * UTF-16 streams in memory; ReadDbTextLine drops comments and blanks and counts lines, the value
 * functions parse what it yields, and the object reader fills a CDataBase from it. Problems go to
 * the report attached to the stream or else to Qt's message handler, where WarningCapture collects
 * them, so a capture must exist before the reading begins. Several tests run a quick path against
 * a plain one, or against from_chars, and demand the same result.
 */
#include "core/database.h"
#include "core/readreport.h"
#include "core/table.h"
#include "core/textdb.h"
#include "test_classes.h"
#include "test_support.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstring>
#include <random>
#include <gtest/gtest.h>
#include <iterator>

namespace {
// Reads until the null string that marks the end of the text. The test is isNull and not isEmpty,
// because the end is told by a null string alone. The line counter is thrown away.
QStringList ReadAllLines(CBinIStream& in)
{
    int counter = 0;
    QStringList lines;
    for (QString l = ReadDbTextLine(in, counter); !l.isNull(); l = ReadDbTextLine(in, counter))
        lines.append(l);
    return lines;
}

QStringList ReadAllLines(const QByteArray& bytes)
{
    CBinIStream in(bytes);
    return ReadAllLines(in);
}

// The catalogue's main file in small: constants, tables, an ordered table naming a child before
// it exists, the instrument flag, a skipped object with nested blocks, refused objects whose
// bodies look like object lines, comments, quoted blanks and the closing root line.
const char* const kMainFile = R"(// Demonstration catalogue, main file
KELDB(4.5.2.1)
##FLAG_A=4
## FLAG_B = 1    // blanks are dropped
##NEG=-12abc
new:CTable(ROOT_TABLE)
{
"Catalogue root"
}
new:CTableOrdered(PIPE_TAB)->ROOT_TABLE
{
	{
	"IDS_PIPES"
	PIPE_9          // named before its object exists
	}
	5
}
  new: CTestItem ( PIPE_1\1 )->PIPE_TAB   // instrument flag
{
	"Steel  pipe	1/2"
}
new:CTestItem(PIPE_2\0)->PIPE_TAB
{
"Copper // the rest is a comment, quotes or not"
}
*new:CTable(OLD_TAB)->ROOT_TABLE
{
"Old"
{
new:CTestItem(INSIDE_SKIPPED)
}
}
new:CUnknownClass(STRANGE)->ROOT_TABLE
{
{
KELDB(WRONG_END)
}
}
new:CTestItem(PIPE_1)->PIPE_TAB
{
new:CTestItem(FROM_DUPLICATE)
}
new:CTestItem(ID_OF_TWENTY_FOUR_CHARS4)
Inherited(PIPE_1)
{
}
}
new:CTestItem(LOOSE)->NO_SUCH_TAB
{
loose
}
new:CData(PLAIN)->ROOT_TABLE
new:CTestItem(PIPE_9)->ROOT_TABLE
{
nine
}
new:CTestItem(NOT_IN_ITEM)->PIPE_1
{
x
}
KELDB(ROOT_TABLE)
)";
} // namespace

TEST(TextDbLine, Syntax)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"  new: CDB_Pipe ( PIPE_1 )->PIPE_TAB  // comment", "new:CDB_Pipe(PIPE_1)->PIPE_TAB"},
        {"\"a  b\"", "\"a  b\""},
        {"\"a\tb\"", "\"ab\""},
        {"\"q // c\"", "\"q"},
        {"x / y", "x/y"},
        {"a\r", "a"},
    };
    // Blanks are dropped outside quotes only, tabs inside them too, and a comment starts even
    // inside quotes: "q // c" leaves the opening quote and the q, with the blank before the
    // slashes trimmed.
    for (const Case& c : cases)
        EXPECT_EQ(ReadAllLines(Utf16File(QString::fromUtf8(c.in) + u'\n')), QStringList{QString::fromUtf8(c.out)}) << c.in;

    // Empty and comment-only lines are skipped; a last line without line end still counts, a
    // last comment without one does not.
    EXPECT_EQ(ReadAllLines(Utf16File(QStringLiteral("\n  \n// c\nA\n\t\nB"), true, false)),
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(ReadAllLines(Utf16File(QStringLiteral("A\n// end"))), QStringList{QStringLiteral("A")});
    // A missing byte-order mark costs the first character.
    EXPECT_EQ(ReadAllLines(Utf16File(QStringLiteral("ABC\n"), false)), QStringList{QStringLiteral("BC")});

    // The counter follows the lines of the source and not the lines returned: B stands on the
    // third line, behind an empty one, so it goes from 1 to 3.
    CBinIStream in = Utf16Stream(QStringLiteral("A\n\nB\n"));
    int counter = 0;
    ReadDbTextLine(in, counter);
    EXPECT_EQ(counter, 1);
    ReadDbTextLine(in, counter);
    EXPECT_EQ(counter, 3);
    EXPECT_TRUE(ReadDbTextLine(in, counter).isNull());
}

// The lines most sources are made of come from static text, comments and over-long lines are
// passed over to their line end: each still reads as the syntax says.
TEST(TextDbLine, CommonLinesCommentsAndLineEnds)
{
    struct Case {
        const char* in;
        QStringList out;
    } cases[] = {
        {"{\n}\n0\n1\nNO_ID\n\"\"\n", {"{", "}", "0", "1", "NO_ID", "\"\""}},
        {"\t NO_ID \r\n\t\t0\t\r\n", {"NO_ID", "0"}},
        {"{}\n 0 1\nNO_ID2\n\"\"\"\n", {"{}", "01", "NO_ID2", "\"\"\""}},
        {"x // c \" q\ny\n", {"x", "y"}},
        {"a/\n/b\n//\n", {"a/", "/b"}},
        {"\"a // b\"\nc", {"\"a", "c"}},
        {"a\"b c\nd e\n", {"a\"b c", "de"}},
    };
    // Beside the common lines stand near misses such as "{}", "0 1", "NO_ID2" and three quotes,
    // which must not be taken for them. A slash ending one line and a slash starting the next make
    // no comment, and an open quote ends with its line: "d e" after it loses its blank.
    for (const Case& c : cases)
        EXPECT_EQ(ReadAllLines(Utf16File(QString::fromUtf8(c.in), true, false)), c.out) << c.in;
}

TEST(TextDbLine, OverLongLineIsCutAndReported)
{
    WarningCapture warnings;
    // The part beyond the limit, comment included, is read over up to the line end. Were it left
    // in the stream, it would come back as a line of its own before "next".
    const QStringList lines = ReadAllLines(Utf16File(QStringLiteral("first\n") + QString(1500, u'x') + QStringLiteral("//c\nnext\n")));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QString(kMaxDbTextLine, u'x'));
    EXPECT_EQ(lines[2], QStringLiteral("next"));
    EXPECT_TRUE(warnings.Contains(QStringLiteral("line 2: line longer than 1023")));
}

// Runs of plain units are taken several at a time: a unit the syntax acts on is found at
// every place of such a run, plain units next to it in value (and above 0x7FFF) stay, and the
// cut at 1,023 units falls where it should whatever the run's alignment.
TEST(TextDbLine, UnitsActedOnAreFoundAtEveryPlaceOfARun)
{
    // '#' (0x23) follows the quote (0x22), and '.' (0x2E) and '0' (0x30) enclose the slash (0x2F).
    // 0x7FFF, 0x8000 and 0xFFFF would expose a comparison that treats units as signed.
    const char16_t plainUnits[] = {u'#', u'.', u'0', u'z', u'\u00e9', u'\u7fff', u'\u8000', u'\uffff', u'A', u'$'};
    // Gives n units from the table above, starting at place from and wrapping round at its end, so
    // that different starts put different neighbours beside the special part.
    const auto plain = [&](int n, int from) {
        QString t;
        for (int i = 0; i < n; ++i)
            t.append(QChar(plainUnits[(from + i) % std::size(plainUnits)]));
        return t;
    };
    struct Case {
        const char* special;
        const char* out; // what the special part gives between the two runs; null: the line ends there
    } specials[] = {
        {"\t", ""}, {" ", ""}, {"\" \"", "\" \""}, {"/", "/"}, {"//c", nullptr}, {"\r", "\r"}, {"!", "!"},
        {"\"a b  c\td e f g h i\"", "\"a b  cd e f g h i\""}, {"\" / \"x y", "\" / \"xy"},
    };
    for (const Case& c : specials) {
        // The special part moves through 18 places while the plain units around it stay 19 in all.
        // The tab in front of each line shifts the run by one more unit.
        for (int before = 0; before <= 17; ++before) {
            const QString a = plain(before, before);
            const QString b = plain(19 - before, 3);
            const QString special = QString::fromUtf8(c.special);
            // A line is trimmed as a whole: a blank it begins with goes.
            const QString expected = (c.out ? a + QString::fromUtf8(c.out) + b : a).trimmed();
            // A line left empty is no line.
            const QStringList lines = expected.isEmpty() ? QStringList{QStringLiteral("next")}
                                                         : QStringList{expected, QStringLiteral("next")};
            EXPECT_EQ(ReadAllLines(Utf16File(u'\t' + a + special + b + QStringLiteral("\nnext\n"), true, false)), lines)
                << c.special << " after " << before;
        }
    }
    // The lengths lie on both sides of the limit: 1023 units come back whole and without a report,
    // 1024 lose one unit and are reported. The tab in front does not count, as it is dropped.
    for (int length = 1010; length <= 1034; ++length) {
        // The constructor empties the shared list of messages, so a report for one length cannot
        // be counted for the next.
        WarningCapture warnings;
        const QStringList lines = ReadAllLines(Utf16File(u'\t' + plain(length, 0) + QStringLiteral("\nnext\n"), true, false));
        EXPECT_EQ(lines, (QStringList{plain(std::min(length, kMaxDbTextLine), 0), QStringLiteral("next")})) << length;
        EXPECT_EQ(warnings.Contains(QStringLiteral("line longer than")), length > kMaxDbTextLine) << length;
    }
}

TEST(TextDbLine, HalfACodeUnitAtTheEndEndsTheTextAndFailsTheStream)
{
    QByteArray bytes = Utf16File(QStringLiteral("A\nB"));
    bytes.append('\x01');
    CBinIStream in(bytes);
    int counter = 0;
    EXPECT_EQ(ReadDbTextLine(in, counter), QStringLiteral("A"));
    // The failure belongs to the read that meets the half unit. The line before it leaves the
    // stream good, and B is still returned although its read fails the stream.
    EXPECT_FALSE(in.Fail());
    EXPECT_EQ(ReadDbTextLine(in, counter), QStringLiteral("B"));
    EXPECT_TRUE(in.Fail());
    EXPECT_TRUE(ReadDbTextLine(in, counter).isNull());
    // B has no line end, so it does not raise the counter.
    EXPECT_EQ(counter, 1);
}

// Lines cut ahead give a reader what it would read in place: the same texts, counters, places,
// reports and failures, whether it reads them in order, reads some with tabs kept, or goes back.
TEST(TextDbLine, LinesCutAheadReadAsLinesReadInPlace)
{
    QByteArray odd = Utf16File(QStringLiteral("A\n\tB\n"));
    odd.append('\x01');
    // The sources bring together what may go wrong when lines are cut ahead: a last line without
    // an end, tabs inside quotes, a line over the limit, a missing byte-order mark, half a unit at
    // the end, a single byte and no bytes at all.
    const QByteArray sources[] = {
        Utf16File(QString::fromUtf8(kMainFile), true, false),
        Utf16File(QStringLiteral("\n  \n// c\nA\n\t\nB"), true, false),
        Utf16File(QStringLiteral("a\tb\r\n\t\"x\ty\"\n\n\nlast")),
        Utf16File(QStringLiteral("first\n") + QString(1500, u'x') + QStringLiteral("\nnext\n\tafter\n")),
        Utf16File(QStringLiteral("ABC\nD\n"), false),
        odd,
        QByteArray("\xff"),
        QByteArray(),
    };
    // How the reader goes: every line in order; every third with tabs kept; each line read twice
    // (back to where it began).
    enum class EWay { InOrder, TabsKeptAtTimes, Again };
    struct SRead {
        QStringList lines;
        QList<qsizetype> places;
        QList<int> counters;
        QStringList reports;
        bool failed;
    };
    // Reads the same bytes with or without the lines cut ahead and records all that a caller can
    // see. The CDbTextLinesAhead object is declared before the stream that points to it, so it is
    // destroyed after it.
    const auto read = [](const QByteArray& bytes, EWay way, bool ahead) {
        CDbTextLinesAhead lines(bytes);
        CBinIStream in(bytes);
        CReadReport report;
        in.SetReport(&report);
        if (ahead)
            in.SetLinesAhead(&lines);
        SRead r;
        int counter = 0;
        // At most 40 reads are made, so of the catalogue text only the first part is compared, and
        // half as many lines when each is read twice.
        for (int i = 0; i < 40; ++i) {
            const qsizetype from = in.Pos();
            const int before = counter;
            // The third argument says whether tabs are dropped. In the mixed way reads 1, 4, 7 and
            // so on keep them, so the reader has to change between both forms in the middle of a
            // text.
            QString l = ReadDbTextLine(in, counter, !(way == EWay::TabsKeptAtTimes && i % 3 == 1));
            if (way == EWay::Again && !l.isNull() && i % 2 == 0) {
                // Place and counter go back together. With the place alone, the line would be
                // counted twice.
                in.Seek(from);
                counter = before;
            }
            r.places.append(in.Pos());
            r.counters.append(counter);
            if (l.isNull())
                break;
            r.lines.append(l);
        }
        r.reports = report.Lines();
        r.failed = in.Fail();
        return r;
    };
    for (size_t s = 0; s < std::size(sources); ++s) {
        for (EWay way : {EWay::InOrder, EWay::TabsKeptAtTimes, EWay::Again}) {
            const SRead inPlace = read(sources[s], way, false);
            const SRead cut = read(sources[s], way, true);
            EXPECT_EQ(cut.lines, inPlace.lines) << s << " " << int(way);
            // Equal texts are not enough: a line handed out from the store must also move the
            // stream to where reading it in place would, as whatever is read next starts there.
            EXPECT_EQ(cut.places, inPlace.places) << s << " " << int(way);
            EXPECT_EQ(cut.counters, inPlace.counters) << s << " " << int(way);
            EXPECT_EQ(cut.reports, inPlace.reports) << s << " " << int(way);
            EXPECT_EQ(cut.failed, inPlace.failed) << s << " " << int(way);
        }
    }
    // Most lines of a source are cut ahead; the over-long one is left to be read in place.
    EXPECT_EQ(CDbTextLinesAhead(sources[1]).Count(), 2);
    EXPECT_EQ(CDbTextLinesAhead(sources[3]).Count(), 3);
}

TEST(TextDbValues, DoublesAndIntegers)
{
    struct DCase {
        const char* line;
        bool ok;
        double value;
    } doubles[] = {
        {"1.5", true, 1.5},         {"-2e-3", true, -2e-3},      {"+3", true, 3.0},
        {"DBL_MAX", true, DBL_MAX}, {"dbl_max", true, DBL_MAX},  {"DBL_MIN", true, DBL_MIN},
        {"1.5x", false, 0},         {"abc", false, 0},           {"1e999", false, 0},
        {"1,5", false, 0},          {"+-1", false, 0},
    };
    for (const DCase& c : doubles) {
        CBinIStream in = Utf16Stream(QString::fromUtf8(c.line) + u'\n');
        int counter = 0;
        // The 42 shows that a line that is no number leaves the caller's variable untouched.
        // Trailing characters, a decimal comma, two signs and a value beyond the range of double
        // all count as failures.
        double v = 42;
        EXPECT_EQ(ReadDbTextDouble(in, v, counter), c.ok) << c.line;
        EXPECT_EQ(v, c.ok ? c.value : 42.0) << c.line;
    }
    struct ICase {
        const char* line;
        bool ok;
        int value;
    } ints[] = {
        {"INT_MIN", true, INT_MIN}, {"int_max", true, INT_MAX}, {"42", true, 42},  {"-42", true, -42},
        {"+7", true, 7},            {"12a", false, 0},          {"1.0", false, 0}, {"4294967295", true, -1},
        {"4294967296", false, 0},   {"-2147483649", false, 0},  {"99999999999999999999", false, 0},
    };
    // Unsigned 32-bit values are taken and keep their bits: 4294967295 becomes -1, while
    // 4294967296 needs a 33rd bit and is refused. Below zero the limit is INT_MIN, so -2147483649
    // fails.
    for (const ICase& c : ints) {
        CBinIStream in = Utf16Stream(QString::fromUtf8(c.line) + u'\n');
        int counter = 0;
        int v = 42;
        EXPECT_EQ(ReadDbTextInt(in, v, counter), c.ok) << c.line;
        EXPECT_EQ(v, c.ok ? c.value : 42) << c.line;
    }
    // This stream holds a byte-order mark and no line; both readers have to report that as a
    // failure and not as zero.
    CBinIStream empty = Utf16Stream(QString());
    int counter = 0, i = 0;
    double d = 0;
    EXPECT_FALSE(ReadDbTextInt(empty, i, counter));
    EXPECT_FALSE(ReadDbTextDouble(empty, d, counter));
}

TEST(TextDbValues, NumbersReadAsFromCharsReadsTheirLatinOneText)
{
    // The reader's own path for short decimals must give from_chars' double, bit for bit, and
    // stop where it stops; from_chars over the text is the reference.
    const auto check = [](const QString& text) {
        qsizetype i = 0;
        // from_chars accepts neither leading blanks nor a plus sign, so both are passed over
        // first. A plus before a minus is left standing, which makes "+-5" fail in the reference
        // too.
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        if (i < text.size() && text[i] == u'+' && !(i + 1 < text.size() && text[i + 1] == u'-'))
            ++i;
        // Latin-1 gives one byte for each unit, so an offset in the bytes is also an offset in the
        // text.
        const QByteArray bytes = text.mid(i).toLatin1();
        double expected = 0;
        const auto r = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), expected);
        const bool ok = r.ec == std::errc() && !(text.mid(i).startsWith(u'+'));
        qsizetype end = -1;
        const double v = ParseDbNumber(text, 0, end);
        // A text that is no number gives 0 and an end of 0, which a caller can tell from a real
        // zero: "0" ends at 1.
        if (!ok) {
            EXPECT_EQ(end, 0) << qPrintable(text);
            EXPECT_EQ(v, 0.0) << qPrintable(text);
            return;
        }
        // The end counts from the start of the whole text, skipped part included: for " 7" one
        // blank and one digit give 2.
        EXPECT_EQ(end, i + (r.ptr - bytes.constData())) << qPrintable(text);
        // Comparing the bytes tells -0 from 0, which == would not, and lets two equal NaN patterns
        // match, which == never does.
        EXPECT_EQ(std::memcmp(&v, &expected, sizeof v), 0) << qPrintable(text) << " " << v << " " << expected;
    };
    // These texts sit at the edges of the notation: lone signs and points, unfinished exponents, a
    // backslash or letters behind the number. 9007199254740993 is 2^53 + 1, which no double holds,
    // so it tests the rounding.
    for (const char* text :
         {"0", "-0", "1", "+7", "-10", "12.5", "0.1", "0.3", "-0.7", ".5", "-.5", "5.", "5.x", ".", "-", "-.", "+-5",
          "1e5", "5.e3", "1.5e", "2E-3", "12.5abc", "12.5.3", " 7", "\t-3.25", "inf", "-nan", "999999999999999",
          "0.000000000000001", "1234567890123456", "9007199254740993", "123456789.0123456", "00000000000000001.5",
          "1600000\\1600000", "-10\\3", "3.14159265358979", "2.2250738585072014e-308"})
        check(QString::fromLatin1(text));
    // Random decimals of up to 17 digits with the point anywhere, either sign.
    std::mt19937_64 rng(16);
    for (int k = 0; k < 20000; ++k) {
        const int digits = 1 + int(rng() % 17);
        QString text = rng() % 2 ? QStringLiteral("-") : QString();
        // The point may fall on any place from 0 to digits. On the last of these the loop below
        // never meets it, and the text stays a whole number.
        const int point = int(rng() % quint64(digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += u'.';
            text += QChar(u'0' + int(rng() % 10));
        }
        check(text);
    }
}

TEST(TextDbValues, ListsAndTexts)
{
    // The count goes in and out. With 0 all parts are taken and their number is written back; a
    // count above 0 fixes the size of the result, so 2 drops the "c" and 3 fills up a single part
    // with empty strings.
    int count = 0;
    EXPECT_EQ(SplitAtBackslash(QStringLiteral("ID1\\NO_ID\\ID2"), count),
              (QStringList{QStringLiteral("ID1"), QStringLiteral("NO_ID"), QStringLiteral("ID2")}));
    EXPECT_EQ(count, 3);
    count = 2;
    EXPECT_EQ(SplitAtBackslash(QStringLiteral("a\\b\\c"), count), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    count = 3;
    EXPECT_EQ(SplitAtBackslash(QStringLiteral("a"), count), (QStringList{QStringLiteral("a"), QString(), QString()}));
    {
        WarningCapture warnings;
        count = 0;
        QStringList many;
        for (int k = 0; k < 30; ++k)
            many.append(QString::number(k));
        // Thirty parts are more than the limit, so the list is cut there, the count tells the cut
        // size and a warning is given.
        EXPECT_EQ(SplitAtBackslash(many.join(u'\\'), count).size(), kMaxBackslashParts);
        EXPECT_EQ(count, kMaxBackslashParts);
        EXPECT_FALSE(warnings.Get().isEmpty());
    }

    CDataBase db;
    IDPTR id1;
    ASSERT_TRUE(db.CreateObject(id1, QStringLiteral("CData"), QStringLiteral("ID1")));
    // The five entries present before are replaced. The result 3 counts the parts of the text, but
    // no_id makes no entry, in small letters too, so two remain. ID2 has no object yet and keeps
    // its ID with a null MP.
    std::vector<IDPTR> refs(5);
    EXPECT_EQ(ReadIDPtrArray(id1.MP, refs, QStringLiteral("ID1\\no_id\\ID2")), 3);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].MP, id1.MP);
    EXPECT_EQ(refs[1].ID, QStringLiteral("ID2"));
    EXPECT_EQ(refs[1].MP, nullptr);
    EXPECT_EQ(refs[1].DB, &db);

    std::vector<double> values{9};
    EXPECT_EQ(ReadDoubleArray(values, QStringLiteral("1\\2.5\\-3e2")), 3);
    EXPECT_EQ(values, (std::vector<double>{1, 2.5, -300}));
    // One bad part spoils the whole list: the result is 0, and the array keeps its three values
    // instead of taking the leading 1.
    EXPECT_EQ(ReadDoubleArray(values, QStringLiteral("1\\2x")), 0);
    EXPECT_EQ(values.size(), 3u); // unchanged

    EXPECT_EQ(ParseBinaryString(QStringLiteral("101")), 5);
    // A character other than 1 counts as a zero bit, so "1x1" reads like "101". Thirty-two ones
    // set every bit of the int, which is -1.
    EXPECT_EQ(ParseBinaryString(QStringLiteral("1x1")), 5);
    EXPECT_EQ(ParseBinaryString(QString()), 0);
    EXPECT_EQ(ParseBinaryString(QString(32, u'1')), -1);

    QString out;
    EXPECT_EQ(CollapseSpaces(out, QStringLiteral("   a    b  c  "), 100), QStringLiteral("a b c"));
    // The capacity includes one place for an end mark, so 4 leaves room for three characters. "ab
    // cd" is cut to "ab " and the blank at the end goes as well.
    EXPECT_EQ(CollapseSpaces(out, QStringLiteral("ab  cd"), 4), QStringLiteral("ab"));

    QString id;
    EXPECT_TRUE(ParseInherited(QStringLiteral("Inherited(PIPE_1)"), id));
    EXPECT_EQ(id, QStringLiteral("PIPE_1"));
    // The word is matched with its capital letter, unlike the names of constants.
    EXPECT_FALSE(ParseInherited(QStringLiteral("inherited(PIPE_1)"), id));
    EXPECT_FALSE(ParseInherited(QStringLiteral("{"), id));
}

// A text without blanks that fits is taken as it is; every other one is collapsed: both give
// what the rule says, a null target where nothing is taken.
TEST(TextDbValues, CollapseSpacesKeepsTheLimitAndTheNullTarget)
{
    // A capacity of n lets n - 1 characters through: "ABC" fits in 4 and "ABCD" loses its last
    // letter. "A  B" with 3 has room for "A" and a blank, which is then dropped. With 1 or 0
    // nothing fits. A tab is no blank here and stays.
    struct Case {
        QString source;
        int capacity;
        const char* out; // null: a null target
    } cases[] = {
        {QStringLiteral("ABC"), 24, "ABC"},    {QStringLiteral("ABC"), 4, "ABC"},  {QStringLiteral("ABCD"), 4, "ABC"},
        {QStringLiteral(""), 24, nullptr},     {QString(), 24, nullptr},           {QStringLiteral("   "), 24, nullptr},
        {QStringLiteral(" A"), 24, "A"},       {QStringLiteral("A "), 24, "A"},    {QStringLiteral("A  B"), 3, "A"},
        {QStringLiteral("A  B"), 4, "A B"},    {QStringLiteral("A"), 1, nullptr},  {QStringLiteral("A"), 0, nullptr},
        {QStringLiteral("A\tB"), 24, "A\tB"}, {QStringLiteral("AB"), 2, "A"},
    };
    for (const Case& c : cases) {
        // The earlier text shows that the target is cleared even when nothing is taken from the
        // source.
        QString target = QStringLiteral("previous");
        CollapseSpaces(target, c.source, c.capacity);
        EXPECT_EQ(target.isNull(), c.out == nullptr) << c.source.toStdString() << " " << c.capacity;
        if (c.out) {
            EXPECT_EQ(target, QString::fromUtf8(c.out)) << c.source.toStdString() << " " << c.capacity;
        }
    }
    // Cleared first, a text collapsed into itself is left null.
    QString self = QStringLiteral("A B");
    CollapseSpaces(self, self, 24);
    EXPECT_TRUE(self.isNull());
}

TEST(TextDbValues, BlocksStayInStep)
{
    CBinIStream in = Utf16Stream(QStringLiteral("{\nk1\nk2\n}\n}\nAFTER\n"));
    int counter = 0;
    QStringList lines;
    // The block ends at its own closing brace, which is read with it, so the next line is the
    // brace of the enclosing body.
    EXPECT_EQ(ReadDbTextBlock(in, counter, lines, 20), 2);
    EXPECT_EQ(ReadDbTextLine(in, counter), QStringLiteral("}"));

    WarningCapture warnings;
    CBinIStream big = Utf16Stream(QStringLiteral("{\nk1\nk2\nk3\nk4\n}\n}\nAFTER\n"));
    counter = 0;
    lines.clear();
    // Lines beyond the limit are dropped but still read, up to the closing brace. Stopping at the
    // second line would leave k3 to be taken for part of the enclosing body.
    EXPECT_EQ(ReadDbTextBlock(big, counter, lines, 2), 2);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("k1"), QStringLiteral("k2")}));
    EXPECT_EQ(ReadDbTextLine(big, counter), QStringLiteral("}"));
    EXPECT_EQ(ReadDbTextLine(big, counter), QStringLiteral("AFTER"));
    EXPECT_TRUE(warnings.Contains(QStringLiteral("more than 2 lines")));
}

TEST(TextDbConstants, Expressions)
{
    CDataBase db;
    CBinIStream in = Utf16Stream(QStringLiteral("##A=1\n##B=4\n##Big=99999999999\nEND\n"));
    int counter = 0;
    WarningCapture warnings;
    // Constant lines are used up by the reader, and the first line that is none of its own, END,
    // is returned to the caller. Big does not fit an int; it is reported and kept as INT_MAX.
    EXPECT_EQ(db.ReadTextObjects(in, counter), QStringLiteral("END"));
    EXPECT_TRUE(warnings.Contains(QStringLiteral("out of range")));
    EXPECT_EQ(db.EvalConstExpr(QStringLiteral("#A|#B")), 5);
    // One unknown name spoils the whole expression, and INT_MAX is also the answer to an empty
    // text or a malformed number. A constant cut to INT_MAX looks the same to the caller.
    EXPECT_EQ(db.EvalConstExpr(QStringLiteral("#a|#c")), INT_MAX);
    EXPECT_EQ(db.EvalConstExpr(QStringLiteral("#big")), INT_MAX);
    EXPECT_EQ(db.EvalConstExpr(QString()), INT_MAX);
    // Decimal numbers, which the writer uses for flag words.
    EXPECT_EQ(db.EvalConstExpr(QStringLiteral("#A|8")), 9);
    EXPECT_EQ(db.EvalConstExpr(QStringLiteral("-1")), -1);
    EXPECT_EQ(db.EvalConstExpr(QStringLiteral("8x")), INT_MAX);

    int v = 0;
    QString text;
    // Here the name must be written in small letters, although the constant was declared as A;
    // EvalConstExpr above takes either case. Text without a quoted part and unknown names are
    // refused too.
    EXPECT_TRUE(db.SplitConstAndText(QStringLiteral("#a\"Hello  world\""), v, text));
    EXPECT_EQ(v, 1);
    EXPECT_EQ(text, QStringLiteral("Hello  world"));
    EXPECT_FALSE(db.SplitConstAndText(QStringLiteral("#A\"x\""), v, text)); // looked up as written
    EXPECT_FALSE(db.SplitConstAndText(QStringLiteral("#a"), v, text));
    EXPECT_FALSE(db.SplitConstAndText(QStringLiteral("#zz\"x\""), v, text));

    CBinIStream expr = Utf16Stream(QStringLiteral("#B | #a\n"));
    counter = 0;
    EXPECT_EQ(db.ReadConstExpr(expr, counter), 5);
    db.ClearConstants();
    EXPECT_EQ(db.EvalConstExpr(QStringLiteral("#A")), INT_MAX);
}

TEST(TextDbReader, MainFileCompilesIntoADatabase)
{
    // The classes have to be registered first: with CTestItem unknown, its objects would be
    // refused and the count of four warnings would not hold.
    RegisterTestClasses();
    CDataBase db;
    CBinIStream in(Utf16File(QString::fromUtf8(kMainFile)));
    WarningCapture warnings;
    db.ReadText(in);

    EXPECT_EQ(db.GetVersion(), QStringLiteral("4.5.2.1"));
    EXPECT_EQ(db.EvalConstExpr(QStringLiteral("#FLAG_A|#flag_b")), 5);
    // The number ends at the first character that does not belong to it, so "-12abc" gives -12.
    EXPECT_EQ(db.EvalConstExpr(QStringLiteral("#neg")), -12);

    CTable* root = db.GetpRootTable();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetID(), QStringLiteral("ROOT_TABLE"));
    EXPECT_EQ(root->GetRawName(), QStringLiteral("Catalogue root"));
    // The closing line of the file makes this table the root, and the root then lists itself among
    // its owners.
    EXPECT_TRUE(root->GetOwners().contains(QStringLiteral("ROOT_TABLE")));

    QStringList ids;
    for (int i = 0; i < db.GetIndex().GetCount(); ++i)
        ids.append(db.GetIndex().At(i)->GetID());
    // The index is in ID order, not file order. LOOSE and NOT_IN_ITEM are in it although their
    // parents cannot take them: such an object is kept without an owner.
    EXPECT_EQ(ids, (QStringList{"LOOSE", "NOT_IN_ITEM", "PIPE_1", "PIPE_2", "PIPE_9", "PIPE_TAB", "PLAIN", "ROOT_TABLE"}));

    auto* pipes = dynamic_cast<CTableOrdered*>(db.Get(QStringLiteral("PIPE_TAB")).MP);
    ASSERT_NE(pipes, nullptr);
    EXPECT_EQ(pipes->GetOrder(), 5);
    EXPECT_EQ(pipes->GetRawName(), QStringLiteral("IDS_PIPES"));
    EXPECT_EQ(pipes->GetOwnerTable(), root);
    EXPECT_EQ(root->Get(QStringLiteral("PIPE_TAB")), pipes);

    auto* p1 = static_cast<CTestItem*>(db.Get(QStringLiteral("PIPE_1")).MP);
    auto* p2 = static_cast<CTestItem*>(db.Get(QStringLiteral("PIPE_2")).MP);
    ASSERT_TRUE(p1 && p2);
    EXPECT_EQ(p1->m_Value, QStringLiteral("\"Steel  pipe1/2\"")); // blanks kept, the tab dropped
    EXPECT_TRUE(p1->IsExistInInstrument());
    EXPECT_FALSE(p2->IsExistInInstrument());
    EXPECT_EQ(p2->m_Value, QStringLiteral("\"Copper"));
    EXPECT_EQ(p1->GetOwnerTable(), pipes);
    EXPECT_EQ(pipes->Get(QStringLiteral("PIPE_2")), p2);

    // None of these exists: OLD_TAB is skipped for its star, STRANGE for its class. The object
    // lines inside skipped or refused bodies must not create anything either, which needs the
    // nested braces to be counted.
    EXPECT_FALSE(db.Get(QStringLiteral("OLD_TAB")).MP);
    EXPECT_FALSE(db.Get(QStringLiteral("INSIDE_SKIPPED")).MP);
    EXPECT_FALSE(db.Get(QStringLiteral("FROM_DUPLICATE")).MP);
    EXPECT_FALSE(db.Get(QStringLiteral("STRANGE")).MP);
    EXPECT_FALSE(db.Get(QStringLiteral("LOOSE")).MP->HasOwners());
    EXPECT_FALSE(db.Get(QStringLiteral("NOT_IN_ITEM")).MP->HasOwners());
    EXPECT_EQ(root->Get(QStringLiteral("PLAIN")), db.Get(QStringLiteral("PLAIN")).MP);
    EXPECT_EQ(db.Get(QStringLiteral("PLAIN")).MP->GetClassName(), QStringLiteral("CData"));

    // The child the ordered table named before it existed comes in with the cross-check.
    EXPECT_FALSE(pipes->Get(QStringLiteral("PIPE_9")));
    // The cross-check comes after the whole file, when each object that can exist does. It also
    // works off the pending children of the tables.
    IDPTR failed;
    EXPECT_TRUE(db.CheckReferences(failed));
    EXPECT_TRUE(pipes->Get(QStringLiteral("PIPE_9")));

    // Refused objects are reported with their line, and their bodies are read over.
    EXPECT_TRUE(warnings.Contains(QStringLiteral("line 33: object \"new:CUnknownClass(STRANGE)->ROOT_TABLE\" refused (unknown class)")));
    EXPECT_TRUE(warnings.Contains(QStringLiteral("line 39: object \"new:CTestItem(PIPE_1)->PIPE_TAB\" refused (ID already used)")));
    EXPECT_TRUE(warnings.Contains(QStringLiteral("refused (ID longer than 23 characters)")));
    EXPECT_TRUE(warnings.Contains(QStringLiteral("parent PIPE_1 of NOT_IN_ITEM is not a table")));
    // Exactly four: the missing parent of LOOSE brings no warning, nor does the object skipped for
    // its star.
    EXPECT_EQ(warnings.Get().size(), 4);
}

TEST(TextDbReader, ObjectHeaders)
{
    RegisterTestClasses();
    CDataBase db;
    WarningCapture warnings;
    struct Case {
        const char* header;
        const char* id;
        bool created;
        bool instrument;
        bool inRoot;
    } cases[] = {
        {"CData(A\\1)->{ROOT_TABLE}", "A", true, true, true},
        {"CData(B)->", "B", true, false, false},
        {"CData(C\\x)->{ROOT_TABLE}", "C", true, false, true},
        {"CData({ROOT_TABLE})", "{ROOT_TABLE}", false, false, false},
        {"CData", "", false, false, false},
        {"(D)", "D", false, false, false},
        {"CTable(SELF)->SELF", "SELF", true, false, false},
    };
    for (const Case& c : cases) {
        // The header comes as an argument, without "new:", and the stream is empty, as these
        // objects need no body here. The database is shared by all cases, so each created ID must
        // be new.
        CBinIStream in = Utf16Stream(QString());
        int counter = 0;
        const int before = db.GetObjectCount();
        EXPECT_EQ(ReadTextObject(in, &db, counter, QString::fromUtf8(c.header), false), c.created) << c.header;
        // A refused header must leave no half-made object behind, so the count may grow only on
        // success.
        EXPECT_EQ(db.GetObjectCount(), before + (c.created ? 1 : 0)) << c.header;
        CData* p = db.Get(QString::fromUtf8(c.id)).MP;
        if (!c.created)
            continue;
        ASSERT_NE(p, nullptr) << c.header;
        EXPECT_EQ(p->IsExistInInstrument(), c.instrument) << c.header;
        EXPECT_EQ(db.GetpRootTable()->Get(p->GetID()) == p, c.inRoot) << c.header;
    }
    // The object itself is created; only its insertion into itself is refused, and that is
    // reported.
    EXPECT_FALSE(static_cast<CTable*>(db.Get(QStringLiteral("SELF")).MP)->Get(QStringLiteral("SELF")));
    EXPECT_TRUE(warnings.Contains(QStringLiteral("SELF cannot be its own parent")));
}

TEST(TextDbReader, MissingOrWrongClosingLineLeavesNoRoot)
{
    CDataBase db;
    WarningCapture warnings;
    // Without a closing line no table becomes the root, yet what was read stays in the database.
    CBinIStream noEnd = Utf16Stream(QStringLiteral("KELDB(1)\nnew:CTable(T)\n{\n\"T\"\n}\n"));
    db.ReadText(noEnd);
    EXPECT_EQ(db.GetpRootTable(), nullptr);
    EXPECT_TRUE(db.Get(QStringLiteral("T")).MP);
    // The closing line names a plain object, which cannot be the root. The opening line has no
    // brackets and so gives an empty version.
    CBinIStream wrong = Utf16Stream(QStringLiteral("KELDB\nnew:CData(X)\nKELDB(X)\n"));
    db.ReadText(wrong);
    EXPECT_EQ(db.GetVersion(), QString());
    EXPECT_EQ(db.GetpRootTable(), nullptr);
    EXPECT_FALSE(db.Get(QStringLiteral("T")).MP); // emptied first
    EXPECT_EQ(warnings.Get().size(), 2);
}

TEST(ReadReport, MessagesNameSourceAndLine)
{
    const struct {
        const char* source;
        int line;
        const char* expected;
    } cases[] = {
        {"DATA/Keldb_CV.txt", 412, "DATA/Keldb_CV.txt:412: refused"},
        {"DATA/Keldb_CV.txt", 0, "DATA/Keldb_CV.txt: refused"},
        {"", 7, "line 7: refused"},
        {"", 0, "refused"},
    };
    for (const auto& c : cases) {
        CReadReport report(QString::fromUtf8(c.source));
        report.Add(c.line, QStringLiteral("refused"), EReadSeverity::Error);
        EXPECT_EQ(report.Lines(), QStringList{QString::fromUtf8(c.expected)});
        EXPECT_EQ(report.ErrorCount(), 1);
    }
}

TEST(ReadReport, StreamReportsToItsSinkElseToTheLog)
{
    const QByteArray text = Utf16File(QStringLiteral("first\n") + QString(1100, u'x') + QStringLiteral("\n"));
    CReadReport report(QStringLiteral("DATA/Keldb.txt"));
    WarningCapture log;
    CBinIStream in(text);
    // With a report attached, the message goes there alone and the log stays empty; the second
    // stream has none, so the same message reaches the log, without a source name.
    in.SetReport(&report);
    ReadAllLines(in);
    EXPECT_EQ(report.Lines(), QStringList{QStringLiteral("DATA/Keldb.txt:2: line longer than 1023 characters; the rest is dropped")});
    EXPECT_TRUE(log.Get().isEmpty());

    CBinIStream unattached(text);
    ReadAllLines(unattached);
    EXPECT_EQ(log.Get(), QStringList{QStringLiteral("line 2: line longer than 1023 characters; the rest is dropped")});
}
