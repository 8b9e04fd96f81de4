#include "catalogue/hub.h"
#include "catalogue/registercatalogue.h"
#include "core/classfactory.h"

void RegisterHubClasses()
{
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDB_HubValv"), &CDB_HubValv::NewObject);
    f.Register(QStringLiteral("CDB_HubStaValv"), &CDB_HubStaValv::NewObject);
    f.Register(QStringLiteral("CDB_HubSupRetLnk"), &CDB_HubSupRetLnk::NewObject);
}
