// What a typed value becomes, sheet by sheet: one table of ways to reach a filled value cell,
// overtype it and leave it, played on every sheet that edits through the grid. Each row says the
// value the cell must hold afterwards and checks that the next key reaches the cell the user went
// to, never the one left: typed there, it must not be appended to the value just stored.
//
// A sheet gives how it is opened and which cells the table plays on; the table is the same for
// all. Keys go to the widget with the focus, clicks to the cell's place on screen, as a person
// gives them.
#include "roads/roadhelpers.h"
#include "roads/roadsteps.h"

#include "app/mainframe.h"
#include "indsel/views/rviewssel.h"
#include "pressure/ui/dlgindseladditionalpiping.h"
#include "pressure/ui/dlgindselpmsysvolbase.h"
#include "platform/ui/spread.h"
#include "platform/ui/ssgrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

using namespace road;

namespace {

// How the user comes to the value cell.
enum class EArrive { ClickNotActive, ClickActive, Tab, Arrow, SheetsOwnMove, ClickAfterArrows };
// How the user leaves it.
enum class ELeave { Return, Tab, Backtab, Arrow, ClickOther, OtherSheet, Button, EscThenClickOther };

const char* Name(EArrive a)
{
    switch (a) {
    case EArrive::ClickNotActive: return "a click on the cell not active";
    case EArrive::ClickActive: return "a second click on the active cell";
    case EArrive::Tab: return "Tab from the cell before";
    case EArrive::Arrow: return "Down from the cell above";
    case EArrive::SheetsOwnMove: return "the sheet's own move after Return";
    case EArrive::ClickAfterArrows: return "Up and Down, then a click on the cell";
    }
    return "?";
}

const char* Name(ELeave l)
{
    switch (l) {
    case ELeave::Return: return "Return";
    case ELeave::Tab: return "Tab";
    case ELeave::Backtab: return "Backtab";
    case ELeave::Arrow: return "Down";
    case ELeave::ClickOther: return "a click on another cell";
    case ELeave::OtherSheet: return "a click on another sheet";
    case ELeave::Button: return "a click on a button";
    case ELeave::EscThenClickOther: return "Esc, then a click on another cell";
    }
    return "?";
}

struct SRow {
    EArrive arrive;
    ELeave leave;
    // What is typed over the value; the cell then holds it, or (keep) what it held before.
    const char* typed;
    bool keep = false;
};

// Every arrival ended by Return, every way of leaving after a click; then a cancelled edit and
// refused entries, which leave the stored value.
const SRow kRows[] = {
    {EArrive::ClickNotActive, ELeave::Return, "321"},
    {EArrive::ClickActive, ELeave::Return, "322"},
    {EArrive::Tab, ELeave::Return, "323"},
    {EArrive::Arrow, ELeave::Return, "324"},
    {EArrive::SheetsOwnMove, ELeave::Return, "325"},
    {EArrive::ClickAfterArrows, ELeave::Return, "326"},
    {EArrive::ClickNotActive, ELeave::Tab, "331"},
    {EArrive::ClickNotActive, ELeave::Backtab, "332"},
    {EArrive::ClickNotActive, ELeave::Arrow, "333"},
    {EArrive::ClickNotActive, ELeave::ClickOther, "334"},
    {EArrive::ClickNotActive, ELeave::OtherSheet, "335"},
    {EArrive::ClickNotActive, ELeave::Button, "336"},
    {EArrive::ClickNotActive, ELeave::EscThenClickOther, "77", true},
    {EArrive::ClickActive, ELeave::ClickOther, "-5", true},
    {EArrive::ClickNotActive, ELeave::Return, "abc", true},
};

// A sheet as the table plays on it.
struct SSheet {
    // The sheet as shown now (a sheet may be rebuilt by what it applies).
    std::function<TSpread*()> grid;
    // Two filled value cells on different rows: the one typed over, and the one clicked to leave.
    QPoint cell, other;
    // The value cell the sheet moves to by itself when Return ends the one before `cell`, and
    // that cell; null when the sheet has no such move.
    QPoint ownMoveFrom;
    // Which entries the sheet refuses ("-5", "abc"); the rows of the others are skipped.
    QStringList refused;
    // To another sheet of the same window and back; null when the window has none.
    std::function<void()> toOtherSheet, back;
    // A button of the window clicked while the cell is typed in; null when none is harmless.
    std::function<void()> clickButton;
};

QString Where(TSpread* grid)
{
    if (!grid)
        return QStringLiteral("no grid");
    QString s = QStringLiteral("active %1,%2").arg(grid->ActiveCol()).arg(grid->ActiveRow());
    if (QLineEdit* e = grid->Editor())
        s += QStringLiteral(", editor open with \"%1\"").arg(e->text());
    return s;
}

double Number(TSpread* grid, QPoint cell)
{
    bool ok = false;
    const double v = CellNumber(grid, cell.x(), cell.y(), &ok);
    return ok ? v : std::nan("");
}

// Esc on the grid's open editor, which ends the edit with nothing applied; nothing without one
// (in a dialog Esc would close the dialog).
void EscapeEdit(TSpread* grid)
{
    if (grid && grid->Editor())
        Press(Qt::Key_Escape);
}

// The row played on the sheet; failures name the sheet and the row.
void PlayRow(const SSheet& s, const SRow& row)
{
    TSpread* grid = s.grid();
    ASSERT_NE(grid, nullptr);
    const double before = Number(grid, s.cell);
    ASSERT_FALSE(std::isnan(before)) << "the cell shows no value\n" << DescribeGrid(grid).toStdString();
    const double otherBefore = Number(grid, s.other);

    // Arrival.
    switch (row.arrive) {
    case EArrive::ClickNotActive:
        ClickCell(grid, s.other.x(), s.other.y());
        EscapeEdit(grid);
        ClickCell(grid, s.cell.x(), s.cell.y());
        break;
    case EArrive::ClickActive:
        ClickCell(grid, s.cell.x(), s.cell.y());
        EscapeEdit(grid);
        Settle();
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        ClickCell(grid, s.cell.x(), s.cell.y());
        break;
    case EArrive::Tab:
    case EArrive::Arrow:
        ClickCell(grid, s.cell.x(), s.cell.y());
        EscapeEdit(grid);
        Press(row.arrive == EArrive::Tab ? Qt::Key_Backtab : Qt::Key_Up,
              row.arrive == EArrive::Tab ? Qt::ShiftModifier : Qt::NoModifier);
        Press(row.arrive == EArrive::Tab ? Qt::Key_Tab : Qt::Key_Down);
        break;
    case EArrive::ClickAfterArrows:
        // Up and Down from the cell: a sheet that opens its value cells by its own moves (the
        // circuit wizard) has the cell's editor open again, text selected, when it is clicked.
        ClickCell(grid, s.cell.x(), s.cell.y());
        Press(Qt::Key_Up);
        Settle();
        Press(Qt::Key_Down);
        Settle();
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        ClickCell(s.grid(), s.cell.x(), s.cell.y());
        break;
    case EArrive::SheetsOwnMove:
        if (s.ownMoveFrom.isNull())
            return;
        ClickCell(grid, s.ownMoveFrom.x(), s.ownMoveFrom.y());
        Press(Qt::Key_Return);
        break;
    }
    Settle();
    grid = s.grid();
    ASSERT_EQ(QPoint(grid->ActiveCol(), grid->ActiveRow()), s.cell) << "arrival: " << Where(grid).toStdString();

    // Typing over the value.
    Type(QString::fromLatin1(row.typed));
    Settle();

    // Leaving.
    QPoint went;
    switch (row.leave) {
    case ELeave::Return: Press(Qt::Key_Return); break;
    case ELeave::Tab: Press(Qt::Key_Tab); break;
    case ELeave::Backtab: Press(Qt::Key_Backtab, Qt::ShiftModifier); break;
    case ELeave::Arrow: Press(Qt::Key_Down); break;
    case ELeave::ClickOther:
        ClickCell(grid, s.other.x(), s.other.y());
        went = s.other;
        break;
    case ELeave::OtherSheet:
        if (!s.toOtherSheet) {
            EscapeEdit(s.grid());
            return;
        }
        s.toOtherSheet();
        break;
    case ELeave::Button:
        if (!s.clickButton) {
            EscapeEdit(s.grid());
            return;
        }
        s.clickButton();
        break;
    case ELeave::EscThenClickOther:
        Press(Qt::Key_Escape);
        Settle();
        ClickCell(s.grid(), s.other.x(), s.other.y());
        went = s.other;
        break;
    }
    Settle();
    if (row.leave == ELeave::OtherSheet) {
        s.back();
        Settle();
    }
    grid = s.grid();
    ASSERT_NE(grid, nullptr);
    const double expected = row.keep ? before : QString::fromLatin1(row.typed).toDouble();
    EXPECT_DOUBLE_EQ(Number(grid, s.cell), expected)
        << "stored: " << CellText(grid, s.cell.x(), s.cell.y()).toStdString() << "; " << Where(grid).toStdString()
        << "\n" << DescribeGrid(grid).toStdString();
    // The edit has ended: no editor is left open on the cell left.
    const bool leftOpen = grid->Editor() && QPoint(grid->ActiveCol(), grid->ActiveRow()) == s.cell
                          && row.leave != ELeave::OtherSheet && row.leave != ELeave::Button;
    EXPECT_FALSE(leftOpen) << "after leaving: " << Where(grid).toStdString();
    if (!went.isNull()) {
        EXPECT_EQ(QPoint(grid->ActiveCol(), grid->ActiveRow()), went) << Where(grid).toStdString();
    }
    // The next key reaches the cell the user went to: typed and cancelled there, it changes
    // neither the value stored nor the cell clicked.
    if (QApplication::focusWidget() == grid || grid->isAncestorOf(QApplication::focusWidget())) {
        Type(QStringLiteral("9"));
        if (!went.isNull() && grid->Editor()) {
            EXPECT_EQ(grid->Editor()->text(), QStringLiteral("9")) << Where(grid).toStdString();
        }
        EscapeEdit(grid);
        Settle();
        grid = s.grid();
        EXPECT_DOUBLE_EQ(Number(grid, s.cell), expected) << "the next key: " << Where(grid).toStdString();
    }
    if (!std::isnan(otherBefore) && row.leave != ELeave::Arrow && row.leave != ELeave::Tab && row.leave != ELeave::Backtab) {
        EXPECT_DOUBLE_EQ(Number(grid, s.other), otherBefore) << "the other cell: " << Where(grid).toStdString();
    }
}

void PlayTable(const SSheet& s)
{
    for (const SRow& row : kRows) {
        if (row.keep && row.leave != ELeave::EscThenClickOther && !s.refused.contains(QLatin1String(row.typed)))
            continue;
        SCOPED_TRACE(std::string(Name(row.arrive)) + ", \"" + row.typed + "\", " + Name(row.leave));
        PlayRow(s, row);
        // A failed row must not leave the next one an open editor.
        if (TSpread* grid = s.grid(); grid && grid->Editor())
            Press(Qt::Key_Escape);
        Settle();
    }
}

// A filled number the user may change in a row of a circuit (one with its position in column 2,
// not a header's row of marks).
bool EditableNumber(TSpread* grid, QPoint cell)
{
    return grid->CanEdit(cell.x(), cell.y()) && !CellText(grid, 2, cell.y()).isEmpty()
           && !CellRect(grid, cell.x(), cell.y()).isEmpty()
           && !std::isnan(Number(grid, cell));
}

// The first such number in the column below the title row, and the next one below it, or
// (a sheet of one row) the first one left of it on its row; null points when none.
std::pair<QPoint, QPoint> TwoNumbersBelow(TSpread* grid, QPoint title)
{
    QPoint first, second;
    for (int row = title.y() + 1; row <= SSGetMaxRows(grid) && second.isNull(); ++row)
        if (EditableNumber(grid, QPoint(title.x(), row)))
            (first.isNull() ? first : second) = QPoint(title.x(), row);
    for (int col = title.x() - 1; col >= 1 && !first.isNull() && second.isNull(); --col)
        if (EditableNumber(grid, QPoint(col, first.y())))
            second = QPoint(col, first.y());
    return second.isNull() ? std::pair<QPoint, QPoint>{} : std::pair{first, second};
}

// Ctrl+C on a selected value copies its text; Ctrl+V on another value puts it there, taken when
// the edit ends, as if typed.
void CopyAndPaste(const std::function<TSpread*()>& grid, QPoint from, QPoint to)
{
    const QString copied = CellText(grid(), from.x(), from.y());
    ClickCell(grid(), from.x(), from.y());
    QGuiApplication::clipboard()->clear();
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), copied) << "Ctrl+C on " << Where(grid()).toStdString();
    ClickCell(grid(), to.x(), to.y());
    Press(Qt::Key_V, Qt::ControlModifier);
    Press(Qt::Key_Return);
    Settle();
    EXPECT_EQ(CellText(grid(), to.x(), to.y()), copied) << DescribeGrid(grid()).toStdString();
}

// The row the next key reaches: the grid's active cell's, or (a view that keeps a focus cell of
// its own) the view's.
using FKeyRow = std::function<int(TSpread*)>;
int ActiveRow(TSpread* grid) { return grid->ActiveRow(); }

// A grid without a cell the user may edit: typing on a cell opens no editor and changes no text,
// the keys typed after a click on another cell reach that one's row (and change nothing there
// either), and Ctrl+C copies the texts of the cells selected there (unless the grid offers no copy).
void PlayLockedCell(const std::function<TSpread*()>& grid, QPoint cell, QPoint other, const FKeyRow& keyRow = ActiveRow,
                    bool copies = true)
{
    const QString text = CellText(grid(), cell.x(), cell.y());
    const QString otherText = CellText(grid(), other.x(), other.y());
    ClickCell(grid(), cell.x(), cell.y());
    Type(QStringLiteral("12"));
    Settle();
    EXPECT_EQ(grid()->Editor(), nullptr) << "typed on a locked cell: " << Where(grid()).toStdString();
    EXPECT_EQ(CellText(grid(), cell.x(), cell.y()), text) << DescribeGrid(grid()).toStdString();
    ClickCell(grid(), other.x(), other.y());
    Settle();
    EXPECT_EQ(keyRow(grid()), other.y()) << Where(grid()).toStdString();
    Type(QStringLiteral("3"));
    Settle();
    EXPECT_EQ(grid()->Editor(), nullptr) << Where(grid()).toStdString();
    EXPECT_EQ(CellText(grid(), other.x(), other.y()), otherText) << DescribeGrid(grid()).toStdString();
    EXPECT_EQ(CellText(grid(), cell.x(), cell.y()), text) << DescribeGrid(grid()).toStdString();
    if (!copies)
        return;
    QGuiApplication::clipboard()->clear();
    Press(Qt::Key_C, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(otherText))
        << "copied \"" << QGuiApplication::clipboard()->text().toStdString() << "\", the cell shows \""
        << otherText.toStdString() << "\"";
}

// A pressure-maintenance list grid made ready for the table: a row added by the plus and its
// value typed under the title, then a second one; the sheet's two cells. False, with a failure,
// when the grid or the title is not shown.
bool FillListGrid(const std::function<TSpread*()>& grid, const QString& title, SSheet* s)
{
    if (!grid()) {
        ADD_FAILURE() << "no grid";
        return false;
    }
    const QPoint at = FindCell(grid(), title);
    if (at.isNull()) {
        ADD_FAILURE() << "no " << title.toStdString() << "\n" << DescribeGrid(grid()).toStdString();
        return false;
    }
    const int first = SSGetMaxRows(grid());
    for (int i = 0; i < 2; ++i) {
        AddListGridRows(grid(), 1);
        TypeIntoCellAndEnd(grid(), QPoint(at.x(), first + i), QString::number(100 * (i + 1)), Qt::Key_Return);
    }
    s->grid = grid;
    s->cell = QPoint(at.x(), first);
    s->other = QPoint(at.x(), first + 1);
    return true;
}

// The window's grid at the index, top first, while the window lives.
std::function<TSpread*()> GridOfWindow(QWidget* window, int index)
{
    QPointer<QWidget> w(window);
    return [w, index]() -> TSpread* {
        const std::vector<TSpread*> grids = w ? GridsTopDown(w) : std::vector<TSpread*>{};
        return index < int(grids.size()) ? grids[size_t(index)] : nullptr;
    };
}

// Reset clicked and its question answered No: a button of the window that keeps every row.
void ResetAnsweredNo(QWidget* window)
{
    std::unique_ptr<CModalStep> no = AnswerNext(QStringLiteral("No"));
    ClickButton(window, QStringLiteral("Reset"));
    EXPECT_TRUE(no->Done()) << "Reset asked nothing";
    // The window active again, as the desktop makes it when the question goes.
    EXPECT_TRUE(ActivateWindow(window));
}

// A pressure-maintenance window left by Cancel, its question whether the changes go answered Yes
// (a window whose lists the user left as they were asks none).
void CancelChanges(QWidget* window)
{
    bool changed = true;
    if (auto* volume = qobject_cast<CDlgIndSelPMSysVolBase*>(window))
        changed = volume->IsModified();
    else if (auto* piping = qobject_cast<CDlgIndSelAdditionalPiping*>(window))
        changed = piping->IsModified();
    if (!changed) {
        ClickButton(window, QStringLiteral("Cancel"));
        Settle();
        return;
    }
    std::unique_ptr<CModalStep> yes = AnswerNext(QStringLiteral("Yes"));
    ClickButton(window, QStringLiteral("Cancel"));
    EXPECT_TRUE(yes->Done());
    Settle();
}

} // namespace

class TypedValues : public RoadTest {};

// The Circuits sheet of a module's network: the circuit pipes' lengths.
TEST_F(TypedValues, NetworkCircuitsSheet)
{
    const QString module = BuildThreeCircuitNetwork();
    ASSERT_FALSE(module.isEmpty());
    QTreeWidget* tree = ProjectTree();
    ClickTreeItem(tree, FindTreeItem(tree, module));
    ASSERT_TRUE(ClickTab(Frame(), QStringLiteral("Circuits")));
    Settle();
    auto grid = [&] { return ViewGridShowing(module); };
    ASSERT_NE(grid(), nullptr) << DescribeViewGrids().toStdString();
    const QPoint length = FindCell(grid(), QStringLiteral("Length"));
    const QPoint flow = FindCell(grid(), QStringLiteral("Flow"));
    ASSERT_FALSE(length.isNull() || flow.isNull()) << DescribeGrid(grid()).toStdString();
    const int first = FindRow(grid(), flow.x(), QStringLiteral("300"));
    ASSERT_GT(first, 0) << DescribeGrid(grid()).toStdString();
    SSheet s;
    s.grid = grid;
    s.cell = QPoint(length.x(), first + 1);
    s.other = QPoint(length.x(), first + 2);
    s.refused = {QStringLiteral("-5"), QStringLiteral("abc")};
    s.toOtherSheet = [&] { ClickTab(Frame(), QStringLiteral("Distribution")); };
    s.back = [&] { ClickTab(Frame(), QStringLiteral("Circuits")); };
    ASSERT_TRUE(ActivateMainWindow());
    PlayTable(s);
}

// The module's other sheets of lengths: its distribution pipes, and the injection circuits' own
// pipes (an injection circuit added for them).
TEST_F(TypedValues, NetworkDistributionAndInjectionSheets)
{
    const QString module = BuildThreeCircuitNetwork();
    ASSERT_FALSE(module.isEmpty());
    ASSERT_TRUE(AddInjectionCircuit(module));
    QTreeWidget* tree = ProjectTree();
    ClickTreeItem(tree, FindTreeItem(tree, module));
    Settle();
    auto grid = [&] { return ViewGridShowing(module); };
    for (const QString& tab : {QStringLiteral("Distribution"), QStringLiteral("Inj. circ.")}) {
        SCOPED_TRACE(tab.toStdString());
        ASSERT_TRUE(ClickTab(Frame(), tab));
        Settle();
        ASSERT_NE(grid(), nullptr) << DescribeViewGrids().toStdString();
        const QPoint length = FindCell(grid(), QStringLiteral("Length"));
        ASSERT_FALSE(length.isNull()) << DescribeGrid(grid()).toStdString();
        const auto [cell, other] = TwoNumbersBelow(grid(), length);
        ASSERT_FALSE(cell.isNull()) << DescribeGrid(grid()).toStdString();
        SSheet s;
        s.grid = grid;
        s.cell = cell;
        s.other = other;
        s.refused = {QStringLiteral("-5"), QStringLiteral("abc")};
        s.toOtherSheet = [&] { ClickTab(Frame(), QStringLiteral("Circuits")); };
        s.back = [&] { ClickTab(Frame(), tab); };
        ASSERT_TRUE(ActivateMainWindow());
        PlayTable(s);
    }
}

// The circuit wizard's circuit sheet: the terminal unit's flow.
TEST_F(TypedValues, CircuitWizardsSheet)
{
    ASSERT_FALSE(AddModuleWithoutCircuits().isEmpty());
    QTreeWidget* tree = ProjectTree();
    QTreeWidgetItem* network = FindTreeItem(tree, QStringLiteral("Hydraulic Network"));
    ASSERT_NE(network, nullptr);
    network->setExpanded(true);
    ASSERT_GT(network->childCount(), 0);
    InWizard([&] { ChooseInTreeMenu(tree, network->child(0), {QStringLiteral("Add Circuit")}); },
             [&](QWidget* wizard) {
                 if (!ChooseScheme(wizard, QStringLiteral("Direct circuit")))
                     return;
                 QPointer<QWidget> w(wizard);
                 auto grid = [w]() -> TSpread* {
                     const std::vector<TSpread*> grids = w ? Grids(w) : std::vector<TSpread*>{};
                     return grids.empty() ? nullptr : grids.front();
                 };
                 SSheet s;
                 s.grid = grid;
                 s.cell = ValueOfLabel(grid(), QStringLiteral("Terminal Unit"), QStringLiteral("Flow"));
                 s.other = ValueOfLabel(grid(), QStringLiteral("Circuit pipe"), QStringLiteral("Length"));
                 const QPoint dp = ValueOfLabel(grid(), QStringLiteral("Terminal Unit"), QStringLiteral("Dp"));
                 if (s.cell.isNull() || s.other.isNull() || dp.isNull()) {
                     ADD_FAILURE() << DescribeGrid(grid()).toStdString();
                     return;
                 }
                 TypeIntoCellAndEnd(grid(), s.cell, QStringLiteral("300"), Qt::Key_Return);
                 TypeIntoCellAndEnd(grid(), dp, QStringLiteral("5"), Qt::Key_Return);
                 TypeIntoCellAndEnd(grid(), s.other, QStringLiteral("10"), Qt::Key_Return);
                 // A minus is refused as it is typed (no value here is negative): "-5" is a 5.
                 s.refused = {QStringLiteral("abc")};
                 PlayTable(s);
                 if (w && w->isVisible())
                     ClickButton(w, QStringLiteral("Cancel"));
             });
}

// The hub view's station sheet: the stations' flows, the hub sheet beside it.
TEST_F(TypedValues, HubStationSheet)
{
    ASSERT_NE(OpenHubSelection(4), nullptr);
    auto stations = [] { return StationSheet(4); };
    ASSERT_NE(stations(), nullptr) << DescribeViewGrids().toStdString();
    const QPoint flow = FindCell(stations(), QStringLiteral("Flow"));
    ASSERT_FALSE(flow.isNull()) << DescribeGrid(stations()).toStdString();
    // A column of four flows typed with Tab-less Returns first, so that every cell is filled.
    for (int i = 0; i < 4; ++i)
        TypeIntoCellAndEnd(stations(), QPoint(flow.x(), 6 + i), QString::number(300 + 10 * i), Qt::Key_Return);
    SSheet s;
    s.grid = stations;
    s.cell = QPoint(flow.x(), 7);
    s.other = QPoint(flow.x(), 8);
    s.refused = {QStringLiteral("abc")};
    s.toOtherSheet = [] {
        for (TSpread* grid : ViewGrids())
            if (FindCell(grid, QStringLiteral("Loop"), true).y() <= 0) {
                // A title cell: it edits nothing, and folds nothing away.
                const QPoint title = FindCell(grid, QStringLiteral("Flow"));
                if (!title.isNull())
                    ClickCell(grid, title.x(), title.y());
                return;
            }
    };
    s.back = [] {};
    PlayTable(s);

    CopyAndPaste(stations, QPoint(flow.x(), 6), QPoint(flow.x(), 9));
}

// The wheel turned over a station's flow being typed scrolls the hub view, as over a cell not
// being edited, and leaves the edit open on its cell: Return then stores what was typed.
TEST_F(TypedValues, HubWheelWhileEditingScrollsTheView)
{
    Frame()->showNormal();
    Frame()->resize(1366, 768);
    Settle();
    ASSERT_NE(OpenHubSelection(8), nullptr);
    TSpread* stations = StationSheet(8);
    ASSERT_NE(stations, nullptr) << DescribeViewGrids().toStdString();
    auto* view = qobject_cast<QAbstractScrollArea*>(stations->parentWidget()->parentWidget());
    ASSERT_NE(view, nullptr);
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the hub view has nothing to scroll";
    const QPoint flow = FindCell(stations, QStringLiteral("Flow"));
    ASSERT_FALSE(flow.isNull()) << DescribeGrid(stations).toStdString();
    const QPoint cell(flow.x(), 6);
    ClickCell(stations, cell.x(), cell.y());
    Type(QStringLiteral("301"));
    ASSERT_NE(stations->Editor(), nullptr);
    // The sheet scrolls its own rows where they do not fit, the view where the sheet does.
    QScrollBar* own = stations->verticalScrollBar();
    auto scrolled = [&] { return bar->value() + own->value(); };
    const int before = scrolled();
    TurnWheelOver(stations->Editor(), 1);
    EXPECT_GT(scrolled(), before) << "the wheel over the editor scrolled nothing";
    ASSERT_NE(stations->Editor(), nullptr) << "the wheel ended the edit";
    EXPECT_EQ(stations->Editor()->text(), QStringLiteral("301"));
    // Back up over the editor: the edit stays open on its cell.
    const int down = scrolled();
    TurnWheelOver(stations->Editor(), -1);
    EXPECT_LT(scrolled(), down) << "the wheel over the editor scrolled nothing";
    ASSERT_NE(stations->Editor(), nullptr) << "the wheel ended the edit";
    Press(Qt::Key_Return);
    Settle();
    stations = StationSheet(8);
    ASSERT_NE(stations, nullptr);
    EXPECT_DOUBLE_EQ(Number(stations, cell), 301.0) << DescribeGrid(stations).toStdString();
    EXPECT_EQ(stations->Editor(), nullptr) << Where(stations).toStdString();
}

// The batch selection's input grid with results shown: a typed flow asks whether the results go;
// Return answers the question with its default, which keeps them.
TEST_F(TypedValues, BatchFlowOverResultsAnsweredWithReturnKeepsTheResults)
{
    TSpread* batch = PasteBalancingValveBatch(QStringLiteral("V1\t\t300\r\nV2\t\t450\r\nV3\t\t800\r\n"));
    ASSERT_NE(batch, nullptr);
    const QPoint unit = FindCell(batch, QStringLiteral("(l/h)"));
    const QPoint name = FindCell(batch, QStringLiteral("Name"));
    ASSERT_FALSE(unit.isNull() || name.isNull()) << DescribeGrid(batch).toStdString();
    ClickButton(Frame()->GetLeftPane(), QStringLiteral("Suggest"));
    Settle();
    const int first = unit.y() + 1;
    const QString product = CellText(batch, name.x(), first);
    ASSERT_FALSE(product.isEmpty()) << DescribeGrid(batch).toStdString();
    ASSERT_TRUE(ActivateMainWindow());
    // A user types a flow at speed: the keys come before the question can show.
    ClickCell(batch, unit.x(), first);
    std::unique_ptr<CModalStep> answer = OnNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    QPointer<QWidget> typing = QApplication::focusWidget();
    ASSERT_NE(typing, nullptr);
    QTest::keyClicks(typing, QStringLiteral("250"));
    if (typing)
        QTest::keyClick(typing, Qt::Key_Return);
    ASSERT_TRUE(answer->Done());
    Settle();
    EXPECT_TRUE(answer->Text().contains(QStringLiteral("Delete the results"))) << answer->Text().toStdString();
    EXPECT_EQ(CellText(batch, name.x(), first), product) << DescribeGrid(batch).toStdString();
    EXPECT_EQ(CellText(batch, unit.x(), first), QStringLiteral("300")) << DescribeGrid(batch).toStdString();
    EXPECT_EQ(batch->Editor(), nullptr);
}

// The batch selection's input grid of each kind, three design points pasted: their flows.
TEST_F(TypedValues, BatchInputGridOfEveryKind)
{
    for (const char* kind : road::kBatchKinds) {
        SCOPED_TRACE(kind);
        ASSERT_NE(road::ShowBatchGrid(QString::fromUtf8(kind)), nullptr);
        auto grid = [this] {
            const std::vector<TSpread*> grids = Grids(Frame()->GetToolsPane());
            return grids.empty() ? nullptr : grids.front();
        };
        const QPoint unit = FindCell(grid(), QStringLiteral("(l/h)"));
        ASSERT_FALSE(unit.isNull()) << DescribeGrid(grid()).toStdString();
        if (CellText(grid(), unit.x(), unit.y() + 1).isEmpty())
            ASSERT_TRUE(road::PasteBatchPoints(grid(), QStringLiteral("V1\t\t300\r\nV2\t\t450\r\nV3\t\t800\r\n")));
        SSheet s;
        s.grid = grid;
        s.cell = QPoint(unit.x(), unit.y() + 2);
        s.other = QPoint(unit.x(), unit.y() + 3);
        ASSERT_TRUE(ActivateMainWindow());
        PlayTable(s);
    }
}

// The batch selection's output columns after Suggest: the products chosen for the points are the
// program's, not typed; the next keys reach the row clicked.
TEST_F(TypedValues, BatchResultCellsTakeNoTypingAndCopy)
{
    TSpread* batch = PasteBalancingValveBatch(QStringLiteral("V1\t\t300\r\nV2\t\t450\r\nV3\t\t800\r\n"));
    ASSERT_NE(batch, nullptr);
    const QPoint name = FindCell(batch, QStringLiteral("Name"));
    const QPoint unit = FindCell(batch, QStringLiteral("(l/h)"));
    ASSERT_FALSE(name.isNull() || unit.isNull()) << DescribeGrid(batch).toStdString();
    ClickButton(Frame()->GetLeftPane(), QStringLiteral("Suggest"));
    Settle();
    const QPoint cell(name.x(), unit.y() + 1), other(name.x(), unit.y() + 2);
    ASSERT_FALSE(CellText(batch, other.x(), other.y()).isEmpty()) << DescribeGrid(batch).toStdString();
    ASSERT_TRUE(ActivateMainWindow());
    PlayLockedCell([this] {
        const std::vector<TSpread*> grids = Grids(Frame()->GetToolsPane());
        return grids.empty() ? nullptr : grids.front();
    }, cell, other);
}

// The pressure maintenance's system-volume window: the heat generators' and the consumers'
// capacities, two rows added to each grid by its plus; the other grid is the other sheet, Reset
// (answered No) the button.
TEST_F(TypedValues, PressureMaintenanceSystemVolumeGrids)
{
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Pressure maintenance")));
    Settle();
    InPressureSystemVolume(false, [&](QWidget* dialog) {
        for (int index : {0, 1}) {
            SCOPED_TRACE(index == 0 ? "heat generators" : "consumers");
            SSheet s;
            if (!FillListGrid(GridOfWindow(dialog, index), QStringLiteral("Heat capacity"), &s))
                return;
            const std::function<TSpread*()> otherGrid = GridOfWindow(dialog, 1 - index);
            s.toOtherSheet = [otherGrid] {
                // A title cell: it edits nothing.
                const QPoint title = FindCell(otherGrid(), QStringLiteral("Heat capacity"));
                if (!title.isNull())
                    ClickCell(otherGrid(), title.x(), title.y());
            };
            s.back = [] {};
            s.clickButton = [dialog] { ResetAnsweredNo(dialog); };
            // Both entries show as typed, framed as wrong: neither is put back by itself.
            PlayTable(s);
            CopyAndPaste(s.grid, s.other, s.cell);
        }
    }, CancelChanges);
}

// The additional piping's window inside it: the pipes' lengths.
TEST_F(TypedValues, PressureMaintenanceAdditionalPipingGrid)
{
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Pressure maintenance")));
    Settle();
    InPressureSystemVolume(true, [&](QWidget* dialog) {
        SSheet s;
        if (!FillListGrid(GridOfWindow(dialog, 0), QStringLiteral("Length"), &s))
            return;
        s.clickButton = [dialog] { ResetAnsweredNo(dialog); };
        PlayTable(s);
        CopyAndPaste(s.grid, s.other, s.cell);
    }, CancelChanges);
}

// The pressure maintenance's suggestions: the products are the program's, not typed.
TEST_F(TypedValues, PressureMaintenanceSuggestionsTakeNoTypingAndCopy)
{
    ASSERT_TRUE(SuggestHeatingVessels());
    auto grid = [] {
        const std::vector<TSpread*> grids = ViewGrids();
        return grids.empty() ? nullptr : grids.front();
    };
    ASSERT_NE(grid(), nullptr) << DescribeViewGrids().toStdString();
    const QPoint green = FindColouredCell(grid(), kRecommendedGreen);
    ASSERT_FALSE(green.isNull()) << DescribeViewGrids().toStdString();
    QPoint other;
    for (int row = green.y() + 1; row <= SSGetMaxRows(grid()) && other.isNull(); ++row)
        if (!CellText(grid(), green.x(), row).isEmpty() && !CellRect(grid(), green.x(), row).isEmpty())
            other = QPoint(green.x(), row);
    ASSERT_FALSE(other.isNull()) << DescribeGrid(grid()).toStdString();
    ASSERT_TRUE(ActivateMainWindow());
    // The view keeps the row the arrows and Space act on; Ctrl+C copies that row's texts.
    auto* view = Frame()->GetActiveView()->findChild<CRViewSSelSS*>();
    if (!view)
        view = dynamic_cast<CRViewSSelSS*>(Frame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    PlayLockedCell(grid, green, other, [view](TSpread*) { return view->GetFocusRow(); });
}

// The hydronic calculation's output below the network: its messages are the program's, not typed.
TEST_F(TypedValues, CalculationOutputTakesNoTyping)
{
    ASSERT_FALSE(BuildThreeCircuitNetwork().isEmpty());
    ASSERT_TRUE(ClickTab(Frame()->GetToolsPane(), QStringLiteral("Hydronic calculation output")));
    Settle();
    auto grid = [this] {
        const std::vector<TSpread*> grids = Grids(Frame()->GetToolsPane());
        return grids.empty() ? nullptr : grids.front();
    };
    ASSERT_NE(grid(), nullptr);
    // Two messages' texts, one below the other.
    std::vector<QPoint> texts;
    for (const QPoint& at : AllCells(grid()))
        if (at.x() == 3 && !CellText(grid(), at.x(), at.y()).isEmpty())
            texts.push_back(at);
    ASSERT_GE(texts.size(), 2u) << DescribeGrid(grid()).toStdString();
    ASSERT_TRUE(ActivateMainWindow());
    // Its columns are declared without copy, unlike the batch's: Ctrl+C is not tried.
    PlayLockedCell(grid, texts[0], texts[1], ActiveRow, false);
}
