#include "catalogue/registercatalogue.h"

#include "catalogue/controlprops.h"
#include "catalogue/multistring.h"
#include "catalogue/values.h"
#include "core/classfactory.h"
#include "core/database.h"

namespace {
// Texts of the catalogue's version object, which the binary writer puts into file headers.
QString CatalogueVersionText(const CData* pVersionObject, int index)
{
    const auto* p = dynamic_cast<const CDB_MultiString*>(pVersionObject);
    return p ? p->GetString(index) : QString();
}
} // namespace

void RegisterValueClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDB_DblInt"), &CDB_DblInt::NewObject);
    f.Register(QStringLiteral("CDB_String"), &CDB_String::NewObject);
    f.Register(QStringLiteral("CDB_DblString"), &CDB_DblString::NewObject);
    f.Register(QStringLiteral("CDB_StringID"), &CDB_StringID::NewObject);
    f.Register(QStringLiteral("CDB_Connect"), &CDB_Connect::NewObject);
    f.Register(QStringLiteral("CDB_MultiString"), &CDB_MultiString::NewObject);
    f.Register(QStringLiteral("CDB_MultiStringExt"), &CDB_MultiStringExt::NewObject);
    f.Register(QStringLiteral("CDB_MultiStringOrdered"), &CDB_MultiStringOrdered::NewObject);
    f.Register(QStringLiteral("CDB_Doc"), &CDB_Doc::NewObject);
    f.Register(QStringLiteral("CDB_DefaultUnits"), &CDB_DefaultUnits::NewObject);
    f.Register(QStringLiteral("CDB_ControlProperties"), &CDB_ControlProperties::NewObject);
    f.Register(QStringLiteral("CDB_AdditCharacteristic"), &CDB_AdditCharacteristic::NewObject);
    f.Register(QStringLiteral("CDB_CloseOffChar"), &CDB_CloseOffChar::NewObject);
    SetCatalogueVersionTextFn(&CatalogueVersionText);
}
