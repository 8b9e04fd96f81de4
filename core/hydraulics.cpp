#include "core/hydraulics.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// Written as "not above 0" so that a NaN counts as bad input too.
inline bool Bad(double x) { return !(x > 0.0); }
inline bool Negative(double x) { return !(x >= 0.0); }

constexpr double kQuarterPi = 0.785398163398;
constexpr double kLaminarLimit = 2300.0;
constexpr double kTurbulentLimit = 3500.0;

// Results of a pure function remembered per thread by the exact bits of its N arguments, in
// Slots places chosen by a hash (a newer result takes an occupied place). A hit returns the
// very value computed, so no figure changes; the places are made on the thread's first ask.
template <std::size_t N, std::size_t Slots>
class CExactMemo {
public:
    template <class Compute>
    double Get(const std::array<double, N>& args, Compute&& compute)
    {
        std::array<std::uint64_t, N> key;
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::size_t i = 0; i < N; ++i) {
            key[i] = std::bit_cast<std::uint64_t>(args[i]);
            h = (h ^ (h >> 31) ^ key[i]) * 0xBF58476D1CE4E5B9ull;
        }
        if (!m_pSlots)
            m_pSlots = std::make_unique<std::array<Entry, Slots>>();
        Entry& e = (*m_pSlots)[(h >> 32) % Slots];
        if (!e.used || e.key != key)
            e = Entry{key, compute(), true};
        return e.value;
    }

private:
    struct Entry {
        std::array<std::uint64_t, N> key{};
        double value = 0.0;
        bool used = false;
    };
    std::unique_ptr<std::array<Entry, Slots>> m_pSlots;
};

} // namespace

double CalcDpFromKvSq(double Kv, double rho)
{
    if (Bad(Kv) || Bad(rho))
        return 0.0;
    return kKvFactorSq * rho / (Kv * Kv);
}

double CalcKvFromDpRho(double Cq, double rho)
{
    if (Bad(Cq) || Bad(rho))
        return 0.0;
    return kKvFactor * std::sqrt(rho / Cq);
}

double CalcQFromKvDp(double Kv, double Dp, double rho)
{
    if (Bad(Kv) || Bad(Dp) || Bad(rho))
        return 0.0;
    return std::sqrt(Dp / rho) * (Kv / kKvFactor);
}

double CalcDpFromQKv(double q, double Kv, double rho)
{
    if (Negative(q) || Bad(Kv) || Bad(rho))
        return 0.0;
    const double r = q * kKvFactor / Kv;
    return r * r * rho;
}

double CalcKvFromQDp(double q, double Dp, double rho)
{
    if (Bad(q) || Bad(Dp) || Bad(rho))
        return 0.0;
    return std::sqrt(rho / Dp) * (q * kKvFactor);
}

double CalcPower(double q, double DT, double rho, double cp)
{
    if (Bad(q) || Bad(DT) || Bad(rho) || Bad(cp))
        return 0.0;
    return rho * cp * q * DT;
}

double CalcQFromPower(double P, double DT, double rho, double cp)
{
    if (Negative(P) || Bad(DT) || Bad(rho) || Bad(cp))
        return 0.0;
    return P / (rho * cp * DT);
}

double CalcDTFromPower(double P, double q, double rho, double cp)
{
    return CalcQFromPower(P, q, rho, cp);
}

double CalcSingularityDp(double zeta, double v, double rho)
{
    if (Bad(zeta) || Bad(v) || Bad(rho))
        return 0.0;
    return zeta * 500.0 * rho / 1000.0 * v * v;
}

double CalcKvFromZeta(double zeta, double d)
{
    if (Bad(zeta) || Negative(d))
        return 0.0;
    return 56548.66776461628 * d * d / std::sqrt(2.0 * zeta);
}

double CalcPipeLinDp(double q, double rho, double nu, double k, double d, double tol)
{
    // A roughness of 0 is a smooth pipe, not missing data.
    if (Bad(q) || Bad(rho) || Bad(nu) || Negative(k) || Bad(d) || !(tol >= 1e-15))
        return 0.0;

    const double v = q / (d * kQuarterPi * d);
    const double Re = v * d / nu;

    double lambda;
    if (Re <= kLaminarLimit) {
        lambda = 64.0 / Re;
    } else {
        // Newton on x = 1/sqrt(lambda): x + 2 log10(a x + b) = 0.
        const double a = 2.51 / Re;
        const double b = (k / d) / 3.71;
        const double g = 2.0 / std::log(10.0);
        double x = 3.0;
        double xNext = x;
        int counter = 100;
        for (;;) {
            const double s = x * a + b;
            xNext = x - (2.0 * std::log10(s) + x) / (g * a / s + 1.0);
            if (std::fabs(1.0 - x / xNext) <= tol / 2.0)
                break;
            if (counter-- == 0)
                break;
            x = xNext;
        }
        lambda = 1.0 / (xNext * xNext);
        if (Re < kTurbulentLimit)
            lambda = (lambda * (Re - kLaminarLimit) + (kTurbulentLimit - Re) * 64.0 / kLaminarLimit) / 1200.0;
    }
    return lambda * 0.5 * rho * v * v / d;
}

double CalcValveReynolds(double q, double nu, double Kv, double n, double c2)
{
    if (Bad(q) || Bad(nu) || Bad(Kv) || Bad(n) || Bad(c2))
        return 0.0;
    return std::pow(0.7, 1.0 / n) * (214.094893938 * q) / (std::sqrt(Kv) * nu * c2);
}

double CalcReynoldsFactor(double Re, double n, double tol)
{
    if (Bad(Re) || Bad(n) || !(tol >= 1e-15) || !(tol < 1.0))
        return 1.0;

    // Fixed-point iteration F' = (F Re / (A F Re + 1))^E with
    //   A = (1 + tanh((F - 0.7) 13.333...)) / 2 and E = (n / 2) (1 - tanh((F - 0.86) 5)).
    // Both are taken through the identities (1 + tanh y) / 2 = 1 / (1 + e^(-2y)) and
    // (1 - tanh y) / 2 = 1 / (1 + e^(2y)): one exponential each instead of a tanh (which costs
    // about three times as much), and no cancellation where tanh y comes near -1 or 1. An
    // exponential that overflows gives 0 (the limit of 1 -+ tanh), as the tanh form does.
    double F = Re > 0.9 ? 0.9 : Re;
    double FNext = F;
    int counter = 100;
    for (;;) {
        const double A = 1.0 / (1.0 + std::exp(-2.0 * ((F - 0.7) * 13.333333333333332)));
        const double E = n / (1.0 + std::exp(2.0 * ((F - 0.86) * 5.0)));
        FNext = std::pow(F * Re / (A * F * Re + 1.0), E);
        if (std::fabs(FNext - F) / FNext <= tol)
            break;
        if (counter-- == 0)
            return 1.0;
        F = FNext;
    }
    if (FNext > 1.0)
        return 1.0;
    if (!(FNext > DBL_MIN))
        return DBL_MIN;
    return FNext;
}

namespace {

// The factor at the conditions under which Kv values are given: Dp/rho = 10, nu = 1e-6. It
// depends on the coefficients alone.
double ComputeReferenceFactor(double c1, double c2, double c3, double tol)
{
    const double qRef = std::sqrt(10.0) * (c3 / kKvFactor);
    const double ReRef = CalcValveReynolds(qRef, 1e-6, c3, c1, c2);
    return CalcReynoldsFactor(ReRef, c1, tol);
}

// The same, remembered per thread by the exact coefficients: a valve's characteristic gives the
// same coefficients over most of its settings and every sizing step asks again, while the
// iteration costs as much as the flow itself.
double ReferenceFactor(double c1, double c2, double c3, double tol)
{
    thread_local CExactMemo<4, 256> memo;
    return memo.Get({c1, c2, c3, tol}, [&] { return ComputeReferenceFactor(c1, c2, c3, tol); });
}

// The corrected flow past the checks of CalcValveFlowReynolds, its reference factor given.
double CorrectedFlow(double Dp, double rho, double nu, double Kv, double c1, double c2, double c3, double tol,
                     double FRef)
{
    const double q3 = CalcQFromKvDp(c3, Dp, rho);
    const double Re3 = CalcValveReynolds(q3, nu, c3, c1, c2);
    const double F = CalcReynoldsFactor(Re3, c1, tol);
    return F / FRef * Kv / kKvFactor * std::sqrt(Dp / rho);
}

// The Dp at which the corrected flow is q, by Newton's method on a numerical slope; the
// arguments passed the checks of CalcValveDpReynolds.
double SolveValveDpReynolds(double q, double rho, double nu, double Kv, double c1, double c2, double c3)
{
    // The tolerance is the double just above 1e-6; the relative step of the slope is 1e-6.
    constexpr double kTol = 1.0000000000000002e-6;
    const double r = q * kKvFactor / Kv;
    double Dp = r * r * rho;
    double DpNext = Dp;
    // Every flow below is CalcValveFlowReynolds with these coefficients, whose checks they passed
    // in CalcValveDpReynolds: their reference factor, the same for every Dp, is worked out once.
    const double FRef = ReferenceFactor(c1, c2, c3, kTol);
    const auto flow = [&](double at) { return Bad(at) ? 0.0 : CorrectedFlow(at, rho, nu, Kv, c1, c2, c3, kTol, FRef); };
    int counter = 27; // 1 - 2 * trunc(ln(1e-4) / ln 2)
    for (;;) {
        const double q0 = flow(Dp);
        const double q1 = flow(Dp * 1.000001);
        const double t = (q1 - q0) / kTol;
        DpNext = t > 0.0 ? Dp * ((q - q0) / t + 1.0) : Dp;
        if (DpNext <= 0.0)
            DpNext = Dp / 2.0;
        if (std::fabs(DpNext - Dp) / Dp <= 1e-4)
            break;
        if (counter-- == 0)
            break;
        Dp = DpNext;
    }
    return DpNext;
}

} // namespace

double CalcValveFlowReynolds(double Dp, double rho, double nu, double Kv, double c1, double c2, double c3,
                             double tol)
{
    if (Bad(Dp) || Bad(rho) || Bad(nu) || Bad(Kv) || Bad(c1) || Bad(c2) || Bad(c3) || !(tol >= 1e-15)
        || !(tol < 1.0))
        return 0.0;
    if (c2 < 1.0 || c1 < 0.01)
        return CalcQFromKvDp(Kv, Dp, rho);
    return CorrectedFlow(Dp, rho, nu, Kv, c1, c2, c3, tol, ReferenceFactor(c1, c2, c3, tol));
}

double CalcValveDpReynolds(double q, double rho, double nu, double Kv, double c1, double c2, double c3)
{
    if (Bad(q) || Bad(rho) || Bad(nu) || Bad(Kv) || Bad(c1) || Bad(c2) || Bad(c3))
        return 0.0;
    if (c2 < 1.0 || c1 < 0.01)
        return CalcDpFromQKv(q, Kv, rho);
    // The network asks the same valve at the same flow many times a pass (its authority, its
    // setting, its Dp fully open): the Newton solve is remembered by its exact inputs.
    thread_local CExactMemo<7, 4096> memo;
    return memo.Get({q, rho, nu, Kv, c1, c2, c3}, [&] { return SolveValveDpReynolds(q, rho, nu, Kv, c1, c2, c3); });
}
