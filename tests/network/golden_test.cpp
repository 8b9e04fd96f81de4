// A golden network on the shipped catalogue: a root with two "DC_BV" circuits, a "DC_BV" module
// whose two circuits are in reverse return and whose diversity factor limits its flow, a "PUMP"
// circuit whose pump the user set to a head above what the circuit needs, a 2-way control
// circuit with its shut-off valve, a Dp-controlled circuit and, the farthest, a "2WINJ_BV1"
// injection circuit with its secondary temperatures and two circuits of its own.
// After ComputeAll the pipe flows and pressure drops, the circuit fittings, the needed and
// available heads, the index circuits, the primary flow by the mixing balance, every valve's Kv
// at its setting, the control valves' Kvs and authority and the pumps' minimum heads are
// compared with values computed here by hand; saved, opened into a fresh project and
// recomputed, every module's record is the same, byte for byte.

#include "network_support.h"
#include "catalogue/characteristic.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/controlvalve.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/electroactuator.h"
#include "catalogue/flowchar.h"
#include "catalogue/valves.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/xmltab.h"
#include "project/projectfile.h"
#include "project/techparam.h"
#include "network/compute/kinds.h"

#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <map>

using namespace network_test;

namespace {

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
double LinDp(double q, const CDB_Pipe* pipe, double rho = kWaterRho, double nu = kWaterNu)
{
    const double d = pipe->GetDi();
    const double v = q / (M_PI / 4 * d * d);
    const double re = v * d / nu;
    double x = 8;
    for (int i = 0; i < 100; ++i)
        x = -2 * std::log10(pipe->GetRoughness() / (3.7 * d) + 2.51 * x / re);
    const double lambda = 1 / (x * x);
    return lambda / d * rho * v * v / 2;
}

double Velocity(double q, const CDB_Pipe* pipe) { return q / (M_PI / 4 * pipe->GetDi() * pipe->GetDi()); }

class GoldenNetwork : public ShippedPipeNetwork {
protected:
    CDS_HydroMod* Node(CTable* parent, int pos, bool module, double qM3h, double dp, double length, int returnType = 0,
                       const char* scheme = "DC_BV", const char* cls = "CDS_HydroMod")
    {
        CDS_HydroMod* hm = Add(parent, pos, cls);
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
    void Root()
    {
        m_pRoot = Add(nullptr, 1);
        m_pRoot->SetModule(true);
        m_pRoot->CreateTermUnit();
        m_pRoot->SetHMName(QStringLiteral("R"));
        m_pRoot->SetInitialized(true);
    }
    void Build()
    {
        Root();
        m_pA = Node(m_pRoot, 1, false, 0.9, 12000, 8);
        m_pB = Node(m_pRoot, 2, false, 0.6, 9000, 12);
        m_pM = Node(m_pRoot, 3, true, 0, 0, 10);
        m_pM->SetDiversityFactor(0.5);
        m_pM1 = Node(m_pM, 1, false, 0.8, 10000, 6, 1);
        m_pM2 = Node(m_pM, 2, false, 0.5, 15000, 9, 1);
        m_pP = Node(m_pRoot, 4, false, 0.4, 8000, 7, 0, "PUMP");
        ASSERT_TRUE(m_pP->GetpPump() && m_pP->GetpBv());
        m_pP->GetpPump()->SetHpump(kPumpHead, false);
        m_pW = Node(m_pRoot, 5, false, 0.6, 7000, 6, 0, "2WD_BV1", "CDS_Hm2W");
        ASSERT_TRUE(m_pW->GetpCV() && m_pW->GetpBv() && (m_pW->GetpSupplySV() || m_pW->GetpReturnSV()));
        m_pD = Node(m_pRoot, 6, false, 0.8, 11000, 5, 0, "DC_DP11");
        ASSERT_TRUE(m_pD->GetpDpC() && m_pD->GetpBv());
        m_pI = Node(m_pRoot, 7, true, 0, 0, 4, 0, "2WINJ_BV1", "CDS_Hm2WInj");
        ASSERT_TRUE(m_pI->GetpCV() && m_pI->GetpBv() && m_pI->GetpSecBv() && m_pI->GetpPump());
        m_pInj = dynamic_cast<CDS_HmInj*>(m_pI);
        ASSERT_TRUE(m_pInj);
        const double tp = m_pI->GetpWC()->GetTemp();
        m_pInj->SetSecSupplyTemp(tp + kTsAbove);
        m_pInj->SetSecReturnTemp(tp + kTrAbove);
        m_pI1 = Node(m_pI, 1, false, 0.45, 8000, 5);
        m_pI2 = Node(m_pI, 2, false, 0.27, 6000, 6);
    }
    // The straight loss of a segment by hand at its real flow, Pa.
    static double Straight(const CPipes* p)
    {
        // At the fluid of the circuit the segment belongs to: below an injection circuit its
        // secondary fluid.
        const CWaterChar* wc = p->GetpParent()->GetpWC();
        const auto* pipe = dynamic_cast<const CDB_Pipe*>(p->GetIDPtr().MP);
        return pipe && p->GetRealQ() > 0 ? LinDp(p->GetRealQ(), pipe, wc->GetDens(), wc->GetKinVisc()) * p->GetLength() * kSafety
                                         : 0.0;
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
                fitting = 2 * s->GetValue(s->m_iKind == 0 ? 1.0 : v / vd) * hm->GetpWC()->GetDens() * v * v / 2;
        }
        return Straight(p) + fitting;
    }
    static double Conn(const CPipes* p, CDS_HydroMod* towards) { return p->GetConnectionSingularityDp(towards); }
    // The balancing valve passes its flow at its Dp through its Kv at the setting.
    static void ExpectValveAtItsSetting(const CDS_HydroMod* hm, const CDS_HydroMod::CBV* bv = nullptr)
    {
        if (!bv)
            bv = hm->GetpBv();
        const auto* p = dynamic_cast<const CDB_KelProduct*>(bv->GetIDPtr().MP);
        ASSERT_TRUE(p) << hm->GetHMName().toStdString();
        const double rho = const_cast<CDS_HydroMod*>(hm)->GetpWC()->GetDens();
        const double kv = p->GetValveCharacteristic()->GetKv(bv->GetSetting(), 0);
        const double dp = rho * std::pow(36000 * bv->GetQ() / kv, 2);
        EXPECT_NEAR(dp, bv->GetDp(), bv->GetDp() * 1e-3) << hm->GetHMName().toStdString();
    }

    // Heating: the secondary temperatures below the primary fluid's, K; Ts - Tr = 10,
    // Tp - Tr = 20.
    static constexpr double kTsAbove = -10;
    static constexpr double kTrAbove = -20;

    CDS_HydroMod *m_pRoot = nullptr, *m_pA = nullptr, *m_pB = nullptr, *m_pM = nullptr, *m_pM1 = nullptr, *m_pM2 = nullptr,
                 *m_pP = nullptr, *m_pW = nullptr, *m_pD = nullptr, *m_pI = nullptr, *m_pI1 = nullptr, *m_pI2 = nullptr;
    CDS_HmInj* m_pInj = nullptr;
};

TEST_F(GoldenNetwork, ComputedValuesEqualTheHandComputation)
{
    Build();
    m_pRoot->ComputeAll(true);

    // Flows: the module's distribution is limited to its largest child (0.8 >= 0.5 x 1.3); the
    // injection circuit draws from the primary side by the mixing balance,
    // qp = qs (Ts - Tr) / (Tp - Tr) = 0.72 x 10 / 20.
    const double qM = 0.8;
    const double qIs = 0.45 + 0.27;
    const double qIp = qIs * (kTsAbove - kTrAbove) / (0 - kTrAbove);
    const double beyondM = 0.4 + 0.6 + 0.8 + qIp;
    const struct {
        const CPipes* pipe;
        double q; // m3/h
    } flows[] = {
        {m_pA->GetpDistrSupplyPipe(), 0.9 + 0.6 + qM + beyondM}, {m_pB->GetpDistrSupplyPipe(), 0.6 + qM + beyondM},
        {m_pM->GetpDistrSupplyPipe(), qM + beyondM},             {m_pP->GetpDistrSupplyPipe(), beyondM},
        {m_pW->GetpDistrSupplyPipe(), 0.6 + 0.8 + qIp},          {m_pD->GetpDistrSupplyPipe(), 0.8 + qIp},
        {m_pI->GetpDistrSupplyPipe(), qIp},                      {m_pI->GetpCircuitPipe(), qIp},
        {m_pP->GetpCircuitPipe(), 0.4},                          {m_pA->GetpCircuitPipe(), 0.9},
        {m_pB->GetpCircuitPipe(), 0.6},                          {m_pW->GetpCircuitPipe(), 0.6},
        {m_pD->GetpCircuitPipe(), 0.8},                          {m_pM2->GetpDistrSupplyPipe(), 0.5},
        {m_pM1->GetpDistrSupplyPipe(), qM},                      {m_pM1->GetpDistrReturnPipe(), 0.8},
        {m_pM2->GetpDistrReturnPipe(), qM},                      {m_pM1->GetpCircuitPipe(), 0.8},
        {m_pM2->GetpCircuitPipe(), 0.5},                         {m_pI1->GetpDistrSupplyPipe(), qIs},
        {m_pI2->GetpDistrSupplyPipe(), 0.27},                    {m_pI1->GetpCircuitPipe(), 0.45},
        {m_pI2->GetpCircuitPipe(), 0.27},
    };
    for (const auto& f : flows) {
        EXPECT_NEAR(f.pipe->GetRealQ(), f.q * kM3h, 1e-12);
        ASSERT_TRUE(f.pipe->GetpPipe());
        EXPECT_NEAR(f.pipe->GetPipeDp(), Straight(f.pipe), Straight(f.pipe) * 1e-3);
    }
    EXPECT_NEAR(m_pRoot->GetpTermUnit()->GetQ(), (0.9 + 0.6 + qM + beyondM) * kM3h, 1e-12);
    EXPECT_NEAR(m_pM->GetpTermUnit()->GetQ(), qM * kM3h, 1e-12);
    EXPECT_NEAR(m_pI->GetpTermUnit()->GetQ(), qIs * kM3h, 1e-12);
    EXPECT_NEAR(m_pI->GetQ(), qIp * kM3h, 1e-12);
    EXPECT_NEAR(m_pI->GetpSecBv()->GetQ(), qIs * kM3h, 1e-12);
    EXPECT_NEAR(m_pI->GetpCV()->GetQ(), qIp * kM3h, 1e-12);
    EXPECT_TRUE(m_pInj->IsSecondaryTempOk());
    for (int bit : {ePipePrim, ePipeSec, ePipeDistS, eBVprim, eBVsec, eCV, eSVsupply, eSVreturn})
        EXPECT_TRUE(m_pI->IsCompletelyDefined(bit)) << bit;
    EXPECT_TRUE(m_pI->IsCompletelyDefined(eALL));
    for (CDS_HydroMod* hm : {m_pA, m_pB, m_pP, m_pW, m_pD, m_pI, m_pI1, m_pI2})
        EXPECT_NEAR(hm->GetpCircuitPipe()->GetPipeDp() + hm->GetpCircuitPipe()->GetSingularityDp(true), CircuitLoss(hm),
                    CircuitLoss(hm) * 1e-3)
            << hm->GetHMName().toStdString();

    // The fixed valves by their Kvs: Dp = rho (36000 q / Kvs)^2.
    auto byKvs = [](CDS_HydroMod* hm, double q, double kvs) { return hm->GetpWC()->GetDens() * std::pow(36000 * q / kvs, 2); };
    const CDS_HydroMod::CSV* sv = m_pW->GetpSupplySV() ? m_pW->GetpSupplySV() : m_pW->GetpReturnSV();
    const auto* svProduct = dynamic_cast<const CDB_ShutoffValve*>(sv->GetIDPtr().MP);
    ASSERT_TRUE(svProduct);
    const double svDp = byKvs(m_pW, 0.6 * kM3h, svProduct->GetKvs());
    EXPECT_NEAR(sv->GetDp(), svDp, svDp * 1e-9);
    // Kvs of the control valves: the series value at or below 36000 q sqrt(rho / CvMinDpProp).
    const double minDp = m_Project.GetpTechParams(&m_Project)->GetValue(CDS_TechnicalParameter::eCVMinDpProp);
    const struct {
        CDS_HydroMod* hm;
        double qM3h, kvs;
    } valves[] = {{m_pW, 0.6, 1.6}, {m_pI, qIp, 1.0}};
    for (const auto& v : valves) {
        EXPECT_LE(v.kvs, 10 * v.qM3h * std::sqrt(kRho / minDp));
        EXPECT_DOUBLE_EQ(v.hm->GetpCV()->GetKvs(), v.kvs) << v.hm->GetHMName().toStdString();
        EXPECT_NEAR(v.hm->GetpCV()->GetDp(), byKvs(v.hm, v.qM3h * kM3h, v.kvs), 1e-6);
    }
    const double cvW = byKvs(m_pW, 0.6 * kM3h, 1.6);
    const double cvI = byKvs(m_pI, qIp * kM3h, 1.0);
    // The controller's smallest Dp: its flow through the fully open controller, at least DpCMinDp.
    const CDB_DpController* dpcProduct = m_pD->GetpDpC()->GetDpController();
    ASSERT_TRUE(dpcProduct);
    const double dpcMinDp = m_Project.GetpTechParams(&m_Project)->GetValue(CDS_TechnicalParameter::eDpCMinDp);
    const double dpcMin = std::max(byKvs(m_pD, 0.8 * kM3h, dpcProduct->GetKvm()), dpcMinDp);

    // The injection circuit's secondary side, in its own fluid: direct return, farthest first.
    auto run = [](const CPipes* p) { return Straight(p); };
    auto loss = [](CDS_HydroMod* hm) { return hm->GetpCircuitPipe()->GetPipeDp() + hm->GetpCircuitPipe()->GetSingularityDp(true); };
    auto circuitNeed = [&](CDS_HydroMod* hm) { return loss(hm) + hm->GetTUDp() + kBvMin; };
    double hs = circuitNeed(m_pI2) + run(m_pI2->GetpDistrSupplyPipe());
    hs += Conn(m_pI1->GetpDistrSupplyPipe(), m_pI2);
    const bool i1Index = circuitNeed(m_pI1) >= hs;
    hs = std::max(circuitNeed(m_pI1), hs) + run(m_pI1->GetpDistrSupplyPipe());
    EXPECT_NEAR(m_pI->GetpTermUnit()->GetDp(), hs, hs * 1e-3);
    EXPECT_EQ(m_pI1->IsCirIndex(), i1Index);
    EXPECT_EQ(m_pI2->IsCirIndex(), !i1Index);
    // The secondary pump's minimum head: the load and the secondary valve fully open,
    // rho (36000 q / Kv at the largest setting)^2.
    const CDS_HydroMod::CBV* bvs = m_pI->GetpSecBv();
    const auto* bvsProduct = dynamic_cast<const CDB_KelProduct*>(bvs->GetIDPtr().MP);
    ASSERT_TRUE(bvsProduct);
    const CDB_ValveCharacteristic* bvsChar = bvsProduct->GetValveCharacteristic();
    const double bvsOpen = byKvs(m_pI, qIs * kM3h, bvsChar->GetKv(bvsChar->GetMaxSetting(), 0));
    EXPECT_NEAR(m_pI->GetpPump()->m_dHmin, hs + bvsOpen, hs * 1e-3);
    EXPECT_NEAR(bvs->GetDp(), std::max(bvsOpen, 3000.0) * 1.000001, 3000 * 1e-3);
    ExpectValveAtItsSetting(m_pI, bvs);
    // Its circuits share what the load holds, nearest first.
    double xs = hs - run(m_pI1->GetpDistrSupplyPipe());
    EXPECT_NEAR(m_pI1->GetHavail(), xs, xs * 1e-3);
    xs -= Conn(m_pI1->GetpDistrSupplyPipe(), m_pI2) + run(m_pI2->GetpDistrSupplyPipe());
    EXPECT_NEAR(m_pI2->GetHavail(), xs, xs * 1e-3);

    // Needed heads bottom-up, the valves at their minimum. The module's reverse return, the
    // children farthest first (M2, M1).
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

    // The root's direct return, farthest first (I, D, W, P, M, B, A). A child needing at least
    // the head carried so far becomes the index circuit; the pump circuit hands up the larger of
    // what it needs and its pump's head. The 2-way circuit adds its control and shut-off valves,
    // the Dp-controlled one its controller's least Dp (holding the branch, the load is inside),
    // the injection circuit its control valve and no load: its load is on the secondary side.
    const struct {
        CDS_HydroMod* hm;
        double need;
    } farthestFirst[] = {{m_pI, loss(m_pI) + kBvMin + cvI},
                         {m_pD, loss(m_pD) + kBvMin + dpcMin + m_pD->GetTUDp()},
                         {m_pW, circuitNeed(m_pW) + cvW + svDp},
                         {m_pP, circuitNeed(m_pP)},
                         {m_pM, hr + kBvMin},
                         {m_pB, circuitNeed(m_pB)},
                         {m_pA, circuitNeed(m_pA)}};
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
    // Neither control valve has a controller between it and the root: each works against the
    // root's head, its authority Dp / H.
    for (auto [hm, cvDp] : {std::pair{m_pW, cvW}, std::pair{m_pI, cvI}})
        EXPECT_NEAR(hm->GetpCV()->GetAuth(), cvDp / H, cvDp / H * 1e-3) << hm->GetHMName().toStdString();
    for (CDS_HydroMod* c : {m_pA, m_pB, m_pM, m_pP, m_pW, m_pD, m_pI})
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
    // The 2-way circuit: its balancing valve takes what load, pipe, control and shut-off valves
    // leave.
    const double xW = xP - Conn(m_pP->GetpDistrSupplyPipe(), m_pW) - run(m_pW->GetpDistrSupplyPipe());
    EXPECT_NEAR(m_pW->GetHavail(), xW, xW * 1e-3);
    EXPECT_NEAR(m_pW->GetpBv()->GetDp(), std::max(xW - circuitNeed(m_pW) + kBvMin - cvW - svDp, 3000.0) * 1.000001, xW * 1e-3);
    ExpectValveAtItsSetting(m_pW);
    // The Dp-controlled circuit: the measuring valve at ValvMinDp outside the branch; the
    // controller takes the rest and holds the load.
    const double xD = xW - Conn(m_pW->GetpDistrSupplyPipe(), m_pD) - run(m_pD->GetpDistrSupplyPipe());
    EXPECT_NEAR(m_pD->GetHavail(), xD, xD * 1e-3);
    CDS_HydroMod::CDpC* dpc = m_pD->GetpDpC();
    EXPECT_FALSE(dpc->IsMvLocSecondary());
    EXPECT_NEAR(m_pD->GetpBv()->GetDp(), 3000 * 1.000001, 3000 * 1e-3);
    ExpectValveAtItsSetting(m_pD);
    EXPECT_NEAR(dpc->GetDpL(), m_pD->GetTUDp(), 1e-9);
    const double dpcDp = xD - loss(m_pD) - m_pD->GetpBv()->GetDp() - m_pD->GetTUDp();
    EXPECT_NEAR(dpc->GetDp(), dpcDp, xD * 1e-3);
    EXPECT_EQ(dpc->IsDpOk(), 1);
    // Its setting: the set point for DpL through the band at kv = 36000 q sqrt(rho / Dp).
    CDB_DpCCharacteristic* dc = dpcProduct->GetDpCCharacteristic();
    ASSERT_TRUE(dc);
    const double kv = 36000 * 0.8 * kM3h * std::sqrt(kRho / dpcDp);
    const double pb = dc->GetPB(dpc->GetDpL());
    const double setPoint = dc->IsPBAbsolute() ? (kv / dpcProduct->GetKvm() - 0.5) * pb + dpc->GetDpL()
                            : pb == 0                    ? dpc->GetDpL()
                                                         : dpc->GetDpL() / (1 + 0.7 * pb - pb * kv / dpcProduct->GetKvm());
    EXPECT_NEAR(dpc->GetSettingFromDpL(), dc->GetSettingFromDpl(setPoint), 1e-3);
    // The injection circuit's primary side: its balancing valve takes what pipe and control
    // valve leave.
    const double xI = xD - Conn(m_pD->GetpDistrSupplyPipe(), m_pI) - run(m_pI->GetpDistrSupplyPipe());
    EXPECT_NEAR(m_pI->GetHavail(), xI, xI * 1e-3);
    EXPECT_NEAR(m_pI->GetpBv()->GetDp(), std::max(xI - loss(m_pI) - cvI, 3000.0) * 1.000001, xI * 1e-3);
    ExpectValveAtItsSetting(m_pI);

    const double hM = m_pM->GetTUDp();
    // Reverse return: child i gets H - S(i) - R(i).
    const double s1M = run(m_pM1->GetpDistrSupplyPipe());
    const double s2M = s1M + Conn(m_pM1->GetpDistrSupplyPipe(), m_pM2) + run(m_pM2->GetpDistrSupplyPipe());
    const double r2M = run(m_pM2->GetpDistrReturnPipe());
    const double r1M = r2M + Conn(m_pM2->GetpDistrReturnPipe(), m_pM1) + run(m_pM1->GetpDistrReturnPipe());
    EXPECT_NEAR(m_pM1->GetHavail(), hM - s1M - r1M, hM * 1e-3);
    EXPECT_NEAR(m_pM2->GetHavail(), hM - s2M - r2M, hM * 1e-3);
    for (CDS_HydroMod* c : {m_pA, m_pB, m_pM1, m_pM2, m_pI1, m_pI2}) {
        const double left = c->GetHavail() - circuitNeed(c) + kBvMin;
        EXPECT_NEAR(c->GetpBv()->GetDp(), std::max(left, 3000.0) * 1.000001, c->GetHavail() * 1e-3)
            << c->GetHMName().toStdString();
        ExpectValveAtItsSetting(c);
    }
    ExpectValveAtItsSetting(m_pM);
}

// The control valve of a circuit under the root works against the root's head, which the root
// only holds as its need once the heads are handed down: its Dpmax is checked against that.
TEST_F(GoldenNetwork, ControlValveAboveItsDpmaxUnderTheRootIsFlagged)
{
    Build();
    m_pRoot->ComputeAll(true);
    const double H = m_pRoot->GetTUDp();
    ASSERT_GT(H, 0.0);
    auto* product = dynamic_cast<CDB_ControlValve*>(m_pW->GetpCV()->GetCvIDPtr().MP);
    ASSERT_NE(product, nullptr);
    const double dpmax = product->GetDpmax();
    for (auto [limit, flagged] : {std::pair{0.9 * H, true}, std::pair{1.1 * H, false}}) {
        product->SetDpmax(limit);
        EXPECT_EQ((m_pW->GetpCV()->CheckValidity() & 0x80) != 0, flagged) << limit;
    }
    product->SetDpmax(dpmax);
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
    // Every module's record, by name.
    auto records = [](CTable* piping) {
        std::map<QString, QByteArray> out;
        std::function<void(CTable*)> walk = [&](CTable* t) {
            for (CHydroModBase* b : ModuleChildren(t)) {
                auto* hm = dynamic_cast<CDS_HydroMod*>(b);
                CBinOStream bytes;
                hm->Write(bytes);
                const auto* up = dynamic_cast<CDS_HydroMod*>(t);
                out[(up ? up->GetHMName() + u'/' : QString()) + hm->GetHMName()] = bytes.TakeData();
                walk(hm);
            }
        };
        walk(piping);
        return out;
    };
    const QStringList before = snapshot(m_pPiping);
    const std::map<QString, QByteArray> written = records(m_pPiping);
    ASSERT_EQ(written.size(), 12u);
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
    const std::map<QString, QByteArray> again = records(piping);
    ASSERT_EQ(again.size(), written.size());
    for (const auto& [name, bytes] : written) {
        auto it = again.find(name);
        ASSERT_NE(it, again.end()) << name.toStdString();
        if (it->second == bytes)
            continue;
        qsizetype at = 0;
        while (at < bytes.size() && at < it->second.size() && bytes[at] == it->second[at])
            ++at;
        ADD_FAILURE() << name.toStdString() << ": records differ from byte " << at << " of " << bytes.size();
    }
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

namespace {
// A root with one "DC_BV" circuit and two "2WD_BV1" circuits, whose catalogue control valves
// are sized for the technical minimum CvMinDpProp (their authority minimum asks less here).
TEST_F(GoldenNetwork, ControlValveCircuitsEqualTheHandComputation)
{
    Root();
    m_pA = Node(m_pRoot, 1, false, 0.9, 12000, 8);
    m_pB = Node(m_pRoot, 2, false, 0.6, 9000, 12);
    m_pM = Node(m_pRoot, 3, false, 0.4, 6000, 10);
    for (CDS_HydroMod* hm : {m_pB, m_pM}) {
        hm->SetSchemeIDPtr(Ref("2WD_BV1"), true);
        hm->CreateCv(1);
        hm->GetpCV()->SetKelCv(true);
    }
    m_pRoot->ComputeAll(true);

    const double minDp = m_Project.GetpTechParams(&m_Project)->GetValue(CDS_TechnicalParameter::eCVMinDpProp);
    // Kv for CvMinDpProp, 36000 q sqrt(rho / Dp): 1.90 and 1.26; the valves' series below them.
    const struct {
        CDS_HydroMod* hm;
        double qM3h, kvs;
    } valves[] = {{m_pB, 0.6, 1.6}, {m_pM, 0.4, 1.0}};
    auto cvDp = [](double qM3h, double kvs) { return kRho * std::pow(10 * qM3h / kvs, 2); };
    for (const auto& v : valves) {
        const double wanted = 10 * v.qM3h * std::sqrt(kRho / minDp);
        ASSERT_LE(v.kvs, wanted);
        const CDS_HydroMod::CCv* cv = v.hm->GetpCV();
        EXPECT_DOUBLE_EQ(cv->GetKvs(), v.kvs) << v.hm->GetHMName().toStdString();
        EXPECT_NEAR(cv->GetDp(), cvDp(v.qM3h, v.kvs), 1e-6);
        EXPECT_NEAR(cv->GetKvsmax(), wanted, 1e-9);
    }

    // Needed heads, farthest first (M, B, A): the control valve adds its Dp to its circuit's.
    auto run = [](const CPipes* p) { return Straight(p); };
    auto need = [](CDS_HydroMod* hm) {
        return hm->GetpCircuitPipe()->GetPipeDp() + hm->GetpCircuitPipe()->GetSingularityDp(true) + hm->GetTUDp() + kBvMin
               + (hm->GetpCV() ? hm->GetpCV()->GetDp() : 0.0);
    };
    double H = need(m_pM) + run(m_pM->GetpDistrSupplyPipe());
    H += Conn(m_pB->GetpDistrSupplyPipe(), m_pM);
    H = std::max(need(m_pB), H) + run(m_pB->GetpDistrSupplyPipe());
    H += Conn(m_pA->GetpDistrSupplyPipe(), m_pB);
    H = std::max(need(m_pA), H) + run(m_pA->GetpDistrSupplyPipe());
    EXPECT_NEAR(m_pRoot->GetTUDp(), H, H * 1e-3);

    // Authority against the head of the branch the root holds; the balancing valve takes what
    // the control valve leaves.
    for (const auto& v : valves) {
        CDS_HydroMod* hm = v.hm;
        const double auth = cvDp(v.qM3h, v.kvs) / H;
        EXPECT_NEAR(hm->GetpCV()->GetAuth(), auth, auth * 1e-3) << hm->GetHMName().toStdString();
        const double left = hm->GetHavail() - hm->GetTUDp() - hm->GetpCircuitPipe()->GetPipeDp()
                            - hm->GetpCircuitPipe()->GetSingularityDp(true) - hm->GetpCV()->GetDp();
        EXPECT_NEAR(hm->GetpBv()->GetDp(), std::max(left, 3000.0) * 1.000001, hm->GetHavail() * 1e-3);
        ExpectValveAtItsSetting(hm);
    }
}
} // namespace

namespace {

// Three plain circuits on locked DN 20 pipes: a valve that is too small for its flow would take
// more than its circuit's share fully open, make its circuit the index circuit and raise the head.
TEST_F(GoldenNetwork, ThreeBalancedCircuitsOnLockedPipesTakeValvesThatFitAndTheFarthestHead)
{
    Root();
    const struct {
        double qM3h, dp;
    } loads[] = {{1.0, 10000}, {0.5, 8000}, {0.5, 15000}};
    std::vector<CDS_HydroMod*> c;
    for (int i = 0; i < 3; ++i) {
        c.push_back(Node(m_pRoot, i + 1, false, loads[i].qM3h, loads[i].dp, 10));
        for (CPipes* p : {c.back()->GetpCircuitPipe(), c.back()->GetpDistrSupplyPipe()})
            p->SetLock(true, false);
    }
    m_pRoot->ComputeAll(true);

    for (CDS_HydroMod* hm : c) {
        SCOPED_TRACE(hm->GetHMName().toStdString());
        EXPECT_EQ(hm->GetpDistrSupplyPipe()->GetIDPtr().ID, QStringLiteral("STEEL_GEN_20"));
        const CDS_HydroMod::CBV* bv = hm->GetpBv();
        ASSERT_TRUE(bv->GetIDPtr().MP);
        // Fully open it takes no more than what is left for it, and it holds its Dp at a setting.
        EXPECT_LE(bv->GetDpFullOpening(false), bv->GetDp() * (1 + 1e-6));
        ExpectValveAtItsSetting(hm);
    }
    EXPECT_FALSE(c[0]->IsCirIndex());
    EXPECT_FALSE(c[1]->IsCirIndex());
    EXPECT_TRUE(c[2]->IsCirIndex());

    // By hand, farthest first: each circuit needs its pipe, its load and the valve's smallest Dp;
    // the head at a connection is the larger of the circuit's need and what lies beyond it, plus
    // the connection fitting towards the farther circuit and the segment's straight loss.
    auto need = [](CDS_HydroMod* hm) { return CircuitLoss(hm) + hm->GetTUDp() + kBvMin; };
    double h = 0;
    for (int i = 2; i >= 0; --i) {
        if (i < 2)
            h += Conn(c[i]->GetpDistrSupplyPipe(), c[i + 1]);
        h = std::max(need(c[i]), h) + Straight(c[i]->GetpDistrSupplyPipe());
    }
    // The loads' own figures: the farthest needs 15 kPa and the valve's 3 kPa besides its pipes.
    EXPECT_GT(h, 18000);
    EXPECT_NEAR(m_pRoot->GetpTermUnit()->GetDp(), h, h * 0.005);
}

} // namespace

namespace {

// The network check on real modules: a control valve far below its authority, an actuator that
// the project's defaults do not ask for, and a valve without close-off characteristic.
TEST_F(GoldenNetwork, NetworkCheckReportsAuthorityActuatorAndCloseOffOfControlValves)
{
    // The weak valve's own network: its load takes nearly all the head. The others' loads are
    // small beside their valves.
    Root();
    CDS_HydroMod* weakRoot = m_pRoot;
    CDS_HydroMod* weak = Node(weakRoot, 1, false, 0.6, 200000, 8, 0, "2WD_BV1", "CDS_Hm2W");
    m_pRoot = Add(nullptr, 2);
    m_pRoot->SetModule(true);
    m_pRoot->CreateTermUnit();
    m_pRoot->SetInitialized(true);
    CDS_HydroMod* odd = Node(m_pRoot, 1, false, 0.6, 500, 2, 0, "2WD_BV1", "CDS_Hm2W");
    CDS_HydroMod* bare = Node(m_pRoot, 2, false, 0.6, 500, 2, 0, "2WD_BV1", "CDS_Hm2W");
    weak->SetHMName(QStringLiteral("weak"));
    odd->SetHMName(QStringLiteral("odd"));
    bare->SetHMName(QStringLiteral("bare"));
    for (CDS_HydroMod* hm : {weak, odd, bare})
        hm->GetpCV()->SetKelCv(true);
    weakRoot->ComputeAll(true);
    m_pRoot->ComputeAll(true);
    for (CDS_HydroMod* hm : {weak, odd, bare}) {
        ASSERT_TRUE(hm->GetpCV()->GetControlValve()) << hm->GetHMName().toStdString();
        ASSERT_TRUE(dynamic_cast<CDB_ElectroActuator*>(hm->GetpCV()->GetActrIDPtr().MP)) << hm->GetHMName().toStdString();
    }

    // An actuator on another power supply than the project's default.
    const CData* power = m_Project.GetpPrjParams()->GetpPrjParams()->GetID(CPrjParams::ActuatorPowerSupplyID).MP;
    ASSERT_TRUE(power);
    const char* other = power->GetID() == QLatin1String("POW_230VAC") ? "TEA_24NC" : "TEA_230NC";
    odd->GetpCV()->SetActrIDPtr(Ref(other));
    ASSERT_FALSE(static_cast<CDB_ElectroActuator*>(Ref(other).MP)->HasPowerSupply(power));
    // The same valve as a product without close-off characteristic, added for this test.
    const QString base = bare->GetpCV()->GetControlValve()->GetID();
    QString text = QStringLiteral("new:CDB_ControlValve(CV_TEST_NO_COC)->CTRLVALV_TAB\nInherited(%1)\n{\n"
                                  "\tCDB_ControlValve::CloseOffCharID=NO_ID\n}\n}\nEND\n")
                       .arg(base);
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    CBinOStream bytes;
    bytes.WriteU16(0xFEFF);
    bytes.WriteUtf16(text);
    CBinIStream in(bytes.TakeData());
    int counter = 0;
    ASSERT_EQ(s_pDB->ReadTextObjects(in, counter), QStringLiteral("END"));
    IDPTR added = Ref("CV_TEST_NO_COC");
    ASSERT_TRUE(dynamic_cast<CDB_ControlValve*>(added.MP));
    EXPECT_TRUE(static_cast<CDB_ControlValve*>(added.MP)->GetCloseOffCharIDPtr().ID.isEmpty());
    bare->GetpCV()->SetCvIDPtr(added);

    RecordingSink sink;
    m_Project.CheckNetwork(weakRoot, true);
    m_Project.CheckNetwork(m_pRoot, true);
    auto has = [&](CDS_HydroMod* hm, int id) {
        int n = 0;
        for (const QString& c : sink.calls) {
            const QStringList f = c.split(u' ');
            n += f.size() >= 3 && f[0] == QString::number(id) && f[2] == hm->GetHMName();
        }
        return n;
    };
    EXPECT_EQ(has(weak, 11026), 1);
    EXPECT_EQ(has(odd, 11026) + has(bare, 11026), 0);
    EXPECT_EQ(has(odd, 23735), 1);
    EXPECT_EQ(has(weak, 23735) + has(bare, 23735), 0);
    EXPECT_EQ(has(bare, 24186), 1);
    EXPECT_EQ(has(weak, 24186) + has(odd, 24186), 0);

    bare->GetpCV()->SetCvIDPtr(Ref(base.toLatin1().constData()));
    ASSERT_TRUE(s_pDB->DeleteObject(added, true));
}

} // namespace
