// CDrawSet: the information block of a logged-data record, drawn below its chart on screen and
// at the foot of the printed chart page.
#include "reports/drawset.h"

#include "core/appservices.h"
#include "core/files.h"
#include "core/numformat.h"
#include "core/units.h"
#include "reports/views/loginfo.h"

#include <QPainter>
#include <QPen>

#include <vector>

namespace {

// String ids of the labels and units. None is 0, because the row table of DrawLoggedDataInfo uses
// 0 for a row without a left label.
enum : int {
    kLdiPlant = 22092, kLdiModule = 22093, kLdiValveIndex = 22094, kLdiValve = 22095, kLdiLoggingType = 22097,
    kLdiStart = 22099, kLdiEnd = 22100, kLdiPoints = 22101, kLdiInterval = 22102, kLdiLowest = 22103,
    kLdiHighest = 22104, kLdiTimeFormat = 22119, kLdiSeconds = 22124,
    kLdiDp = 21711, kLdiFlow = 22107, kLdiTemperature = 22106, kLdiDiffTemperature = 23116, kLdiPower = 23117,
};

QString LdiText(int id) { return AppServices().LoadLocalizedString(id); }

// An unknown mode gives an empty text, so the logging type row keeps its label but shows no value.
QString LdiLoggingTypeText(int mode)
{
    const QString slash = QStringLiteral(" / ");
    switch (mode) {
    case 0: return LdiText(kLdiDp);
    case 1: return LdiText(kLdiFlow);
    case 2: return LdiText(kLdiTemperature);
    case 3: return LdiText(kLdiDp) + slash + LdiText(kLdiTemperature);
    case 4: return LdiText(kLdiFlow) + slash + LdiText(kLdiTemperature);
    case 5: return LdiText(kLdiDiffTemperature);
    case 6: return LdiText(kLdiPower);
    default: return QString();
    }
}

// The channels a mode lists, in order; "temperature" is T1 or T2 as the record has it.
std::vector<int> LdiListedChannels(const CLog& log)
{
    const int t = log.IsTempOnT1() ? CLog::ChannelT1 : CLog::ChannelT2;
    // The order here is the order of the parts in the lowest and highest texts. A mode outside 0
    // to 6 lists no channel, and those texts are then empty.
    switch (log.GetMode()) {
    case 0: return {CLog::ChannelDp};
    case 1: return {CLog::ChannelFlow};
    case 2: return {t};
    case 3: return {CLog::ChannelDp, t};
    case 4: return {CLog::ChannelFlow, t, CLog::ChannelDp};
    case 5: return {CLog::ChannelDT, CLog::ChannelT1, CLog::ChannelT2};
    case 6: return {CLog::ChannelPower, CLog::ChannelFlow, CLog::ChannelDp, CLog::ChannelDT, CLog::ChannelT1, CLog::ChannelT2};
    default: return {};
    }
}

// T1 and T2 both take the default branch, so a new channel that is not a temperature needs its own
// case or its values are formatted as temperatures.
int LdiChannelQuantity(int channel)
{
    switch (channel) {
    case CLog::ChannelDp: return PHYS_DIFFPRESS;
    case CLog::ChannelFlow: return PHYS_FLOW;
    case CLog::ChannelDT: return PHYS_DIFFTEMP;
    case CLog::ChannelPower: return PHYS_POWER;
    default: return PHYS_TEMP;
    }
}

// The extremes of the listed channels in the user's units joined by "/"; "-" for a channel
// without value, so that the parts always match the mode.
QString LdiExtremesText(const CLog& log, bool highest)
{
    QStringList parts;
    // In mode 5 without a value for T1, the result is the temperature difference, then "-", then
    // T2: three parts, each still in its place.
    for (int channel : LdiListedChannels(log)) {
        double value = 0;
        const bool known = highest ? log.GetMaxValue(channel, &value) : log.GetMinValue(channel, &value);
        parts << (known ? QString(FormatPhysValue(LdiChannelQuantity(channel), value, true)) : QStringLiteral("-"));
    }
    return parts.join(u'/');
}

QString LdiPointTimeText(const CLog& log, int index)
{
    // Callers may pass the first and last index unchecked: with no points these are 0 and -1, and
    // both give an empty text.
    if (index < 0 || index >= log.GetPointCount())
        return QString();
    return LogPointTimeText(log, index, kLdiTimeFormat);
}

} // namespace

// Lays out rows of two label and value pairs between two rules and returns the y below the block.
// Without draw it takes the same steps but paints nothing, so a caller can measure the height
// first. Without a record or painter, y comes back unchanged.
int CDrawSet::DrawLoggedDataInfo(QPainter* dc, const CLog* log, int x, int y, int width, bool draw) const
{
    if (!log || !dc)
        return y;
    // The pen and the fonts set for the cells are undone by the restore at the end, so the
    // caller's painter state survives, also when only measuring.
    dc->save();
    dc->setPen(QPen(Qt::black, 1));
    const QFont bold = CreatePointFont(dc, nullptr, 11, 700, QStringLiteral("Arial"));
    const QFont normal = CreatePointFont(dc, nullptr, 11, 400, QStringLiteral("Arial"));
    if (draw)
        dc->drawLine(x, y, x + width, y);
    y += DesignToDevice(m_iSpacing);

    const int u = width / 4;
    // With x 0 and width 800, u is 200: left values start at 150, right labels at 350 and right
    // values at 600. The four columns are thus 150, 200, 250 and 200 wide.
    const int valueX = x + 3 * u / 4, rightX = x + 7 * u / 4, rightValueX = x + 3 * u;
    const int n = log->GetPointCount();
    const struct {
        int leftLabel;
        QString leftValue;
        int rightLabel;
        QString rightValue;
    } rows[] = {
        {kLdiPlant, log->GetPlant(), kLdiStart, LdiPointTimeText(*log, 0)},
        {kLdiModule, log->GetModule(), kLdiEnd, LdiPointTimeText(*log, n - 1)},
        {kLdiValveIndex, QString::number(log->GetValveIndex()), kLdiPoints, QString::number(n)},
        {kLdiValve, log->GetValveName(), kLdiInterval, QString::number(log->GetInterval()) + u' ' + LdiText(kLdiSeconds)},
        {0, QString(), kLdiLowest, LdiExtremesText(*log, false)},
        {kLdiLoggingType, LdiLoggingTypeText(log->GetMode()), kLdiHighest, LdiExtremesText(*log, true)},
    };
    // y is captured by reference, so cells always land on the current row. The start position is
    // copied to cx because DrawTextBlock takes it by pointer, and each cell has to begin at its
    // own column.
    const auto cell = [&](const QFont& font, int left, int right, const QString& text) {
        dc->setFont(font);
        int cx = left;
        return DrawTextBlock(dc, &cx, y, right, text, draw);
    };
    for (const auto& row : rows) {
        // The lowest-values row has no left label, and its left half stays blank.
        if (row.leftLabel != 0) {
            cell(bold, x, valueX, LdiText(row.leftLabel) + u':');
            cell(normal, valueX, rightX, row.leftValue);
        }
        // The value has to come before the right label: that call's result moves y to the next
        // row, and a value drawn after it would land one row too low.
        cell(normal, rightValueX, x + width, row.rightValue);
        // Each row starts at the bottom of the previous row's right label.
        y = cell(bold, rightX, rightValueX, LdiText(row.rightLabel) + u':');
    }
    // The spacing is added whether or not the rule is painted, so measuring and drawing return the
    // same bottom.
    y += DesignToDevice(m_iSpacing);
    if (draw)
        dc->drawLine(x, y, x + width, y);
    dc->restore();
    return y;
}
