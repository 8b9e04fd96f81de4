// The main frame: its parts, the right-hand views and their ribbon contexts, the command lists
// and what the window shows.

#include "app_support.h"

#include "app/rviewstartpage.h"
#include "platform/ui/winmessage.h"
#include "ui/ribbonex.h"

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <map>

namespace {

// Counts the messages of one number that reach it.
class CMessageCounter : public QWidget {
public:
    // The parent decides what is tested: a counter below the left tab control is a descendant of
    // the frame but not its direct child.
    CMessageCounter(quint32 message, QWidget* parent) : QWidget(parent), m_Message(message) {}
    int count = 0;
    quintptr lastWParam = 0;

protected:
    bool event(QEvent* e) override
    {
        // Ordinary events give a null pointer here and pass on to QWidget, as do messages of
        // another number. A matching message is counted and reported as handled.
        if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == m_Message) {
            ++count;
            lastWParam = m->WParam();
            return true;
        }
        return QWidget::event(e);
    }

private:
    quint32 m_Message;
};

} // namespace

TEST_F(FrameTest, TheFrameHasItsPanesAndTheFixedLeftPane)
{
    EXPECT_EQ(GetMainFrame(), m_Frame.get());
    EXPECT_EQ(GetQuorraDoc(), m_Doc.get());
    ASSERT_NE(m_Frame->GetRibbonBar(), nullptr);
    EXPECT_EQ(m_Frame->menuWidget(), m_Frame->GetRibbonBar());
    // Status panes are numbered from 1, so pane i is compared with entry i - 1. The numbers 0 and
    // 4 on either side give null.
    const QStringList panes = {QStringLiteral("CAP"), QStringLiteral("NUM"), QStringLiteral("SCRL")};
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(m_Frame->GetStatusPane(i), nullptr);
        EXPECT_EQ(m_Frame->GetStatusPane(i)->text(), panes[i - 1]);
        EXPECT_GE(m_Frame->GetStatusPane(i)->minimumWidth(), 30);
    }
    EXPECT_EQ(m_Frame->GetStatusPane(0), nullptr);
    EXPECT_EQ(m_Frame->GetStatusPane(4), nullptr);

    QDockWidget* pane = m_Frame->GetLeftPane();
    ASSERT_NE(pane, nullptr);
    // Made as "Control panel", then named by the Project tab that the frame activates.
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("Project"));
    EXPECT_EQ(m_Frame->dockWidgetArea(pane), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(pane->features() & QDockWidget::DockWidgetFloatable);
    EXPECT_FALSE(pane->features() & QDockWidget::DockWidgetClosable);
    EXPECT_EQ(GetDlgCtrlID(pane), 1000);
    // The left pane's content is a tab control, and the tests below hang their counters under it.
    EXPECT_EQ(m_Frame->GetLeftTabCtrl()->count(), 4);
    EXPECT_TRUE(m_Frame->IsAutoSaveTimerActive());

    // The document's reserved message is answered with 0.
    EXPECT_EQ(SendWindowMessage(m_Frame.get(), WM_USER_DOC_RESERVED, 5, 6), 0);
}

TEST_F(FrameTest, RightViewsAreCreatedOnceAndSwitchedByIndex)
{
    ASSERT_EQ(m_Frame->GetRightViewCount(), CMainFrame::kRightViewCount);
    // The views must not be made a second time, or the count checked next would grow.
    m_Frame->GetQuorraView()->OnInitialUpdate(); // a second first update
    EXPECT_EQ(m_Frame->GetRightViewCount(), CMainFrame::kRightViewCount);
    EXPECT_EQ(m_Frame->GetRightView(0), m_Frame->GetQuorraView());
    // Index -1 means that no right view has been activated; the frame's first view is then the
    // active one.
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), -1);
    EXPECT_EQ(m_Frame->GetActiveView(), m_Frame->GetQuorraView());

    // An index without a view returns null and leaves both the index and the active view alone. A
    // caller can therefore try an index without first saving the state.
    for (int index : {23, -1, 100}) {
        EXPECT_EQ(m_Frame->ActivateRightView(index), nullptr) << index;
        EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), -1);
        EXPECT_EQ(m_Frame->GetActiveView(), m_Frame->GetQuorraView());
    }
    QWidget* start = m_Frame->ActivateRightView(CMainFrame::kViewStartPage);
    ASSERT_NE(dynamic_cast<CRViewStartPage*>(start), nullptr);
    // Slot 3 has no registered view in this test, so it is filled by a placeholder that names the
    // view.
    auto* placeholder = dynamic_cast<CRightViewPlaceholder*>(m_Frame->GetRightView(3));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetText(), QStringLiteral("Network summary: not available yet"));
    EXPECT_EQ(m_Frame->GetActiveView(), start);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(m_Frame->GetQuorraView()->isEnabled());
    // The shown view carries the first pane id.
    EXPECT_EQ(GetDlgCtrlID(start), 0xE900);
    // The two views trade pane ids. The start page, index 20, takes the first id, and the view it
    // replaces gets the id of the start page's slot, 0xE900 + 20.
    EXPECT_EQ(GetDlgCtrlID(m_Frame->GetQuorraView()), 0xE900 + 20);
    // Again with a view shown: a refused index falls back neither to the first view nor to none.
    EXPECT_EQ(m_Frame->ActivateRightView(23), nullptr);
    EXPECT_EQ(m_Frame->GetActiveView(), start);
}

TEST_F(FrameTest, ARegisteredViewTakesItsSlotWhenFirstAskedFor)
{
    QPointer<QWidget> made;
    int makings = 0;
    // The factory refers to locals of this test, so it has to be taken out of the registry at the
    // end. A frame made later would otherwise call it with dead references.
    RegisterRightView(9, [&](QWidget* parent) {
        ++makings;
        return made = new QLabel(QStringLiteral("products"), parent);
    });
    RegisterRightView(23, [](QWidget* parent) { return new QWidget(parent); }); // no such slot
    // A frame of its own, made after the registration, so its slots are set up with the new
    // factory in place.
    CMainFrame frame;
    ASSERT_TRUE(frame.OnCreate());
    frame.CreateRightViews();
    // The first window does not show it: it waits for its first use.
    EXPECT_EQ(made, nullptr);
    // FindMadeRightView looks without making. It gives null until the activation below has filled
    // the slot, and the widget afterwards.
    EXPECT_EQ(frame.FindMadeRightView(9), nullptr);
    EXPECT_EQ(frame.GetRightViewCount(), CMainFrame::kRightViewCount);
    QWidget* shown = frame.ActivateRightView(9);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(shown, made.data());
    EXPECT_EQ(frame.GetRightView(9), made.data());
    EXPECT_EQ(frame.FindMadeRightView(9), made.data());
    EXPECT_EQ(frame.GetActiveView(), made.data());
    EXPECT_EQ(GetDlgCtrlID(made), 0xE900);
    // One making serves the activation and the lookups after it. A second call of the factory
    // would leave two widgets for one slot.
    EXPECT_EQ(makings, 1);
    // A null factory clears the registration.
    RegisterRightView(9, nullptr);
}

TEST_F(FrameTest, AViewMadeAfterTheProjectWasAnnouncedHearsItOnceWhenMade)
{
    // The factories enter their widget here by slot, so an absent key means that the view has not
    // been made yet.
    std::map<int, QPointer<CMessageCounter>> made;
    // The index is captured by value because the loop variable is gone when the factory runs. The
    // map is captured by reference, which is why both registrations are removed at the end.
    for (int index : {3, 9})
        RegisterRightView(index, [&made, index](QWidget* parent) {
            return made[index] = new CMessageCounter(WM_USER_NEWDOCUMENT, parent);
        });
    CMainFrame frame;
    ASSERT_TRUE(frame.OnCreate());
    frame.CreateRightViews();
    // Made before the announcement: among the windows told.
    ASSERT_NE(frame.GetRightView(3), nullptr);
    SendMessageToDescendants(&frame, WM_USER_NEWDOCUMENT, 0, 0);
    EXPECT_EQ(made[3]->count, 1);
    // Made after it: told when it is made, and only then.
    ASSERT_EQ(made.count(9), 0u);
    // This call makes the view if its slot is still unused: the map had no entry 9 before it and
    // has one right after. The new view is told of the project at that moment, since it missed the
    // announcement.
    ASSERT_NE(frame.GetExistingRightView(9), nullptr);
    EXPECT_EQ(made[9]->count, 1);
    // The next project is told to both once.
    SendMessageToDescendants(&frame, WM_USER_NEWDOCUMENT, 0, 0);
    // View 3 heard two announcements. View 9 heard one when it was made and one from the
    // broadcast, so the message at making neither replaces nor repeats a later one.
    EXPECT_EQ(made[3]->count, 2);
    EXPECT_EQ(made[9]->count, 2);
    RegisterRightView(3, nullptr);
    RegisterRightView(9, nullptr);
}

TEST_F(FrameTest, RibbonContextsFollowTheShownView)
{
    CMFCRibbonBarEx* ribbon = m_Frame->GetRibbonBar();
    CRibbonCategory* home = m_Frame->GetRibbonCategory(CMainFrame::CategoryHome);
    CRibbonCategory* product = m_Frame->GetRibbonCategory(CMainFrame::CategoryProduct);
    CRibbonCategory* pressure = m_Frame->GetRibbonCategory(CMainFrame::CategoryTechParamPM);
    CRibbonCategory* general = m_Frame->GetRibbonCategory(CMainFrame::CategoryTechParamGeneral);
    CRibbonCategory* logged = m_Frame->GetRibbonCategory(CMainFrame::CategoryLoggedData);
    ASSERT_TRUE(home && product && pressure && general && logged);
    // The two parameter categories show the same caption on the ribbon, so their data values are
    // what tells them apart.
    EXPECT_EQ(general->GetData(), quintptr(CMainFrame::kDataTechParamGeneral));
    EXPECT_EQ(pressure->GetData(), quintptr(CMainFrame::kDataTechParamPM));
    const QString permanent = QStringLiteral("Home,Project,Tools,Communication");
    // After the frame's creation: no context category, Home active.
    auto shown = [&] {
        QStringList names;
        // The suffix marks the pressure category. Without it the lists for view 10 and view 19
        // would read the same and a mix-up would go unseen.
        for (CRibbonCategory* c : ribbon->GetVisibleTabs())
            names.append(c->GetName() + (c == pressure ? QStringLiteral("/pm") : QString()));
        return names.join(u',');
    };
    EXPECT_EQ(shown(), permanent);
    EXPECT_EQ(ribbon->GetActiveCategory(), home);
    // The steps run on one ribbon, so their order matters. The start page keeps what the step
    // before it left: after 21 that is the general category, after 19 the pressure one. View 3
    // belongs to no context and clears the extra tabs.
    const struct {
        int index;
        const char* tabs; // after the permanent ones
        CRibbonCategory* active; // null: not set by the frame (the bar may move off a hidden tab)
    } steps[] = {
        {10, ",Product,Tech. parameters", product},
        {8, ",Logged data", logged},
        {10, ",Product,Tech. parameters", product},
        {19, ",Product,Tech. parameters/pm", product},
        {21, ",Product,Tech. parameters", product},
        {20, ",Product,Tech. parameters", nullptr}, // the start page changes nothing
        {19, ",Product,Tech. parameters/pm", product},
        {20, ",Product,Tech. parameters/pm", nullptr},
        {3, "", nullptr},
        {22, ",Product,Tech. parameters", product},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.index);
        // Taken before the switch, because the start page must leave the active tab where it was.
        CRibbonCategory* before = ribbon->GetActiveCategory();
        ASSERT_NE(m_Frame->ActivateRightView(s.index), nullptr);
        EXPECT_EQ(shown(), permanent + QString::fromUtf8(s.tabs));
        if (s.active) {
            EXPECT_EQ(ribbon->GetActiveCategory(), s.active);
        } else if (s.index == CMainFrame::kViewStartPage) {
            EXPECT_EQ(ribbon->GetActiveCategory(), before);
        }
    }
    // The shown view again: the contexts are not touched.
    ribbon->ShowContextCategories(CMainFrame::kContextIndSelTools, false);
    // The ribbon is now put out of step with view 22 by hand: its context tabs are hidden and Home
    // is active. If activating the same view again refreshed the contexts, Product would come back
    // and the checks below would fail.
    ribbon->SetActiveCategory(home);
    EXPECT_NE(m_Frame->ActivateRightView(22), nullptr);
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), 22);
    EXPECT_EQ(shown(), permanent);
    EXPECT_EQ(ribbon->GetActiveCategory(), home);
}

TEST_F(FrameTest, DisabledCommandsAndMenuPrompts)
{
    m_Frame->DisableCommand(9102);
    // Disabling twice must not list the command twice, or the single EnableCommand below would
    // leave it disabled.
    m_Frame->DisableCommand(9102);
    m_Frame->DisableCommand(9101);
    m_Frame->EnableCommand(9999); // not listed: nothing
    EXPECT_TRUE(m_Frame->IsCommandDisabled(9102));
    m_Frame->EnableCommand(9102);
    EXPECT_FALSE(m_Frame->IsCommandDisabled(9102)); // listed once
    EXPECT_TRUE(m_Frame->IsCommandDisabled(9101));
    // Command 0 is no command of its own here; it clears the whole list, 9101 included.
    m_Frame->EnableCommand(0);
    EXPECT_FALSE(m_Frame->IsCommandDisabled(9101));

    m_App->SetLocalizedString(64001, QStringLiteral("Opens a project\nOpen"));
    // Ids outside the loaded table come from the services' own texts.
    QMenu menu;
    QAction* open = menu.addAction(QStringLiteral("Open"));
    open->setData(64001);
    QAction* save = menu.addAction(QStringLiteral("Save"));
    save->setData(9102);
    m_Frame->DisableCommand(9102);
    // The active action is the item under the cursor. Updating an item always sets whether it is
    // enabled, but the prompt changes only for the active one.
    menu.setActiveAction(open);
    m_Frame->SetPromptText(QString());
    // The item is greyed because its command is disabled, while its text stays out of the prompt.
    m_Frame->UpdatePopupMenuItem(&menu, save, QStringLiteral("not under the cursor"));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(m_Frame->GetPromptText(), QString());
    // With no text given, the prompt comes from the command's string, up to the line break.
    m_Frame->UpdatePopupMenuItem(&menu, open, QString());
    EXPECT_TRUE(open->isEnabled());
    EXPECT_EQ(m_Frame->GetPromptText(), QStringLiteral("Opens a project"));
    // Without a menu there is no item under the cursor, so the prompt stays as it was.
    m_Frame->UpdatePopupMenuItem(nullptr, open, QStringLiteral("x"));
    EXPECT_EQ(m_Frame->GetPromptText(), QStringLiteral("Opens a project"));

    // A command string holds the prompt, a line break and the short text. A string without a
    // break, such as "Untitled.wbl", serves as both parts, and command 0 gives two empty ones.
    const struct {
        int id;
        const char* first;
        const char* second;
    } parts[] = {{64001, "Opens a project", "Open"}, {21604, "Untitled.wbl", "Untitled.wbl"}, {0, "", ""}};
    for (const auto& p : parts) {
        EXPECT_EQ(LoadCommandStringPart(p.id, true), QString::fromUtf8(p.first)) << p.id;
        EXPECT_EQ(LoadCommandStringPart(p.id, false), QString::fromUtf8(p.second)) << p.id;
    }
}

TEST_F(FrameTest, MessagesReachTheFramesWindows)
{
    // One counter per message number, all placed below the tab control. The messages have to
    // travel more than one level down from the frame to arrive.
    auto* batch = new CMessageCounter(WM_USER_BATCHMODECHANGE, m_Frame->GetLeftTabCtrl());
    auto* sized = new CMessageCounter(WM_USER_FRAMESIZED, m_Frame->GetLeftTabCtrl());
    auto* posted = new CMessageCounter(0x7777, m_Frame->GetLeftTabCtrl());
    m_Frame->SetBatchMode(true);
    EXPECT_TRUE(m_Frame->IsBatchMode());
    EXPECT_EQ(batch->count, 1);
    EXPECT_EQ(batch->lastWParam, 1u);
    m_Frame->SetBatchMode(false);
    EXPECT_EQ(batch->lastWParam, 0u);

    m_Frame->show();
    m_Frame->resize(900, 600);
    QCoreApplication::processEvents();
    // A second resize, now that the window is on screen. How many size events a platform sends is
    // not fixed, so the check asks for at least one message.
    m_Frame->resize(950, 640);
    QCoreApplication::processEvents();
    EXPECT_GE(sized->count, 1);

    // Posted: only once the loop runs; a shallow post stops at the frame's own children.
    m_Frame->PostMessageToDescendants(0x7777, 0, 0, false);
    // The loop has to run before the zero means anything, as a posted message would not have
    // arrived earlier in either case.
    QCoreApplication::processEvents();
    EXPECT_EQ(posted->count, 0);
    m_Frame->PostMessageToDescendants(0x7777, 3, 0, true);
    // Still zero: the deep post has only queued the message. It arrives with its parameter once
    // the loop has run.
    EXPECT_EQ(posted->count, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(posted->count, 1);
    EXPECT_EQ(posted->lastWParam, 3u);

    // A posted command runs its action later: 9100 makes a new project.
    const QString path = ProjectFolder() + QStringLiteral("Posted.wbl");
    SaveAs(path);
    PostWindowMessage(m_Frame.get(), WM_COMMAND, CQuorraDoc::ID_FILE_NEW, 0);
    // The command is still in the queue, so the document keeps its path. The new project appears
    // only after the events are processed.
    EXPECT_EQ(m_Doc->GetPathName(), path);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_Doc->IsUntitled());

    // Open by path (2877): without entering the recent files.
    auto payload = std::make_shared<QString>(path);
    // Saving may already have entered this path, so the list is compared before and after instead
    // of being searched for the path.
    const QStringList recent = m_Doc->GetRecentFiles();
    Change();
    // The path travels as a shared payload beside the two number parameters, both 0 here. The
    // message is sent and not posted, so the document can be checked on the next line.
    SendWindowMessage(m_Frame.get(), WM_USER_OPENPROJECTPATH, 0, 0, payload);
    EXPECT_EQ(m_Doc->GetPathName(), path);
    EXPECT_TRUE(m_Boxes.empty()); // the project counted as saved first: no question
    EXPECT_EQ(m_Doc->GetRecentFiles(), recent);
}

TEST_F(FrameTest, TheWindowDrawsRibbonPanesAndStatusBar)
{
    m_Frame->ActivateRightView(CMainFrame::kViewStartPage);
    m_Frame->resize(1000, 700);
    m_Frame->show();
    // Lets the layout and the first painting finish before the window is grabbed.
    QCoreApplication::processEvents();
    const QImage image = m_Frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    QSet<QRgb> colours;
    // One pixel in nine is enough for a count of colours: a picture of 1000 by 700 gives 334 times
    // 234 samples.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GE(colours.size(), 4);

    // Text: pixels darker than the background where the status panes' labels and the Home
    // tab's caption lie.
    const auto darkerPixels = [&](const QRect& area) {
        // The top left pixel is taken for the background, so an area must not begin on a letter or
        // a border. The tab's rectangle is drawn in by 2 pixels below for that reason.
        const QRgb background = image.pixel(area.left(), area.top());
        int darker = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) + 60 < qGray(background))
                    ++darker;
        return darker;
    };
    QLabel* cap = m_Frame->GetStatusPane(1);
    // The picture is of the whole frame, so a child's rectangle is first mapped to the frame's
    // coordinates.
    EXPECT_GT(darkerPixels(QRect(cap->mapTo(m_Frame.get(), QPoint(0, 0)), cap->size())), 5);
    CMFCRibbonBarEx* ribbon = m_Frame->GetRibbonBar();
    const QRect home = ribbon->GetTabRect(m_Frame->GetRibbonCategory(CMainFrame::CategoryHome));
    // An empty rectangle would mean that the tab has no place on the ribbon, and the pixel count
    // after it would say nothing.
    ASSERT_FALSE(home.isEmpty());
    EXPECT_GT(darkerPixels(home.adjusted(2, 2, -2, -2).translated(ribbon->mapTo(m_Frame.get(), QPoint(0, 0)))), 5);

    // The ribbon band: its panels and pictures, not one flat colour.
    const QRect band(ribbon->mapTo(m_Frame.get(), QPoint(0, 0)), ribbon->size());
    QSet<QRgb> bandColours;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            bandColours.insert(image.pixel(x, y));
    // The band is read pixel by pixel here, because small pictures could slip through a coarser
    // grid.
    EXPECT_GE(bandColours.size(), 20);
    EXPECT_GE(ribbon->height(), 100);
}
