#pragma once
// The project's module tables and the instrument tables: CTableHM (PIPING_TAB, TMPHUB_TAB,
// SELHUB_TAB), CDS_LogTable (logged data), CDS_QMTable (quick measurements) and CDS_HMXTable (the
// instrument's network). Each record is a version byte, the table record and its own fields; the
// version byte is stored only in databases of version above 400 (version 1 is taken below).
// The walks over modules and measurement records belong to the instrument exchange, which
// installs them as CInstrumentHooks; until then they do nothing.

#include "core/table.h"

#include <map>
#include <vector>

class CHydroModBase;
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
    // Level x 10000 + Pos for injection circuits, the root last under kRootKey; equal keys keep
    // their insertion order. Not stored; rebuilt by every run and left filled after it.
    static constexpr int kRootKey = 2147483647;
    using ComputeMap = std::multimap<int, CHydroModBase*>;
    const ComputeMap& GetComputeMap() const { return m_ComputeMap; }
    void ClearComputeMap() { m_ComputeMap.clear(); }
    void AddToComputeMap(int key, CHydroModBase* pModule);
    // Adds, walking the module's children recursively (only children with the module flag are
    // looked at and descended into), every child module that is an injection circuit.
    void FillComputeMap(CHydroModBase* pModule);
    // The module's branch flag: for a circuit, its category's second value is 0 (or it has no
    // category); for a module, false when its category's first value is 1 without injection
    // flag, else false at the first child (through child modules that do not inject) whose
    // category's first value is 1, true when none.
    static bool ComputeBranchFlag(CHydroModBase* pModule);

private:
    ComputeMap m_ComputeMap;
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

class CDS_LogTable : public CInstrumentTable {
    TV_DECLARE_CLASS(CDS_LogTable)
public:
    CDS_LogTable(CDataBase* pDB, const QString& ID) : CInstrumentTable(pDB, ID) {}
};

class CDS_QMTable : public CInstrumentTable {
    TV_DECLARE_CLASS(CDS_QMTable)
public:
    CDS_QMTable(CDataBase* pDB, const QString& ID) : CInstrumentTable(pDB, ID) {}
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
};

// The installed hooks (defaults until installed); never null.
CInstrumentHooks& InstrumentHooks();
// Installs the instrument exchange's hooks; null restores the defaults. Not owned.
void SetInstrumentHooks(CInstrumentHooks* hooks);
