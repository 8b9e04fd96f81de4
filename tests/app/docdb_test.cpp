// The documentation index: rows kept and dropped, language columns, reference lists and the
// queries, from index files written in the test (UTF-8, with and without byte-order mark).

#include "app/docdb.h"
#include "app_support.h"
#include "core/files.h"
#include "core/readreport.h"
#include "catalogue/multistring.h"
#include "catalogue/product.h"
#include "core/table.h"

#include <QDir>
#include <QFile>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DocDBTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Dir.isValid()); }
    // The index loaded from the bytes.
    CDocDB& Load(const QByteArray& bytes)
    {
        const QString path = m_Dir.path() + QStringLiteral("/docdb.csv");
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        m_DB.SetPath(path);
        return m_DB;
    }
    QTemporaryDir m_Dir;
    CDocDB m_DB;
};

} // namespace

TEST_F(DocDBTest, FindsTheTextColumnOfALanguage)
{
    const struct {
        const char* header;
        const char* code;
        int column;
    } cases[] = {
        {"K;R;EN;FR\n", "fr", 1},      // letter case ignored
        {"K;R;EN;FR\n", "EN", 0},
        {"K;R;en;fr;de\n", "it", 0},   // no column: the one headed exactly "en"
        {"K;R;EN;FR\n", "it", -1},     // "EN" is not exactly "en"
        {"K;R;fr;en;en\n", "nl", 2},   // the last "en"
        {"K;R;fr;en;nl\n", "NL", 2},   // a match ends the walk
        {"K;R;fr\n", "", -1},
    };
    for (const auto& c : cases) {
        CDocDB& db = Load(QByteArray(c.header) + "1;r;t0;t1;t2\n");
        EXPECT_EQ(db.FindLanguageColumn(QLatin1String(c.code)), c.column) << c.header << c.code;
    }
    CDocDB& db = Load("K;R;EN;FR\n1;r;English;Fran\xc3\xa7" "ais\n");
    EXPECT_EQ(db.GetText(1, QStringLiteral("fr")), QStringLiteral(u"Français"));
    EXPECT_EQ(db.GetLanguageHeader(QStringLiteral("fr")), QStringLiteral("FR"));
    // Without a column there is no text, whatever the item.
    db.GetRecord(1)->item = 7;
    EXPECT_EQ(db.GetTextByItem(7, QStringLiteral("EN")), QStringLiteral("English"));
    EXPECT_TRUE(db.GetTextByItem(7, QStringLiteral("it")).isEmpty());
    EXPECT_TRUE(db.GetTextByItem(8, QStringLiteral("EN")).isEmpty());
    EXPECT_TRUE(db.GetTextByItem(0, QStringLiteral("EN")).isEmpty());
}

TEST_F(DocDBTest, KeepsRowsWithAKeyAndThreeFieldsWhateverTheByteOrderMark)
{
    const QByteArray body = "Key;Ref;en\r\n"
                            "a;1|2;first\r\n"
                            "b;only two\r\n"              // two fields: ignored
                            ";3;no key\r\n"               // empty first field: ignored
                            "\r\n"
                            "c;\"x;y\";\"two\nlines \"\"quoted\"\"\"\n"
                            "d;4;short;;\n"
                            "e;5;last without line end";
    for (const QByteArray& bytes : {body, QByteArray("\xef\xbb\xbf") + body}) {
        CDocDB& db = Load(bytes);
        ASSERT_EQ(db.GetCount(), 5);
        QStringList keys;
        for (int i = 0; i < db.GetCount(); ++i)
            keys << db.GetKey(i);
        EXPECT_EQ(keys, QStringList({"Key", "a", "c", "d", "e"}));
        EXPECT_EQ(db.GetReferences(2), QStringLiteral("x;y"));
        EXPECT_EQ(db.GetText(2, QStringLiteral("en")), QStringLiteral("two\nlines \"quoted\""));
        EXPECT_EQ(db.GetRecord(3)->texts, QStringList({"short", "", ""}));
        EXPECT_EQ(db.GetText(4, QStringLiteral("en")), QStringLiteral("last without line end"));
        EXPECT_EQ(db.GetRecord(1)->item, 0u);
    }
}

TEST_F(DocDBTest, ReadsHostileInputWithoutLosingTheRest)
{
    // Invalid UTF-8 becomes replacement characters; a row of 70 fields keeps its first 64 and
    // is reported with its line.
    QByteArray wide = "w;r";
    for (int i = 3; i <= 70; ++i)
        wide += ";f" + QByteArray::number(i);
    const QString path = m_Dir.path() + QStringLiteral("/docdb.csv");
    ASSERT_TRUE(WriteFileBytes(path, "K;R;en\n1;r;bad \xff\xfe text\n" + wide + "\n2;r;after\n"));
    CDocDB db;
    db.SetPath(path);
    CReadReport report;
    db.Load(&report);
    ASSERT_EQ(db.GetCount(), 4);
    EXPECT_EQ(db.GetText(1, QStringLiteral("en")), QStringLiteral(u"bad \uFFFD\uFFFD text"));
    EXPECT_EQ(db.GetRecord(2)->texts.size(), CDocDB::kMaxFields - 2);
    EXPECT_EQ(db.GetRecord(2)->texts.back(), QStringLiteral("f64"));
    EXPECT_EQ(db.GetKey(3), QStringLiteral("2"));
    ASSERT_EQ(report.Messages().size(), 1);
    EXPECT_EQ(report.Messages().front().line, 3);
    EXPECT_EQ(report.Messages().front().source, path);

    // A missing file, or no path, leaves an empty index; every query answers empty.
    for (const QString& missing : {m_Dir.path() + QStringLiteral("/none.csv"), QString()}) {
        db.SetPath(missing);
        EXPECT_EQ(db.GetCount(), 0);
        EXPECT_EQ(db.GetRecord(0), nullptr);
        EXPECT_TRUE(db.GetText(0, QStringLiteral("en")).isEmpty());
        EXPECT_TRUE(db.GetLanguageHeader(QStringLiteral("en")).isEmpty());
        EXPECT_EQ(db.FindLanguageColumn(QStringLiteral("en")), -1);
        EXPECT_EQ(db.FindItemByReference(QStringLiteral("1")), 0u);
        EXPECT_TRUE(db.GetTextByReference(QStringLiteral("1"), QStringLiteral("en")).isEmpty());
    }
    // Indexes out of range and texts past a short row answer empty too.
    CDocDB& loaded = Load("K;R;en;fr\n1;r;only en\n");
    EXPECT_TRUE(loaded.GetKey(-1).isEmpty());
    EXPECT_TRUE(loaded.GetReferences(2).isEmpty());
    EXPECT_TRUE(loaded.GetText(1, QStringLiteral("fr")).isEmpty());
}

TEST_F(DocDBTest, MatchesWholeReferencesByTheirDigits)
{
    CDocDB& db = Load("K;R;en\n"
                      "1;52 851-015|52 851-020;valves\n"
                      "2;4123|77;other\n"
                      "3;BV-15;single\n"
                      "4;kel_folder;folder\n");
    EXPECT_EQ(db.GetReferences(1), QStringLiteral("52851015|52851020"));
    EXPECT_EQ(db.GetReferences(3), QStringLiteral("BV-15")); // without '|' kept as written
    // Nothing has an item before the tree is built.
    EXPECT_EQ(db.FindItemByReference(QStringLiteral("52 851-020")), 0u);
    for (int i = 1; i < db.GetCount(); ++i)
        db.GetRecord(i)->item = quintptr(100 + i);
    const struct {
        const char* reference;
        quintptr item;
    } cases[] = {
        {"52 851-020", 101}, {"52851015", 101}, {" 52-851-015 ", 101},
        {"12", 0},           // not a part of "4123"
        {"412", 0}, {"77", 102}, {"4123", 102},
        {"15", 103},         // a single reference is compared by its digits
        {"BV 15", 103},
        {"kel_", 0},         // no digits: nothing to look for
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.FindItemByReference(QLatin1String(c.reference)), c.item) << c.reference;
    EXPECT_EQ(db.GetTextByReference(QStringLiteral("77"), QStringLiteral("en")), QStringLiteral("other"));
    EXPECT_TRUE(db.GetTextByReference(QStringLiteral("12"), QStringLiteral("en")).isEmpty());
    EXPECT_EQ(db.FindRecordWithItem(QStringLiteral("77")), 2);
    db.ClearItems();
    EXPECT_EQ(db.FindRecordWithItem(QStringLiteral("77")), 0);
    // A reload forgets the items.
    db.GetRecord(2)->item = 5;
    db.Load();
    EXPECT_EQ(db.FindItemByReference(QStringLiteral("77")), 0u);
}

TEST(DocDBPathTest, StaysInsideTheDocumentationFolder)
{
    EXPECT_EQ(DocDBPath(QStringLiteral("/home/u/Documents"), QStringLiteral("fr")),
              QStringLiteral("/home/u/Documents/Tarvello/Doc/fr/docdb.csv"));
    for (const char* language : {"", "..", "../fr", "fr/x", "a\\b"})
        EXPECT_TRUE(DocDBPath(QStringLiteral("/d"), QLatin1String(language)).isEmpty()) << language;
}

// The application's answer to the catalogue: a product has documentation once its reference's
// entry has a tree item.
TEST_F(FrameTest, AnswersTheCatalogueWhetherAReferenceHasDocumentation)
{
    const QString folder = GetDocumentsFolder() + QStringLiteral("/Tarvello/Doc/en/");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVELLO_FIXTURES_DIR "/Doc/en/docdb.csv"), folder + QStringLiteral("docdb.csv")));
    m_App->SetDocLanguage(QStringLiteral("en"));
    m_App->LoadDocumentationIndex();
    CDocDB& db = m_App->GetDocDB();
    ASSERT_EQ(db.GetCount(), 8);
    EXPECT_EQ(AppServices().FindDocReference(QStringLiteral("52 851-020")), 0);
    db.GetRecord(2)->item = 9;
    EXPECT_EQ(AppServices().FindDocReference(QStringLiteral(" 52 851-020 ")), 2);
    EXPECT_EQ(AppServices().FindDocReference(QStringLiteral("52 851")), 0);
    // A documentation language that names no plain folder reads nothing.
    m_App->SetDocLanguage(QStringLiteral("../en"));
    m_App->LoadDocumentationIndex();
    EXPECT_EQ(db.GetCount(), 0);
}

// A catalogue of quick-reference sheets and products referring to them, the sheets' files
// beside the program or not.
TEST_F(AppDataTest, OnlyASheetThatShipsAndThatASelectableProductNeedsIsMarkedAvailable)
{
    CTable* docs = RootTable(Catalogue(), QStringLiteral("DOC_QRS_TAB"));
    CTable* products = RootTable(Catalogue(), QStringLiteral("REGVALV_TAB"));
    auto sheet = [&](const char* ID, const char* file, bool ships) {
        auto* doc = static_cast<CDB_Doc*>(MakeObject(Catalogue(), docs, QStringLiteral("CDB_Doc"), QLatin1String(ID)));
        doc->SetString(0, QStringLiteral("IDS_SHEET"));
        doc->SetString(1, QLatin1String(file));
        doc->SetString(2, QStringLiteral("1")); // as the catalogue ships it
        if (ships) {
            QDir().mkpath(m_App->GetProgramFolder() + QStringLiteral("Doc"));
            QFile f(m_App->GetProgramFolder() + QLatin1String(file));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        return doc;
    };
    auto product = [&](const char* ID, const char* sheetID, bool selectable) {
        auto* p = static_cast<CDB_Product*>(MakeObject(Catalogue(), products, QStringLiteral("CDB_Product"), QLatin1String(ID)));
        p->SetQrsFileID(QLatin1String(sheetID));
        p->SetAvailable(selectable);
        return p;
    };
    CDB_Doc* shipped = sheet("QRS_SHIPPED", "Doc/shipped.pdf", true);
    CDB_Doc* missing = sheet("QRS_MISSING", "Doc/missing.pdf", false);
    CDB_Doc* unneeded = sheet("QRS_UNNEEDED", "Doc/unneeded.pdf", true);
    CDB_Product* first = product("P1", "QRS_SHIPPED", true);
    product("P2", "QRS_SHIPPED", true);
    CDB_Product* lost = product("P3", "QRS_MISSING", true);
    CDB_Product* withdrawn = product("P4", "QRS_UNNEEDED", false);
    product("P5", "NO_ID", true);

    m_App->RefreshDocumentAvailability();
    EXPECT_EQ(shipped->GetString(2), QStringLiteral("1"));
    EXPECT_EQ(missing->GetString(2), QStringLiteral("0"));
    EXPECT_EQ(unneeded->GetString(2), QStringLiteral("0"));
    EXPECT_EQ(m_App->GetDocumentList(), QList<CDB_Doc*>{shipped});
    EXPECT_TRUE(first->IsQrsAvailable());
    EXPECT_FALSE(lost->IsQrsAvailable()) << "the quick reference is offered without its sheet";
    EXPECT_FALSE(withdrawn->IsQrsAvailable());
    // Again: the list is made anew, not doubled.
    m_App->RefreshDocumentAvailability();
    EXPECT_EQ(m_App->GetDocumentList().size(), 1);
}
