#pragma once
// Hydraulic formulas used by every computation of the program. SI in and out (Kv in m3/h at
// 1 bar); bad input gives 0 (1 for the Reynolds factor), never an exception. Pure and
// allocation-free, so they may run inside the selection and network loops.

// 3600 s/h times sqrt(1e5 Pa/bar / 1000 kg/m3): Dp = rho * (36000 * q / Kv)^2.
constexpr double kKvFactor = 36000.0;
constexpr double kKvFactorSq = 1.296e9;

// Quadratic resistance Dp/q^2 of a Kv.
double CalcDpFromKvSq(double Kv, double rho);
// Kv of a quadratic resistance Cq = Dp/q^2.
double CalcKvFromDpRho(double Cq, double rho);
double CalcQFromKvDp(double Kv, double Dp, double rho);
double CalcDpFromQKv(double q, double Kv, double rho);
double CalcKvFromQDp(double q, double Dp, double rho);

// Thermal power P = rho * cp * q * DT and its two inverses.
double CalcPower(double q, double DT, double rho, double cp);
double CalcQFromPower(double P, double DT, double rho, double cp);
double CalcDTFromPower(double P, double q, double rho, double cp);

// Singular pressure drop zeta * rho * v^2 / 2, and the Kv of a zeta at a diameter.
double CalcSingularityDp(double zeta, double v, double rho);
double CalcKvFromZeta(double zeta, double d);

// Pressure drop per metre of pipe (Pa/m), Darcy-Weisbach with Colebrook-White; a roughness of
// 0 is a hydraulically smooth pipe. tol is the relative tolerance of the friction factor
// iteration (the pipes use 1e-8).
double CalcPipeLinDp(double q, double rho, double nu, double k, double d, double tol);

// Viscosity correction of valve characteristics: c1 acts as exponent n, c2 as divisor and c3 as
// the reference Kv of the correction.
double CalcValveReynolds(double q, double nu, double Kv, double n, double c2);
// In [smallest normal double, 1]; 1 for bad input or when the iteration does not settle.
double CalcReynoldsFactor(double Re, double n, double tol);
double CalcValveFlowReynolds(double Dp, double rho, double nu, double Kv, double c1, double c2, double c3,
                             double tol);
double CalcValveDpReynolds(double q, double rho, double nu, double Kv, double c1, double c2, double c3);
