/*
 * Exercises the libsecret store first directly, then through the protected settings values, and
 * last with its library redirected to a name that does not exist. The calls reach a real keyring,
 * so the first test removes both entries it stores and a new run again starts without them.
 */
#include "platform/lazylib.h"
#include "platform/secretservice/libsecretstore.h"
#include "platform/settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Against the Secret Service of the session (a private bus with an unlocked keyring).
TEST(LibSecretStoreTest, StoresLooksUpAndRemoves)
{
    platform::CLibSecretStore store;
    const platform::SecretKey key{QStringLiteral("ALPHA"), QStringLiteral("Tarvello"), QStringLiteral("HTTP Server Password")};
    // Differs from the first key in its first field only, so the lookups near the end show that
    // removing ALPHA leaves BETA.
    const platform::SecretKey other{QStringLiteral("BETA"), QStringLiteral("Tarvello"), QStringLiteral("HTTP Server Password")};
    EXPECT_FALSE(store.Lookup(key).has_value());
    ASSERT_TRUE(store.Store(key, QStringLiteral("s3cret ü")));
    ASSERT_TRUE(store.Store(other, QStringLiteral("beta")));
    EXPECT_EQ(store.Lookup(key), QStringLiteral("s3cret ü"));
    // A second Store under the same key replaces the value.
    ASSERT_TRUE(store.Store(key, QStringLiteral("changed")));
    EXPECT_EQ(store.Lookup(key), QStringLiteral("changed"));

    // Through the settings value, as Morvady reads it.
    QTemporaryDir dir;
    settings::SetFilePath(dir.filePath(QStringLiteral("registry.ini")));
    const QString settingsKey = QStringLiteral("Software\\Norvellia\\ALPHA\\Tarvello\\Morvady");
    ASSERT_TRUE(settings::CreateKey(settingsKey));
    platform::SetSecretStore(&store);
    ASSERT_TRUE(platform::WriteProtectedValue(settingsKey, key.valueName, key, QStringLiteral("via settings")));
    EXPECT_EQ(platform::ReadProtectedValue(settingsKey, key.valueName, key), QStringLiteral("via settings"));
    // The store is a local of this test, so the settings layer must let go of its address here.
    platform::SetSecretStore(nullptr);

    EXPECT_TRUE(store.Remove(key));
    EXPECT_FALSE(store.Lookup(key).has_value());
    EXPECT_EQ(store.Lookup(other), QStringLiteral("beta"));
    EXPECT_TRUE(store.Remove(other));
}

// Without libsecret the store answers as one that cannot be reached, and keeps nothing.
TEST(LibSecretStoreTest, WithoutTheLibraryTheStoreIsUnavailable)
{
    platform::CLibSecretStore store;
    const platform::SecretKey key{QStringLiteral("ALPHA"), QStringLiteral("Tarvello"), QStringLiteral("Missing Library")};
    {
        const platform::CLazyLibraryRedirect missing("secret-1", QStringLiteral("tarvello-no-such-library"));
        EXPECT_FALSE(store.Store(key, QStringLiteral("lost")));
        EXPECT_FALSE(store.Lookup(key).has_value());
        EXPECT_FALSE(store.Remove(key));
    }
    // The redirect ended with the block; the value refused inside it must not turn up now.
    EXPECT_FALSE(store.Lookup(key).has_value());
}
