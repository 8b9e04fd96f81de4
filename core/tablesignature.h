#pragma once
// What makes a fetched file table trustworthy: a detached Ed25519 signature (64 bytes) of the
// table file's exact bytes, in the table's name followed by ".sig", checked with the public key
// "morvady.pub" (32 bytes) of the installation. The project ships no key: whoever runs an update
// server or prepares a kit installs its own, so an installation without one refuses every table.
//
// The signed bytes begin with a header line, a comment to the table reader, so that a signed
// table says what it is: "//morvady-table;<kind>;<market key>;<serial>;<YYYY-MM-DD>", in the
// table's UTF-16LE and ended by CR LF. The kind is the source table's file name ("sft-qor.txt",
// "sft-vantrix.txt", "sft-doc.txt"); the serial, 1 and up, grows with every table of that kind
// and market that is signed, and the date is the day it was signed. So an older table, or one
// of another market or kind, cannot stand in for the current one.

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

inline constexpr char kTableSignatureSuffix[] = ".sig";
inline constexpr char kTablePublicKeyName[] = "morvady.pub";
inline constexpr qsizetype kTablePublicKeySize = 32;
inline constexpr qsizetype kTableSignatureSize = 64;
// The longest table file that is fetched or read: far above any real table (a line is at most
// 1023 UTF-16 characters, and tables list some thousand files), far below what fills a disk.
inline constexpr qsizetype kMaxTableFileSize = qsizetype(4) << 20;

// True only when the signature is one of the table's bytes by the key's owner. A key or a
// signature of another length (an empty one included) gives false, and so does a signature
// that cannot be checked because libsodium is missing.
bool VerifyTableSignature(const QByteArray& table, const QByteArray& signature, const QByteArray& publicKey);
// The public key of the installation in that folder ("morvady.pub", name matched without regard
// to case); empty when it is missing, unreadable or not exactly 32 bytes long.
QByteArray ReadTablePublicKey(const QString& installFolder);
// The signature file of a table file.
inline QString TableSignaturePath(const QString& tablePath) { return tablePath + QLatin1String(kTableSignatureSuffix); }

struct STableHeader {
    QString strKind;   // the source table's file name, lower case
    QString strMarket; // the market key
    qint64 nSerial = 0;
    QDate date;
};

// The header of a table file's bytes (its first line, after a byte-order mark). False when the
// first line is no header or a field is missing or malformed (a serial below 1 included).
bool ReadTableHeader(QByteArrayView tableBytes, STableHeader& header);
// The header's line in the table's encoding, CR LF included.
QByteArray TableHeaderLine(const STableHeader& header);
// The bytes after a header line (with a byte-order mark before it); the bytes unchanged when
// they begin with none.
QByteArray StripTableHeader(QByteArrayView tableBytes);
// The kind a table of that path is: its file name in lower case ("sft-qor.txt").
QString TableKindOf(const QString& tablePath);
