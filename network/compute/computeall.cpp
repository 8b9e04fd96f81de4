// The network computation: one run over the network of a root module. Injection circuits are
// computed first as sub-networks of their own (in the order of the network table's computation
// map), the root last; each sub-network is sized bottom-up for zero head (flows, diversity,
// pipes, needed heads and index circuits), its control valves are iterated until stable, and the
// available head is handed down top-down so that every valve takes what is left for it.
#include "network/module/hydromod.h"

#include "network/module/fastcast.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/controlvalve.h"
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
#include "project/datastruct.h"
#include "project/hmoutput.h"
#include "project/prjparams.h"
#include "project/tablehm.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <map>

using namespace schemerole;
using sizing::EventsOff;
using sizing::RunLoss;

Q_LOGGING_CATEGORY(lcNetwork, "tarvello.network")
// The head trace is a debugging aid: off unless the category is switched on.
Q_LOGGING_CATEGORY(lcNetworkHeads, "tarvello.network.heads", QtWarningMsg)

namespace {
constexpr int kIdsAnalysisStarted = 11028;
constexpr int kIdsAnalysisFinished = 11029;
constexpr int kIdsCvUnsettled = 11040;
// The control-valve loop stops once its counter passes this (at most 501 iterations).
constexpr int kMaxCvIteration = 500;
// Guards the climbs of a damaged tree whose owners form a cycle.
constexpr int kMaxClimb = 100000;

CDS_HydroMod* AsModule(CHydroModBase* p) { return network_cast::FastCast<CDS_HydroMod>(p); }

// The network table of the run's root while a run lives on this thread: every module of the run
// lies below the root, so the climb from any of them ends there, and a deep chain would climb
// once per distribution.
struct SRunNetworkTable {
    const CDS_HydroMod* pRoot = nullptr;
    CTable* pTable = nullptr;
};
thread_local SRunNetworkTable tRunNetworkTable;

class CRunNetworkTableScope {
public:
    explicit CRunNetworkTableScope(const CDS_HydroMod* root) : m_Previous(tRunNetworkTable)
    {
        tRunNetworkTable = {root, root->GetNetworkTable()};
    }
    ~CRunNetworkTableScope() { tRunNetworkTable = m_Previous; }
    CRunNetworkTableScope(const CRunNetworkTableScope&) = delete;
    CRunNetworkTableScope& operator=(const CRunNetworkTableScope&) = delete;

private:
    SRunNetworkTable m_Previous;
};

// The children of a distribution ordered by position, farthest (highest Pos) first; equal
// positions keep the table order.
std::vector<CDS_HydroMod*> FarthestFirst(const std::vector<CDS_HydroMod*>& children)
{
    std::vector<CDS_HydroMod*> out = children;
    std::stable_sort(out.begin(), out.end(), [](const CDS_HydroMod* a, const CDS_HydroMod* b) { return a->GetPos() > b->GetPos(); });
    return out;
}

// A reverse-return child's distribution return segment; null for direct return.
CPipes* ReturnSegment(const CDS_HydroMod* hm) { return hm->GetReturnType() == 1 ? hm->GetpDistrReturnPipe() : nullptr; }

double ConnectionLoss(const CPipes* p, CDS_HydroMod* towards) { return p && towards ? p->GetConnectionSingularityDp(towards) : 0.0; }

} // namespace

bool CDS_HydroMod::GetSchemeCategCodes(int* pFirst, int* pSecond, bool* pInjection) const
{
    const CDB_CircSchemeCateg* c = GetSchemeCateg();
    if (!c)
        return false;
    if (pFirst)
        *pFirst = c->m_iCode[0];
    if (pSecond)
        *pSecond = c->m_iCode[1];
    if (pInjection)
        *pInjection = c->m_bFlag;
    return true;
}

bool CDS_HydroMod::IsLateModule() const
{
    const CDB_CircSchemeCateg* c = GetSchemeCateg();
    return InjectionSupplyMode(c) == 1 && InjectionControlMode(c) == 2;
}

// ---------------------------------------------------------------------------------------------
// The run

namespace {
// One sub-network of the run: E is a module of the computation map, T the run's root.
void ComputeSubNetwork(CDS_HydroMod* e, CDS_HydroMod* root, bool resize, bool final)
{
    const bool isRoot = e == root;
    e->ResizeTree(resize, final, e);
    e->ComputeHNeeded(isRoot);
    if (e->IterateCv())
        e->DistributeHead(e);
    // The control valves may have changed what the circuits need.
    e->ComputeHNeeded(isRoot);
    e->BalanceSecondary();
    if (isRoot)
        e->SizeForHead(e->GetHAvail(false), final, true);
    if (e->IsInjectionCircuit())
        e->SizeForHead(e->GetHAvail(true), final, false);
    // The load's own Dp: an injection circuit's GetTUDp answers 0 for its primary side, while its
    // children share what its secondary side holds.
    const CTermUnit* tu = e->GetpTermUnit();
    e->DistributeAvailableHead(e, tu ? tu->GetDp() : 0.0, final);
}
} // namespace

namespace {
// True when the root module lies in the project's network (not in a selection table).
bool IsInNetwork(const CDS_HydroMod* root, const CTableHM* piping)
{
    return root && root->GetOwnerTable() == piping;
}

// A hub outside the network is fed by no distribution that would size its connection pipe: it
// is sized for the hub's own flow, as a parent distribution sizes its children's supply pipes.
void SizeHubConnectionPipe(CDS_HydroMod* root)
{
    CPipes* supply = root && root->IsHub() && !root->GetParentModule() ? root->GetpDistrSupplyPipe() : nullptr;
    if (!supply)
        return;
    const double q = root->GetQ();
    supply->SetRealQ(q);
    supply->SetTotalQ(q);
    if (!supply->IsLocked())
        supply->SetIDPtr(supply->SelectBestPipe(q), false);
}
} // namespace

void CDS_HydroMod::ComputeAll(bool resize)
{
    auto* project = network_cast::FastCast<CKelDatastruct>(GetDB());
    CTableHM* table = project ? project->GetPipingTable() : nullptr;
    if (!table)
        return;
    CDS_HydroMod* root = GetRootModule();
    // A call made during the run (a change event of a component) leaves the run's map alone.
    if (root->m_bComputeAllInCourse)
        return;
    table->ClearComputeMap();
    table->CollectInjectionCircuits(root);
    table->AddToComputeMap(CTableHM::kRootKey, root);
    if (!m_bInitialized)
        return;
    std::vector<CDS_HydroMod*> modules;
    for (const auto& [key, hm] : table->GetComputeMap()) {
        if (CDS_HydroMod* m = AsModule(hm)) {
            m->SetBranchFlag(CTableHM::IsSubtreeComputable(m));
            modules.push_back(m);
        }
    }
    if (IsFrozen())
        return;

    root->m_bComputeAllInCourse = true;
    root->m_bCvUnsettled = false;
    {
        const CBvListScope lists;
        const sizing::RunMemoScope runs;
        const CKelDatastruct::CTechParamsPass techParams(GetProjectDatabase());
        const CRunNetworkTableScope networkTable(root);
        table->SetDiversityActive(false);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                // The second pass applies the diversity factors the first one met.
                if (!table->IsDiversityExist())
                    break;
                table->SetDiversityActive(true);
            }
            table->SetDiversityExist(false);
            std::vector<CDS_HydroMod*> late;
            for (CDS_HydroMod* e : modules) {
                if (pass == 1)
                    SaveDiversityIDPtrs(e);
                e->SetHAvail(0.0, false);
                e->ResetHeadsTree();
                e->SizeForHead(0.0, false, true);
                e->SizeForHead(0.0, false, false);
                if (e->IsLateModule())
                    late.push_back(e);
                else
                    ComputeSubNetwork(e, root, resize, false);
            }
            for (CDS_HydroMod* e : late)
                ComputeSubNetwork(e, root, resize, false);
        }
        // A distribution limited by its diversity factor takes its reference flow.
        for (CDS_HydroMod* e : modules) {
            const CTermUnit* tu = e->GetpTermUnit();
            if (tu && tu->GetQ() > tu->m_dReferenceQ) {
                e->SizeForHead(0.0, true, true);
                e->SizeForHead(0.0, true, false);
                ComputeSubNetwork(e, root, false, true);
            }
        }
        for (CDS_HydroMod* e : modules) {
            std::vector<CDS_HydroMod*> list;
            CollectModules(e, list, true, true);
            for (CDS_HydroMod* m : list)
                m->GetpCV()->SelectActuator();
        }
    }
    root->m_bComputeAllInCourse = false;
    SizeHubConnectionPipe(root);

    if (root->m_bCvUnsettled)
        qCWarning(lcNetwork) << "control valves of root module" << root->GetHMName() << "did not settle within"
                             << kMaxCvIteration + 1 << "iterations; their last values stand";
    const bool installation = project->IsComputeAllRunning();
    if (!installation && !(m_pPrjParams && m_pPrjParams->IsAutoCheckHM()))
        return;
    // The check reports on networks: a hub being prepared or kept in the selection tables is
    // none, and its half-made states are no errors of the user's installation.
    if (!IsInNetwork(root, table))
        return;
    CHMInterface output;
    if (!installation) {
        output.ClearData();
        output.BlockOutput();
    }
    const QStringList name{root->GetHMName()};
    output.AddMessage(kIdsAnalysisStarted, CHMInterface::ekNone, nullptr, name);
    if (root->m_bCvUnsettled)
        output.AddMessage(kIdsCvUnsettled, CHMInterface::ekWarning, root, name);
    project->CheckNetwork(root, true);
    output.AddMessage(kIdsAnalysisFinished, CHMInterface::ekNone, nullptr, name);
    if (!installation)
        output.ReleaseOutput();
}

// ---------------------------------------------------------------------------------------------
// Bottom-up: zero-head sizing, flows, pipes and needed heads

void CDS_HydroMod::ResizeTree(bool resize, bool final, CDS_HydroMod* pSubRoot)
{
    SizeForHead(0.0, final, false);
    for (CDS_HydroMod* child : ChildModules()) {
        if (child->bModule && !child->IsInjectionCircuit()) {
            child->ResizeTree(resize, final, pSubRoot);
            continue;
        }
        child->SetHavail(0.0);
        child->SizeForHead(0.0, final, true);
        if (!child->bModule && child->IsInjectionCircuit())
            child->SizeForHead(0.0, final, false);
    }
    if (bModule) {
        // An injection circuit below the sub-network's root is a sub-network of its own.
        if (IsInjectionCircuit() && this != pSubRoot)
            return;
        ComputeDistribution(resize, final);
        return;
    }
    if (m_pDpC) {
        SetValidityFlag(eDpC, false);
        m_pDpC->SelectBestDpC(0.0);
        SetValidityFlag(eDpC, true);
    }
    if (m_pCv && m_pCv->GetQ() != 0.0)
        m_pCv->SizeCv(0.0);
}

void CDS_HydroMod::ComputeDistribution(bool resize, bool final)
{
    // Within a run this module lies below the run's root: its climb would end at the same table.
    CTableHM* table = network_cast::FastCast<CTableHM>(tRunNetworkTable.pRoot ? tRunNetworkTable.pTable : GetNetworkTable());
    // In the final step everything is locked, so that products stay and only settings and flows
    // follow; the locks come back at the end.
    std::vector<std::pair<CDS_HydroMod*, quint16>> locks;
    auto lockAll = [&locks, final](CDS_HydroMod* hm) {
        if (!final)
            return;
        locks.emplace_back(hm, hm->m_Lock);
        hm->m_Lock = eALL;
    };
    lockAll(this);
    const std::vector<CDS_HydroMod*> children = ChildModules();
    std::multimap<double, CDS_HydroMod*> byFlow;
    double sumQ = 0.0;
    for (CDS_HydroMod* child : children) {
        lockAll(child);
        const double q = child->m_pTermUnit ? child->m_pTermUnit->GetQ() : 0.0;
        if (!final) {
            child->SetQ(q);
            if (resize)
                child->OnComponentChanged(eceResize);
        }
        sumQ += child->m_qd;
        byFlow.emplace(child->m_qd, child);
    }
    const int returnType = children.empty() ? 0 : children.front()->m_ReturnType;
    const std::vector<CDS_HydroMod*> farthest = FarthestFirst(children);

    // Diversity: the largest children's flows, taken downwards until they reach the target.
    double qd = sumQ;
    if (m_dDiversityFactor > 0.0 && m_dDiversityFactor < 1.0) {
        if (table)
            table->SetDiversityExist(true);
        MarkDiversityPipes(this, true, nullptr);
        const double target = table && table->IsDiversityActive() ? sumQ * m_dDiversityFactor : sumQ;
        // Relative 1e-12: a target that equals a partial sum must not be missed by rounding.
        const double reach = target * (1.0 - 1e-12);
        qd = 0.0;
        for (auto it = byFlow.rbegin(); it != byFlow.rend(); ++it) {
            qd += it->first;
            if (qd >= reach)
                break;
        }
    }
    if (!final) {
        for (CDS_HydroMod* child : farthest)
            SetConnectionSingularities(this, child, int(children.size()));
    }

    // Supply walk, farthest first: each segment carries what the children beyond it draw.
    double sd = 0.0;
    double sp = 0.0;
    double sr = 0.0;
    for (CDS_HydroMod* child : farthest) {
        if (child->m_bCirIndex)
            child->SetCirIndex(false);
        sd += child->m_qd;
        sp += child->GetQPrimary();
        if (!child->IsCategPDG()) {
            if (!child->bModule && child->m_pTermUnit)
                child->m_pTermUnit->m_dReferenceQ = child->m_pTermUnit->GetQ();
            sr += child->GetQRef();
        } else if (child->m_pTermUnit) {
            child->m_pTermUnit->m_dReferenceQ = 0.0;
        }
        CPipes* supply = child->m_pDistSupplyPipe;
        CPipes* circuit = child->m_pCircuitPipe;
        if (!final) {
            const double real = std::min(qd, sd);
            if (supply) {
                supply->SetRealQ(real);
                supply->SetTotalQ(sp);
                supply->SetPartialPendingQ(sr);
                if (!supply->IsLocked())
                    supply->SetIDPtr(supply->SelectBestPipe(real), false);
            }
            if (circuit) {
                circuit->SetTotalQ(child->m_qd);
                circuit->SetRealQ(child->m_qd);
                if (!circuit->IsLocked())
                    circuit->SetIDPtr(circuit->SelectBestPipe(child->m_qd), false);
            }
        } else {
            if (supply)
                supply->SetRealQ(supply->GetPartialPendingQ());
            if (circuit && child->IsCategPDG())
                circuit->SetRealQ(0.0);
        }
    }
    // Reverse return: the return segments carry what the nearer children draw.
    if (returnType == 1) {
        double rd = 0.0;
        double rp = 0.0;
        double rr = 0.0;
        for (auto it = farthest.rbegin(); it != farthest.rend(); ++it) {
            CDS_HydroMod* child = *it;
            rd += child->m_qd;
            rp += child->bModule ? child->GetQPrimary() : child->m_qd;
            rr += child->GetQRef();
            CPipes* ret = child->m_pDistReturnPipe;
            if (!ret)
                continue;
            if (final) {
                ret->SetRealQ(ret->GetPartialPendingQ());
                continue;
            }
            const double real = std::min(qd, rd);
            ret->SetRealQ(real);
            ret->SetTotalQ(rp);
            ret->SetPartialPendingQ(rr);
            if (!ret->IsLocked())
                ret->SetIDPtr(ret->SelectBestPipe(real), false);
        }
    }

    double hd = 0.0;
    double hr = 0.0;
    ComputeNeededHeads(farthest, final, &hd, &hr);
    if (m_pTermUnit) {
        m_pTermUnit->m_dReferenceQ = std::min(qd, sr);
        double target = m_pTermUnit->m_dReferenceQ;
        if (!final) {
            target = std::min(qd, sd);
            m_pTermUnit->m_dPrimaryQ = sd;
        }
        if (m_pTermUnit->GetQ() != target)
            m_pTermUnit->SetQ(target, false);
        // The unit hands no zero flow on to its module: a distribution whose circuits lost
        // their flows would keep its old total.
        if (target <= 0.0 && m_qd != 0.0)
            SetQ(0.0);
        m_pTermUnit->SetDp(etudpDp, returnType == 1 ? hr : hd, 0.0, false);
    }
    OnComponentChanged(eceResize);
    for (auto it = locks.rbegin(); it != locks.rend(); ++it)
        it->first->m_Lock = it->second;
}

void CDS_HydroMod::ComputeNeededHeads(const std::vector<CDS_HydroMod*>& farthestFirst, bool final, double* pHd, double* pHr)
{
    // H: the head needed at the current child's connection by it and everything beyond it.
    double h = 0.0;
    double hr = 0.0;
    double rr = 0.0;
    CDS_HydroMod* index = nullptr;
    const size_t n = farthestFirst.size();
    for (size_t i = 0; i < n; ++i) {
        CDS_HydroMod* k = farthestFirst[i];
        CDS_HydroMod* previous = i > 0 ? farthestFirst[i - 1] : nullptr;
        CDS_HydroMod* nearer = i + 1 < n ? farthestFirst[i + 1] : nullptr;
        CPipes* supply = k->m_pDistSupplyPipe;
        CPipes* ret = ReturnSegment(k);
        if (previous) {
            h += ConnectionLoss(supply, previous);
            if (ret)
                h -= RunLoss(ret);
        }
        k->SetHAvail(0.0, false);
        const double hc = k->GetDpCircuit(final);
        if (k->m_bCirIndex)
            k->SetCirIndex(false);
        if (hc < h) {
            k->SetHAvail(h, false);
        } else {
            k->SetHAvail(hc, false);
            // The nearer child wins a tie: it is met later in this walk.
            if (!k->IsCategPDG()) {
                if (index)
                    index->SetCirIndex(false);
                k->SetCirIndex(true);
                index = k;
            }
        }
        const double w = k->GetHAvail(false);
        h = w + RunLoss(supply);
        if (ret) {
            rr += RunLoss(ret);
            const double s = RunLoss(supply);
            if (hr < w + s + rr)
                hr = w + s + rr;
            else
                hr += s + ConnectionLoss(supply, previous);
            if (nearer) {
                const double l = ConnectionLoss(ret, nearer);
                rr += l;
                h -= l;
            }
        }
    }
    if (pHd)
        *pHd = h;
    if (pHr)
        *pHr = hr;
}

void CDS_HydroMod::ComputeHNeeded(bool root)
{
    EventsOff off(*this);
    SetHAvail(GetDpCircuit(false), false);
    // The root is always an index circuit.
    if (root && !m_bCirIndex)
        SetCirIndex(true);
    if (!IsInjectionCircuit())
        return;
    // The secondary side starts from the load's own Dp (GetTUDp answers the primary side's 0).
    double h2 = m_pTermUnit ? m_pTermUnit->GetDp() : 0.0;
    if (m_pBvSecondary) {
        m_pBvSecondary->SetDpToTake(0.0);
        h2 += m_pBvSecondary->GetDp();
    }
    if (m_pCv && m_pCv->GetCvLocation() != 1)
        h2 += m_pCv->GetDp();
    if (m_pPump)
        SetHAvail(h2, true);
}

// ---------------------------------------------------------------------------------------------
// Control valves

void CDS_HydroMod::CollectModules(CDS_HydroMod* pModule, std::vector<CDS_HydroMod*>& list, bool root, bool actuator)
{
    if (!pModule)
        return;
    CDS_HydroMod& x = *pModule;
    if (x.bModule && (!x.IsInjectionCircuit() || root)) {
        for (CDS_HydroMod* child : x.ChildModules())
            CollectModules(child, list, false, actuator);
    }
    const CCv* cv = x.m_pCv;
    if (!cv || (cv->IsKelCv() && cv->GetIDPtr().ID.isEmpty()))
        return;
    const bool primary = cv->GetCvLocation() == 1;
    if (!primary && !(root && x.IsInjectionCircuit()))
        return;
    if (cv->GetCtrlType() == CCv::eCvOnOff && !actuator)
        return;
    if (x.IsLateModule())
        return;
    if (actuator) {
        const auto* product = network_cast::FastCast<const CDB_ControlValve>(cv->GetIDPtr().MP);
        if (product && product->GetActuatorGroupIDPtr().ID.isEmpty())
            return;
    }
    list.push_back(pModule);
}

bool CDS_HydroMod::IterateCv()
{
    std::vector<CDS_HydroMod*> list;
    CollectModules(this, list, true, false);
    if (list.empty())
        return false;
    for (int iteration = 0;; ++iteration) {
        bool changed = false;
        // Parents before their children: the list is post-order.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (!(*it)->SizeCvStep())
                changed = true;
        }
        if (!changed)
            break;
        if (iteration >= kMaxCvIteration) {
            GetRootModule()->m_bCvUnsettled = true;
            break;
        }
    }
    return true;
}

bool CDS_HydroMod::SizeCvStep()
{
    CCv* cv = m_pCv;
    if (!cv || (cv->IsKelCv() && cv->GetIDPtr().ID.isEmpty()) || cv->GetQ() == 0.0 || cv->GetCtrlType() == CCv::eCvOnOff
        || cv->IsPICv() || cv->IsDpCBCV())
        return true;
    const bool primary = cv->GetCvLocation() == 1;
    std::vector<CDS_HydroMod*> path;
    CDS_HydroMod* d = primary ? FindDpCModule(&path) : this;
    const CDB_CircSchemeCateg* cat = GetSchemeCateg();
    double ha = 0.0;
    if (d == this && (!cat || !cat->m_bFlag || primary))
        ha = IsDpStabilized() && m_pDpC ? m_pDpC->GetDpToStabilize(-1) : GetHAvail(false);
    else
        ha = d->GetHAvail(true);
    const double need = cv->SizeCv(ha);
    // Stable when the need exceeds what is there by no more than 1e-4 Pa (two counts of 1e-4).
    if (std::floor((need - ha) * 10000.0) <= 1.0)
        return true;
    bool taken = false;
    if (d == this) {
        taken = SetHAvail(need, !primary);
        if (!cat || cat->m_bFlag)
            return false;
    } else {
        taken = d->SetHAvail(need, true);
    }
    if (!taken) {
        const double excess = primary ? need - d->GetDpCircuit(true) : d->GetTUDp();
        if (excess > 0.0) {
            for (CDS_HydroMod* hm : path) {
                if (hm->m_pTermUnit)
                    hm->m_pTermUnit->SetDp(etudpDp, hm->GetTUDp() + excess, 0.0, false);
            }
        }
    }
    return false;
}

void CDS_HydroMod::DistributeHead(CDS_HydroMod* pSubRoot)
{
    const std::vector<CDS_HydroMod*> children = ChildModules();
    for (CDS_HydroMod* child : children) {
        if (child->bModule && !child->IsInjectionCircuit())
            child->DistributeHead(pSubRoot);
    }
    if (!bModule || (IsInjectionCircuit() && this != pSubRoot))
        return;
    double hd = 0.0;
    double hr = 0.0;
    ComputeNeededHeads(FarthestFirst(children), false, &hd, &hr);
    const bool reverse = !children.empty() && children.back()->m_ReturnType == 1;
    if (m_pTermUnit)
        m_pTermUnit->SetDp(etudpDp, reverse || children.empty() ? hr : hd, 0.0, false);
}

// ---------------------------------------------------------------------------------------------
// Top-down: heads handed to the children

void CDS_HydroMod::BalanceSecondary()
{
    EventsOff off(*this);
    if (m_pPump) {
        const double hp = std::max(m_pPump->m_dHmin, m_pPump->m_dHpump);
        double b = 0.0;
        double v = 0.0;
        CBV* bv = m_pBv;
        if (IsInjectionCircuit()) {
            if (m_pCv && m_pCv->GetCvLocation() != 1)
                v = m_pCv->GetDp();
            bv = m_pBvSecondary;
        }
        // The valve takes the pump's excess over the minimum head.
        if (bv && !bv->GetIDPtr().ID.isEmpty()) {
            bv->SetDpToTake(std::max(0.0, bv->GetDpFullOpening(false) + m_pPump->m_dHpump - m_pPump->m_dHmin - v));
            b = bv->GetDp();
        }
        if (m_pTermUnit)
            m_pTermUnit->SetDp(etudpDp, hp - b - v, 0.0, false);
        return;
    }
    if (!IsDpStabilized() && m_pTermUnit)
        m_pTermUnit->SetDp(etudpDp, m_Havail - (GetDpCircuit(false) - GetTUDp()), 0.0, false);
}

void CDS_HydroMod::DistributeAvailableHead(CDS_HydroMod* pParent, double head, bool final)
{
    if (!pParent)
        return;
    const std::vector<CDS_HydroMod*> table = pParent->ChildModules();
    if (table.empty())
        return;
    std::vector<CDS_HydroMod*> nearest = FarthestFirst(table);
    std::reverse(nearest.begin(), nearest.end());
    const size_t n = nearest.size();
    std::vector<double> heads(n, head);
    if (table.front()->m_ReturnType == 1) {
        // Child i (nearest first) gets H - S(i) - R(i): S the supply run up to it, R the return
        // run from it to the farthest; all sums before any child is sized.
        std::vector<double> s(n, 0.0);
        std::vector<double> r(n, 0.0);
        double acc = 0.0;
        for (size_t i = 0; i < n; ++i) {
            if (i > 0)
                acc += ConnectionLoss(nearest[i - 1]->m_pDistSupplyPipe, nearest[i]);
            acc += RunLoss(nearest[i]->m_pDistSupplyPipe);
            s[i] = acc;
        }
        acc = 0.0;
        for (size_t i = n; i-- > 0;) {
            acc += RunLoss(nearest[i]->m_pDistReturnPipe);
            r[i] = acc;
            if (i > 0)
                acc += ConnectionLoss(nearest[i]->m_pDistReturnPipe, nearest[i - 1]);
        }
        for (size_t i = 0; i < n; ++i)
            heads[i] = head - s[i] - r[i];
    } else {
        double x = head;
        for (size_t i = 0; i < n; ++i) {
            CDS_HydroMod* g = nearest[i];
            if (i > 0) {
                const CDS_HydroMod* q = nearest[i - 1];
                x -= ConnectionLoss(q->m_pDistSupplyPipe, g);
                x -= ConnectionLoss(ReturnSegment(q), g);
            }
            x -= RunLoss(g->m_pDistSupplyPipe) + RunLoss(ReturnSegment(g));
            heads[i] = x;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        CDS_HydroMod* g = nearest[i];
        g->SetHAvail(heads[i], false);
        g->SizeForHead(heads[i], final, true);
        const CDB_CircSchemeCateg* cat = g->GetSchemeCateg();
        if (g->bModule && cat && !cat->m_bFlag && !g->IsCategPDG())
            DistributeAvailableHead(g, g->GetTUDp(), final);
    }
}

void CDS_HydroMod::ResetHeadsTree()
{
    for (CDS_HydroMod* child : ChildModules()) {
        child->SetHAvail(0.0, false);
        if (child->bModule && !child->IsInjectionCircuit())
            child->ResetHeadsTree();
    }
}

// ---------------------------------------------------------------------------------------------
// Diversity and connections

void CDS_HydroMod::SaveDiversityIDPtrs(CDS_HydroMod* pModule)
{
    if (!pModule)
        return;
    CDS_HydroMod& x = *pModule;
    if (x.bModule) {
        for (CDS_HydroMod* child : x.ChildModules())
            SaveDiversityIDPtrs(child);
    }
    for (CBase* c : std::initializer_list<CBase*>{x.m_pBv, x.m_pBvBypass, x.m_pBvSecondary, x.m_pDpC, x.m_pCv,
                                                   x.m_pSvSupply, x.m_pSvReturn}) {
        if (c)
            c->SaveDiversityProduct();
    }
    for (CPipes* p : {x.m_pDistSupplyPipe, ReturnSegment(&x)}) {
        if (p)
            p->SetDiversityIDPtr(p->GetIDPtr());
    }
}

void CDS_HydroMod::MarkDiversityPipes(CDS_HydroMod* pModule, bool value, CDS_HydroMod* pStop)
{
    CDS_HydroMod* current = pModule;
    CDS_HydroMod* stop = pStop;
    for (int steps = 0; current && steps < kMaxClimb; ++steps) {
        for (CDS_HydroMod* q : current->ChildModules()) {
            if (stop && q->Pos > stop->Pos)
                continue;
            if (q->m_pDistSupplyPipe)
                q->m_pDistSupplyPipe->SetDiversityApplied(value);
            if (CPipes* ret = ReturnSegment(q))
                ret->SetDiversityApplied(value);
        }
        CDS_HydroMod* parent = current->Level > 0 ? current->GetParentModule() : nullptr;
        if (!parent)
            break;
        stop = current;
        current = parent;
    }
}

void CDS_HydroMod::SetConnectionSingularities(CDS_HydroMod* pParent, CDS_HydroMod* pChild, int childCount)
{
    if (!pParent || !pChild)
        return;
    CDS_HydroMod& k = *pChild;
    const int n = childCount >= 0 ? childCount : pParent->CountChildren(false, false);
    const char* circuit = "TEE_DZA";
    const char* supply = "TEE_DZB";
    const char* ret = "SINGUL_NONE";
    if (k.IsHub()) {
        // A hub's own selection mode, or its owner's for a station.
        int mode = k.GetHubSelectionMode();
        if (mode == -1)
            mode = pParent->GetHubSelectionMode();
        circuit = mode == 2 ? "ELBOW_90" : "SINGUL_NONE";
        supply = "SINGUL_NONE";
        ret = nullptr;
    } else if (k.Pos == n) {
        circuit = "ELBOW_90";
        supply = "SINGUL_NONE";
        ret = "TEE_DZB";
    } else if (k.Pos > 1 && k.Pos < n) {
        ret = "TEE_DZB";
    }
    if (k.m_pCircuitPipe)
        k.m_pCircuitPipe->SetConnectionSingularity(QLatin1String(circuit));
    if (k.m_pDistSupplyPipe)
        k.m_pDistSupplyPipe->SetConnectionSingularity(QLatin1String(supply));
    if (CPipes* r = ReturnSegment(&k); r && ret)
        r->SetConnectionSingularity(QLatin1String(ret));
    if (!k.IsHub() && k.IsInjectionCircuit() && k.m_pSecondaryPipe)
        k.m_pSecondaryPipe->SetConnectionSingularity(QStringLiteral("SINGUL_NONE"));
}

void CDS_HydroMod::TraceHeads(const QString& prefix, int depth)
{
    if (!lcNetworkHeads().isDebugEnabled())
        return;
    const QString indent = prefix + QString(depth, QLatin1Char('\t'));
    for (CDS_HydroMod* child : ChildModules()) {
        qCDebug(lcNetworkHeads).noquote() << QString::asprintf("%s\tHMName: %s\tHNeeded: %f\tHAvail: %f\n", qPrintable(indent),
                                                             qPrintable(child->HMName), child->GetHNeeded(),
                                                             child->GetHAvail(false));
        if (child->bModule)
            child->TraceHeads(prefix, depth + 1);
    }
    if (depth == 0)
        qCDebug(lcNetworkHeads).noquote() << "\n";
}
