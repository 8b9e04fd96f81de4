#pragma once
// The project's module tables and the instrument tables: CTableHM (PIPING_TAB, TMPHUB_TAB,
// SELHUB_TAB), CDS_LogTable (logged data), CDS_QMTable (quick measurements) and CDS_HMXTable (the
// instrument's network). Each record is a version byte, the table record and its own fields; the
// version byte is stored only in databases of version above 400 (version 1 is taken below).
// The walks over modules and measurement records belong to the instrument exchange, which
// installs them as CInstrumentHooks; until then they do nothing.

#include "core/table.h"

#include <QSet>
#include <QString>
#include <map>
#include <vector>

class CBinIStream;
class CBinOStream;
class CHydroModBase;
struct PlantStats;
struct SLogInfo;
class CLog;
class CWaterChar;

class CTableHM : public CTable {
    TV_DECLARE_CLASS(CTableHM)
public:
    CTableHM(CDataBase* pDB, const QString& ID) : CTable(pDB, ID) {}

    void Copy(CData* pTarget) const override;
    void DropData(CBinOStream& out, int depth) const override;
    // u8 2; the table record; u8 diversity flag.
    void Write(CBinOStream& out) const override;
    // Versions 1 (no flag) and 2; the active flag is false after reading.
    bool Read(CBinIStream& in) override;

    // Deep copy into the target table: the table's own fields (diversity flags false with reset),
    // then every module, depth first, as a new object of the same class and ID under the copy of
    // its parent; a hub keeps its default content. Modules are copied only into a project database.
    void CopyTo(CTableHM& target, bool reset) const;

    // Numbers the measuring-data records under the table (a table or module) that have none,
    // with this table's counters; nothing without the instrument exchange.
    void NumberMeasuringData(CTable* pTree);
    // Exports the modules of this table into an exchange database's network table with the
    // fluid; false when nothing was exported (always without the instrument exchange).
    bool ExportToHMX(CTable& target, const CWaterChar& fluid);

    // A diversity is applied when a module (one holding child circuits) carries a factor below
    // 1 other than -1 (none). Both walk the table given, or this one for null, depth first.
    bool IsDiversityApplied(const CTable* pTable = nullptr) const;
    // The modules that carry such a factor, in walk order; factor: the last one's, 1 when none.
    void GetDiversityModules(const CTable* pTable, std::vector<CHydroModBase*>* pModules, double* pFactor) const;

    // The modules that head a diversity, walking the level-0 module (each top-level module for
    // null) depth first: a module with a factor becomes pending and is taken, with its factor,
    // at the first module without factor below it, at a module without children or on the way
    // back up. False for a module not at level 0.
    bool GetDiversityModules(CHydroModBase* pModule, std::vector<CHydroModBase*>& modules, double& factor) const;

    bool IsDiversityExist() const { return m_fDiversityExist; }
    void SetDiversityExist(bool b);
    bool IsDiversityActive() const { return m_fDiversityActive; }
    void SetDiversityActive(bool b) { m_fDiversityActive = b; }
    // The next numbers given to missing measuring data: the first counter for flagged records,
    // the second for the kinds that need one. Not stored.
    int GetMeasDateCounter() const { return m_iMeasDateCounter; }
    int GetBalDateCounter() const { return m_iBalDateCounter; }
    void SetMeasDateCounter(int n) { m_iMeasDateCounter = n; }
    void SetBalDateCounter(int n) { m_iBalDateCounter = n; }

    // The network computation's map of the sub-networks of one run, in computation order: key
    // Level x 10000 + Pos for injection circuits, the root last under kRootKey. Equal keys keep
    // their insertion order: two injection circuits at the same level and position under
    // different modules are both computed. Not stored; rebuilt by every run and left filled.
    static constexpr int kRootKey = 2147483647;
    using ComputeMap = std::multimap<int, CHydroModBase*>;
    const ComputeMap& GetComputeMap() const { return m_mapModules; }
    void ClearComputeMap() { m_mapModules.clear(); }
    void AddToComputeMap(int key, CHydroModBase* pModule);
    // Adds every injection circuit of the tree (a table or a module), walking its children
    // recursively; only children with the module flag are looked at and descended into.
    void CollectInjectionCircuits(CTable* pTree);
    // Whether the module's sub-tree may be computed (the network computation keeps it as the
    // module's branch flag): for a circuit, its category's second value is 0 (or it has no
    // category); for a module, false when its category's first value is 1 without injection
    // flag, else false at the first child (through child modules that do not inject) whose
    // category's first value is 1, true when none.
    static bool IsSubtreeComputable(CHydroModBase* pModule);

private:
    ComputeMap m_mapModules;
    int m_iMeasDateCounter = 1;
    int m_iBalDateCounter = 1;
    bool m_fDiversityExist = false;
    bool m_fDiversityActive = false;
};

// The shared record of the three instrument tables: u8 1; the table record.
class CInstrumentTable : public CTable {
public:
    CInstrumentTable(CDataBase* pDB, const QString& ID) : CTable(pDB, ID) {}

    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
};

// The statistics of an exchange file's network: total flow (m3/s) and four counters, each
// saturating at 65535.
struct PlantStats {
    double dTotalFlow = 0.0;
    quint16 usModules = 0;
    quint16 usBalancedModules = 0;
    quint16 usMeasuredCircuits = 0;
    quint16 usMeasuredWithState = 0;
    static void Count(quint16& counter) { counter = counter == 0xFFFF ? counter : quint16(counter + 1); }
};
// u8 1; u16 measured with state, balanced modules, modules, measured circuits; f64 total flow.
void WritePlantStats(CBinOStream& out, const PlantStats& stats);
// False for another version or a short record; the record then as it was.
bool ReadPlantStats(CBinIStream& in, PlantStats& stats);

// The quick-measurement days: key the measurement time (s), value its quantity flags.
using QMDayMap = std::map<qint32, qint16>;
// u8 1; u16 count; per entry i32 key, i16 value. The reader fails on a count beyond the bytes.
void WriteQMDays(CBinOStream& out, const QMDayMap& days);
bool ReadQMDays(CBinIStream& in, QMDayMap& days);

// One logging of an exchange file: mode, name (at most 40 characters), samples, start (s since
// 1970), interval (s).
struct SLogInfo {
    static constexpr int kMaxName = 40;
    qint32 iMode = 0;
    QString strName;
    qint32 iCount = 0;
    qint32 iStart = 0;
    quint16 usInterval = 0;
    bool operator==(const SLogInfo& o) const = default;
};
// u8 1; i32 count; per entry i32 mode, text name, i32 count, i32 start, i16 interval. The reader
// fails on a negative count, a count beyond the bytes or a name over 40 characters.
void WriteLogInfoVector(CBinOStream& out, const std::vector<SLogInfo>& logs);
bool ReadLogInfoVector(CBinIStream& in, std::vector<SLogInfo>& logs);

class CDS_LogTable : public CInstrumentTable {
    TV_DECLARE_CLASS(CDS_LogTable)
public:
    CDS_LogTable(CDataBase* pDB, const QString& ID) : CInstrumentTable(pDB, ID) {}
    // One entry per logging child in table order (through the instrument hooks).
    std::vector<SLogInfo> CollectLogInfo();
    void WriteLogInfo(CBinOStream& out) { WriteLogInfoVector(out, CollectLogInfo()); }
    // The first newer-instrument logging child with the log's name (first 23 characters) and
    // start time, of those not in skip; false (found untouched) when there is none.
    bool FindLogData(const CLog& log, IDPTR& found, const QSet<const CData*>& skip = {}) const;
};

class CDS_QMTable : public CInstrumentTable {
    TV_DECLARE_CLASS(CDS_QMTable)
public:
    CDS_QMTable(CDataBase* pDB, const QString& ID) : CInstrumentTable(pDB, ID) {}
    // Per quick measurement: key = its location-1 measurement time through local time and back;
    // the first measurement of a key gives the flags.
    QMDayMap CollectQMDays();
    void WriteQMDays(CBinOStream& out) { ::WriteQMDays(out, CollectQMDays()); }
};

class CDS_HMXTable : public CInstrumentTable {
    TV_DECLARE_CLASS(CDS_HMXTable)
public:
    CDS_HMXTable(CDataBase* pDB, const QString& ID) : CInstrumentTable(pDB, ID) {}

    // Not stored: the next numbers given to a missing measurement date and balancing date.
    int GetMeasDateCounter() const { return m_iMeasDateCounter; }
    int GetBalDateCounter() const { return m_iBalDateCounter; }
    void SetMeasDateCounter(int n) { m_iMeasDateCounter = n; }
    void SetBalDateCounter(int n) { m_iBalDateCounter = n; }

    // Adds the statistics of the tree (this table or a module) into the record.
    void ComputePlantStats(CTable& tree, PlantStats& stats);
    // The statistics of this table's tree from zero, written.
    void WritePlantStats(CBinOStream& out);

private:
    int m_iMeasDateCounter = 1;
    int m_iBalDateCounter = 1;
};

// What the project data store asks of the instrument exchange's classes (modules, their
// measuring data, the instrument modules of quick measurements). The defaults do nothing.
class CInstrumentHooks {
public:
    virtual ~CInstrumentHooks() = default;
    // Numbers the measuring data of every module under the tree with the table's counters.
    virtual void NumberMeasuringData(CTableHM& table, CTable& tree) { (void)table, (void)tree; }
    // A quick measurement (an instrument module of QUICKMEAS_TAB): when its record at location 1
    // is a measurement without number, gives it the number and answers true; clears the record's
    // pending flag (marking the database modified). False for anything else.
    virtual bool NumberQuickMeasurement(CData& quickMeasurement, int number)
    {
        (void)quickMeasurement, (void)number;
        return false;
    }
    // Exports the project's network into the exchange database's network with the fluid; false
    // when nothing was exported.
    virtual bool ExportToHMX(CTableHM& piping, CTable& target, const CWaterChar& fluid)
    {
        (void)piping, (void)target, (void)fluid;
        return false;
    }
    // Adds the statistics of the instrument modules under the tree into the record.
    virtual void AddPlantStats(CTable& tree, PlantStats& stats) { (void)tree, (void)stats; }
    // A quick measurement's location-1 measurement time and flags; false for anything else.
    virtual bool GetQuickMeasDay(const CData& object, qint32& date, qint32& flags)
    {
        (void)object, (void)date, (void)flags;
        return false;
    }
    // A logging's entry of the plant summary; false for anything else.
    virtual bool GetLogInfo(const CData& object, SLogInfo& info)
    {
        (void)object, (void)info;
        return false;
    }
};

// The installed hooks (defaults until installed); never null.
CInstrumentHooks& InstrumentHooks();
// Installs the instrument exchange's hooks; null restores the defaults. Not owned.
void SetInstrumentHooks(CInstrumentHooks* hooks);
