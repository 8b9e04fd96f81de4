// The sheets under a chosen control valve, through the balancing-and-control valve view over
// the shipped catalogue: the actuators of its set or group with their passes and close-off
// values, the adapter ticked by itself or by the user, the accessory sheets and the record.
#include "ctrlview_support.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/productset.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "project/ssel.h"

namespace {

using V = CRViewSSelCtrl;

// Expected texts are loaded by ID, so the checks compare with the localized string and not with a
// wording fixed in the test.
QString TextOf(int id) { return AppServices().LoadLocalizedString(id); }

} // namespace

// Adds the steps the tests below share: Criteria sets what the dialog asks for, ChooseAlone then
// shows one valve and clicks it, and the small readers look into the resulting sheets. Changes to
// catalogue objects go through helpers that first push the old value to m_Undo.
class CtrlSheetsTest : public CtrlViewTest {
protected:
    template <class T = CDB_ControlValve>
    static T* Catalogue(const char* ID)
    {
        // Gives null when the ID is missing or the object is of another kind, so a result has to
        // be checked before use.
        return dynamic_cast<T*>(DB().Get(QString::fromLatin1(ID)).MP);
    }
    // The control type and fail-safe function the user asks for; power supply and signal any.
    void Criteria(int ctrlType, int failSafe, const char* powerSupply = nullptr)
    {
        // Must be set before ChooseAlone, since the view picks the actuators for these inputs when
        // the valve is chosen.
        m_pBcvDlg->bcv.iCtrlType = ctrlType;
        m_pBcvDlg->bcv.iFailSafe = failSafe;
        // An ID the catalogue lacks stands for a supply no actuator has.
        IDPTR supply;
        if (powerSupply)
            supply.SetID(QString::fromLatin1(powerSupply));
        // A known ID is replaced by the full catalogue pointer, an unknown one stays as a bare ID
        // without an object, and without any ID the pointer stays empty, which asks for no
        // particular supply.
        if (powerSupply && DB().Get(supply.ID).MP)
            supply = DB().Get(supply.ID);
        m_pBcvDlg->bcv.PowerSupplyIDPtr = supply;
    }
    // One valve suggested at the Dp (Pa), shown and chosen.
    void ChooseAlone(CDB_ControlValve* valve, bool setMode, double dp = 3000.0)
    {
        // A failed assert in this helper ends the helper but not the test that called it.
        ASSERT_NE(valve, nullptr);
        m_List = NewList();
        // The valve carries no marks. A Dp of 0 stands for no suggested Dp, which the close-off
        // test uses.
        m_List->Add(valve, 0, dp);
        Show(m_pBcvView, m_List.get(), nullptr, setMode);
        Click(m_pBcvView, 0);
        ASSERT_EQ(m_pBcvView->GetSelectedCv(), valve);
    }
    // Key lines applied to a catalogue object, the old values given back at TearDown.
    void Rewrite(CDB_Thing* object, const QString& key, const QString& value, const QString& was)
    {
        ASSERT_NE(object, nullptr);
        // The undo is pushed before the change, so it is there even if the change fails half way.
        // An old value that was empty is written back as NO_ID. The key already ends with its
        // equals sign.
        m_Undo.push_back([object, key, was] { object->SetKeyValue(key + (was.isEmpty() ? QStringLiteral("NO_ID") : was)); });
        ASSERT_TRUE(object->SetKeyValue(key + value));
    }
    void SetValveAccessories(CDB_ControlValve* valve, const char* groupID)
    {
        // The old group is captured before the next line replaces it.
        m_Undo.push_back([valve, was = valve->GetAccessGroupID()] { valve->SetAccessGroupID(was); });
        valve->SetAccessGroupID(QString::fromLatin1(groupID));
    }
    void SetDpmax(CDB_ControlValve* valve, double dpMax)
    {
        // Used several times on one valve in a loop; each call saves the value it finds.
        m_Undo.push_back([valve, was = valve->GetDpmax()] { valve->SetDpmax(was); });
        valve->SetDpmax(dpMax);
    }
    // Asked anew at each call, so no grid pointer is kept across a new Show.
    CSSheet* Actuators() { return GridOf(m_pBcvView, V::kActuatorSheet); }
    // The index counts actuators, not sheet rows; the view translates it.
    QString ActuatorText(int col, int index) { return Actuators()->GetCellText(col, m_pBcvView->GetActuatorRow(index)); }
    quint32 ActuatorFore(int col, int index)
    {
        return quint32(Actuators()->GetForeColor(col, m_pBcvView->GetActuatorRow(index)));
    }
    static CCDBCheckboxAccessory* BoxOf(const std::vector<CCDBCheckboxAccessory*>& boxes, const char* ID)
    {
        // Boxes that carry no accessory are skipped. Null means that the sheet does not offer this
        // accessory.
        for (CCDBCheckboxAccessory* box : boxes)
            if (box->GetAccessory() && box->GetAccessory()->GetID() == QLatin1String(ID))
                return box;
        return nullptr;
    }
    // Ticks an accessory box as the user would.
    void ClickBox(CCDBCheckboxAccessory* box)
    {
        ASSERT_NE(box, nullptr);
        // Goes straight to the view's click handler with the box's own sheet, column and row, so
        // no mouse event and no event loop are involved.
        m_pBcvView->OnCellClicked(box->GetSheetDescription(), box->GetCol(), box->GetRow());
    }

    // Held by the fixture because the view still works on the list after ChooseAlone has returned,
    // and because one test shows the same list a second time.
    std::unique_ptr<CtrlFixtureList> m_List;
};

// Nobody clicks an actuator here. With one set left for the criteria, the actuator is chosen
// together with the valve, and since the set needs it, a later click must not release it.
TEST_F(CtrlSheetsTest, InSetModeTheSingleSetActuatorComesWithTheValveAndStaysChosen)
{
    CDB_ControlValve* valve = Catalogue("CV_KF2_100_HP");
    Criteria(0, 0);
    ChooseAlone(valve, true);
    ASSERT_EQ(m_pBcvView->GetActuatorNames(), QStringList{Catalogue<CDB_Actuator>("EML_L24_P")->GetName()});
    // Compared by pointer: the view hands out the catalogue object itself.
    EXPECT_EQ(m_pBcvView->GetSelectedActuator(), Catalogue<CDB_Actuator>("EML_L24_P"));
    EXPECT_TRUE(ActuatorTicked(m_pBcvView, 0));
    EXPECT_TRUE(m_pBcvView->IsProductSelected());
    const int actuatorRow = m_pBcvView->GetActuatorRow(0);
    ASSERT_NE(m_pBcvView->GetButtonBox(V::ColSet, m_pBcvView->GetSelectedValveRow(), ValveSheet(m_pBcvView)), nullptr);
    // The set mark is on in the valve's row and, below, in the actuator's row as well, as both
    // belong to the same set.
    EXPECT_EQ(m_pBcvView->GetButtonBox(V::ColSet, m_pBcvView->GetSelectedValveRow(), ValveSheet(m_pBcvView))->GetState(), 1);
    ASSERT_NE(m_pBcvView->GetButtonBox(V::ActColSet, actuatorRow, SheetOf(m_pBcvView, V::kActuatorSheet)), nullptr);
    EXPECT_EQ(m_pBcvView->GetButtonBox(V::ActColSet, actuatorRow, SheetOf(m_pBcvView, V::kActuatorSheet))->GetState(), 1);
    // The yoke adapter of the set is ticked, and no adapter can be changed in a set.
    CCDBCheckboxAccessory* yoke = BoxOf(m_pBcvView->GetAdapterBoxes(), "ADP_CV_YOKE");
    ASSERT_NE(yoke, nullptr);
    EXPECT_TRUE(yoke->IsChecked());
    // This covers the ticked adapter and the others alike.
    for (const CCDBCheckboxAccessory* box : m_pBcvView->GetAdapterBoxes())
        EXPECT_FALSE(box->IsEnabled());
    // The order counts too: the sheets stand in this sequence below the valve.
    EXPECT_EQ(SheetIds(m_pBcvView), (QList<int>{V::kValveSheet, V::kActuatorSheet, V::kAdapterSheet,
                                                 V::kActuatorAccessorySheet}));
    // A click on the only set actuator changes nothing.
    ClickActuator(m_pBcvView, 0);
    // Outside a set the same click on a chosen actuator would release it, together with its
    // accessory sheet.
    EXPECT_EQ(m_pBcvView->GetSelectedActuator(), Catalogue<CDB_Actuator>("EML_L24_P"));
    EXPECT_TRUE(m_pBcvView->IsProductSelected());
    // The pointer dates from before the click, which works because that click leaves the adapter
    // sheet as it was.
    EXPECT_TRUE(yoke->IsChecked());
    EXPECT_NE(SheetOf(m_pBcvView, V::kActuatorAccessorySheet), nullptr);
}

// The search begins with exactly what the user asked for and loosens the conditions only when
// nothing was found. Each case ends at a different stage: a strict match, a relaxed input signal,
// a relaxed fail-safe function, or no match at all.
TEST_F(CtrlSheetsTest, TheActuatorsComeFromTheFirstPassThatFindsAny)
{
    const struct {
        const char* name;
        int ctrlType;
        int failSafe;
        const char* power;
        QStringList actuators; // empty: no actuator sheet
        // True when the actuators were found only after a condition had been loosened.
        bool relaxed;
    } cases[] = {
        {"strict: proportional without fail-safe", 0, 0, nullptr, {"EML_L24_P", "EML_M24_P"}, false},
        {"on-off: only with a relaxed input signal", 1, 0, nullptr, {"EML_L24_P", "EML_M230_3P", "EML_M24_P"}, true},
        {"a fail-safe none gives: any fail-safe function", 0, 2, "POW_24VAC", {"EML_L24_P", "EML_M24_PSR", "EML_M24_P"},
         true},
        {"a power supply none has, even with any fail-safe", 0, 0, "POW_12VAC", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Criteria(c.ctrlType, c.failSafe, c.power);
        // The valve is the same in each case, so the differences come from the criteria alone.
        ChooseAlone(Catalogue("CV_KF2_100"), false);
        QStringList wanted;
        // The table holds IDs while the view reports names, so they are translated before
        // comparing.
        for (const QString& ID : c.actuators)
            wanted.append(Catalogue<CDB_Actuator>(ID.toLatin1().constData())->GetName());
        QStringList shown = m_pBcvView->GetActuatorNames();
        // Both lists are sorted, so the order of the rows is not part of this check.
        shown.sort();
        wanted.sort();
        EXPECT_EQ(shown, wanted);
        // Without matches the sheet is left out altogether, so there is no row whose colour or tip
        // could be read.
        if (c.actuators.isEmpty()) {
            EXPECT_EQ(SheetOf(m_pBcvView, V::kActuatorSheet), nullptr);
            continue;
        }
        EXPECT_EQ(m_pBcvView->IsRelaxedActuatorMatch(), c.relaxed);
        const int row = m_pBcvView->GetActuatorRow(0);
        // Checked in both directions: the input cell is orange after a relaxed search and must not
        // be orange after a strict one. The tip follows the same rule.
        EXPECT_EQ(ActuatorFore(V::ActColInput, 0) == RV_COLOR_WARNING, c.relaxed);
        EXPECT_EQ(SheetTip(m_pBcvView, V::kActuatorSheet, V::ActColInput, row), c.relaxed ? TextOf(23842) : QString());
    }
}

// The kind of the valve's close-off characteristic decides the column's title, its unit and the
// value an actuator has to reach. The first part takes a valve of kind 1, the second runs a valve
// of kind 0 through several Dpmax values.
TEST_F(CtrlSheetsTest, TheCloseOffColumnFollowsTheKindOfTheCharacteristic)
{
    Criteria(0, 3);
    // Kind 1: the 1000 N actuators hold 4 bar against the inlet, less than the 5 bar asked.
    ChooseAlone(Catalogue("CV_KF2_100_HP"), false);
    // The one actuator left shows 900000 Pa, which is 9 bar and so more than the 5 bar asked.
    EXPECT_EQ(m_pBcvView->GetActuatorNames(), QStringList{Catalogue<CDB_Actuator>("EML_L24_P")->GetName()});
    EXPECT_EQ(Actuators()->GetCellText(V::ActColCloseOff, 3), TextOf(24565));
    EXPECT_EQ(Actuators()->GetCellText(V::ActColCloseOff, 4), CreateUnitDB().GetDefaultUnitName(PHYS_PRESSURE));
    // Formatted as a pressure here, while kind 0 below is formatted as a differential pressure.
    EXPECT_EQ(ActuatorText(V::ActColCloseOff, 0), FormatPhysValue(PHYS_PRESSURE, 900000.0, false));

    // Kind 0 with no suggested Dp: the value must reach Dpmax; above a positive one it is orange.
    CDB_ControlValve* valve = Catalogue("CV_KF2_100");
    // Raising Dpmax thins out the list: at 120000 Pa three actuators reach it, at 200000 Pa one,
    // at 600000 Pa none. Zero sets no limit, so all three return and nothing is orange.
    const struct {
        const char* name;
        double dpMax;
        int listed;
        bool orange;
    } cases[] = {{"Dpmax below every value", 120000.0, 3, true},
                 {"Dpmax only the 2000 N actuator reaches", 200000.0, 1, true},
                 {"Dpmax above every value", 600000.0, 0, false},
                 {"no Dpmax: any value", 0.0, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetDpmax(valve, c.dpMax);
        // With a Dp of 0 from the suggestion, Dpmax is the value the actuators are measured by.
        ChooseAlone(valve, false, 0.0);
        ASSERT_EQ(m_pBcvView->GetActuatorNames().size(), c.listed);
        if (!c.listed) {
            EXPECT_EQ(SheetOf(m_pBcvView, V::kActuatorSheet), nullptr);
            continue;
        }
        EXPECT_EQ(Actuators()->GetCellText(V::ActColCloseOff, 3), TextOf(22807));
        // The product is taken from the row itself, so the check holds whichever actuator comes
        // first.
        const auto* actuator = dynamic_cast<CDB_Actuator*>(
            m_pBcvView->GetCellDescriptionProduct(V::ActColPointer, m_pBcvView->GetActuatorRow(0),
                                                  SheetOf(m_pBcvView, V::kActuatorSheet)));
        ASSERT_NE(actuator, nullptr);
        // The expected figure is worked out from the valve's characteristic at this actuator's
        // greatest force, so no number from the catalogue is repeated here.
        const double value = valve->GetCloseOffChar()->GetCloseOffDp(actuator->GetMaxForceTorque(0));
        EXPECT_EQ(ActuatorText(V::ActColCloseOff, 0), FormatPhysValue(PHYS_DIFFPRESS, value, false));
        EXPECT_EQ(ActuatorFore(V::ActColCloseOff, 0) == RV_COLOR_WARNING, c.orange);
        const QString tip = SheetTip(m_pBcvView, V::kActuatorSheet, V::ActColCloseOff, m_pBcvView->GetActuatorRow(0));
        // Colour and tip go together: a cell that is not orange must not carry a tip.
        EXPECT_EQ(tip.isEmpty(), !c.orange) << tip.toStdString();
        if (c.orange) {
            // Only the beginning is compared, since the figures that follow depend on the
            // actuator.
            EXPECT_TRUE(tip.startsWith(QStringLiteral("The actuator can close the valve against "))) << tip.toStdString();
        }
    }
}

// An adapter ticked by the user narrows the choice of actuators. The test first arranges that one
// of two actuators carries the adapter, chooses the other one, and then ticks the adapter to see
// that choice fall.
TEST_F(CtrlSheetsTest, TickingAnAdapterGreysTheActuatorsThatRefuseItAndReleasesAChosenOne)
{
    // The M30 valve takes the yoke adapter here, which only the 230 V 3-point actuator carries.
    CDB_ControlValve* valve = Catalogue("CV_KV2_15_04");
    auto* carrier = Catalogue<CDB_Actuator>("EML_S230_3P");
    // The adapter group decides which adapters the valve offers; the old one is saved before it is
    // replaced.
    m_Undo.push_back([valve, was = valve->GetCvAdapterGroupID()] { valve->SetCvAdapterGroupID(was); });
    valve->SetCvAdapterGroupID(QStringLiteral("CVADAPT_KF"));
    // Gives the yoke group to this one actuator. The other 3-point actuator keeps its own group
    // and therefore refuses the adapter.
    Rewrite(carrier, QStringLiteral("CDB_Actuator::ActAdapterGroupID="), QStringLiteral("ACTADAPT_YOKE"),
            carrier->GetActAdapterGroupIDPtr().ID);
    Criteria(2, 0);
    ChooseAlone(valve, false);
    // The two 3-point actuators; the one that refuses the adapter is chosen.
    const QStringList names = m_pBcvView->GetActuatorNames();
    ASSERT_EQ(names.size(), 2);
    // Clicks whichever row is not the carrier: if the carrier is at index 0 the click goes to 1,
    // otherwise to 0.
    ClickActuator(m_pBcvView, names[0] == carrier->GetName() ? 1 : 0);
    ASSERT_NE(m_pBcvView->GetSelectedActuator(), nullptr);
    ASSERT_NE(m_pBcvView->GetSelectedActuator(), carrier);
    // Seen to exist before the tick, so that its absence afterwards says something.
    ASSERT_NE(SheetOf(m_pBcvView, V::kActuatorAccessorySheet), nullptr);
    CCDBCheckboxAccessory* yoke = BoxOf(m_pBcvView->GetAdapterBoxes(), "ADP_CV_YOKE");
    ASSERT_NE(yoke, nullptr);
    EXPECT_FALSE(yoke->IsChecked()) << "the chosen actuator does not carry it";
    ClickBox(yoke);
    EXPECT_TRUE(yoke->IsChecked());
    EXPECT_EQ(m_pBcvView->GetSelectedActuator(), nullptr);
    // Row 0 again means that no actuator is chosen.
    EXPECT_EQ(m_pBcvView->GetSelectedActuatorRow(), 0);
    EXPECT_EQ(SheetOf(m_pBcvView, V::kActuatorAccessorySheet), nullptr);
    // Grey must fall on the refusing actuator and must not fall on the carrier, whatever their
    // order.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(ActuatorFore(V::ActColName, i) == 0x808080, names[i] != carrier->GetName()) << names[i].toStdString();
    // Unticked, the rows take their colours back.
    ClickBox(yoke);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_NE(ActuatorFore(V::ActColName, i), 0x808080u) << names[i].toStdString();
}

// Here the adapter follows the actuator, the reverse of the test above: choosing an actuator ticks
// the adapter that fits, and releasing the actuator unticks it.
TEST_F(CtrlSheetsTest, TheMatchingAdapterIsTickedWithTheActuatorAndUntickedWhenItIsReleased)
{
    Criteria(0, 0);
    ChooseAlone(Catalogue("CV_KV2_15_04"), false);
    CCDBCheckboxAccessory* m30 = BoxOf(m_pBcvView->GetAdapterBoxes(), "ADP_CV_M30");
    ASSERT_NE(m30, nullptr);
    // Outside set mode the user may change the adapter, but choosing the valve alone does not tick
    // it.
    EXPECT_TRUE(m30->IsEnabled());
    EXPECT_FALSE(m30->IsChecked());
    ClickActuator(m_pBcvView, 0);
    ASSERT_NE(m_pBcvView->GetSelectedActuator(), nullptr);
    EXPECT_TRUE(m30->IsChecked());
    // The view keeps track of the adapter that goes with the actuator, and forgets it on release.
    EXPECT_EQ(m_pBcvView->GetRememberedAdapter(), Catalogue<CDB_Accessory>("ADP_CV_M30"));
    ClickActuator(m_pBcvView, 0);
    EXPECT_EQ(m_pBcvView->GetSelectedActuator(), nullptr);
    EXPECT_FALSE(m30->IsChecked());
    EXPECT_EQ(m_pBcvView->GetRememberedAdapter(), nullptr);
    EXPECT_EQ(SheetOf(m_pBcvView, V::kActuatorAccessorySheet), nullptr);
    // The adapter sheet depends on the valve, which is still chosen, so it stays while the
    // actuator's accessory sheet goes.
    EXPECT_NE(SheetOf(m_pBcvView, V::kAdapterSheet), nullptr);
}

// The first part is the counterpart: as the catalogue has it, this valve brings no valve accessory
// sheet. Then the valve gets an accessory group, and one of its members is marked as attached.
TEST_F(CtrlSheetsTest, TheValveAccessorySheetAppearsOnlyWithAccessoriesAndFreezesAttachedOnesInSetMode)
{
    CDB_ControlValve* valve = Catalogue("CV_KV2_15_04");
    Criteria(0, 3);
    ChooseAlone(valve, false);
    EXPECT_EQ(SheetIds(m_pBcvView), (QList<int>{V::kValveSheet, V::kActuatorSheet, V::kAdapterSheet}));

    // The group holds two accessories; one of them becomes the attached one and the other stays
    // free for comparison.
    SetValveAccessories(valve, "ACTACC_EM");
    auto* attached = Catalogue<CDB_Accessory>("ACC_CABLE5");
    // The mark sits on the catalogue accessory itself, so it is taken back through m_Undo.
    m_Undo.push_back([attached, was = attached->IsAttached()] { attached->SetAttached(was); });
    attached->SetAttached(true);
    for (const bool setMode : {false, true}) {
        SCOPED_TRACE(setMode ? "set mode" : "outside set mode");
        ChooseAlone(valve, setMode);
        // Only the first two sheets are compared, because what follows may differ between the
        // modes.
        ASSERT_EQ(SheetIds(m_pBcvView).mid(0, 2), (QList<int>{V::kValveSheet, V::kValveAccessorySheet}));
        EXPECT_EQ(GridOf(m_pBcvView, V::kValveAccessorySheet)->GetCellText(2, 2), TextOf(23033));
        CCDBCheckboxAccessory* box = BoxOf(m_pBcvView->GetValveAccessoryBoxes(), "ACC_CABLE5");
        CCDBCheckboxAccessory* free = BoxOf(m_pBcvView->GetValveAccessoryBoxes(), "ACC_CABLE10");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(free, nullptr);
        // An attached accessory is locked in set mode and can be changed outside it, while the
        // free one can be changed in both.
        EXPECT_EQ(box->IsEnabled(), !setMode);
        EXPECT_TRUE(free->IsEnabled());
        const QString tip = SheetTip(m_pBcvView, V::kValveAccessorySheet, box->GetCol(), box->GetRow());
        // The tip with this text appears exactly where the box is locked.
        EXPECT_EQ(tip == TextOf(23711), setMode) << tip.toStdString();
        // Two accessories share a pair of rows below the title.
        EXPECT_EQ(SheetOf(m_pBcvView, V::kValveAccessorySheet)->GetLastRow(), 4);
    }
}

// A round trip: the choice is made by clicks, written into a record, read from the record, and
// then shown again from it. Both directions have to agree on where the adapter and the actuator's
// accessories are kept.
TEST_F(CtrlSheetsTest, TheChoiceGoesIntoTheRecordAndAnEditedOneComesBackTicked)
{
    CDB_ControlValve* valve = Catalogue("CV_KV2_15_04");
    Criteria(0, 0);
    ChooseAlone(valve, false);
    // This also ticks the fitting adapter, which is why the adapter turns up in the record without
    // a click of its own.
    ClickActuator(m_pBcvView, 0);
    CDB_Actuator* actuator = m_pBcvView->GetSelectedActuator();
    ASSERT_NE(actuator, nullptr);
    ClickBox(BoxOf(m_pBcvView->GetActuatorAccessoryBoxes(), "ACC_CABLE10"));
    auto* record = NewRecord<CDS_SSelBCv>("CDS_SSelBCv");
    ASSERT_NE(record, nullptr);
    m_pBcvView->FillInSelected(record);
    EXPECT_EQ(record->GetProductIDPtr().MP, valve);
    EXPECT_EQ(record->GetActuatorIDPtr().MP, actuator);
    QList<std::pair<QString, int>> stored;
    CAccessoryList accessories = record->GetAccessoryList();
    // An item with Category -1 marks the end of the list. The walk runs on a local copy.
    for (auto item = accessories.GetFirst(); item.Category != -1; item = accessories.GetNext())
        stored.append({item.IDPtr.ID, item.Category});
    // The adapter is stored with the valve's accessories under category 1, not with those of the
    // actuator.
    EXPECT_EQ(stored, (QList<std::pair<QString, int>>{{QStringLiteral("ADP_CV_M30"), 1}}));
    QStringList actuatorAccessories;
    CAccessoryList onActuator = record->GetActrAccessoryList();
    for (auto item = onActuator.GetFirst(); item.Category != -1; item = onActuator.GetNext())
        actuatorAccessories.append(item.IDPtr.ID);
    EXPECT_EQ(actuatorAccessories, QStringList{QStringLiteral("ACC_CABLE10")});

    // Edited, it comes back as it was chosen.
    Show(m_pBcvView, m_List.get(), record);
    EXPECT_EQ(m_pBcvView->GetSelectedCv(), valve);
    EXPECT_EQ(m_pBcvView->GetSelectedActuator(), actuator);
    ASSERT_NE(BoxOf(m_pBcvView->GetAdapterBoxes(), "ADP_CV_M30"), nullptr);
    EXPECT_TRUE(BoxOf(m_pBcvView->GetAdapterBoxes(), "ADP_CV_M30")->IsChecked());
    ASSERT_NE(BoxOf(m_pBcvView->GetActuatorAccessoryBoxes(), "ACC_CABLE10"), nullptr);
    EXPECT_TRUE(BoxOf(m_pBcvView->GetActuatorAccessoryBoxes(), "ACC_CABLE10")->IsChecked());
    // The accessory that was not ticked has to stay off, so the boxes follow the record and are
    // not all ticked alike.
    EXPECT_FALSE(BoxOf(m_pBcvView->GetActuatorAccessoryBoxes(), "ACC_CABLE5")->IsChecked());
}

// The accessories of a set hang on the pair of valve and actuator. The test gives the pair an
// accessory group, expects a sheet for it in set mode, and ends with the null arguments of the
// actuator search.
TEST_F(CtrlSheetsTest, InSetModeTheSetAccessoriesFollowTheActuatorAndNullListsStayEmpty)
{
    CDB_ControlValve* valve = Catalogue("CV_KF2_100_HP");
    CTableSet* sets = valve->GetActrSetTab();
    ASSERT_NE(sets, nullptr);
    // A set is found by the IDs of both its valve and its actuator.
    CDB_Set* set = sets->FindSet(valve->GetID(), QStringLiteral("EML_L24_P"));
    ASSERT_NE(set, nullptr);
    // Without this group the same valve and criteria show no set accessory sheet, as the first
    // test of this fixture expects.
    Rewrite(set, QStringLiteral("CDB_Set::AccGroupID="), QStringLiteral("ACTACC_EM"), set->GetAccessoryTableIDPtr().ID);
    Criteria(0, 0);
    ChooseAlone(valve, true);
    // The set accessories come after the other sheets.
    EXPECT_EQ(SheetIds(m_pBcvView).last(), V::kSetAccessorySheet);
    EXPECT_EQ(GridOf(m_pBcvView, V::kSetAccessorySheet)->GetCellText(2, 2), TextOf(22872));
    // Two boxes, one for each accessory in the group.
    EXPECT_EQ(m_pBcvView->GetSetAccessoryBoxes().size(), 2u);
    // Outside set mode the same valve has no set sheet.
    ChooseAlone(valve, false);
    EXPECT_FALSE(SheetIds(m_pBcvView).contains(V::kSetAccessorySheet));

    CRankList list;
    // A null valve or a null list gives 0 matches, and the list that was passed in stays empty.
    EXPECT_EQ(m_pBcvView->GetActuatorList(nullptr, &list), 0);
    EXPECT_EQ(m_pBcvView->GetActuatorList(valve, nullptr), 0);
    EXPECT_EQ(list.GetCount(), 0);
}
