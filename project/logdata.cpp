/*
 * Walks a logging's samples and writes its text export. Iteration and extremes read through the
 * virtual GetValue, so a derived class supplies only the data. The object holds one cursor per
 * channel, changed even through const calls, so GetFirstValue has to precede GetNextValue, and two
 * walks over the same channel disturb each other.
 */
#include "project/logdata.h"

#include <QSaveFile>

#include <algorithm>

TV_IMPLEMENT_CLASS(CLog)

// The cursor moves on past a sample without a value, so that the next line reads the next one.
bool CLog::GetFirstValue(int channel, double* value, int start) const
{
    if (channel < 0 || channel >= ChannelCount || start < 0)
        return false;
    m_arNext[size_t(channel)] = start + 1;
    return GetValue(channel, start, value);
}

bool CLog::GetNextValue(int channel, double* value) const
{
    if (channel < 0 || channel >= ChannelCount)
        return false;
    return GetValue(channel, m_arNext[size_t(channel)]++, value);
}

QDateTime CLog::GetSampleDateTime(int i) const
{
    qint64 t = 0;
    if (!GetSampleTime(i, t))
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(t);
}

bool CLog::Extreme(int channel, double* value, bool highest) const
{
    // Over the samples present: a missing one neither counts nor ends the walk.
    bool any = false;
    double best = 0;
    for (int i = 0, n = GetCount(); i < n; ++i) {
        double v = 0;
        if (!GetValue(channel, i, &v))
            continue;
        // The first value present replaces the initial 0, so samples -5 and -3 give a maximum of
        // -3, not 0.
        best = !any ? v : highest ? std::max(best, v) : std::min(best, v);
        any = true;
    }
    if (any)
        *value = best;
    return any;
}

bool WriteLogTextFile(const QString& path, const QString& text)
{
    QString body = text;
    // Expects bare LF; a CR LF already in the text would become CR CR LF.
    body.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    body.prepend(QChar(0xFEFF));
    QByteArray bytes;
    bytes.reserve(body.size() * 2);
    // Low byte first whatever the host's byte order: the mark U+FEFF is written as FF FE.
    for (QChar c : body) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
