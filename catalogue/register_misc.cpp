/*
 * Registers the classes for currency, prices, text maps, circuit schemes and page setup with the
 * class factory; repeated calls are held off by the flag in RegisterCatalogueClasses, not here.
 */
#include "catalogue/registercatalogue.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/pagesetup.h"
#include "catalogue/pricelist.h"

#include "core/classfactory.h"

void RegisterMiscClasses()
{
    RegisterClass<CDB_Currency>();
    RegisterClass<CDB_PriceList>();
    RegisterClass<CDB_MapStrStr>();
    RegisterClass<CDB_RadNomCond>();
    RegisterClass<CDB_CircSchemeCateg>();
    RegisterClass<CDB_MultiPair>();
    RegisterClass<CDB_CircuitScheme>();
    RegisterClass<CDB_Singularity>();
    RegisterClass<CDB_PageField>();
    RegisterClass<CDB_PageSetup>();
}
