// Tarvello's start-up as a new user meets it: a new process with a fresh HOME, from its start
// to its first shown main window ("--exit-when-shown" closes it at once, so the time includes
// the shutdown's writes). Goal: under 1 s (the catalogue compile alone is about 35 ms, see
// catalogue_bench).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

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

// A second start while Tarvello runs: from its start to its end, having handed its file over to
// the running instance, which acknowledges at once. Goal: under 0.5 s.
static void BM_SecondStartHandsItsFileOver(benchmark::State& state)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home.path() + QStringLiteral("/Documents"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TARVELLO_MESSAGE_ANSWERS"), QString());
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(TARVELLO_PROGRAM), QStringList());
    // Running once its profile is written (the window follows at once).
    const QString profile = home.path() + QStringLiteral("/config/Norvellia/DEMO/Tarvello.ini");
    for (int i = 0; i < 600 && !QFileInfo::exists(profile); ++i)
        QThread::msleep(50);
    QThread::msleep(500);
    const QString file = home.path() + QStringLiteral("/Notes.wbl");
    QFile notes(file);
    if (!notes.open(QIODevice::WriteOnly) || notes.write("no project") <= 0 || !QFileInfo::exists(profile)) {
        state.SkipWithError("the first instance did not start");
        return;
    }
    notes.close();
    for (auto _ : state) {
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(TARVELLO_PROGRAM), {file});
        if (!second.waitForFinished(30000) || second.exitCode() != 0) {
            state.SkipWithError("the second start did not end");
            break;
        }
    }
    first.kill();
    first.waitForFinished();
}
BENCHMARK(BM_SecondStartHandsItsFileOver)->Unit(benchmark::kMillisecond)->Iterations(5);
