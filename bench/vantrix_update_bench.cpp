// One update of 1 MiB of files (four of 256 KiB) through the update panel, over the emulated
// instrument paced at 115200 baud. Goal: the update takes at most 5 % more than the line time of
// its frames (counted from the emulator's log, ten bits a byte both ways) plus the panel's fixed
// pauses: 500 ms after each file, 500 ms before the restart and the restart's 10 s. The counter
// "over_budget" is the time above that sum as a fraction of the line time (goal: at most 0.05).

#include "bench_app.h"
#include "vantrix_line.h"
#include "helpers/testwait.h"
#include "helpers/vantrixemulator.h"

#include "core/appservices.h"
#include "core/files.h"
#include "instruments/vantrix/dlgpanelvantrixupdate.h"
#include "instruments/vantrix/dlgwizvantrix.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kBaud = 115200;
constexpr int kFiles = 4;
constexpr int kFileSize = 256 * 1024;

void BM_UpdateOneMegabyte(benchmark::State& state)
{
    BenchApplication("vantrix_update_bench");
    CAppServices services;
    services.SetMarketKey(QStringLiteral("DEMO"));
    SetAppServices(&services);
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    QStringList pack {QStringLiteral("--make-pack"), GetDocumentsFolder(), QStringLiteral("--market"), QStringLiteral("DEMO")};
    for (const char* name : {"app.bin", "keldb.xdb", "keldbstx.xml", "help.txt"})
        pack << QStringLiteral("--file") << QStringLiteral("%1:9.9.9:%2").arg(QLatin1String(name)).arg(kFileSize);
    QTemporaryDir instrument;
    CVantrixEmulator emulator;
    const QString log = instrument.filePath(QStringLiteral("frames.log"));
    const auto restore = [&] {
        qputenv("HOME", oldHome);
        SetAppServices(nullptr);
    };
    if (QProcess::execute(QStringLiteral(TARVELLO_VANTRIX_EMULATOR), pack) != 0
        || !emulator.Start(instrument.path(), {QStringLiteral("--baud"), QString::number(kBaud), QStringLiteral("--reboot-ms"),
                                                  QStringLiteral("2000"), QStringLiteral("--log"), log})) {
        restore();
        return state.SkipWithError("cannot write the pack or start the emulator");
    }
    RegisterVantrixPanel(CDlgWizVantrix::kUpdatePanel, [](CDlgWizVantrix* w) { return new CDlgPanelVantrixUpdate(w); });
    double worst = 0, line = 0;
    for (auto _ : state) {
        CDlgWizVantrix wizard;
        wizard.show();
        if (!WaitUntil([&] { return !wizard.m_arVersions[0].isEmpty() && !wizard.m_bPortOpen; }, 20000)) {
            state.SkipWithError("the wizard did not find the instrument");
            break;
        }
        wizard.m_bAutoCheck = false;
        if (!wizard.ShowUpdatePanel(true)) {
            state.SkipWithError("the update panel did not open");
            break;
        }
        auto* panel = wizard.findChild<CDlgPanelVantrixUpdate*>();
        qobject_cast<QCheckBox*>(panel->GetDlgItem(CDlgPanelVantrixUpdate::IDC_BACKUP))->setChecked(false);
        WaitUntil([&] { return wizard.GetNextButton()->isEnabled() && !wizard.m_bPortOpen; }, 20000);
        QFile::resize(log, 0);
        const auto t0 = std::chrono::steady_clock::now();
        wizard.GetNextButton()->click(); // the update runs inside the click
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        worst = std::max(worst, s);
        line = LoggedLineSeconds(log, kBaud);
    }
    UnregisterVantrixPanels();
    emulator.Stop();
    restore();
    const double pauses = kFiles * 0.5 + 0.5 + 10.0;
    state.counters["line_s"] = line;
    state.counters["pauses_s"] = pauses;
    state.counters["over_budget"] = line > 0 ? (worst - pauses - line) / line : 0.0;
}

} // namespace

BENCHMARK(BM_UpdateOneMegabyte)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
