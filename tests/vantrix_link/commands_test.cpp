/*
 * Drives the instrument commands through m_Port against an emulator and checks the results, the
 * files on both sides and the frames the PC sent. A typical test prepares files in the PC or
 * instrument folder, arms a fault or a setting with m_Emulator.Control, runs a command and
 * compares. Logged frames stay until ClearLog, which therefore comes before a step whose frames
 * are counted or read anew. The error code g_iInstrumentError is shared as well: a failure without
 * an error reply leaves its previous value. The CRC test at the end needs no instrument and works
 * on temporary files alone.
 */
#include "instruments/vantrix/link/instrumentcommands.h"

#include "core/checksum.h"
#include "helpers/testwait.h"
#include "linkfixture.h"

#include <QElapsedTimer>

using namespace instrument;

namespace {
// The payload of the first frame the PC sent with code.
QByteArray PayloadOf(const QList<QByteArray>& frames, int code)
{
    // A frame starts with its code and a two-byte big-endian payload length; the payload follows
    // from offset 3. Taking just that length leaves out whatever comes after it. The text "(none)"
    // keeps a frame that was not sent distinct from one with an empty payload.
    for (const QByteArray& f : frames) {
        if (quint8(f.at(0)) == code)
            return f.mid(3, quint8(f.at(1)) << 8 | quint8(f.at(2)));
    }
    return "(none)";
}
QByteArray Pattern(int n)
{
    // Blocks must differ, or a repeated or swapped one would not show. i * 7 alone repeats every
    // 256 bytes, so the blocks at 0 and 4096 would be alike; i / 251 adds 16 at 4096, so the
    // second block starts with 16 instead of 0.
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(i * 7 + i / 251);
    return b;
}
} // namespace

using InstrumentCommands = LinkFixture;

TEST_F(InstrumentCommands, FilesTravelThereAndBackByteForByte)
{
    const struct {
        int size;
        // A block holds up to 4096 bytes: 4097 needs a second block for one byte, and 9000 goes as
        // 4096 + 4096 + 808.
        int blocks;
    } cases[] = {{0, 0}, {1, 1}, {4096, 1}, {4097, 2}, {9000, 3}};
    for (const auto& c : cases) {
        const QString name = QStringLiteral("f%1.vtr").arg(c.size);
        const QByteArray bytes = Pattern(c.size);
        ASSERT_TRUE(WriteFile(Pc(name), bytes));
        ClearLog();
        double progress = -1;
        EXPECT_EQ(InstrumentPutFile(m_Port, Pc(name), false, &progress), kDone) << c.size;
        EXPECT_EQ(ReadFile(Instrument(name)), bytes) << c.size;
        // An empty file sends no 0x52 block and leaves the caller's progress untouched, so the -1
        // set above is still there.
        EXPECT_EQ(progress, c.blocks ? 100 : -1) << c.size;
        const QList<int> codes = SentCodes();
        EXPECT_EQ(codes.count(0x52), c.blocks) << c.size;
        EXPECT_EQ(codes.first(), 0x12);
        EXPECT_EQ(codes.last(), 0x53);
        // The header: size big-endian, the name, one 0.
        QByteArray header = PayloadOf(SentFrames(), 0x12);
        EXPECT_EQ(header.left(4).toHex(), QByteArray::number(c.size, 16).rightJustified(8, '0')) << c.size;
        EXPECT_EQ(header.mid(4), name.toLatin1() + '\0');

        // With the PC copy gone, the get has to create the file itself. For size 0 the exists
        // check is what shows that an empty file is really made.
        QFile::remove(Pc(name));
        progress = -1;
        EXPECT_EQ(InstrumentGetFile(m_Port, name, Pc(name), &progress), kDone) << c.size;
        EXPECT_TRUE(QFileInfo::exists(Pc(name))) << c.size;
        EXPECT_EQ(ReadFile(Pc(name)), bytes) << c.size;
    }
    EXPECT_EQ(InstrumentDeleteFile(m_Port, QStringLiteral("f1.vtr")), kDone);
    EXPECT_FALSE(QFileInfo::exists(Instrument(QStringLiteral("f1.vtr"))));
    EXPECT_EQ(InstrumentDeleteFile(m_Port, QStringLiteral("f1.vtr")), kFailed);
}

TEST_F(InstrumentCommands, ListingGivesNamesAndSizes)
{
    // Leftover entries show that a listing clears both lists even when the instrument has no
    // files.
    QStringList names {QStringLiteral("stale")};
    QList<quint32> sizes {7};
    EXPECT_EQ(InstrumentListFiles(m_Port, &names, &sizes), kDone);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(sizes.isEmpty());

    ASSERT_TRUE(WriteFile(Instrument(QStringLiteral("a.vtr")), "12345"));
    // 70000 does not fit in 16 bits: a size cut to two bytes would read 4464.
    ASSERT_TRUE(WriteFile(Instrument(QStringLiteral("b.vtr")), QByteArray(70000, 'x')));
    EXPECT_EQ(InstrumentListFiles(m_Port, &names, &sizes), kDone);
    EXPECT_EQ(names, (QStringList {"a.vtr", "b.vtr"}));
    EXPECT_EQ(sizes, (QList<quint32> {5, 70000}));

    // An entry of exactly its 4 size bytes has an empty name; under 4 bytes fails when sizes are wanted.
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault short 0x51 4")), "ok");
    EXPECT_EQ(InstrumentListFiles(m_Port, &names, &sizes), kDone);
    // The fault cuts the first entry only; the second still arrives whole with its name.
    EXPECT_EQ(names, (QStringList {"", "b.vtr"}));
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault short 0x51 3")), "ok");
    EXPECT_EQ(InstrumentListFiles(m_Port, &names, &sizes), kFailed);
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault short 0x51 3")), "ok");
    // Without a list for the sizes the same 3-byte entry is accepted, as its size is not needed.
    EXPECT_EQ(InstrumentListFiles(m_Port, &names, nullptr), kDone);
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault short 0x50 9")), "ok");
    EXPECT_EQ(InstrumentListFiles(m_Port, &names, &sizes), kFailed);
}

TEST_F(InstrumentCommands, AGetThatDisagreesWithItsSizeLeavesNoFile)
{
    ASSERT_TRUE(WriteFile(Instrument(QStringLiteral("m.vtr")), Pattern(10000)));
    ASSERT_TRUE(WriteFile(Pc(QStringLiteral("earlier.vtr")), "earlier"));
    const struct {
        const char* fault;
    } cases[] = {{"fault truncate 10"}, {"fault extra 10"}, {"fault short 0x51 3"}, {"fault hangup-after 1"},
        {"fault error 19"}};
    for (const auto& c : cases) {
        ASSERT_EQ(m_Emulator.Control(QString::fromLatin1(c.fault)), "ok");
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(InstrumentGetFile(m_Port, QStringLiteral("m.vtr"), Pc(QStringLiteral("earlier.vtr")), nullptr), kFailed)
            << c.fault;
        EXPECT_LT(t.elapsed(), 3000) << c.fault;
        // The earlier file at the target stays, and no temporary file is left beside it.
        EXPECT_EQ(ReadFile(Pc(QStringLiteral("earlier.vtr"))), "earlier") << c.fault;
        // QDir::Hidden is needed here, or a leftover temporary file that is hidden would go
        // unnoticed.
        EXPECT_EQ(QDir(Pc(QString())).entryList(QDir::Files | QDir::Hidden), QStringList {"earlier.vtr"}) << c.fault;
        // After a fault that loses the port, the remaining cases would fail for the wrong reason,
        // so the emulator is plugged in again and the port reopened first.
        if (m_Port.IsLost()) {
            EXPECT_TRUE(m_Port.Close());
            ASSERT_EQ(m_Emulator.Control(QStringLiteral("plug")), "ok");
            ASSERT_TRUE(m_Port.Open(m_Emulator.Path()));
        }
    }
    // Extra bytes end the get at the first block beyond the size, without acknowledging it.
    ClearLog();
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault extra 4096")), "ok");
    ASSERT_TRUE(WriteFile(Instrument(QStringLiteral("m.vtr")), Pattern(4096)));
    EXPECT_EQ(InstrumentGetFile(m_Port, QStringLiteral("m.vtr"), Pc(QStringLiteral("n.vtr")), nullptr), kFailed);
    // The 4096-byte file fills a single block, so the extra bytes come as a second one. A third
    // 0xA0 here would mean that block had been acknowledged.
    EXPECT_EQ(SentCodes(), (QList<int> {0x11, 0xA0, 0xA0}));
    // Without a local path nothing is written where the program stands.
    EXPECT_EQ(InstrumentGetFile(m_Port, QStringLiteral("m.vtr"), QString(), nullptr), kFailed);
}

TEST_F(InstrumentCommands, NamesAreCutToTheFileAndCheckedBeforeSending)
{
    ASSERT_TRUE(QDir(Pc(QString())).mkpath(QStringLiteral("dir")));
    ASSERT_TRUE(WriteFile(Pc(QStringLiteral("dir/name.vtr")), "slash"));
    ASSERT_TRUE(WriteFile(Pc(QStringLiteral("dir\\name.vtr")), "backslash"));
    for (const char* local : {"dir/name.vtr", "dir\\name.vtr"}) {
        // PayloadOf returns the first match, so without an empty log the second pass would check
        // the header of the first.
        ClearLog();
        EXPECT_EQ(InstrumentPutFile(m_Port, Pc(QString::fromLatin1(local)), false, nullptr), kDone) << local;
        EXPECT_EQ(PayloadOf(SentFrames(), 0x12).mid(4), QByteArray("name.vtr\0", 9)) << local;
    }
    EXPECT_EQ(ReadFile(Instrument(QStringLiteral("name.vtr"))), "backslash");

    // 4 + 53 + 1 payload bytes: the header is the frame that needs its pad byte.
    const QString longName = QString(49, QLatin1Char('n')) + QStringLiteral(".vtr");
    ASSERT_TRUE(WriteFile(Pc(longName), "update"));
    ASSERT_EQ(AppendCrc16Trailer(Pc(longName)), kDone); // an update file carries its trailer
    ClearLog();
    EXPECT_EQ(InstrumentPutFile(m_Port, Pc(longName), true, nullptr), kDone);
    const QByteArray header = SentFrames().value(0);
    ASSERT_EQ(header.size(), 58 + 7);
    EXPECT_EQ(quint8(header.at(0)), 0x16);
    EXPECT_EQ(header.mid(61, 2).toHex(), "0100");

    // Names the instrument cannot take are refused with nothing on the wire.
    ASSERT_TRUE(WriteFile(Pc(QStringLiteral("caf\u00e9.vtr")), "x"));
    ClearLog();
    EXPECT_EQ(InstrumentPutFile(m_Port, Pc(QStringLiteral("caf\u00e9.vtr")), false, nullptr), kFailed);
    EXPECT_EQ(InstrumentGetFile(m_Port, QStringLiteral("caf\u00e9.vtr"), Pc(QStringLiteral("c")), nullptr), kFailed);
    EXPECT_EQ(InstrumentDeleteFile(m_Port, QString()), kFailed);
    EXPECT_EQ(InstrumentDeleteFile(m_Port, QStringLiteral("tab\there")), kFailed);
    EXPECT_EQ(InstrumentUpdateSensorFirmware(m_Port, QStringLiteral("\u00e9.bin"), nullptr), kFailed);
    EXPECT_EQ(InstrumentPutFile(m_Port, Pc(QStringLiteral("missing.vtr")), false, nullptr), kFailed);
    // One check covers the six calls above. The firmware update with a refused name must therefore
    // send neither its start nor the delete that follows a failed update.
    EXPECT_TRUE(SentFrames().isEmpty());
    // A name from the instrument's side that leaves its folder is refused there.
    EXPECT_EQ(InstrumentGetFile(m_Port, QStringLiteral(".."), Pc(QStringLiteral("up")), nullptr), kFailed);
}

TEST_F(InstrumentCommands, RepliesSurviveNoiseAndFailOnDamage)
{
    const struct {
        const char* fault;
        int result;
    } cases[] = {{"fault pad 3", kDone}, {"fault badlen", kDone}, {"fault stray", kFailed},
        {"fault badsum", kFailed}, {"fault silence 1", kFailed}, {"delay 100", kDone}};
    // A fault is spent on one exchange, but a delay stays until it is set to 0, hence the reset
    // before the second command.
    for (const auto& c : cases) {
        ASSERT_EQ(m_Emulator.Control(QString::fromLatin1(c.fault)), "ok");
        EXPECT_EQ(InstrumentSimpleCommand(m_Port, 0x9B), c.result) << c.fault;
        // Whatever came before, the next exchange works (what a stray byte shifted has timed out).
        ASSERT_EQ(m_Emulator.Control(QStringLiteral("delay 0")), "ok");
        EXPECT_EQ(InstrumentSimpleCommand(m_Port, 0x9B), kDone) << c.fault;
    }
}

TEST_F(InstrumentCommands, AnOverflowedRingReadsTheReplyAfterIt)
{
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault overflow")), "ok");
    // The request is sent by hand because InstrumentSimpleCommand would wait for the reply itself
    // and so read from the ring while it fills.
    CInstrumentFrame request(0x9B);
    ASSERT_TRUE(request.Send(m_Port));
    // Nobody reads while the 5000 bytes and the reply arrive.
    ASSERT_TRUE(WaitUntil([&] { return m_Emulator.Control(QStringLiteral("status")).contains(QLatin1String(" out 0 ")); }, 5000));
    // The 5000 bytes and a 6-byte reply have come in, yet Pending must show kRingSize + 1 fewer,
    // because the count has wrapped. Waiting for this exact figure makes sure the whole reply is
    // there before reading starts.
    ASSERT_TRUE(WaitUntil([&] { return m_Port.Pending() == 5000 + 6 - CInstrumentPort::kRingSize - 1; }, 5000));
    CInstrumentFrame reply;
    EXPECT_TRUE(InstrumentWaitReply(m_Port, 0xA0, reply));
}

TEST_F(InstrumentCommands, ErrorCodesStayUntilTheNextErrorReply)
{
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault error")), "ok");
    EXPECT_EQ(InstrumentSimpleCommand(m_Port, 0x87), kFailed);
    EXPECT_EQ(g_iInstrumentError, 17);
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault error 0x13")), "ok");
    EXPECT_EQ(InstrumentSimpleCommand(m_Port, 0x87), kFailed);
    EXPECT_EQ(g_iInstrumentError, 19);
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault silence 1")), "ok");
    EXPECT_EQ(InstrumentSimpleCommand(m_Port, 0x87), kFailed);
    // Neither the silence, which brings no error reply, nor this success resets the code, so the
    // 19 from before remains. A caller that wants to know whether a failure brought its own code
    // must clear it first.
    EXPECT_EQ(InstrumentSimpleCommand(m_Port, 0x87), kDone);
    EXPECT_EQ(g_iInstrumentError, 19);
    // Codes outside the simple table are not sent at all.
    ClearLog();
    EXPECT_EQ(InstrumentSimpleCommand(m_Port, 0x10), kFailed);
    EXPECT_TRUE(SentFrames().isEmpty());
}

TEST_F(InstrumentCommands, InformationRepliesMustHoldTheirBytes)
{
    QByteArray reply;
    EXPECT_EQ(InstrumentReadClock(m_Port, &reply), kDone);
    EXPECT_NEAR(double(InstrumentClockSeconds(reply)), double(QDateTime::currentSecsSinceEpoch()), 5.0);
    EXPECT_EQ(InstrumentReadVersions(m_Port, &reply), kDone);
    EXPECT_GE(reply.size(), 30);
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("state-hex 02ff")), "ok");
    EXPECT_EQ(InstrumentReadState(m_Port, &reply), kDone);
    EXPECT_EQ(reply.toHex(), "02ff");

    const struct {
        const char* fault;
        int (*read)(CInstrumentPort&, QByteArray*);
        // Passing an array changes how short a reply may be: 11 bytes of versions are enough with
        // one, while 12 are needed without. An empty reply fails even with an array.
        bool array;
        int result;
    } cases[] = {
        {"fault short 0x71 0", InstrumentReadClock, true, kFailed},
        {"fault short 0x71 3", InstrumentReadClock, false, kFailed},
        {"fault short 0x71 1", InstrumentReadClock, true, kDone},
        {"fault short 0x98 11", InstrumentReadVersions, false, kFailed},
        {"fault short 0x98 12", InstrumentReadVersions, false, kDone},
        {"fault short 0x98 11", InstrumentReadVersions, true, kDone},
        {"fault short 0x99 0", InstrumentReadState, true, kFailed},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(m_Emulator.Control(QString::fromLatin1(c.fault)), "ok");
        EXPECT_EQ(c.read(m_Port, c.array ? &reply : nullptr), c.result) << c.fault << " array " << c.array;
    }
}

TEST_F(InstrumentCommands, FirmwareCountsTicksAndASensorFailureDeletesTheFile)
{
    ASSERT_TRUE(WriteFile(Instrument(QStringLiteral("radio.bin")), "fw"));
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("ticks 10")), "ok");
    double progress = 5;
    EXPECT_EQ(InstrumentUpdateHandheldFirmware(m_Port, QStringLiteral("C:\\fw\\radio.bin"), &progress), kDone);
    // Ticks are added to the caller's value and do not replace it: 5 + 10 = 15.
    EXPECT_EQ(progress, 15);
    EXPECT_EQ(PayloadOf(SentFrames(), 0x89), QByteArray("radio.bin\0", 10));
    int reply = 0, write = 0;
    ASSERT_TRUE(m_Port.GetTimeouts(reply, write));
    EXPECT_EQ(reply, 5000);

    ClearLog();
    progress = 0;
    EXPECT_EQ(InstrumentUpdateSensorFirmware(m_Port, QStringLiteral("dp.bin"), &progress), kFailed);
    // dp.bin is not on the instrument yet, so programming fails and 0x13 then asks for that name
    // to be deleted.
    EXPECT_EQ(SentCodes(), (QList<int> {0x8B, 0x8C, 0x13}));
    EXPECT_EQ(PayloadOf(SentFrames(), 0x13), QByteArray("dp.bin\0", 7));
    ASSERT_TRUE(m_Port.GetTimeouts(reply, write));
    EXPECT_EQ(reply, 5000);

    ASSERT_TRUE(WriteFile(Instrument(QStringLiteral("dp.bin")), "fw"));
    ClearLog();
    EXPECT_EQ(InstrumentUpdateSensorFirmware(m_Port, QStringLiteral("dp.bin"), &progress), kDone);
    // progress was not reset after the failed run, so 10 means that run added nothing and this one
    // its ten ticks.
    EXPECT_EQ(progress, 10);
    EXPECT_EQ(SentCodes(), (QList<int> {0x8B, 0x8C}));
}

TEST_F(InstrumentCommands, ServiceCommandsFollowTheirTable)
{
    QByteArray reply;
    EXPECT_EQ(InstrumentServiceCommand(m_Port, 0x95, {}, &reply), kDone);
    EXPECT_EQ(reply.size(), 32);
    EXPECT_EQ(InstrumentServiceCommand(m_Port, 0x82, QByteArray(1, '\1'), nullptr), kDone);
    // The payload is checked too: 0x82 goes through with its one byte and is refused without it.
    EXPECT_EQ(InstrumentServiceCommand(m_Port, 0x82, {}, nullptr), kFailed);
    EXPECT_EQ(InstrumentServiceCommand(m_Port, 0x10, {}, nullptr), kFailed);
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault short 0x73 7")), "ok");
    EXPECT_EQ(InstrumentServiceCommand(m_Port, 0x73, {}, &reply), kFailed);

    // 2026-03-01 12:00:00 on the wall clock goes as those figures read as UTC.
    const QDateTime local(QDate(2026, 3, 1), QTime(12, 0), Qt::LocalTime);
    // The bytes are little-endian seconds since 1970: 0x69a42a40 is 1772366400, which is 12:00:00
    // UTC on that day whatever the PC's time zone.
    EXPECT_EQ(InstrumentClockRequest(local).toHex(), "402aa469");
    EXPECT_EQ(InstrumentServiceCommand(m_Port, 0x70, InstrumentClockRequest(local), nullptr), kDone);
}

TEST(InstrumentCrc, TrailerIsAppendedOnce)
{
    QTemporaryDir dir;
    const QString two = dir.filePath(QStringLiteral("two"));
    const QString digits = dir.filePath(QStringLiteral("digits"));
    ASSERT_TRUE(LinkFixture::WriteFile(two, "ab"));
    ASSERT_TRUE(LinkFixture::WriteFile(digits, "123456789"));
    EXPECT_EQ(AppendCrc16Trailer(two), kFailed);
    EXPECT_EQ(LinkFixture::ReadFile(two), "ab");
    EXPECT_EQ(AppendCrc16Trailer(digits), kDone);
    // The CRC over all nine digits, high byte first.
    const QByteArray once = LinkFixture::ReadFile(digits);
    ASSERT_EQ(once.size(), 11);
    EXPECT_EQ(once.right(2).toHex(' '), "4b 37");
    // The last two bytes are already the CRC of the rest, so a second call fails and must leave
    // the file as it is.
    EXPECT_EQ(AppendCrc16Trailer(digits), kFailed);
    EXPECT_EQ(LinkFixture::ReadFile(digits), once);
    EXPECT_EQ(AppendCrc16Trailer(dir.filePath(QStringLiteral("missing"))), kFailed);
    EXPECT_EQ(CalcCrc16Modbus("123456789"), 0x4B37);
}
