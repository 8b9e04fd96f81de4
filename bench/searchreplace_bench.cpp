// The search-and-replace dialog over a network of 1,000 modules (100 modules of nine circuits
// each): the dialog opened (the tree filled and every item marked available, the pipe page's find
// lists walked), then Select all (every mark set, the find lists walked again). Goal: under
// 100 ms for both.
//
// The candidate schemes of the circuit replacement window for a two-way circuit of the shipped
// catalogue, every criterion fixed (Dp control, two-way, a catalogue valve, proportional: the
// valve tables are searched for each scheme that gets so far). Goal: under 20 ms.

#include "bench_app.h"
#include "shipped_selection.h"

#include "core/appservices.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "project/registerproject.h"
#include "platform/ui/winmessage.h"
#include "searchreplace/dlgsearchreplace.h"
#include "searchreplace/dlgsrcircuits.h"
#include "searchreplace/dlgsrpagecircuit.h"

#include "bench_network.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

CDS_HydroMod* NewModule(CKelDatastruct& project, CTable* parent, int pos, bool module)
{
    return bench_network::NewModule(project, parent, pos, module, QStringLiteral("M%1").arg(pos), false);
}


void BM_OpenAndSelectAll(benchmark::State& state)
{
    BenchApplication("searchreplace_bench");
    RegisterProjectClasses();
    RegisterNetworkClasses();
    CAppServices services;
    SetAppServices(&services);
    CKelDatastruct project;
    SetProjectDatabase(&project);
    project.Init();
    project.GetpPrjParams()->SetFreezeHMCalc(false);
    CTable* piping = project.GetTable(QStringLiteral("PIPING_TAB"));
    for (int m = 1; m <= 100; ++m) {
        CDS_HydroMod* module = NewModule(project, piping, m, true);
        for (int c = 1; c <= 9; ++c)
            NewModule(project, module, c, false);
    }
    for (auto _ : state) {
        CDlgSearchReplace dialog(0);
        dialog.show();
        QPushButton* all = nullptr;
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (GetDlgCtrlID(b) == CDlgSearchReplace::IDC_SELECTALL)
                all = b;
        if (all)
            all->click();
        benchmark::DoNotOptimize(dialog.GetStartButton()->isEnabled());
        dialog.hide();
    }
    SetProjectDatabase(nullptr);
    SetAppServices(nullptr);
}
BENCHMARK(BM_OpenAndSelectAll)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

void BM_FillCandidateSchemes(benchmark::State& state)
{
    BenchApplication("searchreplace_bench");
    RegisterNetworkClasses();
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    SetProjectDatabase(&s.project);
    CTable* piping = s.project.GetTable(QStringLiteral("PIPING_TAB"));
    CDS_HydroMod* hm = piping ? NewModule(s.project, piping, 1, false) : nullptr;
    if (!hm) {
        state.SkipWithError("no circuit");
        return;
    }
    hm->SetSchemeIDPtr(FollowRef(QStringLiteral("2WD_BV1"), &s.db), true);
    hm->CreateCv(1);
    CDlgSRPageCircuit page;
    CDlgSearchAndReplaceCircuits window(&page);
    window.SetHydroMod(hm);
    window.SetCriteriaFlags(true, true, true, true, false);
    window.SetCriteriaValues(2, 0, 1, 0, 4);
    int candidates = 0;
    for (auto _ : state) {
        window.FillCandidateSchemes();
        candidates = window.GetCandidateCount();
        benchmark::DoNotOptimize(candidates);
    }
    state.counters["candidates"] = candidates;
    SetProjectDatabase(nullptr);
}
BENCHMARK(BM_FillCandidateSchemes)->Unit(benchmark::kMillisecond);

} // namespace
