#pragma once
// CDS_LoggedData: a logging received from the older instrument, stored in the project
// (TMPLOGDATA_TAB, then LOGDATA_TAB). It holds its values directly: list 0 the main quantity of
// its mode, list 1 the temperature of modes 3 and 4, in base units (Pa, m3/s, degrees Celsius).
// Its start is the local date and time of its two texts.
//
// Invariants: the texts hold at most their usable lengths (name 31, plant 20, module 10, date
// 10, time 8); only lists 0 and 1 are stored; every change marks the database modified.

#include "project/logdata.h"

#include <vector>

class CDS_LoggedData : public CLog {
    TV_DECLARE_CLASS(CDS_LoggedData)
public:
    static constexpr quint8 kVersion = 1;
    static constexpr int kLists = 6;
    enum Limits : int { kName = 31, kPlant = 20, kModule = 10, kDate = 10, kTime = 8 };

    CDS_LoggedData(CDataBase* pDB, const QString& ID);

    void Write(CBinOStream& out) const override;
    // False for another version, a text beyond its field or a short record.
    bool Read(CBinIStream& in) override;

    // CLog
    void SetName(const QString& name) override;
    QString GetName() const override { return m_Name; }
    QString GetPlantName() const override { return m_Plant; }
    QString GetModuleName() const override { return m_Module; }
    int GetValveIndex() const override { return m_ucValveIndex; }
    int GetInterval() const override { return m_ucInterval; }
    int GetMode() const override { return m_ucMode; }
    bool GetValueAtOffset(int channel, qint64& offset, double& value) const override;
    bool GetValueAtTime(int channel, qint64& time, double& value) const override;
    bool GetValue(int channel, int i, double* value) const override;
    qint64 GetStartTime() const override;
    int GetCount() const override { return int(m_Channels[0].size()); }
    bool GetSampleTime(int i, qint64& time) const override;
    bool GetMax(int channel, double* value) const override;
    bool GetMin(int channel, double* value) const override;
    bool ExportText(const QString& path, bool withIndex, bool withHeader, const QString& delimiter) override;
    int GetInstrumentKind() const override { return 0; }

    // The list of a channel kind in the current mode; kNoChannel (6) for none.
    int GetChannelList(int kind) const;
    // The kind of the exports' first value column; kNoChannel for another mode.
    int GetMainChannelKind() const;
    // List index (not channel kind) 0..5.
    bool AddValue(int list, double value);
    bool SetValue(int list, int i, double value);
    // Modes 3 and 4: both lists cut to the shorter one's length. False when values were removed.
    bool TrimChannels();
    // The start from the date ("year.month.day", 1970..2038) and time ("h:m:s") as local time.
    bool ParseStartTime() const;
    const std::vector<double>& GetList(int list) const { return m_Channels[size_t(list)]; }

    // Filled by the transfer as it receives them, cut to their usable lengths.
    void SetPlant(const QString& s) { m_Plant = s.left(kPlant); }
    void SetModule(const QString& s) { m_Module = s.left(kModule); }
    void SetDate(const QString& s);
    void SetTime(const QString& s);
    void SetValveIndex(int i) { m_ucValveIndex = quint8(i); }
    void SetInterval(int s) { m_ucInterval = quint8(s); }
    void SetMode(int mode) { m_ucMode = quint8(mode); }

private:
    void Mark();
    const std::vector<double>* Channel(int kind) const;

    QString m_Name;
    QString m_Plant;
    QString m_Module;
    quint8 m_ucValveIndex = 0;
    QString m_Date;
    QString m_Time;
    quint8 m_ucInterval = 0;
    quint8 m_ucMode = 0;
    std::vector<double> m_Channels[kLists];
    mutable bool m_bStartTimeValid = false;
    mutable qint64 m_StartTime = 0;
};
