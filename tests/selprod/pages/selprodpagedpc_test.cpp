#include "selprodpages_support.h"

#include "app/dpcschemepicture.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/productset.h"
#include "core/numformat.h"
#include "network/components/dpc.h"
#include "network/components/termunit.h"
#include "project/sseldpc.h"
#include "selprod/pages/selprodpagedpc.h"

#include <QImage>

using namespace selprod_test;

namespace {

// A scheme picture of one plain colour, so that the rendered page shows where it went.
constexpr QRgb kSchemeColour = qRgb(0x12, 0xC4, 0x5A);

// Stands in for the real scheme drawing: it accepts any input and reports success. GetImage()
// gives a null image until BuildDpCScheme() has run.
class CPlainSchemePicture : public IDpCSchemePicture {
public:
    bool BuildDpCScheme(int, int, int, const IDPTR&, const IDPTR&) override
    {
        // RGB32 keeps the colour exact and opaque, so a pixel read back can be compared with
        // kSchemeColour by plain equality.
        m_Image = QImage(400, 160, QImage::Format_RGB32);
        m_Image.fill(kSchemeColour);
        return true;
    }
    std::optional<QPoint> FindComponent(int) const override { return std::nullopt; }
    void EnlargeCanvas(int, int, int, int) override {}
    void DrawText(const QString&, int, int, int, unsigned int, const QFont&) override {}
    void DrawDimensionLine(QPoint, QPoint) override {}
    void StackPictures(const QString&, unsigned int, const QString&, unsigned int, int) override {}
    const QImage& GetImage() const override { return m_Image; }

private:
    QImage m_Image;
};

class DpCPageTest : public ShippedPageTest<CSelProdPageDpC> {
protected:
    void SetUp() override
    {
        ShippedPageTest::SetUp();
        // A factory is registered, not an object, so a new picture with its own image is made per
        // call.
        RegisterDpCSchemePicture([] { return std::make_unique<CPlainSchemePicture>(); });
    }
    void TearDown() override
    {
        // The empty factory undoes the registration of SetUp(), in reverse order to it, so that no
        // later test draws with the plain picture.
        RegisterDpCSchemePicture({});
        ShippedPageTest::TearDown();
    }
    // A stored selection of the controller with its measuring valve at 0.5 m3/h, stabilising
    // the branch's Dp (0: not given).
    CDS_SSelDpC* Stored(const char* dpc, const char* valve, double branchDp, bool direct = false)
    {
        auto* s = Create<CDS_SSelDpC>("CDS_SSelDpC", "DPCONTR_TAB");
        s->SetDpCIDPtr(Ref(dpc));
        s->SetProductIDPtr(Ref(valve));
        // Flows are held in m3/s: 0.5 m3/h / 3600 is about 0.000139.
        s->SetQ(0.5 / 3600);
        s->SetDpToStabilize(branchDp);
        s->SetDirectSelection(direct);
        s->SetSetting(3);
        s->GetpSelInfos()->SetQuantity(1);
        return s;
    }
    // A circuit whose Dp controller is the product, its branch holding the Dp.
    CDS_HydroMod* NetworkDpC(const char* dpc, double branchDp)
    {
        // Number and name both come from the size of m_Items before the push at the end, so the
        // first circuit is 1 and C1, the second 2 and C2. Leaving out the push would give two
        // circuits the same name, and tests find circuits by name.
        CDS_HydroMod* hm = Add(nullptr, int(m_Items.size()) + 1);
        hm->SetHMName(QStringLiteral("C%1").arg(m_Items.size() + 1));
        hm->SetSchemeIDPtr(Ref("DC_DP11"), true);
        hm->SetModule(false);
        hm->CreateTermUnit();
        hm->GetpTermUnit()->SetQ(0.5 / 3600, false);
        hm->GetpTermUnit()->SetDp(etudpDp, branchDp, 0, false);
        // Creates a controller just when the circuit does not have one yet at this point.
        EXPECT_TRUE(hm->GetpDpC() || hm->CreateDpC());
        hm->GetpDpC()->SetIDPtr(Ref(dpc));
        hm->GetpDpC()->SetQ(0.5 / 3600);
        // The item points at the circuit's own controller, so a later change through hm->GetpDpC()
        // is seen by the next Fill().
        m_Items.push_back({CSelProdPageBase::epDpC, hm->GetpDpC()});
        return hm;
    }
    // Counts cells equal to the whole text; a cell that merely contains it does not count.
    int Count(int col, const QString& text) const { return int(Column(col).count(text)); }
};

} // namespace

TEST_F(DpCPageTest, EqualSelectionsOfBothOriginsShareTheirSchemeAndTheLegendShowsItOnce)
{
    // The direct one first in the table: its scheme number still gets its picture from the
    // individual one.
    CDS_SSelDpC* direct = Stored("DPC_DS15_A", "MV_DS15", 20000, true);
    CDS_SSelDpC* individual = Stored("DPC_DS15_A", "MV_DS15", 20000);
    // The shared scheme number rests on equal keys, so this also pins that the direct flag is not
    // part of the key.
    ASSERT_EQ(direct->GetCompareKey(), individual->GetCompareKey());
    ASSERT_TRUE(Fill());

    EXPECT_EQ(direct->GetListKey(), 1);
    EXPECT_EQ(individual->GetListKey(), 1);
    // RowOf() gives 0 for a text that is not found, hence the checks against 0 before a row is
    // used.
    const int first = RowOf(2, Text(22855)), second = RowOf(2, Text(22856));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    EXPECT_TRUE(Cell(2, second - 1).isEmpty() && Cell(5, second - 1).isEmpty()) << "one empty row between the groups";
    EXPECT_TRUE(BlockTexts(individual, 6).contains(QStringLiteral("Scheme A")));
    // The direct block: the controller's and the valve's product lines, no technical line.
    const QStringList directProduct = BlockTexts(direct, 5);
    EXPECT_TRUE(directProduct.contains(dynamic_cast<CDB_Product*>(Ref("DPC_DS15_A").MP)->GetName()));
    EXPECT_TRUE(directProduct.contains(dynamic_cast<CDB_Product*>(Ref("MV_DS15").MP)->GetName()));
    EXPECT_TRUE(BlockTexts(direct, 6).filter(QStringLiteral("Dpl")).isEmpty());
    EXPECT_TRUE(BlockTexts(direct, 6).filter(QStringLiteral("Scheme")).isEmpty());

    // Two selections carry scheme number 1, yet the legend has one entry for it.
    EXPECT_EQ(Count(2, QStringLiteral("Scheme A")), 1);
    const int legend = RowOf(2, QStringLiteral("Scheme A"));
    EXPECT_EQ(Cell(2, legend + 1), QStringLiteral("(") + dynamic_cast<CDB_Product*>(Ref("DPC_DS15_A").MP)->GetFamily() + u')');
    EXPECT_EQ(Cell(4, legend), QStringLiteral("1")) << "the picture cell";
}

TEST_F(DpCPageTest, TechnicalLinesFollowTheStabilisationMode)
{
    struct Case {
        // present and absent hold the beginnings of technical lines, not whole lines; a Dp or Kv
        // of 0 means not given.
        const char* name;
        int mode;
        double branchDp, kv;
        QStringList present, absent;
    };
    const QString unknown = QStringLiteral("Dpl unknown");
    // With stabilisation on the control valve and no Kv, the controller's Dpl range takes the
    // place of a single value. With Kv 2 the scheme line changes to the short form, and its
    // expected text stops after "Kv=2" so that what follows is left open.
    const std::vector<Case> cases = {
        {"branch Dp not given", CDS_SSelDpC::eDpStabOnBranch, 0, 0, {unknown, QStringLiteral("Scheme A")}, {QStringLiteral("Hmin = ")}},
        {"branch Dp given", CDS_SSelDpC::eDpStabOnBranch, 20000, 0,
         {QStringLiteral("Dpl = ") + FormatPhysValue(PHYS_DIFFPRESS, 20000, true), QStringLiteral("Hmin = ")},
         {unknown, QStringLiteral("Authority>")}},
        {"control valve without Kv", CDS_SSelDpC::eDpStabOnCv, 0, 0,
         {QStringLiteral("Dpl = ") + dynamic_cast<CDB_DpController*>(Ref("DPC_DS15_A").MP)->FormatDplRange(true),
          QStringLiteral("Scheme A")},
         {QStringLiteral("Authority>")}},
        {"control valve with its Kv", CDS_SSelDpC::eDpStabOnCv, 0, 2, {QStringLiteral("Sch. A (Kv=2"), QStringLiteral("Authority>")}, {unknown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves one selection per case, so that its scheme is number 1, letter A, each time.
        m_Project.GetTable(QStringLiteral("DPCONTR_TAB"))->RemoveAll();
        CDS_SSelDpC* s = Stored("DPC_DS15_A", "MV_DS15", c.branchDp);
        s->SetDpStab(c.mode);
        s->SetKvsCv(c.kv);
        ASSERT_TRUE(Fill());
        const QStringList tech = BlockTexts(s, 6);
        for (const QString& lead : c.present)
            EXPECT_TRUE(Starts(tech, lead)) << lead.toStdString() << " in " << tech.join(u'|').toStdString();
        for (const QString& lead : c.absent)
            EXPECT_FALSE(Starts(tech, lead)) << lead.toStdString();
    }
}

// The two origins have different limits. 98 % of 9 turns is 8.82: the network's 8.94 is above it
// and gets the star, 8.4 does not, while the stored 8.94 stays without one because it is below 9.
TEST_F(DpCPageTest, SettingAtTheMaximumIsStarredStoredAtItAndNetworkFrom98Percent)
{
    // DPC_DS15_A: 30 kPa gives its highest setting, 9 turns, 29.8 kPa about 8.94 (over 98 %),
    // 28 kPa about 8.4.
    auto* characteristic = dynamic_cast<CDB_DpController*>(Ref("DPC_DS15_A").MP)->GetDpCCharacteristic();
    ASSERT_TRUE(characteristic);
    // Guards the premise: if the catalogue's characteristic changes, the test stops here and not
    // at a misleading star check.
    ASSERT_EQ(characteristic->GetSettingFromDpl(30000), characteristic->GetMaxSetting());
    // Both stored records carry the same setting, 3, from Stored(), so a difference in the star
    // can come only from their Dp.
    CDS_SSelDpC* atMax = Stored("DPC_DS15_A", "MV_DS15", 30000);
    CDS_SSelDpC* below = Stored("DPC_DS15_A", "MV_DS15", 29800);
    CDS_HydroMod* near = NetworkDpC("DPC_DS15_A", 29800);
    CDS_HydroMod* far = NetworkDpC("DPC_DS15_A", 28000);
    ASSERT_TRUE(Fill());
    const QString turns = QStringLiteral(" turns");
    // Takes the first line with the unit, or an empty text if there is none.
    auto setting = [&](const QStringList& tech) {
        const QStringList lines = tech.filter(turns);
        return lines.isEmpty() ? QString() : lines.first();
    };
    EXPECT_TRUE(setting(BlockTexts(atMax, 6)).endsWith(QStringLiteral("*") + turns)) << setting(BlockTexts(atMax, 6)).toStdString();
    EXPECT_FALSE(setting(BlockTexts(below, 6)).contains(u'*'));
    // Collects up to eight rows from the one with the circuit's name. If the name is missing, row
    // is 0, the loop does not run and the result is empty.
    auto networkSetting = [&](CDS_HydroMod* hm) {
        const int row = RowOf(2, hm->GetHMName());
        QStringList tech;
        for (int r = row; r > 0 && r < row + 8; ++r)
            tech << Cell(6, r);
        return setting(tech);
    };
    EXPECT_TRUE(networkSetting(near).endsWith(QStringLiteral("*") + turns)) << networkSetting(near).toStdString();
    // An empty text would also pass the check for no star, so the line must be shown to exist
    // first.
    EXPECT_FALSE(networkSetting(far).isEmpty());
    EXPECT_FALSE(networkSetting(far).contains(u'*'));
    EXPECT_GT(RowOf(2, Text(22857)), 0);
}

TEST_F(DpCPageTest, WithoutTheSchemeFieldNeitherSchemeLinesNorLegendButNumbersStay)
{
    CDS_SSelDpC* a = Stored("DPC_DS15_A", "MV_DS15", 20000);
    CDS_SSelDpC* b = Stored("DPC_DS20_A", "MV_DS20", 20000);
    // A different stabilisation mode and product give the second selection a scheme of its own.
    b->SetDpStab(CDS_SSelDpC::eDpStabOnCv);
    PageSetup()->m_arFields[epfDPCTECHINFOCONNECTSCHEME] = 0;
    ASSERT_TRUE(Fill());
    EXPECT_TRUE(Column(6).filter(QStringLiteral("Scheme")).isEmpty());
    EXPECT_TRUE(Column(2).filter(QStringLiteral("Scheme")).isEmpty());
    // Compared as sets: which selection gets 1 is left open, but a shared number would fail.
    EXPECT_EQ(std::set<int>({a->GetListKey(), b->GetListKey()}), std::set<int>({1, 2}));
}

// Letters run from A for 1 to Z for 26; 27 is 26 + 1 and starts the two-letter names with AA.
TEST_F(DpCPageTest, SchemeNumberTwentySevenReadsAA)
{
    CDS_SSelDpC* s = Stored("DPC_DS15_A", "MV_DS15", 20000);
    ASSERT_TRUE(Fill());
    // Set after Fill(), which assigns list keys itself, and then written by hand below the filled
    // rows.
    s->SetListKey(27);
    const int row = SSGetMaxRows(Grid()) + 2;
    m_Page->WriteSSelDpC(m_Page->GetSheet(), row, s);
    QStringList tech;
    // The row limit is read anew here, so it takes in the rows just written.
    for (int r = row; r <= SSGetMaxRows(Grid()); ++r)
        tech << Cell(6, r);
    EXPECT_TRUE(tech.contains(QStringLiteral("Scheme AA"))) << tech.join(u'|').toStdString();
}

TEST_F(DpCPageTest, PriceColumnsHideWithoutPricesWhateverThePageSetupSays)
{
    Stored("DPC_DS15_A", "MV_DS15", 20000);
    // Prices go from on to off on the same page, so the second pass also shows that columns
    // already visible are hidden again. Column 7 has no width in either pass.
    for (bool prices : {true, false}) {
        SCOPED_TRACE(prices);
        m_Page->options.bPriceUsed = prices;
        ASSERT_TRUE(Fill());
        for (int col : {11, 12})
            EXPECT_EQ(Grid()->GetColWidthInPixels(col) > 0, prices) << col;
        EXPECT_EQ(Grid()->GetColWidthInPixels(7), 0);
    }
}

TEST_F(DpCPageTest, RenumberingOrdersThenNewRecordsAreAppended)
{
    CDS_SSelDpC* a = Stored("DPC_DS15_A", "MV_DS15", 20000);
    CDS_SSelDpC* b = Stored("DPC_DS20_A", "MV_DS20", 20000);
    a->GetpSelInfos()->SetRowIndex(7);
    b->GetpSelInfos()->SetRowIndex(3);
    // Renumbering drops the old indices 7 and 3: had they set the order, b would have come first.
    ASSERT_TRUE(Fill(true));
    EXPECT_EQ(a->GetpSelInfos()->GetRowIndex(), 1);
    EXPECT_EQ(b->GetpSelInfos()->GetRowIndex(), 2);
    CDS_SSelDpC* c = Stored("DPC_DS25_A", "MV_DS25", 20000);
    // Without renumbering, a and b keep 1 and 2, and the new record takes the next free index, 3.
    ASSERT_TRUE(Fill(false));
    EXPECT_EQ(a->GetpSelInfos()->GetRowIndex(), 1);
    EXPECT_EQ(b->GetpSelInfos()->GetRowIndex(), 2);
    EXPECT_EQ(c->GetpSelInfos()->GetRowIndex(), 3);
    CSelProdPageBase::CRowBlock ba, bc;
    ASSERT_TRUE(m_Page->FindBlockOfObject(a, ba) && m_Page->FindBlockOfObject(c, bc));
    EXPECT_LT(ba.m_iFirstRow, bc.m_iFirstRow);
}

TEST_F(DpCPageTest, BadRecordsAreSkippedAndTheNetworkPartStays)
{
    // An unresolved controller and a record of another class: no stored block, the network's
    // controller still listed.
    CDS_SSelDpC* lost = Stored("DPC_DS15_A", "MV_DS15", 20000);
    lost->SetDpCIDPtr(_NULL_IDPTR);
    IDPTR other;
    ASSERT_TRUE(m_Project.CreateObject(other, QStringLiteral("CDS_SSelBv")));
    m_Project.GetTable(QStringLiteral("DPCONTR_TAB"))->Insert(other, true);
    NetworkDpC("DPC_DS15_A", 20000);
    CDS_HydroMod* bare = NetworkDpC("DPC_DS15_A", 20000);
    // The circuit stays in m_Items but its controller has no product, so its name must not appear
    // on the page.
    bare->GetpDpC()->ClearProduct();
    ASSERT_TRUE(Fill());
    CSelProdPageBase::CRowBlock block;
    EXPECT_FALSE(m_Page->FindBlockOfObject(lost, block));
    EXPECT_GT(RowOf(2, Text(22857)), 0);
    EXPECT_EQ(RowOf(2, bare->GetHMName()), 0);

    // Only a record of another class in the table.
    m_Project.GetTable(QStringLiteral("DPCONTR_TAB"))->Remove(lost->GetIDPtr());
    // The table is not empty but holds nothing the page can show, which must not stop the network
    // part from being written.
    ASSERT_TRUE(Fill());
    EXPECT_GT(RowOf(2, Text(22857)), 0);
}

TEST_F(DpCPageTest, APackageIsOneSetArticleWithBothAccessoryListsInside)
{
    CDS_SSelDpC* s = Stored("DPC_DS15_A", "MV_DS15", 20000);
    s->SetSelectedAsAPackage(true);
    s->GetpSelInfos()->SetQuantity(2);
    // The set is looked up once the selection is marked as a package; without one in the catalogue
    // the remaining checks have no meaning.
    auto* set = dynamic_cast<CDB_Set*>(s->GetSetMvIDPtr().MP);
    ASSERT_TRUE(set) << "the shipped set of controller and valve";
    ASSERT_TRUE(Fill());
    ASSERT_EQ(m_Articles.GetCount(), 1);
    const CArticleInfo& main = m_Articles.GetAt(0)->GetAt(0)->GetMainArticle();
    EXPECT_EQ(main.GetID(), set->GetID());
    // The quantity of the selection, 2, passes to the set as a whole.
    EXPECT_EQ(main.GetQuantity(), 2);
    EXPECT_TRUE(main.GetDescription().endsWith(QStringLiteral(" (Set)")));
    EXPECT_TRUE(Column(8).contains(set->GetReference()));

    // Not a package: the controller with its Dpl range, then the measuring valve.
    s->SetSelectedAsAPackage(false);
    ASSERT_TRUE(Fill());
    // Controller and valve are now separate articles, so there are at least two.
    ASSERT_GE(m_Articles.GetCount(), 2);
    const QString description = m_Articles.GetAt(0)->GetAt(0)->GetMainArticle().GetDescription();
    EXPECT_TRUE(description.contains(dynamic_cast<CDB_DpController*>(Ref("DPC_DS15_A").MP)->FormatDplRange(true)))
        << description.toStdString();
}

TEST_F(DpCPageTest, ThePageIsRenderedWithItsLegendPicture)
{
    Stored("DPC_DS15_A", "MV_DS15", 20000);
    // Stabilising on the control valve gives a second scheme, and so a second legend picture.
    Stored("DPC_DS20_A", "MV_DS20", 0)->SetDpStab(CDS_SSelDpC::eDpStabOnCv);
    ASSERT_TRUE(Fill());
    m_Page->ResizeColumns(1000, 700);
    const QImage image = Rendered("dpcpage.png");
    int picture = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            picture += image.pixel(x, y) == kSchemeColour;
    // One source picture has 400 x 160 = 64000 pixels; the low limit leaves room for scaling down
    // on the page.
    EXPECT_GT(picture, 500) << "the scheme pictures of the legend";
}
