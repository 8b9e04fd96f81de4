#include "core/database.h"
#include "core/fieldtab.h"
#include "core/filetxt.h"
#include "core/table.h"
#include "core/textdb.h"
#include "test_classes.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FieldTab, FieldsOfALine)
{
    CFieldTab t;
    EXPECT_TRUE(t.GetFieldAt(2, QStringLiteral("A;B"), 0).isNull());
    EXPECT_EQ(t.GetFieldCursor(), -1);
    EXPECT_EQ(t.GetCharCursor(), -1);
    EXPECT_EQ(t.GetFieldAt(1, QStringLiteral("A;B"), 0), QStringLiteral("B"));
    const QString trailing = t.GetFieldAt(2, QStringLiteral("A;B;"), 0);
    EXPECT_FALSE(trailing.isNull());
    EXPECT_TRUE(trailing.isEmpty());

    // Blanks go until the first quote; the quotes around a field are removed.
    const QString line = QStringLiteral(" A B ; \"x y\" ;\"\";\"open; tail\" ;;last\"");
    EXPECT_EQ(t.GetFirstField(line), QStringLiteral("AB"));
    EXPECT_EQ(t.GetNextField(line), QStringLiteral("x y"));
    EXPECT_EQ(t.GetNextField(line), QString()); // "" reads as empty
    EXPECT_FALSE(t.GetFieldAt(2, line, 0).isNull());
    EXPECT_EQ(t.GetNextField(line), QStringLiteral("open"));
    EXPECT_EQ(t.GetNextField(line), QStringLiteral("tail\""));  // trailing quote kept without a leading one
    EXPECT_EQ(t.GetFieldAt(4, line, 0), QStringLiteral("tail")); // but removed by GetFieldAt
    const QString empty = t.GetNextField(line);
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(t.GetNextField(line), QStringLiteral("last\""));
    EXPECT_EQ(t.GetFieldCursor(), 6);
    EXPECT_TRUE(t.GetNextField(line).isNull());
    EXPECT_EQ(t.GetFieldCursor(), -1);
    EXPECT_TRUE(t.GetNextField(line).isNull());

    WarningCapture warnings;
    EXPECT_EQ(t.GetFirstField(QString(300, u'z')).size(), CFieldTab::kMaxField);
    EXPECT_TRUE(warnings.Contains(QStringLiteral("cut to 255")));
}

TEST(FieldTab, LoadScanAndFind)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("FilterTab.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Utf16File(QStringLiteral("// filter\n  CDB_Set ; ; MYSET ; DELETE  \n\nCDB_Set;OTHER;;EDIT;0,1 // c\n")
                          + QString(1100, u'x') + QStringLiteral("\nCTable;;;edit;1\n")));
    }
    CFileTxt file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CFieldTab t;
    WarningCapture warnings;
    t.Load(file);
    EXPECT_TRUE(warnings.Contains(QStringLiteral(":5: line longer than 1023")));
    ASSERT_EQ(t.GetLineCount(), 3); // the over-long line is left out as a whole
    EXPECT_EQ(t.GetLine(0), QStringLiteral("CDB_Set ; ; MYSET ; DELETE"));
    EXPECT_EQ(t.GetLine(1), QStringLiteral("CDB_Set;OTHER;;EDIT;0,1"));

    int pos = -1;
    EXPECT_EQ(t.FindLine(pos, QStringLiteral("CDB_Set"), QStringLiteral("SETS"), QStringLiteral("MYSET")), -1);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(t.FindLine(pos, QStringLiteral("CDB_Set"), QStringLiteral("SETS"), QStringLiteral("MYSET")), 0);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(t.FindLine(pos, QStringLiteral("CDB_Set"), QStringLiteral("SETS"), QStringLiteral("MYSET")), 0);
    EXPECT_EQ(pos, -1);
    pos = -1;
    EXPECT_EQ(t.FindLine(pos, QStringLiteral("CTable"), QString(), QStringLiteral("T")), 1);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(t.GetLineBefore(pos), QStringLiteral("CTable;;;edit;1"));

    pos = -1;
    EXPECT_TRUE(t.HasLine(pos, QStringLiteral("CDB_Set")));
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(t.GetLineBefore(pos), t.GetLine(0));
    EXPECT_TRUE(t.HasLine(pos, QStringLiteral("CDB_Set")));
    EXPECT_FALSE(t.HasLine(pos, QStringLiteral("CDB_Set")));
    EXPECT_EQ(pos, -1);
}

namespace {
// A catalogue-like tree: ROOT > ITEMS (items A, B, MYSET), ROOT > OTHER (item C).
class FilterPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestClasses();
        m_pItems = NewTable(QStringLiteral("ITEMS"), db.GetpRootTable());
        m_pOther = NewTable(QStringLiteral("OTHER"), db.GetpRootTable());
        for (const char* id : {"A", "B", "MYSET"})
            NewItem(QString::fromLatin1(id), m_pItems);
        NewItem(QStringLiteral("C"), m_pOther);
    }
    void TearDown() override { GetFilterTab().Clear(); }

    CTable* NewTable(const QString& id, CTable* parent)
    {
        IDPTR ref;
        EXPECT_TRUE(db.CreateObject(ref, QStringLiteral("CTable"), id));
        parent->Insert(ref, true);
        return static_cast<CTable*>(ref.MP);
    }
    void NewItem(const QString& id, CTable* parent)
    {
        IDPTR ref;
        EXPECT_TRUE(db.CreateObject(ref, QStringLiteral("CTestItem"), id));
        parent->Insert(ref, true);
    }
    CData* Get(const char* id) { return db.Get(QString::fromLatin1(id)).MP; }

    CDataBase db;
    CTable* m_pItems = nullptr;
    CTable* m_pOther = nullptr;
};
} // namespace

TEST_F(FilterPass, DeleteAndEditLines)
{
    CFilterTab& f = GetFilterTab();
    f.AddLine(QStringLiteral("CTestItem;;MYSET;DELETE"));
    f.AddLine(QStringLiteral("CTestItem;OTHER;;EDIT;0,1")); // only the item of OTHER
    f.AddLine(QStringLiteral("CTestItem;ITEMS;B;edit;0"));
    f.AddLine(QStringLiteral("CTestItem;ITEMS;B;EDITS;1,1")); // changes nothing in CData
    f.AddLine(QStringLiteral("CTestItem;;A;Delete"));         // not "DELETE": no deletion
    db.ApplyFilter();

    EXPECT_EQ(Get("MYSET"), nullptr);
    EXPECT_FALSE(m_pItems->Get(QStringLiteral("MYSET")));
    ASSERT_TRUE(Get("C"));
    EXPECT_FALSE(Get("C")->IsAvailable());
    EXPECT_TRUE(Get("C")->IsHidden());
    ASSERT_TRUE(Get("B"));
    EXPECT_FALSE(Get("B")->IsAvailable());
    EXPECT_FALSE(Get("B")->IsHidden());
    ASSERT_TRUE(Get("A"));
    EXPECT_TRUE(Get("A")->IsAvailable());
    EXPECT_FALSE(Get("A")->IsHidden());
}

TEST_F(FilterPass, DeleteByClassSparesEveryRootTable)
{
    CFilterTab& f = GetFilterTab();
    f.AddLine(QStringLiteral("CTestItem;;;DELETE"));
    f.AddLine(QStringLiteral("CTable;;;DELETE"));
    // The usual ID of the root table in the sources, also when it is not the root here.
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CTable"), QStringLiteral("ROOT_TABLE")));
    db.ApplyFilter();
    EXPECT_EQ(db.GetObjectCount(), 2);
    ASSERT_TRUE(db.GetpRootTable());
    EXPECT_EQ(db.GetpRootTable()->GetID(), QStringLiteral("{ROOT_TABLE}"));
    EXPECT_TRUE(Get("ROOT_TABLE"));
}

TEST(Redefinition, FirstLineOfAnIDAppliesAfterTheBody)
{
    RegisterTestClasses();
    CRedefineTab& r = GetRedefineTab();
    r.AddLine(QStringLiteral("ITEM_1;\"new value\""));
    r.AddLine(QStringLiteral("ITEM_1;second"));
    r.AddLine(QStringLiteral("ITEM_2;"));
    CDataBase db;
    CBinIStream in = Utf16Stream(QStringLiteral("V(1)\nnew:CTestItem(ITEM_1)\n{\nold\n}\nnew:CTestItem(ITEM_2)\n{\nkept\n}\n"
                                                "new:CTestItem(ITEM_3)\n{\nthird\n}\nV(ITEM_1)\n"));
    WarningCapture warnings; // the closing line names no table
    db.ReadText(in);
    r.Clear();
    auto* a = static_cast<CTestItem*>(db.Get(QStringLiteral("ITEM_1")).MP);
    auto* b = static_cast<CTestItem*>(db.Get(QStringLiteral("ITEM_2")).MP);
    auto* c = static_cast<CTestItem*>(db.Get(QStringLiteral("ITEM_3")).MP);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->m_Value, QStringLiteral("new value"));
    EXPECT_EQ(a->m_iRedefined, 1);
    EXPECT_EQ(b->m_Value, QStringLiteral("kept")); // an empty field keeps the value read
    EXPECT_EQ(b->m_iRedefined, 1);
    EXPECT_EQ(c->m_iRedefined, 0);
}
