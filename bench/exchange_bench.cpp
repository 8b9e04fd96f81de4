// The instrument exchange's speed: an exchange file of 10 000 instrument modules written and
// read back (target: under 300 ms), a logging of 100 000 samples exported as text and scanned
// for its extremes, a power logging of the newer instrument (mode 6, 100 000 samples) exported
// (target: under 1 s) and scanned for the extremes of every channel (target: under 50 ms), and a
// project plant of 10 000 modules on the shipped catalogue exported into
// an exchange database and imported back onto the modules it came from (target: under 200 ms).

#include "shipped_selection.h"

#include "core/binstream.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "instruments/exchange/networkexchange.h"
#include "core/database.h"
#include "network/hmxpipe.h"
#include "project/keldatastructx.h"
#include "project/tablehm.h"
#include "instruments/exchange/dshydromodx.h"
#include "instruments/exchange/logdatax.h"
#include "instruments/exchange/loggeddata.h"
#include "instruments/exchange/registerexchange.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void Fill(CKelDataStructX& db, int modules)
{
    db.CreateTables();
    auto* piping = static_cast<CTable*>(db.Get(QStringLiteral("PIPING_TAB")).MP);
    for (int i = 0; i < modules; ++i) {
        IDPTR ref;
        db.CreateObject(ref, CDS_HydroModX::StaticClassName());
        piping->Insert(ref, true);
        auto* m = static_cast<CDS_HydroModX*>(ref.MP);
        m->SetHMName(QStringLiteral("Circuit %1").arg(i));
        m->SetPos(i);
        CDS_HydroModX::CBV* bv = m->GetOrCreateValve(1, CDS_HydroModX::CBV::eKv);
        bv->SetKv(2.5, CDS_HydroModX::CBV::eKv);
        bv->SetDesignQ(0.0002);
        m->GetOrCreatePipe(1)->SetLength(10.0);
        m->GetOrCreateMeasData(1)->m_MeasDate = 1236952800 + i;
    }
}

void BM_ExchangeFileOf10000ModulesWrittenAndRead(benchmark::State& state)
{
    RegisterExchangeClasses();
    CKelDataStructX db;
    Fill(db, 10000);
    for (auto _ : state) {
        CBinOStream out;
        db.Write(out);
        CKelDataStructX back;
        CBinIStream in(out.Data());
        benchmark::DoNotOptimize(back.Read(in));
    }
}
BENCHMARK(BM_ExchangeFileOf10000ModulesWrittenAndRead)->Unit(benchmark::kMillisecond);

void BM_LoggingOf100000SamplesExportedAndScanned(benchmark::State& state)
{
    RegisterExchangeClasses();
    CDataBase db;
    CDS_LoggedData log(&db, QStringLiteral("LOG"));
    log.SetMode(4);
    log.SetInterval(10);
    log.SetDate(QStringLiteral("2009.3.13"));
    log.SetTime(QStringLiteral("14:00:00"));
    for (int i = 0; i < 100000; ++i) {
        log.AddValue(0, 0.001 + 1e-7 * (i % 100));
        log.AddValue(1, 50.0 + 0.01 * (i % 300));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(log.ExportText(path, true, true, QStringLiteral(";")));
        double v = 0;
        for (int kind : {CLog::ChannelFlow, CLog::ChannelT1}) {
            benchmark::DoNotOptimize(log.GetMin(kind, &v));
            benchmark::DoNotOptimize(log.GetMax(kind, &v));
        }
    }
}
BENCHMARK(BM_LoggingOf100000SamplesExportedAndScanned)->Unit(benchmark::kMillisecond);

// A power logging of n samples a second apart: Dp in Pa, temperatures in hundredths of degC.
void FillPowerLog(CDS_LogDataX& log, int n)
{
    log.CreateChannels(6, 3);
    log.SetName(QStringLiteral("Power"));
    log.SetTimeBase(1236952800, 1);
    log.SetValve(false, 0, 2.5);
    CFunctionCurve::SDescription scale;
    scale.kind = CFunctionCurve::ekPolynomial;
    scale.count = 2;
    for (int c = 0; c < 3; ++c) {
        scale.coefficients = {0.0, c == 0 ? 1.0 : 0.01};
        log.FindChannel(c)->SetCurve(scale);
        for (int i = 0; i < n; ++i)
            log.FindChannel(c)->AddSample(qint16(c == 0 ? 8000 + i % 1000 : c == 1 ? 6000 + i % 300 : 4500 + i % 200));
    }
}

void BM_PowerLoggingOf100000SamplesExported(benchmark::State& state)
{
    RegisterExchangeClasses();
    CDataBase db;
    CDS_LogDataX log(&db, QStringLiteral("LOG"));
    FillPowerLog(log, 100000);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("power.txt"));
    for (auto _ : state)
        benchmark::DoNotOptimize(log.ExportText(path, true, true, QStringLiteral(";")));
}
BENCHMARK(BM_PowerLoggingOf100000SamplesExported)->Unit(benchmark::kMillisecond);

void BM_PowerLoggingOf100000SamplesScannedForExtremes(benchmark::State& state)
{
    RegisterExchangeClasses();
    CDataBase db;
    CDS_LogDataX log(&db, QStringLiteral("LOG"));
    FillPowerLog(log, 100000);
    for (auto _ : state) {
        double v = 0;
        for (int c = 0; c < CLog::ChannelCount; ++c) {
            benchmark::DoNotOptimize(log.GetMin(c, &v));
            benchmark::DoNotOptimize(log.GetMax(c, &v));
        }
    }
}
BENCHMARK(BM_PowerLoggingOf100000SamplesScannedForExtremes)->Unit(benchmark::kMillisecond);

// 1 000 marked modules of 9 "DC_BV" circuits each under one marked root: 10 000 modules.
void BuildPlant(bench_shipped::Shipped& s)
{
    CTable* piping = s.project.GetTable(QStringLiteral("PIPING_TAB"));
    const CData* scheme = FollowRef(QStringLiteral("DC_BV"), &s.db).MP;
    auto make = [&](CTable* parent, int pos, bool module) {
        auto* hm = dynamic_cast<CDS_HydroMod*>(s.project.CreateHMForScheme(parent, scheme, 0, false, !module, 0));
        hm->SetModule(module);
        hm->SetPos(pos);
        hm->SetModuleStatus(0x4); // ticked for the upload
        return hm;
    };
    CDS_HydroMod* root = make(piping, 1, true);
    for (int m = 1; m < 1000; ++m) {
        CDS_HydroMod* module = make(root, m, true);
        for (int c = 1; c <= 9; ++c)
            make(module, c, false);
    }
}

void BM_PlantOf10000ModulesExportedAndImportedBack(benchmark::State& state)
{
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    RegisterExchangeClasses();
    SetCatalogueDatabase(&s.db);
    // Built once: the benchmark runs this function several times, and each plant would add
    // another 10 000 modules to the same project.
    static const bool built = (BuildPlant(s), true);
    (void)built;
    CTable* piping = s.project.GetTable(QStringLiteral("PIPING_TAB"));
    for (auto _ : state) {
        CKelDataStructX x;
        x.CreateTables();
        CTable* network = static_cast<CTable*>(x.Get(QStringLiteral("PIPING_TAB")).MP);
        if (!ExportModulesToHMX(*piping, *network, QStringLiteral("PARAM_HMXWC"), 998.2) ||
            !ImportModulesFromHMX(s.project, 0, *network, nullptr, 0)) {
            state.SkipWithError("the plant did not travel");
            return;
        }
    }
}
BENCHMARK(BM_PlantOf10000ModulesExportedAndImportedBack)->Unit(benchmark::kMillisecond);

} // namespace
