// The stored pipe choice of a selection: its record, and how a read pipe is found again.

#include "project/selectpipe.h"

#include "core/binstream.h"
#include "core/readreport.h"
#include "project_support.h"

#include <cstring>

namespace {
// The record as written by hand: version, ID, LinDp, LinDpFlag, U, UFlag, TpFlag.
QByteArray HandRecord(quint8 version, const QString& ID, double linDp, quint8 linDpFlag, double u, quint8 uFlag,
                      quint8 tpFlag)
{
    // Builds the bytes without CBinOStream, so the expected layout does not depend on the writer
    // under test. Apart from the ID the record takes 24 bytes, and each ID character adds two:
    // STEEL_25 gives 40.
    QByteArray b;
    auto i32 = [&](qint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((quint32(v) >> (8 * i)) & 0xFF));
    };
    auto f64 = [&](double v) {
        quint64 bits = 0;
        // Copies the bit pattern of the double; a cast to quint64 would turn 130.25 into 130.
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            b.append(char((bits >> (8 * i)) & 0xFF));
    };
    b.append(char(version));
    i32(ID.size());
    // Each character goes out as one 16-bit unit, low byte first, and the length before it counts
    // units, not bytes.
    for (QChar c : ID) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    f64(linDp);
    b.append(char(linDpFlag));
    f64(u);
    b.append(char(uFlag));
    b.append(char(tpFlag));
    return b;
}

class SelectPipeRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewProject(project);
        pipes.Init();
        AddPipeSeries(pipes, QStringLiteral("STEEL"), {QStringLiteral("STEEL_25")});
        // The reference finds its pipe through this process-wide pointer, which refers to a
        // fixture member. TearDown has to reset it before the member is destroyed.
        SetUserPipeDatabase(&pipes);
    }
    void TearDown() override { SetUserPipeDatabase(nullptr); }

    // The two numbers differ and neighbouring flags alternate, so two fields swapped in reading or
    // writing show up.
    static CSelectPipe Sample()
    {
        CSelectPipe s;
        s.PipeIDPtr.SetID(QStringLiteral("STEEL_25"));
        s.LinDp = 130.25;
        s.LinDpFlag = true;
        s.U = 0.475;
        s.UFlag = false;
        s.TpFlag = true;
        return s;
    }
    static void ExpectValues(const CSelectPipe& s, const QString& ID, double linDp, bool linDpFlag, double u,
                             bool uFlag, bool tpFlag)
    {
        EXPECT_EQ(s.PipeIDPtr.ID, ID);
        EXPECT_EQ(s.LinDp, linDp);
        EXPECT_EQ(s.LinDpFlag, linDpFlag);
        EXPECT_EQ(s.U, u);
        EXPECT_EQ(s.UFlag, uFlag);
        EXPECT_EQ(s.TpFlag, tpFlag);
    }

    CKelDatastruct project;
    CDataBase pipes;
};

TEST_F(SelectPipeRecord, WritesTheSevenFieldsAndReadsThemBack)
{
    CBinOStream out;
    Sample().Write(out);
    EXPECT_EQ(out.Data(), HandRecord(1, QStringLiteral("STEEL_25"), 130.25, 1, 0.475, 0, 1));

    // A default object still writes the full 24 bytes: version 1, a zero length for the ID and
    // zeros for the rest.
    CBinOStream empty;
    CSelectPipe().Write(empty);
    EXPECT_EQ(empty.Data(), HandRecord(1, QString(), 0, 0, 0, 0, 0));

    CSelectPipe back;
    CBinIStream in(out.Data());
    ASSERT_TRUE(back.Read(in, &project));
    EXPECT_TRUE(in.AtEnd());
    ExpectValues(back, QStringLiteral("STEEL_25"), 130.25, true, 0.475, false, true);
    EXPECT_EQ(back.GetpPipe(), pipes.Get(QStringLiteral("STEEL_25")).MP);
    EXPECT_TRUE(project.ArePipeSeriesKnown());
}

TEST_F(SelectPipeRecord, ShortStreamFailsAndLeavesTheTargetAsItWas)
{
    // Every value here differs from the one in the target, so a single field assigned before the
    // stream runs out is noticed. The loop tries each prefix from 0 to 39 of the 40 bytes.
    const QByteArray full = HandRecord(1, QStringLiteral("STEEL_25"), 50, 0, 2, 1, 0);
    for (int n = 0; n < full.size(); ++n) {
        CSelectPipe target = Sample();
        target.PipeIDPtr.SetID(QStringLiteral("OTHER"));
        CBinIStream in(full.left(n));
        EXPECT_FALSE(target.Read(in, &project)) << n << " bytes";
        ExpectValues(target, QStringLiteral("OTHER"), 130.25, true, 0.475, false, true);
    }
    EXPECT_TRUE(project.ArePipeSeriesKnown()) << "a failed read raised the flag";
}

TEST_F(SelectPipeRecord, ReadAcceptsAnyVersionAndKeepsTheReferenceOfAnEmptyID)
{
    for (quint8 version : {quint8(0), quint8(1), quint8(2), quint8(255)}) {
        CSelectPipe target = Sample();
        // An empty ID in the record does not clear the target's reference, while the numbers and
        // flags are still replaced.
        CBinIStream in(HandRecord(version, QString(), 7, 0, 0.5, 1, 0));
        ASSERT_TRUE(target.Read(in, &project)) << int(version);
        ExpectValues(target, QStringLiteral("STEEL_25"), 7, false, 0.5, true, false);
    }
}

// A project that brings its own series names pipes the user pipe database does not hold yet: the
// reference keeps the ID and finds the pipe once the series are in.
TEST_F(SelectPipeRecord, UnknownPipeStaysNamedAndRaisesTheMissingSeriesFlag)
{
    CSelectPipe target;
    CBinIStream in(HandRecord(1, QStringLiteral("OWN_32"), 90, 0, 0.6, 0, 0));
    ASSERT_TRUE(target.Read(in, &project));
    EXPECT_EQ(target.PipeIDPtr.ID, QStringLiteral("OWN_32"));
    EXPECT_EQ(target.GetpPipe(), nullptr);
    EXPECT_EQ(target.LinDp, 90);
    EXPECT_FALSE(project.ArePipeSeriesKnown());

    // The target is not read again: GetpPipe looks the stored ID up when called, so the pipe is
    // found as soon as its series exists.
    AddPipeSeries(pipes, QStringLiteral("OWN"), {QStringLiteral("OWN_32")});
    ASSERT_NE(target.GetpPipe(), nullptr);
    EXPECT_EQ(target.GetpPipe()->GetID(), QStringLiteral("OWN_32"));

    // Without a project given, the process-wide one gets the flag.
    CKelDatastruct global;
    NewProject(global);
    SetProjectDatabase(&global);
    CSelectPipe other;
    CBinIStream again(HandRecord(1, QStringLiteral("GONE_40"), 0, 0, 0, 0, 0));
    // Does not abort the test on failure, so the next line still clears the process-wide pointer
    // before the local project goes out of scope.
    EXPECT_TRUE(other.Read(again));
    SetProjectDatabase(nullptr);
    EXPECT_FALSE(global.ArePipeSeriesKnown());
}

TEST_F(SelectPipeRecord, OverlongPipeIDFailsTheRead)
{
    CSelectPipe target = Sample();
    CReadReport report;
    // 24 characters is one more than an ID may have. The read fails with one reported error and
    // leaves the target's earlier values in place.
    CBinIStream in(HandRecord(1, QString(24, u'P'), 1, 0, 1, 0, 0));
    in.SetReport(&report);
    EXPECT_FALSE(target.Read(in, &project));
    ExpectValues(target, QStringLiteral("STEEL_25"), 130.25, true, 0.475, false, true);
    EXPECT_EQ(report.ErrorCount(), 1);
    EXPECT_TRUE(project.ArePipeSeriesKnown());
}

TEST_F(SelectPipeRecord, CopyAndCleanTakeEveryField)
{
    CSelectPipe copy;
    copy.Copy(Sample());
    ExpectValues(copy, QStringLiteral("STEEL_25"), 130.25, true, 0.475, false, true);
    copy.Clean();
    ExpectValues(copy, QString(), 0, false, 0, false, false);
    EXPECT_EQ(copy.GetpPipe(), nullptr);

    // A reference to an object that is no pipe gives no pipe.
    copy.PipeIDPtr = pipes.Get(QStringLiteral("STEEL"));
    // STEEL is the series table, not a pipe, so the lookup has to check the type of the object it
    // finds.
    EXPECT_EQ(copy.GetpPipe(), nullptr);
}
} // namespace
