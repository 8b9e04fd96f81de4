// morvady-sign: makes the key pair of an update source and signs its file tables.
//
//   morvady-sign keygen FOLDER       writes FOLDER/morvady.key (secret, owner-only) and
//                                    FOLDER/morvady.pub (to install beside each program);
//                                    refuses to replace either
//   morvady-sign sign KEY TABLE...   writes TABLE.sig beside each table; a table that the
//                                    updater would refuse is not signed
//
// The secret key never leaves its file: it is neither printed nor copied elsewhere.

#include "core/filetable.h"
#include "core/tablesignature.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <sodium.h>

#include <cstdio>

namespace {

constexpr char kSecretKeyName[] = "morvady.key";

int Fail(const QString& message)
{
    std::fprintf(stderr, "morvady-sign: %s\n", qPrintable(message));
    return 1;
}

// A new file only (never over an existing one), readable by whom the permissions say.
bool WriteNewFile(const QString& path, const unsigned char* data, qsizetype size, QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions))
        return false;
    const bool ok = file.write(reinterpret_cast<const char*>(data), size) == size && file.flush();
    file.close();
    if (!ok)
        file.remove();
    return ok;
}

int MakeKeyPair(const QString& folder)
{
    const QString secretPath = QDir(folder).filePath(QLatin1String(kSecretKeyName));
    const QString publicPath = QDir(folder).filePath(QLatin1String(kTablePublicKeyName));
    if (QFile::exists(secretPath) || QFile::exists(publicPath))
        return Fail(QStringLiteral("%1 already holds a key; it is left as it is").arg(folder));
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    const bool secretWritten = WriteNewFile(secretPath, sk, sizeof sk, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    sodium_memzero(sk, sizeof sk);
    if (!secretWritten)
        return Fail(QStringLiteral("cannot write %1").arg(secretPath));
    if (!WriteNewFile(publicPath, pk, sizeof pk,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        QFile::remove(secretPath);
        return Fail(QStringLiteral("cannot write %1").arg(publicPath));
    }
    std::printf("%s\n%s\n", qPrintable(secretPath), qPrintable(publicPath));
    return 0;
}

bool ReadFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

int SignTables(const QString& keyPath, const QStringList& tables)
{
    QByteArray key;
    if (!ReadFile(keyPath, key) || key.size() != crypto_sign_SECRETKEYBYTES)
        return Fail(QStringLiteral("%1 is not a secret key made by keygen").arg(keyPath));
    int result = 0;
    for (const QString& path : tables) {
        QByteArray table;
        CFileTable check;
        if (!ReadFile(path, table)) {
            result = Fail(QStringLiteral("cannot read %1").arg(path));
            continue;
        }
        if (!check.LoadData(table, path)) {
            result = Fail(QStringLiteral("%1 is not a valid file table; it is not signed").arg(path));
            continue;
        }
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(table.constData()),
                             static_cast<unsigned long long>(table.size()),
                             reinterpret_cast<const unsigned char*>(key.constData()));
        // Written beside and renamed over, so a failure keeps the previous signature.
        QSaveFile out(TableSignaturePath(path));
        if (!out.open(QIODevice::WriteOnly) || out.write(reinterpret_cast<const char*>(sig), sizeof sig) != qint64(sizeof sig)
            || !out.commit()) {
            result = Fail(QStringLiteral("cannot write %1").arg(TableSignaturePath(path)));
            continue;
        }
        std::printf("%s\n", qPrintable(TableSignaturePath(path)));
    }
    sodium_memzero(key.data(), size_t(key.size()));
    return result;
}

int Usage()
{
    std::fprintf(stderr, "usage: morvady-sign keygen FOLDER\n"
                         "       morvady-sign sign SECRET-KEY TABLE...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (sodium_init() < 0)
        return Fail(QStringLiteral("the signature library cannot start"));
    if (args.size() == 2 && args[0] == QLatin1String("keygen"))
        return MakeKeyPair(args[1]);
    if (args.size() >= 3 && args[0] == QLatin1String("sign"))
        return SignTables(args[1], args.mid(2));
    return Usage();
}
