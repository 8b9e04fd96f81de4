// The main roads of the program, walked as a new user walks them: the whole program brought up
// in a home of its own, driven through its window by clicks and keys only.
#include "roads/roadhelpers.h"

#include "app/mainframe.h"
#include "core/database.h"
#include "catalogue/product.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"

#include <QDockWidget>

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
