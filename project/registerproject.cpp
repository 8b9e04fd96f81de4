#include "project/registerproject.h"

#include "catalogue/registercatalogue.h"
#include "core/classfactory.h"
#include "core/database.h"
#include "project/batchselparameter.h"
#include "project/indselparameter.h"
#include "project/persistdata.h"
#include "project/prjparams.h"
#include "project/ssel.h"
#include "project/sselctrl.h"
#include "project/tablehm.h"
#include "project/techparam.h"
#include "project/waterchar.h"

namespace {
bool ShowOldValves(const CData* pPersistData)
{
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
    done = true;
    RegisterCatalogueClasses();
    SetShowOldValvesFn(&ShowOldValves);
    SetKordelNamesFn(&KordelNames);
    CClassFactory& f = CClassFactory::Instance();
    f.Register(QStringLiteral("CDS_BatchSelParameter"), &CDS_BatchSelParameter::NewObject);
    f.Register(QStringLiteral("CDS_HMXTable"), &CDS_HMXTable::NewObject);
    f.Register(QStringLiteral("CDS_IndSelParameter"), &CDS_IndSelParameter::NewObject);
    f.Register(QStringLiteral("CDS_LogTable"), &CDS_LogTable::NewObject);
    f.Register(QStringLiteral("CDS_PersistData"), &CDS_PersistData::NewObject);
    f.Register(QStringLiteral("CDS_ProjectParams"), &CDS_ProjectParams::NewObject);
    f.Register(QStringLiteral("CDS_ProjectRef"), &CDS_ProjectRef::NewObject);
    f.Register(QStringLiteral("CDS_QMTable"), &CDS_QMTable::NewObject);
    f.Register(QStringLiteral("CDS_SelProd"), &CDS_SelProd::NewObject);
    f.Register(QStringLiteral("CDS_SSel"), &CDS_SSel::NewObject);
    f.Register(QStringLiteral("CDS_SSelAirVentSeparator"), &CDS_SSelAirVentSeparator::NewObject);
    f.Register(QStringLiteral("CDS_SSelBCv"), &CDS_SSelBCv::NewObject);
    f.Register(QStringLiteral("CDS_SSelBv"), &CDS_SSelBv::NewObject);
    f.Register(QStringLiteral("CDS_SSelCtrl"), &CDS_SSelCtrl::NewObject);
    f.Register(QStringLiteral("CDS_SSelCv"), &CDS_SSelCv::NewObject);
    f.Register(QStringLiteral("CDS_SSelDpCBCV"), &CDS_SSelDpCBCV::NewObject);
    f.Register(QStringLiteral("CDS_SSelPICv"), &CDS_SSelPICv::NewObject);
    f.Register(QStringLiteral("CDS_SSelSv"), &CDS_SSelSv::NewObject);
    f.Register(QStringLiteral("CDS_TechnicalParameter"), &CDS_TechnicalParameter::NewObject);
    f.Register(QStringLiteral("CDS_UserRef"), &CDS_UserRef::NewObject);
    f.Register(QStringLiteral("CDS_WaterCharacteristic"), &CDS_WaterCharacteristic::NewObject);
    f.Register(QStringLiteral("CTableHM"), &CTableHM::NewObject);
}
