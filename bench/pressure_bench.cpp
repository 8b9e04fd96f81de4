// Expansion-vessel selection on the compiled shipped catalogue, as Suggest runs it for a plain
// vessel ("PMT_EXPVSSL_TAB"): the input computed, the vessels evaluated, sorted and marked.
// Goal: at most 2 ms per input over system volumes of 0.1 to 50 m3.

#include "shipped_selection.h"

#include "core/appservices.h"
#include "core/xmltab.h"
#include "pressure/model/pminputuser.h"
#include "pressure/select/selectpmlist.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
using bench_shipped::Catalogue;
using bench_shipped::Shipped;

// The shipped catalogue and the program's texts ready, and a heating input of type `typeID`:
// EN 12828, 80/60 degC with a minimum of 10 degC, psv 3 bar, 10 m static height, `volume` m3.
// False (the benchmark skipped) when the catalogue did not compile.
bool HeatingInput(benchmark::State& state, CPMInputUser& in, const char* typeID, double volume)
{
    Shipped& s = Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return false;
    }
    // The rejection texts as the program formats them.
    static const bool texts =
        GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en")) > 0;
    benchmark::DoNotOptimize(texts);
    in.SetNormID(QStringLiteral("PM_NORM_EN12828"));
    in.SetPressureMaintenanceTypeID(QLatin1String(typeID));
    CWaterChar hot = s.water;
    hot.UpdateFluidProps(80);
    in.SetFluid(hot);
    in.SetMaxTemperature(80);
    in.SetReturnTemperature(60);
    in.SetMinTemperature(10);
    in.SetSystemVolume(volume);
    in.SetSafetyValveResponsePressure(300000);
    in.SetStaticHeight(10);
    return true;
}

// Argument: the system volume in 10^-1 m3; heating 80/60 degC, psv 3 bar, 10 m static height.
void BM_SelectExpansionVessels(benchmark::State& state)
{
    CSelectPMList list;
    CPMInputUser& in = *list.GetpInputUser();
    if (!HeatingInput(state, in, "PMT_EXPVSSL_TAB", double(state.range(0)) / 10.0))
        return;
    for (auto _ : state) {
        in.SetSystemVolume(double(state.range(0)) / 10.0); // a changed input, as every Suggest has
        benchmark::DoNotOptimize(list.Select());
    }
    int proposed = 0;
    for (CSelectedPMBase* p = list.GetFirstProduct(CSelectPMList::eVessels); p;
         p = list.GetNextProduct(CSelectPMList::eVessels))
        ++proposed;
    state.counters["proposed"] = proposed;
}
BENCHMARK(BM_SelectExpansionVessels)->Arg(1)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// Argument: the system volume in 10^-1 m3; heating 80/60 degC, psv 3 bar, 10 m static height,
// 100 kW per m3 of water.
void BM_SelectAllTypesRanked(benchmark::State& state)
{
    const double volume = double(state.range(0)) / 10.0;
    CSelectPMList list;
    CPMInputUser& in = *list.GetpInputUser();
    if (!HeatingInput(state, in, "PMT_ALL_TAB", volume))
        return;
    in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_NONE"));
    in.SetSafetyTempLimiter(100);
    in.SetInstalledPower(100000 * volume);
    const bool wasRanked = AppServices().IsPMPriceIndexUsed();
    AppServices().SetPMPriceIndexUsed(true);
    for (auto _ : state) {
        in.SetSystemVolume(volume);
        benchmark::DoNotOptimize(list.Select());
    }
    int ranked = 0;
    for (int index : {CSelectPMList::eVessels, CSelectPMList::eVesselsMembrane, CSelectPMList::eCompressorUnits,
                      CSelectPMList::ePumpUnits})
        for (bool rejected : {false, true})
            for (CSelectedPMBase* p = list.GetFirstProduct(index, rejected); p; p = list.GetNextProduct(index, rejected))
                ranked += p->GetPriceIndex() > 0 ? 1 : 0;
    int best = 0;
    for (int slot = 0; slot < CSelectPMList::kSolutionSlots; ++slot)
        best += list.GetBestProduct(slot) ? 1 : 0;
    state.counters["ranked"] = ranked;
    state.counters["best"] = best;
    AppServices().SetPMPriceIndexUsed(wasRanked);
}
BENCHMARK(BM_SelectAllTypesRanked)->Arg(1)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// The water-quality follow-ups for each vessel of a plain-vessel selection in turn, as picking
// vessel rows in the result view runs them: degassers (argument 0) or water make-up (1) with
// degassing and softened make-up asked for 2 m3. Goal: under 1 ms per selection.
void BM_SelectWaterQualityForVessels(benchmark::State& state)
{
    CSelectPMList list;
    CPMInputUser& in = *list.GetpInputUser();
    if (!HeatingInput(state, in, "PMT_EXPVSSL_TAB", 2))
        return;
    in.SetDegassing(1);
    in.SetDegasserMaxTemp(60);
    in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_WITHSOFT"));
    in.SetWaterNetworkStaticPressure(400000);
    in.SetWaterMakeUpTemp(15);
    list.Select();
    std::vector<CSelectedPMBase*> vessels;
    for (bool rejected : {false, true})
        for (CSelectedPMBase* p = list.GetFirstProductInOrder(CSelectPMList::eVessels, rejected); p;
             p = list.GetNextProductInOrder(CSelectPMList::eVessels, rejected))
            vessels.push_back(p);
    if (vessels.empty()) {
        state.SkipWithError("no vessel to pick");
        return;
    }
    const bool degassers = state.range(0) == 0;
    size_t next = 0;
    int proposed = 0;
    for (auto _ : state) {
        CSelectedPMBase* vessel = vessels[next++ % vessels.size()];
        proposed = degassers ? list.SelectDegassers(vessel) : list.SelectWaterMakeUp(vessel);
        benchmark::DoNotOptimize(proposed);
    }
    state.counters["vessels"] = double(vessels.size());
    state.counters["proposed"] = proposed;
}
BENCHMARK(BM_SelectWaterQualityForVessels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
