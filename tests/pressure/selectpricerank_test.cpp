// The price ranking over fixture vessels, units, make-up devices and degassers with fixture
// prices: the index of every priced product against the cheapest solution, the best product of
// each slot, the units left out, and the switch and missing prices that leave everything alone.
#include "pressure_support.h"

#include "catalogue/dromel.h"

#include <functional>
#include <limits>

namespace {

// The index of a product by ID in the list (proposed, then rejected); -1 when it is not listed.
double RankIndexOf(CSelectPMList& list, int index, const char* ID)
{
    // Proposed products are searched before rejected ones. The search moves the list's own walk
    // position, so it should not be called inside another in-order walk of the same list.
    for (bool rejected : {false, true})
        for (CSelectedPMBase* p = list.GetFirstProductInOrder(index, rejected); p;
             p = list.GetNextProductInOrder(index, rejected))
            if (p->GetProductIDPtr().ID == QLatin1String(ID))
                return p->GetPriceIndex();
    // -1 keeps an unlisted product apart from a listed one without an index, which has 0.
    return -1;
}

QString BestID(const CSelectPMList& list, int slot)
{
    const CSelectedPMBase* best = list.GetBestProduct(slot);
    return best ? best->GetProductIDPtr().ID : QString();
}

// The base is the cheapest proposed price, 200, and an index is price / base * 100: V_B gets 300 /
// 200 * 100 = 150. The rejected V_WEAK costs 100 but does not lower the base; it is measured
// against it and gets 50. With V_WEAK as the base, V_A would stand at 200.
TEST_F(PMRankTest, VesselsAreIndexedAgainstTheCheapestProposedVessel)
{
    AddType("VSSLTYPE_STAT", 1);
    const double n = Needed();
    Price(AddVessel("V_A", "VSSLTYPE_STAT", 1.1 * n), 200);
    Price(AddVessel("V_B", "VSSLTYPE_STAT", 1.1 * n), 300);
    Price(AddVessel("V_C", "VSSLTYPE_STAT", 1.1 * n), 200); // as cheap as V_A, later in order
    // Without a price the index stays 0. That means no index, so it must not be taken for the
    // lowest one when the best is chosen.
    AddVessel("V_UNPRICED", "VSSLTYPE_STAT", 1.1 * n);
    Price(AddVessel("V_WEAK", "VSSLTYPE_STAT", 1.1 * n, 200000), 100); // rejected: Pmax below psv
    list.GetpInputUser()->SetPressureMaintenanceTypeID(QStringLiteral("PMT_EXPVSSL_TAB"));
    ASSERT_EQ(list.Select(), 1);
    ASSERT_EQ(IDsOf(CSelectPMList::eVessels, true), QStringList{"V_WEAK"});

    const struct {
        const char* ID;
        double index;
    } cases[] = {{"V_A", 100}, {"V_B", 150}, {"V_C", 100}, {"V_UNPRICED", 0}, {"V_WEAK", 50}};
    for (const auto& c : cases)
        EXPECT_EQ(RankIndexOf(list, CSelectPMList::eVessels, c.ID), c.index) << c.ID;
    EXPECT_EQ(BestID(list, 0), QStringLiteral("V_A")) << "an equal index does not replace the best";
    EXPECT_EQ(list.GetBestRankValue(0), 100);
    for (int slot : {1, 2, 3, 4, 5})
        EXPECT_EQ(list.GetBestProduct(slot), nullptr) << slot;
}

// Unlike with the plain vessels, a rejected product can set the base here. The unit price and the
// price of its cheapest fitting vessel are added, and the lowest sum is 500 + 100 = 600 for
// U_WEAK. U_A then gets 1100 / 600 * 100 = 183.3 and U_B 1400 / 600 * 100 = 233.3, so even the
// best proposed unit is above 100.
TEST_F(PMRankTest, ACheaperRejectedUnitPackageSetsTheReferenceAndTheRyFamilyIsLeftOut)
{
    const double n = Needed();
    Price(AddVessel("P_DEAR", "VSSLTYPE_PRIM", 1.1 * n, 600000, 2), 300);
    // The mask holds both bits, so P_ONTOP serves the ordinary units as well as U_WEAK. At 100
    // against 300 it is the vessel in the packages of U_A, U_B and U_WEAK.
    Price(AddVessel("P_ONTOP", "VSSLTYPE_PRIM", 1.1 * n, 600000, 2 | 512), 100);
    FlatCurve("C1", 2 * pman);
    AddUnit("U_RY", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_RY", "C1", 50);
    AddUnit("U_A", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C1", 1000);
    AddUnit("U_B", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C1", 1300);
    CDB_Dromel* weak = AddUnit("U_WEAK", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C1", 500);
    weak->SetPmax(200000); // rejected: PS below psv
    weak->m_iInstallationLayout = 512; // on its vessel: only P_ONTOP carries it
    ASSERT_EQ(list.Select(), 1);
    ASSERT_EQ(IDsOf(CSelectPMList::eCompressorUnits, true), QStringList{"U_WEAK"});

    // Packages: unit + its cheapest primary vessel; W is the rejected package, 500 + 100.
    const double W = 600;
    const struct {
        const char* ID;
        double index;
    } cases[] = {{"U_A", (1000 + 100) / W * 100}, {"U_B", (1300 + 100) / W * 100}, {"U_WEAK", 100}, {"U_RY", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RankIndexOf(list, CSelectPMList::eCompressorUnits, c.ID), c.index) << c.ID;
    // U_RY stays in the proposed list with index 0; it is left out of the ranking, not of the
    // selection.
    EXPECT_EQ(BestID(list, 2), QStringLiteral("U_A")) << "the RY unit is cheaper but never the best";
    EXPECT_DOUBLE_EQ(list.GetBestRankValue(2), (1000 + 100) / W * 100);
    // The result view's current choice is indexed against the same base.
    EXPECT_DOUBLE_EQ(list.GetPriceIndexBase(), W);
    // Kept as it happens: list 4 holds the vessels of the last unit ranked, the rejected one.
    EXPECT_EQ(IDsOf(CSelectPMList::eCompressorVessels), QStringList{"P_ONTOP"});
}

TEST_F(PMRankTest, FurtherVesselsOfAPackageCountAtTheSecondaryPrice)
{
    // What a unit's primary vessels are sized for; half of it makes two in parallel.
    CPMInputUser& in = *list.GetpInputUser();
    in.Compute();
    const double half = in.GetPressureFactor(true) * in.GetNominalVolume() / 2;
    FlatCurve("C1", 2 * pman);
    AddUnit("U_A", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C1", 1000);
    // One vessel covers half the need, so two stand in parallel: the first is P_SPLIT itself, the
    // further one is its secondary vessel if one is assigned.
    CDB_Vessel* split = AddVessel("P_SPLIT", "VSSLTYPE_PRIM", half, 600000, 2);
    Price(split, 200);
    CDB_Vessel* secondary = AddVessel("S_SEC", "VSSLTYPE_SEC", half, 600000, 2);
    // A single package is its own base and gets 100 whatever it costs, so the cases tell whether a
    // package can be priced, not its sum. A secondary vessel that is assigned but has no price
    // leaves the unit unranked; with none assigned the unit is ranked.
    const struct {
        const char* name;
        bool hasSecondary;
        double secondaryPrice;
        bool ranked;
    } cases[] = {
        {"priced secondary", true, 80, true},
        {"secondary without price", true, 0, false},
        {"no secondary vessel", false, 0, true},
    };
    for (const auto& c : cases) {
        // The rounds share the vessels, so both the link and the price are set anew each time;
        // otherwise the second round would still find the 80 of the first.
        split->SetSecVsslID(c.hasSecondary ? QStringLiteral("S_SEC") : QString());
        if (c.secondaryPrice > 0)
            Price(secondary, c.secondaryPrice);
        else
            secondary->SetReference(QStringLiteral("S_UNPRICED"));
        ASSERT_EQ(list.Select(), 1) << c.name;
        ASSERT_EQ(IDsOf(CSelectPMList::eCompressorUnits), QStringList{"U_A"}) << c.name;
        const auto* cheapest = dynamic_cast<CSelectedVssl*>(list.GetCheapestProduct(CSelectPMList::eCompressorVessels));
        ASSERT_TRUE(cheapest && cheapest->GetNbreOfVssl() == 2) << c.name;
        // The only package is the reference: 100 exactly, or no index at all.
        EXPECT_EQ(RankIndexOf(list, CSelectPMList::eCompressorUnits, "U_A"), c.ranked ? 100 : 0) << c.name;
        // The unit without an index is still proposed, as asserted above; a missing price costs it
        // the ranking, not its place in the list.
        EXPECT_EQ(BestID(list, 2), c.ranked ? QStringLiteral("U_A") : QString()) << c.name;
        EXPECT_EQ(list.GetBestRankValue(2), c.ranked ? 100 : 0) << c.name;
    }
}

TEST_F(PMRankTest, WithoutPricesOrWithTheSwitchOffNothingIsRanked)
{
    AddType("VSSLTYPE_STAT", 1);
    const double n = Needed();
    CDB_Vessel* vessel = AddVessel("V_A", "VSSLTYPE_STAT", 1.1 * n);
    CDB_Vessel* primary = AddVessel("P_A", "VSSLTYPE_PRIM", 1.1 * n, 600000, 2);
    FlatCurve("C1", 2 * pman);
    CDB_Dromel* unit = AddUnit("U_A", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C1");
    list.GetpInputUser()->SetPressureMaintenanceTypeID(QStringLiteral("PMT_ALL_TAB"));
    const struct {
        const char* name;
        bool priced;
        bool switchOn;
    } cases[] = {{"no price anywhere", false, true}, {"switch off", true, false}};
    // The unpriced case has to run first: the prices set in the second round stay on the products.
    for (const auto& c : cases) {
        if (c.priced) {
            Price(vessel, 200);
            Price(primary, 100);
            Price(unit, 1000);
        }
        // The switch belongs to the application services, not to the list, and has to be set
        // before Select, since the ranking is read right after it.
        AppServices().SetPMPriceIndexUsed(c.switchOn);
        ASSERT_EQ(list.Select(), 1) << c.name;
        // The lists must be filled; with empty ones the checks for null and 0 below would hold for
        // the wrong reason.
        ASSERT_TRUE(list.HasProductsInList(CSelectPMList::eVessels, false)) << c.name;
        ASSERT_TRUE(list.HasProductsInList(CSelectPMList::eCompressorUnits, false)) << c.name;
        for (int slot = 0; slot < CSelectPMList::kSolutionSlots; ++slot) {
            EXPECT_EQ(list.GetBestProduct(slot), nullptr) << c.name << slot;
            EXPECT_EQ(list.GetBestRankValue(slot), 0) << c.name << slot;
        }
        EXPECT_EQ(list.GetPriceIndexBase(), 0) << c.name;
        EXPECT_EQ(RankIndexOf(list, CSelectPMList::eVessels, "V_A"), 0) << c.name;
        EXPECT_EQ(RankIndexOf(list, CSelectPMList::eCompressorUnits, "U_A"), 0) << c.name;
    }
}

TEST_F(PMRankTest, MakeUpAndDegassersAreIndexedAgainstTheirOwnCheapestSinglePrice)
{
    const auto device = [this](const char* ID, double price) {
        IDPTR ref;
        // EXPECT_TRUE fits here because a gtest ASSERT returns without a value, which does not
        // compile in a lambda that returns one.
        EXPECT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_DromelBrumoSkelo"), QLatin1String(ID)));
        if (price > 0)
            Price(static_cast<CDB_Product*>(ref.MP), price);
        return ref;
    };
    const auto makeUp = [&](const char* ID, double price) {
        auto p = std::make_unique<CSelectedPMBase>(CSelectedPMBase::eMakeUp);
        p->SetProductIDPtr(device(ID, price));
        return p;
    };
    const auto degasser = [&](const char* ID, double price, int count) {
        auto p = std::make_unique<CSelectedSkelo>();
        p->SetProductIDPtr(device(ID, price));
        p->SetNumberOfDevices(count);
        return p;
    };
    // No Select runs here. The lists are filled by hand and ranked by a direct call, so Clean
    // comes first; the unique_ptr hands each product over to the list.
    list.GetpInputUser()->SetPressureMaintenanceTypeID(QStringLiteral("PMT_NONE_TAB"));
    list.Clean();
    list.AppendProduct(CSelectPMList::eMakeUp, false, makeUp("M_DEAR", 600));
    list.AppendProduct(CSelectPMList::eMakeUp, false, makeUp("M_CHEAP", 400));
    // This entry is given no product ID, so the ranking has to step over it when it looks for
    // prices.
    list.AppendProduct(CSelectPMList::eMakeUp, false, std::make_unique<CSelectedWaterTreatmentCombination>());
    // M_REJ is cheaper than the others but rejected, so the base stays 400: the indexes are 600 /
    // 400 = 150 %, 400 / 400 = 100 % and 200 / 400 = 50 %.
    list.AppendProduct(CSelectPMList::eMakeUp, true, makeUp("M_REJ", 200));
    // Two in parallel: the cheapest price is 2 x 1000, the index uses the single price.
    list.AppendProduct(CSelectPMList::eDegassers, false, degasser("D_PAIR", 1000, 2));
    // The base is the smaller of 2 * 1000 and 3000, so 2000. D_PAIR gets 1000 / 2000 = 50 % and
    // D_ONE 3000 / 2000 = 150 %.
    list.AppendProduct(CSelectPMList::eDegassers, false, degasser("D_ONE", 3000, 1));
    ASSERT_EQ(list.GetCheapestPrice(CSelectPMList::eDegassers), 2000);

    // Pass 1 is called ahead of pass 0, since after pass 0 the indexes would no longer be 0.
    list.RankByPriceIndex(1);
    EXPECT_EQ(RankIndexOf(list, CSelectPMList::eMakeUp, "M_CHEAP"), 0) << "pass 1 does nothing here";
    list.RankByPriceIndex(0);
    const struct {
        int index;
        const char* ID;
        double percent;
    } cases[] = {{CSelectPMList::eMakeUp, "M_DEAR", 150},
                 {CSelectPMList::eMakeUp, "M_CHEAP", 100},
                 {CSelectPMList::eMakeUp, "M_REJ", 50},
                 {CSelectPMList::eDegassers, "D_PAIR", 50},
                 {CSelectPMList::eDegassers, "D_ONE", 150}};
    for (const auto& c : cases)
        EXPECT_EQ(RankIndexOf(list, c.index, c.ID), c.percent) << c.ID;
    EXPECT_EQ(BestID(list, 4), QStringLiteral("M_CHEAP"));
    EXPECT_EQ(list.GetBestRankValue(4), 100);
    EXPECT_EQ(BestID(list, 5), QStringLiteral("D_PAIR"));
    // A best value below 100 is therefore possible for a proposed product, and 100 cannot be taken
    // as the lower limit.
    EXPECT_EQ(list.GetBestRankValue(5), 50);
    for (int slot : {0, 1, 2, 3})
        EXPECT_EQ(list.GetBestProduct(slot), nullptr) << slot;
}

TEST_F(PMRankTest, AFollowUpThatProposesNothingLeavesNoCheapestVesselBehind)
{
    AddType("VSSLTYPE_INTERM", 5, false);
    CPMInputUser& in = *list.GetpInputUser();
    in.SetReturnTemperature(90);
    const double n = Needed();
    Price(AddVessel("P_A", "VSSLTYPE_PRIM", 1.1 * n, 600000, 2), 100);
    Price(AddVessel("I_A", "VSSLTYPE_INTERM", 2 * in.GetIntermediateVesselVolume(), 1000000, 1), 100);
    ASSERT_EQ(list.Select(), 1);
    IDPTR ref;
    ASSERT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_Dromel"), QStringLiteral("UNIT")));
    auto* unitProduct = static_cast<CDB_Dromel*>(ref.MP);
    CSelectedDravano unit;
    unit.SetProductIDPtr(ref);
    CSelectedVssl vessel;
    // The lambdas hold unit and vessel by reference, so what nothingFits changes is what the next
    // select call sees.
    const struct {
        const char* name;
        int index;
        std::function<int()> select; // the follow-up as the view runs it; its proposed count
        std::function<void()> nothingFits;
    } cases[] = {
        {"unit vessels", CSelectPMList::eCompressorVessels, [&] { return list.SelectCompressorUnitVessels(&unit); },
         [&] { unitProduct->m_iInstallationLayout = 512; }}, // on its vessel: none carries it
        {"intermediate vessels", CSelectPMList::eIntermediateVessels,
         [&] { return list.SelectIntermediateVessels(&vessel); }, [&] { vessel.SetCompatibilityMask(0x40); }},
    };
    // Bit 1 matches the mask of I_A; the later 0x40 shares no bit with it, so no vessel fits.
    vessel.SetCompatibilityMask(1);
    for (const auto& c : cases) {
        // The successful run comes first because it fills the cheapest product; without it the
        // null below would say nothing about clearing.
        ASSERT_EQ(c.select(), 1) << c.name;
        ASSERT_TRUE(list.GetCheapestProduct(c.index)) << c.name;
        c.nothingFits();
        EXPECT_EQ(c.select(), 0) << c.name;
        EXPECT_EQ(list.GetCheapestProduct(c.index), nullptr) << c.name;
        // The largest double stands for no price, so a first real price compares as lower.
        EXPECT_EQ(list.GetCheapestPrice(c.index), std::numeric_limits<double>::max()) << c.name;
    }
}

} // namespace
