#pragma once
// CDS_LogDataX: a logging received from the newer instrument (exchange LOGGEDDATA_TAB, then the
// project's LOGDATA_TAB). It holds raw samples of its measured channels with their conversion
// curves and computes flow, temperature difference and power from them, the valve and the fluid.
//
// Channels by number (= kind): 0 Dp (Pa), 1 T1, 2 T2 (degC) measured; 3 flow (m3/s) from 0,
// 4 temperature difference (K) from 1 and 2, 5 power (W) from 1, 2 and 3.
// Invariants: at most one channel per number 0..5, each key equal to its channel's number; every
// channel holds the log's sample count; sample i was taken at start + i * interval. Every change
// of a stored field marks the database modified.

#include "project/logdata.h"
#include "project/functioncurve.h"
#include "project/waterchar.h"

#include <QByteArray>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CDS_LogDataX : public CLog {
    TV_DECLARE_CLASS(CDS_LogDataX)
public:
    static constexpr quint8 kVersion = 4;
    static constexpr int kMaxChannels = 6;
    enum Limits : int { kName = 40, kDescription = 10000, kID = 23 };

    class CChan {
    public:
        static constexpr int kNoKind = 6;
        explicit CChan(CDS_LogDataX* pLog) : m_pLog(pLog) {}
        virtual ~CChan() = default;
        virtual void SetCurve(const CFunctionCurve::SDescription& d) { (void)d; }
        virtual void AddSample(qint16 raw) { (void)raw; }
        // False (value 0) when sample i has no value.
        virtual bool GetValue(int i, double& value) const
        {
            (void)i;
            value = 0;
            return false;
        }
        virtual int GetCount() const { return 0; }
        // The extremes with their sample index; false when no sample qualifies.
        virtual bool GetMin(double& value, int* index = nullptr) const = 0;
        virtual bool GetMax(double& value, int* index = nullptr) const = 0;
        bool GetMinMax(double& lo, double& hi, int* iLo = nullptr, int* iHi = nullptr) const
        {
            return GetMin(lo, iLo) && GetMax(hi, iHi);
        }
        void CopyHeader(CChan* pTarget) const;
        virtual void Write(CBinOStream& out) const;
        virtual bool Read(CBinIStream& in);
        // Full copy into a channel of the same class.
        virtual void CopyTo(CChan* pTarget) const { CopyHeader(pTarget); }

        int m_iKind = kNoKind;
        int m_iNumber = 0;
        CDS_LogDataX* m_pLog;
    };

    class CPhysChan : public CChan {
    public:
        using CChan::CChan;
        void SetCurve(const CFunctionCurve::SDescription& d) override { m_Curve.Assign(d); }
        void AddSample(qint16 raw) override;
        bool GetValue(int i, double& value) const override;
        int GetCount() const override { return int(m_uCount); }
        bool GetMin(double& value, int* index = nullptr) const override { return Extreme(value, index, false); }
        bool GetMax(double& value, int* index = nullptr) const override { return Extreme(value, index, true); }
        void Write(CBinOStream& out) const override;
        // Versions 1 and 2; false for a slot count below the count or samples the record lacks.
        bool Read(CBinIStream& in) override;
        void CopyTo(CChan* pTarget) const override;

        quint32 m_uCount = 0;
        quint8 m_ucSensor = 0;
        CFunctionCurve m_Curve{0, 0};
        qint16 m_sZero = 0;
        std::vector<qint16> m_arRaw;
        QByteArray m_arFlags;

    private:
        bool IsUnsigned() const;
        int Raw(int i) const;
        bool Extreme(double& value, int* index, bool highest) const;
    };

    class CLogChan : public CChan {
    public:
        using CChan::CChan;
        bool GetValue(int i, double& value) const override;
        int GetCount() const override;
        bool GetMin(double& value, int* index = nullptr) const override { return Extreme(value, index, false); }
        bool GetMax(double& value, int* index = nullptr) const override { return Extreme(value, index, true); }
        void Write(CBinOStream& out) const override;
        // False for more than six sources or one outside 0..5.
        bool Read(CBinIStream& in) override;
        void CopyTo(CChan* pTarget) const override;

        std::vector<int> m_arSources;

    private:
        bool GetFlow(int i, double& value) const;
        bool GetDiffTemp(int i, double& value) const;
        bool GetPower(int i, double& value) const;
        // A measure that grows with the value; false when a source has no value.
        bool Proxy(int i, double& proxy) const;
        bool Extreme(double& value, int* index, bool highest) const;
    };

    CDS_LogDataX(CDataBase* pDB, const QString& ID);
    ~CDS_LogDataX() override;

    void Copy(CData* pTarget) const override;
    void DropReferences() override { RemoveAllChannels(); }
    void Write(CBinOStream& out) const override;
    // Versions 1 to 4; false for another version, an oversized text, a bad channel or a record cut
    // short (the log then partly filled: the caller drops it).
    bool Read(CBinIStream& in) override;

    // CLog
    void SetName(const QString& name) override;
    QString GetName() const override { return m_szName; }
    QString GetPlantName() const override { return m_szPlantName; }
    QString GetModuleName() const override { return m_szModuleName; }
    int GetValveIndex() const override { return m_usValveIndex & 0xff; }
    int GetInterval() const override { return m_usInterval; }
    IDPTR GetValveIDPtr() const override;
    QString GetValveDescription() const override;
    int GetMode() const override { return m_iMode & 0xff; }
    bool GetValueAtOffset(int channel, qint64& offset, double& value) const override;
    bool GetValueAtTime(int channel, qint64& time, double& value) const override;
    bool GetValue(int channel, int i, double* value) const override;
    bool GetFirstValue(int channel, double* value, int start) const override;
    bool GetNextValue(int channel, double* value) const override;
    qint64 GetStartTime() const override;
    int GetCount() const override;
    bool GetSampleTime(int i, qint64& time) const override;
    bool GetMax(int channel, double* value) const override { return Extreme(channel, value, true); }
    bool GetMin(int channel, double* value) const override { return Extreme(channel, value, false); }
    bool ExportText(const QString& path, bool withIndex, bool withHeader, const QString& separator) override;
    int GetInstrumentKind() const override { return 1; }
    bool IsT1Temperature() const override;

    CChan* FindChannel(int number) const;
    void RemoveAllChannels();
    void SetValveID(const QString& ID);
    void SetFluid(const CWaterChar& fluid);
    // The fluid at the temperature of sample i (the base fluid without a fluid-temperature channel).
    const CWaterChar& GetFluid(int i) const;
    int GetTimeBase(qint32* start = nullptr) const;
    // The mode as stored (GetMode answers its low byte).
    qint32 GetRawMode() const { return m_iMode; }
    QString GetDescription() const { return m_strDescription; }

    // Builders, as the instrument makes a log; CreateChannels removes all channels on failure.
    bool CreateChannels(int mode, int probes);
    CPhysChan* AddPhysChannel(int number);
    CLogChan* AddFlowChannel();
    CLogChan* AddDiffTempChannel();
    CLogChan* AddPowerChannel();
    void SetTimeBase(qint32 start, quint16 interval);
    void SetValve(bool product, double setting, double Kv);
    void SetTexts(const QString& description, const QString& plant, const QString& module);

    // The current time (s since 1970) that replaces a start the calendar cannot take; tests pin it.
    static void SetClock(std::function<qint64()> clock);

private:
    void Mark() const;
    bool BuildStartTime() const;
    bool ReadChannels(CBinIStream& in);
    // True when the reader takes the channel back as it is, under that key.
    static bool IsChannelReadable(int key, const CChan& c);
    bool Extreme(int channel, double* value, bool highest) const;
    CLogChan* AddLogChannel(int number, std::vector<int> sources);

    qint32 m_iMode = -1;
    qint64 m_llExtra = 0;
    QString m_szName;
    QString m_strDescription;
    QString m_szExtraID1, m_szExtraID2;
    QString m_szPlantName, m_szModuleName;
    quint16 m_usValveIndex = 1;
    qint32 m_iExtra1 = 1, m_iExtra2 = 1;
    qint32 m_tStart = -1;
    quint16 m_usInterval = 0;
    quint16 m_usExtra = 0;
    quint8 m_ucExtra = 0;
    quint8 m_bValveProduct = 1;
    QString m_ValveID;
    double m_dSetting = 0;
    double m_dKv = 0;
    CWaterChar m_Fluid;
    bool m_bFluidPhysical = true; // m_Fluid within the fluid dialog's ranges; else no flow or power
    mutable CWaterChar m_FluidAtTemp;
    mutable const CPhysChan* m_pFluidTempChan = nullptr;
    mutable bool m_bFluidChanKnown = false;
    std::map<int, std::unique_ptr<CChan>> m_mapChannels;
    // The channels numbered 0 to kMaxChannels - 1 of the map, as it holds them: a scan asks for
    // a channel at every sample. Set through PutChannel.
    std::array<CChan*, kMaxChannels> m_arChannelAt{};
    void PutChannel(int number, std::unique_ptr<CChan> c);
    mutable qint64 m_StartTime = 0;
    mutable bool m_bStartTimeValid = false;
    mutable std::array<int, kMaxChannels> m_arCursor{};
};

// While one lives on this thread, a logging whose channel list and channel record name two kinds
// is read to its end instead of failing the file, so that the records after it still read, and
// is listed here; whoever read the file removes the listed loggings before anything uses them.
// Without one, such a logging fails the read.
class CRefusedLoggings {
public:
    struct Entry {
        QString id, name;
    };
    CRefusedLoggings();
    ~CRefusedLoggings();
    CRefusedLoggings(const CRefusedLoggings&) = delete;
    CRefusedLoggings& operator=(const CRefusedLoggings&) = delete;

    // The innermost one living on this thread, or null.
    static CRefusedLoggings* Current();
    // A logging already listed last is not listed again.
    void Add(const QString& id, const QString& name)
    {
        if (m_Entries.empty() || m_Entries.back().id != id)
            m_Entries.push_back({id, name});
    }
    const std::vector<Entry>& Entries() const { return m_Entries; }

private:
    std::vector<Entry> m_Entries;
    CRefusedLoggings* m_pPrevious;
};
