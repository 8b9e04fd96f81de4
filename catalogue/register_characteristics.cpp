#include "catalogue/registercatalogue.h"

#include "catalogue/characteristic.h"
#include "catalogue/curves.h"
#include "catalogue/flowchar.h"
#include "catalogue/specialchar.h"
#include "core/classfactory.h"

void RegisterCharacteristicClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDB_Curve"), &CDB_Curve::NewObject);
    f.Register(QStringLiteral("CDB_DromelCurve"), &CDB_DromelCurve::NewObject);
    f.Register(QStringLiteral("CDB_Characteristic"), &CDB_Characteristic::NewObject);
    f.Register(QStringLiteral("CDB_ValveCharacteristic"), &CDB_ValveCharacteristic::NewObject);
    f.Register(QStringLiteral("CDB_ThermoCharacteristic"), &CDB_ThermoCharacteristic::NewObject);
    f.Register(QStringLiteral("CDB_PICVCharacteristic"), &CDB_PICVCharacteristic::NewObject);
    f.Register(QStringLiteral("CDB_FLCVCharacteristic"), &CDB_FLCVCharacteristic::NewObject);
    f.Register(QStringLiteral("CDB_DpCBCVCharacteristic"), &CDB_DpCBCVCharacteristic::NewObject);
    f.Register(QStringLiteral("CDB_DpCCharacteristic"), &CDB_DpCCharacteristic::NewObject);
    f.Register(QStringLiteral("CDB_QDpCharacteristic"), &CDB_QDpCharacteristic::NewObject);
    f.Register(QStringLiteral("CDB_FixOCharacteristic"), &CDB_FixOCharacteristic::NewObject);
    f.Register(QStringLiteral("CDB_VenturiCharacteristic"), &CDB_VenturiCharacteristic::NewObject);
}
