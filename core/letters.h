#pragma once
// Short identifiers made only of the letters A to Z, and texts compared with only A to Z folded.

#include <QString>
#include <cstdint>

// Bijective base 26 ("A" for 0, "Z" for 25, "AA" for 26), left-padded with "A" to width;
// empty for a width above 20.
QString NumberToLetters(quint64 value, int width);
// Nine letters packing the local date and time with a few bits of a fast counter.
QString MakeTimeStampID();
// The value MakeTimeStampID packs, for a given broken-down time and counter.
quint64 PackTimeStamp(int year, int month, int day, int hour, int minute, int second, quint64 counter);
// Equal when only the case of the letters A-Z differs (other letters compare exactly).
bool EqualsFoldingAZ(const QString& a, const QString& b);
