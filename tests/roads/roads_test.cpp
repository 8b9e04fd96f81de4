// The main roads of the program, walked as a new user walks them: the whole program brought up
// in a home of its own, driven through its window by clicks and keys only.
#include "roads/roadhelpers.h"

#include "app/mainframe.h"
#include "core/database.h"
#include "catalogue/product.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "network/components/bv.h"
#include "network/module/hydromod.h"

#include <QDockWidget>
#include <QTabBar>
#include <QTreeWidget>

using namespace road;

namespace {

// The green of the program's recommended products.
constexpr quint32 kRecommendedGreen = 0x008000;

// The first cell of the grid whose text is shown in the colour; (column, row), null when none.
QPoint FindColouredCell(TSpread* grid, quint32 colour)
{
    for (const QPoint& cell : AllCells(grid))
        if (!CellText(grid, cell.x(), cell.y()).isEmpty() && CellForeground(grid, cell.x(), cell.y()) == colour)
            return cell;
    return QPoint();
}

QString DescribeViewGrids()
{
    QString out;
    for (TSpread* g : ViewGrids())
        out += QStringLiteral("-- grid %1x%2\n").arg(g->width()).arg(g->height()) + DescribeGrid(g);
    return out;
}

} // namespace

class RoadBalancingValve : public RoadTest {};

TEST_F(RoadBalancingValve, SelectedConfirmedAndListedAtItsPrice)
{
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Manual balancing valves")));
    QWidget* pane = Frame()->GetLeftPane();
    ASSERT_TRUE(TypeIntoFieldOfUnit(pane, QStringLiteral("l/h"), QStringLiteral("500"))) << Describe(pane).toStdString();
    ASSERT_TRUE(ClickGroupSwitch(FieldOfUnit(pane, QStringLiteral("kPa"))));
    ASSERT_TRUE(TypeIntoFieldOfUnit(pane, QStringLiteral("kPa"), QStringLiteral("10")));
    ClickButton(pane, QStringLiteral("Suggest"));

    // The suggestions: the recommended valve in green, and the Select button waiting for a row.
    std::vector<TSpread*> grids = ViewGrids();
    ASSERT_FALSE(grids.empty()) << Describe(Frame()).toStdString();
    TSpread* suggestions = grids.front();
    const QPoint recommended = FindColouredCell(suggestions, kRecommendedGreen);
    ASSERT_FALSE(recommended.isNull()) << "no green row";
    const QString valve = CellText(suggestions, recommended.x(), recommended.y());
    ClickCell(suggestions, recommended.x(), recommended.y());
    QAbstractButton* select = FindButton(pane, QStringLiteral("Select"));
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(select->isEnabled());

    // The confirmation: reference and quantity typed, then OK.
    auto confirm = OnNextModal([](QWidget* dialog) {
        TypeIntoLabelled(dialog, QStringLiteral("First reference:"), QStringLiteral("Riser A"));
        TypeIntoLabelled(dialog, QStringLiteral("Quantity:"), QStringLiteral("2"));
        ClickButton(dialog, QStringLiteral("OK"));
    });
    Click(select);
    ASSERT_TRUE(confirm->Done());
    Settle();

    // Stored: one valve of the suggestions, with the reference and quantity.
    auto* table = dynamic_cast<CTable*>(Project()->Get(QStringLiteral("REGVALV_TAB")).MP);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetItemCount(), 1);
    auto* stored = dynamic_cast<CDS_SSelBv*>(table->GetFirst().MP);
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored->GetQ() * 3600.0, 0.5, 1e-6);
    EXPECT_EQ(stored->GetpSelInfos()->GetReference(0), QStringLiteral("Riser A"));
    EXPECT_EQ(stored->GetpSelInfos()->GetQuantity(), 2);

    // The Results tab lists it: its article at the quantity, unit price and total, and on the
    // balancing valves' sheet with its reference.
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    TSpread* articles = ViewGridShowing(QStringLiteral("Article list"));
    ASSERT_NE(articles, nullptr) << DescribeViewGrids().toStdString();
    const QPoint quantity = FindCell(articles, QStringLiteral("Qty"));
    const QPoint price = FindCell(articles, QStringLiteral("Price"), true);
    const QPoint total = FindCell(articles, QStringLiteral("Total"), true);
    ASSERT_FALSE(quantity.isNull() || price.isNull() || total.isNull()) << DescribeGrid(articles).toStdString();
    const CDB_Product* product = dynamic_cast<const CDB_Product*>(stored->GetProductIDPtr().MP);
    ASSERT_NE(product, nullptr);
    const QPoint article = FindCell(articles, product->GetArtNum());
    ASSERT_FALSE(article.isNull()) << DescribeGrid(articles).toStdString();
    bool ok[3] = {};
    EXPECT_EQ(CellNumber(articles, quantity.x(), article.y(), &ok[0]), 2.0);
    const double unit = CellNumber(articles, price.x(), article.y(), &ok[1]);
    const double sum = CellNumber(articles, total.x(), article.y(), &ok[2]);
    ASSERT_TRUE(ok[0] && ok[1] && ok[2]) << DescribeGrid(articles).toStdString();
    EXPECT_GT(unit, 0.0);
    EXPECT_NEAR(sum, 2 * unit, 0.005);

    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Balancing valves")));
    TSpread* valves = ViewGridShowing(QStringLiteral("Riser A"));
    ASSERT_NE(valves, nullptr) << DescribeViewGrids().toStdString();
    EXPECT_FALSE(FindCell(valves, valve).isNull()) << valve.toStdString() << "\n" << DescribeGrid(valves).toStdString();
}

class RoadPressureMaintenance : public RoadTest {};

TEST_F(RoadPressureMaintenance, AHeatingVesselIsSizedSelectedAndListed)
{
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Pressure maintenance")));
    QWidget* pane = Frame()->GetLeftPane();
    const std::pair<const char*, const char*> inputs[] = {
        {"Water content [Vs]:", "800"},
        {"Installed power [Qs]:", "50"},
        {"Static height [Hst]:", "12"},
        {"Safety valve response pressure [psvs]:", "3"},
        {"Supply temperature :", "70"},
        {"Return temperature :", "50"},
    };
    for (const auto& [label, value] : inputs)
        ASSERT_TRUE(TypeIntoLabelled(pane, QString::fromUtf8(label), QString::fromUtf8(value))) << label;
    ASSERT_TRUE(ChooseInLabelledCombo(pane, QStringLiteral("Norm:"), QStringLiteral("EN 12828")));
    ClickButton(pane, QStringLiteral("Suggest"));

    // The best vessel in green among the suggestions.
    std::vector<TSpread*> grids = ViewGrids();
    ASSERT_FALSE(grids.empty()) << Describe(Frame()).toStdString();
    TSpread* suggestions = grids.front();
    const QPoint best = FindColouredCell(suggestions, kRecommendedGreen);
    ASSERT_FALSE(best.isNull()) << DescribeViewGrids().toStdString();
    const QString vessel = CellText(suggestions, best.x(), best.y());
    ClickCell(suggestions, best.x(), best.y());
    QAbstractButton* select = FindButton(pane, QStringLiteral("Select"));
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(select->isEnabled()) << DescribeViewGrids().toStdString();
    auto confirm = OnNextModal([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); });
    Click(select);
    ASSERT_TRUE(confirm->Done());
    Settle();

    // Listed among the articles, once, with its price.
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    TSpread* articles = ViewGridShowing(QStringLiteral("Article list"));
    ASSERT_NE(articles, nullptr) << DescribeViewGrids().toStdString();
    const QPoint listed = FindCell(articles, vessel + u';', true);
    ASSERT_FALSE(listed.isNull()) << vessel.toStdString() << "\n" << DescribeGrid(articles).toStdString();
    const QPoint quantity = FindCell(articles, QStringLiteral("Qty"));
    const QPoint price = FindCell(articles, QStringLiteral("Price"), true);
    bool ok[2] = {};
    EXPECT_EQ(CellNumber(articles, quantity.x(), listed.y(), &ok[0]), 1.0);
    EXPECT_GT(CellNumber(articles, price.x(), listed.y(), &ok[1]), 0.0);
    EXPECT_TRUE(ok[0] && ok[1]) << DescribeGrid(articles).toStdString();
}

class RoadNetwork : public RoadTest {};

TEST_F(RoadNetwork, ThreeCircuitsTypedIntoTheWizardAreComputedWithTheirValves)
{
    const QString module = BuildThreeCircuitNetwork();
    ASSERT_FALSE(module.isEmpty());

    // Stored: the module and its three circuits, each 300 l/h, every valve with its product
    // and a setting.
    CTable* piping = Project()->GetTable(QStringLiteral("PIPING_TAB"));
    ASSERT_NE(piping, nullptr);
    ASSERT_EQ(piping->GetItemCount(), 1);
    auto* riser = dynamic_cast<CDS_HydroMod*>(piping->GetFirst().MP);
    ASSERT_NE(riser, nullptr);
    std::vector<CDS_HydroMod*> circuits;
    for (IDPTR ref = riser->GetFirst(); ref.MP; ref = riser->GetNext())
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP))
            circuits.push_back(hm);
    ASSERT_EQ(circuits.size(), 3u);
    for (CDS_HydroMod* hm : circuits) {
        SCOPED_TRACE(hm->GetHMName().toStdString());
        EXPECT_NEAR(hm->GetQ() * 3600000.0, 300.0, 1e-3);
    }
    for (CDS_HydroMod* hm : {riser, circuits[0], circuits[1], circuits[2]}) {
        SCOPED_TRACE(hm->GetHMName().toStdString());
        ASSERT_NE(hm->GetpBv(), nullptr);
        EXPECT_FALSE(hm->GetpBv()->GetIDPtr().ID.isEmpty());
        EXPECT_GT(hm->GetpBv()->GetSetting(), 0.0);
    }

    // The module's sheet of the network: each circuit's flow, the module's flow their sum, each
    // balancing valve named.
    QTreeWidget* tree = ProjectTree();
    ClickTreeItem(tree, FindTreeItem(tree, module));
    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Circuits")));
    TSpread* sheet = ViewGridShowing(module);
    ASSERT_NE(sheet, nullptr) << DescribeViewGrids().toStdString();
    const QPoint name = FindCell(sheet, QStringLiteral("Name"));
    const QPoint flow = FindCell(sheet, QStringLiteral("Flow"));
    const QPoint group = FindCell(sheet, QStringLiteral("Balancing valve"));
    ASSERT_FALSE(name.isNull() || flow.isNull() || group.isNull()) << DescribeGrid(sheet).toStdString();
    // The valve's name heads the first column of its group; a setting column, where the sheet
    // shows one, is read as well.
    QPoint valve;
    for (const QPoint& cell : AllCells(sheet))
        if (valve.isNull() && cell.y() == name.y() && cell.x() >= group.x() && CellText(sheet, cell.x(), cell.y()) == "Name")
            valve = cell;
    ASSERT_FALSE(valve.isNull()) << DescribeGrid(sheet).toStdString();
    const QPoint setting = FindCell(sheet, QStringLiteral("Setting"), true);
    double sum = 0.0;
    for (CDS_HydroMod* hm : circuits) {
        const int row = FindRow(sheet, name.x(), hm->GetHMName());
        ASSERT_GT(row, 0) << hm->GetHMName().toStdString() << "\n" << DescribeGrid(sheet).toStdString();
        bool ok = false;
        const double q = CellNumber(sheet, flow.x(), row, &ok);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(q, 300.0, 1e-6) << DescribeGrid(sheet).toStdString();
        sum += q;
        EXPECT_EQ(CellText(sheet, valve.x(), row), dynamic_cast<CDB_Product*>(hm->GetpBv()->GetIDPtr().MP)->GetName());
        if (!setting.isNull())
            EXPECT_FALSE(CellText(sheet, setting.x(), row).isEmpty());
    }
    const int moduleRow = FindRow(sheet, name.x(), module);
    ASSERT_GT(moduleRow, 0);
    bool ok = false;
    EXPECT_NEAR(CellNumber(sheet, flow.x(), moduleRow, &ok), sum, 1e-6);
    EXPECT_FALSE(CellText(sheet, valve.x(), moduleRow).isEmpty());
    // Each circuit shows its own name in the tree, none prepared by the wizard is left.
    tree = ProjectTree();
    for (CDS_HydroMod* hm : circuits)
        EXPECT_NE(FindTreeItem(tree, hm->GetHMName()), nullptr) << hm->GetHMName().toStdString();
}
