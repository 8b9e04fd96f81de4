/*
 * Checks the table of physical units, the conversion between a user's unit and SI, and the storing
 * of the chosen units in the settings. Most tests work on one global table that holds a current
 * unit index for each quantity; the conversion functions read that index, so a test sets it before
 * converting. A CPhysValue instead keeps a copy of the unit it was given. Edits of the global
 * table would reach later tests, so the fixture rebuilds it after each one.
 */
#include "core/units.h"

#include "platform/settings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class Units : public ::testing::Test {
protected:
    void SetUp() override { CreateUnitDB().ResetDefaultUnits(); }
    // Resetting the current units would not be enough after a test that added or replaced units,
    // so the whole table is deleted and built anew.
    void TearDown() override
    {
        DeleteUnitDB();
        CreateUnitDB();
    }
    // Bound when the fixture object is built. It no longer refers to a live table after
    // DeleteUnitDB, so a test that deletes the table must fetch it again, as
    // PhysValueKeepsItsOwnUnit does.
    CUnitDatabase& db = CreateUnitDB();
};

TEST_F(Units, TableHasEveryQuantityWithUniqueNames)
{
    // The counts stand in the order of the PHYS_ constants. A new unit or quantity needs its entry
    // changed here; a quantity missing at the end would be expected to have 0 units.
    const int counts[PHYS_COUNT] = {1, 11, 11, 5, 9, 3, 3, 4, 8, 7, 7, 7, 7, 5,
                                    7, 2, 6,  10, 4, 2, 2, 5, 3, 1, 2, 1, 2, 10};
    for (int q = 0; q < PHYS_COUNT; ++q) {
        EXPECT_EQ(db.GetUnitCount(q), counts[q]) << GetPhysTypeName(q).toStdString();
        EXPECT_EQ(db.GetDefaultUnitIndex(q), 0);
        // The unit at index 0 is the base unit of its quantity: factor 1, and current after a
        // reset.
        EXPECT_EQ(db.GetUnit(q, 0).GetFactor(), 1.0);
        std::set<QString> names;
        for (int i = 0; i < db.GetUnitCount(q); ++i)
            names.insert(db.GetUnit(q, i).GetName());
        // The set drops repeated names, so its size equals the count only if the names are all
        // different.
        EXPECT_EQ(int(names.size()), counts[q]);
    }
    EXPECT_EQ(GetPhysTypeName(PHYS_NODIM), QStringLiteral("PHYS_NODIM"));
    EXPECT_EQ(GetPhysTypeName(PHYS_WATERHARDNESS), QStringLiteral("PHYS_WATERHARDNESS"));
    EXPECT_TRUE(GetPhysTypeName(PHYS_COUNT).isEmpty());

    // The digit defaults that differ from 3 significant digits and 0 decimals.
    EXPECT_EQ(db.GetUnit(PHYS_NODIM, 0).GetSignificantDigits(), 2);
    EXPECT_EQ(db.GetUnit(PHYS_PRESSURE, 0).GetSignificantDigits(), 0);
    EXPECT_EQ(db.GetUnit(PHYS_DIFFPRESS, 0).GetSignificantDigits(), 3);
    EXPECT_EQ(db.GetUnit(PHYS_FLOW, 2).GetMinDecimals(), 2);
    EXPECT_EQ(db.GetUnit(PHYS_DIFFTEMP, 3).GetSignificantDigits(), 1);
    EXPECT_EQ(db.GetUnit(PHYS_DIFFTEMP, 3).GetMinDecimals(), 1);
    EXPECT_EQ(db.GetUnit(PHYS_LENGTH, 3).GetName(), QString::fromUtf8("\xC2\xB5m"));
    // The literal is split because F is a hexadecimal digit and would otherwise be read as part of
    // the escape before it.
    EXPECT_EQ(db.GetUnit(PHYS_TEMP, 1).GetName(), QString::fromUtf8("\xC2\xB0" "F"));
    // This is 1/3600 cut to nine significant digits; converted flows carry the same small error.
    EXPECT_EQ(db.GetUnit(PHYS_FLOW, 1).GetFactor(), 0.000277777777);
}

TEST_F(Units, CorrectedFactorsAgreeWithTheirDefinitions)
{
    // A French degree is 10 mg/l CaCO3, ten times the ppm factor.
    const int ppm = 6, fH = 3;
    EXPECT_EQ(db.GetUnit(PHYS_WATERHARDNESS, ppm).GetName(), QStringLiteral("ppm"));
    EXPECT_DOUBLE_EQ(db.GetUnit(PHYS_WATERHARDNESS, fH).GetFactor(),
                     10 * db.GetUnit(PHYS_WATERHARDNESS, ppm).GetFactor());
    // lb/ft.s is one pound per foot-second, 1.488164 Pa.s, and 3600 lb/ft.h to the digits that
    // factor carries.
    const double lbfts = db.GetUnit(PHYS_DYNVISC, 6).GetFactor();
    EXPECT_EQ(lbfts, 0.45359237 / 0.3048);
    EXPECT_NEAR(lbfts, 1.488164, 1e-6);
    EXPECT_NEAR(lbfts, 3600 * db.GetUnit(PHYS_DYNVISC, 7).GetFactor(), 5e-5);
}

TEST_F(Units, Conversions)
{
    db.SetDefaultUnitIndex(PHYS_TEMP, 1);
    // (212 - 32) x 0.5555555555 = 99.99999999. The factor is 5/9 cut to ten digits, so 100 is not
    // reached, and the way back gives slightly more than 212.
    EXPECT_DOUBLE_EQ(ConvertUserToSI(PHYS_TEMP, 212.0), 99.99999999);
    EXPECT_DOUBLE_EQ(ConvertSIToUser(PHYS_TEMP, 100.0), 212.00000001799998);
    // A temperature difference uses the factor alone, without the offset of 32: 10 x 0.5555555555
    // = 5.555555555.
    db.SetDefaultUnitIndex(PHYS_DIFFTEMP, 1);
    EXPECT_DOUBLE_EQ(ConvertUserToSI(PHYS_DIFFTEMP, 10.0), 5.555555555);
    db.SetDefaultUnitIndex(PHYS_VALVCOEFF, 1);
    EXPECT_DOUBLE_EQ(ConvertUserToSI(PHYS_VALVCOEFF, 10.0), 8.64976092);
    db.SetDefaultUnitIndex(PHYS_PRESSURE, 2);
    EXPECT_DOUBLE_EQ(ConvertUserToSI(PHYS_PRESSURE, 1.5), 150000.0);
    EXPECT_DOUBLE_EQ(ConvertSIToUser(PHYS_PRESSURE, 150000.0), 1.5);
}

TEST_F(Units, CurrentUnitEdgeCases)
{
    db.SetDefaultUnitIndex(PHYS_FLOW, 3);
    // The call returns the previous index, 3, and an index beyond the last unit selects the base
    // unit.
    EXPECT_EQ(db.SetDefaultUnitIndex(PHYS_FLOW, 99), 3);
    EXPECT_EQ(db.GetDefaultUnitIndex(PHYS_FLOW), 0);
    EXPECT_EQ(db.GetDefaultUnitName(PHYS_FLOW), QStringLiteral("m3/s"));

    // A name that is already present is not added again, and its factor stays 1000 instead of
    // becoming 999.
    db.AddUnit(PHYS_PRESSURE, UnitDesc(QStringLiteral("kPa"), 999.0));
    EXPECT_EQ(db.GetUnitCount(PHYS_PRESSURE), 11);
    EXPECT_EQ(db.GetUnit(PHYS_PRESSURE, 1).GetFactor(), 1000.0);
    EXPECT_TRUE(db.HasUnit(PHYS_PRESSURE, QStringLiteral("kPa")));
    EXPECT_FALSE(db.HasUnit(PHYS_PRESSURE, QStringLiteral("KPA")));

    // Unlike 99, -1 is kept and means no current unit: the name becomes "?" and both conversions
    // hand the number back unchanged.
    db.SetDefaultUnitIndex(PHYS_PRESSURE, -1);
    EXPECT_EQ(db.GetDefaultUnitName(PHYS_PRESSURE), QStringLiteral("?"));
    EXPECT_EQ(ConvertUserToSI(PHYS_PRESSURE, 12.5), 12.5);
    EXPECT_EQ(ConvertSIToUser(PHYS_PRESSURE, 12.5), 12.5);
    EXPECT_EQ(db.GetDefaultUnit(PHYS_PRESSURE).GetSignificantDigits(), 3);
}

TEST_F(Units, RemoveUnitMovesTheCurrentIndex)
{
    // A table of its own, so the removals below do not touch the global one until CopyFrom.
    CUnitDatabase local;
    const int last = local.GetUnitCount(PHYS_VELOCITY) - 1;
    local.SetDefaultUnitIndex(PHYS_VELOCITY, last);
    local.RemoveUnit(PHYS_VELOCITY, last);
    EXPECT_EQ(local.GetDefaultUnitIndex(PHYS_VELOCITY), last - 1);
    EXPECT_EQ(local.GetUnitCount(PHYS_VELOCITY), last);

    // When the current unit itself goes, the index stays at 0 and now names the unit that moved
    // up.
    local.SetDefaultUnitIndex(PHYS_FORCE, 0);
    local.RemoveUnit(PHYS_FORCE, 0);
    EXPECT_EQ(local.GetDefaultUnitIndex(PHYS_FORCE), 0);
    EXPECT_EQ(local.GetDefaultUnitName(PHYS_FORCE), QStringLiteral("kN"));

    // Removing a unit below the current one shifts the index from 1 to 0, so that lb stays
    // current.
    local.SetDefaultUnitIndex(PHYS_MASS, 1);
    local.RemoveUnit(PHYS_MASS, 0);
    EXPECT_EQ(local.GetDefaultUnitName(PHYS_MASS), QStringLiteral("lb"));

    // Removing the only unit leaves -1 as index; the first unit added afterwards becomes current
    // by itself.
    local.RemoveUnit(PHYS_TIME, 0);
    EXPECT_EQ(local.GetUnitCount(PHYS_TIME), 0);
    EXPECT_EQ(local.GetDefaultUnitIndex(PHYS_TIME), -1);
    EXPECT_EQ(local.GetDefaultUnitName(PHYS_TIME), QStringLiteral("?"));
    local.AddUnit(PHYS_TIME, UnitDesc(QStringLiteral("min"), 60.0));
    EXPECT_EQ(local.GetDefaultUnitIndex(PHYS_TIME), 0);

    // A copy edits apart from the global table until copied back.
    db.CopyFrom(local);
    EXPECT_EQ(db.GetDefaultUnitName(PHYS_TIME), QStringLiteral("min"));
    EXPECT_EQ(db.GetUnitCount(PHYS_VELOCITY), last);
}

TEST_F(Units, UnitNamesHoldFifteenCharacters)
{
    // Eighteen characters go in and the last three are dropped without an error.
    const UnitDesc u(QStringLiteral("0123456789abcdefgh"), 2.0);
    EXPECT_EQ(u.GetName(), QStringLiteral("0123456789abcde"));
}

TEST_F(Units, PhysValueKeepsItsOwnUnit)
{
    DeleteUnitDB();
    EXPECT_EQ(GetUnitDB(), nullptr);
    // GetUnitDB only looks and may return null; building a value with a unit creates the table
    // again.
    CPhysValue v(150000.0, PHYS_PRESSURE);
    ASSERT_NE(GetUnitDB(), nullptr);
    CUnitDatabase& table = *GetUnitDB();

    v.SetUnit(PHYS_PRESSURE, 2);
    EXPECT_DOUBLE_EQ(v.GetUserValue(), 1.5);
    table.SetDefaultUnitIndex(PHYS_PRESSURE, 1);
    EXPECT_DOUBLE_EQ(v.GetUserValue(), 1.5); // the copy, not the current unit
    // Without an index the unit current at this moment is copied: kPa, so 150000 shows as 150. The
    // user value 2.0 is then stored as 2000.
    v.SetUnit(PHYS_PRESSURE);
    EXPECT_DOUBLE_EQ(v.GetUserValue(), 150.0);
    v.SetUserValue(2.0);
    EXPECT_EQ(v.GetSIValue(), 2000.0);

    // kPa is no flow unit, so the call is refused and the value keeps both its former quantity and
    // its unit.
    EXPECT_FALSE(v.SetUnit(PHYS_FLOW, UnitDesc(QStringLiteral("kPa"), 1000.0)));
    int q = -1;
    UnitDesc u;
    v.GetUnit(q, u);
    EXPECT_EQ(q, PHYS_PRESSURE);
    EXPECT_EQ(u.GetName(), QStringLiteral("kPa"));
    // Changing the quantity leaves the SI number at 2000; only the factor it is divided by
    // changes.
    EXPECT_TRUE(v.SetUnit(PHYS_FLOW, table.GetUnit(PHYS_FLOW, 4)));
    EXPECT_NEAR(v.GetUserValue(), 2000.0 / 2.777777777e-07, 1e-3);

    table.SetDefaultUnitIndex(PHYS_TEMP, 1);
    CPhysValue t(20, PHYS_TEMP);
    EXPECT_NEAR(t.GetUserValue(), 68.0, 1e-7);
    CPhysValue copy(t);
    // Only the number is taken over. The copy keeps its Fahrenheit unit, so 0 shows as 32, and the
    // value it was copied from still holds 20.
    copy.AssignValue(CPhysValue(0.0, PHYS_NODIM));
    EXPECT_NEAR(copy.GetUserValue(), 32.0, 1e-7);
    EXPECT_EQ(t.GetSIValue(), 20.0);
}

TEST_F(Units, DefaultUnitsProfile)
{
    const QString section = QStringLiteral("Default Units");
    // Entries left by an earlier run would win over the fallback values, so they are removed
    // first, and again at the end.
    for (int q = 0; q < PHYS_COUNT; ++q)
        settings::RemoveProfileValue(section, GetPhysTypeName(q));
    std::array<int, PHYS_COUNT> fallback{};
    fallback[PHYS_FLOW] = 1;
    fallback[PHYS_TEMP] = 7; // above the last unit: the base unit
    db.ReadDefaultUnitsProfile(fallback);
    EXPECT_EQ(db.GetDefaultUnitIndex(PHYS_FLOW), 1);
    EXPECT_EQ(db.GetDefaultUnitIndex(PHYS_TEMP), 0);

    db.SetDefaultUnitIndex(PHYS_DIFFPRESS, 1);
    db.SetDefaultUnitIndex(PHYS_WATERHARDNESS, 3);
    ASSERT_TRUE(db.WriteDefaultUnitsProfile());
    // The default of -5 is no possible index, so the 1 must have been read from the settings.
    EXPECT_EQ(settings::GetProfileInt(section, QStringLiteral("PHYS_DIFFPRESS"), -5), 1);

    CUnitDatabase other;
    // The fallback is all zeros, so an index other than 0 in this table can only come from the
    // stored profile.
    other.ReadDefaultUnitsProfile(std::array<int, PHYS_COUNT>{});
    for (int q = 0; q < PHYS_COUNT; ++q)
        EXPECT_EQ(other.GetDefaultUnitIndex(q), db.GetDefaultUnitIndex(q)) << q;
    for (int q = 0; q < PHYS_COUNT; ++q)
        settings::RemoveProfileValue(section, GetPhysTypeName(q));
}

} // namespace
