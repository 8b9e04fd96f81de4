/*
 * Checks which local paths the updater accepts. Names from update tables pass through ResolvePath,
 * which gives a full path, or an empty string for a refused name; names in an offline kit pass
 * through OfflineFileExists and OfflineCopyFile. The fixture builds a small folder tree in a
 * temporary directory, and the tests add symbolic links leading out of the permitted folders, so a
 * path must be judged by where it ends and not by its spelling. Server table names take a longer
 * way: LocalTableName, then InstalledTablePath, then ResolvePath.
 */
#include "core/filetable.h"
#include "updater/download.h"
#include "updater_support.h"

#include <QFile>

namespace {
// An installation in inst/, the updater in updater/, a portable documents folder beside the
// updater's current folder, and an offline kit in kit/.
class LocalPathsTest : public UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        m_App.m_bPortable = true;
        m_App.m_strCurrentDir = m_Dir.path() + u'/';
        m_App.m_strAppName = QStringLiteral("Tarvello");
        m_App.m_strMarketKey = QStringLiteral("XX");
        // MakeFolder returns a path without a closing slash, so one is added for the folder
        // members.
        m_App.m_strInstallDir = MakeFolder(QStringLiteral("updater")) + u'/';
        m_Worker.m_strInstallFolder = MakeFolder(QStringLiteral("inst")) + u'/';
        m_Worker.m_strAppName = QStringLiteral("Tarvello");
        m_Worker.m_strSourceFolder = MakeFolder(QStringLiteral("kit")) + u'/';
        // The names on disk are upper case so that a table's "Data\KelDB.db" can match only when
        // case is ignored.
        Write(QStringLiteral("inst/DATA/KELDB.DB"), "db");
        MakeFolder(QStringLiteral("documents/Tarvello"));
        Write(QStringLiteral("outside/secret.txt"), "secret");
    }
    QString Docs(const QString& rest) const { return Path(QStringLiteral("documents/") + rest); }

    CKelUpdateApp m_App;
    int m_nResult = 0;
    // The worker gets a pointer to m_nResult, so that member is declared first and outlives it.
    CDownload m_Worker{&m_nResult};
};
} // namespace

TEST_F(LocalPathsTest, ResolvePathStaysInItsFolders)
{
    // QFile::link takes the target first and the link second. The three links lead to a forbidden
    // folder, to a permitted one and to a file that does not exist.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside")), Path(QStringLiteral("inst/away"))));
    ASSERT_TRUE(QFile::link(Docs(QStringLiteral("Tarvello")), Path(QStringLiteral("inst/mydocs"))));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside/none.txt")), Path(QStringLiteral("inst/dangling"))));
    // Folders already on disk keep their own spelling and new parts keep the table's:
    // "data\New\File.txt" becomes DATA/New/File.txt. In "data\..\..\x" the first ".." only returns
    // to inst/, and the second leaves it, so the name is refused.
    struct Case {
        const char* path;
        QString expected;
    } cases[] = {
        {"Data\\KelDB.db", Path(QStringLiteral("inst/DATA/KELDB.DB"))}, // replaced, not doubled
        {"data\\New\\File.txt", Path(QStringLiteral("inst/DATA/New/File.txt"))},
        {"\\data\\x.txt", Path(QStringLiteral("inst/DATA/x.txt"))},
        {"$DOCUMENTS\\Tarvello\\vantrix\\XX\\hft-vantrix.txt", Docs(QStringLiteral("Tarvello/vantrix/XX/hft-vantrix.txt"))},
        {"$documents\\$windir\\x", QString()}, // "$documents" alone counts: the documents folder, not the app's
        {"$documents\\Tarvello\\$windir\\x", Docs(QStringLiteral("Tarvello/$windir/x"))},
        {"$documents\\other\\x", QString()},
        {"x\\$documents\\y", QString()},
        {"MorvadyRC.xml", Path(QStringLiteral("updater/MorvadyRC.xml"))},
        {"mydocs\\x", Path(QStringLiteral("inst/mydocs/x"))}, // a link into the app's documents
        {"..\\x", QString()},
        {"data\\..\\..\\x", QString()},
        {"/etc/passwd", QString()},
        {"C:\\Windows\\x", QString()},
        {"\\\\server\\share\\x", QString()},
        {"$windir\\x", QString()},
        {"$WINDIR\\system32\\x.dll", QString()},
        {"away\\secret.txt", QString()},
        {"away\\new.txt", QString()},
        {"dangling", QString()},
        {"", QString()},
    };
    // Qt treats a null and an empty QString as equal, so a refused path may be either here.
    for (const Case& c : cases)
        EXPECT_EQ(m_Worker.ResolvePath(QString::fromLatin1(c.path)), c.expected) << c.path;

    // A table that names one refused path is refused as a whole.
    CFileTable table;
    table.AddRecord(QStringLiteral("a"), QStringLiteral("data\\keldb.db"), 1, 1, 1, 9999.99, 0, 0);
    EXPECT_TRUE(m_Worker.TablePathsResolve(table));
    // The first record still resolves; adding this one alone turns the answer for the same table
    // to false.
    table.AddRecord(QStringLiteral("b"), QStringLiteral("..\\x"), 1, 1, 1, 9999.99, 0, 0);
    EXPECT_FALSE(m_Worker.TablePathsResolve(table));
}

TEST_F(LocalPathsTest, TableNamesAndInstalledTables)
{
    struct Case {
        const char* server;
        const char* local;
        QString installed;
    } cases[] = {
        {"web/tarvello/xx/sft-qor.txt", "sft-qor.txt", Path(QStringLiteral("inst/hft-qor.txt"))},
        {"web/vantrix/xx/sft-vantrix.txt", "sft-vantrix.txt", Docs(QStringLiteral("Tarvello/vantrix/XX/hft-vantrix.txt"))},
        {"web\\tarvdoc\\_languagedependent\\doc\\fr\\sft-doc.txt", "sft-doc_fr.txt",
         Docs(QStringLiteral("Tarvello/doc/fr/hft-doc.txt"))},
        {"web/other.txt", "", QString()},
    };
    for (const Case& c : cases) {
        // The French table shows the round trip: its folder "fr" moves into the local name as
        // sft-doc_fr.txt, and InstalledTablePath turns that back into doc/fr/hft-doc.txt. A server
        // name that is no such table gives an empty name, which then resolves to nothing.
        const QString local = LocalTableName(QString::fromLatin1(c.server));
        EXPECT_EQ(local, QString::fromLatin1(c.local)) << c.server;
        EXPECT_EQ(m_Worker.ResolvePath(InstalledTablePath(local)), c.installed) << c.server;
    }
    EXPECT_EQ(InstalledTablePath(QStringLiteral("sft-vantrix.txt")),
              QStringLiteral("$DOCUMENTS\\Tarvello\\vantrix\\XX\\hft-vantrix.txt"));
}

TEST(IsInListTest, IgnoresCaseAndSeparatorKind)
{
    const QStringList list{QStringLiteral("readme.htm"), QStringLiteral("data\\keldb.db")};
    EXPECT_TRUE(IsInList(list, QStringLiteral("README.HTM")));
    EXPECT_TRUE(IsInList(list, QStringLiteral("Data/KELDB.db")));
    // The whole relative path must match; a bare file name does not find an entry that has a
    // folder.
    EXPECT_FALSE(IsInList(list, QStringLiteral("keldb.db")));
    EXPECT_FALSE(IsInList({}, QStringLiteral("readme.htm")));
}

TEST_F(LocalPathsTest, OfflineKitFilesStayInTheKit)
{
    Write(QStringLiteral("kit/Tarvello/XX/File.bin"), "kit file");
    // The link's target exists, so a refusal comes from where it leads and not from a missing
    // file.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside/secret.txt")), Path(QStringLiteral("kit/link.txt"))));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside")), Path(QStringLiteral("kit/away"))));
    EXPECT_TRUE(m_Worker.OfflineFileExists(QStringLiteral("tarvello\\xx\\file.bin")));
    // The last name is a folder inside the kit, which does not count as a file.
    for (const char* name : {"missing.bin", "..\\outside\\secret.txt", "/etc/passwd", "link.txt", "away\\secret.txt", "Tarvello"})
        EXPECT_FALSE(m_Worker.OfflineFileExists(QString::fromLatin1(name))) << name;

    const QString target = Path(QStringLiteral("inst/_download/1"));
    QDir().mkpath(QFileInfo(target).path());
    EXPECT_TRUE(m_Worker.OfflineCopyFile(QStringLiteral("Tarvello\\XX\\File.bin"), target));
    EXPECT_EQ(ReadFile(target), QByteArray("kit file"));
    // Reading the target again shows that a refused copy leaves the earlier content in place,
    // neither emptied nor replaced.
    EXPECT_FALSE(m_Worker.OfflineCopyFile(QStringLiteral("link.txt"), target));
    EXPECT_EQ(ReadFile(target), QByteArray("kit file"));
}
