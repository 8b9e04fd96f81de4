/*
 * Runs the core registration and then each catalogue group, once per program run; the flag here
 * also covers the groups that keep none themselves.
 */
#include "catalogue/registercatalogue.h"

#include "core/classfactory.h"

void RegisterCatalogueClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterCoreClasses();
    RegisterValueClasses();
    RegisterCharacteristicClasses();
    RegisterMiscClasses();
    RegisterProductClasses();
    RegisterActuatorClasses();
    RegisterValveClasses();
    RegisterVesselClasses();
    RegisterControlValveClasses();
    RegisterDpControllerClasses();
    RegisterPressureMaintenanceClasses();
    RegisterHubClasses();
}
