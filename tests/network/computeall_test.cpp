// The network computation: its guards and output bracket, the computation map, diversity, the
// branch flag, the index circuit, the connection fittings, the control-valve bound and an odd
// network from a file.

#include "network_support.h"
#include "catalogue/circuitscheme.h"
#include "project/tablehm.h"

#include <climits>
#include <vector>

using namespace network_test;

namespace {

// A module whose control-valve step never settles; counts its steps.
class UnsettledHM : public CDS_HydroMod {
public:
    using CDS_HydroMod::CDS_HydroMod;
    // SetUp registers this creator with the class factory. The registered name, GetClassName and
    // the cls argument passed to Load all use the same string, so rename them together.
    static CData* NewObject(CDataBase* pDB, const QString& ID) { return new UnsettledHM(pDB, ID); }
    QString GetClassName() const override { return QStringLiteral("UnsettledHM"); }
    bool SizeCvStep() override
    {
        // The false result reports that the valves have not settled, so the iteration can end only
        // at its own limit; the counter then tells how many rounds were run.
        ++steps;
        return false;
    }
    int steps = 0;
};

// A module that, on its first eceResize, calls ComputeAll on its root in the middle of the run.
class ReentrantHM : public CDS_HydroMod {
public:
    using CDS_HydroMod::CDS_HydroMod;
    static CData* NewObject(CDataBase* pDB, const QString& ID) { return new ReentrantHM(pDB, ID); }
    QString GetClassName() const override { return QStringLiteral("ReentrantHM"); }
    void OnComponentChanged(ChangeEvent event, void* pComponent) override
    {
        // Only the first eceResize with armed set takes this path; other events, and later
        // resizes, go straight to the base class.
        if (event == eceResize && armed) {
            // Disarm before the nested call. If that call did get as far as another eceResize, an
            // armed module would call ComputeAll again and recurse.
            armed = false;
            auto* table = dynamic_cast<CTableHM*>(GetNetworkTable());
            const size_t before = table ? table->GetComputeMap().size() : 0;
            GetRootModule()->ComputeAll(true);
            // The map is compared by its size only. The flag stays false when the table is not a
            // CTableHM, so a failed cast cannot pass for a kept map.
            mapKept = table && table->GetComputeMap().size() == before;
        }
        // The base class still gets the event after the nested call, so the outer run goes on as
        // with an ordinary module.
        CDS_HydroMod::OnComponentChanged(event, pComponent);
    }
    bool armed = false;
    bool mapKept = false;
};

// Fixture that builds small networks straight in the network table and runs ComputeAll on a chosen
// root. Module makes the nodes that hold children, Load the circuits that bring a flow and a
// pressure drop. Several roots may stand side by side in one table, which is how the table-driven
// tests get a new network for each row.
class ComputeAllTest : public PipeTest {
protected:
    void SetUp() override
    {
        PipeTest::SetUp();
        CClassFactory::Instance().Register(QStringLiteral("UnsettledHM"), &UnsettledHM::NewObject);
        CClassFactory::Instance().Register(QStringLiteral("ReentrantHM"), &ReentrantHM::NewObject);
        // The tests read the computation map and the diversity flags from the table class. The
        // fatal assertion in SetUp keeps a test body from running with a null m_pTable.
        m_pTable = dynamic_cast<CTableHM*>(m_pPiping);
        ASSERT_TRUE(m_pTable);
    }
    // An initialised module with a terminal unit under the parent (the network table when null).
    CDS_HydroMod* Module(CTable* parent, int pos, const char* cls = "CDS_HydroMod")
    {
        CDS_HydroMod* hm = Add(parent, pos, cls);
        hm->SetModule(true);
        hm->CreatePipes(false, ePipePrim | ePipeDistS);
        hm->CreateTermUnit();
        hm->SetInitialized(true);
        hm->SetHMName(QStringLiteral("M%1").arg(pos));
        return hm;
    }
    // An initialised circuit with a load of flow q (m3/s) and Dp (Pa).
    CDS_HydroMod* Load(CTable* parent, int pos, double q, double dp = 10000, const char* cls = "CDS_HydroMod")
    {
        // Flow and Dp are set directly on the terminal unit, so a test knows exactly what the
        // circuit asks for. SetInitialized comes last, once pipes and unit exist.
        CDS_HydroMod* hm = Add(parent, pos, cls);
        hm->SetModule(false);
        hm->CreatePipes(false, ePipePrim | ePipeDistS);
        hm->CreateTermUnit();
        hm->GetpTermUnit()->SetQ(q, false);
        hm->GetpTermUnit()->SetDp(etudpDp, dp, 0, false);
        hm->SetInitialized(true);
        return hm;
    }
    CDB_CircSchemeCateg* Categ(const char* ID)
    {
        // Gives null when the object found is not a category, so callers assert the result before
        // they write to its codes.
        return dynamic_cast<CDB_CircSchemeCateg*>(m_Catalogue.Get(QLatin1String(ID)).MP);
    }
    CTableHM* m_pTable = nullptr;
};

// The target is the factor times the sum of the flows. Flows are added from the largest down until
// the target is reached. With 0.6 and 8, 5, 2 the target is 9: 8 is short of it, 8 + 5 = 13 is
// enough. With 0.5 and 10, 6, 4 the first flow meets the target of 10 exactly and nothing is
// added. Factors of -1, 0 and 1 switch diversity off and leave the plain sum.
TEST_F(ComputeAllTest, DiversityTakesTheLargestFlowsDownToTheTargetInTheSecondPass)
{
    const struct {
        double factor;
        std::vector<double> flows; // l/s
        double expected;           // l/s
        bool secondPass;
    } cases[] = {
        {0.6, {8, 5, 2}, 13, true},  {0.5, {10, 6, 4}, 10, true}, {0.5, {9, 6, 5}, 15, true},
        {-1, {8, 5, 2}, 15, false},  {0, {8, 5, 2}, 15, false},   {1, {8, 5, 2}, 15, false},
    };
    int rootPos = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        // A new root for each row, at its own position; the roots of earlier rows stay in the
        // table but are not computed again.
        CDS_HydroMod* root = Module(nullptr, rootPos++);
        root->SetDiversityFactor(c.factor);
        int pos = 1;
        for (double q : c.flows)
            Load(root, pos++, q / 1000);
        root->ComputeAll(false);
        EXPECT_NEAR(root->GetpTermUnit()->GetQ() * 1000, c.expected, 1e-9);
        // Both flags belong to the shared table. The row with factor -1 follows one that left them
        // true, so it also shows that a run resets them.
        EXPECT_EQ(m_pTable->IsDiversityActive(), c.secondPass);
        EXPECT_EQ(m_pTable->IsDiversityExist(), c.secondPass);
        double sum = 0;
        for (double q : c.flows)
            sum += q;
        // m_dPrimaryQ keeps the sum without diversity: 15 l/s in the first row, where GetQ gives
        // 13.
        EXPECT_NEAR(root->GetpTermUnit()->m_dPrimaryQ * 1000, sum, 1e-9);
    }
}

// A frozen project stops the computation except for a hub, and a module that is not initialised is
// not computed either. In both refused cases the terminal unit keeps its flow and no output call
// is made.
TEST_F(ComputeAllTest, GuardsLeaveTheNetworkAndTheOutputAsTheyWere)
{
    RecordingSink sink;
    const struct {
        const char* name;
        bool frozen, hub, initialised;
        bool computed;
    } cases[] = {
        {"ordinary", false, false, true, true},
        {"frozen project", true, false, true, false},
        {"frozen project, hub", true, true, true, true},
        {"module not initialised", false, false, false, false},
    };
    int rootPos = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One sink serves all rows, so the calls of the row before must go before its emptiness
        // can mean anything.
        sink.calls.clear();
        m_Project.GetpPrjParams()->SetFreezeHMCalc(c.frozen);
        CountingHM* root = AddCounting(nullptr, rootPos++);
        root->m_bHub = c.hub;
        root->SetModule(true);
        root->CreateTermUnit();
        root->SetInitialized(c.initialised);
        Load(root, 1, 0.002);
        root->ComputeAll(false);
        // The exact comparison is possible because a single load feeds the root: 0.002 arrives
        // without any rounding from a sum.
        EXPECT_EQ(root->GetpTermUnit()->GetQ() == 0.002, c.computed);
        EXPECT_EQ(sink.calls.empty(), !c.computed);
        // The map is rebuilt even when nothing is computed.
        ASSERT_FALSE(m_pTable->GetComputeMap().empty());
        // The root has the highest key and so stands at the end. As the root differs from row to
        // row, a map left over from the row before would fail here.
        EXPECT_EQ(m_pTable->GetComputeMap().rbegin()->second, root);
    }
}

TEST_F(ComputeAllTest, ReentrantCallDuringTheRunChangesNothing)
{
    RecordingSink sink;
    CDS_HydroMod* root = Module(nullptr, 1);
    // The static cast relies on the class name given to Load: the factory must have created a
    // ReentrantHM.
    auto* inner = static_cast<ReentrantHM*>(Load(root, 1, 0.001, 10000, "ReentrantHM"));
    inner->armed = true;
    root->ComputeAll(true);
    // A cleared flag proves that the event came and the nested call was really made; without it
    // the single bracket below would prove nothing.
    EXPECT_FALSE(inner->armed);
    EXPECT_TRUE(inner->mapKept);
    // One bracket only: the nested call returned before it reached the output.
    EXPECT_EQ(std::count_if(sink.calls.begin(), sink.calls.end(), [](const QString& s) { return s.startsWith("11028"); }), 1);
}

// The automatic check adds clearing, blocking and releasing of the output around the two messages.
// During a run over the installation these three calls are left out whatever the check says, and
// only the opening and closing messages remain. With neither switch on there is no output at all.
TEST_F(ComputeAllTest, OutputBracketFollowsCheckSwitchAndInstallationRun)
{
    const struct {
        bool check, installation;
        std::vector<QString> calls;
    } cases[] = {
        {false, false, {}},
        {true, false, {"clear", "block", "11028 4 - Root", "11029 4 - Root", "release"}},
        {false, true, {"11028 4 - Root", "11029 4 - Root"}},
        {true, true, {"11028 4 - Root", "11029 4 - Root"}},
    };
    CDS_HydroMod* root = Module(nullptr, 1);
    root->SetHMName(QStringLiteral("Root"));
    Load(root, 1, 0.001);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.check << c.installation);
        // A new sink for each row, since the whole list of calls is compared, order included.
        RecordingSink sink;
        m_Project.GetpPrjParams()->SetAutoCheckHM(c.check);
        m_Project.SetComputeAllRunning(c.installation);
        root->ComputeAll(false);
        // Taken back at once, so that the project does not stay in the state of an installation
        // run after the row.
        m_Project.SetComputeAllRunning(false);
        EXPECT_EQ(sink.calls, c.calls);
    }
}

TEST_F(ComputeAllTest, UnsettledControlValvesStopAt501IterationsWithOneWarning)
{
    RecordingSink sink;
    CDS_HydroMod* root = Module(nullptr, 1);
    root->SetHMName(QStringLiteral("Root"));
    auto* hm = static_cast<UnsettledHM*>(Load(root, 1, 0.001, 10000, "UnsettledHM"));
    ASSERT_TRUE(hm->CreateCv(1));
    hm->GetpCV()->SetKelCv(false);
    hm->GetpCV()->SetKvs(2.5);
    root->ComputeAll(false);
    // The round that finds the limit exceeded is counted too, hence 501 and not 500.
    EXPECT_EQ(hm->steps, 501);
    EXPECT_EQ(std::count(sink.calls.begin(), sink.calls.end(), QStringLiteral("11040 2 Root Root")), 1);
    // The first three calls are clear, block and the opening message 11028, so index 3 is the
    // first place inside the bracket.
    EXPECT_EQ(sink.calls[3], QStringLiteral("11040 2 Root Root")) << "inside the bracket";
}

// The key is level times 10000 plus position: injTop at level 1, position 3 gives 10003, and injA
// and injB at level 2 give 20003. The modules a and b have no injection scheme and are missing
// from the map.
TEST_F(ComputeAllTest, MapHoldsInjectionCircuitsByLevelAndPositionAndTheRootLast)
{
    CDS_HydroMod* root = Module(nullptr, 1);
    CDS_HydroMod* a = Module(root, 1);
    CDS_HydroMod* b = Module(root, 2);
    // Equal keys under different parents stay in the order of the walk.
    CDS_HydroMod* injA = Module(a, 3);
    CDS_HydroMod* injB = Module(b, 3);
    CDS_HydroMod* injTop = Module(root, 3);
    CDS_HydroMod* plainInj = Add(root, 4); // an injection circuit that is no module is not a sub-network
    for (CDS_HydroMod* hm : {injA, injB, injTop, plainInj})
        hm->SetSchemeID(QStringLiteral("2WINJ"));
    plainInj->SetModule(false);
    root->ComputeAll(false);
    // Copied into a vector so that the order among equal keys is compared as well: injA must come
    // before injB because its parent a is walked first.
    std::vector<std::pair<int, CHydroModBase*>> got(m_pTable->GetComputeMap().begin(), m_pTable->GetComputeMap().end());
    const std::vector<std::pair<int, CHydroModBase*>> expected{
        {10003, injTop}, {20003, injA}, {20003, injB}, {CTableHM::kRootKey, root}};
    EXPECT_EQ(got, expected);
}

TEST_F(ComputeAllTest, InjectionCircuitsAreCollectedFromTheWholeNetworkTable)
{
    // The network table itself as the tree: every top-level module's injection circuits, a
    // top-level injection circuit included, at two levels; circuits are not looked at.
    CDS_HydroMod* first = Module(nullptr, 1);
    CDS_HydroMod* second = Module(nullptr, 2);
    CDS_HydroMod* topInj = Module(nullptr, 3);
    CDS_HydroMod* inj1 = Module(first, 2);
    CDS_HydroMod* inj2 = Module(inj1, 1);
    CDS_HydroMod* inj3 = Module(second, 1);
    CDS_HydroMod* circuit = Add(second, 2);
    for (CDS_HydroMod* hm : {topInj, inj1, inj2, inj3, circuit})
        hm->SetSchemeID(QStringLiteral("2WINJ"));
    circuit->SetModule(false);
    // Collecting is called here without ComputeAll, so the test empties the map itself. The root
    // entry is missing from the expected list too, since collecting alone does not add it.
    m_pTable->ClearComputeMap();
    m_pTable->CollectInjectionCircuits(m_pTable);
    std::vector<std::pair<int, CHydroModBase*>> got(m_pTable->GetComputeMap().begin(), m_pTable->GetComputeMap().end());
    // Top-level modules count as level 0, so topInj has just its position, 3, as key. inj2 lies
    // below inj1 and is still found: the walk goes on beneath an injection circuit.
    const std::vector<std::pair<int, CHydroModBase*>> expected{{3, topInj}, {10001, inj3}, {10002, inj1}, {20001, inj2}};
    EXPECT_EQ(got, expected);
}

// A circuit is judged by the second value of its own category alone, and one without a category
// passes. A module is judged by the first values, its own and those of the tree below it: a single
// 1 makes the result false. The walk does not go below an injecting child.
TEST_F(ComputeAllTest, BranchFlagByTheCategoryValues)
{
    ReadObjects(m_Catalogue, CategoryText("CATEG_OWN", 0) + SchemeText("OWN", "CATEG_OWN") + CategoryText("CATEG_KID", 0)
                                 + SchemeText("KID", "CATEG_KID") + CategoryText("CATEG_KIDINJ", 1)
                                 + SchemeText("KIDINJ", "CATEG_KIDINJ") + CategoryText("CATEG_DEEP", 0)
                                 + SchemeText("DEEP", "CATEG_DEEP"));
    CDB_CircSchemeCateg* own = Categ("CATEG_OWN");
    CDB_CircSchemeCateg* kid = Categ("CATEG_KID");
    CDB_CircSchemeCateg* kidInj = Categ("CATEG_KIDINJ");
    CDB_CircSchemeCateg* deep = Categ("CATEG_DEEP");
    ASSERT_TRUE(own && kid && kidInj && deep);
    // The injecting child must not fail the module by its own value, and the deep circuit must do
    // so if it is reached. The last two rows then differ only in whether the walk gets to it.
    kidInj->m_iCode[0] = 0;
    deep->m_iCode[0] = 1;
    const struct {
        const char* name;
        bool module, withScheme;
        int ownFirst, ownSecond, kidFirst;
        bool kidModule, kidInjects, deepChild;
        bool expected;
    } cases[] = {
        {"circuit, second value 0", false, true, 0, 0, 0, false, false, false, true},
        {"circuit, second value 1", false, true, 0, 1, 0, false, false, false, false},
        {"circuit without category", false, false, 0, 1, 0, false, false, false, true},
        {"module, first value 1", true, true, 1, 0, 0, false, false, false, false},
        {"module, a child with first value 1", true, true, 0, 0, 1, false, false, false, false},
        {"module, none with first value 1", true, true, 0, 0, 0, false, false, false, true},
        {"first value 1 two levels down", true, true, 0, 0, 0, true, false, true, false},
        {"below an injecting child nothing is looked at", true, true, 0, 0, 0, true, true, true, true},
    };
    int pos = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The categories are shared catalogue objects, so the values must be set again for each
        // row before the check reads them.
        own->m_iCode[0] = c.ownFirst;
        own->m_iCode[1] = c.ownSecond;
        kid->m_iCode[0] = c.kidFirst;
        CDS_HydroMod* hm = Module(nullptr, pos++);
        hm->SetModule(c.module);
        if (c.withScheme)
            hm->SetSchemeID(QStringLiteral("OWN"));
        // The child is a module only in the rows with a circuit beneath it; elsewhere it is a
        // plain circuit with a load.
        CDS_HydroMod* child = c.kidModule ? Module(hm, 1) : Load(hm, 1, 0.001);
        child->SetSchemeID(c.kidInjects ? QStringLiteral("KIDINJ") : QStringLiteral("KID"));
        if (c.deepChild)
            Load(child, 1, 0.001)->SetSchemeID(QStringLiteral("DEEP"));
        // The check reads the tree as it stands and needs no ComputeAll before it.
        EXPECT_EQ(CTableHM::IsSubtreeComputable(hm), c.expected);
    }
}

// Position 1 is the nearer child and position 2 the farther one. A strict comparison from one end
// would not be enough: the tie at 15000 must go to position 1, and a PDG child must be passed over
// even with the higher need.
TEST_F(ComputeAllTest, IndexCircuitIsTheHighestNeedTheNearerOnATieAndNeverAPDG)
{
    ReadObjects(m_Catalogue, CategoryText("SCHCATEG_PDG", 0) + SchemeText("PDG", "SCHCATEG_PDG"));
    const struct {
        const char* name;
        double farDp, nearDp;
        bool nearIsPDG;
        int index; // 0 none, 1 far, 2 near
    } cases[] = {
        {"far needs more", 20000, 10000, false, 1},
        {"near needs more", 10000, 20000, false, 2},
        {"a tie goes to the nearer", 15000, 15000, false, 2},
        {"a PDG child is never the index", 10000, 20000, true, 1},
    };
    int rootPos = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDS_HydroMod* root = Module(nullptr, rootPos++);
        CDS_HydroMod* nearer = Load(root, 1, 0.001, c.nearDp);
        CDS_HydroMod* farther = Load(root, 2, 0.001, c.farDp);
        if (c.nearIsPDG)
            nearer->SetSchemeID(QStringLiteral("PDG"));
        root->ComputeAll(false);
        EXPECT_TRUE(root->IsCirIndex()) << "the root always is";
        EXPECT_EQ(farther->IsCirIndex(), c.index == 1);
        EXPECT_EQ(nearer->IsCirIndex(), c.index == 2);
        // Without pipes the root needs what its most demanding child needs.
        EXPECT_NEAR(root->GetpTermUnit()->GetDp(), std::max(c.farDp, c.nearDp), 1e-6);
        // Both children see the same head, since nothing is lost between them and the root. In the
        // PDG row that is 20000 Pa, although the index circuit itself needs 10000: the PDG child
        // still counts for the head.
        EXPECT_NEAR(farther->GetHavail(), std::max(c.farDp, c.nearDp), 1e-6);
        EXPECT_NEAR(nearer->GetHavail(), std::max(c.farDp, c.nearDp), 1e-6);
    }
}

TEST_F(ComputeAllTest, ConnectionFittingsFollowThePosition)
{
    // Reads the ID of the fitting at index 0, the connection. An empty string means that the pipe
    // or the fitting does not exist, which differs from a stored SINGUL_NONE.
    auto connection = [](const CPipes* p) {
        CPipeSingularity e;
        return p && p->FindSingularity(0, &e) ? e.m_SingularityIDPtr.ID : QString();
    };
    CDS_HydroMod* root = Module(nullptr, 1);
    std::vector<CDS_HydroMod*> kids;
    for (int pos = 1; pos <= 3; ++pos) {
        kids.push_back(Circuit(root, pos, 1));
        kids.back()->CreateTermUnit();
        kids.back()->SetInitialized(true);
    }
    CountingHM* hub = AddCounting(root, 4);
    hub->m_bHub = true;
    hub->SetModule(false);
    hub->CreatePipes(false, ePipePrim | ePipeDistS);
    const struct {
        // Index into kids, with 3 standing for the hub.
        int child;
        const char *circuit, *supply, *ret;
    } cases[] = {
        {0, "TEE_DZA", "TEE_DZB", "SINGUL_NONE"},
        {1, "TEE_DZA", "TEE_DZB", "TEE_DZB"},
        {2, "TEE_DZA", "TEE_DZB", "TEE_DZB"},
        {3, "SINGUL_NONE", "SINGUL_NONE", ""},
    };
    // Called without the third argument, so no child is treated as the last one and even position
    // 3 gets tees.
    for (CDS_HydroMod* k : {kids[0], kids[1], kids[2], static_cast<CDS_HydroMod*>(hub)})
        CDS_HydroMod::SetConnectionSingularities(root, k);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child);
        CDS_HydroMod* k = c.child < 3 ? kids[size_t(c.child)] : hub;
        EXPECT_EQ(connection(k->GetpCircuitPipe()), QLatin1String(c.circuit));
        EXPECT_EQ(connection(k->GetpDistrSupplyPipe()), QLatin1String(c.supply));
        EXPECT_EQ(connection(k->GetpDistrReturnPipe()), QLatin1String(c.ret));
    }
    // The last of the children takes the elbow.
    CDS_HydroMod::SetConnectionSingularities(root, kids[2], 3);
    // The second call replaces what the first one set: the circuit tee becomes an elbow and the
    // supply tee goes, while the return keeps its TEE_DZB.
    EXPECT_EQ(connection(kids[2]->GetpCircuitPipe()), QStringLiteral("ELBOW_90"));
    EXPECT_EQ(connection(kids[2]->GetpDistrSupplyPipe()), QStringLiteral("SINGUL_NONE"));
    EXPECT_EQ(connection(kids[2]->GetpDistrReturnPipe()), QStringLiteral("TEE_DZB"));
}

TEST_F(ComputeAllTest, OddNetworkFromAFileComputesWithZeroForWhatIsMissing)
{
    CDS_HydroMod* root = Module(nullptr, 1);
    // No child at Pos 1; one without pipes, one without terminal unit, one with an unknown
    // scheme and a balancing valve without product, a module without children.
    CDS_HydroMod* noPipes = Add(root, 2);
    noPipes->SetModule(false);
    noPipes->CreateTermUnit();
    noPipes->GetpTermUnit()->SetQ(0.002, false);
    noPipes->SetInitialized(true);
    CDS_HydroMod* noUnit = Add(root, 3);
    noUnit->SetModule(false);
    noUnit->CreatePipes(false, ePipePrim | ePipeDistS);
    noUnit->SetInitialized(true);
    CDS_HydroMod* odd = Load(root, 5, 0.001);
    // The ID is stored with no catalogue object behind it, as a file with an unknown scheme would
    // leave it.
    odd->StoreSchemeIDPtr(FollowRef(QStringLiteral("NO_SUCH_SCHEME"), &m_Catalogue));
    odd->CreateBv(eBVprim);
    odd->GetpBv()->SetIDPtr(FollowRef(QStringLiteral("NO_SUCH_VALVE"), &m_Catalogue));
    CDS_HydroMod* empty = Module(root, 6);
    // Module has just created a terminal unit; without it this node has neither children nor a
    // unit to take a flow from.
    empty->DeleteTermUnit();
    root->ComputeAll(true);
    // 0.002 from the circuit without pipes plus 0.001 from the odd one; the circuit without a unit
    // and the empty module add zero.
    EXPECT_NEAR(root->GetpTermUnit()->GetQ(), 0.003, 1e-12);
    EXPECT_EQ(noUnit->GetQ(), 0);
    // Only the odd circuit was given a Dp, so its 10000 Pa decides the root's.
    EXPECT_NEAR(root->GetpTermUnit()->GetDp(), 10000, 1e-6);
}

} // namespace
