// The compressor and pump units over a fixture catalogue of labelled fictional units and curves:
// which unit is proposed or rejected and why, their order and marks, and the range and curve
// lists the working-range charts draw.
#include "pressure_support.h"

#include "core/sortedlist.h"
#include "pressure/model/pmwqprefs.h"

#include <limits>

namespace {

TEST_F(PMUnitTest, TheWorkingPointDecidesOnTheCurveWithInclusiveLimits)
{
    const double big = 10 * pman;
    // After the name come the flow limit, pmin, pmax and the points of flow and pressure. With the
    // curve at ten times pman, pmax = pman alone decides here, and it passes because the limits
    // count as inside.
    AddCurve("C_AT_PMAX", 2 * qN, 0, pman, {{0, big}, {2 * qN, big}});
    AddCurve("C_AT_PMIN", 2 * qN, pman, big, {{0, big}, {2 * qN, big}});
    FlatCurve("C_AT_UPPER", pman, 0, big);
    AddCurve("C_SMALL_FLOW", qN / 2, 0, big, {{0, big}, {qN / 2, big}});
    AddCurve("C_LOW_PMAX", 2 * qN, 0, pman * 0.9, {{0, big}, {2 * qN, big}});
    AddCurve("C_HIGH_PMIN", 2 * qN, pman * 1.1, big, {{0, big}, {2 * qN, big}});
    FlatCurve("C_BELOW", pman * 0.9, 0, big);
    // The third value of a point is the lower edge of the range. At 1.1 * pman it lies above the
    // working point, which gives the same text as a working point above the upper curve.
    AddCurve("C_LOWER_ABOVE", 2 * qN, 0, big, {{0, big, pman * 1.1}, {2 * qN, big, pman * 1.1}});
    // A positive text is the message number of the rejection; -1 means in neither list, as for the
    // unit without a curve.
    const struct {
        const char* unit;
        const char* curve;
        int text; // 0: proposed
    } cases[] = {
        {"U_AT_PMAX", "C_AT_PMAX", 0},          {"U_AT_PMIN", "C_AT_PMIN", 0},
        {"U_AT_UPPER", "C_AT_UPPER", 0},        {"U_SMALL_FLOW", "C_SMALL_FLOW", 24449},
        {"U_LOW_PMAX", "C_LOW_PMAX", 24450},    {"U_HIGH_PMIN", "C_HIGH_PMIN", 24638},
        {"U_BELOW", "C_BELOW", 24451},          {"U_LOWER_ABOVE", "C_LOWER_ABOVE", 24451},
        {"U_NO_CURVE", nullptr, -1},
    };
    for (const auto& c : cases)
        AddUnit(c.unit, "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", c.curve);
    ASSERT_EQ(list.Select(), 1);
    const auto proposed = Messages(CSelectPMList::eCompressorUnits, false);
    const auto rejected = Messages(CSelectPMList::eCompressorUnits, true);
    for (const auto& c : cases) {
        const QString ID = QLatin1String(c.unit);
        EXPECT_EQ(proposed.count(ID), c.text == 0 ? 1u : 0u) << c.unit;
        EXPECT_EQ(rejected.count(ID), c.text > 0 ? 1u : 0u) << c.unit;
        if (c.text > 0 && rejected.count(ID)) {
            // A size of 1 shows that no second reason was added. The listed texts have their
            // values filled in, so the comparison stops after 20 characters.
            ASSERT_EQ(rejected.at(ID).size(), 1) << c.unit;
            EXPECT_TRUE(rejected.at(ID).front().startsWith(Text(c.text).left(20))) << c.unit;
        }
    }
    // The reserve is the smaller of pmax and the curve at qN, less pman.
    CSelectedPMBase* p = list.GetFirstProductInOrder(CSelectPMList::eCompressorUnits);
    for (; p && p->GetProductIDPtr().ID != QLatin1String("U_AT_UPPER"); p = list.GetNextProductInOrder(CSelectPMList::eCompressorUnits))
        ;
    ASSERT_TRUE(p);
    // C_AT_UPPER is flat at pman and its pmax is 10 * pman, so the reserve is min(10 * pman, pman)
    // - pman = 0: a unit without reserve is still proposed.
    EXPECT_DOUBLE_EQ(p->GetValue1(), 0.0);
    EXPECT_DOUBLE_EQ(p->GetValue2(), 2 * qN);
}

TEST_F(PMUnitTest, CombinationTextsComeOnlyWithCombinedFunctions)
{
    FlatCurve("C1", 2 * pman);
    AddUnit("U_PLAIN", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C1");
    CPMInputUser& in = *list.GetpInputUser();
    in.SetDegassing(1);
    in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
    CPMWQPrefs& prefs = *in.GetPMWQPrefs();
    for (int pref : {CPMWQPrefs::ePrefDegassingEcoAuto, CPMWQPrefs::ePrefDegassingPendrik,
                     CPMWQPrefs::ePrefWaterMakeUpBreakTank})
        prefs.SetPrefValue(pref, true);
    // The requests for degassing and water make-up stand in both rounds; they turn into reasons
    // against the unit once combined functions are asked for too.
    for (bool combined : {false, true}) {
        prefs.SetPrefValue(CPMWQPrefs::ePrefCombinedFunctions, combined);
        ASSERT_EQ(list.Select(), 1);
        const auto rejected = Messages(CSelectPMList::eCompressorUnits, true);
        QStringList expected;
        if (combined)
            for (int id : {24437, 24440, 24441, 24442, 24444})
                expected << Text(id);
        // A unit that is not rejected has no entry in the map, and at() would throw for it; the
        // empty list used instead equals the expected list of the first round.
        EXPECT_EQ(rejected.count(QStringLiteral("U_PLAIN")) ? rejected.at(QStringLiteral("U_PLAIN")) : QStringList(), expected)
            << combined;
    }
}

// Units are ordered by reserve, smallest first: the curve of U_RY lies 0.5 * pman above pman, that
// of the two C units 2 * pman. The RY family keeps its place and its mark in the order but is
// skipped in the search for the cheapest, which gives 500 and not 100.
TEST_F(PMUnitTest, OrderMarksAndTheCheapestLeaveTheRyFamilyOut)
{
    FlatCurve("C_HIGH", 3 * pman);
    FlatCurve("C_LOW", 1.5 * pman);
    // The RY unit has the smallest reserve, so it leads; it is the cheapest too, but never counts.
    AddUnit("U_RY", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_RY", "C_LOW", 100);
    AddUnit("U_C_DEAR", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C_HIGH", 900);
    AddUnit("U_C_CHEAP", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C_HIGH", 500);
    // This unit has no curve, yet the variant 0x10 gets it proposed; an ordinary unit without a
    // curve lands in neither list, as U_NO_CURVE does.
    CDB_Dromel* air = AddUnit("U_AIR", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", nullptr, 0);
    air->m_iDromelVariant = 0x10;
    ASSERT_EQ(list.Select(), 1);
    QStringList order = IDsOf(CSelectPMList::eCompressorUnits);
    EXPECT_EQ(order, (QStringList{"U_RY", "U_C_CHEAP", "U_C_DEAR", "U_AIR"})) << "equal units keep ID order";
    CSelectedPMBase* first = list.GetFirstProductInOrder(CSelectPMList::eCompressorUnits);
    ASSERT_TRUE(first);
    // IsRejected reads a mark here, not a rejection: the first product in order carries eBest, the
    // ones after it eNotPriority.
    EXPECT_TRUE(first->IsRejected(CSelectedPMBase::eBest));
    EXPECT_FALSE(first->IsRejected(CSelectedPMBase::eNotPriority));
    for (CSelectedPMBase* p = list.GetNextProductInOrder(CSelectPMList::eCompressorUnits); p;
         p = list.GetNextProductInOrder(CSelectPMList::eCompressorUnits))
        EXPECT_TRUE(!p->IsRejected(CSelectedPMBase::eBest) && p->IsRejected(CSelectedPMBase::eNotPriority));
    ASSERT_TRUE(list.GetCheapestProduct(CSelectPMList::eCompressorUnits));
    EXPECT_EQ(list.GetCheapestProduct(CSelectPMList::eCompressorUnits)->GetProductIDPtr().ID, QStringLiteral("U_C_CHEAP"));
    EXPECT_EQ(list.GetCheapestPrice(CSelectPMList::eCompressorUnits), 500);
    // External air: the largest reserve and qNmax (the back-to-front walk starts with it).
    CSelectedPMBase* last = list.GetFirstProduct(CSelectPMList::eCompressorUnits);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetProductIDPtr().ID, QStringLiteral("U_AIR"));
    // With no curve to bound it, the reserve is the largest double, which sorts the unit behind
    // those with a curve.
    EXPECT_EQ(last->GetValue1(), std::numeric_limits<double>::max());
    // U_RY has a curve, C_LOW, but gets no list for the chart, so the count is 0.
    CSortedList curves;
    EXPECT_EQ(CSelectPMList::GetCompressorCurves(&curves, static_cast<const CDB_Dromel*>(catalogue.Get(QStringLiteral("U_RY")).MP)), 0);
}

TEST_F(PMUnitTest, TheSingleTankPumpsNeedALimiterOfAtMost110Degrees)
{
    FlatCurve("C1", 2 * pman);
    AddUnit("U_T", "DROMELTYPE_MELTIRO_T", "DROMELFAM_MELTIRO_T", "C1");
    AddUnit("U_MQ", "DROMELTYPE_MELTIRO_MQ", "DROMELFAM_MELTIRO_MQ", "C1");
    CPMInputUser& in = *list.GetpInputUser();
    in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_WITHPUMP_TAB"));
    // The limit is inclusive: 110.0 keeps U_T, 110.5 leaves U_MQ alone. U_T leads the list
    // although U_MQ comes first by ID, so the order does not rest on the ID here.
    for (auto [limiter, expected] : {std::pair{110.0, QStringList{"U_T", "U_MQ"}}, std::pair{110.5, QStringList{"U_MQ"}}}) {
        in.SetSafetyTempLimiter(limiter);
        ASSERT_EQ(list.Select(), 1);
        EXPECT_EQ(IDsOf(CSelectPMList::ePumpUnits), expected) << limiter;
        EXPECT_FALSE(list.HasProducts(CSelectPMList::eCompressorUnits));
    }
}

TEST_F(PMUnitTest, PreferenceAndSpaceTextsNameTheirValues)
{
    FlatCurve("C1", 2 * pman);
    CDB_Dromel* u = AddUnit("U_BIG", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C1");
    // Five conditions fail at once and five texts are expected: the evaluation goes on after the
    // first reason, and the texts come in a fixed order, preferences first, then pressure, width
    // and height.
    u->m_iNbrPumpCompressor = 1;
    u->SetPmax(250000);
    ScopedUnits metres({{PHYS_LENGTH, "m"}, {PHYS_PRESSURE, "bar"}});
    CPMInputUser& in = *list.GetpInputUser();
    in.GetPMWQPrefs()->SetPrefValue(CPMWQPrefs::ePrefRedundancyPumpCompressor, true);
    in.GetPMWQPrefs()->SetPrefValue(CPMWQPrefs::ePrefCompressorExternalAir, true);
    // Both limits undercut the unit's size as the texts show it, 0.5/0.5 m and 1.2 m high: 0.4 <
    // 0.5 and 1 < 1.2.
    in.SetMaxWidth(0.4);
    in.SetMaxHeight(1);
    ASSERT_EQ(list.Select(), 1);
    const auto rejected = Messages(CSelectPMList::eCompressorUnits, true);
    ASSERT_EQ(rejected.count(QStringLiteral("U_BIG")), 1u);
    const QStringList& texts = rejected.at(QStringLiteral("U_BIG"));
    ASSERT_EQ(texts.size(), 5) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts[0], Text(24433));
    EXPECT_EQ(texts[1], Text(24260));
    EXPECT_EQ(texts[2], Text(24446).arg(PMWithUnit(PHYS_PRESSURE, 300000), PMWithUnit(PHYS_PRESSURE, 250000)));
    EXPECT_EQ(texts[3], Text(24447).arg(QStringLiteral("0.5/0.5 m"), PMWithUnit(PHYS_LENGTH, 0.4)));
    EXPECT_EQ(texts[4], Text(24448).arg(PMWithUnit(PHYS_LENGTH, 1.2), PMWithUnit(PHYS_LENGTH, 1)));
}

TEST_F(PMUnitTest, RangeAndCurveListsForTheCharts)
{
    // Two-pump units of one range differ by their flow class (1/360 m3/s).
    AddCurve("C_MQ_A", 0.010, 0, 500000, {{0, 400000}, {0.010, 300000}});
    // The step of 1/360 m3/s is 10 m3/h: 0.010 * 360 = 3.6 and 0.0101 * 360 = 3.64 share a class,
    // 0.02 * 360 = 7.2 is in another, so MQ_C is not in the range of MQ_A.
    AddCurve("C_MQ_B", 0.0101, 0, 500000, {{0, 400000}, {0.0101, 300000}});
    AddCurve("C_MQ_C", 0.02, 0, 500000, {{0, 400000}, {0.02, 300000}});
    CDB_Dromel* a = AddUnit("MQ_A", "DROMELTYPE_MELTIRO_MQ", "DROMELFAM_MELTIRO_MQ", "C_MQ_A");
    // The weight of 40 puts MQ_B ahead of MQ_A, although it is later both by ID and in the order
    // of adding.
    AddUnit("MQ_B", "DROMELTYPE_MELTIRO_MQ", "DROMELFAM_MELTIRO_MQ", "C_MQ_B")->m_dWeight = 40;
    AddUnit("MQ_C", "DROMELTYPE_MELTIRO_MQ", "DROMELFAM_MELTIRO_MQ", "C_MQ_C");
    CSortedList range;
    ASSERT_EQ(CSelectPMList::GetPumpUnitRange(&range, a), 2);
    QStringList names;
    range.ForEach([&](const QString& text, double, void*) { names << text; });
    EXPECT_EQ(names, (QStringList{"MQ_B", "MQ_A"})) << "by weight";

    // Compressor curves: a unit of the RQW family lists its own family's curves first.
    FlatCurve("C_C2", pman);
    FlatCurve("C_C1", pman);
    FlatCurve("C_RQW", pman);
    AddUnit("D_C1", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C_C1");
    AddUnit("D_C2", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C_C2");
    // D_C2B shares the curve of D_C2, so four units give three curves: the list has one entry per
    // curve, not per unit.
    AddUnit("D_C2B", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_C", "C_C2");
    CDB_Dromel* rqw = AddUnit("D_RQW", "DROMELTYPE_DRAVANO", "DROMELFAM_DRAVANO_RQW", "C_RQW");
    const auto curveIDs = [](CSortedList& l) {
        QStringList IDs;
        l.ForEach([&](const QString& text, double, void*) { IDs << text; });
        return IDs;
    };
    CSortedList curves;
    ASSERT_EQ(CSelectPMList::GetCompressorCurves(&curves, rqw), 3);
    EXPECT_EQ(curveIDs(curves), (QStringList{"C_RQW", "C_C1", "C_C2"}));
    // The same list is passed in again and holds 3 entries afterwards, not 6, so the call does not
    // append to the old content. For a unit of the C family C_RQW moves to the end.
    ASSERT_EQ(CSelectPMList::GetCompressorCurves(&curves, static_cast<const CDB_Dromel*>(catalogue.Get(QStringLiteral("D_C2")).MP)), 3);
    EXPECT_EQ(curveIDs(curves), (QStringList{"C_C1", "C_C2", "C_RQW"}));
}

} // namespace
