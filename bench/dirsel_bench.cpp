// Opening the direct selection on the compiled shipped catalogue: the dialog built, its texts and
// columns set and the whole category tree filled (every category, sub-category, type and family
// the catalogue offers, each family found by walking its type's products). Without the
// application object every regional switch counts as on, the largest tree. Goal: under 100 ms.

#include "bench_app.h"
#include "shipped_selection.h"

#include "dirsel/dlgdirsel.h"
#include "ui/exttreectrl.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_OpenDirectSelection(benchmark::State& state)
{
    BenchApplication("dirsel_bench");
    if (!bench_shipped::Catalogue().ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    int categories = 0;
    for (auto _ : state) {
        CDlgDirSel dlg;
        dlg.OnInitDialog();
        categories = dlg.GetCategoryTree()->topLevelItemCount();
        benchmark::DoNotOptimize(categories);
    }
    state.counters["categories"] = categories;
}
BENCHMARK(BM_OpenDirectSelection)->Unit(benchmark::kMillisecond);

} // namespace
