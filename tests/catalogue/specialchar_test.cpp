/*
 * Exercises valve characteristics that add a second curve, extra scalars or references to other
 * curves to the plain Kv curve. A test fills its own CharDb, either from a text constant through
 * db.Read or from a hand-built binary record through ReadRecord, and then queries the resulting
 * objects by setting, flow or pressure drop. Expected flows and pressure drops come from
 * CalcQFromKvDp and CalcDpFromQKv, so the checks are about which curve and point get picked, not
 * about the hydraulic formula. The getters answer -1 where there is no value, while the calls with
 * an output pointer return false.
 */
#include "catalogue/curves.h"
#include "catalogue/specialchar.h"
#include "catalogue_support.h"
#include "core/hydraulics.h"

namespace {
// Must be the same density in the query and in the expected value, otherwise the Kv worked back
// from flow and pressure drop differs from the one intended.
constexpr double kRho = 1000.0;
// Handed to the queries only; the expected values need no viscosity, as TH is asserted not to be
// Reynolds corrected.
constexpr double kNu = 1e-6;

// Kv curve over settings 1..6; three head positions, the third undefined (one point holds -1).
const QString kThermo = QStringLiteral(R"(
new:CDB_ThermoCharacteristic(TH)->
{
	{
		{
			0
			1
		}
		0
		0
		1
		1\0.1
		2\0.2
		3\0.35
		4\0.5
		5\0.7
		6\0.9
	}
	1\0.05\0.07\0.08
	2\0.1\0.14\-1
	3\0.17\0.24\0.3
	4\0.25\0.35\0.4
	5\0.35\0.49\0.5
	6\0.45\0.63\0.6
}
new:CDB_ThermoCharacteristic(THD)->
{
	Inherited(TH)
	{
		CDB_Characteristic::Discrete=1
		CDB_ValveCharacteristic::MinRecSetting=2
	}
	}
	1\0.05
	6\0.45
}
new:CDB_ThermoCharacteristic(NOHEAD)->
{
	{
		{
			0
			1
		}
		0
		0
		1
		0\1
		1\2
	}
	no_backslash_here
	1\5
}
new:CDB_Curve(AFTER)->
{
	1
	0\1
	1\2
}
)");

// A valve record of version 4 with a one-column Kv curve.
void PutValveRecord(CBinOStream& out, std::initializer_list<std::initializer_list<double>> points)
{
    // The order of the writes is the record layout: version, characteristic part, two doubles,
    // column count, point count, points. An extra or missing field shifts everything the derived
    // classes append after this part.
    out.WriteU8(4);
    PutCharacteristicPart(out, 0, 1);
    out.WriteDouble(0);
    out.WriteDouble(0);
    // Counts the value columns without the setting, so a point takes one double more: {1, 0.1} is
    // two doubles for one column.
    out.WriteI32(1);
    out.WriteI32(qint32(points.size()));
    PutPoints(out, points);
}
} // namespace

// The last argument of the queries selects the curve: 1 and up pick a column of the head curve,
// and anything unusable falls back to the plain Kv curve.
TEST(ThermoCharacteristic, PositionsSelectTheHeadCurve)
{
    CharDb db;
    db.Read(kThermo);
    auto* p = db.Get<CDB_ThermoCharacteristic>(QStringLiteral("TH"));
    ASSERT_TRUE(p && p->GetThermoCurve());
    EXPECT_FALSE(p->IsReynoldsCorrected());
    EXPECT_TRUE(p->IsPositionDefined(2));
    EXPECT_FALSE(p->IsPositionDefined(3)); // a point holds -1
    // TH has three value columns, so position 4 does not exist at all.
    EXPECT_FALSE(p->IsPositionDefined(4));

    // Line "2\0.1\0.14\-1" of TH: position 1 reads the first value after the setting, position 2
    // the second.
    EXPECT_DOUBLE_EQ(p->GetKv(2.0, 2), 0.14);
    EXPECT_DOUBLE_EQ(p->GetKv(2.0, 1), 0.1);
    // Selector 0, the undefined position 3, the missing position 4 and a negative one all read the
    // Kv curve, which holds 0.2 at setting 2.
    for (int kvCurve : {0, 3, 4, -1})
        EXPECT_DOUBLE_EQ(p->GetKv(2.0, kvCurve), 0.2) << kvCurve;
    EXPECT_DOUBLE_EQ(p->GetKvMax(2), 0.63);
    EXPECT_DOUBLE_EQ(p->GetKvMin(1), 0.05);
    // The fallback covers the extremes too: 0.9 is the end of the Kv curve, not the 0.6 that
    // stands last in column 3.
    EXPECT_DOUBLE_EQ(p->GetKvMax(3), 0.9);
    // Setting 0.5 lies before the first point at 1; GetKv reports that instead of clamping.
    EXPECT_EQ(p->GetKv(0.5, 2), -1.0);
    // Kv 0.3 lies between 0.24 at setting 3 and 0.35 at setting 4, so both directions have to
    // interpolate and must agree.
    EXPECT_NEAR(p->GetKv(p->GetSetting(0.3, 2), 2), 0.3, 1e-6);
    // Column 2 ends at 0.63. There is no fallback by value: the Kv curve would reach 0.7 at
    // setting 5, yet the answer is -1.
    EXPECT_EQ(p->GetSetting(0.7, 2), -1.0);

    // Start values that no query here can produce, so that the 0 expected next proves that q was
    // written.
    double q = -5, Dp = -5;
    // No pressure drop means no flow and counts as success; a negative pressure drop is refused
    // further down.
    ASSERT_TRUE(p->GetFlow(&q, 0.0, 3.0, kRho, kNu, 2));
    EXPECT_EQ(q, 0.0);
    ASSERT_TRUE(p->GetFlow(&q, 1e4, 3.0, kRho, kNu, 2));
    EXPECT_DOUBLE_EQ(q, CalcQFromKvDp(0.24, 1e4, kRho));
    // Beyond the last setting 6 the two directions differ: GetFlow fails at 7, whereas GetDp at 9
    // goes on with the 0.63 found at 6.
    EXPECT_FALSE(p->GetFlow(&q, 1e4, 7.0, kRho, kNu, 2)); // outside the Kv curve's settings
    EXPECT_FALSE(p->GetFlow(&q, -1.0, 3.0, kRho, kNu, 2));
    ASSERT_TRUE(p->GetDp(1e-5, &Dp, 9.0, kRho, kNu, 2)); // clamped to the head curve's end
    EXPECT_DOUBLE_EQ(Dp, CalcDpFromQKv(1e-5, 0.63, kRho));
    // Fully open means the largest Kv of the selected curve: 0.63 in head column 2, 0.9 when
    // selector 0 takes the Kv curve.
    EXPECT_DOUBLE_EQ(p->GetDpFullyOpen(1e-5, kRho, kNu, 2), CalcDpFromQKv(1e-5, 0.63, kRho));
    EXPECT_DOUBLE_EQ(p->GetDpFullyOpen(1e-5, kRho, kNu, 0), CalcDpFromQKv(1e-5, 0.9, kRho));
    // Without flow there is no pressure drop to state, so the result is -1 and not 0.
    EXPECT_EQ(p->GetDpFullyOpen(0.0, kRho, kNu, 2), -1.0);

    double s = 0;
    // The flow is built from a Kv that the selected curve holds exactly at setting 3: 0.24 in head
    // column 2 here, 0.35 in the Kv curve for selector 0 below. The argument before the selector
    // is the rounding mode, which matters for stepped valves.
    ASSERT_TRUE(p->GetSettingFromQDp(CalcQFromKvDp(0.24, 1e4, kRho), 1e4, &s, kRho, kNu, 2, 2));
    EXPECT_NEAR(s, 3.0, 1e-6);
    ASSERT_TRUE(p->GetSettingFromQDp(CalcQFromKvDp(0.35, 1e4, kRho), 1e4, &s, kRho, kNu, 2, 0));
    EXPECT_NEAR(s, 3.0, 1e-6);
    // The setting is the only result, so a null output pointer makes the call fail.
    EXPECT_FALSE(p->GetSettingFromQDp(1e-5, 1e4, nullptr, kRho, kNu, 2, 2));
}

// THD takes over TH's Kv curve, brings its own head points and sets Discrete=1 and
// MinRecSetting=2. Settings then come out as whole steps and never below 2.
TEST(ThermoCharacteristic, SteppedSettingsNeverGoBelowTheRecommendedOne)
{
    CharDb db;
    db.Read(kThermo);
    auto* p = db.Get<CDB_ThermoCharacteristic>(QStringLiteral("THD"));
    ASSERT_TRUE(p && p->GetThermoCurve());
    ASSERT_TRUE(p->IsDiscrete());
    EXPECT_EQ(p->GetCurve()->GetCount(), 6); // the inherited Kv curve
    // Its two points with one value each replace the three inherited head columns; they are not
    // merged with them.
    EXPECT_EQ(p->GetThermoCurve()->GetColumnCount(), 1);
    // Kv 0.05 sits at setting 1 of the head curve and is lifted to the recommended 2; 0.45 sits at
    // 6 and stays there.
    EXPECT_EQ(p->GetSetting(0.05, 1), 2.0);
    EXPECT_EQ(p->GetSetting(0.45, 1), 6.0);

    // Head curve 0.05 .. 0.45 over 1 .. 6 is a straight line: Kv 0.082 is setting 1.4.
    const auto flowFor = [](double Kv) { return CalcQFromKvDp(Kv, 1e4, kRho); };
    // Kv 0.242 is setting 1 + 5 * (0.242 - 0.05) / 0.4 = 3.4: modes 2 and 3 give step 3, mode 4
    // goes up to 4. Setting 1.4 is below the recommended 2: mode 2 lifts it to 2, while modes 3
    // and 4 refuse it, even though the next step above 1.4 would be 2.
    const struct {
        double Kv;
        int mode;
        bool ok;
        double setting;
    } cases[] = {
        {0.082, 2, true, 2.0}, {0.082, 3, false, 0}, {0.082, 4, false, 0},
        {0.242, 2, true, 3.0}, {0.242, 3, true, 3.0}, {0.242, 4, true, 4.0},
    };
    for (const auto& c : cases) {
        double s = 0;
        EXPECT_EQ(p->GetSettingFromQDp(flowFor(c.Kv), 1e4, &s, kRho, kNu, c.mode, 1), c.ok) << c.Kv << " " << c.mode;
        // After a refusal the output value is left unchecked; callers should rely on the return
        // value alone.
        if (c.ok) {
            EXPECT_EQ(s, c.setting) << c.Kv << " " << c.mode;
        }
    }
}

// The faulty line is followed by a good point, "1\5". The reader has to consume that one and the
// closing brace as well, or the next object in the text would be lost.
TEST(ThermoCharacteristic, FirstPointWithoutBackslashGivesNoHeadCurveAndKeepsTheReaderInStep)
{
    CharDb db;
    WarningCapture warnings;
    db.Read(kThermo);
    auto* p = db.Get<CDB_ThermoCharacteristic>(QStringLiteral("NOHEAD"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetThermoCurve(), nullptr);
    EXPECT_TRUE(warnings.Contains(QStringLiteral("no_backslash_here")));
    // AFTER stands directly behind NOHEAD, so finding it shows that reading resumed at the right
    // line.
    EXPECT_NE(db.Get<CDB_Curve>(QStringLiteral("AFTER")), nullptr);
}

// Writes THD as a record and reads it back under another name. The points of a single column have
// to be in the record, not just the column count.
TEST(ThermoCharacteristic, OneColumnHeadCurveSurvivesTheRecord)
{
    CharDb db;
    db.Read(kThermo);
    auto* p = db.Get<CDB_ThermoCharacteristic>(QStringLiteral("THD"));
    ASSERT_TRUE(p);
    auto* back = ReadRecord<CDB_ThermoCharacteristic>(db, QStringLiteral("CDB_ThermoCharacteristic"), RecordOf(*p));
    ASSERT_TRUE(back && back->GetThermoCurve());
    EXPECT_EQ(back->GetThermoCurve()->GetCount(), 2);
    // 0.45 is the head value at setting 6; had the curve been lost, the fallback would give the Kv
    // curve's 0.9.
    EXPECT_DOUBLE_EQ(back->GetKv(6.0, 1), 0.45);
}

TEST(ThermoCharacteristic, VersionOneRecords)
{
    CharDb db;
    const QString cls = QStringLiteral("CDB_ThermoCharacteristic");
    CBinOStream two; // two positions, points from the last
    // The class writes its own version byte first, ahead of the complete valve record with a
    // version of its own.
    two.WriteU8(1);
    PutValveRecord(two, {{1, 0.1}, {2, 0.2}});
    // Column count, then point count; both happen to be 2 here.
    two.WriteI32(2);
    two.WriteI32(2);
    // Setting 2 comes before setting 1, and the lookups below still have to work on the curve as
    // read.
    PutPoints(two, {{2, 0.1, -1}, {1, 0.05, 0.08}});
    auto* p = ReadRecord<CDB_ThermoCharacteristic>(db, cls, two.Data(), QStringLiteral("T2"));
    ASSERT_TRUE(p && p->GetThermoCurve());
    EXPECT_TRUE(p->IsPositionDefined(1));
    // The -1 at setting 2 makes the whole second position undefined, although setting 1 has a
    // value for it.
    EXPECT_FALSE(p->IsPositionDefined(2));
    EXPECT_DOUBLE_EQ(p->GetKv(2.0, 1), 0.1);

    // Version 1 wrote a one-column curve as its count alone.
    CBinOStream one;
    one.WriteU8(1);
    PutValveRecord(one, {{1, 0.1}, {2, 0.2}});
    // Nothing follows the 1. A reader that went on to expect a point count would run past the end
    // of the record.
    one.WriteI32(1);
    auto* q = ReadRecord<CDB_ThermoCharacteristic>(db, cls, one.Data(), QStringLiteral("T1"));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->GetThermoCurve(), nullptr);

    // Byte 0 is the version. The rest is unchanged, so the refusal is due to the unknown version 3
    // alone.
    QByteArray v3 = one.Data();
    v3[0] = 3;
    EXPECT_EQ(ReadRecord<CDB_ThermoCharacteristic>(db, cls, v3, QStringLiteral("T3")), nullptr);
}

namespace {
// After the valve block come Kvd, the value GetFc returns, Qmax and the number of curve columns;
// the points are setting, Qmax and, with two columns, Dpmin. PI1 has neither a Kv curve nor a
// Dpmin column. PI2 copies PI and then changes it by key lines.
const QString kPicv = QStringLiteral(R"(
new:CDB_PICVCharacteristic(PI)->
{
	{
		{
			0
			1
		}
		0
		0
		1
		0\0.5
		4\2
	}
	1.5
	20000
	0.0005
	2
	1\0.0001\15000
	2\0.0002\20000
	3\0.0004\25000
}
new:CDB_PICVCharacteristic(PI1)->
{
	{
		{
			0
			1
		}
		0
		0
		0
	}
	1
	12000
	0.0003
	1
	1\0.0001
	2\0.0003
}
new:CDB_PICVCharacteristic(PI2)->
Inherited(PI)
{
	CDB_PICVCharacteristic::QmaxDpminCurve=2\0.00025\21000
	CDB_PICVCharacteristic::QmaxDpminCurve=4\0.0005\30000
	CDB_PICVCharacteristic::QmaxDpminCurve=5\0.0006
	CDB_PICVCharacteristic::Kvd=2
	CDB_ValveCharacteristic::KvCurve=2\1
}
}
)");
} // namespace

TEST(PICVCharacteristic, QmaxAndDpminBySetting)
{
    CharDb db;
    db.Read(kPicv);
    auto* p = db.Get<CDB_PICVCharacteristic>(QStringLiteral("PI"));
    ASSERT_TRUE(p && p->GetQmaxDpminCurve());
    EXPECT_TRUE(p->HasQmaxCurve());
    EXPECT_TRUE(p->HasDpminCurve());
    // The text gives 20000, but with a Dpmin column the single value does not apply and GetFc
    // hides it; PI1 without that column returns its 12000.
    EXPECT_EQ(p->GetFc(), -1.0);
    EXPECT_DOUBLE_EQ(p->GetKvd(), 1.5);
    EXPECT_DOUBLE_EQ(p->GetQmax(), 0.0005);
    EXPECT_DOUBLE_EQ(p->GetQmaxCurveMinSetting(), 1.0);
    EXPECT_DOUBLE_EQ(p->GetQmaxCurveMaxSetting(), 3.0);
    // The largest Qmax of the curve, which is independent of the scalar Qmax of 0.0005.
    EXPECT_DOUBLE_EQ(p->GetMaxQmax(), 0.0004);
    EXPECT_DOUBLE_EQ(p->GetMinDpmin(), 15000);
    EXPECT_DOUBLE_EQ(p->GetDpminAtSetting(2.0), 20000);
    EXPECT_DOUBLE_EQ(p->GetSettingForQmax(0.0002), 2.0);
    EXPECT_EQ(p->GetSettingForQmax(0.00041), -1.0);        // above the largest Qmax
    EXPECT_DOUBLE_EQ(p->GetSettingForQmax(0.00005), 1.0);  // below the smallest of a rising column
    EXPECT_DOUBLE_EQ(p->GetSettingForDpmin(25000), 3.0);

    auto* one = db.Get<CDB_PICVCharacteristic>(QStringLiteral("PI1"));
    ASSERT_TRUE(one);
    EXPECT_DOUBLE_EQ(one->GetFc(), 12000);
    // Without a Dpmin column the lookup fails in both directions, while the Qmax column keeps
    // working.
    EXPECT_EQ(one->GetDpminAtSetting(1.0), -1.0);
    EXPECT_EQ(one->GetSettingForDpmin(1.0), -1.0);
    EXPECT_DOUBLE_EQ(one->GetQmaxAtSetting(2.0), 0.0003);

    auto* inherited = db.Get<CDB_PICVCharacteristic>(QStringLiteral("PI2"));
    ASSERT_TRUE(inherited && inherited->GetQmaxDpminCurve());
    // Setting 2 exists and is replaced, setting 4 is new, and "5\0.0006" lacks the Dpmin that a
    // two-column curve needs: 3 + 1 = 4 points.
    EXPECT_EQ(inherited->GetQmaxDpminCurve()->GetCount(), 4); // one replaced, one added, one refused
    EXPECT_DOUBLE_EQ(inherited->GetDpminAtSetting(2.0), 21000);
    EXPECT_DOUBLE_EQ(inherited->GetKvd(), 2.0);
    // The key line adds a point at setting 2; a straight line between PI's 0\0.5 and 4\2 would
    // give 1.25 there.
    EXPECT_DOUBLE_EQ(inherited->GetKv(2.0, 0), 1.0);
    EXPECT_DOUBLE_EQ(p->GetDpminAtSetting(2.0), 20000); // the base keeps its own curve
}

TEST(PICVCharacteristic, OlderRecordsAndARecordWithoutQmaxCurve)
{
    CharDb db;
    const QString cls = QStringLiteral("CDB_PICVCharacteristic");
    CBinOStream v1; // no Dpmin flag: taken as set, so two columns
    v1.WriteU8(1);
    PutValveRecord(v1, {{0, 0.5}, {4, 2}});
    for (double v : {1.5, 20000.0, 0.0005})
        v1.WriteDouble(v);
    // Flag for a Qmax curve. In version 1 the point count follows directly; version 2 puts the
    // Dpmin flag in between.
    v1.WriteU8(1);
    v1.WriteI32(2);
    // One setting and two values per point, in line with the two assumed columns; the larger
    // setting comes first.
    PutPoints(v1, {{3, 0.0004, 25000}, {1, 0.0001, 15000}});
    auto* p1 = ReadRecord<CDB_PICVCharacteristic>(db, cls, v1.Data(), QStringLiteral("P1"));
    ASSERT_TRUE(p1);
    EXPECT_EQ(p1->GetQmaxDpminChar(), 2);
    EXPECT_DOUBLE_EQ(p1->GetDpminAtSetting(3.0), 25000);

    CBinOStream v2; // Qmax column only
    v2.WriteU8(2);
    PutValveRecord(v2, {{0, 0.5}, {4, 2}});
    for (double v : {1.5, 20000.0, 0.0005})
        v2.WriteDouble(v);
    v2.WriteU8(1);
    v2.WriteU8(0);
    v2.WriteI32(1);
    PutPoints(v2, {{1, 0.0001}});
    auto* p2 = ReadRecord<CDB_PICVCharacteristic>(db, cls, v2.Data(), QStringLiteral("P2"));
    ASSERT_TRUE(p2);
    EXPECT_EQ(p2->GetQmaxDpminChar(), 1);
    // With the Dpmin flag at 0 the single value applies, so GetFc returns it.
    EXPECT_DOUBLE_EQ(p2->GetFc(), 20000);

    // Version 1 without Qmax curve counts as having Dpmin; the record written from it must
    // still read back in step.
    CBinOStream v1none;
    v1none.WriteU8(1);
    PutValveRecord(v1none, {{0, 0.5}, {4, 2}});
    for (double v : {1.5, 20000.0, 0.0005})
        v1none.WriteDouble(v);
    // No Qmax curve, and therefore neither a count nor points after the flag.
    v1none.WriteU8(0);
    auto* p3 = ReadRecord<CDB_PICVCharacteristic>(db, cls, v1none.Data(), QStringLiteral("P3"));
    ASSERT_TRUE(p3);
    EXPECT_TRUE(p3->HasDpminCurve());
    EXPECT_FALSE(p3->HasQmaxCurve());
    // The Dpmin flag alone hides the value, even though there is no curve to take a Dpmin from.
    EXPECT_EQ(p3->GetFc(), -1.0);
    auto* again = ReadRecord<CDB_PICVCharacteristic>(db, cls, RecordOf(*p3), QStringLiteral("P4"));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->HasDpminCurve());
    EXPECT_EQ(again->GetQmaxDpminCurve(), nullptr);
}

TEST(PICVCharacteristic, CopyWithinTheClass)
{
    CharDb db;
    db.Read(kPicv);
    auto* target = static_cast<CDB_PICVCharacteristic*>(db.Create(QStringLiteral("CDB_PICVCharacteristic"), QStringLiteral("T")));
    // The target starts empty, so both the inherited Kv curve and the class's own curve must come
    // from the copy.
    db.Get<CDB_PICVCharacteristic>(QStringLiteral("PI"))->Copy(target);
    ASSERT_TRUE(target->GetQmaxDpminCurve() && target->GetCurve());
    EXPECT_EQ(target->GetQmaxDpminCurve()->GetCount(), 3);
    EXPECT_EQ(target->GetQmaxDpminChar(), 2);
    EXPECT_DOUBLE_EQ(target->GetKvd(), 1.5);

    auto* other = static_cast<CDB_PICVCharacteristic*>(db.Create(QStringLiteral("CDB_PICVCharacteristic"), QStringLiteral("O")));
    auto* thermo = db.Create(QStringLiteral("CDB_ThermoCharacteristic"), QStringLiteral("X"));
    thermo->Copy(other); // a valve part only: nothing of the PICV's own
    EXPECT_EQ(other->GetQmaxDpminCurve(), nullptr);
}

// After V1 the text lists two groups of Dpmin, lowest flow and highest flow, then the curve of
// flow over setting. GetDpmin turns the setting into a flow and looks for the group that contains
// it.
TEST(FLCVCharacteristic, DpminByFlowRangeAndSettingForFlow)
{
    CharDb db;
    db.Read(QStringLiteral(R"(
new:CDB_FLCVCharacteristic(FL)->
{
	{
		{
			0
			1
		}
		0
		0
		1
		1\0.5
		4\2
	}
	7
	10000
	0.0001
	0.0003
	20000
	0.0002
	0.0005
	1\0.0001
	2\0.00025
	3\0.0004
	4\0.0006
}
)"));
    auto* p = db.Get<CDB_FLCVCharacteristic>(QStringLiteral("FL"));
    ASSERT_TRUE(p && p->GetFlowCurve());
    EXPECT_DOUBLE_EQ(p->GetV1(), 7);
    // Setting 1 has flow 0.0001, which only the first range holds: 10000. Setting 2 has 0.00025,
    // inside both ranges, and gets the 20000 of the second. Setting 4 has 0.0006, past both, and
    // 0.5 and 5 are off the curve: -1.
    const struct {
        double setting, Dpmin;
    } cases[] = {{1, 10000}, {2, 20000}, {3, 20000}, {4, -1}, {0.5, -1}, {5, -1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(p->GetDpmin(c.setting), c.Dpmin) << c.setting;
    EXPECT_DOUBLE_EQ(p->GetSetting(0.00025), 2.0);
    // A flow above the largest one has no setting, whereas one below the smallest gives the first
    // setting.
    EXPECT_EQ(p->GetSetting(0.001), -1.0);
    EXPECT_DOUBLE_EQ(p->GetSetting(0.00005), 1.0);
    EXPECT_DOUBLE_EQ(p->GetSetting(2.0, 0), 4.0); // the Kv query is still there
}

namespace {
// After its valve block CB holds Kvm, Qmin, Qmax and Dplmin, then the names of two separate curve
// objects. CB2 changes the copy; its "::Qmax" line has no class name and is still accepted by this
// class.
const QString kCombined = QStringLiteral(R"(
new:CDB_Curve(DPK)->
{
	1
	0.0001\2000
	0.0005\6000
}
new:CDB_Curve(KVC)->
{
	1
	1\0.5
	5\2.5
}
new:CDB_Characteristic(NOT_A_CURVE)->
{
	0
	0
}
new:CDB_DpCBCVCharacteristic(CB)->
{
	{
		{
			0
			0
		}
		0
		0
		1
		1\0.5
		5\3
	}
	3
	0.0001
	0.0004
	5000
	DPK
	KVC
}
new:CDB_DpCBCVCharacteristic(CB2)->
Inherited(CB)
{
	::Qmax=0.0006
	CDB_DpCBCVCharacteristic::SettingKvcCurveID=NOT_A_CURVE
	CDB_ValveCharacteristic::KvCurve=3\2
}
}
)");
} // namespace

TEST(DpCBCVCharacteristic, ControllerRiseAndControlSetting)
{
    CharDb db;
    db.Read(kCombined);
    auto* p = db.Get<CDB_DpCBCVCharacteristic>(QStringLiteral("CB"));
    ASSERT_TRUE(p && p->GetFlowDeltaPkCurve() && p->GetSettingKvcCurve());
    // Halfway between 0.0001\2000 and 0.0005\6000. The next check stops at Qmax 0.0004, which
    // gives 5000.
    EXPECT_DOUBLE_EQ(p->GetDeltaPk(0.0003), 4000);
    EXPECT_DOUBLE_EQ(p->GetDeltaPk(0.0008), 5000); // above Qmax: the value at Qmax
    EXPECT_EQ(p->GetDeltaPk(0.0), -1.0);
    // Kv 1.5 is setting 3 on KVC, but about 2.6 on the valve's own Kv curve, so the result shows
    // which of the two is used.
    EXPECT_NEAR(p->GetSetting(1e4, CalcQFromKvDp(1.5, 1e4, kRho), kRho), 3.0, 1e-6);
    EXPECT_EQ(p->GetSetting(0.0, 1e-4, kRho), -1.0);
    // Kv 9 exceeds the 2.5 at the end of KVC.
    EXPECT_EQ(p->GetSetting(1e4, CalcQFromKvDp(9.0, 1e4, kRho), kRho), -1.0);

    auto* inherited = db.Get<CDB_DpCBCVCharacteristic>(QStringLiteral("CB2"));
    ASSERT_TRUE(inherited);
    EXPECT_DOUBLE_EQ(inherited->GetQmax(), 0.0006);
    EXPECT_DOUBLE_EQ(inherited->GetKvm(), 3.0);
    EXPECT_EQ(inherited->GetSettingKvcCurve(), nullptr); // names an object that is no curve
    EXPECT_EQ(inherited->GetSetting(1e4, 1e-4, kRho), -1.0);
    EXPECT_EQ(inherited->GetCurve()->GetCount(), 3);
    // With Qmax raised to 0.0006 this flow is no longer limited; CB would answer 5000.
    EXPECT_DOUBLE_EQ(inherited->GetDeltaPk(0.0005), 6000);
}

TEST(DpCBCVCharacteristic, CopyKeepsEveryValueAndBothReferences)
{
    CharDb db;
    db.Read(kCombined);
    auto* source = db.Get<CDB_DpCBCVCharacteristic>(QStringLiteral("CB"));
    auto* target = static_cast<CDB_DpCBCVCharacteristic*>(db.Create(QStringLiteral("CDB_DpCBCVCharacteristic"), QStringLiteral("T")));
    source->Copy(target);
    EXPECT_DOUBLE_EQ(target->GetKvm(), 3.0);
    EXPECT_DOUBLE_EQ(target->GetQmin(), 0.0001);
    EXPECT_DOUBLE_EQ(target->GetQmax(), 0.0004);
    EXPECT_DOUBLE_EQ(target->GetDplmin(), 5000);
    // The same pointer on both sides: a copy refers to the same curve object and does not
    // duplicate it.
    EXPECT_EQ(target->GetFlowDeltaPkCurve(), source->GetFlowDeltaPkCurve());
    EXPECT_EQ(target->GetSettingKvcCurveID(), QStringLiteral("KVC"));
    EXPECT_EQ(target->GetCurve()->GetCount(), 2);
}

TEST(ThermoCharacteristic, RecordCountsBeyondTheDataAreRefused)
{
    CharDb db;
    const QString cls = QStringLiteral("CDB_ThermoCharacteristic");
    // Announces any number of columns and points but always writes a single point of two doubles,
    // so only record(1, 1) is consistent.
    const auto record = [](qint32 columns, qint32 count) {
        CBinOStream out;
        out.WriteU8(2);
        PutValveRecord(out, {{1, 0.1}, {2, 0.2}});
        out.WriteI32(columns);
        out.WriteI32(count);
        PutPoints(out, {{1, 0.05}});
        return out.TakeData();
    };
    EXPECT_NE(ReadRecord<CDB_ThermoCharacteristic>(db, cls, record(1, 1), QStringLiteral("OK")), nullptr);
    EXPECT_EQ(ReadRecord<CDB_ThermoCharacteristic>(db, cls, record(1, 1000000), QStringLiteral("N1")), nullptr);
    // A point size worked out in 32 bits would overflow with this many columns, so the comparison
    // with the remaining data has to cope with it.
    EXPECT_EQ(ReadRecord<CDB_ThermoCharacteristic>(db, cls, record(0x7FFFFFFF, 1), QStringLiteral("N2")), nullptr);
    EXPECT_EQ(ReadRecord<CDB_ThermoCharacteristic>(db, cls, record(1, -1), QStringLiteral("N3")), nullptr);
    // A huge column count without points holds nothing.
    QByteArray empty = record(0x7FFFFFFF, 0);
    // Removes the two doubles of the single point, 16 bytes, so that the record ends right after
    // the count of 0.
    empty.chop(16);
    auto* p = ReadRecord<CDB_ThermoCharacteristic>(db, cls, empty, QStringLiteral("E"));
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->IsPositionDefined(1));
    // No position is defined, so the query falls back to the Kv curve.
    EXPECT_DOUBLE_EQ(p->GetKv(2.0, 1), 0.2);
}
