// The class names the factory knows once every library has registered its classes: those of
// the object store and the catalogue must be there after the catalogue registration; those of
// the project layer are registered by that layer and only listed here.

#include "catalogue/registercatalogue.h"
#include "core/classfactory.h"
#include "core/data.h"
#include "core/database.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// Names that RegisterCatalogueClasses must put into the factory. A new class in the store or the
// catalogue has to be added here, and the total in the first test raised with it.
const char* const kStoreAndCatalogue[] = {
    "CCharAlienTab", "CData", "CDB_Accessory", "CDB_Actuator", "CDB_AdditCharacteristic", "CDB_AirVent",
    "CDB_AlienProduct", "CDB_AlienRegValve", "CDB_BrumoRefill", "CDB_Characteristic", "CDB_CircSchemeCateg",
    "CDB_CircuitScheme", "CDB_CloseOffChar", "CDB_CommissioningSet", "CDB_Component", "CDB_Connect",
    "CDB_ControlProperties", "CDB_ControlValve", "CDB_Currency", "CDB_Curve", "CDB_DblInt", "CDB_DblString",
    "CDB_DefaultUnits", "CDB_Doc", "CDB_DpCBCVCharacteristic", "CDB_DpCBCValve", "CDB_DpCCharacteristic",
    "CDB_DpController", "CDB_Dromel", "CDB_DromelBrumoSkelo", "CDB_DromelCurve", "CDB_ElectroActuator",
    "CDB_FixedOrifice", "CDB_FixOCharacteristic", "CDB_FLCVCharacteristic", "CDB_FlowLimitedControlValve",
    "CDB_HubStaValv", "CDB_HubSupRetLnk", "CDB_HubValv", "CDB_HydroThing", "CDB_KelProduct", "CDB_MapStrStr",
    "CDB_MultiPair", "CDB_MultiString", "CDB_MultiStringExt", "CDB_MultiStringOrdered", "CDB_PageField",
    "CDB_PageSetup", "CDB_PICVCharacteristic", "CDB_PIControlValve", "CDB_Pipe", "CDB_PriceList", "CDB_Product",
    "CDB_QDpCharacteristic", "CDB_RadNomCond", "CDB_RegulatingValve", "CDB_RuledTable", "CDB_RuledTableBase",
    "CDB_Separator", "CDB_Set", "CDB_ShutoffValve", "CDB_Singularity", "CDB_String", "CDB_StringID",
    "CDB_ThermoCharacteristic", "CDB_ThermostaticActuator", "CDB_ThermostaticValve", "CDB_Thing",
    "CDB_TotalHardnessCharacteristic", "CDB_ValveCharacteristic", "CDB_VenturiCharacteristic",
    "CDB_VenturiValve", "CDB_Vessel", "CFamAlienTab", "CRegValvAlienTab", "CTable", "CTableOrdered",
    "CTableSet",};

// The tests do not require these to be registered. They only count as known names, so the check
// for strangers also passes in a program where the project layer has registered its classes.
const char* const kHigherLayers[] = {
    "CDS_Accessory", "CDS_Actuator", "CDS_BatchSelParameter", "CDS_DirectSel", "CDS_Hm2W", "CDS_Hm2WInj",
    "CDS_Hm3W", "CDS_Hm3WInj", "CDS_HmHub", "CDS_HmHubStation", "CDS_HMXTable", "CDS_HydroMod", "CDS_HydroModX",
    "CDS_IndSelParameter", "CDS_LogDataX", "CDS_LoggedData", "CDS_LogTable", "CDS_PersistData", "CDS_PlantX",
    "CDS_ProjectParams", "CDS_ProjectRef", "CDS_QMTable", "CDS_SelDpC", "CDS_SelHydroThing", "CDS_SelManBv",
    "CDS_SelParameterBase", "CDS_SelProd", "CDS_SelRadSet", "CDS_SelThing", "CDS_SSel",
    "CDS_SSelAirVentSeparator", "CDS_SSelBCv", "CDS_SSelBv", "CDS_SSelCtrl", "CDS_SSelCv", "CDS_SSelDpC",
    "CDS_SSelDpCBCV", "CDS_SSelPICv", "CDS_SSelPMaint", "CDS_SSelRadSet", "CDS_SSelSv",
    "CDS_TechnicalParameter", "CDS_UserRef", "CDS_WaterCharacteristic", "CLog", "CTableHM",};

// The array length is taken from the argument, so the lists need no count of their own. A name
// listed twice goes into the set once, which makes the set smaller than the array.
template <size_t N>
QSet<QString> SetOf(const char* const (&names)[N])
{
    QSet<QString> set;
    for (const char* n : names)
        set.insert(QString::fromLatin1(n));
    return set;
}

// Comparing set size with array length finds a name repeated within a list, and the intersection
// finds one that stands in both. The total is 78 + 46 = 124.
TEST(ClassNames, TheListsHoldTheWholeSetOnce)
{
    const QSet<QString> low = SetOf(kStoreAndCatalogue);
    const QSet<QString> high = SetOf(kHigherLayers);
    EXPECT_EQ(low.size(), qsizetype(std::size(kStoreAndCatalogue)));
    EXPECT_EQ(high.size(), qsizetype(std::size(kHigherLayers)));
    EXPECT_FALSE(low.intersects(high));
    EXPECT_EQ(low.size() + high.size(), 124);
}

// Checks more than the presence of a name: the factory must make an object, and that object must
// report the name it was made by. A class registered under the wrong name fails here.
TEST(ClassNames, StoreAndCatalogueClassesAreRegistered)
{
    RegisterCatalogueClasses();
    const CClassFactory& f = CClassFactory::Instance();
    CDataBase db;
    for (const char* name : kStoreAndCatalogue) {
        const QString cls = QString::fromLatin1(name);
        ASSERT_TRUE(f.IsRegistered(cls)) << name << " is not registered";
        // The object belongs to the caller and is deleted within the same turn of the loop, while
        // the database it was made for still exists.
        CData* p = f.Create(cls, &db, QStringLiteral("OBJ"));
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->GetClassName(), cls);
        delete p;
    }
}

// The opposite direction to the test above: it walks through what the factory holds and fails for
// a name in neither list.
TEST(ClassNames, NothingOutsideTheSetIsRegistered)
{
    RegisterCatalogueClasses();
    const CClassFactory& f = CClassFactory::Instance();
    const QSet<QString> known = SetOf(kStoreAndCatalogue) + SetOf(kHigherLayers);
    // The factory keeps its entries sorted, so that the binary search finds them.
    for (int i = 0; i < f.GetCount(); ++i) {
        EXPECT_TRUE(known.contains(f.GetName(i))) << f.GetName(i).toStdString();
        if (i > 0) {
            // Strictly less, not less or equal, so a name registered twice fails here too and not
            // only one out of order.
            EXPECT_LT(f.GetName(i - 1), f.GetName(i));
        }
    }
    QString list;
    for (const char* name : kHigherLayers)
        list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromLatin1(name);
    std::cout << "registered by higher layers: " << list.toStdString() << std::endl;
}

} // namespace
