/*
 * Plays a person at the screen inside the test's own process: widgets are found by the text they
 * show, clicked, typed into or scrolled with synthetic events, and read back. Finders hand back
 * null, zero or an empty point when nothing matches, while many of the acting functions also
 * record a test failure. Settle lets the posted events run after an action and notes untranslated
 * text keys in one shared list, which TearDown expects to be empty. A window with an event loop of
 * its own blocks the click that opens it, so its CModalStep has to exist before that click.
 * RoadTest builds a private installation, home and settings file in a temporary directory before
 * it starts the program, and puts the process back afterwards.
 */
#include "roads/roadhelpers.h"

#include "app/lefttabctrl.h"
#include "app/main/registerprogram.h"
#include "app/mainframe.h"
#include "batch/output/dlgoutputspreadcontainer.h"
#include "app/quorraapp.h"
#include "core/database.h"
#include "platform/settings.h"
#include "platform/ui/ssgrid.h"
#include "project/datastruct.h"
#include "ui/ribbon.h"
#include "ui/ssheet.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>

namespace road {

// ---- Waiting -------------------------------------------------------------------------------

bool WaitFor(const std::function<bool()>& done, int boundMs)
{
    // The condition is asked before the deadline, so one that already holds succeeds even with a
    // bound of 0 and without running an event. The deadline is looked at between rounds only: a
    // handler that blocks inside processEvents, such as a dialog's own loop, can hold this call
    // beyond boundMs.
    QDeadlineTimer deadline(boundMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The short sleep keeps an idle wait from taking a whole processor core, as processEvents
        // returns at once when nothing is pending.
        QThread::msleep(2);
    }
    return true;
}

// A null widget counts as not enabled. The bound of 1000 ms spans about four of the idle passes,
// so a command whose state has just changed gets several chances to be switched on before it is
// reported as disabled.
bool WaitUntilEnabled(QWidget* widget)
{
    // The program brings its command states up to date in an idle pass four times a second.
    return widget && WaitFor([widget] { return widget->isEnabled(); }, 1000);
}

// One list for the whole process, handed out by reference: the scan in Settle appends to it, and
// SetUp and TearDown clear it so that a finding of one test is not charged to the next.
QStringList& RawKeysShown()
{
    static QStringList shown;
    return shown;
}

namespace {

// Grids larger than this are sampled by their first cells only (a network sheet of thousands).
constexpr int kScannedCellsPerGrid = 20000;

// Records each key in the text as one line with the widget's class, an optional place, the window
// title and the key: IDS_OPEN on a QLabel in the window Options gives "QLabel in 'Options':
// IDS_OPEN". For a grid cell the place is " col,row" and follows the class name.
void NoteRawKeys(const QString& text, const QWidget* in, const QString& at = QString())
{
    static const QRegularExpression key(QStringLiteral("\\bIDS_[A-Z0-9_]+"));
    // The four values go into one arg call, which fills the markers together, so a "%1" inside a
    // window title is not replaced in turn. it.next() stands once per round, because a second call
    // would skip a match.
    for (auto it = key.globalMatch(text); it.hasNext();) {
        const QString line = QStringLiteral("%1%2 in '%3': %4")
                                 .arg(QLatin1String(in->metaObject()->className()), at, in->window()->windowTitle(),
                                      it.next().captured(0));
        // Settle scans the same windows again and again, so a key that stays on the screen would
        // otherwise fill the list with copies of one finding.
        if (!RawKeysShown().contains(line))
            RawKeysShown() << line;
    }
}

// Goes down through the children without asking whether an item is hidden or its parent is
// collapsed, so a key in a closed branch is found without opening it. Starting from the invisible
// root item covers the whole tree.
void NoteTreeItem(const QTreeWidgetItem* item, const QWidget* in)
{
    for (int c = 0; c < item->columnCount(); ++c)
        NoteRawKeys(item->text(c), in);
    for (int i = 0; i < item->childCount(); ++i)
        NoteTreeItem(item->child(i), in);
}

// A widget that is not visible ends the descent, and its children are not read. A dialog is
// reached as a top-level window from Settle and may be reached again through its parent's
// children; the check for repeated lines in NoteRawKeys keeps that from counting twice.
void NoteRawKeysIn(QWidget* w)
{
    if (!w->isVisible())
        return;
    if (w->isWindow())
        NoteRawKeys(w->windowTitle(), w);
    NoteRawKeys(w->toolTip(), w);
    // A widget goes to the first kind it matches and is read through that kind's own text. A combo
    // box gives up the texts of its whole list, not just the current one, so the list need not be
    // opened to find a key in it.
    if (auto* label = qobject_cast<QLabel*>(w))
        NoteRawKeys(label->text(), w);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        NoteRawKeys(button->text(), w);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < combo->count(); ++i)
            NoteRawKeys(combo->itemText(i), w);
    else if (auto* tabs = qobject_cast<QTabBar*>(w))
        for (int i = 0; i < tabs->count(); ++i)
            NoteRawKeys(tabs->tabText(i), w);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        NoteRawKeys(edit->text(), w);
    else if (auto* text = qobject_cast<QTextEdit*>(w))
        NoteRawKeys(text->toPlainText(), w);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        NoteRawKeys(plain->toPlainText(), w);
    else if (auto* tree = qobject_cast<QTreeWidget*>(w))
        NoteTreeItem(tree->invisibleRootItem(), w);
    else if (auto* grid = qobject_cast<TSpread*>(w)) {
        // Rows and columns count from 1. The limit is tested between rows, so a row once begun is
        // finished: with 300 columns, 66 rows make 19800 cells, row 67 is still read and the scan
        // ends at 20100. A hidden row adds nothing to the count, while a hidden column's cells are
        // counted but not read.
        const int cols = SSGetMaxCols(grid), rows = SSGetMaxRows(grid);
        for (int row = 1, cells = 0; row <= rows && cells < kScannedCellsPerGrid; ++row)
            for (int col = 1; col <= cols && !SSIsRowHidden(grid, row); ++col, ++cells)
                if (!SSIsColHidden(grid, col))
                    NoteRawKeys(CellText(grid, col, row), w, QStringLiteral(" %1,%2").arg(col).arg(row));
    }
    // QObject children can be layouts, timers or actions too; isWidgetType is what makes the
    // static_cast valid.
    for (QObject* child : w->children())
        if (child->isWidgetType())
            NoteRawKeysIn(static_cast<QWidget*>(child));
}

} // namespace

// Several rounds are needed because handling one event may post others: a click can change a text,
// which asks for a layout, which asks for a repaint. The scan for raw keys comes last so that it
// reads the texts as they end up. Nothing here waits for a timer to run out; what depends on time
// needs WaitFor.
void Settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        NoteRawKeysIn(top);
}

// ---- Finding -------------------------------------------------------------------------------

QString Plain(const QString& text)
{
    // Brings a caption to the form a reader sees, so that both sides of a comparison can pass
    // through it. "Save && &Close\nall" becomes "Save & Close all": the double ampersand is parked
    // as \x01, the single one is removed, the parked one comes back, and line breaks and runs of
    // blanks become single blanks. Removing the single ampersands before the parking would lose
    // the shown one as well.
    QString t = text;
    // "&&" is a shown ampersand, a lone '&' marks the mnemonic.
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(u'\x01', u'&');
    t.replace(u'\n', u' ');
    return t.simplified();
}

// The title of a tool tip: its first line, without the rich text around it.
static QString TipTitle(const QString& tip)
{
    // The break tags have to become line ends before the other tags are stripped.
    // "<b>Copy</b><br>Copies the cells" then gives "Copy"; stripped in one go it would read
    // "CopyCopies the cells" and match no title.
    QString t = tip;
    t.replace(QStringLiteral("<br>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return Plain(t.section(u'\n', 0, 0));
}

// Two passes, so that a button showing the text wins over one that merely has it as its tool tip
// title, wherever the two stand under the root. The tip pass is what finds buttons that show just
// a picture. An empty text matches the first button without a caption.
QAbstractButton* FindButton(QWidget* root, const QString& text)
{
    const QString wanted = Plain(text);
    for (QAbstractButton* b : Visible<QAbstractButton>(root))
        if (Plain(b->text()) == wanted)
            return b;
    for (QAbstractButton* b : Visible<QAbstractButton>(root))
        if (TipTitle(b->toolTip()) == wanted)
            return b;
    return nullptr;
}

// Compares the whole title, with both sides passed through Plain, so the caller may write it with
// or without mnemonic marks. Of several windows with the same title the first in Qt's list is
// returned.
QWidget* FindWindow(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && Plain(w->windowTitle()) == Plain(title))
            return w;
    return nullptr;
}

QWidget* ActiveModal() { return QApplication::activeModalWidget(); }

// ---- Hands ---------------------------------------------------------------------------------

// The centre of what shows of the widget (a part may lie beyond a pane's edge).
static QPoint Centre(QWidget* widget, QPoint at)
{
    // The point (-1,-1) stands for "no point given". Otherwise the middle of the part that shows
    // is taken: if a pane's edge leaves 80 of a button's 200 pixels visible from the left, x is
    // 39, whereas the button's own middle, 99, would lie beyond the edge. A widget with nothing
    // showing falls back on its full rectangle.
    if (at != QPoint(-1, -1))
        return at;
    const QRect shown = widget->visibleRegion().boundingRect();
    return shown.isEmpty() ? widget->rect().center() : shown.center();
}

// The event goes straight to this widget, whatever may lie over it. There is no Settle here, so
// the caller lets the effects run before reading them. If the click opens a window that runs its
// own loop, the call returns when that loop ends, so whatever answers the window must be set up
// first.
void Click(QWidget* widget, QPoint at)
{
    if (!widget) {
        ADD_FAILURE() << "a click on nothing";
        return;
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, Centre(widget, at));
}

void DoubleClick(QWidget* widget, QPoint at)
{
    if (!widget) {
        ADD_FAILURE() << "a double click on nothing";
        return;
    }
    // A person's double click: press, release, then the second press reported as a double click.
    const QPoint p = Centre(widget, at);
    // Both clicks use the point worked out beforehand. Working it out again in between could give
    // another spot if the first click scrolled or resized something.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, p);
}

void RightClick(QWidget* widget, QPoint at)
{
    if (!widget) {
        ADD_FAILURE() << "a right click on nothing";
        return;
    }
    const QPoint p = Centre(widget, at);
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, p);
    // QTest sends the button's press and release but not the context menu request that a desktop
    // adds to them, so the request is sent by hand with the same point in local and global
    // coordinates. sendEvent is synchronous: when the handler runs a menu in its own loop, this
    // returns after that menu has closed.
    QContextMenuEvent request(QContextMenuEvent::Mouse, p, widget->mapToGlobal(p));
    QApplication::sendEvent(widget, &request);
}

void ClickButton(QWidget* root, const QString& text)
{
    QAbstractButton* b = FindButton(root, text);
    if (!b) {
        ADD_FAILURE() << "no button \"" << text.toStdString() << "\" is shown";
        return;
    }
    // The button may have been found before the program's next idle pass switched it on, so a
    // disabled one gets some time before it counts as a failure. Unlike ClickRibbonButton, this
    // function does not settle after the click.
    if (!WaitUntilEnabled(b)) {
        ADD_FAILURE() << "the button \"" << text.toStdString() << "\" is disabled";
        return;
    }
    Click(b);
}

void Type(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        ADD_FAILURE() << "typing with no widget focused: " << text.toStdString();
        return;
    }
    // The focused widget is taken once for the whole text. If the first character moves the focus
    // elsewhere, the rest still goes to the widget that had it at the start.
    QTest::keyClicks(focus, text);
}

bool ActivateMainWindow() { return ActivateWindow(GetMainFrame()); }

// Activation is confirmed by the window system through an event, so a return from activateWindow
// does not yet mean the window is active. Keys sent through Press rely on this when no widget has
// the focus, as they then go to the active window.
bool ActivateWindow(QWidget* window)
{
    if (!window)
        return false;
    window->activateWindow();
    return WaitFor([window] { return QApplication::activeWindow() == window; });
}

void Press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = QApplication::focusWidget();
    // Unlike Type, a key press can do without a focused widget: Escape or a shortcut means
    // something to the window itself.
    if (!focus)
        focus = QApplication::activeWindow();
    if (!focus) {
        ADD_FAILURE() << "a key press with no window active";
        return;
    }
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

// What names a field: a label, or the text of a radio button or check box before it (a group
// box's title switch names the fields inside the box).
static QWidget* FindLabel(QWidget* root, const QString& text)
{
    // Takes mnemonic, colon and outer blanks off both sides, so that "&Flow :" and "Flow" are
    // equal: Plain gives "Flow :", the colon is chopped, and the blank left behind is trimmed.
    // Labels are tried before check boxes and radio buttons, and push buttons are not considered
    // at all.
    const auto bare = [](const QString& t) {
        QString s = Plain(t);
        if (s.endsWith(u':'))
            s.chop(1);
        return s.trimmed();
    };
    const QString wanted = bare(text);
    for (QLabel* l : Visible<QLabel>(root))
        if (bare(l->text()) == wanted)
            return l;
    for (QAbstractButton* b : Visible<QAbstractButton>(root))
        if ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && bare(b->text()) == wanted)
            return b;
    return nullptr;
}

// The nearest visible widget of the kinds that starts to the right of the label on its row,
// or else below it; null when none.
template <class... Kinds>
static QWidget* Beside(QWidget* root, QWidget* label)
{
    if (!label)
        return nullptr;
    // A buddy is the field its designer tied to the label, so it beats any guess from positions.
    // It is returned without a look at the wanted kinds, which is why ChooseInLabelledCombo still
    // casts what it gets.
    if (auto* l = qobject_cast<QLabel*>(label))
        if (QWidget* buddy = l->buddy(); buddy && buddy->isVisible())
            return buddy;
    const QWidget* window = label->window();
    // Label and field often have different parents, so their positions can be compared only in the
    // coordinates of the window they share. Widgets in another window are left out before they are
    // mapped.
    const QRect l(label->mapTo(window, QPoint(0, 0)), label->size());
    QWidget* best = nullptr;
    int bestDistance = 1 << 30;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window || !(qobject_cast<Kinds*>(w) || ...))
            continue;
        // The line edit inside an editable combo box counts as the combo box.
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        int distance;
        // For a label with left 10, width 60, top 20 and height 20, right is 69 and bottom 39. A
        // field at left 80 whose rows overlap the label's gets 80 - 69 = 11. One below at left 12
        // and top 45 gets 2000 + 45 - 39 = 2006. The 2000 makes a field on the same row win over
        // one below unless it is some 2000 pixels away. On equal distances the first one found
        // stays.
        if (r.left() >= l.left() + l.width() / 2 && r.top() < l.bottom() && r.bottom() > l.top())
            distance = r.left() - l.right();
        else if (r.top() >= l.bottom() - 2 && r.left() >= l.left() - 40 && r.left() < l.right() + 40)
            distance = 2000 + r.top() - l.bottom();
        else
            continue;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = w;
        }
    }
    return best;
}

QWidget* LabelledField(QWidget* root, const QString& label)
{
    return Beside<QLineEdit, QTextEdit, QPlainTextEdit, QComboBox>(root, FindLabel(root, label));
}

QWidget* FieldOfUnit(QWidget* root, const QString& unit)
{
    // The same unit may stand behind many fields. The labels are tried in turn, and the first one
    // with an edit to its left on the same row decides; a label without such an edit is passed
    // over. To reach a later field of the same unit, pass a narrower root.
    const QString wanted = Plain(unit);
    for (QLabel* l : Visible<QLabel>(root)) {
        if (Plain(l->text()) != wanted)
            continue;
        const QWidget* window = l->window();
        const QRect u(l->mapTo(window, QPoint(0, 0)), l->size());
        QWidget* best = nullptr;
        int bestDistance = 1 << 30;
        for (QLineEdit* e : Visible<QLineEdit>(root)) {
            const QRect r(e->mapTo(window, QPoint(0, 0)), e->size());
            // Keeps edits whose right edge ends before the unit, with 2 pixels of overlap allowed,
            // and whose rows meet the label's. Of those the smallest gap wins: an edit ending at
            // 149 before a unit starting at 155 has the distance 6.
            if (e->window() != window || r.right() > u.left() + 2 || r.bottom() < u.top() || r.top() > u.bottom())
                continue;
            if (u.left() - r.right() < bestDistance) {
                bestDistance = u.left() - r.right();
                best = e;
            }
        }
        if (best)
            return best;
    }
    return nullptr;
}

// Clicks the field, takes out what it holds and types the text, then Tab.
static void TypeOver(QWidget* field, const QString& text)
{
    // In an editable combo box the inner line edit takes the keys, so it replaces the combo box as
    // the target. A combo box that cannot be edited stays the target itself.
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        field = combo->lineEdit();
    Click(field);
    // Select all and Delete come before the typing, so that an empty text leaves the field empty
    // instead of leaving its old value. The click has to come first, since it gives the field the
    // focus it later loses through Tab, and with that the value is committed.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    // Leaving the field commits it, as Tab does.
    QTest::keyClick(field, Qt::Key_Tab);
    Settle();
}

bool TypeIntoFieldOfUnit(QWidget* root, const QString& unit, const QString& text)
{
    QWidget* field = FieldOfUnit(root, unit);
    if (!field) {
        ADD_FAILURE() << "no edit before the unit \"" << unit.toStdString() << "\"";
        return false;
    }
    // A true result says that the text was typed and the field left, not that the program accepted
    // the value; a road that cares reads the field again.
    TypeOver(field, text);
    return true;
}

bool ClickGroupSwitch(QWidget* field)
{
    // Climbs from the field outwards and stops at the first ancestor that holds a usable check box
    // as a direct child. Looking at direct children only keeps a check box nested in a
    // neighbouring box from being taken for the switch. A null field skips the loop and ends in
    // the failure below.
    for (QWidget* box = field ? field->parentWidget() : nullptr; box; box = box->parentWidget())
        for (QCheckBox* check : box->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
            if (check->isVisible() && check->isEnabled()) {
                Click(check);
                Settle();
                return true;
            }
    ADD_FAILURE() << "the field's box has no switch";
    return false;
}

bool TypeIntoLabelled(QWidget* root, const QString& label, const QString& text)
{
    QWidget* field = LabelledField(root, label);
    if (!field) {
        ADD_FAILURE() << "no edit beside the label \"" << label.toStdString() << "\"";
        return false;
    }
    TypeOver(field, text);
    return true;
}

// Clicks the item of an open combo box list that reads as the text.
static bool ClickListItem(QComboBox* combo, const QString& item)
{
    // MatchFixedString compares the whole text without regard to case, so part of an item's text
    // is not enough.
    const int index = combo->findText(item, Qt::MatchFixedString);
    if (index < 0)
        return false;
    Click(combo);
    QAbstractItemView* list = combo->view();
    if (!WaitFor([list] { return list->isVisible(); }, 10000))
        return false;
    // A list just opened ignores a release within the double-click interval, as it does for a
    // person whose press opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex at = combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
    // The rectangle is asked for after the scrolling, because it is relative to what the list
    // currently shows. It is in the viewport's coordinates, so the click goes to the viewport and
    // not to the list itself.
    list->scrollTo(at);
    const QRect r = list->visualRect(at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    Settle();
    // The combo box is asked afterwards, so a click that the list ignored is reported as a
    // failure. Choosing the item that was already current succeeds too.
    return combo->currentIndex() == index;
}

bool ChooseInLabelledCombo(QWidget* root, const QString& label, const QString& item)
{
    auto* combo = qobject_cast<QComboBox*>(LabelledField(root, label));
    if (!combo) {
        ADD_FAILURE() << "no combo box beside the label \"" << label.toStdString() << "\"";
        return false;
    }
    if (!ClickListItem(combo, item)) {
        ADD_FAILURE() << "the list \"" << label.toStdString() << "\" lacks \"" << item.toStdString() << "\"";
        return false;
    }
    return true;
}

// ---- The ribbon ----------------------------------------------------------------------------

CRibbonBar* Ribbon()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->findChild<CRibbonBar*>() : nullptr;
}

CRibbonCategory* ClickRibbonTab(const QString& name)
{
    CRibbonBar* bar = Ribbon();
    if (!bar)
        return nullptr;
    for (CRibbonCategory* c : bar->GetVisibleTabs()) {
        if (Plain(c->GetName()) != Plain(name))
            continue;
        // The tab's rectangle is in the bar's coordinates, while the click goes to the row widget
        // inside the bar, hence the mapping. The category is returned only if it became the active
        // one; null therefore covers a missing tab as well as a click that did not switch. No
        // failure is recorded here, so the caller has to report it.
        const QRect r = bar->GetTabRect(c);
        QWidget* row = bar->GetTabRow();
        Click(row, row->mapFrom(bar, r.center()));
        Settle();
        return bar->GetActiveCategory() == c ? c : nullptr;
    }
    return nullptr;
}

// The element buttons of a widget that read as the text or tool tip title.
static QAbstractButton* ElementButton(QWidget* root, const QString& wanted)
{
    // wanted must already have gone through Plain, as just the button's side is normalised here. A
    // ribbon element is compared by its own text, another button by Qt's. In the second pass an
    // element's tool tip text is compared whole, while another button's tip is cut down to its
    // first line.
    for (QAbstractButton* b : Visible<QAbstractButton>(root)) {
        const auto* element = dynamic_cast<CRibbonBaseElement*>(b);
        const QString text = element ? element->GetText() : b->text();
        if (Plain(text) == wanted)
            return b;
    }
    for (QAbstractButton* b : Visible<QAbstractButton>(root)) {
        const auto* element = dynamic_cast<CRibbonBaseElement*>(b);
        if (element ? Plain(element->GetToolTipText()) == wanted : TipTitle(b->toolTip()) == wanted)
            return b;
    }
    return nullptr;
}

// Searches from the obvious place outwards: the active category, the quick-access buttons, the tab
// row, then the collapsed panels. Other categories are not searched, so ClickRibbonTab comes
// first. A hit in a collapsed panel leaves its pop-up open and returns a button inside it, which
// has to be used before the pop-up closes.
QAbstractButton* FindRibbonButton(const QString& textOrTip)
{
    CRibbonBar* bar = Ribbon();
    CRibbonCategory* category = bar ? bar->GetActiveCategory() : nullptr;
    if (!category)
        return nullptr;
    const QString wanted = Plain(textOrTip);
    if (QAbstractButton* b = ElementButton(category, wanted))
        return b;
    // The quick-access toolbar and the tab row's own buttons.
    for (QToolButton* b : bar->GetQuickAccessButtons())
        if (b->isVisible() && TipTitle(b->toolTip()) == wanted)
            return b;
    for (CRibbonButton* b : bar->GetTabElements())
        if (b->isVisible() && Plain(b->GetText()) == wanted)
            return b;
    // A collapsed panel shows its elements in a pop-up when its button is clicked.
    for (CRibbonPanel* panel : category->GetPanels()) {
        if (!panel->IsCollapsed() || !panel->GetCollapsedButton()->isVisible())
            continue;
        // The panel can name its elements while it is collapsed. Asking it first avoids opening
        // the pop-up of a panel that does not hold the button, where it would stay open over the
        // ribbon.
        bool holds = false;
        for (CRibbonBaseElement* e : panel->GetElements())
            holds = holds || Plain(e->GetText()) == wanted || Plain(e->GetToolTipText()) == wanted;
        if (!holds)
            continue;
        Click(panel->GetCollapsedButton());
        Settle();
        if (QWidget* popup = panel->GetPopup())
            return ElementButton(popup, wanted);
    }
    return nullptr;
}

bool ClickRibbonButton(const QString& textOrTip)
{
    QAbstractButton* b = FindRibbonButton(textOrTip);
    if (!b) {
        ADD_FAILURE() << "no ribbon button \"" << textOrTip.toStdString() << "\" is shown";
        return false;
    }
    if (!WaitUntilEnabled(b)) {
        ADD_FAILURE() << "the ribbon button \"" << textOrTip.toStdString() << "\" is disabled";
        return false;
    }
    Click(b);
    Settle();
    return true;
}

// The name is compared as given against the panel's plain name, so it must be passed without
// mnemonic marks or doubled blanks. In a collapsed panel the launcher becomes reachable once the
// pop-up is open, so the panel's button is clicked first.
bool ClickPanelLauncher(const QString& name)
{
    CRibbonCategory* category = Ribbon() ? Ribbon()->GetActiveCategory() : nullptr;
    for (CRibbonPanel* panel : category ? category->GetPanels() : QList<CRibbonPanel*>()) {
        if (Plain(panel->GetName()) != name)
            continue;
        if (panel->IsCollapsed()) {
            Click(panel->GetCollapsedButton());
            Settle();
        }
        QToolButton* launch = panel->GetLaunchButton();
        if (!launch || !launch->isVisible())
            break;
        Click(launch);
        Settle();
        return true;
    }
    ADD_FAILURE() << "no launcher of the panel \"" << name.toStdString() << "\" is shown";
    return false;
}

// Each gallery is searched in the ribbon first and then in its drop-down, before the next gallery
// is looked at. Without an active category the result is false with no failure recorded; when no
// gallery has the item, a failure is recorded as well.
bool ClickGalleryItem(const QString& tip)
{
    CRibbonBar* bar = Ribbon();
    CRibbonCategory* category = bar ? bar->GetActiveCategory() : nullptr;
    if (!category)
        return false;
    const QString wanted = Plain(tip);
    for (CRibbonGallery* gallery : Visible<CRibbonGallery>(category)) {
        for (int i = 0; i < gallery->GetCount(); ++i) {
            QToolButton* item = gallery->GetItemButton(i);
            if (item && item->isVisible() && TipTitle(item->toolTip()) == wanted) {
                Click(item);
                Settle();
                return true;
            }
        }
        if (!gallery->GetDropDownButton() || !gallery->GetDropDownButton()->isVisible())
            continue;
        Click(gallery->GetDropDownButton());
        Settle();
        for (QToolButton* item : gallery->GetDropDownItems())
            if (item->isVisible() && TipTitle(item->toolTip()) == wanted) {
                Click(item);
                Settle();
                return true;
            }
        // A drop-down without the item is closed before going on, so that it does not stay over
        // the next gallery.
        if (QWidget* popup = gallery->GetDropDown())
            popup->close();
    }
    ADD_FAILURE() << "no gallery item \"" << tip.toStdString() << "\" is shown";
    return false;
}

// Opens the application menu by its button; the menu, null when it did not open.
static QWidget* OpenApplicationMenu()
{
    // The menu opened here is the caller's to finish: the functions below either click an item in
    // it or pass it to CloseApplicationMenu, so that the next road step does not meet an open
    // menu.
    CRibbonBar* bar = Ribbon();
    if (!bar)
        return nullptr;
    Click(bar->GetApplicationButton());
    QWidget* menu = bar->GetApplicationMenu();
    if (!WaitFor([menu] { return menu->isVisible(); }, 10000))
        return nullptr;
    return menu;
}

static void CloseApplicationMenu(QWidget* menu)
{
    // Escape is the way a person leaves the menu. The second check closes it directly if it is
    // still there, for example because Escape was used up by something inside it. A null menu is
    // accepted and leads to nothing but the Settle.
    if (menu && menu->isVisible())
        QTest::keyClick(menu, Qt::Key_Escape);
    if (menu && menu->isVisible())
        menu->close();
    Settle();
}

// The pointer rests on a widget: it enters it (offscreen, moving the pointer sends no enter).
static void Hover(QWidget* widget)
{
    QTest::mouseMove(widget);
    const QPointF local = widget->rect().center();
    // The event carries one point three times: within the widget, within its window and on the
    // screen. The Settle after it gives the menu time to fill its right column, which the callers
    // read next.
    QEnterEvent enter(local, widget->mapTo(widget->window(), local), widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &enter);
    Settle();
}

// The buttons of the menu's left column and bottom in their order (the right column aside).
static std::vector<CRibbonButton*> MenuElements(QWidget* menu)
{
    // Direct children alone are taken, which keeps buttons nested deeper in the menu out of the
    // list. RightColumnButtons works the other way round: it searches at every depth and leaves
    // out the ribbon buttons.
    std::vector<CRibbonButton*> elements;
    for (CRibbonButton* b : menu->findChildren<CRibbonButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisible())
            elements.push_back(b);
    return elements;
}

static CRibbonButton* MenuElement(QWidget* menu, const QString& text)
{
    for (CRibbonButton* b : MenuElements(menu))
        if (Plain(b->GetText()) == Plain(text))
            return b;
    return nullptr;
}

// The sub-item buttons the right column shows (the recent files or an element's sub-items).
static std::vector<QToolButton*> RightColumnButtons(QWidget* menu)
{
    // What this finds depends on the moment: straight after opening, the recent files; after a
    // Hover on an element, that element's sub-items. A list taken before a Hover must not be used
    // after it.
    std::vector<QToolButton*> buttons;
    for (QToolButton* b : menu->findChildren<QToolButton*>())
        if (b->isVisible() && !dynamic_cast<CRibbonButton*>(b))
            buttons.push_back(b);
    return buttons;
}

// A sub-item's text without the description line under it.
static QString ItemText(QToolButton* b)
{
    // The action's text is preferred because the button may add the description to its own.
    // Without an action, "As text\nWrites a plain file" is cut to "As text".
    if (QAction* a = b->defaultAction())
        return Plain(a->text());
    return Plain(b->text().section(u'\n', 0, 0));
}

// Takes one or two names: {"Save As"} clicks an item of the left column, while a second name picks
// a sub-item that the first one shows when hovered. Further names are ignored, and an empty path
// gives false without a failure. The failures after opening close the menu again, so the rest of
// the road can go on.
bool ClickApplicationMenu(const QStringList& path)
{
    if (path.isEmpty())
        return false;
    QWidget* menu = OpenApplicationMenu();
    if (!menu) {
        ADD_FAILURE() << "the application menu did not open";
        return false;
    }
    CRibbonButton* element = MenuElement(menu, path.front());
    if (!element) {
        ADD_FAILURE() << "the application menu has no item \"" << path.front().toStdString() << "\"";
        CloseApplicationMenu(menu);
        return false;
    }
    if (path.size() == 1) {
        if (!WaitUntilEnabled(element)) {
            ADD_FAILURE() << "the application menu's \"" << path.front().toStdString() << "\" is disabled";
            CloseApplicationMenu(menu);
            return false;
        }
        Click(element);
        Settle();
        return true;
    }
    Hover(element);
    for (QToolButton* b : RightColumnButtons(menu))
        if (ItemText(b) == Plain(path[1])) {
            if (!WaitUntilEnabled(b)) {
                ADD_FAILURE() << "the application menu's \"" << path.join(QStringLiteral(" > ")).toStdString() << "\" is disabled";
                CloseApplicationMenu(menu);
                return false;
            }
            Click(b);
            Settle();
            return true;
        }
    ADD_FAILURE() << "the application menu's \"" << path.front().toStdString() << "\" shows no \""
                  << path[1].toStdString() << "\"";
    CloseApplicationMenu(menu);
    return false;
}

// Returns complaints, so an empty list is the good result. That is why a menu that fails to open
// also yields an entry: otherwise a test comparing with an empty list would pass without having
// looked at anything.
QStringList CutApplicationMenuTexts()
{
    QStringList cut;
    QWidget* menu = OpenApplicationMenu();
    if (!menu)
        return {QStringLiteral("the application menu did not open")};
    const QRect screen = menu->screen()->availableGeometry();
    for (CRibbonButton* element : MenuElements(menu)) {
        if (!element->HasSubItems())
            continue;
        Hover(element);
        // A button narrower than its size hint cannot show its whole text. An item 200 pixels wide
        // that wants 240 is listed as "Export > 'Sheet / as text' needs 240 of 200", with the line
        // break in its text shown as a slash.
        for (QToolButton* b : RightColumnButtons(menu))
            if (b->width() < b->sizeHint().width())
                cut << QStringLiteral("%1 > '%2' needs %3 of %4")
                           .arg(Plain(element->GetText()), b->text().replace(u'\n', QStringLiteral(" / ")))
                           .arg(b->sizeHint().width()).arg(b->width());
        // Tested for each element after its Hover, since the menu's size may change with the
        // sub-items it shows.
        if (!screen.contains(menu->frameGeometry()))
            cut << QStringLiteral("the menu with %1's items past the screen").arg(Plain(element->GetText()));
    }
    CloseApplicationMenu(menu);
    return cut;
}

QStringList RecentFiles()
{
    QStringList files;
    QWidget* menu = OpenApplicationMenu();
    if (!menu)
        return files;
    // The column is read without a Hover, while it still shows the recent files. Entries are told
    // from other buttons by their non-empty recentFile property. An empty result can mean that
    // there are no files or that the menu did not open.
    for (QToolButton* b : RightColumnButtons(menu))
        if (!b->property("recentFile").toString().isEmpty())
            files.append(Plain(b->text()));
    CloseApplicationMenu(menu);
    return files;
}

bool ClickRecentFile(const QString& fileName)
{
    QWidget* menu = OpenApplicationMenu();
    if (!menu) {
        ADD_FAILURE() << "the application menu did not open";
        return false;
    }
    // The shown text has to end in a blank followed by the name, which allows a number in front:
    // "1 house.prj" matches "house.prj", while "1 greenhouse.prj" does not.
    for (QToolButton* b : RightColumnButtons(menu))
        if (!b->property("recentFile").toString().isEmpty() && Plain(b->text()).endsWith(u' ' + Plain(fileName))) {
            Click(b);
            Settle();
            return true;
        }
    ADD_FAILURE() << "the application menu lists no recent file \"" << fileName.toStdString() << "\"";
    CloseApplicationMenu(menu);
    return false;
}

QStringList ApplicationMenuItems()
{
    QStringList items;
    QWidget* menu = OpenApplicationMenu();
    if (!menu)
        return items;
    for (CRibbonButton* b : MenuElements(menu))
        items.append(Plain(b->GetText()));
    CloseApplicationMenu(menu);
    return items;
}

// Both results are set to false before anything else, so an early return leaves them defined;
// neither pointer may be null. For a path of one name the item's state is the element's own. A
// disabled entry costs the full wait of WaitUntilEnabled before it is reported as such.
void ApplicationMenuItemState(const QStringList& path, bool* elementEnabled, bool* itemEnabled)
{
    *elementEnabled = *itemEnabled = false;
    QWidget* menu = path.isEmpty() ? nullptr : OpenApplicationMenu();
    if (!menu)
        return;
    if (CRibbonButton* element = MenuElement(menu, path.front())) {
        *elementEnabled = WaitUntilEnabled(element);
        *itemEnabled = *elementEnabled;
        if (path.size() > 1) {
            *itemEnabled = false;
            Hover(element);
            for (QToolButton* b : RightColumnButtons(menu))
                if (ItemText(b) == Plain(path[1]))
                    *itemEnabled = WaitUntilEnabled(b);
        }
    }
    CloseApplicationMenu(menu);
}

// An empty list stands for three cases alike: the menu did not open, it has no such item, or the
// item has no sub-items.
QStringList ApplicationMenuSubItems(const QString& item)
{
    QStringList items;
    QWidget* menu = OpenApplicationMenu();
    if (!menu)
        return items;
    if (CRibbonButton* element = MenuElement(menu, item); element && element->HasSubItems()) {
        Hover(element);
        for (QToolButton* b : RightColumnButtons(menu))
            items.append(ItemText(b));
    }
    CloseApplicationMenu(menu);
    return items;
}

// ---- The left pane -------------------------------------------------------------------------

bool ClickLeftTab(const QString& text)
{
    CMainFrame* frame = GetMainFrame();
    CDlgLTtabctrl* tabs = frame ? frame->GetLeftTabCtrl() : nullptr;
    if (!tabs || !tabs->isVisible())
        return false;
    QTabBar* bar = tabs->tabBar();
    // A tab may show just a picture, so its tool tip title counts as its name too. The first match
    // decides, and the result tells whether the pane really switched to it. As in ClickTab, no
    // failure is recorded on the way out.
    for (int i = 0; i < bar->count(); ++i)
        if (Plain(bar->tabText(i)) == Plain(text) || TipTitle(bar->tabToolTip(i)) == Plain(text)) {
            Click(bar, bar->tabRect(i).center());
            Settle();
            return tabs->currentIndex() == i;
        }
    return false;
}

bool ClickTab(QWidget* root, const QString& text)
{
    // Looks through the tab bars under the root in turn. A hidden tab keeps its index and its
    // text, so it has to be ruled out explicitly; its rectangle would be no place to click.
    for (QTabBar* bar : Visible<QTabBar>(root))
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i) && Plain(bar->tabText(i)) == Plain(text)) {
                Click(bar, bar->tabRect(i).center());
                Settle();
                return bar->currentIndex() == i;
            }
    return false;
}

// ---- Trees ---------------------------------------------------------------------------------

QTreeWidgetItem* FindTreeItem(QTreeWidget* tree, const QString& text)
{
    if (!tree)
        return nullptr;
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it) {
        QTreeWidgetItem* item = *it;
        // An item counts as shown when neither it nor an ancestor is hidden and the ancestors are
        // all expanded. Whether it is scrolled into view plays no part, since ItemPoint scrolls
        // before a click. Only the first column is compared.
        bool shown = !item->isHidden();
        for (QTreeWidgetItem* p = item->parent(); shown && p; p = p->parent())
            shown = p->isExpanded() && !p->isHidden();
        if (shown && Plain(item->text(0)) == Plain(text))
            return item;
    }
    return nullptr;
}

static QPoint ItemPoint(QTreeWidget* tree, QTreeWidgetItem* item);

// Goes down one level per name and looks just among the children of the item found before, so an
// equal text in another branch is not mistaken for it. Items on the way are clicked and expanded,
// the last is clicked but left as it is. A null tree or an empty path gives null without a
// failure.
QTreeWidgetItem* OpenTreePath(QTreeWidget* tree, const QStringList& path)
{
    QTreeWidgetItem* parent = nullptr;
    for (int i = 0; tree && i < path.size(); ++i) {
        QTreeWidgetItem* found = nullptr;
        const int count = parent ? parent->childCount() : tree->topLevelItemCount();
        for (int c = 0; c < count && !found; ++c) {
            QTreeWidgetItem* child = parent ? parent->child(c) : tree->topLevelItem(c);
            if (!child->isHidden() && Plain(child->text(0)) == Plain(path[i]))
                found = child;
        }
        if (!found) {
            ADD_FAILURE() << "the tree shows no \"" << path.mid(0, i + 1).join(QStringLiteral(" > ")).toStdString() << "\"";
            return nullptr;
        }
        ClickTreeItem(tree, found);
        if (i + 1 < path.size() && !found->isExpanded()) {
            // The Right key expands the tree's current item, which the click just before has made
            // this one; the order of the two cannot be swapped.
            QTest::keyClick(tree, Qt::Key_Right);
            Settle();
        }
        parent = found;
    }
    return parent;
}

// Scrolls first and lets the view settle, because the rectangle is relative to the scrolled
// viewport. The offset is half the item's width but at most 30 pixels: an item 200 wide is hit 30
// from its left edge, one 40 wide at 20. The point is in viewport coordinates.
static QPoint ItemPoint(QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    Settle();
    const QRect r = tree->visualItemRect(item);
    // Towards the text's start, clear of the expand arrow.
    return QPoint(r.left() + qMin(r.width() / 2, 30), r.center().y());
}

// A null item is reported as a failure instead of being followed, so the result of FindTreeItem
// can be passed in directly. The tree itself must not be null.
void ClickTreeItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    if (!item) {
        ADD_FAILURE() << "a click on a tree item that is not shown";
        return;
    }
    Click(tree->viewport(), ItemPoint(tree, item));
    Settle();
}

void DoubleClickTreeItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    if (!item) {
        ADD_FAILURE() << "a double click on a tree item that is not shown";
        return;
    }
    DoubleClick(tree->viewport(), ItemPoint(tree, item));
    Settle();
}

// Asks the style where it draws the check box for an item in this rectangle. HasCheckIndicator has
// to be set, as the style otherwise reserves no room for one. The result is a point for a click on
// the tree's viewport; tree and item must both exist.
QPoint ItemCheckBox(QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    QStyleOptionViewItem opt;
    opt.initFrom(tree);
    opt.rect = tree->visualItemRect(item);
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    return tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree).center();
}

// Unlike FindTreeItem, this also finds hidden items and those in collapsed branches, and it
// compares the text exactly, without Plain. The result may therefore be an item that cannot be
// clicked yet.
QTreeWidgetItem* FindAnyItem(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QTreeWidget* TreeListing(QWidget* root, const QString& text)
{
    for (QTreeWidget* tree : Visible<QTreeWidget>(root))
        if (FindAnyItem(tree, text))
            return tree;
    return nullptr;
}

// Walks the path menu by menu, clicking each entry at the place where the menu draws it. An empty
// path returns true with nothing chosen. If two visible entries read alike, the later one is
// taken, since the search runs through to the end.
bool ChooseInMenu(QMenu* menu, const QStringList& path)
{
    QMenu* current = menu;
    for (int i = 0; i < path.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : current->actions())
            if (a->isVisible() && !a->isSeparator() && Plain(a->text()) == Plain(path[i]))
                found = a;
        if (!found || !found->isEnabled()) {
            QStringList items;
            for (QAction* a : current->actions())
                if (a->isVisible() && !a->isSeparator())
                    items.append(Plain(a->text()) + (a->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
            ADD_FAILURE() << "the menu has no " << (found ? "enabled " : "") << "item \"" << path[i].toStdString()
                          << "\"; it shows: " << items.join(QStringLiteral(", ")).toStdString();
            // Closes the sub-menu and then its parents up to the first, so that a menu running its
            // own loop lets go and the road can go on to report the failure.
            for (QMenu* m = current; m; m = qobject_cast<QMenu*>(m->parentWidget()))
                m->close();
            return false;
        }
        const QPoint at = current->actionGeometry(found).center();
        // A sub-menu is waited for only if the path goes on. When the path ends on such an entry,
        // it is simply clicked like any other. The move before the click makes the entry the
        // menu's active one, as a person's pointer would.
        if (QMenu* sub = found->menu(); sub && i + 1 < path.size()) {
            QTest::mouseMove(current, at);
            QTest::mouseClick(current, Qt::LeftButton, Qt::NoModifier, at);
            if (!WaitFor([sub] { return sub->isVisible(); }, 10000)) {
                ADD_FAILURE() << "the sub-menu \"" << path[i].toStdString() << "\" did not open";
                return false;
            }
            current = sub;
            continue;
        }
        QTest::mouseMove(current, at);
        QTest::mouseClick(current, Qt::LeftButton, Qt::NoModifier, at);
    }
    return true;
}

// The order is what makes this work: the timer is started, the right click opens the menu and may
// block in its loop, and the timer, served by that same loop, makes the choice. The result is true
// only if a menu opened and the whole path was chosen in it.
bool ChooseInTreeMenu(QTreeWidget* tree, QTreeWidgetItem* item, const QStringList& path)
{
    if (!item) {
        ADD_FAILURE() << "a right click on a tree item that is not shown";
        return false;
    }
    const QPoint at = ItemPoint(tree, item);
    bool chosen = false;
    bool opened = false;
    // The context menu runs its own loop: the choice is queued before the right click.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || opened)
            return;
        // Set before the choice is made, because ChooseInMenu runs events while it waits for a
        // sub-menu, and the timer must not start a second choice meanwhile. The lambda refers to
        // locals of this call, which is sound because the timer is itself a local and cannot
        // outlive the call.
        opened = true;
        poll.stop();
        chosen = ChooseInMenu(menu, path);
    });
    poll.start();
    RightClick(tree->viewport(), at);
    // A menu shown without a loop of its own (popup) is answered here.
    WaitFor([&] { return opened; }, 10000);
    poll.stop();
    Settle();
    if (!opened)
        ADD_FAILURE() << "no context menu opened on \"" << item->text(0).toStdString() << "\"";
    return opened && chosen;
}

// ---- Grids ---------------------------------------------------------------------------------

// One notch of the mouse wheel over the grid: down (up) for a positive (negative) dy, right
// (left) for dx.
static void WheelNotch(TSpread* grid, int dx, int dy)
{
    QWidget* viewport = grid->viewport();
    const QPointF at = viewport->rect().center();
    // Qt counts 120 units to a notch, with positive values for up and left, hence the minus signs:
    // dy = 1 sends (0,-120) and scrolls down, dx = -1 sends (120,0) and scrolls left.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(-120 * dx, -120 * dy), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    Settle();
}

// The notches are sent as one event with a larger turn and not one after another: 3 notches down
// make a single event of -360.
void WheelOver(QWidget* w, int notchesDown)
{
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notchesDown), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
    Settle();
}

void TurnWheelOver(QWidget* w, int notchesDown)
{
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notchesDown), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(w, &wheel);
    Settle();
}

STipShown RestOnCell(TSpread* grid, int col, int row, int boundMs)
{
    STipShown seen;
    QWidget* viewport = grid->viewport();
    // The pointer first goes to the corner, so that its arrival on the cell is a real movement
    // even if it rested there before. CellRect may scroll the grid to bring the cell into view.
    QTest::mouseMove(viewport, QPoint(1, 1));
    QTest::mouseMove(viewport, CellRect(grid, col, row).center());
    QLabel* tip = nullptr;
    WaitFor([&] {
        for (QLabel* label : grid->findChildren<QLabel*>())
            if (label->isVisible() && label->windowFlags().testFlag(Qt::ToolTip))
                tip = label;
        return tip != nullptr;
    }, boundMs);
    if (tip) {
        seen.shown = true;
        seen.text = tip->text();
        // The tip is whole when its widest line fits the label's inner width: a line of 180 pixels
        // in a width of 176 counts as cut. Only the width is measured here; whether the tip lies
        // within the screen is recorded separately.
        int widest = 0;
        for (const QString& line : seen.text.split(u'\n'))
            widest = std::max(widest, tip->fontMetrics().horizontalAdvance(line));
        seen.whole = tip->contentsRect().width() >= widest;
        seen.inside = tip->screen()->availableGeometry().contains(tip->frameGeometry());
    }
    QTest::mouseMove(viewport, QPoint(1, 1));
    // Waits until the tip has gone, so that the next call does not take the old tip for the one of
    // its own cell.
    if (tip)
        WaitFor([&] { return !tip->isVisible(); }, boundMs);
    return seen;
}

// Besides giving the rectangle, this scrolls the grid, so rectangles fetched earlier are out of
// date after a call. A null grid or a cell the sheet does not have gives an empty rectangle, which
// the click functions report.
QRect CellRect(TSpread* grid, int col, int row)
{
    QRect r, client;
    if (!grid || !SSGetCellRect(grid, col, row, &r) || !SSGetClientRect(grid, &client))
        return QRect();
    // Scrolled into view as a person scrolls, with the wheel, until the cell shows (or the
    // sheet scrolls no further).
    for (int notch = 0; notch < 2000 && !client.contains(r.center()); ++notch) {
        // The direction follows from where the cell's centre lies: at x = 900 with the client area
        // ending at 799, dx is 1 and the wheel turns right; within the area it is 0. Both
        // directions go into the same notch. A notch that leaves the rectangle unchanged means the
        // sheet's end, and the last rectangle is returned even if the cell is not in view.
        const int dx = r.center().x() < client.left() ? -1 : r.center().x() > client.right() ? 1 : 0;
        const int dy = r.center().y() < client.top() ? -1 : r.center().y() > client.bottom() ? 1 : 0;
        const QRect before = r;
        WheelNotch(grid, dx, dy);
        SSGetCellRect(grid, col, row, &r);
        if (r == before)
            break;
    }
    return r;
}

void ClickCell(TSpread* grid, int col, int row)
{
    const QRect r = CellRect(grid, col, row);
    if (r.isEmpty()) {
        ADD_FAILURE() << "the grid has no cell " << col << "," << row;
        return;
    }
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    Settle();
}

QMenu* RightClickCell(TSpread* grid, int col, int row)
{
    const QRect r = CellRect(grid, col, row);
    if (r.isEmpty()) {
        ADD_FAILURE() << "the grid has no cell " << col << "," << row;
        return nullptr;
    }
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
    Settle();
    // The menu is still open when it is handed back, and the caller has to choose in it or close
    // it. This works for a menu the grid shows without a loop of its own; with one, the click
    // would return after the menu had closed, and the result would be null.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void DoubleClickCell(TSpread* grid, int col, int row)
{
    const QRect r = CellRect(grid, col, row);
    if (r.isEmpty()) {
        ADD_FAILURE() << "the grid has no cell " << col << "," << row;
        return;
    }
    DoubleClick(grid->viewport(), r.center());
    Settle();
}

// F2 starts editing, select all makes the typed text replace the old one, and Return commits it.
// The focused widget is asked for again after the Settle, because editing may have moved the focus
// to another widget. TypeIntoCellAndEnd does without F2 and types straight onto the cell.
void TypeIntoCell(TSpread* grid, int col, int row, const QString& text)
{
    ClickCell(grid, col, row);
    Press(Qt::Key_F2);
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    Type(text);
    Press(Qt::Key_Return);
    Settle();
}

// Column comes before row, and both count from 1. The text is trimmed, so comparisons elsewhere do
// not depend on padding in a cell; a null grid reads as empty.
QString CellText(TSpread* grid, int col, int row)
{
    QString text;
    if (grid)
        SSGetData(grid, col, row, &text);
    return text.trimmed();
}

quint32 CellBackground(TSpread* grid, int col, int row)
{
    quint32 back = 0, fore = 0;
    if (grid)
        SSGetColor(grid, col, row, &back, &fore);
    return back;
}

quint32 CellForeground(TSpread* grid, int col, int row)
{
    quint32 back = 0, fore = 0;
    if (grid)
        SSGetColor(grid, col, row, &back, &fore);
    return fore;
}

// Returns 0 for "not found", which cannot be mistaken for a row since those count from 1. The text
// must match exactly after trimming. To find the next match, pass the last result plus 1 as from.
int FindRow(TSpread* grid, int col, const QString& text, int from)
{
    const int rows = grid ? SSGetMaxRows(grid) : 0;
    for (int r = from; r <= rows; ++r)
        if (CellText(grid, col, r) == text)
            return r;
    return 0;
}

// Yields the cells row by row as points with x for the column and y for the row, leaving out
// hidden ones. Two rows of three columns with the second hidden give (1,1), (3,1), (1,2), (3,2).
// As no cell is (0,0), a null QPoint can mean "no cell" in the searches built on this.
std::vector<QPoint> AllCells(TSpread* grid)
{
    std::vector<QPoint> cells;
    if (!grid)
        return cells;
    const int rows = SSGetMaxRows(grid), cols = SSGetMaxCols(grid);
    for (int r = 1; r <= rows; ++r) {
        if (SSIsRowHidden(grid, r))
            continue;
        for (int c = 1; c <= cols; ++c)
            if (!SSIsColHidden(grid, c))
                cells.emplace_back(c, r);
    }
    return cells;
}

QPoint FindCell(TSpread* grid, const QString& text, bool part)
{
    for (const QPoint& cell : AllCells(grid)) {
        const QString shown = CellText(grid, cell.x(), cell.y());
        // A search for a part looks for the text as it stands, with case and ampersands counting;
        // a search for the whole compares both sides through Plain.
        if (part ? shown.contains(text) : Plain(shown) == Plain(text))
            return cell;
    }
    return QPoint();
}

double CellNumber(TSpread* grid, int col, int row, bool* ok)
{
    // Reads the number at the start of the text and ignores what follows, such as a unit: "1'250.5
    // l/h" matches as "1'250.5", loses the group mark and gives 1250.5. Blanks, commas and
    // apostrophes are group marks, so "1,250" is 1250, and the point is the one decimal mark.
    // Without a leading number the result is 0.0, which just ok tells from a real zero.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9][0-9 ,'\u00a0\u202f]*(\\.[0-9]+)?"));
    QString text = CellText(grid, col, row);
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    QString digits = m.captured(0);
    digits.remove(QRegularExpression(QStringLiteral("[ ,'\u00a0\u202f]")));
    return digits.toDouble(ok);
}

QString DescribeGrid(TSpread* grid)
{
    QString out;
    if (!grid)
        return QStringLiteral("(no grid)\n");
    const int rows = SSGetMaxRows(grid), cols = SSGetMaxCols(grid);
    for (int r = 1; r <= rows; ++r) {
        if (SSIsRowHidden(grid, r))
            continue;
        // A line reads like "3: Flow | 300 | l/h", starting with the sheet's own row number.
        // Hidden columns are left out, so the third text on a line is not necessarily column 3.
        QStringList texts;
        for (int c = 1; c <= cols; ++c)
            if (!SSIsColHidden(grid, c))
                texts.append(CellText(grid, c, r));
        out += QStringLiteral("%1: %2\n").arg(r).arg(texts.join(QStringLiteral(" | ")));
    }
    return out;
}

QList<int> ShownColumns(TSpread* grid, const QString& text)
{
    QList<int> columns;
    // Only the first five rows are searched, and a column of zero width is left out although it is
    // not marked hidden. Cells come row by row, so matches at (4,1) and (2,2) arrive as 4, 2 and
    // need the sort. A column with the text in two of those rows is listed twice.
    for (const QPoint& cell : AllCells(grid))
        if (cell.y() <= 5 && CellText(grid, cell.x(), cell.y()) == text && CellRect(grid, cell.x(), cell.y()).width() > 0)
            columns << cell.x();
    std::sort(columns.begin(), columns.end());
    return columns;
}

QStringList OutputTexts()
{
    QStringList texts;
    // The containers are not asked whether they are visible, so sheets behind other views are read
    // too. Empty cells are included as empty texts. A main window must exist.
    for (CDlgOutputSpreadContainer* c : GetMainFrame()->findChildren<CDlgOutputSpreadContainer*>()) {
        if (CSSheet* sheet = c->GetSheet())
            for (const QPoint& cell : AllCells(sheet))
                texts << CellText(sheet, cell.x(), cell.y());
    }
    return texts;
}

std::vector<TSpread*> Grids(QWidget* root)
{
    std::vector<TSpread*> grids = Visible<TSpread>(root);
    // The largest area comes first, which is why callers take front() as the main sheet of a
    // window. The stable sort keeps grids of equal size in the order they were found, so the
    // choice does not vary between runs.
    std::stable_sort(grids.begin(), grids.end(), [](TSpread* a, TSpread* b) {
        return a->width() * a->height() > b->width() * b->height();
    });
    return grids;
}

std::vector<TSpread*> ViewGrids()
{
    std::vector<TSpread*> grids;
    CMainFrame* frame = GetMainFrame();
    for (TSpread* g : Grids(frame)) {
        bool docked = false;
        // Climbs from the grid to the main window and marks it as docked if a dock widget lies on
        // the way. Grids in a window of their own are left out by the second test, as their window
        // is not the frame.
        for (QWidget* p = g->parentWidget(); p && p != frame; p = p->parentWidget())
            docked = docked || qobject_cast<QDockWidget*>(p);
        if (!docked && g->window() == frame)
            grids.push_back(g);
    }
    return grids;
}

TSpread* ViewGridShowing(const QString& text)
{
    for (TSpread* g : ViewGrids())
        if (!FindCell(g, text).isNull())
            return g;
    return nullptr;
}

// ---- The hydronic network -------------------------------------------------------------------

QTreeWidget* ProjectTree()
{
    // This clicks the Project tab, so it changes what the left pane shows. Callers ask for the
    // tree again after a wizard instead of keeping the pointer.
    CMainFrame* frame = GetMainFrame();
    if (!frame || !ClickLeftTab(QStringLiteral("Project")))
        return nullptr;
    const std::vector<QTreeWidget*> trees = Visible<QTreeWidget>(frame->GetLeftPane());
    return trees.empty() ? nullptr : trees.front();
}

QPoint SchemePicture(TSpread* schemes, const QString& category)
{
    // The name stands three rows below its picture.
    for (const QPoint& cell : AllCells(schemes))
        if (cell.y() > 3 && CellText(schemes, cell.x(), cell.y()) == category)
            return QPoint(cell.x(), cell.y() - 3);
    return QPoint();
}

// In the wizard: the first scheme of the category chosen by a click on its picture, then the
// next panel; false when a step failed.
bool ChooseScheme(QWidget* wizard, const QString& category)
{
    // Grids sorts by size, so the largest grid of the panel is taken as the scheme sheet. The
    // later failures add what the window or the sheet shows, so that a changed caption can be read
    // from the test log.
    const std::vector<TSpread*> grids = Grids(wizard);
    if (grids.empty()) {
        ADD_FAILURE() << "the wizard shows no scheme sheet\n" << Describe(wizard).toStdString();
        return false;
    }
    const QPoint picture = SchemePicture(grids.front(), category);
    if (picture.isNull()) {
        ADD_FAILURE() << "no scheme \"" << category.toStdString() << "\" offered\n" << DescribeGrid(grids.front()).toStdString();
        return false;
    }
    ClickCell(grids.front(), picture.x(), picture.y());
    QAbstractButton* next = FindButton(wizard, QStringLiteral("Next >>"));
    if (!next || !next->isEnabled()) {
        ADD_FAILURE() << "no enabled Next after the scheme\n" << Describe(wizard).toStdString();
        return false;
    }
    Click(next);
    Settle();
    return true;
}

// In the wizard's circuit sheet: the value cell of the row whose label reads as the text, in
// the box whose title reads as the box's: the first such label below the title, under it or one
// column before it (a box with a padlock starts its title after the padlock), the value two
// columns after the label.
QPoint ValueOfLabel(TSpread* sheet, const QString& box, const QString& label)
{
    const QPoint title = sheet ? FindCell(sheet, box) : QPoint();
    if (title.isNull())
        return QPoint();
    // With the title at (3,10) a label is looked for in columns 3 and 2 from row 11 on; one at
    // (2,12) gives the value cell (4,12). The test for col >= 1 matters when the title stands in
    // column 1. The search runs to the sheet's last row and not to the end of the box, so the
    // label has to exist in the box meant.
    for (int row = title.y() + 1; row <= SSGetMaxRows(sheet); ++row)
        for (const int col : {title.x(), title.x() - 1})
            if (col >= 1 && CellText(sheet, col, row) == label)
                return QPoint(col + 2, row);
    return QPoint();
}

// Clicks the cell, types the text over what it shows and ends with the key: a spreadsheet's way.
void TypeIntoCellAndEnd(TSpread* grid, QPoint cell, const QString& text, int key)
{
    ClickCell(grid, cell.x(), cell.y());
    Type(text);
    Press(key);
    Settle();
}

// Runs the wizard that the click opens, with the steps; false when it did not open or stay.
bool InWizard(const std::function<void()>& click, const std::function<void(QWidget*)>& steps)
{
    // The step is created before the click, both to note which modal windows are already open and
    // because the click may not return until the wizard closes. The steps therefore have to close
    // the wizard themselves, as the callers do with Cancel.
    auto wizard = OnNextModal(steps);
    click();
    const bool done = wizard->Done();
    Settle();
    if (!done)
        ADD_FAILURE() << "the circuit wizard did not open";
    return done;
}

QString AddModuleWithoutCircuits(const QString& balancing)
{
    if (!ClickRibbonTab(QStringLiteral("Project")) || !ClickRibbonButton(QStringLiteral("Hydronic circuit calculation"))) {
        ADD_FAILURE() << "no \"Hydronic circuit calculation\" on the Project tab";
        return QString();
    }
    Settle();
    QTreeWidget* tree = ProjectTree();
    QTreeWidgetItem* network = FindTreeItem(tree, QStringLiteral("Hydraulic Network"));
    if (!network) {
        ADD_FAILURE() << "the project tree shows no \"Hydraulic Network\"";
        return QString();
    }
    // The module: a direct circuit without terminal unit, added, then the wizard cancelled.
    bool added = false;
    InWizard([&] { ChooseInTreeMenu(tree, network, {QStringLiteral("Add Circuit")}); },
             [&](QWidget* wizard) {
                 if ((!balancing.isEmpty() && !ChooseInLabelledCombo(wizard, QStringLiteral("Balancing type"), balancing))
                     || !ChooseScheme(wizard, QStringLiteral("Direct circuit")))
                     return;
                 QAbstractButton* add = FindButton(wizard, QStringLiteral("Add"));
                 added = add && add->isEnabled();
                 if (!added)
                     ADD_FAILURE() << "the module cannot be added\n" << Describe(wizard).toStdString();
                 else
                     Click(add);
                 Settle();
                 ClickButton(wizard, QStringLiteral("Cancel"));
             });
    // The wizard may have rebuilt the tree, so tree and item are looked up again instead of
    // reusing the pointers from before it.
    tree = ProjectTree();
    network = FindTreeItem(tree, QStringLiteral("Hydraulic Network"));
    // Exactly one child is required, so this works on a project whose network holds no module yet.
    // With more, the first child would not surely be the one just added.
    if (!added || !network || network->childCount() != 1) {
        ADD_FAILURE() << "the network holds no single module";
        return QString();
    }
    // FindTreeItem passes over items under a collapsed parent. Expanding the network here lets the
    // caller find the module by the name returned.
    network->setExpanded(true);
    return Plain(network->child(0)->text(0));
}

QString BuildThreeCircuitNetwork(const std::function<void(QWidget*)>& look)
{
    const QString module = AddModuleWithoutCircuits();
    if (module.isEmpty())
        return QString();
    QTreeWidget* tree = ProjectTree();

    // Three circuits with their terminal units in the module.
    int circuits = 0;
    InWizard([&] { ChooseInTreeMenu(tree, FindTreeItem(tree, module), {QStringLiteral("Add Circuit")}); },
             [&](QWidget* wizard) {
                 // look is called twice: here on the wizard's first panel, and again once the
                 // values are typed in. It may be empty, which is why it is tested before each
                 // call.
                 if (look)
                     look(wizard);
                 if (!ChooseScheme(wizard, QStringLiteral("Direct circuit")))
                     return;
                 const std::vector<TSpread*> grids = Grids(wizard);
                 TSpread* sheet = grids.empty() ? nullptr : grids.front();
                 // All three places are worked out and checked before anything is typed, so a
                 // sheet with other labels is reported with its contents and is not left half
                 // filled.
                 const QPoint flow = ValueOfLabel(sheet, QStringLiteral("Terminal Unit"), QStringLiteral("Flow"));
                 const QPoint dp = ValueOfLabel(sheet, QStringLiteral("Terminal Unit"), QStringLiteral("Dp"));
                 const QPoint length = ValueOfLabel(sheet, QStringLiteral("Circuit pipe"), QStringLiteral("Length"));
                 if (flow.isNull() || dp.isNull() || length.isNull()) {
                     ADD_FAILURE() << "the circuit sheet lacks a cell\n" << DescribeGrid(sheet).toStdString();
                     ClickButton(wizard, QStringLiteral("Cancel"));
                     return;
                 }
                 TypeIntoCellAndEnd(sheet, flow, QStringLiteral("300"), Qt::Key_Return);
                 TypeIntoCellAndEnd(sheet, dp, QStringLiteral("5"), Qt::Key_Tab);
                 TypeIntoCellAndEnd(sheet, length, QStringLiteral("10"), Qt::Key_Return);
                 if (look)
                     look(wizard);
                 // Each Add keeps the circuit and shows a copy of it to add next.
                 for (int i = 0; i < 3; ++i) {
                     // The button is looked up and tested in each round, since the last Add may
                     // have changed the panel. The count goes up after the click, so a break
                     // leaves it below 3 and the check after the wizard reports how far it came.
                     QAbstractButton* add = FindButton(wizard, QStringLiteral("Add"));
                     if (!add || !add->isEnabled()) {
                         ADD_FAILURE() << "Add is not offered for circuit " << i + 1 << "\n" << DescribeGrid(sheet).toStdString();
                         break;
                     }
                     Click(add);
                     Settle();
                     ++circuits;
                 }
                 ClickButton(wizard, QStringLiteral("Cancel"));
             });
    if (circuits != 3) {
        ADD_FAILURE() << circuits << " of 3 circuits added in \"" << module.toStdString() << "\"";
        return QString();
    }
    return module;
}

// ---- Modal windows --------------------------------------------------------------------------

static std::vector<QPointer<QWidget>> ShownModals()
{
    // QPointer is used because these windows may be deleted while a step is waiting. The entry
    // then turns null, so a new window created at the same address is not taken for an old one.
    std::vector<QPointer<QWidget>> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            shown.emplace_back(w);
    return shown;
}

// The modal windows already open are noted before the timer starts, so a step created inside
// another dialog waits for the next one. The timer is served by whichever event loop is running,
// including the one of the window that blocks the opener.
CModalStep::CModalStep(std::function<void(QWidget*)> act)
    : m_Act(std::move(act)), m_Before(ShownModals()), m_pTimer(std::make_unique<QTimer>())
{
    m_pTimer->setInterval(10);
    QObject::connect(m_pTimer.get(), &QTimer::timeout, [this] { Poll(); });
    m_pTimer->start();
}

// A step that never got its window fails the test even if nobody called Done, so a dialog that
// stops appearing does not go unnoticed.
CModalStep::~CModalStep()
{
    m_pTimer->stop();
    if (!m_bDone)
        ADD_FAILURE() << "a modal window was expected and never shown";
}

void CModalStep::Poll()
{
    if (m_bDone || m_bActing)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    for (const QPointer<QWidget>& w : m_Before)
        if (w == modal)
            return;
    // Settle and the action below run events themselves, so the flag and the stopped timer keep
    // this function from starting on the same window twice.
    m_bActing = true;
    m_pTimer->stop();
    // Title and text are copied before the action, which may close and delete the window; the road
    // can still check them afterwards.
    m_Title = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        m_Text = box->text();
    // A window being shown is laid out before a person reads it.
    Settle();
    m_Act(modal);
    // Set once the action has returned, so Done waits for the whole action and not just for the
    // window to appear. A further modal window opened by the action needs a step of its own.
    m_bDone = true;
    m_bActing = false;
}

bool CModalStep::Done(int boundMs)
{
    return WaitFor([this] { return m_bDone; }, boundMs);
}

std::unique_ptr<CModalStep> AnswerNext(const QString& buttonText)
{
    // The text is captured by value, since the step outlives this call. If the button is missing,
    // the dialog is rejected after the failure is recorded; otherwise the code that opened it
    // would stay blocked in the dialog's loop.
    return std::make_unique<CModalStep>([buttonText](QWidget* modal) {
        QAbstractButton* b = FindButton(modal, buttonText);
        if (!b) {
            ADD_FAILURE() << "the window \"" << modal->windowTitle().toStdString() << "\" has no button \""
                          << buttonText.toStdString() << "\"";
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        Click(b);
    });
}

std::unique_ptr<CModalStep> ChooseFileNext(const QString& path)
{
    return std::make_unique<CModalStep>([path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // fileNameEdit is the object name of the name field in Qt's own file dialog. The desktop's
        // native dialog has no such child and ends in the failure branch, so the program has to be
        // using Qt's. The whole path is typed over the suggested name and Return accepts it.
        QLineEdit* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name) {
            ADD_FAILURE() << "the window \"" << modal->windowTitle().toStdString() << "\" is no file dialog";
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
            return;
        }
        Click(name);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

std::unique_ptr<CModalStep> OnNextModal(std::function<void(QWidget*)> act)
{
    return std::make_unique<CModalStep>(std::move(act));
}

// ---- The program ------------------------------------------------------------------------------

static bool CopyTree(const QString& from, const QString& to)
{
    // Stops at the first failure and leaves what was copied so far. QFile::copy does not
    // overwrite, so a file already present in the target makes the copy fail. Empty directories
    // are made as well, because the directory is created before its entries are read.
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& e : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + e.fileName();
        if (e.isDir() ? !CopyTree(e.filePath(), target) : !QFile::copy(e.filePath(), target))
            return false;
    }
    return true;
}

RoadTest::RoadTest() = default;
RoadTest::~RoadTest() = default;

void RoadTest::SetUp()
{
    RawKeysShown().clear();
    ASSERT_TRUE(m_Dir.isValid());
    // The registrations of the program, once per process as main makes them.
    static const bool registered = [] {
        RegisterProgram();
        return true;
    }();
    (void)registered;
    // The installation: a copy of the build's shipped files, the catalogue compiled from its
    // sources at start-up as on a user's first start.
    m_Install = m_Dir.path() + QStringLiteral("/opt/tarvello");
    const QString shipped = QStringLiteral(TARVELLO_DATA_DIR);
    for (const char* name : {"DATA", "IMVORA", "OSTRELL", "PICTURES"})
        ASSERT_TRUE(CopyTree(shipped + u'/' + QLatin1String(name), m_Install + u'/' + QLatin1String(name))) << name;
    QFile::remove(m_Install + QStringLiteral("/DATA/KELDB.DB"));
    QFile::remove(m_Install + QStringLiteral("/DATA/KELDB.xdb"));
    ASSERT_TRUE(QFile::copy(shipped + QStringLiteral("/KELDB.key"), m_Install + QStringLiteral("/KELDB.key")));
    // A home of its own: nothing of the machine's user reaches the program.
    for (const char* sub : {"home/Documents", "config", "data", "cache", "runtime"})
        ASSERT_TRUE(QDir().mkpath(m_Dir.path() + u'/' + QLatin1String(sub)));
    // The runtime directory has to belong to its user alone, as the XDG rules demand; Qt complains
    // about one with wider permissions.
    QFile::setPermissions(m_Dir.path() + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::pair<const char*, QString> env[] = {
        {"HOME", Home()},
        {"XDG_CONFIG_HOME", m_Dir.path() + QStringLiteral("/config")},
        {"XDG_DATA_HOME", m_Dir.path() + QStringLiteral("/data")},
        {"XDG_CACHE_HOME", m_Dir.path() + QStringLiteral("/cache")},
        {"XDG_RUNTIME_DIR", m_Dir.path() + QStringLiteral("/runtime")},
        {"XDG_DOCUMENTS_DIR", Documents()},
    };
    for (const auto& [name, value] : env) {
        // The old value is saved before it is overwritten. qgetenv gives a null array for an unset
        // variable and an empty one for a variable set to nothing, and TearDown relies on that
        // difference.
        m_SavedEnv.emplace_back(name, qgetenv(name));
        qputenv(name, QFile::encodeName(value));
    }
    for (const char* name : {"TARVELLO_MESSAGE_ANSWERS", "TARVELLO_EXIT_WHEN_SHOWN", "DBUS_SESSION_BUS_ADDRESS"}) {
        m_SavedEnv.emplace_back(name, qgetenv(name));
        qunsetenv(name);
    }
    // The registry file where the program keeps it by default, in the new home.
    m_OldRegistry = settings::FilePath();
    settings::UnbindProfile();
    settings::SetFilePath(m_Dir.path() + QStringLiteral("/config/Tarvello/Tarvello.ini"));
    m_OldCurrent = QDir::currentPath();
    QDir::setCurrent(m_Dir.path());
    // Comes last because the program reads its environment, settings path and current directory
    // while starting. Moving a step from above to after this line would let the start see the
    // values of the machine's user.
    ASSERT_TRUE(StartProgram());
}

void RoadTest::TearDown()
{
    EXPECT_EQ(RawKeysShown().join(u'\n').toStdString(), std::string()) << "raw text keys were shown";
    RawKeysShown().clear();
    // Whatever a failed road left open goes first.
    for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i) {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
        else
            QApplication::activeModalWidget()->close();
        Settle();
    }
    // The program quits before the environment and the settings path are restored, so whatever it
    // writes on its way out still lands in the temporary home.
    if (m_pApp)
        QuitProgramDiscarding();
    QDir::setCurrent(m_OldCurrent);
    settings::UnbindProfile();
    settings::SetFilePath(m_OldRegistry);
    for (const auto& [name, value] : m_SavedEnv) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

bool RoadTest::StartProgram(const QStringList& arguments)
{
    // Any program from before must have gone through QuitProgram: make_unique builds the new
    // object before the assignment destroys an old one, and for that moment two would exist.
    m_pApp = std::make_unique<CQuorraApp>();
    // What the start-up shows before the window (a tip, a notice) a new user closes with its
    // default button; each is recorded for the road to check.
    m_StartupWindows.clear();
    // InitInstance may block in the loop of a start-up window, and this timer goes on running
    // there and closes it. It is a local, so it ends with this function; from then on the road has
    // to answer modal windows with steps of its own.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        QString seen = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen += QStringLiteral(": ") + box->text();
        m_StartupWindows.append(seen);
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->defaultButton())
            Click(box->defaultButton());
        else
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    closer.start();
    // The first entry takes the place of the program's own path, as in main's arguments, and
    // points into the copied installation. The caller's arguments follow it.
    const bool started = m_pApp->InitInstance(QStringList{m_Install + QStringLiteral("/Tarvello")} + arguments);
    if (!started)
        return false;
    QMainWindow* window = m_pApp->GetMainWindow();
    if (!window) {
        ADD_FAILURE() << "the program started without a main window";
        return false;
    }
    // The window as the desktop shows it: large, active, its posted start-up work done (the
    // tip and the release notes come once it is painted: the closer stays until then).
    window->resize(1900, 1000);
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        ADD_FAILURE() << "the main window was not shown";
        return false;
    }
    Settle();
    // Active once the start's dialogs are closed, as the desktop makes it when they go.
    window->activateWindow();
    if (!WaitFor([window] { return window->isActiveWindow(); }, 10000)) {
        ADD_FAILURE() << "the main window was not active";
        return false;
    }
    Settle();
    return true;
}

// Closing the window comes first, as a user would do it, then ExitInstance, then the object itself
// goes. On a modified project the close may ask whether to save, so the caller needs an answer
// ready, as QuitProgramDiscarding has. Without a running program nothing happens.
void RoadTest::QuitProgram()
{
    if (!m_pApp)
        return;
    if (QMainWindow* window = m_pApp->GetMainWindow(); window && window->isVisible()) {
        window->close();
        Settle();
    }
    m_pApp->ExitInstance();
    m_pApp.reset();
    Settle();
}

bool RoadTest::SaveAsAndReopen(const QString& name)
{
    // The step has to be waiting before the menu click, since the file dialog may block that click
    // until a name is given.
    auto saveAs = ChooseFileNext(Documents() + u'/' + name);
    if (!ClickApplicationMenu({QStringLiteral("Save As")}) || !saveAs->Done()) {
        ADD_FAILURE() << "Save As did not save " << name.toStdString();
        return false;
    }
    Settle();
    // Checked before quitting: a project still marked as modified could bring up a question on
    // closing that nothing here would answer.
    if (Frame()->isWindowModified()) {
        ADD_FAILURE() << "the project is still modified after Save As";
        return false;
    }
    QuitProgram();
    // The second start uses the same temporary home and settings file, which is how the file saved
    // a moment ago can be found among the recent files.
    if (!StartProgram() || !ClickRecentFile(name)) {
        ADD_FAILURE() << name.toStdString() << " did not open again from the recent files";
        return false;
    }
    Settle();
    return true;
}

void RoadTest::QuitProgramDiscarding()
{
    // The timer has to live as long as QuitProgram runs, because the question appears inside
    // window->close() and blocks there. A window without a "No" button gets Escape instead.
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (QAbstractButton* no = FindButton(modal, QStringLiteral("No")))
            Click(no);
        else
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    answerer.start();
    QuitProgram();
}

CMainFrame* RoadTest::Frame() const { return GetMainFrame(); }

CKelDatastruct* RoadTest::Project() const { return m_pApp ? m_pApp->GetpTADS() : nullptr; }

QString Title()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->windowTitle() : QString();
}

QString Describe(QWidget* root)
{
    QString out;
    if (!root)
        return QStringLiteral("(nothing)\n");
    // One line per widget of a known kind, such as "button 'Next >>' at 1200,640 90x26
    // (QPushButton)", with the position relative to its window. Containers and other kinds are
    // passed over unless they are windows themselves.
    for (QWidget* w : Visible<QWidget>(root)) {
        QString kind, text;
        if (auto* l = qobject_cast<QLabel*>(w))
            kind = QStringLiteral("label"), text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            const auto* element = dynamic_cast<CRibbonBaseElement*>(b);
            kind = b->isEnabled() ? QStringLiteral("button") : QStringLiteral("button(disabled)");
            // A ribbon element may keep its text apart from Qt's button text, so its own is
            // preferred. A button with neither is named by its tool tip with "tip:" in front,
            // which is also a text the finders accept.
            text = element && !element->GetText().isEmpty() ? element->GetText() : b->text();
            if (text.isEmpty())
                text = QStringLiteral("tip:") + TipTitle(element ? element->GetToolTipText() : b->toolTip());
        } else if (auto* e = qobject_cast<QLineEdit*>(w))
            kind = QStringLiteral("edit"), text = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            kind = QStringLiteral("combo"), text = c->currentText();
        else if (auto* t = qobject_cast<QTabBar*>(w)) {
            kind = QStringLiteral("tabs");
            for (int i = 0; i < t->count(); ++i)
                text += t->tabText(i) + u'|';
        } else if (qobject_cast<TSpread*>(w))
            kind = QStringLiteral("grid");
        else if (qobject_cast<QTreeWidget*>(w))
            kind = QStringLiteral("tree");
        else if (w->isWindow())
            kind = QStringLiteral("window"), text = w->windowTitle();
        else
            continue;
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        out += QStringLiteral("%1 '%2' at %3,%4 %5x%6 (%7)\n").arg(kind, Plain(text)).arg(at.x()).arg(at.y())
                   .arg(w->width()).arg(w->height()).arg(QString::fromLatin1(w->metaObject()->className()));
    }
    return out;
}

} // namespace road
