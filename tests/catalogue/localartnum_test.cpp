// Local article numbers from "LanTab.txt" into the product database.

#include "catalogue_support.h"

#include "catalogue/localartnum.h"
#include "catalogue/pricelist.h"

#include "core/table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>


namespace {

// The catalogue works on this fixture's database through a plain pointer, set in SetUp and
// withdrawn in TearDown. ROOT_TABLE has to exist before Load, because the map of local numbers is
// hung under it.
class LocalArtNum : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogueClasses();
        IDPTR root;
        ASSERT_TRUE(m_DB.CreateObject(root, "CTable", "ROOT_TABLE"));
        SetCatalogueDatabase(&m_DB);
    }
    // Runs before the members are destroyed, so the catalogue drops its pointer while m_DB still
    // exists.
    void TearDown() override { SetCatalogueDatabase(nullptr); }

    // Each call overwrites the same file in the temporary directory; the text is flushed when f
    // goes out of scope, before the caller loads the path.
    QString File(const QByteArray& bytes)
    {
        const QString path = m_Dir.filePath("LanTab.txt");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    CDataBase m_DB;
    QTemporaryDir m_Dir;
};

} // namespace

TEST_F(LocalArtNum, LoadAndLookUp)
{
    // Just three keys survive. Blanks around the fields and the text after "//" are dropped, and
    // empty fields are skipped, so ";;777;;L-777;ignored" gives 777 and L-777. The lines for 888,
    // L-0 and 999 have one filled field and add nothing; of the two lines for 555 the later wins.
    GetLocArtNumTab().Load(File(Utf16File("// article;local\n"
                                          "12345 ; L-12345 // old\n"
                                          ";;777;;L-777;ignored\n"
                                          "888;\n"
                                          " ;L-0\n"
                                          "999;   \n"
                                          "555;first\n"
                                          "555;second\n")));
    auto* map = dynamic_cast<CDB_MapStrStr*>(m_DB.Get("LOCALARTNUM").MP);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetOwnerTable(), m_DB.Get("ROOT_TABLE").MP);
    EXPECT_EQ(map->GetMap().GetCount(), 3);
    EXPECT_EQ(map->GetValue("12345"), QStringLiteral("L-12345"));
    EXPECT_EQ(map->GetValue("777"), QStringLiteral("L-777"));
    EXPECT_EQ(map->GetValue("555"), QStringLiteral("second"));

    // The key is the part before "&": "12345&678" looks up 12345, while "&12345" leaves an empty
    // key and finds nothing.
    const CLocArtNumTab& tab = GetLocArtNumTab();
    EXPECT_EQ(tab.GetLocalArtNum("12345&678"), QStringLiteral("L-12345"));
    EXPECT_EQ(tab.GetLocalArtNum("12345"), QStringLiteral("L-12345"));
    EXPECT_TRUE(tab.GetLocalArtNum("888").isEmpty());
    EXPECT_TRUE(tab.GetLocalArtNum("").isEmpty());
    EXPECT_TRUE(tab.GetLocalArtNum("&12345").isEmpty());
}

TEST_F(LocalArtNum, ExistingMapReadsNothing)
{
    auto* map = Make<CDB_MapStrStr>(m_DB, "CDB_MapStrStr", "LOCALARTNUM");
    ASSERT_TRUE(map);
    static_cast<CTable*>(m_DB.Get("ROOT_TABLE").MP)->Insert(map->GetIDPtr(), true);
    map->SetValue("1", "kept");
    // Both lines would show if the file were read: key 1 would change and key 2 would raise the
    // count to 2.
    GetLocArtNumTab().Load(File(Utf16File("1;new\n2;two\n")));
    EXPECT_EQ(map->GetMap().GetCount(), 1);
    EXPECT_EQ(GetLocArtNumTab().GetLocalArtNum("1"), QStringLiteral("kept"));
}

TEST_F(LocalArtNum, MissingFileOrMarkOrRoot)
{
    GetLocArtNumTab().Load(m_Dir.filePath("absent.txt"));
    EXPECT_FALSE(m_DB.Get("LOCALARTNUM").MP);
    EXPECT_TRUE(GetLocArtNumTab().GetLocalArtNum("1").isEmpty());

    // Without the byte-order mark the map is created but stays empty, whereas an absent file
    // creates no map.
    GetLocArtNumTab().Load(File(Utf16File("1;one\n", false)));
    auto* map = dynamic_cast<CDB_MapStrStr*>(m_DB.Get("LOCALARTNUM").MP);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetMap().GetCount(), 0);

    // After a reload of the catalogue the queries find the new state, not the freed map.
    m_DB.DeleteAll();
    EXPECT_TRUE(GetLocArtNumTab().GetLocalArtNum("1").isEmpty());
    // DeleteAll took ROOT_TABLE away too, so Load has no table for the map and creates none,
    // although the file is good.
    GetLocArtNumTab().Load(File(Utf16File("1;one\n")));
    EXPECT_FALSE(m_DB.Get("LOCALARTNUM").MP);
}
