/*
 * Checks how sets of two products are read, searched, cross-checked, filtered and stored. The
 * fixture writes catalogue text, reads it into the database and keeps the set table, so each test
 * starts from the same six sets. Tests then fetch objects by ID and compare either the stored ID
 * or the pointer it resolved to. Binary records are put together by hand, which lets a test try an
 * older version, an unknown one or a cut-off one.
 */
#include "catalogue/actuator.h"
#include "catalogue/productset.h"
#include "core/fieldtab.h"
#include "catalogue_support.h"

namespace {

// The body is positional, so the number and order of its lines must stay as they are. Only the ID
// and the second line of the inner block vary; that line carries the availability, 1 or 0.
QString Actuator(const char* ID, int available)
{
    return QStringLiteral("new:CDB_Actuator(%1)->ROOT_TABLE\r\n{\r\n{\r\n0\r\n%2\r\n0\r\n0\r\n0\r\n0\r\n}\r\n"
                          "\"R\"\r\n\"N\"\r\n\"\"\r\nNO_ID\r\nNO_ID\r\nNO_ID\r\nNO_ID\r\nNO_ID\r\n0\r\n1\r\n0\r\n"
                          "NO_ID\r\nNO_ID\r\n}\r\n")
        .arg(QLatin1String(ID))
        .arg(available);
}

// Each arg() call fills the lowest placeholder left, so the calls must follow the numbering. %1
// occurs twice: ID S1 gives both the object S1 and the reference SET-S1. The last four values go
// in with one call, so a percent sign inside one of them is not taken for a placeholder.
QString Set(const char* ID, int available, const char* first, const char* second, const char* group,
            const char* parameter)
{
    return QStringLiteral("new:CDB_Set(%1)->SET_TAB\r\n{\r\n{\r\n0\r\n%2\r\n0\r\n0\r\n0\r\n0\r\n}\r\n"
                          "\"SET-%1\"\r\n\"IDS_SET\"\r\n%3\r\n%4\r\n%5\r\n\"%6\"\r\n}\r\n")
        .arg(QLatin1String(ID))
        .arg(available)
        .arg(QLatin1String(first), QLatin1String(second), QLatin1String(group), QLatin1String(parameter));
}

class SetTest : public ProductCatalogue {
protected:
    void SetUp() override
    {
        ProductCatalogue::SetUp();
        // Products come first, then the table, then its sets, so that everything a set names has
        // already been read. ACT_OFF is the one actuator created as unavailable.
        QString text = Actuator("VALVE_A", 1) + Actuator("VALVE_B", 1) + Actuator("ACT_X", 1) + Actuator("ACT_Y", 1) +
                       Actuator("ACT_OFF", 0);
        text += QStringLiteral("new:CTableSet(SET_TAB)->ROOT_TABLE\r\n{\r\n\"Sets\"\r\n}\r\n");
        text += Set("S1", 1, "VALVE_A", "ACT_X", "ACC_GROUP", "p1");
        text += Set("S2", 1, "VALVE_A", "ACT_Y", "NO_ID", "");
        text += Set("S3", 0, "VALVE_B", "ACT_X", "NO_ID", "");
        text += Set("S4", 1, "VALVE_B", "ACT_Y", "NO_ID", "");
        text += Set("S5", 1, "ACT_OFF", "ACT_X", "NO_ID", "");
        // S6 takes its body from S4 and replaces only the first product, which makes it the pair
        // VALVE_A and ACT_Y. It has to follow S4 in the text.
        text += QStringLiteral("new:CDB_Set(S6)->SET_TAB\r\nInherited(S4)\r\n{\r\n::FirstID=VALVE_A\r\n}\r\n}\r\n");
        ReadObjects(db, text);
        table = Get<CTableSet>("SET_TAB");
    }
    CTableSet* table = nullptr;
};

// An empty ID matches any product on its side, and unavailable sets are skipped. For an empty
// first ID and ACT_Y the matches are S2, S4 and S6, so FindSet gives S2 and FindSets returns 3. S5
// still counts as available here, although its first product is not, because no CrossCheck has run
// yet.
TEST_F(SetTest, FindSetAndFindSets)
{
    ASSERT_TRUE(table);
    struct Case {
        const char* first;
        const char* second;
        const char* found;
        int count;
    } cases[] = {
        {"", "", "S1", 5},           // every available set
        {"VALVE_A", "", "S1", 3},    // S1, S2 and the inheriting S6
        {"VALVE_B", "ACT_X", "", 0}, // the only such set is unavailable
        {"VALVE_B", "ACT_Y", "S4", 1},
        {"", "ACT_Y", "S2", 3},
        {"NOWHERE", "", "", 0},
    };
    for (const Case& c : cases) {
        CDB_Set* p = table->FindSet(QLatin1String(c.first), QLatin1String(c.second));
        // No match gives a null QString, which compares equal to the empty expected text.
        EXPECT_EQ(p ? p->GetID() : QString(), QLatin1String(c.found)) << c.first << "/" << c.second;
        std::set<CDB_Set*> sets;
        EXPECT_EQ(table->FindSets(sets, QLatin1String(c.first), QLatin1String(c.second)), c.count)
            << c.first << "/" << c.second;
        EXPECT_EQ(int(sets.size()), c.count);
    }
}

TEST_F(SetTest, BodyInheritanceAndGetters)
{
    auto* s1 = Get<CDB_Set>("S1");
    auto* s6 = Get<CDB_Set>("S6");
    ASSERT_TRUE(s1 && s6);
    EXPECT_EQ(s1->GetKordexVersion(), 0);
    EXPECT_EQ(s1->GetArtNum(), "SET-S1");
    EXPECT_EQ(s1->GetNameCopy(), "IDS_SET");
    EXPECT_EQ(s1->GetParameter(), "p1");
    EXPECT_EQ(s1->GetAccessoryTableIDPtr().MP, db.Get("ACC_GROUP").MP);
    EXPECT_EQ(s6->GetFirstIDPtr().MP, db.Get("VALVE_A").MP);
    EXPECT_EQ(s6->GetSecondIDPtr().ID, "ACT_Y");
    // The reference is inherited as finished text, so S6 carries SET-S4 and not a reference made
    // from its own ID.
    EXPECT_EQ(s6->GetReference(), "SET-S4");
    QString line = QStringLiteral("CDB_Set::Unknown=1");
    EXPECT_FALSE(s1->SetKeyValue(line));
}

TEST_F(SetTest, CrossCheck)
{
    EXPECT_TRUE(Get<CDB_Set>("S1")->CrossCheck());
    // First product unavailable, second available: the set becomes unavailable.
    auto* s5 = Get<CDB_Set>("S5");
    // An unavailable first product is no error: the check succeeds and switches the set off
    // instead.
    EXPECT_TRUE(s5->CrossCheck());
    EXPECT_FALSE(s5->IsAvailable());
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {
        {"::SecondID=ACT_OFF", false},  // first available, second not
        {"::SecondID=NO_ID", false},    // a missing second counts as unavailable
        {"::SecondID=MISSING", false},  // no such object
        {"::SecondID=BV_15", false},    // a product not sold in sets
        {"::SecondID=ACT_X", true},
        {"::AccGroupID=FAM_A", false},  // not a rule table
    };
    ASSERT_TRUE(Kel("BV_15"));
    // Has to happen before the loop. BV_15 exists, so its case can only test the refusal of a
    // product barred from sets.
    Kel("BV_15")->SetPartOfaSet(0);
    auto* s1 = Get<CDB_Set>("S1");
    for (const Case& c : cases) {
        QString line = QString::fromLatin1(c.line);
        // The changes to S1 add up from case to case. ACT_X must stay directly before FAM_A,
        // because it restores a valid second product and leaves the accessory table as the only
        // reason for the last failure.
        ASSERT_TRUE(s1->SetKeyValue(line));
        EXPECT_EQ(s1->CrossCheck(), c.ok) << c.line;
    }
}

// The fifth field must equal the set's parameter, ignoring case; an empty or different one changes
// nothing. In the last field the first number sets availability and the second the hidden flag.
// The calls build on each other: "0,1" hides S1, and the later "1" makes it available again but
// leaves it hidden, as no second number is given.
TEST_F(SetTest, FilterFlagsByParameter)
{
    CFieldTab tab;
    auto* s1 = Get<CDB_Set>("S1");
    s1->ApplyFilterFlags(&tab, QStringLiteral("S1;x;x;EDIT;;0,1"));
    EXPECT_TRUE(s1->IsAvailable());
    s1->ApplyFilterFlags(&tab, QStringLiteral("S1;x;x;EDIT;other;0,1"));
    EXPECT_TRUE(s1->IsAvailable());
    s1->ApplyFilterFlags(&tab, QStringLiteral("S1;x;x;edit;P1;0,1"));
    EXPECT_FALSE(s1->IsAvailable());
    EXPECT_TRUE(s1->IsHidden());
    s1->ApplyFilterFlags(&tab, QStringLiteral("S1;x;x;EDIT;p1;1"));
    EXPECT_TRUE(s1->IsAvailable());
    EXPECT_TRUE(s1->IsHidden());
}

// Writes the fields in the order the reader expects. The parameter exists only from version 2 on,
// so a version 1 record ends after the empty accessory table ID.
QByteArray SetRecord(quint8 version, const QString& firstID = QStringLiteral("VALVE_A"))
{
    CBinOStream out;
    out.WriteU8(version);
    out.WriteU8(2);
    PutCDataPart(out);
    out.WriteI32(0);
    out.WriteU32(0);
    out.WriteU32(0);
    WriteBinString(out, QStringLiteral("REF"));
    WriteBinString(out, QStringLiteral("NAME"));
    WriteBinString(out, firstID);
    WriteBinString(out, QStringLiteral("ACT_X"));
    WriteBinString(out, QString());
    if (version >= 2)
        WriteBinString(out, QStringLiteral("param"));
    return out.TakeData();
}

TEST_F(SetTest, RecordsAndRoundTrips)
{
    auto* v1 = dynamic_cast<CDB_Set*>(ReadRecord(copies, "CDB_Set", SetRecord(1), "V1"));
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->GetParameter(), "");
    EXPECT_EQ(v1->GetFirstIDPtr().MP, db.Get("VALVE_A").MP); // resolved in the catalogue
    EXPECT_EQ(v1->GetAccessoryTableIDPtr().ID, "");
    auto* v2 = dynamic_cast<CDB_Set*>(ReadRecord(copies, "CDB_Set", SetRecord(2), "V2"));
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->GetParameter(), "param");
    QByteArray v3 = SetRecord(2);
    // The version is the first byte, so overwriting it yields a record that is intact except for
    // an unsupported version.
    v3[0] = 3;
    QByteArray v0 = SetRecord(1);
    v0[0] = 0;
    // Losing three bytes cuts into the parameter, the last field written.
    const QByteArray truncated = SetRecord(2).left(SetRecord(2).size() - 3);
    int n = 0;
    for (const QByteArray& bytes : {v3, v0, truncated, SetRecord(2, QString(24, u'X'))})
        EXPECT_FALSE(ReadRecord(copies, "CDB_Set", bytes, QStringLiteral("B%1").arg(++n))) << n;

    auto* s1 = Get<CDB_Set>("S1");
    // One database per format keeps the two copies of S1 apart.
    CDataBase textCopies, binCopies;
    for (CDataBase* target : {&textCopies, &binCopies}) {
        auto* c = dynamic_cast<CDB_Set*>(target == &textCopies ? TextRoundTrip(*s1, *target)
                                                               : BinaryRoundTrip(*s1, *target));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetReference(), "SET-S1");
        EXPECT_EQ(c->GetNameCopy(), "IDS_SET");
        EXPECT_EQ(c->GetFirstIDPtr().ID, "VALVE_A");
        EXPECT_EQ(c->GetSecondIDPtr().ID, "ACT_X");
        EXPECT_EQ(c->GetAccessoryTableIDPtr().ID, "ACC_GROUP");
        EXPECT_EQ(c->GetParameter(), "p1");
    }
    IDPTR ref;
    // Copy fills an existing object, so the target is created first, under an ID of its own.
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_Set"), QStringLiteral("COPY")));
    s1->Copy(ref.MP);
    EXPECT_EQ(dynamic_cast<CDB_Set*>(ref.MP)->GetSecondIDPtr().MP, db.Get("ACT_X").MP);
}

} // namespace
