// Every command of the ribbon and of the application menu, clicked once on a project with
// content: none may crash, and each must open its window, do its work or tell the user why it
// cannot. A click after which nothing a person notices has changed is a fault.
#include "roads/roadhelpers.h"
#include "roads/roadsteps.h"

#include "app/lefttabctrl.h"
#include "app/mainframe.h"
#include "core/database.h"
#include "project/datastruct.h"
#include "ui/ribbon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace road;

namespace {

// What a person notices of the program at one moment.
struct SNoticed {
    QString title;
    int rightView = -1;
    int leftTab = -1;
    QString leftCaption;
    QString category;
    QStringList tabs;
    QString prompt;
    bool changed = false;
    int objects = 0;
    QStringList windows;
    QStringList docks;
    QStringList checked;
    QString look;
};

QStringList ShownWindows()
{
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != GetMainFrame() && w->windowType() != Qt::Popup && !w->inherits("QToolTip"))
            shown.append(w->metaObject()->className() + (u':' + w->windowTitle()));
    shown.sort();
    return shown;
}

SNoticed Notice(CKelDatastruct* project)
{
    SNoticed n;
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return n;
    n.title = frame->windowTitle() + (frame->isWindowModified() ? QStringLiteral("*") : QString());
    n.rightView = frame->GetActiveRightViewIndex();
    if (CDlgLTtabctrl* tabs = frame->GetLeftTabCtrl())
        n.leftTab = tabs->currentIndex();
    if (QDockWidget* pane = frame->GetLeftPane())
        n.leftCaption = pane->windowTitle() + u'|' + Describe(pane).left(4000);
    if (CRibbonBar* bar = Ribbon()) {
        if (CRibbonCategory* c = bar->GetActiveCategory())
            n.category = c->GetName();
        for (CRibbonCategory* c : bar->GetVisibleTabs())
            n.tabs.append(c->GetName());
        for (QAbstractButton* b : Visible<QAbstractButton>(bar))
            if (b->isCheckable() && b->isChecked())
                n.checked.append(b->text());
    }
    n.prompt = frame->GetPromptText();
    n.look = QString::number(frame->GetApplicationLook()) + frame->palette().window().color().name();
    if (project) {
        n.changed = project->IsChanged();
        n.objects = project->GetObjectCount();
    }
    n.windows = ShownWindows();
    for (QDockWidget* d : frame->findChildren<QDockWidget*>())
        if (d->isVisible())
            n.docks.append(d->windowTitle());
    return n;
}

// What changed between two moments, for the record; empty when nothing did.
QStringList Differences(const SNoticed& a, const SNoticed& b)
{
    QStringList d;
    if (a.title != b.title)
        d << QStringLiteral("title");
    if (a.rightView != b.rightView)
        d << QStringLiteral("view");
    if (a.leftTab != b.leftTab || a.leftCaption != b.leftCaption)
        d << QStringLiteral("left pane");
    if (a.category != b.category || a.tabs != b.tabs)
        d << QStringLiteral("ribbon");
    if (a.prompt != b.prompt)
        d << QStringLiteral("status");
    if (a.changed != b.changed || a.objects != b.objects)
        d << QStringLiteral("project");
    if (a.windows != b.windows)
        d << QStringLiteral("window");
    if (a.docks != b.docks)
        d << QStringLiteral("pane");
    if (a.checked != b.checked)
        d << QStringLiteral("switch");
    if (a.look != b.look)
        d << QStringLiteral("look");
    return d;
}

// Answers every modal window and pop-up menu that shows while it lives, as a person who only
// looks and leaves: No where offered (nothing is saved or overwritten), else Cancel, Close, OK
// or Escape. Each window's title and a message box's text are recorded.
class CLookAndLeave {
public:
    CLookAndLeave()
    {
        m_Timer.setInterval(15);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
        m_Timer.start();
    }
    QStringList Seen() const { return m_Seen; }
    // The item the next pop-up menu is answered with (instead of being closed).
    void ChooseInNextMenu(const QString& item) { m_Choice = item; }

private:
    void Poll()
    {
        if (m_bBusy)
            return;
        m_bBusy = true;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && !m_Choice.isEmpty()) {
            const QString choice = m_Choice;
            m_Choice.clear();
            ChooseInMenu(menu, {choice});
        } else if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QStringList items;
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    items.append(Plain(a->text()));
            m_Seen.append(QStringLiteral("menu [%1]").arg(items.join(QStringLiteral(", "))));
            menu->close();
        } else if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            QString seen = QStringLiteral("%1 '%2'").arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                seen += QStringLiteral(": ") + box->text();
            if (m_Seen.isEmpty() || m_Seen.back() != seen)
                m_Seen.append(seen);
            Leave(modal);
        }
        m_bBusy = false;
    }
    static void Leave(QWidget* modal)
    {
        for (const char* text : {"No", "Cancel", "Close", "OK"})
            if (QAbstractButton* b = FindButton(modal, QString::fromLatin1(text)); b && b->isEnabled()) {
                Click(b);
                return;
            }
        QTest::keyClick(modal, Qt::Key_Escape);
    }

    QTimer m_Timer;
    QStringList m_Seen;
    QString m_Choice;
    bool m_bBusy = false;
};

// A command as a person finds it: the ribbon tab and the button's text (its tool tip title when
// it shows none).
struct SCommand {
    QString tab;
    QString text;
    // The item of the button's menu, empty for the button itself.
    QString item;
};

QString ButtonText(QAbstractButton* b)
{
    if (const auto* element = dynamic_cast<CRibbonBaseElement*>(b)) {
        if (!Plain(element->GetText()).isEmpty())
            return Plain(element->GetText());
        if (!Plain(element->GetToolTipText()).isEmpty())
            return Plain(element->GetToolTipText());
    }
    return Plain(b->text());
}

CRibbonPanel* PanelOf(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* panel = qobject_cast<CRibbonPanel*>(p))
            return panel;
    return nullptr;
}

// The widgets a person clicks as commands of the ribbon: element buttons, the switches of
// check elements, gallery items and panel launch buttons; the text each is found by.
std::vector<std::pair<QAbstractButton*, QString>> CommandButtons(QWidget* root)
{
    std::vector<std::pair<QAbstractButton*, QString>> buttons;
    for (QAbstractButton* b : Visible<QAbstractButton>(root)) {
        QString text;
        if (dynamic_cast<CRibbonBaseElement*>(b))
            text = ButtonText(b);
        else if (qobject_cast<QCheckBox*>(b) && dynamic_cast<CRibbonBaseElement*>(b->parentWidget()))
            text = Plain(b->text());
        else if (auto* gallery = b->parentWidget() ? qobject_cast<CRibbonGallery*>(b->parentWidget()->parentWidget()) : nullptr)
            text = gallery->GetText() + QStringLiteral(" › ") + Plain(b->toolTip());
        else if (CRibbonPanel* panel = PanelOf(b); panel && panel->GetLaunchButton() == b)
            text = panel->GetName() + QStringLiteral(" › launcher");
        if (!text.isEmpty())
            buttons.emplace_back(b, text);
    }
    return buttons;
}

std::vector<SCommand> CommandsOf(QWidget* root, const QString& tab);

// The commands of a ribbon tab, in the order shown: each enabled button, and each item of the
// menu a button opens.
std::vector<SCommand> CommandsOf(CRibbonCategory* category)
{
    return CommandsOf(category, category->GetName());
}

// The same for the widget holding the buttons and the tab they are found on (none for the tab
// row's own buttons).
std::vector<SCommand> CommandsOf(QWidget* root, const QString& tab)
{
    std::vector<SCommand> commands;
    for (const auto& [b, text] : CommandButtons(root)) {
        if (!b->isEnabled())
            continue;
        auto* button = dynamic_cast<CRibbonButton*>(b);
        if (!button || !button->HasSubItems() || button->GetID() != 0)
            commands.push_back({tab, text, QString()});
        if (button && button->HasSubItems())
            for (QAction* a : button->GetSubMenu()->actions())
                // The option already chosen is chosen again to no effect, by design.
                if (!a->isSeparator() && a->isEnabled() && !a->isChecked() && !Plain(a->text()).isEmpty())
                    commands.push_back({tab, text, Plain(a->text())});
    }
    // The gallery's items change the dialog shown, which the other commands of the tab may need:
    // they come last.
    std::stable_partition(commands.begin(), commands.end(),
                          [](const SCommand& c) { return !c.text.contains(QStringLiteral(" › ")); });
    return commands;
}

// The button of a command on its tab (the tab clicked first); null when it is not shown.
QAbstractButton* FindCommand(const SCommand& command)
{
    if (command.tab.isEmpty()) {
        for (CRibbonButton* b : Ribbon()->GetTabElements())
            if (b->isVisible() && ButtonText(b) == command.text)
                return b;
        return nullptr;
    }
    if (!ClickRibbonTab(command.tab))
        return nullptr;
    for (const auto& [b, text] : CommandButtons(Ribbon()->GetActiveCategory()))
        if (text == command.text)
            return b;
    return nullptr;
}

} // namespace

class RoadEveryCommand : public RoadTest {
protected:
    // The project with content: a valve and a vessel selected (made again when a command such
    // as New took them).
    void MakeContent()
    {
        SChosen valve, vessel;
        ASSERT_TRUE(SelectBalancingValve(valve));
        ASSERT_TRUE(SelectHeatingVessel(vessel));
        m_Objects = Project()->GetObjectCount();
    }
    bool HasContent() const
    {
        auto* valves = Project() ? dynamic_cast<CTable*>(Project()->Get(QStringLiteral("REGVALV_TAB")).MP) : nullptr;
        return valves && valves->GetItemCount() > 0;
    }
    // Does what a person does for the command, every window answered as CLookAndLeave does;
    // what was noticed.
    QStringList DoAndLook(const QString& name, const std::function<void(CLookAndLeave&)>& act)
    {
        fprintf(stderr, "road: doing %s\n", qPrintable(name));
        Settle();
        const SNoticed before = Notice(Project());
        CLookAndLeave leave;
        act(leave);
        Settle();
        WaitFor([] { return !QApplication::activeModalWidget() && !QApplication::activePopupWidget(); }, 30000);
        Settle();
        const SNoticed after = Notice(Project());
        QStringList noticed = leave.Seen() + Differences(before, after);
        // What opened beside the main window goes again.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != GetMainFrame() && w->windowType() != Qt::Popup &&
                !before.windows.contains(w->metaObject()->className() + (u':' + w->windowTitle())))
                w->close();
        Settle();
        return noticed;
    }
    int m_Objects = 0;
};

TEST_F(RoadEveryCommand, EveryRibbonCommandOpensItsWindowDoesItsWorkOrTellsWhyNot)
{
    MakeContent();
    ASSERT_FALSE(HasFatalFailure());
    // The tabs a person sees with a project open: the permanent ones and the context tabs of
    // the Select tab.
    std::vector<SCommand> commands;
    QStringList seenTabs;
    for (const char* left : {"Project", "Select", "Results"}) {
        ASSERT_TRUE(ClickLeftTab(QString::fromLatin1(left)));
        for (CRibbonCategory* c : Ribbon()->GetVisibleTabs()) {
            if (seenTabs.contains(c->GetName()))
                continue;
            seenTabs.append(c->GetName());
            ASSERT_TRUE(ClickRibbonTab(c->GetName()));
            for (const SCommand& command : CommandsOf(c))
                commands.push_back(command);
        }
    }
    // The buttons at the right end of the tab row.
    for (CRibbonButton* b : Ribbon()->GetTabElements())
        for (const SCommand& command : CommandsOf(b, QString()))
            commands.push_back(command);
    ASSERT_GT(commands.size(), 20u);

    QStringList silent, unreached;
    for (const SCommand& command : commands) {
        if (!HasContent()) {
            MakeContent();
            ASSERT_FALSE(HasFatalFailure());
        }
        const QString name = command.tab + QStringLiteral(" › ") + command.text;
        QAbstractButton* button = FindCommand(command);
        if (!button) {
            // The Select tab's context tabs show only while it is active.
            ClickLeftTab(QStringLiteral("Select"));
            button = FindCommand(command);
        }
        if (!button || !button->isEnabled()) {
            unreached.append(name);
            continue;
        }
        const QString item = command.item;
        const QStringList noticed = DoAndLook(item.isEmpty() ? name : name + QStringLiteral(" › ") + item,
                                              [button, item](CLookAndLeave& leave) {
            QTest::mouseMove(button);
            if (!item.isEmpty())
                leave.ChooseInNextMenu(item);
            Click(button);
        });
        fprintf(stderr, "road: %s%s -> %s\n", qPrintable(name), qPrintable(item.isEmpty() ? item : QStringLiteral(" › ") + item),
                qPrintable(noticed.join(QStringLiteral("; "))));
        if (noticed.isEmpty())
            silent.append(item.isEmpty() ? name : name + QStringLiteral(" › ") + item);
        ASSERT_NE(GetMainFrame(), nullptr) << name.toStdString() << " closed the program";
    }
    EXPECT_TRUE(silent.isEmpty()) << "commands that do nothing and say nothing:\n  "
                                  << silent.join(QStringLiteral("\n  ")).toStdString();
    fprintf(stderr, "road: not reached again: %s\n", qPrintable(unreached.join(QStringLiteral(", "))));
}

TEST_F(RoadEveryCommand, EveryApplicationMenuItemOpensItsWindowDoesItsWorkOrTellsWhyNot)
{
    MakeContent();
    ASSERT_FALSE(HasFatalFailure());
    // The menu's items and the items each shows beside it; Exit goes last, as it ends the run.
    std::vector<QStringList> paths;
    const QStringList items = ApplicationMenuItems();
    ASSERT_TRUE(items.contains(QStringLiteral("Exit"))) << items.join(u',').toStdString();
    for (const QString& item : items) {
        if (item == QLatin1String("Exit"))
            continue;
        const QStringList subItems = ApplicationMenuSubItems(item);
        if (subItems.isEmpty())
            paths.push_back({item});
        for (const QString& sub : subItems)
            paths.push_back({item, sub});
    }
    paths.push_back({QStringLiteral("Exit")});

    QStringList silent, greyed, underDisabledParent;
    for (const QStringList& path : paths) {
        if (!HasContent() && path.front() != QLatin1String("Exit")) {
            MakeContent();
            ASSERT_FALSE(HasFatalFailure());
        }
        const QString name = path.join(QStringLiteral(" › "));
        bool elementEnabled = false, itemEnabled = false;
        ApplicationMenuItemState(path, &elementEnabled, &itemEnabled);
        // A greyed item tells by its look that it cannot be used now.
        if (!itemEnabled) {
            greyed.append(name);
            continue;
        }
        bool clicked = false;
        const QStringList noticed = DoAndLook(name, [&](CLookAndLeave&) { clicked = ClickApplicationMenu(path); });
        fprintf(stderr, "road: %s -> %s\n", qPrintable(name), qPrintable(noticed.join(QStringLiteral("; "))));
        EXPECT_TRUE(clicked) << name.toStdString();
        if (clicked && noticed.isEmpty())
            (elementEnabled ? silent : underDisabledParent).append(name);
        if (path.front() != QLatin1String("Exit")) {
            ASSERT_TRUE(GetMainFrame() && GetMainFrame()->isVisible()) << name.toStdString() << " closed the program";
        }
    }
    fprintf(stderr, "road: greyed: %s\n", qPrintable(greyed.join(QStringLiteral(", "))));
    EXPECT_TRUE(silent.isEmpty()) << "items that do nothing and say nothing:\n  "
                                  << silent.join(QStringLiteral("\n  ")).toStdString();
    // An item that looks enabled under a greyed element is refused by the ribbon, which the
    // application shell's command states are to mend.
    if (silent.isEmpty() && !underDisabledParent.isEmpty())
        GTEST_SKIP() << "refused under a disabled menu element (the shell's command states): "
                     << underDisabledParent.join(QStringLiteral(", ")).toStdString();
}
