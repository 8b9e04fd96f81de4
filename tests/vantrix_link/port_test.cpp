/*
 * Exercises the port over a pseudo-terminal: reply waits, the receive ring, the time-out pair,
 * opening and closing, and a line that hangs up. An open port runs one reader thread that moves
 * incoming bytes into the ring, from which reads take them. Bytes therefore arrive some time after
 * they are sent, and tests that depend on the ring's state poll Pending() or IsLost() before going
 * on.
 */
#include "instruments/vantrix/link/instrumentport.h"

#include "helpers/pseudoterminal.h"
#include "helpers/testwait.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {
int ThreadCount()
{
    // Linux lists each thread of the process as a directory here.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
} // namespace

TEST(InstrumentPort, ReadWaitsTheRealReplyTimeOut)
{
    CPseudoTerminal pty;
    CInstrumentPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    QElapsedTimer t;
    t.start();
    quint8 b;
    EXPECT_FALSE(port.ReadByte(b));
    // The lower bound proves that the full default was waited; the extra second above it allows
    // for a busy machine.
    EXPECT_GE(t.elapsed(), 5000);
    EXPECT_LT(t.elapsed(), 6000);
}

TEST(InstrumentPort, ShortReadsConsumeAndTheOverflowingByteEmptiesTheRing)
{
    // 2 % of the 5000 ms default makes a failing read take about 100 ms.
    CInstrumentPort::SetTimeScalePercent(2);
    CPseudoTerminal pty;
    CInstrumentPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    ASSERT_TRUE(pty.Send("abc"));
    ASSERT_TRUE(WaitUntil([&] { return port.Pending() == 3; }, 2000));
    char buf[8];
    // Four bytes are asked for and three are there: the read times out, and the three are used up
    // rather than kept for the next read.
    EXPECT_FALSE(port.Read(buf, 4));
    EXPECT_EQ(port.Pending(), 0);

    // A full ring takes no more: the 4104th byte empties it and is dropped itself.
    ASSERT_TRUE(pty.Send(QByteArray(CInstrumentPort::kRingSize, 'n')));
    ASSERT_TRUE(WaitUntil([&] { return port.Pending() == CInstrumentPort::kRingSize; }, 5000));
    ASSERT_TRUE(pty.Send("X"));
    ASSERT_TRUE(WaitUntil([&] { return port.Pending() == 0; }, 2000));
    ASSERT_TRUE(pty.Send("YZ"));
    EXPECT_TRUE(port.Read(buf, 2));
    // Had the overflowing X been kept, this would read "XY".
    EXPECT_EQ(QByteArray(buf, 2), "YZ");
    // The ring wraps: bytes written across its end come back in order.
    const QByteArray across = QByteArray(3000, 'a') + QByteArray(3000, 'b');
    // Each half fits the ring of 4103 bytes, but the two together are longer, so wherever writing
    // starts, it passes the end at least once.
    ASSERT_TRUE(pty.Send(across.left(3000)));
    QByteArray got(6000, '\0');
    ASSERT_TRUE(WaitUntil([&] { return port.Pending() == 3000; }, 2000));
    ASSERT_TRUE(port.Read(got.data(), 3000));
    ASSERT_TRUE(pty.Send(across.mid(3000)));
    ASSERT_TRUE(WaitUntil([&] { return port.Pending() == 3000; }, 2000));
    ASSERT_TRUE(port.Read(got.data() + 3000, 3000));
    EXPECT_EQ(got, across);
    CInstrumentPort::SetTimeScalePercent(100);
}

TEST(InstrumentPort, TimeoutsAreASavedAndRestoredPair)
{
    CPseudoTerminal pty;
    CInstrumentPort port;
    int reply = 0, write = 0;
    // A closed port has no pair to give or take.
    EXPECT_FALSE(port.GetTimeouts(reply, write));
    EXPECT_FALSE(port.SetTimeouts(1, 1));
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    ASSERT_TRUE(port.GetTimeouts(reply, write));
    EXPECT_EQ(reply, 5000);
    EXPECT_EQ(write, CInstrumentPort::kWriteTotalConstantMs);
    // The way a caller lengthens one wait: change the reply time, keep the write time, then put
    // the saved pair back.
    ASSERT_TRUE(port.SetTimeouts(10000, write));
    ASSERT_TRUE(port.SetTimeouts(reply, write));
    int again = 0, againWrite = 0;
    ASSERT_TRUE(port.GetTimeouts(again, againWrite));
    EXPECT_EQ(again, 5000);
    EXPECT_EQ(againWrite, write);
    // A new open starts from the default again.
    ASSERT_TRUE(port.SetTimeouts(123, 45));
    port.Close();
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    ASSERT_TRUE(port.GetTimeouts(again, againWrite));
    EXPECT_EQ(again, 5000);
}

TEST(InstrumentPort, CloseStopsAWaitingReaderAtOnce)
{
    // Taken before the port exists, so that its reader is the only difference counted below.
    const int before = ThreadCount();
    CPseudoTerminal pty;
    auto port = std::make_unique<CInstrumentPort>();
    ASSERT_TRUE(port->Open(pty.SlavePath()));
    EXPECT_EQ(ThreadCount(), before + 1);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(port->Close());
    // Far below the 5000 ms reply time-out: closing wakes the reader instead of waiting for it to
    // run out.
    EXPECT_LT(t.elapsed(), 50);
    EXPECT_EQ(ThreadCount(), before);
    // Only the call that really closes the port reports success.
    EXPECT_FALSE(port->Close());
    char b;
    EXPECT_FALSE(port->Read(&b, 1));
    EXPECT_FALSE(port->Write("x", 1));
    // The destructor of an open port stops its reader too.
    ASSERT_TRUE(port->Open(pty.SlavePath()));
    port.reset();
    EXPECT_EQ(ThreadCount(), before);
}

TEST(InstrumentPort, OpenRefusesAMissingPathAndASecondOpen)
{
    CInstrumentPort port;
    EXPECT_FALSE(port.Open(QStringLiteral("/dev/ttyNoSuchInstrument")));
    EXPECT_FALSE(port.IsOpen());
    CPseudoTerminal pty;
    CPseudoTerminal other;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    // A refused open must not disturb the line already in use, in either direction.
    EXPECT_FALSE(port.Open(other.SlavePath()));
    // Still the first line: what the first far end sends arrives.
    ASSERT_TRUE(pty.Send("q"));
    quint8 b = 0;
    EXPECT_TRUE(port.ReadByte(b));
    EXPECT_EQ(b, 'q');
    ASSERT_TRUE(port.WriteByte('w'));
    EXPECT_EQ(pty.Receive(1), "w");
}

TEST(InstrumentPort, AHungUpLineFailsReadsAtOnceAfterTheBytesBeforeIt)
{
    CPseudoTerminal pty;
    CInstrumentPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    ASSERT_TRUE(pty.Send("ok"));
    // The bytes have to be in the ring before the hang-up, which could otherwise discard them on
    // the line.
    ASSERT_TRUE(WaitUntil([&] { return port.Pending() == 2; }, 2000));
    pty.HangUp();
    ASSERT_TRUE(WaitUntil([&] { return port.IsLost(); }, 2000));
    char buf[2];
    // Losing the line does not empty the ring; only a read that needs more than it holds fails.
    EXPECT_TRUE(port.Read(buf, 2));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(port.Read(buf, 1));
    // The time scale is at its full value here, so a read that waited for its time-out would take
    // 5000 ms.
    EXPECT_LT(t.elapsed(), 1000);
    // A lost port still counts as open until it is closed.
    EXPECT_TRUE(port.Close());
}
