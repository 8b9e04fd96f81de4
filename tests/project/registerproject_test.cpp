/*
 * Runs the project library's registration and then holds the class factory against a hand-kept
 * table of class names. A row expects its name either to create an object or to be unknown to the
 * factory, so a class registered from the wrong library fails just as one left out does.
 */
#include "project/registerproject.h"
#include "core/classfactory.h"
#include "core/database.h"

#include <gtest/gtest.h>

namespace {
// Where a class's registration belongs: this library, or the instrument exchange's.
enum class Home { Project, Instrument };

struct Registered {
    const char* name;
    Home home;
    bool landed; // set as the class lands in the project library
};

const Registered kClasses[] = {
    {"CDS_Accessory", Home::Project, true},
    {"CDS_Actuator", Home::Project, true},
    {"CDS_BatchSelParameter", Home::Project, true},
    {"CDS_DirectSel", Home::Project, false},
    {"CDS_HMXTable", Home::Project, true},
    {"CDS_HydroModX", Home::Instrument, false},
    {"CDS_IndSelParameter", Home::Project, true},
    {"CDS_LogDataX", Home::Instrument, false},
    {"CDS_LogTable", Home::Project, true},
    {"CDS_LoggedData", Home::Instrument, false},
    {"CDS_PersistData", Home::Project, true},
    {"CDS_PlantX", Home::Instrument, false},
    {"CDS_ProjectParams", Home::Project, true},
    {"CDS_ProjectRef", Home::Project, true},
    {"CDS_QMTable", Home::Project, true},
    {"CDS_SSel", Home::Project, true},
    {"CDS_SSelAirVentSeparator", Home::Project, true},
    {"CDS_SSelBCv", Home::Project, true},
    {"CDS_SSelBv", Home::Project, true},
    {"CDS_SSelCtrl", Home::Project, true},
    {"CDS_SSelCv", Home::Project, true},
    {"CDS_SSelDpC", Home::Project, true},
    {"CDS_SSelDpCBCV", Home::Project, true},
    {"CDS_SSelPICv", Home::Project, true},
    {"CDS_SSelPMaint", Home::Project, true},
    {"CDS_SSelRadSet", Home::Project, true},
    {"CDS_SSelSv", Home::Project, true},
    {"CDS_SelDpC", Home::Project, false},
    {"CDS_SelHydroThing", Home::Project, false},
    {"CDS_SelManBv", Home::Project, false},
    {"CDS_SelProd", Home::Project, true},
    {"CDS_SelRadSet", Home::Project, false},
    {"CDS_SelThing", Home::Project, false},
    {"CDS_TechnicalParameter", Home::Project, true},
    {"CDS_UserRef", Home::Project, true},
    {"CDS_WaterCharacteristic", Home::Project, true},
    {"CLog", Home::Instrument, false},
    {"CTableHM", Home::Project, true},
};
} // namespace

TEST(RegisterProjectClasses, EveryLandedClassAnswersItsRegisteredName)
{
    // Pins the row count, so a row lost or added by accident stops the build instead of quietly
    // changing what is checked.
    static_assert(std::size(kClasses) == 38);
    RegisterProjectClasses();
    CDataBase db;
    const CClassFactory& f = CClassFactory::Instance();
    for (const Registered& c : kClasses) {
        SCOPED_TRACE(c.name);
        // The home is tested first, so for these rows the landed flag has no effect.
        if (c.home == Home::Instrument) {
            EXPECT_FALSE(f.IsRegistered(c.name)) << "registered by the instrument exchange";
            continue;
        }
        if (!c.landed) {
            // A class that lands registers here and flips its row.
            EXPECT_FALSE(f.IsRegistered(c.name)) << "landed: mark it so";
            continue;
        }
        IDPTR ref;
        // The object's ID is the class name cut to 23 characters: CDS_SSelAirVentSeparator has 24
        // and becomes CDS_SSelAirVentSeparato. A failed creation ends the whole test here, because
        // the next line goes through the pointer.
        ASSERT_TRUE(db.CreateObject(ref, c.name, QString(c.name).left(23)));
        // Catches a name registered for the wrong class, which creation alone would let pass.
        EXPECT_EQ(ref.MP->GetClassName(), QString(c.name));
    }
}
