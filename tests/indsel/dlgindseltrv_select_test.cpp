// Storing a radiator set from the dialog, editing a stored one and the remembered choices.
#include "trv_support.h"

#include "indsel/dialogs/dlgconfsel.h"
#include "project/indselparameter.h"

// Adds the steps that bring the dialog to a stored set, from which most of the tests below start.
class IndSelTrvSelectTest : public IndSelTrvTest {
protected:
    // Presettable valves without return valve ("Nothing"), 0.1 m3/h and 10 kPa suggested; the
    // first supply valve chosen and Select pressed.
    void SelectPresettableSet()
    {
        // The type is chosen before the return family, and the row before Select. A failing ASSERT
        // leaves this helper alone and not the test that called it, so the tests check the stored
        // sets again themselves.
        ChoosePresettableTV();
        ASSERT_TRUE(ChooseID(CDlgIndSelTrv::IDC_COMBORVFAMILY, QStringLiteral("NOTHING_ID")));
        SuggestWith(QStringLiteral("0.1"), QStringLiteral("10"));
        ASSERT_FALSE(m_pTrvView->GetSupplyNames().isEmpty());
        m_pTrvView->SelectSupplyRow(0);
        // click() does nothing on a disabled button, so without this check a missing record would
        // be hard to explain.
        ASSERT_TRUE(m_pTrv->GetpButtonSelect()->isEnabled());
        m_pTrv->GetpButtonSelect()->click();
    }
};

TEST_F(IndSelTrvSelectTest, ASelectedSetIsStoredWithItsValvesAndChoices)
{
    SelectPresettableSet();
    const std::vector<CDS_SSelRadSet*> sets = RadSets();
    ASSERT_EQ(sets.size(), 1u);
    CDS_SSelRadSet* set = sets.front();
    // Rows count from 1, so the first stored set has index 1.
    EXPECT_EQ(set->GetpSelInfos()->GetRowIndex(), 1);
    // The record keeps the flow in m3/s: 0.1 m3/h is stored as about 2.78e-5. The Dp is kept in
    // Pa, 10 kPa as 10000.
    EXPECT_NEAR(set->GetQ() * 3600.0, 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(set->GetDp(), 10000.0);
    EXPECT_EQ(set->GetRadValveType(), CDlgIndSelTrv::kTypePresettable);
    // Mode 0 goes with "Nothing" as return valve, and so does the null return valve pointer below.
    EXPECT_EQ(set->GetRVMode(), 0);
    EXPECT_NE(set->GetSupplyValveIDPtr().MP, nullptr);
    EXPECT_EQ(set->GetReturnValveIDPtr().MP, nullptr);
    // The item ID at the current index is compared, so the record must hold the entry for
    // "Nothing" itself and not an empty ID.
    EXPECT_EQ(set->GetRVFamilyIDPtr().ID, ItemIDs(Combo(CDlgIndSelTrv::IDC_COMBORVFAMILY))
                                             [Combo(CDlgIndSelTrv::IDC_COMBORVFAMILY)->currentIndex()]);
    EXPECT_EQ(set->GetFamilyIDPtr().ID, Combo(CDlgIndSelTrv::IDC_COMBOFAMILY)->GetCBCurSelIDPtr().ID);
    EXPECT_TRUE(set->GetTypeIDPtr().ID.isEmpty());
    EXPECT_EQ(set->GetPipeSeriesIDPtr().ID, m_pTrv->GetPipeSeriesIDPtr().ID);
    EXPECT_EQ(set->GetActuatorType(), 0);
}

TEST_F(IndSelTrvSelectTest, CancellingTheConfirmationLeavesNoRecordBehind)
{
    QString ID;
    // Answers the confirmation while Select is still running, so it has to be set up before the
    // set is selected and stay in scope until then. The record already exists at that point, which
    // is how its ID can be read.
    CScopedConfSelShown cancel([&ID](CDlgConfSel& dlg) {
        auto* set = dynamic_cast<CDS_SSelRadSet*>(dlg.GetRecord());
        EXPECT_NE(set, nullptr);
        if (set)
            ID = set->GetID();
        // Pressed even when the record is missing, so that a failed check does not leave the
        // dialog waiting.
        dlg.GetpButtonCancel()->click();
    });
    SelectPresettableSet();
    // An ID shows that the confirmation did appear with a record. Without it the two checks below
    // would pass for a set that was never made.
    ASSERT_FALSE(ID.isEmpty());
    EXPECT_EQ(RadSetTable()->GetItemCount(), 0);
    EXPECT_EQ(m_Project.Get(ID).MP, nullptr);
}

TEST_F(IndSelTrvSelectTest, EditingAStoredSetRestoresItAndSuggests)
{
    SelectPresettableSet();
    ASSERT_EQ(RadSets().size(), 1u);
    CDS_SSelRadSet* set = RadSets().front();
    // Copied before the dialog moves on, to compare with what the combo shows after the restore.
    const QString family = set->GetFamilyIDPtr().ID;
    // The dialog moves on: standard valves, a return valve family, no Dp, another flow.
    ChooseType(CDlgIndSelTrv::kTypeStandard);
    ASSERT_FALSE(ChooseReturnFamily().isEmpty());
    // Every value changed here differs from the stored one, so the checks below cannot pass on
    // leftovers of the first selection.
    CheckDp(false);
    Type(m_pTrv->GetpEditFlow(), QStringLiteral("0.3"));
    // The message is posted, not sent, so nothing has changed yet when this returns. Handling it
    // posts the Suggest in turn, hence the two rounds of events.
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELTRV, set->GetID());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pTrv->GetRadiatorValveType(), CDlgIndSelTrv::kTypePresettable);
    // The valve type constants double as combo indexes, so one constant serves for both checks.
    EXPECT_EQ(m_pTrv->GetpComboValveType()->currentIndex(), CDlgIndSelTrv::kTypePresettable);
    EXPECT_EQ(Combo(CDlgIndSelTrv::IDC_COMBOFAMILY)->GetCBCurSelIDPtr().ID, family);
    EXPECT_EQ(m_pTrv->GetRVMode(), 0);
    EXPECT_EQ(Combo(CDlgIndSelTrv::IDC_COMBORVFAMILY)->GetCBCurSelIDPtr().ID, set->GetRVFamilyIDPtr().ID);
    EXPECT_EQ(m_pTrv->GetpGroupDp()->GetCheck(), CXGroupBox::BST_CHECKED);
    EXPECT_DOUBLE_EQ(m_pTrv->GetDpValue(), 10000.0);
    EXPECT_NEAR(m_pTrv->GetFlow() * 3600.0, 0.1, 1e-9);
    EXPECT_TRUE(m_pTrv->IsEditMode());
    EXPECT_EQ(m_pTrv->GetpButtonSelect()->text(), QStringLiteral("Apply"));
    // The posted Suggest ran: the stored valves are chosen again.
    EXPECT_FALSE(m_pTrvView->GetSupplyNames().isEmpty());
    EXPECT_TRUE(m_pTrvView->IsProductSelected());
    // Apply changes the same record.
    m_pTrv->GetpButtonSelect()->click();
    // Still one set, so Apply wrote into the edited record instead of adding a second, and it
    // ended the edit mode.
    EXPECT_EQ(RadSets().size(), 1u);
    EXPECT_FALSE(m_pTrv->IsEditMode());
}

TEST_F(IndSelTrvSelectTest, EditingAStoredInsertSetShowsTheInsertChoices)
{
    ChooseType(CDlgIndSelTrv::kTypeInsert);
    // Index 1 is "Other insert", which is described by its Kv instead of a catalogue entry.
    Choose(m_pTrv->GetpComboInsert(), 1);
    Type(m_pTrv->GetpEditKv(), QStringLiteral("1.5"));
    // No Dp is given, so the one of the insert follows from its Kv. At 1000 kg/m3, 0.1 m3/h
    // through Kv 1.5 takes 1000 * (1 / 1.5)^2, about 444 Pa.
    SuggestWith(QStringLiteral("0.1"));
    ASSERT_FALSE(m_pTrvView->GetReturnNames().isEmpty());
    // The "Other insert" needs no row: Select is offered at once.
    ASSERT_TRUE(m_pTrv->GetpButtonSelect()->isEnabled());
    m_pTrv->GetpButtonSelect()->click();
    ASSERT_EQ(RadSets().size(), 1u);
    CDS_SSelRadSet* set = RadSets().front();
    EXPECT_TRUE(set->IsInsertInKv());
    EXPECT_DOUBLE_EQ(set->GetInsertKv(), 1.5);
    EXPECT_EQ(set->GetInsertName(), QStringLiteral("Other insert"));
    EXPECT_EQ(set->GetRVMode(), 0);
    EXPECT_GT(set->GetSupplyValveDp(), 0.0);
    // Moves away from the inserts first, so that the edit has to bring their controls back.
    ChooseType(CDlgIndSelTrv::kTypeStandard);
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELTRV, set->GetID());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pTrv->GetpComboValveType()->currentIndex(), CDlgIndSelTrv::kTypeInsert);
    EXPECT_EQ(m_pTrv->GetpComboInsert()->currentText(), QStringLiteral("Other insert"));
    EXPECT_TRUE(Shown(CDlgIndSelTrv::IDC_EDITKV));
    EXPECT_DOUBLE_EQ(m_pTrv->GetInsertKv(), 1.5);
    EXPECT_FALSE(m_pTrvView->GetReturnNames().isEmpty());
}

TEST_F(IndSelTrvSelectTest, ANewDocumentRestoresTheRememberedChoicesWithTheDpUnchecked)
{
    ChooseType(CDlgIndSelTrv::kTypePresettable);
    // The last family is taken, since the first could come back merely as the default of a
    // refilled combo.
    const QString family = ItemIDs(Combo(CDlgIndSelTrv::IDC_COMBOFAMILY)).back();
    ChooseID(CDlgIndSelTrv::IDC_COMBOFAMILY, family);
    ChooseID(CDlgIndSelTrv::IDC_COMBORVFAMILY, QStringLiteral("NOTHING_ID"));
    m_pTrv->GetpRadioElectro()->click();
    CheckDp(true);
    // Has to run before the dialog moves on, as it writes the choices of this moment to the
    // PARAM_INDSEL record.
    m_pTrv->SaveSelectionParameters();
    auto* p = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_iTrvRadiatorValveType, CDlgIndSelTrv::kTypePresettable);
    EXPECT_EQ(p->m_TrvRVFamilyID, QStringLiteral("NOTHING_ID"));
    EXPECT_EQ(p->m_iTrvRVMode, 0);
    // The dialog moves on; a new document brings the remembered choices back.
    ChooseType(CDlgIndSelTrv::kTypeStandard);
    ChooseReturnFamily();
    // Sent and not posted, so the dialogs have handled it on return. The events after it run
    // whatever they posted.
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pTrv->GetpComboValveType()->currentIndex(), CDlgIndSelTrv::kTypePresettable);
    // The ID is expected back with at most its first 23 characters; a shorter one is compared
    // whole.
    EXPECT_EQ(Combo(CDlgIndSelTrv::IDC_COMBOFAMILY)->GetCBCurSelIDPtr().ID, family.left(23));
    EXPECT_EQ(Combo(CDlgIndSelTrv::IDC_COMBORVFAMILY)->currentText(), QStringLiteral("Nothing"));
    EXPECT_EQ(m_pTrv->GetRVMode(), 0);
    // The box was checked when the choices were saved, so it is switched off on purpose and not
    // for want of a stored value.
    EXPECT_EQ(m_pTrv->GetpGroupDp()->GetCheck(), CXGroupBox::BST_UNCHECKED);
    EXPECT_TRUE(m_pTrv->GetpRadioElectro()->isChecked()) << "the actuator kind stays as it was";
}
