// The balancing valve's sizing: the setting of a kept product for a pressure drop, and the choice
// of the best catalogue product (candidates of one type, a size window around the side's pipe,
// evaluation into two ranked lists, masked sort keys relaxed step by step) with its hand-over.
#include "network/components/bv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"

#include "catalogue/characteristic.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/sortkey.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/sortedlist.h"
#include "network/compute/sizinghelpers.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"

#include <bit>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {
using sizing::PrjDefault;
// Rounding modes of CDB_ValveCharacteristic::GetSettingFromQDp: none, and the nearest whole
// setting of a discrete characteristic.
constexpr int kNoRounding = 1;
constexpr int kRoundNearest = CDB_ValveCharacteristic::eRoundNearest;
// Filter mode of the catalogue lists for the network.
constexpr int kNetworkContext = 3;
// The ranking's masks of the user's filters (bits of CKelPSortKey).
constexpr int kMaskPN = 0x02;
constexpr int kMaskVersion = 0x04;
constexpr int kMaskConnect = 0x08;
// The project defaults of the balancing valves (CPrjParams indices) for each size side.
struct DefaultIndices {
    int type, family, bodyMaterial, connect, version, pn;
};
constexpr DefaultIndices kSmallDefaults{0, 24, 25, 1, 2, 3};
constexpr DefaultIndices kLargeDefaults{4, 26, 27, 5, 6, 7};

using sizing::AsStringID;

CKelPSortKey DefaultKey(const CDS_HydroMod* hm, const DefaultIndices& d)
{
    return CKelPSortKey(nullptr, nullptr, PrjDefault(hm, d.family), PrjDefault(hm, d.bodyMaterial),
                        PrjDefault(hm, d.connect), PrjDefault(hm, d.version), PrjDefault(hm, d.pn), 0.0);
}

// Dp through a Kv, 0 for an undefined Kv (-1).
double KvDp(double q, double kv, double rho) { return kv == -1.0 ? 0.0 : CalcDpFromQKv(q, kv, rho); }

// The catalogue lists of one computation run, by type and measuring-valve flag, so that a
// network of many valves of one type asks the catalogue once. Only while a run holds it. Each
// entry keeps the product's class test and size key, which resolve through the catalogue.
struct BvListKey {
    const CDataBase* db;
    QString typeID;
    bool measuring;
    bool operator<(const BvListKey& o) const
    {
        if (db != o.db)
            return db < o.db;
        if (measuring != o.measuring)
            return measuring < o.measuring;
        return typeID < o.typeID;
    }
};
struct BvListEntry {
    CDB_KelProduct* pProduct;
    int sizeKey;
};
int g_iListCacheHolders = 0;
std::map<BvListKey, std::vector<BvListEntry>>& ListCache()
{
    static std::map<BvListKey, std::vector<BvListEntry>> s;
    return s;
}

// Valid until the next call outside a run, or until the run ends.
const std::vector<BvListEntry>& BvCandidates(CKelDatabase& db, const QString& typeID, bool measuring)
{
    const BvListKey key{&db, typeID, measuring};
    if (g_iListCacheHolders > 0) {
        if (auto it = ListCache().find(key); it != ListCache().end())
            return it->second;
    }
    CSortedList list;
    db.GetBvList(&list, typeID, QString(), QString(), QString(), QString(), kNetworkContext, 0, INT_MAX, 0, measuring);
    static std::vector<BvListEntry> s_Outside;
    std::vector<BvListEntry>& out = g_iListCacheHolders > 0 ? ListCache()[key] : s_Outside;
    out.clear();
    out.reserve(size_t(list.GetCount()));
    list.ForEach([&](const QString&, double, void* data) {
        if (auto* product = dynamic_cast<CDB_KelProduct*>(static_cast<CData*>(data)))
            out.push_back({product, product->GetSizeKey()});
    });
    return out;
}
} // namespace

namespace {
unsigned g_uRun = 0;

// The listed products (measuring valves left out on a secondary measuring point) that the size
// window keeps, in catalogue order under their size keys. Judged against the window before they
// are entered, so that only those it keeps are.
void EnterWindowCandidates(std::multimap<qint32, CDS_HydroMod::CBV::BvCandidate>& map,
                           const std::vector<BvListEntry>& listed, bool mvSecondary, int lower, int upper)
{
    map.clear();
    std::vector<const BvListEntry*> passed;
    passed.reserve(listed.size());
    sizing::WindowCut cut(lower, upper);
    for (const BvListEntry& entry : listed) {
        if (mvSecondary) {
            const CDB_StringID* family = AsStringID(entry.pProduct->GetFamilyIDPtr());
            if (!family || family->GetID2() == QLatin1String("RVTYPE_MV"))
                continue;
        }
        passed.push_back(&entry);
        cut.See(entry.sizeKey);
    }
    for (const BvListEntry* entry : passed) {
        if (!cut.Keeps(entry->sizeKey))
            continue;
        CDS_HydroMod::CBV::BvCandidate c;
        c.pProduct = entry->pProduct;
        map.emplace(entry->sizeKey, c);
    }
}
} // namespace

CBvListScope::CBvListScope()
{
    if (g_iListCacheHolders++ == 0)
        ++g_uRun;
}

unsigned CBvListScope::Run() { return g_iListCacheHolders > 0 ? g_uRun : 0; }

CBvListScope::~CBvListScope()
{
    if (--g_iListCacheHolders == 0)
        ListCache().clear();
}

// ---------------------------------------------------------------------------------------------
// Sizing for a pressure drop

void CDS_HydroMod::CBV::SetDpToTake(double dp)
{
    // The factor keeps the valve just above the minimum it was raised to, against rounding.
    dp = std::max(dp, GetDpMin()) * 1.000001;
    if (!m_pParent || !m_pParent->IsLocked(m_Located)) {
        SelectBestBv(dp);
        return;
    }
    SizeSettingForDp(dp);
}

void CDS_HydroMod::CBV::SizeSettingForDp(double dp)
{
    // Locked: the setting at which the product's curve passes Q at dp; where no setting does, the
    // curve's largest setting and the Dp it gives.
    const double q = GetQ();
    const CWaterChar* wc = m_pParent ? m_pParent->GetpWC() : nullptr;
    const CDB_KelProduct* p = Product();
    if (!wc || !p) {
        ClearProduct();
        return;
    }
    const double rho = wc->GetDens();
    const double nu = wc->GetKinVisc();
    auto solve = [&](const CDB_ValveCharacteristic* c, double d, double* s, int mode) {
        return c->GetSettingFromQDp(q, d, s, rho, nu, mode);
    };
    auto dpAt = [&](const CDB_ValveCharacteristic* c, double s, double* d) { return c->GetDp(q, d, s, rho, nu, 0); };

    const CDB_ValveCharacteristic* curve = nullptr;
    double s = 0.0;
    double dpo = 0.0;
    bool regulating = false;
    if (p->IsClass(CDB_VenturiValve::StaticClassName())) {
        curve = static_cast<const CDB_VenturiValve*>(p)->GetVvCurve();
        if (!curve) {
            ClearProduct();
            return;
        }
        if (!solve(curve, dp, &s, kNoRounding)) {
            s = curve->GetMaxSetting();
            if (s == -1.0 || !dpAt(curve, s, &dp)) {
                ClearProduct();
                return;
            }
        }
    } else if (p->IsClass(CDB_CommissioningSet::StaticClassName())) {
        const auto* cs = static_cast<const CDB_CommissioningSet*>(p);
        dpo = KvDp(q, cs->GetKvOrifice(), rho);
        curve = cs->GetDrvCurve();
        const double rest = dp - dpo;
        if (!curve || rest <= 0.0) {
            ClearProduct();
            return;
        }
        if (!solve(curve, rest, &s, kNoRounding)) {
            s = curve->GetMaxSetting();
            double d = 0.0;
            if (s == -1.0 || !dpAt(curve, s, &d)) {
                ClearProduct();
                return;
            }
            dp = dpo + d;
        }
    } else {
        curve = dynamic_cast<const CDB_RegulatingValve*>(p) ? p->GetValveCharacteristic() : nullptr;
        if (!curve || p->IsClass(CDB_FixedOrifice::StaticClassName())) {
            ClearProduct();
            return;
        }
        regulating = true;
        const bool discrete = curve->GetDiscrete() == 1;
        bool solved = q > 0.0 && solve(curve, dp, &s, discrete ? kRoundNearest : kNoRounding);
        if (solved && discrete && !dpAt(curve, s, &dp)) {
            ClearProduct();
            return;
        }
        if (!solved) {
            s = curve->GetMaxSetting();
            if (s == -1.0 || !dpAt(curve, s, &dp)) {
                ClearProduct();
                return;
            }
        }
    }
    SetSetting(s);
    SetDp(dp);
    const double maxSetting = curve->GetMaxSetting();
    if (maxSetting != -1.0) {
        double full = 0.0;
        if (!dpAt(curve, maxSetting, &full)) {
            ClearProduct();
            return;
        }
        SetDpSignal(full + dpo);
    } else if (regulating) {
        SetDpSignal(dp);
    }
}

// ---------------------------------------------------------------------------------------------
// Product choice

void CDS_HydroMod::CBV::SelectBestBv(double dp)
{
    const double q = GetQ();
    const CWaterChar* wc = m_pParent ? m_pParent->GetpWC() : nullptr;
    if (q <= 0.0 || !wc || !m_pParent)
        return;
    const int side = (m_Located == eBVprim || m_Located == eBVbyp) ? 0 : m_Located == eBVsec ? 1 : -1;
    if (side < 0)
        return;
    const double rho = wc->GetDens();
    const double nu = wc->GetKinVisc();
    CDS_HydroMod& hm = *m_pParent;
    int upper = 0;
    int lower = 0;
    const CDB_Pipe* pipe = hm.GetSizeWindow(&upper, &lower, side);
    CKelDatabase* db = GetpKELDB();
    if (!pipe || !db)
        return;
    const int dn50 = hm.GetDN50();

    // Type: the user's, the current product's, else the project default of the pipe's side.
    CDB_StringID* type = m_pUserChoiceBVType;
    if (!type && !m_IDPtr.ID.isEmpty())
        type = GetBvType();
    if (!type)
        type = PrjDefault(&hm, pipe->GetSizeKey(GetCatalogueDatabase()) > dn50 ? kLargeDefaults.type : kSmallDefaults.type);
    // Without a type the catalogue cannot be asked: the valve stays as it is.
    if (!type)
        return;

    // Candidates in catalogue order under their size keys.
    CDpC* dpc = hm.GetpDpC();
    const bool mvSecondary = dpc && dpc->IsMvLocSecondary();
    // A module with valves of its own (a hub station) is sized among them, so that the valve
    // sized is the one it names.
    std::vector<CDB_KelProduct*> own;
    std::vector<BvListEntry> ownEntries;
    if (hm.GetOwnBvProducts(m_Located, own))
        for (CDB_KelProduct* product : own)
            ownEntries.push_back({product, product->GetSizeKey()});
    EnterWindowCandidates(m_CandidateMap, own.empty() ? BvCandidates(*db, type->GetID(), dpc != nullptr) : ownEntries,
                          mvSecondary, lower, upper);
    if (m_CandidateMap.empty())
        return;

    // Evaluation into list A (can take dp) and list B (cannot), each by its distance.
    std::multimap<double, CDB_KelProduct*> listA;
    std::multimap<double, CDB_KelProduct*> listB;
    const QString typeID = type->GetID();
    if (typeID == QLatin1String("RVTYPE_CS")) {
        const CDS_TechnicalParameter* tp = hm.GetpTechParams();
        const double foMax = tp ? tp->GetValue(CDS_TechnicalParameter::eFoMaxDp) : 0.0;
        for (auto& [key, c] : m_CandidateMap) {
            if (key < lower || key > upper || !c.pProduct->IsClass(CDB_CommissioningSet::StaticClassName()))
                continue;
            const auto* cs = static_cast<const CDB_CommissioningSet*>(c.pProduct);
            if (cs->GetKvSignal() == -1.0)
                continue;
            c.dDpSignal = CalcDpFromQKv(q, cs->GetKvSignal(), rho) + KvDp(q, cs->GetKvOrifice(), rho);
            if (foMax >= c.dDpSignal)
                listA.emplace(foMax - c.dDpSignal, c.pProduct);
            else
                listB.emplace(c.dDpSignal - foMax, c.pProduct);
        }
    } else if (typeID != QLatin1String("RVTYPE_FO")) {
        // Reference setting: fully open in the index circuit, else three quarters open.
        const double ratio = hm.IsCirIndex() ? 1.0 : 0.75;
        const CDataBase* catalogue = GetCatalogueDatabase();
        const SChoiceInputs inputs{q, rho, nu, catalogue, catalogue ? catalogue->GetRemovalStamp() : 0};
        if (!(inputs == m_CurveFigures.inputs))
            m_CurveFigures = SCurveFigures{inputs, {}, {}, 0};
        SSettingsAtDp& known = m_CurveFigures.At(dp);
        const CDB_ValveCharacteristic* size8 = nullptr;
        for (auto& [key, c] : m_CandidateMap) {
            const CDB_ValveCharacteristic* vc = c.pProduct->GetValveCharacteristic();
            const double m = vc ? vc->GetMaxSetting() : -1.0;
            if (m == -1.0)
                continue;
            if (key == 8)
                size8 = vc;
            const double reference = m * ratio;
            const double dpFO = m_CurveFigures.FullyOpen(vc, q, rho, nu);
            if (c.pProduct->IsKvSignal() && c.pProduct->GetKvSignal() != -1.0)
                c.dDpSignal = CalcDpFromQKv(q, c.pProduct->GetKvSignal(), rho);
            double s = m;
            if (dp >= dpFO) {
                if (const double* found = known.Find(vc))
                    s = *found;
                else if (sizing::SettingForDp(vc, q, dp, rho, nu, &s))
                    known.settings.emplace_back(vc, s);
                else
                    continue;
                double distance = std::fabs(reference - s);
                // The step from the size-8 to the size-9 body is ranked by what size 8 needs.
                if (key == 9 && size8 && s > 2.6 && s < 4.8) {
                    const double* s8 = known.Find(size8);
                    distance = std::fabs(reference - (s8 ? *s8 : 0.0));
                }
                listA.emplace(distance, c.pProduct);
                c.dDp = dp;
                c.dDpFullyOpen = dpFO;
                c.dSetting = s;
            } else {
                listB.emplace(dpFO - dp, c.pProduct);
                c.dDp = c.dDpFullyOpen = dpFO;
                c.dSetting = m;
            }
        }
    }

    CDB_KelProduct* found = Rank(listA, listB);
    if (!found) {
        ClearProduct();
        ClearUserChoices();
        return;
    }
    m_IDPtrBestBV = found->GetIDPtr();
    TakeProduct(found, false);
    if (m_pUserChoiceBVConn || m_pUserChoiceBVVers || m_pUserChoiceBVPN) {
        const DefaultIndices& d = found->GetSizeKey() > dn50 ? kLargeDefaults : kSmallDefaults;
        if (AsStringID(found->GetTypeIDPtr()) == PrjDefault(&hm, d.type)
            && AsStringID(found->GetConnectIDPtr()) == PrjDefault(&hm, d.connect)
            && AsStringID(found->GetVersionIDPtr()) == PrjDefault(&hm, d.version)
            && AsStringID(found->GetPNIDPtr(true)) == PrjDefault(&hm, d.pn))
            ClearUserChoices();
    }
}

bool CDS_HydroMod::CBV::SChoiceInputs::operator==(const SChoiceInputs& o) const
{
    const auto same = [](double a, double b) { return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b); };
    return same(q, o.q) && same(rho, o.rho) && same(nu, o.nu) && catalogue == o.catalogue && stamp == o.stamp;
}

const double* CDS_HydroMod::CBV::SSettingsAtDp::Find(const CDB_ValveCharacteristic* vc) const
{
    for (const auto& [c, s] : settings) {
        if (c == vc)
            return &s;
    }
    return nullptr;
}

CDS_HydroMod::CBV::SSettingsAtDp& CDS_HydroMod::CBV::SCurveFigures::At(double dp)
{
    const quint64 bits = std::bit_cast<quint64>(dp);
    for (SSettingsAtDp& a : atDp) {
        if (a.dp == bits)
            return a;
    }
    if (atDp.size() < kKeptDps) {
        atDp.push_back(SSettingsAtDp{bits, {}});
        return atDp.back();
    }
    SSettingsAtDp& oldest = atDp[nextDp];
    nextDp = (nextDp + 1) % kKeptDps;
    oldest = SSettingsAtDp{bits, {}};
    return oldest;
}

double CDS_HydroMod::CBV::SCurveFigures::FullyOpen(const CDB_ValveCharacteristic* vc, double q, double rho, double nu)
{
    for (const auto& [c, d] : dpFullyOpen) {
        if (c == vc)
            return d;
    }
    const double d = sizing::DpFullyOpen(vc, q, rho, nu);
    dpFullyOpen.emplace_back(vc, d);
    return d;
}

void CDS_HydroMod::CBV::CutToWindow(std::multimap<qint32, BvCandidate>& map, int lower, int upper)
{
    sizing::CutToWindow(map, lower, upper);
}

CDB_KelProduct* CDS_HydroMod::CBV::Rank(const std::multimap<double, CDB_KelProduct*>& listA,
                                        const std::multimap<double, CDB_KelProduct*>& listB)
{
    CDS_HydroMod& hm = *m_pParent;
    sizing::RankInputs in;
    in.small = DefaultKey(&hm, kSmallDefaults);
    in.large = DefaultKey(&hm, kLargeDefaults);
    in.dn50 = hm.GetDN50();
    in.userMask = (m_pUserChoiceBVPN ? kMaskPN : 0) | (m_pUserChoiceBVVers ? kMaskVersion : 0)
                  | (m_pUserChoiceBVConn ? kMaskConnect : 0);
    // The current product steers the ranking only when the user narrowed nothing below the type.
    in.current = in.userMask ? nullptr : const_cast<CDB_KelProduct*>(Product());
    in.user = CKelPSortKey(m_pUserChoiceBVType, nullptr, nullptr, nullptr, m_pUserChoiceBVConn, m_pUserChoiceBVVers,
                           m_pUserChoiceBVPN, 0.0);
    in.clearUser = [this] { ClearUserChoices(); };
    return sizing::RankCandidates(listA, listB, in);
}

void CDS_HydroMod::CBV::TakeProduct(CDB_KelProduct* pProduct, bool force)
{
    if (!force && m_pParent && m_pParent->IsLocked(m_Located) && !m_IDPtr.ID.isEmpty()) {
        m_pParent->OnComponentChanged(eceBV, this);
        return;
    }
    const BvCandidate* record = sizing::FindCandidate(m_CandidateMap, pProduct);
    if (!record) {
        ClearProduct();
        MarkModified();
        return;
    }
    SetIDPtr(pProduct->GetIDPtr());
    SetDp(record->dDp);
    if (GetDpSignal() != record->dDpSignal) {
        m_DpSignal = record->dDpSignal;
        MarkModified();
    }
    SetSetting(record->dSetting);
    if (m_Located == eBVprim && m_pParent)
        m_pParent->SetKordelValveID(pProduct->GetID());
    MarkModified();
}

bool CDS_HydroMod::CBV::SetUserProduct(const IDPTR& ref)
{
    IDPTR picked = ref;
    if (!picked.ID.isEmpty() && !picked.MP)
        picked = FollowRef(picked.ID, GetCatalogueDatabase());
    if (m_pParent) {
        if (m_CandidateMap.empty())
            m_pParent->SetLock(m_Located, false, true);
        // A pick other than the best product must survive the next sizing.
        const bool best = picked.MP && picked.MP == GetBestBvIDPtr().MP;
        m_pParent->SetLock(m_Located, !best, true);
    }
    auto* product = dynamic_cast<CDB_KelProduct*>(picked.MP);
    TakeProduct(product, true);
    ClearUserChoices();
    return product && GetIDPtr().MP == product;
}

// ---------------------------------------------------------------------------------------------
// Filter lists of the network sheet

namespace {
} // namespace

int CDS_HydroMod::CBV::FillConnectList(std::map<int, CDB_StringID*>* pMap) const
{
    return sizing::FillChoiceList(m_CandidateMap, pMap, sizing::ChoiceField::Connect);
}

int CDS_HydroMod::CBV::FillVersionList(std::map<int, CDB_StringID*>* pMap) const
{
    return sizing::FillChoiceList(m_CandidateMap, pMap, sizing::ChoiceField::Version, {}, GetBvConnect());
}

int CDS_HydroMod::CBV::FillPNList(std::map<int, CDB_StringID*>* pMap) const
{
    return sizing::FillChoiceList(m_CandidateMap, pMap, sizing::ChoiceField::PN, {}, GetBvConnect(), GetBvVersion());
}
