/*
 * Checks where the instrument's folders land below the documents folder, when they are created,
 * and how paths with a documents placeholder expand. The fixture points HOME at a temporary
 * directory and sets the market key to DEMO, then puts the environment and the key back, since
 * both are shared by the whole process. The tests lay out folders or files by hand, call the
 * getters and compare the returned paths with what is on disk. Two spellings of the root, VANTRIX
 * and vantrix, are told apart, which needs a case-sensitive file system.
 */
#include "instruments/vantrix/link/instrumentfolders.h"

#include "core/appservices.h"
#include "core/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A home of its own, so that the documents folder is a fresh one below it.
class InstrumentFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_OldHome = qgetenv("HOME");
        m_OldConfig = qgetenv("XDG_CONFIG_HOME");
        m_OldKey = AppServices().GetMarketKey();
        qputenv("HOME", m_Home.path().toLocal8Bit());
        // Without this variable, XDG lookups fall back to .config below HOME, so the settings of
        // the user running the tests cannot redirect the documents folder.
        qunsetenv("XDG_CONFIG_HOME");
        AppServices().SetMarketKey(QStringLiteral("DEMO"));
        m_Documents = GetDocumentsFolder();
        // A fatal failure here skips the test body, so nothing is created in a real home; TearDown
        // still runs.
        ASSERT_TRUE(m_Documents.startsWith(m_Home.path()));
    }
    void TearDown() override
    {
        qputenv("HOME", m_OldHome);
        // qgetenv gives an empty array for an unset variable too, so an empty saved value is put
        // back as unset.
        m_OldConfig.isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", m_OldConfig);
        AppServices().SetMarketKey(m_OldKey);
    }
    QStringList Folders() const
    {
        QStringList found;
        QDir base(m_Documents);
        // The result follows the order of this list, not that of the disk, so tests can compare it
        // with a literal list.
        for (const char* f : {"Tarvello/VANTRIX", "Tarvello/vantrix", "Tarvello/VANTRIX/DEMO", "Tarvello/vantrix/DEMO",
                 "Tarvello/VANTRIX/DEMO/Maintenance", "Tarvello/VANTRIX/DEMO/Data", "Tarvello/VANTRIX/DEMO/Backup"})
            if (base.exists(QString::fromLatin1(f)))
                found << QString::fromLatin1(f);
        return found;
    }

    QTemporaryDir m_Home;
    QString m_Documents;
    QByteArray m_OldHome, m_OldConfig;
    QString m_OldKey;
};
} // namespace

TEST_F(InstrumentFolders, TheFirstGetterCreatesTheWholeTree)
{
    EXPECT_TRUE(Folders().isEmpty());
    EXPECT_EQ(GetInstrumentDataFolder(), m_Documents + QStringLiteral("/Tarvello/VANTRIX/DEMO/Data"));
    // Asking for Data alone also makes its siblings Maintenance and Backup, and no lower-case
    // root.
    EXPECT_EQ(Folders(), (QStringList {"Tarvello/VANTRIX", "Tarvello/VANTRIX/DEMO", "Tarvello/VANTRIX/DEMO/Maintenance",
                             "Tarvello/VANTRIX/DEMO/Data", "Tarvello/VANTRIX/DEMO/Backup"}));
    EXPECT_EQ(GetInstrumentTablePath(), m_Documents + QStringLiteral("/Tarvello/VANTRIX/DEMO/Maintenance/hft-vantrix.txt"));
    EXPECT_EQ(GetPackTablePath(), m_Documents + QStringLiteral("/Tarvello/VANTRIX/DEMO/hft-vantrix.txt"));

    // Another key: a second subtree beside the first.
    AppServices().SetMarketKey(QStringLiteral("FR-be"));
    // The key is read on each call, so a change takes effect at once and leaves the DEMO tree in
    // place.
    EXPECT_EQ(GetInstrumentBackupFolder(), m_Documents + QStringLiteral("/Tarvello/VANTRIX/FR-be/Backup"));
    EXPECT_TRUE(QDir(m_Documents).exists(QStringLiteral("Tarvello/VANTRIX/DEMO/Data")));
}

TEST_F(InstrumentFolders, AnExistingRootOfAnySpellingIsUsed)
{
    // Where the updater put the pack's table.
    ASSERT_TRUE(QDir(m_Documents).mkpath(QStringLiteral("Tarvello/vantrix/DEMO")));
    QFile table(m_Documents + QStringLiteral("/Tarvello/vantrix/DEMO/hft-vantrix.txt"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.close();
    EXPECT_EQ(GetPackTablePath(), table.fileName());
    EXPECT_TRUE(QFileInfo::exists(GetPackTablePath()));
    // The existing lower-case root is adopted; a second root would split the pack's table from the
    // working folders.
    EXPECT_FALSE(QDir(m_Documents).exists(QStringLiteral("Tarvello/VANTRIX")));
    EXPECT_EQ(GetInstrumentMaintenanceFolder(), m_Documents + QStringLiteral("/Tarvello/vantrix/DEMO/Maintenance"));
}

TEST_F(InstrumentFolders, ThePackTableIsFoundWhenTheUpdaterCameAfterTheWizard)
{
    // The wizard made its root first; the updater then installed its pack below its own spelling.
    ASSERT_FALSE(GetInstrumentDataFolder().isEmpty());
    ASSERT_TRUE(QDir(m_Documents).mkpath(QStringLiteral("Tarvello/vantrix/DEMO")));
    QFile table(m_Documents + QStringLiteral("/Tarvello/vantrix/DEMO/hft-vantrix.txt"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.close();
    // Both roots now exist, so the lookup has to go by where the table file is, not by which root
    // came first.
    EXPECT_EQ(GetPackTablePath(), table.fileName());
}

TEST_F(InstrumentFolders, UnusableKeysAndFilesInTheWayGiveEmptyPaths)
{
    // One key climbs out, one adds a level, one is empty and one holds a space; a key becomes a
    // folder name, so each is refused.
    for (const char* key : {"../x", "a/b", "", "sp ace"}) {
        AppServices().SetMarketKey(QString::fromLatin1(key));
        EXPECT_TRUE(GetInstrumentDataFolder().isEmpty()) << key;
        EXPECT_TRUE(GetInstrumentTablePath().isEmpty()) << key;
        EXPECT_FALSE(CreateInstrumentFolders()) << key;
    }
    EXPECT_FALSE(QDir(m_Home.path()).exists(QStringLiteral("x")));
    // Joined below Tarvello/VANTRIX, the key "../x" would resolve to this folder.
    EXPECT_FALSE(QDir(m_Documents).exists(QStringLiteral("Tarvello/x")));

    AppServices().SetMarketKey(QStringLiteral("DEMO"));
    ASSERT_TRUE(QDir(m_Documents).mkpath(QStringLiteral("Tarvello/VANTRIX/DEMO")));
    // A plain file takes the name of a folder that the tree needs.
    QFile data(m_Documents + QStringLiteral("/Tarvello/VANTRIX/DEMO/Data"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.close();
    EXPECT_TRUE(GetInstrumentDataFolder().isEmpty());
    // Nothing blocks Backup itself, yet its getter fails too: one folder that cannot be made fails
    // the whole tree.
    EXPECT_TRUE(GetInstrumentBackupFolder().isEmpty());
    EXPECT_FALSE(CreateInstrumentFolders());
}

TEST_F(InstrumentFolders, ThePlaceholderExpandsWithoutCaseAndStaysInsideTheDocuments)
{
    ASSERT_TRUE(QDir(m_Documents).mkpath(QStringLiteral("Tarvello/vantrix/DEMO")));
    // An empty expected path means refusal. In the second case backslashes become slashes and
    // TARVELLO, Vantrix and demo take their spelling on disk, while x.bin, which does not exist,
    // stays as typed. In "a/../../x" the first step up only cancels a, the second leaves the
    // documents. The placeholder counts only at the start and as a whole path element.
    const struct {
        const char* path;
        QString expected;
    } cases[] = {
        {"$DOCUMENTS/Tarvello/vantrix/DEMO/SensorUnit.srec", m_Documents + QStringLiteral("/Tarvello/vantrix/DEMO/SensorUnit.srec")},
        {"$Documents\\TARVELLO\\Vantrix\\demo\\x.bin", m_Documents + QStringLiteral("/Tarvello/vantrix/DEMO/x.bin")},
        {"$documents/../x", QString()},
        {"$documents/a/../../x", QString()},
        {"c:/x", QString()},
        {"x/$documents/y", QString()},
        {"$documentsX/y", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandDocumentsPath(QString::fromLatin1(c.path)), c.expected) << c.path;
}
