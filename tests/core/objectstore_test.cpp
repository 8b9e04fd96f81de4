// Stored objects, references, the ID index and the object database.

#include "objects_support.h"

#include "core/appservices.h"
#include "core/binstream.h"
#include "core/classfactory.h"
#include "core/database.h"
#include "core/fieldtab.h"
#include "core/table.h"
#include "core/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <thread>

namespace {

QString Chars(int n, char c = 'X') { return QString(n, QLatin1Char(c)); }


// Restores the application switches a test changed.
struct AppSwitches {
    ~AppSwitches()
    {
        AppServices().SetHiddenProductsMode(false);
        SetShowOldValvesFn(nullptr);
        SetProjectDatabase(nullptr);
    }
};

} // namespace

TEST(CompareID, OrdersByUnsignedCodeUnitsOverTwentyThreeCharacters)
{
    struct Case {
        QString a, b;
        int expected;
    } cases[] = {
        {"ABC", "ABCD", -1},
        {"ABCD", "ABC", 1},
        {"ABC", "ABC", 0},
        {"", "A", -1},
        {"a", "B", 1},
        {QString(QChar(0xE9)), "z", 1},
        {Chars(23) + "A", Chars(23) + "B", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareID(c.a, c.b), c.expected) << qPrintable(c.a) << " vs " << qPrintable(c.b);
}

// IDs are compared four units at a time; every length, every place of the first difference or
// of a zero unit, and units at the edges of the zero test (0x0001, 0x0100, 0x8000, 0xFFFF) give
// what a comparison unit by unit gives.
TEST(CompareID, WordsAtATimeDecideAsUnitsOneByOne)
{
    const auto unitByUnit = [](QStringView a, QStringView b) {
        const qsizetype common = std::min<qsizetype>({a.size(), b.size(), kMaxIDLength});
        for (qsizetype i = 0; i < common; ++i) {
            if (a[i] != b[i])
                return a[i].unicode() < b[i].unicode() ? -1 : 1;
            if (a[i].unicode() == 0)
                return 0;
        }
        if (common == kMaxIDLength || a.size() == b.size())
            return 0;
        const QChar next = a.size() > b.size() ? a[common] : b[common];
        return next.unicode() == 0 ? 0 : (a.size() > b.size() ? 1 : -1);
    };
    const char16_t edges[] = {0x0000, 0x0001, 0x0041, 0x00FF, 0x0100, 0x7FFF, 0x8000, 0x8001, 0xFFFF};
    // One unit more in front, so that the words are also read off their 8-byte grid.
    std::u16string storeA, storeB;
    int compared = 0;
    for (int length = 0; length <= 26; ++length) {
        const std::u16string base = std::u16string(size_t(length), u'K');
        for (int place = 0; place <= length; ++place) {
            for (char16_t unit : edges) {
                std::u16string a = base, b = base;
                if (place < length)
                    b[size_t(place)] = unit;
                else
                    b.push_back(unit);
                for (int offset : {0, 1}) {
                    storeA = std::u16string(size_t(offset), u'x') + a;
                    storeB = std::u16string(size_t(offset), u'x') + b;
                    const QStringView va(storeA.data() + offset, qsizetype(a.size()));
                    const QStringView vb(storeB.data() + offset, qsizetype(b.size()));
                    ASSERT_EQ(CompareID(va, vb), unitByUnit(va, vb)) << length << " " << place << " " << int(unit);
                    ASSERT_EQ(CompareID(vb, va), unitByUnit(vb, va)) << length << " " << place << " " << int(unit);
                    // A zero unit in both before the place ends both texts.
                    if (place > 0) {
                        std::u16string za = storeA, zb = storeB;
                        za[size_t(offset + place - 1)] = zb[size_t(offset + place - 1)] = 0;
                        const QStringView wa(za.data() + offset, va.size()), wb(zb.data() + offset, vb.size());
                        ASSERT_EQ(CompareID(wa, wb), unitByUnit(wa, wb)) << length << " " << place << " " << int(unit);
                    }
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 6000);
}

TEST(IDPTR, SetIDCutsAtTwentyThreeAndIgnoresNull)
{
    IDPTR r;
    r.SetID(Chars(30));
    EXPECT_EQ(r.ID.size(), 23);
    r.SetID(QString());
    EXPECT_EQ(r.ID.size(), 23);
    r.SetID(QStringLiteral(""));
    EXPECT_TRUE(r.IsEmpty());
}

TEST(CDataIndex, FindsInsertsRefusesDuplicatesAndShrinks)
{
    CDataBase db;
    CDataIndex index;
    EXPECT_EQ(index.Find(QString()).MP, nullptr);
    EXPECT_EQ(index.Find("A").MP, nullptr);

    std::vector<CData*> objs;
    for (int i = 0; i < 48; ++i)
        objs.push_back(Make(db, QStringLiteral("OBJ%1").arg(47 - i, 2, 10, QLatin1Char('0'))));
    for (CData* p : objs)
        ASSERT_TRUE(index.Insert(p->GetIDPtr()));
    EXPECT_EQ(index.GetCount(), 48);
    EXPECT_EQ(index.GetCapacity(), 48);
    EXPECT_FALSE(index.Insert(objs[3]->GetIDPtr()));
    EXPECT_EQ(index.GetCount(), 48);

    // Sorted whatever the insertion order.
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(index.At(i)->GetID(), QStringLiteral("OBJ%1").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(index.Find("OBJ17").MP->GetID(), QString("OBJ17"));

    for (int i = 0; i < 17; ++i)
        ASSERT_EQ(index.Remove(objs[size_t(i)]->GetIDPtr()).MP, objs[size_t(i)]);
    EXPECT_EQ(index.GetCount(), 31);
    EXPECT_EQ(index.GetCapacity(), 48);
    // With 17 free slots the next removal first shrinks by one step, even for an absent ID.
    IDPTR absent;
    absent.SetID("NOPE");
    EXPECT_EQ(index.Remove(absent).MP, nullptr);
    EXPECT_EQ(index.GetCapacity(), 32);
    EXPECT_EQ(index.GetCount(), 31);
}

// A table by ID must answer every Find as the bisection does, through inserts in any order,
// removals (which move entries within the table) and its own growth.
TEST(CDataIndex, TableByIDFindsWhatTheBisectionFinds)
{
    CDataBase db;
    std::mt19937 random(7);
    std::vector<CData*> objs;
    for (int i = 0; i < 700; ++i) {
        // Short, long and 23-unit IDs sharing prefixes; one with a unit 0 inside.
        QString id = QStringLiteral("K%1_").arg(int(random() % 50)) + Chars(int(random() % 19), char('A' + i % 26))
            + QString::number(i);
        if (i == 5)
            id = QStringLiteral("NUL") + QChar(0) + QStringLiteral("TAIL");
        if (CData* p = db.MakeObject(QStringLiteral("CData"), CutID(id)))
            objs.push_back(p);
    }
    std::shuffle(objs.begin(), objs.end(), random);
    CDataIndex plain, tabled;
    ASSERT_TRUE(tabled.KeepTableByID());
    const auto queries = [&] {
        QStringList q = {QString(), QStringLiteral("NUL"), QStringLiteral("NUL") + QChar(0), QStringLiteral("ABSENT"),
                         QStringLiteral("K1_"), Chars(30)};
        for (CData* p : objs) {
            q << p->GetID() << p->GetID().left(p->GetID().size() - 1) << p->GetID() + QStringLiteral("MORE_UNITS_PAST_23");
            q << p->GetID().toLower();
        }
        return q;
    };
    const auto agree = [&](const char* when) {
        for (const QString& id : queries())
            ASSERT_EQ(tabled.Find(id).MP, plain.Find(id).MP) << when << ": \"" << qPrintable(id) << "\"";
    };
    for (size_t i = 0; i < objs.size(); ++i) {
        ASSERT_TRUE(plain.Insert(objs[i]->GetIDPtr()));
        ASSERT_TRUE(tabled.Insert(objs[i]->GetIDPtr()));
        if (i == 100)
            agree("after 100 inserts");
    }
    agree("after all inserts");
    for (size_t i = 0; i < objs.size(); i += 3) {
        ASSERT_EQ(plain.Remove(objs[i]->GetIDPtr()).MP, objs[i]);
        ASSERT_EQ(tabled.Remove(objs[i]->GetIDPtr()).MP, objs[i]);
    }
    agree("after removing every third");
    for (size_t i = 0; i < objs.size(); i += 3) {
        ASSERT_TRUE(plain.Insert(objs[i]->GetIDPtr()));
        ASSERT_TRUE(tabled.Insert(objs[i]->GetIDPtr()));
    }
    agree("after putting them back");

    // A database whose objects arrive out of ID order keeps one by itself, and finds them all.
    CDataBase unordered;
    for (int i = 199; i >= 0; --i)
        ASSERT_NE(unordered.MakeObject(QStringLiteral("CData"), QStringLiteral("U%1").arg(i)), nullptr);
    EXPECT_TRUE(unordered.GetIndex().HasTableByID());
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(unordered.Get(QStringLiteral("U%1").arg(i)).MP->GetID(), QStringLiteral("U%1").arg(i));
    EXPECT_EQ(unordered.Get(QStringLiteral("U200")).MP, nullptr);
}

TEST(CDataIndex, FindNearFindsWhateverTheHintAndLeavesItOnTheObject)
{
    CDataBase db;
    for (int i = 0; i < 200; i += 2)
        Make(db, QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')));
    const CDataIndex& index = db.GetIndex();
    struct Case {
        int hint;
        int number; // N<number>; odd numbers are absent
    } cases[] = {
        {-1, 0}, {0, 2}, {0, 4}, {0, 100}, {0, 198}, {50, 2}, {99, 0}, {99, 198}, {-1, 198},
        {250, 10}, {-5, 10}, {3, 7}, {3, 199}, {-1, 1}, {98, 199},
    };
    for (const Case& c : cases) {
        const QString id = QStringLiteral("N%1").arg(c.number, 3, 10, QLatin1Char('0'));
        int near = c.hint;
        const IDPTR& found = index.FindNear(id, near);
        EXPECT_EQ(found.MP, index.Find(id).MP) << qPrintable(id) << " from " << c.hint;
        if (found.MP)
            EXPECT_EQ(index.At(near), found.MP) << qPrintable(id);
        else
            EXPECT_EQ(near, c.hint) << qPrintable(id);
    }
    // A run of ascending IDs, each looked for from the last.
    int near = -1;
    for (int i = 0; i < 200; i += 6) {
        const QString id = QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0'));
        ASSERT_EQ(index.FindNear(id, near).MP, index.Find(id).MP) << qPrintable(id);
    }
}

TEST(CDataIndex, FindInRunFindsWhateverTheHintAndLeavesItBeforeTheID)
{
    CDataBase db; // N000, N002, ... N198, then {ROOT_TABLE}
    for (int i = 0; i < 200; i += 2)
        Make(db, QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')));
    const CDataIndex& index = db.GetIndex();
    const auto name = [](int number) { return QStringLiteral("N%1").arg(number, 3, 10, QLatin1Char('0')); };
    // Where the hint must end: the ID's place when found, else the entry before its place.
    const auto expected = [&](const QString& id) {
        int pos;
        return index.Search(id, pos) ? pos : pos - 1;
    };
    struct Case {
        int hint;
        QString id;
    } cases[] = {
        {-1, name(0)},   {-1, name(1)},   {0, name(2)},    {0, name(3)},    {0, name(100)},  {0, name(101)},
        {50, name(2)},   {50, name(3)},   {99, name(0)},   {99, name(198)}, {99, name(199)}, {100, "{ROOT_TABLE}"},
        {100, "{ZZZ}"},  {99, "{ZZZ}"},   {-1, "{ZZZ}"},   {250, name(10)}, {-5, name(11)},  {3, name(7)},
        {3, name(6)},    {3, name(199)},  {98, name(197)}, {-1, "A"},       {40, "A"},       {101, name(4)},
    };
    for (const Case& c : cases) {
        int near = c.hint;
        const IDPTR& found = index.FindInRun(c.id, near);
        EXPECT_EQ(found.MP, index.Find(c.id).MP) << qPrintable(c.id) << " from " << c.hint;
        EXPECT_EQ(near, expected(c.id)) << qPrintable(c.id) << " from " << c.hint;
    }
    // Runs of ascending IDs, present and absent mixed, each looked for from the last.
    for (int stride : {1, 3, 7, 40}) {
        int near = -1;
        for (int i = 0; i < 200; i += stride) {
            ASSERT_EQ(index.FindInRun(name(i), near).MP, index.Find(name(i)).MP) << qPrintable(name(i));
            ASSERT_EQ(near, expected(name(i))) << qPrintable(name(i));
        }
        EXPECT_EQ(index.FindInRun("{ZZZ}", near).MP, nullptr);
        EXPECT_EQ(near, index.GetCount() - 1);
    }
    CDataIndex empty;
    int near = 5;
    EXPECT_EQ(empty.FindInRun("A", near).MP, nullptr);
    EXPECT_EQ(near, -1);
}

// The index keeps its IDs in CompareID's order and finds each query where a plain scan of that
// order does, for IDs of any units: terminators inside, units around 255 and far above it,
// lengths across eight units, long shared prefixes.
TEST(CDataIndex, OrderAndSearchAgreeWithAScanInCompareIDOrderForAnyUnits)
{
    const char16_t units[] = {0x0000, 0x0001, u'A', u'B', u'_', 0x00FE, 0x00FF, 0x0100, 0x7FFF, 0x8000, 0xFFFF};
    std::mt19937 random(11);
    const auto randomID = [&] {
        // A shared start, so that many IDs agree over their first eight units.
        QString id = random() % 2 ? QStringLiteral("PREFIX__") : QString();
        const int length = int(random() % 12);
        for (int i = 0; i < length; ++i)
            id += QChar(units[random() % std::size(units)]);
        return id;
    };
    CDataBase db;
    std::vector<QString> made;
    for (int i = 0; i < 1500; ++i) {
        const QString id = randomID();
        if (!id.isEmpty() && id.front() != QChar(0) && db.MakeObject(QStringLiteral("CData"), id))
            made.push_back(id);
    }
    const CDataIndex& index = db.GetIndex();
    ASSERT_GT(made.size(), 500u);
    for (int i = 0; i + 1 < index.GetCount(); ++i)
        ASSERT_LT(CompareID(index.At(i)->GetID(), index.At(i + 1)->GetID()), 0) << i;
    std::vector<QString> queries = made;
    for (int i = 0; i < 1500; ++i)
        queries.push_back(randomID());
    for (const QString& id : queries) {
        int expected = 0;
        while (expected < index.GetCount() && CompareID(index.At(expected)->GetID(), id) < 0)
            ++expected;
        const bool present = expected < index.GetCount() && CompareID(index.At(expected)->GetID(), id) == 0;
        int pos = -1;
        ASSERT_EQ(index.Search(id, pos), present) << qPrintable(id);
        ASSERT_EQ(pos, expected) << qPrintable(id);
        int near = int(random() % (index.GetCount() + 1)) - 1;
        ASSERT_EQ(index.FindInRun(id, near).MP, present && !id.isEmpty() ? index.At(expected) : nullptr) << qPrintable(id);
    }
}

TEST(CDataIndex, InsertAtLooksAgainWhenTheIndexChangedSinceTheSearch)
{
    CDataBase db;
    std::vector<std::unique_ptr<CData>> objs;
    for (const char* id : {"A", "C", "E", "B", "D"})
        objs.push_back(std::make_unique<CData>(&db, QString::fromLatin1(id)));
    CDataIndex index;
    ASSERT_TRUE(index.Insert(objs[0]->GetIDPtr()));
    ASSERT_TRUE(index.Insert(objs[2]->GetIDPtr()));
    int pos;
    // A current search places at once.
    quint32 stamp = index.GetStamp();
    ASSERT_FALSE(index.Search("C", pos));
    ASSERT_TRUE(index.InsertAt(objs[1]->GetIDPtr(), pos, stamp)); // A C E
    // Places found before an insert or a removal are looked for again.
    stamp = index.GetStamp();
    ASSERT_FALSE(index.Search("D", pos)); // before E
    ASSERT_TRUE(index.Insert(objs[3]->GetIDPtr())); // A B C E
    ASSERT_TRUE(index.InsertAt(objs[4]->GetIDPtr(), pos, stamp)); // A B C D E
    QStringList order;
    for (int i = 0; i < index.GetCount(); ++i)
        order.append(index.At(i)->GetID());
    EXPECT_EQ(order, QStringList({"A", "B", "C", "D", "E"}));
    stamp = index.GetStamp();
    ASSERT_FALSE(index.Search("BB", pos));
    index.Remove(objs[1]->GetIDPtr()); // A B D E
    EXPECT_FALSE(index.InsertAt(objs[3]->GetIDPtr(), pos, stamp)) << "B is there";
    EXPECT_EQ(index.GetCount(), 4);
}

// Makes a companion object in its database while it is constructed, as a class may.
class CCompanionMaker : public CData {
    TV_DECLARE_CLASS(CCompanionMaker)
public:
    CCompanionMaker(CDataBase* pDB, const QString& ID) : CData(pDB, ID)
    {
        if (pDB)
            pDB->MakeObject(QStringLiteral("CData"), QStringLiteral("A_") + ID);
    }
};
TV_IMPLEMENT_CLASS(CCompanionMaker)

TEST(CDataBase, AnObjectWhoseConstructorCreatesAnotherStillGoesInItsPlace)
{
    if (!CClassFactory::Instance().IsRegistered("CCompanionMaker"))
        RegisterClass<CCompanionMaker>();
    CDataBase db;
    for (const char* id : {"M1", "M3", "M5"})
        Make(db, id);
    // M4's place is found first (after M3); its companion A_M4 then goes in before that place.
    ASSERT_NE(db.MakeObject("CCompanionMaker", "M4"), nullptr);
    ASSERT_NE(db.Get("A_M4").MP, nullptr);
    QStringList order;
    for (int i = 0; i < db.GetObjectCount(); ++i)
        order.append(db.GetIndex().At(i)->GetID());
    EXPECT_EQ(order, QStringList({"A_M4", "M1", "M3", "M4", "M5", "{ROOT_TABLE}"}));
    for (int i = 0; i < db.GetObjectCount(); ++i)
        EXPECT_EQ(db.Get(order[i]).MP, db.GetIndex().At(i)) << qPrintable(order[i]);
    // A refused ID, a class unknown and an empty class make nothing.
    EXPECT_EQ(db.MakeObject("CData", "M1"), nullptr);
    EXPECT_EQ(db.MakeObject("CNoSuchClass", "M9"), nullptr);
    EXPECT_EQ(db.MakeObject("", "M9"), nullptr);
    EXPECT_EQ(db.GetObjectCount(), 6);
}

TEST(CDataBase, ObjectsMadeInAnyOrderTakeTheirPlacesAndUsedIDsAreRefused)
{
    // Each object's place is looked for from the one made before it: whatever the order, the
    // index must come out as a bisection would build it, and an ID in use must be refused.
    std::vector<QString> ascending;
    for (int i = 0; i < 300; ++i)
        ascending.push_back(QStringLiteral("OBJ_%1").arg(i, 4, 10, QLatin1Char('0')));
    std::vector<QString> descending(ascending.rbegin(), ascending.rend());
    std::vector<QString> shuffled = ascending;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(16));
    // Ascending runs of a few objects, each run starting anywhere, as the sources give them.
    std::vector<QString> runs;
    for (int start = 0; start < 30; ++start)
        for (int k = (start * 7) % 30; k < 300; k += 30)
            runs.push_back(ascending[size_t(k)]);
    // Every ID twice in a row, and then once more after the others.
    std::vector<QString> repeated;
    for (const QString& id : shuffled) {
        repeated.push_back(id);
        repeated.push_back(id);
    }
    repeated.insert(repeated.end(), runs.begin(), runs.end());
    const struct {
        const char* name;
        const std::vector<QString>& order;
    } cases[] = {{"ascending", ascending}, {"descending", descending}, {"shuffled", shuffled}, {"runs", runs},
                 {"repeated", repeated}};
    for (const auto& c : cases) {
        CDataBase db;
        std::vector<QString> made;
        for (const QString& id : c.order) {
            const bool used = std::find(made.begin(), made.end(), id) != made.end();
            EXPECT_EQ(db.MakeObject(QStringLiteral("CData"), id) != nullptr, !used) << c.name << " " << qPrintable(id);
            if (!used)
                made.push_back(id);
        }
        ASSERT_EQ(db.GetObjectCount(), 301) << c.name;
        const CDataIndex& index = db.GetIndex();
        for (int i = 0; i + 1 < index.GetCount(); ++i)
            EXPECT_LT(CompareID(index.At(i)->GetID(), index.At(i + 1)->GetID()), 0) << c.name << " " << i;
        for (const QString& id : ascending)
            EXPECT_EQ(db.Get(id).MP ? db.Get(id).MP->GetID() : QString(), id) << c.name;
    }
}

TEST(CDataIndex, SixteenBitCountRefusesTheInsertBeyond65535)
{
    CDataBase db;
    CDataIndex index;
    // Same object under many IDs is not possible; use distinct lightweight objects.
    std::vector<std::unique_ptr<CData>> objs;
    objs.reserve(65536);
    for (int i = 0; i < 65536; ++i)
        objs.push_back(std::make_unique<CData>(&db, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))));
    for (int i = 0; i < 65535; ++i)
        ASSERT_TRUE(index.Insert(objs[size_t(i)]->GetIDPtr())) << i;
    EXPECT_EQ(index.GetCount(), 65535);
    EXPECT_FALSE(index.Insert(objs.back()->GetIDPtr()));
    EXPECT_EQ(index.GetCount(), 65535);
}

TEST(CDataIndex, GeneratesUniqueIDsCountingLikeBaseTwentySix)
{
    CDataBase db;
    CDataIndex index;
    EXPECT_EQ(index.GenerateUniqueID(), QString("{AAAA}_GEN_ID"));
    for (const char* id : {"{AAAA}_GEN_ID", "{AAAB}_GEN_ID"})
        index.Insert(Make(db, id)->GetIDPtr());
    EXPECT_EQ(index.GenerateUniqueID(), QString("{AAAC}_GEN_ID"));

    CDataBase db2;
    CDataIndex carry;
    for (char c = 'A'; c <= 'Z'; ++c)
        carry.Insert(Make(db2, QStringLiteral("{AAA%1}_GEN_ID").arg(QLatin1Char(c)))->GetIDPtr());
    EXPECT_EQ(carry.GenerateUniqueID(), QString("{AABA}_GEN_ID"));
}

TEST(CDataIndex, GeneratedIDIsAlwaysTheFirstFreeCandidate)
{
    // The plain count from {AAAA}_GEN_ID up, as the reference for every generation.
    const auto firstFree = [](const CDataIndex& index) {
        for (int k = 0;; ++k) {
            QString c = QStringLiteral("{AAAA}_GEN_ID");
            for (int i = 4, v = k; i >= 1; --i, v /= 26)
                c[i] = QChar(u'A' + v % 26);
            if (!index.Find(c).MP)
                return c;
        }
    };
    // Generations mixed with deletions (which open gaps below the run) and with IDs that sort
    // among the generated ones without being one.
    CDataBase db;
    std::mt19937 rng(16);
    std::vector<QString> ids;
    const QString lookAlikes[] = {"{AAAB}_GEN_IDX", "{AAAC}", "{AAA", "{AAAD}_GEN_I", "{AAaA}_GEN_ID"};
    for (int step = 0; step < 1500; ++step) {
        const unsigned action = rng() % 8;
        if (action < 5) {
            const QString expected = firstFree(db.GetIndex());
            IDPTR ref;
            ASSERT_TRUE(db.CreateObject(ref, "CData"));
            ASSERT_EQ(ref.ID, expected) << step;
            ids.push_back(ref.ID);
        } else if (action == 5) {
            IDPTR ref;
            if (db.CreateObject(ref, "CData", lookAlikes[rng() % 5]))
                ids.push_back(ref.ID);
        } else if (!ids.empty()) {
            const size_t i = rng() % ids.size();
            IDPTR ref = db.Get(ids[i]);
            ASSERT_TRUE(db.DeleteObject(ref, true));
            ids.erase(ids.begin() + std::ptrdiff_t(i));
        }
    }
    // An index filled without generating (as a load fills it) gives its first gap too.
    CDataBase db2;
    CDataIndex loaded;
    for (const char* id : {"{AAAA}_GEN_ID", "{AAAB}_GEN_ID", "{AAAD}_GEN_ID"})
        loaded.Insert(Make(db2, id)->GetIDPtr());
    EXPECT_EQ(loaded.GenerateUniqueID(), QString("{AAAC}_GEN_ID"));
}

TEST(CDataIndex, CapacityKeepsItsStepsOfSixteenAtAnySize)
{
    CDataBase db;
    CDataIndex index;
    std::vector<CData*> objs;
    for (int i = 0; i < 1000; ++i) {
        objs.push_back(Make(db, QStringLiteral("OBJ%1").arg(i, 4, 10, QLatin1Char('0'))));
        ASSERT_TRUE(index.Insert(objs.back()->GetIDPtr()));
        ASSERT_EQ(index.GetCapacity(), (i / 16 + 1) * 16) << i;
    }
    for (int i = 0; i < 1000; ++i) {
        const int before = index.GetCapacity();
        ASSERT_EQ(index.Remove(objs[size_t(i)]->GetIDPtr()).MP, objs[size_t(i)]);
        // One step down before the removal whenever more than 16 slots were free.
        ASSERT_EQ(index.GetCapacity(), 16 < before - (1000 - i) ? before - 16 : before) << i;
        if (i + 1 < 1000) {
            ASSERT_EQ(index.Find(objs[size_t(i) + 1]->GetID()).MP, objs[size_t(i) + 1]);
        }
    }
    EXPECT_EQ(index.GetCount(), 0);
}

TEST(CDataBase, ObjectsPastTheSixteenBitCountAreRefusedWithAMessage)
{
    CDataBase db; // the root table is the first object
    for (int i = 1; i < 65535; ++i) {
        IDPTR ref;
        ASSERT_TRUE(db.CreateObject(ref, "CData", QStringLiteral("OBJ_%1").arg(i, 5, 10, QLatin1Char('0'))));
        db.GetpRootTable()->Insert(ref, true);
    }
    ASSERT_EQ(db.GetObjectCount(), 65535);
    {
        WarningCapture warnings;
        IDPTR ref;
        EXPECT_FALSE(db.CreateObject(ref, "CData", "ONE_MORE"));
        EXPECT_FALSE(db.CreateObject(ref, "CData"));
        EXPECT_EQ(db.GetObjectCount(), 65535);
        EXPECT_EQ(warnings.Get().size(), 2);
        EXPECT_TRUE(warnings.Contains(QStringLiteral("at most 65535 objects; CData \"ONE_MORE\" is not created")));
        // The text reader names the reason beside the object it refuses.
        CBinIStream text = Utf16Stream(QStringLiteral("new:CData(TEXT_ONE)->\n"));
        int counter = 0;
        db.ReadTextObjects(text, counter);
        EXPECT_EQ(db.Get("TEXT_ONE").MP, nullptr);
        EXPECT_TRUE(warnings.Contains(QStringLiteral("the database holds 65535 objects, the most it can")));
    }

    // A full database is saved whole and loads back whole.
    CBinOStream out;
    ASSERT_TRUE(db.Write(out));
    {
        CDataBase back;
        CBinIStream in(out.Data());
        ASSERT_TRUE(back.Read(in));
        EXPECT_EQ(back.GetObjectCount(), 65535);
        EXPECT_EQ(back.GetpRootTable()->GetItemCount(), 65534);
    }

    // A file of one record more fails to load with the message and leaves the database as it was.
    CBinOStream extra;
    extra.WriteU8('&');
    extra.WriteU16(1);
    WriteBinString(extra, QStringLiteral("CData"));
    WriteBinString(extra, QStringLiteral("ZZ_EXTRA"));
    CData(nullptr, QStringLiteral("ZZ_EXTRA")).Write(extra);
    const qsizetype tail = 1 + 4 + 2 * QStringLiteral("{ROOT_TABLE}").size(); // '#' and the root's ID
    QByteArray bytes = out.Data();
    bytes.insert(bytes.size() - tail, extra.Data());
    CDataBase other;
    Make(other, "KEPT");
    WarningCapture warnings;
    CBinIStream in(bytes);
    EXPECT_FALSE(other.Read(in));
    EXPECT_TRUE(warnings.Contains(QStringLiteral("more than 65535 objects; CData \"ZZ_EXTRA\" and the rest are not loaded")));
    EXPECT_EQ(other.GetObjectCount(), 2);
    EXPECT_NE(other.Get("KEPT").MP, nullptr);
}

TEST(IDPTR, ResolveTakesThePPItCarriesAsTheObjectsOwnerTable)
{
    CDataBase db;
    CTable* a = MakeTable(db, "TAB_A");
    CTable* b = MakeTable(db, "TAB_B");
    CData* obj = Make(db, "OBJ");
    a->Insert(obj->GetIDPtr(), true);
    EXPECT_EQ(obj->GetOwnerTable(), a);

    IDPTR r;
    r.SetID("OBJ");
    r.DB = &db;
    r.PP = b;
    r.Resolve();
    EXPECT_EQ(r.MP, obj);
    EXPECT_EQ(obj->GetOwnerTable(), b);

    // Without a PP, the newest owner is taken.
    IDPTR s;
    s.SetID("OBJ");
    s.DB = &db;
    s.Resolve();
    EXPECT_EQ(s.PP, a);

    IDPTR unknown;
    unknown.SetID("NOBODY");
    unknown.DB = &db;
    unknown.Resolve();
    EXPECT_EQ(unknown.MP, nullptr);
    EXPECT_EQ(unknown.ID, QString("NOBODY"));
}

// A reference followed only reads the object it reaches: its owner list is not copied out of a
// buffer it shares.
TEST(IDPTR, FollowingAReferenceLeavesTheObjectsOwnerListShared)
{
    CDataBase db;
    CTable* a = MakeTable(db, "TAB_A");
    CData* obj = Make(db, "OBJ");
    a->Insert(obj->GetIDPtr(), true);
    const QList<QString> shared = obj->GetOwners();
    for (int i = 0; i < 2; ++i) {
        const IDPTR r = FollowRef(QStringLiteral("OBJ"), &db);
        EXPECT_EQ(r.PP, a);
        EXPECT_EQ(obj->GetOwners().constData(), shared.constData());
    }
}

TEST(CData, RecordRoundTripReversesTheOwnerList)
{
    CDataBase db;
    CTable* a = MakeTable(db, "A");
    CTable* b = MakeTable(db, "B");
    CData* obj = Make(db, "OBJ");
    a->Insert(obj->GetIDPtr(), true);
    b->Insert(obj->GetIDPtr(), true);
    obj->SetHidden(true);
    obj->SetExistInInstrument(true);
    ASSERT_EQ(obj->GetOwners(), QStringList({"B", "A"}));

    CBinOStream out;
    obj->Write(out);
    CData copy(&db, "COPY");
    CBinIStream in(out.Data());
    ASSERT_TRUE(copy.Read(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(copy.GetOwners(), QStringList({"A", "B"}));
    EXPECT_TRUE(copy.IsHidden());
    EXPECT_TRUE(copy.IsExistInInstrument());
    EXPECT_TRUE(copy.IsAvailable());
}

TEST(CData, RecordsOfTheSameOwnersReadIntoListsThatChangeApart)
{
    CDataBase db;
    CTable* a = MakeTable(db, "A");
    CTable* b = MakeTable(db, "B");
    CTable* c = MakeTable(db, "C");
    const QList<QList<CTable*>> owners = {{a, b}, {a, b}, {a}, {a}, {a, b, c}, {}, {b}, {a, b}};
    CBinOStream out;
    for (int i = 0; i < owners.size(); ++i) {
        CData obj(&db, QStringLiteral("OBJ%1").arg(i));
        for (CTable* t : owners[i])
            obj.AddOwner(t->GetIDPtr());
        obj.Write(out);
    }
    CBinIStream in(out.Data());
    std::vector<std::unique_ptr<CData>> read;
    for (int i = 0; i < owners.size(); ++i) {
        read.push_back(std::make_unique<CData>(&db, QStringLiteral("R%1").arg(i)));
        ASSERT_TRUE(read.back()->Read(in)) << i;
        QStringList expected;
        for (CTable* t : owners[i])
            expected.append(t->GetID()); // the record reverses the list, so the order is as added
        EXPECT_EQ(read.back()->GetOwners(), expected) << i;
    }
    // Two objects read with the same owners take owners apart.
    read[1]->AddOwner(c->GetIDPtr());
    read[0]->RemoveOwner(a->GetIDPtr());
    EXPECT_EQ(read[0]->GetOwners(), QStringList({"B"}));
    EXPECT_EQ(read[1]->GetOwners(), QStringList({"C", "A", "B"}));
    EXPECT_EQ(read[7]->GetOwners(), QStringList({"A", "B"}));
}

// Consecutive records whose owners differ in one unit, wherever it lies and whatever the ID's
// length, never share one list.
TEST(CData, RecordsWhoseOwnersDifferInOneUnitReadTheirOwnLists)
{
    for (int length : {1, 3, 4, 5, 7, 8, 9, 12, 23}) {
        for (int place = 0; place < length; ++place) {
            CDataBase db;
            const QString first(length, u'K');
            QString second = first;
            second[place] = u'L';
            CTable* t1 = MakeTable(db, first);
            CTable* t2 = MakeTable(db, second);
            const QList<CTable*> owners = {t1, t2, t2, t1};
            CBinOStream out;
            for (int i = 0; i < owners.size(); ++i) {
                CData obj(&db, QStringLiteral("OBJ%1").arg(i));
                obj.AddOwner(owners[i]->GetIDPtr());
                obj.Write(out);
            }
            CBinIStream in(out.Data());
            for (int i = 0; i < owners.size(); ++i) {
                CData read(&db, QStringLiteral("R%1").arg(i));
                ASSERT_TRUE(read.Read(in));
                ASSERT_EQ(read.GetOwners(), QStringList({owners[i]->GetID()})) << length << " " << place << " " << i;
            }
        }
    }
}

TEST(CData, OldRecordsAndBadVersions)
{
    CDataBase db;
    auto ownerField16 = [](CBinOStream& o, const QString& id, bool legacy) {
        QString f = id.leftJustified(16, QChar(0));
        if (legacy)
            for (QChar c : f)
                o.WriteU8(quint8(c.unicode()));
        else
            o.WriteUtf16(f);
    };
    for (bool legacy : {false, true}) {
        // Version 1: no flags, fixed 16-character owner IDs.
        CBinOStream o;
        o.WriteU16(1);
        o.WriteI32(-1);
        ownerField16(o, "FIRST_OWNER_ID16", legacy);
        o.WriteI32(-1);
        ownerField16(o, "SHORT", legacy);
        o.WriteI32(0);
        CData d(&db, "D");
        CBinIStream in(o.Data());
        in.SetLegacy(legacy);
        ASSERT_TRUE(d.Read(in)) << legacy;
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(d.GetOwners(), QStringList({"SHORT", "FIRST_OWNER_ID16"}));
        EXPECT_TRUE(d.IsAvailable());
    }
    for (quint16 v : {quint16(0), quint16(5)}) {
        CBinOStream o;
        o.WriteU16(v);
        o.WriteBytes(QByteArray(8, '\0'));
        CData d(&db, "D");
        CBinIStream in(o.Data());
        EXPECT_FALSE(d.Read(in)) << v;
    }
    // An owner ID longer than 23 characters is refused, and a truncated list fails.
    CBinOStream o;
    o.WriteU16(4);
    o.WriteBytes(QByteArray(4, '\0'));
    o.WriteI32(-1);
    WriteBinString(o, Chars(24));
    o.WriteI32(0);
    CData d(&db, "D");
    CBinIStream in(o.Data());
    EXPECT_FALSE(d.Read(in));
    CBinIStream cut(o.Data().left(11));
    EXPECT_FALSE(d.Read(cut));
}

TEST(CData, SelectabilityFollowsTheProjectAndApplicationSwitches)
{
    AppSwitches restore;
    CDataBase db;
    CData* p = Make(db, "P");
    EXPECT_TRUE(p->IsSelectable());
    p->SetDeleted(true);
    EXPECT_FALSE(p->IsSelectable());
    // The switch is the project's PERSIST_DATA, read through the reader the project installs.
    CDataBase project;
    Make(project, "PERSIST_DATA");
    SetShowOldValvesFn([](const CData* persist) { return persist->GetID() == QLatin1String("PERSIST_DATA"); });
    EXPECT_FALSE(p->IsSelectable()); // no project yet
    SetProjectDatabase(&project);
    EXPECT_TRUE(p->IsSelectable());
    p->SetHidden(true);
    EXPECT_FALSE(p->IsSelectable());
    AppServices().SetHiddenProductsMode(true);
    EXPECT_TRUE(p->IsSelectable());
    p->SetAvailable(false);
    EXPECT_FALSE(p->IsSelectable());
    db.SetShowEverything(true);
    EXPECT_TRUE(p->IsAvailable());
    EXPECT_TRUE(p->IsSelectable());
}

TEST(CData, FilterFlagsApplyOnlyForAnEditAction)
{
    struct Case {
        QString line;
        bool available, hidden;
    } cases[] = {
        {"CData;;P;EDIT;0,1", false, true},
        {"CData;;P;edit;0,1", false, true},
        {"CData;;P;EDIT;0", false, false},
        {"CData;;P;EDIT;x,x", true, false},
        {"CData;;P;EDITS;0,1", true, false},
        {"CData;;P;DELETE;0,1", true, false},
        {"CData;;P", true, false},
        {"", true, false},
    };
    CDataBase db;
    CFieldTab tab;
    for (const Case& c : cases) {
        CData p(&db, "P");
        p.ApplyFilterFlags(&tab, c.line);
        EXPECT_EQ(p.IsAvailable(), c.available) << qPrintable(c.line);
        EXPECT_EQ(p.IsHidden(), c.hidden) << qPrintable(c.line);
    }
}

TEST(CData, CopyTakesTheFlagsButNotTheIdentity)
{
    CDataBase db;
    CTable* t = MakeTable(db, "T");
    CData* src = Make(db, "SRC");
    t->Insert(src->GetIDPtr(), true);
    src->SetDeleted(true);
    src->SetHidden(true);
    src->SetAvailable(false);
    src->SetKordexVersion(7);
    CData* dst = Make(db, "DST");
    src->Copy(dst);
    EXPECT_TRUE(dst->IsDeleted());
    EXPECT_TRUE(dst->IsHidden());
    EXPECT_FALSE(dst->IsAvailable());
    EXPECT_EQ(dst->GetID(), QString("DST"));
    EXPECT_FALSE(dst->HasOwners());
    EXPECT_EQ(dst->GetKordexVersion(), 1);
}

namespace {
struct Infos : CSelectedInfosBase {
    QString r1, r2;
    int qty = 0;
    double price = 0;
    QString GetReference(int i) const override { return i == 0 ? r1 : r2; }
    int GetQuantity() const override { return qty; }
    double GetPrice() const override { return price; }
};
struct Selection : CData {
    using CData::CData;
    Infos infos;
    CSelectedInfosBase* GetpSelectedInfos() const override { return const_cast<Infos*>(&infos); }
};
} // namespace

TEST(CData, CompareOrdersSelectionsByKey)
{
    CDataBase db;
    Selection a(&db, "A"), b(&db, "B");
    CData plain(&db, "P");
    a.infos.r2 = "Z";
    a.infos.qty = 3;
    a.infos.price = 10.5;
    b.infos.r1 = "K";
    b.infos.r2 = "Y";
    b.infos.qty = 2;
    b.infos.price = 11.0;
    EXPECT_EQ(a.Compare(&b, 1), -1); // empty before non-empty
    EXPECT_EQ(a.Compare(&b, 2), 1);
    EXPECT_EQ(a.Compare(&b, 124), 1);
    EXPECT_EQ(a.Compare(&b, 126), -1);
    EXPECT_EQ(a.Compare(&a, 126), 0);
    EXPECT_EQ(a.Compare(&b, 7), 0);
    EXPECT_EQ(a.Compare(&plain, 1), 0);
    EXPECT_EQ(a.Compare(nullptr, 1), 0);
}

// The objects of a load share blocks; each block must outlive every object cut from it and go
// with the last, whichever order, thread or database that is (the sanitizer build reports a
// block freed early as a use after free and one never freed as a leak).
TEST(CData, ObjectsOfALoadLiveAndDieOnTheirOwn)
{
    constexpr int kObjects = 3000; // several blocks
    CDataBase source;
    CTable* tab = MakeTable(source, QStringLiteral("TAB"));
    source.GetpRootTable()->Insert(tab->GetIDPtr(), true);
    for (int i = 0; i < kObjects; ++i)
        tab->Insert(Make(source, QStringLiteral("OBJ_%1").arg(i, 5, 10, QLatin1Char('0')))->GetIDPtr(), true);
    CBinOStream image;
    ASSERT_TRUE(source.Write(image));

    enum class End { WholeDatabase, EveryOtherFirst, LastOneAlone, OnAnotherThread, FailedLoad };
    const struct {
        End end;
        const char* what;
    } cases[] = {
        {End::WholeDatabase, "the database destroyed whole"},
        {End::EveryOtherFirst, "every other object deleted, the rest read, then the database"},
        {End::LastOneAlone, "all but one object deleted, that one read and deleted last"},
        {End::OnAnotherThread, "the database destroyed on another thread"},
        {End::FailedLoad, "a load that fails half way, into a database holding objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto db = std::make_unique<CDataBase>();
        if (c.end == End::FailedLoad) {
            Make(*db, QStringLiteral("KEPT"));
            const QByteArray cut = image.Data().left(image.Data().size() / 2);
            CBinIStream in(cut);
            EXPECT_FALSE(db->Read(in));
            ASSERT_NE(db->Get(QStringLiteral("KEPT")).MP, nullptr);
            EXPECT_EQ(db->Get(QStringLiteral("KEPT")).MP->GetID(), QStringLiteral("KEPT"));
            continue;
        }
        CBinIStream in(image.Data());
        ASSERT_TRUE(db->Read(in));
        ASSERT_EQ(db->GetObjectCount(), kObjects + 2);
        CTable* loaded = static_cast<CTable*>(db->Get(QStringLiteral("TAB")).MP);
        ASSERT_NE(loaded, nullptr);
        const auto drop = [&](int i) {
            IDPTR ref = db->Get(QStringLiteral("OBJ_%1").arg(i, 5, 10, QLatin1Char('0')));
            ASSERT_NE(ref.MP, nullptr);
            loaded->Remove(ref);
            EXPECT_TRUE(db->DeleteObject(ref, true));
        };
        switch (c.end) {
        case End::EveryOtherFirst:
            for (int i = 0; i < kObjects; i += 2)
                drop(i);
            for (int i = 1; i < kObjects; i += 2)
                EXPECT_EQ(db->Get(QStringLiteral("OBJ_%1").arg(i, 5, 10, QLatin1Char('0'))).MP->GetOwners(),
                          QStringList{QStringLiteral("TAB")});
            break;
        case End::LastOneAlone:
            for (int i = 0; i < kObjects; ++i)
                if (i != kObjects / 3)
                    drop(i);
            EXPECT_EQ(db->Get(QStringLiteral("OBJ_%1").arg(kObjects / 3, 5, 10, QLatin1Char('0'))).MP->GetID(),
                      QStringLiteral("OBJ_01000"));
            drop(kObjects / 3);
            break;
        case End::OnAnotherThread:
            std::thread([doomed = std::move(db)]() mutable { doomed.reset(); }).join();
            break;
        default:
            break;
        }
        db.reset();
    }
    // An object from the heap may die while a load cuts objects, objects may die before their
    // block closes, and one cut by an inner load may outlive it and the outer one.
    CData* fromHeap = new CData(nullptr, QStringLiteral("HEAP"));
    CData* inner = nullptr;
    {
        const CLoadArena outer;
        delete fromHeap;
        {
            const CLoadArena nested;
            inner = new CData(nullptr, QStringLiteral("INNER"));
        }
        std::unique_ptr<CData> shortLived(new CData(nullptr, QStringLiteral("OUTER")));
        std::vector<std::unique_ptr<CData>> gone; // several blocks, all dead before they close
        for (int i = 0; i < 500; ++i)
            gone.emplace_back(new CTable(nullptr, QStringLiteral("GONE_%1").arg(i)));
        gone.clear();
    }
    EXPECT_EQ(inner->GetID(), QStringLiteral("INNER"));
    delete inner;
}
