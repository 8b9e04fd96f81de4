/*
 * Pins down order, lookup and cursor behaviour of two lists whose entries hold a text, a numeric
 * key and a data pointer. Both are read with GetFirst and then GetNext, which move a cursor stored
 * in the list, so reading and deleting affect each other. They differ among equal keys: CRankList
 * puts the newest entry first, CSortedList keeps the order of insertion. A further test fills a
 * CRankList from a database table.
 */
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/table.h"

#include <gtest/gtest.h>

namespace {
// Makes a recognisable pointer value from a number. It points to no object and must not be
// dereferenced; P(0) is null.
void* P(quintptr v) { return reinterpret_cast<void*>(v); }

// Reads from the start whatever the cursor's position, and leaves the cursor at the end. A list
// built with CRankList(true) is empty afterwards.
QStringList Texts(CRankList& l)
{
    QStringList out;
    QString t;
    void* d = nullptr;
    for (int more = l.GetFirst(t, d); more; more = l.GetNext(t, d))
        out.append(t);
    return out;
}

QList<double> Keys(CSortedList& l)
{
    QList<double> out;
    QString t;
    void* d = nullptr;
    double k = 0;
    for (bool more = l.GetFirst(t, d, &k); more; more = l.GetNext(t, d, &k))
        out.append(k);
    return out;
}
} // namespace

TEST(RankList, OrderByKeyAndByText)
{
    CRankList up;
    up.Add(QStringLiteral("three"), 3, P(3));
    up.Add(QStringLiteral("one"), 1, P(1));
    up.Add(QStringLiteral("two"), 2, P(2));
    up.Add(QStringLiteral("two again"), 2, P(4));
    EXPECT_EQ(Texts(up), (QStringList{"one", "two again", "two", "three"})); // newest first among equals

    CRankList down;
    // The false asks for descending order. AddSortedByText below has it the other way round: there
    // a final true means descending.
    for (int k : {3, 1, 2})
        down.Add(QString::number(k), k, nullptr, false);
    EXPECT_EQ(Texts(down), (QStringList{"3", "2", "1"}));

    CRankList text;
    text.AddSortedByText(QStringLiteral("b"), 0, nullptr);
    text.AddSortedByText(QStringLiteral("a"), 0, nullptr);
    QString t;
    void* d = nullptr;
    text.GetFirst(t, d); // a part of the list has been read
    // The new entry belongs before the one just read. Capitals sort before small letters, so the
    // comparison is case-sensitive: "C", "a", "b".
    text.AddSortedByText(QStringLiteral("C"), 0, nullptr);
    EXPECT_EQ(Texts(text), (QStringList{"C", "a", "b"}));
    CRankList textDown;
    for (const char* s : {"b", "a", "C"})
        textDown.AddSortedByText(QString::fromLatin1(s), 0, nullptr, true);
    EXPECT_EQ(Texts(textDown), (QStringList{"b", "a", "C"}));

    CRankList dup;
    EXPECT_TRUE(dup.Add(QStringLiteral("x"), 1, P(7), true, false));
    // With the last argument false, an entry equal in text, key and data is refused. A different
    // text is enough to be accepted, as "y" and "x" show below.
    EXPECT_FALSE(dup.Add(QStringLiteral("x"), 1, P(7), true, false));
    EXPECT_EQ(dup.GetCount(), 1);
    CRankList two;
    two.Add(QStringLiteral("y"), 1, P(7), true, false);
    two.Add(QStringLiteral("x"), 1, P(7), true, false);
    EXPECT_EQ(two.GetCount(), 2);
    // AddHead and AddTail ignore the key: 99 stays in front and -99 at the end.
    two.AddHead(CListEntry{QStringLiteral("head"), 99, nullptr});
    two.AddTail(CListEntry{QStringLiteral("tail"), -99, nullptr});
    EXPECT_EQ(Texts(two), (QStringList{"head", "x", "y", "tail"}));
}

TEST(RankList, FindDeleteCopyAndConsume)
{
    CRankList l;
    l.Add(QStringLiteral("a"), 5.5, P(1));
    l.Add(QStringLiteral("b"), 9, P(2));
    EXPECT_TRUE(l.FindText(QStringLiteral("b")));
    EXPECT_TRUE(l.FindKey(5.5));
    EXPECT_FALSE(l.FindKey(5.50001));
    EXPECT_TRUE(l.FindData(P(2)));
    QString text;
    double key = 9;
    void* data = nullptr;
    // Find fills in the fields it was not given. Text is empty and data null, so key 9 decides and
    // "b" comes back.
    EXPECT_TRUE(l.Find(text, key, data)); // by key
    EXPECT_EQ(text, QStringLiteral("b"));
    EXPECT_EQ(data, P(2));
    text.clear();
    data = P(1);
    // Key still holds 9 from the entry "b", yet "a" is found: data takes precedence over the key.
    EXPECT_TRUE(l.Find(text, key, data)); // by data
    EXPECT_EQ(key, 5.5);

    CRankList copy;
    EXPECT_EQ(l.CopyTo(copy), 2);
    double k0 = -1, k1 = -1;
    copy.GetFirst(text, data, &k0);
    copy.GetNext(text, data, &k1);
    // CopyTo keeps the order but numbers the keys anew, so 5.5 and 9 become 0 and 1.
    EXPECT_EQ(k0, 0);
    EXPECT_EQ(k1, 1);
    EXPECT_EQ(text, QStringLiteral("b"));

    // A cursor on the deleted entry moves to the next one.
    l.Add(QStringLiteral("c"), 10, P(3));
    l.GetFirst(text, data);
    // An empty text leaves the choice to the data pointer. GetFirst has returned "a", so the
    // cursor stands on "b", the entry deleted here.
    EXPECT_TRUE(l.Delete(QString(), P(2)));
    EXPECT_EQ(l.GetNext(text, data), 1);
    EXPECT_EQ(text, QStringLiteral("c"));
    EXPECT_FALSE(l.Delete(QStringLiteral("zz"), nullptr));
    EXPECT_TRUE(l.Delete(QStringLiteral("a"), nullptr));
    EXPECT_EQ(l.GetCount(), 1);

    CRankList once(true);
    once.Add(QStringLiteral("a"), 1, nullptr);
    once.Add(QStringLiteral("b"), 2, nullptr);
    EXPECT_EQ(Texts(once), (QStringList{"a", "b"}));
    // Reading took the entries out of the list.
    EXPECT_EQ(once.GetCount(), 0);
}

TEST(RankList, TableItemsComeAfterNegativeKeys)
{
    CDataBase db;
    IDPTR tab;
    ASSERT_TRUE(db.CreateObject(tab, QStringLiteral("CTable"), QStringLiteral("T")));
    for (const char* id : {"A", "B", "C"}) {
        IDPTR ref;
        ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CData"), QString::fromLatin1(id)));
        static_cast<CTable*>(tab.MP)->Insert(ref, true);
    }
    CRankList l;
    l.Add(QStringLiteral("neg"), -1, nullptr);
    l.Add(QStringLiteral("pos"), 1, nullptr);
    EXPECT_EQ(l.AddTableItems(static_cast<CTable*>(tab.MP)), 3);
    EXPECT_EQ(l.AddTableItems(nullptr), 0);
    // The table's items land between the keys -1 and 1, in the reverse of the order in which they
    // were inserted.
    EXPECT_EQ(Texts(l), (QStringList{"neg", "C", "B", "A", "pos"}));
    QString t = QStringLiteral("B");
    double k = 0;
    void* d = nullptr;
    ASSERT_TRUE(l.Find(t, k, d));
    // The data pointer of a table item is the database object itself.
    EXPECT_EQ(d, db.Get(QStringLiteral("B")).MP);
}

TEST(SortedList, KeysCursorAndDeletion)
{
    CSortedList l;
    EXPECT_TRUE(l.Add(QStringLiteral("first"), 1, P(1), false));
    // The last argument decides whether a key may occur twice: false refuses the second entry with
    // key 1, true accepts it.
    EXPECT_FALSE(l.Add(QStringLiteral("second"), 1, P(2), false));
    EXPECT_EQ(l.GetCount(), 1);
    EXPECT_TRUE(l.Add(QStringLiteral("second"), 1, P(2), true));
    l.Add(QStringLiteral("zero"), 0, P(0));
    // NaN compares false with every number, so it needs a fixed place. It goes last, even behind
    // the 3 added after it.
    l.Add(QStringLiteral("nan"), std::nan(""), P(9));
    l.Add(QStringLiteral("three"), 3, P(3));
    QString t;
    void* d = nullptr;
    double k = 0;
    ASSERT_TRUE(l.GetFirst(t, d));
    EXPECT_EQ(t, QStringLiteral("zero"));
    // GetCurrent shows the entry that the next GetNext will return and does not advance. That is
    // why two more GetNext calls end at "second".
    ASSERT_TRUE(l.GetCurrent(t, d, &k));
    EXPECT_EQ(t, QStringLiteral("first")); // equal keys in insertion order
    l.GetNext(t, d);
    l.GetNext(t, d);
    EXPECT_EQ(t, QStringLiteral("second"));

    EXPECT_TRUE(l.HasKey(3));
    EXPECT_TRUE(l.FindText(QStringLiteral("three"), &d));
    EXPECT_EQ(d, P(3));
    t.clear();
    d = nullptr;
    k = 1;
    ASSERT_TRUE(l.Find(t, k, d));
    EXPECT_EQ(t, QStringLiteral("first"));

    // Right after GetFirst the first entry goes; after reading everything, the last one.
    ASSERT_TRUE(l.GetFirst(t, d));
    // Removes "zero", the entry just read, although GetCurrent at this point would show the one
    // after it.
    l.DeleteCurrent();
    EXPECT_FALSE(l.HasKey(0));
    while (l.GetNext(t, d)) {
    }
    l.DeleteCurrent();
    // Of five entries, "zero" and now "nan" are gone.
    EXPECT_EQ(l.GetCount(), 3);
    EXPECT_FALSE(l.FindText(QStringLiteral("nan")));

    // Removes one entry per call, the first with that key: "second" keeps its key 1, as the copied
    // keys show.
    EXPECT_TRUE(l.DeleteKey(1));
    EXPECT_FALSE(l.FindText(QStringLiteral("first")));
    EXPECT_FALSE(l.DeleteKey(42));

    CSortedList copy;
    copy.CopyFrom(l);
    EXPECT_EQ(Keys(copy), (QList<double>{1, 3}));
    // The cursor is still at the end; neither DeleteKey nor copying the list has moved it back.
    EXPECT_FALSE(l.GetNext(t, d));
    l.PurgeAll();
    EXPECT_FALSE(l.GetFirst(t, d));
    l.DeleteCurrent(); // an empty list: nothing happens
}
