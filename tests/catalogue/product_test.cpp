/*
 * Checks how a catalogue product gets, keeps and gives back its values, at the maker's level
 * CDB_KelProduct and the plain CDB_Product level beneath it. Values arrive through positional and
 * inheriting text bodies, key lines, setters, filter and redefinition lines, Copy and binary
 * records, and the getters then show what was stored. A test takes the valves of the demonstration
 * catalogue or makes objects with NewKel, feeds them with Key, and can change them freely, because
 * the database is read afresh for the next test. The class factory, services and filter table are
 * process-wide and outlive a test.
 */
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/classfactory.h"
#include "core/fieldtab.h"
#include "catalogue_support.h"

#include <climits>

namespace {
// Stands in for the connection components of the catalogue: their article text is their
// reference.
class CTestComponent : public CDB_KelProduct {
public:
    CTestComponent(CDataBase* pDB, const QString& ID) : CDB_KelProduct(pDB, ID) {}
    // The same name that Products::SetUp registers, so that CreateObject with CDB_Component gives
    // an object that also reports itself as one.
    QString GetClassName() const override { return QStringLiteral("CDB_Component"); }
    static CData* NewObject(CDataBase* pDB, const QString& ID) { return new CTestComponent(pDB, ID); }
};

// Notes the pictures asked about and answers 1 for any of them, so a test can see which ones the
// product passed on.
class RecordingServices : public CAppServices {
public:
    int VerifyImgFound(const QString& pictureID) const override
    {
        pictures.append(pictureID);
        return 1;
    }
    // Knows the text BV-15 alone. HasDocumentation thus holds for BV_15 and not for BV_20,
    // although BV_20 inherits the same document IDs.
    int FindDocReference(const QString& text) const override { return text == QLatin1String("BV-15") ? 12 : 0; }
    mutable QStringList pictures;
};

// Installs the services for one scope and then sets none, not the ones before, so two of these
// must not be nested. Declare it after the services object, which then outlives the time it is
// installed.
class ScopedServices {
public:
    explicit ScopedServices(CAppServices* s) { SetAppServices(s); }
    ~ScopedServices() { SetAppServices(nullptr); }
};

class Products : public ProductCatalogue {
protected:
    void SetUp() override
    {
        ProductCatalogue::SetUp();
        // The class factory outlives the fixture while SetUp runs for each test, so the class is
        // registered just the first time.
        if (!CClassFactory::Instance().IsRegistered(QStringLiteral("CDB_Component")))
            CClassFactory::Instance().Register(QStringLiteral("CDB_Component"), &CTestComponent::NewObject);
    }

    // Makes an empty object in the test database through the class factory. It gives null when
    // CreateObject refuses, or when the class does not derive from CDB_KelProduct. The database
    // holds the object; a test that wants the ID again deletes it first, as the cross-check and
    // filter loops do.
    CDB_KelProduct* NewKel(const char* ID, const char* className = "CDB_KelProduct")
    {
        IDPTR ref;
        if (!db.CreateObject(ref, QString::fromLatin1(className), QString::fromLatin1(ID)))
            return nullptr;
        return dynamic_cast<CDB_KelProduct*>(ref.MP);
    }

    // Tells whether some level of the product took the line, not whether its value made sense: a
    // line with an unknown constant is taken and stores INT_MAX.
    bool Key(CDB_Product* p, const char* line)
    {
        QString l = QString::fromUtf8(line);
        return p->SetKeyValue(l);
    }
};

// Every stored field of two maker's products.
void ExpectSameProduct(const CDB_KelProduct* a, const CDB_KelProduct* b)
{
    // A failed assertion here leaves this helper and not the calling test. It also catches a round
    // trip that gave no object, before the pointers are used.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->IsDeleted(), b->IsDeleted());
    EXPECT_EQ(a->IsHidden(), b->IsHidden());
    EXPECT_EQ(a->IsAvailable(a->IsSpecial()), b->IsAvailable(b->IsSpecial()));
    EXPECT_EQ(a->GetFixed(), b->GetFixed());
    EXPECT_EQ(a->GetFreeInt1(), b->GetFreeInt1());
    EXPECT_EQ(a->GetFreeInt2(), b->GetFreeInt2());
    EXPECT_EQ(a->GetPlow(), b->GetPlow());
    EXPECT_EQ(a->GetPmax(), b->GetPmax());
    EXPECT_EQ(a->IsPNSpan(), b->IsPNSpan());
    EXPECT_EQ(a->GetTmax(), b->GetTmax());
    EXPECT_EQ(a->GetTmin(), b->GetTmin());
    EXPECT_EQ(a->GetPNRangeID(), b->GetPNRangeID());
    EXPECT_EQ(a->GetReference(), b->GetReference());
    EXPECT_EQ(a->GetRawName(), b->GetRawName());
    // References are compared by ID, because the copy lives in another database and would resolve
    // to other objects or to none.
    EXPECT_EQ(a->GetTypeIDPtr().ID, b->GetTypeIDPtr().ID);
    EXPECT_EQ(a->GetFamilyIDPtr().ID, b->GetFamilyIDPtr().ID);
    EXPECT_EQ(a->GetVersionIDPtr().ID, b->GetVersionIDPtr().ID);
    EXPECT_EQ(a->GetCatFileID(), b->GetCatFileID());
    EXPECT_EQ(a->GetQrsFileID(), b->GetQrsFileID());
    EXPECT_EQ(a->GetPriorityLevel(), b->GetPriorityLevel());
    EXPECT_EQ(a->GetRawComment(), b->GetRawComment());
    EXPECT_EQ(a->GetProdImgID(), b->GetProdImgID());
    EXPECT_EQ(a->GetAccessGroupID(), b->GetAccessGroupID());
    EXPECT_EQ(a->GetPartOfaSet(), b->GetPartOfaSet());
    EXPECT_EQ(a->GetPrice(), b->GetPrice());
    EXPECT_EQ(a->GetBodyMaterialIDPtr().ID, b->GetBodyMaterialIDPtr().ID);
    EXPECT_EQ(a->GetSizeIDPtr().ID, b->GetSizeIDPtr().ID);
    EXPECT_EQ(a->GetConnectID(), b->GetConnectID());
    EXPECT_EQ(a->GetConnTabID(), b->GetConnTabID());
    EXPECT_EQ(a->GetConn2ID(), b->GetConn2ID());
    EXPECT_EQ(a->GetKordelType(), b->GetKordelType());
    EXPECT_EQ(a->GetKordelSize(), b->GetKordelSize());
    EXPECT_EQ(a->GetKordelSizeInch(), b->GetKordelSizeInch());
    EXPECT_EQ(a->GetKordelCompatibilityIndex(), b->GetKordelCompatibilityIndex());
    EXPECT_EQ(a->GetKordelVersion(), b->GetKordelVersion());
    EXPECT_EQ(a->GetDpmax(), b->GetDpmax());
    EXPECT_EQ(a->GetMeasPt(), b->GetMeasPt());
    // The sort key is left out of this comparison; the record test sets and checks it separately.
    EXPECT_EQ(a->GetMeasurableData(), b->GetMeasurableData());
}

// A maker's product record built field by field as the file format lays it out.
QByteArray KelRecord(quint8 kelVersion, quint8 productVersion, const QString& reference)
{
    // The version bytes come first, from the most derived level down to CDB_Thing, and the field
    // values follow from the base upwards. Writing the bytes by hand, without the product's own
    // Write, lets an error shared by Write and Read show up.
    CBinOStream out;
    out.WriteU8(kelVersion);
    out.WriteU8(productVersion);
    out.WriteU8(2); // CDB_HydroThing
    out.WriteU8(2); // CDB_Thing
    PutCDataPart(out, 0, 1, 1);
    out.WriteI32(1);      // Fixed
    out.WriteU32(0x4);    // FreeInt1
    out.WriteU32(0x10);   // FreeInt2
    for (double v : {1600000.0, 120.0, -10.0, 600000.0})
        WriteBinDouble(out, v);
    out.WriteU8(1); // PNSpan
    WriteBinString(out, QString());
    // Writes a text field of fixed width: the UTF-16 units, then zeros up to the width, so OLD-1
    // in 24 units is followed by 19 zeros. A text as long as the field gets no closing zero, and a
    // longer one would push the later fields out of place.
    auto fixed = [&out](const QString& t, int units) {
        out.WriteUtf16(t);
        for (qsizetype i = t.size(); i < units; ++i)
            out.WriteU16(0);
    };
    fixed(reference, 24);
    fixed(QStringLiteral("IDS_OLD"), 32);
    // The type comes last here, whereas the positional text body has it before the family.
    for (const char* s : {"FAM_A", "VER_STD", "DOC_CAT", "DOC_QRS", "TYPE_BV"})
        WriteBinString(out, QString::fromLatin1(s));
    out.WriteI32(4);
    WriteBinString(out, QStringLiteral("Old comment"));
    WriteBinString(out, QStringLiteral("IMG_OLD"));
    WriteBinString(out, QStringLiteral("ACC_GROUP"));
    out.WriteI32(5);
    WriteBinDouble(out, 99.5);
    WriteBinString(out, QStringLiteral("DN20"));
    WriteBinString(out, QStringLiteral("CONN_THR"));
    fixed(QStringLiteral("KT"), 16);
    fixed(QStringLiteral("20"), 16);
    fixed(QStringLiteral("3/4"), 16);
    out.WriteI32(6);
    fixed(QStringLiteral("V2"), 7);
    WriteBinDouble(out, 250000);
    WriteBinString(out, QStringLiteral("NO_ID"));
    WriteBinString(out, QStringLiteral("NO_ID"));
    WriteBinString(out, QStringLiteral("BODY_BRZ"));
    out.WriteU32(0x12);   // sort key, high half
    out.WriteU32(0x3456); // low half
    out.WriteI32(10);
    out.WriteI32(8);
    return out.TakeData();
}
} // namespace

TEST_F(Products, PositionalAndInheritingBodiesOfTheCatalogue)
{
    CDB_KelProduct* p = Kel("BV_15");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetReference(), QStringLiteral("BV-15"));
    EXPECT_EQ(p->GetRawName(), QStringLiteral("IDS_BV_15")) << "blanks around the name are dropped";
    EXPECT_EQ(p->GetType(), QStringLiteral("IDS_TYPE_BV"));
    EXPECT_EQ(p->GetFamily(), QStringLiteral("Family A"));
    EXPECT_EQ(p->GetVersion(), QStringLiteral("Standard"));
    EXPECT_EQ(p->GetCatFileID(), QStringLiteral("DOC_CAT"));
    EXPECT_EQ(p->GetPriorityLevel(), 2);
    EXPECT_EQ(p->GetRawComment(), QStringLiteral("IDS_COMMENT"));
    EXPECT_EQ(p->GetProdImgID(), QStringLiteral("IMG_BV"));
    EXPECT_EQ(p->GetPartOfaSet(), 5) << "#PART_A|#PART_B";
    EXPECT_EQ(p->GetPrice(), 12.5);
    EXPECT_EQ(p->GetBodyMaterial(), QStringLiteral("Bronze"));
    EXPECT_EQ(p->GetSize(), QStringLiteral("DN 15"));
    EXPECT_EQ(p->GetSizeKey(), 15);
    EXPECT_EQ(p->GetConnect(), QStringLiteral("Thread"));
    EXPECT_FALSE(p->HasConnTab());
    EXPECT_EQ(p->GetKordelType(), QStringLiteral("STAD"));
    EXPECT_EQ(p->GetKordelSizeInch(), QStringLiteral("1/2"));
    EXPECT_EQ(p->GetKordelCompatibilityIndex(), 3);
    EXPECT_EQ(p->GetKordelVersion(), QStringLiteral("A1"));
    EXPECT_EQ(p->GetDpmax(), 150000.0);
    EXPECT_EQ(p->GetMeasPt(), 10);
    EXPECT_EQ(p->GetMeasurableData(), 8);
    EXPECT_EQ(p->GetFixed(), 1);
    // The body gives DBL_MIN as the lowest temperature, and this reads as absolute zero in degrees
    // Celsius rather than as a tiny positive number.
    EXPECT_EQ(p->GetTmin(), -273.15);
    EXPECT_TRUE(p->IsQrsAvailable());
    ASSERT_TRUE(p->GetAccessoryGroupIDPtr().MP);
    EXPECT_EQ(p->GetAccessoryGroupIDPtr().MP->GetClassName(), QStringLiteral("CDB_RuledTable"));
    EXPECT_EQ(p->GetArtNum(false), QStringLiteral("BV-15"));

    // The inheriting valve: a copy of BV_15 with the key lines applied in their order.
    CDB_KelProduct* q = Kel("BV_20");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->GetReference(), QStringLiteral("BV-20"));
    EXPECT_EQ(q->GetSizeKey(), 20);
    EXPECT_TRUE(q->IsHidden());
    EXPECT_EQ(q->GetPrice(), 20.0);
    EXPECT_EQ(q->GetDpmax(), 200000.0);
    EXPECT_TRUE(q->IsPNSpan());
    // No key line of BV_20 names this value or the ones checked below, so they must come from
    // BV_15.
    EXPECT_EQ(q->GetPartOfaSet(), 5);
    EXPECT_EQ(q->GetKordelType(), QStringLiteral("STAD"));
    EXPECT_EQ(q->GetMeasPt(), 10);
    EXPECT_EQ(q->GetConnect(), QStringLiteral("Thread"));
    EXPECT_EQ(q->GetFamilyIDPtr().ID, QStringLiteral("FAM_A"));

    IDPTR failed;
    EXPECT_TRUE(db.CheckReferences(failed)) << failed.ID.toStdString();
}

TEST_F(Products, KeyLinesOfProductsAndTheirRouting)
{
    // SetUp has cleared the constants, so the ones used here are put back. They are stored in
    // lower case while the lines write #PART_A, so the lookup must not depend on case.
    db.Constants().insert(QStringLiteral("#part_a"), 1);
    db.Constants().insert(QStringLiteral("#part_b"), 4);
    CDB_KelProduct* p = NewKel("K");
    // Pairs a key line with whether some level takes it. A line can be taken although its value is
    // then cut or read in part, and the checks after the loop show what was stored.
    struct Case {
        const char* line;
        bool taken;
    } cases[] = {
        {"CDB_Product::Reference=\"  R  1 \"", true},
        {"CDB_Product::Name=\"   A name of more than thirty-one characters  \"", true},
        {"CDB_Product::PriorityLevel=7x", true},
        {"CDB_Product::PartOfaSet=#PART_A|#PART_B", true},
        {"::SizeID=DN20", true},                  // the colon form goes to the most derived level
        {"::Reference=\"LOST\"", false},          // taken by the maker's level, which lacks the key
        {"CDB_KelProduct::Price=3", false},
        {"CDB_KelProduct::KordelType=\"ABCDEFGHIJKLMNOPQRS\"", true},
        {"CDB_KelProduct::KordelVersion=\"1234567\"", true},
        {"CDB_KelProduct::Dpmax=2.5e5Pa", true},
        {"CDB_KelProduct::MeasPt=#PART_B", true},
        {"CDB_KelProduct::ConnTabID=THE_CONNECTION_TABLE_ID_TOO_LONG", true},
        {"CDB_Thing::Hidden=1", true},
        {"CDB_HydroThing::Tmax=95", true},
        {"CDB_Product::Colour=red", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Key(p, c.line), c.taken) << c.line;
    // Outer blanks go and an inner run shrinks to one blank.
    EXPECT_EQ(p->GetReference(), QStringLiteral("R 1"));
    EXPECT_EQ(p->GetRawName(), QStringLiteral("A name of more than thirty-one "));
    // Blanks are trimmed before the cut to 31 units, one short of the 32-unit record field, so the
    // blank at the end of the cut text stays.
    EXPECT_EQ(p->GetRawName().size(), 31);
    EXPECT_EQ(p->GetPriorityLevel(), 7);
    EXPECT_EQ(p->GetPartOfaSet(), 5);
    EXPECT_EQ(p->GetSizeIDPtr().ID, QStringLiteral("DN20"));
    EXPECT_EQ(p->GetPrice(), 0.0);
    // 15 of the 19 units are kept and, in the version below, 6 of 7, again one less than the
    // record field.
    EXPECT_EQ(p->GetKordelType(), QStringLiteral("ABCDEFGHIJKLMNO"));
    EXPECT_EQ(p->GetKordelVersion(), QStringLiteral("123456"));
    EXPECT_EQ(p->GetDpmax(), 250000.0);
    EXPECT_EQ(p->GetMeasPt(), 4);
    EXPECT_EQ(p->GetConnTabID(), QStringLiteral("THE_CONNECTION_TABLE_ID"));
    EXPECT_TRUE(p->IsHidden());
    EXPECT_EQ(p->GetTmax(), 95.0);

    // One undefined constant spoils the whole value: PART_A alone would give 1, but the result is
    // INT_MAX.
    EXPECT_TRUE(Key(p, "CDB_Product::PartOfaSet=#PART_A|#NOPE"));
    EXPECT_EQ(p->GetPartOfaSet(), INT_MAX);
    EXPECT_TRUE(Key(p, "CDB_Product::Name="));
    EXPECT_EQ(p->GetRawName(), QString());

    // The picture library hears of every picture other than "NO_ID"; the ID is kept either way.
    RecordingServices services;
    ScopedServices scoped(&services);
    EXPECT_TRUE(Key(p, "CDB_Product::ProdImgID=\"IMG_A\""));
    EXPECT_TRUE(Key(p, "CDB_Product::ProdImgID=\"NO_ID\""));
    EXPECT_EQ(services.pictures, QStringList{QStringLiteral("IMG_A")});
    EXPECT_EQ(p->GetProdImgID(), QStringLiteral("NO_ID"));
}

TEST_F(Products, SettersGettersAndDocuments)
{
    CDB_KelProduct* p = Kel("BV_15");
    db.ResetChanged();
    p->SetName(QStringLiteral("  Spaced  "));
    EXPECT_EQ(p->GetRawName(), QStringLiteral("Spaced"));
    EXPECT_TRUE(db.IsChanged());
    db.ResetChanged();
    p->SetAccessGroupID(QStringLiteral("ACC_GROUP"));
    EXPECT_FALSE(db.IsChanged()) << "an equal group changes nothing";
    p->SetFamilyID(QStringLiteral("  FAM   B "));
    // The setter tidies the blanks and keeps the ID although the catalogue has no object of that
    // name; finding such references is left to CrossCheck.
    EXPECT_EQ(p->GetFamilyIDPtr().ID, QStringLiteral("FAM B"));

    {
        ScopedIdsTab ids({{"IDS_COMMENT", "Needs a key"}, {"IDS_BV_15", "Valve fifteen"}});
        // Puts back the text ID that the first SetName replaced, so there is something to
        // translate.
        p->SetName(QStringLiteral("IDS_BV_15"));
        EXPECT_EQ(p->GetName(), QStringLiteral("Valve fifteen"));
        QString out;
        p->GetName(out);
        EXPECT_EQ(out, QStringLiteral("Valve fifteen"));
        QString text = QStringLiteral("Notes\r\n");
        p->AppendComment(text);
        // The second call adds nothing, because the comment already stands in the text.
        p->AppendComment(text);
        EXPECT_EQ(text, QStringLiteral("Notes\r\nNeeds a key\r\n"));
    }

    RecordingServices services;
    ScopedServices scoped(&services);
    EXPECT_TRUE(p->HasDocumentation());
    EXPECT_FALSE(Kel("BV_20")->HasDocumentation());
    EXPECT_TRUE(p->IsQrsAvailable());
    p->SetQrsFileID(QStringLiteral("DOC_CAT")); // its third text is "0"
    EXPECT_FALSE(p->IsQrsAvailable());
    p->SetQrsFileID(QStringLiteral("NO_ID"));
    EXPECT_FALSE(p->IsQrsAvailable());
    p->SetAccessGroupID(QStringLiteral("NO_ID"));
    EXPECT_TRUE(p->GetAccessoryGroupIDPtr().IsEmpty());
    p->SetSizeID(QStringLiteral("NOT_THERE"));
    EXPECT_EQ(p->GetSizeKey(), -1);
    EXPECT_EQ(p->GetSize(), QString());
    EXPECT_TRUE(p->IsAProduct());
}

TEST_F(Products, CrossCheckNamesTheClassOfEachReference)
{
    // An existing object of the wrong class fails just as a missing one does. NO_ID passes for the
    // family and the catalogue sheet, and ConnTabID accepts the plain table PN_TAB, while
    // AccessGroupID needs a ruled table.
    struct Case {
        const char* line;
        bool passes;
    } cases[] = {
        {"CDB_Product::FamilyID=DOC_CAT", false},
        {"CDB_Product::FamilyID=NO_ID", true},
        {"CDB_Product::TypeID=MISSING", false},
        {"CDB_Product::CatFileID=FAM_A", false},
        {"CDB_Product::CatFileID=NO_ID", true},
        {"CDB_Product::AccessGroupID=ACC_TAB", false}, // a plain table
        {"CDB_KelProduct::SizeID=DOC_CAT", false},
        {"CDB_KelProduct::ConnectID=MISSING", false},
        {"CDB_KelProduct::ConnTabID=PN_TAB", true},
        {"CDB_KelProduct::Conn2ID=DN15", true},
        {"CDB_KelProduct::Conn2ID=DOC_CAT", false},
        {"CDB_HydroThing::PNRange=PN_TAB", false},
    };
    for (const Case& c : cases) {
        CDB_KelProduct* p = NewKel("CC");
        Kel("BV_15")->Copy(p);
        // The unchanged copy must pass first, otherwise a failure after the key line would say
        // nothing about that line.
        ASSERT_TRUE(p->CrossCheck());
        EXPECT_TRUE(Key(p, c.line)) << c.line;
        EXPECT_EQ(p->CrossCheck(), c.passes) << c.line;
        IDPTR ref = p->GetIDPtr();
        // Frees the ID CC for the next round; p must not be used after this.
        db.DeleteObject(ref, true);
    }
    // An empty document ID names no document.
    CDB_KelProduct* p = NewKel("CC");
    Kel("BV_15")->Copy(p);
    p->SetCatFileID(QString());
    EXPECT_FALSE(p->CrossCheck());
}

TEST_F(Products, FilterLinesApplyToTheirFamilyConnectionVersionAndPN)
{
    // The fields are family, connection, version, PN condition, the available and hidden flags,
    // mask and bits for FreeInt1, and priority. An empty condition matches. BV_15 has its highest
    // pressure at 1600000, which is PN 16, so >=PN_10 holds and <=PN_10 does not.
    struct Case {
        const char* fields; // from field 4 on
        bool applies;
    } cases[] = {
        {"FAM_A;CONN_THR;VER_STD;==PN_16;0,1;6,2;5", true},
        {";;;;0,1;6,2;5", true},
        {"FAM_B;;;;0,1;6,2;5", false},
        {";CONN_OTHER;;;0,1;6,2;5", false},
        {";;VER_OTHER;;0,1;6,2;5", false},
        {";;;<=PN_10;0,1;6,2;5", false},
        {";;;>=PN_10;0,1;6,2;5", true},
        {";;;<=PN_25;0,1;6,2;5", true},
        {";;;==PN_25;0,1;6,2;5", false},
        {";;;<=PN_99;0,1;6,2;5", false}, // no such PN: the condition cannot hold
    };
    for (const Case& c : cases) {
        CDB_KelProduct* p = NewKel("F");
        Kel("BV_15")->Copy(p);
        // With 6,2 the bits of 6 are replaced by 2 and the others stay, so 0x101 becomes 0x103.
        p->SetFreeInt1(0x101);
        CFieldTab tab;
        const QString line = QStringLiteral("CDB_KelProduct;;F;EDIT;") + QString::fromLatin1(c.fields);
        p->ApplyFilterFlags(&tab, line);
        EXPECT_EQ(p->IsAvailable(0), !c.applies) << c.fields;
        EXPECT_EQ(p->IsHidden(), c.applies) << c.fields;
        EXPECT_EQ(p->GetFreeInt1(), c.applies ? 0x103u : 0x101u) << c.fields;
        EXPECT_EQ(p->GetPriorityLevel(), c.applies ? 5 : 2) << c.fields;
        IDPTR ref = p->GetIDPtr();
        db.DeleteObject(ref, true);
    }

    // A priority outside 1 to 11 and other flag characters change nothing.
    CDB_KelProduct* p = Kel("BV_15");
    CFieldTab tab;
    for (const char* priority : {"0", "12", "x"}) {
        p->ApplyFilterFlags(&tab, QStringLiteral("CDB_KelProduct;;BV_15;EDIT;;;;;x,y;;") + QString::fromLatin1(priority));
        EXPECT_EQ(p->GetPriorityLevel(), 2) << priority;
        EXPECT_TRUE(p->IsAvailable(0));
        EXPECT_FALSE(p->IsHidden());
    }

    // The product level has no connection and PN fields; the catalogue's filter pass reaches
    // each class's own reading.
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_Product"), QStringLiteral("PLAIN")));
    auto* plain = static_cast<CDB_Product*>(ref.MP);
    Key(plain, "CDB_Product::FamilyID=FAM_A");
    // At the product level the line is two fields shorter, so the flags, the mask with its bits
    // and the priority follow right after the version. Mask and bits are hexadecimal: ff,0a stores
    // 0x0A.
    GetFilterTab().AddLine(QStringLiteral("CDB_Product;;PLAIN;ANY;FAM_A;;1,1;ff,0a;9"));
    // With a table and no ID the line reaches the products in BV_TAB, as far as its conditions
    // hold for them.
    GetFilterTab().AddLine(QStringLiteral("CDB_KelProduct;BV_TAB;;;FAM_A;CONN_THR;;>=PN_16;;;11"));
    db.ApplyFilter();
    // The filter table is process-wide, so its lines would stay for later tests if they were not
    // cleared.
    GetFilterTab().Clear();
    EXPECT_TRUE(plain->IsHidden());
    EXPECT_EQ(plain->GetFreeInt1(), 0x0Au);
    EXPECT_EQ(plain->GetPriorityLevel(), 9);
    EXPECT_EQ(Kel("BV_15")->GetPriorityLevel(), 11);
    EXPECT_EQ(Kel("BV_20")->GetPriorityLevel(), 11);
    EXPECT_EQ(Kel("BV_PNR")->GetPriorityLevel(), 2) << "its highest PN is PN 6 by the range table's ID order";
}

TEST_F(Products, RedefinitionReplacesTheNonEmptyFields)
{
    CDB_KelProduct* p = Kel("BV_15");
    CFieldTab tab;
    // The fields after the ID are name, family, catalogue sheet, quick reference and KordelType.
    // The empty fourth field leaves DOC_CAT in place.
    p->ApplyRedefinition(&tab, QStringLiteral("BV_15; New name ;FAM_B;;DOC X;  KT 2 "));
    EXPECT_EQ(p->GetRawName(), QStringLiteral("Newname")) << "the table drops blanks outside quotes";
    EXPECT_EQ(p->GetFamilyIDPtr().ID, QStringLiteral("FAM_B"));
    EXPECT_EQ(p->GetCatFileID(), QStringLiteral("DOC_CAT"));
    EXPECT_EQ(p->GetQrsFileID(), QStringLiteral("DOCX"));
    EXPECT_EQ(p->GetKordelType(), QStringLiteral("KT2"));
    p->ApplyRedefinition(&tab, QStringLiteral("BV_15;\"  Quoted  name \""));
    EXPECT_EQ(p->GetRawName(), QStringLiteral("Quoted  name"));
}

TEST_F(Products, ArticleNumbersWithConnectionComponents)
{
    CDB_KelProduct* compA = NewKel("COMP_A", "CDB_Component");
    CDB_KelProduct* compB = NewKel("COMP_B", "CDB_Component");
    ASSERT_TRUE(compA && compB);
    EXPECT_EQ(compA->GetClassName(), QStringLiteral("CDB_Component"));
    compA->SetReference(QStringLiteral("CA"));
    compB->SetReference(QStringLiteral("CB"));
    CDB_KelProduct* v = NewKel("V");
    v->SetReference(QStringLiteral("V-1"));
    // The catalogue has no object CONN_TABLE. Naming a table other than NO_ID is enough to make
    // the article number look at the connections.
    v->SetConnTabID(QStringLiteral("CONN_TABLE"));
    v->SetConnectID(QStringLiteral("COMP_A"));
    // The second connection adds its article after the first: COMP_B gives V-1&CA&CB, and the same
    // component twice is counted as 2*CA. A missing or plain entry adds nothing, and the plain
    // flag asks for the reference alone.
    struct Case {
        const char* conn2;
        bool plain;
        const char* expected;
    } cases[] = {
        {"NO_ID", false, "V-1&CA"},
        {"", false, "V-1&CA"},
        {"MISSING", false, "V-1&CA"},
        {"COMP_A", false, "V-1&2*CA"},
        {"COMP_B", false, "V-1&CA&CB"},
        {"CONN_THR", false, "V-1&CA"}, // a plain connection entry has no article
        {"COMP_B", true, "V-1"},
    };
    for (const Case& c : cases) {
        v->SetConn2ID(QString::fromLatin1(c.conn2));
        EXPECT_EQ(v->GetArtNum(c.plain), QString::fromLatin1(c.expected)) << c.conn2;
    }
    // The connection still names COMP_A here, but without a connection table it is not looked at
    // for the article number.
    v->SetConnTabID(QStringLiteral("NO_ID"));
    EXPECT_EQ(v->GetArtNum(false), QStringLiteral("V-1"));
    v->SetConnTabID(QStringLiteral("CONN_TABLE"));
    v->SetConnectID(QStringLiteral("CONN_THR"));
    EXPECT_EQ(v->GetArtNum(false), QStringLiteral("V-1"));
}

TEST_F(Products, ConnectionChainEndsOnMissingObjectsAndCircles)
{
    // P1 takes its connection from P2, which has its own.
    CDB_KelProduct* p1 = NewKel("P1");
    CDB_KelProduct* p2 = NewKel("P2");
    p1->SetConnTabID(QStringLiteral("CONN_TABLE"));
    p1->SetConnectID(QStringLiteral("P2"));
    p2->SetConnectID(QStringLiteral("CONN_THR"));
    // P1 names a connection table, so its connection ID is followed to the product P2. P2 names
    // none, so the chain stops there at CONN_THR.
    EXPECT_EQ(p1->GetConnectIDPtr().ID, QStringLiteral("CONN_THR"));
    EXPECT_EQ(p1->GetConnect(), QStringLiteral("Thread"));

    // P3 and P4 name each other, P5 names itself, P6 names nothing.
    CDB_KelProduct* p3 = NewKel("P3");
    CDB_KelProduct* p4 = NewKel("P4");
    CDB_KelProduct* p5 = NewKel("P5");
    CDB_KelProduct* p6 = NewKel("P6");
    for (auto [p, next] : {std::pair{p3, "P4"}, std::pair{p4, "P3"}, std::pair{p5, "P5"}, std::pair{p6, "NOPE"}}) {
        p->SetConnTabID(QStringLiteral("CONN_TABLE"));
        p->SetConnectID(QString::fromLatin1(next));
    }
    for (CDB_KelProduct* p : {p3, p4, p5, p6}) {
        // In the circles, following the links must notice that it comes back to a product already
        // met; otherwise this call would never return.
        EXPECT_TRUE(p->GetConnectIDPtr().IsEmpty()) << p->GetID().toStdString();
        EXPECT_EQ(p->GetConnect(), QString());
    }
    // The filter's connection field and the sort key use the chain too.
    CFieldTab tab;
    p3->ApplyFilterFlags(&tab, QStringLiteral("CDB_KelProduct;;P3;EDIT;;CONN_THR;;;;;7"));
    EXPECT_EQ(p3->GetPriorityLevel(), 0);
    EXPECT_EQ(p3->GetSortKey(), 0.0);
}

TEST_F(Products, CopyGivesTranslatedTextsAndThePrice)
{
    ScopedIdsTab ids({{"IDS_BV_15", "Valve fifteen"}, {"IDS_COMMENT", "Commented"}});
    CDB_KelProduct* source = Kel("BV_15");
    // The low half is passed first, while the record stores the high half first.
    source->SetSortKey(0x11, 0x22);
    CDB_KelProduct* target = NewKel("COPY");
    target->SetPriorityLevel(9);
    source->SetPriorityLevel(0);
    db.ResetChanged();
    source->Copy(target);
    EXPECT_TRUE(db.IsChanged());
    // Copy stores the translated text in place of the text ID, so the target's raw name no longer
    // refers to the text table.
    EXPECT_EQ(target->GetRawName(), QStringLiteral("Valve fifteen"));
    EXPECT_EQ(target->GetRawComment(), QStringLiteral("Commented"));
    EXPECT_EQ(target->GetPrice(), 12.5);
    EXPECT_EQ(target->GetPriorityLevel(), 9) << "a priority outside 1 to 11 is not copied";
    EXPECT_EQ(target->GetSortKeyLow(), 0x11u);
    EXPECT_EQ(target->GetSortKeyHigh(), 0x22u);
    EXPECT_EQ(target->GetSizeKey(), 15);
    EXPECT_EQ(target->GetKordelType(), QStringLiteral("STAD"));
    EXPECT_EQ(target->GetAccessGroupID(), QStringLiteral("ACC_GROUP"));

    // A plain product takes the product level; a valve is not copied onto a plain product.
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_Product"), QStringLiteral("PLAIN")));
    auto* plain = static_cast<CDB_Product*>(ref.MP);
    // The qualified call bypasses the override and copies the product level alone, which a plain
    // target can hold.
    source->CDB_Product::Copy(plain);
    EXPECT_EQ(plain->GetReference(), QStringLiteral("BV-15"));
    IDPTR ref2;
    ASSERT_TRUE(db.CreateObject(ref2, QStringLiteral("CDB_Product"), QStringLiteral("PLAIN2")));
    // The virtual call reaches the maker's Copy, which leaves a target that is not of its class
    // untouched, so the reference stays empty.
    source->Copy(ref2.MP);
    EXPECT_EQ(static_cast<CDB_Product*>(ref2.MP)->GetReference(), QString());
}

TEST_F(Products, RecordsOfEveryVersionAndRoundTrips)
{
    // 1 and 16 are the ends of the accepted range: 0 and 17 are refused further down. The product
    // level takes 1 and 2, and 3 is refused.
    for (quint8 version : {1, 16}) {
        CDataBase other;
        auto* p = dynamic_cast<CDB_KelProduct*>(
            ReadRecord(other, QStringLiteral("CDB_KelProduct"), KelRecord(version, version == 1 ? 1 : 2, QStringLiteral("OLD-1"))));
        ASSERT_TRUE(p) << int(version);
        EXPECT_TRUE(p->IsHidden());
        EXPECT_EQ(p->GetFixed(), 1);
        EXPECT_EQ(p->GetFreeInt1(), 4u);
        EXPECT_EQ(p->GetPlow(), 600000.0);
        EXPECT_TRUE(p->IsPNSpan());
        EXPECT_EQ(p->GetReference(), QStringLiteral("OLD-1"));
        EXPECT_EQ(p->GetRawName(), QStringLiteral("IDS_OLD"));
        EXPECT_EQ(p->GetFamilyIDPtr().ID, QStringLiteral("FAM_A"));
        EXPECT_EQ(p->GetTypeIDPtr().ID, QStringLiteral("TYPE_BV"));
        EXPECT_EQ(p->GetQrsFileID(), QStringLiteral("DOC_QRS"));
        EXPECT_EQ(p->GetPriorityLevel(), 4);
        EXPECT_EQ(p->GetRawComment(), QStringLiteral("Old comment"));
        EXPECT_EQ(p->GetAccessGroupID(), QStringLiteral("ACC_GROUP"));
        EXPECT_EQ(p->GetPartOfaSet(), 5);
        EXPECT_EQ(p->GetPrice(), 99.5);
        EXPECT_EQ(p->GetSizeIDPtr().ID, QStringLiteral("DN20"));
        EXPECT_EQ(p->GetConnectID(), QStringLiteral("CONN_THR"));
        EXPECT_EQ(p->GetKordelSizeInch(), QStringLiteral("3/4"));
        EXPECT_EQ(p->GetKordelCompatibilityIndex(), 6);
        EXPECT_EQ(p->GetKordelVersion(), QStringLiteral("V2"));
        EXPECT_EQ(p->GetDpmax(), 250000.0);
        EXPECT_EQ(p->GetBodyMaterialIDPtr().ID, QStringLiteral("BODY_BRZ"));
        EXPECT_EQ(p->GetSortKeyHigh(), 0x12u);
        EXPECT_EQ(p->GetSortKeyLow(), 0x3456u);
        EXPECT_EQ(p->GetMeasPt(), 10);
        EXPECT_EQ(p->GetMeasurableData(), 8);
    }
    // A full-width reference keeps its first 23 units; other versions and cut records fail.
    CDataBase other;
    // The 24 units fill the field without a closing zero, so the reader must stop by width; it
    // keeps 23 and drops the final X.
    auto* full = dynamic_cast<CDB_Product*>(ReadRecord(other, QStringLiteral("CDB_KelProduct"),
                                                       KelRecord(16, 2, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX"))));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->GetReference(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW"));
    EXPECT_FALSE(ReadRecord(other, QStringLiteral("CDB_KelProduct"), KelRecord(17, 2, QStringLiteral("X")), QStringLiteral("A")));
    EXPECT_FALSE(ReadRecord(other, QStringLiteral("CDB_KelProduct"), KelRecord(16, 3, QStringLiteral("X")), QStringLiteral("B")));
    EXPECT_FALSE(ReadRecord(other, QStringLiteral("CDB_KelProduct"), KelRecord(0, 2, QStringLiteral("X")), QStringLiteral("C")));
    QByteArray cut = KelRecord(16, 2, QStringLiteral("X"));
    // One missing byte at the end, in the last integer, must fail the whole record.
    cut.chop(1);
    EXPECT_FALSE(ReadRecord(other, QStringLiteral("CDB_KelProduct"), cut, QStringLiteral("D")));

    // Every valve of the catalogue comes back from its text and its record.
    for (const char* id : {"BV_15", "BV_20", "BV_PNR"}) {
        // Separate databases, because both copies carry the ID of the original.
        CDataBase text, binary;
        ExpectSameProduct(Kel(id), dynamic_cast<CDB_KelProduct*>(TextRoundTrip(*Kel(id), text)));
        ExpectSameProduct(Kel(id), dynamic_cast<CDB_KelProduct*>(BinaryRoundTrip(*Kel(id), binary)));
    }
    CDB_KelProduct* p = Kel("BV_15");
    p->SetSortKey(7, 9);
    CDataBase binary;
    auto* back = dynamic_cast<CDB_KelProduct*>(BinaryRoundTrip(*p, binary));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetSortKeyLow(), 7u);
    EXPECT_EQ(back->GetSortKeyHigh(), 9u);

    // The plain product has a record of its own.
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_Product"), QStringLiteral("PLAIN")));
    auto* plain = static_cast<CDB_Product*>(ref.MP);
    p->CDB_Product::Copy(plain);
    CDataBase plainText, plainBinary;
    for (CData* c : {TextRoundTrip(*plain, plainText), BinaryRoundTrip(*plain, plainBinary)}) {
        auto* q = dynamic_cast<CDB_Product*>(c);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->GetClassName(), QStringLiteral("CDB_Product"));
        EXPECT_EQ(q->GetReference(), QStringLiteral("BV-15"));
        EXPECT_EQ(q->GetPartOfaSet(), 5);
        EXPECT_EQ(q->GetPrice(), 12.5);
        EXPECT_EQ(q->GetAccessGroupID(), QStringLiteral("ACC_GROUP"));
        EXPECT_EQ(q->GetPmax(), 1600000.0);
    }
}

// A positional line is read without being put together: it must read as the line put together
// does, also where the class name in it or an unusual key would change that.
TEST(KeyLines, PositionalLineReadsAsTheLinePutTogether)
{
    using bodylines::CKeyLine;
    const QString cls = QStringLiteral("CDB_Product");
    // The cases aim at the join between key and value: a value with its own equals sign, a key
    // without one, the class name inside the value, and ::CDB_ with Product=3, where the class
    // name appears only once both are put together.
    struct Case {
        const char* key;
        QString value;
    } cases[] = {
        {"::Name=", QStringLiteral("\"Valve\"")},
        {"::Name=", QString()},
        {"::Name=", QStringLiteral("")},
        {"::Name=", QStringLiteral("a=b")},
        {"::Name=", QStringLiteral("xCDB_Producty")},
        {"::Name=", QStringLiteral("CDB_Product")},
        {"::Name=", QStringLiteral("CDB_Produc")},
        {"::Name=", QStringLiteral("x=CDB_Product")},
        {"::Name=", QStringLiteral("CCDB_Product")},
        {"::Price=", QStringLiteral("12.5")},
        {"::Price", QStringLiteral("=7")},
        {"::A=B=", QStringLiteral("1")},
        {"Name=", QStringLiteral("1")},
        {"::CDB_Product=", QStringLiteral("1")},
        {"::CDB_", QStringLiteral("Product=3")},
    };
    const char* probes[] = {"::Name=", "::Name", "::Name=\"V", "::Name=a=", "::Price=", "::Price=7", "::Price=12.5x",
                            "::A=",    "::A=B=1", "Name=",    "::",          "",         "::CDB_Product=", "::CDB_"};
    for (const Case& c : cases) {
        // fast gets key and value apart, whole gets the line that PositionalLine joins from them;
        // they must answer alike.
        const CKeyLine fast(c.key, c.value, cls);
        const CKeyLine whole(bodylines::PositionalLine(c.key, c.value), cls, true);
        EXPECT_EQ(fast.Named(), whole.Named()) << c.key << c.value.toStdString();
        EXPECT_EQ(fast.Value(), whole.Value()) << c.key << c.value.toStdString();
        // QString treats a null and an empty string as equal, so the line above would miss a
        // difference between them.
        EXPECT_EQ(fast.Value().isNull(), whole.Value().isNull()) << c.key << c.value.toStdString();
        for (const char* probe : probes)
            EXPECT_EQ(fast.Is(probe), whole.Is(probe)) << c.key << c.value.toStdString() << " " << probe;
    }
}
