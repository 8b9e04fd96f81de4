#include "core/checksum.h"
#include "core/filetable.h"
#include "updater/download.h"
#include "updater/fixedwait.h"
#include "updater_support.h"

namespace {
class InstallCheckTest : public UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        SetFixedWaitScale(0);
        m_App.m_bPortable = true;
        m_App.m_strCurrentDir = m_Dir.path() + u'/';
        m_App.m_strAppName = QStringLiteral("Tarvello");
        m_App.m_strMarketKey = QStringLiteral("XX");
        m_Worker.m_strInstallFolder = MakeFolder(QStringLiteral("inst")) + u'/';
        m_Worker.m_strAppName = QStringLiteral("Tarvello");
    }
    void TearDown() override
    {
        SetFixedWaitScale(1);
        UpdaterTest::TearDown();
    }

    // A service pack: a script that writes its argument count and folder into a file of its
    // own name with ".ran" added.
    QString MakePack(const QString& name, bool executable = true)
    {
        const QString path = Write(QStringLiteral("inst/addins/") + name,
                                   "#!/bin/sh\necho \"$# $(pwd)\" > \"$0.ran\"\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                        | (executable ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
        return path;
    }
    // The pack's record in a verified table, with the SHA-256 of its content (or another one).
    void Trust(const QString& path, bool rightHash = true)
    {
        CFileTable::SRecord record;
        record.szFileName = QFileInfo(path).fileName();
        record.szInstallPath = QStringLiteral("Addins\\") + QFileInfo(path).fileName();
        record.dVersion = record.dCompatVersion = 1;
        record.nSize = 1;
        record.abSha256 = rightHash ? CalcFileSha256(path) : QByteArray(32, 'x');
        m_Trusted.AddRecord(record);
    }

    // A table line for a file of the installation as it is now (CRC of its content).
    QString Line(const QString& installPath, quint32 crc, const char* version = "1.0.0")
    {
        return QStringLiteral("f;%1;%2;10;1.0.0;01/01/2020-00:00:00;99.99.99;%3\r\n")
            .arg(installPath, QString::fromLatin1(version), QStringLiteral("%1").arg(crc, 8, 16, QChar(u'0')).toUpper());
    }
    quint32 Crc(const QString& name) { return CalcFileCrc32(Path(name)); }

    CKelUpdateApp m_App;
    int m_nResult = 0;
    CDownload m_Worker{&m_nResult};
    CFileTable m_Trusted;
};
} // namespace

TEST_F(InstallCheckTest, ListAddinsFindsThePacksByName)
{
    QStringList list;
    EXPECT_FALSE(ListAddins(m_Worker, list));
    Write(QStringLiteral("inst/addins/readme.txt"), "x");
    EXPECT_FALSE(ListAddins(m_Worker, list));
    MakePack(QStringLiteral("qor-sp2.exe"));
    MakePack(QStringLiteral("QOR-SP1.EXE"));
    EXPECT_TRUE(ListAddins(m_Worker, list));
    EXPECT_EQ(list, (QStringList{Path(QStringLiteral("inst/addins/QOR-SP1.EXE")), Path(QStringLiteral("inst/addins/qor-sp2.exe"))}));
}

TEST_F(InstallCheckTest, RunAddinsRunsVerifiedPacksAndDeletesThem)
{
    const QString first = MakePack(QStringLiteral("qor-sp1.exe"));
    const QString second = MakePack(QStringLiteral("qor-sp2.exe"));
    Trust(first);
    Trust(second);
    QStringList list;
    ASSERT_TRUE(ListAddins(m_Worker, list));
    EXPECT_TRUE(RunAddins(list, m_Trusted));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(second));
    // Started without arguments, in the updater's folder.
    EXPECT_EQ(ReadFile(first + QStringLiteral(".ran")).trimmed(), "0 " + QDir::currentPath().toUtf8());
    EXPECT_TRUE(QFileInfo::exists(second + QStringLiteral(".ran")));
}

TEST_F(InstallCheckTest, RunAddinsStopsAtThePackItCannotRun)
{
    struct Case {
        const char* what;
        bool executable, trusted, rightHash;
    } cases[] = {
        {"cannot start", false, true, true},
        {"wrong SHA-256", true, true, false},
        {"no record", true, false, true},
    };
    for (const Case& c : cases) {
        m_Trusted.Clear();
        const QString first = MakePack(QStringLiteral("qor-sp1.exe"), c.executable);
        const QString second = MakePack(QStringLiteral("qor-sp2.exe"));
        if (c.trusted)
            Trust(first, c.rightHash);
        Trust(second);
        QStringList list;
        ASSERT_TRUE(ListAddins(m_Worker, list));
        EXPECT_FALSE(RunAddins(list, m_Trusted)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(first)) << c.what;                        // deleted
        EXPECT_FALSE(QFileInfo::exists(first + QStringLiteral(".ran"))) << c.what; // unrun
        EXPECT_TRUE(QFileInfo::exists(second)) << c.what;                        // left for the next run
        EXPECT_FALSE(QFileInfo::exists(second + QStringLiteral(".ran"))) << c.what;
        QFile::remove(second);
    }
    // A link in place of a pack is not run either.
    const QString real = Write(QStringLiteral("elsewhere/qor-sp3.exe"), "#!/bin/sh\ntouch \"$0.ran\"\n");
    QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(QFile::link(real, Path(QStringLiteral("inst/addins/qor-sp3.exe"))));
    Trust(real);
    QStringList list;
    ASSERT_TRUE(ListAddins(m_Worker, list));
    EXPECT_FALSE(RunAddins(list, m_Trusted));
    EXPECT_FALSE(QFileInfo::exists(real + QStringLiteral(".ran")));
}

TEST_F(InstallCheckTest, VerifyListsDamagedAndMissingFiles)
{
    Write(QStringLiteral("inst/Good.txt"), "good");
    Write(QStringLiteral("inst/DATA/changed.txt"), "changed");
    Write(QStringLiteral("inst/ostrell.dll"), QByteArray("lib\x7fTarvelloProductVersion\x7f" "1, 0, 0, 0\0", 39));
    Write(QStringLiteral("inst/Imvora.dll"), QByteArray("lib\x7fTarvelloProductVersion\x7f" "4, 4, 3, 0\0", 39));
    Write(QStringLiteral("documents/Tarvello/vantrix/XX/File.vtr"), "vtr");
    const quint32 good = Crc(QStringLiteral("inst/Good.txt"));
    Write(QStringLiteral("inst/hft-qor.txt"),
          Utf16(Line(QStringLiteral("good.txt"), good) + Line(QStringLiteral("data\\changed.txt"), 0x1234)
                + Line(QStringLiteral("morvady.new"), 1) + Line(QStringLiteral("addins\\qor-sp1.exe"), 1)
                + Line(QStringLiteral("data\\gone.txt"), 1)
                + Line(QStringLiteral("ostrell.dll"), Crc(QStringLiteral("inst/ostrell.dll")), "4.4.3")
                + Line(QStringLiteral("imvora.dll"), Crc(QStringLiteral("inst/Imvora.dll")), "4.4.3")
                + Line(QStringLiteral("..\\escape.txt"), 1)));
    Write(QStringLiteral("documents/Tarvello/vantrix/XX/hft-vantrix.txt"),
          Utf16(Line(QStringLiteral("$documents\\Tarvello\\vantrix\\XX\\file.vtr"),
                     Crc(QStringLiteral("documents/Tarvello/vantrix/XX/File.vtr")))));
    m_Worker.m_lstDownloadNames = {QStringLiteral("sft-qor.txt"), QStringLiteral("sft-vantrix.txt")};

    QStringList errors;
    EXPECT_FALSE(m_Worker.VerifyInstallation(errors));
    const QStringList expected{Path(QStringLiteral("inst/DATA/changed.txt")), Path(QStringLiteral("inst/DATA/gone.txt")),
                               Path(QStringLiteral("inst/ostrell.dll")), QStringLiteral("..\\escape.txt")};
    EXPECT_EQ(errors, expected);

    // "ErrorList.txt": UTF-16LE without a mark, CR LF after each entry, made anew.
    Write(QStringLiteral("inst/ErrorList.txt"), "an older, longer list of errors");
    ASSERT_TRUE(m_Worker.WriteErrorList({QStringLiteral("a\u00e9"), QStringLiteral("b")}));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("inst/ErrorList.txt"))), QByteArray("a\0\xe9\0\r\0\n\0b\0\r\0\n\0", 14));

    // Everything in order: true.
    m_Worker.m_lstDownloadNames = {QStringLiteral("sft-vantrix.txt")};
    errors.clear();
    EXPECT_TRUE(m_Worker.VerifyInstallation(errors));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(InstallCheckTest, VerifyFailsOnAMissingOrUnreadableTable)
{
    Write(QStringLiteral("inst/DATA/changed.txt"), "changed");
    // A missing table ends the check at once.
    m_Worker.m_lstDownloadNames = {QStringLiteral("sft-doc_fr.txt"), QStringLiteral("sft-qor.txt")};
    Write(QStringLiteral("inst/hft-qor.txt"), Utf16(Line(QStringLiteral("data\\changed.txt"), 1)));
    QStringList errors;
    EXPECT_FALSE(m_Worker.VerifyInstallation(errors));
    EXPECT_TRUE(errors.isEmpty());

    // A table broken after its first record: the table and what it read are listed.
    m_Worker.m_lstDownloadNames = {QStringLiteral("sft-qor.txt")};
    Write(QStringLiteral("inst/hft-qor.txt"), Utf16(Line(QStringLiteral("data\\changed.txt"), 1) + QStringLiteral("x;y;bad\r\n")));
    EXPECT_FALSE(m_Worker.VerifyInstallation(errors));
    EXPECT_EQ(errors, (QStringList{Path(QStringLiteral("inst/hft-qor.txt")), Path(QStringLiteral("inst/DATA/changed.txt"))}));
    ASSERT_TRUE(m_Worker.WriteErrorList(errors));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("inst/ErrorList.txt"))));
}
