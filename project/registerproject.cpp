#include "project/registerproject.h"

#include "catalogue/registercatalogue.h"
#include "core/classfactory.h"
#include "project/techparam.h"

void RegisterProjectClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterCatalogueClasses();
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDS_TechnicalParameter"), &CDS_TechnicalParameter::NewObject);
}
