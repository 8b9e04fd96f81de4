// The wizard's file operations against the emulated instrument, with the working folders below
// a documents folder of the test's own.
#include "vantrixwizard_support.h"

#include "reports/print/dlgprogressbar.h"
#include "instruments/vantrix/link/instrumentcommands.h"
#include "instruments/vantrix/link/instrumentfolders.h"

#include <QRegularExpression>
#include <QTimer>

namespace {
// Runs the wizard's file operations against a live emulator, calling them directly instead of
// clicking. SetUp brings the emulator and the wizard up and waits for the version, so a test
// starts with a working line. A test then puts files into the instrument's folder, calls an
// operation and checks its result, the files on both sides and, through Named and SentCodes, the
// frames in the log. The log is shared by the whole test, so ClearLog comes before a step whose
// frames are compared exactly.
class VantrixFileTest : public VantrixWizardTest {
protected:
    void SetUp() override
    {
        VantrixWizardTest::SetUp();
        StartEmulator();
        ShowWizard();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // silent instrument.
        ASSERT_TRUE(WaitForVersion(QStringLiteral("1.2.3.4")));
        // Several tests compare the complete list of sent codes, which a poll in between would
        // spoil.
        m_pWizard->m_bAutoCheck = false; // the poll keeps off the line
    }
    // The path of a file as the instrument holds it: written to store a file there, read to see
    // what arrived or went.
    QString Stored(const QString& name) const { return m_Dir.filePath(QStringLiteral("instrument/") + name); }
    // Replaces an existing file. A folder that does not exist makes it fail, because QFile creates
    // none.
    static bool Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    // The names of the files the PC asked for (0x11) or deleted (0x13), in order.
    QStringList Named(int code) const
    {
        QStringList names;
        QFile f(LogPath());
        // An unreadable log gives the same empty list as a log without matching frames.
        if (!f.open(QIODevice::ReadOnly))
            return names;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const qsizetype at = line.indexOf(" > ");
            if (at < 0)
                continue;
            // Byte 0 is the code, bytes 1 and 2 the length with the high byte first, and the name
            // starts at byte 3. The length counts one more than the name: for a.vtr it is 00 06,
            // so 6 - 1 = 5 characters are taken.
            const QByteArray frame = QByteArray::fromHex(line.mid(at + 3));
            if (quint8(frame.at(0)) == code)
                names << QString::fromLatin1(frame.mid(3, (quint8(frame.at(1)) << 8 | quint8(frame.at(2))) - 1));
        }
        return names;
    }
};
} // namespace

TEST_F(VantrixFileTest, GetFileShowsItsProgressDialogOnlyWhileTheBlocksCome)
{
    ASSERT_TRUE(Write(Stored(QStringLiteral("big.vtr")), QByteArray(40000, 'b')));
    // Watched while the transfer pumps: the dialog and what its bar showed.
    bool seen = false;
    // Starts below any real reading; the check for more than 0 also fails when the bar was seen
    // but never moved.
    int bar = -1;
    QTimer watch;
    // The timer fires only while GetFile processes events, so a transfer that blocked the event
    // loop would leave seen false.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The dialog is fetched anew on each tick, because it exists only during the transfer and
        // a kept pointer would dangle.
        if (CDlgProgressBar* d = m_pWizard->GetProgressDialog(); d && d->isVisible()) {
            seen = true;
            bar = qMax(bar, d->GetBarValue());
        }
    });
    watch.start(5);
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("delay 30")), "ok"); // every reply a little late
    const QString target = m_Home.filePath(QStringLiteral("big.vtr"));
    EXPECT_TRUE(m_pWizard->GetFile(QStringLiteral("big.vtr"), target, true));
    EXPECT_TRUE(seen);
    EXPECT_GT(bar, 0);
    EXPECT_EQ(m_pWizard->GetProgressDialog(), nullptr);
    EXPECT_EQ(QFileInfo(target).size(), 40000);
    // A failed fetch takes its dialog away too, and leaves no file.
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault hangup-after 2")), "ok");
    EXPECT_FALSE(m_pWizard->GetFile(QStringLiteral("big.vtr"), m_Home.filePath(QStringLiteral("cut.vtr")), true));
    EXPECT_EQ(m_pWizard->GetProgressDialog(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(m_Home.filePath(QStringLiteral("cut.vtr"))));
    // The hang-up must also leave the port marked closed, so this part comes last in the test.
    EXPECT_FALSE(m_pWizard->m_bPortOpen);
}

TEST_F(VantrixFileTest, DeletingADataFileTakesItsBackupTwin)
{
    // Each name with the exact deletes expected, in order. Only .vtr has a .bak twin, and a bare
    // ".vtr" has no name in front to build one from.
    const struct {
        const char* name;
        QStringList deleted;
    } cases[] = {
        {"a.vtr", {"a.vtr", "a.bak"}},
        {"a.txt", {"a.txt"}},
        {".vtr", {".vtr"}},
        {"plant1.vtr", {"plant1.vtr", "plant1.bak"}},
    };
    for (const auto& c : cases) {
        // The twin is stored too, since a delete of a file that is not there fails.
        for (const QString& n : c.deleted)
            ASSERT_TRUE(Write(Stored(n), "x"));
        ClearLog();
        EXPECT_TRUE(m_pWizard->DeleteFileWithBackup(QString::fromLatin1(c.name))) << c.name;
        EXPECT_EQ(Named(0x13), c.deleted) << c.name;
    }
    // A failure stops the list; an empty list needs only the instrument check.
    ASSERT_TRUE(Write(Stored(QStringLiteral("z.vtr")), "x"));
    ClearLog();
    // gone.vtr was never stored, so its delete is sent and refused. z.vtr is there and could be
    // deleted, so its absence from the log shows that the list stopped.
    EXPECT_FALSE(m_pWizard->DeleteFiles({QStringLiteral("gone.vtr"), QStringLiteral("z.vtr")}));
    EXPECT_EQ(Named(0x13), QStringList {"gone.vtr"});
    ClearLog();
    EXPECT_TRUE(m_pWizard->DeleteFiles({}));
    EXPECT_EQ(SentCodes(), (QList<int> {0x9B, 0x71}));
}

TEST_F(VantrixFileTest, BackupFetchesTheDataFilesWithProgress)
{
    // x.txt is neither .vtr nor .bak and must stay out of the backup.
    for (const char* name : {"p1.vtr", "p1.bak", "x.txt"})
        ASSERT_TRUE(Write(Stored(QString::fromLatin1(name)), QByteArray(name)));
    // The progress of each fetch as it starts.
    QList<int> progress;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const int p = qRound(m_pWizard->m_dProgress);
        // Equal values in a row are dropped, so the list holds one entry per change however often
        // the timer fires.
        if (m_pWizard->GetProgressDialog() && (progress.isEmpty() || progress.last() != p))
            progress << p;
    });
    watch.start(1);
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("delay 20")), "ok");
    // Names from the instrument that would leave the backup folder are not fetched, nor counted.
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault name ../x.vtr")), "ok");
    // The same escape with a backslash, which separates folders on Windows.
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault name sub\\y.bak")), "ok");
    ASSERT_TRUE(m_pWizard->Backup(true));
    watch.stop();
    const QString folder = m_pWizard->LastBackupFolder();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), GetInstrumentBackupFolder());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{6}-\\d{6}$")).match(QFileInfo(folder).fileName()).hasMatch());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList {"p1.bak", "p1.vtr"}));
    // Thirds of 100, rounded: 33.3 gives 33 and 66.7 gives 67. Counting the two refused names
    // would give other fractions.
    EXPECT_EQ(progress, (QList<int> {33, 67}));
    // keldsx.vtr is asked for first although this test stored none; its failed fetch does not fail
    // the backup.
    EXPECT_EQ(Named(0x11), (QStringList {"keldsx.vtr", "p1.bak", "p1.vtr"}));
}

TEST_F(VantrixFileTest, BackupWithoutFilesMovesTheDataFileIn)
{
    ASSERT_TRUE(Write(Stored(QStringLiteral("keldsx.vtr")), "data"));
    ASSERT_TRUE(Write(Stored(QStringLiteral("p1.vtr")), "p1"));
    // With false only the data file is taken: p1.vtr is stored but must not turn up in the folder.
    ASSERT_TRUE(m_pWizard->Backup(false));
    EXPECT_EQ(QDir(m_pWizard->LastBackupFolder()).entryList(QDir::Files), QStringList {"keldsx.vtr"});
    // Moved, not copied: the data folder no longer has it.
    EXPECT_FALSE(QFileInfo::exists(QDir(GetInstrumentDataFolder()).filePath(QStringLiteral("keldsx.vtr"))));
}

TEST_F(VantrixFileTest, AFailedDataFetchLeavesNoOldCopy)
{
    const QString data = QDir(GetInstrumentDataFolder()).filePath(QStringLiteral("keldsx.vtr"));
    ASSERT_TRUE(Write(data, "yesterday"));
    // Nothing is stored yet, so the fetch fails. The old copy must go all the same, or yesterday's
    // data would pass for the instrument's present data.
    EXPECT_FALSE(m_pWizard->ReadDataFile());
    EXPECT_FALSE(QFileInfo::exists(data));
    ASSERT_TRUE(Write(Stored(QStringLiteral("keldsx.vtr")), "today"));
    EXPECT_TRUE(m_pWizard->ReadDataFile());
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "today");
    // The metadata file follows 0x97.
    ASSERT_TRUE(Write(Stored(QStringLiteral("MetaFile.kmd")), "meta"));
    ClearLog();
    EXPECT_TRUE(m_pWizard->ReadMetaFile());
    EXPECT_TRUE(SentCodes().contains(0x97));
    EXPECT_TRUE(QFileInfo::exists(QDir(GetInstrumentMaintenanceFolder()).filePath(QStringLiteral("MetaFile.kmd"))));
}

TEST_F(VantrixFileTest, FirmwareIsProgrammedFromTheStoredFiles)
{
    ASSERT_TRUE(Write(Stored(QStringLiteral("handheld.srec")), "fw"));
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("ticks 4")), "ok");
    // Set to a known start: four ticks from the emulator then bring it to exactly 4.
    m_pWizard->m_dProgress = 0;
    EXPECT_TRUE(m_pWizard->UpdateFirmware(true));
    EXPECT_EQ(m_pWizard->m_dProgress, 4);
    ClearLog();
    // The argument picks the file: true used handheld.srec, false wants sensorunit.srec. The
    // delete is sent even though the call fails.
    EXPECT_FALSE(m_pWizard->UpdateFirmware(false)); // no sensorunit.srec stored
    EXPECT_EQ(Named(0x13), QStringList {"sensorunit.srec"});
}

TEST_F(VantrixFileTest, AnUpdateFileMustCarryItsTrailer)
{
    const QString local = m_Home.filePath(QStringLiteral("app.bin"));
    ASSERT_TRUE(Write(local, "application"));
    // The second argument demands the trailer. Without one the file is refused, nothing reaches
    // the instrument and no dialog stays behind.
    EXPECT_FALSE(m_pWizard->PutFile(local, true, true));
    EXPECT_FALSE(QFileInfo::exists(Stored(QStringLiteral("app.bin"))));
    EXPECT_EQ(m_pWizard->GetProgressDialog(), nullptr);
    ASSERT_EQ(AppendCrc16Trailer(local), instrument::kDone);
    EXPECT_TRUE(m_pWizard->PutFile(local, true, false));
    // 11 bytes of "application" and the 2 of the trailer: the trailer is sent along, not stripped.
    EXPECT_EQ(QFileInfo(Stored(QStringLiteral("app.bin"))).size(), 13);
    // A plain file needs none.
    const QString plain = m_Home.filePath(QStringLiteral("plant.vnb"));
    ASSERT_TRUE(Write(plain, "network"));
    EXPECT_TRUE(m_pWizard->PutFile(plain, false, false));
}
