#include "updater/regaccess.h"
#include "updater_support.h"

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
