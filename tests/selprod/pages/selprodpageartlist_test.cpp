/*
 * Groups of articles with their sub-articles are built in memory, the article list page is filled
 * from them, and the grid is compared cell by cell, with the first article in row 6. Options and
 * data have to be in place before FillPage, because that call writes the cells and decides which
 * columns are hidden. The last test uses a page with its own tender archive and real mouse clicks,
 * as the text appears in a modal dialog.
 */
#include "selprodpages_support.h"

#include "selprod/gaeb_support.h"
#include "selprod/tender/tender.h"
#include "ui/tenderdlg.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace selprod_test;

namespace {

// The page works on the address of m_List, so tests fill the list after the page exists and then
// call FillPage.
class ArtListTest : public SelProdTest {
protected:
    void SetUp() override
    {
        SelProdTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Page.Reset();
        m_Page.options.bPriceUsed = true;
        m_Page.resize(900, 500);
    }
    // One group of a main article and its sub-articles (number, quantity, price).
    void AddGroup(const char* ID, const char* number, int quantity, double price,
                  std::vector<std::tuple<const char*, int, double>> subs = {})
    {
        // The main article is a local that ends with this function, so it is only good for the
        // duration of AddArticle. The sub-articles are allocated with new and are left to the
        // container.
        CArticleInfo main;
        main.SetID(QLatin1String(ID));
        // The ID also serves as the description, which lets the tests recognise an article by the
        // text in column 5.
        main.SetArticleNumber(QLatin1String(number));
        main.SetDescription(QLatin1String(ID));
        main.SetQuantity(quantity);
        main.SetPrice(price);
        auto* group = new CArticleGroup;
        CArticleContainer* container = group->AddArticle(&main, false);
        for (auto [sub, n, p] : subs) {
            auto* info = new CArticleInfo;
            info->SetID(QLatin1String(sub));
            info->SetArticleNumber(QLatin1String(sub));
            info->SetQuantity(n);
            info->SetPrice(p);
            container->AddSubArticle(info);
        }
        m_List.Add(group);
    }
    CSSheet* Grid() { return m_Page.GetSheet()->GetSSheetPointer(); }
    // Declared before m_Page because the page takes its address; members are destroyed in reverse
    // order, so the list also outlives the page.
    CArticleGroupList m_List;
    CTestPage<CSelProdPageArtList> m_Page{&m_List};
};

// The article list over a tender archive of the test's own.
class CReaderArtList : public CTestPage<CSelProdPageArtList> {
public:
    using CTestPage<CSelProdPageArtList>::CTestPage;
    // Each page has its own archive, so a path set here does not reach the reader of another test.
    CTender reader;

protected:
    // The base declares a const method that returns a pointer to a changeable object; inside it
    // the member is const, hence the cast.
    CTender* Tender() const override { return const_cast<CTender*>(&reader); }
};

} // namespace

TEST_F(ArtListTest, EmptyListHasNoContent)
{
    EXPECT_FALSE(m_Page.HasContent());
    EXPECT_FALSE(m_Page.FillPage(false, false));
}

TEST_F(ArtListTest, GroupsFollowTheirNumbersTheLaterOfEqualOnesFirst)
{
    AddGroup("B", "20", 1, 0);
    AddGroup("FIRST", "10", 1, 0);
    AddGroup("SECOND", "10", 1, 0);
    // A marked number goes before the plain ones: as text, the asterisk comes before any digit, so
    // the 30 inside it does not matter.
    AddGroup("MARKED", "* 30 * (deleted)", 1, 0);
    ASSERT_TRUE(m_Page.FillPage(false, false));
    // FIRST and SECOND share the number 10, and the one added later stands above the other.
    const QStringList expected = {"MARKED", "SECOND", "FIRST", "B"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Cell(Grid(), 5, 6 + i), expected[i]) << "row " << 6 + i;
}

TEST_F(ArtListTest, SubArticlesTakeARowEachWithoutQuantity)
{
    // The totals are quantity times price: 3 * 10 = 30.00 for the valve and 3 * 2 = 6.00 for ACC1.
    // ACC2 has the price 0 and gets a dash in both price columns.
    AddGroup("VALVE", "52 000-015", 3, 10, {{"ACC1", 3, 2}, {"ACC2", 6, 0}});
    ASSERT_TRUE(m_Page.FillPage(false, false));
    struct Row {
        QString col2, col3, col6, col7, col8;
    } rows[] = {{"52 000-015", "", "3", "10.00", "30.00"}, {"", "ACC1", "", "2.00", "6.00"}, {"", "ACC2", "", "-", "-"}};
    for (int i = 0; i < 3; ++i) {
        const int r = 6 + i;
        EXPECT_EQ(Cell(Grid(), 2, r), rows[i].col2) << r;
        EXPECT_EQ(Cell(Grid(), 3, r), rows[i].col3) << r;
        EXPECT_EQ(Cell(Grid(), 6, r), rows[i].col6) << r;
        EXPECT_EQ(Cell(Grid(), 7, r), rows[i].col7) << r;
        EXPECT_EQ(Cell(Grid(), 8, r), rows[i].col8) << r;
    }
    // The main article and two sub-articles fill rows 6 to 8, and the grid ends right there
    // without spare rows.
    EXPECT_EQ(SSGetMaxRows(Grid()), 8);
}

// The parts an article is made of (a hub's valves) show how many of each go into it: their rows
// carry their counts, while an accessory's row keeps its quantity column empty.
TEST_F(ArtListTest, PartsOfAnAssemblyShowTheirCounts)
{
    AddGroup("HUB", "45 000-004", 2, 1234.56, {{"BALL", 8, 12.5}, {"STATION", 8, 30}, {"MAIN", 2, 50}});
    CArticleContainer* hub = m_List.GetAt(0)->GetAt(0);
    // The container keeps the position of the walk itself: GetFirstSubArticle starts it and
    // GetNextSubArticle moves on until it returns null. The flag has to be set before FillPage,
    // which decides by it whether the count is shown.
    for (CArticleInfo* part = hub->GetFirstSubArticle(); part; part = hub->GetNextSubArticle())
        part->SetPartOfMain(true);
    AddGroup("VALVE", "52 000-015", 3, 10, {{"ACC1", 3, 2}});
    ASSERT_TRUE(m_Page.FillPage(false, false));
    // The ball valves show 8 and 8 * 12.5 = 100.00. ACC1 shows no count, yet its total still uses
    // it: 3 * 2 = 6.00.
    struct Row {
        QString col2, col3, col6, col8;
    } rows[] = {{"45 000-004", "", "2", "2469.12"}, {"", "BALL", "8", "100.00"}, {"", "STATION", "8", "240.00"},
                {"", "MAIN", "2", "100.00"}, {"52 000-015", "", "3", "30.00"}, {"", "ACC1", "", "6.00"}};
    for (int i = 0; i < 6; ++i) {
        const int r = 6 + i;
        EXPECT_EQ(Cell(Grid(), 2, r), rows[i].col2) << r;
        EXPECT_EQ(Cell(Grid(), 3, r), rows[i].col3) << r;
        EXPECT_EQ(Cell(Grid(), 6, r), rows[i].col6) << r;
        EXPECT_EQ(Cell(Grid(), 8, r), rows[i].col8) << r;
    }
}

TEST_F(ArtListTest, SwitchesHideTheirColumns)
{
    AddGroup("VALVE", "52 000-015", 1, 5);
    // bHideKelArt hides columns 2 and 3 only together with bLANUsed: the second case has it set
    // without LAN, and both stay visible while column 4 goes. Columns 7 and 8 depend on the price
    // switch alone, and column 10 is hidden in all three cases.
    struct Case {
        bool lan, hide, price;
        std::vector<int> hidden, shown;
    } cases[] = {
        {true, true, true, {2, 3, 10}, {4, 5, 6, 7, 8}},
        {false, true, true, {4, 10}, {2, 3, 7, 8}},
        {true, false, false, {7, 8, 10}, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        m_Page.Reset();
        m_Page.options.bLANUsed = c.lan;
        m_Page.options.bHideKelArt = c.hide;
        m_Page.options.bPriceUsed = c.price;
        ASSERT_TRUE(m_Page.FillPage(false, false));
        for (int col : c.hidden)
            EXPECT_TRUE(SSIsColHidden(Grid(), col)) << c.lan << c.hide << c.price << " column " << col;
        for (int col : c.shown)
            EXPECT_FALSE(SSIsColHidden(Grid(), col)) << c.lan << c.hide << c.price << " column " << col;
        // Hiding is not enough without prices: the cell itself must be empty although the article
        // costs 5.
        if (!c.price) {
            EXPECT_EQ(Cell(Grid(), 7, 6), QString());
        }
    }
}

// With tender texts, an article the archive has a text for gets the icon, and a click on it shows
// the text under the article's number; a click beside it or on an article without text shows
// nothing.
TEST_F(ArtListTest, AClickOnTheTenderIconShowsTheArticlesText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tender.zip"));
    // The entry is named after the article number without its blank and hyphen: 52 000-015 becomes
    // 52000015.rtf.
    ASSERT_TRUE(WriteTenderZip(path, {{QStringLiteral("52000015.rtf"), QByteArray("\\ansi Valve for balancing\r\nbody of bronze")}}));
    m_Services.SetTenderTextUsed(true);
    AddGroup("VALVE", "52 000-015", 1, 5);
    AddGroup("OTHER", "52 999-020", 2, 7);
    CReaderArtList page{&m_List};
    // The path must be set before the page is filled, since the icons are given out during the
    // fill.
    page.reader.SetPath(path);
    page.Reset();
    page.resize(900, 500);
    // The page has to be shown so that the cells have real positions for the mouse clicks below.
    page.show();
    ASSERT_TRUE(page.FillPage(false, false));
    CSSheet* grid = page.GetSheet()->GetSSheetPointer();
    // Grid rows count from 1, so 0 safely means that the row was not found.
    int valveRow = 0, otherRow = 0;
    for (int row = 1; row <= SSGetMaxRows(grid); ++row) {
        if (grid->GetCellText(2, row).trimmed() == QLatin1String("52 000-015"))
            valveRow = row;
        if (grid->GetCellText(2, row).trimmed() == QLatin1String("52 999-020"))
            otherRow = row;
    }
    ASSERT_GT(valveRow, 0);
    ASSERT_GT(otherRow, 0);
    EXPECT_TRUE(grid->IsPictureCell(1, valveRow));
    EXPECT_FALSE(grid->IsPictureCell(1, otherRow));

    struct SShown {
        QString caption, text;
    };
    // Clicks the middle of a cell and returns what the dialogs showed. A modal dialog holds up the
    // click until it is closed, so a timer that fires within the dialog's own event loop must read
    // the text and dismiss it; without the timer the test would hang.
    const auto click = [&](int col, int row) {
        std::vector<SShown> shown;
        QTimer hand;
        QObject::connect(&hand, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<CTenderDlg*>(QApplication::activeModalWidget())) {
                shown.push_back({dialog->windowTitle(), dialog->GetEdit()->toPlainText()});
                dialog->reject();
            }
        });
        hand.start(1);
        const CSheetRect cell = grid->GetCellRectInPixels(col, row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        // Lets events still waiting after the click run while the timer can close a dialog they
        // open.
        QCoreApplication::processEvents();
        hand.stop();
        return shown;
    };
    const std::vector<SShown> valve = click(1, valveRow);
    ASSERT_EQ(valve.size(), 1u);
    EXPECT_TRUE(valve[0].caption.contains(QStringLiteral("52 000-015"))) << valve[0].caption.toStdString();
    // The control word at the start of the archived text must not reach the reader, so the text
    // begins with the first real word.
    EXPECT_TRUE(valve[0].text.startsWith(QStringLiteral("Valve for balancing"))) << valve[0].text.toStdString();
    EXPECT_TRUE(click(1, otherRow).empty());
    // The row has a text, but column 5 is not the icon's column.
    EXPECT_TRUE(click(5, valveRow).empty());
    m_Services.SetTenderTextUsed(false);
}
