// The batch road (design points pasted into the batch grid, suggested, validated and listed) and
// the road of a new project over listed results, walked as a new user walks them.
#include "roads/roadhelpers.h"
#include "roads/roadsteps.h"

#include "app/mainframe.h"
#include "app/toolsdockablepane.h"
#include "core/database.h"
#include "core/table.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSet>

using namespace road;

namespace {

constexpr int kBatchRows = 100;
// The green of the program's recommended products.
constexpr quint32 kGreenSuggestion = 0x008000;

QString BatchReference(int row) { return QStringLiteral("V%1").arg(row, 3, 10, QLatin1Char('0')); }

CTable* StoredTable(CKelDatastruct* project, const char* ID)
{
    return project ? dynamic_cast<CTable*>(project->Get(QLatin1String(ID)).MP) : nullptr;
}

// The balancing valves manually selected: 500 l/h suggested, the green row chosen and confirmed.
void SelectOneValve(QWidget* pane)
{
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Manual balancing valves")));
    ASSERT_TRUE(TypeIntoFieldOfUnit(pane, QStringLiteral("l/h"), QStringLiteral("500"))) << Describe(pane).toStdString();
    ClickButton(pane, QStringLiteral("Suggest"));
    std::vector<TSpread*> grids = ViewGrids();
    ASSERT_FALSE(grids.empty());
    TSpread* suggestions = grids.front();
    QPoint green;
    for (const QPoint& cell : AllCells(suggestions))
        if (green.isNull() && !CellText(suggestions, cell.x(), cell.y()).isEmpty()
            && CellForeground(suggestions, cell.x(), cell.y()) == kGreenSuggestion)
            green = cell;
    ASSERT_FALSE(green.isNull()) << DescribeGrid(suggestions).toStdString();
    ClickCell(suggestions, green.x(), green.y());
    auto confirm = OnNextModal([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); });
    ClickButton(pane, QStringLiteral("Select"));
    ASSERT_TRUE(confirm->Done());
    Settle();
}

} // namespace

class RoadBatch : public RoadTest {};

TEST_F(RoadBatch, HundredPastedDesignPointsAreSuggestedValidatedAndListed)
{
    // One design point per line, as a spreadsheet copies them: reference, second reference, flow.
    QString points;
    for (int i = 1; i <= kBatchRows; ++i)
        points += BatchReference(i) + QStringLiteral("\t\t") + QString::number(300 + 20 * i) + QStringLiteral("\r\n");
    TSpread* batch = PasteBalancingValveBatch(points);
    ASSERT_NE(batch, nullptr);
    const QPoint ref = FindCell(batch, QStringLiteral("Reference 1"));
    const QPoint unit = FindCell(batch, QStringLiteral("(l/h)"));
    EXPECT_EQ(CellText(batch, ref.x(), unit.y() + kBatchRows), BatchReference(kBatchRows));

    QWidget* pane = Frame()->GetLeftPane();
    ClickButton(pane, QStringLiteral("Suggest"));
    auto told = AnswerNext(QStringLiteral("OK"));
    ClickButton(pane, QStringLiteral("Validate"));
    ASSERT_TRUE(told->Done());
    EXPECT_TRUE(told->Text().contains(QStringLiteral("'Results' tab"))) << told->Text().toStdString();
    Settle();

    CTable* valves = StoredTable(Project(), "REGVALV_TAB");
    ASSERT_NE(valves, nullptr);
    EXPECT_EQ(valves->GetItemCount(), kBatchRows);
    QSet<QString> stored;
    for (IDPTR id = valves->GetFirst(); id.MP; id = valves->GetNext())
        if (auto* record = dynamic_cast<CDS_SSelBv*>(id.MP))
            stored.insert(record->GetpSelInfos()->GetReference(0));
    EXPECT_EQ(stored.size(), kBatchRows);

    // The Results tab lists every valve under its reference.
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Balancing valves")));
    TSpread* listed = ViewGridShowing(BatchReference(1));
    ASSERT_NE(listed, nullptr);
    for (int i = 1; i <= kBatchRows; ++i)
        EXPECT_FALSE(FindCell(listed, BatchReference(i)).isNull()) << BatchReference(i).toStdString();
}

class RoadNewProjectOverResults : public RoadTest {};

TEST_F(RoadNewProjectOverResults, CtrlNThenTheProjectAndResultsTabs)
{
    QWidget* pane = Frame()->GetLeftPane();
    SelectOneValve(pane);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    ASSERT_NE(ViewGridShowing(QStringLiteral("Article list")), nullptr);

    ASSERT_TRUE(ActivateMainWindow());
    auto notSaved = AnswerNext(QStringLiteral("No"));
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(notSaved->Done());
    Settle();
    ASSERT_EQ(StoredTable(Project(), "REGVALV_TAB")->GetItemCount(), 0) << "a new project";

    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Project")));
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    // The new project lists nothing, and the program is still there to say so.
    EXPECT_FALSE(ClickTab(Frame(), QStringLiteral("Balancing valves")));
    EXPECT_TRUE(Frame()->isVisible());
}
