/*
 * Checks a table's bytes against a detached signature through a libsodium loaded on demand, and
 * reads, builds and strips the header line that opens signed bytes. The two halves are
 * independent: parsing a header checks no signature, so a header's fields prove nothing until the
 * same bytes, header included, have passed VerifyTableSignature. Stripping relies on the parser,
 * so both agree on what counts as a header.
 */
#include "core/tablesignature.h"

#include "core/filetable.h"
#include "core/paths.h"
#include "platform/lazylib.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

static_assert(kTablePublicKeySize == crypto_sign_PUBLICKEYBYTES);
static_assert(kTableSignatureSize == crypto_sign_BYTES);

namespace {
// libsodium, loaded when a table is first checked rather than with the program (platform/lazylib.h).
struct SSodiumApi {
    decltype(&crypto_sign_verify_detached) verify_detached;
};

// Both symbols are asked for before Missing() is read, and sodium_init runs only when neither is
// missing. It returns 1 when the library was already initialised, so only a negative result is a
// failure.
bool FillSodium(platform::CLazySymbols& take, SSodiumApi& api)
{
    decltype(&sodium_init) init = nullptr;
    take(init, "sodium_init");
    take(api.verify_detached, "crypto_sign_verify_detached");
    return !take.Missing() && init() >= 0;
}

const SSodiumApi* SodiumApi()
{
    static platform::CLazyApi<SSodiumApi> api("sodium", 23, "Table signatures cannot be checked", FillSodium);
    return api.Get();
}
} // namespace

bool VerifyTableSignature(const QByteArray& table, const QByteArray& signature, const QByteArray& publicKey)
{
    // libsodium takes no length for the signature or the key and reads 64 and 32 bytes from the
    // pointers, so the sizes must be settled before the call.
    if (signature.size() != kTableSignatureSize || publicKey.size() != kTablePublicKeySize)
        return false;
    // A signature that cannot be checked is no signature: the table is refused.
    const SSodiumApi* sodium = SodiumApi();
    if (!sodium)
        return false;
    return sodium->verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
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

namespace {
constexpr char kHeaderTag[] = "//morvady-table";
} // namespace

bool ReadTableHeader(QByteArrayView tableBytes, STableHeader& header)
{
    qsizetype pos = 0;
    QString line;
    if (!CFileTable::ReadLine(tableBytes, pos, line))
        return false;
    const QStringList fields = line.split(u';');
    // A semicolon inside the kind or market would give a sixth field and the line would be
    // refused.
    if (fields.size() != 5 || fields[0] != QLatin1String(kHeaderTag))
        return false;
    bool numeric = false;
    const qint64 serial = fields[3].toLongLong(&numeric);
    const QDate date = QDate::fromString(fields[4], Qt::ISODate);
    if (fields[1].isEmpty() || fields[2].isEmpty() || !numeric || serial < 1 || !date.isValid())
        return false;
    // Filled only after every check, so a refused line leaves the caller's header as it was.
    header = {fields[1].toLower(), fields[2], serial, date};
    return true;
}

QByteArray TableHeaderLine(const STableHeader& header)
{
    const QString line = QLatin1String(kHeaderTag) + u';' + header.strKind.toLower() + u';' + header.strMarket + u';'
                         + QString::number(header.nSerial) + u';' + header.date.toString(Qt::ISODate)
                         + QStringLiteral("\r\n");
    QByteArray bytes;
    // Low byte first whatever the host's byte order: 'm' (0x006D) becomes 6D 00.
    for (const QChar c : line) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray StripTableHeader(QByteArrayView tableBytes)
{
    STableHeader header;
    if (!ReadTableHeader(tableBytes, header))
        return tableBytes.toByteArray();
    // The header was only a test; the line is read again to move pos past it.
    qsizetype pos = 0;
    QString line;
    CFileTable::ReadLine(tableBytes, pos, line);
    return tableBytes.sliced(pos).toByteArray();
}

QString TableKindOf(const QString& tablePath)
{
    QString name = tablePath;
    // QFileInfo splits at backslashes only on Windows; with slashes, "kit\SFT-QOR.TXT" gives
    // "sft-qor.txt" everywhere.
    name.replace(u'\\', u'/');
    return QFileInfo(name).fileName().toLower();
}
