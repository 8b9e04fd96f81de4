/*
 * Keeps the valve selections that also have an actuator: a shared part holds the actuator, its
 * accessories and the set of valve and actuator, and four kinds add their own values. A kind
 * writes its version byte, WriteCtrl writes another before the CDS_SSel record, and the kind's
 * fields come last; reading takes the same path. The version bytes are independent, so each reader
 * decides only about its own fields. Some older kind versions hold actuator values behind the
 * shared part, and the kinds read them there. A read that fails midway can leave earlier members
 * changed.
 */
#include "project/sselctrl.h"

#include "catalogue/actuator.h"
#include "catalogue/productset.h"
#include "catalogue/valves.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/readreport.h"

TV_IMPLEMENT_CLASS(CDS_SSelCtrl)
TV_IMPLEMENT_CLASS(CDS_SSelCv)
TV_IMPLEMENT_CLASS(CDS_SSelPICv)
TV_IMPLEMENT_CLASS(CDS_SSelBCv)
TV_IMPLEMENT_CLASS(CDS_SSelDpCBCV)


CDS_SSelCtrl::CDS_SSelCtrl(CDataBase* pDB, const QString& ID) : CDS_SSel(pDB, ID) {}

CDB_Actuator* CDS_SSelCtrl::GetActuator() const { return dynamic_cast<CDB_Actuator*>(GetActuatorIDPtr().MP); }

// A filled cache is followed as it stands, without comparing it with the present product and
// actuator, so it must be empty for a new search to take place. A search without a result leaves
// it empty, and the next call searches again.
IDPTR CDS_SSelCtrl::FindActrSet(const QString& tableID, IDPTR& cache) const
{
    if (!cache.ID.isEmpty())
        return GetIDPtr(cache);
    cache.Clear();
    CDataBase* pCatalogue = GetCatalogueDatabase();
    auto* pTable = dynamic_cast<CTableSet*>(FollowRef(tableID, pCatalogue).MP);
    if (!pTable)
        return IDPTR();
    if (CDB_Set* pSet = pTable->FindSet(m_ProductIDPtr.ID, m_ActrIDPtr.ID))
        cache = pSet->GetIDPtr();
    return GetIDPtr(cache);
}

// With a stored flag of true and a set that the catalogue no longer holds, the answer is true
// without verifySet and false with it. A flag of false returns at once, without a lookup.
bool CDS_SSelCtrl::IsSelectedAsAPackage(bool verifySet) const
{
    if (!m_bSelectedAsAPackage)
        return false;
    return !verifySet || dynamic_cast<CDB_Set*>(GetActrSetIDPtr().MP) != nullptr;
}

void CDS_SSelCtrl::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SSelCtrl*>(pTarget);
    if (!t)
        return;
    CDS_SSel::Copy(t);
    t->Set2w3w(m_i2w3w);
    t->SetCtrlType(m_iCtrlType);
    t->SetActrIDPtr(m_ActrIDPtr);
    t->m_ActrAccessoryList.Remove(-1);
    m_ActrAccessoryList.CopyTo(t->m_ActrAccessoryList);
    t->m_iCtrlSetSelectable = m_iCtrlSetSelectable;
    t->SetActrPowerSupplyIDPtr(m_PowerSupplyIDPtr);
    t->SetActrInputSignalIDPtr(m_InputSignalIDPtr);
    t->m_iFailSafe = m_iFailSafe;
}

void CDS_SSelCtrl::WriteCtrl(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    // The qualified call writes the CDS_SSel record itself; a plain Write would go to the derived
    // kind, which calls WriteCtrl again, and so on without end.
    CDS_SSel::Write(out);
    out.WriteI32(m_i2w3w);
    out.WriteI32(m_iCtrlType);
    m_ActrAccessoryList.Write(out);
    // The CDS_SSel record already holds this ID. ReadCtrl expects it here as well and lets this
    // second copy win, so removing it would shift every later field.
    WriteBinString(out, m_ProductIDPtr.ID);
    WriteBinString(out, m_ActrIDPtr.ID);
    WriteBinString(out, m_PowerSupplyIDPtr.ID);
    WriteBinString(out, m_InputSignalIDPtr.ID);
    out.WriteI32(m_iFailSafe);
    out.WriteI32(m_iCtrlSetSelectable);
}

void CDS_SSelCtrl::Write(CBinOStream& out) const { WriteCtrl(out); }

bool CDS_SSelCtrl::ReadCtrl(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion)
        return RefuseVersion(in, version);
    // Versions 1 and 2 came before the product part of CDS_SSel.
    if (!(version >= 3 ? CDS_SSel::Read(in) : ReadSelProd(in)))
        return false;
    qint32 twoThree = 0, ctrlType = 0;
    if (!in.ReadI32(twoThree) || !in.ReadI32(ctrlType))
        return false;
    m_i2w3w = twoThree;
    m_iCtrlType = ctrlType;
    // Version 3 stores no actuator in this part, and clearing here makes such a record end without
    // one instead of keeping the previous reference.
    m_ActrIDPtr.Clear();
    // Up to version 2 the actuator and set IDs come before the accessory lists; from version 4 the
    // actuator ID follows the product ID instead. The valve's accessories are read here because
    // ReadSelProd, used for these versions, reads no such list.
    if (version <= 2) {
        if (!ReadIDInto(in, m_ActrIDPtr) || !ReadIDInto(in, m_ActrSetIDPtr))
            return false;
        // A stored set ID counts as a package whatever flag ReadSelProd found.
        if (!m_ActrSetIDPtr.ID.isEmpty())
            m_bSelectedAsAPackage = true;
        if (!m_AccessoryList.ReadBareList(in))
            return false;
    }
    if (!(version >= 5 ? m_ActrAccessoryList.Read(in, version >= 6) : m_ActrAccessoryList.ReadBareList(in)))
        return false;
    if (version == 1) {
        quint8 ignoredByte = 0;
        double ignoredDouble = 0;
        if (!in.ReadU8(ignoredByte) || !ReadIDInto(in, m_ProductIDPtr) || !in.ReadDouble(ignoredDouble) || !in.ReadU8(ignoredByte))
            return false;
    } else if (!ReadIDInto(in, m_ProductIDPtr)) {
        return false;
    }
    // The tail grows with the version: 1 to 3 have ended by now, 4 and 5 add the actuator ID, and
    // 6 adds the power supply, input signal, fail-safe and selectable values. Reading on past the
    // end of an older record would take bytes that belong to whatever follows it.
    if (version <= 3)
        return true;
    if (!ReadIDInto(in, m_ActrIDPtr))
        return false;
    if (version <= 5)
        return true;
    qint32 failSafe = 0, selectable = 0;
    if (!ReadIDInto(in, m_PowerSupplyIDPtr) || !ReadIDInto(in, m_InputSignalIDPtr) || !in.ReadI32(failSafe) || !in.ReadI32(selectable))
        return false;
    m_iFailSafe = failSafe;
    m_iCtrlSetSelectable = selectable;
    return true;
}

bool CDS_SSelCtrl::Read(CBinIStream& in) { return ReadCtrl(in); }

// Control valve.

CDS_SSelCv::CDS_SSelCv(CDataBase* pDB, const QString& ID) : CDS_SSelCtrl(pDB, ID) { m_iSelectionKind = 2; }

void CDS_SSelCv::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SSelCv*>(pTarget);
    if (!t)
        return;
    CDS_SSelCtrl::Copy(t);
    t->SetCvDp(m_dCvDp);
    t->SetKvs(m_dKvs);
    t->SetKvsDpUsed(m_bKvsDpUsed);
    t->SetKvsChosen(m_bKvsChosen);
}

void CDS_SSelCv::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteCtrl(out);
    out.WriteDouble(m_dKvs);
    out.WriteDouble(m_dCvDp);
    out.WriteU8(m_bKvsDpUsed ? 1 : 0);
    out.WriteU8(m_bKvsChosen ? 1 : 0);
}

// Versions 1 and 2 are a single run of fields without the nested version bytes of CDS_SelProd,
// CDS_SSel and CDS_SSelCtrl, so none of their readers fits and the order is spelled out here. The
// Kvs values come near the front and the pipe comes last.
bool CDS_SSelCv::ReadFlat(CBinIStream& in, int version)
{
    if (!CData::Read(in))
        return false;
    double q = 0, kvs = 0, dp = 0, ignoredDouble = 0;
    quint8 kvsDpUsed = 0, kvsChosen = 0, direct = 0, ignoredByte = 0;
    qint32 twoThree = 0, ctrlType = 0;
    if (!in.ReadDouble(q) || !in.ReadDouble(kvs) || !in.ReadDouble(dp) || !in.ReadU8(kvsDpUsed) || !in.ReadU8(kvsChosen)
        || !in.ReadI32(twoThree) || !in.ReadI32(ctrlType) || !in.ReadU8(direct))
        return false;
    m_dQ = q;
    m_dKvs = kvs;
    m_dCvDp = dp;
    m_bKvsDpUsed = kvsDpUsed != 0;
    m_bKvsChosen = kvsChosen != 0;
    m_i2w3w = twoThree;
    m_iCtrlType = ctrlType;
    m_bDirectSel = direct != 0;
    for (int i = 0; i < 8; ++i)
        if (!ReadIDInto(in, *Choices(i)))
            return false;
    if (!ReadIDInto(in, m_ActrIDPtr) || !ReadIDInto(in, m_ActrSetIDPtr))
        return false;
    if (version >= 2 && !ReadIDInto(in, m_ProjectLinkIDPtr, GetDB()))
        return false;
    if (!m_AccessoryList.ReadBareList(in) || !m_ActrAccessoryList.ReadBareList(in) || !ReadInfos(in))
        return false;
    if (!in.ReadU8(ignoredByte) || !ReadIDInto(in, m_ProductIDPtr) || !in.ReadDouble(ignoredDouble) || !in.ReadU8(ignoredByte))
        return false;
    return ReadPipe(in);
}

bool CDS_SSelCv::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion)
        return RefuseVersion(in, version);
    if (version <= 2)
        return ReadFlat(in, version);
    // The valve's own values go into locals and are stored only once all four are read, so a
    // record cut short among them leaves these members as they were.
    double kvs = 0, dp = 0;
    quint8 kvsDpUsed = 0, kvsChosen = 0;
    if (!ReadCtrl(in) || !in.ReadDouble(kvs) || !in.ReadDouble(dp) || !in.ReadU8(kvsDpUsed) || !in.ReadU8(kvsChosen))
        return false;
    m_dKvs = kvs;
    m_dCvDp = dp;
    m_bKvsDpUsed = kvsDpUsed != 0;
    m_bKvsChosen = kvsChosen != 0;
    return true;
}

// Pressure-independent control valve.

CDS_SSelPICv::CDS_SSelPICv(CDataBase* pDB, const QString& ID) : CDS_SSelCtrl(pDB, ID) { m_iSelectionKind = 4; }

void CDS_SSelPICv::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SSelPICv*>(pTarget);
    if (!t)
        return;
    CDS_SSelCtrl::Copy(t);
    t->SetDpMax(m_dDpMax);
}

void CDS_SSelPICv::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteCtrl(out);
    out.WriteDouble(m_dDpMax);
}

bool CDS_SSelPICv::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion)
        return RefuseVersion(in, version);
    if (!ReadCtrl(in))
        return false;
    // Versions 2 and 3 hold the power supply and input signal behind the shared part, and the IDs
    // read here replace those ReadCtrl may have found. Versions 1 and 4 end with the shared part,
    // and version 5 adds only DpMax.
    if (version == 2 || version == 3) {
        qint32 ignored = 0, selectable = 0;
        if (!ReadIDInto(in, m_PowerSupplyIDPtr) || !ReadIDInto(in, m_InputSignalIDPtr) || !in.ReadI32(ignored))
            return false;
        if (version == 3) {
            if (!in.ReadI32(selectable))
                return false;
            m_iCtrlSetSelectable = selectable;
        }
    } else if (version == 5) {
        double dpMax = 0;
        if (!in.ReadDouble(dpMax))
            return false;
        m_dDpMax = dpMax;
    }
    return true;
}

// Combined balancing and control valve.

CDS_SSelBCv::CDS_SSelBCv(CDataBase* pDB, const QString& ID) : CDS_SSelCtrl(pDB, ID) { m_iSelectionKind = 0; }

void CDS_SSelBCv::Copy(CData* pTarget) const
{
    if (auto* t = dynamic_cast<CDS_SSelBCv*>(pTarget))
        CDS_SSelCtrl::Copy(t);
}

void CDS_SSelBCv::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteCtrl(out);
}

bool CDS_SSelBCv::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion)
        return RefuseVersion(in, version);
    if (!ReadCtrl(in))
        return false;
    // Version 1 ends with a byte that is dropped, the pressure drop and the setting, two values
    // that WriteSSel places inside the shared part. Version 2 has nothing behind that part.
    // Versions 3 and 4 hold the power supply, the input signal and the fail-safe value, and 4
    // alone adds the selectable value.
    if (version == 1) {
        quint8 ignored = 0;
        double dp = 0, setting = 0;
        if (!in.ReadU8(ignored) || !in.ReadDouble(dp) || !in.ReadDouble(setting))
            return false;
        SetDp(dp);
        m_dSetting = setting;
    } else if (version == 3 || version == 4) {
        qint32 failSafe = 0, selectable = 0;
        if (!ReadIDInto(in, m_PowerSupplyIDPtr) || !ReadIDInto(in, m_InputSignalIDPtr) || !in.ReadI32(failSafe))
            return false;
        m_iFailSafe = failSafe;
        if (version == 4) {
            if (!in.ReadI32(selectable))
                return false;
            m_iCtrlSetSelectable = selectable;
        }
    }
    return true;
}

// Dp controller with a balancing and control valve.

CDS_SSelDpCBCV::CDS_SSelDpCBCV(CDataBase* pDB, const QString& ID) : CDS_SSelCtrl(pDB, ID) { m_iSelectionKind = 8; }

CDB_ShutoffValve* CDS_SSelDpCBCV::GetShutoffValve() const { return dynamic_cast<CDB_ShutoffValve*>(GetSVIDPtr().MP); }

void CDS_SSelDpCBCV::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SSelDpCBCV*>(pTarget);
    if (!t)
        return;
    CDS_SSelCtrl::Copy(t);
    t->SetDpToStabilize(m_dDpToStabilize);
    t->SetDpMin(m_dDpMin);
    t->SetWithSV(m_iWithSV);
    t->SetSVIDPtr(m_SVIDPtr);
    t->m_SVAccessoryList.Remove(-1);
    m_SVAccessoryList.CopyTo(t->m_SVAccessoryList);
}

void CDS_SSelDpCBCV::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteCtrl(out);
    out.WriteDouble(m_dDpToStabilize);
    out.WriteDouble(m_dDpMin);
    out.WriteI32(m_iWithSV);
    WriteBinString(out, m_SVIDPtr.ID);
    m_SVAccessoryList.Write(out);
}

bool CDS_SSelDpCBCV::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion)
        return RefuseVersion(in, version);
    double dpStab = 0, dpMin = 0;
    if (!ReadCtrl(in) || !in.ReadDouble(dpStab) || !in.ReadDouble(dpMin))
        return false;
    m_dDpToStabilize = dpStab;
    m_dDpMin = dpMin;
    // Version 1 stops after the two pressure values, and the shut-off valve members then keep what
    // they had.
    if (version == 1)
        return true;
    qint32 withSV = 0;
    if (!in.ReadI32(withSV) || !ReadIDInto(in, m_SVIDPtr))
        return false;
    m_iWithSV = withSV;
    // A list that does not read would leave the rest of the file out of step.
    if (!m_SVAccessoryList.Read(in, true)) {
        in.Report().Add(0, QStringLiteral("%1 %2: the shut-off valve accessories do not read").arg(GetClassName(), GetID()), EReadSeverity::Error);
        return false;
    }
    return true;
}
