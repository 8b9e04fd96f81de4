// The text export of a newer-instrument logging: title, header with the extremes of the mode,
// heading line and one line per sample.
#include "instruments/exchange/logdatax.h"
#include "instruments/exchange/logtexts.h"

#include "core/files.h"
#include "core/numformat.h"
#include "core/units.h"

#include <ctime>
#include <utility>
#include <vector>

namespace {
using namespace logtexts;

// Ties the channel a column reads to the quantity that formats it and the text id that heads it.
// Heading, extremes and sample lines are built from the same lists of these, which keeps their
// order alike.
struct SLogColumn {
    int channel;
    int quantity;
    int title;
};

// The value columns of a mode, before the temperatures.
std::vector<SLogColumn> ValueColumns(int mode)
{
    // Mode 2 has no entry here because it shows temperatures alone, which ExportText adds itself;
    // an unknown mode gets none either.
    switch (mode) {
    case 0:
    case 3:
        return {{CLog::ChannelDp, PHYS_DIFFPRESS, kIdsDp}};
    case 1:
    case 4:
        return {{CLog::ChannelFlow, PHYS_FLOW, kIdsFlow}};
    case 5:
        return {{CLog::ChannelDT, PHYS_DIFFTEMP, kIdsDiffTemp}};
    case 6:
        // Power has to stay first: in mode 6 the extremes drop the first entry of this list.
        return {{CLog::ChannelPower, PHYS_POWER, kIdsPower},
                {CLog::ChannelFlow, PHYS_FLOW, kIdsFlow},
                {CLog::ChannelDT, PHYS_DIFFTEMP, kIdsDiffTemp}};
    default:
        return {};
    }
}
} // namespace

bool CDS_LogDataX::ExportText(const QString& path, bool withIndex, bool withHeader, const QString& sep)
{
    // The whole stored mode counts here, not the low byte that GetMode answers: a stored 259 is
    // mode 3 there but unknown here, and its sample lines then hold no values.
    const int mode = m_iMode;
    const bool known = mode >= 0 && mode <= 6;
    const std::vector<SLogColumn> values = ValueColumns(mode);
    // Modes 0 and 1 end their line with their single value; modes 3-6 separate every value.
    const bool valueSep = mode >= 3 && mode <= 6;
    std::vector<SLogColumn> temps;
    if (known && mode >= 2) {
        if (FindChannel(ChannelT1))
            temps.push_back({ChannelT1, PHYS_TEMP, kIdsTempT1});
        if (FindChannel(ChannelT2))
            temps.push_back({ChannelT2, PHYS_TEMP, kIdsTempT2});
    }
    auto sampleTime = [this](int i) {
        qint64 t = 0;
        GetSampleTime(i, t);
        return std::time_t(t);
    };
    auto extremes = [&](bool highest) {
        QStringList parts;
        std::vector<SLogColumn> cols = values;
        if (mode == 6)
            cols.erase(cols.begin()); // power has no part in the extremes
        cols.insert(cols.end(), temps.begin(), temps.end());
        for (const SLogColumn& c : cols) {
            double v = 0;
            // A channel without an extreme shows as 0, so that the parts between the slashes keep
            // their places; in mode 6 these are flow, temperature difference, then T1 and T2 where
            // present.
            if (!(highest ? GetMax(c.channel, &v) : GetMin(c.channel, &v)))
                v = 0;
            parts << FormatPhysValue(c.quantity, v, true);
        }
        return parts.join(u'/');
    };
    auto cells = [&](auto cell) {
        QString s;
        for (const SLogColumn& c : values)
            s += cell(c) + (valueSep ? sep : QString());
        // Separators go between the temperatures only, as a value before them has already brought
        // its own: with ";" mode 3 gives "Dp;T1;T2", while mode 5 without temperatures ends in
        // "DT;".
        for (size_t k = 0; k < temps.size(); ++k)
            s += (k ? sep : QString()) + cell(temps[k]);
        return s;
    };

    QString text = m_szName + QStringLiteral("\n\n");
    if (withHeader) {
        auto line = [&](int id, const QString& value) { text += Text(id) + QStringLiteral(": ") + value + u'\n'; };
        line(kIdsPlant, m_szPlantName);
        line(kIdsModule, m_szModuleName);
        line(kIdsValveIndex, QString::number(GetValveIndex()));
        line(kIdsStart, FormatDateTime(sampleTime(0), kIdsDateTimeFormat, false));
        line(kIdsEnd, FormatDateTime(sampleTime(GetCount() - 1), kIdsDateTimeFormat, false));
        line(kIdsPoints, QString::number(GetCount()));
        line(kIdsInterval, QString::number(m_usInterval) + u' ' + Text(kIdsSeconds));
        line(kIdsLowest, known ? extremes(false) : QString());
        line(kIdsHighest, known ? extremes(true) : QString());
        text += u'\n';
        if (withIndex)
            text += Text(kIdsIndex) + sep;
        text += Text(kIdsDate) + sep + Text(kIdsTime) + sep;
        // Every line ends, whatever the mode.
        text += cells([](const SLogColumn& c) { return Text(c.title); }) + u'\n';
    }
    for (int i = 0; i < GetCount(); ++i) {
        if (withIndex)
            text += QString::number(i + 1) + sep;
        text += FormatDateTime(sampleTime(i), kIdsDateFormat, false) + sep;
        text += FormatDateTime(sampleTime(i), kIdsTimeFormat, false) + sep;
        text += cells([&](const SLogColumn& c) {
            double v = 0;
            // Starting at sample 0 and then asking for the next one relies on reading each column
            // once per line; a second read would move that channel ahead of the dates. A missing
            // value is written as 0.
            if (!(i == 0 ? GetFirstValue(c.channel, &v, 0) : GetNextValue(c.channel, &v)))
                v = 0;
            return QString(FormatPhysValue(c.quantity, v, false));
        });
        text += u'\n';
    }
    return WriteLogTextFile(path, text);
}
