#include "core/appservices.h"
#include "core/files.h"
#include "platform/secretstore.h"
#include "updater/regaccess.h"
#include "updater_support.h"

namespace {
// The registry and Tarvello's profile as Tarvello leaves them for Morvady (a long installation
// folder included).
QByteArray TarvelloRegistry()
{
    return QByteArray("[Software/Norvellia/ALPHA/Tarvello/Morvady]\n"
                      "Web Server Directory=tarvupdate\\\\\n"
                      "HTTP Server=updates.example\n"
                      "HTTP Port=8080\n"
                      "HTTP Login=fitter\n"
                      "HTTP Server Password=<secret store>\n"
                      "Ftp Server Password=plain-old\n"
                      "HTTP Gateway Password=<secret store>\n"
                      "Gateway used=1\n"
                      "Auto Update=1\n"
                      "[Software/Norvellia/ALPHA/Morvady/Files]\n"
                      "Installation Directory=/opt/morvady/\n");
}
QByteArray TarvelloProfileText(const QString& installDir)
{
    return (QStringLiteral("[Files]\n"
                           "Installation Directory=%1\n"
                           "[Language]\n"
                           "Language=de\n"
                           "[Vantrix]\n"
                           "Maintain files=0\n"
                           "[Documentation]\n"
                           "fr=1\n"
                           "en=1\n"
                           "de=0\n")
                .arg(installDir))
        .toUtf8();
}

class KelUpdateAppTest : public UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        m_InstallDir = QStringLiteral("/opt/") + QString(300, u'i') + u'/';
        Write(QStringLiteral("registry.ini"), TarvelloRegistry());
        Write(QStringLiteral("config/Norvellia/ALPHA/Tarvello.ini"), TarvelloProfileText(m_InstallDir));
        m_App.m_strMarketKey = QStringLiteral("ALPHA");
        m_App.m_strAppName = QStringLiteral("Tarvello");
        m_App.m_strCurrentDir = m_Dir.path() + u'/';
    }
    void TearDown() override
    {
        platform::SetSecretStore(nullptr);
        UpdaterTest::TearDown();
    }

    CKelUpdateApp m_App;
    QString m_InstallDir;
};
} // namespace

TEST_F(KelUpdateAppTest, KeysAndValuesReadAsTarvelloWroteThem)
{
    EXPECT_EQ(GetKelUpdateApp(), &m_App);
    EXPECT_EQ(&AppServices(), &m_App);
    EXPECT_EQ(m_App.GetApplicationKey(), QStringLiteral("Software\\Norvellia\\ALPHA\\Tarvello"));
    EXPECT_EQ(m_App.GetSettingsKey(), QStringLiteral("Software\\Norvellia\\ALPHA\\Tarvello\\Morvady"));

    // Tarvello's own sections come from its profile file, where it writes them.
    const QString profile = m_App.GetApplicationProfile();
    EXPECT_EQ(profile, TarvelloProfile());
    EXPECT_EQ(profile, Path(QStringLiteral("config/Norvellia/ALPHA/Tarvello.ini")));
    EXPECT_EQ(m_App.GetInstallationFolder(), m_InstallDir); // 300 characters and more, whole
    EXPECT_EQ(GetProfileFileString(profile, QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("en")), QStringLiteral("de"));
    EXPECT_EQ(GetProfileFileDword(profile, QStringLiteral("Vantrix"), QStringLiteral("Maintain files"), 1), 0u);
    EXPECT_EQ(GetProfileFileDword(profile, QStringLiteral("Vantrix"), QStringLiteral("Missing"), 1), 1u);
    EXPECT_EQ(settings::FileValueNames(profile, QStringLiteral("Documentation")),
              QStringList({QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("de")}));
    EXPECT_TRUE(settings::FileValueNames(Path(QStringLiteral("none.ini")), QStringLiteral("Documentation")).isEmpty());

    const QString s = m_App.GetSettingsKey();
    EXPECT_EQ(GetRegString(s, QStringLiteral("HTTP Server"), QString()), QStringLiteral("updates.example"));
    EXPECT_EQ(GetRegDword(s, QStringLiteral("HTTP Port"), 0), 8080u);
    EXPECT_EQ(GetRegDword(s, QStringLiteral("Gateway used"), 0), 1u);
    // Missing values: their defaults.
    EXPECT_EQ(GetRegDword(s, QStringLiteral("Ftp Port"), 21), 21u);
    EXPECT_EQ(GetRegString(s, QStringLiteral("HTTP Gateway Name"), QString()), QString());
    EXPECT_EQ(m_App.ReadPassword(QStringLiteral("Ftp Gateway Password")), QString());

    // Morvady's own profile below its key.
    settings::BindProfileToKey(m_App.GetProfileKey());
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("Files"), QStringLiteral("Installation Directory")), QStringLiteral("/opt/morvady/"));
    EXPECT_EQ(settings::KeySubKeys(QStringLiteral("Software\\Norvellia")), QStringList({QStringLiteral("ALPHA")}));
}

TEST_F(KelUpdateAppTest, DerivedFolders)
{
    EXPECT_EQ(m_App.GetServerFolder(), QStringLiteral("tarvupdate\\"));
    EXPECT_EQ(m_App.GetKitFolderName(), QStringLiteral("tarvupdate"));
    EXPECT_EQ(m_App.GetProgramSourceFolder(), QStringLiteral("tarvupdate\\tarvello/ALPHA/"));
    EXPECT_EQ(m_App.GetInstrumentSourceFolder(), QStringLiteral("tarvupdate\\vantrix/"));
    EXPECT_EQ(m_App.GetDocumentationSourceFolder(), QStringLiteral("tarvupdate\\tarvdoc/_languagedependent/doc/"));

    // Portable: the documents beside the program, made when missing.
    m_App.m_bPortable = true;
    const QString docs = m_Dir.path() + QStringLiteral("/documents");
    EXPECT_EQ(m_App.GetDocumentsFolder(), docs);
    EXPECT_TRUE(QFileInfo(docs).isDir());
    EXPECT_EQ(GetDocumentsFolder(), docs); // the core's own, through the application's services
    EXPECT_EQ(m_App.GetInstrumentLocalFolder(), docs + QStringLiteral("/Tarvello/vantrix/"));
    EXPECT_EQ(m_App.GetDocumentationLocalFolder(), docs + QStringLiteral("/Tarvello/doc/"));

    ASSERT_TRUE(settings::WriteKeyValue(m_App.GetSettingsKey(), QStringLiteral("Web Server Directory"), QStringLiteral("kit")));
    EXPECT_EQ(m_App.GetKitFolderName(), QStringLiteral("kit"));
}

// The settings value holds the marker; the secret comes from the store of the user. A value
// in the clear is taken as it stands.
TEST_F(KelUpdateAppTest, PasswordsComeFromTheSecretStore)
{
    platform::CMemorySecretStore store;
    platform::SetSecretStore(&store);
    const QString http = QStringLiteral("HTTP Server Password");
    EXPECT_EQ(m_App.ReadPassword(http), QString()); // marker, but nothing stored
    ASSERT_TRUE(store.Store({QStringLiteral("ALPHA"), QStringLiteral("Tarvello"), http}, QStringLiteral("s3cret")));
    EXPECT_EQ(m_App.ReadPassword(http), QStringLiteral("s3cret"));
    EXPECT_EQ(m_App.ReadPassword(QStringLiteral("Ftp Server Password")), QStringLiteral("plain-old"));

    // Each value has its own secret.
    ASSERT_TRUE(store.Store({QStringLiteral("ALPHA"), QStringLiteral("Tarvello"), QStringLiteral("HTTP Gateway Password")},
                            QStringLiteral("gw")));
    EXPECT_EQ(m_App.ReadPassword(QStringLiteral("HTTP Gateway Password")), QStringLiteral("gw"));
    EXPECT_EQ(m_App.ReadPassword(http), QStringLiteral("s3cret"));
}
