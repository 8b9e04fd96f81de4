// Storing a balancing valve from the dialog and editing a stored one: the confirmation's two
// answers, numbering, the edit message by ID, Apply and Cancel, the remembered criteria.
#include "indsel_support.h"

#include "indsel/dialogs/dlgconfsel.h"
#include "project/indselparameter.h"
#include "project/ssel.h"
#include "ui/ribbonex.h"

namespace {

// The balancing-valve records of the table, in table order.
std::vector<CDS_SSelBv*> Records(CTable* table)
{
    // The records stay with the table; the vector only holds pointers, valid while the records
    // exist. The table keeps the place of the walk itself, as GetNext takes no position, and rows
    // of other classes are skipped by the cast.
    std::vector<CDS_SSelBv*> records;
    for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext())
        if (auto* r = dynamic_cast<CDS_SSelBv*>(p.MP))
            records.push_back(r);
    return records;
}

} // namespace

// Adds the whole way from a flow to the pressed Select button. An ASSERT inside SelectFirst leaves
// only that helper and not the calling test, so the tests check the table or the captured ID
// afterwards.
class IndSelBvSelectTest : public IndSelBvTest {
protected:
    // Suggests for the flow, chooses the first row and presses Select.
    void SelectFirst(const QString& flowText)
    {
        ASSERT_FALSE(SuggestFor(flowText).isEmpty());
        // Select is enabled only once a row is chosen, so the row comes before the button.
        m_pView->SelectRow(0);
        ASSERT_TRUE(m_pDlg->GetpButtonSelect()->isEnabled());
        m_pDlg->GetpButtonSelect()->click();
    }
};

// The record exists while the confirmation is open and must be gone after Cancel, both from the
// table's count and from the project's lookup by ID.
TEST_F(IndSelBvSelectTest, CancellingTheConfirmationLeavesNoRecordBehind)
{
    const int before = BvTable()->GetItemCount();
    QString ID;
    // The hook has to be in scope before SelectFirst, since the confirmation opens inside the
    // Select click. It copies the ID, because the record itself does not outlive the cancelled
    // dialog.
    CScopedConfSelShown cancel([&ID](CDlgConfSel& dlg) {
        EXPECT_NE(dlg.GetSSelBv(), nullptr);
        if (dlg.GetSSelBv())
            ID = dlg.GetSSelBv()->GetID();
        dlg.GetpButtonCancel()->click();
    });
    SelectFirst(QStringLiteral("1"));
    // The ID starts empty, so a filled one proves that the hook ran with a record. Without this
    // the lookup below would prove nothing.
    ASSERT_FALSE(ID.isEmpty());
    EXPECT_EQ(BvTable()->GetItemCount(), before);
    EXPECT_EQ(m_Project.Get(ID).MP, nullptr);
}

TEST_F(IndSelBvSelectTest, ConfirmedSelectionsAreStoredAndNumberedInTurn)
{
    SelectFirst(QStringLiteral("1"));
    SelectFirst(QStringLiteral("2"));
    const std::vector<CDS_SSelBv*> records = Records(BvTable());
    ASSERT_EQ(records.size(), 2u);
    std::vector<int> rows;
    for (CDS_SSelBv* r : records)
        rows.push_back(r->GetpSelInfos()->GetRowIndex());
    // Sorted, so the check does not depend on the order of the records in the table: the rows must
    // be 1 and 2, without a gap or a repeat.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int>{1, 2}));
    // What the dialog and the view wrote.
    CDS_SSelBv* first = records.front()->GetQ() < records.back()->GetQ() ? records.front() : records.back();
    // The stored flow is in cubic metres per second. A typed 1 m3/h is stored as 1/3600, and times
    // 3600 gives 1 again, within rounding.
    EXPECT_NEAR(first->GetQ() * 3600.0, 1.0, 1e-6);
    EXPECT_EQ(first->GetFlowDef(), 0);
    EXPECT_EQ(first->GetTypeIDPtr().ID, QStringLiteral("RVTYPE_BV"));
    // The family combo stood on its all item, so no family is stored. The Dp below was unknown and
    // is stored as 0.
    EXPECT_TRUE(first->GetFamilyIDPtr().ID.isEmpty());
    EXPECT_EQ(first->GetPipeSeriesIDPtr().ID, m_pDlg->GetPipeSeriesIDPtr().ID);
    EXPECT_NE(first->GetProductIDPtr().MP, nullptr);
    EXPECT_EQ(first->GetDp(), 0.0);
}

// Stores a valve, moves the project away from it, then opens it by message and applies a new flow.
// The record pointer is kept throughout, to tell a change in place from a replacement.
TEST_F(IndSelBvSelectTest, EditingAStoredValveRestoresItAndApplyChangesTheSameRecord)
{
    CDS_WaterCharacteristic* wc = ProjectFluid();
    // Read before the valve is stored, because this is the temperature that editing must bring
    // back after the project's fluid has been warmed by 40.
    const double storedTemperature = wc->GetpWC()->GetTemp();
    SelectFirst(QStringLiteral("1"));
    ASSERT_EQ(BvTable()->GetItemCount(), 1);
    CDS_SSelBv* record = Records(BvTable()).front();
    // The project moves on: another fluid, another flow, batch mode.
    wc->SetTemp(storedTemperature + 40.0);
    wc->UpdateFluidProps(storedTemperature + 40.0);
    Type(m_pDlg->GetpEditFlow(), QStringLiteral("3"));
    // Batch mode is switched on where it is available, so that the edit message has to leave it.
    if (m_Frame->IsBatchSelectionAvailable())
        m_Frame->SetBatchMode(true);
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELBV, record->GetID());
    // Two rounds of events: one for the posted edit message and one for the Suggest which that
    // message posts in turn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_Frame->IsBatchMode());
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), 0);
    EXPECT_EQ(wc->GetpWC()->GetTemp(), storedTemperature);
    EXPECT_TRUE(m_pDlg->IsEditMode());
    EXPECT_EQ(m_pDlg->GetpButtonSelect()->text(), QStringLiteral("Apply"));
    EXPECT_TRUE(m_pDlg->GetpButtonCancel()->isVisible());
    EXPECT_EQ(m_pDlg->GetpButtonCancel()->text(), QStringLiteral("Cancel"));
    // The flow is the stored 1 m3/h again, not the 3 typed in the meantime.
    EXPECT_NEAR(m_pDlg->GetFlow() * 3600.0, 1.0, 1e-6);
    // The posted Suggest ran, with the stored valve chosen.
    EXPECT_FALSE(m_pView->IsEmpty());
    // Apply: the same record takes the new flow; nothing is inserted.
    Type(m_pDlg->GetpEditFlow(), QStringLiteral("1.5"));
    m_pDlg->GetpButtonSuggest()->click();
    // The new suggestions need a chosen row before the button, now reading Apply, can be pressed.
    m_pView->SelectRow(0);
    m_pDlg->GetpButtonSelect()->click();
    EXPECT_EQ(BvTable()->GetItemCount(), 1);
    // The same pointer and an unchanged count show that Apply wrote into the stored record.
    EXPECT_EQ(Records(BvTable()).front(), record);
    EXPECT_NEAR(record->GetQ() * 3600.0, 1.5, 1e-6);
    EXPECT_FALSE(m_pDlg->IsEditMode());
    EXPECT_EQ(m_pDlg->GetpButtonSelect()->text(), QStringLiteral("Select"));
}

TEST_F(IndSelBvSelectTest, CancelWhileEditingReturnsToSelectAndSuggestsAgain)
{
    SelectFirst(QStringLiteral("1"));
    CDS_SSelBv* record = Records(BvTable()).front();
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELBV, record->GetID());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_pDlg->IsEditMode());
    // The count is taken just before Cancel, so resets caused by opening the record do not enter
    // the comparison.
    const int resets = m_pView->resets;
    m_pDlg->GetpButtonCancel()->click();
    EXPECT_FALSE(m_pDlg->IsEditMode());
    EXPECT_EQ(m_pDlg->GetpButtonSelect()->text(), QStringLiteral("Select"));
    // Cancel leaves no row chosen, so the button reads Select again but stays disabled until one
    // is.
    EXPECT_FALSE(m_pDlg->GetpButtonSelect()->isEnabled());
    EXPECT_FALSE(m_pDlg->GetpButtonCancel()->isVisible());
    // The new Suggest is posted and runs only when events are processed. The view is then expected
    // to have been reset at least once and to be filled.
    QCoreApplication::processEvents();
    EXPECT_GT(m_pView->resets, resets);
    EXPECT_FALSE(m_pView->IsEmpty());
    EXPECT_EQ(BvTable()->GetItemCount(), 1);
}

// The type is chosen before the family, because a change of type refills the family combo and
// would drop an earlier choice.
TEST_F(IndSelBvSelectTest, TheCriteriaComeBackFromTheProjectsParameters)
{
    const QStringList types = ItemIDs(m_pDlg->GetpComboType());
    Choose(m_pDlg->GetpComboType(), int(types.indexOf(QStringLiteral("RVTYPE_VV"))));
    ASSERT_GT(m_pDlg->GetpComboFamily()->count(), 1);
    Choose(m_pDlg->GetpComboFamily(), 1);
    // The ID is kept as text, since the combo is refilled before it is compared.
    const QString family = ItemIDs(m_pDlg->GetpComboFamily())[1];
    m_pDlg->GetpRadioPower()->click();
    m_pDlg->SaveSelectionParameters();
    auto* p = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_BvTypeID, QStringLiteral("RVTYPE_VV"));
    EXPECT_EQ(p->m_BvFamilyID, family);
    EXPECT_EQ(p->m_iBvRadioFlowPowerDT, 1);
    // Elsewhere meanwhile, then a new document reads them back.
    Choose(m_pDlg->GetpComboType(), int(types.indexOf(QStringLiteral("RVTYPE_BV"))));
    // The type was changed just above, which also drops the family, and now the mode changes too;
    // each value checked below must therefore come from the stored parameters.
    m_pDlg->GetpRadioFlow()->click();
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    EXPECT_EQ(m_pDlg->GetTypeID(), QStringLiteral("RVTYPE_VV"));
    EXPECT_EQ(ItemIDs(m_pDlg->GetpComboFamily())[m_pDlg->GetpComboFamily()->currentIndex()], family);
    EXPECT_EQ(m_pDlg->GetFlowOrPower(), 1);
    EXPECT_TRUE(m_pDlg->IsInputsReady());
}

// Follows one pipe series through four places: the home combo, the selection combo, the stored
// record and the saved parameters.
TEST_F(IndSelBvSelectTest, AFreshStartSizesAndStoresWithTheSeriesHomeShows)
{
    // A fresh profile remembers the record's own default series, which the catalogue does not hold.
    auto* parameters = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    ASSERT_NE(parameters, nullptr);
    const CMFCRibbonComboBoxEx* home = m_Frame->GetRibbonKeyedCombo(9061);
    const CMFCRibbonComboBoxEx* selection = m_Frame->GetRibbonKeyedCombo(9032);
    ASSERT_TRUE(home && selection);
    ASSERT_GE(home->GetCurSel(), 0);
    // Both text and key are taken: the text is compared with the series table's name, the key with
    // the ID that the parameters remember.
    const QString homeText = home->GetItem(home->GetCurSel());
    const QString homeKey = home->GetKey(home->GetCurSel());
    // An index of -1 means no current item, so this is checked before the item's text is read.
    ASSERT_NE(selection->GetCurSel(), -1);
    EXPECT_EQ(selection->GetItem(selection->GetCurSel()), homeText);
    SelectFirst(QStringLiteral("1"));
    const std::vector<CDS_SSelBv*> records = Records(BvTable());
    ASSERT_EQ(records.size(), 1u);
    auto* stored = dynamic_cast<CTable*>(records.front()->GetPipeSeriesIDPtr().MP);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetName(), homeText);
    // What the project remembers for the next start is that series too.
    m_pTab->SaveAllSelectionParameters();
    // The record was fetched before the save and is read again here, so it must have been updated
    // in place with the key that the home combo shows.
    EXPECT_EQ(parameters->m_PipeNameID, homeKey);
}
