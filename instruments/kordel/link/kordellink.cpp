/*
 * Puts records on the serial line and waits for the answers byte by byte, pumping the windows all
 * the while. An exchange starts with SendRecord, which empties both queues, and goes on with one
 * ReceiveLine call for each reply expected, in the order the instrument sends them. Connect adds a
 * search over the ports and lets Identify decide whether the device that answers is the
 * instrument. Collect reads replies of unknown length, with a grammar telling when the last line
 * has come.
 */
#include "instruments/kordel/link/kordellink.h"

#include "platform/messagepump.h"
#include "instruments/kordel/link/kordelrecord.h"
#include "instruments/kordel/link/kordelreply.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

namespace {
constexpr int kPauseBeforeRecordMs = 10;
// The longest wait between two looks at the windows while a reply is awaited.
constexpr int kPumpSliceMs = 10;

// Waits ms, pumping the windows in slices.
void PumpedPause(int ms)
{
    QDeadlineTimer pause(ms, Qt::PreciseTimer);
    // Pumping can itself take time, so the time left is read after it and the last sleep is cut to
    // what remains.
    while (!pause.hasExpired()) {
        platform::PumpMessages();
        const qint64 left = pause.remainingTime();
        if (left > 0)
            QThread::msleep(quint64(std::min<qint64>(left, kPumpSliceMs)));
    }
}

// The instrument's identify replies are short texts of printable characters ("KORDEL",
// "QK3A.1 STD", "0"), the third, when a line, its imperial flag first; a device that talks
// of its own accord (a receiver's position sentences, a board's log) sends something else.
constexpr int kLongestIdentifyLine = 32;

// A bare '!' leaves the line empty, which passes because all_of holds for no characters; an empty
// text line arrives as a lone CR and needs the separate test, CR not being printable.
bool IsIdentifyLine(const QByteArray& line)
{
    if (line.size() > kLongestIdentifyLine)
        return false;
    return std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; }) || line == "\r";
}
} // namespace

bool CKordelLink::SendRecord(const QByteArray& prepared)
{
    // A malformed prepared record gives an empty wire form; the queues are still emptied, but
    // nothing is written and the result is false.
    const QByteArray wire = KordelRecordWire(prepared);
    PumpedPause(kPauseBeforeRecordMs);
    // Bytes left from an earlier reply would otherwise be read as the answer to this record.
    m_com.PurgeInput();
    m_com.PurgeOutput();
    return !wire.isEmpty() && m_com.Write(wire.constData(), quint32(wire.size()));
}

int CKordelLink::ReceiveLine(int& count, QByteArray& line)
{
    count = 0;
    line.clear();
    QByteArray stored;
    stored.reserve(kReceiveBuffer);
    // One deadline covers the whole reply and is not restarted by arriving bytes, so a device that
    // trickles characters cannot hold the loop beyond it.
    QDeadlineTimer deadline(m_iReplyTimeoutMs, Qt::PreciseTimer);
    while (!deadline.hasExpired()) {
        char byte = 0;
        if (m_com.IsOpen() && !m_com.IsInputEmpty() && m_com.ReadByte(byte)) {
            // Tested before anything is stored, so a '!' ends the reply even in the middle of a
            // line; no received line can contain one.
            if (byte == '!')
                return Acknowledged;
            // LF ends a line only straight after CR; a lone LF is stored like any other character.
            if (byte == '\n' && !stored.isEmpty() && stored.back() == '\r') {
                m_com.WriteByte('!');
                // "0" CR LF is stored as "0" CR: count 2, line "0". CR LF alone gives count 1 and
                // the CR itself as line, which sets an empty line apart from a bare '!'.
                count = int(stored.size());
                line = stored.size() > 1 ? stored.left(stored.size() - 1) : stored;
                return LineReceived;
            }
            stored.append(byte);
            // The 200th byte without a line end gives up without sending '!'; what still arrives
            // stays queued until the next SendRecord discards it.
            if (stored.size() >= kReceiveBuffer)
                return Overflow;
            platform::PumpMessages();
            continue;
        }
        platform::PumpMessages();
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            break;
        // With the port closed the loop still runs to the deadline, sleeping instead of waiting
        // for input, so the caller gets TimedOut.
        if (m_com.IsOpen())
            m_com.WaitInput(int(std::min<qint64>(left, kPumpSliceMs)));
        else
            QThread::msleep(quint64(std::min<qint64>(left, kPumpSliceMs)));
    }
    return TimedOut;
}

bool CKordelLink::Identify(QByteArray& second)
{
    second.clear();
    if (!m_com.IsOpen())
        return false;
    SendRecord(KordelRecord(kordel::CmdIdentify));
    int count = 0;
    QByteArray first, third;
    // The replies are told apart only by their order. The first is checked for form and then
    // dropped.
    for (QByteArray* out : {&first, &second, &third}) {
        const int r = ReceiveLine(count, *out);
        if ((r != Acknowledged && r != LineReceived) || !IsIdentifyLine(*out))
            return false;
    }
    if (!third.isEmpty() && third[0] != '0' && third[0] != '1')
        return false;
    // An empty third reply, that is a bare '!', counts as imperial just as "1" does; only a
    // leading '0' means metric.
    m_bImperialUnits = third.isEmpty() || third[0] != '0';
    return true;
}

QString CKordelLink::Connect(int* portNumber)
{
    // The same integer carries the choice in and the result out, so it is read before being set to
    // 0 for the failure paths.
    const int chosen = portNumber ? *portNumber : 0;
    if (portNumber)
        *portNumber = 0;
    QByteArray firmware;
    if (m_com.IsOpen()) {
        if (Identify(firmware)) {
            if (portNumber)
                *portNumber = m_com.PortNumber();
            return BytesToText(firmware.constData(), int(firmware.size()));
        }
        // An open port that no longer identifies is closed and the call ends without a search; the
        // next call finds it closed and goes through the list.
        m_com.Close();
        return {};
    }
    EnumerateSerialPorts(m_astrPorts);
    // With four ports and 3 chosen the order is 3, 1, 2, 4. A choice outside the list is ignored
    // and leaves 1, 2, 3, 4.
    QList<int> order;
    if (chosen >= 1 && chosen <= m_astrPorts.size())
        order << chosen;
    for (int n = 1; n <= m_astrPorts.size(); ++n)
        if (n != chosen)
            order << n;
    for (const int n : order) {
        // A vanished device or one held by another program does not open: try the next.
        if (!m_com.Open(m_astrPorts[n - 1], n, kBaud, CCom::NoParity, 8, CCom::TwoStopBits))
            continue;
        if (Identify(firmware)) {
            if (portNumber)
                *portNumber = n;
            return BytesToText(firmware.constData(), int(firmware.size()));
        }
        m_com.Close();
    }
    return {};
}

bool CKordelLink::SendAcknowledged(quint8 command, const QByteArray& data)
{
    SendRecord(KordelRecord(command, data));
    int count = 0;
    QByteArray line;
    // A text line, even one properly received, is no acknowledgement and gives false like a
    // time-out.
    return ReceiveLine(count, line) == Acknowledged;
}

int CKordelLink::SendHeader(const QByteArray& data)
{
    if (!SendAcknowledged(kordel::CmdProjectHeader, data))
        return 0;
    int count = 0;
    QByteArray line;
    if (ReceiveLine(count, line) != LineReceived)
        return 0;
    // The instrument may say why after the word ("ERROR plant exists"): any such line refuses.
    return line.startsWith("ERROR") ? -1 : 2;
}

// The two grammars have no common base, only the same member names (Feed, IsComplete, Header),
// hence a template; both its uses are below in this file.
template<class Grammar> bool CKordelLink::Collect(quint8 command, const QByteArray& data, QList<QByteArray>& lines)
{
    lines.clear();
    SendRecord(KordelRecord(command, data));
    Grammar grammar;
    int headerLines = 0;
    while (!grammar.IsComplete()) {
        int count = 0;
        QByteArray line;
        if (lines.size() >= kMaxReplyLines || ReceiveLine(count, line) != LineReceived)
            return false;
        // The line is fed before the header limit is tested and is kept either way, so lines also
        // holds the one that broke the limit.
        const auto role = grammar.Feed(line);
        lines << line;
        if (role == Grammar::Header && ++headerLines > kMaxHeaderLines)
            return false;
    }
    return true;
}

bool CKordelLink::CollectPlants(QList<QByteArray>& lines)
{
    return Collect<CKordelPlantGrammar>(kordel::CmdSendPlants, kordel::PlantRequestData(), lines);
}

bool CKordelLink::CollectLogs(QList<QByteArray>& lines)
{
    return Collect<CKordelLogGrammar>(kordel::CmdSendLogs, kordel::LogRequestData(), lines);
}
