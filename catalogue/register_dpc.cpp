#include "catalogue/dpcontroller.h"
#include "catalogue/registercatalogue.h"
#include "core/classfactory.h"

void RegisterDpControllerClasses()
{
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDB_DpController"), &CDB_DpController::NewObject);
}
