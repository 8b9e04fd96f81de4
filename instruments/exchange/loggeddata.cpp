/*
 * Keeps a logging as lists of doubles beside its texts, stores and loads it, answers queries by
 * channel and time, and exports it as text. The mode decides which list holds which channel kind:
 * queries translate the kind through GetChannelList, while AddValue and SetValue take the list
 * number directly. Sample times are start + i * interval, where the start is parsed from the date
 * and time texts on first need and cached. Whatever changes those texts must therefore clear
 * m_bStartTimeValid.
 */
#include "instruments/exchange/loggeddata.h"
#include "instruments/exchange/logtexts.h"

#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/files.h"
#include "core/numformat.h"
#include "core/units.h"

#include <QRegularExpression>

#include <cfloat>
#include <cmath>
#include <ctime>

TV_IMPLEMENT_CLASS(CDS_LoggedData)

namespace {
using namespace logtexts;

// The unit quantity of a channel kind.
int Quantity(int kind)
{
    // Any kind other than Dp and flow counts as a temperature; TitleId makes the same split, so
    // unit and title agree.
    switch (kind) {
    case CLog::ChannelDp:
        return PHYS_DIFFPRESS;
    case CLog::ChannelFlow:
        return PHYS_FLOW;
    default:
        return PHYS_TEMP;
    }
}

int TitleId(int kind) { return kind == CLog::ChannelDp ? kIdsDp : kind == CLog::ChannelFlow ? kIdsFlow : kIdsTemperature; }

bool ReadField(CBinIStream& in, QString& target, int usable) { return ReadBinString(in, target, usable); }
} // namespace

CDS_LoggedData::CDS_LoggedData(CDataBase* pDB, const QString& ID) : CLog(pDB, ID)
{
    Mark();
}

void CDS_LoggedData::Mark()
{
    // A logging without a database can be changed too; there is then nothing to mark.
    if (GetDB())
        GetDB()->Modified();
}

void CDS_LoggedData::Write(CBinOStream& out) const
{
    // Read takes the fields in exactly this order, so a change here needs the same change there
    // and a new kVersion, the one version Read accepts.
    out.WriteU8(kVersion);
    CData::Write(out);
    WriteBinString(out, m_Name);
    WriteBinString(out, m_Plant);
    WriteBinString(out, m_Module);
    out.WriteU8(m_ucValveIndex);
    WriteBinString(out, m_Date);
    WriteBinString(out, m_Time);
    out.WriteU8(m_ucInterval);
    out.WriteU8(m_ucMode);
    for (int list : {0, 1}) {
        out.WriteI32(qint32(m_Channels[list].size()));
        for (double v : m_Channels[list])
            out.WriteDouble(v);
    }
}

bool CDS_LoggedData::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kVersion || !CData::Read(in))
        return false;
    if (!ReadField(in, m_Name, kName) || !ReadField(in, m_Plant, kPlant) || !ReadField(in, m_Module, kModule) ||
        !in.ReadU8(m_ucValveIndex) || !ReadField(in, m_Date, kDate) || !ReadField(in, m_Time, kTime) ||
        !in.ReadU8(m_ucInterval) || !in.ReadU8(m_ucMode))
        return false;
    for (int list : {0, 1}) {
        qint32 n = 0;
        if (!in.ReadI32(n))
            return false;
        if (n <= 0)
            continue;
        // The count comes from the file: it must fit the bytes left before anything is added.
        if (qsizetype(n) > in.Remaining() / 8)
            return false;
        // Filled aside and moved in when complete, so a failed read leaves this list as it was.
        // The check above bounds the allocation: with 80 bytes left, a count of 10 passes and 11
        // fails.
        std::vector<double> values(static_cast<size_t>(n));
        for (double& v : values) {
            if (!in.ReadDouble(v))
                return false;
        }
        m_Channels[list] = std::move(values);
    }
    // The texts were read straight into the fields, past SetDate and SetTime, so the cached start
    // is dropped here.
    m_bStartTimeValid = false;
    return true;
}

void CDS_LoggedData::SetName(const QString& name)
{
    // Cut before comparing: a longer name that shortens to the present one is no change and does
    // not mark the database.
    const QString cut = name.left(kName);
    if (cut == m_Name)
        return;
    m_Name = cut;
    Mark();
}

void CDS_LoggedData::SetDate(const QString& s)
{
    m_Date = s.left(kDate);
    // Without this, GetStartTime would go on answering for the old date.
    m_bStartTimeValid = false;
}

void CDS_LoggedData::SetTime(const QString& s)
{
    m_Time = s.left(kTime);
    m_bStartTimeValid = false;
}

// Translates a channel kind into the list that holds it under the present mode. In mode 3 Dp is
// list 0 and T1 list 1; in mode 2 T1 is list 0. Changing the mode thus gives the same stored
// numbers another meaning.
int CDS_LoggedData::GetChannelList(int kind) const
{
    const int mode = m_ucMode;
    switch (kind) {
    case ChannelDp:
        if (mode == 0 || mode == 3)
            return 0;
        if (mode == 1)
            return 1;
        if (mode == 4)
            return 2;
        return kNoChannel;
    case ChannelT1:
        if (mode == 2)
            return 0;
        return mode == 3 || mode == 4 ? 1 : kNoChannel;
    case ChannelFlow:
        return mode == 1 || mode == 4 ? 0 : kNoChannel;
    default:
        return kNoChannel;
    }
}

// The answer is the kind held in list 0, so this switch and GetChannelList have to change
// together.
int CDS_LoggedData::GetMainChannelKind() const
{
    switch (m_ucMode) {
    case 0:
    case 3:
        return ChannelDp;
    case 1:
    case 4:
        return ChannelFlow;
    case 2:
        return ChannelT1;
    default:
        return kNoChannel;
    }
}

// Null means the mode has no such channel; a channel without samples gives an empty list instead,
// so callers that need a sample test both.
const std::vector<double>* CDS_LoggedData::Channel(int kind) const
{
    const int list = GetChannelList(kind);
    return list == kNoChannel ? nullptr : &m_Channels[list];
}

bool CDS_LoggedData::AddValue(int list, double value)
{
    if (list < 0 || list >= kLists)
        return false;
    m_Channels[list].push_back(value);
    Mark();
    return true;
}

bool CDS_LoggedData::SetValue(int list, int i, double value)
{
    if (list < 0 || list >= kLists || i < 0 || i >= int(m_Channels[list].size()))
        return false;
    m_Channels[list][size_t(i)] = value;
    Mark();
    return true;
}

// False reports that samples were cut, not a failure: lists of 100 and 98 both end at 98 and give
// false, and a second call gives true. Modes 3 and 4 pair the two lists by index, so the surplus
// has no partner.
bool CDS_LoggedData::TrimChannels()
{
    if (m_ucMode != 3 && m_ucMode != 4)
        return true;
    std::vector<double>& a = m_Channels[0];
    std::vector<double>& b = m_Channels[1];
    const size_t n = std::min(a.size(), b.size());
    if (a.size() == n && b.size() == n)
        return true;
    a.resize(n);
    b.resize(n);
    Mark();
    return false;
}

bool CDS_LoggedData::ParseStartTime() const
{
    if (m_bStartTimeValid)
        return true;
    // The date runs year.month.day, such as "2004.3.17". Neither pattern is tied to the end of the
    // text, so anything after the third number is ignored.
    static const QRegularExpression date(QStringLiteral(R"(^\s*([-+]?\d+)\.([-+]?\d+)\.([-+]?\d+))"));
    static const QRegularExpression time(QStringLiteral(R"(^\s*([-+]?\d+):([-+]?\d+):([-+]?\d+))"));
    const auto d = date.match(m_Date);
    const auto t = time.match(m_Time);
    if (!d.hasMatch() || !t.hasMatch())
        return false;
    const int year = d.captured(1).toInt(), month = d.captured(2).toInt(), day = d.captured(3).toInt();
    const int hour = t.captured(1).toInt(), minute = t.captured(2).toInt(), second = t.captured(3).toInt();
    if (year < 1970 || year > 2038 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    struct tm local {};
    // struct tm counts years from 1900 and months from 0, so 2004.3.17 becomes 104, 2, 17. mktime
    // takes the fields as local time, so the same texts give another start in another time zone.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1; // the system decides on daylight saving
    const time_t start = mktime(&local);
    if (start == time_t(-1))
        return false;
    // Cached on success alone; texts that do not parse are tried again at the next call.
    m_StartTime = qint64(start);
    m_bStartTimeValid = true;
    return true;
}

qint64 CDS_LoggedData::GetStartTime() const { return ParseStartTime() ? m_StartTime : 0; }

bool CDS_LoggedData::GetValue(int channel, int i, double* value) const
{
    const std::vector<double>* list = Channel(channel);
    if (!list || i < 0 || i >= int(list->size()))
        return false;
    // A sample that is not a number is kept as stored and shown as missing.
    const double v = (*list)[size_t(i)];
    // Leaves before writing, so the caller's value stays untouched.
    if (!std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool CDS_LoggedData::GetSampleTime(int i, qint64& time) const
{
    if (i < 0 || i >= GetCount() || !ParseStartTime())
        return false;
    time = m_StartTime + qint64(i) * m_ucInterval;
    return true;
}

bool CDS_LoggedData::GetValueAtTime(int channel, qint64& time, double& value) const
{
    const std::vector<double>* list = Channel(channel);
    // Without an interval no sample index can be told from a time.
    if (!list || list->empty() || m_ucInterval == 0 || !ParseStartTime() || time < m_StartTime)
        return false;
    // Rounds down to a sample and hands its time back: with start 1000 and interval 10, time 1037
    // gives n = 3 and becomes 1030. A time past the end is answered by the last sample.
    qint64 n = (time - m_StartTime) / qint64(m_ucInterval);
    if (n >= qint64(list->size()))
        n = qint64(list->size()) - 1;
    time = m_StartTime + n * m_ucInterval;
    return GetValue(channel, int(n), &value);
}

bool CDS_LoggedData::GetValueAtOffset(int channel, qint64& offset, double& value) const
{
    if (!Channel(channel) || m_ucInterval == 0 || !ParseStartTime())
        return false;
    qint64 t = m_StartTime + offset;
    if (GetValueAtTime(channel, t, value))
        offset = t - m_StartTime;
    return true;
}

bool CDS_LoggedData::GetMax(int channel, double* value) const
{
    const std::vector<double>* list = Channel(channel);
    if (!list || list->empty())
        return false;
    // The start value doubles as the mark for "no finite sample", and it reaches the caller even
    // when the result is false. Skipping infinities and NaN keeps one bad sample from deciding the
    // extreme.
    double best = -DBL_MAX;
    for (double v : *list)
        best = std::isfinite(v) && v > best ? v : best;
    *value = best;
    return best != -DBL_MAX;
}

bool CDS_LoggedData::GetMin(int channel, double* value) const
{
    const std::vector<double>* list = Channel(channel);
    if (!list || list->empty())
        return false;
    double best = DBL_MAX;
    for (double v : *list)
        best = std::isfinite(v) && v < best ? v : best;
    *value = best;
    return best != DBL_MAX;
}

bool CDS_LoggedData::ExportText(const QString& path, bool withIndex, bool withHeader, const QString& delimiter)
{
    const int main = GetMainChannelKind();
    const bool withTemperature = m_ucMode == 3 || m_ucMode == 4;
    auto sampleTime = [this](int i) {
        qint64 t = 0;
        // On failure t stays 0, so an unreadable date, or index -1 in the header of an empty log,
        // is formatted as time 0.
        GetSampleTime(i, t);
        return std::time_t(t);
    };
    auto extreme = [this](int kind, bool highest) {
        double v = 0;
        // The reset is needed because a failed GetMax or GetMin may have left ±DBL_MAX in v.
        if (!(highest ? GetMax(kind, &v) : GetMin(kind, &v)))
            v = 0;
        return QString(FormatPhysValue(Quantity(kind), v, true));
    };
    auto extremes = [&](bool highest) {
        if (main == kNoChannel)
            return QString();
        QString s = extreme(main, highest);
        if (withTemperature)
            s += QStringLiteral("/") + extreme(ChannelT1, highest);
        return s;
    };
    QString text = m_Name + QStringLiteral("\n\n");
    if (withHeader) {
        auto line = [&](int id, const QString& value) { text += Text(id) + QStringLiteral(": ") + value + u'\n'; };
        line(kIdsPlant, m_Plant);
        line(kIdsModule, m_Module);
        line(kIdsValveIndex, QString::number(m_ucValveIndex));
        line(kIdsStart, FormatDateTime(sampleTime(0), kIdsDateTimeFormat, false));
        line(kIdsEnd, FormatDateTime(sampleTime(GetCount() - 1), kIdsDateTimeFormat, false));
        line(kIdsPoints, QString::number(GetCount()));
        line(kIdsInterval, QString::number(m_ucInterval) + u' ' + Text(kIdsSeconds));
        line(kIdsLowest, extremes(false));
        line(kIdsHighest, extremes(true));
        text += u'\n';
        if (withIndex)
            text += Text(kIdsIndex) + delimiter;
        text += Text(kIdsDate) + delimiter + Text(kIdsTime) + delimiter;
        if (main != kNoChannel) {
            text += Text(TitleId(main));
            if (withTemperature)
                text += delimiter + Text(kIdsTemperature);
        }
        // Every line ends, whatever the mode.
        text += u'\n';
    }
    for (int i = 0; i < GetCount(); ++i) {
        if (withIndex)
            text += QString::number(i + 1) + delimiter;
        text += FormatDateTime(sampleTime(i), kIdsDateFormat, false) + delimiter;
        text += FormatDateTime(sampleTime(i), kIdsTimeFormat, false) + delimiter;
        if (main != kNoChannel) {
            double v = 0;
            // A missing value leaves its cell empty, but the delimiter below is still written, so
            // the temperature keeps its column. Both channels are stepped once per line to stay
            // level with i.
            if (i == 0 ? GetFirstValue(main, &v, 0) : GetNextValue(main, &v))
                text += FormatPhysValue(Quantity(main), v, false);
            if (withTemperature) {
                double t = 0;
                text += delimiter;
                if (i == 0 ? GetFirstValue(ChannelT1, &t, 0) : GetNextValue(ChannelT1, &t))
                    text += FormatPhysValue(PHYS_TEMP, t, false);
            }
        }
        text += u'\n';
    }
    return WriteLogTextFile(path, text);
}
