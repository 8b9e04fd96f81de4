#pragma once
// What the report views read of a logged-data record (a logging made with a hand-held
// instrument, stored in the project's "LOGDATA_TAB"): its names, mode, the times of its points
// and the values of its channels. The records of the instrument exchange implement it; a child
// of the table that does not is no record for the views.
//
// Channels: 0 differential pressure (Pa), 1 first temperature T1, 2 second temperature T2
// (degrees Celsius), 3 flow (m3/s), 4 temperature difference (K), 5 power (W); values in the
// base units. A record gives values through GetValue; the iteration, the extremes and the
// interval follow from it unless the record answers them itself.

#include "core/data.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <array>


class CLog {
public:
    enum EChannel : int { ChannelDp, ChannelT1, ChannelT2, ChannelFlow, ChannelDT, ChannelPower, ChannelCount };

    virtual ~CLog() = default;
    virtual QString GetName() const = 0;
    virtual QString GetPlant() const = 0;
    virtual QString GetModule() const = 0;
    virtual int GetValveIndex() const = 0;
    // The logged valve's name; empty when the record has none.
    virtual QString GetValveName() const { return QString(); }
    // Seconds between two points (16-bit); by default those between points 0 and 1, 0 below two.
    virtual int GetInterval() const;
    // 0 Dp, 1 flow, 2 temperature, 3 Dp and temperature, 4 flow and temperature, 5 temperature
    // difference, 6 power.
    virtual int GetMode() const = 0;
    // The number of points.
    virtual int GetLength() const = 0;
    int GetPointCount() const { return GetLength(); }
    // The time of point i (0 .. length - 1).
    virtual QDateTime GetPointTime(int i) const = 0;
    // The same in seconds since 1970 (UTC): start + i × interval for the instrument records,
    // which answer it without a calendar.
    virtual qint64 GetPointSeconds(int i) const { return GetPointTime(i).toSecsSinceEpoch(); }
    // 0 older instrument, 1 newer instrument, 2 a record of neither kind.
    virtual int GetInstrumentType() const { return 2; }
    // Modes 2 to 4: true when the one temperature is on T1.
    virtual bool IsTempOnT1() const { return true; }
    // The channel's value at point i in its base unit; false for a channel outside 0 .. 5 or an
    // index past the channel's values (value untouched).
    virtual bool GetValue(int channel, int i, double* value) const
    {
        (void)channel, (void)i, (void)value;
        return false;
    }
    // An iteration over a channel from the start index: its first value, then one value a call;
    // false for an unknown or empty channel, a start past its end, and at the end.
    virtual bool GetFirstValue(int channel, double* value, int start) const;
    virtual bool GetNextValue(int channel, double* value) const;
    // The channel's extremes; false (value untouched) when it has no value.
    virtual bool GetMinValue(int channel, double* value) const;
    virtual bool GetMaxValue(int channel, double* value) const;

private:
    bool Extreme(int channel, double* value, bool highest) const;
    mutable std::array<int, ChannelCount> m_arNext{};
};

// The record an object of the table is, else null.
inline const CLog* AsLog(const CData* object) { return dynamic_cast<const CLog*>(object); }

inline int CLog::GetInterval() const
{
    return GetLength() < 2 ? 0 : int(quint16(GetPointTime(0).secsTo(GetPointTime(1))));
}

inline bool CLog::GetFirstValue(int channel, double* value, int start) const
{
    if (channel < 0 || channel >= ChannelCount || start < 0 || !GetValue(channel, start, value))
        return false;
    m_arNext[size_t(channel)] = start + 1;
    return true;
}

inline bool CLog::GetNextValue(int channel, double* value) const
{
    if (channel < 0 || channel >= ChannelCount || !GetValue(channel, m_arNext[size_t(channel)], value))
        return false;
    ++m_arNext[size_t(channel)];
    return true;
}

inline bool CLog::Extreme(int channel, double* value, bool highest) const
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

inline bool CLog::GetMinValue(int channel, double* value) const { return Extreme(channel, value, false); }
inline bool CLog::GetMaxValue(int channel, double* value) const { return Extreme(channel, value, true); }
