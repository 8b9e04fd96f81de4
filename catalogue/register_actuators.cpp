#include "catalogue/actuator.h"
#include "catalogue/electroactuator.h"
#include "catalogue/productset.h"
#include "catalogue/registercatalogue.h"
#include "core/classfactory.h"

void RegisterActuatorClasses()
{
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDB_Actuator"), &CDB_Actuator::NewObject);
    f.Register(QStringLiteral("CDB_ThermostaticActuator"), &CDB_ThermostaticActuator::NewObject);
    f.Register(QStringLiteral("CDB_ElectroActuator"), &CDB_ElectroActuator::NewObject);
    f.Register(QStringLiteral("CDB_Set"), &CDB_Set::NewObject);
    f.Register(QStringLiteral("CTableSet"), &CTableSet::NewObject);
}
