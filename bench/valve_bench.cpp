// The setting a valve needs for a flow and a pressure drop, beside the inverse linear
// interpolation of the same points (the cheapest answer a table of points allows).

#include "bench_support.h"
#include "catalogue/characteristic.h"
#include "catalogue/registercatalogue.h"
#include "core/binstream.h"
#include "core/curvespline.h"
#include "core/database.h"
#include "core/hydraulics.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kRho = 1000.0;
constexpr double kDp = 1e4;
constexpr int kCalls = 512;
constexpr double kNuViscous = 1e-5;

// A balancing valve of eight turns, and the same one with viscosity coefficients per setting.
const QString kSources = QStringLiteral(R"(
new:CDB_ValveCharacteristic(VC)->
{
	{
		0
		0
	}
	0.5
	1
	1
	0.5\0.21
	1\0.42
	1.5\0.70
	2\1.05
	3\1.80
	4\2.70
	5\3.55
	6\4.30
	7\4.85
	8\5.20
}
new:CDB_ValveCharacteristic(VR)->
{
	{
		0
		0
	}
	0.5
	1
	4
	0.5\0.21\0.3\1000\0.21
	1\0.42\0.3\1000\0.42
	1.5\0.70\0.3\1000\0.70
	2\1.05\0.3\1000\1.05
	3\1.80\0.3\1000\1.80
	4\2.70\0.3\1000\2.70
	5\3.55\0.3\1000\3.55
	6\4.30\0.3\1000\4.30
	7\4.85\0.3\1000\4.85
	8\5.20\0.3\1000\5.20
}
)");

struct Valves {
    Valves()
    {
        RegisterCatalogueClasses();
        CBinOStream out;
        out.WriteU16(0xFEFF);
        out.WriteUtf16(kSources);
        CBinIStream in(out.Data());
        int counter = 0;
        db.ReadTextObjects(in, counter);
        vc = dynamic_cast<const CDB_ValveCharacteristic*>(db.Get(QStringLiteral("VC")).MP);
        vr = dynamic_cast<const CDB_ValveCharacteristic*>(db.Get(QStringLiteral("VR")).MP);
        // Flows spread over the whole opening.
        for (int k = 0; k < kCalls; ++k) {
            const double s = 0.5 + 7.5 * (k + 0.5) / kCalls;
            flows.push_back(CalcQFromKvDp(vc->GetCurve()->GetY(s, 0), kDp, kRho));
            // The viscous fluid's flows are those the corrected valve passes, so that every
            // solve has a setting to find.
            viscousFlows.push_back(CalcValveFlowReynolds(kDp, kRho, kNuViscous, vr->GetCurve()->GetY(s, 0),
                                                         vr->GetReynoldsCoef1(s), vr->GetReynoldsCoef2(s),
                                                         vr->GetReynoldsCoef3(s), 1.0000000000000002e-6));
        }
    }
    CDataBase db;
    const CDB_ValveCharacteristic* vc = nullptr;
    const CDB_ValveCharacteristic* vr = nullptr;
    std::vector<double> flows, viscousFlows;
};

const Valves& Get()
{
    static const Valves v;
    return v;
}

// Method: the first segment whose Kv values bracket the target, then the straight line between
// its two points.
double LinearInverse(const CCurveSpline& c, double Kv)
{
    const int n = c.GetCount();
    for (int i = 0; i + 1 < n; ++i) {
        const double y0 = c.GetPointY(i, 0), y1 = c.GetPointY(i + 1, 0);
        if ((y0 - Kv) * (y1 - Kv) <= 0.0)
            return y1 == y0 ? c.GetPointX(i) : c.GetPointX(i) + (Kv - y0) / (y1 - y0) * (c.GetPointX(i + 1) - c.GetPointX(i));
    }
    return -1;
}

void Run(benchmark::State& state, const CDB_ValveCharacteristic* v, double nu, const std::vector<double>& flows)
{
    const Valves& g = Get();
    if (!v) {
        state.SkipWithError("the characteristic was not read");
        return;
    }
    CPairedTimer timer;
    for (auto _ : state) {
        timer.Anchor("linear_inverse", [&] {
            for (double q : g.flows)
                benchmark::DoNotOptimize(LinearInverse(*g.vc->GetCurve(), CalcKvFromQDp(q, kDp, kRho)));
        });
        bool found = true;
        timer.Op(state, [&] {
            for (double q : flows) {
                double s = 0;
                found = CalcValveSetting(q, kDp, &s, kRho, nu, v, 0) && found;
                benchmark::DoNotOptimize(s);
            }
        });
        if (!found) {
            state.SkipWithError("a flow without a setting: the figure would time the refusal");
            break;
        }
    }
    timer.Report(state);
    state.counters["us_per_call"] = timer.MedianOp() * 1e6 / kCalls;
}

void BM_CalcValveSetting(benchmark::State& state) { Run(state, Get().vc, 1e-6, Get().flows); }
BENCHMARK(BM_CalcValveSetting)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_CalcValveSettingViscosityCorrected(benchmark::State& state) { Run(state, Get().vr, kNuViscous, Get().viscousFlows); }
BENCHMARK(BM_CalcValveSettingViscosityCorrected)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
