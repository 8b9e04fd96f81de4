#include "catalogue/alien.h"
#include "catalogue/refill.h"
#include "catalogue/registercatalogue.h"
#include "catalogue/separator.h"
#include "core/classfactory.h"

void RegisterVesselClasses()
{
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDB_AirVent"), &CDB_AirVent::NewObject);
    f.Register(QStringLiteral("CDB_Separator"), &CDB_Separator::NewObject);
    f.Register(QStringLiteral("CDB_Component"), &CDB_Component::NewObject);
    f.Register(QStringLiteral("CDB_AlienProduct"), &CDB_AlienProduct::NewObject);
    f.Register(QStringLiteral("CDB_AlienRegValve"), &CDB_AlienRegValve::NewObject);
    f.Register(QStringLiteral("CRegValvAlienTab"), &CRegValvAlienTab::NewObject);
    f.Register(QStringLiteral("CFamAlienTab"), &CFamAlienTab::NewObject);
    f.Register(QStringLiteral("CCharAlienTab"), &CCharAlienTab::NewObject);
    f.Register(QStringLiteral("CDB_BrumoRefill"), &CDB_BrumoRefill::NewObject);
    f.Register(QStringLiteral("CDB_TotalHardnessCharacteristic"), &CDB_TotalHardnessCharacteristic::NewObject);
}
