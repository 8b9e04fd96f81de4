#include "catalogue/sortkey.h"
#include "catalogue_support.h"

namespace {
using Mask = CProductSortKey::CPSKMask;
using KelMask = CKelPSortKey::CKelPSKMask;

class SortKeys : public ProductCatalogue {
protected:
    // A lookup entry with the given ID1, kept for the test.
    const CDB_StringID* Entry(const QString& id1)
    {
        IDPTR ref;
        db.CreateObject(ref, QStringLiteral("CDB_StringID"), QString());
        auto* p = static_cast<CDB_StringID*>(ref.MP);
        p->SetID1(id1);
        return p;
    }
    const CDB_StringID* N(int v) { return Entry(QString::number(v)); }
};
} // namespace

TEST_F(SortKeys, FixedPackingOfTheProductKey)
{
    // type 3, priority 2, PN 10, family 7.
    CProductSortKey key(N(3), N(7), Entry(QStringLiteral("1000000")), 2);
    const Mask full;
    EXPECT_EQ(key.GetSortKey(&full), 3 * 65536.0 + 2 * 4096.0 + 10 * 256.0 + 7);
    EXPECT_EQ(key.GetSortKey(nullptr), 0.0);
    const Mask familyOnly(0x1);
    EXPECT_EQ(key.GetSortKey(&familyOnly), 7.0);
    const Mask familyAndType(0x9);
    EXPECT_EQ(key.GetSortKey(&familyAndType), 3 * 65536.0 + 7);

    // PN 16 is byte 16, beyond the 4 bits of the fixed packing.
    CProductSortKey pn16(N(3), N(7), Entry(QStringLiteral("1600000")), 2);
    CProductSortKey noPN(N(3), N(7), nullptr, 2);
    EXPECT_EQ(pn16.GetSortKey(&full), noPN.GetSortKey(&full));
    EXPECT_EQ(pn16.GetByte(1), 16);

    // Unreadable texts count as 0: a PN with a unit, a type that is no whole integer.
    CProductSortKey odd(Entry(QStringLiteral("3a")), N(7), Entry(QStringLiteral("1000000Pa")), 65535);
    EXPECT_EQ(odd.GetSortKey(&full), 15 * 4096.0 + 7) << "priority 65535 AND 0x0F";

    // The inverse of the fixed packing, and the comparisons.
    CProductSortKey back;
    back.SetFromKeyValue(key.GetSortKey(&full));
    EXPECT_EQ(back.GetComponents(), key.GetComponents());
    EXPECT_TRUE(back.IsEqual(&key));
    EXPECT_FALSE(back.IsEqual(nullptr));
    CProductSortKey bigger(N(4), N(7), nullptr, 2);
    EXPECT_EQ(key.Compare(&bigger, &full), 1);
    EXPECT_EQ(bigger.Compare(&key, &full), -1);
    EXPECT_EQ(key.Compare(&back, &full), 0);
    EXPECT_EQ(key.Compare(&bigger, nullptr), -1);
    EXPECT_EQ(key.Compare(nullptr, &full), -1);
    EXPECT_EQ(key.GetComponentWidth(0), 8);
    EXPECT_EQ(key.GetComponentWidth(4), 0);
}

TEST_F(SortKeys, ProductsBuildTheirKeyAndTheValveStoresIt)
{
    // BV_15: family 7, PN 16, version 2, connection 4, body 1, priority 2, size 15, type 3.
    CDB_KelProduct* p = Kel("BV_15");
    ASSERT_FALSE(p->HasStoredSortKey());
    const double low = (7 << 13) + (0 << 13) + (2 << 12) + (4 << 18);
    const double high = 1 + (2 << 4) + (15 << 8) + (3 << 13);
    EXPECT_EQ(p->GetSortKey(), high * 4294967296.0 + low);
    ASSERT_TRUE(p->HasStoredSortKey());
    EXPECT_EQ(p->GetSortKeyLow(), 7u | (16u << 8) | (2u << 16) | (4u << 24));
    EXPECT_EQ(p->GetSortKeyHigh(), 1u | (2u << 8) | (15u << 16) | (3u << 24));
    // Once stored the key no longer follows the product.
    p->SetPriorityLevel(9);
    EXPECT_EQ(p->GetSortKey(), high * 4294967296.0 + low);
    const KelMask typeOnly(0x80);
    EXPECT_EQ(p->GetSortKey(&typeOnly), double(3 << 13) * 4294967296.0);

    // A deleted product has priority 15; a plain product evaluates a stored value when it has one.
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_Product"), QStringLiteral("PLAIN")));
    auto* plain = static_cast<CDB_Product*>(ref.MP);
    plain->SetTypeID(QStringLiteral("TYPE_BV"));
    plain->SetFamilyID(QStringLiteral("FAM_A"));
    plain->SetPmax(1000000);
    plain->SetPriorityLevel(2);
    EXPECT_EQ(plain->GetSortKey(), 3 * 65536.0 + 2 * 4096.0 + 10 * 256.0 + 7);
    EXPECT_FALSE(plain->HasStoredSortKey());
    plain->SetDeleted(true);
    CProductSortKey deleted(plain);
    const Mask full;
    EXPECT_EQ(deleted.GetSortKey(&full), 3 * 65536.0 + 15 * 4096.0 + 10 * 256.0 + 7);
    EXPECT_EQ(deleted.GetByte(2), 15);
    plain->SetSortKey(0x05, 0);
    EXPECT_EQ(plain->GetSortKey(), 5.0);
}

TEST_F(SortKeys, OrderedPackings)
{
    // version 1, connection 2, family 7, type 3 (type descending through 0x100 + 7).
    CKelPSortKey key(N(3), N(15), N(7), N(1), N(2), N(1), nullptr, 2);
    const KelMask full;
    EXPECT_EQ(key.GetComponentWidth(8), 0);
    EXPECT_EQ(key.GetComponentWidth(6), 5);

    const int single[] = {7, -1};
    EXPECT_EQ(key.GetSortKeyOrdered(&full, single), 3.0);
    const int none[] = {-1};
    EXPECT_EQ(key.GetSortKeyOrdered(&full, none), 0.0);
    EXPECT_EQ(key.GetSortKeyOrdered(nullptr, single), 0.0);

    // Within 32 bits: the first entry is the upper part, the rest the lower one.
    const int two[] = {7, 0, 2, -1};
    EXPECT_EQ(key.GetSortKeyOrdered(&full, two), 3 * 1048576.0 + ((7 << 6) + 1));

    // Beyond 32 bits the upper part ends before the entry that passes them.
    const int split[] = {2, 3, 2, 3, 2, 3, 0, -1};
    const double upper = (1 << 24) + (2 << 18) + (1 << 12) + (2 << 6) + 1;
    const double lower = (2 << 4) + 7;
    EXPECT_EQ(key.GetSortKeyOrdered(&full, split), upper * 1048576.0 + lower);
    // A lower part of more than 20 bits, or more than 52 bits in all, gives 0.
    const int wideLower[] = {2, 3, 2, 3, 2, 3, 3, 3, 0, -1}; // 30 + 22 bits
    EXPECT_EQ(key.GetSortKeyOrdered(&full, wideLower), 0.0);
    const int tooWide[] = {2, 3, 2, 3, 2, 3, 2, 6, 3, -1}; // 53 bits
    EXPECT_EQ(key.GetSortKeyOrdered(&full, tooWide), 0.0);

    // Descending inverts the component within its width: a larger type gives a smaller key.
    const int descending[] = {0x100 + 7, 0, -1};
    CKelPSortKey larger(N(5), N(15), N(7), N(1), N(2), N(1), nullptr, 2);
    EXPECT_LT(larger.GetSortKeyOrdered(&full, descending), key.GetSortKeyOrdered(&full, descending));
    EXPECT_EQ(key.GetSortKeyOrdered(&full, descending), double(~3u & 0xFu) * 1048576.0 + 7);

    // The 64-bit packing simply concatenates and counts the width.
    int width = 3;
    quint64 expected = 0;
    for (auto [value, bits] : {std::pair{1, 6}, {2, 6}, {1, 6}, {2, 6}, {1, 6}, {2, 6}, {7, 4}})
        expected = (expected << bits) + quint64(value);
    EXPECT_EQ(key.GetSortKey64Ordered(&width, &full, split), expected);
    EXPECT_EQ(width, 3 + 40);
    EXPECT_EQ(key.GetSortKey64Ordered(&width, nullptr, split), 0u);

    // Components outside the mask take part as 0.
    const KelMask noVersion(0xFB);
    EXPECT_EQ(key.GetSortKeyOrdered(&noVersion, two), 3 * 1048576.0 + (7 << 6));
}
