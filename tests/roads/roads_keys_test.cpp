// The program driven from the keyboard alone: where the focus is after the start, how F6 and
// Ctrl+Tab go round the window's parts, how Tab gets into and out of a grid, Esc in the circuit
// wizard, the field a dialog opens on, and the first roads walked without one mouse event.
#include "roads/roadhelpers.h"
#include "roads/roadsteps.h"

#include "app/lefttabbase.h"
#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "core/database.h"
#include "catalogue/product.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "network/module/hydromod.h"
#include "indsel/views/rviewssel.h"
#include "platform/ui/spread.h"
#include "platform/ui/ssgrid.h"
#include "ui/ribbonex.h"
#include "reports/mypreviewviewex.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

using namespace road;

namespace {

QWidget* Focus() { return QApplication::focusWidget(); }

bool Holds(const QWidget* part, const QWidget* w) { return part && w && (part == w || part->isAncestorOf(w)); }

// The part of the main window that holds the widget: "ribbon", "left pane", "view", or the
// widget's class when it is elsewhere ("none" for no widget).
QString PartOf(const QWidget* w)
{
    CMainFrame* frame = GetMainFrame();
    if (!w)
        return QStringLiteral("none");
    if (Holds(frame->GetRibbonBar(), w))
        return QStringLiteral("ribbon");
    if (Holds(frame->GetLeftPane(), w))
        return QStringLiteral("left pane");
    if (Holds(frame->GetActiveView(), w))
        return QStringLiteral("view");
    return QString::fromLatin1(w->metaObject()->className());
}

// The focused widget for a failing road's message: its class, its text and its part.
std::string NameOfFocus()
{
    QWidget* w = Focus();
    if (!w)
        return "no widget";
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = Plain(b->text());
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        text = e->text();
    return QStringLiteral("%1 '%2' in %3").arg(QString::fromLatin1(w->metaObject()->className()), text, PartOf(w)).toStdString();
}

// Presses the key (with the modifiers) until the focus is where `arrived` says, at most the
// bound times; false when it never got there.
bool PressUntil(int key, Qt::KeyboardModifiers modifiers, const std::function<bool()>& arrived, int bound = 60)
{
    for (int i = 0; i < bound && !arrived(); ++i) {
        Press(key, modifiers);
        Settle();
    }
    return arrived();
}

// Whether the focus is in a grid, where Tab moves between cells and Ctrl+Tab leaves.
bool FocusInGrid()
{
    for (QWidget* w = Focus(); w; w = w->parentWidget())
        if (qobject_cast<TSpread*>(w))
            return true;
    return false;
}

// Tab pressed until the widget (or a child of it) has the focus; Ctrl+Tab out of a grid on the
// way.
bool TabTo(QWidget* target, int bound = 60)
{
    if (!target)
        return false;
    for (int i = 0; i < bound && !Holds(target, Focus()); ++i) {
        Press(Qt::Key_Tab, FocusInGrid() ? Qt::ControlModifier : Qt::NoModifier);
        Settle();
    }
    return Holds(target, Focus());
}

// F6 pressed until the focus is where it enters the part: the ribbon's tabs, the left pane's
// tabs, anywhere in the view.
bool F6To(const QString& part)
{
    const auto arrived = [part] {
        if (part == QLatin1String("ribbon"))
            return Focus() == Ribbon()->GetTabRow();
        if (part == QLatin1String("left pane"))
            return Focus() == GetMainFrame()->GetLeftTabCtrl()->tabBar();
        return PartOf(Focus()) == part;
    };
    return PressUntil(Qt::Key_F6, Qt::NoModifier, arrived, 4);
}

// What is typed into a field that holds a value: all of it selected, then the text.
void TypeOverFocused(const QString& text)
{
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(text);
}

// The switch (check box) in the title of the box that holds the field; null when none.
QCheckBox* GroupSwitchOf(QWidget* field)
{
    for (QWidget* box = field ? field->parentWidget() : nullptr; box; box = box->parentWidget())
        for (QCheckBox* check : box->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
            if (check->isVisible() && check->isEnabled())
                return check;
    return nullptr;
}

// Whether the widget shows whole: nothing of it clipped by the areas it lies in.
bool WholeInItsPane(QWidget* w) { return w && w->isVisible() && w->visibleRegion().boundingRect() == w->rect(); }

// The left pane's tab of the text made the current one by the arrow keys on its tab bar; a tab
// that gives the focus to its page when shown (the Select tab to its first field) is left by F6
// for the bar again. False when no such tab is reached.
bool ArrowToLeftTab(const QString& text)
{
    QTabBar* bar = GetMainFrame()->GetLeftTabCtrl()->tabBar();
    int wanted = -1;
    for (int i = 0; i < bar->count(); ++i)
        if (Plain(bar->tabText(i)) == text)
            wanted = i;
    for (int i = 0; wanted >= 0 && i < 2 * bar->count() && bar->currentIndex() != wanted; ++i) {
        if (Focus() != bar && !F6To(QStringLiteral("left pane")))
            return false;
        Press(bar->currentIndex() < wanted ? Qt::Key_Right : Qt::Key_Left);
        Settle();
    }
    return wanted >= 0 && bar->currentIndex() == wanted;
}

// The ribbon's tab of the name made the shown one by the arrow keys (the focus is on the ribbon's
// tabs already).
bool ArrowToRibbonTab(const QString& name)
{
    CRibbonBar* ribbon = Ribbon();
    const auto shown = [ribbon] { return ribbon->GetActiveCategory() ? Plain(ribbon->GetActiveCategory()->GetName()) : QString(); };
    const int count = int(ribbon->GetVisibleTabs().size());
    if (!PressUntil(Qt::Key_Left, Qt::NoModifier, [&] { return ribbon->GetVisibleTabs().indexOf(ribbon->GetActiveCategory()) == 0; }, count))
        return false;
    return PressUntil(Qt::Key_Right, Qt::NoModifier, [&] { return shown() == name; }, count);
}

// The Menu key on the focused widget: the key, then the context-menu request the window system
// sends with it, at the focused item as the system places it. The menu item of the text is then
// chosen with the arrow keys and Return; false when no menu opened or it lacks the item.
bool MenuKeyAndChoose(const QString& item)
{
    QWidget* focus = Focus();
    if (!focus)
        return false;
    bool opened = false, chosen = false;
    QStringList seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || opened)
            return;
        opened = true;
        poll.stop();
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(menu, Qt::Key_Down);
            if (menu->activeAction() && Plain(menu->activeAction()->text()) == item) {
                chosen = true;
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        for (QAction* a : menu->actions())
            seen << Plain(a->text()) + (a->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    poll.start();
    QTest::keyClick(focus, Qt::Key_Menu);
    const QPoint at = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
    QApplication::sendEvent(focus, &request);
    WaitFor([&] { return opened; }, 10000);
    poll.stop();
    Settle();
    if (opened && !chosen)
        ADD_FAILURE() << "the menu offers: " << seen.join(QStringLiteral(", ")).toStdString();
    if (!opened)
        ADD_FAILURE() << "no menu opened at " << at.x() << "," << at.y() << " of " << NameOfFocus();
    return chosen;
}

// The project tree of the Project tab, found without touching it; null when none.
QTreeWidget* TreeOfProjectTab()
{
    CDlgLTtabctrl* tabs = GetMainFrame()->GetLeftTabCtrl();
    CDlgLeftTabBase* project = tabs ? tabs->GetTabDialog(0) : nullptr;
    return project ? project->findChild<QTreeWidget*>() : nullptr;
}

// The arrow keys in the focused tree until the current item reads as the text.
bool ArrowToTreeItem(QTreeWidget* tree, const QString& text)
{
    const auto on = [&] { return tree->currentItem() && Plain(tree->currentItem()->text(0)) == text; };
    Press(Qt::Key_Home);
    Settle();
    return PressUntil(Qt::Key_Down, Qt::NoModifier, on, 40);
}

// Suggest clicked in the pane, then the first recommended (green) suggestion; false when none
// showed.
bool SuggestAndClickGreen(QWidget* pane)
{
    ClickButton(pane, QStringLiteral("Suggest"));
    Settle();
    const std::vector<TSpread*> grids = ViewGrids();
    const QPoint green = grids.empty() ? QPoint() : FindColouredCell(grids.front(), kRecommendedGreen);
    if (green.isNull())
        return false;
    ClickCell(grids.front(), green.x(), green.y());
    return true;
}

} // namespace

// ---- Where the focus goes ----------------------------------------------------------------------

class RoadKeys : public RoadTest {};

TEST_F(RoadKeys, AfterTheStartTheViewHasTheFocusAndF6OrCtrlTabGoesRoundTheRibbonTheLeftPaneAndTheView)
{
    // The window is activated by the window system after it shows, on a loaded machine a while
    // after the start's last step: the view takes the focus then.
    WaitFor([] { return PartOf(Focus()) == QLatin1String("view"); }, 10000);
    EXPECT_EQ(PartOf(Focus()).toStdString(), "view") << NameOfFocus();
    struct SKey {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::vector<const char*> round;
    };
    const SKey keys[] = {
        {"F6", Qt::Key_F6, Qt::NoModifier, {"ribbon", "left pane", "view"}},
        {"Shift+F6", Qt::Key_F6, Qt::ShiftModifier, {"left pane", "ribbon", "view"}},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, {"ribbon", "left pane", "view"}},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, {"left pane", "ribbon", "view"}},
    };
    for (const SKey& k : keys) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(F6To(QStringLiteral("view"))) << NameOfFocus();
        for (const char* part : k.round) {
            Press(k.key, k.modifiers);
            Settle();
            EXPECT_EQ(PartOf(Focus()).toStdString(), part) << NameOfFocus();
        }
    }

    // In the ribbon: its tabs, the arrows choose one, Down goes into it.
    ASSERT_TRUE(F6To(QStringLiteral("ribbon")));
    EXPECT_EQ(Focus(), Ribbon()->GetTabRow()) << NameOfFocus();
    ASSERT_TRUE(ArrowToRibbonTab(QStringLiteral("Project"))) << "the arrows do not reach the Project tab";
    Press(Qt::Key_Down);
    Settle();
    EXPECT_TRUE(Holds(Ribbon()->GetActiveCategory(), Focus())) << NameOfFocus();
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(Focus())) << NameOfFocus();

    // In the left pane: its tabs, and Tab from the Project tab goes on to the project tree.
    ASSERT_TRUE(F6To(QStringLiteral("left pane")));
    EXPECT_EQ(Focus(), GetMainFrame()->GetLeftTabCtrl()->tabBar()) << NameOfFocus();
    ASSERT_TRUE(ArrowToLeftTab(QStringLiteral("Project")));
    EXPECT_TRUE(TabTo(TreeOfProjectTab(), 10)) << NameOfFocus();
}

namespace {

// The window as it opens on the most common laptop screen (1366 x 768, less the desktop's panel
// and the window's title bar), where the left pane scrolls.
void LaptopSize()
{
    GetMainFrame()->setGeometry(0, 0, 1366, 680);
    Settle();
}

// The active cell of the grid moved with the arrow keys to the cell (the grid has the focus);
// false when a key left it where it was.
bool ArrowToCell(TSpread* grid, QPoint cell)
{
    if (grid->ActiveCol() < 1) {
        Press(Qt::Key_Down);
        Settle();
    }
    for (int i = 0; i < 200 && QPoint(grid->ActiveCol(), grid->ActiveRow()) != cell; ++i) {
        const QPoint before(grid->ActiveCol(), grid->ActiveRow());
        const int key = before.y() != cell.y() ? (before.y() < cell.y() ? Qt::Key_Down : Qt::Key_Up)
                                               : (before.x() < cell.x() ? Qt::Key_Right : Qt::Key_Left);
        Press(key);
        Settle();
        if (QPoint(grid->ActiveCol(), grid->ActiveRow()) == before)
            return false;
    }
    return QPoint(grid->ActiveCol(), grid->ActiveRow()) == cell;
}

// The circuit wizard opened from the tree item's menu (by the mouse), the steps run in it.
bool InWizardOf(const QString& item, const std::function<void(QWidget*)>& steps)
{
    QTreeWidget* tree = ProjectTree();
    return InWizard([&] { ChooseInTreeMenu(tree, FindTreeItem(tree, item), {QStringLiteral("Add Circuit")}); }, steps);
}

// The modal window closed within a short while.
bool Closes(QWidget* window)
{
    QPointer<QWidget> w(window);
    return WaitFor([w] { return !w || !w->isVisible(); }, 5000);
}

} // namespace

TEST_F(RoadKeys, EscClosesTheCircuitWizardOnEitherPanelAsCancelDoes)
{
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Project")));
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Hydronic circuit calculation")));
    Settle();
    struct SCase {
        const char* panel;
        bool chooseScheme;
    } cases[] = {{"the schemes", false}, {"the circuit", true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.panel);
        bool closed = false;
        std::string focus;
        InWizardOf(QStringLiteral("Hydraulic Network"), [&](QWidget* wizard) {
            if (c.chooseScheme && !ChooseScheme(wizard, QStringLiteral("Direct circuit")))
                return;
            focus = NameOfFocus();
            Press(Qt::Key_Escape);
            closed = Closes(wizard);
            if (!closed)
                ClickButton(wizard, QStringLiteral("Cancel"));
        });
        EXPECT_TRUE(closed) << "Esc with the focus on " << focus;
        // As Cancel: the circuit on show is not kept.
        QTreeWidgetItem* network = FindTreeItem(ProjectTree(), QStringLiteral("Hydraulic Network"));
        ASSERT_NE(network, nullptr);
        EXPECT_EQ(network->childCount(), 0);
    }
}

TEST_F(RoadKeys, TabMovesInTheWizardsSheetAndLeavesItFromItsLastCellCtrlTabFromAnyOneSoAddAndCancelAreReached)
{
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Project")));
    ASSERT_TRUE(ClickRibbonButton(QStringLiteral("Hydronic circuit calculation")));
    Settle();
    bool cancelled = false;
    // The module: a direct circuit without terminal unit, which Add takes as it comes.
    InWizardOf(QStringLiteral("Hydraulic Network"), [&](QWidget* wizard) {
        // The steps stop at the first that fails; the wizard is closed in any case.
        [&] {
            if (!ChooseScheme(wizard, QStringLiteral("Direct circuit")))
                return;
            TSpread* sheet = Grids(wizard).front();
            const QPoint length = ValueOfLabel(sheet, QStringLiteral("Primary differential pressure"), QStringLiteral("Flow"));
            ASSERT_FALSE(length.isNull()) << DescribeGrid(sheet).toStdString();

            // Tab goes from cell to cell inside the sheet: from the label to the cells after it.
            ClickCell(sheet, length.x() - 2, length.y());
            ASSERT_TRUE(Holds(sheet, Focus())) << NameOfFocus();
            const QPoint from(sheet->ActiveCol(), sheet->ActiveRow());
            Press(Qt::Key_Tab);
            Settle();
            EXPECT_TRUE(Holds(sheet, Focus())) << NameOfFocus();
            EXPECT_NE(QPoint(sheet->ActiveCol(), sheet->ActiveRow()), from) << "Tab did not move the active cell";

            // Ctrl+Tab leaves it from any cell, for the wizard's next control.
            ClickCell(sheet, length.x(), length.y());
            Press(Qt::Key_Tab, Qt::ControlModifier);
            Settle();
            EXPECT_FALSE(Holds(sheet, Focus())) << NameOfFocus();
            EXPECT_TRUE(Focus() && Focus()->window() == wizard) << NameOfFocus();

            // Tab leaves it from its last cell (End, then Down as far as it goes), and Shift+Tab
            // comes back into it.
            ClickCell(sheet, length.x(), length.y());
            Press(Qt::Key_Return);
            Press(Qt::Key_End);
            PressUntil(Qt::Key_Down, Qt::NoModifier, [] { return false; }, SSGetMaxRows(sheet));
            Press(Qt::Key_Tab);
            Settle();
            EXPECT_FALSE(Holds(sheet, Focus())) << NameOfFocus() << " at " << sheet->ActiveCol() << "," << sheet->ActiveRow()
                                                << " of " << SSGetMaxCols(sheet) << "," << SSGetMaxRows(sheet);
            Press(Qt::Key_Tab, Qt::ShiftModifier);
            Settle();
            EXPECT_TRUE(Holds(sheet, Focus())) << NameOfFocus();

            // The wizard's buttons by Tab: Add keeps the circuit, Cancel ends the wizard.
            ASSERT_TRUE(TabTo(FindButton(wizard, QStringLiteral("Add")))) << NameOfFocus();
            Press(Qt::Key_Space);
            Settle();
            ASSERT_TRUE(TabTo(FindButton(wizard, QStringLiteral("Cancel")))) << NameOfFocus();
            Press(Qt::Key_Space);
            cancelled = Closes(wizard);
        }();
        if (wizard->isVisible())
            ClickButton(wizard, QStringLiteral("Cancel"));
    });
    EXPECT_TRUE(cancelled);
    QTreeWidgetItem* network = FindTreeItem(ProjectTree(), QStringLiteral("Hydraulic Network"));
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->childCount(), 1) << "Add by the keyboard did not keep the module";
}

TEST_F(RoadKeys, TheSelectionsConfirmationOpensOnItsFirstReference)
{
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Manual balancing valves")));
    QWidget* pane = GetMainFrame()->GetLeftPane();
    ASSERT_TRUE(TypeIntoFieldOfUnit(pane, QStringLiteral("l/h"), QStringLiteral("500")));
    ASSERT_TRUE(SuggestAndClickGreen(pane)) << DescribeViewGrids().toStdString();
    std::string focus;
    bool onFirst = false;
    auto step = OnNextModal([&](QWidget* dialog) {
        focus = NameOfFocus();
        onFirst = Focus() && Focus() == LabelledField(dialog, QStringLiteral("First reference:"));
        ClickButton(dialog, QStringLiteral("Cancel"));
    });
    ClickButton(pane, QStringLiteral("Select"));
    ASSERT_TRUE(step->Done());
    EXPECT_TRUE(onFirst) << "the confirmation opened with the focus on " << focus;
}

TEST_F(RoadKeys, EveryControlOfTheSelectionPaneTabbedToIsScrolledIntoView)
{
    LaptopSize();
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Manual balancing valves")));
    QWidget* pane = GetMainFrame()->GetLeftPane();
    QWidget* flow = FieldOfUnit(pane, QStringLiteral("l/h"));
    ASSERT_NE(flow, nullptr);
    Click(flow);
    ASSERT_TRUE(ClickGroupSwitch(FieldOfUnit(pane, QStringLiteral("kPa"))));
    Click(flow);
    ASSERT_TRUE(GetDlgLeftTabSelManager()->GetVScrollBar()->isVisible()) << "the pane does not scroll at this size";
    // Round the pane's controls, forwards and back, each one shown when it has the focus.
    QStringList hidden;
    int visited = 0;
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        for (int i = 0; i < 60; ++i) {
            Press(Qt::Key_Tab, modifiers);
            Settle();
            QWidget* w = Focus();
            if (!Holds(pane, w))
                break;
            ++visited;
            if (!WholeInItsPane(w))
                hidden << QString::fromStdString(NameOfFocus());
        }
        Click(flow);
    }
    EXPECT_GT(visited, 5);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(u'\n').toStdString();
}

// Suggest and Select lie below the selection's fields, out of view in a laptop's window a little
// lower than the usual: Tab from the top of the pane to each brings it into view, the pane
// scrolled by the focus alone.
TEST_F(RoadKeys, SuggestAndSelectTabbedToFromTheTopOfTheScrolledPaneAreScrolledIntoView)
{
    LaptopSize();
    ASSERT_TRUE(ClickLeftTab(QStringLiteral("Select")));
    ASSERT_TRUE(ClickGalleryItem(QStringLiteral("Manual balancing valves")));
    QWidget* pane = GetMainFrame()->GetLeftPane();
    ASSERT_TRUE(TypeIntoFieldOfUnit(pane, QStringLiteral("l/h"), QStringLiteral("500")));
    ASSERT_TRUE(ClickGroupSwitch(FieldOfUnit(pane, QStringLiteral("kPa"))));
    ASSERT_TRUE(TypeIntoFieldOfUnit(pane, QStringLiteral("kPa"), QStringLiteral("10")));
    QScrollBar* bar = GetDlgLeftTabSelManager()->GetVScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "the pane does not scroll at this size";
    // From the top of the pane, Suggest and Select out of view.
    const auto fromTheTop = [&] {
        bar->setValue(bar->minimum());
        Settle();
        QWidget* first = FieldOfUnit(pane, QStringLiteral("l/h"));
        first->setFocus(Qt::MouseFocusReason);
        Settle();
    };
    for (const char* name : {"Suggest", "Select"}) {
        SCOPED_TRACE(name);
        if (QLatin1String(name) == QLatin1String("Select")) {
            // Select is enabled by a suggestion chosen.
            ASSERT_TRUE(SuggestAndClickGreen(pane)) << DescribeViewGrids().toStdString();
            Settle();
        }
        QAbstractButton* button = FindButton(pane, QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        fromTheTop();
        // The laptop's window made lower (the desktop's panels, a taller output pane) until the
        // button lies below what the pane shows at its top.
        for (int height = GetMainFrame()->height(); WholeInItsPane(button) && height > 420; height -= 20) {
            GetMainFrame()->setGeometry(0, 0, 1366, height - 20);
            Settle();
            fromTheTop();
        }
        ASSERT_FALSE(WholeInItsPane(button)) << name << " shows whole at the top of the pane: nothing to scroll; the pane at " << bar->value() << " of "
                                            << bar->maximum() << ", the button at "
                                            << button->mapTo(pane, QPoint()).y() << " in a pane " << pane->height()
                                            << " high, the manager " << GetDlgLeftTabSelManager()->height() << " at " << GetDlgLeftTabSelManager()->mapTo(pane, QPoint()).y();
        ASSERT_TRUE(ActivateMainWindow());
        ASSERT_TRUE(TabTo(button)) << NameOfFocus();
        EXPECT_TRUE(WholeInItsPane(button)) << name << " has the focus out of view in a window "
                                            << GetMainFrame()->height() << " high; the pane at " << bar->value() << " of "
                                            << bar->maximum() << ", the button at "
                                            << button->mapTo(pane, QPoint()).y() << " in a pane " << pane->height()
                                            << " high";
    }
}

// ---- Shortcuts and mnemonics ------------------------------------------------------------------

namespace {

// The texts of the window's visible labels, joined: what the user reads in it.
QString TipLabelTexts(QWidget* window)
{
    QStringList texts;
    for (QLabel* l : Visible<QLabel>(window))
        texts << l->text();
    return texts.join(u'|');
}

} // namespace

// The shortcuts the commands' texts give: Ctrl+Shift+P the password, Ctrl+P the print window.
TEST_F(RoadKeys, CtrlShiftPAsksForThePasswordAndCtrlPOpensThePrintWindow)
{
    SChosen valve;
    ASSERT_TRUE(SelectBalancingValve(valve));
    ASSERT_TRUE(ActivateMainWindow());
    QString shown;
    auto password = OnNextModal([&](QWidget* dialog) {
        shown = QString::fromLatin1(dialog->metaObject()->className());
        Press(Qt::Key_Escape);
    });
    Press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(password->Done(5000)) << "Ctrl+Shift+P opened nothing";
    EXPECT_EQ(shown.toStdString(), "CDlgPassword");
    Settle();
    ASSERT_TRUE(ActivateMainWindow());
    Press(Qt::Key_P, Qt::ControlModifier);
    Settle();
    QWidget* print = FindWindow(QStringLiteral("Print"));
    ASSERT_NE(print, nullptr) << "Ctrl+P opened no print window";
    EXPECT_TRUE(print->isVisible());
    ClickButton(print, QStringLiteral("Close"));
}

// The print preview's buttons by their Alt+letter: Zoom In and Out, the one/two-page switch,
// Next and Previous Page, Close.
TEST_F(RoadKeys, ThePrintPreviewsButtonsWorkByTheirAltLetters)
{
    SChosen valve, vessel, valve2;
    ASSERT_TRUE(SelectBalancingValve(valve));
    ASSERT_TRUE(SelectHeatingVessel(vessel));
    ASSERT_TRUE(SelectBalancingValve(valve2, QStringLiteral("Riser B"), 3));
    ASSERT_TRUE(ClickApplicationMenu({QStringLiteral("Print"), QStringLiteral("Print")}));
    QWidget* print = FindWindow(QStringLiteral("Print"));
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(ChooseInLabelledCombo(print, QStringLiteral("Printing output"), QStringLiteral("Selected products")));
    if (QAbstractButton* all = FindButton(print, QStringLiteral("Select all")))
        Click(all);
    ClickButton(print, QStringLiteral("Preview"));
    ASSERT_TRUE(WaitFor([] { return FindWindow(QStringLiteral("Print Preview")) != nullptr; }, 20000));
    QPointer<CMyPreviewViewEx> preview = qobject_cast<CMyPreviewViewEx*>(FindWindow(QStringLiteral("Print Preview")));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(ActivateWindow(preview));
    Settle();
    QPrintPreviewWidget* pages = preview->GetPreviewWidget();
    const auto press = [&](int key) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : preview.data(), key, Qt::AltModifier);
        Settle();
    };

    const qreal fit = pages->zoomFactor();
    press(Qt::Key_I);
    EXPECT_GT(pages->zoomFactor(), fit) << "Alt+I did not zoom in";
    const qreal in = pages->zoomFactor();
    press(Qt::Key_O);
    EXPECT_LT(pages->zoomFactor(), in) << "Alt+O did not zoom out";

    ASSERT_EQ(preview->GetPagesShown(), 1);
    press(Qt::Key_T);
    EXPECT_EQ(preview->GetPagesShown(), 2) << "Alt+T did not show two pages";
    // The switch now reads "&One Page": its letter stays with Zoom Out, before it in the strip.
    const qreal two = pages->zoomFactor();
    press(Qt::Key_O);
    EXPECT_LT(pages->zoomFactor(), two) << "Alt+O did not zoom out";
    EXPECT_EQ(preview->GetPagesShown(), 2);
    // Back to one page by the mouse.
    QWidget* toggle = nullptr;
    for (QToolBar* bar : preview->findChildren<QToolBar*>())
        if (QWidget* w = bar->widgetForAction(preview->GetButton(CMyPreviewViewEx::ID_PREVIEW_NUMPAGE)))
            toggle = w;
    ASSERT_NE(toggle, nullptr);
    Click(toggle);
    Settle();
    ASSERT_EQ(preview->GetPagesShown(), 1);
    if (pages->pageCount() > 1) {
        const int first = pages->currentPage();
        press(Qt::Key_N);
        EXPECT_EQ(pages->currentPage(), first + 1) << "Alt+N did not show the next page";
        press(Qt::Key_V);
        EXPECT_EQ(pages->currentPage(), first) << "Alt+V did not show the previous page";
    } else {
        ADD_FAILURE() << "the preview has one page: Next and Previous are not tried";
    }

    press(Qt::Key_C);
    EXPECT_TRUE(WaitFor([&] { return !preview || !preview->isVisible(); }, 5000)) << "Alt+C did not close the preview";
    if (preview)
        preview->close();
    if (QWidget* still = FindWindow(QStringLiteral("Print")))
        ClickButton(still, QStringLiteral("Close"));
}

// The tip of the day by its Alt+letters: Next Tip shows another tip, Show Tips on StartUp ticks
// its box off, Close closes it and keeps that.
TEST_F(RoadKeys, TheTipOfTheDayWorksByItsAltLetters)
{
    ASSERT_TRUE(ClickRibbonTab(QStringLiteral("Home")));
    QString before, after;
    bool wasChecked = false, isChecked = false, closed = false;
    InWizard([] { ClickRibbonButton(QStringLiteral("Tip of the day")); }, [&](QWidget* tip) {
        Settle();
        QCheckBox* box = Visible<QCheckBox>(tip).empty() ? nullptr : Visible<QCheckBox>(tip).front();
        if (!box) {
            ADD_FAILURE() << Describe(tip).toStdString();
            return;
        }
        before = TipLabelTexts(tip);
        // A button's letter clicks it as a short press does: a moment after the key.
        Press(Qt::Key_N, Qt::AltModifier);
        WaitFor([&] { return TipLabelTexts(tip) != before; }, 3000);
        after = TipLabelTexts(tip);
        wasChecked = box->isChecked();
        Press(Qt::Key_S, Qt::AltModifier);
        WaitFor([&] { return box->isChecked() != wasChecked; }, 3000);
        isChecked = box->isChecked();
        Press(Qt::Key_C, Qt::AltModifier);
        closed = Closes(tip);
        if (!closed)
            ClickButton(tip, QStringLiteral("Close"));
    });
    EXPECT_NE(before, after) << "Alt+N showed no other tip: " << after.toStdString();
    EXPECT_NE(wasChecked, isChecked) << "Alt+S did not tick the box";
    EXPECT_TRUE(closed) << "Alt+C did not close the tip";
}

// The visual-style menu at the end of the ribbon's tabs, reached by F6 and Tab and opened by
// Space: each of its items is chosen by its underlined letter.
TEST_F(RoadKeys, TheStyleMenusItemsAreChosenByTheirLetters)
{
    ASSERT_TRUE(ActivateMainWindow());
    ASSERT_TRUE(F6To(QStringLiteral("ribbon"))) << NameOfFocus();
    QAbstractButton* style = FindButton(Ribbon(), QStringLiteral("Style"));
    ASSERT_NE(style, nullptr);
    ASSERT_TRUE(TabTo(style, 80)) << NameOfFocus();
    const struct {
        int key;
        int look;
    } items[] = {{Qt::Key_S, 217}, {Qt::Key_L, 216}, {Qt::Key_T, 218}, {Qt::Key_B, 215}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.look);
        // The closed menu gives the window its activation back, on a loaded machine a while later.
        WaitFor([] { return Focus() != nullptr; }, 5000);
        ASSERT_TRUE(Holds(style, Focus()) || TabTo(style, 80)) << NameOfFocus();
        // The menu runs its own loop: the letter is pressed in it once it shows.
        bool opened = false;
        QTimer letter;
        letter.setInterval(20);
        QObject::connect(&letter, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->isVisible()) {
                letter.stop();
                opened = true;
                QTest::keyClick(menu, Qt::Key(item.key));
            }
        });
        letter.start();
        Press(Qt::Key_Space);
        WaitFor([&] { return opened && !QApplication::activePopupWidget(); }, 5000);
        letter.stop();
        EXPECT_TRUE(opened) << "Space opened no menu";
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        Settle();
        EXPECT_EQ(GetMainFrame()->GetApplicationLook(), item.look);
    }
}

// ---- The first roads by the keyboard alone --------------------------------------------------------

namespace {

// In the circuit wizard on its schemes, with the focus on their sheet: the scheme of the category
// chosen by the arrows, then Ctrl+Tab out of the sheet and Tab to Next, pressed; false (with a
// failure) when a step could not be done.
bool ChooseSchemeByKeys(QWidget* wizard, const QString& category)
{
    const std::vector<TSpread*> grids = Grids(wizard);
    TSpread* schemes = grids.empty() ? nullptr : grids.front();
    const QPoint picture = schemes ? SchemePicture(schemes, category) : QPoint();
    if (picture.isNull() || !Holds(schemes, Focus())) {
        ADD_FAILURE() << "no scheme sheet with the focus, or no \"" << category.toStdString() << "\": " << NameOfFocus();
        return false;
    }
    if (!ArrowToCell(schemes, picture)) {
        ADD_FAILURE() << "the arrows do not reach the scheme at " << picture.x() << "," << picture.y();
        return false;
    }
    Press(Qt::Key_Tab, Qt::ControlModifier);
    Settle();
    QAbstractButton* next = FindButton(wizard, QStringLiteral("Next >>"));
    if (!next || !next->isEnabled() || !TabTo(next)) {
        ADD_FAILURE() << "Next is not reached or not enabled after the scheme: " << NameOfFocus();
        return false;
    }
    Press(Qt::Key_Space);
    Settle();
    return true;
}

// In the wizard's circuit sheet (the focus in it): the value cell reached by the arrows, edited
// (F2, all of it selected) into the text, Return.
bool TypeIntoWizardCell(TSpread* sheet, QPoint cell, const QString& text)
{
    if (cell.isNull() || !ArrowToCell(sheet, cell)) {
        ADD_FAILURE() << "the arrows do not reach the cell " << cell.x() << "," << cell.y();
        return false;
    }
    Press(Qt::Key_F2);
    Settle();
    TypeOverFocused(text);
    Press(Qt::Key_Return);
    Settle();
    return true;
}

// In the wizard: Tab to the button of the text and Space; false when Tab does not reach it.
bool PressWizardButton(QWidget* wizard, const QString& text)
{
    QAbstractButton* button = FindButton(wizard, text);
    if (!button || !button->isEnabled() || !TabTo(button)) {
        ADD_FAILURE() << "the wizard's \"" << text.toStdString() << "\" is not reached by Tab: " << NameOfFocus();
        return false;
    }
    Press(Qt::Key_Space);
    Settle();
    return true;
}

// The Menu key on the tree's item of the text (reached by the arrows), "Add Circuit" chosen and
// the wizard that opens run through the steps; false when a part did not happen.
bool WizardByMenuKey(QTreeWidget* tree, const QString& item, const std::function<void(QWidget*)>& steps)
{
    if (!TabTo(tree) || !ArrowToTreeItem(tree, item)) {
        ADD_FAILURE() << "the tree's \"" << item.toStdString() << "\" is not reached: " << NameOfFocus();
        return false;
    }
    auto wizard = OnNextModal([&](QWidget* w) {
        steps(w);
        if (w->isVisible()) {
            ADD_FAILURE() << "the wizard was left open";
            ClickButton(w, QStringLiteral("Cancel"));
        }
    });
    if (!MenuKeyAndChoose(QStringLiteral("Add Circuit"))) {
        ADD_FAILURE() << "no \"Add Circuit\" in the menu of \"" << item.toStdString() << "\"";
        return false;
    }
    return wizard->Done() && ActivateMainWindow();
}

} // namespace

class RoadKeyboard : public RoadTest {};

TEST_F(RoadKeyboard, AValveSelectedAndACircuitAddedWithTheWizardThenSavedWithoutTheMouse)
{
    LaptopSize();
    WaitFor([] { return PartOf(Focus()) == QLatin1String("view"); }, 10000);
    ASSERT_EQ(PartOf(Focus()).toStdString(), "view") << NameOfFocus();
    QWidget* pane = GetMainFrame()->GetLeftPane();

    // The Select tab, on the manual balancing valves: Flow 500, the Dp box on with 10, Suggest.
    ASSERT_TRUE(F6To(QStringLiteral("left pane"))) << NameOfFocus();
    ASSERT_TRUE(ArrowToLeftTab(QStringLiteral("Select")));
    QWidget* flow = FieldOfUnit(pane, QStringLiteral("l/h"));
    ASSERT_TRUE(TabTo(flow)) << NameOfFocus();
    TypeOverFocused(QStringLiteral("500"));
    QWidget* dp = FieldOfUnit(pane, QStringLiteral("kPa"));
    QCheckBox* dpBox = GroupSwitchOf(dp);
    ASSERT_TRUE(TabTo(dpBox)) << NameOfFocus();
    Press(Qt::Key_Space);
    Settle();
    ASSERT_TRUE(dpBox->isChecked());
    ASSERT_TRUE(TabTo(dp)) << NameOfFocus();
    TypeOverFocused(QStringLiteral("10"));
    QAbstractButton* suggest = FindButton(pane, QStringLiteral("Suggest"));
    ASSERT_TRUE(TabTo(suggest)) << NameOfFocus();
    EXPECT_TRUE(WholeInItsPane(suggest)) << "Suggest has the focus out of view";
    Press(Qt::Key_Space);
    Settle();

    // The suggestions, in the view: the arrows to the green one.
    ASSERT_TRUE(F6To(QStringLiteral("view"))) << NameOfFocus();
    const std::vector<TSpread*> grids = ViewGrids();
    ASSERT_FALSE(grids.empty()) << "no suggestions";
    TSpread* suggestions = grids.front();
    ASSERT_TRUE(Holds(suggestions, Focus()) || TabTo(suggestions)) << NameOfFocus();
    const QPoint green = FindColouredCell(suggestions, kRecommendedGreen);
    ASSERT_FALSE(green.isNull()) << DescribeViewGrids().toStdString();
    const QString name = CellText(suggestions, green.x(), green.y());
    // The highlighted row follows the arrows; Space chooses it.
    auto* results = GetMainFrame()->GetActiveView()->findChild<CRViewSSelSS*>();
    if (!results)
        results = dynamic_cast<CRViewSSelSS*>(GetMainFrame()->GetActiveView());
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(PressUntil(Qt::Key_Down, Qt::NoModifier, [&] { return results->GetFocusRow() == green.y(); }, 40)
                || PressUntil(Qt::Key_Up, Qt::NoModifier, [&] { return results->GetFocusRow() == green.y(); }, 40))
        << "the arrows do not reach the green row " << green.y() << ", at " << results->GetFocusRow();
    Press(Qt::Key_Space);
    Settle();

    // Select, back in the pane, and the confirmation: it opens on the first reference.
    ASSERT_TRUE(F6To(QStringLiteral("left pane"))) << NameOfFocus();
    QAbstractButton* select = FindButton(pane, QStringLiteral("Select"));
    ASSERT_TRUE(TabTo(select)) << NameOfFocus();
    EXPECT_TRUE(WholeInItsPane(select)) << "Select has the focus out of view";
    ASSERT_TRUE(select->isEnabled()) << "the green suggestion reached by the arrows is not chosen";
    auto confirm = OnNextModal([](QWidget* dialog) {
        QWidget* first = LabelledField(dialog, QStringLiteral("First reference:"));
        EXPECT_EQ(Focus(), first) << "the confirmation opened on " << NameOfFocus();
        if (!TabTo(first))
            return;
        TypeOverFocused(QStringLiteral("Riser K"));
        EXPECT_TRUE(TabTo(LabelledField(dialog, QStringLiteral("Quantity:")))) << NameOfFocus();
        TypeOverFocused(QStringLiteral("2"));
        EXPECT_TRUE(TabTo(FindButton(dialog, QStringLiteral("OK")))) << NameOfFocus();
        Press(Qt::Key_Space);
    });
    Press(Qt::Key_Space);
    ASSERT_TRUE(confirm->Done());
    Settle();
    // The main window active again, as the desktop makes it when the dialog goes.
    ASSERT_TRUE(ActivateMainWindow());

    auto* table = dynamic_cast<CTable*>(Project()->Get(QStringLiteral("REGVALV_TAB")).MP);
    ASSERT_TRUE(table && table->GetItemCount() == 1) << "no valve stored";
    auto* stored = dynamic_cast<CDS_SSelBv*>(table->GetFirst().MP);
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored->GetQ() * 3600.0, 0.5, 1e-6);
    EXPECT_EQ(stored->GetpSelInfos()->GetReference(0).toStdString(), "Riser K");
    EXPECT_EQ(stored->GetpSelInfos()->GetQuantity(), 2);
    const auto* product = dynamic_cast<const CDB_Product*>(stored->GetProductIDPtr().MP);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->GetName().toStdString(), name.toStdString());

    // The Results tab lists its article.
    ASSERT_TRUE(F6To(QStringLiteral("left pane"))) << NameOfFocus();
    ASSERT_TRUE(ArrowToLeftTab(QStringLiteral("Results")));
    Settle();
    bool listed = false;
    for (TSpread* g : ViewGrids())
        listed = listed || !FindCell(g, product->GetArtNum(), true).isNull();
    EXPECT_TRUE(listed) << product->GetArtNum().toStdString() << "\n" << DescribeViewGrids().toStdString();

    // The network: the Project tab's "Hydronic circuit calculation", from the ribbon's tabs.
    ASSERT_TRUE(F6To(QStringLiteral("ribbon"))) << NameOfFocus();
    ASSERT_TRUE(ArrowToRibbonTab(QStringLiteral("Project")));
    Press(Qt::Key_Down);
    Settle();
    ASSERT_TRUE(TabTo(FindRibbonButton(QStringLiteral("Hydronic circuit calculation")))) << NameOfFocus();
    Press(Qt::Key_Space);
    Settle();

    // The module, then a circuit in it, each by the tree's menu and the wizard.
    ASSERT_TRUE(F6To(QStringLiteral("left pane"))) << NameOfFocus();
    ASSERT_TRUE(ArrowToLeftTab(QStringLiteral("Project")));
    QTreeWidget* tree = TreeOfProjectTab();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(WizardByMenuKey(tree, QStringLiteral("Hydraulic Network"), [](QWidget* wizard) {
        if (ChooseSchemeByKeys(wizard, QStringLiteral("Direct circuit")) && PressWizardButton(wizard, QStringLiteral("Add")))
            PressWizardButton(wizard, QStringLiteral("Cancel"));
    }));
    QTreeWidgetItem* network = FindTreeItem(tree, QStringLiteral("Hydraulic Network"));
    ASSERT_TRUE(network && network->childCount() == 1) << "the module was not added";
    const QString module = Plain(network->child(0)->text(0));
    ASSERT_TRUE(WizardByMenuKey(tree, module, [](QWidget* wizard) {
        if (!ChooseSchemeByKeys(wizard, QStringLiteral("Direct circuit")))
            return;
        TSpread* sheet = Grids(wizard).front();
        if (!Holds(sheet, Focus()) && !TabTo(sheet)) {
            ADD_FAILURE() << "the circuit sheet is not reached: " << NameOfFocus();
            return;
        }
        if (TypeIntoWizardCell(sheet, ValueOfLabel(sheet, QStringLiteral("Terminal Unit"), QStringLiteral("Flow")), QStringLiteral("300"))
            && TypeIntoWizardCell(sheet, ValueOfLabel(sheet, QStringLiteral("Terminal Unit"), QStringLiteral("Dp")), QStringLiteral("5"))
            && TypeIntoWizardCell(sheet, ValueOfLabel(sheet, QStringLiteral("Circuit pipe"), QStringLiteral("Length")), QStringLiteral("10"))) {
            if (PressWizardButton(wizard, QStringLiteral("Add")))
                PressWizardButton(wizard, QStringLiteral("Cancel"));
        }
    }));
    QTreeWidgetItem* moduleItem = FindTreeItem(tree, module);
    ASSERT_TRUE(moduleItem && moduleItem->childCount() == 1) << "the circuit was not added";
    // Stored with the flow typed.
    CTable* piping = Project()->GetTable(QStringLiteral("PIPING_TAB"));
    auto* riser = piping ? dynamic_cast<CDS_HydroMod*>(piping->GetFirst().MP) : nullptr;
    ASSERT_NE(riser, nullptr);
    auto* circuit = dynamic_cast<CDS_HydroMod*>(riser->GetFirst().MP);
    ASSERT_NE(circuit, nullptr);
    EXPECT_NEAR(circuit->GetQ() * 3600000.0, 300.0, 1e-3);

    // Save: Ctrl+S asks for the name, typed into the field the file dialog opens on.
    const QString path = Documents() + QStringLiteral("/Keys.wbl");
    auto save = OnNextModal([&path](QWidget*) {
        EXPECT_TRUE(qobject_cast<QLineEdit*>(Focus())) << "the file dialog opened on " << NameOfFocus();
        TypeOverFocused(path);
        Press(Qt::Key_Return);
    });
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(save->Done());
    Settle();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(Frame()->isWindowModified());
}
