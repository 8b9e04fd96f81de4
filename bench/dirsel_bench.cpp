// Opening the direct selection on the compiled shipped catalogue: the dialog built, its texts and
// columns set and the whole category tree filled (every category, sub-category, type and family
// the catalogue offers, each family found by walking its type's products). Without the
// application object every regional switch counts as on, the largest tree. Goal: under 100 ms.

#include "shipped_selection.h"

#include "dirsel/dlgdirsel.h"
#include "ui/exttreectrl.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

QApplication& DirSelApp()
{
    static int argc = 1;
    static char name[] = "dirsel_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void BM_OpenDirectSelection(benchmark::State& state)
{
    DirSelApp();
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
