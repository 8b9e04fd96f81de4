/*
 * Drives the ribbon widgets through real Qt widgets and synthetic mouse, key, focus and enter
 * events, then checks texts, geometry, pixels and emitted commands. Most bar, panel and gallery
 * tests start from the Bar fixture, which builds and shows a small ribbon; the edit tests share a
 * fixture that resets the unit settings around each test and records the messages asked for.
 * Layout is read only after it has been applied, so a change of size, tab or visibility is usually
 * followed by processEvents before geometry is compared. Commands are observed with a QSignalSpy
 * on CRibbonBar::Command, whose first argument is the element id.
 */
#include "grid_events_support.h"

#include "core/units.h"
#include "ui/ctrlmessages.h"
#include "ui/ribbonex.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kFlowLitresPerHour = 4; // unit index of "l/h"
// Ties the context category made in Bar to the calls that show it and read its caption. It differs
// from the 9916 stored as that category's data, so a mix-up of the two would show.
constexpr int kContext = 9915;

// A strip of n squares of the size in one colour.
CRibbonImages Strip(int n, int size)
{
    // The squares lie side by side in one row, so Strip(16, 32) is 512 by 32 pixels and holds 16
    // images. Dark blue keeps the icons from being taken for the orange that the context tab test
    // looks for. A QPixmap needs the application object to exist first.
    QPixmap p(n * size, size);
    p.fill(Qt::darkBlue);
    return CRibbonImages(p, size);
}

// Delivers the focus-out event directly and synchronously, so an edit's commit on leaving can be
// tested without an active window or real keyboard focus. The control's handler has finished when
// this returns.
void LoseFocus(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &out);
}

// Two categories and one context category; the last panel of Home has tips.
struct Bar {
    // The pointers below refer to objects handed over to this bar; the fixture never deletes them,
    // and they are usable only as long as it lives.
    CMFCRibbonBarEx bar;
    CRibbonCategory* home;
    CRibbonCategory* tools;
    CRibbonCategory* context;
    CRibbonPanel* last;
    CRibbonButton* open;

    // Ids, texts and tips set here are repeated as literals in the tests, so a change here must be
    // carried over to them. The resize, show and processEvents at the end give the first layout,
    // which lets a test read tab rectangles and panel widths straight away.
    Bar()
    {
        home = bar.AddCategory(QStringLiteral("Home"), Strip(16, 16), Strip(16, 32));
        tools = bar.AddCategory(QStringLiteral("Tools"), Strip(16, 16), Strip(16, 32));
        context = bar.AddContextCategory(QStringLiteral("Product"), kContext, QStringLiteral("Selection tools"),
                                         RibbonColorOrange, Strip(16, 16), Strip(16, 32));
        context->SetData(9916);
        CRibbonPanel* first = home->AddPanel(QStringLiteral("Files"), 0);
        // The fourth argument is the large image index; giving one makes a large button, leaving
        // it out makes a small one whose text stays on one line.
        open = new CRibbonButton(9101, QStringLiteral("Open the project"), 1, 1);
        first->Add(open);
        first->Add(new CRibbonButton(9102, QStringLiteral("Save the project"), 2, 2));
        last = home->AddPanel(QStringLiteral("Settings"), 3);
        last->Add(new CRibbonCheckBox(9012, QStringLiteral("Autosave recovery file")));
        last->Add(new CRibbonButton(9013, QStringLiteral("Release notes"), 4, 4));
        // This text and the description after it are both expected in the tool tip of the button
        // that stands in for the panel once it is folded.
        last->SetToolTipText(QStringLiteral("Settings"));
        last->SetDescription(QStringLiteral("Change the program settings"));
        bar.resize(900, 150);
        bar.show();
        QApplication::processEvents();
    }
};

TEST(RibbonBar, ContextTabShowsInItsColourOnlyWhileItsContextIsActive)
{
    Bar b;
    const QColor orange = RibbonContextColor(RibbonColorOrange);
    // The second true checks that the tab comes back after having been hidden, not just that it
    // can be shown once.
    for (bool active : {true, false, true}) {
        SCOPED_TRACE(active);
        b.bar.ShowContextCategories(kContext, active);
        QApplication::processEvents();
        EXPECT_EQ(b.bar.GetVisibleTabs().contains(b.context), active);
        // The rectangles below are in the bar's widget coordinates and are used as pixel positions
        // in this picture, which agrees at a device pixel ratio of 1.
        const QImage image = b.bar.grab().toImage();
        if (!active) {
            EXPECT_TRUE(b.bar.GetTabRect(b.context).isEmpty());
            // Nothing orange anywhere in the tab row.
            const QRect row(b.bar.GetTabRow()->mapTo(&b.bar, QPoint(0, 0)), b.bar.GetTabRow()->size());
            // Samples every second pixel along one line, 4 pixels below the top of the tab row.
            // That is enough to hit a tab filled with the colour, wherever in the row it might
            // stand.
            bool any = false;
            for (int x = row.left(); x < row.right(); x += 2)
                any = any || image.pixelColor(x, row.top() + 4) == orange;
            EXPECT_FALSE(any);
            continue;
        }
        const QRect tab = b.bar.GetTabRect(b.context);
        ASSERT_FALSE(tab.isEmpty());
        // Compares exact colours 3 pixels inside the tab's top left corner, so the fill there must
        // be plain: a gradient or a wider border would make this fail.
        EXPECT_EQ(image.pixelColor(tab.left() + 3, tab.top() + 3), orange);
        // The caption band above it too.
        EXPECT_EQ(image.pixelColor(tab.left() + 3, tab.top() - CRibbonBar::kCaptionHeight + 2), orange);
    }
    EXPECT_EQ(b.bar.GetContextCaption(kContext), QStringLiteral("Selection tools"));
    EXPECT_EQ(b.context->GetData(), quintptr(9916));
}

TEST(RibbonBar, NarrowingCollapsesTheLastPanelIntoAButtonThatOpensIt)
{
    Bar b;
    EXPECT_FALSE(b.last->IsCollapsed());
    // The sum leaves out the spacing around the panels, and 10 pixels more are taken off, so both
    // panels cannot stay open at the width set next.
    const int full = b.home->GetPanels()[0]->GetFullWidth() + b.last->GetFullWidth();
    b.bar.resize(full - 10, 150);
    QApplication::processEvents();
    // Folding Settings alone must free enough room; Files keeps its full form.
    EXPECT_FALSE(b.home->GetPanels()[0]->IsCollapsed());
    ASSERT_TRUE(b.last->IsCollapsed());
    QToolButton* button = b.last->GetCollapsedButton();
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("Settings")));
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("Change the program settings")));
    // The popup does not exist until the button is first clicked, which is why it is fetched again
    // after the click.
    EXPECT_EQ(b.last->GetPopup(), nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QWidget* popup = b.last->GetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->grab().isNull());
    // The panel's own widgets move into the popup, they are not copied: the widget found by id is
    // now a descendant of the popup.
    EXPECT_TRUE(popup->isAncestorOf(b.bar.FindByID(9013)->GetWidget()));
    popup->hide();
    // Wide again: every panel expanded.
    b.bar.resize(1200, 150);
    QApplication::processEvents();
    EXPECT_FALSE(b.last->IsCollapsed());
    // The popup was hidden above, so a visible widget here means the element has left it and is
    // back in the panel.
    EXPECT_TRUE(b.bar.FindByID(9013)->GetWidget()->isVisible());
}

// Panels fold only while the row does not hold them, the widest first, wherever it stands;
// they unfold again as the bar grows.
TEST(RibbonBar, TheWidestPanelFoldsFirstAndOnlyWhileTheRowIsTooNarrow)
{
    Bar b;
    CRibbonPanel* wide = b.home->AddPanel(QStringLiteral("Wide"), 5);
    wide->Add(new CRibbonButton(9014, QStringLiteral("A button with a rather long text"), 5, 5));
    wide->Add(new CRibbonButton(9015, QStringLiteral("Another long text on a button"), 6, 6));
    wide->Add(new CRibbonButton(9017, QStringLiteral("And a third one just as long"), 6, 6));
    CRibbonPanel* small = b.home->AddPanel(QStringLiteral("Small"), 6);
    small->Add(new CRibbonButton(9016, QStringLiteral("Go"), 7, 7));
    // Far wider than the four panels need, so that all are open and their full widths are settled
    // before they are added up.
    b.home->RecalcLayout(4000);
    QApplication::processEvents();
    const QList<CRibbonPanel*> panels = b.home->GetPanels();
    // Has to mirror the spacing the layout uses: 4 pixels, and 4 more for each panel, so 20 with
    // four panels. The first case asks for exactly this width and expects nothing to fold, so a
    // change of the layout's margins must be followed here.
    int full = 4 + 4 * int(panels.size());
    for (CRibbonPanel* p : panels)
        full += p->GetFullWidth();
    // The cases below rest on Wide being the widest; if fonts made Settings wider, the expected
    // order of folding would not hold.
    ASSERT_GT(wide->GetFullWidth(), b.last->GetFullWidth());
    // A folded panel still takes its button's width.
    const auto folded = [](CRibbonPanel* p) { return p->GetCollapsedButton()->sizeHint().width() + 4; };
    // The third width has room for Files and Small open, both others folded, and 10 pixels to
    // spare. Say full is 800, Wide 400, Settings 150 and each folded button counts 60: the width
    // is 800 - 400 - 150 + 60 + 60 + 10 = 380. Folding Wide alone would still need 460, so
    // Settings has to fold too. The last case grows the row again and expects everything open.
    const struct {
        int width;
        QList<bool> folded; // Files, Settings, Wide, Small
    } cases[] = {
        {full, {false, false, false, false}},
        {full - 10, {false, false, true, false}},
        {full - wide->GetFullWidth() - b.last->GetFullWidth() + folded(wide) + folded(b.last) + 10, {false, true, true, false}},
        {full + 200, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Gives the category its width directly instead of resizing the bar, so the tested width
        // is exact and free of the bar's own margins.
        b.home->RecalcLayout(c.width);
        QApplication::processEvents();
        for (int i = 0; i < panels.size(); ++i)
            EXPECT_EQ(panels[i]->IsCollapsed(), c.folded[i]) << panels[i]->GetName().toStdString();
    }
}

TEST(RibbonButton, ALargeButtonWritesItsTextInTwoLines)
{
    // The expected breaks are those whose longer line is shortest. "Tip of the day" can break into
    // 3 and 10, 6 and 7, or 10 and 3 characters, and 6 and 7 wins. For the first text the choices
    // are 5 and 28, 14 and 19, or 22 and 11, so the break comes after "hydronic". A single word, a
    // text that already has a line break and an empty text come back unchanged.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Check hydronic circuit calculation", "Check hydronic\ncircuit calculation"},
        {"Tip of the day", "Tip of\nthe day"},
        {"Release notes", "Release\nnotes"},
        {"Print", "Print"},
        {"Two\nlines", "Two\nlines"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRibbonButton::TwoLineText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
    CRibbonButton large(9013, QStringLiteral("Release notes"), 1, 1);
    large.SetImages(Strip(4, 16), Strip(4, 32));
    // Only the text shown by the widget is broken; GetText keeps the original, so code that
    // compares or reuses the name does not meet a line break.
    EXPECT_EQ(large.text(), QStringLiteral("Release\nnotes"));
    EXPECT_EQ(large.GetText(), QStringLiteral("Release notes"));
    CRibbonButton small(9013, QStringLiteral("Release notes"), 1);
    EXPECT_EQ(small.text(), QStringLiteral("Release notes"));
}

TEST(RibbonBar, ApplicationMenuShowsSubItemsAndRecentFiles)
{
    Bar b;
    auto* print = new CRibbonButton(9105, QStringLiteral("Print"), 4, 4);
    print->AddSubLabel(QStringLiteral("Print"));
    print->AddSubItem(9106, QStringLiteral("Print Setup"), 5, QStringLiteral("Change the printer"));
    b.bar.AddToMainMenu(new CRibbonButton(9100, QStringLiteral("New"), 0, 0));
    b.bar.AddToMainMenu(print);
    b.bar.AddToMainMenuBottom(new CRibbonButton(9116, QStringLiteral("Exit"), 16));
    b.bar.SetRecentFilesColumn(QStringLiteral("Recent Documents"));
    b.bar.SetRecentFiles({QStringLiteral("/home/a/plant.wbl"), QStringLiteral("/home/a/tower.wbl")});
    // Created before the menu is opened, so the later count of 1 also proves that neither opening
    // the menu nor hovering over an entry sends a command.
    QSignalSpy spy(&b.bar, &CRibbonBar::Command);
    QTest::mouseClick(b.bar.GetApplicationButton(), Qt::LeftButton);
    QWidget* menu = b.bar.GetApplicationMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(b.bar.GetApplicationButton()->size(), QSize(45, 45));
    // Reads the menu afresh at every call, which is how the change of the right column is seen.
    // Hidden widgets are skipped, since entries of a column not on show may still exist as
    // children of the menu.
    const auto texts = [&] {
        QStringList all;
        for (QToolButton* t : menu->findChildren<QToolButton*>())
            if (t->isVisible())
                all << t->text();
        for (QLabel* l : menu->findChildren<QLabel*>())
            if (l->isVisible())
                all << l->text();
        return all.join(u'|');
    };
    EXPECT_TRUE(texts().contains(QStringLiteral("Recent Documents")));
    // A recent file is shown by its number, counted from 1, and its file name without the
    // directory: "/home/a/plant.wbl" becomes "1 plant.wbl".
    EXPECT_TRUE(texts().contains(QStringLiteral("1 plant.wbl")));
    EXPECT_TRUE(texts().contains(QStringLiteral("2 tower.wbl")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Exit")));
    EXPECT_FALSE(menu->grab().isNull());

    // Hovering the button with sub-items puts them in the right column.
    QEvent enter(QEvent::Enter);
    // Sent straight to the button, so the test depends neither on the position of the real mouse
    // pointer nor on a hover delay.
    QApplication::sendEvent(print, &enter);
    EXPECT_TRUE(texts().contains(QStringLiteral("Print Setup")));
    // The sub-items replace the recent files rather than being added below them.
    EXPECT_FALSE(texts().contains(QStringLiteral("plant.wbl")));
    for (QToolButton* t : menu->findChildren<QToolButton*>())
        if (t->isVisible() && t->text().startsWith(QStringLiteral("Print Setup")))
            QTest::mouseClick(t, Qt::LeftButton);
    // The command carries the sub-item's id 9106, not the 9105 of the button that holds it.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 9106);

    // A recent file sends its command.
    b.bar.ShowApplicationMenu();
    for (QToolButton* t : menu->findChildren<QToolButton*>())
        if (t->isVisible() && t->text() == QStringLiteral("2 tower.wbl"))
            QTest::mouseClick(t, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    // Recent files have consecutive ids from kRecentFileFirstID on, in list order from 0, so the
    // entry numbered 2 sends the first id plus 1.
    EXPECT_EQ(spy.at(1).at(0).toInt(), CRibbonBar::kRecentFileFirstID + 1);
}

// The sub-items' buttons in the application menu's right column show their names and
// descriptions whole (the style would cut a line too long in its middle), and the menu lies
// inside the screen.
TEST(RibbonBar, ApplicationMenuShowsLongSubItemDescriptionsWholeInsideTheScreen)
{
    Bar b;
    auto* exports = new CRibbonButton(9108, QStringLiteral("Export"), 7, 7);
    exports->AddSubLabel(QStringLiteral("Export"));
    exports->AddSubItem(9110, QStringLiteral("Export logged data chart"), 9,
                        QStringLiteral("Export logged data chart into various picture formats"));
    exports->AddSubItem(9113, QStringLiteral("Export user defined pipes"), 12,
                        QStringLiteral("Export user defined pipes into a data file (.exp)"));
    b.bar.AddToMainMenu(exports);
    b.bar.SetRecentFilesColumn(QStringLiteral("Recent Documents"), 120);
    b.bar.ShowApplicationMenu();
    QWidget* menu = b.bar.GetApplicationMenu();
    ASSERT_TRUE(menu->isVisible());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(exports, &enter);
    QApplication::processEvents();
    int shown = 0;
    // A line break in the text marks the sub-item buttons, which join name and description with
    // it; the other buttons in this menu have none and are passed over.
    for (QToolButton* t : menu->findChildren<QToolButton*>()) {
        if (!t->isVisible() || !t->text().contains(u'\n'))
            continue;
        ++shown;
        // A button at least as wide as its size hint has room for its longest line, so the style
        // has no reason to shorten it.
        EXPECT_GE(t->width(), t->sizeHint().width()) << t->text().toStdString();
        EXPECT_GE(menu->mapFromGlobal(t->mapToGlobal(QPoint(t->width(), 0))).x(), 0);
        EXPECT_TRUE(menu->rect().contains(QRect(t->mapTo(menu, QPoint(0, 0)), t->size()))) << t->text().toStdString();
    }
    // Without this count the loop would pass even if no sub-item button had been found at all.
    EXPECT_EQ(shown, 2);
    // Both rectangles are in global coordinates, so the comparison also holds on a screen whose
    // origin is not 0, 0.
    EXPECT_TRUE(menu->screen()->availableGeometry().contains(menu->frameGeometry()));
}

TEST(RibbonBar, ActivationEmitsTheIdOnceAndNothingWhileDisabled)
{
    Bar b;
    QSignalSpy spy(&b.bar, &CRibbonBar::Command);
    QTest::mouseClick(b.open, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 9101);

    b.bar.SetElementEnabled(9101, false);
    EXPECT_FALSE(b.bar.FindByID(9101)->IsEnabled());
    // The mouse and a click made by the program are separate ways in, and both must leave the
    // count at 1.
    QTest::mouseClick(b.open, Qt::LeftButton);
    b.open->click();
    EXPECT_EQ(spy.count(), 1);

    b.bar.SetElementChecked(9012, true);
    EXPECT_TRUE(b.bar.FindByID(9012)->IsChecked());
    // An id nobody has and the id 0 both give null, so callers have to check the result before
    // using it.
    EXPECT_EQ(b.bar.FindByID(4711), nullptr);
    EXPECT_EQ(b.bar.FindByID(0), nullptr);
    b.bar.SetElementEnabled(4711, false); // an unknown id changes nothing

    // The quick-access toolbar sends the element's id and follows its state.
    b.bar.SetElementEnabled(9101, true);
    // The id 4711 belongs to no element and gets no button, so two ids give one button. Element
    // 9101 was enabled again just before because a quick-access button follows its element's state
    // and would otherwise ignore the click.
    b.bar.SetQuickAccessCommands({9101, 4711});
    ASSERT_EQ(b.bar.GetQuickAccessButtons().size(), 1);
    QTest::mouseClick(b.bar.GetQuickAccessButtons()[0], Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 9101);
}

// The ids are looked up once, not at every call: what is added after a lookup (elements in
// panels, the menu and the tab row, sub-items, launch and quick-access buttons) is reached too,
// and a sub-item deleted since is passed over.
TEST(RibbonBar, ElementsAddedOrDeletedAfterALookupAreFollowed)
{
    Bar b;
    // This look-up has to come before the additions: it gives the bar the chance to remember its
    // ids, and the test is about that memory being brought up to date afterwards.
    ASSERT_EQ(b.bar.FindByID(9200), nullptr);
    b.bar.SetElementEnabled(9101, false);

    // The id 9200 is used on purpose in six places: here, in the menu, for a sub-item, for the
    // launch button, for a quick-access button and inside a group. One state call must reach them
    // all.
    auto* inTools = new CRibbonButton(9200, QStringLiteral("Tool"));
    CRibbonPanel* panel = b.tools->AddPanel(QStringLiteral("Tools"));
    panel->Add(inTools);
    auto* inMenu = new CRibbonButton(9200, QStringLiteral("In the menu"));
    b.bar.AddToMainMenu(inMenu);
    // The holder has the id -1 so that only its sub-item answers to 9200.
    auto* withItems = new CRibbonButton(-1, QStringLiteral("Styles"));
    b.bar.AddToTabs(withItems);
    QAction* item = withItems->AddSubItem(9200, QStringLiteral("Item"));
    panel->EnableLaunchButton(9200);
    b.bar.SetQuickAccessCommands({9200});
    auto* grouped = new CRibbonButton(9200, QStringLiteral("Grouped"));
    auto* group = new CRibbonButtonsGroup;
    // The group joins the panel while still empty, so the button added to it next has to be
    // noticed through the group and not through the panel's Add.
    panel->Add(group);
    group->AddButton(grouped);

    EXPECT_NE(b.bar.FindByID(9200), nullptr);
    b.bar.SetElementEnabled(9200, false);
    for (CRibbonButton* e : {inTools, inMenu, grouped})
        EXPECT_FALSE(e->IsEnabled()) << qPrintable(e->text());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(panel->GetLaunchButton()->isEnabled());
    ASSERT_EQ(b.bar.GetQuickAccessButtons().size(), 1);
    EXPECT_FALSE(b.bar.GetQuickAccessButtons()[0]->isEnabled());
    b.bar.SetElementChecked(9200, true);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(grouped->IsChecked());

    // The sub-item's action goes away without the bar being told. The next state call must not
    // touch the dead object and must still reach the remaining holders of the id.
    delete item;
    b.bar.SetElementEnabled(9200, true);
    EXPECT_TRUE(inMenu->IsEnabled());
    // Element 9101 was disabled at the start, and changing the state of 9200 must not bring it
    // back.
    EXPECT_FALSE(b.bar.FindByID(9101)->IsEnabled()); // untouched
}

// A category that makes its contents when first needed shows its tab at once; whichever first
// needs them (a click on the tab, its panels, a look-up of one of its ids) makes them once, and
// states set for its ids meanwhile reach the elements, a launch button and a sub-item too.
TEST(RibbonBar, AWaitingCategoryIsMadeOnceWhenFirstNeededWithTheStatesSetMeanwhile)
{
    // Each entry triggers the making in its own way, and everything after it is checked alike. The
    // functions get the bar and category as arguments because every round builds a fresh Bar.
    const struct {
        const char* need;
        std::function<void(Bar&, CRibbonCategory*)> ask;
    } needs[] = {
        {"tab click", [](Bar& b, CRibbonCategory* c) {
             QWidget* row = b.bar.GetTabRow();
             // GetTabRect answers in the bar's coordinates while the click goes to the tab row,
             // hence the conversion.
             QTest::mouseClick(row, Qt::LeftButton, {}, row->mapFrom(&b.bar, b.bar.GetTabRect(c).center()));
             EXPECT_EQ(b.bar.GetActiveCategory(), c);
         }},
        {"panels", [](Bar&, CRibbonCategory* c) { EXPECT_EQ(c->GetPanels().size(), 1); }},
        {"look-up", [](Bar& b, CRibbonCategory*) { EXPECT_NE(b.bar.FindByID(9300), nullptr); }},
    };
    for (const auto& need : needs) {
        SCOPED_TRACE(need.need);
        Bar b;
        int made = 0;
        CRibbonButton* button = nullptr;
        CRibbonButton* menu = nullptr;
        CRibbonPanel* panel = nullptr;
        // The list names in advance the ids the maker will create, so the bar can keep states for
        // them and knows which category to make when one is looked up. The maker captures the
        // local variables by reference; they stay null or 0 until it has run, and they must
        // outlive that call.
        b.bar.SetCategoryMaker(b.tools, {9300, 9301, 9302}, [&] {
            ++made;
            panel = b.tools->AddPanel(QStringLiteral("Later"));
            panel->EnableLaunchButton(9302);
            button = new CRibbonButton(9300, QStringLiteral("Made later"), 1, 1);
            panel->Add(button);
            menu = new CRibbonButton(-1, QStringLiteral("Menu"));
            menu->AddSubItem(9301, QStringLiteral("Item"));
            panel->Add(menu);
        });
        EXPECT_FALSE(b.tools->IsMade());
        EXPECT_TRUE(b.bar.GetVisibleTabs().contains(b.tools));
        // Enabled and checked are kept apart for each id. For 9300 the enabled state goes false,
        // true, false and ends as disabled, while its check mark set in between survives.
        b.bar.SetElementEnabled(9300, false);
        b.bar.SetElementChecked(9300, true);
        b.bar.SetElementEnabled(9301, false);
        b.bar.SetElementEnabled(9302, false);
        b.bar.SetElementEnabled(9300, true);
        b.bar.SetElementEnabled(9300, false); // the last state counts
        // Setting states must not make the category; only a real need does, and that comes next.
        ASSERT_EQ(made, 0);

        need.ask(b, b.tools);
        QApplication::processEvents();
        ASSERT_EQ(made, 1);
        EXPECT_TRUE(b.tools->IsMade());
        EXPECT_FALSE(button->IsEnabled());
        EXPECT_TRUE(button->IsChecked());
        EXPECT_FALSE(menu->GetSubMenu()->actions().constLast()->isEnabled());
        EXPECT_FALSE(panel->GetLaunchButton()->isEnabled());
        // Made once; states go on reaching the elements as for any other.
        b.bar.SetActiveCategory(b.tools);
        b.tools->GetPanels();
        EXPECT_EQ(made, 1);
        b.bar.SetElementEnabled(9300, true);
        EXPECT_TRUE(button->IsEnabled());
        EXPECT_TRUE(b.bar.FindByID(9101)->IsEnabled()); // Home's untouched
    }
}

// The active category is made as soon as it has a maker.
TEST(RibbonBar, TheActiveCategoryIsMadeWithItsMaker)
{
    Bar b;
    int made = 0;
    b.bar.SetActiveCategory(b.tools);
    // The category is already on show, so the maker cannot wait for a click and runs within this
    // call. The context category below is not active, and its maker waits until MakeAllCategories,
    // which brings the count to 2 without running the first maker again.
    b.bar.SetCategoryMaker(b.tools, {}, [&] { ++made; });
    EXPECT_EQ(made, 1);
    b.bar.SetCategoryMaker(b.context, {}, [&] { ++made; });
    EXPECT_EQ(made, 1);
    b.bar.MakeAllCategories();
    EXPECT_EQ(made, 2);
}

// Small elements share a column three at a time; a large one (and what follows it) starts a new
// column. Adding them one by one lays them out as building the columns anew does.
TEST(RibbonPanel, SmallElementsShareColumnsOfThreeAndALargeOneStandsAlone)
{
    for (const bool centred : {false, true}) {
        Bar b;
        CRibbonPanel* panel = b.tools->AddPanel(QStringLiteral("Columns"));
        panel->SetCenterColumnVert(centred);
        QList<CRibbonButton*> added;
        for (int i = 0; i < 7; ++i) {
            // The fifth is large: small, small, small | small | LARGE | small, small.
            auto* e = new CRibbonButton(9300 + i, QStringLiteral("Element %1").arg(i), i, i == 4 ? 4 : -1);
            panel->Add(e);
            added.append(e);
        }
        b.bar.SetActiveCategory(b.tools);
        // Wide enough that the panel does not fold; in a folded panel the positions compared below
        // would mean nothing.
        b.bar.resize(1400, b.bar.sizeHint().height());
        b.bar.show();
        QCoreApplication::processEvents();
        const auto at = [&](int i) { return added[i]->mapTo(panel, QPoint(0, 0)); };
        const auto places = [&] {
            QList<QRect> r;
            for (CRibbonButton* e : added)
                r.append(QRect(e->mapTo(panel, QPoint(0, 0)), e->size()));
            return r;
        };
        EXPECT_EQ(at(0).x(), at(1).x()) << centred;
        EXPECT_EQ(at(1).x(), at(2).x()) << centred;
        EXPECT_LT(at(0).y(), at(1).y()) << centred;
        EXPECT_LT(at(1).y(), at(2).y()) << centred;
        // Three reasons for a new column follow one another: element 3 finds the column of three
        // full, element 4 is large, and element 5 may not stand beside or below a large one.
        // Element 6 then joins element 5.
        EXPECT_GT(at(3).x(), at(2).x()) << centred;
        EXPECT_GT(at(4).x(), at(3).x()) << centred;
        EXPECT_GT(at(5).x(), at(4).x()) << centred;
        EXPECT_EQ(at(5).x(), at(6).x()) << centred;
        EXPECT_LT(at(5).y(), at(6).y()) << centred;
        // Keeps position and size as reached by adding one element at a time, for comparison with
        // the complete rebuild below. A difference would mean that the layout depends on how the
        // panel was filled.
        const QList<QRect> incremental = places();
        // The same flag again builds every column anew.
        panel->SetCenterColumnVert(centred);
        QCoreApplication::processEvents();
        EXPECT_EQ(places(), incremental) << centred;
    }
}

TEST(RibbonBar, TabDoubleClickNeverMinimisesAndRightClickShowsNoMenu)
{
    // The framework's own bar does both; the program's bar neither.
    for (bool ex : {false, true}) {
        SCOPED_TRACE(ex);
        std::unique_ptr<CRibbonBar> bar(ex ? new CMFCRibbonBarEx : new CRibbonBar);
        bar->SetMinimizeMenuText(QStringLiteral("Minimize"));
        CRibbonCategory* home = bar->AddCategory(QStringLiteral("Home"), Strip(4, 16), Strip(4, 32));
        home->AddPanel(QStringLiteral("Files"))->Add(new CRibbonButton(9100, QStringLiteral("New")));
        bar->resize(600, 150);
        bar->show();
        QApplication::processEvents();
        const QRect tab = bar->GetTabRect(home);
        QWidget* row = bar->GetTabRow();
        QTest::mouseDClick(row, Qt::LeftButton, {}, row->mapFrom(bar.get(), tab.center()));
        // The base class run proves that the double click really reaches the tab; without it, the
        // other run could pass because the event went astray.
        EXPECT_EQ(bar->IsMinimized(), !ex);
        // Undoes the minimising in the base class run, so that the context menu is tried on a full
        // bar both times.
        bar->SetMinimized(false);

        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), bar->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(bar.get(), &menu);
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup != nullptr, !ex);
        // An open popup keeps grabbing input and would still be the active popup in the next round
        // or test.
        if (popup)
            popup->close();
    }
}

// The default units are set through CreateUnitDB and outlast a test, so they are reset both before
// and after each one. The services object supplies localised strings and the naming switch and
// lists in Asked the ids of the messages asked for, which lets a test check a warning without a
// dialog.
class RibbonEdit : public ::testing::Test {
protected:
    void SetUp() override { CreateUnitDB().ResetDefaultUnits(); }
    void TearDown() override { CreateUnitDB().ResetDefaultUnits(); }
    ControlServices m_Services;
};

TEST_F(RibbonEdit, TemperatureBelowAbsoluteZeroIsRefused)
{
    CMFCRibbonEditEx edit(9019, 65, QStringLiteral("Temperature :"));
    edit.SetQuantity(PHYS_TEMP);
    edit.EnableTemperatureCheck();
    edit.SetValue(20);
    auto* ctrl = edit.CreateEdit(&edit);
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->text(), QStringLiteral("20"));
    ctrl->clear();
    // The keys arrive one by one. "-", "-2" and "-27" are accepted as steps towards a number; the
    // 4 would give -274, below -273.15, so that key alone is refused and one message is asked for.
    QTest::keyClicks(ctrl, QStringLiteral("-274"));
    EXPECT_EQ(m_Services.Asked, QList<int>({21469}));
    EXPECT_EQ(ctrl->text(), QStringLiteral("-27"));
    // -273 is still above absolute zero, so the 3 is taken and no second message follows.
    QTest::keyClicks(ctrl, QStringLiteral("3"));
    EXPECT_EQ(ctrl->text(), QStringLiteral("-273"));
    EXPECT_EQ(m_Services.Asked.size(), 1);
    LoseFocus(ctrl);
    EXPECT_DOUBLE_EQ(edit.GetValue(), -273);
}

TEST_F(RibbonEdit, EmptiedEditShowsItsValueAgainAndTypedValueIsTaken)
{
    CMFCRibbonEditEx edit(9007, 95, QStringLiteral("Target :"));
    edit.SetQuantity(PHYS_TEMP);
    edit.SetValue(55);
    auto* ctrl = edit.CreateEdit(&edit);
    ctrl->clear();
    // An empty text is not a value: leaving the edit puts back 55 instead of storing 0.
    LoseFocus(ctrl);
    EXPECT_EQ(ctrl->text(), QStringLiteral("55"));
    EXPECT_DOUBLE_EQ(edit.GetValue(), 55);
    ctrl->clear();
    // The x is dropped as it is typed, so the commit on leaving finds a valid 12.5.
    QTest::keyClicks(ctrl, QStringLiteral("12.5x"));
    EXPECT_EQ(ctrl->text(), QStringLiteral("12.5"));
    LoseFocus(ctrl);
    EXPECT_DOUBLE_EQ(edit.GetValue(), 12.5);
    EXPECT_FALSE(edit.IsFocused());
}

TEST_F(RibbonEdit, EnterMovesTheFocusToTheFrameAndCommits)
{
    QWidget frame;
    auto* edit = new CMFCRibbonEditEx(9005, 65, QStringLiteral("Supply :"));
    // Return hands the focus to the parent frame, so the edit needs one. The frame also owns the
    // edit from here on and deletes it, which is why it is created with new.
    edit->setParent(&frame);
    edit->SetQuantity(PHYS_TEMP);
    edit->SetValue(70);
    auto* ctrl = edit->CreateEdit(edit);
    frame.show();
    frame.activateWindow();
    // A widget reports focus only while its window is active, so the focus checks have to wait for
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    ctrl->setFocus();
    ASSERT_TRUE(ctrl->hasFocus());
    ctrl->clear();
    QTest::keyClicks(ctrl, QStringLiteral("65"));
    QTest::keyClick(ctrl, Qt::Key_Return);
    // Nothing but Return was sent, so the new value below shows that the key itself leads to the
    // commit.
    EXPECT_FALSE(ctrl->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), &frame);
    EXPECT_DOUBLE_EQ(edit->GetValue(), 65);
}

TEST_F(RibbonEdit, UnitChangeReformatsEveryNumericEditButEmptyOrUnknown)
{
    m_Services.SetLocalizedString(21497, QStringLiteral("Unknown"));
    CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, kFlowLitresPerHour);
    QWidget frame;
    CMFCRibbonEditEx* edits[3];
    for (auto*& e : edits) {
        e = new CMFCRibbonEditEx(9008, 60, QString(), -1, CMFCRibbonEditEx::MODE_NUMERIC, &frame);
        e->SetQuantity(PHYS_FLOW);
        // The value is held in SI units and converted for display, so 360 l/h has to be converted
        // before it is set.
        e->SetValue(ConvertUserToSI(PHYS_FLOW, 360));
        e->CreateEdit(e);
    }
    ASSERT_EQ(edits[0]->GetNumCtrl()->text(), QStringLiteral("360"));
    // Written into the controls directly, not through SetValue: both edits still hold a flow
    // value, and a reformat from that value would overwrite these texts.
    edits[1]->GetNumCtrl()->setText(QStringLiteral("Unknown"));
    edits[2]->GetNumCtrl()->clear();
    CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, 2); // l/s
    SendMessageToDescendants(&frame, WM_USER_UNITCHANGE);
    // 360 l/h divided by 3600 s gives 0.1 l/s. The stored value stays the same and only its text
    // is made anew.
    EXPECT_EQ(edits[0]->GetNumCtrl()->text(), QStringLiteral("0.1"));
    EXPECT_EQ(edits[1]->GetNumCtrl()->text(), QStringLiteral("Unknown"));
    EXPECT_EQ(edits[2]->GetNumCtrl()->text(), QString());
}

// The value record lives in the element: what is set before the window exists shows in it.
TEST_F(RibbonEdit, ValueSetBeforeTheWindowExistsIsKept)
{
    CMFCRibbonEditEx edit(9009, 65);
    edit.SetQuantity(PHYS_TEMP);
    // The number at the start is taken and the unit text behind it dropped, before any control
    // exists.
    edit.SetTextValue(QStringLiteral("7.5 deg"), true);
    EXPECT_DOUBLE_EQ(edit.GetValue(), 7.5);
    EXPECT_EQ(edit.GetValueText(), QStringLiteral("7.5"));
    edit.show();
    ASSERT_NE(edit.GetNumCtrl(), nullptr);
    EXPECT_EQ(edit.GetNumCtrl()->text(), QStringLiteral("7.5"));
    // Removing the control does not lose the value, which the element holds itself.
    edit.DestroyCtrl();
    EXPECT_EQ(edit.GetNumCtrl(), nullptr);
    EXPECT_DOUBLE_EQ(edit.GetValue(), 7.5);
    // Outside mode 0 the value operations do nothing.
    CMFCRibbonEditEx none;
    // A default-made edit is not numeric: it ignores the value, reports 0 and an empty text, and
    // gives null instead of a control.
    none.SetValue(3);
    EXPECT_EQ(none.GetValue(), 0);
    EXPECT_EQ(none.GetValueText(), QString());
    EXPECT_EQ(none.CreateEdit(&none), nullptr);
}

TEST_F(RibbonEdit, SpinStepsWithinTheRangeOnly)
{
    CMFCRibbonEditEx edit(9005, 30, QStringLiteral("Size above :"));
    // The limits are passed the wrong way round on purpose and have to come out as 0 to 3.
    edit.EnableSpinButtons(3, 0); // ordered
    EXPECT_EQ(edit.GetSpinMin(), 0);
    EXPECT_EQ(edit.GetSpinMax(), 3);
    edit.SetValue(3);
    edit.CreateEdit(&edit);
    auto* spin = qobject_cast<CMFCRibbonSpinButtonCtrlEx*>(edit.GetSpinCtrl());
    ASSERT_NE(spin, nullptr);
    QSignalSpy spy(&edit, &QObject::destroyed);
    // Already at the upper limit, so the step changes neither text nor value; there is no wrap to
    // 0.
    spin->Step(1);
    EXPECT_EQ(edit.GetNumCtrl()->text(), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(edit.GetValue(), 3);
    spin->Step(-1);
    EXPECT_EQ(edit.GetNumCtrl()->text(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(edit.GetValue(), 2);
    // From 2 the three steps give 1, 0 and 0 again: the last one stops at the lower limit.
    spin->Step(-1);
    spin->Step(-1);
    spin->Step(-1);
    EXPECT_EQ(edit.GetNumCtrl()->text(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(edit.GetValue(), 0);
}

TEST_F(RibbonEdit, SpinCommitReachesTheBar)
{
    CMFCRibbonBarEx bar;
    CRibbonCategory* home = bar.AddCategory(QStringLiteral("Home"), Strip(4, 16), Strip(4, 32));
    auto* edit = new CMFCRibbonEditEx(9006, 30, QStringLiteral("Size below :"));
    edit->EnableSpinButtons(0, 3);
    edit->SetValue(1);
    edit->CreateEdit(&bar);
    home->AddPanel(QStringLiteral("Sizes"))->Add(edit);
    QSignalSpy spy(&bar, &CRibbonBar::Command);
    // The step from 1 to 2 is stored at once, without a loss of focus, and the bar reports it once
    // under the edit's id.
    static_cast<CRibbonSpinButton*>(edit->GetSpinCtrl())->Step(1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 9006);
    EXPECT_DOUBLE_EQ(edit->GetValue(), 2);
}

TEST_F(RibbonEdit, RestrictedNameKeepsTheLengthAndTheInstrumentsCharacters)
{
    m_Services.KordelNames = true;
    CMFCRibbonEditEx edit(9017, 150, QString(), -1, CMFCRibbonEditEx::MODE_RESTRICTED);
    auto* ctrl = edit.CreateEdit(&edit);
    ASSERT_NE(edit.GetRestrCtrl(), nullptr);
    // Exactly 20 letters, the most a name may have while the switch is on. The 21st is dropped
    // silently; a message is asked for only when a character is not allowed.
    QTest::keyClicks(ctrl, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(ctrl->text().size(), 20);
    QTest::keyClicks(ctrl, QStringLiteral("U"));
    EXPECT_EQ(ctrl->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_TRUE(m_Services.Asked.isEmpty());

    ctrl->clear();
    QTest::keyClicks(ctrl, QStringLiteral("ab"));
    // The cursor is put between the two letters to show what a refused character does to it: the
    // text stays "ab" and the cursor goes to the end, at 2.
    ctrl->setCursorPosition(1);
    QTest::keyClicks(ctrl, QStringLiteral("#"));
    EXPECT_EQ(ctrl->text(), QStringLiteral("ab"));
    EXPECT_EQ(ctrl->cursorPosition(), 2);
    EXPECT_EQ(m_Services.Asked, QList<int>({22272}));

    // Without the switch: 40 characters, any character.
    m_Services.KordelNames = false;
    m_Services.Asked.clear();
    ctrl->clear();
    QTest::keyClicks(ctrl, QString(41, u'#'));
    EXPECT_EQ(ctrl->text(), QString(40, u'#'));
    EXPECT_TRUE(m_Services.Asked.isEmpty());
}

TEST(RibbonGallery, ItemCategories)
{
    CMFCRibbonGalleryEx gallery(9030, QStringLiteral("Products"));
    EXPECT_EQ(gallery.GetRegularColumns(), 6);
    // Each image of the strip becomes one item, so 8 squares give the items 0 to 7.
    gallery.AddGroup(QStringLiteral("Valves"), Strip(8, 32));
    EXPECT_EQ(gallery.GetCount(), 8);
    gallery.SetItemCategory(0, 5);
    gallery.SetItemCategory(3, 7);
    EXPECT_EQ(gallery.GetItemCategory(3), 7);
    // An item without a category and an index out of range both answer 0, so 0 cannot serve as a
    // category of its own.
    EXPECT_EQ(gallery.GetItemCategory(2), 0);
    EXPECT_EQ(gallery.GetItemCategory(99), 0);
    EXPECT_EQ(gallery.FindItemCategory(5), 0);  // the first item
    // The result 0 also stands for "not found". A caller who must tell the two apart has to
    // compare GetItemCategory(0) with the category it looked for.
    EXPECT_EQ(gallery.FindItemCategory(42), 0); // no item has it
    EXPECT_EQ(gallery.FindItemCategory(7), 3);
    QTest::mouseClick(gallery.GetItemButton(2), Qt::LeftButton);
    EXPECT_EQ(gallery.GetSelectedItem(), 2);
}

// The panel's gallery row and the drop-down with every group under its caption.
TEST(RibbonGallery, DropDownShowsEachGroupUnderItsCaption)
{
    Bar b;
    auto* gallery = new CMFCRibbonGalleryEx(9030, QStringLiteral("Individual selection"));
    gallery->AddGroup(QStringLiteral("Balancing"), Strip(4, 32));
    gallery->AddGroup(QStringLiteral("Control"), Strip(3, 32));
    gallery->SetIconsInRow(2);
    b.tools->AddPanel(QStringLiteral("Product Type"))->Add(gallery);
    b.bar.SetActiveCategory(b.tools);
    QApplication::processEvents();
    QSignalSpy spy(&b.bar, &CRibbonBar::Command);

    EXPECT_EQ(gallery->GetDropDown(), nullptr);
    QTest::mouseClick(gallery->GetDropDownButton(), Qt::LeftButton);
    QWidget* drop = gallery->GetDropDown();
    ASSERT_NE(drop, nullptr);
    QStringList captions;
    for (QLabel* l : drop->findChildren<QLabel*>(QStringLiteral("GalleryGroupCaption")))
        captions << l->text();
    EXPECT_EQ(captions, QStringList({QStringLiteral("Balancing"), QStringLiteral("Control")}));
    const QList<QToolButton*> items = gallery->GetDropDownItems();
    // Items are numbered through all groups: 0 to 3 belong to Balancing, 4 to 6 to Control.
    ASSERT_EQ(items.size(), 7);
    // Two per row in the drop-down: the third item of a group starts a second row; the next
    // group starts under its own caption.
    const auto at = [&](int item) { return items[item]->mapTo(drop, QPoint()); };
    EXPECT_EQ(at(2).x(), at(0).x());
    EXPECT_GT(at(2).y(), at(0).y());
    EXPECT_GT(at(4).y(), at(3).y());
    EXPECT_FALSE(drop->grab().isNull());

    // Item 5 is the second of Control. Choosing it marks the same item in the panel's row, closes
    // the drop-down and sends one command, with the gallery's id and not the item's index.
    QTest::mouseClick(items[5], Qt::LeftButton);
    EXPECT_EQ(gallery->GetSelectedItem(), 5);
    EXPECT_TRUE(gallery->GetItemButton(5)->isChecked());
    EXPECT_EQ(gallery->GetDropDown(), nullptr);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 9030);
}

// Running short of width, the gallery's panel first shows three columns, then collapses.
TEST(RibbonGallery, NarrowBarTakesTheCompactLayoutBeforeCollapsing)
{
    Bar b;
    auto* gallery = new CMFCRibbonGalleryEx(9030, QStringLiteral("Individual selection"));
    gallery->AddGroup(QStringLiteral("Products"), Strip(12, 32));
    CRibbonPanel* panel = b.tools->AddPanel(QStringLiteral("Product Type"));
    panel->Add(gallery);
    b.bar.resize(1400, 150);
    b.bar.SetActiveCategory(b.tools);
    QApplication::processEvents();
    const auto column = [&](int item) { return gallery->GetItemButton(item)->x(); };
    ASSERT_FALSE(panel->IsCompact());
    EXPECT_EQ(gallery->GetPanelColumns(), 6);
    EXPECT_GT(column(5), column(0));
    // Both widths are measured while the panel is open at six columns; the cases below are built
    // from them and would be wrong if taken from a compact or folded panel.
    const int full = panel->GetFullWidth();
    const int saving = panel->GetCompactSaving();
    ASSERT_GT(saving, 0);

    struct Case {
        int width;
        bool compact;
        bool collapsed;
        int columns;
    };
    // With a full width of 300 and a saving of 100, the widths are 320, 250, 160 and 1400. At 250
    // the compact form, 200 wide, still fits; at 160 it does not, so the panel collapses. A
    // collapsed panel is no longer compact and its gallery is back at six columns.
    const Case cases[] = {
        {full + 20, false, false, 6},
        {full - saving / 2, true, false, 3},
        {full - saving - 40, false, true, 6},
        {1400, false, false, 6},
    };
    for (const Case& c : cases) {
        b.tools->RecalcLayout(c.width);
        QApplication::processEvents();
        SCOPED_TRACE(c.width);
        EXPECT_EQ(panel->IsCompact(), c.compact);
        EXPECT_EQ(panel->IsCollapsed(), c.collapsed);
        EXPECT_EQ(gallery->GetPanelColumns(), c.columns);
    }
    // Goes back to the compact width after the wide case, to check the real positions: with three
    // columns, items 0 to 2 fill the first row.
    b.tools->RecalcLayout(full - saving / 2);
    QApplication::processEvents();
    EXPECT_EQ(column(3), column(0)); // the fourth item starts the second row
}

} // namespace

TEST(RibbonKeyedCombo, KeysFollowTheirItems)
{
    CMFCRibbonComboBoxEx combo(9032, false, 150, QStringLiteral("Pipe series :"));
    EXPECT_EQ(combo.GetKey(0), QString()); // empty combo
    combo.AddKeyedItem(QStringLiteral("Steel"), QStringLiteral("STEEL_ID"));
    combo.AddKeyedItem(QStringLiteral("Copper"), QStringLiteral("COPPER_ID"));
    combo.AddKeyedItem(QStringLiteral("Unkeyed"), QString());
    ASSERT_EQ(combo.GetCount(), 3);
    // The key is kept apart from the item data, which stays 0 and free for other use.
    EXPECT_EQ(combo.GetItemData(1), 0);

    // Keys match only as a whole and with the same case. The empty key finds the item added
    // without one, at index 2, so a search for an empty key is not the same as "not found".
    const struct {
        const char* key;
        int index;
    } finds[] = {{"COPPER_ID", 1}, {"copper_id", -1}, {"COPPER", -1}, {"", 2}, {"STEEL_ID", 0}};
    for (const auto& f : finds)
        EXPECT_EQ(combo.FindKey(QString::fromUtf8(f.key)), f.index) << f.key;
    // Index 3 is the count itself, the first one out of range; it, a far larger index and -1 all
    // give an empty key.
    for (int index : {3, 100, -1})
        EXPECT_EQ(combo.GetKey(index), QString()) << index;

    EXPECT_FALSE(combo.DeleteKeyedItem(3));
    EXPECT_FALSE(combo.DeleteKeyedItem(-1));
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_TRUE(combo.DeleteKeyedItem(0));
    // Deleting item 0 moves text and key up together. If only one of the two lists shifted, Copper
    // would answer with the key of Steel.
    EXPECT_EQ(combo.GetItem(0), QStringLiteral("Copper"));
    EXPECT_EQ(combo.GetKey(0), QStringLiteral("COPPER_ID"));
    EXPECT_EQ(combo.FindKey(QStringLiteral("STEEL_ID")), -1);

    combo.RemoveAllKeyedItems();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetKeyCount(), 0);
    EXPECT_EQ(combo.FindKey(QStringLiteral("COPPER_ID")), -1);
}

TEST(RibbonKeyedCombo, TheBoxShowsItsLongestItemWholeAndNeverShrinksBelowItsWidth)
{
    CMFCRibbonComboBoxEx combo(9032, false, 150, QStringLiteral("Pipe series :"));
    combo.show();
    QComboBox* box = combo.GetCombo();
    // The text field of the box as its style draws it.
    const auto fieldWidth = [box] {
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        // initFrom fills in only the general widget state, so the editable flag has to be set by
        // hand; the style may place the text field differently for an editable box.
        opt.editable = box->isEditable();
        return box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box).width();
    };
    const QString longest = QStringLiteral("Steel tube EN 10255 medium series, galvanised");
    combo.AddKeyedItem(QStringLiteral("Copper"), QStringLiteral("COPPER_ID"));
    // A short item does not narrow the box: the 150 given at construction is its least width.
    EXPECT_EQ(box->width(), 150);
    combo.AddKeyedItem(longest, QStringLiteral("STEEL_ID"));
    combo.SelectItem(1);
    QApplication::processEvents();
    // Measures the text field and not the box, because frame and arrow take part of the box's
    // width.
    EXPECT_GE(fieldWidth(), box->fontMetrics().horizontalAdvance(longest));
    combo.RemoveAllKeyedItems();
    // With the long item gone the box returns to 150, so the width follows the present items and
    // not the longest ever added.
    EXPECT_EQ(box->width(), 150);
}

TEST(RibbonKeyedCombo, CopyTakesTextsAndKeysButNotTheSelection)
{
    CMFCRibbonComboBoxEx source(9061, false, 160);
    for (const char* name : {"A", "B", "C"})
        source.AddKeyedItem(QString::fromUtf8(name), QStringLiteral("ID_") + QString::fromUtf8(name));
    source.SelectItem(2);
    CMFCRibbonComboBoxEx target(9032, false, 150);
    // An item that must be gone after the copy: the target's list is replaced, not extended.
    target.AddKeyedItem(QStringLiteral("old"), QStringLiteral("OLD"));
    target.CopyKeyedItemsFrom(source);
    ASSERT_EQ(target.GetCount(), 3);
    ASSERT_EQ(target.GetKeyCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(target.GetItem(i), source.GetItem(i));
        EXPECT_EQ(target.GetKey(i), source.GetKey(i));
    }
    EXPECT_EQ(target.FindKey(QStringLiteral("OLD")), -1);
    EXPECT_NE(target.GetCurSel(), source.GetCurSel());
    EXPECT_EQ(source.GetCurSel(), 2);
    // A copy onto itself keeps what it has.
    source.CopyKeyedItemsFrom(source);
    // A copy that cleared the target before reading the source would leave nothing here, as both
    // are the same object.
    EXPECT_EQ(source.GetCount(), 3);
    EXPECT_EQ(source.GetKey(2), QStringLiteral("ID_C"));
}
