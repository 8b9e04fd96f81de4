// The Selection tab on the real frame: the category table and its four numberings, the Batch
// button and pipe combos per category, the mode remembered per category, the pipe size batch
// mode takes away and gives back, the scroll bars of a tall dialog, and the tools pane of the
// pressure maintenance and of batch mode.
#include "app_support.h"

#include "app/lefttabselmanager.h"
#include "app/toolsdockablepane.h"
#include "catalogue/pipe.h"
#include "platform/ui/winmessage.h"

#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

// A selection dialog far taller than the tab.
class TallSelDialog : public CDialogExt, public ISelectionDialog {
public:
    explicit TallSelDialog(QWidget* parent) : CDialogExt(322, parent) { resize(200, 2000); }
    QString GetDlgCaption() const override { return QStringLiteral("Tall"); }
};

class SelectionTabTest : public RibbonFrameTest {
protected:
    void PrepareDatabases() override
    {
        RegisterSelectionDialog(0, [](QWidget* parent) { return new TallSelDialog(parent); });
        RibbonFrameTest::PrepareDatabases();
    }
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Frame->resize(1000, 800);
        m_Frame->show();
        ASSERT_TRUE(m_Frame->CreateToolsPane());
        m_pTab = GetDlgLeftTabSelManager();
        ASSERT_NE(m_pTab, nullptr);
        m_Frame->GetLeftTabCtrl()->ActivateTab(1);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        RibbonFrameTest::TearDown();
        RegisterSelectionDialog(0, {});
        CToolsDockablePane::SetAutoHideDelay(CToolsDockablePane::kDefaultAutoHideDelay);
    }
    CToolsDockablePane* Pane() const { return m_Frame->GetToolsPane(); }

    CDlgLeftTabSelManager* m_pTab = nullptr;
};

} // namespace

TEST_F(SelectionTabTest, EachCategoryShowsItsDialogViewAndPaneEntry)
{
    const struct {
        int category, key, view, batchKey;
    } cases[] = {
        {0, 0, 10, 11}, {1, 1, 11, 12}, {2, 2, 12, -1}, {3, 3, 15, 14}, {4, 4, 13, -1}, {5, 4, 13, -1},
        {6, 5, 14, 16}, {7, 6, 16, -1}, {8, 7, 18, 18}, {9, 8, 19, -1}, {10, 9, 21, -1}, {11, 10, 22, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(m_pTab->ChangeProductCategory(c.category), c.view);
        EXPECT_EQ(m_pTab->GetCurrentDialogKey(), c.key);
        ASSERT_NE(m_pTab->GetCurrentSelDialog(), nullptr);
        EXPECT_TRUE(m_pTab->GetCurrentSelDialog()->isVisible());
        EXPECT_EQ(m_pTab->GetSelectionDialog(c.category), m_pTab->GetCurrentSelDialog());
        EXPECT_EQ(m_pTab->GetToolsPaneEntry(c.key), c.key + 5);
        EXPECT_EQ(m_pTab->BatchKeyOf(c.category), c.batchKey);
        if (c.batchKey >= 0) {
            EXPECT_NE(m_pTab->GetDialogByKey(c.batchKey), nullptr);
            EXPECT_EQ(m_pTab->GetToolsPaneEntry(c.batchKey), c.batchKey - 6);
        }
        // Exactly one dialog is shown.
        int shown = 0;
        for (int key = 0; key < 19; ++key)
            shown += m_pTab->GetDialogByKey(key) && m_pTab->GetDialogByKey(key)->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, 1);
    }
    // A stand-in names its category.
    m_pTab->ChangeProductCategory(11);
    EXPECT_EQ(m_Frame->GetLeftPane()->windowTitle(), QStringLiteral("Shut-off valves"));
}

TEST_F(SelectionTabTest, NoDialogMeansNullAndNoChange)
{
    m_pTab->ChangeProductCategory(3);
    QWidget* shown = m_pTab->GetCurrentSelDialog();
    for (int category : {-1, 12})
        EXPECT_EQ(m_pTab->ChangeProductCategory(category), -1);
    for (int key : {13, 15, 17, 19, -1})
        EXPECT_EQ(m_pTab->ShowDialog(key), nullptr);
    EXPECT_EQ(m_pTab->GetSelectionDialog(12), nullptr);
    EXPECT_EQ(m_pTab->GetCurrentSelDialog(), shown);
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), 3);
    // Batch mode for a kind without batch dialog changes nothing.
    m_pTab->ChangeProductCategory(2);
    SendWindowMessage(m_pTab, WM_USER_BATCHMODECHANGE, 1, 0);
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), 2);
    EXPECT_FALSE(m_pTab->IsBatchMode(2));
}

TEST_F(SelectionTabTest, BatchIsOfferedOnlyWhereABatchDialogExistsAndHubsGreyThePipeCombos)
{
    for (int category = 0; category < 12; ++category) {
        SCOPED_TRACE(category);
        m_pTab->ChangeProductCategory(category);
        const bool batch = category == 0 || category == 1 || category == 3 || category == 6 || category == 8;
        EXPECT_EQ(m_Frame->IsBatchSelectionAvailable(), batch);
        EXPECT_FALSE(m_Frame->IsBatchMode());
        EXPECT_EQ(m_Frame->IsPipeSeriesComboEnabled(), category != 7);
        EXPECT_EQ(m_Frame->IsPipeSizeComboEnabled(), category != 7);
    }
}

TEST_F(SelectionTabTest, ACategoryLeftInBatchModeComesBackInBatchMode)
{
    m_pTab->ChangeProductCategory(3);
    m_Frame->SetBatchMode(true);
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), 14);
    EXPECT_TRUE(m_pTab->IsBatchMode(3));
    m_pTab->ChangeProductCategory(2);
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), 2);
    EXPECT_FALSE(m_Frame->IsBatchMode());
    EXPECT_EQ(m_pTab->ChangeProductCategory(3), 15);
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), 14);
    EXPECT_EQ(m_pTab->GetSelectionDialog(3), m_pTab->GetDialogByKey(14));
    EXPECT_TRUE(m_Frame->IsBatchMode());
    EXPECT_TRUE(m_Frame->IsBatchSelectionAvailable());
    // And back to individual.
    m_Frame->SetBatchMode(false);
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), 3);
    EXPECT_FALSE(m_pTab->IsBatchMode(3));
}

TEST_F(SelectionTabTest, BatchModeClearsThePipeSizeAndGivesItBack)
{
    auto* dn15 = static_cast<CDB_Pipe*>(Pipes().Get("RV_ST_15").MP);
    ASSERT_NE(dn15, nullptr);
    m_pTab->ChangeProductCategory(0);
    ASSERT_GE(m_Frame->SelectIndSelPipeSize(dn15), 0);
    m_Frame->SetBatchMode(true);
    EXPECT_EQ(m_Frame->GetIndSelPipeSize(), nullptr);
    EXPECT_FALSE(m_Frame->IsPipeSizeComboEnabled());
    // Another category and back keep batch mode and the size it took away.
    m_pTab->ChangeProductCategory(1);
    m_pTab->ChangeProductCategory(0);
    EXPECT_EQ(m_Frame->GetIndSelPipeSize(), nullptr);
    m_Frame->SetBatchMode(false);
    EXPECT_EQ(m_Frame->GetIndSelPipeSize(), dn15);
    EXPECT_TRUE(m_Frame->IsPipeSizeComboEnabled());
    // Individual categories leave the user's choice alone.
    m_pTab->ChangeProductCategory(2);
    EXPECT_EQ(m_Frame->GetIndSelPipeSize(), dn15);
}

TEST_F(SelectionTabTest, ATallDialogScrollsByLinesWithinItsRange)
{
    m_pTab->ChangeProductCategory(0);
    m_pTab->resize(275, 400);
    QScrollBar* bar = m_pTab->GetVScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(m_pTab->GetHScrollBar()->isVisible());
    EXPECT_EQ(bar->pageStep(), 400);
    // The dialog, then the logo below it, each with its margin of 6.
    const int content = 2000 + 6 + m_pTab->GetLogoRect().height() + 6;
    EXPECT_EQ(bar->maximum() + bar->pageStep(), content);
    QWidget* dialog = m_pTab->GetCurrentSelDialog();
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar->value(), 0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(dialog->y(), -10);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), content - 400);
    // The logo scrolls with the dialog, below its last row.
    ASSERT_NE(m_pTab->GetLogoLabel(), nullptr);
    EXPECT_EQ(m_pTab->GetLogoLabel()->y(), dialog->y() + dialog->height() + 6);
    // Large enough: no bar, the dialog back at the top.
    m_pTab->resize(275, 2100);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(dialog->y(), 0);
}

TEST_F(SelectionTabTest, PressureMaintenanceShowsOnlyItsGraphsAutoHidden)
{
    m_pTab->ChangeProductCategory(9);
    EXPECT_TRUE(Pane()->IsAutoHide());
    EXPECT_TRUE(Pane()->IsPaneShown());
    EXPECT_TRUE(Pane()->GetAutoHideStrip()->isVisible());
    EXPECT_FALSE(Pane()->IsToolTabVisible(0));
    EXPECT_FALSE(Pane()->IsToolTabVisible(1));
    EXPECT_TRUE(Pane()->IsToolTabVisible(2));
    EXPECT_EQ(CToolsDockablePane::GetAutoHideDelay(), 1400);
    // Slid out, it goes back after the delay.
    Pane()->SlideOut();
    EXPECT_TRUE(Pane()->isVisible());
    EXPECT_EQ(Pane()->GetSlideBackTimer().interval(), 1400);
    Pane()->SlideBack();
    EXPECT_FALSE(Pane()->isVisible());
    // Any other kind: the pane hidden, the delay the default.
    m_pTab->ChangeProductCategory(0);
    EXPECT_FALSE(Pane()->IsPaneShown());
    EXPECT_FALSE(Pane()->GetAutoHideStrip()->isVisible());
    EXPECT_EQ(CToolsDockablePane::GetAutoHideDelay(), 700);
}

TEST_F(SelectionTabTest, BatchModeStretchesThePaneWithoutGripperOrMenu)
{
    m_pTab->ChangeProductCategory(0);
    const int before = Pane()->height();
    m_Frame->SetBatchMode(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Pane()->isVisible());
    EXPECT_FALSE(Pane()->IsAutoHide());
    EXPECT_TRUE(Pane()->IsMaximized());
    EXPECT_FALSE(Pane()->HasGripper());
    EXPECT_FALSE(Pane()->IsToolTabVisible(0));
    EXPECT_TRUE(Pane()->IsToolTabVisible(1));
    EXPECT_FALSE(Pane()->AllowsContextMenuAt(Pane()->GetToolTabs()->geometry().center()));
    EXPECT_GE(Pane()->height(), before);
    // Back to individual: hidden, its gripper and menu back.
    m_Frame->SetBatchMode(false);
    EXPECT_FALSE(Pane()->IsPaneShown());
    EXPECT_FALSE(Pane()->IsMaximized());
    EXPECT_TRUE(Pane()->HasGripper());
    EXPECT_TRUE(Pane()->IsContextMenuAllowed());
}

// The pane's title names the tab shown: a selection dialog that comes up behind the Project tab
// (the start shows the remembered category so) leaves the title to the Project tab, and takes it
// when its tab is chosen.
TEST_F(SelectionTabTest, ADialogShownBehindAnotherTabLeavesThatTabsTitle)
{
    QTabWidget* tabs = m_Frame->GetLeftTabCtrl();
    const auto choose = [&](int index) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(index).center());
        QCoreApplication::processEvents();
    };
    choose(0);
    ASSERT_EQ(m_Frame->GetLeftPane()->windowTitle(), QStringLiteral("Project"));
    m_pTab->ChangeProductCategory(11);
    EXPECT_EQ(m_Frame->GetLeftPane()->windowTitle(), QStringLiteral("Project"));
    m_pTab->ChangeProductCategory(11);
    EXPECT_EQ(m_Frame->GetLeftPane()->windowTitle(), QStringLiteral("Project")) << "the dialog already current";
    choose(1);
    EXPECT_EQ(m_Frame->GetLeftPane()->windowTitle(), QStringLiteral("Shut-off valves"));
}
