// The heating system-volume dialog on the shipped catalogue, offscreen: opened on 200 heat
// generators and 200 consumers (types taken in turn, powers rising, every tenth consumer with
// its own temperatures), i.e. both grids built, loaded, recomputed, validated and painted, and
// closed again. Goal: at most 300 ms per opening.

#include "bench_app.h"
#include "shipped_selection.h"

#include "pressure/model/pipelist.h"
#include "pressure/model/systemvolume.h"
#include "pressure/ui/dlgindselpmsysvolheating.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {
using bench_shipped::Catalogue;
using bench_shipped::Shipped;

void BM_HeatingVolumeDialogOf200And200Rows(benchmark::State& state)
{
    BenchApplication("pressure_ui_bench");
    Shipped& s = Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    const QString generators[] = {QStringLiteral("PM_HG_STEELBOILER"), QStringLiteral("PM_HG_HEATPUMP"),
                                  QStringLiteral("PM_HG_HEATEXCHANGER")};
    const QString consumers[] = {QStringLiteral("PM_C_PANELRAD"), QStringLiteral("PM_C_FLOORHEATING"),
                                 QStringLiteral("PM_C_CONVECTOR")};
    CHeatGeneratorList gen;
    CConsumersList cons;
    CPipeList pipes;
    for (int i = 0; i < 200; ++i) {
        gen.AddGenerator(generators[i % 3], 10000.0 + 100 * i, -1);
        cons.AddConsumer(consumers[i % 3], 500.0 + 10 * i, -1, 70, 50, i % 10 == 0);
    }
    int rows = 0;
    for (auto _ : state) {
        CDlgIndSelPMSysVolHeating dlg(&gen, &cons, &pipes, 75, 65);
        dlg.show();
        PaintNow(dlg);
        rows = dlg.GetRowCount(CDlgIndSelPMSysVolBase::eGenerators) + dlg.GetRowCount(CDlgIndSelPMSysVolBase::eConsumers);
        dlg.done(0);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_HeatingVolumeDialogOf200And200Rows)->Unit(benchmark::kMillisecond);

} // namespace
