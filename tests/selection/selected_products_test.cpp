// Suggested products: their flags and copies, and the ordered maps of the product list.

#include "selection/selectedproducts.h"

#include "catalogue/product.h"
#include "selection_support.h"

#include <vector>

namespace {
// A list whose maps and cursor the tests reach.
class TestList : public CSelectedProductList {
public:
    using CSelectedProductList::CSelectedProductList;
    using CSelectedProductList::m_mapSelected;
    using CSelectedProductList::m_mapSelectedTemp;
};

// A suggestion that counts its destructions.
class CountedSuggestion : public CSelectedValve {
public:
    explicit CountedSuggestion(int& destroyed) : m_rDestroyed(destroyed) {}
    ~CountedSuggestion() override { ++m_rDestroyed; }

private:
    int& m_rDestroyed;
};

// Products of DN 25 (size 4), type 2, thread (1), bronze (1), standard version (1).
class ProductList : public PipeSuggestion {
protected:
    void SetUp() override
    {
        PipeSuggestion::SetUp();
        CatalogueText t;
        t.Table("TYPE_TAB").Entry("CVTYPE_GLOBE", "TYPE_TAB", "Globe", "2").Entry("CVTYPE_BALL", "TYPE_TAB", "Ball", "3");
        t.Table("PRODUCT_TAB");
        t.ValveChar("VC_25", {"0\\0", "4\\2.5"});
        const char* common[] = {"CDB_Product::TypeID=CVTYPE_GLOBE", "CDB_KelProduct::SizeID=DN_25",
                                "CDB_KelProduct::ConnectID=CONN_T", "CDB_KelProduct::BodyMaterialID=BDY_BR",
                                "CDB_Product::VersionID=VERS_STD"};
        auto object = [&](const char* cls, const char* ID, const char* extra) {
            if (extra)
                t.Object(cls, ID, "PRODUCT_TAB", {common[0], common[1], common[2], common[3], common[4], extra});
            else
                t.Object(cls, ID, "PRODUCT_TAB", {common[0], common[1], common[2], common[3], common[4]});
        };
        object("CDB_ControlValve", "CV_4000", "CDB_ControlValve::Kvs=4000");
        object("CDB_ControlValve", "CV_16", "CDB_ControlValve::Kvs=1.6");
        object("CDB_RegulatingValve", "BV_25", "CDB_RegulatingValve::CharactID=VC_25");
        object("CDB_KelProduct", "KP_25", nullptr);
        t.Object("CDB_KelProduct", "KP_BALL", "PRODUCT_TAB",
                 {"CDB_Product::TypeID=CVTYPE_BALL", common[1], common[2], common[3], common[4]});
        Read(t);
    }
    CDB_KelProduct* Product(const char* ID) { return Get<CDB_KelProduct>(ID); }
    // A new suggestion as every run makes it: the product and flag 0x0020.
    static CSelectedValve* Suggest(CDB_KelProduct* product, bool bestPriority = false)
    {
        auto* s = new CSelectedValve;
        s->Init(product->GetIDPtr());
        s->SetFlag(CSelectedBase::eNotBestPriority, !bestPriority);
        return s;
    }
};

// Key fields, high to low: size 4 (5 bits) | P (1 bit) | 10 Kv (15 bits, when there is a Kv) |
// inverted type 13 (4 bits), connection 62 (6), body material 14 (4), version 62 (6) = 916414.
TEST_F(ProductList, InsertSortedKeyHoldsSizePriorityKvAndTheInvertedComponents)
{
    struct Case {
        const char* name;
        const char* product;
        bool bestPriority;
        double key;
    } cases[] = {
        {"Kvs 4000 capped at 32767", "CV_4000", true, double(((((4ull + 32) << 15) + 32767) << 20) + 916414)},
        {"flag 0x0020 set: P is 0", "CV_4000", false, double((((4ull << 15) + 32767) << 20) + 916414)},
        {"Kvs 1.6", "CV_16", true, double(((((4ull + 32) << 15) + 16) << 20) + 916414)},
        {"largest Kv of the characteristic", "BV_25", true, double(((((4ull + 32) << 15) + 25) << 20) + 916414)},
        {"no Kv: no Kv field", "KP_25", true, double(((4ull + 32) << 20) + 916414)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestList list(&m_Water);
        CSelectedValve* s = Suggest(Product(c.product), c.bestPriority);
        ASSERT_TRUE(list.InsertSorted(list.m_mapSelected, Product(c.product), s));
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(list.m_mapSelected.begin()->first, c.key);
        EXPECT_EQ(list.m_mapSelected.begin()->second, s);
    }
    // The cap keeps the size and P bits: uncapped, 40000 would have made them 37.
    TestList list(&m_Water);
    list.InsertSorted(list.m_mapSelected, Product("CV_4000"), Suggest(Product("CV_4000"), true));
    EXPECT_EQ(quint64(list.m_mapSelected.begin()->first) >> 35, 36u);

    CSelectedValve orphan;
    EXPECT_FALSE(list.InsertSorted(list.m_mapSelected, nullptr, &orphan));
    EXPECT_FALSE(list.InsertSorted(list.m_mapSelected, Product("KP_25"), nullptr));
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(ProductList, FinalMapListsBestPriorityFirstThenByKvAndType)
{
    struct Entry {
        const char* product;
        bool bestPriority;
    };
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        std::vector<int> order; // indices into entries
    } cases[] = {
        // Type 2 (inverted higher) before type 3; equal keys in insertion order.
        {"without Kv", {{"KP_25", false}, {"KP_BALL", true}, {"KP_25", true}, {"KP_25", true}}, {2, 3, 1, 0}},
        {"with Kv", {{"CV_16", true}, {"CV_4000", false}, {"BV_25", true}}, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestList list(&m_Water);
        std::vector<CSelectedBase*> made;
        for (const Entry& e : c.entries) {
            made.push_back(Suggest(Product(e.product), e.bestPriority));
            list.InsertSorted(list.m_mapSelectedTemp, Product(e.product), made.back());
        }
        // The last ranking pass moves every one into the final map.
        for (const auto& [key, s] : list.m_mapSelectedTemp)
            list.InsertSorted(list.m_mapSelected, Get<CDB_KelProduct>(s->GetIDPtr().ID.toLatin1().constData()), s);
        list.m_mapSelectedTemp.clear();
        std::vector<CSelectedBase*> got, want;
        for (const auto& [key, s] : list.m_mapSelected)
            got.push_back(s);
        for (int i : c.order)
            want.push_back(made[size_t(i)]);
        EXPECT_EQ(got, want);
    }
}

TEST(SelectedBase, FlagsAndTheirReasonCodes)
{
    CSelectedValve s;
    int out = 99;
    s.SetFlag(0x0002, true, 3);
    s.SetFlag(0x0020, true);
    s.SetFlag(0x10000, true);
    EXPECT_EQ(s.GetFlags(), 0x10022u);
    EXPECT_TRUE(s.IsFlagSet(0x0002, &out));
    EXPECT_EQ(out, 3);

    // Set without a value: the output stays as it was.
    out = 99;
    EXPECT_TRUE(s.IsFlagSet(0x0020, &out));
    EXPECT_EQ(out, 99);
    EXPECT_EQ(s.GetFlagValue(0x0020), -1);
    EXPECT_FALSE(s.IsFlagSet(0x0004, &out));

    // Clearing with a value erases the code; only the named bits go, 0x10000 included.
    s.SetFlag(0x0002, false, 5);
    EXPECT_FALSE(s.IsFlagSet(0x0002));
    EXPECT_EQ(s.GetFlagValue(0x0002), -1);
    s.SetFlag(0x0020, false);
    EXPECT_EQ(s.GetFlags(), 0x10000u);

    // Clearing without a value keeps the code; clearing an absent entry is no error.
    s.SetFlag(0x0008, true, 1);
    s.SetFlag(0x0008, false);
    EXPECT_EQ(s.GetFlagValue(0x0008), 1);
    s.SetFlag(0x0400, false, 2);
    EXPECT_EQ(s.GetFlags(), 0x10000u);
    EXPECT_EQ(CSelectedBase::kErrorMask, 0x0008u | 0x0010u | 0x0040u | 0x0400u | 0x0800u | 0x1000u);
}

TEST(SelectedBase, CopyFromReducesTheMaskAndLeavesTheFlagValues)
{
    CSelectedValve from;
    IDPTR product;
    product.SetID(QStringLiteral("BV_25"));
    from.Init(product);
    from.SetDp(3000);
    from.SetQ(0.001);
    from.SetFlag(0x0001, true);
    from.SetFlag(0x0020, true, 7);
    from.SetDpSignal(1);
    from.SetDpQuarterOpen(2);
    from.SetDpHalfOpen(3);
    from.SetDpFullOpen(4);
    from.SetSetting(5);
    from.SetDistance(6);
    from.SetValue1(7);
    from.SetValue2(8);
    from.SetValue3(9);

    CSelectedValve copy;
    copy.CopyFrom(&from);
    EXPECT_EQ(copy.GetIDPtr().ID, QStringLiteral("BV_25"));
    EXPECT_EQ(copy.GetFlags(), 0x0001u);
    EXPECT_EQ(copy.GetFlagValue(0x0020), -1);
    EXPECT_EQ(copy.GetDp(), 3000);
    EXPECT_EQ(copy.GetQ(), 0.001);
    const std::vector<double> values = {copy.GetDpSignal(), copy.GetDpQuarterOpen(), copy.GetDpHalfOpen(),
                                        copy.GetDpFullOpen(), copy.GetSetting(),      copy.GetDistance(),
                                        copy.GetValue1(),     copy.GetValue2(),       copy.GetValue3()};
    EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // From a suggestion without valve values, or without flags; null changes nothing.
    CSelectedSeparator plain;
    plain.SetDp(10);
    copy.CopyFrom(&plain);
    EXPECT_EQ(copy.GetFlags(), 0u);
    EXPECT_EQ(copy.GetDp(), 10);
    EXPECT_EQ(copy.GetSetting(), 5);
    copy.CopyFrom(nullptr);
    EXPECT_EQ(copy.GetDp(), 10);
    CSelectedSeparator separator;
    separator.CopyFrom(&from);
    EXPECT_EQ(separator.GetFlags(), 0x0001u);
    EXPECT_EQ(separator.GetDp(), 3000);
}

// The temporary map refers to the suggestions of the final map: each is destroyed once.
TEST_F(ProductList, CleanDestroysEachSuggestionOnce)
{
    int destroyed = 0;
    {
        TestList list(&m_Water);
        for (int round = 0; round < 2; ++round) {
            destroyed = 0;
            for (const char* ID : {"CV_16", "BV_25", "KP_25"}) {
                auto* s = new CountedSuggestion(destroyed);
                s->Init(Product(ID)->GetIDPtr());
                list.InsertSorted(list.m_mapSelected, Product(ID), s);
                list.InsertSorted(list.m_mapSelectedTemp, Product(ID), s);
            }
            ASSERT_EQ(list.GetCount(), 3);
            if (round == 0) {
                list.Clean();
            } else {
                // A pipe run cleans the whole list through the virtual Clean.
                CTable* series = AddSeries("STEEL");
                AddPipe(series, "ST_25", "DN_25", 0.0273);
                EXPECT_EQ(list.SelectPipes(series, nullptr, 1.0 / 3600), 1);
            }
            EXPECT_EQ(destroyed, 3);
            EXPECT_EQ(list.GetCount(), 0);
            EXPECT_TRUE(list.m_mapSelectedTemp.empty());
        }
        destroyed = 0;
        list.InsertSorted(list.m_mapSelected, Product("KP_25"), new CountedSuggestion(destroyed));
    }
    EXPECT_EQ(destroyed, 1) << "the destructor destroys what is left";
}
} // namespace
