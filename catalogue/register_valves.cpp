/*
 * Registers the regulating, measuring and shut-off valve classes with the class factory, without a
 * run-once flag.
 */
#include "catalogue/registercatalogue.h"
#include "catalogue/valves.h"
#include "core/classfactory.h"

void RegisterValveClasses()
{
    RegisterClass<CDB_RegulatingValve>();
    RegisterClass<CDB_FixedOrifice>();
    RegisterClass<CDB_CommissioningSet>();
    RegisterClass<CDB_VenturiValve>();
    RegisterClass<CDB_ShutoffValve>();
}
