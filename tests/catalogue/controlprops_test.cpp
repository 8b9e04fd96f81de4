/*
 * Checks three catalogue classes: control properties, additive characteristics and close-off
 * curves. Objects come from text, from records built byte by byte, or from a helper that fills the
 * fields directly, and are then asked for the values a selection would need. The fixture registers
 * the classes before each test, because neither the text reader nor CreateObject could make them
 * by name otherwise. Bad records are read into databases of their own, and the last test sends
 * objects of the three classes through both formats.
 */
#include "catalogue/controlprops.h"
#include "catalogue_support.h"

#include <cfloat>
#include <climits>

namespace {
class ControlClasses : public ::testing::Test {
protected:
    void SetUp() override { RegisterCatalogueClasses(); }

    // Null when the ID is unknown or the object has another class, so a failed read shows at the
    // assertion and not as a crash later on.
    template <typename T>
    T* Get(const QString& ID)
    {
        return dynamic_cast<T*>(db.Get(ID).MP);
    }

    // Makes an object without giving an ID and sets its six fields by index. The static cast holds
    // because the class name is given in the same call. The object stays in the fixture's
    // database, so the pointer is good until the end of the test.
    CDB_ControlProperties* Props(std::array<int, 6> fields)
    {
        IDPTR ref;
        db.CreateObject(ref, QStringLiteral("CDB_ControlProperties"));
        auto* p = static_cast<CDB_ControlProperties*>(ref.MP);
        for (int i = 0; i < 6; ++i)
            p->SetValue(i, fields[size_t(i)]);
        return p;
    }

    CDataBase db;
};

// Writes as many integers as it is given, whatever the version says. This allows records that are
// too short or too long for their version.
QByteArray ControlRecord(quint8 version, std::initializer_list<qint32> fields)
{
    CBinOStream out;
    out.WriteU8(version);
    PutCDataPart(out);
    for (qint32 f : fields)
        out.WriteI32(f);
    return out.TakeData();
}

// A glycol mixture at 0 % and 30 %, each line that starts a concentration with a limit value.
const char* const kGlycol = "new:CDB_AdditCharacteristic(GLYCOL)\n{\n"
                            "2\\3\\1\n"
                            "-10\\50\\90\n"
                            "0\\0\\0\\1000\\1.79e-6\\4217\\0.56\n"
                            "50\\988\\0.55e-6\\4180\\0.64\n"
                            "90\\965\\0.33e-6\\4205\\0.67\n"
                            "30\\-15\\-10\\1050\\6e-6\\3700\\0.45\n"
                            "50\\1040\\2e-6\\3750\\0.47\n"
                            "90\\1010\\0.8e-6\\3850\\0.5\n"
                            "}\n";

// Water alone: the concentrations 0 and 100, no limit values.
const char* const kWater = "new:CDB_AdditCharacteristic(WATER)\n{\n"
                           "2\\2\\0\n"
                           "5\\95\n"
                           "0\\5\\1000\\1.5e-6\\4200\\0\n"
                           "95\\962\\0.3e-6\\4210\\0\n"
                           "100\\20\\998\\1e-6\\4182\\0\n"
                           "60\\983\\0.47e-6\\4185\\0\n"
                           "1\\2\n"
                           "}\n"
                           "new:CDB_AdditCharacteristic(ORPHAN_LINE)\n{\n1\\1\\0\n20\n20\\998\\1e-6\\4182\\0\n}\n";
} // namespace

// Fields 0 and 1 decide on function and code, field 2 on the control type.
TEST_F(ControlClasses, ControlPropertiesMatchFunctionsCodesAndControlTypes)
{
    auto* twoWay = Props({0, 3, 1, 0, -1, 0});
    struct Match {
        int function, code;
        bool expected;
    } matches[] = {{3, 4, true}, {0, 3, true}, {1, 3, false}, {0, 2, false}, {5, 3, true}, {3, 2, false}, {0, 7, true}};
    // With field 0 at 0, the functions 0, 3 and 5 pass and 1 does not. With field 1 at 3, the
    // codes 3, 4 and 7 pass and 2 does not. Both parts must pass, so function 3 with code 2 is
    // refused.
    for (const Match& m : matches)
        EXPECT_EQ(twoWay->IsMatching(m.function, m.code), m.expected) << m.function << "," << m.code;
    EXPECT_FALSE(Props({1, 3, 1, 0, -1, 0})->IsMatching(0, 3));

    // Rows: control code; columns: requests -1, 0, 1, 2, 5, without and with the relaxed flag.
    struct Compat {
        // A request of -1 passes for each code and 5 for none. Code 0 takes request 1, while codes
        // 1 and 2 take 0 and 2. The relaxed flag adds one thing only: codes 1 and 2 then take
        // request 1 too. The last column is the control type that GetCtrlType reports, -1 for code
        // 3.
        int code;
        bool strict[5];
        bool relaxed[5];
        int shown;
    } compat[] = {
        {0, {true, false, true, false, false}, {true, false, true, false, false}, 1},
        {1, {true, true, false, true, false}, {true, true, true, true, false}, 1},
        {2, {true, true, false, true, false}, {true, true, true, true, false}, 0},
        {3, {true, false, false, false, false}, {true, false, false, false, false}, -1},
    };
    const int requests[5] = {-1, 0, 1, 2, 5};
    for (const Compat& c : compat) {
        auto* p = Props({0, 1, c.code, 0, -1, 0});
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(p->IsCtrlTypeCompatible(requests[r], false), c.strict[r]) << c.code << " " << requests[r];
            EXPECT_EQ(p->IsCtrlTypeCompatible(requests[r], true), c.relaxed[r]) << c.code << " " << requests[r];
        }
        EXPECT_EQ(p->GetCtrlType(), c.shown) << c.code;
    }
}

TEST_F(ControlClasses, ControlTextsAreTranslatedOrTheirKeys)
{
    // Only three keys have a text here. A key that is not in the table comes back as it is, which
    // lets the other lines check which key was chosen.
    ScopedIdsTab ids({{"IDS_CVCTRLTYPE_ONOFF", "On-off"},
                      {"IDS_CVCTRLTYPE_3POINTCTRL", "3-point control"},
                      {"IDS_CTRLPROP_3WAY", "3-way"}});
    // The flag selects the short key, without CTRL at its end. Only one key of each pair is in the
    // table, so a mix-up of the two forms would show.
    EXPECT_EQ(CDB_ControlProperties::GetCtrlTypeStr(1, true), QStringLiteral("On-off"));
    EXPECT_EQ(CDB_ControlProperties::GetCtrlTypeStr(1, false), QStringLiteral("IDS_CVCTRLTYPE_ONOFFCTRL"));
    EXPECT_EQ(CDB_ControlProperties::GetCtrlTypeStr(2, false), QStringLiteral("3-point control"));
    EXPECT_EQ(CDB_ControlProperties::GetCtrlTypeStr(2, true), QStringLiteral("IDS_CVCTRLTYPE_3POINT"));
    EXPECT_EQ(CDB_ControlProperties::GetCtrlTypeStr(0, true), QStringLiteral("IDS_CVCTRLTYPE_PROPORTIONAL"));
    // A control type of -1 uses the proportional text, as 0 does. In the same way, function 7
    // below falls back to the 2-way text.
    EXPECT_EQ(CDB_ControlProperties::GetCtrlTypeStr(-1, false), QStringLiteral("IDS_CVCTRLTYPE_PROPORTIONALCTRL"));
    EXPECT_EQ(CDB_ControlProperties::GetCvFuncStr(1), QStringLiteral("3-way"));
    EXPECT_EQ(CDB_ControlProperties::GetCvFuncStr(2), QStringLiteral("IDS_CTRLPROP_4WAY"));
    EXPECT_EQ(CDB_ControlProperties::GetCvFuncStr(0), QStringLiteral("IDS_CTRLPROP_2WAY"));
    EXPECT_EQ(CDB_ControlProperties::GetCvFuncStr(7), QStringLiteral("IDS_CTRLPROP_2WAY"));
}

TEST_F(ControlClasses, ControlPropertiesFromTextAndFromEveryRecordVersion)
{
    // #EQP|1 joins the bits 2 and 1 to 3, and the undefined name becomes INT_MAX. AFTER shows that
    // the reader goes on to the next object after such a name.
    ReadObjects(db, QStringLiteral("##THREE_WAY=1\n##PROP=2\n##EQP=2\n"
                                   "new:CDB_ControlProperties(CP)\n{\n#THREE_WAY\n1\n#PROP\n#EQP|1\n-1\n#UNDEFINED\n}\n"
                                   "new:CDB_ControlProperties(AFTER)\n{\n0\n1\n1\n0\n-1\n0\n}\n"));
    auto* cp = Get<CDB_ControlProperties>(QStringLiteral("CP"));
    ASSERT_TRUE(cp);
    const int expected[6] = {1, 1, 2, 3, -1, INT_MAX};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cp->GetValue(i), expected[i]) << i;
    EXPECT_TRUE(Get<CDB_ControlProperties>(QStringLiteral("AFTER")));

    // Versions 1 to 4 hold three, four, five and six integers. Fields that an older record lacks
    // get 0, -1 and 0 for the indexes 3, 4 and 5, so version 1 with 2, 0, 2 reads as 2, 0, 2, 0,
    // -1, 0.
    struct Case {
        quint8 version;
        std::initializer_list<qint32> fields;
        std::array<int, 6> expected;
    } cases[] = {
        {1, {2, 0, 2}, {2, 0, 2, 0, -1, 0}},
        {2, {2, 0, 2, 5}, {2, 0, 2, 5, -1, 0}},
        {3, {2, 0, 2, 5, 1}, {2, 0, 2, 5, 1, 0}},
        {4, {2, 0, 2, 5, 1, 3}, {2, 0, 2, 5, 1, 3}},
    };
    for (const Case& c : cases) {
        CDataBase local;
        auto* p = dynamic_cast<CDB_ControlProperties*>(
            ReadRecord(local, QStringLiteral("CDB_ControlProperties"), ControlRecord(c.version, c.fields)));
        ASSERT_TRUE(p) << int(c.version);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(p->GetValue(i), c.expected[size_t(i)]) << int(c.version) << " field " << i;
    }
    // A version above 4, version 0, and a version 4 record with five of its six integers are
    // refused, and no object comes back.
    for (const QByteArray& bad : {ControlRecord(5, {1, 1, 1, 1, 1, 1, 1}), ControlRecord(0, {}),
                                  ControlRecord(4, {1, 1, 1, 1, 1})}) {
        CDataBase local;
        EXPECT_EQ(ReadRecord(local, QStringLiteral("CDB_ControlProperties"), bad), nullptr);
    }
}

// GLYCOL depends on the concentration, WATER does not, and ORPHAN_LINE ends up without data.
// Together they cover the normal answers and the ones for an empty table.
TEST_F(ControlClasses, AdditiveCharacteristicQueries)
{
    WarningCapture warnings;
    ReadObjects(db, QString::fromLatin1(kGlycol) + QString::fromLatin1(kWater));
    auto* glycol = Get<CDB_AdditCharacteristic>(QStringLiteral("GLYCOL"));
    auto* water = Get<CDB_AdditCharacteristic>(QStringLiteral("WATER"));
    auto* orphan = Get<CDB_AdditCharacteristic>(QStringLiteral("ORPHAN_LINE"));
    ASSERT_TRUE(glycol && water && orphan);
    EXPECT_EQ(glycol->GetTable().GetCount(), 2);
    EXPECT_EQ(orphan->GetTable().GetCount(), 0);
    EXPECT_EQ(warnings.Get().size(), 2); // the short line and the line before any concentration

    EXPECT_TRUE(glycol->IsConcentrationDependent());
    EXPECT_FALSE(water->IsConcentrationDependent());
    EXPECT_DOUBLE_EQ(glycol->GetFreezingPoint(0), 0.0);
    // The answer is the first temperature tabulated for 30 %, which is -10, and not the limit
    // value -15 that stands before it on the line.
    EXPECT_DOUBLE_EQ(glycol->GetFreezingPoint(30), -10.0);
    // The rows for 100 begin at 20, but the answer is 5, the first temperature at concentration 0.
    // The maximum of 95 below comes from the same rows.
    EXPECT_DOUBLE_EQ(water->GetFreezingPoint(100), 5.0); // the concentration is ignored
    EXPECT_DOUBLE_EQ(water->GetFreezingPoint(42), 5.0);
    EXPECT_DOUBLE_EQ(glycol->GetMaxTemp(30), 90.0);
    EXPECT_DOUBLE_EQ(water->GetMaxTemp(100), 95.0);
    // 45 lies above the highest concentration, 30, so there is no limit to give and DBL_MAX stands
    // for none. The empty table answers the same.
    EXPECT_EQ(glycol->GetMaxTemp(45), DBL_MAX);
    EXPECT_EQ(orphan->GetMaxTemp(0), DBL_MAX);
    EXPECT_DOUBLE_EQ(glycol->GetMaxConcentration(), 30.0);
    EXPECT_DOUBLE_EQ(water->GetMaxConcentration(), 100.0);
    EXPECT_DOUBLE_EQ(orphan->GetMaxConcentration(), 0.0);

    double rho = -1, nu = -1, cp = -1, fourth = -1;
    // Status 5 is the normal result and also the state before the first query. 4 means a
    // temperature above the table, 1 a concentration above it and 6 an empty table. The object
    // keeps the status of its last query.
    EXPECT_EQ(glycol->GetLastStatus(), 5);
    // 120 is above the last row, so the values of the 90 degree row are given and the status 4
    // tells the caller that they were held at the end.
    EXPECT_EQ(glycol->GetAdditProp(30, 120, rho, nu, cp, fourth), 4);
    EXPECT_EQ(glycol->GetLastStatus(), 4);
    EXPECT_DOUBLE_EQ(rho, 1010);
    EXPECT_DOUBLE_EQ(nu, 0.8e-6);
    EXPECT_DOUBLE_EQ(cp, 3850);
    EXPECT_DOUBLE_EQ(fourth, 0.5);
    EXPECT_EQ(glycol->GetAdditProp(30, 50, rho, nu, cp, fourth), 5);
    EXPECT_DOUBLE_EQ(rho, 1040);
    EXPECT_EQ(glycol->GetAdditProp(15, 50, rho, nu, cp, fourth), 5);
    // 15 % is halfway between the tabulated 0 % and 30 %, so the density at 50 degrees is the mean
    // of 988 and 1040, which is 1014.
    EXPECT_NEAR(rho, (988.0 + 1040.0) / 2, 1e-9);
    rho = -1;
    EXPECT_EQ(glycol->GetAdditProp(40, 50, rho, nu, cp, fourth), 1);
    EXPECT_EQ(rho, -1); // left as it was
    EXPECT_EQ(orphan->GetAdditProp(0, 20, rho, nu, cp, fourth), 6);
    EXPECT_EQ(orphan->GetLastStatus(), 6);
}

// Builds the nested table by hand: a concentration, then its own version, the number of
// temperatures and of values per temperature, then the rows.
TEST_F(ControlClasses, AdditiveCharacteristicRecords)
{
    CBinOStream out;
    out.WriteU8(1);
    PutCDataPart(out);
    out.WriteU8(1);  // property table
    out.WriteI32(2); // concentrations
    for (double c : {0.0, 40.0}) {
        WriteBinDouble(out, c);
        out.WriteU8(1);
        out.WriteI32(2); // temperatures
        out.WriteI32(4); // values
        // The two concentrations start at different temperatures, 0 and -20, so the limit asked
        // for below shows which block it came from.
        for (double t : {c == 0 ? 0.0 : -20.0, 80.0}) {
            WriteBinDouble(out, t);
            for (double v : {1000.0 + c, 1e-6, 4000.0 - c, 0.0})
                WriteBinDouble(out, v);
        }
    }
    auto* addit = dynamic_cast<CDB_AdditCharacteristic*>(ReadRecord(db, QStringLiteral("CDB_AdditCharacteristic"), out.Data()));
    ASSERT_TRUE(addit);
    EXPECT_DOUBLE_EQ(addit->GetFreezingPoint(40), -20.0); // the limits were built after the read
    EXPECT_DOUBLE_EQ(addit->GetMaxConcentration(), 40.0);

    // The first record ends 3 bytes early, inside its last number. The second consists of an
    // unknown version byte and nothing else.
    for (const QByteArray& bad : {out.Data().chopped(3), QByteArray("\x02", 1)}) {
        CDataBase local;
        EXPECT_EQ(ReadRecord(local, QStringLiteral("CDB_AdditCharacteristic"), bad), nullptr);
    }
}

// Looks up pressure by force and force by pressure on a falling curve, a rising one, a single
// point and no points. -1 is the answer when there is none to give.
TEST_F(ControlClasses, CloseOffCurveQueries)
{
    ReadObjects(db, QStringLiteral("##KIND_INLET=1\n"
                                   "new:CDB_CloseOffChar(FALLING)\n{\n1\n#KIND_INLET\n100\\400000\n500\\150000\n}\n"
                                   "new:CDB_CloseOffChar(RISING)\n{\n0\n0x\n100\\100000\n500\\400000\nbad\n}\n"
                                   "new:CDB_CloseOffChar(SINGLE)\n{\n0\n0\n250\\300000\n}\n"
                                   "new:CDB_CloseOffChar(EMPTY)\n{\n0\n0\n}\n"));
    auto* falling = Get<CDB_CloseOffChar>(QStringLiteral("FALLING"));
    auto* rising = Get<CDB_CloseOffChar>(QStringLiteral("RISING"));
    auto* single = Get<CDB_CloseOffChar>(QStringLiteral("SINGLE"));
    auto* empty = Get<CDB_CloseOffChar>(QStringLiteral("EMPTY"));
    ASSERT_TRUE(falling && rising && single && empty);
    EXPECT_EQ(falling->GetFirstInt(), 1);
    EXPECT_EQ(falling->GetSecondInt(), 1);
    // The last line of RISING is not a point and is left out, so two points remain.
    EXPECT_EQ(rising->GetCurve()->GetCount(), 2);

    EXPECT_DOUBLE_EQ(falling->GetCloseOffDp(100), 400000);
    EXPECT_DOUBLE_EQ(falling->GetCloseOffDp(1000), 150000); // clamped
    for (double force : {0.0, 250.0, 1e6})
        EXPECT_DOUBLE_EQ(single->GetCloseOffDp(force), 300000) << force;
    EXPECT_EQ(empty->GetCloseOffDp(100), -1);

    // 500000 is more than the curve reaches at any force, its highest value being 400000, so no
    // force will do.
    EXPECT_EQ(falling->GetForceForDp(500000), -1);
    EXPECT_DOUBLE_EQ(falling->GetForceForDp(150000), 500);
    const double mid = falling->GetForceForDp(275000);
    EXPECT_GT(mid, 100);
    EXPECT_LT(mid, 500);
    // Putting the force back into the curve must return the pressure it was found for, within 1.
    // This checks the two lookups against each other without fixing the force itself.
    EXPECT_NEAR(falling->GetCloseOffDp(mid), 275000, 1);
    EXPECT_DOUBLE_EQ(falling->GetForceForDp(100000), 500); // below the curve, falling: the largest force
    EXPECT_DOUBLE_EQ(rising->GetForceForDp(50000), 100);   // below the curve, rising: the smallest force
    EXPECT_EQ(empty->GetForceForDp(1), -1);
}

// Version 2 adds the second integer behind the points. A version 1 record lacks it, and the field
// is then 0.
TEST_F(ControlClasses, CloseOffRecordsOfBothVersions)
{
    for (quint8 version : {quint8(1), quint8(2)}) {
        CBinOStream out;
        out.WriteU8(version);
        PutCDataPart(out);
        out.WriteI32(1); // first integer
        out.WriteI32(2); // points, from the last to the first
        // Stored with 500 first, yet index 0 of the curve read back must be 100. Without the
        // turn-round the falling curve would be read as a different one.
        WriteBinDouble(out, 500);
        WriteBinDouble(out, 150000);
        WriteBinDouble(out, 100);
        WriteBinDouble(out, 400000);
        if (version == 2)
            out.WriteI32(1);
        CDataBase local;
        auto* p = dynamic_cast<CDB_CloseOffChar*>(ReadRecord(local, QStringLiteral("CDB_CloseOffChar"), out.Data()));
        ASSERT_TRUE(p) << int(version);
        EXPECT_EQ(p->GetFirstInt(), 1);
        EXPECT_EQ(p->GetSecondInt(), version == 2 ? 1 : 0);
        ASSERT_EQ(p->GetCurve()->GetCount(), 2);
        EXPECT_DOUBLE_EQ(p->GetCurve()->GetPointX(0), 100);
        EXPECT_DOUBLE_EQ(p->GetCloseOffDp(100), 400000);

        CDataBase bad;
        // One byte less cuts the last number of either version, a curve value in version 1 and the
        // second integer in version 2.
        EXPECT_EQ(ReadRecord(bad, QStringLiteral("CDB_CloseOffChar"), out.Data().chopped(1)), nullptr) << int(version);
    }
    CBinOStream out;
    out.WriteU8(2);
    PutCDataPart(out);
    out.WriteI32(0);
    // Only 4 bytes follow this count. The read must fail on the missing data instead of accepting
    // a curve with fewer points.
    out.WriteI32(1000000); // more points than the data holds
    out.WriteI32(0);
    EXPECT_EQ(ReadRecord(db, QStringLiteral("CDB_CloseOffChar"), out.Data()), nullptr);
}

// The values include a negative integer, a fraction and 1e-7, which a text form with a fixed
// number of decimals would lose. The points are therefore compared for equality and not within a
// tolerance.
TEST_F(ControlClasses, EveryClassReadsBackFromTextAndBinary)
{
    ReadObjects(db, QString::fromLatin1(kGlycol)
                        + QStringLiteral("new:CDB_CloseOffChar(COC)\n{\n-2\n1\n100\\400000\n250.5\\1e-7\n500\\150000\n}\n"));
    auto* props = Props({2, 0, 2, 1, 1, 3});
    auto* glycol = Get<CDB_AdditCharacteristic>(QStringLiteral("GLYCOL"));
    auto* coc = Get<CDB_CloseOffChar>(QStringLiteral("COC"));
    IDPTR emptyRef;
    // An additive characteristic that was never filled must also survive both formats and come
    // back with an empty table.
    db.CreateObject(emptyRef, QStringLiteral("CDB_AdditCharacteristic"), QStringLiteral("NO_DATA"));
    ASSERT_TRUE(glycol && coc);

    // Compares two tables through the bytes they write, which covers the concentrations, limits
    // and rows at once without a walk through them.
    auto sameTable = [](const CDB_AdditCharacteristic* a, const CDB_AdditCharacteristic* b) {
        CBinOStream x, y;
        a->GetTable().Write(x);
        b->GetTable().Write(y);
        return x.Data() == y.Data();
    };
    for (int binary = 0; binary < 2; ++binary) {
        SCOPED_TRACE(binary ? "binary" : "text");
        // Each format gets a new database, so the objects of the text pass cannot be found by the
        // binary pass and hide a failed read.
        CDataBase target;
        auto back = [&](const CData* p) { return binary ? BinaryRoundTrip(*p, target) : TextRoundTrip(*p, target); };
        auto* p = dynamic_cast<CDB_ControlProperties*>(back(props));
        ASSERT_TRUE(p);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(p->GetValue(i), props->GetValue(i)) << i;
        auto* g = dynamic_cast<CDB_AdditCharacteristic*>(back(glycol));
        ASSERT_TRUE(g);
        EXPECT_TRUE(sameTable(g, glycol));
        EXPECT_DOUBLE_EQ(g->GetFreezingPoint(30), -10.0);
        auto* e = dynamic_cast<CDB_AdditCharacteristic*>(back(emptyRef.MP));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->GetTable().GetCount(), 0);
        auto* c = dynamic_cast<CDB_CloseOffChar*>(back(coc));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetFirstInt(), -2);
        EXPECT_EQ(c->GetSecondInt(), 1);
        ASSERT_EQ(c->GetCurve()->GetCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c->GetCurve()->GetPointX(i), coc->GetCurve()->GetPointX(i));
            EXPECT_EQ(c->GetCurve()->GetPointY(i, 0), coc->GetCurve()->GetPointY(i, 0));
        }
    }
}
