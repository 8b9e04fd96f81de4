#include "core/checksum.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <array>
#include <cstring>
#include <vector>

namespace {

// Table k gives the CRC of a byte followed by k zero bytes, so eight bytes are folded in one
// step ("slicing by 8"); table 0 is the classic reflected table of 0x04C11DB7 (0xEDB88320).
struct SCrc32Tables {
    std::array<std::array<quint32, 256>, 8> t;
    SCrc32Tables()
    {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (quint32 i = 0; i < 256; ++i)
            for (int k = 1; k < 8; ++k)
                t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
};

const SCrc32Tables& Tables()
{
    static const SCrc32Tables tables;
    return tables;
}

// Folds the bytes into a running CRC register (not complemented).
quint32 Crc32Update(quint32 crc, const unsigned char* p, size_t n)
{
    const auto& t = Tables().t;
    while (n >= 8) {
        quint32 lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        lo = qFromLittleEndian(lo) ^ crc;
        hi = qFromLittleEndian(hi);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24]
              ^ t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        p += 8;
        n -= 8;
    }
    while (n--)
        crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return crc;
}

} // namespace

void InitCrc32Table() { Tables(); }

quint32 CalcCrc32(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    return ~Crc32Update(0xFFFFFFFFu, p, size_t(bytes.size()));
}

quint32 CalcFileCrc32(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Blocks of 1 MiB: few system calls, and the block stays in the cache while it is folded.
    constexpr qint64 kBlock = 1 << 20;
    std::vector<unsigned char> block(kBlock);
    quint32 crc = 0xFFFFFFFFu;
    qint64 total = 0;
    for (;;) {
        const qint64 n = file.read(reinterpret_cast<char*>(block.data()), kBlock);
        if (n < 0)
            return 0;
        if (n == 0)
            break;
        crc = Crc32Update(crc, block.data(), size_t(n));
        total += n;
    }
    return total == 0 ? 0 : ~crc;
}

QByteArray CalcFileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return {};
    return hash.result();
}

quint16 CalcCrc16Modbus(QByteArrayView bytes, quint16 crc)
{
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}
