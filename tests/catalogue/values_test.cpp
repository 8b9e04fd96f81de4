/*
 * Exercises the value classes of a catalogue database: how they are made by name, read from text
 * and from hand-built binary records, written back, copied and cross-checked. Most tests go one
 * way: text or bytes enter a database through a support helper, the object is looked up or
 * returned, cast to its concrete class, and its getters are compared. The fixture supplies a
 * database per test, and loops that reuse an ID or need a clean start declare a local one. Text
 * and binary input follow different rules, since text that is too long is cut while the same
 * excess in a binary record fails the read.
 */
#include "catalogue/controlprops.h"
#include "catalogue/multistring.h"
#include "catalogue/values.h"
#include "catalogue_support.h"
#include "core/classfactory.h"
#include "core/table.h"

namespace {
// GoogleTest builds a new fixture for every test, so db starts without the objects of the previous
// one. Registration runs again before every test in the same process and therefore has to tolerate
// being repeated.
class ValueClasses : public ::testing::Test {
protected:
    void SetUp() override { RegisterCatalogueClasses(); }

    // Gives nullptr both when the database refuses to create the object and when the object is not
    // a T, so the two causes look alike to a caller. The tests use the result as a borrowed
    // pointer and do not delete it.
    template <typename T>
    T* Create(const QString& className, const QString& ID)
    {
        IDPTR ref;
        if (!db.CreateObject(ref, className, ID))
            return nullptr;
        return dynamic_cast<T*>(ref.MP);
    }

    CDataBase db;
};
} // namespace

TEST_F(ValueClasses, EveryClassIsMadeByItsName)
{
    const char* names[] = {"CDB_DblInt",         "CDB_String",       "CDB_DblString",          "CDB_StringID",
                           "CDB_Connect",        "CDB_MultiString",  "CDB_MultiStringExt",     "CDB_MultiStringOrdered",
                           "CDB_Doc",            "CDB_DefaultUnits", "CDB_ControlProperties",  "CDB_AdditCharacteristic",
                           "CDB_CloseOffChar"};
    for (const char* name : names) {
        // Goes straight to the factory, so the object is owned by the unique_ptr rather than
        // looked up in db. It is destroyed at the end of each turn, which is why the same ID "X"
        // can serve for every name.
        std::unique_ptr<CData> p(CClassFactory::Instance().Create(QString::fromLatin1(name), &db, QStringLiteral("X")));
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p->GetClassName(), QString::fromLatin1(name));
    }
    // The order key is read before anything sets one: -1 is the starting value of both ordered
    // classes.
    EXPECT_EQ(Create<CDB_MultiStringOrdered>(QStringLiteral("CDB_MultiStringOrdered"), QStringLiteral("O"))->GetOrderKey(), -1);
    EXPECT_EQ(Create<CDB_Doc>(QStringLiteral("CDB_Doc"), QStringLiteral("D"))->GetOrderKey(), -1);
}

TEST_F(ValueClasses, StringShowsTheTranslationWhenTheTableHasOne)
{
    ScopedIdsTab ids({{"IDS_TYPE_BV", "Balancing valve"}});
    // Three situations side by side: S1 holds a key the table has, S2 a key it lacks, and S3 plain
    // text with two blanks in a row, which must not be collapsed by the reader.
    ReadObjects(db, QStringLiteral("new:CDB_String(S1)\n{\n\"IDS_TYPE_BV\"\n}\n"
                                   "new:CDB_String(S2)\n{\n\"IDS_NOT_THERE\"\n}\n"
                                   "new:CDB_String(S3)\n{\n\"Plain  text\"\n}\n"));
    auto* s1 = dynamic_cast<CDB_String*>(db.Get(QStringLiteral("S1")).MP);
    auto* s2 = dynamic_cast<CDB_String*>(db.Get(QStringLiteral("S2")).MP);
    auto* s3 = dynamic_cast<CDB_String*>(db.Get(QStringLiteral("S3")).MP);
    ASSERT_TRUE(s1 && s2 && s3);
    EXPECT_EQ(s1->GetString(), QStringLiteral("Balancing valve"));
    // The translation happens on the way out. The stored text stays the key, so writing the object
    // does not replace the key with translated words.
    EXPECT_EQ(s1->GetStoredText(), QStringLiteral("IDS_TYPE_BV"));
    EXPECT_EQ(s2->GetString(), QStringLiteral("IDS_NOT_THERE"));
    EXPECT_EQ(s3->GetString(), QStringLiteral("Plain  text"));

    // Clears the mark first, so that what follows shows the setter alone. The equal text has to be
    // tried before the different one, because once the mark is set an unchanged value could no
    // longer be told apart.
    db.ResetChanged();
    s3->SetString(QStringLiteral("Plain  text"));
    EXPECT_FALSE(db.IsChanged());
    s3->SetString(QStringLiteral("Other"));
    EXPECT_TRUE(db.IsChanged());
    EXPECT_EQ(s3->GetString(), QStringLiteral("Other"));
}

TEST_F(ValueClasses, StringIDLinesTakeConstantsCountersAndCutTexts)
{
    // With A=1 and B=4, "#A|#B" gives 1|4 = 5. An unknown constant counts as 2147483647, the
    // largest 32-bit int, and 1|2147483647 is that same number, so one unknown name decides the
    // whole expression. The 26 letters are cut after W, the 23rd, and text without "#" is taken as
    // it stands.
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"#A|#B", "5"},
        {"#A", "1"},
        {"#UNDEFINED", "2147483647"},
        {"#A|#NOPE", "2147483647"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVW"},
        {"DN15", "DN15"},
    };
    for (const Case& c : cases) {
        // Every case defines A, B and the object E again, so each gets its own database.
        CDataBase local;
        ReadObjects(local, QStringLiteral("##A=1\n##B=4\nnew:CDB_StringID(E)\n{\n{\n\"IDS_X\"\n}\n%1\nNO_ID\n}\n")
                               .arg(QString::fromLatin1(c.line)));
        auto* e = dynamic_cast<CDB_StringID*>(local.Get(QStringLiteral("E")).MP);
        ASSERT_TRUE(e) << c.line;
        EXPECT_EQ(e->GetID1(), QString::fromLatin1(c.expected)) << c.line;
        EXPECT_EQ(e->GetID2(), QStringLiteral("NO_ID"));
        EXPECT_EQ(e->GetStoredText(), QStringLiteral("IDS_X"));
    }

    // "++" counts the entries of the owner table, the entry itself included.
    ReadObjects(db, QStringLiteral("new:CTable(SIZE_TAB)\n{\n\"Sizes\"\n}\n"
                                   "new:CDB_StringID(S_A)->SIZE_TAB\n{\n{\n\"A\"\n}\n++\n7\n}\n"
                                   "new:CDB_StringID(S_B)->SIZE_TAB\n{\n{\n\"B\"\n}\n++\n7\n}\n"
                                   "new:CDB_StringID(S_C)->SIZE_TAB\n{\n{\n\"C\"\n}\n++\n++\n}\n"
                                   "new:CDB_StringID(S_D)->SIZE_TAB\n{\n{\n\"D\"\n}\nX\n++\n}\n"));
    // A failed lookup gives the word "missing", which then shows up as a plain mismatch instead of
    // a null dereference.
    auto id = [&](const char* ID, int which) {
        auto* p = dynamic_cast<CDB_StringID*>(db.Get(QString::fromLatin1(ID)).MP);
        return p ? p->GetIDstr(which) : QStringLiteral("missing");
    };
    // The first entry already gets 2, and the following ones 3, 4 and 5. Both "++" lines of S_C
    // give 4, so the number belongs to the entry and does not advance with each use. S_D gets 5
    // although its first ID is a plain X.
    EXPECT_EQ(id("S_A", 0), QStringLiteral("2"));
    EXPECT_EQ(id("S_B", 0), QStringLiteral("3"));
    EXPECT_EQ(id("S_C", 0), QStringLiteral("4"));
    EXPECT_EQ(id("S_C", 1), QStringLiteral("4"));
    EXPECT_EQ(id("S_D", 0), QStringLiteral("X"));
    EXPECT_EQ(id("S_D", 1), QStringLiteral("5"));
}

TEST_F(ValueClasses, StringIDGivesItsIDsAsIntegers)
{
    auto* e = Create<CDB_StringID>(QStringLiteral("CDB_StringID"), QStringLiteral("E"));
    // Leading blanks and a sign are accepted, but a trailing blank, a trailing letter, a lone sign
    // and an empty ID are not. 99999999999 is a well-formed number that does not fit an int, and
    // it fails instead of being cut.
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"15", true, 15},   {"  -7", true, -7}, {"", false, 0},         {"15a", false, 0},
                 {"1 ", false, 0},   {"+3", true, 3},    {"99999999999", false, 0}, {"-", false, 0}};
    for (const Case& c : cases) {
        e->SetID1(QString::fromLatin1(c.text));
        // The 42 is a marker: on failure the output argument must keep it, so a caller may preset
        // a default.
        int v = 42;
        EXPECT_EQ(e->GetIDAsInt(0, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 42) << c.text;
    }
    e->SetID2(QStringLiteral("8"));
    int v = 0;
    EXPECT_TRUE(e->GetIDAsInt(1, v));
    EXPECT_EQ(v, 8);
    // Index 0 reads ID1 and index 1 reads ID2. An index on either side of that range is refused.
    EXPECT_FALSE(e->GetIDAsInt(2, v));
    EXPECT_FALSE(e->GetIDAsInt(-1, v));
}

TEST_F(ValueClasses, DblStringKeepsTheFirst39And149Characters)
{
    // Both texts are well over their limits of 39 and 149 characters. The text reader keeps the
    // beginning of each and still consumes the full line, otherwise the object that follows would
    // be misread.
    const QString a(60, u'a'), b(200, u'b');
    ReadObjects(db, QStringLiteral("new:CDB_DblString(D)\n{\n\"%1\"\n\"%2\"\n}\nnew:CDB_String(AFTER)\n{\n\"next\"\n}\n")
                        .arg(a, b));
    auto* d = dynamic_cast<CDB_DblString*>(db.Get(QStringLiteral("D")).MP);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetFirstText(), QString(39, u'a'));
    EXPECT_EQ(d->GetSecondText(), QString(149, u'b'));
    ASSERT_TRUE(db.Get(QStringLiteral("AFTER")).MP); // the reader stayed in step

    // A binary text longer than its buffer fails the read.
    for (int longer = 0; longer < 2; ++longer) {
        CBinOStream out;
        out.WriteU8(1);
        PutCDataPart(out);
        // Each turn breaks one limit and keeps the other text at its longest legal length: 40 with
        // 149, then 39 with 150. A failure can thus be put down to a single field.
        WriteBinString(out, QString(longer == 0 ? 40 : 39, u'x'));
        WriteBinString(out, QString(longer == 1 ? 150 : 149, u'y'));
        CDataBase local;
        EXPECT_EQ(ReadRecord(local, QStringLiteral("CDB_DblString"), out.Data()), nullptr) << longer;
    }
}

TEST_F(ValueClasses, ConnectionCrossCheckWantsLookupEntriesExactly)
{
    // The targets differ in class: DN15 is a plain CDB_StringID, TEXT a CDB_String, and OTHER_CONN
    // a CDB_Connect. The last one carries the StringID fields too and is still refused as a size,
    // so the check wants the exact class.
    ReadObjects(db, QStringLiteral("new:CDB_StringID(DN15)\n{\n{\n\"DN 15\"\n}\n15\nNO_ID\n}\n"
                                   "new:CDB_String(TEXT)\n{\n\"t\"\n}\n"
                                   "new:CDB_Connect(OTHER_CONN)\n{\n{\n{\n\"c\"\n}\n1\n2\n}\nNO_ID\nNO_ID\n}\n"));
    struct Case {
        const char* first;
        const char* second;
        bool ok;
    } cases[] = {
        {"DN15", "DN15", true},  {"NO_ID", "NO_ID", true}, {"DN15", "TEXT", false},
        {"TEXT", "NO_ID", false}, {"MISSING", "DN15", false}, {"OTHER_CONN", "NO_ID", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives every case its own ID within the shared database. CONN_0, the
        // DN15/DN15 pair, is looked up again after the loop, so that case has to stay first.
        const QString ID = QStringLiteral("CONN_%1").arg(n++);
        ReadObjects(db, QStringLiteral("new:CDB_Connect(%1)\n{\n{\n{\n\"IDS_THREAD\"\n}\n3\nNO_ID\n}\n%2\n%3\n}\n")
                            .arg(ID, QString::fromLatin1(c.first), QString::fromLatin1(c.second)));
        auto* conn = dynamic_cast<CDB_Connect*>(db.Get(ID).MP);
        ASSERT_TRUE(conn) << c.first;
        EXPECT_EQ(conn->CrossCheck(), c.ok) << c.first << " " << c.second;
        EXPECT_EQ(conn->GetID1(), QStringLiteral("3"));
    }
    auto* conn = dynamic_cast<CDB_Connect*>(db.Get(QStringLiteral("CONN_0")).MP);
    const IDPTR size2 = conn->GetSize2IDPtr();
    EXPECT_EQ(size2.MP, db.Get(QStringLiteral("DN15")).MP);
    EXPECT_EQ(size2.DB, &db);

    auto* empty = Create<CDB_Connect>(QStringLiteral("CDB_Connect"), QStringLiteral("EMPTY_CONN"));
    // Sizes that were never set pass the check just as NO_ID does. Their reference has an empty ID
    // and no database, whereas a filled one carries the address of the database it is resolved in.
    EXPECT_TRUE(empty->CrossCheck());
    EXPECT_TRUE(empty->GetSize2IDPtr().ID.isEmpty());
    EXPECT_EQ(empty->GetSize2IDPtr().DB, nullptr);
}

TEST_F(ValueClasses, RecordsReadFromHandBuiltBytes)
{
    CDataBase local;
    {
        CBinOStream out;
        out.WriteU8(1);
        PutCDataPart(out, 1, 0, 1);
        // The two values need a sign and more than 16 bits, so a narrower or unsigned read would
        // show.
        out.WriteI32(-5);
        out.WriteI32(70000);
        auto* p = dynamic_cast<CDB_DblInt*>(ReadRecord(local, QStringLiteral("CDB_DblInt"), out.Data(), QStringLiteral("I")));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetFirst(), -5);
        EXPECT_EQ(p->GetSecond(), 70000);
        EXPECT_TRUE(p->IsDeleted());
        EXPECT_TRUE(p->IsHidden());
    }
    {
        CBinOStream out;
        // The version bytes run from the outermost class inwards, then comes the common CData
        // part, and the fields follow in the opposite direction: text, ID1, ID2, then the two
        // sizes of the connection.
        out.WriteU8(1); // CDB_Connect
        out.WriteU8(1); // CDB_StringID
        out.WriteU8(1); // CDB_String
        PutCDataPart(out);
        WriteBinString(out, QStringLiteral("IDS_FLANGE"));
        WriteBinString(out, QStringLiteral("4"));
        WriteBinString(out, QString());
        WriteBinString(out, QStringLiteral("DN15"));
        WriteBinString(out, QString());
        auto* p = dynamic_cast<CDB_Connect*>(ReadRecord(local, QStringLiteral("CDB_Connect"), out.Data(), QStringLiteral("C")));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetStoredText(), QStringLiteral("IDS_FLANGE"));
        EXPECT_EQ(p->GetID1(), QStringLiteral("4"));
        EXPECT_TRUE(p->GetID2().isEmpty());
        EXPECT_EQ(p->GetSize1IDPtr().ID, QStringLiteral("DN15"));
        // The ID alone is enough to attach the database; no DN15 was put into local. The empty
        // second size gets none.
        EXPECT_EQ(p->GetSize1IDPtr().DB, &local);
        EXPECT_EQ(p->GetSize2IDPtr().DB, nullptr);
    }
}

TEST_F(ValueClasses, BadRecordsFail)
{
    // Builds a complete StringID record whose versions, text and first ID can be varied, so a bad
    // case differs from a good record in one place. The second ID is written empty.
    auto stringID = [](quint8 outer, quint8 inner, const QString& text, const QString& id1) {
        CBinOStream out;
        out.WriteU8(outer);
        out.WriteU8(inner);
        PutCDataPart(out);
        WriteBinString(out, text);
        WriteBinString(out, id1);
        WriteBinString(out, QString());
        return out.TakeData();
    };
    struct Case {
        const char* what;
        const char* className;
        QByteArray bytes;
    } cases[] = {
        {"StringID outer version 2", "CDB_StringID", stringID(2, 1, QStringLiteral("t"), QString())},
        {"StringID inner version 0", "CDB_StringID", stringID(1, 0, QStringLiteral("t"), QString())},
        {"ID1 of 24 characters", "CDB_StringID", stringID(1, 1, QStringLiteral("t"), QString(24, u'x'))},
        {"String text of 10000", "CDB_StringID", stringID(1, 1, QString(10000, u't'), QString())},
        {"truncated", "CDB_StringID", stringID(1, 1, QStringLiteral("t"), QString()).chopped(1)},
        {"DblInt version 2", "CDB_DblInt", QByteArray("\x02", 1)},
        {"empty", "CDB_String", QByteArray()},
    };
    for (const Case& c : cases) {
        CDataBase local;
        EXPECT_EQ(ReadRecord(local, QString::fromLatin1(c.className), c.bytes), nullptr) << c.what;
    }
    // A negative string count fails too.
    CBinOStream out;
    out.WriteU8(1);
    PutCDataPart(out);
    // The count is a signed 32-bit number in the record, so -1 can be written and has to be
    // refused before it is used as a length.
    out.WriteI32(-1);
    CDataBase local;
    EXPECT_EQ(ReadRecord(local, QStringLiteral("CDB_String"), out.Data()), nullptr);
}

TEST_F(ValueClasses, EveryValueReadsBackFromTextAndBinary)
{
    auto* dblInt = Create<CDB_DblInt>(QStringLiteral("CDB_DblInt"), QStringLiteral("DBLINT"));
    dblInt->SetFirst(3);
    dblInt->SetSecond(-9);
    auto* str = Create<CDB_String>(QStringLiteral("CDB_String"), QStringLiteral("STR"));
    // Double blanks, embedded quotes and a non-ASCII letter are what quoting, blank handling or
    // encoding would damage in a round trip.
    str->SetString(QStringLiteral("Two  blanks, \"quotes\" and ü"));
    auto* dbl = Create<CDB_DblString>(QStringLiteral("CDB_DblString"), QStringLiteral("DBLSTR"));
    dbl->SetFirstText(QStringLiteral("first text"));
    dbl->SetSecondText(QString());
    auto* sid = Create<CDB_StringID>(QStringLiteral("CDB_StringID"), QStringLiteral("SID"));
    sid->SetString(QStringLiteral("IDS_SIZE_DN20"));
    sid->SetID1(QStringLiteral("20"));
    sid->SetID2(QStringLiteral("FAMILY_A"));
    auto* conn = Create<CDB_Connect>(QStringLiteral("CDB_Connect"), QStringLiteral("CONN"));
    conn->SetString(QStringLiteral("Thread"));
    conn->SetID1(QStringLiteral("1"));
    conn->SetID2(QStringLiteral("NO_ID"));
    conn->SetSize1ID(QStringLiteral("SID"));
    conn->SetSize2ID(QStringLiteral("NO_ID"));
    dbl->SetHidden(true);
    conn->SetAvailable(false);

    for (int binary = 0; binary < 2; ++binary) {
        SCOPED_TRACE(binary ? "binary" : "text");
        // A new target per form keeps the binary pass from finding objects left by the text pass.
        CDataBase target;
        auto back = [&](const CData* p) { return binary ? BinaryRoundTrip(*p, target) : TextRoundTrip(*p, target); };
        auto* s = dynamic_cast<CDB_String*>(back(str));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetStoredText(), str->GetStoredText());
        auto* d = dynamic_cast<CDB_DblString*>(back(dbl));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->GetFirstText(), dbl->GetFirstText());
        EXPECT_EQ(d->GetSecondText(), QString());
        // SID comes back before CONN, so it is already in target when the size reference of CONN
        // is compared and cross-checked below.
        auto* e = dynamic_cast<CDB_StringID*>(back(sid));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->GetStoredText(), sid->GetStoredText());
        EXPECT_EQ(e->GetID1(), sid->GetID1());
        EXPECT_EQ(e->GetID2(), sid->GetID2());
        auto* c = dynamic_cast<CDB_Connect*>(back(conn));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetStoredText(), conn->GetStoredText());
        EXPECT_EQ(c->GetID1(), QStringLiteral("1"));
        EXPECT_EQ(c->GetID2(), QStringLiteral("NO_ID"));
        EXPECT_EQ(c->GetSize1IDPtr().MP, target.Get(QStringLiteral("SID")).MP); // in its own database
        EXPECT_EQ(c->GetSize2IDPtr().ID, QStringLiteral("NO_ID"));
        EXPECT_TRUE(c->CrossCheck());
        // The integer pair has no text body to carry its values, so it is compared in the binary
        // pass, together with the hidden and available flags set above.
        if (binary) {
            auto* i = dynamic_cast<CDB_DblInt*>(back(dblInt));
            ASSERT_TRUE(i);
            EXPECT_EQ(i->GetFirst(), 3);
            EXPECT_EQ(i->GetSecond(), -9);
            EXPECT_TRUE(d->IsHidden());
            EXPECT_FALSE(c->IsAvailable());
        }
    }
}

TEST_F(ValueClasses, TextFormsOfEmptyIDsAndOfTheClassWithoutBody)
{
    // An empty ID line cannot be read back (the reader skips empty lines): it is written as NO_ID,
    // and the lines after it stay in step.
    auto* sid = Create<CDB_StringID>(QStringLiteral("CDB_StringID"), QStringLiteral("SID"));
    // ID1 is left unset on purpose while ID2 gets a value: if the empty line were lost in reading,
    // the 2 would move up into ID1.
    sid->SetString(QStringLiteral("text"));
    sid->SetID2(QStringLiteral("2"));
    CDataBase target;
    auto* e = dynamic_cast<CDB_StringID*>(TextRoundTrip(*sid, target));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetID1(), QStringLiteral("NO_ID"));
    EXPECT_EQ(e->GetID2(), QStringLiteral("2"));

    // A pair of integers has no text body: the entry is its header line alone, and the next
    // object of the source is read as usual.
    ReadObjects(target, QStringLiteral("new:CDB_DblInt(PAIR)\nnew:CDB_String(NEXT)\n{\n\"n\"\n}\n"));
    auto* pair = dynamic_cast<CDB_DblInt*>(target.Get(QStringLiteral("PAIR")).MP);
    ASSERT_TRUE(pair);
    // Without a body the pair keeps the value a new object starts with.
    EXPECT_EQ(pair->GetFirst(), 0);
    EXPECT_TRUE(target.Get(QStringLiteral("NEXT")).MP);
}

TEST_F(ValueClasses, CopyTransfersTheStoredFlagsOnly)
{
    auto* a = Create<CDB_StringID>(QStringLiteral("CDB_StringID"), QStringLiteral("A"));
    auto* b = Create<CDB_StringID>(QStringLiteral("CDB_StringID"), QStringLiteral("B"));
    a->SetString(QStringLiteral("text"));
    a->SetID1(QStringLiteral("1"));
    a->SetHidden(true);
    a->SetDeleted(true);
    // The argument is the destination: a is the source and b receives. The deleted and hidden
    // flags cross over, while the text and ID1 stay behind, so Copy is no way to duplicate the
    // contents.
    a->Copy(b);
    EXPECT_TRUE(b->IsHidden());
    EXPECT_TRUE(b->IsDeleted());
    EXPECT_TRUE(b->GetStoredText().isEmpty());
    EXPECT_TRUE(b->GetID1().isEmpty());
}

TEST_F(ValueClasses, CatalogueVersionTextsComeFromTheVersionObject)
{
    auto* version = Create<CDB_MultiString>(QStringLiteral("CDB_MultiString"), QStringLiteral("KELDB_VERSION"));
    version->SetString(0, QStringLiteral("4.5.2.1"));
    version->SetString(1, QStringLiteral("Demo area"));
    // The version functions read from a database set globally. It points at a member of this
    // fixture, so it must be set back to null before the test ends, or later calls would use a
    // destroyed object. The checks in between are EXPECT, which carry on after a failure and so
    // still reach the reset.
    SetCatalogueDatabase(&db);
    EXPECT_EQ(GetCatalogueVersionText(0), QStringLiteral("4.5.2.1"));
    EXPECT_EQ(GetCatalogueVersionText(1), QStringLiteral("Demo area"));
    // Index 2 was never filled and gives an empty text.
    EXPECT_TRUE(GetCatalogueVersionText(2).isEmpty());
    SetCatalogueDatabase(nullptr);
}
