/*
 * Copies, stores and reloads a radiator-set selection on top of what CDS_SSel does for its own
 * part. Copy, Write and Read each start with the base class and then go through the same own
 * fields, so a new field has to enter all three, and Write and Read at the same place in the
 * stream. Write puts out kVersion only, while Read also takes the earlier forms and branches on
 * the version byte.
 */
#include "project/sselradset.h"

#include "core/binstream.h"
#include "project/selref.h"

TV_IMPLEMENT_CLASS(CDS_SSelRadSet)

CDS_SSelRadSet::CDS_SSelRadSet(CDataBase* pDB, const QString& ID) : CDS_SSel(pDB, ID) { m_iSelectionKind = 5; }

void CDS_SSelRadSet::GetRadInfos(RadInfos* pDest) const
{
    if (pDest)
        *pDest = m_RadInfos;
}

void CDS_SSelRadSet::SetRadInfos(const RadInfos* pSource)
{
    if (pSource)
        m_RadInfos = *pSource;
}

// References and the insert name go through the target's setters, most plain values straight into
// its members. The source side uses the members themselves, not the getters, which go through
// GetIDPtr.
void CDS_SSelRadSet::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SSelRadSet*>(pTarget);
    if (!t)
        return;
    CDS_SSel::Copy(t);
    t->SetRVFamilyIDPtr(m_RVFamilyIDPtr);
    t->SetRVVersionIDPtr(m_RVVersionIDPtr);
    t->SetRVConnectIDPtr(m_RVConnectIDPtr);
    t->m_RadInfos = m_RadInfos;
    t->m_iRVMode = m_iRVMode;
    t->m_iActuatorType = m_iActuatorType;
    t->m_iRadValveType = m_iRadValveType;
    t->SetInsertName(m_InsertName);
    t->m_bInsertInKv = m_bInsertInKv;
    t->m_dInsertKv = m_dInsertKv;
    t->SetActrTypeIDPtr(m_ActrTypeIDPtr);
    t->SetActrFamilyIDPtr(m_ActrFamilyIDPtr);
    t->SetActrVersionIDPtr(m_ActrVersionIDPtr);
    t->SetActuatorIDPtr(m_ActuatorIDPtr);
    t->m_ActrAccessoryList.Remove(-1);
    m_ActrAccessoryList.CopyTo(t->m_ActrAccessoryList);
    t->m_dSupplyValveDp = m_dSupplyValveDp;
    t->SetReturnValveIDPtr(m_ReturnValveIDPtr);
    t->m_RVAccessoryList.Remove(-1);
    m_RVAccessoryList.CopyTo(t->m_RVAccessoryList);
    t->m_dReturnValveSetting = m_dReturnValveSetting;
    t->m_dReturnValveDp = m_dReturnValveDp;
}

// Of each reference only the ID is stored. The three m_RV choices go out as family, connection,
// version, which is neither the member order nor that of Copy; Read depends on this sequence, as
// nothing in the stream names a field.
void CDS_SSelRadSet::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDS_SSel::Write(out);
    WriteBinString(out, m_RVFamilyIDPtr.ID);
    WriteBinString(out, m_RVConnectIDPtr.ID);
    WriteBinString(out, m_RVVersionIDPtr.ID);
    m_RadInfos.Write(out);
    out.WriteI32(m_iRVMode);
    out.WriteI32(m_iActuatorType);
    out.WriteI32(m_iRadValveType);
    WriteBinString(out, m_InsertName);
    out.WriteU8(m_bInsertInKv ? 1 : 0);
    out.WriteDouble(m_dInsertKv);
    WriteBinString(out, m_ActrTypeIDPtr.ID);
    WriteBinString(out, m_ActrFamilyIDPtr.ID);
    WriteBinString(out, m_ActrVersionIDPtr.ID);
    WriteBinString(out, m_ActuatorIDPtr.ID);
    m_ActrAccessoryList.Write(out);
    out.WriteDouble(m_dSupplyValveDp);
    WriteBinString(out, m_ReturnValveIDPtr.ID);
    m_RVAccessoryList.Write(out);
    out.WriteDouble(m_dReturnValveSetting);
    out.WriteDouble(m_dReturnValveDp);
}

// References and lists are read straight into the members, plain values into locals first. After
// false the record can therefore hold new references beside old plain values.
bool CDS_SSelRadSet::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion)
        return RefuseVersion(in, version);
    if (!CDS_SSel::Read(in) || !ReadIDInto(in, m_RVFamilyIDPtr) || !ReadIDInto(in, m_RVConnectIDPtr) || !ReadIDInto(in, m_RVVersionIDPtr))
        return false;
    if (!m_RadInfos.Read(in))
        return selref::RefusePart(in, *this, "the radiator block");
    qint32 rvMode = 0, actuatorType = 0, radValveType = 0;
    if (!in.ReadI32(rvMode) || !in.ReadI32(actuatorType))
        return false;
    if (version >= 3) {
        if (!in.ReadI32(radValveType))
            return false;
    } else {
        // The byte still has to be consumed, or the insert name would be read one byte too early.
        quint8 dropped = 0; // the older byte-sized type is not carried over
        if (!in.ReadU8(dropped))
            return false;
    }
    QString insertName;
    // The limit is enforced while reading, so the name can be assigned below without the cutting
    // setter.
    if (!ReadBinString(in, insertName, kMaxInsertName))
        return selref::RefusePart(in, *this, "the insert name");
    quint8 insertInKv = 0;
    double insertKv = 0, supplyDp = 0, rvSetting = 0, rvDp = 0;
    if (!in.ReadU8(insertInKv) || !in.ReadDouble(insertKv))
        return false;
    if (!ReadIDInto(in, m_ActrTypeIDPtr) || !ReadIDInto(in, m_ActrFamilyIDPtr) || !ReadIDInto(in, m_ActrVersionIDPtr) || !ReadIDInto(in, m_ActuatorIDPtr))
        return false;
    const bool listVersion = version >= 2;
    if (!m_ActrAccessoryList.Read(in, listVersion))
        return selref::RefusePart(in, *this, "the actuator's accessory list");
    if (!in.ReadDouble(supplyDp) || !ReadIDInto(in, m_ReturnValveIDPtr))
        return false;
    if (!m_RVAccessoryList.Read(in, listVersion))
        return selref::RefusePart(in, *this, "the return valve's accessory list");
    if (!in.ReadDouble(rvSetting) || !in.ReadDouble(rvDp))
        return false;
    // Reached only when every part has been read. A version 1 or 2 record gets radiator valve type
    // 0 here.
    m_iRVMode = rvMode;
    m_iActuatorType = actuatorType;
    m_iRadValveType = radValveType;
    m_InsertName = insertName;
    m_bInsertInKv = insertInKv != 0;
    m_dInsertKv = insertKv;
    m_dSupplyValveDp = supplyDp;
    m_dReturnValveSetting = rvSetting;
    m_dReturnValveDp = rvDp;
    return true;
}
