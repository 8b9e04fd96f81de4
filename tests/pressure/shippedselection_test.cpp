// The selection over the shipped catalogue: the lists each type fills, repeatable runs, the
// cheapest vessel, the unit vessels' price shares, the buffer vessels of the pump units and the
// water-quality products without pressure maintenance with their price ranking.

#include "pressure_support.h"

#include "catalogue/dromel.h"
#include "core/appservices.h"

#include <limits>

namespace {
// Every product of a list with its number, criteria and texts, front to back.
QStringList Describe(CSelectPMList& list, int index, bool rejected)
{
    // Each product becomes one line of text, so two runs can be compared as string lists and a
    // failing test prints the difference. The criteria are written in hexadecimal because they are
    // a set of bits.
    QStringList rows;
    for (CSelectedPMBase* p = list.GetFirstProductInOrder(index, rejected); p;
         p = list.GetNextProductInOrder(index, rejected)) {
        QString row = p->GetProductIDPtr().ID + u' ' + QString::number(p->GetCriteria(), 16);
        // Only vessels have a count and a surplus, and the dynamic cast skips this part for other
        // products. With 17 significant digits two different doubles never give the same text, so
        // equal rows mean equal values.
        if (auto* v = dynamic_cast<CSelectedVssl*>(p))
            row += u' ' + QString::number(v->GetNbreOfVssl()) + u' ' + QString::number(v->GetValue1(), 'g', 17);
        for (QString t = p->GetFirstMessage(); !t.isEmpty(); t = p->GetNextMessage())
            row += u'|' + t;
        rows << row;
    }
    return rows;
}
} // namespace

// The test checks both directions: the named lists must have proposals and the remaining ones must
// not. PMT_NONE_TAB still returns 1 from Select although it fills no list.
TEST_F(PMShippedTest, EachTypeFillsItsOwnLists)
{
    const struct {
        const char* type;
        std::vector<int> filled;
    } cases[] = {
        {"PMT_ALL_TAB",
         {CSelectPMList::eVessels, CSelectPMList::eVesselsMembrane, CSelectPMList::eCompressorUnits,
          CSelectPMList::ePumpUnits}},
        {"PMT_WITHCOMPRESS_TAB", {CSelectPMList::eCompressorUnits}},
        {"PMT_WITHPUMP_TAB", {CSelectPMList::ePumpUnits}},
        {"PMT_EXPVSSL_TAB", {CSelectPMList::eVessels}},
        {"PMT_EXPVSSLMBR_TAB", {CSelectPMList::eVesselsMembrane}},
        {"PMT_NONE_TAB", {}},
    };
    for (const auto& c : cases) {
        // A new list for each type rules out products left over from the previous one.
        CSelectPMList list;
        Heating(*list.GetpInputUser(), c.type, 2);
        ASSERT_EQ(list.Select(), 1) << c.type;
        for (int index = 0; index < CSelectPMList::eListCount; ++index) {
            const bool filled = std::find(c.filled.begin(), c.filled.end(), index) != c.filled.end();
            EXPECT_EQ(list.HasProductsInList(index, false), filled) << c.type << " " << index;
        }
    }
}

TEST_F(PMShippedTest, TwoRunsGiveTheSameListsOrderAndMarks)
{
    CSelectPMList list;
    Heating(*list.GetpInputUser(), "PMT_ALL_TAB", 8);
    // The height limit is there to produce rejections, so that the rejected lists and their texts
    // take part in the comparison.
    list.GetpInputUser()->SetMaxHeight(2.2);
    ASSERT_EQ(list.Select(), 1);
    QStringList first;
    for (int index : {0, 1})
        for (bool rejected : {false, true})
            first << Describe(list, index, rejected);
    ASSERT_TRUE(list.HasProductsInList(0, true)); // the run has rejections to compare too
    // The second run uses the same object without clearing it first. Products added to the old
    // ones instead of replacing them would make the descriptions differ.
    ASSERT_EQ(list.Select(), 1);
    QStringList second;
    for (int index : {0, 1})
        for (bool rejected : {false, true})
            second << Describe(list, index, rejected);
    EXPECT_EQ(first, second);
}

// The cheapest vessel is worked out here a second time, independently of the list, and then
// compared with the list's own answer.
TEST_F(PMShippedTest, CheapestIsTheSmallestTotalOfThePricedVessels)
{
    CSelectPMList list;
    Heating(*list.GetpInputUser(), "PMT_EXPVSSL_TAB", 3);
    ASSERT_EQ(list.Select(), 1);
    CSelectedPMBase* cheapest = nullptr;
    double lowest = std::numeric_limits<double>::max();
    int best = 0;
    for (CSelectedPMBase* p = list.GetFirstProductInOrder(0); p; p = list.GetNextProductInOrder(0)) {
        // Here the single price counts for every parallel vessel. The price shares of unit vessels
        // further down differ, as they take a secondary vessel's price from the second one on.
        const double total = static_cast<CSelectedVssl*>(p)->GetNbreOfVssl() * PMProductPrice(p->GetProduct());
        // A total of 0 means no price and must not win as the lowest. The strict comparison keeps
        // the first of several equal totals, so the order of the list decides a tie.
        if (total > 0 && total < lowest) {
            lowest = total;
            cheapest = p;
        }
        // Counts the marked products, since exactly one vessel may carry the best mark.
        best += p->IsRejected(CSelectedPMBase::eBest) ? 1 : 0;
    }
    ASSERT_TRUE(cheapest); // the shipped price list prices its vessels
    EXPECT_EQ(list.GetCheapestProduct(0), cheapest);
    // The comparison is exact, so it relies on the list multiplying count and price in the same
    // way.
    EXPECT_EQ(list.GetCheapestPrice(0), lowest);
    EXPECT_EQ(best, 1);
}

// The package is the unit, one primary vessel and a secondary vessel for each further one in
// parallel. With prices of 6000, 1000 and 1500 and three vessels, the total is 6000 + 1000 + 2 x
// 1500 = 10000. The primary vessel's share is then 10 and that of the secondary ones 30.
TEST_F(PMShippedTest, UnitVesselsGetTheirShareOfThePackagePrice)
{
    CSelectPMList list;
    Heating(*list.GetpInputUser(), "PMT_WITHPUMP_TAB", 20);
    ASSERT_EQ(list.Select(), 1);
    auto* unit = dynamic_cast<CDB_Dromel*>(s_Catalogue->Get(QStringLiteral("MELTIRO_T_4_1")).MP);
    ASSERT_TRUE(unit);
    CSelectedMeltiro pump;
    pump.SetProductIDPtr(unit->GetIDPtr());
    ASSERT_GT(list.SelectPumpUnitVessels(&pump), 0);
    const double unitPrice = PMProductPrice(unit);
    ASSERT_GT(unitPrice, 0);
    int shared = 0;
    for (CSelectedPMBase* p = list.GetFirstProductInOrder(CSelectPMList::ePumpVessels); p;
         p = list.GetNextProductInOrder(CSelectPMList::ePumpVessels)) {
        auto* v = static_cast<CSelectedVssl*>(p);
        const auto* vessel = static_cast<const CDB_Vessel*>(p->GetProduct());
        const double price = PMProductPrice(vessel);
        // A single vessel needs no secondary one, so its price is only asked for from two upwards.
        const double secondary = v->GetNbreOfVssl() > 1 ? PMProductPrice(vessel->GetSecondaryVessel()) : 0;
        // With one price of the package missing no share can be given, and the index must be 0. A
        // total made of the remaining prices would look too cheap.
        if (price == 0 || (v->GetNbreOfVssl() > 1 && secondary == 0)) {
            EXPECT_EQ(v->GetPriceIndex(), 0) << p->GetProductIDPtr().ID.toStdString();
            continue;
        }
        const double total = unitPrice + price + (v->GetNbreOfVssl() - 1) * secondary;
        EXPECT_DOUBLE_EQ(v->GetPriceIndex(), price / total * 100);
        EXPECT_DOUBLE_EQ(v->GetSecVsslPriceIndex(), (v->GetNbreOfVssl() - 1) * secondary / total * 100);
        ++shared;
    }
    // Without this count the test would pass even if every vessel took the branch for missing
    // prices and no share was ever compared.
    EXPECT_GT(shared, 0);
}

// The choice depends on the unit, the response pressure and, through the flow, the installed
// power. An empty expected ID means that no buffer vessel is given.
TEST_F(PMShippedTest, BufferVesselOfAPumpUnit)
{
    const struct {
        const char* unit;
        // For MELTIRO_MQ_10_2 at 100 kW the answer changes with rising psv: LINDORO_LK140_10 at 3
        // bar, LINDORO_LP300_16 at 12 bar, a text instead of an ID at 20 bar, and nothing at 26
        // bar.
        double psv;
        // At 3 bar, going from 100 kW to 20 MW replaces LINDORO_LK140_10 with LINDORO_LK200_10.
        double power; // W, for the equalization flow
        const char* expected; // "?" for "On request"
    } cases[] = {
        {"MELTIRO_MQ_10_2", 2000000, 100000, "?"},
        {"MELTIRO_MQ_10_2", 2600000, 100000, ""},
        {"MELTIRO_MQ_10_2", 300000, 100000, "LINDORO_LK140_10"},
        {"MELTIRO_MQ_10_2", 300000, 20000000, "LINDORO_LK200_10"},
        {"MELTIRO_MQ_10_2", 1200000, 100000, "LINDORO_LP300_16"},
        {"MELTIRO_MQ_11_2", 1200000, 20000000, "LINDORO_LP500_16"},
        {"MELTIRO_MQ_12_2", 600000, 100000, "LINDORO_LP500_16"},
        {"MELTIRO_T_4_1", 300000, 100000, "ORVATO_RM35_3"}, // the lowest order key that takes psv
        {"MELTIRO_T_4_1", 800000, 100000, "ORVATO_RM35_10"},
    };
    for (const auto& c : cases) {
        CSelectPMList list;
        Heating(*list.GetpInputUser(), "PMT_WITHPUMP_TAB", 5);
        list.GetpInputUser()->SetSafetyValveResponsePressure(c.psv);
        list.GetpInputUser()->SetInstalledPower(c.power);
        const auto* unit = dynamic_cast<const CDB_Dromel*>(s_Catalogue->Get(QLatin1String(c.unit)).MP);
        ASSERT_TRUE(unit) << c.unit;
        // GetBufferVesselID can return a display text in place of an ID, so callers must not look
        // up its result in the catalogue unchecked. The last line of the test fixes the wording of
        // that text.
        const QString expected = qstrcmp(c.expected, "?") == 0 ? GetRcTab().GetText(24609) : QLatin1String(c.expected);
        EXPECT_EQ(list.GetBufferVesselID(unit), expected) << c.unit << " " << c.psv << " " << c.power;
    }
    EXPECT_EQ(GetRcTab().GetText(24609), QStringLiteral("On request"));
}

TEST_F(PMShippedTest, OnePumpBufferVesselsAreOfferedByOrderKey)
{
    CSelectPMList list;
    Heating(*list.GetpInputUser(), "PMT_WITHPUMP_TAB", 5);
    const auto* unit = dynamic_cast<const CDB_Dromel*>(s_Catalogue->Get(QStringLiteral("MELTIRO_T_4_2")).MP);
    ASSERT_TRUE(unit);
    // The map is keyed by order key and iterates in ascending order, so its first entry is also
    // the vessel that the function returns.
    std::map<int, CDB_Vessel*> candidates;
    EXPECT_EQ(list.GetBufferVesselID(unit, &candidates), QStringLiteral("ORVATO_RM35_3"));
    QStringList offered;
    for (const auto& [key, vessel] : candidates)
        offered << QString::number(key) + u' ' + vessel->GetID();
    EXPECT_EQ(offered, QStringList({"1 ORVATO_RM35_3", "2 ORVATO_RM35_10", "3 LINDORO_LK140_10"}));

    list.GetpInputUser()->SetSafetyValveResponsePressure(1200000); // above every buffer vessel's PS
    // Starting from a filled copy shows whether the call clears the map; an empty one could not.
    std::map<int, CDB_Vessel*> none = candidates;
    EXPECT_EQ(list.GetBufferVesselID(unit, &none), QString());
    EXPECT_EQ(none.size(), candidates.size()); // an empty choice leaves the caller's map alone
    const auto* integrated = dynamic_cast<const CDB_Dromel*>(s_Catalogue->Get(QStringLiteral("MELTIRO_T_4_1B")).MP);
    ASSERT_TRUE(integrated);
    // The pressure goes back to a value at which the first unit did get a buffer vessel. The empty
    // result for this unit therefore comes from the unit and not from the pressure.
    list.GetpInputUser()->SetSafetyValveResponsePressure(300000);
    EXPECT_EQ(list.GetBufferVesselID(integrated), QString());
}

// Degassers and make-up devices are selected even without pressure maintenance, as soon as their
// inputs are set. The loop also shows that Select leaves the refill list empty: it is filled only
// by the separate call for one device.
TEST_F(PMShippedTest, WithoutPressureMaintenanceDegassersAndMakeUpAreProposed)
{
    CSelectPMList list;
    CPMInputUser& in = *list.GetpInputUser();
    Heating(in, "PMT_NONE_TAB", 2);
    in.SetDegassing(1);
    in.SetDegasserPressure(200000);
    in.SetDegasserMaxTemp(60);
    in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_WITHSOFT"));
    in.SetWaterNetworkStaticPressure(400000);
    in.SetWaterMakeUpTemp(15);
    ASSERT_EQ(list.Select(), 1);
    for (int index = 0; index < CSelectPMList::eListCount; ++index) {
        const bool filled = index == CSelectPMList::eDegassers || index == CSelectPMList::eMakeUp;
        EXPECT_EQ(list.HasProductsInList(index, false), filled) << index;
    }
    // The make-up device's refill group gives softening cartridges only.
    CSelectedPMBase* device = list.GetFirstProductInOrder(CSelectPMList::eMakeUp);
    ASSERT_TRUE(device);
    const auto* brumo = dynamic_cast<const CDB_DromelBrumoSkelo*>(device->GetProduct());
    ASSERT_TRUE(brumo && brumo->IsRefillable());
    ASSERT_GT(list.SelectRefillCartridges(brumo, nullptr), 0);
    for (CSelectedPMBase* p = list.GetFirstProductInOrder(CSelectPMList::eRefills); p;
         p = list.GetNextProductInOrder(CSelectPMList::eRefills))
        EXPECT_TRUE(dynamic_cast<const CDB_BrumoRefill*>(p->GetProduct())->m_iFunctions & 1);
    EXPECT_TRUE(list.HasProductsInList(CSelectPMList::eRefills, true)); // the desalination-only ones
}

TEST_F(PMShippedTest, WithoutPressureMaintenanceTheRankingIndexesDegassersAndMakeUp)
{
    // The ranking switch belongs to the application and not to the list, so its old value is kept
    // and put back for the tests that follow.
    const bool wasRanked = AppServices().IsPMPriceIndexUsed();
    AppServices().SetPMPriceIndexUsed(true);
    CSelectPMList list;
    CPMInputUser& in = *list.GetpInputUser();
    Heating(in, "PMT_NONE_TAB", 2);
    in.SetDegassing(1);
    in.SetDegasserPressure(200000);
    in.SetDegasserMaxTemp(60);
    in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
    in.SetWaterNetworkStaticPressure(400000);
    in.SetWaterMakeUpTemp(15);
    const int selected = list.Select();
    // The switch is restored before the result is asserted. A failing ASSERT leaves the function
    // at once and would otherwise keep the ranking on for later tests.
    AppServices().SetPMPriceIndexUsed(wasRanked);
    ASSERT_EQ(selected, 1);
    // Slots 4 and 5: the make-up devices and the degassers against their own cheapest.
    for (auto [slot, index] : {std::pair{4, int(CSelectPMList::eMakeUp)}, std::pair{5, int(CSelectPMList::eDegassers)}}) {
        ASSERT_TRUE(list.HasProductsInList(index, false)) << index;
        CSelectedPMBase* best = list.GetBestProduct(slot);
        ASSERT_NE(best, nullptr) << slot;
        EXPECT_GT(best->GetPriceIndex(), 0.0) << slot;
        EXPECT_GT(list.GetBestRankValue(slot), 0.0) << slot;
        for (CSelectedPMBase* p = list.GetFirstProductInOrder(index, false); p;
             p = list.GetNextProductInOrder(index, false))
            if (p->GetPriceIndex() > 0) {
                EXPECT_GE(p->GetPriceIndex(), best->GetPriceIndex()) << slot;
            }
    }
    // Without pressure maintenance no vessel or unit slot has a product.
    for (int slot = 0; slot <= 3; ++slot)
        EXPECT_EQ(list.GetBestProduct(slot), nullptr) << slot;
}
