#pragma once
// The older instrument's RS-232 port: one serial device used synchronously by its link. Closed
// after construction and after Close; every operation on a closed port does nothing and answers
// false, -1 or 0 (IsInputEmpty and IsOutputEmpty answer true). The port number is the caller's
// (the 1-based position of the device in the last port list); the device path is kept with it.
// Line errors the driver counts (framing, parity, overrun, break) are only gathered in
// m_dwCommErrors with the flag bits of the original port class; no operation fails on them.

#include "platform/serialdevice.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class CCom {
public:
    // Parity codes and stop-bits codes of the line settings.
    enum Parity : quint8 { NoParity = 0, OddParity = 1, EvenParity = 2 };
    enum StopBits : quint32 { OneStopBit = 0, TwoStopBits = 2 };
    // Flag bits of m_dwCommErrors.
    enum CommError : quint32 { ErrRxOver = 0x1, ErrOverrun = 0x2, ErrParity = 0x4, ErrFrame = 0x8, ErrBreak = 0x10 };

    CCom() = default;
    virtual ~CCom();
    CCom(const CCom&) = delete;
    CCom& operator=(const CCom&) = delete;

    // Opens the device at path raw and exclusive, read and write time-outs 1000 ms, then
    // SetState. False at once when a port is open (it stays as it was); false and closed when the
    // device does not open or refuses the settings.
    bool Open(const QString& path, int portNumber, quint32 baud, quint8 parity, quint32 dataBits, quint32 stopBits);
    // Applies the line settings with DTR and RTS raised, then discards both queues whatever the
    // outcome; true when the device took the settings.
    bool SetState(quint32 baud, quint8 parity, quint32 dataBits, quint32 stopBits);
    // Drops DTR and RTS and closes; the port number becomes -1. False on a closed port.
    bool Close();
    bool IsOpen() const { return m_device.IsOpen(); }
    int PortNumber() const { return m_iPortNumber; }
    const QString& PortPath() const { return m_device.Path(); }

    // Writes count bytes (count 0: up to the first zero byte), all of them or false when the line
    // took nothing for the write time-out.
    bool Write(const char* bytes, quint32 count);
    bool WriteByte(char byte);
    // -1 at once when nothing is queued; otherwise reads what is queued up to count and waits up
    // to the read time-out for the rest; 1. m_dwTransferred tells how many arrived.
    int Read(char* buffer, quint32 count);
    bool ReadByte(char& byte);
    // Waits at most ms (monotonic) until a byte is queued; true when one is.
    bool WaitInput(int ms);

    bool IsInputEmpty();
    bool IsOutputEmpty();
    // Bytes queued in that direction; 0 on a closed port.
    int GetInQueueCount();
    int GetOutQueueCount();
    bool PurgeInput();
    bool PurgeOutput();
    bool Purge();
    // Read time-out t ms, write time-out c ms plus 1 ms per byte.
    bool SetTimeouts(quint32 t, quint32 c);

    // Records the error code's system text; a derived port may report it further.
    virtual void OnError(int code);

    QString m_strLastError;
    quint32 m_dwCommErrors = 0;
    quint32 m_dwTransferred = 0;
    quint32 m_dwBaudRate = 0;
    quint8 m_byParity = 0;
    quint32 m_dwByteSize = 0;
    quint32 m_dwStopBits = 0;

private:
    // Adds the driver's new line-error counts to m_dwCommErrors (drivers without counts add none).
    void GatherErrors();
    int RecordLastError();

    platform::CSerialDevice m_device;
    int m_iPortNumber = -1;
    quint32 m_dwReadTimeout = 1000;
    quint32 m_dwWriteTimeout = 1000;
    struct Counts {
        int frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
    } m_counts;
};

// The machine's serial ports as device paths, in name order: the ttyS* that are real UARTs (a
// device link and a type other than 0, unknown), every ttyUSB* and ttyACM*; Bluetooth links
// (rfcomm*) and everything else left out. The environment variable TARVELLO_KORDEL_PORTS (device
// paths separated by ':') replaces the list. False, ports empty, when sysfs cannot be read.
bool EnumerateSerialPorts(QStringList& ports, const QString& sysfsRoot = QStringLiteral("/sys/class/tty"));
