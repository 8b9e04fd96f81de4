/*
 * Checks how products, stored selections and accessories turn into the groups, containers and
 * sub-articles of an article list. The tests feed a fixture page, which fills the list it was
 * given by address, and compare the list as one line of text, so that order, grouping and
 * quantities are checked together. Equal combinations must merge into one group, while a different
 * set of sub-articles keeps a group apart. Further tests go to the containers, groups and article
 * records directly for null, zero, deleted and out-of-range input.
 */
#include "selprodpages_support.h"

using namespace selprod_test;

namespace {

// A page that feeds the list and nothing else.
class ArticleGroupTest : public SelProdTest {
protected:
    // A fatal failure in the base SetUp only returns from that function, so it has to be tested
    // here before the products are made.
    void SetUp() override
    {
        SelProdTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Page.Reset();
        m_Valve = Valve("VALVE", "52 000-015");
        m_Attached = Accessory("ACC_ON", "52 100-001", true);
        m_Loose = Accessory("ACC_OFF", "52 100-002", false);
    }
    // The list as "number quantity [sub number quantity ...]" per container, groups joined by " | ".
    QString Listed()
    {
        // GetFirst and GetNext take no position, so each list, group and container keeps its own.
        // The loops can nest because each runs on a different object; starting a second walk over
        // the same one inside would disturb the first.
        QStringList groups;
        for (CArticleGroup* g = m_List.GetFirst(); g; g = m_List.GetNext()) {
            QStringList containers;
            for (CArticleContainer* c = g->GetFirst(); c; c = g->GetNext()) {
                QString text = QStringLiteral("%1 %2").arg(c->GetMainArticle().GetArticleNumber()).arg(c->GetMainArticle().GetQuantity());
                for (CArticleInfo* sub = c->GetFirstSubArticle(); sub; sub = c->GetNextSubArticle())
                    text += QStringLiteral(" [%1 %2]").arg(sub->GetArticleNumber()).arg(sub->GetQuantity());
                containers.append(text);
            }
            groups.append(containers.join(QStringLiteral(", ")));
        }
        return groups.join(QStringLiteral(" | "));
    }
    // Declared before the page, which receives its address: the list is built first and destroyed
    // last.
    CArticleGroupList m_List;
    CFixturePage m_Page{2, &m_List};
    CDB_KelProduct* m_Valve = nullptr;
    CDB_Accessory* m_Attached = nullptr;
    CDB_Accessory* m_Loose = nullptr;
};

} // namespace

TEST_F(ArticleGroupTest, SelectionsMergeIntoEqualGroups)
{
    // The braces after the quantity name an accessory, its category and whether it is counted by
    // pair. By pair doubles the pieces: 3 valves give 6. Otherwise the accessory takes the valve's
    // quantity, and merging adds both: 3 + 2 gives 5 valves with 5 accessories.
    struct Case {
        const char* name;
        std::function<void()> feed;
        const char* listed;
    } cases[] = {
        {"equal combinations add up",
         [this] {
             m_Page.AddSelectionArticles(StoredBv(m_Valve, 3, {{m_Attached, 0, false}}));
             m_Page.AddSelectionArticles(StoredBv(m_Valve, 2, {{m_Attached, 0, false}}));
         },
         "52 000-015 5 [52 100-001 5]"},
        {"with and without the accessory",
         [this] {
             m_Page.AddSelectionArticles(StoredBv(m_Valve, 3, {{m_Attached, 0, false}}));
             m_Page.AddSelectionArticles(StoredBv(m_Valve, 2));
         },
         "52 000-015 3 [52 100-001 3] | 52 000-015 2"},
        // The plain valve after a valve with accessory still finds its equal further on.
        {"an unequal group does not end the search",
         [this] {
             m_Page.AddSelectionArticles(StoredBv(m_Valve, 1, {{m_Attached, 0, false}}));
             m_Page.AddSelectionArticles(StoredBv(m_Valve, 1));
             m_Page.AddSelectionArticles(StoredBv(m_Valve, 1));
         },
         "52 000-015 1 [52 100-001 1] | 52 000-015 2"},
        {"by pair", [this] { m_Page.AddSelectionArticles(StoredBv(m_Valve, 3, {{m_Attached, 0, true}})); },
         "52 000-015 3 [52 100-001 6]"},
        // Not attached and not of category 2: a group of its own (listed before its valve, which
        // enters the list once complete), merged across products.
        {"loose accessories",
         [this] {
             // The two valves differ and stay apart, but their loose accessory is the same
             // article, so its pieces meet in one group: 1 + 2 = 3.
             m_Page.AddSelectionArticles(StoredBv(m_Valve, 1, {{m_Loose, 0, false}}));
             m_Page.AddSelectionArticles(StoredBv(Valve("OTHER", "52 000-020"), 2, {{m_Loose, 0, false}}));
         },
         "52 100-002 3 | 52 000-015 1 | 52 000-020 2"},
        {"category 2 goes under the valve",
         [this] { m_Page.AddSelectionArticles(StoredBv(m_Valve, 2, {{m_Loose, 2, false}})); },
         "52 000-015 2 [52 100-002 2]"},
        {"quantity 0 adds no product", [this] { m_Page.AddSelectionArticles(StoredBv(m_Valve, 0)); }, ""},
    };
    for (const Case& c : cases) {
        // The cases share one list and the feeds add to what is there, so it has to be emptied
        // before each.
        m_List.RemoveAll();
        c.feed();
        EXPECT_EQ(Listed(), QString::fromUtf8(c.listed)) << c.name;
    }
}

TEST_F(ArticleGroupTest, RecordEdgeCases)
{
    // An equal sub-article adds exactly one piece.
    CArticleContainer container(m_Valve, 1);
    // The first piece enters with its quantity of 4. The second has the same ID, and its own 7 is
    // ignored: the result is 5, not 11.
    for (int quantity : {4, 7}) {
        auto* sub = new CArticleInfo;
        sub->SetID(QStringLiteral("ACC"));
        sub->SetQuantity(quantity);
        container.AddSubArticle(sub);
    }
    ASSERT_EQ(container.GetSubArticleCount(), 1);
    EXPECT_EQ(container.GetSubArticle(0)->GetQuantity(), 5);
    // Null is ignored; the count of 2 further down would be 3 if it were stored.
    container.AddSubArticle(nullptr);
    // In a set: no number, no price.
    m_Page.prices[m_Attached->GetReference()] = 9;
    // The accessory was given a price of 9 just before, so the 0 expected below shows that the set
    // suppresses it, not that no price was known.
    m_Page.AddAccessoryArticle(m_Attached, &container, 2, true);
    ASSERT_EQ(container.GetSubArticleCount(), 2);
    const CArticleInfo* inSet = container.GetSubArticle(1);
    EXPECT_EQ(inSet->GetArticleNumber(), QStringLiteral("-"));
    EXPECT_EQ(inSet->GetLocArtNum(), QStringLiteral("-"));
    EXPECT_EQ(inSet->GetPrice(), 0.0);
    // A deleted product's number is marked; an empty local number stays "-".
    m_Valve->SetDeleted(true);
    CArticleInfo deleted;
    deleted.SetFromProduct(m_Valve, 1);
    EXPECT_EQ(deleted.GetArticleNumber(), QStringLiteral("* 52 000-015 * (deleted)"));
    EXPECT_EQ(deleted.GetLocArtNum(), QStringLiteral("-"));
    // The mark is taken back so that the refusal of the product below can only come from its
    // quantity of 0.
    m_Valve->SetDeleted(false);
    CArticleGroup group;
    EXPECT_EQ(group.AddArticle(m_Valve, 0, false), nullptr);
    // The cast picks the overload that takes an article record instead of a product.
    EXPECT_EQ(group.AddArticle(static_cast<const CArticleInfo*>(nullptr), false), nullptr);
    EXPECT_EQ(group.GetCount(), 0);
    m_List.Add(new CArticleGroup);
    // With one group in the list the count is 1, one past the last index 0. Both ends out of range
    // give null.
    EXPECT_EQ(m_List.GetAt(m_List.GetCount()), nullptr);
    EXPECT_EQ(m_List.GetAt(-1), nullptr);
}

TEST_F(ArticleGroupTest, ConnectionPiecesFollowTheirProductFirstThenSecond)
{
    m_Services.SetLocalizedString(22291, QStringLiteral("Conn. Piece"));
    // The valve refers to its pieces by ID only, so products with these IDs must exist before the
    // articles are added. The pointers themselves are not needed.
    CDB_KelProduct* first = Valve("PIECE_A", "52 900-001");
    CDB_KelProduct* second = Valve("PIECE_B", "52 900-002");
    m_Valve->SetConnTabID(QStringLiteral("COMPONENT_TAB"));
    m_Valve->SetConnectID(QStringLiteral("PIECE_A"));
    m_Valve->SetConn2ID(QStringLiteral("PIECE_B"));
    (void)first;
    (void)second;
    m_Page.AddProductArticles(m_Valve, 2);
    // Each piece forms a group of its own after the product and takes over its quantity of 2.
    EXPECT_EQ(Listed(), QStringLiteral("52 000-015 2 | 52 900-001 2 | 52 900-002 2"));
    // Index 1 is the group of the first piece; the localized text set above comes before its
    // description.
    EXPECT_TRUE(m_List.GetAt(1)->GetAt(0)->GetMainArticle().GetDescription().startsWith(QStringLiteral("Conn. Piece: ")));
}
