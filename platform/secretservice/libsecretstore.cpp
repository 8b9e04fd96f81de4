// libsecret first: its GLib headers use names that Qt's keywords would replace.
#include <libsecret/secret.h>

#include "platform/secretservice/libsecretstore.h"

namespace platform {
namespace {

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
bool Failed(GError* error)
{
    if (!error)
        return false;
    g_error_free(error);
    return true;
}

} // namespace

std::optional<QString> CLibSecretStore::Lookup(const SecretKey& key)
{
    const Attributes a(key);
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "market", a.market.constData(),
                                                "application", a.application.constData(), "value",
                                                a.value.constData(), nullptr);
    if (Failed(error) || !secret)
        return std::nullopt;
    QString text = QString::fromUtf8(secret);
    secret_password_free(secret);
    return text;
}

bool CLibSecretStore::Store(const SecretKey& key, const QString& secret)
{
    const Attributes a(key);
    const QByteArray label = QStringLiteral("%1 %2: %3").arg(key.application, key.marketKey, key.valueName).toUtf8();
    QByteArray bytes = secret.toUtf8();
    GError* error = nullptr;
    const gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                   bytes.constData(), nullptr, &error, "market",
                                                   a.market.constData(), "application", a.application.constData(),
                                                   "value", a.value.constData(), nullptr);
    bytes.fill('\0');
    return !Failed(error) && ok;
}

bool CLibSecretStore::Remove(const SecretKey& key)
{
    const Attributes a(key);
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "market", a.market.constData(), "application",
                               a.application.constData(), "value", a.value.constData(), nullptr);
    return !Failed(error);
}

} // namespace platform
