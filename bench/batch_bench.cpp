// Batch selection of balancing valves on the compiled shipped catalogue, as the batch dialog runs
// a grid: 1,000 rows, a fresh CBatchSelectBvList each, flows spread evenly over 0.05 to 20 m3/h,
// every second row with a Dp of 10 kPa, the ribbon's steel series and no pipe size, candidates
// from the catalogue query of the criteria's type "RVTYPE_BV". Goal: at most 1 s for the 1,000
// rows.
// The same grid of balancing-and-control valves: 1,000 rows of CBatchSelectBCVList over the
// type "BCVTYPE_STD" with proportional control, and for each row with a valve its actuator
// (GetBestActuator). Same goal.
// The same grids of pressure-independent control valves (CBatchSelectPICvList, type
// "PICVTYPE_STD", proportional, with the actuator of each chosen valve), of separators
// (CBatchSelectSeparatorList, type "SEPTYPE_DIRT") and of Dp controllers (CBatchSelectDpCList,
// type "DPCTYPE_STD", every second row stabilised on a control valve of Kvs 4 instead of a
// 20 kPa branch, with the measuring valve of type "RVTYPE_BV"). Same goal, 1,000 rows each.

#include "shipped_selection.h"

#include "selection/batchselcriteria.h"
#include "selection/batchselectbcv.h"
#include "selection/batchselectbv.h"
#include "selection/batchselectdpc.h"
#include "selection/batchselectpicv.h"
#include "selection/batchselectsep.h"
#include "selection/indselpipes.h"
#include "catalogue/controlvalve.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kRows = 1000;
constexpr double kLowM3h = 0.05;
constexpr double kHighM3h = 20.0;
constexpr double kRowDp = 10000; // Pa
constexpr double kBranchDp = 20000; // Pa
constexpr double kCvKvs = 4;        // m3/h

// The row's flow, m3/s: evenly spread over kLowM3h to kHighM3h.
double RowFlow(int row) { return (kLowM3h + (kHighM3h - kLowM3h) * row / (kRows - 1)) / 3600.0; }

class ShippedRibbon : public IIndSelPipes {
public:
    explicit ShippedRibbon(CTable* series) : m_pSeries(series) {}
    CTable* GetIndSelPipeSeries() const override { return m_pSeries; }
    CDB_Pipe* GetIndSelPipeSize() const override { return nullptr; }

private:
    CTable* m_pSeries;
};

void BM_BatchSelectBv1000Rows(benchmark::State& state)
{
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    ShippedRibbon ribbon(s.series);
    SetIndSelPipes(&ribbon);
    BatchSelCriteria criteria;
    criteria.Below65.TypeID = criteria.Above50.TypeID = QStringLiteral("RVTYPE_BV");
    int chosen = 0;
    for (auto _ : state) {
        chosen = 0;
        for (int row = 0; row < kRows; ++row) {
            CBatchSelectBvList list(&s.water, 1);
            const int result = list.SelectBv(RowFlow(row), row % 2 ? kRowDp : 0, &criteria);
            if ((result & CBatchSelectBaseList::kNoProductMask) == 0)
                ++chosen;
        }
        benchmark::DoNotOptimize(chosen);
    }
    SetIndSelPipes(nullptr);
    state.counters["rows_with_valve"] = chosen;
}
BENCHMARK(BM_BatchSelectBv1000Rows)->Unit(benchmark::kMillisecond);

void BM_BatchSelectBCv1000RowsWithActuators(benchmark::State& state)
{
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    ShippedRibbon ribbon(s.series);
    SetIndSelPipes(&ribbon);
    BatchSelCriteria criteria;
    criteria.Below65.TypeID = criteria.Above50.TypeID = QStringLiteral("BCVTYPE_STD");
    criteria.CtrlType = 0;
    int chosen = 0;
    int actuated = 0;
    for (auto _ : state) {
        chosen = actuated = 0;
        for (int row = 0; row < kRows; ++row) {
            CBatchSelectBCVList list(&s.water, 1);
            const int result = list.SelectBCv(RowFlow(row), row % 2 ? kRowDp : 0, &criteria);
            if ((result & CBatchSelectBaseList::kNoProductMask) != 0 || !list.GetBestProduct())
                continue;
            ++chosen;
            auto* valve = dynamic_cast<CDB_ControlValve*>(list.GetBestProduct()->GetIDPtr().MP);
            if (list.GetBestActuator(valve))
                ++actuated;
        }
        benchmark::DoNotOptimize(actuated);
    }
    SetIndSelPipes(nullptr);
    state.counters["rows_with_valve"] = chosen;
    state.counters["rows_with_actuator"] = actuated;
}
BENCHMARK(BM_BatchSelectBCv1000RowsWithActuators)->Unit(benchmark::kMillisecond);

void BM_BatchSelectPICv1000RowsWithActuators(benchmark::State& state)
{
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    ShippedRibbon ribbon(s.series);
    SetIndSelPipes(&ribbon);
    BatchSelCriteria criteria;
    criteria.Below65.TypeID = criteria.Above50.TypeID = QStringLiteral("PICVTYPE_STD");
    criteria.CtrlType = 0;
    int chosen = 0;
    for (auto _ : state) {
        chosen = 0;
        for (int row = 0; row < kRows; ++row) {
            CBatchSelectPICvList list(&s.water, 1);
            const int result = list.SelectPICv(RowFlow(row), &criteria);
            if ((result & CBatchSelectBaseList::kNoProductMask) != 0 || !list.GetBestProduct())
                continue;
            ++chosen;
            benchmark::DoNotOptimize(
                list.GetBestActuator(dynamic_cast<CDB_ControlValve*>(list.GetBestProduct()->GetIDPtr().MP)));
        }
        benchmark::DoNotOptimize(chosen);
    }
    SetIndSelPipes(nullptr);
    state.counters["rows_with_valve"] = chosen;
}
BENCHMARK(BM_BatchSelectPICv1000RowsWithActuators)->Unit(benchmark::kMillisecond);

void BM_BatchSelectSeparator1000Rows(benchmark::State& state)
{
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    ShippedRibbon ribbon(s.series);
    SetIndSelPipes(&ribbon);
    BatchSelCriteria criteria;
    criteria.Below65.TypeID = QStringLiteral("SEPTYPE_DIRT");
    int chosen = 0;
    for (auto _ : state) {
        chosen = 0;
        for (int row = 0; row < kRows; ++row) {
            CBatchSelectSeparatorList list(&s.water, 1);
            if ((list.SelectSeparator(RowFlow(row), &criteria) & CBatchSelectBaseList::kNoProductMask) == 0)
                ++chosen;
        }
        benchmark::DoNotOptimize(chosen);
    }
    SetIndSelPipes(nullptr);
    state.counters["rows_with_separator"] = chosen;
}
BENCHMARK(BM_BatchSelectSeparator1000Rows)->Unit(benchmark::kMillisecond);

void BM_BatchSelectDpC1000RowsWithMeasuringValves(benchmark::State& state)
{
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    ShippedRibbon ribbon(s.series);
    SetIndSelPipes(&ribbon);
    BatchSelCriteria branch;
    branch.Below65.TypeID = branch.Above50.TypeID = QStringLiteral("DPCTYPE_STD");
    BatchSelCriteria onValve = branch;
    onValve.DpStab = 1;
    BatchSelCriteria mv;
    mv.Below65.TypeID = mv.Above50.TypeID = QStringLiteral("RVTYPE_BV");
    int chosen = 0;
    int measured = 0;
    for (auto _ : state) {
        chosen = measured = 0;
        for (int row = 0; row < kRows; ++row) {
            CBatchSelectDpCList list(&s.water, 1);
            const int result = list.SelectDpC(RowFlow(row), kBranchDp, kCvKvs, row % 2 ? &onValve : &branch, &mv);
            if ((result & CBatchSelectBaseList::kNoProductMask) != 0)
                continue;
            ++chosen;
            if (list.GetBvList() && list.GetBvList()->GetBestProduct())
                ++measured;
        }
        benchmark::DoNotOptimize(measured);
    }
    SetIndSelPipes(nullptr);
    state.counters["rows_with_controller"] = chosen;
    state.counters["rows_with_measuring_valve"] = measured;
}
BENCHMARK(BM_BatchSelectDpC1000RowsWithMeasuringValves)->Unit(benchmark::kMillisecond);

} // namespace
