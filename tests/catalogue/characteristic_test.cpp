/*
 * Exercises catalogue characteristics, the curves that tie a valve's setting to its Kv value,
 * through loading, querying, formatting and copying. Objects come from text snippets or from
 * records built byte by byte, go into a CharDb, and are fetched by ID. The queries are then run in
 * both directions: setting to Kv, flow or pressure drop, and back from a flow and pressure drop to
 * a setting, with expected flows computed straight from the curve. Undefined answers show up as
 * -1, false or an empty string, depending on the return type. The fixture tests share one set of
 * sources, while the inheritance and record tests build their own databases. Formatted settings
 * also depend on the text table that is loaded at the time.
 */
#include "catalogue/characteristic.h"
#include "catalogue_support.h"
#include "core/hydraulics.h"
#include "core/numformat.h"

#include <cmath>

namespace {
// Density and kinematic viscosity of water in SI units, matching the pressure drops in Pa used
// below, such as 1e4.
constexpr double kRho = 1000.0;
constexpr double kNuWater = 1e-6;

// A continuous and a stepped characteristic of the same Kv points, and a viscosity-corrected one
// (columns Kv, c1, c2, c3), continuous and stepped.
const QString kSources = QStringLiteral(R"(
##DISCRETE_YES=1
##DISCRETE_NO=0
##TURNS=0
new:CDB_ValveCharacteristic(VC)->
{
	{
		#DISCRETE_NO
		#TURNS
	}
	0.5
	1
	1
	0\0.1
	1\0.5
	2\1
	3\1.6
	4\2
}
new:CDB_ValveCharacteristic(VD)->
{
	{
		#discrete_yes
		1
	}
	0
	0
	1
	0\0.1
	1\0.5
	2\1
	3\1.6
	4\2
}
new:CDB_ValveCharacteristic(VR)->
{
	{
		0
		0
	}
	0
	0
	4
	0.5\0.2\0.3\1000\0.2
	1\0.5\0.3\1000\0.5
	2\1\0.3\1000\1
	3\1.6\0.3\1000\1.6
	4\2\0.3\1000\2
}
new:CDB_ValveCharacteristic(VRD)->
Inherited(VR)
{
	CDB_Characteristic::Discrete=#DISCRETE_YES
}
}
new:CDB_ValveCharacteristic(EMPTY)->
{
	{
		0
		0
	}
	0
	0
	0
}
)");

// Fixture holding the five characteristics of kSources. GoogleTest builds a new fixture object for
// each test, so changes made to a characteristic do not reach the next test.
class ValveCharacteristic : public ::testing::Test {
protected:
    // The ASSERT stops the set-up at the first ID that did not load, and GoogleTest then skips the
    // test body. This is what lets the tests use the pointers from Get without checking them for
    // null.
    void SetUp() override
    {
        m_DB.Read(kSources);
        for (const char* id : {"VC", "VD", "VR", "VRD", "EMPTY"})
            ASSERT_NE(Get(id), nullptr) << id;
    }
    // Null when the ID is absent or names an object of another class, because CharDb::Get ends in
    // a dynamic_cast.
    CDB_ValveCharacteristic* Get(const char* id) { return m_DB.Get<CDB_ValveCharacteristic>(QLatin1String(id)); }
    // The flow of a corrected characteristic at a setting, as the solver computes it.
    static double CorrectedFlow(const CDB_ValveCharacteristic* p, double s, double Dp, double nu)
    {
        // Kv is read from the curve itself rather than through GetKv or GetFlow, so the expected
        // flow does not pass through the queries under test.
        return CalcValveFlowReynolds(Dp, kRho, nu, p->GetCurve()->GetY(s, 0), p->GetReynoldsCoef1(s),
                                     p->GetReynoldsCoef2(s), p->GetReynoldsCoef3(s), 1.0000000000000002e-6);
    }
    CharDb m_DB;
};
} // namespace

// Walks the two stored flags through their valid, out-of-range and undefined values and checks the
// readings derived from them.
TEST(Characteristic, DiscreteAndMultiTurnReadings)
{
    CharDb db;
    db.Read(QStringLiteral("new:CDB_Characteristic(C)->\n{\n0\n0\n}\n"));
    auto* p = db.Get<CDB_Characteristic>(QStringLiteral("C"));
    ASSERT_TRUE(p);
    // GetMultiTurn answers the reverse of the stored value: stored 0 reads as 1 and stored 1 reads
    // as 0, while 2 and 5 read as -1 and count as not defined. The decimals follow from both
    // flags: stepped gives 0, otherwise stored multi-turn 0 gives 2 decimals, and 1 or an
    // undefined value gives 1.
    const struct {
        const char* discrete;
        const char* multiTurn;
        int getDiscrete, getMultiTurn;
        bool defined;
        int decimals;
    } cases[] = {
        {"0", "0", 0, 1, true, 2},    {"1", "0", 1, 1, true, 0},     {"0", "1", 0, 0, true, 1},
        {"2", "2", -1, -1, false, 1}, {"-1", "5", -1, -1, false, 1}, {"#UNDEFINED", "1", -1, 0, true, 1},
    };
    for (const auto& c : cases) {
        // Both keys are set in each round, so a case does not depend on the values left by the one
        // before. The key is accepted even when its value is out of range or is #UNDEFINED; only
        // the readings turn to -1.
        EXPECT_TRUE(p->SetKeyValue(QStringLiteral("CDB_Characteristic::Discrete=") + QLatin1String(c.discrete)));
        EXPECT_TRUE(p->SetKeyValue(QStringLiteral("CDB_Characteristic::MultiTurn=") + QLatin1String(c.multiTurn)));
        EXPECT_EQ(p->GetDiscrete(), c.getDiscrete) << c.discrete;
        EXPECT_EQ(p->IsDiscrete(), c.getDiscrete == 1) << c.discrete;
        EXPECT_EQ(p->GetMultiTurn(), c.getMultiTurn) << c.multiTurn;
        EXPECT_EQ(p->IsMultiTurnDefined(), c.defined) << c.multiTurn;
        EXPECT_EQ(p->GetSettingDecimals(), c.decimals) << c.discrete << " " << c.multiTurn;
    }
    EXPECT_FALSE(p->SetKeyValue(QStringLiteral("CDB_Characteristic::Other=1")));
    EXPECT_FALSE(p->SetKeyValue(QStringLiteral("::Discrete=1"))); // the class name is required
    // The root class has no curve, so it has no setting range to answer from and nothing to
    // format.
    EXPECT_EQ(p->GetMinSetting(), -1.0);
    EXPECT_EQ(p->GetSettingFromDpl(1000), -1.0);
    EXPECT_TRUE(p->FormatSetting(1.0, false).isEmpty());
}

// C2 ends with two closing lines, one for the key block and one for the object. C3 follows it to
// prove that the reader consumed exactly those lines: one too few or too many would lose C3.
TEST(Characteristic, InheritedBodyReadsOneClosingLine)
{
    CharDb db;
    db.Read(QStringLiteral(R"(
new:CDB_Characteristic(C1)->
{
	1
	0
}
new:CDB_Characteristic(C2)->
Inherited(C1)
{
	CDB_Characteristic::MultiTurn=1
}
}
new:CDB_Characteristic(C3)->
{
	0
	1
}
)"));
    auto* c2 = db.Get<CDB_Characteristic>(QStringLiteral("C2"));
    ASSERT_TRUE(c2);
    // Discrete was not named among the keys of C2, so this 1 comes from C1, while the multi-turn
    // value replaces the inherited 0.
    EXPECT_EQ(c2->GetStoredDiscrete(), 1);
    EXPECT_EQ(c2->GetStoredMultiTurn(), 1);
    EXPECT_NE(db.Get<CDB_Characteristic>(QStringLiteral("C3")), nullptr);
}

// EMPTY has a curve count of 0 and thus no curve object. The value queries must answer -1 and the
// ones with an output pointer must return false, instead of reaching through the null curve.
TEST_F(ValveCharacteristic, WithoutCurveEveryQueryIsUndefined)
{
    const CDB_ValveCharacteristic* p = Get("EMPTY");
    double out = 5.0;
    EXPECT_EQ(p->GetKv(1.0, 0), -1.0);
    EXPECT_EQ(p->GetSetting(1.0, 0), -1.0);
    EXPECT_EQ(p->GetKvMax(0), -1.0);
    EXPECT_EQ(p->GetKvMin(0), -1.0);
    EXPECT_EQ(p->GetMinSetting(), -1.0);
    EXPECT_EQ(p->GetMaxSetting(), -1.0);
    EXPECT_EQ(p->GetReynoldsCoef1(1.0), -1.0);
    EXPECT_FALSE(p->GetFlow(&out, 1e4, 1.0, kRho, kNuWater, 0));
    EXPECT_FALSE(p->GetDp(1e-4, &out, 1.0, kRho, kNuWater, 0));
    EXPECT_FALSE(p->GetSettingRaw(1.0, &out, 0));
    EXPECT_FALSE(p->GetSettingFromQDp(1e-4, 1e4, &out, kRho, kNuWater, 2));
    EXPECT_EQ(p->GetDpFullyOpen(1e-4, kRho, kNuWater, 0), -1.0);
    EXPECT_TRUE(p->FormatSetting(1.0, true).isEmpty());
}

TEST_F(ValveCharacteristic, ContinuousQueries)
{
    const CDB_ValveCharacteristic* p = Get("VC");
    EXPECT_FALSE(p->IsReynoldsCorrected());
    EXPECT_DOUBLE_EQ(p->GetKv(2.0, 0), 1.0);
    // Between the points at 2 and 3 the value is only bounded by their Kv, 1 and 1.6, so the test
    // does not fix the kind of interpolation.
    EXPECT_GT(p->GetKv(2.5, 0), 1.0);
    EXPECT_LT(p->GetKv(2.5, 0), 1.6);
    // The points run from 0 to 4. A setting just outside is answered with -1, neither extrapolated
    // nor moved to the nearest end.
    EXPECT_EQ(p->GetKv(-0.1, 0), -1.0);
    EXPECT_EQ(p->GetKv(4.1, 0), -1.0);
    EXPECT_DOUBLE_EQ(p->GetKvMax(0), 2.0);
    EXPECT_DOUBLE_EQ(p->GetKvMin(0), 0.1);
    EXPECT_DOUBLE_EQ(p->GetMinMeasSetting(), 0.5);
    EXPECT_DOUBLE_EQ(p->GetMinRecSetting(), 1.0);
    // The reverse lookup has the same limits: Kv 0.05 lies below the smallest value 0.1 and 2.5
    // above the largest value 2.
    EXPECT_EQ(p->GetSetting(0.05, 0), -1.0);
    EXPECT_EQ(p->GetSetting(2.5, 0), -1.0);
    EXPECT_NEAR(p->GetKv(p->GetSetting(1.3, 0), 0), 1.3, 1e-6);

    // Flow and pressure drop are each other's inverse at a setting.
    double q = 0, Dp = 0;
    ASSERT_TRUE(p->GetFlow(&q, 1e4, 2.0, kRho, kNuWater, 0));
    EXPECT_DOUBLE_EQ(q, CalcQFromKvDp(1.0, 1e4, kRho));
    ASSERT_TRUE(p->GetDp(q, &Dp, 2.0, kRho, kNuWater, 0));
    EXPECT_NEAR(Dp, 1e4, 1e-6);
    EXPECT_FALSE(p->GetFlow(&q, 0.0, 2.0, kRho, kNuWater, 0));
    EXPECT_FALSE(p->GetDp(-1e-4, &Dp, 2.0, kRho, kNuWater, 0));
    // NaN compares false with every number, so a plain test for a flow of zero or less would let
    // it through; it has to be refused as well.
    EXPECT_FALSE(p->GetDp(std::nan(""), &Dp, 2.0, kRho, kNuWater, 0));

    // Above the range: the pressure drop takes the largest setting, the flow fails.
    ASSERT_TRUE(p->GetDp(1e-4, &Dp, 9.0, kRho, kNuWater, 0));
    EXPECT_DOUBLE_EQ(Dp, CalcDpFromQKv(1e-4, 2.0, kRho));
    EXPECT_FALSE(p->GetFlow(&q, 1e4, 9.0, kRho, kNuWater, 0));
    // On failure the output holds -1, not the flow computed earlier, so a caller that ignores the
    // result does not go on with a stale value.
    EXPECT_EQ(q, -1.0);
    EXPECT_DOUBLE_EQ(p->GetDpFullyOpen(1e-4, kRho, kNuWater, 0), CalcDpFromQKv(1e-4, 2.0, kRho));
    EXPECT_EQ(p->GetDpFullyOpen(0.0, kRho, kNuWater, 0), -1.0);
}

// VD has the same points as VC, but its settings are whole steps. A Kv, flow or pressure drop at
// 2.5 is therefore undefined, although VC interpolates there.
TEST_F(ValveCharacteristic, DiscreteQueries)
{
    const CDB_ValveCharacteristic* p = Get("VD");
    EXPECT_EQ(p->GetKv(2.5, 0), -1.0);
    EXPECT_DOUBLE_EQ(p->GetKv(2.0, 0), 1.0);
    EXPECT_EQ(p->GetSetting(1.5, 0), 3.0);  // between steps 2 and 3, nearer 3
    EXPECT_EQ(p->GetSetting(1.1, 0), 2.0);  // nearer 2
    EXPECT_EQ(p->GetSetting(0.2, 0), 1.0);  // reached below 0.5: never under 1
    double q = 0, Dp = 0;
    EXPECT_FALSE(p->GetFlow(&q, 1e4, 2.5, kRho, kNuWater, 0));
    EXPECT_TRUE(p->GetFlow(&q, 1e4, 3.0, kRho, kNuWater, 0));
    EXPECT_FALSE(p->GetDp(1e-4, &Dp, 2.5, kRho, kNuWater, 0));
    // Clamped to 4 first, which is a whole step.
    EXPECT_TRUE(p->GetDp(1e-4, &Dp, 4.5, kRho, kNuWater, 0));
}

// Turns a known setting into a flow and expects the solver to find the setting again, first
// continuous and then with each rounding mode on the stepped valve.
TEST_F(ValveCharacteristic, SettingForFlowAndPressureDropWithRounding)
{
    const CDB_ValveCharacteristic* vc = Get("VC");
    const CDB_ValveCharacteristic* vd = Get("VD");
    // The flow is taken from the curve of VC even for the VD cases. Both have the same points, and
    // GetKv of VD would answer -1 for a fraction such as 2.3.
    const auto flowAt = [&](double s) { return CalcQFromKvDp(vc->GetCurve()->GetY(s, 0), 1e4, kRho); };
    double s = 0;
    ASSERT_TRUE(CalcValveSetting(flowAt(2.3), 1e4, &s, kRho, kNuWater, vc, 2));
    EXPECT_NEAR(s, 2.3, 1e-6); // continuous: no rounding whatever the mode

    // Mode 0 leaves the setting as found, 2 takes the nearest step, 3 the one below and 4 the one
    // above: 2.3 gives 2.3, 2, 2 and 3. Below the first step the modes differ: 0.7 becomes 1 in
    // mode 2, while modes 3 and 4 report failure.
    const struct {
        double raw;
        int mode;
        bool ok;
        double setting;
    } cases[] = {
        {2.3, 2, true, 2.0}, {2.3, 3, true, 2.0}, {2.3, 4, true, 3.0}, {2.7, 2, true, 3.0},
        {0.7, 2, true, 1.0}, {0.7, 3, false, 0}, {0.7, 4, false, 0},  {2.3, 0, true, 2.3},
    };
    for (const auto& c : cases) {
        // A value no case expects, so a solver that returns true without writing the setting is
        // caught.
        s = -5;
        const bool ok = CalcValveSetting(flowAt(c.raw), 1e4, &s, kRho, kNuWater, vd, c.mode);
        EXPECT_EQ(ok, c.ok) << c.raw << " mode " << c.mode;
        // The setting is compared only when success was both expected and reported; the 0 in the
        // failing rows is just a filler.
        if (ok && c.ok) {
            EXPECT_NEAR(s, c.setting, 1e-6) << c.raw << " mode " << c.mode;
        }
    }

    // A flow the valve cannot pass, and bad input.
    EXPECT_FALSE(CalcValveSetting(flowAt(4.0) * 1.5, 1e4, &s, kRho, kNuWater, vc, 2));
    for (double bad : {0.0, -1.0})
        EXPECT_FALSE(CalcValveSetting(bad, 1e4, &s, kRho, kNuWater, vc, 2));
    // A viscosity of zero is refused even for VC, whose curve has no viscosity correction.
    EXPECT_FALSE(CalcValveSetting(1e-4, 1e4, &s, kRho, 0.0, vc, 2));
    EXPECT_FALSE(CalcValveSetting(1e-4, 1e4, nullptr, kRho, kNuWater, vc, 2));
    EXPECT_FALSE(CalcValveSetting(1e-4, 1e4, &s, kRho, kNuWater, nullptr, 2));
    EXPECT_FALSE(vc->GetSettingFromQDp(-1e-4, 1e4, &s, kRho, kNuWater, 2));
    ASSERT_TRUE(vd->GetSettingFromQDp(flowAt(2.3), 1e4, &s, kRho, kNuWater, 4));
    EXPECT_EQ(s, 3.0);
}

// With the correction the flow depends on the viscosity as well as on Kv, so the setting cannot be
// read from the curve by a single reverse lookup. The test makes a flow at 2.5, solves for the
// setting and feeds the answer back.
TEST_F(ValveCharacteristic, ViscosityCorrectedSettingSolve)
{
    const CDB_ValveCharacteristic* vr = Get("VR");
    ASSERT_TRUE(vr->IsReynoldsCorrected());
    EXPECT_DOUBLE_EQ(vr->GetReynoldsCoef2(2.5), 1000.0);
    constexpr double kNuGlycol = 1e-5;
    const double q = CorrectedFlow(vr, 2.5, 1e4, kNuGlycol);

    double s = 0;
    ASSERT_TRUE(vr->GetSettingFromQDp(q, 1e4, &s, kRho, kNuGlycol, 2));
    EXPECT_NEAR(s, 2.5, 2e-3);
    double qBack = 0, DpBack = 0;
    // Uses the setting just found, not 2.5, to show that it really passes the requested flow to
    // within 0.1 percent.
    ASSERT_TRUE(vr->GetFlow(&qBack, 1e4, s, kRho, kNuGlycol, 0));
    EXPECT_NEAR(qBack / q, 1.0, 1e-3);
    ASSERT_TRUE(vr->GetDp(q, &DpBack, 2.5, kRho, kNuGlycol, 0));
    EXPECT_NEAR(DpBack, 1e4, 10.0);
    // The viscous fluid needs a wider opening than water for the same flow.
    double sWater = 0;
    ASSERT_TRUE(vr->GetSettingFromQDp(q, 1e4, &sWater, kRho, kNuWater, 2));
    EXPECT_LT(sWater, s - 0.2);

    // Both ends of the range on the same side: no setting.
    EXPECT_FALSE(vr->GetSettingFromQDp(CorrectedFlow(vr, 4.0, 1e4, kNuGlycol) * 1.2, 1e4, &s, kRho, kNuGlycol, 2));
}

// The solve stops on a step of 1e-4 of the range: the setting found lies within that step of
// the one that passes the flow, over the whole opening and for thin and thick fluids.
TEST_F(ValveCharacteristic, ViscosityCorrectedSolveEndsWithinItsStepOfTheSetting)
{
    const CDB_ValveCharacteristic* vr = Get("VR");
    // The range is 4 - 0.5 = 3.5, which makes the tolerance below 3.5e-4 of a setting.
    const double range = vr->GetMaxSetting() - vr->GetMinSetting();
    for (double nu : {1e-6, 1e-5, 1e-4}) {
        for (double target : {0.6, 1.2, 2.5, 3.1, 3.9}) {
            double s = 0;
            ASSERT_TRUE(vr->GetSettingFromQDp(CorrectedFlow(vr, target, 1e4, nu), 1e4, &s, kRho, nu, 2))
                << nu << " " << target;
            EXPECT_NEAR(s, target, 1e-4 * range) << nu << " " << target;
        }
    }
}

TEST_F(ValveCharacteristic, ViscosityCorrectedSolveOnSteppedSettings)
{
    const CDB_ValveCharacteristic* vr = Get("VR");
    const CDB_ValveCharacteristic* vrd = Get("VRD");
    ASSERT_TRUE(vrd->IsDiscrete());
    ASSERT_TRUE(vrd->IsReynoldsCorrected());
    constexpr double kNu = 1e-5;
    // The flow belongs to 2.3, between two steps, and is computed on the continuous VR, from which
    // VRD inherits its points. The modes must then round as they do without correction: 2 and 3
    // give 2, and 4 gives 3.
    const double q = CorrectedFlow(vr, 2.3, 1e4, kNu);
    const struct {
        int mode;
        double setting;
    } cases[] = {{2, 2.0}, {3, 2.0}, {4, 3.0}};
    for (const auto& c : cases) {
        double s = 0;
        ASSERT_TRUE(vrd->GetSettingFromQDp(q, 1e4, &s, kRho, kNu, c.mode)) << c.mode;
        EXPECT_EQ(s, c.setting) << c.mode;
    }
    // A flow met exactly at the smallest setting answers that setting, unrounded.
    double s = 0;
    ASSERT_TRUE(vrd->GetSettingFromQDp(CorrectedFlow(vr, 0.5, 1e4, kNu), 1e4, &s, kRho, kNu, 2));
    EXPECT_EQ(s, 0.5);
}

// The star marks a setting that equals the largest one after rounding to the displayed decimals.
// With a maximum of 4 and two decimals, 3.996 prints as 4.00 and is marked, while 3.994 prints as
// 3.99 and is not.
TEST_F(ValveCharacteristic, FormatSettingMarksTheFullyOpenValve)
{
    ScopedIdsTab ids({{"IDS_SHEETHDR_TURNS", "turns"}, {"IDS_SHEETHDR_POS", "Pos."}});
    const QChar sep = GetUserDecimalSeparator();
    // Expected texts are written with a point and converted to the user's decimal separator, so
    // the test passes under any regional setting.
    const auto num = [&](const char* t) { return QString::fromLatin1(t).replace(u'.', sep); };
    const CDB_ValveCharacteristic* vc = Get("VC"); // turns, two decimals
    bool open = false;
    EXPECT_EQ(vc->FormatSetting(3.996, false, &open), num("4.00*"));
    EXPECT_TRUE(open);
    EXPECT_EQ(vc->FormatSetting(3.994, false, &open), num("3.99"));
    EXPECT_FALSE(open);
    EXPECT_EQ(vc->FormatSetting(2.5, true), num("2.50 turns"));
    EXPECT_EQ(vc->FormatSetting(4.0, true), num("4.00* turns"));
    EXPECT_TRUE(vc->FormatSetting(0.0, false).isEmpty());
    EXPECT_TRUE(vc->FormatSetting(-1.0, true).isEmpty());

    const CDB_ValveCharacteristic* vd = Get("VD"); // steps, position display
    EXPECT_EQ(vd->FormatSetting(3.0, true), QStringLiteral("Pos. 3"));
    EXPECT_EQ(vd->FormatSetting(4.0, false), QStringLiteral("4*"));
}

TEST_F(ValveCharacteristic, FormatSettingWithoutTranslations)
{
    const CDB_ValveCharacteristic* vc = Get("VC");
    const CDB_ValveCharacteristic* vd = Get("VD");
    EXPECT_EQ(vd->FormatSetting(3.0, true), QStringLiteral("3"));
    // With no text for the unit, the space that would precede it still remains after the star; the
    // position display above has no such leftover.
    EXPECT_EQ(vc->FormatSetting(4.0, true), QStringLiteral("4") + GetUserDecimalSeparator() + QStringLiteral("00* "));
}

// Covers keys applied on top of an inherited body, including malformed ones, and an object whose
// base does not exist.
TEST(ValveCharacteristicText, InheritedKeysReplaceAndAddPoints)
{
    CharDb db;
    WarningCapture warnings;
    // BASE has points at 0, 2 and 4. In DERIVED the key for 2 replaces a point and the one for 5
    // adds one, while the key with a lone 6 and the one with a non-number add nothing, which
    // leaves 3 + 1 = 4 points. The 1,5 checks that a decimal comma is read as 1.5.
    db.Read(QStringLiteral(R"(
##DISCRETE_YES=1
new:CDB_ValveCharacteristic(BASE)->
{
	{
		0
		1
	}
	0
	0
	1
	0\0.1
	2\1
	4\2
}
new:CDB_ValveCharacteristic(DERIVED)->
Inherited(BASE)
{
	CDB_ValveCharacteristic::KvCurve=2\1.2
	CDB_ValveCharacteristic::KvCurve=5\2.4
	CDB_ValveCharacteristic::KvCurve=6
	CDB_ValveCharacteristic::KvCurve=7\x
	CDB_Characteristic::Discrete=#DISCRETE_YES
	CDB_ValveCharacteristic::MinRecSetting=1,5
	CDB_ValveCharacteristic::Unknown=1
}
}
new:CDB_ValveCharacteristic(NOBASE)->
Inherited(MISSING)
{
	CDB_ValveCharacteristic::KvCurve=1\1
}
}
new:CDB_ValveCharacteristic(LAST)->
{
	{
		0
		0
	}
	0
	0
	0
}
)"));
    auto* base = db.Get<CDB_ValveCharacteristic>(QStringLiteral("BASE"));
    auto* derived = db.Get<CDB_ValveCharacteristic>(QStringLiteral("DERIVED"));
    ASSERT_TRUE(base && derived && derived->GetCurve());
    EXPECT_EQ(base->GetCurve()->GetCount(), 3);
    // Still 1 after DERIVED set its own point to 1.2: the derived object must have its own curve,
    // or editing it would change the base too.
    EXPECT_DOUBLE_EQ(base->GetKv(2, 0), 1.0);
    EXPECT_EQ(derived->GetCurve()->GetCount(), 4);
    EXPECT_DOUBLE_EQ(derived->GetKv(2, 0), 1.2);
    EXPECT_DOUBLE_EQ(derived->GetKv(5, 0), 2.4);
    EXPECT_TRUE(derived->IsDiscrete());
    EXPECT_EQ(derived->GetStoredMultiTurn(), 1);
    EXPECT_DOUBLE_EQ(derived->GetStoredMinRecSetting(), 1.5);

    // A base that is not there is reported; the keys still apply and the reader stays in step.
    auto* orphan = db.Get<CDB_ValveCharacteristic>(QStringLiteral("NOBASE"));
    ASSERT_TRUE(orphan && orphan->GetCurve());
    // There was no base to supply a curve, so the point key created one with a single Kv column.
    EXPECT_EQ(orphan->GetNumberOfCurves(), 1);
    EXPECT_TRUE(warnings.Contains(QStringLiteral("MISSING")));
    EXPECT_NE(db.Get<CDB_ValveCharacteristic>(QStringLiteral("LAST")), nullptr);

    // A point needs a setting and one value per curve. A lone setting is refused, whereas a
    // surplus value, here 99, is ignored and the point is accepted.
    EXPECT_FALSE(derived->SetKeyValue(QStringLiteral("CDB_ValveCharacteristic::KvCurve=1")));
    EXPECT_TRUE(derived->SetKeyValue(QStringLiteral("CDB_ValveCharacteristic::KvCurve=1\\0.6\\99")));
    EXPECT_DOUBLE_EQ(derived->GetKv(1, 0), 0.6);
}

// Four curves mean five numbers per point. The middle line has only three, so it is dropped with a
// warning that quotes it, and the points around it are kept.
TEST(ValveCharacteristicText, PositionalPointWithTooFewValuesIsDropped)
{
    CharDb db;
    WarningCapture warnings;
    db.Read(QStringLiteral("new:CDB_ValveCharacteristic(V)->\n{\n{\n0\n0\n}\n0\n0\n4\n0\\1\\1\\1\\1\n1\\2\\1\n2\\3\\1\\1\\1\n}\n"));
    auto* p = db.Get<CDB_ValveCharacteristic>(QStringLiteral("V"));
    ASSERT_TRUE(p && p->GetCurve());
    EXPECT_EQ(p->GetCurve()->GetCount(), 2);
    EXPECT_TRUE(warnings.Contains(QStringLiteral("1\\2\\1")));
}

// Builds a record of each version from 1 to 4 by hand, so that older layouts stay readable even
// though the writer may no longer produce them.
TEST(ValveCharacteristicRecord, OlderVersionsFromHandBuiltBytes)
{
    CharDb db;
    const QString cls = QStringLiteral("CDB_ValveCharacteristic");

    CBinOStream v1; // CData part, curve count, Discrete, points in any order
    v1.WriteU8(1);
    PutCDataPart(v1);
    v1.WriteI32(1);
    v1.WriteI32(1);
    v1.WriteI32(2);
    PutPoints(v1, {{2.0, 1.0}, {1.0, 0.5}});
    auto* p1 = ReadRecord<CDB_ValveCharacteristic>(db, cls, v1.Data(), QStringLiteral("V1"));
    ASSERT_TRUE(p1);
    EXPECT_TRUE(p1->IsDiscrete());
    // Version 1 has no multi-turn field, so the reader must supply 2, which counts as undefined.
    EXPECT_EQ(p1->GetStoredMultiTurn(), 2);
    // The points were written with setting 2 before 1. Correct answers for the Kv at 1 and for the
    // largest setting show that the reader puts them in order.
    EXPECT_DOUBLE_EQ(p1->GetKv(1.0, 0), 0.5);
    EXPECT_DOUBLE_EQ(p1->GetMaxSetting(), 2.0);

    CBinOStream v2; // characteristic part, curve count, points
    v2.WriteU8(2);
    PutCharacteristicPart(v2, 0, 1);
    // The number of curves sets the width of a point: 4 curves give five doubles each, the setting
    // followed by Kv and the three coefficients.
    v2.WriteI32(4);
    v2.WriteI32(2);
    PutPoints(v2, {{0.0, 0.1, 0.3, 1000, 0.1}, {1.0, 0.5, 0.3, 1000, 0.5}});
    auto* p2 = ReadRecord<CDB_ValveCharacteristic>(db, cls, v2.Data(), QStringLiteral("V2"));
    ASSERT_TRUE(p2);
    EXPECT_TRUE(p2->IsReynoldsCorrected());
    EXPECT_EQ(p2->GetMultiTurn(), 0);
    EXPECT_DOUBLE_EQ(p2->GetReynoldsCoef3(1.0), 0.5);

    CBinOStream v3; // with the two settings
    v3.WriteU8(3);
    PutCharacteristicPart(v3, 0, 0);
    v3.WriteDouble(0.5);
    v3.WriteDouble(1.5);
    v3.WriteI32(1);
    v3.WriteI32(2);
    PutPoints(v3, {{0.0, 0.1}, {3.0, 1.0}});
    auto* p3 = ReadRecord<CDB_ValveCharacteristic>(db, cls, v3.Data(), QStringLiteral("V3"));
    ASSERT_TRUE(p3);
    EXPECT_DOUBLE_EQ(p3->GetMinMeasSetting(), 0.5);
    EXPECT_DOUBLE_EQ(p3->GetMinRecSetting(), 1.5);

    // A curve count of 0 ends the record. No point count follows, and ReadRecord would report any
    // byte left over as a failure.
    CBinOStream v4; // no curve
    v4.WriteU8(4);
    PutCharacteristicPart(v4, 1, 1);
    v4.WriteDouble(0);
    v4.WriteDouble(0);
    v4.WriteI32(0);
    auto* p4 = ReadRecord<CDB_ValveCharacteristic>(db, cls, v4.Data(), QStringLiteral("V4"));
    ASSERT_TRUE(p4);
    EXPECT_EQ(p4->GetCurve(), nullptr);
    EXPECT_EQ(p4->GetKv(1.0, 0), -1.0);

    // Refused: a curve count of 2 in version 2, versions 0 and 5, a short record.
    QByteArray bad = v2.Data();
    // The offset is 1 byte of version plus the 19 bytes of the characteristic part: 1 for its own
    // version, 10 for the CData part and 4 for each of the two flags. A change to either helper's
    // layout moves it.
    bad[20] = 2; // the low byte of the curve count, after the version and the characteristic part
    EXPECT_EQ(ReadRecord<CDB_ValveCharacteristic>(db, cls, bad, QStringLiteral("B1")), nullptr);
    // The rest of the record is the valid version 4 one, so the version byte alone must cause the
    // refusal.
    for (quint8 version : {quint8(0), quint8(5)}) {
        QByteArray other = v4.Data();
        other[0] = char(version);
        EXPECT_EQ(ReadRecord<CDB_ValveCharacteristic>(db, cls, other, QStringLiteral("B%1").arg(version)), nullptr);
    }
    QByteArray cut = v3.Data();
    // Removes half of the last double, so the failure comes at the very end, after the other
    // fields were read.
    cut.chop(4);
    EXPECT_EQ(ReadRecord<CDB_ValveCharacteristic>(db, cls, cut, QStringLiteral("B9")), nullptr);
}

// Copy writes from the object it is called on into its argument, and what is copied depends on how
// the two classes are related.
TEST(ValveCharacteristicCopy, WithinTheFamilyOnly)
{
    CharDb db;
    db.Read(kSources);
    auto* vr = db.Get<CDB_ValveCharacteristic>(QStringLiteral("VR"));
    // The static_cast is unchecked, so the class name given to Create must be one derived from
    // CDB_ValveCharacteristic.
    auto* target = static_cast<CDB_ValveCharacteristic*>(db.Create(QStringLiteral("CDB_ThermoCharacteristic"), QStringLiteral("T")));
    // Sets a flag of the CData part, so that the checks below show whether that part is copied
    // along with the curve.
    vr->SetHidden(true);
    vr->Copy(target);
    EXPECT_TRUE(target->IsHidden());
    EXPECT_EQ(target->GetNumberOfCurves(), 4);
    ASSERT_TRUE(target->GetCurve());
    EXPECT_EQ(target->GetCurve()->GetCount(), 5);
    EXPECT_DOUBLE_EQ(target->GetReynoldsCoef1(2.0), 0.3);

    auto* plain = static_cast<CDB_Characteristic*>(db.Create(QStringLiteral("CDB_Characteristic"), QStringLiteral("P")));
    vr->Copy(plain);
    // The target is a plain characteristic outside the valve family, so nothing is copied:
    // Discrete keeps its undefined 2 and the hidden flag stays off.
    EXPECT_EQ(plain->GetStoredDiscrete(), 2);
    EXPECT_FALSE(plain->IsHidden());
    // The root class copies its own part into any characteristic.
    plain->SetKeyValue(QStringLiteral("CDB_Characteristic::Discrete=1"));
    plain->Copy(target);
    EXPECT_TRUE(target->IsDiscrete());
    // The curve data is not part of the root class, so the four columns copied from VR earlier
    // must survive this copy.
    EXPECT_EQ(target->GetNumberOfCurves(), 4);
}
