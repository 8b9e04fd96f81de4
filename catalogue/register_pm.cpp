/*
 * Registers the vessel class and two related classes, without a run-once flag.
 */
#include "catalogue/dromel.h"
#include "catalogue/registercatalogue.h"
#include "catalogue/vessel.h"
#include "core/classfactory.h"

void RegisterPressureMaintenanceClasses()
{
    RegisterClass<CDB_Vessel>();
    RegisterClass<CDB_Dromel>();
    RegisterClass<CDB_DromelBrumoSkelo>();
}
