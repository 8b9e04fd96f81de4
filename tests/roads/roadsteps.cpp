/*
 * Walks the program's own windows as a user would, by clicks, typing and menu choices, so that a
 * road test can ask for a whole task in one call. The selection steps share one path: open a
 * gallery item of the Select tab, fill the left pane, press Suggest, click a row of the suggestion
 * grids and answer the dialog that Select opens. The other steps work on batch grids, result
 * sheets, the project tree and nested dialogs. Failure comes back as false or null, often with a
 * recorded test failure that describes what was on screen. No state is kept between calls except
 * what the program itself shows, so each step builds on the window as the one before left it.
 */
#include "roads/roadsteps.h"

#include "roads/roadhelpers.h"

#include "app/mainframe.h"
#include "app/toolsdockablepane.h"
#include "platform/ui/spread.h"
#include "platform/ui/ssgrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <set>

namespace road {

// Gives the first non-empty cell whose text has exactly this colour, in the order AllCells lists
// them. Empty cells are passed over even when their colour matches. Not found is the null point
// (0,0), so callers test isNull().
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

// Select clicked and its confirmation answered by the step; false when it was not enabled.
static bool SelectAndConfirm(QWidget* pane, std::function<void(QWidget*)> confirm)
{
    // The pane is searched only now, after the row was clicked, because the button's enabled state
    // is the sign that the click was taken as a choice.
    QAbstractButton* select = FindButton(pane, QStringLiteral("Select"));
    if (!select || !select->isEnabled()) {
        ADD_FAILURE() << "Select is not enabled after a click on the recommended row\n" << Describe(pane).toStdString();
        return false;
    }
    // The answer has to be in place before the click: a modal dialog opened by the click would
    // otherwise wait there with nothing to answer it.
    auto step = OnNextModal(std::move(confirm));
    Click(select);
    // True only when the dialog came up and was answered; a click on Select that opened nothing
    // gives false.
    const bool done = step->Done();
    Settle();
    return done;
}

// The grid's green row, or its first product when none is green; null when it lists none.
static QPoint RowToPick(TSpread* grid)
{
    // A recommendation wins wherever it stands in the grid; the product column matters only when
    // nothing is green.
    const QPoint green = FindColouredCell(grid, kRecommendedGreen);
    if (!green.isNull())
        return green;
    const QPoint name = FindCell(grid, QStringLiteral("Name"));
    // Starts below the heading and skips blank cells: with "Name" in row 2 and row 3 empty, a
    // product in row 4 is picked. A grid without that heading never enters the loop and gives the
    // null point.
    for (int row = name.y() + 1; !name.isNull() && row <= SSGetMaxRows(grid); ++row)
        if (!CellText(grid, name.x(), row).isEmpty())
            return QPoint(name.x(), row);
    return QPoint();
}

// The recommended suggestion of the view clicked (with anyRow, its first product when none is
// recommended), the look given the view, then Select with the confirmation answered by the step;
// false when a part of it was not shown.
static bool PickRecommendedAndSelect(QWidget* pane, SChosen& chosen, std::function<void(QWidget*)> confirm,
                                     const SelectionLook& look = {}, bool anyRow = false)
{
    std::vector<TSpread*> grids = ViewGrids();
    if (grids.empty()) {
        ADD_FAILURE() << "no suggestions are shown\n" << Describe(GetMainFrame()).toStdString();
        return false;
    }
    // Only the first of the view's grids is searched; a choice spread over several grids is made
    // in SelectRadiatorSet instead.
    TSpread* suggestions = grids.front();
    // Without anyRow a missing green row is a failure, so the caller also checks that the program
    // recommends something.
    const QPoint recommended = anyRow ? RowToPick(suggestions) : FindColouredCell(suggestions, kRecommendedGreen);
    if (recommended.isNull()) {
        ADD_FAILURE() << "no suggestion is " << (anyRow ? "shown" : "green") << "\n" << DescribeViewGrids().toStdString();
        return false;
    }
    // Takes the text of the very cell that was found, before the click and Select can change the
    // view. It is set even if Select fails afterwards, so the name alone does not prove a
    // selection.
    chosen.name = CellText(suggestions, recommended.x(), recommended.y());
    ClickCell(suggestions, recommended.x(), recommended.y());
    // The look runs between the click and Select, while the suggestions are still shown with the
    // row chosen; the view is settled first so that it sees the result of the click.
    if (look) {
        Settle();
        look();
    }
    return SelectAndConfirm(pane, std::move(confirm));
}

bool SelectBalancingValve(SChosen& chosen, const QString& reference, int quantity, const SelectionLook& look)
{
    if (!ClickLeftTab(QStringLiteral("Select")) || !ClickGalleryItem(QStringLiteral("Manual balancing valves")))
        return false;
    QWidget* pane = GetMainFrame()->GetLeftPane();
    if (!TypeIntoFieldOfUnit(pane, QStringLiteral("l/h"), QStringLiteral("500")))
        return false;
    // The pressure drop is given once its box is switched on.
    if (!ClickGroupSwitch(FieldOfUnit(pane, QStringLiteral("kPa"))) ||
        !TypeIntoFieldOfUnit(pane, QStringLiteral("kPa"), QStringLiteral("10")))
        return false;
    // The flow and pressure drop must both be in before this click, since the suggestions are
    // worked out from the fields as they stand.
    ClickButton(pane, QStringLiteral("Suggest"));
    // The reference and quantity are captured by value, so the dialog's step owns its copies
    // however long it is kept.
    return PickRecommendedAndSelect(pane, chosen, [reference, quantity](QWidget* dialog) {
        TypeIntoLabelled(dialog, QStringLiteral("First reference:"), reference);
        TypeIntoLabelled(dialog, QStringLiteral("Quantity:"), QString::number(quantity));
        ClickButton(dialog, QStringLiteral("OK"));
    }, look);
}

bool SelectForFlow(const QString& kind, const QString& flow, SChosen& chosen, const SelectionLook& look)
{
    if (!ClickLeftTab(QStringLiteral("Select")) || !ClickGalleryItem(kind))
        return false;
    QWidget* pane = GetMainFrame()->GetLeftPane();
    if (!TypeIntoFieldOfUnit(pane, QStringLiteral("l/h"), flow)) {
        ADD_FAILURE() << "no flow to type\n" << Describe(pane).toStdString();
        return false;
    }
    ClickButton(pane, QStringLiteral("Suggest"));
    Settle();
    // The final true allows any product: the kind comes from the caller, and a kind with no green
    // row still gets its first product selected.
    return PickRecommendedAndSelect(pane, chosen, [](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); }, look,
                                    true);
}

bool SelectRadiatorSet(SChosen& chosen, const SelectionLook& look)
{
    if (!ClickLeftTab(QStringLiteral("Select")) || !ClickGalleryItem(QStringLiteral("Radiator valves")))
        return false;
    QWidget* pane = GetMainFrame()->GetLeftPane();
    if (!TypeIntoFieldOfUnit(pane, QStringLiteral("l/h"), QStringLiteral("100")))
        return false;
    ClickButton(pane, QStringLiteral("Suggest"));
    Settle();
    // Each grid's green row (or its first product when none is green) clicked once, from the top
    // down: a grid below comes with the choice above it.
    std::set<TSpread*> clicked;
    // Each turn reads the grids afresh, because the click of the turn before may have brought up
    // another one. The loop ends when no grid is left that is both unclicked and has a row to
    // pick.
    for (;;) {
        std::vector<TSpread*> grids = ViewGrids();
        // Sorted by position on screen, as the choice above has to be made before the grid that
        // depends on it.
        std::sort(grids.begin(), grids.end(), [](TSpread* a, TSpread* b) {
            return a->mapToGlobal(QPoint(0, 0)).y() < b->mapToGlobal(QPoint(0, 0)).y();
        });
        TSpread* next = nullptr;
        QPoint green;
        for (TSpread* g : grids)
            if (!clicked.count(g) && !(green = RowToPick(g)).isNull()) {
                next = g;
                break;
            }
        if (!next)
            break;
        clicked.insert(next);
        // Keeps the first name picked, that of the topmost grid, and not those of the grids below.
        // Pass in an empty name: one already set is left as it is.
        if (chosen.name.isEmpty())
            chosen.name = CellText(next, green.x(), green.y());
        ClickCell(next, green.x(), green.y());
        Settle();
    }
    // Nothing clicked means that no grid had even a first product, which is reported with the
    // grids' contents before Select is tried.
    if (clicked.empty()) {
        ADD_FAILURE() << "no radiator valve is shown\n" << DescribeViewGrids().toStdString();
        return false;
    }
    if (look)
        look();
    return SelectAndConfirm(pane, [](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); });
}

bool SuggestHeatingVessels()
{
    if (!ClickLeftTab(QStringLiteral("Select")) || !ClickGalleryItem(QStringLiteral("Pressure maintenance")))
        return false;
    QWidget* pane = GetMainFrame()->GetLeftPane();
    // The labels have to match the pane's text to the letter, including the space before the colon
    // in the two temperature labels.
    const std::pair<const char*, const char*> inputs[] = {
        {"Water content [Vs]:", "800"},
        {"Installed power [Qs]:", "50"},
        {"Static height [Hst]:", "12"},
        {"Safety valve response pressure [psvs]:", "3"},
        {"Supply temperature :", "70"},
        {"Return temperature :", "50"},
    };
    // Stops at the first field that cannot be filled, so Suggest is never pressed on a half-filled
    // pane.
    for (const auto& [label, value] : inputs)
        if (!TypeIntoLabelled(pane, QString::fromUtf8(label), QString::fromUtf8(value)))
            return false;
    if (!ChooseInLabelledCombo(pane, QStringLiteral("Norm:"), QStringLiteral("EN 12828")))
        return false;
    ClickButton(pane, QStringLiteral("Suggest"));
    Settle();
    return true;
}

bool SelectHeatingVessel(SChosen& chosen, const SelectionLook& look)
{
    // The second part runs only if the suggestions were asked for, and it needs a green row, as no
    // fallback to another product is allowed here.
    return SuggestHeatingVessels()
           && PickRecommendedAndSelect(GetMainFrame()->GetLeftPane(), chosen,
                                       [](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); }, look);
}

namespace {

// The button on the widget's row, to its right (a picture button beside a field); null.
QAbstractButton* ButtonBeside(QWidget* root, QWidget* widget)
{
    // A null widget gives null, so a caller can pass the result of a field lookup straight in and
    // check only the button.
    if (!widget)
        return nullptr;
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    // Same row means centres less than 8 pixels apart in height: for a field centred at y 100, a
    // button at 107 counts and one at 108 does not. The first match in listing order is taken, not
    // the nearest.
    for (QAbstractButton* b : Visible<QAbstractButton>(root))
        if (std::abs(b->mapToGlobal(b->rect().center()).y() - at.y()) < 8 && b->mapToGlobal(b->rect().center()).x() > at.x())
            return b;
    return nullptr;
}

} // namespace

void InPressureSystemVolume(bool piping, const std::function<void(QWidget*)>& steps,
                            const std::function<void(QWidget*)>& leave)
{
    QWidget* pane = GetMainFrame()->GetLeftPane();
    QAbstractButton* dots = ButtonBeside(pane, LabelledField(pane, QStringLiteral("Water content [Vs]:")));
    if (!dots) {
        ADD_FAILURE() << "no button beside the water content\n" << Describe(pane).toStdString();
        return;
    }
    // The steps may close the dialog themselves, which can also delete it; the guarded pointer
    // then reads null and leave is not called a second time.
    auto close = [&](const QPointer<QWidget>& dialog) {
        if (dialog && dialog->isVisible())
            leave(dialog);
    };
    InWizard([&] { Click(dots); }, [&](QWidget* volume) {
        QPointer<QWidget> outer(volume);
        // Without piping the steps get the volume dialog itself; with it they get the dialog
        // behind the button beside "Additional pipes".
        if (!piping) {
            steps(volume);
        } else {
            QWidget* label = nullptr;
            for (QLabel* l : Visible<QLabel>(volume))
                if (Plain(l->text()) == QStringLiteral("Additional pipes"))
                    label = l;
            // If the label was not found this is null too, and the failure is recorded; the outer
            // dialog is still left below, so it does not stay open.
            QAbstractButton* more = ButtonBeside(volume, label);
            if (!more)
                ADD_FAILURE() << "no Additional piping\n" << Describe(volume).toStdString();
            else
                InWizard([&] { Click(more); }, [&](QWidget* pipes) {
                    QPointer<QWidget> inner(pipes);
                    steps(pipes);
                    close(inner);
                });
        }
        // Runs after the inner dialog has been left, so the two are closed from the inside out.
        close(outer);
    });
}

void AddListGridRows(TSpread* grid, int count)
{
    for (int i = 0; i < count && grid; ++i) {
        // Read again on each turn, since the row just added becomes the last one and carries the
        // picture cell for the next.
        const int last = SSGetMaxRows(grid);
        // The first picture cell of the last row is clicked, and only that one. A null grid does
        // nothing.
        for (int col = 1; col <= SSGetMaxCols(grid); ++col)
            if (grid->Looks().Type(grid->ShownSheet().LookAt(col, last).Type).Type == SS_TYPE_PICTURE) {
                ClickCell(grid, col, last);
                break;
            }
        Settle();
    }
}

std::vector<TSpread*> GridsTopDown(QWidget* root)
{
    std::vector<TSpread*> grids = Visible<TSpread>(root);
    // Ordered by the top edge on screen; grids side by side at the same height come in no fixed
    // order.
    std::sort(grids.begin(), grids.end(), [](TSpread* a, TSpread* b) {
        return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
    });
    return grids;
}

TSpread* ShowBatchGrid(const QString& kind)
{
    if (!ClickLeftTab(QStringLiteral("Select")) || !ClickGalleryItem(kind))
        return nullptr;
    Settle();
    // The check comes before each click, so a batch grid already shown is not clicked away, and a
    // click that leaves no grid gets one more try.
    for (int i = 0; i < 2 && Grids(GetMainFrame()->GetToolsPane()).empty(); ++i) {
        QAbstractButton* batch = FindRibbonButton(QStringLiteral("Batch"));
        if (!batch || !WaitUntilEnabled(batch)) {
            ADD_FAILURE() << "no Batch button to click";
            return nullptr;
        }
        Click(batch);
        Settle();
    }
    std::vector<TSpread*> grids = Grids(GetMainFrame()->GetToolsPane());
    if (grids.empty()) {
        ADD_FAILURE() << "no batch grid is shown\n" << Describe(GetMainFrame()).toStdString();
        return nullptr;
    }
    return grids.front();
}

bool PasteBatchPoints(TSpread* batch, const QString& points)
{
    // The two headings together give the target cell: the column from the first, the row just
    // below the second. With "Reference 1" in column 2 and "(l/h)" in row 3, the paste goes to
    // column 2, row 4.
    const QPoint ref = FindCell(batch, QStringLiteral("Reference 1"));
    const QPoint unit = FindCell(batch, QStringLiteral("(l/h)"));
    if (ref.isNull() || unit.isNull()) {
        ADD_FAILURE() << "the batch grid has no reference or flow column\n" << DescribeGrid(batch).toStdString();
        return false;
    }
    // Filled before the menu is opened so that Paste has its text. What the clipboard held before
    // is lost.
    QGuiApplication::clipboard()->setText(points);
    QMenu* menu = RightClickCell(batch, ref.x(), unit.y() + 1);
    if (!menu || !ChooseInMenu(menu, {QStringLiteral("Paste")})) {
        ADD_FAILURE() << "the batch grid offers no Paste";
        return false;
    }
    Settle();
    return true;
}

TSpread* ShowBalancingValveBatch() { return ShowBatchGrid(QStringLiteral("Manual balancing valves")); }

TSpread* PasteBalancingValveBatch(const QString& points)
{
    TSpread* batch = ShowBalancingValveBatch();
    // A failed paste gives null just as a missing grid does, so the caller has one check to make.
    return batch && PasteBatchPoints(batch, points) ? batch : nullptr;
}

TSpread* ShowArticleList()
{
    if (!ClickLeftTab(QStringLiteral("Results")))
        return nullptr;
    ClickTab(GetMainFrame(), QStringLiteral("Article list"));
    return ViewGridShowing(QStringLiteral("Article list"));
}

TSpread* StationSheet(int stations)
{
    // Picks the sheet by its content: it has a "Loop" cell, and column 2 is filled in row 5 +
    // stations, for example row 9 for four stations. A sheet with too few filled rows is passed
    // over.
    for (TSpread* grid : ViewGrids())
        if (FindCell(grid, QStringLiteral("Loop"), true).y() > 0 && CellText(grid, 2, 5 + stations).size() > 0)
            return grid;
    return nullptr;
}

QWidget* OpenHubSelection(int stations)
{
    if (!ClickLeftTab(QStringLiteral("Select")) || !ClickGalleryItem(QStringLiteral("Sorvane"))) {
        ADD_FAILURE() << "no Sorvane in the Select tab's gallery";
        return nullptr;
    }
    QWidget* pane = GetMainFrame()->GetLeftPane();
    // "Select One" leaves the list at the first real choice: the list opened, one down, Return.
    auto* application = qobject_cast<QComboBox*>(LabelledField(pane, QStringLiteral("Application")));
    if (!application) {
        ADD_FAILURE() << "no Application list\n" << Describe(pane).toStdString();
        return nullptr;
    }
    Click(application);
    // The keys below go to the opened list, so it must be visible before they are sent.
    if (!WaitFor([application] { return application->view()->isVisible(); }, 10000))
        return nullptr;
    QTest::keyClick(application->view(), Qt::Key_Down);
    QTest::keyClick(application->view(), Qt::Key_Return);
    Settle();
    // A different choice is recorded as a failure but does not stop the step; the pane is still
    // returned.
    EXPECT_EQ(application->currentText(), QStringLiteral("Heating"));
    // Zero or less leaves the number of stations as the program set it.
    if (stations > 0) {
        EXPECT_TRUE(ChooseInLabelledCombo(pane, QStringLiteral("Number of stations"), QString::number(stations)));
    }
    // The closed lists hand the keyboard back to the window.
    EXPECT_TRUE(ActivateMainWindow());
    return pane;
}

bool AddInjectionCircuit(const QString& module)
{
    QTreeWidget* tree = ProjectTree();
    bool added = false;
    // The menu choice opens the wizard, so it is handed over as the action and the wizard is
    // worked through in the second function.
    InWizard([&] { ChooseInTreeMenu(tree, FindTreeItem(tree, module), {QStringLiteral("Add Circuit")}); },
             [&](QWidget* wizard) {
                 if (!ChooseScheme(wizard, QStringLiteral("Injection, three-way mixing")))
                     return;
                 const std::vector<TSpread*> grids = Grids(wizard);
                 TSpread* sheet = grids.empty() ? nullptr : grids.front();
                 const std::tuple<const char*, const char*, const char*> inputs[] = {
                     {"Terminal Unit", "Flow", "300"}, {"Terminal Unit", "Dp", "5"}, {"Circuit pipe", "Length", "10"}};
                 // An input whose label is not on the sheet is skipped without a failure of its
                 // own; it shows only if Add then stays disabled.
                 for (const auto& [box, label, value] : inputs)
                     if (const QPoint cell = ValueOfLabel(sheet, QLatin1String(box), QLatin1String(label)); !cell.isNull())
                         TypeIntoCellAndEnd(sheet, cell, QLatin1String(value), Qt::Key_Return);
                 QAbstractButton* add = FindButton(wizard, QStringLiteral("Add"));
                 // Noted before the click: true means that Add could be pressed with these inputs,
                 // not that the circuit was looked up in the tree afterwards.
                 added = add && add->isEnabled();
                 if (added)
                     Click(add);
                 else
                     ADD_FAILURE() << "no Add for the injection circuit\n" << DescribeGrid(sheet).toStdString();
                 Settle();
                 // Leaves the wizard whether or not Add was pressed; the result is already settled
                 // by then.
                 ClickButton(wizard, QStringLiteral("Cancel"));
             });
    Settle();
    return added;
}

} // namespace road
