// The single lookups of the product database: prices, the offered selection kinds, pipe series
// and pipes, the older instrument's valves and other makers' valves.

#include "selection_support.h"

#include "catalogue/pipe.h"
#include "catalogue/pricelist.h"

#include <climits>

namespace {

// The price list holds rows for ART1, LOC2 and LOC3 only, so a price for ART2 or ART3 can come
// only through the local number that LOCALARTNUM maps it to.
TEST_F(QueryCatalogue, PriceFallsBackToTheTrimmedLocalNumberWhenLanIsUsed)
{
    CatalogueText t;
    t.Add(QStringLiteral("new:CDB_PriceList(PRICE_LIST)->ROOT_TABLE\n{\nART1\\10.5\nLOC2\\22\nLOC3\\33\n}\n"));
    Read(t);
    IDPTR map;
    ASSERT_TRUE(m_DB.CreateObject(map, "CDB_MapStrStr", "LOCALARTNUM"));
    ASSERT_TRUE(Tab("ROOT_TABLE")->Insert(map));
    auto* pMap = dynamic_cast<CDB_MapStrStr*>(map.MP);
    pMap->SetValue("ART2", "LOC2");
    // The local number is padded with blanks and a tab, while the price row is plain LOC3, so the
    // 33 is found only if the lookup trims the mapped value.
    pMap->SetValue("ART3", "  LOC3 \t");
    // ART1 has its own price and a mapping to LOC2. With LAN on it must still give 10.5, not the
    // 22 of LOC2.
    pMap->SetValue("ART1", "LOC2");

    struct Case {
        const char* artNum;
        bool lanUsed;
        double price;
    };
    const Case cases[] = {
        {"ART1", false, 10.5}, {"ART1", true, 10.5}, // an own price wins
        {"ART2", false, 0},    {"ART2", true, 22},   // the local number's price
        {"ART3", true, 33},                          // padded local number
        {"ART2&COMP", true, 22},                     // a combined article takes the article's
        {"ART9", true, 0},     {"", true, 0},
    };
    for (const Case& c : cases) {
        // The switch keeps its value between lookups, so each case sets it afresh. ART2 gives 0
        // with it off and 22 with it on, from the same map.
        m_Services.SetLocalArtNumUsed(c.lanUsed);
        EXPECT_EQ(m_DB.GetPrice(c.artNum), c.price) << c.artNum << (c.lanUsed ? " LAN" : "");
    }
    CKelDatabase empty;
    EXPECT_EQ(empty.GetPrice("ART1"), 0) << "no price list";
}

TEST_F(QueryCatalogue, SelectionKindIsUsedByItsClassAndSwitch)
{
    // Stand-ins for the stored selection records, known here by their class name only.
    class Record : public CData {
    public:
        // The object ID is the same for each record, so two records differ in nothing but the
        // class name they report.
        explicit Record(const char* className) : CData(nullptr, "REC"), m_Name(QLatin1String(className)) {}
        // The lookup sees the selection kind through this virtual call, which lets one local class
        // play the part of six stored record types.
        QString GetClassName() const override { return m_Name; }

    private:
        QString m_Name;
    };
    struct Case {
        const char* className;
        ProductCategory category;
    };
    const Case cases[] = {
        {"CDS_SSelDpC", ProductCategory::DpController},
        {"CDS_SSelRadSet", ProductCategory::Trv},
        {"CDS_SSelCv", ProductCategory::ControlValve},
        {"CDS_SSelPICv", ProductCategory::Picv},
        {"CDS_SSelAirVentSeparator", ProductCategory::AirVentSeparator},
        {"CDS_SSelPMaint", ProductCategory::PressureMaintenance},
    };
    for (const Case& c : cases) {
        const Record record(c.className);
        // The same record is asked with its switch on and then off, so a change in the answer can
        // come only from the switch.
        m_Services.SetProductCategorySwitch(c.category, 1);
        EXPECT_TRUE(m_DB.IsSelKindUsed(&record)) << c.className;
        m_Services.SetProductCategorySwitch(c.category, 0);
        EXPECT_FALSE(m_DB.IsSelKindUsed(&record)) << c.className;
    }
    // A balancing record is refused with the switches all off and again with them all on, which
    // shows that no category switch governs it.
    for (int on = 0; on < 2; ++on) {
        for (int i = 0; i < int(ProductCategory::Count); ++i)
            m_Services.SetProductCategorySwitch(ProductCategory(i), quint8(on));
        const Record balancing("CDS_SSelBv");
        EXPECT_FALSE(m_DB.IsSelKindUsed(&balancing)) << "switches " << on;
    }
    EXPECT_FALSE(m_DB.IsSelKindUsed(nullptr));
}

// Pipe series of a user pipe database: names shared, pipes hidden or left out of a context.
class PipeSeries : public QueryCatalogue {
protected:
    // Builds a separate pipe database and installs it as the user's. The base SetUp runs first,
    // and m_Pipes is filled only after it has been installed.
    void SetUp() override
    {
        QueryCatalogue::SetUp();
        // The user pipe database is global state. The earlier pointer is kept so that TearDown can
        // put it back before m_Pipes is destroyed; otherwise the global would point to a dead
        // member.
        m_pPrevious = GetUserPipeDatabase();
        SetUserPipeDatabase(&m_Pipes);
        CatalogueText t;
        // m_Pipes starts as a bare CDataBase, so the root table is written out here before
        // PIPE_TAB and the series tables below it.
        t.Add(QStringLiteral("new:CTable(ROOT_TABLE)\n{\n\"Root\"\n}\n")).Table("PIPE_TAB");
        // SER_A and SER_B share the name Steel and both hold a visible pipe, yet only SER_A is
        // expected in the series list.
        t.Table("SER_A", "PIPE_TAB", "Steel").Table("SER_B", "PIPE_TAB", "Steel").Table("SER_C", "PIPE_TAB", "Copper");
        t.Table("SER_D", "PIPE_TAB", "Pex").Table("SER_E", "PIPE_TAB", "Zinc").Table("SER_F", "PIPE_TAB", "Zinc");
        t.Table("SER_G", "PIPE_TAB", "Hidden");
        // A pipe placed directly among the series tables. It is no table itself, so the series
        // list must pass over it.
        t.Add(QStringLiteral("new:CDB_Pipe(NOT_A_SERIES)->PIPE_TAB\nInherited()\n{\n}\n}\n"));
        // The 20 pipe is written before the 15 pipe, so a list in reading order would differ from
        // one ordered by inner diameter.
        Pipe(t, "A_20", "SER_A", "20", "0.0216", {});
        Pipe(t, "A_15", "SER_A", "15", "0.0160", {});
        Pipe(t, "A_10", "SER_A", "10", "0.0125", {"CDB_Thing::Hidden=1"});
        Pipe(t, "B_15", "SER_B", "15", "0.0160", {});
        // The only pipe of SER_C is hidden, so the series has nothing to offer and Copper is
        // missing from the expected lists.
        Pipe(t, "C_15", "SER_C", "15", "0.013", {"CDB_Thing::Hidden=1"});
        // The digits of FreeInt2 are bits: 100 sets the third one, which leaves the pipe out in
        // context 3. SER_D is then offered in context 1 but not in context 3.
        Pipe(t, "D_16", "SER_D", "16", "0.012", {"CDB_Thing::FreeInt2=100"});
        Pipe(t, "F_15", "SER_F", "15", "0.016", {});
        Pipe(t, "G_15", "SER_G", "15", "0.016", {});
        // SER_E holds no pipe; SER_G itself is hidden.
        ReadInto(m_Pipes, t);
        // G_15 is visible, so it is the flag on the series table alone that keeps SER_G out of the
        // list.
        m_Pipes.Get("SER_G").MP->SetHidden(true);
    }
    void TearDown() override
    {
        SetUserPipeDatabase(m_pPrevious);
        QueryCatalogue::TearDown();
    }
    // Writes one pipe record as text: name and inner diameter first, then the extra keys. The
    // closing brace follows the keys directly, so each key line has to bring its own line break.
    static void Pipe(CatalogueText& t, const char* ID, const char* series, const char* name, const char* di,
                     std::initializer_list<const char*> more)
    {
        QString keys = QStringLiteral("CDB_Pipe::Name=\"%1\"\nCDB_Pipe::Di=%2\n").arg(QLatin1String(name), QLatin1String(di));
        for (const char* k : more)
            keys += QString::fromUtf8(k) + u'\n';
        t.Add(QStringLiteral("new:CDB_Pipe(%1)->%2\nInherited()\n{\n%3}\n}\n").arg(QLatin1String(ID), QLatin1String(series), keys));
    }

    CDataBase m_Pipes;

private:
    // Not owned; it is held only to be handed back in TearDown.
    CDataBase* m_pPrevious = nullptr;
};

TEST_F(PipeSeries, OneSeriesPerNameAndOnlySeriesWithPipesToOffer)
{
    const std::pair<int, QStringList> contexts[] = {
        // by name: Pex, Steel, Zinc; the empty "Zinc" series does not hide the other
        {1, {"SER_D", "SER_A", "SER_F"}},
        {3, {"SER_A", "SER_F"}},
    };
    for (const auto& [context, expected] : contexts) {
        CRankList list;
        EXPECT_EQ(m_DB.GetPipeSerieList(&list, context), expected.size()) << "context " << context;
        EXPECT_EQ(Items(list), expected) << "context " << context;
    }
    // With no user pipe database the list stays empty. TearDown sets the global pointer again, so
    // clearing it here does not reach later tests.
    SetUserPipeDatabase(nullptr);
    CRankList none;
    EXPECT_EQ(m_DB.GetPipeSerieList(&none, 1), 0);
}

TEST_F(PipeSeries, PipesOfASeriesByInnerDiameter)
{
    CRankList list;
    // SER_A holds three pipes. The hidden A_10 is left out, although its diameter of 0.0125 would
    // have put it first.
    EXPECT_EQ(m_DB.GetPipeList(&list, dynamic_cast<CTable*>(m_Pipes.Get("SER_A").MP), 1), 2);
    EXPECT_EQ(Items(list), (QStringList{"A_15", "A_20"}));
    double key = 0;
    QString text;
    void* data = nullptr;
    // The entry's text is the pipe's name and its key the inner diameter, so the first entry is
    // "15" at 0.016.
    list.GetFirst(text, data, &key);
    EXPECT_EQ(text, "15");
    EXPECT_DOUBLE_EQ(key, 0.016);
    CRankList excluded;
    // D_16 is the series' only pipe and is barred from context 3, so the count is 0.
    EXPECT_EQ(m_DB.GetPipeList(&excluded, dynamic_cast<CTable*>(m_Pipes.Get("SER_D").MP), 3), 0);
    EXPECT_EQ(m_DB.GetPipeList(&excluded, nullptr, 1), 0);
}

TEST_F(QueryCatalogue, OlderInstrumentValvesByTypeAndMetricOrInchSize)
{
    CatalogueText t;
    t.Entry("FAM_K", "FAMILY_TAB", "K", "10").Table("REGVALV_TAB");
    // Family and version are the same for each valve; type, the two sizes and one extra key vary.
    // The byte arrays must outlive the call to Object, which receives pointers into them.
    auto valve = [&t](const char* ID, const char* type, const char* size, const char* inch, const char* extra) {
        const QByteArray keys[] = {QByteArray("CDB_KelProduct::KordelType=\"") + type + '"',
                                   QByteArray("CDB_KelProduct::KordelSize=\"") + size + '"',
                                   QByteArray("CDB_KelProduct::KordelSizeInch=\"") + inch + '"'};
        t.Object("CDB_RegulatingValve", ID, "REGVALV_TAB",
                 {keys[0].constData(), keys[1].constData(), keys[2].constData(), "CDB_Product::FamilyID=FAM_K",
                  "CDB_Product::VersionID=VERS_LF", extra});
    };
    valve("K_METRIC", "STAD", "15", "1/2", "CDB_Product::PriorityLevel=2");
    // The metric size is empty, so this valve can be found only by its inch size.
    valve("K_INCH", "STAD", "", "1/2", "CDB_Product::PriorityLevel=1");
    valve("K_OTHER_SIZE", "STAD", "20", "3/4", "CDB_Thing::Hidden=0");
    valve("K_OTHER_TYPE", "STRM", "15", "1/2", "CDB_Thing::Hidden=0");
    // This hidden valve is still expected under size 15, so the list does not filter on the hidden
    // flag. Its inch size is empty, which keeps it out of the 1/2 result.
    valve("K_HIDDEN", "STAD", "15", "", "CDB_Thing::Hidden=1");
    Read(t);
    struct Case {
        const char* type;
        const char* size;
        bool found;
        QStringList expected; // in key order
    };
    // An empty size must find nothing, even though K_INCH has an empty metric size and K_HIDDEN an
    // empty inch size that would equal it.
    const Case cases[] = {
        {"STAD", "1/2", true, {"K_INCH", "K_METRIC"}},
        {"STAD", "15", true, {"K_HIDDEN", "K_METRIC"}},
        {"STAD", "25", false, {}},
        {"STAD", "", false, {}},
        {"", "15", false, {}},
    };
    for (const Case& c : cases) {
        CRankList list;
        EXPECT_EQ(m_DB.GetKordelValveList(&list, c.type, c.size), c.found) << c.type << ' ' << c.size;
        QStringList ids;
        QString text;
        void* data = nullptr;
        for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
            ids << text;
        EXPECT_EQ(ids, c.expected) << c.type << ' ' << c.size;
    }
    CRankList list;
    m_DB.GetKordelValveList(&list, "STAD", "1/2");
    QString text;
    void* data = nullptr;
    double key = 0;
    list.GetFirst(text, data, &key);
    // For K_INCH this is 10000 + 1000 + 2 = 11002. K_METRIC has priority 2 and so 21002, which is
    // why it comes second.
    EXPECT_EQ(key, 1 * 10000 + 10 * 100 + 2) << "priority, family number, version number";
}

TEST_F(QueryCatalogue, OtherMakersListsHoldOnlyWhatHasAnAvailableValve)
{
    CatalogueText t;
    t.Table("UNIVERSALVALV_TAB").Table("MAKER_A", "UNIVERSALVALV_TAB", "Maker A").Table("MAKER_B", "UNIVERSALVALV_TAB", "Maker B");
    // A maker's table holds a family table and a valve table, told apart by their class. MAKER_B
    // gets only a valve table.
    t.Table("A_FAM", "MAKER_A", nullptr, "CFamAlienTab").Table("A_VALV", "MAKER_A", nullptr, "CRegValvAlienTab");
    t.Table("B_VALV", "MAKER_B", nullptr, "CRegValvAlienTab");
    t.Entry("A_F1", "A_FAM", "F1", "3").Entry("A_F2", "A_FAM", "F2", "4");
    auto valve = [&t](const char* ID, const char* table, const char* available, const char* family, const char* size) {
        // The fields of this record carry no keys, so their position alone tells them apart: a
        // line added or dropped would shift the availability, family and size after it.
        t.Add(QStringLiteral("new:CDB_AlienRegValve(%1)->%2\n{\n{\n{\n0\n%3\n0\n0\n0\n0\n}\n\"%1\"\n%4\n%5\n}\nNO_ID\n1\n}\n")
                  .arg(QLatin1String(ID), QLatin1String(table), QLatin1String(available), QLatin1String(family),
                       QLatin1String(size)));
    };
    valve("A_F1_20", "A_VALV", "1", "A_F1", "DN_20");
    valve("A_F1_15", "A_VALV", "1", "A_F1", "DN_15");
    // The only valve of A_F2 is not available, so that family must be missing from the family list
    // of MAKER_A.
    valve("A_F2_15", "A_VALV", "0", "A_F2", "DN_15");
    // This valve names a family of the other maker and is not available. It gives MAKER_B no entry
    // in the maker list and no match for A_F1.
    valve("B_F1_15", "B_VALV", "0", "A_F1", "DN_15");
    Read(t);
    CSortedList makers;
    EXPECT_EQ(m_DB.GetAlienMakerList(&makers), 1);
    EXPECT_EQ(Items(makers), QStringList{"MAKER_A"});
    EXPECT_EQ(Texts(makers), QStringList{"Maker A"});
    CSortedList families;
    EXPECT_EQ(m_DB.GetAlienFamilyList(&families, "MAKER_A"), 1);
    EXPECT_EQ(Items(families), QStringList{"A_F1"});
    EXPECT_EQ(Keys(families), QList<double>{3});
    CSortedList valves;
    EXPECT_EQ(m_DB.GetAlienValveList(&valves, "MAKER_A", "A_F1"), 2);
    // The DN 20 valve was written first, so getting DN 15 in front proves that the list is sorted.
    EXPECT_EQ(Items(valves), (QStringList{"A_F1_15", "A_F1_20"})) << "by size number";
    EXPECT_TRUE(m_DB.HasAvailableAlienValve());
    EXPECT_TRUE(m_DB.HasAlienValveOfFamily("MAKER_A", "A_F1"));
    EXPECT_FALSE(m_DB.HasAlienValveOfFamily("MAKER_A", "A_F2"));
    EXPECT_FALSE(m_DB.HasAlienValveOfFamily("MAKER_B", "A_F1"));
    CSortedList none;
    EXPECT_EQ(m_DB.GetAlienFamilyList(&none, "MAKER_NONE"), 0);
    EXPECT_EQ(m_DB.GetAlienValveList(&none, "MAKER_NONE", "A_F1"), 0);
}

} // namespace
