// The shut-off valve page over the shipped catalogue: its column layout, sections, numbering,
// remarks, technical lines, the network's valves, its articles, the rendered page and the workbook
// and GAEB export of a small project.
#include "selprodpages_support.h"

#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/units.h"
#include "network/components/sv.h"
#include "network/module/location.h"
#include "project/sselctrl.h"
#include "project/waterchar.h"
#include "selprod/gaeb/gaeb90.h"
#include "selprod/pages/selprodpagesv.h"
#include "selprod/pane/selprodcontainer.h"
#include "selprod/xlsxwriter.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace selprod_test;

namespace {

// The flow is 0.5 m3/h in m3/s, about 0.000139. The expected technical lines are formatted from
// this same constant, so they match what the page formats.
constexpr double kFlow = 0.5 / 3600;

// Gives the tests two sources of valves. Stored selections go into the project's SHUTOFF_TAB,
// where the page finds them by itself, while network valves have to be pushed to m_Items, which
// Fill hands to PrepareList. Both have to be set up before Fill is called, and after a later
// change Fill must run again before the grid is read.
class SvPageTest : public ShippedPageTest<CSelProdPageSv> {
protected:
    // A stored selection of the shipped valve at 0.5 m3/h, numbered after those before it as the
    // confirmation numbers it.
    CDS_SSelSv* Stored(const char* valve, int quantity, const char* remark = "", bool direct = false)
    {
        // The row index is taken from the table's item count after the insert, so the first record
        // starts with 1 and the second with 2.
        auto* s = CreateStored<CDS_SSelSv>("CDS_SSelSv", "SHUTOFF_TAB", valve, kFlow, quantity, direct);
        s->GetpSelInfos()->SetRemark(QLatin1String(remark));
        return s;
    }
    // A circuit named by its position with a shut-off valve of the product at each location;
    // each valve becomes an item of the page.
    CDS_HydroMod* NetworkSv(const char* valve, std::initializer_list<int> locations)
    {
        // Position and name come from the count of items before this call, not of circuits: the
        // first circuit is C1, and if it brings two valves the next one is C3.
        CDS_HydroMod* hm = Add(nullptr, int(m_Items.size()) + 1);
        hm->SetHMName(QStringLiteral("C%1").arg(m_Items.size() + 1));
        hm->SetModule(false);
        for (int location : locations) {
            // The valve has to be created at its location before GetSv can hand it out for the
            // product and the flow.
            EXPECT_TRUE(hm->CreateSv(ComponentLocation(location)));
            CDS_HydroMod::CSV* sv = hm->GetSv(location);
            sv->SetIDPtr(Ref(valve));
            sv->SetQ(kFlow);
            // The item points at the circuit's own valve, so a test can still change its product
            // through the circuit until Fill runs.
            m_Items.push_back({CSelProdPageBase::epSv, sv});
        }
        return hm;
    }
    // The argument has to name a product of the shipped catalogue, because the result of the cast
    // is used without a check; the same goes for ArtNum.
    static QString Name(const char* valve) { return dynamic_cast<CDB_Product*>(Ref(valve).MP)->GetName(); }
    static QString ArtNum(const char* valve) { return dynamic_cast<CDB_KelProduct*>(Ref(valve).MP)->GetArtNum(); }
    // Yields 0 when the page has no network section, so a test that reads the rows below the title
    // first makes sure that it is there.
    int NetworkTitleRow() const { return RowOf(2, Text(24688)); }
};

} // namespace

TEST_F(SvPageTest, NothingStoredAndNoNetworkValveShowsNothing)
{
    EXPECT_FALSE(Fill());
    EXPECT_FALSE(m_Page->HasContent());
    EXPECT_EQ(m_Page->GetTitleId(), 24684);
}

TEST_F(SvPageTest, ARecordOfAnotherClassOrWithoutCatalogueValveIsNotListed)
{
    // The record sits in the right table and has a valid catalogue valve, so its class is the one
    // reason left to reject it.
    auto* other = Create<CDS_SSelBv>("CDS_SSelBv", "SHUTOFF_TAB");
    other->SetProductIDPtr(Ref("SVB_15"));
    CDS_SSelSv* noValve = Stored("SVB_15", 1);
    // The opposite case: the class is right, but the reference to the product is emptied.
    noValve->SetProductIDPtr(IDPTR());
    // A valid record is needed beside the two rejected ones, or the page would have nothing to
    // show and Fill would return false.
    CDS_SSelSv* listed = Stored("SVB_20", 4);
    ASSERT_TRUE(Fill());
    CSelProdPageBase::CRowBlock block;
    EXPECT_FALSE(m_Page->FindBlockOfObject(other, block));
    EXPECT_FALSE(m_Page->FindBlockOfObject(noValve, block));
    EXPECT_TRUE(m_Page->FindBlockOfObject(listed, block));
    // Both rejected records were created with SVB_15 and the listed one has SVB_20, so a single
    // SVB_15 name would give a rejected record away.
    EXPECT_EQ(Column(5).count(Name("SVB_15")), 0);
}

TEST_F(SvPageTest, ColumnsFollowTheirSwitchesThePriceSwitchAndPrinting)
{
    Stored("SVB_15", 1);
    // Each later case changes one input of the first: the price switch, the byte of the first
    // reference field, or printing. The byte of 2 shows that a field counts as on by its exact
    // value and not by being non-zero.
    struct Case {
        const char* name;
        bool price, print;
        quint8 firstRefByte;
        bool marginsShown, pricesShown, firstRefShown;
    } cases[] = {
        {"screen, prices", true, false, 1, true, true, true},
        {"no prices whatever the fields say", false, false, 1, true, false, true},
        {"a byte of 2 is off", true, false, 2, true, true, false},
        {"printing hides the margins", true, true, 1, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Page->options.bPriceUsed = c.price;
        PageSetup()->m_arFields[epfFIRSTREF] = c.firstRefByte;
        ASSERT_TRUE(Fill(false, c.print));
        for (int col : {1, 14})
            EXPECT_EQ(SSIsColHidden(Grid(), col), !c.marginsShown) << col;
        for (int col : {11, 12}) {
            EXPECT_EQ(SSIsColHidden(Grid(), col), !c.pricesShown) << col;
            EXPECT_EQ(Cell(col, 4).isEmpty(), !c.pricesShown) << "header " << col;
        }
        // The first reference column is checked by its width because switching it off narrows it
        // to nothing and leaves its header text in place, unlike the price columns, whose headers
        // are emptied.
        EXPECT_EQ(Grid()->GetColWidthInPixels(2) > 0, c.firstRefShown);
        EXPECT_EQ(Cell(2, 4).isEmpty(), false) << "the header is written, the column is narrowed";
        // Column 7 carries the radiator header, hidden in the grid's own column state.
        EXPECT_TRUE(SSIsColHidden(Grid(), 7));
        EXPECT_TRUE(Grid()->IsColHiddenInState(7));
        EXPECT_EQ(Cell(7, 4), Text(21965));
    }
    PageSetup()->m_arFields[epfFIRSTREF] = 1;
}

TEST_F(SvPageTest, BothSectionsAndTheNetworkInOrderWithNumbersAndRemark)
{
    CDS_SSelSv* first = Stored("SVB_15", 2);
    CDS_SSelSv* second = Stored("SVB_20", 3, "Near the pump");
    CDS_HydroMod* hm = NetworkSv("SVB_25", {eSVsupply});
    // Renumbering is asked for, so the row indexes checked below are those that this fill assigns.
    ASSERT_TRUE(Fill(true));
    EXPECT_EQ(Cell(2, 2), Text(24685));
    const int individual = RowOf(2, Text(24687)), network = NetworkTitleRow();
    // Row 2 holds the page title and row 4 the headers; the first section title follows in row 6.
    EXPECT_EQ(individual, 6);
    EXPECT_EQ(RowOf(2, Text(24686)), 0) << "no direct selection, no title";
    EXPECT_GT(network, individual);
    EXPECT_EQ(first->GetpSelInfos()->GetRowIndex(), 1);
    EXPECT_EQ(second->GetpSelInfos()->GetRowIndex(), 2);
    EXPECT_EQ(BlockColumn(first, 10).first(), QStringLiteral("2"));
    EXPECT_EQ(BlockColumn(second, 10).first(), QStringLiteral("3"));
    EXPECT_EQ(BlockColumn(first, 13).first(), QString());
    // The first record has no remark and uses up no number, so the second record's remark gets 1.
    EXPECT_EQ(BlockColumn(second, 13).first(), QStringLiteral("1"));
    // The remark's text stands below the title of the stored section and above the network title,
    // so the remarks close the stored part of the page.
    EXPECT_GT(RowOf(2, QStringLiteral("[1] Near the pump")), individual);
    EXPECT_LT(RowOf(2, QStringLiteral("[1] Near the pump")), network);
    EXPECT_EQ(Cell(2, network + 1), hm->GetHMName());
    EXPECT_EQ(Cell(5, network + 1), Name("SVB_25"));
    // A network valve has no stored quantity and counts as one piece.
    EXPECT_EQ(Cell(10, network + 1), QStringLiteral("1"));
}

TEST_F(SvPageTest, EqualRemarksShareANumber)
{
    CDS_SSelSv* a = Stored("SVB_15", 1, "Cellar");
    CDS_SSelSv* b = Stored("SVB_20", 1, "Roof");
    CDS_SSelSv* c = Stored("SVB_25", 1, "Cellar");
    ASSERT_TRUE(Fill(true));
    // A remark gets its number where its text first appears: Cellar takes 1, Roof takes 2, and the
    // second Cellar finds its text again and reuses 1.
    EXPECT_EQ(BlockColumn(a, 13).first(), QStringLiteral("1"));
    EXPECT_EQ(BlockColumn(b, 13).first(), QStringLiteral("2"));
    EXPECT_EQ(BlockColumn(c, 13).first(), QStringLiteral("1"));
    // Two records refer to the remark, but its text is written once.
    EXPECT_EQ(Column(2).filter(QStringLiteral("[1] Cellar")).size(), 1);
}

TEST_F(SvPageTest, APassWithoutRecordsWritesNoTitleAndNoEmptyRow)
{
    CDS_SSelSv* direct = Stored("SVB_15", 2, "", true);
    ASSERT_TRUE(Fill());
    EXPECT_EQ(RowOf(2, Text(24687)), 0);
    // The direct section starts in row 6, where the individual title would otherwise stand, so the
    // pass without records leaves no gap.
    EXPECT_EQ(RowOf(2, Text(24686)), 6);
    // A direct selection has no technical line, not even the dash.
    const QStringList tech = BlockColumn(direct, 6);
    EXPECT_TRUE(std::all_of(tech.begin(), tech.end(), [](const QString& t) { return t.isEmpty(); }));
    // The check above also holds for an empty list; this one needs the block to exist with the
    // product's name in its first row.
    EXPECT_EQ(BlockColumn(direct, 5).first(), Name("SVB_15"));
}

TEST_F(SvPageTest, RenumberingFollowsTheTableOrderEvenWithASortKey)
{
    // Quantities 3, 1, 2 in table order; the key sorts by quantity.
    CDS_SSelSv* s[] = {Stored("SVB_15", 3), Stored("SVB_20", 1), Stored("SVB_25", 2)};
    PageSetup()->SetOption(0, 124);
    struct Case {
        bool renumber;
        int expected[3];
    } cases[] = {{false, {3, 1, 2}}, {true, {1, 2, 3}}};
    // The order of the cases matters. The first fill numbers by quantity: the second record (1
    // piece) gets 1, the third (2 pieces) gets 2 and the first (3 pieces) gets 3, hence 3, 1, 2.
    // The second fill starts from those numbers and has to bring back 1, 2, 3.
    for (const Case& c : cases) {
        ASSERT_TRUE(Fill(c.renumber));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s[i]->GetpSelInfos()->GetRowIndex(), c.expected[i]) << "renumber " << c.renumber << ", record " << i;
    }
    // The blocks follow the numbers: the table's first record first.
    EXPECT_EQ(Cell(10, 7), QStringLiteral("3"));
    PageSetup()->SetOption(0, 0);
}

TEST_F(SvPageTest, AnEmptyTableWithNetworkValvesWritesOnlyTheNetworkSection)
{
    NetworkSv("SVB_20", {eSVsupply});
    ASSERT_TRUE(Fill());
    // With no stored records the network title moves up to row 6, the first row below the header
    // area.
    EXPECT_EQ(NetworkTitleRow(), 6);
    EXPECT_EQ(RowOf(2, Text(24687)), 0);
    EXPECT_EQ(RowOf(2, Text(24686)), 0);
    EXPECT_EQ(Cell(5, 7), Name("SVB_20"));
}

TEST_F(SvPageTest, TheDpOfAStoredSelectionIsTheFullyOpenDpAtItsFlow)
{
    CDS_SSelSv* stored = Stored("SVB_15", 1);
    ASSERT_TRUE(Fill());
    // The shipped SVB 15 opens to Kv 16.
    const double rho = stored->GetpSelInfos()->GetWC().GetDens();
    const QStringList tech = BlockColumn(stored, 6);
    EXPECT_EQ(tech.value(0), QString(FormatPhysValue(PHYS_FLOW, kFlow, true)));
    // Kv 16 passes 16 m3/h at a drop of 1 bar, so 0.5 m3/h needs about (0.5 / 16)² = 0.00098 bar,
    // near 98 Pa at a density of 1000 kg/m3. The selection's own water density is used so that the
    // expected text agrees to the last digit.
    EXPECT_EQ(tech.value(1), QString(FormatPhysValue(PHYS_DIFFPRESS, CalcDpFromQKv(kFlow, 16, rho), true)));
    // Without the Dp line only the flow; without both the dash.
    PageSetup()->m_arFields[epfSVTECHINFODP] = 0;
    ASSERT_TRUE(Fill());
    EXPECT_EQ(BlockColumn(stored, 6).value(1), QString());
    // The Dp field is still off from the step before, so this removes the last technical line and
    // the dash takes its row.
    PageSetup()->m_arFields[epfSVTECHINFOFLOW] = 0;
    ASSERT_TRUE(Fill());
    EXPECT_EQ(BlockColumn(stored, 6).value(0), QStringLiteral("-"));
}

TEST_F(SvPageTest, AModuleWithBothValvesListsTheSupplyValveAndGivesTheReturnValveTheModuleColumnsOnly)
{
    CDS_HydroMod* hm = NetworkSv("SVB_20", {eSVsupply, eSVreturn});
    // The helper gives both locations the same product. A different one on the return side lets
    // the article check below tell which of the two valves was listed.
    hm->GetSv(eSVreturn)->SetIDPtr(Ref("SVB_25"));
    ASSERT_TRUE(Fill());
    const int title = NetworkTitleRow();
    ASSERT_GT(title, 0);
    CSelProdPageBase::CRowBlock supply, ret;
    ASSERT_TRUE(m_Page->FindBlockAtRow(m_Page->GetSheet(), title + 1, supply));
    // The return valve's block is looked up in the row right after the supply block, so the two
    // have to be adjacent.
    ASSERT_TRUE(m_Page->FindBlockAtRow(m_Page->GetSheet(), supply.m_iLastRow + 1, ret));
    EXPECT_EQ(Cell(2, supply.m_iFirstRow), hm->GetHMName());
    EXPECT_EQ(Cell(5, supply.m_iFirstRow), Name("SVB_20"));
    EXPECT_EQ(Cell(2, ret.m_iFirstRow), hm->GetHMName());
    for (int row = ret.m_iFirstRow; row <= ret.m_iLastRow; ++row)
        for (int col : {5, 6, 8, 10})
            EXPECT_EQ(Cell(col, row), QString()) << col << "," << row;
    // Only the supply valve reaches the article list.
    ASSERT_EQ(m_Articles.GetCount(), 1);
    EXPECT_EQ(m_Articles.GetAt(0)->GetAt(0)->GetMainArticle().GetArticleNumber(), ArtNum("SVB_20"));
}

TEST_F(SvPageTest, StoredAndNetworkValvesFeedTheArticleList)
{
    Stored("SVB_15", 2);
    Stored("SVB_15", 3);
    NetworkSv("SVB_20", {eSVsupply});
    ASSERT_TRUE(Fill());
    // Quantities are summed by article number over all groups, so the result is the same whether
    // the two SVB_15 records share an entry or keep their own: 2 + 3 = 5.
    std::map<QString, int> quantities;
    for (int g = 0; g < m_Articles.GetCount(); ++g)
        for (int i = 0; i < m_Articles.GetAt(g)->GetCount(); ++i)
            if (CArticleContainer* c = m_Articles.GetAt(g)->GetAt(i))
                quantities[c->GetMainArticle().GetArticleNumber()] += c->GetMainArticle().GetQuantity();
    const std::map<QString, int> expected = {{ArtNum("SVB_15"), 5}, {ArtNum("SVB_20"), 1}};
    EXPECT_EQ(quantities, expected);
}

TEST_F(SvPageTest, ACombinedValvesShutOffValveGoesToTheArticleListWithItsQuantity)
{
    auto* combined = Create<CDS_SSelDpCBCV>("CDS_SSelDpCBCV", "DPCBCVALVE_TAB");
    combined->GetpSelInfos()->SetQuantity(4);
    // Called directly without Fill, which would clear the article list; what the list holds
    // afterwards comes from these calls alone.
    m_Page->AddDpCBCVSvArticles(combined);
    EXPECT_EQ(m_Articles.GetCount(), 0) << "without shut-off valve";
    combined->SetSVIDPtr(Ref("SVB_15"));
    m_Page->AddDpCBCVSvArticles(combined);
    ASSERT_EQ(m_Articles.GetCount(), 1);
    const CArticleInfo& article = m_Articles.GetAt(0)->GetAt(0)->GetMainArticle();
    EXPECT_EQ(article.GetArticleNumber(), ArtNum("SVB_15"));
    EXPECT_EQ(article.GetQuantity(), 4);
}

TEST_F(SvPageTest, RendersTheTitleAreaAndTheHeaderRow)
{
    Stored("SVB_15", 2);
    NetworkSv("SVB_20", {eSVsupply});
    ASSERT_TRUE(Fill());
    // The columns are fitted to the page's size before the image is taken, because the cell
    // rectangles read below have to match what was drawn.
    m_Page->ResizeColumns(1000, 700);
    const QImage image = Rendered("svpage.png");
    // The title's band and the headers' ink, inside the grid's columns 2 to 13.
    const QPoint origin = Grid()->mapTo(m_Page.get(), QPoint(0, 0));
    // Counts the pixels that pass the test, from the cell's left edge over at most 600 pixels and
    // no further than the image. Cell rectangles are relative to the grid, so the grid's origin in
    // the page is added.
    auto count = [&](const CSheetRect& r, auto&& test) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < std::min(image.width() - origin.x(), r.left + 600); ++x)
                n += test(image.pixel(x + origin.x(), y + origin.y()));
        return n;
    };
    const CSheetRect title = Grid()->GetCellRectInPixels(2, 2);
    const CSheetRect header = Grid()->GetCellRectInPixels(2, 4);
    const int band = count(title, [](QRgb p) { return p != qRgb(255, 255, 255); });
    // At most 600 pixels are looked at per line, so more than 500 must differ from white on
    // average: a title row 20 pixels high needs over 10000 of 12000.
    EXPECT_GT(band, (title.bottom - title.top) * 500) << "the band fills the title row";
    const auto darkPixels = [&](const CSheetRect& r) { return count(r, [](QRgb p) { return qGray(p) < 128; }); };
    EXPECT_GT(darkPixels(header), 10);
}

// Two stored valves (2 and 3 pieces, one with a remark) and a computed circuit's valve, exported
// as the view exports them: the worksheet holds the page's rows, the bill its articles.
TEST_F(SvPageTest, ASmallProjectGoesToTheWorkbookWithThePagesRowsAndToTheBillWithItsArticles)
{
    Stored("SVB_15", 2);
    Stored("SVB_20", 3, "Near the pump");
    NetworkSv("SVB_25", {eSVsupply});
    // Declared before the container so that it is destroyed after it.
    QWidget owner;
    CContainerForExcelExport container(&owner);
    // The container gets neither m_Page nor m_Items; it collects the stored and the network valves
    // in its own build.
    ASSERT_TRUE(container.Build());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("valves.xlsx"));
    ASSERT_TRUE(container.ExportToWorkbook(path));
    // The temporary folder goes away with the test, so a copy is kept when a render folder is set.
    // QFile::copy does not overwrite, so an older valves.xlsx there stays as it is.
    if (const QString out = RenderDir(); !out.isEmpty())
        QFile::copy(path, out + QStringLiteral("/valves.xlsx"));
    CSSheet* grid = container.GetPageSheet(CSelProdPageSv::kPageNumber);
    ASSERT_TRUE(grid);

    QJsonObject cells;
    // A fatal failure inside the helper ends only the helper; the wrapper makes it end the test
    // too, before empty cells are compared.
    ASSERT_NO_FATAL_FAILURE(ReadWorkbookSheet(path, Text(24684), &cells));
    int compared = 0;
    for (int row = 1; row <= SSGetMaxRows(grid); ++row)
        for (int col : {5, 8, 10, 13})
            // Titles and remarks repeat their text in the cells the workbook merges away.
            if (const QString text = grid->GetCellText(col, row); !text.isEmpty() && text != grid->GetCellText(2, row)) {
                EXPECT_EQ(WorkbookValue(cells, col, row), text) << col << "," << row;
                ++compared;
            }
    // Guards against a loop that skipped its cells and so compared nothing.
    EXPECT_GT(compared, 8);

    const std::vector<CGaebItem> items = CollectGaebItems(container.GetArticleGroupList());
    std::vector<std::pair<QString, int>> positions;
    for (const CGaebItem& item : items)
        positions.emplace_back(item.articleNumber, item.quantity);
    // Compared as a list, so the order counts as well: the stored valves in table order, then the
    // network's valve.
    const std::vector<std::pair<QString, int>> expected = {{ArtNum("SVB_15"), 2}, {ArtNum("SVB_20"), 3}, {ArtNum("SVB_25"), 1}};
    EXPECT_EQ(positions, expected);
    // Starts as a failure so that Ok can come only from the call below.
    GaebResult result = GaebResult::WriteFailed;
    const QByteArray d82 = BuildGaeb90(items, true, QDate(2026, 12, 17), nullptr, result);
    ASSERT_EQ(result, GaebResult::Ok);
    EXPECT_TRUE(d82.startsWith("00")) << d82.left(82).constData();
    // The line break before the 25 ties the match to the start of a record, so digits inside a
    // text are not counted.
    EXPECT_EQ(d82.count("\r\n25"), qsizetype(items.size())) << "one short text per article";
}
