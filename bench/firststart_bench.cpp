// A first start as a new user meets it, in the program's own process: from the main window's
// first paint until the left pane has been widened to the widest selection dialog (the work a
// first start leaves for after the first sight), the longest stretch in which the window could
// not answer input. A timer of no interval runs once every turn of the event loop; the longest
// gap between two of its runs is that stretch. Goal: none over 16 ms.
//
// Each iteration starts the program in a home of its own (made outside the clock) from the
// build's program folder, as the road suite does, and ends it once the pane is fitted.

#include "bench_app.h"
#include "bench_support.h"

#include "app/main/registerprogram.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "platform/settings.h"
#include "platform/ui/firstpaint.h"

#include <QDir>
#include <QEventLoop>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// The program's own folders in a new home; nothing of the machine's user reaches the program.
void EnterFreshHome(const QTemporaryDir& home)
{
    const QString root = home.path();
    for (const char* sub : {"config", "data", "cache", "runtime", "Documents"})
        QDir().mkpath(root + u'/' + QLatin1String(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::pair<const char*, QString> env[] = {
        {"HOME", root},
        {"XDG_CONFIG_HOME", root + QStringLiteral("/config")},
        {"XDG_DATA_HOME", root + QStringLiteral("/data")},
        {"XDG_CACHE_HOME", root + QStringLiteral("/cache")},
        {"XDG_RUNTIME_DIR", root + QStringLiteral("/runtime")},
        {"XDG_DOCUMENTS_DIR", root + QStringLiteral("/Documents")},
    };
    for (const auto& [name, value] : env)
        qputenv(name, QFile::encodeName(value));
    // Nobody answers a tip of the day: the start shows none.
    qputenv("TARVELLO_MESSAGE_ANSWERS", QByteArray());
    qunsetenv("TARVELLO_EXIT_WHEN_SHOWN");
    settings::UnbindProfile();
    settings::SetFilePath(root + QStringLiteral("/config/Tarvello/Tarvello.ini"));
    // The release notes a first start shows wait for the user in a dialog of their own: read.
    const QString updater = QStringLiteral("Software\\Norvellia\\DEMO\\Tarvello\\Morvady");
    settings::CreateKey(updater);
    settings::WriteKeyValue(updater, QStringLiteral("Show NewIn"), QStringLiteral("0"));
}

// The longest gap (seconds) between two turns of the event loop from the window's first paint
// until its left pane is fitted; negative when the program did not come up.
double LongestBlockAfterFirstPaint()
{
    QTemporaryDir home;
    EnterFreshHome(home);
    CQuorraApp app;
    if (!app.InitInstance({QStringLiteral(TARVELLO_DATA_DIR "/Tarvello")}) || !app.GetMainWindow()) {
        app.ExitInstance();
        return -1;
    }
    QMainWindow* window = app.GetMainWindow();
    QEventLoop loop;
    QTimer probe;
    probe.setInterval(0);
    double longest = 0;
    auto last = std::chrono::steady_clock::now();
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, std::chrono::duration<double>(now - last).count());
        last = now;
        const CMainFrame* frame = GetMainFrame();
        if (!frame || !frame->IsLeftPaneFitPending())
            loop.quit();
    });
    RunAfterFirstPaint(window, [&] {
        last = std::chrono::steady_clock::now();
        probe.start();
    });
    // Bounds a start that never paints.
    QTimer::singleShot(30000, &loop, [&] {
        longest = -1;
        loop.quit();
    });
    loop.exec();
    probe.stop();
    window->close();
    app.ExitInstance();
    return longest;
}

void BM_FirstStartLongestBlockAfterFirstPaint(benchmark::State& state)
{
    BenchApplication("Tarvello");
    static const bool registered = [] {
        RegisterProgram();
        return true;
    }();
    (void)registered;
    const QString current = QDir::currentPath();
    std::vector<double> blocks;
    for (auto _ : state) {
        const double block = LongestBlockAfterFirstPaint();
        if (block < 0) {
            state.SkipWithError("the program did not start and paint its window");
            break;
        }
        blocks.push_back(block);
        state.SetIterationTime(block);
    }
    QDir::setCurrent(current);
    if (blocks.empty())
        return;
    const double median = CPairedTimer::Median(blocks);
    const double most = *std::max_element(blocks.begin(), blocks.end());
    state.counters["block_ms"] = median * 1e3;
    state.counters["most_ms"] = most * 1e3;
    std::printf("After the first paint of a first start the event loop was blocked at most %.1f ms (median of "
                "the starts), %.1f ms in the worst start\n",
                median * 1e3, most * 1e3);
}
BENCHMARK(BM_FirstStartLongestBlockAfterFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace
