// The logged-data record as a list: the columns of each logging mode and instrument, the
// information block, the point rows read in order, the widening to 900 pixels and the view.
#include "reports_support.h"

#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "reports/views/rviewlogdata.h"
#include "reports/views/sheetlogdata.h"
#include "ui/ctrlmessages.h"

#include <limits>

namespace {
// A sheet created as the view creates its own.
struct SLogSheet {
    // Create returning 1 is checked inside the constructor, so every test that uses this struct
    // also checks that the sheet was set up.
    SLogSheet() { EXPECT_EQ(sheet.Create(0, QRect(0, 0, 900, 400), &host, 1013), 1); }
    // The host is declared before the sheet. Members are destroyed in reverse order, so the sheet
    // goes first, while the window it was created on still exists.
    QWidget host;
    CSSheetLogData sheet;
};

// Collects the visible columns among the channel columns 5 to 10, in ascending order. QList
// compares element by element, so an expected list must be written in ascending order too.
QList<int> ShownDataColumns(CSSheetLogData& sheet)
{
    QList<int> shown;
    for (int col = 5; col <= 10; ++col)
        if (!SSIsColHidden(&sheet, col))
            shown << col;
    return shown;
}

class LogDataListTest : public ReportProjectTest {};
} // namespace

// The table pairs a mode and an instrument with the columns that must stay visible. OnT1 matters
// only for the newer instrument: mode 2 with instrument 1 shows 9 or 10 by that flag, while
// instrument 0 shows 9 even with the flag off.
TEST_F(LogDataListTest, EachModeAndInstrumentShowsItsChannelColumnsOnly)
{
    const struct {
        int mode, instrument;
        bool onT1;
        QList<int> shown;
    } cases[] = {
        {0, 1, true, {7}},          {1, 0, true, {6}},        {1, 1, true, {6, 7}},
        {2, 1, false, {10}},        {2, 0, false, {9}},       {2, 1, true, {9}},
        {3, 1, false, {7, 10}},     {4, 0, true, {6, 9}},     {4, 1, true, {6, 7, 9}},
        {5, 1, true, {8, 9, 10}},   {6, 1, true, {5, 6, 7, 8, 9, 10}}, {9, 1, true, {5, 6, 7, 8, 9, 10}},
    };
    // One sheet serves all cases, so Init must also show again what the case before had hidden:
    // the first case leaves only column 7, the second needs 6 back.
    SLogSheet s;
    for (const auto& c : cases) {
        CFixtureChartLog log(c.mode, 3, 10);
        log.Instrument = c.instrument;
        log.OnT1 = c.onT1;
        // The channels get values here so that an empty cell in row 12, the first point row, comes
        // from the mode and not from missing samples.
        log.FillAll(1);
        ASSERT_TRUE(s.sheet.Init(&log, false));
        EXPECT_EQ(ShownDataColumns(s.sheet), c.shown) << "mode " << c.mode << " instrument " << c.instrument;
        // The hidden channels' cells stay empty; an unknown mode fills none.
        for (int col = 5; col <= 10; ++col)
            EXPECT_EQ(s.sheet.GetCellText(col, 12).isEmpty(), !c.shown.contains(col) || c.mode == 9) << c.mode << " " << col;
    }
}

TEST_F(LogDataListTest, TheInformationBlockNamesTheLoggingAndItsExtremes)
{
    CFixtureChartLog log(1, 4, 10); // a flow logging of the newer instrument: flow, then Dp
    // Flows are stored in cubic metres per second; dividing by 3600 lets them be written as 0.5 to
    // 2 cubic metres per hour. Four points 10 seconds apart span three intervals, so the ending
    // time is 30 seconds after 05:06:07.
    log.Values[CLog::ChannelFlow] = {0.5 / 3600, 2.0 / 3600, 1.0 / 3600, 1.5 / 3600};
    SLogSheet s;
    ASSERT_TRUE(s.sheet.Init(&log, false));
    QStringList texts;
    for (int row = 2; row <= 8; ++row)
        for (int col = 1; col <= 10; ++col)
            if (!s.sheet.GetCellText(col, row).isEmpty())
                texts << s.sheet.GetCellText(col, row);
    // The joined text serves the failure messages. The checks look for whole cells in the list,
    // wherever in the block they stand.
    const QString block = texts.join(u'|');
    for (const char* text : {"Log 7: Data list", "Plant:", "Plant A", "Module:", "*A.1", "Valve index:", "2", "Valve:", "V12",
                             "Starting time:", "04/03/26 @ 05:06:07", "Ending time:", "04/03/26 @ 05:06:37",
                             "Nbr. of points:", "4", "Dt between points:", "10 sec.", "Logging type:", "Flow"})
        EXPECT_TRUE(texts.contains(QLatin1String(text))) << text << " in " << block.toStdString();
    // The Dp channel has no values: no extremes, a dash in their place (never a made-up 0).
    const QString lowest = QString(FormatPhysValue(PHYS_FLOW, 0.5 / 3600, true)) + QStringLiteral("/-");
    const QString highest = QString(FormatPhysValue(PHYS_FLOW, 2.0 / 3600, true)) + QStringLiteral("/-");
    EXPECT_TRUE(texts.contains(lowest)) << block.toStdString();
    EXPECT_TRUE(texts.contains(highest)) << block.toStdString();
}

// A logging whose start date could not be read shows its times as unknown, not as 1970.
TEST_F(LogDataListTest, AnUnreadableStartShowsAsUnknown)
{
    CFixtureChartLog log(0, 2, 10);
    log.Instrument = 0;
    log.TimeKnown = false;
    log.FillAll(1);
    SLogSheet s;
    ASSERT_TRUE(s.sheet.Init(&log, false));
    QStringList texts;
    for (int row = 2; row <= 8; ++row)
        for (int col = 1; col <= 10; ++col)
            texts << s.sheet.GetCellText(col, row);
    EXPECT_TRUE(texts.contains(QStringLiteral("Unknown"))) << texts.join(u'|').toStdString();
    // Dates show a two-digit year, so 1970 would appear as 70. The bar between the cells keeps a 7
    // ending one cell and a 0 starting the next from looking like it.
    EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("70"))) << texts.join(u'|').toStdString();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.sheet.GetCellText(3, CSSheetLogData::kFirstPointRow + i), QStringLiteral("Unknown"));
        EXPECT_EQ(s.sheet.GetCellText(4, CSSheetLogData::kFirstPointRow + i), QStringLiteral("Unknown"));
    }
}

// A missing sample neither counts as 0 nor hides the samples after it.
TEST_F(LogDataListTest, TheExtremesAreThoseOfTheSamplesPresent)
{
    CFixtureChartLog log(1, 4, 10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first sample is missing on purpose: comparisons with NaN are false, so a search starting
    // from it would never move on. The lowest value comes last, behind a second gap, to show that
    // the search reads to the end.
    log.Values[CLog::ChannelFlow] = {nan, 2.0 / 3600, nan, 0.5 / 3600};
    // Both start at 0, which is neither expected result, so a call that leaves its output
    // untouched fails below.
    double lo = 0, hi = 0;
    ASSERT_TRUE(log.GetMinValue(CLog::ChannelFlow, &lo));
    ASSERT_TRUE(log.GetMaxValue(CLog::ChannelFlow, &hi));
    EXPECT_DOUBLE_EQ(lo, 0.5 / 3600);
    EXPECT_DOUBLE_EQ(hi, 2.0 / 3600);
}

TEST_F(LogDataListTest, PointRowsCarryIndexDateTimeAndTheChannelsInPointOrder)
{
    // Three points one hour apart give 05:06:07, 06:06:07 and 07:06:07; the hour stays a single
    // digit, as the pattern with the fixed leading zero needs.
    CFixtureChartLog log(4, 3, 3600);
    log.Instrument = 0;
    log.FillAll(20);
    SLogSheet s;
    ASSERT_TRUE(s.sheet.Init(&log, false));
    // The point rows start at 12, so three points end at row 14.
    EXPECT_EQ(SSGetMaxRows(&s.sheet), 14);
    for (int i = 0; i < 3; ++i) {
        const int row = CSSheetLogData::kFirstPointRow + i;
        EXPECT_EQ(s.sheet.GetCellText(2, row), QString::number(i + 1));
        EXPECT_EQ(s.sheet.GetCellText(3, row), QStringLiteral("04/03/26"));
        EXPECT_EQ(s.sheet.GetCellText(4, row), QStringLiteral("0%1:06:07").arg(5 + i));
        EXPECT_EQ(s.sheet.GetCellText(9, row), FormatPhysValue(PHYS_TEMP, 20 + 10 + i, false)) << "T1 at point " << i;
        EXPECT_EQ(s.sheet.GetCellText(6, row), FormatPhysValue(PHYS_FLOW, 20 + 30 + i, false));
    }
    EXPECT_EQ(s.sheet.GetCellText(9, 10), QStringLiteral("Temperature")) << "the older instrument's heading";
    // Row 12 exists in the grid, so the 0 comes from the null pointer and not from a bad row
    // number.
    EXPECT_EQ(s.sheet.WriteRow(12, nullptr, 0), 0);
}

TEST_F(LogDataListTest, ANarrowSheetIsWidenedInProportionToNineHundredPixels)
{
    CFixtureChartLog log(0, 2, 10);
    SLogSheet s;
    // The widths at factor 1 give a sheet narrower than 900 pixels.
    SSSetMaxCols(&s.sheet, CSSheetLogData::kColumns);
    // Measures the sheet at its unscaled widths first; Init below sets the widths again, so the
    // natural size must be read before it.
    s.sheet.SetColumnWidths(&log, false, 1);
    const double natural = s.sheet.GetSheetSizeInPixels(false).Width();
    ASSERT_LT(natural, 900);
    const double date = s.sheet.GetColWidth(3);
    ASSERT_TRUE(s.sheet.Init(&log, false));
    EXPECT_NEAR(s.sheet.GetWidthInPixels(), 900, 10);
    // Each column grows by the same factor as the sheet. A natural width of 600, for example,
    // would give 900 / 600 = 1.5, and a date column of 12 would become 18. The tolerance leaves
    // room for widths rounded to whole pixels.
    EXPECT_NEAR(s.sheet.GetColWidth(3) / date, 900 / natural, 0.02);
    // Printing hides the margin column; the rows stay the same.
    ASSERT_TRUE(s.sheet.Init(&log, true));
    EXPECT_TRUE(SSIsColHidden(&s.sheet, 1));
    EXPECT_EQ(s.sheet.GetCellText(2, 13), QStringLiteral("2"));
}

TEST_F(LogDataListTest, ColumnAtFractionWalksTheShownWidths)
{
    // Mode 6 shows all six channel columns, so the walk runs from column 2 to 10 without a gap.
    CFixtureChartLog log(6, 1, 10);
    SLogSheet s;
    ASSERT_TRUE(s.sheet.Init(&log, false));
    // A fraction outside 0 to 1 gives 0, which is no column; both ends of the range themselves
    // still count as inside.
    EXPECT_EQ(s.sheet.ColumnAtFraction(-0.1), 0);
    EXPECT_EQ(s.sheet.ColumnAtFraction(1.1), 0);
    // The margin column 1 is left out of the walk although it is shown on screen, so fraction 0
    // falls in column 2.
    EXPECT_EQ(s.sheet.ColumnAtFraction(0), 2);
    EXPECT_EQ(s.sheet.ColumnAtFraction(0.5), 6); // 12 + 12 + 13 + 13 = 50 of 115 below, 63 with 6
    EXPECT_EQ(s.sheet.ColumnAtFraction(1), 10);
}

TEST_F(LogDataListTest, ARecordWithoutPointsLeavesAnEmptyGridAndTheViewForgetsOnNewDocument)
{
    CFixtureChartLog empty(0, 0, 10);
    SLogSheet s;
    EXPECT_FALSE(s.sheet.Init(&empty, false));
    EXPECT_FALSE(s.sheet.Init(nullptr, false));
    EXPECT_LE(SSGetMaxRows(&s.sheet), 1);

    CRViewLogData view;
    view.resize(1000, 500);
    CFixtureChartLog log(1, 5, 10);
    view.Redraw(&log);
    EXPECT_EQ(view.GetLog(), &log);
    // Row 16 is 12 + 4, the fifth and last point.
    EXPECT_EQ(view.Sheet()->GetCellText(2, 16), QStringLiteral("5"));
    // The view holds a pointer to the caller's record, as the check of GetLog shows, so it has to
    // drop it when a new document replaces the data.
    SendWindowMessage(&view, WM_USER_NEWDOCUMENT, 0, 0);
    EXPECT_EQ(view.GetLog(), nullptr);
    view.ExportList(); // nothing to export: no dialog
}

TEST_F(LogDataListTest, TheTextExportWritesTheShownColumnsAndKeepsAnEarlierFileOnFailure)
{
    CRViewLogData view;
    view.resize(1000, 500);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    EXPECT_FALSE(view.ExportText(path, true, true, QStringLiteral(";"))) << "no record";
    CFixtureChartLog log(0, 2, 10);
    log.Values[CLog::ChannelDp] = {1000, 2000};
    view.Redraw(&log);
    // The two flags switch the heading line and the index column. With both on, the file has a
    // heading and numbered rows; with both off, as in the second export below, it starts with the
    // first point's date.
    ASSERT_TRUE(view.ExportText(path, true, true, QStringLiteral(";")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Skipping empty parts drops the piece after the last line break, so the list holds just the
    // heading and the two points.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    file.close();
    const QString dp1 = FormatPhysValue(PHYS_DIFFPRESS, 1000, false);
    // Mode 0 shows one channel column, hence three fixed fields and one value. The unit stands in
    // the heading, and the values are formatted without it.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Index;Date;Time;Diff. pressure [") + GetUnitDB()->GetDefaultUnitName(PHYS_DIFFPRESS) + u']',
                                  QStringLiteral("1;04/03/26;05:06:07;") + dp1,
                                  QStringLiteral("2;04/03/26;05:06:17;") + FormatPhysValue(PHYS_DIFFPRESS, 2000, false)}));
    ASSERT_TRUE(view.ExportText(path, false, false, QStringLiteral("\t")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).startsWith(QStringLiteral("04/03/26\t05:06:07\t") + dp1));
    file.close();
    // A path that cannot be written: false, the file there before untouched.
    EXPECT_FALSE(view.ExportText(dir.filePath(QStringLiteral("missing/list.txt")), true, true, QStringLiteral(";")));
    EXPECT_TRUE(QFileInfo::exists(path));
}
