/*
 * Creates, copies, compares and deletes the pipe series tables of databases. GetPipeTable is the
 * way in for the functions that take a database; a copy then goes down two levels, CopySeries
 * making the series and CopyPipes the pipes in them. Copied objects are created in the target
 * database, filled by Copy and only then inserted, and one that cannot be inserted is deleted
 * again.
 */
#include "project/pipetable.h"

#include "catalogue/pipe.h"
#include "core/database.h"
#include "core/table.h"

#include <QStringList>

namespace {
const QString kPipeTab = QStringLiteral("PIPE_TAB");
const QString kSeriesClass = QStringLiteral("CTable");
const QString kPipeClass = QStringLiteral("CDB_Pipe");

// The children of one class, collected first: a table's cursor is its own, and the walks below
// look into other tables (or delete) while they go.
template <typename T>
std::vector<T*> ChildrenOf(CTable* pTable, const QString& className)
{
    std::vector<T*> out;
    for (const IDPTR* p = &pTable->GetFirst(className); p->MP; p = &pTable->GetNext())
        if (T* t = dynamic_cast<T*>(p->MP))
            out.push_back(t);
    return out;
}
} // namespace

CTable* GetPipeTable(CDataBase* pDB, bool create)
{
    if (!pDB)
        return nullptr;
    const IDPTR& found = pDB->Get(kPipeTab);
    // The class name is compared before the static_cast; an object of another class under this ID
    // gives null and is not replaced, even with create set.
    if (found.MP)
        return found.MP->GetClassName() == kSeriesClass ? static_cast<CTable*>(found.MP) : nullptr;
    CTable* root = pDB->GetpRootTable();
    if (!create || !root)
        return nullptr;
    IDPTR ref;
    if (!pDB->CreateObject(ref, kSeriesClass, kPipeTab))
        return nullptr;
    auto* table = static_cast<CTable*>(ref.MP);
    table->SetName(QStringLiteral("Pipes"));
    // An object the root table does not take would stay in the database outside the table tree, so
    // it is deleted before null is returned.
    if (!root->Insert(ref, true)) {
        pDB->DeleteObject(ref, true);
        return nullptr;
    }
    return table;
}

bool IsFixedSeries(CTable* pSeries)
{
    const auto* first = pSeries ? dynamic_cast<const CDB_Pipe*>(pSeries->GetFirst(kPipeClass).MP) : nullptr;
    return first && first->IsFixed();
}

void CopyPipes(CTable* pSource, CTable* pTarget)
{
    if (!pSource || !pTarget || !pTarget->GetDB())
        return;
    CDataBase* db = pTarget->GetDB();
    for (CDB_Pipe* pipe : ChildrenOf<CDB_Pipe>(pSource, kPipeClass)) {
        IDPTR ref;
        // Creation fails for an ID the target database already has; the pipe there stays as it is
        // and the loop goes on.
        if (!db->CreateObject(ref, kPipeClass, pipe->GetID()))
            continue;
        pipe->Copy(ref.MP);
        if (!pTarget->Insert(ref, true)) {
            db->DeleteObject(ref, true);
            continue;
        }
        ref.MP->SetAvailable(true);
    }
}

void CopySeries(CTable* pSource, CTable* pTarget, bool userSeriesOnly)
{
    if (!pSource || !pTarget || !pTarget->GetDB())
        return;
    CDataBase* db = pTarget->GetDB();
    for (CTable* series : ChildrenOf<CTable>(pSource, kSeriesClass)) {
        if (userSeriesOnly && IsFixedSeries(series))
            continue;
        IDPTR ref;
        // Skipping here also skips the pipes of the series: a series already in the target gains
        // none from the source.
        if (!db->CreateObject(ref, kSeriesClass, series->GetID()))
            continue;
        series->Copy(ref.MP);
        if (!pTarget->Insert(ref, true)) {
            db->DeleteObject(ref, true);
            continue;
        }
        CopyPipes(series, static_cast<CTable*>(ref.MP));
    }
}

void CopyPipeTable(CDataBase* pTarget, CDataBase* pSource, bool userSeriesOnly)
{
    if (!pTarget || !pSource)
        return;
    CTable* source = GetPipeTable(pSource, false);
    if (!source)
        return;
    CopySeries(source, GetPipeTable(pTarget, true), userSeriesOnly);
}

void DeletePipeTable(CDataBase* pDB)
{
    if (CTable* table = GetPipeTable(pDB, false))
        pDB->DeleteTree(table, true);
}

void ResolvePipeTable(CDataBase* pDB)
{
    CTable* table = GetPipeTable(pDB, true);
    if (!table)
        return;
    // The order matters: the references to the series are resolved first, so that ChildrenOf can
    // find the series.
    table->ResolvePending();
    for (CTable* series : ChildrenOf<CTable>(table, kSeriesClass))
        series->ResolvePending();
}

void RemoveFixedSeries(CDataBase* pDB)
{
    CTable* table = GetPipeTable(pDB, true);
    if (!table)
        return;
    for (CTable* series : ChildrenOf<CTable>(table, kSeriesClass))
        if (IsFixedSeries(series))
            pDB->DeleteTree(series, true);
}

bool HasConflictingIDs(CDataBase* pUser, CDataBase* pOther)
{
    CTable* own = GetPipeTable(pUser, true);
    CTable* other = GetPipeTable(pOther, true);
    if (!own || !other)
        return false;
    const std::vector<CTable*> otherSeries = ChildrenOf<CTable>(other, kSeriesClass);
    for (CTable* series : ChildrenOf<CTable>(own, kSeriesClass)) {
        // A series is looked up in the other table itself, a pipe in each of its series. One match
        // ends the search.
        if (other->Get(series->GetID()))
            return true;
        for (CDB_Pipe* pipe : ChildrenOf<CDB_Pipe>(series, kPipeClass)) {
            for (CTable* s : otherSeries)
                if (s->Get(pipe->GetID()))
                    return true;
        }
    }
    return false;
}
