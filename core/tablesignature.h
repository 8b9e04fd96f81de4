#pragma once
// What makes a fetched file table trustworthy: a detached Ed25519 signature (64 bytes) of the
// table file's exact bytes, in the table's name followed by ".sig", checked with the public key
// "morvady.pub" (32 bytes) of the installation. The project ships no key: whoever runs an update
// server or prepares a kit installs its own, so an installation without one refuses every table.

#include <QByteArray>
#include <QString>

inline constexpr char kTableSignatureSuffix[] = ".sig";
inline constexpr char kTablePublicKeyName[] = "morvady.pub";
inline constexpr qsizetype kTablePublicKeySize = 32;
inline constexpr qsizetype kTableSignatureSize = 64;
// The longest table file that is fetched or read: far above any real table (a line is at most
// 1023 UTF-16 characters, and tables list some thousand files), far below what fills a disk.
inline constexpr qsizetype kMaxTableFileSize = qsizetype(4) << 20;

// True only when the signature is one of the table's bytes by the key's owner. A key or a
// signature of another length (an empty one included) gives false.
bool VerifyTableSignature(const QByteArray& table, const QByteArray& signature, const QByteArray& publicKey);
// The public key of the installation in that folder ("morvady.pub", name matched without regard
// to case); empty when it is missing, unreadable or not exactly 32 bytes long.
QByteArray ReadTablePublicKey(const QString& installFolder);
// The signature file of a table file.
inline QString TableSignaturePath(const QString& tablePath) { return tablePath + QLatin1String(kTableSignatureSuffix); }
