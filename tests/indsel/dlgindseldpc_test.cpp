// The Dp-controller dialog on the shipped catalogue with controllers of Dpl 10 to 60 kPa: the
// installation choices, the Kvs series and its bounds, the cascade, the information window,
// Suggest with its proposals, Select and the edit of a stored controller.
#include "dpc_support.h"

#include "indsel/dialogs/dlgnodevfound.h"
#include "indsel/dialogs/dlgnodpcfound.h"
#include "project/indselparameter.h"
#include "project/sseldpc.h"
#include "selection/selectdpclist.h"

#include "ui/mytooltipctrl.h"

#include <QCheckBox>
#include <QLabel>

TEST_F(IndSelDpCTest, TheKvsBoundsFollowTheMeasuringValveAndFailWithoutRoomForIt)
{
    ControlValveWithFlow(QStringLiteral("1"));
    QLabel* bounds = m_pDlg->GetpStaticKvsRange();
    EXPECT_FALSE(bounds->isHidden());
    // Primary: Kvs = 1 / sqrt(Dp / 1 bar) at 60 and 10 kPa.
    EXPECT_EQ(bounds->text(), QStringLiteral("[1.29;3.16]"));
    // Secondary: 1.2 x 0.25 x 10 kPa and 60 - 3 kPa.
    Choose(m_pDlg->GetpComboMvLoc(), 1);
    // The lowest Dp is 1.2 x 0.25 x 10 = 3 kPa and the highest 60 - 3 = 57 kPa, hence 1 /
    // sqrt(0.57) = 1.32 and 1 / sqrt(0.03) = 5.77.
    EXPECT_EQ(bounds->text(), QStringLiteral("[1.32;5.77]"));
    // A measuring valve that needs more than the controllers' highest Dpl leaves no range.
    Tech()->SetValue(CDS_TechnicalParameter::eValvMinDp, 70000.0);
    // The parameter is in Pa, so 70000 is 70 kPa against a limit of 60 kPa. Choosing the item that
    // is already selected makes the dialog compute its bounds again with the changed parameter.
    Choose(m_pDlg->GetpComboMvLoc(), 1);
    EXPECT_EQ(bounds->text(), QString());
    // -7 is a marker that no real range contains. Finding it in KvsMin after the call shows that a
    // failed ComputeKvsRange leaves that output alone, so a caller has to test the result before
    // using the values.
    double KvsMin = -7, KvsMax = -7, DpMin = -7, DpMax = -7;
    // The flow goes in as m3/s: 1.0 / 3600.0 is the 1 m3/h typed above.
    EXPECT_FALSE(m_pDlg->ComputeKvsRange(1.0 / 3600.0, KvsMin, KvsMax, DpMin, DpMax));
    EXPECT_EQ(KvsMin, -7);
}

TEST_F(IndSelDpCTest, TheBoundsStayEmptyAtZeroFlowOrOnTheBranch)
{
    // At zero flow Q / sqrt(Dp) would be 0 at both ends, which is no usable interval, so the text
    // is empty instead of showing two zeros.
    ControlValveWithFlow(QStringLiteral("0"));
    EXPECT_EQ(m_pDlg->GetpStaticKvsRange()->text(), QString());
    Choose(m_pDlg->GetpComboDpStab(), 0);
    Type(m_pDlg->GetpEditFlow(), QStringLiteral("1"));
    // The flow is valid now, so the empty text comes from the branch choice (index 0) alone.
    EXPECT_EQ(m_pDlg->GetKvsRangeText(1.0 / 3600.0), QString());
    EXPECT_TRUE(m_pDlg->GetpStaticKvsRange()->isHidden());
}

TEST_F(IndSelDpCTest, TheControlValveShowsTheWiderDisabledKvsComboUntilTicked)
{
    // The caption follows the default unit of the valve coefficient: unit index 0 gives the Kvs
    // wording, 1 the Cv wording.
    struct {
        int unitIndex;
        const char* caption;
    } cases[] = {{0, "Kvs control valve"}, {1, "Cv control valve"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, c.unitIndex);
        // Going to the branch and back makes the dialog build the group again with the unit just
        // set. It also drops the tick left by the previous pass, without which the second case
        // would find the combo enabled.
        Choose(m_pDlg->GetpComboDpStab(), 0);
        Choose(m_pDlg->GetpComboDpStab(), 1);
        QComboBox* kvs = m_pDlg->GetpComboKvs();
        EXPECT_TRUE(m_pDlg->GetpEditDp()->isHidden());
        EXPECT_TRUE(m_pDlg->GetpStaticDpUnit()->isHidden());
        EXPECT_FALSE(kvs->isHidden());
        EXPECT_FALSE(kvs->isEnabled());
        // While unticked, the combo is 20 pixels wider than its normal rectangle; ticking brings
        // it back to that rectangle, and the range text appears.
        EXPECT_EQ(kvs->width(), m_pDlg->GetKvsComboRect().width() + 20);
        EXPECT_EQ(kvs->currentText(), QStringLiteral("Unknown"));
        EXPECT_EQ(m_pDlg->GetpGroupDpKvs()->GetWindowText(), QLatin1String(c.caption));
        Tick(m_pDlg->GetpGroupDpKvs());
        EXPECT_TRUE(kvs->isEnabled());
        EXPECT_EQ(kvs->width(), m_pDlg->GetKvsComboRect().width());
        // Ticking clears the "Unknown" placeholder, so that it cannot be read as an entered value.
        EXPECT_EQ(kvs->currentText(), QString());
        EXPECT_FALSE(m_pDlg->GetpStaticKvsRange()->isHidden());
        EXPECT_TRUE(m_pDlg->GetpStaticDpUnit()->isHidden());
    }
    // Back on the branch: the Dp edit again.
    Choose(m_pDlg->GetpComboDpStab(), 0);
    EXPECT_FALSE(m_pDlg->GetpEditDp()->isHidden());
    EXPECT_TRUE(m_pDlg->GetpComboKvs()->isHidden());
    EXPECT_EQ(m_pDlg->GetpGroupDpKvs()->GetWindowText(), QStringLiteral("Dp branch"));
}

TEST_F(IndSelDpCTest, AStoredKvsSelectsItsSeriesItemElseShowsTwoDecimalsOrUnknown)
{
    Choose(m_pDlg->GetpComboDpStab(), 1);
    QComboBox* kvs = m_pDlg->GetpComboKvs();
    // A value of the series is selected as an item whether the group is ticked or not. For a value
    // outside the series the tick decides: 2.7 reads "2.70" when ticked and "Unknown" when not,
    // and in both cases no item is current (index -1).
    struct {
        bool ticked;
        double kvs;
        const char* shown;
        bool item;
    } cases[] = {{true, 2.5, "2.5", true}, {false, 2.5, "2.5", true}, {true, 2.7, "2.70", false}, {false, 2.7, "Unknown", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Tick toggles the group, so it is called just when the state differs from the one the
        // case wants.
        if ((m_pDlg->GetpGroupDpKvs()->GetCheck() == CXGroupBox::BST_CHECKED) != c.ticked)
            Tick(m_pDlg->GetpGroupDpKvs());
        m_pDlg->FillKvsCombo(c.kvs);
        EXPECT_EQ(kvs->currentText(), QLatin1String(c.shown));
        EXPECT_EQ(kvs->currentIndex() >= 0, c.item);
    }
    // The last fill was with 2.7, which is not in the series, so this also shows that such a value
    // does not cost the combo its list.
    EXPECT_GT(kvs->count(), 10);
}

TEST_F(IndSelDpCTest, AKvsThatIsNoNumberIsRefusedOnLeavingExceptTowardsTheGroupOrTheStabilisedOn)
{
    ControlValveWithFlow(QStringLiteral("1"));
    QComboBox* kvs = m_pDlg->GetpComboKvs();
    // The group box's title is a button child of its own. It is looked up because the focus has to
    // land on that button and not on the box around it.
    auto* title = m_pDlg->GetpGroupDpKvs()->findChild<QAbstractButton*>();
    ASSERT_NE(title, nullptr);
    // The order matters: the valid "2.5" comes last, because the check after the loop reads the
    // value that this case leaves in the dialog. Moving towards the stabilised-on combo or the
    // group title is let through even with "abc", while the flow edit as target brings the
    // refusal. "-2" is refused although it parses as a number.
    struct {
        const char* text;
        QWidget* to;
        bool refused;
    } cases[] = {{"abc", m_pDlg->GetpComboDpStab(), false},
                 {"abc", title, false},
                 {"abc", m_pDlg->GetpEditFlow(), true},
                 {"-2", m_pDlg->GetpEditFlow(), true},
                 {"2.5", m_pDlg->GetpEditFlow(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so that AskedIds holds just the messages of this focus change.
        m_Boxes.clear();
        Type(kvs, QLatin1String(c.text));
        c.to->setFocus();
        // Lets queued events run before the messages and the final focus are checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(AskedIds(), c.refused ? QList<int>{21468} : QList<int>{});
        // A refusal has to bring the focus back as well, or the user would go on typing in the
        // flow edit with a bad Kvs behind.
        if (c.refused) {
            EXPECT_EQ(QApplication::focusWidget(), kvs);
        }
    }
    // The valid value was taken in SI.
    EXPECT_DOUBLE_EQ(m_pDlg->GetDpOrKvs(), 2.5);
}

TEST_F(IndSelDpCTest, ADpCLocationChangeRefillsTypeAndFamilyWithTheirAllItems)
{
    QComboBox* location = m_pDlg->GetpComboDpCLoc();
    ASSERT_EQ(location->count(), 2);
    QComboBox* type = m_pDlg->GetpCriteriaCombo(0);
    QComboBox* family = m_pDlg->GetpCriteriaCombo(1);
    // The return side has both families; the supply side only the flanged one.
    ASSERT_EQ(m_pDlg->GetDpCLoc(), 0);
    // The all item has an empty ID and stands first. It appears over several values only: the
    // supply side below, with one family, lists that family alone.
    ASSERT_EQ(ItemIDs(family), (QStringList{QString(), QStringLiteral("FAM_DPC_DS"), QStringLiteral("FAM_DPC_DF")}));
    // The threaded family is chosen on purpose, since it does not exist on the supply side and the
    // refill has to drop it.
    Choose(family, 1);
    Choose(location, 1);
    EXPECT_EQ(ItemIDs(family), QStringList{QStringLiteral("FAM_DPC_DF")});
    EXPECT_EQ(m_pDlg->GetpToolTip()->GetToolText(location), QStringLiteral("DpC on supply side"));
    Choose(location, 0);
    EXPECT_EQ(ItemIDs(type), QStringList{QStringLiteral("DPCTYPE_STD")});
    EXPECT_EQ(ItemIDs(family).size(), 3);
    // Coming back to the return side does not bring the earlier choice back: the refilled combo
    // stands on its all item.
    EXPECT_EQ(family->currentIndex(), 0);
    EXPECT_TRUE(family->isEnabled());
}

// The criteria combos are addressed by position: 1 is the family, 4 the version and 5 the PN. A
// change of a higher criterion resets the lower one even when the refilled list turns out the
// same.
TEST_F(IndSelDpCTest, AVersionChangeKeepsThePNListButResetsThePNChoice)
{
    QComboBox* version = m_pDlg->GetpCriteriaCombo(4);
    QComboBox* pn = m_pDlg->GetpCriteriaCombo(5);
    Choose(m_pDlg->GetpCriteriaCombo(1), 1);
    ASSERT_EQ(version->count(), 3);
    ASSERT_EQ(pn->count(), 3);
    const QStringList list = ItemIDs(pn);
    // The last PN is chosen so that the return to index 0 after the version change can be seen.
    Choose(pn, 2);
    Choose(version, 2);
    EXPECT_EQ(ItemIDs(pn), list);
    EXPECT_EQ(pn->currentIndex(), 0);
}

TEST_F(IndSelDpCTest, ClosingTheInformationWindowUnticksTheSchemeCheck)
{
    QCheckBox* scheme = m_pDlg->GetpCheckInfoWnd();
    // Ticked by default.
    ASSERT_TRUE(scheme->isChecked());
    BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
    CDlgInfoSSelDpC* info = m_pDlg->GetpInfoDlg();
    ASSERT_TRUE(info->HasWindow());
    // The dialog keeps Dp in Pa, so the 20 kPa typed reads 20000.
    EXPECT_DOUBLE_EQ(info->GetDp(), 20000.0);
    // Escape goes to the window itself, as when the user closes it. The dialog then has to learn
    // of it and untick its check, otherwise the box would claim a window that is gone.
    QTest::keyClick(info, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(info->HasWindow());
    EXPECT_FALSE(scheme->isChecked());
}

TEST_F(IndSelDpCTest, SuggestWhileAnotherKindIsShownDoesNothing)
{
    // Flow and Dp are valid, so that nothing but the other kind being shown can stop the Suggest.
    BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
    m_pTab->ChangeProductCategory(0);
    m_pDlg->OnBnClickedSuggest();
    EXPECT_TRUE(m_pView->IsEmpty());
    EXPECT_TRUE(m_Boxes.empty());
    // The null list shows that the call returned before it built any result, and the empty box
    // list that it did so silently.
    EXPECT_EQ(m_pDlg->GetSelectList(), nullptr);
}

TEST_F(IndSelDpCTest, ZeroFlowIsRefusedWithAMessageAndTheFocusInTheFlowEdit)
{
    // An empty flow text counts as zero flow; the Dp is given so that the flow is the one input
    // missing.
    BranchWithDp(QString(), QStringLiteral("20"));
    Suggest();
    EXPECT_EQ(AskedIds(), QList<int>{21589});
    EXPECT_EQ(QApplication::focusWidget(), m_pDlg->GetpEditFlow());
}

TEST_F(IndSelDpCTest, TheKvsTickedWithoutValueAsksAndYesSuggestsWithoutIt)
{
    ControlValveWithFlow(QStringLiteral("1"));
    // The answer has to be queued before Suggest, because the question comes up inside that call.
    // Yes unticks the Kvs group and posts another Suggest, which then has no empty Kvs to ask
    // about.
    m_Answers.push_back(IDYES);
    Suggest();
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].id, 21679);
    EXPECT_TRUE(m_Boxes[0].text.startsWith(QStringLiteral("You did not enter the control valve Kvs.")));
    EXPECT_EQ(m_pDlg->GetpGroupDpKvs()->GetCheck(), CXGroupBox::BST_UNCHECKED);
    // The posted Suggest ran.
    EXPECT_FALSE(m_pView->IsEmpty());
}

TEST_F(IndSelDpCTest, OnTheSecondarySideSelectWithoutMeasuringValveIsRefused)
{
    Choose(m_pDlg->GetpComboMvLoc(), 1);
    BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
    ASSERT_FALSE(Suggest().isEmpty());
    m_pView->SelectRow(0);
    // Selecting a controller row does not choose a measuring valve by itself. This precondition
    // makes sure that the refusal below is about the missing valve.
    ASSERT_EQ(m_pView->GetSelectedMv(), nullptr);
    const int before = DpCTable()->GetItemCount();
    // Select has to stop before it stores anything, hence the comparison with the count taken
    // before.
    Select();
    EXPECT_EQ(AskedIds(), QList<int>{21685});
    EXPECT_EQ(DpCTable()->GetItemCount(), before);
}

// Controllers outside their range are still listed by Suggest, so the refusal has to come from
// Select, with one message for a Dp too low and another for a Dp too high.
TEST_F(IndSelDpCTest, AControllerOutsideItsDplRangeCannotBeSelected)
{
    // 5 kPa lies below every controller's 10 kPa; 70 kPa above their 60 kPa.
    struct {
        const char* dp;
        int refusal;
    } cases[] = {{"5", 21939}, {"70", 21940}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dp);
        // Below, the measuring valve's other side would help: that proposal is declined.
        BranchWithDp(QStringLiteral("1"), QLatin1String(c.dp));
        DpCModalAnswer<CDlgNoDpCFound> decline;
        decline.script = [](CDlgNoDpCFound&) { return false; };
        // Armed before Suggest, since the proposal is a modal dialog that opens inside it and
        // would wait for an answer. The script's false declines it.
        decline.Arm();
        ASSERT_FALSE(Suggest().isEmpty());
        // Drops what Suggest may have asked, so that the check below sees just the refusal of
        // Select.
        m_Boxes.clear();
        m_pView->SelectRow(0);
        Select();
        EXPECT_EQ(AskedIds(), QList<int>{c.refusal});
        EXPECT_EQ(DpCTable()->GetItemCount(), 0);
        Tick(m_pDlg->GetpGroupDpKvs());
    }
}

TEST_F(IndSelDpCTest, WhenEveryControllerIsBelowItsRangeAcceptingMovesTheMeasuringValve)
{
    BranchWithDp(QStringLiteral("1"), QStringLiteral("5"));
    DpCModalAnswer<CDlgNoDpCFound> accept;
    // Without a script the armed answer accepts the proposal. The count of 1 below also shows that
    // the Suggest posted by accepting does not propose again.
    accept.Arm();
    Suggest();
    EXPECT_EQ(accept.seen, 1);
    // The posted Suggest with the measuring valve on the secondary side finds clean controllers.
    EXPECT_EQ(m_pDlg->GetpComboMvLoc()->currentIndex(), 1);
    EXPECT_EQ(m_pDlg->GetMvLoc(), 1);
    EXPECT_FALSE(m_pView->IsEmpty());
    EXPECT_TRUE(m_Boxes.empty());
    // The view holding rows is not enough, because controllers below their range are listed too;
    // the flag tells the two apart.
    for (const auto& [key, s] : m_pDlg->GetSelectList()->GetSelected()) {
        (void)key;
        EXPECT_FALSE(s->IsFlagSet(CSelectDpCList::eDplLow));
    }
}

TEST_F(IndSelDpCTest, EditingAStoredControllerRestoresItsInputsAndAppliesToTheSameRecord)
{
    ControlValveWithFlow(QStringLiteral("1"));
    QComboBox* kvs = m_pDlg->GetpComboKvs();
    // The index is kept: after the edit the combo has to stand on this very item, not merely show
    // the same text.
    const int item = kvs->findText(QStringLiteral("2.5"));
    ASSERT_GE(item, 0);
    Choose(kvs, item);
    Tick(m_pDlg->GetpGroupDpMax());
    Type(m_pDlg->GetpEditDpMax(), QStringLiteral("50"));
    QComboBox* family = m_pDlg->GetpCriteriaCombo(1);
    // With several families, index 1 is the first real one after the all item. A concrete family
    // makes its restoration checkable further down.
    if (family->count() > 1)
        Choose(family, 1);
    const QStringList shown = Suggest();
    ASSERT_FALSE(shown.isEmpty());
    m_pView->SelectRow(0);
    ASSERT_FALSE(m_pView->GetMvNames().isEmpty());
    // Both parts are chosen here, controller and measuring valve, and the record is checked for
    // both.
    m_pView->SelectMvRow(0);
    Select();
    ASSERT_EQ(DpCTable()->GetItemCount(), 1);
    auto* record = dynamic_cast<CDS_SSelDpC*>(DpCTable()->GetFirst().MP);
    ASSERT_NE(record, nullptr);
    // The record holds the inputs in SI: the 50 kPa typed as Dp max is stored as 50000 Pa. The
    // stabilised-on value 1 is the control valve.
    EXPECT_DOUBLE_EQ(record->GetKvsCv(), 2.5);
    EXPECT_DOUBLE_EQ(record->GetDpMax(), 50000.0);
    EXPECT_EQ(record->GetDpStab(), 1);
    QString name;
    record->GetDpC()->GetName(name);
    EXPECT_EQ(name, shown[0]);
    EXPECT_EQ(record->GetProduct(), m_pView->GetSelectedMv());
    // Copied now, because the same record is written again by Apply at the end.
    const QString familyID = record->GetFamilyIDPtr().ID;
    const QString series = record->GetPipeSeriesIDPtr().ID;

    // Everything changed, then the record edited.
    Choose(m_pDlg->GetpComboDpStab(), 0);
    Choose(family, 0);
    // The record is named by its ID and the request is posted, so nothing has changed in the
    // dialog until events run. The second round of events gives the Suggest posted by the edit its
    // turn.
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELDPC, record->GetID());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pDlg->GetpComboDpStab()->currentIndex(), 1);
    EXPECT_EQ(kvs->currentIndex(), item);
    EXPECT_EQ(m_pDlg->GetpGroupDpMax()->GetCheck(), CXGroupBox::BST_CHECKED);
    EXPECT_EQ(m_pDlg->GetpEditDpMax()->text(), QStringLiteral("50"));
    EXPECT_EQ(ItemIDs(family).value(family->currentIndex()), familyID);
    EXPECT_EQ(m_pDlg->GetPipeSeriesIDPtr().ID, series);
    // "Apply" and the visible Cancel button are how the dialog shows that it edits a record
    // instead of adding one.
    EXPECT_EQ(m_pDlg->GetpButtonSelect()->text(), QStringLiteral("Apply"));
    EXPECT_FALSE(m_pDlg->GetpButtonCancel()->isHidden());
    // The posted Suggest chose the stored controller again; Apply keeps the one record.
    EXPECT_FALSE(m_pView->IsEmpty());
    // No row was selected by the test after the edit, so the controller found here was chosen by
    // the dialog from the stored record.
    ASSERT_NE(m_pView->GetSelectedDpC(), nullptr);
    Select();
    EXPECT_EQ(DpCTable()->GetItemCount(), 1);
    EXPECT_EQ(m_pDlg->GetpButtonSelect()->text(), QStringLiteral("Select"));
}

TEST_F(IndSelDpCTest, TheInstallationValuesAndCriteriaAreRememberedForTheNextDocument)
{
    // The remembered choices live in one project object found by its fixed ID. The pointer is
    // checked first, since every later comparison reads through it.
    auto* p = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    ASSERT_NE(p, nullptr);
    ControlValveWithFlow(QStringLiteral("1"));
    Choose(m_pDlg->GetpComboMvLoc(), 1);
    Tick(m_pDlg->GetpGroupDpMax());
    Choose(m_pDlg->GetpCriteriaCombo(1), 2);
    m_pDlg->GetpCheckInfoWnd()->setChecked(false);
    m_pDlg->GetpCheckDpCSet()->setChecked(true);
    m_pDlg->SaveSelectionParameters();
    EXPECT_EQ(p->m_iDpCDpStab, 1);
    EXPECT_EQ(p->m_iDpCMvLoc, 1);
    // This is the tick of the Kvs group, set by ControlValveWithFlow; the Dp max tick is stored
    // separately.
    EXPECT_EQ(p->m_iDpCDpChecked, 1);
    EXPECT_EQ(p->m_iDpCDpMaxChecked, 1);
    EXPECT_EQ(p->m_DpCFamilyID, QStringLiteral("FAM_DPC_DF"));
    EXPECT_EQ(p->m_iDpCInfoWnd, 0);
    EXPECT_EQ(p->m_iDpCPackageChecked, 1);

    // Another state, then the document comes again.
    Choose(m_pDlg->GetpComboDpStab(), 0);
    Choose(m_pDlg->GetpComboMvLoc(), 0);
    Choose(m_pDlg->GetpCriteriaCombo(1), 0);
    // The message reaches the dialog through the frame, as for a real new document, and the dialog
    // reads the stored choices back.
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pDlg->GetpComboDpStab()->currentIndex(), 1);
    EXPECT_EQ(m_pDlg->GetpComboMvLoc()->currentIndex(), 1);
    EXPECT_EQ(m_pDlg->GetpGroupDpKvs()->GetCheck(), CXGroupBox::BST_CHECKED);
    // Restoring the tick has to enable the combo too, as a click on the group does.
    EXPECT_TRUE(m_pDlg->GetpComboKvs()->isEnabled());
    EXPECT_EQ(m_pDlg->GetpGroupDpMax()->GetCheck(), CXGroupBox::BST_CHECKED);
    EXPECT_EQ(ItemIDs(m_pDlg->GetpCriteriaCombo(1)).value(m_pDlg->GetpCriteriaCombo(1)->currentIndex()),
              QStringLiteral("FAM_DPC_DF"));
    // These two checks were not touched after saving, so here the restore must leave them as saved
    // and not return them to defaults.
    EXPECT_FALSE(m_pDlg->GetpCheckInfoWnd()->isChecked());
    EXPECT_TRUE(m_pDlg->GetpCheckDpCSet()->isChecked());
}

TEST_F(IndSelDpCTest, CriteriaThatMatchNothingOfferTheWiderChoiceAndAcceptingSuggestsAgain)
{
    // The flanged family's only return-side controller is a DN 20: too small for 8 m3/h.
    QComboBox* family = m_pDlg->GetpCriteriaCombo(1);
    ASSERT_EQ(ItemIDs(family).value(2), QStringLiteral("FAM_DPC_DF"));
    Choose(family, 2);
    BranchWithDp(QStringLiteral("8"), QStringLiteral("20"));
    DpCModalAnswer<CDlgNoDevFound> cancel;
    cancel.script = [](CDlgNoDevFound&) { return false; };
    cancel.Arm();
    EXPECT_TRUE(Suggest().isEmpty());
    EXPECT_EQ(cancel.seen, 1);
    // Cancelling keeps the user's criteria, so the second attempt starts from the same empty
    // family.
    EXPECT_EQ(family->currentIndex(), 2);
    // Accepted on the threaded family: the combos take it and the posted Suggest finds it.
    DpCModalAnswer<CDlgNoDevFound> accept;
    // setCurrentIndex alone does not emit activated, which stands for a user's choice, so the
    // signal is sent by hand for the proposal to take the new family. If the family is not
    // offered, the false result declines and the checks below fail.
    accept.script = [](CDlgNoDevFound& dlg) {
        QComboBox* families = dlg.GetpCombo(1);
        const int at = DpCTestItemIndex(families, QStringLiteral("FAM_DPC_DS"));
        families->setCurrentIndex(at);
        emit families->activated(at);
        return at >= 0;
    };
    accept.Arm();
    EXPECT_FALSE(Suggest().isEmpty());
    EXPECT_EQ(accept.seen, 1);
    EXPECT_EQ(ItemIDs(family).value(family->currentIndex()), QStringLiteral("FAM_DPC_DS"));
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(IndSelDpCTest, NoControllerAtAllForTheFlowIsSaidSo)
{
    // No return-side controller is large enough for 500 m3/h; the single type and body material
    // are criteria, so the wider search runs and finds nothing either.
    BranchWithDp(QStringLiteral("500"), QStringLiteral("20"));
    // Armed although no proposal is expected: should one open, it is answered and counted instead
    // of blocking the run, and seen is no longer 0.
    DpCModalAnswer<CDlgNoDevFound> none;
    none.Arm();
    EXPECT_TRUE(Suggest().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(none.seen, 0);
    EXPECT_EQ(AskedIds(), QList<int>{22030});
}

TEST_F(IndSelDpCTest, CancellingTheConfirmationOfANewControllerLeavesNoRecord)
{
    // The hook has to be in place before Select, which opens the confirmation. It works until the
    // object goes out of scope.
    CScopedConfSelShown cancel([](CDlgConfSel& dlg) { dlg.GetpButtonCancel()->click(); });
    BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
    ASSERT_FALSE(Suggest().isEmpty());
    m_pView->SelectRow(0);
    // Counted after Suggest and just before Select. The table alone would not show a record object
    // that was created, taken out of the table and left in the project.
    const int objects = m_Project.GetObjectCount();
    Select();
    EXPECT_EQ(DpCTable()->GetItemCount(), 0);
    EXPECT_EQ(m_Project.GetObjectCount(), objects);
}

TEST_F(IndSelDpCTest, TheInformationWindowGoesWhenAnotherKindIsShown)
{
    BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
    ASSERT_TRUE(m_pDlg->GetpInfoDlg()->HasWindow());
    // The window goes here without the user closing it, and that difference decides about the
    // check: Escape in the window unticks it, a change of kind does not.
    m_pTab->ChangeProductCategory(0);
    EXPECT_FALSE(m_pDlg->GetpInfoDlg()->HasWindow());
    // The check stays: the window comes back with the dialog.
    EXPECT_TRUE(m_pDlg->GetpCheckInfoWnd()->isChecked());
    m_pTab->ChangeProductCategory(CDlgIndSelDpC::kCategory);
    EXPECT_TRUE(m_pDlg->GetpInfoDlg()->HasWindow());
}

TEST_F(IndSelDpCTest, EnterInTheKvsOrTheDpMaxSuggestsOnceTheCurrentMessageIsDone)
{
    ControlValveWithFlow(QStringLiteral("1"));
    Type(m_pDlg->GetpComboKvs(), QStringLiteral("2.5"));
    Tick(m_pDlg->GetpGroupDpMax());
    Type(m_pDlg->GetpEditDpMax(), QStringLiteral("50"));
    // The list type is spelled out because the combo and the edit have different pointer types,
    // from which a braced list could not deduce one.
    for (QWidget* input : std::initializer_list<QWidget*>{m_pDlg->GetpComboKvs(), m_pDlg->GetpEditDpMax()}) {
        SCOPED_TRACE(GetDlgCtrlID(input));
        // The results of the previous pass are dropped first; otherwise the view would be filled
        // before the key press and the checks would prove nothing.
        m_pDlg->ClearResults();
        input->setFocus();
        QTest::keyClick(input, Qt::Key_Return);
        // Posted: nothing yet.
        EXPECT_TRUE(m_pView->IsEmpty());
        QCoreApplication::processEvents();
        EXPECT_FALSE(m_pView->IsEmpty());
        // The Dp max typed as 50 kPa has been read into the dialog by the Suggest, whichever of
        // the two inputs took the Enter.
        EXPECT_DOUBLE_EQ(m_pDlg->GetDpMax(), 50000.0);
    }
}

TEST_F(IndSelDpCTest, AFailedSuggestAfterAGoodOneLeavesTheViewAndTheInformationWindowUsable)
{
    // The list of the first Suggest goes with the second; the view and the information window,
    // which every typed character refreshes, must not read it any more.
    BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
    ASSERT_TRUE(m_pDlg->GetpInfoDlg()->HasWindow());
    ASSERT_FALSE(Suggest().isEmpty());
    // 500 m3/h is too much for any return-side controller, so the second Suggest ends with a
    // message and an empty result.
    Type(m_pDlg->GetpEditFlow(), QStringLiteral("500"));
    EXPECT_TRUE(Suggest().isEmpty());
    EXPECT_EQ(AskedIds(), QList<int>{22030});
    m_pDlg->GetpEditFlow()->setFocus();
    // Real key presses are used, because they run the handlers of the edit as typing does. End
    // puts the cursor behind the 500, so the 1 makes it 5001.
    QTest::keyClick(m_pDlg->GetpEditFlow(), Qt::Key_End);
    QTest::keyClick(m_pDlg->GetpEditFlow(), Qt::Key_1);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pDlg->GetpEditFlow()->text(), QStringLiteral("5001"));
    EXPECT_TRUE(m_pView->IsEmpty());
    EXPECT_TRUE(m_pDlg->GetpInfoDlg()->HasWindow());
}
