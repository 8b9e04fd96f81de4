/*
 * Finds the technical-parameters record by its ID and casts it.
 */
#include "catalogue/techparams.h"

#include "core/database.h"

const ITechParams* FindTechParams(const CDataBase* pDB)
{
    if (!pDB)
        return nullptr;
    return dynamic_cast<const ITechParams*>(pDB->Get(QStringLiteral("PARAM_TECH")).MP);
}
