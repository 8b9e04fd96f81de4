// The control valve's sizing: Kvs, pressure drop, minimum Dp and authority, the checks, the Kvs
// for a Dp (catalogue choice or the standard series), the presetting, and the choice of the
// best standard, presettable, pressure-independent or combined valve.
#include "network/components/cv.h"

#include "network/module/fastcast.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"

#include "catalogue/characteristic.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/multistring.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/sortkey.h"
#include "catalogue/specialchar.h"
#include "catalogue/values.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "network/components/bv.h"
#include "network/compute/sizinghelpers.h"
#include "network/module/schemeroles.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

using namespace schemerole;
using TP = CDS_TechnicalParameter;

namespace {
using sizing::PrjDefault;
// Filter mode of the catalogue lists for the network; the query kind that spans every control
// valve table (the type and the scheme's codes narrow it).
constexpr int kNetworkContext = 3;
constexpr int kAllCvKinds = 1;
// Rounding mode of GetSettingFromQDp that does not round.
constexpr int kNoRounding = 1;
// A candidate this far above CvMaxDpProp ranks behind every other.
constexpr double kDpPenalty = 10000.0;

CDB_StringID* AsStringID(const IDPTR& ref) { return network_cast::FastCast<CDB_StringID>(ref.MP); }

// The control properties mark a valve whose Kvs is set by a presetting (sixth value 2 or 3).
bool IsPresetKvs(const CDB_KelProduct* p)
{
    const CDB_ControlProperties* props = p ? p->GetCtrlProp() : nullptr;
    return props && (props->GetValue(5) == 2 || props->GetValue(5) == 3);
}

// Null when there is no module, no controller, or a controller whose product is no
// CDB_DpController, for instance one not chosen yet.
const CDB_DpController* DpCProductOf(const CDS_HydroMod* hm)
{
    const CDS_HydroMod::CDpC* dpc = hm ? hm->GetpDpC() : nullptr;
    return dpc ? network_cast::FastCast<const CDB_DpController>(dpc->GetIDPtr().MP) : nullptr;
}

// The six defaults of a kind and side, in the order type, family, body material, connection,
// version, PN.
struct Defaults {
    // The tables below fill these by position, so a new field or another order here must be
    // followed in each of them.
    int type, family, bodyMaterial, connect, version, pn;
};
using P = CPrjParams;
// The "Blw65" set serves sizes up to DN 50 and the "Abv50" set those above it.
constexpr Defaults kCvSmall{P::CvBlw65TypeID, P::CvBlw65FamilyID, P::CvBlw65BdyMatID, P::CvBlw65ConnectID, P::CvBlw65VersionID, P::CvBlw65PNID};
constexpr Defaults kCvLarge{P::CvAbv50TypeID, P::CvAbv50FamilyID, P::CvAbv50BdyMatID, P::CvAbv50ConnectID, P::CvAbv50VersionID, P::CvAbv50PNID};
constexpr Defaults kBCvSmall{P::BCvBlw65TypeID, P::BCvBlw65FamilyID, P::BCvBlw65BdyMatID, P::BCvBlw65ConnectID, P::BCvBlw65VersionID, P::BCvBlw65PNID};
constexpr Defaults kBCvLarge{P::BCvAbv50TypeID, P::BCvAbv50FamilyID, P::BCvAbv50BdyMatID, P::BCvAbv50ConnectID, P::BCvAbv50VersionID, P::BCvAbv50PNID};
constexpr Defaults kPICvSmall{P::PICvBlw65TypeID, P::PICvBlw65FamilyID, P::PICvBlw65BdyMatID, P::PICvBlw65ConnectID, P::PICvBlw65VersionID, P::PICvBlw65PNID};
constexpr Defaults kPICvLarge{P::PICvAbv50TypeID, P::PICvAbv50FamilyID, P::PICvAbv50BdyMatID, P::PICvAbv50ConnectID, P::PICvAbv50VersionID, P::PICvAbv50PNID};
constexpr Defaults kDpCBCvSmall{P::DpCBCValveBlw65TypeID, P::DpCBCValveBlw65FamilyID, P::DpCBCValveBlw65BdyMatID,
                                P::DpCBCValveBlw65ConnectID, P::DpCBCValveBlw65VersionID, P::DpCBCValveBlw65PNID};
constexpr Defaults kDpCBCvLarge{P::DpCBCValveAbv50TypeID, P::DpCBCValveAbv50FamilyID, P::DpCBCValveAbv50BdyMatID,
                                P::DpCBCValveAbv50ConnectID, P::DpCBCValveAbv50VersionID, P::DpCBCValveAbv50PNID};

// The catalogue lists of one computation run by query, so that a network of many control valves
// asks the catalogue once per query (only while a run holds a CBvListScope).
struct CvListKey {
    const CDataBase* db;
    QString typeID;
    bool retry;
    int valveFunction, function, ctrlType;
    // Everything that changes the catalogue's answer must be part of this tuple. A query value
    // left out would let two different queries share one cached list.
    auto Tie() const { return std::tie(db, typeID, retry, valveFunction, function, ctrlType); }
    bool operator<(const CvListKey& o) const { return Tie() < o.Tie(); }
};
// The size key is read once with the valve, so that the window test on a cached list does not ask
// each product again.
struct SizedCv {
    int size;
    CDB_ControlValve* cv;
};
// The lists belong to the run whose number is stored here; scratch holds the last answer given
// outside a run.
struct CvListCache {
    unsigned run = 0;
    std::map<CvListKey, std::vector<SizedCv>> lists;
    std::vector<SizedCv> scratch;
};
CvListCache& Cache()
{
    static CvListCache s;
    return s;
}

// Returns a reference into the cache. Outside a run it points to scratch, which the next call
// overwrites, so finish with one answer before asking again. Inside a run it stays valid until the
// run number changes, because a std::map does not move its elements on insertion.
const std::vector<SizedCv>& CvCandidates(CKelDatabase& db, const CvListKey& key)
{
    CvListCache& cache = Cache();
    const unsigned run = CBvListScope::Run();
    // Any change of the run number empties the lists, the change back to 0 included, so products
    // of an earlier run are not handed out.
    if (run != cache.run) {
        cache.lists.clear();
        cache.run = run;
    }
    if (run != 0) {
        if (auto it = cache.lists.find(key); it != cache.lists.end())
            return it->second;
    }
    CSortedList list;
    db.GetCvList(&list, kAllCvKinds, key.retry, false, key.valveFunction, key.typeID, QString(), QString(), QString(),
                 QString(), QString(), key.function, key.ctrlType, kNetworkContext, 0, INT_MAX, 0, 0, false);
    std::vector<SizedCv> out;
    list.ForEach([&](const QString&, double, void* data) {
        if (auto* cv = network_cast::FastCast<CDB_ControlValve>(static_cast<CData*>(data)))
            out.push_back({cv->GetSizeKey(), cv});
    });
    if (run == 0) {
        cache.scratch = std::move(out);
        return cache.scratch;
    }
    return cache.lists[key] = std::move(out);
}

CKelPSortKey KeyOf(const CDS_HydroMod* hm, const Defaults& d)
{
    return CKelPSortKey(PrjDefault(hm, d.type), nullptr, PrjDefault(hm, d.family), PrjDefault(hm, d.bodyMaterial),
                        PrjDefault(hm, d.connect), PrjDefault(hm, d.version), PrjDefault(hm, d.pn), 0.0);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Terms

double CDS_HydroMod::CCv::Rho() const { return m_pParent ? m_pParent->GetpWC()->GetDens() : 0.0; }
double CDS_HydroMod::CCv::Nu() const { return m_pParent ? m_pParent->GetpWC()->GetKinVisc() : 0.0; }

// Without technical parameters each field reads 0.0. SizeKvs takes 0.0 as "no series rounding" and
// "no upper Dp".
double CDS_HydroMod::CCv::Tech(int field) const
{
    const CDS_TechnicalParameter* tp = m_pParent ? m_pParent->GetpTechParams() : nullptr;
    return tp ? tp->GetValue(TP::Field(field)) : 0.0;
}

// On-off valves have one minimum from the technical parameters, the others that of their module.
double CDS_HydroMod::CCv::MinDpForType() const
{
    return IsOnOff() ? Tech(TP::eCVMinDpOnoff) : (m_pParent ? m_pParent->GetCvDpMin() : 0.0);
}

bool CDS_HydroMod::CCv::Locked() const { return m_pParent && m_pParent->IsLocked(eCV); }
bool CDS_HydroMod::CCv::Frozen() const { return m_pParent && m_pParent->IsFrozen(); }

double CDS_HydroMod::CCv::Head(CDS_HydroMod* pModule, bool otherReading) const
{
    return pModule ? pModule->GetHAvail(otherReading, false) : 0.0;
}

// The root module without a circuit pipe may have no positive head yet; the terminal unit's Dp
// then stands in for it, so that authority and Dp checks have something to compare with.
double CDS_HydroMod::CCv::ReferenceHead(CDS_HydroMod* ref) const
{
    double d = Head(ref, true);
    if (d <= 0.0 && ref && !ref->GetpCircuitPipe() && ref->GetRootModule() == ref)
        d = ref->GetTUDp();
    return d;
}

// Depends on the circuit scheme alone, not on the product. A valve with a presetting curve in a
// scheme of another code is treated as not presettable.
bool CDS_HydroMod::CCv::IsPresettable() const
{
    const int code = CvFunctionCode(m_pParent ? m_pParent->GetCircuitScheme() : nullptr);
    return code == 2 || code == 3;
}

// ---------------------------------------------------------------------------------------------
// Kvs, Dp, minimum Dp, authority

double CDS_HydroMod::CCv::GetKvs() const
{
    if (!m_bKelCv)
        return m_Kvs;
    const CDB_KelProduct* p = Product();
    if (!p || network_cast::FastCast<const CDB_PIControlValve>(p) || network_cast::FastCast<const CDB_DpCBCValve>(p))
        return 0.0;
    const auto* rv = network_cast::FastCast<const CDB_RegulatingValve>(p);
    if (!rv)
        return 0.0;
    const CDB_ValveCharacteristic* vc = p->GetValveCharacteristic();
    const bool settings = vc && vc->GetMaxSetting() != -1.0;
    if (!settings && !network_cast::FastCast<const CDB_ControlValve>(p))
        return 0.0;
    const double kvs = rv->GetKvs();
    return kvs == -1.0 ? 0.0 : kvs;
}

double CDS_HydroMod::CCv::GetDp() const
{
    // Dp = rho (36000 q / Kv)^2, or the product's own curve or minimum.
    const double q = std::max(m_Q, 0.0);
    const double rho = Rho();
    // Example: q = 0.0005 m3/s, rho = 1000 and Kvs = 4 give 36000 q = 18, 18 / 4 = 4.5, and 4.5^2
    // x 1000 = 20250 Pa.
    if (!m_bKelCv)
        return q <= 0.0 || GetKvs() <= 0.0 ? 0.0 : CalcDpFromQKv(q, m_Kvs, rho);
    const CDB_KelProduct* p = Product();
    if (!p)
        return 0.0;
    if (const auto* picv = network_cast::FastCast<const CDB_PIControlValve>(p)) {
        // -1.0 is the product's "unknown" and must not reach the sums of the callers.
        const double d = picv->GetDpmin(q, rho);
        return d == -1.0 ? 0.0 : d;
    }
    if (const auto* bcv = network_cast::FastCast<const CDB_DpCBCValve>(p)) {
        const CDB_DpCBCVCharacteristic* c = bcv->GetDpCBCVCharacteristic();
        if (!c)
            return 0.0;
        CDS_HydroMod& hm = *m_pParent;
        const double t = hm.GetTUDp();
        const double k = c->GetDeltaPk(q);
        const double h = Head(&hm, false);
        // No head is known yet: the valve is taken as fully open, corrected by the difference
        // between the Dp it holds at this flow and the terminal unit's Dp.
        if (h == 0.0)
            return bcv->GetDpFullyOpen(q, rho) + (k - t);
        // With a known head the valve takes what the rest of the circuit leaves over. Example: a
        // head of 40 kPa less 15 for the terminal unit, 2 for the pipe and 3 for the return valve
        // leaves 20 kPa; if the minimum is 22 kPa, 22 is reported.
        double rest = t;
        const CDB_CircSchemeCateg* cat = hm.GetSchemeCateg();
        if (!hm.IsaModule() || (cat && cat->m_bFlag))
            rest += sizing::SegmentLoss(hm.GetpCircuitPipe());
        const CSV* sv = hm.GetpReturnSV();
        if (sv && !sv->GetIDPtr().ID.isEmpty())
            rest += sv->GetDp();
        const double d = h - rest;
        const double least = GetDpMin(true);
        return d > least ? d : least;
    }
    const CDB_ValveCharacteristic* vc = p->GetValveCharacteristic();
    // The curve is read at the present setting, so the result changes with SetSetting. SizeCv
    // opens the valve fully first for this reason.
    if (vc && vc->GetMaxSetting() != -1.0 && IsPresettable()) {
        double d = 0.0;
        return vc->GetDp(q, &d, GetSetting(), rho, Nu(), 0) ? d : 0.0;
    }
    const auto* rv = network_cast::FastCast<const CDB_RegulatingValve>(p);
    const double kvs = rv ? rv->GetKvs() : -1.0;
    return kvs == -1.0 ? 0.0 : CalcDpFromQKv(q, kvs, rho);
}

// applyMinimum matters only for presettable valves with an ordinary curve, at the end. The other
// paths return their own minimum whatever it says.
double CDS_HydroMod::CCv::GetDpMin(bool applyMinimum) const
{
    if (!m_bKelCv || !IsPresettable()) {
        // A locked valve cannot become larger, so the Dp it has now is the least it needs.
        if (Locked())
            return GetDp();
        return IsOnOff() ? std::max(GetDp(), Tech(TP::eCVMinDpOnoff)) : (m_pParent ? m_pParent->GetCvDpMin() : 0.0);
    }
    const CDB_KelProduct* p = Product();
    if (!p)
        return 0.0;
    const double rho = Rho();
    if (const auto* picv = network_cast::FastCast<const CDB_PIControlValve>(p)) {
        const double d = picv->GetDpmin(m_Q, rho);
        return d == -1.0 ? 0.0 : d;
    }
    if (const auto* bcv = network_cast::FastCast<const CDB_DpCBCValve>(p))
        return CalcDpFromQKv(m_Q, bcv->GetKvs(), rho);
    const CDB_ValveCharacteristic* vc = p->GetValveCharacteristic();
    double d = 0.0;
    // Read at the highest setting, where the valve is fully open: a presetting can only add to
    // that Dp.
    const double maxSetting = vc ? vc->GetMaxSetting() : -1.0;
    // maxSetting is -1.0 when there is no characteristic, so the first test also keeps the call
    // from a null pointer.
    if (maxSetting == -1.0 || !vc->GetDp(m_Q, &d, maxSetting, rho, Nu(), 0))
        d = 0.0;
    return applyMinimum ? std::max(d, MinDpForType()) : d;
}

// noBand leaves out the controller's proportional band and prefers the plain head. The result is
// stored in m_Auth even though the method is const, and a later call may return the stored value.
double CDS_HydroMod::CCv::GetAuth(bool noBand) const
{
    // Authority = Dp of the valve / Dp across which it regulates.
    if (IsPICv() || IsDpCBCV())
        return 1.0;
    CDS_HydroMod& hm = *m_pParent;
    double n = GetDp();
    const CDB_KelProduct* p = Product();
    if (m_bKelCv && IsPresettable() && p && !IsPresetKvs(p) && p->GetValveCharacteristic())
        n = p->GetValveCharacteristic()->GetDpFullyOpen(m_Q, Rho(), Nu(), 0);
    if (n <= 0.0)
        return 0.0;
    const CDB_CircSchemeCateg* cat = hm.GetSchemeCateg();
    const bool primary = m_CvLocation == 1;
    const bool asksController = InjectionSupplyMode(cat) == 1 && InjectionControlMode(cat) == 2;
    CDS_HydroMod* ref = (primary || asksController) ? hm.FindDpCModule() : &hm;
    if (!ref)
        ref = &hm;
    // The controller's Dp to stabilise, raised to its Dpl plus band unless noBand; -1 when the
    // product has no Dp-controller characteristic.
    auto controllerDp = [noBand](const CDS_HydroMod* m) {
        const CDB_DpController* prod = DpCProductOf(m);
        if (!prod->GetDpCCharacteristic())
            return -1.0;
        double d = m->GetpDpC()->GetDpToStabilize(-1);
        if (!noBand)
            d = std::max(d, prod->GetDplPlusPB(d));
        return d;
    };
    double d = 0.0;
    // The module's own controller holds the Dp: its set value is the base, and a product without a
    // controller characteristic gives no authority at all.
    if (DpCProductOf(&hm) && (primary || asksController)) {
        d = controllerDp(&hm);
        if (d < 0.0)
            return 0.0;
    } else if (asksController) {
        d = Head(&hm, false) + n;
    } else if ((InjectionSupplyMode(cat) == 1 && ref->GetBranchFlag())
               || (InjectionControlMode(cat) == 3 && !primary && (!hm.IsaModule() || hm.GetBranchFlag()))) {
        // The base is the terminal unit plus the valve itself. Example: 10 kPa across the valve
        // and 15 kPa across the unit give 10 / 25 = 0.4.
        d = hm.GetTUDp() + n;
    } else {
        const double h = Head(&hm, !primary);
        const CDB_CircSchemeCateg* refCat = ref->GetSchemeCateg();
        // The order of these cases matters: first the plain head if noBand asks for it, then a
        // controller that stabilises the valve's Dp from another module, then the own head, and
        // last the head at the reference module.
        if (noBand && h > 0.0) {
            d = h;
        } else if (primary && !(refCat && refCat->m_bFlag) && DpCProductOf(ref) && ref->IsDpStabilized() == 1) {
            d = controllerDp(ref);
            if (d < 0.0)
                return 0.0;
        } else if (ref == &hm) {
            d = h;
        } else {
            // At the root, without the root's need the authority of the last interim head stands.
            d = ReferenceHead(ref);
        }
    }
    // With no positive base the division is left out and the value of the last successful call
    // stays in m_Auth.
    if (d > 0.0)
        m_Auth = std::max(0.0, n / d);
    // Capped on return only, m_Auth keeps the full value. So 1.0 comes only from the
    // pressure-independent and combined valves.
    return m_Auth >= 0.99 ? 0.99 : m_Auth;
}

bool CDS_HydroMod::CCv::IsAuthOk(bool noBand) const
{
    return IsAuthorityOk(GetAuth(noBand));
}

bool CDS_HydroMod::CCv::IsAuthorityOk(double authority) const
{
    // Half a hundredth of tolerance: an authority shown rounded to the minimum passes.
    return !(Tech(TP::eCvMinAuthor) - 0.005 > authority);
}

bool CDS_HydroMod::CCv::IsDpOk() const
{
    const double dp = GetDp();
    // One percent below the minimum still passes, so that a valve sized at it is not refused.
    if (0.99 * MinDpForType() > dp)
        return false;
    const CDS_TechnicalParameter* tp = m_pParent ? m_pParent->GetpTechParams() : nullptr;
    // Without technical parameters there is no upper limit to test against, and the minimum alone
    // decides.
    return !tp || dp <= tp->GetValveMaxDp(Product());
}

// Three answers: -1 when the question does not apply to the valve, 1 when the setting reaches the
// lowest recommended one, 0 when it lies below it. Do not use the result as a plain bool.
int CDS_HydroMod::CCv::IsSettingOk() const
{
    const CDB_KelProduct* p = Product();
    if (!p || !m_bKelCv || !IsPresettable() || network_cast::FastCast<const CDB_PIControlValve>(p)
        || network_cast::FastCast<const CDB_DpCBCValve>(p) || !network_cast::FastCast<const CDB_RegulatingValve>(p))
        return -1;
    const CDB_ValveCharacteristic* vc = p->GetValveCharacteristic();
    if (!vc || vc->GetMaxSetting() == -1.0)
        return -1;
    return vc->GetMinRecSetting() <= GetSetting() ? 1 : 0;
}

QString CDS_HydroMod::CCv::GetSettingStr(bool withText, bool* pFullyOpen) const
{
    // Written before the early exits, so that the caller's flag is defined even when the text is
    // empty.
    if (pFullyOpen)
        *pFullyOpen = false;
    const CDB_KelProduct* p = Product();
    if (!p || !m_bKelCv || !IsPresettable())
        return QString();
    const CDB_Characteristic* c = p->GetCharacteristic();
    return c ? c->FormatSetting(m_Setting, withText, pFullyOpen) : QString();
}

bool CDS_HydroMod::CCv::IsCompletelyDefined() const
{
    // Guards against a loop: a nested call while Dp and authority are being worked out below gets
    // false at once.
    if (m_bDefinedCheck)
        return false;
    if (!m_bKelCv)
        return GetKvs() > 0.0;
    const CDB_KelProduct* p = Product();
    if (!p)
        return false;
    // A setting of 0 on a preset-Kvs valve means that none has been chosen yet.
    if (network_cast::FastCast<const CDB_ControlValve>(p) && IsPresetKvs(p) && GetSetting() == 0.0)
        return false;
    // No return may come between this line and the reset, or the valve would stay undefined for
    // good.
    m_bDefinedCheck = true;
    const bool defined = GetDp() != 0.0 && GetAuth(false) != 0.0;
    m_bDefinedCheck = false;
    return defined;
}

// Rebuilds the flags from zero on each call: 0x80 for a head above the valve's highest Dp, 0x01
// for water above its highest temperature, 0x04 for a flow above its highest. Several can be set
// together.
int CDS_HydroMod::CCv::CheckValidity()
{
    m_ValidtyFlags = 0;
    const auto* cv = network_cast::FastCast<const CDB_ControlValve>(Product());
    if (!cv || !m_pParent)
        return m_ValidtyFlags;
    CDS_HydroMod& hm = *m_pParent;
    // A highest Dp of zero or less counts as "not given" and sets no flag.
    if (cv->GetDpmax() > 0.0) {
        CDS_HydroMod* ref = hm.FindDpCModule();
        if (ReferenceHead(ref ? ref : &hm) > cv->GetDpmax())
            m_ValidtyFlags |= 0x80;
    }
    if (hm.GetpWC()->GetTemp() > cv->GetTmax())
        m_ValidtyFlags |= 0x01;
    if (IsPICv()) {
        const auto* picv = network_cast::FastCast<const CDB_PIControlValve>(cv);
        // -1.0 is "unknown"; without this test any flow would count as too high.
        if (picv && picv->GetQmax() != -1.0 && m_Q > picv->GetQmax())
            m_ValidtyFlags |= 0x04;
    } else if (IsDpCBCV()) {
        const auto* bcv = network_cast::FastCast<const CDB_DpCBCValve>(cv);
        if (bcv && bcv->GetQmax() != -1.0 && m_Q > bcv->GetQmax())
            m_ValidtyFlags |= 0x04;
    }
    return m_ValidtyFlags;
}

// 0.0 stands for no flow, another kind of valve and an unknown value alike.
double CDS_HydroMod::CCv::GetDpCBCVDeltaPk() const
{
    const auto* bcv = network_cast::FastCast<const CDB_DpCBCValve>(Product());
    const CDB_DpCBCVCharacteristic* c = bcv ? bcv->GetDpCBCVCharacteristic() : nullptr;
    if (m_Q == 0.0 || !c)
        return 0.0;
    const double k = c->GetDeltaPk(m_Q);
    return k == -1.0 ? 0.0 : k;
}

// Tests the terminal unit's Dp against the range the given combined valve can hold at the present
// flow. 1 is inside, limits included, 0 outside, and -1 means that it cannot be judged: another
// kind of valve, no unit Dp, or a limit missing in the catalogue.
int CDS_HydroMod::CCv::IsDplInRange(const CDB_KelProduct* product) const
{
    const auto* bcv = network_cast::FastCast<const CDB_DpCBCValve>(product);
    const double t = m_pParent ? m_pParent->GetTUDp() : 0.0;
    if (!bcv || t <= 0.0)
        return -1;
    const double lo = bcv->GetDplmin();
    const double hi = bcv->GetDpExcess(m_Q);
    if (lo == -1.0 || hi == -1.0)
        return -1;
    return t < lo || t > hi ? 0 : 1;
}

int CDS_HydroMod::CCv::CheckFLCVDpRange(const CDB_KelProduct* pValve) const
{
    const auto* bcv = network_cast::FastCast<const CDB_DpCBCValve>(pValve ? pValve : Product());
    if (!bcv)
        return -1;
    const double lo = bcv->GetDplmin();
    const double hi = bcv->GetDpExcess(m_Q);
    if (lo == -1.0 || hi == -1.0)
        return -1;
    const double k = GetDpCBCVDeltaPk();
    return k < lo || k > hi ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// Sizing

double CDS_HydroMod::CCv::GetKvsFromSeries(double k, bool roundUp) const
{
    if (!m_pRHSerie || m_pRHSerie->GetCount() == 0)
        return k;
    std::vector<double> values;
    for (const auto& [index, text] : m_pRHSerie->GetStrings()) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (ok)
            values.push_back(v);
    }
    // The binary searches below need ascending order, which the stored strings need not have;
    // texts that are no numbers were left out above.
    std::sort(values.begin(), values.end());
    if (roundUp) {
        const auto it = std::lower_bound(values.begin(), values.end(), k);
        return it == values.end() ? k : *it;
    }
    // upper_bound finds the first value above k, so the one before it is the largest not above k.
    const auto it = std::upper_bound(values.begin(), values.end(), k);
    return it == values.begin() ? k : *(it - 1);
}

// dp goes in as the wanted Dp and may come back as the Dp of the Kvs found. Callers that need the
// wanted value afterwards must keep a copy. dpGiven says that the Dp is fixed from outside and not
// a minimum of the valve's own.
double CDS_HydroMod::CCv::SizeKvs(double& dp, bool dpGiven, bool storeKvsmax)
{
    // Kv = 36000 q sqrt(rho / Dp); the Dp back from the Kvs found by rho (36000 q / Kv)^2.
    if (m_Q == 0.0)
        return 0.0;
    const double rho = Rho();
    double k = CalcKvFromQDp(m_Q, dp, rho);
    if (storeKvsmax)
        SetKvsmax(k);
    if (m_bKelCv) {
        k = SelectBestCv(k, dpGiven);
        SetBestKvs(k);
        // SelectBestCv answers -1.0 when it finds nothing; dp and product then stay as they are
        // here.
        if (k > 0.0 && !Locked()) {
            const double d = CalcDpFromQKv(m_Q, k, rho);
            // An on-off valve with a given Dp is exchanged only if the new one needs less than
            // that. In the other cases the new Dp is accepted, higher or lower.
            if (!IsOnOff() || !dpGiven || d < dp) {
                dp = d;
                TakeProduct(GetBestCvIDPtr().MP, false);
            }
        }
        return k;
    }
    // A smaller Kvs means a higher Dp, so rounding down keeps at least the wanted Dp and with it
    // the authority.
    if (Tech(TP::eCVDefKvReynard) != 0.0)
        k = GetKvsFromSeries(k, false);
    const double maxDp = Tech(TP::eCVMaxDpProp);
    // Rounding down may exceed the highest Dp, and then the series is entered from that limit
    // upwards. Example: q = 0.0005 m3/s, rho = 1000, wanted Dp and limit both 50000 Pa: k = 2.55
    // goes down to 2.5, which gives 51840 Pa, so 4 with 20250 Pa is taken.
    if (maxDp > 0.0 && CalcDpFromQKv(m_Q, k, rho) > maxDp)
        k = GetKvsFromSeries(CalcKvFromQDp(m_Q, maxDp, rho), true);
    SetBestKvs(k);
    // A locked valve keeps its Kvs and the caller's dp; the best value is still recorded above for
    // comparison. Locked without a Kvs, it takes the new one.
    if (!Locked() || m_Kvs <= 0.0) {
        dp = CalcDpFromQKv(m_Q, k, rho);
        if (k != m_Kvs) {
            m_Kvs = k;
            MarkModified();
        }
    }
    return k;
}

// force overrides the lock. Without it a locked valve that already has a product keeps it, and
// only the notification goes out.
void CDS_HydroMod::CCv::TakeProduct(CData* pProduct, bool force)
{
    if (!pProduct)
        return;
    if (!force && Locked() && !m_IDPtr.ID.isEmpty()) {
        Notify(eceCV);
        return;
    }
    // The valve must be set before the actuator is chosen, since SelectActuator reads it for
    // close-off, sets and adapter.
    SetCvIDPtr(pProduct->GetIDPtr());
    SelectActuator();
    Notify(eceCV);
    MarkModified();
    m_bSetAccessoriesKept = false;
}

// Finds the presetting at which the valve takes dp, or its minimum if that is higher. If no
// setting does, the product is cleared. resizeKvs allows a better-fitting valve to be chosen
// first.
void CDS_HydroMod::CCv::SizeSetting(double dp, bool resizeKvs)
{
    const CDB_KelProduct* p = Product();
    const CDB_ValveCharacteristic* vc = p ? p->GetValveCharacteristic() : nullptr;
    if (!m_bKelCv || !vc || !network_cast::FastCast<const CDB_RegulatingValve>(p) || !IsPresettable()
        || !(p->IsClass(CDB_ControlValve::StaticClassName()) || p->IsClass(CDB_ThermostaticValve::StaticClassName())))
        return;
    // Holds events back until the method is left, by whichever return.
    sizing::EventsOff off(*m_pParent);
    const double rho = Rho();
    const double nu = Nu();
    // The factor keeps the valve just above the minimum it was raised to, against rounding.
    double d = std::max(dp, MinDpForType()) * 1.000001;
    // The valve is larger than this Dp calls for: a smaller one may do with less throttling.
    // Frozen modules and locked valves keep theirs.
    if (resizeKvs && !Frozen() && !Locked() && m_Q != 0.0 && CalcKvFromQDp(m_Q, d, rho) < GetKvs()) {
        double given = d;
        SizeKvs(given, true, false);
        // SizeKvs may have exchanged or cleared the product, so the old pointers must not be used
        // any further.
        p = Product();
        vc = p ? p->GetValveCharacteristic() : nullptr;
        if (!vc)
            return;
    }
    const bool discrete = vc->GetDiscrete() == 1;
    double s = -1.0;
    bool ok = vc->GetSettingFromQDp(m_Q, d, &s, rho, nu, discrete ? CDB_ValveCharacteristic::eRoundNearest : kNoRounding);
    if (!ok) {
        // No setting matches d. The highest one is accepted if the valve even then takes at least
        // d.
        s = vc->GetMaxSetting();
        double atMax = 0.0;
        if (s == -1.0 || !vc->GetDp(m_Q, &atMax, s, rho, nu, 0) || atMax < d) {
            ClearProduct();
            return;
        }
        ok = true;
    } else if (discrete) {
        double again = 0.0;
        // The rounded setting must still be one for which the curve yields a Dp; the value itself
        // is not compared.
        ok = vc->GetDp(m_Q, &again, s, rho, nu, 0);
    }
    if (ok)
        SetSetting(s);
    else
        ClearProduct();
}

void CDS_HydroMod::CCv::SizeForAuthority(double dpCircuit, bool dpGiven)
{
    // A constant-flow circuit: Dp_valve = a Dp_circuit, a / (1 - a) when the valve's Dp is not
    // part of the controlled Dp.
    double a = Tech(TP::eCvMinAuthCstFlow);
    const CDB_CircuitScheme* sch = m_pParent ? m_pParent->GetCircuitScheme() : nullptr;
    // Example: a = 0.3 becomes 0.3 / 0.7 = 0.43. With 20 kPa in the circuit the valve gets 8.6
    // kPa, and 8.6 / 28.6 is 0.3 again.
    if ((!m_pParent || !m_pParent->GetpDpC() || DpStabilisationMode(sch) != 0) && a < 1.0)
        a = a / (1.0 - a);
    const double d0 = std::max(a * dpCircuit, GetDpMin(true));
    // A copy, because SizeKvs overwrites its argument, while the highest Kvs below must come from
    // the demanded Dp.
    double d = d0;
    SizeKvs(d, dpGiven, true);
    SetKvsmax(CalcKvFromQDp(m_Q, d0, Rho()));
}

// x is the Dp available to the branch; zero or less means that none is given yet. The result is
// the Dp the branch needs, which may exceed x, so the caller must go on with the returned value.
// Without flow x comes back untouched.
double CDS_HydroMod::CCv::SizeCv(double x)
{
    if (m_Q <= 0.0 || !m_pParent)
        return x;
    CDS_HydroMod& hm = *m_pParent;
    const double rho = Rho();
    const double nu = Nu();
    if (IsPICv() || IsDpCBCV()) {
        const bool picv = IsPICv();
        const CDB_KelProduct* p = Product();
        // A new choice is made only without a given Dp, without a product, or when x exceeds what
        // the present product bears. Otherwise the best valve already recorded is used below.
        if (x <= 0.0 || !p || x > p->GetDpmax())
            picv ? SelectBestPICv(x > 0.0 ? x : 0.0) : SelectBestDpCBCV(x > 0.0 ? x : 0.0);
        if (!Frozen() && !Locked()) {
            const IDPTR best = GetBestCvIDPtr();
            if (best.MP) {
                SetCvIDPtr(best);
                SelectActuator();
                Notify(eceCV);
                MarkModified();
                m_bSetAccessoriesKept = false;
            }
        }
        // The setting follows the flow for a locked valve too, since the lock concerns the
        // product. -1.0 means that none was found and the old setting stays.
        double s = -1.0;
        if (const auto* pi = network_cast::FastCast<const CDB_PIControlValve>(Product()))
            s = pi->GetPresetting(m_Q, rho, nu);
        else if (const auto* bcv = network_cast::FastCast<const CDB_DpCBCValve>(Product()))
            s = bcv->GetSettingForQ(m_Q, rho, hm.GetTUDp());
        if (s != -1.0)
            SetSetting(s);
        return x;
    }

    sizing::EventsOff off(hm);
    // Asks for the product at each call, because the sizing between the two uses may replace it.
    auto presetCurve = [this]() -> const CDB_ValveCharacteristic* {
        const CDB_KelProduct* p = Product();
        const CDB_ValveCharacteristic* vc = p && network_cast::FastCast<const CDB_RegulatingValve>(p) ? p->GetValveCharacteristic() : nullptr;
        return IsPresettable() && vc && vc->GetMaxSetting() != -1.0 ? vc : nullptr;
    };
    // Opened fully first, so that an old presetting does not raise the Dp with which the sizing
    // below starts.
    if (const CDB_ValveCharacteristic* vc = presetCurve())
        SetSetting(vc->GetMaxSetting());

    const CDB_CircuitScheme* sch = hm.GetCircuitScheme();
    const CDB_CircSchemeCateg* cat = hm.GetSchemeCateg();
    const bool primary = m_CvLocation == 1;
    const double author = Tech(TP::eCvMinAuthor);
    double d = 0.0;

    // a. The controller holds the control valve: size for the lowest Dp it can hold.
    if (hm.GetpDpC() && primary && DpStabilisationMode(sch) == 1) {
        // The controller's own lowest Dp serves unless its product gives both ends of the range;
        // then the product's lower end counts.
        double b = hm.GetpDpC()->GetDpLmin();
        if (const CDB_DpController* prod = DpCProductOf(&hm); prod && prod->GetDplmin() != -1.0 && prod->GetDplmax() != -1.0)
            b = prod->GetDplmin();
        double q = std::max(b, GetDpMin(true));
        // Kept for the setting, since SizeKvs replaces q by the Dp of the Kvs it found.
        const double q0 = q;
        SizeKvs(q, x > 0.0, false);
        if (IsPresettable())
            SizeSetting(std::max(q0, b), false);
        return x;
    }

    // b. The branch the valve works against.
    const double r = hm.GetCvBranchDp();
    CDS_HydroMod* ref = primary ? hm.FindDpCModule() : &hm;
    if (!ref)
        ref = &hm;
    // Must be set before the test below, which reads the flag of the reference module; GetAuth
    // reads it later as well.
    if (!primary && !hm.IsaModule() && (!cat || cat->m_iCode[1] == 0))
        hm.SetBranchFlag(true);
    if (InjectionSupplyMode(cat) == 1 && ref->GetBranchFlag()) {
        const double c = InjectionControlMode(cat) == 2 ? hm.GetHAvail(false) : hm.GetTUDp();
        SizeForAuthority(c, x > 0.0);
        // The valve's Dp after sizing plus the rest of its branch.
        return GetDp() + r;
    }

    if (IsOnOff()) {
        // c. An on-off valve needs its minimum only.
        d = x > 0.0 ? x : std::max(Locked() ? GetDpMin(true) : 0.0, Tech(TP::eCVMinDpOnoff));
        SizeKvs(d, x > 0.0, false);
    } else {
        // d. Proportional: Dp_valve >= CvMinAuthor x base, the base being what the valve regulates.
        const double m = hm.GetCvDpMin();
        double base = x;
        const CDB_DpController* stabiliser = nullptr;
        if (x <= 0.0) {
            d = Locked() ? GetDpMin(true) : 0.0;
        } else {
            const CDB_DpController* prod = DpCProductOf(ref);
            const CDB_CircSchemeCateg* refCat = ref->GetSchemeCateg();
            const bool byController = prod && prod->GetDpCCharacteristic() && ref->IsDpStabilized() == 1
                                      && (ref == &hm ? primary : !(refCat && refCat->m_bFlag));
            if (byController) {
                stabiliser = prod;
                // The controller lets the Dp rise by its proportional band, so the valve must keep
                // its authority against the higher value.
                base = prod->GetDplPlusPB(x);
            }
            // Example: a least authority of 0.3 on a base of 30 kPa asks for 9 kPa, unless the
            // valve's own minimum is higher.
            d = std::max(author * base, GetDpMin(true));
        }
        d = std::max(d, m);
        // e receives the Dp of the Kvs found, while d still holds the demand.
        double e = d;
        double k = SizeKvs(e, false, false);
        // A fixed Kvs determines the Dp, so the result replaces the demand. A preset-Kvs valve is
        // throttled to the demand, which therefore stays.
        if (!IsPresetKvs(Product()))
            d = std::max(e, m);
        // Nothing given to share out, or no valid rest of the branch: the answer is the Dp found
        // plus that rest, at least x.
        if (x <= 0.0 || r < 0.0)
            return std::max(x, e + r);
        if (!IsPresettable() && Locked())
            d = GetDp();
        if (x < d + r) {
            // The branch needs more: keep the authority against the rest of the branch,
            // Dp_valve / (Dp_valve + r) >= CvMinAuthor.
            const double t = std::max(author < 1.0 ? author * r / (1.0 - author) : r, m);
            if (d < t) {
                double given = t;
                k = SizeKvs(given, x > 0.0, false);
                d = given;
            }
            // The need goes back to the caller through x, and the base for the highest Kvs follows
            // it.
            x = d + r;
            base = stabiliser ? stabiliser->GetDplPlusPB(d + r) : d + r;
        }
        SetKvsmax(CalcKvFromQDp(m_Q, std::max(author * base, m), rho));
        SetBestKvs(k);
        if (!Locked() && k != m_Kvs) {
            m_Kvs = k;
            MarkModified();
        }
    }

    // e. A presettable valve takes the setting for the Dp it has.
    if (const CDB_ValveCharacteristic* vc = presetCurve()) {
        d = std::max(d, GetDpMin(true));
        double s = -1.0;
        const bool discrete = vc->GetDiscrete() == 1;
        bool found = vc->GetSettingFromQDp(m_Q, d, &s, rho, nu, discrete ? CDB_ValveCharacteristic::eRoundNearest : kNoRounding);
        if (!found) {
            // The same way out as in SizeSetting, but here the product stays when the highest
            // setting fails too; the setting is then not touched.
            s = vc->GetMaxSetting();
            double atMax = 0.0;
            found = vc->GetDp(m_Q, &atMax, s, rho, nu, 0) && atMax >= d;
        }
        if (found)
            SetSetting(s);
    }
    return x;
}

// ---------------------------------------------------------------------------------------------
// Product choice

void CDS_HydroMod::CCv::GetPreferredKeys(CKelPSortKey& small, CKelPSortKey& large) const
{
    const Defaults* s = &kCvSmall;
    const Defaults* l = &kCvLarge;
    // The scheme's presetting code is asked last, so that pressure-independent and combined valves
    // get the defaults of their own kind.
    if (IsPICv()) {
        s = &kPICvSmall;
        l = &kPICvLarge;
    } else if (IsDpCBCV()) {
        s = &kDpCBCvSmall;
        l = &kDpCBCvLarge;
    } else if (IsPresettable()) {
        s = &kBCvSmall;
        l = &kBCvLarge;
    }
    small = KeyOf(m_pParent, *s);
    large = KeyOf(m_pParent, *l);
}

// Returns the Kvs to calculate with, or -1.0 when no valve can be chosen. That is k itself when
// the valve is larger than needed, since its setting brings it down to k. reduceMargin lets a
// valve up to a quarter above k count as suitable.
double CDS_HydroMod::CCv::SelectBestCv(double k, bool reduceMargin)
{
    if (!m_pParent)
        return -1.0;
    CDS_HydroMod& hm = *m_pParent;
    const CDB_CircuitScheme* sch = hm.GetCircuitScheme();
    const CDB_CircSchemeCateg* cat = hm.GetSchemeCateg();
    CKelDatabase* db = GetpKELDB();
    if (!sch || !cat || m_Q <= 0.0 || !db)
        return -1.0;
    int upper = 0;
    int lower = 0;
    const CDB_Pipe* pipe = hm.GetSizeWindow(&upper, &lower, 0);
    if (!pipe)
        return -1.0;
    const int dn50 = hm.GetDN50();
    const bool large = pipe->GetSizeKey(GetCatalogueDatabase()) > dn50;
    const bool presettable = IsPresettable();
    CDB_StringID* type = GetCvType();
    if (!type)
        type = PrjDefault(&hm, presettable ? P::BCvBlw65TypeID : large ? P::CvAbv50TypeID : P::CvBlw65TypeID);
    // A catalogue valve without a product yet has no control type to respect; -1 leaves it open.
    const int ctrlType = m_bKelCv && m_IDPtr.ID.isEmpty() ? -1 : m_CtrlType;
    const int valveFunction = cat->m_iCode[2];
    const int function = CvFunctionCode(sch);
    auto query = [&](bool retry, const QString& typeID) -> const std::vector<SizedCv>& {
        return CvCandidates(*db, CvListKey{db, typeID, retry, valveFunction, function, ctrlType});
    };
    // The second query drops the type when the first finds nothing, so a type missing in this
    // scheme does not leave the circuit without a valve.
    const std::vector<SizedCv>* listed = &query(false, type ? type->GetID() : QString());
    if (listed->empty())
        listed = &query(true, QString());
    if (listed->empty())
        return -1.0;

    // Judged against the window before they are kept, so that only those it keeps are entered.
    m_CandidateMap.clear();
    sizing::WindowCut cut(lower, upper);
    // All sizes must be seen before the first one is judged, hence two passes over the list.
    for (const SizedCv& c : *listed)
        cut.See(c.size);
    for (const SizedCv& c : *listed)
        if (cut.Keeps(c.size))
            m_CandidateMap.emplace(c.size, c.cv);
    if (m_CandidateMap.empty() || IsPICv() || IsDpCBCV())
        return -1.0;

    // Two lists by |k - Kvs|: the first can be used as it is, the second cannot.
    const double rho = Rho();
    const double maxProp = Tech(TP::eCVMaxDpProp);
    const double minDp = MinDpForType();
    std::multimap<double, CDB_KelProduct*> first;
    std::multimap<double, std::pair<CDB_KelProduct*, bool>> second;
    for (const auto& [size, c] : m_CandidateMap) {
        const double kc = c->GetKvs();
        if (kc <= 0.0)
            continue;
        const double dc = CalcDpFromQKv(m_Q, kc, rho);
        const double penalty = dc > maxProp ? kDpPenalty : 0.0;
        if (!presettable) {
            // Without a presetting only a Kvs up to k keeps the wanted Dp. Example for k = 5: Kvs
            // 4 goes into the first list with score 1, Kvs 6.3 into the second with 1.3.
            const double score = std::fabs(k - kc) + penalty;
            if (kc <= k)
                first.emplace(score, c);
            else
                second.emplace(score, std::pair{c, false});
            continue;
        }
        const bool presetKvs = IsPresetKvs(c);
        // A preset-Kvs valve that must be throttled keeps 80 % of its Kvs as a margin.
        const double f = presetKvs && dc > minDp ? 0.8 : 1.0;
        const double kr = f * kc;
        const double score = std::fabs(k - kr) + penalty;
        if (!presetKvs) {
            // The margin of 0.0001 m3/h absorbs the rounding of a Kvs taken from the series.
            if ((reduceMargin ? kr * 0.8 : kr) - k <= 0.0001 && dc < maxProp)
                first.emplace(score, c);
            else
                second.emplace(score, std::pair{c, false});
        } else if (k <= kr) {
            const CDB_ValveCharacteristic* vc = c->GetValveCharacteristic();
            const double s = vc ? vc->GetSetting(k, 0) : -1.0;
            // A valve whose curve has no setting for k is left out of both lists.
            if (s == -1.0)
                continue;
            // The true marks a valve that could be set but only below its recommended range or
            // above the highest Dp.
            if (vc->GetMinRecSetting() > s || dc > maxProp)
                second.emplace(score, std::pair{c, true});
            else
                first.emplace(score, c);
        } else {
            second.emplace(score, std::pair{c, false});
        }
    }
    const bool suitableLeft = std::any_of(second.begin(), second.end(), [](const auto& e) { return !e.second.second; });
    std::multimap<double, CDB_KelProduct*> secondList;
    for (const auto& [score, e] : second) {
        // The marked valves are dropped only if nothing is in the first list and an unmarked one
        // remains; otherwise they stay as a last resort.
        if (!(first.empty() && suitableLeft && e.second))
            secondList.emplace(score, e.first);
    }

    sizing::RankInputs in;
    GetPreferredKeys(in.small, in.large);
    in.dn50 = dn50;
    const bool userFilters = m_pTmpCVConn || m_pTmpCVVers || m_pTmpCVPN;
    // The bits are those of FilterMask: 0x08 connection, 0x04 version, 0x02 PN. Only these are
    // compared with the user's key.
    in.userMask = (m_pTmpCVConn ? 0x08 : 0) | (m_pTmpCVVers ? 0x04 : 0) | (m_pTmpCVPN ? 0x02 : 0);
    in.user = CKelPSortKey(GetCvType(), nullptr, nullptr, nullptr, m_pTmpCVConn, m_pTmpCVVers, m_pTmpCVPN, 0.0);
    // With a user's filter the present product must not pull the ranking back to its own
    // properties.
    in.current = userFilters ? nullptr : Product();
    in.clearUser = [this] { ClearUserChoices(); };
    bool byUser = false;
    CDB_KelProduct* found = sizing::RankCandidates(first, secondList, in, &byUser);
    if (!found) {
        ClearProduct();
        ClearUserChoices();
        return -1.0;
    }
    if (byUser) {
        // A user's choice that ends up at the project's defaults need not be remembered, so later
        // sizings follow the defaults again.
        const Defaults& d = found->GetSizeKey() > dn50 ? kCvLarge : kCvSmall;
        if (AsStringID(found->GetConnectIDPtr()) == PrjDefault(&hm, d.connect)
            && AsStringID(found->GetVersionIDPtr()) == PrjDefault(&hm, d.version)
            && AsStringID(found->GetPNIDPtr(true)) == PrjDefault(&hm, d.pn))
            ClearUserChoices();
    }
    auto* cv = network_cast::FastCast<CDB_ControlValve>(found);
    if (!cv)
        return -1.0;
    SetBestCvIDPtr(cv->GetIDPtr());
    const double kvs = cv->GetKvs();
    // The valve is larger than needed: the setting for k is stored, and k is returned so that
    // SizeKvs calculates the throttled Dp instead of the fully open one.
    if (k < kvs) {
        if (const CDB_ValveCharacteristic* vc = cv->GetValveCharacteristic()) {
            const double s = vc->GetSetting(k, 0);
            if (s != -1.0)
                SetSetting(s);
        }
        return k;
    }
    return kvs;
}

double CDS_HydroMod::CCv::SelectBestPICv(double dpLimit, std::vector<CDB_ControlValve*>* pList)
{
    return SelectBestStabilised(dpLimit, pList, true);
}

double CDS_HydroMod::CCv::SelectBestDpCBCV(double dpLimit, std::vector<CDB_ControlValve*>* pList)
{
    return SelectBestStabilised(dpLimit, pList, false);
}

namespace {

// A stabilising candidate: its minimum Dp and its setting ratio (-1 unknown).
struct SStabilisedCandidate {
    CDB_ControlValve* p;
    double dpMin;
    double ratio;
};
using StabilisedBySortKey = std::multimap<double, SStabilisedCandidate>;

// What the candidates of one circuit are judged by: the kind (PICV or DpC-BCV), the flow, the
// Dp limit, the fluid and the circuit's terminal-unit and return-valve Dps.
struct SStabilisedInputs {
    const CDS_HydroMod* hm;
    bool picv;
    double q, x, rho, nu, t, svDp;
};

double SettingRatio(double setting, double maxSetting)
{
    // -1.0 for an unknown setting or maximum, and for a maximum of 0, which would divide by zero.
    // A setting of 4 out of 10 gives 0.4.
    return setting != -1.0 && maxSetting != -1.0 && maxSetting != 0.0 ? setting / maxSetting : -1.0;
}

bool EvaluatePICv(CDB_ControlValve* c, const SStabilisedInputs& in, SStabilisedCandidate& out)
{
    auto* pi = network_cast::FastCast<CDB_PIControlValve>(c);
    if (!pi)
        return false;
    // Written as a negation so that the "unknown" -1.0 is refused as well as 0. Without flow no
    // setting is demanded.
    if (in.q > 0.0 && !(pi->GetPresetting(in.q, in.rho, in.nu) > 0.0))
        return false;
    if (pi->GetQmax() == -1.0 || pi->GetQmax() < in.q || in.x > pi->GetDpmax())
        return false;
    const double dm = pi->GetDpmin(in.q, in.rho);
    // An unknown minimum Dp counts as 0.0 here, while EvaluateDpCBCV refuses the valve for it.
    out = {c, dm == -1.0 ? 0.0 : dm, SettingRatio(pi->GetPresetting(in.q, in.rho, in.nu), pi->GetMaxSetting())};
    return true;
}

bool EvaluateDpCBCV(CDB_ControlValve* c, const SStabilisedInputs& in, SStabilisedCandidate& out)
{
    auto* bcv = network_cast::FastCast<CDB_DpCBCValve>(c);
    const CDB_DpCBCVCharacteristic* ch = bcv ? bcv->GetDpCBCVCharacteristic() : nullptr;
    if (!ch || in.q > ch->GetQmax())
        return false;
    // The valve stabilises the Dp across the terminal unit, so that Dp must lie in its range at
    // this flow. A unit Dp of zero is not judged.
    if (in.t > 0.0 && (in.t < bcv->GetDplmin() || in.t > bcv->GetDpExcess(in.q)))
        return false;
    const double dm = bcv->GetDpmin(in.q, in.rho, in.svDp);
    if (dm == -1.0 || (in.x > 0.0 && dm > in.x))
        return false;
    if (bcv->GetQmax() == -1.0 || bcv->GetQmax() < in.q)
        return false;
    // The Dp left for the valve at the given limit. Example: 60 kPa less 15 for the unit, 2 for
    // the pipe and 3 for the return valve leaves 40 kPa, which the valve must be able to bear.
    if (in.x > 0.0 && in.x - in.t - sizing::SegmentLoss(in.hm->GetpCircuitPipe()) - in.svDp > bcv->GetDpmax())
        return false;
    out = {c, dm, SettingRatio(bcv->GetSettingForQ(in.q, in.rho, in.t), bcv->GetMaxSetting())};
    return true;
}

// The selectable valves of the kind's table that fit the scheme and the control type (on-off
// ones taking compatible types in a second pass when the first finds none), by sort key.
StabilisedBySortKey CollectStabilised(const CTable& table, const SStabilisedInputs& in, int ctrlType, int passes)
{
    const CDB_CircuitScheme* sch = in.hm->GetCircuitScheme();
    const CDB_CircSchemeCateg* cat = in.hm->GetSchemeCateg();
    StabilisedBySortKey bySortKey;
    // The loop ends as soon as a pass has found something, so compatible control types never mix
    // with exact ones.
    for (int pass = 1; pass <= passes && bySortKey.empty(); ++pass) {
        const CDataIndex& children = table.GetChildren();
        for (int i = 0; i < children.GetCount(); ++i) {
            auto* c = network_cast::FastCast<CDB_ControlValve>(children.At(i));
            if (!c || !c->IsClass(QLatin1String(in.picv ? "CDB_PIControlValve" : "CDB_DpCBCValve")) || !c->IsSelectable(0))
                continue;
            const CDB_ControlProperties* props = c->GetCtrlProp();
            if (!props || !c->IsCtrlPropMatching(cat->m_iCode[2], CvFunctionCode(sch))
                || (ctrlType != -1 && !props->IsCtrlTypeCompatible(ctrlType, pass == 2)))
                continue;
            SStabilisedCandidate cand{};
            if (in.picv ? EvaluatePICv(c, in, cand) : EvaluateDpCBCV(c, in, cand))
                bySortKey.emplace(c->GetSortKey(), cand);
        }
    }
    return bySortKey;
}

// The circuit's size window, widened to the nearest sizes when no candidate lies in it; the
// candidates outside go while two or more are left.
void KeepSizeWindow(const CDS_HydroMod& hm, StabilisedBySortKey& bySortKey)
{
    int upper = 0;
    int lower = 0;
    // Without a window nothing is removed.
    if (!hm.GetSizeWindow(&upper, &lower, 0))
        return;
    const bool inside = std::any_of(bySortKey.begin(), bySortKey.end(), [&](const auto& e) {
        const int s = e.second.p->GetSizeKey();
        return s >= lower && s <= upper;
    });
    if (!inside) {
        // Example: window 25 to 32, candidates 15, 20, 50 and 65: the window becomes 20 to 50, and
        // 15 and 65 go. When one side has no candidate, its bound stays at 0 or 99999 and cuts
        // nothing.
        int below = 0;
        int above = 99999;
        for (const auto& [key, c] : bySortKey) {
            const int s = c.p->GetSizeKey();
            if (s < lower)
                below = std::max(below, s);
            if (s > upper)
                above = std::min(above, s);
        }
        lower = below;
        upper = above;
    }
    // The size test comes before each step, so the last candidate stays even if it lies outside.
    // erase returns the next iterator; advancing the erased one would be invalid.
    for (auto it = bySortKey.begin(); it != bySortKey.end() && bySortKey.size() >= 2;) {
        const int s = it->second.p->GetSizeKey();
        it = s < lower || s > upper ? bySortKey.erase(it) : std::next(it);
    }
}

// The current product's filters (type, family, body material, connection, version, PN), a
// temporary choice of connection, version or PN replacing its own and the filters above it.
void CurrentProductFilters(const CDB_KelProduct& cur, CDB_StringID* conn, CDB_StringID* vers, CDB_StringID* pn,
                           const CDB_StringID* f[6])
{
    f[0] = AsStringID(cur.GetTypeIDPtr());
    f[1] = AsStringID(cur.GetFamilyIDPtr());
    f[2] = AsStringID(cur.GetBodyMaterialIDPtr());
    f[3] = AsStringID(cur.GetConnectIDPtr());
    f[4] = AsStringID(cur.GetVersionIDPtr());
    f[5] = AsStringID(cur.GetPNIDPtr(true));
    // The order connection, version, PN matters: each step blanks the filters that may not exist
    // together with the new value but keeps those set by the steps before it. With a new
    // connection and a new PN, both survive and the rest is open.
    if (conn && conn != f[3]) {
        f[3] = conn;
        f[0] = f[1] = f[2] = f[4] = f[5] = nullptr;
    }
    if (vers && vers != f[4]) {
        f[4] = vers;
        f[0] = f[1] = f[2] = f[5] = nullptr;
    }
    if (pn && pn != f[5]) {
        f[5] = pn;
        f[0] = f[1] = f[2] = nullptr;
    }
}

// The project's default filters of the kind for the circuit pipe's side of DN 50.
void DefaultFilters(CDS_HydroMod& hm, CDataBase& db, bool picv, const CDB_StringID* f[6])
{
    const CDB_Pipe* pipe =
        hm.GetpCircuitPipe() ? network_cast::FastCast<const CDB_Pipe>(hm.GetpCircuitPipe()->GetIDPtr().MP) : nullptr;
    // A circuit without a pipe product is treated as one of the small side.
    const bool largeSide = pipe && pipe->GetSizeKey(&db) > hm.GetDN50();
    const Defaults& d = picv ? (largeSide ? kPICvLarge : kPICvSmall) : (largeSide ? kDpCBCvLarge : kDpCBCvSmall);
    const int idx[6] = {d.type, d.family, d.bodyMaterial, d.connect, d.version, d.pn};
    for (int i = 0; i < 6; ++i)
        f[i] = PrjDefault(&hm, idx[i]);
}

// The sort-key mask of the filters given: a missing one is left out of the comparison.
int FilterMask(const CDB_StringID* const f[6])
{
    // 159 is 0x9F and 31 is 0x1F, so only the type's bit 0x80 differs. Example: with family and PN
    // missing, 159 less 0x01 and 0x02 gives 156.
    int mask = f[0] ? 159 : 31;
    const int bits[6] = {0, 0x01, 0x10, 0x08, 0x04, 0x02};
    for (int i = 1; i < 6; ++i)
        if (!f[i])
            mask &= ~bits[i];
    return mask;
}

// Whether a PICV of a smaller size than the best stays behind it: in the same family of
// "FAM_LQV-RNP", one sharing the best's characteristic or needing a setting below its lowest
// recommended one.
bool SmallerPICvStaysBehind(const SStabilisedCandidate& c, const SStabilisedCandidate& best,
                            const SStabilisedInputs& in)
{
    const CDB_StringID* fc = AsStringID(c.p->GetFamilyIDPtr());
    const CDB_StringID* fb = AsStringID(best.p->GetFamilyIDPtr());
    if (!fc || !fb || fc->GetID() != QLatin1String("FAM_LQV-RNP") || fb->GetID() != fc->GetID())
        return false;
    // The plain casts hold because ReplacesBest comes here only for the PICV kind, whose
    // candidates EvaluatePICv has already cast successfully.
    const auto* pc = static_cast<const CDB_PIControlValve*>(c.p);
    const auto* pb = static_cast<const CDB_PIControlValve*>(best.p);
    const CDB_ValveCharacteristic* vc = pc->GetValveCharacteristic();
    const bool shared = pc->GetPICVCharacteristic() && pc->GetPICVCharacteristic() == pb->GetPICVCharacteristic();
    const bool tooLow = vc && vc->GetMinRecSetting() > pc->GetPresetting(in.q, in.rho, in.nu);
    return shared || tooLow;
}

// Whether a later candidate replaces the best, by the kind's rule; ratio: the best ratio then.
bool ReplacesBest(const SStabilisedCandidate& c, const SStabilisedCandidate& best, double bestRatio,
                  const SStabilisedInputs& in, double tolerance, double& ratio)
{
    // bestRatio is passed separately because it is not always the ratio of the best: after a
    // change of size it restarts at 0.
    const int sc = c.p->GetSizeKey();
    const int sb = best.p->GetSizeKey();
    ratio = 0.0;
    if (!in.picv) {
        ratio = sc == sb ? c.ratio : 0.0;
        // A combined valve must need strictly less Dp, and within one size also use more of its
        // setting range.
        return c.dpMin < best.dpMin && (sc != sb || c.ratio > bestRatio);
    }
    if (sc == sb) {
        ratio = c.ratio;
        // Within one size the better-used setting range wins, even at a slightly higher Dp.
        // Example with a tolerance of 2 kPa: 11.5 kPa at ratio 0.7 replaces 10 kPa at ratio 0.5.
        return c.dpMin < best.dpMin + tolerance && c.ratio != -1.0 && c.ratio > bestRatio;
    }
    // A smaller valve is preferred as long as its minimum Dp stays within the tolerance.
    if (sc < sb)
        return c.dpMin < best.dpMin + tolerance && !SmallerPICvStaysBehind(c, best, in);
    // A larger valve must earn its size: with 2 kPa of tolerance, 13 kPa replaces 16 kPa but not
    // 14.
    return best.dpMin > c.dpMin + tolerance;
}

// Walk in sort-key order among the candidates of the preferred key; the first when none has it.
const SStabilisedCandidate& PickBestStabilised(const StabilisedBySortKey& bySortKey,
                                               const CKelPSortKey::CKelPSKMask& m, double target,
                                               const SStabilisedInputs& in, double tolerance)
{
    // The result refers into bySortKey, which must not be empty and must outlive it.
    const SStabilisedCandidate* best = nullptr;
    double bestRatio = -1.0;
    for (const auto& [sortKey, c] : bySortKey) {
        if (c.p->GetSortKey(&m) != target)
            continue;
        double ratio = c.ratio;
        // The first match is taken without comparison, and its own ratio becomes the one to beat.
        if (!best || ReplacesBest(c, *best, bestRatio, in, tolerance, ratio)) {
            best = &c;
            bestRatio = ratio;
        }
    }
    return best ? *best : bySortKey.begin()->second;
}

} // namespace

// Returns the minimum Dp of the valve chosen and records it as the best; 0.0 with the best
// untouched when none is found. With pList it only collects: the list and the candidate map are
// filled and nothing is chosen.
double CDS_HydroMod::CCv::SelectBestStabilised(double x, std::vector<CDB_ControlValve*>* pList, bool picv)
{
    m_CandidateMap.clear();
    CDataBase* db = GetCatalogueDatabase();
    if (!m_pParent || !db)
        return 0.0;
    CDS_HydroMod& hm = *m_pParent;
    auto* table = network_cast::FastCast<CTable>(db->Get(QLatin1String(picv ? "PICTRLVALV_TAB" : "DPCBALCTRLVALV_TAB")).MP);
    if (!hm.GetCircuitScheme() || !hm.GetSchemeCateg() || !table)
        return 0.0;
    const CSV* sv = hm.GetpReturnSV();
    const SStabilisedInputs in{&hm, picv, m_Q, x, Rho(), Nu(), hm.GetTUDp(),
                               sv && !sv->GetIDPtr().ID.isEmpty() ? sv->GetDp() : 0.0};
    const int ctrlType = picv ? (m_bKelCv && m_IDPtr.ID.isEmpty() ? -1 : m_CtrlType) : hm.GetCvCtrlType();
    StabilisedBySortKey bySortKey = CollectStabilised(*table, in, ctrlType, IsOnOff() ? 2 : 1);
    KeepSizeWindow(hm, bySortKey);
    for (const auto& [key, c] : bySortKey) {
        // Filled after the window cut, so the map holds just the valves the choice is made from.
        m_CandidateMap.emplace(c.p->GetSizeKey(), c.p);
        if (pList)
            pList->push_back(c.p);
    }
    if (pList || bySortKey.empty())
        return 0.0;

    // The preferred key: the current product with the user's filters, else the defaults.
    const CDB_StringID* f[6] = {};
    if (const CDB_KelProduct* cur = Product()) {
        // The user's filters must be read before the next line clears them.
        CurrentProductFilters(*cur, m_pTmpCVConn, m_pTmpCVVers, m_pTmpCVPN, f);
        ClearUserChoices();
    } else {
        DefaultFilters(hm, *db, picv, f);
    }
    CKelPSortKey key(f[0], nullptr, f[1], f[2], f[3], f[4], f[5], 0.0);
    const CKelPSortKey::CKelPSKMask m(FilterMask(f));
    // The margin by which a PICV may need more Dp and still win; 0.0 makes the comparison strict.
    const double tolerance = m_pParent->GetpTechParams() ? m_pParent->GetpTechParams()->GetPicvDpMargin() : 0.0;
    // Target and candidates are keyed with the same mask, so a missing filter rules no valve out.
    const SStabilisedCandidate& best = PickBestStabilised(bySortKey, m, key.GetSortKey(&m), in, tolerance);
    SetBestCvIDPtr(best.p->GetIDPtr());
    return best.dpMin;
}
