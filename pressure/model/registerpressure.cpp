/*
 * Hands the stored selection a factory that creates a new CPMInputUser per call.
 */
#include "pressure/model/registerpressure.h"

#include "pressure/model/pminputuser.h"

namespace {
std::unique_ptr<IPMInputUser> NewPMInputUser() { return std::make_unique<CPMInputUser>(); }
} // namespace

void RegisterPressureEngine() { SetPMInputUserFactory(&NewPMInputUser); }
