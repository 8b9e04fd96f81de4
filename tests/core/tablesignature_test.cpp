/*
 * Checks how signed table files are accepted, from the bare signature check up to loading a file
 * and, where the build names a signer program, making keys and signing with it. A fresh libsodium
 * key pair signs the exact bytes of a table, and LoadSigned takes the records only if signature,
 * size, header kind and market all hold. A refused file must leave the earlier records alone,
 * which the tests see by a marker record added before each attempt to load.
 */
#include "core/filetable.h"
#include "core/tablesignature.h"
#include "platform/lazylib.h"
#include "test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

// Each instance makes a new random key pair. The arrays get their full size first, because
// libsodium writes through the raw pointers without knowing how long the buffers are.
struct SKeyPair {
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');
    SKeyPair()
    {
        // sodium_init returns 0 the first time and 1 when the library is already set up, so a
        // second pair in the same process passes as well; only -1 is a failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }
    QByteArray Sign(const QByteArray& bytes) const
    {
        QByteArray sig(crypto_sign_BYTES, '\0');
        // The null argument is the place for the signature's length, which is not needed: a
        // detached signature fills crypto_sign_BYTES.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return sig;
    }
};

// Changes a single bit in a copy, so the caller's bytes stay as they were. The position must lie
// inside the array.
QByteArray Flipped(QByteArray bytes, qsizetype at)
{
    bytes[at] = char(bytes[at] ^ 0x01);
    return bytes;
}

const QString kKind = QStringLiteral("sft-tarvello.txt");

// A table of one record, with a header of the kind and market (none when the market is null).
QByteArray TableBytes(const QString& market = QStringLiteral("XX"), const QString& kind = kKind, qint64 serial = 1)
{
    // The test is for a null market, not an empty one: QString() leaves the header out, while an
    // empty text would still get a header line.
    const QByteArray header = market.isNull() ? QByteArray() : TableHeaderLine({kind, market, serial, QDate(2026, 5, 4)});
    return header + Utf16File(QStringLiteral("tarvello.exe;tarvello.exe;4.4.3.0;1234;4.0.0;17/03/2015-14:05:00;99.99.99;0A1B2C3D\n"));
}

TEST(TableSignature, VerifiesOnlyTheSignedBytesWithTheKey)
{
    const SKeyPair key, other;
    const QByteArray table = TableBytes();
    const QByteArray sig = key.Sign(table);
    EXPECT_TRUE(VerifyTableSignature(table, sig, key.publicKey));

    for (qsizetype at : {qsizetype(0), table.size() / 2, table.size() - 1})
        EXPECT_FALSE(VerifyTableSignature(Flipped(table, at), sig, key.publicKey)) << "table byte " << at;
    for (qsizetype at : {qsizetype(0), sig.size() - 1})
        EXPECT_FALSE(VerifyTableSignature(table, Flipped(sig, at), key.publicKey)) << "signature byte " << at;
    EXPECT_FALSE(VerifyTableSignature(table, sig, other.publicKey));
    // The signature covers the length too: two zero bytes at the end, a single UTF-16 unit, are
    // enough to break it.
    EXPECT_FALSE(VerifyTableSignature(table + QByteArray(2, '\0'), sig, key.publicKey));
    EXPECT_FALSE(VerifyTableSignature(table, QByteArray(), key.publicKey));
    // libsodium takes signature and key as bare pointers and reads 64 and 32 bytes from them, so a
    // wrong size has to be refused by its length, one byte too many as well as one too few.
    EXPECT_FALSE(VerifyTableSignature(table, sig + 'x', key.publicKey));
    EXPECT_FALSE(VerifyTableSignature(table, sig, QByteArray()));
    EXPECT_FALSE(VerifyTableSignature(table, sig, key.publicKey.left(31)));
}

TEST(TableSignature, InstallationKeyIsExactly32Bytes)
{
    QTemporaryDir dir;
    EXPECT_TRUE(ReadTablePublicKey(dir.path()).isEmpty()); // no key: every table is refused
    const QByteArray key(32, 'k');
    for (const QByteArray& content : {key.left(31), key + 'k', QByteArray()}) {
        ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("morvady.pub")), content));
        EXPECT_TRUE(ReadTablePublicKey(dir.path()).isEmpty()) << content.size();
    }
    // The file with the lower-case name has to go first, so that only the differently cased one
    // can supply the key. Finding it shows that the name is matched without regard to case.
    QFile::remove(dir.filePath(QStringLiteral("morvady.pub")));
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("Morvady.PUB")), key));
    EXPECT_EQ(ReadTablePublicKey(dir.path()), key);
}

TEST(TableSignature, LoadSignedRefusesAnUnverifiedTableAndKeepsTheOld)
{
    QTemporaryDir dir;
    const SKeyPair key, other;
    const QString path = dir.filePath(QStringLiteral("sft-tarvello.txt"));
    const QByteArray table = TableBytes();
    ASSERT_TRUE(WriteTestFile(path, table));

    CFileTable loaded;
    // This record marks the old content: after each refusal it must still be the only one, so a
    // load that empties or fills the table before it has checked the file shows up.
    loaded.AddRecord({QStringLiteral("old"), QStringLiteral("old")});
    struct Case {
        const char* name;
        QByteArray tableBytes;
        QByteArray sig; // null: no signature file
        QByteArray publicKey;
    };
    // These tables are signed properly with the right key further down, so a refusal can come only
    // from the header or the size and not from the signature.
    const QByteArray headless = TableBytes(QString());
    const QByteArray foreign = TableBytes(QStringLiteral("YY"));
    const QByteArray otherKind = TableBytes(QStringLiteral("XX"), QStringLiteral("sft-vantrix.txt"));
    // One repeated piece is a byte-order mark, 1023 slashes, CR and LF: 1026 units or 2052 bytes.
    // Times 2100 that makes 4,309,200 bytes, and the assertion below stops the test if the cap is
    // ever raised past it.
    const QByteArray oversized = table + Utf16File(QString(1023, u'/') + u'\n').repeated(2100);
    ASSERT_GT(oversized.size(), kMaxTableFileSize);
    const Case cases[] = {
        {"no signature file", table, QByteArray(), key.publicKey},
        {"changed table", Flipped(table, 10), key.Sign(table), key.publicKey},
        {"another key", table, key.Sign(table), other.publicKey},
        {"no key", table, key.Sign(table), QByteArray()},
        {"a signature of 65 bytes", table, key.Sign(table) + 'x', key.publicKey},
        {"no header", headless, key.Sign(headless), key.publicKey},
        {"another market", foreign, key.Sign(foreign), key.publicKey},
        {"another kind", otherKind, key.Sign(otherKind), key.publicKey},
        {"a table over the cap", oversized, key.Sign(oversized), key.publicKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteTestFile(path, c.tableBytes));
        // The signature of the case before would otherwise still lie beside the new table, and "no
        // signature file" would not be what is tested.
        QFile::remove(TableSignaturePath(path));
        if (!c.sig.isNull()) {
            ASSERT_TRUE(WriteTestFile(TableSignaturePath(path), c.sig));
        }
        EXPECT_FALSE(loaded.LoadSigned(path, c.publicKey, kKind, QStringLiteral("XX")));
        ASSERT_EQ(loaded.GetCount(), 1);
        // GetFirst returns false when it has found a record, so false is the good answer here and
        // the path can be read after it.
        ASSERT_FALSE(loaded.GetFirst());
        EXPECT_EQ(loaded.GetInstallPath(), QStringLiteral("old"));
    }

    ASSERT_TRUE(WriteTestFile(path, table));
    ASSERT_TRUE(WriteTestFile(TableSignaturePath(path), key.Sign(table)));
    // Kind and market are given in another case than the header has them; both are compared
    // without regard to case.
    ASSERT_TRUE(loaded.LoadSigned(path, key.publicKey, QStringLiteral("SFT-Tarvello.txt"), QStringLiteral("xx")));
    ASSERT_FALSE(loaded.GetFirst());
    EXPECT_EQ(loaded.GetInstallPath(), QStringLiteral("tarvello.exe"));
    EXPECT_EQ(loaded.GetHeader().nSerial, 1);
    EXPECT_EQ(loaded.GetHeader().date, QDate(2026, 5, 4));
}

// A signature that cannot be checked, because the signature library is missing, vouches for
// nothing: the table is refused and the loaded one kept; with the library back it is trusted.
TEST(TableSignature, WithoutTheSignatureLibraryNoTableIsTrusted)
{
    QTemporaryDir dir;
    const SKeyPair key;
    const QString path = dir.filePath(QStringLiteral("sft-tarvello.txt"));
    const QByteArray table = TableBytes();
    ASSERT_TRUE(WriteTestFile(path, table));
    ASSERT_TRUE(WriteTestFile(TableSignaturePath(path), key.Sign(table)));
    CFileTable loaded;
    loaded.AddRecord({QStringLiteral("old"), QStringLiteral("old")});
    {
        // The redirect holds only while this object lives. The end of the block brings the library
        // back, and the same table and signature then pass.
        const platform::CLazyLibraryRedirect missing("sodium", QStringLiteral("tarvello-no-such-library"));
        EXPECT_FALSE(VerifyTableSignature(table, key.Sign(table), key.publicKey));
        EXPECT_FALSE(loaded.LoadSigned(path, key.publicKey, kKind, QStringLiteral("XX")));
        ASSERT_EQ(loaded.GetCount(), 1);
        ASSERT_FALSE(loaded.GetFirst());
        EXPECT_EQ(loaded.GetInstallPath(), QStringLiteral("old"));
    }
    EXPECT_TRUE(VerifyTableSignature(table, key.Sign(table), key.publicKey));
    EXPECT_TRUE(loaded.LoadSigned(path, key.publicKey, kKind, QStringLiteral("XX")));
}

#ifdef TARVELLO_TABLE_SIGNER
QByteArray ReadTestFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the program's exit code, or -1 if it does not start, crashes or runs longer than 30
// seconds. A result of 0 therefore means that it ran to its end and succeeded.
int RunSigner(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(TARVELLO_TABLE_SIGNER), args);
    if (!p.waitForFinished(30000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(TableSigner, MakesAKeyPairAndSignsTablesThatLoad)
{
    QTemporaryDir dir;
    const QString keyFolder = dir.filePath(QStringLiteral("keys"));
    ASSERT_TRUE(QDir().mkpath(keyFolder));
    ASSERT_EQ(RunSigner({QStringLiteral("keygen"), keyFolder}), 0);
    const QString secret = keyFolder + QStringLiteral("/morvady.key");
    // On Unix, Qt reports the rights of the current user's own file twice, as Owner and as User
    // bits. This set is read and write for the owner and nothing for group or others.
    EXPECT_EQ(QFile::permissions(secret), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    const QByteArray publicKey = ReadTablePublicKey(keyFolder);
    ASSERT_EQ(publicKey.size(), 32);

    // A folder that is not there yet is made, for its owner alone.
    const QString fresh = dir.filePath(QStringLiteral("new/keys"));
    ASSERT_EQ(RunSigner({QStringLiteral("keygen"), fresh}), 0);
    EXPECT_EQ(ReadTablePublicKey(fresh).size(), 32);
    EXPECT_EQ(QFile::permissions(fresh) & (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::ExeOther), QFileDevice::Permissions());

    // A second key pair would replace the first: refused, the key stays.
    QFile secretFile(secret);
    ASSERT_TRUE(secretFile.open(QIODevice::ReadOnly));
    const QByteArray secretBytes = secretFile.readAll();
    EXPECT_NE(RunSigner({QStringLiteral("keygen"), keyFolder}), 0);
    EXPECT_EQ(ReadTablePublicKey(keyFolder), publicKey);
    secretFile.seek(0);
    EXPECT_EQ(secretFile.readAll(), secretBytes);

    const QString good = dir.filePath(QStringLiteral("sft-tarvello.txt"));
    const QString bad = dir.filePath(QStringLiteral("sft-broken.txt"));
    ASSERT_TRUE(WriteTestFile(good, TableBytes(QString())));
    ASSERT_TRUE(WriteTestFile(bad, Utf16File(QStringLiteral("a;a;4.4.3;0;4.0.0;01/01/2015\n"))));
    // Each signing writes the header anew, one serial higher, and today's date.
    for (const qint64 serial : {1, 2}) {
        EXPECT_EQ(RunSigner({QStringLiteral("sign"), secret, QStringLiteral("XX"), good}), 0);
        CFileTable table;
        ASSERT_TRUE(table.LoadSigned(good, publicKey, kKind, QStringLiteral("XX")));
        EXPECT_EQ(table.GetCount(), 1);
        EXPECT_EQ(table.GetHeader().nSerial, serial);
        EXPECT_EQ(table.GetHeader().date, QDate::currentDate());
        EXPECT_FALSE(table.LoadSigned(good, publicKey, kKind, QStringLiteral("YY")));
    }
    // The byte-order mark stays the file's first two bytes, the header the first line after it.
    const QByteArray signedBytes = ReadTestFile(good);
    EXPECT_TRUE(signedBytes.startsWith(QByteArray("\xFF\xFE", 2))) << signedBytes.left(8).toHex().constData();
    // The search starts behind the leading mark, so a second one left between the new header and
    // the old text would be found.
    EXPECT_EQ(signedBytes.indexOf(QByteArray("\xFF\xFE", 2), 2), -1) << signedBytes.left(80).toHex().constData();
    STableHeader header;
    EXPECT_TRUE(ReadTableHeader(signedBytes.sliced(2), header));

    // A table the updater would refuse is not signed, nor is one without a market.
    const QByteArray badBytes = ReadTestFile(bad);
    EXPECT_NE(RunSigner({QStringLiteral("sign"), secret, QStringLiteral("XX"), bad}), 0);
    EXPECT_FALSE(QFile::exists(TableSignaturePath(bad)));
    EXPECT_EQ(ReadTestFile(bad), badBytes);
    EXPECT_NE(RunSigner({QStringLiteral("sign"), secret, good}), 0);
    // The public key file in place of the secret one must be refused as well.
    EXPECT_NE(RunSigner({QStringLiteral("sign"), keyFolder + QStringLiteral("/morvady.pub"), QStringLiteral("XX"), good}), 0);
}
#endif

} // namespace
