// The water make-up devices, water-treatment combinations and refill cartridges over a fixture
// catalogue of labelled fictional devices: which are proposed or rejected and why, the source
// tables of a picked product, the temperature warnings and the order of the lists.
#include "pressure_support.h"

#include "catalogue/productset.h"
#include "pressure/model/pmwqprefs.h"

#include <functional>

namespace {

using PS = CSelectedPMBase;

// Both devices with the degassing bit are left out, even the one that also makes water up, so 4 of
// the 6 remain. A limit equal to the water temperature already warns, unlike the pressure limits
// of the degassers, where equality passes.
TEST_F(PMWaterQualityTest, StandardMakeUpLeavesDegassersOutAndWarnsOnTheLimits)
{
    AddSkelo("S_DEGAS", 1);
    AddSkelo("S_DEGAS_MAKEUP", 1 | 2);
    AddSkelo("B_AT_TMIN", 2)->SetTmin(15); // the make-up water has 15 degC
    AddSkelo("B_AT_TMAX", 2)->m_dTmaxWaterMakeUp = 15;
    AddSkelo("B_CLEAR", 2, 2, 400)->SetPmax(1200000); // sorted last by PS
    AddSkelo("B_LOW_PS", 2, 2, 300)->SetPmax(900000);
    CPMInputUser& in = *list.GetpInputUser();
    in.SetDegassing(0);
    in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
    EXPECT_EQ(list.SelectWaterMakeUp(nullptr), 4);
    // The order follows PS, from 900000 to 1200000 Pa. The two devices in between have the same
    // PS, and B_AT_TMAX comes first although it was added later.
    EXPECT_EQ(IDsOf(CSelectPMList::eMakeUp), QStringList({"B_LOW_PS", "B_AT_TMAX", "B_AT_TMIN", "B_CLEAR"}));
    // A temperature warning does not reject: the device stays among the proposed ones and carries
    // the warning next to its priority bit.
    EXPECT_EQ(Find(CSelectPMList::eMakeUp, "B_AT_TMIN")->GetCriteria(), quint32(PS::eNotPriority | PS::eMakeUpBelowTmin));
    EXPECT_EQ(Find(CSelectPMList::eMakeUp, "B_AT_TMAX")->GetCriteria(), quint32(PS::eNotPriority | PS::eMakeUpAboveTmax));
    EXPECT_EQ(Find(CSelectPMList::eMakeUp, "B_LOW_PS")->GetCriteria(), quint32(PS::eBest));
    EXPECT_EQ(Find(CSelectPMList::eMakeUp, "B_CLEAR")->GetCriteria(), quint32(PS::eNotPriority));
    EXPECT_EQ(list.GetCheapestProduct(CSelectPMList::eMakeUp), Find(CSelectPMList::eMakeUp, "B_LOW_PS"));
    EXPECT_DOUBLE_EQ(list.GetCheapestPrice(CSelectPMList::eMakeUp), 300);
}

TEST_F(PMWaterQualityTest, DeviceTextsFollowTreatmentPreferencesAndSpace)
{
    ScopedUnits metres({{PHYS_LENGTH, "m"}, {PHYS_PRESSURE, "bar"}});
    using P = CPMWQPrefs;
    // Each row breaks one rule. The type belongs to the row because the module rules depend on it:
    // m_iRefillable 2 fails without treatment, 0 fails with softening. The last row sets PS to
    // 300000 Pa, below the network's 400000.
    const struct {
        const char* what;
        const char* type;
        std::function<void(CPMInputUser&, CDB_DromelBrumoSkelo&)> set;
        QString text;
    } cases[] = {
        {"only with a module", "WMUP_TYPE_STD", [](CPMInputUser&, CDB_DromelBrumoSkelo& d) { d.m_iRefillable = 2; },
         Text(24604)},
        {"only without a module", "WMUP_TYPE_WITHSOFT",
         [](CPMInputUser&, CDB_DromelBrumoSkelo& d) { d.m_iRefillable = 0; }, Text(24605)},
        {"break tank", "WMUP_TYPE_STD",
         [](CPMInputUser& in, CDB_DromelBrumoSkelo&) { in.GetPMWQPrefs()->SetPrefValue(P::ePrefWaterMakeUpBreakTank, true); },
         Text(24459)},
        {"duty and stand-by", "WMUP_TYPE_STD",
         [](CPMInputUser& in, CDB_DromelBrumoSkelo&) {
             in.GetPMWQPrefs()->SetPrefValue(P::ePrefWaterMakeUpDutyStandBy, true);
         },
         Text(24460)},
        {"width", "WMUP_TYPE_STD", [](CPMInputUser& in, CDB_DromelBrumoSkelo&) { in.SetMaxWidth(0.4); },
         Text(24461).arg(QStringLiteral("0.5/0.5 m"), PMWithUnit(PHYS_LENGTH, 0.4))},
        {"height", "WMUP_TYPE_STD", [](CPMInputUser& in, CDB_DromelBrumoSkelo&) { in.SetMaxHeight(0.9); },
         Text(24462).arg(PMWithUnit(PHYS_LENGTH, 1), PMWithUnit(PHYS_LENGTH, 0.9))},
        {"network above PS", "WMUP_TYPE_STD", [](CPMInputUser&, CDB_DromelBrumoSkelo& d) { d.SetPmax(300000); },
         Text(24656).arg(PMWithUnit(PHYS_PRESSURE, 400000), PMWithUnit(PHYS_PRESSURE, 300000))},
    };
    for (const auto& c : cases) {
        // Preferences and space limits live in the input of the list, so each row gets a new list,
        // and the device is replaced as well.
        CSelectPMList fresh;
        CPMInputUser& in = *fresh.GetpInputUser();
        in.SetWaterMakeUpTypeID(QLatin1String(c.type));
        in.SetWaterNetworkStaticPressure(400000);
        Drop("B");
        CDB_DromelBrumoSkelo* d = AddSkelo("B", 2);
        c.set(in, *d);
        QStringList texts;
        // The result tells whether the device was examined, not whether it fits: it is true for
        // every rejected device here, and the rejection is read from the texts. It is false,
        // without a text, for a null or hidden device.
        EXPECT_TRUE(fresh.CheckWaterMakeUpDevice(d, nullptr, texts)) << c.what;
        EXPECT_EQ(texts, QStringList({c.text})) << c.what;
    }
    QStringList none;
    EXPECT_FALSE(list.CheckWaterMakeUpDevice(nullptr, nullptr, none));
    CDB_DromelBrumoSkelo* hidden = AddSkelo("B_HIDDEN", 2);
    hidden->SetHidden(true);
    EXPECT_FALSE(list.CheckWaterMakeUpDevice(hidden, nullptr, none));
    EXPECT_TRUE(none.isEmpty());
}

// The rows without pumps test the network pressure against limits that follow the picked product.
// The rows with pumps hold the network at 4 bar and test the product's pressures against the
// working range of the device.
TEST_F(PMWaterQualityTest, NetworkPressureLimitsDependOnThePickedProduct)
{
    ScopedUnits bar({{PHYS_PRESSURE, "bar"}});
    CPMInputUser& in = *list.GetpInputUser();
    in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_WITHCOMPRESS_TAB"));
    in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
    in.Compute();
    // The pressures are read after Compute, and the rows are written relative to them, so the
    // limits are hit to the pascal whatever the fixture's p0 is.
    const double p0 = in.GetMinimumPressure();
    const double pa = in.GetInitialPressure();
    const double unitPe = in.GetUnitFinalPressure(CDB_Dromel::kCompressor);
    CSelectedVssl vessel;
    vessel.SetProductIDPtr(AddVessel("V", "VT_A", 0.1)->GetIDPtr());
    vessel.SetIniPressOpt(180000);
    // This product has the vessel kind and a valid vessel ID but is not a CSelectedVssl, so it has
    // no initial pressure to offer.
    CSelectedPMBase vesselKindOnly(PS::eVessel);
    vesselKindOnly.SetProductIDPtr(vessel.GetProductIDPtr());
    FlatCurve("C1", 2 * pman);
    CSelectedDravano compressor;
    compressor.SetProductIDPtr(AddUnit("U_C", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C1")->GetIDPtr());
    CSelectedMeltiro pump;
    pump.SetProductIDPtr(AddUnit("U_P", "DROMELTYPE_MELTIRO_T", "DROMELFAM_MELTIRO_T", "C1")->GetIDPtr());
    // For a vessel the network must reach p0 + 170000 Pa, for a compressor p0 + 190000, for a pump
    // a fixed 200000 without p0. The upper limit tried for the vessel and the pump is 1000000 Pa,
    // which still passes, while one pascal more fails for vessel and compressor.
    const struct {
        const char* what;
        CSelectedPMBase* product;
        int pumps;
        double network;
        int text; // 0 passes
        // The defaults let a row name only what it varies. They fill from the end, so the row for
        // PS must repeat the range of 50000 to 250000 to get to pmax. Its network pressure is
        // above that PS too, yet one text is expected.
        double low = 50000, high = 250000, pmax = 1000000;
    } cases[] = {
        {"vessel: p0 + 1.7 bar", &vessel, 0, p0 + 170000, 0},
        {"vessel: below p0 + 1.7 bar", &vessel, 0, p0 + 169999, 24465},
        {"vessel: 10 bar", &vessel, 0, 1000000, 0},
        {"vessel: above 10 bar", &vessel, 0, 1000001, 24466},
        {"vessel: PS below PSV", &vessel, 0, 400000, 24464, 50000, 250000, 250000},
        {"vessel, pumps: paopt at the range", &vessel, 1, 400000, 0, 180000, 180000},
        {"vessel, pumps: paopt below DPp min", &vessel, 1, 400000, 24467, 180001},
        {"vessel, pumps: paopt above DPp max", &vessel, 1, 400000, 24468, 50000, 179999},
        {"compressor: p0 + 1.9 bar", &compressor, 0, p0 + 190000, 0},
        {"compressor: below p0 + 1.9 bar", &compressor, 0, p0 + 189999, 24470},
        {"compressor: above 10 bar", &compressor, 0, 1000001, 24471},
        {"pump: 2 bar", &pump, 0, 200000, 0},
        {"pump: below 2 bar", &pump, 0, 199999, 24654},
        {"pump: 10 bar", &pump, 0, 1000000, 0},
        {"compressor, pumps: the range", &compressor, 2, 400000, 0, pa, unitPe},
        {"compressor, pumps: pa below DPp min", &compressor, 2, 400000, 24472, pa + 1, unitPe},
        {"compressor, pumps: final above DPp max", &compressor, 2, 400000, 24473, pa, unitPe - 1},
    };
    for (const auto& c : cases) {
        Drop("B");
        CDB_DromelBrumoSkelo* d = AddSkelo("B", 2);
        d->m_iNbrPumpCompressor = c.pumps;
        d->m_dWorkingPressRangeMin = c.low;
        d->m_dWorkingPressRangeMax = c.high;
        d->SetPmax(c.pmax);
        in.SetWaterNetworkStaticPressure(c.network);
        QStringList texts;
        EXPECT_TRUE(list.CheckWaterMakeUpDevice(d, c.product, texts)) << c.what;
        if (c.text == 0) {
            EXPECT_TRUE(texts.isEmpty()) << c.what << ": " << texts.join(u'|').toStdString();
        } else {
            // The size is asserted first because the next line reads texts[0]. That line compares
            // only the start of the text, as the template still has its placeholders.
            ASSERT_EQ(texts.size(), 1) << c.what << ": " << texts.join(u'|').toStdString();
            EXPECT_TRUE(texts[0].startsWith(Text(c.text).left(25))) << c.what << ": " << texts[0].toStdString();
        }
    }
    // A vessel kind that carries no vessel's values is skipped.
    QStringList texts;
    EXPECT_FALSE(list.CheckWaterMakeUpDevice(AddSkelo("B_SKIPPED", 2), &vesselKindOnly, texts));
}

TEST_F(PMWaterQualityTest, APickedProductBringsItsOwnMakeUpTable)
{
    AddSkelo("B_ANY", 2);
    AddSkelo("B_OF_VESSEL", 2);
    CTable* own = AddTable("BRUMO_GRP");
    // The device is now in the general table and in the vessel's own one, while B_ANY is only in
    // the general table. This makes the source visible in the result: 1 device for the vessel, 2
    // without a product.
    own->Insert(catalogue.Get(QStringLiteral("B_OF_VESSEL")), false);
    CDB_Vessel* v = AddVessel("V", "VT_A", 0.1);
    // The vessel refers to its table by ID, so this must match the name given to AddTable.
    v->SetBrumoID(QStringLiteral("BRUMO_GRP"));
    CSelectedVssl vessel;
    vessel.SetProductIDPtr(v->GetIDPtr());
    vessel.SetIniPressOpt(180000);
    CPMInputUser& in = *list.GetpInputUser();
    in.SetDegassing(0);
    in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
    EXPECT_EQ(list.SelectWaterMakeUp(&vessel), 1);
    EXPECT_EQ(IDsOf(CSelectPMList::eMakeUp), QStringList({"B_OF_VESSEL"}));
    EXPECT_EQ(list.SelectWaterMakeUp(nullptr), 2);

    // A unit that makes the water up itself takes none; nor does an input without make-up.
    FlatCurve("C1", 2 * pman);
    CDB_Dromel* u = AddUnit("U_MAKEUP", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C1");
    // Bit 0x2 is the make-up function. The selection for this unit must also remove the two
    // devices proposed just before.
    u->m_iFunctions = 0x4 | 0x2;
    CSelectedDravano unit;
    unit.SetProductIDPtr(u->GetIDPtr());
    EXPECT_EQ(list.SelectWaterMakeUp(&unit), 0);
    EXPECT_FALSE(list.HasProducts(CSelectPMList::eMakeUp));
    in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_NONE"));
    EXPECT_EQ(list.SelectWaterMakeUp(nullptr), 0);
    CSelectedVssl unnamed;
    // The type goes back to the standard make-up, so that the 0 below comes from the vessel
    // without a product ID and not from the input.
    in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
    EXPECT_EQ(list.SelectWaterMakeUp(&unnamed), 0);
}

// A compressor unit with the combination table "COMB_TAB" of the sets; the make-up water at
// the limits of the sets' make-up device B_SET.
class PMCombinationTest : public PMWaterQualityTest {
protected:
    // The base class goes first because the calls after it add to its catalogue. The sets must
    // exist before they are fetched into COMB_TAB, and the table's name must match the ID given to
    // the unit.
    void SetUp() override
    {
        PMWaterQualityTest::SetUp();
        CDB_DromelBrumoSkelo* d = AddSkelo("B_SET", 2);
        // The make-up water has 15 degC, so this Tmin is hit exactly. The tests use it to tell a
        // part of a combination from a standard device.
        d->SetTmin(15);
        AddSkelo("B_PLAIN", 2);
        // The second argument is the treatment, 1 for softening and 2 for desalination, and the
        // third is the capacity that later decides the order.
        AddRefill("R_SOFT", 1, 10);
        AddRefill("R_DESAL", 2, 5);
        AddSet("SET_SOFT", "B_SET", "R_SOFT");
        AddSet("SET_DESAL", "B_SET", "R_DESAL");
        // No device with this ID is added, which gives a set whose make-up part stays empty.
        AddSet("SET_NO_DEVICE", "NOTHING_ID", "R_SOFT");
        CTable* comb = AddTable("COMB_TAB");
        for (const char* ID : {"SET_SOFT", "SET_DESAL", "SET_NO_DEVICE"})
            comb->Insert(catalogue.Get(QLatin1String(ID)), false);
        FlatCurve("C1", 2 * pman);
        CDB_Dromel* u = AddUnit("U_WT", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C1");
        u->SetWaterTreatmentCombID(QStringLiteral("COMB_TAB"));
        unit.SetProductIDPtr(u->GetIDPtr());
        CPMInputUser& in = *list.GetpInputUser();
        in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_WITHCOMPRESS_TAB"));
        in.SetDegassing(0);
        in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_WITHSOFT"));
        in.SetWaterNetworkStaticPressure(400000);
    }
    // Looks through the proposed products first and then the rejected ones, and compares the ID of
    // the set, not of a part. The result is null when the list has standard devices only. It uses
    // the list's own walk, so it must not be called inside another walk over the make-up products.
    CSelectedWaterTreatmentCombination* Combination(const char* setID)
    {
        for (bool rejected : {false, true})
            for (CSelectedPMBase* p = list.GetFirstProductInOrder(CSelectPMList::eMakeUp, rejected); p;
                 p = list.GetNextProductInOrder(CSelectPMList::eMakeUp, rejected))
                if (auto* c = dynamic_cast<CSelectedWaterTreatmentCombination*>(p);
                    c && c->GetSet() && c->GetSet()->GetIDPtr().ID == QLatin1String(setID))
                    return c;
        return nullptr;
    }
    CSelectedDravano unit;
};

TEST_F(PMCombinationTest, EachPartIsCheckedByTheRulesOfItsOwnProduct)
{
    // SET_SOFT and SET_NO_DEVICE are proposed and SET_DESAL is rejected. One part with a text is
    // enough to reject the whole combination.
    EXPECT_EQ(list.SelectWaterMakeUp(&unit), 2);
    CSelectedWaterTreatmentCombination* soft = Combination("SET_SOFT");
    ASSERT_TRUE(soft);
    EXPECT_FALSE(soft->HasMessages());
    EXPECT_EQ(soft->GetMakeUpPart()->GetProductIDPtr().ID, QStringLiteral("B_SET"));
    EXPECT_EQ(soft->GetRefillPart()->GetProductIDPtr().ID, QStringLiteral("R_SOFT"));
    // At the device's Tmin the part gets no warning, unlike a standard device.
    EXPECT_EQ(soft->GetMakeUpPart()->GetCriteria(), 0u);

    // The desalination cartridge cannot soften: its part is rejected, the device's part is not.
    CSelectedWaterTreatmentCombination* desal = Combination("SET_DESAL");
    ASSERT_TRUE(desal);
    EXPECT_TRUE(list.HasProductsInList(CSelectPMList::eMakeUp, true));
    EXPECT_EQ(list.GetFirstProductInOrder(CSelectPMList::eMakeUp, true), desal);
    EXPECT_TRUE(desal->HasMessages());
    // The texts are read from the parts, which shows the product that failed: the cartridge has
    // one and the device of the same set has none.
    EXPECT_EQ(TextsOf(desal->GetRefillPart()), QStringList({Text(24602)}));
    EXPECT_TRUE(TextsOf(desal->GetMakeUpPart()).isEmpty());

    CSelectedWaterTreatmentCombination* bare = Combination("SET_NO_DEVICE");
    ASSERT_TRUE(bare);
    // A set without a known device is not rejected for it. Its part is there but has an empty ID,
    // so code that reads the part must expect that.
    EXPECT_TRUE(bare->GetMakeUpPart()->GetProductIDPtr().ID.isEmpty());
    EXPECT_FALSE(bare->GetMakeUpPart()->HasMessages());
}

TEST_F(PMCombinationTest, AtTheMakeUpLimitsOnlyTheStandardDeviceWarns)
{
    // This is the catalogue's own object, so the changes in the loop take effect at the next
    // selection without adding the device again.
    CDB_DromelBrumoSkelo* d = static_cast<CDB_DromelBrumoSkelo*>(catalogue.Get(QStringLiteral("B_SET")).MP);
    for (bool atTmax : {false, true}) {
        if (atTmax) {
            // Tmin moves away from 15 before Tmax is put there, so the second pass can warn about
            // the upper limit alone.
            d->SetTmin(5);
            d->m_dTmaxWaterMakeUp = 15;
        }
        // The pass ends with the standard type, so the softening type has to be set again at the
        // start of each one.
        list.GetpInputUser()->SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_WITHSOFT"));
        list.SelectWaterMakeUp(&unit);
        ASSERT_TRUE(Combination("SET_SOFT"));
        EXPECT_EQ(Combination("SET_SOFT")->GetMakeUpPart()->GetCriteria(), 0u) << atTmax;
        // The standard make-up never builds combinations, even for this unit.
        list.GetpInputUser()->SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
        list.SelectWaterMakeUp(&unit);
        // The softening selection had this combination, so its absence also shows that the second
        // selection replaced the list.
        EXPECT_FALSE(Combination("SET_SOFT"));
        CSelectedPMBase* standard = Find(CSelectPMList::eMakeUp, "B_SET");
        ASSERT_TRUE(standard);
        EXPECT_TRUE(standard->IsRejected(atTmax ? PS::eMakeUpAboveTmax : PS::eMakeUpBelowTmin)) << atTmax;
    }
}

TEST_F(PMCombinationTest, CartridgesComeByCapacityWithTheirTreatmentAndLimits)
{
    ScopedUnits bar({{PHYS_PRESSURE, "bar"}});
    // Each added cartridge misses one limit. Water of 15 degC is below Tmin 20 and above Tmax 10,
    // which only warns. A network of 400000 Pa is above the 300000 allowed and below the 500000
    // needed, which rejects.
    AddRefill("R_SOFT_COLD", 1, 20)->SetTmin(20);
    AddRefill("R_SOFT_WARM", 1, 15)->SetTmax(10);
    AddRefill("R_SOFT_LOW", 1, 25)->m_dMaxSupplyWaterP = 300000;
    AddRefill("R_SOFT_HIGH", 1, 30)->m_dMinSupplyWaterP = 500000;
    auto* d = static_cast<CDB_DromelBrumoSkelo*>(catalogue.Get(QStringLiteral("B_PLAIN")).MP);
    d->SetRefillGroupID(QStringLiteral("REFILL_GRP"));
    EXPECT_EQ(list.SelectRefillCartridges(d, nullptr), 3);
    // The capacities are 10, 15 and 20, and for the rejected ones below 5, 25 and 30. The order
    // does not look at the warnings.
    EXPECT_EQ(IDsOf(CSelectPMList::eRefills), QStringList({"R_SOFT", "R_SOFT_WARM", "R_SOFT_COLD"}));
    EXPECT_EQ(Find(CSelectPMList::eRefills, "R_SOFT_COLD")->GetCriteria(), quint32(PS::eRefillBelowTmin));
    EXPECT_EQ(Find(CSelectPMList::eRefills, "R_SOFT_WARM")->GetCriteria(), quint32(PS::eRefillAboveTmax));
    // Cartridges get neither a best nor a not-priority mark, so one without a warning has no bits
    // at all.
    EXPECT_EQ(Find(CSelectPMList::eRefills, "R_SOFT")->GetCriteria(), 0u);
    EXPECT_EQ(IDsOf(CSelectPMList::eRefills, true), QStringList({"R_DESAL", "R_SOFT_LOW", "R_SOFT_HIGH"}));
    const QString network = PMWithUnit(PHYS_PRESSURE, 400000);
    EXPECT_EQ(TextsOf(Find(CSelectPMList::eRefills, "R_DESAL")), QStringList({Text(24602)}));
    EXPECT_EQ(TextsOf(Find(CSelectPMList::eRefills, "R_SOFT_LOW")),
              QStringList({Text(24656).arg(network, PMWithUnit(PHYS_PRESSURE, 300000))}));
    EXPECT_EQ(TextsOf(Find(CSelectPMList::eRefills, "R_SOFT_HIGH")),
              QStringList({Text(24655).arg(network, PMWithUnit(PHYS_PRESSURE, 500000))}));

    // A set's accessory table is the source; desalination asks for its own function.
    AddSet("SET_WITH_GROUP", "B_PLAIN", "R_SOFT", "REFILL_GRP");
    list.GetpInputUser()->SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_WITHDESAL"));
    auto* set = static_cast<CDB_Set*>(catalogue.Get(QStringLiteral("SET_WITH_GROUP")).MP);
    // The device is null, so the cartridges come from the set's table. The capability test is now
    // reversed: R_DESAL is the one that fits, and the softening cartridges fail with 24603.
    EXPECT_EQ(list.SelectRefillCartridges(nullptr, set), 1);
    EXPECT_EQ(IDsOf(CSelectPMList::eRefills), QStringList({"R_DESAL"}));
    EXPECT_EQ(TextsOf(Find(CSelectPMList::eRefills, "R_SOFT")), QStringList({Text(24603)}));

    // Without treatment, or without device and set, there is nothing to select.
    list.GetpInputUser()->SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
    EXPECT_EQ(list.SelectRefillCartridges(d, nullptr), 0);
    EXPECT_FALSE(list.HasProducts(CSelectPMList::eRefills));
    // Softening is switched on again so that the last 0 is due to the missing device and set.
    list.GetpInputUser()->SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_WITHSOFT"));
    EXPECT_EQ(list.SelectRefillCartridges(nullptr, nullptr), 0);
}

} // namespace
