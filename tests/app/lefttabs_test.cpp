// The left pane on the real frame: its four tabs and their failure rules, the tab events (who
// hears what, in which order, before or after the pages switch), the tools pane each tab shapes,
// and the logo every tab shows.
#include "app_support.h"

#include "app/lefttabbase.h"
#include "app/lefttabinfo.h"
#include "app/lefttabplaceholders.h"
#include "app/lefttabproject.h"
#include "app/lefttabselmanager.h"
#include <QScrollBar>
#include "app/selectiontab.h"
#include "app/toolsdockablepane.h"
#include "platform/ui/picturelib.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

// What a handler heard, in order: "a<new>,<previous>" or "c<index>", with the page shown then.
struct SHeard {
    QString event;
    int shownPage;
};

class CRecordingHandler : public CDlgLTtabctrl::INotificationHandler {
public:
    explicit CRecordingHandler(std::vector<SHeard>& log) : m_Log(log) {}
    void OnTabActivated(int newIndex, int previousIndex) override
    {
        m_Log.push_back({QStringLiteral("a%1,%2").arg(newIndex).arg(previousIndex), Shown()});
    }
    void OnTabChanging(int index) override { m_Log.push_back({QStringLiteral("c%1").arg(index), Shown()}); }

private:
    static int Shown()
    {
        CDlgLTtabctrl* tabs = GetDlgLTtabctrl();
        return tabs ? tabs->currentIndex() : -1;
    }
    std::vector<SHeard>& m_Log;
};

// The Info tab with a count of its activations.
class CCountingInfoTab : public CDlgLeftTabInfo {
public:
    explicit CCountingInfoTab(QWidget* parent) : CDlgLeftTabInfo(parent) {}
    void OnTabActivated(int newIndex, int previousIndex) override
    {
        calls.push_back({newIndex, previousIndex});
        CDlgLeftTabInfo::OnTabActivated(newIndex, previousIndex);
    }
    static inline std::vector<std::pair<int, int>> calls;
};

class LeftPaneTest : public FrameTest {
protected:
    void PrepareDatabases() override
    {
        CCountingInfoTab::calls.clear();
        CDlgLTtabctrl::RegisterTabFactory(3, [](QWidget* parent) { return new CCountingInfoTab(parent); });
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        for (int i = 0; i < CDlgLTtabctrl::kTabCount; ++i)
            CDlgLTtabctrl::RegisterTabFactory(i, {});
    }
    CDlgLTtabctrl* Tabs() const { return m_Frame->GetLeftTabCtrl(); }
};

TEST_F(LeftPaneTest, FourTabsAtTheBottomWithTheirCaptionsAndDialogs)
{
    CDlgLTtabctrl* tabs = Tabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(GetDlgLTtabctrl(), tabs);
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::South);
    ASSERT_EQ(tabs->count(), 4);
    const QStringList captions = {QStringLiteral("Project"), QStringLiteral("Select"), QStringLiteral("Results"), QStringLiteral("Info")};
    const int templates[] = {319, 311, 320, 321};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tabs->tabText(i), captions[i]) << i;
        EXPECT_FALSE(tabs->tabIcon(i).isNull()) << i;
        ASSERT_NE(tabs->GetTabDialog(i), nullptr) << i;
        // The tabs made later fill the page that held their place.
        QWidget* page = i < 2 ? tabs->GetTabDialog(i) : tabs->GetTabDialog(i)->parentWidget();
        EXPECT_EQ(tabs->widget(i), page) << i;
        EXPECT_EQ(tabs->GetTabDialog(i)->GetDialogId(), templates[i]) << i;
        EXPECT_EQ(tabs->GetTabDialog(i)->GetTabNumber(), i) << i;
        EXPECT_FALSE(tabs->GetTabDialog(i)->isWindow()) << i;
        // Every tab registered itself for both events.
        EXPECT_EQ(tabs->GetNotificationHandler(i, 1), tabs->GetTabDialog(i)) << i;
        EXPECT_EQ(tabs->GetNotificationHandler(i, 2), tabs->GetTabDialog(i)) << i;
    }
    EXPECT_NE(dynamic_cast<CDlgLeftTabProject*>(tabs->GetTabDialog(0)), nullptr);
    EXPECT_NE(dynamic_cast<CDlgLeftTabSelManager*>(tabs->GetTabDialog(1)), nullptr);
    EXPECT_NE(dynamic_cast<CDlgLeftTabSelP*>(tabs->GetTabDialog(2)), nullptr);
    EXPECT_NE(dynamic_cast<CDlgLeftTabInfo*>(tabs->GetTabDialog(3)), nullptr);
    // The frame activated the Project tab: the pane's caption is the tab's.
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(m_Frame->GetLeftPane()->windowTitle(), QStringLiteral("Project"));
}

TEST_F(LeftPaneTest, ActivateTabTellsTheInfoTabOnceWithThePreviousIndex)
{
    Tabs()->ActivateTab(2);
    CCountingInfoTab::calls.clear();
    Tabs()->ActivateTab(3);
    ASSERT_EQ(CCountingInfoTab::calls.size(), 1u);
    EXPECT_EQ(CCountingInfoTab::calls[0], std::make_pair(3, 2));
    EXPECT_EQ(Tabs()->GetCurrentTab(), 3);
    EXPECT_EQ(Tabs()->currentIndex(), 3);
    // The shown tab again, and indices that are no tab: nothing.
    Tabs()->ActivateTab(3);
    Tabs()->ActivateTab(4);
    Tabs()->ActivateTab(-1);
    EXPECT_EQ(CCountingInfoTab::calls.size(), 1u);
    EXPECT_EQ(Tabs()->currentIndex(), 3);
}

TEST_F(LeftPaneTest, HandlersHearOnlyTheEventsTheyRegisteredForChangingBeforeTheSwitch)
{
    struct Case {
        int mask;
        std::vector<QString> heard; // entering tab 2 from 1, then leaving it for 3
    };
    const Case cases[] = {
        {1, {QStringLiteral("c2")}},
        {2, {QStringLiteral("a2,1")}},
        {3, {QStringLiteral("a2,1"), QStringLiteral("c2")}},
    };
    for (const Case& c : cases) {
        Tabs()->ActivateTab(1);
        std::vector<SHeard> log;
        CRecordingHandler handler(log);
        Tabs()->UnregisterNotificationHandler(2, Tabs()->GetTabDialog(2));
        Tabs()->UnregisterNotificationHandler(2, Tabs()->GetTabDialog(2));
        Tabs()->RegisterNotificationHandler(2, &handler, c.mask);
        Tabs()->ActivateTab(2);
        Tabs()->ActivateTab(3);
        std::vector<QString> heard;
        for (const SHeard& h : log) {
            heard.push_back(h.event);
            // "Changing" comes while tab 2 is still shown; "activated" once it is.
            EXPECT_EQ(h.shownPage, 2) << c.mask << h.event.toStdString();
        }
        EXPECT_EQ(heard, c.heard) << c.mask;
        Tabs()->UnregisterNotificationHandler(2, &handler);
        Tabs()->UnregisterNotificationHandler(2, &handler);
        EXPECT_EQ(Tabs()->GetNotificationHandler(2, 1), nullptr);
        EXPECT_EQ(Tabs()->GetNotificationHandler(2, 2), nullptr);
    }
    // Events of an index outside the tabs are ignored.
    std::vector<SHeard> log;
    CRecordingHandler handler(log);
    Tabs()->RegisterNotificationHandler(7, &handler, 3);
    Tabs()->OnChangeActiveTab(7);
    EXPECT_TRUE(log.empty());
    Tabs()->UnregisterNotificationHandler(7, &handler);
}

TEST_F(LeftPaneTest, TheResultsAndInfoTabsAreMadeWhenFirstClickedAndShowWhatTheyShowed)
{
    m_Frame->show();
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT);
    // The first window shows neither: each holds its place with an empty page.
    for (int i : {2, 3}) {
        EXPECT_EQ(Tabs()->FindMadeTabDialog(i), nullptr) << i;
        EXPECT_EQ(dynamic_cast<CDlgLeftTabBase*>(Tabs()->widget(i)), nullptr) << i;
    }
    QTabBar* bar = Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(3).center());
    auto* info = dynamic_cast<CCountingInfoTab*>(Tabs()->FindMadeTabDialog(3));
    ASSERT_NE(info, nullptr);
    // It fills the page the tab shows.
    EXPECT_EQ(Tabs()->currentIndex(), 3);
    EXPECT_EQ(info->parentWidget(), Tabs()->currentWidget());
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->size(), Tabs()->currentWidget()->size());
    EXPECT_EQ(Tabs()->tabText(3), QStringLiteral("Info"));
    EXPECT_FALSE(Tabs()->tabIcon(3).isNull());
    // Told once, as a tab made at the start was: the documentation view shows, the pane says so.
    EXPECT_EQ(CCountingInfoTab::calls, (std::vector<std::pair<int, int>>{{3, 0}}));
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), CMainFrame::kViewInfo);
    EXPECT_EQ(m_Frame->GetLeftPane()->windowTitle(), QStringLiteral("Documentation"));
    ASSERT_EQ(info->GetTree()->topLevelItemCount(), 1);
    EXPECT_EQ(info->GetTree()->topLevelItem(0)->text(0), QStringLiteral("Norvellia Product Information"));
    // The background of the tabs made at the start.
    EXPECT_EQ(info->palette().color(QPalette::Window), Tabs()->FindMadeTabDialog(0)->palette().color(QPalette::Window));

    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
    CDlgLeftTabBase* results = Tabs()->FindMadeTabDialog(2);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(Tabs()->currentIndex(), 2);
    EXPECT_EQ(results->parentWidget(), Tabs()->currentWidget());
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(results->GetDialogId(), 320);
    EXPECT_EQ(Tabs()->GetNotificationHandler(2, 2), results);
    EXPECT_EQ(m_Frame->GetActiveRightViewIndex(), CMainFrame::kViewSelectedProducts);
    EXPECT_EQ(Tabs()->count(), 4);
}

TEST_F(LeftPaneTest, ADocumentationRequestMakesTheInfoTabFirst)
{
    m_Frame->show();
    ASSERT_EQ(Tabs()->FindMadeTabDialog(3), nullptr);
    SendMessageToDescendants(m_Frame.get(), WM_USER_DISPLAYDOCUMENTATION, 0, 0, std::make_shared<QString>());
    ASSERT_NE(Tabs()->FindMadeTabDialog(3), nullptr);
    EXPECT_EQ(Tabs()->GetCurrentTab(), 3);
    EXPECT_TRUE(Tabs()->FindMadeTabDialog(3)->isVisible());
    EXPECT_EQ(CCountingInfoTab::calls.size(), 1u);
}

TEST_F(LeftPaneTest, AClickOnATabTellsTheLeftTabFirst)
{
    m_Frame->show();
    // The tabs' own dialogs register when they are made: made before these handlers take over.
    Tabs()->GetTabDialog(2);
    Tabs()->GetTabDialog(3);
    Tabs()->ActivateTab(1);
    std::vector<SHeard> log;
    CRecordingHandler leaving(log);
    CRecordingHandler entering(log);
    Tabs()->RegisterNotificationHandler(1, &leaving, 1);
    Tabs()->RegisterNotificationHandler(2, &entering, 2);
    QTabBar* bar = Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].event, QStringLiteral("c1"));
    EXPECT_EQ(log[0].shownPage, 1);
    EXPECT_EQ(log[1].event, QStringLiteral("a2,1"));
    EXPECT_EQ(log[1].shownPage, 2);
    EXPECT_EQ(Tabs()->GetCurrentTab(), 2);
    EXPECT_EQ(Tabs()->GetPreviousTab(), 1);
    // Keys of the tab bar switch too, with the same order.
    log.clear();
    Tabs()->RegisterNotificationHandler(2, &leaving, 1);
    Tabs()->RegisterNotificationHandler(3, &entering, 2);
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].event, QStringLiteral("c2"));
    EXPECT_EQ(log[1].event, QStringLiteral("a3,2"));
    for (int i : {1, 2, 3})
        Tabs()->UnregisterNotificationHandler(i, i == 3 ? &entering : &leaving);
    Tabs()->UnregisterNotificationHandler(2, &entering);
}

TEST_F(LeftPaneTest, TheToolsPaneFollowsTheTabRecords)
{
    CToolsDockablePane* pane = m_Frame->GetToolsPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->HasWindow());
    // The Project tab's record was made on its first activation, before the pane's window; it
    // is applied only once the pane is docked.
    const CToolsDockablePane::STabSettings* project = pane->PeekTabSettings(0);
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(project->bVisible);
    EXPECT_EQ(project->iAutoHide, 0);
    EXPECT_EQ(project->iGripper, 1);
    EXPECT_FALSE(project->bMaximized);
    EXPECT_TRUE(project->bContextMenu);
    EXPECT_TRUE(project->bTabVisible[0]);
    EXPECT_FALSE(project->bTabVisible[1]);
    EXPECT_FALSE(project->bTabVisible[2]);
    EXPECT_EQ(project->iAutoHideDelay, 700);
    EXPECT_EQ(pane->FindTabSettings(0), nullptr);
    EXPECT_FALSE(pane->RestoreTabSettings(0));

    m_Frame->resize(1000, 800);
    m_Frame->show();
    ASSERT_TRUE(m_Frame->CreateToolsPane());
    EXPECT_FALSE(m_Frame->CreateToolsPane());
    EXPECT_TRUE(pane->HasWindow());
    EXPECT_TRUE(pane->IsInitialized());
    EXPECT_EQ(GetDlgCtrlID(pane), 318);
    EXPECT_EQ(m_Frame->dockWidgetArea(pane), Qt::BottomDockWidgetArea);
    EXPECT_EQ(pane->allowedAreas(), Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    const QStringList tools = {QStringLiteral("Hydronic calculation output"), QStringLiteral("Batch selection"),
                               QStringLiteral("Pressurisation maintenance graphs")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pane->GetToolTabs()->tabText(i), tools[i]);
    // A key no tab uses changes nothing either way.
    EXPECT_FALSE(pane->SaveTabSettings(4));
    EXPECT_FALSE(pane->RestoreTabSettings(4));

    // Project: only the calculation output, with its gripper, docked.
    Tabs()->ActivateTab(2);
    Tabs()->ActivateTab(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->GetCurrentKey(), 0);
    EXPECT_TRUE(pane->IsToolTabVisible(0));
    EXPECT_FALSE(pane->IsToolTabVisible(1));
    EXPECT_FALSE(pane->IsToolTabVisible(2));
    EXPECT_TRUE(pane->HasGripper());
    EXPECT_FALSE(pane->IsAutoHide());
    EXPECT_EQ(pane->windowTitle(), tools[0]);
    // Results hides it; back on Project it shows the tabs it had when Project was left.
    pane->ShowOutputTab(2, true, false);
    Tabs()->ActivateTab(2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(pane->GetCurrentKey(), 2);
    EXPECT_TRUE(pane->PeekTabSettings(0)->bTabVisible[2]);
    Tabs()->ActivateTab(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(pane->IsToolTabVisible(0));
    EXPECT_TRUE(pane->IsToolTabVisible(2));
}

// The frame made with a counted page for each tool tab; the pages registered before are given
// back at the end.
class ToolPagesTest : public LeftPaneTest {
protected:
    void PrepareDatabases() override
    {
        LeftPaneTest::PrepareDatabases();
        for (int tab = 0; tab < CToolsDockablePane::kToolTabCount; ++tab)
            m_Saved[tab] = RegisterToolPage(tab, [this, tab](QWidget* parent) {
                ++m_Made[tab];
                auto* page = new QLabel(QStringLiteral("page %1").arg(tab), parent);
                page->setMinimumHeight(40);
                return page;
            });
    }
    void TearDown() override
    {
        LeftPaneTest::TearDown();
        for (int tab = 0; tab < CToolsDockablePane::kToolTabCount; ++tab)
            RegisterToolPage(tab, m_Saved[tab]);
    }
    ToolPageFactory m_Saved[CToolsDockablePane::kToolTabCount];
    int m_Made[CToolsDockablePane::kToolTabCount] = {};
};

TEST_F(ToolPagesTest, EachPageIsMadeOnceWhenItsTabFirstShowsOrACallerAsks)
{
    CToolsDockablePane* pane = m_Frame->GetToolsPane();
    // The calculation output comes with the frame (the project's messages go there); the others wait.
    EXPECT_TRUE(pane->HasToolPage(CToolsDockablePane::TabHMCalc));
    EXPECT_EQ(m_Made[0], 1);
    for (int tab : {1, 2})
        EXPECT_FALSE(pane->HasToolPage(tab)) << tab;
    // A caller that needs a page before the pane has its window gets it whole.
    QWidget* graphs = pane->GetToolPage(CToolsDockablePane::TabPMGraphs);
    ASSERT_NE(qobject_cast<QLabel*>(graphs), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(graphs)->text(), QStringLiteral("page 2"));
    EXPECT_EQ(pane->GetToolPage(CToolsDockablePane::TabPMGraphs), graphs);
    EXPECT_EQ(m_Made[2], 1);

    // The window: the Project tab's output shows; the batch page waits.
    m_Frame->resize(1000, 800);
    m_Frame->show();
    ASSERT_TRUE(m_Frame->CreateToolsPane());
    QCoreApplication::processEvents();
    ASSERT_TRUE(pane->isVisible());
    EXPECT_EQ(m_Made[0], 1);
    EXPECT_EQ(m_Made[1], 0);
    QWidget* output = pane->GetToolPage(CToolsDockablePane::TabHMCalc);
    EXPECT_EQ(pane->GetToolTabs()->currentWidget(), output);
    EXPECT_TRUE(output->isVisible());
    EXPECT_GE(output->height(), 40);
    // A page made late sits in the tabs' own stack, as one made with the pane did.
    EXPECT_EQ(graphs->parentWidget(), output->parentWidget());
    EXPECT_EQ(pane->GetToolTabs()->indexOf(graphs), CToolsDockablePane::TabPMGraphs);

    // The batch tab shown: its page comes, shown; a click on the first tab brings the output back.
    pane->ShowOutputTab(CToolsDockablePane::TabBatch, true, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_Made[1], 1);
    EXPECT_TRUE(pane->GetToolPage(CToolsDockablePane::TabBatch)->isVisible());
    QTabBar* bar = pane->GetToolTabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(CToolsDockablePane::TabHMCalc).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(output->isVisible());
    EXPECT_FALSE(pane->GetToolPage(CToolsDockablePane::TabBatch)->isVisible());
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ(m_Made[tab], 1) << tab;
}

TEST_F(LeftPaneTest, FrameSizingKeepsTheToolsPanesStoredRectangle)
{
    CToolsDockablePane* pane = m_Frame->GetToolsPane();
    m_Frame->resize(1000, 800);
    m_Frame->show();
    ASSERT_TRUE(m_Frame->CreateToolsPane());
    Tabs()->ActivateTab(0);
    QCoreApplication::processEvents();
    const QRect stored = pane->GetStoredRect(0);
    ASSERT_FALSE(stored.isEmpty());
    // The frame's intermediate sizes do not become the pane's rectangle.
    pane->SetFrameSizing(true);
    pane->resize(pane->width(), stored.height() + 37);
    pane->SetFrameSizing(false);
    EXPECT_EQ(pane->GetStoredRect(0), stored);
    // A frame made taller gives the pane no more than its stored height.
    m_Frame->resize(1000, 1000);
    QCoreApplication::processEvents();
    EXPECT_LE(pane->height(), stored.height());
}

TEST_F(LeftPaneTest, AdjustHeightMovesOnlyTheEdgeAwayFromTheDock)
{
    CToolsDockablePane* pane = m_Frame->GetToolsPane();
    pane->AdjustHeight(300); // not initialised yet: nothing
    m_Frame->resize(1000, 800);
    m_Frame->show();
    ASSERT_TRUE(m_Frame->CreateToolsPane());
    QCoreApplication::processEvents();
    const int bottom = pane->geometry().bottom();
    const int chrome = pane->height() - pane->GetToolTabs()->height() + pane->GetToolTabs()->tabBar()->height();
    pane->AdjustHeight(250);
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->geometry().bottom(), bottom);
    EXPECT_EQ(pane->height(), 250 + chrome);
}

TEST_F(LeftPaneTest, TheTabsTakeTheTabFramesShadowAsBackground)
{
    QPalette palette = Tabs()->palette();
    palette.setColor(QPalette::Dark, QColor(10, 20, 30));
    Tabs()->setPalette(palette);
    Tabs()->ApplyTabBackColor();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Tabs()->GetTabDialog(i)->palette().color(QPalette::Window), QColor(10, 20, 30)) << i;
    Tabs()->DestroyTabs();
    EXPECT_EQ(Tabs()->count(), 0);
    EXPECT_EQ(Tabs()->GetTabDialog(0), nullptr);
    EXPECT_EQ(GetLeftTabProject(), nullptr);
}

// ---- Failure rules: a tab that cannot be made ------------------------------------------------

TEST(LeftPaneCreation, ATabThatCannotBeMadeStopsTheRestAndUndoesTheOthers)
{
    struct Case {
        int failing;
        int made;     // factories asked by the creation
        int tabsLeft;
    };
    // The Results and Info tabs are made when first reached: the creation does not ask for them.
    const Case cases[] = {{0, 1, 0}, {1, 2, 0}, {2, 2, 4}, {3, 2, 4}, {-1, 2, 4}};
    for (const Case& c : cases) {
        int asked = 0;
        for (int i = 0; i < CDlgLTtabctrl::kTabCount; ++i)
            CDlgLTtabctrl::RegisterTabFactory(i, [&asked, i, &c](QWidget* parent) -> CDlgLeftTabBase* {
                ++asked;
                if (i == c.failing)
                    return nullptr;
                return new CDlgLeftTabBase(i, 300 + i, parent);
            });
        QWidget pane;
        auto* tabs = new CDlgLTtabctrl(&pane);
        EXPECT_TRUE(tabs->OnCreate()) << c.failing;
        EXPECT_EQ(asked, c.made) << c.failing;
        EXPECT_EQ(tabs->count(), c.tabsLeft) << c.failing;
        EXPECT_EQ(tabs->GetTabDialog(0) != nullptr, c.tabsLeft > 0) << c.failing;
        // The tab that went unregistered itself.
        EXPECT_EQ(tabs->GetNotificationHandler(0, 2) != nullptr, c.tabsLeft > 0) << c.failing;
        if (c.tabsLeft == 0)
            continue;
        // Reached later, a tab that cannot be made keeps its empty page and the others stay; it
        // is not asked for again.
        for (int i : {2, 3})
            EXPECT_EQ(tabs->GetTabDialog(i) != nullptr, i != c.failing) << c.failing << " " << i;
        for (int i : {2, 3})
            tabs->ActivateTab(i);
        EXPECT_EQ(asked, 4) << c.failing;
        EXPECT_EQ(tabs->count(), 4) << c.failing;
        EXPECT_NE(tabs->GetTabDialog(0), nullptr) << c.failing;
    }
    for (int i = 0; i < CDlgLTtabctrl::kTabCount; ++i)
        CDlgLTtabctrl::RegisterTabFactory(i, {});
}

// ---- The logo ----------------------------------------------------------------------------------

TEST(LeftTabLogo, TheLogoFollowsTheScreensResolution)
{
    const std::pair<int, int> cases[] = {{72, 636}, {96, 636}, {97, 2133}, {120, 2133}, {143, 2133}, {144, 2134}, {192, 2134}};
    for (auto [dpi, picture] : cases)
        EXPECT_EQ(LogoPictureForDpi(dpi), picture) << dpi;
    QPixmap bitmap;
    QWidget dialog;
    EXPECT_FALSE(LoadLogoBitmap(nullptr, &dialog));
    EXPECT_FALSE(LoadLogoBitmap(&bitmap, nullptr));
    EXPECT_TRUE(bitmap.isNull());
    // The offscreen screen has 96 dots per inch: bitmap 636, 149 x 48.
    ASSERT_EQ(dialog.logicalDpiY(), 96);
    ASSERT_TRUE(LoadLogoBitmap(&bitmap, &dialog));
    EXPECT_EQ(bitmap.toImage(), ProgramPicture(636).toImage());
    EXPECT_EQ(bitmap.size(), QSize(149, 48));
    // The larger logos exist, as large as the resolution asks.
    EXPECT_EQ(ProgramPicture(2133).size(), QSize(186, 60));
    EXPECT_EQ(ProgramPicture(2134).size(), QSize(224, 72));
    EXPECT_EQ(ProgramPicture(601).size(), QSize(64, 16));
}

TEST(LeftTabLogo, TheLogoSitsSixPixelsAboveTheBottomAndBelowControl1002)
{
    struct Case {
        bool created;   // logo loaded
        int anchorTop;  // -1: no control 1002
        QPoint at;
        QSize size;
    };
    const Case cases[] = {
        {true, -1, {4, 300 - 48 - 6}, {149, 48}},
        {false, -1, {4, 300 - 48 - 6}, {149, 48}}, // no logo: 149 x 48
        {true, 100, {4, 246}, {149, 48}},            // the control is far above
        {true, 260, {4, 260 + 20 + 6}, {149, 48}},   // the logo goes below the control
    };
    for (const Case& c : cases) {
        CDlgLeftTabBase tab(-1, 321);
        if (c.created) {
            EXPECT_TRUE(tab.Create());
            EXPECT_FALSE(tab.Create());
        }
        if (c.anchorTop >= 0) {
            auto* anchor = new QLabel(QStringLiteral("anchor"), &tab);
            SetDlgCtrlID(anchor, 1002);
            anchor->setGeometry(10, c.anchorTop, 100, 20);
        }
        tab.resize(200, 300);
        tab.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(tab.GetLogoRect(), QRect(QPoint(0, 0), c.size)) << c.anchorTop;
        ASSERT_NE(tab.GetLogoLabel(), nullptr);
        EXPECT_EQ(tab.GetLogoLabel()->geometry(), QRect(c.at, c.size)) << c.created << c.anchorTop;
        EXPECT_EQ(GetDlgCtrlID(tab.GetLogoLabel()), 0xFFFF);
        EXPECT_TRUE(tab.GetLogoLabel()->isVisible());
        EXPECT_EQ(tab.children().last(), tab.GetLogoLabel());
    }
}

// A selection dialog wider than the pane's narrowest width, its Select button at the right edge.
class CWideSelectionDialog : public CDialogExt, public ISelectionDialog {
public:
    explicit CWideSelectionDialog(QWidget* parent) : CDialogExt(0, parent)
    {
        auto* row = new QHBoxLayout(this);
        auto* criteria = new QLabel(QStringLiteral("Flow, Dp, temperature and the valve's body criteria"), this);
        criteria->setMinimumWidth(380);
        row->addWidget(criteria);
        row->addWidget(new QPushButton(QStringLiteral("Select"), this));
    }
    QString GetDlgCaption() const override { return QStringLiteral("Wide"); }
};

class SelectionPaneWidthTest : public FrameTest {
protected:
    void PrepareDatabases() override
    {
        for (int key = 0; key <= 10; ++key)
            RegisterSelectionDialog(key, [](QWidget* parent) { return new CWideSelectionDialog(parent); });
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        for (int key = 0; key <= 10; ++key)
            RegisterSelectionDialog(key, {});
    }
    static QPushButton* SelectButton(QWidget* pane)
    {
        for (QPushButton* b : pane->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Select") && b->isVisible())
                return b;
        return nullptr;
    }
    static void ShowSelectTab(CMainFrame& frame)
    {
        frame.resize(1280, 800);
        frame.show();
        // A first start widens the pane once the window is painted: the user meets it widened.
        EXPECT_TRUE(QTest::qWaitFor([&frame] { return !frame.IsLeftPaneFitPending(); }, 10000));
        QCoreApplication::processEvents();
        QTabBar* tabs = frame.GetLeftTabCtrl()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(CDlgLeftTabSelManager::kTabIndex).center());
        QCoreApplication::processEvents();
    }
};

TEST_F(SelectionPaneWidthTest, TheSelectButtonShowsWithoutDraggingAndTheWidthIsKeptForTheNextStart)
{
    ShowSelectTab(*m_Frame);
    QDockWidget* pane = m_Frame->GetLeftPane();
    QPushButton* select = SelectButton(pane);
    ASSERT_TRUE(select);
    // Whole inside the pane, none of it under a shown scroll bar or past the pane's edge.
    const QRect inPane(select->mapTo(pane, QPoint(0, 0)), select->size());
    const CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
    ASSERT_TRUE(tab);
    EXPECT_FALSE(tab->GetHScrollBar()->isVisible());
    const int bar = tab->GetVScrollBar()->isVisible() ? tab->GetVScrollBar()->width() : 0;
    EXPECT_LE(select->mapTo(tab, QPoint(select->width(), 0)).x(), tab->width() - bar);
    EXPECT_LE(inPane.right(), pane->width() - 1);
    EXPECT_EQ(select->visibleRegion().boundingRect(), select->rect());
    EXPECT_GT(pane->width(), CMainFrame::kLeftPaneWidth);

    // The user widens the pane by its splitter; the next start has that width.
    const int dragged = pane->width() + 60;
    const int gap = m_Frame->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, m_Frame.get());
    const QPoint edge(pane->geometry().right() + 1 + std::max(1, gap / 2), pane->geometry().center().y());
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, m_Frame->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(m_Frame.get(), &e);
    };
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    // The window moves its separator on the next turn of the event loop, as the pointer goes.
    send(QEvent::MouseMove, edge + QPoint(30, 0), Qt::LeftButton);
    QTest::qWait(20);
    send(QEvent::MouseMove, edge + QPoint(60, 0), Qt::LeftButton);
    QTest::qWait(20);
    send(QEvent::MouseButtonRelease, edge + QPoint(60, 0), Qt::NoButton);
    QCoreApplication::processEvents();
    ASSERT_NEAR(pane->width(), dragged, 2) << "separator extent " << gap << " at " << edge.x() << ", pane "
                                           << pane->geometry().left() << ".." << pane->geometry().right();
    const int kept = pane->width();
    m_Frame->close();
    CMainFrame next;
    ASSERT_TRUE(next.OnCreate());
    ShowSelectTab(next);
    EXPECT_EQ(next.GetLeftPane()->width(), kept);
}

// A selection dialog that counts how often it was made and how often it heard of a new document.
class CCountingSelectionDialog : public CDialogExt, public ISelectionDialog {
public:
    static inline std::map<int, int> s_Made, s_NewDocuments;
    CCountingSelectionDialog(int key, QWidget* parent, int criteriaWidth = 0) : CDialogExt(0, parent), m_iKey(key)
    {
        ++s_Made[key];
        auto* row = new QHBoxLayout(this);
        auto* criteria = new QLabel(QStringLiteral("Criteria %1").arg(key), this);
        criteria->setMinimumWidth(criteriaWidth);
        row->addWidget(criteria);
        row->addWidget(new QPushButton(QStringLiteral("Select"), this));
    }
    QString GetDlgCaption() const override { return QStringLiteral("Counting %1").arg(m_iKey); }

protected:
    bool event(QEvent* e) override
    {
        if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_NEWDOCUMENT)
            ++s_NewDocuments[m_iKey];
        return CDialogExt::event(e);
    }

private:
    int m_iKey;
};

// Keys 0 to 10 and the batch keys 11, 12 are counting dialogs; key 2 states a fixed width, wider
// than any layout here. The profile remembers the pane's width when m_iRememberedWidth is set.
class LazySelectionDialogsTest : public SelectionPaneWidthTest {
protected:
    static constexpr int kFixedWidthKey = 2;
    static constexpr int kFixedWidth = 520; // px
    void PrepareDatabases() override
    {
        CCountingSelectionDialog::s_Made.clear();
        CCountingSelectionDialog::s_NewDocuments.clear();
        for (int key : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
            RegisterSelectionDialog(key, [key](QWidget* parent) { return new CCountingSelectionDialog(key, parent); });
        RegisterSelectionDialog(
            kFixedWidthKey, [](QWidget* parent) { return new CCountingSelectionDialog(kFixedWidthKey, parent); },
            [] { return kFixedWidth; });
        if (m_iRememberedWidth > 0)
            settings::WriteProfileInt(QStringLiteral("Workspace"), QStringLiteral("LeftPaneWidth"), m_iRememberedWidth);
    }
    void TearDown() override
    {
        SelectionPaneWidthTest::TearDown();
        for (int key : {11, 12})
            RegisterSelectionDialog(key, {});
    }
    static int MadeCount()
    {
        int n = 0;
        for (const auto& [key, made] : CCountingSelectionDialog::s_Made)
            n += made;
        return n;
    }
    int m_iRememberedWidth = 0;
};

class LazySelectionDialogsRememberedTest : public LazySelectionDialogsTest {
protected:
    LazySelectionDialogsRememberedTest() { m_iRememberedWidth = 333; }
};

TEST_F(LazySelectionDialogsRememberedTest, OnlyTheShownDialogIsMadeAndItStartsFromTheCurrentDocument)
{
    // The frame is up and the project announced: with the pane's width remembered, no selection
    // dialog was needed yet.
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    EXPECT_EQ(MadeCount(), 0);

    // The Selection tab shows category 0: its dialog alone is made, and has heard of the project
    // once, though it came after the announcement; the pane keeps its remembered width.
    ShowSelectTab(*m_Frame);
    EXPECT_EQ(m_Frame->GetLeftPane()->width(), 333);
    EXPECT_EQ(CCountingSelectionDialog::s_Made, (std::map<int, int>{{0, 1}}));
    EXPECT_EQ(CCountingSelectionDialog::s_NewDocuments, (std::map<int, int>{{0, 1}}));
    QPushButton* select = SelectButton(m_Frame->GetLeftPane());
    ASSERT_TRUE(select);
    EXPECT_TRUE(select->isVisible());

    // Another new project reaches the made dialog only.
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    EXPECT_EQ(CCountingSelectionDialog::s_NewDocuments, (std::map<int, int>{{0, 2}}));
    EXPECT_EQ(MadeCount(), 1);
}

TEST_F(LazySelectionDialogsTest, AFreshProfileStartsAtTheKnownWidthsAndMeasuresTheOthersOnceTheWindowIsPainted)
{
    // Until the window is painted only the width a dialog states counts: nothing is made for it.
    EXPECT_EQ(MadeCount(), 0);
    m_Frame->resize(1280, 800);
    m_Frame->show();
    QDockWidget* pane = m_Frame->GetLeftPane();
    const int bar = pane->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Then the dialogs whose layout alone tells their width are made to be measured, and let go.
    QTRY_COMPARE_WITH_TIMEOUT(MadeCount(), 12, 10000);
    EXPECT_GE(pane->width(), kFixedWidth + bar);
    EXPECT_EQ(CCountingSelectionDialog::s_Made.count(kFixedWidthKey), 0u);
    EXPECT_EQ(CCountingSelectionDialog::s_Made[0], 1);
    EXPECT_EQ(CCountingSelectionDialog::s_Made[11], 1);
    CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
    ASSERT_TRUE(tab);
    for (int key : {0, 11, kFixedWidthKey})
        EXPECT_EQ(tab->FindMadeDialog(key), nullptr) << key;

    // A new project reaches no dialog that was only measured.
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    EXPECT_TRUE(CCountingSelectionDialog::s_NewDocuments.empty());

    // Shown, a dialog is made again and hears the project once; the fixed one, asked for, too.
    ShowSelectTab(*m_Frame);
    EXPECT_EQ(CCountingSelectionDialog::s_Made[0], 2);
    EXPECT_EQ(CCountingSelectionDialog::s_NewDocuments[0], 1);
    QWidget* fixed = tab->GetDialogByKey(kFixedWidthKey);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(CCountingSelectionDialog::s_Made[kFixedWidthKey], 1);
    EXPECT_EQ(CCountingSelectionDialog::s_NewDocuments[kFixedWidthKey], 1);
    EXPECT_EQ(tab->GetDialogByKey(kFixedWidthKey), fixed);
    EXPECT_EQ(CCountingSelectionDialog::s_Made[kFixedWidthKey], 1);
}

// The dialogs measured after the first paint are made one a turn of the event loop, so the window
// answers the user between them; the pane takes the widest once all are measured.
TEST_F(LazySelectionDialogsTest, TheDialogsAreMeasuredOneATurnOfTheEventLoop)
{
    m_Frame->resize(1280, 800);
    m_Frame->show();
    // A timer of no interval runs once every turn: the dialogs made between two of its runs were
    // made in one turn.
    int seen = 0, mostInOneTurn = 0, turns = 0;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const int made = MadeCount();
        mostInOneTurn = std::max(mostInOneTurn, made - seen);
        seen = made;
        ++turns;
    });
    probe.start();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_Frame->IsLeftPaneFitPending(); }, 10000));
    probe.stop();
    EXPECT_EQ(MadeCount(), 12);
    EXPECT_EQ(mostInOneTurn, 1) << turns << " turns";
    const int bar = m_Frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_GE(m_Frame->GetLeftPane()->width(), kFixedWidth + bar);
}

// Closed before its first paint, the window still leaves the widest dialog's width to the next start.
TEST_F(LazySelectionDialogsTest, AWindowClosedBeforeItsFirstPaintStillStoresTheMeasuredWidth)
{
    m_Frame->close();
    const int bar = m_Frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_GE(settings::GetProfileInt(QStringLiteral("Workspace"), QStringLiteral("LeftPaneWidth"), 0), kFixedWidth + bar);
}

// As above, with key 5's layout wider than the width key 2 states: only making it tells.
class LazySelectionDialogsWideTest : public LazySelectionDialogsTest {
protected:
    static constexpr int kWideKey = 5;
    static constexpr int kWideCriteria = 640; // px, beyond kFixedWidth
    void PrepareDatabases() override
    {
        LazySelectionDialogsTest::PrepareDatabases();
        RegisterSelectionDialog(kWideKey, [](QWidget* parent) {
            return new CCountingSelectionDialog(kWideKey, parent, kWideCriteria);
        });
    }
    static int StoredWidth() { return settings::GetProfileInt(QStringLiteral("Workspace"), QStringLiteral("LeftPaneWidth"), 0); }
    // The next start's frame in place of the closed one, as a program has one at a time.
    void StartAgain()
    {
        m_Doc.reset();
        m_Frame.reset();
        CCountingSelectionDialog::s_Made.clear();
        MakeFrameAndDocument();
    }
    // Shows the frame and waits until the pane is fitted; the pane's width then.
    int ShowUntilFitted()
    {
        m_Frame->resize(1280, 800);
        m_Frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_Frame.get()));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_Frame->IsLeftPaneFitPending(); }, 10000));
        QTest::qWait(50);
        return m_Frame->GetLeftPane()->width();
    }
};

// Closing before the dialogs were measured makes none of them to store the pane's width: the
// widths known without them are kept, the next start measures the rest once it is painted and
// shows the widest whole, and the start after that remembers the width without making any.
TEST_F(LazySelectionDialogsWideTest, AWindowClosedBeforeTheMeasureMakesNoDialogAndTheNextStartMeasuresThem)
{
    m_Frame->close();
    EXPECT_EQ(MadeCount(), 0);
    const int bar = m_Frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_GE(StoredWidth(), kFixedWidth + bar);
    EXPECT_LT(StoredWidth(), kWideCriteria);

    StartAgain();
    ASSERT_TRUE(m_Frame->IsLeftPaneFitPending());
    const int fitted = ShowUntilFitted();
    EXPECT_EQ(MadeCount(), 12);
    EXPECT_GT(fitted, kWideCriteria + bar);
    m_Frame->close();
    EXPECT_EQ(StoredWidth(), fitted);

    StartAgain();
    EXPECT_FALSE(m_Frame->IsLeftPaneFitPending());
    EXPECT_EQ(ShowUntilFitted(), fitted);
    EXPECT_EQ(MadeCount(), 0);
}

} // namespace
