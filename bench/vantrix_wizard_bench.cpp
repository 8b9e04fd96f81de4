// One poll of the start panel on a connected instrument (0x9B, 0x71, 0x98, 0x99) over the
// emulated instrument paced at 115200 baud: the GUI thread should be busy under 50 ms.

#include "bench_app.h"
#include "helpers/testwait.h"
#include "helpers/vantrixemulator.h"
#include "instruments/vantrix/dlgpanelvantrixstart.h"
#include "instruments/vantrix/dlgwizvantrix.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void BM_ConnectedPoll(benchmark::State& state)
{
    BenchApplication("vantrix_wizard_bench");
    QTemporaryDir dir;
    CVantrixEmulator emulator;
    if (!emulator.Start(dir.path(), {QStringLiteral("--baud"), QStringLiteral("115200")}))
        return state.SkipWithError("cannot start the emulator");
    CDlgWizVantrix wizard;
    wizard.show();
    auto* version = qobject_cast<QLabel*>(wizard.GetStartPanel()->GetDlgItem(CDlgPanelVantrixStart::IDC_VERSION));
    if (!WaitUntil([&] { return version->text() == QLatin1String("1.2.3.4") && !wizard.m_bPortOpen; }, 10000))
        return state.SkipWithError("the wizard did not find the instrument");
    wizard.m_bAutoCheck = false; // the panel's own timer keeps off the line
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool connected = wizard.GetStartPanel()->RefreshInstrumentState();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!connected)
            return state.SkipWithError("the instrument went away");
    }
}

} // namespace

BENCHMARK(BM_ConnectedPoll)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
