/*
 * Writes numbers as letters and packs a local time with nine counter bits into a 42-bit value.
 * Nine letters can hold every such value, so an ID keeps a fixed length of nine.
 */
#include "core/letters.h"

#include <chrono>
#include <ctime>

QString NumberToLetters(quint64 value, int width)
{
    if (width > 20)
        return QString();
    char digits[20];
    int n = 0;
    for (int i = 0; i < 20; ++i) {
        digits[n++] = char('A' + value % 26);
        const quint64 q = value / 26;
        if (q == 0)
            break;
        // The minus one makes the numbering bijective: 26 gives 'A' with q = 1, which becomes 0
        // and gives a second 'A', so "AA"; 701 gives "ZZ".
        value = q - 1;
    }
    QString s;
    for (int i = n - 1; i >= 0; --i)
        s.append(QLatin1Char(digits[i]));
    if (width > 0 && s.size() < width)
        s.prepend(QString(width - s.size(), QLatin1Char('A')));
    return s;
}

quint64 PackTimeStamp(int year, int month, int day, int hour, int minute, int second, quint64 counter)
{
    // A component outside its range is taken as all ones, as for one that cannot be read.
    auto field = [](int v, int lo, int hi, int bits) -> quint64 {
        const quint64 mask = (quint64(1) << bits) - 1;
        return (v < lo || v > hi) ? mask : (quint64(v) & mask);
    };
    // Folds the counter's upper half into its lower one and keeps nine bits, the part that tells
    // apart IDs made within one second.
    const quint64 c = ((counter >> 32) ^ (counter & 0xFFFFFFFFu)) & 0x1FF;
    quint64 v = c;
    v |= field(second, 0, 60, 6) << 9;
    v |= field(minute, 0, 59, 6) << 15;
    v |= field(hour, 0, 23, 5) << 21;
    v |= field(day, 1, 31, 5) << 26;
    v |= field(month, 1, 12, 4) << 32;
    // The year counts modulo 64: 2024 gives 2003 % 64 = 19, and the value repeats after 64 years.
    // Adding 64 keeps the remainder positive for years before 21.
    v |= (year >= 0 ? quint64((year - 21) % 64 + 64) % 64 : quint64(63)) << 36;
    return v;
}

QString MakeTimeStampID()
{
    const auto ticks = quint64(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Without a local time every date and time field becomes all ones; only the counter still
    // varies the ID.
    if (!localtime_r(&now, &local))
        return NumberToLetters(PackTimeStamp(-1, -1, -1, -1, -1, -1, ticks), 9);
    return NumberToLetters(PackTimeStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                         local.tm_hour, local.tm_min, local.tm_sec, ticks),
                           9);
}

bool EqualsFoldingAZ(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (fold(a[i].unicode()) != fold(b[i].unicode()))
            return false;
    }
    return true;
}
