/*
 * Derives the hydraulic values of a controller and measuring valve on demand from the stored flow,
 * Kvs, branch Dp and catalogue data, and copies, compares and streams the record. The values build
 * on each other: GetMvDp and GetCvDp feed GetDpToStabilize, which feeds the setting, the minimum
 * Dp and the authority, so a change there shifts all three. Write and Read must keep the same
 * field order.
 */
#include "project/sseldpc.h"

#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/characteristic.h"
#include "catalogue/productset.h"
#include "catalogue/valves.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "project/datastruct.h"
#include "project/selref.h"
#include "project/techparam.h"

#include <cmath>

TV_IMPLEMENT_CLASS(CDS_SSelDpC)

CDS_SSelDpC::CDS_SSelDpC(CDataBase* pDB, const QString& ID) : CDS_SSel(pDB, ID) { m_iSelectionKind = 3; }

CDB_DpController* CDS_SSelDpC::GetDpC() const { return dynamic_cast<CDB_DpController*>(GetDpCIDPtr().MP); }

CDB_DpCCharacteristic* CDS_SSelDpC::GetDpCChar() const
{
    const CDB_DpController* pDpC = GetDpC();
    return pDpC ? pDpC->GetDpCCharacteristic() : nullptr;
}

// A cached ID is returned without checking it against the present controller and valve, so
// ClearSetMvIDPtr has to follow a change of either. FindSet takes the controller first, then the
// valve.
IDPTR CDS_SSelDpC::GetSetMvIDPtr() const
{
    if (m_DpCMvSetIDPtr.ID.isEmpty()) {
        m_DpCMvSetIDPtr.Clear();
        auto* pTable = dynamic_cast<CTableSet*>(FollowRef(QStringLiteral("DPCMVSET_TAB"), GetCatalogueDatabase()).MP);
        if (!pTable)
            return IDPTR();
        if (CDB_Set* pSet = pTable->FindSet(m_DpCIDPtr.ID, m_ProductIDPtr.ID))
            m_DpCMvSetIDPtr = pSet->GetIDPtr();
    }
    return GetIDPtr(m_DpCMvSetIDPtr);
}

bool CDS_SSelDpC::IsSelectedAsAPackage(bool verifySet) const
{
    if (!m_bSelectedAsAPackage)
        return false;
    return !verifySet || dynamic_cast<CDB_Set*>(GetSetMvIDPtr().MP) != nullptr;
}

QString CDS_SSelDpC::GetCompareKey() const
{
    // The parts are joined without a separator, and a product that does not resolve adds nothing.
    // With the Dp across a control valve and the measuring valve outside, the key starts with 10.
    QString key;
    key += m_iDpStab == eDpStabOnCv ? u'1' : u'0';
    key += m_iMvLoc == eMvLocInside ? u'1' : u'0';
    if (const auto* mv = dynamic_cast<const CDB_KelProduct*>(GetProductIDPtr().MP))
        key += mv->GetProdImgID();
    if (const auto* dpc = dynamic_cast<const CDB_KelProduct*>(GetDpCIDPtr().MP))
        key += dpc->GetProdImgID();
    return key;
}

double CDS_SSelDpC::GetCvDp() const
{
    // By the formula noted in GetMvDp, 1 m3/h (q = 1/3600 m3/s) through Kvs 2 at 1000 kg/m3 gives
    // 1000 (10 / 2)^2 = 25000 Pa.
    return CalcDpFromQKv(m_dQ, m_dKvsCv, m_pSelectedInfos->GetWC().GetDens());
}

double CDS_SSelDpC::GetMvDp(bool fullyOpen) const
{
    // Dp = the valve curve's Dp at the flow (at the record's setting or fully open); for a fixed
    // orifice Dp = rho (q 36000 / Kv)^2 through its Kv.
    const auto* mv = dynamic_cast<const CDB_KelProduct*>(GetProductIDPtr().MP);
    if (!mv)
        return 0.0;
    const CWaterChar& wc = m_pSelectedInfos->GetWC();
    const CDB_ValveCharacteristic* vc = mv->GetValveCharacteristic();
    // A curve with points decides alone: if GetDp fails, the answer is 0 and not the orifice's
    // value. The orifice is tried when there is no such curve.
    if (vc && vc->GetCurve() && vc->GetCurve()->GetCount() > 0) {
        double dp = 0.0;
        if (fullyOpen)
            dp = vc->GetDpFullyOpen(m_dQ, wc.GetDens(), wc.GetKinVisc(), 0);
        else if (!vc->GetDp(m_dQ, &dp, GetSetting(), wc.GetDens(), wc.GetKinVisc(), 0))
            dp = 0.0;
        return dp > 0.0 ? dp : 0.0;
    }
    const auto* fo = dynamic_cast<const CDB_FixedOrifice*>(mv);
    return fo ? CalcDpFromQKv(m_dQ, fo->GetKvOrifice(), wc.GetDens()) : 0.0; // -1 without Kv gives 0
}

double CDS_SSelDpC::GetDpToStabilize() const
{
    if (!GetDpCChar())
        return 0.0;
    // Mode 1 without a positive Kvs falls back to the branch Dp. A branch Dp of 10000 Pa and an
    // inside valve taking 3000 Pa at its setting give 13000 Pa.
    double dp = m_iDpStab == eDpStabOnCv && m_dKvsCv > 0.0 ? GetCvDp() : m_dDpBranch;
    if (m_iMvLoc == eMvLocInside)
        dp += GetMvDp(false);
    return dp;
}

double CDS_SSelDpC::GetDpCSetting() const
{
    const CDB_DpCCharacteristic* ch = GetDpCChar();
    // A limit of -1.0 counts as absent. Both ends belong to the range: with limits 5000 and 25000
    // Pa, 25000 goes on to GetSettingFromDpl and 25001 gives 0.
    if (!ch || ch->GetDplmin() == -1.0 || ch->GetDplmax() == -1.0)
        return 0.0;
    const double dp = GetDpToStabilize();
    if (dp < ch->GetDplmin() || dp > ch->GetDplmax())
        return 0.0;
    return ch->GetSettingFromDpl(dp);
}

double CDS_SSelDpC::GetDpCDpFullyOpen() const
{
    // Dp = rho (q 36000 / Kvm)^2 through the controller's Kvm; untouched (0) without one.
    const CDB_DpCCharacteristic* ch = GetDpCChar();
    double dp = 0.0;
    if (ch && !ch->GetDpFullyOpen(m_dQ, &dp, m_pSelectedInfos->GetWC().GetDens()))
        dp = 0.0;
    return dp;
}

double CDS_SSelDpC::GetDpMin() const
{
    if (!GetDpCChar())
        return 0.0;
    const double sum = GetDpCDpFullyOpen() + GetDpToStabilize();
    // GetDpToStabilize already holds an inside valve's Dp, so adding it again would count it
    // twice. With controller 4000, branch 10000 and valve 3000 Pa, both locations give 17000 if
    // the outside valve is taken at its setting too.
    if (m_iMvLoc == eMvLocInside)
        return sum;
    const CDS_TechnicalParameter* tp = CKelDatastruct::GetpTechParams(GetDB());
    const bool fullyOpen = tp && tp->GetInt(CDS_TechnicalParameter::eDpCMvFullyOpen) != 0;
    return sum + GetMvDp(fullyOpen);
}

double CDS_SSelDpC::GetAuthority() const
{
    // Authority = Dpcv / (Dps + PB) for an absolute band, Dpcv / (Dps (PB + 1)) for a band
    // relative to the set point; 0 where the denominator vanishes (no flow, no Dp to stabilise).
    CDB_DpCCharacteristic* ch = GetDpCChar();
    if (!ch || m_iDpStab != eDpStabOnCv || m_dKvsCv <= 0.0)
        return 0.0;
    const double dps = GetDpToStabilize();
    const double pb = ch->GetPB(dps);
    const double dpcv = GetCvDp();
    // pb is in Pa for an absolute band and a fraction for a relative one. With Dpcv and Dps both
    // 10000 Pa, bands of 2000 Pa and of 0.2 each give 10000 / 12000 = 0.83. An inside valve raises
    // Dps alone and so lowers the authority.
    const double denominator = ch->IsPBAbsolute() ? dps + pb : dps * (pb + 1.0);
    if (denominator == 0.0 || !std::isfinite(denominator))
        return 0.0;
    return dpcv / denominator;
}

void CDS_SSelDpC::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDS_SSelDpC*>(pTarget);
    if (!t)
        return;
    CDS_SSel::Copy(t);
    // This setter stores the branch Dp; passing the computed GetDpToStabilize() would save the
    // valves' share as branch Dp.
    t->SetDpToStabilize(m_dDpBranch);
    t->SetKvsCv(m_dKvsCv);
    t->SetDpMax(m_dDpMax);
    t->SetDpStab(m_iDpStab);
    t->SetMvLoc(m_iMvLoc);
    t->m_DpCAccessoryList.Remove(-1);
    m_DpCAccessoryList.CopyTo(t->m_DpCAccessoryList);
    t->SetDpCIDPtr(m_DpCIDPtr);
}

int CDS_SSelDpC::Compare(const CData* pOther, int key) const
{
    const auto* other = dynamic_cast<const CDS_SSelDpC*>(pOther);
    if (!other || !IsProductKey(key))
        return CDS_SSel::Compare(pOther, key);
    return CompareProducts(GetDpCIDPtr(), other->GetDpCIDPtr(), key);
}

void CDS_SSelDpC::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CDS_SSel::Write(out);
    out.WriteI32(m_iDpStab);
    out.WriteI32(m_iMvLoc);
    out.WriteDouble(m_dDpBranch);
    out.WriteDouble(m_dKvsCv);
    m_DpCAccessoryList.Write(out);
    WriteBinString(out, m_DpCIDPtr.ID);
    out.WriteDouble(m_dDpMax);
}

bool CDS_SSelDpC::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version))
        return false;
    if (version < 1 || version > kVersion)
        return RefuseVersion(in, version);
    qint32 dpStab = 0, mvLoc = 0;
    double dpBranch = 0, kvs = 0, unused = 0;
    if (!CDS_SSel::Read(in) || !in.ReadI32(dpStab) || !in.ReadI32(mvLoc) || !in.ReadDouble(dpBranch) || !in.ReadDouble(kvs))
        return false;
    if (version <= 2 && !in.ReadDouble(unused))
        return false;
    m_iDpStab = dpStab;
    m_iMvLoc = mvLoc;
    m_dDpBranch = dpBranch;
    m_dKvsCv = kvs;
    const bool listRead = version >= 2 ? m_DpCAccessoryList.Read(in, version >= 4) : m_DpCAccessoryList.ReadBareList(in);
    if (!listRead)
        return selref::RefusePart(in, *this, "the controller's accessory list");
    if (!ReadIDInto(in, m_DpCIDPtr))
        return false;
    // The cached set belonged to the former pair; kept, it would be returned for the controller
    // and valve just read.
    m_DpCMvSetIDPtr.Clear();
    if (version >= 5) {
        double dpMax = 0;
        if (!in.ReadDouble(dpMax))
            return false;
        m_dDpMax = dpMax;
    }
    return true;
}
