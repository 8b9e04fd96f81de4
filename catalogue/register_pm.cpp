#include "catalogue/dromel.h"
#include "catalogue/registercatalogue.h"
#include "catalogue/vessel.h"
#include "core/classfactory.h"

void RegisterPressureMaintenanceClasses()
{
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDB_Vessel"), &CDB_Vessel::NewObject);
    f.Register(QStringLiteral("CDB_Dromel"), &CDB_Dromel::NewObject);
    f.Register(QStringLiteral("CDB_DromelBrumoSkelo"), &CDB_DromelBrumoSkelo::NewObject);
}
