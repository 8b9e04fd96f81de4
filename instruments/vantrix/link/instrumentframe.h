#pragma once
// The frames the PC and the newer instrument exchange: command, payload length L (big-endian),
// L payload bytes (at most 4096), pad count n, n zero bytes, checksum (big-endian). The checksum
// is the sum modulo 65536 of the command, L as one number, the payload bytes and n (not the pad
// bytes). Frames built here carry n = 1 exactly when L + 6 is a multiple of 64; received frames
// may carry any n. Everything runs on the GUI thread; the last error code the instrument sent
// lives in g_iInstrumentError.

#include <QByteArray>
#include <QString>

#include <functional>
#include <initializer_list>

class CInstrumentPort;

namespace instrument {
constexpr int kMaxPayload = 4096;
constexpr quint8 kAck = 0xA0;
constexpr quint8 kError = 0xA1;
constexpr quint8 kProgress = 0xA2;
// The code stored for an error reply without payload.
constexpr int kErrorWithoutCode = 17;
} // namespace instrument

// The first payload byte of the last 0xA1 reply (17 without payload); successes and time-outs
// leave it as it was.
extern int g_iInstrumentError;
void SetInstrumentError(int code);

class CInstrumentFrame {
public:
    // A frame with length zero bytes of payload (the exchange uses 0).
    explicit CInstrumentFrame(int command = 0, qsizetype length = 0);
    CInstrumentFrame(int command, const QByteArray& payload);
    // The text's single bytes and one 0 byte (the caller checks the text is printable ASCII).
    CInstrumentFrame(int command, const QString& text);
    // Copies command and payload; the pad count follows the payload.
    CInstrumentFrame(const CInstrumentFrame& other);
    CInstrumentFrame& operator=(const CInstrumentFrame& other) = default;
    // An 0xA1 frame of length zero payload bytes, for the emulators of tests.
    static CInstrumentFrame ErrorFrame(qsizetype length);

    int Command() const { return m_iCommand; }
    const QByteArray& Payload() const { return m_Payload; }
    int PadCount() const { return m_iPad; }
    quint16 Checksum() const { return m_uChecksum; }

    // Computes, stores and returns the checksum.
    quint16 ComputeChecksum();
    // The frame as it goes on the wire (checksum computed first).
    QByteArray Serialise();
    // One Write of the whole frame; false when the write failed.
    bool Send(CInstrumentPort& port);

private:
    friend bool ReadInstrumentFrame(const std::function<bool(quint8&)>& next, CInstrumentFrame& frame);
    void PadForLength();

    int m_iCommand = 0;
    QByteArray m_Payload;
    quint16 m_uChecksum = 0;
    int m_iPad = 0;
};

// Reads one frame with a valid checksum into frame; an impossible length drops its three bytes,
// a wrong checksum drops the frame, and reading goes on with the next byte. False when no valid
// frame has come within the reply time-out from the start (what was read is lost).
bool ReceiveInstrumentFrame(CInstrumentPort& port, CInstrumentFrame& frame);
// The same reader over any byte source: next gives the next byte, or false when none comes (the
// read then fails). Checks nothing of time; ReceiveInstrumentFrame is it over the port.
bool ReadInstrumentFrame(const std::function<bool(quint8&)>& next, CInstrumentFrame& frame);
// Receives one frame; true when its command is expected (one of accepted). An 0xA1 reply sets
// g_iInstrumentError; like every other code, and a late byte, it gives false.
bool InstrumentWaitReply(CInstrumentPort& port, int expected, CInstrumentFrame& frame);
bool InstrumentWaitReplyOf(CInstrumentPort& port, const int* accepted, int count, CInstrumentFrame& frame);
bool IsInReplyList(int code, const int* list, int count);
// Waits for expected with the reply time-out set to timeoutMs, restoring the saved pair whatever
// the outcome; false without waiting when the pair cannot be saved or set.
bool InstrumentWaitReplyLonger(CInstrumentPort& port, int expected, int timeoutMs, CInstrumentFrame& frame);
