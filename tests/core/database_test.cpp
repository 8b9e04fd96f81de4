// The object database and the class factory.

#include "objects_support.h"

#include "core/binstream.h"
#include "core/classfactory.h"
#include "core/database.h"
#include "core/letters.h"
#include "core/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

} // namespace

TEST(CDataBase, CreateObjectChecksTheIDAndTheClass)
{
    CDataBase db;
    IDPTR out;
    // An ID of 23 characters is the longest accepted; 24 is refused below. The new object has no
    // parent yet because creating it puts it in no table.
    EXPECT_TRUE(db.CreateObject(out, "CData", QString(23, 'I')));
    EXPECT_EQ(out.DB, &db);
    EXPECT_EQ(out.PP, nullptr);
    const int count = db.GetObjectCount();

    // Holds a known ID so that a refused creation which still wrote to its result would show. The
    // refusals are, in turn, an ID too long, one already taken, an unknown class and an empty
    // class name.
    IDPTR untouched;
    untouched.SetID("KEEP");
    EXPECT_FALSE(db.CreateObject(untouched, "CData", QString(24, 'J')));
    EXPECT_FALSE(db.CreateObject(untouched, "CData", QString(23, 'I')));
    EXPECT_FALSE(db.CreateObject(untouched, "NoSuchClass", "NEW"));
    EXPECT_FALSE(db.CreateObject(untouched, "", "NEW"));
    EXPECT_EQ(untouched.ID, QString("KEEP"));
    EXPECT_EQ(db.GetObjectCount(), count);

    IDPTR g1, g2;
    ASSERT_TRUE(db.CreateObject(g1, "CData"));
    ASSERT_TRUE(db.CreateObject(g2, "CData", QStringLiteral("")));
    // Leaving out the ID and passing an empty one both ask for a generated ID, and the letters
    // count up from AAAA to AAAB.
    EXPECT_EQ(g1.ID, QString("{AAAA}_GEN_ID"));
    EXPECT_EQ(g2.ID, QString("{AAAB}_GEN_ID"));
}

TEST(CDataBase, InitAndDeleteAllAndTheChangeFlags)
{
    CDataBase db;
    CTable* root = db.GetpRootTable();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetID(), QString("{ROOT_TABLE}"));
    // The root table is its own owner, here and again after Init.
    EXPECT_EQ(root->GetOwners(), QStringList({"{ROOT_TABLE}"}));
    EXPECT_TRUE(db.IsChanged());
    EXPECT_TRUE(db.IsUnsaved());
    EXPECT_EQ(db.GetUniqueID().size(), 9);

    root->Insert(Make(db, "A")->GetIDPtr(), true);
    // This deletes the root table too, so the pointer taken above must not be used afterwards; the
    // root has to be fetched again once Init has made a new one.
    db.DeleteAll();
    EXPECT_EQ(db.GetpRootTable(), nullptr);
    EXPECT_EQ(db.Get("A").MP, nullptr);
    EXPECT_EQ(db.Get("{ROOT_TABLE}").MP, nullptr);
    EXPECT_EQ(db.GetObjectCount(), 0);

    ASSERT_TRUE(db.Init());
    EXPECT_EQ(db.GetObjectCount(), 1);
    EXPECT_EQ(db.GetpRootTable()->GetOwners(), QStringList({"{ROOT_TABLE}"}));

    // Taking one child out does not mark a change; inserting does.
    CData* b = Make(db, "B");
    // Cleared after the object is made, so that the flag seen next can come only from the
    // insertion. The second reset separates the removal in the same way.
    db.ResetChanged();
    db.GetpRootTable()->Insert(b->GetIDPtr(), true);
    EXPECT_TRUE(db.IsChanged());
    db.ResetChanged();
    db.GetpRootTable()->Remove(b->GetIDPtr());
    EXPECT_FALSE(db.IsChanged());
}

TEST(CDataBase, DeleteObjectWithAndWithoutForceLeavesNoTableDangling)
{
    CDataBase db;
    CTable* t = MakeTable(db, "T");
    CTable* viewer = MakeTable(db, "VIEWER");
    CData* a = Make(db, "A");
    t->Insert(a->GetIDPtr(), true);
    // The second argument decides ownership: T owns the object, while VIEWER merely holds it and
    // does not count as an owner.
    viewer->Insert(a->GetIDPtr(), false);

    IDPTR ref = a->GetIDPtr();
    // Without force an owned object is refused and the reference stays usable. The forced call
    // then empties the same reference, so the caller is not left with a pointer to a deleted
    // object.
    EXPECT_FALSE(db.DeleteObject(ref, false));
    EXPECT_EQ(db.Get("A").MP, a);
    EXPECT_TRUE(db.DeleteObject(ref, true));
    EXPECT_TRUE(ref.IsEmpty());
    EXPECT_EQ(ref.MP, nullptr);
    EXPECT_EQ(db.Get("A").MP, nullptr);
    // Neither the owner nor the table that held it without ownership keeps a pointer.
    EXPECT_EQ(t->GetItemCount(), 0);
    EXPECT_EQ(viewer->GetItemCount(), 0);
    EXPECT_EQ(t->GetFirst().MP, nullptr);
}

TEST(CDataBase, DeleteTreeRemovesTheSubtreeAndLeavesItsOwner)
{
    CDataBase db;
    CTable* root = db.GetpRootTable();
    CTable* top = MakeTable(db, "TOP");
    CTable* mid = MakeTable(db, "MID");
    CData* leaf = Make(db, "LEAF");
    CData* shared = Make(db, "SHARED");
    root->Insert(top->GetIDPtr(), true);
    top->Insert(mid->GetIDPtr(), true);
    top->Insert(shared->GetIDPtr(), true);
    mid->Insert(leaf->GetIDPtr(), true);
    // SHARED is reached twice, owned by TOP and held by MID. Deleting the tree must delete it once
    // and not visit it again through the other table.
    mid->Insert(shared->GetIDPtr(), false);
    CData* keep = Make(db, "KEEP");
    root->Insert(keep->GetIDPtr(), true);

    EXPECT_FALSE(db.DeleteTree(nullptr, true));
    EXPECT_TRUE(db.DeleteTree(top, true));
    for (const char* id : {"TOP", "MID", "LEAF", "SHARED"})
        EXPECT_EQ(db.Get(id).MP, nullptr) << id;
    EXPECT_EQ(root->Get("TOP"), nullptr);
    EXPECT_EQ(root->Get("KEEP"), keep);
    // What remains is the root table and KEEP, which is the root's child but not part of the
    // deleted branch.
    EXPECT_EQ(db.GetObjectCount(), 2);

    // Without force an object in a table stays.
    CTable* t = MakeTable(db, "T");
    root->Insert(t->GetIDPtr(), true);
    EXPECT_FALSE(db.DeleteTree(t, false));
    EXPECT_EQ(db.Get("T").MP, t);
}

TEST(CDataBase, DeleteOrphansAndDeleteList)
{
    CDataBase db;
    CTable* root = db.GetpRootTable();
    CData* a = Make(db, "ORPHAN_A");
    CData* b = Make(db, "ORPHAN_B");
    CData* kept = Make(db, "ORPHAN_C");
    root->Insert(kept->GetIDPtr(), true);
    CTable* viewer = MakeTable(db, "VIEW");
    root->Insert(viewer->GetIDPtr(), true);
    // Being held without ownership does not save an object: both stay orphans, and the viewer must
    // drop its entries when they go. ORPHAN_C, despite its ID, is owned by the root.
    viewer->Insert(a->GetIDPtr(), false);
    viewer->Insert(b->GetIDPtr(), false);

    db.DeleteOrphans();
    EXPECT_EQ(db.Get("ORPHAN_A").MP, nullptr);
    EXPECT_EQ(db.Get("ORPHAN_B").MP, nullptr);
    EXPECT_EQ(db.Get("ORPHAN_C").MP, kept);
    EXPECT_EQ(db.Get("{ROOT_TABLE}").MP, root);
    EXPECT_EQ(viewer->GetItemCount(), 0);

    // A list entry still owned by another table stays; duplicates are harmless.
    CTable* second = MakeTable(db, "SECOND");
    root->Insert(second->GetIDPtr(), true);
    CData* twice = Make(db, "TWICE");
    root->Insert(twice->GetIDPtr(), true);
    second->Insert(twice->GetIDPtr(), true);
    // ORPHAN_C has one owner and is listed twice, so its second entry must not be followed once
    // the object is deleted. TWICE has two owners, the root and SECOND.
    std::vector<CData*> list{kept, kept, twice};
    db.DeleteList(list);
    // The list is emptied because its pointers may lead to deleted objects.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(db.Get("ORPHAN_C").MP, nullptr);
    ASSERT_EQ(db.Get("TWICE").MP, twice);
    // TWICE lost the ownership of SECOND, the later of its two owners, and lives on through the
    // root.
    EXPECT_EQ(twice->GetOwners(), QStringList({"{ROOT_TABLE}"}));
}

// The removal stamp lets a holder of a found object keep it while nothing went: it moves with
// every loss of objects and never with a gain, and two databases never share one.
TEST(CDataBase, TheRemovalStampMovesWheneverAnObjectMayBeGone)
{
    CDataBase db, other;
    EXPECT_NE(db.GetRemovalStamp(), other.GetRemovalStamp());
    CTable* root = db.GetpRootTable();
    CData* owned = Make(db, "OWNED");
    root->Insert(owned->GetIDPtr(), true);
    CData* loose = Make(db, "LOOSE");
    CData* orphan = Make(db, "ORPHAN");
    (void)orphan;
    // Taken once all objects exist, so that later differences come from the deletions and not from
    // the setup.
    const quint64 afterMaking = db.GetRemovalStamp();
    IDPTR kept = owned->GetIDPtr();
    EXPECT_FALSE(db.DeleteObject(kept, false)); // refused: it has an owner
    EXPECT_EQ(db.GetRemovalStamp(), afterMaking);

    std::vector<quint64> seen{afterMaking, other.GetRemovalStamp()};
    // Each new stamp is compared with all those seen so far, the other database's included, not
    // just with the last one. A stamp that returned to an earlier value would let a holder trust a
    // pointer to a deleted object.
    const auto moved = [&](const char* what) {
        const quint64 now = db.GetRemovalStamp();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), now), 0) << what;
        seen.push_back(now);
    };
    IDPTR gone = loose->GetIDPtr();
    ASSERT_TRUE(db.DeleteObject(gone, true));
    moved("one object deleted");
    db.DeleteOrphans();
    ASSERT_EQ(db.Get("ORPHAN").MP, nullptr);
    moved("the orphans deleted");
    // Init on a filled database discards its objects before making a new root table, so it counts
    // as a loss.
    db.Init();
    moved("everything gone at once");
    // A database made later must not begin at a stamp already used, or a pointer kept from the
    // earlier one would look valid.
    CDataBase later;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), later.GetRemovalStamp()), 0) << "a new database";
}

TEST(CDataBase, CheckReferencesStopsAtTheFirstFailure)
{
    struct Failing : CData {
        using CData::CData;
        bool CrossCheck() override { return false; }
    };
    CDataBase db;
    IDPTR failed;
    EXPECT_TRUE(db.CheckReferences(failed));
    // An object that fails but is unavailable is not asked.
    auto* f = new Failing(&db, "F");
    // The class is not registered with the factory, so CreateObject could not make it by name; the
    // object is built directly and entered in the index by hand.
    ASSERT_TRUE(db.GetIndex().Insert(f->GetIDPtr()));
    f->SetAvailable(false);
    EXPECT_TRUE(db.CheckReferences(failed));
    f->SetAvailable(true);
    EXPECT_FALSE(db.CheckReferences(failed));
    // The reference names the object that failed, which is how a caller learns where the check
    // stopped.
    EXPECT_EQ(failed.MP, f);
}

TEST(CClassFactory, KeepsNamesSortedAndFindsEveryOne)
{
    QStringList names = {
        "CCharAlienTab", "CData", "CDB_Accessory", "CDB_Pipe", "CDB_RuledTable", "CDB_RuledTableBase",
        "CDS_SSel", "CDS_SSelAirVentSeparator", "CDS_SSelBCv", "CTable", "CTableHM", "CTableOrdered",
        "CTableSet"};
    // Code-unit order puts "CDB_" before "CData".
    std::sort(names.begin(), names.end());
    // The third characters decide: 'B' is 0x42 and 'a' is 0x61. An order that ignored case would
    // put CData first, and a search relying on code-unit order would then miss names.
    ASSERT_EQ(names[1], QString("CDB_Accessory"));
    QStringList shuffled = names;
    std::mt19937 rng(7);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    CClassFactory f;
    for (const QString& n : shuffled)
        f.Register(n, &CData::NewObject);
    ASSERT_EQ(f.GetCount(), names.size());
    for (int i = 0; i < f.GetCount(); ++i)
        EXPECT_EQ(f.GetName(i), names[i]);
    CDataBase db;
    for (const QString& n : names) {
        // The caller owns what the factory returns. The objects are not entered in the database,
        // so the same ID can be used for each.
        std::unique_ptr<CData> p(f.Create(n, &db, "X"));
        EXPECT_NE(p, nullptr) << qPrintable(n);
    }
    // These fall before the first name, between names, past a name that is their prefix and after
    // the last one, where a search could stop on a neighbour. CDATA shows that case counts.
    for (const char* n : {"", "CA", "CDATA", "CTableSetX", "Z"})
        EXPECT_EQ(f.Create(n, &db, "X"), nullptr) << n;
    EXPECT_TRUE(CClassFactory::Instance().IsRegistered("CTableOrdered"));
}

TEST(CClassFactory, TheNewestEntryOfANameMakesItsObjectsUntilUnregistered)
{
    CClassFactory f;
    CDataBase db;
    // Gives 1 for a table, 0 for another object and -1 when the name is unknown, which shows which
    // of two entries under one name was used.
    const auto isTable = [&](const QString& name) {
        std::unique_ptr<CData> p(f.Create(name, &db, "X"));
        return p ? int(p->IsTable()) : -1;
    };
    f.Register("CMiddle", &CData::NewObject);
    f.Register("CDup", &CData::NewObject);
    EXPECT_EQ(isTable("CDup"), 0);
    f.Register("CDup", &CTable::NewObject); // placed first of the two
    EXPECT_EQ(isTable("CDup"), 1);
    // Entries registered before and after move the others; each name still finds its own.
    f.Register("AAA", &CTable::NewObject);
    f.Register("ZZZ", &CTable::NewObject);
    EXPECT_EQ(isTable("CDup"), 1);
    EXPECT_EQ(isTable("CMiddle"), 0);
    EXPECT_EQ(isTable("AAA"), 1);
    EXPECT_EQ(isTable("ZZZ"), 1);
    EXPECT_EQ(isTable(QString(96, u'Q')), -1);
    // A name beyond 95 characters is kept cut, and found under the cut name.
    f.Register(QString(96, u'Q'), &CTable::NewObject);
    // Registration cuts the name to 95 characters but a lookup does not cut the one asked for, so
    // the full 96 characters find nothing.
    EXPECT_EQ(isTable(QString(95, u'Q')), 1);
    EXPECT_EQ(isTable(QString(96, u'Q')), -1);
    f.Unregister("CDup");
    EXPECT_EQ(isTable("CDup"), -1);
    EXPECT_EQ(isTable("CMiddle"), 0);
    EXPECT_EQ(isTable("ZZZ"), 1);
    // Six entries were registered. Unregistering removed both of CDup's, the newer and the older,
    // leaving four.
    EXPECT_EQ(f.GetCount(), 4);
}

TEST(Letters, NumberToLetters)
{
    // Without a width the letters run A to Z, then AA to ZZ, then AAA: 25 is Z, 701 is ZZ and 702
    // is AAA. A width pads on the left with A, so at width 3 both 0 (A) and 26 (AA) give AAA. A
    // width of 21 gives an empty text.
    struct Case {
        quint64 value;
        int width;
        const char* expected;
    } cases[] = {
        {0, 3, "AAA"},  {26, 3, "AAA"}, {28, 3, "AAC"}, {701, 0, "ZZ"}, {702, 0, "AAA"},
        {0, 0, "A"},    {25, 0, "Z"},   {5, 21, ""},    {~quint64(0), 0, nullptr},
    };
    for (const Case& c : cases) {
        const QString s = NumberToLetters(c.value, c.width);
        // A null expectation marks the largest 64-bit value, for which only a non-empty result of
        // at most 20 letters is required.
        if (c.expected)
            EXPECT_EQ(s, QString(c.expected)) << c.value;
        else
            EXPECT_TRUE(!s.isEmpty() && s.size() <= 20);
    }
}

TEST(Letters, TimeStampPacksTheDateAndTimeFields)
{
    const quint64 v = PackTimeStamp(2026, 12, 15, 3, 31, 45, (quint64(0x5) << 32) | 0x1);
    // The lowest nine bits combine both halves of the last argument: neither 5 nor 1 alone would
    // give 4.
    EXPECT_EQ(v & 0x1FF, 0x4u);
    EXPECT_EQ((v >> 9) & 0x3F, 45u);
    EXPECT_EQ((v >> 15) & 0x3F, 31u);
    EXPECT_EQ((v >> 21) & 0x1F, 3u);
    EXPECT_EQ((v >> 26) & 0x1F, 15u);
    EXPECT_EQ((v >> 31) & 1, 0u);
    EXPECT_EQ((v >> 32) & 0xF, 12u);
    // Six bits hold the year as a remainder: 2026 - 21 is 2005, which leaves 21 after division by
    // 64. Years 64 apart therefore share a value.
    EXPECT_EQ((v >> 36) & 0x3F, quint64((2026 - 21) % 64));
    // An unreadable component is all ones within its width.
    EXPECT_EQ((PackTimeStamp(2026, 13, 1, 0, 0, 0, 0) >> 32) & 0xF, 0xFu);

    const QString id = MakeTimeStampID();
    EXPECT_EQ(id.size(), 9);
    for (QChar c : id)
        EXPECT_TRUE(c >= u'A' && c <= u'Z');
}

// FollowRef remembers what it found for an ID text; asked again by the same text it must give
// what a fresh lookup gives, whatever changed meanwhile.
TEST(CDataBase, ALookupAskedAgainAnswersAsAFreshOneWhateverChanged)
{
    CDataBase db;
    CTable* root = db.GetpRootTable();
    CTable* first = MakeTable(db, "FIRST");
    CTable* second = MakeTable(db, "SECOND");
    root->Insert(first->GetIDPtr(), true);
    root->Insert(second->GetIDPtr(), true);
    CData* obj = Make(db, "OBJ");
    first->Insert(obj->GetIDPtr(), true);
    const QString id = QStringLiteral("O") + QStringLiteral("BJ"); // a text with a buffer of its own
    ASSERT_EQ(FollowRef(id, &db).MP, obj);
    EXPECT_EQ(FollowRef(id, &db).PP, first);

    // Adding an owner deletes nothing, so the removal stamp alone would not reveal that the
    // remembered parent is out of date.
    second->Insert(obj->GetIDPtr(), true); // a newer owner comes first
    EXPECT_EQ(FollowRef(id, &db).PP, second);
    second->Remove(obj->GetIDPtr());
    EXPECT_EQ(FollowRef(id, &db).PP, first) << "the owner taken away";

    first->Remove(obj->GetIDPtr());
    IDPTR gone = obj->GetIDPtr();
    ASSERT_TRUE(db.DeleteObject(gone, true));
    EXPECT_EQ(FollowRef(id, &db).MP, nullptr) << "deleted";
    CData* again = Make(db, "OBJ");
    first->Insert(again->GetIDPtr(), true);
    // The ID had just been found missing, so a remembered miss must give way to the new object as
    // well.
    EXPECT_EQ(FollowRef(id, &db).MP, again) << "made again under the same ID";

    // Texts cut from one buffer share it a few bytes apart: each is its own text, asked in
    // turns with its neighbours.
    CTextPool pool;
    std::vector<QString> pooled;
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        root->Insert(Make(db, name)->GetIDPtr(), true);
        pooled.push_back(pool.Copy(name));
    }
    // Confirms the premise of the loop below: unless the texts share one buffer, it would not test
    // neighbouring addresses.
    ASSERT_TRUE(pooled.front().isSharedWith(pooled.back()));
    // The first round looks each text up; the second asks for the same texts again after all the
    // others have been asked in between.
    for (int round = 0; round < 2; ++round)
        for (const QString& name : pooled) {
            const CData* found = FollowRef(name, &db).MP;
            ASSERT_TRUE(found);
            EXPECT_EQ(found->GetID(), name);
        }

    CDataBase other;
    CData* there = Make(other, "OBJ");
    other.GetpRootTable()->Insert(there->GetIDPtr(), true);
    // The same text object is used for both databases, so an answer remembered by text alone would
    // return an object of the wrong one.
    EXPECT_EQ(FollowRef(id, &other).MP, there) << "another database";
    EXPECT_EQ(FollowRef(id, &db).MP, again);
}

// An object whose first owner is no table (a characteristic its products own) answers with the
// table it is held by then, remembered or not.
TEST(CDataBase, ALookupOfAnObjectOwnedByObjectsAnswersAsAFreshOne)
{
    CDataBase db;
    CTable* root = db.GetpRootTable();
    CTable* shelf = MakeTable(db, "SHELF");
    root->Insert(shelf->GetIDPtr(), true);
    CData* product = Make(db, "PRODUCT");
    root->Insert(product->GetIDPtr(), true);
    CData* curve = Make(db, "CURVE");
    const QString id = QStringLiteral("CUR") + QStringLiteral("VE");
    // Resolves a reference built by hand instead of calling FollowRef, which gives the expected
    // answer independently of what FollowRef remembers.
    const auto fresh = [&] {
        IDPTR r;
        r.ID = id;
        r.DB = &db;
        r.Resolve();
        return r;
    };
    // Asks twice because the second answer may come from memory even when the first was looked up;
    // both parents must match the fresh one.
    const auto agrees = [&](const char* step) {
        const IDPTR asked = FollowRef(id, &db);
        const IDPTR again = FollowRef(id, &db);
        const IDPTR looked = fresh();
        EXPECT_EQ(asked.MP, curve) << step;
        EXPECT_EQ(asked.PP, looked.PP) << step;
        EXPECT_EQ(again.PP, looked.PP) << step;
    };
    shelf->Insert(curve->GetIDPtr(), false); // held, not owned
    // The product becomes the first owner but is no table, so it cannot serve as the parent; the
    // shelf has to be found as a holder.
    curve->AddOwner(product->GetIDPtr());
    agrees("owned by a product, held by the shelf");
    shelf->Insert(curve->GetIDPtr(), true);
    agrees("the shelf owns it too");
    EXPECT_EQ(FollowRef(id, &db).PP, shelf);
    // Takes the owner away through the object itself, not through the shelf's Remove, so a
    // remembered parent must also follow changes made on this side.
    curve->RemoveOwner(shelf->GetIDPtr());
    agrees("the shelf's ownership taken back");
}
