#include "catalogue/registercatalogue.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/pagesetup.h"
#include "catalogue/pricelist.h"

#include "core/classfactory.h"

void RegisterMiscClasses()
{
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDB_Currency"), &CDB_Currency::NewObject);
    f.Register(QStringLiteral("CDB_PriceList"), &CDB_PriceList::NewObject);
    f.Register(QStringLiteral("CDB_MapStrStr"), &CDB_MapStrStr::NewObject);
    f.Register(QStringLiteral("CDB_RadNomCond"), &CDB_RadNomCond::NewObject);
    f.Register(QStringLiteral("CDB_CircSchemeCateg"), &CDB_CircSchemeCateg::NewObject);
    f.Register(QStringLiteral("CDB_MultiPair"), &CDB_MultiPair::NewObject);
    f.Register(QStringLiteral("CDB_CircuitScheme"), &CDB_CircuitScheme::NewObject);
    f.Register(QStringLiteral("CDB_Singularity"), &CDB_Singularity::NewObject);
    f.Register(QStringLiteral("CDB_PageField"), &CDB_PageField::NewObject);
    f.Register(QStringLiteral("CDB_PageSetup"), &CDB_PageSetup::NewObject);
}
