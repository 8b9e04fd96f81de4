/*
 * Stores a plant summary as one versioned record and reads it back: texts, header, parameter, then
 * three sections in fixed order. Write computes the sections from the database's tables for the ID
 * PLANT_INFO and otherwise takes the object's own members; Read fills those members in both cases.
 * Fields are found by position, so Write and Read must change together.
 */
#include "instruments/exchange/plantx.h"

#include "core/binstream.h"
#include "core/database.h"

#include <cstring>

TV_IMPLEMENT_CLASS(CDS_PlantX)

namespace {
// Null for no database, no such entry or an entry of another class; Write answers each of these
// with a 0 marker.
template <typename T>
T* Table(CDataBase* pDB, const char* id)
{
    return pDB ? dynamic_cast<T*>(pDB->Get(QString::fromLatin1(id)).MP) : nullptr;
}
} // namespace

void CDS_PlantX::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDB_MultiString::Write(out);
    out.WriteBytes(reinterpret_cast<const char*>(m_aucHeader.data()), kHeaderSize);
    out.WriteI32(m_iPlantParam);
    if (GetID() != QLatin1String("PLANT_INFO")) {
        out.WriteI32(kMarker);
        WriteQMDays(out, m_mapQMDays);
        out.WriteI32(kMarker);
        WritePlantStats(out, m_PlantStats);
        out.WriteI32(kMarker);
        WriteLogInfoVector(out, m_vecLogInfo);
        return;
    }
    // The summary of its own file: the sections as its tables are now.
    CDataBase* db = GetDB();
    if (auto* qm = Table<CDS_QMTable>(db, "QUICKMEAS_TAB")) {
        out.WriteI32(kMarker);
        qm->WriteQMDays(out);
    } else {
        out.WriteI32(0);
    }
    if (auto* piping = Table<CDS_HMXTable>(db, "PIPING_TAB")) {
        out.WriteI32(kMarker);
        piping->WritePlantStats(out);
    } else {
        out.WriteI32(0);
    }
    if (auto* logs = Table<CDS_LogTable>(db, "LOGGEDDATA_TAB")) {
        out.WriteI32(kMarker);
        logs->WriteLogInfo(out);
    } else {
        out.WriteI32(0);
    }
}

bool CDS_PlantX::ReadSections(CBinIStream& in, int version)
{
    QMDayMap days;
    PlantStats stats;
    std::vector<SLogInfo> logs;
    // Versions 1 to 3 hold the three sections back to back, without markers.
    if (version < 4) {
        if (!ReadQMDays(in, days) || !ReadPlantStats(in, stats) || !ReadLogInfoVector(in, logs))
            return false;
    } else {
        qint32 marker = 0;
        if (!in.ReadI32(marker) || (marker == kMarker && !ReadQMDays(in, days)))
            return false;
        if (!in.ReadI32(marker) || (marker == kMarker && !ReadPlantStats(in, stats)))
            return false;
        // A writer may have stopped before the third marker.
        if (in.Remaining() >= 4) {
            if (!in.ReadI32(marker) || (marker == kMarker && !ReadLogInfoVector(in, logs)))
                return false;
        }
    }
    // Assigned only once the sections have all read, so a failure leaves these members as they
    // were. A section skipped by its marker clears its member, because its local is still empty.
    m_mapQMDays = std::move(days);
    m_PlantStats = stats;
    m_vecLogInfo = std::move(logs);
    return true;
}

bool CDS_PlantX::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion || !CDB_MultiString::Read(in))
        return false;
    std::array<quint8, kHeaderSize> header{};
    // Records before version 5 have no header; it stays all zero and GetFileName gives an empty
    // text.
    if (version >= 5 && !in.ReadBytes(reinterpret_cast<char*>(header.data()), kHeaderSize))
        return false;
    qint32 param = 0;
    if (!in.ReadI32(param) || !ReadSections(in, version))
        return false;
    m_aucHeader = header;
    m_iPlantParam = param;
    return true;
}

QString CDS_PlantX::GetFileName() const
{
    const auto* p = reinterpret_cast<const char*>(m_aucHeader.data());
    return QString::fromLatin1(p, qsizetype(strnlen(p, kHeaderSize)));
}

void CDS_PlantX::SetFileName(const QString& name)
{
    // The cut leaves room for the terminator: a 40-character name puts its zero at index 29, an
    // 8-character name at index 8 with bytes 9 to 29 untouched.
    const QByteArray bytes = name.toLatin1().left(kHeaderSize - 1);
    std::array<quint8, kHeaderSize> header = m_aucHeader;
    std::memcpy(header.data(), bytes.constData(), size_t(bytes.size()));
    header[size_t(bytes.size())] = 0;
    if (header != m_aucHeader) {
        m_aucHeader = header;
        if (GetDB())
            GetDB()->Modified();
    }
}
