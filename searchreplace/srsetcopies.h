#pragma once
// The working copies of the set replacement window: one copy per match, kept in a named table of
// the project database's root, found again by the match it pictures (never by its index, so a
// match that got no copy shifts nothing). The copies and their table go when the store does.
//
// Invariant: every copy is a child of the store's table and the map holds only those copies;
// the caller's objects are never touched. GUI thread only.

#include <QString>

#include <map>

class CData;
class CDataBase;
class CDS_HydroMod;
class CDS_SSelCtrl;
class CTable;

class CSRSetCopies {
public:
    // The table with the fixed ID in the project database (not created yet).
    CSRSetCopies(CDataBase* pProject, const QString& tableID);
    // Deletes every copy and the table.
    ~CSRSetCopies();
    CSRSetCopies(const CSRSetCopies&) = delete;
    CSRSetCopies& operator=(const CSRSetCopies&) = delete;

    // Finds the table (emptied) or creates it in the root table; false when it cannot be made or
    // inserted (nothing is left behind then).
    bool Open();
    // A copy of the circuit (without its children) or of the selection in the table; null, no
    // entry, when it cannot be made. Only CDS_SSelCv, CDS_SSelBCv and CDS_SSelPICv are copied.
    CDS_HydroMod* CopyCircuit(CDS_HydroMod* match);
    CDS_SSelCtrl* CopySelection(CDS_SSelCtrl* match);
    // The copy of the match; null when it has none.
    CData* Find(const void* match) const;
    int GetCount() const { return int(m_mapCopies.size()); }

private:
    CDataBase* m_pProject;
    QString m_TableID;
    CTable* m_pTable = nullptr;
    std::map<const void*, CData*> m_mapCopies;
};
