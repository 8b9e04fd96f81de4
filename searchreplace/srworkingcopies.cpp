/*
 * Keeps one copy per match in a table of its own and finds it again through the ID noted in
 * m_mapCopies. Open must succeed before CopyRecord or CopyHydroMod, since both refuse unless the
 * table found by ID is the very one Open stored in m_pTable. Find and Close make the same
 * comparison, so a table that was deleted or replaced elsewhere is neither read nor emptied.
 */
#include "searchreplace/srworkingcopies.h"

#include "core/database.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"

CSRWorkingCopies::CSRWorkingCopies(CDataBase* pDB, const QString& tableID) : m_pDB(pDB), m_TableID(tableID) {}

CSRWorkingCopies::~CSRWorkingCopies() { Close(); }

CTable* CSRWorkingCopies::Table() const
{
    // Looked up afresh at each call, so m_pTable is only compared until the database confirms it;
    // the cast gives null when the ID belongs to another kind of object.
    return m_pDB ? dynamic_cast<CTable*>(m_pDB->Get(m_TableID).MP) : nullptr;
}

bool CSRWorkingCopies::Open()
{
    Close();
    if (!m_pDB || !m_pDB->GetpRootTable())
        return false;
    if (CTable* existing = Table()) {
        // A table left by an earlier run: its copies go with their entries.
        std::vector<CData*> orphans;
        // The children are collected first because RemoveAll leaves nothing to walk through.
        for (int i = 0; i < existing->GetChildren().GetCount(); ++i)
            orphans.push_back(existing->GetChildren().At(i));
        existing->RemoveAll();
        for (CData* p : orphans)
            m_pDB->DeleteTree(p, true);
        m_pTable = existing;
        return true;
    }
    IDPTR ref;
    if (!m_pDB->CreateObject(ref, QStringLiteral("CTable"), m_TableID) || !ref.MP)
        return false;
    if (!m_pDB->GetpRootTable()->Insert(ref, true)) {
        // No table took the object, so it is deleted here or it would stay in the database.
        m_pDB->DeleteObject(ref, true);
        return false;
    }
    m_pTable = static_cast<CTable*>(ref.MP);
    return true;
}

bool CSRWorkingCopies::Keep(const CData* match, CData* copy)
{
    if (!copy)
        return false;
    // A second copy for the same match replaces the entry; the earlier copy stays in the table
    // until Close.
    m_mapCopies[match] = copy->GetID();
    return true;
}

CData* CSRWorkingCopies::CopyRecord(const CData* match)
{
    CTable* table = Table();
    if (!match || !table || table != m_pTable)
        return nullptr;
    IDPTR ref;
    if (!m_pDB->CreateObject(ref, match->GetClassName()) || !ref.MP)
        return nullptr;
    if (!table->Insert(ref, true)) {
        m_pDB->DeleteObject(ref, true);
        return nullptr;
    }
    match->Copy(ref.MP);
    return Keep(match, ref.MP) ? ref.MP : nullptr;
}

CDS_HydroMod* CSRWorkingCopies::CopyHydroMod(CDS_HydroMod* match)
{
    CTable* table = Table();
    auto* project = dynamic_cast<CKelDatastruct*>(m_pDB);
    if (!match || !table || table != m_pTable || !project)
        return nullptr;
    const IDPTR ref = project->CopyHydroMod(match, table, true);
    auto* copy = dynamic_cast<CDS_HydroMod*>(ref.MP);
    if (copy) {
        // The module copy leaves the components' data out; the picture needs the valve's.
        CHydroModBase::SCopyFlags flags;
        flags.copyName = false;
        match->CopyKindData(copy, flags);
    }
    return Keep(match, copy) ? copy : nullptr;
}

CData* CSRWorkingCopies::Find(const CData* match) const
{
    const auto it = m_mapCopies.find(match);
    if (it == m_mapCopies.end() || !m_pTable || Table() != m_pTable)
        return nullptr;
    // Only the table's own children are searched, so a copy moved elsewhere also reads as none.
    return m_pTable->GetChildren().Find(it->second).MP;
}

void CSRWorkingCopies::Close()
{
    CTable* table = Table();
    if (table && table == m_pTable) {
        std::vector<CData*> copies;
        for (int i = 0; i < table->GetChildren().GetCount(); ++i)
            copies.push_back(table->GetChildren().At(i));
        table->RemoveAll();
        for (CData* p : copies)
            m_pDB->DeleteTree(p, true);
        // Out of the root table first: that entry is the table's only owner.
        IDPTR ref = table->GetIDPtr();
        if (CTable* owner = table->GetOwnerTable())
            owner->Remove(ref);
        m_pDB->DeleteObject(ref, false);
    }
    m_pTable = nullptr;
    // The entries go even when the table was not found, as their IDs then lead nowhere.
    m_mapCopies.clear();
}
