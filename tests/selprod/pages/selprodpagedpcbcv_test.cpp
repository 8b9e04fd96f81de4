// The combined Dp controller and balancing/control valve page over the shipped catalogue with a
// few fictional combined valves, a fictional valve-and-actuator set and a fictional circuit scheme
// added for the suite: stored package and direct selections, the product lines, the network's
// combined valves with their shut-off valves and actuator accessories, and the workbook export.
#include "selprodpages_support.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/cvkinds.h"
#include "catalogue/productset.h"
#include "network/components/cv.h"
#include "network/components/sv.h"
#include "core/units.h"
#include "network/module/location.h"
#include "project/sselctrl.h"
#include "project/waterchar.h"
#include "selprod/pages/selprodpagedpcbcv.h"
#include "selprod/pane/selprodcontainer.h"
#include "selprod/xlsxwriter.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace selprod_test;

namespace {

constexpr double kCombinedFlow = 0.4 / 3600;
const char* const kCombinedValve = "FX_DPCBCV_20";
const char* const kCombinedSet = "FX_DPCBCV_20_SET";
const char* const kCombinedScheme = "FX_SCH_DPCBCV";
const char* const kCombinedActuator = "EML_S24_P";

class DpCBCVPageTest : public ShippedPageTest<CSelProdPageDpCBCV> {
protected:
    void SetUp() override
    {
        ShippedPageTest::SetUp();
        if (HasFatalFailure())
            return;
        AddFixtureCatalogue();
    }
    // The fictional catalogue objects, made once for the suite's catalogue: a combined valve
    // whose connections are components, its set with the actuator, a scheme asking for it.
    static void AddFixtureCatalogue()
    {
        if (Ref(kCombinedValve).MP)
            return;
        auto* model = static_cast<CDB_KelProduct*>(Ref("SVB_20").MP);
        ASSERT_TRUE(model);
        IDPTR ref;
        ASSERT_TRUE(s_pDB->CreateObject(ref, QStringLiteral("CDB_DpCBCValve"), QLatin1String(kCombinedValve)));
        auto* valve = static_cast<CDB_DpCBCValve*>(ref.MP);
        valve->SetReference(QStringLiteral("FX-DPCBCV-20"));
        valve->SetName(QStringLiteral("Fixture combined valve"));
        valve->SetSizeID(model->GetSizeIDPtr().ID);
        // Its connection is a shipped compression fitting, itself connected by a thread.
        valve->SetConnectID(QStringLiteral("COMP_CPR22"));
        valve->SetVersionID(model->GetVersionIDPtr().ID);
        valve->SetConnTabID(QStringLiteral("COMPONENT_TAB"));
        // The family table that sends a network valve to this page.
        IDPTR family = Ref("DPCBALCTRLVALV_TAB");
        if (!family.MP) {
            ASSERT_TRUE(s_pDB->CreateObject(family, QStringLiteral("CTable"), QStringLiteral("DPCBALCTRLVALV_TAB")));
        }
        static_cast<CTable*>(family.MP)->Insert(ref, true);

        IDPTR table = Ref("DPCBCVACTSET_TAB");
        if (!table.MP) {
            ASSERT_TRUE(s_pDB->CreateObject(table, QStringLiteral("CTableSet"), QStringLiteral("DPCBCVACTSET_TAB")));
        }
        IDPTR set;
        ASSERT_TRUE(s_pDB->CreateObject(set, QStringLiteral("CDB_Set"), QLatin1String(kCombinedSet)));
        for (const QString& line : {QStringLiteral("CDB_Set::Reference=FX-DPCBCV-20+EML"),
                                    QStringLiteral("CDB_Set::Name=Fixture combined set"),
                                    QStringLiteral("CDB_Set::FirstID=%1").arg(QLatin1String(kCombinedValve)),
                                    QStringLiteral("CDB_Set::SecondID=%1").arg(QLatin1String(kCombinedActuator))})
            ASSERT_TRUE(static_cast<CDB_Set*>(set.MP)->SetKeyValue(line)) << line.toStdString();
        static_cast<CTable*>(table.MP)->Insert(set, true);

        IDPTR scheme;
        ASSERT_TRUE(s_pDB->CreateObject(scheme, QStringLiteral("CDB_CircuitScheme"), QLatin1String(kCombinedScheme)));
        auto* s = static_cast<CDB_CircuitScheme*>(scheme.MP);
        s->m_iCodeA[0] = 2; // stabilised
        s->m_iCodeA[1] = 3; // by a combined valve
    }
    CDS_SSelDpCBCV* Stored(const char* product, int quantity, bool direct = false)
    {
        return CreateStored<CDS_SSelDpCBCV>("CDS_SSelDpCBCV", "DPCBCVALVE_TAB", product, kCombinedFlow, quantity, direct);
    }
    // A circuit with the combined valve (its scheme asking for one when told) and shut-off valves
    // of the products at the locations; the valve is the page's item.
    CDS_HydroMod::CCv* Network(bool asksForCombined, std::initializer_list<std::pair<int, const char*>> svs = {})
    {
        CDS_HydroMod* hm = Add(nullptr, int(m_Items.size()) + 1);
        hm->SetHMName(QStringLiteral("C%1").arg(m_Items.size() + 1));
        if (asksForCombined)
            hm->SetSchemeID(QLatin1String(kCombinedScheme));
        EXPECT_TRUE(hm->CreateCv(0));
        CDS_HydroMod::CCv* cv = hm->GetpCV();
        cv->SetKelCv(true);
        cv->SetCvIDPtr(Ref(kCombinedValve));
        cv->SetQ(kCombinedFlow);
        for (auto [location, product] : svs) {
            EXPECT_TRUE(hm->CreateSv(ComponentLocation(location)));
            hm->GetSv(location)->SetIDPtr(Ref(product));
        }
        m_Items.push_back({CSelProdPageBase::epCv, cv});
        return cv;
    }
    // Every article of the order list, sub-articles included, as "ID xquantity".
    QStringList AllArticles() const
    {
        QStringList out;
        for (int g = 0; g < m_Articles.GetCount(); ++g)
            for (int c = 0; c < m_Articles.GetAt(g)->GetCount(); ++c) {
                CArticleContainer* container = m_Articles.GetAt(g)->GetAt(c);
                out << container->GetMainArticle().GetID() + QStringLiteral(" x%1").arg(container->GetMainArticle().GetQuantity());
                for (int i = 0; i < container->GetSubArticleCount(); ++i)
                    out << container->GetSubArticle(i)->GetID() + QStringLiteral(" x%1").arg(container->GetSubArticle(i)->GetQuantity());
            }
        return out;
    }
    // The main articles of the order list as "ID xquantity".
    QStringList MainArticles() const
    {
        QStringList out;
        for (int g = 0; g < m_Articles.GetCount(); ++g)
            for (int c = 0; c < m_Articles.GetAt(g)->GetCount(); ++c) {
                const CArticleInfo& a = m_Articles.GetAt(g)->GetAt(c)->GetMainArticle();
                out << a.GetID() + QStringLiteral(" x%1").arg(a.GetQuantity());
            }
        return out;
    }
    static QString ArtNum(const char* ID) { return dynamic_cast<CDB_KelProduct*>(Ref(ID).MP)->GetArtNum(true); }
    static QString ActuatorName() { return static_cast<CDB_Actuator*>(Ref(kCombinedActuator).MP)->GetName(); }
};

TEST_F(DpCBCVPageTest, APackageShowsADashForItsActuatorAndOrdersOneSetArticle)
{
    CDS_SSelDpCBCV* s = Stored(kCombinedValve, 2);
    s->SetActrIDPtr(Ref(kCombinedActuator));
    s->SetSelectedAsAPackage(true);
    ASSERT_TRUE(s->IsSelectedAsAPackage(true));
    ASSERT_TRUE(Fill());
    EXPECT_EQ(Cell(2, 6), Text(24649));
    const int actuatorRow = RowOf(5, ActuatorName());
    ASSERT_GT(actuatorRow, 0);
    EXPECT_EQ(Cell(8, actuatorRow), QStringLiteral("-"));
    EXPECT_EQ(Cell(10, actuatorRow), QStringLiteral("2"));
    EXPECT_TRUE(Column(8).contains(QStringLiteral("FX-DPCBCV-20+EML")));
    EXPECT_EQ(MainArticles(), QStringList{QStringLiteral("%1 x2").arg(QLatin1String(kCombinedSet))});
}

TEST_F(DpCBCVPageTest, OnlyASelectionNotMadeDirectlyHasTechnicalLinesForItAndItsShutoffValve)
{
    for (bool direct : {false, true}) {
        m_Project.GetTable(QStringLiteral("DPCBCVALVE_TAB"))->RemoveAll();
        CDS_SSelDpCBCV* s = Stored(kCombinedValve, 1, direct);
        s->SetSVIDPtr(Ref("SVB_15"));
        ASSERT_TRUE(Fill());
        EXPECT_EQ(Cell(2, 6), Text(direct ? 24650 : 24649));
        const QStringList technical = BlockColumn(s, 6);
        const QString flow = CSelProdPageBase::PhysText(PHYS_FLOW, kCombinedFlow, true);
        // The valve's flow, Dp min, setting and Hmin lines, and the shut-off valve's flow.
        EXPECT_EQ(technical.count(flow), direct ? 0 : 2) << direct;
        EXPECT_EQ(Starts(technical, Text(21715)), !direct) << direct;
        EXPECT_TRUE(BlockColumn(s, 8).contains(ArtNum("SVB_15"))) << direct;
    }
}

TEST_F(DpCBCVPageTest, AValveWhoseConnectionsAreComponentsNamesTheSizeAfterItsConnection)
{
    Stored(kCombinedValve, 1);
    ASSERT_TRUE(Fill());
    auto* valve = static_cast<CDB_DpCBCValve*>(Ref(kCombinedValve).MP);
    ASSERT_FALSE(valve->GetConnect().isEmpty());
    EXPECT_TRUE(Column(5).contains(valve->GetConnect() + QStringLiteral(" -> ") + valve->GetSize()));
}

// The valve has no characteristic: its fully open Dp cannot be given.
TEST_F(DpCBCVPageTest, ADpMinThatCannotBeGivenShowsADash)
{
    Stored(kCombinedValve, 1);
    ASSERT_TRUE(Fill());
    EXPECT_TRUE(Column(6).contains(Text(21715) + QStringLiteral(" = -")));
    EXPECT_EQ(CSelProdPageDpCBCV::DpminText(nullptr, kCombinedFlow, 998, 10000), QStringLiteral("-"));
}

TEST_F(DpCBCVPageTest, ARecordWhoseProductIsNoCombinedValveKeepsItsBlockWithoutValveRows)
{
    CDS_SSelDpCBCV* s = Stored("CV_KV2_15_04", 3);
    s->SetActrIDPtr(Ref(kCombinedActuator));
    ASSERT_TRUE(Fill());
    const QStringList articles = BlockColumn(s, 8);
    ASSERT_FALSE(articles.isEmpty());
    EXPECT_FALSE(articles.contains(ArtNum("CV_KV2_15_04")));
    EXPECT_TRUE(BlockColumn(s, 5).contains(ActuatorName()));
    EXPECT_TRUE(MainArticles().isEmpty());
}

TEST_F(DpCBCVPageTest, ANetworkValveShowsADashAsSettingAndOnlyItsSupplyShutoffValve)
{
    CDS_HydroMod::CCv* cv = Network(true, {{eSVsupply, "SVB_15"}, {eSVreturn, "SVB_25"}});
    ASSERT_TRUE(Fill());
    const int title = RowOf(2, Text(24712));
    ASSERT_GT(title, 0);
    const int valveRow = RowOf(8, QStringLiteral("FX-DPCBCV-20"));
    ASSERT_EQ(valveRow, title + 1);
    // The flow line, then the setting line.
    EXPECT_EQ(Cell(6, valveRow), CSelProdPageBase::PhysText(PHYS_FLOW, kCombinedFlow, true));
    EXPECT_EQ(Cell(6, valveRow + 1), QStringLiteral("-"));
    EXPECT_TRUE(Column(8).contains(ArtNum("SVB_15")));
    EXPECT_FALSE(Column(8).contains(ArtNum("SVB_25")));
    EXPECT_TRUE(MainArticles().contains(QStringLiteral("%1 x1").arg(QLatin1String(kCombinedValve))));
    (void)cv;
}

TEST_F(DpCBCVPageTest, TheNetworkTitleShowsOnlyWhenSomeCircuitAsksForACombinedValve)
{
    for (bool asks : {false, true}) {
        m_Items.clear();
        Network(asks);
        ASSERT_TRUE(Fill()) << asks;
        EXPECT_EQ(RowOf(2, Text(24712)) > 0, asks);
        EXPECT_EQ(RowOf(8, QStringLiteral("FX-DPCBCV-20")) > 0, asks);
    }
}

TEST_F(DpCBCVPageTest, ANetworkActuatorOrdersTheModuleValvesActuatorAccessories)
{
    CDS_HydroMod::CCv* cv = Network(true);
    cv->SetActrIDPtr(Ref(kCombinedActuator));
    cv->AddActrAccessory(Ref("ADP_CV_M30"));
    ASSERT_TRUE(Fill());
    EXPECT_TRUE(MainArticles().contains(QStringLiteral("%1 x1").arg(QLatin1String(kCombinedActuator))));
    EXPECT_TRUE(AllArticles().contains(QStringLiteral("ADP_CV_M30 x1"))) << AllArticles().join(", ").toStdString();
}

// The stored and the network section rendered: each title's band, the valve rows' ink.
TEST_F(DpCBCVPageTest, RendersTheSectionTitlesAndTheValveRows)
{
    CDS_SSelDpCBCV* s = Stored(kCombinedValve, 2);
    s->SetActrIDPtr(Ref(kCombinedActuator));
    s->SetSVIDPtr(Ref("SVB_15"));
    Network(true, {{eSVsupply, "SVB_20"}});
    ASSERT_TRUE(Fill());
    m_Page->ResizeColumns(1000, 700);
    const QImage image = Rendered("dpcbcvpage.png");
    const QPoint origin = Grid()->mapTo(m_Page.get(), QPoint(0, 0));
    auto count = [&](int col, int row, auto&& test) {
        const CSheetRect r = Grid()->GetCellRectInPixels(col, row);
        int n = 0;
        for (int y = r.top; y < r.bottom && y + origin.y() < image.height(); ++y)
            for (int x = r.left; x < r.right && x + origin.x() < image.width(); ++x)
                n += test(image.pixel(x + origin.x(), y + origin.y()));
        return n;
    };
    const auto coloured = [](QRgb p) { return p != qRgb(255, 255, 255); };
    const auto dark = [](QRgb p) { return qGray(p) < 128; };
    for (int title : {RowOf(2, Text(24649)), RowOf(2, Text(24712))}) {
        ASSERT_GT(title, 0);
        EXPECT_GT(count(2, title, coloured), 100) << title;
    }
    EXPECT_GT(count(5, RowOf(5, QStringLiteral("Fixture combined valve")), dark), 10);
    EXPECT_GT(count(8, RowOf(8, QStringLiteral("FX-DPCBCV-20")), dark), 10);
}

// The pane as the Results tab shows it: the combined valve's tab, and the tender-text tab only
// while the product database uses tender texts.
TEST_F(DpCBCVPageTest, ThePaneShowsTheCombinedValveTabAndTheTenderTabOnlyWithTenderTexts)
{
    Stored(kCombinedValve, 1);
    for (bool tender : {false, true}) {
        m_Services.SetTenderTextUsed(tender);
        CSelProdDockPane pane;
        pane.resize(1000, 700);
        pane.Refresh(false, false, false, false);
        QStringList tabs;
        for (int i = 0; i < pane.GetTabs()->count(); ++i)
            tabs << pane.GetTabs()->tabText(i);
        EXPECT_TRUE(tabs.contains(Text(24653))) << tabs.join(", ").toStdString();
        EXPECT_EQ(tabs.contains(Text(24499)), tender) << tabs.join(", ").toStdString();
    }
    m_Services.SetTenderTextUsed(false);
}

// A package, a direct selection with its shut-off valve and a network valve, exported as the view
// exports them: the page's worksheet holds the page's rows.
TEST_F(DpCBCVPageTest, TheWorkbookExportHoldsThePagesRows)
{
    CDS_SSelDpCBCV* package = Stored(kCombinedValve, 2);
    package->SetActrIDPtr(Ref(kCombinedActuator));
    package->SetSelectedAsAPackage(true);
    Stored(kCombinedValve, 1, true)->SetSVIDPtr(Ref("SVB_15"));
    Network(true, {{eSVsupply, "SVB_20"}});
    QWidget owner;
    CContainerForExcelExport container(&owner);
    ASSERT_TRUE(container.Build());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("combined.xlsx"));
    ASSERT_TRUE(container.ExportToWorkbook(path));
    CSSheet* grid = container.GetPageSheet(CSelProdPageDpCBCV::kPageNumber);
    ASSERT_TRUE(grid);

    QJsonObject cells;
    ASSERT_NO_FATAL_FAILURE(ReadWorkbookSheet(path, Text(24653).left(10), &cells));
    int compared = 0;
    int networkTitle = 0;
    // From below the header row, whose line breaks the workbook writes as its own.
    for (int row = 5; row <= SSGetMaxRows(grid); ++row)
        for (int col : {2, 5, 6, 8, 10}) {
            if (col == 2 && grid->GetCellText(col, row) == Text(24712))
                networkTitle = row;
            if (col == 2)
                continue;
            // Titles repeat their text in the cells the workbook merges away.
            if (const QString text = grid->GetCellText(col, row); !text.isEmpty() && text != grid->GetCellText(2, row)) {
                EXPECT_EQ(WorkbookValue(cells, col, row), text) << col << "," << row;
                ++compared;
            }
        }
    EXPECT_GT(compared, 12);
    EXPECT_GT(networkTitle, 0);
}

} // namespace
