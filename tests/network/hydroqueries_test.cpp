// Module hydraulic queries and the sizing chain: size window, distribution flow and path, heads,
// flow deviation, fluid, diversity factor, the change events and the sizing for a head.

#include "network_support.h"
#include "catalogue/circuitscheme.h"
#include "core/binstream.h"
#include "network/components/pump.h"
#include "network/compute/sizinghelpers.h"
#include "project/techparam.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

using namespace network_test;

namespace {

// An injection circuit of the tests: it hands its children a fluid of its own.
class InjectionHM : public CDS_HydroMod {
public:
    using CDS_HydroMod::CDS_HydroMod;
    // Registered with the class factory under the same text that GetClassName returns. Once a test
    // passes that name to Add, the object is really of this type, and the static_cast on Add's
    // result relies on that.
    static CData* NewObject(CDataBase* pDB, const QString& ID) { return new InjectionHM(pDB, ID); }
    QString GetClassName() const override { return QStringLiteral("InjectionHM"); }
    // Hands out the address of the member itself, so a test can check by pointer which circuit a
    // fluid came from. The pointer is good only as long as this module lives.
    const CWaterChar* GetpSecondaryWC() override { return &secondary; }
    CWaterChar secondary;
};

// A module that records, when the sizing reads its terminal-unit pressure drop, the lock word
// of that moment, and that raises an event of its own when the pipe selection reads its fluid.
class ProbeHM : public CDS_HydroMod {
public:
    using CDS_HydroMod::CDS_HydroMod;
    static CData* NewObject(CDataBase* pDB, const QString& ID) { return new ProbeHM(pDB, ID); }
    QString GetClassName() const override { return QStringLiteral("ProbeHM"); }
    // The lock word is noted before the base class answers, so the entry shows the lock in force
    // at the moment of the read. The method is const, which is why locksSeen has to be mutable.
    double GetTUDp() const override
    {
        locksSeen.push_back(GetLock());
        return CDS_HydroMod::GetTUDp();
    }
    // With raise set, each read of the fluid sends the module an event while it may still be
    // handling another. The state is noted after that inner call returns, so it shows whether the
    // inner event replaced the step in progress.
    const CWaterChar* GetpWC() override
    {
        if (raise != eceNone) {
            OnComponentChanged(raise, nullptr);
            statesSeen.push_back(GetCurrentEvent());
        }
        return CDS_HydroMod::GetpWC();
    }
    // eceNone switches the probe off, and the class then answers like its base. A test sets it
    // just before the event it wants to disturb and puts it back afterwards.
    ChangeEvent raise = eceNone;
    mutable std::vector<int> locksSeen;
    std::vector<int> statesSeen;
};

// Fixture for the hydraulic queries: it extends the pipe tests with the two module classes above,
// the project's technical parameters and a builder for circuits ready to be sized. The circuits
// made by LiveCircuit share one parent module, created on first use, so they are siblings until a
// test clears m_pTop. SetUp has to register the classes before a test asks for them by name.
class HydroQueries : public PipeTest {
protected:
    void SetUp() override
    {
        PipeTest::SetUp();
        CClassFactory::Instance().Register(QStringLiteral("InjectionHM"), &InjectionHM::NewObject);
        CClassFactory::Instance().Register(QStringLiteral("ProbeHM"), &ProbeHM::NewObject);
        // The cast gives null if the object is absent or of another type. A failed ASSERT in SetUp
        // keeps the test body from running, so the tests can use m_pTech without checking it.
        m_pTech = dynamic_cast<CDS_TechnicalParameter*>(m_Project.Get(QStringLiteral("PARAM_TECH")).MP);
        ASSERT_TRUE(m_pTech);
    }
    // An initialised circuit (not a module) below a module at the root.
    CDS_HydroMod* LiveCircuit(int pos, const char* cls = "CDS_HydroMod")
    {
        // The first call puts the parent at root position 1, which is why tests that add further
        // root modules after it start at position 2. Setting m_pTop to null beforehand gives the
        // next circuits a fresh parent and so a new set of siblings.
        if (!m_pTop) {
            m_pTop = Add(nullptr, 1);
            m_pTop->SetModule(true);
        }
        CDS_HydroMod* hm = Add(m_pTop, pos, cls);
        hm->SetModule(false);
        // Only the circuit pipe and the distribution supply pipe are made here. Tests that need a
        // distribution return pipe create it themselves.
        hm->CreatePipes(false, ePipePrim | ePipeDistS);
        hm->CreateTermUnit();
        // Set last, once the pipes and the terminal unit exist. A module that is not initialised
        // ignores events, so without this the event tests would see no sizing.
        hm->SetInitialized(true);
        return hm;
    }
    static void AddMeasurement(CDS_HydroMod* hm, double measured, double design)
    {
        // Appends one measurement to the module, which tests read back by index. Measured and
        // design flow must be in the same unit, since the queries work with their ratio.
        CDS_HydroMod::CMeasData* m = hm->CreateMeasData();
        m->m_Instrument = 0;
        m->m_qf = measured;
        m->m_dDesignQ = design;
    }

    // Looked up in the project by SetUp; the fixture does not own it.
    CDS_TechnicalParameter* m_pTech = nullptr;
    CDS_HydroMod* m_pTop = nullptr;
};

// The window is the key of the pipe's size plus the two shifts, limited to the table. Key 8 with
// shifts -1 and 2 gives 7 to 10. With 99 as the upper shift both sides use three instead: 8 - 3 =
// 5 and 8 + 3 = 11, which is cut to 10.
TEST_F(HydroQueries, SizeWindowFollowsTheShiftsWithinTheSizeTable)
{
    // Ten sizes; the pipe's size object carries the key under test; DN 15 is key 3.
    auto* dnTab = dynamic_cast<CTable*>(m_Catalogue.Get(QStringLiteral("DN_TAB")).MP);
    ASSERT_TRUE(dnTab);
    // Key 3 matters as the floor of the upper limit: in the case with key 2 and no upper shift the
    // window would end at 2, but it has to reach 3.
    static_cast<CDB_StringID*>(m_Catalogue.Get(QStringLiteral("DN_15")).MP)->SetID1(QStringLiteral("3"));
    static_cast<CDB_StringID*>(m_Catalogue.Get(QStringLiteral("DN_50")).MP)->SetID1(QStringLiteral("9"));
    // These eight together with DN_15 and DN_50 make the ten children that cap the upper limit.
    for (const char* id : {"DN_20", "DN_A", "DN_B", "DN_C", "DN_D", "DN_E", "DN_F", "DN_G"}) {
        IDPTR size;
        ASSERT_TRUE(m_Catalogue.CreateObject(size, QStringLiteral("CDB_StringID"), QLatin1String(id)));
        dnTab->Insert(size, true);
    }
    ASSERT_EQ(dnTab->GetChildren().GetCount(), 10);
    auto* dn20 = static_cast<CDB_StringID*>(m_Catalogue.Get(QStringLiteral("DN_20")).MP);

    struct Case {
        int key, below, above;
        bool hub;
        int lower, upper;
    } cases[] = {
        {8, -1, 2, false, 7, 10},
        {8, -1, 99, false, 5, 10}, // 11 capped to the table
        {2, -3, 0, false, 1, 3},   // lower raised to 1, upper raised to DN 15
        {5, 0, 0, true, 2, 8},     // hubs take three either way
    };
    int pos = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key * 100 + c.above);
        // Moves the size object's key rather than the pipe's product, so the same STEEL_GEN_20
        // stands at a different place in the size table in each case.
        dn20->SetID1(QString::number(c.key));
        m_pTech->SetValue(CDS_TechnicalParameter::eSizeShift, c.below);
        m_pTech->SetValue(CDS_TechnicalParameter::eSizeShiftAbove, c.above);
        auto* hm = static_cast<CountingHM*>(Add(nullptr, pos++, "CountingHM"));
        hm->m_bHub = c.hub;
        hm->CreatePipes(false, ePipePrim);
        // -7 lies outside every expected window, so it shows that a query returning null leaves
        // both outputs alone.
        int upper = -7, lower = -7;
        EXPECT_EQ(hm->GetSizeWindow(&upper, &lower, 1), nullptr); // no secondary pipe
        EXPECT_EQ(upper, -7);
        EXPECT_EQ(hm->GetSizeWindow(&upper, &lower, 0), nullptr); // no pipe in the segment
        hm->GetpCircuitPipe()->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
        EXPECT_EQ(hm->GetSizeWindow(&upper, &lower, 0), Pipe("STEEL_GEN_20"));
        EXPECT_EQ(lower, c.lower);
        EXPECT_EQ(upper, c.upper);
    }
}

TEST_F(HydroQueries, DistributionFlowAddsTheLaterSiblings)
{
    CDS_HydroMod* root = Add(nullptr, 1);
    root->SetQ(0.004);
    EXPECT_DOUBLE_EQ(root->GetDistributionQ(), 0.004);
    std::vector<CDS_HydroMod*> kids;
    for (double q : {0.002, 0.003, 0.005}) {
        // The position comes from the number of children made so far, read before push_back adds
        // the new one, so the children sit at 1, 2 and 3.
        kids.push_back(Add(root, int(kids.size()) + 1));
        kids.back()->SetQ(q);
    }
    EXPECT_DOUBLE_EQ(kids[0]->GetDistributionQ(), 0.010);
    EXPECT_DOUBLE_EQ(kids[1]->GetDistributionQ(), 0.008);
    EXPECT_DOUBLE_EQ(kids[2]->GetDistributionQ(), 0.005);
}

// The ratios 1.1 and 0.9 have the mean 1.0 and each lies 0.1 from it, hence 0.1. A standard
// deviation divided by the count less one would give about 0.141 and fail.
TEST_F(HydroQueries, FlowDeviationIsTheSpreadOfMeasuredToDesignRatios)
{
    CDS_HydroMod* top = Add(nullptr, 1);
    CDS_HydroMod* a = Add(top, 1);
    CDS_HydroMod* b = Add(top, 2);
    Add(top, 3); // no measurement: left out
    double result = -1;
    AddMeasurement(a, 1.1e-3, 1e-3);
    // One ratio has no spread, so the query returns false and leaves the caller's value as it was.
    EXPECT_FALSE(top->ComputeFlowDeviation(&result));
    EXPECT_EQ(result, -1);
    AddMeasurement(b, 0.9e-3, 1e-3);
    ASSERT_TRUE(top->ComputeFlowDeviation(&result));
    EXPECT_NEAR(result, 0.1, 1e-12);
    // Exactly on design, and a measurement without design flow counts for nothing.
    a->GetMeasData(0)->m_qf = 1e-3;
    b->GetMeasData(0)->m_qf = 1e-3;
    // A design flow of 0 would make the ratio a division by zero. Had this measurement counted,
    // the result could not stay at 0 beside two ratios of exactly 1.
    CDS_HydroMod* c = Add(top, 4);
    AddMeasurement(c, 2e-3, 0);
    ASSERT_TRUE(top->ComputeFlowDeviation(&result));
    EXPECT_NEAR(result, 0.0, 1e-12);
}

// The balancing index is 1 less the spread of the measured flows, never below 0, and there only
// where the spread is.
TEST_F(HydroQueries, BalancingIndexFollowsTheMeasuredFlows)
{
    // In the last row the ratios 0.01, 0.01 and 10 have the mean 3.34 and a spread well above 1,
    // so 1 less the spread is negative and the index stops at 0. The first two rows have fewer
    // than two measurements and therefore no index.
    const struct {
        std::vector<double> measured; // per child, the design flow being 1e-3
        bool known;
        double index;
    } cases[] = {
        {{}, false, 0},
        {{1.1e-3}, false, 0},
        {{1.1e-3, 0.9e-3}, true, 0.9},
        {{1e-3, 1e-3, 1e-3}, true, 1.0},
        {{0.01e-3, 0.01e-3, 10e-3}, true, 0.0},
    };
    int pos = 10;
    for (const auto& c : cases) {
        CDS_HydroMod* top = Add(nullptr, pos++);
        int child = 1;
        for (double q : c.measured)
            AddMeasurement(Add(top, child++), q, 1e-3);
        // Starts at a value the index cannot take, so the cases without an index can show that
        // nothing was written.
        double index = -1;
        EXPECT_EQ(top->GetBalancingIndex(&index), c.known) << c.measured.size();
        if (c.known)
            EXPECT_NEAR(index, c.index, 1e-12) << c.measured.size();
        else
            EXPECT_EQ(index, -1);
    }
}

// The pump module's speed-control sensor sits on a circuit below it, found by its uid at any
// depth; the pump record keeps it, and a record from before it reads without one.
TEST_F(HydroQueries, VspSensorIsACircuitBelowThePumpModuleAndGoesWithThePumpRecord)
{
    CDS_HydroMod* pumpModule = Add(nullptr, 1);
    CDS_HydroMod* branch = Add(pumpModule, 1);
    CDS_HydroMod* far = Add(branch, 1);
    pumpModule->SetModule(true);
    branch->SetModule(true);
    far->SetModule(false);
    far->SetUid(4711);
    // Sits beside the pump module, not below it. Its uid exists in the project, which shows that
    // the search is confined to the pump module's own subtree.
    CDS_HydroMod* outside = Add(nullptr, 2);
    outside->SetUid(815);
    CDS_HydroMod* sensor = nullptr;
    double minDp = -1;
    EXPECT_FALSE(pumpModule->FindVspDpSensor(&sensor, &minDp)) << "no pump";
    pumpModule->CreatePump();
    CPump* pump = pumpModule->GetpPump();
    ASSERT_TRUE(pump);
    EXPECT_FALSE(pumpModule->FindVspDpSensor(&sensor, &minDp)) << "no sensor";
    // The pump accepts the uid as given; whether it names a circuit below the module is decided
    // only when the sensor is looked up.
    pump->SetVspSensor(815, 20000);
    EXPECT_FALSE(pumpModule->FindVspDpSensor(&sensor, &minDp)) << "not below the module";
    EXPECT_EQ(sensor, nullptr);
    pump->SetVspSensor(4711, 25000);
    ASSERT_TRUE(pumpModule->FindVspDpSensor(&sensor, &minDp));
    EXPECT_EQ(sensor, far);
    EXPECT_EQ(minDp, 25000);

    CBinOStream out;
    pump->Write(out);
    const QByteArray record = out.TakeData();
    // Version 1: the same record without the sensor's 10 bytes.
    QByteArray older = record.left(record.size() - 10);
    // The first byte of the record holds its version. left() returned a separate array, so the
    // current record stays whole for the other pass of the loop.
    older[0] = char(1);
    for (const auto& [bytes, uid] : {std::pair{record, 4711}, std::pair{older, 0}}) {
        CDS_HydroMod* other = Add(nullptr, 3 + uid % 7);
        other->CreatePump();
        // Gives the reading pump a sensor beforehand. An older record must reset it to uid 0 and
        // pressure 0; without this line a Read that simply skipped the fields would pass as well.
        other->GetpPump()->SetVspSensor(99, 1);
        CBinIStream in(bytes);
        ASSERT_TRUE(other->GetpPump()->Read(in));
        // The reader must consume exactly its own record, for anything left over or read too far
        // would shift whatever follows in a stream.
        EXPECT_EQ(in.Remaining(), 0);
        EXPECT_EQ(other->GetpPump()->GetVspSensorUid(), uid);
        EXPECT_EQ(other->GetpPump()->GetVspMinDp(), uid ? 25000 : 0);
    }
}

// Builds three sibling circuits and compares the path of the middle one with a sum written out by
// hand, once for each return type. The middle one is chosen because it has a sibling on either
// side, so a sum that runs in the wrong direction gives another value.
TEST_F(HydroQueries, DistributionPathSumsTheSegmentsUpToTheCircuit)
{
    const double q[] = {0.2 / 3600, 0.3 / 3600, 0.4 / 3600};
    for (int returnType : {1, 0}) {
        SCOPED_TRACE(returnType);
        // Starts a new parent, so that the circuits of the first return type are not siblings of
        // the second set and do not add to its path.
        m_pTop = nullptr;
        std::vector<CDS_HydroMod*> c;
        for (int i = 0; i < 3; ++i) {
            CDS_HydroMod* hm = LiveCircuit(i + 1);
            hm->SetReturnType(returnType);
            hm->CreatePipes(false, ePipeDistR);
            for (CPipes* p : {hm->GetpCircuitPipe(), hm->GetpDistrSupplyPipe(), hm->GetpDistrReturnPipe()}) {
                if (!p)
                    continue;
                // The distribution carries this circuit's flow and the later ones'.
                double flow = q[i];
                // The circuit pipe keeps its own flow, as the loop condition fails for it at once.
                // For the first circuit, the distribution pipes get 0.2 + 0.3 + 0.4 = 0.9 and the
                // circuit pipe 0.2, all divided by 3600.
                for (int k = i + 1; p != hm->GetpCircuitPipe() && k < 3; ++k)
                    flow += q[k];
                Load(p, PipeRef(i == 1 ? "STEEL_GEN_25" : "STEEL_GEN_20"), flow);
                // Length, product and valve loss differ between circuits, so taking the pipe of
                // the wrong neighbour changes the sum.
                p->SetLength(5.0 + i, false);
                // Leaves only the two losses added below, so that the expected sum rests on known
                // parts.
                p->ClearSingularities();
                p->AddConnectionSingularity(QStringLiteral("TEE_DZB"));
                p->AddSingularity(QStringLiteral("valve"), eSingDp, 100.0 * (i + 1), 0);
            }
            hm->GetpTermUnit()->SetDp(etudpDp, 8000, 0, false);
            c.push_back(hm);
        }
        // One distribution pipe's share of the path: friction, its own single losses and, if a
        // preceding circuit is given, the loss at the connection to it. The connection loss is
        // asked for separately because it depends on that circuit.
        auto seg = [](const CPipes* p, CDS_HydroMod* previous) {
            return p->GetPipeDp() + p->GetSingularityDp(false) + (previous ? p->GetConnectionSingularityDp(previous) : 0.0);
        };
        // Siblings from the far end: 3, then the circuit 2, then 1.
        const double circuit = 8000 + c[1]->GetpCircuitPipe()->GetPipeDp() + c[1]->GetpCircuitPipe()->GetSingularityDp(true);
        EXPECT_NEAR(c[1]->GetDpCircuit(false), circuit, 1e-9);
        double expected = 0;
        if (returnType == 1) {
            const CPipes* own = c[1]->GetpDistrSupplyPipe();
            // With return type 1 the path takes the return pipe of the later sibling, the circuit
            // itself, its own supply and return pipes, and the supply pipe of the earlier sibling.
            // Connection losses enter at the own return pipe and at the earlier supply pipe.
            expected = seg(c[2]->GetpDistrReturnPipe(), nullptr) + circuit + own->GetPipeDp() + own->GetSingularityDp(false) +
                       seg(c[1]->GetpDistrReturnPipe(), c[2]) + seg(c[0]->GetpDistrSupplyPipe(), c[1]);
        } else {
            // With return type 0 only supply pipes count beside the circuit: its own without a
            // connection loss, then the earlier sibling's with the connection to this circuit.
            expected = circuit + seg(c[1]->GetpDistrSupplyPipe(), nullptr) + seg(c[0]->GetpDistrSupplyPipe(), c[1]);
        }
        // The connection losses take part.
        EXPECT_GT(c[0]->GetpDistrSupplyPipe()->GetConnectionSingularityDp(c[1]), 0);
        EXPECT_NEAR(c[1]->GetDistributionPathDp(), expected, 1e-9);
    }
}

// The sums kept during a computation answer as the module-by-module sum does, also after a pipe
// of a module in the middle of the distribution changed.
TEST_F(HydroQueries, KeptDistributionPathSumsFollowPipeChanges)
{
    for (int returnType : {1, 0}) {
        SCOPED_TRACE(returnType);
        m_pTop = nullptr;
        std::vector<CDS_HydroMod*> c;
        for (int i = 0; i < 5; ++i) {
            CDS_HydroMod* hm = LiveCircuit(i + 1);
            hm->SetReturnType(returnType);
            hm->CreatePipes(false, ePipeDistR);
            for (CPipes* p : {hm->GetpCircuitPipe(), hm->GetpDistrSupplyPipe(), hm->GetpDistrReturnPipe()}) {
                if (!p)
                    continue;
                // The flow falls along the distribution, from 0.7 for the first circuit to 0.3 for
                // the fifth, divided by 3600. Products alternate between two sizes, so
                // neighbouring pipes have different losses.
                Load(p, PipeRef(i % 2 ? "STEEL_GEN_25" : "STEEL_GEN_20"), (0.2 + 0.1 * (5 - i)) / 3600);
                p->SetLength(4.0 + i, false);
                p->ClearSingularities();
                p->AddConnectionSingularity(QStringLiteral("TEE_DZB"));
            }
            hm->GetpTermUnit()->SetDp(etudpDp, 8000, 0, false);
            c.push_back(hm);
        }
        // Applies a change and reads all five paths, with or without kept sums. In the kept run
        // the paths are read once beforehand; otherwise there would be no stored sum that the
        // change could make stale.
        auto paths = [&](bool kept, const std::function<void()>& change) {
            std::vector<double> out;
            // The optional opens the scope only for the kept run and closes it when the lambda
            // returns, so the plain run that follows works without it.
            std::optional<sizing::RunMemoScope> scope;
            if (kept) {
                scope.emplace();
                for (CDS_HydroMod* hm : c)
                    hm->GetDistributionPathDp(); // the sums are taken before the change
            }
            change();
            for (CDS_HydroMod* hm : c)
                out.push_back(hm->GetDistributionPathDp());
            return out;
        };
        // Runs the same change under both methods and undoes it after each, so both start from the
        // same pipes. Each undo must therefore restore the state exactly.
        auto expectSame = [&](const std::function<void()>& change, const std::function<void()>& undo) {
            const std::vector<double> kept = paths(true, change);
            undo();
            const std::vector<double> plain = paths(false, change);
            undo();
            // The tolerance is relative and leaves room for rounding only; a sum that missed the
            // change would be off by far more.
            for (size_t i = 0; i < c.size(); ++i)
                EXPECT_NEAR(kept[i], plain[i], plain[i] * 1e-12) << i;
        };
        // Without any change, this checks that kept and plain sums agree to begin with.
        expectSame([] {}, [] {});
        // The circuit at index 2 got STEEL_GEN_20 in the set-up, which is the product the undo
        // puts back.
        CPipes* middle = c[2]->GetpDistrSupplyPipe();
        expectSame([&] { middle->SetIDPtr(PipeRef("STEEL_GEN_32"), false); },
                   [&] { middle->SetIDPtr(PipeRef("STEEL_GEN_20"), false); });
        CPipes* far = returnType == 1 ? c[3]->GetpDistrReturnPipe() : c[3]->GetpDistrSupplyPipe();
        // Here the flow changes instead of the product. Doubling and halving are exact in binary
        // floating point, so the undo brings back the very same value.
        expectSame([&] { far->SetRealQ(far->GetRealQ() * 2); }, [&] { far->SetRealQ(far->GetRealQ() / 2); });
    }
}

// A pumped module answers from its pump, with m_dHmin if only the minimum is asked for and
// m_dHpump otherwise. An injection module answers with m_Havail on its own side and with the
// pump's value on the pump side. Without a pump it is m_Havail on either side.
TEST_F(HydroQueries, AvailableHeadOfPumpAndInjectionModules)
{
    CDS_HydroMod* pumped = Add(nullptr, 1);
    pumped->CreatePump();
    pumped->GetpPump()->m_dHmin = 25000;
    pumped->GetpPump()->m_dHpump = 40000;
    // Differs from both pump values, so the cases show that m_Havail is not used while the pump
    // gives the head.
    pumped->SetHavail(12000);
    CDS_HydroMod* injection = Add(nullptr, 2);
    injection->SetSchemeID(QStringLiteral("2WINJ"));
    injection->CreatePump();
    injection->GetpPump()->m_dHmin = 25000;
    injection->SetHavail(15000);
    CDS_HydroMod* plain = Add(nullptr, 3);
    plain->SetHavail(9000);
    struct Case {
        CDS_HydroMod* hm;
        bool pumpSide, minimumOnly;
        double head;
    } cases[] = {
        {pumped, true, true, 25000}, {pumped, true, false, 40000}, {pumped, false, false, 40000},
        {injection, false, false, 15000}, {injection, true, false, 25000}, {plain, true, false, 9000},
        {plain, false, true, 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hm->GetPos() * 100 + c.pumpSide * 10 + c.minimumOnly);
        EXPECT_EQ(c.hm->GetHAvail(c.pumpSide, c.minimumOnly), c.head);
    }
    // Setting it: the pump side of a pumped module is its minimum head, the own side of a
    // circuit without pump its m_Havail.
    EXPECT_TRUE(pumped->SetHAvail(30000, true));
    EXPECT_EQ(pumped->GetpPump()->m_dHmin, 30000);
    // The return value tells whether the pump's minimum head was set, not whether anything was
    // stored: here it is false although m_Havail takes the 7000.
    EXPECT_FALSE(plain->SetHAvail(7000, true));
    EXPECT_EQ(plain->GetHavail(), 7000);
    EXPECT_FALSE(injection->SetHAvail(5000, false));
    EXPECT_EQ(injection->GetHavail(), 5000);
    // Setting the injection circuit's own side must leave the pump's minimum head alone.
    EXPECT_EQ(injection->GetpPump()->m_dHmin, 25000);
}

TEST_F(HydroQueries, FluidIsTheNearestInjectionAncestorsSecondaryOne)
{
    auto* outer = static_cast<InjectionHM*>(Add(nullptr, 1, "InjectionHM"));
    outer->SetSchemeID(QStringLiteral("2WINJ"));
    // Different densities for the two fluids, and different from the project's, so a wrong source
    // shows in the value too.
    outer->secondary.SetDens(1010);
    auto* inner = static_cast<InjectionHM*>(Add(outer, 1, "InjectionHM"));
    inner->SetSchemeID(QStringLiteral("2WINJ"));
    inner->secondary.SetDens(1040);
    CDS_HydroMod* below = Add(inner, 1);
    CDS_HydroMod* deeper = Add(below, 1);
    // Compares addresses: the module must hand on the ancestor's fluid object itself, not an equal
    // one.
    EXPECT_EQ(below->GetpWC(), &inner->secondary);
    EXPECT_EQ(deeper->GetpWC(), &inner->secondary);
    // An injection circuit itself carries what its own ancestor hands it.
    EXPECT_EQ(inner->GetpWC(), &outer->secondary);
    // No ancestor above it hands down a fluid, so the outermost injection circuit carries the
    // project's, although it has a secondary fluid of its own.
    EXPECT_DOUBLE_EQ(outer->GetpWC()->GetDens(), kRho);

    // A fluid ID that names nothing, or none: the project's fluid; without a project, water.
    CDS_HydroMod* lost = Add(nullptr, 2);
    for (const char* id : {"NO_SUCH_FLUID", ""}) {
        lost->SetWaterCharID(QLatin1String(id));
        ASSERT_TRUE(lost->GetpWC()) << id;
        EXPECT_DOUBLE_EQ(lost->GetpWC()->GetDens(), kRho) << id;
    }
    // Built without a database, so neither a project nor a catalogue can supply the fluid. The
    // built-in values expected below are those of water at about 20 °C.
    CDS_HydroMod alone(nullptr, QStringLiteral("ALONE"));
    ASSERT_TRUE(alone.GetpWC());
    EXPECT_DOUBLE_EQ(alone.GetpWC()->GetDens(), 998.2);
    EXPECT_DOUBLE_EQ(alone.GetpWC()->GetKinVisc(), 1.004e-6);
}

// The valid range leaves out 0 and includes 1. Anything else is stored as -1, the mark for no
// factor, rather than cut to the nearest limit.
TEST_F(HydroQueries, DiversityFactorOutsideZeroToOneIsNone)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    for (auto [given, stored] : {std::pair{0.0, -1.0}, std::pair{1.5, -1.0}, std::pair{-0.3, -1.0}, std::pair{1.0, 1.0},
                                 std::pair{0.6, 0.6}}) {
        hm->SetDiversityFactor(given);
        EXPECT_EQ(hm->GetDiversityFactor(), stored) << given;
    }
    EXPECT_TRUE(hm->IsDiversityApplied());
    CDS_HydroMod* child = Add(hm, 1);
    child->SetDiversityFactor(0.8);
    hm->CreatePipes(false, ePipeDistS);
    child->CreatePipes(false, ePipeDistS);
    // Marks the child through its pipe, so that the reset has a flag to clear there as well as a
    // factor.
    child->GetpDistrSupplyPipe()->SetDiversityApplied(true);
    // Works on the whole subtree: the given module and its child both lose their factor.
    CDS_HydroMod::ResetDiversityTree(hm);
    EXPECT_EQ(hm->GetDiversityFactor(), -1.0);
    EXPECT_EQ(child->GetDiversityFactor(), -1.0);
    EXPECT_FALSE(child->IsDiversityApplied());
}

// Each circuit starts with STEEL_GEN_10, too small for its flow, so a pipe sizing shows as a
// change to STEEL_GEN_20. The state tells the cases apart: 29 after an event that was handled to
// the end, even if it left the pipe alone, and 0 where the event was not taken up.
TEST_F(HydroQueries, EventsResizeInOrderAndSomeSizeNothing)
{
    const double q = 0.5 / 3600;
    struct Case {
        int event;
        bool lock;
        const char* pipe; // after the event
        int state;
    } cases[] = {
        {eceResize, false, "STEEL_GEN_20", 29}, {eceResize, true, "STEEL_GEN_10", 29},
        {eceTUQ, false, "STEEL_GEN_20", 29},    {ecePipeSize, false, "STEEL_GEN_20", 29},
        {eceTUDp, false, "STEEL_GEN_10", 29},   {ecePipeLength, false, "STEEL_GEN_10", 29},
        {eceBypBvAdded, false, "STEEL_GEN_10", 29}, {28, false, "STEEL_GEN_10", 29},
        {eceCVKvs, false, "STEEL_GEN_10", 0},   {40, false, "STEEL_GEN_10", 0},
        {-2, false, "STEEL_GEN_10", 0},       {29, false, "STEEL_GEN_10", 29},
    };
    int pos = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event * 10 + c.lock);
        // A new circuit for each case, because the state stays on the module after an event and
        // would hide one that is ignored.
        CDS_HydroMod* hm = LiveCircuit(pos++);
        CPipes* p = hm->GetpCircuitPipe();
        Load(p, PipeRef("STEEL_GEN_10"), q);
        if (c.lock)
            p->SetLock(true, false);
        hm->OnComponentChanged(ChangeEvent(c.event), nullptr);
        EXPECT_EQ(p->GetIDPtr().ID, QLatin1String(c.pipe));
        EXPECT_EQ(hm->GetCurrentEvent(), c.state);
    }
    // A module not initialised ignores every event.
    CDS_HydroMod* idle = LiveCircuit(pos++);
    idle->SetInitialized(false);
    Load(idle->GetpCircuitPipe(), PipeRef("STEEL_GEN_10"), q);
    idle->OnComponentChanged(eceResize, nullptr);
    EXPECT_EQ(idle->GetpCircuitPipe()->GetIDPtr().ID, QStringLiteral("STEEL_GEN_10"));
    // The state is still 0, so the event was turned away before any step began, not merely left
    // without effect on the pipe.
    EXPECT_EQ(idle->GetCurrentEvent(), 0);
}

TEST_F(HydroQueries, NestedEventIsDropped)
{
    auto* hm = static_cast<ProbeHM*>(LiveCircuit(1, "ProbeHM"));
    Load(hm->GetpCircuitPipe(), PipeRef("STEEL_GEN_10"), 0.5 / 3600);
    // Choosing the circuit pipe reads the fluid, which raises a re-size meanwhile: it is dropped
    // and the pipe step goes on.
    hm->raise = eceResize;
    hm->OnComponentChanged(eceResize, nullptr);
    // Without an entry the loop below would pass without having checked anything.
    ASSERT_FALSE(hm->statesSeen.empty());
    for (int state : hm->statesSeen)
        EXPECT_EQ(state, ecePipeSerie);
    EXPECT_EQ(hm->GetpCircuitPipe()->GetIDPtr().ID, QStringLiteral("STEEL_GEN_20"));
    EXPECT_EQ(hm->GetCurrentEvent(), 29);
    // Handled to the end, the module takes the next one.
    hm->raise = eceNone;
    // Puts the undersized product back, so that the next event again has something to change.
    Load(hm->GetpCircuitPipe(), PipeRef("STEEL_GEN_10"), 0.5 / 3600);
    hm->OnComponentChanged(ecePipeSize, hm->GetpCircuitPipe());
    EXPECT_EQ(hm->GetpCircuitPipe()->GetIDPtr().ID, QStringLiteral("STEEL_GEN_20"));
    // A valve's own event sizes with events off and its validity bit set again.
    hm->CreateBv(eBVbyp);
    hm->OnComponentChanged(eceBVType, hm->GetpBypBv());
    EXPECT_TRUE(hm->IsEventsEnabled());
    // The flag may hold other bits too, so only the bypass valve's bit is compared.
    EXPECT_EQ(hm->GetValidityFlag() & eBVbyp, eBVbyp);
    EXPECT_EQ(hm->GetCurrentEvent(), 29);
}

TEST_F(HydroQueries, SizingForAHeadLocksMeanwhileAndResetsThePumpHead)
{
    auto* hm = static_cast<ProbeHM*>(LiveCircuit(1, "ProbeHM"));
    hm->CreateBv(eBVprim);
    // Starts from a partly locked module. A restore to exactly this word can then be told from one
    // that clears the lock or leaves everything locked.
    hm->SetLock(eBVprim | eCV, true, false, true);
    const quint16 before = hm->GetLock();
    // The second argument asks for the lock. The probe sees eALL while the terminal unit's
    // pressure drop is read, and the former word is back when the call returns.
    hm->SizeForHead(20000, true, true);
    ASSERT_EQ(hm->locksSeen.size(), 1u);
    EXPECT_EQ(hm->locksSeen[0], eALL);
    EXPECT_EQ(hm->GetLock(), before);
    hm->SizeForHead(20000, false, true);
    // Without the lock argument the word stays as it was even during the sizing, so other
    // components may follow.
    EXPECT_EQ(hm->locksSeen.back(), before);

    // A head of 0 on the primary side of a pump circuit without injection: no minimum head.
    struct Case {
        const char* scheme;
        bool primary;
        double hmin;
    } cases[] = {{"PLAIN", true, 0}, {"PLAIN", false, 18000}, {"2WINJ", true, 18000}};
    int pos = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme + std::to_string(c.primary));
        CDS_HydroMod* pumped = Add(nullptr, pos++);
        pumped->SetSchemeID(QLatin1String(c.scheme));
        pumped->CreatePump();
        pumped->GetpPump()->m_dHmin = 18000;
        // Only the first case, with the plain scheme and the primary side, clears the 18000; the
        // other two change one condition each and keep it.
        pumped->SizeForHead(0, false, c.primary);
        EXPECT_EQ(pumped->GetpPump()->m_dHmin, c.hmin);
    }
}

// Guards the queries and the sizing steps against a module that has no components: numbers come
// back as 0, pointers as null and setters as false.
TEST_F(HydroQueries, ModuleWithoutSchemePipeOrProductAnswersNothing)
{
    CDS_HydroMod* bare = Add(nullptr, 1);
    CDS_HydroMod* child = Add(bare, 1);
    // Without this the event at the end would be ignored and the handler not exercised on a bare
    // module.
    child->SetInitialized(true);
    int upper = -7, lower = -7;
    double value = 0;
    CDS_HydroMod* out = nullptr;
    EXPECT_EQ(child->GetHNeeded(), 0);
    EXPECT_EQ(child->GetHAvail(true), 0);
    EXPECT_EQ(child->GetDpCircuit(false), 0);
    EXPECT_EQ(child->GetDpCircuit(true), 0);
    EXPECT_EQ(child->GetDistributionPathDp(), 0);
    EXPECT_EQ(child->GetCvBranchDp(), 0);
    EXPECT_EQ(child->GetQPrimary(), 0);
    EXPECT_EQ(child->GetQRef(), 0);
    EXPECT_EQ(child->IsDpStabilized(), 0);
    // With no injection circuit above, the search ends at the parent module instead of returning
    // null.
    EXPECT_EQ(child->FindDpCModule(), bare);
    EXPECT_EQ(bare->FindPumpModule(), nullptr);
    EXPECT_FALSE(bare->FindMaxStabilizedDp(&out, &value));
    EXPECT_EQ(child->GetSizeWindow(&upper, &lower, 0), nullptr);
    EXPECT_EQ(child->CheckComponentsValidity(), 0);
    EXPECT_FALSE(child->UsesPipe(IDPTR(), PipeRef("STEEL_GEN_20")));
    // A place with no component counts as complete; only a component that exists can be undefined.
    EXPECT_TRUE(child->IsCompletelyDefined(eALL));
    EXPECT_FALSE(child->SetHAvail(1000, false));
    EXPECT_FALSE(child->ApplyKordelValve());
    // These calls have no result to check. The point is that they return on a module without
    // pipes, valves or a scheme.
    child->RefreshPipeSingularities();
    child->ResizeShutoffValves();
    child->UpdateSchemeFromComponents();
    child->SizeForHead(5000, true, true);
    child->OnComponentChanged(eceResize, nullptr);
    // Having nothing to size does not stop the event: it still runs through to its final state.
    EXPECT_EQ(child->GetCurrentEvent(), 29);
}

// The search goes down from a module along the children marked as index circuit until it reaches a
// circuit or an injection module. A break in the marks on the way gives null.
TEST_F(HydroQueries, PumpModuleFollowsTheIndexPath)
{
    CDS_HydroMod* top = Add(nullptr, 1);
    CDS_HydroMod* a = Add(top, 1);
    CDS_HydroMod* b = Add(top, 2);
    EXPECT_EQ(top->FindPumpModule(), nullptr); // no index child
    b->SetCirIndex(true);
    CDS_HydroMod* inner = Add(b, 1);
    inner->SetModule(false);
    EXPECT_EQ(top->FindPumpModule(), nullptr); // the index module has no index child itself
    inner->SetCirIndex(true);
    EXPECT_EQ(top->FindPumpModule(), inner);
    b->SetSchemeID(QStringLiteral("2WINJ"));
    // The injection scheme stops the search at this module, although the marked path still leads
    // on to the circuit below.
    EXPECT_EQ(top->FindPumpModule(), b);
    a->SetModule(false);
    // A circuit is no starting point for the search, so it returns null.
    EXPECT_EQ(a->FindPumpModule(), nullptr);
    // The branch's pressure is held at the nearest injection ancestor.
    std::vector<CDS_HydroMod*> climbed;
    EXPECT_EQ(inner->FindDpCModule(&climbed), b);
    // The list holds the modules climbed to, including the one found but not the start.
    EXPECT_EQ(climbed, std::vector<CDS_HydroMod*>{b});
}

} // namespace

namespace {

// All three queries must give the terminal unit's 8000 plus the circuit pipe's loss, except for a
// module, where the pipe term drops out. A controller does not change the sum in either of its two
// arrangements.
TEST_F(HydroQueries, CircuitPressureDropCountsWhatTheSchemeLeavesOutside)
{
    auto* scheme = dynamic_cast<CDB_CircuitScheme*>(m_Catalogue.Get(QStringLiteral("DC_BV")).MP);
    ASSERT_TRUE(scheme);
    struct Case {
        const char* name;
        bool module, controller;
        int stabilisationMode, placement;
        bool tu, pipe; // terms expected
    } cases[] = {
        {"circuit", false, false, 0, 0, true, true},
        {"module: the pipe is its children's", true, false, 0, 0, true, false},
        {"controller holding the branch: the load counts inside what it holds", false, true, 0, 1, true, true},
        {"controller holding the valve", false, true, 1, 0, true, true},
    };
    int pos = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes to the scheme object in the catalogue, which the circuits of all cases share.
        // Both codes are therefore set anew in each case, before anything is read.
        scheme->m_iCodeB[0] = c.stabilisationMode;
        scheme->m_iCodeB[1] = c.placement;
        CDS_HydroMod* hm = LiveCircuit(pos++);
        hm->SetSchemeID(QStringLiteral("DC_BV"));
        CPipes* p = hm->GetpCircuitPipe();
        Load(p, PipeRef("STEEL_GEN_20"), 0.4 / 3600);
        p->SetLength(10, false);
        hm->GetpTermUnit()->SetDp(etudpDp, 8000, 0, false);
        if (c.controller) {
            hm->CreateDpC();
            hm->GetpDpC()->SetIDPtr(QStringLiteral("SOME_DPC"));
        }
        const double pipe = p->GetPipeDp() + p->GetSingularityDp(true);
        // Makes sure the pipe has a loss at all; with 0 the module case could not be told from the
        // others.
        ASSERT_GT(pipe, 0);
        hm->SetModule(c.module);
        const double expected = (c.tu ? 8000 : 0) + (c.pipe ? pipe : 0);
        EXPECT_NEAR(hm->GetDpCircuit(false), expected, 1e-9);
        EXPECT_NEAR(hm->GetDpCircuit(true), expected, 1e-9);
        EXPECT_NEAR(hm->GetHNeeded(), expected, 1e-9);
        hm->DeleteTermUnit();
        // Without a terminal unit the whole answer is 0, although the pipe still has its loss.
        EXPECT_EQ(hm->GetDpCircuit(false), 0);
    }
}

// A controller counts as stabilising only with m_iCodeA[0] at 2 and m_iCodeB[0] at 0. A control
// valve counts with m_iCodeA[1] at 3 but not at 2. The last row has the valve's codes without a
// valve, which shows that the scheme alone is not enough.
TEST_F(HydroQueries, StabilisedByOwnControllerOrCombinedValve)
{
    auto* scheme = dynamic_cast<CDB_CircuitScheme*>(m_Catalogue.Get(QStringLiteral("DC_BV")).MP);
    ASSERT_TRUE(scheme);
    struct Case {
        bool controller, valve;
        int stabilisation, kind, mode;
        int stabilised;
    } cases[] = {
        {true, false, 2, 1, 0, 1}, {true, false, 2, 1, 1, 0}, {true, false, 1, 1, 0, 0},
        {false, true, 2, 3, 0, 1}, {false, true, 2, 2, 0, 0}, {false, false, 2, 3, 0, 0},
    };
    int pos = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(pos);
        scheme->m_iCodeA[0] = c.stabilisation;
        scheme->m_iCodeA[1] = c.kind;
        scheme->m_iCodeB[0] = c.mode;
        CDS_HydroMod* hm = Add(nullptr, pos++);
        hm->SetSchemeID(QStringLiteral("DC_BV"));
        if (c.controller)
            hm->CreateDpC();
        if (c.valve)
            hm->CreateCv(1);
        EXPECT_EQ(hm->IsDpStabilized(), c.stabilised);
    }
}

// The answer covers only the places named in the mask, and among them only components that exist.
// A pipe or valve without a product is incomplete.
TEST_F(HydroQueries, CompletenessLooksOnlyAtTheMaskedPlaces)
{
    CDS_HydroMod* hm = LiveCircuit(1);
    hm->SetModule(true); // a module's terminal unit is defined by its children
    hm->CreateBv(eBVprim);
    EXPECT_FALSE(hm->IsCompletelyDefined(ePipePrim));
    EXPECT_FALSE(hm->IsCompletelyDefined(eBVprim));
    // None of these components was created, so nothing among them is undefined.
    EXPECT_TRUE(hm->IsCompletelyDefined(eCV | eDpC | ePipeSec | ePipeDistR));
    hm->GetpCircuitPipe()->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
    EXPECT_TRUE(hm->IsCompletelyDefined(ePipePrim));
    EXPECT_FALSE(hm->IsCompletelyDefined(eALL)); // the distribution supply pipe and the valve
}

TEST_F(HydroQueries, LargestStabilisedChildIsFoundThroughPlainModules)
{
    auto* stabilised = dynamic_cast<CDB_CircuitScheme*>(m_Catalogue.Get(QStringLiteral("DC_BV")).MP);
    ASSERT_TRUE(stabilised);
    stabilised->m_iCodeA[1] = 1;
    CDS_HydroMod* top = Add(nullptr, 1);
    // Rising values put the larger one last, so a search that stopped at the first stabilised
    // circuit would fail.
    double dps[] = {5000, 9000};
    CDS_HydroMod* expected = nullptr;
    // Two stabilised circuits directly below a module.
    int pos = 1;
    for (double dp : dps) {
        CDS_HydroMod* hm = Add(top, pos++);
        hm->SetModule(false);
        hm->SetSchemeID(QStringLiteral("DC_BV"));
        // The pipes get no product, so each circuit's pressure drop is just that of its terminal
        // unit, which makes 9000 the exact answer.
        hm->CreatePipes(false, ePipePrim);
        hm->CreateTermUnit();
        hm->GetpTermUnit()->SetDp(etudpDp, dp, 0, false);
        expected = hm;
    }
    CDS_HydroMod* out = nullptr;
    // Both input and output: a circuit is taken only if its pressure drop exceeds the value passed
    // in, which is then raised to it. A caller has to start from 0 to get the overall maximum.
    double value = 0;
    ASSERT_TRUE(top->FindMaxStabilizedDp(&out, &value));
    EXPECT_EQ(out, expected);
    EXPECT_NEAR(value, 9000, 1e-9);
    // Above the value given nothing is found; a child that cannot be judged ends the walk.
    out = nullptr;
    value = 20000;
    EXPECT_FALSE(top->FindMaxStabilizedDp(&out, &value));
    // This child has no scheme. Although the 9000 circuit is still there and the value starts at 0
    // again, the query now returns false.
    Add(top, pos++);
    value = 0;
    EXPECT_FALSE(top->FindMaxStabilizedDp(&out, &value));
}

// The scheme is chosen so that its anchor points match the components present: a control valve and
// a balancing valve lead to U_BVCV, the balancing valve alone to U_BV.
TEST_F(HydroQueries, SchemeFollowsTheComponents)
{
    QString text = QStringLiteral("new:CTable(CIRCSCHEME_TAB)\n{\n\"Schemes\"\n}\n");
    // The three schemes differ only in their ID and their anchor list, so the anchors alone decide
    // which one is picked.
    for (auto [id, anchors] : {std::pair{"U_CV", "CV_P"}, std::pair{"U_BV", "BV_P"}, std::pair{"U_BVCV", "BV_P;CV_P"}})
        text += QStringLiteral("new:CDB_CircuitScheme(%1)->CIRCSCHEME_TAB\n{\nCATEG_DIRECT\n\"\"\n\"\"\n1\n0\n0\n0\nNO_ID\n0\n0\n0\n0\n2\n%2\n}\n")
                    .arg(QLatin1String(id), QLatin1String(anchors));
    ReadObjects(m_Catalogue, text);
    CDS_HydroMod* hm = Add(nullptr, 1);
    hm->SetSchemeID(QStringLiteral("U_CV"));
    // Confirms that the scheme text was read and the ID accepted before the updates are judged.
    ASSERT_EQ(hm->GetSchemeID(), QStringLiteral("U_CV"));
    hm->CreateCv(1);
    hm->CreateBv(eBVprim);
    hm->UpdateSchemeFromComponents();
    EXPECT_EQ(hm->GetSchemeID(), QStringLiteral("U_BVCV"));
    hm->DeleteCv();
    hm->UpdateSchemeFromComponents();
    EXPECT_EQ(hm->GetSchemeID(), QStringLiteral("U_BV"));
    // Nothing matches a module without valves: the scheme stays.
    hm->DeleteBv(eBVprim);
    hm->UpdateSchemeFromComponents();
    EXPECT_EQ(hm->GetSchemeID(), QStringLiteral("U_BV"));
    // A Dp controller needs a scheme with its anchor point.
    hm->CreateBv(eBVprim);
    hm->CreateDpC();
    hm->UpdateSchemeFromComponents();
    EXPECT_EQ(hm->GetSchemeID(), QStringLiteral("U_BV"));
}

} // namespace
