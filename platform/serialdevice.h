#pragma once
// A serial line on a device path (a USB serial adapter, a pseudo-terminal), opened raw through
// termios. The device is open exactly when Fd() is not -1; every failing Open closes what it
// opened, so a failed object is closed, never half open. Opened lines are exclusive (TIOCEXCL)
// until Close, which gives the exclusive flag back before closing so that a pseudo-terminal whose
// peer stays open can be opened again. Not thread-safe, except that ReadSome (which records no
// error text) may run on one thread while Write runs on another.

#include <QString>
#include <QtGlobal>

namespace platform {

// The line settings; parity 'N', 'E' or 'O'; data bits 5..8; stop bits 1 or 2.
struct SSerialLine {
    int iBaud = 115200;
    int iDataBits = 8;
    char cParity = 'N';
    int iStopBits = 1;
};

class CSerialDevice {
public:
    CSerialDevice() = default;
    ~CSerialDevice();
    CSerialDevice(const CSerialDevice&) = delete;
    CSerialDevice& operator=(const CSerialDevice&) = delete;

    // Opens path non-blocking and without becoming its controlling terminal, sets it raw (no
    // echo, no CR/LF translation, no signals, no flow control, CLOCAL | CREAD) with line, raises
    // DTR and RTS and empties both queues. False when already open (nothing changes), when the
    // path cannot be opened or is no terminal, or when line is not supported; then closed.
    bool Open(const QString& path, const SSerialLine& line = {});
    // Drops DTR and RTS, releases the exclusive flag and closes. False when it was not open.
    bool Close();
    bool IsOpen() const { return m_iFd >= 0; }
    int Fd() const { return m_iFd; }
    const QString& Path() const { return m_strPath; }

    // Changes the line settings of the open device; false (settings unchanged) when unsupported.
    bool SetLine(const SSerialLine& line);
    // Writes all n bytes, waiting while the line takes no more, for at most timeoutMs in all.
    // False when closed, on an error, or when not everything was out in time.
    bool Write(const char* p, qsizetype n, int timeoutMs);
    // Waits at most timeoutMs (monotonic; -1 without limit) until bytes arrive or wakeFd (when
    // not -1) becomes readable, then takes up to n of them. The count taken; 0 on time-out or
    // wake-up; -1 when the line is lost (hung up, I/O error) or the device is closed.
    qsizetype ReadSome(char* p, qsizetype n, int timeoutMs, int wakeFd = -1);
    // Discards what waits in both directions (tcflush); false when closed.
    bool Flush();
    // Raises (true) or drops the two modem lines; devices without them (pseudo-terminals) are
    // fine. False when closed or on another error.
    bool SetModemLines(bool bDtr, bool bRts);

    // The system's text of the last failure, for logs; empty after success of Open.
    const QString& LastError() const { return m_strLastError; }

private:
    bool Fail(const char* what);
    bool Apply(const SSerialLine& line);

    int m_iFd = -1;
    QString m_strPath;
    QString m_strLastError;
};

// True when baud has a termios speed here.
bool IsSupportedBaud(int baud);

} // namespace platform
