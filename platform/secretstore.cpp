/*
 * Splits a password between the settings, which hold a marker, and the store in force, which holds
 * the text. ReadProtectedValue looks at the settings first and asks the store only on finding the
 * marker; WriteProtectedValue changes the store first and the settings after it.
 */
#include "platform/secretstore.h"

#include "platform/settings.h"

namespace platform {
namespace {
// The three parts kept apart: none may hold the separator of the others.
QString HashKey(const SecretKey& key)
{
    // Joined without the zeros, "ab" + "c" and "a" + "bc" would both become "abc" and share one
    // secret.
    return key.marketKey + QChar(0) + key.application + QChar(0) + key.valueName;
}

CSecretStore* g_pStore = nullptr;

CSecretStore& MemoryStore()
{
    static CMemorySecretStore s;
    return s;
}
} // namespace

std::optional<QString> CMemorySecretStore::Lookup(const SecretKey& key)
{
    const auto it = m_Secrets.constFind(HashKey(key));
    return it == m_Secrets.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

bool CMemorySecretStore::Store(const SecretKey& key, const QString& secret)
{
    m_Secrets.insert(HashKey(key), secret);
    return true;
}

bool CMemorySecretStore::Remove(const SecretKey& key)
{
    m_Secrets.remove(HashKey(key));
    return true;
}

CSecretStore& SecretStore() { return g_pStore ? *g_pStore : MemoryStore(); }
void SetSecretStore(CSecretStore* store) { g_pStore = store; }

QString ReadProtectedValue(const QString& keyPath, const QString& valueName, const SecretKey& key)
{
    const std::optional<QString> value = settings::ReadKeyValue(keyPath, valueName);
    if (!value)
        return QString();
    if (*value != kSecretMarker)
        return *value;
    return SecretStore().Lookup(key).value_or(QString());
}

bool WriteProtectedValue(const QString& keyPath, const QString& valueName, const SecretKey& key, const QString& secret)
{
    // Checked before the store is touched, so a missing key leaves no secret behind that no value
    // points to.
    if (!settings::KeyExists(keyPath))
        return false;
    if (secret.isEmpty())
        return SecretStore().Remove(key) && settings::WriteKeyValue(keyPath, valueName, QString());
    // The marker is written only after the store took the secret, so a refused secret leaves the
    // old value in place.
    return SecretStore().Store(key, secret) && settings::WriteKeyValue(keyPath, valueName, kSecretMarker.toString());
}

} // namespace platform
