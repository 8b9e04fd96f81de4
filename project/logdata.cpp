#include "project/logdata.h"

#include <QSaveFile>

#include <algorithm>

TV_IMPLEMENT_CLASS(CLog)

bool CLog::GetFirstValue(int channel, double* value, int start) const
{
    if (channel < 0 || channel >= ChannelCount || start < 0 || !GetValue(channel, start, value))
        return false;
    m_arNext[size_t(channel)] = start + 1;
    return true;
}

bool CLog::GetNextValue(int channel, double* value) const
{
    if (channel < 0 || channel >= ChannelCount || !GetValue(channel, m_arNext[size_t(channel)], value))
        return false;
    ++m_arNext[size_t(channel)];
    return true;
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
    double v = 0;
    if (!GetFirstValue(channel, &v, 0))
        return false;
    double best = v;
    while (GetNextValue(channel, &v))
        best = highest ? std::max(best, v) : std::min(best, v);
    *value = best;
    return true;
}

bool WriteLogTextFile(const QString& path, const QString& text)
{
    QString body = text;
    body.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    body.prepend(QChar(0xFEFF));
    QByteArray bytes;
    bytes.reserve(body.size() * 2);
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
