#pragma once
// Product sets: two catalogue products sold together as one article (a control valve with its
// actuator, a controller with its measuring valve), kept in set tables and found by the pair.

#include "catalogue/thing.h"
#include "core/database.h"
#include "core/table.h"

#include <QString>
#include <set>

class CFieldTab;

class CDB_Set : public CDB_Thing {
    TV_DECLARE_CLASS(CDB_Set)
public:
    CDB_Set(CDataBase* pDB, const QString& ID);
    ~CDB_Set() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    QString GetArtNum(bool plain = false) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    void ApplyFilterFlags(CFieldTab* pTab, const QString& line) override;
    bool SetKeyValue(const QString& line) override;

    QString GetReference() const { return m_Reference; }
    QString GetNameCopy() const { return m_Name; }
    QString GetParameter() const { return m_Parameter; }
    // The references live in the product catalogue, whatever database holds the set.
    IDPTR GetFirstIDPtr() const { return FollowRef(m_FirstID.ID, GetCatalogueDatabase()); }
    IDPTR GetSecondIDPtr() const { return FollowRef(m_SecondID.ID, GetCatalogueDatabase()); }
    IDPTR GetAccessoryTableIDPtr() const { return FollowRef(m_AccGroupID.ID, GetCatalogueDatabase()); }

private:

    QString m_Reference;
    QString m_Name;
    mutable IDPTR m_FirstID;
    mutable IDPTR m_SecondID;
    mutable IDPTR m_AccGroupID;
    QString m_Parameter;
};

class CTableSet : public CTable {
    TV_DECLARE_CLASS(CTableSet)
public:
    CTableSet(CDataBase* pDB, const QString& ID);
    ~CTableSet() override;

    // An empty ID matches any product; only available sets match.
    int FindSets(std::set<CDB_Set*>& out, const QString& firstID, const QString& secondID) const;
    // The first matching set in ID order, null without one.
    CDB_Set* FindSet(const QString& firstID, const QString& secondID) const;

private:
    static bool Matches(CDB_Set* pSet, const QString& firstID, const QString& secondID);
};
