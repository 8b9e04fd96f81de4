// Tables and ordered tables: membership, iteration, records and text bodies.

#include "objects_support.h"

#include "core/binstream.h"
#include "core/database.h"
#include "core/table.h"

#include <gtest/gtest.h>

namespace {

// Collects the IDs in the order GetFirst and GetNext give them. The table itself keeps the place
// of the walk, as GetNext takes no argument, so calling this restarts a walk under way on the same
// table. An entry whose MP is null ends the walk; an empty cls lets every class through.
QStringList Walk(CTable* t, const QString& cls = QString())
{
    QStringList ids;
    for (const IDPTR* p = &t->GetFirst(cls); p->MP; p = &t->GetNext())
        ids << p->ID;
    return ids;
}

// A UTF-16LE text-database body with its byte-order mark.
CBinIStream TextStream(const QString& text)
{
    CBinOStream o;
    // The mark has to be written first: the line reader drops the first unit of a text, so without
    // it the opening brace would be lost.
    o.WriteU16(0xFEFF);
    o.WriteUtf16(text);
    return CBinIStream(o.Data());
}

} // namespace

TEST(CTable, InsertionWithAndWithoutOwnership)
{
    CDataBase db;
    CTable* t = MakeTable(db, "T");
    CTable* other = MakeTable(db, "OTHER");
    CData* a = Make(db, "A");
    ASSERT_EQ(t->Insert(a->GetIDPtr(), true), 1);
    // Inserting the same child twice returns 1 again, yet neither the item count nor the list of
    // owners grows.
    EXPECT_EQ(t->Insert(a->GetIDPtr(), true), 1);
    EXPECT_EQ(t->GetItemCount(), 1);
    EXPECT_EQ(a->GetOwners(), QStringList({"T"}));
    EXPECT_EQ(a->GetOwnerTable(), t);

    // Without ownership only the index learns the child; the owner stays.
    ASSERT_EQ(other->Insert(a->GetIDPtr(), false), 1);
    EXPECT_EQ(other->Get("A"), a);
    EXPECT_EQ(a->GetOwners(), QStringList({"T"}));
    EXPECT_EQ(a->GetOwnerTable(), t);
    // Removing through a table that is not the owner does nothing.
    other->Remove(a->GetIDPtr());
    EXPECT_EQ(other->Get("A"), a);
    t->Remove(a->GetIDPtr());
    EXPECT_EQ(t->Get("A"), nullptr);
    EXPECT_FALSE(a->HasOwners());
}

TEST(CTable, RefusesASubTableHoldingATableOfItsOwnName)
{
    CDataBase db;
    CTable* parent = MakeTable(db, "P");
    CTable* t = MakeTable(db, "T");
    CTable* inner = MakeTable(db, "INNER");
    t->Insert(inner->GetIDPtr(), true);
    EXPECT_EQ(parent->Insert(t->GetIDPtr(), true), 1);
    parent->Remove(t->GetIDPtr());
    // Only this rename changes the answer from 1 to 0: inner's name now equals the ID of the table
    // holding it. The removal before it is needed too, or P would still count one item.
    inner->SetName("T");
    EXPECT_EQ(parent->Insert(t->GetIDPtr(), true), 0);
    EXPECT_EQ(parent->GetItemCount(), 0);
}

TEST(CTable, RefusesItselfAndEveryTableThatHoldsIt)
{
    CDataBase db;
    CTable* c = MakeTable(db, "C");
    CTable* p = MakeTable(db, "P");
    CTable* a = MakeTable(db, "A");
    CTable* b = MakeTable(db, "B");
    CData* leaf = Make(db, "LEAF");
    // A is held by C and then by P, which becomes its owner table: C holds it all the same.
    ASSERT_EQ(c->Insert(a->GetIDPtr(), true), 1);
    ASSERT_EQ(p->Insert(a->GetIDPtr(), true), 1);
    ASSERT_EQ(a->Insert(b->GetIDPtr(), true), 1);
    // The holders are B itself, its direct parent A and, two steps up, C. Since A's owner table is
    // P by now, following owner tables alone would go from B to A to P and miss C.
    for (CTable* holder : {b, a, c})
        EXPECT_EQ(b->Insert(holder->GetIDPtr(), true), 0) << qPrintable(holder->GetID());
    EXPECT_EQ(a->Insert(a->GetIDPtr(), true), 0);
    EXPECT_EQ(b->GetItemCount(), 0);
    // What holds nothing of B's is taken: a plain object, and a table beside the branch.
    EXPECT_EQ(b->Insert(leaf->GetIDPtr(), true), 1);
    EXPECT_EQ(b->Insert(MakeTable(db, "SIDE")->GetIDPtr(), true), 1);
    EXPECT_EQ(b->GetItemCount(), 2);
}

TEST(CTable, IterationWithClassFilterAndRemovalOnTheWay)
{
    CDataBase db;
    CTable* t = MakeTable(db, "T");
    for (const char* id : {"A", "B", "C", "D"})
        t->Insert(Make(db, id)->GetIDPtr(), true);
    t->Insert(MakeTable(db, "SUB")->GetIDPtr(), true);
    EXPECT_EQ(Walk(t), QStringList({"A", "B", "C", "D", "SUB"}));
    EXPECT_EQ(Walk(t, "CTable"), QStringList({"SUB"}));

    EXPECT_EQ(t->GetFirst("CTableOrdered").MP, nullptr);
    EXPECT_EQ(t->GetNext().MP, nullptr);

    // SUB derives from CData too but is not counted, so the filter compares an object's own class
    // and not its bases.
    EXPECT_EQ(t->GetItemCount("CData"), 4);
    // The count ran with the filter, and the filter stays.
    EXPECT_EQ(t->GetFirst("CData").ID, QString("A"));
    EXPECT_EQ(t->GetNext().ID, QString("B"));
    // B is the entry the walk stands on. Taking it out must neither skip C nor leave the walk on a
    // child that is gone.
    t->Remove(t->GetIDPtr("B"));
    EXPECT_EQ(t->GetNext().ID, QString("C"));

    // Removing the very first child during a walk.
    EXPECT_EQ(t->GetFirst().ID, QString("A"));
    // A has no entry before it to fall back on, and B is already gone, so the walk has to go on
    // with C.
    t->Remove(t->GetIDPtr("A"));
    EXPECT_EQ(t->GetNext().ID, QString("C"));

    EXPECT_EQ(t->GetNextAfter(t->Get("C")).ID, QString("D"));
    EXPECT_EQ(t->GetNextAfter(nullptr).MP, nullptr);
    EXPECT_TRUE(t->HasChildOfClass("CTable"));
    EXPECT_FALSE(t->HasChildOfClass("CTableOrdered"));
}

TEST(CTable, RecordRoundTripResolvesChildrenStoredLater)
{
    CDataBase src;
    CTable* t = MakeTable(src, "M_TAB");
    for (const char* id : {"A_CHILD", "Z_CHILD"})
        t->Insert(Make(src, id)->GetIDPtr(), true);
    t->SetName("Main");
    CBinOStream out;
    t->Write(out);

    CDataBase dst;
    // Only A_CHILD exists when the record is read, so it is taken at once, while Z_CHILD waits as
    // the single pending entry.
    CData* early = Make(dst, "A_CHILD");
    CTable* copy = MakeTable(dst, "M_TAB");
    CBinIStream in(out.Data());
    ASSERT_TRUE(copy->Read(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(copy->GetRawName(), QString("Main"));
    EXPECT_EQ(copy->Get("A_CHILD"), early);
    ASSERT_EQ(copy->GetPending().size(), 1u);

    CData* late = Make(dst, "Z_CHILD");
    EXPECT_EQ(copy->ResolvePending(), 1);
    EXPECT_EQ(copy->Get("Z_CHILD"), late);
    EXPECT_EQ(late->GetOwners(), QStringList({"M_TAB"}));
    EXPECT_TRUE(copy->GetPending().empty());

    // A pending child whose object never comes is dropped.
    CDataBase lone;
    CTable* t2 = MakeTable(lone, "M_TAB");
    CBinIStream in2(out.Data());
    ASSERT_TRUE(t2->Read(in2));
    // The result counts the entries worked off, not the children gained: both IDs are dropped here
    // and it still returns 2.
    EXPECT_EQ(t2->ResolvePending(), 2);
    EXPECT_EQ(t2->GetItemCount(), 0);
}

TEST(CTable, ListedChildrenAreTakenOrKeptPendingAsOneLookupEachWouldDecide)
{
    // The record lists its children in any order; objects B, D and F are loaded, the rest not.
    const QStringList cases[] = {
        {"B", "D", "F"},
        {"A", "B", "C", "D", "E", "F", "G"},
        {"F", "D", "B"},
        {"F", "B", "D"},
        {"D", "D", "B", "C", "C"},
        {"ZZ", "A", "{ZZ}", "F", "G", "H"},
        {"G", "H", "I", "B", "E"},
        {"A0", "A1", "F0", "F1", "ZZ"},
        {},
    };
    for (const QStringList& listed : cases) {
        // Building the record by hand allows a list in any order, repeats included: version 2, the
        // base object's record, '&' and an ID for each child, '#' as the end, then the name.
        CBinOStream record;
        record.WriteU16(2);
        CData(nullptr, "X").Write(record);
        for (const QString& id : listed) {
            record.WriteU8('&');
            WriteBinString(record, id);
        }
        record.WriteU8('#');
        WriteBinString(record, "Name");

        CDataBase read, looked;
        CTable* t = nullptr;
        CTable* u = nullptr;
        for (CDataBase* db : {&read, &looked}) {
            for (const char* id : {"B", "D", "F"})
                Make(*db, id);
            (db == &read ? t : u) = MakeTable(*db, "T");
        }
        CBinIStream in(record.Data());
        ASSERT_TRUE(t->Read(in));
        // What the record means: each ID looked up alone, taken with ownership or kept pending.
        for (const QString& id : listed) {
            IDPTR ref = looked.Get(id);
            ref.PP = u;
            if (ref.MP)
                u->Insert(ref, true);
            else
                u->AddPending(id);
        }
        const QString what = listed.join(u',');
        const auto pending = [](const CTable* x) {
            QStringList ids;
            for (const IDPTR& p : x->GetPending())
                ids << p.ID;
            return ids;
        };
        const auto owners = [](CDataBase& db) {
            QStringList all;
            for (int i = 0; i < db.GetObjectCount(); ++i) {
                // Each object becomes one text of its ID, owners and owner table: B taken by T
                // gives "B:T:T", and T itself, which has no owner, gives "T::".
                const CData* p = db.GetIndex().At(i);
                all << p->GetID() + u':' + p->GetOwners().join(u'/') + u':'
                        + (p->GetOwnerTable() ? p->GetOwnerTable()->GetID() : QString());
            }
            return all;
        };
        EXPECT_EQ(Walk(t), Walk(u)) << qPrintable(what);
        EXPECT_EQ(pending(t), pending(u)) << qPrintable(what);
        EXPECT_EQ(owners(read), owners(looked)) << qPrintable(what);

        // The late children come, and both resolve alike.
        for (CDataBase* db : {&read, &looked})
            for (const QString& id : listed)
                if (!db->Get(id).MP)
                    Make(*db, id);
        // An ID listed twice is made once, because the loop above looks it up first. The two
        // results are compared with each other, as the right number varies with the list.
        EXPECT_EQ(t->ResolvePending(), u->ResolvePending()) << qPrintable(what);
        EXPECT_EQ(Walk(t), Walk(u)) << qPrintable(what);
        EXPECT_TRUE(t->GetPending().empty());
        EXPECT_EQ(owners(read), owners(looked)) << qPrintable(what);
    }
}

TEST(CTable, RecordVersionsAndListEnd)
{
    CDataBase db;
    CData base(&db, "X");
    // Builds a record with one child and a chosen version and end byte. No object KID is ever
    // made, so a record that reads well leaves it pending.
    auto record = [&](quint16 version, char end) {
        CBinOStream o;
        o.WriteU16(version);
        base.Write(o);
        o.WriteU8('&');
        WriteBinString(o, "KID");
        o.WriteU8(quint8(end));
        WriteBinString(o, "Name");
        return o.Data();
    };
    for (quint16 v : {quint16(1), quint16(2)}) {
        CTable* t = MakeTable(db, QStringLiteral("T%1").arg(v));
        CBinIStream in(record(v, '#'));
        EXPECT_TRUE(t->Read(in)) << v;
    }
    CTable* t3 = MakeTable(db, "T3");
    CBinIStream in3(record(3, '#'));
    EXPECT_FALSE(t3->Read(in3));
    // Any byte other than '&' ends the list.
    CTable* t4 = MakeTable(db, "T4");
    CBinIStream in4(record(2, '!'));
    ASSERT_TRUE(t4->Read(in4));
    EXPECT_EQ(t4->GetRawName(), QString("Name"));
    EXPECT_EQ(t4->GetPending().size(), 1u);
    // A truncated child list fails.
    CTable* t5 = MakeTable(db, "T5");
    // The cut at 18 bytes has to fall inside the child list. The length of CData's own record
    // decides where that is, so a change there moves it.
    CBinIStream in5(record(2, '#').left(18));
    EXPECT_FALSE(t5->Read(in5));
}

TEST(CTableOrdered, RecordTextBodyAndOrderedChildren)
{
    CDataBase db;
    CTable* parent = MakeTable(db, "PARENT");
    CData* early = Make(db, "EARLY");
    auto* o = Make<CTableOrdered>(db, "ORD_B", "CTableOrdered");
    int line = 0;
    // The inner block holds the name and then the child IDs; the 5 after it is the order key. The
    // name keeps its two blanks because it is quoted.
    CBinIStream text = TextStream("{\r\n{\r\n\"Ordered  name\"\r\nEARLY\r\nLATER\r\n}\r\n5\r\n}\r\n");
    o->ReadText(text, line);
    EXPECT_EQ(o->GetRawName(), QString("Ordered  name"));
    EXPECT_EQ(o->GetOrderKey(), 5);
    EXPECT_EQ(o->Get("EARLY"), early);
    EXPECT_FALSE(early->HasOwners()); // text bodies insert without ownership
    ASSERT_EQ(o->GetPending().size(), 1u);
    Make(db, "LATER");
    EXPECT_TRUE(o->CrossCheck());
    EXPECT_EQ(o->GetItemCount(), 2);

    CBinOStream out;
    o->Write(out);
    auto* back = Make<CTableOrdered>(db, "ORD_C", "CTableOrdered");
    CBinIStream in(out.Data());
    ASSERT_TRUE(back->Read(in));
    EXPECT_EQ(back->GetOrder(), 5);
    EXPECT_EQ(back->GetItemCount(), 2);

    auto* a = Make<CTableOrdered>(db, "ORD_A", "CTableOrdered");
    a->SetOrder(5);
    for (CData* c : {static_cast<CData*>(a), static_cast<CData*>(o), static_cast<CData*>(back)})
        parent->Insert(c->GetIDPtr(), true);
    std::map<int, CData*> ordered;
    parent->GetOrderedChildren(ordered);
    // All three tables carry the key 5: ORD_A by SetOrder, ORD_B from its text and ORD_C from
    // ORD_B's record. The map therefore ends up with one entry.
    ASSERT_EQ(ordered.size(), 1u);
    EXPECT_EQ(ordered[5], a); // the first in ID order wins a shared key

    CBinOStream bad;
    bad.WriteU16(2);
    CBinIStream badIn(bad.Data());
    EXPECT_FALSE(back->Read(badIn));
}

TEST(CTable, TextOutputNamesTheOwnerAndTheInstrumentFlag)
{
    CDataBase db;
    CTable* owner = MakeTable(db, "PIPE_TAB");
    CTable* t = MakeTable(db, "PIPE_1");
    owner->Insert(t->GetIDPtr(), true);
    t->SetExistInInstrument(true);
    t->SetName("Pipes");
    CBinOStream out;
    t->WriteText(out, "\t");
    CBinIStream in(out.Data());
    QString text;
    in.ReadChars(text, out.Size() / 2);
    // The given indent applies to the braces, and the name goes one tab deeper. The 1 after the ID
    // is the instrument flag, and the part behind the arrow is the owner.
    EXPECT_EQ(text, QString("\r\n\r\nnew:CTable(PIPE_1\\1)->PIPE_TAB\r\n\t{\r\n\t\t\"Pipes\"\r\n\t}"));
}
