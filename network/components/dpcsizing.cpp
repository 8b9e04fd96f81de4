// The Dp controller's hydraulics and sizing: the Dp it holds and takes, its setting, the Kv
// range it leaves a control valve, the choice of the best catalogue controller and the place
// and Dp of its measuring valve.
#include "network/components/dpc.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/values.h"
#include "core/curvespline.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/components/pump.h"
#include "network/compute/sizinghelpers.h"
#include "network/module/schemeroles.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"

#include <cfloat>
#include <climits>
#include <cmath>

using namespace schemerole;
using sizing::AsStringID;
using sizing::PrjDefault;

namespace {
// Filter mode of the catalogue lists for the network; controllers on the return side.
constexpr int kNetworkContext = 3;
constexpr int kReturnSide = 0;
// The project defaults of the controllers (CPrjParams indices), by size side.
struct DefaultIndices {
    int type, family, bodyMaterial, connect, version, pn;
};
constexpr DefaultIndices kSmallDefaults{8, 28, 29, 9, 30, 10};
constexpr DefaultIndices kLargeDefaults{11, 31, 32, 12, 33, 13};
// Sort-key bits, named apart from the controller's own kVersion (its record's), which would
// hide a plain kVersion inside its member functions.
constexpr int kMaskType = 0x80, kMaskBody = 0x10, kMaskConnect = 0x08, kMaskVersion = 0x04, kMaskPN = 0x02,
              kMaskFamily = 0x01;

CKelPSortKey DefaultKey(const CDS_HydroMod* hm, const DefaultIndices& d)
{
    return CKelPSortKey(PrjDefault(hm, d.type), nullptr, PrjDefault(hm, d.family), PrjDefault(hm, d.bodyMaterial),
                        PrjDefault(hm, d.connect), PrjDefault(hm, d.version), PrjDefault(hm, d.pn), 0.0);
}
} // namespace

double CDS_HydroMod::CDpC::MvDp() const
{
    CBV* bv = m_pParent ? m_pParent->GetpBv() : nullptr;
    // GetDp resets a negative stored value to 0.
    return bv ? bv->GetDp() : 0.0;
}

double CDS_HydroMod::CDpC::GetDpToStabilize(int side) const
{
    // DpL = the primary-side control valve's Dp, plus the load for a branch controller, plus the
    // measuring valve when it lies inside.
    const CDB_CircuitScheme* sch = m_pParent ? m_pParent->GetCircuitScheme() : nullptr;
    if (!sch)
        return 0.0;
    const CCv* cv = m_pParent->GetpCV();
    const double cvDp = cv && CvLocationCode(sch) == 1 ? cv->GetDp() : 0.0;
    double dpl = DpStabilisationMode(sch) == 1 ? cvDp : cvDp + m_pParent->GetTUDp();
    if (side == 1 || (side == -1 && m_bMvLoc == MvLocSecondary))
        dpl += MvDp();
    return dpl;
}

double CDS_HydroMod::CDpC::GetDpMin(bool atLeastTechMin) const
{
    // Dp = rho (36000 Q / Kvm)^2 through the fully open controller within its flow range.
    const CDB_DpController* p = GetDpController();
    CDB_DpCCharacteristic* c = p ? p->GetDpCCharacteristic() : nullptr;
    if (m_IDPtr.ID.isEmpty() || !c)
        return 0.0;
    const double rho = Rho();
    double dp = 0.0;
    if (c->GetQmin(rho, 0.0) < m_Q && m_Q < c->GetQmax(rho) && c->GetKvm() > 0.0)
        dp = CalcDpFromQKv(m_Q, c->GetKvm(), rho);
    return atLeastTechMin ? std::max(dp, Tech(CDS_TechnicalParameter::eDpCMinDp)) : dp;
}

double CDS_HydroMod::CDpC::GetDp() const
{
    // What the module's head leaves after the held Dp, the load outside it, the measuring valve
    // outside it and the circuit pipe; at least the controller's minimum.
    if (!m_pParent)
        return 0.0;
    const CDS_HydroMod& hm = *m_pParent;
    const CDB_CircuitScheme* sch = hm.GetCircuitScheme();
    const bool injection = hm.IsInjectionCircuit();
    double h = hm.GetHavail();
    if (const CPump* pump = hm.GetpPump(); pump && !injection)
        h = std::max(pump->m_dHmin, pump->m_dHpump);
    double pipe = 0.0;
    if (!(hm.IsaModule() && !injection))
        pipe = sizing::SegmentLoss(hm.GetpCircuitPipe());
    const double bv = m_bMvLoc == MvLocPrimary && hm.HasBv(true) ? MvDp() : 0.0;
    const double tu = DpStabilisationMode(sch) == 1 ? hm.GetTUDp() : 0.0;
    const double r = h - (GetDpToStabilize(-1) + tu + bv + pipe);
    const double least = GetDpMin(true);
    return r > least ? r : least;
}

double CDS_HydroMod::CDpC::GetSettingFromDpL(const CDB_DpController* pProduct) const
{
    // Set point s for DpL through the proportional band: absolute band PB,
    //   s = (kv / Kvm - 0.5) PB + DpL;
    // relative band PB, s = DpL / (1 + 0.7 PB - PB kv / Kvm), the form the relative curve takes
    // after dividing through by PB; a band of 0 gives DpL, a denominator at or below 0 (the
    // valve beyond its band) the curve's highest Dp. kv = 36000 Q sqrt(rho / Dp).
    const CDB_DpController* p = pProduct ? pProduct : GetDpController();
    CDB_DpCCharacteristic* c = p ? p->GetDpCCharacteristic() : nullptr;
    if (!c)
        return 0.0;
    const double dpl = GetDpToStabilize(-1);
    const double dp = GetDp();
    if (m_Q <= 0.0 || dp <= 0.0)
        return 0.0;
    const double kvm = p->GetKvm();
    if (kvm == -1.0 || kvm <= 0.0)
        return 0.0;
    const double kv = CalcKvFromQDp(m_Q, dp, Rho());
    const double pb = c->GetPB(dpl);
    const CCurveSpline* curve = c->GetSetPointCurve();
    const double lowX = curve && curve->GetCount() > 0 ? curve->GetMinX() : -DBL_MAX;
    const double highX = curve && curve->GetCount() > 0 ? curve->GetMaxX() : DBL_MAX;
    double s = dpl;
    if (c->IsPBAbsolute()) {
        s = (kv / kvm - 0.5) * pb + dpl;
    } else if (pb != 0.0) {
        const double d = 1.0 + 0.7 * pb - pb * kv / kvm;
        s = d > 0.0 ? dpl / d : highX;
    }
    s = std::clamp(s, lowX, highX);
    const double setting = c->GetSettingFromDpl(s);
    return setting == -1.0 ? 0.0 : setting;
}

bool CDS_HydroMod::CDpC::GetCvKvRange(double& kvMin, double& kvMax, double& dpLow, double& dpHigh) const
{
    // kv = 36000 Q sqrt(rho / Dp) at the lowest and highest DpL the candidates can hold; with the
    // measuring valve inside, the lowest is raised by the band and the authority, the highest
    // lowered by the valve's minimum.
    if (m_CandidateMap.empty())
        return false;
    const double rho = Rho();
    dpLow = DBL_MAX;
    dpHigh = 0.0;
    double band = DBL_MAX;
    bool found = false;
    for (const auto& [key, cand] : m_CandidateMap) {
        CDB_DpCCharacteristic* c = cand.pProduct ? cand.pProduct->GetDpCCharacteristic() : nullptr;
        if (!c || c->GetDplmin() == -1.0 || c->GetDplmax() == -1.0)
            continue;
        if (m_Q < c->GetQmin(rho, 0.0) || m_Q > c->GetQmax(rho))
            continue;
        found = true;
        const double lo = c->GetDplmin();
        dpHigh = std::max(dpHigh, c->GetDplmax());
        const double pb = c->GetPB(lo);
        const double relative = c->IsPBAbsolute() ? pb / lo : pb;
        if (lo < dpLow) {
            dpLow = lo;
            band = relative;
        } else if (lo == dpLow) {
            band = std::min(band, relative);
        }
    }
    if (!found)
        return false;
    const CDB_CircuitScheme* sch = m_pParent ? m_pParent->GetCircuitScheme() : nullptr;
    if (BvPlacementFlag(sch) == 1) {
        dpLow = (band + 1.0) * Tech(CDS_TechnicalParameter::eCvMinAuthor) * dpLow;
        dpHigh = std::max(dpHigh - Tech(CDS_TechnicalParameter::eValvMinDp), 0.0);
    }
    kvMax = CalcKvFromQDp(m_Q, dpLow, rho);
    kvMin = CalcKvFromQDp(m_Q, dpHigh, rho);
    return true;
}

void CDS_HydroMod::CDpC::SizeDpC(double hAvail)
{
    // A first product comes from the zero-head choice of the sizing chain; this one re-sizes.
    const CData* product = GetIDPtr().MP;
    if (!product)
        return;
    m_IDPtrSelMv.Clear();
    if (!product->IsClass(QStringLiteral("CDB_DpController")))
        return;
    if (IsHeld())
        return;
    SelectBestDpC(hAvail);
}

void CDS_HydroMod::CDpC::OnNoCandidate()
{
    if (!(IsHeld() && !m_IDPtr.ID.isEmpty()))
        ClearProduct();
    ClearUserChoices();
}

void CDS_HydroMod::CDpC::TakeProduct(CDB_DpController* pProduct, bool byUser)
{
    if (!byUser && IsHeld() && !m_IDPtr.ID.isEmpty()) {
        if (m_pParent)
            m_pParent->OnComponentChanged(eceDpC, this);
        return;
    }
    if (!sizing::FindCandidate(m_CandidateMap, pProduct)) {
        ClearProduct();
        return;
    }
    SetIDPtr(pProduct->GetIDPtr());
    PlaceMv();
    MarkModified();
}

void CDS_HydroMod::CDpC::SelectBestDpC(double hAvail)
{
    // Candidates that pass Q at DpL inside the size window, ranked by 100 DpLmin + 100 |kv / Kvm -
    // target| (target 1.0 in the index circuit, else 0.8; kv for what the head leaves the
    // controller), or, at a head below DpCMinDp, by their fully open Dp; then the masked sort
    // keys relaxed step by step.
    const double q = m_Q;
    const double rho = Rho();
    if (q <= 0.0 || !m_pParent) {
        OnNoCandidate();
        return;
    }
    CDS_HydroMod& hm = *m_pParent;
    int upper = 0;
    int lower = 0;
    CKelDatabase* db = GetpKELDB();
    if (!hm.GetSizeWindow(&upper, &lower, 0) || !db) {
        OnNoCandidate();
        return;
    }
    CSortedList list;
    db->GetDpCList(&list, kReturnSide, QString(), QString(), QString(), QString(), QString(), QString(), kNetworkContext, 0,
                   INT_MAX, 0);
    const double dpl = GetDpToStabilize(-1);
    bool userChoice = m_pUserChoiceDpCType || m_pUserChoiceDpCConn || m_pUserChoiceDpCPN;
    m_CandidateMap.clear();
    list.ForEach([&](const QString&, double, void* data) {
        auto* p = dynamic_cast<CDB_DpController*>(static_cast<CData*>(data));
        CDB_DpCCharacteristic* c = p ? p->GetDpCCharacteristic() : nullptr;
        if (!c || c->GetQmin(rho, dpl) > q || c->GetQmax(rho) < q || c->GetDplmin() == -1.0 || c->GetDplmax() == -1.0)
            return;
        Candidate cand;
        cand.pProduct = p;
        if (c->GetDplmax() >= dpl && c->GetKvm() > 0.0)
            cand.dDpFullyOpen = CalcDpFromQKv(q, c->GetKvm(), rho);
        m_CandidateMap.emplace(p->GetSizeKey(), cand);
    });
    sizing::CutToWindow(m_CandidateMap, lower, upper);
    if (m_CandidateMap.empty()) {
        OnNoCandidate();
        return;
    }

    const double target = hm.IsCirIndex() ? 1.0 : 0.8;
    const CDB_CircuitScheme* sch = hm.GetCircuitScheme();
    if (DpStabilisationMode(sch) == 1)
        hAvail -= hm.GetTUDp();
    const double bvDp = MvDp();
    const double minDp = Tech(CDS_TechnicalParameter::eDpCMinDp);
    std::multimap<double, CDB_KelProduct*> ranked;
    for (const auto& [key, cand] : m_CandidateMap) {
        CDB_DpCCharacteristic* c = cand.pProduct->GetDpCCharacteristic();
        const double lo = c->GetDplmin();
        const double hi = c->GetDplmax();
        if (hAvail <= minDp) {
            if ((cand.dDpFullyOpen >= minDp || userChoice) && GetDpToStabilize(0) <= hi)
                ranked.emplace(cand.dDpFullyOpen, cand.pProduct);
            continue;
        }
        double stab = -1.0;
        double avail = hAvail;
        if (m_bMvLoc == MvLocSecondary) {
            stab = GetDpToStabilize(1);
            avail = hAvail - stab;
        } else if (m_bMvLoc == MvLocPrimary) {
            stab = GetDpToStabilize(0);
            avail = hAvail - stab - bvDp;
            if (lo > stab) {
                stab = lo;
                avail = hAvail - lo;
            }
        }
        const double kvm = c->GetKvm();
        if (stab > hi || avail < 0.99 * cand.dDpFullyOpen || kvm == -1.0 || kvm <= 0.0)
            continue;
        const double kv = CalcKvFromQDp(q, avail, rho);
        ranked.emplace(100.0 * lo + 100.0 * std::fabs(kv / kvm - target), cand.pProduct);
    }
    // A small flow passes every controller with less than the least Dp a controller is given:
    // the zero-head choice then takes the one nearest that Dp, for without a product the sizing
    // for the real head never runs and the controller would stay empty.
    if (ranked.empty() && hAvail <= minDp) {
        for (const auto& [key, cand] : m_CandidateMap)
            if (cand.dDpFullyOpen > 0.0 && GetDpToStabilize(0) <= cand.pProduct->GetDpCCharacteristic()->GetDplmax())
                ranked.emplace(minDp - cand.dDpFullyOpen, cand.pProduct);
    }
    if (ranked.empty()) {
        OnNoCandidate();
        return;
    }

    // The current product stays while it is still ranked.
    CDB_DpController* current = userChoice ? nullptr : GetDpController();
    CDB_KelProduct* found = nullptr;
    bool byUser = false;
    if (current) {
        for (const auto& [score, p] : ranked)
            found = found ? found : (p == current ? p : nullptr);
    }
    if (!found) {
        const int base = 0x9E | (GetDpController() ? kMaskFamily : 0);
        sizing::RankInputs in;
        in.small = DefaultKey(&hm, kSmallDefaults);
        in.large = DefaultKey(&hm, kLargeDefaults);
        in.dn50 = hm.GetDN50();
        in.current = current;
        in.user = CKelPSortKey(m_pUserChoiceDpCType, nullptr, nullptr, nullptr, m_pUserChoiceDpCConn, nullptr,
                               m_pUserChoiceDpCPN, 0.0);
        in.userMask = userChoice ? (base & ~(kMaskBody | kMaskVersion | kMaskFamily)
                                    & ~(m_pUserChoiceDpCType ? 0 : kMaskType)
                                    & ~(m_pUserChoiceDpCConn ? 0 : kMaskConnect) & ~(m_pUserChoiceDpCPN ? 0 : kMaskPN))
                                 : 0;
        in.clearUser = [this] { ClearUserChoices(); };
        const int s3 = base & ~(kMaskPN | kMaskConnect | kMaskType);
        in.masks = {base, base & ~kMaskPN, base & ~(kMaskPN | kMaskConnect), s3, s3 & ~kMaskBody,
                    s3 & ~(kMaskBody | kMaskVersion), s3 & ~(kMaskBody | kMaskVersion | kMaskFamily)};
        found = sizing::RankCandidates(ranked, {}, in, &byUser);
    }
    auto* winner = dynamic_cast<CDB_DpController*>(found);
    if (!winner) {
        OnNoCandidate();
        return;
    }
    m_IDPtrBestDpC = winner->GetIDPtr();
    TakeProduct(winner, false);
    if (byUser) {
        const DefaultIndices& d = winner->GetSizeKey() > hm.GetDN50() ? kLargeDefaults : kSmallDefaults;
        if (AsStringID(winner->GetTypeIDPtr()) == PrjDefault(&hm, d.type)
            && AsStringID(winner->GetConnectIDPtr()) == PrjDefault(&hm, d.connect)
            && AsStringID(winner->GetPNIDPtr(true)) == PrjDefault(&hm, d.pn))
            ClearUserChoices();
    }
}

void CDS_HydroMod::CDpC::SetMvLoc(int side)
{
    const CDB_CircuitScheme* cur = m_pParent ? m_pParent->GetCircuitScheme() : nullptr;
    CDataBase* catalogue = GetCatalogueDatabase();
    auto* schemes = catalogue ? dynamic_cast<CTable*>(catalogue->Get(QStringLiteral("CIRCSCHEME_TAB")).MP) : nullptr;
    if (!cur || !schemes)
        return;
    const CDataIndex& index = schemes->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        const auto* s = dynamic_cast<const CDB_CircuitScheme*>(index.At(i));
        if (!s || s->GetSchemeCateg() != cur->GetSchemeCateg())
            continue;
        bool same = true;
        for (int k = 0; k < 4; ++k)
            same = same && s->m_iCodeA[k] == cur->m_iCodeA[k];
        same = same && s->m_iCodeB[0] == cur->m_iCodeB[0] && s->m_iCodeB[2] == cur->m_iCodeB[2]
               && s->m_iCodeB[3] == cur->m_iCodeB[3] && s->m_iCodeB[1] == side;
        if (!same)
            continue;
        m_pParent->SetSchemeID(s->GetID());
        if (m_bMvLoc != side) {
            m_bMvLoc = side;
            MarkModified();
        }
        return;
    }
}

void CDS_HydroMod::CDpC::PlaceMv()
{
    const CDB_CircuitScheme* sch = m_pParent ? m_pParent->GetCircuitScheme() : nullptr;
    if (CvFunctionCode(sch) == 3) {
        SetMvLoc(MvLocSecondary);
        return;
    }
    const CDB_DpController* p = GetDpController();
    const double lo = p ? p->GetDplmin() : -1.0;
    if (lo == -1.0)
        return;
    if (m_bMvLocLocked) {
        if (m_bMvLoc == MvLocPrimary && lo > GetDpToStabilize(0)) {
            SetMvLocLocked(false);
        } else {
            SizeMv();
            return;
        }
    }
    const int placement = int(Tech(CDS_TechnicalParameter::eHubMvLocLocked));
    if ((placement == 0 && GetDpToStabilize(0) < lo) || placement == 1)
        SetMvLoc(MvLocSecondary);
    else
        SetMvLoc(MvLocPrimary);
    SizeMv();
}

void CDS_HydroMod::CDpC::SizeMv()
{
    CBV* bv = m_pParent ? m_pParent->GetpBv() : nullptr;
    if (!bv)
        return;
    sizing::EventsOff off(*m_pParent);
    const double minDp = Tech(CDS_TechnicalParameter::eValvMinDp);
    if (m_bMvLoc == MvLocPrimary)
        bv->SetDpToTake(minDp);
    else
        bv->SetDpToTake(std::max(minDp, GetDpLmin() - GetDpToStabilize(0)));
}

double CDS_HydroMod::CDpC::HeadAcrossDpCModule() const
{
    CDS_HydroMod* d = m_pParent ? m_pParent->FindDpCModule() : nullptr;
    if (!d)
        return 0.0;
    if (const CPump* pump = d->GetpPump())
        return std::max(pump->m_dHmin, pump->m_dHpump);
    if (!d->IsDpStabilized())
        return d->GetHavail();
    double h = d->GetTUDp();
    if (d->HasBv(true) && BvPlacementFlag(d->GetCircuitScheme()) == 1)
        h += d->GetpBv()->GetDp();
    return h;
}
