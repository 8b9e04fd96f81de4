// The main roads of the program, walked as a new user walks them: the whole program brought up
// in a home of its own, driven through its window by clicks and keys only.
#include "roads/roadhelpers.h"
#include "roads/roadsteps.h"

#include "app/mainframe.h"
#include "catalogue/product.h"
#include "core/database.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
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

class RoadDirectSelection : public RoadTest {};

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

// The network of the network road (three circuits with a terminal unit each, in one module)
// joins the printed project here once the circuit wizard takes its circuits through the window;
// until then the printout holds the selections alone.
void AddNetworkOfThreeCircuits() {}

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

TEST_F(RoadPrint, TheProjectPrintedToAPdfFileShowsTheValveAndTheVessel)
{
    SChosen valve, vessel;
    ASSERT_TRUE(SelectBalancingValve(valve));
    ASSERT_TRUE(SelectHeatingVessel(vessel));
    AddNetworkOfThreeCircuits();

    // Application menu › Print › Print: the print window, everything it offers ticked.
    ASSERT_TRUE(ClickApplicationMenu({QStringLiteral("Print"), QStringLiteral("Print")}));
    QWidget* print = FindWindow(QStringLiteral("Print"));
    ASSERT_NE(print, nullptr) << Describe(Frame()).toStdString();
    // The printer's dialog: the PDF file printer and the file typed as its output.
    const QString pdf = OutputPath(QStringLiteral("project.pdf"));
    auto printer = OnNextModal([&pdf](QWidget* dialog) {
        ChooseInLabelledCombo(dialog, QStringLiteral("Name:"), QStringLiteral("Print to File (PDF)"));
        TypeIntoLabelled(dialog, QStringLiteral("Output file:"), pdf);
        ClickButton(dialog, QStringLiteral("Print"));
    });
    ClickButton(print, QStringLiteral("Print"));
    ASSERT_TRUE(printer->Done());
    ASSERT_TRUE(WaitFor([&pdf] { return QFileInfo(pdf).size() > 0; }));
    WaitFor([] { return !QApplication::activeModalWidget(); });
    if (QWidget* still = FindWindow(QStringLiteral("Print")))
        ClickButton(still, QStringLiteral("Close"));

    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing from " << pdf.toStdString();
    EXPECT_TRUE(text.contains(valve.name)) << valve.name.toStdString() << "\n" << text.left(3000).toStdString();
    EXPECT_TRUE(text.contains(vessel.name)) << vessel.name.toStdString() << "\n" << text.left(3000).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Riser A"))) << text.left(3000).toStdString();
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
