/*
 * Ties the user pipe database to the free pipe table functions and adds a flag that blocks
 * writing, and the exchange file. Most members only settle what a null database means and then
 * call the free function of the same name. Export and import each work on a temporary
 * CPipeUserDatabase, so a file is built or checked apart from this database's own contents.
 */
#include "app/pipeuserdb.h"

#include "catalogue/values.h"
#include "core/table.h"
#include "project/pipetable.h"

// "Tarvello échange tubés": 22 characters, two of them accented.
const QString CPipeUserDatabase::kValidityMarker = QStringLiteral("Tarvello \u00E9change tub\u00E9s");

namespace {
const QString kValidityID = QStringLiteral("VALIDITY");
}

bool CPipeUserDatabase::Write(CBinOStream& out)
{
    if (!m_bSaveAllowed)
        return false;
    return CDataBase::Write(out);
}

bool CPipeUserDatabase::Read(CBinIStream& in)
{
    // Set before the read, so saving is allowed again even if reading fails.
    m_bSaveAllowed = true;
    return CDataBase::Read(in);
}

// The leading :: is needed, since the plain name would mean the member itself.
CTable* CPipeUserDatabase::GetPipeTable(CDataBase* pDB, bool create) { return ::GetPipeTable(pDB ? pDB : this, create); }

void CPipeUserDatabase::CopyPipeTable(CDataBase* pSource, bool userSeriesOnly)
{
    if (pSource)
        ::CopyPipeTable(this, pSource, userSeriesOnly);
}

void CPipeUserDatabase::CopyPipeSeriesOf(CDataBase* pTarget, bool userSeriesOnly)
{
    if (!pTarget)
        return;
    // Creates this database's PIPE_TAB if it is missing, before it serves as the source.
    GetPipeTable(nullptr, true);
    ::CopyPipeTable(pTarget, this, userSeriesOnly);
}

void CPipeUserDatabase::DeletePipeTable(CDataBase* pDB) { ::DeletePipeTable(pDB ? pDB : this); }

void CPipeUserDatabase::ResolvePipeTable(CDataBase* pDB) { ::ResolvePipeTable(pDB ? pDB : this); }

void CPipeUserDatabase::RemoveFixedSeries() { ::RemoveFixedSeries(this); }

void CPipeUserDatabase::CopySeries(CTable* pSource, CTable* pTarget, bool userSeriesOnly)
{
    ::CopySeries(pSource, pTarget, userSeriesOnly);
}

void CPipeUserDatabase::CopyPipes(CTable* pSource, CTable* pTarget) { ::CopyPipes(pSource, pTarget); }

bool CPipeUserDatabase::HasConflictingIDs(CDataBase* pOther) { return pOther && ::HasConflictingIDs(this, pOther); }

void CPipeUserDatabase::BuildExchangeFile(CDataBase* pSource)
{
    IDPTR ref;
    if (GetpRootTable() && CreateObject(ref, QStringLiteral("CDB_String"), kValidityID)) {
        static_cast<CDB_String*>(ref.MP)->SetString(kValidityMarker);
        // A marker that the root table does not take in is deleted again here.
        if (!GetpRootTable()->Insert(ref, true))
            DeleteObject(ref, true);
    }
    CopyPipeTable(pSource, true);
    ResolvePipeTable(nullptr);
}

bool CPipeUserDatabase::IsValidExchangeFile()
{
    CTable* root = GetpRootTable();
    const auto* marker = root ? dynamic_cast<const CDB_String*>(root->Get(kValidityID)) : nullptr;
    return marker && marker->GetStoredText() == kValidityMarker;
}

bool CPipeUserDatabase::ExportExchangeFile(const QString& path)
{
    CPipeUserDatabase exchange;
    exchange.BuildExchangeFile(this);
    return exchange.SaveFile(path);
}

int CPipeUserDatabase::ImportExchangeFile(const QString& path)
{
    CPipeUserDatabase exchange;
    // An unreadable or foreign file has no marker.
    if (!exchange.LoadFile(path) || !exchange.IsValidExchangeFile())
        return kIdsNotExchangeFile;
    if (HasConflictingIDs(&exchange))
        return kIdsConflictingIDs;
    // Must follow the checks above, as it changes this database. No user series filter is needed,
    // because BuildExchangeFile already applied it.
    CopyPipeTable(&exchange, false);
    return 0;
}
