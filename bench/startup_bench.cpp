// Tarvello's start-up as a new user meets it: a new process with a fresh HOME, from its start
// to its first painted main window ("--exit-when-shown" says "shown" then, and closes it),
// beside the same for a bare Qt program that paints an empty main window (bare_window, built in
// the same tree); the shutdown that follows is timed on its own. Goals: at most 3 times the bare
// program to the first paint, the shutdown under 200 ms.
//
// Tarvello runs in its installed form: a program folder whose DATA holds the compiled catalogue
// and none of its text sources (a build tree's program compiles the catalogue at every start,
// which no installed program does). The folder is made once, outside the clock: the program and
// the compiled catalogue of the package's stage copied, everything else linked to the build's.
//
// Each iteration starts the bare program, then Tarvello, each in a home folder of its own made
// before the clock starts; a second pair starts Tarvello again in a home it ran in. Counters:
// "op_ms" the median start of Tarvello, "bare_qt_ms" the bare program's, "x_bare_qt" their
// ratio, "shutdown_ms" Tarvello's median shutdown.

#include "bench_support.h"
#include "installed_program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The installed form of the build's program (see the head of the file); its path, empty when it
// could not be made.
QString InstalledProgram()
{
    static QTemporaryDir folder;
    static const QString program = installed::Program(folder, QStringLiteral(TARVELLO_PROGRAM),
                                                      QFileInfo(QStringLiteral(TARVELLO_PROGRAM)).absolutePath(),
                                                      QStringLiteral(TARVELLO_INSTALLED_CATALOGUE));
    return program;
}

// The q-quantile (0..1) of the seconds, in milliseconds: the spread beside the median.
double QuantileMs(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1) + 0.5)] * 1e3;
}

QProcessEnvironment FreshHome(const QTemporaryDir& home)
{
    return installed::FreshHome(home);
}

// Starts a program in a fresh home and waits for its end. The homes are made ahead, outside
// the timed part; each run takes the next one.
class CProgramRun {
public:
    CProgramRun(QString program, QStringList arguments) : m_Program(std::move(program)), m_Arguments(std::move(arguments))
    {
    }
    void Prepare(int runs)
    {
        m_Homes.clear();
        for (int i = 0; i < runs; ++i)
            m_Homes.push_back(std::make_unique<QTemporaryDir>());
        m_iNext = 0;
    }
    // The next runs start again in the home of the last one, the profile it wrote kept.
    void ReuseLastHome()
    {
        if (m_iNext > 0)
            --m_iNext;
    }
    // True when the program started, said "shown" once its window was painted, ended by itself
    // and reported success; the seconds to "shown" and from there to the end.
    bool Run(double* pShown = nullptr, double* pShutdown = nullptr)
    {
        if (m_iNext >= m_Homes.size())
            return false;
        QProcess p;
        p.setProcessEnvironment(FreshHome(*m_Homes[m_iNext++]));
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto t0 = std::chrono::steady_clock::now();
        p.start(m_Program, m_Arguments);
        QByteArray said;
        while (!said.contains("shown\n") && p.waitForReadyRead(60000))
            said += p.readAllStandardOutput();
        const auto shown = std::chrono::steady_clock::now();
        const bool ended = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        const auto end = std::chrono::steady_clock::now();
        if (pShown)
            *pShown = std::chrono::duration<double>(shown - t0).count();
        if (pShutdown)
            *pShutdown = std::chrono::duration<double>(end - shown).count();
        return ended && said.contains("shown\n");
    }

private:
    QString m_Program;
    QStringList m_Arguments;
    std::vector<std::unique_ptr<QTemporaryDir>> m_Homes;
    size_t m_iNext = 0;
};

void BM_StartToFirstShow(benchmark::State& state)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    CProgramRun tarvello(InstalledProgram(), {QStringLiteral("--exit-when-shown")});
    CProgramRun bare(QStringLiteral(BARE_WINDOW_PROGRAM), {});
    std::vector<double> bareShown, shown, shutdown;
    bool ok = true;
    for (auto _ : state) {
        bare.Prepare(2); // the anchor runs twice, once to warm the caches
        double s = 0, down = 0;
        ok = bare.Run() && ok;
        ok = bare.Run(&s) && ok;
        bareShown.push_back(s);
        tarvello.Prepare(1);
        ok = tarvello.Run(&s, &down) && ok;
        shown.push_back(s);
        shutdown.push_back(down);
        state.SetIterationTime(s);
        if (!ok) {
            state.SkipWithError("a program did not start, show its window and end");
            break;
        }
    }
    const double op = CPairedTimer::Median(shown), anchor = CPairedTimer::Median(bareShown);
    state.counters["op_ms"] = op * 1e3;
    state.counters["bare_qt_ms"] = anchor * 1e3;
    state.counters["x_bare_qt"] = anchor > 0 ? op / anchor : 0;
    state.counters["shutdown_ms"] = CPairedTimer::Median(shutdown) * 1e3;
    std::printf("Tarvello %.1f ms (quartiles %.1f-%.1f) to its first painted window, the bare Qt program %.1f ms "
                "(%.1f-%.1f): %.2f times; Tarvello's shutdown %.0f ms\n",
                op * 1e3, QuantileMs(shown, 0.25), QuantileMs(shown, 0.75), anchor * 1e3, QuantileMs(bareShown, 0.25),
                QuantileMs(bareShown, 0.75), anchor > 0 ? op / anchor : 0, CPairedTimer::Median(shutdown) * 1e3);
}
BENCHMARK(BM_StartToFirstShow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The same pair, Tarvello now starting in a home where it ran once before (the left pane's width
// and the window's place remembered), as every start after the first one meets it.
void BM_StartAgainToFirstShow(benchmark::State& state)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    CProgramRun tarvello(InstalledProgram(), {QStringLiteral("--exit-when-shown")});
    CProgramRun bare(QStringLiteral(BARE_WINDOW_PROGRAM), {});
    tarvello.Prepare(1);
    bool ok = tarvello.Run(); // the first start, outside the clock, writes the profile
    std::vector<double> bareShown, shown;
    for (auto _ : state) {
        bare.Prepare(2);
        double s = 0;
        ok = bare.Run() && ok;
        ok = bare.Run(&s) && ok;
        bareShown.push_back(s);
        tarvello.ReuseLastHome();
        ok = tarvello.Run(&s) && ok;
        shown.push_back(s);
        state.SetIterationTime(s);
        if (!ok) {
            state.SkipWithError("a program did not start, show its window and end");
            break;
        }
    }
    const double op = CPairedTimer::Median(shown), anchor = CPairedTimer::Median(bareShown);
    state.counters["op_ms"] = op * 1e3;
    state.counters["bare_qt_ms"] = anchor * 1e3;
    state.counters["x_bare_qt"] = anchor > 0 ? op / anchor : 0;
    std::printf("Tarvello started again %.1f ms (quartiles %.1f-%.1f) to its first painted window, the bare Qt "
                "program %.1f ms (%.1f-%.1f): %.2f times\n",
                op * 1e3, QuantileMs(shown, 0.25), QuantileMs(shown, 0.75), anchor * 1e3, QuantileMs(bareShown, 0.25),
                QuantileMs(bareShown, 0.75), anchor > 0 ? op / anchor : 0);
}
BENCHMARK(BM_StartAgainToFirstShow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// A second start while Tarvello runs: from its start to its end, having handed its file over to
// the running instance, which acknowledges at once. Goal: under 0.5 s. Both run in the installed
// form in a home of their own; the first is running once the start's profile is on disk (its
// window painted). Its release notes are marked as read beforehand: a dialog open over the first
// window refuses every handed file. Each hand-over counts only once the first instance has tried
// the file (the text is no project: it says so, unanswered, in its log).
static void BM_SecondStartHandsItsFileOver(benchmark::State& state)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QTemporaryDir home;
    const QProcessEnvironment env = FreshHome(home);
    const QString registry = home.path() + QStringLiteral("/config/Tarvello/Tarvello.ini");
    QDir().mkpath(QFileInfo(registry).absolutePath());
    QFile read(registry);
    if (!read.open(QIODevice::WriteOnly) ||
        read.write("[Software/Norvellia/DEMO/Tarvello/Morvady]\nShow NewIn=0\n") <= 0) {
        state.SkipWithError("the release notes could not be marked as read");
        return;
    }
    read.close();
    const QString program = InstalledProgram();
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, QStringList());
    first.waitForStarted(10000);
    const QString profile = home.path() + QStringLiteral("/config/Norvellia/DEMO/Tarvello.ini");
    for (int i = 0; i < 600 && !QFileInfo::exists(profile) && first.state() == QProcess::Running; ++i)
        QThread::msleep(50);
    const QString file = home.path() + QStringLiteral("/Notes.wbl");
    QFile notes(file);
    if (first.state() != QProcess::Running || !QFileInfo::exists(profile) || !notes.open(QIODevice::WriteOnly) ||
        notes.write("no project") <= 0) {
        state.SkipWithError("the first instance did not start");
        return;
    }
    notes.close();
    const QByteArray tried = "The file 'Notes.wbl' is not a valid Tarvello file.";
    QByteArray firstLog;
    int handed = 0;
    for (auto _ : state) {
        QProcess second;
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(program, {file});
        if (!second.waitForFinished(30000) || second.exitCode() != 0) {
            state.SkipWithError("the second start did not end");
            break;
        }
        state.PauseTiming();
        ++handed;
        for (int i = 0; i < 200 && firstLog.count(tried) < handed && first.state() == QProcess::Running; ++i) {
            first.waitForReadyRead(50);
            firstLog += first.readAllStandardError();
        }
        state.ResumeTiming();
        if (firstLog.count(tried) < handed) {
            std::fprintf(stderr, "%s\n", firstLog.constData());
            state.SkipWithError("the running instance did not take the handed file");
            break;
        }
    }
    first.kill();
    first.waitForFinished();
}
BENCHMARK(BM_SecondStartHandsItsFileOver)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
