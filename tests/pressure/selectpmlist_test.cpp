// The selection list: the type's lists, the walks, the first vessel type that proposes, what is
// not considered, the temperature check and a list without input.

#include "pressure_support.h"

#include "catalogue/dromel.h"

// The walk position is kept inside the list object: GetNextProduct takes no position, so a walk
// has to start with GetFirstProduct.
TEST_F(PMSelectTest, WalksGoBackToFrontOrFrontToBack)
{
    AddType("VT_A", 1);
    const double n = Needed();
    // Needing 3, 2 and 1 in parallel: all proposed, the last the best.
    AddVessel("A1", "VT_A", n / 2.5);
    // The count is the need over the vessel size, rounded up: 2.5 gives 3 for A1, 1.5 gives 2
    // here, and 1 / 1.01 = 0.99 gives 1 for A3.
    AddVessel("A2", "VT_A", n / 1.5);
    AddVessel("A3", "VT_A", n * 1.01);
    ASSERT_EQ(list.Select(), 1);
    ASSERT_EQ(IDsOf(CSelectPMList::eVessels), QStringList({"A1", "A2", "A3"}));

    QStringList back;
    for (CSelectedPMBase* p = list.GetFirstProduct(CSelectPMList::eVessels); p;
         p = list.GetNextProduct(CSelectPMList::eVessels))
        back << p->GetProductIDPtr().ID;
    EXPECT_EQ(back, QStringList({"A3", "A2", "A1"}));
    EXPECT_EQ(list.GetNextProduct(CSelectPMList::eVessels), nullptr);

    // The Next calls come before GetFirstProduct so that they meet the walk position as Clean left
    // it; a First call ahead of them would set a new one.
    list.Clean();
    for (int index = 0; index < CSelectPMList::eListCount; ++index) {
        for (bool rejected : {false, true}) {
            EXPECT_EQ(list.GetNextProduct(index, rejected), nullptr) << index;
            EXPECT_EQ(list.GetNextProductInOrder(index, rejected), nullptr) << index;
            EXPECT_EQ(list.GetFirstProduct(index, rejected), nullptr) << index;
        }
        EXPECT_FALSE(list.HasProducts(index));
    }
    EXPECT_EQ(list.GetFirstProduct(CSelectPMList::eListCount), nullptr);
}

TEST_F(PMSelectTest, FirstVesselTypeThatProposesWinsWithItsOwnRejections)
{
    ScopedUnits units({{PHYS_PRESSURE, "bar"}});
    // Sort number 1 is tried first, but 200000 Pa is below the 3 bar of the safety valve, so L1
    // and L2 are both rejected and the selection goes on to VT_HIGH.
    AddType("VT_LOW", 1); // every vessel below the safety-valve pressure
    AddType("VT_HIGH", 2);
    const double n = Needed();
    AddVessel("L1", "VT_LOW", n, 200000);
    AddVessel("L2", "VT_LOW", 2 * n, 200000);
    AddVessel("H1", "VT_HIGH", 1.2 * n);
    AddVessel("H2", "VT_HIGH", 1.5 * n, 200000);
    ASSERT_EQ(list.Select(), 1);
    EXPECT_EQ(IDsOf(CSelectPMList::eVessels), QStringList({"H1"}));
    // L1 and L2 are missing here: the rejections of a type that proposed nothing are dropped once
    // a later type wins.
    EXPECT_EQ(IDsOf(CSelectPMList::eVessels, true), QStringList({"H2"}));
    CSelectedPMBase* h2 = list.GetFirstProduct(CSelectPMList::eVessels, true);
    ASSERT_TRUE(h2);
    EXPECT_EQ(h2->GetFirstMessage(), Text(24454).arg("2 bar", "3 bar")); // the reasons of its own evaluation only
    EXPECT_EQ(h2->GetCriteria(), 0u); // rejected products keep no criteria

    // A type sort number given twice: the later type in table order is the one tried.
    AddType("VT_TWIN", 2);
    AddVessel("T1", "VT_TWIN", 3 * n);
    ASSERT_EQ(list.Select(), 1);
    EXPECT_EQ(IDsOf(CSelectPMList::eVessels), QStringList({"T1"}));
}

TEST_F(PMSelectTest, ProductsThatDoNotMatchAreInNoList)
{
    AddType("VT_A", 1);
    AddType("VT_OTHER", 5, false);
    const double n = Needed();
    AddVessel("A_OK", "VT_A", n);
    AddVessel("A_COMPR", "VT_A", n, 600000, 2); // for a compressor unit only
    AddVessel("OTHER", "VT_OTHER", n);
    AddVessel("HIDDEN", "VT_A", n)->SetHidden(true);
    IDPTR unit;
    ASSERT_TRUE(catalogue.CreateObject(unit, QStringLiteral("CDB_Dromel"), QStringLiteral("A_UNIT")));
    vessels->Insert(unit);
    ASSERT_EQ(list.Select(), 1);
    EXPECT_EQ(IDsOf(CSelectPMList::eVessels), QStringList({"A_OK"}));
    // Not matching differs from being rejected: a rejected product stays listed with its reasons,
    // while these three vessels and the unit leave no trace.
    EXPECT_FALSE(list.HasProductsInList(CSelectPMList::eVessels, true));
}

TEST_F(PMSelectTest, TypesWithoutTheirTableOrInputSelectNothing)
{
    const double n = Needed();
    CPMInputUser& in = *list.GetpInputUser();
    // No "PMT_EXPVSSLMBR_TAB" nor "VSSL_TAB" vessels for it: empty lists, no message.
    for (const char* type : {"PMT_EXPVSSLMBR_TAB", "PMT_NONE_TAB", "NO_SUCH_TYPE"}) {
        in.SetPressureMaintenanceTypeID(QLatin1String(type));
        AddTable(type, true);
        // A return of 1 means that the selection ran, not that it found something; HasProducts
        // tells the two apart.
        EXPECT_EQ(list.Select(), 1) << type;
        for (int index = 0; index < CSelectPMList::eListCount; ++index)
            EXPECT_FALSE(list.HasProducts(index)) << type << " " << index;
    }

    CSelectPMList none(nullptr);
    EXPECT_EQ(none.Select(), -1);
    EXPECT_EQ(none.SelectVessels(1, QStringLiteral("VT_A"), false, 0), -1);
    CSelectedVssl vessel;
    vessel.SetProductIDPtr(AddVessel("A", "VT_A", n)->GetIDPtr());
    // A null vessel gives -1, while a real vessel without input gives 0, so the two failures have
    // different codes.
    EXPECT_EQ(none.SelectIntermediateVessels(nullptr), -1);
    EXPECT_EQ(none.SelectIntermediateVessels(&vessel), 0);
    EXPECT_EQ(none.SelectCompressorUnitVessels(&vessel), 0);
    EXPECT_EQ(none.SelectPumpUnitVessels(&vessel), 0);
    EXPECT_EQ(none.GetVesselPressureAt(50, 100000, 0.01, 0.1), 0);
    EXPECT_FALSE(none.CheckTemperatureRange(static_cast<CDB_Product*>(vessel.GetProduct()), nullptr));
    EXPECT_EQ(list.SelectCompressorUnitVessels(&vessel), 0); // a vessel is no unit
    EXPECT_EQ(list.SelectPumpUnitVessels(&vessel), 0);
}

// The function returns true when a limit is broken, not when the vessel fits. Bit 1 stands for a
// return temperature above the maximum, bit 2 for a minimum below the lower limit. The limits
// themselves pass: 110 gives 0 and 111 gives 1, while 120 with -20 gives 1 + 2 = 3.
TEST_F(PMSelectTest, TemperatureRangeSetsOneBitPerEnd)
{
    CDB_Vessel* v = AddVessel("A", "VT_A", 1); // -10 to 110 degC
    CPMInputUser& in = *list.GetpInputUser();
    const struct {
        double ret, min;
        int mask;
    } cases[] = {{60, 10, 0}, {110, -10, 0}, {111, 10, 1}, {60, -11, 2}, {120, -20, 3}};
    for (const auto& c : cases) {
        in.SetReturnTemperature(c.ret);
        in.SetMinTemperature(c.min);
        // -1 is none of the expected masks, so a result of 0 proves that the call wrote it.
        int mask = -1;
        EXPECT_EQ(list.CheckTemperatureRange(v, &mask), c.mask != 0) << c.ret << " " << c.min;
        EXPECT_EQ(mask, c.mask) << c.ret << " " << c.min;
    }
    // Without a product the answer is false, the same as for one within its range.
    EXPECT_FALSE(list.CheckTemperatureRange(nullptr, nullptr));
}
