// Compiling the shipped catalogue from its text sources, and loading the binary catalogue, each
// beside its anchor: reading and decoding the sources, reading the binary file.

#include "bench_support.h"
#include "app/productdbbuild.h"
#include "catalogue/catalogue_compile.h"
#include "catalogue/registercatalogue.h"
#include "core/database.h"
#if __has_include("project/registerproject.h")
#include "project/registerproject.h"
// Set only when the header above is found, so that RegisterClasses names RegisterProjectClasses
// only where it is declared.
#define TARVELLO_HAS_PROJECT_CLASSES 1
#endif

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A copy of the shipped sources, so that the outputs do not land in the build tree's DATA.
const QTemporaryDir& Sources()
{
    // The copy is made at the first call and kept in a static, so both benchmarks and their
    // repeated runs share one folder, which goes away at program exit.
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto d = std::make_unique<QTemporaryDir>();
        const QString from = QStringLiteral(TARVELLO_DATA_DIR "/DATA");
        QDir().mkpath(d->path() + QStringLiteral("/DATA"));
        for (const QString& n : QDir(from).entryList({QStringLiteral("*.txt"), QStringLiteral("*.xml")}, QDir::Files))
            QFile::copy(from + u'/' + n, d->path() + QStringLiteral("/DATA/") + n);
        return d;
    }();
    return *dir;
}

// Runs at the start of every benchmark call, and the library may call a benchmark several times
// while it settles the iteration count, so registration has to bear repeats.
void RegisterClasses()
{
    RegisterCatalogueClasses();
#ifdef TARVELLO_HAS_PROJECT_CLASSES
    RegisterProjectClasses();
#endif
}

// Drops Qt's messages while a benchmark runs, so that printing them does not count in the figures.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The text sources the compile reads (the text tables are XML, read apart).
QStringList SourceFiles()
{
    const QString dir = Sources().path() + QStringLiteral("/DATA");
    QStringList files;
    for (const QString& n : QDir(dir).entryList({QStringLiteral("*.txt")}, QDir::Files))
        files.append(dir + u'/' + n);
    return files;
}

void BM_CompileShippedCatalogue(benchmark::State& state)
{
    RegisterClasses();
    qInstallMessageHandler(Quiet);
    // Listed once before the loop, so the byte total and the anchor cover the same set of files.
    const QStringList files = SourceFiles();
    qint64 bytes = 0;
    for (const QString& f : files)
        bytes += QFile(f).size();
    CPairedTimer timer;
    int objects = 0;
    for (auto _ : state) {
        timer.Anchor("read_decode", [&] {
            for (const QString& f : files)
                benchmark::DoNotOptimize(RawReadDecode(f).size());
        });
        state.PauseTiming();
        // A new database for each iteration, so that no compile meets the objects of the one
        // before; making and destroying it stay outside the manual time that Op reports.
        auto db = std::make_unique<CDataBase>();
        state.ResumeTiming();
        bool ok = false;
        timer.Op(state, [&] {
            SCompileReport report;
            // The program's own build: the compile with the shell's variant and sort-key step.
            ok = BuildProductDatabase(*db, Sources().path(), report);
        });
        // Leaves the loop only, so the message handler is still restored at the end.
        if (!ok) {
            state.SkipWithError("the shipped sources are missing");
            break;
        }
        objects = db->GetObjectCount();
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    timer.Report(state);
    state.counters["objects"] = objects;
    // Bytes over median seconds, in millions: 5,000,000 bytes in 0.5 s give 10. A median of 0, as
    // when no operation ran, gives 0 instead of a division by zero.
    state.counters["source_MB_per_s"] = timer.MedianOp() > 0 ? bytes / timer.MedianOp() / 1e6 : 0;
    qInstallMessageHandler(nullptr);
}
BENCHMARK(BM_CompileShippedCatalogue)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_LoadBinaryCatalogue(benchmark::State& state)
{
    RegisterClasses();
    qInstallMessageHandler(Quiet);
    // Declared outside the block because the loop needs its cataloguePath after the compiling
    // database is gone.
    SCompileReport report;
    {
        CDataBase db;
        if (!CompileCatalogue(db, Sources().path(), report) || !report.catalogueWritten) {
            state.SkipWithError("the binary catalogue could not be built");
            // This early return skips the end of the function, so it has to put the default
            // handler back itself.
            qInstallMessageHandler(nullptr);
            return;
        }
    }
    CPairedTimer timer;
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto loaded = std::make_unique<CDataBase>();
        timer.Anchor("raw_read", [&] { benchmark::DoNotOptimize(RawRead(report.cataloguePath).size()); });
        // The bytes are decoded as UTF-16 whatever they hold: only the cost counts, and the text
        // is thrown away.
        timer.Anchor("read_decode", [&] { benchmark::DoNotOptimize(RawReadDecode(report.cataloguePath).size()); });
        state.ResumeTiming();
        bool ok = false;
        timer.Op(state, [&] { ok = loaded->LoadFile(report.cataloguePath); });
        if (!ok) {
            state.SkipWithError("the binary catalogue does not load");
            break;
        }
        objects = loaded->GetObjectCount();
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    timer.Report(state);
    state.counters["objects"] = objects;
    // Median seconds turned into microseconds and shared out: 0.2 s over 40,000 objects gives 5.
    state.counters["us_per_object"] = objects ? timer.MedianOp() * 1e6 / objects : 0;
    qInstallMessageHandler(nullptr);
}
BENCHMARK(BM_LoadBinaryCatalogue)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
