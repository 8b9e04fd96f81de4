#include "catalogue/accessory.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/registercatalogue.h"
#include "catalogue/ruledtable.h"
#include "catalogue/thing.h"
#include "core/classfactory.h"

void RegisterProductClasses()
{
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDB_Thing"), &CDB_Thing::NewObject);
    f.Register(QStringLiteral("CDB_HydroThing"), &CDB_HydroThing::NewObject);
    f.Register(QStringLiteral("CDB_Product"), &CDB_Product::NewObject);
    f.Register(QStringLiteral("CDB_KelProduct"), &CDB_KelProduct::NewObject);
    f.Register(QStringLiteral("CDB_Pipe"), &CDB_Pipe::NewObject);
    f.Register(QStringLiteral("CDB_Accessory"), &CDB_Accessory::NewObject);
    f.Register(QStringLiteral("CDB_RuledTableBase"), &CDB_RuledTableBase::NewObject);
    f.Register(QStringLiteral("CDB_RuledTable"), &CDB_RuledTable::NewObject);
}
