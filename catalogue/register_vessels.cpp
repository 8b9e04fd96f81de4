/*
 * Registers air vents, separators, components, the alien products with their tables, the cartridge
 * and its hardness table; the run-once flag is kept by RegisterCatalogueClasses, not here.
 */
#include "catalogue/alien.h"
#include "catalogue/refill.h"
#include "catalogue/registercatalogue.h"
#include "catalogue/separator.h"
#include "core/classfactory.h"

void RegisterVesselClasses()
{
    RegisterClass<CDB_AirVent>();
    RegisterClass<CDB_Separator>();
    RegisterClass<CDB_Component>();
    RegisterClass<CDB_AlienProduct>();
    RegisterClass<CDB_AlienRegValve>();
    RegisterClass<CRegValvAlienTab>();
    RegisterClass<CFamAlienTab>();
    RegisterClass<CCharAlienTab>();
    RegisterClass<CDB_BrumoRefill>();
    RegisterClass<CDB_TotalHardnessCharacteristic>();
}
