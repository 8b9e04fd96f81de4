/*
 * Keeps a chosen product with its design values and choices, and copies, compares and streams such
 * records in layers. Each class writes its own version byte and then the form of the class below,
 * so a CDS_SSelBv record starts with the bytes 1, 4 and 3 before the CData part. Reading goes down
 * the same layers, each testing its own version. Members are filled step by step, so a read that
 * returns false can leave the record partly changed. References are written as bare IDs and paired
 * with a database again on reading.
 */
#include "project/ssel.h"

#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"
#include "project/selref.h"

TV_IMPLEMENT_CLASS(CDS_SelProd)
TV_IMPLEMENT_CLASS(CDS_SSel)
TV_IMPLEMENT_CLASS(CDS_SSelBv)
TV_IMPLEMENT_CLASS(CDS_SSelSv)
TV_IMPLEMENT_CLASS(CDS_SSelAirVentSeparator)

CDS_SelProd::CDS_SelProd(CDataBase* pDB, const QString& ID)
    : CData(pDB, ID), m_pSelectedInfos(std::make_unique<CSelectedInfos>(this)), m_pSelectPipe(std::make_unique<CSelectPipe>())
{
}

CDS_SelProd::~CDS_SelProd() = default;

void CDS_SelProd::MarkModified() const { selref::MarkModified(*this); }

// The index is not checked and must be 0 to 7. Copy, WriteSelProd, ReadSelProd and the flat reader
// of CDS_SSelCv all walk this order, so moving an entry would put the IDs of existing records into
// the wrong members.
IDPTR* CDS_SelProd::Choices(int i)
{
    IDPTR* choices[] = {&m_TypeIDPtr, &m_FamilyIDPtr, &m_MaterialIDPtr, &m_ConnectIDPtr,
                        &m_VersionIDPtr, &m_PNIDPtr, &m_PipeSeriesIDPtr, &m_PipeSizeIDPtr};
    return choices[i];
}

IDPTR CDS_SelProd::GetIDPtr(const IDPTR& member, CDataBase* pDB) const { return selref::Get(member, pDB); }

void CDS_SelProd::SetIDPtr(IDPTR& member, const IDPTR& value, CDataBase* pDB) { selref::Set(*this, member, value, pDB); }

bool CDS_SelProd::IsSelectedAsAPackage(bool) const { return m_bSelectedAsAPackage; }

void CDS_SelProd::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SelProd*>(pTarget);
    if (!t)
        return;
    CData::Copy(t);
    // The virtual call with false lets a derived class answer without looking up its set. The
    // values below go through the target's setters, which mark its database only when something
    // differs.
    t->m_bSelectedAsAPackage = IsSelectedAsAPackage(false);
    t->SetDirectSelection(m_bDirectSel);
    t->SetQ(m_dQ);
    t->SetFlowDef(m_iFlowDef);
    t->SetPower(m_dPower);
    t->SetDT(m_dDT);
    for (int i = 0; i < 8; ++i)
        t->SetIDPtr(*t->Choices(i), *const_cast<CDS_SelProd*>(this)->Choices(i));
    t->SetProjectLinkIDPtr(m_ProjectLinkIDPtr);
    m_pSelectedInfos->CopyTo(*t->m_pSelectedInfos);
    t->m_pSelectPipe->Copy(*m_pSelectPipe);
}

bool CDS_SelProd::RefuseVersion(CBinIStream& in, int version) const { return selref::RefuseVersion(in, *this, version); }

bool CDS_SelProd::ReadIDInto(CBinIStream& in, IDPTR& member, CDataBase* pDB) const { return selref::ReadID(in, *this, member, pDB); }

bool CDS_SelProd::ReadInfos(CBinIStream& in)
{
    return m_pSelectedInfos->Read(in) || selref::RefusePart(in, *this, "the selection information");
}

bool CDS_SelProd::ReadPipe(CBinIStream& in)
{
    return m_pSelectPipe->Read(in, GetDB()) || selref::RefusePart(in, *this, "the selected pipe");
}

void CDS_SelProd::WriteSelProd(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CData::Write(out);
    out.WriteDouble(m_dQ);
    out.WriteI32(m_iFlowDef);
    out.WriteDouble(m_dPower);
    out.WriteDouble(m_dDT);
    out.WriteU8(m_bSelectedAsAPackage ? 1 : 0);
    out.WriteU8(m_bDirectSel ? 1 : 0);
    for (int i = 0; i < 8; ++i)
        WriteBinString(out, const_cast<CDS_SelProd*>(this)->Choices(i)->ID);
    WriteBinString(out, m_ProjectLinkIDPtr.ID);
    m_pSelectedInfos->Write(out);
    m_pSelectPipe->Write(out);
    out.WriteI32(m_iSelectionKind);
}

void CDS_SelProd::Write(CBinOStream& out) const { WriteSelProd(out); }

bool CDS_SelProd::ReadSelProd(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion)
        return RefuseVersion(in, version);
    if (!CData::Read(in))
        return false;
    double q = 0;
    if (!in.ReadDouble(q))
        return false;
    // The members are assigned directly, not through the setters, so loading a value does not mark
    // the database as modified.
    m_dQ = q;
    quint8 package = 0, direct = 0;
    // Version 1 goes straight from the flow to the direct flag; from version 2 the mode, power, DT
    // and package flag lie between them. Skipping this block for version 1 keeps the next byte in
    // step, and the members it would fill keep what they had.
    if (version >= 2) {
        qint32 mode = 0;
        double power = 0, dt = 0;
        if (!in.ReadI32(mode) || !in.ReadDouble(power) || !in.ReadDouble(dt) || !in.ReadU8(package))
            return false;
        m_iFlowDef = mode;
        m_dPower = power;
        m_dDT = dt;
        m_bSelectedAsAPackage = package != 0;
    }
    if (!in.ReadU8(direct))
        return false;
    m_bDirectSel = direct != 0;
    for (int i = 0; i < 8; ++i)
        if (!ReadIDInto(in, *Choices(i)))
            return false;
    if (!ReadIDInto(in, m_ProjectLinkIDPtr, GetDB()) || !ReadInfos(in) || !ReadPipe(in))
        return false;
    // An older part leaves the kind set by the constructor: a CDS_SSelSv read from version 2 stays
    // 9.
    if (version >= 3) {
        qint32 kind = 0;
        if (!in.ReadI32(kind))
            return false;
        m_iSelectionKind = kind;
    }
    return true;
}

bool CDS_SelProd::Read(CBinIStream& in) { return ReadSelProd(in); }

CDS_SSel::CDS_SSel(CDataBase* pDB, const QString& ID) : CDS_SelProd(pDB, ID) {}

// Each call follows the reference again and casts the object found, so the result is null when the
// ID is empty, is no longer found or names an object of another class.
CDB_Product* CDS_SSel::GetProduct() const { return dynamic_cast<CDB_Product*>(GetProductIDPtr().MP); }
CDB_ControlValve* CDS_SSel::GetControlValve() const { return dynamic_cast<CDB_ControlValve*>(GetProductIDPtr().MP); }
CDB_PIControlValve* CDS_SSel::GetPIControlValve() const { return dynamic_cast<CDB_PIControlValve*>(GetProductIDPtr().MP); }

void CDS_SSel::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SSel*>(pTarget);
    if (!t)
        return;
    CDS_SelProd::Copy(t);
    t->SetDp(m_dDp);
    // The virtual getter and setter matter here: between two air vent records the source gives -1
    // and the target ignores it, so no setting is passed on.
    t->SetSetting(GetSetting());
    t->SetProductIDPtr(m_ProductIDPtr);
    t->m_AccessoryList.Remove(-1);
    m_AccessoryList.CopyTo(t->m_AccessoryList);
}

int CDS_SSel::Compare(const CData* pOther, int key) const
{
    if (!pOther)
        return 0;
    const auto* other = dynamic_cast<const CDS_SSel*>(pOther);
    if (!other || !IsProductKey(key))
        return CData::Compare(pOther, key);
    return CompareProducts(GetProductIDPtr(), other->GetProductIDPtr(), key);
}

int CDS_SSel::CompareProducts(const IDPTR& refA, const IDPTR& refB, int key)
{
    const auto* a = dynamic_cast<const CDB_KelProduct*>(refA.MP);
    const auto* b = dynamic_cast<const CDB_KelProduct*>(refB.MP);
    // A reference without such a product compares as equal; there is no fall back to the CData
    // comparison.
    if (!a || !b)
        return 0;
    int sizeA = 0, sizeB = 0;
    if (key == 40) {
        const auto* sa = dynamic_cast<const CDB_StringID*>(a->GetSizeIDPtr().MP);
        const auto* sb = dynamic_cast<const CDB_StringID*>(b->GetSizeIDPtr().MP);
        if (!sa || !sb)
            return 0;
        // Sizes are compared as numbers, so "15" comes before "100", while as text it would come
        // after. toInt gives 0 for a text that is not a whole number, which puts such a size
        // before every positive one.
        sizeA = sa->GetIDstr(0).toInt();
        sizeB = sb->GetIDstr(0).toInt();
    }
    return selref::CompareProductKey(key, *a, *b, sizeA, sizeB);
}

void CDS_SSel::WriteSSel(CBinOStream& out) const
{
    WriteSelProd(out);
    out.WriteDouble(m_dDp);
    m_AccessoryList.Write(out);
    WriteBinString(out, m_ProductIDPtr.ID);
    out.WriteDouble(m_dSetting);
}

void CDS_SSel::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteSSel(out);
}

bool CDS_SSel::ReadSSel(CBinIStream& in, int version)
{
    if (!ReadSelProd(in))
        return false;
    double dp = 0;
    if (!in.ReadDouble(dp))
        return false;
    m_dDp = dp;
    // The list reader has to match the version, because the product ID and the setting follow
    // directly and a list read in the wrong form would shift both.
    const bool listRead = version >= 3 ? m_AccessoryList.Read(in, version >= 4) : m_AccessoryList.ReadBareList(in);
    if (!listRead || !ReadIDInto(in, m_ProductIDPtr))
        return false;
    if (version >= 2) {
        double setting = 0;
        if (!in.ReadDouble(setting))
            return false;
        m_dSetting = setting;
    }
    return true;
}

bool CDS_SSel::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion)
        return RefuseVersion(in, version);
    return ReadSSel(in, version);
}

bool CDS_SSel::ReadKindVersion(CBinIStream& in, quint8 expected) const
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    // One value is accepted here, not a range as in the other layers, so raising a kind's kVersion
    // makes its older records unreadable unless this test is widened too.
    return version == expected || RefuseVersion(in, version);
}

// Each kind puts its version byte in front of the qualified CDS_SSel calls; an unqualified Write
// or Read would call the kind's own method again without end. Copy does nothing for a target that
// is not of the same class.
#define TV_SIMPLE_KIND(Name, Kind)                                                                 \
    Name::Name(CDataBase* pDB, const QString& ID) : CDS_SSel(pDB, ID) { m_iSelectionKind = Kind; } \
    void Name::Copy(CData* pTarget) const                                                          \
    {                                                                                              \
        if (auto* t = dynamic_cast<Name*>(pTarget))                                                \
            CDS_SSel::Copy(t);                                                                     \
    }                                                                                              \
    void Name::Write(CBinOStream& out) const                                                       \
    {                                                                                              \
        out.WriteU8(kVersion);                                                                     \
        CDS_SSel::Write(out);                                                                      \
    }                                                                                              \
    bool Name::Read(CBinIStream& in) { return ReadKindVersion(in, kVersion) && CDS_SSel::Read(in); }

TV_SIMPLE_KIND(CDS_SSelBv, 1)
TV_SIMPLE_KIND(CDS_SSelSv, 9)
TV_SIMPLE_KIND(CDS_SSelAirVentSeparator, 7)
