/*
 * Drives the selected-products pane over a project with two piped circuits and checks what its
 * tabs, selection and article list show. A refresh collects the items, fills the pages and gives a
 * tab to those with content, so a changed module list takes effect only with the next refresh. The
 * project's refresh flag links pane and project: a change raises it, a plain refresh clears it,
 * and the view reads it to decide whether pages are rebuilt. Some tests skip the refresh and call
 * the collection directly, to see which page an item is sorted to.
 */
#include "selprodpages_support.h"

#include "catalogue/product.h"
#include "network/components/bv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"
#include "selprod/pane/rviewselprod.h"

#include <map>

using namespace selprod_test;

namespace {

// A shown pane whose page 2 lists two circuits and whose pipe list shows their two pipes.
class PaneTest : public SelProdTest {
protected:
    void SetUp() override
    {
        SelProdTest::SetUp();
        if (HasFatalFailure())
            return;
        m_A = PipedCircuit(nullptr, 1, "STEEL_GEN_20", 4, "A");
        m_B = PipedCircuit(nullptr, 2, "STEEL_GEN_10", 6, "B");
        // The list has to be set before the refresh below, which is when the fixture page takes it
        // over.
        m_Pane.modules = {m_A, m_B};
        m_Pane.resize(800, 500);
        m_Pane.show();
        m_Pane.Refresh(false, false, false, false);
    }
    QStringList Tabs()
    {
        QStringList out;
        for (int i = 0; i < m_Pane.GetTabs()->count(); ++i)
            out.append(m_Pane.GetTabs()->tabText(i));
        return out;
    }
    CDS_HydroMod* m_A = nullptr;
    CDS_HydroMod* m_B = nullptr;
    CFixturePane m_Pane;
};

} // namespace

TEST_F(PaneTest, ShowsATabPerPageWithContentAndTheFirstBlockSelected)
{
    EXPECT_EQ(Tabs(), (QStringList{"Balancing valves", "Pipe list"}));
    EXPECT_EQ(m_Pane.GetCurrentPage(), 2) << "the first page with content, the current page 12 having none";
    EXPECT_EQ(m_Pane.FixturePage()->Selected(), std::vector<CData*>{m_A});
    // The pipe list has its first block selected as well, although its tab is not the active one.
    EXPECT_EQ(m_Pane.GetPage(10)->GetSelectedCount(), 1);
    EXPECT_FALSE(m_Project.IsChanged());
}

TEST_F(PaneTest, ActivePageAndFocusedBlockSurviveARefreshAndAnEmptiedPageGivesWay)
{
    // Selects the second block, which a refresh would not choose by itself. The visit to page 10
    // and back shows that the selection also outlasts a change of tabs.
    m_Pane.FixturePage()->Click(9);
    m_Pane.ActivatePage(10);
    m_Pane.ActivatePage(2);
    m_Pane.Refresh(false, false, false, false);
    EXPECT_EQ(m_Pane.GetCurrentPage(), 2);
    EXPECT_EQ(m_Pane.GetTabs()->currentWidget(), m_Pane.GetPage(2));
    EXPECT_EQ(m_Pane.FixturePage()->Selected(), std::vector<CData*>{m_B});

    // Page 2 loses its content and with it its tab, so the pane has to move to the remaining page
    // instead of keeping a current page without a tab.
    m_Pane.modules.clear();
    m_Pane.Refresh(false, false, false, false);
    EXPECT_EQ(Tabs(), QStringList{"Pipe list"});
    EXPECT_EQ(m_Pane.GetCurrentPage(), 10);
}

TEST_F(PaneTest, OnlyAPlainRefreshClearsTheProjectsRefreshFlag)
{
    for (auto [print, exportFlag] : {std::pair{true, false}, std::pair{false, true}}) {
        // Raised anew in each round, so that every flag combination is tested against a set flag.
        m_Project.Modified();
        m_Pane.Refresh(false, print, exportFlag, false);
        EXPECT_TRUE(m_Project.IsChanged()) << print << exportFlag;
    }
    m_Pane.Refresh(false, false, false, false);
    EXPECT_FALSE(m_Project.IsChanged());
}

// The tabs are page 2 and page 10. Forward from the last one leads to the first, and backward from
// the first to the last. Qt reports Tab with Shift held as Key_Backtab, so the backward steps send
// that key.
TEST_F(PaneTest, CtrlTabWrapsThroughTheTabs)
{
    CSSheet* grid = m_Pane.GetPage(10)->GetFirstSSheet();
    ASSERT_TRUE(grid);
    m_Pane.ActivatePage(10);
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(m_Pane.GetCurrentPage(), 2);
    QTest::keyClick(m_Pane.FixturePage()->Grid(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_Pane.GetCurrentPage(), 10);
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_Pane.GetCurrentPage(), 2);
}

TEST_F(PaneTest, DialogKeysGiveTheirPages)
{
    // Two keys can share a page, but not at a fixed distance: 1 and 12 both give page 3, 3 and 16
    // give page 5, while 8 gives page 1 and 19 gives page 2. The pairs therefore have to be listed
    // one by one. The keys 0, -1 and 11 also lead to page 2.
    const std::pair<int, int> keys[] = {{1, 3}, {12, 3},  {2, 7},  {13, 7}, {3, 5},  {16, 5}, {6, 8},  {17, 8},
                                        {7, 0}, {18, 0}, {8, 1},   {19, 2}, {9, 4},  {20, 4}, {10, 6}, {21, 6},
                                        {0, 2}, {-1, 2}, {11, 2}};
    for (auto [key, page] : keys)
        EXPECT_EQ(CSelProdDockPane::PageOfDialogKey(key), page) << key;
}

TEST_F(PaneTest, NetworkItemsGoToTheirFamilysPage)
{
    ReadObjects(m_Catalogue, network_test::CharacteristicText("CH_PB0", 0, 0) + network_test::ControllerText("DPC_1", "CH_PB0") +
                                 network_test::ControllerText("BV_1", "CH_PB0"));
    const IDPTR dpcProduct = FollowRef(QStringLiteral("DPC_1"), &m_Catalogue);
    const IDPTR bvProduct = FollowRef(QStringLiteral("BV_1"), &m_Catalogue);
    ASSERT_TRUE(dpcProduct.MP && bvProduct.MP);
    // A Dp controller with a primary valve stands for both; one alone lists nothing.
    CDS_HydroMod* both = Add(nullptr, 3);
    both->CreateBv(eBVprim);
    both->GetpBv()->SetIDPtr(bvProduct);
    both->CreateDpC();
    both->GetpDpC()->SetIDPtr(dpcProduct);
    CDS_HydroMod* alone = Add(nullptr, 4);
    alone->CreateDpC();
    alone->GetpDpC()->SetIDPtr(dpcProduct);
    CDS_HydroMod* valveOnly = Add(nullptr, 5);
    valveOnly->CreateBv(eBVprim);
    valveOnly->GetpBv()->SetIDPtr(bvProduct);
    // Collecting is called without a refresh here, so the lists are emptied first and hold the
    // result of this collection alone.
    m_Pane.ClearPages();
    m_Pane.CollectNetworkItems(m_Project.GetTable(QStringLiteral("PIPING_TAB")));
    const CSelProdPageBase::ItemList dpcs{{CSelProdPageBase::epDpC, both->GetpDpC()}};
    const CSelProdPageBase::ItemList bvs{{CSelProdPageBase::epBv, valveOnly->GetpBv()}};
    // Comparing whole lists also shows what is absent: the controller without a valve is not on
    // page 3, and the valve that goes with a controller does not appear on page 2 a second time.
    EXPECT_EQ(m_Pane.GetPageItems(3), dpcs);
    EXPECT_EQ(m_Pane.GetPageItems(2), bvs);
    // A product marked special keeps its valve off the pages.
    static_cast<CDB_Thing*>(bvProduct.MP)->SetFreeInt1(0x2);
    m_Pane.ClearPages();
    m_Pane.CollectNetworkItems(m_Project.GetTable(QStringLiteral("PIPING_TAB")));
    EXPECT_TRUE(m_Pane.GetPageItems(2).empty());
}

TEST_F(PaneTest, ShutoffValvesSoldWithHubsOnlyStayOffTheirPage)
{
    ReadObjects(m_Catalogue, network_test::ShutoffValveText("SV_1"));
    const IDPTR svProduct = FollowRef(QStringLiteral("SV_1"), &m_Catalogue);
    ASSERT_TRUE(svProduct.MP);
    CDS_HydroMod* module = Add(nullptr, 3);
    ASSERT_TRUE(module->CreateSv(eSVsupply));
    module->GetpSupplySV()->SetIDPtr(svProduct);
    // Either of the bits 0x2 and 0x4 on the product is enough to keep the valve off page 6;
    // without them it is listed.
    const struct {
        int flags;
        size_t listed;
    } cases[] = {{0, 1}, {0x2, 0}, {0x4, 0}};
    for (const auto& c : cases) {
        static_cast<CDB_Thing*>(svProduct.MP)->SetFreeInt1(c.flags);
        m_Pane.ClearPages();
        m_Pane.CollectNetworkItems(m_Project.GetTable(QStringLiteral("PIPING_TAB")));
        EXPECT_EQ(m_Pane.GetPageItems(6).size(), c.listed) << c.flags;
    }
}

TEST_F(PaneTest, RefreshMessageRefreshesOnlyAVisiblePane)
{
    m_Pane.modules.clear();
    m_Pane.hide();
    SendWindowMessage(&m_Pane, WM_USER_SELPRODREFRESH);
    // Still two tabs although the module list is empty: the hidden pane ignored the message. The
    // same message after show() removes the tab.
    EXPECT_EQ(m_Pane.GetTabs()->count(), 2);
    m_Pane.show();
    SendWindowMessage(&m_Pane, WM_USER_SELPRODREFRESH);
    EXPECT_EQ(Tabs(), QStringList{"Pipe list"});
}

TEST_F(PaneTest, TheViewRebuildsThePagesOnlyWhenTheResultsChanged)
{
    CRViewSelProd view;
    view.resize(800, 500);
    // The view makes its pane window only when it is first shown. Until then activating,
    // refreshing and hiding have no effect and do not create it.
    EXPECT_FALSE(view.ActivatePage(10)) << "before the first showing";
    view.RefreshPages();
    EXPECT_FALSE(view.HasPaneWindow());
    EXPECT_FALSE(view.HidePane());
    // The refresh of the fixture's own pane in SetUp left the project's flag clear, so the view's
    // pane finds no reason to build pages.
    view.ShowPane(false);
    EXPECT_EQ(view.GetPane()->GetTabs()->count(), 0) << "nothing changed since the project was made";
    m_Project.Modified();
    view.ShowPane(false);
    ASSERT_EQ(view.GetPane()->GetTabs()->count(), 1);
    EXPECT_EQ(view.GetPane()->GetTabs()->tabText(0), QStringLiteral("Pipe list"));
    EXPECT_FALSE(m_Project.IsChanged());
    // Shown again without a change: the very pages stay, forced or not.
    CSelProdPageBase* pipes = view.GetPane()->GetPage(10);
    view.ShowPane(false);
    view.ShowPane(true);
    // The same page object proves that nothing was rebuilt, since a rebuild would have made new
    // pages.
    EXPECT_EQ(view.GetPane()->GetPage(10), pipes);
    EXPECT_FALSE(view.ActivatePage(10)) << "already active";
    EXPECT_FALSE(view.ActivatePage(2)) << "no tab";
    EXPECT_TRUE(view.HidePane());
    EXPECT_FALSE(view.GetPane()->isVisible());
}

TEST_F(PaneTest, StoredAndNetworkValvesReachTheArticleList)
{
    for (auto [id, text] : {std::pair{22724, "Article list"}, std::pair{22852, "Balancing valves (from individual selection)"},
                            std::pair{22854, "Balancing valves (from hydraulic circuit calculation)"}})
        m_Services.SetLocalizedString(id, QLatin1String(text));
    CDB_KelProduct* valve = Valve("STAD_15", "52 851-015");
    CDB_Accessory* accessory = Accessory("CAP", "52 179-000", true);
    // Two stored records of one valve with quantities 3 and 2, each with the same cap. The article
    // list has to join them into one article of 5.
    StoredBv(valve, 3, {{accessory, 0, false}});
    StoredBv(valve, 2, {{accessory, 0, false}});
    CDB_KelProduct* networkValve = Valve("STAD_20", "52 851-020");
    for (CDS_HydroMod* hm : {m_A, m_B}) {
        hm->CreateBv(eBVprim);
        hm->GetpBv()->SetIDPtr(networkValve->GetIDPtr());
    }
    // A pane of the real class, because the fixture pane would put its own page in place of page
    // 2.
    CSelProdDockPane pane;
    pane.resize(1000, 600);
    pane.show();
    pane.Refresh(false, false, false, false);
    ASSERT_EQ(pane.GetTabs()->count(), 3);
    EXPECT_EQ(pane.GetTabs()->tabText(2), QStringLiteral("Article list"));
    CSSheet* bv = pane.GetPage(2)->GetFirstSSheet();
    QStringList titles;
    for (int row = 1; row <= SSGetMaxRows(bv); ++row)
        if (bv->GetCellText(2, row).startsWith(QStringLiteral("Balancing valves (")))
            titles.append(bv->GetCellText(2, row));
    EXPECT_EQ(titles, (QStringList{"Balancing valves (from individual selection)",
                                   "Balancing valves (from hydraulic circuit calculation)"}));
    // The network valves each count one and merge; the stored valve and its cap add up.
    CSSheet* list = pane.GetPage(12)->GetFirstSSheet();
    std::map<QString, QString> quantities;
    for (int row = 6; row <= SSGetMaxRows(list); ++row) {
        // A main article has its number in column 2; a sub-article leaves that cell empty and has
        // its number in column 3.
        const QString number = list->GetCellText(2, row).isEmpty() ? list->GetCellText(3, row) : list->GetCellText(2, row);
        quantities[number] = list->GetCellText(6, row);
    }
    // The cap's quantity cell is empty in the list, yet the sub-article itself carries the summed
    // 5, as the last check shows.
    const std::map<QString, QString> expected = {{"52 851-015", "5"}, {"52 179-000", ""}, {"52 851-020", "2"}};
    EXPECT_EQ(quantities, expected);
    CArticleGroupList& groups = pane.GetArticleGroupList();
    ASSERT_EQ(groups.GetCount(), 2);
    EXPECT_EQ(groups.GetAt(0)->GetAt(0)->GetSubArticle(0)->GetQuantity(), 5);
}
