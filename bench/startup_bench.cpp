// Tarvello's start-up as a new user meets it: a new process with a fresh HOME, from its start
// to its first shown main window ("--exit-when-shown" closes it at once, so the time includes
// the shutdown's writes). Goal: under 1 s (the catalogue compile alone is about 35 ms, see
// catalogue_bench).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

static void BM_StartToFirstShow(benchmark::State& state)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home.path() + QStringLiteral("/Documents"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TARVELLO_MESSAGE_ANSWERS"), QString());
        QProcess p;
        p.setProcessEnvironment(env);
        state.ResumeTiming();
        p.start(QStringLiteral(TARVELLO_PROGRAM), {QStringLiteral("--exit-when-shown")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            state.SkipWithError("Tarvello did not start and end");
            break;
        }
    }
}
BENCHMARK(BM_StartToFirstShow)->Unit(benchmark::kMillisecond)->Iterations(5);
