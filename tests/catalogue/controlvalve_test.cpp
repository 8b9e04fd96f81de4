/*
 * Checks control valves of the catalogue: their body fields, the answers they derive from linked
 * objects, and their passage through text, binary records and copying. The small tests build
 * valves from a CvFields value with AddValve and compare the results with lookups by ID in the
 * same database. AdapterTest adds actuator sets on top of that. Several tests change one valve or
 * a shared lookup step by step, so the order of their checks matters. The last test stands apart:
 * it reads a generated main file, then the shipped family files in build order, and checks the
 * valves and the record of each object.
 */
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/cvkinds.h"
#include "core/appservices.h"
#include "catalogue_support.h"

#include <QFile>
#include <cmath>
#include <vector>

namespace {

// Adds nothing to CvCatalogue itself; AdapterTest derives from it and extends SetUp.
class ControlValveTest : public CvCatalogue {};

// One CvFields value serves both valves. The second keeps each field that is not reassigned, so
// curved also has COC and CP_CV, and differs only in characteristic, rangeability and adapter list
// mode.
TEST_F(ControlValveTest, BodyFieldsAndKvs)
{
    CvFields f;
    f.charactID = QStringLiteral("VC_NONE");
    f.closeOffID = QStringLiteral("COC");
    f.ctrlPropID = QStringLiteral("CP_CV");
    CDB_ControlValve* plain = AddValve("CV_A", "CTRLVALV_TAB", f);
    f.charactID = QStringLiteral("VC_CURVE");
    // The body gets a pair of quotes with nothing between them. Such a rangeability is displayed
    // as "-" and not as an empty text.
    f.rangeability = QStringLiteral("\"\"");
    f.adapterListMode = QStringLiteral("#eCVAdapterListSpecial");
    CDB_ControlValve* curved = AddValve("CV_B", "CTRLVALV_TAB", f);
    ASSERT_TRUE(plain && curved);

    // Without a curve the stored Kvs counts; with one, the curve's largest Kv.
    EXPECT_DOUBLE_EQ(plain->GetKvs(), 2.5);
    // Both bodies store the same Kvs, 2.5, because f.kvs is not touched between them. The 3.15 can
    // therefore only come from VC_CURVE.
    EXPECT_DOUBLE_EQ(curved->GetKvs(), 3.15);
    EXPECT_DOUBLE_EQ(plain->GetStroke(), 0.005);
    EXPECT_DOUBLE_EQ(plain->GetLeakageRate(), 0.0001);
    EXPECT_EQ(plain->GetRangeabilityText(), ">100");
    // The number is the text without its '>' sign: ">100" gives 100, while both text getters keep
    // the sign.
    EXPECT_DOUBLE_EQ(plain->GetRangeability(), 100);
    EXPECT_EQ(plain->GetRangeabilityStr(), ">100");
    EXPECT_EQ(curved->GetRangeabilityStr(), "-");
    EXPECT_EQ(plain->GetAdapterListMode(), CDB_ControlValve::eCVAdapterListNormal);
    EXPECT_EQ(curved->GetAdapterListMode(), CDB_ControlValve::eCVAdapterListSpecial);
    // Comparing addresses proves that the valve is linked to the database's own object, and not
    // merely that the ID text matches.
    EXPECT_EQ(static_cast<CData*>(plain->GetCloseOffChar()), db.Get("COC").MP);
    EXPECT_EQ(static_cast<CData*>(plain->GetCtrlProp()), db.Get("CP_CV").MP);
    EXPECT_TRUE(plain->IsCv());
    EXPECT_FALSE(plain->IsBCv());
    EXPECT_TRUE(plain->IsCtrlPropMatching(0, 1));
    EXPECT_FALSE(plain->IsCtrlPropMatching(1, 4));
    EXPECT_TRUE(plain->CrossCheck());
    EXPECT_TRUE(curved->CrossCheck());

    // A valve without control properties is neither kind.
    CvFields none;
    CDB_ControlValve* bare = AddValve("CV_BARE", "CTRLVALV_TAB", none);
    ASSERT_TRUE(bare);
    // Both questions must be answered no: a valve without properties may not fall into one kind by
    // default. The link is empty as well, and reading it gives null.
    EXPECT_FALSE(bare->IsCv());
    EXPECT_FALSE(bare->IsBCv());
    EXPECT_FALSE(bare->GetCtrlProp());
    EXPECT_TRUE(bare->GetCtrlPropIDPtr().IsEmpty());
}

TEST_F(ControlValveTest, TableTypeByOwnerTable)
{
    // The type follows from the table that holds the valve, since the valves are otherwise built
    // from the same default fields. The numbers go from 3 to 5, and a table that is not recognised
    // gives -1.
    const struct {
        const char* table;
        int type;
    } cases[] = {
        {"CTRLVALV_TAB", 0}, {"BALCTRLVALV_TAB", 1}, {"PICTRLVALV_TAB", 2},
        {"TRVALV_TAB", 3},   {"DPCBALCTRLVALV_TAB", 5}, {"OTHER_TAB", -1},
    };
    int n = 0;
    for (const auto& c : cases) {
        // All the valves live in one database, so each needs its own ID: CV_T0, CV_T1 and so on up
        // to CV_T5.
        const QByteArray ID = "CV_T" + QByteArray::number(n++);
        CDB_ControlValve* cv = AddValve(ID.constData(), c.table, CvFields());
        ASSERT_TRUE(cv) << c.table;
        EXPECT_EQ(cv->GetCvTableType(), c.type) << c.table;
    }
    // This valve is created directly and put into no table. The type must then be -1 too, so the
    // method has to cope with a valve that has no owning table.
    IDPTR loose;
    ASSERT_TRUE(db.CreateObject(loose, QStringLiteral("CDB_ControlValve"), QStringLiteral("LOOSE")));
    EXPECT_EQ(static_cast<CDB_ControlValve*>(loose.MP)->GetCvTableType(), -1);
}

// The fail-safe answer combines the requested function with the direction in the valve's control
// properties. Three valves cover direction 1, direction 0 and no control properties at all.
TEST_F(ControlValveTest, FailSafeFunctions)
{
    CvFields f;
    f.ctrlPropID = QStringLiteral("CP_CV"); // direction 1
    CDB_ControlValve* direct = AddValve("CV_D1", "CTRLVALV_TAB", f);
    f.ctrlPropID = QStringLiteral("CP_BCV"); // direction 0
    CDB_ControlValve* reverse = AddValve("CV_D0", "CTRLVALV_TAB", f);
    CDB_ControlValve* bare = AddValve("CV_DN", "CTRLVALV_TAB", CvFields());
    ASSERT_TRUE(direct && reverse && bare);
    // Direction 1 passes requests 1 and 2 through, direction 0 swaps them: request 1 on the
    // reverse valve gives 2. For other requests the valve answers 0 but the actuator answers -1,
    // so callers can't treat the two results alike.
    const struct {
        int request, valveDirect, valveReverse, actrDirect, actrReverse;
    } cases[] = {
        {0, 0, 0, -1, -1}, {1, 1, 2, 1, 2}, {2, 2, 1, 2, 1}, {3, 0, 0, -1, -1}, {-1, 0, 0, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(direct->GetValveFailSafe(c.request), c.valveDirect) << c.request;
        EXPECT_EQ(reverse->GetValveFailSafe(c.request), c.valveReverse) << c.request;
        EXPECT_EQ(direct->GetActrFailSafe(c.request), c.actrDirect) << c.request;
        EXPECT_EQ(reverse->GetActrFailSafe(c.request), c.actrReverse) << c.request;
        // Without control properties even the valid requests 1 and 2 end in the "nothing" answers,
        // 0 for the valve and -1 for the actuator.
        EXPECT_EQ(bare->GetValveFailSafe(c.request), 0) << c.request;
        EXPECT_EQ(bare->GetActrFailSafe(c.request), -1) << c.request;
    }
    // Another direction gives no fail-safe function.
    dynamic_cast<CDB_ControlProperties*>(db.Get("CP_CV").MP)->SetValue(4, 7);
    // The valve reads CP_CV through its link, so it sees the new direction at once. This has to
    // follow the loop, which relies on direction 1. Note that the actuator now answers 0, whereas
    // an unusable request gave -1.
    EXPECT_EQ(direct->GetValveFailSafe(1), 0);
    EXPECT_EQ(direct->GetActrFailSafe(1), 0);

    // The strings must be registered before they are asked for. Function 1 uses 23726 and function
    // 2 uses 23727; both 0 and the unknown 9 fall back to 23728.
    AppServices().SetLocalizedString(23726, QStringLiteral("Fail safe closing"));
    AppServices().SetLocalizedString(23727, QStringLiteral("Fail safe opening"));
    AppServices().SetLocalizedString(23728, QStringLiteral("Fail safe none"));
    EXPECT_EQ(CDB_ControlValve::GetFailSafeStr(1), "Fail safe closing");
    EXPECT_EQ(CDB_ControlValve::GetFailSafeStr(2), "Fail safe opening");
    EXPECT_EQ(CDB_ControlValve::GetFailSafeStr(0), "Fail safe none");
    EXPECT_EQ(CDB_ControlValve::GetFailSafeStr(9), "Fail safe none");
}

// Fitting is decided by the valve's actuator group. GetCompatibleActuators applies that to a whole
// map and also removes repeated actuators.
TEST_F(ControlValveTest, FittingAndCompatibleActuators)
{
    CvFields f;
    f.actuatorGroupID = QStringLiteral("CV_ACTR");
    CDB_ControlValve* cv = AddValve("CV_ACT", "CTRLVALV_TAB", f);
    CDB_ControlValve* bare = AddValve("CV_NOACT", "CTRLVALV_TAB", CvFields());
    auto* a1 = Get<CDB_Actuator>("ACT_1");
    auto* a2 = Get<CDB_Actuator>("ACT_2");
    auto* a3 = Get<CDB_Actuator>("ACT_3");
    ASSERT_TRUE(cv && bare && a1 && a2 && a3);
    EXPECT_TRUE(cv->IsActuatorFitting(a1));
    EXPECT_FALSE(cv->IsActuatorFitting(a3));
    // A null actuator is a permitted argument and simply does not fit; a valve without an actuator
    // group accepts no actuator either.
    EXPECT_FALSE(cv->IsActuatorFitting(nullptr));
    EXPECT_FALSE(bare->IsActuatorFitting(a1));

    // The same actuator under two keys is taken once, with its first key; ACT_3 does not fit.
    const CDB_ControlValve::ActuatorMap in = {{5.0, a2}, {1.0, a3}, {2.0, a1}, {3.0, a2}};
    CDB_ControlValve::ActuatorMap out;
    // The map is walked by rising key, not in the order written above: 1.0 is skipped as not
    // fitting, 2.0 takes a1, 3.0 takes a2, and 5.0 is dropped because a2 is already there. Two
    // entries remain.
    EXPECT_EQ(cv->GetCompatibleActuators(&in, &out), 2);
    const CDB_ControlValve::ActuatorMap expected = {{2.0, a1}, {3.0, a2}};
    EXPECT_EQ(out, expected);
    EXPECT_EQ(cv->GetCompatibleActuators(&in, nullptr), 0);
    // A null map on either side gives 0. The bare valve below still gives 2 because out holds the
    // two entries from the first call: the result counts what is in out, not what a call has
    // added.
    EXPECT_EQ(cv->GetCompatibleActuators(nullptr, &out), 0);
    // Without an actuator table the output stays as it was.
    EXPECT_EQ(bare->GetCompatibleActuators(&in, &out), 2);
}

// Adds three actuator sets and two valves that differ only in ID and in partOfaSet, so differing
// answers from them come down to set membership.
class AdapterTest : public ControlValveTest {
protected:
    void SetUp() override
    {
        // The base SetUp goes first, because the text below hangs its tables under ROOT_TABLE and
        // names actuators and adapters of the base catalogue.
        ControlValveTest::SetUp();
        QString text = QStringLiteral("new:CTableSet(CVACTSET_TAB)->ROOT_TABLE\n{\n\"Sets\"\n}\n"
                                      "new:CTableSet(BCVACTSET_TAB)->ROOT_TABLE\n{\n\"Balancing sets\"\n}\n");
        // The sets name CV_SET before that valve exists; it is added at the end of SetUp. They
        // cover three cases: an adapter that can be used, no adapter (NO_ID), and ADP_OFF, which
        // is not available.
        text += SetObject("CVACTSET_TAB", "SET_1", "CV_SET", "ACT_1", "ADP_A");
        text += SetObject("CVACTSET_TAB", "SET_2", "CV_SET", "ACT_2", "NO_ID");
        text += SetObject("CVACTSET_TAB", "SET_3", "CV_SET", "ACT_3", "ADP_OFF");
        ReadObjects(db, text);
        CvFields f;
        f.adapterGroupID = QStringLiteral("CV_ADAPT");
        f.ctrlPropID = QStringLiteral("CP_CV");
        plain = AddValve("CV_PLAIN", "CTRLVALV_TAB", f);
        // Set only after CV_PLAIN has been added, so that valve keeps the default and is no part
        // of a set.
        f.partOfaSet = 1;
        inSets = AddValve("CV_SET", "CTRLVALV_TAB", f);
    }
    // The database holds the valves; these are plain pointers into it. SetUp does not check them,
    // so a test has to assert both before use.
    CDB_ControlValve* plain = nullptr;
    CDB_ControlValve* inSets = nullptr;
};

// The second argument asks for the sets to be considered. It has an effect only on a valve that is
// part of a set; otherwise the first adapter common to the valve's and the actuator's tables is
// taken.
TEST_F(AdapterTest, MatchingAdapter)
{
    ASSERT_TRUE(plain && inSets);
    auto* a1 = Get<CDB_Actuator>("ACT_1");
    auto* a2 = Get<CDB_Actuator>("ACT_2");
    auto* a3 = Get<CDB_Actuator>("ACT_3");
    const CData* adpA = db.Get("ADP_A").MP;
    const CData* adpB = db.Get("ADP_B").MP;
    // The valve's table in ID order is ADP_A, ADP_B, ADP_C, ADP_OFF; ADP_B comes first of those
    // the actuator also has.
    EXPECT_EQ(plain->GetMatchingAdapter(a1, false), adpB);
    EXPECT_EQ(plain->GetMatchingAdapter(a1, true), adpB); // not part of a set: the tables decide
    EXPECT_EQ(plain->GetMatchingAdapter(a3, false), nullptr); // the actuator has no adapter group
    EXPECT_EQ(plain->GetMatchingAdapter(nullptr, false), nullptr);
    // In a set: the set's accessory, or the tables by ID when the set names none.
    EXPECT_EQ(inSets->GetMatchingAdapter(a1, true), adpA);
    // SET_2 names no adapter, so the search goes on in the tables and finds ADP_B.
    EXPECT_EQ(inSets->GetMatchingAdapter(a2, true), adpB);
    EXPECT_EQ(inSets->GetMatchingAdapter(a3, true), nullptr); // the set's accessory is unavailable
    // With the argument false the set is ignored even for a set valve: the same pair that gave
    // ADP_A through SET_1 now gives ADP_B.
    EXPECT_EQ(inSets->GetMatchingAdapter(a1, false), adpB);

    EXPECT_EQ(plain->GetActrSetTab(), db.Get("CVACTSET_TAB").MP);
    // The set table is chosen by the control properties and not by the owning table: the valve
    // stays in CTRLVALV_TAB, yet changing CP_CV to CP_BCV moves it to BCVACTSET_TAB. Only plain is
    // changed, so inSets still uses CVACTSET_TAB below.
    QString toBalancing = QStringLiteral("CDB_ControlValve::CtrlPropID=CP_BCV");
    ASSERT_TRUE(plain->SetKeyValue(toBalancing));
    EXPECT_EQ(plain->GetActrSetTab(), db.Get("BCVACTSET_TAB").MP);
    // A set valve whose set table is missing finds nothing.
    IDPTR setTab = db.Get(QStringLiteral("CVACTSET_TAB"));
    // This comes last because the checks above need the sets that are deleted with their table.
    ASSERT_TRUE(db.DeleteTree(setTab.MP, true));
    EXPECT_EQ(inSets->GetActrSetTab(), nullptr);
    // There is no fallback here: the tables alone would give ADP_B for this actuator, but a set
    // valve without its set table gets null.
    EXPECT_EQ(inSets->GetMatchingAdapter(a1, true), nullptr);
}

TEST_F(ControlValveTest, CrossCheckNamesExactClasses)
{
    CvFields f;
    f.charactID = QStringLiteral("VC_CURVE");
    f.closeOffID = QStringLiteral("COC");
    f.actuatorGroupID = QStringLiteral("CV_ACTR");
    f.adapterGroupID = QStringLiteral("CV_ADAPT");
    f.ctrlPropID = QStringLiteral("CP_CV");
    CDB_ControlValve* cv = AddValve("CV_X", "CTRLVALV_TAB", f);
    ASSERT_TRUE(cv);
    EXPECT_TRUE(cv->CrossCheck());
    // The rows build on each other, as they all change the same valve. A wrong ID stays until a
    // later row replaces it, so each field is put right before the next one is spoilt: CV_ACTR as
    // close-off characteristic fails, then NO_ID passes. New rows must keep to this, or they fail
    // because of an earlier field.
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"CDB_ControlValve::CloseOffCharID=CV_ACTR", false},
        {"CDB_ControlValve::CloseOffCharID=NO_ID", true},
        {"CDB_ControlValve::ActuatorGroupID=CV_ADAPT", false}, // a ruled table is no plain table
        {"CDB_ControlValve::ActuatorGroupID=MISSING", false},
        {"CDB_ControlValve::ActuatorGroupID=CV_ACTR", true},
        {"CDB_ControlValve::CvAdapterGroupID=CV_ACTR", false},
        {"CDB_ControlValve::CvAdapterGroupID=", true},
        {"CDB_ControlValve::CtrlPropID=COC", false},
        {"CDB_ControlValve::CtrlPropID=CP_BCV", true},
        {"CDB_RegulatingValve::CharactID=COC", false},
    };
    for (const auto& c : cases) {
        QString line = QString::fromLatin1(c.line);
        // Setting the key succeeds even for an ID of the wrong class or one that is not found.
        // Only CrossCheck reports it.
        ASSERT_TRUE(cv->SetKeyValue(line)) << c.line;
        EXPECT_EQ(cv->CrossCheck(), c.ok) << c.line;
    }
}

TEST_F(ControlValveTest, KeyLinesOfAnInheritingBody)
{
    CvFields f;
    f.ctrlPropID = QStringLiteral("CP_CV");
    ASSERT_TRUE(AddValve("CV_BASE", "CTRLVALV_TAB", f));
    // The body starts as a copy of CV_BASE and the key lines then replace single fields. The Kvs
    // is written with a decimal comma, so "4,5" has to be read as 4.5.
    ReadObjects(db, QStringLiteral("new:CDB_ControlValve(CV_KID)->CTRLVALV_TAB\nInherited(CV_BASE)\n{\n"
                                   "CDB_ControlValve::Kvs=4,5\nCDB_ControlValve::Rangeability=\">50\"\n"
                                   "CDB_ControlValve::CtrlPropID=CP_BCV\n"
                                   "CDB_ControlValve::AdapterListMode=#eCVAdapterListSpecial\n"
                                   "CDB_RegulatingValve::CharactID=VC_CURVE\nCDB_Product::Reference=\"CV-KID\"\n}\n}\n"));
    auto* kid = Get<CDB_ControlValve>("CV_KID");
    ASSERT_TRUE(kid);
    // The stored value is asked for on purpose: with VC_CURVE assigned, GetKvs would answer with
    // the curve's largest Kv.
    EXPECT_DOUBLE_EQ(kid->GetStoredKvs(), 4.5);
    EXPECT_EQ(kid->GetRangeabilityText(), ">50");
    EXPECT_DOUBLE_EQ(kid->GetRangeability(), 50);
    EXPECT_EQ(kid->GetCtrlPropID(), "CP_BCV");
    EXPECT_EQ(kid->GetAdapterListMode(), CDB_ControlValve::eCVAdapterListSpecial);
    EXPECT_EQ(kid->GetCharactID(), "VC_CURVE");
    EXPECT_EQ(kid->GetReference(), "CV-KID");
    EXPECT_DOUBLE_EQ(kid->GetStroke(), 0.005); // copied from the base

    // A key must be known to the valve's own class or its bases. An unknown field is refused, and
    // so is a field of CDB_PIControlValve, which this object is not.
    QString unknown = QStringLiteral("CDB_ControlValve::Colour=red");
    EXPECT_FALSE(kid->SetKeyValue(unknown));
    QString other = QStringLiteral("CDB_PIControlValve::PICVCharID=X");
    EXPECT_FALSE(kid->SetKeyValue(other));

    // A setter marks the database changed only when the value changes.
    db.ResetChanged();
    // The key lines already gave the valve this ID, so the call changes nothing and the flag must
    // stay clear.
    kid->SetCtrlPropID(QStringLiteral("CP_BCV"));
    EXPECT_FALSE(db.IsChanged());
    // The setter cuts an over-long ID to kMaxIDLength instead of refusing it. Reading a binary
    // record is stricter, see OldAndBadRecords.
    kid->SetCloseOffCharID(QStringLiteral("COC_THAT_IS_FAR_TOO_LONG_FOR_AN_ID"));
    EXPECT_TRUE(db.IsChanged());
    EXPECT_EQ(kid->GetCloseOffCharID().size(), kMaxIDLength);
}

// A valve with every field set, for the round trips.
CvFields FullFields()
{
    // The rangeability is not assigned here and keeps its CvFields default, ">100", which the end
    // of the round-trip test checks.
    CvFields f;
    f.charactID = QStringLiteral("VC_CURVE");
    f.kvs = QStringLiteral("1.25");
    f.stroke = QStringLiteral("0.0065");
    f.leakage = QStringLiteral("0.00005");
    f.closeOffID = QStringLiteral("COC");
    f.actuatorGroupID = QStringLiteral("CV_ACTR");
    f.adapterGroupID = QStringLiteral("CV_ADAPT");
    f.ctrlPropID = QStringLiteral("CP_CV");
    f.adapterListMode = QStringLiteral("#eCVAdapterListSpecial");
    return f;
}

// Each valve is written and read back once as text and once as a binary record, and the results
// are compared in written form as well as through getters. The three valves are a full one, one
// with little set and one with an unusual rangeability.
TEST_F(ControlValveTest, TextAndBinaryRoundTrips)
{
    CDB_ControlValve* full = AddValve("CV_FULL", "CTRLVALV_TAB", FullFields());
    CvFields sparse;
    sparse.rangeability = QStringLiteral("\"\"");
    sparse.adapterListMode = QStringLiteral("#eCVAdapterListNA");
    CDB_ControlValve* bare = AddValve("CV_SPARSE", "CTRLVALV_TAB", sparse);
    // Every '>' is left out of the number, in the record as in the source.
    CvFields doubled = FullFields();
    doubled.rangeability = QStringLiteral(">>100");
    CDB_ControlValve* twice = AddValve("CV_TWICE", "CTRLVALV_TAB", doubled);
    ASSERT_TRUE(full && bare && twice);
    EXPECT_DOUBLE_EQ(twice->GetRangeability(), 100);
    // The number must survive without a name to stand for it, so the text form needs a way to
    // write a mode that has none.
    bare->SetAdapterListMode(7); // a mode without a name
    // The text copies are read into a second database, which first needs the lookups that the
    // valves refer to.
    ReadObjects(copies, QString::fromUtf8(kCvSupport));
    for (const CDB_ControlValve* cv : {full, bare, twice}) {
        auto* text = dynamic_cast<CDB_ControlValve*>(TextRoundTrip(*cv, copies));
        ASSERT_TRUE(text) << qPrintable(cv->GetID());
        EXPECT_EQ(BodyText(*text), BodyText(*cv));
        EXPECT_EQ(text->GetAdapterListMode(), cv->GetAdapterListMode());
        EXPECT_DOUBLE_EQ(text->GetStoredKvs(), cv->GetStoredKvs());
        // A new database for each valve, not given the lookups that copies received. The IDs must
        // come through the record by themselves, which the comparison of the body texts shows.
        CDataBase records;
        records.Init();
        auto* bin = dynamic_cast<CDB_ControlValve*>(BinaryRoundTrip(*cv, records));
        ASSERT_TRUE(bin) << qPrintable(cv->GetID());
        EXPECT_EQ(RecordOf(*bin), RecordOf(*cv));
        EXPECT_EQ(BodyText(*bin), BodyText(*cv));
        EXPECT_EQ(bin->GetRangeabilityStr(), cv->GetRangeabilityStr());
        EXPECT_DOUBLE_EQ(bin->GetRangeability(), cv->GetRangeability()) << qPrintable(cv->GetID());
    }
    EXPECT_EQ(full->GetRangeabilityStr(), ">100");
}

// The old record layout, field by field: a regulating valve's record (version 1), then the
// control valve's own fields.
QByteArray OldRecord(quint8 version, quint8 regulatingVersion, const QByteArray& regulatingRest, bool adapterGroup,
                     const QString& closeOff = QStringLiteral("COC"))
{
    // The fields carry no names in the record and are recognised by position alone, so the order
    // of these writes is the format. Changing it would make the test describe another layout.
    CBinOStream out;
    // Two version bytes follow each other: the control valve's own, then that of the regulating
    // valve's record nested inside it. They are checked separately, so each is a parameter.
    out.WriteU8(version);
    out.WriteU8(regulatingVersion);
    out.WriteBytes(regulatingRest);
    WriteBinDouble(out, 2.5);
    WriteBinDouble(out, 0.005);
    WriteBinString(out, QStringLiteral(">50"));
    WriteBinDouble(out, 0.001);
    WriteBinString(out, closeOff);
    WriteBinString(out, QStringLiteral("CV_ACTR"));
    // Version 1 has no adapter group. The tests pass false for it and true for the later versions.
    if (adapterGroup)
        WriteBinString(out, QStringLiteral("CV_ADAPT"));
    WriteBinString(out, QStringLiteral("CP_CV"));
    out.WriteI32(1);
    return out.Data();
}

// Versions 1 to 3 must still be readable; anything outside that range or damaged must be refused
// as a whole.
TEST_F(ControlValveTest, OldAndBadRecords)
{
    CDB_RegulatingValve* rv = nullptr;
    {
        // The reference ends with this block. The database keeps the object, so rv can still be
        // used afterwards.
        IDPTR ref;
        ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_RegulatingValve"), QStringLiteral("RV_SRC")));
        rv = static_cast<CDB_RegulatingValve*>(ref.MP);
        rv->SetCharactID(QStringLiteral("VC_CURVE"));
        rv->SetReference(QStringLiteral("OLD-1"));
    }
    // The regulating valve's record without its version byte.
    const QByteArray rest = RecordOf(*rv).mid(1);

    // In version 1 the control properties follow the actuator group directly. If the reader
    // expected an adapter group there, it would take CP_CV for it, so the checks cover both the
    // empty adapter group and the fields around it.
    auto* v1 = dynamic_cast<CDB_ControlValve*>(ReadRecord(db, QStringLiteral("CDB_ControlValve"), OldRecord(1, 1, rest, false), QStringLiteral("V1")));
    ASSERT_TRUE(v1);
    EXPECT_TRUE(v1->GetCvAdapterGroupID().isEmpty());
    EXPECT_TRUE(v1->GetCvAdapterGroupIDPtr().IsEmpty());
    EXPECT_EQ(static_cast<CData*>(v1->GetCtrlProp()), db.Get("CP_CV").MP);
    EXPECT_EQ(v1->GetActuatorGroupIDPtr().MP, db.Get("CV_ACTR").MP);
    EXPECT_DOUBLE_EQ(v1->GetRangeability(), 50);
    EXPECT_EQ(v1->GetReference(), "OLD-1");
    // The record stores 2.5, but the nested regulating valve record brings VC_CURVE, whose largest
    // Kv counts.
    EXPECT_DOUBLE_EQ(v1->GetKvs(), 3.15);

    // The objects are named V3 and V4, one above the record version, which keeps them apart from
    // V1.
    for (quint8 version : {quint8(2), quint8(3)}) {
        auto* v = dynamic_cast<CDB_ControlValve*>(
            ReadRecord(db, QStringLiteral("CDB_ControlValve"), OldRecord(version, 1, rest, true), QStringLiteral("V%1").arg(version + 1)));
        ASSERT_TRUE(v) << int(version);
        EXPECT_EQ(v->GetCvAdapterGroupIDPtr().MP, db.Get("CV_ADAPT").MP);
    }
    // Each row departs in one respect from a version 3 record that reads well, so a failure points
    // to one check. The long ID has 24 characters and is refused, not cut. The truncated record
    // lacks just the last byte of its closing 32-bit number.
    const struct {
        QByteArray bytes;
        const char* why;
    } bad[] = {
        {OldRecord(0, 1, rest, true), "version 0"},
        {OldRecord(4, 1, rest, true), "version 4"},
        {OldRecord(3, 2, rest, true), "regulating valve version 2"},
        {OldRecord(3, 1, rest, true, QStringLiteral("COC_WITH_TWENTY_FOUR_CHR")), "over-long ID"},
        {OldRecord(3, 1, rest, true).chopped(1), "truncated"},
    };
    for (const auto& b : bad)
        EXPECT_FALSE(ReadRecord(db, QStringLiteral("CDB_ControlValve"), b.bytes, QStringLiteral("BAD"))) << b.why;
}

TEST_F(ControlValveTest, CopyAndDropReferences)
{
    CDB_ControlValve* src = AddValve("CV_SRC", "CTRLVALV_TAB", FullFields());
    CDB_ControlValve* dst = AddValve("CV_DST", "CTRLVALV_TAB", CvFields());
    ASSERT_TRUE(src && dst);
    IDPTR rvRef;
    ASSERT_TRUE(db.CreateObject(rvRef, QStringLiteral("CDB_RegulatingValve"), QStringLiteral("RV_DST")));
    auto* rv = static_cast<CDB_RegulatingValve*>(rvRef.MP);

    src->Copy(rv); // not a control valve: nothing happens
    EXPECT_TRUE(rv->GetCharactID().isEmpty());

    // Creating the valves may have set the flag, so it is cleared to make sure that Copy alone
    // sets it.
    db.ResetChanged();
    src->Copy(dst);
    EXPECT_TRUE(db.IsChanged());
    EXPECT_EQ(BodyText(*dst), BodyText(*src));
    // Copy has to link the references and not just carry over the IDs: the stored Kvs is 1.25, and
    // 3.15 can only be reached through the characteristic.
    EXPECT_DOUBLE_EQ(dst->GetKvs(), 3.15);

    // The valve characteristic lists the valve while it refers to it.
    const CData* vc = db.Get("VC_CURVE").MP;
    ASSERT_TRUE(vc);
    EXPECT_TRUE(vc->GetOwners().contains("CV_DST"));
    // Dropping the references must also take the valve off the characteristic's owner list, or
    // that list would go on naming a valve that no longer refers to it.
    dst->DropReferences();
    EXPECT_FALSE(vc->GetOwners().contains("CV_DST"));
}

} // namespace

namespace {
// The lookups that the shipped control-valve files name from the main file, as stand-ins with
// the same IDs and classes.
QString CvStubMainFile()
{
    QString t = QStringLiteral("KELDB(TEST)\nnew:CTable(ROOT_TABLE)\n{\n\"Root\"\n}\n");
    // The helpers append to t, so the order of the calls is the order in the file. The tables are
    // written before the entries that name them as parents.
    auto table = [&](const char* ID) {
        t += QStringLiteral("new:CTable(%1)->ROOT_TABLE\n{\n\"%1\"\n}\n").arg(QLatin1String(ID));
    };
    auto entry = [&](const QString& ID, const char* parent) {
        t += QStringLiteral("new:CDB_StringID(%1)->%2\n{\n{\n\"%1\"\n}\n1\nNO_ID\n}\n").arg(ID, QLatin1String(parent));
    };
    // The actuator groups come from the actuator file, which is read after these.
    for (const char* ID : {"FAMILY_TAB", "VERSION_TAB", "DN_TAB", "CONNECT_TAB", "BDYMAT_TAB", "ACCTYPE_TAB", "DOC_TAB",
                           "ACTGRP_M30", "ACTGRP_YOKE", "ACTGRP_TRV"})
        table(ID);
    // So do the valves' accessory groups.
    for (const char* ID : {"ACCGRP_VALVE", "ACCGRP_DPC"})
        t += QStringLiteral("new:CDB_RuledTable(%1)->ROOT_TABLE\n{\n\"%1\"\n}\n").arg(QLatin1String(ID));
    for (const char* v : {"VERS_STD", "VERS_LF"})
        entry(QLatin1String(v), "VERSION_TAB");
    for (int dn : {10, 15, 20, 25, 32, 40, 50, 65, 80, 100})
        entry(QStringLiteral("DN_%1").arg(dn), "DN_TAB");
    for (const char* c : {"CONN_ISO7_38F", "CONN_ISO7_12F", "CONN_ISO7_34F", "CONN_ISO7_1F", "CONN_ISO7_114F",
                          "CONN_ISO7_112F", "CONN_ISO7_2F", "CONN_ISO7_38M", "CONN_ISO7_12M", "CONN_ISO7_34M",
                          "CONN_FLANGE_PN16"})
        entry(QLatin1String(c), "CONNECT_TAB");
    for (const char* b : {"BDY_BRASS", "BDY_BRONZE", "BDY_DUCTILE", "BDY_DZR"})
        entry(QLatin1String(b), "BDYMAT_TAB");
    // Six families times two kinds give twelve documents, from DOC_CAT_CV and DOC_QRS_CV to
    // DOC_QRS_RV.
    for (const char* f : {"CV", "PICV", "BCV", "DPCBCV", "TRV", "RV"})
        for (const char* kind : {"CAT", "QRS"})
            t += QStringLiteral("new:CDB_Doc(DOC_%1_%2)->DOC_TAB\n{\n{\n\"doc\"\n\"doc.pdf\"\n\"0\"\n}\n1\n}\n")
                     .arg(QLatin1String(kind), QLatin1String(f));
    return t + QStringLiteral("KELDB(ROOT_TABLE)\n");
}

// Collects a table's children of class T, derived classes included, and skips the others. An
// unknown table gives an empty vector, so a loop over the result could pass without checking
// anything; size or emptiness checks guard against that.
template <class T>
std::vector<T*> Children(CDataBase& db, const char* table)
{
    std::vector<T*> out;
    auto* p = dynamic_cast<CTable*>(db.Get(QLatin1String(table)).MP);
    if (!p)
        return out;
    for (int i = 0; i < p->GetChildren().GetCount(); ++i)
        if (T* c = dynamic_cast<T*>(p->GetChildren().At(i)))
            out.push_back(c);
    return out;
}
} // namespace

TEST(ControlValveCatalogue, ShippedFamilyFilesReadAndCheck)
{
    // The classes have to be registered before any text is read, because the text names the class
    // of every object it creates.
    RegisterCatalogueClasses();
    CDataBase db;
    SetCatalogueDatabase(&db);
    // Must exist before the first read, so that warnings from the main file are caught as well.
    WarningCapture warnings;
    CBinIStream main(Utf16File(CvStubMainFile()));
    db.ReadText(main);
    // In the order of the catalogue build.
    for (const char* name : {"Keldb_Trv", "Keldb_CV", "Keldb_BCV"}) {
        QFile file(QStringLiteral(TARVELLO_FIXTURES_DIR "/../../data/DATA/%1.txt").arg(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        CBinIStream family(file.readAll());
        int counter = 0;
        // A null result means that the whole file was read without an error.
        EXPECT_TRUE(db.ReadTextObjects(family, counter).isNull()) << name;
    }
    db.ClearConstants();
    EXPECT_TRUE(warnings.Get().isEmpty()) << qPrintable(warnings.Get().join(u'\n'));
    // Receives the reference that could not be resolved, so that the failure message can name it.
    IDPTR failed;
    EXPECT_TRUE(db.CheckReferences(failed)) << qPrintable(failed.ID);

    // Every valve's adapter list mode is one of the named ones, whichever file it comes from.
    for (const char* table : {"CTRLVALV_TAB", "BALCTRLVALV_TAB", "PICTRLVALV_TAB", "DPCBALCTRLVALV_TAB", "TRVALV_TAB",
                              "TRINSERT_TAB", "FLCTRLVALV_TAB"}) {
        // The tables hold different valve classes, and derived ones count as control valves here.
        const auto valves = Children<CDB_ControlValve>(db, table);
        EXPECT_FALSE(valves.empty()) << table;
        for (const CDB_ControlValve* cv : valves) {
            EXPECT_GE(cv->GetAdapterListMode(), CDB_ControlValve::eCVAdapterListNA) << qPrintable(cv->GetID());
            EXPECT_LE(cv->GetAdapterListMode(), CDB_ControlValve::eCVAdapterListSpecial) << qPrintable(cv->GetID());
        }
    }
    const auto cvs = Children<CDB_ControlValve>(db, "CTRLVALV_TAB");
    // The exact counts here and below belong to the shipped data: adding or removing a valve there
    // means changing the number here.
    EXPECT_EQ(cvs.size(), 47u);
    for (const CDB_ControlValve* cv : cvs) {
        EXPECT_TRUE(cv->IsCv()) << qPrintable(cv->GetID());
        EXPECT_GT(cv->GetKvs(), 0) << qPrintable(cv->GetID());
        // Kvs on the R10 series: ten steps a decade, rounded as the series is.
        const double steps = 10 * std::log10(cv->GetKvs());
        // A Kvs of 2.5 gives 3.98 steps, 0.02 from a whole step, and passes. A Kvs of 3 would give
        // 4.77, which is 0.23 away, and fail.
        EXPECT_NEAR(steps, std::round(steps), 0.05) << qPrintable(cv->GetID());
        EXPECT_TRUE(cv->GetCloseOffChar()) << qPrintable(cv->GetID());
        EXPECT_EQ(cv->GetCvTableType(), CDB_ControlValve::eCvTableCv);
        EXPECT_EQ(cv->GetRangeabilityStr().left(1), ">");
    }
    for (const CDB_ControlValve* bcv : Children<CDB_ControlValve>(db, "BALCTRLVALV_TAB")) {
        EXPECT_TRUE(bcv->IsBCv()) << qPrintable(bcv->GetID());
        // The presetting curve's largest Kv is the valve's Kvs.
        EXPECT_DOUBLE_EQ(bcv->GetKvs(), bcv->GetStoredKvs()) << qPrintable(bcv->GetID());
    }
    const auto picvs = Children<CDB_PIControlValve>(db, "PICTRLVALV_TAB");
    EXPECT_EQ(picvs.size(), 14u);
    for (const CDB_PIControlValve* p : picvs) {
        // Half the largest flow lies well inside the valve's range, so the setting must fall
        // strictly between 1 and the largest one. A result on either limit would point to clamping
        // or to a bad curve.
        const double q = p->GetQmax() / 2;
        const double s = p->GetPresetting(q, 1000, 1e-6);
        EXPECT_GT(s, 1) << qPrintable(p->GetID());
        EXPECT_LT(s, p->GetMaxSetting()) << qPrintable(p->GetID());
        EXPECT_GT(p->GetDpmin(q, 1000), p->GetFc()) << qPrintable(p->GetID());
    }
    const auto dpcbcvs = Children<CDB_DpCBCValve>(db, "DPCBALCTRLVALV_TAB");
    EXPECT_EQ(dpcbcvs.size(), 6u);
    for (const CDB_DpCBCValve* d : dpcbcvs) {
        const double q = d->GetQmax() / 2;
        EXPECT_GT(d->GetDpmin(q, 1000, 0), d->GetDplmin()) << qPrintable(d->GetID());
        EXPECT_GT(d->GetSettingForQ(q, 1000, 5000), 0) << qPrintable(d->GetID());
    }
    const auto trvs = Children<CDB_ThermostaticValve>(db, "TRVALV_TAB");
    EXPECT_EQ(trvs.size(), 9u);
    for (const CDB_ThermostaticValve* t : trvs) {
        EXPECT_TRUE(t->IsTrv());
        EXPECT_GT(t->GetKvs(), 0) << qPrintable(t->GetID());
        EXPECT_FALSE(t->GetRawDescription().isEmpty()) << qPrintable(t->GetID());
    }
    EXPECT_EQ(Children<CDB_ThermostaticValve>(db, "TRINSERT_TAB").size(), 4u);
    EXPECT_EQ(Children<CDB_RegulatingValve>(db, "RVINSERT_TAB").size(), 4u);
    for (const CDB_FlowLimitedControlValve* f : Children<CDB_FlowLimitedControlValve>(db, "FLCTRLVALV_TAB"))
        EXPECT_TRUE(f->GetFLCVCharacteristic()) << qPrintable(f->GetID());
    // Every object of the files goes into the compiled catalogue: its record reads back.
    CDataBase records;
    records.Init();
    // Walks the index and not the tables, so the lookups from the generated main file are checked
    // too. Only the root table is passed over.
    for (int i = 0; i < db.GetIndex().GetCount(); ++i) {
        const CData* p = db.GetIndex().At(i);
        if (p == db.GetpRootTable())
            continue;
        CBinOStream out;
        p->Write(out);
        EXPECT_FALSE(out.Fail()) << qPrintable(p->GetID());
        // The class name and the ID are handed over beside the bytes. All the objects go into the
        // same second database.
        EXPECT_TRUE(ReadRecord(records, p->GetClassName(), out.Data(), p->GetID())) << qPrintable(p->GetID());
    }
    // The catalogue pointer is global and db is local to this test, so it must be reset before db
    // is destroyed, or later tests would find a dangling pointer.
    SetCatalogueDatabase(nullptr);
}
