/*
 * Registers the project layer's classes before the network's own; the flag is set before any
 * registration, so a nested call returns at once.
 */
#include "network/registernetwork.h"

#include "core/classfactory.h"
#include "network/compute/kinds.h"
#include "network/hub/hmhub.h"
#include "network/module/hydromod.h"
#include "project/registerproject.h"

void RegisterNetworkClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterProjectClasses();
    RegisterClass<CDS_HydroMod>();
    RegisterModuleKinds();
    RegisterClass<CDS_HmHub>();
    RegisterClass<CDS_HmHubStation>();
}
