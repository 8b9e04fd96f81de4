// The control-valve dialog when nothing fits (the widened searches and the size criterion), its
// bad inputs, storing a valve and editing a stored one.
#include "cv_support.h"

#include "catalogue/accessory.h"
#include "project/indselparameter.h"
#include "project/selectedinfos.h"
#include "project/waterchar.h"

namespace {

// Walks the table with its own GetFirst/GetNext cursor until an entry has a null MP, and skips
// entries that are no CDS_SSelCv. The vector only borrows the records. They come in table order,
// so a test that needs a certain record picks it by flow or sorts what it compares.
std::vector<CDS_SSelCv*> CvRecords(CTable* table)
{
    std::vector<CDS_SSelCv*> records;
    for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext())
        if (auto* r = dynamic_cast<CDS_SSelCv*>(p.MP))
            records.push_back(r);
    return records;
}

} // namespace

// Adds two steps to the shared control-valve fixture: a whole selection from flow to Select
// button, and a catalogue change that gives the on-off search something to start from.
class IndSelCvSelectTest : public IndSelCvTest {
protected:
    // Suggests for the flow, chooses the first row and presses Select.
    void SelectFirst(const QString& flowText)
    {
        // A failed ASSERT in this helper ends the helper, not the test that called it, so callers
        // still check the records they go on to use. The list must hold a row before row 0 is
        // selected.
        ASSERT_FALSE(CvSuggestFor(flowText).isEmpty());
        m_pCvView->SelectRow(0);
        CompleteWithActuator();
        // A click on a disabled button does nothing, so without this check a missing actuator
        // would show up only later, as a missing record.
        ASSERT_TRUE(m_pCv->GetpButtonSelect()->isEnabled());
        m_pCv->GetpButtonSelect()->click();
    }
    // One two-way valve of the catalogue controls on-off only, and fits no flow the others do.
    CDB_ControlValve* MakeOnOffValve()
    {
        // Code 0 stands for on-off only. The code of the property set is changed first, then the
        // one valve is moved to that set, so the valves of other sets keep their modulating
        // control.
        SetCtrlCode("CP_PICV", 0);
        auto* valve = dynamic_cast<CDB_ControlValve*>(DB().Get(QStringLiteral("CV_KV2_15_04")).MP);
        if (!valve)
            return nullptr;
        SetCtrlProps(valve, "CP_PICV");
        // The function combo lists the control types again.
        Choose(m_pCv->GetpCombo2w3w(), m_pCv->GetpCombo2w3w()->currentIndex());
        return valve;
    }
};

// Takes three bad inputs in turn through the same dialog. AskedIds() lists what has gathered in
// m_Boxes, so the boxes are cleared between the inputs, and each answer is queued before the
// Suggest that will ask for it.
TEST_F(IndSelCvSelectTest, BadInputsAskBeforeSuggesting)
{
    // No flow.
    CvSuggestFor(QString());
    EXPECT_EQ(AskedIds(), QList<int>{21589});
    EXPECT_EQ(QApplication::focusWidget(), m_pCv->GetpEditFlow());
    m_Boxes.clear();
    // A Kvs that is no number: No stops, Yes goes on without the group.
    KnownKvs();
    m_pCv->GetpComboKvs()->setEditText(QStringLiteral("abc"));
    // Text that is no number reads as 0.0, the same value as no Kvs at all, and that is what makes
    // Suggest ask.
    EXPECT_EQ(m_pCv->GetKvs(), 0.0);
    m_Answers.push_back(IDNO);
    EXPECT_TRUE(CvSuggestFor(QStringLiteral("1")).isEmpty());
    ASSERT_EQ(AskedIds(), QList<int>{21679});
    EXPECT_TRUE(m_Boxes[0].text.contains(QStringLiteral("control valve Kvs.")));
    // No leaves the group checked and the bad text in place, so the next Suggest meets the same
    // input and can be answered with Yes.
    EXPECT_EQ(m_pCv->GetpGroupKvsDp()->GetCheck(), CXGroupBox::BST_CHECKED);
    m_Answers.push_back(IDYES);
    EXPECT_FALSE(CvSuggestFor(QStringLiteral("1")).isEmpty());
    // Yes unchecks the group and disables its radios. The search then runs on the flow alone,
    // which is why rows appear although the Kvs was never corrected.
    EXPECT_EQ(m_pCv->GetpGroupKvsDp()->GetCheck(), CXGroupBox::BST_UNCHECKED);
    EXPECT_FALSE(m_pCv->GetpRadioKvs()->isEnabled());
    m_Boxes.clear();
    // The Dp radio without a value.
    KnownDp();
    // KnownDp() has to switch the group on again, since the Yes above left it unchecked. The same
    // pair of answers follows, now for the question about the Dp.
    m_Answers.push_back(IDNO);
    EXPECT_TRUE(CvSuggestFor(QStringLiteral("1")).isEmpty());
    EXPECT_EQ(AskedIds(), QList<int>{21503});
    m_Answers.push_back(IDYES);
    EXPECT_FALSE(CvSuggestFor(QStringLiteral("1")).isEmpty());
    EXPECT_EQ(m_pCv->GetpGroupKvsDp()->GetCheck(), CXGroupBox::BST_UNCHECKED);
    EXPECT_FALSE(m_pCv->GetpRadioDp()->isEnabled());
}

// Follows the widening from the offer to its end: the first Suggest finds nothing and opens the
// offer, accepting it sets a state in the dialog, later searches use that state without asking,
// and a choice of control type clears it.
TEST_F(IndSelCvSelectTest, AnOnOffRequestWithoutCandidateOffersModulatingValvesAndKeepsThatWidening)
{
    ASSERT_NE(MakeOnOffValve(), nullptr);
    // Comes after the catalogue change, because the control type can only be chosen once the
    // refilled list offers it.
    ChooseCtrlType(CDlgIndSelCv::eCvOnOff);
    NoDevCtrlAnswer accept;
    QString firstLine, secondLine;
    // Runs while the offer is open and copies its two lines, found by their control IDs, since the
    // labels cannot be read once the dialog has gone. Returning true accepts the offer.
    accept.script = [&](CDlgNoDevCtrlFound& dlg) {
        for (QLabel* label : dlg.findChildren<QLabel*>()) {
            if (GetDlgCtrlID(label) == 1394)
                firstLine = label->text();
            if (GetDlgCtrlID(label) == 1396)
                secondLine = label->text();
        }
        return true;
    };
    accept.Arm();
    // Still empty although the offer was accepted: accepting only posts another Suggest, which
    // waits until events are processed.
    EXPECT_TRUE(CvSuggestFor(QStringLiteral("1")).isEmpty());
    EXPECT_EQ(accept.seen, 1);
    EXPECT_TRUE(firstLine.startsWith(QStringLiteral("No uncharacterized control valve")));
    EXPECT_TRUE(secondLine.startsWith(QStringLiteral("Control valves with linear")));
    EXPECT_TRUE(m_pCv->IsAcceptingCompatibleCtrlTypes());
    // The offer is a dialog of its own and no message box, so nothing is recorded here.
    EXPECT_TRUE(m_Boxes.empty());
    // The posted Suggest, and a later one, find the modulating valves by themselves.
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_pCvView->IsEmpty());
    EXPECT_FALSE(CvSuggestFor(QStringLiteral("1")).isEmpty());
    // Still 1 after two more searches: the accepted widening is remembered and the user is not
    // asked again.
    EXPECT_EQ(accept.seen, 1);
    EXPECT_TRUE(m_pCv->IsAcceptingCompatibleCtrlTypes());
    // A change of the control type ends it.
    Choose(m_pCv->GetpComboCtrlType(), m_pCv->GetpComboCtrlType()->currentIndex());
    // The current item was chosen again, so it is the act of choosing that ends the widening, not
    // a different value.
    EXPECT_FALSE(m_pCv->IsAcceptingCompatibleCtrlTypes());
}

// Covers two ways to end without the offer of other control types. The armed helper is there to
// count: its seen must still be 0 at the end.
TEST_F(IndSelCvSelectTest, NothingAtAllIsSaidSoAndASizeMismatchAsksFirst)
{
    NoDevCtrlAnswer none;
    none.Arm();
    // No control valve of the catalogue takes 10000 m3/h.
    EXPECT_TRUE(CvSuggestFor(QStringLiteral("10000")).isEmpty());
    EXPECT_EQ(AskedIds(), QList<int>{22030});
    EXPECT_TRUE(m_pCv->IsRViewEmpty());
    m_Boxes.clear();
    // Valves too far from the pipe size: the question, before any widening.
    m_Answers = {IDNO, IDYES};
    // Called directly with the mismatch flag set, so no catalogue data has to produce the
    // mismatch. The queued No makes it return false and the Yes true, and both calls ask the same
    // question.
    EXPECT_FALSE(m_pCv->SearchAlternatives(true, 0.0, 0.0));
    EXPECT_TRUE(m_pCv->SearchAlternatives(true, 0.0, 0.0));
    EXPECT_EQ(AskedIds(), (QList<int>{23034, 23034}));
    // Lets anything the Yes has posted run first, otherwise a dialog opened by it would come after
    // the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(none.seen, 0);
}

TEST_F(IndSelCvSelectTest, CancellingTheConfirmationLeavesNoRecordAndOKNumbersIt)
{
    // Keeps the ID rather than the record, because the record is gone after Cancel and a pointer
    // to it could not be used any more.
    QString ID;
    {
        // The block limits the cancelling script to this one selection. The two selections after
        // it have to go through.
        CScopedConfSelShown cancel([&ID](CDlgConfSel& dlg) {
            auto* record = dynamic_cast<CDS_SSelCv*>(dlg.GetRecord());
            EXPECT_NE(record, nullptr);
            if (record)
                ID = record->GetID();
            dlg.GetpButtonCancel()->click();
        });
        SelectFirst(QStringLiteral("1"));
    }
    // Shows that the confirmation did appear with a record. With an empty ID the lookup below
    // would find nothing in any case and prove nothing.
    ASSERT_FALSE(ID.isEmpty());
    EXPECT_EQ(CvTable()->GetItemCount(), 0);
    EXPECT_EQ(m_Project.Get(ID).MP, nullptr);
    SelectFirst(QStringLiteral("1"));
    SelectFirst(QStringLiteral("2"));
    const std::vector<CDS_SSelCv*> records = CvRecords(CvTable());
    ASSERT_EQ(records.size(), 2u);
    std::vector<int> rows;
    for (CDS_SSelCv* r : records)
        rows.push_back(r->GetpSelInfos()->GetRowIndex());
    // Sorted, so the test does not depend on the order of the table. Rows 1 and 2 also show that
    // the cancelled selection used up no number.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int>{1, 2}));
    // The record of the first selection is the one with the smaller flow. GetQ() is in m3/s, so 1
    // m3/h is stored as about 0.000278 and times 3600 gives 1 again.
    CDS_SSelCv* first = records.front()->GetQ() < records.back()->GetQ() ? records.front() : records.back();
    EXPECT_NEAR(first->GetQ() * 3600.0, 1.0, 1e-6);
    EXPECT_NE(first->GetProductIDPtr().MP, nullptr);
    // The dialog's criteria were not touched between the two selections, only the flow, so its
    // present state still describes the first record.
    EXPECT_EQ(first->GetCtrlType(), m_pCv->GetSelCtrlType());
    EXPECT_EQ(first->Get2w3w(), m_pCv->Get2w3w());
    EXPECT_EQ(first->GetTypeIDPtr().ID, m_pCv->GetpComboType()->GetCBCurSelIDPtr().ID);
    EXPECT_EQ(first->GetPipeSeriesIDPtr().ID, m_pCv->GetPipeSeriesIDPtr().ID);
}

TEST_F(IndSelCvSelectTest, TheSetFlagsAndTheFailSafeAloneLeaveTheProjectUnmodified)
{
    // The Kvs list filled, so that the edit shows the Kvs stored.
    Choose(m_pCv->GetpComboPN(), 0);
    SelectFirst(QStringLiteral("1"));
    CDS_SSelCv* record = CvRecords(CvTable()).front();
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELCV, record->GetID());
    // The edit request is posted and brings a posted Suggest with it, so events are processed
    // twice before the test relies on a filled list.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_pCv->IsEditMode());
    m_pCvView->SelectRow(0);
    // Only the fail-safe differs from the stored selection.
    record->SetFailSafe(record->GetFailSafe() == 0 ? 1 : 0);
    // Must follow the change above, so that only what Select does can mark the project as changed
    // or unsaved.
    m_Project.ResetChanged();
    m_Project.ClearUnsaved();
    CScopedConfSelShown cancel([](CDlgConfSel& dlg) { dlg.GetpButtonCancel()->click(); });
    m_pCv->GetpButtonSelect()->click();
    // The stored value follows the dialog again even though a confirmation would be cancelled, and
    // the two checks below show that this alone does not mark the project.
    EXPECT_EQ(record->GetFailSafe(), m_pCv->GetSelFailSafe());
    EXPECT_FALSE(m_Project.IsChanged());
    EXPECT_FALSE(m_Project.IsUnsaved());
}

// Stores a valve, moves every input away from it, then asks to edit it. The values compared at the
// end can therefore only come from the record or from the locals saved before the move.
TEST_F(IndSelCvSelectTest, EditingAStoredValveRestoresItInApplyMode)
{
    CDS_WaterCharacteristic* wc = ProjectFluid();
    const double storedTemperature = wc->GetpWC()->GetTemp();
    // Kvs known, the second control type, the last family.
    Choose(m_pCv->GetpComboCtrlType(), m_pCv->GetpComboCtrlType()->count() - 1);
    Choose(m_pCv->GetpComboFamily(), m_pCv->GetpComboFamily()->count() - 1);
    // The flow goes in before the Kvs is switched on, because the Kvs list depends on the flow and
    // its current text is compared later.
    Type(m_pCv->GetpEditFlow(), QStringLiteral("1"));
    KnownKvs();
    ASSERT_GT(m_pCv->GetpComboKvs()->count(), 0);
    const QString kvsText = m_pCv->GetpComboKvs()->currentText();
    SelectFirst(QStringLiteral("1"));
    ASSERT_EQ(CvTable()->GetItemCount(), 1);
    CDS_SSelCv* record = CvRecords(CvTable()).front();
    EXPECT_TRUE(record->IsKvsDpUsed());
    EXPECT_TRUE(record->IsKvsChosen());
    EXPECT_GT(record->GetKvs(), 0.0);
    const int ctrlType = m_pCv->GetSelCtrlType();
    const QString family = m_pCv->GetpComboFamily()->GetCBCurSelIDPtr().ID;
    // The project moves on: another fluid, flow, criteria and batch mode.
    wc->SetTemp(storedTemperature + 40.0);
    wc->UpdateFluidProps(storedTemperature + 40.0);
    Choose(m_pCv->GetpComboCtrlType(), 0);
    m_pCv->GetpGroupKvsDp()->SetCheck(CXGroupBox::BST_UNCHECKED);
    // The handler is called by hand after SetCheck, to do what a click by the user would do.
    m_pCv->OnBnClickedKvsDpCheck();
    Type(m_pCv->GetpEditFlow(), QStringLiteral("3"));
    // Where batch selection is not available the mode stays off, and the later check of
    // IsBatchMode() holds without testing the switch back.
    if (m_Frame->IsBatchSelectionAvailable())
        m_Frame->SetBatchMode(true);
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELCV, record->GetID());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_Frame->IsBatchMode());
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), CDlgIndSelCv::kKind);
    // The edit puts back the fluid of the time of selection, not just the valve: the 40 degrees
    // added above are gone again.
    EXPECT_EQ(wc->GetpWC()->GetTemp(), storedTemperature);
    EXPECT_TRUE(m_pCv->IsEditMode());
    EXPECT_EQ(m_pCv->GetpButtonSelect()->text(), QStringLiteral("Apply"));
    EXPECT_TRUE(m_pCv->GetpButtonCancel()->isVisible());
    EXPECT_NEAR(m_pCv->GetFlow() * 3600.0, 1.0, 1e-6);
    EXPECT_EQ(m_pCv->GetSelCtrlType(), ctrlType);
    EXPECT_EQ(m_pCv->GetpComboFamily()->GetCBCurSelIDPtr().ID, family);
    // Pairs each combo with the ID held in the record, so one loop checks them all and a failure
    // names the combo by its control ID.
    const std::pair<CExtComboBox*, QString> restored[] = {
        {m_pCv->GetpComboType(), record->GetTypeIDPtr().ID},
        {m_pCv->GetpComboMaterial(), record->GetMaterialIDPtr().ID},
        {m_pCv->GetpComboConnect(), record->GetConnectIDPtr().ID},
        {m_pCv->GetpComboVersion(), record->GetVersionIDPtr().ID},
        {m_pCv->GetpComboPN(), record->GetPNIDPtr().ID},
        {m_pCv->GetpComboPowerSupply(), record->GetActrPowerSupplyIDPtr().ID},
        {m_pCv->GetpComboInputSignal(), record->GetActrInputSignalIDPtr().ID}};
    for (const auto& [combo, ID] : restored)
        EXPECT_EQ(combo->GetCBCurSelIDPtr().ID, ID) << GetDlgCtrlID(combo);
    EXPECT_EQ(m_pCv->Get2w3w(), record->Get2w3w());
    EXPECT_EQ(m_pCv->GetSelFailSafe(), record->GetFailSafe());
    EXPECT_EQ(m_pCv->GetpGroupKvsDp()->GetCheck(), CXGroupBox::BST_CHECKED);
    EXPECT_TRUE(m_pCv->GetpRadioKvs()->isChecked());
    EXPECT_EQ(m_pCv->GetpComboKvs()->currentText(), kvsText);
    // The posted Suggest ran, with the stored valve chosen; Apply changes the same record.
    EXPECT_FALSE(m_pCvView->IsEmpty());
    // Compares pointers: the selected row and the record must lead to the same catalogue object,
    // not just to one with an equal name.
    EXPECT_EQ(m_pCvView->GetSelectedProduct(), record->GetProductIDPtr().MP);
    m_pCv->GetpButtonSelect()->click();
    EXPECT_EQ(CvTable()->GetItemCount(), 1);
    EXPECT_FALSE(m_pCv->IsEditMode());
    EXPECT_EQ(m_pCv->GetpButtonSelect()->text(), QStringLiteral("Select"));
}

// Saves the criteria, changes them, and loads them again through the new-document message. Without
// the change in between, a load that did nothing would pass as well.
TEST_F(IndSelCvSelectTest, TheCriteriaComeBackFromTheProjectsParameters)
{
    Choose(m_pCv->GetpComboCtrlType(), m_pCv->GetpComboCtrlType()->count() - 1);
    Choose(m_pCv->GetpComboFamily(), m_pCv->GetpComboFamily()->count() - 1);
    KnownDp();
    const int ctrlType = m_pCv->GetSelCtrlType();
    const QString family = m_pCv->GetpComboFamily()->GetCBCurSelIDPtr().ID;
    m_pCv->SaveSelectionParameters();
    auto* p = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_iCvCBCtrlType, ctrlType);
    EXPECT_EQ(p->m_CvFamilyID, family);
    // Check 1 with radio 0 means that the group is on and the Dp, not the Kvs, is the known value.
    EXPECT_EQ(p->m_iCvCheckDpKvs, 1);
    EXPECT_EQ(p->m_iCvRadioKvs, 0);
    Choose(m_pCv->GetpComboCtrlType(), 0);
    m_pCv->GetpRadioKvs()->click();
    SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
    EXPECT_EQ(m_pCv->GetSelCtrlType(), ctrlType);
    EXPECT_EQ(m_pCv->GetpComboFamily()->GetCBCurSelIDPtr().ID, family);
    EXPECT_TRUE(m_pCv->GetpRadioDp()->isChecked());
    EXPECT_FALSE(m_pCv->GetpComboKvs()->isEnabled());
    EXPECT_TRUE(m_pCv->IsInputsReady());
}

// Follows one selection through its sheets, from valve to actuator to adapter and accessory, and
// then checks that each part ended in its own place in the record.
TEST_F(IndSelCvSelectTest, AChosenValveOffersItsActuatorsAndTheRecordListsValveActuatorAdapterAndAccessories)
{
    ASSERT_FALSE(CvSuggestFor(QStringLiteral("1")).isEmpty());
    m_pCvView->SelectRow(0);
    CDB_ControlValve* valve = m_pCvView->GetSelectedCv();
    ASSERT_NE(valve, nullptr);
    CViewDescription& sheets = m_pCvView->Sheets();
    ASSERT_NE(sheets.GetSheetDescription(CRViewSSelCtrl::kActuatorSheet), nullptr);
    ASSERT_FALSE(m_pCvView->GetAdapterBoxes().empty());
    // A set of one actuator comes with its valve; otherwise the user picks the first.
    if (!m_pCvView->GetSelectedActuator()) {
        // The accessory sheet belongs to a chosen actuator, so it must not exist before one is
        // picked.
        EXPECT_EQ(sheets.GetSheetDescription(CRViewSSelCtrl::kActuatorAccessorySheet), nullptr);
        m_pCvView->OnCellClicked(sheets.GetSheetDescription(CRViewSSelCtrl::kActuatorSheet),
                                 CRViewSSelCtrl::ActColName, m_pCvView->GetActuatorRow(0));
    }
    CDB_Actuator* actuator = m_pCvView->GetSelectedActuator();
    ASSERT_NE(actuator, nullptr);
    ASSERT_FALSE(m_pCvView->GetActuatorAccessoryBoxes().empty());
    CCDBCheckboxAccessory* adapter = nullptr;
    // Keeps the last ticked box, or null when none is ticked. The test has ticked none itself, so
    // a hit can only come from the dialog.
    for (CCDBCheckboxAccessory* box : m_pCvView->GetAdapterBoxes())
        adapter = box->IsChecked() ? box : adapter;
    ASSERT_NE(adapter, nullptr) << "the matching adapter is ticked by itself";
    CCDBCheckboxAccessory* cable = m_pCvView->GetActuatorAccessoryBoxes().back();
    m_pCvView->OnCellClicked(cable->GetSheetDescription(), cable->GetCol(), cable->GetRow());
    ASSERT_TRUE(cable->IsChecked());
    ASSERT_TRUE(m_pCv->GetpButtonSelect()->isEnabled());
    m_pCv->GetpButtonSelect()->click();

    const std::vector<CDS_SSelCv*> records = CvRecords(CvTable());
    ASSERT_EQ(records.size(), 1u);
    CDS_SSelCv* record = records.front();
    EXPECT_EQ(record->GetProductIDPtr().MP, valve);
    EXPECT_EQ(record->GetActuatorIDPtr().MP, actuator);
    QList<std::pair<QString, int>> stored;
    CAccessoryList onValve = record->GetAccessoryList();
    // An item of category -1 marks the end of the list. The exact comparison below also shows that
    // the cable did not end up among the valve's accessories.
    for (auto item = onValve.GetFirst(); item.Category != -1; item = onValve.GetNext())
        stored.append({item.IDPtr.ID, item.Category});
    EXPECT_EQ(stored, (QList<std::pair<QString, int>>{{adapter->GetAccessory()->GetID(), 1}}));
    QStringList onActuator;
    CAccessoryList actuatorList = record->GetActrAccessoryList();
    for (auto item = actuatorList.GetFirst(); item.Category != -1; item = actuatorList.GetNext())
        onActuator.append(item.IDPtr.ID);
    EXPECT_EQ(onActuator, QStringList{cable->GetAccessory()->GetID()});
}
