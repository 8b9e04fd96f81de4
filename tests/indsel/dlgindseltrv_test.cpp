// The radiator-set dialog: what its valve type, insert choice and return valve show, the Kv
// label, how Suggest shares the Dp between the valves, what it does when nothing fits, the
// radiator data taken over from the sizing tool, and the bad inputs.
#include "trv_support.h"

#include "indsel/dialogs/dlgnodevtrvfound.h"

#include <QTimer>

#include <cfloat>
#include <functional>

using Trv = CDlgIndSelTrv;

TEST_F(IndSelTrvTest, RadiatorInsertsShowTheInsertControlsInPlaceOfTheValves)
{
    ChooseType(Trv::kTypeInsert);
    // The valve combos and the insert combos take each other's place, so both groups are checked
    // after each change. The return family label and the actuator group belong to the shown side
    // here.
    for (int id : {Trv::IDC_COMBOFAMILY, Trv::IDC_COMBOCONNECT, Trv::IDC_COMBOVERSION, Trv::IDC_COMBORVFAMILY,
                   Trv::IDC_COMBORVCONNECT, Trv::IDC_COMBORVVERSION, Trv::IDC_STATICFAMILY})
        EXPECT_FALSE(Shown(id)) << id;
    for (int id : {Trv::IDC_COMBOINSERT, Trv::IDC_COMBOINSERTFAMILY, Trv::IDC_COMBOINSERTTYPE,
                   Trv::IDC_COMBORVINSERTFAMILY, Trv::IDC_STATICRVFAMILY, Trv::IDC_GROUPACTUATOR})
        EXPECT_TRUE(Shown(id)) << id;
    EXPECT_EQ(m_pTrv->GetpComboInsert()->currentText(), QStringLiteral("Galdren insert"));
    EXPECT_EQ(Combo(Trv::IDC_COMBOINSERTTYPE)->itemText(0), QStringLiteral("** All types **"));
    // Back to standard valves: the families of the type without presetting.
    ChooseType(Trv::kTypeStandard);
    EXPECT_TRUE(Shown(Trv::IDC_COMBOFAMILY));
    EXPECT_FALSE(Shown(Trv::IDC_COMBOINSERT));
    const QStringList families = ItemIDs(Combo(Trv::IDC_COMBOFAMILY));
    ASSERT_FALSE(families.isEmpty());
    for (const QString& ID : families) {
        // The cast gives null for an ID that names no string entry, which is how an all-entries
        // item would show up in this list.
        auto* family = dynamic_cast<CDB_StringID*>(DB().Get(ID).MP);
        ASSERT_NE(family, nullptr) << "no all item: " << ID.toStdString();
        EXPECT_EQ(family->GetID2(), QStringLiteral("TRVTYPE_NOPRSET"));
    }
}

TEST_F(IndSelTrvTest, FlowLimitationHidesTheDpGroup)
{
    // Checked before the change, so that the hidden group can only come from the flow-limited
    // type. Going back to presettable valves must show it again.
    ASSERT_TRUE(Shown(Trv::IDC_GROUPDP));
    ChooseType(Trv::kTypeFlowLimited);
    EXPECT_FALSE(Shown(Trv::IDC_GROUPDP));
    EXPECT_FALSE(Shown(Trv::IDC_EDITDP));
    EXPECT_GT(Combo(Trv::IDC_COMBOFAMILY)->count(), 0);
    ChooseType(Trv::kTypePresettable);
    EXPECT_TRUE(Shown(Trv::IDC_GROUPDP));
}

TEST_F(IndSelTrvTest, OtherInsertShowsTheKvEditInPlaceOfFamilyTypeAndActuator)
{
    ChooseType(Trv::kTypeInsert);
    // Index 1 is "Other insert". Its Kv is typed in, so family, type and actuator have nothing
    // left to choose, while the return insert is still selected from the catalogue.
    Choose(m_pTrv->GetpComboInsert(), 1);
    EXPECT_TRUE(m_pTrv->IsInsertInKv());
    for (int id : {Trv::IDC_COMBOINSERTFAMILY, Trv::IDC_STATICINSERTFAMILY, Trv::IDC_COMBOINSERTTYPE,
                   Trv::IDC_STATICINSERTTYPE, Trv::IDC_GROUPACTUATOR, Trv::IDC_COMBOACTRTYPE})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_TRUE(Shown(Trv::IDC_EDITKV));
    EXPECT_TRUE(Shown(Trv::IDC_STATICKV));
    EXPECT_TRUE(Shown(Trv::IDC_COMBORVINSERTFAMILY));
    Choose(m_pTrv->GetpComboInsert(), 0);
    EXPECT_FALSE(Shown(Trv::IDC_EDITKV));
    EXPECT_TRUE(Shown(Trv::IDC_COMBOINSERTFAMILY));
}

TEST_F(IndSelTrvTest, NothingAsReturnValveDropsItsModeConnectionAndVersion)
{
    ChooseType(Trv::kTypePresettable);
    ASSERT_FALSE(ChooseReturnFamily().isEmpty());
    // The mode follows the return family: 2 here with a real family, 0 with "Nothing". The
    // connection and version controls are shown or hidden along with it.
    EXPECT_EQ(m_pTrv->GetRVMode(), 2);
    EXPECT_TRUE(Shown(Trv::IDC_COMBORVCONNECT));
    // Read as a Qt property, which works on the widget GetDlgItem returns without a cast to a
    // label class.
    EXPECT_EQ(m_pTrv->GetDlgItem(Trv::IDC_STATICRVCONNECT)->property("text").toString(), QStringLiteral("Connection"));
    ASSERT_TRUE(ChooseID(Trv::IDC_COMBORVFAMILY, QStringLiteral("NOTHING_ID")));
    EXPECT_EQ(Combo(Trv::IDC_COMBORVFAMILY)->currentText(), QStringLiteral("Nothing"));
    EXPECT_EQ(m_pTrv->GetRVMode(), 0);
    for (int id : {Trv::IDC_COMBORVCONNECT, Trv::IDC_COMBORVVERSION, Trv::IDC_STATICRVCONNECT, Trv::IDC_STATICRVVERSION})
        EXPECT_FALSE(Shown(id)) << id;
    ChooseReturnFamily();
    EXPECT_EQ(m_pTrv->GetRVMode(), 2);
    EXPECT_TRUE(Shown(Trv::IDC_COMBORVVERSION));
}

TEST_F(IndSelTrvTest, OneReturnFamilyAndNothingMakeTwoItemsInADisabledCombo)
{
    // The VRK return valves withdrawn for the test: the RLV family is left alone.
    std::vector<CData*> withdrawn;
    // This changes the catalogue the dialog reads, so whatever is withdrawn here must be put back
    // before the test can end.
    auto* valves = dynamic_cast<CTable*>(DB().Get(QStringLiteral("REGVALV_TAB")).MP);
    for (IDPTR p = valves->GetFirst(); p.MP; p = valves->GetNext())
        if (auto* v = dynamic_cast<CDB_KelProduct*>(p.MP); v && v->GetFamilyIDPtr().ID == QLatin1String("FAM_VRK")
                                                           && v->IsAvailable(0)) {
            // Only valves available until now are withdrawn and noted. One that was unavailable
            // before is left out and so is not switched on by the restore.
            v->SetAvailable(false);
            withdrawn.push_back(v);
        }
    // The combo is filled while the valves are withdrawn, and keeps these items when they come
    // back.
    m_pTrv->FillRVFamilyCombo(QString());
    // Restored ahead of the first ASSERT, since a failing one returns at once and would leave the
    // valves withdrawn.
    for (CData* v : withdrawn)
        v->SetAvailable(true);
    // Without a withdrawn valve the fill above would have run on the whole catalogue.
    ASSERT_FALSE(withdrawn.empty());
    QComboBox* combo = Combo(Trv::IDC_COMBORVFAMILY);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Nothing"));
    // "Nothing" does not count as a choice of family: with one real family the combo stays closed
    // although it has two items.
    EXPECT_FALSE(combo->isEnabled());
    // With both families the combo opens; a remembered "Nothing" is selected again.
    m_pTrv->FillRVFamilyCombo(QStringLiteral("NOTHING_ID"));
    // Two families and "Nothing" make three. The argument is the ID to select again, so it wins
    // over the first item.
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Nothing"));
    EXPECT_TRUE(combo->isEnabled());
}

TEST_F(IndSelTrvTest, WithoutTheNothingEntryTheReturnValveComboHasNone)
{
    auto* constants = dynamic_cast<CTable*>(DB().Get(QStringLiteral("CSTDATA_TAB")).MP);
    ASSERT_NE(constants, nullptr);
    IDPTR nothing = constants->GetIDPtr(QStringLiteral("NOTHING_ID"));
    ASSERT_NE(nothing.MP, nullptr);
    // The same pointer is inserted again below, so the test relies on Remove taking the entry out
    // of the table without destroying it.
    constants->Remove(nothing);
    m_pTrv->FillRVFamilyCombo(QString());
    // The IDs are copied and the entry is put back before anything is checked, so a failure does
    // not leave the table without it.
    const QStringList IDs = ItemIDs(Combo(Trv::IDC_COMBORVFAMILY));
    constants->Insert(nothing, false);
    EXPECT_FALSE(IDs.contains(QStringLiteral("NOTHING_ID")));
    EXPECT_FALSE(IDs.isEmpty());
}

TEST_F(IndSelTrvTest, TheKvLabelShowsTheKvMinOnlyWithAValidFlowAndDp)
{
    QLabel* label = m_pTrv->GetpStaticKv();
    EXPECT_EQ(label->text(), QStringLiteral("Kvs"));
    // A round density makes the result easy to follow, as 10000 Pa over 1000 kg/m3 gives 10 under
    // the root.
    ProjectFluid()->SetDens(1000.0);
    Type(m_pTrv->GetpEditFlow(), QStringLiteral("0.1"));
    CheckDp(true);
    Type(m_pTrv->GetpEditDp(), QStringLiteral("10"));
    // Kv = 36000 q / sqrt(Dp / rho) with q = 0.1/3600 m3/s and Dp 10 kPa: 1/sqrt(10).
    EXPECT_EQ(label->text(), QStringLiteral("Kvs ( Kv min = ") + FormatPhysValue(PHYS_VALVCOEFF, 0.316227766, false, 3, 2)
                                 + QStringLiteral(" )"));
    // The plain text is checked as well, because the line above formats its expected value with
    // the function the label may use itself. 0.316227766 is cut to three decimals.
    EXPECT_EQ(label->text(), QStringLiteral("Kvs ( Kv min = 0.316 )"));
    // The flow is still valid here, so the missing Dp alone takes the minimum off the label.
    CheckDp(false);
    EXPECT_EQ(label->text(), QStringLiteral("Kvs"));
}

TEST_F(IndSelTrvTest, AUnitChangeToCvRelabelsShowsTheInsertKvInCvAndSuggestsAgain)
{
    ChooseType(Trv::kTypeInsert);
    Choose(m_pTrv->GetpComboInsert(), 1);
    Type(m_pTrv->GetpEditKv(), QStringLiteral("1"));
    ASSERT_DOUBLE_EQ(m_pTrv->GetInsertKv(), 1.0);
    Type(m_pTrv->GetpEditFlow(), QStringLiteral("0.1"));
    CheckDp(true);
    Type(m_pTrv->GetpEditDp(), QStringLiteral("10"));
    // click() does not move the focus by itself. Setting it first makes the Dp edit lose it, as it
    // would under a user's mouse.
    m_pTrv->GetpButtonSuggest()->setFocus();
    m_pTrv->GetpButtonSuggest()->click();
    ASSERT_FALSE(m_pTrvView->GetReturnNames().isEmpty());
    // Index 1 of the valve coefficient is Cv, as the labels below show. The default alone does not
    // refresh the dialog; the OnUnitChange call does.
    CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, 1);
    m_pTrv->OnUnitChange(0, 0);
    // The suggestions shown are made again in the new units.
    EXPECT_TRUE(m_pTrvView->IsEmpty());
    // The view is emptied at once, but the new suggestion is posted and needs a round of events.
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_pTrvView->GetReturnNames().isEmpty());
    EXPECT_EQ(m_pTrv->GetKvsLabel(), QStringLiteral("Cv"));
    EXPECT_TRUE(m_pTrv->GetpStaticKv()->text().startsWith(QStringLiteral("Cv ( CV min = "))) << m_pTrv->GetpStaticKv()->text().toStdString();
    // The edit shows the converted number while the dialog goes on holding a Kv of 1. Reading the
    // rounded text back would shift the value with each change of unit.
    EXPECT_EQ(m_pTrv->GetpEditKv()->text(), FormatPhysValue(PHYS_VALVCOEFF, 1.0, false, 3, 2));
    // Makes sure the conversion is visible, as the line above would also hold if both sides stayed
    // at 1.
    EXPECT_NE(m_pTrv->GetpEditKv()->text(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(m_pTrv->GetInsertKv(), 1.0);
}

// ---- Bad input ------------------------------------------------------------------------------

TEST_F(IndSelTrvTest, AnInvalidKvIsSaidOnLeavingAndTheLastValidOneKept)
{
    // The Kv edit is shown for "Other insert" only. 2.5 is typed first so that there is a valid
    // value to fall back on.
    ChooseType(Trv::kTypeInsert);
    Choose(m_pTrv->GetpComboInsert(), 1);
    Type(m_pTrv->GetpEditKv(), QStringLiteral("2.5"));
    // An exponent without its digits: typed, but no number.
    Type(m_pTrv->GetpEditKv(), QStringLiteral("2.5e"));
    // The edit must let the unfinished number through while it is typed, otherwise leaving it
    // would have nothing to refuse.
    ASSERT_EQ(m_pTrv->GetpEditKv()->text(), QStringLiteral("2.5e"));
    // Leaving the edit is what triggers the check. The events are run before the focus is looked
    // at, so that a deferred return to the edit is included.
    m_pTrv->GetpEditFlow()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(AskedIds(), QList<int>{21468});
    EXPECT_DOUBLE_EQ(m_pTrv->GetInsertKv(), 2.5);
    EXPECT_TRUE(m_pTrv->GetpEditKv()->hasFocus());
    // The refused text stays and is selected whole, so typing replaces it. GetInsertKv meanwhile
    // still returns 2.5.
    EXPECT_EQ(m_pTrv->GetpEditKv()->selectedText(), QStringLiteral("2.5e"));
}

TEST_F(IndSelTrvTest, SuggestRefusesAZeroFlowAndAsksForAMissingDp)
{
    SuggestWith(QStringLiteral("0"));
    EXPECT_EQ(AskedIds(), QList<int>{21589});
    EXPECT_TRUE(m_pTrv->GetpEditFlow()->hasFocus());
    // The refusal comes before any selection, so no list has been created yet.
    EXPECT_EQ(m_pTrv->GetSelectTrvList(), nullptr);
    // Checked without a value: 21503; No stops, nothing suggested.
    m_Boxes.clear();
    Type(m_pTrv->GetpEditFlow(), QStringLiteral("0.1"));
    CheckDp(true);
    // Queued ahead of the click, as the question is asked and answered inside it.
    m_Answers.push_back(IDNO);
    m_pTrv->GetpButtonSuggest()->click();
    EXPECT_EQ(AskedIds(), QList<int>{21503});
    EXPECT_TRUE(m_pTrvView->IsEmpty());
}

TEST_F(IndSelTrvTest, NothingRetainedForInsertsLeavesTheViewEmptyWithoutMessage)
{
    ChooseType(Trv::kTypeInsert);
    // No insert is retained for 500 m3/h. Unlike the valves, which report 22030 for the same flow,
    // inserts end here with an empty view and no box.
    SuggestWith(QStringLiteral("500"));
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_TRUE(m_pTrvView->IsEmpty());
}

// ---- The Dp shared between the valves -------------------------------------------------------

TEST(TrvDpShare, PresettableValvesGetTheDpTheReturnValvesLeave)
{
    // The first four values after the label are the arguments of ShareDpPresettable, the others
    // the expected result. Pressures are in Pa.
    struct Case {
        const char* what;
        bool dpChecked;
        double dp;
        bool returnWanted;
        std::vector<double> rvDps;
        double valveDp;
        // True in the rows whose return valves have different Dps, even when there is no Dp to
        // share.
        bool flag;
        double rvMax;
        bool rvDiffer;
    };
    // The valve gets the Dp less the largest of the return valves: 10000 - 4000 = 6000, or 10000 -
    // 3000 = 7000 for equal ones. With no return valve the maximum stays at -DBL_MAX and must not
    // be subtracted, so the whole 10000 remains. Without a Dp the share is 0, not a negative
    // number.
    const Case cases[] = {
        {"return valves of 3 and 4 kPa", true, 10000, true, {3000, 4000}, 6000, true, 4000, true},
        {"equal return valves", true, 10000, true, {3000, 3000}, 7000, false, 3000, false},
        {"no return valve retained", true, 10000, true, {}, 10000, false, -DBL_MAX, false},
        {"no Dp", false, -1, true, {3000, 4000}, 0, true, 4000, true},
        {"no return valve wanted", true, 10000, false, {}, 10000, false, -DBL_MAX, false},
    };
    for (const Case& c : cases) {
        const TrvDpShare s = ShareDpPresettable(c.dpChecked, c.dp, c.returnWanted, c.rvDps);
        EXPECT_DOUBLE_EQ(s.dValveDp, c.valveDp) << c.what;
        EXPECT_EQ(s.bFlag, c.flag) << c.what;
        EXPECT_DOUBLE_EQ(s.dRVDpMax, c.rvMax) << c.what;
        EXPECT_EQ(s.bRVDpDiffer, c.rvDiffer) << c.what;
    }
}

TEST(TrvDpShare, StandardValvesLeaveTheReturnValveWhatExceedsTheirLargestDp)
{
    // The sharing runs the other way round here: the valves come first and the return valve gets
    // the rest. The inputs are dpChecked, dp, differ and valveMax; rvDp and flag are expected.
    struct Case {
        const char* what;
        bool dpChecked;
        double dp;
        bool differ;
        double valveMax;
        // -1 means that no Dp is set aside for the return valve. In this table the flag is true in
        // exactly those rows.
        double rvDp;
        bool flag;
    };
    // 10000 - 4000 leaves 6000. At 4000 against 4000 nothing is left, which counts like too little
    // and gives -1 instead of 0. Differing valves also give -1, having no single Dp to subtract,
    // and so does an unchecked Dp, whatever its value.
    const Case cases[] = {
        {"10 kPa over valves of 4 kPa", true, 10000, false, 4000, 6000, false},
        {"3 kPa under valves of 4 kPa", true, 3000, false, 4000, -1, true},
        {"exactly the valves' Dp", true, 4000, false, 4000, -1, true},
        {"valve Dps differ", true, 10000, true, 4000, -1, true},
        {"no Dp", false, 10000, false, 4000, -1, true},
    };
    for (const Case& c : cases) {
        const auto [rvDp, flag] = ShareDpStandard(c.dpChecked, c.dp, c.differ, c.valveMax);
        EXPECT_DOUBLE_EQ(rvDp, c.rvDp) << c.what;
        EXPECT_EQ(flag, c.flag) << c.what;
    }
}

TEST_F(IndSelTrvTest, APresettableValveIsSelectedForTheDpTheReturnValvesLeave)
{
    ChoosePresettableTV();
    ASSERT_FALSE(ChooseReturnFamily().isEmpty());
    SuggestWith(QStringLiteral("0.1"), QStringLiteral("10"));
    CSelectTrvList* list = m_pTrv->GetSelectTrvList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetRvList(), nullptr);
    ASSERT_FALSE(list->GetRvList()->GetSelected().empty());
    // Starts below any real Dp, so the first return valve always replaces it. The list was checked
    // not to be empty, so this start value cannot reach the comparison.
    double largest = -DBL_MAX;
    for (const auto& [key, rv] : list->GetRvList()->GetSelected())
        largest = std::max(largest, rv->GetDp());
    EXPECT_DOUBLE_EQ(m_pTrv->GetRVDp(), largest);
    // The rule of ShareDpPresettable seen through the dialog: if the largest return valve Dp were
    // 3000 Pa, the supply valve would be selected for 7000.
    EXPECT_DOUBLE_EQ(list->GetDpTrv(), 10000.0 - largest);
    EXPECT_FALSE(m_pTrvView->GetSupplyNames().isEmpty());
    EXPECT_FALSE(m_pTrvView->GetReturnNames().isEmpty());
}

TEST_F(IndSelTrvTest, WithNothingAsReturnValveNoReturnValveIsSelected)
{
    ChoosePresettableTV();
    ASSERT_TRUE(ChooseID(Trv::IDC_COMBORVFAMILY, QStringLiteral("NOTHING_ID")));
    SuggestWith(QStringLiteral("0.1"), QStringLiteral("10"));
    CSelectTrvList* list = m_pTrv->GetSelectTrvList();
    ASSERT_NE(list, nullptr);
    // Either outcome is accepted: no return list at all, or one with nothing selected.
    EXPECT_TRUE(!list->GetRvList() || list->GetRvList()->GetSelected().empty());
    EXPECT_DOUBLE_EQ(list->GetDpTrv(), 10000.0) << "the whole Dp for the valve";
    EXPECT_FALSE(m_pTrvView->GetSupplyNames().isEmpty());
    EXPECT_TRUE(m_pTrvView->GetReturnNames().isEmpty());
}

TEST_F(IndSelTrvTest, AnotherInsertTakesTheDpOfItsKvAndOnlyReturnInsertsAreSelected)
{
    ProjectFluid()->SetDens(1000.0);
    ChooseType(Trv::kTypeInsert);
    Choose(m_pTrv->GetpComboInsert(), 1);
    Type(m_pTrv->GetpEditKv(), QStringLiteral("1"));
    // No Dp is passed, so the valve Dp can only come from the Kv and the flow.
    SuggestWith(QStringLiteral("0.1"));
    // Dp = rho (36000 q / Kv)^2 = 1000 (36000 * 0.1/3600)^2.
    EXPECT_NEAR(m_pTrv->GetValveDp(), 1000.0, 1e-3);
    EXPECT_TRUE(m_pTrvView->GetSupplyNames().isEmpty());
    const QStringList inserts = m_pTrvView->GetReturnNames();
    ASSERT_FALSE(inserts.isEmpty());
    // The owner table tells an insert from a return valve, which the names in the view would not.
    for (const auto& [key, rv] : m_pTrv->GetSelectTrvList()->GetRvList()->GetSelected())
        EXPECT_EQ(rv->GetIDPtr().MP->GetOwnerTable()->GetID(), QStringLiteral("RVINSERT_TAB"));
}

// ---- Radiator data from the sizing tool -----------------------------------------------------

TEST_F(IndSelTrvTest, TakenOverRadiatorDataFillsFlowAndDpSuggestsAndIsStored)
{
    ChoosePresettableTV();
    ASSERT_TRUE(ChooseID(Trv::IDC_COMBORVFAMILY, QStringLiteral("NOTHING_ID")));
    // Opening the tool hands it the valve type and family chosen in the dialog, which the filter
    // checks below confirm.
    m_pTrv->OnBnClickedRadSizing();
    CDlgSizeRad* sizing = m_pTrv->GetpDlgSizeRad();
    ASSERT_NE(sizing, nullptr);
    EXPECT_TRUE(sizing->isVisible());
    ASSERT_TRUE(sizing->HasFilter());
    EXPECT_EQ(sizing->GetFilter().kind, Trv::kTypePresettable);
    EXPECT_EQ(sizing->GetFilter().IDs[0], QStringLiteral("FAM_TRV_TV"));
    // The technical defaults: 10 kPa available, the shipped valves pass the output easily.
    ProjectFluid()->SetDens(998.2);
    ProjectFluid()->SetSpecifHeat(4182.0);
    SizeTheExampleRadiator(sizing);
    sSizeRadResults r;
    sizing->GetResults(&r);
    EXPECT_DOUBLE_EQ(r.Dp, 10000.0);
    EXPECT_DOUBLE_EQ(r.dTreq, 12.5);
    EXPECT_NEAR(r.Pmin, 1197.8, 0.05);
    EXPECT_DOUBLE_EQ(r.Prec, r.Pmin);
    EXPECT_NEAR(r.Tr, 46.53, 0.005);
    // 3.6e6 turns m3/s into l/h, so 36.74 stands for about 1.02e-5 m3/s.
    EXPECT_NEAR(r.q * 3.6e6, 36.74, 0.005);
    sizing->GetpButton(CDlgSizeRad::IDC_BUTTON_COPY)->click();
    // Copying takes effect through events, so flow, Dp and suggestion are there only after this.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pTrv->GetpGroupDp()->GetCheck(), CXGroupBox::BST_CHECKED);
    // The selection shows the flow with its own digits and reads it back from there.
    EXPECT_NEAR(m_pTrv->GetFlow() * 3.6e6, 36.74, 0.5);
    EXPECT_DOUBLE_EQ(m_pTrv->GetDpValue(), 10000.0);
    ASSERT_FALSE(m_pTrvView->GetSupplyNames().isEmpty()) << "suggested";
    EXPECT_TRUE(m_pTrv->GetRadInfos().bAvailableDpChecked);
    // Closing hides the tool.
    sizing->GetpButton(CDlgSizeRad::IDC_BUTTON_CLOSE)->click();
    QCoreApplication::processEvents();
    // The tool is still asked after closing, so Close must hide the dialog and not delete it.
    EXPECT_FALSE(sizing->isVisible());
    m_pTrvView->SelectSupplyRow(0);
    m_pTrv->GetpButtonSelect()->click();
    ASSERT_EQ(RadSets().size(), 1u);
    RadInfos stored;
    RadSets().front()->GetRadInfos(&stored);
    // The record keeps the flow as the tool computed it, not the rounded one the edit shows, which
    // is why no tolerance beyond that of a double is allowed.
    EXPECT_DOUBLE_EQ(stored.dFlow, r.q);
    EXPECT_TRUE(stored.bAvailableDpChecked);
    EXPECT_DOUBLE_EQ(stored.dAvailableDp, 10000.0);
    EXPECT_DOUBLE_EQ(stored.dInstalledPower, 1500.0);
    EXPECT_DOUBLE_EQ(stored.dNCSupplyT, 75.0);
    // The user's own flow replaces what the tool computed.
    QApplication::setActiveWindow(m_Frame.get());
    Type(m_pTrv->GetpEditFlow(), QStringLiteral("0.2"));
    // Once a flow is typed, the data taken over no longer belongs to it and goes back to its
    // defaults as a whole.
    EXPECT_EQ(m_pTrv->GetRadInfos(), RadInfos());
}

TEST_F(IndSelTrvTest, TakenOverDataWithoutDpFillsTheFlowAloneAndUnchecksTheBox)
{
    ChoosePresettableTV();
    // Checked beforehand, so that the unchecked box below is the work of the copy.
    CheckDp(true);
    m_pTrv->OnBnClickedRadSizing();
    CDlgSizeRad* sizing = m_pTrv->GetpDlgSizeRad();
    // Switches the available Dp off in the tool before the example is computed, so its results
    // carry none.
    sizing->GetpCheckDp()->click();
    SizeTheExampleRadiator(sizing);
    sizing->GetpButton(CDlgSizeRad::IDC_BUTTON_COPY)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pTrv->GetpGroupDp()->GetCheck(), CXGroupBox::BST_UNCHECKED);
    // The flow the tool computed, not the rounded text the edit shows of it.
    sSizeRadResults r;
    sizing->GetResults(&r);
    // Compared for exact equality on purpose: a flow read back from the rounded text would differ
    // in its last digits.
    EXPECT_EQ(m_pTrv->GetFlow(), r.q);
    EXPECT_NEAR(m_pTrv->GetFlow() * 3.6e6, 36.74, 1);
    EXPECT_FALSE(m_pTrvView->GetSupplyNames().isEmpty());
}

// ---- Nothing fits ---------------------------------------------------------------------------

namespace {

using TrvNoDevAnswer = NoDevAnswerer<CDlgNoDevTrvFound>;

} // namespace

TEST_F(IndSelTrvTest, WhenTheConnectionFitsNotTheNoDeviceDialogOffersTheFamilysOthers)
{
    ChoosePresettableTV();
    ChooseID(Trv::IDC_COMBORVFAMILY, QStringLiteral("NOTHING_ID"));
    // A connection and a flow for which the family has valves of other connections only.
    QString connection, flow;
    // Searches through the dialog itself, so the flow found is certain to bring up the
    // alternatives. The empty ID is the all-connections item, which cannot miss for its
    // connection, and is skipped.
    for (const QString& ID : ItemIDs(Combo(Trv::IDC_COMBOCONNECT))) {
        if (ID.isEmpty())
            continue;
        for (const char* q : {"0.02", "0.1", "0.3", "0.6", "1.2"}) {
            ChooseID(Trv::IDC_COMBOCONNECT, ID);
            // A new one for each flow, so that its counter covers this suggestion alone. Having no
            // script, it cancels the dialog.
            TrvNoDevAnswer probe;
            probe.Arm();
            SuggestWith(QString::fromLatin1(q));
            QCoreApplication::processEvents();
            // Both loops stop at the first hit, which leaves the dialog just as the cancelled one
            // left it. The two checks after the search depend on that.
            if (probe.seen == 1) {
                connection = ID;
                flow = QString::fromLatin1(q);
                break;
            }
        }
        if (!connection.isEmpty())
            break;
    }
    ASSERT_FALSE(connection.isEmpty()) << "no connection of the family that misses a flow";
    EXPECT_TRUE(m_pTrvView->IsEmpty()) << "cancelled: nothing shown";
    EXPECT_TRUE(m_Boxes.empty());
    // Accepted on the last connection offered: the combo takes it and the suggestion follows.
    TrvNoDevAnswer accept;
    QString taken;
    // Picks the last connection offered and notes its ID for the comparison below. Returning true
    // accepts the dialog.
    accept.script = [&taken](CDlgNoDevTrvFound& dlg) {
        QComboBox* connections = dlg.GetpComboConnect();
        Choose(connections, connections->count() - 1);
        taken = ItemIDs(connections).back();
        return true;
    };
    accept.Arm();
    SuggestWith(flow);
    // Two rounds, because the accepted choice is followed by a suggestion of its own.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(accept.seen, 1);
    // The offer must not lead back to the connection that had just failed.
    EXPECT_NE(taken, connection);
    EXPECT_EQ(Combo(Trv::IDC_COMBOCONNECT)->GetCBCurSelIDPtr().ID, taken);
    EXPECT_FALSE(m_pTrvView->GetSupplyNames().isEmpty());
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(IndSelTrvTest, NoValveOfTheFamilyAtAllIsSaidSo)
{
    TrvNoDevAnswer none;
    // Armed before the suggestion to count alternatives that should not come up: when no
    // connection of the family helps, a message takes their place.
    none.Arm();
    ChoosePresettableTV();
    SuggestWith(QStringLiteral("500"));
    EXPECT_EQ(AskedIds(), QList<int>{22030});
    // Gives a late dialog the chance to appear before the counter is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(none.seen, 0);
    EXPECT_TRUE(m_pTrvView->IsEmpty());
}
