/*
 * Stores one chosen pipe with its computed values and restores it from a project stream. The pipe
 * is written by ID alone, so reading has to find it again in the user pipe database. If that
 * fails, the ID is kept and the project database is told that a pipe series is missing, and
 * GetpPipe can succeed later without another read.
 */
#include "project/selectpipe.h"

#include "catalogue/pipe.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/readreport.h"
#include "project/datastruct.h"

void CSelectPipe::Clean()
{
    PipeIDPtr.Clear();
    LinDp = 0;
    LinDpFlag = false;
    U = 0;
    UFlag = false;
    TpFlag = false;
}

void CSelectPipe::Copy(const CSelectPipe& other)
{
    PipeIDPtr = other.PipeIDPtr;
    LinDp = other.LinDp;
    LinDpFlag = other.LinDpFlag;
    U = other.U;
    UFlag = other.UFlag;
    TpFlag = other.TpFlag;
}

// The lookup goes by ID and database and ignores the stored object pointer, so a pipe added after
// reading is found.
CDB_Pipe* CSelectPipe::GetpPipe() const { return dynamic_cast<CDB_Pipe*>(FollowRef(PipeIDPtr.ID, PipeIDPtr.DB).MP); }

void CSelectPipe::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteBinString(out, PipeIDPtr.ID);
    out.WriteDouble(LinDp);
    out.WriteU8(LinDpFlag ? 1 : 0);
    out.WriteDouble(U);
    out.WriteU8(UFlag ? 1 : 0);
    out.WriteU8(TpFlag ? 1 : 0);
}

bool CSelectPipe::Read(CBinIStream& in, CDataBase* pProjectDB)
{
    // Every version wrote the same record, so the version byte is not looked at.
    quint8 version = 0;
    QString ID;
    double linDp = 0, u = 0;
    quint8 linDpFlag = 0, uFlag = 0, tpFlag = 0;
    if (!in.ReadU8(version) || !ReadBinCString(in, ID))
        return false;
    // Tested apart from the short stream so that it gets its own message, which quotes at most 40
    // characters of the ID.
    if (ID.size() > kMaxIDLength) {
        in.Report().Add(0, QStringLiteral("pipe of a selection: the pipe ID \"%1\" is longer than %2 characters")
                               .arg(ID.left(40)).arg(kMaxIDLength),
                        EReadSeverity::Error);
        return false;
    }
    if (!in.ReadDouble(linDp) || !in.ReadU8(linDpFlag) || !in.ReadDouble(u) || !in.ReadU8(uFlag) || !in.ReadU8(tpFlag))
        return false;

    if (!ID.isEmpty()) {
        CDataBase* pPipes = GetUserPipeDatabase();
        // Without a user pipe database the null reference stands in, and the pipe counts as not
        // found.
        const IDPTR& found = pPipes ? pPipes->GetIndex().Find(ID) : _NULL_IDPTR;
        if (found.MP) {
            PipeIDPtr = found;
        } else {
            // Kept unresolved so that it names the pipe once the project's own series are in.
            PipeIDPtr.SetID(ID);
            // GetpPipe searches this database, so it must be set even though the pipe is not there
            // yet.
            PipeIDPtr.DB = pPipes;
            auto* project = dynamic_cast<CKelDatastruct*>(pProjectDB ? pProjectDB : GetProjectDatabase());
            if (project)
                project->SetMissingPipeSeries(true);
        }
    }
    LinDp = linDp;
    LinDpFlag = linDpFlag != 0;
    U = u;
    UFlag = uFlag != 0;
    TpFlag = tpFlag != 0;
    return true;
}
