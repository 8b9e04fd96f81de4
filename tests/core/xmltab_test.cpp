/*
 * Checks the text tables read from XML files: numbered resource texts, tips taken by position, and
 * catalogue texts looked up by a key, each loaded for one language. Relative file names are
 * resolved against the program folder, so the fixture sets that folder before the tests load
 * anything. The tables behind GetRcTab, GetTipsTab and GetIdsTab are shared by the whole program,
 * and a load replaces their contents for later users too. Tests therefore empty or restore what
 * they loaded there.
 */
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "core/xmltab.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The fixtures stand in for the installation; names are given in other cases than shipped.
class XmlTables : public ::testing::Test {
protected:
    void SetUp() override { AppServices().SetProgramFolder(FixturesDir()); }
    void TearDown() override
    {
        AppServices().SetProgramFolder(QString());
        // Loading a file that does not exist empties the table. Otherwise table names starting
        // with IDS_ would still be translated in later tests.
        GetIdsTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
    }
};
} // namespace

TEST_F(XmlTables, ResourceTextsInEnglish)
{
    CXmlRcTab tab;
    // Load returns the entries read, GetCount the distinct IDs: one ID occurs twice, hence 11 and
    // 10.
    EXPECT_EQ(tab.Load(QStringLiteral("data\\qorrc.XML"), QStringLiteral("en")), 11); // duplicates counted
    EXPECT_EQ(tab.GetCount(), 10);
    EXPECT_EQ(tab.GetText(100), QStringLiteral("Open")); // the first of two entries stays
    EXPECT_EQ(tab.GetText(101), QStringLiteral("Save"));
    // An empty text is stored as a single space, which keeps it apart from an unknown ID; that
    // gives a null string, as for 999.
    EXPECT_EQ(tab.GetText(102), QStringLiteral(" "));
    EXPECT_EQ(tab.GetText(103), QStringLiteral("A < B & C > D \"q\" 'a'"));
    EXPECT_EQ(tab.GetText(104), QStringLiteral("x y"));
    // Backslash sequences for line feed, tab and carriage return become the real characters; an
    // unknown one keeps its backslash.
    EXPECT_EQ(tab.GetText(105), QStringLiteral("Line1\nLine2\tTab\rCR \\x"));
    EXPECT_EQ(tab.GetText(106), QStringLiteral("AT "));
    EXPECT_EQ(tab.GetText(12), QStringLiteral("Twelve"));
    EXPECT_EQ(tab.GetText(-7), QStringLiteral("Minus seven"));
    EXPECT_TRUE(tab.GetText(999).isNull());
}

TEST_F(XmlTables, ResourceTextsInASecondLanguage)
{
    CXmlRcTab fr;
    // The count covers entries, not translations, so it is the same as for English.
    EXPECT_EQ(fr.Load(QStringLiteral("DATA\\QorRc.xml"), QStringLiteral("fr")), 11);
    EXPECT_EQ(fr.GetText(100), QStringLiteral("Ouvrir"));
    EXPECT_EQ(fr.GetText(101), QStringLiteral("Save"));  // empty translation
    EXPECT_EQ(fr.GetText(102), QStringLiteral("Vide"));  // empty English, translated
    EXPECT_EQ(fr.GetText(103).left(5), QStringLiteral("A < B")); // no translation
    EXPECT_EQ(fr.GetText(-7), QStringLiteral("Minus seven")); // a tag with attributes does not match
    EXPECT_EQ(fr.GetText(200), QStringLiteral("Dernier"));

    CXmlRcTab de;
    de.Load(QStringLiteral("DATA\\QorRc.xml"), QStringLiteral("de"));
    EXPECT_EQ(de.GetText(100), QString::fromUtf8("Öffnen"));
    EXPECT_EQ(de.GetText(102), QStringLiteral(" "));

    CXmlRcTab it;
    it.Load(QStringLiteral("DATA\\QorRc.xml"), QStringLiteral("it"));
    // For a language that the file does not contain, Load still works and the English text is
    // given.
    EXPECT_EQ(it.GetText(100), QStringLiteral("Open"));

    QStringList codes;
    ReadLanguageCodes(QStringLiteral("DATA\\QorRc.xml"), codes);
    EXPECT_EQ(codes, (QStringList{QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("de")}));
}

TEST_F(XmlTables, TipsByPosition)
{
    CXmlRcTab& tips = GetTipsTab();
    EXPECT_EQ(tips.Load(QStringLiteral("DATA\\QORTIPS.xml"), QStringLiteral("de")), 3);
    EXPECT_EQ(tips.GetTextAt(0), QStringLiteral("Erster Tipp"));
    EXPECT_EQ(tips.GetTextAt(1), QStringLiteral("Second tip"));
    EXPECT_EQ(tips.GetIdAt(2), 3);
    EXPECT_EQ(tips.GetIdAt(3), -1);
    EXPECT_TRUE(tips.GetTextAt(3).isNull());
    // GetFirstText restarts the walk and GetNextText moves on by one; after the third and last tip
    // it returns null.
    EXPECT_EQ(tips.GetFirstText(), QStringLiteral("Erster Tipp"));
    EXPECT_EQ(tips.GetNextText(), QStringLiteral("Second tip"));
    EXPECT_EQ(tips.GetNextText(), QStringLiteral("Dritter Tipp"));
    EXPECT_TRUE(tips.GetNextText().isNull());
    // A missing file empties the table.
    EXPECT_EQ(tips.Load(QStringLiteral("DATA\\Missing.xml"), QStringLiteral("de")), -1);
    EXPECT_TRUE(tips.GetText(1).isNull());
    EXPECT_TRUE(tips.GetFirstText().isNull());
}

TEST_F(XmlTables, CatalogueTextsAndTableNames)
{
    CXmlIdsTab& ids = GetIdsTab();
    EXPECT_EQ(ids.Load(QStringLiteral("DATA\\KELdbST.xml"), QStringLiteral("fr")), 4);
    EXPECT_EQ(ids.GetText(QStringLiteral("IDS_VALVE")), QString::fromUtf8("Vanne d'équilibrage"));
    // The prefix alone is no key, and neither is a name that merely contains it further in, such
    // as XIDS_A.
    EXPECT_TRUE(ids.GetText(QStringLiteral("IDS_")).isNull());
    EXPECT_TRUE(ids.GetText(QStringLiteral("XIDS_A")).isNull());
    EXPECT_TRUE(ids.GetText(QStringLiteral("IDS_NONE")).isNull());
    QString key = QStringLiteral("IDS_PIPES");
    // The overload taking a pointer replaces the key by its text in place and returns whether one
    // was found.
    EXPECT_TRUE(ids.GetText(&key));
    EXPECT_EQ(key, QStringLiteral("Tubes acier"));

    CDataBase db;
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CTable"), QStringLiteral("PIPE_TAB")));
    auto* table = static_cast<CTable*>(ref.MP);
    // The table keeps the key as its name and GetName translates it through the shared table, so
    // loading another language changes the result without touching the object.
    table->SetName(QStringLiteral("IDS_PIPES"));
    EXPECT_EQ(table->GetName(), QStringLiteral("Tubes acier"));
    ids.Load(QStringLiteral("DATA\\KELdbST.xml"), QStringLiteral("en"));
    EXPECT_EQ(table->GetName(), QStringLiteral("Steel pipes")); // looked up again on every call
    table->SetName(QStringLiteral("Pipes"));
    EXPECT_EQ(table->GetName(), QStringLiteral("Pipes"));
}

TEST(XmlReader, EntitiesAndLongTexts)
{
    // An unknown or unfinished entity becomes one space and takes the characters after it along:
    // "AT&T" loses its T, and "&abcdefg" gives up after six letters and keeps only the g. A
    // backslash at the very end stays.
    struct Case {
        const char* raw;
        const char* decoded;
    } cases[] = {
        {"A &lt; B", "A < B"}, {"x&copy;y", "x y"},    {"AT&T", "AT "},  {"&amp;&quot;&apos;&gt;", "&\"'>"},
        {"&abcdefg", " g"},    {"&lt", " "},           {"a\\", "a\\"},   {"\\n\\q", "\n\\q"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSimpleXmlReader::Decode(QString::fromUtf8(c.raw)), QString::fromUtf8(c.decoded)) << c.raw;

    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("long.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first text has 1500 characters, more than the limit. The second entry shows that the
    // rest of the long one was skipped up to its end tag.
    f.write(Utf16File(QStringLiteral("<?xml?><string><IDnr>1</IDnr><en>") + QString(1500, u'x')
                      + QStringLiteral("</en></string><string><IDnr>2</IDnr><en>Next</en></string>")));
    f.close();
    WarningCapture warnings;
    CXmlRcTab tab;
    QFile empty(tmp.filePath(QStringLiteral("empty.xml")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // A file that exists but is empty counts as unreadable, just like a missing one.
    EXPECT_EQ(tab.Load(empty.fileName(), QStringLiteral("en")), -1);
    EXPECT_EQ(tab.Load(path, QStringLiteral("en")), 2);
    EXPECT_EQ(tab.GetText(1).size(), CSimpleXmlReader::kMaxText);
    EXPECT_EQ(tab.GetText(2), QStringLiteral("Next")); // the reader stays in step
    EXPECT_TRUE(warnings.Contains(QStringLiteral("cut to 1023")));
}

// The tables read on a thread of their own: the program's stay as they were until published,
// then hold what a load on the spot gives; a language other than the one begun with is read
// again, a table without file is left alone, and a load never published changes nothing.
TEST_F(XmlTables, TablesReadMeanwhileShowOnlyOncePublished)
{
    // Copies of the shared tables, put back at the end. The catalogue table needs no copy because
    // TearDown empties it.
    const CXmlRcTab savedRc = GetRcTab(), savedTips = GetTipsTab();
    GetRcTab().Load(QStringLiteral("DATA\\Missing.xml"), QStringLiteral("en"));
    GetTipsTab().Load(QStringLiteral("DATA\\QORTIPS.xml"), QStringLiteral("en"));
    GetIdsTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
    const QString rc = QStringLiteral("DATA\\QorRc.xml"), ids = QStringLiteral("DATA\\KELdbST.xml");
    {
        // The object goes at the end of this block without Publish, so what it read is dropped and
        // the tables stay empty.
        CTextTablesLoad unpublished(ids, rc, QString(), QStringLiteral("fr"));
    }
    EXPECT_EQ(GetRcTab().GetCount(), 0);
    EXPECT_EQ(GetIdsTab().GetCount(), 0);

    // The first pair publishes the language already read; the second asks for another one and so
    // needs the files read again.
    struct Case {
        const char* begun;
        const char* published;
    } cases[] = {{"fr", "fr"}, {"en", "de"}};
    for (const Case& c : cases) {
        // Copied by value, so it stays fixed while the load runs. It is empty in the first round
        // and holds the French texts in the second.
        const std::map<qint32, QString> before = GetRcTab().GetTexts();
        CTextTablesLoad load(ids, rc, QString(), QLatin1String(c.begun));
        EXPECT_EQ(GetRcTab().GetTexts(), before) << c.begun;
        load.Publish(QLatin1String(c.published));
        CXmlRcTab expectedRc;
        CXmlIdsTab expectedIds;
        // These tables are loaded directly from the same files and give the expected contents.
        expectedRc.Load(rc, QLatin1String(c.published));
        expectedIds.Load(ids, QLatin1String(c.published));
        EXPECT_EQ(GetRcTab().GetTexts(), expectedRc.GetTexts()) << c.published;
        EXPECT_EQ(GetIdsTab().GetText(QStringLiteral("IDS_PIPES")), expectedIds.GetText(QStringLiteral("IDS_PIPES")))
            << c.published;
        EXPECT_EQ(GetIdsTab().GetCount(), expectedIds.GetCount()) << c.published;
        // A published table walks its own texts from the first.
        EXPECT_TRUE(GetRcTab().GetNextText().isNull()) << c.published;
        EXPECT_EQ(GetRcTab().GetFirstText(), expectedRc.GetFirstText()) << c.published;
        // No tips file named: the tips loaded before stay.
        EXPECT_EQ(GetTipsTab().GetTextAt(0), QStringLiteral("First tip")) << c.published;
    }
    // German was published last, so its text has to be the one left.
    EXPECT_EQ(GetRcTab().GetText(100), QString::fromUtf8("Öffnen"));
    GetRcTab() = savedRc;
    GetTipsTab() = savedTips;
}
