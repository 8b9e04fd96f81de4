// The network summary of a 500-module network filled into its view's sheet offscreen.
// Goal: under 200 ms.

#include "core/database.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "project/datastruct.h"
#include "project/registerproject.h"
#include "reports/views/reportsheets.h"
#include "reports/views/rviewsheets.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

QApplication& App()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "reports_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

CDS_HydroMod* AddModule(CKelDatastruct& project, CTable* parent, int pos)
{
    IDPTR ref;
    if (!project.CreateObject(ref, QStringLiteral("CDS_HydroMod"), QString()))
        return nullptr;
    auto* hm = static_cast<CDS_HydroMod*>(ref.MP);
    parent->Insert(ref, true);
    hm->SetPos(pos);
    hm->SetHMName(QStringLiteral("*M%1").arg(pos));
    hm->SetModule(true);
    hm->SetQ(0.001 * pos);
    return hm;
}

// 50 top-level modules with 9 sub-modules each.
void BM_NetworkSummaryOf500Modules(benchmark::State& state)
{
    App();
    RegisterProjectClasses();
    RegisterNetworkClasses();
    CKelDatastruct project;
    project.Init();
    SetProjectDatabase(&project);
    CTable* piping = project.GetTable(QStringLiteral("PIPING_TAB"));
    for (int i = 1; i <= 50; ++i)
        if (CDS_HydroMod* top = AddModule(project, piping, i))
            for (int j = 1; j <= 9; ++j)
                AddModule(project, top, j);
    CRViewHMSumm view;
    view.resize(1200, 800);
    view.show();
    for (auto _ : state) {
        view.Redraw();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = SSGetMaxRows(view.GetSheet()) - 5;
    SetProjectDatabase(nullptr);
}
BENCHMARK(BM_NetworkSummaryOf500Modules)->Unit(benchmark::kMillisecond);

} // namespace
