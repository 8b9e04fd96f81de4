// The network sheet's build on the compiled shipped catalogue: InitForModule of a distribution
// of 200, 2,000 and 8,000 computed circuits of the kinds a network mixes, in turn: a balancing
// valve ("DC_BV"), a two-way control valve ("2WD_BV1"), a Dp controller ("DC_DP11") and a mixing
// injection ("3WINJ_MIX", with its secondary pipe), each with a load and steel circuit and
// distribution supply pipes. Goal: linear growth, 8,000 circuits under 0.4 s a build in a
// release build. The counter "s_per_row" shows the growth.

#include "bench_app.h"
#include "network_support.h"

#include "core/units.h"
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "network/registernetwork.h"
#include "project/prjparams.h"
#include "network_ui/grid/sheethmcalc.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <iterator>

namespace {
using bench_shipped::Catalogue;
using bench_shipped::Shipped;

// A circuit kind: its scheme and the class of its module.
struct SKind {
    const char* scheme;
    const char* cls;
};
constexpr SKind kKinds[] = {{"DC_BV", "CDS_HydroMod"}, {"2WD_BV1", "CDS_Hm2W"}, {"DC_DP11", "CDS_HydroMod"},
                            {"3WINJ_MIX", "CDS_Hm3WInj"}};

CDS_HydroMod* NuAdd(Shipped& s, CTable* parent, int pos, bool module, const SKind& kind = kKinds[0])
{
    IDPTR ref;
    if (!s.project.CreateObject(ref, QLatin1String(kind.cls)))
        return nullptr;
    parent->Insert(ref, true);
    auto* hm = static_cast<CDS_HydroMod*>(ref.MP);
    auto* up = dynamic_cast<CDS_HydroMod*>(parent);
    hm->SetLevel(up ? up->GetLevel() + 1 : 0);
    hm->SetPos(pos);
    hm->SetModule(module);
    hm->SetHMName(QStringLiteral("M%1").arg(pos));
    hm->SetSchemeIDPtr(FollowRef(QLatin1String(kind.scheme), &s.db), true);
    bench_shipped::GiveSteelPipes(s, hm);
    // An injection circuit's secondary side (none is made for the other kinds).
    hm->CreatePipes(false, ePipeSec);
    if (CPipes* p = hm->GetpSecondaryPipe()) {
        p->SetIDPtr(FollowRef(QStringLiteral("STEEL_GEN_20"), &s.db), false);
        p->SetLength(5, false);
    }
    if (!module) {
        hm->GetpTermUnit()->SetQ(0.2 / 3600, false);
        hm->GetpTermUnit()->SetDp(etudpDp, 8000, 0, false);
    }
    hm->SetInitialized(true);
    return hm;
}

void BM_InitForModule(benchmark::State& state)
{
    BenchApplication("network_sheet_bench");
    RegisterNetworkClasses();
    // The program makes its unit table at its start: without it the first build's unit headings
    // would be empty.
    CreateUnitDB();
    Shipped& s = Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    s.project.SetHMCalcMode(true);
    s.project.GetpPrjParams()->SetFreezeHMCalc(false);
    s.project.GetpPrjParams()->SetAutoCheckHM(false);
    CTable* piping = s.project.GetTable(QStringLiteral("PIPING_TAB"));
    CDS_HydroMod* root = NuAdd(s, piping, 1, true);
    CDS_HydroMod* sub = NuAdd(s, root, 1, true);
    const int n = int(state.range(0));
    int kinds[std::size(kKinds)] = {};
    for (int i = 1; i <= n; ++i) {
        const int k = (i - 1) % int(std::size(kKinds));
        if (NuAdd(s, sub, i, false, kKinds[k]))
            ++kinds[k];
    }
    for (int k : kinds) {
        if (k != n / int(std::size(kKinds))) {
            state.SkipWithError("a circuit kind could not be made");
            return;
        }
    }
    // Computed circuits: their valves, flows and pressure drops fill the cells.
    root->ComputeAll(true);
    CSheetHMCalc sheet;
    sheet.Create(0, QRect(0, 0, 1200, 600), nullptr, kHMCalcGridId);
    for (auto _ : state) {
        sheet.Reset(false);
        sheet.InitForModule(sub, false, 0, false);
    }
    state.counters["rows"] = SSGetMaxRows(&sheet);
    state.counters["s_per_row"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The next size starts from an empty network.
    sheet.Reset(false);
    s.project.DeleteTree(root, true);
}
BENCHMARK(BM_InitForModule)->Arg(200)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
