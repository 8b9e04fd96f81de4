// The older instrument's link against the emulated instrument on a pseudo-terminal.

#include "helpers/kordelemulator.h"
#include "helpers/talkingline.h"
#include "instruments/kordel/link/kordellink.h"
#include "kordel_link/kordel_link_support.h"
#include "instruments/kordel/link/kordelrecord.h"
#include "instruments/kordel/link/kordelreply.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A link whose reply time-out is short, so that the failing cases do not wait a second each.
struct FastLink : CKordelLink {
    FastLink() { m_iReplyTimeoutMs = 300; }
};

// A pseudo-terminal that never answers: the test holds only its master side.
class SilentLine {
public:
    SilentLine()
    {
        m_iMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_iMaster >= 0 && ::grantpt(m_iMaster) == 0 && ::unlockpt(m_iMaster) == 0)
            m_strPath = QString::fromLocal8Bit(::ptsname(m_iMaster));
    }
    ~SilentLine() { ::close(m_iMaster); }
    const QString& Path() const { return m_strPath; }
    // What the program wrote, and whether every descriptor of the slave side is closed.
    QByteArray Received()
    {
        QByteArray got;
        char buf[256];
        pollfd p{m_iMaster, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(m_iMaster, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, n);
        }
        return got;
    }
    bool SlaveClosed() const
    {
        pollfd p{m_iMaster, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & POLLHUP);
    }

private:
    int m_iMaster = -1;
    QString m_strPath;
};

bool OpenOn(CKordelLink& link, const QString& path)
{
    return link.m_com.Open(path, 1, CKordelLink::kBaud, CCom::NoParity, 8, CCom::TwoStopBits);
}

// The identify replies as ReceiveLine gives them: result, count and line of each.
struct Reply {
    int result;
    int count;
    QByteArray line;
};
QList<Reply> IdentifyReplies(CKordelLink& link, int n = 3)
{
    link.SendRecord(KordelRecord(kordel::CmdIdentify));
    QList<Reply> replies;
    for (int i = 0; i < n; ++i) {
        Reply r{};
        r.result = link.ReceiveLine(r.count, r.line);
        replies << r;
    }
    return replies;
}

// Reads what is left of an exchange until the line is quiet, so the next one starts clean.
void Drain(CKordelLink& link)
{
    int count = 0;
    QByteArray line;
    while (link.ReceiveLine(count, line) != CKordelLink::TimedOut) {
    }
}

TEST(KordelLink, IdentifyGivesTheFirmwareAndTheImperialFlag)
{
    const struct {
        const char* third;
        bool imperial;
    } cases[] = {{"0", false}, {"1", true}, {"!", true}};
    for (const auto& c : cases) {
        CKordelEmulator emulator({QStringLiteral("--imperial"), QLatin1String(c.third)});
        ASSERT_TRUE(emulator.IsRunning());
        FastLink link;
        int port = 0;
        EXPECT_EQ(link.Connect(&port), QStringLiteral("QK3A.1 STD")) << c.third;
        EXPECT_EQ(port, 1);
        EXPECT_TRUE(link.m_com.IsOpen());
        EXPECT_EQ(link.m_bImperialUnits, c.imperial) << c.third;
        // The open port identifies again without a scan.
        EXPECT_EQ(link.Connect(&port), QStringLiteral("QK3A.1 STD"));
        EXPECT_TRUE(emulator.Log().contains(":000000857B"));
    }
}

TEST(KordelLink, LinesAreAcknowledgedAndHandedOverWithTheirCount)
{
    CKordelEmulator emulator({QStringLiteral("--reply1"), QString(), QStringLiteral("--imperial"), QStringLiteral("!")});
    FastLink link;
    ASSERT_TRUE(OpenOn(link, emulator.Path()));
    const QList<Reply> replies = IdentifyReplies(link);
    // The empty line is the CR alone; the line its text; the bare '!' an acknowledgement.
    EXPECT_EQ(replies[0].result, CKordelLink::LineReceived);
    EXPECT_EQ(replies[0].count, 1);
    EXPECT_EQ(replies[0].line, QByteArray("\r"));
    EXPECT_EQ(replies[1].result, CKordelLink::LineReceived);
    EXPECT_EQ(replies[1].count, 11);
    EXPECT_EQ(replies[1].line, QByteArray("QK3A.1 STD"));
    EXPECT_EQ(replies[2].result, CKordelLink::Acknowledged);
    EXPECT_EQ(replies[2].count, 0);
    // The emulator waited for our '!' after each line: it answered the whole identify.
    EXPECT_TRUE(emulator.Control("status").contains("records 1"));
}

TEST(KordelLink, LineLengthsAtTheBufferLimit)
{
    for (int visible : {198, 199}) {
        CKordelEmulator emulator({QStringLiteral("--reply1"), QString(visible, u'L')});
        FastLink link;
        ASSERT_TRUE(OpenOn(link, emulator.Path()));
        const Reply first = IdentifyReplies(link, 1)[0];
        if (visible == 198) {
            EXPECT_EQ(first.result, CKordelLink::LineReceived);
            EXPECT_EQ(first.line.size(), 198);
            EXPECT_EQ(first.count, 199);
        } else {
            EXPECT_EQ(first.result, CKordelLink::Overflow); // the CR would be the 200th byte
        }
    }
}

TEST(KordelLink, FaultsOfTheReplies)
{
    CKordelEmulator emulator;
    FastLink link;
    ASSERT_TRUE(OpenOn(link, emulator.Path()));

    ASSERT_EQ(emulator.Control("fault bang-in-line"), QStringLiteral("ok"));
    EXPECT_EQ(IdentifyReplies(link, 1)[0].result, CKordelLink::Acknowledged); // the partial line dropped
    Drain(link);

    ASSERT_EQ(emulator.Control("fault lf-first"), QStringLiteral("ok"));
    Reply r = IdentifyReplies(link, 1)[0];
    EXPECT_EQ(r.result, CKordelLink::LineReceived);
    EXPECT_EQ(r.line, QByteArray("\nKORDEL")); // a LF not after a CR is text
    Drain(link);

    ASSERT_EQ(emulator.Control("fault no-eol"), QStringLiteral("ok"));
    EXPECT_EQ(IdentifyReplies(link, 1)[0].result, CKordelLink::Overflow);
    Drain(link);
    // The next exchange starts afresh.
    QByteArray firmware;
    EXPECT_TRUE(link.Identify(firmware));
    EXPECT_EQ(firmware, QByteArray("QK3A.1 STD"));

    ASSERT_EQ(emulator.Control("fault slow 2"), QStringLiteral("ok"));
    EXPECT_TRUE(link.Identify(firmware)); // pauses between characters within the time-out
}

TEST(KordelLink, SilenceTimesOutAfterOneSecond)
{
    CKordelEmulator emulator;
    CKordelLink link; // the real reply time-out
    ASSERT_TRUE(OpenOn(link, emulator.Path()));
    ASSERT_EQ(emulator.Control("fault silence 1"), QStringLiteral("ok"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(IdentifyReplies(link, 1)[0].result, CKordelLink::TimedOut);
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(KordelLink, ADamagedRecordGetsNoAnswer)
{
    CKordelEmulator emulator;
    FastLink link;
    ASSERT_TRUE(OpenOn(link, emulator.Path()));
    ASSERT_TRUE(link.m_com.Write(":000000857C", 0)); // wrong checksum
    int count = 0;
    QByteArray line;
    EXPECT_EQ(link.ReceiveLine(count, line), CKordelLink::TimedOut);
    EXPECT_TRUE(emulator.Log().contains("bad record :000000857C"));
    EXPECT_TRUE(emulator.Control("status").contains("bad 1"));
}

TEST(KordelLink, ConnectSkipsSilentVanishedAndMissingPorts)
{
    CKordelEmulator emulator({}, false);
    SilentLine silent;
    ASSERT_FALSE(silent.Path().isEmpty());
    qputenv("TARVELLO_KORDEL_PORTS", (QStringLiteral("/dev/pts/no-such-line:") + silent.Path() + u':' + emulator.Path()).toLocal8Bit());
    FastLink link;
    int port = 0;
    EXPECT_EQ(link.Connect(&port), QStringLiteral("QK3A.1 STD"));
    EXPECT_EQ(port, 3);
    EXPECT_EQ(link.m_com.PortPath(), emulator.Path());
    EXPECT_TRUE(link.m_com.IsOpen());
    // The silent line was asked, in vain, and closed again.
    EXPECT_EQ(silent.Received(), QByteArray(":000000857B"));
    EXPECT_TRUE(silent.SlaveClosed());
}

// The port the user chose is asked first; a device whose replies have not the instrument's form
// (one talking of its own accord) is passed over for the next port.
TEST(KordelLink, ConnectAsksTheChosenPortFirstAndPassesOverATalkingDevice)
{
    CKordelEmulator first({QStringLiteral("--firmware"), QStringLiteral("QK3A.1 STD")}, false);
    CKordelEmulator second({QStringLiteral("--firmware"), QStringLiteral("QK5A.2 STD")}, false);
    CTalkingLine talker(20000);
    ASSERT_TRUE(first.IsRunning() && second.IsRunning() && talker.IsValid());
    const struct {
        const char* name;
        QStringList ports;
        int chosen;
        const char* firmware;
        int port;
    } cases[] = {
        {"automatic", {first.Path(), second.Path()}, 0, "QK3A.1 STD", 1},
        {"the second chosen", {first.Path(), second.Path()}, 2, "QK5A.2 STD", 2},
        {"a choice past the list", {first.Path(), second.Path()}, 9, "QK3A.1 STD", 1},
        {"a talking device first", {talker.Path(), second.Path()}, 0, "QK5A.2 STD", 2},
        {"the talking device chosen", {talker.Path(), second.Path()}, 1, "QK5A.2 STD", 2},
        {"the instrument chosen behind the talking device", {talker.Path(), second.Path()}, 2, "QK5A.2 STD", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("TARVELLO_KORDEL_PORTS", c.ports.join(u':').toLocal8Bit());
        FastLink link;
        int port = c.chosen;
        EXPECT_EQ(link.Connect(&port), QLatin1String(c.firmware));
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(link.m_com.PortPath(), c.ports[c.port - 1]);
        link.m_com.Close();
    }
    qunsetenv("TARVELLO_KORDEL_PORTS");
}

// A device that talks without end is no reply: the collection ends soon, failed.
TEST(KordelLink, ACollectionFromATalkingDeviceEndsFailed)
{
    CTalkingLine talker(30000);
    ASSERT_TRUE(talker.IsValid());
    for (const bool plants : {true, false}) {
        SCOPED_TRACE(plants ? "plants" : "logs");
        FastLink link;
        ASSERT_TRUE(OpenOn(link, talker.Path()));
        QElapsedTimer clock;
        clock.start();
        QList<QByteArray> lines;
        EXPECT_FALSE(plants ? link.CollectPlants(lines) : link.CollectLogs(lines));
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_LE(lines.size(), CKordelLink::kMaxHeaderLines + 1);
    }
    EXPECT_FALSE(talker.TalkedOut());
}

TEST(KordelLink, NoPortsOpenNothing)
{
    qputenv("TARVELLO_KORDEL_PORTS", "");
    FastLink link;
    int port = 7;
    EXPECT_TRUE(link.Connect(&port).isEmpty());
    EXPECT_EQ(port, 0);
    EXPECT_FALSE(link.m_com.IsOpen());
}

TEST(KordelLink, AnInstrumentThatStopsAnsweringIsNoConnection)
{
    CKordelEmulator emulator;
    FastLink link;
    ASSERT_TRUE(OpenOn(link, emulator.Path()));
    ASSERT_EQ(emulator.Control("unplug"), QStringLiteral("ok"));
    int port = 5;
    EXPECT_TRUE(link.Connect(&port).isEmpty()); // identify on the open port fails: closed
    EXPECT_EQ(port, 0);
    EXPECT_FALSE(link.m_com.IsOpen());
}

TEST(KordelLink, UnpluggedAndPluggedBackUnderTheSameLink)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kordel"));
    CKordelEmulator emulator({QStringLiteral("--link"), path});
    ASSERT_EQ(emulator.Path(), path);
    FastLink link;
    ASSERT_FALSE(link.Connect().isEmpty());
    ASSERT_EQ(emulator.Control("unplug"), QStringLiteral("ok"));
    QByteArray firmware;
    EXPECT_FALSE(link.Identify(firmware));
    EXPECT_TRUE(link.Connect().isEmpty()); // the open port fails and is closed
    EXPECT_TRUE(emulator.Control("plug").startsWith(QStringLiteral("ok ")));
    EXPECT_EQ(link.Connect(), QStringLiteral("QK3A.1 STD"));
    EXPECT_EQ(link.m_com.PortPath(), path);
}

TEST(KordelLink, SendingAndCollectingMakeARoundTrip)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("store"));
    CKordelEmulator emulator({QStringLiteral("--store"), store});
    FastLink link;
    ASSERT_FALSE(link.Connect().isEmpty());
    ASSERT_EQ(link.SendHeader(KordelHeaderData(QStringLiteral("Test"), QStringLiteral("WATER"), KordelNumber(20, 2),
                                               KordelNumber(0, 2))),
              2);
    ASSERT_TRUE(link.SendAcknowledged(kordel::CmdModuleStart, KordelModuleData(QStringLiteral("Pump"))));
    const KordelValve valve = ExampleValve();
    ASSERT_TRUE(link.SendAcknowledged(kordel::CmdValve, KordelValveData(valve)));
    // The plant is now the instrument's: a second header of the name is refused.
    EXPECT_EQ(link.SendHeader(KordelHeaderData(QStringLiteral("Test"), QStringLiteral("WATER"), {}, {})), -1);
    // Any line beginning with "ERROR" is a refusal.
    for (const QByteArray& refusal : {QByteArray("ERROR"), QByteArray("ERROR plant exists"), QByteArray("ERROR:12")}) {
        SCOPED_TRACE(refusal.constData());
        ASSERT_TRUE(emulator.Control("fault error-header " + refusal).startsWith(QStringLiteral("ok")));
        EXPECT_EQ(link.SendHeader(KordelHeaderData(QStringLiteral("Other"), QStringLiteral("WATER"), {}, {})), -1);
    }

    QList<QByteArray> lines;
    ASSERT_TRUE(link.CollectPlants(lines));
    ASSERT_GE(lines.size(), 3 + 6 + 1 + 16 + 3);
    const qsizetype at = lines.indexOf(QByteArray("Test"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at + 3], QByteArray("WATER"));
    EXPECT_EQ(lines[at + 4], QByteArray("20.00"));
    EXPECT_EQ(lines.mid(at + 7, 5), (QList<QByteArray>{"Pump", "5", "1", "Circ1", "KBV"}));
    EXPECT_EQ(lines.back(), QByteArray("\r"));

    // Replacing removes it; erasing leaves none.
    ASSERT_TRUE(link.SendAcknowledged(kordel::CmdReplacePlant, KordelReplaceData(QStringLiteral("Test"))));
    ASSERT_TRUE(link.CollectPlants(lines));
    EXPECT_EQ(lines.indexOf(QByteArray("Test")), -1);
    EXPECT_TRUE(link.SendAcknowledged(kordel::CmdErasePlants));
    EXPECT_TRUE(link.SendAcknowledged(kordel::CmdEraseLogs));
    ASSERT_TRUE(link.CollectLogs(lines));
    EXPECT_EQ(lines.size(), 4); // header, its empty line, the empty line of no data
}

TEST(KordelLink, AReplyBrokenOffFailsTheCollection)
{
    CKordelEmulator emulator;
    FastLink link;
    ASSERT_FALSE(link.Connect().isEmpty());
    ASSERT_EQ(emulator.Control("fault no-eol"), QStringLiteral("ok"));
    QList<QByteArray> lines;
    EXPECT_FALSE(link.CollectPlants(lines));
}

} // namespace

namespace {

// The emulator's store of two plants and three loggings, as the grammars count them.
TEST(KordelLink, AStoreIsServedInTheReplyGrammars)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("store"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVELLO_FIXTURES_DIR "/kordel/store.txt"), store));
    CKordelEmulator emulator({QStringLiteral("--store"), store});
    FastLink link;
    ASSERT_FALSE(link.Connect().isEmpty());
    QList<QByteArray> lines;
    ASSERT_TRUE(link.CollectPlants(lines));
    CKordelPlantGrammar plants;
    int plantNames = 0, modules = 0;
    for (const QByteArray& line : lines) {
        const auto role = plants.Feed(line);
        plantNames += role == CKordelPlantGrammar::PlantLine && plants.Index() == 1;
        modules += role == CKordelPlantGrammar::ModuleLine && plants.Index() == 1;
    }
    EXPECT_TRUE(plants.IsComplete());
    EXPECT_EQ(plantNames, 2);
    EXPECT_EQ(modules, 4);

    ASSERT_TRUE(link.CollectLogs(lines));
    CKordelLogGrammar logs;
    int sets = 0, samples = 0;
    for (const QByteArray& line : lines) {
        const auto role = logs.Feed(line);
        sets += role == CKordelLogGrammar::Plant;
        samples += role == CKordelLogGrammar::Sample;
    }
    EXPECT_EQ(sets, 3);
    EXPECT_EQ(samples, 11);

    // Erasing the loggings writes the store back with the plants kept.
    ASSERT_TRUE(link.SendAcknowledged(kordel::CmdEraseLogs));
    QFile written(store);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.contains("Boiler house\n2009.03.17"));
    EXPECT_TRUE(text.endsWith("LOGS\n\n"));
}

} // namespace

namespace {

// The emulator's own changes of a stored plant, for the tests of the merge: a circuit moved,
// dropped, or added with uid 0.
TEST(KordelLink, TheEmulatorMovesDropsAndAddsStoredCircuits)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("store"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVELLO_FIXTURES_DIR "/kordel/store.txt"), store));
    CKordelEmulator emulator({QStringLiteral("--store"), store});
    EXPECT_EQ(emulator.Control("move 3 5"), QStringLiteral("ok"));
    EXPECT_EQ(emulator.Control("drop 5"), QStringLiteral("ok"));
    EXPECT_EQ(emulator.Control("add A Towel"), QStringLiteral("ok"));
    EXPECT_TRUE(emulator.Control("drop 99").startsWith(QStringLiteral("error")));
    FastLink link;
    ASSERT_FALSE(link.Connect().isEmpty());
    QList<QByteArray> lines;
    ASSERT_TRUE(link.CollectPlants(lines));
    // Module blocks: parent, uid, position, name.
    QList<QList<QByteArray>> circuits;
    CKordelPlantGrammar grammar;
    for (const QByteArray& line : lines) {
        if (grammar.Feed(line) == CKordelPlantGrammar::ModuleLine && grammar.Index() == 1)
            circuits << QList<QByteArray>();
        if (!circuits.isEmpty() && grammar.Index() <= 4 && circuits.back().size() < 4)
            circuits.back() << line;
    }
    ASSERT_EQ(circuits.size(), 4);
    EXPECT_EQ(circuits[1], (QList<QByteArray>{"A", "3", "5", "Floor"}));
    EXPECT_EQ(circuits[2], (QList<QByteArray>{"A", "0", "3", "Towel"}));
    EXPECT_EQ(circuits[3][3], QByteArray("Fan coils")); // AHU (uid 5) gone
}

} // namespace
