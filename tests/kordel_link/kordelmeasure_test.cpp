// The emulated older instrument measuring its stored plants: every circuit read from its design
// flow with a seeded deviation, served in the plant reply as the instrument records a visit.

#include "helpers/kordelemulator.h"
#include "instruments/kordel/link/kordellink.h"
#include "instruments/kordel/link/kordelreply.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct QuickLink : CKordelLink {
    QuickLink() { m_iReplyTimeoutMs = 300; }
};

// Lines 7 to 16 of each module block (design flow to valve kind) of the running emulator's plants.
QList<QList<double>> MeasuredBlocks()
{
    QuickLink link;
    QList<QList<double>> blocks;
    if (link.Connect().isEmpty())
        return blocks;
    QList<QByteArray> lines;
    if (!link.CollectPlants(lines))
        return blocks;
    CKordelPlantGrammar grammar;
    for (const QByteArray& line : lines) {
        if (grammar.Feed(line) != CKordelPlantGrammar::ModuleLine)
            continue;
        if (grammar.Index() == 7)
            blocks << QList<double>();
        if (grammar.Index() >= 7 && !blocks.isEmpty())
            blocks.back() << line.toDouble();
    }
    return blocks;
}

QString StoreCopy(const QTemporaryDir& dir, const char* name)
{
    const QString store = dir.filePath(QLatin1String(name));
    return QFile::copy(QStringLiteral(TARVELLO_FIXTURES_DIR "/kordel/store.txt"), store) ? store : QString();
}

} // namespace

TEST(KordelMeasure, EveryCircuitIsMeasuredFromItsDesignFlowAndTheSeedRepeatsTheVisit)
{
    QTemporaryDir dir;
    const QString store = StoreCopy(dir, "store");
    ASSERT_FALSE(store.isEmpty());
    QList<QList<double>> measured;
    {
        CKordelEmulator emulator({QStringLiteral("--store"), store});
        ASSERT_EQ(emulator.Control("measure 5"), QStringLiteral("ok measured 4 circuits"));
        measured = MeasuredBlocks();
    }
    ASSERT_EQ(measured.size(), 4);
    double lowest = 2, highest = 0;
    for (const QList<double>& b : measured) {
        ASSERT_EQ(b.size(), 10);
        const double design = b[0], flow = b[1], dp = b[2], dpAtDesign = b[3], flowAtSetting = b[7];
        EXPECT_NEAR(flow / design, 1.0, 0.1505) << "within the visit's deviation";
        EXPECT_GT(dp, 0.0);
        // The Dp goes with the square of the flow through the same valve.
        EXPECT_NEAR(dp / dpAtDesign, (flow / design) * (flow / design), 0.02);
        EXPECT_DOUBLE_EQ(flowAtSetting, design) << "the setting found brings the design flow";
        lowest = std::min(lowest, flow / design);
        highest = std::max(highest, flow / design);
    }
    EXPECT_GT(highest - lowest, 0.02) << "each circuit deviates its own way";

    // The same seed on the command line gives the same store as in the console.
    const QString again = StoreCopy(dir, "again");
    QProcess run;
    run.start(QStringLiteral(TARVELLO_DATA_DIR "/kordel-emulator"), {QStringLiteral("--store"), again, QStringLiteral("--measure"), QStringLiteral("5")});
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed(), QStringLiteral("ok measured 4 circuits"));
    QFile a(store), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}
