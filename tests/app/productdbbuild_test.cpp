// The shell's steps of the catalogue build: generic products expanded into their connection
// variants, and the sort keys computed once.

#include "app/productdbbuild.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/registercatalogue.h"
#include "catalogue/ruledtable.h"
#include "catalogue/separator.h"
#include "core/database.h"
#include "core/table.h"
#include "core/test_support.h"
#include "project/registerproject.h"
#include "selection/keldatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own small catalogue: a database with one table for products and one for
// component tables. A test fills component tables with Components, adds a product with Generic,
// runs ExpandConnectionVariants and reads the outcome back through DpCIDs and Product. The fixture
// is built anew for each test, so tests can reuse IDs such as CT_A, while within one test an ID
// can be taken once.
class ConnectionVariants : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Objects are created from class names further down, so the classes have to be registered
        // before the first CreateObject.
        RegisterCatalogueClasses();
        ASSERT_TRUE(m_DB.Init());
        m_pDpC = Table("DPCONTR_TAB", "CTable", m_DB.GetpRootTable());
        m_pComponents = Table("COMP_TAB", "CTable", m_DB.GetpRootTable());
    }
    CTable* Table(const char* id, const char* cls, CTable* parent)
    {
        IDPTR ref;
        EXPECT_TRUE(m_DB.CreateObject(ref, cls, id));
        parent->Insert(ref, true);
        return static_cast<CTable*>(ref.MP);
    }
    // Makes a product as the expansion expects it: ConnectID and Conn2ID hold the IDs of component
    // tables. In a finished variant the same two fields hold component IDs, so CT_A turns into
    // C_TH15, for instance. A null tableB puts NO_ID in Conn2ID, which means there is no second
    // table to pair with.
    CDB_KelProduct* Generic(const char* id, const char* tableA, const char* tableB)
    {
        IDPTR ref;
        EXPECT_TRUE(m_DB.CreateObject(ref, QStringLiteral("CDB_DpController"), id));
        m_pDpC->Insert(ref, true);
        auto* p = static_cast<CDB_KelProduct*>(ref.MP);
        p->SetConnTabID(QStringLiteral("CONNTAB"));
        p->SetConnectID(tableA);
        p->SetConn2ID(tableB ? QString::fromLatin1(tableB) : QStringLiteral("NO_ID"));
        p->SetFreeInt1(1);
        return p;
    }
    // A component table and its entries: ID, IDext, connection, size.
    CDB_RuledTable* Components(const char* id, std::initializer_list<std::array<const char*, 4>> entries)
    {
        auto* table = static_cast<CDB_RuledTable*>(Table(id, "CDB_RuledTable", m_pComponents));
        for (const auto& e : entries) {
            IDPTR ref;
            EXPECT_TRUE(m_DB.CreateObject(ref, QStringLiteral("CDB_Component"), e[0]));
            table->Insert(ref, true);
            auto* c = static_cast<CDB_Component*>(ref.MP);
            c->SetIDext(e[1]);
            c->SetConnectID(e[2]);
            c->SetSizeID(e[3]);
            // The same value as on the generic product, so a variant ends with 1 unless a test
            // lowers one of the two.
            c->SetFreeInt1(1);
        }
        return table;
    }
    CDB_KelProduct* Product(const char* id) { return dynamic_cast<CDB_KelProduct*>(m_DB.Get(id).MP); }
    // Gives the children in the order the table holds them, so a comparison with this list checks
    // the order as well as the content.
    QStringList DpCIDs() const
    {
        QStringList ids;
        for (int i = 0; i < m_pDpC->GetChildren().GetCount(); ++i)
            ids << m_pDpC->GetChildren().At(i)->GetID();
        return ids;
    }

    CDataBase m_DB;
    CTable* m_pDpC = nullptr;
    CTable* m_pComponents = nullptr;
};

TEST_F(ConnectionVariants, OneTableGivesOneVariantPerComponent)
{
    Components("CT_A", {{{"C_TH15", "-T15", "CONN_THREAD", "DN_15"}},
                        {{"C_TH20", "-T20", "CONN_THREAD", "DN_20"}},
                        {{"C_FL25", "-F25", "CONN_FLANGE", "DN_25"}}});
    Generic("DPC_G", "CT_A", nullptr);
    QStringList problems;
    ExpandConnectionVariants(m_DB, QStringLiteral("DPCONTR_TAB"), QStringLiteral("CDB_DpController"), &problems);

    // A variant's ID is the product's ID followed by the component's IDext: DPC_G and -T15 give
    // DPC_G-T15. The list comes out in order of ID, with -F25 first although that component was
    // added last.
    EXPECT_EQ(DpCIDs(), (QStringList{"DPC_G-F25", "DPC_G-T15", "DPC_G-T20"}));
    // The variants replace the generic product instead of standing beside it, and no object called
    // TMPTABLE may be left in the database.
    EXPECT_FALSE(m_DB.Get(QStringLiteral("DPC_G")).MP);
    EXPECT_FALSE(m_DB.Get(QStringLiteral("TMPTABLE")).MP);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    const struct {
        const char* id;
        const char* connect;
        const char* size;
    } variants[] = {{"DPC_G-T15", "C_TH15", "DN_15"}, {"DPC_G-T20", "C_TH20", "DN_20"}, {"DPC_G-F25", "C_FL25", "DN_25"}};
    for (const auto& v : variants) {
        SCOPED_TRACE(v.id);
        CDB_KelProduct* p = Product(v.id);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetClassName(), QString("CDB_DpController"));
        // The field that named the table CT_A in the generic product names the chosen component in
        // the variant. The size comes from the component as well, since Generic sets none.
        EXPECT_EQ(p->GetConnectID(), QString(v.connect));
        EXPECT_EQ(p->GetConn2ID(), QString("NO_ID"));
        EXPECT_EQ(p->GetSizeIDPtr().ID, QString(v.size));
        EXPECT_EQ(p->GetFixed(), 1);
        EXPECT_EQ(p->GetFreeInt1(), 1u);
        EXPECT_EQ(p->GetIDPtr().PP, m_pDpC);
    }
}

// With two tables a variant needs a pair, one entry from each, that agrees in both connection and
// size. One entry may pair several times, and an entry without a partner is dropped without a
// variant.
TEST_F(ConnectionVariants, SecondTablePairsEntriesOfEqualConnectionAndSize)
{
    Components("CT_A", {{{"A15", "-a15", "CONN_THREAD", "DN_15"}}, {{"A20", "-a20", "CONN_THREAD", "DN_20"}}});
    // No partner of A20's connection and size: A20 gives no variant.
    Components("CT_B", {{{"B15", "-b15", "CONN_THREAD", "DN_15"}},
                        {{"B15X", "-x15", "CONN_THREAD", "DN_15"}},
                        {{"B20F", "-f20", "CONN_FLANGE", "DN_20"}}});
    Generic("DPC_P", "CT_A", "CT_B");
    ExpandConnectionVariants(m_DB, QStringLiteral("DPCONTR_TAB"), QStringLiteral("CDB_DpController"));
    // A15 meets B15 and B15X, both CONN_THREAD and DN_15, which gives two variants. A20 and B20F
    // share DN_20 but differ in connection. Both suffixes go into the ID, first table first:
    // DPC_P, -a15, -x15.
    EXPECT_EQ(DpCIDs(), (QStringList{"DPC_P-a15-b15", "DPC_P-a15-x15"}));
    EXPECT_EQ(Product("DPC_P-a15-x15")->GetConn2ID(), QString("B15X"));
}

TEST_F(ConnectionVariants, FlagsCombineOverTheProductAndItsComponents)
{
    Components("CT_A", {{{"A1", "-1", "CONN", "DN_15"}}, {{"A2", "-2", "CONN", "DN_15"}}, {{"A3", "-3", "CONN", "DN_15"}}});
    CDB_KelProduct* g = Generic("DPC_F", "CT_A", nullptr);
    g->SetDeleted(false);
    dynamic_cast<CData*>(m_DB.Get(QStringLiteral("A2")).MP)->SetHidden(true);
    dynamic_cast<CData*>(m_DB.Get(QStringLiteral("A3")).MP)->SetAvailable(false);
    static_cast<CDB_Component*>(m_DB.Get(QStringLiteral("A3")).MP)->SetFreeInt1(0);
    ExpandConnectionVariants(m_DB, QStringLiteral("DPCONTR_TAB"), QStringLiteral("CDB_DpController"));
    // The product itself is available, not hidden and has FreeInt1 1, so each difference below
    // comes from the component. One hidden part hides the variant, one unavailable part makes it
    // unavailable, and the 0 of A3 wins over the product's 1.
    const struct {
        const char* id;
        bool available, hidden;
        quint32 freeInt1;
    } cases[] = {{"DPC_F-1", true, false, 1}, {"DPC_F-2", true, true, 1}, {"DPC_F-3", false, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CDB_KelProduct* p = Product(c.id);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->IsAvailable(0), c.available);
        EXPECT_EQ(p->IsHidden(), c.hidden);
        EXPECT_EQ(p->GetFreeInt1(), c.freeInt1);
    }
}

TEST_F(ConnectionVariants, RefusedVariantsAndStrangeEntriesAreReportedAndSkipped)
{
    // The suffix of A2 makes an ID of 28 characters, DPC_R-a-much-too-long-suffix, which is
    // refused and reported under that full ID.
    CDB_RuledTable* a = Components("CT_A", {{{"A1", "-1", "CONN", "DN_15"}}, {{"A2", "-a-much-too-long-suffix", "CONN", "DN_15"}}});
    // An entry that is no component.
    IDPTR stray;
    ASSERT_TRUE(m_DB.CreateObject(stray, QStringLiteral("CDB_StringID"), QStringLiteral("STRAY")));
    a->Insert(stray, true);
    // A variant whose ID is taken.
    IDPTR taken;
    // The ID is held by an object of another class in another table, which shows that IDs must be
    // unique over the whole database and not just among the products.
    ASSERT_TRUE(m_DB.CreateObject(taken, QStringLiteral("CDB_StringID"), QStringLiteral("DPC_R-1")));
    m_pComponents->Insert(taken, true);
    Generic("DPC_R", "CT_A", nullptr);
    // A generic product without a usable table gives nothing and still goes.
    Generic("DPC_NONE", "NO_SUCH_TABLE", nullptr);
    QStringList problems;
    ExpandConnectionVariants(m_DB, QStringLiteral("DPCONTR_TAB"), QStringLiteral("CDB_DpController"), &problems);
    EXPECT_TRUE(DpCIDs().isEmpty()) << DpCIDs().join(' ').toStdString();
    EXPECT_EQ(m_DB.Get(QStringLiteral("DPC_R-1")).MP->GetClassName(), QString("CDB_StringID"));
    // Exactly three messages: the stray entry, the taken ID and the overlong ID. The product whose
    // table does not exist therefore adds none.
    EXPECT_EQ(problems.size(), 3) << problems.join('\n').toStdString();
    EXPECT_EQ(problems.filter(QStringLiteral("STRAY")).size(), 1);
    EXPECT_EQ(problems.filter(QStringLiteral("DPC_R-1")).size(), 1);
    EXPECT_EQ(problems.filter(QStringLiteral("DPC_R-a-much-too-long-suffix")).size(), 1);
}

// Builds the real catalogue from a copy of its sources in a temporary folder, which Qt removes at
// the end of the test, so what the build writes does not land among the sources.
TEST(BuildProductDatabase, ShippedCatalogueBuildsCleanlyWithItsSortKeys)
{
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    QTemporaryDir dir;
    ASSERT_TRUE(CopyShippedSources(dir.path()));
    CKelDatabase db;
    SCompileReport report;
    ASSERT_TRUE(BuildProductDatabase(db, dir.path(), report));
    EXPECT_TRUE(report.messages.isEmpty()) << report.messages.join('\n').toStdString();
    EXPECT_TRUE(report.referencesOk);
    EXPECT_TRUE(report.catalogueWritten);
    // Every catalogue product keeps the key it was asked for once.
    int products = 0, keyed = 0;
    for (int i = 0; i < db.GetIndex().GetCount(); ++i) {
        if (const auto* p = dynamic_cast<const CDB_KelProduct*>(db.GetIndex().At(i))) {
            ++products;
            keyed += p->HasStoredSortKey() ? 1 : 0;
        }
    }
    // Without this lower bound an empty index would pass the next check, as 0 products with 0 keys
    // are equal too.
    EXPECT_GT(products, 100);
    EXPECT_EQ(keyed, products);
}

} // namespace
