// The project tab's rebuild of its tree over a project of 1,000 modules (100 modules of nine
// circuits each) with a few logged data: every item, name refresh, flow sum and overlay pass,
// the tree drawn once at the end. Goal: under 100 ms per rebuild.

#include "bench_app.h"
#include "app/lefttabproject.h"
#include "core/appservices.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "project/datastruct.h"
#include "project/registerproject.h"
#include "ui/projtreectrl.h"
#include "ui/rcimagemanager.h"

#include "bench_network.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

CDS_HydroMod* NewModule(CKelDatastruct& project, CTable* parent, int pos, bool module)
{
    return bench_network::NewModule(project, parent, pos, module, QStringLiteral("*"), true);
}


void BM_RebuildTree(benchmark::State& state)
{
    BenchApplication("projecttree_bench");
    RegisterProjectClasses();
    RegisterNetworkClasses();
    CAppServices services;
    CKelDatastruct project;
    SetProjectDatabase(&project);
    project.Init();
    CTable* piping = project.GetTable(QStringLiteral("PIPING_TAB"));
    for (int m = 1; m <= 100; ++m) {
        CDS_HydroMod* module = NewModule(project, piping, m, true);
        for (int c = 1; c <= 9; ++c)
            NewModule(project, module, c, false);
    }
    CTable* logged = project.GetTable(QStringLiteral("LOGDATA_TAB"));
    for (int i = 0; i < 5; ++i) {
        IDPTR ref;
        if (project.CreateObject(ref, QStringLiteral("CData")))
            logged->Insert(ref, true);
    }
    CRCImageManager images;
    CDlgLeftTabProject tab;
    tab.Create();
    tab.resize(275, 700);
    tab.show();
    for (auto _ : state) {
        tab.RebuildTree(QStringLiteral("*A.9"), true, false);
        PaintNow(tab);
    }
    state.counters["items"] = double(tab.GetTree()->topLevelItem(0)->childCount());
    SetProjectDatabase(nullptr);
}
BENCHMARK(BM_RebuildTree)->Unit(benchmark::kMillisecond);

} // namespace
