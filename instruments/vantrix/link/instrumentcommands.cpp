/*
 * Carries out the request and reply exchanges with the instrument over a port that the caller has
 * opened and goes on owning. A request goes out as one frame, the reply comes back in the same
 * frame object, and the outcome is kDone, kFailed or, for a file transfer, kCancelled. File
 * contents travel in blocks, each acknowledged before the next, and closed by an end frame. Plain
 * commands are looked up in two tables, which fix the expected reply and the timeout; a code
 * without a row is refused before anything is sent.
 */
#include "instruments/vantrix/link/instrumentcommands.h"

#include "core/checksum.h"
#include "platform/messagepump.h"
#include "instruments/vantrix/link/instrumentframe.h"
#include "instruments/vantrix/link/instrumentport.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QtEndian>

// Can be set while a transfer runs, since SetProgress pumps messages after each block. A get or
// put clears it at its start, so a request made earlier does not stop it; listing, deleting and
// firmware updates do not look at it.
std::atomic<bool> g_bCancelTransfer {false};

namespace {

using namespace instrument;

constexpr int kList = 0x10, kGet = 0x11, kPut = 0x12, kDelete = 0x13, kPutUpdate = 0x16;
// kBlock and kEnd serve both directions: the instrument sends them in a get, the PC in a put.
// kEntry is a line of the file list and also the answer to a get, with the size in its first four
// bytes.
constexpr int kListHeader = 0x50, kEntry = 0x51, kBlock = 0x52, kEnd = 0x53;
constexpr int kClock = 0x71, kVersions = 0x98, kState = 0x99;
// kSensorPrepare is sent through InstrumentSimpleCommand, so its row in kSimple must stay, or the
// sensor update would go ahead without it.
constexpr int kHandheldFirmware = 0x89, kSensorFirmware = 0x8C, kSensorPrepare = 0x8B;
constexpr int kUpdateFinalAckMs = 10000;
constexpr int kHandheldFirmwareMs = 5000;
constexpr int kSensorFirmwareMs = 20000;

int Result(bool ok)
{
    return ok ? kDone : kFailed;
}

quint32 BigEndian32(const QByteArray& b)
{
    return qFromBigEndian<quint32>(b.constData());
}

// The size goes first, high byte first, then the name and a closing 0: size 258 and "a.vtr" give
// 00 00 01 02, the five letters and 00, ten bytes in all.
QByteArray SizeAndName(quint32 size, const QString& name)
{
    QByteArray payload(4, '\0');
    qToBigEndian(size, payload.data());
    return payload + name.toLatin1() + '\0';
}

// Sends request and waits for expected, with timeoutMs when it is not the port's default.
bool Exchange(CInstrumentPort& port, CInstrumentFrame& frame, int expected, int timeoutMs = 0)
{
    // The reply overwrites the request in frame, so a caller that sends again has to build a new
    // frame first.
    if (!frame.Send(port))
        return false;
    return timeoutMs > 0 ? InstrumentWaitReplyLonger(port, expected, timeoutMs, frame)
                         : InstrumentWaitReply(port, expected, frame);
}

bool SendAck(CInstrumentPort& port)
{
    CInstrumentFrame ack(kAck);
    return ack.Send(port);
}

void SetProgress(double* progress, qint64 done, qint64 total)
{
    // 512 of 2048 gives 25, and a total of 0 gives 100 instead of a division by 0. Messages are
    // pumped even without a progress pointer, which keeps the windows alive and lets a cancel
    // arrive.
    if (progress)
        *progress = total > 0 ? double(done) * 100 / double(total) : 100.0;
    platform::PumpMessages();
}

// Reads a reply whose whole payload the caller wants; minimum applies without an array.
int ReadInfo(CInstrumentPort& port, int code, QByteArray* reply, qsizetype minimum)
{
    CInstrumentFrame frame(code);
    if (!Exchange(port, frame, code))
        return kFailed;
    // With an array a single byte is enough and minimum is not applied, so the caller checks the
    // length it needs, as ReadVersions in the wizard does.
    if (reply) {
        if (frame.Payload().isEmpty())
            return kFailed;
        *reply = frame.Payload();
        return kDone;
    }
    return Result(frame.Payload().size() >= minimum);
}

// The data phase of a get: blocks into file until 0x53; false on any failure.
bool ReceiveBlocks(CInstrumentPort& port, QSaveFile& file, quint32 size, double* progress, bool& cancelled)
{
    qint64 received = 0;
    const int accepted[] = {kBlock, kEnd};
    CInstrumentFrame frame;
    while (!(cancelled = g_bCancelTransfer.load())) {
        if (!InstrumentWaitReplyOf(port, accepted, 2, frame))
            return false;
        // The end counts only when the announced size has come in full: 960 of 1000 bytes is a
        // failure.
        if (frame.Command() == kEnd)
            return received == size;
        received += frame.Payload().size();
        if (received > size) // more than announced: the instrument and the PC disagree already
            return false;
        if (file.write(frame.Payload()) != frame.Payload().size())
            return false;
        SetProgress(progress, received, size);
        if (!SendAck(port))
            return false;
    }
    return false;
}

struct SSimple {
    int code;
    int timeoutMs; // 0: the port's own
};
constexpr SSimple kSimple[] = {{0x22, 15000}, {0x87, 0}, {0x88, 0}, {0x8B, 0}, {0x97, 10000}, {0x9A, 0}, {0x9B, 0},
    {0x9C, 0}, {0x9D, 0}};

struct SService {
    int code;
    int requestSize;
    int reply;
    int minReply;
    int timeoutMs;
};
// The columns follow SService. {0x83, 0, 0x83, 1, 0} takes no request bytes, is answered under its
// own code with at least 1 byte, and waits for the port's own time.
constexpr SService kService[] = {{0x14, 0, kAck, 0, 10000}, {0x15, 0, kAck, 0, 0}, {0x20, 0, kAck, 0, 10000},
    {0x70, 4, kAck, 0, 0}, {0x72, 8, kAck, 0, 0}, {0x73, 0, 0x73, 8, 0}, {0x74, 0, kAck, 0, 10000},
    {0x75, 0, 0x75, 8, 0}, {0x76, 0, kAck, 0, 0}, {0x77, 0, kAck, 0, 0}, {0x78, 0, kAck, 0, 0}, {0x79, 0, kAck, 0, 0},
    {0x7A, 0, kAck, 0, 0}, {0x7B, 0, kAck, 0, 0}, {0x7C, 0, 0x7C, 8, 0}, {0x81, 0, 0x81, 0, 0}, {0x82, 1, kAck, 0, 0},
    {0x83, 0, 0x83, 1, 0}, {0x84, 1, kAck, 0, 0}, {0x85, 0, kAck, 0, 0}, {0x86, 0, kAck, 0, 0},
    {0x8A, 0, 0x8A, 0, 20000}, {0x8D, 0, 0x8D, 0, 20000}, {0x8E, 4, kAck, 0, 0}, {0x8F, 0, 0x8F, 4, 0},
    {0x90, 4, kAck, 0, 0}, {0x91, 0, 0x91, 4, 0}, {0x92, 0, kAck, 0, 8000}, {0x93, 0, kAck, 0, 10000},
    {0x94, 0, 0x94, 4, 0}, {0x95, 0, 0x95, 32, 0}};

int UpdateFirmware(CInstrumentPort& port, int code, int timeoutMs, const QString& name, double* progress)
{
    CInstrumentFrame frame(code, name);
    int reply = 0;
    int write = 0;
    if (!frame.Send(port) || !port.GetTimeouts(reply, write) || !port.SetTimeouts(timeoutMs, write))
        return kFailed;
    const int accepted[] = {kAck, kProgress};
    bool done = false;
    // Each progress frame starts a new wait, so timeoutMs limits the gap between two frames and
    // not the whole update. The old timeouts are put back after the loop, whether it ended in an
    // acknowledgement or a failed wait.
    while (InstrumentWaitReplyOf(port, accepted, 2, frame)) {
        if (frame.Command() == kAck) {
            done = true;
            break;
        }
        if (progress)
            ++*progress;
        platform::PumpMessages();
    }
    port.SetTimeouts(reply, write);
    return Result(done);
}

} // namespace

QString ExtractFileName(const QString& path)
{
    // Either separator counts, whichever stands last. Without one the cut is -1 and the whole text
    // is the name; a path that ends in a separator gives an empty name, which IsInstrumentFileName
    // refuses.
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

bool IsInstrumentFileName(const QString& name)
{
    // The 5 bytes kept free are the size and the closing 0 that SizeAndName adds. The range below
    // is printable ASCII, so toLatin1 loses nothing.
    if (name.isEmpty() || name.size() > kMaxPayload - 5)
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

bool InstrumentSendFrame(CInstrumentPort& port, CInstrumentFrame& frame)
{
    return frame.Send(port);
}

int InstrumentListFiles(CInstrumentPort& port, QStringList* names, QList<quint32>* sizes)
{
    CInstrumentFrame frame(kList);
    if (!Exchange(port, frame, kListHeader) || frame.Payload().size() < 10)
        return kFailed;
    if (names)
        names->clear();
    if (sizes)
        sizes->clear();
    const int accepted[] = {kEntry, kEnd};
    for (;;) {
        // The acknowledgement asks for the next entry, the first one included. A failure midway
        // leaves in the lists what had come so far, so they count only after kDone.
        if (!SendAck(port) || !InstrumentWaitReplyOf(port, accepted, 2, frame))
            return kFailed;
        if (frame.Command() == kEnd)
            return kDone;
        const QByteArray& entry = frame.Payload();
        if (sizes) {
            if (entry.size() < 4)
                return kFailed;
            sizes->append(BigEndian32(entry));
        }
        if (names) {
            const QByteArray name = entry.size() > 4 ? entry.mid(4) : QByteArray();
            const qsizetype end = name.indexOf('\0');
            names->append(QString::fromLatin1(end < 0 ? name : name.left(end)));
        }
    }
}

int InstrumentGetFile(CInstrumentPort& port, const QString& name, const QString& localPath, double* progress)
{
    g_bCancelTransfer = false;
    if (localPath.isEmpty() || !IsInstrumentFileName(name))
        return kFailed;
    CInstrumentFrame frame(kGet, name);
    if (!Exchange(port, frame, kEntry) || frame.Payload().size() < 4)
        return kFailed;
    const quint32 size = BigEndian32(frame.Payload());
    QSaveFile file(localPath);
    const QStorageInfo storage(QFileInfo(localPath).absolutePath());
    // Space and the temporary file are settled before the acknowledgement that starts the data.
    // The file at localPath is replaced by commit at the very end, so a failure before that leaves
    // it as it was.
    if (!storage.isValid() || storage.bytesAvailable() < qint64(size) || !file.open(QIODevice::WriteOnly))
        return kFailed;
    if (!SendAck(port))
        return kFailed;
    bool cancelled = false;
    if (!ReceiveBlocks(port, file, size, progress, cancelled))
        return cancelled ? kCancelled : kFailed; // the temporary file goes with file
    return Result(file.commit());
}

int InstrumentPutFile(CInstrumentPort& port, const QString& localPath, bool bUpdate, double* progress)
{
    g_bCancelTransfer = false;
    const QString name = ExtractFileName(localPath);
    QFile file(localPath);
    if (!IsInstrumentFileName(name) || !file.open(QIODevice::ReadOnly) || file.size() > qint64(0xFFFFFFFFu))
        return kFailed;
    const qint64 size = file.size();
    CInstrumentFrame frame(bUpdate ? kPutUpdate : kPut, SizeAndName(quint32(size), name));
    if (!Exchange(port, frame, kAck))
        return kFailed;
    qint64 sent = 0;
    while (!g_bCancelTransfer) {
        const QByteArray block = file.read(kBlockSize);
        if (block.isEmpty()) {
            // sent differs from size when the file grew or shrank while it was read; the
            // instrument was told the old size, so no end frame is sent.
            if (file.error() != QFileDevice::NoError || sent != size)
                return kFailed;
            break;
        }
        frame = CInstrumentFrame(kBlock, block);
        if (!Exchange(port, frame, kAck))
            return kFailed;
        sent += block.size();
        SetProgress(progress, sent, size);
    }
    // A cancel ends the loop like a finished file does, so it is sorted out here, before the end
    // frame would complete the put.
    if (g_bCancelTransfer)
        return kCancelled;
    frame = CInstrumentFrame(kEnd);
    return Result(Exchange(port, frame, kAck, bUpdate ? kUpdateFinalAckMs : 0));
}

int InstrumentDeleteFile(CInstrumentPort& port, const QString& name)
{
    if (!IsInstrumentFileName(name))
        return kFailed;
    CInstrumentFrame frame(kDelete, name);
    return Result(Exchange(port, frame, kAck));
}

int InstrumentSimpleCommand(CInstrumentPort& port, int code)
{
    for (const SSimple& row : kSimple) {
        if (row.code == code) {
            CInstrumentFrame frame(code);
            return Result(Exchange(port, frame, kAck, row.timeoutMs));
        }
    }
    return kFailed;
}

int InstrumentReadClock(CInstrumentPort& port, QByteArray* reply)
{
    return ReadInfo(port, kClock, reply, 4);
}

int InstrumentReadVersions(CInstrumentPort& port, QByteArray* reply)
{
    return ReadInfo(port, kVersions, reply, 12);
}

int InstrumentReadState(CInstrumentPort& port, QByteArray* reply)
{
    return ReadInfo(port, kState, reply, 1);
}

quint32 InstrumentClockSeconds(const QByteArray& reply)
{
    return reply.size() < 4 ? 0 : qFromLittleEndian<quint32>(reply.constData());
}

int InstrumentUpdateHandheldFirmware(CInstrumentPort& port, const QString& name, double* progress)
{
    const QString file = ExtractFileName(name);
    if (!IsInstrumentFileName(file))
        return kFailed;
    return UpdateFirmware(port, kHandheldFirmware, kHandheldFirmwareMs, file, progress);
}

int InstrumentUpdateSensorFirmware(CInstrumentPort& port, const QString& name, double* progress)
{
    const QString file = ExtractFileName(name);
    if (!IsInstrumentFileName(file))
        return kFailed;
    // Its result is not looked at; the update that follows decides. When that fails, the file is
    // deleted from the instrument and has to be put there again before another try, unlike the
    // handheld's, which stays.
    InstrumentSimpleCommand(port, kSensorPrepare);
    if (UpdateFirmware(port, kSensorFirmware, kSensorFirmwareMs, file, progress) == kDone)
        return kDone;
    InstrumentDeleteFile(port, file);
    return kFailed;
}

int InstrumentServiceCommand(CInstrumentPort& port, int code, const QByteArray& request, QByteArray* reply)
{
    for (const SService& row : kService) {
        if (row.code != code)
            continue;
        if (request.size() != row.requestSize)
            return kFailed;
        CInstrumentFrame frame(code, request);
        if (!Exchange(port, frame, row.reply, row.timeoutMs) || frame.Payload().size() < row.minReply)
            return kFailed;
        if (reply)
            *reply = frame.Payload();
        return kDone;
    }
    return kFailed;
}

QByteArray InstrumentClockRequest(const QDateTime& local)
{
    // The wall-clock reading taken as if it were UTC: the instrument shows local time.
    const QDateTime asUtc(local.date(), local.time(), Qt::UTC);
    // Low byte first, as InstrumentClockSeconds reads it: 1970-01-02 00:00:10 on the wall clock is
    // 86410 and gives 8A 51 01 00.
    QByteArray b(4, '\0');
    qToLittleEndian(quint32(asUtc.toSecsSinceEpoch()), b.data());
    return b;
}

int AppendCrc16Trailer(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return kFailed;
    const QByteArray bytes = in.readAll();
    in.close();
    const qsizetype n = bytes.size();
    if (n < 3)
        return kFailed;
    // Checks whether the last two bytes already are the checksum of those before them, high byte
    // first. If so the file is left alone and the result is kFailed, so a second run does not add
    // another trailer; a file under 3 bytes is refused as well.
    const quint16 crc = CalcCrc16Modbus(QByteArrayView(bytes).first(n - 2));
    if (crc == quint16(quint8(bytes[n - 2]) << 8 | quint8(bytes[n - 1])))
        return kFailed;
    // Goes on from crc over the last two bytes, which gives the checksum of the whole file without
    // reading it again; 0x1234 is appended as 12 34.
    const quint16 whole = CalcCrc16Modbus(QByteArrayView(bytes).last(2), crc);
    // Through a new file, so that a failed write never leaves the file half changed.
    QSaveFile out(path);
    const char trailer[2] = {char(whole >> 8), char(whole & 0xFF)};
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != n || out.write(trailer, 2) != 2)
        return kFailed;
    return Result(out.commit());
}
