// The emulator's side of an update: update files checked by their trailer, the restart that
// reports what was received, boot mode, and the update pack it writes for a person to try.
#include "instruments/vantrix/link/instrumentcommands.h"

#include "core/checksum.h"
#include "core/filetable.h"
#include "helpers/testwait.h"
#include "linkfixture.h"

#include <QProcess>

using namespace instrument;

namespace {

QByteArray Utf16(const QString& text)
{
    QByteArray bytes;
    // Two bytes a character, low byte first and with no byte order mark: 'a' becomes 61 00.
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// The pack table the PC sends last: name; path; version; size; compatibility; date.
QByteArray PackTable()
{
    QString text;
    // HANDHELD.SREC and SensorUnit.srec differ in letter case from the files the tests send, so
    // the emulator has to match names without regard to case. The size column says 4 throughout,
    // although "application" is 11 bytes long; the tests expect the versions to be taken all the
    // same.
    for (const char* line : {"app.bin;$documents/a/app.bin;1.3.4.5;4;1.0.0;01/01/2026", "HANDHELD.SREC;$documents/a/h;3.4.0;4;1.0.0;01/01/2026",
             "keldb.xdb;$documents/a/k;6.7.8.9;4;1.0.0;01/01/2026", "SensorUnit.srec;$documents/a/s;1.5.0;4;1.0.0;01/01/2026"})
        text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return Utf16(text);
}

// The versions block: application and database four bytes, most significant last; wireless and
// sensor one byte of two nibbles.
struct SReported {
    QByteArray app, wireless, sensor, database;
};
SReported Decode(const QByteArray& block)
{
    return {block.mid(0, 4).toHex(), block.mid(4, 1).toHex(), block.mid(8, 1).toHex(), block.mid(12, 4).toHex()};
}

class EmulatorUpdate : public LinkFixture {
protected:
    // Sends a file of the PC folder, as an update file with its trailer when bUpdate.
    int Send(const QString& name, const QByteArray& bytes, bool bUpdate)
    {
        // The trailer goes into the PC's copy itself, so after an update that copy can be compared
        // byte for byte with the instrument's file.
        if (!WriteFile(Pc(name), bytes) || (bUpdate && AppendCrc16Trailer(Pc(name)) != kDone))
            return -1;
        return InstrumentPutFile(m_Port, Pc(name), bUpdate, nullptr);
    }
    // Restarts the instrument and waits until it answers again; the reply that came first.
    int Restart(QByteArray* versions)
    {
        if (InstrumentSimpleCommand(m_Port, 0x87) != kDone)
            return -1;
        // This read follows the restart at once and is expected to fail while the instrument is
        // silent. Its result is what the caller gets; the polling after it, for up to 15 seconds,
        // serves to fill versions.
        const int first = InstrumentReadVersions(m_Port, versions);
        WaitUntil([&] { return InstrumentReadVersions(m_Port, versions) == kDone; }, 15000);
        return first;
    }
};

} // namespace

TEST_F(EmulatorUpdate, UpdateFilesAreKeptOnlyWithTheirTrailer)
{
    EXPECT_EQ(Send(QStringLiteral("plain.vnb"), "no trailer", false), kDone);
    EXPECT_EQ(ReadFile(Instrument(QStringLiteral("plain.vnb"))), "no trailer");
    EXPECT_EQ(Send(QStringLiteral("good.bin"), "with trailer", true), kDone);
    EXPECT_EQ(ReadFile(Instrument(QStringLiteral("good.bin"))), ReadFile(Pc(QStringLiteral("good.bin"))));

    // A trailer that is not the CRC-16 of what precedes it: refused at the final 0x53.
    ASSERT_TRUE(WriteFile(Pc(QStringLiteral("bad.bin")), QByteArray("with trailer") + "\x12\x34"));
    ClearLog();
    // Send would append a correct trailer, so the file is put directly. The transfer still runs to
    // its end before error 5 comes back.
    EXPECT_EQ(InstrumentPutFile(m_Port, Pc(QStringLiteral("bad.bin")), true, nullptr), kFailed);
    EXPECT_EQ(SentCodes().value(0), 0x16);
    EXPECT_EQ(SentCodes().last(), 0x53);
    EXPECT_EQ(g_iInstrumentError, 5);
    EXPECT_FALSE(QFileInfo::exists(Instrument(QStringLiteral("bad.bin"))));
}

TEST_F(EmulatorUpdate, ARestartIsSilentThenReportsTheVersionsOfWhatItReceived)
{
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("reboot-ms 1500")), "ok");
    QByteArray before;
    ASSERT_EQ(InstrumentReadVersions(m_Port, &before), kDone);
    const SReported old = Decode(before);

    // The table alone changes nothing: a version is taken only for what was sent or programmed.
    ASSERT_EQ(Send(QStringLiteral("hft-vantrix.txt"), PackTable(), false), kDone);
    QByteArray after;
    EXPECT_EQ(Restart(&after), kFailed);
    ASSERT_EQ(Decode(after).app, old.app);
    EXPECT_EQ(Decode(after).wireless, old.wireless);
    EXPECT_EQ(Decode(after).sensor, old.sensor);
    EXPECT_EQ(Decode(after).database, old.database);

    // Firmware files sent but not programmed keep their old versions.
    ASSERT_EQ(Send(QStringLiteral("app.bin"), "application", true), kDone);
    // The application and the database count as installed once received; the two firmware files
    // wait for their programming commands.
    ASSERT_EQ(Send(QStringLiteral("keldb.xdb"), "db", false), kDone);
    ASSERT_EQ(Send(QStringLiteral("handheld.srec"), "wireless firmware", true), kDone);
    ASSERT_EQ(Send(QStringLiteral("sensorunit.srec"), "sensor firmware", true), kDone);
    ASSERT_EQ(Restart(&after), kFailed);
    EXPECT_EQ(Decode(after).app, "05040301");
    EXPECT_EQ(Decode(after).database, "09080706");
    EXPECT_EQ(Decode(after).wireless, old.wireless);
    EXPECT_EQ(Decode(after).sensor, old.sensor);

    // The files sent before the last restart are still on the instrument, so programming needs
    // only their names. The new versions are read after one more restart: 3.4.0 as 34 and 1.5.0 as
    // 15.
    ASSERT_EQ(InstrumentUpdateHandheldFirmware(m_Port, QStringLiteral("handheld.srec"), nullptr), kDone);
    ASSERT_EQ(InstrumentUpdateSensorFirmware(m_Port, QStringLiteral("sensorunit.srec"), nullptr), kDone);
    ASSERT_EQ(Restart(&after), kFailed);
    EXPECT_EQ(Decode(after).wireless, "34");
    EXPECT_EQ(Decode(after).sensor, "15");
    EXPECT_EQ(Decode(after).app, "05040301");
}

TEST_F(EmulatorUpdate, BootModeAnswersOnlyTheFileServiceUntilAnApplicationArrives)
{
    // Boot mode is chosen on the emulator's command line, so it has to be started anew and the
    // port opened again on its path.
    m_Port.Close();
    m_Emulator.Stop();
    ASSERT_TRUE(m_Emulator.Start(Instrument(QString()), {QStringLiteral("--boot"), QStringLiteral("--reboot-ms"), QStringLiteral("1000")}));
    ASSERT_TRUE(m_Port.Open(m_Emulator.Path()));
    QByteArray reply;
    const auto answersInBootMode = [&] {
        bool all = true;
        // The error code outlives its command, so without these resets a 23 from an earlier reply
        // would let a silent failure pass as boot mode. all stands last in the conditions so that
        // every command is still sent after one has failed the check.
        SetInstrumentError(0);
        all = InstrumentReadVersions(m_Port, &reply) == kFailed && g_iInstrumentError == 23 && all;
        SetInstrumentError(0);
        all = InstrumentReadState(m_Port, &reply) == kFailed && g_iInstrumentError == 23 && all;
        SetInstrumentError(0);
        all = InstrumentReadClock(m_Port, &reply) == kFailed && g_iInstrumentError == 23 && all;
        SetInstrumentError(0);
        all = InstrumentSimpleCommand(m_Port, 0x9B) == kFailed && g_iInstrumentError == 23 && all;
        return all;
    };
    EXPECT_TRUE(answersInBootMode());
    ASSERT_EQ(Send(QStringLiteral("hft-vantrix.txt"), PackTable(), false), kDone);
    QStringList names;
    ASSERT_EQ(InstrumentListFiles(m_Port, &names, nullptr), kDone);
    EXPECT_EQ(names, QStringList {QStringLiteral("hft-vantrix.txt")});

    // A restart without a new application stays in boot mode; one with it leaves it.
    ASSERT_EQ(InstrumentSimpleCommand(m_Port, 0x87), kDone);
    // While the instrument restarts, commands fail without error 23, so the check holds again only
    // once boot mode answers.
    EXPECT_TRUE(WaitUntil(answersInBootMode, 15000));
    ASSERT_EQ(Send(QStringLiteral("app.bin"), "application", true), kDone);
    EXPECT_EQ(Restart(&reply), kFailed);
    // The version comes from the table sent before the first restart, which therefore has to
    // survive it.
    EXPECT_EQ(Decode(reply).app, "05040301");
    EXPECT_EQ(InstrumentSimpleCommand(m_Port, 0x9B), kDone);
}

TEST(EmulatorPack, APackIsWrittenAsTheUpdaterInstallsIt)
{
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    QProcess make;
    // --file joins name, version and size with colons. --size sets the length of the application
    // and handheld files, while plant.vnb keeps its own 17 bytes.
    make.start(QStringLiteral(TARVELLO_VANTRIX_EMULATOR),
        {QStringLiteral("--make-pack"), docs.path(), QStringLiteral("--market"), QStringLiteral("DEMO"), QStringLiteral("--app"),
            QStringLiteral("1.2.3.5"), QStringLiteral("--handheld"), QStringLiteral("2.2.0"), QStringLiteral("--compat"),
            QStringLiteral("1.2.3.5"), QStringLiteral("--size"), QStringLiteral("5000"), QStringLiteral("--file"),
            QStringLiteral("plant.vnb:1.0.1:17")});
    ASSERT_TRUE(make.waitForFinished(10000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    const QString folder = docs.filePath(QStringLiteral("Tarvello/vantrix/DEMO"));

    CFileTable table;
    ASSERT_TRUE(table.Load(folder + QStringLiteral("/hft-vantrix.txt")));
    ASSERT_EQ(table.GetCount(), 3);
    const struct {
        const char* name;
        const char* version;
        int size;
        // The value of --compat reaches only the handheld entry; the other two carry 1.0.0.
        const char* compat;
    } expected[] = {{"plant.vnb", "1.0.1", 17, "1.0.0"}, {"app.bin", "1.2.3.5", 5000, "1.0.0"}, {"handheld.srec", "2.2.0", 5000, "1.2.3.5"}};
    // GetFirst and GetNext return true when there is no record left, so end is tested before
    // GetCurrent is used.
    bool end = table.GetFirst();
    for (const auto& e : expected) {
        ASSERT_FALSE(end);
        const CFileTable::SRecord& r = table.GetCurrent();
        const QString path = folder + u'/' + QString::fromLatin1(e.name);
        EXPECT_EQ(r.szInstallPath, QStringLiteral("$documents/Tarvello/vantrix/DEMO/") + QString::fromLatin1(e.name));
        EXPECT_EQ(r.dVersion, CFileTable::ParseVersion(QString::fromLatin1(e.version))) << e.name;
        EXPECT_EQ(r.dCompatVersion, CFileTable::ParseVersion(QString::fromLatin1(e.compat))) << e.name;
        EXPECT_EQ(r.nSize, e.size) << e.name;
        EXPECT_EQ(QFileInfo(path).size(), e.size) << e.name;
        // Both checksums are computed again from the file on disk, so a table written for other
        // contents would not pass.
        EXPECT_EQ(r.dwCRC, CalcFileCrc32(path)) << e.name;
        EXPECT_EQ(r.abSha256, CalcFileSha256(path)) << e.name;
        end = table.GetNext();
    }

    // Without a market nothing is written.
    QTemporaryDir empty;
    make.start(QStringLiteral(TARVELLO_VANTRIX_EMULATOR), {QStringLiteral("--make-pack"), empty.path(), QStringLiteral("--app"), QStringLiteral("1.0.0")});
    ASSERT_TRUE(make.waitForFinished(10000));
    EXPECT_EQ(make.exitCode(), 2);
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
}
