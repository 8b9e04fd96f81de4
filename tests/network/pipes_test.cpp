// Pipe segments: pipe resolution, linear pressure drop and limits, the best pipe, the setters and
// their notifications, copy and equality, and the stored record.

#include "network_support.h"
#include "network/compute/sizinghelpers.h"
#include "project/techparam.h"

#include <cmath>
#include <vector>

using namespace network_test;

namespace {
// A module that records what its components tell it.
class SpyModule : public CDS_HydroMod {
public:
    using CDS_HydroMod::CDS_HydroMod;
    // Only records and does not call the base class, so the module's own reaction to a change does
    // not run here. Both vectors grow by one per call. The setter test later clears events alone,
    // so from then on their indexes no longer match.
    void OnComponentChanged(ChangeEvent event, void* pComponent) override
    {
        events.push_back(event);
        components.push_back(pComponent);
    }
    std::vector<ChangeEvent> events;
    std::vector<void*> components;
};

// Colebrook-White by fixed-point steps on x = 1/sqrt(lambda) with the roughness term (k/d)/3.71
// of the program's pipe formula; Darcy-Weisbach lambda/d rho v^2/2.
double ColebrookLinDp(double q, double d, double k, double rho, double nu)
{
    // Mean velocity is the flow over the circular area. For 0.5 m3/h and d = 0.0217 m that is
    // 1.3889e-4 / 3.6984e-4 = 0.37554 m/s.
    const double v = q / (M_PI / 4 * d * d);
    const double re = v * d / nu;
    // The start value 3 stands for lambda = 1/9. Near a given x one step shrinks the error to less
    // than 0.87/x of its size, about 0.29 at x = 3, so 200 steps are far more than double
    // precision needs.
    double x = 3;
    for (int i = 0; i < 200; ++i)
        x = -2 * std::log10(k / d / 3.71 + 2.51 * x / re);
    // 1/(x*x) turns x back into lambda. The length is left out, so the result is a pressure drop
    // per metre.
    return 1 / (x * x) / d * rho * v * v / 2;
}

// The segment record as written: version, pipe, length, flow, place, best pipe, entries, then
// the fields of versions 2 and 3.
struct RecordBytes {
    CBinOStream out;
    // Writes the head that the three versions share. The stream carries no field names, so the
    // order and width of these writes are the format itself; a changed order here would test
    // another record.
    explicit RecordBytes(quint8 version, const char* pipe, double length = 12, double q = 1e-4, int place = ePipePrim,
                         const char* best = "")
    {
        out.WriteU8(version);
        WriteBinString(out, QLatin1String(pipe));
        out.WriteDouble(length);
        out.WriteDouble(q);
        out.WriteI32(place);
        WriteBinString(out, QLatin1String(best));
    }
    // Writes the count alone. The caller must chain as many Entry calls as it announces, unless
    // the record is meant to be broken.
    RecordBytes& Entries(int count)
    {
        out.WriteI32(count);
        return *this;
    }
    // The number of values must suit the kind, because nothing in the record announces it. The
    // tests pass none for eSingProduct, one for eSingDp and eSingPipeLength, and two for eSingZeta
    // and eSingRefPoint.
    RecordBytes& Entry(qint16 key, const char* description, int kind, std::vector<double> values, const char* ID)
    {
        out.WriteI16(key);
        WriteBinString(out, QLatin1String(description));
        out.WriteI32(kind);
        for (double v : values)
            out.WriteDouble(v);
        WriteBinString(out, QLatin1String(ID));
        return *this;
    }
    // Must follow the last entry and come before V3. An empty diversity ID is still written as a
    // field, which is not the same as a version 1 record that lacks the field.
    RecordBytes& V2(const char* diversity, double totalQ)
    {
        WriteBinString(out, QLatin1String(diversity));
        out.WriteDouble(totalQ);
        return *this;
    }
    RecordBytes& V3(bool diversityApplied)
    {
        out.WriteU8(diversityApplied ? 1 : 0);
        return *this;
    }
    // Made from the bytes written so far, so the chain of fields has to be finished before this
    // call.
    CBinIStream Stream() { return CBinIStream(out.Data()); }
};
} // namespace

TEST_F(PipeTest, LinDpIsDarcyColebrookRecomputedOnEveryCall)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* p = hm->GetpCircuitPipe();
    const double q = 0.5 / 3600;
    Load(p, PipeRef("STEEL_GEN_20"), q);
    p->SetLength(12, false);
    // Diameter and roughness are given as plain numbers instead of being read from the pipe, so
    // the reference value does not depend on the lookup under test.
    const double expected = ColebrookLinDp(q, 0.0217, 4.5e-5, kRho, kNu);
    // Pins the reference formula to a known number first; otherwise an error in the helper could
    // not be told from one in the segment.
    EXPECT_NEAR(expected, 114.86, 0.01);
    EXPECT_NEAR(p->GetLinDp(), expected, expected * 1e-7);
    EXPECT_NEAR(p->GetVelocity(), 0.37554, 1e-5);
    // The total is the linear drop times length times the safety factor, here 1.05 before the
    // project changes it: 114.86 * 12 * 1.05 is about 1447 Pa. With 1.2, further down, it is about
    // 1654 Pa.
    EXPECT_NEAR(p->GetPipeDp(), expected * 12 * 1.05, 1e-6);
    EXPECT_NEAR(p->GetVelocityAt(2 * q), 2 * 0.37554, 2e-5);

    // A denser fluid is felt at the next call, without a new flow.
    auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PROJ_WC")).MP);
    wc->SetDens(2 * kRho);
    // The drop is proportional to the density at an equal friction factor, so twice the density
    // gives about twice the drop; 1.9 leaves some margin.
    EXPECT_GT(p->GetLinDp(), 1.9 * expected);
    // The safety factor check below compares with expected, which was computed for kRho, so the
    // density has to be back at that value.
    wc->SetDens(kRho);

    // The project's safety factor.
    m_Project.GetpPrjParams()->SetSafetyFactor(1.2);
    EXPECT_NEAR(p->GetPipeDp(), expected * 12 * 1.2, 1e-6);
}

TEST_F(PipeTest, MissingDataGivesZero)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* p = hm->GetpCircuitPipe();
    struct Case {
        const char* name;
        IDPTR pipe;
        double q;
    } cases[] = {
        {"no pipe", IDPTR(), 1e-4},
        {"no flow", PipeRef("STEEL_GEN_20"), 0},
        {"negative flow", PipeRef("STEEL_GEN_20"), -1e-4},
        {"pipe not in the user pipe database", FollowRef(QStringLiteral("NOT_THERE"), &m_Pipes), 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one segment, so the reference is emptied before each load and nothing is
        // left of the pipe from the case before.
        p->SetIDPtr(IDPTR(), false);
        Load(p, c.pipe, c.q);
        p->SetLength(10, false);
        EXPECT_EQ(p->GetLinDp(), 0.0);
        EXPECT_EQ(p->GetVelocity(), 0.0);
        EXPECT_EQ(p->GetPipeDp(), 0.0);
        EXPECT_EQ(p->GetVelocityAt(c.q), 0.0);
    }
    // The last case is still in place here. A reference to an unknown pipe keeps its ID although
    // no pipe is defined, so the name is not lost to the user.
    EXPECT_FALSE(p->IsPipeDefined());
    EXPECT_EQ(p->GetIDPtr().ID, QStringLiteral("NOT_THERE"));
}

TEST_F(PipeTest, StalePipeReferenceIsLookedUpAgain)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* p = hm->GetpCircuitPipe();
    p->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
    // Asking for the series while the pipe exists shows that the reference worked, so the nullptr
    // at the end is a real change.
    EXPECT_EQ(p->GetPipeSerie(), Series("STEEL_GEN"));
    // The pipe leaves the database: the segment forgets it instead of following a dead pointer.
    IDPTR ref = PipeRef("STEEL_GEN_20");
    ASSERT_TRUE(m_Pipes.DeleteObject(ref, true));
    EXPECT_FALSE(p->IsPipeDefined());
    EXPECT_TRUE(p->GetIDPtr().IsEmpty());
    EXPECT_EQ(p->GetPipeSerie(), nullptr);
}

TEST_F(PipeTest, LimitChecksIncludeTheirBounds)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* p = hm->GetpCircuitPipe();
    Load(p, PipeRef("STEEL_GEN_20"), 0.5 / 3600);
    const double linDp = p->GetLinDp(), v = p->GetVelocity();
    CDS_TechnicalParameter* tp = hm->GetpTechParams();
    ASSERT_TRUE(tp);
    EXPECT_TRUE(p->IsLinDpOk()); // the defaults 10 to 200 Pa/m, 0.3 to 2 m/s
    EXPECT_TRUE(p->IsVelocityOk());
    // The segment's own results serve as limits. The first two rows put them exactly on the lower
    // and upper bounds, which must pass. The last two move a bound 0.1 % past the result: with
    // 0.37554 m/s the minimum becomes 0.37592 and the maximum 0.37516, and both checks must fail.
    struct Case {
        double minDp, maxDp, minV, maxV;
        bool dpOk, vOk;
    } cases[] = {
        {linDp, 200, v, 2, true, true},
        {10, linDp, 0.3, v, true, true},
        {linDp * 1.001, 200, v * 1.001, 2, false, false},
        {10, linDp * 0.999, 0.3, v * 0.999, false, false},
    };
    for (const Case& c : cases) {
        tp->SetValue(CDS_TechnicalParameter::ePipeMinDp, c.minDp);
        tp->SetValue(CDS_TechnicalParameter::ePipeMaxDp, c.maxDp);
        tp->SetValue(CDS_TechnicalParameter::ePipeMinVel, c.minV);
        tp->SetValue(CDS_TechnicalParameter::ePipeMaxVel, c.maxV);
        EXPECT_EQ(p->IsLinDpOk(), c.dpOk) << c.minDp << " " << c.maxDp;
        EXPECT_EQ(p->IsVelocityOk(), c.vOk) << c.minV << " " << c.maxV;
    }
}

TEST_F(PipeTest, SelectBestPipeFindsTheSeriesAndNeverSetsThePipe)
{
    CDS_TechnicalParameter* tp = CKelDatastruct::GetpTechParams(&m_Project);
    ASSERT_TRUE(tp);
    tp->SetText(CDS_TechnicalParameter::eDefaultPipeSerieID, QStringLiteral("COPPER"));
    CPrjParams* defaults = m_Project.GetpPrjParams()->GetpPrjParams();
    // The place decides which project default counts: ePipePrim takes the circuit series,
    // ePipeDistS the supply series. If that default is empty or its series is hidden, the
    // technical default COPPER is used, as the first and last rows show.
    struct Case {
        const char* name;
        int place;
        const char* circuitDefault;
        const char* supplyDefault;
        bool hidden;
        const char* series;
    } cases[] = {
        {"technical default", ePipePrim, "", "", false, "COPPER"},
        {"project's circuit series", ePipePrim, "PEX_S5", "STEEL_GEN", false, "PEX_S5"},
        {"project's supply series", ePipeDistS, "PEX_S5", "STEEL_GEN", false, "STEEL_GEN"},
        {"hidden project series", ePipePrim, "PEX_S5", "", true, "COPPER"},
    };
    int pos = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults and the hidden mark belong to the project and the database, which the
        // rounds share. They are therefore written in each round, also when empty or false, or a
        // former case would decide the result.
        defaults->SetID(CPrjParams::PipeCircSerieID, QLatin1String(c.circuitDefault));
        defaults->SetID(CPrjParams::PipeDistSupplySerieID, QLatin1String(c.supplyDefault));
        Series("PEX_S5")->SetHidden(c.hidden);
        CDS_HydroMod* hm = Circuit(nullptr, pos++);
        CPipes* p = c.place == ePipePrim ? hm->GetpCircuitPipe() : hm->GetpDistrSupplyPipe();
        // The defaults are tested on a segment that has no pipe yet, which is why each case takes
        // a new module at its own position.
        ASSERT_FALSE(p->IsPipeDefined());
        const IDPTR best = p->SelectBestPipe(0.5 / 3600);
        ASSERT_TRUE(p->GetPipeSerie());
        EXPECT_EQ(p->GetPipeSerie()->GetID(), QLatin1String(c.series));
        EXPECT_FALSE(best.IsEmpty());
        EXPECT_EQ(best.ID, p->GetBestPipeIDPtr().ID);
        EXPECT_TRUE(p->IsBestPipe(best.MP));
        EXPECT_EQ(best.PP, p->GetPipeSerie());
        // The series' first pipe came with the series; the best pipe is only proposed.
        EXPECT_EQ(p->GetIDPtr().ID, p->GetPipeSerie()->GetFirst().ID);
        // Without a positive flow there is nothing to size for, and the call returns an empty
        // reference.
        EXPECT_TRUE(p->SelectBestPipe(0).IsEmpty());
        EXPECT_TRUE(p->SelectBestPipe(-1).IsEmpty());
    }
}

// During a computation the suggestion is kept per series, flow and fluid: segments of three
// series asked for the same flows in turn each get what their own series suggests alone.
TEST_F(PipeTest, PipeSuggestionKeptDuringARunIsThatOfItsOwnSeries)
{
    const char* pipes[] = {"COPPER_18", "PEX_S5_20", "STEEL_GEN_20"};
    const double flows[] = {0.2 / 3600, 0.5 / 3600, 2.0 / 3600};
    std::vector<CPipes*> segments;
    int pos = 1;
    for (const char* pipe : pipes) {
        CPipes* p = Circuit(nullptr, pos++)->GetpCircuitPipe();
        p->SetIDPtr(PipeRef(pipe), false);
        ASSERT_TRUE(p->GetPipeSerie()) << pipe;
        segments.push_back(p);
    }
    std::vector<QString> alone;
    // Flow is the outer loop and segment the inner one, so indexes 0 to 2 hold the three series at
    // the first flow, and index 3 holds the first series at the second flow.
    for (double q : flows)
        for (CPipes* p : segments)
            alone.push_back(p->SelectBestPipe(q).ID);
    // These guards give the test its force. Entries 0 and 1 differ by series, entries 0 and 3 by
    // flow; if either pair were equal, a suggestion kept under too coarse a key could pass
    // unnoticed.
    ASSERT_NE(alone[0], alone[1]);
    ASSERT_NE(alone[0], alone[3]);
    // Lives until the end of the test. The values in alone were collected before it exists, so
    // they serve as the reference for the calls made within the run.
    const sizing::RunMemoScope run;
    // The second round repeats the same questions, so it meets suggestions kept from the first.
    // The index restarts at 0 and follows the same loop order in which alone was filled.
    for (int round = 0; round < 2; ++round) {
        size_t i = 0;
        for (double q : flows)
            for (CPipes* p : segments)
                EXPECT_EQ(p->SelectBestPipe(q).ID, alone[i++]) << round << " " << i;
    }
}

TEST_F(PipeTest, LockedSegmentGetsItsOwnPipeBack)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* p = hm->GetpCircuitPipe();
    p->SetIDPtr(PipeRef("STEEL_GEN_10"), false);
    p->SetLock(true, false);
    ASSERT_TRUE(p->IsLocked());
    // With the lock set, the returned reference and the stored pipe both stay DN 10, while the
    // suggestion is still computed and kept apart as the best pipe. A caller may thus apply the
    // result without undoing the lock.
    const IDPTR result = p->SelectBestPipe(0.5 / 3600);
    EXPECT_EQ(result.ID, QStringLiteral("STEEL_GEN_10"));
    EXPECT_EQ(p->GetIDPtr().ID, QStringLiteral("STEEL_GEN_10"));
    // 0.5 m3/h in steel: DN 20 is the pipe nearest the targets within the limits.
    EXPECT_EQ(p->GetBestPipeIDPtr().ID, QStringLiteral("STEEL_GEN_20"));
}

TEST_F(PipeTest, ModulePipesAreForcedToSteelUnlessLocked)
{
    // The steel column shows the rule: the secondary pipe of 2WINJ and the circuit pipe of DC_BV
    // change to STEEL_GEN. A lock prevents it, and the circuit pipe of 2WINJ and the distribution
    // supply pipe keep their series.
    struct Case {
        const char* name;
        const char* scheme;
        int place;
        bool lock;
        bool steel;
    } cases[] = {
        {"secondary pipe of an injection module", "2WINJ", ePipeSec, false, true},
        {"locked secondary pipe", "2WINJ", ePipeSec, true, false},
        {"circuit pipe of a direct module", "DC_BV", ePipePrim, false, true},
        {"circuit pipe of an injection module", "2WINJ", ePipePrim, false, false},
        {"distribution supply pipe of a module", "DC_BV", ePipeDistS, false, false},
    };
    int pos = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDS_HydroMod* hm = Add(nullptr, pos++);
        hm->SetSchemeID(QLatin1String(c.scheme));
        hm->SetModule(true);
        hm->CreatePipes(false, ePipePrim | ePipeDistS | ePipeSec);
        CPipes* p = c.place == ePipeSec    ? hm->GetpSecondaryPipe()
                    : c.place == ePipePrim ? hm->GetpCircuitPipe()
                                           : hm->GetpDistrSupplyPipe();
        ASSERT_TRUE(p);
        // Starting from copper means that STEEL_GEN after the call can only come from the forced
        // change, not from the pipe that was set.
        p->SetIDPtr(PipeRef("COPPER_18"), false);
        if (c.lock)
            p->SetLock(true, false);
        p->SelectBestPipe(0.5 / 3600);
        EXPECT_EQ(p->GetPipeSerie() == Series("STEEL_GEN"), c.steel);
    }
}

TEST_F(PipeTest, SettersMarkAndNotifyAsTheyShould)
{
    // The spy stands on its own and is not added to the piping. The pipe pointers taken from it
    // are used only while it lives.
    SpyModule hm(&m_Project, QStringLiteral("SPY"));
    hm.SetInitialized(true);
    hm.SetModule(false);
    hm.CreatePipes(false, ePipePrim | ePipeDistS);
    CPipes* p = hm.GetpCircuitPipe();
    CPipes* dist = hm.GetpDistrSupplyPipe();

    p->SetIDPtr(PipeRef("STEEL_GEN_20"), true);
    p->SetIDPtr(PipeRef("STEEL_GEN_20"), true); // unchanged, still told
    EXPECT_EQ(hm.events, (std::vector<ChangeEvent>{ecePipeSize, ecePipeSize}));
    EXPECT_EQ(hm.components.back(), static_cast<void*>(p));

    hm.events.clear();
    p->SetLength(5, true);
    m_Project.ResetChanged();
    // Setting the same length again neither marks the project nor notifies, so a single event
    // remains from two calls. This differs from SetIDPtr above, which notifies even for an
    // unchanged pipe.
    p->SetLength(5, true);
    EXPECT_FALSE(m_Project.IsChanged());
    EXPECT_EQ(hm.events, (std::vector<ChangeEvent>{ecePipeLength}));

    // Diversity applies to the distribution places only.
    p->SetDiversityApplied(true);
    dist->SetDiversityApplied(true);
    EXPECT_FALSE(p->IsDiversityApplied());
    EXPECT_TRUE(dist->IsDiversityApplied());

    // A series change takes its first pipe and clears the circuit pipe's lock, from any place.
    hm.events.clear();
    hm.SetLock(ePipePrim, true);
    // None of the three may change anything: a null table, the series the pipe already has, and
    // PIPE_TAB. A missing check would show as an event or a lost lock. The cast on nullptr gives
    // the list one element type, without which it would not compile.
    for (CTable* same : {static_cast<CTable*>(nullptr), Series("STEEL_GEN"), Series("PIPE_TAB")})
        p->SetPipeSerie(same, true);
    EXPECT_TRUE(hm.events.empty());
    EXPECT_TRUE(hm.IsLocked(ePipePrim));
    // The call goes to the distribution pipe, yet the lock checked afterwards is that of the
    // circuit pipe.
    dist->SetPipeSerie(Series("COPPER"), true);
    EXPECT_EQ(dist->GetIDPtr().ID, Series("COPPER")->GetFirst().ID);
    EXPECT_FALSE(hm.IsLocked(ePipePrim));
    EXPECT_EQ(hm.events, (std::vector<ChangeEvent>{ecePipeSerie}));
}

TEST_F(PipeTest, UsesPipeLooksAtThePipeAndTheEquivalentLengths)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* p = hm->GetpCircuitPipe();
    p->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
    p->AddSingularityInput(PipeRef("COPPER_18"), QStringLiteral("bypass"), 2);
    // The first argument asks for a series and the second for a pipe; the other one stays empty.
    // COPPER_18 and its series COPPER are found only through the equivalent length entry, since
    // the segment itself is STEEL_GEN_20.
    EXPECT_TRUE(p->UsesPipe(IDPTR(), PipeRef("STEEL_GEN_20")));
    EXPECT_TRUE(p->UsesPipe(IDPTR(), PipeRef("COPPER_18")));
    EXPECT_FALSE(p->UsesPipe(IDPTR(), PipeRef("STEEL_GEN_25")));
    EXPECT_TRUE(p->UsesPipe(PipeRef("STEEL_GEN"), IDPTR()));
    EXPECT_TRUE(p->UsesPipe(PipeRef("COPPER"), IDPTR()));
    EXPECT_FALSE(p->UsesPipe(PipeRef("PEX_S5"), IDPTR()));
}

TEST_F(PipeTest, CopyGivesAnEqualSegment)
{
    CDS_HydroMod* a = Circuit(nullptr, 1);
    CDS_HydroMod* b = Circuit(nullptr, 2);
    // The supply pipe is the source because the diversity flag holds only on a distribution place;
    // on a circuit pipe it would stay false and its copy would go untested.
    CPipes* src = a->GetpDistrSupplyPipe();
    Load(src, PipeRef("STEEL_GEN_25"), 3e-4);
    src->SetLength(7, false);
    src->SetTotalQ(4e-4);
    src->SetPartialPendingQ(2e-4);
    src->SetDiversityApplied(true);
    src->SetDiversityIDPtr(PipeRef("STEEL_GEN_32"));
    src->SelectBestPipe(3e-4);
    src->SetConnectionSingularity(QStringLiteral("TEE_DZB"));
    src->AddSingularity(QStringLiteral("valve"), eSingKv, 4.5, 0);
    src->GetLinDp();

    CPipes* dst = b->GetpDistrSupplyPipe();
    // This entry must vanish in the copy. The count of 2 below is the connection tee plus the
    // valve; 3 would mean that the lists had been merged.
    dst->AddSingularity(QStringLiteral("old"), eSingDp, 100, 0);
    src->CopyTo(dst, false);
    EXPECT_TRUE(src->IsEqual(dst));
    EXPECT_EQ(dst->GetDiversityIDPtr().ID, QStringLiteral("STEEL_GEN_32"));
    EXPECT_EQ(dst->GetSingularityCount(), 2);

    // The target is now a circuit pipe and the second argument is true: the diversity pipe ends up
    // empty, while the copy above kept STEEL_GEN_32.
    src->CopyTo(b->GetpCircuitPipe(), true);
    EXPECT_TRUE(b->GetpCircuitPipe()->GetDiversityIDPtr().IsEmpty());
    EXPECT_FALSE(b->GetpCircuitPipe()->IsDiversityApplied()); // not a distribution place

    // One changed field must break the equality, which shows that IsEqual does not simply accept
    // any pair.
    dst->SetLength(8, false);
    EXPECT_FALSE(src->IsEqual(dst));
}

TEST_F(PipeTest, RecordRoundTrips)
{
    CDS_HydroMod* a = Circuit(nullptr, 1);
    CPipes* src = a->GetpDistrSupplyPipe();
    Load(src, PipeRef("STEEL_GEN_25"), 3e-4);
    src->SetLength(7, false);
    src->SetTotalQ(4e-4);
    src->SetDiversityApplied(true);
    src->SetDiversityIDPtr(PipeRef("STEEL_GEN_32"));
    src->SelectBestPipe(3e-4);
    src->SetConnectionSingularity(QStringLiteral("TEE_DZB"));
    src->AddSingularity(QStringLiteral("valve"), eSingRefPoint, 3000, 2e-4);
    src->AddSingularityInput(PipeRef("COPPER_18"), QString(), 1.5);
    CBinOStream out;
    src->Write(out);

    // A separate segment with the same module and place as the source, so that a difference found
    // by IsEqual comes from the record and not from its surroundings.
    CPipes back(a, ePipeDistS);
    CBinIStream in(out.Data());
    ASSERT_TRUE(back.Read(in));
    // Reading must use exactly the bytes that Write produced. A byte left over or taken too many
    // would shift whatever follows the segment in a longer stream.
    EXPECT_TRUE(in.AtEnd());
    // Both segments compute once before they are compared, so a value worked out in only one of
    // them cannot make them differ.
    back.GetLinDp();
    src->GetLinDp();
    EXPECT_TRUE(back.IsEqual(src));
}

TEST_F(PipeTest, ReadsEveryRecordVersion)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* p = hm->GetpDistrSupplyPipe();
    // These values differ from the ones in the records below, so the checks can tell a field that
    // was left alone from one that was read.
    p->SetDiversityIDPtr(PipeRef("STEEL_GEN_50"));
    p->SetTotalQ(9e-4);
    p->SetDiversityApplied(true);
    p->AddSingularity(QStringLiteral("gone after reading"), eSingDp, 1, 0);

    // Version 1 leaves the diversity pipe, the total flow and the diversity flag alone.
    RecordBytes v1(1, "STEEL_GEN_20", 12, 1e-4, ePipeDistS, "STEEL_GEN_25");
    v1.Entries(2).Entry(0, "tee", eSingProduct, {}, "TEE_DZB").Entry(3, "zeta", eSingZeta, {1.5, 7}, "");
    CBinIStream in1 = v1.Stream();
    ASSERT_TRUE(p->Read(in1));
    EXPECT_TRUE(in1.AtEnd());
    EXPECT_EQ(p->GetIDPtr().ID, QStringLiteral("STEEL_GEN_20"));
    EXPECT_EQ(p->GetPipeSerie(), Series("STEEL_GEN"));
    EXPECT_EQ(p->GetLength(), 12.0);
    EXPECT_EQ(p->GetRealQ(), 1e-4);
    EXPECT_EQ(p->GetBestPipeIDPtr().ID, QStringLiteral("STEEL_GEN_25"));
    EXPECT_EQ(p->GetDiversityIDPtr().ID, QStringLiteral("STEEL_GEN_50"));
    EXPECT_EQ(p->GetTotalQ(), 9e-4);
    EXPECT_TRUE(p->IsDiversityApplied());
    ASSERT_EQ(p->GetSingularityCount(), 2);
    CPipeSingularity e;
    // Entries are looked up by key and not by position: key 3 is the second entry of the record,
    // and keys 1 and 2 do not exist.
    ASSERT_TRUE(p->FindSingularity(3, &e));
    EXPECT_EQ(e.m_eInputKind, eSingZeta);
    EXPECT_EQ(e.m_dValue1, 1.5);
    EXPECT_EQ(e.m_dValue2, 7.0);
    ASSERT_TRUE(p->FindSingularity(0, &e));
    EXPECT_EQ(e.m_SingularityIDPtr.ID, QStringLiteral("TEE_DZB"));

    // Version 2 adds the diversity pipe and the total flow; a series ID gives its first pipe.
    RecordBytes v2(2, "COPPER");
    v2.Entries(0).V2("STEEL_GEN_32", 5e-4);
    CBinIStream in2 = v2.Stream();
    ASSERT_TRUE(p->Read(in2));
    EXPECT_EQ(p->GetIDPtr().ID, Series("COPPER")->GetFirst().ID);
    EXPECT_EQ(p->GetDiversityIDPtr().ID, QStringLiteral("STEEL_GEN_32"));
    EXPECT_EQ(p->GetTotalQ(), 5e-4);
    EXPECT_TRUE(p->IsDiversityApplied());
    EXPECT_EQ(p->GetSingularityCount(), 0);

    // Version 3 adds the diversity flag.
    RecordBytes v3(3, "STEEL_GEN_20");
    v3.Entries(0).V2("", 0).V3(false);
    CBinIStream in3 = v3.Stream();
    ASSERT_TRUE(p->Read(in3));
    EXPECT_FALSE(p->IsDiversityApplied());
    EXPECT_TRUE(p->GetDiversityIDPtr().IsEmpty());
}

TEST_F(PipeTest, ReadingKeepsAMissingPipeAndOffersHiddenOnes)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* p = hm->GetpCircuitPipe();
    // The state must be true beforehand, or the false expected after the read would prove nothing.
    ASSERT_TRUE(m_Project.ArePipeSeriesKnown());
    RecordBytes missing(3, "OLD_PIPE_7");
    missing.Entries(1).Entry(2, "", eSingPipeLength, {3}, "OLD_PIPE_8").V2("", 0).V3(false);
    CBinIStream in = missing.Stream();
    ASSERT_TRUE(p->Read(in));
    EXPECT_EQ(p->GetIDPtr().ID, QStringLiteral("OLD_PIPE_7"));
    EXPECT_FALSE(p->IsPipeDefined());
    EXPECT_FALSE(m_Project.ArePipeSeriesKnown());
    CPipeSingularity e;
    ASSERT_TRUE(p->FindSingularity(2, &e));
    EXPECT_TRUE(e.m_SingularityIDPtr.IsEmpty()); // it stands for the segment's own pipe

    // Resets the mark left by the missing pipe, so that the last check speaks of the second record
    // only.
    m_Project.SetMissingPipeSeries(false);
    // Pipe and series are both hidden, and reading a segment that uses the pipe has to bring back
    // both, or the user could not pick the pipe in use.
    Pipe("COPPER_18")->SetHidden(true);
    Series("COPPER")->SetHidden(true);
    RecordBytes hidden(3, "COPPER_18");
    hidden.Entries(0).V2("", 0).V3(false);
    CBinIStream in2 = hidden.Stream();
    ASSERT_TRUE(p->Read(in2));
    EXPECT_FALSE(Pipe("COPPER_18")->IsHidden());
    EXPECT_FALSE(Series("COPPER")->IsHidden());
    EXPECT_TRUE(m_Project.ArePipeSeriesKnown());
}

TEST_F(PipeTest, BadRecordsFailAndChangeNothing)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* p = hm->GetpCircuitPipe();
    p->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
    p->SetLength(4, false);
    p->AddSingularity(QStringLiteral("kept"), eSingDp, 10, 0);

    std::vector<std::pair<const char*, QByteArray>> cases;
    // 0 and 4 lie just outside the versions 1 to 3 that can be read. The rest of the record is
    // complete, so only the version number can be the reason for the failure.
    for (quint8 v : {0, 4}) {
        RecordBytes r(v, "STEEL_GEN_25");
        r.Entries(0).V2("", 0).V3(false);
        cases.emplace_back(v == 0 ? "version 0" : "version 4", r.out.Data());
    }
    RecordBytes full(3, "STEEL_GEN_25");
    full.Entries(1).Entry(5, "x", eSingRefPoint, {1, 2}, "").V2("", 0).V3(false);
    // Only the diversity flag at the very end is lost. By then the reader has seen all the other
    // fields, so it must not apply any of them before the whole record has been read.
    cases.emplace_back("cut at the end", full.out.Data().chopped(1));
    cases.emplace_back("cut in an entry", full.out.Data().left(full.out.Data().size() - 30));
    RecordBytes longID(3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    longID.Entries(0).V2("", 0).V3(false);
    cases.emplace_back("ID of 26 characters", longID.out.Data());
    RecordBytes longText(3, "STEEL_GEN_25");
    // The temporary byte array lives until the end of this full expression, so its pointer is
    // still valid while Entry writes the text.
    longText.Entries(1).Entry(5, QByteArray(1024, 'a').constData(), eSingDp, {1}, "").V2("", 0).V3(false);
    cases.emplace_back("description of 1024 characters", longText.out.Data());
    RecordBytes count(3, "STEEL_GEN_25");
    // No entry follows the count, so the remaining bytes cannot hold what it announces.
    count.Entries(1000000);
    cases.emplace_back("count beyond the bytes", count.out.Data());
    RecordBytes key(3, "STEEL_GEN_25");
    // 100 fits the 16-bit field but lies above the highest key allowed, so the reader has to check
    // the range itself.
    key.Entries(1).Entry(100, "x", eSingDp, {1}, "").V2("", 0).V3(false);
    cases.emplace_back("key above 99", key.out.Data());

    // The cases read into the same segment one after another, so the checks also show that no
    // earlier failure left a trace.
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        CBinIStream in(bytes);
        EXPECT_FALSE(p->Read(in));
        EXPECT_EQ(p->GetIDPtr().ID, QStringLiteral("STEEL_GEN_20"));
        EXPECT_EQ(p->GetLength(), 4.0);
        EXPECT_EQ(p->GetSingularityCount(), 1);
    }
}

TEST_F(PipeTest, DropDataNamesEveryMember)
{
    CDS_HydroMod* hm = Circuit(nullptr, 1);
    CPipes* p = hm->GetpCircuitPipe();
    CBinOStream out;
    // The second argument is the indentation: 1 puts one tab before the members, 0 none, and the
    // singularity entries stand one tab deeper than their heading.
    p->DropData(out, 1);
    QString text = QString::fromLatin1(out.Data());
    EXPECT_TRUE(text.startsWith(QStringLiteral("\tm_IDPtr.ID = \n\tm_fIsDiversityApplied = false\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\tm_pPipeSerie is not defined\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\tm_Located = ePipePrim\n\tSingularity list\n\t\tThere is no singularity")));

    p->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
    p->AddSingularity(QStringLiteral("strainer"), eSingDp, 1000, 0);
    // The stream is used again. Without clearing it, the first dump would stay in front of the
    // second in the text searched below.
    out.Clear();
    p->DropData(out, 0);
    text = QString::fromLatin1(out.Data());
    EXPECT_TRUE(text.contains(QStringLiteral("m_pPipeSerie ID = STEEL_GEN\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Singularity list\n\tstrainer")));
}
