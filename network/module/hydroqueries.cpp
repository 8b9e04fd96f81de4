// What a module answers about its place in the network: heads, the distribution path, the
// branch's pressure holder, the pump module, the valve size window, flows and validity.
#include "network/module/hydromod.h"

#include "catalogue/characteristic.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/pipe.h"
#include "core/table.h"
#include "network/components/bv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"
#include "network/components/components.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/components/pump.h"
#include "network/components/termunit.h"
#include "network/compute/sizinghelpers.h"
#include "network/module/schemeroles.h"
#include "project/techparam.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <bit>
#include <map>
#include <tuple>
#include <unordered_map>

using namespace schemerole;

namespace {
const CDB_DpController* DpCProduct(const CDS_HydroMod::CDpC* p)
{
    return p ? dynamic_cast<const CDB_DpController*>(p->GetIDPtr().MP) : nullptr;
}

double PumpHead(const CPump* p, bool minimumOnly) { return minimumOnly ? p->m_dHmin : std::max(p->m_dHmin, p->m_dHpump); }

// Guards the climbs of a damaged tree whose owners form a cycle.
constexpr int kMaxClimb = 100000;
} // namespace

int CDS_HydroMod::IsDpStabilized() const
{
    const CDB_CircuitScheme* sch = GetCircuitScheme();
    if (!sch || sch->GetID().startsWith(u'0'))
        return 0;
    if (m_pDpC && StabilisationCode(sch) == 2 && DpStabilisationMode(sch) == 0)
        return 1;
    if (m_pCv && DpControlKind(sch) == 3)
        return 1;
    return 0;
}

double CDS_HydroMod::GetHNeeded()
{
    if (CategIs(GetSchemeCateg(), "SCHCATEG_PUMP"))
        return m_pPump ? m_pPump->m_dHmin : 0.0;
    // The circuit at its minimum: its balancing valve fully open and its controller at its
    // smallest drop. The balanced drops take up whatever head is available, so counting them
    // would give the available head back instead of what the circuit needs.
    const double h = GetDpCircuit(true);
    if (h <= 0.0)
        return 0.0;
    // A primary control valve is counted at its real pressure drop rather than its minimum.
    if (!m_pDpC && HasCv(true) && CvLocationCode(GetCircuitScheme()) == 1)
        return h - m_pCv->GetDpMin(true) + m_pCv->GetDp();
    return h;
}

double CDS_HydroMod::GetHAvail(bool pumpSide, bool minimumOnly) const
{
    if (m_pPump && (pumpSide || !IsInjectionCircuit()))
        return PumpHead(m_pPump, minimumOnly);
    if (pumpSide && IsDpStabilized()) {
        double h = GetTUDp();
        if (HasBv(true) && BvPlacementFlag(GetCircuitScheme()) == 1)
            h += m_pBv->GetDp();
        return h;
    }
    return m_Havail;
}

bool CDS_HydroMod::SetHAvail(double head, bool pumpSide)
{
    const CDB_CircuitScheme* sch = GetCircuitScheme();
    if (pumpSide && m_pPump) {
        m_pPump->SetHmin(head);
        return bModule;
    }
    if (pumpSide) {
        if (!IsDpStabilized()) {
            SetHavail(head);
            return false;
        }
        const bool bvInside = HasBv(true) && BvPlacementFlag(sch) == 1;
        double s = head;
        if (const CDB_DpController* dpc = DpCProduct(m_pDpC)) {
            head = std::max(head, dpc->GetDplmin());
            s = bvInside ? head - m_pBv->GetDp() : head;
            if (bModule && m_pTermUnit)
                m_pTermUnit->SetDp(etudpDp, s, 0.0, false);
            if (head > dpc->GetDplmax())
                m_pDpC->SizeDpC(0.0);
        }
        double p = (m_pDpC ? m_pDpC->GetDp() : 0.0) + s;
        double terminal = s;
        if (HasBv(true) && sch) {
            if (BvPlacementFlag(sch) == 1)
                terminal = s - m_pBv->GetDp();
            else if (BvPlacementFlag(sch) == 0)
                p += m_pBv->GetDp();
        }
        if (bModule) {
            if (m_pTermUnit)
                m_pTermUnit->SetDp(etudpDp, terminal, 0.0, false);
            return true;
        }
        SetHavail(p);
        return false;
    }
    SetHavail(head);
    const CDB_CircSchemeCateg* cat = GetSchemeCateg();
    if (!m_pPump || !sch || !cat)
        return false;
    if (!cat->m_bFlag) {
        m_pPump->SetHmin(head);
        return bModule;
    }
    if (InjectionSupplyMode(cat) != 1 || InjectionControlMode(cat) != 2)
        return false;
    // The controller holding the whole branch fixes what the control valve works against.
    if (const CDB_DpController* dpc = DpCProduct(m_pDpC); dpc && DpStabilisationMode(sch) == 0)
        head = dpc->GetDplPlusPB(m_pDpC->GetDpLmin());
    if (m_pCv)
        m_pCv->SizeForAuthority(head);
    OnInjectionCvResized();
    return false;
}

namespace {
// Sums over places 0..n-1 that change one place at a time (a binary indexed tree): a change and a
// prefix sum cost log n each.
class RunSums {
public:
    void Reset(size_t n)
    {
        m_Tree.assign(n + 1, 0.0);
        m_Value.assign(n, 0.0);
    }
    void Set(size_t i, double v)
    {
        const double d = v - m_Value[i];
        m_Value[i] = v;
        for (size_t k = i + 1; k < m_Tree.size(); k += k & (~k + 1))
            m_Tree[k] += d;
    }
    // The sum of the first count places.
    double Prefix(size_t count) const
    {
        double sum = 0.0;
        for (size_t k = count; k > 0; k -= k & (~k + 1))
            sum += m_Tree[k];
        return sum;
    }
    double Total() const { return Prefix(m_Value.size()); }

private:
    std::vector<double> m_Tree, m_Value;
};

// The distribution path sums of one table's modules: the modules farthest first (highest
// position), the segment terms of each as seen from a module nearer (supply side) or farther
// (return side) than it, and its own runs. A term depends on the module's pipes and on those of
// the module just farther, so a change of a module's pipe makes its own terms and those of the
// next nearer module stale; they are taken again when next asked. Usable only for distinct
// positions and one return type; another table is summed module by module.
struct DistributionRuns {
    bool usable = false;
    bool reverse = false;
    std::vector<CDS_HydroMod*> sib;
    std::unordered_map<const CDS_HydroMod*, size_t> at;
    RunSums farther, nearer;
    std::vector<double> own;
    std::vector<size_t> stale;
    std::vector<char> isStale;
};

std::unordered_map<const CTable*, DistributionRuns>* g_pRuns = nullptr;
// Each table's modules by position, in table order, while a scope lives: a module's neighbour is
// asked for every pipe's tee, and a walk over the siblings for each would grow with their square.
std::unordered_map<const CTable*, std::multimap<int, CDS_HydroMod*>>* g_pSiblingsByPos = nullptr;
// The run of the scope that lives (0: none), and the last run given out. A module's answers
// found during a run are kept in the module under the run's number (CDS_HydroMod::RunMemo).
unsigned g_uRun = 0;
unsigned g_uLastRun = 0;
// The catalogue's actuators of each control valve, with sets allowed (true) or not.
std::map<std::pair<const CDB_ControlValve*, bool>, std::vector<CDB_Actuator*>>* g_pActuators = nullptr;
// The catalogue's answer to each narrowing of an actuator list, while a scope lives.
std::map<sizing::ActuatorNarrowing, sizing::NarrowedActuators>* g_pNarrowed = nullptr;
// A characteristic's Dp fully open and setting for a flow, Dp and fluid (exact bits; the Dp
// unused for the Dp fully open), while a scope lives.
// The rounding mode of GetSettingFromQDp that does not round.
constexpr int kNoRounding = 1;
using CurveKey = std::tuple<const CDB_ValveCharacteristic*, quint64, quint64, quint64, quint64>;
std::map<CurveKey, double>* g_pFullyOpen = nullptr;
std::map<CurveKey, std::pair<bool, double>>* g_pSettings = nullptr;
CurveKey KeyOf(const CDB_ValveCharacteristic* vc, double q, double dp, double rho, double nu)
{
    return {vc, std::bit_cast<quint64>(q), std::bit_cast<quint64>(dp), std::bit_cast<quint64>(rho),
            std::bit_cast<quint64>(nu)};
}
// The best pipe of a series for a flow and fluid (exact bits), while a scope lives.
using BestPipeKey = std::tuple<const CTable*, quint64, quint64, quint64>;
std::map<BestPipeKey, IDPTR>* g_pBestPipes = nullptr;

// One segment: the connection fitting towards the sibling before it (farther), its other
// fittings and its straight pipe.
double SegmentTerm(const CPipes* seg, CDS_HydroMod* previous)
{
    if (!seg)
        return 0.0;
    return (previous ? seg->GetConnectionSingularityDp(previous) : 0.0) + seg->GetSingularityDp(false) + seg->GetPipeDp();
}

std::vector<CDS_HydroMod*> FarthestSiblings(const CTable* owner)
{
    std::vector<CDS_HydroMod*> siblings;
    const CDataIndex& children = owner->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(children.At(i)))
            siblings.push_back(hm);
    }
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](const CDS_HydroMod* a, const CDS_HydroMod* b) { return a->GetPos() > b->GetPos(); });
    return siblings;
}

void TakeTerms(DistributionRuns& r, size_t i)
{
    CDS_HydroMod* hm = r.sib[i];
    CDS_HydroMod* previous = i > 0 ? r.sib[i - 1] : nullptr;
    const CPipes* supply = hm->GetpDistrSupplyPipe();
    r.nearer.Set(i, SegmentTerm(supply, previous));
    if (r.reverse) {
        const double ret = SegmentTerm(hm->GetpDistrReturnPipe(), previous);
        r.farther.Set(i, ret);
        r.own[i] = (supply ? supply->GetPipeDp() + supply->GetSingularityDp(false) : 0.0) + ret;
    } else {
        // The path starts at this module: no sibling farther is visited before it.
        r.own[i] = SegmentTerm(supply, nullptr);
    }
}

void MarkStale(DistributionRuns& r, size_t i)
{
    if (i < r.sib.size() && !r.isStale[i]) {
        r.isStale[i] = 1;
        r.stale.push_back(i);
    }
}

DistributionRuns MakeRuns(const CTable* owner)
{
    DistributionRuns r;
    r.sib = FarthestSiblings(owner);
    const size_t n = r.sib.size();
    r.reverse = n > 0 && r.sib[0]->GetReturnType() == 1;
    for (size_t i = 1; i < n; ++i) {
        if (r.sib[i]->GetPos() == r.sib[i - 1]->GetPos() || (r.sib[i]->GetReturnType() == 1) != r.reverse)
            return r;
    }
    r.farther.Reset(n);
    r.nearer.Reset(n);
    r.own.assign(n, 0.0);
    r.isStale.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        r.at.emplace(r.sib[i], i);
        TakeTerms(r, i);
    }
    r.usable = true;
    return r;
}
} // namespace

sizing::RunMemoScope::RunMemoScope() : m_bOwner(g_pRuns == nullptr)
{
    if (!m_bOwner)
        return;
    g_pRuns = new std::unordered_map<const CTable*, DistributionRuns>();
    g_pSiblingsByPos = new std::unordered_map<const CTable*, std::multimap<int, CDS_HydroMod*>>();
    // 0 stays "no run", also once the numbers wrap round.
    g_uRun = ++g_uLastRun == 0 ? ++g_uLastRun : g_uLastRun;
    g_pActuators = new std::map<std::pair<const CDB_ControlValve*, bool>, std::vector<CDB_Actuator*>>();
    g_pNarrowed = new std::map<ActuatorNarrowing, NarrowedActuators>();
    g_pBestPipes = new std::map<BestPipeKey, IDPTR>();
    g_pFullyOpen = new std::map<CurveKey, double>();
    g_pSettings = new std::map<CurveKey, std::pair<bool, double>>();
}

sizing::RunMemoScope::~RunMemoScope()
{
    if (!m_bOwner)
        return;
    delete g_pRuns;
    g_pRuns = nullptr;
    delete g_pSiblingsByPos;
    g_pSiblingsByPos = nullptr;
    g_uRun = 0;
    delete g_pActuators;
    g_pActuators = nullptr;
    delete g_pNarrowed;
    g_pNarrowed = nullptr;
    delete g_pBestPipes;
    g_pBestPipes = nullptr;
    delete g_pFullyOpen;
    g_pFullyOpen = nullptr;
    delete g_pSettings;
    g_pSettings = nullptr;
}

CDS_HydroMod* sizing::SiblingAtPos(const CDS_HydroMod* pModule, int pos)
{
    CTable* owner = pModule ? pModule->GetOwnerTable() : nullptr;
    if (!owner || pos < 0)
        return nullptr;
    if (g_pRuns) {
        const auto it = g_pRuns->find(owner);
        if (it != g_pRuns->end() && it->second.usable) {
            // Farthest first: the position above is the one before, the position below the one after.
            const DistributionRuns& r = it->second;
            const auto place = r.at.find(pModule);
            if (place != r.at.end()) {
                const size_t i = place->second;
                if (i > 0 && r.sib[i - 1]->GetPos() == pos)
                    return r.sib[i - 1];
                if (i + 1 < r.sib.size() && r.sib[i + 1]->GetPos() == pos)
                    return r.sib[i + 1];
                if (pos == pModule->GetPos() + 1 || pos == pModule->GetPos() - 1)
                    return nullptr; // positions are distinct: no neighbour holds it
            }
        }
    }
    const CDataIndex& siblings = owner->GetChildren();
    if (g_pSiblingsByPos) {
        auto it = g_pSiblingsByPos->find(owner);
        if (it == g_pSiblingsByPos->end()) {
            std::multimap<int, CDS_HydroMod*> byPos;
            for (int i = 0; i < siblings.GetCount(); ++i)
                if (auto* hm = dynamic_cast<CDS_HydroMod*>(siblings.At(i)))
                    byPos.emplace(hm->GetPos(), hm);
            it = g_pSiblingsByPos->emplace(owner, std::move(byPos)).first;
        }
        // Equal positions keep the table's order, as the walk below finds them.
        const auto [first, last] = it->second.equal_range(pos);
        for (auto at = first; at != last; ++at)
            if (at->second != pModule)
                return at->second;
        return nullptr;
    }
    for (int i = 0; i < siblings.GetCount(); ++i) {
        auto* hm = dynamic_cast<CDS_HydroMod*>(siblings.At(i));
        if (hm && hm != pModule && hm->GetPos() == pos)
            return hm;
    }
    return nullptr;
}

std::vector<CDB_Actuator*>* sizing::KeptActuators(const CDB_ControlValve* pValve, bool sets)
{
    return g_pActuators && pValve ? &(*g_pActuators)[{pValve, sets}] : nullptr;
}

bool sizing::ActuatorNarrowing::operator<(const ActuatorNarrowing& o) const
{
    return std::tie(valve, failSafe, supply, signal, actuators)
           < std::tie(o.valve, o.failSafe, o.supply, o.signal, o.actuators);
}

sizing::NarrowedActuators* sizing::KeptNarrowing(const ActuatorNarrowing& step, bool* pKnown)
{
    *pKnown = false;
    if (!g_pNarrowed)
        return nullptr;
    const auto [it, made] = g_pNarrowed->try_emplace(step);
    *pKnown = !made;
    return &it->second;
}

double sizing::DpFullyOpen(const CDB_ValveCharacteristic* vc, double q, double rho, double nu)
{
    if (!g_pFullyOpen)
        return vc->GetDpFullyOpen(q, rho, nu, 0);
    const auto [it, made] = g_pFullyOpen->try_emplace(KeyOf(vc, q, 0.0, rho, nu), 0.0);
    if (made)
        it->second = vc->GetDpFullyOpen(q, rho, nu, 0);
    return it->second;
}

bool sizing::SettingForDp(const CDB_ValveCharacteristic* vc, double q, double dp, double rho, double nu, double* pSetting)
{
    if (!g_pSettings)
        return vc->GetSettingFromQDp(q, dp, pSetting, rho, nu, kNoRounding);
    const auto [it, made] = g_pSettings->try_emplace(KeyOf(vc, q, dp, rho, nu), false, -1.0);
    if (made) {
        double s = -1.0;
        it->second = {vc->GetSettingFromQDp(q, dp, &s, rho, nu, kNoRounding), s};
    }
    *pSetting = it->second.second;
    return it->second.first;
}

IDPTR* sizing::KeptBestPipe(const CTable* pSeries, double q, double rho, double nu, bool* pKnown)
{
    *pKnown = false;
    if (!g_pBestPipes || !pSeries)
        return nullptr;
    const auto [it, made] = g_pBestPipes->try_emplace(
        BestPipeKey{pSeries, std::bit_cast<quint64>(q), std::bit_cast<quint64>(rho), std::bit_cast<quint64>(nu)});
    *pKnown = !made;
    return &it->second;
}

CDS_HydroMod* sizing::InjectionCircuitAbove(const CDS_HydroMod* pModule)
{
    // The modules climbed through share the answer of the first one that knows it.
    std::vector<const CDS_HydroMod*> climbed;
    CDS_HydroMod* found = nullptr;
    const CDS_HydroMod* hm = pModule;
    for (int steps = 0; hm && steps < kMaxClimb; ++steps) {
        if (g_uRun) {
            const CDS_HydroMod::SRunMemo& memo = hm->RunMemo();
            if (memo.injectionRun == g_uRun) {
                found = memo.injectionAbove;
                break;
            }
            climbed.push_back(hm);
        }
        CTable* owner = hm->GetOwnerTable();
        auto* up = owner && owner != hm ? dynamic_cast<CDS_HydroMod*>(owner) : nullptr;
        if (!up)
            break;
        if (up->IsInjectionCircuit()) {
            found = up;
            break;
        }
        hm = up;
    }
    for (const CDS_HydroMod* c : climbed) {
        CDS_HydroMod::SRunMemo& memo = c->RunMemo();
        memo.injectionRun = g_uRun;
        memo.injectionAbove = found;
    }
    return found;
}

void sizing::NotePipeChanged(const CDS_HydroMod* pModule)
{
    if (!g_pRuns || !pModule)
        return;
    const auto it = g_pRuns->find(pModule->GetOwnerTable());
    if (it == g_pRuns->end() || !it->second.usable)
        return;
    DistributionRuns& r = it->second;
    const auto place = r.at.find(pModule);
    if (place == r.at.end())
        return;
    MarkStale(r, place->second);
    MarkStale(r, place->second + 1);
}

double CDS_HydroMod::GetDistributionPathDp(const CDS_HydroMod* pKeep) const
{
    const CTable* owner = GetOwnerTable();
    if (!owner)
        return 0.0;
    if (g_pRuns) {
        auto it = g_pRuns->find(owner);
        if (it == g_pRuns->end())
            it = g_pRuns->emplace(owner, MakeRuns(owner)).first;
        DistributionRuns& r = it->second;
        const auto place = r.at.find(this);
        if (r.usable && place != r.at.end()) {
            for (size_t k : r.stale) {
                r.isStale[k] = 0;
                TakeTerms(r, k);
            }
            r.stale.clear();
            const size_t i = place->second;
            double circuit = GetDpCircuit(false);
            if (bModule && this != pKeep)
                circuit -= GetTUDp();
            // Reverse return: the return segments of the farther siblings; both: the supply
            // segments of the nearer ones.
            const double farther = r.reverse ? r.farther.Prefix(i) : 0.0;
            return circuit + farther + r.own[i] + (r.nearer.Total() - r.nearer.Prefix(i + 1));
        }
    }
    const std::vector<CDS_HydroMod*> siblings = FarthestSiblings(owner);
    double dp = 0.0;
    CDS_HydroMod* previous = nullptr;
    for (CDS_HydroMod* sib : siblings) {
        const bool self = sib->Pos == Pos;
        if (self) {
            double circuit = sib->GetDpCircuit(false);
            if (sib->bModule && sib != pKeep)
                circuit -= sib->GetTUDp();
            dp += circuit;
        }
        if (sib->m_ReturnType == 1) {
            if (self) {
                if (const CPipes* supply = sib->m_pDistSupplyPipe)
                    dp += supply->GetPipeDp() + supply->GetSingularityDp(false);
                dp += SegmentTerm(sib->m_pDistReturnPipe, previous);
            } else {
                dp += SegmentTerm(sib->Pos > Pos ? sib->m_pDistReturnPipe : sib->m_pDistSupplyPipe, previous);
            }
        } else {
            if (sib->Pos > Pos)
                continue;
            dp += SegmentTerm(sib->m_pDistSupplyPipe, previous);
        }
        previous = sib;
    }
    return dp;
}

namespace {
// The climb of FindDpCModule from the module, without the run's memo.
CDS_HydroMod* ClimbToDpCModule(CDS_HydroMod* self, std::vector<CDS_HydroMod*>* pClimbed)
{
    CDS_HydroMod* hm = self;
    for (int steps = 0; steps < kMaxClimb; ++steps) {
        if (hm->IsDpStabilized() || (hm != self && hm->IsInjectionCircuit()))
            return hm;
        bool damaged = false;
        CDS_HydroMod* up = hm->StepUp(damaged);
        if (damaged)
            return self;
        if (!up)
            return hm;
        if (pClimbed)
            pClimbed->push_back(up);
        hm = up;
    }
    return self;
}
} // namespace

CDS_HydroMod* CDS_HydroMod::FindDpCModule(std::vector<CDS_HydroMod*>* pClimbed)
{
    // Within a run no module moves and no scheme or component comes or goes: the answer of the
    // first climb stands, and the climb is walked again only for its path.
    SRunMemo& memo = RunMemo();
    if (g_uRun && !pClimbed && memo.dpcRun == g_uRun)
        return memo.dpcModule;
    CDS_HydroMod* found = ClimbToDpCModule(this, pClimbed);
    if (g_uRun) {
        memo.dpcRun = g_uRun;
        memo.dpcModule = found;
    }
    return found;
}

CDS_HydroMod* CDS_HydroMod::FindPumpModule() const
{
    const CDS_HydroMod* hm = this;
    for (int steps = 0; hm && hm->bModule && steps < kMaxClimb; ++steps) {
        CDS_HydroMod* index = nullptr;
        for (CDS_HydroMod* child : hm->ChildModules()) {
            if (child->m_bCirIndex) {
                index = child;
                break;
            }
        }
        if (!index)
            return nullptr;
        if (!index->bModule || index->IsInjectionCircuit() || CategIs(index->GetSchemeCateg(), "SCHCATEG_PUMP"))
            return index;
        hm = index;
    }
    return nullptr;
}

bool CDS_HydroMod::FindMaxStabilizedDp(CDS_HydroMod** ppOut, double* pValue) const
{
    if (!ppOut || !pValue)
        return false;
    for (CDS_HydroMod* child : ChildModules()) {
        const CDB_CircuitScheme* sch = child->GetCircuitScheme();
        if (!sch)
            return false;
        const int kind = DpControlKind(sch);
        if (kind >= 1 && kind <= 3) {
            const double dp = child->GetDefaultDpCircuit();
            if (dp > *pValue) {
                *pValue = dp;
                *ppOut = child;
            }
        } else if (child->bModule && CategIs(child->GetSchemeCateg(), "SCHCATEG_SP")) {
            if (!child->FindMaxStabilizedDp(ppOut, pValue))
                return false;
        } else {
            return false;
        }
    }
    return *ppOut != nullptr;
}

CDB_Pipe* CDS_HydroMod::GetSizeWindow(int* pUpper, int* pLower, int side) const
{
    // A window of sizes around the pipe's: SizeShift below, SizeShiftAbove above; hubs, and the
    // "no limit" setting 99, take three either way.
    const CPipes* seg = side == 0 ? m_pCircuitPipe : side == 1 ? m_pSecondaryPipe : nullptr;
    CDB_Pipe* pipe = seg ? dynamic_cast<CDB_Pipe*>(seg->GetIDPtr().MP) : nullptr;
    if (!pipe || !pUpper || !pLower)
        return nullptr;
    int below = m_pTechParams ? m_pTechParams->GetInt(CDS_TechnicalParameter::eSizeShift) : 0;
    int above = m_pTechParams ? m_pTechParams->GetInt(CDS_TechnicalParameter::eSizeShiftAbove) : 0;
    if (IsHub() || above == 99) {
        below = -3;
        above = 3;
    }
    const int key = pipe->GetSizeKey(GetCatalogueDatabase());
    const int sizes = m_pDNTab ? m_pDNTab->GetChildren().GetCount() : 0;
    *pUpper = std::max(std::min(key + above, sizes), int(m_DN15));
    *pLower = std::max(key + below, 1);
    return pipe;
}

bool CDS_HydroMod::IsDiversityApplied() const
{
    if (m_dDiversityFactor != -1.0 && m_dDiversityFactor < 1.0)
        return true;
    if (m_pDistSupplyPipe && m_pDistSupplyPipe->IsDiversityApplied())
        return true;
    return m_ReturnType == 1 && m_pDistReturnPipe && m_pDistReturnPipe->IsDiversityApplied();
}

int CDS_HydroMod::CheckComponentsValidity()
{
    int flags = 0;
    for (CBV* bv : {m_pBv, m_pBvBypass, m_pBvSecondary}) {
        if (bv)
            flags += bv->CheckValidity();
    }
    if (m_pDpC)
        flags += m_pDpC->CheckValidity();
    if (m_pCv)
        flags += m_pCv->CheckValidity();
    return flags;
}

int CDS_HydroMod::CheckValidity()
{
    int flags = 0;
    for (CBV* bv : {m_pBv, m_pBvBypass, m_pBvSecondary})
        if (bv)
            flags |= bv->CheckValidity();
    if (m_pDpC)
        flags |= m_pDpC->CheckValidity();
    if (m_pCv)
        flags |= m_pCv->CheckValidity();
    return flags;
}

bool CDS_HydroMod::GetBalancingIndex(double* pIndex)
{
    double spread = 0.0;
    if (!pIndex || !ComputeFlowDeviation(&spread))
        return false;
    *pIndex = std::max(0.0, 1.0 - spread);
    return true;
}

bool CDS_HydroMod::FindVspDpSensor(CDS_HydroMod** ppSensor, double* pMinDp) const
{
    const quint16 uid = m_pPump ? m_pPump->GetVspSensorUid() : 0;
    if (!uid)
        return false;
    const std::function<CDS_HydroMod*(const CDS_HydroMod*)> find = [&](const CDS_HydroMod* module) -> CDS_HydroMod* {
        for (CDS_HydroMod* child : module->ChildModules()) {
            if (child->GetUid() == uid)
                return child;
            if (CDS_HydroMod* below = find(child))
                return below;
        }
        return nullptr;
    };
    // A pump on a plain circuit feeds the branch of its module: the sensor sits in that branch.
    const CDS_HydroMod* branch = bModule ? this : GetParentModule();
    CDS_HydroMod* sensor = branch ? find(branch) : nullptr;
    if (!sensor)
        return false;
    if (ppSensor)
        *ppSensor = sensor;
    if (pMinDp)
        *pMinDp = m_pPump->GetVspMinDp();
    return true;
}

bool CDS_HydroMod::ComputeFlowDeviation(double* pResult)
{
    // The spread of the ratios q/d around their common ratio Q/D:
    // sqrt( sum (q / (Q/D * d) - 1)^2 / n ).
    std::vector<std::pair<double, double>> flows;
    for (CDS_HydroMod* child : ChildModules()) {
        if (child->m_vecMeasData.empty())
            continue;
        if (child->m_CurrentMeasDataIndex < 0 || size_t(child->m_CurrentMeasDataIndex) >= child->m_vecMeasData.size())
            child->m_CurrentMeasDataIndex = 0;
        const CMeasData* m = child->m_vecMeasData[size_t(child->m_CurrentMeasDataIndex)];
        double q = 0.0;
        if (m->m_Instrument == 1 && m->m_MeasDateAndTime != 0)
            q = m->ComputeFlow(m->m_dCurOpening, m->m_dMeasDp);
        else if (m->m_Instrument == 0)
            q = m->m_qf;
        const double d = m->m_dDesignQ;
        if (q != 0.0 && d != 0.0)
            flows.emplace_back(q, d);
    }
    if (flows.size() <= 1 || !pResult)
        return false;
    double Q = 0.0;
    double D = 0.0;
    for (auto [q, d] : flows) {
        Q += q;
        D += d;
    }
    double sum = 0.0;
    for (auto [q, d] : flows) {
        const double r = q / (Q / D * d) - 1.0;
        sum += r * r;
    }
    *pResult = std::sqrt(sum / double(flows.size()));
    return true;
}

bool CDS_HydroMod::UsesPipe(const IDPTR& series, const IDPTR& pipe) const
{
    for (const CPipes* p : {m_pDistSupplyPipe, m_pDistReturnPipe, m_pCircuitPipe}) {
        if (p && p->UsesPipe(series, pipe))
            return true;
    }
    return false;
}

void CDS_HydroMod::RefreshPipeSingularities()
{
    for (CPipes* p : {m_pDistSupplyPipe, m_pDistReturnPipe, m_pCircuitPipe}) {
        if (p)
            p->RefreshPipeSingularities();
    }
}

bool CDS_HydroMod::CCv::IsPICv() const
{
    const CDB_CircuitScheme* sch = m_pParent ? m_pParent->GetCircuitScheme() : nullptr;
    return StabilisationCode(sch) == 2 && DpControlKind(sch) == 2 && m_bKelCv && CvFunctionCode(sch) != 1;
}

bool CDS_HydroMod::CCv::IsDpCBCV() const
{
    const CDB_CircuitScheme* sch = m_pParent ? m_pParent->GetCircuitScheme() : nullptr;
    return StabilisationCode(sch) == 2 && DpControlKind(sch) == 3;
}

IDPTR CDS_HydroMod::GetPrimaryBvIDPtr() const { return m_pBv ? m_pBv->GetIDPtr() : IDPTR(); }

double CDS_HydroMod::GetPrimaryBvSetting() const { return m_pBv ? m_pBv->GetSetting() : 0.0; }

bool CDS_HydroMod::IsCvPresettable() const { return m_pCv && m_pCv->IsPresettable(); }

IDPTR CDS_HydroMod::GetCvIDPtr() const
{
    return m_pCv && !m_pCv->GetIDPtr().ID.isEmpty() ? FollowRef(m_pCv->GetIDPtr().ID, GetCatalogueDatabase()) : IDPTR();
}

double CDS_HydroMod::GetCvSetting() const { return m_pCv ? m_pCv->GetSetting() : 0.0; }

bool CDS_HydroMod::SetLastMeasDataValveID(const QString& ID)
{
    CMeasData* meas = FindLastMeasData();
    if (!meas)
        return false;
    // The record stores the valve by its ID text; the component's reference follows it.
    meas->m_KelPID = ID.left(kBinIDCapacity);
    meas->SetIDPtr(ID);
    return true;
}
