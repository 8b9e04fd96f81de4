// The quick-measurement sheet and view over fixture measurements of the project's
// "QUICKMEAS_TAB": chains, the shared fluid, the flow-deviation range, the date filter, the
// Kv/Cv headings, the collapsible groups, printing and the workbook export read back.
#include "reports_support.h"

#include "app/mainframe.h"
#include "app/projectexport.h"
#include "core/classfactory.h"
#include "core/units.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/ssgrid.h"
#include "project/waterchar.h"
#include "reports/print/dlgprint.h"
#include "reports/print/reportexports.h"
#include "reports/views/rviewquickmeas.h"
#include "reports/views/sheetquickmeas.h"
#include "selprod/grid/gridworkbook.h"

#include <QFile>
#include <QTreeWidget>

namespace {
// The chain test expects this instant as the text "14/11/23 22:13:20", so changing the value means
// changing that text too. The date tests step away from it in whole days.
constexpr qint64 kQmNov2023 = 1700000000; // 14/11/23 22:13:20 UTC
constexpr qint64 kQmDay = 86400;

// A quick measurement of the project: what the instrument exchange's records answer.
class CTestQuickMeas : public CData, public CQuickMeas {
    TV_DECLARE_CLASS(CTestQuickMeas)
public:
    CTestQuickMeas(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    qint64 GetMeasDateTime() const override { return When; }
    QString GetReference() const override { return Reference; }
    QString GetDescription() const override { return Description; }
    // The pointer is to the measurement's own member, so two measurements hand out different
    // addresses even when their fluids are equal. A fluid can therefore count as shared by its
    // content, not by its pointer.
    const CWaterChar* GetWaterChar() const override { return &Fluid; }
    int GetRefTempIndex() const override { return 0; }
    int GetQMType() const override { return Type; }
    int GetValveKind() const override { return ValveProduct; }
    QString GetProductName() const override { return QStringLiteral("BVT 20"); }
    double GetKv() const override { return 2.5; }
    double GetKvSignal() const override { return 4.1; }
    QString GetSettingText() const override { return QStringLiteral("2.5"); }
    double GetFlowRatio() const override { return Ratio; }
    double GetMeasDp() const override { return 12000; }
    // With Ratio 95 this gives 0.475 / 3600 against the 0.5 / 3600 of ComputeFlow, so measured
    // over computed is again 95 percent. A Ratio of 0 makes both flows 0, which stands for a
    // measurement without flow.
    double GetMeasFlow() const override { return Ratio != 0 ? 0.5 / 3600 * Ratio / 100 : 0; }
    double ComputeFlow() const override { return Ratio != 0 ? 0.5 / 3600 : 0; }
    // An index outside 0 to 2 answers -273.15, the same value a probe without a reading holds, so
    // a caller needs just one test for "no temperature".
    double GetMeasTemperature(int n) const override { return n >= 0 && n < 3 ? Temperatures[n] : -273.15; }
    const CQuickMeas* GetNextInChain() const override { return Next; }

    qint64 When = kQmNov2023;
    QString Reference, Description;
    CWaterChar Fluid;
    int Type = QMDp;
    // Percent of the computed flow: 100 is no deviation, 95 is 5 percent too little, and 0 means
    // there is no flow at all.
    double Ratio = 0;
    // On the hand-held, probe 1 and probe 2 of the Dp sensor.
    std::array<double, 3> Temperatures{70.0, -273.15, -273.15};
    // Not owned. It points to another measurement of the same project, which is also in the table
    // in its own right, so the sheet has to avoid listing it twice.
    const CQuickMeas* Next = nullptr;
};

// Gives the tests a project whose measurement table they fill through Add. The sheet's Init takes
// no project, so SetUp makes this one current, and it registers the test class by name because Add
// creates its objects by class name.
class QuickMeasTest : public ReportProjectTest {
protected:
    void SetUp() override
    {
        // The base builds the project first; the table looked up below exists only in an
        // initialised project.
        ReportProjectTest::SetUp();
        CClassFactory::Instance().Register(CTestQuickMeas::StaticClassName(), &CTestQuickMeas::NewObject);
        SetProjectDatabase(&m_Project);
        m_pTable = m_Project.GetTable(QStringLiteral("QUICKMEAS_TAB"));
        ASSERT_TRUE(m_pTable);
    }
    void TearDown() override
    {
        // The current project is a global setting while m_Project is a member of the fixture, so
        // it is cleared here, before the member is destroyed and the setting would dangle.
        SetProjectDatabase(nullptr);
        CClassFactory::Instance().Unregister(CTestQuickMeas::StaticClassName());
        ReportProjectTest::TearDown();
    }
    // Creates a measurement, fills its fields and puts it in the table. The returned pointer is
    // for changing the fields afterwards, not for deleting: tests set Next or the fluid through
    // it, and the next Init of a sheet reads the new values.
    CTestQuickMeas* Add(const char* reference, int type = CQuickMeas::QMDp, double ratio = 0, qint64 when = kQmNov2023)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, CTestQuickMeas::StaticClassName()));
        auto* m = dynamic_cast<CTestQuickMeas*>(ref.MP);
        m->Reference = QLatin1String(reference);
        m->Description = QStringLiteral("Room ") + QLatin1String(reference);
        m->Type = type;
        m->Ratio = ratio;
        m->When = when;
        m_pTable->Insert(ref, true);
        return m;
    }
    // The references of the measurement rows, in order.
    static QStringList References(CSSheetQuickMeas& sheet)
    {
        QStringList refs;
        // GetLastRow is itself a measurement row, hence the inclusive bound. Column 4 holds the
        // reference.
        for (int row = CSSheetQuickMeas::kFirstRow; row <= sheet.GetLastRow(); ++row)
            refs << sheet.GetCellText(4, row);
        return refs;
    }
    static bool Hidden(CSSheetQuickMeas& sheet, int col) { return SSIsColHidden(&sheet, col); }

    // Belongs to m_Project and is valid as long as the project is.
    CTable* m_pTable = nullptr;
};

// A sheet created as the view and the export create theirs.
struct SCreatedSheet {
    SCreatedSheet() { EXPECT_EQ(sheet.Create(0, QRect(0, 0, 900, 400), &host, 1022), 1); }
    // Must stay declared before the sheet. Members are destroyed in reverse order, so the sheet
    // goes first; the other way round the parent widget would try to delete a child that is a
    // member and not on the heap.
    QWidget host;
    CSSheetQuickMeas sheet;
};
} // namespace

TV_IMPLEMENT_CLASS(CTestQuickMeas)

TEST_F(QuickMeasTest, AChainIsListedWholeItsLaterRowLinkedToTheRowAbove)
{
    CTestQuickMeas* first = Add("Q1");
    CTestQuickMeas* second = Add("Q2");
    // Linked after both are in the table, so Q2 can be reached in two ways: through Q1 and as an
    // entry of its own.
    first->Next = second;
    Add("Q3");
    SCreatedSheet s;
    ASSERT_TRUE(s.sheet.Init(false, false));
    // The second is listed with its chain, not again on its own.
    EXPECT_EQ(References(s.sheet), (QStringList{QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3")}));
    // The measurements start at row 8, so Q1 and Q2 fill rows 8 and 9 and carry the link picture
    // in column 2. Q3 in row 10 has no chain and no picture.
    EXPECT_TRUE(s.sheet.IsPictureCell(2, 8));
    EXPECT_FALSE(s.sheet.IsPictureCell(2, 10));
    int anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
    // Asked about the lower cell, row 9, the span must answer with its anchor in row 8, one column
    // wide and two rows high.
    SSGetCellSpan(&s.sheet, 2, 9, &anchorCol, &anchorRow, &cols, &rows);
    EXPECT_EQ((std::array{anchorCol, anchorRow, cols, rows}), (std::array{2, 8, 1, 2})) << "the link spans both rows";
    EXPECT_EQ(s.sheet.GetCellText(3, 8), QStringLiteral("14/11/23 22:13:20"));
    // The title counts measurements and not chains: the chain of two and the single one make 3.
    EXPECT_EQ(s.sheet.GetCellText(2, 3), QStringLiteral("3 Quick Measurements"));
}

TEST_F(QuickMeasTest, OneSharedFluidHidesTheFluidColumnAndNamesItUnderCircuit)
{
    Add("Q1", CQuickMeas::QMFlow, 100);
    CTestQuickMeas* other = Add("Q2", CQuickMeas::QMFlow, 100);
    QString one, two;
    // Taken while both fluids still have their default content, so the two texts hold for Q1 as
    // well, whose fluid is not changed later.
    other->Fluid.BuildWaterStrings(one, two);
    SCreatedSheet s;
    ASSERT_TRUE(s.sheet.Init(false, false));
    EXPECT_TRUE(Hidden(s.sheet, 7));
    EXPECT_EQ(s.sheet.GetCellText(7, 4), QStringLiteral("Circuit\n") + one + QStringLiteral("; ") + two);

    // One differing fluid is enough to bring the column back. The refill must also take the fluid
    // out of the Circuit heading, and row 8 then shows the unchanged fluid of Q1, its two texts
    // joined by a space instead of a semicolon.
    other->Fluid.SetTemp(40);
    ASSERT_TRUE(s.sheet.Init(false, false));
    EXPECT_FALSE(Hidden(s.sheet, 7));
    EXPECT_EQ(s.sheet.GetCellText(7, 4), QStringLiteral("Circuit"));
    EXPECT_EQ(s.sheet.GetCellText(7, 8), one + u' ' + two);
}

TEST_F(QuickMeasTest, FlowRatiosGiveTheFlowHeadingItsDeviationRange)
{
    Add("Q1", CQuickMeas::QMFlow, 95);
    Add("Q2", CQuickMeas::QMPower, 110);
    Add("Q3", CQuickMeas::QMFlow | CQuickMeas::QMTemp, 150); // not exactly flow: not counted
    SCreatedSheet s;
    ASSERT_TRUE(s.sheet.Init(false, false));
    // The range runs from 95 - 100 = -5 to 110 - 100 = 10. Were the combined type of Q3 counted,
    // the upper end would be 50.
    EXPECT_EQ(s.sheet.GetCellText(15, 4), QStringLiteral("Flow\r\n-5.0% / 10.0%"));
    // The deviation column of a row gives the same difference as a plain number, without percent
    // sign or trailing decimal.
    EXPECT_EQ(s.sheet.GetCellText(18, 8), QStringLiteral("-5"));
    EXPECT_EQ(s.sheet.GetCellText(18, 9), QStringLiteral("10"));
}

TEST(FlowDeviationRangeTest, NumbersAreCutToOneDecimalOrNoneAndZeroHasNoSign)
{
    // Cut, not rounded: 112.39 gives 12.39 and shows 12.3, where rounding would show 12.4, and
    // 350.9 gives 250.9 and shows 250. Equal ends show one number, but 99.96 and 100.04 differ and
    // so show two, although both are cut to 0, the first without its minus sign.
    const struct {
        double low, high;
        const char* text;
    } cases[] = {
        {95, 110, "-5.0% / 10.0%"}, {95, 95, "-5.0%"},      {99.96, 100.04, "0% / 0%"},
        {87.66, 112.39, "-12.3% / 12.3%"}, {350.9, 350.9, "250%"}, {-50, 100, "-150% / 0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlowDeviationRangeText(c.low, c.high), QLatin1String(c.text)) << c.low << " " << c.high;
}

TEST_F(QuickMeasTest, TheFramesDateRangeDropsEarlierMeasurementsWithTheRestOfTheirChain)
{
    CTestQuickMeas* early = Add("Early", CQuickMeas::QMDp, 0, kQmNov2023 - 10 * kQmDay);
    CTestQuickMeas* follow = Add("Follow", CQuickMeas::QMDp, 0, kQmNov2023);
    // Follow lies inside the period set below, but it is reached through Early, which does not. It
    // must go with its chain and not reappear as a row of its own.
    early->Next = follow;
    Add("Late", CQuickMeas::QMDp, 0, kQmNov2023);
    // Turns seconds since 1970 into a day number in which 1 January 1970 is 25569. For kQmNov2023
    // that is 25569 + 19675.93 = 45244.93.
    const auto days = [](qint64 seconds) { return 25569.0 + double(seconds) / 86400.0; };
    RegisterMeasurementDateRanges({}, [&](CTable*, SMeasurementDate& earliest, SMeasurementDate& latest) {
        earliest = {days(kQmNov2023 - 10 * kQmDay), true};
        latest = {days(kQmNov2023), true};
        return true;
    });
    {
        CMainFrame frame;
        // Takes the ends from the callback registered above, so the registration has to come
        // first. The period then spans all the measurements, and the first fill lists three.
        ASSERT_TRUE(frame.InitMeasurementDateRange());
        SCreatedSheet s;
        ASSERT_TRUE(s.sheet.Init(false, false));
        EXPECT_EQ(References(s.sheet).size(), 3);
        // One day either side of the later date leaves out the measurement made ten days earlier.
        // The same sheet is filled again, so a refill must follow the frame's current period.
        frame.SetMeasurementPeriod({days(kQmNov2023 - kQmDay), true}, {days(kQmNov2023 + kQmDay), true});
        ASSERT_TRUE(s.sheet.Init(false, false));
        EXPECT_EQ(References(s.sheet), QStringList{QStringLiteral("Late")});
    }
    // The callback refers to local variables of this test, so it must be gone from the registry
    // before they are.
    RegisterMeasurementDateRanges({}, {});
}

// The print window offers the measurements the sheet prints: all of them while the frame has no
// measurement dates, those of the ribbon's period once it has.
TEST_F(QuickMeasTest, ThePrintWindowListsTheMeasurementsOfTheSheetsPeriod)
{
    RegisterQuickMeasView();
    // The window names a measurement that is no module by its ID.
    std::map<QString, QString> byReference;
    // Maps each reference to its object ID, because the sheet shows references while the window's
    // tree shows IDs; the two lists can be compared only after this translation.
    for (const auto& [reference, when] : {std::pair{"Early", kQmNov2023 - 10 * kQmDay}, std::pair{"Inside", kQmNov2023}})
        byReference[QLatin1String(reference)] = Add(reference, CQuickMeas::QMDp, 0, when)->GetIDPtr().ID;
    const auto days = [](qint64 seconds) { return 25569.0 + double(seconds) / 86400.0; };
    // Opens the window's data without showing it and reads the first column of the top-level
    // items. The dialog is deleted by hand before the frame, its parent, goes out of scope.
    const auto listed = [](CMainFrame& frame) {
        auto* dialog = new CDlgPrint(&frame);
        QStringList names;
        EXPECT_TRUE(dialog->OnInitDialog());
        EXPECT_EQ(dialog->GetOutput(), int(CDlgPrint::OutputQuickMeas));
        for (int i = 0; i < dialog->GetTree()->topLevelItemCount(); ++i)
            names << dialog->GetTree()->topLevelItem(i)->text(0);
        delete dialog;
        return names;
    };
    for (const bool dates : {false, true}) {
        RegisterMeasurementDateRanges({}, [&](CTable*, SMeasurementDate& earliest, SMeasurementDate& latest) {
            earliest = {days(kQmNov2023 - 10 * kQmDay), true};
            latest = {days(kQmNov2023), true};
            // Returning false says there are no dates, even though both ends were filled in. The
            // frame then reports no range, and the period set below must not filter anything.
            return dates;
        });
        CMainFrame frame;
        EXPECT_EQ(frame.InitMeasurementDateRange(), dates);
        frame.SetMeasurementPeriod({days(kQmNov2023 - kQmDay), true}, {days(kQmNov2023 + kQmDay), true});
        SCreatedSheet s;
        ASSERT_TRUE(s.sheet.Init(false, false));
        QStringList printed;
        for (const QString& reference : References(s.sheet))
            printed << byReference[reference];
        // Without dates both measurements are printed; with dates only "Inside" falls within one
        // day of kQmNov2023.
        EXPECT_EQ(printed.size(), dates ? 1 : 2);
        QStringList shown = listed(frame);
        // Sorted on both sides because the test is about which measurements are offered, not about
        // their order.
        shown.sort();
        printed.sort();
        EXPECT_EQ(shown, printed) << dates;
    }
    RegisterMeasurementDateRanges({}, {});
    // Undoes what RegisterQuickMeasView set up, so that later tests in the same process start
    // without this view.
    RegisterQuickMeasurementTime(nullptr);
    RegisterRightView(CRViewQuickMeas::kRightViewIndex, {});
}

TEST_F(QuickMeasTest, TheValveCoefficientUnitNamesTheKvOrCvColumns)
{
    Add("Q1", CQuickMeas::QMFlow, 100);
    CUnitDatabase& units = CreateUnitDB();
    // The unit database outlives the test, so the default unit is remembered here and put back at
    // the end; otherwise later tests would see Cv headings.
    const int previous = units.GetDefaultUnitIndex(PHYS_VALVCOEFF);
    for (const auto& [unit, kv, signal] : {std::tuple{0, "Kv", "Kv signal"}, {1, "Cv", "Cv signal"}}) {
        units.SetDefaultUnitIndex(PHYS_VALVCOEFF, unit);
        SCreatedSheet s;
        ASSERT_TRUE(s.sheet.Init(false, true));
        EXPECT_EQ(s.sheet.GetCellText(10, 6), QLatin1String(kv));
        EXPECT_EQ(s.sheet.GetCellText(11, 6), QLatin1String(signal));
    }
    units.SetDefaultUnitIndex(PHYS_VALVCOEFF, previous);
}

TEST_F(QuickMeasTest, PrintingShowsEveryNonEmptyColumnAndHidesTheEmptyOnes)
{
    Add("Q1", CQuickMeas::QMFlow, 100);
    SCreatedSheet s;
    ASSERT_TRUE(s.sheet.Init(false, false));
    // The view starts with Information and Circuit collapsed.
    EXPECT_TRUE(Hidden(s.sheet, 5));
    EXPECT_TRUE(Hidden(s.sheet, 10));
    // The second argument chooses printing. Columns 5 and 10, hidden a moment ago in their
    // collapsed groups, must now be visible on the same sheet.
    ASSERT_TRUE(s.sheet.Init(false, true));
    for (int col : {3, 4, 5, 8, 9, 10, 11, 13, 15, 16, 17, 18, 20})
        EXPECT_FALSE(Hidden(s.sheet, col)) << col;
    // Empty: the fluid (shared), the two probes of the Dp sensor, the difference and the power.
    for (int col : {1, 7, 21, 22, 23, 25})
        EXPECT_TRUE(Hidden(s.sheet, col)) << col;
    // A group counts as hidden when none of its columns has content. Power has none, while the
    // temperature group keeps column 20 with the 70 degrees of the hand-held, although both probe
    // columns are empty.
    EXPECT_TRUE(s.sheet.IsGroupHidden(CSSheetQuickMeas::GroupPower));
    EXPECT_FALSE(s.sheet.IsGroupHidden(CSSheetQuickMeas::GroupTemperature));
    // A hidden column must also have no width, so that it takes no room on the page.
    EXPECT_EQ(s.sheet.GetColWidth(25), 0);
}

// Each temperature column shows the probe its heading names and stays empty when that probe
// measured nothing.
TEST_F(QuickMeasTest, EachTemperatureColumnShowsTheProbeItsHeadingNames)
{
    constexpr double kNone = -273.15;
    // The cases leave out different probes so that a value sliding into a neighbouring column is
    // caught: with just 55 on probe 2, it has to stand in the third column and the first two must
    // be blank.
    const struct {
        std::array<double, 3> measured; // hand-held, Dp sensor probe 1, Dp sensor probe 2
        const char *onHH, *probe1, *probe2;
    } cases[] = {
        {{kNone, 70.0, 55.0}, "", "70", "55"},
        {{40.0, kNone, kNone}, "40", "", ""},
        {{40.0, 70.0, kNone}, "40", "70", ""},
        {{kNone, kNone, 55.0}, "", "", "55"},
    };
    CTestQuickMeas* m = Add("Q1", CQuickMeas::QMDp | CQuickMeas::QMTemp);
    for (const auto& c : cases) {
        m->Temperatures = c.measured;
        SCreatedSheet s;
        ASSERT_TRUE(s.sheet.Init(false, true));
        // The headings are checked in each round, since they have to stay the same even where the
        // column below is empty.
        EXPECT_EQ(s.sheet.GetCellText(20, 6), QStringLiteral("Temp. on HH"));
        EXPECT_EQ(s.sheet.GetCellText(21, 6), QStringLiteral("Temp. 1 on DPS"));
        EXPECT_EQ(s.sheet.GetCellText(22, 6), QStringLiteral("Temp. 2 on DPS"));
        const QStringList shown{s.sheet.GetCellText(20, 8), s.sheet.GetCellText(21, 8), s.sheet.GetCellText(22, 8)};
        EXPECT_EQ(shown, (QStringList{QLatin1String(c.onHH), QLatin1String(c.probe1), QLatin1String(c.probe2)}))
            << c.measured[0] << " " << c.measured[1] << " " << c.measured[2];
    }
}

TEST_F(QuickMeasTest, NoMeasurementShowsTheViewsMessageInPlaceOfTheSheet)
{
    CRViewQuickMeas view;
    view.resize(900, 400);
    view.Redraw();
    EXPECT_FALSE(view.Sheet()->HasContent());
    EXPECT_FALSE(view.Sheet()->isVisible());
    QImage shot(view.viewport()->size(), QImage::Format_RGB32);
    view.viewport()->render(&shot);
    // The message is drawn by the view itself, as the sheet is hidden. Its presence is judged by
    // more than 100 non-white pixels in the top 80 rows, without reading the text.
    EXPECT_GT(InkIn(shot, QRect(0, 0, 900, 80)), 100) << "the title band with 23082";
}

// As a new user: the view shows the rows with Information and Circuit collapsed; Circuit expanded
// stays expanded after a refresh; the export writes every non-empty column of the same rows.
TEST_F(QuickMeasTest, TheViewKeepsExpandedGroupsAndExportsEveryNonEmptyColumn)
{
    CTestQuickMeas* first = Add("Q1", CQuickMeas::QMFlow, 95);
    first->Next = Add("Q2", CQuickMeas::QMFlow, 110);
    CRViewQuickMeas view;
    view.resize(1200, 500);
    view.show();
    view.Redraw();
    // The reference is kept across the Redraw calls below, which refill this sheet and do not
    // replace it.
    CSSheetQuickMeas& sheet = *view.Sheet();
    ASSERT_TRUE(sheet.HasContent());
    EXPECT_EQ(References(sheet), (QStringList{QStringLiteral("Q1"), QStringLiteral("Q2")}));
    EXPECT_TRUE(Hidden(sheet, 10));
    // Does what a press on the heading's Circuit button does. The width is checked as well as the
    // hidden flag, because a column shown with width 0 would still be invisible.
    sheet.OnButtonClick(CSSheetQuickMeas::kCircuitButton, CSSheetQuickMeas::kButtonRow);
    EXPECT_FALSE(Hidden(sheet, 10));
    EXPECT_GT(sheet.GetColWidth(10), 0);
    view.Redraw();
    EXPECT_FALSE(Hidden(sheet, 10)) << "expanded across refills";
    EXPECT_GT(sheet.GetColWidth(10), 0);
    // Expanding Circuit must leave the Information group collapsed.
    EXPECT_TRUE(Hidden(sheet, 5));

    IGridWorkbookWriter* previous = GridXlsxWriter();
    CGridWorkbookWriter writer;
    // The registry holds a plain pointer to this local writer, so the previous one is put back
    // before the test ends.
    GridRegisterXlsxWriter(&writer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quick.xlsx"));
    EXPECT_TRUE(view.ExportWorkbookTo(path));
    QProcess python;
    // An independent reader opens the workbook and prints its non-empty rows, cells separated by a
    // bar, so the check does not lean on the writer's own idea of the format.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import openpyxl, sys\n"
                                                       "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                                       "for row in ws.iter_rows(values_only=True):\n"
                                                       "    if any(v is not None for v in row): print('|'.join('' if v is None else str(v) for v in row))\n"),
                  path});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // At least a heading and the two measurements. If the script fails, its output is empty and
    // its error text is shown here.
    ASSERT_GE(lines.size(), 3) << python.readAllStandardError().constData();
    const QString all = lines.join(u'\n');
    for (const char* text : {"Description", "Kv", "Room Q1", "Room Q2", "BVT 20", "Flow deviation"})
        EXPECT_TRUE(all.contains(QLatin1String(text))) << text << "\n" << all.toStdString();
    // The later measurement of the chain ends the sheet; nothing is written below the last row.
    EXPECT_TRUE(lines.last().contains(QStringLiteral("Q2")));

    // A file that cannot be written is said, naming it; nothing else is touched.
    m_Services.Asked.clear();
    // The folder "missing" does not exist, so the file cannot be created. The export must answer
    // false and show exactly one message box, which is why the recorded list was cleared first.
    EXPECT_FALSE(view.ExportWorkbookTo(dir.filePath(QStringLiteral("missing/quick.xlsx"))));
    EXPECT_EQ(m_Services.Asked, std::vector<int>{23845});
    GridRegisterXlsxWriter(previous);
}

TEST_F(QuickMeasTest, PrintingTheChosenMeasurementsListsAndCountsOnlyThem)
{
    Add("Q1");
    const CTestQuickMeas* chosen = Add("Q2");
    Add("Q3");
    SCreatedSheet s;
    const std::vector<const CQuickMeas*> list{chosen};
    ASSERT_TRUE(s.sheet.Init(false, true, &list));
    EXPECT_EQ(References(s.sheet), QStringList{QStringLiteral("Q2")});
    // The count in the title follows the chosen list and not the three measurements in the table.
    EXPECT_EQ(s.sheet.GetCellText(2, 3), QStringLiteral("1 Quick Measurements"));
    EXPECT_TRUE(SSIsColHidden(&s.sheet, 1));
    // The view's fill takes them all whatever the list.
    ASSERT_TRUE(s.sheet.Init(false, false, &list));
    // The list has effect only when printing; with the second argument false the same list is
    // passed and ignored.
    EXPECT_EQ(References(s.sheet).size(), 3);
}

TEST_F(QuickMeasTest, TheProjectTabsExportGetsTheFilledSheetFromTheReportsLibrary)
{
    Add("Q1", CQuickMeas::QMFlow, 100);
    // The registered exports are global, so the previous ones are kept and restored at the end of
    // the test.
    IReportExports* previous = GetReportExports();
    RegisterReportExportsLibrary();
    IReportExports* exports = GetReportExports();
    ASSERT_NE(exports, nullptr);
    QWidget host; // outlives the sheet, as the main window does
    // The sheet comes as the general type and without a window. It has to be created on a parent
    // before InitQuickMeas fills it; the empty rectangle will do, since nothing is shown.
    std::unique_ptr<CSSheet> sheet = exports->NewQuickMeasSheet();
    auto* quick = dynamic_cast<CSSheetQuickMeas*>(sheet.get());
    ASSERT_NE(quick, nullptr);
    ASSERT_EQ(sheet->Create(0, QRect(), &host, kExportGridId), 1);
    exports->InitQuickMeas(*sheet);
    EXPECT_EQ(References(*quick), QStringList{QStringLiteral("Q1")});
    EXPECT_FALSE(Hidden(*quick, 5)) << "an export has no collapsed group";
    RegisterReportExports(previous);
}
