/*
 * Registers the curve and characteristic classes with the class factory, at most once per program
 * run.
 */
#include "catalogue/registercatalogue.h"

#include "catalogue/characteristic.h"
#include "catalogue/curves.h"
#include "catalogue/flowchar.h"
#include "catalogue/specialchar.h"
#include "core/classfactory.h"

void RegisterCharacteristicClasses()
{
    // The group has a flag of its own, so it can be called directly and again through
    // RegisterCatalogueClasses without registering a class twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterClass<CDB_Curve>();
    RegisterClass<CDB_DromelCurve>();
    RegisterClass<CDB_Characteristic>();
    RegisterClass<CDB_ValveCharacteristic>();
    RegisterClass<CDB_ThermoCharacteristic>();
    RegisterClass<CDB_PICVCharacteristic>();
    RegisterClass<CDB_FLCVCharacteristic>();
    RegisterClass<CDB_DpCBCVCharacteristic>();
    RegisterClass<CDB_DpCCharacteristic>();
    RegisterClass<CDB_QDpCharacteristic>();
    RegisterClass<CDB_FixOCharacteristic>();
    RegisterClass<CDB_VenturiCharacteristic>();
}
