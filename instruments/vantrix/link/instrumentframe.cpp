#include "instruments/vantrix/link/instrumentframe.h"

#include "instruments/vantrix/link/instrumentport.h"

#include <QDeadlineTimer>

int g_iInstrumentError = 0;

void SetInstrumentError(int code)
{
    g_iInstrumentError = code;
}

CInstrumentFrame::CInstrumentFrame(int command, qsizetype length)
    : m_iCommand(command)
    , m_Payload(qBound(qsizetype(0), length, qsizetype(instrument::kMaxPayload)), '\0')
{
    PadForLength();
}

CInstrumentFrame::CInstrumentFrame(int command, const QByteArray& payload)
    : m_iCommand(command)
    , m_Payload(payload)
{
    PadForLength();
}

CInstrumentFrame::CInstrumentFrame(int command, const QString& text)
    : m_iCommand(command)
    , m_Payload(text.toLatin1() + '\0')
{
    PadForLength();
}

CInstrumentFrame::CInstrumentFrame(const CInstrumentFrame& other)
    : m_iCommand(other.m_iCommand)
    , m_Payload(other.m_Payload)
{
    PadForLength();
}

CInstrumentFrame CInstrumentFrame::ErrorFrame(qsizetype length)
{
    return CInstrumentFrame(instrument::kError, length);
}

void CInstrumentFrame::PadForLength()
{
    // No frame the PC sends is a whole multiple of 64 bytes long.
    m_iPad = (m_Payload.size() + 6) % 64 == 0 ? 1 : 0;
}

quint16 CInstrumentFrame::ComputeChecksum()
{
    quint32 sum = quint32(m_iCommand & 0xFF) + quint32(m_Payload.size()) + quint32(m_iPad);
    for (char c : m_Payload)
        sum += quint8(c);
    m_uChecksum = quint16(sum);
    return m_uChecksum;
}

QByteArray CInstrumentFrame::Serialise()
{
    ComputeChecksum();
    const qsizetype L = m_Payload.size();
    QByteArray wire;
    wire.reserve(L + m_iPad + 6);
    wire.append(char(m_iCommand));
    wire.append(char(L >> 8));
    wire.append(char(L & 0xFF));
    wire.append(m_Payload);
    wire.append(char(m_iPad));
    wire.append(QByteArray(m_iPad, '\0'));
    wire.append(char(m_uChecksum >> 8));
    wire.append(char(m_uChecksum & 0xFF));
    return wire;
}

bool CInstrumentFrame::Send(CInstrumentPort& port)
{
    const QByteArray wire = Serialise();
    return port.Write(wire.constData(), wire.size());
}

bool ReadInstrumentFrame(const std::function<bool(quint8&)>& next, CInstrumentFrame& frame)
{
    for (;;) {
        quint8 head[3];
        if (!next(head[0]) || !next(head[1]) || !next(head[2]))
            return false;
        const int L = head[1] * 256 + head[2];
        if (L > instrument::kMaxPayload)
            continue; // an impossible length: the next byte is a new command byte
        QByteArray payload(L, '\0');
        for (int i = 0; i < L; ++i) {
            quint8 b;
            if (!next(b))
                return false;
            payload[i] = char(b);
        }
        quint8 pad = 0;
        if (!next(pad))
            return false;
        for (int i = 0; i < pad; ++i) {
            quint8 skip;
            if (!next(skip))
                return false;
        }
        quint8 sum[2];
        if (!next(sum[0]) || !next(sum[1]))
            return false;
        frame.m_iCommand = head[0];
        frame.m_Payload = payload;
        frame.m_iPad = pad;
        if (frame.ComputeChecksum() == quint16(sum[0] << 8 | sum[1]))
            return true;
    }
}

bool ReceiveInstrumentFrame(CInstrumentPort& port, CInstrumentFrame& frame)
{
    // One deadline for the whole wait: a line that talks without ever sending a valid frame (a
    // device that is no instrument) is given up as a silent one is.
    const QDeadlineTimer deadline = port.ReplyDeadline();
    return ReadInstrumentFrame([&](quint8& b) { return port.ReadBefore(reinterpret_cast<char*>(&b), 1, deadline); }, frame);
}

bool IsInReplyList(int code, const int* list, int count)
{
    for (int i = 0; i < count; ++i) {
        if (list[i] == code)
            return true;
    }
    return false;
}

bool InstrumentWaitReplyOf(CInstrumentPort& port, const int* accepted, int count, CInstrumentFrame& frame)
{
    if (!ReceiveInstrumentFrame(port, frame))
        return false;
    if (IsInReplyList(frame.Command(), accepted, count))
        return true;
    if (frame.Command() == instrument::kError)
        SetInstrumentError(frame.Payload().isEmpty() ? instrument::kErrorWithoutCode : quint8(frame.Payload().at(0)));
    return false;
}

bool InstrumentWaitReply(CInstrumentPort& port, int expected, CInstrumentFrame& frame)
{
    return InstrumentWaitReplyOf(port, &expected, 1, frame);
}

bool InstrumentWaitReplyLonger(CInstrumentPort& port, int expected, int timeoutMs, CInstrumentFrame& frame)
{
    int reply = 0;
    int write = 0;
    if (!port.GetTimeouts(reply, write) || !port.SetTimeouts(timeoutMs, write))
        return false;
    const bool ok = InstrumentWaitReply(port, expected, frame);
    port.SetTimeouts(reply, write);
    return ok;
}
