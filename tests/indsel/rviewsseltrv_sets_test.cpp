// The radiator-set view's complete set: the return valves recomputed for the chosen supply
// valve (and the supply valves for the chosen return valve), the heads or actuators that fit the
// supply valve, the accessories of both valves, and what Select stores.
#include "trvview_support.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/electroactuator.h"
#include "project/selectpipe.h"

namespace {
// An empty list returns false, so a sheet without rows cannot pass for one whose values are all
// waiting.
bool AllDashes(const QStringList& texts)
{
    for (const QString& t : texts)
        if (t != QLatin1String("-"))
            return false;
    return !texts.isEmpty();
}
} // namespace

// Both helpers walk their rows by index from 0 and stop at the first index for which the view has
// no row, which it reports as a value not above 0.
class TrvSetTest : public TrvViewTest {
protected:
    // The setting and Dp texts of every return row.
    QStringList ReturnValues()
    {
        // Two entries are added for each row, setting first and Dp second, so three return rows
        // give six texts.
        QStringList out;
        for (int i = 0; ReturnRow(i) > 0; ++i)
            out << ReturnText(V::RvColSetting, i) << ReturnText(V::RvColDp, i);
        return out;
    }
    QStringList ActuatorNames()
    {
        // The sheet id is asked of the view because heads and electric actuators are shown on
        // different sheets, and one helper has to read both.
        QStringList out;
        for (int i = 0; m_pTrvView->GetActuatorRow(i) > 0; ++i)
            out << Text(V::ActColName, m_pTrvView->GetActuatorRow(i), m_pTrvView->GetActuatorSheetId());
        return out;
    }
};

// The set is followed from waiting to stored: the return rows show dashes, a chosen supply valve
// fills them, releasing it empties them again, and a full choice of supply valve, head and return
// valve lets Select write the record.
TEST_F(TrvSetTest, AStandardSupplyValveFillsTheWaitingReturnRowsAndSelectStoresTheSet)
{
    SuggestStandardWithReturn();
    // The dashes checked below appear only in the waiting state, so the test stops here if the
    // catalogue values do not bring it about.
    ASSERT_TRUE(m_pTrvView->IsWaitingForSupplyValve()) << "fixture: the supply Dps differ";
    EXPECT_EQ(Text(V::RvColCheck, 2, V::kReturnValveSheet), QStringLiteral("Return valve"));
    EXPECT_TRUE(AllDashes(ReturnValues()));

    // The argument is the index of the suggestion, not the sheet row, and -1 releases the choice.
    Click(0);
    const CSelectedValve* supply = Suggestions().front();
    // One remaining dash in any setting or Dp cell fails this, so all return rows must have been
    // recomputed and not just the first.
    EXPECT_FALSE(ReturnValues().contains(QStringLiteral("-")));
    // The first return valve is set for what the supply valve leaves of the 40 kPa.
    const CSelectedValve* ret = ReturnSuggestions().front();
    const CDB_ValveCharacteristic* ch = static_cast<CDB_KelProduct*>(ret->GetIDPtr().MP)->GetValveCharacteristic();
    ASSERT_NE(ch, nullptr);
    // Strictly below the largest setting means that the valve throttles. A fully open valve would
    // not show that its setting was fitted to the remaining pressure.
    EXPECT_LT(ret->GetSetting(), ch->GetMaxSetting());
    // A discrete valve can stand only on whole steps and may miss the remainder. A continuous one
    // must meet it within 1 Pa: a supply valve taking 10000 Pa would leave 30000 Pa for it.
    if (!ch->IsDiscrete()) {
        EXPECT_NEAR(ret->GetDp(), 40000.0 - supply->GetDp(), 1.0);
    }
    EXPECT_EQ(ReturnText(V::RvColDp, 0), FormatDouble(ConvertSIToUser(PHYS_DIFFPRESS, ret->GetDp()), 3, 0, false));
    EXPECT_NE(Sheet(V::kHeadSheet), nullptr);
    EXPECT_FALSE(ActuatorNames().isEmpty());
    EXPECT_FALSE(m_pTrv->GetpButtonSelect()->isEnabled()) << "a return valve is wanted";

    // Releasing the supply valve must undo both results of choosing it: the return values go back
    // to dashes and the head sheet disappears, since the heads depend on the supply valve.
    Click(-1);
    EXPECT_TRUE(AllDashes(ReturnValues()));
    EXPECT_EQ(Sheet(V::kHeadSheet), nullptr);

    // The supply valve has to be chosen before the head, because the head sheet was removed by the
    // release above and exists again only after this click.
    Click(0);
    ClickActuator(0);
    ClickReturn(0);
    ASSERT_TRUE(m_pTrv->GetpButtonSelect()->isEnabled());
    // Both values are copied before Select is clicked, so the stored record is compared with what
    // was shown at the time of the choice.
    const double returnDp = ReturnSuggestions().front()->GetDp();
    const double returnSetting = ReturnSuggestions().front()->GetSetting();
    m_pTrv->GetpButtonSelect()->click();
    ASSERT_EQ(RadSets().size(), 1u);
    const CDS_SSelRadSet* set = RadSets().front();
    EXPECT_EQ(set->GetSupplyValveIDPtr().MP, TrvOf(Suggestions().front()));
    // The cast gives null for a missing actuator as well as for one of another type, so this one
    // check covers both.
    EXPECT_NE(dynamic_cast<CDB_ThermostaticActuator*>(set->GetActuatorIDPtr().MP), nullptr);
    EXPECT_EQ(set->GetReturnValveIDPtr().MP, ReturnSuggestions().front()->GetIDPtr().MP);
    EXPECT_DOUBLE_EQ(set->GetReturnValveDp(), returnDp);
    EXPECT_DOUBLE_EQ(set->GetReturnValveSetting(), returnSetting);
    // The return valve's pipe.
    CSelectPipe pipe;
    // The expected pipe comes from the return valve list, looked up by the size key of the stored
    // return valve, and not from the list of supply valves.
    m_pTrv->GetSelectTrvList()->GetRvList()->GetPipe(
        static_cast<CDB_KelProduct*>(set->GetReturnValveIDPtr().MP)->GetSizeKey(), pipe);
    // Both pointers are checked first. Otherwise two missing pipes would compare equal and the
    // last line would pass.
    ASSERT_NE(set->GetpSelPipe(), nullptr);
    ASSERT_NE(pipe.GetpPipe(), nullptr);
    EXPECT_EQ(set->GetpSelPipe()->GetpPipe(), pipe.GetpPipe());
}

// With the second supply valve nothing is left of the 40 kPa for a return valve, so each return
// row must carry the warning together with the two pressures that explain it.
TEST_F(TrvSetTest, ASupplyValveAboveTheGivenDpTurnsEveryReturnDpOrangeWithItsTip)
{
    SuggestStandardWithReturn();
    ASSERT_TRUE(m_pTrvView->IsWaitingForSupplyValve());
    const CSelectedValve* supply = Suggestions()[1];
    ASSERT_GT(supply->GetDp(), 40000.0) << "fixture: TN 15 takes more than the Dp given";
    Click(1);
    const std::vector<CSelectedValve*> returns = ReturnSuggestions();
    ASSERT_FALSE(returns.empty());
    for (size_t i = 0; i < returns.size(); ++i) {
        SCOPED_TRACE(i);
        // The start value differs from the expected reason, so the comparison with 2 can pass only
        // if IsFlagSet has written the reason itself.
        int reason = -1;
        EXPECT_TRUE(returns[i]->IsFlagSet(CSelectedBase::eDp, &reason));
        EXPECT_EQ(reason, 2);
        const int row = ReturnRow(int(i));
        EXPECT_EQ(Fore(V::RvColDp, row, V::kReturnValveSheet), RV_COLOR_WARNING);
        // The tip is rebuilt from the supply valve's Dp and the given Dp, in that order around the
        // greater-than sign. The return valve's own Dp has no part in it.
        const QString supplyDp = FormatPhysValue(PHYS_DIFFPRESS, supply->GetDp(), false);
        const QString given = FormatPhysValue(PHYS_DIFFPRESS, 40000.0, true);
        EXPECT_EQ(Tip(V::RvColDp, row, V::kReturnValveSheet), Message(23491, supplyDp + QStringLiteral(" > ") + given));
    }
}

// Here the supply valve does leave some pressure, but too little for some return valves even when
// they are fully open. The tip then names what is left against what the return valves were
// selected for.
TEST_F(TrvSetTest, AReturnValveThatCannotTakeWhatIsLeftTellsTheDpAvailable)
{
    SuggestStandardWithReturn();
    const CSelectedValve* supply = Suggestions()[0];
    ASSERT_LT(supply->GetDp(), 40000.0);
    Click(0);
    const double left = 40000.0 - supply->GetDp();
    // The loop skips return valves that fit, so the counter proves at the end that at least one
    // valve reached the checks.
    int checked = 0;
    for (size_t i = 0; i < ReturnSuggestions().size(); ++i) {
        const CSelectedValve* ret = ReturnSuggestions()[i];
        // If 30000 Pa are left, a valve needing 25000 Pa fully open is skipped and one needing
        // 35000 Pa is checked. An exact match still fits and is skipped too.
        if (ret->GetDpFullOpen() <= left)
            continue;
        SCOPED_TRACE(i);
        ++checked;
        // Fully open, with the Dp it takes at its largest setting.
        EXPECT_TRUE(ret->IsFlagSet(CSelectedBase::eFullyOpen));
        EXPECT_DOUBLE_EQ(ret->GetDp(), ret->GetDpFullOpen());
        const QString available = FormatPhysValue(PHYS_DIFFPRESS, left, false);
        // The right side of the tip is the return Dp held by the selection list, not the Dp of
        // this valve, so it is the same for all rows.
        const QString selectedFor = FormatPhysValue(PHYS_DIFFPRESS, m_pTrv->GetSelectTrvList()->GetDpRv(), true);
        EXPECT_EQ(Tip(V::RvColDp, ReturnRow(int(i)), V::kReturnValveSheet),
                  Message(23490, available + QStringLiteral(" < ") + selectedFor));
    }
    EXPECT_GT(checked, 0) << "fixture: RLV 10 needs more than TN 20 leaves";
}

// Presettable supply valves whose return Dps differ wait for a return valve: the return sheet
// recomputes them by its clicks.
TEST_F(TrvSetTest, ChoosingAndReleasingAReturnValveRecomputesTheWaitingSupplyRows)
{
    // The direction is reversed here: the supply rows show dashes until a return valve is known,
    // which needs presettable valves and return valves with differing Dps.
    ChoosePresettableTV();
    ASSERT_FALSE(ChooseReturnFamily().isEmpty());
    SuggestWith(QStringLiteral("0.3"), QStringLiteral("100"));
    ASSERT_TRUE(m_pTrvView->IsWaitingForReturnValve());
    ASSERT_GE(ReturnSuggestions().size(), 2u);
    EXPECT_EQ(Text(V::TrvColDp, Row(0)), QStringLiteral("-"));
    // Choosing the return valve fixes its Dp, from which the supply rows can be calculated. The
    // first one must then lose its dash.
    ClickReturn(0);
    EXPECT_NE(Text(V::TrvColDp, Row(0)), QStringLiteral("-"));
    EXPECT_EQ(m_pTrvView->GetSelectedReturnRow(), ReturnRow(0));
    EXPECT_EQ(Text(V::RvColCheck, ReturnRow(0), V::kReturnValveSheet), QStringLiteral("1"));
    // Only the return valve: the supply valve is still missing.
    EXPECT_FALSE(m_pTrv->GetpButtonSelect()->isEnabled());
    // Releasing must clear the choice in the view and also put the supply row back to waiting. A
    // stale Dp would belong to a return valve no longer chosen.
    ClickReturn(-1);
    EXPECT_EQ(m_pTrvView->GetSelectedReturnValve(), nullptr);
    EXPECT_EQ(Text(V::TrvColDp, Row(0)), QStringLiteral("-"));
}

TEST_F(TrvSetTest, ASingleReturnValveIsReleasedByASecondClick)
{
    SuggestStandardWithReturn();
    // The list gives out its map as const, so the cast is needed to cut it down to a single return
    // valve.
    auto& map = const_cast<CSelectedProductList::SelectedMap&>(m_pTrv->GetSelectTrvList()->GetRvList()->GetSelected());
    while (map.size() > 1) {
        auto last = std::prev(map.end());
        // The map holds plain pointers and erasing an entry frees only the entry, so the valve is
        // deleted first, while the iterator is still valid.
        delete last->second;
        map.erase(last);
    }
    // The sheet still has rows for the deleted suggestions and must be built again before anything
    // is clicked.
    ShowAgain();
    ClickReturn(0);
    ASSERT_NE(m_pTrvView->GetSelectedReturnValve(), nullptr);
    ClickReturn(0);
    EXPECT_EQ(m_pTrvView->GetSelectedReturnValve(), nullptr);
    // Row 0 stands for no choice, as rows holding a product are numbered above 0.
    EXPECT_EQ(m_pTrvView->GetSelectedReturnRow(), 0);
    EXPECT_NE(Text(V::RvColCheck, ReturnRow(0), V::kReturnValveSheet), QStringLiteral("1"));
}

// Five sheets are up once both valves are chosen. Changing the supply valve must keep the return
// valve but drop its accessory sheet, so four remain and the supply accessories move up to third
// place.
TEST_F(TrvSetTest, AReturnValveChosenFirstKeepsItsChoiceWhenTheSupplyValveChanges)
{
    SuggestStandardWithReturn();
    // All suggestions on both sides get accessories, so a missing accessory sheet later cannot be
    // explained by a valve that has none.
    for (CSelectedValve* s : Suggestions())
        GiveAccessories(TrvOf(s), QStringLiteral("ACCGRP_DPC"));
    for (CSelectedValve* s : ReturnSuggestions())
        GiveAccessories(static_cast<CDB_Product*>(s->GetIDPtr().MP), QStringLiteral("ACTACC_TEA"));
    // The return valve is clicked while no supply valve is chosen, and its accessory sheet must
    // appear even so.
    ClickReturn(0);
    ASSERT_NE(Sheet(V::kReturnAccessorySheet), nullptr);
    Click(0);
    const QList<int> order = SheetOrder();
    ASSERT_EQ(order.size(), 5);
    EXPECT_EQ(order.mid(0, 3), (QList<int>{V::kTrvSheet, V::kReturnValveSheet, V::kReturnAccessorySheet}));
    EXPECT_EQ(order.mid(3), (QList<int>{V::kSupplyAccessorySheet, V::kHeadSheet}));

    // This second supply valve also has accessories, so its sheet stays while the one of the
    // return valve goes.
    Click(1);
    EXPECT_EQ(SheetOrder(), (QList<int>{V::kTrvSheet, V::kReturnValveSheet, V::kSupplyAccessorySheet, V::kHeadSheet}));
    EXPECT_NE(m_pTrvView->GetSelectedReturnValve(), nullptr);
    // The boxes must go together with their sheet, or accessories that are no longer shown could
    // still be ticked and stored.
    EXPECT_TRUE(m_pTrvView->GetReturnAccessoryBoxes().empty());
}

// Accessories are laid out two side by side, each taking two sheet rows, in columns 2 and 3. An
// odd count leaves column 3 of the last pair empty.
TEST_F(TrvSetTest, AnOddNumberOfAccessoriesLeavesTheLastPairHalfEmpty)
{
    SuggestStandardWithReturn();
    GiveAccessories(TrvOf(Suggestions().front()), QStringLiteral("ACCGRP_DPC"));
    GiveAccessories(static_cast<CDB_Product*>(ReturnSuggestions().front()->GetIDPtr().MP), QStringLiteral("ACTACC_TEA"));
    Click(0);
    ClickReturn(0);
    struct Case {
        // firstPair is the upper row of the first pair, extra the number of rows added to the box
        // count, rounded up to even, to reach the last row, and titleId the text expected in the
        // title cell.
        int sheet, firstPair, extra, titleId;
        size_t boxes;
    };
    const Case cases[] = {
        {V::kSupplyAccessorySheet, 5, 4, 22904, m_pTrvView->GetSupplyAccessoryBoxes().size()},
        {V::kReturnAccessorySheet, 3, 2, 23052, m_pTrvView->GetReturnAccessoryBoxes().size()},
    };
    // Together the two parity checks make sure that the loop meets both a half empty and a full
    // last pair.
    ASSERT_EQ(cases[0].boxes % 2, 1u) << "fixture: an odd group on the supply valve";
    ASSERT_EQ(cases[1].boxes % 2, 0u) << "fixture: an even group on the return valve";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        CSheetDescription* sheet = Sheet(c.sheet);
        ASSERT_NE(sheet, nullptr);
        const int count = int(c.boxes);
        // Three boxes on the supply sheet round up to 4, plus 4 gives row 8: pairs at rows 5 and
        // 7, two rows each. Two boxes on the return sheet give 2 + 2 = 4, one pair at row 3.
        EXPECT_EQ(sheet->GetLastRow(), count + count % 2 + c.extra);
        EXPECT_EQ(Text(2, 2, c.sheet), AppServices().LoadLocalizedString(c.titleId));
        // The integer division finds the last pair: three boxes give 5 + 2 * 1 = 7, two boxes give
        // 3 + 2 * 0 = 3.
        const int lastPair = c.firstPair + 2 * ((count - 1) / 2);
        EXPECT_FALSE(Text(2, lastPair + 1, c.sheet).isEmpty());
        // The comparison works both ways: the right half must be empty for an odd count and filled
        // for an even one.
        EXPECT_EQ(Text(3, lastPair, c.sheet).isEmpty(), count % 2 == 1);
        EXPECT_EQ(Text(3, lastPair + 1, c.sheet).isEmpty(), count % 2 == 1);
        EXPECT_EQ(sheet->GetFirstSelectableRow(0), c.firstPair);
    }
    // The ticked accessories go with the set.
    const std::vector<CCDBCheckboxAccessory*>& boxes = m_pTrvView->GetSupplyAccessoryBoxes();
    CSheetDescription* sheet = Sheet(V::kSupplyAccessorySheet);
    // The box knows its own cell, so the click goes through the view's handler as a user's click
    // would and does not set the tick directly.
    m_pTrvView->OnCellClicked(sheet, boxes.front()->GetCol(), boxes.front()->GetRow());
    ASSERT_TRUE(boxes.front()->IsChecked());
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelRadSet")));
    auto* set = static_cast<CDS_SSelRadSet*>(ref.MP);
    m_pTrvView->FillInSelected(set);
    EXPECT_EQ(set->GetAccessoryList().GetFirst().IDPtr.MP, boxes.front()->GetAccessory());
    // Category -1 from GetFirst marks an empty list. No return accessory was ticked, so none may
    // be stored, although the valve has some.
    EXPECT_EQ(set->GetRVAccessoryList().GetFirst().Category, -1);
    m_Project.DeleteObject(ref, true);
}

TEST_F(TrvSetTest, ASetValveWithOneFittingHeadChoosesItAndBothSetBoxesShowTheSet)
{
    SuggestStandardWithReturn();
    for (CSelectedValve* s : Suggestions())
        MakePartOfaSet(TrvOf(s));
    auto* group = dynamic_cast<CTable*>(TrvOf(Suggestions().front())->GetActuatorGroupIDPtr().MP);
    ASSERT_NE(group, nullptr);
    bool first = true;
    // GetFirst and GetNext move a position kept in the group itself, so the loop must not start
    // another walk of the same group. A null MP ends it.
    for (IDPTR p = group->GetFirst(); p.MP; p = group->GetNext())
        if (dynamic_cast<CDB_ThermostaticActuator*>(p.MP)) {
            // All heads but the first are hidden, which leaves one fitting head. Entries of other
            // types stay as they are.
            if (!first)
                Hide(p.MP);
            first = false;
        }
    ShowAgain();
    Click(0);
    ASSERT_EQ(ActuatorNames().size(), 1);
    // No head was clicked: with a set valve and one fitting head the view makes the choice itself.
    EXPECT_NE(m_pTrvView->GetSelectedActuator(), nullptr);
    const int actuatorRow = m_pTrvView->GetActuatorRow(0);
    EXPECT_EQ(m_pTrvView->GetSelectedActuatorRow(), actuatorRow);
    // These pointers are used again after the head is released, so the test also relies on the
    // release leaving both boxes in place.
    CCDButtonBox* valveBox = m_pTrvView->GetButtonBox(V::TrvColSetBox, Row(0), Sheet(V::kTrvSheet));
    CCDButtonBox* headBox = m_pTrvView->GetButtonBox(V::ActColSetBox, actuatorRow, Sheet(V::kHeadSheet));
    ASSERT_NE(valveBox, nullptr);
    ASSERT_NE(headBox, nullptr);
    EXPECT_EQ(valveBox->GetState(), 1);
    EXPECT_EQ(headBox->GetState(), 1);
    // Its single row released: neither is a set any more.
    ClickActuator(0);
    EXPECT_EQ(m_pTrvView->GetSelectedActuator(), nullptr);
    EXPECT_EQ(valveBox->GetState(), 0);
    EXPECT_EQ(headBox->GetState(), 0);
}

// Each column in the unit its header names: in degF and ft here, the head's values being in
// degC and m.
TEST_F(TrvSetTest, TheHeadColumnsReadTheHeadsValues)
{
    CUnitDatabase& units = CreateUnitDB();
    const int temp = units.GetDefaultUnitIndex(PHYS_TEMP), length = units.GetDefaultUnitIndex(PHYS_LENGTH);
    // The units are switched before the sheets are built, because the head texts and the header
    // units are written at that time.
    units.SetDefaultUnitIndex(PHYS_TEMP, 1);
    units.SetDefaultUnitIndex(PHYS_LENGTH, 4);
    // The old indices are captured by value because the locals are gone by the time the fixture
    // runs this after the test body.
    m_Restore.push_back([&units, temp, length]() {
        units.SetDefaultUnitIndex(PHYS_TEMP, temp);
        units.SetDefaultUnitIndex(PHYS_LENGTH, length);
    });
    SuggestStandardWithReturn();
    Click(0);
    CSheetDescription* sheet = Sheet(V::kHeadSheet);
    ASSERT_NE(sheet, nullptr);
    const int row = m_pTrvView->GetActuatorRow(0);
    auto* head = dynamic_cast<CDB_ThermostaticActuator*>(
        m_pTrvView->GetCellDescriptionProduct(V::HeadColLast, row, sheet));
    ASSERT_NE(head, nullptr);
    const QString low = FormatPhysValue(PHYS_TEMP, head->GetMinSetting(), false);
    EXPECT_EQ(Text(V::HeadColSettingRange, row, V::kHeadSheet),
              u'[' + low + u'-' + FormatPhysValue(PHYS_TEMP, head->GetMaxSetting(), false) + u']');
    EXPECT_EQ(Text(V::HeadColFrost, row, V::kHeadSheet), FormatPhysValue(PHYS_TEMP, head->GetFrostProtection(), false));
    // A capillary length of 0 is shown as a dash, checked further down, so the number is compared
    // only when there is a length.
    if (head->GetCapillaryLength() >= 1) {
        EXPECT_EQ(Text(V::HeadColCapillary, row, V::kHeadSheet),
                  FormatPhysValue(PHYS_LENGTH, head->GetCapillaryLength(), false));
    }
    EXPECT_EQ(Text(V::HeadColCapillary, 4, V::kHeadSheet), QStringLiteral("ft"));
    EXPECT_EQ(Text(V::HeadColHysteresis, row, V::kHeadSheet), FormatDouble(head->GetHysteresis(), 3, 1, true));
    EXPECT_EQ(Text(V::HeadColSettingRange, 4, V::kHeadSheet), CreateUnitDB().GetDefaultUnitName(PHYS_TEMP));

    // A head without hysteresis or capillary reads "-".
    const double hysteresis = head->GetHysteresis();
    const int capillary = head->GetCapillaryLength();
    ASSERT_TRUE(head->SetKeyValue(QStringLiteral("CDB_ThermostaticActuator::Hysteresis=0")));
    ASSERT_TRUE(head->SetKeyValue(QStringLiteral("CDB_ThermostaticActuator::CapillaryLength=0")));
    m_Restore.push_back([head, hysteresis, capillary]() {
        head->SetKeyValue(QStringLiteral("CDB_ThermostaticActuator::Hysteresis=") + QString::number(hysteresis));
        head->SetKeyValue(QStringLiteral("CDB_ThermostaticActuator::CapillaryLength=") + QString::number(capillary));
    });
    // The head was changed behind the sheet's back. Choosing another supply valve builds the head
    // sheet again, which makes it read the new values.
    Click(1);
    // The head may stand at another row in the new sheet, so it is found by product. A result of 0
    // would mean that it does not fit this valve.
    const int again = m_pTrvView->ProductRowOf(Sheet(V::kHeadSheet), head);
    ASSERT_GT(again, 0);
    EXPECT_EQ(Text(V::HeadColHysteresis, again, V::kHeadSheet), QStringLiteral("-"));
    EXPECT_EQ(Text(V::HeadColCapillary, again, V::kHeadSheet), QStringLiteral("-"));
}

TEST_F(TrvSetTest, TheElectroSheetListsOnlyElectricActuatorsOfTheGroup)
{
    // The kind of actuator is chosen before suggesting, so the sheet comes up for electric
    // actuators from the start.
    m_pTrv->GetpRadioElectro()->click();
    SuggestStandardWithReturn();
    Click(0);
    EXPECT_EQ(Sheet(V::kHeadSheet), nullptr);
    CSheetDescription* sheet = Sheet(V::kActuatorSheet);
    ASSERT_NE(sheet, nullptr);
    auto* group = dynamic_cast<CTable*>(TrvOf(Suggestions().front())->GetActuatorGroupIDPtr().MP);
    ASSERT_NE(group, nullptr);
    int electric = 0, heads = 0;
    for (IDPTR p = group->GetFirst(); p.MP; p = group->GetNext()) {
        // A comparison adds 0 or 1, so both kinds are counted in a single walk of the group.
        electric += dynamic_cast<CDB_ElectroActuator*>(p.MP) != nullptr;
        heads += dynamic_cast<CDB_ThermostaticActuator*>(p.MP) != nullptr;
    }
    // Without heads in the same group, a sheet that listed the whole group would pass the count
    // below.
    ASSERT_GT(heads, 0) << "fixture: heads share the group";
    EXPECT_EQ(ActuatorNames().size(), electric);
    for (int i = 0; m_pTrvView->GetActuatorRow(i) > 0; ++i) {
        const int row = m_pTrvView->GetActuatorRow(i);
        EXPECT_NE(dynamic_cast<CDB_ElectroActuator*>(m_pTrvView->GetCellDescriptionProduct(V::ElecColLast, row, sheet)),
                  nullptr);
        // No close-off characteristic on these valves.
        EXPECT_EQ(Text(V::ElecColCloseOffDp, row, V::kActuatorSheet), QStringLiteral("-"));
    }
}

// Index 1 is used for all three parts: a view that simply fell back to the first row would fail
// here.
TEST_F(TrvSetTest, EditingAStoredSetChoosesItsHeadAndReturnValveAgain)
{
    SuggestStandardWithReturn();
    Click(1);
    ClickActuator(1);
    ClickReturn(1);
    m_pTrv->GetpButtonSelect()->click();
    ASSERT_EQ(RadSets().size(), 1u);
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELTRV, RadSets().front()->GetID());
    // The edit request is posted and runs only when events are handled. The second pass takes up
    // what the first one may have queued.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_pTrv->IsEditMode());
    EXPECT_EQ(m_pTrvView->GetSelectedSupplyRow(), Row(1));
    EXPECT_EQ(m_pTrvView->GetSelectedActuatorRow(), m_pTrvView->GetActuatorRow(1));
    EXPECT_EQ(m_pTrvView->GetSelectedReturnRow(), ReturnRow(1));
}

TEST_F(TrvSetTest, TheRenderedSetAlternatesItsTitleColours)
{
    SuggestStandardWithReturn();
    GiveAccessories(TrvOf(Suggestions().front()), QStringLiteral("ACCGRP_DPC"));
    Click(0);
    ClickReturn(0);
    const QList<int> order = SheetOrder();
    ASSERT_EQ(order, (QList<int>{V::kTrvSheet, V::kReturnValveSheet, V::kSupplyAccessorySheet, V::kHeadSheet}));
    // Red sits in the lowest byte here: 0xDC is 220, 0x73 is 115 and the blue byte is 0. The
    // pixels below are compared through qRgb, which orders them the other way round.
    const quint32 orange = 0x0073DC, grey = 0x878787; // RGB(220, 115, 0), RGB(135, 135, 135)
    for (int i = 0; i < order.size(); ++i) {
        qintptr back = 0;
        ASSERT_TRUE(Sheet(order[i])->GetUserVariable(SV_TITLE_BACK_COLOR, &back));
        // Colour goes by the position on screen, not by the kind of sheet: positions 0 and 2 are
        // orange, 1 and 3 grey.
        EXPECT_EQ(quint32(back), i % 2 == 0 ? orange : grey) << order[i];
    }
    m_pTrvView->resize(1100, 900);
    m_pTrvView->show();
    QCoreApplication::processEvents();
    const QImage image = m_pTrvView->grab().toImage();
    if (qEnvironmentVariableIsSet("TARVELLO_SAVE_IMAGES"))
        image.save(QStringLiteral("/tmp/rviewsseltrv_set.png"));
    int orangeRows = 0, greyRows = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Each pixel row counts at most once per colour, however many pixels match, and the match
        // must be exact.
        bool o = false, g = false;
        for (int x = 0; x < image.width(); ++x) {
            o = o || image.pixel(x, y) == qRgb(220, 115, 0);
            g = g || image.pixel(x, y) == qRgb(135, 135, 135);
        }
        orangeRows += o;
        greyRows += g;
    }
    EXPECT_GT(orangeRows, 0);
    EXPECT_GT(greyRows, 0);
}
