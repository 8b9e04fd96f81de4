#pragma once
// The exchange with the older instrument over its port: records sent, replies received and
// acknowledged, the instrument identified and found among the machine's ports. Runs on the
// calling (GUI) thread and keeps the windows alive while it waits. The older instrument's wizard
// owns one link and forwards its record functions to it.

#include "instruments/kordel/link/ccom.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class CKordelLink {
public:
    // Results of ReceiveLine.
    enum Reply { TimedOut = 1, Acknowledged = 2, LineReceived = 4, Overflow = 8 };
    static constexpr int kReceiveBuffer = 200;
    static constexpr quint32 kBaud = 19200;
    // The instrument's reply header is a few lines; one that goes on past this is no header of it.
    static constexpr int kMaxHeaderLines = 64;
    // More lines than the instrument's memory holds in any reply.
    static constexpr int kMaxReplyLines = 1 << 20;

    // Waits 10 ms (pumping), discards both queues and writes the wire form of the prepared
    // record; whether the port took it.
    bool SendRecord(const QByteArray& prepared);
    // One reply within the reply time-out (1000 ms for the whole reply, monotonic): 2 for '!'
    // (what was collected is dropped), 4 for a line ended by CR LF, acknowledged with one '!',
    // 8 when 200 bytes arrived without a line end, 1 on time-out. For 4, count is the stored
    // characters (the CR position included) and line the text without CR and LF, or the CR alone
    // for an empty line (count 1); otherwise count 0 and line empty.
    int ReceiveLine(int& count, QByteArray& line);
    // Command 0x85 and its three replies, each 2 or 4; second is the second reply's line (empty
    // for a bare '!'). Sets m_bImperialUnits from the third. False on a closed port, a failed reply
    // or replies without the instrument's form (another device talking): a line longer than 32
    // characters or with other than printable ASCII, a third line not beginning with 0 or 1.
    bool Identify(QByteArray& second);
    // Identifies on the open port (closing it on failure), else tries the listed ports at 19200
    // baud, 8 data bits, no parity, two stop bits until one identifies, which stays open: the
    // port portNumber names on entry first (1-based; 0 or none: no choice), then the others in
    // list order. The firmware text and the port's 1-based position; empty text and 0 when none.
    QString Connect(int* portNumber = nullptr);

    // A command answered by one '!' (the erasures, a module start, a valve, a plant replaced).
    bool SendAcknowledged(quint8 command, const QByteArray& data = {});
    // The project header: '!' then a line; 2 for any line but "ERROR", -1 for "ERROR", 0 when a
    // reply failed.
    int SendHeader(const QByteArray& data);
    // The saved plants (0x88) or the logged data (0x89): every line of the reply up to its end
    // as the grammar tells it, empty lines as "\r". False on a failed reply, a header longer than
    // kMaxHeaderLines or a reply longer than kMaxReplyLines (lines keep what came).
    bool CollectPlants(QList<QByteArray>& lines);
    bool CollectLogs(QList<QByteArray>& lines);

    // The ports the last Connect listed (device paths); position n is port number n.
    const QStringList& Ports() const { return m_astrPorts; }

    CCom m_com;
    bool m_bImperialUnits = false;
    // The reply time-out of ReceiveLine; tests shorten it, the program keeps 1000 ms.
    int m_iReplyTimeoutMs = 1000;

private:
    template<class Grammar> bool Collect(quint8 command, const QByteArray& data, QList<QByteArray>& lines);
    QStringList m_astrPorts;
};
