#pragma once
// Passwords of the user, kept by the desktop's secret store and never in a settings file. A
// secret is filed under (market key, application, value name): the settings value of that name
// then holds only the marker kSecretMarker, which says "ask the store". Any other text in such a
// value is a password stored in the clear by an older writer and is taken unchanged. Nothing
// here logs or shows a secret.
//
// The store in force is an in-memory one until a program installs the desktop's (see
// platform/secretservice/); tests keep the in-memory one.

#include <QHash>
#include <QString>
#include <optional>

namespace platform {

struct SecretKey {
    QString marketKey;
    QString application;
    QString valueName;
    bool operator==(const SecretKey&) const = default;
};

class CSecretStore {
public:
    virtual ~CSecretStore() = default;
    // The secret, nullopt when none is stored or the store cannot be reached.
    virtual std::optional<QString> Lookup(const SecretKey& key) = 0;
    // True when the secret is stored (replacing an earlier one).
    virtual bool Store(const SecretKey& key, const QString& secret) = 0;
    // True when no secret is stored under the key afterwards.
    virtual bool Remove(const SecretKey& key) = 0;
};

// Secrets for the life of the process.
class CMemorySecretStore : public CSecretStore {
public:
    std::optional<QString> Lookup(const SecretKey& key) override;
    bool Store(const SecretKey& key, const QString& secret) override;
    bool Remove(const SecretKey& key) override;

private:
    QHash<QString, QString> m_Secrets;
};

// The installed store (an in-memory one until a program installs another); never null.
CSecretStore& SecretStore();
// Installs a store; null restores the in-memory one. Not owned.
void SetSecretStore(CSecretStore* store);

// The text a password value of the settings holds when its secret is in the store.
inline constexpr QStringView kSecretMarker = u"<secret store>";

// The password of a settings value: from the store when the value holds the marker (empty when
// the store has none), the value itself when it holds a password in the clear, empty when the
// value or its key is missing.
QString ReadProtectedValue(const QString& keyPath, const QString& valueName, const SecretKey& key);
// Stores the secret and puts the marker into the value of an existing key (an empty secret
// removes the stored one and empties the value). False when either step failed; a secret is
// never written to the settings.
bool WriteProtectedValue(const QString& keyPath, const QString& valueName, const SecretKey& key, const QString& secret);

} // namespace platform
