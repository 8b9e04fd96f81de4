#pragma once
// The byte pipe to the newer instrument: a serial device with one reader thread that copies every
// received byte into a receive ring of 4103 bytes (one frame of 4096 payload bytes fits while the
// GUI thread is busy). The GUI thread opens, writes, reads and closes; the ring is shared with the
// reader under one lock. The reader lives exactly as long as the open state; a hung-up line (the
// instrument unplugged) marks the port lost, and a Read on a lost port with an empty ring fails at
// once. Time-outs are in milliseconds on a monotonic clock. While a read waits on the GUI thread,
// the windows' events are handled every 40 ms or so: a click may come in the middle of a read.

#include "platform/serialdevice.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>

#include <mutex>
#include <thread>

class CInstrumentPort {
public:
    static constexpr int kRingSize = 4103;
    static constexpr int kDefaultReplyTimeoutMs = 5000;
    static constexpr int kWriteTotalConstantMs = 1000;
    static constexpr int kPumpEveryMs = 40;

    CInstrumentPort() = default;
    ~CInstrumentPort();
    CInstrumentPort(const CInstrumentPort&) = delete;
    CInstrumentPort& operator=(const CInstrumentPort&) = delete;

    // Opens the device path with the line settings and starts the reader; reply time-out 5000 ms.
    // False when already open (nothing changes) or when anything fails (then closed).
    bool Open(const QString& path, const platform::SSerialLine& line = {});
    // Stops the reader (within a few ms), drops DTR and RTS and closes. False when not open.
    bool Close();
    bool IsOpen() const { return m_Device.IsOpen(); }
    // True once the reader saw the line hang up.
    bool IsLost() const;
    // Takes the line as lost: a read waiting now, and every later one on an empty ring, fails at
    // once; the port stays open until Close.
    void GiveUp();

    // Writes the whole buffer within the write-total constant; false when closed or short.
    bool Write(const char* p, qsizetype n);
    bool WriteByte(quint8 b) { return Write(reinterpret_cast<const char*>(&b), 1); }
    // Takes exactly n bytes from the ring: waits up to the reply time-out only while the ring is
    // empty. False on time-out, when fewer were there (those are consumed), closed or lost.
    bool Read(char* p, qsizetype n);
    bool ReadByte(quint8& b) { return Read(reinterpret_cast<char*>(&b), 1); }
    // As Read, but waits only until the deadline, however many reads share it.
    bool ReadBefore(char* p, qsizetype n, const QDeadlineTimer& deadline);
    // The reply time-out (scaled) from now.
    QDeadlineTimer ReplyDeadline() const;
    // The unread bytes in the ring.
    qsizetype Pending() const;

    // The pair to save before and restore after a longer wait; false when closed.
    bool SetTimeouts(int replyTimeoutMs, int writeTotalConstantMs);
    bool GetTimeouts(int& replyTimeoutMs, int& writeTotalConstantMs) const;

    const QString& LastError() const { return m_Device.LastError(); }

    // Test seam: every reply wait lasts percent / 100 of its time-out (100 = real time).
    static void SetTimeScalePercent(int percent);
    static int ScaledMs(int ms);

private:
    void ReaderLoop();
    void OnBytesReceived(const char* p, qsizetype n);
    void StopReader();
    void SignalData();
    // Waits until the data event is signalled or ms have passed; clears it.
    void WaitForData(int ms);
    // Handles the GUI thread's waiting events unless that was done less than kPumpEveryMs ago.
    void KeepWindowsAlive();

    platform::CSerialDevice m_Device;
    int m_iReplyTimeoutMs = kDefaultReplyTimeoutMs;
    int m_iWriteTotalMs = kWriteTotalConstantMs;
    QElapsedTimer m_PumpClock;

    mutable std::mutex m_Lock; // guards the ring, its positions, the count and the lost flag
    // The data event: an event descriptor the reader signals after adding bytes (or losing the
    // line), which Read waits on with a monotonic time-out, the lock not held.
    int m_iDataEvent = -1;
    char m_Ring[kRingSize] = {};
    int m_iWrite = 0;
    int m_iRead = 0;
    int m_iCount = 0;
    bool m_bLost = false;

    std::thread m_Reader;
    int m_StopPipe[2] = {-1, -1};
};
