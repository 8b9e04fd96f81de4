#pragma once
// The pictures of the matches of a replacement window before any change: one copy per match in a
// table of its own under the project's root table, found again by the match itself (never by
// position, so a match that got no copy leaves the others on their own records).
//
// Invariant: every copy lives in the table; Close (and the destructor) deletes the copies with the
// table, so nothing of the store is left in the project. The matches are not owned and never
// changed. GUI thread only.

#include <QString>

#include <map>

class CData;
class CDataBase;
class CDS_HydroMod;
class CTable;

class CSRWorkingCopies {
public:
    // The table's fixed ID in the database (not owned); nothing is made before Open.
    CSRWorkingCopies(CDataBase* pDB, const QString& tableID);
    ~CSRWorkingCopies();
    CSRWorkingCopies(const CSRWorkingCopies&) = delete;
    CSRWorkingCopies& operator=(const CSRWorkingCopies&) = delete;

    // Empties the table when it exists, else creates it under the root table; false, nothing
    // left behind, when it cannot be created or inserted.
    bool Open();
    // A copy of the record (same class, generated ID) in the table, kept for the match; null,
    // nothing kept, when it cannot be created or inserted or the store is not open.
    CData* CopyRecord(const CData* match);
    // A copy of the circuit without its children (the project's module copy), kept for the match;
    // null as CopyRecord.
    CDS_HydroMod* CopyHydroMod(CDS_HydroMod* match);
    // The copy kept for the match; null when it got none.
    CData* Find(const CData* match) const;
    template <class T>
    T* FindAs(const CData* match) const
    {
        return dynamic_cast<T*>(Find(match));
    }
    int GetCount() const { return int(m_mapCopies.size()); }
    bool IsOpen() const { return m_pTable != nullptr; }
    // Deletes every copy, then the table; the store is empty and closed afterwards.
    void Close();

private:
    CTable* Table() const;
    bool Keep(const CData* match, CData* copy);

    CDataBase* m_pDB;
    QString m_TableID;
    CTable* m_pTable = nullptr;
    // Match -> the ID of its copy (looked up again, so a copy deleted elsewhere reads as none).
    std::map<const CData*, QString> m_mapCopies;
};
