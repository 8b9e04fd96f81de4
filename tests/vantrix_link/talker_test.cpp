// A device that talks unasked on a line the program takes for the instrument's: every wait for a
// reply ends within the reply time-out from its start, the windows' events are handled meanwhile,
// and the shell client's probe gives up as the wizard's scan does.

#include "instruments/vantrix/link/instrumentcommands.h"
#include "instruments/vantrix/link/instrumentframe.h"
#include "instruments/vantrix/link/instrumentport.h"

#include "helpers/talkingline.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The reply time-out scaled to a fifth: 1000 ms.
constexpr int kScale = 20;
constexpr int kReplyMs = CInstrumentPort::kDefaultReplyTimeoutMs * kScale / 100;
// The line talks four time-outs long: a wait that outlives it did not keep its deadline.
constexpr int kTalkMs = 4 * kReplyMs;
} // namespace

TEST(TalkingLine, AWaitForAReplyEndsWithinTheReplyTimeOutAndTheWindowsAreServedMeanwhile)
{
    CTalkingLine line(kTalkMs);
    ASSERT_TRUE(line.IsValid());
    CInstrumentPort::SetTimeScalePercent(kScale);
    CInstrumentPort port;
    ASSERT_TRUE(port.Open(line.Path()));
    // A click stands for every event of the window: it is handled while the wait goes on.
    QElapsedTimer t;
    qint64 servedAt = -1;
    QTimer::singleShot(100, [&] { servedAt = t.elapsed(); });
    t.start();
    CInstrumentFrame reply(0x9B);
    const bool answered = reply.Send(port) && InstrumentWaitReply(port, 0xA0, reply);
    const qint64 took = t.elapsed();
    port.Close();
    CInstrumentPort::SetTimeScalePercent(100);
    EXPECT_FALSE(answered);
    EXPECT_LT(took, kReplyMs + 500) << "the line talked " << (line.TalkedOut() ? "until its time was up" : "still");
    EXPECT_GE(took, kReplyMs - 50);
    EXPECT_GE(servedAt, 0) << "no event was handled during the wait";
    EXPECT_LT(servedAt, took);
}

TEST(TalkingLine, TheShellClientsProbeGivesUpOnIt)
{
    // The client waits the real reply time-out, twice at most (the probe's two commands).
    CTalkingLine line(3 * CInstrumentPort::kDefaultReplyTimeoutMs);
    ASSERT_TRUE(line.IsValid());
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVELLO_VANTRIX_PORTS"), line.Path());
    client.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    client.start(QStringLiteral(TARVELLO_VANTRIX_LINK_TOOL), {QStringLiteral("probe")});
    ASSERT_TRUE(client.waitForStarted());
    const bool ended = client.waitForFinished(3 * CInstrumentPort::kDefaultReplyTimeoutMs);
    if (!ended)
        client.kill(), client.waitForFinished();
    EXPECT_TRUE(ended) << "still waiting after " << t.elapsed() << " ms";
    EXPECT_FALSE(line.TalkedOut());
    EXPECT_EQ(client.exitCode(), 1);
    EXPECT_EQ(client.readAllStandardOutput().trimmed(), "result 0 error 0");
}
