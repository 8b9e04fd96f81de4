/*
 * Fills the class factory with the record classes of the project store, after those of the
 * catalogue. It also installs two plain functions that answer yes-or-no questions about a project
 * record handed over as a CData pointer, so whoever calls them needs no knowledge of the record's
 * class. One static flag guards the whole sequence.
 */
#include "project/registerproject.h"

#include "catalogue/registercatalogue.h"
#include "core/classfactory.h"
#include "core/database.h"
#include "project/batchselparameter.h"
#include "project/dsactuator.h"
#include "project/indselparameter.h"
#include "project/persistdata.h"
#include "project/prjparams.h"
#include "project/ssel.h"
#include "project/sselctrl.h"
#include "project/sseldpc.h"
#include "project/sselpmaint.h"
#include "project/sselradset.h"
#include "project/tablehm.h"
#include "project/techparam.h"
#include "project/waterchar.h"

namespace {
bool ShowOldValves(const CData* pPersistData)
{
    // The cast gives null both for a null pointer and for a record of another class, so either
    // case reads as switched off.
    const auto* p = dynamic_cast<const CDS_PersistData*>(pPersistData);
    return p && p->IsShowOldValves();
}
bool KordelNames(const CData* pProjectParams)
{
    const auto* p = dynamic_cast<const CDS_ProjectParams*>(pProjectParams);
    return p && p->IsKordelCompatible();
}
} // namespace

void RegisterProjectClasses()
{
    static bool done = false;
    if (done)
        return;
    // Raised before the work starts, so a call that arrives while registration is still running
    // returns at once instead of starting over.
    done = true;
    RegisterCatalogueClasses();
    SetShowOldValvesFn(&ShowOldValves);
    SetKordelNamesFn(&KordelNames);
    RegisterClass<CDS_Accessory>();
    RegisterClass<CDS_Actuator>();
    RegisterClass<CDS_BatchSelParameter>();
    RegisterClass<CDS_HMXTable>();
    RegisterClass<CDS_IndSelParameter>();
    RegisterClass<CDS_LogTable>();
    RegisterClass<CDS_PersistData>();
    RegisterClass<CDS_ProjectParams>();
    RegisterClass<CDS_ProjectRef>();
    RegisterClass<CDS_QMTable>();
    RegisterClass<CDS_SelProd>();
    RegisterClass<CDS_SSel>();
    RegisterClass<CDS_SSelAirVentSeparator>();
    RegisterClass<CDS_SSelBCv>();
    RegisterClass<CDS_SSelBv>();
    RegisterClass<CDS_SSelCtrl>();
    RegisterClass<CDS_SSelCv>();
    RegisterClass<CDS_SSelDpC>();
    RegisterClass<CDS_SSelDpCBCV>();
    RegisterClass<CDS_SSelPICv>();
    RegisterClass<CDS_SSelPMaint>();
    RegisterClass<CDS_SSelRadSet>();
    RegisterClass<CDS_SSelSv>();
    RegisterClass<CDS_TechnicalParameter>();
    RegisterClass<CDS_UserRef>();
    RegisterClass<CDS_WaterCharacteristic>();
    RegisterClass<CTableHM>();
}
