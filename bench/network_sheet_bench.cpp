// The network sheet's build on the compiled shipped catalogue: InitForModule of a module with
// 200 circuits, each with a steel distribution supply pipe (the Distribution sheet). Goal: at
// most 150 ms a build in a release build.

#include "shipped_selection.h"

#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "network/registernetwork.h"
#include "network_ui/grid/sheethmcalc.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
using bench_shipped::Catalogue;
using bench_shipped::Shipped;

CDS_HydroMod* NuAdd(Shipped& s, CTable* parent, int pos, bool module)
{
    IDPTR ref;
    if (!s.project.CreateObject(ref, QStringLiteral("CDS_HydroMod")))
        return nullptr;
    parent->Insert(ref, true);
    auto* hm = static_cast<CDS_HydroMod*>(ref.MP);
    auto* up = dynamic_cast<CDS_HydroMod*>(parent);
    hm->SetLevel(up ? up->GetLevel() + 1 : 0);
    hm->SetPos(pos);
    hm->SetModule(module);
    hm->SetHMName(QStringLiteral("M%1").arg(pos));
    hm->CreatePipes(false, ePipeDistS);
    hm->GetpDistrSupplyPipe()->SetIDPtr(FollowRef(QStringLiteral("STEEL_GEN_20"), &s.db), false);
    return hm;
}

void BM_InitForModule200(benchmark::State& state)
{
    int argc = 1;
    char name[] = "network_ui_bench";
    char* argv[] = {name};
    static QApplication* app = [&] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    RegisterNetworkClasses();
    Shipped& s = Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    s.project.SetHMCalcMode(true);
    CTable* piping = s.project.GetTable(QStringLiteral("PIPING_TAB"));
    CDS_HydroMod* root = NuAdd(s, piping, 1, true);
    CDS_HydroMod* sub = NuAdd(s, root, 1, true);
    for (int i = 1; i <= 200; ++i)
        NuAdd(s, sub, i, false);
    CSheetHMCalc sheet;
    sheet.Create(0, QRect(0, 0, 1200, 600), nullptr, kHMCalcGridId);
    for (auto _ : state) {
        sheet.Reset(false);
        sheet.InitForModule(sub, false, 0, false);
    }
    state.counters["rows"] = SSGetMaxRows(&sheet);
}
BENCHMARK(BM_InitForModule200)->Unit(benchmark::kMillisecond);

} // namespace
