/*
 * Registers the differential pressure controller class, without a run-once flag.
 */
#include "catalogue/dpcontroller.h"
#include "catalogue/registercatalogue.h"
#include "core/classfactory.h"

void RegisterDpControllerClasses()
{
    RegisterClass<CDB_DpController>();
}
