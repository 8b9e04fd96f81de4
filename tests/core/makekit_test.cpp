// The offline kit tool, run as a maker runs it: a built tree in, a signed kit out.
#ifdef TARVELLO_KIT_MAKER
#include "core/filetable.h"
#include "core/tablesignature.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class MakeKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        ASSERT_EQ(Run(QStringLiteral(TARVELLO_TABLE_SIGNER), {QStringLiteral("keygen"), Path(QStringLiteral("keys"))}, true), 0);
        for (const char* name : {"tree/Tarvello", "tree/DATA/QorRc.xml", "tree/KELDB.key", "tree/morvady.pub",
                                 "installed/Tarvello", "installed/DATA/QorRc.xml", "installed/KELDB.key"})
            Write(QLatin1String(name), QByteArray("content of ") + name);
    }
    QString Path(const QString& name) const { return m_Dir.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(name)).absolutePath()));
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    int Run(const QString& program, const QStringList& args, bool mkpath = false, const QString& workingFolder = {})
    {
        if (mkpath)
            QDir().mkpath(args.last());
        QProcess p;
        p.setWorkingDirectory(workingFolder);
        p.start(program, args);
        if (!p.waitForFinished(60000))
            return -1;
        m_Output = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    int MakeKit(const QStringList& extra)
    {
        return Run(QStringLiteral(TARVELLO_KIT_MAKER),
                   QStringList{QStringLiteral("--market"), QStringLiteral("DEMO"), QStringLiteral("--key"),
                               Path(QStringLiteral("keys/morvady.key")), QStringLiteral("--version"), QStringLiteral("1.0.0.2")}
                       + extra + QStringList{Path(QStringLiteral("tree")), Path(QStringLiteral("kit"))});
    }
    QString Table() const { return Path(QStringLiteral("kit/tarvello/tarvello/demo/sft-qor.txt")); }

    QTemporaryDir m_Dir;
    QString m_Output;
};

TEST_F(MakeKitTest, WritesASignedKitOfTheTreeThatTheUpdaterReads)
{
    ASSERT_EQ(MakeKit({QStringLiteral("--installed"), Path(QStringLiteral("installed"))}), 0) << qPrintable(m_Output);
    CFileTable table;
    ASSERT_TRUE(table.LoadSigned(Table(), ReadTablePublicKey(Path(QStringLiteral("keys"))), QStringLiteral("sft-qor.txt"),
                                 QStringLiteral("DEMO")));
    EXPECT_EQ(table.GetHeader().nSerial, 1);
    // Every file of the tree but the installation's own key and public key, by kit-relative name.
    ASSERT_EQ(table.GetCount(), 2);
    ASSERT_TRUE(table.FindByName(QStringLiteral("DATA\\QorRc.xml")));
    const CFileTable::SRecord record = table.GetCurrent();
    EXPECT_EQ(record.szFileName, QStringLiteral("tarvello/tarvello/demo/files/DATA/QorRc.xml"));
    EXPECT_EQ(record.dVersion, VersionToDouble(u"1.0.0.2"));
    EXPECT_EQ(record.dCompatVersion, VersionToDouble(u"1.0.0"));
    EXPECT_EQ(record.abSha256.size(), 32);
    QFile copied(Path(QStringLiteral("kit/") + record.szFileName));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("content of tree/DATA/QorRc.xml"));
    EXPECT_FALSE(table.FindByName(QStringLiteral("KELDB.key")));
    QFile tableFile(Table());
    ASSERT_TRUE(tableFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(tableFile.readAll().startsWith(QByteArray("\xFF\xFE", 2)));

    // Made again: the serial goes on.
    ASSERT_EQ(MakeKit({QStringLiteral("--installed"), Path(QStringLiteral("installed"))}), 0) << qPrintable(m_Output);
    ASSERT_TRUE(table.LoadSigned(Table(), ReadTablePublicKey(Path(QStringLiteral("keys"))), QStringLiteral("sft-qor.txt"),
                                 QStringLiteral("DEMO")));
    EXPECT_EQ(table.GetHeader().nSerial, 2);
}

TEST_F(MakeKitTest, RefusesAKitThatWouldDeleteAnInstalledFileUnlessTold)
{
    Write(QStringLiteral("installed/DATA/old.db"), "an installed file the new tree lacks");
    EXPECT_NE(MakeKit({QStringLiteral("--installed"), Path(QStringLiteral("installed"))}), 0);
    EXPECT_TRUE(m_Output.contains(QLatin1String("DATA\\old.db"))) << qPrintable(m_Output);
    EXPECT_FALSE(QFile::exists(Table()));
    // Without the installation nothing shows what would go: refused too.
    EXPECT_NE(MakeKit({}), 0);
    EXPECT_FALSE(QFile::exists(Table()));
    // Told so, it is written.
    EXPECT_EQ(MakeKit({QStringLiteral("--installed"), Path(QStringLiteral("installed")), QStringLiteral("--allow-removal")}), 0)
        << qPrintable(m_Output);
    EXPECT_TRUE(QFile::exists(Table()));
    EXPECT_TRUE(QFile::exists(TableSignaturePath(Table())));
    // A key that is not a secret key writes nothing new.
    EXPECT_NE(Run(QStringLiteral(TARVELLO_KIT_MAKER),
                  {QStringLiteral("--market"), QStringLiteral("DEMO"), QStringLiteral("--key"),
                   Path(QStringLiteral("keys/morvady.pub")), QStringLiteral("--version"), QStringLiteral("1.0.0.3"),
                   QStringLiteral("--allow-removal"), Path(QStringLiteral("tree")), Path(QStringLiteral("kit2"))}),
              0);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("kit2/tarvello/tarvello/demo/sft-qor.txt"))));
}

// Folders named as a maker types them, relative to where the tool runs: the same kit.
TEST_F(MakeKitTest, TakesFoldersRelativeToItsWorkingFolder)
{
    ASSERT_EQ(Run(QStringLiteral(TARVELLO_KIT_MAKER),
                  {QStringLiteral("--market"), QStringLiteral("DEMO"), QStringLiteral("--key"), QStringLiteral("keys/morvady.key"),
                   QStringLiteral("--version"), QStringLiteral("1.0.0.2"), QStringLiteral("--installed"), QStringLiteral("installed"),
                   QStringLiteral("tree"), QStringLiteral("kit")},
                  false, m_Dir.path()),
              0)
        << qPrintable(m_Output);
    CFileTable table;
    ASSERT_TRUE(table.LoadSigned(Table(), ReadTablePublicKey(Path(QStringLiteral("keys"))), QStringLiteral("sft-qor.txt"),
                                 QStringLiteral("DEMO")));
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_TRUE(table.FindByName(QStringLiteral("DATA\\QorRc.xml")));
}

// A kit holds the installation's programs and data, nothing of the build's test tree: a tree with
// a test program, benchmark or emulator (a build folder's bin/) is refused, naming it and the
// installed tree to make the kit of; the installation's own programs pass.
TEST_F(MakeKitTest, RefusesATreeHoldingTheBuildsTestPrograms)
{
    const auto executable = [this](const QString& name) {
        Write(QStringLiteral("tree/") + name, "\x7f" "ELF a program");
        QFile::setPermissions(Path(QStringLiteral("tree/") + name),
                              QFile::permissions(Path(QStringLiteral("tree/") + name)) | QFile::ExeOwner | QFile::ExeGroup
                                  | QFile::ExeOther);
    };
    for (const char* name : {"Tarvello", "morvady", "pelvorn", "strennix"})
        executable(QLatin1String(name));
    ASSERT_EQ(MakeKit({QStringLiteral("--installed"), Path(QStringLiteral("installed")), QStringLiteral("--allow-removal")}), 0)
        << qPrintable(m_Output);
    QFile::remove(Table());

    for (const char* file : {"roads_tests", "bench_link_check", "kordel-emulator", "tools/morvady-sign", "DATA/helper"}) {
        const QString name = QLatin1String(file);
        executable(name);
        EXPECT_NE(MakeKit({QStringLiteral("--installed"), Path(QStringLiteral("installed")), QStringLiteral("--allow-removal")}), 0)
            << qPrintable(name);
        EXPECT_TRUE(m_Output.contains(name)) << qPrintable(m_Output);
        EXPECT_TRUE(m_Output.contains(QLatin1String("cmake --install"))) << qPrintable(m_Output);
        EXPECT_FALSE(QFile::exists(Table())) << qPrintable(name);
        QFile::remove(Path(QStringLiteral("tree/") + name));
    }
}

// An installation holding the catalogue's text sources (a copy of a build folder) compiles its
// catalogue from them at every start: a kit of an installed tree, which has the compiled catalogue
// only, is refused while the update would leave those sources there; when its table lists them,
// the update deletes them, told so.
TEST_F(MakeKitTest, RefusesAKitWhoseCatalogueTheInstallationWouldNotUse)
{
    Write(QStringLiteral("tree/DATA/KELDB.DB"), "the compiled catalogue");
    Write(QStringLiteral("installed/DATA/Keldb.txt"), "the catalogue's text source");
    const QString listing = QStringLiteral("installed/hft-qor.txt");
    const struct {
        bool table;  // the installation's table lists its files, the source among them
        bool made;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        QFile::remove(Path(listing));
        QFile::remove(Table());
        if (c.table) {
            ASSERT_EQ(Run(QStringLiteral(TARVELLO_FILE_TABLE), {Path(QStringLiteral("installed")), QStringLiteral("tarvello"),
                                                               QStringLiteral("1.0.0.1")}),
                      0)
                << qPrintable(m_Output);
        }
        const int code = MakeKit({QStringLiteral("--installed"), Path(QStringLiteral("installed")), QStringLiteral("--allow-removal")});
        ASSERT_EQ(code == 0, c.made) << c.table << qPrintable(m_Output);
        EXPECT_EQ(QFile::exists(Table()), c.made) << c.table;
        if (!c.made) {
            EXPECT_TRUE(m_Output.contains(QLatin1String("DATA/Keldb.txt")) && m_Output.contains(QLatin1String("cmake --install")))
                << qPrintable(m_Output);
        }
    }
}

// The kit's version is the one the tree's program carries: named otherwise, the kit is refused;
// not named, it is that one.
TEST_F(MakeKitTest, TakesTheVersionTheTreesProgramCarries)
{
    Write(QStringLiteral("tree/Tarvello"), QByteArray("program\0\x7f" "TarvelloProductVersion\x7f" "1, 0, 0, 3\0rest", 47));
    const struct {
        QStringList version;
        bool made;
    } cases[] = {
        {{QStringLiteral("--version"), QStringLiteral("1.0.0.2")}, false},
        {{}, true},
        {{QStringLiteral("--version"), QStringLiteral("1.0.0.3")}, true},
    };
    for (const auto& c : cases) {
        QDir(Path(QStringLiteral("kit"))).removeRecursively();
        const int code = Run(QStringLiteral(TARVELLO_KIT_MAKER),
                             QStringList{QStringLiteral("--market"), QStringLiteral("DEMO"), QStringLiteral("--key"),
                                         Path(QStringLiteral("keys/morvady.key")), QStringLiteral("--installed"),
                                         Path(QStringLiteral("installed"))}
                                 + c.version + QStringList{Path(QStringLiteral("tree")), Path(QStringLiteral("kit"))});
        const QString which = c.version.join(u' ');
        ASSERT_EQ(code == 0, c.made) << qPrintable(which) << qPrintable(m_Output);
        if (!c.made) {
            EXPECT_TRUE(m_Output.contains(QLatin1String("1.0.0.3")) && m_Output.contains(QLatin1String("1.0.0.2"))) << qPrintable(m_Output);
            EXPECT_FALSE(QFile::exists(Table()));
            continue;
        }
        CFileTable table;
        ASSERT_TRUE(table.LoadSigned(Table(), ReadTablePublicKey(Path(QStringLiteral("keys"))), QStringLiteral("sft-qor.txt"),
                                     QStringLiteral("DEMO")));
        ASSERT_TRUE(table.FindByName(QStringLiteral("Tarvello"))) << qPrintable(which);
        EXPECT_EQ(table.GetCurrent().dVersion, VersionToDouble(u"1.0.0.3")) << qPrintable(which);
        EXPECT_EQ(table.GetCurrent().dCompatVersion, VersionToDouble(u"1.0.0")) << qPrintable(which);
    }
}

} // namespace
#endif
