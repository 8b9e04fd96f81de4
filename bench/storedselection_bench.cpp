// Saving and opening a project of 5,000 stored selections with accessories, each beside its
// anchor: writing the same bytes with fsync and rename, reading them back. Goal: each under half
// a second in a release build.

#include "bench_support.h"
#include "catalogue/catalogue_compile.h"
#include "core/database.h"
#include "core/table.h"
#include "project/datastruct.h"
#include "project/projectfile.h"
#include "project/registerproject.h"
#include "project/sselctrl.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// An even count, so FillProject makes 2,500 valves of each kind.
constexpr int kSelections = 5000;

// Discards every Qt message while a World has it installed as the message handler.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The shipped catalogue compiled once, installed as the product database.
CDataBase* Catalogue()
{
    // Declared before db, so at program exit the database is destroyed first and its folder
    // removed after it.
    static QTemporaryDir dir;
    // The lambda runs on the first call only. A null result is kept as well, so after a failed
    // compile later calls return null without trying again.
    static std::unique_ptr<CDataBase> db = [] {
        RegisterProjectClasses();
        const QString from = QStringLiteral(TARVELLO_DATA_DIR "/DATA");
        QDir().mkpath(dir.path() + QStringLiteral("/DATA"));
        for (const QString& n : QDir(from).entryList({QStringLiteral("*.txt"), QStringLiteral("*.xml")}, QDir::Files))
            QFile::copy(from + u'/' + n, dir.path() + QStringLiteral("/DATA/") + n);
        auto p = std::make_unique<CDataBase>();
        SCompileReport report;
        if (!CompileCatalogue(*p, dir.path(), report))
            p.reset();
        return p;
    }();
    return db.get();
}

// Half balancing valves, half control valves with an actuator, each with three accessories.
void FillProject(CKelDatastruct& project, CDataBase& catalogue)
{
    project.Init();
    CTable* bvTab = project.GetTable(QStringLiteral("REGVALV_TAB"));
    CTable* cvTab = project.GetTable(QStringLiteral("CTRLVALVE_TAB"));
    for (int i = 0; i < kSelections; ++i) {
        // Even i gives a balancing valve, odd i a control valve: i = 0 is CDS_SSelBv in
        // REGVALV_TAB, i = 1 is CDS_SSelCv in CTRLVALVE_TAB.
        const bool cv = i % 2 != 0;
        IDPTR ref;
        if (!project.CreateObject(ref, cv ? QStringLiteral("CDS_SSelCv") : QStringLiteral("CDS_SSelBv")))
            return;
        (cv ? cvTab : bvTab)->Insert(ref, true);
        auto* s = static_cast<CDS_SSel*>(ref.MP);
        // Each selection gets a flow of its own, from 0.0001 at i = 0 to 0.5 at i = 4999.
        s->SetQ(0.0001 * (i + 1));
        s->SetProductIDPtr(catalogue.Get(cv ? QStringLiteral("CV_KV2_15_04") : QStringLiteral("HUBBV_15")));
        s->GetpSelInfos()->SetReference(0, QStringLiteral("Riser %1").arg(i));
        s->GetpSelInfos()->SetQuantity(1);
        s->GetAccessoryList().Add(catalogue.Get(QStringLiteral("ACC_MP_PAIR")), 0);
        s->GetAccessoryList().Add(catalogue.Get(QStringLiteral("ADP_CV_M30")), 1);
        s->GetAccessoryList().Add(catalogue.Get(QStringLiteral("ACC_CABLE5")), 2);
        // A control valve carries a fourth accessory, kept in the actuator's own list and so
        // numbered from 0 again.
        if (auto* c = dynamic_cast<CDS_SSelCv*>(s)) {
            c->SetActrIDPtr(catalogue.Get(QStringLiteral("EML_S24_3P")));
            c->GetActrAccessoryList().Add(catalogue.Get(QStringLiteral("ACC_CABLE10")), 0);
        }
    }
    project.NumberNewSelections(QStringLiteral("CDS_SSelBv"));
    project.NumberNewSelections(QStringLiteral("CDS_SSelCv"));
}

// The project under test and the process-wide state it needs: message handler, catalogue, user
// pipe and project databases. The setters get plain pointers to members, so a World must stay in
// place while it is in use, and two must not overlap.
struct World {
    CDataBase userPipes;
    CKelDatastruct project;
    QTemporaryDir dir;
    QString path;
    bool ok = false;

    // An early return leaves ok false but still counts as a finished construction, so the
    // destructor runs and undoes the message handler.
    World()
    {
        qInstallMessageHandler(Quiet);
        CDataBase* catalogue = Catalogue();
        if (!catalogue)
            return;
        SetCatalogueDatabase(catalogue);
        SetUserPipeDatabase(&userPipes);
        SetProjectDatabase(&project);
        FillProject(project, *catalogue);
        path = dir.filePath(QStringLiteral("bench.wbl"));
        ok = SaveProjectFile(project, path);
    }
    ~World()
    {
        // The pointers are cleared here, before the members they refer to are destroyed. The
        // catalogue itself is a static and serves the next World.
        SetCatalogueDatabase(nullptr);
        SetUserPipeDatabase(nullptr);
        SetProjectDatabase(nullptr);
        qInstallMessageHandler(nullptr);
    }
};

void BM_SaveProjectOfSelections(benchmark::State& state)
{
    World w;
    if (!w.ok) {
        state.SkipWithError("the project could not be built or saved");
        return;
    }
    // The file the constructor saved supplies the anchor's payload, so both sides write a project
    // of the same content.
    const QByteArray bytes = RawRead(w.path);
    CPairedTimer timer;
    for (auto _ : state) {
        // The anchor has a file name of its own and leaves the project file alone.
        timer.Anchor("write_sync_rename", [&] { RawWriteSyncRename(w.path + QStringLiteral(".raw"), bytes); });
        bool ok = false;
        // The constructor has already saved to this path, so each timed save replaces an existing
        // file.
        timer.Op(state, [&] { ok = SaveProjectFile(w.project, w.path); });
        if (!ok) {
            state.SkipWithError("saving failed");
            break;
        }
    }
    timer.Report(state);
    state.counters["selections"] = kSelections;
    state.counters["file_kB"] = double(bytes.size()) / 1024;
}
BENCHMARK(BM_SaveProjectOfSelections)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_OpenProjectOfSelections(benchmark::State& state)
{
    World w;
    if (!w.ok) {
        state.SkipWithError("the project could not be built or saved");
        return;
    }
    CPairedTimer timer;
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration opens into a new project, registered as the project database before the
        // file is read.
        auto opened = std::make_unique<CKelDatastruct>();
        SetProjectDatabase(opened.get());
        state.ResumeTiming();
        timer.Anchor("raw_read", [&] { benchmark::DoNotOptimize(RawRead(w.path).size()); });
        ProjectOpenResult result{};
        timer.Op(state, [&] { result = OpenProjectFile(*opened, w.path); });
        if (result != ProjectOpenResult::Opened) {
            state.SkipWithError("opening failed");
            break;
        }
        state.PauseTiming();
        // The registration goes back to the World's project before the opened one is destroyed;
        // otherwise it would point to a deleted object.
        SetProjectDatabase(&w.project);
        opened.reset();
        state.ResumeTiming();
    }
    timer.Report(state);
    state.counters["selections"] = kSelections;
}
BENCHMARK(BM_OpenProjectOfSelections)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
