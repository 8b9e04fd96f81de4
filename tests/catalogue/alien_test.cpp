/*
 * These tests cover products and regulating valves of other makes, together with the tables that
 * hold them. A valve is stored as a product with a characteristic and one number added, and a
 * product in turn encloses the thing part, so both text bodies and binary records are nested in
 * that order. The tests check filter lines, the rule that links characteristic and number, reading
 * with unresolved references, and writing in both forms. Source objects are mostly made in one
 * database and read back in another, which must hold whatever their references are expected to
 * find.
 */
#include "catalogue/alien.h"
#include "catalogue/characteristic.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "catalogue_support.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class Aliens : public ProductCatalogue {
protected:
};

TEST_F(Aliens, FilterLinesCarryAFamilyColumn)
{
    // The sixth column is read by character: the first is the available flag and the third the
    // hidden flag, so "0x1" means not available and hidden. The character between them does not
    // matter.
    struct Case {
        const char* line;
        bool available;
        bool hidden;
    };
    const Case cases[] = {
        {"a;b;c;EDIT;;0x1", false, true},
        {"a;b;c;edit;FAM_A;0x1", false, true},
        {"a;b;c;EDIT;FAM_B;0x1", true, false}, // another family: unchanged
        {"a;b;c;EDIT;;x1x", true, false},      // neither flag character is a digit of its own
        {"a;b;c;KEEP;;0x1", true, false},
        {"", true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // All cases share one database, so each product gets a new ID, from ALIEN_F0 to ALIEN_F5.
        const QByteArray id = "ALIEN_F" + QByteArray::number(n++);
        auto* p = Make<CDB_AlienProduct>(db, "CDB_AlienProduct", id.constData());
        ASSERT_TRUE(p);
        p->SetFamilyID(QStringLiteral("FAM_A"));
        // The starting flags are the opposite of what "0x1" sets, so a line without effect can be
        // told from one that worked.
        p->SetAvailable(true);
        p->SetHidden(false);
        p->ApplyFilterFlags(nullptr, QString::fromLatin1(c.line));
        EXPECT_EQ(p->IsAvailable(), c.available) << c.line;
        EXPECT_EQ(p->IsHidden(), c.hidden) << c.line;
    }
}

TEST_F(Aliens, ValveCrossCheck)
{
    auto* ch = Make<CDB_ValveCharacteristic>(db, "CDB_ValveCharacteristic", "ALIEN_CH");
    ASSERT_TRUE(ch);
    auto* v = Make<CDB_AlienRegValve>(db, "CDB_AlienRegValve", "ALIEN_V");
    ASSERT_TRUE(v);
    // Without a characteristic the number must be positive or exactly -1: 3 and -1 pass, 0 and
    // -1.5 fail. With one, the ID must lead to a valve characteristic, so MISSING and PN_10 fail
    // even though the number 2 is fine.
    struct Case {
        const char* charact;
        double value;
        bool ok;
    };
    const Case cases[] = {
        {"NO_ID", 0, false}, {"NO_ID", -1, true}, {"NO_ID", -1.5, false}, {"NO_ID", 3, true},
        {"ALIEN_CH", 2, true}, {"MISSING", 2, false}, {"PN_10", 2, false},
    };
    for (const Case& c : cases) {
        v->SetCharactID(QString::fromLatin1(c.charact));
        v->m_dValue = c.value;
        EXPECT_EQ(v->CrossCheck(), c.ok) << c.charact << " " << c.value;
    }
    v->SetCharactID(QStringLiteral("NO_ID"));
    // A reference that is NO_ID or leads to no characteristic gives a null pointer, so callers
    // have to test the result.
    EXPECT_EQ(v->GetValveCharacteristic(), nullptr);
    v->SetCharactID(QStringLiteral("ALIEN_CH"));
    EXPECT_EQ(v->GetValveCharacteristic(), ch);
    v->SetCharactID(QStringLiteral("PN_10"));
    EXPECT_EQ(v->GetValveCharacteristic(), nullptr);
}

TEST_F(Aliens, TextBodies)
{
    // The innermost braces hold the thing part, the next level name, family and size, and the
    // outer level the valve's characteristic and number. The second body breaks off right after an
    // unknown family, with neither a size nor closing braces.
    const QString text = QStringLiteral(R"(new:CDB_AlienRegValve(ALIEN_T)->BV_TAB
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
"Other valve"
FAM_A
DN15
}
CH_X
2.5
}
new:CDB_AlienProduct(ALIEN_P)->BV_TAB
{
{
0
1
0
0
0
0
}
"Lost"
FAM_MISSING
)");
    ReadObjects(db, text);
    auto* v = Get<CDB_AlienRegValve>("ALIEN_T");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->GetName(), QStringLiteral("Other valve"));
    EXPECT_EQ(v->GetFamilyIDPtr().ID, QStringLiteral("FAM_A"));
    EXPECT_TRUE(v->GetFamilyIDPtr().MP);
    EXPECT_EQ(v->GetSizeIDPtr().ID, QStringLiteral("DN15"));
    // The ID is kept as it was read, although nothing in this test creates CH_X.
    EXPECT_EQ(v->GetCharactIDPtr().ID, QStringLiteral("CH_X"));
    EXPECT_DOUBLE_EQ(v->m_dValue, 2.5);
    auto* p = Get<CDB_AlienProduct>("ALIEN_P");
    // The object exists and has its name although its body was cut short.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetName(), QStringLiteral("Lost"));
}

TEST_F(Aliens, AnUnknownReferenceKeepsTheReaderInStep)
{
    // The family of the first valve and the size of the second are unknown; both bodies are still
    // read to their ends, and so is the object after them.
    const QString text = QStringLiteral(R"(new:CDB_AlienRegValve(ALIEN_F)->BV_TAB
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
"No family"
FAM_UNKNOWN
DN15
}
CH_F
3
}
new:CDB_AlienRegValve(ALIEN_S)->BV_TAB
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
"No size"
FAM_A
DN_UNKNOWN
}
CH_S
4
}
new:CDB_StringID(AFTER)->FAM_TAB
{
{
"After"
}
1
0
}
)");
    // The null result is part of the test: unknown references in a body must not make the reading
    // as a whole report anything.
    EXPECT_TRUE(ReadObjects(db, text).isNull());
    const std::tuple<const char*, const char*, double> cases[] = {{"ALIEN_F", "CH_F", 3}, {"ALIEN_S", "CH_S", 4}};
    for (const auto& [ID, charact, value] : cases) {
        auto* v = Get<CDB_AlienRegValve>(ID);
        ASSERT_TRUE(v) << ID;
        // If the reader stopped at the unknown ID, the lines left over would shift into the next
        // fields. The correct characteristic and number show that every line was used in its
        // place.
        EXPECT_EQ(v->GetCharactIDPtr().ID, QString::fromLatin1(charact)) << ID;
        EXPECT_DOUBLE_EQ(v->m_dValue, value) << ID;
    }
    // The family stands before the unknown size and must survive it.
    EXPECT_EQ(Get<CDB_AlienRegValve>("ALIEN_S")->GetFamilyIDPtr().ID, QStringLiteral("FAM_A"));
    EXPECT_TRUE(Get<CDB_StringID>("AFTER"));
}

TEST_F(Aliens, BinaryRecords)
{
    auto* thing = Make<CDB_Thing>(db, "CDB_Thing", "THING_R");
    ASSERT_TRUE(thing);
    // The valve's version byte comes first and the product's second, the reverse of the parameter
    // order. The size is left empty.
    auto record = [&](quint8 version, quint8 valveVersion, const QString& charact) {
        CBinOStream out;
        out.WriteU8(valveVersion);
        out.WriteU8(version);
        // The qualified call writes exactly the thing part, whatever class the object has.
        thing->CDB_Thing::Write(out);
        WriteBinString(out, QStringLiteral("Alien"));
        WriteBinString(out, QStringLiteral("FAM_A"));
        WriteBinString(out, QString());
        WriteBinString(out, charact);
        WriteBinDouble(out, -1.0);
        return out.Data();
    };
    auto* v = dynamic_cast<CDB_AlienRegValve*>(
        ReadRecord(copies, QStringLiteral("CDB_AlienRegValve"), record(1, 1, QString(30, u'C')), QStringLiteral("V1")));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->GetName(), QStringLiteral("Alien"));
    // An overlong characteristic ID is cut to 23 characters here, whereas an actuator's family ID
    // of 24 characters makes its record fail.
    EXPECT_EQ(v->GetCharactIDPtr().ID, QString(23, u'C'));
    EXPECT_DOUBLE_EQ(v->m_dValue, -1.0);
    // The product's version and the valve's version are checked separately: each is set to 2 once
    // while the other stays at 1, and either is enough for a refusal.
    EXPECT_EQ(ReadRecord(copies, QStringLiteral("CDB_AlienRegValve"), record(2, 1, QString()), QStringLiteral("V2")),
              nullptr);
    EXPECT_EQ(ReadRecord(copies, QStringLiteral("CDB_AlienRegValve"), record(1, 2, QString()), QStringLiteral("V3")),
              nullptr);
    // Cutting has a limit: a text of 30 characters is shortened, but one of 1024 makes the record
    // fail.
    EXPECT_EQ(ReadRecord(copies, QStringLiteral("CDB_AlienRegValve"), record(1, 1, QString(1024, u'C')),
                         QStringLiteral("V4")),
              nullptr);

    v->m_dValue = 7;
    // The number differs from the -1 read before, so the check below cannot pass on the old value.
    auto* back = dynamic_cast<CDB_AlienRegValve*>(BinaryRoundTrip(*v, db));
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->m_dValue, 7.0);
    EXPECT_EQ(back->GetFamilyIDPtr().ID, QStringLiteral("FAM_A"));
}

TEST_F(Aliens, TextWritersReadBack)
{
    auto* p = Make<CDB_AlienProduct>(db, "CDB_AlienProduct", "ALIEN_WP");
    auto* v = Make<CDB_AlienRegValve>(db, "CDB_AlienRegValve", "ALIEN_WV");
    auto* bare = Make<CDB_AlienRegValve>(db, "CDB_AlienRegValve", "ALIEN_WB");
    ASSERT_TRUE(p && v && bare);
    // The quotation marks and the letter outside ASCII must survive the writer, although quotation
    // marks also delimit a text in the source form.
    p->SetName(QStringLiteral("Fremdventil \u00d6 \"15\""));
    p->SetFamilyID(QStringLiteral("FAM_B"));
    p->SetSizeID(QStringLiteral("DN20"));
    p->SetHidden(true);
    p->SetFixed(1);
    p->SetFreeInt2(0x15);
    p->SetExistInInstrument(true);
    v->SetName(QString());
    v->SetFamilyID(QStringLiteral("FAM_A"));
    v->SetSizeID(QStringLiteral("DN15"));
    v->SetAvailable(false);
    v->SetFreeInt1(0x9);
    v->SetCharactID(QStringLiteral("ALIEN_WCH"));
    v->m_dValue = 0.1 + 0.2; // needs all its digits
    bare->SetFamilyID(QStringLiteral("FAM_A"));
    bare->SetSizeID(QStringLiteral("DN15"));
    // The largest finite double: its text must not read back as infinity or lose digits.
    bare->m_dValue = 1.7976931348623157e308;
    IDPTR ch;
    // The characteristic is made in the target database, since a reference is resolved where the
    // object is read.
    ASSERT_TRUE(copies.CreateObject(ch, QStringLiteral("CDB_ValveCharacteristic"), QStringLiteral("ALIEN_WCH")));

    // The casts give the list a single element type, which the braces need to be deduced.
    for (const CDB_AlienProduct* a : {p, static_cast<CDB_AlienProduct*>(v), static_cast<CDB_AlienProduct*>(bare)}) {
        SCOPED_TRACE(a->GetID().toStdString());
        auto* c = dynamic_cast<CDB_AlienProduct*>(TextRoundTrip(*a, copies));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetClassName(), a->GetClassName());
        EXPECT_EQ(c->GetName(), a->GetName());
        EXPECT_EQ(c->GetFamilyIDPtr().ID, a->GetFamilyIDPtr().ID);
        EXPECT_EQ(c->GetSizeIDPtr().ID, a->GetSizeIDPtr().ID);
        EXPECT_TRUE(c->GetFamilyIDPtr().MP);
        EXPECT_EQ(c->IsDeleted(), a->IsDeleted());
        // Availability is asked with both arguments, because ALIEN_WV was made unavailable and the
        // two answers need not agree.
        EXPECT_EQ(c->IsAvailable(1), a->IsAvailable(1));
        EXPECT_EQ(c->IsAvailable(0), a->IsAvailable(0));
        EXPECT_EQ(c->IsHidden(), a->IsHidden());
        EXPECT_EQ(c->GetFixed(), a->GetFixed());
        EXPECT_EQ(c->GetFreeInt1(), a->GetFreeInt1());
        EXPECT_EQ(c->GetFreeInt2(), a->GetFreeInt2());
        EXPECT_EQ(c->IsExistInInstrument(), a->IsExistInInstrument());
        auto* av = dynamic_cast<const CDB_AlienRegValve*>(a);
        if (!av)
            continue;
        auto* cv = dynamic_cast<CDB_AlienRegValve*>(c);
        ASSERT_TRUE(cv);
        // Compared exactly and not with EXPECT_DOUBLE_EQ, which would let a difference in the last
        // digits pass.
        EXPECT_EQ(cv->m_dValue, av->m_dValue);
        // The valve must point to the very object made in the target database, and the bare one to
        // nothing.
        EXPECT_EQ(cv->GetCharactIDPtr().MP, av == v ? ch.MP : nullptr);
        EXPECT_EQ(cv->CrossCheck(), true);
    }
}

TEST_F(Aliens, TablesReadBack)
{
    for (const char* name : {"CRegValvAlienTab", "CFamAlienTab", "CCharAlienTab"}) {
        IDPTR ref;
        ASSERT_TRUE(db.CreateObject(ref, QString::fromLatin1(name), QStringLiteral("W_") + QString::fromLatin1(name)));
        auto* t = static_cast<CTable*>(ref.MP);
        // The name is a text key, and the raw names are compared below, so no translation table
        // has a part in the result.
        t->SetName(QStringLiteral("IDS_") + QString::fromLatin1(name));
        IDPTR child;
        ASSERT_TRUE(db.CreateObject(child, QStringLiteral("CDB_AlienProduct"), QStringLiteral("C_") + QString::fromLatin1(name)));
        // The table is written with a child in it, so the writers and readers also run over a
        // table that is not empty.
        t->Insert(child, true);
        for (int binary = 0; binary < 2; ++binary) {
            // A new database for each pass keeps the text copy out of the way of the binary one.
            CDataBase target;
            CData* back = binary ? BinaryRoundTrip(*t, target) : TextRoundTrip(*t, target);
            ASSERT_TRUE(back) << name << binary;
            EXPECT_EQ(back->GetClassName(), QString::fromLatin1(name));
            EXPECT_EQ(static_cast<CTable*>(back)->GetRawName(), t->GetRawName()) << name << binary;
        }
    }
}

TEST_F(Aliens, TableClassesAreRegistered)
{
    for (const char* name : {"CRegValvAlienTab", "CFamAlienTab", "CCharAlienTab"}) {
        IDPTR ref;
        // CreateObject finds the class by its name, so this fails for a table class that is not
        // registered. The cast below also makes sure that the result really is a table.
        ASSERT_TRUE(db.CreateObject(ref, QString::fromLatin1(name), QStringLiteral("T_") + QString::fromLatin1(name)));
        EXPECT_EQ(ref.MP->GetClassName(), QString::fromLatin1(name));
        EXPECT_TRUE(dynamic_cast<CTable*>(ref.MP));
    }
}

} // namespace
