// The system-volume lists: row contents by type, totals through add, update and remove, the
// consumers' total with rows refreshed, and their records.

#include "pressure_support.h"

#include "core/binstream.h"
#include "pressure/model/systemvolume.h"

#include <cmath>

TEST(SystemVolume, ContentFormulasByType)
{
    using Cold = CColdConsumersList::Item;
    // Pipe content factor for the cooling rows at the default pressure drop per metre. It applies
    // only while the parameter keeps its default, so the test with another value is a separate
    // one.
    const double k1 = 5.0488 * std::pow(150.0, -0.35); // default 150 Pa/m
    const struct {
        const char* what;
        double content;
        // Expected content in m3. The plate chiller, for example: 100 kW divided by 0.9861 x
        // 1.0002 gives 101.4, times 0.1068 is 10.8 l, or 0.0108 m3. Floor heating gives 22000 +
        // 4600 = 26600 ml, or 0.0266 m3. A content that cannot be calculated is 0 from
        // ComputeContent, but -1 from the GetContent case.
        double expected;
    } cases[] = {
        {"100 kW steel boiler", CHeatGeneratorList::ComputeContent(QStringLiteral("PM_HG_STEELBOILER"), 100000), 0.25},
        {"100 kW heat pump", CHeatGeneratorList::ComputeContent(QStringLiteral("PM_HG_HEATPUMP"), 100000), 0.06},
        {"unknown generator", CHeatGeneratorList::ComputeContent(QStringLiteral("X"), 100000), 0},
        {"no power: not computable", CHeatGeneratorList::GetContent(QStringLiteral("PM_HG_BOILER"), 0), -1},
        {"panel radiator 1000 W 75/65", CConsumersList::ComputeContent(QStringLiteral("PM_C_PANELRAD"), 1000, 75, 65), 0.0099137},
        {"floor heating 1000 W 40/30",
         CConsumersList::ComputeContent(QStringLiteral("PM_C_FLOORHEATING"), 1000, 40, 30),
         (50.0 / 30 * 13.2 * 1000 + 2 * 2.3 * 1000) / 1e6},
        {"radiator with supply = return", CConsumersList::ComputeContent(QStringLiteral("PM_C_PANELRAD"), 1000, 70, 70), 0},
        {"plate chiller 100 kW, 7 degC, 35 degC outside",
         CColdGeneratorList::ComputeContent(QStringLiteral("PM_CG_CHILLER_PHE"), 100000, 7, 35),
         100.0 / ((1.4621 - 0.0136 * 35) * (0.0293 * 7 + 0.7951)) * 0.1068 / 1000},
        {"tube chiller 100 kW",
         CColdGeneratorList::ComputeContent(QStringLiteral("PM_CG_CHILLER_TUBE"), 100000, 7, 35),
         (100.0 / ((1.4621 - 0.0136 * 35) * (0.0293 * 7 + 0.7951)) * 0.3 + 50) / 1000},
        {"chiller without power", CColdGeneratorList::ComputeContent(QStringLiteral("PM_CG_CHILLER_TUBE"), 0, 7, 35), 0},
        {"surface cooling 10 m2, P 0",
         CColdConsumersList::ComputeContent(Cold{{{QStringLiteral("PM_C_SURFACECOOLING"), 0, 0, false}, 16, 19, false}, 26, 0, 1, 10}),
         0.01},
        {"two fan coils 2000 W 7/12 in 26 degC",
         CColdConsumersList::ComputeContent(Cold{{{QStringLiteral("PM_C_FANCOIL"), 2000, 0, false}, 7, 12, false}, 26, 0, 2, 0}),
         2 * (2000 * 17 * k1 * 2.8349 * std::pow(5.0, -0.643) + 0.55 * 2000 / ((18.0 - 14) / std::log(18.0 / 14) / 13.9042) + 150) / 1e6},
        {"air handler 10 kW 7/12, room 26, air 30",
         CColdConsumersList::ComputeContent(Cold{{{QStringLiteral("PM_C_AIRHANDLERUNIT"), 10000, 0, false}, 7, 12, false}, 26, 30, 1, 0}),
         (10000 * 7.8 * k1 * 2.8349 * std::pow(5.0, -0.643) + 0.345 * 10000 / ((14.0 - 23) / std::log(14.0 / 23) / 19.8491) + 418.4) / 1e6},
        {"fan coil without power", CColdConsumersList::ComputeContent(Cold{{{QStringLiteral("PM_C_FANCOIL"), 0, 0, false}, 7, 12, false}, 26, 0, 1, 0}), 0},
        {"fan coil at the room temperature: not a number",
         CColdConsumersList::ComputeContent(Cold{{{QStringLiteral("PM_C_FANCOIL"), 2000, 0, false}, 25, 26, false}, 26, 0, 1, 0}), 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.content, c.expected, 5e-8) << c.what;
}

TEST_F(PressureTest, CoolingContentFollowsThePipeTargetDp)
{
    // With a surface of 0 the content comes from the power alone and scales entirely with the pipe
    // factor. That is why the ratio below can be checked to 1e-12.
    const CColdConsumersList::Item row{{{QStringLiteral("PM_C_SURFACECOOLING"), 1000, 0, false}, 16, 19, false}, 26, 0, 1, 0};
    const double at150 = CColdConsumersList::ComputeContent(row);
    TechParams()->SetValue(CDS_TechnicalParameter::ePipeTargDp, 300);
    // Doubling the pressure drop per metre from 150 to 300 Pa leaves 2^-0.35, about 78 %, of the
    // content.
    EXPECT_NEAR(CColdConsumersList::ComputeContent(row) / at150, std::pow(2.0, -0.35), 1e-12);
}

// The totals must stay equal to the sum of the rows after each change, and refused calls must not
// alter them.
TEST(SystemVolume, HeatGeneratorTotalsFollowEveryChange)
{
    CHeatGeneratorList list;
    EXPECT_FALSE(list.RemoveAt(0)); // empty
    // The index -1 removes all rows and succeeds even on an empty list, whereas a row index that
    // does not exist is refused.
    EXPECT_TRUE(list.RemoveAt(-1));
    // A content of -1 asks for the calculated value, here 0.25 m3. The next row passes 0.1, which
    // is kept and marked as entered by hand.
    ASSERT_TRUE(list.AddGenerator(QStringLiteral("PM_HG_STEELBOILER"), 100000, -1));
    ASSERT_TRUE(list.AddGenerator(QStringLiteral("PM_HG_BOILER"), 50000, 0.1));
    EXPECT_FALSE(list.AddGenerator(QStringLiteral("PM_HG_BOILER"), -1, -1));
    EXPECT_FALSE(list.GetItem(0)->contentByHand);
    EXPECT_TRUE(list.GetItem(1)->contentByHand);
    EXPECT_DOUBLE_EQ(list.GetTotalContent(), 0.35);
    EXPECT_DOUBLE_EQ(list.GetTotalPower(), 150000);
    EXPECT_FALSE(list.UpdateItem(2, QStringLiteral("PM_HG_BOILER"), 1, -1));
    ASSERT_TRUE(list.UpdateItem(0, QStringLiteral("PM_HG_CASTIRBOILER"), 20000, -1));
    // The first row now counts 0.03 m3 for 20 kW, and the 0.1 m3 of the second is unchanged.
    EXPECT_DOUBLE_EQ(list.GetTotalContent(), 0.13);
    EXPECT_DOUBLE_EQ(list.GetTotalPower(), 70000);
    ASSERT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(list.GetFirst()->typeID, QStringLiteral("PM_HG_BOILER"));
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(list.GetItem(1), nullptr);
    list.SetIndividualProtection(true);
    // Removing everything also resets the individual protection flag, and the total must be
    // exactly 0 with no rounding rest from the subtractions.
    ASSERT_TRUE(list.RemoveAt(-1));
    EXPECT_EQ(list.GetTotalContent(), 0);
    EXPECT_FALSE(list.IsIndividualProtection());
}

// The quantity enters the row's content and both totals, while the power passed in is that of a
// single device: 3 x 100 kW gives a total of 300 kW.
TEST(SystemVolume, CoolingTotalsCountTheQuantity)
{
    CColdGeneratorList chillers;
    chillers.SetDesignOutdoorTemp(35);
    ASSERT_TRUE(chillers.AddGenerator(QStringLiteral("PM_CG_CHILLER_PHE"), 100000, -1, 7));
    const double one = chillers.GetItem(0)->content;
    ASSERT_TRUE(chillers.UpdateItem(0, QStringLiteral("PM_CG_CHILLER_PHE"), 100000, -1, 7, true, 3));
    EXPECT_DOUBLE_EQ(chillers.GetItem(0)->content, 3 * one);
    EXPECT_DOUBLE_EQ(chillers.GetTotalContent(), 3 * one);
    EXPECT_DOUBLE_EQ(chillers.GetTotalPower(), 300000);
    CColdGeneratorList copy;
    copy.CopyFrom(&chillers);
    EXPECT_EQ(copy.GetDesignOutdoorTemp(), 35);
    // Emptying the list also clears the outdoor temperature that the copy had taken over.
    ASSERT_TRUE(copy.RemoveAt(-1));
    EXPECT_EQ(copy.GetDesignOutdoorTemp(), 0);

    CColdConsumersList consumers;
    ASSERT_TRUE(consumers.AddConsumer(QStringLiteral("PM_C_FANCOIL"), 2000, -1, 7, 12, false, 26, 0, 4, 0));
    EXPECT_DOUBLE_EQ(consumers.GetTotalPower(), 8000);
    // Surface cooling keeps its room temperature on update; other types keep their surface.
    ASSERT_TRUE(consumers.AddConsumer(QStringLiteral("PM_C_SURFACECOOLING"), 0, -1, 16, 19, false, 26, 0, 1, 10));
    // The two 99s must be ignored for surface cooling. Only the new surface counts: 20 m2 at 1 l
    // per m2 gives 0.02 m3.
    ASSERT_TRUE(consumers.UpdateItem(1, QStringLiteral("PM_C_SURFACECOOLING"), 0, -1, 16, 19, false, 99, 99, 1, 20));
    EXPECT_EQ(consumers.GetItem(1)->roomTemp, 26);
    EXPECT_DOUBLE_EQ(consumers.GetItem(1)->content, 0.02);
    // For a fan coil it is the other way round: the new room temperature is taken and the surface
    // of 50 is dropped.
    ASSERT_TRUE(consumers.UpdateItem(0, QStringLiteral("PM_C_FANCOIL"), 1000, -1, 7, 12, false, 24, 0, 2, 50));
    EXPECT_EQ(consumers.GetItem(0)->surface, 0);
    EXPECT_EQ(consumers.GetItem(0)->roomTemp, 24);
    // Two fan coils of 1000 W; the surface cooling row has no power and adds nothing.
    EXPECT_DOUBLE_EQ(consumers.GetTotalPower(), 2000);
    EXPECT_FALSE(consumers.AddConsumer(QStringLiteral("PM_C_FANCOIL"), -5, -1, 7, 12, false, 26, 0, 1, 0));
    EXPECT_EQ(consumers.GetCount(), 2);
}

// The total is more than a query, as it also writes to the rows. The three rows differ in what was
// entered by hand: nothing, the temperatures, or the content.
TEST(SystemVolume, ConsumerTotalRefreshesComputedRows)
{
    CConsumersList list;
    list.SetOtherVolume(0.2);
    EXPECT_DOUBLE_EQ(list.GetTotalContent(75, 65), 0.2); // the other volume alone
    ASSERT_TRUE(list.AddConsumer(QStringLiteral("PM_C_PANELRAD"), 1000, -1, 90, 70, false));
    ASSERT_TRUE(list.AddConsumer(QStringLiteral("PM_C_PANELRAD"), 1000, -1, 55, 45, true));
    ASSERT_TRUE(list.AddConsumer(QStringLiteral("PM_C_PANELRAD"), 1000, 0.5, 90, 70, false));
    // Kept before the call, because GetTotalContent may rewrite the rows and the old value could
    // not be read afterwards.
    const double byHandTemps = list.GetItem(1)->content;
    const double total = list.GetTotalContent(75, 65);
    // This row follows the system, so the 75/65 passed to the call replace its 90/70 and its
    // content is calculated again.
    EXPECT_EQ(list.GetItem(0)->supplyTemp, 75);
    EXPECT_NEAR(list.GetItem(0)->content, 0.0099137, 5e-8);
    EXPECT_EQ(list.GetItem(1)->supplyTemp, 55);
    EXPECT_DOUBLE_EQ(list.GetItem(1)->content, byHandTemps);
    EXPECT_EQ(list.GetItem(2)->supplyTemp, 90); // content by hand: untouched
    EXPECT_DOUBLE_EQ(total, 0.2 + list.GetItem(0)->content + byHandTemps + 0.5);
    ASSERT_TRUE(list.RemoveAt(-1));
    // Removing all rows also drops the other volume, which is not a row itself.
    EXPECT_EQ(list.GetOtherVolume(), 0);
    EXPECT_EQ(list.GetTotalPower(), 0);
}

TEST(SystemVolume, RecordsRoundTripAndRefuseDamage)
{
    CHeatGeneratorList heat;
    heat.AddGenerator(QStringLiteral("PM_HG_STEELBOILER"), 100000, -1);
    heat.SetIndividualProtection(true);
    CColdGeneratorList cold;
    // A temperature other than 0, the value of an emptied list, shows that it really comes back
    // from the record.
    cold.SetDesignOutdoorTemp(32);
    cold.AddGenerator(QStringLiteral("PM_CG_CHILLER_TUBE"), 50000, -1, 6);
    CConsumersList consumers;
    consumers.AddConsumer(QStringLiteral("PM_C_CONVECTOR"), 3000, -1, 70, 50, true);
    CColdConsumersList coldConsumers;
    coldConsumers.AddConsumer(QStringLiteral("PM_C_FANCOIL"), 2000, -1, 7, 12, false, 26, 0, 3, 0);
    const auto bytes = [](const auto& list) {
        CBinOStream out;
        list.Write(out);
        return out.Data();
    };
    // Each list back from its record, then its record spoiled three ways.
    const auto check = [&](auto& list, auto fresh, int version, const char* what) {
        const QByteArray b = bytes(list);
        EXPECT_EQ(quint8(b[0]), version) << what;
        CBinIStream in(b);
        ASSERT_TRUE(fresh.Read(in)) << what;
        EXPECT_TRUE(in.AtEnd()) << what;
        // Writing the list again must give the same bytes, which covers every stored field without
        // comparing them one by one.
        EXPECT_EQ(bytes(fresh), b) << what;
        QByteArray wrong = b;
        wrong[0] = char(version + 1);
        CBinIStream badVersion(wrong);
        EXPECT_FALSE(fresh.Read(badVersion)) << what;
        EXPECT_EQ(fresh.GetCount(), 1) << what; // nothing read past the version
        CBinIStream truncated(b.left(b.size() - 1));
        EXPECT_FALSE(fresh.Read(truncated)) << what;
        QByteArray longID = b;
        // The type ID is stored behind its length in four bytes, lowest first. Only
        // PM_HG_STEELBOILER has 17 characters (the others have 18, 14 and 12), so the damaged
        // length is tried on the heat generators and the search is expected to find nothing in the
        // other records.
        const qsizetype count = b.indexOf(QByteArray("\x11\0\0\0", 4)); // the 17-character type ID
        if (count > 0) {
            longID[count] = 24; // over 23 characters
            CBinIStream badID(longID);
            EXPECT_FALSE(fresh.Read(badID)) << what;
            // Unlike a wrong version, which leaves the old rows in place, a bad row makes the read
            // fail with the list emptied.
            EXPECT_EQ(fresh.GetCount(), 0) << what;
        }
    };
    check(heat, CHeatGeneratorList{}, 1, "heat generators");
    check(cold, CColdGeneratorList{}, 2, "chillers");
    check(consumers, CConsumersList{}, 1, "consumers");
    check(coldConsumers, CColdConsumersList{}, 2, "cooling consumers");
    QByteArray oldCold = bytes(cold);
    oldCold[0] = 1; // version 1 has the same layout
    CColdGeneratorList v1;
    CBinIStream in(oldCold);
    EXPECT_TRUE(v1.Read(in));
    EXPECT_EQ(v1.GetDesignOutdoorTemp(), 32);
}
