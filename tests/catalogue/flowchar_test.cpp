/*
 * Checks flow characteristics read from catalogue text and from hand-built binary records.
 * Controllers map a differential pressure to a setting through their set points, and derive flow
 * limits and a proportional band from stored values or a curve. The other part covers pressure
 * drop over flow, either from a fixed Kv or from a curve, and two small classes that hold Kv
 * values. Throughout, -1 marks an undefined or out-of-range result, while 0 as a flow limit asks
 * for a calculated one.
 */
#include "catalogue/curves.h"
#include "catalogue/flowchar.h"
#include "catalogue_support.h"
#include "core/hydraulics.h"
#include "core/numformat.h"

namespace {
constexpr double kRho = 1000.0;

// DC holds complete values, DC2 inherits them and overrides some by key, and AFTER has neither Kv
// values nor set points. As AFTER follows DC2, finding it also shows that reading went on past the
// inherited body.
const QString kController = QStringLiteral(R"(
##PB_CURVE=2
new:CDB_Curve(PBC)->
{
	1
	10000\0.1
	50000\0.2
}
new:CDB_DpCCharacteristic(DC)->
{
	{
		0
		0
	}
	0.5\4
	1
	5000
	10000\60000
	0\-1
	10000\1
	30000\3
	60000\8
}
new:CDB_DpCCharacteristic(DC2)->
Inherited(DC)
{
	::PBType=#PB_CURVE
	::PB=PBC
	::SPPoints=Purge
	::SPPoints=20000\2
	CDB_DpCCharacteristic::SPPoints=40000\5
	::QMinMax=0\0
	::DplMinMax=1
	CDB_Characteristic::Discrete=1
}
}
new:CDB_DpCCharacteristic(AFTER)->
{
	{
		0
		0
	}
	-1\-1
	0
	0.2
	-1\-1
	-1\-1
}
)");
} // namespace

TEST(DpCCharacteristic, SetPointCurveAndRanges)
{
    CharDb db;
    WarningCapture warnings;
    db.Read(kController);
    auto* p = db.Get<CDB_DpCCharacteristic>(QStringLiteral("DC"));
    ASSERT_TRUE(p);
    const struct {
        double Dpl, setting;
    } cases[] = {{9999, -1}, {60001, -1}, {10000, 1}, {60000, 8}, {30000, 3}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(p->GetSettingFromDpl(c.Dpl), c.setting) << c.Dpl;
    EXPECT_DOUBLE_EQ(p->GetMinSetting(), 1);
    EXPECT_DOUBLE_EQ(p->GetMaxSetting(), 8);
    EXPECT_TRUE(p->IsPBAbsolute());
    EXPECT_DOUBLE_EQ(p->GetPB(30000), 5000);
    EXPECT_DOUBLE_EQ(p->GetQmin(kRho, 0.0), CalcQFromKvDp(0.5, 10000, kRho)); // Qmin 0 and no Dp: Dplmin
    // Given a pressure, Qmin is calculated at that pressure instead of at Dplmin.
    EXPECT_DOUBLE_EQ(p->GetQmin(kRho, 20000), CalcQFromKvDp(0.5, 20000, kRho));
    // -1 is returned as stored, unlike 0, which would start a calculation from Kvm and Dplmax as
    // it does in DC2.
    EXPECT_EQ(p->GetQmax(kRho), -1.0); // the stored value
    double Dp = -5;
    ASSERT_TRUE(p->GetDpFullyOpen(1e-4, &Dp, kRho));
    EXPECT_DOUBLE_EQ(Dp, CalcDpFromQKv(1e-4, 4, kRho));
    EXPECT_FALSE(p->GetDpFullyOpen(1e-4, nullptr, kRho));
    // A controller shows the setting 0.
    EXPECT_EQ(p->FormatSetting(0.0, false), QStringLiteral("0") + GetUserDecimalSeparator() + QStringLiteral("00"));

    auto* after = db.Get<CDB_DpCCharacteristic>(QStringLiteral("AFTER"));
    ASSERT_TRUE(after);
    double untouched = -5;
    // True does not mean that a value was written: with Kvm at -1 the call succeeds and leaves the
    // output alone. Callers must set it beforehand.
    EXPECT_TRUE(after->GetDpFullyOpen(1e-4, &untouched, kRho));
    EXPECT_EQ(untouched, -5.0);
    EXPECT_DOUBLE_EQ(after->GetPB(1), 0.2);
    EXPECT_EQ(after->GetMaxSetting(), -1.0); // no set points
    EXPECT_TRUE(after->FormatSetting(1.0, false).isEmpty());
}

TEST(DpCCharacteristic, InheritedKeysPurgeThePointsAndTakeThePBCurve)
{
    CharDb db;
    WarningCapture warnings;
    db.Read(kController);
    auto* p = db.Get<CDB_DpCCharacteristic>(QStringLiteral("DC2"));
    ASSERT_TRUE(p && p->GetSetPointCurve());
    // Purge drops the three inherited points before the two new ones are added; without it the
    // count would not be 2.
    EXPECT_EQ(p->GetSetPointCurve()->GetCount(), 2);
    EXPECT_DOUBLE_EQ(p->GetSettingFromDpl(40000), 5);
    EXPECT_TRUE(p->IsDiscrete());
    EXPECT_DOUBLE_EQ(p->GetKvm(), 4);
    EXPECT_DOUBLE_EQ(p->GetDplmax(), 60000); // the one-number pair is refused and reported
    EXPECT_TRUE(warnings.Contains(QStringLiteral("DplMinMax")));
    ASSERT_NE(p->GetPBCurve(), nullptr);
    // 30000 lies halfway between the curve points 10000\0.1 and 50000\0.2, so the result is 0.1 +
    // 0.5 * 0.1 = 0.15.
    EXPECT_DOUBLE_EQ(p->GetPB(30000), 0.15);
    // GetPB keeps what it read from the curve as the stored PB, so this check depends on the call
    // before it.
    EXPECT_DOUBLE_EQ(p->GetStoredPB(), 0.15);
    EXPECT_DOUBLE_EQ(p->GetQmax(kRho), CalcQFromKvDp(4, 60000, kRho));
    // Called directly, a pair with one number throws. While a text is being read, the same mistake
    // in DplMinMax ends as a warning and the inherited pair stays.
    EXPECT_THROW(p->SetKeyValue(QStringLiteral("::KvminKvm=1")), std::invalid_argument);
    EXPECT_FALSE(p->SetKeyValue(QStringLiteral("::Unknown=1")));

    // Without its curve the PB is undefined, and what was kept stays.
    auto* fresh = static_cast<CDB_DpCCharacteristic*>(db.Create(QStringLiteral("CDB_DpCCharacteristic"), QStringLiteral("F")));
    // Type 2 makes the PB value the ID of a curve instead of a number.
    EXPECT_TRUE(fresh->SetKeyValue(QStringLiteral("::PBType=2")));
    EXPECT_TRUE(fresh->SetKeyValue(QStringLiteral("::PB=MISSING")));
    EXPECT_EQ(fresh->GetPB(30000), -1.0);
    EXPECT_EQ(fresh->GetStoredPB(), -1.0);
    EXPECT_TRUE(fresh->SetKeyValue(QStringLiteral("::QMinMax=0\\0")));
    EXPECT_EQ(fresh->GetQmax(kRho), 0.0); // Qmax 0 and no Kvm
    EXPECT_EQ(fresh->GetQmin(kRho, 0.0), 0.0);
}

TEST(DpCCharacteristic, OlderRecordsFromHandBuiltBytes)
{
    CharDb db;
    const QString cls = QStringLiteral("CDB_DpCCharacteristic");
    // Writes the fields that follow PBType, in the order the reader takes them: PB, the two
    // pressure limits, the two flow limits, the column count, then the points. The points are
    // written with the larger pressure first, and the lookups must still work.
    const auto tail = [](CBinOStream& out, bool discreteAfterColumns) {
        for (double v : {7000.0, 10000.0, 60000.0, 0.0, 0.001})
            out.WriteDouble(v);
        out.WriteI32(1);
        if (discreteAfterColumns)
            out.WriteI32(1);
        out.WriteI32(2);
        PutPoints(out, {{60000, 8}, {10000, 1}});
    };
    CBinOStream v2; // PBType in one byte, no PB curve
    v2.WriteU8(2);
    PutCharacteristicPart(v2, 0, 1);
    v2.WriteDouble(0.5);
    v2.WriteDouble(4);
    v2.WriteU8(1);
    tail(v2, false);
    auto* p2 = ReadRecord<CDB_DpCCharacteristic>(db, cls, v2.Data(), QStringLiteral("D2"));
    ASSERT_TRUE(p2);
    EXPECT_TRUE(p2->IsPBAbsolute());
    EXPECT_DOUBLE_EQ(p2->GetPB(0), 7000);
    EXPECT_TRUE(p2->GetPBCurveID().isEmpty());
    EXPECT_EQ(p2->GetMultiTurn(), 0);
    EXPECT_DOUBLE_EQ(p2->GetSettingFromDpl(60000), 8);

    CBinOStream v1; // CData part only; Discrete after the column count
    v1.WriteU8(1);
    PutCDataPart(v1);
    v1.WriteDouble(0.5);
    v1.WriteDouble(4);
    v1.WriteU8(0);
    tail(v1, true);
    auto* p1 = ReadRecord<CDB_DpCCharacteristic>(db, cls, v1.Data(), QStringLiteral("D1"));
    ASSERT_TRUE(p1);
    EXPECT_TRUE(p1->IsDiscrete());
    EXPECT_FALSE(p1->IsPBAbsolute());
    EXPECT_DOUBLE_EQ(p1->GetMaxSetting(), 8);

    QByteArray v4 = v2.Data();
    // Only the version byte differs from the record that was read as D2 above.
    v4[0] = 4;
    EXPECT_EQ(ReadRecord<CDB_DpCCharacteristic>(db, cls, v4, QStringLiteral("D4")), nullptr);
}

namespace {
// The number after the three flows selects the kind: 0 is followed by a fixed Kv, 1 by curve
// points, and -1 by nothing. Q5 has the unknown kind 5, yet its points must still be read so that
// the objects after it are found.
const QString kSeparators = QStringLiteral(R"(
new:CDB_QDpCharacteristic(Q0)->
{
	{
		0
		0
	}
	0.0001
	0.0003
	0.0005
	0
	5
}
new:CDB_QDpCharacteristic(Q1)->
{
	{
		0
		0
	}
	0.0001
	0.0003
	0.0005
	1
	0.0001\1000
	0.0003\9000
	0.0005\25000
}
new:CDB_QDpCharacteristic(QU)->
{
	{
		0
		0
	}
	-1
	-1
	-1
	-1
}
new:CDB_QDpCharacteristic(Q5)->
{
	{
		0
		0
	}
	0.0001
	0.0003
	0.0005
	5
	0.0001\1000
	0.0005\25000
}
new:CDB_FixOCharacteristic(FO)->
{
	2.5
	40
}
new:CDB_VenturiCharacteristic(VE)->
{
	12.5
}
)");
} // namespace

TEST(QDpCharacteristic, FixedKvAndCurveKinds)
{
    CharDb db;
    db.Read(kSeparators);
    auto* q0 = db.Get<CDB_QDpCharacteristic>(QStringLiteral("Q0"));
    auto* q1 = db.Get<CDB_QDpCharacteristic>(QStringLiteral("Q1"));
    auto* qu = db.Get<CDB_QDpCharacteristic>(QStringLiteral("QU"));
    auto* q5 = db.Get<CDB_QDpCharacteristic>(QStringLiteral("Q5"));
    ASSERT_TRUE(q0 && q1 && qu && q5);

    EXPECT_DOUBLE_EQ(q0->GetDp(0.0002, kRho), CalcDpFromQKv(0.0002, 5, kRho));
    EXPECT_EQ(q0->GetDp(0.00005, kRho), -1.0);
    EXPECT_DOUBLE_EQ(q0->GetDpQnom(kRho), CalcDpFromQKv(0.0003, 5, kRho));
    EXPECT_DOUBLE_EQ(q0->GetQForDp(10000, kRho), CalcQFromKvDp(5, 10000, kRho));
    // A fixed Kv holds for any flow, even 0.01, far above Qmax; with a curve, a flow above Qmax
    // gives no Kv.
    EXPECT_DOUBLE_EQ(q0->GetKv(0.01, kRho), 5);
    EXPECT_DOUBLE_EQ(q0->GetKvQmax(kRho), 5);

    EXPECT_DOUBLE_EQ(q1->GetDp(0.0003, kRho), 9000);
    EXPECT_EQ(q1->GetDp(0.00005, kRho), -1.0);
    EXPECT_DOUBLE_EQ(q1->GetDp(0.001, kRho), 25000); // above Qmax: the curve's last value
    EXPECT_DOUBLE_EQ(q1->GetDpQmin(kRho), 1000);
    EXPECT_DOUBLE_EQ(q1->GetQForDp(9000, kRho), 0.0003);
    // The curve ends at 25000, so no flow belongs to 30000. This is stricter than GetDp, which
    // stays at the last value beyond the end.
    EXPECT_EQ(q1->GetQForDp(30000, kRho), -1.0);
    EXPECT_DOUBLE_EQ(q1->GetKv(0.0003, kRho), CalcKvFromQDp(0.0003, 9000, kRho));
    EXPECT_EQ(q1->GetKv(0.001, kRho), -1.0);
    EXPECT_DOUBLE_EQ(q1->GetKvQmax(kRho), CalcKvFromQDp(0.0005, 25000, kRho));

    // An unknown kind calculates nothing, just like an undefined one, but its flows and its curve
    // can still be read, as the checks after the loop show.
    for (const CDB_QDpCharacteristic* p : {qu, q5}) {
        EXPECT_EQ(p->GetDp(0.0003, kRho), -1.0);
        EXPECT_EQ(p->GetDpQnom(kRho), -1.0);
        EXPECT_EQ(p->GetQForDp(9000, kRho), -1.0);
        EXPECT_EQ(p->GetKv(0.0003, kRho), -1.0);
        EXPECT_EQ(p->GetKvQmin(kRho), -1.0);
    }
    EXPECT_DOUBLE_EQ(q5->GetQnom(), 0.0003);
    EXPECT_EQ(qu->GetQmax(), -1.0);
    ASSERT_TRUE(q5->GetQDpCurve());
    EXPECT_EQ(q5->GetQDpCurve()->GetCount(), 2);

    auto* fo = db.Get<CDB_FixOCharacteristic>(QStringLiteral("FO"));
    auto* ve = db.Get<CDB_VenturiCharacteristic>(QStringLiteral("VE"));
    ASSERT_TRUE(fo && ve);
    EXPECT_DOUBLE_EQ(fo->GetKv(), 2.5);
    EXPECT_DOUBLE_EQ(fo->GetKvSignal(), 40);
    EXPECT_DOUBLE_EQ(ve->GetKvSignal(), 12.5);
}
