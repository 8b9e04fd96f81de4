// vantrix-emulator: an emulated newer instrument on a pseudo-terminal, for the tests of the
// instrument exchange and for a person without the device. It prints the device path to open
// as its first line and takes control lines (faults, delays, unplugging) on standard input,
// answering each with "ok". Its frame and command code are its own, not the program's link.

#include "emulatorframes.h"
#include "emulatormeasure.h"
#include "emulatorplants.h"
#include "plantrecords.h"

#include <algorithm>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using emulator::BuildFrame;
using emulator::SFrame;

namespace {

// kAck works both ways: it is the plain success reply, and received from the program it asks for
// the next step of a listing or fetch (Ack). kTick goes out ahead of the final kAck of a firmware
// command.
constexpr int kAck = 0xA0, kError = 0xA1, kTick = 0xA2;
// These travel as the one payload byte of a kError reply.
constexpr int kErrNoFile = 2, kErrBadName = 3, kErrUnknown = 1, kErrBadSize = 4, kErrBadTrailer = 5;

// An update file ends in the CRC-16 (reflected 0xA001, start 0xFFFF) of what precedes it, high
// byte first.
bool HasCrcTrailer(const QByteArray& data)
{
    // Two bytes or fewer leave no content ahead of the trailer.
    if (data.size() < 3)
        return false;
    quint16 crc = 0xFFFF;
    // Stops before the two trailer bytes: for 10 bytes, i runs from 0 to 7. Adding to i rather
    // than subtracting from the size cannot go below zero.
    for (qsizetype i = 0; i + 2 < data.size(); ++i) {
        crc ^= static_cast<unsigned char>(data.at(i));
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    const qsizetype n = data.size();
    // The casts matter where char is signed: a trailer byte of 0x80 or more would otherwise extend
    // its sign over the high byte. Trailer bytes 12 34 compare as 0x1234.
    return crc == quint16(static_cast<unsigned char>(data.at(n - 2)) << 8 | static_cast<unsigned char>(data.at(n - 1)));
}

// Set by the signal handler and by the control line "quit", read at the head of the loop in Run.
// This type is what a handler may write to while the loop reads it.
volatile std::sig_atomic_t g_bStop = 0;

void OnSignal(int)
{
    g_bStop = 1;
}

QString Hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex(' '));
}

// The faults and settings a control line arms; one-shot faults apply to the next reply.
struct SFaults {
    // One byte 0x42 ahead of the frame.
    bool bStray = false;
    // The bytes 00 ff ff ahead of the frame.
    bool bBadLen = false;
    bool bBadSum = false;
    bool bOverflow = false;
    // Handed to BuildFrame; -1 is the value for a reply without this fault.
    int iPad = -1;
    // Counts requests still to be dropped, so it is used up in Handle, not in Reply.
    int iSilence = 0;
    // Waits for a reply of this code, however many others go out before it; then the payload is
    // cut to iShortLength.
    int iShortCode = -1;
    int iShortLength = 0;
    int iErrorCode = -2; // -2 none, -1 without payload
    // Bytes taken off the end of the next fetched file, and iExtra bytes added to it, while the
    // announced size stays that of the stored file.
    int iTruncate = 0;
    int iExtra = 0;
    // Blocks of a transfer, in either direction, after which the line drops; 0 drops it before the
    // first block, -1 is no hangup.
    int iHangupAfter = -1;
    QStringList extraNames; // listed after the stored files by the next listing
    // Commands refused once with an error: the code and a name its payload must hold (empty: any).
    QList<QPair<int, QByteArray>> refused;
};

// "ok measured P plants C circuits K without kv", or an error naming the file that failed.
QString MeasureAnswer(const SMeasureRun& run)
{
    // The counts are given with an error too, so a run that failed on one file still tells how far
    // it came.
    const QString done = QStringLiteral("measured %1 plants %2 circuits %3 without kv").arg(run.plants).arg(run.circuits).arg(run.withoutKv);
    return run.error.isEmpty() ? QStringLiteral("ok ") + done : QStringLiteral("error %1 did not read or write, %2").arg(run.error, done);
}

// One thread does everything. Run polls the terminal and standard input; a request goes from
// m_Reader through Handle to Reply, which only queues bytes in m_Out, and Pump writes them when
// the delay and the baud rate allow. A transfer lives in m_State2 and moves one step with each
// request from the program.
class CEmulator {
public:
    bool Start(const QString& folder, const QString& link, int baud, const QString& log);
    void Run();
    // Runs a control line; answers it on standard output when bAnswer.
    void Control(const QString& line, bool bAnswer = true);
    // Set by OpenTerminal, so it may change with a "plug".
    const QString& SlavePath() const { return m_strSlave; }
    // The catalogue's text sources the measuring run reads the valves' Kv from.
    QString m_strCatalogue;

    // What the versions block reports; a raw block replaces it when set.
    struct SVersions {
        QString strApp = QStringLiteral("1.2.3.4");
        QString strDatabase = QStringLiteral("5.6.7.8");
        QString strWireless = QStringLiteral("2.1");
        QString strSensor = QStringLiteral("1.3");
        QString strKey = QStringLiteral("DEMO");
        quint32 uDataVersion = 4030;
        bool bSensor = true;
        QByteArray raw;
    } m_Versions;
    QByteArray m_State = QByteArray(1, '\2');
    int m_iTicks = 3;
    // Takes the place of m_iDelayMs for command 0x22 alone.
    int m_iFirstContactDelayMs = 0;
    int m_iBootCode = 0; // non-zero: the probes and information commands answer 0xA1 with it
    int m_iRebootMs = 3000; // how long a restart (0x87) keeps it silent
    // Sets one option of the versions block or the state ("--versions" as "versions"); false
    // when name is none of them.
    bool SetOption(const QString& name, const QString& value);
    QByteArray VersionsBlock() const;

private:
    bool OpenTerminal();
    void CloseTerminal();
    void Handle(const SFrame& f);
    void Reply(int command, const QByteArray& payload = {});
    void Log(char dir, const QByteArray& frame);
    void Pump();
    int PollTimeout() const;

    void List(const SFrame& f);
    void Get(const SFrame& f);
    void Put(const SFrame& f, bool bUpdate);
    void Ack(const SFrame& f);
    void Block(const SFrame& f);
    void End();
    void Firmware(const SFrame& f);
    void Service(const SFrame& f);
    // The restart: silent for m_iRebootMs, then reporting the versions of what it was sent.
    void Restart();
    // The version the received table "hft-vantrix.txt" gives a file name (without regard to
    // case); empty when the table or the record is missing.
    QString ReceivedVersion(const QString& name) const;
    // The stored file of a name from the wire; empty when the name is no plain file name.
    QString Confined(const QByteArray& rawName) const;

    QString m_strFolder;
    QString m_strLink;
    QString m_strSlave;
    // -1 while unplugged; Reply and Pump then do nothing, and poll passes over the descriptor.
    int m_iMaster = -1;
    int m_iSlave = -1;
    // 0 or less turns the pacing off in both directions.
    int m_iBaud = 115200;
    QFile m_Log;
    emulator::CFrameReader m_Reader;
    SFaults m_Faults;
    int m_iDelayMs = 0;

    // Output, paced to the baud rate: bytes and the time before which they must not go.
    QByteArray m_Out;
    qint64 m_iNotBefore = 0;
    // The pace of one burst: when it began and how many bytes have gone since. m_iPaceSent returns
    // to 0 once m_Out is empty.
    qint64 m_iPaceStart = 0;
    qint64 m_iPaceSent = 0;
    // Input, as the line carries it: what was read arrived no sooner than its bytes take at the
    // baud rate, so no answer leaves before the end of its request (ms of m_Clock).
    qint64 m_iInLineEnd = 0;
    QElapsedTimer m_Clock;

    // The transfer in progress.
    enum class EState { Idle, Listing, Getting, Putting } m_State2 = EState::Idle;
    // Names still to be sent, one for each acknowledgement.
    QStringList m_Listing;
    // The whole file as it will be sent, the truncate and extra faults already applied, so a
    // change on disk during the transfer has no effect.
    QByteArray m_GetData;
    qsizetype m_iGetOffset = 0;
    // Counts the blocks of a fetch or of a store for iHangupAfter; both start it at 0.
    int m_iBlocksSent = 0;
    QString m_strPutPath;
    quint32 m_uPutSize = 0;
    bool m_bPutUpdate = false;
    QByteArray m_PutData;
    // Since the last restart: app.bin received, firmware programmed (0x89 handheld.srec, 0x8C
    // sensorunit.srec); a restart takes their versions from the received table.
    bool m_bAppReceived = false;
    bool m_bDatabaseReceived = false;
    bool m_bWirelessProgrammed = false;
    bool m_bSensorProgrammed = false;
    // Handle drops requests before this time of m_Clock; output already queued still goes out.
    qint64 m_iSilentUntil = 0;
};

bool CEmulator::Start(const QString& folder, const QString& link, int baud, const QString& log)
{
    m_strFolder = folder;
    m_strLink = link;
    m_iBaud = baud;
    // The delays, the pace and the restart silence are all measured on this clock, so it must run
    // before the first request.
    m_Clock.start();
    if (!log.isEmpty()) {
        m_Log.setFileName(log);
        // Appended, so that several runs can share a log, and unbuffered, so that lines written
        // before a kill are in it.
        if (!m_Log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
    }
    return OpenTerminal();
}

bool CEmulator::OpenTerminal()
{
    // O_NOCTTY keeps the terminal from becoming the emulator's controlling one, where its line
    // events would reach this process as signals.
    m_iMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The slave side can be opened only after grantpt and unlockpt.
    if (m_iMaster < 0 || ::grantpt(m_iMaster) != 0 || ::unlockpt(m_iMaster) != 0)
        return false;
    // ptsname returns a static buffer, so the name is copied at once.
    m_strSlave = QString::fromLocal8Bit(::ptsname(m_iMaster));
    // Our own slave descriptor keeps the line up across the program's opens and closes.
    m_iSlave = ::open(m_strSlave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Raw mode is set through the slave: with the default settings the line would echo the binary
    // frames, translate CR and LF and hold input back until a line end. The master is made
    // non-blocking so that a program that does not read cannot stall the loop in Pump.
    termios t {};
    if (m_iSlave < 0 || ::tcgetattr(m_iSlave, &t) != 0)
        return false;
    ::cfmakeraw(&t);
    ::tcsetattr(m_iSlave, TCSANOW, &t);
    ::fcntl(m_iMaster, F_SETFL, ::fcntl(m_iMaster, F_GETFL) | O_NONBLOCK);
    if (!m_strLink.isEmpty()) {
        // symlink fails on an existing name, so the link is made under a temporary name and
        // renamed over the old one. A program opening the path meanwhile finds either the old link
        // or the new one.
        const QString tmp = m_strLink + QStringLiteral(".new");
        // A leftover of an earlier run would make symlink fail.
        QFile::remove(tmp);
        if (::symlink(m_strSlave.toLocal8Bit().constData(), tmp.toLocal8Bit().constData()) != 0
            || ::rename(tmp.toLocal8Bit().constData(), m_strLink.toLocal8Bit().constData()) != 0)
            return false;
    }
    // Half a frame or unsent output of the earlier line must not run into the new one.
    m_Reader = {};
    m_Out.clear();
    m_State2 = EState::Idle;
    return true;
}

void CEmulator::CloseTerminal()
{
    // Unplugged, the link leads nowhere: the freed pseudo-terminal's name may soon be another
    // program's.
    if (m_iMaster >= 0 && !m_strLink.isEmpty())
        QFile::remove(m_strLink);
    if (m_iMaster >= 0)
        ::close(m_iMaster);
    if (m_iSlave >= 0)
        ::close(m_iSlave);
    // With both at -1 a second call closes nothing, which "plug" and the end of Run rely on.
    m_iMaster = m_iSlave = -1;
    m_Out.clear();
    // A transfer does not outlive the line: after a "plug" the program must ask for the file or
    // listing anew.
    m_State2 = EState::Idle;
}

void CEmulator::Log(char dir, const QByteArray& frame)
{
    if (!m_Log.isOpen())
        return;
    // One line a frame: time in UTC, '<' for a reply or '>' for a request, then the bytes in hex.
    const QString line = QStringLiteral("%1 %2 %3\n")
                             .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), QChar::fromLatin1(dir), Hex(frame));
    m_Log.write(line.toLatin1());
}

void CEmulator::Reply(int command, const QByteArray& payload)
{
    // Unplugged, a reply is dropped and the armed faults stay for a later one.
    if (m_iMaster < 0)
        return;
    QByteArray body = payload;
    int code = command;
    // The error comes before the cut below, so a "short" on 0xA1 can act on the error made here.
    // "fault error 2" turns the next reply into 0xA1 with the byte 02; "fault error" alone gives
    // 0xA1 without payload.
    if (m_Faults.iErrorCode != -2) {
        code = kError;
        body = m_Faults.iErrorCode < 0 ? QByteArray() : QByteArray(1, char(m_Faults.iErrorCode));
        m_Faults.iErrorCode = -2;
    }
    // For example "fault short 0x98 10" cuts the 30 bytes of the versions block to 10. A length at
    // or above the payload's changes nothing but still uses up the fault.
    if (code == m_Faults.iShortCode) {
        body.truncate(m_Faults.iShortLength);
        m_Faults.iShortCode = -1;
    }
    QByteArray wire;
    if (m_Faults.bOverflow) {
        // 5000 bytes a reader drops whether it takes them as they come or its ring overflows at
        // the 4104th: impossible lengths up to there, then one frame with a wrong checksum.
        for (int i = 0; i < 1368; ++i)
            wire.append(QByteArray::fromHex("00ffff"));
        // The 1368 rounds of three bytes above make the 4104.
        wire.append(BuildFrame(0x5A, QByteArray(890, char(0x5A)), 0, true));
        m_Faults.bOverflow = false;
    }
    if (m_Faults.bStray)
        wire.append(char(0x42));
    if (m_Faults.bBadLen)
        wire.append(QByteArray::fromHex("00ffff"));
    // Stray, bad length and overflow can be armed together; they then go out in one run ahead of
    // the same frame.
    m_Faults.bStray = m_Faults.bBadLen = false;
    const QByteArray frame = BuildFrame(code, body, m_Faults.iPad, m_Faults.bBadSum);
    m_Faults.iPad = -1;
    m_Faults.bBadSum = false;
    // Only the frame is logged, not the stray bytes put before it.
    Log('<', frame);
    // The delay counts from the first reply of an empty queue; a reply that joins waiting output
    // follows it directly. The later of the two times holds, so even without a delay no answer
    // starts before its request has ended on the line.
    if (m_Out.isEmpty())
        m_iNotBefore = std::max(m_Clock.elapsed() + m_iDelayMs, m_iInLineEnd);
    m_Out += wire + frame;
}

QString CEmulator::Confined(const QByteArray& rawName) const
{
    // A name may come with its closing zero and bytes after it; what follows the zero is ignored.
    const qsizetype end = rawName.indexOf('\0');
    const QByteArray name = end < 0 ? rawName : rawName.left(end);
    // The path is built by joining the name to the folder, so a separator or ".." would lead out
    // of it.
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\'))
        return {};
    // Printable ASCII only, so the Latin-1 conversion below gives back the same characters.
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return {};
    }
    // Whether the file exists is left to the caller: Put takes a new name, the others test for it
    // and answer kErrNoFile.
    return QDir(m_strFolder).filePath(QString::fromLatin1(name));
}

void CEmulator::Handle(const SFrame& f)
{
    // Logged before the tests below, so requests that get no answer appear too. The frame is built
    // again from its command and payload, so bytes skipped by the reader are not shown.
    Log('>', BuildFrame(f.iCommand, f.payload));
    if (m_Clock.elapsed() < m_iSilentUntil)
        return; // restarting
    // Tested after the restart, so requests lost to a restart do not use up the count.
    if (m_Faults.iSilence > 0) {
        --m_Faults.iSilence;
        return;
    }
    // The first entry that fits is removed and the others stay, so arming the same refusal twice
    // refuses two requests. The name is searched anywhere in the payload, since a store has four
    // size bytes before it.
    for (qsizetype i = 0; i < m_Faults.refused.size(); ++i) {
        const auto& [code, name] = m_Faults.refused.at(i);
        if (code == f.iCommand && (name.isEmpty() || f.payload.contains(name))) {
            m_Faults.refused.removeAt(i);
            return Reply(kError, QByteArray(1, char(kErrUnknown)));
        }
    }
    // Commands without a case of their own go to the table in Service.
    switch (f.iCommand) {
    case 0x10: return List(f);
    case 0x11: return Get(f);
    case 0x12: return Put(f, false);
    case 0x16: return Put(f, true);
    case 0x13: {
        const QString path = Confined(f.payload);
        // An empty path means the name was refused, which is told apart from a file that is not
        // there.
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return Reply(kError, QByteArray(1, char(path.isEmpty() ? kErrBadName : kErrNoFile)));
        if (!QFile::remove(path))
            return Reply(kError, QByteArray(1, char(kErrUnknown)));
        RemovePlantEntry(m_strFolder, QFileInfo(path).fileName()); // the plant list follows its files
        return Reply(kAck);
    }
    case kAck: return Ack(f);
    case 0x52: return Block(f);
    case 0x53: return End();
    case 0x71: {
        // A boot code makes 0x71, 0x98, 0x99 and 0x9B fail; the transfers and the restart go on
        // working, which is how a new app.bin can be stored to end boot mode.
        if (m_iBootCode)
            return Reply(kError, QByteArray(1, char(m_iBootCode)));
        // Seconds since 1970, least significant byte first, unlike the sizes in the transfer
        // commands, which have the most significant byte first.
        QByteArray b(4, '\0');
        qToLittleEndian(quint32(QDateTime::currentSecsSinceEpoch()), b.data());
        return Reply(0x71, b);
    }
    case 0x98: return m_iBootCode ? Reply(kError, QByteArray(1, char(m_iBootCode))) : Reply(0x98, VersionsBlock());
    case 0x99: return m_iBootCode ? Reply(kError, QByteArray(1, char(m_iBootCode))) : Reply(0x99, m_State);
    case 0x22: {
        // The first-contact command takes its time on a real handheld.
        const int delay = m_iDelayMs;
        // Reply reads the delay while it queues, so the ordinary value can be put back right after
        // it.
        m_iDelayMs = m_iFirstContactDelayMs;
        Reply(kAck);
        m_iDelayMs = delay;
        return;
    }
    case 0x87: return Restart();
    case 0x9B:
        return m_iBootCode ? Reply(kError, QByteArray(1, char(m_iBootCode))) : Reply(kAck);
    case 0x9D: // the handheld's loggings and quick measurements go
        return ClearStoredMeasurements(m_strFolder) ? Reply(kAck) : Reply(kError, QByteArray(1, char(kErrUnknown)));
    case 0x88: case 0x8B: case 0x97: case 0x9A: case 0x9C:
        return Reply(kAck);
    case 0x89: case 0x8C: return Firmware(f);
    default: return Service(f);
    }
}

void CEmulator::List(const SFrame&)
{
    // Sorted by name, so a listing of the same folder has the same order each time.
    m_Listing = QDir(m_strFolder).entryList(QDir::Files, QDir::Name) + m_Faults.extraNames;
    m_Faults.extraNames.clear();
    m_State2 = EState::Listing;
    // Ten bytes: the count of names in the first four, the rest zero. For two files the exchange
    // is 0x50 with 2, then 0x51, 0x51 and 0x53, each sent on an acknowledgement.
    QByteArray header(10, '\0');
    qToBigEndian(quint32(m_Listing.size()), header.data());
    Reply(0x50, header);
}

void CEmulator::Get(const SFrame& f)
{
    const QString path = Confined(f.payload);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return Reply(kError, QByteArray(1, char(path.isEmpty() ? kErrBadName : kErrNoFile)));
    m_GetData = file.readAll();
    // The size is taken before the faults change the data. A file of 10000 bytes with "truncate
    // 100" is announced as 10000 but sent as 9900, in blocks of 4096, 4096 and 1708.
    QByteArray size(4, '\0');
    qToBigEndian(quint32(m_GetData.size()), size.data());
    // Limited to the file's size; a longer cut leaves an empty transfer.
    if (m_Faults.iTruncate > 0)
        m_GetData.chop(qMin<qsizetype>(m_Faults.iTruncate, m_GetData.size()));
    if (m_Faults.iExtra > 0)
        m_GetData += QByteArray(m_Faults.iExtra, char(0x78));
    m_Faults.iTruncate = m_Faults.iExtra = 0;
    m_iGetOffset = 0;
    m_iBlocksSent = 0;
    m_State2 = EState::Getting;
    Reply(0x51, size);
}

void CEmulator::Ack(const SFrame&)
{
    if (m_State2 == EState::Listing) {
        // The end also goes out only on an acknowledgement, the one for the last entry, or for the
        // header of an empty folder.
        if (m_Listing.isEmpty()) {
            m_State2 = EState::Idle;
            return Reply(0x53);
        }
        const QString name = m_Listing.takeFirst();
        QByteArray entry(4, '\0');
        // A name added by "fault name" that is not in the folder gets the size 0.
        qToBigEndian(quint32(QFileInfo(QDir(m_strFolder).filePath(name)).size()), entry.data());
        return Reply(0x51, entry + name.toLatin1() + '\0');
    }
    if (m_State2 == EState::Getting) {
        // Tested before the end of the data, so a count equal to the number of blocks drops the
        // line in place of the closing 0x53.
        if (m_Faults.iHangupAfter >= 0 && m_iBlocksSent >= m_Faults.iHangupAfter) {
            m_Faults.iHangupAfter = -1;
            // Gives output that is already due a last chance to leave; CloseTerminal throws the
            // rest away.
            Pump();
            CloseTerminal();
            return;
        }
        // An empty file gets here on the first acknowledgement and ends without a block.
        if (m_iGetOffset >= m_GetData.size()) {
            m_State2 = EState::Idle;
            return Reply(0x53);
        }
        // mid stops at the end of the data, so the last block is as short as what remains.
        const QByteArray block = m_GetData.mid(m_iGetOffset, 4096);
        m_iGetOffset += block.size();
        ++m_iBlocksSent;
        return Reply(0x52, block);
    }
    // An acknowledgement outside a transfer asks for nothing.
}

void CEmulator::Put(const SFrame& f, bool bUpdate)
{
    m_bPutUpdate = bUpdate;
    // Four bytes of size and at least two for the name.
    if (f.payload.size() < 6)
        return Reply(kError, QByteArray(1, char(kErrBadSize)));
    m_strPutPath = Confined(f.payload.mid(4));
    if (m_strPutPath.isEmpty())
        return Reply(kError, QByteArray(1, char(kErrBadName)));
    // Kept for End, which compares it with what came; blocks are accepted without regard to it.
    m_uPutSize = qFromBigEndian<quint32>(f.payload.constData());
    m_PutData.clear();
    m_iBlocksSent = 0;
    m_State2 = EState::Putting;
    Reply(kAck);
}

void CEmulator::Block(const SFrame& f)
{
    if (m_State2 != EState::Putting)
        return Reply(kError, QByteArray(1, char(kErrUnknown)));
    // Tested before the block is taken: "hangup-after 2" accepts two blocks and closes the line on
    // the third.
    if (m_Faults.iHangupAfter >= 0 && m_iBlocksSent >= m_Faults.iHangupAfter) {
        m_Faults.iHangupAfter = -1;
        CloseTerminal();
        return;
    }
    ++m_iBlocksSent;
    m_PutData += f.payload;
    Reply(kAck);
}

void CEmulator::End()
{
    if (m_State2 != EState::Putting)
        return Reply(kError, QByteArray(1, char(kErrUnknown)));
    // As in a fetch, the line drops before the end of a transfer that has had its blocks.
    if (m_Faults.iHangupAfter >= 0 && m_iBlocksSent >= m_Faults.iHangupAfter) {
        m_Faults.iHangupAfter = -1;
        CloseTerminal();
        return;
    }
    // Set before the checks, so a transfer that fails them is over too and must start again from
    // Put.
    m_State2 = EState::Idle;
    // The folder is untouched until the size and, for an update, the trailer have passed.
    if (quint32(m_PutData.size()) != m_uPutSize)
        return Reply(kError, QByteArray(1, char(kErrBadSize)));
    if (m_bPutUpdate && !HasCrcTrailer(m_PutData))
        return Reply(kError, QByteArray(1, char(kErrBadTrailer)));
    QSaveFile file(m_strPutPath);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(m_PutData) == m_PutData.size() && file.commit();
    // After the commit, so a file that could not be stored is not entered.
    if (ok)
        EnterReceivedPlant(m_strFolder, QFileInfo(m_strPutPath).fileName(), m_PutData, m_bPutUpdate);
    // Storing the file alone changes no reported version; Restart does that by these flags.
    if (ok && QFileInfo(m_strPutPath).fileName().compare(QLatin1String("app.bin"), Qt::CaseInsensitive) == 0)
        m_bAppReceived = true;
    if (ok && QFileInfo(m_strPutPath).fileName().compare(QLatin1String("keldb.xdb"), Qt::CaseInsensitive) == 0)
        m_bDatabaseReceived = true;
    Reply(ok ? kAck : kError, ok ? QByteArray() : QByteArray(1, char(kErrUnknown)));
}

void CEmulator::Firmware(const SFrame& f)
{
    // A refused name and a missing file both answer kErrNoFile here.
    const QString path = Confined(f.payload);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return Reply(kError, QByteArray(1, char(kErrNoFile)));
    // The ticks and the acknowledgement are queued together. A one-shot fault therefore strikes
    // the first tick, or the acknowledgement when m_iTicks is 0.
    for (int i = 0; i < m_iTicks; ++i)
        Reply(kTick);
    Reply(kAck);
    const QString name = QFileInfo(path).fileName();
    // The file's content is not looked at; the command and the name together decide which version
    // the next restart takes.
    if (f.iCommand == 0x89 && name.compare(QLatin1String("handheld.srec"), Qt::CaseInsensitive) == 0)
        m_bWirelessProgrammed = true;
    if (f.iCommand == 0x8C && name.compare(QLatin1String("sensorunit.srec"), Qt::CaseInsensitive) == 0)
        m_bSensorProgrammed = true;
}

QString CEmulator::ReceivedVersion(const QString& name) const
{
    QFile file(QDir(m_strFolder).filePath(QStringLiteral("hft-vantrix.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Halving the size leaves out an odd last byte.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\r\\n\\x{0}]+")), Qt::SkipEmptyParts)) {
        // The fields are those MakePack writes: name, path, version and more. A line
        // "app.bin;...;1.2.0;..." gives 1.2.0. A byte order mark left on the first name would keep
        // it from matching, hence its removal.
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() > 2 && fields.at(0).trimmed().remove(QChar(0xFEFF)).compare(name, Qt::CaseInsensitive) == 0)
            return fields.at(2).trimmed();
    }
    return {};
}

void CEmulator::Restart()
{
    // Read before Reply, which clears the armed error.
    const bool bRefused = m_Faults.iErrorCode != -2; // an armed error reply answers instead
    // Queued before the silence begins; m_iSilentUntil holds back requests only, so this answer
    // still leaves.
    Reply(kAck);
    if (bRefused)
        return;
    // A version missing from the table leaves the one reported before.
    const auto take = [&](const QString& name, QString& version) {
        const QString v = ReceivedVersion(name);
        if (!v.isEmpty())
            version = v;
    };
    if (m_bAppReceived)
        take(QStringLiteral("app.bin"), m_Versions.strApp);
    if (m_bDatabaseReceived)
        take(QStringLiteral("keldb.xdb"), m_Versions.strDatabase);
    if (m_bWirelessProgrammed)
        take(QStringLiteral("handheld.srec"), m_Versions.strWireless);
    if (m_bSensorProgrammed)
        take(QStringLiteral("sensorunit.srec"), m_Versions.strSensor);
    if (m_bAppReceived)
        m_iBootCode = 0; // a new application ends boot mode
    m_bAppReceived = m_bDatabaseReceived = m_bWirelessProgrammed = m_bSensorProgrammed = false;
    // A raw block set by "versions-hex" would hide the versions just taken.
    m_Versions.raw.clear();
    // Bytes already read behind the restart request are dropped with the reader.
    m_Reader = {};
    m_State2 = EState::Idle;
    m_iSilentUntil = m_Clock.elapsed() + m_iRebootMs;
}

void CEmulator::Service(const SFrame& f)
{
    // The service commands: code, request size, reply code, reply size.
    struct SRow {
        int code, request, reply, size;
    };
    // A row fits only with the exact payload size: 0x72 with eight bytes is acknowledged, with
    // four it gets 0xA1 and 01. Replies carry zeros of the given size and change no state, so 0x95
    // returns 32 zero bytes.
    static const SRow rows[] = {{0x14, 0, kAck, 0}, {0x15, 0, kAck, 0}, {0x20, 0, kAck, 0}, {0x70, 4, kAck, 0},
        {0x72, 8, kAck, 0}, {0x73, 0, 0x73, 8}, {0x74, 0, kAck, 0}, {0x75, 0, 0x75, 8}, {0x76, 0, kAck, 0},
        {0x77, 0, kAck, 0}, {0x78, 0, kAck, 0}, {0x79, 0, kAck, 0}, {0x7A, 0, kAck, 0}, {0x7B, 0, kAck, 0},
        {0x7C, 0, 0x7C, 8}, {0x81, 0, 0x81, 0}, {0x82, 1, kAck, 0}, {0x83, 0, 0x83, 1}, {0x84, 1, kAck, 0},
        {0x85, 0, kAck, 0}, {0x86, 0, kAck, 0}, {0x8A, 0, 0x8A, 0}, {0x8D, 0, 0x8D, 0}, {0x8E, 4, kAck, 0},
        {0x8F, 0, 0x8F, 4}, {0x90, 4, kAck, 0}, {0x91, 0, 0x91, 4}, {0x92, 0, kAck, 0}, {0x93, 0, kAck, 0},
        {0x94, 0, 0x94, 4}, {0x95, 0, 0x95, 32}};
    for (const SRow& r : rows) {
        if (r.code == f.iCommand && r.request == f.payload.size())
            return Reply(r.reply, QByteArray(r.size, '\0'));
    }
    Reply(kError, QByteArray(1, char(kErrUnknown)));
}

void CEmulator::Control(const QString& line, bool bAnswer)
{
    // Words are split at spaces and runs of them count as one, so a name or value cannot hold a
    // space.
    const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (w.isEmpty())
        return;
    // Handled apart, since its answer carries counts. The run is done within this call, so the
    // line is not served until it ends. The seed is 1 when none is given.
    if (w.at(0) == QLatin1String("measure")) {
        const SMeasureRun run = MeasureStoredPlants(m_strFolder, m_strCatalogue, w.value(1, QStringLiteral("1")).toUInt());
        if (bAnswer) {
            std::printf("%s\n", qPrintable(MeasureAnswer(run)));
            // Standard output into a pipe is held back in a buffer, so a waiting test would not
            // see the answer without this.
            std::fflush(stdout);
        }
        return;
    }
    // Base 0 takes 0x98 as well as 152. A word that is no number gives 0; the fallback is for a
    // missing word only.
    const auto num = [&](int i, int fallback = 0) { return w.size() > i ? w.at(i).toInt(nullptr, 0) : fallback; };
    QString answer = QStringLiteral("ok");
    const QString& c = w.at(0);
    const QString kind = w.value(1);
    if (c == QLatin1String("fault") && kind == QLatin1String("stray"))
        m_Faults.bStray = true;
    else if (c == QLatin1String("fault") && kind == QLatin1String("badlen"))
        m_Faults.bBadLen = true;
    else if (c == QLatin1String("fault") && kind == QLatin1String("badsum"))
        m_Faults.bBadSum = true;
    else if (c == QLatin1String("fault") && kind == QLatin1String("silence"))
        m_Faults.iSilence = num(2, 1);
    else if (c == QLatin1String("fault") && kind == QLatin1String("short")) {
        // Without a length the payload is cut to nothing.
        m_Faults.iShortCode = num(2);
        m_Faults.iShortLength = num(3);
    } else if (c == QLatin1String("fault") && kind == QLatin1String("error"))
        m_Faults.iErrorCode = w.size() > 2 ? num(2) : -1;
    else if (c == QLatin1String("fault") && kind == QLatin1String("overflow"))
        m_Faults.bOverflow = true;
    else if (c == QLatin1String("fault") && kind == QLatin1String("pad"))
        m_Faults.iPad = num(2, 3);
    else if (c == QLatin1String("fault") && kind == QLatin1String("truncate"))
        m_Faults.iTruncate = num(2);
    else if (c == QLatin1String("fault") && kind == QLatin1String("extra"))
        m_Faults.iExtra = num(2);
    else if (c == QLatin1String("fault") && kind == QLatin1String("hangup-after"))
        m_Faults.iHangupAfter = num(2);
    else if (c == QLatin1String("delay"))
        m_iDelayMs = num(1);
    else if (c == QLatin1String("ticks"))
        m_iTicks = num(1);
    else if (c == QLatin1String("fault") && kind == QLatin1String("name") && w.size() > 2)
        m_Faults.extraNames << w.at(2);
    else if (c == QLatin1String("fault") && kind == QLatin1String("refuse") && w.size() > 2)
        m_Faults.refused << qMakePair(num(2), w.value(3).toLatin1());
    else if (c == QLatin1String("fault") && kind == QLatin1String("boot"))
        m_iBootCode = num(2, 23);
    else if (c == QLatin1String("sensor") && (kind == QLatin1String("on") || kind == QLatin1String("off")))
        m_Versions.bSensor = kind == QLatin1String("on");
    else if (w.size() == 2 && SetOption(c, w.at(1))) {
    }
    else if (c == QLatin1String("unplug"))
        CloseTerminal();
    else if (c == QLatin1String("plug")) {
        // On a line that is still plugged this makes a reconnection: the old terminal goes, a new
        // one opens and the link is pointed at it.
        CloseTerminal();
        if (!OpenTerminal())
            answer = QStringLiteral("error cannot open a pseudo-terminal");
    } else if (c == QLatin1String("status")) {
        // "out" is the number of reply bytes not yet written to the terminal, so a test can wait
        // until it is 0.
        const auto [quick, logged] = CountStoredMeasurements(m_strFolder);
        answer = QStringLiteral("ok %1 %2 files %3 out %4 quick %5 logged %6")
                     .arg(m_iMaster >= 0 ? QStringLiteral("plugged") : QStringLiteral("unplugged"), m_strSlave)
                     .arg(QDir(m_strFolder).entryList(QDir::Files).size())
                     .arg(m_Out.size())
                     .arg(quick)
                     .arg(logged);
    }
    else if (c == QLatin1String("quit"))
        g_bStop = 1;
    else
        answer = QStringLiteral("error unknown control line: ") + line;
    // Lines of a script run unanswered, so the device path stays the first thing a reader gets.
    if (!bAnswer)
        return;
    std::printf("%s\n", answer.toLocal8Bit().constData());
    std::fflush(stdout);
}

bool CEmulator::SetOption(const QString& name, const QString& value)
{
    if (name == QLatin1String("versions"))
        m_Versions.strApp = value;
    else if (name == QLatin1String("db"))
        m_Versions.strDatabase = value;
    else if (name == QLatin1String("wireless"))
        m_Versions.strWireless = value;
    else if (name == QLatin1String("sensor"))
        m_Versions.strSensor = value;
    else if (name == QLatin1String("key"))
        m_Versions.strKey = value;
    else if (name == QLatin1String("data-version"))
        m_Versions.uDataVersion = value.toUInt();
    else if (name == QLatin1String("versions-hex"))
        m_Versions.raw = QByteArray::fromHex(value.toLatin1());
    else if (name == QLatin1String("state"))
        m_State = QByteArray(1, char(value.toInt()));
    else if (name == QLatin1String("state-hex"))
        m_State = QByteArray::fromHex(value.toLatin1());
    else if (name == QLatin1String("first-contact-delay"))
        m_iFirstContactDelayMs = value.toInt();
    else if (name == QLatin1String("reboot-ms"))
        m_iRebootMs = value.toInt();
    else
        return false;
    return true;
}

QByteArray CEmulator::VersionsBlock() const
{
    // Setting "versions-hex" to a text without hex digits empties it and brings back the composed
    // block.
    if (!m_Versions.raw.isEmpty())
        return m_Versions.raw;
    // Four parts, least significant first; a major.minor pair in two nibbles.
    const auto parts = [](const QString& v) {
        QByteArray b(4, '\0');
        const QStringList p = v.split(QLatin1Char('.'));
        for (int i = 0; i < 4 && i < p.size(); ++i)
            b[3 - i] = char(p.at(i).toInt());
        return b;
    };
    const auto nibbles = [](const QString& v) {
        const QStringList p = v.split(QLatin1Char('.'));
        // "2.1" becomes 0x21. Only the low four bits of each number are kept, so a part above 15
        // loses its upper bits.
        return char((p.value(0).toInt() & 0xF) << 4 | (p.value(1).toInt() & 0xF));
    };
    // Each piece replaces as many bytes as it has, so the block stays 30 long: application at 0,
    // wireless at 4, sensor at 8, database at 12, key at 16, data version at 26. The bytes between
    // are zero.
    QByteArray block(30, '\0');
    block.replace(0, 4, parts(m_Versions.strApp));
    block[4] = nibbles(m_Versions.strWireless);
    // With the sensor off its version byte is 0.
    block[8] = m_Versions.bSensor ? nibbles(m_Versions.strSensor) : '\0';
    block.replace(12, 4, parts(m_Versions.strDatabase));
    // Five characters of two bytes fill 16 to 25; a sixth would run into the data version at 26.
    const QString key = m_Versions.strKey.left(5);
    for (int i = 0; i < key.size(); ++i)
        qToLittleEndian(quint16(key.at(i).unicode()), block.data() + 16 + 2 * i);
    qToLittleEndian(m_Versions.uDataVersion, block.data() + 26);
    return block;
}

int CEmulator::PollTimeout() const
{
    // With nothing to send there is no time limit: poll sleeps until input or a signal comes.
    if (m_Out.isEmpty())
        return -1;
    const qint64 now = m_Clock.elapsed();
    if (now < m_iNotBefore)
        return int(m_iNotBefore - now);
    return m_iBaud > 0 ? 1 : 0;
}

void CEmulator::Pump()
{
    if (m_iMaster < 0 || m_Out.isEmpty())
        return;
    const qint64 now = m_Clock.elapsed();
    if (now < m_iNotBefore)
        return;
    qsizetype allowed = m_Out.size();
    if (m_iBaud > 0) {
        // Ten bits a byte; a pause in the output starts the count again.
        if (m_iPaceSent == 0)
            m_iPaceStart = now;
        // The 10000 is ten bits a byte times 1000 ms a second. At 115200 baud 11 bytes may go in
        // the first millisecond, and 10 ms after the start 126 in all, less those already written.
        const qint64 due = (now - m_iPaceStart + 1) * m_iBaud / 10000 - m_iPaceSent;
        allowed = qBound<qsizetype>(0, due, m_Out.size());
    }
    if (allowed == 0)
        return;
    // The master does not block, so fewer bytes may be taken than offered, or none. Only those
    // taken leave the queue; the rest is tried again on the next turn.
    const ssize_t w = ::write(m_iMaster, m_Out.constData(), size_t(allowed));
    if (w > 0) {
        m_Out.remove(0, w);
        m_iPaceSent += w;
        if (m_Out.isEmpty())
            m_iPaceSent = 0;
    }
}

void CEmulator::Run()
{
    QByteArray controlLine;
    bool bStdinOpen = true;
    while (!g_bStop) {
        // poll passes over a negative descriptor, so an unplugged emulator still hears its control
        // lines, and a closed standard input does not wake it again and again. Room to write is
        // asked for only when there is output.
        pollfd p[2] = {{m_iMaster, short(POLLIN | (m_Out.isEmpty() ? 0 : POLLOUT)), 0}, {bStdinOpen ? 0 : -1, POLLIN, 0}};
        const int rc = ::poll(p, 2, PollTimeout());
        // A signal ends poll with EINTR; the events are still 0 from the setup above, nothing is
        // read, and the loop head sees g_bStop.
        if (rc < 0 && errno != EINTR)
            break;
        if (m_iMaster >= 0 && (p[0].revents & POLLIN)) {
            char buf[8192];
            const ssize_t r = ::read(m_iMaster, buf, sizeof buf);
            if (r > 0) {
                // A read of 64 bytes at 115200 baud moves the end of the input 5 ms on, from now
                // or from the end of the input before it.
                if (m_iBaud > 0) {
                    // Ten bits a byte.
                    m_iInLineEnd = std::max(m_iInLineEnd, m_Clock.elapsed()) + r * 10000 / m_iBaud;
                }
                m_Reader.Feed(buf, r);
                SFrame f;
                // One read may hold several frames, or part of one that the next read completes.
                // Handle can close the line, so the descriptor is tested again before each frame.
                while (m_iMaster >= 0 && m_Reader.Next(f))
                    Handle(f);
            }
        }
        // A pipe whose writer has gone may report POLLHUP alone; the read then returns 0 and ends
        // the watching.
        if (p[1].revents & (POLLIN | POLLHUP)) {
            char buf[1024];
            const ssize_t r = ::read(0, buf, sizeof buf);
            if (r <= 0)
                bStdinOpen = false; // a person may run it detached; it goes on until a signal
            else
                controlLine.append(buf, r);
            // A line split over two reads waits here for its end; one without a newline is not
            // run.
            qsizetype nl;
            while ((nl = controlLine.indexOf('\n')) >= 0) {
                Control(QString::fromLocal8Bit(controlLine.left(nl)).trimmed());
                controlLine.remove(0, nl + 1);
            }
        }
        Pump();
    }
    CloseTerminal();
    if (!m_strLink.isEmpty())
        QFile::remove(m_strLink);
}

// The usage on standard error with 2 (a wrong command line), or on standard output with 0 (--help).
int Usage(bool asked = false)
{
    std::fprintf(asked ? stdout : stderr,
        "usage: vantrix-emulator [--folder DIR] [--files DIR] [--link PATH] [--baud N] [--log FILE] [--script FILE]\n"
        "  [--catalogue DATA-DIR] [--measure SEED (measures the stored plants and ends)]\n"
        "  [--versions A.B.C.D] [--db A.B.C.D] [--wireless M.N] [--sensor M.N] [--key TEXT] [--data-version N]\n"
        "  [--versions-hex HEX] [--state N] [--state-hex HEX] [--first-contact-delay MS] [--reboot-ms MS] [--boot]\n"
        "   or: vantrix-emulator --make-pack DOCS --market KEY [--app V] [--handheld V] [--db V] [--sensor V]\n"
        "  [--size BYTES] [--compat V] [--file NAME:VERSION:SIZE[:COMPAT]]...\n"
        "  (--compat is the compatibility version of the firmware files handheld.srec and SensorUnit.srec)\n"
        "control lines on standard input, each answered \"ok\": fault stray|badlen|badsum|silence N|short CODE LEN|\n"
        "  error [CODE]|overflow|pad N|truncate N|extra N|hangup-after N|name NAME|boot [CODE]|refuse CODE [NAME],\n"
        "  delay MS, ticks N, sensor on|off, versions|db|wireless|sensor|key|... VALUE, unplug, plug, status,\n"
        "  measure [SEED] (every circuit of the stored plants measured from its design values), quit\n");
    return asked ? 0 : 2;
}

// One row of the table and the file it describes.
struct SPackEntry {
    QString strName, strVersion, strCompat;
    int iSize = 0;
};

// A pack file's content: a pattern its name seeds, so that two files differ.
QByteArray PackContent(const QString& name, int size)
{
    QByteArray out(size, '\0');
    const quint32 seed = emu::Crc32(name.toUtf8());
    // The four bytes of the seed repeat, one higher each time: a seed of 0x11223344 gives 44 33 22
    // 11 45 34 23 12. The version plays no part, so packs of different versions hold equal files
    // when names and sizes agree.
    for (int i = 0; i < size; ++i)
        out[i] = char((seed >> (8 * (i % 4))) + i / 4);
    return out;
}

bool WriteWhole(const QString& path, const QByteArray& bytes)
{
    // The bytes go to a temporary file that takes the name on commit, so a failed write leaves an
    // earlier file as it was.
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// Writes an update pack below DOCS/Tarvello/vantrix/KEY: the files and the table
// "hft-vantrix.txt" (UTF-16LE, CR LF, "$documents" paths, CRC-32 and SHA-256).
int MakePack(const QStringList& args)
{
    QString docs, market;
    int size = 49152;
    QString compat = QStringLiteral("1.0.0");
    QList<SPackEntry> entries;
    // Turned into entries after the loop, since --size and --compat may stand behind them on the
    // command line.
    QList<QPair<QString, QString>> shorthand; // file name, version
    // Options come in pairs after the program's name. A last one without a value is not read here;
    // it makes the count even, which is refused below.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& a = args.at(i);
        const QString& v = args.at(i + 1);
        if (a == QLatin1String("--make-pack")) docs = v;
        else if (a == QLatin1String("--market")) market = v;
        else if (a == QLatin1String("--size")) size = v.toInt();
        else if (a == QLatin1String("--compat")) compat = v;
        else if (a == QLatin1String("--app")) shorthand.append({QStringLiteral("app.bin"), v});
        else if (a == QLatin1String("--handheld")) shorthand.append({QStringLiteral("handheld.srec"), v});
        else if (a == QLatin1String("--db")) shorthand.append({QStringLiteral("keldb.xdb"), v});
        else if (a == QLatin1String("--sensor")) shorthand.append({QStringLiteral("SensorUnit.srec"), v});
        else if (a == QLatin1String("--file")) {
            const QStringList p = v.split(QLatin1Char(':'));
            // NAME:VERSION:SIZE with an optional fourth part; a size that is no number counts as 0
            // and is refused.
            if (p.size() < 3 || p.size() > 4 || p.at(2).toInt() <= 0)
                return Usage();
            entries.append({p.at(0), p.at(1), p.value(3, QStringLiteral("1.0.0")), p.at(2).toInt()});
        } else
            return Usage();
    }
    if (args.size() % 2 == 0 || docs.isEmpty() || market.isEmpty() || size <= 0 || market.contains(QLatin1Char('/')))
        return Usage();
    for (const auto& [name, version] : shorthand)
        entries.append({name, version, name.endsWith(QLatin1String(".srec")) ? compat : QStringLiteral("1.0.0"), size});
    const QString folder = QDir(docs).filePath(QStringLiteral("Tarvello/vantrix/") + market);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "vantrix-emulator: cannot create the folder %s\n", qPrintable(folder));
        return 1;
    }
    QString table;
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    for (const SPackEntry& e : entries) {
        // A slash would lead out of the folder, and a semicolon would shift the fields of the
        // table's line.
        if (e.strName.isEmpty() || e.strName.contains(QLatin1Char('/')) || e.strName.contains(QLatin1Char(';')))
            return Usage();
        const QByteArray content = PackContent(e.strName, e.iSize);
        if (!WriteWhole(QDir(folder).filePath(e.strName), content)) {
            std::fprintf(stderr, "vantrix-emulator: cannot write %s\n", qPrintable(e.strName));
            return 1;
        }
        // Each arg call fills the lowest numbers left, so the order of the calls follows the
        // markers; %1 and %2 stand twice and are filled in both places. The checksum is padded to
        // eight digits: 1A2B becomes 00001A2B.
        table += QStringLiteral("%1;$documents/Tarvello/vantrix/%2/%1;%3;%4;%5;%6;99.99.99;%7;%8\r\n")
                     .arg(e.strName, market, e.strVersion)
                     .arg(e.iSize)
                     .arg(e.strCompat, date, QString::number(emu::Crc32(content), 16).toUpper().rightJustified(8, QLatin1Char('0')),
                         QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex().toUpper()));
    }
    // Written byte by byte, low byte first, so the table is the same whatever the byte order of
    // the machine.
    QByteArray bytes;
    for (QChar c : table)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    // The table goes last, so a file that could not be written leaves no new table naming it.
    if (!WriteWhole(QDir(folder).filePath(QStringLiteral("hft-vantrix.txt")), bytes)) {
        std::fprintf(stderr, "vantrix-emulator: cannot write the table\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(folder));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CEmulator emu;
    QString folder, files, link, log, script, measureSeed;
    int baud = 115200;
    // Set before the options are read, so --catalogue replaces it.
    emu.m_strCatalogue = QDir(app.applicationDirPath()).filePath(QStringLiteral("DATA"));
    const QStringList args = app.arguments();
    if (args.contains(QLatin1String("--help")))
        return Usage(true);
    // Making a pack is a run of its own; the other options then go by MakePack's rules.
    if (args.contains(QLatin1String("--make-pack")))
        return MakePack(args);
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // The one option here without a value, so it is taken before the next word is claimed as
        // one. The code is the same as that of "fault boot" without a number.
        if (a == QLatin1String("--boot")) {
            emu.m_iBootCode = 23;
            continue;
        }
        if (i + 1 >= args.size())
            return Usage();
        const QString v = args.at(++i);
        if (a == QLatin1String("--folder")) folder = v;
        else if (a == QLatin1String("--files")) files = v;
        else if (a == QLatin1String("--link")) link = v;
        else if (a == QLatin1String("--log")) log = v;
        else if (a == QLatin1String("--script")) script = v;
        else if (a == QLatin1String("--baud")) baud = v.toInt();
        else if (a == QLatin1String("--catalogue")) emu.m_strCatalogue = v;
        else if (a == QLatin1String("--measure")) measureSeed = v;
        else if (a.startsWith(QLatin1String("--")) && emu.SetOption(a.mid(2), v)) continue;
        else return Usage();
    }
    // Filled only when no folder was given, so the removal at the end never touches a folder the
    // caller named. The process number keeps emulators running side by side apart.
    QString tempFolder;
    if (folder.isEmpty()) {
        tempFolder = QDir::temp().filePath(QStringLiteral("vantrix-emulator-%1").arg(::getpid()));
        folder = tempFolder;
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "vantrix-emulator: cannot create the folder %s\n", qPrintable(folder));
        return 1;
    }
    // Sample files are copied in, so that what a test sends or deletes never changes them.
    if (!files.isEmpty()) {
        for (const QFileInfo& fi : QDir(files).entryInfoList(QDir::Files)) {
            const QString target = QDir(folder).filePath(fi.fileName());
            // QFile::copy does not overwrite, so an earlier copy must go first.
            QFile::remove(target);
            QFile::copy(fi.filePath(), target);
        }
    }
    // A measuring run on the stored plants alone, without serving the link.
    if (!measureSeed.isEmpty()) {
        const SMeasureRun run = MeasureStoredPlants(folder, emu.m_strCatalogue, measureSeed.toUInt());
        std::printf("%s\n", qPrintable(MeasureAnswer(run)));
        return run.error.isEmpty() ? 0 : 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Without this a reader that closes standard output would end the emulator on its next answer.
    std::signal(SIGPIPE, SIG_IGN);
    if (!emu.Start(folder, link, baud, log)) {
        std::fprintf(stderr, "vantrix-emulator: cannot open a pseudo-terminal, the link or the log\n");
        return 1;
    }
    // The terminal is open by now, so the path can be used as soon as it is read; the flush sends
    // it on before the loop starts to wait.
    std::printf("%s\n", qPrintable(link.isEmpty() ? emu.SlavePath() : link));
    std::fflush(stdout);
    // Run before the first request is read, so the faults and settings of a script hold from the
    // first reply on. A "quit" in it makes Run close the line at once.
    if (!script.isEmpty()) {
        QFile f(script);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : f.readAll().split('\n'))
                emu.Control(QString::fromLocal8Bit(line).trimmed(), false);
        }
    }
    emu.Run();
    if (!tempFolder.isEmpty())
        QDir(tempFolder).removeRecursively();
    return 0;
}
