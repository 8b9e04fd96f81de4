// The catalogue query family on a small text catalogue: the shared filters, the product,
// attribute, type and pressure-class lists, the control-valve lists and the list helpers.

#include "selection_support.h"

#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/product.h"
#include "catalogue/sortkey.h"
#include "catalogue/values.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <tuple>

namespace {

// Takes the list by value and sorts that copy. It serves the checks where the set of entries
// matters and their order does not.
QStringList Sorted(QStringList l)
{
    l.sort();
    return l;
}

// Balancing valves of two families, a fixed orifice, a measuring valve, and a type whose
// products live in a table of their own.
class BalancingValves : public QueryCatalogue {
protected:
    // Builds the catalogue that this fixture's tests share. Several valves differ from a listed
    // one in a single property, so a missing entry points to one filter.
    void SetUp() override
    {
        QueryCatalogue::SetUp();
        CatalogueText t;
        t.Table("RVTYPE_TAB").Entry("RVTYPE_BV", "RVTYPE_TAB", "Balancing valve", "1");
        // The last argument gives RVTYPE_X a second ID, OTHER_TAB. Asking for this type makes the
        // product list read that table in place of REGVALV_TAB.
        t.Entry("RVTYPE_FO", "RVTYPE_TAB", "Fixed orifice", "2").Entry("RVTYPE_X", "RVTYPE_TAB", "Other", "3", "OTHER_TAB");
        t.Entry("RVTYPE_MV", "RVTYPE_TAB", "Measuring valve", "5").Entry("RVTYPE_RV", "RVTYPE_TAB", "Return valve", "6");
        // The entry pairs a version with a family. A product counts as measuring when both agree,
        // so BV_A15 passes while BV_A20, of the same family but version VERS_LF, does not.
        t.Table("MEASVALV_TAB").Entry("MV_A", "MEASVALV_TAB", "VERS_STD", "FAM_A");
        t.Entry("FAM_A", "FAMILY_TAB", "Family A", "10", "RVTYPE_BV").Entry("FAM_B", "FAMILY_TAB", "Family B", "11", "RVTYPE_BV");
        t.Entry("FAM_FO", "FAMILY_TAB", "Orifices", "12", "RVTYPE_FO").Entry("FAM_R", "FAMILY_TAB", "Return", "13", "RVTYPE_RV");
        t.ValveChar("VC_1");
        t.Table("REGVALV_TAB").Table("OTHER_TAB");
        Valve(t, "BV_A15", "RVTYPE_BV", "FAM_A", "DN_15", {"CDB_KelProduct::BodyMaterialID=BDY_BR"});
        Valve(t, "BV_A20", "RVTYPE_BV", "FAM_A", "DN_20", {"CDB_Product::VersionID=VERS_LF"});
        Valve(t, "BV_B65", "RVTYPE_BV", "FAM_B", "DN_65", {"CDB_KelProduct::ConnectID=CONN_F", "CDB_KelProduct::BodyMaterialID=BDY_CI"});
        // Without a characteristic the valve must stay out of the product list, whatever the
        // filters.
        Valve(t, "BV_NOCHAR", "RVTYPE_BV", "FAM_B", "DN_25", {"CDB_RegulatingValve::CharactID=NO_ID"});
        // Without a size the valve must stay out even when the size window is fully open.
        Valve(t, "BV_NOSIZE", "RVTYPE_BV", "FAM_B", "NO_ID", {});
        Valve(t, "BV_HIDDEN", "RVTYPE_BV", "FAM_A", "DN_32", {"CDB_Thing::Hidden=1"});
        // The digits are bits: 10 sets the second one, which bars the valve from context 2 only.
        Valve(t, "BV_CTX2", "RVTYPE_BV", "FAM_B", "DN_40", {"CDB_Thing::FreeInt2=10"});
        // Visible, sized and with a characteristic, yet expected in none of the product lists
        // below. The FreeInt1 bit is what sets it apart from its neighbours.
        Valve(t, "BV_SPECIAL", "RVTYPE_BV", "FAM_B", "DN_50", {"CDB_Thing::FreeInt1=10"});
        Valve(t, "FO_15", "RVTYPE_FO", "FAM_FO", "DN_15", {});
        Valve(t, "MV_15", "RVTYPE_MV", "FAM_A", "DN_15", {});
        // Its version is VERS_EMPTY, which the version lists further down must not offer. It is
        // also the only product of family FAM_R in REGVALV_TAB.
        Valve(t, "RV_10", "RVTYPE_RV", "FAM_R", "DN_10", {"CDB_Product::VersionID=VERS_EMPTY"});
        // Stored in OTHER_TAB, so a list made without a type does not meet this valve even though
        // it would pass the other filters.
        Valve(t, "X_15", "RVTYPE_X", "FAM_A", "DN_15", {}, "OTHER_TAB");
        Read(t);
    }
    // Writes one valve record with standard version, connection and characteristic, then the
    // caller's extra keys, into REGVALV_TAB unless another table is named.
    static void Valve(CatalogueText& t, const char* ID, const char* type, const char* family, const char* size,
                      std::initializer_list<const char*> more, const char* table = "REGVALV_TAB")
    {
        const QByteArray typeKey = QByteArray("CDB_Product::TypeID=") + type;
        const QByteArray familyKey = QByteArray("CDB_Product::FamilyID=") + family;
        const QByteArray sizeKey = QByteArray("CDB_KelProduct::SizeID=") + size;
        QString keys = QStringLiteral("%1\n%2\n%3\nCDB_Product::VersionID=VERS_STD\nCDB_KelProduct::ConnectID=CONN_T\n"
                                      "CDB_RegulatingValve::CharactID=VC_1\n")
                           .arg(QLatin1String(typeKey), QLatin1String(familyKey), QLatin1String(sizeKey));
        // The extra keys come after the standard ones, and a later line for the same key wins.
        // That is how BV_A20 gets VERS_LF although VERS_STD is written first.
        for (const char* k : more)
            keys += QString::fromUtf8(k) + u'\n';
        t.Add(QStringLiteral("new:CDB_RegulatingValve(%1)->%2\nInherited()\n{\n%3}\n}\n")
                  .arg(QLatin1String(ID), QLatin1String(table), keys));
    }
};

TEST_F(BalancingValves, ProductListKeepsWhatPassesEveryFilter)
{
    // The defaults stand for no filter, so each case names only what it tests. Designated
    // initializers must keep the order of these members, so a new member has to be placed with
    // that in mind.
    struct Case {
        const char* name;
        const char* type = "";
        const char* family = "";
        const char* version = "";
        int context = 1;
        int minSize = 0;
        int maxSize = INT_MAX;
        bool measuring = false;
        bool hiddenMode = false;
        QStringList expected;
    };
    // Five valves of the fixture are missing here: the ones without characteristic or size, the
    // hidden one, the special one, and X_15 in its own table.
    const QStringList everything{"BV_A15", "BV_A20", "BV_B65", "BV_CTX2", "FO_15", "MV_15", "RV_10"};
    // The size bounds count positions in the size table, not millimetres: 2 is DN 15 and 3 is DN
    // 20. The window 3 to 7 takes DN 20 and DN 40 but not DN 65. DN 25, 32 and 50 lie inside it
    // too, but those valves fail other filters.
    const Case cases[] = {
        {.name = "no filter: every visible sized product with a characteristic", .expected = everything},
        {.name = "hidden products mode", .hiddenMode = true, .expected = everything + QStringList{"BV_HIDDEN"}},
        {.name = "context 2 leaves out FreeInt2 bit 1", .context = 2,
         .expected = {"BV_A15", "BV_A20", "BV_B65", "FO_15", "MV_15", "RV_10"}},
        {.name = "context 4 leaves out nothing", .context = 4, .expected = everything},
        {.name = "both bounds included", .minSize = 2, .maxSize = 2, .expected = {"BV_A15", "FO_15", "MV_15"}},
        {.name = "a size window", .minSize = 3, .maxSize = 7, .expected = {"BV_A20", "BV_CTX2"}},
        {.name = "type", .type = "RVTYPE_BV", .expected = {"BV_A15", "BV_A20", "BV_B65", "BV_CTX2"}},
        {.name = "an ID naming nothing is no filter", .type = "RVTYPE_NONE", .expected = everything},
        {.name = "the type's second ID switches the table", .type = "RVTYPE_X", .expected = {"X_15"}},
        {.name = "family", .family = "FAM_A", .expected = {"BV_A15", "BV_A20", "MV_15"}},
        {.name = "an entry no product names", .family = "FAM_A", .version = "VERS_EMPTY", .expected = {}},
        {.name = "measuring valves: family and version of MEASVALV_TAB", .measuring = true, .expected = {"BV_A15", "MV_15"}},
    };
    for (const Case& c : cases) {
        // Set for each case, because the hidden mode would otherwise carry over from the second
        // case to the ones after it.
        m_Services.SetHiddenProductsMode(c.hiddenMode);
        CSortedList list;
        const int n = m_DB.GetBvList(&list, c.type, c.family, "", "", c.version, c.context, c.minSize, c.maxSize, 0,
                                     c.measuring);
        EXPECT_EQ(n, c.expected.size()) << c.name;
        EXPECT_EQ(Sorted(Items(list)), Sorted(c.expected)) << c.name;
        for (const QString& text : Texts(list))
            EXPECT_EQ(text, "VC_1") << c.name << ": the text is the characteristic ID";
    }
    // A null list is accepted and gives 0.
    EXPECT_EQ(m_DB.GetBvList(nullptr, "", "", "", "", "", 1, 0, INT_MAX, 0, false), 0);
}

TEST_F(BalancingValves, ProductsComeInFullKeyOrderAndAreAddedToWhatTheListHolds)
{
    CSortedList list;
    // The key -1 puts this entry in front of the products. Finding it first afterwards shows that
    // the call adds to the list and does not clear it.
    list.Add("kept", -1, nullptr);
    m_DB.GetBvList(&list, "RVTYPE_BV", "FAM_A", "", "", "", 1, 0, INT_MAX, 0, false);
    const QList<double> keys = Keys(list);
    // The entry added by hand plus BV_A15 and BV_A20, the two visible valves of FAM_A with this
    // type.
    ASSERT_EQ(keys.size(), 3);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // GetSortKey without a mask gives the full key. The smaller of the two must follow the
    // hand-made entry, whichever valve it belongs to.
    EXPECT_EQ(keys[1], Get<CDB_Product>("BV_A15")->GetSortKey() < Get<CDB_Product>("BV_A20")->GetSortKey()
                           ? Get<CDB_Product>("BV_A15")->GetSortKey()
                           : Get<CDB_Product>("BV_A20")->GetSortKey());
    EXPECT_EQ(Texts(list).first(), "kept");
}

TEST_F(BalancingValves, AttributeFiltersCompareIdsSoAnUnknownIdRefusesEverything)
{
    CSortedList list;
    // The product list treats an ID that names nothing as no filter, but a choice list compares
    // the ID itself. No product has RVTYPE_NONE, so the result is empty.
    EXPECT_EQ(m_DB.GetChoiceList(&list, EChoiceLevel::Family, {.kind = EProductKind::BalancingValve, .type = "RVTYPE_NONE", .context = 1}), 0);
    EXPECT_EQ(m_DB.GetChoiceList(&list, EChoiceLevel::Family, {.kind = EProductKind::BalancingValve, .context = 1}), 4);
    EXPECT_EQ(Sorted(Items(list)), Sorted({"FAM_A", "FAM_B", "FAM_FO", "FAM_R"}));
    EXPECT_EQ(Texts(list).size(), 4);
    EXPECT_TRUE(Texts(list).contains("Family A")) << "the entry's text";
    CSortedList measuring;
    // MV_A pairs FAM_A with VERS_STD, so FAM_A is the only family with a measuring product.
    EXPECT_EQ(m_DB.GetChoiceList(&measuring, EChoiceLevel::Family, {.kind = EProductKind::BalancingValve, .context = 1, .measuringOnly = true}), 1);
    EXPECT_EQ(Items(measuring), QStringList{"FAM_A"});
}

// A cascade hands the same request to every level: what is chosen at the listed level and below
// it must not narrow the list.
TEST_F(BalancingValves, OnlyTheChoicesAboveTheListedLevelNarrowIt)
{
    // The requests name no product kind and yet return the types of balancing valves, so these
    // cases also rely on the default kind of SChoiceRequest.
    struct Case {
        EChoiceLevel level;
        SChoiceRequest request;
        QStringList expected; // sorted
    };
    // In each case the choice at or below the listed level would change the result if it were
    // applied. For families, only BV_A20 has VERS_LF, so applying the version would lose FAM_B.
    // For body materials, BDY_CI belongs to a valve of FAM_B, so applying it would leave nothing.
    // BV_A20 names no material and adds no entry.
    const Case cases[] = {
        {EChoiceLevel::Type, {.type = "RVTYPE_FO", .family = "FAM_FO", .context = 1},
         {"RVTYPE_BV", "RVTYPE_FO", "RVTYPE_MV", "RVTYPE_RV"}},
        {EChoiceLevel::Family, {.type = "RVTYPE_BV", .family = "FAM_B", .version = "VERS_LF", .context = 1},
         {"FAM_A", "FAM_B"}},
        {EChoiceLevel::BodyMaterial, {.type = "RVTYPE_BV", .family = "FAM_A", .bodyMaterial = "BDY_CI", .context = 1},
         {"BDY_BR"}},
        {EChoiceLevel::Connect, {.type = "RVTYPE_BV", .family = "FAM_A", .connect = "CONN_F", .context = 1},
         {"CONN_T"}},
        {EChoiceLevel::Version, {.type = "RVTYPE_BV", .family = "FAM_A", .version = "VERS_STD", .context = 1},
         {"VERS_LF", "VERS_STD"}},
    };
    for (const Case& c : cases) {
        CSortedList list;
        m_DB.GetChoiceList(&list, c.level, c.request);
        EXPECT_EQ(Sorted(Items(list)), c.expected) << "level " << int(c.level);
    }
}

TEST_F(BalancingValves, VersionListsLeaveOutTheEmptyVersionOfBalancingValvesOnly)
{
    CSortedList versions;
    // RV_10 is among the products read here, but its empty version must not become an entry.
    m_DB.GetChoiceList(&versions, EChoiceLevel::Version, {.kind = EProductKind::BalancingValve, .context = 1});
    EXPECT_EQ(Sorted(Items(versions)), Sorted({"VERS_STD", "VERS_LF"}));
    CSortedList returnValves;
    // RV_10 is the only return valve of FAM_R and has the empty version, so there is no version to
    // offer.
    EXPECT_EQ(m_DB.GetTrvRVVersList(&returnValves, "FAM_R", "", 1, 0, INT_MAX), 0);
    CSortedList families;
    // FAM_A, FAM_B and FAM_FO have products in the same table but none that is a return valve, so
    // only FAM_R is left.
    EXPECT_EQ(m_DB.GetTrvRVFamilyList(&families, 1, 0, INT_MAX), 1);
    EXPECT_EQ(Items(families), QStringList{"FAM_R"});
}

TEST_F(BalancingValves, TypeListLeavesOutAskedTypesAndTypesWithoutProducts)
{
    struct Case {
        const char* name;
        int minSize;
        int maxSize;
        bool excludeFO;
        bool excludeMV;
        bool measuring;
        QStringList expected; // in list order
    };
    // RVTYPE_X is missing from the first case although X_15 has that type, because the valve lies
    // in OTHER_TAB. In the size range 3 to 3 only BV_A20 is left, and with it one type.
    const Case cases[] = {
        {"every type with products, by number", 0, INT_MAX, false, false, false, {"RVTYPE_BV", "RVTYPE_FO", "RVTYPE_MV", "RVTYPE_RV"}},
        {"both exclusions", 0, INT_MAX, true, true, false, {"RVTYPE_BV", "RVTYPE_RV"}},
        {"no product in the size range", 3, 3, false, false, false, {"RVTYPE_BV"}},
        {"measuring valves only", 0, INT_MAX, false, false, true, {"RVTYPE_BV", "RVTYPE_MV"}},
    };
    for (const Case& c : cases) {
        CSortedList list;
        m_DB.GetChoiceList(&list, EChoiceLevel::Type,
                           {.kind = EProductKind::BalancingValve,
                            .context = 1,
                            .minSize = c.minSize,
                            .maxSize = c.maxSize,
                            .measuringOnly = c.measuring,
                            .excludeFixedOrifice = c.excludeFO,
                            .excludeMeasuringValve = c.excludeMV});
        EXPECT_EQ(Items(list), c.expected) << c.name;
    }
    CSortedList list;
    m_DB.GetChoiceList(&list, EChoiceLevel::Type, {.kind = EProductKind::BalancingValve, .context = 1});
    // The listed types carry the numbers 1, 2, 5 and 6, which gives the keys 0, 1, 4 and 5. The
    // gap left by RVTYPE_X is not closed up.
    EXPECT_EQ(Keys(list), (QList<double>{0, 1, 4, 5})) << "key = type number - 1";

    IDPTR measuring = m_DB.Get("MEASVALV_TAB");
    // The table is taken out of ROOT_TABLE before it is deleted, so the root does not keep an
    // entry for an object that is gone.
    Tab("ROOT_TABLE")->Remove(measuring);
    ASSERT_TRUE(m_DB.DeleteObject(measuring, true));
    CSortedList none;
    // The request does not ask for measuring valves, and still the type list is empty once
    // MEASVALV_TAB is missing. The table is a precondition of this list.
    EXPECT_EQ(m_DB.GetChoiceList(&none, EChoiceLevel::Type, {.kind = EProductKind::BalancingValve, .context = 1}), 0);
    EXPECT_EQ(none.GetCount(), 0);
}

// The return-valve inserts' type lives in a type table of its own, which names their table.
TEST_F(BalancingValves, ReturnValveInsertsAreListedFromTheTableTheirTypeNames)
{
    // A second text is read on top of the fixture's catalogue, so the insert can use FAM_R, DN_10
    // and VC_1 from the first one.
    CatalogueText t;
    // The type entry sits outside RVTYPE_TAB and names RVINSERT_TAB as its second ID, so the
    // lookup has to find the type by ID and follow it to that table.
    t.Table("RVINSTYPE_TAB").Entry("RVTYPE_RV_INSERT", "RVINSTYPE_TAB", "Return insert", "1", "RVINSERT_TAB");
    t.Table("RVINSERT_TAB");
    Valve(t, "RVI_10", "RVTYPE_RV_INSERT", "FAM_R", "DN_10", {}, "RVINSERT_TAB");
    Read(t);
    // Both valves belong to FAM_R and have size DN 10. Only the type, and the table it leads to,
    // keeps them apart.
    const std::pair<const char*, QStringList> cases[] = {{"RVTYPE_RV_INSERT", {"RVI_10"}}, {"RVTYPE_RV", {"RV_10"}}};
    for (const auto& [type, expected] : cases) {
        CSortedList list;
        m_DB.GetBvList(&list, QString::fromLatin1(type), "", "", "", "", 1, 0, INT_MAX, 0, false);
        EXPECT_EQ(Items(list), expected) << type;
    }
}

TEST_F(BalancingValves, PressureClassListTakesTheNearestClassAtOrBelowEachProduct)
{
    CatalogueText t;
    // The number after the separator is the pressure limit in pascal: 1600000 is 16 bar. The four
    // valves have 16, 20, 25 and 5 bar.
    Valve(t, "PN_A", "RVTYPE_FO", "FAM_FO", "DN_20", {"CDB_HydroThing::Pmax=0\\1600000"});
    Valve(t, "PN_B", "RVTYPE_FO", "FAM_FO", "DN_25", {"CDB_HydroThing::Pmax=0\\2000000"});
    Valve(t, "PN_C", "RVTYPE_FO", "FAM_FO", "DN_32", {"CDB_HydroThing::Pmax=0\\2500000"});
    Valve(t, "PN_D", "RVTYPE_FO", "FAM_FO", "DN_40", {"CDB_HydroThing::Pmax=0\\500000"});
    Read(t);
    CSortedList list;
    // The lower size bound of 3 keeps out FO_15, which has size number 2. Of the four valves added
    // here, two fall to PN 16, one to PN 25 and one to no class, which makes two entries.
    EXPECT_EQ(m_DB.GetChoiceList(&list, EChoiceLevel::PN, {.kind = EProductKind::BalancingValve, .type = "RVTYPE_FO", .context = 1, .minSize = 3}), 2);
    EXPECT_EQ(Items(list), (QStringList{"PN_16", "PN_25"})) << "PN 20 lies between PN 16 and PN 25; 5 bar below PN 6";
    // The key of a pressure class is its pressure in pascal, so PN 16 gives 1600000.
    EXPECT_EQ(Keys(list), (QList<double>{1600000, 2500000}));
}

// The attribute lists' own rule: one entry per attribute, at the lowest masked key of its
// products; an equal key keeps the entry already there.
class AttributeKeys : public QueryCatalogue {
protected:
    void SetUp() override
    {
        QueryCatalogue::SetUp();
        CatalogueText t;
        t.Table("SHUTTYPE_TAB").Entry("SV_BALL", "SHUTTYPE_TAB", "Ball valve", "1").Table("SHUTOFF_TAB");
        // Two families of one number, so that their masked keys can be equal.
        t.Entry("FAM_P", "FAMILY_TAB", "P", "20").Entry("FAM_Q", "FAMILY_TAB", "Q", "20");
        // The valves agree in type, size and version, so family and priority alone tell their keys
        // apart. The byte arrays keep the text alive while Object reads the pointers.
        auto sv = [&t](const char* ID, const char* family, const char* priority) {
            const QByteArray f = QByteArray("CDB_Product::FamilyID=") + family;
            const QByteArray p = QByteArray("CDB_Product::PriorityLevel=") + priority;
            t.Object("CDB_ShutoffValve", ID, "SHUTOFF_TAB",
                     {"CDB_Product::TypeID=SV_BALL", f.constData(), p.constData(), "CDB_KelProduct::SizeID=DN_15",
                      "CDB_Product::VersionID=VERS_EMPTY"});
        };
        // The order of these three matters. SV_1 opens the entry of P, SV_2 brings Q in at the
        // same key, and SV_3 then lowers Q, at a moment when two entries share the old key.
        sv("SV_1", "FAM_P", "5");
        sv("SV_2", "FAM_Q", "5");
        sv("SV_3", "FAM_Q", "3");
        Read(t);
    }
    // The masked key of a product, against which the keys of the family list are checked. SV_1 and
    // SV_2 share one value because their families have the same number, 20, and both have priority
    // 5.
    double FamilyKey(const char* ID)
    {
        const CKelPSortKey::CKelPSKMask mask(0x21);
        return Get<CDB_Product>(ID)->GetSortKey(&mask);
    }
};

TEST_F(AttributeKeys, EachEntryOnceAtTheLowestKeyOfItsProducts)
{
    // These two assertions secure the premise of the test. If the keys did not compare this way,
    // the list could come out right without the shared key ever arising.
    ASSERT_LT(FamilyKey("SV_3"), FamilyKey("SV_2"));
    ASSERT_EQ(FamilyKey("SV_1"), FamilyKey("SV_2"));
    CSortedList list;
    EXPECT_EQ(m_DB.GetChoiceList(&list, EChoiceLevel::Family, {.kind = EProductKind::ShutOffValve, .context = 1}), 2);
    // Q first came at the key it shares with P; its lower key takes its own entry, not P's.
    EXPECT_EQ(Items(list), (QStringList{"FAM_Q", "FAM_P"}));
    // Q moved to the key of SV_3 while P kept that of SV_1. Had the wrong entry been lowered, the
    // keys would be the same but the order of the items reversed.
    EXPECT_EQ(Keys(list), (QList<double>{FamilyKey("SV_3"), FamilyKey("SV_1")}));

    // A second call on the same list only lowers keys.
    EXPECT_EQ(m_DB.GetChoiceList(&list, EChoiceLevel::Family, {.kind = EProductKind::ShutOffValve, .context = 1}), 2);
    EXPECT_EQ(Items(list), (QStringList{"FAM_Q", "FAM_P"}));

    CSortedList versions;
    EXPECT_EQ(m_DB.GetChoiceList(&versions, EChoiceLevel::Version, {.kind = EProductKind::ShutOffValve, .context = 1}), 0) << "the empty version is not listed";
    CSortedList types;
    EXPECT_EQ(m_DB.GetChoiceList(&types, EChoiceLevel::Type, {.kind = EProductKind::ShutOffValve, .context = 1}), 1);
    // The ball valve type has number 1, and the key is one less.
    EXPECT_EQ(Keys(types), QList<double>{0});
}

// Control valves of every kind's tables, a valve held by two tables, and the control properties
// that the requests test.
class ControlValves : public QueryCatalogue {
protected:
    // Fills one table for each sort of control valve. The valves in CTRLVALV_TAB mostly differ
    // from CV_A in one property that a request can test.
    void SetUp() override
    {
        QueryCatalogue::SetUp();
        CatalogueText t;
        // The globe type, number 4, is written before the ball type, number 2, so a list sorted by
        // number must reverse them.
        t.Table("CVTYPE_TAB").Entry("CVTYPE_GLOBE", "CVTYPE_TAB", "Globe", "4").Entry("CVTYPE_BALL", "CVTYPE_TAB", "Ball", "2");
        t.Entry("FAM_CV", "FAMILY_TAB", "CV", "30");
        // The three numbers are the valve function (0 two-way, 1 three-way), the property type,
        // and the control capability (0 on-off, 1 three-point, 2 proportional).
        t.CtrlProps("CP_2W", 0, 1, 2).CtrlProps("CP_3W", 1, 1, 2).CtrlProps("CP_ONOFF", 0, 1, 0);
        t.CtrlProps("CP_3PT", 0, 1, 1);
        for (const char* tab : {"CTRLVALV_TAB", "BALCTRLVALV_TAB", "TRVALV_TAB", "DPCBALCTRLVALV_TAB", "PICTRLVALV_TAB"})
            t.Table(tab);
        Cv(t, "CDB_ControlValve", "CV_A", "CTRLVALV_TAB", "CP_2W", "DN_15", {"CDB_Product::TypeID=CVTYPE_BALL"});
        Cv(t, "CDB_ControlValve", "CV_3W", "CTRLVALV_TAB", "CP_3W", "DN_20", {});
        Cv(t, "CDB_ControlValve", "CV_ONOFF", "CTRLVALV_TAB", "CP_ONOFF", "DN_25", {});
        Cv(t, "CDB_ControlValve", "CV_3PT", "CTRLVALV_TAB", "CP_3PT", "DN_25", {});
        Cv(t, "CDB_ControlValve", "CV_SET", "CTRLVALV_TAB", "CP_2W", "DN_32", {"CDB_Product::PartOfaSet=1"});
        // This valve is kept for the request with availability 1. With availability 0 it must not
        // appear.
        Cv(t, "CDB_ControlValve", "CV_SPECIAL", "CTRLVALV_TAB", "CP_2W", "DN_32", {"CDB_Thing::FreeInt1=100"});
        // With no control properties there is nothing for the requests to test, so this valve is
        // expected in none of the lists.
        Cv(t, "CDB_ControlValve", "CV_NOPROPS", "CTRLVALV_TAB", "NO_ID", "DN_32", {});
        Cv(t, "CDB_ControlValve", "CV_PN25", "CTRLVALV_TAB", "CP_2W", "DN_40", {"CDB_HydroThing::Pmax=d600000\\2500000"});
        Cv(t, "CDB_ControlValve", "BCV_A", "BALCTRLVALV_TAB", "CP_2W", "DN_15", {});
        Cv(t, "CDB_ThermostaticValve", "TRV_A", "TRVALV_TAB", "CP_2W", "DN_10", {});
        Cv(t, "CDB_DpCBCValve", "DPCBCV_A", "DPCBALCTRLVALV_TAB", "CP_2W", "DN_20", {});
        Cv(t, "CDB_PIControlValve", "PICV_A", "PICTRLVALV_TAB", "CP_2W", "DN_20", {});
        Read(t);
        // A combined valve that is also listed among the plain control valves.
        Tab("CTRLVALV_TAB")->Insert(m_DB.Get("BCV_A"), false);
    }
    // Writes one control valve of the given class. The extra keys follow the standard ones, so
    // CV_A can replace the globe type by the ball type.
    static void Cv(CatalogueText& t, const char* className, const char* ID, const char* table, const char* props,
                   const char* size, std::initializer_list<const char*> more)
    {
        QString keys = QStringLiteral("CDB_Product::TypeID=CVTYPE_GLOBE\nCDB_Product::FamilyID=FAM_CV\n"
                                      "CDB_Product::VersionID=VERS_STD\nCDB_KelProduct::ConnectID=CONN_T\n"
                                      "CDB_ControlValve::CtrlPropID=%1\nCDB_KelProduct::SizeID=%2\n")
                           .arg(QLatin1String(props), QLatin1String(size));
        for (const char* k : more)
            keys += QString::fromUtf8(k) + u'\n';
        t.Add(QStringLiteral("new:%1(%2)->%3\nInherited()\n{\n%4}\n}\n")
                  .arg(QLatin1String(className), QLatin1String(ID), QLatin1String(table), keys));
    }
};

TEST_F(ControlValves, TableNamesOfEveryKind)
{
    // The lists are compared in order, since the order is the one in which the tables are walked.
    // Kind 1 has to begin with BALCTRLVALV_TAB, which the test of stopping early relies on. The
    // kinds 8 and -1 lie outside the range and give no table.
    const std::pair<int, QStringList> kinds[] = {
        {0, {"CTRLVALV_TAB"}},
        {1, {"BALCTRLVALV_TAB", "TRVALV_TAB", "CTRLVALV_TAB", "DPCBALCTRLVALV_TAB"}},
        {2, {"PICTRLVALV_TAB"}},
        {3, {"BALCTRLVALV_TAB"}},
        {4, {"TRVALV_TAB"}},
        {5, {"CTRLVALV_TAB", "TRVALV_TAB"}},
        {6, {"BALCTRLVALV_TAB", "TRVALV_TAB"}},
        {7, {"DPCBALCTRLVALV_TAB"}},
        {8, {}},
        {-1, {}},
    };
    for (const auto& [kind, expected] : kinds) {
        // The vector already holds one entry and the comparison starts after it, so the names must
        // be appended to what the caller has.
        std::vector<QString> tables{"kept"};
        m_DB.GetCvTableNames(tables, kind);
        EXPECT_EQ(QStringList(tables.begin() + 1, tables.end()), expected) << "kind " << kind;
    }
}

TEST_F(ControlValves, CvListTestsTheRequestsAndListsAValveOfTwoTablesOnce)
{
    // The defaults leave the list open: function 3 accepts two-way and three-way valves, and
    // control type -1 accepts any capability.
    struct Case {
        const char* name;
        int kind = 0;
        bool stop = false;
        int function = 3;
        int ctrlType = -1;
        bool flag = false;
        int availability = 0;
        bool setOnly = false;
        const char* type = "";
        const char* pn = "";
        int minSize = 0;
        int maxSize = INT_MAX;
        QStringList expected;
    };
    // BCV_A belongs here through its second table. CV_SPECIAL and CV_NOPROPS are the two valves of
    // CTRLVALV_TAB that are missing.
    const QStringList plain{"CV_A", "CV_3W", "CV_ONOFF", "CV_3PT", "CV_SET", "CV_PN25", "BCV_A"};
    // Kind 1 finds BCV_A in two tables but lists it once, which gives nine entries. The
    // proportional request takes capabilities 1 and 2, so CV_3PT passes and CV_ONOFF does not. The
    // on-off request takes only capability 0 unless the flag relaxes it.
    const Case cases[] = {
        {.name = "kind 0", .expected = plain},
        {.name = "kind 1 walks four tables", .kind = 1, .expected = plain + QStringList{"TRV_A", "DPCBCV_A"}},
        {.name = "kind 1, stop at the first", .kind = 1, .stop = true, .expected = {"BCV_A"}},
        {.name = "kind 2", .kind = 2, .expected = {"PICV_A"}},
        {.name = "kind 8 has no tables", .kind = 8, .expected = QStringList()},
        {.name = "two-way valves", .function = 0, .expected = {"CV_A", "CV_ONOFF", "CV_3PT", "CV_SET", "CV_PN25", "BCV_A"}},
        {.name = "on-off", .ctrlType = 1, .expected = {"CV_ONOFF"}},
        {.name = "on-off, relaxed", .ctrlType = 1, .flag = true, .expected = plain},
        {.name = "proportional", .ctrlType = 0, .expected = {"CV_A", "CV_3W", "CV_3PT", "CV_SET", "CV_PN25", "BCV_A"}},
        {.name = "the special products", .availability = 1, .expected = {"CV_SPECIAL"}},
        {.name = "parts of a set", .setOnly = true, .expected = {"CV_SET"}},
        {.name = "type", .type = "CVTYPE_BALL", .expected = {"CV_A"}},
        {.name = "an unknown type refuses every valve", .type = "CVTYPE_NONE", .expected = QStringList()},
        {.name = "pressure class", .pn = "PN_25", .expected = {"CV_PN25"}},
        {.name = "sizes", .minSize = 2, .maxSize = 2, .expected = {"CV_A", "BCV_A"}},
    };
    for (const Case& c : cases) {
        CSortedList list;
        // The fixed 4 behind the pressure class narrows nothing: valves of property type 1 pass
        // here, and the network test gets types 1, 2 and 3 with the same value.
        const int n = m_DB.GetCvList(&list, c.kind, c.flag, c.stop, c.function, c.type, "", "", "", "", c.pn, 4,
                                     c.ctrlType, 1, c.minSize, c.maxSize, c.availability, 0, c.setOnly);
        EXPECT_EQ(n, c.expected.size()) << c.name;
        EXPECT_EQ(Sorted(Items(list)), Sorted(c.expected)) << c.name;
    }
    CSortedList named;
    m_DB.GetCvList(&named, 2, false, false, 3, "", "", "", "", "", "", 4, -1, 1, 0, INT_MAX, 0, 0, false);
    EXPECT_EQ(Texts(named), QStringList{Get<CDB_Product>("PICV_A")->GetName()}) << "the text is the name";
}

TEST_F(ControlValves, CvAttributeListsApplyTheRequestsFirst)
{
    CSortedList types;
    EXPECT_EQ(m_DB.GetChoiceList(&types, EChoiceLevel::Type, {.kind = EProductKind::ControlValve, .context = 1, .cvKind = 0}), 2);
    EXPECT_EQ(Items(types), (QStringList{"CVTYPE_BALL", "CVTYPE_GLOBE"}));
    EXPECT_EQ(Keys(types), (QList<double>{2, 4})) << "key = the type number itself";
    CSortedList globes;
    // CV_3W is the only three-way valve and it is a globe valve, so one type is left.
    EXPECT_EQ(m_DB.GetChoiceList(&globes, EChoiceLevel::Type, {.kind = EProductKind::ControlValve, .context = 1, .cvKind = 0, .valveFunction = 1}), 1) << "three-way valves";
    CSortedList families;
    EXPECT_EQ(m_DB.GetChoiceList(&families, EChoiceLevel::Family, {.kind = EProductKind::ControlValve, .context = 1, .cvKind = 2}), 1);
    CSortedList none;
    // The valves of this fixture have property type 1, so asking for type 3 refuses them before a
    // connection can be listed.
    EXPECT_EQ(m_DB.GetChoiceList(&none, EChoiceLevel::Connect, {.kind = EProductKind::ControlValve, .context = 1, .cvKind = 0, .ctrlPropType = 3}), 0) << "property type 3";
    CSortedList pressures;
    // Sizes 5 and 6 are DN 32 and DN 40, which leaves CV_SET and CV_PN25. Unlike the balancing
    // valves, where a product gives one class, a single control valve here enters each class up to
    // its own limit.
    EXPECT_EQ(m_DB.GetChoiceList(&pressures, EChoiceLevel::PN, {.kind = EProductKind::ControlValve, .context = 1, .minSize = 5, .maxSize = 6, .cvKind = 0}), 4)
        << "CV_PN25 adds PN 6 to PN 25";
}

TEST_F(ControlValves, ControlTypesComeProportionalThreePointOnOff)
{
    struct Case {
        const char* name;
        const char* type;
        bool flag;
        QStringList expected;
    };
    // The expected texts come from the same function that names the control types, so the test
    // does not depend on their wording.
    const QString proportional = CDB_ControlProperties::GetCtrlTypeStr(eCtrlTypeProportional, true);
    const QString threePoint = CDB_ControlProperties::GetCtrlTypeStr(eCtrlType3Point, true);
    const QString onOff = CDB_ControlProperties::GetCtrlTypeStr(eCtrlTypeOnOff, true);
    // CV_A is the only ball valve and has capability 2, which covers proportional and three-point
    // control. On-off is added for it only when the flag relaxes the request.
    const Case cases[] = {
        {"every valve", "", false, {proportional, threePoint, onOff}},
        {"ball valves: capability 2", "CVTYPE_BALL", false, {proportional, threePoint}},
        {"ball valves, relaxed on-off", "CVTYPE_BALL", true, {proportional, threePoint, onOff}},
    };
    for (const Case& c : cases) {
        CSortedList list;
        m_DB.GetCvCtrlTypeList(&list, 0, c.flag, 3, c.type, 4, 1, 0, INT_MAX);
        EXPECT_EQ(Texts(list), c.expected) << c.name;
        QList<qintptr> items;
        // The data pointer carries the control type as a number and points to no object, so it may
        // be converted back but never dereferenced.
        list.ForEach([&](const QString&, double, void* data) { items << reinterpret_cast<qintptr>(data); });
        EXPECT_EQ(items.size(), c.expected.size());
        if (c.expected.size() == 3) {
            // The keys 0, 1, 2 give the display order while the items give the enum values.
            // Three-point control is value 2 but stands second.
            EXPECT_EQ(items, (QList<qintptr>{0, 2, 1})) << "the item is the control type";
            EXPECT_EQ(Keys(list), (QList<double>{0, 1, 2}));
        }
    }
}

// In the network a valve positioned along its curve (control-property type 2 or 3) needs one.
TEST_F(QueryCatalogue, NetworkLeavesOutCurveValvesWithoutKvCurve)
{
    CatalogueText t;
    t.Table("CTRLVALV_TAB").CtrlProps("CP_T1", 0, 1, 2).CtrlProps("CP_T2", 0, 2, 2).CtrlProps("CP_T3", 0, 3, 2);
    // A characteristic without any curve points, as opposed to VC_KV with two. A valve naming it
    // has a characteristic but still no curve.
    t.ValveChar("VC_NONE");
    t.ValveChar("VC_KV", {"1\\0.5", "4\\2"});
    // Each row gives the valve's ID, control properties and characteristic. T1_NONE shows that
    // property type 1 needs no curve, and T3_NOCHAR covers a valve with no characteristic at all.
    const char* const valves[][3] = {{"T1_NONE", "CP_T1", "VC_NONE"}, {"T2_NONE", "CP_T2", "VC_NONE"},
                                     {"T3_NONE", "CP_T3", "VC_NONE"}, {"T2_KV", "CP_T2", "VC_KV"},
                                     {"T3_NOCHAR", "CP_T3", "NO_ID"}};
    for (const auto& v : valves) {
        const QByteArray props = QByteArray("CDB_ControlValve::CtrlPropID=") + v[1];
        const QByteArray charact = QByteArray("CDB_RegulatingValve::CharactID=") + v[2];
        t.Object("CDB_ControlValve", v[0], "CTRLVALV_TAB", {props.constData(), charact.constData(), "CDB_KelProduct::SizeID=DN_15"});
    }
    Read(t);
    // Makes sure the curve was really read. Without it T2_KV would drop out in context 3 for a
    // reason that has nothing to do with the rule under test.
    ASSERT_GT(Get<CDB_ValveCharacteristic>("VC_KV")->GetNumberOfCurves(), 0);
    // Context 1 is the comparison: the same five valves are all listed there, so what is missing
    // in context 3 is due to the network rule.
    for (int context : {1, 3}) {
        CSortedList list;
        m_DB.GetCvList(&list, 0, false, false, 3, "", "", "", "", "", "", 4, -1, context, 0, INT_MAX, 0, 0, false);
        // The expected IDs are written in alphabetical order, because only the actual list is
        // sorted before comparing.
        const QStringList expected = context == 3 ? QStringList{"T1_NONE", "T2_KV"}
                                                  : QStringList{"T1_NONE", "T2_KV", "T2_NONE", "T3_NOCHAR", "T3_NONE"};
        EXPECT_EQ(Sorted(Items(list)), expected) << "context " << context;
        CSortedList types;
        m_DB.GetChoiceList(&types, EChoiceLevel::Type, {.kind = EProductKind::ControlValve, .context = context, .cvKind = 0});
        EXPECT_EQ(types.GetCount(), 0) << "the valves name no type";
    }
}

TEST_F(QueryCatalogue, DpCLocationListOffersSupplyOnceWhenAnUpstreamControllerIsThere)
{
    m_Services.SetLocalizedString(23406, "return");
    m_Services.SetLocalizedString(23407, "supply");
    CatalogueText t;
    t.Table("DPCONTR_TAB");
    t.Object("CDB_DpController", "DPC_DOWN", "DPCONTR_TAB", {"CDB_DpController::DpCLoc=0"});
    Read(t);
    // The only controller has location 0, so there is no supply entry yet.
    CSortedList downstream;
    EXPECT_EQ(m_DB.GetDpCLocList(&downstream, 1), 1);
    EXPECT_EQ(Texts(downstream), QStringList{"return"});

    CatalogueText up;
    // The set bit bars DPC_UP1 from context 1, so the supply entry has to come from a later
    // controller.
    up.Object("CDB_DpController", "DPC_UP1", "DPCONTR_TAB", {"CDB_DpController::DpCLoc=1", "CDB_Thing::FreeInt2=1"});
    up.Object("CDB_DpController", "DPC_UP2", "DPCONTR_TAB", {"CDB_DpController::DpCLoc=1"});
    // A second usable upstream controller, which must not add another supply entry.
    up.Object("CDB_DpController", "DPC_UP3", "DPCONTR_TAB", {"CDB_DpController::DpCLoc=1"});
    Read(up);
    CSortedList list;
    EXPECT_EQ(m_DB.GetDpCLocList(&list, 1), 2);
    EXPECT_EQ(Texts(list), (QStringList{"return", "supply"}));
    EXPECT_EQ(Keys(list), (QList<double>{0, 1}));

    CSortedList fixed;
    // The texts are set before the list is asked for, as the expected entries are these two
    // strings. This list takes no context.
    m_Services.SetLocalizedString(21659, "branch");
    m_Services.SetLocalizedString(21660, "control valve");
    EXPECT_EQ(m_DB.GetDpCDpStabList(&fixed), 2);
    EXPECT_EQ(Texts(fixed), (QStringList{"branch", "control valve"}));
    EXPECT_EQ(m_DB.GetDpCMvLocList(nullptr), 0);
}

TEST_F(QueryCatalogue, DpCListsTakeTheLocationRequest)
{
    // The characteristic is created before the text is read, so that the ID given by both
    // controllers names an existing object.
    Create("CDB_DpCCharacteristic", "DPCC");
    CatalogueText t;
    t.Table("DPCTYPE_TAB").Entry("DPCTYPE_STD", "DPCTYPE_TAB", "Standard", "1").Entry("DPCTYPE_UP", "DPCTYPE_TAB", "Up", "2");
    t.Table("DPCONTR_TAB");
    t.Object("CDB_DpController", "DPC_DOWN", "DPCONTR_TAB",
             {"CDB_DpController::DpCLoc=0", "CDB_Product::TypeID=DPCTYPE_STD", "CDB_KelProduct::SizeID=DN_15",
              "CDB_DpController::CharactID=DPCC", "CDB_Product::VersionID=VERS_EMPTY"});
    t.Object("CDB_DpController", "DPC_UP", "DPCONTR_TAB",
             {"CDB_DpController::DpCLoc=1", "CDB_Product::TypeID=DPCTYPE_UP", "CDB_KelProduct::SizeID=DN_20",
              "CDB_DpController::CharactID=DPCC", "CDB_Product::VersionID=VERS_STD"});
    Read(t);
    // Location 0 takes the downstream controller, 1 the upstream one, and 2 both.
    const std::pair<int, QStringList> requests[] = {{0, {"DPC_DOWN"}}, {1, {"DPC_UP"}}, {2, {"DPC_DOWN", "DPC_UP"}}};
    for (const auto& [location, expected] : requests) {
        CSortedList products;
        m_DB.GetDpCList(&products, location, "", "", "", "", "", "", 1, 0, INT_MAX, 0);
        EXPECT_EQ(Sorted(Items(products)), expected) << "location " << location;
        CSortedList types;
        m_DB.GetChoiceList(&types, EChoiceLevel::Type, {.kind = EProductKind::DpController, .context = 1, .dpcLocation = location});
        // Each controller has a type of its own, so the number of types must equal the number of
        // products that pass the location request.
        EXPECT_EQ(types.GetCount(), expected.size()) << "location " << location;
    }
    CSortedList versions;
    // No location is named in this request and both controllers contribute, so the default does
    // not narrow the list. VERS_EMPTY is offered here, unlike in the lists of balancing and
    // shut-off valves.
    m_DB.GetChoiceList(&versions, EChoiceLevel::Version, {.kind = EProductKind::DpController, .context = 1});
    EXPECT_EQ(Sorted(Items(versions)), (QStringList{"VERS_EMPTY", "VERS_STD"})) << "listed like any other version";
}

TEST_F(QueryCatalogue, ThermostaticFamiliesFollowTheFamilysTypeAndTypesSwitchTables)
{
    Create("CDB_ThermoCharacteristic", "TC");
    CatalogueText t;
    t.Table("TRVTYPE_TAB").Entry("TRVTYPE_P", "TRVTYPE_TAB", "Presetting", "1");
    // The second ID names the table that holds the products of this type, so a request for the
    // type leaves TRVALV_TAB.
    t.Entry("TRVTYPE_OWN", "TRVTYPE_TAB", "Own table", "2", "TRV_OWN_TAB");
    t.Entry("FAM_T1", "FAMILY_TAB", "T1", "40", "TRVTYPE_P").Entry("FAM_T2", "FAMILY_TAB", "T2", "41", "TRVTYPE_OWN");
    t.Table("TRVALV_TAB").Table("TRV_OWN_TAB");
    // The product's own type does not decide the family list.
    t.Object("CDB_ThermostaticValve", "TRV_1", "TRVALV_TAB",
             {"CDB_Product::FamilyID=FAM_T1", "CDB_Product::TypeID=TRVTYPE_OWN", "CDB_KelProduct::SizeID=DN_15",
              "CDB_ThermostaticValve::ThermoCharID=TC"});
    t.Object("CDB_ThermostaticValve", "TRV_2", "TRV_OWN_TAB",
             {"CDB_Product::FamilyID=FAM_T2", "CDB_Product::TypeID=TRVTYPE_OWN", "CDB_KelProduct::SizeID=DN_15",
              "CDB_ThermostaticValve::ThermoCharID=TC"});
    Read(t);
    CSortedList families;
    // TRV_1 itself has type TRVTYPE_OWN, but its family FAM_T1 has TRVTYPE_P. Finding the family
    // under TRVTYPE_P shows that the family's type is the one compared.
    m_DB.GetTrvFamilyList(&families, "TRVTYPE_P", 1, 0, INT_MAX);
    EXPECT_EQ(Items(families), QStringList{"FAM_T1"});
    CSortedList products;
    // TRV_1 has the requested type too, but it lies in TRVALV_TAB, which is not read once the type
    // has switched the table.
    m_DB.GetTrvList(&products, "TRVTYPE_OWN", "", "", "", "", 1, 0, INT_MAX, 0);
    EXPECT_EQ(Items(products), QStringList{"TRV_2"});
    EXPECT_EQ(Texts(products), QStringList{"TC"});
    CSortedList all;
    // Without a type only TRVALV_TAB is read, so TRV_2 is missing even though no filter refuses
    // it.
    m_DB.GetTrvList(&all, "", "", "", "", "", 1, 0, INT_MAX, 0);
    EXPECT_EQ(Items(all), QStringList{"TRV_1"});
}

TEST_F(QueryCatalogue, ExclusionByContextAndTheMeasuringValveTable)
{
    CatalogueText t;
    t.Table("REGVALV_TAB");
    // The values are read as binary digits: context n is barred by the n-th digit from the right.
    // Read as decimal, 10 would be 1010 in binary and would set a fourth bit as well.
    for (const char* bits : {"0", "1", "10", "100", "111"}) {
        const QByteArray key = QByteArray("CDB_Thing::FreeInt2=") + bits;
        t.Object("CDB_KelProduct", (QByteArray("P_") + bits).constData(), "REGVALV_TAB", {key.constData()});
    }
    // The first entry has an empty version and so accepts any version of FAM_A. The second accepts
    // FAM_B only with VERS_STD.
    t.Table("MV_TAB").Entry("MV_ANY_VERSION", "MV_TAB", "", "FAM_A").Entry("MV_STD", "MV_TAB", "VERS_STD", "FAM_B");
    Read(t);
    // The position in each array is the context. Contexts 0 and 4 have no bit of their own, so
    // even P_111 is not excluded there.
    const std::pair<const char*, std::array<bool, 5>> products[] = {
        // excluded in contexts 0 to 4
        {"P_0", {false, false, false, false, false}},   {"P_1", {false, true, false, false, false}},
        {"P_10", {false, false, true, false, false}},   {"P_100", {false, false, false, true, false}},
        {"P_111", {false, true, true, true, false}},
    };
    for (const auto& [ID, excluded] : products)
        for (int context = 0; context < 5; ++context)
            EXPECT_EQ(m_DB.IsProductExcluded(Get<CDB_Thing>(ID), context), excluded[context]) << ID << " context " << context;
    EXPECT_FALSE(m_DB.IsProductExcluded(nullptr, 1));

    CTable* pTab = Tab("MV_TAB");
    // An empty family in the question restricts nothing, so VERS_LF passes through the entry that
    // accepts any version. An unknown family fails with or without a version.
    const std::tuple<const char*, const char*, bool> measuring[] = {
        {"FAM_A", "VERS_LF", true}, {"FAM_B", "VERS_STD", true}, {"FAM_B", "VERS_LF", false},
        {"FAM_C", "VERS_STD", false}, {"", "VERS_LF", true},      {"FAM_C", "", false},
    };
    for (const auto& [family, version, expected] : measuring)
        EXPECT_EQ(m_DB.IsMeasuringValve(family, version, pTab), expected) << family << '/' << version;
    // Without the table argument the lookup turns to MEASVALV_TAB, which this catalogue lacks. The
    // same question put to MV_TAB would be answered with true.
    EXPECT_FALSE(m_DB.IsMeasuringValve("FAM_A", "VERS_STD")) << "no MEASVALV_TAB";
}

TEST_F(QueryCatalogue, BadCatalogueInputGivesEmptyOrPartialListsWithoutFailing)
{
    CSortedList list;
    // The type tables and product tables have not been read yet, so these four calls must return 0
    // and not fail.
    EXPECT_EQ(m_DB.GetChoiceList(&list, EChoiceLevel::Type, {.kind = EProductKind::Separator, .context = 1}), 0) << "no tables";
    EXPECT_EQ(m_DB.GetTrvList(&list, "", "", "", "", "", 1, 0, INT_MAX, 0), 0);
    EXPECT_EQ(m_DB.GetCvList(&list, 1, false, false, 3, "", "", "", "", "", "", 4, -1, 1, 0, INT_MAX, 0, 0, false), 0);
    EXPECT_EQ(m_DB.GetChoiceList(&list, EChoiceLevel::PN, {.kind = EProductKind::ShutOffValve, .context = 1}), 0);

    CatalogueText t;
    t.Table("SHUTTYPE_TAB").Entry("SV_ODD", "SHUTTYPE_TAB", "Odd", "abc").Table("SHUTOFF_TAB");
    t.ValveChar("VC_1");
    // The family ID names no entry. The valve can therefore add nothing to the family list, but it
    // stays a valid product and is counted in the last check.
    t.Object("CDB_ShutoffValve", "SV_LOST", "SHUTOFF_TAB",
             {"CDB_Product::TypeID=SV_ODD", "CDB_Product::FamilyID=FAM_MISSING", "CDB_KelProduct::SizeID=DN_15",
              "CDB_ShutoffValve::ValveCurveID=VC_1"});
    // A valve placed in the type table. It must not show up as a type, so the type list keeps its
    // single entry.
    t.Object("CDB_RegulatingValve", "NOT_IN_ITS_TABLE", "SHUTTYPE_TAB", {"CDB_Product::TypeID=SV_ODD"});
    Read(t);
    CSortedList types;
    EXPECT_EQ(m_DB.GetChoiceList(&types, EChoiceLevel::Type, {.kind = EProductKind::ShutOffValve, .context = 1}), 1);
    // The first ID "abc" counts as type number 0, and the key is the number less one.
    EXPECT_EQ(Keys(types), QList<double>{-1}) << "a first ID that is no number counts as 0";
    CSortedList families;
    EXPECT_EQ(m_DB.GetChoiceList(&families, EChoiceLevel::Family, {.kind = EProductKind::ShutOffValve, .context = 1}), 0) << "the family entry is missing";
    CSortedList products;
    EXPECT_EQ(m_DB.GetSvList(&products, "", "", "", "", "", 1, 0, INT_MAX, 0), 1);
}

// The best product of one characteristic: P offered to a list holding E, with or without a
// reference product R whose version and connection the choice prefers.
class BestProduct : public QueryCatalogue {
protected:
    // Twelve valves cover each combination of two versions, two connections and three priorities.
    // Three more each differ from one of them in a single respect or, for EQUAL, in the ID alone.
    void SetUp() override
    {
        QueryCatalogue::SetUp();
        CatalogueText t;
        t.ValveChar("VC_1");
        t.ValveChar("VC_2");
        t.Table("REGVALV_TAB");
        for (const char* version : {"VERS_STD", "VERS_LF"})
            for (const char* connect : {"CONN_T", "CONN_F"})
                for (const char* priority : {"1", "5", "9"})
                    Valve(t, Name(version, connect, priority), version, connect, priority, "DN_15");
        Valve(t, "OTHER_SIZE", "VERS_STD", "CONN_T", "1", "DN_10");
        Valve(t, "EQUAL", "VERS_STD", "CONN_T", "5", "DN_15");
        Valve(t, "OTHER_CHAR", "VERS_STD", "CONN_T", "1", "DN_15", "VC_2");
        Read(t);
    }
    // Builds an ID such as VERS_STD_CONN_T_5 and returns a pointer that stays valid. The static
    // map owns the bytes, its nodes do not move when others are added, and emplace returns the
    // existing entry for a repeated key.
    static const char* Name(const char* version, const char* connect, const char* priority)
    {
        static std::map<QByteArray, QByteArray> names;
        const QByteArray key = QByteArray(version) + '_' + connect + '_' + priority;
        return names.emplace(key, key).first->second.constData();
    }
    static void Valve(CatalogueText& t, const char* ID, const char* version, const char* connect, const char* priority,
                      const char* size, const char* charact = "VC_1")
    {
        const QByteArray keys[] = {QByteArray("CDB_Product::VersionID=") + version,
                                   QByteArray("CDB_KelProduct::ConnectID=") + connect,
                                   QByteArray("CDB_Product::PriorityLevel=") + priority,
                                   QByteArray("CDB_KelProduct::SizeID=") + size,
                                   QByteArray("CDB_RegulatingValve::CharactID=") + charact};
        t.Object("CDB_RegulatingValve", ID, "REGVALV_TAB",
                 {keys[0].constData(), keys[1].constData(), keys[2].constData(), keys[3].constData(), keys[4].constData()});
    }
    CDB_Product* P(const char* ID) { return Get<CDB_Product>(ID); }
    // Offers p to a list holding e; the result and whether e is still listed.
    std::pair<bool, bool> Offer(const char* p, const char* e, const char* reference, bool sameSize = false)
    {
        CSortedList list;
        // E is entered under its full sort key. The cast to CData settles which base address goes
        // into the untyped data pointer, because code reading it back must cast to that same type.
        list.Add("e", P(e)->GetSortKey(), static_cast<CData*>(P(e)));
        const bool result = m_DB.CheckBestProductInList(&list, P(p), reference ? P(reference) : nullptr, sameSize);
        // An empty list afterwards means that E was removed. P is not entered by the check itself,
        // so a caller has to add it when the result is true.
        return {result, list.GetCount() == 1};
    }
};

TEST_F(BestProduct, ReferenceTableDecides)
{
    // The three possible results: E stays listed, the lower sort key decides, or P replaces E
    // whatever the keys are.
    enum Outcome { Stays, KeyDecides, Replaces };
    // By (P matches R's version, P matches R's connection, E matches R's version, E matches
    // R's connection); R is VERS_STD with CONN_T.
    const Outcome table[16] = {Stays,    Stays, KeyDecides, Stays,      Stays,    Stays,    KeyDecides, KeyDecides,
                               Replaces, Stays, KeyDecides, KeyDecides, Replaces, Replaces, Replaces,   KeyDecides};
    auto version = [](bool match) { return match ? "VERS_STD" : "VERS_LF"; };
    auto connect = [](bool match) { return match ? "CONN_T" : "CONN_F"; };
    // The reference is one of the twelve valves. In rows 12 to 15 P matches it in version and
    // connection and is the very same product.
    const char* reference = Name("VERS_STD", "CONN_T", "5");
    for (int row = 0; row < 16; ++row) {
        // The row number holds the four matches as bits, P's version being the highest. Row 9 is
        // 1001: P matches only the version and E only the connection, and E stays.
        const bool pv = row & 8, pc = row & 4, ev = row & 2, ec = row & 1;
        const char* p = Name(version(pv), connect(pc), "5");
        // E once with a lower and once with a higher priority number than P's.
        for (const char* priority : {"1", "9"}) {
            const char* e = Name(version(ev), connect(ec), priority);
            // Taken from the real keys and not assumed from the priority, so the expectation holds
            // even where version or connection also enters the key.
            const bool eLower = P(e)->GetSortKey() < P(p)->GetSortKey();
            const bool expected = table[row] == Replaces || (table[row] == KeyDecides && !eLower);
            const auto [result, eStays] = Offer(p, e, reference);
            EXPECT_EQ(result, expected) << "row " << row << ", E priority " << priority;
            // The result and the list must agree: E leaves the list exactly when P is accepted.
            EXPECT_EQ(eStays, !expected) << "row " << row << ", E priority " << priority;
        }
    }
}

TEST_F(BestProduct, WithoutReferenceTheLowerKeyWinsAndAnEqualKeyReplaces)
{
    const char* p = Name("VERS_STD", "CONN_T", "5");
    // The premise for the equal-key case: EQUAL repeats the properties of P under another ID.
    ASSERT_EQ(P("EQUAL")->GetSortKey(), P(p)->GetSortKey());
    const std::tuple<const char*, bool, const char*> cases[] = {
        {Name("VERS_STD", "CONN_T", "1"), false, "E with the lower key stays"},
        {"EQUAL", true, "an equal key replaces E"},
        {Name("VERS_STD", "CONN_T", "9"), true, "E with the higher key is replaced"},
        {"OTHER_CHAR", true, "another characteristic is no rival"},
    };
    for (const auto& [e, expected, name] : cases) {
        const auto [result, eStays] = Offer(p, e, nullptr);
        EXPECT_EQ(result, expected) << name;
        // OTHER_CHAR is the one case where P is accepted and E stays too, because products with
        // different characteristics do not compete.
        EXPECT_EQ(eStays, !expected || QByteArray(e) == "OTHER_CHAR") << name;
    }
    // Same size only: a rival of another size is passed over.
    ASSERT_LT(P("OTHER_SIZE")->GetSortKey(), P(Name("VERS_STD", "CONN_T", "9"))->GetSortKey());
    EXPECT_TRUE(Offer(Name("VERS_STD", "CONN_T", "9"), "OTHER_SIZE", nullptr, true).first);
    EXPECT_FALSE(Offer(Name("VERS_STD", "CONN_T", "9"), "OTHER_SIZE", nullptr, false).first);
    // Without a list there is no rival, so the answer is true, even when the product is null as
    // well.
    EXPECT_TRUE(m_DB.CheckBestProductInList(nullptr, P(p), nullptr, false));
    EXPECT_TRUE(m_DB.CheckBestProductInList(nullptr, nullptr, nullptr, false));
}

TEST_F(BestProduct, SizeRangeOfAList)
{
    // An entry that is no size. If the outputs still point to it after a call, the call has left
    // them untouched.
    auto* sentinel = Get<CDB_StringID>("PN_6");
    CDB_StringID* pLow = sentinel;
    CDB_StringID* pHigh = sentinel;
    CSortedList empty;
    EXPECT_FALSE(m_DB.GetDNRangeOfList(&empty, pLow, pHigh));
    EXPECT_EQ(pLow, sentinel);
    EXPECT_FALSE(m_DB.GetDNRangeOfList(nullptr, pLow, pHigh));

    CSortedList one;
    // Version VERS_LF in size number 2 gives six valves that are all DN 15, so the list is long
    // but has only one size.
    m_DB.GetBvList(&one, "", "", "", "", "VERS_LF", 1, 2, 2, 0, false);
    ASSERT_GT(one.GetCount(), 1);
    // False means that the list does not span two sizes. The outputs are set all the same, both to
    // DN 15, so false does not mean that they are unchanged.
    EXPECT_FALSE(m_DB.GetDNRangeOfList(&one, pLow, pHigh));
    EXPECT_EQ(pLow, Get<CDB_StringID>("DN_15"));
    EXPECT_EQ(pHigh, Get<CDB_StringID>("DN_15"));

    CSortedList two;
    // With no filter the list also holds OTHER_SIZE, whose DN 10 becomes the lower end of the
    // range.
    m_DB.GetBvList(&two, "", "", "", "", "", 1, 0, INT_MAX, 0, false);
    EXPECT_TRUE(m_DB.GetDNRangeOfList(&two, pLow, pHigh));
    EXPECT_EQ(pLow, Get<CDB_StringID>("DN_10"));
    EXPECT_EQ(pHigh, Get<CDB_StringID>("DN_15"));
}

} // namespace
