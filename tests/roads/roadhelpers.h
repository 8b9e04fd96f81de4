#pragma once
// The road suite's helpers: Tarvello brought up as its main does, in a home of its own, and a
// user's hands on its window. Each road drives the window only as a person does (QTest clicks
// and keys on visible widgets, found by their text, tool tip or position) and reads what the
// person sees or what was stored or written; nothing here calls a handler or sets a member.
//
// Modal windows (message boxes, file dialogs, the program's own dialogs, context menus) block
// the click that opens them, so they are answered by a step queued before that click: the step
// waits, in the modal window's own event loop, for the next modal window that was not there when
// it was queued, and acts on it with clicks and keys. A queued step that never found its window
// fails the test when the road checks it (CModalStep::Done) or at the end of the road.
//
// Failures are GoogleTest failures (ADD_FAILURE); a finder that finds nothing returns null.

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

class CKelDatastruct;
class CMainFrame;
class CQuorraApp;
class CRibbonBar;
class CRibbonCategory;
class QAbstractButton;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TSpread;

namespace road {

// ---- Waiting -------------------------------------------------------------------------------
// Runs the event loop until done() holds; false when it did not within the bound. The bound
// only ends a hang: no road depends on how long anything takes.
bool WaitFor(const std::function<bool()>& done, int boundMs = 60000);
// Lets posted events and zero timers run (a few rounds of the event loop), then notes every raw
// text key ("IDS_...") the shown windows show (RawKeysShown).
void Settle();
// The raw text keys the shown windows showed since the road began, each with the kind of widget
// it was in ("QLabel: IDS_X"); a road ends with none.
QStringList& RawKeysShown();
// Waits (a bounded while) until the widget is enabled, as the program's idle pass brings its
// command states up to date; false when it stays disabled. The click helpers wait so.
bool WaitUntilEnabled(QWidget* widget);

// ---- Finding -------------------------------------------------------------------------------
// A text as a person reads it: without '&' mnemonics, line breaks as blanks, trimmed.
QString Plain(const QString& text);
// The visible widgets of a type under the root (itself included), in tree order.
template <class T>
std::vector<T*> Visible(QWidget* root);
// The visible, enabled or not, button under the root whose text (or, failing that, tool tip
// title) reads as the text; null when none.
QAbstractButton* FindButton(QWidget* root, const QString& text);
// The visible top-level window (dialog or main window) whose title reads as the text; null.
QWidget* FindWindow(const QString& title);
// The modal window on top now; null when none.
QWidget* ActiveModal();

// ---- Hands ---------------------------------------------------------------------------------
// A left click at a point of the widget (its centre by default), and a double click.
void Click(QWidget* widget, QPoint at = QPoint(-1, -1));
void DoubleClick(QWidget* widget, QPoint at = QPoint(-1, -1));
// A right click at the point: the press and release, then the context-menu request the window
// system delivers with them (which QTest's mouse events alone do not make).
void RightClick(QWidget* widget, QPoint at = QPoint(-1, -1));
// Clicks the visible, enabled button with the text under the root; fails when none.
void ClickButton(QWidget* root, const QString& text);
// The main window made the active one, as the desktop makes it when the user clicks its title
// bar (the offscreen screen activates no window by itself); false when it did not become active.
bool ActivateMainWindow();
// The same for another top-level window (a dialog shown again after a question it asked).
bool ActivateWindow(QWidget* window);
// Text typed into the widget that has the keyboard focus, and one key pressed there.
void Type(const QString& text);
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks the edit that follows the label (same row, to its right, or else just below it),
// selects what it holds and types the text; false when no such edit is shown.
bool TypeIntoLabelled(QWidget* root, const QString& label, const QString& text);
// The edit a label names, as TypeIntoLabelled finds it; null when none.
QWidget* LabelledField(QWidget* root, const QString& label);
// Turns of the mouse wheel over the middle of the widget: down (towards the user) for positive
// notches, as the window system would send them to the widget under the pointer.
void WheelOver(QWidget* w, int notchesDown);
// The same turns as the window system delivers them: a turn the widget leaves unused goes on to
// the windows it lies in (WheelOver's stays with the widget).
void TurnWheelOver(QWidget* w, int notchesDown);
// The edit just before a unit label on its row ("l/h", "kPa"); null when none. Typing into it
// as TypeIntoLabelled does.
QWidget* FieldOfUnit(QWidget* root, const QString& unit);
bool TypeIntoFieldOfUnit(QWidget* root, const QString& unit, const QString& text);
// Clicks the switch (check box) in the title of the box that holds the field; false when none.
bool ClickGroupSwitch(QWidget* field);
// Opens the combo box that follows the label and clicks the item that reads as the text.
bool ChooseInLabelledCombo(QWidget* root, const QString& label, const QString& item);

// ---- The ribbon ----------------------------------------------------------------------------
CRibbonBar* Ribbon();
// Clicks the category's tab; the category, null when no such tab is shown.
CRibbonCategory* ClickRibbonTab(const QString& name);
// The visible element button of the shown category (a collapsed panel is opened first) whose
// text or tool tip title reads as the text; null when none.
QAbstractButton* FindRibbonButton(const QString& textOrTip);
// Clicks it; false when it is not shown. A modal window it opens must have its step queued.
bool ClickRibbonButton(const QString& textOrTip);
// Clicks the item of a gallery of the shown category whose tool tip reads as the text (in the
// panel, or else in the gallery's drop-down); false when no gallery shows it.
bool ClickGalleryItem(const QString& tip);
// Opens the application menu and clicks the item at the path: an element of the menu, or an
// element then one of the sub-items it shows when the pointer rests on it. False when an item
// of the path is not shown or stays disabled; the menu is closed then.
bool ClickApplicationMenu(const QStringList& path);
// Opens the application menu and clicks the recent file of the right column whose name (as
// listed, "1 Name.wbl") ends with the file name; false when it is not listed.
bool ClickRecentFile(const QString& fileName);
// The recent files the application menu lists, as shown.
QStringList RecentFiles();
// The texts of the application menu's elements (its left column and bottom buttons), and of the
// sub-items an element shows; read with the menu open, which is closed again.
QStringList ApplicationMenuItems();
// Whether the menu's element of the path's first item, and the sub-item of its second, are
// enabled (after the idle pass had its chance); read with the menu open, which is closed again.
// elementEnabled false when the element is not shown.
void ApplicationMenuItemState(const QStringList& path, bool* elementEnabled, bool* itemEnabled);
QStringList ApplicationMenuSubItems(const QString& item);
// The application menu's sub-items (name and description) that their buttons do not show whole
// as each element with sub-items is hovered, and the menu past the screen; empty when all show.
QStringList CutApplicationMenuTexts();

// Clicks the launch button of the shown category's panel of the name (a collapsed panel is
// opened first); false, with a failure, when the panel or its launcher is not shown.
bool ClickPanelLauncher(const QString& name);

// ---- The left pane -------------------------------------------------------------------------
// Clicks the left pane's tab with the text ("Project", "Selection", "Results", "Info"); false
// when none is shown.
bool ClickLeftTab(const QString& text);

// Clicks the tab with the text on a visible tab bar under the root (a view's sheets, a dialog's
// pages); false when none shows it.
bool ClickTab(QWidget* root, const QString& text);

// ---- Trees ---------------------------------------------------------------------------------
// The first shown item (expanded parents only) whose text in column 0 reads as the text.
QTreeWidgetItem* FindTreeItem(QTreeWidget* tree, const QString& text);
// Walks the path from the tree's top as a person does: each item clicked, and opened with the
// Right key when the path goes on below it. The last item, null when one is not shown.
QTreeWidgetItem* OpenTreePath(QTreeWidget* tree, const QStringList& path);
// Clicks an item at its rectangle (scrolled into view first), double-clicks it, right-clicks it.
void ClickTreeItem(QTreeWidget* tree, QTreeWidgetItem* item);
void DoubleClickTreeItem(QTreeWidget* tree, QTreeWidgetItem* item);
// Right-clicks the item and clicks the context menu's item at the path (sub-menus opened by
// hovering); false when the menu did not open or lacks the item.
bool ChooseInTreeMenu(QTreeWidget* tree, QTreeWidgetItem* item, const QStringList& path);
// The check box of a tree item with the plain check-box style (scrolled into view first), in
// viewport coordinates.
QPoint ItemCheckBox(QTreeWidget* tree, QTreeWidgetItem* item);
// The first item anywhere in the tree (collapsed parents too) that reads as the text; null when none.
QTreeWidgetItem* FindAnyItem(QTreeWidget* tree, const QString& text);
// The visible tree under the root that holds an item reading as the text; null when none.
QTreeWidget* TreeListing(QWidget* root, const QString& text);
// Clicks the item at the path of the open pop-up menu (opened by a right click); false when it
// lacks the item (the menu is closed then).
bool ChooseInMenu(QMenu* menu, const QStringList& path);

// ---- Grids (the program's own grid component) ------------------------------------------------
// The rectangle of a cell on screen (viewport coordinates), scrolled into view first.
QRect CellRect(TSpread* grid, int col, int row);
void ClickCell(TSpread* grid, int col, int row);
// What the grid's tip showed while the pointer, brought from the grid's corner, rested on the
// cell: its text (empty when no tip showed within the bound), whether its text had room in it
// and whether it lay inside the screen. The pointer then leaves and the tip is waited away.
struct STipShown {
    bool shown = false;
    QString text;
    bool whole = false;
    bool inside = false;
};
STipShown RestOnCell(TSpread* grid, int col, int row, int boundMs = 15000);
void DoubleClickCell(TSpread* grid, int col, int row);
// Right-clicks the cell; the pop-up menu that opened, null when none did.
QMenu* RightClickCell(TSpread* grid, int col, int row);
// Clicks the cell, opens its editor as a user does (F2) and types the text, then Return.
void TypeIntoCell(TSpread* grid, int col, int row, const QString& text);
// What a cell shows, trimmed; its background colour (0x00BBGGRR).
QString CellText(TSpread* grid, int col, int row);
quint32 CellBackground(TSpread* grid, int col, int row);
quint32 CellForeground(TSpread* grid, int col, int row);
// The first row from `from` on whose cell in the column reads as the text; 0 when none.
int FindRow(TSpread* grid, int col, const QString& text, int from = 1);
// Every cell of the grid's shown rows and columns, row by row; (column, row).
std::vector<QPoint> AllCells(TSpread* grid);
// The first shown cell that reads as the text (or contains it, when `part`); null when none.
QPoint FindCell(TSpread* grid, const QString& text, bool part = false);
// A cell read as a number as a person reads it: digits with the thousands separators taken out
// and a unit or currency after them ignored; *ok false when the cell shows no number.
double CellNumber(TSpread* grid, int col, int row, bool* ok);
// The shown rows of a grid, one line each ("row: text | text ..."), for a failing road's message.
QString DescribeGrid(TSpread* grid);
// The columns of the grid's shown heading cells (rows 1 to 5) that read as the text, left to right.
QList<int> ShownColumns(TSpread* grid, const QString& text);
// Every text the calculation output's sheets show.
QStringList OutputTexts();
// The visible grids under the root, largest first.
std::vector<TSpread*> Grids(QWidget* root);
// The visible grids of the main window's right-hand view (outside its docked panes), largest
// first.
std::vector<TSpread*> ViewGrids();
// The view grid, of those a person sees, that shows a cell reading as the text; null when none.
TSpread* ViewGridShowing(const QString& text);

// ---- Modal windows --------------------------------------------------------------------------
// A step queued for the next modal window: it acts once, on the first modal window that shows
// after it was queued.
class CModalStep {
public:
    explicit CModalStep(std::function<void(QWidget*)> act);
    ~CModalStep();
    CModalStep(const CModalStep&) = delete;
    CModalStep& operator=(const CModalStep&) = delete;
    // True once the step has acted; waits for it (the event loop runs) up to the bound.
    bool Done(int boundMs = 60000);
    // The title and text of the window it acted on (a message box's text).
    QString Title() const { return m_Title; }
    QString Text() const { return m_Text; }

private:
    void Poll();
    std::function<void(QWidget*)> m_Act;
    std::vector<QPointer<QWidget>> m_Before;
    QString m_Title;
    QString m_Text;
    bool m_bDone = false;
    bool m_bActing = false;
    std::unique_ptr<class QTimer> m_pTimer;
};
// The next message box (or any modal window) answered with the button of the text.
std::unique_ptr<CModalStep> AnswerNext(const QString& buttonText);
// The next file dialog given the path typed into its name field, then Return.
std::unique_ptr<CModalStep> ChooseFileNext(const QString& path);
// The next modal window handed to the function (which clicks and types in it).
std::unique_ptr<CModalStep> OnNextModal(std::function<void(QWidget*)> act);

// ---- The hydronic network -------------------------------------------------------------------
// The project tree of the left pane's Project tab (the tab is clicked first); null when none.
QTreeWidget* ProjectTree();
// The visible picture cell of the circuit wizard's scheme sheet above the first name that reads
// as the category ("Direct circuit"); null when none.
QPoint SchemePicture(TSpread* schemes, const QString& category);
// In the circuit wizard: the first scheme of the category chosen by a click on its picture, then
// Next; false (with a failure) when a step could not be done.
bool ChooseScheme(QWidget* wizard, const QString& category);
// Runs the wizard (or any modal window) that the click opens through the steps, which act in
// it; false (with a failure) when it did not open.
bool InWizard(const std::function<void()>& click, const std::function<void(QWidget*)>& steps);
// In the wizard's circuit sheet: the value cell of the row whose label reads as the text, in the
// box whose title reads as the box's; null when none.
QPoint ValueOfLabel(TSpread* sheet, const QString& box, const QString& label);
// Clicks the cell, types the text over what it shows and ends with the key.
void TypeIntoCellAndEnd(TSpread* grid, QPoint cell, const QString& text, int key);
// The network a new user builds: Project > "Hydronic circuit calculation", the tree's
// "Hydraulic Network" > "Add Circuit" > a direct circuit without terminal unit, added (the
// module); then the module > "Add Circuit" > a direct circuit with its terminal unit, its flow
// (300 l/h), Dp (5 kPa) and pipe length (10 m) typed into their cells, added three times. All
// through clicks and keys. The module's name as the tree shows it; empty, with failures, when a
// step could not be done. The look, when given, sees the circuits' wizard on its page of
// schemes and again on its circuit page with the values typed in.
QString BuildThreeCircuitNetwork(const std::function<void(QWidget*)>& look = {});
// Its first step: the hydronic circuit calculation chosen on the Project tab and the module added
// to the network, no circuit in it, balanced as the wizard's "Balancing type" names (its first
// type when empty). The module's name as the tree shows it; empty, with failures, when a step
// could not be done.
QString AddModuleWithoutCircuits(const QString& balancing = QString());

// ---- The program ------------------------------------------------------------------------------
// Tarvello brought up as main does, in a home of its own: temporary HOME, XDG folders and
// documents, a copy of the shipped installation (catalogue, pictures, key), the real main frame
// shown on the offscreen screen. One road per process (ctest runs each suite alone), and a road
// may quit the program and start it again in the same home.
class RoadTest : public ::testing::Test {
protected:
    // Out of line: the program's class is only declared here.
    RoadTest();
    ~RoadTest() override;
    void SetUp() override;
    void TearDown() override;

    // Starts the program (again); false when its start-up ended it.
    bool StartProgram(const QStringList& arguments = QStringList());
    // Closes the main window as its close button does (a question it asks must have its step
    // queued), then the application object's shutdown.
    void QuitProgram();
    // The same, every question answered No (changes are discarded), as the end of a road does.
    void QuitProgramDiscarding();
    // Saves the project under this name in the documents folder through Save As, quits, starts
    // the program again and opens the file from the recent files; false (with a failure) when a
    // step did not happen.
    bool SaveAsAndReopen(const QString& name);

    // The windows the last start-up showed and that were closed as a new user closes them
    // (title, and a message box's text).
    QStringList StartupWindows() const { return m_StartupWindows; }
    CQuorraApp* App() const { return m_pApp.get(); }
    CMainFrame* Frame() const;
    // The project database of the open project.
    CKelDatastruct* Project() const;
    // Folders of the home: the documents folder and the installation.
    QString Home() const { return m_Dir.path() + QStringLiteral("/home"); }
    QString Documents() const { return Home() + QStringLiteral("/Documents"); }
    QString Installation() const { return m_Install; }
    // A path for a file the road writes (below the home).
    QString OutputPath(const QString& name) const { return Home() + u'/' + name; }

private:
    QTemporaryDir m_Dir;
    QString m_Install;
    std::unique_ptr<CQuorraApp> m_pApp;
    QStringList m_StartupWindows;
    std::vector<std::pair<QByteArray, QByteArray>> m_SavedEnv;
    QString m_OldRegistry;
    QString m_OldCurrent;
};

// ---- Reading the program's window --------------------------------------------------------------
// The main window's title.
QString Title();
// What a person sees of a window, for a failing road's message: one line per visible label,
// button, edit and tab ("kind 'text' at x,y"), in tree order.
QString Describe(QWidget* root);

template <class T>
std::vector<T*> Visible(QWidget* root)
{
    std::vector<T*> found;
    if (!root)
        return found;
    if (auto* self = qobject_cast<T*>(root); self && root->isVisible())
        found.push_back(self);
    for (T* w : root->findChildren<T*>())
        if (w->isVisible())
            found.push_back(w);
    return found;
}

} // namespace road
