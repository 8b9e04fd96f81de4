/*
 * Registers the value classes once and gives the core a function for reading the texts of the
 * catalogue's version object.
 */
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
    // The cast yields null for a null object as well as for another class; both give a null text.
    const auto* p = dynamic_cast<const CDB_MultiString*>(pVersionObject);
    return p ? p->GetString(index) : QString();
}
} // namespace

void RegisterValueClasses()
{
    // Keeps a direct call and the one from RegisterCatalogueClasses from registering twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterClass<CDB_DblInt>();
    RegisterClass<CDB_String>();
    RegisterClass<CDB_DblString>();
    RegisterClass<CDB_StringID>();
    RegisterClass<CDB_Connect>();
    RegisterClass<CDB_MultiString>();
    RegisterClass<CDB_MultiStringExt>();
    RegisterClass<CDB_MultiStringOrdered>();
    RegisterClass<CDB_Doc>();
    RegisterClass<CDB_DefaultUnits>();
    RegisterClass<CDB_ControlProperties>();
    RegisterClass<CDB_AdditCharacteristic>();
    RegisterClass<CDB_CloseOffChar>();
    // A function is handed over, not a text, so the version object can be read later.
    SetCatalogueVersionTextFn(&CatalogueVersionText);
}
