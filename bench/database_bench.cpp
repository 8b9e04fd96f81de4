// Saving and loading a database of many small objects.

#include "core/binstream.h"
#include "core/database.h"
#include "core/table.h"

#include <benchmark/benchmark.h>

namespace {

void Fill(CDataBase& db, int n)
{
    CTable* root = db.GetpRootTable();
    CTable* tab = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 1000 == 0) {
            IDPTR t;
            db.CreateObject(t, "CTable", QStringLiteral("TAB_%1").arg(i / 1000, 3, 10, QLatin1Char('0')));
            root->Insert(t, true);
            tab = static_cast<CTable*>(t.MP);
        }
        IDPTR o;
        db.CreateObject(o, "CData", QStringLiteral("OBJ_%1").arg(i, 6, 10, QLatin1Char('0')));
        tab->Insert(o, true);
    }
}

void BM_Save50k(benchmark::State& state)
{
    CDataBase db;
    Fill(db, 50000);
    for (auto _ : state) {
        CBinOStream out;
        db.Write(out);
        benchmark::DoNotOptimize(out.Size());
    }
}
BENCHMARK(BM_Save50k)->Unit(benchmark::kMillisecond);

void BM_Load50k(benchmark::State& state)
{
    CDataBase db;
    Fill(db, 50000);
    CBinOStream out;
    db.Write(out);
    for (auto _ : state) {
        CDataBase back;
        CBinIStream in(out.Data());
        benchmark::DoNotOptimize(back.Read(in));
    }
    state.SetBytesProcessed(state.iterations() * out.Size());
}
BENCHMARK(BM_Load50k)->Unit(benchmark::kMillisecond);

} // namespace
