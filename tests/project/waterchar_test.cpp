/*
 * Tests the fluid record CWaterChar, its stored-object wrapper CDS_WaterCharacteristic and their
 * path through binary records and project files. The fixture reads the shipped fluid tables into a
 * catalogue and publishes it through a global pointer, where a fluid looks up its characteristic
 * by additive ID. The tests compare computed properties with table values, check limits, then read
 * altered records to see which are recomputed, kept as a user fluid or refused. The catalogue must
 * be published before a catalogue fluid is updated or read, and the pointer is cleared again after
 * each fixture test.
 */
#include "project/waterchar.h"

#include "catalogue/controlprops.h"
#include "core/binstream.h"
#include "core/xmltab.h"
#include "project/projectfile.h"
#include "project_support.h"

#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The shipped fluids: ADDITIVE_TAB with water, the two glycols and the user's fluid, and their
// property tables.
class FluidTest : public ::testing::Test {
protected:
    // The ASSERTs stop a test before its body if the fluid file or the ethylene glycol table is
    // absent, so later mismatches point at the calculation and not at missing data.
    void SetUp() override
    {
        RegisterProjectClasses();
        catalogue.Init();
        const QString fluids = ReadFile(TV_CATALOGUE_MASTER("Keldb/20-fluids.txt"));
        ASSERT_FALSE(fluids.isEmpty());
        ReadMain(catalogue, fluids);
        ASSERT_TRUE(catalogue.Get(QStringLiteral("ETHYL_GLYC_CHAR")).MP);
        // The global pointer refers to a member of this fixture, so it is valid only while the
        // test object lives; TearDown clears it before the member is destroyed.
        SetCatalogueDatabase(&catalogue);
    }
    void TearDown() override { SetCatalogueDatabase(nullptr); }

    // Both IDs must be set before the update, because the additive determines which table the
    // update uses. Many expectations use the result as the reference for "what the current table
    // gives" at that concentration and temperature.
    static CWaterChar Glycol(double concentration, double temperature = 20)
    {
        CWaterChar wc;
        wc.SetAdditFamID(QStringLiteral("GLYCOL_ADDIT"));
        wc.SetAdditID(QStringLiteral("ETHYL_GLYC"));
        EXPECT_TRUE(wc.UpdateFluidProps(temperature, concentration));
        return wc;
    }
    // Sets only IDs, density and viscosity, so the temperature, specific heat and other fields
    // keep the defaults of a new CWaterChar. No update is called, since this fluid has no table.
    static CWaterChar UserFluid(double density, double kinVisc)
    {
        CWaterChar wc;
        wc.SetAdditFamID(QStringLiteral("OTHER_ADDIT"));
        wc.SetAdditID(QStringLiteral("OTHER_FLUID"));
        wc.SetDens(density);
        wc.SetKinVisc(kinVisc);
        return wc;
    }
    // Returns the bytes of a standalone record, version byte first. Tests cut and patch them to
    // build older, damaged or unknown records.
    static QByteArray Record(const CWaterChar& wc)
    {
        CBinOStream out;
        wc.Write(out);
        return out.Data();
    }

    // Each test gets its own fixture object and so a freshly read catalogue; a test may delete
    // additives from it without affecting the others.
    CDataBase catalogue;
};

// The properties the record holds, for comparing a record with what it was.
struct Props {
    double temp, pc, dens, visc, cp, tfreez;
    static Props Of(const CWaterChar& wc)
    {
        return {wc.GetTemp(), wc.GetPcWeight(), wc.GetDens(), wc.GetKinVisc(), wc.GetSpecifHeat(), wc.GetTfreez()};
    }
    // Compares the doubles exactly, without tolerance. IDs and the specific-heat-known flag are
    // not part of Props, so tests check those separately or use IsEqual.
    bool operator==(const Props&) const = default;
};
} // namespace

// Runs without the fixture: defaults, setters, comparison and copying need no catalogue.
TEST(CWaterChar, ComparesExactlyWithOrWithoutTemperature)
{
    const CWaterChar a;
    CWaterChar b;
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsDifferent(b));
    EXPECT_EQ(a.GetAdditFamID(), QStringLiteral("WATER_ADDIT"));
    EXPECT_EQ(a.GetAdditID(), QStringLiteral("WATER"));
    EXPECT_EQ(Props::Of(a), (Props{20.0, 0.0, 998.2, 1.004e-6, 4182.0, 0.0}));
    EXPECT_FALSE(a.IsSpecifHeatKnown());

    // The temperature alone: stored without recomputing, and left out on request.
    EXPECT_FALSE(b.SetTemp(20.0));
    // The setter reports whether the value changed: storing the default 20 again gave false, 60
    // gives true.
    EXPECT_TRUE(b.SetTemp(60.0));
    EXPECT_EQ(b.GetDens(), 998.2);
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(a.IsDifferent(b));
    EXPECT_TRUE(a.IsEqual(b, false));
    // Leaving the temperature out of the comparison must not alter either operand, so both still
    // hold their own values, 20 and 60.
    EXPECT_EQ(a.GetTemp(), 20.0);
    EXPECT_EQ(b.GetTemp(), 60.0);

    // Every other field counts, with or without temperature; IDs case-sensitively.
    const std::function<void(CWaterChar&)> changes[] = {
        [](CWaterChar& w) { w.SetAdditFamID(QStringLiteral("water_addit")); },
        [](CWaterChar& w) { w.SetAdditID(QStringLiteral("Water")); },
        [](CWaterChar& w) { w.SetPcWeight(1); },
        [](CWaterChar& w) { w.SetDens(998.3); },
        [](CWaterChar& w) { w.SetKinVisc(1.005e-6); },
        [](CWaterChar& w) { w.SetSpecifHeat(4183); },
        [](CWaterChar& w) { w.SetTfreez(-1); },
        [](CWaterChar& w) { w.SetSpecifHeatKnown(true); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        CWaterChar c;
        // Each entry alters a single field of a default fluid, so a failing index names the field
        // that the comparison or the copy misses.
        changes[i](c);
        EXPECT_FALSE(a.IsEqual(c)) << i;
        EXPECT_FALSE(a.IsEqual(c, false)) << i;
        CWaterChar copy;
        // The copy starts at 5 while c is at 20, so the full comparison below passes only if Copy
        // also transfers the temperature.
        copy.SetTemp(5);
        EXPECT_TRUE(copy.Copy(c).IsEqual(c)) << i;
    }

    // IDs never hold more than 23 characters.
    CWaterChar longIDs;
    longIDs.SetAdditFamID(QString(30, u'F'));
    // 24 characters is the shortest ID that must be cut, and 30 is well past the limit; both end
    // up with 23.
    longIDs.SetAdditID(QString(24, u'A'));
    EXPECT_EQ(longIDs.GetAdditFamID(), QString(23, u'F'));
    EXPECT_EQ(CWaterChar().Copy(longIDs).GetAdditID(), QString(23, u'A'));
}

TEST_F(FluidTest, ShippedWaterGivesItsTableValues)
{
    CWaterChar water;
    ASSERT_TRUE(water.GetAdditChar());
    EXPECT_EQ(water.GetAdditChar()->GetID(), QStringLiteral("WATER_CHAR"));
    ASSERT_TRUE(water.UpdateFluidProps(20.0));
    // The default density is 998.2 and the default viscosity 1.004e-6, so these slightly different
    // table values prove that the update replaced the defaults.
    EXPECT_NEAR(water.GetDens(), 998.206, 1e-9);
    EXPECT_NEAR(water.GetKinVisc(), 1.003e-6, 1e-18);
    EXPECT_NEAR(water.GetSpecifHeat(), 4184.8, 1e-9);
    EXPECT_EQ(water.GetTfreez(), 0.0);

    // (rho(10) - rho(80)) / rho(80), whichever temperature comes first.
    const double expansion = (999.702 - 971.803) / 971.803;
    // With the table densities, 27.899 / 971.803 gives about 0.0287. The divisor is the density at
    // the warmer temperature in both argument orders, which keeps the result positive.
    EXPECT_NEAR(water.GetExpansionCoeff(10, 80), expansion, 1e-12);
    EXPECT_NEAR(water.GetExpansionCoeff(80, 10), expansion, 1e-12);
    EXPECT_NEAR(expansion, 0.02871, 5e-6);
    EXPECT_EQ(water.GetExpansionCoeff(10, 200), 0.0); // above the table: no real value there

    // The result is the pressure above that of boiling at 100 °C, not the absolute one: 198665 -
    // 101418 = 97247. At 100 °C and below it is 0.
    EXPECT_NEAR(water.GetVapourPressure(120), 198665.0 - 101418.0, 1e-6);
    EXPECT_EQ(water.GetVapourPressure(99.9), 0.0);
    EXPECT_EQ(water.GetVapourPressure(100), 0.0);
    const CWaterChar glycol = Glycol(30);
    EXPECT_EQ(glycol.GetVapourPressure(100), 0.0);

    // Without a characteristic there is nothing to compute.
    const CWaterChar user = UserFluid(1100, 3e-6);
    EXPECT_EQ(user.GetExpansionCoeff(10, 80), 0.0);
    EXPECT_EQ(user.GetVapourPressure(120), 0.0);
    // The characteristic is looked up through the global catalogue on request, so a fluid that
    // computed a moment ago loses its table as soon as the catalogue is withdrawn.
    SetCatalogueDatabase(nullptr);
    EXPECT_EQ(water.GetAdditChar(), nullptr);
    EXPECT_EQ(water.GetExpansionCoeff(10, 80), 0.0);
}

TEST_F(FluidTest, CatalogueFluidsRecomputeAndTheUserFluidNever)
{
    CWaterChar glycol = Glycol(30);
    EXPECT_EQ(Props::Of(glycol), (Props{20.0, 30.0, 1039.09, 1.973e-6, 3708.0, -14.1}));

    // A concentration the table lacks gives no properties: the previous ones stay (a zero
    // density would make every pressure drop 0).
    EXPECT_FALSE(glycol.UpdateFluidProps(25, 70));
    EXPECT_EQ(Props::Of(glycol), (Props{20.0, 30.0, 1039.09, 1.973e-6, 3708.0, -14.1}));
    EXPECT_FALSE(glycol.ComputeFromAdditChar(nullptr, 25, 30));
    // -1 keeps the stored concentration.
    ASSERT_TRUE(glycol.UpdateFluidProps(40, -1.0));
    EXPECT_EQ(glycol.GetPcWeight(), 30.0);
    EXPECT_NEAR(glycol.GetDens(), 1028.89, 1e-9);

    CWaterChar user = UserFluid(1100, 3e-6);
    const Props before = Props::Of(user);
    EXPECT_EQ(user.GetAdditChar(), nullptr);
    // For the user fluid the refusal covers the arguments too: neither 60 °C nor 30 % is stored,
    // as the snapshot comparison shows.
    EXPECT_FALSE(user.UpdateFluidProps(60, 30));
    EXPECT_EQ(Props::Of(user), before);
    double t = -40;
    // Without a table there are no limits to apply, so even -40 gives code 0 and t is not clamped.
    EXPECT_EQ(user.CheckTemperature(t), 0);
    EXPECT_EQ(t, -40.0);

    // The additive's first ID text names the characteristic; an additive without one, or gone
    // from the catalogue, has none.
    for (const char* additive : {"OTHER_FLUID", "GONE_GLYC", ""}) {
        CWaterChar wc;
        wc.SetAdditFamID(QStringLiteral("GLYCOL_ADDIT"));
        wc.SetAdditID(QString::fromLatin1(additive));
        // The family alone is not enough to find a table: it is valid in all these cases, yet the
        // lookup gives null and the update below is refused.
        EXPECT_EQ(wc.GetAdditChar(), nullptr) << additive;
        EXPECT_FALSE(wc.UpdateFluidProps(20, 30)) << additive;
    }
}

// CheckTemperature returns a code and corrects its arguments in place. It stops at the first limit
// broken: freezing point, then table maximum, then concentration. The fluid itself is not changed,
// being const.
TEST_F(FluidTest, CheckTemperatureReportsAndClampsTheLimits)
{
    const struct {
        double temperature;
        double concentration; // < 0: none given
        int code;
        double temperatureAfter, concentrationAfter;
    } cases[] = {
        {20, -1, 1, 20, -1},     // within the table
        {-20, -1, 2, -14.1, -1}, // below the freezing point of 30 %
        {-20, 70, 2, -14.1, 70}, // the freezing point decides before the table
        {130, -1, 3, 120, -1},   // above the table
        {20, 70, 4, 20, 60},     // concentration above the table
        {20, 40, 1, 20, 40},
    };
    const CWaterChar glycol = Glycol(30);
    for (const auto& c : cases) {
        double t = c.temperature, pc = c.concentration;
        // A negative concentration in the table stands for a null pointer, meaning the caller has
        // none to check. In the row with 70 % at -20 °C the code is 2 and 70 stays unclamped,
        // because the temperature limit ended the check first.
        EXPECT_EQ(glycol.CheckTemperature(t, pc < 0 ? nullptr : &pc), c.code) << c.temperature << " " << c.concentration;
        EXPECT_DOUBLE_EQ(t, c.temperatureAfter) << c.temperature;
        EXPECT_EQ(pc, c.concentrationAfter) << c.temperature;
    }
    // Below the table but above a lower freezing point than the table's: nothing to say.
    CWaterChar cold = glycol;
    // The freezing limit comes from the stored field, not from the table: with -100 stored, -60
    // passes that test and only lies below the table, which gives code 0 and no clamping.
    cold.SetTfreez(-100);
    double t = -60;
    EXPECT_EQ(cold.CheckTemperature(t), 0);
    EXPECT_EQ(t, -60.0);
}

TEST_F(FluidTest, RecordReadsRecomputeKnownFluidsAndKeepOthersAsTheUsers)
{
    // A glycol record with stale properties is brought to the current table.
    CWaterChar stale = Glycol(30);
    stale.SetDens(1000);
    stale.SetKinVisc(1e-6);
    // This flag is not computed from the table, so it must survive the read even though density
    // and viscosity are replaced: 1000 becomes 1039.09 and 1e-6 becomes 1.973e-6.
    stale.SetSpecifHeatKnown(true);
    const QByteArray rec = Record(stale);
    EXPECT_EQ(quint8(rec[0]), CWaterChar::kVersion);
    CWaterChar read;
    CBinIStream in(rec);
    ASSERT_TRUE(read.Read(in));
    // The read must consume exactly its own bytes, since the same record is also embedded in
    // larger ones.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Props::Of(read), Props::Of(Glycol(30)));
    EXPECT_TRUE(read.IsSpecifHeatKnown());
    EXPECT_EQ(read.GetAdditID(), QStringLiteral("ETHYL_GLYC"));

    // An additive gone from the catalogue: the user's fluid with the stored values.
    CWaterChar gone = stale;
    gone.SetAdditID(QStringLiteral("GONE_GLYC"));
    CBinIStream goneIn(Record(gone));
    // The target still holds the glycol of the previous read, so the checks also show that the old
    // IDs and properties are overwritten.
    ASSERT_TRUE(read.Read(goneIn));
    EXPECT_EQ(read.GetAdditFamID(), QStringLiteral("OTHER_ADDIT"));
    EXPECT_EQ(read.GetAdditID(), QStringLiteral("OTHER_FLUID"));
    EXPECT_EQ(Props::Of(read), Props::Of(gone));

    // A user fluid reads as it was written.
    const CWaterChar user = UserFluid(1100, 3e-6);
    CBinIStream userIn(Record(user));
    ASSERT_TRUE(read.Read(userIn));
    // The previous record left the specific-heat-known flag set and this one has it clear; IsEqual
    // covers the flag, so a read that only ever set it would fail here.
    EXPECT_TRUE(read.IsEqual(user));

    // Bad records fail and leave the target as it was.
    const CWaterChar target = Glycol(20);
    CBinOStream longID;
    longID.WriteU8(1);
    // 24 characters is one more than an ID may hold. A setter cuts such text, but a record
    // containing it is refused.
    WriteBinString(longID, QString(24, u'G'));
    QByteArray v0 = rec, v2 = rec;
    v0[0] = 0;
    v2[0] = 2;
    // The last record joins the overlong family to the rest of a good one. Its offset skips the
    // version byte, 4 bytes of length and the 12 characters of GLYCOL_ADDIT at two bytes each. The
    // record short by one byte fails only at its end, after the other fields have been read, so
    // Read may not touch the target before everything has succeeded.
    for (const QByteArray& bad : {v0, v2, rec.left(rec.size() - 1), longID.Data() + rec.mid(1 + 4 + 24)}) {
        // The target has 20 % and the records 30 %, so a field taken over from a failed read would
        // show.
        CWaterChar t = target;
        CBinIStream badIn(bad);
        EXPECT_FALSE(t.Read(badIn));
        EXPECT_TRUE(t.IsEqual(target));
    }
    // The record of a version-1 stored fluid, without version byte.
    CWaterChar t;
    CBinIStream known(rec.mid(1));
    // The second argument tells Read that the version byte is absent, so the first byte already
    // belongs to the family ID.
    ASSERT_TRUE(t.Read(known, true));
    EXPECT_EQ(Props::Of(t), Props::Of(Glycol(30)));
}

TEST_F(FluidTest, StoredFluidVersionsAndRegistration)
{
    CDataBase db;
    db.Init();
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDS_WaterCharacteristic"), QStringLiteral("PARAM_WC")));
    auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(ref.MP);
    ASSERT_TRUE(wc);
    EXPECT_EQ(wc->GetClassName(), QStringLiteral("CDS_WaterCharacteristic"));
    EXPECT_TRUE(wc->GetpWC()->IsEqual(CWaterChar()));
    wc->SetAdditFamID(QStringLiteral("GLYCOL_ADDIT"));
    wc->SetAdditID(QStringLiteral("ETHYL_GLYC"));
    // 10 °C and 20 % differ from the defaults, so a case that silently kept a new object's fluid
    // could not pass the comparison below.
    ASSERT_TRUE(wc->UpdateFluidProps(10, 20));
    EXPECT_EQ(wc->GetAdditChar(), wc->GetpWC()->GetAdditChar());

    CBinOStream out;
    wc->Write(out);
    const QByteArray v2 = out.Data();
    ASSERT_EQ(quint8(v2[0]), 2);
    CBinOStream embedded;
    wc->GetpWC()->Write(embedded);
    const QByteArray fluid = embedded.Data();
    // A stored fluid of version 2 ends with a complete CWaterChar record, including that record's
    // own version byte. The altered records below rely on this layout.
    ASSERT_TRUE(v2.endsWith(fluid));
    const QByteArray head = v2.left(v2.size() - fluid.size());

    // Version 1 differs by lacking the embedded version byte: the same head, the fluid from its
    // second byte on, and 1 as the outer version.
    QByteArray v1 = head + fluid.mid(1);
    v1[0] = 1;
    QByteArray v3 = v2;
    v3[0] = 3;
    QByteArray badFluid = v2;
    // head.size() is the index of the embedded version byte. The outer version stays valid, so the
    // failure must be passed up from the inner read.
    badFluid[head.size()] = 2; // the embedded record of an unknown version
    const struct {
        const char* name;
        QByteArray bytes;
        bool reads;
    } cases[] = {{"v2", v2, true},           {"v1", v1, true},          {"v3", v3, false},
                 {"v0", QByteArray(1, '\0') + v2.mid(1), false}, {"bad fluid", badFluid, false}, {"short", v2.left(v2.size() - 3), false}};
    for (const auto& c : cases) {
        IDPTR r;
        ASSERT_TRUE(db.CreateObject(r, QStringLiteral("CDS_WaterCharacteristic"), QString::fromLatin1(c.name)));
        CBinIStream in(c.bytes);
        EXPECT_EQ(r.MP->Read(in), c.reads) << c.name;
        if (c.reads) {
            EXPECT_TRUE(in.AtEnd()) << c.name;
            // Exact equality holds although the read recomputes the properties, because the same
            // catalogue, temperature and concentration give the same values again.
            EXPECT_TRUE(static_cast<CDS_WaterCharacteristic*>(r.MP)->GetpWC()->IsEqual(*wc->GetpWC())) << c.name;
        }
    }

    // Fluid objects are not copied as objects.
    IDPTR other;
    ASSERT_TRUE(db.CreateObject(other, QStringLiteral("CDS_WaterCharacteristic"), QStringLiteral("PROJ_WC")));
    // The target must keep its default fluid; code that wants the values has to copy the
    // CWaterChar inside.
    wc->Copy(other.MP);
    EXPECT_TRUE(static_cast<CDS_WaterCharacteristic*>(other.MP)->GetpWC()->IsEqual(CWaterChar()));
}

TEST_F(FluidTest, StoredFluidSettersMarkOnlyChanges)
{
    CDataBase db;
    db.Init();
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDS_WaterCharacteristic"), QStringLiteral("PARAM_WC")));
    auto* wc = static_cast<CDS_WaterCharacteristic*>(ref.MP);
    const CWaterChar defaults;
    // Each setter is called with 0 for its default and with value for a real change. Concentration
    // and freezing point pass v straight on because their default is 0 itself.
    const struct {
        const char* name;
        std::function<void(double)> set; // stores the value, or the default for 0
        double value;
    } setters[] = {
        {"family", [&](double v) { wc->SetAdditFamID(v ? QStringLiteral("GLYCOL_ADDIT") : defaults.GetAdditFamID()); }, 1},
        {"additive", [&](double v) { wc->SetAdditID(v ? QStringLiteral("ETHYL_GLYC") : defaults.GetAdditID()); }, 1},
        {"temperature", [&](double v) { wc->SetTemp(v ? v : defaults.GetTemp()); }, 60},
        {"concentration", [&](double v) { wc->SetPcWeight(v); }, 30},
        {"density", [&](double v) { wc->SetDens(v ? v : defaults.GetDens()); }, 1050},
        {"viscosity", [&](double v) { wc->SetKinVisc(v ? v : defaults.GetKinVisc()); }, 4e-6},
        {"specific heat", [&](double v) { wc->SetSpecifHeat(v ? v : defaults.GetSpecifHeat()); }, 3700},
        {"freezing point", [&](double v) { wc->SetTfreez(v); }, -14},
        {"specific heat known", [&](double v) { wc->SetSpecifHeatKnown(v != 0); }, 1},
    };
    for (const auto& s : setters) {
        // The flag belongs to the database and stays set once raised, so it is cleared before each
        // setter; otherwise an earlier change would hide a setter that marks nothing or marks too
        // much.
        db.ResetChanged();
        s.set(0);
        EXPECT_FALSE(db.IsChanged()) << s.name << ": the stored value";
        EXPECT_TRUE(wc->GetpWC()->IsEqual(defaults)) << s.name;
        s.set(s.value);
        EXPECT_TRUE(db.IsChanged()) << s.name;
        EXPECT_FALSE(wc->GetpWC()->IsEqual(defaults)) << s.name;
        // Puts the default back, so the next setter starts from an unchanged fluid and its
        // comparison with the defaults tests that one field.
        s.set(0);
    }
    // Changing the temperature leaves the properties as they were until UpdateFluidProps.
    wc->SetAdditFamID(QStringLiteral("GLYCOL_ADDIT"));
    wc->SetAdditID(QStringLiteral("ETHYL_GLYC"));
    wc->SetPcWeight(30);
    wc->SetTemp(60);
    EXPECT_EQ(wc->GetpWC()->GetDens(), defaults.GetDens());
    db.ResetChanged();
    // The temperature is already 60 and the concentration 30, so the change marked here comes from
    // the computed properties. Repeating the same update yields identical values and must mark
    // nothing.
    ASSERT_TRUE(wc->UpdateFluidProps(wc->GetpWC()->GetTemp()));
    EXPECT_TRUE(db.IsChanged());
    db.ResetChanged();
    ASSERT_TRUE(wc->UpdateFluidProps(60));
    EXPECT_FALSE(db.IsChanged()); // nothing changed
}

TEST_F(FluidTest, TextsNameTheFluidInTheUsersLocale)
{
    GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
    GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/KELdbST.xml"), QStringLiteral("en"));
    const CWaterChar water;
    // Both numbers have a decimal place, so the German cases show a comma in the concentration and
    // in the temperature.
    CWaterChar glycol = Glycol(2.5, 20.5);
    CWaterChar concentrationFree; // an additive whose table does not depend on the concentration
    // Only the family changes; the additive stays WATER and the concentration 0, so the text is
    // plain water without a percentage.
    concentrationFree.SetAdditFamID(QStringLiteral("GLYCOL_ADDIT"));
    const CWaterChar user = UserFluid(1050, 4e-6);
    const struct {
        const char* locale;
        const CWaterChar* fluid;
        const char *line1, *line2, *name, *detail;
    } cases[] = {
        {"C", &water, "Water", "Temperature: 20 \u00B0C", "Water", ""},
        {"C", &glycol, "Water/Ethylene glycol - 2.5% by weight", "Temperature: 20.5 \u00B0C", "Water/Ethylene glycol",
         "2.5% by weight"},
        {"de_DE", &glycol, "Water/Ethylene glycol - 2,5% by weight", "Temperature: 20,5 \u00B0C",
         "Water/Ethylene glycol", "2,5% by weight"},
        {"C", &concentrationFree, "Water", "Temperature: 20 \u00B0C", "Water", ""},
        {"C", &user, "Fluid: 1050 kg/m3, 4e-6 m2/s", "Temperature: 20 \u00B0C", "Fluid", "1050 kg/m3, 4e-6 m2/s"},
        {"de_DE", &user, "Fluid: 1050 kg/m3, 4e-6 m2/s", "Temperature: 20 \u00B0C", "Fluid", "1050 kg/m3, 4e-6 m2/s"},
    };
    // A default-constructed QLocale takes the current default, which is process-wide; it is kept
    // here so that it can be restored after the cases have changed it.
    const QLocale previous;
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // The detail starts with old text because the function must also clear it: plain water has
        // none and is expected to give an empty string.
        QString line1, line2, name, detail = QStringLiteral("old"), temperature;
        c.fluid->BuildWaterStrings(line1, line2);
        EXPECT_EQ(line1, QString::fromUtf8(c.line1)) << c.locale;
        EXPECT_EQ(line2, QString::fromUtf8(c.line2)) << c.locale;
        c.fluid->BuildShortDescription(name, detail, temperature);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.line1;
        EXPECT_EQ(detail, QString::fromUtf8(c.detail)) << c.line1;
        // "Temperature: " is 13 characters long, so mid(13) leaves the value and unit, such as 20
        // °C, which the short description gives without a caption.
        EXPECT_EQ(temperature, line2.mid(13)) << c.line1;
    }
    // The captions are the caller's; the water prefix is optional.
    QLocale::setDefault(QLocale::c());
    QString line1, line2;
    // The false drops the water prefix, so the W caption does not appear. The percent text is
    // appended as given, including its leading space, which makes "2.5 %" here and "2.5% by
    // weight" above.
    glycol.BuildFluidTexts(line1, line2, QStringLiteral("W"), QStringLiteral("F"), QStringLiteral(" %"),
                           QStringLiteral("T"), false);
    EXPECT_EQ(line1, QStringLiteral("Ethylene glycol - 2.5 %"));
    EXPECT_EQ(line2, QString::fromUtf8("T: 20.5 \u00B0C"));
    QLocale::setDefault(previous);
    GetRcTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
    GetIdsTab().Load(QStringLiteral("DATA\\none.xml"), QStringLiteral("en"));
}

TEST_F(FluidTest, ProjectFileFluidsFollowTheCurrentCatalogue)
{
    // A project whose selection fluid is a 30 % glycol with properties of an older table, and
    // whose network fluid is a glycol the catalogue will lose.
    CKelDatastruct project;
    NewProject(project);
    // Gives null if the object is missing or of another class; the ASSERT below checks both before
    // they are used.
    auto fluid = [](CKelDatastruct& p, const char* ID) {
        return dynamic_cast<CDS_WaterCharacteristic*>(p.Get(QString::fromLatin1(ID)).MP);
    };
    CDS_WaterCharacteristic* selections = fluid(project, "PARAM_WC");
    CDS_WaterCharacteristic* network = fluid(project, "PROJ_WC");
    ASSERT_TRUE(selections && network);
    for (CDS_WaterCharacteristic* wc : {selections, network}) {
        wc->SetAdditFamID(QStringLiteral("GLYCOL_ADDIT"));
        wc->SetAdditID(QStringLiteral("ETHYL_GLYC"));
        wc->SetPcWeight(30);
        // Set directly and without an update, so the saved file holds values that differ from the
        // table's 1039.09 and 1.973e-6.
        wc->SetDens(1040.5);
        wc->SetKinVisc(2e-6);
    }
    network->SetAdditID(QStringLiteral("PROPYL_GLYC"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fluids.wbl"));
    ASSERT_TRUE(SaveProjectFile(project, path));

    IDPTR gone = catalogue.Get(QStringLiteral("PROPYL_GLYC"));
    // The order matters: the project is saved while the additive still exists and opened after it
    // is gone, so the fallback to a user fluid must happen during opening.
    ASSERT_TRUE(catalogue.DeleteObject(gone, true));
    CKelDatastruct opened;
    ASSERT_EQ(OpenProjectFile(opened, path), ProjectOpenResult::Opened);
    const CWaterChar* read = fluid(opened, "PARAM_WC")->GetpWC();
    // The saved 1040.5 and 2e-6 have been replaced by what the table gives for 30 % at 20 °C.
    EXPECT_EQ(Props::Of(*read), Props::Of(Glycol(30)));
    const CWaterChar* user = fluid(opened, "PROJ_WC")->GetpWC();
    EXPECT_EQ(user->GetAdditFamID(), QStringLiteral("OTHER_ADDIT"));
    EXPECT_EQ(user->GetAdditID(), QStringLiteral("OTHER_FLUID"));
    // With no table left to recompute from, the stored numbers are the only description of this
    // fluid and must come through exactly.
    EXPECT_EQ(user->GetDens(), 1040.5);
    EXPECT_EQ(user->GetKinVisc(), 2e-6);
}
