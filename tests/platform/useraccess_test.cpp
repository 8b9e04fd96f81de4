/*
 * Runs as root and checks that file access below a registered user's home takes on that user's
 * rights. The fixture builds a home holding one root-only file and one of the user's own, and each
 * test then registers the user with SetInvokingUser. One test holds CUserFileAccess guards itself
 * and probes what can be read while they live; the other goes through the settings functions and
 * looks at results and file owners. Without root the tests are skipped.
 */
#include "platform/settings.h"
#include "platform/useraccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <future>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t kUser = 65534;
constexpr gid_t kGroup = 65534;

// A home of user 65534 in a folder everyone may enter, with a file only root may read and one of
// the user's own. Needs root; the invoking user is forgotten afterwards.
class UserFileAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root";
        // QTemporaryDir makes its folder for the owner alone, so without this the other user could
        // not even reach the home inside it.
        ASSERT_EQ(::chmod(QFile::encodeName(m_Dir.path()).constData(), 0755), 0);
        m_Home = m_Dir.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkdir(m_Home));
        ASSERT_EQ(::chown(QFile::encodeName(m_Home).constData(), kUser, kGroup), 0);
        Write(Secret(), "[S]\nk=root\n", 0, 0);
        Write(m_Home + QStringLiteral("/own.txt"), "user's", kUser, kGroup);
    }
    void TearDown() override { platform::ClearInvokingUser(); }

    QString Secret() const { return m_Home + QStringLiteral("/secret.txt"); }
    static void Write(const QString& path, const QByteArray& text, uid_t uid, gid_t gid)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    }
    static bool Readable(const QString& path) { return QFile(path).open(QIODevice::ReadOnly); }
    // A failed stat gives uid_t(-1), which equals neither root nor kUser, so a file that was never
    // made fails the owner checks.
    static uid_t Owner(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
    }

    QTemporaryDir m_Dir;
    QString m_Home;
};
} // namespace

TEST_F(UserFileAccessTest, HomeFilesAreReadAndMadeWithTheUsersRightsOnThisThreadOnly)
{
    {
        const platform::CUserFileAccess none(Secret());
        EXPECT_FALSE(none.Active()); // no invoking user yet
    }
    platform::SetInvokingUser(kUser, kGroup, m_Home);
    // A thread that was running before the switch reads while it is in effect.
    std::promise<void> go;
    // The thread has to exist before the guard does: on Linux a new thread inherits the
    // credentials of the one that starts it, so a later start would prove nothing.
    std::future<bool> otherThreadReads = std::async(std::launch::async, [&, started = go.get_future()]() mutable {
        started.wait();
        return Readable(Secret());
    });
    {
        const platform::CUserFileAccess access(Secret());
        ASSERT_TRUE(access.Active());
        EXPECT_FALSE(Readable(Secret()));
        EXPECT_TRUE(Readable(m_Home + QStringLiteral("/own.txt")));
        QFile made(m_Home + QStringLiteral("/made.txt"));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.close();
        EXPECT_EQ(Owner(made.fileName()), kUser);
        // Released and awaited inside the guard's scope, so the other thread's read surely happens
        // while this thread has the user's rights.
        go.set_value();
        EXPECT_TRUE(otherThreadReads.get());
    }
    EXPECT_TRUE(Readable(Secret())); // root's rights are back
    const platform::CUserFileAccess outside(m_Dir.filePath(QStringLiteral("elsewhere")));
    EXPECT_FALSE(outside.Active());
    // "home2" begins with the same text as "home" but is another folder, so a bare prefix match
    // would wrongly activate here.
    EXPECT_FALSE(platform::CUserFileAccess(m_Dir.path() + QStringLiteral("/home2/x")).Active());
}

TEST_F(UserFileAccessTest, SettingsInTheHomeAreTheUsers)
{
    const QString old = settings::FilePath();
    // Root's read succeeds first, which shows that the value is there and that the empty results
    // below come from missing rights.
    EXPECT_EQ(settings::ReadFileValue(Secret(), QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("root"));
    platform::SetInvokingUser(kUser, kGroup, m_Home);
    // A settings file the user cannot read gives nothing; one written is the user's.
    EXPECT_FALSE(settings::ReadFileValue(Secret(), QStringLiteral("S"), QStringLiteral("k")));
    settings::SetFilePath(Secret());
    EXPECT_EQ(settings::GetProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("none")),
              QStringLiteral("none"));
    // The home has no .config yet, so the write has to make the folder too, and both must belong
    // to the user.
    const QString made = m_Home + QStringLiteral("/.config/Tarvello.ini");
    settings::SetFilePath(made);
    EXPECT_TRUE(settings::WriteProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(Owner(made), kUser);
    EXPECT_EQ(Owner(QFileInfo(made).absolutePath()), kUser);
    settings::SetFilePath(old);
}
