/*
 * Keeps one replaceable callback in a function-local static, so it is constructed on first use,
 * whatever the start-up order.
 */
#include "app/techparamdefaults.h"

#include <utility>

namespace {
TechParamDefaultsSaver& Saver()
{
    static TechParamDefaultsSaver saver;
    return saver;
}
} // namespace

void RegisterTechParamDefaultsSaver(TechParamDefaultsSaver saver) { Saver() = std::move(saver); }

void SaveTechParamDefaults()
{
    if (Saver())
        Saver()();
}
