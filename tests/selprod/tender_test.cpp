// The tender-text archive reader over small fictional archives written by the tests, and its RTF
// reduction, decoding and trimming on their own.

#include "gaeb_support.h"

#include "platform/lazylib.h"
#include "selprod/tender/tender.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The escape \'e9 stands after \ansi and outside the font table's braces, so it gives U+00E9. The
// closing \par gives nothing, not even a line end.
const QString kValveRtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Valve body\\'e9\\par}");

TEST(RtfToPlainText, KeepsTextDropsGroupsAndControlWords)
{
    // Line ends in the result come from the source's own CR LF, not from \par. In {a{b}c}d the
    // skipping starts at the first brace and stops after b, so c is kept, the second closing brace
    // is dropped and d follows. In the case before \ansi the blank after \'e9 goes with the
    // control word, which leaves x alone.
    struct Case {
        const char* name;
        QString rtf;
        QString plain;
    } cases[] = {
        {"font table, pard, escape after ansi", kValveRtf, QStringLiteral("Valve body") + QChar(0xE9)},
        {"empty", QString(), QString()},
        {"blanks before the first visible character dropped", QStringLiteral("\\pard   Text"), QStringLiteral("Text")},
        {"source line ends kept once started", QStringLiteral("\\ansi A\r\nB\\par\r\n"), QStringLiteral("A\r\nB\r\n")},
        {"braces do not nest: the first } ends skipping", QStringLiteral("{a{b}c}d"), QStringLiteral("cd")},
        {"escape before ansi is a control word", QStringLiteral("\\'e9 x"), QStringLiteral("x")},
        {"escape kept inside braces once ansi seen", QStringLiteral("\\ansi {\\'41}z"), QStringLiteral("Az")},
        {"upper-case hexadecimal", QStringLiteral("\\ansi \\'C4"), QString(QChar(0xC4))},
        {"escape without hexadecimal digits gives nothing", QStringLiteral("\\ansi \\'zzab"), QStringLiteral("ab")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RtfToPlainText(c.rtf), c.plain) << c.name;
}

// The look-ahead for "ansi" and the two digits of an escape stop at the end of the text.
TEST(RtfToPlainText, TextsCutOffInsideAControlWordEndCleanly)
{
    // Paired by index with the expected texts below, so both lists must grow together. The last
    // one is a whole escape that ends exactly at the end of the text and must still be decoded.
    const char* cut[] = {"x\\", "x\\a", "x\\ans", "\\ansi x\\'", "\\ansi x\\'e", "\\ansi x\\'e9"};
    const QString expected[] = {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"),
                                QStringLiteral("x"), QStringLiteral("x") + QChar(0xE9)};
    for (size_t i = 0; i < std::size(cut); ++i) {
        // A copy of its own, so that the sanitizer sees any read past the last character.
        const QString text = QString::fromLatin1(cut[i]);
        EXPECT_EQ(RtfToPlainText(text), expected[i]) << cut[i];
    }
}

TEST(TenderText, DecodingAndTrimming)
{
    // The byte order mark selects UTF-16, and the text ends at the first zero unit, so the Zz
    // behind it is dropped.
    EXPECT_EQ(DecodeTenderEntry(Utf16LeWithBom(QStringLiteral("Ab\u010D")) + QByteArray("\0\0Zz", 4)),
              QStringLiteral("Ab\u010D"));
    // The literal is split because \xFEA would be read as one hexadecimal escape. The five bytes
    // are the mark, one whole unit for A and a lone B.
    EXPECT_EQ(DecodeTenderEntry(QByteArray("\xFF\xFE" "A\0B", 5)), QStringLiteral("A")); // odd last byte dropped
    // Without a mark each byte is one character. The length 12 is given because the literal holds
    // a zero byte, at which the decoder must stop and not the QByteArray constructor.
    EXPECT_EQ(DecodeTenderEntry(QByteArray("8-bit \xE9\0rest", 12)), QStringLiteral("8-bit ") + QChar(0xE9));

    EXPECT_EQ(TrimTenderText(QStringLiteral("text \t\r\n ")), QStringLiteral("text"));
    // A text of nothing but blanks comes back unchanged: trimming needs a visible character to cut
    // back to.
    EXPECT_EQ(TrimTenderText(QStringLiteral(" \r\n")), QStringLiteral(" \r\n"));
    EXPECT_EQ(TrimTenderText(QString()), QString());
    EXPECT_EQ(TenderDigitsOf(QStringLiteral("12 345-67")), QStringLiteral("1234567"));
}

// Gives each test its own temporary folder, which is removed with the fixture, so archives of one
// test are never seen by another.
class TenderArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Dir.isValid()); }

    // Only composes the path. The file exists once a test has written it, which the failed-open
    // test relies on.
    QString Path(const char* name = "tender.zip") const { return m_Dir.filePath(QLatin1String(name)); }

    // The index (in a folder, its name in another case), a text of two parts, a direct text, a
    // fall-back text and the same RTF once in UTF-16 and once in 8 bits.
    QString WriteFixtureArchive()
    {
        const QString path = Path();
        // The order matters: the tests expect the zero-based positions in this list, from 0 for
        // the index to 6 for 9990002.txt. An entry put in between shifts those numbers. The index
        // rows end in CR LF and in a bare LF, and the second row names no entries at all.
        const TenderEntries entries = {
            {QStringLiteral("texts/Index.CSV"),
             Utf16LeWithBom(QStringLiteral("1234567;a.rtf;texts/b.rtf\r\n76 543-21\r\n5550001;a.rtf;missing.rtf;texts/b.rtf\n"))},
            {QStringLiteral("a.rtf"), QByteArray("{\\rtf1\\ansi{\\fonttbl x}\\pard Part A\\par\r\n}")},
            {QStringLiteral("texts/b.rtf"), Utf16LeWithBom(QStringLiteral("{\\rtf1\\ansi{\\fonttbl y}\\pard Part B \\par}"))},
            {QStringLiteral("1234567.rtf"), QByteArray("\\pard Direct text")},
            {QStringLiteral("76 543-21.rtf"), QByteArray("\\pard Fallback text")},
            {QStringLiteral("9990001.rtf"), Utf16LeWithBom(kValveRtf)},
            {QStringLiteral("9990002.txt"), kValveRtf.toLatin1()},
        };
        // EXPECT and not ASSERT, because a fatal assertion can only leave a function that returns
        // void.
        EXPECT_TRUE(WriteTenderZip(path, entries));
        return path;
    }

    QTemporaryDir m_Dir;
};

TEST_F(TenderArchiveTest, EntryNamesByDigitsAndTheIndexEntryFoundWithoutRegardToCase)
{
    CTender tender;
    tender.SetPath(WriteFixtureArchive());
    // The blank and the hyphen are dropped on the asking side here. In the next line they are
    // dropped from the entry's name, 76 543-21.rtf.
    EXPECT_EQ(tender.FindArticle(QStringLiteral("12 345-67")), 3);
    EXPECT_EQ(tender.FindArticle(QStringLiteral("7654321")), 4);
    // A number without digits must not match the entries whose own digits are empty, such as
    // a.rtf.
    EXPECT_EQ(tender.FindArticle(QStringLiteral("no digits")), -1);
    EXPECT_EQ(tender.FindArticle(QString()), -1);
    EXPECT_EQ(tender.FindArticle(QStringLiteral("5550001")), -1); // only in the index
    EXPECT_EQ(tender.GetIndexEntry(), 0);
    // Entries without a number keep an empty place, so a position in this list is also the entry's
    // position in the archive.
    EXPECT_EQ(tender.GetEntryNames(), (QStringList{QString(), QString(), QString(), QStringLiteral("1234567"),
                                                   QStringLiteral("7654321"), QStringLiteral("9990001"),
                                                   QStringLiteral("9990002")}));
}

TEST_F(TenderArchiveTest, TextsFromTheIndexOrByEntryName)
{
    CTender tender;
    tender.SetPath(WriteFixtureArchive());
    // The result has two meanings. For a text from an index row it is the zero-based position of
    // the row's last entry: two entries give 1, and three give 2 even though one is missing. For a
    // text found by name it is the entry's position in the archive, 3 to 6 here.
    struct Case {
        const char* name;
        const char* article;
        bool indexAllowed;
        int result;
        QString text;
    } cases[] = {
        {"index row of two entries", "12 345-67", true, 1, QStringLiteral("Part A\r\nPart B")},
        {"index not allowed: the entry by digits", "1234567", false, 3, QStringLiteral("Direct text")},
        {"index row without entries falls back", "7654321", true, 4, QStringLiteral("Fallback text")},
        {"a missing listed entry adds an empty line", "5550001", true, 2,
         QStringLiteral("Part A\r\n\r\nPart B")},
        {"UTF-16 entry", "9990001", true, 5, QStringLiteral("Valve body") + QChar(0xE9)},
        {"8-bit entry, same RTF, same text", "9990002", true, 6, QStringLiteral("Valve body") + QChar(0xE9)},
        {"neither listed nor an entry", "1111111", true, -1, QString()},
        {"no digits", "n/a", true, -1, QString()},
    };
    for (const Case& c : cases) {
        // Preset so that a call which leaves the old text in place is noticed, above all in the
        // cases that expect an empty one.
        QString text = QStringLiteral("stale");
        EXPECT_EQ(tender.GetTenderText(QLatin1String(c.article), text, c.indexAllowed), c.result) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST_F(TenderArchiveTest, AFailedOpenAnswersNothingUntilThePathIsSetAgain)
{
    CTender tender;
    QString text;
    EXPECT_EQ(tender.GetTenderText(QStringLiteral("1234567"), text, true), -1); // no path
    tender.SetPath(Path());
    // No file is there yet. The failed open also drops the path, as HasPath shows.
    EXPECT_EQ(tender.FindArticle(QStringLiteral("1234567")), -1);
    EXPECT_FALSE(tender.HasPath());

    WriteFixtureArchive();
    // The archive exists now, but the tender does not try again by itself. Only SetPath, even with
    // the same path, starts a new attempt.
    EXPECT_EQ(tender.FindArticle(QStringLiteral("1234567")), -1);
    EXPECT_EQ(tender.GetTenderText(QStringLiteral("1234567"), text, false), -1);
    EXPECT_TRUE(text.isEmpty());
    tender.SetPath(Path());
    EXPECT_EQ(tender.GetTenderText(QStringLiteral("1234567"), text, false), 3);

    QFile damaged(Path("damaged.zip"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Begins with the signature of a ZIP entry, so the file looks like an archive for its first
    // four bytes only.
    damaged.write("PK\x03\x04 not an archive");
    damaged.close();
    tender.SetPath(damaged.fileName());
    EXPECT_EQ(tender.GetTenderText(QStringLiteral("1234567"), text, true), -1);
    EXPECT_EQ(tender.FindArticle(QStringLiteral("1234567")), -1);
}

// Without the archive library a tender has no texts, as with an unreadable archive.
TEST_F(TenderArchiveTest, WithoutTheZipLibraryATenderHasNoTexts)
{
    const QString path = WriteFixtureArchive();
    CTender tender;
    QString text;
    {
        // Holds until the end of the block. The archive itself is good, so the library alone
        // accounts for the failure.
        const platform::CLazyLibraryRedirect missing("zip", QStringLiteral("tarvello-no-such-library"));
        tender.SetPath(path);
        EXPECT_EQ(tender.GetTenderText(QStringLiteral("1234567"), text, true), -1);
        EXPECT_TRUE(text.isEmpty());
        EXPECT_EQ(tender.FindArticle(QStringLiteral("1234567")), -1);
    }
    // Needed after the block, since a failed open lasts until the path is set again.
    tender.SetPath(path);
    EXPECT_EQ(tender.GetTenderText(QStringLiteral("1234567"), text, false), 3);
}

// Headers that promise more than the entry holds, or more than any text needs, give no text.
TEST_F(TenderArchiveTest, TruncatedOversizedAndHugeEntriesGiveNoText)
{
    const QByteArray rtf("\\pard A short text of an entry.");
    const quint32 actual = quint32(rtf.size());
    // Only the declared size is falsified. The first case stays a short text, so the limit cannot
    // catch it and the bytes really read must be compared. The last would be -16 as a signed
    // 32-bit number and so slip under a signed comparison.
    struct Case {
        const char* name;
        quint32 declared;
    } cases[] = {
        {"entry shorter than its header says", actual + 200},
        {"declared size above the limit", quint32(kMaxTenderEntryBytes) + 1},
        {"declared size near 4 GiB", 0xFFFFFFF0u},
    };
    for (const Case& c : cases) {
        // The first letter of the case name picks the file: "entry" gives short.zip, and the two
        // "declared" cases write large.zip one after the other.
        const QString path = Path(c.name[0] == 'e' ? "short.zip" : "large.zip");
        ASSERT_TRUE(WriteTenderZip(path, {{QStringLiteral("1234567.rtf"), rtf}}));
        ASSERT_TRUE(FalsifyEntrySize(path, actual, c.declared)) << c.name;
        CTender tender;
        tender.SetPath(path);
        QString text;
        QByteArray bytes("stale");
        EXPECT_EQ(tender.GetTenderText(QStringLiteral("1234567"), text, true), -1) << c.name;
        EXPECT_TRUE(text.isEmpty()) << c.name;
        // ReadEntry must also empty its output on failure, hence the stale bytes above.
        EXPECT_FALSE(tender.ReadEntry(0, bytes)) << c.name;
        EXPECT_TRUE(bytes.isEmpty()) << c.name;
    }

    // A real entry just above the limit (it compresses to almost nothing).
    const QString path = Path("huge.zip");
    // The limit is inclusive: kMaxTenderEntryBytes is read in full, one byte more gives no text.
    ASSERT_TRUE(WriteTenderZip(path, {{QStringLiteral("1234567.rtf"), QByteArray(kMaxTenderEntryBytes + 1, 'x')},
                                      {QStringLiteral("7654321.rtf"), QByteArray(kMaxTenderEntryBytes, 'y')}}));
    CTender tender;
    tender.SetPath(path);
    QString text;
    EXPECT_EQ(tender.GetTenderText(QStringLiteral("1234567"), text, true), -1);
    EXPECT_EQ(tender.GetTenderText(QStringLiteral("7654321"), text, true), 1);
    EXPECT_EQ(text.size(), kMaxTenderEntryBytes);
}

TEST_F(TenderArchiveTest, AnIndexRowNamingAnEntryAgainAndAgainComposesACappedText)
{
    // One 4 MiB entry and a row that names it 400 times: without a bound, 1.6 GiB of text.
    const QString path = Path("repeats.zip");
    QString row = QStringLiteral("1234567");
    for (int i = 0; i < 400; ++i)
        row += QStringLiteral(";big.rtf");
    QString twice = QStringLiteral("7654321;small.rtf;big.rtf;small.rtf");
    ASSERT_TRUE(WriteTenderZip(path, {{QStringLiteral("index.csv"), Utf16LeWithBom(row + u'\n' + twice + u'\n')},
                                      {QStringLiteral("big.rtf"), QByteArray(kMaxTenderEntryBytes, 'y')},
                                      {QStringLiteral("small.rtf"), QByteArray("\\pard Small")}}));
    CTender tender;
    tender.SetPath(path);
    QString text;
    // The position of the last of 400 entries, although the text is full long before it.
    EXPECT_EQ(tender.GetTextFromIndex(QStringLiteral("1234567"), text), 399);
    EXPECT_EQ(text.size(), kMaxTenderTextChars);
    // Nothing but y means the cap is reached within the first part, before any line end that joins
    // two parts.
    EXPECT_EQ(text.count(u'y'), kMaxTenderTextChars);
    // Below the cap an entry named twice gives its text twice; past it the text is cut.
    QString cut;
    EXPECT_EQ(tender.GetTextFromIndex(QStringLiteral("7654321"), cut), 2);
    ASSERT_EQ(cut.size(), kMaxTenderTextChars);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("Small\r\nyyy")));
    // Small and its line end take 5 + 2 = 7 characters, and big.rtf fills the rest, so the second
    // Small no longer fits.
    EXPECT_EQ(cut.count(u'y'), kMaxTenderTextChars - 7);
}

} // namespace
