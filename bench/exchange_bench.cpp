// The instrument exchange's speed: an exchange file of 10 000 instrument modules written and
// read back (target: under 300 ms), and a logging of 100 000 samples exported as text and
// scanned for its extremes.

#include "core/binstream.h"
#include "core/database.h"
#include "network/hmxpipe.h"
#include "project/keldatastructx.h"
#include "project/tablehm.h"
#include "wizards/exchange/dshydromodx.h"
#include "wizards/exchange/loggeddata.h"
#include "wizards/exchange/registerexchange.h"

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

} // namespace
