// The Measurements and Kel-Diagnostic sheets: the record each circuit side shows (the older
// instrument's, or the newer one's latest inside the main frame's period), its date, deviation
// and temperature cells, the groups its kinds call for, the secondary rows of injection
// circuits, and that looking at the sheets leaves the project as it was.
#include "networksheet_support.h"

#include "app/mainframe.h"
#include "core/binstream.h"
#include "core/numformat.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/measdata.h"
#include "platform/ui/ssgrid.h"

#include <QDir>

#include <cstdlib>
#include <ctime>

using namespace networksheet_test;

namespace {

using MD = CDS_HydroMod::CMeasData;
// The fixed moment for the dated records. Records one day earlier read 13/11/23 at the same time
// of day, so the expected strings can be worked out by hand.
constexpr qint32 kNov2023 = 1700000000; // 14/11/23 22:13:20 UTC
constexpr qint32 kDay = 86400;
// The design flow each record gets from Record. Deviations are measured against it, so a measured
// flow of 0.0001 reads as -50.0 percent.
constexpr double kDesignQ = 0.0002;

// Days since 30 December 1899 of a time in seconds since 1970.
double Days(qint32 seconds) { return 25569.0 + seconds / 86400.0; }

// Each test builds a network, attaches records with Record, shows a sheet and then reads cells by
// column and row. Rows 1 to 5 are headers and row 6 is the shown module. Its first circuit is on
// row 8, or on row 9 when the shown module is itself an injection circuit and needs a secondary
// row.
class MeasurementSheetTest : public NetworkSheetTest {
protected:
    void SetUp() override
    {
        NetworkSheetTest::SetUp();
        // Times are shown in local time; the cases are written for UTC.
        const char* tz = std::getenv("TZ");
        // Whether TZ existed is kept apart from its value, because an unset variable and an empty
        // one have to be restored differently.
        m_bHadTz = tz != nullptr;
        // The text is copied here because the pointer from getenv may no longer be valid once the
        // environment is changed.
        m_OldTz = tz ? QByteArray(tz) : QByteArray();
        qputenv("TZ", "UTC");
        // The C library keeps its own zone data. Changing the variable alone may leave local time
        // conversions on the old zone until tzset reads it again.
        tzset();
    }
    void TearDown() override
    {
        // The frame goes first, while the base fixture it was created under is still set up.
        m_pFrame.reset();
        // Empty functions replace the finder that Period registered. Otherwise a later test that
        // expects a frame without a date range would still find one.
        RegisterMeasurementDateRanges({}, {});
        if (m_bHadTz)
            qputenv("TZ", m_OldTz);
        else
            qunsetenv("TZ");
        // Needed again after the restore, so that tests of other suites in the same process
        // convert times in the zone they started with.
        tzset();
        NetworkSheetTest::TearDown();
    }
    // A main frame whose measurement period (the project's network must hold a module) runs from first to last (seconds since 1970).
    void Period(qint32 first, qint32 last)
    {
        // The finder must be registered before the frame is initialised: with none registered,
        // InitMeasurementDateRange returns false and the assertion below would stop the helper.
        RegisterMeasurementDateRanges(
            [](CTable*, SMeasurementDate& earliest, SMeasurementDate& latest) {
                // The range reaches 100 days to either side of kNov2023, wider than the periods
                // the tests set, which stay within 10 days of it.
                earliest = {Days(kNov2023 - 100 * kDay), true};
                latest = {Days(kNov2023 + 100 * kDay), true};
                return true;
            },
            {});
        m_pFrame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_pFrame->InitMeasurementDateRange());
        // The period is given in days as doubles, hence the conversion. It is set after the
        // initialisation, which establishes the frame's range first.
        m_pFrame->SetMeasurementPeriod({Days(first), true}, {Days(last), true});
    }
    // A flow record of the instrument on the circuit; the older instrument's measured flow is qf.
    MD* Record(CDS_HydroMod* hm, int instrument, qint32 when, double qf = kDesignQ, int locate = MD::InPrimary)
    {
        // The record is created on the circuit and the pointer is returned, so a test can
        // overwrite single fields afterwards. Calling this repeatedly on one circuit adds records
        // in call order, which the precedence test relies on.
        MD* md = hm->CreateMeasData();
        md->m_Instrument = instrument;
        md->m_MeasDateAndTime = when;
        md->m_Locate = locate;
        // Flow is the default kind. Tests about temperature, pressure or power replace the whole
        // mask after this call.
        md->m_QMType = MD::QMFlow;
        md->m_dDesignQ = kDesignQ;
        md->m_qf = qf;
        return md;
    }
    // The Measurements sheet of the module (or Kel-Diagnostic) active.
    void Show(CDS_HydroMod* module, int sheet = CSheetHMCalc::SheetMeasurements)
    {
        // Building comes before activating, since the sheet's content comes from the module and
        // the record state at this moment. A test that changes records or the period afterwards
        // has to build again.
        Build(module);
        ASSERT_TRUE(m_Sheet->ActivateSheet(m_Sheet->GetGridSheet(sheet)));
    }
    // Asks about the sheet that is active, so Show or ActivateSheet has to come first.
    bool Hidden(int col) { return SSIsColHidden(m_Sheet.get(), col); }
    static QString Flow(double q) { return FormatPhysValue(PHYS_FLOW, q, false); }
    // A circuit with a catalogue balancing valve under the parent.
    CDS_HydroMod* Valved(CDS_HydroMod* parent, int pos)
    {
        CDS_HydroMod* hm = Add(parent, pos, "CDS_Hm2W");
        hm->SetHMName(QStringLiteral("V%1").arg(pos));
        hm->SetModule(false);
        hm->SetSchemeIDPtr(Ref("DC_BV"), true);
        // This product is shown as "BVT 15". The valve test uses that text to tell the circuit's
        // own valve from the one a record names.
        hm->GetpBv()->SetIDPtr(Ref("BVT_15"));
        return hm;
    }
    // Such a circuit takes two rows in the sheet, primary and then secondary, which moves the rows
    // of whatever follows it down by one.
    CDS_HydroMod* Injection(CDS_HydroMod* parent, int pos)
    {
        CDS_HydroMod* hm = Add(parent, pos, "CDS_Hm2WInj");
        hm->SetHMName(QStringLiteral("I%1").arg(pos));
        hm->SetModule(false);
        hm->SetSchemeIDPtr(Ref("2WINJ_BV1"), true);
        return hm;
    }

    // Held by the fixture so that the period outlives the call to Period. The sheet is not handed
    // the frame, but its content depends on the frame's period while it is built.
    std::unique_ptr<CMainFrame> m_pFrame;
    bool m_bHadTz = false;
    QByteArray m_OldTz;
};

TEST_F(MeasurementSheetTest, RecordTimeShowsAsDayMonthYearAndTimeAndANegativeTimeAsNothing)
{
    // The last case is one day plus 3661 seconds, that is 1 hour, 1 minute and 1 second into 2
    // January 1970.
    const struct {
        qint32 when;
        const char* shown;
    } cases[] = {{kNov2023, "14/11/23 22:13:20"}, {-5, ""}, {86400 + 3661, "02/01/70 01:01:01"}};
    for (const auto& c : cases) {
        CDS_HydroMod* sub = Network(1);
        Record(dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP), MD::KORDEL, c.when);
        Show(sub);
        EXPECT_EQ(Text(CSheetHMCalc::Meas_DateTime, 8), QLatin1String(c.shown)) << c.when;
        EXPECT_EQ(Text(CSheetHMCalc::Meas_Reference, 8), QStringLiteral("C1"));
    }
}

TEST_F(MeasurementSheetTest, TheLaterNewerRecordInsideThePeriodWinsWhateverItsPlaceAndAnOlderInstrumentsRecordAfterThemWinsOverIt)
{
    // Both creation orders are tried. The later record is kNov2023 each time, so the expected date
    // is the same in both passes.
    for (const bool laterFirst : {false, true}) {
        CDS_HydroMod* sub = Network(1);
        Period(kNov2023 - 10 * kDay, kNov2023 + 10 * kDay);
        auto* c1 = dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP);
        Record(c1, MD::VANTRIX, laterFirst ? kNov2023 : kNov2023 - kDay);
        Record(c1, MD::VANTRIX, laterFirst ? kNov2023 - kDay : kNov2023);
        Show(sub);
        EXPECT_EQ(Text(CSheetHMCalc::Meas_DateTime, 8), QStringLiteral("14/11/23 22:13:20")) << laterFirst;

        // The time 0 leaves the date cell empty, and the tripled flow differs from that of the two
        // earlier records. Together the two cells show that the whole row now comes from this
        // record, not just one field.
        Record(c1, MD::KORDEL, 0, 3 * kDesignQ);
        Build(sub);
        EXPECT_EQ(Text(CSheetHMCalc::Meas_DateTime, 8), QString()) << "the older instrument's record is undated";
        EXPECT_EQ(Text(CSheetHMCalc::Meas_Flow, 8), Flow(3 * kDesignQ));
    }
}

TEST_F(MeasurementSheetTest, ANewerRecordOutsideThePeriodIsIgnoredEvenAlone)
{
    CDS_HydroMod* sub = Network(2);
    // The period starts exactly at kNov2023, so the record made one day before it falls outside.
    Period(kNov2023, kNov2023 + 10 * kDay);
    auto* c1 = dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP);
    // The design flow is set on the circuit itself, so the design cell can be filled even though
    // the only record is filtered out.
    c1->SetQ(kDesignQ);
    Record(c1, MD::VANTRIX, kNov2023 - kDay);
    Show(sub);
    const int row = 8;
    ASSERT_EQ(Text(CSheetHMCalc::Meas_Reference, row), QStringLiteral("C1"));
    EXPECT_EQ(Text(CSheetHMCalc::Meas_DateTime, row), QString());
    EXPECT_EQ(Text(CSheetHMCalc::Meas_DesignFlow, row), Flow(kDesignQ)) << "the design part stays";
    EXPECT_EQ(Text(CSheetHMCalc::Meas_FlowDp, row), QString());

    // Narrowing the period to take the record in shows it.
    m_pFrame->SetMeasurementPeriod({Days(kNov2023 - 2 * kDay), true}, {Days(kNov2023), true});
    // The period now runs from two days before kNov2023 up to it, so the record at one day before
    // lies inside. A new build is needed for the change to reach the cells.
    Build(sub);
    EXPECT_EQ(Text(CSheetHMCalc::Meas_DateTime, row), QStringLiteral("13/11/23 22:13:20"));
}

TEST_F(MeasurementSheetTest, AFrameThatFoundNoMeasurementDatesFiltersNothing)
{
    CDS_HydroMod* sub = Network(1);
    Record(dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP), MD::VANTRIX, kNov2023);
    // Without a range finder the frame's period is the empty one it starts from.
    CMainFrame frame;
    // No finder is registered in this test, so the initialisation reports failure. The frame is a
    // local variable and has to stay alive until the sheet has been built and read.
    ASSERT_FALSE(frame.InitMeasurementDateRange());
    Show(sub);
    EXPECT_EQ(Text(CSheetHMCalc::Meas_DateTime, 8), QStringLiteral("14/11/23 22:13:20"));
}

TEST_F(MeasurementSheetTest, TheRecordsValveNamesTheValveOnlyWhenTheCatalogueHasIt)
{
    // A known identifier in the record takes precedence over the circuit's own BVT 15; one the
    // catalogue lacks falls back to it.
    const struct {
        const char* pid;
        const char* shown;
    } cases[] = {{"BVT_20", "BVT 20"}, {"NO_SUCH_VALVE", "BVT 15"}, {"", "BVT 15"}};
    for (const auto& c : cases) {
        CDS_HydroMod* sub = Network(0);
        MD* md = Record(Valved(sub, 1), MD::KORDEL, 0);
        md->m_KelPID = QLatin1String(c.pid);
        Show(sub);
        EXPECT_EQ(Text(CSheetHMCalc::Meas_Valve, 8), QLatin1String(c.shown)) << c.pid;
    }
}

TEST_F(MeasurementSheetTest, HeadersFollowTheValveCoefficientUnitAndOnlyTheHeaderRowsStayInPlace)
{
    CDS_HydroMod* sub = Network(1);
    // The balancing mode is set because the diagnostic sheet is opened too; the tests that use
    // that sheet give their records this same mode.
    Record(dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP), MD::KORDEL, 0)->m_eBalanced = MD::ekelbmKelBalPlus;
    CUnitDatabase& units = CreateUnitDB();
    // The unit database is shared by the whole process, so the index found here is put back at the
    // end of the test.
    const int previous = units.GetDefaultUnitIndex(PHYS_VALVCOEFF);
    const struct {
        int unit;
        const char *kv, *signal;
    } cases[] = {{0, "Kv", "Kv signal"}, {1, "Cv", "Cv signal"}};
    for (const auto& c : cases) {
        units.SetDefaultUnitIndex(PHYS_VALVCOEFF, c.unit);
        for (int sheet : {int(CSheetHMCalc::SheetMeasurements), int(CSheetHMCalc::SheetDiagnostic)}) {
            // The headers take their text from the unit in force when the sheet is built, so each
            // unit and sheet gets its own build.
            Build(sub);
            ASSERT_TRUE(m_Sheet->ActivateSheet(m_Sheet->GetGridSheet(sheet))) << sheet;
            const bool meas = sheet == CSheetHMCalc::SheetMeasurements;
            const int kv = meas ? int(CSheetHMCalc::Meas_Kv) : int(CSheetHMCalc::Diag_Kv);
            const int signal = meas ? int(CSheetHMCalc::Meas_KvSignal) : int(CSheetHMCalc::Diag_KvSignal);
            EXPECT_EQ(Text(kv, 3), QLatin1String(c.kv));
            EXPECT_EQ(Text(signal, 3), QLatin1String(c.signal));
            int cols = -1, rows = -1;
            ASSERT_TRUE(SSGetFreeze(m_Sheet.get(), &cols, &rows));
            EXPECT_EQ(cols, 0);
            EXPECT_EQ(rows, 5);
        }
    }
    units.SetDefaultUnitIndex(PHYS_VALVCOEFF, previous);
}

TEST_F(MeasurementSheetTest, PrintedSheetsHaveNoIconColumnAndNoGroupButtons)
{
    CDS_HydroMod* sub = Network(1);
    Record(dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP), MD::KORDEL, 0)->m_eBalanced = MD::ekelbmKelBalPlus;
    // Calls the sheet directly instead of going through Show, because the second argument selects
    // the printed layout.
    m_Sheet->InitForModule(sub, true, 0, false);
    const struct {
        int sheet, button;
    } cases[] = {{CSheetHMCalc::SheetMeasurements, CSheetHMCalc::Meas_InfoButton},
                 {CSheetHMCalc::SheetMeasurements, CSheetHMCalc::Meas_FlowButton},
                 {CSheetHMCalc::SheetDiagnostic, CSheetHMCalc::Diag_CircButton}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_Sheet->ActivateSheet(m_Sheet->GetGridSheet(c.sheet))) << c.sheet;
        EXPECT_TRUE(Hidden(1)) << c.sheet;
        // The group buttons sit in header row 2, so the check is made on that row of each column.
        EXPECT_FALSE(m_Sheet->IsExpandCollapseColumnsButton(c.button, 2)) << c.sheet << " " << c.button;
    }
    ASSERT_TRUE(m_Sheet->ActivateSheet(m_Sheet->GetGridSheet(CSheetHMCalc::SheetMeasurements)));
    EXPECT_FALSE(Hidden(CSheetHMCalc::Meas_Reference));
    EXPECT_FALSE(Hidden(CSheetHMCalc::Meas_DesignFlow));
}

TEST_F(MeasurementSheetTest, FlowDeviationReadsZeroForTheDesignFlowAndTheFlowTitleSummarisesTheRange)
{
    CDS_HydroMod* sub = Network(3);
    // Against the design flow these give 0, -50 and 0.00001 percent. The last rounds to 0.0 and
    // must read "0", just like an exact match.
    const double flows[] = {kDesignQ, 0.5 * kDesignQ, kDesignQ * 1.0000001};
    int i = 0;
    // The walk ends at the first null pointer. Flows are handed out in the order of the circuits,
    // so the three values land on rows 8, 9 and 10.
    for (const IDPTR* p = &sub->GetFirst(); p->MP; p = &sub->GetNext())
        Record(dynamic_cast<CDS_HydroMod*>(p->MP), MD::KORDEL, 0, flows[i++]);
    Show(sub);
    EXPECT_EQ(Text(CSheetHMCalc::Meas_FlowDev, 8), QStringLiteral("0"));
    EXPECT_EQ(Text(CSheetHMCalc::Meas_FlowDev, 9), QStringLiteral("-50.0"));
    EXPECT_EQ(Text(CSheetHMCalc::Meas_FlowDev, 10), QStringLiteral("0")) << "rounds to 0.0";
    // The title carries the lowest and highest deviation of the column, here -50.0 from the second
    // circuit and 0 from the other two.
    EXPECT_TRUE(Text(CSheetHMCalc::Meas_FlowDev, 1).endsWith(QStringLiteral("-50.0% / 0%")))
        << Text(CSheetHMCalc::Meas_FlowDev, 1).toStdString();
}

TEST_F(MeasurementSheetTest, MeasurementKindsDecideTheGroupsAndATemperatureRecordLeavesTheFluidEmpty)
{
    // The kinds are bits and can be combined: the last case joins power with differential pressure
    // and brings out all three groups.
    const struct {
        int kinds;
        bool dp, temperature, power;
    } cases[] = {{MD::QMFlow, false, true, false},
                 {MD::QMTemp, false, true, false},
                 {MD::QMDpl, true, false, false},
                 {MD::QMPower | MD::QMDp, true, true, true}};
    for (const auto& c : cases) {
        CDS_HydroMod* sub = Network(1);
        auto* c1 = dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP);
        MD* md = Record(c1, MD::KORDEL, 0);
        md->m_QMType = c.kinds;
        // Temperature and pressure are filled in for each case, so it is the kind that decides
        // which groups appear and not the presence of a value.
        md->m_dT[MD::DTSonHH] = 61.5;
        md->m_dMeasDpl = 12000;
        Show(sub);
        // A folded group hides columns as well. Unfolding them all first means that a column still
        // hidden belongs to a group the record does not call for.
        m_Sheet->ExpandAllColumnGroups();
        EXPECT_EQ(!Hidden(CSheetHMCalc::Meas_Dp) || !Hidden(CSheetHMCalc::Meas_Dpl), c.dp) << c.kinds;
        EXPECT_EQ(!Hidden(CSheetHMCalc::Meas_TempHH), c.temperature) << c.kinds;
        EXPECT_EQ(!Hidden(CSheetHMCalc::Meas_Power), c.power) << c.kinds;
        if (c.kinds == MD::QMTemp) {
            EXPECT_EQ(Text(CSheetHMCalc::Meas_WaterChar, 8), QString());
            EXPECT_EQ(Text(CSheetHMCalc::Meas_TempHH, 8), FormatPhysValue(PHYS_TEMP, 61.5, false));
            // Record also stored a measured flow equal to the design flow. The cell stays empty
            // because the kind is temperature alone.
            EXPECT_EQ(Text(CSheetHMCalc::Meas_Flow, 8), QString()) << "only the design flow";
            EXPECT_EQ(Text(CSheetHMCalc::Meas_DesignFlow, 8), Flow(kDesignQ));
        }
        if (c.kinds == MD::QMDpl) {
            EXPECT_EQ(Text(CSheetHMCalc::Meas_Dpl, 8), FormatPhysValue(PHYS_DIFFPRESS, 12000, false));
        }
    }
}

TEST_F(MeasurementSheetTest, TemperatureRecordsAloneFoldTheModulesFluidTemperatureInTheUsersUnitIntoTheCircuitTitle)
{
    // Both temperature units: the first and the one after it.
    for (const int unit : {0, 1}) {
        // Clears what the previous pass chose, so that only the temperature unit differs from the
        // defaults.
        CreateUnitDB().ResetDefaultUnits();
        CreateUnitDB().SetDefaultUnitIndex(PHYS_TEMP, unit);
        CDS_HydroMod* sub = Network(1);
        ASSERT_NE(sub->GetpWC(), nullptr);
        auto* c1 = dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP);
        MD* md = Record(c1, MD::KORDEL, 0);
        md->m_QMType = MD::QMTemp;
        md->m_dT[MD::DTSonHH] = 61.5;
        Show(sub);
        const QString title = Text(CSheetHMCalc::Meas_WaterChar, 1);
        const QString value = FormatPhysValue(PHYS_TEMP, sub->GetpWC()->GetTemp(), false);
        // An empty value would let the title check below pass on the label and unit alone.
        ASSERT_FALSE(value.isEmpty());
        EXPECT_TRUE(title.contains(QStringLiteral("Temperature: ") + value + QStringLiteral("  ") +
                                   CreateUnitDB().GetDefaultUnitName(PHYS_TEMP)))
            << unit << ": " << title.toStdString();
    }
    CreateUnitDB().ResetDefaultUnits();
}

TEST_F(MeasurementSheetTest, AChildInjectionCircuitHasASecondaryRowMarkedByAQuoteOnTheYellowBack)
{
    CDS_HydroMod* sub = Network(2);
    CDS_HydroMod* inj = Injection(sub, 3);
    Record(inj, MD::KORDEL, 0, kDesignQ, MD::InSecondary);
    Show(sub);
    // Two plain circuits on rows 8 and 9, then the injection circuit on rows 10 and 11, make 11
    // rows.
    ASSERT_EQ(SSGetMaxRows(m_Sheet.get()), 11);
    EXPECT_EQ(Text(CSheetHMCalc::Meas_Pos, 10), QStringLiteral("3"));
    EXPECT_EQ(Text(CSheetHMCalc::Meas_Pos, 11), QStringLiteral("3\""));
    EXPECT_EQ(Text(CSheetHMCalc::Meas_Reference, 11), QStringLiteral("I3"));
    EXPECT_EQ(m_Sheet->GetBackColor(CSheetHMCalc::Meas_Pos, 11), qint64(CSheetHMCalc::kNormalPalette.m_crBackYellow));
    EXPECT_EQ(m_Sheet->GetBackColor(CSheetHMCalc::Meas_Pos, 10), qint64(CSheetHMCalc::kNormalPalette.m_crBackWhite));
    EXPECT_EQ(Text(CSheetHMCalc::Meas_Flow, 11), Flow(kDesignQ)) << "the secondary record on the secondary row";
    EXPECT_EQ(Text(CSheetHMCalc::Meas_Flow, 10), QString());
}

TEST_F(MeasurementSheetTest, AShownInjectionCircuitTakesRowsSixAndSevenBeforeTheSpacer)
{
    CDS_HydroMod* root = Make(nullptr, 1, "Root", true);
    CDS_HydroMod* inj = Injection(root, 1);
    // Injection creates a plain circuit. It is turned into a module here so that it can be the one
    // shown and hold a child.
    inj->SetModule(true);
    Make(inj, 1, "C1", false);
    Record(dynamic_cast<CDS_HydroMod*>(inj->GetFirst().MP), MD::KORDEL, 0);
    Show(inj);
    // Rows 6 and 7 for the module's primary and secondary side, 8 for the spacer and 9 for C1.
    ASSERT_EQ(SSGetMaxRows(m_Sheet.get()), 9);
    EXPECT_EQ(Text(CSheetHMCalc::Meas_Reference, 6), QStringLiteral("I1"));
    EXPECT_EQ(Text(CSheetHMCalc::Meas_Pos, 7), QStringLiteral("1\""));
    EXPECT_EQ(Text(CSheetHMCalc::Meas_Reference, 8), QString()) << "spacer";
    EXPECT_EQ(Text(CSheetHMCalc::Meas_Reference, 9), QStringLiteral("C1"));
}

TEST_F(MeasurementSheetTest, AnUndefinedLocationIsLoadedAsPrimaryAndShowingTheSheetLeavesTheProjectUnmodified)
{
    MD written(nullptr);
    written.m_Locate = MD::undef;
    CBinOStream out;
    // The undefined location goes through a write and a read. The reading side is where it becomes
    // primary, as the check on the loaded record shows.
    written.Write(out);
    MD read(nullptr);
    CBinIStream in(out.Data());
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read.m_Locate, MD::InPrimary);

    // A record that escaped loading counts as primary all the same, and nothing is written.
    CDS_HydroMod* sub = Network(1);
    auto* c1 = dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP);
    Record(c1, MD::KORDEL, kNov2023, kDesignQ, MD::undef);
    // Building the network and its record may mark the project as changed. Clearing both flags
    // here means that only showing the sheet could set them again.
    m_Project.ResetChanged();
    m_Project.ClearUnsaved();
    Show(sub);
    EXPECT_EQ(Text(CSheetHMCalc::Meas_DateTime, 8), QStringLiteral("14/11/23 22:13:20"));
    // The row was shown as primary, yet the stored field is still undefined: the sheet interprets
    // the value without correcting the record.
    EXPECT_EQ(c1->GetMeasData(0)->m_Locate, MD::undef);
    EXPECT_FALSE(m_Project.IsChanged());
    EXPECT_FALSE(m_Project.IsUnsaved());
}

TEST_F(MeasurementSheetTest, KelDiagnosticShowsErrorForAKvTheCharacteristicCannotGiveAndNoDistributionDpAtTheEnds)
{
    CDS_HydroMod* sub = Network(0);
    for (int pos = 1; pos <= 4; ++pos) {
        CDS_HydroMod* hm = Valved(sub, pos);
        // The third circuit gets a setting of 99, for which the valve's characteristic has no Kv,
        // so row 10 reads "#Error". The others use 2, which gives a number.
        hm->SetPresetting(pos == 3 ? 99 : 2);
        if (pos == 3)
            continue; // the design part alone
        MD* md = Record(hm, MD::KORDEL, 0);
        md->m_eBalanced = MD::ekelbmKelBalPlus;
        md->m_KelPID = QStringLiteral("BVT_15");
        md->m_dKelBalOpeningResult = 2;
        // All three records hold the same 4000, yet only row 9 shows it. The first and last
        // circuits, on rows 8 and 11, show the placeholder instead.
        md->m_dKelBalDistribDp = 4000;
    }
    Show(sub, CSheetHMCalc::SheetDiagnostic);
    ASSERT_TRUE(SSGetSheetVisible(m_Sheet.get(), m_Sheet->GetGridSheet(CSheetHMCalc::SheetDiagnostic)));
    const QString none = GetNumberPunctuation();
    EXPECT_EQ(Text(CSheetHMCalc::Diag_Kv, 10), QStringLiteral("#Error"));
    EXPECT_FALSE(Text(CSheetHMCalc::Diag_Kv, 8).isEmpty());
    EXPECT_NE(Text(CSheetHMCalc::Diag_Kv, 8), QStringLiteral("#Error"));
    EXPECT_EQ(Text(CSheetHMCalc::Diag_DistribDpMeas, 8), none);
    EXPECT_EQ(Text(CSheetHMCalc::Diag_DistribDpMeas, 9), FormatPhysValue(PHYS_DIFFPRESS, 4000, false));
    EXPECT_EQ(Text(CSheetHMCalc::Diag_DistribDpMeas, 11), none);
    EXPECT_EQ(Text(CSheetHMCalc::Diag_Dp1, 6), QString()) << "the shown module has no record";
}

TEST_F(MeasurementSheetTest, KelDiagnosticKvDescribedValveIsMarkedAndKeepsItsDesignSettings)
{
    CDS_HydroMod* sub = Network(0);
    CDS_HydroMod* hm = Valved(sub, 1);
    hm->SetVDescrType(CDS_HydroMod::edt_KvCv);
    hm->SetKvCv(2.5);
    MD* md = Record(hm, MD::VANTRIX, kNov2023);
    md->m_eBalanced = MD::ekelbmKelBalPlus;
    md->m_KelPID = QStringLiteral("BVT_15");
    // The design and current openings differ on purpose from each other, and the setting cell must
    // still be empty because the valve is described by its Kv.
    md->m_dDesignOpening = 3;
    md->m_dCurOpening = 2;
    Show(sub, CSheetHMCalc::SheetDiagnostic);
    EXPECT_EQ(Text(CSheetHMCalc::Diag_Valve, 8), QStringLiteral("Kv = 2.50*"));
    EXPECT_EQ(m_Sheet->GetForeColor(CSheetHMCalc::Diag_Valve, 8), qint64(CSheetHMCalc::kNormalPalette.m_crTextGrey));
    EXPECT_EQ(Text(CSheetHMCalc::Diag_Setting, 8), QString());
    EXPECT_EQ(Text(CSheetHMCalc::Diag_DateTime, 8), QStringLiteral("14/11/23 22:13:20"));
}

TEST_F(MeasurementSheetTest, RenderedSheetShowsTheSecondaryRowInYellowAndTheFluidInTheCircuitTitle)
{
    CDS_HydroMod* sub = Network(1);
    CDS_HydroMod* inj = Injection(sub, 2);
    Record(dynamic_cast<CDS_HydroMod*>(sub->GetFirst().MP), MD::KORDEL, kNov2023);
    Record(inj, MD::KORDEL, 0, 0.8 * kDesignQ, MD::InSecondary);
    Show(sub);
    // The record has a flow kind, so the fluid column keeps the group title, with its first line
    // ending in a carriage return and line feed.
    EXPECT_TRUE(Text(CSheetHMCalc::Meas_WaterChar, 1).startsWith(QStringLiteral("Circuit\r\n")))
        << Text(CSheetHMCalc::Meas_WaterChar, 1).toStdString();
    m_Sheet->show();
    const QImage image = m_Sheet->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Saved for looking at by eye. The result is not checked, so a temporary folder that cannot be
    // written does not fail the test.
    image.save(QDir::temp().filePath(QStringLiteral("tarvello-measurements.png")));
    QRect secondary, title;
    // C1 is on row 8 and the injection circuit on rows 9 and 10, which makes row 10 the secondary
    // one.
    ASSERT_TRUE(SSGetCellRect(m_Sheet.get(), CSheetHMCalc::Meas_Reference, 10, &secondary));
    ASSERT_TRUE(SSGetCellRect(m_Sheet.get(), CSheetHMCalc::Meas_Valve, 1, &title));
    const auto count = [&](const QRect& area, auto&& pick) { return CountPixels(image, area, pick); };
    // Text and grid lines cover part of the cell, so the check asks for more than four full pixel
    // rows of the exact yellow: over 400 pixels in a cell 100 wide.
    EXPECT_GT(count(secondary, [](QColor c) { return c == QColor(255, 242, 183); }), secondary.width() * 4);
    // The title takes more than one header row, so the area is doubled downwards from row 1.
    const QRect titleRows(title.left(), title.top(), title.width(), 2 * title.height());
    // A lightness threshold is used instead of exact white, because smoothed text has few purely
    // white pixels.
    EXPECT_GT(count(titleRows, [](QColor c) { return c.lightness() > 230; }), 10) << "the title's white text";
}

} // namespace
