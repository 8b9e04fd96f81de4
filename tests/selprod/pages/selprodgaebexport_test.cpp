// The GAEB 90 export as the selected-products view runs it: the file the user chooses, the
// application's tender texts when the database uses them, and what a refused or failed export
// tells the user.

#include "app/app_support.h"
#include "selprod/gaeb_support.h"

#include "selprod/pane/selprodgaebexport.h"
#include "selprod/tender/tender.h"

#include <memory>

namespace {

// The fixture replaces the save dialog by an answer held in m_Chosen, so each test decides what
// the user picks before it calls ExportGaeb, and m_Asked tells whether the dialog was reached at
// all.
class SelProdGaebExportTest : public AppDataTest {
protected:
    void SetUp() override
    {
        AppDataTest::SetUp();
        // A fatal failure in the base set-up only leaves that function, so without this check the
        // lines below would go on with a half-built application.
        if (HasFatalFailure())
            return;
        // The answer is read when the dialog is asked for, not when it is installed, so setting
        // m_Chosen later in a test still counts. An empty string stands for a cancelled dialog.
        m_App->SetFileDialogAnswerer([this](bool save, const QString&) {
            EXPECT_TRUE(save);
            ++m_Asked;
            return m_Chosen;
        });
    }
    // The database's switches with or without tender texts.
    void UseTenderTexts(bool used)
    {
        SetSwitches({QStringLiteral("4.6.1.0"), QStringLiteral("test"),
                     used ? QStringLiteral("TenderText=true") : QStringLiteral("TenderText=false")});
        // The new switches count only once the settings are loaded again; the next check makes
        // sure they did arrive.
        ASSERT_TRUE(m_App->LoadRegionalSettings());
        ASSERT_EQ(m_App->IsTenderTextUsed(), used);
    }
    // One group of `count` articles of fictional valves, 12.50 € each, 2 pieces each.
    void FillList(int count)
    {
        auto group = std::make_unique<CArticleGroup>();
        for (int i = 0; i < count; ++i) {
            const CArticleInfo article = FixtureArticle(QStringLiteral("1234567"), QStringLiteral("Valve body"), 12.5, 2);
            group->AddArticle(&article, false);
        }
        // The list gets the raw pointer, and the unique_ptr no longer deletes the group after
        // release().
        m_List.Add(group.release());
    }
    QString File(const char* name) const { return m_Dir.filePath(QLatin1String(name)); }
    // The record of that number (from 1) without its CR LF.
    static QByteArray GaebRecordAt(const QByteArray& file, int number) { return file.mid(82 * (number - 1), 80); }

    CArticleGroupList m_List;
    QString m_Chosen;
    int m_Asked = 0;
};

TEST_F(SelProdGaebExportTest, WritesTheChosenFileWithTenderTextsOnlyWhenTheDatabaseUsesThem)
{
    const QString archive = File("tender.zip");
    ASSERT_TRUE(WriteTenderZip(archive, {{QStringLiteral("1234567.rtf"), QByteArray("{\\rtf1\\ansi{\\fonttbl x}\\pard Tender text\\par}")}}));
    // The archive stays set for both cases, so in the second one only the switch keeps its text
    // out of the file.
    m_App->GetTender().SetPath(archive);
    FillList(1);
    struct Case {
        bool tenderTexts, d82;
        const char* name;
        QByteArray phase, longText;
    } cases[] = {
        {true, true, "bill.d82", "82", "Tender text"},
        {false, false, "bill.d81", "81", "Valve body"},
    };
    for (const Case& c : cases) {
        UseTenderTexts(c.tenderTexts);
        m_Chosen = File(c.name);
        EXPECT_TRUE(ExportGaeb(m_List, c.d82)) << c.name;
        const QByteArray file = ReadFileBytes(m_Chosen);
        // 00, 01, 02, 08, 21, (22), 25, 26, 99.
        EXPECT_EQ(file.size(), 82 * (c.d82 ? 9 : 8)) << c.name;
        // The first record carries the phase in its characters 11 and 12, counted from 1.
        EXPECT_EQ(GaebRecordAt(file, 1).mid(10, 2), c.phase) << c.name;
        // The long text stands in record 26. The price record 22 exists only in the D82 file, so
        // 26 is the eighth record there and the seventh in the D81 file; the eighth starts at byte
        // 82 * 7 = 574.
        EXPECT_EQ(GaebRecordAt(file, c.d82 ? 8 : 7).mid(5, 55).trimmed(), c.longText) << c.name;
    }
    EXPECT_EQ(m_Asked, 2);
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(SelProdGaebExportTest, CancelWritesNothingAndSaysNothing)
{
    FillList(1);
    m_Chosen.clear();
    EXPECT_FALSE(ExportGaeb(m_List, true));
    EXPECT_EQ(m_Asked, 1);
    EXPECT_TRUE(m_Boxes.empty());
    // The pattern covers every D8x phase, so a file written under another extension would show up
    // as well.
    EXPECT_TRUE(QDir(m_Dir.path()).entryList({QStringLiteral("*.d8?")}, QDir::Files).isEmpty());
}

// Each refusal names what went wrong; a file of an earlier export stays as it was.
TEST_F(SelProdGaebExportTest, RefusedOrFailedExportsAreSaidAndKeepTheEarlierFile)
{
    const QString earlier = File("earlier.d82");
    ASSERT_TRUE(WriteFileBytes(earlier, "earlier export"));
    struct Case {
        const char* name;
        int items;
        double price;
        QString path;
        int textId;
        QString named;
    } cases[] = {
        {"more than 9999 positions", 10000, 1, earlier, 23958, QStringLiteral("10000")},
        {"a price too large for its columns", 1, 1e9, earlier, 23963, QString()},
        {"a folder that does not exist", 1, 1, File("gone/bill.d82"), 23845, File("gone/bill.d82")},
    };
    for (const Case& c : cases) {
        // The list is a member and would otherwise carry the articles of the previous case into
        // this one.
        m_List.RemoveAll();
        auto group = std::make_unique<CArticleGroup>();
        for (int i = 0; i < c.items; ++i) {
            // Each article has its own number, so the first case really holds 10000 different
            // ones, one more than the limit of 9999.
            const CArticleInfo article = FixtureArticle(QString::number(i), QStringLiteral("Valve"), c.price, 1);
            group->AddArticle(&article, false);
        }
        m_List.Add(group.release());
        // Emptied for each case, so that exactly one box, at index 0, belongs to this export.
        m_Boxes.clear();
        m_Chosen = c.path;
        EXPECT_FALSE(ExportGaeb(m_List, true)) << c.name;
        ASSERT_EQ(m_Boxes.size(), 1u) << c.name;
        EXPECT_EQ(m_Boxes[0].id, c.textId) << c.name;
        // The price case names nothing: every text contains an empty string, so there only the
        // text ID is checked.
        EXPECT_TRUE(m_Boxes[0].text.contains(c.named)) << c.name << ": " << m_Boxes[0].text.toStdString();
        EXPECT_EQ(ReadFileBytes(earlier), QByteArray("earlier export")) << c.name;
    }
}

} // namespace
