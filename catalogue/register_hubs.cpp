/*
 * Registers the three hub classes with the class factory, without a run-once flag.
 */
#include "catalogue/hub.h"
#include "catalogue/registercatalogue.h"
#include "core/classfactory.h"

void RegisterHubClasses()
{
    RegisterClass<CDB_HubValv>();
    RegisterClass<CDB_HubStaValv>();
    RegisterClass<CDB_HubSupRetLnk>();
}
