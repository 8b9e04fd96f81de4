#include "selprodpages_support.h"

using namespace selprod_test;

namespace {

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
        CArticleInfo main;
        main.SetID(QLatin1String(ID));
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
    CArticleGroupList m_List;
    CTestPage<CSelProdPageArtList> m_Page{&m_List};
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
    AddGroup("MARKED", "* 30 * (deleted)", 1, 0);
    ASSERT_TRUE(m_Page.FillPage(false, false));
    const QStringList expected = {"MARKED", "SECOND", "FIRST", "B"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Cell(Grid(), 5, 6 + i), expected[i]) << "row " << 6 + i;
}

TEST_F(ArtListTest, SubArticlesTakeARowEachWithoutQuantity)
{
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
    EXPECT_EQ(SSGetMaxRows(Grid()), 8);
}

TEST_F(ArtListTest, SwitchesHideTheirColumns)
{
    AddGroup("VALVE", "52 000-015", 1, 5);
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
        if (!c.price) {
            EXPECT_EQ(Cell(Grid(), 7, 6), QString());
        }
    }
}
