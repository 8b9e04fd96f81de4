// The project overview views: general information, network summary and logged-data summary, on
// the real views and sheets over a fixture project.
#include "reports_support.h"

#include "app/dlgwizcircuit.h"
#include "app/rviewinfo.h"
#include "core/units.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "network/registernetwork.h"
#include "platform/ui/gridpaint.h"
#include "reports/views/loginfo.h"
#include "reports/views/reportsheets.h"
#include "reports/hub/rviewsselhub.h"
#include "reports/views/rviewlogdata.h"
#include "reports/views/rviewquickmeas.h"
#include "reports/views/rviewsheets.h"

#include <QApplication>
#include <QTextBrowser>

#include <functional>
#include <memory>

namespace {
// The views take no project argument, so the fixture makes its own project the current one for the
// length of each test. m_pPiping points into that project and is the root under which the tests
// hang their modules.
class OverviewTest : public ReportProjectTest {
protected:
    void SetUp() override
    {
        // The network classes must be registered by name before Add can ask the project to create
        // a CDS_HydroMod.
        RegisterNetworkClasses();
        ReportProjectTest::SetUp();
        SetProjectDatabase(&m_Project);
        m_pPiping = m_Project.GetTable(QStringLiteral("PIPING_TAB"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null piping table.
        ASSERT_TRUE(m_pPiping);
    }
    // The current project is withdrawn here because m_Project is destroyed only after TearDown,
    // and the global pointer would outlive it.
    void TearDown() override { SetProjectDatabase(nullptr); }

    // Creates a node under parent, fills it and returns a pointer for further nesting. The flow q
    // is in m3/s, which is why callers divide a value in m3/h by 3600.
    CDS_HydroMod* Add(CTable* parent, const char* name, int pos, bool module, double q, const char* description = "")
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HydroMod"), QString()));
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        parent->Insert(ref, true);
        // The piping table is no CDS_HydroMod, so the cast gives null for a top-level node and its
        // level becomes 0. A node inside A gets 1, one inside B gets 2.
        auto* up = dynamic_cast<CDS_HydroMod*>(parent);
        hm->SetLevel(up ? up->GetLevel() + 1 : 0);
        hm->SetPos(pos);
        hm->SetHMName(QLatin1String(name));
        hm->SetDescription(QLatin1String(description));
        hm->SetModule(module);
        hm->SetQ(q);
        return hm;
    }
    // Three modules, one of them inside another, and terminal circuits.
    void MakeNetwork()
    {
        // Five nodes, three of them modules: counting every node would give 5 and counting only
        // the top level would give 2, so the expected 3 rules out both mistakes.
        CDS_HydroMod* a = Add(m_pPiping, "A", 2, true, 1.0 / 3600, "Boiler room");
        Add(m_pPiping, "T", 1, false, 0.2 / 3600);
        // The flow has more decimals than the summary prints, so its row must show the rounded
        // 1.23.
        CDS_HydroMod* b = Add(a, "B", 1, true, 1.23456 / 3600);
        Add(b, "B.1", 1, false, 0.1 / 3600);
        Add(m_pPiping, "C", 3, true, 2.0 / 3600);
    }
    // The column comes first and the row second, as in GetCellText.
    static QString Cell(CSSheet& sheet, int col, int row) { return sheet.GetCellText(col, row); }

    CTable* m_pPiping = nullptr;
};

// A logging of a fixture: its points a given number of seconds apart from the first.
class CFixtureLog : public CLog {
public:
    // The seconds are offsets from the fixed start in GetSampleTime, so a list ending in 3725
    // makes a logging that lasts 3725 seconds.
    CFixtureLog(int mode, std::vector<int> seconds) : m_iMode(mode), m_Seconds(std::move(seconds)) {}
    QString GetName() const override { return QStringLiteral("Log 1"); }
    QString GetPlantName() const override { return QStringLiteral("Plant"); }
    QString GetModuleName() const override { return QStringLiteral("*A"); }
    int GetValveIndex() const override { return 3; }
    int GetMode() const override { return m_iMode; }
    int GetCount() const override { return int(m_Seconds.size()); }
    bool GetSampleTime(int i, qint64& t) const override
    {
        // The range check comes before the cast to size_t, which would turn a negative index into
        // a huge one. When it fails, t keeps its old value.
        if (i < 0 || i >= GetCount())
            return false;
        // The start is a local time turned into epoch seconds. Offset 3725 gives 06:08:12 on the
        // same day, one hour, two minutes and five seconds later.
        t = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)).addSecs(m_Seconds[size_t(i)]).toSecsSinceEpoch();
        return true;
    }

private:
    int m_iMode;
    std::vector<int> m_Seconds;
};
} // namespace

// Days, hours and minutes are left out when they are zero, while seconds are written even as 00.
// 90061 is 86400 + 3600 + 60 + 1 and so shows all four parts; 86400 shows only the day and 00sec.
TEST(LogDurationTest, EachPartOnlyWhenItAddsSomethingAndSecondsAlways)
{
    ReportServices services;
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {
        {3725, "01hr. 02min. 05sec."}, {86400, "1days 00sec."}, {59, "59sec."}, {0, "00sec."},
        {90061, "1days 01hr. 01min. 01sec."}, {3600, "01hr. 00sec."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogDurationText(c.seconds), QLatin1String(c.text)) << c.seconds;
    EXPECT_EQ(LogModeText(4), QStringLiteral("Flow / Temperature"));
    EXPECT_EQ(LogModeText(3), QStringLiteral("Diff. pressure / Temperature"));
    // A mode that has no text gives an empty string.
    EXPECT_EQ(LogModeText(7), QString());
}

TEST_F(OverviewTest, GeneralInformationCountsModulesAtEveryDepthAndOnlyRecords)
{
    MakeNetwork();
    SetProjectName(QStringLiteral("Site A"));
    EXPECT_EQ(CSSheetGen::CountModules(), 3);
    EXPECT_EQ(CSSheetGen::CountLoggedData(), 0); // the temporary logging table is no record
    EXPECT_EQ(CSSheetGen::CountQuickMeasurements(), 0);
    CRViewGen view;
    // The view is never shown in this test, so Redraw and GetSheet alone must yield a filled
    // sheet.
    view.resize(800, 600);
    view.Redraw();
    CSSheet& sheet = *view.GetSheet();
    EXPECT_EQ(Cell(sheet, 2, 2), QStringLiteral("Site A"));
    EXPECT_EQ(Cell(sheet, 2, 4), QStringLiteral("Hydraulic Network"));
    EXPECT_EQ(Cell(sheet, 2, 6), QStringLiteral("Number of modules : 3"));
    EXPECT_EQ(Cell(sheet, 2, 10), QStringLiteral("Number of logged data : 0"));
    EXPECT_EQ(Cell(sheet, 2, 14), QStringLiteral("Number of quick measurements : 0"));
}

// The sheet views, the hub view and the information view make their grids (or browser) at
// their first show, not with the view; shown, the general sheet is filled and the empty
// summaries say so.
TEST_F(OverviewTest, EachViewMakesItsSheetAtItsFirstShow)
{
    MakeNetwork();
    // The last member tells whether the sheet is visible after the first show. The two summaries
    // marked false have nothing to list in this project, so their sheet is made but stays hidden
    // behind the message.
    const struct {
        const char* name;
        std::function<QWidget*()> make;
        bool sheetShown;
    } cases[] = {
        {"general", [] { return new CRViewGen; }, true},
        {"network summary", [] { return new CRViewHMSumm; }, true},
        {"logged-data summary", [] { return new CRViewLDSumm; }, false},
        {"quick measurements", [] { return new CRViewQuickMeas; }, false},
        {"logged-data list", [] { return new CRViewLogData; }, true},
        {"hub selection", [] { return new CRViewSSelHub; }, true},
    };
    for (const auto& c : cases) {
        // The view is released at the end of each pass, so each case starts without widgets left
        // from the one before.
        std::unique_ptr<QWidget> view(c.make());
        view->resize(1000, 600);
        // Neither the constructor nor the resize may have made the sheet yet.
        EXPECT_EQ(view->findChild<CSSheet*>(), nullptr) << c.name;
        view->show();
        QApplication::processEvents();
        CSSheet* sheet = view->findChild<CSSheet*>();
        ASSERT_NE(sheet, nullptr) << c.name;
        EXPECT_TRUE(sheet->IsCreated()) << c.name;
        EXPECT_EQ(sheet->isVisible(), c.sheetShown) << c.name;
    }
    CRViewGen general;
    general.resize(1000, 600);
    general.show();
    QApplication::processEvents();
    EXPECT_EQ(Cell(*general.GetSheet(), 2, 6), QStringLiteral("Number of modules : 3"));
    // The sheet must cover the viewport exactly, starting at its top left corner.
    EXPECT_EQ(general.GetSheet()->geometry(), QRect(QPoint(0, 0), general.viewport()->size()));
    CRViewInfo info;
    // The child is looked up with findChild rather than GetBrowser, because GetBrowser also works
    // on a view that was never shown and would spoil the check that nothing exists yet.
    EXPECT_EQ(info.findChild<QTextBrowser*>(), nullptr);
    info.show();
    EXPECT_NE(info.findChild<QTextBrowser*>(), nullptr);
    EXPECT_EQ(info.findChild<QTextBrowser*>(), info.GetBrowser());
}

// A project without modules: the network summary says so in a band that wraps its message
// inside a view narrower than the message, rather than running past the view's edge.
TEST_F(OverviewTest, TheEmptyNetworkSummaryWrapsItsMessageInsideANarrowView)
{
    // Measures the height of the band in pixel rows for a given view width. It walks down the
    // single column x = 5 and counts the pixels in the band's orange; 0 means that no band was
    // drawn.
    const auto bandRows = [](int width) {
        CRViewHMSumm view;
        view.resize(width, 400);
        view.show();
        QApplication::processEvents();
        const QImage shown = view.viewport()->grab().toImage();
        int rows = 0;
        for (int y = 0; y < shown.height(); ++y)
            rows += shown.pixelColor(5, y) == QColor(220, 115, 0);
        return rows;
    };
    const int wide = bandRows(1400);
    // Without this stop a missing band would pass the next check, as 2 * 0 - 2 is below zero.
    ASSERT_GT(wide, 0) << "no band";
    // A second line of text must about double the height, with two pixels of slack: a band of 20
    // rows in the wide view needs at least 38 in the narrow one.
    EXPECT_GE(bandRows(420), 2 * wide - 2) << "the message in two lines at least";
}

TEST_F(OverviewTest, NetworkSummaryListsModulesInTreeOrderWithTheirParentsAndFlows)
{
    MakeNetwork();
    // The summary writes in the user's flow unit: m3/h here.
    CUnitDatabase& units = CreateUnitDB();
    // The default unit is shared state that outlives this test, so the old index is kept and put
    // back at the end.
    const int oldUnit = units.GetDefaultUnitIndex(PHYS_FLOW);
    // The unit is found by name, so the test does not depend on its index. If no unit has the
    // name, the loop changes nothing and the assertion below stops the test.
    for (int i = 0; i < units.GetUnitCount(PHYS_FLOW); ++i)
        if (units.GetUnit(PHYS_FLOW, i).GetName() == QStringLiteral("m3/h"))
            units.SetDefaultUnitIndex(PHYS_FLOW, i);
    ASSERT_EQ(units.GetDefaultUnitName(PHYS_FLOW), QStringLiteral("m3/h"));
    CRViewHMSumm view;
    view.resize(1000, 600);
    view.Redraw();
    CSSheetHMSumm& sheet = *view.Sheet();
    ASSERT_TRUE(sheet.HasContent());
    // The columns are name, description, parent module, number of valves and flow. A dash stands
    // for an empty description or for no parent module. B follows its parent A and precedes C, and
    // the circuits T and B.1 get no row.
    const QStringList expected[] = {
        {QStringLiteral("A"), QStringLiteral("Boiler room"), QStringLiteral("-"), QStringLiteral("0"), QStringLiteral("1.00")},
        {QStringLiteral("B"), QStringLiteral("-"), QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("1.23")},
        {QStringLiteral("C"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("0"), QStringLiteral("2.00")},
    };
    // Row 5 holds the unit above the flow column; the modules start in row 6.
    EXPECT_EQ(Cell(sheet, 6, 5), CreateUnitDB().GetDefaultUnitName(PHYS_FLOW));
    for (int i = 0; i < 3; ++i) {
        QStringList row;
        for (int col = 2; col <= 6; ++col)
            row.append(Cell(sheet, col, 6 + i));
        EXPECT_EQ(row, expected[i]) << i;
    }
    // The background alternates by row and not by depth: B in row 7 is grey because it is the
    // second row, not because it lies inside A.
    EXPECT_EQ(sheet.GetBackColor(2, 6), 0xFFFFFF);
    EXPECT_EQ(sheet.GetBackColor(2, 7), 0xF0F0F0);
    EXPECT_EQ(sheet.GetBackColor(2, 8), 0xFFFFFF);
    // Three modules from row 6 on end at row 8, so there is neither a row for a circuit nor an
    // empty one at the end.
    EXPECT_EQ(SSGetMaxRows(&sheet), 8);
    units.SetDefaultUnitIndex(PHYS_FLOW, oldUnit);
}

// The summary is as wide as what its view shows of it: a view narrower than the 900 pixels the
// columns were once laid out for shows every column without a sideways bar, a long module name
// takes what it needs and the other columns share the rest in proportion to their table widths,
// never below them; the margin keeps its width.
TEST_F(OverviewTest, ColumnsFitTheViewsWidthInProportionWithoutCuttingATextOrGoingBelowTheirTableWidths)
{
    MakeNetwork();
    // The fourth module comes after A, B and C and so lands in row 9, the row checked for cut text
    // below.
    Add(m_pPiping, "Assembly hall air heater coil circuits 1", 4, true, 0.5 / 3600);
    CRViewHMSumm view;
    view.show();
    // One width lies below the 900 pixels of the old layout and one above, so both shrinking and
    // growing are covered.
    for (const int width : {760, 1200}) {
        SCOPED_TRACE(width);
        // The difference between view and viewport is added, so that the area inside the frame,
        // and not the whole view, gets the width under test.
        view.resize(width + (view.width() - view.viewport()->width()), 400);
        // Pending resize and layout events must be handled before Redraw, or the columns would be
        // fitted to the former width.
        QCoreApplication::processEvents();
        view.Redraw();
        QCoreApplication::processEvents();
        CSSheetHMSumm& sheet = *view.Sheet();
        QRect client;
        ASSERT_TRUE(SSGetClientRect(&sheet, &client));
        const int shown = int(sheet.GetSheetSizeInPixels(false).Width());
        // The sheet may fall short of the client area by at most five pixels but must not exceed
        // it, which would bring up the sideways bar.
        EXPECT_LE(shown, client.width());
        EXPECT_GE(shown, client.width() - 5) << "the sheet leaves the view's room unused";
        EXPECT_FALSE(SSIsHorizontalScrollBarVisible(&sheet));
        EXPECT_NEAR(sheet.GetColWidth(1), 2, 0.01);
        // The least widths of columns 2 to 6, in the unit GetColWidth returns; the index is
        // therefore col - 2. The 0.2 allows for rounding to whole pixels.
        const double tables[] = {20, 32, 20, 10, 10};
        for (int col = 2; col <= 6; ++col)
            EXPECT_GE(sheet.GetColWidth(col), tables[col - 2] - 0.2) << col;
        // The name column needs more than its share; the others keep their proportions.
        int name = 0;
        ASSERT_TRUE(SSGetColWidthInPixels(&sheet, 2, &name));
        EXPECT_GT(name, GridColumnNeededWidth(sheet.Sheet(), 2, 1, SSGetMaxRows(&sheet)));
        // Columns 3 and 4 share the remaining room in the ratio of their table widths, 32 to 20,
        // so the quotient stays near 1.6 at both view widths.
        EXPECT_NEAR(sheet.GetColWidth(3) / sheet.GetColWidth(4), 32.0 / 20, 0.05);
        EXPECT_FALSE(sheet.IsCellTextCut(2, 9));
    }

    // A sheet made directly, outside the view's own set-up: Init with true as its second argument
    // must hide the margin column. Being declared after the view, it is destroyed before it.
    CSSheetHMSumm hidden;
    ASSERT_EQ(hidden.Create(0, QRect(0, 0, 600, 300), &view, 1026), 1);
    hidden.Init(nullptr, true);
    EXPECT_TRUE(SSIsColHidden(&hidden, 1));
}

TEST_F(OverviewTest, AnEmptyNetworkShowsItsMessageInPlaceOfTheSheetAndRowsAlternateWhenShown)
{
    CRViewHMSumm view;
    view.resize(900, 300);
    view.show();
    view.Redraw();
    EXPECT_FALSE(view.Sheet()->HasContent());
    EXPECT_FALSE(view.Sheet()->isVisible());
    QImage empty = view.grab().toImage();
    EXPECT_GT(InkIn(empty, QRect(0, 0, 900, 120)), 100); // the orange band with its message

    // The same view goes from empty to filled, so Redraw alone must bring the sheet back in place
    // of the message.
    MakeNetwork();
    view.Redraw();
    EXPECT_TRUE(view.Sheet()->isVisible());
    const QImage shown = view.grab().toImage();
    bool grey = false;
    // Scans one pixel column a third of the way across and stops at the first pixel in the grey of
    // every second row. Text in that column does no harm, since one match is enough.
    for (int y = 0; y < shown.height() && !grey; ++y)
        grey = shown.pixel(shown.width() / 3, y) == qRgb(240, 240, 240);
    EXPECT_TRUE(grey);
}

TEST_F(OverviewTest, LoggedDataSummaryRowsAndAnEmptyTable)
{
    CRViewLDSumm view;
    view.resize(900, 300);
    view.Redraw();
    EXPECT_FALSE(view.Sheet()->HasContent()); // only the temporary logging table
    CSSheetLDSumm& sheet = *view.Sheet();
    // The duration comes from the first and the last point: 3725 seconds give 01hr. 02min. 05sec.,
    // and the point at 60 has no part in it.
    const CFixtureLog log(4, {0, 60, 3725});
    // With no logging to list, the sheet is given its rows and columns by hand before WriteRow is
    // called on rows 5 and 6.
    SSSetMaxRows(&sheet, 6);
    SSSetMaxCols(&sheet, 8);
    EXPECT_EQ(sheet.WriteRow(5, &log), 2);
    // Without a logging WriteRow returns 0.
    EXPECT_EQ(sheet.WriteRow(6, nullptr), 0);
    const QStringList row = {Cell(sheet, 2, 5), Cell(sheet, 3, 5), Cell(sheet, 4, 5), Cell(sheet, 5, 5),
                             Cell(sheet, 6, 5), Cell(sheet, 7, 5), Cell(sheet, 8, 5)};
    EXPECT_EQ(row, (QStringList{QStringLiteral("Log 1"), QStringLiteral("04/03/26 @ 05:06:07"), QStringLiteral("01hr. 02min. 05sec."),
                                QStringLiteral("Plant"), QStringLiteral("*A"), QStringLiteral("3"),
                                QStringLiteral("Flow / Temperature")}));
    // With a single point the first is also the last, so the duration is zero and still prints its
    // seconds. The row written before is overwritten.
    const CFixtureLog single(0, {0});
    sheet.WriteRow(5, &single);
    EXPECT_EQ(Cell(sheet, 4, 5), QStringLiteral("00sec."));
}

TEST(InfoViewTest, WildcardsSameCaseBlindPageAndTheDefault)
{
    QTemporaryDir dir;
    const auto touch = [&](const char* name) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body>page</body></html>");
    };
    touch("x1.htm");
    EXPECT_EQ(CRViewInfo::ResolveWildcards(dir.filePath(QStringLiteral("x??.htm"))), dir.filePath(QStringLiteral("x1.htm")));
    touch("x12.htm");
    // Once both files exist, the longer name that fills both wildcards is chosen.
    EXPECT_EQ(CRViewInfo::ResolveWildcards(dir.filePath(QStringLiteral("x??.htm"))), dir.filePath(QStringLiteral("x12.htm")));
    // Without a match the path comes back unchanged, wildcards included.
    EXPECT_EQ(CRViewInfo::ResolveWildcards(dir.filePath(QStringLiteral("y?.htm"))), dir.filePath(QStringLiteral("y?.htm")));
    EXPECT_TRUE(CRViewInfo::DefaultPage().endsWith(QStringLiteral("/Tarvello/Help/en/Qrs_none.htm")));

    CRViewInfo view;
    // Counts real page loads, because ShowDocument returns true for a page already on display as
    // well.
    int loads = 0;
    QObject::connect(view.GetBrowser(), &QTextBrowser::sourceChanged, [&] { ++loads; });
    touch("A.htm");
    EXPECT_TRUE(view.ShowDocument(dir.filePath(QStringLiteral("A.htm"))));
    EXPECT_TRUE(view.ShowDocument(dir.filePath(QStringLiteral("A.htm"))));
    EXPECT_TRUE(view.ShowDocument(dir.filePath(QStringLiteral("a.htm")))); // the same page
    EXPECT_EQ(loads, 1);
}

// The circuit the wizard prepares is not counted yet: the module above it shows the valves and
// the flow of its circuits without it, and a prepared module has no row; once it is handed over
// (nothing in preparation) it counts.
TEST_F(OverviewTest, NetworkSummaryLeavesOutTheCircuitTheWizardPrepares)
{
    // A holds a submodule with one circuit and, next to it, the pending circuit. Each circuit
    // carries 0.4 m3/h, so A shows 400 l/h without the pending one and 800 with it.
    CDS_HydroMod* a = Add(m_pPiping, "A", 1, true, 0.8 / 3600);
    CDS_HydroMod* sub = Add(a, "A.1", 1, true, 0.4 / 3600);
    CDS_HydroMod* room = Add(sub, "A.1.1", 1, false, 0.4 / 3600);
    CDS_HydroMod* pending = Add(a, "A.2", 2, false, 0.4 / 3600);
    // One valve for each circuit makes the valve column tell how many circuits were counted.
    for (CDS_HydroMod* hm : {room, pending})
        ASSERT_TRUE(hm->CreateBv(eBVprim));
    CUnitDatabase& units = CreateUnitDB();
    const int oldUnit = units.GetDefaultUnitIndex(PHYS_FLOW);
    for (int i = 0; i < units.GetUnitCount(PHYS_FLOW); ++i)
        if (units.GetUnit(PHYS_FLOW, i).GetName() == QStringLiteral("l/h"))
            units.SetDefaultUnitIndex(PHYS_FLOW, i);
    ASSERT_EQ(units.GetDefaultUnitName(PHYS_FLOW), QStringLiteral("l/h"));
    // Builds a new view on each call, so no row can remain from an earlier state. Each row is
    // joined as name, valves and flow, as in A|1|400.
    const auto rows = [&] {
        CRViewHMSumm view;
        view.resize(1000, 600);
        view.Redraw();
        CSSheetHMSumm& sheet = *view.Sheet();
        QStringList out;
        for (int row = 6; row <= SSGetMaxRows(&sheet); ++row)
            out << Cell(sheet, 2, row) + u'|' + Cell(sheet, 5, row) + u'|' + Cell(sheet, 6, row);
        return out;
    };
    SetCircuitInPreparation(pending);
    EXPECT_EQ(rows(), (QStringList{"A|1|400", "A.1|1|400"}));
    // As a module A.2 would qualify for a row of its own, so this checks that preparation hides it
    // in that role too.
    pending->SetModule(true);
    EXPECT_EQ(rows(), (QStringList{"A|1|400", "A.1|1|400"})) << "a prepared module";
    // It becomes a circuit again before it is handed over, so the last check differs from the
    // first only in A's totals. A.1 does not contain it and keeps its values.
    pending->SetModule(false);
    SetCircuitInPreparation(nullptr);
    EXPECT_EQ(rows(), (QStringList{"A|2|800", "A.1|1|400"}));
    units.SetDefaultUnitIndex(PHYS_FLOW, oldUnit);
}
