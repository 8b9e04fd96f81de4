/*
 * Lists one logged-data record in a grid: a title, an information block, the headings and one row
 * per logged point. The logging mode decides which data columns are shown, and that choice drives
 * the widths, the headings and the rows alike. Init sets the widths first, because the headings
 * and the information block are laid out around the hidden columns. The points are then read
 * through the record's own first and next cursor, so they must be written in ascending order.
 */
#include "reports/views/sheetlogdata.h"

#include "core/appservices.h"
#include "core/files.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/waitcursor.h"
#include "reports/views/loginfo.h"
#include "reports/views/reportsheets.h"

namespace {
enum : int {
    kLdTitle = 22083, kLdIndex = 22089, kLdDate = 22090, kLdTime = 22091, kLdPlant = 22092, kLdModule = 22093,
    kLdValveIndex = 22094, kLdValve = 22095, kLdType = 22097, kLdStart = 22099, kLdEnd = 22100, kLdPoints = 22101,
    kLdInterval = 22102, kLdLowest = 22103, kLdHighest = 22104, kLdDp = 22105, kLdTemperature = 22106, kLdFlow = 22107,
    kLdStartFormat = 22119, kLdDateFormat = 22120, kLdTimeFormat = 22121, kLdSeconds = 22124, kLdTempT1 = 23079,
    kLdTempT2 = 23080, kLdDiffTemp = 23116, kLdPower = 23117,
};
constexpr quint32 kLdCentred = 0x200000;
constexpr quint32 kLdLeft = 0x100000;
constexpr quint32 kLdHeadingGrey = 0x878787;
constexpr quint32 kLdDefaultBorder = 0x8000000B; // the grid's default border colour

QString LdText(int id) { return AppServices().LoadLocalizedString(id); }

// The data columns 5 to 10: the channel each shows and its quantity.
struct SLdColumn {
    // Ties a grid column to the log channel it shows and to the physical quantity that selects its
    // unit and number format.
    int col, channel, quantity;
};
// Entries must stay in column order from 5 without gaps, because LdChannelOfColumn finds a
// column's entry at index col - 5.
constexpr SLdColumn kLdDataColumns[] = {
    {5, CLog::ChannelPower, PHYS_POWER}, {6, CLog::ChannelFlow, PHYS_FLOW},  {7, CLog::ChannelDp, PHYS_DIFFPRESS},
    {8, CLog::ChannelDT, PHYS_DIFFTEMP}, {9, CLog::ChannelT1, PHYS_TEMP},    {10, CLog::ChannelT2, PHYS_TEMP},
};
constexpr double kLdWidths[] = {12, 12, 13, 13, 13, 13, 13, 13, 13}; // columns 2 .. 10

bool IsNewer(const CLog& log) { return log.GetInstrumentType() == 1; }
// The column of the one temperature of modes 2 to 4.
int TemperatureColumn(const CLog& log) { return !IsNewer(log) || log.IsTempOnT1() ? 9 : 10; }
// Finds the quantity by channel; a channel not in the table is treated as a temperature.
int LdQuantity(int channel)
{
    for (const SLdColumn& c : kLdDataColumns)
        if (c.channel == channel)
            return c.quantity;
    return PHYS_TEMP;
}
// Takes columns 5 to 10 only: column 7 reads entry 2, the differential pressure, and a smaller or
// larger number would read outside the table.
int LdChannelOfColumn(int col) { return kLdDataColumns[col - 5].channel; }

// The channels of the lowest and highest values, in their order.
QList<int> ExtremeChannels(const CLog& log)
{
    const int t = log.IsTempOnT1() ? CLog::ChannelT1 : CLog::ChannelT2;
    switch (log.GetMode()) {
    case 0: return {CLog::ChannelDp};
    case 1: return {CLog::ChannelFlow, CLog::ChannelDp};
    case 2: return {t};
    case 3: return {CLog::ChannelDp, t};
    case 4: return {CLog::ChannelFlow, t, CLog::ChannelDp};
    case 5: return {CLog::ChannelDT, CLog::ChannelT1, CLog::ChannelT2};
    case 6: return {CLog::ChannelPower, CLog::ChannelFlow, CLog::ChannelDp, CLog::ChannelDT, CLog::ChannelT1, CLog::ChannelT2};
    default: return {};
    }
}

// The mode's logging-type text of the information block ("Diff. Temp." for mode 5).
QString LoggingTypeText(int mode) { return mode == 5 ? LdText(23078) : LogModeText(mode); }

QString Label(int id) { return LdText(id) + u':'; }
} // namespace

CSSheetLogData::CSSheetLogData(QWidget* parent) : CSSheet(parent) {}

int CSSheetLogData::Create(quint32 style, const QRect& rect, QWidget* parent, int id)
{
    // The pattern and option calls need the grid window, so they are made only after a successful
    // creation.
    const int created = CSSheet::Create(style, rect, parent, id);
    if (created == 1) {
        CSSheet::Init();
        SetTextPattern(5);
        SetTextPatternProperty(TP_HALIGN, kLdCentred);
        SSSetBool(this, 29, false);
    }
    return created;
}

QList<int> CSSheetLogData::ShownDataColumns(const CLog& log)
{
    const int t = TemperatureColumn(log);
    // Modes 1 and 4 show the differential pressure beside the flow for instrument type 1 only;
    // other types show the flow without it.
    const bool newer = IsNewer(log);
    switch (log.GetMode()) {
    case 0: return {7};
    case 1: return newer ? QList<int>{6, 7} : QList<int>{6};
    case 2: return {t};
    case 3: return {7, t};
    case 4: return newer ? QList<int>{6, 7, t} : QList<int>{6, t};
    case 5: return {8, 9, 10};
    case 6: return {5, 6, 7, 8, 9, 10};
    default: return {};
    }
}

void CSSheetLogData::SetColumnWidths(const CLog* log, bool print, double f)
{
    // Column 1 is the margin and is not in the width table, which starts at column 2.
    SSSetColWidth(this, 1, 2 * f);
    for (int col = 2; col <= kColumns; ++col)
        SSSetColWidth(this, col, kLdWidths[col - 2] * f);
    ShowColRange(1, 1, print);
    // Without a record there is no mode to choose columns by, so just the widths and column 1 are
    // set.
    if (!log)
        return;
    // An unknown mode fills no column but shows them all.
    const QList<int> shown = ShownDataColumns(*log);
    // Sets both states, hidden and shown, so columns hidden for an earlier record's mode come
    // back.
    for (const SLdColumn& c : kLdDataColumns)
        ShowColRange(c.col, c.col, !shown.isEmpty() && !shown.contains(c.col));
}

int CSSheetLogData::ColumnAtFraction(double x)
{
    if (x < 0 || x > 1)
        return 0;
    // Hidden columns take no room on the sheet.
    const auto width = [this](int col) { return SSIsColHidden(this, col) ? 0.0 : std::max(0.0, GetColWidth(col)); };
    double total = 0;
    for (int col = 2; col <= kColumns; ++col)
        total += width(col);
    double sum = 0;
    for (int col = 2; col <= kColumns; ++col) {
        sum += width(col);
        // With widths 12, 12, 13 and 13 shown in columns 2, 3, 4 and 7 the total is 50. For x =
        // 0.3 the limit is 50 * 0.3 - 1 = 14, which the sum passes at column 3 (24). The 1 taken
        // off lets x = 1 find a column as well: 50 > 49.
        if (sum > total * x - 1)
            return col;
    }
    return 0;
}

bool CSSheetLogData::Init(const CLog* log, bool print)
{
    // Drawing stays off during the fill; both ways out of the method must turn it on again.
    SetRedraw(false);
    CSSheet::Init();
    SSSetBool(this, 29, false);
    m_dWidth = 0;
    if (!log || log->GetLength() == 0) {
        SetRedraw(true);
        return false;
    }
    CWaitCursor wait;
    const int points = log->GetLength();
    // The points start at row 12, below 11 rows of head: 100 points need 111 rows.
    SSSetMaxRows(this, points + kFirstPointRow - 1);
    SSSetMaxCols(this, kColumns);
    SetTextPattern(5);
    SetTextPatternProperty(TP_HALIGN, kLdCentred);
    SetStaticText(1, 1, kColumns, points + kFirstPointRow - 1, QString(), 0);
    // The first pass sets the table widths and the hidden columns so that the natural width can be
    // measured. The second pass scales from the same table rather than from the current widths: a
    // sheet 600 wide gets the factor 900 / 600 = 1.5.
    SetColumnWidths(log, print, 1);
    // Narrower sheets are widened in proportion so that the list fills 900 pixels.
    const double x = GetSheetSizeInPixels(false).Width();
    if (x > 0 && x < kMinimumWidth)
        SetColumnWidths(log, print, kMinimumWidth / x);
    // Measured again, since the scaling may have changed it.
    m_dWidth = GetSheetSizeInPixels(false).Width();
    WriteHeadings(*log);
    WriteTitle(*log);
    WriteInformation(*log);
    // The headings, title and information block each left another text pattern selected, so the
    // one for the rows is chosen again.
    SetTextPattern(5);
    SetTextPatternProperty(TP_HALIGN, kLdCentred);
    // Starts at 0 and goes up by one, as WriteRow needs: point 0 rewinds the channels and each
    // later point moves them on by one value.
    for (int i = 0; i < points; ++i) {
        const int row = kFirstPointRow + i;
        WriteRow(row, log, i);
        SSSetRowHeight(this, row, kRowHeight);
        SetBorder(2, row, kColumns, row, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kLdDefaultBorder);
    }
    SetRedraw(true);
    return true;
}

void CSSheetLogData::WriteHeadings(const CLog& log)
{
    SetTextPattern(7);
    SetTextPatternProperty(TP_BACKCOLOR, kLdHeadingGrey);
    SetTextPatternProperty(TP_HALIGN, kLdLeft);
    const int spanned[] = {kLdIndex, kLdDate, kLdTime};
    for (int i = 0; i < 3; ++i) {
        SetCellTextByID(2 + i, 10, spanned[i]);
        // These three columns have no unit, so their heading takes both row 10 and the unit row
        // 11.
        AddCellSpan(2 + i, 10, 1, 2);
    }
    // Indexed by column less 5, so the order must match the data columns. The text of column 9
    // depends on the instrument type.
    const int headings[] = {kLdPower, kLdFlow, kLdDp, kLdDiffTemp, IsNewer(log) ? kLdTempT1 : kLdTemperature, kLdTempT2};
    for (const SLdColumn& c : kLdDataColumns) {
        // The unit cell is emptied before the hidden test, so a hidden column keeps no unit text.
        SetCellText(c.col, 11, QString());
        if (SSIsColHidden(this, c.col))
            continue;
        SetCellTextByID(c.col, 10, headings[c.col - 5]);
        // Unit names are cut to 15 characters; without a unit database the cell stays blank.
        SetCellText(c.col, 11, GetUnitDB() ? GetUnitDB()->GetDefaultUnitName(c.quantity).left(15) : QString());
    }
    SetBorder(2, 11, kColumns, 11, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kLdDefaultBorder);
    SSSetFreeze(this, 0, 11);
}

void CSSheetLogData::WriteTitle(const CLog& log)
{
    const double heights[] = {0.5, 2, 0.7, 0.7, 0.7, 0.7, 0.7, 0.9, 0.5};
    // Rows 1 to 9 carry the title and the information block, with heights as multiples of the base
    // height: row 2 gets 2 * 12.75 = 25.5.
    for (int row = 1; row <= 9; ++row)
        SSSetRowHeight(this, row, heights[row - 1] * kRowHeight);
    SetTextPattern(0);
    SetCellText(2, 2, log.GetName() + QStringLiteral(": ") + LdText(kLdTitle));
    AddCellSpan(2, 2, 9, 1);
}

// Joins the extremes with slashes in the order given by ExtremeChannels. For mode 1 that is flow,
// then differential pressure; a missing flow reads as a dash before the slash.
QString CSSheetLogData::ExtremesText(const CLog& log, bool highest) const
{
    QStringList values;
    for (int channel : ExtremeChannels(log)) {
        // A channel without a single sample has no extreme: a dash keeps the parts in the mode's order.
        double v = 0;
        const bool known = highest ? log.GetMaxValue(channel, &v) : log.GetMinValue(channel, &v);
        values << (known ? QString(::FormatPhysValue(LdQuantity(channel), v, true)) : QStringLiteral("-"));
    }
    return values.join(u'/');
}

void CSSheetLogData::WriteInformation(const CLog& log)
{
    // The block has four parts: left label from column 2, left value from c1, right label from c2
    // and right value from c3. Taking the borders from fractions of the visible width keeps the
    // parts in proportion whichever columns the mode hides.
    const int c1 = ColumnAtFraction(0.3), c2 = ColumnAtFraction(0.62), c3 = ColumnAtFraction(0.85);
    const int n = log.GetLength();
    // Start and end are the times of points 0 and n - 1, which relies on Init having refused a
    // record without points.
    const auto when = [&](int i) { return LogPointTimeText(log, i, kLdStartFormat); };
    const struct {
        int leftLabel;
        QString leftValue;
        int rightLabel;
        QString rightValue;
    } rows[] = {
        {kLdPlant, log.GetPlant(), kLdStart, when(0)},
        {kLdModule, log.GetModule(), kLdEnd, when(n - 1)},
        {kLdValveIndex, QString::number(log.GetValveIndex()), kLdPoints, QString::number(n)},
        {kLdValve, log.GetValveName(), kLdInterval, QString::number(log.GetInterval()) + u' ' + LdText(kLdSeconds)},
        {0, QString(), kLdLowest, ExtremesText(log, false)},
        {kLdType, LoggingTypeText(log.GetMode()), kLdHighest, ExtremesText(log, true)},
    };
    // toCol is the column after the part, so the span is toCol - col and the last part passes
    // kColumns + 1.
    const auto put = [this](int col, int row, int toCol, const QString& text, bool bold) {
        // Drops a part whose start column was not found (0) or which has no width because two
        // fractions met in the same column.
        if (col < 2 || toCol <= col)
            return;
        SetTextPattern(3);
        SetTextPatternProperty(TP_BOLD, bold ? 1 : 0);
        SetTextPatternProperty(TP_HALIGN, kLdLeft);
        SetCellText(col, row, text);
        AddCellSpan(col, row, toCol - col, 1);
    };
    for (int i = 0; i < 6; ++i) {
        const int row = 3 + i;
        if (rows[i].leftLabel != 0) {
            put(2, row, c1, Label(rows[i].leftLabel), true);
            put(c1, row, c2, rows[i].leftValue, false);
        }
        put(c2, row, c3, Label(rows[i].rightLabel), true);
        put(c3, row, kColumns + 1, rows[i].rightValue, false);
    }
    SetBorder(2, 8, kColumns, 8, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kLdDefaultBorder);
}

int CSSheetLogData::WriteRow(int row, const CLog* log, int i)
{
    if (!log)
        return 0;
    // The channels are chains: point 0 starts each one, later points take the next value.
    for (int col : ShownDataColumns(*log)) {
        const int channel = LdChannelOfColumn(col);
        double v = 0;
        const bool has = i == 0 ? log->GetFirstValue(channel, &v, 0) : log->GetNextValue(channel, &v);
        // A missing value leaves the cell blank instead of writing 0.
        if (has)
            SetData(col, row, ::FormatPhysValue(LdQuantity(channel), v, false));
    }
    // The index shown counts from 1, while i counts from 0.
    SetData(2, row, QString::number(i + 1));
    SetData(3, row, LogPointTimeText(*log, i, kLdDateFormat));
    SetData(4, row, LogPointTimeText(*log, i, kLdTimeFormat));
    return 1;
}
