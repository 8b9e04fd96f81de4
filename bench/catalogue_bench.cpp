// Compiling the shipped catalogue from its text sources, and loading the binary catalogue.

#include "catalogue/catalogue_compile.h"
#include "catalogue/registercatalogue.h"
#include "core/database.h"
#if __has_include("project/registerproject.h")
#include "project/registerproject.h"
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

void RegisterClasses()
{
    RegisterCatalogueClasses();
#ifdef TARVELLO_HAS_PROJECT_CLASSES
    RegisterProjectClasses();
#endif
}

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void BM_CompileShippedCatalogue(benchmark::State& state)
{
    RegisterClasses();
    qInstallMessageHandler(Quiet);
    for (auto _ : state) {
        CDataBase db;
        SCompileReport report;
        if (!CompileCatalogue(db, Sources().path(), report)) {
            state.SkipWithError("the shipped sources are missing");
            break;
        }
        state.counters["objects"] = db.GetObjectCount();
    }
    qInstallMessageHandler(nullptr);
}
BENCHMARK(BM_CompileShippedCatalogue)->Unit(benchmark::kMillisecond);

void BM_LoadBinaryCatalogue(benchmark::State& state)
{
    RegisterClasses();
    qInstallMessageHandler(Quiet);
    SCompileReport report;
    {
        CDataBase db;
        if (!CompileCatalogue(db, Sources().path(), report) || !report.catalogueWritten) {
            state.SkipWithError("the binary catalogue could not be built");
            qInstallMessageHandler(nullptr);
            return;
        }
    }
    for (auto _ : state) {
        CDataBase loaded;
        if (!loaded.LoadFile(report.cataloguePath)) {
            state.SkipWithError("the binary catalogue does not load");
            break;
        }
        state.counters["objects"] = loaded.GetObjectCount();
    }
    qInstallMessageHandler(nullptr);
}
BENCHMARK(BM_LoadBinaryCatalogue)->Unit(benchmark::kMillisecond);

} // namespace
