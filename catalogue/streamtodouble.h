#pragma once
// Whole-text number readers: a text counts only when the number fills it, so "12mm" is refused.
// Leading white space is allowed, trailing characters are not; the reading is locale-independent.

#include <QString>

// True with the value when the text is one number and nothing else; the value is unspecified
// when false.
bool StreamToDouble(const QString& text, double& value);
// The same for a decimal integer of 32 bits; a number out of range is refused.
bool StreamToInt(const QString& text, int& value);
