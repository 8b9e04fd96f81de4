// Direct settings access: the market's profile file, single values, key trees and the repair
// of a stale ribbon workspace.
#include "app_support.h"

namespace {
const QString kApp = QStringLiteral("Software\\Norvellia\\DEMO\\Tarvello");
const QString kRibbon = QStringLiteral("Workspace\\MFCRibbonBar-59398");

// A saved quick-access toolbar: a 16-bit count, then each command as 32 bits, little-endian.
QByteArray QuickAccess(std::initializer_list<quint32> commands)
{
    QByteArray b;
    b.append(char(commands.size() & 0xFF)).append(char(commands.size() >> 8));
    for (quint32 c : commands)
        for (int i = 0; i < 4; ++i)
            b.append(char((c >> (8 * i)) & 0xFF));
    return b;
}
} // namespace

TEST_F(AppDataTest, EachMarketKeepsItsProfileInAFileOfItsOwn)
{
    for (const char* market : {"AU", "DE"}) {
        m_App->SetMarketKey(QLatin1String(market));
        EXPECT_EQ(CRegAccess::GetCompanyKey(), QStringLiteral("Norvellia\\") + QLatin1String(market));
        m_App->SetRegistryKey(CRegAccess::GetCompanyKey());
        ASSERT_TRUE(settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Market"), QLatin1String(market)));
        // The application's key is the profile: its sub-keys are the file's sections.
        EXPECT_EQ(CRegAccess::ReadString(QStringLiteral("Software\\Norvellia\\%1\\Tarvello\\Files").arg(QLatin1String(market)),
                                         QStringLiteral("Market"), QString(), false),
                  QLatin1String(market));
    }
    EXPECT_TRUE(ReadFileBytes(ProfileFile(QStringLiteral("AU"))).contains("Market=AU"));
    EXPECT_TRUE(ReadFileBytes(ProfileFile(QStringLiteral("DE"))).contains("Market=DE"));
    EXPECT_FALSE(ReadFileBytes(ProfileFile(QStringLiteral("DE"))).contains("Market=AU"));
}

TEST_F(AppDataTest, ValuesAreReadAndWrittenOnlyInExistingKeys)
{
    const QString files = kApp + QStringLiteral("\\Files");
    const QString other = QStringLiteral("Software\\Norvellia\\Shared");
    // A missing key: writes fail (with the system's text when asked), reads give the default.
    EXPECT_FALSE(CRegAccess::WriteString(files, QStringLiteral("A"), QStringLiteral("x"), false));
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_FALSE(CRegAccess::WriteString(files, QStringLiteral("A"), QStringLiteral("x"), true));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].text, CRegAccess::ErrorText(CRegAccess::kErrorFileNotFound));
    EXPECT_EQ(m_Boxes[0].type, MB_OK | MB_ICONINFORMATION);
    EXPECT_FALSE(m_Boxes[0].text.isEmpty());
    EXPECT_EQ(CRegAccess::ReadDword(files, QStringLiteral("Missing"), 77, false), 77u);
    EXPECT_FALSE(settings::KeyExists(settings::Store::Profile, QStringLiteral("Files"))); // nothing was created

    settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Text"), QStringLiteral("not a number"));
    ASSERT_TRUE(settings::CreateKey(other));
    for (const QString& key : {files, other}) {
        EXPECT_TRUE(CRegAccess::WriteDword(key, QStringLiteral("Count"), 4294967295u, false));
        EXPECT_EQ(CRegAccess::ReadDword(key, QStringLiteral("Count"), 0, false), 4294967295u);
        EXPECT_TRUE(CRegAccess::WriteString(key, QStringLiteral("Name"), QStringLiteral(" a=b "), false));
        EXPECT_EQ(CRegAccess::ReadString(key, QStringLiteral("Name"), QString(), false), QStringLiteral(" a=b "));
        EXPECT_EQ(CRegAccess::ReadDword(key, QStringLiteral("Missing"), 5, false), 5u);
        const QByteArray bytes("\x00\x01\xFE", 3);
        EXPECT_TRUE(CRegAccess::WriteBinary(key, QStringLiteral("Bytes"), bytes, false));
        QByteArray back;
        EXPECT_TRUE(CRegAccess::ReadBinary(key, QStringLiteral("Bytes"), back, false));
        EXPECT_EQ(back, bytes);
        EXPECT_FALSE(CRegAccess::ReadBinary(key, QStringLiteral("Missing"), back, false));
        EXPECT_EQ(back, bytes); // left as it was
        // At most the 512 bytes of the read buffer.
        EXPECT_TRUE(CRegAccess::WriteBinary(key, QStringLiteral("Long"), QByteArray(600, 'x'), false));
        EXPECT_TRUE(CRegAccess::ReadBinary(key, QStringLiteral("Long"), back, false));
        EXPECT_EQ(back.size(), 512);
    }
    EXPECT_EQ(CRegAccess::ReadDword(files, QStringLiteral("Text"), 9, false), 9u);
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("Files"), QStringLiteral("Count")), QStringLiteral("4294967295")); // in the profile file
    EXPECT_EQ(settings::ReadKeyValue(other, QStringLiteral("Name")), QStringLiteral(" a=b ")); // in the registry file
}

TEST_F(AppDataTest, KeyTreesAreCopiedAndDeletedWhole)
{
    settings::WriteProfileString(QStringLiteral("Workspace"), QStringLiteral("Placement"), QStringLiteral("01"));
    settings::WriteProfileString(QStringLiteral("Workspace\\MFCRibbonBar-59398"), QStringLiteral("State"), QStringLiteral("7"));
    settings::WriteProfileString(QStringLiteral("Workspace\\BackupOld"), QStringLiteral("Old"), QStringLiteral("1"));

    EXPECT_EQ(CRegAccess::CopyKeyTree(kApp + QStringLiteral("\\Nothing"), kApp, QStringLiteral("Copy")), -1);
    EXPECT_EQ(CRegAccess::CopyKeyTree(kApp + QStringLiteral("\\Workspace"), kApp + QStringLiteral("\\Nothing"), QStringLiteral("Copy")), -1);
    // Into itself: the copy and the sub-keys named like it are not copied again.
    ASSERT_EQ(CRegAccess::CopyKeyTree(kApp + QStringLiteral("\\Workspace"), kApp + QStringLiteral("\\Workspace"), QStringLiteral("Backup")), 0);
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("Workspace\\Backup"), QStringLiteral("Placement")), QStringLiteral("01"));
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("Workspace\\Backup\\MFCRibbonBar-59398"), QStringLiteral("State")), QStringLiteral("7"));
    EXPECT_EQ(settings::ProfileSubSections(QStringLiteral("Workspace\\Backup")), QStringList({QStringLiteral("MFCRibbonBar-59398")}));
    // Into the registry file, under another key.
    ASSERT_TRUE(settings::CreateKey(QStringLiteral("Software\\Norvellia\\Saved")));
    ASSERT_EQ(CRegAccess::CopyKeyTree(kApp + QStringLiteral("\\Workspace"), QStringLiteral("Software\\Norvellia\\Saved"), QStringLiteral("W")), 0);
    EXPECT_EQ(settings::ReadKeyValue(QStringLiteral("Software\\Norvellia\\Saved\\W\\MFCRibbonBar-59398"), QStringLiteral("State")),
              QStringLiteral("7"));

    EXPECT_TRUE(CRegAccess::DeleteKeyTree(kApp, QStringLiteral("Missing")));
    EXPECT_TRUE(CRegAccess::DeleteKeyTree(kApp, QStringLiteral("Workspace")));
    EXPECT_FALSE(settings::KeyExists(settings::Store::Profile, QStringLiteral("Workspace")));
    EXPECT_FALSE(settings::HasProfileValue(QStringLiteral("Workspace\\Backup\\MFCRibbonBar-59398"), QStringLiteral("State")));
    EXPECT_TRUE(settings::KeyExists(QStringLiteral("Software\\Norvellia\\Saved\\W"))); // the copy stays
}

TEST_F(AppDataTest, AStaleQuickAccessToolbarTakesTheWorkspaceWithIt)
{
    const struct {
        const char* what;
        std::optional<QByteArray> commands; // nullopt: no saved toolbar
        bool kept;
    } cases[] = {
        {"no saved toolbar", std::nullopt, true},
        {"the program's own, new project first", QuickAccess({9100, 9101, 9102, 9105}), true},
        {"another command first", QuickAccess({9101, 9100}), false},
        {"new project only later", QuickAccess({9105, 9100}), false},
        {"under four bytes", QByteArray("\x01\x00\x8C", 3), false},
        {"no command", QuickAccess({}), false},
    };
    for (const auto& c : cases) {
        settings::WriteProfileString(QStringLiteral("Workspace"), QStringLiteral("Placement"), QStringLiteral("01"));
        settings::RemoveProfileValue(kRibbon, QStringLiteral("QuickAccessToolbarCommands"));
        if (c.commands) {
            ASSERT_TRUE(settings::WriteProfileBinary(kRibbon, QStringLiteral("QuickAccessToolbarCommands"), *c.commands));
        }
        CRegAccess::ResetRibbonWorkspace();
        EXPECT_EQ(settings::HasProfileValue(QStringLiteral("Workspace"), QStringLiteral("Placement")), c.kept) << c.what;
        EXPECT_EQ(settings::HasProfileValue(kRibbon, QStringLiteral("QuickAccessToolbarCommands")), c.kept && c.commands.has_value())
            << c.what;
    }
    EXPECT_TRUE(m_Boxes.empty());
}
