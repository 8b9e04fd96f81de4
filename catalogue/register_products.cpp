/*
 * Registers the general thing and product classes, together with pipes, accessories and both rule
 * table classes; the run-once flag is kept by RegisterCatalogueClasses, not here.
 */
#include "catalogue/accessory.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/registercatalogue.h"
#include "catalogue/ruledtable.h"
#include "catalogue/thing.h"
#include "core/classfactory.h"

void RegisterProductClasses()
{
    RegisterClass<CDB_Thing>();
    RegisterClass<CDB_HydroThing>();
    RegisterClass<CDB_Product>();
    RegisterClass<CDB_KelProduct>();
    RegisterClass<CDB_Pipe>();
    RegisterClass<CDB_Accessory>();
    RegisterClass<CDB_RuledTableBase>();
    RegisterClass<CDB_RuledTable>();
}
