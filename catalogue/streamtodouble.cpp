/*
 * Passes whole-text number reading on to the shared readers of core/numformat.h.
 */
#include "catalogue/streamtodouble.h"

#include "core/numformat.h"

bool StreamToDouble(const QString& text, double& value) { return ReadWholeDouble(text, value); }

bool StreamToInt(const QString& text, int& value) { return ReadWholeInt(text, value); }
