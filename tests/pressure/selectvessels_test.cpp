// Expansion vessels: the number in parallel, the pressure and pressure-volume checks, the space
// checks, the marks of finalising, the unit vessels, the vessel pressure at a temperature and the
// diagnostic vessel list.

#include "pressure_support.h"

#include "catalogue/dromel.h"
#include "core/filetxt.h"
#include "core/numformat.h"

#include <QTemporaryDir>

#include <cmath>

using TP = CDS_TechnicalParameter;

namespace {
// The cast is unchecked, so pass only products that come from a list of vessels. A null pointer
// stays null, which lets callers cast first and assert afterwards.
CSelectedVssl* AsVessel(CSelectedPMBase* p) { return static_cast<CSelectedVssl*>(p); }
} // namespace

// The cases sit on or just beside the point where the rounded-up quotient of needed and single
// volume changes. A vessel smaller than the need by one part in 1e9 must already give two in
// parallel.
TEST_F(PMSelectTest, NeededVolumeGivesTheNumberInParallel)
{
    const double n = Needed();
    ASSERT_GT(n, 0);
    const struct {
        const char* what;
        // Tolerance by which the searched volume falls below the needed one: at 10 the search is
        // for n - n / 100 * 10. The cases spell this out instead of writing 0.9 * n, because the
        // two can differ in the last bit and one case lies exactly on the boundary between one and
        // two vessels.
        double percent;
        double volume;
        int count;
        // Total volume of the parallel vessels less the searched volume. Two vessels of n * (1 -
        // 1e-9) hold 2n - 2e-9 n, and taking off n leaves n * (1 - 2e-9). With 10 % the volume
        // taken off is the reduced one, not n.
        double surplus;
    } cases[] = {
        {"N equal to the volume", 0, n, 1, 0},
        {"N slightly above", 0, n * (1 - 1e-9), 2, n * (1 - 2e-9)},
        {"N a third of three", 0, n / 3, 3, 0},
        // As 1.1 m3 is searched as 0.99 m3.
        {"10 %: N searched as 0.9 N", 10, n - n / 100 * 10, 1, 0},
        {"10 %: just below 0.9 N", 10, (n - n / 100 * 10) * (1 - 1e-9), 2, (n - n / 100 * 10) * (1 - 2e-9)},
    };
    int i = 0;
    for (const auto& c : cases) {
        TechParams()->SetValue(TP::eVesselSelectionRangePercentage, c.percent);
        // A type of its own for each case keeps the vessels of earlier cases out of the search, so
        // the expected return value stays 1.
        const QByteArray type = "VT_" + QByteArray::number(++i);
        AddType(type.constData(), i, false);
        AddVessel(("V" + type).constData(), type.constData(), c.volume);
        list.ClearProducts(CSelectPMList::eVessels);
        ASSERT_EQ(list.SelectVessels(1, QLatin1String(type), false, 0), 1) << c.what;
        list.FinaliseVessels(CSelectPMList::eVessels, false);
        CSelectedVssl* v = AsVessel(list.GetFirstProduct(CSelectPMList::eVessels));
        ASSERT_TRUE(v) << c.what;
        EXPECT_EQ(v->GetNbreOfVssl(), c.count) << c.what;
        // The tolerance is absolute because three of the cases expect a surplus of 0, where a
        // relative one would leave no room for rounding.
        EXPECT_NEAR(v->GetValue1(), c.surplus, 1e-12) << c.what;
        // The mask given to SelectVessels is the one the product carries afterwards.
        EXPECT_EQ(v->GetCompatibilityMask(), 1);
    }
}

// The vessel works with two water reserves: the one the user entered, and the one that the chosen
// volume really leaves room for. Each has its own initial pressure, and both are calculated from
// the volume of all parallel vessels together.
TEST_F(PMSelectTest, InitialPressuresFollowTheInputAndTheOptimisedReserve)
{
    AddType("VT_A", 1);
    const double needed = Needed();
    // One vessel covers two thirds of the need, so two are taken and together hold 1.33 times the
    // needed volume. The excess is what makes the optimised reserve differ from the entered one.
    AddVessel("A", "VT_A", needed / 1.5); // two in parallel
    ASSERT_EQ(list.Select(), 1);
    CSelectedVssl* v = AsVessel(list.GetFirstProduct(CSelectPMList::eVessels));
    ASSERT_TRUE(v);
    CPMInputUser& in = *list.GetpInputUser();
    const double volume = 2 * needed / 1.5;
    // Dividing the volume by the pressure factor gives the water it can take up. What remains
    // after the expansion volume is available as reserve.
    const double reserveOpt = volume / in.GetPressureFactor(false) - in.GetExpansionVolume();
    EXPECT_DOUBLE_EQ(v->GetInitialPressure(), in.GetVesselPressure(volume, in.GetWaterReserve()));
    EXPECT_DOUBLE_EQ(v->GetWaterReserveOpt(), reserveOpt);
    EXPECT_DOUBLE_EQ(v->GetIniPressOpt(), in.GetVesselPressure(volume, reserveOpt));
    // The comparisons above would also hold if both sides were zero or negative, so a real
    // pressure is asked for separately.
    EXPECT_GT(v->GetIniPressOpt(), 0);
}

// The same two checks reject a vessel searched with mask 2 but only mark one searched with mask 4.
// The expected texts contain formatted values, hence the fixed units.
TEST_F(PMSelectTest, PressureAndPressureVolumeRejectUnlessForAPump)
{
    ScopedUnits units({{PHYS_PRESSURE, "bar"}, {PHYS_VOLUME, "l"}});
    TechParams()->SetValue(TP::eUseVesselPressureVolumeLimit, 1);
    AddType("VSSLTYPE_PRIM", 3, false);
    // psv 3 bar x 1 m3 is exactly the default limit of 3000 bar.l; PS 2 bar is below psv.
    AddVessel("C_AT_LIMIT", "VSSLTYPE_PRIM", 1, 600000, 2);
    // 3 bar x 999 l is 2997 bar.l, which stays under the limit, so this vessel can only fail on
    // its PS of 2 bar against the psv of 3 bar.
    AddVessel("C_BELOW", "VSSLTYPE_PRIM", 0.999, 200000, 2);
    // This one has both shortcomings at once, 3000 bar.l and a PS of 2 bar, and must still be
    // proposed under mask 4.
    AddVessel("P_AT_LIMIT", "VSSLTYPE_PRIM", 1, 200000, 4);
    const QString limitText = Text(24453).arg("3000 bar.l", "3000 bar.l");
    const QString psText = Text(24454).arg("2 bar", "3 bar");
    const struct {
        int mask;
        const char* ID;
        QStringList texts;
    } cases[] = {
        {2, "C_AT_LIMIT", {limitText}},
        {2, "C_BELOW", {psText}},
        {4, "P_AT_LIMIT", {}},
    };
    for (const auto& c : cases) {
        list.ClearProducts(0);
        list.SelectVessels(c.mask, QStringLiteral("VSSLTYPE_PRIM"), false, 0);
        // A case may end among the proposed or among the rejected products, so both lists are
        // finalised, the proposed one first.
        list.FinaliseVessels(0, false);
        list.FinaliseVessels(0, true);
        CSelectedPMBase* p = nullptr;
        // Mask 2 rejects both C vessels in the same run, so the wanted one is looked up by its ID
        // instead of taking the first.
        for (CSelectedPMBase* q = list.GetFirstProductInOrder(0, true); q; q = list.GetNextProductInOrder(0, true))
            if (q->GetProductIDPtr().ID == QLatin1String(c.ID))
                p = q;
        QStringList texts;
        // The pump vessel is not among the rejected products. Then p stays null and the text list
        // stays empty, which is what its case expects.
        if (p)
            for (QString t = p->GetFirstMessage(); !t.isEmpty(); t = p->GetNextMessage())
                texts << t;
        EXPECT_EQ(texts, c.texts) << c.ID;
    }
    // Proposed for the pump, it is only marked: not priority, at the limit.
    CSelectedPMBase* pump = list.GetFirstProduct(0);
    // This reads what the last turn of the loop left in the list, so the mask 4 case has to remain
    // the last one.
    ASSERT_TRUE(pump);
    EXPECT_TRUE(pump->IsRejected(CSelectedPMBase::eNotPriority));
    // IsRejected reports a mark on the product and does not tell which list it is in: here a
    // proposed vessel carries two of them.
    EXPECT_TRUE(pump->IsRejected(CSelectedPMBase::ePressureVolume));
    EXPECT_FALSE(pump->IsRejected(CSelectedPMBase::eBest));
}

// Three separate checks are covered: the width, the diagonal needed to tilt the vessel upright,
// and the standing height including an extra height. A limit of 0 switches its check off.
TEST_F(PMSelectTest, SpaceLimitsRejectWithTheirSizes)
{
    ScopedUnits units({{PHYS_LENGTH, "m"}});
    AddType("VT_A", 1);
    AddVessel("A", "VT_A", 10); // 0.5 m high, 0.4 m wide: tilted up 0.640 m
    // The diagonal is sqrt(0.25 + 0.16) = 0.640 m. It passes under 0.65 m but fails under 0.6 m,
    // although the vessel is only 0.5 m high when standing.
    const QString tilt = FormatPhysValue(PHYS_LENGTH, std::hypot(0.5, 0.4), true);
    const struct {
        // The extra is added to the standing height only: 0.5 + 0.2 = 0.7 m exceeds 0.6 m, while
        // the tilt text still shows 0.640 m. That last case also proves that the checks do not
        // stop at the first failure and that their texts keep a fixed order. A width equal to the
        // limit, 0.4 m, passes.
        double width, height, extra;
        QStringList texts;
    } cases[] = {
        {0, 0, 0, {}},
        {0.4, 0.65, 0, {}},
        {0.3, 0, 0, {Text(24455).arg("0.4 m", "0.3 m")}},
        {0, 0.6, 0, {Text(24457).arg(tilt, "0.6 m")}},
        {0.3,
         0.6,
         0.2,
         {Text(24455).arg("0.4 m", "0.3 m"), Text(24457).arg(tilt, "0.6 m"), Text(24458).arg("0.7 m", "0.6 m")}},
    };
    for (const auto& c : cases) {
        list.GetpInputUser()->SetMaxWidth(c.width);
        list.GetpInputUser()->SetMaxHeight(c.height);
        list.ClearProducts(0);
        list.SelectVessels(1, QStringLiteral("VT_A"), false, c.extra);
        list.FinaliseVessels(0, false);
        list.FinaliseVessels(0, true);
        QStringList texts;
        if (CSelectedPMBase* p = list.GetFirstProduct(0, true))
            for (QString t = p->GetFirstMessage(); !t.isEmpty(); t = p->GetNextMessage())
                texts << t;
        EXPECT_EQ(texts, c.texts) << c.width << " " << c.height;
        // The vessel is proposed exactly when it has no rejection text, so a reason without a
        // rejection, or the reverse, shows up here.
        EXPECT_EQ(list.HasProductsInList(0, false), c.texts.isEmpty());
    }
}

// No vessel manages with the permitted four. Instead of proposing nothing, the selection lifts the
// maximum to the count of the largest vessel and measures the others against that.
TEST_F(PMSelectTest, TooManyInParallelRaisesTheMaximumToTheLargestVessel)
{
    TechParams()->SetValue(TP::eMaxNumberOfVesselsInParallel, 4);
    AddType("VT_A", 1);
    const double n = Needed();
    // The need is 5.5 of these, rounded up to 6. The next vessel needs 4.5, rounded up to 5, so 5
    // becomes the raised maximum.
    AddVessel("A6", "VT_A", n / 5.5); // needs 6
    AddVessel("A5", "VT_A", n / 4.5); // needs 5, the largest
    ASSERT_EQ(list.Select(), 1);
    ASSERT_EQ(IDsOf(CSelectPMList::eVessels), QStringList({"A5"}));
    CSelectedVssl* best = AsVessel(list.GetFirstProduct(CSelectPMList::eVessels));
    EXPECT_EQ(best->GetNbreOfVssl(), 5);
    // The two marks do not exclude each other: the vessel is the best one available and still
    // exceeds the parameter.
    EXPECT_TRUE(best->IsRejected(CSelectedPMBase::eBest));
    EXPECT_TRUE(best->IsRejected(CSelectedPMBase::eTooManyInParallel)); // more than the parameter's 4
    CSelectedPMBase* six = list.GetFirstProduct(CSelectPMList::eVessels, true);
    ASSERT_TRUE(six);
    EXPECT_EQ(six->GetFirstMessage(), Text(24493).arg(6).arg(5));
    // The comparison before takes its sentence from the same text table. This one fixes the
    // visible end of the sentence, with the found count first and the raised maximum second.
    EXPECT_TRUE(six->GetFirstMessage().endsWith(QStringLiteral("(6 > 5).")));
}

// The volumes give 3, 2, 2, 1 and 1 vessels in parallel. The smallest vessel that suffices alone
// is marked best, and a larger one that also suffices alone is rejected against it, while the
// smaller ones in parallel stay proposed.
TEST_F(PMSelectTest, FinalisingMarksTheBestAndRejectsLargerVessels)
{
    ScopedUnits units({{PHYS_VOLUME, "l"}});
    AddType("VT_A", 1);
    const double n = Needed();
    AddVessel("A_THREE", "VT_A", n / 2.5);
    AddVessel("A_TWIN1", "VT_A", n / 1.5, 600000); // two of one volume and pressure: the second is not priority
    AddVessel("A_TWIN2", "VT_A", n / 1.5, 600000);
    AddVessel("A_BEST", "VT_A", 1.2 * n);
    AddVessel("A_LARGER", "VT_A", 1.5 * n);
    ASSERT_EQ(list.Select(), 1);
    // The order is that of rising single volume: 0.4 n, twice 0.67 n, then 1.2 n. The marks below
    // are matched by position, so a change to this order must be made there too.
    EXPECT_EQ(IDsOf(CSelectPMList::eVessels), QStringList({"A_THREE", "A_TWIN1", "A_TWIN2", "A_BEST"}));
    const struct {
        bool best, notPriority;
    } marks[] = {{false, false}, {false, false}, {false, true}, {true, false}};
    int i = 0;
    for (CSelectedPMBase* p = list.GetFirstProductInOrder(0); p; p = list.GetNextProductInOrder(0), ++i) {
        EXPECT_EQ(p->IsRejected(CSelectedPMBase::eBest), marks[i].best) << i;
        EXPECT_EQ(p->IsRejected(CSelectedPMBase::eNotPriority), marks[i].notPriority) << i;
    }
    CSelectedPMBase* larger = list.GetFirstProduct(0, true);
    ASSERT_TRUE(larger);
    const QString volume = FormatPhysValue(PHYS_VOLUME, 1.5 * n, true); // the formatter reuses its result
    const QString bestVolume = FormatPhysValue(PHYS_VOLUME, 1.2 * n, true);
    EXPECT_EQ(larger->GetFirstMessage(), Text(24494).arg(volume, bestVolume));
    // The fixture has no price list: no cheapest vessel.
    EXPECT_EQ(list.GetCheapestProduct(0), nullptr);
}

// Units restrict their vessels by mask bits: 2 for a compressor unit, 4 for a pump unit, and 512
// in addition when the vessel stands on top of the unit.
TEST_F(PMSelectTest, UnitVesselsUseTheUnitsMaskAndHeight)
{
    AddType("VSSLTYPE_PRIM", 3, false);
    const double n = Needed();
    AddVessel("P_COMPR", "VSSLTYPE_PRIM", 1.1 * n, 600000, 2);
    AddVessel("P_ONTOP", "VSSLTYPE_PRIM", 1.1 * n, 600000, 2 | 512);
    AddVessel("P_PUMP", "VSSLTYPE_PRIM", 1.1 * n, 600000, 4);
    IDPTR ref;
    ASSERT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_Dromel"), QStringLiteral("UNIT")));
    // The selected product refers to this same object through its ID pointer. Changes made to the
    // unit further down therefore take effect in the next search without setting the pointer
    // again.
    auto* unit = static_cast<CDB_Dromel*>(ref.MP);
    unit->m_dHeight = 0.3;
    CSelectedDravano compressor;
    compressor.SetProductIDPtr(ref);
    list.Select();

    unit->m_iInstallationLayout = 256;
    // Without the on-top layout bit 2 is enough, and the masks 2 and 514 both contain it.
    EXPECT_EQ(list.SelectCompressorUnitVessels(&compressor), 2);
    unit->m_iInstallationLayout = 512; // on top: mask 514 and the unit's height on the vessel's
    // The vessel is 0.5 m high and stands on a unit of 0.3 m, 0.8 m in all. A limit of 0.75 m
    // excludes it and 0.85 m admits it.
    list.GetpInputUser()->SetMaxHeight(0.75);
    EXPECT_EQ(list.SelectCompressorUnitVessels(&compressor), 0);
    list.GetpInputUser()->SetMaxHeight(0.85);
    // With mask 514 both bits are required, so P_COMPR, which has only bit 2, is no longer found.
    EXPECT_EQ(list.SelectCompressorUnitVessels(&compressor), 1);
    EXPECT_EQ(IDsOf(CSelectPMList::eCompressorVessels), QStringList({"P_ONTOP"}));

    EXPECT_EQ(list.SelectPumpUnitVessels(&compressor), 0); // not a pump unit
    // The type ID decides whether the unit counts as a pump unit. The selected object stays the
    // same CSelectedDravano and is accepted from here on.
    unit->SetTypeID(QStringLiteral("DROMELTYPE_MELTIRO_T"));
    EXPECT_EQ(list.SelectPumpUnitVessels(&compressor), 1);
    EXPECT_EQ(IDsOf(CSelectPMList::ePumpVessels), QStringList({"P_PUMP"}));
    // The on-top layout is still set on the unit, yet the pump search uses plain mask 4.
    EXPECT_EQ(AsVessel(list.GetFirstProduct(CSelectPMList::ePumpVessels))->GetCompatibilityMask(), 4);
}

// The expected values follow the gas law at constant temperature: absolute pressure times gas
// volume stays the same. The expansion takes e50 away from the gas space, 1 bar is added to get
// the absolute pressure and subtracted again at the end.
TEST_F(PMSelectTest, VesselPressureAtATemperature)
{
    CPMInputUser& in = *list.GetpInputUser();
    in.Compute();
    // The coefficient is subtracted below as a volume in m3, so the expected values rest on a
    // system content of 1 m3.
    const double e50 = in.GetWC().GetExpansionCoeff(10, 50);
    ASSERT_GT(e50, 0);
    const double V = 0.2, W = 0.01, p = 100000;
    const double gas = V - W;
    const struct {
        const char* what;
        // The total volume V is varied to reach the limit of the formula. Once the expansion takes
        // up the gas space V - W, the divisor is zero or negative and the result is -1 instead of
        // a pressure. A temperature under the minimum gives 0.
        double T, V, expected;
    } cases[] = {
        {"below the minimum temperature", 9.9, V, 0},
        {"at 50 degC", 50, V, (p + 100000) * gas / (gas - e50) - 100000},
        {"the expansion just fills the gas", 50, W + e50 * (1 - 1e-9), -1},
        {"and beyond", 50, W + e50 / 2, -1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(list.GetVesselPressureAt(c.T, p, W, c.V), c.expected, 1e-6) << c.what;
    in.SetDegassing(1); // the degasser's share leaves less gas
    // The gas space falls from 0.19 to 0.185 m3, so the same expansion compresses it more.
    const double lessGas = gas - 0.005;
    EXPECT_NEAR(list.GetVesselPressureAt(50, p, W, V), (p + 100000) * lessGas / (lessGas - e50) - 100000, 1e-6);
}

TEST_F(PMSelectTest, DumpListsEachVesselInTheUsersUnits)
{
    ScopedUnits units({{PHYS_PRESSURE, "Pa"}, {PHYS_VOLUME, "m3"}});
    AddType("VT_A", 1);
    AddVessel("A1", "VT_A", 2 * Needed())->SetFamilyID(QStringLiteral("FAM_A"));
    ASSERT_EQ(list.Select(), 1);
    QTemporaryDir dir;
    CFileTxt file(dir.filePath(QStringLiteral("vessels.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    list.DumpVesselList(&file, CSelectPMList::eVessels);
    // A null file is accepted and adds nothing. The line count below would reveal a second
    // listing.
    list.DumpVesselList(nullptr, CSelectPMList::eVessels);
    // Closing writes out what is still buffered; only then can the file be opened again for
    // reading.
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file holds UTF-16, two bytes to a unit, hence the halved size. fromUtf16 evaluates a
    // byte order mark at the start and leaves it out of the text.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4); // three lines and the empty rest
    EXPECT_EQ(lines[0], QStringLiteral("************Vessel List**************"));
    EXPECT_EQ(lines[1], QStringLiteral("Best; Not Prio; Nbre of Vssl; PTypeID; PFamID; Product ID;  Nominal Volume; "
                                       "VNDelta; IP; IP opt; WRopt "));
    const auto* v = static_cast<CSelectedVssl*>(list.GetFirstProduct(CSelectPMList::eVessels));
    const QStringList values = {FormatPhysValue(PHYS_VOLUME, 2 * Needed(), true),
                                FormatPhysValue(PHYS_VOLUME, v->GetValue1(), true),
                                FormatPhysValue(PHYS_PRESSURE, v->GetInitialPressure(), true),
                                FormatPhysValue(PHYS_PRESSURE, v->GetIniPressOpt(), true),
                                FormatPhysValue(PHYS_VOLUME, v->GetWaterReserveOpt(), true)};
    // The leading 1;0;1 means marked best, not marked as not priority, and one vessel, since its
    // volume is twice the need.
    EXPECT_EQ(lines[2], QStringLiteral("1;0;1;VT_A;FAM_A;A1;") + values.join(u';'));
    // The expected line is built with the same formatter, so the unit is checked on its own: the
    // volumes must really appear in the unit set above.
    EXPECT_TRUE(lines[2].contains(QStringLiteral(" m3;"))) << qPrintable(lines[2]);
}

// Intermediate vessels match when they share any bit with the mask, while the compressor search
// wants all of its bits. The masks 3 and 5 both share bit 1 and qualify; mask 2 appears neither
// among the proposed nor among the rejected.
TEST_F(PMSelectTest, IntermediateVesselsTakeTheCooledExpansionInAnyBitMode)
{
    AddType("VT_A", 1);
    AddType("VSSLTYPE_INTERM", 5, false);
    AddVessel("A", "VT_A", 2 * Needed());
    CPMInputUser& in = *list.GetpInputUser();
    in.SetReturnTemperature(90);
    const double volume = in.GetIntermediateVesselVolume();
    ASSERT_GT(volume, 0);
    AddVessel("I_HALF", "VSSLTYPE_INTERM", volume / 1.5, 1000000, 1 | 2); // needs 2
    AddVessel("I_FIT", "VSSLTYPE_INTERM", volume * 1.1, 1000000, 1 | 4);
    // I_FIT already suffices alone with 1.1 times the volume, so this larger single vessel ends up
    // among the rejected.
    AddVessel("I_LARGER", "VSSLTYPE_INTERM", volume * 2, 1000000, 1);
    AddVessel("I_COMPR", "VSSLTYPE_INTERM", volume * 1.1, 1000000, 2); // shares no bit with mask 1
    ASSERT_EQ(list.Select(), 1);
    CSelectedPMBase* vessel = list.GetFirstProduct(CSelectPMList::eVessels);
    ASSERT_TRUE(vessel);
    EXPECT_EQ(list.SelectIntermediateVessels(vessel), 2);
    EXPECT_EQ(IDsOf(CSelectPMList::eIntermediateVessels), QStringList({"I_HALF", "I_FIT"}));
    EXPECT_EQ(IDsOf(CSelectPMList::eIntermediateVessels, true), QStringList({"I_LARGER"}));
    auto* half = AsVessel(list.GetFirstProductInOrder(CSelectPMList::eIntermediateVessels));
    EXPECT_EQ(half->GetNbreOfVssl(), 2);
    EXPECT_EQ(half->GetInitialPressure(), 0); // no pressures in any-bit mode
    // The result -1 stands for a missing vessel and can be told apart from 0, a search without a
    // hit.
    EXPECT_EQ(list.SelectIntermediateVessels(nullptr), -1);
    EXPECT_EQ(IDsOf(CSelectPMList::eIntermediateVessels).size(), 2); // a null vessel changes nothing
}

// The choice between the two vessel IDs depends on the response pressure, and both bounds are
// inclusive: 300000 Pa still gives the first and 1000000 Pa the second. One pascal more moves on
// to the next step, or to no vessel at all.
TEST_F(PMSelectTest, OnePumpBufferVesselWithoutItsTableFollowsThePressure)
{
    IDPTR ref;
    ASSERT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_Dromel"), QStringLiteral("UNIT_T")));
    auto* unit = static_cast<CDB_Dromel*>(ref.MP);
    unit->SetTypeID(QStringLiteral("DROMELTYPE_MELTIRO_T"));
    const struct {
        double psv;
        int variant;
        const char* expected;
    } cases[] = {
        {300000, 0, "ORVATO_RM35_3"}, {300001, 0, "ORVATO_RM35_10"}, {1000000, 0, "ORVATO_RM35_10"},
        {1000001, 0, ""},             {300000, 0x20, ""}, // the buffer is built in
    };
    for (const auto& c : cases) {
        list.GetpInputUser()->SetSafetyValveResponsePressure(c.psv);
        unit->m_iDromelVariant = c.variant;
        EXPECT_EQ(list.GetBufferVesselID(unit), QLatin1String(c.expected)) << c.psv << " " << c.variant;
    }
    // The unit's own buffer vessel comes first.
    AddType("VT_BUF", 7, false);
    AddVessel("OWN_BUFFER", "VT_BUF", 0.1);
    // The variant from the last case, with the built-in buffer, is still set here. A buffer vessel
    // named by the unit itself is returned regardless.
    unit->SetBufferVesselID(QStringLiteral("OWN_BUFFER"));
    EXPECT_EQ(list.GetBufferVesselID(unit), QStringLiteral("OWN_BUFFER"));
    unit->SetTypeID(QStringLiteral("DROMELTYPE_DRAVANO"));
    unit->SetBufferVesselID(QString());
    EXPECT_EQ(list.GetBufferVesselID(unit), QString());
}

TEST_F(PMSelectTest, AVesselNeededBeyondAnyCountIsNoCandidateAndNoCountTurnsNegative)
{
    // The need of a tiny vessel, before the count is converted: 1e5 of them stays a candidate,
    // 7.8e21 (where the conversion was undefined and gave a negative count) and a need that is
    // no number are none.
    AddType("VT_A", 1);
    // Dividing by 99999.5 makes the rounded-up count exactly 100,000. The other two volumes need
    // counts far beyond the range of an int.
    const double n = Needed();
    const struct {
        const char* what;
        double volume;
        int proposed;
    } cases[] = {
        {"100,000 in parallel", n / 99999.5, 1},
        {"7.8e21 in parallel", n / 7.8e21, 0},
        {"a volume below any double's reach", n / 1e300, 0},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray ID = "V" + QByteArray::number(++i);
        AddVessel(ID.constData(), "VT_A", c.volume);
        list.ClearProducts(CSelectPMList::eVessels);
        // The vessels share one type on purpose. From the second case on the first vessel is found
        // again, so one is added to the expected number.
        EXPECT_EQ(list.SelectVessels(1, QStringLiteral("VT_A"), false, 0), c.proposed + (i > 1 ? 1 : 0));
        list.FinaliseVessels(CSelectPMList::eVessels, false);
        for (CSelectedPMBase* p = list.GetFirstProduct(CSelectPMList::eVessels); p;
             p = list.GetNextProduct(CSelectPMList::eVessels))
            EXPECT_GT(AsVessel(p)->GetNbreOfVssl(), 0);
        // The rejected list is searched as well, because a wrong count could otherwise hide there.
        for (CSelectedPMBase* p = list.GetFirstProduct(CSelectPMList::eVessels, true); p;
             p = list.GetNextProduct(CSelectPMList::eVessels, true))
            EXPECT_GT(AsVessel(p)->GetNbreOfVssl(), 0);
    }
}
