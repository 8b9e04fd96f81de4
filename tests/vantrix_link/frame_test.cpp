/*
 * Pins down the bytes of a frame, how the receiver recovers from bad input and how waiting for a
 * reply treats the error code and the time-outs. A frame is a command byte, a two-byte length with
 * the high byte first, the payload, a pad count, the pad bytes and a two-byte checksum. The
 * receiving tests send raw bytes from the far end of a pseudo-terminal and read them through a
 * real port. The error code and the time scale are global, so tests set them before relying on
 * them.
 */
#include "instruments/vantrix/link/instrumentframe.h"
#include "instruments/vantrix/link/instrumentport.h"

#include "helpers/pseudoterminal.h"

#include <gtest/gtest.h>

TEST(InstrumentFrame, SerialisesWithChecksumAndPad)
{
    EXPECT_EQ(CInstrumentFrame(0x10).Serialise().toHex(' '), "10 00 00 00 00 10");
    EXPECT_EQ(CInstrumentFrame(0xA0).Serialise().toHex(' '), "a0 00 00 00 00 a0");
    // Text is sent with its terminating zero, hence length 2; the checksum is 0x13 + 2 + 0x61 =
    // 0x76.
    EXPECT_EQ(CInstrumentFrame(0x13, QStringLiteral("a")).Serialise().toHex(' '), "13 00 02 61 00 00 00 76");
    const QByteArray block = CInstrumentFrame(0x52, QByteArray(58, char(0xFF))).Serialise();
    EXPECT_EQ(block.size(), 65);
    // The tail is pad count 1, the pad byte and the checksum: 0x52 + 58 + 58 * 255 + 1 = 0x3a53.
    EXPECT_EQ(block.right(4).toHex(' '), "01 00 3a 53");

    // Exactly the lengths whose frame would be a multiple of 64 bytes get one pad byte.
    const struct {
        int length;
        int pad;
    } cases[] = {{0, 0}, {57, 0}, {58, 1}, {59, 0}, {122, 1}, {186, 1}, {4090, 1}, {4096, 0}};
    for (const auto& c : cases) {
        CInstrumentFrame f(0x52, QByteArray(c.length, 'x'));
        EXPECT_EQ(f.PadCount(), c.pad) << c.length;
        EXPECT_EQ(f.Serialise().size(), c.length + 6 + c.pad) << c.length;
        EXPECT_EQ(CInstrumentFrame(f).PadCount(), c.pad) << c.length;
    }
    // The checksum is the sum modulo 65536: 4096 bytes of 0xFF overflow 16 bits.
    CInstrumentFrame big(0x52, QByteArray(4096, char(0xFF)));
    // The length enters the sum as the number 4096, not as its two bytes 0x10 and 0x00. The total
    // is 16 * 65536 + 0x52, which leaves 0x52.
    EXPECT_EQ(big.ComputeChecksum(), quint16(0x52 + 4096 + 4096 * 255));
}

namespace {
// The PC's side of a pseudo-terminal with reply waits of 500 ms.
struct ReceiveSide {
    // Declared before the port so that it is destroyed after it: the port closes while its line
    // still exists.
    CPseudoTerminal pty;
    CInstrumentPort port;
    ReceiveSide()
    {
        CInstrumentPort::SetTimeScalePercent(10);
        port.Open(pty.SlavePath());
    }
    ~ReceiveSide() { CInstrumentPort::SetTimeScalePercent(100); }
};
} // namespace

TEST(InstrumentFrame, ReceiverResynchronisesAsTheProtocolSays)
{
    const QByteArray ack = QByteArray::fromHex("a00000 00 00a0");
    // The pad count is part of the sum: 0xa0 + 3 = 0xa3.
    const QByteArray padded = QByteArray::fromHex("a0 0000 03 000000 00a3");
    struct Case {
        const char* what;
        QByteArray bytes;
        bool ok;
        int pad;
    } cases[] = {
        {"pad count 3 in the checksum", padded, true, 3},
        {"impossible length dropped", QByteArray::fromHex("00ffff") + ack, true, 0},
        {"wrong checksum dropped, next frame read", QByteArray::fromHex("a0 0000 00 00a1") + ack, true, 0},
        {"a stray byte shifts the framing into a time-out", QByteArray(1, 'x') + ack, false, 0},
    };
    for (const Case& c : cases) {
        // A new line for each case keeps leftover bytes from reaching the next one. In the last
        // case 'x' is taken for the command and a0 00 for a length of 40960, so the
        // acknowledgement behind it is never seen as a frame.
        ReceiveSide side;
        ASSERT_TRUE(side.pty.Send(c.bytes));
        CInstrumentFrame f;
        EXPECT_EQ(ReceiveInstrumentFrame(side.port, f), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(f.Command(), 0xA0) << c.what;
            EXPECT_EQ(f.PadCount(), c.pad) << c.what;
            EXPECT_TRUE(f.Payload().isEmpty()) << c.what;
        }
    }
}

TEST(InstrumentFrame, ErrorRepliesSetTheCodeOthersLeaveIt)
{
    ReceiveSide side;
    SetInstrumentError(0);
    CInstrumentFrame f;
    ASSERT_TRUE(side.pty.Send(CInstrumentFrame::ErrorFrame(0).Serialise()));
    EXPECT_FALSE(InstrumentWaitReply(side.port, 0xA0, f));
    // An error frame carrying 0 still leaves a non-zero code, so a failure cannot look like no
    // error.
    EXPECT_EQ(g_iInstrumentError, 17);
    ASSERT_TRUE(side.pty.Send(CInstrumentFrame(0xA1, QByteArray(1, char(0x13))).Serialise()));
    EXPECT_FALSE(InstrumentWaitReply(side.port, 0xA0, f));
    // The payload byte of an 0xA1 reply becomes the code: 0x13 is 19.
    EXPECT_EQ(g_iInstrumentError, 19);
    // A time-out, a wrong code and a success keep it.
    EXPECT_FALSE(InstrumentWaitReply(side.port, 0xA0, f));
    ASSERT_TRUE(side.pty.Send(CInstrumentFrame(0x51).Serialise()));
    EXPECT_FALSE(InstrumentWaitReply(side.port, 0xA0, f));
    ASSERT_TRUE(side.pty.Send(CInstrumentFrame(0xA2).Serialise()));
    const int accepted[] = {0xA0, 0xA2};
    EXPECT_TRUE(InstrumentWaitReplyOf(side.port, accepted, 2, f));
    // Success does not clear the code, so a caller that wants to judge one exchange has to reset
    // it beforehand.
    EXPECT_EQ(g_iInstrumentError, 19);
}

TEST(InstrumentFrame, LongerWaitRestoresTheSavedPairWhateverTheOutcome)
{
    ReceiveSide side;
    // Values other than the defaults, so that falling back to the defaults would not pass for a
    // restore.
    ASSERT_TRUE(side.port.SetTimeouts(700, 300));
    CInstrumentFrame f;
    EXPECT_FALSE(InstrumentWaitReplyLonger(side.port, 0xA0, 1000, f));
    int reply = 0, write = 0;
    ASSERT_TRUE(side.port.GetTimeouts(reply, write));
    // The pair reads back as it was set, not reduced by the 10 % time scale.
    EXPECT_EQ(reply, 700);
    EXPECT_EQ(write, 300);
    ASSERT_TRUE(side.pty.Send(CInstrumentFrame(0xA0).Serialise()));
    EXPECT_TRUE(InstrumentWaitReplyLonger(side.port, 0xA0, 1000, f));
    ASSERT_TRUE(side.port.GetTimeouts(reply, write));
    EXPECT_EQ(reply, 700);
    // A closed port cannot save its pair: nothing is awaited.
    side.port.Close();
    EXPECT_FALSE(InstrumentWaitReplyLonger(side.port, 0xA0, 1000, f));
}
