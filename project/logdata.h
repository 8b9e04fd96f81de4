#pragma once
// CLog: a logging recorded by a hand-held instrument, as the project stores it (LOGDATA_TAB,
// TMPLOGDATA_TAB) and as the report views chart and list it and the export writes it. The two
// instruments' classes derive from it; the base answers what a logging without data answers.
//
// Channels (kinds): 0 differential pressure (Pa), 1 first temperature T1, 2 second temperature
// T2 (degrees Celsius), 3 flow (m3/s), 4 temperature difference (K), 5 power (W). Times are
// seconds since 1970. The views' older names (GetPlant, GetLength, GetPointTime ...) forward to
// the operations below.

#include "core/data.h"
#include "project/loggeddataexport.h"

#include <QDateTime>
#include <QString>

#include <array>

class CLog : public CData, public ILoggedDataExport {
    TV_DECLARE_CLASS(CLog)
public:
    enum EChannel : int { ChannelDp, ChannelT1, ChannelT2, ChannelFlow, ChannelDT, ChannelPower, ChannelCount };
    // GetMainChannelKind's "no channel".
    static constexpr int kNoChannel = 6;

    explicit CLog(CDataBase* pDB = nullptr, const QString& ID = QString()) : CData(pDB, ID) {}

    // The operations of a logging, in this order; the base answers are the neutral ones.
    virtual void SetName(const QString& name) { (void)name; }
    QString GetName() const override { return QString(); }
    virtual QString GetPlantName() const { return QString(); }
    virtual QString GetModuleName() const { return QString(); }
    virtual int GetValveIndex() const { return 0; }
    // Seconds between two samples.
    virtual int GetInterval() const { return 0; }
    virtual IDPTR GetValveIDPtr() const { return IDPTR(); }
    virtual QString GetValveDescription() const { return QString(); }
    // 0 Dp, 1 flow, 2 temperature, 3 Dp and temperature, 4 flow and temperature, 5 temperature
    // difference, 6 power.
    virtual int GetMode() const { return 0; }
    // The channel's value at offset seconds from the start; offset moved to the sample's.
    virtual bool GetValueAtOffset(int channel, qint64& offset, double& value) const
    {
        (void)channel, (void)offset, (void)value;
        return false;
    }
    // The channel's value at the time (s); the time moved to the sample's.
    virtual bool GetValueAtTime(int channel, qint64& time, double& value) const
    {
        (void)channel, (void)time, (void)value;
        return false;
    }
    // The channel's value at sample i; false (value untouched) outside the channel's values.
    virtual bool GetValue(int channel, int i, double* value) const
    {
        (void)channel, (void)i, (void)value;
        return false;
    }
    // An iteration over a channel from the start sample: its value, then one value a call; false
    // for an unknown or empty channel, a start past its end, and at the end.
    virtual bool GetFirstValue(int channel, double* value, int start) const;
    virtual bool GetNextValue(int channel, double* value) const;
    // Seconds since 1970 of sample 0; 0 when unknown.
    virtual qint64 GetStartTime() const { return 0; }
    virtual int GetCount() const { return 0; }
    virtual bool GetSampleTime(int i, qint64& time) const
    {
        (void)i, (void)time;
        return false;
    }
    // The sample's time as the user sees it (local calendar fields); invalid when unknown.
    virtual QDateTime GetSampleDateTime(int i) const;
    // The channel's extremes; false (value untouched) when it has no value.
    virtual bool GetMax(int channel, double* value) const { return Extreme(channel, value, true); }
    virtual bool GetMin(int channel, double* value) const { return Extreme(channel, value, false); }
    // Writes the logging as UTF-16 text; false when the file could not be written (an earlier
    // file stays as it was).
    bool ExportText(const QString& path, bool withIndex, bool withHeader, const QString& delimiter) override
    {
        (void)path, (void)withIndex, (void)withHeader, (void)delimiter;
        return false;
    }
    // 0 older instrument, 1 newer instrument, 2 neither.
    virtual int GetInstrumentKind() const { return 2; }
    // Modes 2 to 4: the one temperature is on T1.
    virtual bool IsT1Temperature() const { return true; }

    // The views' names.
    QString GetPlant() const { return GetPlantName(); }
    QString GetModule() const { return GetModuleName(); }
    QString GetValveName() const { return GetValveDescription(); }
    int GetLength() const { return GetCount(); }
    int GetPointCount() const { return GetCount(); }
    QDateTime GetPointTime(int i) const { return GetSampleDateTime(i); }
    qint64 GetPointSeconds(int i) const
    {
        qint64 t = 0;
        return GetSampleTime(i, t) ? t : 0;
    }
    int GetInstrumentType() const { return GetInstrumentKind(); }
    bool IsTempOnT1() const { return IsT1Temperature(); }
    bool GetMinValue(int channel, double* value) const { return GetMin(channel, value); }
    bool GetMaxValue(int channel, double* value) const { return GetMax(channel, value); }

private:
    bool Extreme(int channel, double* value, bool highest) const;
    mutable std::array<int, ChannelCount> m_arNext{};
};

// Writes the text as a UTF-16LE file with its byte-order mark, every LF as CR LF, into a
// temporary file beside the path that replaces the path only when every write succeeded; false
// otherwise, an earlier file at the path then as it was.
bool WriteLogTextFile(const QString& path, const QString& text);

// The logging an object of a table is, else null.
inline const CLog* AsLog(const CData* object) { return dynamic_cast<const CLog*>(object); }
