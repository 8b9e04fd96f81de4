// The balancing-and-control valves in batch mode, on the real frame over the shipped catalogue:
// the valve function and control type heading both size ranges and the actuator chain, each
// pasted row given its valve and actuator, the valve and actuator columns with their colours,
// the Dp-dependent columns, a row chosen again in the result view and the records Validate
// stores in the project.
#include "output_support.h"

#include "catalogue/actuator.h"
#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "core/numformat.h"
#include "core/table.h"
#include "project/batchselparameter.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/selectedproducts.h"
#include "ui/extcombobox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Base = CDlgBatchSelBase;
using BCv = CDlgBatchSelBCv;

// Unit index under PHYS_DIAMETER that makes lengths print in millimetres. The linear stroke case
// relies on it: it expects the stroke times 1000 followed by "mm".
constexpr int kUnitMillimetre = 2;

} // namespace

// Adds typed access to chosen valves and catalogue objects to the shared batch fixture, which
// supplies the dialog, the recorded message boxes and the queued answers. Data rows are counted
// from 1 in these tests.
class BatchBCvDialogTest : public BatchBCvTest {
protected:
    // Gives null when the row holds no product of this class, so tests assert on it before they
    // read from the valve.
    CDB_ControlValve* Valve(int dataRow) { return ChosenAs<CDB_ControlValve>(dataRow); }
    // The cast gives null for an unknown ID as well as for an object of another class. The pointer
    // leads to the catalogue's own object, so a test that alters it has to put the old value back.
    template <class T> static T* Catalogue(const char* ID) { return dynamic_cast<T*>(DB().Get(QLatin1String(ID)).MP); }
    // Hides every electric actuator of the catalogue the test says, until changes go.
    void HideActuators(CatalogueChanges& changes, const std::function<bool(const CDB_ElectroActuator&)>& which)
    {
        // The predicate answers true for an actuator to be hidden. To keep one kind, a test
        // therefore returns true for the others.
        HideCatalogueItems(DB(), "ACTUATOR_TAB", changes, which);
    }
};

// Nothing is chosen before the checks, so they show what opening alone puts into the combos, the
// criteria and the grid.
TEST_F(BatchBCvDialogTest, ANewUserSeesTheValveFunctionControlTypeAndActuatorChoicesWithTheirTexts)
{
    EXPECT_EQ(m_pDlg->GetDlgCaption(), QStringLiteral("Control panel"));
    EXPECT_EQ(m_pDlg->GetCheckDp()->text(), QStringLiteral("Dp"));
    EXPECT_FALSE(m_pDlg->GetCheckDp()->isChecked());
    const std::pair<int, const char*> labels[] = {{BCv::IDC_STATIC2W3W, "2w-3w"},
                                                  {BCv::IDC_STATICCTRLTYPE, "Ctrl type"},
                                                  {BCv::IDC_STATICPOWERSUPPLY, "Power supply"},
                                                  {BCv::IDC_STATICINPUTSIGNAL, "Input signal"},
                                                  {BCv::IDC_STATICFAILSAFE, "Fail safe"}};
    for (auto [id, text] : labels)
        EXPECT_EQ(qobject_cast<QLabel*>(m_pDlg->GetDlgItem(id))->text(), QLatin1String(text)) << id;
    // The shipped range holds two-way valves only: one function, offered but not to choose.
    QComboBox* functions = m_pDlg->GetCombo2w3w();
    ASSERT_EQ(functions->count(), 1);
    EXPECT_EQ(functions->itemData(0).toInt(), 0);
    EXPECT_FALSE(functions->isEnabled());
    EXPECT_EQ(m_pDlg->Get2w3w(), 0);
    EXPECT_GT(m_pDlg->GetComboCtrlType()->count(), 1);
    // The first entry is the default, and the getter returns the item's data, not its index.
    EXPECT_EQ(m_pDlg->GetCtrlType(), m_pDlg->GetComboCtrlType()->itemData(0).toInt());
    // Several power supplies, none of them an "all" entry.
    CExtComboBox* supplies = m_pDlg->GetComboPowerSupply();
    ASSERT_GT(supplies->count(), 1);
    EXPECT_TRUE(supplies->isEnabled());
    // An "all" entry would carry an empty ID, so the absence of an empty ID proves that a real
    // supply has to be chosen.
    EXPECT_FALSE(ItemIDs(supplies).contains(QString()));
    const BatchSelCriteria& c = Data()->m_Criteria;
    // The criteria must already agree with the combos although the user has touched none of them,
    // because a suggestion reads its choices from here.
    EXPECT_EQ(c.ActPowerSupplyID, ItemIDs(supplies).at(0));
    EXPECT_EQ(c.ActInputSignalID, m_pDlg->GetComboInputSignal()->GetCBCurSelIDPtr().ID);
    EXPECT_FALSE(c.ActInputSignalID.isEmpty());
    EXPECT_EQ(c.ActFailSafe, m_pDlg->GetFailSafe());
    EXPECT_EQ(c.CvFunc, 0);
    // The grid: the valve's and the actuator's name after the input columns.
    EXPECT_EQ(Header(BCv::ColName), QStringLiteral("Name|"));
    EXPECT_EQ(Header(BCv::ColActName), QStringLiteral("Name|"));
    // GridColumn gives 0 for a column that is not in the grid, so the comparison also proves that
    // the actuator's name is shown.
    EXPECT_GT(GridColumn(BCv::ColActName), GridColumn(BCv::ColName));
    EXPECT_TRUE(m_Boxes.empty());
}

// What the issue asks of a new user's run, through the widgets.
TEST_F(BatchBCvDialogTest, AUsersRunFromTheCriteriaToFiveStoredRecordsWithTheirActuators)
{
    // The order of the choices matters: a new control type refills the actuator combos below it,
    // so a supply or signal chosen earlier would be lost. The entry is found by its code 0, which
    // the stored records are checked against at the end.
    Choose(m_pDlg->GetComboCtrlType(), m_pDlg->GetComboCtrlType()->findData(0));
    Choose(m_pDlg->GetComboPowerSupply(), m_pDlg->GetComboPowerSupply()->findText(QStringLiteral("24 V AC")));
    Choose(m_pDlg->GetComboInputSignal(), m_pDlg->GetComboInputSignal()->findText(QStringLiteral("0-10 V")));
    // findText gives -1 for a missing text. These checks stop the test there instead of letting it
    // go on with some other supply or signal.
    ASSERT_EQ(m_pDlg->GetComboPowerSupply()->currentText(), QStringLiteral("24 V AC"));
    ASSERT_EQ(m_pDlg->GetComboInputSignal()->currentText(), QStringLiteral("0-10 V"));
    // The Dp column has to be switched on before the paste, since the box is disabled once the
    // input has been checked.
    m_pDlg->GetCheckDp()->click();
    // The fields are first reference, second reference and flow in l/h. Only the first line has a
    // second reference, and no line gives a Dp, so the first suggestion runs without one.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\tX1\t300\r\nB\t\t800\r\nC\t\t1500\r\nD\t\t2500\r\nE\t\t4000\r\n"));
    ASSERT_EQ(Data()->m_iInputState, 1);
    m_pDlg->GetSuggestButton()->click();
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE(row);
        ASSERT_NE(Valve(row), nullptr);
        ASSERT_NE(Row(row).m_pActuator, nullptr);
        EXPECT_EQ(DataCell(BCv::ColName, row), Valve(row)->GetName());
        EXPECT_EQ(DataCell(BCv::ColActName, row), Row(row).m_pActuator->GetName());
    }

    // "Close-off Dp" added, a Dp above it on row 4, Suggest again: red there only.
    const CDB_CloseOffChar* closeOff = Valve(4)->GetCloseOffChar();
    ASSERT_NE(closeOff, nullptr);
    // Close-off Dp in Pa that the suggested actuator's force can hold on the valve of row 4. It
    // serves as the yardstick for the Dp typed further down.
    const double closeOffDp = closeOff->GetCloseOffDp(Row(4).m_pActuator->GetMaxForceTorque(0));
    ASSERT_GT(closeOffDp, 0.0);
    // The first suggestion was made without a Dp, so its results go before row 4 gets one and the
    // rows are suggested again.
    BatchOutput()->OnButtonClicked(CDlgBatchSelectionOutput::BN_CLEARRESULTS, 0);
    m_pDlg->OnAddColumn(BCv::ColActCloseOffDp);
    // The cell takes kPa, and the factor 1.2 puts the Dp clearly above the limit. A close-off Dp
    // of 142000 Pa gives 170.4, rounded up to 171 kPa; rounding up means the margin cannot shrink.
    TypeInCell(Base::ColDp, 4, QString::number(std::ceil(closeOffDp * 1.2 / 1000.0))); // kPa
    ASSERT_EQ(Data()->m_iInputState, 1);
    m_pDlg->GetSuggestButton()->click();
    // Without an actuator the close-off cell would have nothing to compare the row's Dp with, so
    // the colour check needs one here.
    ASSERT_NE(Row(4).m_pActuator, nullptr);
    EXPECT_EQ(ForeColour(BCv::ColActCloseOffDp, 4), kResultRed);
    EXPECT_NE(ForeColour(BCv::ColActCloseOffDp, 1), kResultRed);
    // A missing cell would not be red either. This makes sure that row 1 really shows a close-off
    // Dp and was judged within its limit.
    EXPECT_FALSE(DataCell(BCv::ColActCloseOffDp, 1).isEmpty());

    // Another control type: one question, one new suggestion.
    const int boxes = CountBoxes(Base::kIdsConfirmDeleteResults);
    // The answer has to be queued before the choice, because the question comes up while the
    // choice is being handled.
    m_Answers.push_back(IDYES);
    QComboBox* types = m_pDlg->GetComboCtrlType();
    Choose(types, types->currentIndex() == 0 ? 1 : 0);
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), boxes + 1);
    EXPECT_EQ(Data()->m_iResults, 1);
    // The yes is good for one change. If the flag stayed up, it would carry over to a later change
    // that has to ask for itself.
    EXPECT_FALSE(Data()->m_bDeleteConfirmed);
    // Back to code 0, since the records checked below must hold that control type.
    Choose(types, types->findData(0));
    ASSERT_EQ(Data()->m_iResults, 1);

    m_pDlg->GetValidateButton()->click();
    // The records are compared by position: stored[0] belongs to data row 1, stored[4] to data row
    // 5.
    const std::vector<CDS_SSelBCv*> stored = StoredRecords<CDS_SSelBCv>(m_Project, "CTRLVALVE_TAB");
    ASSERT_EQ(stored.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const BatchSelRow& row = Row(i + 1);
        // Pointers are compared, so the record has to refer to the very catalogue object the row
        // had chosen, not just to one of the same name.
        EXPECT_EQ(stored[i]->GetProductIDPtr().MP, Valve(i + 1));
        ASSERT_NE(row.m_pActuator, nullptr);
        EXPECT_EQ(stored[i]->GetActuatorIDPtr().MP, row.m_pActuator);
        EXPECT_EQ(stored[i]->Get2w3w(), 0);
        EXPECT_EQ(stored[i]->GetCtrlType(), 0);
        EXPECT_EQ(stored[i]->GetActrPowerSupplyIDPtr().ID, m_pDlg->GetComboPowerSupply()->GetCBCurSelIDPtr().ID);
        EXPECT_EQ(stored[i]->GetActrInputSignalIDPtr().ID, m_pDlg->GetComboInputSignal()->GetCBCurSelIDPtr().ID);
        // The record's Dp is the valve's own, column 23's, not the one typed in the row.
        EXPECT_DOUBLE_EQ(stored[i]->GetDp(), row.m_pSelected->GetDp());
    }
    // References are counted from 0 here, so index 1 is the second pasted field of line A.
    EXPECT_EQ(stored[0]->GetpSelInfos()->GetReference(1), QStringLiteral("X1"));
}

TEST_F(BatchBCvDialogTest, OneValveFunctionChangeWithResultsAsksOnceAndEndsInOneClearAndOneSuggest)
{
    // A dialog of its own that counts clears and suggestions, so a cascade that runs twice shows
    // up even when its final state looks right.
    CountingBatch<CDlgBatchSelBCv> dlg;
    ASSERT_EQ(dlg.OnNewDocument(0, 0), 0);
    BatchSelData& data = *dlg.GetBatchSelData();
    // Stale choices below the function: all of them are refilled.
    data.m_Criteria.Below65.TypeID = QStringLiteral("STALE");
    // These entries are added after the dialog has filled its lists. A combo that is refilled
    // loses them, one that is skipped keeps them.
    dlg.GetComboPowerSupply()->addItem(QStringLiteral("stale"));
    dlg.GetComboFailSafe()->addItem(QStringLiteral("stale"), 3);
    // Raising the result flag is enough to bring up the question; no real suggestion is needed.
    data.m_iResults = 1;
    m_Answers.push_back(IDYES);
    // The range offers one function, so the same entry is chosen again. The handler must run its
    // whole chain even though the index does not change.
    Choose(dlg.GetCombo2w3w(), 0);
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 1);
    EXPECT_EQ(dlg.clears, 1);
    EXPECT_EQ(dlg.suggestions, 1);
    // The result flag as it stood when the suggestion started. Zero proves that the clear came
    // first.
    EXPECT_EQ(dlg.resultsAtSuggest, 0);
    // Both flags serve only while the change is being handled and must be down again at its end,
    // or they would influence the next change.
    EXPECT_FALSE(data.m_bDeleteConfirmed);
    EXPECT_FALSE(data.m_bNoCascade);
    // The stale type is not among the refilled entries, so the first one is taken and written back
    // to the criteria.
    EXPECT_EQ(data.m_Criteria.Below65.TypeID, ItemIDs(dlg.GetComboTypeBelow65()).at(0));
    EXPECT_EQ(dlg.GetComboCtrlType()->currentData().toInt(), 0);
    EXPECT_EQ(dlg.GetComboPowerSupply()->findText(QStringLiteral("stale")), -1);
    EXPECT_EQ(dlg.GetComboFailSafe()->findText(QStringLiteral("stale")), -1);
    EXPECT_EQ(data.m_Criteria.ActPowerSupplyID, dlg.GetComboPowerSupply()->GetCBCurSelIDPtr().ID);
}

TEST_F(BatchBCvDialogTest, AControlTypeChangeWithoutResultsAsksNothingAndEndsInTheResultView)
{
    CountingBatch<CDlgBatchSelBCv> dlg;
    ASSERT_EQ(dlg.OnNewDocument(0, 0), 0);
    QComboBox* types = dlg.GetComboCtrlType();
    ASSERT_GT(types->count(), 1);
    // Opening the document may already have activated the view, so counting starts afresh just
    // before the change.
    dlg.activations = 0;
    Choose(types, 1);
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_EQ(dlg.suggestions, 0);
    EXPECT_EQ(dlg.clears, 0);
    // The change refills several combos below the control type, yet the result view must be
    // activated once and not once for each of them.
    EXPECT_EQ(dlg.activations, 1);
    EXPECT_FALSE(dlg.GetBatchSelData()->m_bDeleteConfirmed);
    EXPECT_EQ(dlg.GetBatchSelData()->m_Criteria.CtrlType, types->itemData(1).toInt());
}

TEST_F(BatchBCvDialogTest, NoOnAPowerSupplyChangePutsTheStoredSupplyBackAndRefillsNothingBelow)
{
    CountingBatch<CDlgBatchSelBCv> dlg;
    ASSERT_EQ(dlg.OnNewDocument(0, 0), 0);
    CExtComboBox* supplies = dlg.GetComboPowerSupply();
    ASSERT_GT(supplies->count(), 1);
    BatchSelData& data = *dlg.GetBatchSelData();
    // Taken before the change, so the checks below compare with what was stored and not with what
    // the combo shows afterwards.
    const QString stored = data.m_Criteria.ActPowerSupplyID;
    const QString signal = data.m_Criteria.ActInputSignalID;
    // Marks that a refill would remove.
    dlg.GetComboInputSignal()->addItem(QStringLiteral("kept"));
    dlg.GetComboFailSafe()->addItem(QStringLiteral("kept"), 3);
    data.m_iResults = 1;
    m_Answers.push_back(IDNO);
    // Picks an entry that differs from the stored one: index 1 when the stored supply is at 0,
    // otherwise index 0. Choosing the stored one again would leave nothing to put back.
    Choose(supplies, supplies->FindItemByID(stored) == 0 ? 1 : 0);
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 1);
    // After a no, the combo has to be set back as well as the criteria left alone; otherwise the
    // user would see a supply that the results were not made with.
    EXPECT_EQ(supplies->GetCBCurSelIDPtr().ID, stored);
    EXPECT_EQ(data.m_Criteria.ActPowerSupplyID, stored);
    EXPECT_EQ(data.m_Criteria.ActInputSignalID, signal);
    EXPECT_NE(dlg.GetComboInputSignal()->findText(QStringLiteral("kept")), -1);
    EXPECT_NE(dlg.GetComboFailSafe()->findText(QStringLiteral("kept")), -1);
    EXPECT_EQ(data.m_iResults, 1);
    EXPECT_EQ(dlg.suggestions, 0);
    EXPECT_EQ(dlg.clears, 0);
}

TEST_F(BatchBCvDialogTest, APowerSupplyListOfOneEntryStaysDisabledWithoutAnAllEntry)
{
    CatalogueChanges changes;
    // Leaves the 24 V AC actuators in the catalogue. The others come back when changes goes out of
    // scope at the end of the test.
    HideActuators(changes, [](const CDB_ElectroActuator& a) { return a.GetPowerSupplyStr() != u"24 V AC"; });
    // The control type chosen again runs the actuator chain.
    Choose(m_pDlg->GetComboCtrlType(), 0);
    CExtComboBox* supplies = m_pDlg->GetComboPowerSupply();
    ASSERT_EQ(supplies->count(), 1);
    EXPECT_EQ(supplies->currentText(), QStringLiteral("24 V AC"));
    EXPECT_FALSE(supplies->isEnabled());
    // The one entry must be a real catalogue supply. Its combo cannot be used, but its ID still
    // counts as the criterion.
    EXPECT_NE(supplies->GetCBCurSelIDPtr().MP, nullptr);
    EXPECT_EQ(Data()->m_Criteria.ActPowerSupplyID, supplies->GetCBCurSelIDPtr().ID);
    EXPECT_GT(m_pDlg->GetComboInputSignal()->count(), 0);
}

TEST_F(BatchBCvDialogTest, AnEmptyPowerSupplyListEmptiesAndDisablesTheInputSignalAndFailSafe)
{
    // A function no valve of the range has.
    QComboBox* functions = m_pDlg->GetCombo2w3w();
    // The entry is put in by hand because the combo offers only functions found in the range. With
    // no valve for code 2 there is no actuator either, and the chain starts from an empty supply
    // list.
    functions->addItem(CDB_ControlProperties::GetCvFuncStr(2), 2);
    Choose(functions, functions->count() - 1);
    EXPECT_EQ(m_pDlg->GetComboPowerSupply()->count(), 0);
    // Both pointers are cast to the common base because the elements of a braced list in a
    // range-for must have one type.
    for (QComboBox* combo : {static_cast<QComboBox*>(m_pDlg->GetComboInputSignal()),
                             static_cast<QComboBox*>(m_pDlg->GetComboFailSafe())}) {
        EXPECT_EQ(combo->count(), 0);
        EXPECT_FALSE(combo->isEnabled());
    }
    const BatchSelCriteria& c = Data()->m_Criteria;
    // With an empty list there is no fail safe to take. The code for that is -1, because 0 is a
    // real choice.
    EXPECT_EQ(c.ActFailSafe, -1);
    EXPECT_EQ(m_pDlg->GetFailSafe(), -1);
    EXPECT_TRUE(c.ActPowerSupplyID.isEmpty());
    EXPECT_TRUE(c.ActInputSignalID.isEmpty());
    EXPECT_EQ(c.CvFunc, 2);
}

TEST_F(BatchBCvDialogTest, AStoredFailSafeComesBackOnlyWhenTwoOrMoreEntriesOfferIt)
{
    // Changing this one actuator is enough to add a second code to the list, as the rest of the
    // range goes on giving 0.
    auto* actuator = Catalogue<CDB_ElectroActuator>("EML_S24_P");
    ASSERT_NE(actuator, nullptr);
    // The loop writes 0 back after each case, which restores the catalogue only if 0 was the value
    // to begin with.
    ASSERT_EQ(actuator->GetFailSafe(), 0);
    // One case: the code given to the actuator, the stored code handed to the fill, then the
    // expected number of entries and the code selected.
    struct SCase {
        int actuatorFailSafe; // what the actuator of the shipped range is made to give
        int stored;
        int entries;
        int selected;
    };
    // With the actuator at 2 the list holds 0 and 2, so a stored 2 is found and selected. With the
    // actuator at 1 it holds 0 and 1; a stored 2 is not there and the first entry, 0, stays.
    const SCase cases[] = {
        {0, 2, 1, 0}, // a single entry is taken whatever was stored
        {2, 2, 2, 2}, // offered among two
        {1, 2, 2, 0}, // two entries, none of them 2
        {2, 4, 2, 0}, // no code above 3 is looked for
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.actuatorFailSafe << " " << c.stored);
        ASSERT_TRUE(actuator->SetKeyValue(QStringLiteral("CDB_ElectroActuator::FailSafe=%1").arg(c.actuatorFailSafe)));
        m_pDlg->FillFailSafeCombo(c.stored);
        // Put back right after the fill, since the object is shared with the rest of the
        // catalogue. The combo has its entries by now, so the checks below are not affected.
        actuator->SetKeyValue(QStringLiteral("CDB_ElectroActuator::FailSafe=0"));
        QComboBox* combo = m_pDlg->GetComboFailSafe();
        EXPECT_EQ(combo->count(), c.entries);
        EXPECT_EQ(combo->isEnabled(), c.entries > 1);
        EXPECT_EQ(m_pDlg->GetFailSafe(), c.selected);
    }
    EXPECT_EQ(actuator->GetFailSafe(), 0);
}

TEST_F(BatchBCvDialogTest, CriteriaAndModesComeBackWithTheProjectAndAStoredSupplyNoLongerOfferedTakesTheFirst)
{
    m_pDlg->GetRadioPowerDT()->click();
    m_pDlg->GetCheckDp()->click();
    // The control type comes before the supply, because its change refills the supply list and
    // would undo a supply chosen earlier.
    Choose(m_pDlg->GetComboCtrlType(), 1);
    CExtComboBox* supplies = m_pDlg->GetComboPowerSupply();
    // The last entry is taken because the first is the default; a dialog that restored nothing
    // would then fail the check.
    Choose(supplies, supplies->count() - 1);
    const QString supply = supplies->GetCBCurSelIDPtr().ID;
    const int ctrlType = m_pDlg->GetCtrlType();
    m_pDlg->SaveSelectionParameters();
    CDS_BatchSelParameter* p = dynamic_cast<CDS_BatchSelParameter*>(m_Project.Get(QStringLiteral("PARAM_BATCHSEL")).MP);
    ASSERT_NE(p, nullptr);
    // The field is the state of the flow button, so 0 stands for power and DT.
    EXPECT_EQ(p->m_iBCvRadioFlow, 0);
    EXPECT_EQ(p->m_iBCvCheckDp, 1);
    EXPECT_EQ(p->m_iBCvCB2W3W, 0);
    EXPECT_EQ(p->m_iBCvCBCtrlType, ctrlType);
    EXPECT_EQ(p->m_BCvActPowerSupplyID, supply);
    EXPECT_EQ(p->m_iBCvFailSafeFct, m_pDlg->GetFailSafe());
    EXPECT_EQ(p->m_BCvTypeBelow65ID, m_pDlg->GetComboTypeBelow65()->GetCBCurSelIDPtr().ID);

    // A second dialog on the same project has only the saved parameters to go by, so what it shows
    // must have come from them.
    CDlgBatchSelBCv again;
    ASSERT_EQ(again.OnNewDocument(0, 0), 0);
    EXPECT_TRUE(again.GetRadioPowerDT()->isChecked());
    EXPECT_TRUE(again.GetCheckDp()->isChecked());
    EXPECT_EQ(again.GetCtrlType(), ctrlType);
    EXPECT_EQ(again.GetComboPowerSupply()->GetCBCurSelIDPtr().ID, supply);

    // An ID that the supply list does not offer. It is written straight into the project's
    // parameters, where the next dialog picks it up.
    p->m_BCvActPowerSupplyID = QStringLiteral("POW_NONE");
    CDlgBatchSelBCv gone;
    ASSERT_EQ(gone.OnNewDocument(0, 0), 0);
    EXPECT_EQ(gone.GetComboPowerSupply()->currentIndex(), 0);
    // The criterion has to follow the fallback to the first entry. Keeping the unknown ID would
    // make the suggestion search for a supply the combo does not show.
    EXPECT_EQ(gone.GetBatchSelData()->m_Criteria.ActPowerSupplyID, gone.GetComboPowerSupply()->GetCBCurSelIDPtr().ID);
}

TEST_F(BatchBCvDialogTest, ANewProjectStartsWithFlows)
{
    EXPECT_TRUE(m_pDlg->GetRadioFlow()->isChecked());
    // A header is the title and the unit joined by a bar, so the references, which have no unit,
    // end in the bar.
    EXPECT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Flow|(l/h)"}));
}

TEST_F(BatchBCvDialogTest, WithoutTheBalancingAndControlValveTableTheValveFunctionsAreKept)
{
    CKelDatabase empty;
    // The dialog is built while the empty database is the current one and so finds no valve table.
    // The real database is set back before the fill runs, which also keeps the global pointer from
    // outliving the local object.
    SetpKELDB(&empty);
    CDlgBatchSelBCv dlg;
    SetpKELDB(&DB());
    // With a table at hand the fill would replace this entry. Without one it has to leave the list
    // as it is, not empty it.
    dlg.GetCombo2w3w()->addItem(QStringLiteral("kept"), 1);
    dlg.Fill2w3wCombo(0);
    ASSERT_EQ(dlg.GetCombo2w3w()->count(), 1);
    EXPECT_EQ(dlg.GetCombo2w3w()->itemText(0), QStringLiteral("kept"));
}

TEST_F(BatchBCvDialogTest, ResultCellsFollowTheValveTheActuatorAndTheTechnicalLimits)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1500\r\n"));
    m_pDlg->GetSuggestButton()->click();
    CDB_ControlValve* valve = Valve(1);
    ASSERT_NE(valve, nullptr);
    // The row holds its actuator under a more general type, while the cells compared below need
    // the electric one's power supply and fail safe.
    auto* actuator = dynamic_cast<CDB_ElectroActuator*>(Row(1).m_pActuator);
    ASSERT_NE(actuator, nullptr);
    const CDB_ValveCharacteristic* characteristic = valve->GetValveCharacteristic();
    CDB_CloseOffChar* closeOff = valve->GetCloseOffChar();
    CDB_ControlProperties* props = valve->GetCtrlProp();
    ASSERT_TRUE(characteristic && closeOff && props);
    // One case uses half of this setting as a value below the recommended range. With a minimum of
    // 0 the half would be 0 too, and the case would prove nothing.
    ASSERT_GT(characteristic->GetMinRecSetting(), 0.0);
    // The close-off Dp is shown as a number for the value 0. The case that sets 1 expects a dash,
    // and its undo writes 0 back.
    ASSERT_EQ(closeOff->GetSecondInt(), 0);
    const double closeOffDp = closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0));
    ASSERT_GT(closeOffDp, 0.0);
    const double maxSetting = characteristic->GetMaxSetting();
    // The text at full opening carries a star, which the cell shows as a blank. The check below
    // makes sure there is a star to replace.
    const QString fullOpen = characteristic->FormatSetting(maxSetting, false);
    ASSERT_TRUE(fullOpen.contains(u'*')) << fullOpen.toStdString();
    CDS_TechnicalParameter* tech = Tech();
    ASSERT_NE(tech, nullptr);
    CreateUnitDB().SetDefaultUnitIndex(PHYS_DIAMETER, kUnitMillimetre);
    const CWaterChar& fluid = *Water()->GetpWC();
    const double rowFlow = Row(1).m_dFlow;
    // Expected values for the two opening columns, taken from the same characteristic, flow and
    // water the cells use: at the largest setting and at half of it.
    double dpFull = 0, dpHalf = 0;
    ASSERT_TRUE(characteristic->GetDp(rowFlow, &dpFull, maxSetting, fluid.GetDens(), fluid.GetKinVisc(), 0));
    ASSERT_TRUE(characteristic->GetDp(rowFlow, &dpHalf, maxSetting / 2, fluid.GetDens(), fluid.GetKinVisc(), 0));
    using F = CDS_TechnicalParameter;
    // Marks a value that is not compared. NaN cannot be mistaken for a real result, as 0 could.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const qint64 none = kNoCellColour, red = kResultRed, orange = kResultOrange;

    // What a case changes for its cell; undone after it.
    struct SEnv {
        CSelectedValve& suggestion;
        BatchSelRow& row;
        CatalogueChanges& changes;
    };
    using Prepare = std::function<void(SEnv&)>;
    // Builds a step that sets one technical limit. The old value is read when the step runs, not
    // when the table is built, so each case restores what it found.
    auto limit = [tech](F::Field field, double value) {
        return [tech, field, value](SEnv& e) {
            const double before = tech->GetValue(field);
            tech->SetValue(field, value);
            e.changes.Add([tech, field, before] { tech->SetValue(field, before); });
        };
    };
    // The same for one control property of the valve, chosen by index: the cases use 3 for the
    // characteristic and 4 for push or pull.
    auto control = [props](int index, int value) {
        return [props, index, value](SEnv& e) {
            const int before = props->GetValue(index);
            props->SetValue(index, value);
            e.changes.Add([props, index, before] { props->SetValue(index, before); });
        };
    };
    // Runs two steps one after the other. They are captured by copy because the parameters are
    // gone by the time the returned step runs.
    auto both = [](Prepare a, Prepare b) { return [a, b](SEnv& e) { a(e), b(e); }; };
    const Prepare nothing = [](SEnv&) {};
    // One cell to write: the column, the step that sets the scene and what the cell must hold.
    // When written is false, the column must produce no cell.
    struct SCase {
        const char* what;
        qint32 column;
        Prepare prepare;
        qint64 colour;
        QString text;   // empty: not compared
        double value;   // SI, NaN: not compared
        qint32 bitmap;  // -1: not compared
        bool written = true;
    };
    // In Pa, and the limits are set around it: a minimum of 40000 or a maximum of 10000 each puts
    // the 20000 outside and turns the cell orange.
    const double dp = 20000.0; // the suggestion's Dp at the design flow
    const SCase cases[] = {
        {"leakage in percent of the Kvs", BCv::ColLeakage, nothing, none, {}, valve->GetLeakageRate() * 100, -1},
        {"linear stroke in the user's unit", BCv::ColStroke, nothing, none,
         FormatDouble(valve->GetStroke() * 1000, 3, 0, true) + QStringLiteral("mm"), nan, -1},
        {"angular stroke in degrees", BCv::ColStroke,
         [&](SEnv& e) {
             const double stroke = valve->GetStroke();
             valve->SetKeyValue(QStringLiteral("CDB_ControlValve::Stroke=90"));
             // With the first value at 1 the stroke counts as an angle, so 90 is shown as degrees
             // and is not converted to the user's length unit.
             closeOff->SetFirstInt(1);
             // The stroke goes back as text with 17 significant digits, enough for a double to
             // return exactly as it was.
             e.changes.Add([valve, closeOff, stroke] {
                 closeOff->SetFirstInt(0);
                 valve->SetKeyValue(QStringLiteral("CDB_ControlValve::Stroke=%1").arg(stroke, 0, 'g', 17));
             });
         },
         none, QStringLiteral("90 Deg."), nan, -1},
        {"presetting at full opening without its star", BCv::ColPresetting,
         [&](SEnv& e) { e.suggestion.SetSetting(maxSetting); }, none, QString(fullOpen).replace(u'*', u' '), nan, -1},
        {"presetting below the lowest recommended", BCv::ColPresetting,
         [&](SEnv& e) { e.suggestion.SetSetting(characteristic->GetMinRecSetting() / 2); }, orange, {}, nan, -1},
        {"Dp inside the limits", BCv::ColDpValve, nothing, none, {}, dp, -1},
        {"Dp below the proportional minimum", BCv::ColDpValve, limit(F::eCVMinDpProp, dp * 2), orange, {}, nan, -1},
        {"on-off: the on-off minimum counts", BCv::ColDpValve,
         both(limit(F::eCVMinDpProp, dp * 2),
              [&](SEnv& e) {
                  QComboBox* types = m_pDlg->GetComboCtrlType();
                  // Control type 1 is on-off. The proportional minimum of 40000 Pa set beside it
                  // would turn 20000 Pa orange, so an uncoloured cell proves that the limit was
                  // not used.
                  types->addItem(QStringLiteral("on-off"), 1);
                  types->setCurrentIndex(types->count() - 1);
                  e.changes.Add([types] {
                      // The added entry is the last one, so removing the last leaves the original
                      // list; then the first type is selected again, as it was at the start.
                      types->removeItem(types->count() - 1);
                      types->setCurrentIndex(0);
                  });
              }),
         none, {}, nan, -1},
        {"Dp above the valve's maximum", BCv::ColDpValve,
         [&](SEnv& e) {
             const double before = valve->GetDpmax();
             valve->SetDpmax(dp / 2);
             e.changes.Add([valve, before] { valve->SetDpmax(before); });
         },
         orange, {}, nan, -1},
        {"Dp 100% at full opening", BCv::ColDpFullOpen, nothing, none, {}, dpFull, -1},
        {"Dp 100% below the minimum", BCv::ColDpFullOpen, limit(F::eCVMinDpProp, dpFull * 2), orange, {}, nan, -1},
        {"Dp 100% has no upper test", BCv::ColDpFullOpen,
         [&](SEnv& e) {
             const double before = valve->GetDpmax();
             // The maximum is set to half of the Dp at full opening and the cell must still stay
             // uncoloured. The same change in the half-opening case expects orange.
             valve->SetDpmax(dpFull / 2);
             e.changes.Add([valve, before] { valve->SetDpmax(before); });
         },
         none, {}, nan, -1},
        {"Dp 50% at half opening", BCv::ColDpHalfOpen, nothing, none, {}, dpHalf, -1},
        {"Dp 50% below the minimum", BCv::ColDpHalfOpen, limit(F::eCVMinDpProp, dpHalf * 2), orange, {}, nan, -1},
        {"Dp 50% above the maximum", BCv::ColDpHalfOpen,
         [&](SEnv& e) {
             const double before = valve->GetDpmax();
             valve->SetDpmax(dpHalf / 2);
             e.changes.Add([valve, before] { valve->SetDpmax(before); });
         },
         orange, {}, nan, -1},
        {"temperature above the range", BCv::ColTempRange,
         [&](SEnv& e) {
             const double before = Water()->GetpWC()->GetTemp();
             // One degree above the valve's upper limit is enough. The water belongs to the
             // project, so its temperature is put back after the case.
             Water()->SetTemp(valve->GetTmax() + 1);
             e.changes.Add([this, before] { Water()->SetTemp(before); });
         },
         red, {}, nan, -1},
        {"linear characteristic", BCv::ColCharacteristic, control(3, 1), none, {}, nan, BCv::kIconLinear},
        {"equal-percentage characteristic", BCv::ColCharacteristic, control(3, 2), none, {}, nan,
         BCv::kIconEqualPercentage},
        {"other characteristic", BCv::ColCharacteristic, control(3, 0), none, {}, nan, BCv::kIconUndefinedCharacteristic},
        {"push to close", BCv::ColPushPull, control(4, 1), none, {}, nan, BCv::kIconPushToClose},
        {"pull to close", BCv::ColPushPull, control(4, 0), none, {}, nan, BCv::kIconPullToClose},
        {"neither push nor pull", BCv::ColPushPull, control(4, -1), none, {}, nan, -1, false},
        {"close-off Dp without a row Dp", BCv::ColActCloseOffDp, [](SEnv& e) { e.row.m_dDp = 0; }, none, {}, closeOffDp,
         -1},
        {"row Dp above the close-off Dp", BCv::ColActCloseOffDp, [&](SEnv& e) { e.row.m_dDp = closeOffDp * 1.1; }, red,
         {}, nan, -1},
        {"close-off of another kind", BCv::ColActCloseOffDp,
         [&](SEnv& e) {
             closeOff->SetSecondInt(1);
             e.changes.Add([closeOff] { closeOff->SetSecondInt(0); });
         },
         none, QStringLiteral("-"), nan, -1},
        {"actuator name", BCv::ColActName, nothing, none, actuator->GetName(), nan, -1},
        {"actuator power supply", BCv::ColActPowerSupply, nothing, none, actuator->GetPowerSupplyStr(), nan, -1},
        {"actuator fail safe", BCv::ColActFailSafe, nothing, none,
         CDB_ElectroActuator::GetFailSafeStr(actuator->GetFailSafe(), false), nan, -1},
        {"no actuator: no actuator cell", BCv::ColActName, [](SEnv& e) { e.row.m_pActuator = nullptr; }, none, {}, nan,
         -1, false},
        {"a base column", Base::ColFlow, nothing, none, {}, nan, -1, false},
    };
    // Each case starts from a fresh suggestion and a fresh copy of row 1, so what one case changes
    // in them cannot reach the next.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CSelectedValve suggestion;
        suggestion.Init(DB().Get(valve->GetID()));
        suggestion.SetDp(dp);
        // The setting comes from the real suggestion, so a case that does not touch it sees a
        // presetting that fits the valve.
        suggestion.SetSetting(static_cast<const CSelectedValve*>(Row(1).m_pSelected)->GetSetting());
        BatchSelRow row = Row(1);
        // The copied row points to the local suggestion, so it must not be kept beyond this pass
        // of the loop.
        row.m_pSelected = &suggestion;
        CDlgBatchSelectionOutput::CBSMessage message(nullptr);
        {
            // Lives just for the writing of the cell. Its undo steps run at the closing brace,
            // before the checks, so a failing assertion cannot leave the catalogue changed.
            CatalogueChanges changes;
            SEnv env{suggestion, row, changes};
            c.prepare(env);
            m_pDlg->WriteResultCell(&message, row, c.column);
        }
        const DlgOutputHelper::CCellBase* cell = message.FindCell(c.column);
        // Columns that do not apply, such as an actuator column without an actuator or one of the
        // base class, must leave no cell in the message at all.
        ASSERT_EQ(cell != nullptr, c.written);
        if (!cell)
            continue;
        ExpectResultCell(*cell, c.colour, c.text.isEmpty() ? QString() : c.text, c.value);
        if (c.bitmap != -1) {
            EXPECT_EQ(cell->GetBitmapId(), c.bitmap);
        }
    }
}

TEST_F(BatchBCvDialogTest, ARowWithoutAFittingActuatorKeepsEmptyActuatorCellsAndAStoredRecordWithoutOne)
{
    CatalogueChanges changes;
    // Answering true throughout hides the electric actuators altogether, while the valves stay
    // available.
    HideActuators(changes, [](const CDB_ElectroActuator&) { return true; });
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1500\r\n"));
    m_pDlg->GetSuggestButton()->click();
    // A missing actuator must not cost the row its valve: the valve cells are filled and the
    // record is stored.
    ASSERT_NE(Valve(1), nullptr);
    EXPECT_EQ(Row(1).m_pActuator, nullptr);
    EXPECT_EQ(DataCell(BCv::ColName, 1), Valve(1)->GetName());
    EXPECT_EQ(DataCell(BCv::ColActName, 1), QString());
    m_pDlg->GetValidateButton()->click();
    const std::vector<CDS_SSelBCv*> stored = StoredRecords<CDS_SSelBCv>(m_Project, "CTRLVALVE_TAB");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->GetActuatorIDPtr().MP, nullptr);
    // Both halves of the reference must be empty; an ID left behind without its object would point
    // to an actuator nobody chose.
    EXPECT_TRUE(stored[0]->GetActuatorIDPtr().ID.isEmpty());
}

TEST_F(BatchBCvDialogTest, TheDpBoxTakesTheOpeningDpsOutOfTheGridAndTheMenuAndBringsBackThoseTheUserAdded)
{
    // The three columns are added as the user would do it. This choice is what brings the opening
    // columns back after the second click.
    for (qint32 id : {BCv::ColDpValve, BCv::ColDpFullOpen, BCv::ColDpHalfOpen})
        m_pDlg->OnAddColumn(id);
    m_pDlg->GetCheckDp()->click();
    const auto& columns = Data()->m_mapColumns;
    for (qint32 id : {BCv::ColDpFullOpen, BCv::ColDpHalfOpen}) {
        EXPECT_FALSE(columns.at(id).m_bShown) << id;
        EXPECT_FALSE(columns.at(id).m_bInAll) << id;
        // While the box is checked, a request to show one of these columns has to be refused too,
        // not just the columns hidden once.
        EXPECT_FALSE(m_pDlg->ShowColumn(id)) << id;
    }
    // The valve's own Dp does not depend on the box and stays where the user put it.
    EXPECT_TRUE(columns.at(BCv::ColDpValve).m_bShown);
    EXPECT_TRUE(GridColumn(Base::ColDp) > 0);
    CDlgBatchSelectionOutput::ColumnMenuList menu;
    m_pDlg->GetOptionalColumns(&menu);
    // Column IDs with their state in the menu. Entries with the ID -1 stand for no column and are
    // left out.
    std::map<qint32, bool> enabled;
    for (const auto& [key, entry] : menu)
        if (entry.iColumnId != -1)
            enabled[entry.iColumnId] = entry.bEnabled;
    // at() throws for a missing key, so the check also proves that the entry is still listed,
    // though disabled.
    EXPECT_FALSE(enabled.at(BCv::ColDpFullOpen));
    EXPECT_FALSE(enabled.at(BCv::ColDpHalfOpen));
    EXPECT_TRUE(enabled.at(BCv::ColDpValve));

    m_pDlg->GetCheckDp()->click();
    for (qint32 id : {BCv::ColDpValve, BCv::ColDpFullOpen, BCv::ColDpHalfOpen}) {
        EXPECT_TRUE(columns.at(id).m_bShown) << id;
        EXPECT_TRUE(columns.at(id).m_bInAll) << id;
    }
    // The second click takes the Dp input column away again, and 0 is the answer for a column not
    // in the grid.
    EXPECT_EQ(GridColumn(Base::ColDp), 0);
}

TEST_F(BatchBCvDialogTest, TheColumnMenusListTheColumnsUnderTheirTitlesWithoutTheNames)
{
    // The two lists run in parallel: the ID at a position belongs to the text at the same
    // position.
    const auto [texts, ids] = ColumnMenu();
    ASSERT_GE(texts.size(), 4);
    EXPECT_EQ(texts.mid(0, 3), QStringList({"Valve output", "--", "Body Material"}));
    EXPECT_TRUE(texts.contains(QStringLiteral("Characteristic")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Push/Pull to close")));
    const int actuatorTitle = int(texts.indexOf(QStringLiteral("Actuator output")));
    ASSERT_GT(actuatorTitle, 0);
    EXPECT_EQ(texts.at(actuatorTitle + 1), QStringLiteral("--"));
    // The title is followed by its separator, so the first actuator column stands two places after
    // the title.
    EXPECT_EQ(ids[actuatorTitle + 2], BCv::ColActCloseOffDp);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), BCv::ColName), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), BCv::ColActName), 0);
    // The 4 are the two titles and their separators, the 25 are the columns that can be chosen. A
    // new optional column changes this number.
    EXPECT_EQ(texts.size(), 4 + 25);

    ExpectNoColumnMenuWhenHidden();
}

TEST_F(BatchBCvDialogTest, TheRenderedGridShowsBothTitleRowsAndTheIconColumns)
{
    m_Frame->resize(2200, 900);
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t800\r\nB\t\t2500\r\n"));
    m_pDlg->GetSuggestButton()->click();
    for (qint32 id : {BCv::ColCharacteristic, BCv::ColPushPull, BCv::ColActCloseOffDp})
        m_pDlg->OnAddColumn(id);
    CSSheet* sheet = Sheet();
    // Wide enough for both groups of result columns.
    Grid()->setMinimumSize(1400, 260);
    // Lets the pending resize and layout events run, so the cell rectangles read below match the
    // picture.
    QCoreApplication::processEvents();
    // Title row 0 "Output" over title row 1 "Valve" and "Actuator".
    const int name = GridColumn(BCv::ColName), actName = GridColumn(BCv::ColActName);
    const int icon = GridColumn(BCv::ColCharacteristic), push = GridColumn(BCv::ColPushPull);
    ASSERT_TRUE(name && actName && icon && push);
    int outputRow = 0, groupRow = 0;
    // The title rows lie above the first header row. They are found by their text, so the test
    // does not depend on how many rows come before them.
    for (int row = 1; row < Grid()->FirstHeaderRow(); ++row) {
        if (sheet->GetCellText(name, row) == QStringLiteral("Output"))
            outputRow = row;
        if (sheet->GetCellText(name, row) == QStringLiteral("Valve"))
            groupRow = row;
    }
    ASSERT_GT(outputRow, 0);
    ASSERT_EQ(groupRow, outputRow + 1);
    EXPECT_EQ(sheet->GetCellText(actName, groupRow), QStringLiteral("Actuator"));
    int anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
    // The last column of a span is its anchor plus its width less one: anchored at 5 and 4 wide,
    // it ends at 8. That end must reach the actuator's name.
    ASSERT_EQ(SSGetCellSpan(sheet, name, outputRow, &anchorCol, &anchorRow, &cols, &rows), 1);
    EXPECT_GE(anchorCol + cols - 1, actName) << "Output spans valve and actuator";
    CDlgOutputSpreadContainer::RowCells cells;
    // The bitmaps are read from the stored cells first, so a failure in the picture below can be
    // told from a missing icon.
    ASSERT_TRUE(Data()->GetRow(&cells, 1, BCv::kKind));
    ASSERT_TRUE(cells.count(BCv::ColCharacteristic) && cells.count(BCv::ColPushPull));
    EXPECT_NE(cells[BCv::ColCharacteristic]->GetBitmapId(), -1);
    EXPECT_NE(cells[BCv::ColPushPull]->GetBitmapId(), -1);

    const QImage image = Grid()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // With this variable set to a folder, the picture is saved there for a look by eye. Otherwise
    // nothing is written.
    if (const QByteArray dir = qgetenv("TARVELLO_RENDER_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/batch_bcv_grid.png"));
    // Cell rectangles are relative to the sheet but the picture covers the whole grid, so they
    // have to be shifted by the sheet's position in it.
    const QPoint origin = sheet->mapTo(Grid(), QPoint(0, 0));
    // The rectangle of a cell with the cells its span covers.
    auto cellRect = [&](int col, int row) {
        QRect r, last;
        // An EXPECT, because an ASSERT contains a plain return and would not compile in a lambda
        // that returns a rectangle.
        EXPECT_TRUE(SSGetCellRect(sheet, col, row, &r));
        int anchorCol = col, anchorRow = row, cols = 1, rows = 1;
        if (SSGetCellSpan(sheet, col, row, &anchorCol, &anchorRow, &cols, &rows) == 1 && cols > 1
            && SSGetCellRect(sheet, anchorCol + cols - 1, row, &last))
            r = r.united(last);
        return r.translated(origin);
    };
    // "Output" white on orange, "Valve" and "Actuator" white on grey.
    const QRect output = cellRect(name, outputRow);
    // Two pixels in from the corner lies inside the cell, clear of its border line and of the
    // text.
    EXPECT_EQ(image.pixel(output.left() + 2, output.top() + 2), qRgb(220, 115, 0));
    for (int col : {name, actName}) {
        const QRect title = cellRect(col, groupRow);
        EXPECT_EQ(image.pixel(title.left() + 2, title.top() + 2), qRgb(0x87, 0x87, 0x87)) << col;
        // One pure white pixel on the grey is enough to show that the title's text was drawn in
        // white.
        bool white = false;
        for (int x = title.left(); x < title.right() && !white; ++x)
            for (int y = title.top(); y < title.bottom() && !white; ++y)
                white = image.pixel(x, y) == qRgb(255, 255, 255);
        EXPECT_TRUE(white) << col;
    }
    // The icon cells hold a picture: something dark on the white cell.
    for (int col : {icon, push}) {
        // The first data row starts right below the last header row.
        const QRect cell = cellRect(col, Grid()->LastHeaderRow() + 1);
        bool dark = false;
        for (int x = cell.left(); x < cell.right() && !dark; ++x)
            for (int y = cell.top(); y < cell.bottom() && !dark; ++y)
                dark = qGray(image.pixel(x, y)) < 160;
        EXPECT_TRUE(dark) << col;
    }
}

TEST_F(BatchBCvDialogTest, TheColumnLayoutIsKeptInWindowZeroAndComesBackFromIt)
{
    m_pDlg->OnAddColumn(BCv::ColActTime);
    BatchSelData* data = Data();
    // The width is set to a definite value, so that finding 150 again below cannot be a default.
    ASSERT_TRUE(data->SetColumnWidthInPixels(BCv::ColActTime, 150, BCv::kKind));
    m_pTab->SaveAllSelectionParameters();
    auto* p = dynamic_cast<CDS_BatchSelParameter*>(m_Project.Get(QStringLiteral("PARAM_BATCHSEL")).MP);
    ASSERT_NE(p, nullptr);
    CDS_SelParameterBase::CCWWindow* window = p->GetCWWindow(BCv::kLayoutWindow, false);
    ASSERT_NE(window, nullptr);
    auto* sheet = dynamic_cast<CDS_BatchSelParameter::CCWBatchSelSheet*>(window->GetCWSheet(BCv::kLayoutSheet, false));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->GetColumns().at(BCv::ColActTime).bShown);
    EXPECT_EQ(sheet->GetColumns().at(BCv::ColActTime).iWidth, 150);
    // A column that was not added has its entry in the stored layout too, marked as hidden.
    EXPECT_FALSE(sheet->GetColumns().at(BCv::ColActIP).bShown);

    m_pDlg->OnRemoveColumn(BCv::ColActTime);
    ASSERT_EQ(GridColumn(BCv::ColActTime), 0);
    // Removing the column also counts as a choice by the user. Resetting it to -1, no choice made,
    // leaves the stored layout as the one source the column can come back from.
    data->m_mapColumns.at(BCv::ColActTime).m_iUserChoice = -1;
    m_pDlg->RestoreColumnLayout(p);
    EXPECT_GT(GridColumn(BCv::ColActTime), 0);
    EXPECT_EQ(data->m_mapColumns.at(BCv::ColActTime).m_iUserChoice, 1);
    int pixels = 0;
    ASSERT_TRUE(data->GetColumnWidthInPixels(BCv::ColActTime, &pixels, BCv::kKind));
    EXPECT_EQ(pixels, 150);
}

TEST_F(BatchBCvDialogTest, TheDpBoxOverCheckedInputChangesOnlyTheFlagUntilTheNextSetUp)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1500\r\n"));
    ASSERT_EQ(Data()->m_iInputState, 1);
    // The box is disabled over checked input; its handler may still run.
    EXPECT_FALSE(m_pDlg->GetCheckDp()->isEnabled());
    // A click has no effect on a disabled button, so the state is set and the handler called
    // directly.
    m_pDlg->GetCheckDp()->setChecked(true);
    m_pDlg->OnBnClickedCheckDp();
    EXPECT_TRUE(Data()->m_bDpColumn);
    // The flag is up but the column is not in the grid: the layout of input that has been checked
    // must not change under it.
    EXPECT_EQ(GridColumn(Base::ColDp), 0);
    EXPECT_TRUE(Data()->m_mapColumns.at(BCv::ColDpHalfOpen).m_bInAll);
}

TEST_F(BatchBCvDialogTest, InPowerModeTheRecordKeepsThePowerAndTheDT)
{
    m_pDlg->GetRadioPowerDT()->click();
    // The mode is switched before the paste because it decides the columns: after the two
    // references come the power and the DT, here 5000 and 10.
    PasteAt(Base::ColRef1, 1, QStringLiteral("P\t\t5000\t10\r\n"));
    m_pDlg->GetSuggestButton()->click();
    ASSERT_NE(Valve(1), nullptr);
    m_pDlg->GetValidateButton()->click();
    const std::vector<CDS_SSelBCv*> stored = StoredRecords<CDS_SSelBCv>(m_Project, "CTRLVALVE_TAB");
    ASSERT_EQ(stored.size(), 1u);
    // The value 1 says that the flow was worked out from power and DT. The record keeps both of
    // them along with the flow that resulted.
    EXPECT_EQ(stored[0]->GetFlowDef(), 1);
    EXPECT_DOUBLE_EQ(stored[0]->GetPower(), 5000.0);
    EXPECT_DOUBLE_EQ(stored[0]->GetDT(), 10.0);
    EXPECT_DOUBLE_EQ(stored[0]->GetQ(), Row(1).m_dFlow);
    // The valve's own choices, not the combos'.
    EXPECT_EQ(stored[0]->GetTypeIDPtr().ID, Valve(1)->GetTypeIDPtr().ID);
    EXPECT_EQ(stored[0]->GetPNIDPtr().ID, Valve(1)->GetPNIDPtr(true).ID);
    EXPECT_EQ(stored[0]->GetpSelInfos()->GetQuantity(), 1);
}

TEST_F(BatchBCvDialogTest, ADoubleClickOnAValidatedGridARowWithoutSolutionOrBelowTheRowsOpensNothing)
{
    // Row 2 has a flow of 0, for which there is no solution, and so gets status 3. Row 1 has one
    // and is used for the check after Validate.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1500\r\nB\t\t0\r\n"));
    m_pDlg->GetSuggestButton()->click();
    ASSERT_EQ(Row(2).m_iStatus, 3);
    // Row 2 exists without a solution, row 7 lies below the two pasted rows. Neither may become
    // the current row.
    for (int dataRow : {2, 7}) {
        m_pDlg->OnCellDblClicked(BCv::kKind, BCv::ColName, dataRow);
        EXPECT_EQ(Data()->m_pCurrentRow, nullptr) << dataRow;
    }
    m_pDlg->GetValidateButton()->click();
    ASSERT_EQ(Data()->m_iValidated, 1);
    // Row 1 has a solution and could be opened before, so it is the validated state alone that
    // keeps the double click from doing anything.
    m_pDlg->OnCellDblClicked(BCv::kKind, BCv::ColName, 1);
    EXPECT_EQ(Data()->m_pCurrentRow, nullptr);
    EXPECT_EQ(m_pDlg->GetValidateButton()->text(), QStringLiteral("Validate"));
}
