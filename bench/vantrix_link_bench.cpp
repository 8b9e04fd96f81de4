// A 1 MiB file fetched from and sent to the emulated instrument: paced at 115200 baud the
// transfer should take at most 5 % more than the line time of its frames (the counter
// "over_line"); unpaced it shows the link's own cost.

#include "helpers/vantrixemulator.h"
#include "instruments/vantrix/link/instrumentcommands.h"
#include "instruments/vantrix/link/instrumentport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kSize = 1 << 20;
constexpr int kBlocks = kSize / 4096;

// Seconds the frames of a 1 MiB transfer need on the line at baud (ten bits a byte): the blocks
// of 4102 bytes one way and the acknowledgements of 6 bytes the other.
double LineSeconds(int baud)
{
    return baud > 0 ? double(kBlocks) * (4102 + 6) * 10 / baud : 0.0;
}

void Transfer(benchmark::State& state, bool bGet)
{
    const int baud = int(state.range(0));
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("instrument"));
    QByteArray bytes(kSize, '\0');
    for (int i = 0; i < kSize; ++i)
        bytes[i] = char(i * 31 + (i >> 12));
    const QString instrumentFile = dir.filePath(QStringLiteral("instrument/big.vtr"));
    const QString local = dir.filePath(QStringLiteral("big.vtr"));
    QFile f(bGet ? instrumentFile : local);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != kSize)
        return state.SkipWithError("cannot write the file");
    f.close();
    CVantrixEmulator emulator;
    if (!emulator.Start(dir.filePath(QStringLiteral("instrument")), {QStringLiteral("--baud"), QString::number(baud)}))
        return state.SkipWithError("cannot start the emulator");
    CInstrumentPort port;
    if (!port.Open(emulator.Path()))
        return state.SkipWithError("cannot open the port");
    double worst = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int r = bGet ? InstrumentGetFile(port, QStringLiteral("big.vtr"), dir.filePath(QStringLiteral("back.vtr")), nullptr)
                           : InstrumentPutFile(port, local, false, nullptr);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (r != instrument::kDone)
            return state.SkipWithError("the transfer failed");
        state.SetIterationTime(s);
        worst = std::max(worst, s);
    }
    state.counters["line_s"] = LineSeconds(baud);
    if (baud > 0)
        state.counters["over_line"] = worst / LineSeconds(baud) - 1.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void BM_GetFile(benchmark::State& state) { Transfer(state, true); }
void BM_PutFile(benchmark::State& state) { Transfer(state, false); }

} // namespace

BENCHMARK(BM_GetFile)->Arg(115200)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PutFile)->Arg(115200)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
