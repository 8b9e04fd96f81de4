#include "project/ssel.h"

#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/localartnum.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/readreport.h"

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

void CDS_SelProd::MarkModified() const
{
    if (GetDB())
        GetDB()->Modified();
}

IDPTR* CDS_SelProd::Choices(int i)
{
    IDPTR* choices[] = {&m_TypeIDPtr, &m_FamilyIDPtr, &m_MaterialIDPtr, &m_ConnectIDPtr,
                        &m_VersionIDPtr, &m_PNIDPtr, &m_PipeSeriesIDPtr, &m_PipeSizeIDPtr};
    return choices[i];
}

IDPTR CDS_SelProd::GetIDPtr(const IDPTR& member, CDataBase* pDB) const
{
    if (member.ID.isEmpty())
        return IDPTR();
    CDataBase* db = member.DB ? member.DB : (pDB ? pDB : GetCatalogueDatabase());
    IDPTR ref = FollowRef(member.ID, db);
    if (ref.ID.isEmpty()) { // no database to look in: the ID alone
        ref.SetID(member.ID);
        ref.DB = db;
    }
    return ref;
}

void CDS_SelProd::SetIDPtr(IDPTR& member, const IDPTR& value, CDataBase* pDB)
{
    if (!(member != value))
        return;
    member = value;
    if (!member.ID.isEmpty() && !member.DB)
        member.DB = pDB ? pDB : GetCatalogueDatabase();
    MarkModified();
}

bool CDS_SelProd::IsSelectedAsAPackage(bool) const { return m_bSelectedAsAPackage; }

void CDS_SelProd::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SelProd*>(pTarget);
    if (!t)
        return;
    CData::Copy(t);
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

bool CDS_SelProd::RefuseVersion(CBinIStream& in, int version) const
{
    in.Report().Add(0, QStringLiteral("%1 %2: record version %3 is not one this program reads").arg(GetClassName(), GetID()).arg(version),
                    EReadSeverity::Error);
    return false;
}

bool CDS_SelProd::ReadIDInto(CBinIStream& in, IDPTR& member, CDataBase* pDB) const
{
    QString ID;
    if (!ReadBinString(in, ID, kBinIDCapacity)) {
        in.Report().Add(0, QStringLiteral("%1 %2: a reference is longer than %3 characters or cut short").arg(GetClassName(), GetID()).arg(kBinIDCapacity),
                        EReadSeverity::Error);
        return false;
    }
    member.Clear();
    if (!ID.isEmpty()) {
        member.SetID(ID);
        member.DB = pDB ? pDB : GetCatalogueDatabase();
    }
    return true;
}

bool CDS_SelProd::ReadInfos(CBinIStream& in)
{
    if (m_pSelectedInfos->Read(in))
        return true;
    in.Report().Add(0, QStringLiteral("%1 %2: the selection information does not read").arg(GetClassName(), GetID()), EReadSeverity::Error);
    return false;
}

bool CDS_SelProd::ReadPipe(CBinIStream& in)
{
    if (m_pSelectPipe->Read(in, GetDB()))
        return true;
    in.Report().Add(0, QStringLiteral("%1 %2: the selected pipe does not read").arg(GetClassName(), GetID()), EReadSeverity::Error);
    return false;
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
    m_dQ = q;
    quint8 package = 0, direct = 0;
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
    if (!other || (key != 39 && key != 40 && key != 118))
        return CData::Compare(pOther, key);
    const auto* a = dynamic_cast<const CDB_KelProduct*>(GetProductIDPtr().MP);
    const auto* b = dynamic_cast<const CDB_KelProduct*>(other->GetProductIDPtr().MP);
    if (!a || !b)
        return 0;
    switch (key) {
    case 39:
        return CompareText(a->GetName(), b->GetName());
    case 40: {
        const auto* sa = dynamic_cast<const CDB_StringID*>(a->GetSizeIDPtr().MP);
        const auto* sb = dynamic_cast<const CDB_StringID*>(b->GetSizeIDPtr().MP);
        if (!sa || !sb)
            return 0;
        const int na = sa->GetIDstr(0).toInt();
        const int nb = sb->GetIDstr(0).toInt();
        return na < nb ? -1 : (nb < na ? 1 : 0);
    }
    default: {
        QString artA = a->GetArtNum(), artB = b->GetArtNum();
        if (AppServices().IsLocalArtNumUsed() && AppServices().IsLocalArtNumShown()) {
            artA = GetLocArtNumTab().GetLocalArtNum(artA);
            artB = GetLocArtNumTab().GetLocalArtNum(artB);
        }
        return CompareText(artA, artB);
    }
    }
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
    return version == expected || RefuseVersion(in, version);
}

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
