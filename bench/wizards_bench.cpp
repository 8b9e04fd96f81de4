// The circuit wizard's scheme grid on the shipped catalogue and artwork, offscreen: one fill of
// CSSheetPanelCirc1::Init for each pair of balancing type (manual, Dp control) and terminal unit
// (with, without) at the top of a module, control valves by Kvs so that no scheme waits for a
// catalogue product; together the four fills draw every shipped scheme offered inside a module.
// The picture library keeps what it read, as the application's does. Goal: at most 150 ms per
// fill.

#include "shipped_selection.h"

#include "catalogue/circuitscheme.h"
#include "network/registernetwork.h"
#include "network_ui/schemes/schemelibrary.h"
#include "project/prjparams.h"
#include "wizards/circuit/sheetpanelcirc1.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {
using bench_shipped::Catalogue;
using bench_shipped::Shipped;

QApplication& WizApp()
{
    static int argc = 1;
    static char name[] = "wizards_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

CSchemePictureLibrary& WizLibrary()
{
    static CSchemePictureLibrary library([](const QString& picture) {
        const QString file = QStringLiteral(TARVELLO_DATA_DIR "/IMVORA/") + picture + QStringLiteral(".png");
        return QFile::exists(file) ? file : QString();
    });
    return library;
}

void BM_SchemeGridInit(benchmark::State& state)
{
    WizApp();
    RegisterNetworkClasses();
    Shipped& s = Catalogue();
    CTable* piping = s.ok ? s.project.GetTable(QStringLiteral("PIPING_TAB")) : nullptr;
    if (!piping) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    s.project.GetpPrjParams()->GetpPrjParams()->SetUseKelValves(0);
    const int balancing = int(state.range(0));
    const bool terminalUnit = state.range(1) != 0;
    CSSheetPanelCirc1 sheet;
    sheet.SetPictureLibrary(&WizLibrary());
    sheet.SetProductDatabase(&s.db);
    sheet.resize(800, 600);
    size_t shown = 0;
    for (auto _ : state) {
        sheet.Init(piping, terminalUnit, true, false, balancing, 1, 0, nullptr);
        shown = sheet.GetSchemes().size();
    }
    state.counters["schemes"] = double(shown);
}
BENCHMARK(BM_SchemeGridInit)->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
