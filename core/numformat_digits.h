#pragma once
// The integer digits FormatDouble gives a value in its fixed range (1e-4 <= v < 1e6): one more
// where the last of N significant digits rounds up into the next power of ten. Found from tables
// (powers of ten, their exp forms) instead of two logarithms and an exponential per value; equal
// to those for every value, the logarithm deciding where a value lies close to a power of ten.

// trunc(log10(v + 0.49 * exp((k - N) * 2.30258509299)) + 1) with k = trunc(log10(v) + 1), for a
// finite v > 0 and N in 0..340.
int ShownIntegerDigits(double v, int significantDigits);
