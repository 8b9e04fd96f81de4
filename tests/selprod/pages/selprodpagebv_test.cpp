/*
 * Drives the balancing valve page from project data to grid: stored selections and valves of a
 * hydraulic circuit go in, and cells, row indices and the article list are read back. Records are
 * set up first, then Fill prepares and fills the page, and RowOf and Grid look at the result. The
 * page reads stored selections from the project by itself, while network valves have to be handed
 * to Fill as items. SetUp supplies the section titles the tests search for and the valve m_Valve.
 */
#include "selprodpages_support.h"

#include "network/components/bv.h"

#include "core/numformat.h"
#include "core/units.h"

#include <QImage>

#include <map>

using namespace selprod_test;

namespace {

class BvPageTest : public SelProdTest {
protected:
    void SetUp() override
    {
        SelProdTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the rest would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        for (auto [id, text] : {std::pair{21628, "Selected balancing valves"},
                                std::pair{22852, "Balancing valves (from individual selection)"},
                                std::pair{22853, "Balancing valves (from direct selection)"},
                                std::pair{22854, "Balancing valves (from hydraulic circuit calculation)"}})
            m_Services.SetLocalizedString(id, QLatin1String(text));
        m_Page.Reset();
        m_Page.resize(1000, 600);
        m_Valve = Valve("STAD_15", "52 851-015");
    }
    bool Fill(const CSelProdPageBase::ItemList& items = {})
    {
        // When PrepareList finds nothing to show, FillPage is not called and the result is false,
        // so callers assert on Fill before reading cells.
        return m_Page.PrepareList(items) && m_Page.FillPage(false, false);
    }
    CSSheet* Grid() { return m_Page.GetSheet()->GetSSheetPointer(); }
    // The first row whose column 2 holds the text; -1 when none.
    int RowOf(const QString& text)
    {
        for (int row = 1; row <= SSGetMaxRows(Grid()); ++row)
            if (Cell(Grid(), 2, row) == text)
                return row;
        return -1;
    }
    CArticleGroupList m_List;
    // Declared after m_List because it holds its address: the list is built before the page and
    // destroyed after it.
    CTestPage<CSelProdPageBv> m_Page{&m_List};
    CDB_KelProduct* m_Valve = nullptr;
};

} // namespace

TEST_F(BvPageTest, NothingStoredAndNoNetworkValveShowsNothing)
{
    EXPECT_FALSE(m_Page.PrepareList({}));
    EXPECT_FALSE(m_Page.HasContent());
}

TEST_F(BvPageTest, DirectSelectionsAloneGiveOneSectionWithoutTechnicalLines)
{
    CDS_SSelBv* direct = StoredBv(m_Valve, 2);
    direct->SetDirectSelection(true);
    direct->SetQ(0.1);
    ASSERT_TRUE(Fill());
    // With the title on row 6 the selection's first line lands on row 7, which the cell checks
    // below read. The quantity 2 given to StoredBv comes back in column 10.
    EXPECT_EQ(RowOf(QStringLiteral("Balancing valves (from direct selection)")), 6) << "no empty row before the first section";
    EXPECT_EQ(RowOf(QStringLiteral("Balancing valves (from individual selection)")), -1);
    EXPECT_EQ(Cell(Grid(), 6, 7), QString()) << "not even a dash";
    EXPECT_EQ(Cell(Grid(), 4, 7), QString()) << "no fluid";
    EXPECT_EQ(Cell(Grid(), 9, 7), QString()) << "no pipe";
    EXPECT_EQ(Cell(Grid(), 10, 7), QStringLiteral("2"));
}

TEST_F(BvPageTest, ProductColumnShowsADashWithEveryLineOff)
{
    StoredBv(m_Valve, 1);
    // Switches off the whole inclusive range of product fields. One dash must remain on row 7 and
    // nothing on row 8, so the dash stands for the column and not for each missing line.
    for (int field = epfBVINFOPRODUCTNAME; field <= epfBVINFOPRODUCTPN; ++field)
        PageSetup()->m_arFields[field] = 0;
    ASSERT_TRUE(Fill());
    EXPECT_EQ(Cell(Grid(), 5, 7), QStringLiteral("-"));
    EXPECT_EQ(Cell(Grid(), 5, 8), QString());
}

TEST_F(BvPageTest, SortKeyRenumbersTheSelectionsOnEachFill)
{
    CDS_SSelBv* first = StoredBv(m_Valve, 1);
    CDS_SSelBv* second = StoredBv(m_Valve, 1);
    // 7 and 3 differ from the 1 and 2 that renumbering gives, so the two outcomes cannot be
    // confused. With the key on, reference "A" (second) gets 1 and "B" (first) gets 2.
    first->GetpSelInfos()->SetRowIndex(7);
    second->GetpSelInfos()->SetRowIndex(3);
    first->GetpSelInfos()->SetReference(0, QStringLiteral("B"));
    second->GetpSelInfos()->SetReference(0, QStringLiteral("A"));
    ASSERT_TRUE(Fill());
    EXPECT_EQ(first->GetpSelInfos()->GetRowIndex(), 7) << "without a key the stored indices stay";
    // By the first reference: "A" before "B".
    PageSetup()->SetOption(0, 1);
    m_Page.Reset();
    ASSERT_TRUE(Fill());
    EXPECT_EQ(first->GetpSelInfos()->GetRowIndex(), 2);
    EXPECT_EQ(second->GetpSelInfos()->GetRowIndex(), 1);
    PageSetup()->SetOption(0, 0);
}

TEST_F(BvPageTest, NetworkValvesCountOneEachAndFeedTheList)
{
    CDS_HydroMod* hm = PipedCircuit(nullptr, 1, "STEEL_GEN_20", 3, "Circuit 1");
    hm->CreateBv(eBVprim);
    hm->GetpBv()->SetIDPtr(m_Valve->GetIDPtr());
    ASSERT_TRUE(Fill({{CSelProdPageBase::epBv, hm->GetpBv()}}));
    const int title = RowOf(QStringLiteral("Balancing valves (from hydraulic circuit calculation)"));
    // Has to be fatal: RowOf gives -1 for a missing title, and title + 1 would then address row 0.
    ASSERT_GT(title, 0);
    EXPECT_EQ(Cell(Grid(), 2, title + 1), QStringLiteral("Circuit 1"));
    EXPECT_EQ(Cell(Grid(), 10, title + 1), QStringLiteral("1"));
    ASSERT_EQ(m_List.GetCount(), 1);
    EXPECT_EQ(m_List.GetAt(0)->GetAt(0)->GetMainArticle().GetQuantity(), 1);
}

TEST_F(BvPageTest, RendersBothSectionsAndTheNetworkValves)
{
    StoredBv(m_Valve, 3);
    StoredBv(Valve("STAD_20", "52 851-020"), 1)->SetDirectSelection(true);
    CDS_HydroMod* hm = PipedCircuit(nullptr, 1, "STEEL_GEN_20", 3, "Circuit 1");
    hm->CreateBv(eBVprim);
    hm->GetpBv()->SetIDPtr(m_Valve->GetIDPtr());
    ASSERT_TRUE(Fill({{CSelProdPageBase::epBv, hm->GetpBv()}}));
    const int individual = RowOf(QStringLiteral("Balancing valves (from individual selection)"));
    const int direct = RowOf(QStringLiteral("Balancing valves (from direct selection)"));
    const int network = RowOf(QStringLiteral("Balancing valves (from hydraulic circuit calculation)"));
    EXPECT_EQ(individual, 6);
    EXPECT_GT(direct, individual + 1);
    EXPECT_TRUE(Cell(Grid(), 2, direct - 1).isEmpty()) << "one empty row before a following section";
    EXPECT_GT(network, direct);
    m_Page.ResizeColumns(1000, 600);
    m_Page.show();
    m_Page.SelectFirstBlock();
    const QImage image = m_Page.grab().toImage();
    if (const QByteArray out = qgetenv("TARVELLO_RENDER_DIR"); !out.isEmpty())
        image.save(QString::fromLocal8Bit(out) + QStringLiteral("/bvpage.png"));
    int selected = 0;
    // Counts pixels of one exact colour after SelectFirstBlock. A lower bound is used because the
    // exact number depends on how the page is laid out and drawn.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            selected += image.pixel(x, y) == qRgb(249, 203, 153);
    EXPECT_GT(selected, 200);
}

TEST_F(BvPageTest, FixedOrificeHasNoSettingLine)
{
    m_Services.SetLocalizedString(21497, QStringLiteral("Unknown"));
    CDB_KelProduct* orifice = Valve("FO_15", "52 852-015");
    orifice->SetTypeID(QStringLiteral("RVTYPE_FO"));
    // Both valves get the same flow and setting, so a difference in their second technical line
    // comes from the valve and not from the selection.
    for (CDB_KelProduct* valve : {m_Valve, orifice}) {
        CDS_SSelBv* selection = StoredBv(valve, 1);
        selection->SetQ(0.5 / 3600);
        selection->SetSetting(2);
    }
    ASSERT_TRUE(Fill());
    // Flow, then the setting: "-" without a characteristic to format it, none for the orifice.
    const QString flow = FormatPhysValue(PHYS_FLOW, 0.5 / 3600, true);
    std::map<QString, int> rows;
    for (int row = 6; row <= SSGetMaxRows(Grid()); ++row)
        if (const QString name = Cell(Grid(), 5, row); name == QStringLiteral("FO_15") || name == QStringLiteral("STAD_15"))
            rows[name] = row;
    // Must hold before the lookups below, since operator[] would insert row 0 for a name that was
    // not found.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Cell(Grid(), 6, rows["STAD_15"]), flow);
    EXPECT_EQ(Cell(Grid(), 6, rows["STAD_15"] + 1), QStringLiteral("-"));
    EXPECT_EQ(Cell(Grid(), 6, rows["FO_15"]), flow);
    EXPECT_EQ(Cell(Grid(), 6, rows["FO_15"] + 1), QString());
}
