// What an instrument module computes: its circuit kind, temperature difference, flows, the
// design pressure drop of its valve and the limited openings; and the plant summary with its
// statistics, quick-measurement days and sections.

#include "exchange_support.h"

#include "core/hydraulics.h"
#include "project/techparam.h"

using namespace exchange_test;

TEST_F(ExchangeTest, CircuitKindFollowsSchemeAttributesAndValves)
{
    ReadObjects(m_Catalogue, SchemeLines({"K_A1D3", "SCHCATEG_DC", {1, 0, 0, 3}, {0, 0, 0, 0, 2}, "CV_P"}) +
                                 SchemeLines({"K_A2B3", "SCHCATEG_2WD", {2, 3, 0, 0}, {0, 0, 0, 0, 2}, "CV_P"}) +
                                 SchemeLines({"K_A2D2", "SCHCATEG_2WD", {2, 0, 0, 2}, {0, 0, 0, 0, 2}, "CV_P"}) +
                                 SchemeLines({"K_A5", "SCHCATEG_SP", {5, 0, 0, 0}, {0, 0, 0, 0, 2}, "BV_P"}));
    enum Bv { None, Product, NoProduct, KvMode };
    const struct {
        const char* scheme;
        Bv bv;
        bool cv;
        int kind;
    } rows[] = {
        {nullptr, Product, true, 0},     // no scheme
        {"W2_PLAIN", KvMode, true, 1},   // a valve given by its Kv, whatever the scheme
        {"K_A1D3", None, true, 2},       // A 1, control valve and D 3
        {"DC_BV", Product, false, 1},    // A 1 with a product
        {"DC_BV", NoProduct, false, 0},  // A 1 without
        {"DC_BV", None, false, 0},       // A 1 otherwise
        {"W2_PICV", None, true, 4},      // A 2, B 2
        {"K_A2B3", None, true, 6},       // A 2, B 3
        {"K_A2D2", None, true, 5},       // A 2, D 2
        {"W2_DPC", Product, true, 3},    // A 2 otherwise
        {"K_A5", Product, false, 0},     // any other A
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.scheme ? r.scheme : "none");
        CDS_HydroModX* m = Add();
        if (r.scheme)
            m->StoreSchemeIDPtr(Scheme(r.scheme));
        if (r.bv != None) {
            CDS_HydroModX::CBV* bv = m->GetOrCreateValve(1, r.bv == KvMode ? 1 : 0);
            if (r.bv == Product)
                bv->SetProductID(QStringLiteral("BV_LIN"));
        }
        if (r.cv)
            m->GetOrCreateCv(0);
        EXPECT_EQ(m->GetCircuitKind(), r.kind);
        // The kind is what the record stores.
        CBinIStream in(Bytes(*m));
        CTable scratch(nullptr, QStringLiteral("S"));
        quint8 version = 0;
        ASSERT_TRUE(in.ReadU8(version) && scratch.Read(in));
        QString text;
        qint32 kind = -7;
        ASSERT_TRUE(ReadBinString(in, text, 100) && ReadBinString(in, text, 100) && in.ReadI32(kind));
        EXPECT_EQ(kind, r.kind);
    }
}

TEST_F(ExchangeTest, TemperatureDifferenceNeedsTwoKnownTemperaturesOfValidIndexes)
{
    CDS_HydroModX* m = Add();
    m->SetMeasTemperature(1, 0, 60.0);
    m->SetMeasTemperature(1, 1, 45.0);
    ASSERT_TRUE(m->SetTempIndex(1, 0, 0));
    ASSERT_TRUE(m->SetTempIndex(1, 1, 3));
    EXPECT_DOUBLE_EQ(m->GetMeasDT(1), -1.0); // m_dT[3] not measured
    ASSERT_TRUE(m->SetTempIndex(1, 1, 1));
    EXPECT_DOUBLE_EQ(m->GetMeasDT(1), 15.0);
    EXPECT_DOUBLE_EQ(m->GetMeasDT(2), -1.0); // no record
    // The setters take 0..3 only.
    EXPECT_FALSE(m->SetTempIndex(1, 0, 4));
    EXPECT_FALSE(m->SetTempIndex(1, 2, 0));
    EXPECT_FALSE(m->SetRefTempIndex(1, 9));

    // Indexes a file holds are kept as they are but never used to index the temperatures.
    m->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
    m->GetMeasData(1)->m_UsedDTSensor[0] = 9;
    m->GetMeasData(1)->m_iRefTemp = 1000000;
    bool ok = false;
    auto back = ReadBack(Bytes(*m), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back->GetMeasData(1)->m_UsedDTSensor[0], 9);
    EXPECT_DOUBLE_EQ(back->GetMeasDT(1), -1.0);
    EXPECT_EQ(back->GetTempIndex(1, 0), 4);
    EXPECT_EQ(back->GetRefTempIndex(1), -1);
    m->GetMeasData(1)->m_iRefTemp = -1000000;
    ASSERT_TRUE(m->GetWaterCharAt(1));
    EXPECT_DOUBLE_EQ(m->GetWaterCharAt(1)->GetTemp(), Fluid()->GetpWC()->GetTemp());
}

TEST_F(ExchangeTest, InjectionModuleScalesItsChildrensFlowToThePrimarySide)
{
    Fluid()->SetTemp(90.0);
    CDS_HydroModX* module = Add();
    module->SetModule(true);
    module->StoreSchemeIDPtr(Scheme("INJ"));
    module->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
    module->m_dTsSec = 70.0;
    module->m_dTrSec = 40.0;
    for (double q : {0.001, 0.002}) {
        CDS_HydroModX* c = Add(module);
        c->StoreSchemeIDPtr(Scheme("DC_BV"));
        CDS_HydroModX::CBV* bv = c->GetOrCreateValve(1, 0);
        bv->SetProductID(QStringLiteral("BV_LIN"));
        bv->SetDesignQ(q);
    }
    EXPECT_NEAR(module->ComputeFlow(1), 0.6 * 0.003, 1e-12);
    EXPECT_NEAR(module->ComputeFlow(0), 0.003, 1e-12);
    // The children of an injection module are supplied at its secondary temperature.
    auto* child = dynamic_cast<CDS_HydroModX*>(module->GetChildren().At(0));
    ASSERT_TRUE(child);
    child->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
    EXPECT_DOUBLE_EQ(child->GetSupplyTemperature(), 70.0);
    // A module exported without children answers its fixed flow.
    module->m_ucExportFlags = CDS_HydroModX::eChildrenNotExported;
    module->m_dDesignQ = 0.0042;
    EXPECT_DOUBLE_EQ(module->ComputeFlow(1), 0.0042);
    // Below the secondary return the scaled flow would be negative: 0.
    EXPECT_DOUBLE_EQ(module->ScaleInjectionFlow(0.001, 30.0), 0.0);
    EXPECT_DOUBLE_EQ(module->ScaleInjectionFlow(0.001, 40.0), 0.001);
}

TEST_F(ExchangeTest, DesignDpIsRaisedToTheMinimumNearIt)
{
    auto* tech = dynamic_cast<CDS_TechnicalParameter*>(m_X.Get(QStringLiteral("PARAM_TECH")).MP);
    ASSERT_TRUE(tech);
    tech->SetValue(CDS_TechnicalParameter::eValvMinDp, 2000.0);
    const double rho = Fluid()->GetpWC()->GetDens();
    const struct {
        double dp;
        double opening;
        double minDp;
        bool raise;
        double expected; // 0: the computed Dp
    } cases[] = {
        {3200, 2.0, 3000, true, 3000}, // within 10 % of the module's minimum
        {3200, 2.0, 3000, false, 0},
        {3400, 2.0, 3000, true, 0},
        {3400, 4.0, 3000, true, 3000}, // fully open and above the minimum
        {2100, 2.0, 1000, true, 2000}, // the technical minimum is the larger
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dp);
        CDS_HydroModX* m = Add();
        m->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
        m->StoreSchemeIDPtr(Scheme("DC_BV"));
        m->m_dValvMinDp = c.minDp;
        CDS_HydroModX::CBV* bv = m->GetOrCreateValve(1, 0);
        bv->SetProductID(QStringLiteral("BV_LIN"));
        bv->SetDesignOpening(c.opening);
        bv->SetDesignQ(CalcQFromKvDp(c.opening, c.dp, rho));
        EXPECT_NEAR(bv->GetDesignDp(c.raise), c.expected ? c.expected : c.dp, 1.0);
    }
}

TEST_F(ExchangeTest, OpeningsAreLimitedToTheSettingRangeAndStoredSo)
{
    CDS_HydroModX* m = Add();
    m->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
    CDS_HydroModX::CBV* bv = m->GetOrCreateValve(1, 0);
    bv->SetProductID(QStringLiteral("BV_LIN"));
    bv->SetCurOpening(6.5);
    bv->SetDesignOpening(-2.0);
    m_X.ResetChanged();
    EXPECT_DOUBLE_EQ(bv->GetCurOpening(), 4.0);
    EXPECT_DOUBLE_EQ(bv->GetDesignOpening(), 0.0);
    EXPECT_FALSE(m_X.IsChanged());
    // The record holds the limited value: without the catalogue it writes 4, not 6.5.
    SetCatalogueDatabase(nullptr);
    auto contains = [](const QByteArray& bytes, double v) {
        CBinOStream d;
        d.WriteDouble(v);
        return bytes.contains(d.Data());
    };
    const QByteArray bytes = Bytes(*m);
    EXPECT_TRUE(contains(bytes, 4.0));
    EXPECT_FALSE(contains(bytes, 6.5));
    // Without characteristic there is no opening.
    EXPECT_DOUBLE_EQ(bv->GetCurOpening(), 0.0);
}

// The opening that passes a flow is found in the location's fluid, so that it inverts the flow
// of that opening also where the characteristic depends on the viscosity.
TEST_F(ExchangeTest, OpeningInvertsTheFlowInTheLocationsFluid)
{
    Fluid()->SetKinVisc(1e-5);
    for (const char* product : {"BV_LIN", "BV_RE"}) {
        SCOPED_TRACE(product);
        CDS_HydroModX* m = Add();
        m->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
        CDS_HydroModX::CBV* bv = m->GetOrCreateValve(1, 0);
        bv->SetProductID(QLatin1String(product));
        for (double opening : {1.0, 2.5, 3.7}) {
            const double q = bv->GetFlow(opening, 1e4);
            ASSERT_GT(q, 0.0);
            EXPECT_NEAR(bv->GetOpening(q, 1e4), opening, 2e-3);
        }
        EXPECT_DOUBLE_EQ(bv->GetOpening(0.0, 1e4), 0.0);
        EXPECT_DOUBLE_EQ(bv->GetOpening(1e-4, 0.0), 0.0);
    }
}

TEST_F(ExchangeTest, SettersMarkTheDatabaseOnlyOnAChange)
{
    CDS_HydroModX* m = Add();
    m->SetHMName(QStringLiteral("A"));
    CDS_HydroModX::CBV* bv = m->GetOrCreateValve(1, 0);
    bv->SetDesignQ(0.001);
    m_X.ResetChanged();
    m->SetHMName(QStringLiteral("A"));
    bv->SetDesignQ(0.001);
    m->SetMeasDp(1, 0.0);
    m->SetMeasDp(2, 5.0); // no record at 2
    EXPECT_FALSE(m_X.IsChanged());
    m->SetMeasDp(1, 5.0);
    EXPECT_TRUE(m_X.IsChanged());
    m_X.ResetChanged();
    bv->SetCurOpening(-1.0); // stored as 0, which it was
    EXPECT_FALSE(m_X.IsChanged());
    // Values without record.
    EXPECT_EQ(m->GetBalState(3), 4);
    EXPECT_FALSE(m->IsBalMeasured(3));
    EXPECT_DOUBLE_EQ(m->GetMeasTemperature(1, 4), -273.15);
    m->RemoveMeasData(1);
    EXPECT_EQ(m->GetBalancingMethod(), 6);
    EXPECT_FALSE(m->IsBalanced());
}

// The flag and the balancing Dps of a measurement record, by location: a setter marks only on a
// change, a missing record answers 0 and takes nothing.
TEST_F(ExchangeTest, MeasurementFlagAndBalancingDpsByLocation)
{
    CDS_HydroModX* m = Add();
    m->GetOrCreateMeasData(1);
    using Get = double (CDS_HydroModX::*)(int) const;
    using Set = void (CDS_HydroModX::*)(int, double);
    const struct {
        const char* name;
        Get get;
        Set set;
    } dps[] = {
        {"second valve", &CDS_HydroModX::GetBalMeasDp2, &CDS_HydroModX::SetBalMeasDp2},
        {"distribution", &CDS_HydroModX::GetBalDistribDp, &CDS_HydroModX::SetBalDistribDp},
        {"circuit", &CDS_HydroModX::GetBalCircuitDp, &CDS_HydroModX::SetBalCircuitDp},
    };
    for (const auto& c : dps) {
        SCOPED_TRACE(c.name);
        m_X.ResetChanged();
        (m->*c.set)(2, 4200.0); // no record at 2
        EXPECT_FALSE(m_X.IsChanged());
        EXPECT_DOUBLE_EQ((m->*c.get)(2), 0.0);
        (m->*c.set)(1, 4200.0);
        EXPECT_TRUE(m_X.IsChanged());
        EXPECT_DOUBLE_EQ((m->*c.get)(1), 4200.0);
        m_X.ResetChanged();
        (m->*c.set)(1, 4200.0);
        EXPECT_FALSE(m_X.IsChanged());
    }
    EXPECT_DOUBLE_EQ(m->GetMeasData(1)->GetBalMeasDp2(), 4200.0);
    m_X.ResetChanged();
    m->SetMeasFlag(1, 1);
    EXPECT_TRUE(m_X.IsChanged());
    EXPECT_EQ(m->GetMeasFlag(1), 1);
    EXPECT_EQ(m->GetMeasFlag(3), 0);
}

// The measuring valve's product, as catalogue product or foreign valve.
TEST_F(ExchangeTest, MeasuringValveProductByKind)
{
    CDS_HydroModX* m = Add();
    m->StoreSchemeIDPtr(Scheme("DC_BV"));
    EXPECT_EQ(m->GetValveProduct(1), nullptr);
    EXPECT_EQ(m->GetAnyValveProduct(1), nullptr);
    CDS_HydroModX::CBV* bv = m->GetOrCreateValve(1, 0);
    bv->SetProductID(QStringLiteral("BV_LIN"));
    ASSERT_NE(m->GetValveProduct(1), nullptr);
    EXPECT_EQ(m->GetValveProduct(1)->GetIDPtr().ID, QStringLiteral("BV_LIN"));
    EXPECT_EQ(m->GetForeignValve(1), nullptr);
    EXPECT_EQ(m->GetAnyValveProduct(1), m->GetValveProduct(1));
    EXPECT_EQ(m->GetValveProduct(2), nullptr);
}

TEST_F(ExchangeTest, PlantStatisticsCountTheNetworkByHand)
{
    // Top: a module (balanced) with a measured circuit and an unmeasured one; a lone measured
    // circuit with a balancing state.
    CDS_HydroModX* top = Add();
    top->SetModule(true);
    top->StoreSchemeIDPtr(Scheme("DC_BV"));
    top->GetOrCreateValve(1, 0)->SetProductID(QStringLiteral("BV_LIN"));
    top->GetMeasData(1)->m_eBalanced = 1;
    for (bool measured : {true, false}) {
        CDS_HydroModX* c = Add(top);
        c->StoreSchemeIDPtr(Scheme(measured ? "DC_BV" : "SP_ANY"));
        CDS_HydroModX::CBV* bv = c->GetOrCreateValve(1, 0);
        bv->SetProductID(measured ? QStringLiteral("BV_LIN") : QString());
        bv->SetDesignQ(0.001);
    }
    CDS_HydroModX* lone = Add();
    lone->StoreSchemeIDPtr(Scheme("DC_BV"));
    CDS_HydroModX::CBV* bv = lone->GetOrCreateValve(1, 0);
    bv->SetProductID(QStringLiteral("BV_LIN"));
    bv->SetDesignQ(0.0005);
    lone->GetMeasData(1)->m_iBalState = 3;
    PlantStats stats;
    Piping()->ComputePlantStats(*Piping(), stats);
    // The top-level records' flows: the module's children (the unmeasured child, kind 0, gives
    // none) and the lone circuit.
    EXPECT_NEAR(stats.dTotalFlow, 0.001 + 0.0005, 1e-12);
    EXPECT_EQ(stats.usModules, 1);
    EXPECT_EQ(stats.usBalancedModules, 1);
    EXPECT_EQ(stats.usMeasuredCircuits, 3); // top, its measured child, the lone circuit
    EXPECT_EQ(stats.usMeasuredWithState, 1);

    // The counters saturate.
    PlantStats full;
    full.usModules = 65535;
    PlantStats::Count(full.usModules);
    EXPECT_EQ(full.usModules, 65535);
}

TEST_F(ExchangeTest, PlantSummaryWritesItsSectionsBehindMarkers)
{
    auto* plant = dynamic_cast<CDS_PlantX*>(m_X.Get(QStringLiteral("PLANT_INFO")).MP);
    ASSERT_TRUE(plant);
    CDS_HydroModX* c = Add();
    c->StoreSchemeIDPtr(Scheme("DC_BV"));
    c->GetOrCreateValve(1, 0)->SetProductID(QStringLiteral("BV_LIN"));
    IDPTR qm = m_X.Get(QStringLiteral("QUICKMEAS_TAB"));
    ASSERT_TRUE(m_X.DeleteObject(qm, true));
    plant->m_iPlantParam = 99;
    const QByteArray bytes = Bytes(*plant);

    // Read through the record's own fields: version, the texts' record, header, parameter.
    CBinIStream in(bytes);
    quint8 version = 0;
    CDB_MultiString texts(nullptr, QStringLiteral("T"));
    ASSERT_TRUE(in.ReadU8(version) && texts.Read(in));
    EXPECT_EQ(version, 5);
    char header[30];
    qint32 param = 0, marker = -1;
    ASSERT_TRUE(in.ReadBytes(header, 30) && in.ReadI32(param));
    EXPECT_EQ(param, 99);
    ASSERT_TRUE(in.ReadI32(marker));
    EXPECT_EQ(marker, 0); // no quick-measurement table
    ASSERT_TRUE(in.ReadI32(marker));
    EXPECT_EQ(marker, CDS_PlantX::kMarker);
    PlantStats stats;
    ASSERT_TRUE(ReadPlantStats(in, stats));
    EXPECT_EQ(stats.usMeasuredCircuits, 1);
    ASSERT_TRUE(in.ReadI32(marker));
    EXPECT_EQ(marker, CDS_PlantX::kMarker);
    std::vector<SLogInfo> logs{SLogInfo{}};
    ASSERT_TRUE(ReadLogInfoVector(in, logs));
    EXPECT_TRUE(logs.empty());
    EXPECT_TRUE(in.AtEnd());

    // Another plant writes what it holds and reads back so.
    CDS_PlantX other(&m_Other, QStringLiteral("PLANT_2"));
    other.SetString(0, QStringLiteral("Hall"));
    other.m_mapQMDays = {{1000, 3}, {2000, 4}};
    other.m_PlantStats.dTotalFlow = 0.5;
    other.m_PlantStats.usModules = 4;
    other.m_vecLogInfo = {SLogInfo{6, QStringLiteral("power log"), 100, 1236952800, 10}};
    other.SetFileName(QStringLiteral("plant02.vtr"));
    CDS_PlantX back(&m_Other, QStringLiteral("PLANT_3"));
    CBinIStream in2(Bytes(other));
    ASSERT_TRUE(back.Read(in2));
    EXPECT_EQ(back.GetString(0), QString("Hall"));
    EXPECT_EQ(back.m_mapQMDays, other.m_mapQMDays);
    EXPECT_DOUBLE_EQ(back.m_PlantStats.dTotalFlow, 0.5);
    EXPECT_EQ(back.m_PlantStats.usModules, 4);
    EXPECT_EQ(back.m_vecLogInfo, other.m_vecLogInfo);
    EXPECT_EQ(back.GetFileName(), QString("plant02.vtr"));
}

TEST_F(ExchangeTest, OlderAndDamagedPlantRecordsRead)
{
    CDB_MultiString texts(nullptr, QStringLiteral("T"));
    texts.SetString(0, QStringLiteral("Old plant"));
    QMDayMap days{{500, 2}};
    PlantStats stats;
    stats.usModules = 2;
    stats.dTotalFlow = 0.25;
    std::vector<SLogInfo> logs{SLogInfo{1, QStringLiteral("dp"), 5, 100, 60}};
    // version; header present; markers (0: none, 1: the marker, -1: left out).
    auto record = [&](int version, std::array<int, 3> markers, bool fullHeader = false) {
        CBinOStream out;
        out.WriteU8(quint8(version));
        texts.Write(out);
        if (version >= 5) {
            QByteArray header(30, 'A'); // a name without terminator fills all 30 bytes
            if (!fullHeader)
                header[8] = 0;
            out.WriteBytes(header);
        }
        out.WriteI32(7);
        auto section = [&](int i, auto write) {
            if (version < 4) {
                write();
                return;
            }
            if (markers[i] < 0)
                return;
            out.WriteI32(markers[i] ? CDS_PlantX::kMarker : 0);
            if (markers[i])
                write();
        };
        section(0, [&] { WriteQMDays(out, days); });
        section(1, [&] { WritePlantStats(out, stats); });
        section(2, [&] { WriteLogInfoVector(out, logs); });
        return out.TakeData();
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool ok;
        bool hasDays, hasStats, hasLogs;
    };
    const Case cases[] = {
        {"version 3 without markers", record(3, {1, 1, 1}), true, true, true, true},
        {"version 4, first marker 0", record(4, {0, 1, 1}), true, false, true, true},
        {"version 5, third marker missing", record(5, {1, 1, -1}), true, true, true, false},
        {"version 5, second marker 0", record(5, {1, 0, 1}), true, true, false, true},
        {"version 6", record(6, {1, 1, 1}), false, false, false, false},
        {"announced section cut", record(5, {1, 1, 1}).chopped(3), false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDS_PlantX plant(&m_Other, QStringLiteral("P"));
        CBinIStream in(c.bytes);
        ASSERT_EQ(plant.Read(in), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(plant.GetString(0), QString("Old plant"));
        EXPECT_EQ(plant.m_iPlantParam, 7);
        EXPECT_EQ(plant.m_mapQMDays.size(), c.hasDays ? 1u : 0u);
        EXPECT_EQ(plant.m_PlantStats.usModules, c.hasStats ? 2 : 0);
        EXPECT_EQ(plant.m_vecLogInfo.size(), c.hasLogs ? 1u : 0u);
    }
    // The file name ends at the first zero byte or after 30 bytes.
    CDS_PlantX plant(&m_Other, QStringLiteral("P"));
    CBinIStream in(record(5, {1, 1, 1}, true));
    ASSERT_TRUE(plant.Read(in));
    EXPECT_EQ(plant.GetFileName(), QString(30, u'A'));
    CBinIStream in8(record(5, {1, 1, 1}));
    ASSERT_TRUE(plant.Read(in8));
    EXPECT_EQ(plant.GetFileName(), QString(8, u'A'));
}

TEST_F(ExchangeTest, QuickMeasurementDaysKeepTheFirstFlagsOfADay)
{
    auto* qm = dynamic_cast<CDS_QMTable*>(m_X.Get(QStringLiteral("QUICKMEAS_TAB")).MP);
    ASSERT_TRUE(qm);
    // IDs order the table: QM_A is met first. The second date is in the hour that a zone with
    // daylight saving repeats (Berlin, 25 October 2009, 02:30 CET).
    const struct {
        const char* id;
        qint32 date;
        qint32 flags;
    } entries[] = {{"QM_A", 1236952800, 1}, {"QM_B", 1236952800, 4}, {"QM_C", 1256434200, 2}};
    for (const auto& e : entries) {
        CDS_HydroModX* m = Add(qm, QLatin1String(e.id));
        m->GetMeasData(1)->m_MeasDate = e.date;
        m->GetMeasData(1)->m_QMFlags = e.flags;
    }
    for (const char* tz : {"UTC", "Europe/Berlin"}) {
        SCOPED_TRACE(tz);
        ScopedTimeZone zone(tz);
        const QMDayMap days = qm->CollectQMDays();
        EXPECT_EQ(days, (QMDayMap{{1236952800, 1}, {1256434200, 2}}));
    }
}

TEST_F(ExchangeTest, QuickMeasurementsOfOneIdentifierFormAChain)
{
    auto* qm = dynamic_cast<CDS_QMTable*>(m_X.Get(QStringLiteral("QUICKMEAS_TAB")).MP);
    ASSERT_TRUE(qm);
    CDS_HydroModX* a = Add(qm, QStringLiteral("QM_A"));
    CDS_HydroModX* b = Add(qm, QStringLiteral("QM_B"));
    CDS_HydroModX* c = Add(qm, QStringLiteral("QM_C"));
    CDS_HydroModX* lone = Add(qm, QStringLiteral("QM_D"));
    for (CDS_HydroModX* m : {a, c})
        m->SetQMID(QStringLiteral("PAIR"));
    a->SetHMName(QStringLiteral("North"));
    c->SetHMName(QStringLiteral("South"));
    b->SetQMID(QStringLiteral("OTHER"));
    EXPECT_EQ(a->GetNextInChain(), static_cast<const CQuickMeas*>(c));
    EXPECT_FALSE(c->GetNextInChain());
    EXPECT_FALSE(lone->GetNextInChain()); // an empty identifier has no partner
    EXPECT_EQ(FindQuickMeasByID(*qm, *c), a);
    EXPECT_EQ(FindQuickMeasByID(*qm, *c, 1), a);
    EXPECT_FALSE(FindQuickMeasByID(*qm, *a, 1)); // only a itself among the first one
    EXPECT_FALSE(FindQuickMeasByID(*qm, *lone));
    EXPECT_FALSE(FindQuickMeasByID(*qm, *b));
    // The same measurement by identifier, name and date.
    CDS_HydroModX probe(&m_Other, QStringLiteral("P"));
    probe.SetQMID(QStringLiteral("PAIR"));
    probe.SetHMName(c->GetHMName());
    EXPECT_EQ(FindQuickMeas(*qm, probe), c);
    probe.GetMeasData(1)->m_MeasDate = 5;
    EXPECT_FALSE(FindQuickMeas(*qm, probe));
}
