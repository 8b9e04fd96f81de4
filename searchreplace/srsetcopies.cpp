/*
 * Keeps working copies of matched circuits and selections in one project table and finds each
 * again by the address of its original. Open must succeed first, because both copy methods return
 * null without a table. Each successful copy enters the map, which serves Find and tells the
 * destructor what to delete before the table itself goes.
 */
#include "searchreplace/srsetcopies.h"

#include "core/database.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "project/sselctrl.h"

CSRSetCopies::CSRSetCopies(CDataBase* pProject, const QString& tableID) : m_pProject(pProject), m_TableID(tableID) {}

CSRSetCopies::~CSRSetCopies()
{
    if (!m_pProject)
        return;
    // Copies deleted with the table: left in the database they would be saved as orphans.
    for (auto& [match, copy] : m_mapCopies)
        m_pProject->DeleteTree(copy, true);
    m_mapCopies.clear();
    // Looked up again by ID instead of through m_pTable, so a table that no longer exists ends the
    // cleanup here.
    CTable* table = dynamic_cast<CTable*>(m_pProject->Get(m_TableID).MP);
    if (!table)
        return;
    table->RemoveAll();
    if (CTable* owner = table->GetOwnerTable())
        owner->Remove(table->GetIDPtr());
    IDPTR ref = table->GetIDPtr();
    m_pProject->DeleteObject(ref, false);
}

bool CSRSetCopies::Open()
{
    if (!m_pProject || !m_pProject->GetpRootTable())
        return false;
    if (auto* existing = dynamic_cast<CTable*>(m_pProject->Get(m_TableID).MP)) {
        existing->RemoveAll();
        m_pTable = existing;
        return true;
    }
    IDPTR ref;
    if (!m_pProject->CreateObject(ref, QStringLiteral("CTable"), m_TableID))
        return false;
    if (!m_pProject->GetpRootTable()->Insert(ref, true)) {
        m_pProject->DeleteObject(ref, true);
        return false;
    }
    m_pTable = static_cast<CTable*>(ref.MP);
    return true;
}

CDS_HydroMod* CSRSetCopies::CopyCircuit(CDS_HydroMod* match)
{
    auto* project = dynamic_cast<CKelDatastruct*>(m_pProject);
    if (!m_pTable || !project || !match)
        return nullptr;
    const IDPTR ref = project->CopyHydroMod(match, m_pTable, true);
    auto* copy = dynamic_cast<CDS_HydroMod*>(ref.MP);
    if (!copy || ref.ID.isEmpty())
        return nullptr;
    // The key is the address of the match, so copy each match once: a second call would replace
    // the entry, and the destructor would no longer reach the first copy through the map.
    m_mapCopies[match] = copy;
    return copy;
}

CDS_SSelCtrl* CSRSetCopies::CopySelection(CDS_SSelCtrl* match)
{
    if (!m_pTable || !match)
        return nullptr;
    // The name is compared exactly and then creates the new object, so Copy fills an object of the
    // match's own class.
    const QString cls = match->GetClassName();
    if (cls != QLatin1String("CDS_SSelCv") && cls != QLatin1String("CDS_SSelBCv") && cls != QLatin1String("CDS_SSelPICv"))
        return nullptr;
    IDPTR ref;
    if (!m_pProject->CreateObject(ref, cls))
        return nullptr;
    if (!m_pTable->Insert(ref, true)) {
        m_pProject->DeleteObject(ref, true);
        return nullptr;
    }
    auto* copy = dynamic_cast<CDS_SSelCtrl*>(ref.MP);
    if (!copy) {
        m_pProject->DeleteTree(ref.MP, true);
        return nullptr;
    }
    match->Copy(copy);
    m_mapCopies[match] = copy;
    return copy;
}

CData* CSRSetCopies::Find(const void* match) const
{
    const auto it = m_mapCopies.find(match);
    return it == m_mapCopies.end() ? nullptr : it->second;
}
