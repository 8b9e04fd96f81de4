/*
 * Drives a wizard frame through its buttons, direct calls, key presses and resizing, then checks
 * which panel is current, which buttons show and which panel hooks ran. Make builds a frame with
 * panels as its children, and Show displays it and handles pending events, so a panel's answers
 * are set between the two or just before the click that asks for them. The panels return those
 * preset answers and count the calls they get, which lets a test tell a refused step from one that
 * was not asked for.
 */
#include "wizards/wizards_support.h"

#include <QDialog>
#include <QFrame>
#include <QScreen>
#include <QTest>

namespace {

TEST_F(WizardFrameTest, AFrameWithoutPanelsEndsAtOnce)
{
    // With no panel to show, DoModal returns IDCANCEL by itself; a modal loop here would hang the
    // test.
    Make(0);
    EXPECT_EQ(m_pFrame->DoModal(), int(IDCANCEL));
    EXPECT_FALSE(m_pFrame->isVisible());
}

TEST_F(WizardFrameTest, AutomaticButtonsFollowThePositionAndFinishKeepsItsState)
{
    Make(1);
    Show();
    EXPECT_FALSE(Shows(m_pFrame->GetNextButton()));
    EXPECT_FALSE(Shows(m_pFrame->GetBackButton()));
    EXPECT_TRUE(Shows(m_pFrame->GetFinishButton()));
    EXPECT_EQ(m_pFrame->GetFinishButton()->text(), QStringLiteral("Finish"));

    // Make replaces the frame, which deletes the old panels as its children, and then appends to
    // m_Panels. Without this clear, m_Panels[0] would still point to a deleted panel.
    m_Panels.clear();
    Make(3);
    // The middle panel names its buttons and leaves Finish out; the last keeps it hidden.
    m_Panels[1]->buttons = CDlgWizard::WIZ_NEXT | CDlgWizard::WIZ_BACK;
    Show();
    EXPECT_FALSE(Shows(m_pFrame->GetBackButton()));
    EXPECT_TRUE(Shows(m_pFrame->GetNextButton()));
    EXPECT_EQ(m_pFrame->GetNextButton()->text(), QStringLiteral("Next >>"));
    m_pFrame->GetNextButton()->click();
    EXPECT_TRUE(Shows(m_pFrame->GetBackButton()));
    EXPECT_FALSE(Shows(m_pFrame->GetFinishButton()));
    EXPECT_EQ(m_pFrame->GetBackButton()->text(), QStringLiteral("<< Back"));
    m_pFrame->GetNextButton()->click();
    EXPECT_EQ(Current(), 2);
    EXPECT_FALSE(Shows(m_pFrame->GetNextButton()));
    EXPECT_TRUE(Shows(m_pFrame->GetBackButton()));
    EXPECT_FALSE(Shows(m_pFrame->GetFinishButton()));
    // Exactly the current panel is on show.
    EXPECT_TRUE(m_Panels[2]->isVisible());
    EXPECT_FALSE(m_Panels[0]->isVisible());
    EXPECT_FALSE(m_Panels[1]->isVisible());
}

TEST_F(WizardFrameTest, NextAndBackGoOnlyOnTheAnswerOne)
{
    Make(2);
    Show();
    // An answer of 2 is non-zero yet still keeps the panel: OnNext is counted, but the index stays
    // 0. Only after the answer 1 do OnLeave and OnActivated run.
    m_Panels[0]->nextAnswer = 2;
    m_pFrame->GetNextButton()->click();
    EXPECT_EQ(m_Panels[0]->nexts, 1);
    EXPECT_EQ(Current(), 0);
    m_Panels[0]->nextAnswer = 1;
    m_pFrame->GetNextButton()->click();
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(m_Panels[0]->leaves, 1);
    EXPECT_EQ(m_Panels[1]->activated, 1);
    // Next on the last panel asks it and changes nothing (the button is hidden, not gone).
    m_pFrame->GetNextButton()->click();
    EXPECT_EQ(m_Panels[1]->nexts, 1);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(m_Panels[1]->leaves, 0);
    EXPECT_EQ(m_Panels[1]->activated, 1);
    // Back shows the first as it was left, through OnActivate.
    m_pFrame->GetBackButton()->click();
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(m_Panels[0]->firstActivations, 1);
    EXPECT_EQ(m_Panels[0]->activations, 1);
}

TEST_F(WizardFrameTest, ARefusingPanelIsPassedForwardsButTheLastNever)
{
    Make(3);
    // Makes both OnFirstActivate and OnActivate refuse, so the panel is passed on the first visit
    // as well as on a return.
    m_Panels[1]->activates = false;
    Show();
    m_pFrame->GetNextButton()->click();
    EXPECT_EQ(Current(), 2);
    EXPECT_TRUE(m_Panels[2]->isVisible());
    EXPECT_FALSE(m_Panels[1]->isVisible());
    // Reached with Back it is passed forwards again.
    m_pFrame->GetBackButton()->click();
    EXPECT_EQ(Current(), 2);
    // The count is 1 because the pass with Next went to OnFirstActivate; only the return with Back
    // called OnActivate.
    EXPECT_EQ(m_Panels[1]->activations, 1);
    EXPECT_TRUE(m_Panels[2]->isVisible());
    // A refusing last panel stays on show.
    m_Panels[2]->activates = false;
    m_pFrame->GoToPanel(0);
    // Panel 1 refuses and is passed, then panel 2 refuses too, but no panel follows it, so it
    // becomes current all the same.
    m_pFrame->GoNext();
    EXPECT_EQ(Current(), 2);
    EXPECT_TRUE(m_Panels[2]->isVisible());
}

TEST_F(WizardFrameTest, GoToPanelFindsThePanelByItsValue)
{
    Make(3);
    Show();
    // The cases run in order on one frame, so each starts where the one before ended. The repeated
    // 2 is found again without a second activation, and 3, 7 and -1 leave panel 2 current.
    const struct {
        int value;
        bool found;
        int current;
    } cases[] = {{2, true, 2}, {2, true, 2}, {3, false, 2}, {7, false, 2}, {-1, false, 2}, {0, true, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_pFrame->GoToPanel(c.value), c.found) << c.value;
        EXPECT_EQ(Current(), c.current) << c.value;
    }
    EXPECT_EQ(m_Panels[2]->firstActivations + m_Panels[2]->activations, 1);
    // A value above the panel count is found when a panel carries it (a wizard lacking some).
    m_Panels.clear();
    Make(1);
    m_Panels.push_back(new CTestWizPanel(m_pFrame.get()));
    // The value 4 belongs to the second panel, so GoToPanel(4) leads to index 1: the current index
    // is a position, not a value.
    m_pFrame->AddPanel(m_Panels.back(), 4);
    Show();
    EXPECT_TRUE(m_pFrame->GoToPanel(4));
    EXPECT_EQ(Current(), 1);
    // Without panels nothing is found.
    m_Panels.clear();
    Make(0);
    EXPECT_FALSE(m_pFrame->GoToPanel(0));
}

TEST_F(WizardFrameTest, ResizingGivesThePanelTheAreaAboveTheBand)
{
    Make(1, QSize(520, 380));
    Show();
    const int band = m_pFrame->GetBandHeight();
    EXPECT_EQ(band, 44);
    // Drops the rectangles recorded while opening, so that the last one comes from the new size:
    // 480 - 44 gives a height of 436.
    m_Panels[0]->resized.clear();
    m_pFrame->resize(640, 480);
    QCoreApplication::processEvents();
    ASSERT_FALSE(m_Panels[0]->resized.empty());
    EXPECT_EQ(m_Panels[0]->resized.back(), QRect(0, 0, 640, 480 - band));
    // The test panel's Resize only records its rectangle, so the panel's geometry must be set
    // outside that override.
    EXPECT_EQ(m_Panels[0]->geometry(), QRect(0, 0, 640, 480 - band));
    // The band: the separator at its top, the buttons 33 px above the bottom, 13 and 11 px apart.
    EXPECT_EQ(m_pFrame->GetSeparator()->y(), 480 - band);
    // One width serves for all three buttons. From the right edge the gaps add up: 13 for Finish,
    // 13 + 11 = 24 for Next, 24 + 11 = 35 for Back.
    const int w = m_pFrame->GetFinishButton()->width();
    EXPECT_EQ(m_pFrame->GetFinishButton()->pos(), QPoint(640 - w - 13, 480 - 33));
    EXPECT_EQ(m_pFrame->GetNextButton()->pos(), QPoint(640 - 2 * w - 24, 480 - 33));
    EXPECT_EQ(m_pFrame->GetBackButton()->pos(), QPoint(640 - 3 * w - 35, 480 - 33));
    // The panel's minimum is the frame's.
    EXPECT_EQ(m_pFrame->minimumSize(), QSize(100, 80));
}

TEST_F(WizardFrameTest, AFrameLargerThanTheScreenOpensAtTheAvailableSize)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Larger than the available area in both directions, so width and height must both be cut
    // down.
    Make(1, work.size() + QSize(300, 200));
    Show();
    EXPECT_EQ(m_pFrame->size(), work.size());
    EXPECT_EQ(m_pFrame->pos(), work.topLeft());
}

TEST_F(WizardFrameTest, FinishEndsOnlyWhenPanelAndFrameAgree)
{
    const struct {
        int finishAnswer;
        bool canFinish;
        bool ends;
    } cases[] = {{0, true, false}, {1, false, false}, {1, true, true}};
    for (const auto& c : cases) {
        m_Panels.clear();
        Make(1);
        m_Panels[0]->finishAnswer = c.finishAnswer;
        m_pFrame->canFinish = c.canFinish;
        Show();
        m_pFrame->GetFinishButton()->click();
        EXPECT_EQ(m_pFrame->isVisible(), !c.ends) << c.finishAnswer << c.canFinish;
        EXPECT_EQ(m_pFrame->ends, c.ends ? 1 : 0);
        EXPECT_EQ(m_Panels[0]->leaves, c.ends ? 1 : 0);
        if (c.ends) {
            // Finish leaves the same result as Escape, so a caller can't tell the two apart by it.
            EXPECT_EQ(m_pFrame->result(), int(IDCANCEL));
        }
    }
}

TEST_F(WizardFrameTest, EnterClosesNoPanelAndEscapeClosesTheFrame)
{
    Make(1);
    Show();
    m_Panels[0]->setFocus();
    QTest::keyClick(m_Panels[0], Qt::Key_Return);
    EXPECT_TRUE(m_pFrame->isVisible());
    EXPECT_TRUE(m_Panels[0]->isVisible());
    // The panel's own cancel command never ends the frame without a focused Cancel button.
    m_Panels[0]->reject();
    EXPECT_TRUE(m_pFrame->isVisible());
    QTest::keyClick(m_Panels[0], Qt::Key_Escape);
    EXPECT_FALSE(m_pFrame->isVisible());
    EXPECT_EQ(m_pFrame->ends, 1);
    EXPECT_EQ(m_pFrame->result(), int(IDCANCEL));
}

TEST_F(WizardFrameTest, TheCloseBoxAsksThePanel)
{
    Make(1);
    Show();
    // OnCancelPanel's default allows closing; the frame's end hook is not run.
    m_pFrame->close();
    EXPECT_FALSE(m_pFrame->isVisible());
    EXPECT_EQ(m_pFrame->ends, 0);
    EXPECT_EQ(m_Panels[0]->leaves, 1);
    EXPECT_FALSE(m_Panels[0]->IsActive());
}

TEST_F(WizardFrameTest, APanelsCancelButtonClosesOnlyWithTheFocusAndItsInfoTextReadsAsText)
{
    Make(1);
    // Must be set before Show, since OnInitDialog reads it when it creates the information text
    // and the Cancel button.
    m_Panels[0]->withControls = true;
    Show();
    ASSERT_NE(m_Panels[0]->GetInfoEdit(), nullptr);
    EXPECT_TRUE(m_Panels[0]->GetInfoEdit()->m_bIgnoreClicks);
    EXPECT_TRUE(m_Panels[0]->GetInfoEdit()->m_bKeepCursor);
    m_pFrame->activateWindow();
    // QApplication::focusWidget() reports a widget only while its window is active, so the focus
    // checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame.get()));
    m_Panels[0]->GetInfoEdit()->setFocus();
    m_Panels[0]->reject();
    EXPECT_TRUE(m_pFrame->isVisible());
    m_Panels[0]->cancel->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), m_Panels[0]->cancel);
    m_Panels[0]->reject();
    EXPECT_FALSE(m_pFrame->isVisible());
    EXPECT_EQ(m_pFrame->result(), int(IDCANCEL));
}

} // namespace
