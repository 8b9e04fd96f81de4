/*
 * Keeps three sets of project texts as multi-string records, each led by a version byte that
 * ReadVersion checks before the multi-string reader sees the rest. The constructors fill the texts
 * first, so a new object has them before anything is read. The show-old-valves flag has no field
 * of its own in the record: it is derived from text 0, on reading as on setting.
 */
#include "project/persistdata.h"

#include "core/binstream.h"
#include "core/database.h"
#include "core/readreport.h"

namespace {
constexpr quint8 kVersion = 1;

// Takes the version byte off the stream, so on success the next read starts at the multi-string
// record. A stream too short gives false with no message from here; version 2, say, gives false
// and an error with class, ID and number.
bool ReadVersion(const CData& record, CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version == kVersion)
        return true;
    in.Report().Add(0, QStringLiteral("%1 %2: record version %3 is not one this program reads")
                           .arg(record.GetClassName(), record.GetID()).arg(version),
                    EReadSeverity::Error);
    return false;
}
} // namespace

TV_IMPLEMENT_CLASS(CDS_ProjectRef)
TV_IMPLEMENT_CLASS(CDS_UserRef)
TV_IMPLEMENT_CLASS(CDS_PersistData)

CDS_ProjectRef::CDS_ProjectRef(CDataBase* pDB, const QString& ID) : CDB_MultiString(pDB, ID)
{
    for (int i = 0; i < kTextCount; ++i)
        SetString(i, QString());
}

void CDS_ProjectRef::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteMultiStringRecord(out);
}

bool CDS_ProjectRef::Read(CBinIStream& in) { return ReadVersion(*this, in) && ReadMultiStringRecord(in); }

CDS_UserRef::CDS_UserRef(CDataBase* pDB, const QString& ID) : CDB_MultiString(pDB, ID)
{
    for (int i = 0; i < kTextCount; ++i)
        SetString(i, QString());
}

void CDS_UserRef::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteMultiStringRecord(out);
}

bool CDS_UserRef::Read(CBinIStream& in) { return ReadVersion(*this, in) && ReadMultiStringRecord(in); }

CDS_PersistData::CDS_PersistData(CDataBase* pDB, const QString& ID) : CDB_MultiString(pDB, ID)
{
    SetString(0, QStringLiteral("false"));
}

void CDS_PersistData::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteMultiStringRecord(out);
}

bool CDS_PersistData::Read(CBinIStream& in)
{
    if (!ReadVersion(*this, in) || !ReadMultiStringRecord(in))
        return false;
    // Reached only after both reads succeeded, so a failed read keeps the earlier flag.
    m_bShowOldValves = IsTrue(0);
    return true;
}

void CDS_PersistData::SetShowOldValves(int flag)
{
    // A flag other than 1 stores "false", so the flag keeps what the text will read back as.
    ReplaceString(0, flag == 1 ? QStringLiteral("true") : QStringLiteral("false"));
    m_bShowOldValves = flag == 1;
}

QString ProjectNameOf(CDataBase* project)
{
    auto* ref = project ? dynamic_cast<CDB_MultiString*>(project->Get(QStringLiteral("PROJECT_REF")).MP) : nullptr;
    return ref ? ref->GetString(0) : QString();
}
