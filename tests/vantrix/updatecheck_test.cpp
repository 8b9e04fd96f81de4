// The update check: an update pack written below the test's documents folder, the instrument's
// own table stored on the emulated instrument, the versions it reports given by its options.
#include "vantrixwizard_support.h"

#include "catalogue/multistring.h"
#include "catalogue/registercatalogue.h"
#include "core/checksum.h"
#include "core/filetable.h"
#include "core/files.h"

#include <cmath>

namespace {

struct SPackFile {
    const char* name;
    const char* version;
    int size;
    const char* compat = "1.0.0";
};

// One table line: name; path; version; size; compatibility; date; maximum program version; CRC-32.
QString TableLine(const QString& name, const QString& path, const QString& version, int size, const QString& compat, quint32 crc)
{
    return QStringLiteral("%1;%2;%3;%4;%5;01/01/2026;99.99.99;%6\r\n")
        .arg(name, path, version)
        .arg(size)
        .arg(compat, QString::number(crc, 16).toUpper().rightJustified(8, QLatin1Char('0')));
}

// A file's content: its size tells it, so that the instrument's table can carry the same CRC.
QByteArray Content(int size)
{
    return QByteArray(size, char('a' + size % 26));
}

bool WriteTable(const QString& path, const QString& text)
{
    QFile f(path);
    QByteArray bytes;
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class VantrixUpdateCheckTest : public VantrixWizardTest {
protected:
    QString PackFolder() const { return GetDocumentsFolder() + QStringLiteral("/Tarvello/vantrix/DEMO"); }
    // The pack's files and its table "hft-vantrix.txt" as the updater installs them.
    void WritePack(const std::vector<SPackFile>& files)
    {
        ASSERT_TRUE(QDir().mkpath(PackFolder()));
        QString table;
        for (const SPackFile& f : files) {
            const QString name = QString::fromLatin1(f.name);
            const QString path = PackFolder() + u'/' + name;
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(Content(f.size));
            out.close();
            table += TableLine(name, QStringLiteral("$documents/Tarvello/vantrix/DEMO/") + name, QString::fromLatin1(f.version),
                f.size, QString::fromLatin1(f.compat), CalcFileCrc32(path));
        }
        ASSERT_TRUE(WriteTable(PackFolder() + QStringLiteral("/hft-vantrix.txt"), table));
    }
    // The instrument's own table, stored on the emulated instrument: the pack table it was sent.
    void WriteInstrumentTable(const std::vector<SPackFile>& files)
    {
        QString table;
        for (const SPackFile& f : files)
            table += TableLine(QString::fromLatin1(f.name), QStringLiteral("$documents/Tarvello/vantrix/DEMO/") + QString::fromLatin1(f.name),
                QString::fromLatin1(f.version), f.size, QString::fromLatin1(f.compat), CalcCrc32(Content(f.size)));
        ASSERT_TRUE(WriteTable(m_Dir.filePath(QStringLiteral("instrument/hft-vantrix.txt")), table));
    }
    void Connect(const QStringList& options = {})
    {
        StartEmulator(options);
        ShowWizard();
        ASSERT_TRUE(WaitPolled(Panel(), [&] { return !m_pWizard->m_arVersions[0].isEmpty() || m_pWizard->m_bBootMode; }, 8000));
        ASSERT_TRUE(WaitUntil([&] { return !m_pWizard->m_bPortOpen; }, 8000));
        m_pWizard->m_bAutoCheck = false;
        ClearLog();
    }
    QStringList Due() const
    {
        QStringList names;
        CFileTable* list = m_pWizard->GetUpdateList();
        for (bool end = !list || list->GetFirst(); !end; end = list->GetNext())
            names << list->GetFileName();
        return names;
    }
};

// The instrument reports 1.2.3.4, database 5.6.7.8, wireless 2.1, sensor 1.3.
const std::vector<SPackFile> kCurrent = {
    {"app.bin", "1.2.3.4", 100}, {"handheld.srec", "2.1.0", 50}, {"keldb.xdb", "5.6.7.8", 70}, {"SensorUnit.srec", "1.3.0", 30}};

} // namespace

TEST_F(VantrixUpdateCheckTest, WithoutAPackTableNothingIsAsked)
{
    Connect();
    EXPECT_EQ(m_pWizard->CheckForUpdate(false), 3);
    EXPECT_TRUE(SentCodes().isEmpty());
    EXPECT_EQ(m_pWizard->GetUpdateList(), nullptr);
}

TEST_F(VantrixUpdateCheckTest, AMissingOrChangedPackFileIsNamed)
{
    Connect();
    WritePack(kCurrent);
    QFile::remove(PackFolder() + QStringLiteral("/keldb.xdb"));
    QFile changed(PackFolder() + QStringLiteral("/handheld.srec"));
    ASSERT_TRUE(changed.open(QIODevice::Append));
    changed.write("!");
    changed.close();
    EXPECT_EQ(m_pWizard->CheckForUpdate(false), 5);
    EXPECT_EQ(m_pWizard->FailingPackFiles(),
        (QStringList {PackFolder() + QStringLiteral("/handheld.srec"), PackFolder() + QStringLiteral("/keldb.xdb")}));
    EXPECT_TRUE(SentCodes().isEmpty());
}

TEST_F(VantrixUpdateCheckTest, ForcedCheckOffersTheWholePack)
{
    Connect();
    WritePack(kCurrent);
    EXPECT_EQ(m_pWizard->CheckForUpdate(true), 4) << m_pWizard->FailingPackFiles().join(u' ').toStdString();
    EXPECT_EQ(Due(), (QStringList {"app.bin", "handheld.srec", "keldb.xdb", "SensorUnit.srec"}));
    // Without the instrument's table the check cannot compare: 4 as well.
    EXPECT_EQ(m_pWizard->CheckForUpdate(false), 4);
}

TEST_F(VantrixUpdateCheckTest, WhatTheInstrumentReportsDecides)
{
    Connect();
    WriteInstrumentTable(kCurrent);
    const struct {
        const char* what;
        std::vector<SPackFile> pack;
        int result;
        QStringList due;
    } cases[] = {
        {"all current", kCurrent, 2, {}},
        {"a newer application", {{"app.bin", "1.2.3.5", 100}, {"keldb.xdb", "5.6.7.8", 70}}, 1, {"app.bin"}},
        {"a database differing below the second decimal", {{"app.bin", "1.2.3.4", 100}, {"keldb.xdb", "5.6.7.9", 70}}, 2, {}},
        {"a newer database", {{"app.bin", "1.2.3.4", 100}, {"keldb.xdb", "5.7.0.0", 70}}, 1, {"keldb.xdb"}},
        {"newer wireless firmware", {{"app.bin", "1.2.3.4", 100}, {"handheld.srec", "2.2.0", 50}}, 1, {"handheld.srec"}},
        {"the handheld newer than the pack", {{"app.bin", "1.2.3.3", 100}, {"keldb.xdb", "9.0.0.0", 70}}, 2, {}},
    };
    for (const auto& c : cases) {
        WritePack(c.pack);
        EXPECT_EQ(m_pWizard->CheckForUpdate(false), c.result) << c.what;
        if (c.result == 1) {
            EXPECT_EQ(Due(), c.due) << c.what;
        }
    }
    // The instrument's table was fetched into the Maintenance folder.
    EXPECT_TRUE(QFileInfo::exists(PackFolder() + QStringLiteral("/Maintenance/hft-vantrix.txt")));
}

// The pack's database version is compared at two decimals also when the instrument's table does
// not list its database: the update list carries the cut version.
TEST_F(VantrixUpdateCheckTest, ThePacksDatabaseVersionIsCutWhateverTheInstrumentLists)
{
    Connect();
    WriteInstrumentTable({{"app.bin", "1.2.3.4", 100}});
    WritePack({{"app.bin", "1.2.3.4", 100}, {"keldb.xdb", "5.7.3.9", 70}});
    ASSERT_EQ(m_pWizard->CheckForUpdate(false), 1);
    CFileTable* list = m_pWizard->GetUpdateList();
    ASSERT_TRUE(list && list->Find(QStringLiteral("keldb.xdb")));
    const double full = CFileTable::ParseVersion(QStringLiteral("5.7.3.9"));
    EXPECT_DOUBLE_EQ(list->GetCurrent().dVersion, std::trunc(full * 100.0 + 1e-6) / 100.0);
    EXPECT_NE(list->GetCurrent().dVersion, full);
}

TEST_F(VantrixUpdateCheckTest, ASensorShownAsDashKeepsTheTablesVersion)
{
    Connect({QStringLiteral("--state"), QStringLiteral("1")}); // not state 2: the sensor reads "-"
    ASSERT_EQ(m_pWizard->m_arVersions[CDlgWizVantrix::kSensor], "-");
    WriteInstrumentTable({{"app.bin", "1.2.3.4", 100}, {"SensorUnit.srec", "1.4.0", 30}});
    WritePack({{"app.bin", "1.2.3.4", 100}, {"SensorUnit.srec", "1.4.0", 30}});
    EXPECT_EQ(m_pWizard->CheckForUpdate(false), 2);
}

TEST_F(VantrixUpdateCheckTest, BootModeAlwaysNeedsTheUpdate)
{
    Connect({QStringLiteral("--state"), QStringLiteral("2")});
    ASSERT_EQ(m_Emulator.Control(QStringLiteral("fault boot 23")), "ok");
    ASSERT_TRUE(m_pWizard->CheckInstrument());
    ASSERT_TRUE(m_pWizard->m_bBootMode);
    WritePack(kCurrent);
    ClearLog();
    EXPECT_EQ(m_pWizard->CheckForUpdate(false), 1);
    EXPECT_TRUE(SentCodes().isEmpty());
    EXPECT_EQ(Due().size(), 4);
}

TEST_F(VantrixUpdateCheckTest, AnotherDatabaseKeySendsTheDatabaseWhateverItsVersion)
{
    // The catalogue's key as the shipped catalogue gives it.
    RegisterCatalogueClasses();
    CDataBase catalogue;
    ASSERT_TRUE(catalogue.Init());
    auto* version = dynamic_cast<CDB_MultiString*>(catalogue.MakeObject(QStringLiteral("CDB_MultiString"), QStringLiteral("KELDB_VERSION")));
    ASSERT_TRUE(version);
    version->SetString(0, QStringLiteral("4.6.1.0"));
    version->SetString(1, QStringLiteral("KeldbKey=DEMO"));
    SetCatalogueDatabase(&catalogue);
    struct SGiveBack {
        ~SGiveBack() { SetCatalogueDatabase(nullptr); }
    } giveBack;
    const struct {
        const char* catalogueKey;
        const char* key;
        int result;
    } cases[] = {{"KeldbKey=DEMO", "demo", 2}, {"KeldbKey=DEMO", "OTHER", 1},
                 {"KeldbKey=", "DEMO", 1}}; // an empty key differs from the instrument's too
    for (const auto& c : cases) {
        version->SetString(1, QLatin1String(c.catalogueKey));
        Connect({QStringLiteral("--key"), QString::fromLatin1(c.key)});
        WriteInstrumentTable(kCurrent);
        WritePack(kCurrent);
        EXPECT_EQ(m_pWizard->CheckForUpdate(false), c.result) << c.key;
        if (c.result == 1) {
            EXPECT_EQ(Due(), QStringList {"keldb.xdb"}) << c.key;
        }
        m_pWizard.reset();
        m_Emulator.Stop();
    }
}
