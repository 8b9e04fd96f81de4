// The pressure-independent control valves in batch mode, on the real frame over the shipped
// catalogue: the control type heading both size ranges (filled by the PICV criteria cascade) and
// the actuator chain, each pasted row given its valve, presetting and actuator, the valve and
// actuator columns with their colours, a row chosen again in the result view and the records
// Validate stores in the project.
#include "output_support.h"

#include "catalogue/actuator.h"
#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/cvkinds.h"
#include "catalogue/electroactuator.h"
#include "catalogue/specialchar.h"
#include "core/table.h"
#include "indsel/dialogs/criteriacombobox.h"
#include "indsel/dialogs/dlgselcombohelper.h"
#include "project/batchselparameter.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/batchselectpicv.h"
#include "selection/selectedproducts.h"
#include "ui/extcombobox.h"
#include "ui/xgroupbox.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Base = CDlgBatchSelBase;
using PICv = CDlgBatchSelPICv;

} // namespace

class BatchPICvDialogTest : public BatchPICvTest {
protected:
    CDB_PIControlValve* Valve(int dataRow) { return ChosenAs<CDB_PIControlValve>(dataRow); }
    CDS_BatchSelParameter* Parameters()
    {
        // The record is looked up in the project by its ID. The cast gives null if there is none
        // or if it is of another type, so callers check the result.
        return dynamic_cast<CDS_BatchSelParameter*>(m_Project.Get(QStringLiteral("PARAM_BATCHSEL")).MP);
    }
    // Chooses the control type in the dialog's combo as the user would.
    static void ChooseCtrlType(CDlgBatchSelPICv& dlg, int ctrlType)
    {
        // Looks up the item by its data, not by its text. A negative position means the combo does
        // not offer this type, and the helper then stops before Choose is reached.
        const int at = dlg.GetComboHelper()->SelectItemByData(dlg.GetComboCtrlType(), ctrlType);
        ASSERT_GE(at, 0) << ctrlType;
        Choose(dlg.GetComboCtrlType(), at);
    }
    // The catalogue IDs behind the twelve criteria combos, small range first, type to PN.
    static QStringList CriteriaShown(const CDlgBatchSelPICv& dlg)
    {
        // Goes through the ranges and levels in the same order as CriteriaStored, so the two lists
        // can be compared directly. An empty ID in the list means that a combo has no catalogue
        // item chosen.
        QStringList IDs;
        for (bool above50 : {Base::kBelow65, Base::kAbove50})
            for (int level = 0; level < Base::kLevels; ++level)
                IDs.append(dlg.GetComboHelper()->GetSelID(
                    dynamic_cast<CCriteriaComboBox*>(dlg.GetCombo(above50, level))));
        return IDs;
    }
    static QStringList CriteriaStored(CDlgBatchSelPICv& dlg)
    {
        // The counterpart read from the stored criteria instead of the combos. A cascade that
        // refills a combo without storing its choice makes the two lists differ.
        QStringList IDs;
        for (bool above50 : {Base::kBelow65, Base::kAbove50})
            for (int level = 0; level < Base::kLevels; ++level)
                IDs.append(Base::CriteriaID(dlg.GetBatchSelData()->m_Criteria, above50, level));
        return IDs;
    }
    // Hides every PICV of the catalogue the test says, until changes go.
    void HideValves(CatalogueChanges& changes, const std::function<bool(const CDB_PIControlValve&)>& which)
    {
        // The hiding is bound to the changes object: the valves come back when it is destroyed.
        HideCatalogueItems(DB(), "PICTRLVALV_TAB", changes, which);
    }
};

TEST_F(BatchPICvDialogTest, ANewUserSeesTheControlTypeBothRangesAndTheActuatorChoicesWithTheirTexts)
{
    EXPECT_EQ(m_pDlg->GetDlgCaption(), QStringLiteral("Pressure independent balancing and control valve"));
    const std::pair<int, const char*> labels[] = {{PICv::IDC_STATICCTRLTYPE, "Ctrl type"},
                                                  {PICv::IDC_STATICPOWERSUPPLY, "Power supply"},
                                                  {PICv::IDC_STATICINPUTSIGNAL, "Input signal"},
                                                  {PICv::IDC_STATICFAILSAFE, "Fail safe"}};
    for (auto [id, text] : labels)
        EXPECT_EQ(qobject_cast<QLabel*>(m_pDlg->GetDlgItem(id))->text(), QLatin1String(text)) << id;
    // No valve function to choose.
    EXPECT_EQ(m_pDlg->GetDlgItem(1060), nullptr);
    EXPECT_EQ(m_pDlg->Get2w3w(), 3);
    CCriteriaComboBox* types = m_pDlg->GetComboCtrlType();
    ASSERT_GT(types->count(), 1);
    EXPECT_TRUE(types->isEnabled());
    // The type the dialog works with must be the one behind the selected item, not just any valid
    // type.
    EXPECT_EQ(m_pDlg->GetCtrlType(), m_pDlg->GetComboHelper()->GetSelItemData(types));
    // Both ranges are filled from type to PN, with the catalogue's values, never an "all" item.
    const QStringList shown = CriteriaShown(*m_pDlg);
    // An "all" item would have an empty ID, so one empty entry among the twelve is enough to fail
    // here.
    EXPECT_FALSE(shown.contains(QString())) << shown.join(u',').toStdString();
    EXPECT_EQ(CriteriaStored(*m_pDlg), shown);
    CExtComboBox* supplies = m_pDlg->GetComboPowerSupply();
    ASSERT_GT(supplies->count(), 0);
    EXPECT_FALSE(ItemIDs(supplies).contains(QString()));
    const BatchSelCriteria& c = Data()->m_Criteria;
    // The stored actuator criteria must match what the combos show from the start, since Suggest
    // works from the stored ones.
    EXPECT_EQ(c.ActPowerSupplyID, supplies->GetCBCurSelIDPtr().ID);
    EXPECT_EQ(c.ActInputSignalID, m_pDlg->GetComboInputSignal()->GetCBCurSelIDPtr().ID);
    EXPECT_EQ(c.ActFailSafe, m_pDlg->GetFailSafe());
    // The actuator frame carries its icon but not its combos: disabling it leaves them alone.
    CXGroupBox* frame = m_pDlg->GetGroupActuator();
    EXPECT_GT(frame->GetIconSize(), 0);
    EXPECT_TRUE(frame->GetChildWindows().empty());
    // The grid: the valve's and the actuator's name after the input columns, under their titles.
    EXPECT_EQ(Header(PICv::ColName), QStringLiteral("Name|"));
    EXPECT_EQ(Header(PICv::ColActName), QStringLiteral("Name|"));
    EXPECT_GT(GridColumn(PICv::ColActName), GridColumn(PICv::ColName));
    // The loop covers the optional columns of the valve and of the actuator. Position 0 means not
    // in the grid, so a new user starts with the two names and the input columns. The actuator's
    // name lies inside this range of ids and is skipped.
    for (qint32 id = PICv::ColFc; id <= PICv::ColLastResult; ++id) {
        if (id != PICv::ColActName) {
            EXPECT_EQ(GridColumn(id), 0) << id;
        }
    }
    // Setting up a new user's dialog must not raise a message box.
    EXPECT_TRUE(m_Boxes.empty());
}

// What the issue asks of a new user's run, through the widgets.
TEST_F(BatchPICvDialogTest, AUsersRunFromProportionalControlToFiveStoredRecordsThatComeBackWithTheProject)
{
    ChooseCtrlType(*m_pDlg, eCtrlTypeProportional);
    ASSERT_EQ(m_pDlg->GetCtrlType(), eCtrlTypeProportional);
    // Added before Suggest, so this column is filled by the run itself. "Dp min." further down
    // covers the other path, a column added when results are already there.
    m_pDlg->OnAddColumn(PICv::ColPresetting);
    // The tabs part two references and the flow: row 1 has "A", "X1" and 200. The other rows leave
    // the second reference empty, which must not shift their flow into the wrong column.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\tX1\t200\r\nB\t\t500\r\nC\t\t900\r\nD\t\t1500\r\nE\t\t2500\r\n"));
    ASSERT_EQ(Data()->m_iInputState, 1);
    m_pDlg->GetSuggestButton()->click();
    EXPECT_TRUE(m_Boxes.empty());
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE(row);
        ASSERT_NE(Valve(row), nullptr);
        // The state of the row sits in the low four bits, where 1 means that a product was found.
        // The mask leaves out the flags in the higher bits.
        EXPECT_EQ(Row(row).m_iStatus & 0xF, 1);
        ASSERT_NE(Row(row).m_pActuator, nullptr);
        EXPECT_EQ(DataCell(PICv::ColName, row), Valve(row)->GetName());
        // Trimmed because a blank can stand in the text where a fully open valve would show a
        // star.
        EXPECT_FALSE(DataCell(PICv::ColPresetting, row).trimmed().isEmpty());
        EXPECT_EQ(DataCell(PICv::ColActName, row), Row(row).m_pActuator->GetName());
    }

    // "Dp min." added after Suggest: filled for every row at once.
    m_pDlg->OnAddColumn(PICv::ColDpMin);
    // Position 0 would mean the column was not added, and the cells read below would not be its
    // own.
    ASSERT_GT(GridColumn(PICv::ColDpMin), 0);
    for (int row = 1; row <= 5; ++row)
        EXPECT_FALSE(DataCell(PICv::ColDpMin, row).isEmpty()) << row;

    m_pDlg->GetValidateButton()->click();
    EXPECT_EQ(CountBoxes(Base::kIdsValidated), 1);
    // The records are expected in the order of the rows, so stored[0] belongs to row 1. The loop
    // below pairs index i with row i + 1.
    const std::vector<CDS_SSelPICv*> stored = StoredRecords<CDS_SSelPICv>(m_Project, "CTRLVALVE_TAB");
    ASSERT_EQ(stored.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored[i]->GetProductIDPtr().MP, Valve(i + 1));
        EXPECT_EQ(stored[i]->GetActuatorIDPtr().MP, Row(i + 1).m_pActuator);
        EXPECT_EQ(stored[i]->GetCtrlType(), eCtrlTypeProportional);
        EXPECT_DOUBLE_EQ(stored[i]->GetQ(), Row(i + 1).m_dFlow);
        // The record keeps the power supply chosen in the dialog along with the actuator picked
        // for the row.
        EXPECT_EQ(stored[i]->GetActrPowerSupplyIDPtr().ID, m_pDlg->GetComboPowerSupply()->GetCBCurSelIDPtr().ID);
        EXPECT_EQ(stored[i]->GetpSelInfos()->GetQuantity(), 1);
    }
    // References 0 and 1 of the record are the two reference columns of the pasted text, here "A"
    // and "X1".
    EXPECT_EQ(stored[0]->GetpSelInfos()->GetReference(0), QStringLiteral("A"));
    EXPECT_EQ(stored[0]->GetpSelInfos()->GetReference(1), QStringLiteral("X1"));

    // Save and reopen: the criteria and the shown columns come back with their widths.
    ASSERT_TRUE(Data()->SetColumnWidthInPixels(PICv::ColDpMin, 140, PICv::kKind));
    // Taken before the file is written, as the values to compare with after reopening.
    const QStringList criteria = CriteriaShown(*m_pDlg);
    const QString supply = m_pDlg->GetComboPowerSupply()->GetCBCurSelIDPtr().ID;
    // Has to come before the project is written: it moves the dialogs' selection data into the
    // project, and the file holds what the project holds.
    m_pTab->SaveAllSelectionParameters();
    const QString path = m_Dir.path() + QStringLiteral("/picv.wbl");
    ASSERT_TRUE(m_Doc->WriteProjectFile(path, false));
    // Changes the dialog after saving. Without this the checks below would pass even if opening
    // the file restored nothing.
    ChooseCtrlType(*m_pDlg, eCtrlTypeOnOff);
    ASSERT_TRUE(m_Doc->OnOpenDocument(path));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pDlg->GetCtrlType(), eCtrlTypeProportional);
    EXPECT_EQ(CriteriaShown(*m_pDlg), criteria);
    EXPECT_EQ(CriteriaStored(*m_pDlg), criteria);
    EXPECT_EQ(m_pDlg->GetComboPowerSupply()->GetCBCurSelIDPtr().ID, supply);
    // Both columns were hidden at first and added by the user, so their return has to come from
    // the file.
    for (qint32 id : {PICv::ColPresetting, PICv::ColDpMin})
        EXPECT_GT(GridColumn(id), 0) << id;
    int pixels = 0;
    ASSERT_TRUE(Data()->GetColumnWidthInPixels(PICv::ColDpMin, &pixels, PICv::kKind));
    EXPECT_EQ(pixels, 140);
    auto* window = Parameters()->GetCWWindow(PICv::kLayoutWindow, false);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->GetCWSheet(PICv::kLayoutSheet, false), nullptr);
}

TEST_F(BatchPICvDialogTest, AControlTypeChangeWithoutResultsRefillsEverythingBelowAsksNothingAndLeavesTheQuestionArmed)
{
    // A dialog of its own that counts suggestions, clears and activations, apart from the one in
    // the frame.
    CountingBatch<CDlgBatchSelPICv> dlg;
    ASSERT_EQ(dlg.OnNewDocument(0, 0), 0);
    BatchSelData& data = *dlg.GetBatchSelData();
    // Marks that only a refill removes, at the end of both ranges and of the actuator chain.
    for (bool above50 : {Base::kBelow65, Base::kAbove50})
        dlg.GetCombo(above50, Base::LevelPN)->addItem(QStringLiteral("stale"), 999);
    // The marker items have no place in the catalogue's lists. If one is still found after the
    // change, that combo was not rebuilt.
    dlg.GetComboPowerSupply()->addItem(QStringLiteral("stale"));
    dlg.GetComboFailSafe()->addItem(QStringLiteral("stale"), 3);
    // Picks whichever of the two types is not current, so the choice is a real change whatever the
    // default is.
    const int other = dlg.GetCtrlType() == eCtrlTypeProportional ? eCtrlTypeOnOff : eCtrlTypeProportional;
    // Reset because setting up the dialog may have counted already; the check below is about the
    // change alone.
    dlg.activations = 0;
    ChooseCtrlType(dlg, other);
    EXPECT_TRUE(m_Boxes.empty());
    // Without results there is nothing to clear and nothing to suggest again, however many combos
    // the change refills.
    EXPECT_EQ(dlg.suggestions, 0);
    EXPECT_EQ(dlg.clears, 0);
    EXPECT_GE(dlg.activations, 1);
    // The flag marks a question already answered with yes. It must not stay set here, or the first
    // change with results would pass without asking.
    EXPECT_FALSE(data.m_bDeleteConfirmed);
    EXPECT_EQ(data.m_Criteria.CtrlType, other);
    for (bool above50 : {Base::kBelow65, Base::kAbove50})
        EXPECT_EQ(dlg.GetCombo(above50, Base::LevelPN)->findText(QStringLiteral("stale")), -1) << above50;
    EXPECT_EQ(dlg.GetComboPowerSupply()->findText(QStringLiteral("stale")), -1);
    EXPECT_EQ(dlg.GetComboFailSafe()->findText(QStringLiteral("stale")), -1);
    EXPECT_EQ(CriteriaStored(dlg), CriteriaShown(dlg));
    EXPECT_EQ(data.m_Criteria.ActPowerSupplyID, dlg.GetComboPowerSupply()->GetCBCurSelIDPtr().ID);

    // With results shown, the next change asks again.
    data.m_iResults = 1;
    m_Answers.push_back(IDYES);
    // Goes back to the type the dialog started with, again a real change.
    ChooseCtrlType(dlg, eCtrlTypeProportional == other ? eCtrlTypeOnOff : eCtrlTypeProportional);
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 1);
    // The yes holds for one cascade. Once that is over the flag is cleared, so a later change asks
    // again.
    EXPECT_FALSE(data.m_bDeleteConfirmed);
}

TEST_F(BatchPICvDialogTest, AControlTypeChangeWithResultsAsksOnceAndTheFinalGridFollowsEveryNewCriterion)
{
    ChooseCtrlType(*m_pDlg, eCtrlTypeProportional);
    // Two rows with flows of 300 and 1200, so that more than one row has to follow the new
    // criteria.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t300\r\nB\t\t1200\r\n"));
    m_pDlg->GetSuggestButton()->click();
    ASSERT_EQ(Data()->m_iResults, 1);
    // A single answer is queued for the whole cascade, although changing the type also changes
    // criteria further down.
    m_Answers.push_back(IDYES);
    ChooseCtrlType(*m_pDlg, eCtrlTypeOnOff);
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 1);
    EXPECT_FALSE(Data()->m_bDeleteConfirmed);
    // Results are on show again: the old ones were cleared and the rows suggested anew within the
    // same change.
    ASSERT_EQ(Data()->m_iResults, 1);
    const BatchSelCriteria& c = Data()->m_Criteria;
    EXPECT_EQ(c.CtrlType, eCtrlTypeOnOff);
    EXPECT_EQ(CriteriaStored(*m_pDlg), CriteriaShown(*m_pDlg));
    EXPECT_EQ(c.ActPowerSupplyID, m_pDlg->GetComboPowerSupply()->GetCBCurSelIDPtr().ID);
    EXPECT_EQ(c.ActInputSignalID, m_pDlg->GetComboInputSignal()->GetCBCurSelIDPtr().ID);
    // The rows were suggested once more after the last criterion: what a run over the final
    // criteria gives.
    for (int row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        ASSERT_NE(Valve(row), nullptr);
        // An independent run over the same flow and the criteria as they stand now. Had the dialog
        // suggested before the last criterion was stored, its valve or actuator could differ from
        // this one.
        CBatchSelectPICvList premise(m_pDlg->GetProjectFluid(), 1);
        premise.SelectPICv(Row(row).m_dFlow, &c);
        ASSERT_NE(premise.GetBestProduct(), nullptr);
        EXPECT_EQ(premise.GetBestProduct()->GetIDPtr().MP, Valve(row));
        // The actuator is asked for the very valve the row holds, since the best actuator depends
        // on the valve.
        CDB_Actuator* actuator = premise.GetBestActuator(Valve(row));
        ASSERT_NE(actuator, nullptr);
        EXPECT_EQ(Row(row).m_pActuator, actuator);
        EXPECT_EQ(DataCell(PICv::ColActName, row), actuator->GetName());
    }
    // The next change asks again.
    m_Answers.push_back(IDNO);
    ChooseCtrlType(*m_pDlg, eCtrlTypeProportional);
    // The total since the start of the test: one question for the first change and one for this.
    // After the No the combo shows the on/off type again.
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 2);
    EXPECT_EQ(m_pDlg->GetCtrlType(), eCtrlTypeOnOff);
}

TEST_F(BatchPICvDialogTest, NoOnAFamilyChangePutsTheStoredFamilyBackAndRefillsNothingBelow)
{
    CountingBatch<CDlgBatchSelPICv> dlg;
    ASSERT_EQ(dlg.OnNewDocument(0, 0), 0);
    // The test needs a family combo with a second item to change to. It takes the lower range if
    // that has one and the upper range otherwise.
    bool above50 = Base::kBelow65;
    if (dlg.GetCombo(above50, Base::LevelFamily)->count() < 2)
        above50 = Base::kAbove50;
    QComboBox* families = dlg.GetCombo(above50, Base::LevelFamily);
    ASSERT_GT(families->count(), 1);
    BatchSelData& data = *dlg.GetBatchSelData();
    // The stored ID and the shown position are both remembered, because a No has to leave the two
    // in step.
    const QString family = Base::CriteriaID(data.m_Criteria, above50, Base::LevelFamily);
    const int index = families->currentIndex();
    // Marks the levels below the family. After a No the marks must still be there, after a Yes
    // they must be gone.
    for (int level = Base::LevelMaterial; level <= Base::LevelPN; ++level)
        dlg.GetCombo(above50, level)->addItem(QStringLiteral("kept"), 999);
    data.m_iResults = 1;
    m_Answers.push_back(IDNO);
    // Takes item 1 if item 0 is current and item 0 otherwise, which works with just two families.
    Choose(families, index == 0 ? 1 : 0);
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 1);
    EXPECT_EQ(families->currentIndex(), index);
    EXPECT_EQ(Base::CriteriaID(data.m_Criteria, above50, Base::LevelFamily), family);
    for (int level = Base::LevelMaterial; level <= Base::LevelPN; ++level)
        EXPECT_NE(dlg.GetCombo(above50, level)->findText(QStringLiteral("kept")), -1) << level;
    // The results stay on show, with no clear and no new suggestion: a No leaves everything as it
    // was.
    EXPECT_EQ(data.m_iResults, 1);
    EXPECT_EQ(dlg.suggestions, 0);
    EXPECT_EQ(dlg.clears, 0);

    // Yes: the levels below are refilled, the cascade ends in one clear and one suggestion.
    m_Answers.push_back(IDYES);
    // The same choice is a change once more, because the No has put the combo back on its old
    // item.
    Choose(families, index == 0 ? 1 : 0);
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 2);
    for (int level = Base::LevelMaterial; level <= Base::LevelPN; ++level)
        EXPECT_EQ(dlg.GetCombo(above50, level)->findText(QStringLiteral("kept")), -1) << level;
    // The levels below the family change one after the other, yet the results are cleared once and
    // suggested once, at the end of the cascade.
    EXPECT_EQ(dlg.clears, 1);
    EXPECT_EQ(dlg.suggestions, 1);
    EXPECT_FALSE(data.m_bDeleteConfirmed);
    EXPECT_EQ(CriteriaStored(dlg), CriteriaShown(dlg));
}

TEST_F(BatchPICvDialogTest, AStoredIDTheRebuiltComboNoLongerOffersSelectsTheFirstItem)
{
    CDS_BatchSelParameter* p = Parameters();
    ASSERT_NE(p, nullptr);
    // These IDs are written before the dialog exists, because OnNewDocument reads the stored
    // selection while it fills the combos.
    p->m_PICvFamilyBelow65ID = QStringLiteral("FAM_GONE");
    p->m_PICvActPowerSupplyID = QStringLiteral("POW_GONE");
    CDlgBatchSelPICv dlg;
    ASSERT_EQ(dlg.OnNewDocument(0, 0), 0);
    // Position 0 is the first item and not -1, so the combo never ends up without a choice.
    EXPECT_EQ(dlg.GetCombo(Base::kBelow65, Base::LevelFamily)->currentIndex(), 0);
    EXPECT_EQ(dlg.GetComboPowerSupply()->currentIndex(), 0);
    const BatchSelCriteria& c = dlg.GetBatchSelData()->m_Criteria;
    // The unknown ID must not survive in the criteria either: what is stored is replaced by what
    // the combo shows.
    EXPECT_EQ(CriteriaStored(dlg), CriteriaShown(dlg));
    EXPECT_EQ(c.ActPowerSupplyID, dlg.GetComboPowerSupply()->GetCBCurSelIDPtr().ID);
}

TEST_F(BatchPICvDialogTest, ARowWhoseListHoldsExactlyOneValveIsSolvedWithAnActuator)
{
    // The first run finds a valve that suits this flow. The second is made with all the others
    // hidden, which leaves a list of exactly one.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t600\r\n"));
    m_pDlg->GetSuggestButton()->click();
    CDB_PIControlValve* only = Valve(1);
    ASSERT_NE(only, nullptr);
    // Clears the first run's results, so that the valve and the actuator checked below come from
    // the second run.
    BatchOutput()->OnButtonClicked(CDlgBatchSelectionOutput::BN_CLEARRESULTS, 0);
    CatalogueChanges changes;
    // Compares addresses: the object chosen in the first run is the one that stays visible. The
    // hiding lasts until changes goes out of scope at the end of the test.
    HideValves(changes, [only](const CDB_PIControlValve& v) { return &v != only; });
    m_pDlg->GetSuggestButton()->click();
    ASSERT_NE(Row(1).m_pSelectList, nullptr);
    // Makes sure the premise holds; with more valves in the list the checks after it would not
    // cover the case of a single one.
    EXPECT_EQ(Row(1).m_pSelectList->GetCount(), 1);
    EXPECT_EQ(Row(1).m_iStatus & 0xF, 1);
    EXPECT_EQ(Valve(1), only);
    EXPECT_NE(Row(1).m_pActuator, nullptr);
    // Either icon will do, since the flow alone does not settle whether the valve was found with
    // relaxed limits.
    EXPECT_TRUE(StatusIcon(1) == PICv::kIconOne || StatusIcon(1) == PICv::kIconOneRelaxed);
}

TEST_F(BatchPICvDialogTest, ResultCellsFollowTheValveItsPresettingTheActuatorAndTheLimits)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t900\r\n"));
    m_pDlg->GetSuggestButton()->click();
    CDB_PIControlValve* valve = Valve(1);
    ASSERT_NE(valve, nullptr);
    auto* actuator = dynamic_cast<CDB_ElectroActuator*>(Row(1).m_pActuator);
    ASSERT_NE(actuator, nullptr);
    auto* characteristic = valve->GetPICVCharacteristic();
    ASSERT_NE(characteristic, nullptr);
    // The density and viscosity are read once here and used for all expected values, so these
    // follow the same fluid as the cells.
    const CWaterChar& fluid = *Water()->GetpWC();
    const double rho = fluid.GetDens(), nu = fluid.GetKinVisc();
    const double qmax = valve->GetQmax();
    ASSERT_GT(qmax, 0.0);
    // The flows of the cases: the design flow, the largest the valve passes and one above it.
    const double q = Row(1).m_dFlow;
    const double full = valve->GetPresetting(qmax, rho, nu);
    const QString fullText = characteristic->FormatSetting(full, false);
    // A premise of the full opening case: the text at the largest flow carries a star, while the
    // one at the design flow must not.
    ASSERT_TRUE(fullText.contains(u'*')) << fullText.toStdString();
    const double design = valve->GetPresetting(q, rho, nu);
    ASSERT_FALSE(characteristic->FormatSetting(design, false).contains(u'*'));
    CDB_CloseOffChar* closeOff = valve->GetCloseOffChar();
    ASSERT_NE(closeOff, nullptr);
    ASSERT_EQ(closeOff->GetSecondInt(), 0);
    // Worked out from the chosen actuator's force or torque. The cases set the entered Dp to half
    // of it, which is within the limit, and to 1.1 times it, which is beyond.
    const double closeOffDp = closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0));
    ASSERT_GT(closeOffDp, 0.0);
    CDS_TechnicalParameter* tech = Tech();
    ASSERT_NE(tech, nullptr);
    using F = CDS_TechnicalParameter;
    // NaN serves as the mark for a value that is not compared. No number would do, because each
    // could be a real expected value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const qint64 none = kNoCellColour, red = kResultRed, orange = kResultOrange;

    // What a case may alter: its own copy of the row, and through changes the catalogue, the fluid
    // and the technical parameters, which are shared.
    struct SEnv {
        BatchSelRow& row;
        CatalogueChanges& changes;
    };
    using Prepare = std::function<void(SEnv&)>;
    auto flow = [](double value) { return [value](SEnv& e) { e.row.m_dFlow = value; }; };
    // Sets one catalogue value by its text form and registers the text that puts it back. The undo
    // captures its arguments by value because it runs after this function has returned.
    auto key = [](CDB_Characteristic* object, QString set, QString reset) {
        return [object, set, reset](SEnv& e) {
            ASSERT_TRUE(object->SetKeyValue(set)) << set.toStdString();
            e.changes.Add([object, reset] { object->SetKeyValue(reset); });
        };
    };
    // Runs two preparations in order, for the case that needs both a flow and a changed limit.
    auto both = [](Prepare a, Prepare b) { return [a, b](SEnv& e) { a(e), b(e); }; };
    const Prepare nothing = [](SEnv&) {};
    const QString minRec = QStringLiteral("CDB_ValveCharacteristic::MinRecSetting=%1");
    // Read before a case changes it. It is written back with 17 significant digits, enough for a
    // double to come back exactly the same.
    const double storedMinRec = characteristic->GetStoredMinRecSetting();
    struct SCase {
        const char* what;
        qint32 column;
        Prepare prepare;
        qint64 colour;
        QString text;  // empty: not compared
        double value;  // SI, NaN: not compared
        // False stands for cases in which the column must get no cell at all, which is not the
        // same as an empty text.
        bool written = true;
    };
    // The limits are moved relative to the valve's own values. Raising the lowest recommended
    // setting to 1.5 times the design presetting puts the valve at two thirds of it, which gives
    // orange. At full opening the limit is doubled as well, yet the cell stays uncoloured.
    const SCase cases[] = {
        {"Fc as a number", PICv::ColFc, nothing, none, {}, valve->GetFc()},
        {"no Fc: a dash", PICv::ColFc,
         key(characteristic, QStringLiteral("CDB_PICVCharacteristic::Fc=-1"),
             QStringLiteral("CDB_PICVCharacteristic::Fc=%1").arg(valve->GetFc(), 0, 'g', 17)),
         none, QStringLiteral("-"), nan},
        {"presetting at the design flow", PICv::ColPresetting, nothing, none,
         characteristic->FormatSetting(valve->GetPresetting(q, rho, nu), false), nan},
        {"full opening: the star a blank, never orange", PICv::ColPresetting,
         both(flow(qmax), key(characteristic, minRec.arg(full * 2), minRec.arg(storedMinRec, 0, 'g', 17))), none,
         QString(fullText).replace(u'*', u' '), nan},
        {"below the lowest recommended presetting", PICv::ColPresetting,
         key(characteristic, minRec.arg(design * 1.5), minRec.arg(storedMinRec, 0, 'g', 17)), orange, {}, nan},
        {"above Qmax: no presetting", PICv::ColPresetting, flow(qmax * 1.5), none, QStringLiteral(""), nan},
        {"Dp min at the design flow", PICv::ColDpMin, nothing, none, {}, valve->GetDpmin(q, rho)},
        {"above Qmax: no Dp min", PICv::ColDpMin, flow(qmax * 1.5), none, {}, nan, false},
        {"temperature above the range", PICv::ColTempRange,
         [&](SEnv& e) {
             // One degree above the valve's maximum is enough for red. The old temperature is kept
             // because the fluid belongs to the project and the next cases use it too.
             const double before = Water()->GetpWC()->GetTemp();
             Water()->SetTemp(valve->GetTmax() + 1);
             e.changes.Add([this, before] { Water()->SetTemp(before); });
         },
         red, {}, nan},
        {"pipe velocity above the maximum", PICv::ColPipeV,
         [&](SEnv& e) {
             const double before = tech->GetValue(F::ePipeMaxVel);
             // The limit is made so small that the velocity in the pipe is bound to exceed it,
             // whatever pipe size applies.
             tech->SetValue(F::ePipeMaxVel, 1e-6);
             e.changes.Add([tech, before] { tech->SetValue(F::ePipeMaxVel, before); });
         },
         orange, {}, nan},
        {"close-off Dp without an entered Dp", PICv::ColActCloseOffDp, [](SEnv& e) { e.row.m_dDp = -1; }, none, {},
         closeOffDp},
        {"entered Dp below the close-off Dp", PICv::ColActCloseOffDp, [&](SEnv& e) { e.row.m_dDp = closeOffDp / 2; },
         none, {}, nan},
        {"entered Dp above the close-off Dp", PICv::ColActCloseOffDp,
         [&](SEnv& e) { e.row.m_dDp = closeOffDp * 1.1; }, red, {}, nan},
        {"actuator name", PICv::ColActName, nothing, none, actuator->GetName(), nan},
        {"actuator input signals", PICv::ColActInputSignal, nothing, none, actuator->GetSignalsStr(true), nan},
        {"no actuator: no actuator cell", PICv::ColActName, [](SEnv& e) { e.row.m_pActuator = nullptr; }, none, {},
         nan, false},
        {"a base column", Base::ColFlow, nothing, none, {}, nan, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, so the flow, the Dp or the actuator changed by one case does not reach the next.
        BatchSelRow row = Row(1);
        CDlgBatchSelectionOutput::CBSMessage message(nullptr);
        {
            // The block ends the life of changes right after the cell is written. The shared
            // values are thus restored before the checks, even if one of them leaves the test
            // early.
            CatalogueChanges changes;
            SEnv env{row, changes};
            c.prepare(env);
            m_pDlg->WriteResultCell(&message, row, c.column);
        }
        const DlgOutputHelper::CCellBase* cell = message.FindCell(c.column);
        // Covers both directions: a cell that is missing and a cell that should not have been
        // written.
        ASSERT_EQ(cell != nullptr, c.written);
        if (!cell)
            continue;
        ExpectResultCell(*cell, c.colour, c.text, c.value);
    }
}

TEST_F(BatchPICvDialogTest, TheColumnMenusListTheColumnsInTheirOrderUnderTheirTitlesWithoutTheNames)
{
    // Texts and ids are parallel lists, with one entry per menu item in menu order.
    const auto [texts, ids] = ColumnMenu();
    const QStringList expected = {
        "Valve output", "--", "Fc", "Body Material", "Connection", "Version", "Valve size", "PN", "Rangeability",
        "Leakage", "Stroke", "Characteristic", "Push/Pull to close", "Presetting", "Dp min.", "Temp range",
        "Pipe size", "Pipe lin. Dp", "Pipe v.", "Actuator output", "--", "Close-off Dp", "Actuating time",
        "IP auto(man.)", "Power supply", "Input signal", "Output signal", "Fail safe"};
    EXPECT_EQ(texts, expected);
    // The -1 pairs belong to the caption and the separator that open each of the two groups. With
    // 17 valve columns and 7 actuator columns this makes 28 entries, as many as there are texts.
    std::vector<qint32> expectedIds = {-1, -1};
    for (qint32 id = PICv::ColFc; id <= PICv::ColPipeV; ++id)
        expectedIds.push_back(id);
    expectedIds.insert(expectedIds.end(), {-1, -1});
    // Starts at the close-off Dp, so the id of the actuator's name is left out: that column is
    // always shown and not offered in the menu.
    for (qint32 id = PICv::ColActCloseOffDp; id <= PICv::ColLastResult; ++id)
        expectedIds.push_back(id);
    EXPECT_EQ(ids, expectedIds);

    ExpectNoColumnMenuWhenHidden();
}

TEST_F(BatchPICvDialogTest, InPowerModeTheRecordKeepsThePowerAndTheDTAndTheValvesOwnChoices)
{
    m_pDlg->GetRadioPowerDT()->click();
    // In this mode the third and fourth fields are the power and the temperature difference. The
    // second row has no power, so no flow can come of it and it ends with status 3.
    PasteAt(Base::ColRef1, 1, QStringLiteral("P\t\t5000\t10\r\nQ\t\t0\t10\r\n"));
    m_pDlg->GetSuggestButton()->click();
    ASSERT_NE(Valve(1), nullptr);
    ASSERT_EQ(Row(2).m_iStatus, 3);
    // Answers the question raised because just one of the two rows has a result; with OK the
    // solved row is stored.
    m_Answers.push_back(IDOK);
    m_pDlg->GetValidateButton()->click();
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmPartialValidate), 1);
    const std::vector<CDS_SSelPICv*> stored = StoredRecords<CDS_SSelPICv>(m_Project, "CTRLVALVE_TAB");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->GetFlowDef(), 1);
    // The record keeps the power and the temperature difference as entered, and next to them the
    // flow worked out for the row.
    EXPECT_DOUBLE_EQ(stored[0]->GetPower(), 5000.0);
    EXPECT_DOUBLE_EQ(stored[0]->GetDT(), 10.0);
    EXPECT_DOUBLE_EQ(stored[0]->GetQ(), Row(1).m_dFlow);
    // Type, family and PN are those of the valve chosen for the row, so the record agrees with its
    // product.
    EXPECT_EQ(stored[0]->GetTypeIDPtr().ID, Valve(1)->GetTypeIDPtr().ID);
    EXPECT_EQ(stored[0]->GetFamilyIDPtr().ID, Valve(1)->GetFamilyIDPtr().ID);
    EXPECT_EQ(stored[0]->GetPNIDPtr().ID, Valve(1)->GetPNIDPtr(true).ID);
}

TEST_F(BatchPICvDialogTest, TheRenderedDialogStacksTheControlTypeTheRangesAndTheActuatorFrameAndTheGridItsTitles)
{
    // A fixed size makes the layout repeatable. The events are processed before the grab so that
    // the layout has settled.
    m_pDlg->resize(360, 760);
    QCoreApplication::processEvents();
    const QImage image = m_pDlg->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The picture is saved to disk just when the environment variable names a folder; otherwise
    // the test leaves no file.
    if (const QByteArray dir = qgetenv("TARVELLO_RENDER_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/batch_picv_dialog.png"));
    // The widgets have different parents, so their rectangles are mapped into the dialog's
    // coordinates before they are compared with each other or with the image.
    auto rect = [this](QWidget* w) { return QRect(w->mapTo(m_pDlg, QPoint(0, 0)), w->size()); };
    const QRect ctrlType = rect(m_pDlg->GetComboCtrlType());
    const QRect below = rect(m_pDlg->GetGroupBelow65()), above = rect(m_pDlg->GetGroupAbove50());
    const QRect actuator = rect(m_pDlg->GetGroupActuator());
    EXPECT_LT(ctrlType.bottom(), below.top());
    EXPECT_LT(below.bottom(), above.top());
    EXPECT_LT(above.bottom(), actuator.top());
    for (QWidget* combo : {static_cast<QWidget*>(m_pDlg->GetComboPowerSupply()), static_cast<QWidget*>(m_pDlg->GetComboInputSignal()),
                           static_cast<QWidget*>(m_pDlg->GetComboFailSafe())})
        EXPECT_TRUE(actuator.contains(rect(combo))) << combo->objectName().toStdString();
    // The frame's icon is drawn in its top-left corner: something not of the background.
    const QRect icon = m_pDlg->GetGroupActuator()->GetIconRect().translated(actuator.topLeft());
    ASSERT_FALSE(icon.isEmpty());
    // The background sample is taken near the middle of the frame's lower edge, away from the icon
    // in the corner.
    const QRgb back = image.pixel(actuator.left() + actuator.width() / 2, actuator.bottom() - 2);
    bool drawn = false;
    // Looks for one pixel that differs from the sample and stops both loops as soon as it is
    // found.
    for (int x = icon.left(); x <= icon.right() && !drawn; ++x)
        for (int y = icon.top(); y <= icon.bottom() && !drawn; ++y)
            drawn = image.pixel(x, y) != back;
    EXPECT_TRUE(drawn);

    // The grid's second title row: "Valve" over the valve's name, "Actuator" over the actuator's.
    CSSheet* sheet = Sheet();
    const int name = GridColumn(PICv::ColName), actName = GridColumn(PICv::ColActName);
    // Stays 0 if no row above the header carries the title, and the assertion below then fails. It
    // asks for more than 1 because the row above groupRow is read next.
    int groupRow = 0;
    for (int row = 1; row < Grid()->FirstHeaderRow(); ++row)
        if (sheet->GetCellText(name, row) == QStringLiteral("Valve"))
            groupRow = row;
    ASSERT_GT(groupRow, 1);
    EXPECT_EQ(sheet->GetCellText(name, groupRow - 1), QStringLiteral("Output"));
    EXPECT_EQ(sheet->GetCellText(actName, groupRow), QStringLiteral("Actuator"));
}
