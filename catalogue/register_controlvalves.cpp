#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "catalogue/registercatalogue.h"
#include "core/classfactory.h"

void RegisterControlValveClasses()
{
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDB_ControlValve"), &CDB_ControlValve::NewObject);
    f.Register(QStringLiteral("CDB_PIControlValve"), &CDB_PIControlValve::NewObject);
    f.Register(QStringLiteral("CDB_ThermostaticValve"), &CDB_ThermostaticValve::NewObject);
    f.Register(QStringLiteral("CDB_FlowLimitedControlValve"), &CDB_FlowLimitedControlValve::NewObject);
    f.Register(QStringLiteral("CDB_DpCBCValve"), &CDB_DpCBCValve::NewObject);
}
