/*
 * Registers the control valve classes with the class factory; each call registers them again, as
 * no flag is kept here.
 */
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/registercatalogue.h"
#include "core/classfactory.h"

void RegisterControlValveClasses()
{
    RegisterClass<CDB_ControlValve>();
    RegisterClass<CDB_PIControlValve>();
    RegisterClass<CDB_ThermostaticValve>();
    RegisterClass<CDB_FlowLimitedControlValve>();
    RegisterClass<CDB_DpCBCValve>();
}
