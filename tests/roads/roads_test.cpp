// The main roads of the program, walked as a new user walks them: the whole program brought up
// in a home of its own, driven through its window by clicks and keys only.
#include "roads/roadhelpers.h"
#include "roads/roadsteps.h"

#include "app/mainframe.h"
#include "app/toolsdockablepane.h"
#include "catalogue/product.h"
#include "core/database.h"
#include "core/units.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "network/components/bv.h"
#include "network/components/dpc.h"
#include "network/module/hydromod.h"
#include "platform/ui/ssgrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>

using namespace road;

namespace {

// The article list's row of the text (part of its description or its number) with the quantity,
// unit price and total shown there; the row is 0 when the list lacks the text.
struct SListed {
    int row = 0;
    double quantity = 0, unitPrice = 0, total = 0;
    bool numbers = false;
};
SListed ListedArticle(TSpread* articles, const QString& text)
{
    SListed listed;
    const QPoint at = FindCell(articles, text, true);
    const QPoint quantity = FindCell(articles, QStringLiteral("Qty"));
    const QPoint price = FindCell(articles, QStringLiteral("Price"), true);
    const QPoint total = FindCell(articles, QStringLiteral("Total"), true);
    if (at.isNull() || quantity.isNull() || price.isNull() || total.isNull())
        return listed;
    listed.row = at.y();
    bool ok[3] = {};
    listed.quantity = CellNumber(articles, quantity.x(), at.y(), &ok[0]);
    listed.unitPrice = CellNumber(articles, price.x(), at.y(), &ok[1]);
    listed.total = CellNumber(articles, total.x(), at.y(), &ok[2]);
    listed.numbers = ok[0] && ok[1] && ok[2];
    return listed;
}

// Opens the combo beside the label, closes it again with Escape and walks to the item with the
// arrow keys, as a user does who reads the list and then uses the keyboard.
bool ChooseByKeys(QWidget* root, const QString& label, const QString& item)
{
    auto* combo = qobject_cast<QComboBox*>(LabelledField(root, label));
    if (!combo || combo->findText(item, Qt::MatchFixedString) < 0)
        return false;
    Click(combo);
    WaitFor([combo] { return combo->view()->isVisible(); }, 10000);
    Press(Qt::Key_Escape);
    WaitFor([combo] { return !combo->view()->isVisible(); }, 10000);
    const int wanted = combo->findText(item, Qt::MatchFixedString);
    while (combo->currentIndex() != wanted) {
        const int before = combo->currentIndex();
        Press(before < wanted ? Qt::Key_Down : Qt::Key_Up);
        if (combo->currentIndex() == before)
            return false;
    }
    return true;
}

} // namespace

class RoadBalancingValve : public RoadTest {};

TEST_F(RoadBalancingValve, SelectedConfirmedAndListedAtItsPrice)
{
    SChosen valve;
    ASSERT_TRUE(SelectBalancingValve(valve, QStringLiteral("Riser A"), 2));

    // Stored: one valve of the suggestions, with the reference and quantity.
    auto* table = dynamic_cast<CTable*>(Project()->Get(QStringLiteral("REGVALV_TAB")).MP);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetItemCount(), 1);
    auto* stored = dynamic_cast<CDS_SSelBv*>(table->GetFirst().MP);
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored->GetQ() * 3600.0, 0.5, 1e-6);
    EXPECT_EQ(stored->GetpSelInfos()->GetReference(0), QStringLiteral("Riser A"));
    EXPECT_EQ(stored->GetpSelInfos()->GetQuantity(), 2);
    const auto* product = dynamic_cast<const CDB_Product*>(stored->GetProductIDPtr().MP);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->GetName(), valve.name);

    // The Results tab lists its article at the quantity, unit price and total, and the balancing
    // valves' sheet lists it under its reference.
    TSpread* articles = ShowArticleList();
    ASSERT_NE(articles, nullptr) << DescribeViewGrids().toStdString();
    const SListed listed = ListedArticle(articles, product->GetArtNum());
    ASSERT_NE(listed.row, 0) << DescribeGrid(articles).toStdString();
    ASSERT_TRUE(listed.numbers) << DescribeGrid(articles).toStdString();
    EXPECT_EQ(listed.quantity, 2.0);
    EXPECT_GT(listed.unitPrice, 0.0);
    EXPECT_NEAR(listed.total, 2 * listed.unitPrice, 0.005);

    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Balancing valves")));
    TSpread* valves = ViewGridShowing(QStringLiteral("Riser A"));
    ASSERT_NE(valves, nullptr) << DescribeViewGrids().toStdString();
    EXPECT_FALSE(FindCell(valves, valve.name).isNull()) << valve.name.toStdString() << "\n" << DescribeGrid(valves).toStdString();
}

class RoadPressureMaintenance : public RoadTest {};

TEST_F(RoadPressureMaintenance, AHeatingVesselIsSizedSelectedAndListed)
{
    SChosen vessel;
    ASSERT_TRUE(SelectHeatingVessel(vessel));
    ASSERT_FALSE(vessel.name.isEmpty());

    // Listed among the articles, once, with its price.
    TSpread* articles = ShowArticleList();
    ASSERT_NE(articles, nullptr) << DescribeViewGrids().toStdString();
    const SListed listed = ListedArticle(articles, vessel.name + u';');
    ASSERT_NE(listed.row, 0) << vessel.name.toStdString() << "\n" << DescribeGrid(articles).toStdString();
    ASSERT_TRUE(listed.numbers) << DescribeGrid(articles).toStdString();
    EXPECT_EQ(listed.quantity, 1.0);
    EXPECT_GT(listed.unitPrice, 0.0);
    EXPECT_NEAR(listed.total, listed.unitPrice, 0.005);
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

    // The head a circuit needs (its "Hmin" in the wizard and the printed structure) is what it
    // takes with its balancing valve fully open: a circuit whose valve throttles the excess
    // needs less than it has.
    int throttled = 0;
    for (CDS_HydroMod* hm : circuits) {
        SCOPED_TRACE(hm->GetHMName().toStdString());
        const double excess = hm->GetpBv()->GetDp() - hm->GetpBv()->GetDpFullOpening(false);
        if (excess < 100.0)
            continue;
        ++throttled;
        EXPECT_LT(hm->GetHNeeded(), hm->GetHAvail(false, false) - excess / 2) << "Hmin is not the available head";
        EXPECT_GT(hm->GetHNeeded(), 0.0);
    }
    EXPECT_GT(throttled, 0) << "three equal circuits along a pipe: the nearer ones throttle";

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
        if (!setting.isNull()) {
            EXPECT_FALSE(CellText(sheet, setting.x(), row).isEmpty());
        }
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

    // The calculation output brackets every analysis it shows: each "started" line is followed
    // by its "finished" line before the next analysis starts.
    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Hydronic calculation output")));
    QStringList brackets;
    for (TSpread* output : Grids(Frame()->GetToolsPane()))
        for (int row = 1; row <= SSGetMaxRows(output); ++row)
            for (int col = 1; col <= SSGetMaxCols(output); ++col)
                if (const QString text = CellText(output, col, row); text.contains(QStringLiteral("Analysis of circuits"))) {
                    // A title spans the row: one line, whichever cells hold its text.
                    brackets << QStringLiteral("%1 %2").arg(SSIsRowHidden(output, row) ? "hidden" : "shown", text);
                    break;
                }
    ASSERT_FALSE(brackets.isEmpty()) << Describe(Frame()->GetToolsPane()).toStdString();
    for (qsizetype i = 0; i < brackets.size(); ++i) {
        const bool started = brackets[i].endsWith(QStringLiteral("started..."));
        EXPECT_EQ(started, i % 2 == 0) << brackets.join(u'\n').toStdString();
        EXPECT_TRUE(brackets[i].startsWith(QStringLiteral("shown"))) << brackets[i].toStdString();
    }
    EXPECT_EQ(brackets.size() % 2, 0) << brackets.join(u'\n').toStdString();
}

TEST_F(RoadNetwork, TwoLevelsWithDpControllersTypedIntoTheWizardAreAddedWithTheirControllers)
{
    const QString module = AddModuleWithoutCircuits(QStringLiteral("Diff. pressure control"));
    ASSERT_FALSE(module.isEmpty());
    QTreeWidget* tree = ProjectTree();

    // A circuit of 400 l/h under a Dp controller: every controller, fully open, takes less than
    // the least Dp a controller is given at that flow.
    QString shownController;
    bool added = false;
    InWizard([&] { ChooseInTreeMenu(tree, FindTreeItem(tree, module), {QStringLiteral("Add Circuit")}); },
             [&](QWidget* wizard) {
                 if (!ChooseInLabelledCombo(wizard, QStringLiteral("Balancing type"), QStringLiteral("Diff. pressure control"))
                     || !ChooseScheme(wizard, QStringLiteral("Direct circuit"))) {
                     ClickButton(wizard, QStringLiteral("Cancel"));
                     return;
                 }
                 const std::vector<TSpread*> grids = Grids(wizard);
                 TSpread* sheet = grids.empty() ? nullptr : grids.front();
                 const QPoint flow = ValueOfLabel(sheet, QStringLiteral("Terminal Unit"), QStringLiteral("Flow"));
                 const QPoint dp = ValueOfLabel(sheet, QStringLiteral("Terminal Unit"), QStringLiteral("Dp"));
                 const QPoint length = ValueOfLabel(sheet, QStringLiteral("Circuit pipe"), QStringLiteral("Length"));
                 const QPoint controller = ValueOfLabel(sheet, QStringLiteral("Dp Controller"), QStringLiteral("Name"));
                 if (flow.isNull() || dp.isNull() || length.isNull() || controller.isNull()) {
                     ADD_FAILURE() << "the circuit sheet lacks a cell\n" << DescribeGrid(sheet).toStdString();
                     ClickButton(wizard, QStringLiteral("Cancel"));
                     return;
                 }
                 TypeIntoCellAndEnd(sheet, flow, QStringLiteral("400"), Qt::Key_Return);
                 TypeIntoCellAndEnd(sheet, dp, QStringLiteral("10"), Qt::Key_Tab);
                 TypeIntoCellAndEnd(sheet, length, QStringLiteral("5"), Qt::Key_Return);
                 shownController = CellText(sheet, controller.x(), controller.y());
                 EXPECT_FALSE(shownController.isEmpty()) << "the Dp controller's card stays empty\n"
                                                         << DescribeGrid(sheet).toStdString();
                 QAbstractButton* add = FindButton(wizard, QStringLiteral("Add"));
                 added = add && add->isEnabled();
                 if (added)
                     Click(add);
                 else
                     ADD_FAILURE() << "Add stays greyed\n" << DescribeGrid(sheet).toStdString();
                 Settle();
                 ClickButton(wizard, QStringLiteral("Cancel"));
             });
    ASSERT_TRUE(added);

    // Stored: the circuit's controller holds the product the wizard named.
    CTable* piping = Project()->GetTable(QStringLiteral("PIPING_TAB"));
    ASSERT_NE(piping, nullptr);
    auto* riser = dynamic_cast<CDS_HydroMod*>(piping->GetFirst().MP);
    ASSERT_NE(riser, nullptr);
    auto* circuit = dynamic_cast<CDS_HydroMod*>(riser->GetFirst().MP);
    ASSERT_NE(circuit, nullptr);
    ASSERT_NE(circuit->GetpDpC(), nullptr);
    const auto* product = dynamic_cast<CDB_Product*>(circuit->GetpDpC()->GetIDPtr().MP);
    ASSERT_NE(product, nullptr) << "the stored circuit's Dp controller has no product";
    EXPECT_EQ(product->GetName(), shownController);
    EXPECT_GT(circuit->GetpDpC()->GetSettingFromDpL(), 0.0);

    // The module's sheet of the network names the controller in the circuit's row.
    tree = ProjectTree();
    ClickTreeItem(tree, FindTreeItem(tree, module));
    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Circuits")));
    TSpread* sheet = ViewGridShowing(module);
    ASSERT_NE(sheet, nullptr) << DescribeViewGrids().toStdString();
    const QPoint name = FindCell(sheet, QStringLiteral("Name"));
    ASSERT_FALSE(name.isNull()) << DescribeGrid(sheet).toStdString();
    const int row = FindRow(sheet, name.x(), circuit->GetHMName());
    ASSERT_GT(row, 0) << DescribeGrid(sheet).toStdString();
    const QPoint group = FindCell(sheet, QStringLiteral("Dp Controller"));
    ASSERT_FALSE(group.isNull()) << DescribeGrid(sheet).toStdString();
    QPoint column;
    for (const QPoint& cell : AllCells(sheet))
        if (column.isNull() && cell.y() == name.y() && cell.x() >= group.x() && CellText(sheet, cell.x(), cell.y()) == "Name")
            column = cell;
    ASSERT_FALSE(column.isNull()) << DescribeGrid(sheet).toStdString();
    EXPECT_EQ(CellText(sheet, column.x(), row), product->GetName()) << DescribeGrid(sheet).toStdString();
    // The module's own controller, sized for the head its circuit needs, is named in its row.
    ASSERT_NE(riser->GetpDpC(), nullptr);
    const auto* upper = dynamic_cast<CDB_Product*>(riser->GetpDpC()->GetIDPtr().MP);
    ASSERT_NE(upper, nullptr) << "the module's Dp controller has no product";
    const int moduleRow = FindRow(sheet, name.x(), module);
    ASSERT_GT(moduleRow, 0) << DescribeGrid(sheet).toStdString();
    EXPECT_EQ(CellText(sheet, column.x(), moduleRow), upper->GetName()) << DescribeGrid(sheet).toStdString();
    EXPECT_GT(riser->GetHAvail(false, false), circuit->GetHAvail(false, false));
}

class RoadDirectSelection : public RoadTest {};

namespace {

// The size of the picture a window's labels show as a user sees it, the largest: the bounds of
// what a label holding a picture paints in other colours than its corner's. Empty when none
// shows one.
QSize ShownPicture(QWidget* window)
{
    QSize largest;
    for (QLabel* label : Visible<QLabel>(window)) {
        if (label->pixmap().isNull())
            continue;
        const QImage painted = label->grab().toImage();
        const QRgb corner = painted.pixel(1, 1);
        QRect drawn;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                if (painted.pixel(x, y) != corner)
                    drawn |= QRect(x, y, 1, 1);
        // The frame a label draws around itself is no picture.
        drawn &= label->contentsRect().adjusted(1, 1, -1, -1);
        if (drawn.width() * drawn.height() > largest.width() * largest.height())
            largest = drawn.size();
    }
    return largest;
}

} // namespace

// The picture of the article under the caret shows below the categories, and again in the
// confirmation once it is selected.
TEST_F(RoadDirectSelection, TheChosenArticlesPictureShowsBesideItAndInItsConfirmation)
{
    const char* const kSubCategories[] = {"Balancing valves", "Shut-off valves", "Combined Dp controller"};
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    for (const char* subCategory : kSubCategories) {
        SCOPED_TRACE(subCategory);
        QSize beside, confirmed;
        QString article;
        auto direct = OnNextModal([&](QWidget* dialog) {
            const std::vector<QTreeWidget*> trees = Visible<QTreeWidget>(dialog);
            ASSERT_GE(trees.size(), 2u) << Describe(dialog).toStdString();
            QTreeWidget* categories = trees[0];
            QTreeWidget* products = trees[1];
            QTreeWidgetItem* sub = OpenTreePath(categories, {QStringLiteral("Balancing and control")});
            ASSERT_NE(sub, nullptr);
            QTreeWidgetItem* wanted = nullptr;
            for (int i = 0; i < sub->childCount() && !wanted; ++i)
                if (sub->child(i)->text(0).startsWith(QLatin1String(subCategory)))
                    wanted = sub->child(i);
            ASSERT_NE(wanted, nullptr);
            ClickTreeItem(categories, wanted);
            QTest::keyClick(categories, Qt::Key_Asterisk);
            Settle();
            QTreeWidgetItem* family = wanted;
            while (family->childCount() > 0)
                family = family->child(0);
            ClickTreeItem(categories, family);
            ASSERT_GT(products->topLevelItemCount(), 0) << Plain(family->text(0)).toStdString();
            article = products->topLevelItem(0)->text(0);
            ClickTreeItem(products, products->topLevelItem(0));
            beside = ShownPicture(dialog);
            auto confirm = OnNextModal([&](QWidget* confirmation) {
                WaitFor([&] { return !ShownPicture(confirmation).isEmpty(); }, 5000);
                confirmed = ShownPicture(confirmation);
                ClickButton(confirmation, QStringLiteral("Cancel"));
            });
            ClickButton(dialog, QStringLiteral("Select"));
            ASSERT_TRUE(confirm->Done());
            ClickButton(dialog, QStringLiteral("Close"));
        });
        ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Direct")));
        ASSERT_TRUE(direct->Done());
        SCOPED_TRACE(article.toStdString());
        EXPECT_GE(beside.width(), 16) << "no picture below the categories";
        EXPECT_GE(beside.height(), 16);
        EXPECT_GE(confirmed.width(), 16) << "no picture in the confirmation";
        EXPECT_GE(confirmed.height(), 16);
    }
}

TEST_F(RoadDirectSelection, OneArticleChosenAndStoredIsListedInTheResults)
{
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    QString article;
    int confirmations = 0;
    auto direct = OnNextModal([&](QWidget* dialog) {
        // The family in the category tree, its first article in the products tree.
        const std::vector<QTreeWidget*> trees = Visible<QTreeWidget>(dialog);
        ASSERT_GE(trees.size(), 2u) << Describe(dialog).toStdString();
        QTreeWidget* categories = trees[0];
        QTreeWidget* products = trees[1];
        ASSERT_NE(OpenTreePath(categories, {QStringLiteral("Balancing and control"), QStringLiteral("Balancing valves"),
                                            QStringLiteral("Balancing valve"), QStringLiteral("BVT threaded balancing valve")}),
                  nullptr);
        ASSERT_GT(products->topLevelItemCount(), 0) << Describe(dialog).toStdString();
        QTreeWidgetItem* first = products->topLevelItem(0);
        article = first->text(0);
        ClickTreeItem(products, first);
        auto confirm = OnNextModal([&](QWidget* confirmation) {
            ++confirmations;
            ClickButton(confirmation, QStringLiteral("OK"));
        });
        ClickButton(dialog, QStringLiteral("Select"));
        ASSERT_TRUE(confirm->Done());
        ClickButton(dialog, QStringLiteral("Close"));
    });
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Direct")));
    ASSERT_TRUE(direct->Done());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(confirmations, 1);

    // Stored as a direct selection of that article.
    auto* table = dynamic_cast<CTable*>(Project()->Get(QStringLiteral("REGVALV_TAB")).MP);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetItemCount(), 1);
    auto* stored = dynamic_cast<CDS_SSelBv*>(table->GetFirst().MP);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->IsDirectSelection());
    const auto* product = dynamic_cast<const CDB_Product*>(stored->GetProductIDPtr().MP);
    ASSERT_NE(product, nullptr);
    EXPECT_TRUE(article.contains(product->GetName())) << article.toStdString() << " / " << product->GetName().toStdString();

    // The Results tab lists it once.
    TSpread* articles = ShowArticleList();
    ASSERT_NE(articles, nullptr) << DescribeViewGrids().toStdString();
    const SListed listed = ListedArticle(articles, product->GetArtNum());
    ASSERT_NE(listed.row, 0) << DescribeGrid(articles).toStdString();
    ASSERT_TRUE(listed.numbers) << DescribeGrid(articles).toStdString();
    EXPECT_EQ(listed.quantity, 1.0);
    EXPECT_GT(listed.unitPrice, 0.0);
}

class RoadPrint : public RoadTest {};

namespace {

// The names of the network road's module and its three circuits, as stored; empty when the
// network could not be built through the window.
QStringList NamesOfTheNetwork(CKelDatastruct* project, const QString& module)
{
    QStringList names;
    CTable* piping = project->GetTable(QStringLiteral("PIPING_TAB"));
    auto* riser = piping ? dynamic_cast<CDS_HydroMod*>(piping->GetFirst().MP) : nullptr;
    if (module.isEmpty() || !riser)
        return names;
    names << riser->GetHMName();
    for (IDPTR ref = riser->GetFirst(); ref.MP; ref = riser->GetNext())
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP))
            names << hm->GetHMName();
    return names;
}

// The file's text as a PDF reader extracts it; empty when the tool could not read it.
QString PdfText(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return QString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

} // namespace

// Application menu › Print › Print: the print window with one of its outputs, everything it
// offers ticked, printed through the printer's dialog to a PDF file typed as its output; the
// file's text, empty when nothing was printed.
QString PrintOutputToPdf(const QString& output, const QString& pdf)
{
    if (!ClickApplicationMenu({QStringLiteral("Print"), QStringLiteral("Print")}))
        return QString();
    QWidget* print = FindWindow(QStringLiteral("Print"));
    if (!print)
        return QString();
    ChooseInLabelledCombo(print, QStringLiteral("Printing output"), output);
    // The network's modules are printed only once ticked: all of them, as the user would.
    if (QAbstractButton* all = FindButton(print, QStringLiteral("Select all")))
        Click(all);
    auto printer = OnNextModal([&pdf](QWidget* dialog) {
        ChooseInLabelledCombo(dialog, QStringLiteral("Name:"), QStringLiteral("Print to File (PDF)"));
        TypeIntoLabelled(dialog, QStringLiteral("Output file:"), pdf);
        ClickButton(dialog, QStringLiteral("Print"));
    });
    ClickButton(print, QStringLiteral("Print"));
    const bool printed = printer->Done() && WaitFor([&pdf] { return QFileInfo(pdf).size() > 0; });
    WaitFor([] { return !QApplication::activeModalWidget(); });
    if (QWidget* still = FindWindow(QStringLiteral("Print")))
        ClickButton(still, QStringLiteral("Close"));
    return printed ? PdfText(pdf) : QString();
}

TEST_F(RoadPrint, TheProjectPrintedToAPdfFileShowsTheValveTheCircuitsAndTheVessel)
{
    SChosen valve, vessel;
    ASSERT_TRUE(SelectBalancingValve(valve));
    ASSERT_TRUE(SelectHeatingVessel(vessel));
    const QStringList network = NamesOfTheNetwork(Project(), BuildThreeCircuitNetwork());
    ASSERT_EQ(network.size(), 4) << network.join(u',').toStdString();

    // The network, printed as the project.
    const QString circuits = PrintOutputToPdf(QStringLiteral("Project"), OutputPath(QStringLiteral("network.pdf")));
    ASSERT_FALSE(circuits.isEmpty()) << "nothing printed of the network";
    for (const QString& name : network)
        EXPECT_TRUE(circuits.contains(name)) << name.toStdString() << "\n" << circuits.left(3000).toStdString();

    // The selected products.
    const QString products =
        PrintOutputToPdf(QStringLiteral("Selected products"), OutputPath(QStringLiteral("products.pdf")));
    ASSERT_FALSE(products.isEmpty()) << "nothing printed of the selected products";
    EXPECT_TRUE(products.contains(valve.name)) << valve.name.toStdString() << "\n" << products.left(3000).toStdString();
    EXPECT_TRUE(products.contains(vessel.name)) << vessel.name.toStdString() << "\n" << products.left(3000).toStdString();
    EXPECT_TRUE(products.contains(QStringLiteral("Riser A"))) << products.left(3000).toStdString();
}

TEST_F(RoadPrint, PrintSetupOfTheApplicationMenuOpensThePrintersPageSetup)
{
    SChosen valve;
    ASSERT_TRUE(SelectBalancingValve(valve));
    QString title, kind;
    auto setup = OnNextModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        kind = QString::fromLatin1(dialog->metaObject()->className());
        ClickButton(dialog, QStringLiteral("Cancel"));
    });
    ASSERT_TRUE(ClickApplicationMenu({QStringLiteral("Print"), QStringLiteral("Print Setup")}));
    ASSERT_TRUE(setup->Done());
    EXPECT_EQ(kind, QStringLiteral("QPageSetupDialog")) << title.toStdString();
}

class RoadUsUnits : public RoadTest {};

// The pipe quantities a user sets under Home > Default units show in those units in the
// selection's suggestions and on the Results page; a switch there and back leaves the stored
// valve alone.
TEST_F(RoadUsUnits, PipeQuantitiesFollowTheDefaultUnitsAndASwitchBackKeepsTheValve)
{
    struct SRow {
        const char* label;
        int quantity;
        const char* us;
        const char* metric;
    };
    const SRow rows[] = {{"Velocity:", PHYS_VELOCITY, "ft/s", "m/s"},
                         {"Linear Pressure Drop:", PHYS_LINDP, "ft H2O/100ft", "Pa/m"},
                         {"Length:", PHYS_LENGTH, "ft", "m"}};
    const auto current = [&rows](bool us) {
        for (const SRow& r : rows)
            EXPECT_EQ(CreateUnitDB().GetDefaultUnitName(r.quantity), QString::fromUtf8(us ? r.us : r.metric));
    };
    const auto choose = [&rows](bool us) {
        if (!ClickRibbonTab(QStringLiteral("Home")))
            return false;
        auto step = OnNextModal([&rows, us](QWidget* dialog) {
            for (const SRow& r : rows)
                EXPECT_TRUE(ChooseByKeys(dialog, QString::fromUtf8(r.label), QString::fromUtf8(us ? r.us : r.metric)))
                    << r.label << "\n" << Describe(dialog).toStdString();
            ClickButton(dialog, QStringLiteral("OK"));
        });
        return ClickPanelLauncher(QStringLiteral("Default units")) && step->Done();
    };
    ASSERT_TRUE(choose(true));
    current(true);

    SChosen valve;
    ASSERT_TRUE(SelectBalancingValve(valve, QStringLiteral("Riser U"), 1));
    auto* table = dynamic_cast<CTable*>(Project()->Get(QStringLiteral("REGVALV_TAB")).MP);
    ASSERT_NE(table, nullptr);
    auto* stored = dynamic_cast<CDS_SSelBv*>(table->GetFirst().MP);
    ASSERT_NE(stored, nullptr);
    const double flow = stored->GetQ();
    const double dp = stored->GetDp();

    // The suggestions of the next selection, and the Results page's valve sheet.
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    QWidget* pane = GetMainFrame()->GetLeftPane();
    ASSERT_TRUE(TypeIntoFieldOfUnit(pane, QStringLiteral("l/h"), QStringLiteral("600")));
    ClickButton(pane, QStringLiteral("Suggest"));
    ASSERT_TRUE(WaitFor([] { return !ViewGrids().empty(); }));
    TSpread* suggestions = ViewGrids().front();
    for (const char* unit : {"ft/s", "ft H2O/100ft"})
        EXPECT_FALSE(FindCell(suggestions, QString::fromUtf8(unit)).isNull())
            << unit << "\n" << DescribeGrid(suggestions).toStdString();
    for (const char* unit : {"m/s", "Pa/m"})
        EXPECT_TRUE(FindCell(suggestions, QString::fromUtf8(unit)).isNull())
            << unit << "\n" << DescribeGrid(suggestions).toStdString();

    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Balancing valves")));
    TSpread* results = ViewGridShowing(QStringLiteral("Riser U"));
    ASSERT_NE(results, nullptr) << DescribeViewGrids().toStdString();
    EXPECT_FALSE(FindCell(results, QStringLiteral("ft/s"), true).isNull()) << DescribeGrid(results).toStdString();
    EXPECT_TRUE(FindCell(results, QStringLiteral("m/s"), true).isNull()) << DescribeGrid(results).toStdString();

    ASSERT_TRUE(choose(false));
    current(false);
    EXPECT_EQ(stored->GetQ(), flow);
    EXPECT_EQ(stored->GetDp(), dp);
}
