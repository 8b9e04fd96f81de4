// A golden network on the shipped catalogue: a root with two "DC_BV" circuits, a "DC_BV" module
// whose two circuits are in reverse return and whose diversity factor limits its flow, and, the
// farthest, a "PUMP" circuit whose pump the user set to a head above what the circuit needs.
// After ComputeAll the pipe flows and pressure drops, the circuit fittings, the needed and
// available heads, the index circuits and every valve's Kv at its setting are compared with
// values computed here by hand; saved, opened into a fresh project and recomputed, the network
// gives the same values.

#include "network_support.h"
#include "catalogue/characteristic.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/xmltab.h"
#include "project/projectfile.h"

#include <QTemporaryDir>
#include <cmath>
#include <functional>

using namespace network_test;

namespace {

constexpr double kM3h = 1.0 / 3600;
// The fixture's water.
constexpr double kWaterRho = 998.2;
constexpr double kWaterNu = 1.004e-6;
constexpr double kSafety = 1.05;
// What the zero-head sizing leaves in a balancing valve: ValvMinDp x 1.000001.
constexpr double kBvMin = 3000 * 1.000001;
// The head the user gives the pump circuit's pump, Pa.
constexpr double kPumpHead = 30000;

// Darcy-Weisbach with the Colebrook-White friction factor, iterated on x = 1/sqrt(lambda):
// x = -2 log10(k / (3.7 d) + 2.51 x / Re), Pa/m.
double LinDp(double q, const CDB_Pipe* pipe)
{
    const double d = pipe->GetDi();
    const double v = q / (M_PI / 4 * d * d);
    const double re = v * d / kWaterNu;
    double x = 8;
    for (int i = 0; i < 100; ++i)
        x = -2 * std::log10(pipe->GetRoughness() / (3.7 * d) + 2.51 * x / re);
    const double lambda = 1 / (x * x);
    return lambda / d * kWaterRho * v * v / 2;
}

double Velocity(double q, const CDB_Pipe* pipe) { return q / (M_PI / 4 * pipe->GetDi() * pipe->GetDi()); }

class GoldenNetwork : public ShippedPipeNetwork {
protected:
    CDS_HydroMod* Node(CTable* parent, int pos, bool module, double qM3h, double dp, double length, int returnType = 0,
                       const char* scheme = "DC_BV")
    {
        CDS_HydroMod* hm = Add(parent, pos);
        hm->SetSchemeIDPtr(Ref(scheme), true);
        hm->SetReturnType(returnType);
        hm->CreatePipes(false, ePipePrim | ePipeDistS | ePipeDistR);
        hm->SetModule(module);
        hm->CreateTermUnit();
        for (CPipes* p : {hm->GetpCircuitPipe(), hm->GetpDistrSupplyPipe(), hm->GetpDistrReturnPipe()}) {
            if (p) {
                p->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
                p->SetLength(length, false);
            }
        }
        if (!module) {
            hm->GetpTermUnit()->SetQ(qM3h * kM3h, false);
            hm->GetpTermUnit()->SetDp(etudpDp, dp, 0, false);
        }
        hm->SetHMName(QStringLiteral("*%1.%2").arg(hm->GetLevel()).arg(pos));
        hm->SetInitialized(true);
        return hm;
    }
    void Build()
    {
        m_pRoot = Add(nullptr, 1);
        m_pRoot->SetModule(true);
        m_pRoot->CreateTermUnit();
        m_pRoot->SetHMName(QStringLiteral("R"));
        m_pRoot->SetInitialized(true);
        m_pA = Node(m_pRoot, 1, false, 0.9, 12000, 8);
        m_pB = Node(m_pRoot, 2, false, 0.6, 9000, 12);
        m_pM = Node(m_pRoot, 3, true, 0, 0, 10);
        m_pM->SetDiversityFactor(0.5);
        m_pM1 = Node(m_pM, 1, false, 0.8, 10000, 6, 1);
        m_pM2 = Node(m_pM, 2, false, 0.5, 15000, 9, 1);
        m_pP = Node(m_pRoot, 4, false, 0.4, 8000, 7, 0, "PUMP");
        ASSERT_TRUE(m_pP->GetpPump() && m_pP->GetpBv());
        m_pP->GetpPump()->SetHpump(kPumpHead, false);
    }
    // The straight loss of a segment by hand at its real flow, Pa.
    static double Straight(const CPipes* p)
    {
        const auto* pipe = dynamic_cast<const CDB_Pipe*>(p->GetIDPtr().MP);
        return pipe && p->GetRealQ() > 0 ? LinDp(p->GetRealQ(), pipe) * p->GetLength() * kSafety : 0.0;
    }
    // The circuit segment's loss by hand: straight, and its connection fitting on supply and
    // return, zeta(v / v_distribution) rho v^2 / 2 each.
    static double CircuitLoss(CDS_HydroMod* hm)
    {
        const CPipes* p = hm->GetpCircuitPipe();
        CPipeSingularity e;
        double fitting = 0;
        const auto* pipe = dynamic_cast<const CDB_Pipe*>(p->GetIDPtr().MP);
        const auto* dist = dynamic_cast<const CDB_Pipe*>(hm->GetpDistrSupplyPipe()->GetIDPtr().MP);
        if (p->FindSingularity(0, &e) && pipe && dist) {
            const auto* s = dynamic_cast<CDB_Singularity*>(Ref(e.m_SingularityIDPtr.ID.toLatin1().constData()).MP);
            const double v = Velocity(p->GetRealQ(), pipe);
            const double vd = Velocity(hm->GetpDistrSupplyPipe()->GetRealQ(), dist);
            if (s)
                fitting = 2 * s->GetValue(s->m_iKind == 0 ? 1.0 : v / vd) * kRho * v * v / 2;
        }
        return Straight(p) + fitting;
    }
    static double Conn(const CPipes* p, CDS_HydroMod* towards) { return p->GetConnectionSingularityDp(towards); }
    // The balancing valve passes its flow at its Dp through its Kv at the setting.
    static void ExpectValveAtItsSetting(const CDS_HydroMod* hm)
    {
        const CDS_HydroMod::CBV* bv = hm->GetpBv();
        const auto* p = dynamic_cast<const CDB_KelProduct*>(bv->GetIDPtr().MP);
        ASSERT_TRUE(p) << hm->GetHMName().toStdString();
        const double kv = p->GetValveCharacteristic()->GetKv(bv->GetSetting(), 0);
        const double dp = kRho * std::pow(36000 * bv->GetQ() / kv, 2);
        EXPECT_NEAR(dp, bv->GetDp(), bv->GetDp() * 1e-3) << hm->GetHMName().toStdString();
    }

    CDS_HydroMod *m_pRoot = nullptr, *m_pA = nullptr, *m_pB = nullptr, *m_pM = nullptr, *m_pM1 = nullptr, *m_pM2 = nullptr,
                 *m_pP = nullptr;
};

TEST_F(GoldenNetwork, ComputedValuesEqualTheHandComputation)
{
    Build();
    m_pRoot->ComputeAll(true);

    // Flows: the module's distribution is limited to its largest child (0.8 >= 0.5 x 1.3).
    const double qM = 0.8;
    const struct {
        const CPipes* pipe;
        double q; // m3/h
    } flows[] = {
        {m_pA->GetpDistrSupplyPipe(), 0.9 + 0.6 + qM + 0.4}, {m_pB->GetpDistrSupplyPipe(), 0.6 + qM + 0.4},
        {m_pM->GetpDistrSupplyPipe(), qM + 0.4},             {m_pP->GetpDistrSupplyPipe(), 0.4},
        {m_pP->GetpCircuitPipe(), 0.4},                      {m_pA->GetpCircuitPipe(), 0.9},
        {m_pB->GetpCircuitPipe(), 0.6},                {m_pM2->GetpDistrSupplyPipe(), 0.5},
        {m_pM1->GetpDistrSupplyPipe(), qM},            {m_pM1->GetpDistrReturnPipe(), 0.8},
        {m_pM2->GetpDistrReturnPipe(), qM},            {m_pM1->GetpCircuitPipe(), 0.8},
        {m_pM2->GetpCircuitPipe(), 0.5},
    };
    for (const auto& f : flows) {
        EXPECT_NEAR(f.pipe->GetRealQ(), f.q * kM3h, 1e-12);
        ASSERT_TRUE(f.pipe->GetpPipe());
        EXPECT_NEAR(f.pipe->GetPipeDp(), Straight(f.pipe), Straight(f.pipe) * 1e-3);
    }
    EXPECT_NEAR(m_pRoot->GetpTermUnit()->GetQ(), (0.9 + 0.6 + qM + 0.4) * kM3h, 1e-12);
    EXPECT_NEAR(m_pM->GetpTermUnit()->GetQ(), qM * kM3h, 1e-12);
    for (CDS_HydroMod* hm : {m_pA, m_pB, m_pP})
        EXPECT_NEAR(hm->GetpCircuitPipe()->GetPipeDp() + hm->GetpCircuitPipe()->GetSingularityDp(true), CircuitLoss(hm),
                    CircuitLoss(hm) * 1e-3);

    // Needed heads bottom-up, the valves at their minimum. The module's reverse return, the
    // children farthest first (M2, M1).
    auto run = [](const CPipes* p) { return Straight(p); };
    auto circuitNeed = [](CDS_HydroMod* hm) {
        return hm->GetpCircuitPipe()->GetPipeDp() + hm->GetpCircuitPipe()->GetSingularityDp(true) + hm->GetTUDp() + kBvMin;
    };
    const double n2 = circuitNeed(m_pM2);
    const double n1 = circuitNeed(m_pM1);
    double h = 0, hr = 0, rr = 0;
    double w2 = n2;
    h = w2 + run(m_pM2->GetpDistrSupplyPipe());
    rr += run(m_pM2->GetpDistrReturnPipe());
    hr = w2 + run(m_pM2->GetpDistrSupplyPipe()) + rr;
    const double l = Conn(m_pM2->GetpDistrReturnPipe(), m_pM1);
    rr += l;
    h -= l;
    h += Conn(m_pM1->GetpDistrSupplyPipe(), m_pM2) - run(m_pM1->GetpDistrReturnPipe());
    const bool m1Index = n1 >= h;
    const double w1 = std::max(n1, h);
    rr += run(m_pM1->GetpDistrReturnPipe());
    const double s1 = run(m_pM1->GetpDistrSupplyPipe());
    if (hr < w1 + s1 + rr)
        hr = w1 + s1 + rr;
    else
        hr += s1 + Conn(m_pM1->GetpDistrSupplyPipe(), m_pM2);
    EXPECT_NEAR(m_pM->GetTUDp(), hr, hr * 1e-3);
    EXPECT_EQ(m_pM1->IsCirIndex(), m1Index);
    EXPECT_EQ(m_pM2->IsCirIndex(), !m1Index);

    // The root's direct return, farthest first (P, M, B, A). A child needing at least the head
    // carried so far becomes the index circuit; the pump circuit hands up the larger of what it
    // needs and its pump's head.
    const struct {
        CDS_HydroMod* hm;
        double need;
    } farthestFirst[] = {{m_pP, circuitNeed(m_pP)}, {m_pM, hr + kBvMin}, {m_pB, circuitNeed(m_pB)}, {m_pA, circuitNeed(m_pA)}};
    double H = 0;
    CDS_HydroMod* index = nullptr;
    CDS_HydroMod* prev = nullptr;
    for (const auto& k : farthestFirst) {
        if (prev)
            H += Conn(k.hm->GetpDistrSupplyPipe(), prev);
        if (k.need >= H)
            index = k.hm;
        double w = std::max(k.need, H);
        if (k.hm == m_pP)
            w = std::max(w, kPumpHead);
        H = w + run(k.hm->GetpDistrSupplyPipe());
        prev = k.hm;
    }
    EXPECT_NEAR(m_pRoot->GetTUDp(), H, H * 1e-3);
    EXPECT_TRUE(m_pRoot->IsCirIndex());
    // The pump's head exceeds every need here, so the pump circuit stays the index.
    EXPECT_EQ(index, m_pP);
    for (CDS_HydroMod* c : {m_pA, m_pB, m_pM, m_pP})
        EXPECT_EQ(c->IsCirIndex(), c == index) << c->GetHMName().toStdString();

    // Available heads top-down, nearest first; each valve takes what its circuit leaves.
    double x = H - run(m_pA->GetpDistrSupplyPipe());
    EXPECT_NEAR(m_pA->GetHavail(), x, x * 1e-3);
    x -= Conn(m_pA->GetpDistrSupplyPipe(), m_pB) + run(m_pB->GetpDistrSupplyPipe());
    EXPECT_NEAR(m_pB->GetHavail(), x, x * 1e-3);
    x -= Conn(m_pB->GetpDistrSupplyPipe(), m_pM) + run(m_pM->GetpDistrSupplyPipe());
    EXPECT_NEAR(m_pM->GetHavail(), x, x * 1e-3);
    EXPECT_NEAR(m_pM->GetpBv()->GetDp(), std::max(x - hr, 3000.0) * 1.000001, x * 1e-3);
    // The pump circuit: what reaches it becomes the pump's minimum head; its valve takes what
    // the circuit leaves of it.
    const double xP = x - Conn(m_pM->GetpDistrSupplyPipe(), m_pP) - run(m_pP->GetpDistrSupplyPipe());
    EXPECT_NEAR(m_pP->GetpPump()->m_dHmin, xP, xP * 1e-3);
    EXPECT_NEAR(m_pP->GetpPump()->m_dHmin, kPumpHead, kPumpHead * 1e-3);
    EXPECT_NEAR(m_pP->GetpBv()->GetDp(), std::max(xP - circuitNeed(m_pP) + kBvMin, 3000.0) * 1.000001, xP * 1e-3);
    ExpectValveAtItsSetting(m_pP);
    const double hM = m_pM->GetTUDp();
    // Reverse return: child i gets H - S(i) - R(i).
    const double s1M = run(m_pM1->GetpDistrSupplyPipe());
    const double s2M = s1M + Conn(m_pM1->GetpDistrSupplyPipe(), m_pM2) + run(m_pM2->GetpDistrSupplyPipe());
    const double r2M = run(m_pM2->GetpDistrReturnPipe());
    const double r1M = r2M + Conn(m_pM2->GetpDistrReturnPipe(), m_pM1) + run(m_pM1->GetpDistrReturnPipe());
    EXPECT_NEAR(m_pM1->GetHavail(), hM - s1M - r1M, hM * 1e-3);
    EXPECT_NEAR(m_pM2->GetHavail(), hM - s2M - r2M, hM * 1e-3);
    for (CDS_HydroMod* c : {m_pA, m_pB, m_pM1, m_pM2}) {
        const double left = c->GetHavail() - circuitNeed(c) + kBvMin;
        EXPECT_NEAR(c->GetpBv()->GetDp(), std::max(left, 3000.0) * 1.000001, c->GetHavail() * 1e-3)
            << c->GetHMName().toStdString();
        ExpectValveAtItsSetting(c);
    }
    ExpectValveAtItsSetting(m_pM);
}

TEST_F(GoldenNetwork, SavedOpenedAndRecomputedGivesTheSameValues)
{
    // The fluid as an opened project derives it from its temperature.
    auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PROJ_WC")).MP);
    ASSERT_TRUE(wc && wc->UpdateFluidProps(wc->GetpWC()->GetTemp()));
    Build();
    m_pRoot->ComputeAll(true);
    auto snapshot = [](CTable* piping) {
        QStringList out;
        std::function<void(CTable*)> walk = [&](CTable* t) {
            for (CHydroModBase* b : ModuleChildren(t)) {
                auto* hm = dynamic_cast<CDS_HydroMod*>(b);
                out << QStringLiteral("%1 H=%2 TU=%3 Q=%4 I=%5").arg(hm->GetHMName()).arg(hm->GetHavail(), 0, 'g', 12)
                           .arg(hm->GetTUDp(), 0, 'g', 12).arg(hm->GetQ(), 0, 'g', 12).arg(hm->IsCirIndex());
                if (const CDS_HydroMod::CBV* bv = hm->GetpBv())
                    out << QStringLiteral(" BV %1 %2 %3").arg(bv->GetIDPtr().ID).arg(bv->GetSetting(), 0, 'g', 12)
                               .arg(bv->GetDp(), 0, 'g', 12);
                if (const CPump* pump = hm->GetpPump())
                    out << QStringLiteral(" PUMP %1 %2").arg(pump->m_dHmin, 0, 'g', 12).arg(pump->m_dHpump, 0, 'g', 12);
                for (const CPipes* p : {hm->GetpCircuitPipe(), hm->GetpDistrSupplyPipe(), hm->GetpDistrReturnPipe()}) {
                    if (p)
                        out << QStringLiteral(" P %1 %2 %3").arg(p->GetIDPtr().ID).arg(p->GetRealQ(), 0, 'g', 12)
                                   .arg(p->GetPipeDp(), 0, 'g', 12);
                }
                walk(hm);
            }
        };
        walk(piping);
        return out;
    };
    const QStringList before = snapshot(m_pPiping);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/golden.wbl");
    ASSERT_TRUE(SaveProjectFile(m_Project, path));

    CKelDatastruct fresh;
    ASSERT_TRUE(fresh.Init());
    SetProjectDatabase(&fresh);
    ASSERT_EQ(OpenProjectFile(fresh, path), ProjectOpenResult::Opened);
    fresh.GetpPrjParams()->SetFreezeHMCalc(false);
    CTable* piping = fresh.GetTable(QStringLiteral("PIPING_TAB"));
    ASSERT_TRUE(piping);
    std::vector<CHydroModBase*> roots = ModuleChildren(piping);
    ASSERT_EQ(roots.size(), 1u);
    roots.front()->ComputeAll();
    EXPECT_EQ(snapshot(piping), before);
    SetProjectDatabase(&m_Project);
}

TEST_F(GoldenNetwork, NetworkCheckReportsWhatTheModulesHold)
{
    Build();
    // Faults: a pump set below the head its circuit needs, a circuit forced onto a pipe far too
    // small for its flow, a circuit without flow.
    m_pP->GetpPump()->SetHpump(1000, false);
    CPipes* small = m_pA->GetpCircuitPipe();
    small->SetIDPtr(PipeRef("STEEL_GEN_10"), false);
    small->SetLock(true, false);
    m_pB->GetpTermUnit()->SetQ(0, false);
    m_Project.GetpPrjParams()->SetAutoCheckHM(true);
    RecordingSink sink;
    // The messages' labels come from the text table.
    GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
    m_pRoot->ComputeAll(true);
    GetRcTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));

    auto messages = [&](CDS_HydroMod* hm, int id) {
        QStringList out;
        for (const QString& c : sink.calls) {
            const QStringList f = c.split(u' ');
            if (f.size() >= 3 && f[0] == QString::number(id) && f[2] == hm->GetHMName())
                out << c;
        }
        return out;
    };
    const QStringList pump = messages(m_pP, 11002);
    ASSERT_EQ(pump.size(), 1) << sink.calls.size();
    EXPECT_TRUE(pump.front().startsWith(QStringLiteral("11002 2 ")));
    EXPECT_TRUE(messages(m_pB, 23737).size() == 1);
    EXPECT_TRUE(messages(m_pA, 23737).isEmpty());
    // DN 10 at 0.9 m3/h: far beyond 4 x the largest linear pressure drop, an error.
    const QStringList pipe = messages(m_pA, 11007);
    ASSERT_FALSE(pipe.isEmpty());
    EXPECT_TRUE(pipe.front().startsWith(QStringLiteral("11007 1 ")));
    EXPECT_TRUE(pipe.front().contains(QStringLiteral("Primary circuit pipe:"))) << pipe.front().toStdString();
    // A pump that holds its head, and a direct-return distribution's unused return pipes, say
    // nothing.
    EXPECT_TRUE(messages(m_pM, 11002).isEmpty());
    for (const QString& c : sink.calls)
        EXPECT_FALSE(c.contains(QStringLiteral("Distribution return pipe:"))) << c.toStdString();
}

} // namespace
