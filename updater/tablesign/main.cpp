// morvady-sign: makes the key pair of an update source and signs its file tables.
//
//   morvady-sign keygen FOLDER       writes FOLDER/morvady.key (secret, owner-only; the folder
//                                    made owner-only when missing) and
//                                    FOLDER/morvady.pub (to install beside each program);
//                                    refuses to replace either
//   morvady-sign sign KEY MARKET TABLE...
//                                    puts the header line (kind = the table's file name,
//                                    the market key, the serial one above the table's own
//                                    header or 1 when it has none, today's date) at the head
//                                    of each table and writes TABLE.sig beside it; a table
//                                    that the updater would refuse is left as it is
//
// The secret key never leaves its file: it is neither printed nor copied elsewhere.

#include "core/filetable.h"
#include "core/tablesignature.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // A new folder for the keys is the owner's alone.
    if (!QFileInfo(folder).isDir()
        && (!QDir().mkpath(folder) || !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)))
        return Fail(QStringLiteral("cannot make the folder %1").arg(folder));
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

int SignTables(const QString& keyPath, const QString& market, const QStringList& tables)
{
    if (market.isEmpty() || market.contains(u';') || market.size() > 10)
        return Fail(QStringLiteral("%1 is not a market key").arg(market));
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
        // The serial goes on from the table's own header: sign the published table again.
        STableHeader header;
        const qint64 previous = ReadTableHeader(table, header) ? header.nSerial : 0;
        header = {TableKindOf(path), market, previous + 1, QDate::currentDate()};
        // The byte-order mark opens the file; the header is the first line after it.
        const QByteArray bom("\xFF\xFE", 2);
        QByteArray body = table.startsWith(bom) ? table.sliced(bom.size()) : table;
        body = StripTableHeader(body);
        if (body.startsWith(bom))
            body.remove(0, bom.size());
        table = bom + TableHeaderLine(header) + body;
        if (table.size() > kMaxTableFileSize || !check.LoadData(table, path)) {
            result = Fail(QStringLiteral("%1 is not a valid file table; it is not signed").arg(path));
            continue;
        }
        // The table with its header, then its signature, each written beside and renamed over.
        QSaveFile tableOut(path);
        if (!tableOut.open(QIODevice::WriteOnly) || tableOut.write(table) != table.size() || !tableOut.commit()) {
            result = Fail(QStringLiteral("cannot write %1").arg(path));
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
        std::printf("%s serial %lld\n", qPrintable(TableSignaturePath(path)), header.nSerial);
    }
    sodium_memzero(key.data(), size_t(key.size()));
    return result;
}

int Usage()
{
    std::fprintf(stderr, "usage: morvady-sign keygen FOLDER\n"
                         "       morvady-sign sign SECRET-KEY MARKET TABLE...\n");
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
    if (args.size() >= 4 && args[0] == QLatin1String("sign"))
        return SignTables(args[1], args[2], args.mid(3));
    return Usage();
}
