// The older instrument's logged-data reply over the emulator paced at 19200 baud: 2000 sample
// lines received and each acknowledged, while the GUI thread keeps pumping. The reception is
// measured against the line time of every character the emulator paces, at 11 bits each: the
// request record it reads and every line of its reply with CR LF. The '!' each line is answered
// with goes unpaced (the emulator takes it as soon as it is written), so it is not counted. The
// counter "ratio" should stay at or below 1.05.

#include "helpers/kordelemulator.h"
#include "instruments/kordel/link/kordellink.h"
#include "instruments/kordel/link/kordelrecord.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "kordel_link_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// A store with one logging of n samples; the lines of the reply that the emulator will send.
QList<QByteArray> WriteStore(const QString& path, int n)
{
    QList<QByteArray> body{"Plant", "Module", "1", "2009.03.18", "10:00:00", "60", QByteArray::number(n), "0"};
    for (int i = 0; i < n; ++i)
        body << QByteArray::number(0.1 + i * 0.0001, 'f', 4);
    body << "" << "";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("PLANTS\n\nLOGS\n");
    for (const QByteArray& line : body)
        f.write(line + '\n');
    return body;
}

void BM_LoggedDataReply(benchmark::State& state)
{
    App();
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("store"));
    const QList<QByteArray> body = WriteStore(store, 2000);
    CKordelEmulator emulator({QStringLiteral("--store"), store, QStringLiteral("--baud"), QStringLiteral("19200")});
    CKordelLink link;
    if (link.Connect().isEmpty()) {
        state.SkipWithError("no emulator");
        return;
    }
    // The request on the wire, then the reply: a title, the date and the empty line, the body.
    qint64 chars = KordelRecordWire(KordelRecord(kordel::CmdSendLogs, kordel::LogRequestData())).size();
    chars += QByteArray("KORDEL LOGGED DATA").size() + 10 + 3 * 2;
    for (const QByteArray& line : body)
        chars += line.size() + 2;
    const double lineSeconds = double(chars) * 11.0 / 19200.0;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    for (auto _ : state) {
        QList<QByteArray> lines;
        const auto t0 = std::chrono::steady_clock::now();
        const bool done = link.CollectLogs(lines);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!done || lines.size() != body.size() + 3)
            state.SkipWithError("the reply did not arrive whole");
        state.SetIterationTime(seconds);
        state.counters["ratio"] = seconds / lineSeconds;
    }
    state.counters["line_s"] = lineSeconds;
    state.counters["gui_ticks"] = ticks;
}
BENCHMARK(BM_LoggedDataReply)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
