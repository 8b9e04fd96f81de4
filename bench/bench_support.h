#pragma once
// Anchors for the benchmarks: every figure is printed beside the cost of the plain file work
// under it (reading the bytes, decoding them as UTF-16, writing them with fsync and rename),
// measured in the same run, so that the ratio holds from one machine to another.
//
// Each iteration times the anchor and then the operation in a pair (steady_clock); the
// benchmark reports the operation's time alone (manual time), and the counters give the median
// of each and their ratio. Setup and tear-down between the pair are not timed.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class CPairedTimer {
public:
    // Runs f once, timed; the seconds it took.
    template <class F>
    static double Time(F&& f)
    {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Times an anchor; it runs once untimed first, so that it meets warm caches and a heap
    // that already has room, as the operation does.
    template <class F>
    void Anchor(const std::string& name, F&& f)
    {
        f();
        m_Anchors[name].push_back(Time(f));
    }
    // Times the operation and hands its time to the benchmark.
    template <class F>
    void Op(benchmark::State& state, F&& f)
    {
        const double s = Time(f);
        m_Op.push_back(s);
        state.SetIterationTime(s);
    }
    // Counters "op_ms" (median operation), and for every anchor "<anchor>_ms" (its median) and
    // "x_<anchor>" (the operation's median over the anchor's).
    void Report(benchmark::State& state) const
    {
        const double o = Median(m_Op);
        state.counters["op_ms"] = o * 1e3;
        for (const auto& [name, times] : m_Anchors) {
            const double a = Median(times);
            state.counters[name + "_ms"] = a * 1e3;
            if (a > 0)
                state.counters["x_" + name] = o / a;
        }
    }
    double MedianOp() const { return Median(m_Op); }
    static double Median(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

private:
    std::map<std::string, std::vector<double>> m_Anchors;
    std::vector<double> m_Op;
};

// The raw read: the whole file into memory.
inline QByteArray RawRead(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Read plus decode: the bytes as UTF-16LE text.
inline QString RawReadDecode(const QString& path)
{
    const QByteArray b = RawRead(path);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), b.size() / 2);
}

// The raw write: the bytes into a temporary file beside the target, fsync, rename over it.
inline bool RawWriteSyncRename(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray tmp = target + ".tmp";
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && std::rename(tmp.constData(), target.constData()) == 0;
}
