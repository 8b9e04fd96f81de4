// libsecret first: its GLib headers use names that Qt's keywords would replace.
#include <libsecret/secret.h>

#include "platform/secretservice/libsecretstore.h"

#include "platform/lazylib.h"

namespace platform {
namespace {

// libsecret, and with it GIO, GObject and libgcrypt, loaded at the first password use rather than
// with the program. The variadic functions are called through pointers of their own type.
struct SSecretApi {
    decltype(&secret_password_lookup_sync) lookup_sync;
    decltype(&secret_password_store_sync) store_sync;
    decltype(&secret_password_clear_sync) clear_sync;
    decltype(&secret_password_free) password_free;
    decltype(&g_error_free) error_free; // GLib's, found through libsecret's own dependencies
};

bool FillSecret(CLazySymbols& take, SSecretApi& api)
{
    take(api.lookup_sync, "secret_password_lookup_sync");
    take(api.store_sync, "secret_password_store_sync");
    take(api.clear_sync, "secret_password_clear_sync");
    take(api.password_free, "secret_password_free");
    take(api.error_free, "g_error_free");
    return !take.Missing();
}

const SSecretApi* SecretApi()
{
    static CLazyApi<SSecretApi> api("secret-1", 0, "The desktop's secret store cannot be used", FillSecret);
    return api.Get();
}

const SecretSchema* Schema()
{
    static const SecretSchema schema = {
        "org.norvellia.Password",
        SECRET_SCHEMA_NONE,
        {
            {"market", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"value", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

struct Attributes {
    explicit Attributes(const SecretKey& key)
        : market(key.marketKey.toUtf8()), application(key.application.toUtf8()), value(key.valueName.toUtf8())
    {
    }
    QByteArray market, application, value;
};

// The error's text names only the failure, never the secret; it is dropped.
bool Failed(const SSecretApi& api, GError* error)
{
    if (!error)
        return false;
    api.error_free(error);
    return true;
}

} // namespace

std::optional<QString> CLibSecretStore::Lookup(const SecretKey& key)
{
    // Without the library the store is as one that cannot be reached.
    const SSecretApi* api = SecretApi();
    if (!api)
        return std::nullopt;
    const Attributes a(key);
    GError* error = nullptr;
    gchar* secret = api->lookup_sync(Schema(), nullptr, &error, "market", a.market.constData(), "application",
                                     a.application.constData(), "value", a.value.constData(), nullptr);
    if (Failed(*api, error) || !secret)
        return std::nullopt;
    QString text = QString::fromUtf8(secret);
    api->password_free(secret);
    return text;
}

bool CLibSecretStore::Store(const SecretKey& key, const QString& secret)
{
    const SSecretApi* api = SecretApi();
    if (!api)
        return false;
    const Attributes a(key);
    const QByteArray label = QStringLiteral("%1 %2: %3").arg(key.application, key.marketKey, key.valueName).toUtf8();
    QByteArray bytes = secret.toUtf8();
    GError* error = nullptr;
    const gboolean ok = api->store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.constData(), bytes.constData(),
                                        nullptr, &error, "market", a.market.constData(), "application",
                                        a.application.constData(), "value", a.value.constData(), nullptr);
    bytes.fill('\0');
    return !Failed(*api, error) && ok;
}

bool CLibSecretStore::Remove(const SecretKey& key)
{
    const SSecretApi* api = SecretApi();
    if (!api)
        return false;
    const Attributes a(key);
    GError* error = nullptr;
    api->clear_sync(Schema(), nullptr, &error, "market", a.market.constData(), "application",
                    a.application.constData(), "value", a.value.constData(), nullptr);
    return !Failed(*api, error);
}

} // namespace platform
