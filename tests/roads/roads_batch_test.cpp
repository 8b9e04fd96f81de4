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

// The pasted text and the checks on the grid, the stored table and the Results list take their
// count from here, so a change carries through the whole test.
constexpr int kBatchRows = 100;
// The green of the program's recommended products.
constexpr quint32 kGreenSuggestion = 0x008000;

// The number is padded to three digits: row 7 gives V007 and row 100 gives V100. Pasting and
// looking up both use this function, so the strings match exactly.
QString BatchReference(int row) { return QStringLiteral("V%1").arg(row, 3, 10, QLatin1Char('0')); }

// Null comes back both when there is no project and when the object under the ID is not a CTable.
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
    // The grids are read only after Suggest, and the first one is taken as the list of
    // suggestions.
    std::vector<TSpread*> grids = ViewGrids();
    ASSERT_FALSE(grids.empty());
    TSpread* suggestions = grids.front();
    // A null point, which is (0,0), stands for "not found yet". The loop keeps the first green
    // cell that has text and passes over empty cells, whatever their colour.
    QPoint green;
    for (const QPoint& cell : AllCells(suggestions))
        if (green.isNull() && !CellText(suggestions, cell.x(), cell.y()).isEmpty()
            && CellForeground(suggestions, cell.x(), cell.y()) == kGreenSuggestion)
            green = cell;
    ASSERT_FALSE(green.isNull()) << DescribeGrid(suggestions).toStdString();
    ClickCell(suggestions, green.x(), green.y());
    // The answer is prepared before the click that brings up the dialog, because a modal dialog
    // can hold up that click until it is closed.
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
    // The two tabs leave the second reference empty. Flows rise by 20 per row, from 320 for V001
    // to 2300 for V100, so each point has its own flow.
    for (int i = 1; i <= kBatchRows; ++i)
        points += BatchReference(i) + QStringLiteral("\t\t") + QString::number(300 + 20 * i) + QStringLiteral("\r\n");
    TSpread* batch = PasteBalancingValveBatch(points);
    ASSERT_NE(batch, nullptr);
    const QPoint ref = FindCell(batch, QStringLiteral("Reference 1"));
    const QPoint unit = FindCell(batch, QStringLiteral("(l/h)"));
    // The unit cell stands in the last heading row, so point i is expected i rows below it.
    // Finding V100 in row unit.y() + 100 shows that the paste kept its order down to the last
    // line.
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
    // The item count alone would still be 100 if two valves shared a reference. The set drops
    // duplicates, so its size shows that all the references differ.
    QSet<QString> stored;
    // GetNext takes no argument: the table itself keeps the position, so nothing in the loop may
    // start another walk over it. A null MP ends the walk.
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

TEST_F(RoadBatch, DesignPointsTypedWithTabAndReturnThenOneMoreOverTheResults)
{
    TSpread* batch = ShowBalancingValveBatch();
    ASSERT_NE(batch, nullptr);
    const QPoint ref = FindCell(batch, QStringLiteral("Reference 1"));
    const QPoint unit = FindCell(batch, QStringLiteral("(l/h)"));
    const QPoint name = FindCell(batch, QStringLiteral("Name"));
    ASSERT_FALSE(ref.isNull() || unit.isNull() || name.isNull()) << DescribeGrid(batch).toStdString();
    // Typing starts in the row right below the units, and point i, counted from 0, goes to row
    // first + i.
    const int first = unit.y() + 1;
    // As into a spreadsheet: reference, Tab over Reference 2, flow, Return, the next point.
    auto typeRow = [](const QString& reference, const QString& flow) {
        Type(reference);
        Press(Qt::Key_Tab);
        Press(Qt::Key_Tab);
        Type(flow);
        Press(Qt::Key_Return);
        Settle();
    };
    ClickCell(batch, ref.x(), first);
    typeRow(QStringLiteral("V1"), QStringLiteral("300"));
    // No cell is clicked before this row, so it also tests that Return leads back to the reference
    // column one row down.
    typeRow(QStringLiteral("V2"), QStringLiteral("450"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(CellText(batch, ref.x(), first + i), QStringLiteral("V%1").arg(i + 1)) << DescribeGrid(batch).toStdString();
        EXPECT_EQ(CellText(batch, unit.x(), first + i), i == 0 ? QStringLiteral("300") : QStringLiteral("450"));
    }

    QWidget* pane = Frame()->GetLeftPane();
    ClickButton(pane, QStringLiteral("Suggest"));
    Settle();
    // A filled Name cell is the sign that the row has a suggestion. The same cell must be empty
    // once the results are deleted.
    ASSERT_FALSE(CellText(batch, name.x(), first).isEmpty()) << DescribeGrid(batch).toStdString();
    // A third point typed over the results: the question, Yes, and the point is there.
    auto yes = AnswerNext(QStringLiteral("Yes"));
    ClickCell(batch, ref.x(), first + 2);
    // Only the first letter is typed here, as it raises the question. The "3" follows after the
    // answer, so reading V3 later proves that the letter was not lost.
    Type(QStringLiteral("V"));
    ASSERT_TRUE(yes->Done());
    // The box gone, the desktop gives the main window back the keyboard.
    ASSERT_TRUE(ActivateMainWindow());
    typeRow(QStringLiteral("3"), QStringLiteral("800"));
    EXPECT_TRUE(yes->Text().contains(QStringLiteral("Delete the results"))) << yes->Text().toStdString();
    EXPECT_EQ(CellText(batch, ref.x(), first + 2), QStringLiteral("V3")) << DescribeGrid(batch).toStdString();
    EXPECT_EQ(CellText(batch, unit.x(), first + 2), QStringLiteral("800"));
    // Typing in the third row must clear the results of the first row too, not just those of its
    // own row.
    EXPECT_TRUE(CellText(batch, name.x(), first).isEmpty());
    ClickButton(pane, QStringLiteral("Suggest"));
    Settle();
    // The second Suggest must fill all three rows: the two whose results were deleted and the new
    // one.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(CellText(batch, name.x(), first + i).isEmpty()) << i << DescribeGrid(batch).toStdString();
}

class RoadNewProjectOverResults : public RoadTest {};

TEST_F(RoadNewProjectOverResults, CtrlNThenTheProjectAndResultsTabs)
{
    QWidget* pane = Frame()->GetLeftPane();
    SelectOneValve(pane);
    // A failed ASSERT inside SelectOneValve returns from that helper only, so the test has to stop
    // itself here.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    // The article list must be showing before Ctrl+N, or the test would not cover a new project
    // made over listed results.
    ASSERT_NE(ViewGridShowing(QStringLiteral("Article list")), nullptr);

    ASSERT_TRUE(ActivateMainWindow());
    // No turns down saving, so the selected valve is dropped with the old project.
    auto notSaved = AnswerNext(QStringLiteral("No"));
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(notSaved->Done());
    Settle();
    // Project() is called again after Ctrl+N, so the count is read from the project that is open
    // now.
    ASSERT_EQ(StoredTable(Project(), "REGVALV_TAB")->GetItemCount(), 0) << "a new project";

    // Going to Project first makes the next click a real change of tab, since Results was the last
    // left tab clicked.
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Project")));
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Results")));
    // The new project lists nothing, and the program is still there to say so.
    EXPECT_FALSE(ClickTab(Frame(), QStringLiteral("Balancing valves")));
    EXPECT_TRUE(Frame()->isVisible());
}
