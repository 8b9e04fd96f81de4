// The norm rules of the pressure-maintenance input: expansion, pressures, volumes, the
// safety-valve minimum, the input check and the derived figures.

#include "pressure_support.h"

#include "catalogue/refill.h"
#include "core/filetxt.h"
#include "pressure/model/pminputuser.h"

#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace {
// The fluid at the temperature, its properties from the shipped table.
CWaterChar WaterAt(double t)
{
    CWaterChar wc;
    wc.UpdateFluidProps(t);
    return wc;
}
} // namespace

// A row sets up a new input, reads one figure from it and compares it within the row's tolerance;
// 0 asks for the exact number. The pressures are read straight after the setters, whereas the
// volumes and the expansion factor are read after Compute. Some EN rows set no norm: an input
// without one follows the EN pressure and reserve rules.
TEST_F(PressureTest, NormFiguresMatchTheirRules)
{
    using Setup = std::function<void(CPMInputUser&)>;
    using Value = std::function<double(CPMInputUser&)>;
    // Turns a getter into a Value: the inner lambda keeps the member pointer and calls it on the
    // row's input once Compute has run.
    const auto computed = [](double (CPMInputUser::*get)() const) {
        return [get](CPMInputUser& in) {
            in.Compute();
            return (in.*get)();
        };
    };
    // Under SWKI the nominal volume is the expansion volume times a factor k, so the quotient
    // gives k back. It needs an expansion above zero, which the swki setup provides.
    const auto swkiFactor = [](CPMInputUser& in) {
        in.Compute();
        return in.GetNominalVolume() / in.GetExpansionVolume();
    };
    // Heating at 80 degC filled at 10 degC: a clear expansion for the SWKI factor.
    const Setup swki = [](CPMInputUser& in) {
        // The installed power is left to the rows, as k depends on it. They test the edges of its
        // bands: 30000 W still gives 3, 150000 W still gives 2 and 150001 W gives 1.5.
        in.SetNormID(QStringLiteral("PM_NORM_SWKI"));
        in.SetFluid(WaterAt(80));
        in.SetMinTemperature(10);
        in.SetSystemVolume(1);
    };
    // The minimum for these vessels turns the final pressure rule round. The vessel needs p0 +
    // 50000 Pa: 150000 gives 200000, plus 50000 makes 250000, while 450000 gives 500000, which
    // lies in the upper range and is divided by 0.9 to 555555.6. Above 4 MW the step is 70000 Pa,
    // so 150000 leads to 220000 + 50000 = 270000 and 400000 to 470000 / 0.9.
    const Setup vessels = [](CPMInputUser& in) {
        in.SetNormID(QStringLiteral("PM_NORM_EN12828"));
        in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_EXPVSSL_TAB"));
    };
    // The minimum comes back through the pointer. Starting from -1 keeps a call that writes
    // nothing apart from a true minimum of 0, which PMT_NONE_TAB expects.
    const auto minimumSafetyValve = [](CPMInputUser& in) {
        double minimum = -1;
        in.CheckSafetyValvePressure(&minimum);
        return minimum;
    };
    // The EN reserve is 0.5 % of the content but at least 0.003 m3: a content of 0.5 m3 would give
    // 0.0025 and is raised, 2 m3 give 0.01. Degassing adds 0.005 m3, hence 0.003 + 0.005 = 0.008.
    // SWKI adds neither, so with k = 3 the nominal volume less three expansion volumes leaves 0.
    // The factor 3.6e6 turns m3/s into l/h; 1.38889e-5 m3/s are 50 l/h.
    const struct {
        const char* what;
        Setup setup;
        Value value;
        double expected;
        double tolerance;
    } cases[] = {
        {"DM: e from the limiter", [](CPMInputUser& in) { in.SetNormID(QStringLiteral("PM_NORM_DM11275")); in.SetSafetyTempLimiter(110); },
         computed(&CPMInputUser::GetExpansionFactor), 0.05029, 1e-12},
        {"DM: pe is psv", [](CPMInputUser& in) { in.SetNormID(QStringLiteral("PM_NORM_DM11275")); in.SetSafetyValveResponsePressure(300000); },
         [](CPMInputUser& in) { return in.GetFinalPressure(); }, 300000, 0},
        {"EN: pe = psv - 50000 Pa below 5 bar", [](CPMInputUser& in) { in.SetSafetyValveResponsePressure(300000); },
         [](CPMInputUser& in) { return in.GetFinalPressure(); }, 250000, 0},
        {"EN: pe = 0.9 psv above 5 bar", [](CPMInputUser& in) { in.SetSafetyValveResponsePressure(600000); },
         [](CPMInputUser& in) { return in.GetFinalPressure(); }, 540000, 1e-9},
        {"SWKI: pe = psv / 1.3", [](CPMInputUser& in) { in.SetNormID(QStringLiteral("PM_NORM_SWKI")); in.SetSafetyValveResponsePressure(300000); },
         [](CPMInputUser& in) { return in.GetFinalPressure(); }, 300000 / 1.3, 1e-9},
        {"EN: Vwr floor 0.003 m3", [](CPMInputUser& in) { in.SetNormID(QStringLiteral("PM_NORM_EN12828")); in.SetSystemVolume(0.5); },
         computed(&CPMInputUser::GetWaterReserve), 0.003, 1e-15},
        {"EN: Vwr 0.5 % of 2 m3", [](CPMInputUser& in) { in.SetSystemVolume(2); },
         computed(&CPMInputUser::GetWaterReserve), 0.01, 1e-15},
        {"EN with degassing: Vn = Ve + 0.008 m3", [](CPMInputUser& in) { in.SetSystemVolume(0.5); in.SetDegassing(1); in.SetFluid(WaterAt(70)); },
         [](CPMInputUser& in) { in.Compute(); return in.GetNominalVolume() - in.GetExpansionVolume(); }, 0.008, 1e-12},
        {"SWKI at 30000 W: k 3", [&](CPMInputUser& in) { swki(in); in.SetInstalledPower(30000); }, swkiFactor, 3, 1e-12},
        {"SWKI at 150000 W: k 2", [&](CPMInputUser& in) { swki(in); in.SetInstalledPower(150000); }, swkiFactor, 2, 1e-12},
        {"SWKI above 150000 W: k 1.5", [&](CPMInputUser& in) { swki(in); in.SetInstalledPower(150001); }, swkiFactor, 1.5, 1e-12},
        {"SWKI: no water reserve, degassing adds nothing", [&](CPMInputUser& in) { swki(in); in.SetDegassing(1); },
         [](CPMInputUser& in) { in.Compute(); return in.GetWaterReserve() + in.GetNominalVolume() - 3 * in.GetExpansionVolume(); }, 0, 1e-15},
        {"EN vessels, p0 150000 Pa", [&](CPMInputUser& in) { vessels(in); in.SetNPSH(150000); }, minimumSafetyValve, 250000, 1e-9},
        {"EN vessels, p0 450000 Pa", [&](CPMInputUser& in) { vessels(in); in.SetNPSH(450000); }, minimumSafetyValve, 555555.6, 0.05},
        {"EN vessels above 4 MW, p0 150000 Pa", [&](CPMInputUser& in) { vessels(in); in.SetNPSH(150000); in.SetInstalledPower(5e6); },
         minimumSafetyValve, 270000, 1e-9},
        {"EN vessels above 4 MW, p0 400000 Pa", [&](CPMInputUser& in) { vessels(in); in.SetNPSH(400000); in.SetInstalledPower(5e6); },
         minimumSafetyValve, 470000 / 0.9, 1e-6},
        {"SWKI vessels, p0 150000 Pa", [](CPMInputUser& in) { in.SetNormID(QStringLiteral("PM_NORM_SWKI")); in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_ALL_TAB")); in.SetNPSH(150000); },
         minimumSafetyValve, 200000 / 0.77, 1e-6},
        {"compressor, p0 150000 Pa", [](CPMInputUser& in) { in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_WITHCOMPRESS_TAB")); in.SetNPSH(150000); },
         minimumSafetyValve, 250000, 1e-9},
        {"pump, p0 500000 Pa", [](CPMInputUser& in) { in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_WITHPUMP_TAB")); in.SetNPSH(500000); },
         minimumSafetyValve, 632700, 1e-6},
        {"no pressure maintenance: minimum 0", [](CPMInputUser& in) { in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_NONE_TAB")); in.SetNPSH(500000); },
         minimumSafetyValve, 0, 0},
        {"unit type 8 minimum", [](CPMInputUser& in) { in.SetNPSH(500000); }, [](CPMInputUser& in) { return in.GetMinSafetyValvePressure(8); }, 632700, 1e-6},
        {"target pressure of a compressor", [](CPMInputUser& in) { in.SetNPSH(150000); }, [](CPMInputUser& in) { return in.GetTargetPressure(2); }, 190000, 0},
        {"unit final pressure of a pump", [](CPMInputUser& in) { in.SetNPSH(150000); }, [](CPMInputUser& in) { return in.GetUnitFinalPressure(4); }, 220000, 0},
        {"qN at 70 degC, 100 kW (m3/s)", [](CPMInputUser& in) { in.SetSupplyTemperature(70); in.SetInstalledPower(100000); },
         [](CPMInputUser& in) { return in.ComputeEqualizationFlow(); }, 1.38889e-5, 1e-10},
        {"qN at 40 degC, 100 kW (l/h)", [](CPMInputUser& in) { in.SetSupplyTemperature(40); in.SetInstalledPower(100000); },
         [](CPMInputUser& in) { return in.ComputeEqualizationFlow() * 3.6e6; }, 38.4, 1e-9},
    };
    for (const auto& c : cases) {
        // A new input for each row keeps the setters of one row from reaching the next.
        CPMInputUser in;
        c.setup(in);
        EXPECT_NEAR(c.value(in), c.expected, c.tolerance) << c.what;
    }
}

TEST_F(PressureTest, MinimumPressureMatchesIapws)
{
    CPMInputUser in;
    // The height of 10 m and the limiter's 110 degC are also the script's arguments below; the two
    // places must change together.
    in.SetStaticHeight(10);
    in.SetSafetyTempLimiter(110);
    QProcess script;
    // The system's interpreter, where the Debian package installs the IAPWS formulas.
    script.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TARVELLO_SOURCE_DIR "/tests/pressure/p0_reference.py"), QStringLiteral("10"),
                  QStringLiteral("110")});
    // This is false as well when the interpreter could not be started, so the exit code below
    // belongs to a run that ended.
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().constData();
    bool ok = false;
    const double reference = QString::fromLatin1(script.readAllStandardOutput()).trimmed().toDouble(&ok);
    ASSERT_TRUE(ok);
    // The tolerance is relative, 0.5 % of the reference, since a property table and the formulas
    // need not agree to the last digit.
    EXPECT_NEAR(in.GetMinimumPressure(), reference, 0.005 * reference);
    EXPECT_GT(in.GetVapourPressure(), 40000); // the limiter above 100 degC counts
}

TEST_F(PressureTest, MinimumPressureHasFloorsPumpHeadAndProjectMargin)
{
    CPMInputUser in;
    EXPECT_DOUBLE_EQ(in.GetMinimumPressure(), 30000); // nothing but the margin
    in.SetNPSH(80000);
    // The value works as a floor and is not added to the sum: the larger of 30000 and 80000
    // counts.
    EXPECT_DOUBLE_EQ(in.GetMinimumPressure(), 80000);
    in.SetNPSH(0);
    in.SetPumpHead(50000);
    EXPECT_DOUBLE_EQ(in.GetMinimumPressure(), 30000); // suction side: no pump part
    in.SetPressurisationOn(1);
    // With pressurisation on, the pump head joins the margin: 50000 + 30000.
    EXPECT_DOUBLE_EQ(in.GetMinimumPressure(), 80000);
    // The margin is read from the project when the pressure is asked for, so the input needs no
    // new Compute: 50000 + 20000 = 70000. The initial pressure lies another 20000 Pa higher.
    TechParams()->SetValue(CDS_TechnicalParameter::ePMPressureMargin, 20000);
    EXPECT_DOUBLE_EQ(in.GetMinimumPressure(), 70000);
    EXPECT_DOUBLE_EQ(in.GetInitialPressure(), 90000);
}

TEST_F(PressureTest, NewInputReportsMissingContentAndNetworkPressure)
{
    CPMInputUser in;
    EXPECT_EQ(in.GetApplicationType(), 1);
    EXPECT_EQ(in.GetWC().GetAdditID(), QStringLiteral("WATER"));
    EXPECT_EQ(in.GetWC().GetTemp(), 20);
    EXPECT_TRUE(in.GetNormID().isEmpty() && in.GetPressureMaintenanceTypeID().isEmpty());
    EXPECT_EQ(in.GetComputeStatus(), CPMInputUser::eChanged);
    CPMInputUser::CheckList errors;
    EXPECT_FALSE(in.CheckInputs(errors));
    // {3, 1} stands for the missing content and {3, 5} for the missing pressure of the water
    // network.
    EXPECT_EQ(errors, (CPMInputUser::CheckList{{3, 1}, {3, 5}}));
}

TEST_F(PressureTest, CheckInputsListsEveryProblemInOrder)
{
    using List = CPMInputUser::CheckList;
    // The pairs are expected in the order they are reported, not sorted: {4, 0} comes before {3,
    // 3}. {3, 5} goes away once the make-up is none or a network pressure is set, which keeps the
    // later rows down to the problem they are about.
    const struct {
        const char* what;
        std::function<void(CPMInputUser&)> setup;
        List expected;
    } cases[] = {
        {"SWKI heating, vessels, pump discharge, nothing entered",
         [](CPMInputUser& in) {
             in.SetNormID(QStringLiteral("PM_NORM_SWKI"));
             in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_EXPVSSL_TAB"));
             in.SetPressurisationOn(1);
         },
         {{4, 0}, {3, 3}, {3, 4}, {3, 1}, {3, 5}}},
        {"solar without collectors, make-up none",
         [](CPMInputUser& in) {
             in.SetApplicationType(4);
             in.SetSystemVolume(1);
             in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_NONE"));
         },
         {{3, 2}}},
        {"no pressure maintenance, degassing without content",
         [](CPMInputUser& in) {
             in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_NONE_TAB"));
             in.SetDegassing(1);
             in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_STD"));
             in.SetWaterNetworkStaticPressure(300000);
         },
         {{3, 1}}},
        {"complete EN input",
         [](CPMInputUser& in) {
             in.SetPressureMaintenanceTypeID(QStringLiteral("PMT_EXPVSSL_TAB"));
             in.SetSafetyValveResponsePressure(300000);
             in.SetSystemVolume(1);
             in.SetWaterMakeUpTypeID(QStringLiteral("WMUP_TYPE_NONE"));
         },
         {}},
    };
    for (const auto& c : cases) {
        CPMInputUser in;
        c.setup(in);
        in.Compute();
        List errors{{9, 9}}; // appended to, never cleared
        EXPECT_EQ(in.CheckInputs(errors), c.expected.empty()) << c.what;
        // Taking the first entry off leaves what this call added. The comparison goes by position,
        // so a change in the order of the checks fails here.
        errors.erase(errors.begin());
        EXPECT_EQ(errors, c.expected) << c.what;
        // Compute has run just before, yet checking puts the status back to eChanged; a caller who
        // needs eComputed has to run Compute after the check.
        EXPECT_EQ(in.GetComputeStatus(), CPMInputUser::eChanged) << c.what;
    }
}

TEST_F(PressureTest, PressureFactorNeedsFinalAboveMinimumPressure)
{
    CPMInputUser in;
    in.SetSystemVolume(1);
    in.SetSafetyValveResponsePressure(300000); // pe 250000
    in.SetNPSH(150000); // p0 150000
    in.Compute();
    EXPECT_EQ(in.GetComputeStatus(), CPMInputUser::eComputed);
    // The factor is (pe + 100000) / (pe - p0), with 100000 Pa turning pe into an absolute
    // pressure. The closer p0 comes to pe, the larger the vessel has to be.
    EXPECT_DOUBLE_EQ(in.GetPressureFactor(false), 350000.0 / 100000.0);
    EXPECT_DOUBLE_EQ(in.GetCorrectedNominalVolume(false), in.GetNominalVolume() * 3.5);
    // With true, the nominal volume is multiplied by 1.1 instead of the pressure factor.
    EXPECT_DOUBLE_EQ(in.GetCorrectedNominalVolume(true), in.GetNominalVolume() * 1.1);

    in.SetNPSH(250000); // p0 = pe: no vessel can work
    in.Compute();
    EXPECT_EQ(in.GetComputeStatus(), CPMInputUser::eImpossibleVessel);
    // pe - p0 is 0 here, so the quotient cannot be formed; a factor of 0 stands for that, and the
    // vessel's water reserve is 0 too.
    EXPECT_EQ(in.GetPressureFactor(false), 0);
    EXPECT_EQ(in.GetVesselWaterReserve(1), 0);
}

TEST_F(PressureTest, VesselPressureFollowsBoyleOrIsImpossible)
{
    CPMInputUser in;
    in.SetNPSH(150000); // p0 150000, 250000 absolute
    in.Compute();
    // The water takes half of the 0.1 m3, so the gas is squeezed to half its volume and the
    // absolute pressure doubles from 250000 to 500000 Pa. Less the 100000 Pa of the atmosphere,
    // that is 400000.
    EXPECT_DOUBLE_EQ(in.GetVesselPressure(0.1, 0.05), 250000 * 2.0 - 100000);
    in.SetDegassing(1);
    // Degassing claims 0.005 m3 of the vessel on top of the water, so 0.045 + 0.005 leaves the
    // same 0.05 m3 of gas as before.
    EXPECT_DOUBLE_EQ(in.GetVesselPressure(0.1, 0.045), 250000 * 2.0 - 100000);
    in.Compute();
    // 0.096 + 0.005 is more than the vessel's 0.1 m3, so no room is left for gas. The answer is 0
    // where the formula would give a negative pressure.
    EXPECT_EQ(in.GetVesselPressure(0.1, 0.096), 0); // the degasser's share overfills it
    EXPECT_EQ(in.GetComputeStatus(), CPMInputUser::eImpossibleVessel);
}

TEST_F(PressureTest, CoolingUsesMaximumAndMinimumTemperatures)
{
    CPMInputUser in;
    in.SetApplicationType(2);
    in.SetSystemVolume(2);
    in.SetMaxTemperature(40);
    in.SetMinTemperature(6);
    in.SetFillTemperature(15);
    in.Compute();
    // In cooling the expansion runs between the two limits, 6 and 40 degC. The filling temperature
    // comes in with the contraction, as water filled at 15 degC shrinks on its way down to 6. The
    // intermediate vessel goes by the coefficient between 6 and 5 degC.
    const double e = in.GetWC().GetExpansionCoeff(40, 6);
    EXPECT_GT(e, 0);
    EXPECT_DOUBLE_EQ(in.GetExpansionFactor(), e);
    EXPECT_DOUBLE_EQ(in.GetContractionVolume(), 2 * in.GetWC().GetExpansionCoeff(15, 6));
    EXPECT_DOUBLE_EQ(in.GetIntermediateVesselVolume(), 2 * in.GetWC().GetExpansionCoeff(6, 5));
    in.SetApplicationType(1);
    // Back in heating the contraction is 0 at once, without a new Compute.
    EXPECT_EQ(in.GetContractionVolume(), 0);
}

TEST_F(PressureTest, SwkiAppliesTheVolumeLimitWithoutChangingTheProject)
{
    CPMInputUser swki = Heating("PM_NORM_SWKI");
    EXPECT_TRUE(swki.IsPressureVolumeLimitUsed());
    // SWKI switches the limit on for its own input. The project parameter is shared with other
    // inputs, so it must stay 0, or the EN input below would take the limit as well.
    EXPECT_EQ(TechParams()->GetValue(CDS_TechnicalParameter::eUseVesselPressureVolumeLimit), 0);
    CPMInputUser en = Heating("PM_NORM_EN12828");
    EXPECT_FALSE(en.IsPressureVolumeLimitUsed());
    TechParams()->SetValue(CDS_TechnicalParameter::eUseVesselPressureVolumeLimit, 1);
    EXPECT_TRUE(en.IsPressureVolumeLimitUsed());
}

TEST_F(PressureTest, SwkiMeanTemperatureTakesHalfTheDefaultDifference)
{
    CPMInputUser in = Heating("PM_NORM_SWKI");
    in.SetFluid(WaterAt(80));
    in.SetMinTemperature(10);
    in.SetSystemVolume(1);
    TechParams()->SetDefaultISDT(20);
    in.Compute();
    // Half of the default difference of 20 K comes off the fluid's 80 degC, which makes a mean of
    // 70 degC; the expansion is taken from the minimum of 10 degC up to it.
    EXPECT_DOUBLE_EQ(in.GetExpansionFactor(), in.GetWC().GetExpansionCoeff(10, 70));
}

TEST_F(PressureTest, MaxTotalHardnessNeedsHeatingDataAndTheTable)
{
    CPMInputUser in;
    in.SetSystemVolume(1);
    in.SetInstalledPower(40000);
    EXPECT_EQ(in.GetMaxTotalHardness(), -1); // no table in the catalogue
    IDPTR ref;
    ASSERT_TRUE(catalogue.CreateObject(ref, QStringLiteral("CDB_TotalHardnessCharacteristic"), QStringLiteral("THCHAR_VDI2014_B1")));
    // Power bands (W) by specific volume bands (m3/W).
    static_cast<CDB_TotalHardnessCharacteristic*>(ref.MP)->SetTable(
        2, 2, {0, 50000.5, 50000.5, 1e12}, {0, 5e-5, 5e-5, 1}, {3.0, 2.0, 1.5, 0.02});
    // 40000 W falls in the first power band and 1 / 40000 = 2.5e-5 m3/W in the first volume band,
    // hence the first value of the table.
    EXPECT_EQ(in.GetMaxTotalHardness(), 3.0); // 1 m3 / 40 kW
    in.GetHeatGeneratorList()->AddGenerator(QStringLiteral("PM_HG_BOILER"), 0, -1);
    in.GetHeatGeneratorList()->AddGenerator(QStringLiteral("PM_HG_BOILER"), 10000, -1);
    // The specific volume now goes by the 10000 W boiler: 1 / 10000 = 1e-4 m3/W lies in the second
    // volume band, hence 2.0. A row with power 0 has to be passed over, as it cannot be divided
    // by.
    EXPECT_EQ(in.GetMaxTotalHardness(), 2.0); // 1 m3 / 10 kW; the row without power says nothing
    in.SetSystemVolume(0);
    // Without a system volume there is no specific volume to look up; -1 says that no limit is
    // known, which is not the same as a limit of 0.
    EXPECT_EQ(in.GetMaxTotalHardness(), -1);
    in.SetSystemVolume(1);
    in.SetApplicationType(2);
    EXPECT_EQ(in.GetMaxTotalHardness(), -1);
}

TEST_F(PressureTest, WeightWhenFilledUsesTheProjectFluid)
{
    const double rho = WaterAt(60).GetDens();
    EXPECT_NEAR(ComputeWeightWhenFilled(12, 0.1, 60), 12 + rho * 0.1, 1e-9);
    SetProjectDatabase(nullptr);
    // Without a project there is no fluid to take the density from, so the answer is -1 rather
    // than the empty weight of 12.
    EXPECT_EQ(ComputeWeightWhenFilled(12, 0.1, 60), -1);
}

TEST_F(PressureTest, CopyTakesInputsListsAndFreshPressuresButNotTheStatus)
{
    CPMInputUser source = Heating("PM_NORM_DM11275");
    source.SetFluid(WaterAt(60));
    source.SetSystemVolume(3);
    source.SetSafetyValveResponsePressure(300000);
    source.SetNPSH(90000);
    source.SetDegasserPressure(123);
    source.GetPMWQPrefs()->SetPrefValue(CPMWQPrefs::ePrefDegassingEcoAuto, true);
    source.GetPipeList()->AddPipe(QStringLiteral("S"), QStringLiteral("P"), 2);
    source.GetColdGeneratorList()->SetDesignOutdoorTemp(32);
    // Set on the source so that the copy can show that validation entries are not taken over.
    source.GetPMWQPrefsValidation()->SetEntry(0, 0, 0, true);
    source.Compute();

    CPMInputUser copy;
    // A row already in the target has to disappear: CopyFrom replaces the lists rather than adding
    // to them.
    copy.GetConsumersList()->AddConsumer(QStringLiteral("PM_C_PANELRAD"), 1000, -1, 75, 65, false);
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.GetComputeStatus(), CPMInputUser::eChanged);
    EXPECT_EQ(copy.GetNormID(), source.GetNormID());
    EXPECT_EQ(copy.GetWC().GetTemp(), 60);
    EXPECT_EQ(copy.GetDegasserPressure(), 123);
    // Compute was not called on the copy, so these figures must be ready when CopyFrom returns,
    // even though its status is eChanged.
    EXPECT_EQ(copy.GetExpansionFactor(), source.GetExpansionFactor());
    EXPECT_EQ(copy.GetNominalVolume(), source.GetNominalVolume());
    EXPECT_EQ(copy.GetPressureFactor(false), source.GetPressureFactor(false));
    EXPECT_TRUE(copy.GetPMWQPrefs()->GetPrefValue(CPMWQPrefs::ePrefDegassingEcoAuto));
    EXPECT_EQ(copy.GetPipeList()->GetCount(), 1);
    EXPECT_EQ(copy.GetConsumersList()->GetCount(), 0);
    EXPECT_EQ(copy.GetColdGeneratorList()->GetDesignOutdoorTemp(), 32);
    EXPECT_FALSE(copy.GetPMWQPrefsValidation()->IsEntrySet(0, 0));
    // Comparing the two records byte for byte also covers written fields that have no check of
    // their own above.
    CBinOStream a, b;
    source.Write(a);
    copy.Write(b);
    EXPECT_EQ(a.Data(), b.Data());
}

TEST_F(PressureTest, DumpWritesInputAndComputedLines)
{
    // The dump prints values in the units set here; without pinning them the lines checked for Pa
    // would depend on other settings.
    ScopedUnits units({{PHYS_PRESSURE, "Pa"}, {PHYS_VOLUME, "m3"}});
    CPMInputUser in;
    in.SetDegassing(1);
    in.SetNormID(QStringLiteral("PM_NORM_EN12828"));
    in.SetSafetyValveResponsePressure(300000);
    in.SetNPSH(150000);
    in.Compute();
    QTemporaryDir dir;
    CFileTxt file(dir.filePath(QStringLiteral("dump.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    in.DumpToFile(&file);
    in.DumpToFile(nullptr);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file holds UTF-16, two bytes to a code unit, hence half the byte count.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // A doubled carriage return would mean that a line end already written as "\r\n" was
    // translated once more.
    EXPECT_FALSE(text.contains(QStringLiteral("\r\r")));
    EXPECT_EQ(lines.value(0), QStringLiteral("************User Input**************"));
    EXPECT_EQ(lines.value(1), QStringLiteral("Application type : Heating"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Degassing : ON")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Norm ID : PM_NORM_EN12828")));
    EXPECT_TRUE(lines.contains(QString(85, u'*')));
    EXPECT_TRUE(lines.contains(QStringLiteral("************Computed Data**************")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Minimum pressure P0: 150000 Pa"))) << qPrintable(text);
    EXPECT_TRUE(lines.contains(QStringLiteral("Final pressure : 250000 Pa"))) << qPrintable(text);
    // (250000 + 100000) / (250000 - 150000) = 3.5, printed with five decimals.
    EXPECT_TRUE(lines.contains(QStringLiteral("Pressure factor: 3.50000"))) << qPrintable(text);
}
