// The module kinds on the shipped catalogue: the injection circuits' flow conversion and
// secondary-temperature test, the 3-way circuit's bypass decision, the 2-way circuit's shut-off
// valve left out and used again, and the kinds' older records.

#include "network_support.h"
#include "network/compute/kinds.h"
#include "network/module/hydromodx.h"
#include "project/techparam.h"

#include <map>

using namespace network_test;

namespace {

class ModuleKinds : public ShippedPipeNetwork {
protected:
    CDS_HydroMod* Kind(const char* cls, const char* scheme, double qM3h, double tuDp)
    {
        CDS_HydroMod* hm = Add(nullptr, m_iPos++, cls);
        if (!hm)
            return nullptr;
        hm->SetSchemeIDPtr(Ref(scheme), true);
        hm->CreatePipes(false, ePipePrim | ePipeDistS);
        hm->SetModule(false);
        hm->CreateTermUnit();
        for (CPipes* p : {hm->GetpCircuitPipe(), hm->GetpDistrSupplyPipe(), hm->GetpSecondaryPipe()}) {
            if (p) {
                p->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
                p->SetLength(5, false);
            }
        }
        hm->GetpTermUnit()->SetQ(qM3h / 3600, false);
        hm->GetpTermUnit()->SetDp(etudpDp, tuDp, 0, false);
        hm->SetInitialized(true);
        return hm;
    }
    void PrimaryTemperature(double t)
    {
        auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PROJ_WC")).MP);
        ASSERT_TRUE(wc);
        wc->SetTemp(t);
    }
    int m_iPos = 1;
};

TEST_F(ModuleKinds, InjectionConvertsTheSecondaryFlowByTheMixingBalance)
{
    const struct {
        int application;
        double tp, ts, tr;
        bool ok;
        double ratio;
    } cases[] = {
        {2, 6, 10, 15, true, 5.0 / 9}, // cooling
        {1, 80, 70, 60, true, 0.5},    // heating
        {1, 80, 85, 60, false, 1.25},  // heating, supply above the primary
        {1, 60, 70, 60, false, 1.0},   // Tp = Tr: the same flow
        {1, 80, -273.15, 60, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ts);
        Tech()->SetValue(CDS_TechnicalParameter::eApplicationType, c.application);
        PrimaryTemperature(c.tp);
        auto* inj = dynamic_cast<CDS_HmInj*>(Kind("CDS_Hm2WInj", "2WINJ_BV1", 0.9, 10000));
        ASSERT_TRUE(inj);
        inj->SetSecSupplyTemp(c.ts);
        inj->SetSecReturnTemp(c.tr);
        EXPECT_EQ(inj->IsSecondaryTempOk(), c.ok);
        const double q = 0.9 / 3600;
        EXPECT_NEAR(inj->PrimaryFlow(q), q * c.ratio, 1e-15);
        inj->SetQ(q);
        EXPECT_NEAR(inj->GetQ(), q * c.ratio, 1e-15);
        ASSERT_TRUE(inj->GetpSecBv());
        EXPECT_EQ(inj->GetpSecBv()->GetQ(), q);
    }
}

TEST_F(ModuleKinds, SecondaryTemperaturesAreCheckedAgainstThePrimarySupplyBoundsIncluded)
{
    const struct {
        int application;
        double tp, ts, tr;
        bool ok;
    } cases[] = {
        {1, 80, 80, 60, true},      // heating: supply at the primary supply
        {1, 80, 60, 60, true},      // heating: no spread
        {1, 80, 80.5, 60, false},   // heating: supply above the primary supply
        {1, 80, 60, 65, false},     // heating: return above supply
        {2, 6, 6, 12, true},        // cooling: supply at the primary supply
        {2, 6, 5, 12, false},       // cooling: supply below the primary supply
        {2, 6, 12, 10, false},      // cooling: return below supply
        {3, 6, 8, 10, true},        // another application orders as cooling
        {1, 80, 70, -273.15, false}, // return not set
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.application << " " << c.tp << " " << c.ts << " " << c.tr);
        Tech()->SetValue(CDS_TechnicalParameter::eApplicationType, c.application);
        PrimaryTemperature(c.tp);
        auto* inj = dynamic_cast<CDS_HmInj*>(Kind("CDS_Hm3WInj", "3WINJ_MIX", 0.9, 10000));
        ASSERT_TRUE(inj);
        inj->SetSecSupplyTemp(c.ts);
        inj->SetSecReturnTemp(c.tr);
        EXPECT_EQ(inj->CheckSecondaryTemperatures(), c.ok);
        EXPECT_EQ(inj->IsSecondaryTempOk(), c.ok) << "the kinds check the same ordering";
    }
}

TEST_F(ModuleKinds, ValidityJoinsTheValvesFlagsBitByBit)
{
    // Both balancing valves of a tiny flow fall below the minimum Dp (0x10): the joined flags
    // keep that bit where a sum would turn it into 0x20.
    CDS_HydroMod* hm = Kind("CDS_Hm2WInj", "2WINJ_BV1", 0.001, 10000);
    ASSERT_TRUE(hm && hm->GetpBv() && hm->GetpSecBv());
    for (CDS_HydroMod::CBV* bv : {hm->GetpBv(), hm->GetpSecBv()}) {
        bv->SetIDPtr(Ref("BVT_15"));
        bv->SetQ(0.001 / 3600);
        ASSERT_EQ(bv->CheckValidity() & 0x10, 0x10);
    }
    const int flags = hm->CheckValidity();
    EXPECT_EQ(flags & 0x10, 0x10);
    EXPECT_EQ(flags & 0x20, 0) << "no signal limit is crossed";
}

TEST_F(ModuleKinds, BypassValveIsUsedAboveTwentyPercent)
{
    const struct {
        double share;
        double expected;
        bool used;
    } cases[] = {{0.75, 100, true}, {0.19, 100 / 0.9 - 100, false}, {0.36, 25, true}, {1.0, 1000, true}, {1.2, 1000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        auto* hm = dynamic_cast<CDS_Hm3W*>(Kind("CDS_Hm3W", "3WD_BV1", 0.6, 10000 * c.share));
        ASSERT_TRUE(hm && hm->GetpBypBv());
        hm->SetHavail(10000);
        EXPECT_NEAR(hm->GetDpBypass(), c.expected, 1e-9);
        hm->GetpBypBv()->SetQ(0.6 / 3600);
        hm->GetpBypBv()->SelectBestBv(5000);
        const QString product = hm->GetpBypBv()->GetIDPtr().ID;
        ASSERT_FALSE(product.isEmpty());
        hm->SetBypassBvMode(-1);
        EXPECT_EQ(!hm->GetpBypBv()->GetIDPtr().ID.isEmpty(), c.used);
        // Left out and used again: the product comes back.
        hm->SetBypassBvMode(0);
        EXPECT_TRUE(hm->GetpBypBv()->GetIDPtr().ID.isEmpty());
        hm->SetBypassBvMode(1);
        EXPECT_FALSE(hm->GetpBypBv()->GetIDPtr().ID.isEmpty());
    }
}

TEST_F(ModuleKinds, InjectionHeadRetakesTheThreeWayInjectionSecondaryPumpHead)
{
    PrimaryTemperature(80);
    // The category of "3WINJ_MIX" has the injection supply mode 1 and control mode 2: the head
    // re-sizes the control valve, whose pressure drop is part of the secondary pump's head.
    for (const char* cls : {"CDS_Hm3WInj", "CDS_HydroMod"}) {
        SCOPED_TRACE(cls);
        CDS_HydroMod* hm = Kind(cls, "3WINJ_MIX", 0.9, 10000);
        ASSERT_TRUE(hm && hm->GetpPump());
        hm->GetpPump()->m_dHmin = -1;
        EXPECT_FALSE(hm->SetHAvail(20000, false));
        EXPECT_EQ(hm->GetHavail(), 20000);
        auto* inj = dynamic_cast<CDS_Hm3WInj*>(hm);
        if (!inj) {
            EXPECT_EQ(hm->GetpPump()->m_dHmin, -1); // only the 3-way injection kind has the step
            continue;
        }
        const double taken = hm->GetpPump()->m_dHmin;
        ASSERT_TRUE(hm->GetpCV());
        EXPECT_GE(taken, 10000 + hm->GetpCV()->GetDp());
        EXPECT_DOUBLE_EQ(taken, inj->SizeSecondaryPump());
    }
}

TEST_F(ModuleKinds, ShutoffValveLeftOutAndUsedAgainGetsItsProductBack)
{
    auto* hm = dynamic_cast<CDS_Hm2W*>(Kind("CDS_Hm2W", "2WD_BV1", 0.8, 10000));
    ASSERT_TRUE(hm);
    CDS_HydroMod::CSV* sv = hm->GetSv(hm->GetSvLocation());
    ASSERT_TRUE(sv);
    sv->SetQ(0.8 / 3600);
    sv->Resize();
    const QString product = sv->GetIDPtr().ID;
    ASSERT_FALSE(product.isEmpty());
    hm->SizeShutoffValve(0, hm->GetSvLocation());
    EXPECT_TRUE(sv->GetIDPtr().ID.isEmpty());
    EXPECT_EQ(hm->IsSvUsed(), 0);
    hm->SizeShutoffValve(1, hm->GetSvLocation());
    EXPECT_EQ(sv->GetIDPtr().ID, product);
    // Another place does nothing.
    hm->SizeShutoffValve(0, eBVprim);
    EXPECT_EQ(hm->IsSvUsed(), 1);
}

// The instrument's record of a module: its scheme, shut-off valves and secondary temperatures.
class KindHmx : public IHydroModX {
public:
    struct Sv : ISvRecord {
        void SetProductID(const QString& ID) override { id = ID; }
        void SetQ(double v) override { q = v; }
        QString GetProductID() const override { return id; }
        int GetUsed() const override { return used; }
        QString id;
        double q = 0;
        int used = 1;
    };
    IValve* GetValve(int) override { return nullptr; }
    IValve* GetOrCreateBv(int) override { return nullptr; }
    QString GetSchemeID() const override { return scheme; }
    ISvRecord* GetSv(int index) override { return svs.count(index) ? &svs[index] : nullptr; }
    void SetSecondaryTemps(double supply, double ret) override { ts = supply, tr = ret, temps = true; }
    bool GetSecondaryTemps(double& supply, double& ret) const override
    {
        supply = ts, ret = tr;
        return temps;
    }
    QString scheme;
    std::map<int, Sv> svs;
    double ts = 0, tr = 0;
    bool temps = false;
};

TEST_F(ModuleKinds, InstrumentRecordsCarryTheShutoffValveAndTheSecondaryTemperatures)
{
    auto* hm = dynamic_cast<CDS_Hm2W*>(Kind("CDS_Hm2W", "2WD_BV1", 0.8, 10000));
    ASSERT_TRUE(hm);
    const int location = hm->GetSvLocation();
    ASSERT_TRUE(location == eSVsupply || location == eSVreturn);
    KindHmx hmx;
    hmx.scheme = QStringLiteral("2WD_BV1");
    // The record's valve on the scheme's side, left out on site.
    hmx.svs[location == eSVsupply ? 1 : 0].id = QStringLiteral("SVB_15");
    hmx.svs[location == eSVsupply ? 1 : 0].used = 0;
    hm->ImportFromHMX(&hmx, eALL);
    EXPECT_EQ(hm->GetSv(location)->GetIDPtr().ID, QStringLiteral("SVB_15"));
    EXPECT_TRUE(hm->GetSv(location)->GetIDPtr().MP);
    EXPECT_EQ(hm->IsSvUsed(), 0);
    EXPECT_EQ(hm->GetSvLocation(), location);
    // A record without that valve: the module's is marked left out, its product kept.
    hmx.svs.clear();
    hm->ImportFromHMX(&hmx, eALL);
    EXPECT_EQ(hm->IsSvUsed(), 0);
    EXPECT_EQ(hm->GetSvLocation(), 0);
    EXPECT_EQ(hm->GetSv(location)->GetIDPtr().ID, QStringLiteral("SVB_15"));
    // A record of a scheme without shut-off valve changes nothing.
    hmx.scheme = QStringLiteral("PDG");
    hm->SizeShutoffValve(1, location);
    hm->ImportFromHMX(&hmx, eALL);
    EXPECT_EQ(hm->IsSvUsed(), 1);

    // The injection circuit's temperatures go out and come back through the kind's hooks.
    auto* inj = dynamic_cast<CDS_HmInj*>(Kind("CDS_Hm2WInj", "2WINJ_BV1", 0.6, 8000));
    ASSERT_TRUE(inj);
    inj->SetSecSupplyTemp(55);
    inj->SetSecReturnTemp(40);
    KindHmx out;
    inj->ExportKindToHMX(&out);
    EXPECT_TRUE(out.temps);
    EXPECT_EQ(out.ts, 55);
    EXPECT_EQ(out.tr, 40);
    out.ts = 50;
    out.tr = 35;
    inj->ImportKindFromHMX(&out);
    EXPECT_EQ(inj->GetSecSupplyTemp(), 50);
    EXPECT_EQ(inj->GetSecReturnTemp(), 35);
    // A record without temperatures leaves them.
    out.temps = false;
    inj->ImportKindFromHMX(&out);
    EXPECT_EQ(inj->GetSecSupplyTemp(), 50);
    // The plain module and the 2-way circuit have no part of their own.
    KindHmx none;
    hm->ExportKindToHMX(&none);
    EXPECT_FALSE(none.temps);
}

// A 3-way scheme whose bypass valve is optional, in the small catalogue.
class BypassRecords : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        QString text = SchemeText("3W_OPTBYP", "CATEG_DIRECT");
        text.replace(QStringLiteral("\nSV\n"), QStringLiteral("\nBV_P;*BV_Byp\n"));
        ReadObjects(m_Catalogue, text);
    }
};

class BypassHmx : public IHydroModX {
public:
    struct Valve : IValve {
        void SetIDAndOwner(const QString& ID, bool) override { id = ID; }
        void SetQ(double v) override { q = v; }
        void SetFirstSetting(double v) override { first = v; }
        void SetSecondSetting(double v) override { second = v; }
        void SetKvMode(bool) override {}
        void SetKv(double) override {}
        void SetUsed(int u) override { used = u; }
        int GetUsed() const override { return used; }
        QString GetProductID() const override { return id; }
        double GetFirstSetting() const override { return first; }
        QString id;
        double q = -1, first = -1, second = -1;
        int used = -1;
    };
    IValve* GetValve(int code) override { return valves.count(code) ? &valves[code] : nullptr; }
    IValve* GetOrCreateBv(int code) override { return code >= 1 && code <= 3 ? &valves[code] : nullptr; }
    std::map<int, Valve> valves;
};

TEST_F(BypassRecords, OptionalBypassValveGoesToTheRecordAndComesBackWithItsMode)
{
    auto* hm = dynamic_cast<CDS_Hm3W*>(Add(nullptr, 1, "CDS_Hm3W"));
    ASSERT_TRUE(hm);
    hm->SetSchemeIDPtr(FollowRef(QStringLiteral("3W_OPTBYP"), &m_Catalogue), true);
    ASSERT_TRUE(hm->GetpBypBv());
    hm->SetQ(0.5 / 3600);
    hm->GetpBypBv()->SetSetting(2.5);
    // Export: a record without bypass valve gets one, with the module's flow and its mode.
    BypassHmx out;
    hm->ExportKindToHMX(&out);
    ASSERT_EQ(out.valves.count(3), 1u);
    EXPECT_EQ(out.valves[3].first, 2.5);
    EXPECT_EQ(out.valves[3].second, 2.5);
    EXPECT_EQ(out.valves[3].q, 0.5 / 3600);
    EXPECT_EQ(out.valves[3].used, -1);
    // A record that has one keeps its values and takes only the mode.
    out.valves[3].first = 1.0;
    hm->SetBypassBvMode(0);
    hm->ExportKindToHMX(&out);
    EXPECT_EQ(out.valves[3].first, 1.0);
    EXPECT_EQ(out.valves[3].used, 0);

    // Import: the record's setting and mode; the bypass valve is made when missing.
    BypassHmx in;
    in.valves[3].first = 3.5;
    in.valves[3].used = 1;
    hm->DeleteBv(eBVbyp);
    ASSERT_FALSE(hm->GetpBypBv());
    hm->ImportFromHMX(&in, eALL);
    ASSERT_TRUE(hm->GetpBypBv());
    EXPECT_EQ(hm->GetpBypBv()->GetSetting(), 3.5);
    EXPECT_EQ(hm->GetBypassBvMode(), 1);
    // Without the record's bypass valve nothing changes.
    in.valves.clear();
    hm->ImportFromHMX(&in, eALL);
    EXPECT_EQ(hm->GetBypassBvMode(), 1);
}

TEST_F(ModuleKinds, RecordsOfEveryKindAndVersion)
{
    EXPECT_FALSE(CClassFactory::Instance().Create(QStringLiteral("CDS_HmInj"), &m_Project, QStringLiteral("X")));
    Tech()->SetValue(CDS_TechnicalParameter::eApplicationType, 1);
    auto* inj = dynamic_cast<CDS_HmInj*>(Kind("CDS_Hm2WInj", "2WINJ_BV1", 0.9, 10000));
    ASSERT_TRUE(inj);
    inj->SetSecSupplyTemp(55);
    inj->SetSecReturnTemp(45);
    EXPECT_EQ(inj->GetClassName(), QStringLiteral("CDS_Hm2WInj"));

    // The module's own record, to build the older forms around it.
    CBinOStream base;
    inj->CDS_HydroMod::Write(base);
    const QByteArray module = base.TakeData();

    CBinOStream v1;
    v1.WriteU8(1);
    v1.WriteBytes(module);
    v1.WriteDouble(62);
    v1.WriteDouble(42);
    auto* read = dynamic_cast<CDS_HmInj*>(Add(nullptr, 50, "CDS_Hm2WInj"));
    CBinIStream in(v1.TakeData());
    ASSERT_TRUE(read->Read(in));
    EXPECT_EQ(read->GetSecSupplyTemp(), 62);
    EXPECT_EQ(read->GetSecReturnTemp(), 42);

    CBinOStream w3;
    w3.WriteU8(1);
    w3.WriteBytes(module);
    w3.WriteI32(7);
    w3.WriteI32(8);
    auto* threeWay = dynamic_cast<CDS_Hm3W*>(Add(nullptr, 51, "CDS_Hm3W"));
    CBinIStream in3(w3.TakeData());
    ASSERT_TRUE(threeWay->Read(in3));
    EXPECT_EQ(threeWay->GetBypassBvMode(), -1);
    EXPECT_EQ(in3.Remaining(), 0);

    // Today's records, out and back; a version outside the range is refused.
    CBinOStream now;
    inj->Write(now);
    auto* again = dynamic_cast<CDS_HmInj*>(Add(nullptr, 52, "CDS_Hm2WInj"));
    CBinIStream inNow(now.TakeData());
    ASSERT_TRUE(again->Read(inNow));
    EXPECT_EQ(again->GetSecSupplyTemp(), 55);
    for (const char* cls : {"CDS_Hm2W", "CDS_Hm3W", "CDS_Hm2WInj", "CDS_Hm3WInj"}) {
        CBinOStream bad;
        bad.WriteU8(9);
        CBinIStream b(bad.TakeData());
        EXPECT_FALSE(Add(nullptr, 60, cls)->Read(b)) << cls;
    }
}

} // namespace
