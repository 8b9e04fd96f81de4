// The vacuum degassers over a fixture catalogue of labelled fictional devices: how many work in
// parallel, which are proposed or rejected and why, and the order, best and cheapest marks.
#include "pressure_support.h"

#include "pressure/model/pmwqprefs.h"

#include <functional>

namespace {

using PS = CSelectedPMBase;


// The cast yields null both for a null product and for one that is not a CSelectedSkelo, so a
// device missing from the list gives -1. That differs from every expected number, and the test
// fails on the comparison instead of crashing.
int DevicesOf(CSelectedPMBase* p)
{
    auto* skelo = dynamic_cast<CSelectedSkelo*>(p);
    return skelo ? skelo->GetNumberOfDevices() : -1;
}

// One device covers 2 m3 and each started share takes one more: 2 / 2 gives 1, 2.0001 / 2 is just
// above 1 and gives 2, 5.9 / 2 = 2.95 gives 3. The exact multiples 2 and 4 catch a rounding that
// adds a device too many.
TEST_F(PMWaterQualityTest, TheNumberInParallelIsTheCeilingOfTheVolumeShare)
{
    AddSkelo("S_2M3");
    const struct {
        double vsys;
        int n;
    } cases[] = {{0.5, 1}, {2, 1}, {2.0001, 2}, {4, 2}, {5.9, 3}};
    // The same list is selected again for each volume, so the number must follow the new volume
    // and not the previous result.
    for (const auto& c : cases) {
        list.GetpInputUser()->SetSystemVolume(c.vsys);
        list.SelectDegassers(nullptr);
        EXPECT_EQ(DevicesOf(Find(CSelectPMList::eDegassers, "S_2M3")), c.n) << c.vsys;
    }
}

// When no device stays within the maximum, the one that needs the fewest is still proposed: 5 / 2
// = 2.5 gives 3, against 5 / 1 = 5. The other one goes to the rejected products.
TEST_F(PMWaterQualityTest, AllOverTheMaximumKeepsTheSmallestNumberProposed)
{
    // 5 m3: 3 of S_2M3 and 5 of S_1M3, both above the maximum of 2.
    AddSkelo("S_1M3", 1, 1);
    AddSkelo("S_2M3", 1, 2);
    list.GetpInputUser()->SetSystemVolume(5);
    EXPECT_EQ(list.SelectDegassers(nullptr), 1);
    CSelectedPMBase* kept = list.GetFirstProductInOrder(CSelectPMList::eDegassers);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetProductIDPtr().ID, QStringLiteral("S_2M3"));
    // IsRejected tests criterion bits, so it can be true for a product that is proposed. Here the
    // excess number is such a bit next to the best mark, and no rejection text goes with it.
    EXPECT_TRUE(kept->IsRejected(PS::eTooManyDegassers));
    EXPECT_TRUE(kept->IsRejected(PS::eBest));
    EXPECT_TRUE(TextsOf(kept).isEmpty());
    CSelectedPMBase* dropped = list.GetFirstProductInOrder(CSelectPMList::eDegassers, true);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->GetProductIDPtr().ID, QStringLiteral("S_1M3"));
    // The text takes the device's own number, 5, and then the smallest number, 3. The criteria
    // stay 0, so the reason for the rejection is found in the texts alone.
    EXPECT_EQ(TextsOf(dropped), QStringList({Text(24492).arg(5).arg(3)}));
    EXPECT_EQ(dropped->GetCriteria(), 0u);
}

// For 3 m3 it takes 3 of S_1M3 but only 2 of S_2M3 (1.5 rounded up), which is exactly the maximum.
// As one device fits, the other is rejected with 24491 and not with the 24492 of the case where
// none fits.
TEST_F(PMWaterQualityTest, AboveTheMaximumIsRejectedWhenAnotherFits)
{
    AddSkelo("S_1M3", 1, 1);
    AddSkelo("S_2M3", 1, 2);
    list.GetpInputUser()->SetSystemVolume(3);
    EXPECT_EQ(list.SelectDegassers(nullptr), 1);
    EXPECT_EQ(IDsOf(CSelectPMList::eDegassers), QStringList({"S_2M3"}));
    EXPECT_EQ(TextsOf(Find(CSelectPMList::eDegassers, "S_1M3")), QStringList({Text(24491).arg(3).arg(2)}));
}

// Each limit is tried at 200000 Pa and one pascal beyond it. Equality passes on both sides, so a
// comparison changed to a strict one breaks S_AT_MIN or S_AT_MAX.
TEST_F(PMWaterQualityTest, TheConnectionPressureLimitsAreInclusive)
{
    ScopedUnits bar({{PHYS_PRESSURE, "bar"}});
    const struct {
        const char* ID;
        double low, high; // DPp, Pa; the connection has 2 bar
        int text;
    } cases[] = {
        {"S_AT_MIN", 200000, 300000, 0},
        {"S_AT_MAX", 100000, 200000, 0},
        {"S_MIN_ABOVE", 200001, 300000, 24485},
        {"S_MAX_BELOW", 100000, 199999, 24486},
    };
    // All four devices are in the catalogue before the single selection, so each text must come
    // from the device's own range and not from a neighbour's.
    for (const auto& c : cases) {
        CDB_DromelBrumoSkelo* d = AddSkelo(c.ID);
        d->m_dWorkingPressRangeMin = c.low;
        d->m_dWorkingPressRangeMax = c.high;
    }
    list.SelectDegassers(nullptr);
    for (const auto& c : cases) {
        const QStringList texts = TextsOf(Find(CSelectPMList::eDegassers, c.ID));
        if (c.text == 0) {
            EXPECT_TRUE(texts.isEmpty()) << c.ID;
            continue;
        }
        // The text shows the limit that was broken: the lower end of the range for 24485,
        // otherwise the upper end.
        const double limit = c.text == 24485 ? c.low : c.high;
        EXPECT_EQ(texts, QStringList({Text(c.text).arg(PMWithUnit(PHYS_PRESSURE, 200000), PMWithUnit(PHYS_PRESSURE, limit))}))
            << c.ID;
    }
}

// With a picked product the range is no longer compared with the connection pressure. A vessel
// brings its own initial pressure and the final pressure of the input, a unit the initial pressure
// of the input and the final pressure for its kind.
TEST_F(PMWaterQualityTest, ForAPickedProductThePressuresOfItsKindAreTested)
{
    // p0 1.5 bar; the vessel is filled at 1.8 bar.
    CSelectedVssl vessel;
    vessel.SetProductIDPtr(AddVessel("V", "VT_A", 0.1)->GetIDPtr());
    vessel.SetIniPressOpt(180000);
    FlatCurve("C1", 2 * pman);
    CSelectedDravano unit;
    unit.SetProductIDPtr(AddUnit("U", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C1")->GetIDPtr());
    CPMInputUser& in = *list.GetpInputUser();
    in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_WITHCOMPRESS_TAB"));
    // The type must be set before Compute, and the pressures are read after it, because the rows
    // below are built from the results.
    in.Compute();
    const double pe = in.GetFinalPressure();
    const double pa = in.GetInitialPressure();
    const double unitPe = in.GetUnitFinalPressure(CDB_Dromel::kCompressor);
    // The first row of each product puts the range exactly on its two pressures and passes. The
    // second narrows it by one pascal at each end, for example 180001 against 180000, and expects
    // both texts, the lower limit first.
    const struct {
        CSelectedPMBase* product;
        double low, high;
        QList<int> texts;
    } cases[] = {
        {&vessel, 180000, pe, {}},
        {&vessel, 180001, pe - 1, {24487, 24488}},
        {&unit, pa, unitPe, {}},
        {&unit, pa + 1, unitPe - 1, {24489, 24490}},
    };
    for (const auto& c : cases) {
        // The device is replaced for each row, so a range set earlier cannot carry over.
        Drop("S");
        CDB_DromelBrumoSkelo* d = AddSkelo("S");
        d->m_dWorkingPressRangeMin = c.low;
        d->m_dWorkingPressRangeMax = c.high;
        list.SelectDegassers(c.product);
        const QStringList texts = TextsOf(Find(CSelectPMList::eDegassers, "S"));
        // The sizes must agree before the loop indexes both lists, hence ASSERT and not EXPECT.
        ASSERT_EQ(texts.size(), c.texts.size()) << c.low << " " << texts.join(u'|').toStdString();
        // The expected text still has its placeholders, while the actual one has values in them.
        // Comparing the first 25 characters works as long as no placeholder stands among them.
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(texts[i].startsWith(Text(c.texts[i]).left(25))) << texts[i].toStdString();
    }
}

TEST_F(PMWaterQualityTest, PreferencesApplicationAndSpaceRejectWithTheirTexts)
{
    ScopedUnits metres({{PHYS_LENGTH, "m"}, {PHYS_PRESSURE, "bar"}});
    using P = CPMWQPrefs;
    // Each row changes one thing on a device and an input that otherwise pass, such as PS 250000
    // against a safety valve at 300000, or a height of 1 m against 0.9 m. A new row must not
    // trigger a second check, since exactly one text is expected.
    const struct {
        const char* what;
        std::function<void(CPMInputUser&, CDB_DromelBrumoSkelo&)> set;
        QString text;
    } cases[] = {
        {"combined functions without make-up",
         [](CPMInputUser& in, CDB_DromelBrumoSkelo&) { in.GetPMWQPrefs()->SetPrefValue(P::ePrefCombinedFunctions, true); },
         Text(24475)},
        {"cooling application", [](CPMInputUser& in, CDB_DromelBrumoSkelo&) { in.SetApplicationType(2); }, Text(24637)},
        {"cooling option",
         [](CPMInputUser& in, CDB_DromelBrumoSkelo&) { in.GetPMWQPrefs()->SetPrefValue(P::ePrefDegassingCooling, true); },
         Text(24477)},
        {"eco-automatic",
         [](CPMInputUser& in, CDB_DromelBrumoSkelo&) { in.GetPMWQPrefs()->SetPrefValue(P::ePrefDegassingEcoAuto, true); },
         Text(24478)},
        {"pendrik",
         [](CPMInputUser& in, CDB_DromelBrumoSkelo&) { in.GetPMWQPrefs()->SetPrefValue(P::ePrefDegassingPendrik, true); },
         Text(24479)},
        {"break tank",
         [](CPMInputUser& in, CDB_DromelBrumoSkelo& d) {
             // 3 is 1 | 2, degassing and make-up together, so the make-up preference meets a
             // device that does make water up.
             d.m_iFunctions = 3;
             in.GetPMWQPrefs()->SetPrefValue(P::ePrefWaterMakeUpBreakTank, true);
         },
         Text(24480)},
        {"duty and stand-by",
         [](CPMInputUser& in, CDB_DromelBrumoSkelo& d) {
             d.m_iFunctions = 3;
             // A single pump cannot be both duty and stand-by.
             d.m_iNbrPumpCompressor = 1;
             in.GetPMWQPrefs()->SetPrefValue(P::ePrefWaterMakeUpDutyStandBy, true);
         },
         Text(24481)},
        {"PS below PSV", [](CPMInputUser&, CDB_DromelBrumoSkelo& d) { d.SetPmax(250000); },
         Text(24482).arg(PMWithUnit(PHYS_PRESSURE, 250000), PMWithUnit(PHYS_PRESSURE, 300000))},
        {"width", [](CPMInputUser& in, CDB_DromelBrumoSkelo&) { in.SetMaxWidth(0.4); },
         Text(24483).arg(QStringLiteral("0.5/0.5 m"), PMWithUnit(PHYS_LENGTH, 0.4))},
        {"height", [](CPMInputUser& in, CDB_DromelBrumoSkelo&) { in.SetMaxHeight(0.9); },
         Text(24484).arg(PMWithUnit(PHYS_LENGTH, 1), PMWithUnit(PHYS_LENGTH, 0.9))},
    };
    for (const auto& c : cases) {
        // A list of its own per row keeps preferences and limits from leaking into the next one.
        // It also lacks the inputs of the shared list, so the base values are set here before the
        // row's change.
        CSelectPMList fresh;
        CPMInputUser& in = *fresh.GetpInputUser();
        in.SetDegassing(1);
        in.SetSystemVolume(1);
        in.SetDegasserPressure(200000);
        in.SetSafetyValveResponsePressure(300000);
        in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
        Drop("S");
        CDB_DromelBrumoSkelo* d = AddSkelo("S");
        c.set(in, *d);
        EXPECT_EQ(fresh.SelectDegassers(nullptr), 0) << c.what;
        // The argument true asks for the rejected products, where the device must be found after a
        // selection that proposed none.
        CSelectedPMBase* p = fresh.GetFirstProductInOrder(CSelectPMList::eDegassers, true);
        EXPECT_EQ(TextsOf(p), QStringList({c.text})) << c.what;
    }
}

TEST_F(PMWaterQualityTest, TemperatureCriteriaWarnAndTheFirstStaysBest)
{
    // Every device warns: 70 degC at the connection above Tmax, make-up water above its limit.
    // For 2 m3 it takes one S_A or two S_B: the cheapest is the smaller total.
    AddSkelo("S_A", 3, 2, 900)->SetTmax(60);
    AddSkelo("S_B", 1, 1, 500)->SetTmax(60);
    CPMInputUser& in = *list.GetpInputUser();
    in.SetSystemVolume(2);
    in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
    in.SetWaterMakeUpTemp(35);
    EXPECT_EQ(list.SelectDegassers(nullptr), 2);
    CSelectedPMBase* a = Find(CSelectPMList::eDegassers, "S_A");
    CSelectedPMBase* b = Find(CSelectPMList::eDegassers, "S_B");
    ASSERT_TRUE(a && b);
    // Only S_A has the make-up function (3 = 1 | 2), so only it gets the make-up warning. With
    // every device warned, the first in order keeps the best mark. It is also the cheapest: 1 x
    // 900 against 2 x 500 = 1000.
    EXPECT_EQ(a->GetCriteria(), quint32(PS::eBest | PS::eDegasserAboveTmax | PS::eMakeUpAboveTmax));
    EXPECT_EQ(b->GetCriteria(), quint32(PS::eNotPriority | PS::eDegasserAboveTmax));
    EXPECT_EQ(list.GetCheapestProduct(CSelectPMList::eDegassers), a);
    EXPECT_DOUBLE_EQ(list.GetCheapestPrice(CSelectPMList::eDegassers), 900);

    // The first device without a warning wins the best mark; the lowest temperature counts
    // only for a picked product.
    AddSkelo("S_C", 1, 2)->SetTmin(20);
    // 50 degC is below the Tmax of 60, which clears the degasser warning on both. S_A keeps its
    // make-up warning, so the best mark passes to S_B.
    in.SetDegasserMaxTemp(50);
    list.SelectDegassers(nullptr);
    EXPECT_EQ(Find(CSelectPMList::eDegassers, "S_A")->GetCriteria(), quint32(PS::eNotPriority | PS::eMakeUpAboveTmax));
    EXPECT_EQ(Find(CSelectPMList::eDegassers, "S_B")->GetCriteria(), quint32(PS::eBest));
    EXPECT_EQ(Find(CSelectPMList::eDegassers, "S_C")->GetCriteria(), quint32(PS::eNotPriority));
    CSelectedVssl vessel;
    vessel.SetProductIDPtr(AddVessel("V", "VT_A", 0.1)->GetIDPtr());
    vessel.SetIniPressOpt(100000);
    in.SetMaxTemperature(80);
    list.SelectDegassers(&vessel);
    // The same S_C had no warning in the selection without a product. Its Tmin of 20 counts now
    // that a vessel is picked.
    EXPECT_TRUE(Find(CSelectPMList::eDegassers, "S_C")->IsRejected(PS::eDegasserBelowTmin));
    EXPECT_FALSE(Find(CSelectPMList::eDegassers, "S_A")->IsRejected(PS::eDegasserBelowTmin));
}

TEST_F(PMWaterQualityTest, NothingIsSelectedWithoutCauseOrForADegassingUnit)
{
    AddSkelo("S");
    // Function bit 4 next to the degassing bit keeps this device out, and BRUMO lacks the
    // degassing bit, so S alone is counted.
    AddSkelo("P_WITH_PRESSURE", 1 | 4);
    AddSkelo("BRUMO", 2);
    EXPECT_EQ(list.SelectDegassers(nullptr), 1);
    EXPECT_EQ(IDsOf(CSelectPMList::eDegassers), QStringList({"S"}));

    FlatCurve("C1", 2 * pman);
    CDB_Dromel* u = AddUnit("U_DEGAS", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C1");
    // The picked unit has the degassing bit 0x1 itself, so no degasser is proposed beside it, and
    // the products of the selection before are gone as well.
    u->m_iFunctions = 0x4 | 0x1;
    CSelectedDravano degassingUnit;
    degassingUnit.SetProductIDPtr(u->GetIDPtr());
    CSelectedVssl unnamed;
    EXPECT_EQ(list.SelectDegassers(&degassingUnit), 0);
    EXPECT_FALSE(list.HasProducts(CSelectPMList::eDegassers));
    EXPECT_EQ(list.SelectDegassers(&unnamed), 0);
    list.GetpInputUser()->SetDegassing(0);
    EXPECT_EQ(list.SelectDegassers(nullptr), 0);
    EXPECT_EQ(CSelectPMList(nullptr).SelectDegassers(nullptr), 0);
    // Degassing is switched on again so that the next 0 can only come from the missing database.
    // Each cause is undone before the following one is tried.
    list.GetpInputUser()->SetDegassing(1);
    SetProjectDatabase(nullptr); // no technical parameters
    EXPECT_EQ(list.SelectDegassers(nullptr), 0);
    SetProjectDatabase(&project);
    list.GetpInputUser()->SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
    Drop("DROMEL_TAB");
    EXPECT_EQ(list.SelectDegassers(nullptr), 0);
    EXPECT_EQ(list.SelectWaterMakeUp(nullptr), 0);
}

TEST_F(PMWaterQualityTest, AMultiFunctionDegasserLeavesNoMakeUpToSelect)
{
    AddSkelo("S_MULTI", 1 | 2);
    AddSkelo("BRUMO", 2);
    CPMInputUser& in = *list.GetpInputUser();
    in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
    // The result counts the make-up devices and not the degassers: it is 0 here although S_MULTI
    // was selected, and 1 below with both S_PLAIN and BRUMO in the lists.
    EXPECT_EQ(list.SelectWaterQualityProducts(nullptr, false), 0);
    EXPECT_TRUE(list.IsFirstDegasserMultiFunction());
    EXPECT_FALSE(list.HasProducts(CSelectPMList::eMakeUp));
    // Without it, the make-up device is proposed.
    Drop("S_MULTI");
    AddSkelo("S_PLAIN");
    EXPECT_EQ(list.SelectWaterQualityProducts(nullptr, false), 1);
    EXPECT_FALSE(list.IsFirstDegasserMultiFunction());
    EXPECT_EQ(IDsOf(CSelectPMList::eMakeUp), QStringList({"BRUMO"}));
}

} // namespace
