// The Dp controller and the shut-off valve of a module: the controller's Dp test at its
// minimum, its older records with renamed products, its setting for a band of 0 and its
// product choice; the shut-off valve's Dp by Kvs, its records and its choice on the shipped
// catalogue (nearest size, the combined-valve circuits' own family).

#include "network_support.h"

#include <set>
#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/valves.h"
#include "core/hydraulics.h"
#include "network/compute/sizinghelpers.h"
#include "project/techparam.h"

using namespace network_test;

namespace {

class DpControllerTest : public PipeTest {
protected:
    void SetUp() override
    {
        PipeTest::SetUp();
        ReadObjects(m_Catalogue, CharacteristicText("CH_PB0", 0, 0) + CharacteristicText("CH_ABS", 1, 4000)
                                     + ControllerText("DPC_PB0", "CH_PB0") + ControllerText("DPC_ABS", "CH_ABS")
                                     + ControllerText("DPC_NOCH", "NO_ID") + ControllerText("RZ45_K20K", "CH_PB0"));
    }
    // A circuit on the scheme "DC_BV" with a controller, its product and flow.
    CDS_HydroMod* Controlled(const char* product, double q)
    {
        CDS_HydroMod* hm = Circuit(nullptr, m_iPos++);
        hm->SetSchemeID(QStringLiteral("DC_BV"));
        hm->CreateDpC();
        hm->GetpDpC()->SetIDPtr(FollowRef(QLatin1String(product), &m_Catalogue));
        hm->GetpDpC()->SetQ(q);
        return hm;
    }
    int m_iPos = 1;
};

TEST_F(DpControllerTest, DpIsOkFromNinetyNinePercentOfTheMinimum)
{
    Tech()->SetValue(CDS_TechnicalParameter::eDpCMinDp, 10000);
    // Without characteristic the controller's minimum is 0, so its Dp is the head left to it.
    CDS_HydroMod* hm = Controlled("DPC_NOCH", 0.5 / 3600);
    const struct {
        double head;
        int ok;
    } cases[] = {{9900, 1}, {9899.9, 0}, {20000, 1}};
    for (const auto& c : cases) {
        hm->SetHavail(c.head);
        EXPECT_NEAR(hm->GetpDpC()->GetDp(), c.head, 1e-9);
        EXPECT_EQ(hm->GetpDpC()->IsDpOk(), c.ok) << c.head;
    }
    hm->GetpDpC()->ClearProduct();
    EXPECT_EQ(hm->GetpDpC()->IsDpOk(), -1);
    // With a characteristic the Dp never falls below the technical minimum.
    CDS_HydroMod* with = Controlled("DPC_PB0", 0.5 / 3600);
    with->SetHavail(1000);
    EXPECT_EQ(with->GetpDpC()->GetDp(), 10000);
}

TEST_F(DpControllerTest, SettingFollowsTheBand)
{
    // DpL = the load (branch mode); Dp = head - DpL; kv = 36000 q sqrt(rho / Dp).
    const double q = 0.5 / 3600;
    for (const char* product : {"DPC_PB0", "DPC_ABS"}) {
        SCOPED_TRACE(product);
        CDS_HydroMod* hm = Controlled(product, q);
        hm->CreateTermUnit();
        hm->GetpTermUnit()->SetQ(q, false);
        hm->GetpTermUnit()->SetDp(etudpDp, 15000, 0, false);
        hm->SetModule(true);
        hm->SetHavail(40000);
        CDS_HydroMod::CDpC* dpc = hm->GetpDpC();
        ASSERT_NEAR(dpc->GetDpToStabilize(-1), 15000, 1e-9);
        const double dp = dpc->GetDp();
        ASSERT_NEAR(dp, 25000, 1e-6);
        const double kv = 36000 * q * std::sqrt(kRho / dp);
        const double s = std::string(product) == "DPC_PB0" ? 15000 : (kv / 2.5 - 0.5) * 4000 + 15000;
        // The set points are linear: 1 turn at 5 kPa, 9 turns at 30 kPa.
        const double expected = 1 + (s - 5000) / 25000 * 8;
        EXPECT_NEAR(dpc->GetSettingFromDpL(), expected, 1e-3);
    }
}

TEST_F(DpControllerTest, RelativeBandBeyondItsRangeTakesTheHighestSetPoint)
{
    // 1 + 0.7 PB - PB kv / Kvm <= 0: the valve opens beyond its band.
    ReadObjects(m_Catalogue, CharacteristicText("CH_WIDE", 0, 2) + ControllerText("DPC_WIDE", "CH_WIDE"));
    const double q = 2.0 / 3600;
    CDS_HydroMod* hm = Controlled("DPC_WIDE", q);
    hm->CreateTermUnit();
    hm->GetpTermUnit()->SetQ(q, false);
    hm->GetpTermUnit()->SetDp(etudpDp, 10000, 0, false);
    hm->SetModule(true);
    hm->SetHavail(10000 + 5000);
    EXPECT_NEAR(hm->GetpDpC()->GetSettingFromDpL(), 9, 1e-9);
}

TEST_F(DpControllerTest, RecordsReadEveryVersionAndRenameOldProducts)
{
    CDS_HydroMod* hm = Controlled("DPC_PB0", 0.3 / 3600);
    CDS_HydroMod::CDpC* dpc = hm->GetpDpC();
    CBinOStream out;
    dpc->Write(out);
    CDS_HydroMod* other = Controlled("DPC_ABS", 0);
    CBinIStream in(out.TakeData());
    ASSERT_TRUE(other->GetpDpC()->Read(in));
    EXPECT_EQ(other->GetpDpC()->GetIDPtr().ID, QStringLiteral("DPC_PB0"));
    EXPECT_EQ(other->GetpDpC()->GetQ(), 0.3 / 3600);

    // A version 5 record: diversity, best, Q, side, ID, locked, three filters.
    auto v5 = [](quint8 version, const QString& ID) {
        CBinOStream b;
        b.WriteU8(version);
        WriteBinString(b, QString());
        WriteBinString(b, QString());
        b.WriteDouble(0.001);
        b.WriteI32(1);
        WriteBinString(b, ID);
        b.WriteU8(1);
        for (int i = 0; i < 3; ++i)
            WriteBinString(b, QString());
        return b.TakeData();
    };
    const struct {
        quint8 version;
        const char* stored;
        bool reads;
        const char* read;
    } cases[] = {{5, "RZ45_L20L", true, "RZ45_K20K"}, {6, "RZ45_L20L", true, "RZ45_L20L"},
                 {5, "RZ45_J20J", true, ""},         {0, "DPC_PB0", false, "DPC_ABS"},
                 {7, "DPC_PB0", false, "DPC_ABS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CDS_HydroMod* t = Controlled("DPC_ABS", 0);
        CBinIStream bytes(v5(c.version, QLatin1String(c.stored)));
        EXPECT_EQ(t->GetpDpC()->Read(bytes), c.reads);
        EXPECT_EQ(t->GetpDpC()->GetIDPtr().ID, QLatin1String(c.read));
        if (c.reads) {
            EXPECT_TRUE(t->GetpDpC()->IsMvLocSecondary());
            EXPECT_TRUE(t->GetpDpC()->IsMvLocLocked());
        }
    }
}

// ---- On the shipped catalogue -----------------------------------------------------------------

// Records the handler's state each time a component reads the fluid, so the order in which the
// components are sized shows.
class OrderHM : public CDS_HydroMod {
public:
    using CDS_HydroMod::CDS_HydroMod;
    static CData* NewObject(CDataBase* pDB, const QString& ID) { return new OrderHM(pDB, ID); }
    QString GetClassName() const override { return QStringLiteral("OrderHM"); }
    const CWaterChar* GetpWC() override
    {
        const int state = GetCurrentEvent();
        if (states.empty() || states.back() != state)
            states.push_back(state);
        return CDS_HydroMod::GetpWC();
    }
    std::vector<int> states;
};

class ShippedValves : public ShippedPipeNetwork {
protected:
    void SetUp() override
    {
        ShippedPipeNetwork::SetUp();
        CClassFactory::Instance().Register(QStringLiteral("OrderHM"), &OrderHM::NewObject);
    }
    CDS_HydroMod* Kind(const char* cls, const char* scheme, double qM3h, double tuDp, int pos)
    {
        CDS_HydroMod* hm = Add(nullptr, pos, cls);
        hm->SetSchemeIDPtr(Ref(scheme), true);
        hm->CreatePipes(false, ePipePrim | ePipeDistS);
        hm->SetModule(false);
        hm->CreateTermUnit();
        for (CPipes* p : {hm->GetpCircuitPipe(), hm->GetpDistrSupplyPipe()}) {
            p->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
            p->SetLength(5, false);
        }
        hm->GetpTermUnit()->SetQ(qM3h / 3600, false);
        hm->GetpTermUnit()->SetDp(etudpDp, tuDp, 0, false);
        hm->SetQ(qM3h / 3600);
        hm->SetInitialized(true);
        return hm;
    }
};

TEST_F(ShippedValves, ShutoffValveTakesTheNearestSizeAndGivesItsDpByKvs)
{
    CDS_HydroMod* hm = Kind("CDS_Hm2W", "2WD_BV1", 0.8, 10000, 1);
    CDS_HydroMod::CSV* sv = hm->GetpSupplySV() ? hm->GetpSupplySV() : hm->GetpReturnSV();
    ASSERT_TRUE(sv);
    sv->SetQ(0.8 / 3600);
    // Without product the size nearest the DN 20 pipe; then the product's own key: it stays.
    sv->Resize();
    ASSERT_FALSE(sv->GetCandidateMap().empty());
    const auto* p = dynamic_cast<CDB_ShutoffValve*>(sv->GetIDPtr().MP);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetID(), QStringLiteral("SVB_20"));
    sv->Resize();
    EXPECT_EQ(sv->GetIDPtr().MP, p);
    EXPECT_TRUE(sv->IsBestSv(p));
    const double dp = kRho * std::pow(36000 * 0.8 / 3600 / p->GetKvs(), 2);
    EXPECT_NEAR(sv->GetDp(), dp, dp * 1e-9);
    // Setting the Dp it gives changes nothing.
    m_Project.ResetChanged();
    sv->SetDp(sv->GetDp());
    EXPECT_FALSE(m_Project.IsChanged());

    // The record, in and out; versions outside 1 and 2 are refused.
    CBinOStream out;
    sv->Write(out);
    CDS_HydroMod::CSV copy(hm, eSVsupply);
    CBinIStream in(out.TakeData());
    ASSERT_TRUE(copy.Read(in));
    EXPECT_EQ(copy.GetIDPtr().ID, sv->GetIDPtr().ID);
    EXPECT_EQ(copy.GetLocation(), sv->GetLocation());
    for (quint8 bad : {quint8(0), quint8(3)}) {
        CBinOStream b;
        b.WriteU8(bad);
        CBinIStream bytes(b.TakeData());
        EXPECT_FALSE(copy.Read(bytes));
    }

    // No flow: an unlocked valve loses its product.
    sv->SetQ(0);
    sv->SelectBestSv();
    EXPECT_TRUE(sv->GetIDPtr().ID.isEmpty());
    EXPECT_EQ(sv->GetDp(), 0);
}

TEST_F(ShippedValves, NewShutoffValveIsTheSizeOfItsPipe)
{
    // The window around a small pipe reaches below it; the valve must not take the window's floor.
    const struct {
        const char* pipe;
        const char* valve;
        double qM3h;
    } cases[] = {{"STEEL_GEN_15", "SVB_15", 0.3},  {"STEEL_GEN_20", "SVB_20", 0.8}, {"STEEL_GEN_25", "SVB_25", 1.5},
                 {"STEEL_GEN_32", "SVB_32", 3.0}, {"STEEL_GEN_50", "SVB_50", 8.0}};
    int pos = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pipe);
        CDS_HydroMod* hm = Kind("CDS_Hm2W", "2WD_BV1", c.qM3h, 10000, pos++);
        hm->GetpCircuitPipe()->SetIDPtr(PipeRef(c.pipe), false);
        CDS_HydroMod::CSV* sv = hm->GetpSupplySV() ? hm->GetpSupplySV() : hm->GetpReturnSV();
        ASSERT_TRUE(sv);
        sv->SetQ(c.qM3h / 3600);
        sv->Resize();
        EXPECT_EQ(sv->GetIDPtr().ID, QLatin1String(c.valve));
    }
}

TEST_F(ShippedValves, CombinedValveCircuitsTakeOnlyTheirGlobeValves)
{
    CDS_HydroMod* hm = Kind("CDS_Hm2W", "2WD_DPCBCV", 0.8, 10000, 1);
    CDS_HydroMod::CSV* sv = hm->GetpSupplySV() ? hm->GetpSupplySV() : hm->GetpReturnSV();
    ASSERT_TRUE(sv);
    sv->SetQ(0.8 / 3600);
    sv->Resize();
    ASSERT_FALSE(sv->GetCandidateMap().empty());
    for (const auto& [key, c] : sv->GetCandidateMap())
        EXPECT_EQ(c.pProduct->GetFamilyIDPtr().ID, QStringLiteral("FAM_VRS"));
    EXPECT_FALSE(sv->GetIDPtr().ID.isEmpty());
}

TEST_F(ShippedValves, ControllerChoiceTakesAProductThatHoldsTheBranch)
{
    CDS_HydroMod* hm = Kind("CDS_HydroMod", "DC_DP11", 0.8, 15000, 1);
    ASSERT_TRUE(hm->GetpDpC());
    hm->GetpDpC()->SetQ(0.8 / 3600);
    hm->GetpDpC()->SelectBestDpC(0);
    const CDB_DpController* p = hm->GetpDpC()->GetDpController();
    ASSERT_TRUE(p);
    EXPECT_TRUE(hm->GetpDpC()->IsBestDpC(p));
    EXPECT_LE(p->GetDplmin(), hm->GetpDpC()->GetDpToStabilize(0));
    // With a head above the minimum, the ranking keeps what it may keep and every candidate
    // passes the flow.
    hm->GetpDpC()->SelectBestDpC(60000);
    EXPECT_TRUE(hm->GetpDpC()->GetDpController());
    for (const auto& [key, c] : hm->GetpDpC()->GetCandidateMap()) {
        const double qmax = c.pProduct->GetDpCCharacteristic()->GetQmax(kRho);
        EXPECT_GE(qmax, 0.8 / 3600);
    }
    double kvMin = 0, kvMax = 0, lo = 0, hi = 0;
    ASSERT_TRUE(hm->GetpDpC()->GetCvKvRange(kvMin, kvMax, lo, hi));
    EXPECT_LE(kvMin, kvMax);
    EXPECT_NEAR(kvMax, 36000 * 0.8 / 3600 * std::sqrt(kRho / lo), 1e-9);
    // No flow: the product goes.
    hm->GetpDpC()->SetQ(0);
    hm->GetpDpC()->SelectBestDpC(0);
    EXPECT_FALSE(hm->GetpDpC()->GetDpController());
}

// The shipped controllers with their second set-point range rated PN 25, so that each size
// comes in two pressure classes; a suite of its own, whose catalogue copy no other test sees.
class ShippedValvesInTwoClasses : public ShippedValves {
protected:
    static void SetUpTestSuite()
    {
        ShippedValves::SetUpTestSuite();
        for (const char* id : {"DPC_DS15_B", "DPC_DS20_B", "DPC_DS25_B", "DPC_DS32_B"}) {
            if (auto* p = dynamic_cast<CDB_DpController*>(s_pDB->Get(QLatin1String(id)).MP))
                p->SetKeyValue(QStringLiteral("CDB_HydroThing::Pmax=2500000\\2500000"));
        }
    }
};

TEST_F(ShippedValvesInTwoClasses, ControllerChoiceKeepsThePressureClassTheUserPicked)
{
    CDS_HydroMod* hm = Kind("CDS_HydroMod", "DC_DP11", 0.8, 15000, 1);
    CDS_HydroMod::CDpC* dpc = hm->GetpDpC();
    ASSERT_TRUE(dpc);
    dpc->SetQ(0.8 / 3600);
    dpc->SelectBestDpC(0);
    ASSERT_TRUE(dpc->GetDpController());
    CDB_StringID* const first = dpc->GetDpCPN();
    ASSERT_TRUE(first);
    // Each class of the candidates, picked by the user, is the class of the product taken.
    std::set<CDB_StringID*> classes;
    for (const auto& [key, c] : dpc->GetCandidateMap())
        classes.insert(sizing::ChoiceOf(c.pProduct, sizing::ChoiceField::PN));
    ASSERT_EQ(classes.size(), 2u) << "the catalogue copy does not offer two classes";
    for (CDB_StringID* pn : {*classes.begin(), *classes.rbegin(), first}) {
        SCOPED_TRACE(pn->GetIDPtr().ID.toStdString());
        dpc->SetUserChoicePN(pn);
        dpc->SelectBestDpC(0);
        ASSERT_TRUE(dpc->GetDpController());
        EXPECT_EQ(dpc->GetDpCPN(), pn);
    }
}

TEST_F(ShippedValves, ASmallFlowStillGetsAControllerAtZeroHead)
{
    // 400 l/h: even the smallest controller, fully open, takes less than the least Dp a
    // controller is given. Without a product the later sizing for the real head never runs, so
    // the zero-head choice falls back to the controller that comes nearest that Dp.
    CDS_HydroMod* hm = Kind("CDS_HydroMod", "DC_DP11", 0.4, 10000, 1);
    ASSERT_TRUE(hm->GetpDpC());
    hm->GetpDpC()->SetQ(0.4 / 3600);
    hm->GetpDpC()->SelectBestDpC(0);
    const CDB_DpController* p = hm->GetpDpC()->GetDpController();
    ASSERT_TRUE(p) << "no controller for 400 l/h";
    double nearest = 0.0;
    for (const auto& [key, c] : hm->GetpDpC()->GetCandidateMap())
        nearest = std::max(nearest, c.dDpFullyOpen);
    EXPECT_GT(nearest, 0.0);
    EXPECT_LT(nearest, 5000.0);
    EXPECT_NEAR(hm->GetpDpC()->GetDpMin(false), nearest, 1e-6);
    // Given the head it then needs, the sizing keeps it.
    hm->GetpDpC()->SizeDpC(hm->GetpDpC()->GetDpToStabilize(0) + 10000.0);
    EXPECT_EQ(hm->GetpDpC()->GetDpController(), p);
}

TEST_F(ShippedValves, ResizeSizesPipePrimaryValveControlValveAndControllerInThatOrder)
{
    auto* hm = static_cast<OrderHM*>(Kind("OrderHM", "2WD_DP11", 0.8, 10000, 1));
    ASSERT_TRUE(hm->GetpBv() && hm->GetpDpC());
    hm->CreateCv(1);
    hm->GetpCV()->SetKelCv(true);
    hm->SetQ(0.8 / 3600);
    hm->GetpCircuitPipe()->SetIDPtr(PipeRef("STEEL_GEN_10"), false);
    hm->GetpCircuitPipe()->SetRealQ(0.8 / 3600);
    hm->states.clear();
    hm->OnComponentChanged(eceResize, nullptr);
    EXPECT_EQ(hm->states, (std::vector<int>{ecePipeSerie, eceBVType, eceCV, eceDpCType}));
    EXPECT_EQ(hm->GetCurrentEvent(), 29);
    // Each step sized its component.
    EXPECT_NE(hm->GetpCircuitPipe()->GetIDPtr().ID, QStringLiteral("STEEL_GEN_10"));
    EXPECT_FALSE(hm->GetpBv()->GetIDPtr().ID.isEmpty());
    EXPECT_FALSE(hm->GetpCV()->GetIDPtr().ID.isEmpty());
    EXPECT_TRUE(hm->GetpDpC()->GetDpController());
    // A controller's own event sizes the controller alone and finishes.
    hm->states.clear();
    hm->OnComponentChanged(eceDpCType, hm->GetpDpC());
    EXPECT_EQ(hm->states, std::vector<int>{eceDpCType});
    EXPECT_EQ(hm->GetCurrentEvent(), 29);
}

} // namespace
