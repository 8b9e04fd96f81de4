#include "catalogue/registercatalogue.h"
#include "catalogue/valves.h"
#include "core/classfactory.h"

void RegisterValveClasses()
{
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDB_RegulatingValve"), &CDB_RegulatingValve::NewObject);
    f.Register(QStringLiteral("CDB_FixedOrifice"), &CDB_FixedOrifice::NewObject);
    f.Register(QStringLiteral("CDB_CommissioningSet"), &CDB_CommissioningSet::NewObject);
    f.Register(QStringLiteral("CDB_VenturiValve"), &CDB_VenturiValve::NewObject);
    f.Register(QStringLiteral("CDB_ShutoffValve"), &CDB_ShutoffValve::NewObject);
}
