// The project's network exported into instrument modules and the instrument's modules taken
// back; the pipes in the instrument's form; the numbering of missing dates and the measurement
// period of a network.

#include "exchange_support.h"

#include "network/components/measdata.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "project/registerproject.h"
#include "catalogue/pipe.h"
#include "instruments/exchange/networkexchange.h"

using namespace exchange_test;

namespace {

class NetworkExchange : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        ASSERT_TRUE(m_Project.Init());
        SetProjectDatabase(&m_Project);
        m_pNetwork = m_Project.GetTable(QStringLiteral("PIPING_TAB"));
        ASSERT_TRUE(m_pNetwork);
    }
    void TearDown() override
    {
        SetProjectDatabase(nullptr);
        ExchangeTest::TearDown();
    }
    // A project module of the scheme under the parent (the network when null), marked for the
    // upload with the status.
    CDS_HydroMod* Module(const char* name, const char* scheme, bool module, quint8 status, CTable* parent = nullptr,
                         int pos = 1)
    {
        CHydroModBase* hm = m_Project.CreateHMForScheme(parent ? parent : m_pNetwork, Scheme(scheme).MP, 0, false,
                                                         !module, 0);
        auto* m = dynamic_cast<CDS_HydroMod*>(hm);
        EXPECT_TRUE(m) << scheme;
        if (!m)
            return nullptr;
        m->SetHMName(QLatin1String(name));
        m->SetModule(module);
        m->SetModuleStatus(status);
        m->SetPos(pos);
        return m;
    }
    static IDPTR Scheme(const char* ID) { return FollowRef(QLatin1String(ID), GetCatalogueDatabase()); }
    std::vector<CDS_HydroModX*> Records(CTable& t)
    {
        std::vector<CDS_HydroModX*> out;
        for (int i = 0; i < t.GetChildren().GetCount(); ++i)
            if (auto* x = dynamic_cast<CDS_HydroModX*>(t.GetChildren().At(i)))
                out.push_back(x);
        return out;
    }
    bool Export() { return ExportModulesToHMX(*m_pNetwork, *Piping(), QStringLiteral("PARAM_HMXWC"), 998.2); }

    CKelDatastruct m_Project;
    CTable* m_pNetwork = nullptr;
};

} // namespace

TEST_F(NetworkExchange, PipeBecomesALinearResistanceAndTheKvOfItsFittings)
{
    CHMXPipe pipe(nullptr);
    FillHMXPipe(pipe, 0.001, 200.0, 500.0, 10.0, 998.2);
    EXPECT_NEAR(pipe.GetRLin(), 2.0e8, 2.0e8 * 1e-3);
    EXPECT_NEAR(pipe.GetKvFix(), 50.87, 0.01);
    EXPECT_NEAR(36000 * 0.001 * std::sqrt(998.2 / 200.0), 80.43, 0.01); // the pipe's Kv
    EXPECT_NEAR(pipe.GetDp(), 2500.0, 1.0);
    // Without flow there is no Kv and no resistance.
    CHMXPipe still(nullptr);
    FillHMXPipe(still, 0.0, 200.0, 500.0, 10.0, 998.2);
    EXPECT_DOUBLE_EQ(still.GetRLin(), 0.0);
    EXPECT_DOUBLE_EQ(still.GetKvFix(), 0.0);
}

TEST_F(NetworkExchange, OnlyMarkedModulesAreExportedAndUnmarkedOnesAreTransparent)
{
    // A (unmarked) holds the marked sub-module "*B" with a marked circuit C; D is marked and
    // exported without its children.
    CDS_HydroMod* a = Module("A", "DC_BV", true, 0);
    CDS_HydroMod* b = Module("*B", "DC_BV", true, 4, a);
    Module("C", "DC_BV", false, 4, b);
    CDS_HydroMod* d = Module("D", "DC_BV", true, 4 | 1, nullptr, 2);
    Module("E", "DC_BV", false, 4, d);
    ASSERT_TRUE(Export());
    const auto top = Records(*Piping());
    ASSERT_EQ(top.size(), 2u);
    const CDS_HydroModX* rb = top[0]->GetSourceHMID() == b->GetID() ? top[0] : top[1];
    const CDS_HydroModX* rd = rb == top[0] ? top[1] : top[0];
    EXPECT_EQ(rb->GetHMName(), QString("B"));
    EXPECT_EQ(rb->m_ucExportFlags, CDS_HydroModX::eParentNotExported);
    EXPECT_TRUE(rb->IsModule());
    ASSERT_EQ(rb->GetChildren().GetCount(), 1);
    EXPECT_EQ(static_cast<CDS_HydroModX*>(rb->GetChildren().At(0))->GetHMName(), QString("C"));
    EXPECT_EQ(rd->GetSourceHMID(), d->GetID());
    EXPECT_EQ(rd->m_ucExportFlags, CDS_HydroModX::eChildrenNotExported);
    EXPECT_EQ(rd->GetChildren().GetCount(), 0);
    EXPECT_EQ(rd->GetWaterCharID(), QString("PARAM_HMXWC"));
    EXPECT_EQ(rd->GetSchemeID(), QString("DC_BV"));
    EXPECT_TRUE(rd->GetValve(1)); // the scheme's components
    // The export needs an exchange database.
    CDataBase plain;
    CTable other(&plain, QStringLiteral("T"));
    EXPECT_FALSE(ExportModulesToHMX(*m_pNetwork, other, QStringLiteral("PARAM_HMXWC"), 998.2));
}

TEST_F(NetworkExchange, ACircuitWithoutSchemeIsLeftOutAloneAndItsSiblingsGo)
{
    Module("C1", "DC_BV", false, 4, nullptr, 1);
    CDS_HydroMod* lost = Module("C2", "DC_BV", false, 4, nullptr, 2);
    Module("C3", "DC_BV", false, 4, nullptr, 3);
    lost->StoreSchemeIDPtr(IDPTR());
    ASSERT_TRUE(Export());
    QStringList names;
    for (CDS_HydroModX* x : Records(*Piping()))
        names << x->GetHMName();
    names.sort();
    EXPECT_EQ(names, QStringList({"C1", "C3"}));
}

TEST_F(NetworkExchange, ImportFindsTheModulesItCameFromOrCreatesThem)
{
    CDS_HydroMod* a = Module("A", "DC_BV", false, 4, nullptr, 1);
    CDS_HydroMod* b = Module("B", "DC_BV", false, 4, nullptr, 2);
    a->SetUid(11);
    b->SetUid(12);
    ASSERT_TRUE(Export());
    const int before = m_pNetwork->GetChildren().GetCount();
    ASSERT_TRUE(ImportModulesFromHMX(m_Project, 0, *Piping(), nullptr, 0));
    EXPECT_EQ(m_pNetwork->GetChildren().GetCount(), before); // every module found, none new

    // The module B came from was deleted: a new one of the scheme's class takes its place, and
    // the record names it.
    IDPTR ref = b->GetIDPtr();
    ASSERT_TRUE(m_Project.DeleteObject(ref, true));
    // Nothing sits at B's position any more either.
    ASSERT_TRUE(ImportModulesFromHMX(m_Project, 0, *Piping(), nullptr, 0));
    EXPECT_EQ(m_pNetwork->GetChildren().GetCount(), before);
    CDS_HydroModX* rb = nullptr;
    for (CDS_HydroModX* x : Records(*Piping()))
        if (x->GetHMName() == QLatin1String("B"))
            rb = x;
    ASSERT_TRUE(rb);
    auto* made = dynamic_cast<CDS_HydroMod*>(m_Project.Get(rb->GetSourceHMID()).MP);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetClassName(), QString("CDS_HydroMod"));
    EXPECT_EQ(made->GetHMName(), QString("B"));
    EXPECT_EQ(rb->GetUid(), made->GetUid());

    // A child that is no instrument module (sorted after the records) stops the import; what
    // came before stays.
    IDPTR odd;
    ASSERT_TRUE(m_X.CreateObject(odd, QStringLiteral("CTable"), QStringLiteral("~ODD")));
    Piping()->Insert(odd, true);
    EXPECT_FALSE(ImportModulesFromHMX(m_Project, 1, *Piping(), nullptr, 0));
    EXPECT_EQ(m_pNetwork->GetChildren().GetCount(), before + 2);
}

TEST_F(NetworkExchange, MissingDatesAreNumberedAndThePeriodSpansTheRest)
{
    qint64 first = 0, last = 0;
    EXPECT_FALSE(GetHMXMeasDateRange(*Piping(), first, last));
    // Three records waiting for a number; the third has no quick-measurement type.
    for (int i = 0; i < 3; ++i) {
        CDS_HydroModX* x = Add();
        x->GetMeasData(1)->m_MeasDate = -1;
        x->GetMeasData(1)->m_QMFlags = i < 2 ? CDS_HydroModX::QMDpFlag : 0;
        x->GetMeasData(1)->m_BalDate = -5;
        x->GetMeasData(1)->m_eBalanced = i == 0 ? 1 : 0;
    }
    ASSERT_TRUE(NumberHMXMeasDates(*Piping(), *Piping()));
    std::vector<qint32> dates, balDates;
    for (CDS_HydroModX* x : Records(*Piping())) {
        dates.push_back(x->GetMeasDate(1));
        balDates.push_back(x->GetBalDate(1));
    }
    std::sort(dates.begin(), dates.end());
    std::sort(balDates.begin(), balDates.end());
    EXPECT_EQ(dates, (std::vector<qint32>{0, 1, 2}));
    EXPECT_EQ(balDates, (std::vector<qint32>{0, 0, 1}));

    CDS_HydroModX* dated = Add();
    dated->GetMeasData(1)->m_MeasDate = 1236952800;
    dated->GetMeasData(1)->m_BalDate = 1236956400;
    Add()->GetMeasData(1)->m_MeasDate = -3; // still to be numbered: not a date
    ASSERT_TRUE(GetHMXMeasDateRange(*Piping(), first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1236956400);
}

TEST_F(NetworkExchange, ProjectAndQuickPeriodsCountOnlyRealDatesOfTheirRecords)
{
    qint64 first = 0, last = 0;
    EXPECT_FALSE(GetProjectMeasDateRange(*m_pNetwork, first, last));
    CDS_HydroMod* top = Module("TOP", "DC_BV", true, 0);
    CDS_HydroMod* child = Module("CHILD", "DC_BV", false, 0, top);
    ASSERT_TRUE(top && child);
    const auto measure = [](CDS_HydroMod* m, int instrument, qint32 date, qint32 balDate) {
        CDS_HydroMod::CMeasData* d = m->CreateMeasData();
        d->m_Instrument = instrument;
        d->m_MeasDateAndTime = date;
        d->m_KelBalDateAndTime = balDate;
    };
    // The older instrument's stamps are another clock and stay out of the period.
    measure(top, CDS_HydroMod::CMeasData::KORDEL, 100, 5000000);
    EXPECT_FALSE(GetProjectMeasDateRange(*m_pNetwork, first, last));
    measure(child, CDS_HydroMod::CMeasData::VANTRIX, 1236952800, 0); // a circuit inside the module
    measure(top, CDS_HydroMod::CMeasData::VANTRIX, 1236956400, 1256434200);
    ASSERT_TRUE(GetProjectMeasDateRange(*m_pNetwork, first, last));
    EXPECT_EQ(first, 1236952800);
    EXPECT_EQ(last, 1256434200);

    CTable& quick = *Piping();
    EXPECT_FALSE(GetQuickMeasDateRange(quick, first, last));
    CDS_HydroModX* waiting = Add();
    waiting->GetMeasData(1)->m_MeasDate = -2; // still to be numbered
    EXPECT_FALSE(GetQuickMeasDateRange(quick, first, last));
    CDS_HydroModX* module = Add();
    module->SetModule(true);
    module->GetMeasData(1)->m_MeasDate = 1236952800;
    Add(module)->GetMeasData(1)->m_MeasDate = 1256434200;
    CDS_HydroModX* undated = Add();
    undated->SetModule(true);
    Add(undated)->GetMeasData(1)->m_MeasDate = 1300000000; // under an undated module: not looked at
    ASSERT_TRUE(GetQuickMeasDateRange(quick, first, last));
    EXPECT_EQ(first, 1236952800);
    EXPECT_EQ(last, 1256434200);
}

TEST(MeasurementDateDays, CountsFromTheLastDayOf1899WithTheTimeAsFraction)
{
    const struct {
        qint64 seconds;
        double days;
    } cases[] = {
        {0, 25569.0},                         // 1 January 1970, midnight
        {-25569LL * 86400, 0.0},              // 30 December 1899
        {1236952800, 39885.0 + 14.0 / 24.0},  // 13 March 2009, 14:00
        {951782400 + 43200, 36585.5},         // 29 February 2000, noon
    };
    for (const auto& c : cases)
        EXPECT_NEAR(MeasurementDateDays(c.seconds), c.days, 1e-9) << c.seconds;
}

TEST_F(ExchangeTest, CheckPipesFindsAPipeThePipeDatabaseLacksWhereverItIsUsed)
{
    CDataBase pipes;
    IDPTR ref;
    ASSERT_TRUE(pipes.CreateObject(ref, QStringLiteral("CDB_Pipe"), QStringLiteral("PIPE_A")));
    const struct {
        const char* what;
        int index; // of the unknown pipe, -1 none
        double length;
        bool inChild;
        quint8 parentFlags;
        bool ok;
    } rows[] = {
        {"all known", -1, 0, false, 0, true},
        {"unknown pipe 3", 3, 5, false, 0, false},
        {"unknown pipe 1 of length 0", 1, 0, false, 0, true},
        {"unknown in an exported child", 2, 5, true, 0, false},
        {"unknown in a child not exported", 2, 5, true, CDS_HydroModX::eChildrenNotExported, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        CDS_HydroModX* root = Add(); // holds the row's modules only
        CDS_HydroModX* top = Add(root);
        top->m_ucExportFlags = r.parentFlags;
        for (int i = 0; i < 4; ++i) {
            top->GetOrCreatePipe(i)->SetPipeID(QStringLiteral("PIPE_A"));
            top->GetOrCreatePipe(i)->SetLength(3);
        }
        CDS_HydroModX* holder = r.inChild ? Add(top) : top;
        if (r.index >= 0) {
            holder->GetOrCreatePipe(r.index)->SetPipeID(QStringLiteral("NO_PIPE"));
            holder->GetOrCreatePipe(r.index)->SetLength(r.length);
        }
        EXPECT_EQ(CheckPipes(*root, pipes), r.ok);
    }
}

// The project's own numbering of missing dates goes through the exchange once it is registered:
// the project modules' records, modules entered depth first, counters from 1.
TEST_F(NetworkExchange, ProjectNumbersTheMissingDatesOfItsModulesRecords)
{
    CDS_HydroMod* top = Module("TOP", "DC_BV", true, 0);
    CDS_HydroMod* child = Module("CHILD", "DC_BV", false, 0, top);
    CDS_HydroMod* other = Module("OTHER", "DC_BV", false, 0, nullptr, 2);
    ASSERT_TRUE(top && child && other);
    using MD = CDS_HydroMod::CMeasData;
    const auto pending = [](CDS_HydroMod* m, qint32 type, qint32 method, bool completed) {
        MD* d = m->CreateMeasData();
        d->m_Instrument = MD::VANTRIX;
        d->m_MeasDateAndTime = -1;
        d->m_KelBalDateAndTime = -1;
        d->m_QMType = type;
        d->m_eBalanced = method;
        d->m_bKelBalMeasCompleted = completed;
        return d;
    };
    MD* a = pending(top, MD::QMDp, MD::ekelbmKelBalPlus, false);
    MD* b = pending(child, MD::QMFlow, MD::ekelbmKelBalWireless, true);
    MD* c = pending(other, MD::QMundef, MD::ekelbmKelBalWireless, false);
    MD* kept = other->CreateMeasData();
    kept->m_MeasDateAndTime = 1236952800;
    kept->m_KelBalDateAndTime = 7;
    m_Project.ResetChanged();
    m_Project.NumberMeasuringData();
    EXPECT_EQ(a->m_MeasDateAndTime, 1); // the module before its children
    EXPECT_EQ(b->m_MeasDateAndTime, 2);
    EXPECT_EQ(c->m_MeasDateAndTime, 0); // no quick-measurement type
    EXPECT_EQ(a->m_KelBalDateAndTime, 1); // method 1
    EXPECT_EQ(b->m_KelBalDateAndTime, 2); // completed
    EXPECT_EQ(c->m_KelBalDateAndTime, 0);
    EXPECT_EQ(kept->m_MeasDateAndTime, 1236952800);
    EXPECT_EQ(kept->m_KelBalDateAndTime, 7);
    EXPECT_TRUE(m_Project.IsChanged());
    // Run again: nothing left to number, the counters start over.
    m_Project.ResetChanged();
    m_Project.NumberMeasuringData();
    EXPECT_EQ(b->m_MeasDateAndTime, 2);
    EXPECT_FALSE(m_Project.IsChanged());
}

// The modules heading a diversity as the network's flows take them: a pending module is taken
// once, at the first module below it without factor, at a module without children or on the
// way back up.
TEST_F(NetworkExchange, DiversityModulesAreTakenOnceWhereTheirSubtreeEnds)
{
    auto module = [&](const char* name, double factor, int level, CTable* parent, int pos) {
        CDS_HydroMod* m = Module(name, "DC_BV", true, 0, parent, pos);
        m->SetDiversityFactor(factor);
        m->SetLevel(level);
        return m;
    };
    CDS_HydroMod* top = module("TOP", 0.8, 0, nullptr, 1);
    CDS_HydroMod* plain = module("PLAIN", -1, 1, top, 1);
    CDS_HydroMod* below = module("BELOW", 0.5, 2, plain, 1); // under a module without factor: not visited
    auto* table = dynamic_cast<CTableHM*>(m_pNetwork);
    ASSERT_TRUE(table && below);
    std::vector<CHydroModBase*> found{plain};
    double factor = 0;
    ASSERT_TRUE(table->GetDiversityModules(top, found, factor));
    EXPECT_EQ(found, (std::vector<CHydroModBase*>{top}));
    EXPECT_DOUBLE_EQ(factor, 0.8);
    EXPECT_FALSE(table->GetDiversityModules(plain, found, factor)); // not at level 0
    EXPECT_TRUE(found.empty());
    EXPECT_DOUBLE_EQ(factor, 1.0);

    // A second top module: A heads only circuits (taken on the way back up); B's pending place
    // goes to C below it, which has no children.
    CDS_HydroMod* second = module("SECOND", -1, 0, nullptr, 2);
    CDS_HydroMod* a = module("A", 0.7, 1, second, 1);
    Module("A1", "DC_BV", false, 0, a)->SetLevel(2);
    CDS_HydroMod* b = module("B", 0.6, 1, second, 2);
    CDS_HydroMod* c = module("C", 0.5, 2, b, 1);
    ASSERT_TRUE(table->GetDiversityModules(nullptr, found, factor));
    EXPECT_EQ(found, (std::vector<CHydroModBase*>{top, a, c}));
    EXPECT_DOUBLE_EQ(factor, 0.5);

    // A factor of 1 or none is no diversity.
    for (CDS_HydroMod* m : {top, below, a, b, c})
        m->SetDiversityFactor(1.0);
    EXPECT_FALSE(table->IsDiversityApplied());
    a->SetDiversityFactor(-1);
    EXPECT_FALSE(table->IsDiversityApplied());
    a->SetDiversityFactor(0.9);
    EXPECT_TRUE(table->IsDiversityApplied());
}

// A deep copy of the network into another project: every module under its copied parent with
// its ID, class and content; a hub with default content; the diversity flags unless reset.
TEST_F(NetworkExchange, NetworkCopiesDeepIntoAnotherProject)
{
    CDS_HydroMod* top = Module("TOP", "DC_BV", true, 0);
    CDS_HydroMod* child = Module("CHILD", "DC_BV", false, 0, top);
    ASSERT_TRUE(top && child);
    child->SetDiversityFactor(0.7);
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HmHub"), QStringLiteral("HUB_1")));
    ASSERT_TRUE(m_pNetwork->Insert(ref, true));
    dynamic_cast<CHydroModBase*>(ref.MP)->SetHMName(QStringLiteral("Hub A"));
    auto* source = dynamic_cast<CTableHM*>(m_pNetwork);
    ASSERT_TRUE(source);
    source->SetDiversityExist(true);
    source->SetDiversityActive(true);

    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        CKelDatastruct target;
        ASSERT_TRUE(target.Init());
        auto* piping = dynamic_cast<CTableHM*>(target.GetTable(QStringLiteral("PIPING_TAB")));
        ASSERT_TRUE(piping);
        source->CopyTo(*piping, reset);
        EXPECT_EQ(piping->IsDiversityExist(), !reset);
        EXPECT_EQ(piping->IsDiversityActive(), !reset);
        auto* topCopy = dynamic_cast<CDS_HydroMod*>(piping->Get(top->GetID()));
        ASSERT_NE(topCopy, nullptr);
        EXPECT_EQ(topCopy->GetClassName(), top->GetClassName());
        EXPECT_EQ(topCopy->GetHMName(), QStringLiteral("TOP"));
        EXPECT_EQ(topCopy->GetSchemeID(), QStringLiteral("DC_BV"));
        auto* childCopy = dynamic_cast<CDS_HydroMod*>(topCopy->Get(child->GetID()));
        ASSERT_NE(childCopy, nullptr);
        EXPECT_EQ(childCopy->GetHMName(), QStringLiteral("CHILD"));
        EXPECT_DOUBLE_EQ(childCopy->GetDiversityFactor(), 0.7);
        auto* hub = dynamic_cast<CHydroModBase*>(piping->Get(QStringLiteral("HUB_1")));
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->GetClassName(), QStringLiteral("CDS_HmHub"));
        EXPECT_NE(hub->GetHMName(), QStringLiteral("Hub A"));
        EXPECT_EQ(piping->GetChildren().GetCount(), 2);
    }
    // Into a database that is no project: the table's fields only.
    CDataBase plain;
    CTableHM other(&plain, QStringLiteral("OTHER"));
    source->CopyTo(other, false);
    EXPECT_TRUE(other.IsDiversityExist());
    EXPECT_EQ(other.GetChildren().GetCount(), 0);
}

// A user pipe database with a distribution series of three steel pipes and a circuit series of
// one copper pipe, as the project parameters name them.
class ReplacePipesTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        m_pOldPipes = GetUserPipeDatabase();
        SetUserPipeDatabase(&m_Pipes);
        ASSERT_TRUE(m_Pipes.Init());
        const struct {
            const char* series;
            const char* id;
            double di;
        } pipes[] = {
            {"DIST_SERIES", "STEEL_20", 0.020}, {"DIST_SERIES", "STEEL_25", 0.025}, {"DIST_SERIES", "STEEL_32", 0.032},
            {"CIRC_SERIES", "COPPER_15", 0.013},
        };
        IDPTR ref;
        for (const char* s : {"DIST_SERIES", "CIRC_SERIES", "EMPTY_SERIES"}) {
            ASSERT_TRUE(m_Pipes.CreateObject(ref, QStringLiteral("CTable"), QLatin1String(s)));
            m_Pipes.GetpRootTable()->Insert(ref, true);
        }
        for (const auto& p : pipes) {
            ASSERT_TRUE(m_Pipes.CreateObject(ref, CDB_Pipe::StaticClassName(), QLatin1String(p.id)));
            auto* pipe = static_cast<CDB_Pipe*>(ref.MP);
            pipe->SetDi(p.di);
            pipe->SetRoughness(4.5e-5);
            static_cast<CTable*>(m_Pipes.Get(QLatin1String(p.series)).MP)->Insert(ref, true);
        }
        m_Params.SetID(CPrjParams::PipeDistSupplySerieID, QStringLiteral("DIST_SERIES"));
        m_Params.SetID(CPrjParams::PipeCircSerieID, QStringLiteral("CIRC_SERIES"));
    }
    void TearDown() override
    {
        SetUserPipeDatabase(m_pOldPipes);
        ExchangeTest::TearDown();
    }
    double LinDp(const char* id, double q)
    {
        const CWaterChar water;
        return static_cast<CDB_Pipe*>(m_Pipes.Get(QLatin1String(id)).MP)->GetLinDp(q, water.GetDens(), water.GetKinVisc());
    }

    CDataBase m_Pipes;
    CDataBase* m_pOldPipes = nullptr;
    CPrjParams m_Params {nullptr};
};

TEST_F(ReplacePipesTest, AnUnknownPipeTakesTheNearestPipeOfItsDefaultSeries)
{
    const double q = 0.001;
    // 200 Pa/m at q: the steel pipe whose drop per metre lies nearest, found by its own figures.
    const char* nearest = nullptr;
    double best = 1e200;
    for (const char* id : {"STEEL_20", "STEEL_25", "STEEL_32"}) {
        const double d = std::abs(LinDp(id, q) - 200.0);
        if (d < best)
            best = d, nearest = id;
    }
    ASSERT_NE(nearest, nullptr);
    ASSERT_GT(LinDp(nearest, q), 0.0);

    CDS_HydroModX* top = Add(Piping());
    CHMXPipe* dist = top->GetOrCreatePipe(0);
    dist->SetPipeID(QStringLiteral("NO_SUCH_PIPE"));
    dist->SetLength(10);
    dist->SetQ(q);
    dist->SetRLin(2e8);
    CDS_HydroModX* circuit = Add(top);
    CHMXPipe* circ = circuit->GetOrCreatePipe(1);
    circ->SetPipeID(QStringLiteral("OLD_COPPER"));
    circ->SetLength(4);
    circ->SetQ(0.0004);
    circ->SetRLin(5e7);
    // No flow, no drop to aim at: the pipe stays as it came.
    CDS_HydroModX* idle = Add(top);
    CHMXPipe* still = idle->GetOrCreatePipe(1);
    still->SetPipeID(QStringLiteral("OLD_COPPER"));
    still->SetLength(4);
    still->SetQ(0);
    still->SetRLin(5e7);
    // The return and secondary pipes are not replaced, whatever they name.
    CHMXPipe* ret = circuit->GetOrCreatePipe(2);
    ret->SetPipeID(QStringLiteral("GONE"));
    ret->SetLength(3);
    ret->SetQ(q);
    ret->SetRLin(2e8);
    CHMXPipe* known = circuit->GetOrCreatePipe(3);
    known->SetPipeID(QStringLiteral("STEEL_25"));
    known->SetLength(2);
    known->SetRLin(1.0);

    ASSERT_FALSE(CheckPipes(*Piping(), m_Pipes));
    EXPECT_EQ(ReplaceMissingPipes(*Piping(), m_Pipes, m_Params), 2);
    EXPECT_EQ(dist->GetPipeID(), QLatin1String(nearest));
    EXPECT_NEAR(dist->GetRLin(), LinDp(nearest, q) / (q * q), 1e-6 * dist->GetRLin());
    EXPECT_EQ(circ->GetPipeID(), QStringLiteral("COPPER_15"));
    EXPECT_EQ(still->GetPipeID(), QStringLiteral("OLD_COPPER"));
    EXPECT_EQ(still->GetRLin(), 5e7);
    EXPECT_EQ(ret->GetPipeID(), QStringLiteral("GONE"));
    EXPECT_EQ(ret->GetRLin(), 2e8);
    EXPECT_EQ(known->GetPipeID(), QStringLiteral("STEEL_25"));
    EXPECT_EQ(known->GetRLin(), 1.0);
}

TEST_F(ReplacePipesTest, ASeriesThatIsEmptyOrMissingLeavesThePipeAsItWas)
{
    for (const char* series : {"EMPTY_SERIES", "STEEL_20" /* a pipe, no series */}) {
        SCOPED_TRACE(series);
        CPrjParams params(nullptr);
        params.SetID(CPrjParams::PipeDistSupplySerieID, QLatin1String(series));
        CDS_HydroModX* top = Add(Piping());
        CHMXPipe* pipe = top->GetOrCreatePipe(0);
        pipe->SetPipeID(QStringLiteral("GONE"));
        pipe->SetLength(3);
        pipe->SetQ(0.0005);
        pipe->SetRLin(1e8);
        EXPECT_EQ(ReplaceMissingPipes(*Piping(), m_Pipes, params), 0);
        EXPECT_EQ(pipe->GetPipeID(), QStringLiteral("GONE"));
        EXPECT_EQ(pipe->GetRLin(), 1e8);
        Piping()->Remove(top->GetIDPtr());
    }
}
