/*
 * Compares the CRC-32 and SHA-256 functions with known results and, for CRC-32, with zlib on
 * random data. Files are written to a temporary folder that is removed when each test ends. The
 * in-memory and file versions must agree whatever the size.
 */
#include "core/checksum.h"
#include "test_support.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

TEST(Crc32, CheckValueEmptyAndMissingFiles)
{
    QTemporaryDir dir;
    const QString check = dir.filePath(QStringLiteral("check.txt"));
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    ASSERT_TRUE(WriteTestFile(check, QByteArrayLiteral("123456789")));
    ASSERT_TRUE(WriteTestFile(empty, QByteArray()));
    InitCrc32Table();
    // This is the published check value of the common CRC-32 for these nine digits.
    EXPECT_EQ(CalcCrc32(QByteArrayLiteral("123456789")), 0xCBF43926u);
    EXPECT_EQ(CalcFileCrc32(check), 0xCBF43926u);
    // Zero is the true checksum of no data and also the answer for a file that can't be read, so
    // the result alone doesn't tell the two apart.
    EXPECT_EQ(CalcFileCrc32(empty), 0u);
    EXPECT_EQ(CalcFileCrc32(dir.filePath(QStringLiteral("missing.txt"))), 0u);
    EXPECT_EQ(CalcFileCrc32(dir.path()), 0u); // a folder is not a file to read
}

TEST(Crc32, AgreesWithZlibOnRandomFiles)
{
    QTemporaryDir dir;
    // The fixed seed yields the same bytes in each run, so a failure can be repeated.
    QRandomGenerator random(19);
    // Sizes around the 8-byte steps and the 1 MiB read blocks.
    for (qsizetype size : {1, 7, 8, 9, 15, 4096, (1 << 20) - 1, 1 << 20, (1 << 20) + 3, 3 * (1 << 20) + 5}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, Qt::Uninitialized);
        // Fills whole 4-byte words only; the loop below adds the rest. For 15 bytes that is 3
        // words and then bytes 12 to 14.
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
        for (qsizetype i = size / 4 * 4; i < size; ++i)
            bytes[i] = char(random.generate());
        const QString path = dir.filePath(QStringLiteral("random.bin"));
        ASSERT_TRUE(WriteTestFile(path, bytes));
        const quint32 expected = quint32(crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
        EXPECT_EQ(CalcFileCrc32(path), expected);
        EXPECT_EQ(CalcCrc32(bytes), expected);
    }
}

TEST(Sha256, OfFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abc.txt"));
    ASSERT_TRUE(WriteTestFile(path, QByteArrayLiteral("abc")));
    EXPECT_EQ(CalcFileSha256(path).toHex(), QByteArrayLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // A missing file gives an empty digest, which no real SHA-256 can be.
    EXPECT_TRUE(CalcFileSha256(dir.filePath(QStringLiteral("missing"))).isEmpty());
}
