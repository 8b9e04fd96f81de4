// Road 6: a project saved under a name, the program quit and started again, and the project
// reopened once through the application menu's recent file and once through Ctrl+O: the
// selection, the network and the calculation switches are back as saved, and the title shows no change.
#include "roads/roadhelpers.h"
#include "roads/roadsteps.h"
#include "helpers/workbookreader.h"

#include "app/lefttabproject.h"
#include "app/mainframe.h"
#include "catalogue/product.h"
#include "core/database.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "ui/ribbon.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTreeWidget>

#include <algorithm>

using namespace road;

namespace {

// The balancing valve of 500 l/h and 10 kPa, its recommended row selected for "Riser A" twice.
void SelectRiserAValve()
{
    SChosen valve;
    ASSERT_TRUE(SelectBalancingValve(valve));
}

// The ribbon's check box of the Project tab that reads as the text; null when not shown.
QCheckBox* ProjectCheckBox(const QString& text)
{
    if (!ClickRibbonTab(QStringLiteral("Project")))
        return nullptr;
    return qobject_cast<QCheckBox*>(FindRibbonButton(text));
}

// The Results tab opened on the article list, which lists the stored valve's article.
void ExpectArticleListed(const CDS_SSelBv* stored)
{
    const auto* product = dynamic_cast<const CDB_Product*>(stored->GetProductIDPtr().MP);
    ASSERT_NE(product, nullptr);
    TSpread* articles = ShowArticleList();
    ASSERT_NE(articles, nullptr) << DescribeViewGrids().toStdString();
    EXPECT_FALSE(FindCell(articles, product->GetArtNum(), true).isNull())
        << product->GetArtNum().toStdString() << "\n" << DescribeGrid(articles).toStdString();
}

} // namespace

class RoadSavedProject : public RoadTest {
protected:
    // What the user sees and what is stored of the saved project.
    void ExpectAsSaved(const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(Title(), name + QStringLiteral("[*] - Tarvello"));
        EXPECT_FALSE(Frame()->isWindowModified());
        auto* table = dynamic_cast<CTable*>(Project()->Get(QStringLiteral("REGVALV_TAB")).MP);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->GetItemCount(), 1);
        auto* stored = dynamic_cast<CDS_SSelBv*>(table->GetFirst().MP);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetpSelInfos()->GetReference(0), QStringLiteral("Riser A"));
        EXPECT_EQ(stored->GetpSelInfos()->GetQuantity(), 2);
        EXPECT_NEAR(stored->GetQ() * 3600.0, 0.5, 1e-6);
        // The network: one module of three circuits of 300 l/h.
        CTable* piping = Project()->GetTable(QStringLiteral("PIPING_TAB"));
        ASSERT_NE(piping, nullptr);
        ASSERT_EQ(piping->GetItemCount(), 1);
        auto* module = dynamic_cast<CDS_HydroMod*>(piping->GetFirst().MP);
        ASSERT_NE(module, nullptr);
        int circuits = 0;
        for (IDPTR ref = module->GetFirst(); ref.MP; ref = module->GetNext())
            if (auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP)) {
                ++circuits;
                EXPECT_NEAR(hm->GetQ() * 3600000.0, 300.0, 1e-3) << hm->GetHMName().toStdString();
            }
        EXPECT_EQ(circuits, 3);
        // The Results tab lists the valve's article at once.
        ExpectArticleListed(stored);
        // The calculation switches: the mode on, the calculation not frozen.
        QAbstractButton* mode = (ClickRibbonTab(QStringLiteral("Project")), FindRibbonButton(QStringLiteral("Hydronic circuit calculation")));
        ASSERT_NE(mode, nullptr);
        // The ribbon takes the command states when the window is idle.
        EXPECT_TRUE(WaitFor([&] { return mode->isChecked(); }));
        QCheckBox* freeze = ProjectCheckBox(QStringLiteral("Freeze hydronic circuit calculation"));
        ASSERT_NE(freeze, nullptr);
        EXPECT_FALSE(freeze->isChecked());
        EXPECT_FALSE(Frame()->isWindowModified());
    }
};

TEST_F(RoadSavedProject, ReopenedThroughTheRecentFileAndCtrlOAsSaved)
{
    SelectRiserAValve();
    if (HasFatalFailure())
        return;
    // The network of the network road (the circuit calculation switched on), the calculation
    // left unfrozen: a reopened project once came back frozen.
    ASSERT_FALSE(BuildThreeCircuitNetwork().isEmpty());
    Settle();
    QCheckBox* freeze = ProjectCheckBox(QStringLiteral("Freeze hydronic circuit calculation"));
    ASSERT_NE(freeze, nullptr);
    ASSERT_TRUE(WaitFor([&] { return freeze->isEnabled(); })) << Describe(Ribbon()).toStdString();
    if (freeze->isChecked())
        Click(freeze);
    Settle();
    ASSERT_FALSE(freeze->isChecked());

    const QString path = Documents() + QStringLiteral("/Road six.wbl");
    ASSERT_TRUE(SaveAsAndReopen(QStringLiteral("Road six.wbl")));
    ExpectAsSaved(QStringLiteral("Road six.wbl"));

    // Once more through the keyboard.
    QuitProgram();
    ASSERT_TRUE(StartProgram());
    auto open = ChooseFileNext(path);
    Press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(open->Done());
    Settle();
    ExpectAsSaved(QStringLiteral("Road six.wbl"));
    QuitProgramDiscarding();
}

// The project a start makes is the one File > New makes: saved right after the start and after
// Ctrl+N, the two files are the same bytes (the stamp of each project's making aside).
TEST_F(RoadSavedProject, TheStartsNewProjectIsSavedAsFileNewMakesIt)
{
    auto saveAs = [this](const QString& name) {
        Project()->SetUniqueID(QStringLiteral("{ROAD-PROJECT}"));
        auto step = ChooseFileNext(Documents() + u'/' + name);
        return ClickApplicationMenu({QStringLiteral("Save As")}) && step->Done();
    };
    ASSERT_TRUE(saveAs(QStringLiteral("Started.wbl")));
    Settle();
    ASSERT_TRUE(ActivateMainWindow());
    Press(Qt::Key_N, Qt::ControlModifier);
    Settle();
    ASSERT_FALSE(Title().startsWith(QStringLiteral("Started.wbl"))) << Title().toStdString();
    ASSERT_TRUE(saveAs(QStringLiteral("New.wbl")));
    QFile started(Documents() + QStringLiteral("/Started.wbl"));
    QFile made(Documents() + QStringLiteral("/New.wbl"));
    ASSERT_TRUE(started.open(QIODevice::ReadOnly) && made.open(QIODevice::ReadOnly));
    const QByteArray bytes = started.readAll();
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes == made.readAll()) << "the start's new project differs from File > New's";
}

// The start shows its page at once: the project's overview, which the tree's first item stands
// for, is not made and filled behind it, but when the user reaches it through the tree.
TEST_F(RoadSavedProject, TheStartShowsItsPageAndMakesTheProjectsOverviewWhenTheTreeReachesIt)
{
    constexpr int kOverview = CDlgLeftTabProject::KindGeneral;
    EXPECT_EQ(Frame()->GetActiveRightViewIndex(), CMainFrame::kViewStartPage);
    EXPECT_EQ(Frame()->FindMadeRightView(kOverview), nullptr) << "the overview was made behind the start page";

    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Project")));
    QTreeWidget* tree = ProjectTree();
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* root = tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
    ASSERT_NE(root, nullptr);
    QTreeWidgetItem* network = FindTreeItem(tree, QStringLiteral("Hydraulic Network"));
    ASSERT_NE(network, nullptr);
    ClickTreeItem(tree, network);
    Settle();
    ClickTreeItem(tree, root);
    Settle();
    EXPECT_EQ(Frame()->GetActiveRightViewIndex(), kOverview);
    QWidget* overview = Frame()->FindMadeRightView(kOverview);
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->isVisible());
    EXPECT_FALSE(DescribeViewGrids().trimmed().isEmpty()) << "the overview shows nothing";
    QuitProgramDiscarding();
}

// The views the first window does not show are made when the user first reaches them: the
// project opened and then changed before that is what they show, as the views made at the start
// showed it.
TEST_F(RoadSavedProject, ViewsFirstReachedAfterTheProjectChangedShowItAsItIsNow)
{
    SelectRiserAValve();
    if (HasFatalFailure())
        return;
    const QString module = BuildThreeCircuitNetwork();
    ASSERT_FALSE(module.isEmpty());
    Settle();
    ASSERT_TRUE(SaveAsAndReopen(QStringLiteral("Road views.wbl")));
    // Neither the network sheet nor the selected products were reached since this start.
    ASSERT_EQ(Frame()->FindMadeRightView(5), nullptr);
    ASSERT_EQ(Frame()->FindMadeRightView(CMainFrame::kViewSelectedProducts), nullptr);

    // The change: flows in m3/h from now on.
    CRibbonCategory* home = ClickRibbonTab(QStringLiteral("Home"));
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(ChooseInLabelledCombo(home, QStringLiteral("Flow :"), QStringLiteral("m3/h")));
    Settle();

    // The network sheet, by the module's item in the tree: its circuits of 300 l/h in m3/h.
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Project")));
    QTreeWidget* tree = ProjectTree();
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* item = FindTreeItem(tree, module);
    ASSERT_NE(item, nullptr);
    ClickTreeItem(tree, item);
    Settle();
    const QString sheet = DescribeViewGrids();
    EXPECT_TRUE(sheet.contains(QStringLiteral("m3/h"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("0.3"))) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(QStringLiteral("l/h"))) << sheet.toStdString();

    // The selected products, by the Results tab: the article of the valve stored for "Riser A".
    auto* table = dynamic_cast<CTable*>(Project()->Get(QStringLiteral("REGVALV_TAB")).MP);
    ASSERT_NE(table, nullptr);
    auto* stored = dynamic_cast<CDS_SSelBv*>(table->GetFirst().MP);
    ASSERT_NE(stored, nullptr);
    ExpectArticleListed(stored);
    QuitProgramDiscarding();
}

// Road 2: the selection of road 1 exported through the application menu, and the workbook read
// back by a real reader (python3-openpyxl).
class RoadExportedSelection : public RoadTest {};

TEST_F(RoadExportedSelection, TheWorkbookHoldsNumbersAsNumbersAndTheReferenceAsText)
{
    SelectRiserAValve();
    if (HasFatalFailure())
        return;
    const QString path = OutputPath(QStringLiteral("Selection.xlsx"));
    auto chosen = ChooseFileNext(path);
    ASSERT_TRUE(ClickApplicationMenu({QStringLiteral("Export data"), QStringLiteral("Export selected products")}));
    ASSERT_TRUE(chosen->Done());
    Settle();
    ASSERT_TRUE(QFileInfo(path).isFile());

    // Every cell as the reader types it: sheet, row, whether a number, and value.
    struct Cell {
        QString sheet;
        int row;
        bool number;
        QString value;
    };
    std::vector<Cell> cells;
    const QJsonArray sheets = ReadWorkbook(path).value(QStringLiteral("sheets")).toArray();
    ASSERT_FALSE(sheets.isEmpty());
    for (const QJsonValue& sheet : sheets) {
        const QJsonObject all = sheet.toObject().value(QStringLiteral("cells")).toObject();
        for (auto it = all.begin(); it != all.end(); ++it) {
            const QJsonObject cell = it.value().toObject();
            const QString type = cell.value(QStringLiteral("type")).toString();
            if (type == QLatin1String("NoneType"))
                continue;
            const int row = it.key().mid(int(it.key().indexOf(QRegularExpression(QStringLiteral("\\d"))))).toInt();
            cells.push_back({sheet.toObject().value(QStringLiteral("title")).toString(), row,
                             type == QLatin1String("int") || type == QLatin1String("float"),
                             cell.value(QStringLiteral("value")).toVariant().toString()});
        }
    }
    // The reference as text, and its row: the quantity 2 and the prices as numbers, no number
    // written as text.
    const auto reference = std::find_if(cells.begin(), cells.end(), [](const Cell& c) { return c.value == QLatin1String("Riser A"); });
    ASSERT_NE(reference, cells.end()) << "no cell reads Riser A";
    EXPECT_FALSE(reference->number);
    int quantities = 0;
    int positives = 0;
    for (const Cell& c : cells) {
        if (c.sheet != reference->sheet || c.row != reference->row)
            continue;
        bool isNumber = false;
        const double v = c.value.toDouble(&isNumber);
        EXPECT_FALSE(isNumber && !c.number) << "number written as text: " << c.value.toStdString();
        if (c.number && v == 2.0)
            ++quantities;
        if (c.number && v > 2.0)
            ++positives;
    }
    EXPECT_GE(quantities, 1) << "no quantity 2 in the row of Riser A";
    EXPECT_GE(positives, 1) << "no price in the row of Riser A";
    QuitProgramDiscarding();
}
