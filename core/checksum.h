#pragma once
// Checksums of file contents: the CRC-32 that file tables and update sources carry, and the
// SHA-256 that a file must match before it is installed or run. A CRC-32 only catches damage
// (whoever changes a file can keep its CRC); the SHA-256 is what stops a deliberate change.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Builds the CRC-32 tables (reflected polynomial 0x04C11DB7); done once, safe from any thread.
// The CRC functions call it themselves.
void InitCrc32Table();
// The standard CRC-32 of the bytes (start all ones, final complement): "123456789" gives
// 0xCBF43926; 0 for no bytes.
quint32 CalcCrc32(QByteArrayView bytes);
// The CRC-32 of the whole file read as raw bytes, in blocks; 0 when the file cannot be opened or
// read, or is empty.
quint32 CalcFileCrc32(const QString& path);
// The CRC-16 with reflected polynomial 0xA001 and no final complement, continued from crc (start
// 0xFFFF): "123456789" gives 0x4B37. The newer instrument checks it on the files it is sent.
quint16 CalcCrc16Modbus(QByteArrayView bytes, quint16 crc = 0xFFFF);
// The SHA-256 of the whole file, 32 bytes; empty when the file cannot be opened or read.
QByteArray CalcFileSha256(const QString& path);
