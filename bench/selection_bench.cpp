// Balancing-valve selection on the compiled shipped catalogue, as the dialog runs it for one
// design flow: the candidate query ("RVTYPE_BV", context 1, every size), the pipe suggestion on
// the steel series and SelectBv. Goal: at most 2 ms per flow over 0.05 to 50 m3/h.

#include "catalogue/catalogue_compile.h"
#include "catalogue/registercatalogue.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "project/datastruct.h"
#include "project/registerproject.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "selection/selectlist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <climits>
#include <memory>

namespace {

// The shipped sources compiled once from a copy (the compile writes beside its sources), with
// a new project and the shipped water at 20 degC.
struct Shipped {
    QTemporaryDir dir;
    CKelDatabase db;
    CKelDatastruct project;
    CWaterChar water;
    CTable* series = nullptr;
    bool ok = false;

    Shipped()
    {
        RegisterCatalogueClasses();
        RegisterProjectClasses();
        const QString from = QStringLiteral(TARVELLO_DATA_DIR "/DATA");
        QDir().mkpath(dir.path() + QStringLiteral("/DATA"));
        for (const QString& n : QDir(from).entryList({QStringLiteral("*.txt"), QStringLiteral("*.xml")}, QDir::Files))
            QFile::copy(from + u'/' + n, dir.path() + QStringLiteral("/DATA/") + n);
        SCompileReport report;
        if (!CompileCatalogue(db, dir.path(), report))
            return;
        SetpKELDB(&db);
        SetUserPipeDatabase(&db);
        if (!project.Init())
            return;
        SetProjectDatabase(&project);
        water.SetAdditFamID(QStringLiteral("WATER_ADDIT"));
        water.SetAdditID(QStringLiteral("WATER"));
        series = dynamic_cast<CTable*>(db.Get(QStringLiteral("STEEL_GEN")).MP);
        ok = water.UpdateFluidProps(20) && series;
    }
};

Shipped& Catalogue()
{
    static Shipped s;
    return s;
}

// Argument: the flow in 10^-2 m3/h.
void BM_SelectBvForOneFlow(benchmark::State& state)
{
    Shipped& s = Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    const double q = double(state.range(0)) / 100.0 / 3600.0;
    int count = 0;
    for (auto _ : state) {
        CSortedList candidates;
        s.db.GetBvList(&candidates, QStringLiteral("RVTYPE_BV"), QString(), QString(), QString(), QString(), 1, 0,
                       INT_MAX, 0, false);
        CSelectList list(&s.water, 1);
        list.SelectPipes(s.series, nullptr, q);
        count = list.SelectBv(&candidates, QString(), -1, false);
        benchmark::DoNotOptimize(count);
    }
    state.counters["suggestions"] = count;
}
BENCHMARK(BM_SelectBvForOneFlow)->Arg(5)->Arg(50)->Arg(100)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
