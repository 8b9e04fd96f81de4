#include "core/filetable.h"
#include "core/readreport.h"
#include "test_support.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

namespace {

// Loads the text as a table file (lines ended by CR LF, byte-order mark first).
bool LoadText(CFileTable& table, const QString& text)
{
    return table.LoadData(Utf16File(text), QStringLiteral("test-table.txt"));
}

qint64 LocalTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toSecsSinceEpoch();
}

// A record line whose fields after the path are given: version;size;compat;date[;...].
QString Line(const QString& tail, const QString& name = QStringLiteral("tarvello.exe"))
{
    return name + u';' + name + u';' + tail + u'\n';
}

class FileTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* path : {"Tarvello.exe", "DATA\\keldb.db", "VANTRIX\\App.bin", "VANTRIX\\app.bin.bak"})
            table.AddRecord({QStringLiteral("src-") + QLatin1String(path), QLatin1String(path)});
    }
    QString Current() const { return table.GetCurrent().szInstallPath; }

    CFileTable table;
};

TEST_F(FileTableTest, FindIgnoresCaseMatchesInsideAndTakesTheFirst)
{
    ASSERT_TRUE(table.Find(QStringLiteral("APP.BIN")));
    EXPECT_EQ(Current(), QStringLiteral("VANTRIX\\App.bin"));
    EXPECT_EQ(table.GetCurrent().szFileName, QStringLiteral("src-VANTRIX\\App.bin"));
    // The cursor's next step yields the record after the match.
    ASSERT_FALSE(table.GetNext());
    EXPECT_EQ(Current(), QStringLiteral("VANTRIX\\app.bin.bak"));

    ASSERT_TRUE(table.Find(QStringLiteral("keldb")));
    EXPECT_EQ(Current(), QStringLiteral("DATA\\keldb.db"));
}

TEST_F(FileTableTest, FindComparesTheInstallPathOnly)
{
    EXPECT_FALSE(table.Find(QStringLiteral("src-")));
}

TEST_F(FileTableTest, EmptySearchTextMatchesTheFirstRecord)
{
    ASSERT_TRUE(table.Find(QString()));
    EXPECT_EQ(Current(), QStringLiteral("Tarvello.exe"));
}

TEST_F(FileTableTest, FailedFindLeavesCurrentAndCursor)
{
    ASSERT_TRUE(table.Find(QStringLiteral("keldb")));
    const CFileTable::POSITION cursor = table.GetCursor();
    EXPECT_FALSE(table.Find(QStringLiteral("missing")));
    EXPECT_EQ(Current(), QStringLiteral("DATA\\keldb.db"));
    EXPECT_EQ(table.GetCursor(), cursor);
}

TEST_F(FileTableTest, StepsUseTheInvertedConvention)
{
    std::vector<QString> seen;
    for (bool end = table.GetFirst(); !end; end = table.GetNext())
        seen.push_back(Current());
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(table.GetNext());

    CFileTable empty;
    EXPECT_TRUE(empty.GetFirst());
    EXPECT_TRUE(empty.GetNext());
    EXPECT_FALSE(empty.Find(QString()));
    EXPECT_EQ(empty.GetHeadPosition(), nullptr);
}

TEST_F(FileTableTest, GetAtReturnsToKeptPositions)
{
    // Keep the position of every record, as the instrument update does.
    std::vector<CFileTable::POSITION> positions{table.GetHeadPosition()};
    for (bool end = table.GetFirst(); !end; end = table.GetNext())
        positions.push_back(table.GetCursor());
    ASSERT_EQ(positions.size(), 5u);
    EXPECT_EQ(positions.back(), nullptr);

    // The last record: current, and the next step reports the end of the list.
    ASSERT_FALSE(table.GetAt(positions[3]));
    EXPECT_EQ(Current(), QStringLiteral("VANTRIX\\app.bin.bak"));
    EXPECT_TRUE(table.GetNext());

    ASSERT_FALSE(table.GetAt(positions[1]));
    EXPECT_EQ(Current(), QStringLiteral("DATA\\keldb.db"));
    ASSERT_FALSE(table.GetNext());
    EXPECT_EQ(Current(), QStringLiteral("VANTRIX\\App.bin"));

    // A null position clears the cursor and copies nothing.
    EXPECT_TRUE(table.GetAt(nullptr));
    EXPECT_EQ(Current(), QStringLiteral("VANTRIX\\App.bin"));
    EXPECT_EQ(table.GetCursor(), nullptr);
    EXPECT_TRUE(table.GetNext());
}

TEST_F(FileTableTest, PositionsOfAnotherTableAreRefused)
{
    CFileTable other;
    other.AddRecord({QStringLiteral("x"), QStringLiteral("x")});
    EXPECT_TRUE(table.GetAt(other.GetHeadPosition()));
    EXPECT_EQ(table.GetCursor(), nullptr);
}

TEST(FileTable, RecordTextsKeepTheirLimit)
{
    CFileTable table;
    table.AddRecord({QString(600, QLatin1Char('a')), QString(600, QLatin1Char('b'))});
    ASSERT_FALSE(table.GetFirst());
    EXPECT_EQ(table.GetCurrent().szFileName.size(), CFileTable::kMaxText);
    EXPECT_EQ(table.GetCurrent().szInstallPath.size(), CFileTable::kMaxText);
}

} // namespace

namespace {

const QString kSha = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF");

TEST(FileTableLoad, LinesAndFieldsFollowTheFormatRules)
{
    struct Case {
        const char* name;
        QString text;
        bool loads;
        int records;
        std::optional<double> maxApp = {};
        std::optional<quint32> crc = {};
        std::optional<qint64> date = {};
    } cases[] = {
        {"comments, empty lines and lines without ';'",
         QStringLiteral("// header\n\n   \nno separator here\n//a;b;4.4.3;1;4.0.0;01/01/2015\n;x;4.4.3;1;4.0.0;01/01/2015\n"),
         true, 0},
        {"date without time, fields 7 and 8 absent", Line(QStringLiteral("4.4.3.0;1234;4.0.0;01/02/2015")), true, 1,
         9999.99, 0u, LocalTime(2015, 2, 1)},
        {"full line with comment", Line(QStringLiteral("4.4.3.0;1234;4.0.0;17/03/2015-14:05:00;99.99.99;0A1B2C3D // main")),
         true, 1, 9999.99, 0x0A1B2C3Du, LocalTime(2015, 3, 17, 14, 5)},
        {"empty field 7 then CRC ABCD", Line(QStringLiteral("4.4.3;1;4.0.0;01/02/2015;;ABCD")), true, 1, 9999.99, 0xABCDu},
        {"field 7 ends the line", Line(QStringLiteral("4.4.3;1;4.0.0;01/02/2015;4.4.3")), true, 1, 404.03, 0u},
        {"lower-case CRC, white space before it", Line(QStringLiteral("4.4.3;1;4.0.0;01/02/2015;; abcd1234")), true, 1,
         {}, 0xABCD1234u},
        {"latest date", Line(QStringLiteral("4.4.3;1;4.0.0;31/12/2038-23:59:59")), true, 1, {}, {},
         LocalTime(2038, 12, 31, 23, 59, 59)},
        {"earliest year", Line(QStringLiteral("4.4.3;1;4.0.0;01/01/1970-00:00:00")), true, 1, {}, {}, LocalTime(1970, 1, 1)},
        {"largest size", Line(QStringLiteral("4.4.3;2147483647;4.0.0;01/01/2015")), true, 1},
        {"SHA-256 in field 9, text after it ignored",
         Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2015;;ABCD;") + kSha + QStringLiteral(";later fields")), true, 1},
        {"empty field 9", Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2015;;ABCD;")), true, 1},

        {"size 0", Line(QStringLiteral("4.4.3;0;4.0.0;01/01/2015")), false, 0},
        {"size not a number", Line(QStringLiteral("4.4.3;-5;4.0.0;01/01/2015")), false, 0},
        {"size above 2147483647", Line(QStringLiteral("4.4.3;2147483648;4.0.0;01/01/2015")), false, 0},
        {"year 1969", Line(QStringLiteral("4.4.3;1;4.0.0;31/12/1969")), false, 0},
        {"year 2039", Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2039")), false, 0},
        {"month 13", Line(QStringLiteral("4.4.3;1;4.0.0;01/13/2015")), false, 0},
        {"day 0", Line(QStringLiteral("4.4.3;1;4.0.0;00/01/2015")), false, 0},
        {"day 32", Line(QStringLiteral("4.4.3;1;4.0.0;32/01/2015")), false, 0},
        {"hour 24", Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2015-24:00:00")), false, 0},
        {"minute 60", Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2015-12:60:00")), false, 0},
        {"date without '/'", Line(QStringLiteral("4.4.3;1;4.0.0;01-01-2015")), false, 0},
        {"date field missing", Line(QStringLiteral("4.4.3;1;4.0.0;")), false, 0},
        {"version of two parts", Line(QStringLiteral("4.4;1;4.0.0;01/01/2015")), false, 0},
        {"compatibility version of five parts", Line(QStringLiteral("4.4.3;1;1.2.3.4.5;01/01/2015")), false, 0},
        {"version not followed by ';'", QStringLiteral("a;a;4.4.3\n"), false, 0},
        {"size not followed by ';'", QStringLiteral("a;a;4.4.3;12\n"), false, 0},
        {"no installation path", QStringLiteral("a; ;4.4.3;1;4.0.0;01/01/2015\n"), false, 0},
        {"negative maximum program version", Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2015;-1.0.0")), false, 0},
        {"field 9 of 63 digits", Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2015;;ABCD;") + kSha.left(63)), false, 0},
        {"field 9 not hexadecimal", Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2015;;ABCD;") + kSha.left(63) + u'g'), false, 0},
        {"records before a bad line stay",
         Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2015")) + Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2039"))
             + Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2015")),
         false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFileTable table;
        table.AddRecord({QStringLiteral("old"), QStringLiteral("old")});
        EXPECT_EQ(LoadText(table, c.text), c.loads);
        ASSERT_EQ(table.GetCount(), c.records);
        if (c.records == 0)
            continue;
        ASSERT_FALSE(table.GetFirst());
        const CFileTable::SRecord& r = table.GetCurrent();
        EXPECT_DOUBLE_EQ(r.dMaxAppVersion, c.maxApp.value_or(r.dMaxAppVersion));
        EXPECT_EQ(r.dwCRC, c.crc.value_or(r.dwCRC));
        EXPECT_EQ(r.tDate, c.date.value_or(r.tDate));
    }

    // LF-only line ends: the file is one unended line, so nothing is read.
    CFileTable lfOnly;
    EXPECT_TRUE(lfOnly.LoadData(Utf16File(Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2015")).repeated(3), true, false),
                                QStringLiteral("lf.txt")));
    EXPECT_EQ(lfOnly.GetCount(), 0);
}

TEST(FileTableLoad, RecordFieldsAsRead)
{
    CFileTable table;
    ASSERT_TRUE(LoadText(table, QStringLiteral("  Data\\Keldb.db  ;DATA\\keldb.db ;4.4.3.5;1234 ;4.0.0;17/03/2015-14:05:07;5.0.12;DEADBEEF;")
                                    + kSha + u'\n'));
    ASSERT_FALSE(table.GetFirst());
    const CFileTable::SRecord& r = table.GetCurrent();
    // White space at the end of a field goes, at its start it stays.
    EXPECT_EQ(r.szFileName, QStringLiteral("  Data\\Keldb.db"));
    EXPECT_EQ(r.szInstallPath, QStringLiteral("DATA\\keldb.db"));
    EXPECT_DOUBLE_EQ(r.dVersion, 404.0305);
    EXPECT_EQ(r.nSize, 1234);
    EXPECT_DOUBLE_EQ(r.dCompatVersion, 400.0);
    EXPECT_EQ(r.tDate, LocalTime(2015, 3, 17, 14, 5, 7));
    EXPECT_DOUBLE_EQ(r.dMaxAppVersion, 500.12);
    EXPECT_EQ(r.dwCRC, 0xDEADBEEFu);
    EXPECT_EQ(r.abSha256, QByteArray::fromHex(kSha.toLatin1()));
    EXPECT_EQ(table.GetFileName(), r.szFileName);
    EXPECT_EQ(table.GetInstallPath(), r.szInstallPath);
    EXPECT_EQ(table.GetSize(), 1234);
    EXPECT_EQ(table.GetCRC(), 0xDEADBEEFu);
}

TEST(FileTableLoad, LongLinesAndTextsAreRefusedNeverCut)
{
    const QString tail = QStringLiteral(";4.4.3;1;4.0.0;01/01/2015");
    struct Case {
        const char* name;
        QString line;
        bool loads;
    } cases[] = {
        {"name of 511", QString(511, u'n') + QStringLiteral(";p") + tail, true},
        {"path of 511", QStringLiteral("n;") + QString(511, u'p') + tail, true},
        {"name of 512", QString(512, u'n') + u';' + u'p' + tail, false},
        {"path of 512", QStringLiteral("n;") + QString(512, u'p') + tail, false},
        {"line of 1023", QStringLiteral("n;p") + tail + u';' + QString(1023 - 3 - tail.size() - 1, u' '), true},
        {"line of 1024", QStringLiteral("n;p") + tail + u';' + QString(1024 - 3 - tail.size() - 1, u' '), false},
        {"comment line of 1024", QStringLiteral("//") + QString(1022, u'c'), false},
        {"tabs do not count", QStringLiteral("n;p") + tail + u';' + QString(2000, u'\t'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFileTable table;
        EXPECT_EQ(LoadText(table, c.line + u'\n'), c.loads);
        EXPECT_EQ(table.GetCount(), c.loads && !c.line.startsWith(u'/') ? 1 : 0);
    }
}

TEST(FileTableLoad, ReadLineEndsOnlyAtCrLfOrNul)
{
    // BOM, "a" LF "b" TAB CR LF, BOM "c" NUL, "d" CR "e" CR LF, unended "f".
    CBinOStream out;
    for (char16_t c : u"\uFEFFa\nb\t\r\n\uFEFFc")
        out.WriteU16(c); // the literal's terminator writes the NUL
    for (char16_t c : std::u16string_view(u"d\re\r\nf"))
        out.WriteU16(c);
    const QByteArray bytes = out.TakeData() + QByteArray(1, 'x'); // a half character at the end
    qsizetype pos = 0;
    QString line;
    QStringList lines;
    while (CFileTable::ReadLine(bytes, pos, line))
        lines.append(line);
    EXPECT_EQ(lines, QStringList({QStringLiteral("a\nb"), QStringLiteral("c"), QStringLiteral("d\re")}));
}

TEST(FileTableLoad, MissingOrUnreadableFileLeavesTheTable)
{
    QTemporaryDir dir;
    CFileTable table;
    table.AddRecord({QStringLiteral("kept"), QStringLiteral("kept")});
    EXPECT_FALSE(table.Load(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(table.Load(dir.path())); // exists, but a folder cannot be read as a table
    ASSERT_EQ(table.GetCount(), 1);

    const QString path = dir.filePath(QStringLiteral("hft-tarvello.txt"));
    ASSERT_TRUE(WriteTestFile(path, Utf16File(Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2015")))));
    ASSERT_TRUE(table.Load(path));
    ASSERT_FALSE(table.GetFirst());
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.GetInstallPath(), QStringLiteral("tarvello.exe"));
}

TEST(VersionNumbers, TextsAndNumbers)
{
    struct Case {
        const char* text;
        double number;
        const char* full; // DoubleToVersion of the number; null: the text itself
        const char* shortForm;
    } cases[] = {
        {"5.0.12", 500.12, "5.0.12.0", "5.0.12"},
        {"12.3.4.56", 1203.0456, nullptr, "12.3.4.56"},
        {"10.5.2", 1005.02, "10.5.2.0", "10.5.2"},
        {"4.12.3.1", 412.0301, nullptr, "4.12.3.1"},
        {"4.4.3", 404.03, "4.4.3.0", "4.4.3"},
        {"4.4.3.5", 404.0305, nullptr, "4.4.3.5"},
        {"4.4.3.50", 404.035, nullptr, "4.4.3.50"},
        {"4.04.03.00", 404.03, "4.4.3.0", "4.4.3"},
        {"99.99.99", 9999.99, "-", "-"},
        {"4.x.3", 400.03, "4.0.3.0", "4.0.3"},
        {"4.4", 0, "0.0.0.0", "0.0.0"},
        {"1.2.3.4.5", 0, "0.0.0.0", "0.0.0"},
        {"", 0, "0.0.0.0", "0.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_DOUBLE_EQ(VersionToDouble(text), c.number);
        EXPECT_EQ(CFileTable::ParseVersion(text), VersionToDouble(text));
        EXPECT_EQ(DoubleToVersion(c.number, false), QString::fromLatin1(c.full ? c.full : c.text));
        EXPECT_EQ(DoubleToVersion(c.number, true), QString::fromLatin1(c.shortForm));
        EXPECT_EQ(CFileTable::FormatVersion(c.number, 0), DoubleToVersion(c.number, false));
        EXPECT_EQ(CFileTable::FormatVersion(c.number, 1), DoubleToVersion(c.number, true));
    }
}

TEST(VersionNumbers, ComparedOnTheTenThousandthGrid)
{
    // The same version reached by another sum of doubles stays equal to its text.
    const double summed = 400.0 + 4.0 + 0.03 + 0.0001;
    ASSERT_NE(summed, VersionToDouble(QStringLiteral("4.4.3.1")));
    EXPECT_EQ(CompareVersions(summed, VersionToDouble(QStringLiteral("4.4.3.1"))), 0);
    EXPECT_EQ(CompareVersions(404.0301, 404.0302), -1);
    EXPECT_EQ(CompareVersions(404.0302, 404.0301), 1);
    EXPECT_EQ(DoubleToVersion(9999.99 + 1e-9, true), QStringLiteral("-"));
}

// Server and installed tables with one record per branch of the comparison.
class CollectNewerTest : public ::testing::Test {
protected:
    static void Add(CFileTable& t, const char* path, double version, double compat, quint32 crc, double maxApp = 9999.99)
    {
        t.AddRecord({QStringLiteral("src/") + QLatin1String(path), QLatin1String(path), version, 1000, compat, maxApp,
                     LocalTime(2015, 1, 1), crc, QByteArray(32, 'h')});
    }
    static QStringList Paths(CFileTable& t)
    {
        QStringList paths;
        for (bool end = t.GetFirst(); !end; end = t.GetNext())
            paths.append(t.GetInstallPath());
        return paths;
    }
    void SetUp() override
    {
        Add(installed, "newer.exe", 404.02, 400, 1);
        Add(installed, "othercrc.dll", 404.03, 400, 1);
        Add(installed, "older.dat", 404.05, 400, 7);
        Add(installed, "same.dat", 400.0 + 4.0 + 0.03 + 0.0001, 400, 9);
        Add(installed, "OlderOtherCrc.txt", 404.05, 400, 7);
    }
    CFileTable server, installed, result;
};

TEST_F(CollectNewerTest, EveryBranch)
{
    Add(server, "NEWER.EXE", 404.03, 400, 1);            // found, newer: fetched
    Add(server, "othercrc.dll", 404.03, 400, 2);         // found, same version, other CRC: fetched
    Add(server, "older.dat", 404.04, 400, 7);            // found, older, same CRC: not fetched
    Add(server, "same.dat", VersionToDouble(QStringLiteral("4.4.3.1")), 400, 9); // equal on the grid: not fetched
    Add(server, "olderothercrc.txt", 404.01, 400, 8);    // found, older, other CRC: fetched
    Add(server, "new-within.dll", 404.0, 400, 3, 404.03);  // new, program below its limit: fetched
    Add(server, "new-past.dll", 404.0, 400, 3, 404.02);    // new, program at its limit: not fetched
    ASSERT_TRUE(server.CollectNewer(installed, result, 404.02));
    EXPECT_EQ(Paths(result), QStringList({"NEWER.EXE", "othercrc.dll", "olderothercrc.txt", "new-within.dll"}));

    // A full copy of the server record.
    ASSERT_TRUE(result.FindByName(QStringLiteral("new-within.dll")));
    const CFileTable::SRecord& r = result.GetCurrent();
    EXPECT_EQ(r.szFileName, QStringLiteral("src/new-within.dll"));
    EXPECT_DOUBLE_EQ(r.dVersion, 404.0);
    EXPECT_EQ(r.nSize, 1000);
    EXPECT_DOUBLE_EQ(r.dCompatVersion, 400);
    EXPECT_DOUBLE_EQ(r.dMaxAppVersion, 404.03);
    EXPECT_EQ(r.tDate, LocalTime(2015, 1, 1));
    EXPECT_EQ(r.dwCRC, 3u);
    EXPECT_EQ(r.abSha256, QByteArray(32, 'h'));

    // The same with the limit in the place of the program version.
    CFileTable limited;
    ASSERT_TRUE(server.GetUpdateList(installed, limited, 404.03));
    EXPECT_EQ(Paths(limited), QStringList({"NEWER.EXE", "othercrc.dll", "olderothercrc.txt"}));
}

TEST_F(CollectNewerTest, CompatibilityStopKeepsWhatWasCollected)
{
    Add(server, "newer.exe", 404.03, 400, 1);
    Add(server, "othercrc.dll", 404.03, 400.01, 1); // needs a newer installed program
    Add(server, "new.dll", 404.0, 400, 3);
    result.AddRecord({QStringLiteral("earlier"), QStringLiteral("earlier")}); // an earlier table's records stay
    EXPECT_FALSE(server.CollectNewer(installed, result, 404.02));
    EXPECT_EQ(Paths(result), QStringList({"earlier", "newer.exe"}));

    CFileTable empty, none;
    EXPECT_TRUE(empty.CollectNewer(installed, none, 404.02));
    EXPECT_EQ(none.GetCount(), 0);
    // Nothing installed: every record is new.
    EXPECT_TRUE(installed.CollectNewer(empty, none, 0));
    EXPECT_EQ(none.GetCount(), installed.GetCount());
}

TEST(FileTableFindByName, EqualIgnoringCaseFirstMatchCursorKept)
{
    CFileTable table;
    table.AddRecord({QStringLiteral("1"), QStringLiteral("DATA\\keldb.db")});
    table.AddRecord({QStringLiteral("2"), QStringLiteral("data\\KELDB.DB")});
    table.AddRecord({QStringLiteral("3"), QStringLiteral("data\\keldb.db.bak")});
    ASSERT_FALSE(table.GetFirst());
    ASSERT_TRUE(table.FindByName(QStringLiteral("Data\\KelDB.db")));
    EXPECT_EQ(table.GetFileName(), QStringLiteral("1"));
    ASSERT_TRUE(table.FindByName(QStringLiteral("DATA\\KELDB.DB.BAK")));
    EXPECT_EQ(table.GetFileName(), QStringLiteral("3"));
    // No containment, and a failed lookup changes nothing.
    EXPECT_FALSE(table.FindByName(QStringLiteral("keldb.db")));
    EXPECT_EQ(table.GetFileName(), QStringLiteral("3"));
    // The cursor still stands behind the first record.
    ASSERT_FALSE(table.GetNext());
    EXPECT_EQ(table.GetFileName(), QStringLiteral("2"));

    table.Clear();
    EXPECT_FALSE(table.FindByName(QStringLiteral("DATA\\keldb.db")));
}

TEST(FileTableSetCurrent, WritesTheCurrentRecordBack)
{
    CFileTable table;
    table.AddRecord(QStringLiteral("a"), QStringLiteral("Quorra 4\\a.dll"), 404.03, 10, 400, 9999.99, 0, 1);
    table.AddRecord(QStringLiteral("b"), QStringLiteral("b.dll"), 404.03, 20, 400, 9999.99, 0, 2);
    CFileTable::SRecord edited;
    EXPECT_FALSE(table.SetCurrent(edited)); // nothing current yet

    ASSERT_TRUE(table.FindByName(QStringLiteral("quorra 4\\A.DLL")));
    edited = table.GetCurrent();
    edited.szInstallPath = QStringLiteral("tarvello\\a.dll");
    edited.dVersion = 405.0;
    ASSERT_TRUE(table.SetCurrent(edited));
    EXPECT_DOUBLE_EQ(table.GetCurrent().dVersion, 405.0);

    // The table holds the change, and lookups follow the new path.
    EXPECT_FALSE(table.FindByName(QStringLiteral("quorra 4\\a.dll")));
    ASSERT_TRUE(table.FindByName(QStringLiteral("TARVELLO\\a.dll")));
    EXPECT_DOUBLE_EQ(table.GetCurrent().dVersion, 405.0);
    ASSERT_FALSE(table.GetFirst());
    EXPECT_EQ(table.GetInstallPath(), QStringLiteral("tarvello\\a.dll"));
    ASSERT_FALSE(table.GetNext());
    EXPECT_EQ(table.GetSize(), 20);
    EXPECT_EQ(table.GetCRC(), 2u);
}

} // namespace

namespace {

TEST(FileTableLoad, ARefusedLineIsReportedWithItsSourceAndLine)
{
    CReadReport report(QStringLiteral("sft-tarvello.txt"));
    CFileTable table;
    EXPECT_FALSE(table.LoadData(Utf16File(QStringLiteral("// files\n") + Line(QStringLiteral("4.4.3;1;4.0.0;01/01/2015"))
                                          + Line(QStringLiteral("4.4.3;0;4.0.0;01/01/2015"))),
                                QString(), &report));
    EXPECT_EQ(table.GetCount(), 1);
    ASSERT_EQ(report.Lines().size(), 1);
    EXPECT_TRUE(report.Lines()[0].startsWith(QStringLiteral("sft-tarvello.txt:3: the size"))) << report.Lines()[0].toStdString();
    EXPECT_EQ(report.ErrorCount(), 1);
}

} // namespace

TEST(FileTableLine, AWrittenRecordLoadsBackFieldForField)
{
    const struct {
        const char* version;
        const char* maxApp; // nullptr: no limit
        quint32 crc;
        bool sha;
    } cases[] = {
        {"1.0.0.1", nullptr, 0x0000ABCDu, true}, // CRC with leading zeros, written in eight digits
        {"4.4.3.50", "5.0.12", 0xDEADBEEFu, true},
        {"10.5.2", nullptr, 0u, false},          // no SHA-256: the line ends after the CRC
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CFileTable::SRecord written;
        written.szFileName = QStringLiteral("DATA/pictures/a b.png");
        written.szInstallPath = QStringLiteral("DATA\\pictures\\a b.png");
        written.dVersion = VersionToDouble(QString::fromLatin1(c.version));
        written.nSize = 2147483647;
        written.dCompatVersion = VersionToDouble(u"1.0.0");
        written.dMaxAppVersion = c.maxApp ? VersionToDouble(QString::fromLatin1(c.maxApp)) : CFileTable::kNoVersionLimit;
        written.tDate = LocalTime(2026, 12, 18, 7, 56, 3);
        written.dwCRC = c.crc;
        if (c.sha)
            written.abSha256 = QByteArray(32, '\x5A');
        CFileTable table;
        ASSERT_TRUE(table.LoadData(Utf16File(FileTableLine(written), true, false), QStringLiteral("written")));
        ASSERT_EQ(table.GetCount(), 1);
        ASSERT_FALSE(table.GetFirst());
        const CFileTable::SRecord& read = table.GetCurrent();
        EXPECT_EQ(read.szFileName, written.szFileName);
        EXPECT_EQ(read.szInstallPath, written.szInstallPath);
        EXPECT_EQ(CompareVersions(read.dVersion, written.dVersion), 0);
        EXPECT_EQ(read.nSize, written.nSize);
        EXPECT_EQ(CompareVersions(read.dCompatVersion, written.dCompatVersion), 0);
        EXPECT_EQ(CompareVersions(read.dMaxAppVersion, written.dMaxAppVersion), 0);
        EXPECT_EQ(read.tDate, written.tDate);
        EXPECT_EQ(read.dwCRC, written.dwCRC);
        EXPECT_EQ(read.abSha256, written.abSha256);
    }
}

TEST(FileTableLine, OnlyAFirstLineOfTheGeneratorMarksAPackageTable)
{
    const QString record = QStringLiteral("a;a;1.0.0;1;1.0.0;01/01/2020\r\n");
    const QString package = PackageTableFirstLine(QStringLiteral("tarvello"), QStringLiteral("1.0.0.1"));
    const struct {
        QString text;
        bool package;
    } cases[] = {
        {package + record, true},
        {record + package, false}, // the line further down is a comment like any other
        {QStringLiteral("// a comment\r\n") + record, false},
        {record, false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QByteArray bytes = Utf16File(c.text, true, false); // with its byte-order mark
        EXPECT_EQ(IsPackageTable(bytes), c.package);
        // To the table reader the line is a comment: the package table loads as any other.
        CFileTable table;
        EXPECT_TRUE(table.LoadData(bytes, QStringLiteral("t")));
        EXPECT_EQ(table.GetCount(), c.text.isEmpty() ? 0 : 1);
    }
    EXPECT_FALSE(IsPackageTableFile(QStringLiteral("/nonexistent/hft-qor.txt")));
}
