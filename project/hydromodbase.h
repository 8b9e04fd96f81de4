#pragma once
// What the project data store reads and writes of a hydronic module. The network model's
// CDS_HydroMod and its kinds derive from this: a module is a table of its sub-modules, answers
// true to CData::IsHydroMod, and every setter marks the module's database modified only when
// the value changes.

#include "core/table.h"

class CHydroModBase : public CTable {
public:
    // Longest name a module stores, in UTF-16 code units.
    static constexpr int kMaxHMName = 63;

    CHydroModBase(CDataBase* pDB, const QString& ID) : CTable(pDB, ID) {}

    bool IsHydroMod() const override { return true; }

    // The name; one starting with '*' is automatic. Longer names are cut to 63 units.
    virtual QString GetHMName() const = 0;
    virtual void SetHMName(const QString& name) = 0;
    // Depth: 0 under a module table (PIPING_TAB, the hub tables), the parent's + 1 below.
    virtual int GetLevel() const = 0;
    virtual void SetLevel(int level) = 0;
    // The project-wide identifier; 0 = none.
    virtual quint16 GetUid() const = 0;
    virtual void SetUid(quint16 uid) = 0;
    // 1-based position among the siblings.
    virtual int GetPos() const = 0;
    virtual void SetPos(int pos) = 0;
    // The module holds sub-modules (bModule); only such modules are descended into.
    virtual bool IsaModule() const = 0;
    // The older instrument's valve type and size texts (at most 15 units each).
    virtual QString GetKordelType() const = 0;
    virtual void SetKordelType(const QString& text) = 0;
    virtual QString GetKordelSize() const = 0;
    virtual void SetKordelSize(const QString& text) = 0;
};

// The object as a module: null unless its module test answers true.
inline CHydroModBase* AsHydroMod(CData* p)
{
    return p && p->IsHydroMod() ? dynamic_cast<CHydroModBase*>(p) : nullptr;
}
