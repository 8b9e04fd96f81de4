#include "core/hydraulics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Water at 20 degC.
constexpr double kRho = 998.2;
constexpr double kNu = 1.004e-6;

struct ZeroCase {
    const char* what;
    std::function<double()> call;
};

TEST(Hydraulics, BadInputGivesZero)
{
    const double nan = std::nan("");
    const std::vector<ZeroCase> cases = {
        {"DpFromKvSq Kv 0", [] { return CalcDpFromKvSq(0, 1000); }},
        {"DpFromKvSq rho<0", [] { return CalcDpFromKvSq(1, -1); }},
        {"KvFromDpRho Cq 0", [] { return CalcKvFromDpRho(0, 1000); }},
        {"QFromKvDp Dp 0", [] { return CalcQFromKvDp(1, 0, 1000); }},
        {"QFromKvDp Kv<0", [] { return CalcQFromKvDp(-1, 1e4, 1000); }},
        {"QFromKvDp Dp NaN", [nan] { return CalcQFromKvDp(1, nan, 1000); }},
        {"DpFromQKv q 0", [] { return CalcDpFromQKv(0, 1, 1000); }},
        {"DpFromQKv q<0", [] { return CalcDpFromQKv(-1e-4, 1, 1000); }},
        {"DpFromQKv Kv 0", [] { return CalcDpFromQKv(1e-4, 0, 1000); }},
        {"KvFromQDp Dp 0", [] { return CalcKvFromQDp(1e-4, 0, 1000); }},
        {"Power DT 0", [] { return CalcPower(1e-4, 0, 1000, 4186); }},
        {"QFromPower P 0", [] { return CalcQFromPower(0, 10, 1000, 4186); }},
        {"QFromPower P<0", [] { return CalcQFromPower(-1, 10, 1000, 4186); }},
        {"DTFromPower q 0", [] { return CalcDTFromPower(1000, 0, 1000, 4186); }},
        {"SingularityDp v 0", [] { return CalcSingularityDp(1, 0, 1000); }},
        {"KvFromZeta zeta 0", [] { return CalcKvFromZeta(0, 0.02); }},
        {"KvFromZeta d<0", [] { return CalcKvFromZeta(1, -0.02); }},
        {"KvFromZeta d 0", [] { return CalcKvFromZeta(1, 0); }},
        {"PipeLinDp q 0", [] { return CalcPipeLinDp(0, kRho, kNu, 4.5e-5, 0.0273, 1e-8); }},
        {"PipeLinDp nu 0", [] { return CalcPipeLinDp(1e-4, kRho, 0, 4.5e-5, 0.0273, 1e-8); }},
        {"PipeLinDp k<0", [] { return CalcPipeLinDp(1e-4, kRho, kNu, -1e-6, 0.0273, 1e-8); }},
        {"PipeLinDp d 0", [] { return CalcPipeLinDp(1e-4, kRho, kNu, 4.5e-5, 0, 1e-8); }},
        {"PipeLinDp tol tiny", [] { return CalcPipeLinDp(1e-4, kRho, kNu, 4.5e-5, 0.0273, 1e-16); }},
        {"ValveReynolds c2 0", [] { return CalcValveReynolds(1e-4, 1e-6, 1, 1, 0); }},
        {"ValveFlowReynolds c3 0", [] { return CalcValveFlowReynolds(1e4, 1000, 1e-6, 1, 1, 10, 0, 1e-4); }},
        {"ValveFlowReynolds tol 1", [] { return CalcValveFlowReynolds(1e4, 1000, 1e-6, 1, 1, 10, 1, 1.0); }},
        {"ValveDpReynolds q 0", [] { return CalcValveDpReynolds(0, 1000, 1e-6, 1, 1, 10, 1); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), 0.0) << c.what;
}

TEST(Hydraulics, KvFormulasAgreeWithEachOther)
{
    // 1 m3/h through Kv 1 at 1000 kg/m3 is 1 bar.
    EXPECT_DOUBLE_EQ(CalcQFromKvDp(1.0, 1e5, 1000.0), 1.0 / 3600.0);
    EXPECT_DOUBLE_EQ(CalcDpFromQKv(1.0 / 3600.0, 1.0, 1000.0), 1e5);
    EXPECT_DOUBLE_EQ(CalcKvFromQDp(1.0 / 3600.0, 1e5, 1000.0), 1.0);

    const double q = 3.7e-4, Kv = 4.2, rho = 1030.0;
    const double Dp = CalcDpFromQKv(q, Kv, rho);
    EXPECT_NEAR(CalcQFromKvDp(Kv, Dp, rho), q, q * 1e-12);
    EXPECT_NEAR(CalcKvFromQDp(q, Dp, rho), Kv, Kv * 1e-12);
    const double Cq = CalcDpFromKvSq(Kv, rho);
    EXPECT_NEAR(Cq * q * q, Dp, Dp * 1e-12);
    EXPECT_NEAR(CalcKvFromDpRho(Cq, rho), Kv, Kv * 1e-12);

    const double P = CalcPower(q, 20.0, rho, 3800.0);
    EXPECT_NEAR(CalcQFromPower(P, 20.0, rho, 3800.0), q, q * 1e-12);
    EXPECT_NEAR(CalcDTFromPower(P, q, rho, 3800.0), 20.0, 1e-10);
    EXPECT_DOUBLE_EQ(CalcSingularityDp(2.0, 1.5, 1000.0), 2.0 * 1000.0 * 1.5 * 1.5 / 2.0);
    // Kv of a zeta reproduces the singular pressure drop at the same flow.
    const double d = 0.02, zeta = 3.0;
    const double v = q / (std::numbers::pi / 4 * d * d);
    EXPECT_NEAR(CalcDpFromQKv(q, CalcKvFromZeta(zeta, d), rho), CalcSingularityDp(zeta, v, rho), 1e-6);
}

// Independent Colebrook-White: bisection on 1/sqrt(l) + 2 log10(k/(3.71 d) + 2.51/(Re sqrt(l))) = 0,
// which falls with l.
double ColebrookBisection(double Re, double relRoughness)
{
    const auto f = [&](double l) {
        return 1.0 / std::sqrt(l) + 2.0 * std::log10(relRoughness / 3.71 + 2.51 / (Re * std::sqrt(l)));
    };
    double lo = 1e-4, hi = 1.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) > 0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

double ReferenceLinDp(double q, double rho, double nu, double k, double d)
{
    const double v = q / (std::numbers::pi / 4 * d * d);
    const double Re = v * d / nu;
    double lambda;
    if (Re <= 2300)
        lambda = 64 / Re;
    else {
        lambda = ColebrookBisection(Re, k / d);
        if (Re < 3500) // linear from the laminar value at 2300 to the turbulent one at 3500
            lambda = (lambda * (Re - 2300) + (3500 - Re) * 64 / 2300) / 1200;
    }
    return lambda * rho * v * v / (2 * d);
}

TEST(Hydraulics, PipeLinDpMatchesIndependentColebrookWhite)
{
    const double d = 0.0273;
    const double reFlow = std::numbers::pi / 4 * d * kNu; // q per unit of Re
    const std::vector<double> reynolds = {50,   800,  2000, 2299, 2301, 2600, 3000, 3499,
                                          3501, 5000, 1e4,  3e4,  1e5,  1e6,  5e7};
    for (double k : {0.0, 1.5e-6, 4.5e-5, 1e-3}) {
        for (double Re : reynolds) {
            const double q = Re * reFlow;
            const double got = CalcPipeLinDp(q, kRho, kNu, k, d, 1e-8);
            const double want = ReferenceLinDp(q, kRho, kNu, k, d);
            EXPECT_NEAR(got, want, want * 1e-3) << "k " << k << " Re " << Re;
        }
    }
    // 1 m3/h of water in a 27.3 mm steel pipe.
    const double dp = CalcPipeLinDp(1.0 / 3600, kRho, kNu, 4.5e-5, d, 1e-8);
    EXPECT_NEAR(dp, 130.0, 5.0);
    // A smooth pipe has less, not no, pressure drop than a rough one.
    const double smooth = CalcPipeLinDp(1.0 / 3600, kRho, kNu, 0.0, d, 1e-8);
    EXPECT_GT(smooth, 0.5 * dp);
    EXPECT_LT(smooth, dp);
}

TEST(Hydraulics, PipeLinDpRegimeLimits)
{
    // d = 1 and q = pi/4 (as the formula writes it) give v = 1, so Re = 1/nu.
    const double q = 0.785398163398, rho = 1000.0;
    const double laminar2300 = 64.0 / 2300 * 0.5 * rho;
    EXPECT_NEAR(CalcPipeLinDp(q, rho, 1.0 / 2300, 1e-4, 1.0, 1e-8), laminar2300, laminar2300 * 1e-12);

    // At Re 3000 the blend weighs the turbulent value 700/1200.
    const double turbulent3000 = ColebrookBisection(3000, 1e-4);
    const double blend = (turbulent3000 * 700 + 500 * 64.0 / 2300) / 1200 * 0.5 * rho;
    EXPECT_NEAR(CalcPipeLinDp(q, rho, 1.0 / 3000, 1e-4, 1.0, 1e-8), blend, blend * 1e-6);

    // The iteration limit only bounds the work: an unreachable tolerance gives the same result.
    const double a = CalcPipeLinDp(1e-3, kRho, kNu, 4.5e-5, 0.0273, 1e-8);
    const double b = CalcPipeLinDp(1e-3, kRho, kNu, 4.5e-5, 0.0273, 1e-15);
    EXPECT_NEAR(a, b, a * 1e-7);
}

TEST(Hydraulics, ReynoldsFactorStaysInRange)
{
    for (double Re : {1e-3, 0.1, 0.5, 1.0, 5.0, 30.0, 300.0, 1e4, 1e7})
        for (double n : {0.2, 1.0, 3.0}) {
            const double F = CalcReynoldsFactor(Re, n, 1e-6);
            EXPECT_LE(F, 1.0) << Re << " " << n;
            EXPECT_GE(F, 2.2250738585072014e-308) << Re << " " << n;
        }
    EXPECT_EQ(CalcReynoldsFactor(10.0, 1.0, 0.0), 1.0);
    EXPECT_EQ(CalcReynoldsFactor(10.0, 1.0, 1.0), 1.0);
    EXPECT_EQ(CalcReynoldsFactor(0.0, 1.0, 1e-6), 1.0);
    EXPECT_EQ(CalcReynoldsFactor(10.0, -1.0, 1e-6), 1.0);
    // Slow flow of a thick fluid is held back.
    EXPECT_LT(CalcReynoldsFactor(2.0, 1.0, 1e-6), CalcReynoldsFactor(50.0, 1.0, 1e-6));
    EXPECT_LT(CalcReynoldsFactor(50.0, 1.0, 1e-6), 1.0);
}

// The factor's iteration written as it reads, with tanh, step by step.
double ReynoldsFactorByTanh(double Re, double n, double tol)
{
    double F = Re > 0.9 ? 0.9 : Re;
    for (int counter = 100;; --counter) {
        const double A = (1.0 + std::tanh((F - 0.7) * 13.333333333333332)) * 0.5;
        const double E = (n * 0.5) * (1.0 - std::tanh((F - 0.86) * 5.0));
        const double next = std::pow(F * Re / (A * F * Re + 1.0), E);
        if (std::fabs(next - F) / next <= tol)
            return std::min(next, 1.0);
        if (counter == 0)
            return 1.0;
        F = next;
    }
}

TEST(Hydraulics, ReynoldsFactorIsTheTanhIteration)
{
    // Where the iteration settles, the factor is the one the tanh form gives, to rounding: the
    // same steps, from the slow creep of thick fluids to the full flow at high Re.
    for (double Re : {1e-3, 0.01, 0.1, 0.3, 1.0, 3.0, 10.0, 100.0, 1e4})
        for (double n : {0.1, 0.3, 0.6, 1.0})
            for (double tol : {1e-4, 1.0000000000000002e-6}) {
                const double expected = ReynoldsFactorByTanh(Re, n, tol);
                EXPECT_NEAR(CalcReynoldsFactor(Re, n, tol), expected, expected * 1e-13) << Re << " " << n << " " << tol;
            }
}

TEST(Hydraulics, ValveFlowReynolds)
{
    const double Kv = 2.5, Dp = 10000.0, rho = 1000.0;
    const double plain = CalcQFromKvDp(Kv, Dp, rho);
    // Without a usable correction the plain formula stands, exactly.
    EXPECT_EQ(CalcValveFlowReynolds(Dp, rho, 5e-5, Kv, 0.005, 10, 2.5, 1e-4), plain);
    EXPECT_EQ(CalcValveFlowReynolds(Dp, rho, 5e-5, Kv, 1.0, 0.5, 2.5, 1e-4), plain);
    // At the reference conditions (nu 1e-6, Dp/rho 10) both factors are the same.
    EXPECT_DOUBLE_EQ(CalcValveFlowReynolds(Dp, rho, 1e-6, Kv, 1.0, 50, 2.5, 1e-4), plain);
    EXPECT_DOUBLE_EQ(CalcValveFlowReynolds(Dp, rho, 1e-6, 1.7, 1.0, 50, 2.5, 1e-4), CalcQFromKvDp(1.7, Dp, rho));
    // A more viscous fluid passes less.
    const double thick = CalcValveFlowReynolds(Dp, rho, 1e-4, Kv, 1.0, 50, 2.5, 1e-4);
    EXPECT_GT(thick, 0.0);
    EXPECT_LT(thick, plain);
}

// The reference factor is remembered by its coefficients: many coefficient sets asked in
// alternation (more than are remembered at once, so entries are evicted and taken again) give
// exactly the flow worked out from the factor's definition, whatever was asked before.
TEST(Hydraulics, ValveFlowReynoldsIsTheSameWhateverWasAskedBefore)
{
    const double Dp = 8000.0, rho = 998.0, nu = 4e-6, Kv = 1.9, tol = 1e-6;
    struct Coefficients {
        double c1, c2, c3;
    };
    std::vector<Coefficients> sets;
    // Sets that share two of their three coefficients, so a key missing one of them would mix
    // them up.
    for (int i = 0; i < 700; ++i)
        sets.push_back({0.5 + 0.002 * (i % 7), 20.0 + (i % 11), 1.0 + 0.01 * (i / 77)});
    const auto expected = [&](const Coefficients& c) {
        const double reference = CalcReynoldsFactor(CalcValveReynolds(std::sqrt(10.0) * (c.c3 / kKvFactor), 1e-6, c.c3, c.c1, c.c2), c.c1, tol);
        const double F = CalcReynoldsFactor(CalcValveReynolds(CalcQFromKvDp(c.c3, Dp, rho), nu, c.c3, c.c1, c.c2), c.c1, tol);
        return F / reference * Kv / kKvFactor * std::sqrt(Dp / rho);
    };
    for (int round = 0; round < 2; ++round)
        for (size_t k = 0; k < sets.size(); ++k) {
            const Coefficients& c = sets[round == 0 ? k : sets.size() - 1 - k];
            ASSERT_EQ(CalcValveFlowReynolds(Dp, rho, nu, Kv, c.c1, c.c2, c.c3, tol), expected(c))
                << round << " " << c.c1 << " " << c.c2 << " " << c.c3;
        }
}

TEST(Hydraulics, ValveDpReynoldsInvertsTheFlow)
{
    const double rho = 1040.0, Kv = 2.5, c1 = 1.0, c2 = 50.0, c3 = 2.5;
    for (double nu : {1e-6, 5e-6, 3e-5, 1e-4})
        for (double Dp : {500.0, 5000.0, 50000.0}) {
            const double q = CalcValveFlowReynolds(Dp, rho, nu, Kv, c1, c2, c3, 1e-6);
            const double back = CalcValveDpReynolds(q, rho, nu, Kv, c1, c2, c3);
            EXPECT_NEAR(back, Dp, Dp * 1e-3) << nu << " " << Dp;
        }
    EXPECT_EQ(CalcValveDpReynolds(1e-4, rho, 1e-5, Kv, 0.001, c2, c3), CalcDpFromQKv(1e-4, Kv, rho));
}

// The pressure drop's Newton iteration written as it reads, every flow from CalcValveFlowReynolds.
double DpByFlows(double q, double rho, double nu, double Kv, double c1, double c2, double c3)
{
    constexpr double tol = 1.0000000000000002e-6;
    const double r = q * 36000.0 / Kv;
    double Dp = r * r * rho;
    for (int counter = 27;; --counter) {
        const double q0 = CalcValveFlowReynolds(Dp, rho, nu, Kv, c1, c2, c3, tol);
        const double q1 = CalcValveFlowReynolds(Dp * 1.000001, rho, nu, Kv, c1, c2, c3, tol);
        const double t = (q1 - q0) / tol;
        double next = t > 0.0 ? Dp * ((q - q0) / t + 1.0) : Dp;
        if (next <= 0.0)
            next = Dp / 2.0;
        if (std::fabs(next - Dp) / Dp <= 1e-4 || counter == 0)
            return next;
        Dp = next;
    }
}

TEST(Hydraulics, ValveDpReynoldsIsTheNewtonIterationOnTheFlow)
{
    // Exactly the same steps, to the last bit, for thin to thick fluids, small to large flows and
    // coefficients that make the correction weak or strong; a flow so small that its first Dp is 0
    // included.
    struct Coefs {
        double Kv, c1, c2, c3;
    };
    for (const Coefs& k : {Coefs{2.5, 1.0, 50.0, 2.5}, Coefs{0.21, 0.3, 1000.0, 0.21}, Coefs{5.2, 0.6, 3.0, 4.0}})
        for (double nu : {1e-6, 1e-5, 1e-4})
            for (double q : {1e-170, 1e-6, 1e-4, 1e-3}) {
                EXPECT_EQ(CalcValveDpReynolds(q, 1000.0, nu, k.Kv, k.c1, k.c2, k.c3),
                          DpByFlows(q, 1000.0, nu, k.Kv, k.c1, k.c2, k.c3))
                    << k.Kv << " " << nu << " " << q;
            }
}

// The Dp is remembered by its exact inputs: more input sets than are remembered at once, asked
// forwards and then backwards (so entries are evicted and taken again), each give the Newton
// iteration's own answer whatever was asked before.
TEST(Hydraulics, ValveDpReynoldsIsTheSameWhateverWasAskedBefore)
{
    struct Inputs {
        double q, nu, Kv, c3;
    };
    std::vector<Inputs> sets;
    // Neighbours differ in one input only, so a key missing one of them would mix them up.
    for (int i = 0; i < 4500; ++i)
        sets.push_back({1e-4 * (1.0 + 0.01 * (i % 30)), 1e-6 * (1 + (i / 30) % 5), 2.0 + 0.01 * (i / 150), 2.5 + 0.1 * (i % 2)});
    std::vector<double> expected;
    for (const Inputs& k : sets)
        expected.push_back(DpByFlows(k.q, 1000.0, k.nu, k.Kv, 1.0, 50.0, k.c3));
    for (int round = 0; round < 2; ++round)
        for (size_t n = 0; n < sets.size(); ++n) {
            const size_t i = round == 0 ? n : sets.size() - 1 - n;
            const Inputs& k = sets[i];
            ASSERT_EQ(CalcValveDpReynolds(k.q, 1000.0, k.nu, k.Kv, 1.0, 50.0, k.c3), expected[i]) << round << " " << i;
        }
}

} // namespace
