/*
 * Writes and reads one protected value through a settings file in a temporary folder and a secret
 * store held in memory. The settings value decides where a read looks: the marker leads to the
 * store, other text is returned as it stands.
 */
#include "platform/secretstore.h"
#include "platform/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kKey = QStringLiteral("Software\\Norvellia\\ALPHA\\Tarvello\\Morvady");
const QString kValue = QStringLiteral("HTTP Server Password");
const platform::SecretKey kSecret{QStringLiteral("ALPHA"), QStringLiteral("Tarvello"), kValue};
} // namespace

// The settings hold the marker, the store the secret; a password in the clear reads as it is.
TEST(SecretStoreTest, ProtectedValuesKeepSecretsOutOfTheSettings)
{
    QTemporaryDir dir;
    const QString old = settings::FilePath();
    settings::SetFilePath(dir.filePath(QStringLiteral("registry.ini")));
    platform::CMemorySecretStore store;
    platform::SetSecretStore(&store);

    // The write does not create the settings key itself, so it fails until CreateKey has run.
    EXPECT_FALSE(platform::WriteProtectedValue(kKey, kValue, kSecret, QStringLiteral("pw"))); // no key
    ASSERT_TRUE(settings::CreateKey(kKey));
    EXPECT_EQ(platform::ReadProtectedValue(kKey, kValue, kSecret), QString());
    ASSERT_TRUE(platform::WriteProtectedValue(kKey, kValue, kSecret, QStringLiteral("top s3cret")));
    EXPECT_EQ(settings::ReadKeyValue(kKey, kValue), platform::kSecretMarker.toString());
    EXPECT_EQ(platform::ReadProtectedValue(kKey, kValue, kSecret), QStringLiteral("top s3cret"));
    // The file's raw bytes are searched, since a read through the settings would show only this
    // one value.
    QFile f(settings::FilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("s3cret"));

    // The store still holds the earlier password here, so this shows that clear text in the
    // settings wins over it.
    ASSERT_TRUE(settings::WriteKeyValue(kKey, kValue, QStringLiteral("in the clear")));
    EXPECT_EQ(platform::ReadProtectedValue(kKey, kValue, kSecret), QStringLiteral("in the clear"));

    // Writing an empty value also removes the secret from the store.
    ASSERT_TRUE(platform::WriteProtectedValue(kKey, kValue, kSecret, QString()));
    EXPECT_FALSE(store.Lookup(kSecret).has_value());
    EXPECT_EQ(platform::ReadProtectedValue(kKey, kValue, kSecret), QString());

    platform::SetSecretStore(nullptr);
    settings::SetFilePath(old);
}
