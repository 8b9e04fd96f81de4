// Balancing-valve selection on the compiled shipped catalogue, as the dialog runs it for one
// design flow: the candidate query ("RVTYPE_BV", context 1, every size), the pipe suggestion on
// the steel series and SelectBv. Goal: at most 2 ms per flow over 0.05 to 50 m3/h.

#include "shipped_selection.h"

#include "core/sortedlist.h"
#include "selection/selectlist.h"

#include <benchmark/benchmark.h>
#include <climits>

namespace {
using bench_shipped::Catalogue;
using bench_shipped::Shipped;

// Argument: the flow in 10^-2 m3/h.
void BM_SelectBvForOneFlow(benchmark::State& state)
{
    Shipped& s = Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    const double q = double(state.range(0)) / 100.0 / 3600.0;
    int count = 0;
    for (auto _ : state) {
        CSortedList candidates;
        s.db.GetBvList(&candidates, QStringLiteral("RVTYPE_BV"), QString(), QString(), QString(), QString(), 1, 0,
                       INT_MAX, 0, false);
        CSelectList list(&s.water, 1);
        list.SelectPipes(s.series, nullptr, q);
        count = list.SelectBv(&candidates, QString(), -1, false);
        benchmark::DoNotOptimize(count);
    }
    state.counters["suggestions"] = count;
}
BENCHMARK(BM_SelectBvForOneFlow)->Arg(5)->Arg(50)->Arg(100)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
