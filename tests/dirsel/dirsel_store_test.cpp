// "Select" of the direct selection: the checked articles stored as one confirmed record of the
// right class in its project table.
#include "dirsel/dirsel_support.h"

#include "project/dsactuator.h"
#include "project/pminputuser.h"
#include "project/ssel.h"
#include "project/sselctrl.h"
#include "project/sseldpc.h"
#include "project/sselpmaint.h"

namespace {
// These paths list the labels from the root of the category tree down to a family, and Find needs
// an exact match at each level.
const QStringList kStoreBv = {"Balancing and control", "Balancing valves", "Manual balancing valves", "Valve family BV"};
const QStringList kStoreCv = {"Balancing and control", "Control valves", "Two-way control valves", "Valve family CV"};
// Ends in the same family as kStoreCv; the second level alone makes it a set category, where a
// click on the valve also brings in the set's actuator and adapter.
const QStringList kStoreCvSet = {"Balancing and control", "Control valve sets", "Two-way control valves", "Valve family CV"};
const QStringList kStoreDpc = {"Balancing and control", "Dp controller sets", "Dp controllers", "Controller family"};
const QStringList kStoreActuators = {"Actuators", "Actuators", "Electric actuators", "Actuator family"};
const QStringList kStoreVessels = {"Pressure maintenance", "Vessels", "Expansion vessels", "Vessel family"};

// A function rather than a constant: the formatted value should be built while a test runs, after
// the fixture has loaded the settings and reset the units, not during static initialisation.
QString StoreCv15() { return QStringLiteral("Valve CV 15 - Kvs = ") + FormatPhysValue(PHYS_VALVCOEFF, 2.5, true); }
const QStringList kStoreMeasuringA = {"Controller A", "Compatible measuring valve", "Measuring A"};

// Walks the list until an entry has no object. The list itself holds the position, as GetNext
// receives just the category, so the parameter cannot be const and two walks over one list must
// not be nested.
QStringList StoredIDs(CAccessoryList& list, int category = -1)
{
    QStringList out;
    for (auto item = list.GetFirst(category); item.IDPtr.MP; item = list.GetNext(category))
        out.append(item.IDPtr.ID);
    return out;
}

// A sizing input that only exists: the vessel records need one to be saved.
class StoreTestPMInput : public IPMInputUser {
public:
    void CopyFrom(const IPMInputUser&) override {}
    // Write emits nothing and Read consumes nothing yet reports success, so the two stay in step
    // in a stream.
    void Write(CBinOStream&) const override {}
    bool Read(CBinIStream&) override { return true; }
    void SetFluid(const CWaterChar&) override {}
};
// Installs that input for the test's life; the process has none otherwise.
struct ScopedStoreTestPMInput {
    ScopedStoreTestPMInput()
    {
        SetPMInputUserFactory([]() -> std::unique_ptr<IPMInputUser> { return std::make_unique<StoreTestPMInput>(); });
    }
    // Clears the factory instead of restoring an earlier one, so two of these objects must not
    // overlap: the first to end would remove the other's input.
    ~ScopedStoreTestPMInput() { SetPMInputUserFactory(nullptr); }
};
} // namespace

// Each case opens a new dialog, chooses a family, makes its clicks and presses Select, then checks
// the single record found in the expected table and deletes it.
TEST_F(DirSelTest, SelectStoresTheClassAndTableOfTheCheckedKind)
{
    // Must stay alive for the whole loop, because the vessel case is refused without a sizing
    // input, as VesselIsRefusedWithoutASizingInput shows.
    const ScopedStoreTestPMInput input;
    const struct {
        QStringList family;
        // Each inner list is one path and so one click on its last item: the adapter case clicks
        // Adapter M30 once, not three items.
        std::vector<QStringList> clicks;
        const char* table;
        const char* className;
        // Compared only when the record casts to CDS_SelProd; for other classes the value has no
        // effect.
        bool direct;
    } cases[] = {
        {kStoreBv, {{"Valve BV 15"}}, "REGVALV_TAB", "CDS_SSelBv", true},
        {kStoreCv, {{StoreCv15()}}, "CTRLVALVE_TAB", "CDS_SSelCv", true},
        {kStoreDpc, {{"Controller A"}}, "DPCONTR_TAB", "CDS_SSelDpC", true},
        {kStoreVessels, {{"Vessel V_A"}}, "PRESSMAINT_TAB", "CDS_SSelPMaint", true},
        {kStoreActuators, {{"Motor E [ACT-E]"}}, "CTRLVALVE_TAB", "CDS_Actuator", false},
        {kStoreCv, {{StoreCv15(), "Compatible adapters", "Adapter M30"}}, "CTRLVALVE_TAB", "CDS_Accessory", false},
        // An actuator with its adapter but no valve: a control-valve record without the mark.
        {kStoreCv, {{StoreCv15(), "Compatible actuators", "Motor E [ACT-E]"}}, "CTRLVALVE_TAB", "CDS_SSelCv", false},
    };
    for (const auto& c : cases) {
        Open();
        ChooseFamily(c.family);
        for (const QStringList& click : c.clicks)
            ClickPath(click);
        Select();
        const std::vector<CData*> records = Records(c.table);
        // Fatal on purpose, since the lines below read records[0].
        ASSERT_EQ(records.size(), 1u) << c.className;
        EXPECT_EQ(records[0]->GetClassName(), QLatin1String(c.className));
        if (auto* sel = dynamic_cast<CDS_SelProd*>(records[0])) {
            EXPECT_EQ(sel->IsDirectSelection(), c.direct) << c.className;
        }
        if (auto* pm = dynamic_cast<CDS_SSelPMaint*>(records[0])) {
            EXPECT_TRUE(pm->IsDirectSelection());
        }
        IDPTR ref = records[0]->GetIDPtr();
        // Four of the cases store into CTRLVALVE_TAB, so a record left behind would make the next
        // one's count 2 instead of 1.
        ASSERT_TRUE(m_App->GetpTADS()->DeleteObject(ref, true));
    }
}

TEST_F(DirSelTest, BalancingValveKeepsItsSelectedAccessoriesOnly)
{
    Open();
    ChooseFamily(kStoreBv);
    // The valve itself is never clicked; checking its accessory is enough for BV_15 to become the
    // record's product.
    ClickPath({"Valve BV 15", "Compatible accessories", "Drain A"});
    Select(3);
    const std::vector<CData*> records = Records("REGVALV_TAB");
    ASSERT_EQ(records.size(), 1u);
    auto* record = dynamic_cast<CDS_SSelBv*>(records[0]);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsDirectSelection());
    EXPECT_EQ(record->GetProductIDPtr().ID, QStringLiteral("BV_15"));
    EXPECT_EQ(record->GetpSelectedInfos()->GetQuantity(), 3);
    // The built-in seal, the drain and the insulation it implies; neither the excluded extension
    // nor the plug of the excluded series.
    QStringList stored = StoredIDs(record->GetAccessoryList());
    // Sorted so that the check covers which accessories are stored, not their order.
    stored.sort();
    EXPECT_EQ(stored, QStringList({"ACC_BV_DRAIN", "ACC_BV_INSUL", "ACC_BV_SEAL"}));
}

// Covers the three categories of the valve's accessory list: 0 for the loose cap, 1 for the
// adapter, 2 for the set bracket. The actuator's cable goes into a separate list. The adapter is
// stored although the test never clicks it.
TEST_F(DirSelTest, SetValveIsStoredAsAPackageWithItsAccessoriesByCategory)
{
    Open();
    ChooseFamily(kStoreCvSet);
    // A path prefix that stops at the accessories node; each click below appends the accessory's
    // own text.
    const QStringList motorE = {StoreCv15(), "Compatible actuators", "Motor E [ACT-E]", "Compatible accessories"};
    ClickPath({StoreCv15()});
    ClickPath({StoreCv15(), "Compatible accessories", "Loose cap"});
    ClickPath(motorE + QStringList{"Actuator cable"});
    ClickPath(motorE + QStringList{"Set bracket"});
    Select();
    const std::vector<CData*> records = Records("CTRLVALVE_TAB");
    ASSERT_EQ(records.size(), 1u);
    auto* record = dynamic_cast<CDS_SSelCv*>(records[0]);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsSelectedAsAPackage());
    EXPECT_EQ(record->GetActuatorIDPtr().ID, QStringLiteral("ACT_E"));
    EXPECT_EQ(StoredIDs(record->GetAccessoryList(), 1), QStringList({"ADP_1"}));
    EXPECT_EQ(StoredIDs(record->GetAccessoryList(), 2), QStringList({"ACC_SET1"}));
    EXPECT_EQ(StoredIDs(record->GetAccessoryList(), 0), QStringList({"ACC_LOOSE"}));
    EXPECT_EQ(StoredIDs(record->GetActrAccessoryList()), QStringList({"ACC_ACT"}));
}

// The set's article holds the valve and its actuator; the adapter stays an article of its own
// that the order list prices: the selection list names its article number, as it does outside
// a set category.
TEST_F(DirSelTest, TheAdapterOfASetValveShowsTheArticleNumberTheOrderListCharges)
{
    CDlgDirSel& dlg = Open();
    ChooseFamily(kStoreCvSet);
    ClickPath({StoreCv15()});
    const QStringList numbers = Column(dlg.GetSelectionList(), 0);
    const QStringList texts = Column(dlg.GetSelectionList(), 1);
    // The row is found by its text, so the test does not depend on how many rows come before it.
    // Column returns one entry for each row, so the same index is valid in both lists. A missing
    // text gives -1, which the assertion below stops.
    const qsizetype adapter = texts.indexOf(QStringLiteral("Adapter M30"));
    ASSERT_GE(adapter, 0) << texts.join(u'|').toStdString();
    EXPECT_EQ(numbers.value(adapter), QStringLiteral("ADP-1")) << numbers.join(u'|').toStdString();
    // The valve and the actuator are inside the set's article.
    EXPECT_EQ(numbers.value(texts.indexOf(QStringLiteral("Valve CV 15"))), QStringLiteral("-"));
}

TEST_F(DirSelTest, DpControllerAccessoriesGoByTypeAndAnUnknownTypeStoresNothing)
{
    Open();
    ChooseFamily(kStoreDpc);
    const QStringList accessories = kStoreMeasuringA + QStringList{"Compatible accessories"};
    // Clicks add up: the tube and the plug are both checked when Select is pressed, and their
    // controller and measuring valve are stored with them without a click of their own.
    ClickPath(accessories + QStringList{"Capillary tube"});
    ClickPath(accessories + QStringList{"Measuring plug"});
    Select();
    std::vector<CData*> records = Records("DPCONTR_TAB");
    ASSERT_EQ(records.size(), 1u);
    auto* record = dynamic_cast<CDS_SSelDpC*>(records[0]);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetDpCIDPtr().ID, QStringLiteral("DPC_A"));
    EXPECT_EQ(record->GetProductIDPtr().ID, QStringLiteral("MV_A"));
    EXPECT_TRUE(record->IsSelectedAsAPackage());
    // The type of the accessory decides its list: the tube belongs to the controller and the plug
    // to the measuring valve, though both hang under the same tree node.
    EXPECT_EQ(StoredIDs(record->GetDpCAccessoryList()), QStringList({"ACC_DPC_TUBE"}));
    EXPECT_EQ(StoredIDs(record->GetAccessoryList()), QStringList({"ACC_DPC_PLUG"}));

    // An accessory of neither type: a message, no confirmation, and no record left behind.
    const int objects = int(m_App->GetpTADS()->GetObjectCount());
    // The bracket joins the articles still checked from the first Select, so one unsuitable
    // accessory stops the whole record.
    ClickPath(accessories + QStringList{"Wall bracket"});
    // The first Select already counted one confirmation, so the counter must restart for the zero
    // below to mean anything.
    m_iConfirmations = 0;
    Select();
    EXPECT_EQ(m_iConfirmations, 0);
    EXPECT_EQ(Records("DPCONTR_TAB").size(), 1u);
    // Counts the objects of the whole project, which would also reveal a record that was created
    // but never entered in its table.
    EXPECT_EQ(int(m_App->GetpTADS()->GetObjectCount()), objects);
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_TRUE(m_Boxes.back().text.contains(QStringLiteral("Wall bracket"))) << m_Boxes.back().text.toStdString();
}

// No ScopedStoreTestPMInput is made here, so the process has no input factory. Select then ends in
// one message box before any confirmation opens.
TEST_F(DirSelTest, VesselIsRefusedWithoutASizingInput)
{
    Open();
    ChooseFamily(kStoreVessels);
    ClickPath({"Vessel V_A"});
    const int objects = int(m_App->GetpTADS()->GetObjectCount());
    Select();
    EXPECT_EQ(m_iConfirmations, 0);
    EXPECT_TRUE(Records("PRESSMAINT_TAB").empty());
    EXPECT_EQ(int(m_App->GetpTADS()->GetObjectCount()), objects);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].id, 31586);
}

// The second press uses the same choice with quantity 2 and must add a record, not change the
// first one.
TEST_F(DirSelTest, TwoPressesGiveTwoRecordsWithConsecutiveRows)
{
    Open();
    ChooseFamily(kStoreBv);
    ClickPath({"Valve BV 15"});
    Select();
    Select(2);
    const std::vector<CData*> records = Records("REGVALV_TAB");
    ASSERT_EQ(records.size(), 2u);
    // The static_cast relies on REGVALV_TAB holding only CDS_SelProd records here, which is so
    // because both come from a balancing valve.
    const auto row = [](CData* r) { return static_cast<CDS_SelProd*>(r)->GetpSelInfos()->GetRowIndex(); };
    // Also relies on the table returning its records in the order they were stored.
    EXPECT_EQ(row(records[1]), row(records[0]) + 1);
    EXPECT_NE(records[0], records[1]);
    // The choice stays as it was.
    EXPECT_EQ(CDlgDirSel::ItemImage(Article({"Valve BV 15"})), CDlgDirSel::kImageArticleChecked);
}

TEST_F(DirSelTest, CancelOrEnterInTheTreeStoresNothing)
{
    Open();
    ChooseFamily(kStoreBv);
    ClickPath({"Valve BV 15"});
    const int objects = int(m_App->GetpTADS()->GetObjectCount());
    // Quantity 0 makes the helper press Cancel, so the confirmation is shown and counted once but
    // nothing is kept.
    Select(0);
    EXPECT_EQ(m_iConfirmations, 1);
    EXPECT_TRUE(Records("REGVALV_TAB").empty());
    EXPECT_EQ(int(m_App->GetpTADS()->GetObjectCount()), objects);

    // Enter in the tree toggles the caret article and never reaches "Select".
    m_iConfirmations = 0;
    // The answer installed by Select ended with that call. This one would accept with OK, so if
    // Enter did reach Select, both the counter and the table would show it.
    CScopedConfSelShown confirm([this](CDlgConfSel& dlg) {
        ++m_iConfirmations;
        dlg.GetpButtonOK()->click();
    });
    PressEnter(Article({"Valve BV 15", "Compatible accessories", "Handwheel"}));
    EXPECT_EQ(m_iConfirmations, 0);
    EXPECT_TRUE(Records("REGVALV_TAB").empty());
    // Enter must not close the dialog either.
    EXPECT_TRUE(m_pDlg->isVisible());
}

TEST_F(DirSelTest, IntermediateVesselFillsItsSlotWithItsAccessoriesInTheVesselList)
{
    // Made before Select, because an intermediate vessel is stored as a pressure maintenance
    // record too.
    const ScopedStoreTestPMInput input;
    Open();
    ChooseFamily({"Pressure maintenance", "Vessels", "Intermediate vessels", "Intermediate family"});
    ClickPath({"Vessel V_I", "Compatible accessories", "Loose cap"});
    Select();
    const std::vector<CData*> records = Records("PRESSMAINT_TAB");
    ASSERT_EQ(records.size(), 1u);
    auto* record = dynamic_cast<CDS_SSelPMaint*>(records[0]);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsDirectSelection());
    EXPECT_EQ(record->GetIntermVesselIDPtr().ID, QStringLiteral("V_I"));
    // The ordinary vessel slot counts as unused when it has no ID or when its ID leads to no
    // object.
    EXPECT_TRUE(record->GetVesselIDPtr().ID.isEmpty() || record->GetVesselIDPtr().MP == nullptr);
    // The cap was the only item clicked; the vessel it hangs under is stored with it.
    EXPECT_EQ(StoredIDs(record->GetVesselAccessoryList()), QStringList({"ACC_LOOSE"}));
}
