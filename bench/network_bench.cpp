// The network computation on the compiled shipped catalogue: ComputeAll with the re-size flag
// on over generated trees of 100, 1,000 and 10,000 modules (fan-out at most 10; "DC_BV" circuits
// with a balancing valve, steel pipes and a load at the leaves, every second leaf a "2WD_BV1"
// circuit that also sizes a catalogue control valve, leaves at positions 3 and 7 Dp-controlled
// "DC_DP11" circuits, and the module at position 7 of each parent a "2WINJ_BV1" injection
// circuit with its secondary temperatures, computed as a sub-network of its own); a flat
// distribution of 1,000 and 10,000 circuits under one root; and a chain of 1,000 levels, each
// module holding one circuit and the next module; each shape also at 30,000 modules. Goal:
// linear growth whatever the shape (the time per module within 2x from 100 to 30,000 modules),
// the 10,000-module tree under 0.5 s.
// The counter "s_per_module" shows the growth.

#include "network_support.h"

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
    bench_shipped::GiveSteelPipes(s, hm);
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

// A root holding n circuits side by side.
CDS_HydroMod* BuildFlat(Shipped& s, int n)
{
    CTable* piping = s.project.GetTable(QStringLiteral("PIPING_TAB"));
    CDS_HydroMod* root = NewModule(s, piping, 0, 1, true);
    for (int pos = 1; pos <= n; ++pos)
        NewModule(s, root, 1, pos, false);
    return root;
}

// n modules in a chain: each module holds a circuit at position 1 and the next module at 2; the
// last module holds the last circuit alone.
CDS_HydroMod* BuildChain(Shipped& s, int n)
{
    CTable* piping = s.project.GetTable(QStringLiteral("PIPING_TAB"));
    CDS_HydroMod* root = NewModule(s, piping, 0, 1, true);
    CDS_HydroMod* parent = root;
    for (int made = 1; made < n;) {
        NewModule(s, parent, parent->GetLevel() + 1, 1, false);
        ++made;
        if (made + 1 >= n)
            break;
        CDS_HydroMod* next = NewModule(s, parent, parent->GetLevel() + 1, 2, true);
        ++made;
        parent = next;
    }
    if (parent->CountChildren(false, false) == 0)
        NewModule(s, parent, parent->GetLevel() + 1, 1, false);
    return root;
}

using Builder = CDS_HydroMod* (*)(Shipped&, int);

void RunComputeAll(benchmark::State& state, Builder build)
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
    CDS_HydroMod* root = build(s, n);
    // The first run sizes every pipe and valve from nothing; the timed ones recompute.
    root->ComputeAll(true);
    for (auto _ : state)
        root->ComputeAll(true);
    state.counters["modules"] = n;
    state.counters["s_per_module"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The next size starts from an empty network (the project holds at most 65,535 objects).
    s.project.DeleteTree(root, true);
}

void BM_ComputeAll(benchmark::State& state) { RunComputeAll(state, &BuildTree); }
void BM_ComputeAllFlat(benchmark::State& state) { RunComputeAll(state, &BuildFlat); }
void BM_ComputeAllChain(benchmark::State& state) { RunComputeAll(state, &BuildChain); }
BENCHMARK(BM_ComputeAll)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeAllFlat)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeAllChain)->Arg(100)->Arg(1000)->Arg(2000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace
