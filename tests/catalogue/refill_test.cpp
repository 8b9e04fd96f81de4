#include "catalogue/refill.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "product_fixture.h"

#include <gtest/gtest.h>

namespace {

class Hardness : public ProductCatalogue {
protected:
    CDB_TotalHardnessCharacteristic* Table()
    {
        ReadSnippet(db, QStringLiteral(R"(new:CDB_TotalHardnessCharacteristic(THC)->BV_TAB
{
2
3
x\x\0\20\20\50\50\1000
0\10\3\2\1
10\20\6\5\4
}
)"));
        return Get<CDB_TotalHardnessCharacteristic>("THC");
    }
};

TEST_F(Hardness, BandsAreHalfOpen)
{
    CDB_TotalHardnessCharacteristic* t = Table();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->GetRows(), 2);
    ASSERT_EQ(t->GetCols(), 3);
    struct Case {
        double x, y, value;
    };
    const Case cases[] = {
        {0, 0, 3},   {9.99, 19.99, 3}, {10, 0, 6},  {10, 20, 5}, {19, 999, 4},
        {20, 0, -1}, {-1, 0, -1},      {5, 1000, -1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(t->GetValue(c.x, c.y), c.value) << c.x << " " << c.y;

    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_TotalHardnessCharacteristic"), QStringLiteral("THC_COPY")));
    auto* copy = dynamic_cast<CDB_TotalHardnessCharacteristic*>(ref.MP);
    t->Copy(copy);
    EXPECT_DOUBLE_EQ(copy->GetValue(10, 20), 5);
    t->Clear();
    EXPECT_DOUBLE_EQ(t->GetValue(10, 20), -1);
    copy->CopyFrom(*t);
    EXPECT_EQ(copy->GetRows(), 0);
}

TEST_F(Hardness, EmptyAndInheritedBodiesLeaveTheTableEmpty)
{
    ReadSnippet(db, QStringLiteral(R"(new:CDB_TotalHardnessCharacteristic(THC_E)->BV_TAB
{
0
3
}
new:CDB_TotalHardnessCharacteristic(THC_I)->BV_TAB
Inherited(THC_E)
{
5
}
new:CDB_StringID(AFTER)->BV_TAB
{
{
"After"
}
1
0
}
)"));
    auto* e = Get<CDB_TotalHardnessCharacteristic>("THC_E");
    auto* i = Get<CDB_TotalHardnessCharacteristic>("THC_I");
    ASSERT_TRUE(e && i);
    EXPECT_EQ(e->GetRows(), 0);
    EXPECT_EQ(i->GetRows(), 0);
    EXPECT_DOUBLE_EQ(e->GetValue(0, 0), -1);
    EXPECT_TRUE(db.Get(QStringLiteral("AFTER")).MP); // the readers kept their place
}

TEST_F(Hardness, BinaryRecords)
{
    auto record = [](quint8 version, qint32 rows, qint32 cols, int doubles) {
        CBinOStream out;
        out.WriteU8(version);
        PutCDataPart(out);
        out.WriteI32(rows);
        out.WriteI32(cols);
        for (int k = 0; k < doubles; ++k)
            WriteBinDouble(out, k);
        return out.Data();
    };
    // One row [0, 1), one column [2, 3), value 4.
    auto* t = dynamic_cast<CDB_TotalHardnessCharacteristic*>(
        ReadRecord(copies, QStringLiteral("CDB_TotalHardnessCharacteristic"), record(1, 1, 1, 5), QStringLiteral("B1")));
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->GetValue(0.5, 2.5), 4);

    const QString cls = QStringLiteral("CDB_TotalHardnessCharacteristic");
    EXPECT_EQ(ReadRecord(copies, cls, record(2, 1, 1, 5), QStringLiteral("B2")), nullptr);
    EXPECT_EQ(ReadRecord(copies, cls, record(1, 0, 1, 0), QStringLiteral("B3")), nullptr);
    EXPECT_EQ(ReadRecord(copies, cls, record(1, 1, 1, 4), QStringLiteral("B4")), nullptr);
    // A huge count is refused before anything is allocated.
    EXPECT_EQ(ReadRecord(copies, cls, record(1, 9000, 9000, 5), QStringLiteral("B5")), nullptr);

    auto* back = dynamic_cast<CDB_TotalHardnessCharacteristic*>(BinaryRoundTrip(Table(), copies));
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->GetValue(10, 20), 5);
}

} // namespace

namespace {

TEST_F(Hardness, CartridgeTreatedVolume)
{
    IDPTR ref;
    ASSERT_TRUE(db.CreateObject(ref, QStringLiteral("CDB_BrumoRefill"), QStringLiteral("CART")));
    auto* c = dynamic_cast<CDB_BrumoRefill*>(ref.MP);
    ASSERT_TRUE(c);
    struct Case {
        int functions;
        double capacity, in, out, volume;
    };
    const Case cases[] = {
        {1, 300, 20, 5, 20}, {3, 300, 20, 5, 20}, {2, 300, 20, 5, 15}, {0, 300, 20, 5, 15},
        {1, 300, 5, 5, -1},  {2, 300, 5, 5, -1},  {2, 300, 4, 5, -1},  {1, 0, 20, 5, -1},
        {1, 300, 20, 0, -1}, {1, 300, -20, 5, -1},
    };
    for (const Case& k : cases) {
        c->m_iFunctions = k.functions;
        c->m_dCapacity = k.capacity;
        EXPECT_DOUBLE_EQ(c->GetTreatedVolume(k.in, k.out), k.volume) << k.functions << " " << k.in << " " << k.out;
    }

    AppServices().SetLocalizedString(24577, QStringLiteral("None"));
    AppServices().SetLocalizedString(24580, QStringLiteral("Soft. & Desal."));
    c->m_iFunctions = 7;
    EXPECT_EQ(c->GetFunctionsStr(), QStringLiteral("None"));
    c->m_iFunctions = 3;
    EXPECT_EQ(c->GetFunctionsStr(), QStringLiteral("Soft. & Desal."));

    QString line = QStringLiteral("CDB_BrumoRefill::Weight=12.5");
    EXPECT_TRUE(c->SetKeyValue(line));
    EXPECT_DOUBLE_EQ(c->m_dWeight, 12.5);
    QString width = QStringLiteral("::WidthWConnect=0.4");
    EXPECT_TRUE(c->SetKeyValue(width));
    EXPECT_DOUBLE_EQ(c->GetWidth(true), 0.4);
    EXPECT_DOUBLE_EQ(c->GetWidth(false), 0.0);
    c->SetInSizeID(QStringLiteral("MISSING"));
    EXPECT_FALSE(c->CrossCheck());

    // The record keeps the widths in its own order.
    c->SetInSizeID(QString());
    c->SetWidth(0.3, false);
    auto* back = dynamic_cast<CDB_BrumoRefill*>(BinaryRoundTrip(c, copies));
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->GetWidth(true), 0.4);
    EXPECT_DOUBLE_EQ(back->GetWidth(false), 0.3);
    EXPECT_DOUBLE_EQ(back->m_dWeight, 12.5);
}

} // namespace
