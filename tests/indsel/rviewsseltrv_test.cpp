// The radiator-set result view behind the real dialog: the supply sheets, their marks and tips,
// the choice of a supply valve, the recomputation for a return valve's Dp and what Select stores.
#include "trvview_support.h"

#include "core/appservices.h"
#include "core/curvespline.h"
#include "project/indselparameter.h"
#include "project/selectpipe.h"

#include <functional>

// This is the plain path without actuator or return valve: a supply valve alone is enough for
// Select, and its setting, Dp and pipe must reach the stored set.
TEST_F(TrvViewTest, APickedValveEnablesSelectAndIsStoredWithItsValveSettingAndDp)
{
    SuggestPresettable();
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Text(V::TrvColKv, 3), QStringLiteral("Kv-2K"));
    EXPECT_EQ(Text(V::TrvColCheck, 2), QStringLiteral("Supply valve"));
    const CSelectedValve* first = Suggestions().front();
    const CDB_ThermoCharacteristic* ch = TrvOf(first)->GetThermoCharacteristic();
    ASSERT_NE(ch, nullptr);
    // The Kv is read at the suggested setting with a deviation of 2, as the column title says, and
    // not at the largest setting.
    EXPECT_EQ(Text(V::TrvColKv, Row(0)), FormatPhysValue(PHYS_VALVCOEFF, ch->GetKv(first->GetSetting(), 2), false));
    // Suggestions alone choose nothing, so Select stays disabled until a row is clicked.
    EXPECT_FALSE(m_pTrv->GetpButtonSelect()->isEnabled());

    Click(0);
    EXPECT_TRUE(Ticked(0));
    EXPECT_EQ(m_pTrvView->GetSelectedSupplyRow(), Row(0));
    EXPECT_EQ(quint32(Grid()->GetBackColor(V::TrvColName, Row(0))), RV_COLOR_SELECTED);
    ASSERT_TRUE(m_pTrv->GetpButtonSelect()->isEnabled());
    m_pTrv->GetpButtonSelect()->click();
    ASSERT_EQ(RadSets().size(), 1u);
    CDS_SSelRadSet* set = RadSets().front();
    EXPECT_EQ(set->GetSupplyValveIDPtr().MP, TrvOf(first));
    EXPECT_DOUBLE_EQ(set->GetSetting(), first->GetSetting());
    EXPECT_DOUBLE_EQ(set->GetSupplyValveDp(), first->GetDp());
    ASSERT_NE(set->GetpSelPipe(), nullptr);
    EXPECT_NE(set->GetpSelPipe()->GetpPipe(), nullptr);
    // No head was picked, so the actuator reference must stay null and not be filled with some
    // fitting head.
    EXPECT_EQ(set->GetActuatorIDPtr().MP, nullptr);
}

// A case of the sheet-1 marks: the suggestions changed, then what the shown sheet must read.
struct TrvRowCase {
    const char* name;
    // Gets the suggestions after their flags have been cleared, and sets just the flags that its
    // case is about.
    std::function<void(std::vector<CSelectedValve*>&)> change;
    // Runs after the sheet has been shown again, so it reads new cells and must ask for rows and
    // remarks afresh.
    std::function<void()> check;
};

// One sheet is shown four times with different flags, which ties each mark, such as footnote,
// colour, tip or separator, to the flag that causes it.
TEST_F(TrvViewTest, TheSupplyRowsFollowTheSuggestionsFlags)
{
    SuggestPresettable();
    ASSERT_GE(Suggestions().size(), 3u);
    // These two flags are left as the selection set them. The other bits from 1 to 0x200 are
    // cleared before each case.
    const quint32 kept = CSelectedBase::eTemperature | CSelectedBase::ePressure;
    const TrvRowCase cases[] = {
        {"flag 128 writes the setting with the Full opening footnote",
         [](auto& s) { s[0]->SetFlag(CSelectedBase::eFullyOpen, true); },
         [&]() {
             EXPECT_TRUE(Text(V::TrvColSetting, Row(0)).endsWith(QStringLiteral(" (1)")));
             // The footnote mark in the cell and the remark below the sheet belong together, so
             // the remark is looked up at the position that the sheet reports.
             const auto& remarks = Sheet(V::kTrvSheet)->GetRemarks();
             ASSERT_EQ(remarks.size(), 1);
             EXPECT_TRUE(Text(remarks[0].FirstCol, remarks[0].Row).endsWith(QStringLiteral("Full opening")));
         }},
        {"flag 64 makes the setting orange with its tip",
         [](auto& s) { s[0]->SetFlag(CSelectedBase::eSetting, true); },
         [&]() {
             const QString setting = Text(V::TrvColSetting, Row(0));
             EXPECT_EQ(Fore(V::TrvColSetting, Row(0)), RV_COLOR_WARNING);
             const CDB_ThermoCharacteristic* ch = TrvOf(Suggestions()[0])->GetThermoCharacteristic();
             const QString least = ch->FormatSetting(ch->GetMinRecSetting(), false);
             // The tip has the shown setting on its left and the least recommended one on its
             // right. The second row has no flag and so must have no tip.
             EXPECT_EQ(Tip(V::TrvColSetting, Row(0)), Message(23469, setting + QStringLiteral(" < ") + least));
             EXPECT_TRUE(Tip(V::TrvColSetting, Row(1)).isEmpty());
         }},
        {"all rows of lower priority: the separator is hidden and no button made",
         [](auto& s) { for (CSelectedValve* v : s) v->SetFlag(CSelectedBase::eNotBestPriority, true); },
         [&]() {
             // The separator takes the first row even when it is hidden, which moves the first
             // valve to the next one.
             EXPECT_EQ(Row(0), V::kFirstRow + 1);
             EXPECT_TRUE(SSIsRowHidden(Grid(), V::kFirstRow));
             EXPECT_EQ(Sheet(V::kTrvSheet)->FindCellDescription(CD_SHOW_ALL_PRIORITIES), nullptr);
         }},
        {"one row of lower priority stands behind the separator with its button",
         [](auto& s) { s.back()->SetFlag(CSelectedBase::eNotBestPriority, true); },
         [&]() {
             // The flagged valve is the last one, so the separator must be the row directly above
             // it.
             const int separator = Row(int(Suggestions().size()) - 1) - 1;
             EXPECT_FALSE(SSIsRowHidden(Grid(), separator));
             auto* button = Sheet(V::kTrvSheet)->FindCellDescription(CD_SHOW_ALL_PRIORITIES);
             ASSERT_NE(button, nullptr);
             EXPECT_EQ(button->GetRow(), separator);
         }},
    };
    for (const TrvRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The vector is a copy but its pointers are not: flags set through it change the
        // suggestions that the view shows.
        std::vector<CSelectedValve*> s = Suggestions();
        for (CSelectedValve* v : s)
            for (quint32 bit = 1; bit <= 0x200; bit <<= 1)
                if (!(kept & bit))
                    v->SetFlag(int(bit), false, 0);
        c.change(s);
        // A flag changes nothing on screen by itself. The sheet has to be built again for the
        // check to see it.
        ShowAgain();
        c.check();
    }
}

// Neighbouring rows with the same pipe share one cell across two rows. A lower priority on the
// second puts the separator between them, so they can no longer be joined.
TEST_F(TrvViewTest, TwoRowsJoinTheirEqualPipesUnlessOneIsOfLowerPriority)
{
    SuggestPresettable();
    KeepFirst(2);
    std::vector<CSelectedValve*> s = Suggestions();
    ASSERT_EQ(s.size(), 2u);
    ShowAgain();
    // Joining depends on equal texts, so two different pipe sizes would make the span below
    // meaningless.
    ASSERT_EQ(Text(V::TrvColPipeSize, Row(0)), Text(V::TrvColPipeSize, Row(1))) << "fixture: one pipe size";
    int anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
    SSGetCellSpan(Grid(), V::TrvColPipeSize, Row(0), &anchorCol, &anchorRow, &cols, &rows);
    EXPECT_EQ(rows, 2);
    s[1]->SetFlag(CSelectedBase::eNotBestPriority, true);
    ShowAgain();
    // The count is set back so that the 2 from the first query cannot linger. Both 0 and 1 are
    // accepted as not joined.
    rows = 0;
    SSGetCellSpan(Grid(), V::TrvColPipeSize, Row(0), &anchorCol, &anchorRow, &cols, &rows);
    EXPECT_LE(rows, 1);
    // Once separated, the second row must write the pipe itself, as no shared cell does it any
    // more.
    EXPECT_EQ(Text(V::TrvColPipeSize, Row(1)), Text(V::TrvColPipeSize, Row(0)));
}

// With one suggestion there are no other rows to bring back, so there is no rows button and the
// second click on the row itself withdraws the choice.
TEST_F(TrvViewTest, ASingleRowIsReleasedByASecondClickWithoutRowsButton)
{
    SuggestPresettable();
    KeepFirst(1);
    ShowAgain();
    Click(0);
    EXPECT_TRUE(Ticked(0));
    EXPECT_EQ(m_pTrvView->GetSupplyRowsButton(), nullptr);
    EXPECT_TRUE(m_pTrv->GetpButtonSelect()->isEnabled());
    Click(0);
    EXPECT_FALSE(Ticked(0));
    EXPECT_EQ(m_pTrvView->GetSelectedSupplyValve(), nullptr);
    // Row 0 means that nothing is chosen, and the pointer to the valve must be cleared along with
    // it.
    EXPECT_EQ(m_pTrvView->GetSelectedSupplyRow(), 0);
    EXPECT_FALSE(m_pTrv->GetpButtonSelect()->isEnabled());
}

// With several rows the choice carries a button in its row. It has to move along with the choice
// and vanish when the choice is withdrawn.
TEST_F(TrvViewTest, AnotherRowMovesTheChoiceAndItsRowsButton)
{
    SuggestPresettable();
    Click(0);
    ASSERT_NE(m_pTrvView->GetSupplyRowsButton(), nullptr);
    Click(1);
    EXPECT_FALSE(Ticked(0));
    EXPECT_TRUE(Ticked(1));
    ASSERT_NE(m_pTrvView->GetSupplyRowsButton(), nullptr);
    EXPECT_EQ(m_pTrvView->GetSupplyRowsButton()->GetRow(), Row(1));
    // A click on the row of the button withdraws the choice.
    Click(1);
    EXPECT_FALSE(Ticked(1));
    EXPECT_EQ(m_pTrvView->GetSupplyRowsButton(), nullptr);
    EXPECT_FALSE(m_pTrv->GetpButtonSelect()->isEnabled());
}

// An electric actuator has no 2 K deviation, so title and value change together: the title becomes
// Kvs and the value is read with a deviation of 0.
TEST_F(TrvViewTest, AnElectroActuatorTitlesTheKvColumnKvsAndReadsTheKvWithoutDeviation)
{
    m_pTrv->GetpRadioElectro()->click();
    SuggestPresettable();
    EXPECT_EQ(Text(V::TrvColKv, 3), QStringLiteral("Kvs"));
    const CSelectedValve* first = Suggestions().front();
    const CDB_ThermoCharacteristic* ch = TrvOf(first)->GetThermoCharacteristic();
    const double kv0 = ch->GetKv(first->GetSetting(), 0);
    // If both deviations gave the same Kv, the text below could not tell which of them the view
    // had used.
    ASSERT_NE(kv0, ch->GetKv(first->GetSetting(), 2)) << "fixture: the deviation matters";
    EXPECT_EQ(Text(V::TrvColKv, Row(0)), FormatPhysValue(PHYS_VALVCOEFF, kv0, false));
}

// A valve whose characteristic cannot be found must still get its row, with an error in place of
// the Kv and an empty setting, and must not spoil the rows next to it.
TEST_F(TrvViewTest, AValveWithoutCharacteristicShowsErrorForItsKvAndNoSetting)
{
    SuggestPresettable();
    auto* valve = TrvOf(Suggestions().front());
    // The id is kept because the valve belongs to the catalogue and not to this test. It is put
    // back at the end.
    const QString characteristic = valve->GetThermoCharID();
    valve->SetThermoCharID(QString());
    ShowAgain();
    EXPECT_EQ(Text(V::TrvColKv, Row(0)), QStringLiteral("#Error"));
    EXPECT_TRUE(Text(V::TrvColSetting, Row(0)).isEmpty());
    EXPECT_NE(Text(V::TrvColKv, Row(1)), QStringLiteral("#Error"));
    valve->SetThermoCharID(characteristic);
    // Checks that the restored id finds its characteristic again, so the valve is left as it was.
    ASSERT_NE(valve->GetThermoCharacteristic(), nullptr);
}

// The same suggestions are shown twice, first for a flow that raises no mark and then for one that
// is too large, so the orange colour and the tip come from the flow alone.
TEST_F(TrvViewTest, AFlowAboveTheFlowLimitedRangeTurnsItOrangeAndTheTipNamesTheRange)
{
    ChooseType(CDlgIndSelTrv::kTypeFlowLimited);
    SuggestWith(QStringLiteral("0.1"));
    ASSERT_NE(Grid(V::kFlcvSheet), nullptr);
    EXPECT_EQ(Sheet(V::kTrvSheet), nullptr);
    const CSelectedValve* first = Suggestions().front();
    const auto* valve = dynamic_cast<CDB_FlowLimitedControlValve*>(first->GetIDPtr().MP);
    ASSERT_NE(valve, nullptr);
    const CCurveSpline* curve = valve->GetFLCVCharacteristic()->GetFlowCurve();
    ASSERT_NE(curve, nullptr);
    // The range of the valve is the lowest and the highest flow on its curve, in the base unit.
    const double qLow = curve->GetMinY(0), qHigh = curve->GetMaxY(0);
    const int row = Row(0);
    // The cell joins the two limits with a slash, while the tip further down writes them with a
    // dash in brackets.
    const QString range = FormatPhysValue(PHYS_FLOW, qLow, false) + QStringLiteral("/");
    EXPECT_EQ(Text(V::FlcvColFlowRange, row, V::kFlcvSheet), range + FormatPhysValue(PHYS_FLOW, qHigh, false));
    EXPECT_EQ(Fore(V::FlcvColFlowRange, row, V::kFlcvSheet), RV_COLOR_BLACK);
    EXPECT_TRUE(Tip(V::FlcvColFlowRange, row, V::kFlcvSheet).isEmpty());

    // The same suggestions shown for a flow above the valve's range.
    Type(m_pTrv->GetpEditFlow(), QString::number(qHigh * 3600.0 * 1.5));
    ShowAgain();
    EXPECT_EQ(Fore(V::FlcvColFlowRange, row, V::kFlcvSheet), RV_COLOR_WARNING);
    const QString low = FormatPhysValue(PHYS_FLOW, qLow, false);
    const QString high = FormatPhysValue(PHYS_FLOW, qHigh, false);
    EXPECT_EQ(Tip(V::FlcvColFlowRange, row, V::kFlcvSheet),
              Message(23763, QStringLiteral("[") + low + QStringLiteral("-") + high + QStringLiteral("]")));
    // In m3/h, not in the base unit.
    EXPECT_NE(low, FormatDouble(qLow, 3, 0, true));
}

// An insert of another make has no product: the sheet is a one line summary, it counts as chosen
// without a click, and the set stores its Dp with an empty product reference.
TEST_F(TrvViewTest, AnOtherInsertIsSummarisedWithItsDpAndStoredWithoutProduct)
{
    // The density is fixed because the Dp is proportional to it. With 1000 kg/m3, 0.1 m3/h and a
    // Kv of 1 the result is 0.01 bar, which is 1000 Pa.
    ProjectFluid()->SetDens(1000.0);
    ChooseType(CDlgIndSelTrv::kTypeInsert);
    Choose(m_pTrv->GetpComboInsert(), 1);
    Type(m_pTrv->GetpEditKv(), QStringLiteral("1"));
    SuggestWith(QStringLiteral("0.1"));
    ASSERT_NE(Grid(V::kOtherInsertSheet), nullptr);
    EXPECT_EQ(Text(2, 2, V::kOtherInsertSheet), QStringLiteral("Other insert"));
    // Dp = rho (q / Kv)^2 with q in m3/h and Kv at 1 bar: 1000 Pa.
    EXPECT_EQ(Text(2, 3, V::kOtherInsertSheet), QStringLiteral("Kvs = 1; Dp on insert = 1 kPa"));
    EXPECT_EQ(Sheet(V::kTrvSheet), nullptr);
    EXPECT_TRUE(m_pTrvView->IsProductSelected());
    EXPECT_TRUE(m_pTrv->GetpButtonSelect()->isEnabled());

    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelRadSet")));
    auto* set = dynamic_cast<CDS_SSelRadSet*>(ref.MP);
    ASSERT_NE(set, nullptr);
    // The record is filled directly, without the Select button, so that just the writing of the
    // insert's Dp is tested.
    m_pTrvView->FillInSelected(set);
    EXPECT_NEAR(set->GetSupplyValveDp(), 1000.0, 1e-3);
    EXPECT_EQ(set->GetProductIDPtr().MP, nullptr);

    // Without a flow only the Kvs is told.
    Type(m_pTrv->GetpEditFlow(), QStringLiteral("0"));
    ShowAgain();
    EXPECT_EQ(Text(2, 3, V::kOtherInsertSheet), QStringLiteral("Kvs = 1"));
    EXPECT_EQ(m_pTrvView->GetOtherInsertDp(), 0.0);
    m_Project.DeleteObject(ref, true);
}

// Presettable valves with the first return family at 0.3 m3/h and 100 kPa: the return Dps
// differ and every valve's Dp fully open lies below 100 kPa, so the rows wait for a return valve.
class TrvWaitingTest : public TrvViewTest {
protected:
    // An ASSERT in here ends this helper and not the test that called it. The test is marked as
    // failed but goes on with its next line.
    void SuggestWaiting()
    {
        ChoosePresettableTV();
        ASSERT_FALSE(ChooseReturnFamily().isEmpty());
        SuggestWith(QStringLiteral("0.3"), QStringLiteral("100"));
        ASSERT_TRUE(m_pTrvView->IsWaitingForReturnValve()) << "fixture: the return Dps differ";
    }
};

// The supply valve can be ticked, but the set is complete only with a return valve once a return
// family was chosen, so Select must stay disabled.
TEST_F(TrvWaitingTest, WithAReturnValveFamilyAChosenSupplyValveLeavesSelectDisabled)
{
    SuggestWaiting();
    Click(0);
    EXPECT_TRUE(Ticked(0));
    EXPECT_FALSE(m_pTrvView->IsProductSelected());
    EXPECT_FALSE(m_pTrv->GetpButtonSelect()->isEnabled());
}

// The view is handed a return Dp directly, without a click on the return sheet: first one that
// leaves too little, then one that leaves plenty, and at last none.
TEST_F(TrvWaitingTest, AReturnValveDpRecomputesTheWaitingRowsAndNoneSetsThemBack)
{
    SuggestWaiting();
    CSelectedValve* s = Suggestions().front();
    const CDB_ThermoCharacteristic* ch = TrvOf(s)->GetThermoCharacteristic();
    const double smax = ch->GetMaxSetting();
    const double dpFullOpen = s->GetDpFullOpen();
    // The first step needs a return Dp that is still below the 100 kPa given, so the valve must
    // take less than that when fully open.
    ASSERT_LT(dpFullOpen, 100000.0);
    EXPECT_EQ(Text(V::TrvColSetting, Row(0)), QStringLiteral("-"));
    EXPECT_EQ(Text(V::TrvColDp, Row(0)), QStringLiteral("-"));

    // A return valve that leaves less than the Dp fully open: fully open, cannot be preset.
    m_pTrvView->UpdateSupplyValvesForReturnValveDp(100000.0 - dpFullOpen + 1000.0);
    int reason = -1;
    EXPECT_TRUE(s->IsFlagSet(CSelectedBase::eDp, &reason));
    // Reason 0 is what tells this case, where the valve cannot be preset. The start value -1 shows
    // that the reason was really written.
    EXPECT_EQ(reason, 0);
    EXPECT_TRUE(s->IsFlagSet(CSelectedBase::eFullyOpen));
    EXPECT_DOUBLE_EQ(s->GetSetting(), smax);
    const QString largest = FormatDouble(smax, 2, ch->GetSettingDecimals(), ch->IsDiscrete());
    EXPECT_TRUE(Text(V::TrvColSetting, Row(0)).startsWith(largest));
    // The closing bracket belongs to the footnote mark behind the setting, which a fully open
    // valve carries.
    EXPECT_TRUE(Text(V::TrvColSetting, Row(0)).endsWith(QStringLiteral(")")));
    EXPECT_EQ(Fore(V::TrvColDp, Row(0)), RV_COLOR_WARNING);
    EXPECT_EQ(Tip(V::TrvColDp, Row(0)), AppServices().LoadLocalizedString(23481));

    // One that leaves more: the valve is set for what is left (a whole step, not above it).
    m_pTrvView->UpdateSupplyValvesForReturnValveDp(2000.0);
    EXPECT_FALSE(s->IsFlagSet(CSelectedBase::eFullyOpen));
    EXPECT_LT(s->GetSetting(), smax);
    EXPECT_GT(s->GetDp(), dpFullOpen);
    // The Dp may not exceed what is left. The small factor allows for rounding in the calculation
    // and no more.
    EXPECT_LE(s->GetDp(), 98000.0 * (1 + 1e-9));
    EXPECT_FALSE(Text(V::TrvColSetting, Row(0)).endsWith(QStringLiteral(")")));

    // None: back to waiting, black names.
    m_pTrvView->UpdateSupplyValvesForReturnValveDp(-1.0);
    for (int i = 0; Row(i) > 0; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Text(V::TrvColSetting, Row(i)), QStringLiteral("-"));
        EXPECT_EQ(Text(V::TrvColDp, Row(i)), QStringLiteral("-"));
        EXPECT_EQ(Fore(V::TrvColName, Row(i)), RV_COLOR_BLACK);
    }
    // Either form is accepted: no remark at all, or a first remark without cells. In both the
    // fully open footnote is gone.
    EXPECT_TRUE(Sheet(V::kTrvSheet)->GetRemarks().isEmpty()
                || Sheet(V::kTrvSheet)->GetRemarks().front().Cells.isEmpty());
}

// Nothing is ticked here, so writing the set must clear accessories left from an earlier state,
// and doing it twice must give the same result. A record of another kind must come back untouched.
TEST_F(TrvViewTest, FillInSelectedEmptiesTheAccessoryListsAndLeavesOtherRecordsAlone)
{
    SuggestPresettable();
    Click(0);
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelRadSet")));
    auto* set = static_cast<CDS_SSelRadSet*>(ref.MP);
    // Any valid reference will do: it just has to make the three lists non-empty before they are
    // cleared.
    const IDPTR some = TrvOf(Suggestions().back())->GetIDPtr();
    for (CAccessoryList* list : {&set->GetAccessoryList(), &set->GetActrAccessoryList(), &set->GetRVAccessoryList()})
        list->Add(some, 0, nullptr);
    // Twice, as an edited set is written again.
    m_pTrvView->FillInSelected(set);
    m_pTrvView->FillInSelected(set);
    for (CAccessoryList* list : {&set->GetAccessoryList(), &set->GetActrAccessoryList(), &set->GetRVAccessoryList()})
        EXPECT_EQ(list->GetFirst().Category, -1);
    EXPECT_EQ(set->GetProductIDPtr().MP, TrvOf(Suggestions().front()));

    IDPTR bvRef;
    ASSERT_TRUE(m_Project.CreateObject(bvRef, QStringLiteral("CDS_SSelBv")));
    // The record is created as a different selection type, and the view gets it through the common
    // base class, so it has to find out the type itself.
    auto* bv = dynamic_cast<CDS_SSel*>(bvRef.MP);
    m_pTrvView->FillInSelected(bv);
    EXPECT_EQ(bv->GetProductIDPtr().MP, nullptr);
    m_Project.DeleteObject(ref, true);
    m_Project.DeleteObject(bvRef, true);
}

// The second row is stored and not the first, so a view that chose the first row by default would
// fail when the set is edited.
TEST_F(TrvViewTest, EditingAStoredSetChoosesItsSupplyValveAgain)
{
    SuggestPresettable();
    Click(1);
    m_pTrv->GetpButtonSelect()->click();
    ASSERT_EQ(RadSets().size(), 1u);
    CDS_SSelRadSet* set = RadSets().front();
    // The request carries the id of the stored set and is posted, so the dialog enters edit mode
    // only while the events below are handled.
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELTRV, set->GetID());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_pTrv->IsEditMode());
    EXPECT_EQ(m_pTrvView->GetSelectedSupplyRow(), Row(1));
    EXPECT_TRUE(Ticked(1));
    EXPECT_FALSE(Ticked(0));
}

// Widths are kept by column number, so those saved for another column layout would land on the
// wrong columns. A differing version must bring back the widths from before.
TEST_F(TrvViewTest, StoredWidthsOfAnotherLayoutVersionAreIgnored)
{
    auto* p = dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    ASSERT_NE(p, nullptr);
    m_pTrvView->LoadColumnWidths(p);
    // This width is the reference: it must return at the end, when the stored widths are ignored.
    const int name = m_pTrvView->GetColumnWidthTable().value(V::kTrvSheet).value(V::TrvColName);
    ASSERT_GT(name, 0);
    m_pTrvView->SaveColumnWidths(p);
    CDS_SelParameterBase::CCWSheet* stored = p->GetCWWindow(V::kWidthWindow, false)->GetCWSheet(V::kTrvSheet, false);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetLayoutVersion(), 3);
    // Adding 21 pixels makes the stored width differ from the reference, so it is clear which of
    // the two was loaded.
    stored->GetWidths()[V::TrvColName] = name + 21;
    m_pTrvView->LoadColumnWidths(p);
    EXPECT_EQ(m_pTrvView->GetColumnWidthTable().value(V::kTrvSheet).value(V::TrvColName), name + 21);
    // The sheet is built after the widths were loaded, and the grid must take them over and not
    // just the table in the view.
    SuggestPresettable();
    EXPECT_EQ(Grid()->GetColWidthInPixels(V::TrvColName), name + 21);

    // The changed width is still stored, and the version alone is different. Loading must
    // therefore give the reference and not 21 more.
    stored->SetLayoutVersion(2);
    m_pTrvView->LoadColumnWidths(p);
    EXPECT_EQ(m_pTrvView->GetColumnWidthTable().value(V::kTrvSheet).value(V::TrvColName), name);
}

// The view is really drawn and its picture searched for two exact colours, that of the title and
// that of the chosen row. One pixel of each is enough.
TEST_F(TrvViewTest, TheSupplySheetRendersItsTitleAndTheChosenRow)
{
    SuggestPresettable();
    Click(0);
    // The view is given a fixed size before it is drawn, so the title and the first row have room
    // in the picture.
    m_pTrvView->resize(1100, 500);
    m_pTrvView->show();
    QCoreApplication::processEvents();
    const QImage image = m_pTrvView->grab().toImage();
    if (qEnvironmentVariableIsSet("TARVELLO_SAVE_IMAGES"))
        image.save(QStringLiteral("/tmp/rviewsseltrv.png"));
    bool title = false, selected = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            title = title || c == qRgb(220, 115, 0);
            selected = selected || c == qRgb(249, 203, 153);
        }
    EXPECT_TRUE(title);
    EXPECT_TRUE(selected);
}

// The pipe columns of the supply and return sheets name the pipe as the stored set (and so the
// Results and the print) name it, never an empty size.
TEST_F(TrvViewTest, SupplyAndReturnRowsNameThePipeTheStoredSetNames)
{
    SuggestStandardWithReturn();
    const CSelectTrvList* list = m_pTrv->GetSelectTrvList();
    const std::vector<CSelectedValve*> supply = Suggestions();
    const std::vector<CSelectedValve*> back = ReturnSuggestions();
    ASSERT_FALSE(supply.empty());
    ASSERT_FALSE(back.empty());
    // Returns an empty name when the list has no pipe for the size. The supply loop checks for
    // that, so an empty cell cannot match an empty expectation there.
    auto pipeName = [list](const CSelectedValve* s) {
        CSelectPipe pipe;
        list->GetPipe(dynamic_cast<CDB_KelProduct*>(s->GetIDPtr().MP)->GetSizeKey(), pipe);
        return pipe.GetpPipe() ? pipe.GetpPipe()->GetName() : QString();
    };
    for (size_t i = 0; i < supply.size(); ++i) {
        const QString name = pipeName(supply[i]);
        EXPECT_FALSE(name.isEmpty()) << i;
        EXPECT_EQ(Text(V::TrvColPipeSize, Row(int(i))), name) << "supply row " << i;
    }
    // The return valves are looked up through the same list as the supply valves, by their own
    // size key.
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(ReturnText(V::RvColPipeSize, int(i)), pipeName(back[i])) << "return row " << i;

    // A return family is in use, so both valves must be chosen before Select can store the set.
    Click(0);
    ClickReturn(0);
    ASSERT_TRUE(m_pTrv->GetpButtonSelect()->isEnabled());
    m_pTrv->GetpButtonSelect()->click();
    ASSERT_EQ(RadSets().size(), 1u);
    const CSelectPipe* stored = RadSets().front()->GetpSelPipe();
    ASSERT_TRUE(stored && stored->GetpPipe());
    // This closes the circle: the name on the sheet is compared with the pipe in the stored
    // record, and not with a second lookup in the list.
    EXPECT_EQ(Text(V::TrvColPipeSize, Row(0)), stored->GetpPipe()->GetName());
}
