// The Dp-controller result view beside the real dialog over the shipped catalogue: the
// controller sheet and its columns, the measuring valves of a chosen controller (in set mode from
// its sets), the presettings they give, releasing a choice, the marks and tips, the lower-priority
// separator, Select into the record and the widths of both sheets.
#include "dpcview_support.h"

#include "catalogue/accessory.h"
#include "catalogue/dpcontroller.h"
#include "project/selectpipe.h"

#include <functional>
#include <string>

using DpV = CRViewSSelDpC;

// With the valve inside the branch the controller has to hold the branch's Dp plus the valve's.
// The presetting therefore stays open until a valve is chosen, and the test follows it through
// three valve drops and on into the stored record.
TEST_F(DpCViewTest, AValveInsideTheStabilisedBranchGivesThePresettingAndSelectStoresBothProducts)
{
    // The measuring valve inside the stabilised 20 kPa branch.
    Choose(m_pDlg->GetpComboMvLoc(), 1);
    BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
    ASSERT_FALSE(Suggest().isEmpty());
    EXPECT_FALSE(ColHidden(DpV::kDpCSheet, DpV::DpCColPresetting));
    // No valve is chosen yet, so the Dp to stabilise is not complete and the cell shows a dash in
    // place of a number.
    EXPECT_EQ(Text(DpV::kDpCSheet, DpV::DpCColPresetting, Row(0)), QStringLiteral("-"));
    m_pView->SelectRow(0);
    ASSERT_NE(Sheet(DpV::kMvSheet), nullptr);
    EXPECT_EQ(Text(DpV::kMvSheet, DpV::ColCheck, 2), QStringLiteral("Manual balancing valve"));

    // A 5 kPa valve: the controllers stabilise 25 kPa, setting 3.5; a 15 kPa one 35 kPa, 4.5;
    // a 45 kPa one 65 kPa, beyond the set-point curve.
    struct {
        // In pascal, while the dialog is given kilopascal: 5000 here adds 5 to the 20 kPa of the
        // branch.
        double mvDp;
        const char* presetting;
    } cases[] = {{5000.0, "3.5"}, {15000.0, "4.5"}, {45000.0, "-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presetting);
        // From the second case on a valve is still chosen and is released with row -1; in the
        // first case there is nothing to release.
        if (m_pView->GetSelectedMv())
            m_pView->SelectMvRow(-1);
        ASSERT_EQ(m_pView->GetSelectedMv(), nullptr);
        CSelectedValve* mv = MvSuggestion(0);
        ASSERT_NE(mv, nullptr);
        // The drop has to be changed before the row is chosen, since choosing the valve is the
        // step after which the new presettings are read.
        mv->SetDp(c.mvDp);
        m_pView->SelectMvRow(0);
        ASSERT_NE(m_pView->GetSelectedMv(), nullptr);
        // The presetting must follow in the rows of all suggested controllers, not just in the
        // chosen one, because the added drop applies to them alike.
        for (int i = 0; i < int(m_pView->GetNames().size()); ++i)
            EXPECT_EQ(Text(DpV::kDpCSheet, DpV::DpCColPresetting, Row(i)), QLatin1String(c.presetting)) << i;
        // The chosen row keeps its highlight over the new presetting.
        EXPECT_EQ(quint32(Grid(DpV::kDpCSheet)->GetBackColor(DpV::DpCColPresetting, Row(0))), RV_COLOR_SELECTED);
    }

    // The scheme window shows both products; Select and OK store them with the valve's setting.
    CDlgInfoSSelDpC* info = m_pDlg->GetpInfoDlg();
    ASSERT_TRUE(info->HasWindow());
    EXPECT_TRUE(info->IsDpCSet());
    EXPECT_TRUE(info->IsMvSet());
    EXPECT_TRUE(m_pDlg->GetpButtonSelect()->isEnabled());
    // Products and setting are read before Select, so the record is compared with the choice as it
    // stood and not with whatever the view holds afterwards. The valve is the one from the last
    // case, with 45 kPa.
    CDB_DpController* dpc = m_pView->GetSelectedDpC();
    CDB_Product* valve = m_pView->GetSelectedMv();
    const double setting = MvSuggestion(0)->GetSetting();
    Select();
    ASSERT_EQ(DpCTable()->GetItemCount(), 1);
    auto* record = dynamic_cast<CDS_SSelDpC*>(DpCTable()->GetFirst().MP);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetDpC(), dpc);
    EXPECT_EQ(record->GetProduct(), valve);
    EXPECT_DOUBLE_EQ(record->GetSetting(), setting);
    // The selection must carry its pipe as well, and the pipe record must point to a real pipe.
    ASSERT_NE(record->GetpSelPipe(), nullptr);
    EXPECT_NE(record->GetpSelPipe()->GetpPipe(), nullptr);
}

// Switches from one valve directly to the other, once with the valve inside the stabilised part
// and once outside. Inside, the presetting must follow the new drop; outside, it must stay at the
// value for 20 kPa.
TEST_F(DpCViewTest, AnotherValveChangesThePresettingsOnlyWhenItIsInsideTheStabilisedDp)
{
    // 20 kPa on the branch: 3.0 without the valve, 3.5 and 4.5 with a 5 and a 15 kPa valve inside.
    struct {
        int mvLoc;
        const char* first;
        const char* second;
    } cases[] = {{1, "3.5", "4.5"}, {0, "3.0", "3.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mvLoc);
        Choose(m_pDlg->GetpComboMvLoc(), c.mvLoc);
        BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
        ASSERT_FALSE(Suggest().isEmpty());
        m_pView->SelectRow(0);
        ASSERT_GE(m_pView->GetMvNames().size(), 2);
        // The two drops are set apart on purpose, so that a presetting left over from the first
        // valve would be seen after the change to the second: 20 + 5 gives 3.5 and 20 + 15 gives
        // 4.5.
        MvSuggestion(0)->SetDp(5000.0);
        MvSuggestion(1)->SetDp(15000.0);
        m_pView->SelectMvRow(0);
        EXPECT_EQ(Text(DpV::kDpCSheet, DpV::DpCColPresetting, Row(0)), QLatin1String(c.first));
        // Straight to the other valve, without releasing the first.
        m_pView->SelectMvRow(1);
        // The second valve must have replaced the first as the selection, otherwise the presetting
        // below would say nothing about the change.
        EXPECT_EQ(m_pView->GetSelectedMv(), ProductAt(DpV::kMvSheet, 1));
        EXPECT_EQ(Text(DpV::kDpCSheet, DpV::DpCColPresetting, Row(0)), QLatin1String(c.second));
        // Tick works as a switch here: it turns the group back, so the next pass enters its branch
        // from the same state.
        Tick(m_pDlg->GetpGroupDpKvs());
    }
}

// Each case changes the dialog, asks for suggestions, compares the hidden columns and then undoes
// its inputs. The cases share one dialog, so an input left behind would show up as a wrong column
// in the next case.
TEST_F(DpCViewTest, TheColumnsFollowTheDialogsInputs)
{
    // Level of the criteria combo and the column of sheet 1 a single chosen value hides.
    const std::pair<int, int> filters[] = {
        {2, DpV::ColMaterial}, {3, DpV::ColConnection}, {4, DpV::ColVersion}, {5, DpV::ColPN}};
    struct {
        const char* name;
        bool dpGiven;
        bool dpMax;
        int filterLevel; // -1: none
    } cases[] = {
        {"no Dp: no presetting, the valves' Dp at full and half opening", false, false, -1},
        {"a Dp and a Dp max: presetting and Dp max, no valve Dp at full or half opening", true, true, -1},
        {"a single body material", true, false, 2},
        {"a single connection", true, false, 3},
        {"a single version", true, false, 4},
        {"a single PN", true, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(m_pDlg->GetpComboDpStab(), 0);
        if (c.dpGiven) {
            // The group is switched on before its field is filled in; the Dp max group below
            // follows the same order.
            Tick(m_pDlg->GetpGroupDpKvs());
            Type(m_pDlg->GetpEditDp(), QStringLiteral("20"));
        }
        if (c.dpMax) {
            Tick(m_pDlg->GetpGroupDpMax());
            Type(m_pDlg->GetpEditDpMax(), QStringLiteral("50"));
        }
        if (c.filterLevel > 0) {
            QComboBox* combo = m_pDlg->GetpCriteriaCombo(c.filterLevel);
            // Entry 0 is the state without a restriction and entry 1 the first real value, so a
            // combo with fewer than two entries has nothing to filter by.
            ASSERT_GE(combo->count(), 2) << "nothing to narrow";
            Choose(combo, 1);
        }
        Type(m_pDlg->GetpEditFlow(), QStringLiteral("1"));
        ASSERT_FALSE(Suggest().isEmpty());
        // The presetting needs a Dp to stabilise, so its column shows exactly when one was
        // entered. The Dp max column follows its own group in the same way.
        EXPECT_EQ(ColHidden(DpV::kDpCSheet, DpV::DpCColPresetting), !c.dpGiven);
        EXPECT_EQ(ColHidden(DpV::kDpCSheet, DpV::DpCColDpMax), !c.dpMax);
        // A column whose value is fixed by the filter would repeat the same text in its rows, so
        // it is the one to hide. With level -1 no pair matches and the four columns must be
        // visible.
        for (auto [level, col] : filters)
            EXPECT_EQ(ColHidden(DpV::kDpCSheet, col), level == c.filterLevel) << col;
        m_pView->SelectRow(0);
        ASSERT_NE(Sheet(DpV::kMvSheet), nullptr);
        // The valve's sheet goes the opposite way from the presetting: the drops at full and half
        // opening are shown when no Dp was given. The cell under the hidden column must be empty
        // too.
        EXPECT_EQ(ColHidden(DpV::kMvSheet, DpV::MvColDpFullOpen), c.dpGiven);
        EXPECT_EQ(ColHidden(DpV::kMvSheet, DpV::MvColDpHalfOpen), c.dpGiven);
        EXPECT_EQ(Text(DpV::kMvSheet, DpV::MvColDpFullOpen, Row(0, DpV::kMvSheet)).isEmpty(), c.dpGiven);
        // Back to the dialog's first state.
        for (int level = 5; level >= 2; --level)
            Choose(m_pDlg->GetpCriteriaCombo(level), 0);
        // A second Tick turns the group off again. It is done just for groups this case had turned
        // on, because otherwise it would switch them on.
        if (c.dpMax)
            Tick(m_pDlg->GetpGroupDpMax());
        if (c.dpGiven)
            Tick(m_pDlg->GetpGroupDpKvs());
    }
}

// In set mode controller and valve are one choice: picking the controller brings its valve along,
// picking the valve again changes nothing, and letting the controller go drops both.
TEST_F(DpCViewTest, InSetModeTheSetsOnlyValveComesWithTheControllerAndCannotBeReleased)
{
    m_pDlg->GetpCheckDpCSet()->setChecked(true);
    BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
    ASSERT_FALSE(Suggest().isEmpty());
    const int index = IndexOf(QStringLiteral("DPC_DS20_A"));
    // The name may be missing from the suggestions, and a negative index is no row to go on with.
    ASSERT_GE(index, 0);
    EXPECT_FALSE(ColHidden(DpV::kDpCSheet, DpV::ColSet));
    // The box has three states in these checks: 1 is ticked, 0 is present but not ticked, and -1
    // means that the cell has no box.
    EXPECT_EQ(SetBox(DpV::kDpCSheet, Row(index)), 0);
    // A fixture controller is no set: no box.
    EXPECT_EQ(SetBox(DpV::kDpCSheet, Row(IndexOf(QStringLiteral("DPC_FIX_LF")))), -1);

    m_pView->SelectRow(index);
    // The list must hold the set's own valve and nothing else, unlike the choice of measuring
    // valves offered outside set mode.
    ASSERT_EQ(m_pView->GetMvNames(), QStringList{Product("MV_DS20")->GetName()});
    // No valve row was picked so far, so this selection can only come from choosing the
    // controller.
    EXPECT_EQ(m_pView->GetSelectedMv(), Product("MV_DS20"));
    EXPECT_EQ(SetBox(DpV::kDpCSheet, Row(index)), 1);
    EXPECT_EQ(SetBox(DpV::kMvSheet, Row(0, DpV::kMvSheet)), 1);
    EXPECT_TRUE(m_pDlg->GetpButtonSelect()->isEnabled());
    // Picks the row of the valve that is already chosen. Selection, box and Select button must all
    // stay as they were.
    m_pView->SelectMvRow(0);
    EXPECT_EQ(m_pView->GetSelectedMv(), Product("MV_DS20"));
    EXPECT_EQ(SetBox(DpV::kMvSheet, Row(0, DpV::kMvSheet)), 1);
    EXPECT_TRUE(m_pDlg->GetpButtonSelect()->isEnabled());

    // Releasing the controller shows both as no set any more.
    m_pView->SelectRow(-1);
    // The controller stays listed with an empty box, while the valve's sheet is gone altogether
    // and not just cleared.
    EXPECT_EQ(SetBox(DpV::kDpCSheet, Row(index)), 0);
    EXPECT_EQ(Sheet(DpV::kMvSheet), nullptr);
}

// A controller marked as a set but without a valve of its own can be picked, yet the choice stays
// incomplete. Outside set mode the same controller is enough by itself.
TEST_F(DpCViewTest, InSetModeAControllerWithoutSetGetsNoValveSheetAndSelectStaysDisabled)
{
    ASSERT_NE(MarkAsSet(QStringLiteral("DPC_FIX_DF")), nullptr);
    m_pDlg->GetpCheckDpCSet()->setChecked(true);
    BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
    ASSERT_FALSE(Suggest().isEmpty());
    const int index = IndexOf(QStringLiteral("DPC_FIX_DF"));
    ASSERT_GE(index, 0);
    m_pView->SelectRow(index);
    // The controller counts as chosen here even though the product as a whole does not, which is
    // why the two questions are asked separately.
    EXPECT_EQ(m_pView->GetSelectedDpC(), ProductAt(DpV::kDpCSheet, index));
    EXPECT_EQ(Sheet(DpV::kMvSheet), nullptr);
    EXPECT_FALSE(m_pView->IsProductSelected());
    EXPECT_FALSE(m_pDlg->GetpButtonSelect()->isEnabled());

    // Outside set mode the same controller gets the family's measuring valves and can go alone.
    m_pDlg->GetpCheckDpCSet()->setChecked(false);
    // The suggestions are made anew after leaving set mode, so the row is looked up by name again
    // and the earlier index is not reused.
    Suggest();
    m_pView->SelectRow(IndexOf(QStringLiteral("DPC_FIX_DF")));
    EXPECT_NE(Sheet(DpV::kMvSheet), nullptr);
    // No measuring valve has been picked at this point; the controller alone must enable Select.
    EXPECT_TRUE(m_pDlg->GetpButtonSelect()->isEnabled());
}

TEST_F(DpCViewTest, ClickingTheChosenControllerAgainReleasesItAndLeavesTheInformationWindow)
{
    BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
    // At least two controllers are needed, because with a single one there would be no hidden row
    // to bring back at the end.
    ASSERT_GE(Suggest().size(), 2);
    // The accessories of a valve group, so that sheets 2 and 4 are there to go.
    auto* dpc = dynamic_cast<CDB_KelProduct*>(ProductAt(DpV::kDpCSheet, 0));
    ASSERT_NE(dpc, nullptr);
    // The group belongs to the catalogue product, not to the view, so the old value is kept and
    // put back as the last step.
    const QString group = dpc->GetAccessGroupID();
    dpc->SetAccessGroupID(QStringLiteral("ACCGRP_VALVE"));
    // The borrowed group is set before this choice, since the accessory sheet is expected as soon
    // as the controller is picked.
    m_pView->SelectRow(0);
    m_pView->SelectMvRow(0);
    EXPECT_NE(Sheet(DpV::kDpCAccessorySheet), nullptr);
    ASSERT_NE(Sheet(DpV::kMvSheet), nullptr);
    EXPECT_TRUE(m_pDlg->GetpButtonSelect()->isEnabled());
    // The window's state is noted before the release, so the checks further down compare before
    // with after.
    const bool dpcShown = m_pDlg->GetpInfoDlg()->IsDpCSet(), mvShown = m_pDlg->GetpInfoDlg()->IsMvSet();
    EXPECT_TRUE(dpcShown && mvShown);

    m_pView->SelectRow(-1);
    EXPECT_EQ(m_pView->GetSelectedDpC(), nullptr);
    // Releasing the controller must also remove what hangs on it: its accessories, the measuring
    // valves and the accessories of the valve.
    for (int id : {DpV::kDpCAccessorySheet, DpV::kMvSheet, DpV::kMvAccessorySheet})
        EXPECT_EQ(Sheet(id), nullptr) << id;
    EXPECT_FALSE(m_pDlg->GetpButtonSelect()->isEnabled());
    EXPECT_EQ(m_pDlg->GetpInfoDlg()->IsDpCSet(), dpcShown);
    EXPECT_EQ(m_pDlg->GetpInfoDlg()->IsMvSet(), mvShown);
    // Every controller row is in sight again.
    for (int i = 0; ProductAt(DpV::kDpCSheet, i); ++i)
        EXPECT_FALSE(SSIsRowHidden(Grid(DpV::kDpCSheet), Row(i))) << i;
    // Puts the controller's own accessory group back, so the catalogue object is left as it was
    // found.
    dpc->SetAccessGroupID(group);
}

// The same controller and the same attached accessory go through both modes, set mode first, so
// the lock and its tip can be traced to the mode alone.
TEST_F(DpCViewTest, AttachedAccessoriesAreLockedInSetModeWithTheirTip)
{
    auto* dpc = Product("DPC_DS20_A");
    ASSERT_NE(dpc, nullptr);
    const QString group = dpc->GetAccessGroupID();
    dpc->SetAccessGroupID(QStringLiteral("ACCGRP_VALVE"));
    // The group's first accessory is attached to the product for this test.
    CDB_Accessory* attachedOne = nullptr;
    for (bool setMode : {true, false}) {
        SCOPED_TRACE(setMode);
        m_pDlg->GetpCheckDpCSet()->setChecked(setMode);
        BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
        ASSERT_FALSE(Suggest().isEmpty());
        m_pView->SelectRow(IndexOf(QStringLiteral("DPC_DS20_A")));
        ASSERT_FALSE(m_pView->GetDpCCheckboxes().empty());
        // Runs in the first pass only. The accessory is known once the boxes exist, so the
        // controller is first chosen to find it, then the flag is set, and the suggestions and the
        // choice are repeated to get boxes that take the flag into account.
        if (!attachedOne) {
            attachedOne = m_pView->GetDpCCheckboxes().front()->GetAccessory();
            // It must start out unattached, because the end of the test clears the flag and that
            // has to be its former state.
            ASSERT_FALSE(attachedOne->IsAttached());
            attachedOne->SetAttached(true);
            Suggest();
            m_pView->SelectRow(IndexOf(QStringLiteral("DPC_DS20_A")));
        }
        int attached = 0;
        for (CCDBCheckboxAccessory* box : m_pView->GetDpCCheckboxes()) {
            if (!box->GetAccessory()->IsAttached())
                continue;
            ++attached;
            // The box is locked in set mode and free outside it; the tip that explains the lock
            // must come and go with it.
            EXPECT_EQ(box->IsEnabled(), !setMode) << box->GetText().toStdString();
            const QString tip = Tip(DpV::kDpCAccessorySheet, box->GetCol(), box->GetRow());
            EXPECT_EQ(tip.startsWith(QStringLiteral("This accessory is not available for the selection by valve")),
                      setMode);
        }
        // Guards the loop above: with no attached accessory its checks would never run, and a
        // second one would mean that the test's own flag is not the only cause.
        EXPECT_EQ(attached, 1);
        Tick(m_pDlg->GetpGroupDpKvs());
    }
    // The accessory is a catalogue object, so the flag would outlast this view. The pointer is
    // still null if no pass got as far as attaching one.
    if (attachedOne)
        attachedOne->SetAttached(false);
    dpc->SetAccessGroupID(group);
}

// The limit has to be compared with the sum the controller holds, 58 + 3 = 61 kPa, and not with
// the 58 kPa typed in, which would still fit under 60.
TEST_F(DpCViewTest, TheDplRangeTipQuotesTheDpTheControllerStabilisesWithItsValve)
{
    // 58 kPa with the valve inside leaves no room for its 3 kPa under the 60 kPa range end.
    Choose(m_pDlg->GetpComboMvLoc(), 1);
    BranchWithDp(QStringLiteral("1"), QStringLiteral("58"));
    // The answer is armed before Suggest, because the dialog is modal and opens during that call;
    // without an answer waiting the test would stand still there. Returning false declines the
    // offer.
    DpCModalAnswer<CDlgNoDpCFound> decline;
    decline.script = [](CDlgNoDpCFound&) { return false; };
    decline.Arm();
    // Declining must leave the unsuitable controllers in the list, so that their marks can be
    // read.
    ASSERT_FALSE(Suggest().isEmpty());
    EXPECT_EQ(Fore(DpV::kDpCSheet, DpV::DpCColDplRange, Row(0)), RV_COLOR_ERROR);
    EXPECT_EQ(Fore(DpV::kDpCSheet, DpV::ColName, Row(0)), RV_COLOR_ERROR);
    // The whole text is compared, so the sum, the limit and the unit are all covered.
    EXPECT_EQ(Tip(DpV::kDpCSheet, DpV::DpCColDplRange, Row(0)).toStdString(),
              "Dp to stabilize is above the current Dp controller DpL range ( 61 > 60 kPa )");
}

// Feeds hand-made lists straight to the view, without the dialog's search, so that each flag can
// be tried by itself. Further down a list of two priorities checks the separator row.
TEST_F(DpCViewTest, TheControllerRowsFollowTheSuggestionsFlags)
{
    CDB_KelProduct* first = Product("DPC_FIX_LF");
    CDB_KelProduct* second = Product("DPC_FIX_PN25");
    ASSERT_TRUE(first && second);
    CDS_TechnicalParameter* tech = Tech();
    const double minDp = tech->GetValue(CDS_TechnicalParameter::eDpCMinDp);
    // Raised to 6 kPa so that the fixture's 5 kPa falls short. The old value was read just before
    // and is put back once the tips are done.
    tech->SetValue(CDS_TechnicalParameter::eDpCMinDp, 6000.0);
    struct {
        const char* name;
        quint32 flags;
        int col;
        quint32 colour;
        quint32 nameColour;
    } cases[] = {
        {"the best", CSelectedBase::eBest, DpV::DpCColDplRange, RV_COLOR_BLACK, RV_COLOR_BEST},
        {"above the range", quint32(CSelectDpCList::eDplHigh) | CSelectedBase::eBest, DpV::DpCColDplRange, RV_COLOR_ERROR,
         RV_COLOR_ERROR},
        {"below the range", CSelectDpCList::eDplLow, DpV::DpCColDplRange, RV_COLOR_ERROR, RV_COLOR_ERROR},
        {"outside the temperatures", CSelectedBase::eTemperature, DpV::DpCColTemp, RV_COLOR_ERROR, RV_COLOR_ERROR},
        // The fixture's Dp min is 5 kPa, below the 6 kPa asked: a warning only.
        {"Dp min below DpCMinDp", 0, DpV::DpCColDpMin, RV_COLOR_WARNING, RV_COLOR_BLACK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<DpCFixtureList> list = NewList();
        list->Add(first, c.flags);
        // The list is owned by this pass and handed over as a plain pointer; the view is reset
        // before the list goes away at the end of the pass.
        m_pView->Suggest(list.get(), nullptr, false, false);
        EXPECT_EQ(Fore(DpV::kDpCSheet, c.col, Row(0)), c.colour);
        EXPECT_EQ(Fore(DpV::kDpCSheet, DpV::ColName, Row(0)), c.nameColour);
        m_pView->Reset();
    }
    // The lambda is called on the spot: it returns the text as a string of its own, so the view
    // can be reset and the list released before the comparison is made.
    EXPECT_EQ([&] {
        std::unique_ptr<DpCFixtureList> list = NewList();
        list->Add(first);
        m_pView->Suggest(list.get(), nullptr, false, false);
        const QString tip = Tip(DpV::kDpCSheet, DpV::DpCColDpMin, Row(0));
        m_pView->Reset();
        return tip.toStdString();
    }(), "DpMin is below the minimal DpC pressure drop defined in technical parameters ( 5 < 6 kPa )");
    tech->SetValue(CDS_TechnicalParameter::eDpCMinDp, minDp);

    // One of lower priority: the separator between them, the pipes not joined.
    std::unique_ptr<DpCFixtureList> list = NewList();
    list->Add(first, CSelectedBase::eBest);
    list->Add(second, CSelectedBase::eNotBestPriority);
    m_pView->Suggest(list.get(), nullptr, false, false);
    // Without a separator the second controller would be one row further down; the row in between
    // makes it two.
    ASSERT_EQ(Row(1), Row(0) + 2);
    // The separator row belongs to no suggestion, so asking it for a product must give null and
    // not one of its neighbours.
    EXPECT_EQ(m_pView->GetCellDescriptionProduct(DpV::DpCColPointer, Row(0) + 1, Sheet(DpV::kDpCSheet)), nullptr);
    int col = 0, row = 0, cols = 0, rows = 0;
    // The two pipe names are equal, as the next check shows, so the missing join is due to the
    // priorities and not to different pipes.
    EXPECT_NE(SSGetCellSpan(Grid(DpV::kDpCSheet), DpV::DpCColPipeName, Row(1), &col, &row, &cols, &rows), 1);
    EXPECT_EQ(Text(DpV::kDpCSheet, DpV::DpCColPipeName, Row(0)), Text(DpV::kDpCSheet, DpV::DpCColPipeName, Row(1)));
}

// Takes the widths through a full round: stored records are loaded into the view, wiped, saved
// back and compared. After that a record with a foreign layout version must be refused without
// touching the other sheet.
TEST_F(DpCViewTest, TheWidthsOfBothSheetsAreStoredAndComeBackSeparately)
{
    CDS_IndSelParameter* p = Parameters();
    ASSERT_NE(p, nullptr);
    // Here and in the first loop the records are asked for with true, since they may not exist
    // yet; later look-ups pass false because they must already be there.
    CDS_SelParameterBase::CCWWindow* window = p->GetCWWindow(DpV::kWidthWindow, true);
    ASSERT_NE(window, nullptr);
    struct {
        int sheet;
        int version;
        int width;
    } stored[] = {{DpV::kDpCSheet, 4, 111}, {DpV::kMvSheet, 2, 222}};
    for (const auto& s : stored) {
        CDS_SelParameterBase::CCWSheet* record = window->GetCWSheet(quint16(s.sheet), true);
        record->SetLayoutVersion(quint16(s.version));
        record->GetWidths()[DpV::ColName] = s.width;
    }
    m_pView->LoadColumnWidths(p);
    EXPECT_EQ(m_pView->GetColumnWidthTable().value(DpV::kDpCSheet).value(DpV::ColName), 111);
    EXPECT_EQ(m_pView->GetColumnWidthTable().value(DpV::kMvSheet).value(DpV::ColName), 222);
    // The table has an entry for each column of the valve sheet, though the stored record was
    // given a width for the name column only.
    EXPECT_EQ(m_pView->GetColumnWidthTable().value(DpV::kMvSheet).size(), int(DpV::MvColLast));

    // Saved: each record gets its own widths and version back.
    for (const auto& s : stored)
        window->GetCWSheet(quint16(s.sheet), false)->GetWidths()[DpV::ColName] = 0;
    // The stored widths were set to 0 just before, so 111 and 222 can only come back from the
    // view.
    m_pView->SaveColumnWidths(p);
    for (const auto& s : stored) {
        CDS_SelParameterBase::CCWSheet* record = window->GetCWSheet(quint16(s.sheet), false);
        EXPECT_EQ(record->GetWidths()[DpV::ColName], s.width);
        EXPECT_EQ(record->GetLayoutVersion(), s.version);
    }
    // A record of another layout leaves the defaults.
    window->GetCWSheet(DpV::kDpCSheet, false)->SetLayoutVersion(3);
    // The view still held 111 from the first load, so this load has to replace it with the default
    // and may not simply skip the record. The valve sheet's record is still valid and keeps its
    // 222.
    m_pView->LoadColumnWidths(p);
    EXPECT_NE(m_pView->GetColumnWidthTable().value(DpV::kDpCSheet).value(DpV::ColName), 111);
    EXPECT_EQ(m_pView->GetColumnWidthTable().value(DpV::kMvSheet).value(DpV::ColName), 222);
}

// Goes there and back: a choice with accessories is stored, the view is emptied, and the edit
// message has to bring back the same four picks from the record.
TEST_F(DpCViewTest, EditingAStoredSelectionChoosesItsControllerValveAndAccessoriesAgain)
{
    BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
    ASSERT_FALSE(Suggest().isEmpty());
    auto* dpc = dynamic_cast<CDB_KelProduct*>(ProductAt(DpV::kDpCSheet, 0));
    ASSERT_NE(dpc, nullptr);
    m_pView->SelectRow(0);
    // The second valve is used, so a view that merely falls back to the first row would not pass.
    ASSERT_GE(m_pView->GetMvNames().size(), 2);
    auto* valve = dynamic_cast<CDB_KelProduct*>(ProductAt(DpV::kMvSheet, 1));
    ASSERT_NE(valve, nullptr);
    // Both products take the valve accessories for the test.
    const QString groups[] = {dpc->GetAccessGroupID(), valve->GetAccessGroupID()};
    // The groups are changed while the controller is chosen, so it is released and picked again
    // below to get sheets that match the new groups.
    dpc->SetAccessGroupID(QStringLiteral("ACCGRP_VALVE"));
    valve->SetAccessGroupID(QStringLiteral("ACCGRP_VALVE"));
    m_pView->SelectRow(-1);
    m_pView->SelectRow(0);
    m_pView->SelectMvRow(1);
    ASSERT_FALSE(m_pView->GetDpCCheckboxes().empty());
    ASSERT_FALSE(m_pView->GetMvCheckboxes().empty());
    // The user ticks the first box of sheet 2 and the last of sheet 4.
    CCDBCheckboxAccessory* dpcBox = m_pView->GetDpCCheckboxes().front();
    CCDBCheckboxAccessory* mvBox = m_pView->GetMvCheckboxes().back();
    // The accessories are remembered rather than the boxes, because the choice made from the
    // record later has boxes of its own to search.
    const CDB_Accessory* dpcAccessory = dpcBox->GetAccessory();
    const CDB_Accessory* mvAccessory = mvBox->GetAccessory();
    // The click goes to the cell that holds the box, the same way a user's click would reach the
    // view.
    m_pView->OnCellClicked(Sheet(DpV::kDpCAccessorySheet), dpcBox->GetCol(), dpcBox->GetRow());
    m_pView->OnCellClicked(Sheet(DpV::kMvAccessorySheet), mvBox->GetCol(), mvBox->GetRow());
    ASSERT_TRUE(dpcBox->IsChecked() && mvBox->IsChecked());
    Select();
    ASSERT_EQ(DpCTable()->GetItemCount(), 1);
    auto* record = dynamic_cast<CDS_SSelDpC*>(DpCTable()->GetFirst().MP);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetProduct(), valve);
    // The two lists of the record must not be exchanged: one belongs to the controller, the other
    // to the measuring valve.
    EXPECT_EQ(record->GetDpCAccessoryList().GetFirst().IDPtr.MP, dpcAccessory);
    EXPECT_EQ(record->GetAccessoryList().GetFirst().IDPtr.MP, mvAccessory);

    // Empties the view first, so whatever is chosen afterwards can only come from the record.
    m_pView->Reset();
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELDPC, record->GetID());
    // The edit request is posted and not carried out at once, so nothing would be chosen without
    // running the event loop. The second call handles what the first one may have queued in turn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pView->GetSelectedDpC(), dpc);
    EXPECT_EQ(m_pView->GetSelectedMv(), valve);
    // Looks the accessory up among the new boxes; one that is missing counts as not ticked, so the
    // check fails in that case too.
    const auto ticked = [](const std::vector<CCDBCheckboxAccessory*>& boxes, const CDB_Accessory* accessory) {
        for (const CCDBCheckboxAccessory* box : boxes)
            if (box->GetAccessory() == accessory)
                return box->IsChecked();
        return false;
    };
    EXPECT_TRUE(ticked(m_pView->GetDpCCheckboxes(), dpcAccessory));
    EXPECT_TRUE(ticked(m_pView->GetMvCheckboxes(), mvAccessory));
    // Both products get their own groups back in the order they were saved, controller first.
    dpc->SetAccessGroupID(groups[0]);
    valve->SetAccessGroupID(groups[1]);
}

// Covers the inputs that must do nothing: a null list, an empty list, a product of the wrong class
// in the list, and a record of the wrong kind for the result.
TEST_F(DpCViewTest, NothingIsShownWithoutSuggestionsAndOtherClassesAreSkipped)
{
    m_pView->Suggest(nullptr, nullptr, false, false);
    EXPECT_TRUE(m_pView->IsEmpty());
    std::unique_ptr<DpCFixtureList> empty = NewList();
    m_pView->Suggest(empty.get(), nullptr, false, false);
    EXPECT_TRUE(m_pView->IsEmpty());

    // A measuring valve among the controllers is no row of sheet 1.
    std::unique_ptr<DpCFixtureList> list = NewList();
    // The measuring valve is added first on purpose: if it took a row or even just an index, the
    // controller would not be found at index 0.
    list->Add(Product("MV_DS20"));
    list->Add(Product("DPC_FIX_LF"));
    m_pView->Suggest(list.get(), nullptr, false, false);
    EXPECT_EQ(m_pView->GetNames().size(), 1);
    EXPECT_EQ(ProductAt(DpV::kDpCSheet, 0), Product("DPC_FIX_LF"));

    // Select into a record of another kind leaves it alone.
    m_pView->SelectRow(0);
    ASSERT_NE(m_pView->GetSelectedDpC(), nullptr);
    IDPTR ref;
    // A record for another kind of selection is created in the project and deleted at the end, so
    // the project keeps no trace of it.
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelBv")));
    auto* other = dynamic_cast<CDS_SSel*>(ref.MP);
    ASSERT_NE(other, nullptr);
    m_pView->FillInSelected(other);
    // A controller is chosen at this point, so an empty product shows that the record was passed
    // over and not that there was nothing to write.
    EXPECT_EQ(other->GetProduct(), nullptr);
    m_Project.DeleteObject(ref, true);
}

// Looks for the two title colours and the selection colour in the painted view, which the colour
// values read from the cells cannot prove.
TEST_F(DpCViewTest, TheChosenControllerAndValveRenderWithAlternatingTitlesAndTheSelectionColour)
{
    BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
    ASSERT_FALSE(Suggest().isEmpty());
    m_pView->SelectRow(0);
    m_pView->SelectMvRow(0);
    ASSERT_NE(Sheet(DpV::kMvSheet), nullptr);
    m_pView->resize(1100, 700);
    // Lets the new size take effect before the image is taken.
    QCoreApplication::processEvents();
    const QImage image = m_pView->grab().toImage();
    if (qEnvironmentVariableIsSet("TARVELLO_SAVE_IMAGES"))
        image.save(QStringLiteral("/tmp/rviewsseldpc.png"));
    bool first = false, second = false, selected = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // The colours are compared exactly and anywhere in the image, so a single pixel of
            // each is enough and the test does not depend on where the sheets lie.
            first = first || c == qRgb(220, 115, 0);
            second = second || c == qRgb(135, 135, 135);
            selected = selected || c == qRgb(249, 203, 153);
        }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(selected);
}

// The first half reads a tip that comes from the dialog's input; the second changes the flags of a
// listed valve and reads its tips with no new suggestion in between.
TEST_F(DpCViewTest, TheTipsNameTheLimitsTheValuesPass)
{
    // 300 kPa asked as Dp max, above the controllers' 250 kPa.
    Tick(m_pDlg->GetpGroupDpMax());
    Type(m_pDlg->GetpEditDpMax(), QStringLiteral("300"));
    BranchWithDp(QStringLiteral("1"), QStringLiteral("20"));
    ASSERT_FALSE(Suggest().isEmpty());
    // The row is found by name, because the order of the suggestions is not fixed by this test.
    const int row = Row(IndexOf(QStringLiteral("DPC_FIX_LF")));
    EXPECT_EQ(Fore(DpV::kDpCSheet, DpV::DpCColDpMax, row), RV_COLOR_ERROR);
    EXPECT_EQ(Tip(DpV::kDpCSheet, DpV::DpCColDpMax, row).toStdString(),
              "The maximum differential pressure is above the limit of this product (300 kPa > 250 kPa).");
    // The 20 kPa break no limit of the range column, so its tip must be empty although the same
    // row has an error in another column.
    EXPECT_EQ(Tip(DpV::kDpCSheet, DpV::DpCColDplRange, row), QString());

    m_pView->SelectRow(0);
    ASSERT_NE(Sheet(DpV::kMvSheet), nullptr);
    CSelectedValve* mv = MvSuggestion(0);
    ASSERT_NE(mv, nullptr);
    // Half of the current minimum is below the limit whatever positive value the parameter has, so
    // no fixed number is needed.
    const double minDp = Tech()->GetValue(CDS_TechnicalParameter::eValvMinDp);
    const int mvRow = Row(0, DpV::kMvSheet);
    struct {
        const char* name;
        int flag;
        std::function<void()> value;
        int col;
        std::string start;
    } cases[] = {
        {"outside the temperatures", CSelectedBase::eTemperature, [] {}, DpV::MvColTemp,
         "Temperature range of this device doesn't match requested fluid temperature ( "},
        {"below the minimum Dp fully open", CSelectedBase::eDpFullOpen, [&] { mv->SetDpFullOpen(minDp / 2); },
         DpV::MvColDpFullOpen,
         "Pressure drop on valve fully open is below the minimum value defined in technical parameters ( "},
        {"below the minimum Dp at half opening", CSelectedBase::eDpHalfOpen, [&] { mv->SetDpHalfOpen(minDp / 2); },
         DpV::MvColDpHalfOpen,
         "Pressure drop on valve at half opening is below the minimum value defined in technical parameters ( "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.value();
        // The value is already too low here, but without the flag no tip may appear: the flag
        // decides whether there is a tip, and the value only supplies its text.
        mv->SetFlag(c.flag, false);
        EXPECT_EQ(Tip(DpV::kMvSheet, c.col, mvRow), QString());
        mv->SetFlag(c.flag, true);
        // Just the beginning is compared, since the numbers that follow depend on the valve.
        // Cutting the text to that length makes a failure print both strings, which a plain true
        // or false would not.
        EXPECT_EQ(Tip(DpV::kMvSheet, c.col, mvRow).toStdString().substr(0, c.start.size()), c.start);
    }
}
