// The shut-off valve: record, accessors, user filters, validity, its Dp by Kvs and the choice
// of its product (the nearest size to the circuit pipe among the products like the current one).
#include "network/components/sv.h"

#include "catalogue/characteristic.h"
#include "catalogue/pipe.h"
#include "catalogue/sortkey.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/textwriter.h"
#include "core/units.h"
#include "network/compute/sizinghelpers.h"
#include "network/module/hydromodx.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "project/waterchar.h"

#include <climits>
#include <cstdlib>

using sizing::AsStringID;
using sizing::IDOf;

CDS_HydroMod::CSV::CSV(CDS_HydroMod* pParent, ComponentLocation location) : CBase(pParent, location) { MarkModified(); }

// The map holds bare pointers to catalogue products: clearing it drops the entries and deletes no
// product.
CDS_HydroMod::CSV::~CSV() { m_CandidateMap.clear(); }

void CDS_HydroMod::CSV::MarkModified() const
{
    if (m_pParent && m_pParent->GetDB())
        m_pParent->GetDB()->Modified();
}

// Density in kg/m3. Without a module or its water data 998.2 is used, so a Dp can be computed
// either way.
double CDS_HydroMod::CSV::Rho() const
{
    const CWaterChar* wc = m_pParent ? m_pParent->GetpWC() : nullptr;
    return wc ? wc->GetDens() : 998.2;
}

// The lock belongs to the valve's place in the module, selected by m_Located. A valve without a
// module counts as unlocked.
bool CDS_HydroMod::CSV::Locked() const { return m_pParent && m_pParent->IsLocked(m_Located); }

// Follows the stored ID on each call instead of relying on the MP pointer kept in m_IDPtr.
// GetShutoffValve and the accessors built on it get their product this way.
IDPTR CDS_HydroMod::CSV::GetIDPtr() const
{
    if (m_IDPtr.ID.isEmpty())
        return _NULL_IDPTR;
    return FollowRef(m_IDPtr.ID, GetCatalogueDatabase());
}

IDPTR CDS_HydroMod::CSV::GetBestSvIDPtr() const
{
    if (m_IDPtrBestSV.ID.isEmpty())
        return _NULL_IDPTR;
    return FollowRef(m_IDPtrBestSV.ID, GetCatalogueDatabase());
}

IDPTR CDS_HydroMod::CSV::GetDiversityIDPtr() const { return sizing::ResolvedRef(m_DiversityIDPtr); }

// Only a reference with both an ID and a database is resolved here. Any other is stored as given,
// and GetIDPtr follows its ID later.
void CDS_HydroMod::CSV::SetIDPtr(const IDPTR& ref)
{
    m_IDPtr = ref;
    if (!m_IDPtr.ID.isEmpty() && m_IDPtr.DB)
        m_IDPtr.Resolve();
    MarkModified();
}

void CDS_HydroMod::CSV::ClearProduct()
{
    m_IDPtr.Clear();
    m_IDPtrBestSV.Clear();
}

// Compares object addresses. Null is never the best product, even while none is stored.
bool CDS_HydroMod::CSV::IsBestSv(const CData* pProduct) const { return pProduct && pProduct == GetBestSvIDPtr().MP; }

CDB_ShutoffValve* CDS_HydroMod::CSV::GetShutoffValve() const { return dynamic_cast<CDB_ShutoffValve*>(GetIDPtr().MP); }

CDB_StringID* CDS_HydroMod::CSV::GetSvType() const { return sizing::ChoiceOf(GetShutoffValve(), sizing::ChoiceField::Type); }
CDB_StringID* CDS_HydroMod::CSV::GetSvConnect() const
{
    return sizing::ChoiceOf(GetShutoffValve(), sizing::ChoiceField::Connect);
}
CDB_StringID* CDS_HydroMod::CSV::GetSvVersion() const
{
    return sizing::ChoiceOf(GetShutoffValve(), sizing::ChoiceField::Version);
}
CDB_StringID* CDS_HydroMod::CSV::GetSvPN() const { return sizing::ChoiceOf(GetShutoffValve(), sizing::ChoiceField::PN); }

double CDS_HydroMod::CSV::GetDp() const
{
    // Dp = rho (36000 Q / Kvs)^2.
    const CDB_ShutoffValve* p = GetShutoffValve();
    if (!p || m_Q == 0.0)
        return 0.0;
    const double kvs = p->GetKvs();
    return m_Q > 0.0 && kvs > 0.0 ? CalcDpFromQKv(m_Q, kvs, Rho()) : 0.0;
}

// m_Dp is kept apart from the computed Dp and is read back through GetStoredDp and the record.
void CDS_HydroMod::CSV::SetDp(double dp)
{
    if (dp == GetDp())
        return;
    m_Dp = dp;
    MarkModified();
}

int CDS_HydroMod::CSV::IsDpOk() const
{
    const CDB_ShutoffValve* p = GetShutoffValve();
    if (!p)
        return -1;
    const CDS_TechnicalParameter* tp = m_pParent ? m_pParent->GetpTechParams() : nullptr;
    // Without technical parameters there is no limit to exceed and the valve passes. A Dp exactly
    // at the limit passes too.
    return !tp || GetDp() <= tp->GetValveMaxDp(p) ? 1 : 0;
}

// A product alone is not enough: without flow GetDp is 0 and the valve counts as undefined.
bool CDS_HydroMod::CSV::IsCompletelyDefined() const { return !GetIDPtr().ID.isEmpty() && GetDp() != 0.0; }

quint16 CDS_HydroMod::CSV::CheckValidity()
{
    // Rebuilt from zero, so no flag of an earlier product survives; without a product the result
    // stays 0.
    m_ValidtyFlags = 0;
    if (const auto* p = dynamic_cast<const CDB_KelProduct*>(GetIDPtr().MP)) {
        const CDS_TechnicalParameter* tp = m_pParent ? m_pParent->GetpTechParams() : nullptr;
        m_ValidtyFlags = sizing::ValveValidity(*p, m_pParent ? m_pParent->GetpWC() : nullptr, tp, tp ? GetDp() : 0.0);
    }
    return m_ValidtyFlags;
}

// The four lists cascade in the order type, connection, version, PN. Each one after the first is
// narrowed by the current product's values at the levels above it, not by the pending user
// filters, and all draw on the candidates in m_CandidateMap.
int CDS_HydroMod::CSV::FillTypeList(std::map<int, CDB_StringID*>* pMap) const
{
    return sizing::FillChoiceList(m_CandidateMap, pMap, sizing::ChoiceField::Type);
}

int CDS_HydroMod::CSV::FillConnectList(std::map<int, CDB_StringID*>* pMap) const
{
    return sizing::FillChoiceList(m_CandidateMap, pMap, sizing::ChoiceField::Connect, GetSvType());
}

int CDS_HydroMod::CSV::FillVersionList(std::map<int, CDB_StringID*>* pMap) const
{
    return sizing::FillChoiceList(m_CandidateMap, pMap, sizing::ChoiceField::Version, GetSvType(), GetSvConnect());
}

int CDS_HydroMod::CSV::FillPNList(std::map<int, CDB_StringID*>* pMap) const
{
    return sizing::FillChoiceList(m_CandidateMap, pMap, sizing::ChoiceField::PN, GetSvType(), GetSvConnect(), GetSvVersion());
}

// Writes the fields directly, without event or modified mark, so OnNoCandidate, Read and
// SetUserProduct can drop the filters without calling the module's handler.
void CDS_HydroMod::CSV::ClearUserChoices()
{
    m_pUserChoiceSVType = nullptr;
    m_pUserChoiceSVConn = nullptr;
    m_pUserChoiceSVVers = nullptr;
    m_pUserChoiceSVPN = nullptr;
}

void CDS_HydroMod::CSV::ChoiceChanged(ChangeEvent event)
{
    MarkModified();
    if (m_pParent)
        m_pParent->OnComponentChanged(event, this);
}

void CDS_HydroMod::CSV::Choose(sizing::ChoiceField level, CData* pObj)
{
    // The event names the level the user is asked for next.
    static constexpr ChangeEvent kNext[] = {eceShutoffValveConnect, eceShutoffValveVersion, eceShutoffValvePN,
                                            eceShutOffValves};
    sizing::ChooseAt<CDB_Connect>({m_pUserChoiceSVType, m_pUserChoiceSVConn, m_pUserChoiceSVVers, m_pUserChoiceSVPN},
                                  level, pObj, GetShutoffValve());
    // The enum value is the index into kNext, so the levels must stay numbered 0 to 3 in the order
    // type, connection, version, PN. A new level needs its own entry here.
    ChoiceChanged(kNext[int(level)]);
}

void CDS_HydroMod::CSV::SetUserChoiceType(CData* pObj) { Choose(sizing::ChoiceField::Type, pObj); }
void CDS_HydroMod::CSV::SetUserChoiceConn(CData* pObj) { Choose(sizing::ChoiceField::Connect, pObj); }
void CDS_HydroMod::CSV::SetUserChoiceVers(CData* pObj) { Choose(sizing::ChoiceField::Version, pObj); }
void CDS_HydroMod::CSV::SetUserChoicePN(CData* pObj) { Choose(sizing::ChoiceField::PN, pObj); }

bool CDS_HydroMod::CSV::SetUserProduct(const IDPTR& ref)
{
    IDPTR picked = ref;
    // The reference may carry an ID only. It is followed now because the best-product test and the
    // cast below both need the object.
    if (!picked.ID.isEmpty() && !picked.MP)
        picked = FollowRef(picked.ID, GetCatalogueDatabase());
    if (m_pParent) {
        if (m_CandidateMap.empty())
            m_pParent->SetLock(m_Located, false, true);
        // Any pick other than the best product locks the place, so that a later Resize does not
        // hand the valve to SelectBestSv.
        m_pParent->SetLock(m_Located, !IsBestSv(picked.MP), true);
    }
    auto* product = dynamic_cast<CDB_ShutoffValve*>(picked.MP);
    // TakeProduct accepts candidates only and otherwise empties the valve's product. The true lets
    // the pick pass the lock that may just have been set.
    TakeProduct(product, true);
    ClearUserChoices();
    // The product is read back because TakeProduct may have refused the pick.
    return product && GetIDPtr().MP == product;
}

void CDS_HydroMod::CSV::Resize()
{
    if (!Locked()) {
        // SelectBestSv does its own clearing when it finds nothing, so nothing is left to do here.
        SelectBestSv();
        return;
    }
    const CDB_ShutoffValve* p = GetShutoffValve();
    const CDB_ValveCharacteristic* vc = p ? p->GetValveCharacteristic() : nullptr;
    if (p && m_Q != 0.0 && vc) {
        SetDp(CalcDpFromQKv(m_Q, vc->GetKvMax(0), Rho()));
        return;
    }
    ClearProduct();
}

void CDS_HydroMod::CSV::OnNoCandidate()
{
    // A locked product survives a failed search. An unlocked one is emptied, so the valve does not
    // keep a size chosen for earlier conditions. The filters go in both cases.
    if (!(Locked() && !m_IDPtr.ID.isEmpty()))
        ClearProduct();
    ClearUserChoices();
}

IDPTR CDS_HydroMod::CSV::SelectBestSv()
{
    // A locked valve that has lost its product still goes on and can get a new one. Without flow
    // or module there is nothing to size by.
    if (m_Q <= 0.0 || (!m_IDPtr.ID.isEmpty() && Locked()) || !m_pParent) {
        OnNoCandidate();
        return GetIDPtr();
    }
    CDS_HydroMod& hm = *m_pParent;
    int upper = 0;
    int lower = 0;
    CDB_Pipe* pipe = hm.GetSizeWindow(&upper, &lower, 0);
    CDataBase* catalogue = GetCatalogueDatabase();
    auto* table = catalogue ? dynamic_cast<CTable*>(catalogue->Get(QStringLiteral("SHUTOFF_TAB")).MP) : nullptr;
    if (!pipe || !table) {
        OnNoCandidate();
        return GetIDPtr();
    }
    // Combined Dp-controller circuits take the globe valves made for them, and nothing else.
    const bool vrsOnly = hm.GetSchemeID() == QLatin1String("2WD_DPCBCV");
    // Emptied only now that pipe and table are known: a search that stops earlier leaves the
    // previous candidates in place.
    m_CandidateMap.clear();
    const CDataIndex& index = table->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        auto* p = dynamic_cast<CDB_ShutoffValve*>(index.At(i));
        if (!p || (hm.IsHub() && !p->IsAvailable(1)))
            continue;
        const CDB_StringID* family = AsStringID(p->GetFamilyIDPtr());
        if (vrsOnly && (!family || family->GetID() != QLatin1String("FAM_VRS")))
            continue;
        // Several products may share a size, hence the multimap. Equal keys keep the table's
        // order, so among equally good products of one size the first in the table wins. The -1
        // stands until the Dp is computed below.
        m_CandidateMap.emplace(p->GetSizeKey(), Candidate{p, -1.0});
    }
    // Cutting before any comparison keeps both the matching pass and the fallback inside the
    // window.
    sizing::CutToWindow(m_CandidateMap, lower, upper);
    if (m_CandidateMap.empty()) {
        OnNoCandidate();
        return GetIDPtr();
    }

    // The reference: the current product narrowed by the user's lower filters.
    CDB_StringID *type = nullptr, *fam = nullptr, *body = nullptr, *conn = nullptr, *vers = nullptr, *pn = nullptr;
    if (const CDB_ShutoffValve* cur = GetShutoffValve()) {
        type = AsStringID(cur->GetTypeIDPtr());
        fam = AsStringID(cur->GetFamilyIDPtr());
        body = AsStringID(cur->GetBodyMaterialIDPtr());
        conn = AsStringID(cur->GetConnectIDPtr());
        vers = AsStringID(cur->GetVersionIDPtr());
        pn = AsStringID(cur->GetPNIDPtr(true));
        // The filters are applied from the top down, since a changed level opens the ones below
        // it; in the reverse order a new connection would wipe the version and PN just taken over.
        // Example: the valve has connection A and PN 16, the user picked connection B and PN 25.
        // The first step keeps B only, the last adds PN 25, the version stays open, and the mask
        // becomes 0x08 + 0x02 = 0x0A.
        if (m_pUserChoiceSVConn && m_pUserChoiceSVConn != conn) {
            conn = m_pUserChoiceSVConn;
            type = fam = body = vers = pn = nullptr;
        }
        if (m_pUserChoiceSVVers && m_pUserChoiceSVVers != vers) {
            vers = m_pUserChoiceSVVers;
            type = fam = body = pn = nullptr;
        }
        if (m_pUserChoiceSVPN && m_pUserChoiceSVPN != pn) {
            pn = m_pUserChoiceSVPN;
            type = fam = body = nullptr;
        }
        // These filters are now part of the reference. Left set, they would steer the next sizing
        // as well.
        m_pUserChoiceSVConn = nullptr;
        m_pUserChoiceSVVers = nullptr;
        m_pUserChoiceSVPN = nullptr;
    }
    // Without a product the project holds no shut-off valve defaults: every candidate of the
    // window is like the reference and the size nearest the pipe wins.
    CKelPSortKey reference(type, nullptr, fam, body, conn, vers, pn, 0.0);
    // Only a known property gets its bit, so an open one rules out no candidate. Target and
    // candidate keys are built with the same mask, which is what allows the exact comparison of
    // the two doubles below.
    const int mask = (type ? 0x80 : 0) | (body ? 0x10 : 0) | (conn ? 0x08 : 0) | (vers ? 0x04 : 0) | (pn ? 0x02 : 0)
                     | (fam ? 0x01 : 0);
    const CKelPSortKey::CKelPSKMask m(mask);
    const double target = reference.GetSortKey(&m);

    // Must be on the same scale as the map's keys, because the two are subtracted to get the
    // distance.
    const int refSize = pipe->GetSizeKey(catalogue);
    const double rho = Rho();
    CDB_ShutoffValve* best = nullptr;
    int bestDistance = INT_MAX;
    for (auto& [key, c] : m_CandidateMap) {
        // Every candidate gets its Dp: the fallback below may take one unlike the reference.
        if (const CDB_ValveCharacteristic* vc = c.pProduct->GetValveCharacteristic())
            c.dDp = CalcDpFromQKv(m_Q, vc->GetKvMax(0), rho);
        if (c.pProduct->GetSortKey(&m) != target)
            continue;
        const int distance = std::abs(key - refSize);
        // Strictly less, with keys in ascending order: on a tie the smaller size stays. For pipe
        // key 25 and candidates 20 and 30, 20 is taken at distance 5 and 30, also at 5, does not
        // replace it.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c.pProduct;
        }
    }
    // None like the current product: the nearest size of the window all the same, not its floor.
    if (!best) {
        // bestDistance is still INT_MAX, as it changes only together with best, so this pass
        // starts afresh. The map is not empty here, which is why best can be used afterwards.
        for (const auto& [key, c] : m_CandidateMap) {
            const int distance = std::abs(key - refSize);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = c.pProduct;
            }
        }
    }
    // Product and best product become the same, so IsBestSv holds for the valve's product until
    // another one is taken.
    SetIDPtr(best->GetIDPtr());
    m_IDPtrBestSV = best->GetIDPtr();
    return GetIDPtr();
}

void CDS_HydroMod::CSV::TakeProduct(CDB_ShutoffValve* pProduct, bool byUser)
{
    // An automatic call must not replace a locked product: the module is told and the product
    // stays. A user's call passes the lock.
    if (!byUser && Locked() && !m_IDPtr.ID.isEmpty()) {
        if (m_pParent)
            m_pParent->OnComponentChanged(eceShutOffValves, this);
        return;
    }
    const Candidate* found = sizing::FindCandidate(m_CandidateMap, pProduct);
    if (!found) {
        ClearProduct();
        return;
    }
    SetIDPtr(pProduct->GetIDPtr());
    // SetIDPtr has run, so GetDp already uses the new product. The two can differ because the
    // candidate's Dp comes from the characteristic's Kv and GetDp from Kvs.
    if (found->dDp != GetDp())
        m_Dp = found->dDp;
    MarkModified();
}

void CDS_HydroMod::CSV::CopyTo(CSV* pTarget, bool withoutDiversity) const
{
    if (!pTarget)
        return;
    CSV& t = *pTarget;
    if (t.m_Located != m_Located) {
        t.m_Located = m_Located;
        t.MarkModified();
    }
    if (t.m_Q != m_Q) {
        t.m_Q = m_Q;
        t.MarkModified();
    }
    if (GetDp() != t.GetDp())
        t.m_Dp = GetDp();
    t.SetIDPtr(GetIDPtr());
    t.m_IDPtrBestSV = m_IDPtrBestSV;
    t.m_DiversityIDPtr = withoutDiversity ? _NULL_IDPTR : m_DiversityIDPtr;
    // Set from type down to PN, the order in which the levels depend on each other. Each setter
    // marks the target modified and sends its event to the target's module.
    t.SetUserChoiceType(m_pUserChoiceSVType);
    t.SetUserChoiceConn(m_pUserChoiceSVConn);
    t.SetUserChoiceVers(m_pUserChoiceSVVers);
    t.SetUserChoicePN(m_pUserChoiceSVPN);
}

void CDS_HydroMod::CSV::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    WriteBinString(out, m_IDPtr.ID);
    WriteBinString(out, m_IDPtrBestSV.ID);
    out.WriteI32(m_Located);
    out.WriteDouble(m_Q);
    // Filters are stored as catalogue IDs, because the pointers hold for the running program only;
    // Read looks the objects up again.
    WriteBinString(out, IDOf(m_pUserChoiceSVType));
    WriteBinString(out, IDOf(m_pUserChoiceSVConn));
    WriteBinString(out, IDOf(m_pUserChoiceSVVers));
    WriteBinString(out, IDOf(m_pUserChoiceSVPN));
    out.WriteDouble(m_Dp);
    WriteBinString(out, m_DiversityIDPtr.ID);
}

bool CDS_HydroMod::CSV::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    // All fields go into locals first, so a short record leaves the valve as it was. A version 1
    // record ends after the flow; the filters then become null and the stored Dp 0.
    QString ID, bestID, choices[4], diversityID;
    qint32 located = m_Located;
    double q = 0.0, dp = 0.0;
    if (!ReadBinString(in, ID, kBinIDCapacity) || !ReadBinString(in, bestID, kBinIDCapacity) || !in.ReadI32(located)
        || !in.ReadDouble(q))
        return false;
    if (version >= 2) {
        for (QString& c : choices) {
            if (!ReadBinString(in, c, kBinIDCapacity))
                return false;
        }
        if (!in.ReadDouble(dp) || !ReadBinString(in, diversityID, kBinIDCapacity))
            return false;
    }
    CDataBase* pCatalogue = GetCatalogueDatabase();
    m_IDPtr = FollowRef(ID, pCatalogue);
    m_IDPtrBestSV = FollowRef(bestID, pCatalogue);
    m_Located = located;
    m_Q = q;
    m_Dp = dp;
    ClearUserChoices();
    m_DiversityIDPtr = FollowRef(diversityID, pCatalogue);
    if (version >= 2 && pCatalogue) {
        // An ID that is missing from the catalogue or names an object of another class ends as a
        // null filter. The fields are set directly, since the setters would send events while
        // loading.
        auto lookup = [pCatalogue](const QString& id) -> CData* { return id.isEmpty() ? nullptr : pCatalogue->Get(id).MP; };
        m_pUserChoiceSVType = dynamic_cast<CDB_StringID*>(lookup(choices[0]));
        m_pUserChoiceSVConn = dynamic_cast<CDB_Connect*>(lookup(choices[1]));
        m_pUserChoiceSVVers = dynamic_cast<CDB_StringID*>(lookup(choices[2]));
        m_pUserChoiceSVPN = dynamic_cast<CDB_StringID*>(lookup(choices[3]));
    }
    // The candidates were gathered for the former flow and place, so they do not outlive the load.
    m_CandidateMap.clear();
    return true;
}

bool CDS_HydroMod::CSV::FillHMXSv(IHydroModX* pHmx) const
{
    if (!pHmx || (m_Located != eSVsupply && m_Located != eSVreturn) || GetIDPtr().ID.isEmpty())
        return false;
    // Record 1 is the supply side, 0 the return side.
    IHydroModX::ISvRecord* rec = pHmx->GetSv(m_Located == eSVsupply ? 1 : 0);
    if (!rec)
        return false;
    rec->SetProductID(m_IDPtr.ID);
    rec->SetQ(m_Q);
    return true;
}

void CDS_HydroMod::CSV::DropData(CBinOStream& out, int depth) const
{
    const QString indent(depth, QLatin1Char('\t'));
    WriteDumpText(out, indent, QStringLiteral("m_IDPtr.ID = %1\n").arg(m_IDPtr.ID));
    WriteDumpText(out, indent, QStringLiteral("m_IDPtrBestSV.ID = %1\n").arg(m_IDPtrBestSV.ID));
    WriteDumpText(out, indent, QStringLiteral("m_Q = %1\n").arg(FormatPhysValue(PHYS_FLOW, m_Q, true)));
    WriteDumpText(out, indent, QStringLiteral("m_Located = %1\n").arg(QLatin1String(LocationName(m_Located))));
    WriteDumpText(out, indent, QStringLiteral("\n"));
}
