#include "core/filetable.h"

#include <gtest/gtest.h>

namespace {

class FileTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* path : {"Tarvello.exe", "DATA\\keldb.db", "VANTRIX\\App.bin", "VANTRIX\\app.bin.bak"})
            table.AddRecord({QStringLiteral("src-") + QLatin1String(path), QLatin1String(path)});
    }
    QString Current() const { return table.GetCurrent().szInstallPath; }

    CFileTable table;
};

TEST_F(FileTableTest, FindIgnoresCaseMatchesInsideAndTakesTheFirst)
{
    ASSERT_TRUE(table.Find(QStringLiteral("APP.BIN")));
    EXPECT_EQ(Current(), QStringLiteral("VANTRIX\\App.bin"));
    EXPECT_EQ(table.GetCurrent().szFileName, QStringLiteral("src-VANTRIX\\App.bin"));
    // The cursor's next step yields the record after the match.
    ASSERT_FALSE(table.GetNext());
    EXPECT_EQ(Current(), QStringLiteral("VANTRIX\\app.bin.bak"));

    ASSERT_TRUE(table.Find(QStringLiteral("keldb")));
    EXPECT_EQ(Current(), QStringLiteral("DATA\\keldb.db"));
}

TEST_F(FileTableTest, FindComparesTheInstallPathOnly)
{
    EXPECT_FALSE(table.Find(QStringLiteral("src-")));
}

TEST_F(FileTableTest, EmptySearchTextMatchesTheFirstRecord)
{
    ASSERT_TRUE(table.Find(QString()));
    EXPECT_EQ(Current(), QStringLiteral("Tarvello.exe"));
}

TEST_F(FileTableTest, FailedFindLeavesCurrentAndCursor)
{
    ASSERT_TRUE(table.Find(QStringLiteral("keldb")));
    const CFileTable::POSITION cursor = table.GetCursor();
    EXPECT_FALSE(table.Find(QStringLiteral("missing")));
    EXPECT_EQ(Current(), QStringLiteral("DATA\\keldb.db"));
    EXPECT_EQ(table.GetCursor(), cursor);
}

TEST_F(FileTableTest, StepsUseTheInvertedConvention)
{
    std::vector<QString> seen;
    for (bool end = table.GetFirst(); !end; end = table.GetNext())
        seen.push_back(Current());
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(table.GetNext());

    CFileTable empty;
    EXPECT_TRUE(empty.GetFirst());
    EXPECT_TRUE(empty.GetNext());
    EXPECT_FALSE(empty.Find(QString()));
    EXPECT_EQ(empty.GetHeadPosition(), nullptr);
}

TEST_F(FileTableTest, GetAtReturnsToKeptPositions)
{
    // Keep the position of every record, as the instrument update does.
    std::vector<CFileTable::POSITION> positions{table.GetHeadPosition()};
    for (bool end = table.GetFirst(); !end; end = table.GetNext())
        positions.push_back(table.GetCursor());
    ASSERT_EQ(positions.size(), 5u);
    EXPECT_EQ(positions.back(), nullptr);

    // The last record: current, and the next step reports the end of the list.
    ASSERT_FALSE(table.GetAt(positions[3]));
    EXPECT_EQ(Current(), QStringLiteral("VANTRIX\\app.bin.bak"));
    EXPECT_TRUE(table.GetNext());

    ASSERT_FALSE(table.GetAt(positions[1]));
    EXPECT_EQ(Current(), QStringLiteral("DATA\\keldb.db"));
    ASSERT_FALSE(table.GetNext());
    EXPECT_EQ(Current(), QStringLiteral("VANTRIX\\App.bin"));

    // A null position clears the cursor and copies nothing.
    EXPECT_TRUE(table.GetAt(nullptr));
    EXPECT_EQ(Current(), QStringLiteral("VANTRIX\\App.bin"));
    EXPECT_EQ(table.GetCursor(), nullptr);
    EXPECT_TRUE(table.GetNext());
}

TEST_F(FileTableTest, PositionsOfAnotherTableAreRefused)
{
    CFileTable other;
    other.AddRecord({QStringLiteral("x"), QStringLiteral("x")});
    EXPECT_TRUE(table.GetAt(other.GetHeadPosition()));
    EXPECT_EQ(table.GetCursor(), nullptr);
}

TEST(FileTable, RecordTextsKeepTheirLimit)
{
    CFileTable table;
    table.AddRecord({QString(600, QLatin1Char('a')), QString(600, QLatin1Char('b'))});
    ASSERT_FALSE(table.GetFirst());
    EXPECT_EQ(table.GetCurrent().szFileName.size(), CFileTable::kMaxText);
    EXPECT_EQ(table.GetCurrent().szInstallPath.size(), CFileTable::kMaxText);
}

} // namespace
