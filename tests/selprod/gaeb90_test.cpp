// The GAEB 90 export: records checked byte by byte by column, the whole file against golden files
// of a fixture list, the refusals, and a failed export keeping an earlier file.

#include "gaeb_support.h"

#include "selprod/gaeb/gaeb90.h"
#include "selprod/tender/tender.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A fixed date keeps the output reproducible: the tests expect it as 05.03.26 in the second
// record, and the golden files can only match byte for byte if every export carries the same day.
const QDate kGaebDate(2026, 3, 5);

// The file's records without their CR LF; a record not of 80 bytes or not ended by CR LF fails.
QList<QByteArray> GaebRecords(const QByteArray& file)
{
    QList<QByteArray> records;
    // The step of 82 is the 80 bytes of a record plus CR LF. A truncated last record is still
    // returned, because the expectations here do not stop the test; callers that index the result
    // assert its size first.
    for (qsizetype at = 0; at < file.size(); at += 82) {
        EXPECT_EQ(file.mid(at + 80, 2), QByteArray("\r\n")) << "record " << records.size() + 1;
        records.append(file.mid(at, 80));
    }
    EXPECT_EQ(file.size() % 82, 0);
    return records;
}

// Columns first to last (from 1) of a record.
QByteArray GaebColumns(const QByteArray& record, int first, int last)
{
    // Both ends are included: columns 11 to 13 become mid(10, 3). Columns count bytes, so a
    // two-byte UTF-8 character fills two of them.
    return record.mid(first - 1, last - first + 1);
}

// Numbers run 901, 902 and so on, each item one piece at 1.00. The amounts stay small, so even
// with the largest item count only the count can cause a refusal.
std::vector<CGaebItem> GaebItems(int count)
{
    std::vector<CGaebItem> items;
    for (int i = 1; i <= count; ++i)
        items.push_back({QStringLiteral("90%1").arg(i), QStringLiteral("Item %1").arg(i), 1.0, 1});
    return items;
}

// For input that must export without error; a refusal is reported, yet the file is returned as it
// is. Without a tender the long text comes from the item's description.
QByteArray GaebBuild(const std::vector<CGaebItem>& items, bool d82, CTender* tender = nullptr)
{
    GaebResult result;
    const QByteArray file = BuildGaeb90(items, d82, kGaebDate, tender, result);
    EXPECT_EQ(result, GaebResult::Ok);
    return file;
}

// The digit count follows from the number of items in the whole list, not from the item's own
// number, so that all ordinals of a file share one mask. It is at least two, also for an empty
// list. The ordinal is right-aligned within those digits and then filled with blanks to four: item
// 7 of 150 has three digits and gives "  7" plus one blank.
TEST(Gaeb90, OrdinalMaskAndOrdinalNumbersByItemCount)
{
    struct Case {
        int items, item;
        const char* mask;
        const char* ordinal;
    } cases[] = {
        {0, 1, "PP00", " 1  "},      {9, 9, "PP00", " 9  "},    {99, 99, "PP00", "99  "},
        {100, 7, "PPP0", "  7 "},    {150, 7, "PPP0", "  7 "},  {999, 999, "PPP0", "999 "},
        {1000, 7, "PPPP", "   7"},   {9999, 9999, "PPPP", "9999"},
    };
    for (const Case& c : cases) {
        const int digits = GaebDigitCount(c.items);
        EXPECT_EQ(MakeGaebOzMask(digits), QByteArray(c.mask)) << c.items;
        EXPECT_EQ(FormatGaebOrdinal(c.item, digits), QByteArray(c.ordinal)) << c.items;
    }
}

// Cents are cut, not rounded: 12.349 gives 1234. A plain cut of the product would be wrong,
// though, since 19.99 * 100 is slightly below 1999 in a double and 0.29 * 100 slightly below 29;
// both must still come out as the full cent.
TEST(Gaeb90, CentsOfPricesGivenToTheCent)
{
    struct Case {
        double price;
        qint64 cents;
    } cases[] = {
        {19.99, 1999}, {0.29, 29}, {12.349, 1234}, {12.35, 1235}, {0.0, 0}, {1.005, 100},
        {21474836.48, 2147483648LL}, // beyond 32 bits
        {-2.5, -250},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GaebCents(c.price), std::optional<qint64>(c.cents)) << c.price;
    // A price that is not finite has no cents. The empty result is distinct from 0, which is a
    // valid price.
    EXPECT_EQ(GaebCents(std::nan("")), std::nullopt);
    EXPECT_EQ(GaebCents(HUGE_VAL), std::nullopt);
}

TEST(Gaeb90, RecordFieldsOfAD82Export)
{
    // The price 12.349 shows where the cut happens. The total is the unit price in cents times the
    // quantity, 1234 * 3 = 3702; multiplying first would give 37.047 and so 3704.
    const std::vector<CGaebItem> items = {{QStringLiteral("1"), QStringLiteral("Valve"), 12.349, 3},
                                          {QStringLiteral("2"), QStringLiteral("Cap"), 19.99, 2}};
    const QList<QByteArray> r = GaebRecords(GaebBuild(items, true));
    // Four opening records, then 21, 22, 25 and 26 for each item, then the closing 99: 13 records.
    // The check is fatal because the table below indexes the records directly.
    ASSERT_EQ(r.size(), 4 + 2 * 4 + 1);
    struct Case {
        int record, first, last;
        const char* text;
    } cases[] = {
        {0, 1, 10, "00        "},   {0, 11, 13, "82L"},          {0, 14, 62, ""},
        {0, 63, 74, "PP000000090 "}, {0, 75, 80, "000001"},
        {1, 1, 22, "01Leistungsverzeichnis"}, {1, 23, 42, ""}, {1, 43, 50, "05.03.26"}, {1, 51, 71, ""},
        {1, 72, 74, "X  "},           {1, 75, 80, "000002"},
        {2, 1, 9, "02Projekt"},        {2, 10, 74, ""},             {2, 75, 80, "000003"},
        {3, 1, 12, "08EUR   Euro"},   {3, 13, 74, ""},             {3, 75, 80, "000004"},
        // Item 1: quantity, prices, short text, long text (the description).
        {4, 1, 11, "21 1"},           {4, 12, 23, "NNN"}, {4, 24, 38, "00000003000Stck"},
        {4, 39, 74, ""},              {4, 75, 80, "000005"},
        {5, 1, 12, "22 1"},   {5, 13, 22, "0000001234"},   {5, 23, 24, "  "},
        {5, 25, 36, "000000003702"},  {5, 37, 74, ""},             {5, 75, 80, "000006"},
        {6, 1, 7, "25Valve"},         {6, 8, 74, ""},              {6, 75, 80, "000007"},
        {7, 1, 10, "26   Valve"},     {7, 11, 74, ""},             {7, 75, 80, "000008"},
        // Item 2.
        {8, 24, 38, "00000002000Stck"}, {9, 1, 6, "22 2  "}, {9, 13, 22, "0000001999"}, {9, 25, 36, "000000003998"},
        // The sum 3702 + 3998 and the item count.
        {12, 1, 14, "99000000007700"}, {12, 15, 69, ""}, {12, 70, 80, "00002000013"},
    };
    for (const Case& c : cases) {
        // The text, then blanks to the last column.
        const int width = c.last - c.first + 1;
        // leftJustified does not shorten a text that is too long, so a table entry wider than its
        // columns would look like an export error. An empty text stands for columns that are all
        // blank.
        ASSERT_LE(int(strlen(c.text)), width) << c.text;
        const QByteArray expected = QByteArray(c.text).leftJustified(width, ' ');
        EXPECT_EQ(GaebColumns(r[c.record], c.first, c.last), expected)
            << "record " << c.record + 1 << " columns " << c.first << "-" << c.last;
    }
}

// The item does have a price, so the missing 22 record, the blank mark in column 72 and the zero
// sum come from the file kind and not from the data.
TEST(Gaeb90, D81HasNoPriceRecordsNoPriceMarkAndASumOfZero)
{
    const QList<QByteArray> r = GaebRecords(GaebBuild({{QStringLiteral("1"), QStringLiteral("Valve"), 12.349, 3}}, false));
    ASSERT_EQ(r.size(), 4 + 3 + 1);
    EXPECT_EQ(GaebColumns(r[0], 11, 12), "81");
    EXPECT_EQ(GaebColumns(r[1], 72, 72), " ");
    EXPECT_EQ(r[4].left(2), "21");
    EXPECT_EQ(r[5].left(2), "25");
    EXPECT_EQ(r[6].left(2), "26");
    // Type 99, twelve digits of sum, 55 blanks, then five digits of item count and six of record
    // number. The item is counted even though its price is not summed.
    EXPECT_EQ(r[7], "99000000000000" + QByteArray(55, ' ') + "00001000008");
}

TEST(Gaeb90, EmptyListGivesOpeningAndClosingRecordsOnly)
{
    const QList<QByteArray> r = GaebRecords(GaebBuild({}, true));
    ASSERT_EQ(r.size(), 5);
    QByteArray types;
    for (const QByteArray& record : r)
        types += record.left(2);
    // The two-digit record types strung together: 00, 01, 02, 08 and 99.
    EXPECT_EQ(types, "0001020899");
    EXPECT_EQ(GaebColumns(r[0], 63, 66), "PP00");
    EXPECT_EQ(r[4], "99000000000000" + QByteArray(55, ' ') + "00000000005");
}

// The limit counts UTF-8 bytes, not characters. 68 letters and a two-byte character fill the 70
// bytes exactly; after 69 letters the same character would need bytes 70 and 71, so it is dropped
// whole and a blank takes its place. CR and LF each become a blank of their own, which is why two
// stand between A and B.
TEST(Gaeb90, ShortTextCutTo70BytesOnACharacterBoundary)
{
    const QString e = QString(QChar(0xE9)); // two bytes in UTF-8
    struct Case {
        const char* name;
        QString description;
        QByteArray text; // columns 3-72
    } cases[] = {
        {"80 characters: the first 70", QString(80, u'd'), QByteArray(70, 'd')},
        {"10 characters and 60 blanks", QStringLiteral("0123456789"), "0123456789" + QByteArray(60, ' ')},
        {"exactly 70 bytes", QString(68, u'a') + e, QByteArray(68, 'a') + "\xC3\xA9"},
        {"a character across byte 70 left out", QString(69, u'a') + e, QByteArray(69, 'a') + ' '},
        {"line breaks and tabs become blanks", QStringLiteral("A\r\nB\tC"), "A  B C" + QByteArray(64, ' ')},
    };
    for (const Case& c : cases) {
        int line = 6;
        // Bytes already in the buffer must survive: the writer appends to the file built so far.
        QByteArray record = "before";
        WriteGaebShortText(record, c.description, line);
        // The 70 text bytes follow the type, two blanks fill columns 73 and 74, and the number
        // ends the record. The counter holds the last number used, so it is raised before writing:
        // 6 becomes 7.
        EXPECT_EQ(record, "before25" + c.text + "  000007\r\n") << c.name;
        EXPECT_EQ(line, 7) << c.name;
    }
}

TEST(Gaeb90, LongTextLinesOf55BytesInCodePage852)
{
    // Type and three blanks, 55 bytes of text and 14 blanks make 74 columns; the record number in
    // the last six is checked separately. Code page 852 has one byte per character, so a cut after
    // 55 bytes cannot split one.
    const auto line = [](const QByteArray& text) { return "26   " + text.leftJustified(55, ' ') + QByteArray(14, ' '); };
    struct Case {
        const char* name;
        QString text;
        QList<QByteArray> lines;
    } cases[] = {
        {"120 characters: 55, 55, 10", QString(55, u'a') + QString(55, u'b') + QString(10, u'c'),
         {line(QByteArray(55, 'a')), line(QByteArray(55, 'b')), line(QByteArray(10, 'c'))}},
        {"CR becomes a blank, LF ends the line", QStringLiteral("A\r\nB"), {line("A"), line("B")}},
        {"a full line then LF: a blank line", QString(55, u'x') + QStringLiteral("\ny"),
         {line(QByteArray(55, 'x')), line(""), line("y")}},
        {"a last LF ends the last line only", QStringLiteral("z\n"), {line("z")}},
        {"empty: no record", QString(), {}},
        {"code page 852, ? for what it lacks", QStringLiteral("\u010D\u00E9\u20AC"), {line("\x9F\x82?")}},
    };
    for (const Case& c : cases) {
        int counter = 10;
        QByteArray file;
        WriteGaebLongText(file, c.text, counter);
        const QList<QByteArray> records = GaebRecords(file);
        ASSERT_EQ(records.size(), c.lines.size()) << c.name;
        for (qsizetype i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].left(74), c.lines[i]) << c.name << " line " << i;
            EXPECT_EQ(records[i].mid(74), QByteArray::number(11 + i).rightJustified(6, '0')) << c.name;
        }
        // The counter ends on the number of the last record written; an empty text writes none and
        // leaves it at 10.
        EXPECT_EQ(counter, 10 + c.lines.size()) << c.name;
    }
}

// Groups in list order; in each, every container's own article, then its accessories.
TEST(Gaeb90, ItemsCollectedFromTheArticleGroupList)
{
    CArticleGroupList list;
    auto first = std::make_unique<CArticleGroup>();
    const CArticleInfo valve = FixtureArticle(QStringLiteral("100"), QStringLiteral("Valve"), 10, 2);
    CArticleContainer* container = first->AddArticle(&valve, false);
    container->AddSubArticle(new CArticleInfo(FixtureArticle(QStringLiteral("101"), QStringLiteral("Handle"), 1, 2)));
    container->AddSubArticle(new CArticleInfo(FixtureArticle(QStringLiteral("102"), QStringLiteral("Cap"), 2, 4)));
    const CArticleInfo second = FixtureArticle(QStringLiteral("200"), QStringLiteral("Actuator"), 50, 1);
    first->AddArticle(&second, false);
    // release() ends the test's ownership, so the group is not deleted here a second time once the
    // list has it.
    list.Add(first.release());
    auto other = std::make_unique<CArticleGroup>();
    const CArticleInfo pipe = FixtureArticle(QStringLiteral("300"), QStringLiteral("Pipe"), 3.5, 7);
    other->AddArticle(&pipe, false);
    list.Add(other.release());

    QStringList order;
    // Accessories keep the quantity they were given: the Cap stays at 4 and is not multiplied by
    // the 2 valves of its container.
    for (const CGaebItem& item : CollectGaebItems(list))
        order << QStringLiteral("%1 %2 %3 %4").arg(item.articleNumber, item.description).arg(item.unitPrice).arg(item.quantity);
    EXPECT_EQ(order, (QStringList{QStringLiteral("100 Valve 10 2"), QStringLiteral("101 Handle 1 2"),
                                  QStringLiteral("102 Cap 2 4"), QStringLiteral("200 Actuator 50 1"),
                                  QStringLiteral("300 Pipe 3.5 7")}));
    EXPECT_TRUE(CollectGaebItems(CArticleGroupList()).empty());
}

class Gaeb90FileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // without a usable directory.
    void SetUp() override { ASSERT_TRUE(m_Dir.isValid()); }
    QString Path(const char* name) const { return m_Dir.filePath(QLatin1String(name)); }
    // A file that cannot be opened reads as empty, the same as an empty file. Compare against it
    // only after making sure that the expected bytes are not empty.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_Dir;
};

// The golden files were derived by hand from the record layout, not by this program; they are
// not verified against the format's own standard text (see tests/fixtures/gaeb/README).
TEST_F(Gaeb90FileTest, ThreeItemsEqualTheGoldenFiles)
{
    const std::vector<CGaebItem> items = {
        {QStringLiteral("52 191-620"), QStringLiteral("Balancing valve DN 20 with measuring points"), 48.7, 4},
        {QStringLiteral("52 191-990"), QStringLiteral("Insulation shell for DN 20"), 19.99, 4},
        {QStringLiteral("52 265-115"), QStringLiteral("Dp controller DN 15, \u010Dlen\r\nsetting 5-25 kPa"), 212.5, 1},
    };
    for (bool d82 : {false, true}) {
        const QString path = Path(d82 ? "bill.d82" : "bill.d81");
        ASSERT_EQ(WriteGaeb90(path, items, d82, kGaebDate, nullptr), GaebResult::Ok);
        const QString golden = QStringLiteral(TARVELLO_FIXTURES_DIR "/gaeb/three_items.") + (d82 ? "d82" : "d81");
        const QByteArray expected = Read(golden);
        // Without this check a missing golden file and a missing export would both read as empty
        // and count as equal.
        ASSERT_FALSE(expected.isEmpty()) << qPrintable(golden);
        EXPECT_EQ(Read(path), expected) << (d82 ? "D82" : "D81");
    }
}

// The archive entry is found by the article number without blanks and hyphen: "12 345-67" leads to
// 1234567.rtf. Its two paragraphs give two 26 records, the font table adds no text and the last
// \par no blank line. The second article has no entry and falls back to its description.
TEST_F(Gaeb90FileTest, LongTextsFromTheTenderArchiveElseTheDescription)
{
    const QString zip = Path("tender.zip");
    ASSERT_TRUE(WriteTenderZip(zip, {{QStringLiteral("1234567.rtf"),
                                      QByteArray("{\\rtf1\\ansi{\\fonttbl x}\\pard Body of bronze\\par\r\nPN 16\\par}")}}));
    CTender tender;
    tender.SetPath(zip);
    const std::vector<CGaebItem> items = {{QStringLiteral("12 345-67"), QStringLiteral("Valve"), 1, 1},
                                          {QStringLiteral("7654321"), QStringLiteral("Cap"), 1, 1}};
    const QList<QByteArray> r = GaebRecords(GaebBuild(items, false, &tender));
    ASSERT_EQ(r.size(), 4 + 4 + 3 + 1);
    EXPECT_EQ(GaebColumns(r[6], 1, 20), "26   Body of bronze ");
    EXPECT_EQ(GaebColumns(r[7], 1, 20), "26   PN 16          ");
    EXPECT_EQ(GaebColumns(r[10], 1, 20), "26   Cap            ");
}

// Each limit is passed in one field while the others fit. Quantities carry three decimals, so
// 100000000 needs 12 digits; 1e8 is 10000000000 cents, 11 digits. In the total case the unit price
// of 9999999999 cents just fits its 10 digits, but times 99999 it needs 15.
TEST_F(Gaeb90FileTest, RefusedOrFailedExportsKeepTheEarlierFile)
{
    const QString path = Path("bill.d82");
    ASSERT_EQ(WriteGaeb90(path, GaebItems(2), true, kGaebDate, nullptr), GaebResult::Ok);
    const QByteArray earlier = Read(path);
    struct Case {
        const char* name;
        std::vector<CGaebItem> items;
        bool d82;
        GaebResult result;
    } cases[] = {
        {"10000 items", GaebItems(kMaxGaebItems + 1), false, GaebResult::TooManyItems},
        {"quantity beyond 11 digits", {{QStringLiteral("1"), QStringLiteral("x"), 1, 100000000}}, false,
         GaebResult::ValueTooLarge},
        {"unit price beyond 10 digits of cents", {{QStringLiteral("1"), QStringLiteral("x"), 1e8, 1}}, true,
         GaebResult::ValueTooLarge},
        {"total beyond 12 digits", {{QStringLiteral("1"), QStringLiteral("x"), 99999999.99, 99999}}, true,
         GaebResult::ValueTooLarge},
        {"price not a number", {{QStringLiteral("1"), QStringLiteral("x"), std::nan(""), 1}}, true,
         GaebResult::ValueTooLarge},
    };
    for (const Case& c : cases) {
        // All cases write to the path of the earlier file, whichever kind they export, so a
        // refusal that came after opening the target would show in the next line.
        EXPECT_EQ(WriteGaeb90(path, c.items, c.d82, kGaebDate, nullptr), c.result) << c.name;
        EXPECT_EQ(Read(path), earlier) << c.name;
    }
    // Prices do not count in a D81; 9999 items fit.
    EXPECT_EQ(WriteGaeb90(Path("a.d81"), {{QStringLiteral("1"), QStringLiteral("x"), 1e8, 1}}, false, kGaebDate, nullptr),
              GaebResult::Ok);
    EXPECT_EQ(WriteGaeb90(Path("b.d81"), GaebItems(kMaxGaebItems), false, kGaebDate, nullptr), GaebResult::Ok);
    // 9999 items use all four digits of the mask, which leaves no room for a longer ordinal.
    EXPECT_EQ(GaebColumns(Read(Path("b.d81")).left(80), 63, 66), "PPPP");

    EXPECT_EQ(WriteGaeb90(Path("missing/bill.d82"), GaebItems(1), true, kGaebDate, nullptr), GaebResult::WriteFailed);
    // The export does not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(Path("missing")));
    // The three are bill.d82, a.d81 and b.d81. Hidden files are listed too, so that a leftover
    // with a leading dot would be counted.
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // no temporary file left
}

} // namespace
