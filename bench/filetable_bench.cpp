// File tables and file checksums at the sizes of an update: two tables of 10,000 records loaded
// and compared (goal under 50 ms), the CRC-32 of a 64 MiB file (goal at least 1 GB/s).

#include "core/checksum.h"
#include "core/filetable.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 10000;

// A table file of kRecords records; every third version of the server table is newer, every
// fifth CRC differs, and the server lists 500 files the installation lacks.
void WriteTable(const QString& path, bool server)
{
    QString text;
    text.reserve(kRecords * 160);
    const int count = server ? kRecords : kRecords - 500;
    for (int i = 0; i < count; ++i) {
        const int fourth = server && i % 3 == 0 ? 2 : 1;
        const uint crc = 0x10000000u + uint(i) + (server && i % 5 == 0 ? 1u : 0u);
        text += QStringLiteral("files/f%1.dat;Data\\Sub\\F%1.dat;4.4.3.%2;123456;4.0.0;17/03/2015-14:05:00;99.99.99;%3;%4\r\n")
                    .arg(i, 5, 10, QLatin1Char('0'))
                    .arg(fourth)
                    .arg(crc, 8, 16, QLatin1Char('0'))
                    .arg(QString(64, QLatin1Char('a')));
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write("\xFF\xFE", 2);
    f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

void BM_LoadAndCollect10k(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString serverPath = dir.filePath(QStringLiteral("sft-tarvello.txt"));
    const QString installedPath = dir.filePath(QStringLiteral("hft-tarvello.txt"));
    WriteTable(serverPath, true);
    WriteTable(installedPath, false);
    for (auto _ : state) {
        CFileTable server, installed, result;
        if (!server.Load(serverPath) || !installed.Load(installedPath)) {
            state.SkipWithError("tables did not load");
            break;
        }
        server.CollectNewer(installed, result, 404.03);
        benchmark::DoNotOptimize(result.GetCount());
    }
}
BENCHMARK(BM_LoadAndCollect10k)->Unit(benchmark::kMillisecond);

void BM_FileCrc32_64MiB(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    constexpr qsizetype kSize = qsizetype(64) << 20;
    {
        QByteArray bytes(kSize, Qt::Uninitialized);
        QRandomGenerator(19).fillRange(reinterpret_cast<quint32*>(bytes.data()), kSize / 4);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != kSize) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcFileCrc32(path));
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_FileCrc32_64MiB)->Unit(benchmark::kMillisecond);

} // namespace
