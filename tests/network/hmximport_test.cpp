// A module takes over the instrument's record of it: structure, locks, valves and settings, the
// older instrument's description of the valve, and the measurements; and whether the older
// instrument knows the module's valve.

#include "network_support.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/valves.h"
#include "network/components/measdata.h"

#include <cmath>

using namespace network_test;

namespace {
constexpr int kPipes = ePipePrim | ePipeSec | ePipeDistS | ePipeDistR;

// The network fixture with a scheme "IMP" (primary valve, optional control valve on the primary
// side), the balancing valve "BV_LIN" whose Kv equals its setting (0 to 4), known to the older
// instrument as "STAD", and the control valve "CV_15".
class HmxImport : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        ReadObjects(m_Catalogue,
                    QStringLiteral("new:CDB_CircuitScheme(IMP)->\n{\nCATEG_DIRECT\n\"\"\n\"\"\n1\n0\n0\n0\nNO_ID\n0\n0\n0\n1\n2\nBV_P;*CV_P\n}\n"
                                   "new:CDB_ValveCharacteristic(VC_LIN)->\n{\n{\n0\n1\n}\n0\n0\n1\n0\\0\n2\\2\n4\\4\n}\n"));
        IDPTR ref;
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_RegulatingValve"), QStringLiteral("BV_LIN")));
        auto* bv = static_cast<CDB_RegulatingValve*>(ref.MP);
        bv->SetCharactID(QStringLiteral("VC_LIN"));
        bv->SetKordelType(QStringLiteral("STAD"));
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_ControlValve"), QStringLiteral("CV_15")));
        m_Hmx.scheme = Ref("IMP");
        m_Hmx.name = QStringLiteral("Loop");
        m_Hmx.uid = 42;
        HandFilledHmx::Valve& v = m_Hmx.valves[1];
        v.product = Ref("BV_LIN");
        v.q = 0.0005;
        v.first = 2.0;
        v.second = 1.5;
    }
    IDPTR Ref(const char* ID) { return FollowRef(QLatin1String(ID), &m_Catalogue); }
    // A measurement at the location of the record, dated.
    HandFilledHmx::Meas& Measure(int location, qint32 date)
    {
        HandFilledHmx::Meas& m = m_Hmx.meas[location];
        m.measDate = date;
        m.balDate = date + 10;
        m.qmType = CDS_HydroMod::CMeasData::QMDp;
        m.dp = 12000.0;
        return m;
    }
    HandFilledHmx m_Hmx;
};
} // namespace

TEST_F(HmxImport, ANullRecordIsRefused)
{
    CDS_HydroMod* hm = Add(nullptr, 1);
    EXPECT_FALSE(hm->CopyFromHMX(nullptr, 0, true));
    EXPECT_TRUE(hm->IsEventsEnabled());
}

// A new module keeps what was set on site (everything but its pipes locked); one that existed
// keeps the locks its designer gave it, which the record does not hold.
TEST_F(HmxImport, ANewModuleHasItsPipePlacesUnlockedAndAllOthersLocked)
{
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing);
        // The exchange creates a new module for the record's scheme first.
        CDS_HydroMod* hm = Add(nullptr, existing ? 2 : 1);
        hm->SetSchemeIDPtr(Ref("IMP"), true);
        if (existing)
            hm->SetLock(eBVprim | ePipePrim, true, false, true);
        ASSERT_TRUE(hm->CopyFromHMX(&m_Hmx, 0, existing));
        // The existing module's control valve, which the record lacks, is unlocked to be sized.
        EXPECT_EQ(hm->GetLock(), existing ? eBVprim | ePipePrim : eALL & ~kPipes);
        EXPECT_TRUE(hm->IsEventsEnabled());
        EXPECT_EQ(hm->GetHMName(), QStringLiteral("Loop"));
        EXPECT_EQ(hm->GetUid(), 42);
        EXPECT_EQ(hm->GetSchemeID(), QStringLiteral("IMP"));
        ASSERT_TRUE(hm->GetpBv());
        EXPECT_EQ(hm->GetpBv()->GetIDPtr().ID, QStringLiteral("BV_LIN"));
        EXPECT_DOUBLE_EQ(hm->GetpBv()->GetSetting(), 2.0);
        ASSERT_TRUE(hm->GetpCircuitPipe() && hm->GetpDistrSupplyPipe() && hm->GetpTermUnit());
        // The optional control valve: an existing module gets it from the scheme, a new one
        // without record valve has none.
        EXPECT_EQ(hm->GetpCV() != nullptr, existing);
    }
}

TEST_F(HmxImport, AModuleControlValveTheRecordLacksIsUnlockedAndResized)
{
    CountingHM* hm = AddCounting(nullptr, 1);
    hm->SetSchemeID(QStringLiteral("IMP"));
    ASSERT_TRUE(hm->CreateCv(1));
    hm->SetInitialized(true);
    hm->SetLock(eBVprim | eCV, true, false, true);
    ASSERT_TRUE(hm->CopyFromHMX(&m_Hmx, 0, true));
    EXPECT_FALSE(hm->GetLock() & eCV);
    EXPECT_TRUE(hm->GetLock() & eBVprim) << "the designer's lock stays";
    ASSERT_FALSE(hm->events.empty());
    EXPECT_EQ(hm->events.back(), eceCV);

    // With the record's valve it takes that valve, and its lock stays as it is.
    m_Hmx.hasCv = true;
    m_Hmx.cv.product = Ref("CV_15");
    m_Hmx.cv.first = 3.0;
    m_Hmx.cv.q = 0.0004;
    hm->SetLock(eCV, true, false, true);
    ASSERT_TRUE(hm->CopyFromHMX(&m_Hmx, 0, true));
    EXPECT_TRUE(hm->GetLock() & eCV);
    EXPECT_EQ(hm->GetpCV()->GetCvIDPtr().ID, QStringLiteral("CV_15"));
    EXPECT_EQ(hm->GetpCV()->GetQ(), 0.0004);
    EXPECT_EQ(hm->GetpCV()->GetCvLocation(), 1);
}

TEST_F(HmxImport, ThePrimaryValveDescribesTheOlderInstrumentsValve)
{
    const double rho = 998.2;
    struct Case {
        const char* what;
        bool kvMode;
        double kv;
        int descr;
        double kvcv, dpd;
    };
    const Case cases[] = {
        // Dpd through the characteristic's Kv at the first setting (2), not the setting itself.
        {"catalogue valve", false, 0.0, CDS_HydroMod::edt_KELDBValve, 0.0, rho * std::pow(36000.0 * 0.0005 / 2.0, 2)},
        {"Kv mode", true, 5.0, CDS_HydroMod::edt_KvCv, 5.0, rho * std::pow(36000.0 * 0.0005 / 5.0, 2)},
        // No Kv above 0: Dpd stays.
        {"Kv mode without Kv", true, 0.0, CDS_HydroMod::edt_KvCv, 0.0, 777.0},
    };
    int pos = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Hmx.valves[1].kvMode = c.kvMode;
        m_Hmx.valves[1].kv = c.kv;
        CDS_HydroMod* hm = Add(nullptr, pos++);
        hm->SetDpd(777.0);
        ASSERT_TRUE(hm->CopyFromHMX(&m_Hmx, 0, true));
        EXPECT_EQ(hm->GetVDescrType(), c.descr);
        EXPECT_EQ(hm->GetKvCv(), c.kvcv);
        EXPECT_NEAR(hm->GetDpd(), c.dpd, 1e-6);
        EXPECT_EQ(hm->GetQ(), 0.0005);
        EXPECT_EQ(hm->GetPresetting(), 2.0);
        EXPECT_EQ(hm->GetKordelValveIDPtr().ID, QStringLiteral("BV_LIN"));
        EXPECT_EQ(hm->IsValveDescribed(), !c.kvMode || c.kvcv > 0.0);
    }
}

TEST_F(HmxImport, ProductsTheCatalogueLacksLeaveEmptyReferences)
{
    m_Hmx.valves[1].product = IDPTR();
    m_Hmx.valves[1].product.ID = QStringLiteral("NO_SUCH");
    CDS_HydroMod* hm = Add(nullptr, 1);
    ASSERT_TRUE(hm->CopyFromHMX(&m_Hmx, 0, true));
    ASSERT_TRUE(hm->GetpBv());
    EXPECT_FALSE(hm->GetpBv()->GetIDPtr().MP);
    EXPECT_TRUE(hm->GetKordelValveIDPtr().IsEmpty());
    EXPECT_FALSE(hm->IsValveDescribed());

    // A record whose scheme the catalogue lacks changes no structure.
    CDS_HydroMod* other = Add(nullptr, 2);
    m_Hmx.scheme = IDPTR();
    ASSERT_TRUE(other->CopyFromHMX(&m_Hmx, 0, false));
    EXPECT_FALSE(other->GetpCircuitPipe());
    EXPECT_TRUE(other->GetHMName().isEmpty());
}

TEST_F(HmxImport, MeasurementsAreTakenOnceWithTheirValveAndTemperatures)
{
    HandFilledHmx::Meas& m = Measure(1, 5000);
    m.t[0] = 40.0;
    m.t[2] = 60.0;
    m.used[0] = 2;
    m.used[1] = 0;
    m.balDp2 = 3300.0;
    m.completed = true;
    m.method = 1;
    m_Hmx.valves[1].balResult = 1.8;
    m_Hmx.valves[1].kv = 2.5;
    m_Hmx.AddPipe(0)->SetLength(25.0);
    m_Hmx.unit = std::make_unique<CHMXTU>(&m_Hmx);
    m_Hmx.unit->SetDp(7000.0);
    CDS_HydroMod* hm = Add(nullptr, 1);
    ASSERT_TRUE(hm->CopyFromHMX(&m_Hmx, 0, true));
    ASSERT_TRUE(hm->CopyFromHMX(&m_Hmx, 0, true));
    ASSERT_EQ(hm->GetMeasDataSize(), 1);
    const CDS_HydroMod::CMeasData* md = hm->GetMeasData(0);
    EXPECT_EQ(md->m_MeasDateAndTime, 5000);
    EXPECT_EQ(md->m_KelBalDateAndTime, 5010);
    EXPECT_EQ(md->m_Instrument, CDS_HydroMod::CMeasData::VANTRIX);
    EXPECT_EQ(md->m_Locate, 1);
    EXPECT_EQ(md->m_KelPID, QStringLiteral("BV_LIN"));
    EXPECT_EQ(md->m_dCurOpening, 1.5);
    EXPECT_EQ(md->m_dDesignOpening, 2.0);
    EXPECT_EQ(md->m_dDesignQ, 0.0005);
    EXPECT_EQ(md->m_dKelBalOpeningResult, 1.8);
    EXPECT_EQ(md->m_dKv, 2.5);
    EXPECT_EQ(md->m_DpPVKelBal, 3300.0);
    EXPECT_EQ(md->m_dMeasDp, 12000.0);
    // The instrument's Dp-sensor probe 2 and its hand-held probe, in the project's numbering.
    EXPECT_EQ(md->m_UsedDTSensor[0], CDS_HydroMod::CMeasData::DTS2onDPS);
    EXPECT_EQ(md->m_UsedDTSensor[1], CDS_HydroMod::CMeasData::DTSonHH);
    EXPECT_NEAR(md->GetMeasPower(), md->GetMeasFlow() * 20.0 * 998.2 * 4182.0, 1e-6);
    EXPECT_EQ(md->m_eBalanced, 1);
    ASSERT_TRUE(md->GetDistribPipeX() && md->GetTermUnitX());
    EXPECT_EQ(md->GetDistribPipeX()->GetLength(), 25.0);
    EXPECT_FALSE(md->GetDistribPipeX()->IsAttached());
    EXPECT_EQ(md->GetTermUnitX()->GetDp(), 7000.0);
    // The instrument's record goes with the file it was read from: the copies keep no pointer to it.
    EXPECT_EQ(md->GetDistribPipeX()->GetOwner(), nullptr);
    EXPECT_EQ(md->GetTermUnitX()->GetOwner(), nullptr);

    // A new date adds an entry; so does the secondary location at the same dates.
    m.measDate = 6000;
    Measure(2, 5000).measured = 0;
    hm->ImportMeasDataFromHMX(&m_Hmx);
    ASSERT_EQ(hm->GetMeasDataSize(), 3);
    EXPECT_EQ(hm->GetMeasData(2)->m_Locate, 2);
    EXPECT_TRUE(hm->GetMeasData(2)->m_KelPID.isEmpty());
}

// The instrument counts its probes from the hand-held's own (0), then the Dp sensor's probes 1
// and 2, and 3 the reference; the project record counts 0 the Dp sensor's probe 2, 1 its probe
// 1, 2 the hand-held's. Each temperature, and each index of the difference, lands on its probe.
TEST_F(HmxImport, EachMeasuredTemperatureLandsOnTheProbeThatMeasuredIt)
{
    using MD = CDS_HydroMod::CMeasData;
    const struct {
        int instrument;
        int project;
    } cases[] = {{0, MD::DTSonHH}, {1, MD::DTS1onDPS}, {2, MD::DTS2onDPS}, {3, MD::DTSRef}};
    int pos = 1;
    for (const auto& c : cases) {
        HandFilledHmx::Meas& m = Measure(1, 1000 + pos);
        m.t[0] = m.t[1] = m.t[2] = m.t[3] = -273.15;
        m.t[c.instrument] = 41.0 + c.instrument;
        m.used[0] = c.instrument;
        m.used[1] = 4;
        CDS_HydroMod* hm = Add(nullptr, pos++);
        hm->ImportMeasDataFromHMX(&m_Hmx);
        ASSERT_EQ(hm->GetMeasDataSize(), 1);
        const MD* md = hm->GetMeasData(0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(md->m_dT[i], i == c.project ? 41.0 + c.instrument : -273.15)
                << "instrument index " << c.instrument << ", project index " << i;
        EXPECT_EQ(md->m_UsedDTSensor[0], c.project) << "instrument index " << c.instrument;
        EXPECT_EQ(md->m_UsedDTSensor[1], -1);
    }
}

TEST_F(HmxImport, AnUndatedMeasurementNeedsCompletionOrMethodOneOrThree)
{
    struct Case {
        bool completed;
        int method;
        int taken;
    };
    const Case cases[] = {{false, 0, 0}, {false, 2, 0}, {false, 1, 1}, {false, 3, 1}, {true, 0, 1}};
    int pos = 1;
    for (const Case& c : cases) {
        HandFilledHmx::Meas& m = Measure(1, 0);
        m.balDate = 0;
        m.completed = c.completed;
        m.method = c.method;
        CDS_HydroMod* hm = Add(nullptr, pos++);
        hm->ImportMeasDataFromHMX(&m_Hmx);
        EXPECT_EQ(hm->GetMeasDataSize(), c.taken) << c.completed << " " << c.method;
    }
}

TEST_F(HmxImport, TheReferenceTemperatureSetsTheMeasurementsFluid)
{
    HandFilledHmx::Meas& m = Measure(1, 100);
    m.t[1] = 55.0;
    m.ref = 1;
    CDS_HydroMod* hm = Add(nullptr, 1);
    hm->ImportMeasDataFromHMX(&m_Hmx);
    ASSERT_EQ(hm->GetMeasDataSize(), 1);
    EXPECT_EQ(hm->GetMeasData(0)->m_WaterChar.GetTemp(), 55.0);
    // 3: no measured temperature used for the fluid.
    m.measDate = 200;
    m.ref = 3;
    hm->ImportMeasDataFromHMX(&m_Hmx);
    ASSERT_EQ(hm->GetMeasDataSize(), 2);
    EXPECT_EQ(hm->GetMeasData(1)->m_WaterChar.GetTemp(), hm->GetpWC()->GetTemp());
}

TEST_F(HmxImport, AModuleWithImportedMeasurementsRoundTrips)
{
    HandFilledHmx::Meas& m = Measure(1, 5000);
    m.t[3] = 18.0;
    m_Hmx.AddPipe(1)->SetPipeID(QStringLiteral("STEEL_20"));
    // An over-long description from the instrument is cut to what the project record keeps.
    m_Hmx.description = QString(2000, u'd');
    CDS_HydroMod* hm = Add(nullptr, 1);
    ASSERT_TRUE(hm->CopyFromHMX(&m_Hmx, 0, true));
    CDS_HydroMod::CMeasData* older = hm->CreateMeasData();
    older->m_qf = 0.001;
    CBinOStream out;
    hm->Write(out);
    CDS_HydroMod* back = Add(nullptr, 2);
    CBinIStream in(out.TakeData());
    ASSERT_TRUE(back->Read(in));
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(back->GetMeasDataSize(), 2);
    const CDS_HydroMod::CMeasData* md = back->GetMeasData(0);
    EXPECT_EQ(md->m_MeasDateAndTime, 5000);
    EXPECT_EQ(md->m_dT[3], 18.0);
    EXPECT_EQ(md->m_KelPID, QStringLiteral("BV_LIN"));
    ASSERT_TRUE(md->GetCircuitPipeX());
    EXPECT_EQ(md->GetCircuitPipeX()->GetPipeID(), QStringLiteral("STEEL_20"));
    EXPECT_EQ(back->FindLastMeasData(), back->GetMeasData(1));
    EXPECT_EQ(back->GetMeasData(1)->m_qf, 0.001);
    EXPECT_EQ(back->GetVDescrType(), CDS_HydroMod::edt_KELDBValve);
    EXPECT_EQ(back->GetKordelValveIDPtr().ID, QStringLiteral("BV_LIN"));
    EXPECT_EQ(back->GetDescription(), QString(CDS_HydroMod::kMaxDescription, u'd'));

    // A measuring-data record that does not read fails the module's read.
    CBinOStream bad;
    hm->Write(bad);
    QByteArray bytes = bad.TakeData();
    CBinOStream entry;
    hm->GetMeasData(0)->Write(entry);
    const qsizetype at = bytes.indexOf(entry.Data());
    ASSERT_GT(at, 0);
    bytes[at] = 9;
    CDS_HydroMod* broken = Add(nullptr, 3);
    CBinIStream badIn(bytes);
    EXPECT_FALSE(broken->Read(badIn));
}

TEST_F(HmxImport, TheOlderInstrumentKnowsAValveByItsDescription)
{
    struct Case {
        const char* what;
        int descr;
        double kvcv;
        const char* type;
        const char* size;
        int known;
    };
    const Case cases[] = {
        {"Kv", CDS_HydroMod::edt_KvCv, 1.0, "", "", 1},
        {"no Kv", CDS_HydroMod::edt_KvCv, 0.0, "", "", 0},
        {"size without type", CDS_HydroMod::edt_KordelSizeValve, 0.0, "", "15", 0},
        {"type and size the catalogue lacks", CDS_HydroMod::edt_KordelSizeValve, 0.0, "NOPE", "99", 2},
        {"inch size the catalogue lacks", CDS_HydroMod::edt_KordelSizeInchValve, 0.0, "NOPE", "1/2", 2},
        {"catalogue valve unset", CDS_HydroMod::edt_KELDBValve, 0.0, "", "", 0},
    };
    int pos = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDS_HydroMod* hm = Add(nullptr, pos++);
        hm->SetVDescrType(c.descr);
        hm->SetKvCv(c.kvcv);
        hm->SetKordelType(QLatin1String(c.type));
        hm->SetKordelSize(QLatin1String(c.size));
        EXPECT_EQ(hm->IsValveKnownToKordel(QStringLiteral("2.00"), 10), c.known);
    }
    // A catalogue valve: its compatibility data against the firmware and database version.
    auto* bv = dynamic_cast<CDB_KelProduct*>(Ref("BV_LIN").MP);
    ASSERT_TRUE(bv);
    CDS_HydroMod* hm = Add(nullptr, pos++);
    hm->SetVDescrType(CDS_HydroMod::edt_KELDBValve);
    hm->SetKordelValveID(QStringLiteral("BV_LIN"));
    EXPECT_EQ(hm->IsValveKnownToKordel(QStringLiteral("2.00"), 10), 1);
    EXPECT_EQ(hm->IsValveKnownToKordel(QString(), bv->GetKordelCompatibilityIndex() - 1), 0);
}
