// The separators and air vents in batch mode, on the real frame over the shipped catalogue: the
// one cascade of four criteria, each pasted row sized on its flow with its status and result
// cells, the suggestion list of a row chosen again in the result view, and the records Validate
// stores in the project.
#include "output_support.h"

#include "catalogue/flowchar.h"
#include "catalogue/product.h"
#include "catalogue/separator.h"
#include "catalogue/thing.h"
#include "core/table.h"
#include "project/batchselparameter.h"
#include "project/selectedinfos.h"
#include "project/selectpipe.h"
#include "project/ssel.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/batchselectsep.h"
#include "selection/selectedproducts.h"
#include "ui/extcombobox.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

using Base = CDlgBatchSelBase;
using Sep = CDlgBatchSelSeparator;

// Index passed to SetDefaultUnitIndex for PHYS_FLOW. With this unit a pasted flow is stored as the
// number written, without a conversion factor that could shift its last digits.
constexpr int kUnitCubicMetresPerSecond = 0;

} // namespace

// Fixture with shortcuts to the combos, rows and cells of the dialog. Data rows count from 1 here,
// as in PasteAt: row 1 is the first line below the grid's headers.
class BatchSeparatorTest : public BatchSepTest {
protected:
    // Picks the item of the ID in a level's combo as the user would.
    void ChooseSep(int level, const char* ID)
    {
        // The ASSERT leaves only this helper. With an ID the combo lacks, the test is marked
        // failed but its next lines still run, on the selection made before.
        CExtComboBox* combo = m_pDlg->GetSepCombo(level);
        const int at = combo->FindItemByID(QLatin1String(ID));
        ASSERT_GE(at, 0) << ID;
        Choose(combo, at);
    }
    // Returns a reference into the dialog's own data, so a test that reads a row again after a
    // click sees its current status and product.
    const BatchSelRow& Row(int dataRow) { return m_pDlg->GetBatchSelData()->m_mapRows[dataRow]; }
    // Null in two cases: the row has no selected suggestion, or the object behind its ID is not a
    // CDB_KelProduct. A test must therefore check the result before using it.
    CDB_KelProduct* Chosen(int dataRow)
    {
        const BatchSelRow& row = Row(dataRow);
        return row.m_pSelected ? dynamic_cast<CDB_KelProduct*>(row.m_pSelected->GetIDPtr().MP) : nullptr;
    }
    // The text colour the grid shows in a data row's cell (COLORREF), -1 when none.
    qint64 ForeColour(qint32 columnId, int dataRow) const
    {
        // The grid counts its header rows too, so the data row is added to the last header row:
        // with two header rows, data row 1 would be grid row 3. The 64-bit result keeps -1 apart
        // from any 32-bit colour.
        return Sheet()->GetForeColor(GridColumn(columnId), Grid()->LastHeaderRow() + dataRow);
    }
    // The water characteristic held by the project itself, not a copy. A temperature set through
    // it counts for the suggestions and cells that follow, so tests put the old value back.
    CDS_WaterCharacteristic* Water()
    {
        return dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
    }
};

TEST_F(BatchSeparatorTest, ANewUserSeesTheFourCriteriaWithoutSizeRangesAndTheFlowGrid)
{
    EXPECT_EQ(m_pDlg->GetDlgCaption(), QStringLiteral("Water quality"));
    const char* labels[] = {"Type", "Family", "Connection", "Version"};
    for (int level = 0; level < Sep::kSepLevels; ++level) {
        EXPECT_EQ(m_pDlg->GetSepLabel(level)->text(), QLatin1String(labels[level]));
        const CExtComboBox* combo = m_pDlg->GetSepCombo(level);
        EXPECT_GT(combo->count(), 0) << level;
        // A level is open to the user when it offers a real choice, that is from two items on; a
        // single item is shown but locked.
        EXPECT_EQ(combo->isEnabled(), combo->count() > 1) << level;
    }
    EXPECT_EQ(ItemIDs(m_pDlg->GetSepCombo(Sep::SepType)).size(), 3) << "dirt, air and combined separators";
    // The combos and groups by size range belong to the base dialog. Here the accessors must
    // return null for both ranges, since the separators have one cascade for all sizes.
    for (bool above : {false, true})
        for (int level = 0; level < Base::kLevels; ++level)
            EXPECT_EQ(m_pDlg->GetCombo(above, level), nullptr) << above << level;
    EXPECT_EQ(m_pDlg->GetGroupBelow65(), nullptr);
    EXPECT_EQ(m_pDlg->GetGroupAbove50(), nullptr);
    EXPECT_TRUE(m_pDlg->GetRadioFlow()->isChecked());
    EXPECT_FALSE(m_pDlg->GetSuggestButton()->isEnabled());
    EXPECT_FALSE(m_pDlg->GetValidateButton()->isEnabled());
    EXPECT_EQ(BatchOutput()->GetCurrentOutput(), Sep::kKind);
    // Header texts have the form title, bar, unit: "Flow|(l/h)" is a title with its unit,
    // "Reference 1|" a title without one.
    EXPECT_EQ(InputHeaders(), QStringList({"Reference 1|", "Reference 2|", "Flow|(l/h)"}));
    EXPECT_EQ(Header(Sep::ColName), QStringLiteral("Name|"));
    // The optional columns with their headers and units.
    const std::pair<qint32, const char*> headers[] = {
        {Sep::ColType, "Type|"},           {Sep::ColSize, "Valve size|"}, {Sep::ColDp, "Dp|(kPa)"},
        {Sep::ColPipeName, "Pipe size|"}, {Sep::ColPipeLinDp, "Pipe lin. Dp|"}, {Sep::ColPipeV, "Pipe v.|"}};
    // The columns are optional, so each must be added before its header can be read. Only the
    // start of the text is compared, because the unit after the bar is not spelled out for the
    // pipe columns.
    for (const auto& [id, text] : headers) {
        m_pDlg->OnAddColumn(id);
        const QString shown = Header(id);
        EXPECT_TRUE(shown.startsWith(QString::fromLatin1(text))) << shown.toStdString();
    }
    // The prefix test above would also pass with nothing after the bar, so this line makes sure
    // that the velocity column does show a unit.
    EXPECT_NE(Header(Sep::ColPipeV), QStringLiteral("Pipe v.|"));
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(BatchSeparatorTest, ACriteriaComboWithOneItemOrNoneStaysDisabledWhenTheCriteriaAreEnabled)
{
    ChooseSep(Sep::SepType, "SEPTYPE_DIRT");
    // Disabling is unconditional, for combos and labels alike; the number of items matters only
    // when the criteria are enabled again.
    m_pDlg->EnableCriteria(false);
    for (int level = 0; level < Sep::kSepLevels; ++level) {
        EXPECT_FALSE(m_pDlg->GetSepCombo(level)->isEnabled()) << level;
        EXPECT_FALSE(m_pDlg->GetSepLabel(level)->isEnabled()) << level;
    }
    // Emptied directly to get a level without items, next to the family level with its single
    // item. Nothing is refilled by this, so EnableCriteria meets the count of 0.
    m_pDlg->GetSepCombo(Sep::SepVersion)->clear();
    m_pDlg->EnableCriteria(true);
    // These two counts are the premise of the checks below: several connections, exactly one
    // family.
    EXPECT_GT(m_pDlg->GetSepCombo(Sep::SepConnect)->count(), 1);
    EXPECT_EQ(m_pDlg->GetSepCombo(Sep::SepFamily)->count(), 1);
    // Several connections offer a choice; one family or no version none.
    EXPECT_TRUE(m_pDlg->GetSepCombo(Sep::SepType)->isEnabled());
    EXPECT_TRUE(m_pDlg->GetSepCombo(Sep::SepConnect)->isEnabled());
    EXPECT_FALSE(m_pDlg->GetSepCombo(Sep::SepFamily)->isEnabled());
    EXPECT_FALSE(m_pDlg->GetSepCombo(Sep::SepVersion)->isEnabled());
    // The labels do not follow the item count: they are enabled even beside a combo that stays
    // locked.
    for (int level = 0; level < Sep::kSepLevels; ++level)
        EXPECT_TRUE(m_pDlg->GetSepLabel(level)->isEnabled()) << level;
}

TEST_F(BatchSeparatorTest, ATypeChosenRefillsTheLevelsBelowAndKeepsTheirIDsInTheSmallSizeCriteria)
{
    ChooseSep(Sep::SepType, "SEPTYPE_AIR");
    // A reference to the live criteria, so the checks below compare what the dialog has stored
    // with what its combos show.
    const BatchSelCriteria& c = m_pDlg->GetBatchSelData()->m_Criteria;
    EXPECT_EQ(c.Below65.TypeID, QStringLiteral("SEPTYPE_AIR"));
    EXPECT_EQ(ItemIDs(m_pDlg->GetSepCombo(Sep::SepFamily)), QStringList({"FAM_SEPA"}));
    EXPECT_EQ(c.Below65.FamilyID, QStringLiteral("FAM_SEPA"));
    // Connection and version are compared with the combo's current item and not with fixed IDs:
    // whatever the refill selected must be what the criteria hold.
    EXPECT_EQ(c.Below65.ConnectID, m_pDlg->GetSepCombo(Sep::SepConnect)->GetCBCurSelIDPtr().ID);
    EXPECT_EQ(c.Below65.VersionID, m_pDlg->GetSepCombo(Sep::SepVersion)->GetCBCurSelIDPtr().ID);
    EXPECT_FALSE(c.Below65.ConnectID.isEmpty());
    // The air separators stop at DN 50: no flange among their connections.
    EXPECT_FALSE(ItemIDs(m_pDlg->GetSepCombo(Sep::SepConnect)).contains(QStringLiteral("CONN_FLANGE_PN16")));
    // Body material and PN have no combo in this cascade and must stay empty. The criteria for the
    // large sizes stay empty too, because the single cascade writes to Below65 alone.
    EXPECT_TRUE(c.Below65.BodyMaterialID.isEmpty());
    EXPECT_TRUE(c.Below65.PNID.isEmpty());
    EXPECT_TRUE(c.Above50.TypeID.isEmpty());
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(BatchSeparatorTest, AVersionChangeWithResultsAsksOnceAndYesClearsAndSuggestsAgain)
{
    // A separate dialog that counts its suggestions and notes how many results were left at that
    // moment. This makes the order of clearing and suggesting visible.
    CountingBatch<CDlgBatchSelSeparator> dlg;
    ASSERT_EQ(dlg.OnNewDocument(0, 0), 0);
    BatchSelData* data = dlg.GetBatchSelData();
    // Pretends that there are results, which is enough to make a criteria change ask; no Suggest
    // has to run first.
    data->m_iResults = 1;
    // The answer has to be queued before the choice, because the question comes up while Choose is
    // still running.
    m_Answers.push_back(IDNO);
    CExtComboBox* types = dlg.GetSepCombo(Sep::SepType);
    const QString before = data->m_Criteria.Below65.TypeID;
    // Takes index 1 when 0 is current and 0 otherwise, so that the selection really changes.
    Choose(types, types->currentIndex() == 0 ? 1 : 0);
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 1);
    // Refused: the stored item back, the results kept.
    EXPECT_EQ(ItemIDs(types).at(types->currentIndex()), before);
    EXPECT_EQ(data->m_Criteria.Below65.TypeID, before);
    EXPECT_EQ(data->m_iResults, 1);
    EXPECT_EQ(dlg.suggestions, 0);

    // The whole cascade down from the type asks once.
    m_Answers.push_back(IDYES);
    Choose(types, types->currentIndex() == 0 ? 1 : 0);
    // A new type also refills the three levels below it. The count going from 1 to 2 shows that
    // these follow-up changes ask no question of their own.
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 2);
    EXPECT_EQ(dlg.suggestions, 1);
    EXPECT_EQ(dlg.resultsAtSuggest, 0) << "cleared before suggesting again";
    EXPECT_NE(data->m_Criteria.Below65.TypeID, before);

    // And so does a change of the version alone, the next time again.
    data->m_iResults = 1;
    m_Answers.push_back(IDYES);
    Choose(dlg.GetSepCombo(Sep::SepVersion), 0);
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmDeleteResults), 3);
    EXPECT_EQ(dlg.suggestions, 2);
}

TEST_F(BatchSeparatorTest, ARelaxedRowAndALaterExactRowShowTheirOwnIconsAndTips)
{
    // The DN 20 connection: 3000 l/h is above what a DN 20 separator carries, 1000 l/h within.
    ChooseSep(Sep::SepType, "SEPTYPE_DIRT");
    ChooseSep(Sep::SepConnect, "CONN_ISO7_34F");
    // Two tabs leave the second reference empty, so the number lands in the flow column. The
    // relaxed row comes first to show that its relaxation does not carry over to the exact row
    // after it.
    PasteAt(Base::ColRef1, 1, QStringLiteral("R\t\t3000\r\nE\t\t1000\r\n"));
    m_pDlg->GetSuggestButton()->click();
    BatchSelData* data = m_pDlg->GetBatchSelData();
    // 17 is 16 + 1: the low four bits say that one product was found, and 16 that a criterion had
    // to be relaxed for it. The exact row below has the plain 1.
    EXPECT_EQ(Row(1).m_iStatus, 17);
    EXPECT_EQ(StatusIcon(1), Sep::kIconOneRelaxed);
    EXPECT_EQ(TipOf(Base::ColStatus, 1), AppServices().LoadLocalizedString(Sep::kIdsTipOneRelaxed));
    ASSERT_NE(Chosen(1), nullptr);
    // The relaxation shows in the product itself: its connection is not the one asked for.
    EXPECT_NE(Chosen(1)->GetConnectIDPtr().ID, QStringLiteral("CONN_ISO7_34F"));

    EXPECT_EQ(Row(2).m_iStatus, 1);
    EXPECT_EQ(StatusIcon(2), Sep::kIconOne);
    EXPECT_EQ(TipOf(Base::ColStatus, 2), AppServices().LoadLocalizedString(Sep::kIdsTipOne));
    ASSERT_NE(Chosen(2), nullptr);
    EXPECT_EQ(Chosen(2)->GetID(), QStringLiteral("SEPD_20"));
    EXPECT_EQ(DataCell(Sep::ColName, 2), Chosen(2)->GetName());
    // The flags sum up the whole run and not the last row: relaxed comes from the first row alone,
    // while no row had several products.
    EXPECT_TRUE(data->m_bSomeRelaxed);
    EXPECT_TRUE(data->m_bSomeFound);
    EXPECT_FALSE(data->m_bSomeSeveral);
    EXPECT_TRUE(m_pDlg->GetValidateButton()->isEnabled());
}

TEST_F(BatchSeparatorTest, AListReportingSeveralProductsButHoldingOneIsARowOfOneProduct)
{
    // Exactly the largest flow of the largest air separator: it carries the flow, but neither
    // above nor below its nominal flow is it a choice.
    CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, kUnitCubicMetresPerSecond);
    // The new default unit has to be announced to the windows before pasting, so that the pasted
    // number is read in cubic metres per second.
    SendMessageToDescendants(m_Frame.get(), WM_USER_UNITCHANGE, 0, 0);
    ChooseSep(Sep::SepType, "SEPTYPE_AIR");
    auto* largest = dynamic_cast<CDB_Separator*>(DB().Get(QStringLiteral("SEPA_50")).MP);
    ASSERT_TRUE(largest && largest->GetQDpCharacteristic());
    const double qmax = largest->GetQDpCharacteristic()->GetQmax();
    // Asks the selection list directly first, to prove that this flow gives the odd case: a code
    // without a choice together with a list of one product.
    CBatchSelectSeparatorList premise(m_pDlg->GetProjectFluid(), 1);
    const int code = premise.SelectSeparator(qmax, &m_pDlg->GetBatchSelData()->m_Criteria);
    // The mask keeps two bits, and the comparison requires eNoChoice to be set and eChosen to be
    // clear; other bits of the code do not matter.
    ASSERT_EQ(code & (CBatchSelectBaseList::eChosen | CBatchSelectBaseList::eNoChoice), CBatchSelectBaseList::eNoChoice);
    ASSERT_EQ(premise.GetCount(), 1);

    // 17 significant digits bring a double back unchanged from text. With fewer, the flow could be
    // rounded to just above the maximum, and the row would no longer test the boundary.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t%1\r\n").arg(qmax, 0, 'g', 17));
    m_pDlg->GetSuggestButton()->click();
    ASSERT_DOUBLE_EQ(Row(1).m_dFlow, qmax);
    // Only the low four bits are compared, so a relaxed criterion (16) would not disturb the
    // check. The single product must count as found although the list reported no choice.
    EXPECT_EQ(Row(1).m_iStatus & 0xF, 1);
    EXPECT_EQ(Chosen(1), largest);
    EXPECT_EQ(DataCell(Sep::ColName, 1), largest->GetName());
    EXPECT_FALSE(m_pDlg->GetBatchSelData()->m_bSomeSeveral);
}

TEST_F(BatchSeparatorTest, EightPastedRowsAreSuggestedRedAboveTheTemperatureRangeResolvedAndStored)
{
    ChooseSep(Sep::SepType, "SEPTYPE_DIRT");
    QString text;
    // Gives flows from 500 to 4000 l/h in steps of 500, with the references R1 to R8 and X1 to X8
    // by which the stored records are matched later.
    for (int i = 1; i <= 8; ++i)
        text += QStringLiteral("R%1\tX%1\t%2\r\n").arg(i).arg(500 * i);
    PasteAt(Base::ColRef1, 1, text);
    m_pDlg->OnAddColumn(Sep::ColTempRange);
    m_pDlg->GetSuggestButton()->click();
    BatchSelData* data = m_pDlg->GetBatchSelData();
    for (int i = 1; i <= 8; ++i) {
        ASSERT_NE(Chosen(i), nullptr) << i;
        EXPECT_NE(ForeColour(Sep::ColTempRange, i), kResultRed) << i;
    }

    // A fluid hotter than the products allow turns every temperature cell red at the next Suggest.
    const double temp = Water()->GetpWC()->GetTemp();
    Water()->SetTemp(Chosen(1)->GetTmax() + 5);
    // Clears the results of the first run, so that the red cells checked below come from the
    // second Suggest.
    BatchOutput()->OnButtonClicked(CDlgBatchSelectionOutput::BN_CLEARRESULTS, 0);
    m_pDlg->GetSuggestButton()->click();
    // The temperature is restored before the colours are read: a cell keeps the colour it was
    // given when Suggest wrote it.
    Water()->SetTemp(temp);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(ForeColour(Sep::ColTempRange, i), kResultRed) << i;

    // A row of several products is resolved in the result view: the green tick.
    BatchSelRow& several = data->m_mapRows[4];
    // Turns a resolved row into an open one by hand. Its suggestion list from Suggest stays in
    // place, and this is what the result view shows.
    several.m_iStatus = 2;
    several.m_pSelected = nullptr;
    data->m_bSomeSeveral = true;
    auto* view = qobject_cast<CRViewSSelSeparator*>(m_pDlg->GetLinkedRView());
    ASSERT_NE(view, nullptr);
    m_pDlg->OnCellDblClicked(Sep::kKind, Sep::ColName, 4);
    // The double click makes this row the current one, and the Validate button turns into Apply.
    // Its next click then concerns this row and not the whole batch.
    EXPECT_EQ(data->m_pCurrentRow, &several);
    EXPECT_EQ(m_pDlg->GetValidateButton()->text(), QStringLiteral("Apply"));
    ASSERT_EQ(view->GetNames().size(), int(several.m_pSelectList->GetCount()));
    view->SelectRow(0);
    // The dialog is told of the selection by a direct call; the argument says whether a separator
    // is selected, and with one Apply becomes available.
    m_pDlg->OnRViewSSelSelectionChanged(view->GetSelectedSeparator() != nullptr);
    ASSERT_TRUE(m_pDlg->GetValidateButton()->isEnabled());
    m_pDlg->GetValidateButton()->click();
    EXPECT_EQ(several.m_iStatus, 1);
    EXPECT_EQ(StatusIcon(4), Sep::kIconOne);
    EXPECT_EQ(Chosen(4), view->GetSelectedSeparator());
    // Row 4 was the last open row, so resolving it also takes back the flag for the whole batch.
    EXPECT_FALSE(data->m_bSomeSeveral);

    // The same button again, but no row is being edited now, so this click stores the batch. With
    // no open row left, it does not ask about a partial validation.
    m_pDlg->GetValidateButton()->click();
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmPartialValidate), 0);
    const std::vector<CDS_SSelAirVentSeparator*> stored = StoredRecords<CDS_SSelAirVentSeparator>(m_Project, "AIRVENTSEP_TAB");
    ASSERT_EQ(stored.size(), 8u);
    // Indexed by the first reference, so the checks do not depend on the order of the records in
    // the table. Eight keys for eight records also rule out a duplicate.
    std::map<QString, const CDS_SSelAirVentSeparator*> byReference;
    for (const CDS_SSelAirVentSeparator* record : stored)
        byReference[record->GetpSelInfos()->GetReference(0)] = record;
    ASSERT_EQ(byReference.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // Must come before the lookup with [], which would insert a null pointer for a missing
        // reference that the next line would then dereference.
        ASSERT_TRUE(byReference.count(QStringLiteral("R%1").arg(i + 1))) << i;
        const CDS_SSelAirVentSeparator& record = *byReference[QStringLiteral("R%1").arg(i + 1)];
        const BatchSelRow& row = Row(i + 1);
        CDB_KelProduct* product = Chosen(i + 1);
        EXPECT_EQ(record.GetProductIDPtr().MP, product) << i;
        EXPECT_EQ(record.GetpSelInfos()->GetQuantity(), 1) << i;
        EXPECT_EQ(record.GetpSelInfos()->GetReference(1), QStringLiteral("X%1").arg(i + 1));
        EXPECT_DOUBLE_EQ(record.GetQ(), row.m_dFlow) << i;
        EXPECT_EQ(record.GetFlowDef(), 0) << i;
        EXPECT_DOUBLE_EQ(record.GetDp(), row.m_pSelected->GetDp()) << i;
        EXPECT_EQ(record.GetTypeIDPtr().ID, product->GetTypeIDPtr().ID) << i;
        EXPECT_EQ(record.GetFamilyIDPtr().ID, product->GetFamilyIDPtr().ID) << i;
        EXPECT_EQ(record.GetConnectIDPtr().ID, product->GetConnectIDPtr().ID) << i;
        EXPECT_EQ(record.GetVersionIDPtr().ID, product->GetVersionIDPtr().ID) << i;
        // Storing the records leaves no link to them in the rows: m_pSSel is still null after
        // Validate.
        EXPECT_EQ(row.m_pSSel, nullptr) << i;
    }
    EXPECT_EQ(data->m_iValidated, 1);
    // After Validate a double click edits nothing.
    m_pDlg->OnCellDblClicked(Sep::kKind, Sep::ColName, 1);
    EXPECT_EQ(data->m_pCurrentRow, nullptr);
}

TEST_F(BatchSeparatorTest, RowsOfSeveralProductsNeverResolvedAreNotStored)
{
    // Three rows with a flow and one with 0, which gets status 3, no solution.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\nB\t\t2000\r\nC\t\t3000\r\nD\t\t0\r\n"));
    m_pDlg->GetSuggestButton()->click();
    BatchSelData* data = m_pDlg->GetBatchSelData();
    for (int row : {1, 2, 3})
        ASSERT_NE(Chosen(row), nullptr) << row;
    ASSERT_EQ(Row(4).m_iStatus, 3);
    // A double click on a row without solution edits nothing.
    m_pDlg->OnCellDblClicked(Sep::kKind, Sep::ColName, 4);
    EXPECT_EQ(data->m_pCurrentRow, nullptr);
    // Marks two rows as open, one plain (2) and one relaxed (18 = 16 + 2). Their selected products
    // are left set, so it is the status that must keep them out of the project.
    data->m_mapRows[2].m_iStatus = 2;
    data->m_mapRows[3].m_iStatus = 18;
    data->m_bSomeSeveral = true;
    // Agrees to the question about validating only a part, which comes up because the batch still
    // has open rows.
    m_Answers.push_back(IDOK);
    m_pDlg->GetValidateButton()->click();
    EXPECT_EQ(CountBoxes(Base::kIdsConfirmPartialValidate), 1);
    const std::vector<CDS_SSelAirVentSeparator*> stored = StoredRecords<CDS_SSelAirVentSeparator>(m_Project, "AIRVENTSEP_TAB");
    // Of the four rows just A is stored: B and C are unresolved and D has no solution.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->GetpSelInfos()->GetReference(0), QStringLiteral("A"));
}

TEST_F(BatchSeparatorTest, WithoutTheSeparatorTableValidateStoresNothingAndAnswersFalse)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\n"));
    m_pDlg->GetSuggestButton()->click();
    ASSERT_NE(Chosen(1), nullptr);
    IDPTR table = m_Project.Get(QStringLiteral("AIRVENTSEP_TAB"));
    ASSERT_TRUE(m_Project.DeleteObject(table, true));
    // Called directly and not through the button, because the return value is what is tested. The
    // row keeps its status and no message reports a success.
    EXPECT_FALSE(m_pDlg->ValidateResults());
    EXPECT_EQ(Row(1).m_iStatus, 1);
    EXPECT_EQ(CountBoxes(Base::kIdsValidated), 0);
}

TEST_F(BatchSeparatorTest, ResultCellsFollowTheProductTheFluidAndTheTechnicalLimits)
{
    // A real row gives the pipe list; each case writes one cell of a chosen product.
    ChooseSep(Sep::SepType, "SEPTYPE_DIRT");
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\n"));
    m_pDlg->GetSuggestButton()->click();
    BatchSelData* data = m_pDlg->GetBatchSelData();
    CDB_KelProduct* product = Chosen(1);
    ASSERT_NE(product, nullptr);
    CSelectPipe pipe;
    // The qualified name takes the GetPipe of the CSelectPipeList base. The pipe for the product's
    // size supplies the actual pressure drop and velocity from which the limits of the cases are
    // derived.
    data->m_mapRows[1].m_pSelectList->CSelectPipeList::GetPipe(product->GetSizeKey(), pipe);
    ASSERT_NE(pipe.GetpPipe(), nullptr);
    auto* tech = dynamic_cast<CDS_TechnicalParameter*>(m_Project.Get(QStringLiteral("PARAM_TECH")).MP);
    ASSERT_NE(tech, nullptr);
    using F = CDS_TechnicalParameter;
    // NaN marks a case that keeps the project's temperature. It has to be tested with isnan, since
    // NaN compares unequal even to itself.
    const double keep = std::numeric_limits<double>::quiet_NaN();
    const F::Field none = F::eFurtherValue1;
    const qint64 red = kResultRed, orange = kResultOrange;
    // One case writes one column. A null productID stands for the product chosen above, and
    // written tells whether a cell is expected at all.
    struct SCase {
        const char* what;
        const char* productID;
        qint32 column;
        double temp;    // fluid temperature, NaN to keep the project's
        F::Field limit; // a technical parameter set for the case, eFurtherValue1 none
        double limitValue;
        bool written;
        qint64 colour;
    };
    // Limits are set around the actual value: with a drop of 100, a maximum of 90 or a minimum of
    // 110 gives orange. A value equal to its limit is still within, so the cases at a limit expect
    // no colour.
    const SCase cases[] = {
        {"name", nullptr, Sep::ColName, keep, none, 0, true, kNoCellColour},
        {"type", nullptr, Sep::ColType, keep, none, 0, true, kNoCellColour},
        {"Dp", nullptr, Sep::ColDp, keep, none, 0, true, kNoCellColour},
        {"temperature at the maximum", nullptr, Sep::ColTempRange, product->GetTmax(), none, 0, true, kNoCellColour},
        {"temperature at the minimum", nullptr, Sep::ColTempRange, product->GetTmin(), none, 0, true, kNoCellColour},
        {"temperature above the maximum", nullptr, Sep::ColTempRange, product->GetTmax() + 1, none, 0, true, red},
        {"temperature below the minimum", nullptr, Sep::ColTempRange, product->GetTmin() - 1, none, 0, true, red},
        {"pipe name", nullptr, Sep::ColPipeName, keep, none, 0, true, kNoCellColour},
        {"pipe Dp above the maximum", nullptr, Sep::ColPipeLinDp, keep, F::ePipeMaxDp, pipe.LinDp * 0.9, true, orange},
        {"pipe Dp below the minimum", nullptr, Sep::ColPipeLinDp, keep, F::ePipeMinDp, pipe.LinDp * 1.1, true, orange},
        {"pipe Dp at the maximum", nullptr, Sep::ColPipeLinDp, keep, F::ePipeMaxDp, pipe.LinDp, true, kNoCellColour},
        {"pipe velocity above the maximum", nullptr, Sep::ColPipeV, keep, F::ePipeMaxVel, pipe.U * 0.9, true, orange},
        {"pipe velocity below the minimum", nullptr, Sep::ColPipeV, keep, F::ePipeMinVel, pipe.U * 1.1, true, orange},
        {"pipe velocity at the minimum", nullptr, Sep::ColPipeV, keep, F::ePipeMinVel, pipe.U, true, kNoCellColour},
        {"an air vent is no separator", "AVA_10", Sep::ColName, keep, none, 0, false, kNoCellColour},
        {"a base column", nullptr, Base::ColFlow, keep, none, 0, false, kNoCellColour},
    };
    const double temp = Water()->GetpWC()->GetTemp();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CSelectedSeparator suggestion;
        suggestion.Init(DB().Get(c.productID ? QString::fromLatin1(c.productID) : product->GetID()));
        ASSERT_NE(suggestion.GetIDPtr().MP, nullptr);
        suggestion.SetDp(1234.0);
        // A copy of the row, so that pointing it at the local suggestion leaves the batch data as
        // it was; the suggestion lives no longer than this pass of the loop.
        BatchSelRow row = data->m_mapRows[1];
        row.m_pSelected = &suggestion;
        Water()->SetTemp(std::isnan(c.temp) ? temp : c.temp);
        const double before = c.limit == none ? 0 : tech->GetValue(c.limit);
        if (c.limit != none)
            tech->SetValue(c.limit, c.limitValue);
        CDlgBatchSelectionOutput::CBSMessage message(nullptr);
        m_pDlg->WriteResultCell(&message, row, c.column);
        // Restored right after the cell is written and before the ASSERT below, which would leave
        // the test with the changed limit.
        if (c.limit != none)
            tech->SetValue(c.limit, before);
        const DlgOutputHelper::CCellBase* cell = message.FindCell(c.column);
        // A missing cell is a valid outcome: for a product that is no separator, or a column of
        // the base dialog, nothing may be written.
        ASSERT_EQ(cell != nullptr, c.written);
        if (!cell)
            continue;
        EXPECT_EQ(CellTextColour(cell), c.colour);
        if (c.column == Sep::ColName) {
            EXPECT_EQ(cell->GetText(), product->GetName());
        } else if (c.column == Sep::ColType) {
            EXPECT_EQ(cell->GetText(), product->GetType());
        }
        if (c.column == Sep::ColDp) {
            double si = 0;
            // The cell holds the pressure drop in SI units: 1234 Pa comes back unchanged although
            // the column is headed in kPa.
            EXPECT_EQ(cell->GetValue(&si), 2);
            EXPECT_DOUBLE_EQ(si, 1234.0);
        }
    }
    Water()->SetTemp(temp);
}

TEST_F(BatchSeparatorTest, AColumnAddedAfterSuggestIsFilledForEveryRow)
{
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\nB\t\t2000\r\n"));
    m_pDlg->GetSuggestButton()->click();
    // Both columns are added when the results already exist, so their cells must be filled from
    // the stored rows without another Suggest.
    m_pDlg->OnAddColumn(Sep::ColSize);
    m_pDlg->OnAddColumn(Sep::ColPipeName);
    for (int row : {1, 2}) {
        ASSERT_NE(Chosen(row), nullptr) << row;
        EXPECT_EQ(DataCell(Sep::ColSize, row), Chosen(row)->GetSize()) << row;
        EXPECT_FALSE(DataCell(Sep::ColPipeName, row).isEmpty()) << row;
    }
}

TEST_F(BatchSeparatorTest, CriteriaAndModeComeBackWithTheProjectAndTheLayoutWithItsWindow)
{
    ChooseSep(Sep::SepType, "SEPTYPE_DIRT");
    ChooseSep(Sep::SepConnect, "CONN_FLANGE_PN16");
    // Leaves the flow mode that a new dialog starts with, so that the restored mode can be told
    // from the default.
    m_pDlg->GetRadioPowerDT()->click();
    m_pDlg->OnAddColumn(Sep::ColPipeV);
    m_pTab->SaveAllSelectionParameters();
    auto* parameters = dynamic_cast<CDS_BatchSelParameter*>(m_Project.Get(QStringLiteral("PARAM_BATCHSEL")).MP);
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->m_SepTypeID, QStringLiteral("SEPTYPE_DIRT"));
    EXPECT_EQ(parameters->m_SepConnectID, QStringLiteral("CONN_FLANGE_PN16"));
    EXPECT_EQ(parameters->m_iSepRadioFlow, 0);
    // The layout in window 6, sheet 0: a column removed since comes back from it.
    m_pDlg->OnRemoveColumn(Sep::ColPipeV);
    // Column 0 means that the grid does not show it. This proves that the column is really gone
    // before the saved layout brings it back.
    ASSERT_EQ(GridColumn(Sep::ColPipeV), 0);
    m_pDlg->RestoreColumnLayout(parameters);
    EXPECT_NE(GridColumn(Sep::ColPipeV), 0);
    auto* window = parameters->GetCWWindow(Sep::kLayoutWindow, false);
    auto* sheet = window ? dynamic_cast<CDS_BatchSelParameter::CCWBatchSelSheet*>(window->GetCWSheet(0, false)) : nullptr;
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->GetColumns()[quint16(Sep::ColPipeV)].bShown);
    const QString path = m_Dir.path() + QStringLiteral("/separators.wbl");
    ASSERT_TRUE(m_Doc->WriteProjectFile(path, false));

    // Mode and type are changed after the file is written. The old values found at the end can
    // then come only from the project that is opened.
    m_pDlg->GetRadioFlow()->click();
    ChooseSep(Sep::SepType, "SEPTYPE_AIR");
    ASSERT_TRUE(m_Doc->OnOpenDocument(path));
    // Lets the events queued by opening the project run before the category is chosen again and
    // the criteria are read.
    QCoreApplication::processEvents();
    m_pTab->ChangeProductCategory(8);
    const BatchSelCriteria& c = m_pDlg->GetBatchSelData()->m_Criteria;
    EXPECT_EQ(c.Below65.TypeID, QStringLiteral("SEPTYPE_DIRT"));
    EXPECT_EQ(c.Below65.ConnectID, QStringLiteral("CONN_FLANGE_PN16"));
    EXPECT_EQ(m_pDlg->GetSepCombo(Sep::SepConnect)->GetCBCurSelIDPtr().ID, QStringLiteral("CONN_FLANGE_PN16"));
    EXPECT_TRUE(m_pDlg->GetRadioPowerDT()->isChecked());
    EXPECT_FALSE(m_pDlg->GetRadioFlow()->isChecked());
}

TEST_F(BatchSeparatorTest, TheDocumentationOfAResultCellIsTheChosenProductUpToTheTemperatureRange)
{
    // The second row has a flow of 0 and so no product; it checks the answer for a row without a
    // choice.
    PasteAt(Base::ColRef1, 1, QStringLiteral("A\t\t1000\r\nB\t\t0\r\n"));
    m_pDlg->GetSuggestButton()->click();
    CDB_KelProduct* chosen = Chosen(1);
    ASSERT_NE(chosen, nullptr);
    // Runs through the column IDs by number, from the name to the pipe velocity. It relies on
    // ColTempRange being the last product column before those of the pipe.
    for (qint32 id = Sep::ColName; id <= Sep::ColPipeV; ++id)
        for (int row : {1, 2}) {
            // The start values differ from the answer for a cell without a sheet (false, false,
            // kNoSheet), so the method must set them in that case too.
            bool quick = true, full = true;
            CData* product = nullptr;
            qint32 kind = -1;
            m_pDlg->GetProductSheetInfo(id, row, &quick, &full, &product, &kind);
            // A sheet needs both a row with a product and a column about the product; the pipe
            // columns of row 1 therefore offer none.
            const bool sheet = row == 1 && id <= Sep::ColTempRange;
            EXPECT_EQ(product, sheet ? chosen : nullptr) << id << " " << row;
            EXPECT_EQ(kind, sheet ? 0 : CDlgBatchSelectionOutput::kNoSheet) << id << " " << row;
            EXPECT_EQ(quick, sheet && chosen->IsQrsAvailable()) << id << " " << row;
            EXPECT_EQ(full, sheet && chosen->HasDocumentation()) << id << " " << row;
        }
}
