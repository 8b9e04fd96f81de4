/*
 * Exercises CDB_DpController from its getters through binary and text storage to the shipped
 * controller data. The fixture reads a few characteristics into db, and the tests create
 * controllers there that refer to them by ID, so most expected numbers trace back to the text in
 * kChars. A second database, project, supplies the technical parameters once it is installed with
 * SetProjectDatabase. That setting, the default units and the class factory are shared by the
 * whole process, so TearDown puts them back. The last test stands apart from the fixture and
 * builds its own database, reading the lookup text before the family file that refers to it.
 */
#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/productset.h"
#include "catalogue/techparams.h"
#include "catalogue_support.h"
#include "core/numformat.h"
#include "core/units.h"

#include <QFile>
#include <gtest/gtest.h>
#include <set>

namespace {
// Stands in for the project's technical parameters, which live above the catalogue.
class TestTechParams : public CData, public ITechParams {
    TV_DECLARE_CLASS(TestTechParams)
public:
    TestTechParams(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    // The switch that GetDplPlusPB depends on; the set-pressure test flips it through the field
    // below.
    std::int32_t GetCvUseDpCPBand() const override { return use; }
    double GetDpCBCVDpcmin() const override { return 0; }
    std::int32_t use = 0;
};
TV_IMPLEMENT_CLASS(TestTechParams)

const char* const kDpCConstants = "##eDpCLoc_DownStream=0\r\n##eDpCLoc_UpStream=1\r\n##eDpCLoc_None=2\r\n";

// Characteristics: absolute band 2000 Pa over 5-30 kPa, relative band 0.2 without upper end, a
// band curve that does not exist, and a valve characteristic for the class check.
const QString kChars = QStringLiteral(R"(new:CDB_DpCCharacteristic(ABS)->
{
	{
		0
		0
	}
	0.5\4
	1
	2000
	5000\30000
	0\0
	5000\1
	30000\4
}
new:CDB_DpCCharacteristic(REL)->
{
	{
		0
		0
	}
	0.5\6.3
	0
	0.2
	10000\-1
	0\0
}
new:CDB_DpCCharacteristic(NOCURVE)->
Inherited(ABS)
{
	::PBType=2
	::PB=MISSING_CURVE
}
}
new:CDB_ValveCharacteristic(VC)->
{
	{
		0
		0
	}
	0
	1\-1
	0\0
	4\2
}
)");

// Holds the two databases as members, so each test starts with fresh objects while the
// process-wide settings are handled in SetUp and TearDown.
class DpControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory is a singleton, so the class is registered only when the name is not there
        // yet.
        if (!CClassFactory::Instance().IsRegistered(QStringLiteral("TestTechParams")))
            CClassFactory::Instance().Register(QStringLiteral("TestTechParams"), &TestTechParams::NewObject);
        // Characteristics are read before any controller exists, so an ID passed to SetCharactID
        // can find its object in db.
        db.Read(kChars);
        // Initialised but not yet installed as the project database. The first check of the
        // set-pressure test relies on there being none.
        project.Init();
        // Range texts depend on the user's units, so every test starts from the defaults.
        CreateUnitDB().ResetDefaultUnits();
    }
    void TearDown() override
    {
        // The process-wide pointer must be cleared before the fixture, and project with it, is
        // destroyed; otherwise a later test would reach a dead database.
        SetProjectDatabase(nullptr);
        CreateUnitDB().ResetDefaultUnits();
        // Tests share their process: the factory's list of classes is checked by another test.
        CClassFactory::Instance().Unregister(QStringLiteral("TestTechParams"));
    }

    // Creates a controller in db and links it to a characteristic. Gives null if the object cannot
    // be created or has another class, which callers catch with ASSERT_TRUE. An empty charID
    // leaves the controller without a characteristic.
    CDB_DpController* NewController(const QString& ID, const QString& charID)
    {
        auto* p = dynamic_cast<CDB_DpController*>(db.Create(QStringLiteral("CDB_DpController"), ID));
        if (!p)
            return nullptr;
        // Bare products name no documents.
        p->SetCatFileID(QStringLiteral("NO_ID"));
        p->SetQrsFileID(QStringLiteral("NO_ID"));
        if (!charID.isEmpty())
            p->SetCharactID(charID);
        return p;
    }
    // Creates PARAM_TECH in project and only then makes project the project database. The returned
    // pointer is the live object, so a test can change the switch later without installing it
    // again.
    TestTechParams* InstallTechParams(int use)
    {
        IDPTR ref;
        if (!project.CreateObject(ref, QStringLiteral("TestTechParams"), QStringLiteral("PARAM_TECH")))
            return nullptr;
        auto* p = dynamic_cast<TestTechParams*>(ref.MP);
        p->use = use;
        SetProjectDatabase(&project);
        return p;
    }

    CharDb db;
    CDataBase project;
};

// Makes the unit of that name the user's differential-pressure unit; false when there is none.
bool UseDpUnit(const char* name)
{
    CUnitDatabase& units = CreateUnitDB();
    // Compares exact names, so "Pa" does not match "kPa". The choice changes a process-wide
    // default, which TearDown resets.
    for (int i = 0; i < units.GetUnitCount(PHYS_DIFFPRESS); ++i) {
        if (units.GetUnit(PHYS_DIFFPRESS, i).GetName() == QLatin1String(name)) {
            units.SetDefaultUnitIndex(PHYS_DIFFPRESS, i);
            return true;
        }
    }
    // Without a match the default unit stays as it was, and the caller's ASSERT_TRUE stops the
    // test.
    return false;
}

// Adapts an expected text to the user's decimal separator: with a comma, "[2.5-30] " becomes
// "[2,5-30] ".
QString Dec(const char* text)
{
    return QString::fromLatin1(text).replace(u'.', GetUserDecimalSeparator());
}
} // namespace

// The controller keeps no figures of its own here: they come from the linked characteristic at the
// time of the call, and a missing one shows as -1 or "x".
TEST_F(DpControllerTest, GettersAndRangeTextFollowTheCharacteristic)
{
    CDB_DpController* abs = NewController(QStringLiteral("D_ABS"), QStringLiteral("ABS"));
    CDB_DpController* rel = NewController(QStringLiteral("D_REL"), QStringLiteral("REL"));
    CDB_DpController* none = NewController(QStringLiteral("D_NONE"), QString());
    ASSERT_TRUE(abs && rel && none);
    abs->SetName(QStringLiteral("DPC 15"));

    // 4 is the second number of ABS's 0.5\4 line; the two pressures below are its 5000\30000 line.
    EXPECT_DOUBLE_EQ(abs->GetKvm(), 4);
    EXPECT_DOUBLE_EQ(abs->GetDplmin(), 5000);
    EXPECT_DOUBLE_EQ(abs->GetDplmax(), 30000);
    // Without a characteristic the getters give -1, the same mark that REL's data uses for an open
    // upper end.
    for (double v : {none->GetKvm(), none->GetDplmin(), none->GetDplmax()})
        EXPECT_EQ(v, -1.0);

    ASSERT_TRUE(UseDpUnit("kPa"));
    // 5000 Pa and 30000 Pa become 5 and 30 in kPa. The false argument leaves out the unit name,
    // but the space before it stays.
    EXPECT_EQ(abs->FormatDplRange(false), QStringLiteral("[5-30] "));
    EXPECT_EQ(abs->FormatDplRange(true), QStringLiteral("[5-30] kPa"));
    // REL's range is 10000\-1, so the lower end prints as 10 and the open end as x.
    EXPECT_EQ(rel->FormatDplRange(false), QStringLiteral("[10-x] "));
    EXPECT_EQ(none->FormatDplRange(true), QStringLiteral("[x-x] kPa"));
    QString name;
    // The two forms that fill a string add the range to the name, with the unit unless false is
    // passed. The form that returns a string gives the bare name.
    abs->GetName(name, false);
    EXPECT_EQ(name, QStringLiteral("DPC 15 [5-30] "));
    abs->GetName(name);
    EXPECT_EQ(name, QStringLiteral("DPC 15 [5-30] kPa"));
    EXPECT_EQ(abs->GetName(), QStringLiteral("DPC 15"));

    // In another unit the ends follow it.
    ASSERT_TRUE(UseDpUnit("Pa"));
    EXPECT_EQ(abs->FormatDplRange(true), QStringLiteral("[5000-30000] Pa"));
    ASSERT_TRUE(UseDpUnit("kPa"));
    // Changes the characteristic behind the controller's back. The new 2500 Pa appears as 2.5 kPa
    // in the next text, so the range must not be cached in the controller.
    CDB_DpCCharacteristic* absChar = db.Get<CDB_DpCCharacteristic>(QStringLiteral("ABS"));
    ASSERT_TRUE(absChar);
    QString line = QStringLiteral("::DplMinMax=2500\\30000");
    absChar->SetKeyValue(line);
    EXPECT_EQ(abs->FormatDplRange(false), Dec("[2.5-30] "));
}

// Set pressure plus band needs the technical parameters with their switch on. Each way of having
// it off is tried first and must return the pressure unchanged.
TEST_F(DpControllerTest, SetPressurePlusProportionalBand)
{
    CDB_DpController* abs = NewController(QStringLiteral("D_ABS"), QStringLiteral("ABS"));
    CDB_DpController* rel = NewController(QStringLiteral("D_REL"), QStringLiteral("REL"));
    CDB_DpController* noCurve = NewController(QStringLiteral("D_NC"), QStringLiteral("NOCURVE"));
    CDB_DpController* none = NewController(QStringLiteral("D_NONE"), QString());
    ASSERT_TRUE(abs && rel && noCurve && none);

    // No project database, then a project without technical parameters: the switch is off.
    EXPECT_EQ(abs->GetDplPlusPB(10000), 10000.0);
    // The project is installed but still empty, so the lookup of the parameters finds nothing.
    SetProjectDatabase(&project);
    EXPECT_EQ(abs->GetDplPlusPB(10000), 10000.0);

    TestTechParams* tech = InstallTechParams(0);
    ASSERT_TRUE(tech);
    EXPECT_EQ(abs->GetDplPlusPB(10000), 10000.0);
    // Flipping the field on the installed object is enough; the next call has to read the switch
    // afresh.
    tech->use = 1;
    // ABS adds its fixed band: 10000 + 2000 = 12000. REL adds a share of the pressure: 10000 + 0.2
    // * 10000 = 12000. Without a characteristic there is no band to add, so 10000 stays. NOCURVE
    // asks for a band curve that cannot be found, and -1 reports that instead of a pressure
    // without its band.
    const struct {
        CDB_DpController* ctrl;
        double expected;
    } cases[] = {{abs, 12000}, {rel, 12000}, {none, 10000}, {noCurve, -1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.ctrl->GetDplPlusPB(10000), c.expected) << qPrintable(c.ctrl->GetID());
}

// Follows the owner lists, which record by ID who refers to an object, through setting, replacing,
// copying and dropping a reference.
TEST_F(DpControllerTest, ReferenceOwnersCrossCheckCopyAndDrop)
{
    CDB_DpController* d = NewController(QStringLiteral("D1"), QStringLiteral("ABS"));
    CDB_DpController* copy = NewController(QStringLiteral("D2"), QString());
    ASSERT_TRUE(d && copy);
    CData* absChar = db.Get<CData>(QStringLiteral("ABS"));
    // SetCharactID does more than store the ID: it enters the controller as an owner of the
    // characteristic.
    EXPECT_TRUE(absChar->GetOwners().contains(QStringLiteral("D1")));
    EXPECT_TRUE(d->CrossCheck());

    // VC exists but is a valve characteristic. The new reference takes D1 off ABS's owner list,
    // while the typed getter gives null because the class does not fit.
    d->SetCharactID(QStringLiteral("VC"));
    EXPECT_FALSE(absChar->GetOwners().contains(QStringLiteral("D1")));
    EXPECT_EQ(d->GetDpCCharacteristic(), nullptr);
    EXPECT_FALSE(d->CrossCheck()); // names a characteristic of another class
    d->SetCharactID(QStringLiteral("NOT_THERE"));
    EXPECT_FALSE(d->CrossCheck());
    // NO_ID states that there is deliberately no characteristic, so it passes where an ID that
    // cannot be found fails.
    d->SetCharactID(QStringLiteral("NO_ID"));
    EXPECT_TRUE(d->CrossCheck());
    // The 32-character ID is cut to the limit rather than refused. The binary reader is stricter
    // and rejects an ID that is too long.
    d->SetCharactID(QStringLiteral("ABS_AND_A_VERY_LONG_ID_BEYOND_23"));
    EXPECT_EQ(d->GetCharactID().size(), kMaxIDLength);

    d->SetCharactID(QStringLiteral("REL"));
    d->SetDpCLoc(CDB_DpController::eDpCLoc_UpStream);
    // Copy goes from the object it is called on to its argument, so D2 receives D1's data.
    d->Copy(copy);
    EXPECT_EQ(copy->GetCharactID(), QStringLiteral("REL"));
    EXPECT_EQ(copy->GetDpCLoc(), int(CDB_DpController::eDpCLoc_UpStream));
    EXPECT_DOUBLE_EQ(copy->GetKvm(), 6.3);
    // The copy has to be entered as an owner too; copying the ID alone would leave REL unaware of
    // D2.
    EXPECT_TRUE(db.Get<CData>(QStringLiteral("REL"))->GetOwners().contains(QStringLiteral("D2")));

    // Dropping leaves the characteristic and, with a connection table, both connections.
    CData* conn1 = db.Get<CData>(QStringLiteral("ABS"));
    // ABS and VC act as connections here only because they have owner lists; their classes play no
    // part in this step.
    CData* conn2 = db.Get<CData>(QStringLiteral("VC"));
    d->SetConnTabID(QStringLiteral("CONN_TAB"));
    d->SetConnectID(QStringLiteral("ABS"));
    d->SetConn2ID(QStringLiteral("VC"));
    // The owners are entered by hand, so the checks after DropReferences do not depend on the
    // connection setters doing so.
    conn1->AddOwner(d->GetIDPtr());
    conn2->AddOwner(d->GetIDPtr());
    d->DropReferences();
    for (const CData* p : {conn1, conn2, db.Get<CData>(QStringLiteral("REL"))})
        EXPECT_FALSE(p->GetOwners().contains(QStringLiteral("D1"))) << qPrintable(p->GetID());
    // D2 still refers to REL, so dropping D1's references must leave D2's entry alone.
    EXPECT_TRUE(db.Get<CData>(QStringLiteral("REL"))->GetOwners().contains(QStringLiteral("D2")));
}

// Covers the current record and the older, shorter one, then damaged records that the reader must
// refuse.
TEST_F(DpControllerTest, RecordsOfBothVersions)
{
    CDB_DpController* d = NewController(QStringLiteral("D1"), QStringLiteral("ABS"));
    ASSERT_TRUE(d);
    d->SetDpCLoc(CDB_DpController::eDpCLoc_None);
    d->SetReference(QStringLiteral("REF-1"));
    const QByteArray rec = RecordOf(*d);
    // The first byte of a record is its version, which the lines below overwrite to imitate other
    // versions.
    ASSERT_EQ(quint8(rec[0]), 2);

    auto* back = ReadRecord<CDB_DpController>(db, QStringLiteral("CDB_DpController"), rec, QStringLiteral("B1"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetCharactID(), QStringLiteral("ABS"));
    EXPECT_EQ(back->GetDpCLoc(), int(CDB_DpController::eDpCLoc_None));
    EXPECT_EQ(back->GetReference(), QStringLiteral("REF-1"));
    // The range comes from the characteristic, so this also shows that reading linked the stored
    // ID to the object in db.
    EXPECT_DOUBLE_EQ(back->GetDplmax(), 30000);

    // Version 1 ends after the characteristic ID; the location stays downstream.
    QByteArray v1 = rec.left(rec.size() - 4);
    // The four bytes cut off are the location, the last field. The version byte has to change as
    // well, or the reader would still expect them.
    v1[0] = 1;
    auto* old = ReadRecord<CDB_DpController>(db, QStringLiteral("CDB_DpController"), v1, QStringLiteral("B2"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetDpCLoc(), int(CDB_DpController::eDpCLoc_DownStream));
    EXPECT_EQ(old->GetCharactID(), QStringLiteral("ABS"));

    // Unknown versions, a cut record and an ID over 23 characters fail.
    QByteArray v3 = rec;
    v3[0] = 3;
    QByteArray v0 = rec;
    v0[0] = 0;
    CBinOStream longId;
    // Counting back from the end of the record: 4 bytes of location, 4 of character count and 2 *
    // 3 for the letters of "ABS" make 14 bytes to remove. What stays ends just before the ID.
    longId.WriteBytes(rec.left(rec.size() - 4 - 4 - 2 * 3)); // up to the ID's count
    // One character over the limit. The location follows as usual, so the length of the ID is the
    // one thing wrong with this record.
    WriteBinString(longId, QString(24, u'A'));
    longId.WriteI32(0);
    // Taking off two bytes cuts the location in half, unlike the clean cut that makes a version 1
    // record.
    for (const QByteArray& bad : {v3, v0, rec.left(rec.size() - 2), longId.Data()})
        EXPECT_FALSE(ReadRecord<CDB_DpController>(db, QStringLiteral("CDB_DpController"), bad, QStringLiteral("BAD")));
}

// Writes a controller, reads it into another database and writes it again. Also covers inheriting
// bodies and locations that have no constant.
TEST_F(DpControllerTest, TextBodiesKeyLinesAndWriterReadBack)
{
    CDB_DpController* d = NewController(QStringLiteral("D1"), QStringLiteral("ABS"));
    ASSERT_TRUE(d);
    d->SetName(QStringLiteral("DPC 20"));
    d->SetDpCLoc(CDB_DpController::eDpCLoc_UpStream);
    const QString text = TextOf(*d);
    EXPECT_TRUE(text.contains(QStringLiteral("new:CDB_DpController(D1)"))) << qPrintable(text);
    // The body ends with the characteristic ID and the location, which is written as a constant
    // name and not as its number.
    EXPECT_TRUE(text.contains(QStringLiteral("\tABS\r\n\t#eDpCLoc_UpStream\r\n}")));

    // The written body reads back (the constants come from the main file), and so does an
    // inheriting body with key lines.
    CharDb target;
    target.Read(kChars);
    // The constants must come before the bodies, since both D1's own text and D2's key line name a
    // location by its constant.
    target.Read(QLatin1String(kDpCConstants) + text + QStringLiteral(R"(
new:CDB_DpController(D2)->
Inherited(D1)
{
	CDB_DpController::DpCLoc=#eDpCLoc_None
	CDB_DpController::CharactID=REL
	CDB_Product::Name="DPC 25"
}
}
new:CDB_DpController(D3)->
Inherited(D1)
{
	CDB_DpController::DpCLoc=#eDpCLoc_Nowhere
}
}
)"));
    auto* b1 = target.Get<CDB_DpController>(QStringLiteral("D1"));
    auto* b2 = target.Get<CDB_DpController>(QStringLiteral("D2"));
    auto* b3 = target.Get<CDB_DpController>(QStringLiteral("D3"));
    ASSERT_TRUE(b1 && b2 && b3);
    // Writing the object that was read gives the same text, so nothing was lost or reordered on
    // the way.
    EXPECT_EQ(TextOf(*b1), text);
    EXPECT_EQ(b1->GetDpCLoc(), int(CDB_DpController::eDpCLoc_UpStream));
    EXPECT_DOUBLE_EQ(b1->GetDplmin(), 5000);
    EXPECT_EQ(b2->GetDpCLoc(), int(CDB_DpController::eDpCLoc_None));
    EXPECT_EQ(b2->GetCharactID(), QStringLiteral("REL"));
    EXPECT_EQ(b2->GetRawName(), QStringLiteral("DPC 25"));
    // The unknown constant does not stop D3 from being created; INT_MAX marks the location that
    // could not be resolved.
    EXPECT_EQ(b3->GetDpCLoc(), INT_MAX); // an unknown constant

    QString line = QStringLiteral("CDB_DpController::Unknown=1");
    EXPECT_FALSE(b1->SetKeyValue(line));

    // A location without a constant name is written as its number, so that the body still reads.
    b3->SetDpCLoc(7);
    // Only 0, 1 and 2 have constants, so 7 has to appear as a plain number after the inherited
    // ABS.
    const QString odd = TextOf(*b3);
    EXPECT_TRUE(odd.contains(QStringLiteral("\tABS\r\n\t7\r\n}"))) << qPrintable(odd);
    // This database gets neither the constants nor the characteristics, so the body has to read on
    // its own with the numeric location.
    CharDb again;
    again.Read(odd + QStringLiteral("\r\n"));
    auto* b4 = again.Get<CDB_DpController>(QStringLiteral("D3"));
    ASSERT_TRUE(b4);
    EXPECT_EQ(b4->GetDpCLoc(), 7);
    EXPECT_EQ(TextOf(*b4), odd);
}

namespace {
// The lookups that the shipped controller file names from the main file and the balancing-valve
// file, as stand-ins with the same IDs and classes.
QString DpCStubMainFile()
{
    // Order matters in this text: the root table comes first, then the tables below it, then the
    // entries that name those tables as parents.
    QString t = QStringLiteral("KELDB(TEST)\nnew:CTable(ROOT_TABLE)\n{\n\"Root\"\n}\n");
    // %1 occurs twice, so the ID also serves as the table's title.
    auto table = [&](const char* ID) { t += QStringLiteral("new:CTable(%1)->ROOT_TABLE\n{\n\"%1\"\n}\n").arg(QLatin1String(ID)); };
    auto entry = [&](const QString& ID, const char* parent) {
        t += QStringLiteral("new:CDB_StringID(%1)->%2\n{\n{\n\"%1\"\n}\n1\nNO_ID\n}\n").arg(ID, QLatin1String(parent));
    };
    for (const char* ID : {"FAMILY_TAB", "MEASVALV_TAB", "REGVALV_TAB", "RVTYPE_TAB", "VERSION_TAB", "DN_TAB",
                           "CONNECT_TAB", "BDYMAT_TAB", "DOC_TAB"})
        table(ID);
    entry(QStringLiteral("RVTYPE_MV"), "RVTYPE_TAB");
    entry(QStringLiteral("VERS_STD"), "VERSION_TAB");
    for (int dn : {15, 20, 25, 32, 40, 50, 65, 80, 100})
        entry(QStringLiteral("DN_%1").arg(dn), "DN_TAB");
    for (const char* c : {"CONN_ISO7_12F", "CONN_ISO7_34F", "CONN_ISO7_1F", "CONN_ISO7_114F", "CONN_ISO7_112F",
                          "CONN_ISO7_2F", "CONN_FLANGE_PN16"})
        entry(QLatin1String(c), "CONNECT_TAB");
    for (const char* b : {"BDY_DZR", "BDY_DUCTILE"})
        entry(QLatin1String(b), "BDYMAT_TAB");
    for (const char* d : {"DOC_CAT_DPC", "DOC_QRS_DPC", "DOC_CAT_MV", "DOC_QRS_MV"})
        t += QStringLiteral("new:CDB_Doc(%1)->DOC_TAB\n{\n{\n\"%1\"\n\"doc.pdf\"\n\"0\"\n}\n1\n}\n").arg(QLatin1String(d));
    return t + QStringLiteral("KELDB(ROOT_TABLE)\n");
}
} // namespace

// Runs the shipped data through the real reader and checks rules that every controller in it must
// meet, so a slip in the data file fails here.
TEST(DpControllerCatalogue, ShippedFamilyFileReadsAndChecks)
{
    QFile file(QStringLiteral(TARVELLO_FIXTURES_DIR "/../../data/DATA/Keldb_DpC.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    // The reader creates objects by class name, so the catalogue classes must be known before the
    // first read.
    RegisterCatalogueClasses();
    CDataBase db;
    SetCatalogueDatabase(&db);
    // Capturing starts before both reads, so a warning from the lookup text would fail the test as
    // well.
    WarningCapture warnings;
    CBinIStream main(Utf16File(DpCStubMainFile()));
    // The lookups go in first because the family file refers to them and does not define them.
    db.ReadText(main);
    CBinIStream family(file.readAll());
    int counter = 0;
    EXPECT_TRUE(db.ReadTextObjects(family, counter).isNull());
    EXPECT_TRUE(warnings.Get().isEmpty()) << qPrintable(warnings.Get().join(u'\n'));
    IDPTR failed;
    EXPECT_TRUE(db.CheckReferences(failed)) << qPrintable(failed.ID);

    auto* controllers = dynamic_cast<CTable*>(db.Get(QStringLiteral("DPCONTR_TAB")).MP);
    auto* sets = dynamic_cast<CTableSet*>(db.Get(QStringLiteral("DPCMVSET_TAB")).MP);
    ASSERT_TRUE(controllers && sets);
    int count = 0;
    // GetNext takes no position, so the table itself remembers where the walk is. Do not start a
    // second walk of the same table inside this loop.
    for (IDPTR ref = controllers->GetFirst(); ref.MP; ref = controllers->GetNext()) {
        auto* d = dynamic_cast<CDB_DpController*>(ref.MP);
        ASSERT_TRUE(d) << qPrintable(ref.ID);
        ++count;
        const CDB_DpCCharacteristic* c = d->GetDpCCharacteristic();
        ASSERT_TRUE(c) << qPrintable(ref.ID);
        EXPECT_GT(d->GetKvm(), c->GetKvmin()) << qPrintable(ref.ID);
        // An open upper end would be -1 and fail here, so shipped controllers need a closed range.
        EXPECT_LT(d->GetDplmin(), d->GetDplmax()) << qPrintable(ref.ID);
        // The set-point curve covers the whole controllable range.
        EXPECT_GE(c->GetSettingFromDpl(d->GetDplmin()), 0) << qPrintable(ref.ID);
        EXPECT_GT(c->GetSettingFromDpl(d->GetDplmax()), c->GetSettingFromDpl(d->GetDplmin())) << qPrintable(ref.ID);
        // Rules out eDpCLoc_None as well as the INT_MAX left by an unknown constant.
        EXPECT_TRUE(d->GetDpCLoc() == CDB_DpController::eDpCLoc_DownStream ||
                    d->GetDpCLoc() == CDB_DpController::eDpCLoc_UpStream)
            << qPrintable(ref.ID);
        // Controllers outside a set skip the valve checks but have already been counted.
        if (d->GetPartOfaSet() == 0)
            continue;
        // A controller sold in a set has one with the measuring valve of its own size.
        std::set<CDB_Set*> found;
        // Exactly one set is required, which is why the next line can take the first element as
        // the only one.
        ASSERT_EQ(sets->FindSets(found, d->GetID(), QString()), 1) << qPrintable(ref.ID);
        auto* mv = dynamic_cast<CDB_RegulatingValve*>((*found.begin())->GetSecondIDPtr().MP);
        ASSERT_TRUE(mv) << qPrintable(ref.ID);
        EXPECT_EQ(mv->GetSizeIDPtr().ID, d->GetSizeIDPtr().ID);
        EXPECT_GT(mv->GetKvs(), 0);
    }
    // Without this count an empty table would pass, because the loop would check nothing.
    EXPECT_EQ(count, 15);
    // db is local to this test, so the process-wide catalogue pointer is cleared before it goes
    // out of scope.
    SetCatalogueDatabase(nullptr);
}
