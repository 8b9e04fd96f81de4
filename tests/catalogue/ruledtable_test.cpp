/*
 * Checks a table of products with rules between them: how rule lines are parsed, queried, added
 * one by one, merged, inherited, and stored as text, as binary records and as a dump. Each test
 * builds its tables in a fresh database, which the fixture makes the current catalogue database
 * for the length of the test. Many expectations compare strings: Content flattens a whole table
 * into six fields parted by '|', so one comparison covers its children, its rules and its flags.
 * Taken before and after a call, the same string shows that a refused operation changed nothing.
 */
#include "catalogue/ruledtable.h"
#include "catalogue_support.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
using RT = CDB_RuledTableBase;

// GoogleTest builds a new fixture for each test, so tests can reuse a table ID such as "T". The
// five accessories are the products the rule lines name; an ID outside them, such as GHOST, stands
// for a product that does not exist.
class RuledTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The classes are registered before objects are created by class name. The previous
        // database is saved before it is replaced, and TearDown puts it back while db still
        // exists, so the global pointer does not outlive the fixture's database.
        RegisterCatalogueClasses();
        m_pPrevious = GetCatalogueDatabase();
        SetCatalogueDatabase(&db);
        for (const char* id : {"A", "B", "C", "K", "R"}) {
            IDPTR ref;
            ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_Accessory"), QString::fromLatin1(id)));
            db.GetpRootTable()->Insert(ref, true);
        }
    }
    void TearDown() override { SetCatalogueDatabase(m_pPrevious); }

    // The body goes directly after the "new:" line, so it brings its own braces and may start with
    // Inherited(...) or carry further objects after the table. The table is looked up by ID
    // afterwards; the cast gives null if it is missing or of another class.
    CDB_RuledTable* Table(const char* ID, const QString& body)
    {
        ReadObjects(db, QStringLiteral("new:CDB_RuledTable(%1)->ROOT_TABLE\n").arg(QString::fromLatin1(ID)) + body);
        return dynamic_cast<CDB_RuledTable*>(db.Get(QString::fromLatin1(ID)).MP);
    }
    // Creates an empty table without the text reader and without placing it in the root table;
    // null if the database refuses the ID.
    CDB_RuledTable* NewTable(const char* ID)
    {
        IDPTR ref;
        if (!db.CreateObject(ref, QStringLiteral("CDB_RuledTable"), QString::fromLatin1(ID)))
            return nullptr;
        return static_cast<CDB_RuledTable*>(ref.MP);
    }
    IDPTR Ref(const char* ID) { return db.Get(QString::fromLatin1(ID)); }
    CData* Obj(const char* ID) { return db.Get(QString::fromLatin1(ID)).MP; }

    CDataBase db;

private:
    CDataBase* m_pPrevious = nullptr;
};

// "key>related" of every entry of a map, in map order.
QStringList Entries(const RT& t, int map)
{
    // The marks shown here belong to the rule entry, not to the product. The two can differ: after
    // "^*#>K" and a later plain K line, the entry is still "K>K*#" while the product K has neither
    // flag.
    QStringList out;
    for (const auto& [key, e] : t.GetRuleMap(map))
        out.append(key + u'>' + e.IDPtr.ID + (e.ByPair ? QStringLiteral("*") : QString()) +
                   (e.Distributed ? QStringLiteral("#") : QString()));
    return out;
}

QStringList Children(const RT& t)
{
    QStringList out;
    for (int i = 0; i < t.GetChildren().GetCount(); ++i)
        out.append(t.GetChildren().At(i)->GetID());
    return out;
}

QStringList IDs(const std::vector<CData*>& objects)
{
    QStringList out;
    for (const CData* p : objects)
        out.append(p ? p->GetID() : QStringLiteral("(null)"));
    return out;
}

// The whole content of a table: children, flag, the three maps and the product flags.
QString Content(const RT& t)
{
    // Entries stored as false are skipped, so a product named without marks and one never named
    // give the same string. By-pair flags come first, then distributed ones, as in "C*,K*,C#".
    // Empty fields keep their separators, so each part stays in its place.
    QStringList flags;
    for (const auto& [ref, f] : t.GetByPairMap())
        if (f)
            flags.append(ref.ID + u'*');
    for (const auto& [ref, f] : t.GetDistributedMap())
        if (f)
            flags.append(ref.ID + u'#');
    return QStringList{Children(t).join(u','), t.IsExclusive() ? QStringLiteral("^") : QString(),
                       Entries(t, RT::eExcluded).join(u','), Entries(t, RT::eImplicated).join(u','),
                       Entries(t, RT::eBuiltIn).join(u','), flags.join(u',')}
        .join(u'|');
}
} // namespace

TEST_F(RuledTables, RuleLineMarks)
{
    WarningCapture warnings;
    // '^' sets the table-wide exclusion, '*' and '#' the by-pair and distributed flags, and '>'
    // makes K built in. After a backslash comes a related product, with '!' for excluded and '&'
    // for implicated. C\R has neither, so it adds no rule and only warns. C and K become children
    // because they start a line; A and B, which are only related, do not.
    CDB_RuledTable* t = Table("T", QStringLiteral("{\n\"IDS_GROUP\"\n^*#>K\nK\\!A\\&B\nC\\*#!A\\^>&B\nC\\R\n}\n"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetRawName(), QStringLiteral("IDS_GROUP"));
    EXPECT_TRUE(t->IsExclusive());
    EXPECT_EQ(Children(*t), (QStringList{QStringLiteral("C"), QStringLiteral("K")}));
    EXPECT_EQ(Entries(*t, RT::eBuiltIn), QStringList{QStringLiteral("K>K*#")});
    EXPECT_EQ(Entries(*t, RT::eExcluded), (QStringList{QStringLiteral("C>A"), QStringLiteral("K>A")}));
    // A further mark after the first one changes the map; the other marks are dropped.
    EXPECT_EQ(Entries(*t, RT::eImplicated), (QStringList{QStringLiteral("C>B"), QStringLiteral("K>B")}));
    // The second line names K again without marks: its flags are those of that line.
    EXPECT_FALSE(t->IsByPair(Ref("K")));
    EXPECT_FALSE(t->IsDistributed(Ref("K")));
    EXPECT_FALSE(t->IsByPair(Ref("A"))) << "related products never take flags";
    EXPECT_TRUE(warnings.Contains(QStringLiteral("neither '!' nor '&'")));

    // Flags come from the last line that names a product.
    CDB_RuledTable* u = Table("U", QStringLiteral("{\n\"U\"\n*A\\!B\n#B\nC\\&A\n*#C\n}\n"));
    // A loses its '*' on the third line, where it is named as a related product without marks. B
    // is related on the first line and takes '#' from the second. C is plain on the third line and
    // gets both flags from the last.
    EXPECT_FALSE(u->IsByPair(Ref("A")));
    EXPECT_TRUE(u->IsDistributed(Ref("B")));
    EXPECT_TRUE(u->IsByPair(Ref("C")));
    EXPECT_TRUE(u->IsDistributed(Ref("C")));
    EXPECT_FALSE(u->IsExclusive());

    // A product never named is not by pair, and asking does not add it.
    const size_t before = u->GetByPairMap().size();
    EXPECT_FALSE(u->IsByPair(Ref("R")));
    EXPECT_EQ(u->GetByPairMap().size(), before);
}

TEST_F(RuledTables, QueriesAndTheTableWideExclusion)
{
    // The children are A, C and K. B and GHOST occur only as related products, and GHOST has no
    // object in the database.
    CDB_RuledTable* t = Table("T", QStringLiteral("{\n\"T\"\nK\\!A\\&B\\&GHOST\n>C\nA\\&K\n}\n"));
    std::vector<CData*> out;
    // Each query replaces the content of the vector and returns its new size, so one vector serves
    // all the calls.
    EXPECT_EQ(t->GetExcluded(Obj("K"), out), 1);
    EXPECT_EQ(IDs(out), QStringList{QStringLiteral("A")});
    EXPECT_EQ(t->GetImplicated(Obj("K"), out), 2);
    EXPECT_EQ(IDs(out), (QStringList{QStringLiteral("B"), QStringLiteral("(null)")})) << "a missing product gives null";
    EXPECT_EQ(t->GetBuiltIn(out), 1);
    EXPECT_EQ(IDs(out), QStringList{QStringLiteral("C")});
    // A null product asks for the whole map: K>B, K>GHOST and A>K make 3. A map number that does
    // not exist gives 0 instead of failing.
    EXPECT_EQ(t->GetRuledList(RT::eImplicated, nullptr, out), 3);
    EXPECT_EQ(t->GetRuledList(7, Obj("K"), out), 0);
    // The IsIn queries look at the related side of the rules. A is found through K\!A, and K
    // through A\&K; B is implicated but not excluded.
    EXPECT_TRUE(t->IsInExcluded(Obj("A")));
    EXPECT_FALSE(t->IsInExcluded(Obj("B")));
    EXPECT_TRUE(t->IsInImplicated(Obj("K")));
    EXPECT_TRUE(t->IsInBuiltIn(Obj("C")));
    EXPECT_FALSE(t->IsInBuiltIn(nullptr));
    RT::RuleMap copy;
    EXPECT_EQ(t->CopyRuleMap(RT::eImplicated, copy), 3);

    // With the table-wide flag every product excludes every other one, in ID order.
    t->SetExclusive(true);
    // The count now comes from the children A, C and K, not from the excluded map: K gets the two
    // others, and a null product gets all three. B is no child, so it is left out. The implicated
    // and built-in answers stay as they were.
    EXPECT_EQ(t->GetExcluded(Obj("K"), out), 2);
    EXPECT_EQ(IDs(out), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(t->GetExcluded(nullptr, out), 3);
    EXPECT_EQ(t->GetImplicated(Obj("K"), out), 2);
    EXPECT_EQ(t->GetBuiltIn(out), 1);

    // Releasing references empties the rules, not the flags.
    Table("F", QStringLiteral("{\n\"F\"\n*K\\!A\n}\n"));
    auto* f = dynamic_cast<CDB_RuledTable*>(Obj("F"));
    f->DropReferences();
    EXPECT_TRUE(f->GetRuleMap(RT::eExcluded).empty());
    EXPECT_TRUE(f->IsByPair(Ref("K")));
    EXPECT_EQ(f->GetChildren().GetCount(), 0);
}

// A true result means that the rule holds after the call, not that an entry was added: repeating
// K>R returns true and the map keeps one entry. A rule is refused when another map already has the
// same key, related product and flags, or when the map number is outside 0 to 2.
TEST_F(RuledTables, AddRuleRefusesContradictionsAndDuplicates)
{
    CDB_RuledTable* t = NewTable("T");
    EXPECT_TRUE(t->AddRule(QStringLiteral("K"), Ref("R"), RT::eImplicated));
    EXPECT_EQ(Children(*t), QStringList{QStringLiteral("K")}) << "the key product joins the table";
    EXPECT_FALSE(t->AddRule(QStringLiteral("K"), Ref("R"), RT::eExcluded));
    EXPECT_TRUE(t->AddRule(QStringLiteral("K"), Ref("R"), RT::eImplicated));
    EXPECT_EQ(Entries(*t, RT::eImplicated), QStringList{QStringLiteral("K>R")});
    EXPECT_TRUE(t->GetRuleMap(RT::eExcluded).empty());
    EXPECT_TRUE(t->AddRule(QStringLiteral("K"), Ref("A"), RT::eExcluded));
    EXPECT_FALSE(t->AddRule(QStringLiteral("K"), Ref("A"), RT::eBuiltIn));
    EXPECT_FALSE(t->AddRule(QStringLiteral("K"), Ref("A"), 3));

    // With flags: a pair with other flags is neither a contradiction nor a duplicate.
    RuleEntry byPair;
    byPair.IDPtr = Ref("R");
    byPair.ByPair = true;
    EXPECT_TRUE(t->AddRule(QStringLiteral("K"), byPair, RT::eImplicated));
    EXPECT_TRUE(t->AddRule(QStringLiteral("K"), byPair, RT::eImplicated));
    EXPECT_EQ(Entries(*t, RT::eImplicated), (QStringList{QStringLiteral("K>R"), QStringLiteral("K>R*")}));
    EXPECT_FALSE(t->AddRule(QStringLiteral("K"), byPair, RT::eExcluded));
    RuleEntry distributed;
    distributed.IDPtr = Ref("R");
    distributed.Distributed = true;
    // Accepted although K>R and K>R* are implicated, because neither of them has the distributed
    // flag. K>R# can therefore stand in the excluded map beside them.
    EXPECT_TRUE(t->AddRule(QStringLiteral("K"), distributed, RT::eExcluded));
    EXPECT_EQ(Entries(*t, RT::eExcluded), (QStringList{QStringLiteral("K>A"), QStringLiteral("K>R#")}));
    EXPECT_TRUE(t->HasRule(QStringLiteral("K"), distributed, RT::eExcluded, false));
    RuleEntry plain;
    // The last argument of HasRule tells whether flags are ignored. The excluded map holds only
    // K>R#, so a plain R is found with true and not with false. The key must match in both cases.
    plain.IDPtr = Ref("R");
    EXPECT_FALSE(t->HasRule(QStringLiteral("K"), plain, RT::eExcluded, false));
    EXPECT_TRUE(t->HasRule(QStringLiteral("K"), plain, RT::eExcluded, true));
    EXPECT_FALSE(t->HasRule(QStringLiteral("A"), plain, RT::eExcluded, true));
}

TEST_F(RuledTables, MergeUnitesTablesAndKeepsTheProductFlags)
{
    CDB_RuledTable* base = Table("BASE", QStringLiteral("{\n\"Base\"\n*K\\!A\n}\n"));
    CDB_RuledTable* empty = NewTable("EMPTY");
    ASSERT_TRUE(empty->Merge(base));
    EXPECT_EQ(Content(*empty), Content(*base)) << "into an empty table as a copy, flags included";
    EXPECT_TRUE(empty->IsByPair(Ref("K")));

    // A product of the other table only brings its rules and its flags.
    CDB_RuledTable* other = Table("OTHER", QStringLiteral("{\n\"Other\"\n*#C\\&B\nK\\!B\n*K\n}\n"));
    // The closing *K line of OTHER is needed: K\!B has just cleared K's by-pair flag, and without
    // that flag K would contradict BASE, as the first refused case below shows.
    ASSERT_TRUE(base->Merge(other));
    EXPECT_EQ(Content(*base), QStringLiteral("C,K||K>A,K>B|C>B||C*,K*,C#"));
    EXPECT_TRUE(base->IsByPair(Ref("C")));
    EXPECT_TRUE(base->IsDistributed(Ref("C")));
    EXPECT_TRUE(base->IsByPair(Ref("K")));
    EXPECT_FALSE(db.Get(QStringLiteral("RULEDTABLETEMP")).MP) << "nothing is left behind";

    // Contradictions leave both tables as they were.
    const QString kept = Content(*base);
    // The last three bodies keep '*' on K, as BASE has it, so that each is refused for the one
    // difference its comment names and not for the by-pair flag.
    struct Case {
        const char* body;
    } refused[] = {
        {"K\\!A\n"},        // K's ByPair differs
        {"*K\\&A\n"},       // implicates what K excludes
        {"^*K\n"},          // the table-wide flags differ
        {"*#K\n"},          // Distributed differs
    };
    // All the refused tables stay in the same database, so the counter gives each its own ID,
    // REFUSED0 to REFUSED3.
    int n = 0;
    for (const Case& c : refused) {
        const QByteArray id = QByteArray("REFUSED") + QByteArray::number(n++);
        CDB_RuledTable* r = Table(id.constData(), QStringLiteral("{\n\"R\"\n") + QString::fromLatin1(c.body) + u'}' + u'\n');
        const QString otherBefore = Content(*r);
        EXPECT_FALSE(base->Merge(r)) << c.body;
        EXPECT_EQ(Content(*base), kept) << c.body;
        EXPECT_EQ(Content(*r), otherBefore) << c.body;
    }
    EXPECT_FALSE(base->Merge(nullptr));
}

// K>A, C>C and K's two flags come from BASE, B>A and the name from CHILD itself. The unknown key
// Colour does not stop the reader: the object AFTER, behind the table, is still created. Given
// directly to SetKeyValue, such a key returns false.
TEST_F(RuledTables, InheritingTableKeepsRulesAndFlags)
{
    Table("BASE", QStringLiteral("{\n\"IDS_BASE\"\n*#K\\!A\n>C\n}\n"));
    CDB_RuledTable* t = Table("CHILD", QStringLiteral("Inherited(BASE)\n{\nCDB_RuledTable::Name=\"IDS_CHILD\"\nB\\&A\n"
                                                     "CDB_RuledTable::Colour=\"x\"\n}\n}\nnew:CData(AFTER)\n"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetRawName(), QStringLiteral("IDS_CHILD"));
    EXPECT_EQ(Content(*t), QStringLiteral("B,C,K||K>A|B>A|C>C|K*,K#"));
    EXPECT_TRUE(t->IsByPair(Ref("K")));
    EXPECT_TRUE(db.Get(QStringLiteral("AFTER")).MP);

    QString line = QStringLiteral("CDB_RuledTable::Colour=1");
    EXPECT_FALSE(t->SetKeyValue(line));
}

// A rule may name a key product that does not exist yet. The rule is kept, but the product becomes
// a child only when CheckReferences runs after the product has been read.
TEST_F(RuledTables, ProductsReadLaterJoinAtTheCheck)
{
    CDB_RuledTable* t = Table("T", QStringLiteral("{\n\"T\"\nLATER\\&A\n}\n"));
    EXPECT_EQ(t->GetChildren().GetCount(), 0);
    ReadObjects(db, QStringLiteral("new:CData(LATER)\n"));
    IDPTR failed;
    EXPECT_TRUE(db.CheckReferences(failed));
    EXPECT_EQ(Children(*t), QStringList{QStringLiteral("LATER")});
}

TEST_F(RuledTables, RecordsOfEveryVersionAndRoundTrips)
{
    // Builds a record by hand, so that old layouts stay covered whatever the current writer
    // produces. Each child ID follows an '&', and '#' ends the list. Then come the name, the
    // exclusive flag and three counted maps, of which only the implicated one has an entry. Its
    // by-pair byte exists from version 3 on.
    auto record = [](quint8 version, const QString& relatedID) {
        CBinOStream out;
        out.WriteU8(version);
        out.WriteU16(2); // CTable
        PutCDataPart(out);
        for (const char* child : {"A", "K"}) {
            out.WriteU8('&');
            WriteBinString(out, QString::fromLatin1(child));
        }
        out.WriteU8('#');
        WriteBinString(out, QStringLiteral("IDS_OLD"));
        out.WriteI32(1);
        for (int map = 0; map < 3; ++map) {
            out.WriteI32(map == 1 ? 1 : 0);
            if (map == 1) {
                WriteBinString(out, QStringLiteral("K"));
                WriteBinString(out, relatedID);
                if (version >= 3)
                    out.WriteU8(1);
            }
        }
        // The by-pair product map exists from version 4 and the distributed one from version 5:
        // with version 4 the loop writes map 0 and stops at map 1.
        for (int map = 0; map < 2; ++map) {
            if (version < 4 + map)
                break;
            out.WriteI32(1);
            WriteBinString(out, QStringLiteral("K"));
            out.WriteU8(1);
        }
        return out.TakeData();
    };
    // Indexed by version, so entry 0 is only a filler. Versions 1 and 2 give the same content;
    // each later one adds a flag.
    const char* expected[] = {"", "A,K|^||K>A||", "A,K|^||K>A||", "A,K|^||K>A*||", "A,K|^||K>A*||K*",
                              "A,K|^||K>A*||K*,K#"};
    for (quint8 v = 1; v <= 5; ++v) {
        auto* t = dynamic_cast<CDB_RuledTable*>(
            ReadRecord(db, QStringLiteral("CDB_RuledTable"), record(v, QStringLiteral("A")), QStringLiteral("V%1").arg(v)));
        ASSERT_TRUE(t) << int(v);
        EXPECT_EQ(t->GetRawName(), QStringLiteral("IDS_OLD"));
        EXPECT_EQ(Content(*t), QString::fromLatin1(expected[v])) << int(v);
    }
    EXPECT_FALSE(ReadRecord(db, QStringLiteral("CDB_RuledTable"), record(6, QStringLiteral("A")), QStringLiteral("V6")));
    EXPECT_FALSE(ReadRecord(db, QStringLiteral("CDB_RuledTable"), record(0, QStringLiteral("A")), QStringLiteral("V0")));
    // An ID in a record may have at most 23 characters: this one has 23 and is read, the next has
    // 24 and the whole record is refused.
    EXPECT_TRUE(ReadRecord(db, QStringLiteral("CDB_RuledTable"), record(5, QStringLiteral("AN_ID_OF_TWENTY_THREE_C")),
                           QStringLiteral("LONG1")));
    EXPECT_FALSE(ReadRecord(db, QStringLiteral("CDB_RuledTable"), record(5, QStringLiteral("AN_ID_OF_TWENTY_FOUR_CHR")),
                            QStringLiteral("LONG2")));

    // Only B keeps a product flag. K loses its two on the second line, and C loses its '#' when
    // A\!C names it as a related product.
    CDB_RuledTable* t = Table("RT", QStringLiteral("{\n\"IDS_RT\"\n^*#>K\nK\\!A\\&B\n#C\\&A\\!R\nA\\!C\n*B\n}\n"));
    ASSERT_TRUE(t);
    const QString content = Content(*t);
    EXPECT_EQ(content, QStringLiteral("A,B,C,K|^|A>C,C>R,K>A|C>A,K>B|K>K*#|B*"));
    CDataBase text, binary;
    // The products must exist in each target database too, since the rules and children read there
    // refer to them by ID.
    for (CDataBase* target : {&text, &binary}) {
        for (const char* id : {"A", "B", "C", "K", "R"}) {
            IDPTR ref;
            target->CreateObject(ref, QStringLiteral("CDB_Accessory"), QString::fromLatin1(id));
        }
    }
    auto* back = dynamic_cast<CDB_RuledTable*>(TextRoundTrip(*t, text));
    ASSERT_TRUE(back);
    EXPECT_EQ(Content(*back), content);
    EXPECT_EQ(back->GetRawName(), QStringLiteral("IDS_RT"));
    auto* bin = dynamic_cast<CDB_RuledTable*>(BinaryRoundTrip(*t, binary));
    ASSERT_TRUE(bin);
    // The record keeps the product flags, but of the rule entries only ByPair.
    EXPECT_EQ(Content(*bin), QStringLiteral("A,B,C,K|^|A>C,C>R,K>A|C>A,K>B|K>K*|B*"));
    EXPECT_TRUE(bin->IsDistributed(Ref("K")) == t->IsDistributed(Ref("K")));
}

TEST_F(RuledTables, TheCatalogueGroupAndTheDump)
{
    CBinIStream main = Utf16Stream(QString::fromUtf8(kMainCatalogue));
    db.ReadText(main);
    CBinIStream products = Utf16Stream(QString::fromUtf8(kProductsFile));
    int counter = 0;
    db.ReadTextObjects(products, counter);
    auto* group = dynamic_cast<CDB_RuledTable*>(Obj("ACC_GROUP"));
    ASSERT_TRUE(group);
    // ACC_CAP was marked by pair on the first line, then named as a related product.
    EXPECT_EQ(Content(*group), QStringLiteral("ACC_CAP,ACC_GAUGE||ACC_CAP>ACC_PLUG|ACC_GAUGE>ACC_GAUGE,ACC_GAUGE>ACC_CAP||"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dump.txt"));
    group->DumpToFile(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without QIODevice::Text, so the line ends are compared as written, and
    // the headings must match to the letter. Entries with the same key are not sorted by related
    // ID: ACC_GAUGE stands before ACC_CAP.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("ACC_CAP\nACC_GAUGE\n\nExluded map\n"
                             "\tKey: ACC_CAP - ID: ACC_PLUG - ByPair: 0 - Distributed: 0\n"
                             "Implicated map\n"
                             "\tKey: ACC_GAUGE - ID: ACC_GAUGE - ByPair: 0 - Distributed: 0\n"
                             "\tKey: ACC_GAUGE - ID: ACC_CAP - ByPair: 0 - Distributed: 0\n"
                             "BuiltIn map\n"));
    // A path that cannot be opened must simply be survived; there is no result to check.
    group->DumpToFile(dir.filePath(QStringLiteral("no/such/folder/dump.txt")));
}
