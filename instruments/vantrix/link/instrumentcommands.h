#pragma once
// The commands the PC sends to the newer instrument: the file service (list, get, put, delete),
// the control and information commands, firmware programming, the service commands and the
// CRC-16 trailer of files sent to it. Every command takes an open port and returns 2 done,
// 1 cancelled (transfers only), 0 failed; the last error code the instrument sent stays in
// g_iInstrumentError. Names sent to the instrument are printable ASCII without a folder; names and
// sizes from the wire are data, never paths. All run on the GUI thread; transfers keep the windows
// alive after each block or progress tick.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

class CInstrumentPort;
class CInstrumentFrame;

namespace instrument {
constexpr int kDone = 2;
constexpr int kCancelled = 1;
constexpr int kFailed = 0;
constexpr int kBlockSize = 4096;
} // namespace instrument

// Set (by the update panel, while a transfer pumps the windows) to stop a get or a put; every
// get and put clears it when it starts.
extern std::atomic<bool> g_bCancelTransfer;

// The part of path after its last '\' or '/' (all of it without one).
QString ExtractFileName(const QString& path);
// True when name can go to the instrument: not empty, printable ASCII, short enough for a put
// header (4 size bytes, the name, one 0 byte in one payload).
bool IsInstrumentFileName(const QString& name);

// 0x10: the names and sizes (either may be null) of the instrument's files.
int InstrumentListFiles(CInstrumentPort& port, QStringList* names, QList<quint32>* sizes);
// 0x11: fetches name into localPath (required), through a temporary file beside it that replaces
// localPath only when exactly the announced size arrived; progress (may be null) 0..100.
int InstrumentGetFile(CInstrumentPort& port, const QString& name, const QString& localPath, double* progress);
// 0x12 (0x16 with bUpdate): sends the local file under ExtractFileName(localPath).
int InstrumentPutFile(CInstrumentPort& port, const QString& localPath, bool bUpdate, double* progress);
// 0x13.
int InstrumentDeleteFile(CInstrumentPort& port, const QString& name);
// 0x22, 0x87, 0x88, 0x8B, 0x97, 0x9A, 0x9B, 0x9C or 0x9D, each awaiting 0xA0 within its own
// time-out; any other code fails without sending.
int InstrumentSimpleCommand(CInstrumentPort& port, int code);
// 0x71, 0x98, 0x99: the reply's whole payload into reply (an empty one fails). Without reply the
// clock must hold 4 bytes, the versions 12, the state 1.
int InstrumentReadClock(CInstrumentPort& port, QByteArray* reply);
int InstrumentReadVersions(CInstrumentPort& port, QByteArray* reply);
int InstrumentReadState(CInstrumentPort& port, QByteArray* reply);
// The instrument clock of a clock reply: bytes 0..3, seconds since 1970 UTC, least significant first.
quint32 InstrumentClockSeconds(const QByteArray& reply);
// 0x89 and 0x8C (after 0x8B): programs a firmware file already on the instrument; each 0xA2 tick
// adds one to progress. A failed sensor programming deletes the file on the instrument.
int InstrumentUpdateHandheldFirmware(CInstrumentPort& port, const QString& name, double* progress);
int InstrumentUpdateSensorFirmware(CInstrumentPort& port, const QString& name, double* progress);
// The service commands the program holds but does not call: request of the row's size, the
// row's reply and time-out; the reply's payload into reply (may be null). Unknown codes fail.
int InstrumentServiceCommand(CInstrumentPort& port, int code, const QByteArray& request, QByteArray* reply);
// The 0x70 request: local wall-clock time counted as if it were UTC, seconds, least significant first.
QByteArray InstrumentClockRequest(const QDateTime& local);
// Writes a prepared frame; true when the write succeeded.
bool InstrumentSendFrame(CInstrumentPort& port, CInstrumentFrame& frame);

// Gives the file its CRC-16 trailer (high byte first) unless it carries one: 2 appended, 0 when
// it already has one, is under 3 bytes or cannot be opened or written.
int AppendCrc16Trailer(const QString& path);
