/*
 * Checks CDB_Dromel and the class derived from it, CDB_DromelBrumoSkelo, from reading text through
 * sizing rules and consistency checks to both storage formats. The fixture reads three units into
 * db: MT_4_2 of the base class, SK_1 of the derived class, and SK_2, which inherits SK_1 and
 * overrides a few values. Tests look them up by ID and often change them in place, which is fine
 * because each test gets a new fixture. Round trips and hand-built records go into a second
 * database, copies, so results can be compared with the untouched source.
 */
#include "catalogue/dromel.h"
#include "core/binstream.h"
#include "core/numformat.h"
#include "core/units.h"
#include "catalogue_support.h"

#include <gtest/gtest.h>

namespace {

// The unit body after the product block, in positional order.
const char* const kUnitFields =
    "\"IP54\"\nPS_230\\NO_ID\\PS_400\nFREQ_50\n750\n55\n2\nCURVE_T\n20000\n#PM_A\n1.1\n0.6\n0.5\n80\n"
    "#PM_FN|8|16\n#PM_B\n70\nBRUMO_TAB\nNO_ID\nBRUMO_TAB\n";

// Adds the units to what PressureMaintenance provides. MT_4_2 and SK_1 share kUnitFields, so one
// set of expected values serves both classes.
class Units : public PressureMaintenance {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the text below hangs its table under ROOT_TABLE, which
        // it does not create itself.
        PressureMaintenance::SetUp();
        // A derived body nests the whole base body in inner braces and lists its own fields after
        // them. SK_2 has no positional body; its key lines replace single values inherited from
        // SK_1.
        ReadObjects(db, QStringLiteral("new:CTable(DROMEL_TAB)->ROOT_TABLE\n{\n\"Units\"\n}\n"
                                       "new:CDB_Dromel(MT_4_2)->DROMEL_TAB\n{\n") +
                            ProductBlock(QStringLiteral("MT-4.2"), QStringLiteral("DROMELTYPE_MELTIRO_T")) +
                            QString::fromLatin1(kUnitFields) +
                            QStringLiteral("}\nnew:CDB_DromelBrumoSkelo(SK_1)->DROMEL_TAB\n{\n{\n") +
                            ProductBlock(QStringLiteral("SK-1"), QStringLiteral("DROMELTYPE_BRUMO")) +
                            QString::fromLatin1(kUnitFields) +
                            QStringLiteral("}\n2.5\n100000\\600000\n0.0003\n1.6\n1\nREFILL_GRP\n}\n"
                                           "new:CDB_DromelBrumoSkelo(SK_2)->DROMEL_TAB\nInherited(SK_1)\n{\n"
                                           "CDB_Product::Reference=\"SK-2\"\n"
                                           "CDB_Dromel::Power=1100\n"
                                           "::SystemVolume=4\n"
                                           "CDB_DromelBrumoSkelo::WorkingPressRange=150000\\800000\n"
                                           "::Refillable=0\n"
                                           "::RefillGroupID=NO_ID\n}\n}\n"));
    }
    // Finds derived units as well, since SK_1 is also a CDB_Dromel. Gives null for an ID that is
    // not there, which the pipe size test uses.
    CDB_Dromel* Unit(const char* ID) { return Get<CDB_Dromel>(ID); }
    CDB_DromelBrumoSkelo* Skelo(const char* ID) { return Get<CDB_DromelBrumoSkelo>(ID); }
};

// Reads back each field of the positional bodies, so a field added, dropped or moved in the reader
// shows up as a shifted value.
TEST_F(Units, PositionalBodies)
{
    for (const char* id : {"MT_4_2", "SK_1"}) {
        CDB_Dromel* u = Unit(id);
        ASSERT_TRUE(u) << id;
        EXPECT_EQ(u->GetIPxx(), QStringLiteral("IP54"));
        // The "NO_ID" entry between the two supplies is skipped.
        ASSERT_EQ(u->GetPowerSupplyCount(), 2);
        // The names are joined with "; " in the order of the list, and the skipped entry leaves no
        // gap.
        EXPECT_EQ(u->GetPowerSupplyStr(), QStringLiteral("230 V; 400 V"));
        EXPECT_EQ(u->GetPowerSupplyIDPtr(1).ID, QStringLiteral("PS_400"));
        // Two supplies make 0 and 1 the valid indexes. One past the end and a negative index give
        // an empty reference instead of reading outside the list.
        EXPECT_TRUE(u->GetPowerSupplyIDPtr(2).ID.isEmpty());
        EXPECT_TRUE(u->GetPowerSupplyIDPtr(-1).ID.isEmpty());
        EXPECT_EQ(u->GetFrequencyIDPtr().ID, QStringLiteral("FREQ_50"));
        EXPECT_DOUBLE_EQ(u->m_dPower, 750);
        EXPECT_DOUBLE_EQ(u->m_dSoundPressureLevel, 55);
        EXPECT_EQ(u->m_iNbrPumpCompressor, 2);
        EXPECT_TRUE(u->GetPumpCompressCurveIDPtr().MP);
        EXPECT_DOUBLE_EQ(u->m_dAccuracy, 20000);
        // The body says #PM_A here, so this also checks that named constants are resolved in
        // positional fields.
        EXPECT_EQ(u->m_iInstallationLayout, 1);
        EXPECT_DOUBLE_EQ(u->m_dHeight, 1.1);
        EXPECT_DOUBLE_EQ(u->m_dWidth, 0.6);
        EXPECT_DOUBLE_EQ(u->m_dDepth, 0.5);
        EXPECT_DOUBLE_EQ(u->m_dWeight, 80);
        // #PM_FN stands for 7, so #PM_FN|8|16 gives 31, bits 0 to 4. The count below is 4 because
        // bit 4 is left out of it.
        EXPECT_EQ(u->m_iFunctions, 7 | 8 | 16);
        // Only bits 0 to 3 are functions.
        EXPECT_EQ(u->GetNbrOfFunctions(), 4);
        EXPECT_EQ(u->m_iDromelVariant, 4);
        EXPECT_DOUBLE_EQ(u->m_dTmaxWaterMakeUp, 70);
        EXPECT_TRUE(u->GetBrumoIDPtr().MP);
        // NO_ID is kept as the ID but leads to no object, and the cross check accepts that.
        EXPECT_TRUE(IsNoID(u->GetBufferVesselIDPtr().ID));
        EXPECT_FALSE(u->GetBufferVesselIDPtr().MP);
        EXPECT_TRUE(u->GetWaterTreatmentCombIDPtr().MP);
        EXPECT_TRUE(u->CrossCheck()) << id;
    }
    CDB_DromelBrumoSkelo* s = Skelo("SK_1");
    EXPECT_DOUBLE_EQ(s->m_dSystemVolume, 2.5);
    // One line, 100000\600000, fills both ends of the range.
    EXPECT_DOUBLE_EQ(s->m_dWorkingPressRangeMin, 100000);
    EXPECT_DOUBLE_EQ(s->m_dWorkingPressRangeMax, 600000);
    EXPECT_DOUBLE_EQ(s->m_dFlowWaterMakeUp, 0.0003);
    EXPECT_DOUBLE_EQ(s->m_dKvs, 1.6);
    EXPECT_TRUE(s->IsRefillable());
    EXPECT_TRUE(s->GetRefillGroupIDPtr().MP);

    CDB_DromelBrumoSkelo* inh = Skelo("SK_2");
    ASSERT_TRUE(inh);
    EXPECT_EQ(inh->GetReference(), QStringLiteral("SK-2"));
    EXPECT_DOUBLE_EQ(inh->m_dPower, 1100);
    EXPECT_DOUBLE_EQ(inh->m_dSystemVolume, 4);
    EXPECT_DOUBLE_EQ(inh->m_dWorkingPressRangeMax, 800000);
    // Kvs and the power supplies have no key line in SK_2, so they must arrive from SK_1.
    EXPECT_DOUBLE_EQ(inh->m_dKvs, 1.6);
    EXPECT_EQ(inh->GetPowerSupplyCount(), 2);
    // SK_2 switches refilling off and clears the group in the same body; changing just one of the
    // two would fail this check.
    EXPECT_TRUE(inh->CrossCheck());
}

// A key line is accepted or refused according to the class named in front of the key, and a
// refused line must leave the unit unchanged.
TEST_F(Units, KeyLines)
{
    CDB_DromelBrumoSkelo* s = Skelo("SK_1");
    struct Case {
        const char* line;
        // The expected return value of SetKeyValue.
        bool taken;
    };
    // The lines run in order on the same unit, so the values checked after the loop are those of
    // the last accepted line for each key. A bare "::" means the object's own class, which is why
    // "::Kvs" is taken and "::Power" is not.
    const Case cases[] = {
        {"CDB_Dromel::IPxx=\"IP55\"", true},
        {"CDB_Dromel::IPxx=IPX4DLONGER", true},
        {"CDB_Dromel::Power=900", true},
        {"CDB_Product::Price=15", true},
        {"::Kvs=2.5", true},
        // A key of the base level under this level's name is not this level's.
        {"CDB_DromelBrumoSkelo::Power=1", false},
        {"::Power=1", false},
        // A range needs both ends.
        {"::WorkingPressRange=300000", false},
        {"::WorkingPressRange=a\\b", false},
        {"CDB_Dromel::Unknown=1", false},
    };
    for (const Case& c : cases) {
        QString line = QString::fromLatin1(c.line);
        EXPECT_EQ(s->SetKeyValue(line), c.taken) << c.line;
    }
    // The longer text replaced IP55 but was cut to seven characters.
    EXPECT_EQ(s->GetIPxx(), QStringLiteral("IPX4DLO"));
    // Still 900: neither refused Power line got through to the base class.
    EXPECT_DOUBLE_EQ(s->m_dPower, 900);
    EXPECT_DOUBLE_EQ(s->GetPrice(), 15);
    EXPECT_DOUBLE_EQ(s->m_dKvs, 2.5);
    // The line with 300000 alone was refused as a whole, so not even the lower end moved.
    EXPECT_DOUBLE_EQ(s->m_dWorkingPressRangeMin, 100000);
    EXPECT_DOUBLE_EQ(s->m_dWorkingPressRangeMax, 600000);

    CDB_Dromel* u = Unit("MT_4_2");
    // The stray quote in the middle is dropped along with the outer ones. On this unit "::" means
    // CDB_Dromel, so the short form reaches IPxx.
    QString ip = QStringLiteral("::IPxx=\"IP\"44\"");
    EXPECT_TRUE(u->SetKeyValue(ip));
    EXPECT_EQ(u->GetIPxx(), QStringLiteral("IP44"));
    // NO_ID empties the list instead of adding an entry, and the text for no supplies is a dash.
    QString none = QStringLiteral("CDB_Dromel::PowerSupplyIDs=NO_ID");
    EXPECT_TRUE(u->SetKeyValue(none));
    EXPECT_EQ(u->GetPowerSupplyCount(), 0);
    EXPECT_EQ(u->GetPowerSupplyStr(), QStringLiteral("-"));
    // An ID that cannot be found also shows as a dash, but unlike NO_ID it makes the cross check
    // fail.
    QString missing = QStringLiteral("CDB_Dromel::PowerSupplyIDs=PS_GONE");
    EXPECT_TRUE(u->SetKeyValue(missing));
    EXPECT_EQ(u->GetPowerSupplyStr(), QStringLiteral("-"));
    EXPECT_FALSE(u->CrossCheck());
}

// The code is derived from the type ID, so one unit can be taken through the types by changing
// that ID.
TEST_F(Units, TypeCodes)
{
    CDB_Dromel* u = Unit("MT_4_2");
    struct Case {
        const char* type;
        int code;
    };
    // The known types have separate bits from 2 to 32. Everything else gives 1: the comparison is
    // case-sensitive and needs the whole ID, so DROMELTYPE_MELTIRO without its suffix is not
    // recognised.
    const Case cases[] = {
        {"DROMELTYPE_DRAVANO", 2}, {"DROMELTYPE_MELTIRO_T", 4}, {"DROMELTYPE_MELTIRO_MQ", 8},
        {"DROMELTYPE_SKELO", 16},  {"DROMELTYPE_BRUMO", 32},    {"DROMELTYPE_MELTIRO", 1},
        {"dromeltype_brumo", 1},   {"", 1},
    };
    for (const Case& c : cases) {
        u->SetTypeID(QString::fromLatin1(c.type));
        EXPECT_EQ(u->GetDromelType(), c.code) << c.type;
    }
}

// Walks the sizing rules at their limits. The type picks the rule; after that either the power or
// the unit's ID, height and pipe length decide.
TEST_F(Units, ExpansionPipeSize)
{
    struct Case {
        const char* ID;
        const char* type;
        bool cooling;
        double power, height, length;
        const char* size; // "" for none
    };
    // Power limits are inclusive: for heating, 1'000'000 still gives DN_20 and one more gives
    // DN_25. Height limits work the other way round, with the limit itself in the smaller size:
    // MT_4_2 with 10 m of pipe needs DN_50 at 19.9 but DN_40 at 20. With a longer pipe the same
    // unit changes over at 25. The third row has a large height and length to show that compressor
    // units ignore both.
    const Case cases[] = {
        // Compressor units: the power alone, with its own bounds for cooling.
        {"CU_A", "DROMELTYPE_DRAVANO", false, 1'600'000, 0, 10, "DN_25"},
        {"CU_A", "DROMELTYPE_DRAVANO", true, 1'600'000, 0, 10, "DN_20"},
        {"CU_A", "DROMELTYPE_DRAVANO", false, 1'000'000, 90, 30, "DN_20"},
        {"CU_A", "DROMELTYPE_DRAVANO", false, 1'000'001, 0, 10, "DN_25"},
        {"CU_A", "DROMELTYPE_DRAVANO", false, 15'000'000, 0, 10, "DN_80"},
        {"CU_A", "DROMELTYPE_DRAVANO", false, 15'000'001, 0, 10, "DN_100"},
        {"CU_A", "DROMELTYPE_DRAVANO", true, 24'600'001, 0, 10, "DN_100"},
        {"CU_A", "DROMELTYPE_DRAVANO", true, 9'600'000, 0, 10, "DN_50"},
        // Pump units by their ID: up to 10 m of pipe a "_1" anywhere comes first.
        {"MT_10_1", "DROMELTYPE_MELTIRO_T", false, 0, 60, 10, "DN_32"},
        {"MT_10_1", "DROMELTYPE_MELTIRO_T", false, 0, 44.9, 30, "DN_40"},
        {"MT_10_1", "DROMELTYPE_MELTIRO_T", false, 0, 45, 30, "DN_32"},
        {"MT_10_2", "DROMELTYPE_MELTIRO_T", false, 0, 49, 10, "DN_32"},
        {"MT_4_2", "DROMELTYPE_MELTIRO_T", false, 0, 19.9, 10, "DN_50"},
        {"MT_4_2", "DROMELTYPE_MELTIRO_T", false, 0, 20, 10, "DN_40"},
        {"MT_4_2", "DROMELTYPE_MELTIRO_T", false, 0, 24, 10.5, "DN_50"},
        {"MT_4_2", "DROMELTYPE_MELTIRO_T", false, 0, 25, 10.5, "DN_40"},
        {"MT_8_2", "DROMELTYPE_MELTIRO_T", false, 0, 47, 30, "DN_50"},
        {"MT_6_1", "DROMELTYPE_MELTIRO_T", false, 0, 24, 30, "DN_40"},
        {"MT_4_1", "DROMELTYPE_MELTIRO_T", false, 0, 99, 30, "DN_32"},
        {"MELTIRO_MRW", "DROMELTYPE_MELTIRO_T", false, 0, 0, 10, "DN_50"},
        {"MELTIRO_MRW", "DROMELTYPE_MELTIRO_T", false, 0, 0, 30, "DN_65"},
        {"MT_6_3", "DROMELTYPE_MELTIRO_T", false, 0, 0, 30, ""},
        // Two-pump units: "0_2" before "1_2" before "2_2".
        {"MQ_10_2", "DROMELTYPE_MELTIRO_MQ", false, 0, 0, 10, "DN_50"},
        {"MQ_10_2", "DROMELTYPE_MELTIRO_MQ", false, 0, 0, 30, "DN_65"},
        {"MQ_11_2", "DROMELTYPE_MELTIRO_MQ", false, 0, 0, 10, "DN_65"},
        {"MQ_12_2", "DROMELTYPE_MELTIRO_MQ", false, 0, 0, 30, "DN_100"},
        {"MQ_3", "DROMELTYPE_MELTIRO_MQ", false, 0, 0, 30, ""},
        // Other kinds have no rule.
        {"MT_4_2_B", "DROMELTYPE_BRUMO", false, 1e6, 10, 10, ""},
        {"MT_4_2_C", "UNKNOWN", false, 1e6, 10, 10, ""},
    };
    for (const Case& c : cases) {
        // The ID is part of the rule, so units the fixture lacks are created under the ID in the
        // table. The same ID returns in later rows, where the existing unit is used again.
        CDB_Dromel* u = Unit(c.ID);
        if (!u)
            u = MakeProduct<CDB_Dromel>("CDB_Dromel", c.ID);
        ASSERT_TRUE(u) << c.ID;
        // Set for every row, since a reused unit would otherwise keep the type of an earlier one,
        // and the type selects the rule.
        u->SetTypeID(QString::fromLatin1(c.type));
        const IDPTR size = u->GetConnectionSizeIDPtr(c.cooling, c.power, c.height, c.length);
        EXPECT_EQ(size.ID, QString::fromLatin1(c.size)) << c.ID << " " << c.power << " " << c.height << " " << c.length;
        // A named size must also lead to an object in the database, and a row without a size must
        // not.
        EXPECT_EQ(size.MP != nullptr, *c.size != 0) << c.ID;
    }
    // A size the product database lacks gives no reference.
    IDPTR dn100 = db.Get(QStringLiteral("DN_100"));
    ASSERT_TRUE(db.DeleteObject(dn100, true));
    // CU_A still has the compressor type from the table, and 2e7 lies above the 15'000'000 limit,
    // so the rule asks for the deleted DN_100. The caller gets an empty reference instead of an ID
    // without an object.
    EXPECT_TRUE(Unit("CU_A")->GetConnectionSizeIDPtr(false, 2e7, 0, 10).ID.isEmpty());
}

// Works through missing numbers, references of the wrong class and the refill pair, keeping the
// rest of the unit valid so that one cause is tested at a time.
TEST_F(Units, CrossChecks)
{
    // Without a pump count or a power a unit fails; the sound level and accuracy are free.
    auto* fresh = MakeProduct<CDB_Dromel>("CDB_Dromel", "FRESH");
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->CrossCheck());
    // Zero counts as a stated value, not a missing one. The power is still unset here, so the
    // check goes on failing until that is given too.
    fresh->m_iNbrPumpCompressor = 0;
    fresh->m_dHeight = fresh->m_dWidth = fresh->m_dDepth = fresh->m_dWeight = 0;
    EXPECT_FALSE(fresh->CrossCheck());
    fresh->m_dPower = 0;
    EXPECT_TRUE(fresh->CrossCheck());
    // Three pumps are refused; 0, 1 and 2 pass elsewhere in these tests.
    fresh->m_iNbrPumpCompressor = 3;
    EXPECT_FALSE(fresh->CrossCheck());
    fresh->m_iNbrPumpCompressor = 2;

    // Holds the setter itself as a member pointer, so one loop can try any of the references.
    struct Case {
        void (CDB_Dromel::*set)(const QString&);
        const char* ID;
        bool ok;
    };
    // Most failing rows name an object that exists but has the wrong class; MISSING does not
    // exist. In the supply list the first entry is good and the second is not, so checking the
    // first alone would not be enough.
    const Case cases[] = {
        {&CDB_Dromel::SetFrequencyID, "CONN_PM", false},       {&CDB_Dromel::SetPumpCompressCurveID, "FREQ_50", false},
        {&CDB_Dromel::SetBrumoID, "REFILL_GRP", false},        {&CDB_Dromel::SetBufferVesselID, "MT_4_2", false},
        {&CDB_Dromel::SetWaterTreatmentCombID, "MISSING", false}, {&CDB_Dromel::SetPowerSupplyIDs, "PS_230\\CONN_PM", false},
        {&CDB_Dromel::SetPumpCompressCurveID, "CURVE_T", true}, {&CDB_Dromel::SetBufferVesselID, "NO_ID", true},
    };
    for (const Case& c : cases) {
        auto* u = MakeProduct<CDB_Dromel>("CDB_Dromel", "CHECK");
        ASSERT_TRUE(u);
        u->m_iNbrPumpCompressor = 1;
        // With all required numbers set to a valid 1, the reference set on the next line decides
        // the result.
        u->m_dPower = u->m_dHeight = u->m_dWidth = u->m_dDepth = u->m_dWeight = 1;
        (u->*c.set)(QString::fromLatin1(c.ID));
        EXPECT_EQ(u->CrossCheck(), c.ok) << c.ID;
        IDPTR ref = u->GetIDPtr();
        // Removes the unit so that the next row can create CHECK again without the reference of
        // this one.
        db.DeleteObject(ref, true);
    }

    // A refilling unit needs its refill group; only a refilling one may have it.
    CDB_DromelBrumoSkelo* s = Skelo("SK_1");
    struct Refill {
        int refillable;
        const char* group;
        bool ok;
    };
    // Flag and group have to agree. With the flag on, a real refill group is needed: NO_ID, an
    // empty ID and a table such as BRUMO_TAB all fail. With it off, naming the group is the
    // mistake.
    const Refill refills[] = {
        {1, "REFILL_GRP", true}, {1, "NO_ID", false}, {1, "", false},         {0, "NO_ID", true},
        {0, "", true},           {0, "REFILL_GRP", false}, {1, "BRUMO_TAB", false},
    };
    for (const Refill& r : refills) {
        s->m_iRefillable = r.refillable;
        s->SetRefillGroupID(QString::fromLatin1(r.group));
        EXPECT_EQ(s->CrossCheck(), r.ok) << r.refillable << " " << r.group;
    }
}

// The range is printed in the user's pressure unit without naming it, and a range missing either
// end is printed as a dash.
TEST_F(Units, WorkingPressureRangeText)
{
    CUnitDatabase& units = CreateUnitDB();
    // The call returns the index it replaces, which the last line needs to restore the
    // process-wide setting.
    const int previous = units.SetDefaultUnitIndex(PHYS_PRESSURE, 0);
    CDB_DromelBrumoSkelo* s = Skelo("SK_1");
    // The expected ends come from the same formatter, so the test holds for whatever unit index 0
    // is and for any decimal separator.
    const QString low = FormatPhysValue(PHYS_PRESSURE, 100000, false);
    const QString high = FormatPhysValue(PHYS_PRESSURE, 600000, false);
    EXPECT_EQ(s->GetWorkingPressRangeStr(), low + u'-' + high);
    EXPECT_FALSE(s->GetWorkingPressRangeStr().contains(units.GetDefaultUnitName(PHYS_PRESSURE)));
    s->m_dWorkingPressRangeMax = -1;
    EXPECT_EQ(s->GetWorkingPressRangeStr(), QStringLiteral("-"));
    // The upper end is restored before the lower one is cleared, so the second dash can only come
    // from the lower end.
    s->m_dWorkingPressRangeMax = 600000;
    s->m_dWorkingPressRangeMin = -1;
    EXPECT_EQ(s->GetWorkingPressRangeStr(), QStringLiteral("-"));
    units.SetDefaultUnitIndex(PHYS_PRESSURE, previous);
}

// Sends the fixture's units through the writer and reader, then feeds the reader records built by
// hand to reach old versions and damaged data that the writer does not produce.
TEST_F(Units, RecordsOfBothVersions)
{
    for (const char* id : {"MT_4_2", "SK_1"}) {
        auto* back = dynamic_cast<CDB_Dromel*>(BinaryRoundTrip(*Unit(id), copies));
        ASSERT_TRUE(back) << id;
        // SK_1 is handled through a base pointer here, so this shows that it comes back as the
        // derived class.
        EXPECT_EQ(back->GetClassName(), Unit(id)->GetClassName());
        EXPECT_EQ(back->GetIPxx(), QStringLiteral("IP54"));
        ASSERT_EQ(back->GetPowerSupplyCount(), 2);
        EXPECT_EQ(back->GetPowerSupplyIDPtr(0).ID, QStringLiteral("PS_230"));
        EXPECT_EQ(back->m_iNbrPumpCompressor, 2);
        EXPECT_DOUBLE_EQ(back->m_dAccuracy, 20000);
        EXPECT_DOUBLE_EQ(back->m_dWeight, 80);
        EXPECT_EQ(back->m_iFunctions, 31);
        EXPECT_DOUBLE_EQ(back->m_dTmaxWaterMakeUp, 70);
        EXPECT_EQ(back->GetPumpCompressCurveIDPtr().ID, QStringLiteral("CURVE_T"));
        EXPECT_EQ(back->GetWaterTreatmentCombIDPtr().ID, QStringLiteral("BRUMO_TAB"));
    }
    auto* sk = dynamic_cast<CDB_DromelBrumoSkelo*>(copies.Get(QStringLiteral("SK_1")).MP);
    ASSERT_TRUE(sk);
    EXPECT_DOUBLE_EQ(sk->m_dWorkingPressRangeMax, 600000);
    EXPECT_EQ(sk->m_iRefillable, 1);
    EXPECT_EQ(sk->GetRefillGroupIDPtr().ID, QStringLiteral("REFILL_GRP"));

    // Hand-built unit records: version 1 ends after the make-up water temperature.
    CDB_Dromel* u = Unit("MT_4_2");
    // Builds a unit record field by field. Version, IPxx, supply count and tail can be set
    // separately, so a record can be wrong in one chosen place.
    auto unit = [u](quint8 version, const QString& ipxx, qint32 supplies, bool tail) {
        CBinOStream out;
        out.WriteU8(version);
        // The qualified call writes only the product part; a virtual call would write a whole unit
        // record inside this one.
        u->CDB_Product::Write(out);
        out.WriteI32(1);
        for (double d : {400.0, 50.0, 10000.0, 1.0, 0.5, 0.4, 60.0})
            WriteBinDouble(out, d);
        WriteBinString(out, ipxx);
        WriteBinString(out, QStringLiteral("FREQ_50"));
        WriteBinString(out, QString());
        out.WriteI32(supplies);
        // Writes at most one supply ID, whatever the count claims. A count of 0x7FFFFFFF is thus
        // followed by a single entry, and a negative count by none.
        for (qint32 k = 0; k < qMin(supplies, 1); ++k)
            WriteBinString(out, QStringLiteral("PS_400"));
        out.WriteI32(2);
        out.WriteI32(3);
        out.WriteI32(0);
        WriteBinDouble(out, 65);
        // The three closing references exist only in version 2, so the caller has to pass tail to
        // match the version.
        if (tail)
            for (int k = 0; k < 3; ++k)
                WriteBinString(out, QStringLiteral("BRUMO_TAB"));
        return out.Data();
    };
    const QString cls = QStringLiteral("CDB_Dromel");
    auto* v1 = dynamic_cast<CDB_Dromel*>(ReadRecord(copies, cls, unit(1, QStringLiteral("IP44"), 1, false), QStringLiteral("U1")));
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->m_iNbrPumpCompressor, 1);
    // 400 is the first of the seven doubles and 60 the last, so together these two checks would
    // show a shift in the order.
    EXPECT_DOUBLE_EQ(v1->m_dPower, 400);
    EXPECT_DOUBLE_EQ(v1->m_dWeight, 60);
    EXPECT_EQ(v1->GetIPxx(), QStringLiteral("IP44"));
    EXPECT_EQ(v1->GetPowerSupplyIDPtr(0).ID, QStringLiteral("PS_400"));
    EXPECT_EQ(v1->m_iFunctions, 3);
    EXPECT_DOUBLE_EQ(v1->m_dTmaxWaterMakeUp, 65);
    // A version 1 record says nothing about this reference, so it stays empty rather than becoming
    // NO_ID.
    EXPECT_TRUE(v1->GetBrumoIDPtr().ID.isEmpty());
    EXPECT_TRUE(ReadRecord(copies, cls, unit(2, QStringLiteral("IP44"), 1, true), QStringLiteral("U2")));
    EXPECT_FALSE(ReadRecord(copies, cls, unit(3, QStringLiteral("IP44"), 1, true), QStringLiteral("U3")));
    EXPECT_FALSE(ReadRecord(copies, cls, unit(0, QStringLiteral("IP44"), 1, false), QStringLiteral("U0")));
    // Eight characters are one too many for IPxx. A key line would cut the text, but a record with
    // it is refused.
    EXPECT_FALSE(ReadRecord(copies, cls, unit(1, QStringLiteral("IP44XYZW"), 1, false), QStringLiteral("UI")));
    // Hostile supply counts are refused before anything is allocated.
    EXPECT_FALSE(ReadRecord(copies, cls, unit(1, QStringLiteral("IP44"), -1, false), QStringLiteral("UN")));
    EXPECT_FALSE(ReadRecord(copies, cls, unit(1, QStringLiteral("IP44"), 0x7FFFFFFF, false), QStringLiteral("UH")));

    // Degassing and make-up units: version 1 ends after Kvs.
    auto skelo = [&unit](quint8 version, bool tail) {
        CBinOStream out;
        out.WriteU8(version);
        // A derived record carries a complete unit record with its own version byte. The inner one
        // stays at 2 while the outer version varies, since the two are read independently.
        const QByteArray inner = unit(2, QStringLiteral("IP54"), 1, true);
        out.WriteBytes(inner.constData(), inner.size());
        // In order: system volume, lower and upper working pressure, make-up flow and Kvs.
        for (double d : {3.0, 1e5, 5e5, 2e-4, 1.2})
            WriteBinDouble(out, d);
        if (tail) {
            out.WriteI32(1);
            WriteBinString(out, QStringLiteral("REFILL_GRP"));
        }
        return out.Data();
    };
    const QString skcls = QStringLiteral("CDB_DromelBrumoSkelo");
    auto* s1 = dynamic_cast<CDB_DromelBrumoSkelo*>(ReadRecord(copies, skcls, skelo(1, false), QStringLiteral("S1")));
    ASSERT_TRUE(s1);
    EXPECT_DOUBLE_EQ(s1->m_dSystemVolume, 3);
    EXPECT_DOUBLE_EQ(s1->m_dWorkingPressRangeMax, 5e5);
    EXPECT_DOUBLE_EQ(s1->m_dKvs, 1.2);
    // Refilling off with an empty group is the pair the cross check accepts, so an old record does
    // not load as a contradiction.
    EXPECT_EQ(s1->m_iRefillable, 0);
    EXPECT_TRUE(s1->GetRefillGroupIDPtr().ID.isEmpty());
    auto* s2 = dynamic_cast<CDB_DromelBrumoSkelo*>(ReadRecord(copies, skcls, skelo(2, true), QStringLiteral("S2")));
    ASSERT_TRUE(s2);
    EXPECT_EQ(s2->GetRefillGroupIDPtr().ID, QStringLiteral("REFILL_GRP"));
    EXPECT_FALSE(ReadRecord(copies, skcls, skelo(3, true), QStringLiteral("S3")));
}

// Text output must carry inherited values too, and copying must respect the class of the target.
TEST_F(Units, TextRoundTripAndCopy)
{
    // SK_2 is chosen over SK_1 because much of its data came through inheritance, so the writer
    // has to give those values along with its own.
    for (const char* id : {"MT_4_2", "SK_2"}) {
        CDB_Dromel* u = Unit(id);
        auto* back = dynamic_cast<CDB_Dromel*>(TextRoundTrip(*u, copies));
        ASSERT_TRUE(back) << id;
        EXPECT_EQ(back->GetClassName(), u->GetClassName());
        EXPECT_EQ(back->GetReference(), u->GetReference());
        EXPECT_EQ(back->GetIPxx(), QStringLiteral("IP54"));
        ASSERT_EQ(back->GetPowerSupplyCount(), 2);
        EXPECT_EQ(back->GetPowerSupplyIDPtr(1).ID, QStringLiteral("PS_400"));
        // Compared with the source because the two units differ: 750 for MT_4_2, 1100 for SK_2.
        EXPECT_DOUBLE_EQ(back->m_dPower, u->m_dPower);
        EXPECT_EQ(back->m_iInstallationLayout, 1);
        EXPECT_EQ(back->m_iFunctions, 31);
        EXPECT_EQ(back->m_iDromelVariant, 4);
        EXPECT_EQ(back->GetPumpCompressCurveIDPtr().ID, QStringLiteral("CURVE_T"));
        // NO_ID survives the round trip and does not turn into an empty ID.
        EXPECT_TRUE(IsNoID(back->GetBufferVesselIDPtr().ID));
    }
    auto* sk = dynamic_cast<CDB_DromelBrumoSkelo*>(copies.Get(QStringLiteral("SK_2")).MP);
    ASSERT_TRUE(sk);
    EXPECT_DOUBLE_EQ(sk->m_dSystemVolume, 4);
    EXPECT_DOUBLE_EQ(sk->m_dWorkingPressRangeMin, 150000);
    EXPECT_DOUBLE_EQ(sk->m_dWorkingPressRangeMax, 800000);
    // SK_2 has no key line for this flow; the value came from SK_1, while the volume and range
    // above are its own.
    EXPECT_DOUBLE_EQ(sk->m_dFlowWaterMakeUp, 0.0003);
    EXPECT_EQ(sk->m_iRefillable, 0);
    EXPECT_TRUE(IsNoID(sk->GetRefillGroupIDPtr().ID));

    auto* copy = MakeProduct<CDB_DromelBrumoSkelo>("CDB_DromelBrumoSkelo", "SK_COPY");
    Skelo("SK_1")->Copy(copy);
    EXPECT_EQ(copy->GetPowerSupplyStr(), QStringLiteral("230 V; 400 V"));
    EXPECT_DOUBLE_EQ(copy->m_dWorkingPressRangeMax, 600000);
    EXPECT_TRUE(copy->GetRefillGroupIDPtr().MP);
    // A copy that lost a required number, a reference or the refill pair would fail here.
    EXPECT_TRUE(copy->CrossCheck());
    // A unit of another class takes no copy.
    auto* plain = MakeProduct<CDB_Dromel>("CDB_Dromel", "PLAIN");
    // The target is of the base class, so nothing is copied, not even the product and unit fields
    // that both classes share.
    Skelo("SK_1")->Copy(plain);
    EXPECT_TRUE(plain->GetReference().isEmpty());
    EXPECT_EQ(plain->GetPowerSupplyCount(), 0);
}

} // namespace
