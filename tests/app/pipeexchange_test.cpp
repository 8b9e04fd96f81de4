// The user pipe database: its save-allowed flag, the catalogue's series, and the ".exp" exchange.
#include "app_support.h"

#include "catalogue/values.h"
#include "core/binstream.h"

namespace {

// An exchange-like file with the given marker (null: none) and series of pipes.
QByteArray ExchangeBytes(const QString* marker, const std::vector<std::pair<QString, QStringList>>& series)
{
    // The series go through a scratch database and its own writer, so the bytes have the real file
    // format and differ between cases only in the marker and the IDs.
    CPipeUserDatabase db;
    // A null marker leaves the VALIDITY object out altogether, which is a different case from an
    // object holding the wrong text.
    if (marker)
        static_cast<CDB_String*>(MakeObject(db, db.GetpRootTable(), QStringLiteral("CDB_String"), QStringLiteral("VALIDITY")))
            ->SetString(*marker);
    for (const auto& [id, pipes] : series)
        AddPipeSeries(db, id, pipes);
    CBinOStream out;
    // EXPECT is used because a fatal ASSERT returns without a value and cannot compile in a
    // function that returns a QByteArray.
    EXPECT_TRUE(db.Write(out));
    return out.Data();
}

} // namespace

TEST_F(AppDataTest, PipesAreWrittenOnlyWhileSavingIsAllowed)
{
    AddPipeSeries(Pipes(), QStringLiteral("MY_SERIES"), {QStringLiteral("MY_15")});
    const QString path = m_Dir.path() + QStringLiteral("/pipes.db");
    ASSERT_TRUE(Pipes().SaveFile(path));
    // The bytes from a permitted save are the reference for the refused save further down.
    const QByteArray saved = ReadFileBytes(path);
    ASSERT_FALSE(saved.isEmpty());

    // A project's series stand in (the project reader clears the flag through the services).
    AppServices().SetOwnPipesFlag(false);
    // The services, the database and the application must all report the same flag, so it is set
    // through one and read through the other two.
    EXPECT_FALSE(Pipes().IsSaveAllowed());
    EXPECT_FALSE(m_App->IsOwnPipesFlag());
    CBinOStream out;
    EXPECT_FALSE(Pipes().Write(out));
    // The refusal comes before the first byte, so a caller never gets a partly filled stream.
    EXPECT_EQ(out.Size(), 0);
    EXPECT_FALSE(Pipes().SaveFile(path));
    // Comparing the content also catches a save that opens and truncates the file before it looks
    // at the flag.
    EXPECT_EQ(ReadFileBytes(path), saved); // the user's file is kept whole

    // Reading the user's file allows saving again.
    ASSERT_TRUE(Pipes().LoadFile(path));
    EXPECT_TRUE(Pipes().IsSaveAllowed());
    EXPECT_TRUE(m_App->IsOwnPipesFlag());
}

TEST_F(AppDataTest, FixedSeriesAreRemovedAndNeverExported)
{
    // The final true marks the series as fixed, which is what both the export and
    // RemoveFixedSeries() go by. The two series below are left unmarked.
    AddPipeSeries(Pipes(), QStringLiteral("CAT_STEEL"), {QStringLiteral("CAT_15"), QStringLiteral("CAT_20")}, true);
    AddPipeSeries(Pipes(), QStringLiteral("MY_SERIES"), {QStringLiteral("MY_15")});
    // A series without pipes still belongs to the user, so neither the export nor the removal may
    // drop it.
    AddPipeSeries(Pipes(), QStringLiteral("EMPTY_SERIES"), {});
    const QString path = m_Dir.path() + QStringLiteral("/mine.exp");
    ASSERT_TRUE(m_App->ExportUserPipes(path));

    // A second database reads the file, so the checks see what was written and not what Pipes()
    // holds in memory.
    CPipeUserDatabase exported;
    ASSERT_TRUE(exported.LoadFile(path));
    EXPECT_TRUE(exported.IsValidExchangeFile());
    // The list is compared in order: EMPTY_SERIES comes first although it was added last.
    EXPECT_EQ(PipeSeriesIDs(exported), QStringList({QStringLiteral("EMPTY_SERIES"), QStringLiteral("MY_SERIES")}));
    EXPECT_TRUE(exported.Get(QStringLiteral("MY_15")).MP);
    EXPECT_FALSE(exported.Get(QStringLiteral("CAT_15")).MP);

    Pipes().RemoveFixedSeries();
    EXPECT_EQ(PipeSeriesIDs(Pipes()), QStringList({QStringLiteral("EMPTY_SERIES"), QStringLiteral("MY_SERIES")}));
    // The pipes of a fixed series have to go with it, or their IDs would stay taken.
    EXPECT_FALSE(Pipes().Get(QStringLiteral("CAT_20")).MP);
}

TEST_F(AppDataTest, ImportTakesOnlyValidFilesWithoutSharedIDs)
{
    // These IDs are the ones the last two cases collide with: MY_20 as a pipe and MY_SERIES as a
    // series.
    AddPipeSeries(Pipes(), QStringLiteral("MY_SERIES"), {QStringLiteral("MY_15"), QStringLiteral("MY_20")});
    const QString marker = CPipeUserDatabase::kValidityMarker;
    QString otherCase = marker;
    otherCase[0] = otherCase[0].toLower();
    // The full marker has 22 characters, so this one lacks just the last and must still be
    // refused.
    const QString tooShort = marker.left(21);
    const struct {
        const char* what;
        QByteArray bytes;
        // Otherwise the ID of the message box: 21654 for a file that is no valid exchange file,
        // 22561 for one that shares an ID with the user's pipes.
        int refusedWith; // 0: imported
    } cases[] = {
        {"one new series", ExchangeBytes(&marker, {{QStringLiteral("NEW_SERIES"), {QStringLiteral("NEW_15"), QStringLiteral("NEW_20")}}}), 0},
        {"marker differs in case", ExchangeBytes(&otherCase, {{QStringLiteral("CASE_SERIES"), {QStringLiteral("CASE_15")}}}), 21654},
        {"marker cut short", ExchangeBytes(&tooShort, {{QStringLiteral("CUT_SERIES"), {QStringLiteral("CUT_15")}}}), 21654},
        {"no marker", ExchangeBytes(nullptr, {{QStringLiteral("BARE_SERIES"), {QStringLiteral("BARE_15")}}}), 21654},
        {"no database", QByteArray("PIPE_TAB;MY_SERIES;NEW_15\n"), 21654},
        {"a pipe ID in use", ExchangeBytes(&marker, {{QStringLiteral("OTHER_SERIES"), {QStringLiteral("OTHER_15"), QStringLiteral("MY_20")}}}), 22561},
        {"a series ID in use", ExchangeBytes(&marker, {{QStringLiteral("MY_SERIES"), {QStringLiteral("MINE_15")}}}), 22561},
    };
    // The cases share one database, so their order matters. The list changes only on a successful
    // import, and each refused file is measured against what the import before it left.
    QStringList expected = PipeSeriesIDs(Pipes());
    for (const auto& c : cases) {
        // Boxes add up over calls, so they are cleared for the check on exactly one ID to hold.
        m_Boxes.clear();
        const QString path = m_Dir.path() + QStringLiteral("/import.exp");
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        EXPECT_EQ(m_App->ImportUserPipes(path), c.refusedWith == 0) << c.what;
        if (c.refusedWith == 0) {
            EXPECT_TRUE(m_Boxes.empty()) << c.what;
            expected = QStringList({QStringLiteral("MY_SERIES"), QStringLiteral("NEW_SERIES")});
        } else {
            ASSERT_EQ(AskedIds(), QList<int>({c.refusedWith})) << c.what;
        }
        EXPECT_EQ(PipeSeriesIDs(Pipes()), expected) << c.what;
    }
    // Imported pipes are there and available; the refusal names the file, two blanks kept.
    ASSERT_TRUE(Pipes().Get(QStringLiteral("NEW_20")).MP);
    EXPECT_TRUE(Pipes().Get(QStringLiteral("NEW_20")).MP->IsAvailable());
    // OTHER_15 was free, but its file also held MY_20. One shared ID refuses the whole file and
    // nothing of it is kept.
    EXPECT_FALSE(Pipes().Get(QStringLiteral("OTHER_15")).MP);
    const QString path = m_Dir.path() + QStringLiteral("/Notes.exp");
    ASSERT_TRUE(WriteFileBytes(path, "plain text"));
    m_Boxes.clear();
    EXPECT_FALSE(m_App->ImportUserPipes(path));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].text, QStringLiteral("The file 'Notes.exp'  is not a valid importation file."));
}

TEST(PipeUserDatabase, ValidityMarkerIsTwentyTwoPrintableLatinCharacters)
{
    const QString marker = CPipeUserDatabase::kValidityMarker;
    // The import test relies on this length when it cuts the marker to 21 characters.
    EXPECT_EQ(marker.size(), 22);
    bool accented = false;
    for (const QChar c : marker) {
        // The upper limit keeps each character within one Latin-1 byte. isPrint() also rules out
        // the control characters from 0x7F to 0x9F, which the range alone would let through.
        EXPECT_TRUE(c.isPrint() && c.unicode() >= 0x20 && c.unicode() <= 0xFF) << int(c.unicode());
        // The accented letters of Latin-1 start at 0xC0. One of them makes the marker sensitive to
        // the encoding, as UTF-8 would store it in two bytes.
        accented = accented || c.unicode() >= 0xC0;
    }
    EXPECT_TRUE(accented);
}

TEST_F(AppDataTest, ANewProjectBringsTheUsersPipesBackAfterAProjectsOwn)
{
    // This comes first because the folder created and written to below depends on it.
    m_App->SetPortable(true); // the user data folder below the program folder
    ASSERT_TRUE(QDir().mkpath(m_App->GetUserDataFolder()));
    SetSwitches({QStringLiteral("4.6.1.0")}); // the version the files carry
    AddPipeSeries(Catalogue(), QStringLiteral("CAT_STEEL"), {QStringLiteral("CAT_15")}, true);
    AddPipeSeries(Pipes(), QStringLiteral("MY_SERIES"), {QStringLiteral("MY_15")});
    ASSERT_TRUE(Pipes().SaveFile(m_App->GetUserDataFolder() + QStringLiteral("pipes.db")));

    // Nothing while the user's own series are in.
    m_App->RestoreUserPipes();
    // CAT_STEEL is missing here, which shows that the call did nothing: a real restore adds the
    // catalogue's series as well.
    EXPECT_EQ(PipeSeriesIDs(Pipes()), QStringList({QStringLiteral("MY_SERIES")}));
    // A project's series stood in for them: the user's file again, with the catalogue's.
    Pipes().DeletePipeTable(nullptr);
    AddPipeSeries(Pipes(), QStringLiteral("PRJ_SERIES"), {QStringLiteral("PRJ_15")});
    // With the flag down the next restore has work to do, and PRJ_SERIES must be gone after it.
    AppServices().SetOwnPipesFlag(false);
    m_App->RestoreUserPipes();
    EXPECT_EQ(PipeSeriesIDs(Pipes()), QStringList({QStringLiteral("CAT_STEEL"), QStringLiteral("MY_SERIES")}));
    // Loading the user's file has raised the flag again, so later edits can be saved.
    EXPECT_TRUE(Pipes().IsSaveAllowed());
    EXPECT_TRUE(m_Boxes.empty());
}
