// The network computation on the compiled shipped catalogue: ComputeAll with the re-size flag
// on over generated trees of 100, 1,000 and 10,000 modules (fan-out at most 10; "DC_BV" circuits
// with a balancing valve, steel pipes and a load at the leaves, every second leaf a "2WD_BV1"
// circuit that also sizes a catalogue control valve, leaves at positions 3 and 7 Dp-controlled
// "DC_DP11" circuits, and the module at position 7 of each parent a "2WINJ_BV1" injection
// circuit with its secondary temperatures, computed as a sub-network of its own). Goal: linear
// growth, 10,000 modules under 1 s. The counter "s_per_module" shows the growth.

#include "shipped_selection.h"

#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "project/prjparams.h"

#include <benchmark/benchmark.h>
#include <deque>

namespace {
using bench_shipped::Catalogue;
using bench_shipped::Shipped;

// A leaf: its load, and on every second position a control valve of the "2WD_BV1" scheme.
void MakeCircuit(Shipped& s, CDS_HydroMod* hm)
{
    hm->SetModule(false);
    hm->GetpTermUnit()->SetQ(0.2 / 3600, false);
    hm->GetpTermUnit()->SetDp(etudpDp, 8000, 0, false);
    if (hm->IsInjectionCircuit())
        return;
    if (hm->GetPos() % 2 == 0 && !hm->GetpCV()) {
        hm->SetSchemeIDPtr(FollowRef(QStringLiteral("2WD_BV1"), &s.db), true);
        hm->CreateCv(1);
        hm->GetpCV()->SetKelCv(true);
    } else if (hm->GetPos() % 4 == 3 && !hm->GetpDpC()) {
        hm->SetSchemeIDPtr(FollowRef(QStringLiteral("DC_DP11"), &s.db), true);
    }
}

CDS_HydroMod* NewModule(Shipped& s, CTable* parent, int level, int pos, bool module)
{
    // A module at position 7 injects; its secondary side runs 10 and 20 K below the primary fluid.
    const bool injection = module && pos == 7;
    IDPTR ref;
    if (!s.project.CreateObject(ref, injection ? QStringLiteral("CDS_Hm2WInj") : QStringLiteral("CDS_HydroMod")))
        return nullptr;
    auto* hm = static_cast<CDS_HydroMod*>(ref.MP);
    parent->Insert(ref, true);
    hm->SetLevel(level);
    hm->SetPos(pos);
    hm->SetSchemeIDPtr(FollowRef(injection ? QStringLiteral("2WINJ_BV1") : QStringLiteral("DC_BV"), &s.db), true);
    if (auto* inj = dynamic_cast<CDS_HmInj*>(hm)) {
        const double tp = hm->GetpWC()->GetTemp();
        inj->SetSecSupplyTemp(tp - 10);
        inj->SetSecReturnTemp(tp - 20);
    }
    hm->SetModule(module);
    hm->CreatePipes(false, ePipePrim | ePipeDistS);
    hm->CreateTermUnit();
    const IDPTR pipe = FollowRef(QStringLiteral("STEEL_GEN_20"), &s.db);
    for (CPipes* p : {hm->GetpCircuitPipe(), hm->GetpDistrSupplyPipe()}) {
        if (p) {
            p->SetIDPtr(pipe, false);
            p->SetLength(5, false);
        }
    }
    if (!module)
        MakeCircuit(s, hm);
    hm->SetInitialized(true);
    return hm;
}

// A tree of n modules, breadth first: every module takes up to 10 children until n are made.
CDS_HydroMod* BuildTree(Shipped& s, int n)
{
    CTable* piping = s.project.GetTable(QStringLiteral("PIPING_TAB"));
    CDS_HydroMod* root = NewModule(s, piping, 0, 1, true);
    std::deque<CDS_HydroMod*> open{root};
    int made = 1;
    while (made < n && !open.empty()) {
        CDS_HydroMod* parent = open.front();
        open.pop_front();
        const int fanOut = std::min(10, n - made);
        for (int pos = 1; pos <= fanOut; ++pos) {
            // Every third child of the upper levels holds children of its own.
            const bool module = made + fanOut < n && pos % 3 == 1;
            CDS_HydroMod* hm = NewModule(s, parent, parent->GetLevel() + 1, pos, module);
            ++made;
            if (module)
                open.push_back(hm);
        }
    }
    // A module left without children is a circuit.
    for (CDS_HydroMod* hm : open) {
        if (hm->CountChildren(false, false) == 0)
            MakeCircuit(s, hm);
    }
    return root;
}

void BM_ComputeAll(benchmark::State& state)
{
    Shipped& s = Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    RegisterNetworkClasses();
    s.project.GetpPrjParams()->SetFreezeHMCalc(false);
    s.project.GetpPrjParams()->SetAutoCheckHM(false);
    const int n = int(state.range(0));
    CDS_HydroMod* root = BuildTree(s, n);
    // The first run sizes every pipe and valve from nothing; the timed ones recompute.
    root->ComputeAll(true);
    for (auto _ : state)
        root->ComputeAll(true);
    state.counters["modules"] = n;
    state.counters["s_per_module"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComputeAll)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
