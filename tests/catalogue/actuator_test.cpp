/*
 * These tests load two kinds of actuator from source text and follow them through getters,
 * inheritance, key lines, checks, storage, copying and filter lines. The fixture reads the
 * constants and objects afresh for each test, so a test may change its actuators freely. For older
 * and damaged binary records the bytes are put together by hand, field by field, in the order the
 * reader expects. A change to the record layout therefore has to be matched in the record helpers
 * here as well as in the text bodies.
 */
#include "catalogue/actuator.h"
#include "core/numformat.h"
#include "core/units.h"
#include "core/fieldtab.h"
#include "catalogue_support.h"

namespace {

// The bodies below name their opening type by these constants, so this text has to be read before
// them.
const char* const kActuatorConstants = "##eOPENTYPE_Linear=0\r\n##eOPENTYPE_Circular=1\r\n";

// Values are given by position, so their order must not change. A thermostatic head encloses the
// whole actuator body in an inner pair of braces and adds five values: for HEAD_1 these are
// minimum 1, maximum 5, capillary length 2000, hysteresis 0.5 and frost protection 6. HEAD_2 takes
// over HEAD_1 and changes two values by key lines. In 10\20 the backslash separates the entries of
// a list.
const char* const kActuators = R"(new:CDB_Actuator(ACT_ROT)->ROOT_TABLE
{
	{
	0
	1
	0
	0
	0
	0
	}
	"ART-1"
	"IDS_ACT_NAME"
	"Rotary drive"
	FAM_A
	DOC_CAT
	DOC_QRS
	TYPE_BV
	VER_STD
	#eOPENTYPE_Circular
	10\20
	4.5
	ACC_GRP
	ADAPT_GRP
}
new:CDB_ThermostaticActuator(HEAD_1)->ROOT_TABLE
{
	{
		{
		0
		1
		0
		0
		0
		0
		}
		"ART-H"
		"Head"
		""
		FAM_A
		NO_ID
		DOC_CAT
		NO_ID
		NO_ID
		#eOPENTYPE_Linear
		90
		0.2
		NO_ID
		NO_ID
	}
	1
	5
	2000
	0.5
	6
}
new:CDB_ThermostaticActuator(HEAD_2)->ROOT_TABLE
Inherited(HEAD_1)
{
CDB_ThermostaticActuator::MaxSetting=4
CDB_Actuator::Reference="ART-H2"
}
}
)";

class ActuatorTest : public ProductCatalogue {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the actuators refer to its families, documents, types and
        // versions.
        ProductCatalogue::SetUp();
        ReadObjects(db, QString::fromUtf8(kActuatorConstants) + QString::fromUtf8(kActuators));
        ReadObjects(copies, QString::fromUtf8(kActuatorConstants));
    }
    CDB_Actuator* Act(const char* ID) { return Get<CDB_Actuator>(ID); }
};

TEST_F(ActuatorTest, PositionalBodyAndGetters)
{
    // With this table GetName gives "Drive", while GetNameCopy still gives the stored key.
    ScopedIdsTab ids({{"IDS_ACT_NAME", "Drive"}});
    CDB_Actuator* a = Act("ACT_ROT");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetKordexVersion(), 0);
    EXPECT_EQ(a->GetReference(), "ART-1");
    EXPECT_EQ(a->GetArtNum(), "ART-1");
    EXPECT_EQ(a->GetName(), "Drive");
    EXPECT_EQ(a->GetNameCopy(), "IDS_ACT_NAME");
    EXPECT_EQ(a->GetDescription(), "Rotary drive");
    EXPECT_EQ(a->GetFamily(), "Family A");
    EXPECT_EQ(a->GetVersion(), "Standard");
    EXPECT_EQ(a->GetOpeningType(), 1);
    EXPECT_DOUBLE_EQ(a->GetStroke(), 4.5);
    EXPECT_EQ(a->GetActAdapterGroupIDPtr().ID, "ADAPT_GRP");
    // The list key is the first entry of the force list, here 10 out of 10\20.
    EXPECT_DOUBLE_EQ(a->GetListKey(), 10);
    EXPECT_DOUBLE_EQ(a->GetMaxForceTorque(1), 20);
    // The list has two entries, so index 2 is just past its end. Both sides of the range give -1,
    // and the text form gives "-" instead of a formatted number.
    EXPECT_EQ(a->GetMaxForceTorque(2), -1);
    EXPECT_EQ(a->GetMaxForceTorque(-1), -1);
    // The opening type chooses the quantity: 1 (circular) formats the value as a torque, 0
    // (linear) as a force, as HEAD_1 shows below.
    EXPECT_EQ(a->GetMaxForceTorqueStr(1, true), FormatPhysValue(PHYS_TORQUE, 20, true));
    EXPECT_EQ(a->GetMaxForceTorqueStr(2, true), "-");
    EXPECT_TRUE(a->IsQrsAvailable());
    EXPECT_TRUE(a->CrossCheck());

    CDB_Actuator* h = Act("HEAD_1");
    ASSERT_TRUE(h);
    // A linear head shows forces; its quick reference is a document whose flag is "0".
    EXPECT_EQ(h->GetMaxForceTorqueStr(0, false), FormatPhysValue(PHYS_FORCE, 90, false));
    EXPECT_FALSE(h->IsQrsAvailable());
}

TEST_F(ActuatorTest, ThermostaticBodyAndInheritance)
{
    auto* h1 = Get<CDB_ThermostaticActuator>("HEAD_1");
    auto* h2 = Get<CDB_ThermostaticActuator>("HEAD_2");
    ASSERT_TRUE(h1 && h2);
    EXPECT_EQ(h1->GetMinSetting(), 1);
    EXPECT_EQ(h1->GetMaxSetting(), 5);
    EXPECT_EQ(h1->GetCapillaryLength(), 2000);
    EXPECT_DOUBLE_EQ(h1->GetHysteresis(), 0.5);
    EXPECT_EQ(h1->GetFrostProtection(), 6);
    EXPECT_DOUBLE_EQ(h1->GetStroke(), 0.2);
    // The inheriting head keeps the base's values that no key line changes.
    EXPECT_EQ(h2->GetMinSetting(), 1);
    // The key line replaces the inherited 5, while the minimum of 1 stays as it was in HEAD_1.
    EXPECT_EQ(h2->GetMaxSetting(), 4);
    EXPECT_EQ(h2->GetCapillaryLength(), 2000);
    EXPECT_EQ(h2->GetFrostProtection(), 6);
    EXPECT_EQ(h2->GetReference(), "ART-H2");
    EXPECT_EQ(h2->GetFamily(), "Family A");
    EXPECT_DOUBLE_EQ(h2->GetListKey(), 90);
}

TEST_F(ActuatorTest, KeyLines)
{
    CDB_Actuator* a = Act("ACT_ROT");
    QString line = QStringLiteral("CDB_Actuator::Name=\"New name\"");
    EXPECT_TRUE(a->SetKeyValue(line));
    EXPECT_EQ(a->GetNameCopy(), "New name");
    line = QStringLiteral("CDB_Actuator::Unknown=5");
    EXPECT_FALSE(a->SetKeyValue(line));
    // A refused line must leave the object as it was.
    EXPECT_EQ(a->GetNameCopy(), "New name");
    // The doubled backslashes are C++ escapes, so the line holds 3\4\5. The new list replaces the
    // old 10\20 instead of extending it, hence three entries and not five.
    line = QStringLiteral("CDB_Actuator::MaxForceTorque=3\\4\\5");
    EXPECT_TRUE(a->SetKeyValue(line));
    EXPECT_EQ(a->GetMaxForceTorqueList().size(), 3u);
    // Constants can be used in key lines too, because the database still holds those read in
    // SetUp.
    line = QStringLiteral("CDB_Actuator::OpeningType=#eOPENTYPE_Linear");
    EXPECT_TRUE(a->SetKeyValue(line));
    EXPECT_EQ(a->GetOpeningType(), 0);
    // An ID that leads nowhere is still taken as a value. The type text then becomes empty, and it
    // is CrossCheck that reports the broken reference.
    line = QStringLiteral("CDB_Actuator::TypeID=NOT_THERE");
    EXPECT_TRUE(a->SetKeyValue(line));
    EXPECT_EQ(a->GetType(), "");
    EXPECT_FALSE(a->CrossCheck());
    // A thing-level line passes down.
    line = QStringLiteral("CDB_Thing::Fixed=3");
    EXPECT_TRUE(a->SetKeyValue(line));
    EXPECT_TRUE(a->IsFixed());
}

TEST_F(ActuatorTest, CrossCheckDocuments)
{
    CDB_Actuator* a = Act("ACT_ROT");
    // The lines act on one actuator in turn. NO_ID is a valid way to name no document, but an
    // empty ID is not, and FAM_A fails although it is an existing object. The fourth line makes
    // the catalogue file good again, so the last failure can come from the quick reference alone.
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {
        {"CDB_Actuator::CatFileID=NO_ID", true},
        {"CDB_Actuator::CatFileID=", false},
        {"CDB_Actuator::CatFileID=FAM_A", false},
        {"CDB_Actuator::CatFileID=DOC_CAT", true},
        {"CDB_Actuator::QrsFileID=MISSING", false},
    };
    for (const Case& c : cases) {
        QString line = QString::fromLatin1(c.line);
        a->SetKeyValue(line);
        EXPECT_EQ(a->CrossCheck(), c.ok) << c.line;
    }
}

TEST_F(ActuatorTest, TextAndBinaryRoundTrips)
{
    for (const char* ID : {"ACT_ROT", "HEAD_1"}) {
        CDB_Actuator* a = Act(ID);
        CDataBase textCopies, binCopies;
        // The constants go to the text target alone. The binary target has none, so there the
        // opening type must come back without the help of a constant.
        ReadObjects(textCopies, QString::fromUtf8(kActuatorConstants));
        for (CDataBase* target : {&textCopies, &binCopies}) {
            auto* c = dynamic_cast<CDB_Actuator*>(target == &textCopies ? TextRoundTrip(*a, *target)
                                                                        : BinaryRoundTrip(*a, *target));
            ASSERT_TRUE(c) << ID;
            // This also guards the cast further down: a head that came back as a plain actuator
            // would skip the thermostatic checks unnoticed, but fails here.
            EXPECT_EQ(c->GetClassName(), a->GetClassName());
            EXPECT_EQ(c->GetReference(), a->GetReference());
            EXPECT_EQ(c->GetNameCopy(), a->GetNameCopy());
            EXPECT_EQ(c->GetDescription(), a->GetDescription());
            EXPECT_EQ(c->GetFamilyIDPtr().ID, a->GetFamilyIDPtr().ID);
            EXPECT_EQ(c->GetQrsFileID(), a->GetQrsFileID());
            EXPECT_EQ(c->GetOpeningType(), a->GetOpeningType());
            EXPECT_EQ(c->GetMaxForceTorqueList(), a->GetMaxForceTorqueList());
            EXPECT_DOUBLE_EQ(c->GetStroke(), a->GetStroke());
            EXPECT_EQ(c->GetActAccessGroupIDPtr().ID, a->GetActAccessGroupIDPtr().ID);
            EXPECT_EQ(c->GetActAdapterGroupIDPtr().ID, a->GetActAdapterGroupIDPtr().ID);
            if (auto* t = dynamic_cast<CDB_ThermostaticActuator*>(c)) {
                EXPECT_EQ(t->GetCapillaryLength(), 2000);
                EXPECT_DOUBLE_EQ(t->GetHysteresis(), 0.5);
                EXPECT_EQ(t->GetFrostProtection(), 6);
            }
        }
    }
}

void PutThing(CBinOStream& out)
{
    // The thing part of a record has a leading byte of its own, separate from the actuator's
    // version, then the common data part and three 32-bit zeros.
    out.WriteU8(2);
    PutCDataPart(out);
    out.WriteI32(0);
    out.WriteU32(0);
    out.WriteU32(0);
}

// An actuator record of the given version up to and including the group IDs.
QByteArray OldRecord(quint8 version, const QString& longID = QString())
{
    // The versions differ in two places. Versions 1 and 2 hold a single force, 150, ahead of the
    // stroke, while version 3 has none there and expects a counted list at the end, which the
    // caller appends. The adapter group is present from version 2 on.
    CBinOStream out;
    out.WriteU8(version);
    PutThing(out);
    WriteBinString(out, QStringLiteral("REF"));
    WriteBinString(out, QStringLiteral("Name"));
    WriteBinString(out, QStringLiteral("Desc"));
    // A given text takes the place of the family ID, which lets a caller build a record with an ID
    // that is too long.
    WriteBinString(out, longID.isNull() ? QStringLiteral("FAM_A") : longID);
    WriteBinString(out, QStringLiteral("NO_ID"));
    WriteBinString(out, QStringLiteral("NO_ID"));
    WriteBinString(out, QStringLiteral("TYPE_BV"));
    WriteBinString(out, QStringLiteral("VER_STD"));
    out.WriteI32(1);
    if (version < 3)
        WriteBinDouble(out, 150);
    WriteBinDouble(out, 6.5);
    WriteBinString(out, QStringLiteral("ACC"));
    if (version >= 2)
        WriteBinString(out, QStringLiteral("ADAPT"));
    return out.TakeData();
}

TEST_F(ActuatorTest, OlderRecords)
{
    for (quint8 version : {1, 2}) {
        auto* a = dynamic_cast<CDB_Actuator*>(ReadRecord(copies, "CDB_Actuator", OldRecord(version),
                                                         QStringLiteral("V%1").arg(version)));
        ASSERT_TRUE(a) << int(version);
        // The single force of an old record becomes a list with one entry, so callers need not
        // tell the versions apart.
        EXPECT_EQ(a->GetMaxForceTorqueList(), std::vector<double>{150}) << int(version);
        EXPECT_DOUBLE_EQ(a->GetStroke(), 6.5);
        EXPECT_EQ(a->GetOpeningType(), 1);
        EXPECT_EQ(a->GetActAccessGroupIDPtr().ID, "ACC");
        // Version 1 has no adapter group, and the ID then stays empty instead of becoming NO_ID.
        EXPECT_EQ(a->GetActAdapterGroupIDPtr().ID, version == 1 ? "" : "ADAPT");
    }
    CBinOStream v3;
    v3.WriteBytes(OldRecord(3));
    // The list is a 32-bit count followed by that many doubles, here 2 and then 1.0 and 2.0.
    v3.WriteI32(2);
    WriteBinDouble(v3, 1);
    WriteBinDouble(v3, 2);
    auto* a = dynamic_cast<CDB_Actuator*>(ReadRecord(copies, "CDB_Actuator", v3.TakeData(), "V3"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetMaxForceTorqueList(), (std::vector<double>{1, 2}));
}

TEST_F(ActuatorTest, DamagedRecordsFail)
{
    QByteArray v0 = OldRecord(2);
    // The versions just outside the range 1 to 3 are tried on a body that is otherwise a readable
    // version 2 record.
    v0[0] = 0;
    QByteArray v4 = OldRecord(2);
    v4[0] = 4;
    CBinOStream hugeCount;
    hugeCount.WriteBytes(OldRecord(3));
    // The count promises 2147483647 values and none follow. The reader has to fail here instead of
    // relying on the number.
    hugeCount.WriteI32(0x7fffffff);
    CBinOStream shortList;
    shortList.WriteBytes(OldRecord(3));
    // Three values are announced but one is written, so the data ends inside the list.
    shortList.WriteI32(3);
    WriteBinDouble(shortList, 1);
    CBinOStream thermoV2;
    thermoV2.WriteU8(2);
    thermoV2.WriteBytes(OldRecord(2));
    const QByteArray truncated = OldRecord(2).left(40);
    // An ID of 24 characters makes the whole record fail, as 23 is the most it can hold.
    const QByteArray longID = OldRecord(2, QString(24, u'X'));
    int n = 0;
    // The counter gives each record its own object ID, BAD1 to BAD6, and appears in the failure
    // message, so 3 means the huge count.
    for (const QByteArray& bytes : {v0, v4, hugeCount.TakeData(), shortList.TakeData(), truncated, longID})
        EXPECT_FALSE(ReadRecord(copies, "CDB_Actuator", bytes, QStringLiteral("BAD%1").arg(++n))) << n;
    EXPECT_FALSE(ReadRecord(copies, "CDB_ThermostaticActuator", thermoV2.TakeData(), "BADT"));
}

TEST_F(ActuatorTest, CopyTakesTranslatedTextsAndOnlyToActuators)
{
    ScopedIdsTab ids({{"IDS_ACT_NAME", "Drive"}});
    CDB_Actuator* a = Act("ACT_ROT");
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_Actuator"), QStringLiteral("COPY")));
    // As with accessories, the copy receives the translated name in place of the key.
    a->Copy(ref.MP);
    auto* c = dynamic_cast<CDB_Actuator*>(ref.MP);
    EXPECT_EQ(c->GetNameCopy(), "Drive");
    EXPECT_EQ(c->GetMaxForceTorqueList(), a->GetMaxForceTorqueList());
    EXPECT_EQ(c->GetFamily(), "Family A");

    // A head copies its five values only to a head.
    auto* h1 = Get<CDB_ThermostaticActuator>("HEAD_1");
    IDPTR plain;
    ASSERT_TRUE(db.CreateObject(plain, QStringLiteral("CDB_Thing"), QStringLiteral("THING")));
    // A plain thing has none of the actuator's fields, so both copies must cope with a target of a
    // lesser class and leave its fixed value at 0.
    h1->Copy(plain.MP);
    a->Copy(plain.MP);
    EXPECT_EQ(dynamic_cast<CDB_Thing*>(plain.MP)->GetFixed(), 0);
}

TEST_F(ActuatorTest, FilterFlagsOfTheFamily)
{
    CFieldTab tab;
    // ACT_ROT belongs to FAM_A, and its flags carry over from one filter line to the next. The
    // line for FAM_B therefore changes nothing, and the next one, with a lower-case action and the
    // right family, sets available to 0 and hidden to 1.
    CDB_Actuator* a = Act("ACT_ROT");
    // Fields: ID, two more, the action, the family, the flags.
    a->ApplyFilterFlags(&tab, QStringLiteral("ACT_ROT;x;x;EDIT;FAM_B;0,1"));
    EXPECT_TRUE(a->IsAvailable());
    a->ApplyFilterFlags(&tab, QStringLiteral("ACT_ROT;x;x;edit;FAM_A;0,1"));
    EXPECT_FALSE(a->IsAvailable());
    EXPECT_TRUE(a->IsHidden());
    // An empty family matches this actuator too. With the single flag "1" available is set again,
    // and hidden keeps the value from the line before.
    a->ApplyFilterFlags(&tab, QStringLiteral("ACT_ROT;x;x;EDIT;;1"));
    EXPECT_TRUE(a->IsAvailable());
    EXPECT_TRUE(a->IsHidden());
    // Any effect would show here, since the flags 0,0 would clear both values; the action DEL
    // leaves them alone.
    a->ApplyFilterFlags(&tab, QStringLiteral("ACT_ROT;x;x;DEL;;0,0"));
    EXPECT_TRUE(a->IsAvailable());
}

} // namespace
