#include "core/tablesignature.h"

#include "core/paths.h"

#include <QFile>

#include <sodium.h>

static_assert(kTablePublicKeySize == crypto_sign_PUBLICKEYBYTES);
static_assert(kTableSignatureSize == crypto_sign_BYTES);

bool VerifyTableSignature(const QByteArray& table, const QByteArray& signature, const QByteArray& publicKey)
{
    if (signature.size() != kTableSignatureSize || publicKey.size() != kTablePublicKeySize)
        return false;
    if (sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(table.constData()),
                                       static_cast<unsigned long long>(table.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData()))
           == 0;
}

QByteArray ReadTablePublicKey(const QString& installFolder)
{
    QFile file(FindPathNoCase(installFolder, QLatin1String(kTablePublicKeyName)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte more than a key, so that a longer file is seen and refused.
    QByteArray key = file.read(kTablePublicKeySize + 1);
    return key.size() == kTablePublicKeySize ? key : QByteArray();
}
