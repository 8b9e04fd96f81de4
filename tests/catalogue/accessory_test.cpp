/*
 * These tests put accessories through catalogue reading, single key lines, consistency checks,
 * copying and storage. The first test looks at objects the fixture has already loaded. The second
 * builds one accessory from nothing and changes it step by step, so each expectation depends on
 * the lines applied before it. The last one writes accessories as text and as binary, reads them
 * into fresh databases and compares the getters with the source object.
 */
#include "catalogue/accessory.h"
#include "catalogue_support.h"

namespace {
bool Key(CDB_Accessory* p, const char* line)
{
    // The line goes into a named string first so that SetKeyValue is handed an lvalue. The result
    // says whether the line was taken, not whether its value was usable.
    QString l = QString::fromLatin1(line);
    return p->SetKeyValue(l);
}
} // namespace

TEST_F(ProductCatalogue, AccessoriesFromTheCatalogue)
{
    auto* cap = Get<CDB_Accessory>("ACC_CAP");
    auto* plug = Get<CDB_Accessory>("ACC_PLUG");
    auto* gauge = Get<CDB_Accessory>("ACC_GAUGE");
    ASSERT_TRUE(cap && plug && gauge);
    EXPECT_EQ(cap->GetKordexVersion(), 0);
    EXPECT_EQ(cap->GetReference(), QStringLiteral("CAP-1"));
    EXPECT_EQ(cap->GetArtNum(false), QStringLiteral("CAP-1"));
    EXPECT_EQ(cap->GetRawName(), QStringLiteral("IDS_ACC_CAP")) << "blanks around the name are dropped";
    EXPECT_EQ(cap->GetDescription(), QStringLiteral("Protection cap"));
    EXPECT_EQ(cap->GetAccessoryTypeIDPtr().ID, QStringLiteral("TYPE_ACC"));
    // Asserted, because the next line goes through this pointer to ask the family for its ID.
    ASSERT_TRUE(cap->GetAccessoryFamilyIDPtr().MP);
    EXPECT_EQ(cap->GetAccessoryFamilyIDPtr().MP->GetID(), QStringLiteral("FAM_A"));
    EXPECT_EQ(cap->GetAccessorySeriesID(), QStringLiteral("NO_ID"));
    EXPECT_FALSE(cap->IsAttached()) << "\"0\"";
    EXPECT_TRUE(cap->IsPNSpan());
    EXPECT_TRUE(cap->CrossCheck());
    EXPECT_EQ(plug->GetReference(), QStringLiteral("PLUG-1"));
    EXPECT_TRUE(plug->IsAttached());
    EXPECT_EQ(plug->GetDescription(), QStringLiteral("Protection cap"));
    EXPECT_EQ(gauge->GetReference(), QStringLiteral("GAUGE-1")) << "the colon form is the accessory's own";
}

TEST_F(ProductCatalogue, AccessoryKeyLinesChecksAndCopies)
{
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_Accessory"), QStringLiteral("A")));
    auto* a = static_cast<CDB_Accessory*>(ref.MP);
    // Before any key line a new accessory counts as attached, so the "0" line below has a visible
    // effect.
    EXPECT_TRUE(a->IsAttached());
    // Lines with the class name and lines that start with "::" are both taken, and one naming
    // CDB_HydroThing reaches the inherited part. A false entry means that no part of the object
    // accepted the key.
    struct Case {
        const char* line;
        bool taken;
    } cases[] = {
        {"CDB_Accessory::Name=\"  IDS_ACC_CAP \"", true},
        {"::Description=\"IDS_DESC\"", true},
        {"::isAttached=\"0\"", true},
        {"CDB_Accessory::AccessoryTypeID=TYPE_ACC", true},
        {"CDB_Accessory::AccessoryFamilyID=AN_ID_OF_24_CHARACTERS_X", true},
        {"CDB_Accessory::AccessorySeriesID=PN_TAB", true},
        {"::Di=1", false},
        {"CDB_Accessory::Colour=red", false},
        {"CDB_HydroThing::Tmax=80", true},
    };
    // All lines go to the same object, so the checks after the loop see their combined effect.
    for (const Case& c : cases)
        EXPECT_EQ(Key(a, c.line), c.taken) << c.line;
    EXPECT_EQ(a->GetRawName(), QStringLiteral("IDS_ACC_CAP"));
    EXPECT_FALSE(a->IsAttached());
    EXPECT_EQ(a->GetAccessoryFamilyID(), QString()) << "an ID of 24 characters leaves it empty";
    EXPECT_EQ(a->GetTmax(), 80.0);
    EXPECT_TRUE(a->CrossCheck()) << "a series may be any object; an empty family is not checked";
    // PN_TAB passed as a series above but fails as a type: the type reference is checked more
    // strictly than the series.
    EXPECT_TRUE(Key(a, "CDB_Accessory::AccessoryTypeID=PN_TAB"));
    EXPECT_FALSE(a->CrossCheck());
    // Clearing the type first leaves the missing series as the one cause of the next failure.
    EXPECT_TRUE(Key(a, "CDB_Accessory::AccessoryTypeID=NO_ID"));
    EXPECT_TRUE(Key(a, "CDB_Accessory::AccessorySeriesID=MISSING"));
    EXPECT_FALSE(a->CrossCheck());
    // The series must lead to an object again, because the copy below is expected to have a
    // resolved one.
    EXPECT_TRUE(Key(a, "CDB_Accessory::AccessorySeriesID=PN_TAB"));
    EXPECT_TRUE(Key(a, "CDB_Accessory::Name="));
    EXPECT_EQ(a->GetRawName(), QString());
    // SetName trims as the key line does, tabs included.
    a->SetName(QStringLiteral(" \tIDS_ACC_CAP  "));
    EXPECT_EQ(a->GetRawName(), QStringLiteral("IDS_ACC_CAP"));

    // A copy takes the translated texts.
    ScopedIdsTab ids({{"IDS_ACC_CAP", "Cap"}, {"IDS_DESC", "A cap for the test plug"}});
    IDPTR target;
    ASSERT_TRUE(db.CreateObject(target, QStringLiteral("CDB_Accessory"), QStringLiteral("B")));
    // The copy has to happen while the translation table above is in force: the source holds the
    // keys IDS_ACC_CAP and IDS_DESC, and the target ends up with "Cap" and the long text as its
    // raw values.
    a->Copy(target.MP);
    auto* b = static_cast<CDB_Accessory*>(target.MP);
    EXPECT_EQ(b->GetRawName(), QStringLiteral("Cap"));
    EXPECT_EQ(b->GetRawDescription(), QStringLiteral("A cap for the test plug"));
    EXPECT_FALSE(b->IsAttached());
    ASSERT_TRUE(b->GetAccessorySeriesIDPtr().MP);
    EXPECT_EQ(b->GetTmax(), 80.0);
}

TEST_F(ProductCatalogue, AccessoriesRoundTripThroughTextAndBinary)
{
    for (const char* id : {"ACC_CAP", "ACC_PLUG"}) {
        auto* a = Get<CDB_Accessory>(id);
        // The ASSERT inside returns from this lambda, not from the test, so a failed text reading
        // does not stop the binary one from being checked.
        auto same = [&](CData* c) {
            auto* q = dynamic_cast<CDB_Accessory*>(c);
            ASSERT_TRUE(q) << id;
            EXPECT_EQ(q->GetReference(), a->GetReference());
            EXPECT_EQ(q->GetRawName(), a->GetRawName());
            EXPECT_EQ(q->GetRawDescription(), a->GetRawDescription());
            EXPECT_EQ(q->GetAccessoryTypeID(), a->GetAccessoryTypeID());
            EXPECT_EQ(q->GetAccessoryFamilyID(), a->GetAccessoryFamilyID());
            EXPECT_EQ(q->GetAccessorySeriesID(), a->GetAccessorySeriesID());
            EXPECT_EQ(q->IsAttached(), a->IsAttached()) << id;
            EXPECT_EQ(q->GetPlow(), a->GetPlow());
            EXPECT_EQ(q->IsPNSpan(), a->IsPNSpan());
            EXPECT_EQ(q->GetTmin(), a->GetTmin());
        };
        // Each form gets a database of its own, so neither reading can lean on objects the other
        // one left.
        CDataBase text, binary;
        same(TextRoundTrip(*a, text));
        same(BinaryRoundTrip(*a, binary));
    }
    CBinOStream out;
    Get<CDB_Accessory>("ACC_CAP")->Write(out);
    QByteArray bytes = out.Data();
    // Just the first byte changes, and the unchanged record reads back into an empty database in
    // the loop above. The refusal must therefore come from the value 2 in that place.
    bytes[0] = 2;
    CDataBase other;
    EXPECT_FALSE(ReadRecord(other, QStringLiteral("CDB_Accessory"), bytes));
}
