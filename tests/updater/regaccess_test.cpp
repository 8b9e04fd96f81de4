#include "updater/regaccess.h"
#include "updater_support.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QString kKey = QStringLiteral("Software\\Norvellia\\ALPHA\\Tarvello\\Morvady");
class RegAccessTest : public UpdaterTest {};
} // namespace

// DWORDs are decimal text; anything else, or a number beyond 32 bits, gives the default.
TEST_F(RegAccessTest, DwordReadsDecimalTextElseDefault)
{
    ASSERT_TRUE(settings::CreateKey(kKey));
    struct Case {
        const char* stored; // null: no value
        DWORD expected;
    } cases[] = {
        {nullptr, 21}, {"2121", 2121}, {" 80 ", 80}, {"0", 0}, {"4294967295", 4294967295u},
        {"-1", 4294967295u}, {"4294967296", 21}, {"ftp", 21}, {"", 21}, {"12ab", 21},
    };
    for (const Case& c : cases) {
        settings::RemoveKeyValue(kKey, QStringLiteral("Ftp Port"));
        if (c.stored) {
            ASSERT_TRUE(settings::WriteKeyValue(kKey, QStringLiteral("Ftp Port"), QString::fromLatin1(c.stored)));
        }
        EXPECT_EQ(GetRegDword(kKey, QStringLiteral("Ftp Port"), 21), c.expected) << (c.stored ? c.stored : "(none)");
    }
    EXPECT_EQ(GetRegDword(kKey + QStringLiteral("\\Missing"), QStringLiteral("Ftp Port"), 7), 7u);
}

TEST_F(RegAccessTest, StringReadsWholeValueElseDefault)
{
    ASSERT_TRUE(settings::CreateKey(kKey));
    const QString longPath = QStringLiteral("/opt/") + QString(300, u'p') + u'/';
    ASSERT_TRUE(SetRegString(kKey, QStringLiteral("Web Server Directory"), longPath));
    EXPECT_EQ(GetRegString(kKey, QStringLiteral("Web Server Directory"), QStringLiteral("d")), longPath);
    EXPECT_EQ(GetRegString(kKey, QStringLiteral("HTTP Server"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(GetRegString(QStringLiteral("Software\\Nobody"), QStringLiteral("HTTP Server"), QString()), QString());
}

// Set opens an existing key only: nothing is created for a missing one.
TEST_F(RegAccessTest, SetWritesOnlyIntoExistingKey)
{
    EXPECT_FALSE(SetRegDword(kKey, QStringLiteral("Show NewIn"), 1));
    EXPECT_FALSE(SetRegString(kKey, QStringLiteral("Last Update"), QStringLiteral("07/03/2015")));
    EXPECT_FALSE(settings::KeyExists(kKey));
    ASSERT_TRUE(settings::CreateKey(kKey));
    EXPECT_TRUE(SetRegDword(kKey, QStringLiteral("Show NewIn"), 1));
    EXPECT_TRUE(SetRegString(kKey, QStringLiteral("Last Update"), QStringLiteral("07/03/2015")));
    EXPECT_EQ(GetRegDword(kKey, QStringLiteral("Show NewIn"), 0), 1u);
    EXPECT_EQ(GetRegString(kKey, QStringLiteral("Last Update"), QString()), QStringLiteral("07/03/2015"));
}

namespace {
// Every value of a key or section, as Morvady reads it: the one generation they all hold
// ("g<generation>"), or -1 when they differ or one is missing.
int Generation(const std::function<QString(const QString& name)>& read, int count)
{
    int generation = -1;
    for (int i = 0; i < count; ++i) {
        const QString text = read(QStringLiteral("Value %1").arg(i));
        bool ok = false;
        const int g = text.section(u' ', 0, 0).mid(1).toInt(&ok);
        if (!ok || (generation >= 0 && g != generation))
            return -1;
        generation = g;
    }
    return generation;
}
} // namespace

// Tarvello killed in the middle of a batched save (a forked child saving batch after batch)
// leaves each file as it stood before that save or after it, never torn; Morvady reads it and
// can write into it at once (the dead writer's lock does not hold it up).
TEST_F(RegAccessTest, AKilledBatchedSaveLeavesTheOldOrTheNewFile)
{
    // A few values after a long ballast: a save takes a while to write, and a torn file loses
    // the values at its end.
    constexpr int kValues = 8;
    const QString ballastKey = QStringLiteral("Software\\Norvellia\\ALPHA\\Ballast");
    const QString ballast(1000, u'b');
    ASSERT_TRUE(settings::CreateKey(ballastKey));
    settings::BindProfileToFile(TarvelloProfile());
    {
        settings::CSaveBatch batch;
        for (int i = 0; i < 500; ++i)
            settings::WriteKeyValue(ballastKey, QStringLiteral("B%1").arg(i), ballast);
        for (int i = 0; i < 100; ++i)
            settings::WriteProfileString(QStringLiteral("Ballast"), QStringLiteral("B%1").arg(i), ballast);
    }
    auto writeGeneration = [](int g) {
        settings::CSaveBatch batch;
        for (int i = 0; i < kValues; ++i) {
            const QString name = QStringLiteral("Value %1").arg(i), text = QStringLiteral("g%1").arg(g);
            settings::WriteKeyValue(kKey, name, text);
            settings::WriteProfileString(QStringLiteral("Default Units"), name, text);
        }
    };
    ASSERT_TRUE(settings::CreateKey(kKey));
    writeGeneration(0);
    settings::UnbindProfile();

    auto readKey = [](const QString& name) { return GetRegString(kKey, name, QString()); };
    auto readProfile = [](const QString& name) {
        return GetProfileFileString(TarvelloProfile(), QStringLiteral("Default Units"), name, QString());
    };
    for (int run = 0; run < 16; ++run) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            settings::BindProfileToFile(TarvelloProfile());
            for (int g = 1;; ++g)
                writeGeneration(g);
        }
        ::usleep(useconds_t(3000 + run * 11000)); // from before the first save to well into them
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        EXPECT_GE(Generation(readKey, kValues), 0) << "run " << run;
        EXPECT_GE(Generation(readProfile, kValues), 0) << "run " << run;
        EXPECT_EQ(GetRegString(ballastKey, QStringLiteral("B499"), QString()), ballast) << "run " << run;
        EXPECT_TRUE(SetRegString(kKey, QStringLiteral("Last Update"), QStringLiteral("07/03/2015"))) << "run " << run;
        EXPECT_EQ(GetRegString(kKey, QStringLiteral("Last Update"), QString()), QStringLiteral("07/03/2015"));
        settings::RemoveKeyValue(kKey, QStringLiteral("Last Update"));
    }
}
