/*
 * Registers the actuator classes and the product set with its table; it keeps no run-once flag and
 * leaves that to RegisterCatalogueClasses.
 */
#include "catalogue/actuator.h"
#include "catalogue/electroactuator.h"
#include "catalogue/productset.h"
#include "catalogue/registercatalogue.h"
#include "core/classfactory.h"

void RegisterActuatorClasses()
{
    RegisterClass<CDB_Actuator>();
    RegisterClass<CDB_ThermostaticActuator>();
    RegisterClass<CDB_ElectroActuator>();
    RegisterClass<CDB_Set>();
    RegisterClass<CTableSet>();
}
