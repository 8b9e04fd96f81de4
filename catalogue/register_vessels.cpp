#include "catalogue/registercatalogue.h"
#include "catalogue/separator.h"
#include "core/classfactory.h"

void RegisterVesselClasses()
{
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDB_AirVent"), &CDB_AirVent::NewObject);
    f.Register(QStringLiteral("CDB_Separator"), &CDB_Separator::NewObject);
    f.Register(QStringLiteral("CDB_Component"), &CDB_Component::NewObject);
}
