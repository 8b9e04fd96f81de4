// Pipe suggestion: the pipes of a series for a design flow, the best of them, and the network's
// pick list, on hand-made series and on the shipped steel series.

#include "selection/selectpipelist.h"

#include "selection_support.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <vector>

namespace {
// Size key and pipe ID of each entry, in map order.
QStringList Entries(const CSelectPipeList& list)
{
    // Repeated keys give repeated entries, so the result shows both the order and the number of
    // pipes.
    QStringList out;
    for (const auto& [key, pipe] : list.GetPipes())
        out << QStringLiteral("%1:%2").arg(key).arg(pipe.PipeIDPtr.ID);
    return out;
}

// An absent best pipe becomes an empty string, so a test can compare IDs without a null check of
// its own.
QString BestID(const CSelectPipeList& list) { return list.GetBestPipe() ? list.GetBestPipe()->GetID() : QString(); }

// Steel bores of DN 20 to DN 65 (size keys 3 to 8 of the query catalogue).
class SteelSeries : public PipeSuggestion {
protected:
    // The bores grow with the size keys, so DN 20 has key 3, DN 32 key 5 and DN 65 key 8. The
    // expected entries below are written as key:ID from this table.
    void SetUp() override
    {
        PipeSuggestion::SetUp();
        series = AddSeries("STEEL");
        AddPipe(series, "ST_20", "DN_20", 0.0217);
        AddPipe(series, "ST_25", "DN_25", 0.0273);
        AddPipe(series, "ST_32", "DN_32", 0.036);
        AddPipe(series, "ST_40", "DN_40", 0.0419);
        AddPipe(series, "ST_50", "DN_50", 0.0531);
        AddPipe(series, "ST_65", "DN_65", 0.0689);
    }
    CTable* series = nullptr;
};

TEST_F(SteelSeries, SelectPipesKeepsThePipesInsideAllFourLimitsLargestFirst)
{
    CSelectPipeList list(&m_Water, 1);
    // At 2.5 m3/h the speeds are 0.31 m/s in DN 50, 0.50 in DN 40 and 0.68 in DN 32. DN 65 falls
    // out at 0.19 m/s as too slow, and DN 25 at about 700 Pa/m as too resistant.
    ASSERT_EQ(list.SelectPipes(series, nullptr, 2.5 * kM3h), 3);
    EXPECT_EQ(Entries(list), (QStringList{"7:ST_50", "6:ST_40", "5:ST_32"}));
    EXPECT_EQ(BestID(list), QStringLiteral("ST_32"));
    EXPECT_EQ(list.GetFlow(), 2.5 * kM3h);
    EXPECT_EQ(list.GetLastPipeSeries(), series);
    EXPECT_EQ(list.GetLastPipe(), nullptr);
    const CSelectPipe& best = list.GetBestPipeChoice();
    // Velocity is flow over bore area, with 0.785398163398 as pi/4: 6.94e-4 m3/s through 1.018e-3
    // m2 gives 0.682 m/s.
    EXPECT_NEAR(best.U, 2.5 * kM3h / (0.785398163398 * 0.036 * 0.036), 1e-12);
    EXPECT_NEAR(best.LinDp, 177.0, 1.8);
    EXPECT_FALSE(best.LinDpFlag);
    EXPECT_FALSE(best.UFlag);
    EXPECT_FALSE(best.TpFlag);

    // A second run replaces everything.
    ASSERT_EQ(list.SelectPipes(series, nullptr, 1 * kM3h), 1);
    EXPECT_EQ(Entries(list), (QStringList{"4:ST_25"}));
}

TEST_F(PipeSuggestion, OfEqualScoresTheFirstInIDOrderIsBest)
{
    // Equal bores give equal velocity and pressure drop, so the scores tie. Insertion order and
    // the largest-first list order would both put B_PIPE first, so neither of them decides the
    // tie.
    CTable* s = AddSeries("TWINS");
    AddPipe(s, "B_PIPE", "DN_32", 0.0273);
    AddPipe(s, "A_PIPE", "DN_25", 0.0273);
    CSelectPipeList list(&m_Water);
    ASSERT_EQ(list.SelectPipes(s, nullptr, 1 * kM3h), 2);
    EXPECT_EQ(BestID(list), QStringLiteral("A_PIPE"));
}

TEST_F(PipeSuggestion, EqualSizeKeysAreBothEntriesInInsertionOrder)
{
    CTable* s = AddSeries("SAME");
    AddPipe(s, "P_1", "DN_25", 0.0273);
    AddPipe(s, "P_2", "DN_25", 0.0275);
    CSelectPipeList list(&m_Water);
    // Two pipes may share a size key; the later one must not overwrite the earlier. A lookup by
    // that key then gives the one inserted first.
    ASSERT_EQ(list.SelectPipes(s, nullptr, 1 * kM3h), 2);
    EXPECT_EQ(Entries(list), (QStringList{"4:P_1", "4:P_2"}));
    CSelectPipe out;
    list.GetPipe(4, out);
    EXPECT_EQ(out.PipeIDPtr.ID, QStringLiteral("P_1"));
}

// Without a qualifying pipe the best-scored one is the only entry, but it is not "the best".
TEST_F(SteelSeries, NoQualifyingPipeLeavesTheBestRejectedAloneAndNoBest)
{
    struct Case {
        const char* name;
        const char* onlyPipe;
        double maxDp;
        const char* entry;
    } cases[] = {
        {"limit below every pipe", nullptr, 20, "4:ST_25"},
        {"only pipe failing", "ST_20", 200, "3:ST_20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rounds set the limit because the parameters outlive the round: the 20 of the first
        // case would otherwise still apply to the second.
        TechParams()->SetValue(CDS_TechnicalParameter::ePipeMaxDp, c.maxDp);
        // A null pipe means no restriction, so the whole series is walked.
        auto* only = c.onlyPipe ? static_cast<CDB_Pipe*>(m_Pipes.Get(QString::fromLatin1(c.onlyPipe)).MP) : nullptr;
        CSelectPipeList list(&m_Water);
        // The rejected pipe is counted in the return value. A result of 1 therefore does not prove
        // that a pipe qualified; callers have to ask GetBestPipe. In the first case the entry is
        // DN 25 at 130 Pa/m against a limit of 20.
        ASSERT_EQ(list.SelectPipes(series, only, 1 * kM3h), 1);
        EXPECT_EQ(Entries(list), QStringList{QString::fromLatin1(c.entry)});
        EXPECT_EQ(list.GetBestPipe(), nullptr);
        EXPECT_TRUE(list.GetBestPipeChoice().PipeIDPtr.IsEmpty());
        EXPECT_EQ(list.GetLastPipe(), only);
    }
}

TEST_F(SteelSeries, OnlyPipeRestrictsTheWalk)
{
    auto* p25 = static_cast<CDB_Pipe*>(m_Pipes.Get(QStringLiteral("ST_25")).MP);
    CSelectPipeList list(&m_Water);
    ASSERT_EQ(list.SelectPipes(series, p25, 1 * kM3h), 1);
    EXPECT_EQ(BestID(list), QStringLiteral("ST_25"));

    // A pipe of another series is not in this one: nothing at all.
    CTable* other = AddSeries("OTHER");
    // Same size and bore as ST_25, so only its membership of the other series can exclude it.
    // Unlike a pipe that fails the limits, it does not even become a fallback entry.
    CDB_Pipe* stranger = AddPipe(other, "OT_25", "DN_25", 0.0273);
    EXPECT_EQ(list.SelectPipes(series, stranger, 1 * kM3h), 0);
}

TEST_F(SteelSeries, TargetVelocityCountsWhenPipeVtargUsedIsSet)
{
    // The target alone changes nothing while the switch is unset; the first run still scores by
    // pressure drop.
    TechParams()->SetValue(CDS_TechnicalParameter::ePipeTargVel, 0.45);
    CSelectPipeList list(&m_Water);
    list.SelectPipes(series, nullptr, 2.5 * kM3h);
    EXPECT_EQ(BestID(list), QStringLiteral("ST_32")) << "nearest the target Dp";

    // With the switch set, distance to 0.45 m/s decides: DN 40 is off by 0.05, DN 50 by 0.14 and
    // DN 32 by 0.23.
    TechParams()->SetValue(CDS_TechnicalParameter::ePipeVtargUsed, 1);
    list.SelectPipes(series, nullptr, 2.5 * kM3h);
    EXPECT_EQ(BestID(list), QStringLiteral("ST_40")) << "0.50 m/s against 0.68 m/s of DN 32";
}

TEST_F(SteelSeries, GetPipeTakesTheLargestKeyNotAboveElseTheSmallest)
{
    CSelectPipeList list(&m_Water);
    ASSERT_EQ(list.SelectPipes(series, nullptr, 2.5 * kM3h), 3);
    // The list holds keys 5, 6 and 7. Key 1 lies below them all and falls back to the smallest,
    // while 99 takes the largest.
    const std::pair<int, const char*> cases[] = {{1, "ST_32"}, {5, "ST_32"}, {6, "ST_40"}, {7, "ST_50"}, {99, "ST_50"}};
    for (const auto& [key, ID] : cases) {
        CSelectPipe out;
        list.GetPipe(key, out);
        EXPECT_EQ(out.PipeIDPtr.ID, QString::fromLatin1(ID)) << key;
        // A positive pressure drop shows that the computed values come along with the ID.
        EXPECT_GT(out.LinDp, 0) << key;
    }
}

TEST_F(SteelSeries, GetBestPipesGivesTheSmallestAndLargestEntry)
{
    CSelectPipeList list(&m_Water);
    IDPTR smallest, largest;
    // Stale IDs prove that the call clears its outputs when the list is still empty. It returns
    // true even then, so the caller must test the IDs and not the result.
    smallest.SetID(QStringLiteral("STALE"));
    largest.SetID(QStringLiteral("STALE"));
    EXPECT_TRUE(list.GetBestPipes(&smallest, &largest));
    EXPECT_TRUE(smallest.IsEmpty());
    EXPECT_TRUE(largest.IsEmpty());

    list.SelectPipes(series, nullptr, 2.5 * kM3h);
    // Either output may be null when the caller wants only the other one.
    EXPECT_TRUE(list.GetBestPipes(&smallest, nullptr));
    EXPECT_EQ(smallest.ID, QStringLiteral("ST_32"));
    EXPECT_EQ(list.GetLargestPipe().ID, QStringLiteral("ST_50"));
    EXPECT_EQ(list.GetSmallestPipe().ID, QStringLiteral("ST_32"));
}

TEST_F(SteelSeries, BadInputGivesNoPipe)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, negative and non-finite flows must end with an empty list, without the fallback entry
    // that a merely unsuitable pipe gets.
    for (double q : {0.0, -1 * kM3h, nan, inf}) {
        CSelectPipeList list(&m_Water);
        EXPECT_EQ(list.SelectPipes(series, nullptr, q), 0) << q;
        EXPECT_TRUE(list.GetPipes().empty());
    }
    // A list may be built without a fluid; the selection is what refuses to run.
    CSelectPipeList noFluid(nullptr);
    EXPECT_EQ(noFluid.SelectPipes(series, nullptr, 1 * kM3h), 0);
    CSelectPipeList list(&m_Water);
    EXPECT_EQ(list.SelectPipes(nullptr, nullptr, 1 * kM3h), 0);

    // A pipe without bore is never suggested, not even as the only one.
    CTable* bad = AddSeries("NOBORE");
    AddPipe(bad, "NB_25", "DN_25", 0);
    // The area depends on the square of the bore, so -0.036 would give the same plausible velocity
    // as 0.036. The sign has to be checked for itself.
    AddPipe(bad, "NB_32", "DN_32", -0.036);
    EXPECT_EQ(list.SelectPipes(bad, nullptr, 1 * kM3h), 0);

    // No technical parameters in the project.
    IDPTR tp = m_Project.Get(QStringLiteral("PARAM_TECH"));
    // Kept for last, since the fixture's project has no parameters from here on and no later
    // selection in this test could succeed.
    ASSERT_TRUE(m_Project.DeleteObject(tp, true));
    EXPECT_EQ(list.SelectPipes(series, nullptr, 1 * kM3h), 0);
    EXPECT_EQ(list.GetpTechParam(), nullptr);
}

// The pick list: best pipe first written, then its neighbours, largest bore first.
TEST_F(SteelSeries, FillPipeListForHMTakesTheBestAndItsNeighbours)
{
    // The count goes in as the number of records wanted and comes back as the number written. The
    // fields above and below are how many larger and smaller neighbours to add. Neighbours need
    // not meet the limits: DN 25 is listed although it was rejected at this flow.
    struct Case {
        const char* name;
        size_t arraySize;
        int count, above, below;
        int countAfter;
        QStringList pipes;
    } cases[] = {
        {"network: one record", 1, 1, 0, 0, 1, {"ST_32"}},
        {"both neighbours 0", 32, 32, 0, 0, 1, {"ST_32"}},
        {"two above, two below", 32, 32, 2, 2, 5, {"ST_50", "ST_40", "ST_32", "ST_25", "ST_20"}},
        {"one above only", 32, 32, 1, 0, 2, {"ST_40", "ST_32"}},
        {"array smaller than the count", 3, 32, 2, 2, 3, {"ST_32", "ST_25", "ST_20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With three slots the best pipe takes one and the two smaller neighbours fill the rest,
        // so the larger ones are dropped. The records are in bore order on return, whatever order
        // they were written in.
        std::vector<PipeData> records(c.arraySize);
        int count = c.count;
        const IDPTR best =
            CSelectPipeList::FillPipeListForHM(records, count, m_Water, 2.5 * kM3h, QStringLiteral("STEEL"), c.above, c.below);
        EXPECT_EQ(best.ID, QStringLiteral("ST_32"));
        ASSERT_EQ(count, c.countAfter);
        QStringList got;
        for (int i = 0; i < count; ++i)
            got << records[size_t(i)].PipeIDPtr.ID;
        EXPECT_EQ(got, c.pipes);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(records[size_t(i)].PipeFamIDPtr.ID, QStringLiteral("STEEL"));
    }
}

TEST_F(SteelSeries, FillPipeListForHMFlagsTheBestRecord)
{
    // A competing best misses only minima; without one the widest pipe stands in, flagged
    // against both ends of the limits.
    const struct {
        // At 0.3 m3/h DN 20 has enough pressure drop but is too slow, so only the velocity flag is
        // set. At 0.1 both values are too low. At 30 even DN 65 runs at 2.24 m/s, above the
        // maximum, and every smaller bore is faster still.
        double flow;
        const char* best;
        bool linDpFlag, uFlag;
    } cases[] = {
        {1, "ST_25", false, false},  // 130 Pa/m, 0.48 m/s
        {0.3, "ST_20", false, true}, // 47 Pa/m, 0.23 m/s
        {0.1, "ST_20", true, true},  // 5 Pa/m, 0.08 m/s
        {30, "ST_65", true, true},   // nothing at or below 200 Pa/m and 2 m/s
    };
    for (const auto& c : cases) {
        std::vector<PipeData> records(1);
        int count = 1;
        const IDPTR best =
            CSelectPipeList::FillPipeListForHM(records, count, m_Water, c.flow * kM3h, QStringLiteral("STEEL"), 0, 0);
        EXPECT_EQ(best.ID, QString::fromLatin1(c.best)) << c.flow;
        EXPECT_EQ(records[0].PipeIDPtr.ID, QString::fromLatin1(c.best)) << c.flow;
        EXPECT_EQ(records[0].LinDpFlag, c.linDpFlag) << c.flow;
        EXPECT_EQ(records[0].UFlag, c.uFlag) << c.flow;
        EXPECT_EQ(count, 1);
    }
}

TEST_F(SteelSeries, FillPipeListForHMWithoutSeriesOrPipeGivesNothing)
{
    // The series exists but has no pipes, which must end the same way as an unknown or blank
    // series ID.
    AddSeries("EMPTY");
    for (const char* ID : {"", "NO_SUCH_SERIES", "EMPTY"}) {
        std::vector<PipeData> records(4);
        // A marker value: on failure the records stay as they were and only the count drops to 0,
        // so callers must read the count before the array.
        records[0].LinDp = 42;
        int count = 4;
        const IDPTR best = CSelectPipeList::FillPipeListForHM(records, count, m_Water, 1 * kM3h, QString::fromLatin1(ID), 2, 2);
        EXPECT_TRUE(best.IsEmpty()) << ID;
        EXPECT_EQ(count, 0) << ID;
        EXPECT_EQ(records[0].LinDp, 42) << ID;
    }
}

// Opposite senses: the pick list tells a pipe that takes the temperature, the suggestion one that
// does not.
TEST_F(SteelSeries, TemperatureFlagsHaveOppositeSenses)
{
    for (double t : {20.0, 130.0}) {
        // The temperature is set on a copy, which leaves the fixture's water as it was.
        CWaterChar fluid = m_Water;
        fluid.SetTemp(t);
        CSelectPipeList list(&fluid);
        list.SelectPipes(series, nullptr, 1 * kM3h);
        std::vector<PipeData> records(1);
        int count = 1;
        CSelectPipeList::FillPipeListForHM(records, count, fluid, 1 * kM3h, QStringLiteral("STEEL"), 0, 0);
        // The expected boundary is 120 degrees. At 20 the choice has false and the record true; at
        // 130 both turn round. Copying the flag from one structure to the other would invert its
        // meaning.
        EXPECT_EQ(list.GetBestPipeChoice().TpFlag, t > 120) << t;
        EXPECT_EQ(records[0].TpFlag, t <= 120) << t;
    }
}

TEST_F(SteelSeries, ComputePipeDataFlagsValuesOutsideTheLimits)
{
    auto* p25 = static_cast<CDB_Pipe*>(m_Pipes.Get(QStringLiteral("ST_25")).MP);
    // In DN 25, 0.2 m3/h gives 0.09 m/s and misses both minima. At 2.5 the 1.19 m/s is acceptable,
    // but the pressure drop exceeds its maximum, so one flag is set without the other.
    const struct {
        double flow;
        bool linDpFlag, uFlag;
    } cases[] = {{1, false, false}, {0.2, true, true}, {2.5, true, false}};
    for (const auto& c : cases) {
        PipeData r;
        CSelectPipeList::ComputePipeData(r, m_Water, c.flow * kM3h, p25);
        EXPECT_EQ(r.PipeIDPtr.ID, QStringLiteral("ST_25"));
        EXPECT_EQ(r.PipeFamIDPtr.ID, QStringLiteral("STEEL"));
        EXPECT_EQ(r.PipeDnKey, 4u);
        EXPECT_NEAR(r.U, c.flow * kM3h / (0.785398163398 * 0.0273 * 0.0273), 1e-12);
        EXPECT_EQ(r.LinDpFlag, c.linDpFlag) << c.flow;
        EXPECT_EQ(r.UFlag, c.uFlag) << c.flow;
        EXPECT_TRUE(r.TpFlag);
    }
    PipeData untouched;
    // A null pipe leaves the record alone instead of resetting it.
    untouched.LinDp = 5;
    CSelectPipeList::ComputePipeData(untouched, m_Water, 1 * kM3h, nullptr);
    EXPECT_EQ(untouched.LinDp, 5);
}

TEST(PipeDataSort, SortByDiameterPutsTheLargestBoreFirst)
{
    const std::vector<std::vector<double>> cases = {
        {}, {0.02}, {0.02, 0.05}, {0.05, 0.02, 0.03, 0.03, 0.01, 0.08, 0.02}, {0.1, 0.09, 0.08, 0.07}, {0.01, 0.02, 0.03, 0.04, 0.05}};
    for (const auto& diameters : cases) {
        std::vector<PipeData> records(diameters.size());
        for (size_t i = 0; i < diameters.size(); ++i)
            records[i].PipeDi = diameters[i];
        // Both bounds are inclusive, so an empty array passes 0 and -1. The size is cast before
        // the subtraction because an unsigned 0 minus 1 would wrap around.
        CSelectPipeList::SortByDiameter(records, 0, int(records.size()) - 1);
        std::vector<double> got;
        for (const PipeData& r : records)
            got.push_back(r.PipeDi);
        std::vector<double> want = diameters;
        // Only bore values are compared, so the relative order of records with equal bores, such
        // as the two of 0.03, is not fixed by this test.
        std::sort(want.begin(), want.end(), std::greater<double>());
        EXPECT_EQ(got, want);
    }
}

TEST_F(ShippedPipes, SteelSeriesSuggestionsForTwoFlows)
{
    struct Expected {
        const char* ID;
        double linDp, u;
    };
    struct Case {
        double flow;
        std::vector<Expected> pipes;
        const char* best;
    } cases[] = {
        {2.5, {{"STEEL_GEN_50", 26.5, 0.314}, {"STEEL_GEN_40", 84, 0.504}, {"STEEL_GEN_32", 177, 0.682}}, "STEEL_GEN_32"},
        {1.0, {{"STEEL_GEN_25", 130, 0.475}}, "STEEL_GEN_25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        CSelectPipeList list(&water, 1);
        // Stops the test on a wrong count, because the loop below indexes the expected pipes by
        // position and would run past their end.
        ASSERT_EQ(list.SelectPipes(series, nullptr, c.flow * kM3h), int(c.pipes.size()));
        size_t i = 0;
        for (const auto& [key, pipe] : list.GetPipes()) {
            const Expected& e = c.pipes[i++];
            EXPECT_EQ(pipe.PipeIDPtr.ID, QString::fromLatin1(e.ID));
            // The tolerance is one percent of each expected value, for example 1.77 Pa/m around
            // 177.
            EXPECT_NEAR(pipe.LinDp, e.linDp, e.linDp * 0.01) << e.ID;
            EXPECT_NEAR(pipe.U, e.u, e.u * 0.01) << e.ID;
            std::cout << "[ answer ] " << c.flow << " m3/h of water at 20 degC in " << e.ID << ": " << pipe.LinDp
                      << " Pa/m, " << pipe.U << " m/s\n";
        }
        EXPECT_EQ(BestID(list), QString::fromLatin1(c.best));
    }
}

TEST_F(ShippedPipes, PickListOfFiveAroundTheBest)
{
    // There is room for far more than five records, so the two neighbour counts set the length
    // here and not the array.
    std::vector<PipeData> records(32);
    int count = 32;
    const IDPTR best = CSelectPipeList::FillPipeListForHM(records, count, water, 2.5 * kM3h, QStringLiteral("STEEL_GEN"), 2, 2);
    EXPECT_EQ(best.ID, QStringLiteral("STEEL_GEN_32"));
    ASSERT_EQ(count, 5);
    QStringList got;
    for (int i = 0; i < count; ++i)
        got << records[size_t(i)].PipeIDPtr.ID;
    EXPECT_EQ(got, (QStringList{"STEEL_GEN_50", "STEEL_GEN_40", "STEEL_GEN_32", "STEEL_GEN_25", "STEEL_GEN_20"}));
    // Largest bore first with two pipes above puts the best, DN 32, at index 2 and the next
    // smaller, DN 25, at index 3. That neighbour stays in the list despite its pressure drop; the
    // flag is what tells the user.
    EXPECT_TRUE(records[2].TpFlag);
    EXPECT_TRUE(records[3].LinDpFlag) << "DN 25 at about 700 Pa/m";
}
} // namespace
