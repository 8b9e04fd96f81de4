/*
 * Checks a hardness table that is looked up by two value bands, and refill cartridges with their
 * volume formula, display texts and stored forms. Objects come from catalogue text, from
 * CreateObject or from hand-made binary records, and round trips write them out and read them into
 * a second database. The display tests depend on the current default units, which one test changes
 * and puts back.
 */
#include "catalogue/refill.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "catalogue_support.h"

#include <gtest/gtest.h>

namespace {

class Hardness : public ProductCatalogue {
protected:
    // Reads the table into db and returns it. The two leading numbers are rows and columns. The
    // next line holds two placeholders and then a from/to pair per column: 0 to 20, 20 to 50 and
    // 50 to 1000. Each row line starts with its own from/to pair, followed by one value per
    // column.
    CDB_TotalHardnessCharacteristic* Table()
    {
        ReadObjects(db, QStringLiteral(R"(new:CDB_TotalHardnessCharacteristic(THC)->BV_TAB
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

// A band includes its lower limit and excludes its upper one; x picks the row and y the column.
// The point (10, 20) lies in row 10 to 20 and column 20 to 50, which gives 5, while (9.99, 19.99)
// is still in the first band of both and gives 3. Outside the bands the result is -1, as for x =
// 20.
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
    // Copy writes into its argument, CopyFrom reads from it. Copying an empty table must also drop
    // the rows the target had before.
    copy->CopyFrom(*t);
    EXPECT_EQ(copy->GetRows(), 0);
}

// A row count of 0 ends the table without band lines, and an inheriting table ignores the number
// in its body. The object behind them shows whether the readers consumed exactly those lines: one
// too many or too few, and AFTER would not be recognised.
TEST_F(Hardness, EmptyAndInheritedBodiesLeaveTheTableEmpty)
{
    ReadObjects(db, QStringLiteral(R"(new:CDB_TotalHardnessCharacteristic(THC_E)->BV_TAB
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
    // The doubles are simply 0, 1, 2 and so on, so a value read back tells its position in the
    // record. One row and one column need five: two row limits, two column limits and one value.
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
    // Unlike the text form, a binary record may not have zero rows.
    EXPECT_EQ(ReadRecord(copies, cls, record(1, 0, 1, 0), QStringLiteral("B3")), nullptr);
    // One double short: the limits are there, but the value is missing.
    EXPECT_EQ(ReadRecord(copies, cls, record(1, 1, 1, 4), QStringLiteral("B4")), nullptr);
    // A huge count is refused before anything is allocated.
    EXPECT_EQ(ReadRecord(copies, cls, record(1, 9000, 9000, 5), QStringLiteral("B5")), nullptr);

    auto* back = dynamic_cast<CDB_TotalHardnessCharacteristic*>(BinaryRoundTrip(*Table(), copies));
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->GetValue(10, 20), 5);
}

} // namespace

namespace {

// With functions 1 or 3 the capacity is divided by the hardness removed, 300 / (20 - 5) = 20; with
// 2 or 0 by the whole inlet value, 300 / 20 = 15. The result is -1 where the inlet is not above
// the outlet, even for function 2 which does not use the difference, and also for a zero capacity,
// a zero outlet or a negative inlet.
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
    // A value without a text of its own falls back to the text for none.
    c->m_iFunctions = 7;
    EXPECT_EQ(c->GetFunctionsStr(), QStringLiteral("None"));
    c->m_iFunctions = 3;
    EXPECT_EQ(c->GetFunctionsStr(), QStringLiteral("Soft. & Desal."));

    // A key may carry the class name or start with the bare colons; both forms reach the same
    // object.
    QString line = QStringLiteral("CDB_BrumoRefill::Weight=12.5");
    EXPECT_TRUE(c->SetKeyValue(line));
    EXPECT_DOUBLE_EQ(c->m_dWeight, 12.5);
    QString width = QStringLiteral("::WidthWConnect=0.4");
    EXPECT_TRUE(c->SetKeyValue(width));
    EXPECT_DOUBLE_EQ(c->GetWidth(true), 0.4);
    EXPECT_DOUBLE_EQ(c->GetWidth(false), 0.0);
    // An ID that is set but resolves to nothing fails the check. It is emptied again before the
    // round trip.
    c->SetInSizeID(QStringLiteral("MISSING"));
    EXPECT_FALSE(c->CrossCheck());

    // The record keeps the widths in its own order.
    c->SetInSizeID(QString());
    // The two widths differ on purpose, 0.4 and 0.3, so that swapping them on writing or reading
    // would show.
    c->SetWidth(0.3, false);
    auto* back = dynamic_cast<CDB_BrumoRefill*>(BinaryRoundTrip(*c, copies));
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->GetWidth(true), 0.4);
    EXPECT_DOUBLE_EQ(back->GetWidth(false), 0.3);
    EXPECT_DOUBLE_EQ(back->m_dWeight, 12.5);
}

} // namespace

#include "core/numformat.h"
#include "core/units.h"

namespace {

// Adds one cartridge to the catalogue of the base fixture, which has to be set up first because
// the body refers to its connection and size objects.
class Cartridges : public PressureMaintenance {
protected:
    void SetUp() override
    {
        PressureMaintenance::SetUp();
        // After the product block the lines are functions, capacity, maximum flow, maximum and
        // minimum pressure, connection and size for inlet and outlet, height, the two widths and
        // weight. The outlet size names no existing object on purpose.
        ReadObjects(db, QStringLiteral("new:CTable(CART_TAB)->ROOT_TABLE\n{\n\"Cartridges\"\n}\n"
                                       "new:CDB_BrumoRefill(CART_S)->CART_TAB\n{\n") +
                            ProductBlock(QStringLiteral("CART-S"), QStringLiteral("NO_ID")) +
                            QStringLiteral("#PM_A\n0.25\n0.0005\n600000\n200000\nCONN_PM\nDN_20\nCONN_PM\nMISSING\n"
                                           "0.5\n0.2\n0.3\n9.5\n}\n"));
    }
    CDB_BrumoRefill* Cart() { return Get<CDB_BrumoRefill>("CART_S"); }
};

TEST_F(Cartridges, PositionalBodyAndConnectionTexts)
{
    CDB_BrumoRefill* c = Cart();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_iFunctions, 1);
    EXPECT_DOUBLE_EQ(c->m_dCapacity, 0.25);
    EXPECT_DOUBLE_EQ(c->m_dMaxFlow, 0.0005);
    EXPECT_DOUBLE_EQ(c->GetWidth(false), 0.2);
    EXPECT_DOUBLE_EQ(c->GetWidth(true), 0.3);
    EXPECT_EQ(c->GetInConnect(), QStringLiteral("Rp"));
    EXPECT_EQ(c->GetInSize(), QStringLiteral("DN_20"));
    EXPECT_EQ(c->GetInConnectStr(), QStringLiteral("Rp DN_20"));
    // A size that does not resolve leaves the connection alone.
    EXPECT_EQ(c->GetOutSize(), QStringLiteral("-"));
    EXPECT_EQ(c->GetOutConnectStr(), QStringLiteral("Rp"));
    // The reverse case: without a connection the text is a lone dash, even though the size now
    // resolves.
    c->SetOutConnectID(QStringLiteral("NO_ID"));
    c->SetOutSizeID(QStringLiteral("DN_20"));
    EXPECT_EQ(c->GetOutConnect(), QStringLiteral("-"));
    EXPECT_EQ(c->GetOutConnectStr(), QStringLiteral("-"));
}

// SetDefaultUnitIndex returns the previous index, which is kept so that the units can be restored
// at the end. The checks in between use EXPECT, which does not leave the test on failure, so the
// restoring lines are reached.
TEST_F(Cartridges, CapacityAndPressureTexts)
{
    CUnitDatabase& units = CreateUnitDB();
    const int volume = units.SetDefaultUnitIndex(PHYS_VOLUME, 0);      // m3
    const int hardness = units.SetDefaultUnitIndex(PHYS_WATERHARDNESS, 0); // mol/m3
    const QChar sep = GetUserDecimalSeparator();
    CDB_BrumoRefill* c = Cart();
    // Three significant digits, two decimals kept even when zero.
    EXPECT_EQ(c->GetCapacityStr(false), QStringLiteral("0") + sep + QStringLiteral("250"));
    c->m_dCapacity = 2;
    EXPECT_EQ(c->GetCapacityStr(false), QStringLiteral("2") + sep + QStringLiteral("00"));
    EXPECT_EQ(c->GetCapacityStr(true), QStringLiteral("2") + sep + QStringLiteral("00 m3/mol/m3"));
    // In litres and French degrees: 2 m3 mol/m3 = 2000 l x 10.00872 degrees.
    units.SetDefaultUnitIndex(PHYS_VOLUME, 2);
    units.SetDefaultUnitIndex(PHYS_WATERHARDNESS, 3);
    EXPECT_EQ(c->GetCapacityStr(true), QStringLiteral("20017") + sep + QStringLiteral("44 l/\u00B0fH"));
    // A negative capacity is shown as a dash, without a unit even when one is asked for.
    c->m_dCapacity = -1;
    EXPECT_EQ(c->GetCapacityStr(true), QStringLiteral("-"));
    units.SetDefaultUnitIndex(PHYS_VOLUME, volume);
    units.SetDefaultUnitIndex(PHYS_WATERHARDNESS, hardness);

    // The text puts the minimum first, although the body lists the maximum first. The last check
    // makes sure the two texts differ, since otherwise a wrong order would go unnoticed.
    const QString low = FormatPhysValue(PHYS_PRESSURE, 200000, false);
    const QString high = FormatPhysValue(PHYS_PRESSURE, 600000, false);
    EXPECT_EQ(c->GetSupplyWaterPressRangeStr(), low + u'/' + high);
    EXPECT_NE(low, high);
}

// Connections and sizes are compared by ID, not by pointer. That way the unresolved outlet size is
// covered too: MISSING must be written out and read back as it stands, not dropped.
TEST_F(Cartridges, TextBodyReadsBack)
{
    CDB_BrumoRefill* c = Cart();
    auto* back = dynamic_cast<CDB_BrumoRefill*>(TextRoundTrip(*c, copies));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetReference(), QStringLiteral("CART-S"));
    EXPECT_EQ(back->m_iFunctions, 1);
    EXPECT_DOUBLE_EQ(back->m_dCapacity, 0.25);
    EXPECT_DOUBLE_EQ(back->m_dMaxFlow, 0.0005);
    EXPECT_DOUBLE_EQ(back->m_dMaxSupplyWaterP, 600000);
    EXPECT_DOUBLE_EQ(back->m_dMinSupplyWaterP, 200000);
    EXPECT_EQ(back->GetInConnectIDPtr().ID, QStringLiteral("CONN_PM"));
    EXPECT_EQ(back->GetInSizeIDPtr().ID, QStringLiteral("DN_20"));
    EXPECT_EQ(back->GetOutSizeIDPtr().ID, QStringLiteral("MISSING"));
    EXPECT_DOUBLE_EQ(back->m_dHeight, 0.5);
    EXPECT_DOUBLE_EQ(back->GetWidth(false), 0.2);
    EXPECT_DOUBLE_EQ(back->GetWidth(true), 0.3);
    EXPECT_DOUBLE_EQ(back->m_dWeight, 9.5);
}

} // namespace
