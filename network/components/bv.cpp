#include "network/components/bv.h"

#include "network/module/fastcast.h"

#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/textwriter.h"
#include "core/units.h"
#include "network/compute/sizinghelpers.h"
#include "network/module/hydromodx.h"
#include "project/techparam.h"
#include "project/waterchar.h"

namespace {
using sizing::AsStringID;
using sizing::IDOf;
using sizing::NonNegative;
} // namespace

CDS_HydroMod::CBV::CBV(CDS_HydroMod* pParent, ComponentLocation location) : CBase(pParent, location)
{
    // The location is known first, so that only the primary valve clears the instrument valve.
    ClearProduct();
}

CDS_HydroMod::CBV::~CBV() { m_CandidateMap.clear(); }

void CDS_HydroMod::CBV::MarkModified() const
{
    if (m_pParent && m_pParent->GetDB())
        m_pParent->GetDB()->Modified();
}

IDPTR CDS_HydroMod::CBV::GetIDPtr() const { return sizing::ResolvedRef(m_IDPtr); }
IDPTR CDS_HydroMod::CBV::GetDiversityIDPtr() const { return sizing::ResolvedRef(m_DiversityIDPtr); }

IDPTR CDS_HydroMod::CBV::GetBestBvIDPtr() const
{
    if (m_IDPtrBestBV.ID.isEmpty())
        return _NULL_IDPTR;
    // Read without database; the catalogue is set on first use.
    return FollowRef(m_IDPtrBestBV.ID, GetCatalogueDatabase());
}

const CDB_KelProduct* CDS_HydroMod::CBV::Product() const { return network_cast::FastCast<const CDB_KelProduct>(GetIDPtr().MP); }

double CDS_HydroMod::CBV::GetQ() const { return NonNegative(m_Q); }
double CDS_HydroMod::CBV::GetDp() const { return NonNegative(m_Dp); }
double CDS_HydroMod::CBV::GetSetting() const { return NonNegative(m_Setting); }

void CDS_HydroMod::CBV::SetDp(double dp)
{
    if (dp == m_Dp)
        return;
    m_Dp = dp;
    MarkModified();
}

void CDS_HydroMod::CBV::SetSetting(double setting)
{
    if (setting != m_Setting)
        MarkModified();
    m_Setting = setting;
    if (m_pParent)
        m_pParent->SetPresetting(setting);
}

void CDS_HydroMod::CBV::SetDpSignal(double dp)
{
    if (dp == GetDpSignal())
        return;
    m_DpSignal = dp;
    MarkModified();
}

void CDS_HydroMod::CBV::SetIDPtr(const IDPTR& ref)
{
    m_IDPtr = ref;
    if (!m_IDPtr.ID.isEmpty() && m_IDPtr.DB) {
        m_IDPtr.Resolve();
        if (m_pParent)
            m_pParent->OnHubValveProduct(m_Located, m_IDPtr);
    }
    MarkModified();
}

CDB_StringID* CDS_HydroMod::CBV::GetBvType() const { return sizing::ChoiceOf(Product(), sizing::ChoiceField::Type); }
CDB_StringID* CDS_HydroMod::CBV::GetBvConnect() const { return sizing::ChoiceOf(Product(), sizing::ChoiceField::Connect); }
CDB_StringID* CDS_HydroMod::CBV::GetBvVersion() const { return sizing::ChoiceOf(Product(), sizing::ChoiceField::Version); }
CDB_StringID* CDS_HydroMod::CBV::GetBvPN() const { return sizing::ChoiceOf(Product(), sizing::ChoiceField::PN); }

bool CDS_HydroMod::CBV::IsKvSignalEquipped() const
{
    const CDB_KelProduct* p = Product();
    return p && p->IsKvSignal();
}

double CDS_HydroMod::CBV::GetDpSignal() const
{
    // Dp = rho * (36000 q / Kv_signal)^2 through the product's measuring Kv.
    if (m_IDPtr.ID.isEmpty())
        return 0.0;
    const CDB_KelProduct* p = Product();
    const CWaterChar* wc = m_pParent ? m_pParent->GetpWC() : nullptr;
    const double kvs = p ? p->GetKvSignal() : 0.0;
    if (!wc || m_Q <= 0.0 || kvs <= 0.0)
        return 0.0;
    return CalcDpFromQKv(m_Q, kvs, wc->GetDens());
}

double CDS_HydroMod::CBV::GetDpFullOpening(bool atLeastDpMin) const
{
    // The characteristic's fully-open Dp at m_Q, plus rho * (36000 q / Kv_orifice)^2 for the
    // orifice of a commissioning set.
    const CDB_KelProduct* p = Product();
    CDB_ValveCharacteristic* vc = p ? p->GetValveCharacteristic() : nullptr;
    const CWaterChar* wc = m_pParent ? m_pParent->GetpWC() : nullptr;
    if (!vc || !wc || m_Q <= 0.0)
        return 0.0;
    double d = vc->GetDpFullyOpen(m_Q, wc->GetDens(), wc->GetKinVisc(), 0);
    if (d == -1.0)
        d = 0.0;
    if (p->IsClass(CDB_CommissioningSet::StaticClassName())) {
        const double kvo = static_cast<const CDB_CommissioningSet*>(p)->GetKvOrifice();
        if (kvo != -1.0)
            d += CalcDpFromQKv(m_Q, kvo, wc->GetDens());
    }
    return atLeastDpMin ? std::max(d, GetDpMin()) : d;
}

double CDS_HydroMod::CBV::GetDpMin() const
{
    const CDB_KelProduct* p = Product();
    if (p && (p->IsClass(CDB_VenturiValve::StaticClassName()) || p->IsClass(CDB_FixedOrifice::StaticClassName())))
        return 0.0;
    const CDS_TechnicalParameter* tp = m_pParent ? m_pParent->GetpTechParams() : nullptr;
    return tp ? tp->GetValue(CDS_TechnicalParameter::eValvMinDp) : 0.0;
}

bool CDS_HydroMod::CBV::IsBestBv(const CData* pProduct) const { return pProduct && pProduct == GetBestBvIDPtr().MP; }

bool CDS_HydroMod::CBV::IsCompletelyDefined() const
{
    return !GetIDPtr().ID.isEmpty() && GetSetting() != 0.0 && GetDp() != 0.0;
}

QString CDS_HydroMod::CBV::GetSettingStr(bool withText, bool* pFullOpen) const
{
    if (pFullOpen)
        *pFullOpen = false;
    const CDB_KelProduct* p = Product();
    const CDB_Characteristic* c = p ? p->GetCharacteristic() : nullptr;
    return c ? c->FormatSetting(m_Setting, withText, pFullOpen) : QString();
}

void CDS_HydroMod::CBV::ClearProduct()
{
    SetIDPtr(_NULL_IDPTR);
    m_IDPtrBestBV.Clear();
    // Only the primary valve is the module's instrument valve; a bypass or secondary valve
    // without product must not erase what the primary one set.
    if (m_Located == eBVprim && m_pParent)
        m_pParent->SetKordelValveID(QString());
}

void CDS_HydroMod::CBV::ClearUserChoices()
{
    m_pUserChoiceBVType = m_pUserChoiceBVConn = m_pUserChoiceBVVers = m_pUserChoiceBVPN = nullptr;
}

void CDS_HydroMod::CBV::ChoiceChanged(ChangeEvent event)
{
    if (m_pParent)
        m_pParent->OnComponentChanged(event, this);
    MarkModified();
}

void CDS_HydroMod::CBV::Choose(sizing::ChoiceField level, CData* pObj)
{
    // The event names the level the user is asked for next.
    static constexpr ChangeEvent kNext[] = {eceBVConnect, eceBVVers, eceBVPN, eceBV};
    sizing::ChooseAt<CDB_StringID>({m_pUserChoiceBVType, m_pUserChoiceBVConn, m_pUserChoiceBVVers, m_pUserChoiceBVPN},
                                   level, pObj, Product());
    ChoiceChanged(kNext[int(level)]);
}

void CDS_HydroMod::CBV::SetUserChoiceType(CData* pObj) { Choose(sizing::ChoiceField::Type, pObj); }
void CDS_HydroMod::CBV::SetUserChoiceConn(CData* pObj) { Choose(sizing::ChoiceField::Connect, pObj); }
void CDS_HydroMod::CBV::SetUserChoiceVers(CData* pObj) { Choose(sizing::ChoiceField::Version, pObj); }
void CDS_HydroMod::CBV::SetUserChoicePN(CData* pObj) { Choose(sizing::ChoiceField::PN, pObj); }

int CDS_HydroMod::CBV::IsDpOk(bool checkSignal) const
{
    const CDB_KelProduct* p = Product();
    if (!p)
        return -1;
    const CDS_TechnicalParameter* tp = m_pParent ? m_pParent->GetpTechParams() : nullptr;
    if (!tp)
        return -1;
    auto within = [](double v, double lo, double hi) { return v < lo || v > hi ? 0 : 1; };
    if (p->IsClass(CDB_VenturiValve::StaticClassName()))
        return checkSignal ? within(GetDpSignal(), tp->GetValue(CDS_TechnicalParameter::eVtriMinDp),
                                    tp->GetValue(CDS_TechnicalParameter::eVtriMaxDp))
                           : 1;
    if (p->IsClass(CDB_FixedOrifice::StaticClassName()))
        return checkSignal ? within(GetDpSignal(), tp->GetValue(CDS_TechnicalParameter::eFoMinDp),
                                    tp->GetValue(CDS_TechnicalParameter::eFoMaxDp))
                           : 1;
    // Commissioning sets and every other valve: the valve's own Dp.
    return within(GetDp(), tp->GetValue(CDS_TechnicalParameter::eValvMinDp), tp->GetValveMaxDp(p));
}

int CDS_HydroMod::CBV::IsSettingOk() const
{
    const CDB_KelProduct* p = Product();
    const CDB_ValveCharacteristic* vc = p ? p->GetValveCharacteristic() : nullptr;
    if (!vc)
        return -1;
    return m_Setting < vc->GetMinRecSetting() ? 0 : 1;
}

quint16 CDS_HydroMod::CBV::CheckValidity()
{
    m_ValidtyFlags = 0;
    const CDB_KelProduct* p = Product();
    if (!p)
        return m_ValidtyFlags;
    const CDS_TechnicalParameter* tp = m_pParent ? m_pParent->GetpTechParams() : nullptr;
    m_ValidtyFlags = sizing::ValveValidity(*p, m_pParent ? m_pParent->GetpWC() : nullptr, tp, tp ? GetDp() : 0.0);
    if (tp) {
        if (p->GetKvSignal() > 0.0) {
            const double signal = GetDpSignal();
            if (signal > tp->GetValue(CDS_TechnicalParameter::eFoMaxDp))
                m_ValidtyFlags |= 0x20;
            if (signal < tp->GetValue(CDS_TechnicalParameter::eFoMinDp))
                m_ValidtyFlags |= 0x40;
        }
    }
    return m_ValidtyFlags;
}

void CDS_HydroMod::CBV::CopyTo(CBV* pTarget, bool clearDiversity) const
{
    if (!pTarget)
        return;
    CBV& t = *pTarget;
    t.SetIDPtr(GetIDPtr());
    t.m_DiversityIDPtr = clearDiversity ? _NULL_IDPTR : GetDiversityIDPtr();
    if (t.m_Located != m_Located) {
        t.m_Located = m_Located;
        t.MarkModified();
    }
    t.m_Q = GetQ();
    t.SetSetting(GetSetting());
    t.SetDp(GetDp());
    t.m_IDPtrBestBV = GetBestBvIDPtr();
    t.m_ValidtyFlags = m_ValidtyFlags;
    // Through the setters, so the target's upper levels follow its own new product.
    t.SetUserChoiceType(m_pUserChoiceBVType);
    t.SetUserChoiceConn(m_pUserChoiceBVConn);
    t.SetUserChoiceVers(m_pUserChoiceBVVers);
    t.SetUserChoicePN(m_pUserChoiceBVPN);
    const double signal = GetDpSignal();
    if (signal != t.GetDpSignal()) {
        t.m_DpSignal = signal;
        t.MarkModified();
    }
}

void CDS_HydroMod::CBV::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteBinString(out, m_DiversityIDPtr.ID);
    WriteBinString(out, m_IDPtrBestBV.ID);
    out.WriteI32(m_Located);
    out.WriteDouble(m_Q);
    out.WriteDouble(m_Dp);
    out.WriteDouble(m_DpSignal);
    out.WriteDouble(m_Setting);
    WriteBinString(out, m_IDPtr.ID);
    for (const CDB_StringID* p : {m_pUserChoiceBVType, m_pUserChoiceBVConn, m_pUserChoiceBVVers, m_pUserChoiceBVPN})
        WriteBinString(out, IDOf(p));
}

bool CDS_HydroMod::CBV::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    // Read into locals; the valve changes only when the whole record has read.
    QString diversityID, bestID, ID;
    qint32 located = 0;
    double q = m_Q, dp = m_Dp, signal = m_DpSignal, setting = m_Setting, dropped = 0.0;
    if (!ReadBinString(in, diversityID, kBinIDCapacity) || !ReadBinString(in, bestID, kBinIDCapacity)
        || !in.ReadI32(located))
        return false;
    const bool hasValues = version == 2 || version >= 4;
    const bool hasID = version == 2 || version >= 5;
    if ((version <= 2 && !in.ReadDouble(dropped)) || (version == 3 && !in.ReadDouble(q)))
        return false;
    if (hasValues && (!in.ReadDouble(q) || !in.ReadDouble(dp) || !in.ReadDouble(signal) || !in.ReadDouble(setting)))
        return false;
    if (hasID && !ReadBinString(in, ID, kBinIDCapacity))
        return false;
    QString choices[4];
    if (version >= 6) {
        for (QString& c : choices) {
            if (!ReadBinString(in, c, kBinIDCapacity))
                return false;
        }
    }

    CDataBase* pCatalogue = GetCatalogueDatabase();
    m_DiversityIDPtr.Clear();
    if (version >= 5)
        m_DiversityIDPtr = FollowRef(diversityID, pCatalogue);
    m_IDPtrBestBV.Clear();
    m_IDPtrBestBV.ID = bestID;
    m_Located = located;
    m_Q = q;
    m_Dp = dp;
    m_DpSignal = signal;
    m_Setting = setting;
    if (hasID) {
        m_IDPtr = FollowRef(ID, pCatalogue);
        ClearUserChoices();
    }
    if (version >= 6 && pCatalogue) {
        CDB_StringID** targets[] = {&m_pUserChoiceBVType, &m_pUserChoiceBVConn, &m_pUserChoiceBVVers, &m_pUserChoiceBVPN};
        for (int i = 0; i < 4; ++i)
            *targets[i] = choices[i].isEmpty() ? nullptr : AsStringID(pCatalogue->Get(choices[i]));
    }
    m_CandidateMap.clear();
    return true;
}

bool CDS_HydroMod::CBV::FillHMXBv(IHydroModX* pHmx) const
{
    if (!pHmx || GetIDPtr().ID.isEmpty())
        return false;
    const int code = m_Located == eBVprim ? 1 : m_Located == eBVsec ? 2 : m_Located == eBVbyp ? 3 : 0;
    IHydroModX::IValve* rec = pHmx->GetOrCreateBv(code);
    if (!rec)
        return false;
    rec->SetQ(m_pParent ? m_pParent->GetDistributionQ() : 0.0);
    if (m_pParent && m_pParent->GetVDescrType() == CDS_HydroMod::edt_KvCv) {
        rec->SetKvMode(true);
        rec->SetKv(m_pParent->GetKvCv());
        return true;
    }
    rec->SetIDAndOwner(m_IDPtr.ID, false);
    rec->SetFirstSetting(m_Setting);
    rec->SetSecondSetting(m_Setting);
    rec->SetQ(m_Q);
    return true;
}

void CDS_HydroMod::CBV::DropData(CBinOStream& out, int depth) const
{
    const QString indent(depth, QLatin1Char('\t'));
    auto line = [&](const char* pattern, const QString& value) {
        WriteDumpText(out, indent, QString::fromLatin1(pattern).arg(value));
    };
    line("m_IDPtr.ID = %1\n", m_IDPtr.ID);
    line("m_DiversityIDPtr.ID = %1\n", m_DiversityIDPtr.ID);
    line("m_IDPtrBestBV.ID = %1\n", m_IDPtrBestBV.ID);
    line("m_Q = %1\n", FormatPhysValue(PHYS_FLOW, m_Q, true));
    line("m_Dp = %1\n", FormatPhysValue(PHYS_DIFFPRESS, m_Dp, true));
    line("m_DpSignal = %1\n", FormatPhysValue(PHYS_DIFFPRESS, GetDpSignal(), true));
    line("m_Setting = %1\n", FormatDouble(m_Setting, 6, 0, true));
    line("m_Located = %1\n", QLatin1String(LocationName(m_Located)));
    DropStringID(out, indent, "m_pSelBVType", GetBvType());
    DropStringID(out, indent, "m_pSelBVConn", GetBvConnect());
    DropStringID(out, indent, "m_pSelBVVers", GetBvVersion());
    DropStringID(out, indent, "m_pSelBVPN", GetBvPN());
    DropStringID(out, indent, "m_pUserChoiceBVType", m_pUserChoiceBVType);
    DropStringID(out, indent, "m_pUserChoiceBVConn", m_pUserChoiceBVConn);
    DropStringID(out, indent, "m_pUserChoiceBVVers", m_pUserChoiceBVVers);
    DropStringID(out, indent, "m_pUserChoiceBVPN", m_pUserChoiceBVPN);
    line("m_ValidtyFlags = %1\n", QString::number(m_ValidtyFlags));
    WriteDumpText(out, indent, QStringLiteral("\n"));
}
