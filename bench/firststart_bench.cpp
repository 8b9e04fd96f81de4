// A first start as a new user meets it: the program in a process of its own, started as its
// main() starts it (the fonts and pictures prefetched), in a home no program ran in, the release
// notes and the tip of the day shown as such a home shows them and closed by a hand after a
// moment of reading. Measured: from the main window's first paint until the left pane is fitted
// and what the start deferred has run, the longest stretch in which the window could not answer
// input (firststart_probe, the program linked with a watch, reports it). Goal: none over 16 ms in
// any start; a start over it fails the benchmark, naming the stretch. Beside it, the window
// thread's own CPU time in its longest stretch ("cpu_ms"): on a loaded machine the wall time
// also holds the turns other programs took from it.
//
// The program runs in its installed form (see installed_program.h); one start outside the clock
// first brings its files into the disk cache.

#include "bench_support.h"
#include "installed_program.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kGoalMs = 16;

struct SStart {
    bool ended = false;  // started, watched and ended with status 0
    int dialogs = 0;     // the dialogs the hand closed
    double longestMs = -1;
    QString what;        // what happened in the longest stretch
    double longestCpuMs = -1; // the window thread's CPU time in its longest stretch by that measure
    QString cpuWhat;
    QString failure;
};

SStart StartOnce(const QString& program)
{
    SStart start;
    QTemporaryDir home;
    QProcessEnvironment env = installed::FreshHome(home);
    // A person answers: the tip of the day shows.
    env.remove(QStringLiteral("TARVELLO_MESSAGE_ANSWERS"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, QStringList());
    start.ended = p.waitForFinished(90000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(QLatin1String("dialog ")))
            ++start.dialogs;
        else if (text.startsWith(QLatin1String("failed ")))
            start.failure = text.mid(7);
        else if (text.startsWith(QLatin1String("longest_cpu "))) {
            const QString rest = text.mid(12);
            start.longestCpuMs = rest.section(u' ', 0, 0).toDouble();
            start.cpuWhat = rest.section(u' ', 1);
        } else if (text.startsWith(QLatin1String("longest "))) {
            const QString rest = text.mid(8);
            start.longestMs = rest.section(u' ', 0, 0).toDouble();
            start.what = rest.section(u' ', 1);
        }
    }
    return start;
}

void BM_FirstStartLongestBlockAfterFirstPaint(benchmark::State& state)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    const QTemporaryDir folder;
    const QString program = installed::Program(folder, QStringLiteral(FIRSTSTART_PROBE_PROGRAM), QStringLiteral(TARVELLO_BIN_DIR),
                                               QStringLiteral(TARVELLO_INSTALLED_CATALOGUE));
    if (program.isEmpty()) {
        state.SkipWithError("the installed program folder could not be made");
        return;
    }
    (void)StartOnce(program);
    std::vector<double> blocks, cpuBlocks;
    SStart worst;
    for (auto _ : state) {
        const SStart start = StartOnce(program);
        if (!start.ended || start.longestMs < 0 || !start.failure.isEmpty() || start.dialogs < 2) {
            const QString why = !start.failure.isEmpty() ? start.failure
                              : start.dialogs < 2        ? QStringLiteral("the release notes and the tip were not both shown")
                                                         : QStringLiteral("the program did not start, paint and end cleanly");
            static std::string message; // the library may keep the pointer
            message = why.toStdString();
            state.SkipWithError(message.c_str());
            break;
        }
        blocks.push_back(start.longestMs / 1e3);
        cpuBlocks.push_back(start.longestCpuMs / 1e3);
        state.SetIterationTime(start.longestMs / 1e3);
        if (start.longestMs > worst.longestMs)
            worst = start;
        std::printf("start %zu: longest block %.1f ms, %s; longest in CPU time %.1f ms, %s\n", blocks.size(),
                    start.longestMs, qPrintable(start.what), start.longestCpuMs, qPrintable(start.cpuWhat));
    }
    if (blocks.empty())
        return;
    const double median = CPairedTimer::Median(blocks) * 1e3;
    const auto over = std::count_if(blocks.begin(), blocks.end(), [](double s) { return s * 1e3 > kGoalMs; });
    state.counters["block_ms"] = median;
    state.counters["most_ms"] = worst.longestMs;
    state.counters["cpu_ms"] = CPairedTimer::Median(cpuBlocks) * 1e3;
    state.counters["most_cpu_ms"] = *std::max_element(cpuBlocks.begin(), cpuBlocks.end()) * 1e3;
    std::printf("After the first paint of a first start the event loop was blocked at most %.1f ms (median of the "
                "starts), %.1f ms in the worst start (%s); %d of %zu starts over %.0f ms; the window's own CPU "
                "time in its longest stretch %.1f ms (median), %.1f ms at most\n",
                median, worst.longestMs, qPrintable(worst.what), int(over), blocks.size(), kGoalMs,
                CPairedTimer::Median(cpuBlocks) * 1e3, *std::max_element(cpuBlocks.begin(), cpuBlocks.end()) * 1e3);
    if (over > 0) {
        static std::string message;
        message = QStringLiteral("a block of %1 ms (%2) exceeds the goal of 16 ms")
                      .arg(worst.longestMs, 0, 'f', 1)
                      .arg(worst.what)
                      .toStdString();
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_FirstStartLongestBlockAfterFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace
