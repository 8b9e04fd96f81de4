// The additional pipes: content from the user pipe database, totals and the record.

#include "pressure_support.h"

#include "core/binstream.h"
#include "pressure/model/pipelist.h"

#include <numbers>

namespace {
class PipeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProjectClasses();
        ASSERT_TRUE(pipes.Init());
        ASSERT_NE(AddPipeSeries(pipes, QStringLiteral("STEEL"), {QStringLiteral("STEEL_20"), QStringLiteral("STEEL_25")}),
                  nullptr);
        // STEEL_25 gets an inner diameter of 0.0273 m, a cross-section of 0.00058535 m2, so 10 m
        // hold the 0.0058535 m3 expected below. The cast is unchecked and relies on the series
        // having been added just before.
        static_cast<CDB_Pipe*>(pipes.Get(QStringLiteral("STEEL_25")).MP)->SetDi(0.0273);
    }
    CDataBase pipes;
};
} // namespace

TEST_F(PipeListTest, ContentIsTheInnerCrossSectionTimesTheLength)
{
    CPipeList list(&pipes);
    EXPECT_NEAR(list.ComputeContent(QStringLiteral("STEEL_25"), 10), 0.0058535, 5e-8);
    EXPECT_EQ(list.ComputeContent(QStringLiteral("UNKNOWN"), 10), 0);
    EXPECT_EQ(list.ComputeContent(QString(), 10), 0);
    // An index outside the list gives -1, which keeps it apart from the 0 of an unknown pipe.
    EXPECT_EQ(list.GetContent(QStringLiteral("STEEL_25"), 0), -1);
    // Without a database of its own the list asks the process-wide one.
    CPipeList global;
    EXPECT_EQ(global.ComputeContent(QStringLiteral("STEEL_25"), 10), 0);
    SetUserPipeDatabase(&pipes);
    EXPECT_NEAR(global.ComputeContent(QStringLiteral("STEEL_25"), 10), 0.0058535, 5e-8);
    // The pointer is process-wide and pipes dies with the fixture, so it must not stay set.
    SetUserPipeDatabase(nullptr);
}

TEST_F(PipeListTest, TotalFollowsAddUpdateAndRemove)
{
    CPipeList list(&pipes);
    // -1 is accepted even on an empty list, while an index past the end is refused, as the last
    // RemoveAt shows.
    EXPECT_TRUE(list.RemoveAt(-1));
    EXPECT_EQ(list.GetTotalVolume(), 0);
    // An empty series, an empty pipe and a negative length are refused in turn, and the list stays
    // empty.
    for (const auto& [series, pipe, length] : {std::tuple{"", "STEEL_25", 1.0}, {"STEEL", "", 1.0}, {"STEEL", "STEEL_25", -1.0}})
        EXPECT_FALSE(list.AddPipe(QString::fromLatin1(series), QString::fromLatin1(pipe), length)) << series << pipe;
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_TRUE(list.AddPipe(QStringLiteral("STEEL"), QStringLiteral("STEEL_25"), 10));
    ASSERT_TRUE(list.AddPipe(QStringLiteral("STEEL"), QStringLiteral("STEEL_20"), 5));
    const double small = 0.02 * 0.02 * std::numbers::pi / 4;
    EXPECT_NEAR(list.GetTotalVolume(), 0.0058535 + 5 * small, 5e-8);
    EXPECT_FALSE(list.UpdatePipe(2, QStringLiteral("STEEL"), QStringLiteral("STEEL_20"), 1));
    ASSERT_TRUE(list.UpdatePipe(0, QStringLiteral("STEEL"), QStringLiteral("STEEL_20"), 10));
    // Both rows are STEEL_20 now, 10 m and 5 m, so the share of STEEL_25 must have left the total.
    EXPECT_NEAR(list.GetTotalVolume(), 15 * small, 1e-12);
    ASSERT_TRUE(list.RemoveAt(1));
    EXPECT_NEAR(list.GetTotalVolume(), 10 * small, 1e-12);
    EXPECT_FALSE(list.RemoveAt(1));
    EXPECT_EQ(list.GetFirst()->length, 10);
    EXPECT_EQ(list.GetNext(), nullptr);
}

TEST_F(PipeListTest, KnownPipesAndTheRecord)
{
    CPipeList list(&pipes);
    EXPECT_TRUE(list.ArePipesKnown());
    ASSERT_TRUE(list.AddPipe(QStringLiteral("STEEL"), QStringLiteral("STEEL_25"), 10));
    EXPECT_TRUE(list.ArePipesKnown());
    // AddPipe takes a series the database does not have; ArePipesKnown then fails although the
    // pipe ID itself exists under STEEL.
    ASSERT_TRUE(list.AddPipe(QStringLiteral("COPPER"), QStringLiteral("STEEL_25"), 1));
    EXPECT_FALSE(list.ArePipesKnown());

    CBinOStream out;
    list.Write(out);
    CPipeList back(&pipes);
    CBinIStream in(out.Data());
    ASSERT_TRUE(back.Read(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetTotalVolume(), list.GetTotalVolume());
    EXPECT_EQ(back.GetItem(1)->seriesID, QStringLiteral("COPPER"));

    // The first byte is the record's version. An unknown one is refused with the two pipes left in
    // place, whereas the cut record below does replace them.
    QByteArray v2 = out.Data();
    v2[0] = 2;
    CBinIStream wrong(v2);
    EXPECT_FALSE(back.Read(wrong));
    EXPECT_EQ(back.GetCount(), 2);
    CBinIStream truncated(out.Data().left(out.Size() - 20));
    EXPECT_FALSE(back.Read(truncated));
    EXPECT_EQ(back.GetCount(), 1); // the pipes read so far
}
