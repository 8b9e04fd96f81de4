// The combined Dp controller and balancing-control valve dialog over the shipped KD valves: the
// path of a new user (suggest, select, store, edit), the criteria cascade and its PN tail, the set
// option, the Dp to stabilise, the fail-safe list and the remembered choices.
#include "dpcbcv_support.h"

#include "core/appservices.h"
#include "project/indselparameter.h"

#include <QLabel>

// The helpers play the user's steps on the dialog and its view and change the catalogue for the
// criteria tests. They rely on the valves coming in order of size, smallest first.
class IndSelDpcbcvDialogTest : public IndSelDpcbcvTest {
protected:
    // The valve of the view's first row chosen with an actuator, then Select (the confirmation
    // is confirmed); false when Select stayed disabled.
    bool SelectFirst()
    {
        // The row comes first, because the shut-off and actuator sheets asked about next belong to
        // the valve selected here.
        m_pDpcbcvView->SelectRow(0);
        // "With VRS" wants its shut-off valve too.
        if (m_pDpcbcvView->GetShutoffSheet() && !m_pDpcbcvView->GetSelectedShutoffValve())
            m_pDpcbcvView->SelectShutoffRow(0);
        // Some selections are complete without an actuator. The sheet is clicked just when
        // something is still missing and the first actuator has a row; a negative row means that
        // there is none to click.
        if (!m_pDpcbcvView->IsProductSelected() && m_pDpcbcvView->GetActuatorRow(0) >= 0)
            m_pDpcbcvView->OnCellClicked(
                m_pDpcbcvView->Sheets().GetSheetDescription(CRViewSSelCtrl::kActuatorSheet),
                CRViewSSelCtrl::ActColName, m_pDpcbcvView->GetActuatorRow(0));
        // The button's state is the dialog's own verdict on whether the selection is complete, so
        // a false result means that a part was still missing.
        if (!m_pDpcbcv->GetpButtonSelect()->isEnabled())
            return false;
        // True says that Select was clicked, not that a record was stored: it is returned as well
        // when a test cancels the confirmation.
        m_pDpcbcv->GetpButtonSelect()->click();
        return true;
    }
    // Half the valves (the larger ones) of another family, read by the cascade again: the family
    // combo offers All and two families.
    void TwoFamilies(const char* otherFamily = "FAM_BCV_KB")
    {
        // With an odd count the other family gets the extra valve: of five valves, indexes 2 to 4
        // change and 0 and 1 keep theirs. The dialog is shown again at the end, since its combos
        // hold what the cascade read before.
        const std::vector<CDB_ControlValve*> valves = Dpcbcvs();
        for (std::size_t i = valves.size() / 2; i < valves.size(); ++i)
            SetFamily(valves[i], otherFamily);
        ShowDpcbcv();
    }
    // The family of the smaller valves, which fit the flows of these tests.
    void ChooseShippedFamily()
    {
        CCriteriaComboBox* family = m_pDpcbcv->GetpComboFamily();
        const int at = m_pDpcbcv->GetComboHelper()->SelectItemByID(family, QStringLiteral("FAM_DPCBCV_KD"));
        // Index 0 is the all item and a negative index means not found, so anything above 0 is a
        // real family. Choose then runs the cascade as a user's choice would.
        ASSERT_GT(at, 0);
        Choose(family, at);
    }
    // Null when the project has no such object or it is of another class, so callers check it
    // before reading a field.
    CDS_IndSelParameter* Parameters() const
    {
        return dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    }
};

// The steps build on each other: the record stored in the first part is the one edited and applied
// later, and the inputs are changed in between so that their return can only come from the record.
TEST_F(IndSelDpcbcvDialogTest, ANewUserSuggestsSelectsStoresAndEditsAValve)
{
    EXPECT_EQ(m_pDpcbcv->GetDlgCaption(), QStringLiteral("Combined Dp controller and bal. & ctrl. valve"));
    EXPECT_EQ(m_pDpcbcv->GetpEditDpToStabilize()->text(), AppServices().LoadLocalizedString(21497));
    // This kind has no plain Dp edit; the Dp to stabilise is its own group with its own tick.
    EXPECT_EQ(m_pDpcbcv->GetpEditDp(), nullptr);
    // 20 kPa in Pa, the unit of a new project; with the shut-off valve.
    TypeDpToStabilize(QStringLiteral("20000"));
    m_pDpcbcv->GetpCheckWithVRS()->click();
    const QStringList names = DpcbcvSuggestFor(QStringLiteral("1"));
    ASSERT_FALSE(names.isEmpty());
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_TRUE(m_pDpcbcvView->inputs.bDpToStabilizeChecked);
    EXPECT_DOUBLE_EQ(m_pDpcbcvView->inputs.dDpToStabilize, 20000.0);
    EXPECT_TRUE(m_pDpcbcvView->inputs.bWithVRS);
    // Read before selecting, because the same state is compared with what the view received and
    // with what the record stored.
    const bool set = m_pDpcbcv->IsSelectAsPackageChecked();
    EXPECT_EQ(m_pDpcbcvView->lastKindOption, set);
    ASSERT_TRUE(SelectFirst());
    std::vector<CDS_SSelDpCBCV*> records = DpcbcvRecords();
    ASSERT_EQ(records.size(), 1u);
    CDS_SSelDpCBCV* record = records.front();
    // The record keeps the flow in m3/s, so 1 m3/h is stored as about 0.000278 and has to be
    // multiplied by 3600. The tolerance covers the rounding of this conversion.
    EXPECT_NEAR(record->GetQ() * 3600.0, 1.0, 1e-6);
    EXPECT_DOUBLE_EQ(record->GetDpToStabilize(), 20000.0);
    EXPECT_EQ(record->GetWithSV(), 1);
    EXPECT_EQ(record->IsSelectedAsAPackage(false), set);
    EXPECT_EQ(record->GetTypeIDPtr().ID, QStringLiteral("DPCBCVTYPE_STD"));
    EXPECT_NE(record->GetProductIDPtr().MP, nullptr);
    EXPECT_FALSE(m_pDpcbcv->IsEditMode());

    // Other inputs, then the stored one is edited: every input comes back, "Apply", Suggest.
    m_pDpcbcv->GetpGroupDpToStabilize()->GetTitleControl()->click();
    m_pDpcbcv->GetpCheckWithVRS()->click();
    Type(m_pDpcbcv->GetpEditFlow(), QStringLiteral("2"));
    // Taken before the edit is posted, so that a Suggest started by it shows as a higher count.
    const int suggests = m_pDpcbcvView->suggests;
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELDPCBCV, record->GetID());
    // This round delivers the posted edit and the inputs are checked after it; the round further
    // down lets the Suggest follow.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), CDlgIndSelDpCBCV::kKind);
    EXPECT_TRUE(m_pDpcbcv->IsEditMode());
    EXPECT_EQ(m_pDpcbcv->GetpButtonSelect()->text(), QStringLiteral("Apply"));
    EXPECT_NEAR(m_pDpcbcv->GetFlow() * 3600.0, 1.0, 1e-6);
    EXPECT_EQ(m_pDpcbcv->GetpGroupDpToStabilize()->GetCheck(), CXGroupBox::BST_CHECKED);
    EXPECT_DOUBLE_EQ(m_pDpcbcv->GetDpToStabilize(), 20000.0);
    EXPECT_TRUE(m_pDpcbcv->GetpCheckWithVRS()->isChecked());
    QCoreApplication::processEvents();
    EXPECT_GT(m_pDpcbcvView->suggests, suggests);
    EXPECT_FALSE(m_pDpcbcvView->GetNames().isEmpty());

    // Apply confirmed: one record still, edit mode left, and the dialog suggests again.
    ASSERT_TRUE(SelectFirst());
    // Apply writes to the edited record. A second record here would mean that the edit was stored
    // as a new selection.
    EXPECT_EQ(DpcbcvRecords().size(), 1u);
    EXPECT_FALSE(m_pDpcbcv->IsEditMode());
    const int afterApply = m_pDpcbcvView->suggests;
    QCoreApplication::processEvents();
    EXPECT_GT(m_pDpcbcvView->suggests, afterApply);
}

TEST_F(IndSelDpcbcvDialogTest, CancellingTheConfirmationOfANewSelectionLeavesNoRecord)
{
    // Installed before the selection, as the confirmation opens inside the click on Select, and
    // the hook presses Cancel there.
    CScopedConfSelShown cancel([](CDlgConfSel& dlg) { dlg.GetpButtonCancel()->click(); });
    ASSERT_FALSE(DpcbcvSuggestFor(QStringLiteral("1")).isEmpty());
    ASSERT_TRUE(SelectFirst());
    EXPECT_TRUE(DpcbcvRecords().empty());
    // The table is checked directly too: its first entry must be empty, so nothing was left behind
    // that the list of records might not show.
    CTable* table = DpcbcvTable();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->GetFirst().MP);
}

TEST_F(IndSelDpcbcvDialogTest, AnotherTypeResetsEveryLowerComboAndDisablesSelect)
{
    // The larger half of another type and family.
    const std::vector<CDB_ControlValve*> valves = Dpcbcvs();
    // The larger half gets another type, and the smaller half alternates between two families.
    // With six valves, 3 to 5 change type, 0 and 2 keep the shipped family and 1 gets the other,
    // so the first type still offers two families.
    for (std::size_t i = valves.size() / 2; i < valves.size(); ++i) {
        SetDpcbcvType(valves[i], "BCVTYPE_STD");
        SetFamily(valves[i], "FAM_BCV_KB");
    }
    for (std::size_t i = 0; i < valves.size() / 2; ++i)
        SetFamily(valves[i], i % 2 ? "FAM_BCV_KB" : "FAM_DPCBCV_KD");
    ShowDpcbcv();
    CCriteriaComboBox* type = m_pDpcbcv->GetpComboType();
    ASSERT_GE(type->count(), 2);
    CCriteriaComboBox* family = m_pDpcbcv->GetpComboFamily();
    ASSERT_GE(family->count(), 3) << "All and two families";
    // A family other than the all item is set, otherwise its reset to index 0 could not be seen.
    Choose(family, 2);
    ASSERT_FALSE(DpcbcvSuggestFor(QStringLiteral("0.5")).isEmpty());
    m_pDpcbcvView->SelectRow(0);
    // Picks whichever of the first two types is not current, so the test does not depend on which
    // one the dialog starts with.
    Choose(type, type->currentIndex() == 0 ? 1 : 0);
    // The combos are of different classes; the casts to their common base give the braced list one
    // element type.
    for (QComboBox* combo : {static_cast<QComboBox*>(m_pDpcbcv->GetpComboCtrlType()),
                             static_cast<QComboBox*>(m_pDpcbcv->GetpComboFamily()),
                             static_cast<QComboBox*>(m_pDpcbcv->GetpComboMaterial()),
                             static_cast<QComboBox*>(m_pDpcbcv->GetpComboConnect()),
                             static_cast<QComboBox*>(m_pDpcbcv->GetpComboVersion()),
                             static_cast<QComboBox*>(m_pDpcbcv->GetpComboPN())})
        EXPECT_EQ(combo->currentIndex(), 0) << combo->objectName().toStdString();
    // The results and the selected row belonged to the old type, so they go and Select is closed
    // until a new choice is made.
    EXPECT_FALSE(m_pDpcbcv->GetpButtonSelect()->isEnabled());
    EXPECT_TRUE(m_pDpcbcvView->GetNames().isEmpty());
}

TEST_F(IndSelDpcbcvDialogTest, APNChangeRefillsTheSetOptionAndActuatorsButNoCriterion)
{
    TwoFamilies();
    CCriteriaComboBox* family = m_pDpcbcv->GetpComboFamily();
    ChooseShippedFamily();
    const int familyAt = family->currentIndex();
    const QString chosen = m_pDpcbcv->GetComboHelper()->GetSelID(family);
    CExtComboBox* power = m_pDpcbcv->GetpComboPowerSupply();
    ASSERT_GE(power->count(), 2);
    // The last power supply is chosen so that the refill from scratch shows as a return to index
    // 0.
    Choose(power, power->count() - 1);
    // The catalogue changes after the cascade read it: only the set option sees it.
    for (CDB_ControlValve* v : Dpcbcvs())
        SetPartOfSet(v, 3);
    ASSERT_FALSE(DpcbcvSuggestFor(QStringLiteral("0.5")).isEmpty());
    // The PN already selected is chosen again: the handler runs on the choice itself, not on a
    // change of value. It reads the set option from the catalogue anew and leaves the criteria
    // above the PN alone.
    Choose(m_pDpcbcv->GetpComboPN(), m_pDpcbcv->GetpComboPN()->currentIndex());
    EXPECT_EQ(m_pDpcbcv->GetComboHelper()->GetSelID(family), chosen);
    EXPECT_EQ(family->currentIndex(), familyAt);
    EXPECT_TRUE(m_pDpcbcv->GetpCheckSet()->isChecked()) << "valves preferred as sets";
    EXPECT_EQ(power->currentIndex(), 0) << "refilled from scratch";
    // The PN choice also drops the results of the Suggest above.
    EXPECT_TRUE(m_pDpcbcvView->GetNames().isEmpty());
    EXPECT_FALSE(m_pDpcbcv->GetpButtonSelect()->isEnabled());
}

TEST_F(IndSelDpcbcvDialogTest, GivingUpAPreferredSetAsksAndNoKeepsTheSetAndResults)
{
    const std::vector<CDB_ControlValve*> valves = Dpcbcvs();
    // Set before the dialog is shown, so that the cascade reads the valves as preferred in sets
    // and ticks the option by itself.
    for (CDB_ControlValve* v : valves)
        SetPartOfSet(v, 3);
    TwoFamilies();
    QAbstractButton* set = m_pDpcbcv->GetpCheckSet();
    ASSERT_TRUE(set->isChecked());
    ChooseShippedFamily();
    const int familyAt = m_pDpcbcv->GetpComboFamily()->currentIndex();
    const QStringList shown = DpcbcvSuggestFor(QStringLiteral("0.5"));
    ASSERT_FALSE(shown.isEmpty());
    // The question comes up inside the click, so its answer has to be waiting. After No the box
    // must be ticked again although the click had already toggled it.
    m_Answers = {IDNO};
    set->click();
    EXPECT_EQ(AskedIds(), QList<int>{23710});
    EXPECT_TRUE(set->isChecked());
    EXPECT_EQ(m_pDpcbcvView->GetNames(), shown);
    EXPECT_EQ(m_pDpcbcv->GetpComboFamily()->currentIndex(), familyAt);
    // Yes: the set goes, the criteria below the type return to their first items.
    m_Answers = {IDYES};
    set->click();
    // The boxes are not cleared between the two clicks, so the list holds both questions.
    EXPECT_EQ(AskedIds(), (QList<int>{23710, 23710}));
    EXPECT_FALSE(set->isChecked());
    EXPECT_TRUE(m_pDpcbcvView->GetNames().isEmpty());
    EXPECT_EQ(m_pDpcbcv->GetpComboFamily()->currentIndex(), 0);
    EXPECT_EQ(m_pDpcbcv->GetpComboCtrlType()->currentIndex(), 0);
}

// The edit has two faces. Unticked it shows a placeholder, is read-only and disabled, and the
// value counts as 0; ticked it is empty, open for input and holds the focus.
TEST_F(IndSelDpcbcvDialogTest, TheDpToStabiliseUntickedReadsUnknownAndTickedEmptiesAndFocuses)
{
    CXGroupBox* box = m_pDpcbcv->GetpGroupDpToStabilize();
    CExtEdit* edit = m_pDpcbcv->GetpEditDpToStabilize();
    ASSERT_EQ(box->GetCheck(), CXGroupBox::BST_UNCHECKED);
    EXPECT_EQ(edit->text(), AppServices().LoadLocalizedString(21497));
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(m_pDpcbcv->GetpStaticDpToStabilizeUnit()->isEnabled());
    TypeDpToStabilize(QStringLiteral("30000"));
    EXPECT_DOUBLE_EQ(m_pDpcbcv->GetDpToStabilize(), 30000.0);
    box->GetTitleControl()->click();
    EXPECT_EQ(edit->text(), AppServices().LoadLocalizedString(21497));
    EXPECT_EQ(m_pDpcbcv->GetDpToStabilize(), 0.0);
    box->GetTitleControl()->click();
    // Ticking again does not bring the 30000 back: the value was dropped when the group was
    // unticked.
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(m_pDpcbcv->GetpStaticDpToStabilizeUnit()->isEnabled());
}

TEST_F(IndSelDpcbcvDialogTest, ADpToStabiliseThatIsNoPositiveValueCountsAsNoneAtSuggest)
{
    // As typed, or pasted past the edit's own checks.
    for (const char* text : {"0", "-5", "abc", ""}) {
        SCOPED_TRACE(text);
        TypeDpToStabilize(QStringLiteral("20000"));
        // setText does not pass through the key handling of the edit, which is how text that could
        // not be typed gets in.
        m_pDpcbcv->GetpEditDpToStabilize()->setText(QString::fromLatin1(text));
        EXPECT_FALSE(m_pDpcbcv->ReadDpToStabilize());
        EXPECT_EQ(m_pDpcbcv->GetDpToStabilize(), 0.0);
        // A bad Dp does not stop the Suggest. The group is unticked instead and the view is told
        // that no Dp was given, so it cannot work with a 0 as if it had been entered.
        ASSERT_FALSE(DpcbcvSuggestFor(QStringLiteral("1")).isEmpty());
        EXPECT_EQ(m_pDpcbcv->GetpGroupDpToStabilize()->GetCheck(), CXGroupBox::BST_UNCHECKED);
        EXPECT_EQ(m_pDpcbcv->GetpEditDpToStabilize()->text(), AppServices().LoadLocalizedString(21497));
        EXPECT_FALSE(m_pDpcbcvView->inputs.bDpToStabilizeChecked);
    }
    // No flow: 21589 and nothing suggested.
    EXPECT_TRUE(DpcbcvSuggestFor(QStringLiteral("0")).isEmpty());
    // The list covers the whole test, so it also shows that none of the four bad values raised a
    // message.
    EXPECT_EQ(AskedIds(), QList<int>{21589});
}

TEST_F(IndSelDpcbcvDialogTest, EnterInTheDpToStabiliseEditSuggests)
{
    TypeDpToStabilize(QStringLiteral("20000"));
    Type(m_pDpcbcv->GetpEditFlow(), QStringLiteral("1"));
    Type(m_pDpcbcv->GetpEditDpToStabilize(), QStringLiteral("25000"));
    // The count has to rise by exactly one: a key press handled by both the edit and the dialog
    // would suggest twice.
    const int suggests = m_pDpcbcvView->suggests;
    QTest::keyClick(m_pDpcbcv->GetpEditDpToStabilize(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pDpcbcvView->suggests, suggests + 1);
    // The value typed last is used although the focus has not left the edit, so Enter itself has
    // to read it.
    EXPECT_DOUBLE_EQ(m_pDpcbcvView->inputs.dDpToStabilize, 25000.0);
    EXPECT_FALSE(m_pDpcbcvView->GetNames().isEmpty());
}

TEST_F(IndSelDpcbcvDialogTest, TheFailSafeAllItemStandsFirstOnlyOverSeveralValues)
{
    QComboBox* failSafe = m_pDpcbcv->GetpComboFailSafe();
    // The shipped group's actuators have no fail-safe function: one entry, no all item.
    ASSERT_EQ(failSafe->count(), 1);
    EXPECT_NE(failSafe->itemData(0).toInt(), CDlgIndSelDpCBCV::kFailSafeAll);
    EXPECT_FALSE(failSafe->isEnabled());
    // Asking for the all item does not add it: over a single value it would be the same choice
    // twice.
    m_pDpcbcv->FillFailSafeCombo(CDlgIndSelDpCBCV::kFailSafeAll);
    EXPECT_EQ(failSafe->count(), 1);
    // Sold alone too, the yoke actuators with a spring return give more.
    for (CDB_ControlValve* v : Dpcbcvs()) {
        SetPartOfSet(v, 2);
        // The old group ID is captured in the lambda at this point, before the next statement
        // overwrites it; the undo list can then give every valve its own group back.
        m_Undo.push_back([v, was = v->GetActuatorGroupIDPtr().ID] { v->SetActuatorGroupID(was); });
        v->SetActuatorGroupID(QStringLiteral("ACTGRP_YOKE"));
    }
    ShowDpcbcv();
    if (m_pDpcbcv->GetpCheckSet()->isChecked())
        m_pDpcbcv->GetpCheckSet()->click();
    // At least two fail-safe values and the all item in front of them, and with a real choice the
    // combo is enabled.
    ASSERT_GE(failSafe->count(), 3);
    EXPECT_EQ(failSafe->itemData(0).toInt(), CDlgIndSelDpCBCV::kFailSafeAll);
    EXPECT_TRUE(failSafe->isEnabled());
    const int last = failSafe->itemData(failSafe->count() - 1).toInt();
    // A value in the list is selected by its data. -1 and 7 are not in the list and fall back to
    // the all item at index 0 instead of leaving the combo without a selection.
    const struct {
        int wanted;
        int selected;
    } cases[] = {{last, failSafe->count() - 1}, {CDlgIndSelDpCBCV::kFailSafeAll, 0}, {-1, 0}, {7, 0}};
    for (const auto& c : cases) {
        m_pDpcbcv->FillFailSafeCombo(c.wanted);
        EXPECT_EQ(failSafe->currentIndex(), c.selected) << c.wanted;
    }
    // A stored all item comes back with a new document.
    m_pDpcbcv->SaveSelectionParameters();
    ASSERT_NE(Parameters(), nullptr);
    // The last case left the combo on the all item, so that is what was saved.
    EXPECT_EQ(Parameters()->m_iDpCBCVFailSafeFct, CDlgIndSelDpCBCV::kFailSafeAll);
    // Moved away from the saved choice, so that the return to index 0 has to come from the stored
    // value.
    Choose(failSafe, failSafe->count() - 1);
    ASSERT_EQ(m_pDpcbcv->OnNewDocument(0, 0), 0);
    EXPECT_EQ(failSafe->currentIndex(), 0);
    EXPECT_EQ(m_pDpcbcv->GetSelFailSafe(), CDlgIndSelDpCBCV::kFailSafeAll);
}

TEST_F(IndSelDpcbcvDialogTest, ANewDocumentRestoresTheRememberedChoicesAndCutIDsByPrefix)
{
    // A family ID longer than PARAM_INDSEL keeps.
    TwoFamilies("DROMELFAM_MELTIRO_MRW_P");
    CCriteriaComboBox* family = m_pDpcbcv->GetpComboFamily();
    const int at = m_pDpcbcv->GetComboHelper()->SelectItemByID(family, QStringLiteral("DROMELFAM_MELTIRO_MRW_P"));
    // The ID has 23 characters and the parameter keeps 22 of them, so the stored text lacks the
    // final P.
    ASSERT_GT(at, 0);
    Choose(family, at);
    if (m_pDpcbcv->GetpCheckSet()->isEnabled() && m_pDpcbcv->GetpCheckSet()->isChecked())
        m_pDpcbcv->GetpCheckSet()->click();
    CExtComboBox* power = m_pDpcbcv->GetpComboPowerSupply();
    ASSERT_GE(power->count(), 2);
    // The last of several supplies is taken, and its ID is kept, since the restore is checked by
    // ID and not by position.
    Choose(power, power->count() - 1);
    const QString powerID = power->GetCBCurSelIDPtr().ID;
    TypeDpToStabilize(QStringLiteral("20000"));
    m_pDpcbcv->GetpCheckWithVRS()->click();
    m_pDpcbcv->GetpRadioPower()->click();
    m_pDpcbcv->SaveSelectionParameters();
    CDS_IndSelParameter* p = Parameters();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_DpCBCVFamilyID, QStringLiteral("DROMELFAM_MELTIRO_MRW_"));
    EXPECT_EQ(p->m_iDpCBCVDpToStabilizeChecked, 1);
    EXPECT_EQ(p->m_iDpCBCVWithVRSChecked, 1);
    EXPECT_EQ(p->m_iDpCBCVRadioFlowPowerDT, 1);
    // Without the scheme window the remembered wish for it stays.
    EXPECT_EQ(p->m_iDpCBCVInfoWnd, 1);
    // The box is unticked while the stored wish is 1: saving the box's state here would lose the
    // wish for a window that this dialog cannot show.
    EXPECT_FALSE(m_pDpcbcv->GetpCheckInfoWnd()->isChecked());

    // The choices are undone before the dialog is shown again, so that finding them set proves the
    // restore.
    m_pDpcbcv->GetpCheckWithVRS()->click();
    Choose(family, 0);
    ShowDpcbcv();
    // The cut ID matches no item exactly. The item whose ID begins with it is taken, and the combo
    // then gives the full ID again.
    EXPECT_EQ(m_pDpcbcv->GetComboHelper()->GetSelID(family), QStringLiteral("DROMELFAM_MELTIRO_MRW_P"));
    EXPECT_EQ(power->GetCBCurSelIDPtr().ID, powerID);
    EXPECT_EQ(m_pDpcbcv->GetpGroupDpToStabilize()->GetCheck(), CXGroupBox::BST_CHECKED);
    EXPECT_TRUE(m_pDpcbcv->GetpCheckWithVRS()->isChecked());
    EXPECT_TRUE(m_pDpcbcv->GetpRadioPower()->isChecked());
    EXPECT_EQ(m_pDpcbcv->GetFlowOrPower(), 1);
}

TEST_F(IndSelDpcbcvDialogTest, ARestoreStopsWithoutTheSwitchOrTheParametersAndA2859OfAnotherClassDoesNothing)
{
    // A selection of another class changes nothing.
    IDPTR other;
    // A real object of another selection class is used, so the ID can be found and it is the class
    // that has to turn the edit away.
    ASSERT_TRUE(m_Project.CreateObject(other, QStringLiteral("CDS_SSelPICv")));
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELDPCBCV, other.ID);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_pDpcbcv->IsEditMode());
    // The ignored request must also leave the dialog ready for input, not halfway through loading
    // a record.
    EXPECT_TRUE(m_pDpcbcv->IsInputsReady());
    m_Project.DeleteObject(other, true);
    // Kept to show that the failing restore below leaves the combo filled and does not clear it
    // first.
    const int types = m_pDpcbcv->GetpComboType()->count();
    ASSERT_GT(types, 0);
    // "DpCBCV Used" off: 0 after the base part.
    m_App->SetDpCBCVUsed(false);
    EXPECT_EQ(m_pDpcbcv->OnNewDocument(0, 0), 0);
    // Switched on again, as otherwise the next call would stop at the switch and not reach the
    // missing parameters.
    m_App->SetDpCBCVUsed(true);
    // Without PARAM_INDSEL: -1, the combos as they were.
    IDPTR parameters = m_Project.Get(QStringLiteral("PARAM_INDSEL"));
    ASSERT_TRUE(parameters.MP);
    m_Project.DeleteObject(parameters, true);
    // The two early ends differ in their result: 0 for a kind that is switched off, -1 for
    // parameters that are not there.
    EXPECT_EQ(m_pDpcbcv->OnNewDocument(0, 0), -1);
    EXPECT_EQ(m_pDpcbcv->GetpComboType()->count(), types);
}

TEST_F(IndSelDpcbcvDialogTest, ARegisteredSchemeWindowFollowsItsBoxAndClosesOnItsMessage)
{
    struct Window : IDpCBCVInfoWindow {
        bool HasWindow() const override { return shown; }
        void CreateInfoWindow() override { shown = true; }
        void DestroyInfoWindow() override { shown = false; }
        void Refresh() override { ++refreshes; }
        bool shown = false;
        int refreshes = 0;
    };
    // A plain pointer for looking in: the factory hands the ownership over in a unique_ptr, so it
    // must not be used once the dialog is gone.
    Window* made = nullptr;
    const DpCBCVInfoWindowFactory previous =
        RegisterDpCBCVInfoWindow([&made](CDlgIndSelDpCBCV*) -> std::unique_ptr<IDpCBCVInfoWindow> {
            auto w = std::make_unique<Window>();
            made = w.get();
            return w;
        });
    // The dialog asks the factory while it is constructed, which is why the previous factory can
    // go back right after this line and other dialogs do not get the test's window.
    CDlgIndSelDpCBCV dlg(m_pDpcbcv->parentWidget());
    RegisterDpCBCVInfoWindow(previous);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dlg.GetInfoDlg(), made);
    EXPECT_TRUE(dlg.GetpCheckInfoWnd()->isEnabled());
    // Hidden, nothing shows; shown with the remembered box, the window comes.
    ASSERT_EQ(dlg.OnNewDocument(0, 0), 0);
    EXPECT_TRUE(dlg.GetpCheckInfoWnd()->isChecked());
    EXPECT_FALSE(made->shown);
    m_pDpcbcv->hide();
    dlg.show();
    dlg.UpdateInfoWindow();
    EXPECT_TRUE(made->shown);
    EXPECT_GT(made->refreshes, 0);
    dlg.GetpCheckInfoWnd()->click();
    EXPECT_FALSE(made->shown);
    dlg.GetpCheckInfoWnd()->click();
    EXPECT_TRUE(made->shown);
    // Enter in the window: it goes and the box is unticked.
    CWindowMessage closed(WM_USER_INFOWNDCLOSED, 1, 0);
    // sendEvent delivers at once, so the result can be checked without running the event loop.
    QCoreApplication::sendEvent(&dlg, &closed);
    EXPECT_FALSE(made->shown);
    EXPECT_FALSE(dlg.GetpCheckInfoWnd()->isChecked());
    // Ticked again first, so that there is a window for the deactivation to take down.
    dlg.GetpCheckInfoWnd()->click();
    dlg.OnDeactivateDialog();
    EXPECT_FALSE(made->shown);
    dlg.hide();
}
