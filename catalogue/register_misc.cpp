#include "catalogue/registercatalogue.h"

#include "catalogue/pricelist.h"

#include "core/classfactory.h"

void RegisterMiscClasses()
{
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDB_Currency"), &CDB_Currency::NewObject);
    f.Register(QStringLiteral("CDB_PriceList"), &CDB_PriceList::NewObject);
    f.Register(QStringLiteral("CDB_MapStrStr"), &CDB_MapStrStr::NewObject);
}
