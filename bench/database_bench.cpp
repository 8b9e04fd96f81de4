// Saving, loading and creating databases of many small objects, each figure beside its anchor.

#include "bench_support.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/table.h"

#include <QTemporaryDir>
#include <QtGlobal>
#include <memory>

namespace {

// n plain objects in tables of 1,000 under the root, as a project's records sit.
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

const QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The file of a database of n objects, written once per size.
QString FileOf(int n)
{
    const QString path = Folder().path() + QStringLiteral("/objects_%1.db").arg(n);
    if (!QFile::exists(path)) {
        CDataBase db;
        Fill(db, n);
        db.SaveFile(path);
    }
    return path;
}

void BM_Save50k(benchmark::State& state)
{
    CDataBase db;
    Fill(db, 50000);
    const QString path = Folder().path() + QStringLiteral("/save.db");
    CBinOStream image;
    db.Write(image);
    const QString anchorPath = Folder().path() + QStringLiteral("/save_anchor.db");
    CPairedTimer timer;
    for (auto _ : state) {
        timer.Anchor("write_fsync_rename", [&] { RawWriteSyncRename(anchorPath, image.Data()); });
        timer.Op(state, [&] { benchmark::DoNotOptimize(db.SaveFile(path)); });
    }
    timer.Report(state);
    state.SetBytesProcessed(state.iterations() * image.Size());
}
BENCHMARK(BM_Save50k)->Unit(benchmark::kMillisecond)->UseManualTime();

// The load alone: the database is made before and destroyed after the timed part.
void BM_LoadObjects(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString path = FileOf(n);
    CPairedTimer timer;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<CDataBase>();
        timer.Anchor("raw_read", [&] { benchmark::DoNotOptimize(RawRead(path).size()); });
        timer.Anchor("read_decode", [&] { benchmark::DoNotOptimize(RawReadDecode(path).size()); });
        state.ResumeTiming();
        timer.Op(state, [&] {
            if (!db->LoadFile(path))
                state.SkipWithError("the file does not load");
        });
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    timer.Report(state);
    state.counters["us_per_object"] = timer.MedianOp() * 1e6 / n;
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_LoadObjects)->Arg(1000)->Arg(8000)->Arg(50000)->Arg(60000)->Unit(benchmark::kMillisecond)->UseManualTime();

// n objects with generated IDs into a new database; destroying it is not timed.
void BM_CreateGeneratedIDs(benchmark::State& state)
{
    const int n = int(state.range(0));
    CPairedTimer timer;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<CDataBase>();
        state.ResumeTiming();
        timer.Op(state, [&] {
            IDPTR o;
            for (int i = 0; i < n; ++i)
                if (!db->CreateObject(o, "CData")) {
                    state.SkipWithError("creation failed");
                    break;
                }
        });
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    timer.Report(state);
    state.counters["us_per_object"] = timer.MedianOp() * 1e6 / n;
}
BENCHMARK(BM_CreateGeneratedIDs)->Arg(1000)->Arg(16000)->Arg(60000)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
