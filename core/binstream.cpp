#include "core/binstream.h"

#include "core/readreport.h"

#include <algorithm>
#include <cstring>

namespace {
bool g_bLegacyForm = false;

template <typename T>
void PutLE(char* b, T v)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        b[i] = char((quint64(v) >> (8 * i)) & 0xFF);
}

template <typename T>
T GetLE(const char* p)
{
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else {
        quint64 v = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            v |= quint64(quint8(p[i])) << (8 * i);
        return T(v);
    }
}
} // namespace

bool IsLegacyForm() { return g_bLegacyForm; }
void SetLegacyForm(bool legacy) { g_bLegacyForm = legacy; }

void CBinOStream::Grow(qsizetype n)
{
    // Doubling keeps the copies of a growing file linear in its size.
    m_Data.resize(std::max({m_Size + n, 2 * m_Data.size(), qsizetype(256)}));
}

const QByteArray& CBinOStream::Data() const
{
    if (m_Data.size() != m_Size)
        m_Data.resize(m_Size);
    return m_Data;
}

QByteArray CBinOStream::TakeData()
{
    Data();
    m_Size = 0;
    return std::move(m_Data);
}

void CBinOStream::WriteBytes(const char* p, qsizetype n)
{
    if (n > 0)
        std::memcpy(Room(n), p, size_t(n));
}

void CBinOStream::WriteU16(quint16 v) { PutLE(Room(2), v); }
void CBinOStream::WriteU32(quint32 v) { PutLE(Room(4), v); }
void CBinOStream::WriteU64(quint64 v) { PutLE(Room(8), v); }

void CBinOStream::WriteDouble(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutLE(Room(8), bits);
}

void CBinOStream::WriteUtf16(const QString& s)
{
    if (s.isEmpty())
        return;
    char* p = Room(2 * s.size());
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        std::memcpy(p, s.constData(), size_t(2 * s.size()));
    } else {
        for (QChar c : s) {
            *p++ = char(c.unicode() & 0xFF);
            *p++ = char(c.unicode() >> 8);
        }
    }
}

CReadReport& CBinIStream::Report() const { return m_pReport ? *m_pReport : CReadReport::Log(); }

bool CBinIStream::Take(qsizetype n, const char*& p)
{
    if (m_bFail || n < 0 || n > Remaining()) {
        m_bFail = true;
        return false;
    }
    p = m_Data.constData() + m_Pos;
    m_Pos += n;
    return true;
}

// The fixed-size reads check the room themselves, as Take does, without a call per field.
#define TV_READ_LE(Name, T)                                                                    \
    bool CBinIStream::Name(T& v)                                                               \
    {                                                                                          \
        if (m_bFail || Remaining() < qsizetype(sizeof(T))) {                                   \
            m_bFail = true;                                                                    \
            return false;                                                                      \
        }                                                                                      \
        v = GetLE<T>(m_Data.constData() + m_Pos);                                              \
        m_Pos += qsizetype(sizeof(T));                                                         \
        return true;                                                                           \
    }
TV_READ_LE(ReadU8, quint8)
TV_READ_LE(ReadI8, qint8)
TV_READ_LE(ReadU16, quint16)
TV_READ_LE(ReadI16, qint16)
TV_READ_LE(ReadU32, quint32)
TV_READ_LE(ReadI32, qint32)
TV_READ_LE(ReadU64, quint64)
TV_READ_LE(ReadI64, qint64)
#undef TV_READ_LE

bool CBinIStream::ReadDouble(double& v)
{
    quint64 bits;
    if (!ReadU64(bits))
        return false;
    std::memcpy(&v, &bits, sizeof v);
    return true;
}

bool CBinIStream::ReadBytes(char* out, qsizetype n)
{
    const char* p;
    if (!Take(n, p))
        return false;
    if (n > 0)
        std::memcpy(out, p, size_t(n));
    return true;
}

bool CBinIStream::Skip(qsizetype n)
{
    const char* p;
    return Take(n, p);
}

bool CBinIStream::ReadChars(QString& out, qsizetype n)
{
    const qsizetype bytes = m_bLegacy ? n : 2 * n;
    const char* p;
    if (n < 0 || !Take(bytes, p))
        return false;
    AssignChars(out, p, n);
    return true;
}

bool CBinIStream::ReadPaddedChars(QString& out, qsizetype n)
{
    const qsizetype bytes = m_bLegacy ? n : 2 * n;
    const char* p;
    if (n < 0 || !Take(bytes, p))
        return false;
    // Only the units before the padding are copied; a field mostly holds a short text.
    qsizetype used = 0;
    if (m_bLegacy) {
        const void* zero = std::memchr(p, 0, size_t(n));
        used = zero ? static_cast<const char*>(zero) - p : n;
    } else {
        while (used < n && (p[2 * used] != 0 || p[2 * used + 1] != 0))
            ++used;
    }
    AssignChars(out, p, used);
    return true;
}

void CBinIStream::AssignChars(QString& out, const char* p, qsizetype n) const
{
    const qsizetype bytes = m_bLegacy ? n : 2 * n;
    if (n == 0) {
        out.resize(0);
        return;
    }
    // Built in one step: a buffer the caller owns alone and that is large enough is reused,
    // otherwise one allocation of exactly n units; then filled from the bytes.
    if (out.isDetached() && out.capacity() >= n)
        out.resize(n);
    else
        out = QString(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    if (m_bLegacy) {
        for (qsizetype i = 0; i < n; ++i)
            d[i] = char16_t(quint8(p[i]));
    } else if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        std::memcpy(d, p, size_t(bytes));
    } else {
        for (qsizetype i = 0; i < n; ++i)
            d[i] = char16_t(quint8(p[2 * i]) | (quint8(p[2 * i + 1]) << 8));
    }
}

bool CBinIStream::Seek(qsizetype pos)
{
    if (m_bFail || pos < 0 || pos > m_Data.size()) {
        m_bFail = true;
        return false;
    }
    m_Pos = pos;
    return true;
}

void WriteBinString(CBinOStream& out, const QString& text)
{
    out.WriteI32(qint32(text.size()));
    out.WriteUtf16(text);
}

bool ReadBinString(CBinIStream& in, QString& text, int capacity)
{
    // The text is emptied unless characters are read into it; its buffer is kept for them, so a
    // reader that reuses one text for many strings allocates once.
    qint32 n = 0;
    if (in.ReadI32(n) && n > 0 && n <= capacity && in.ReadChars(text, n))
        return true;
    text.clear();
    if (n != 0 || in.Fail())
        return false;
    text.resize(0); // an empty string read is empty, not null
    return true;
}

bool ReadBinWString(CBinIStream& in, QString& text) { return ReadBinString(in, text, 9999); }
bool ReadBinCString(CBinIStream& in, QString& text) { return ReadBinString(in, text, 1023); }

void WriteBinDouble(CBinOStream& out, double v) { out.WriteDouble(v); }
bool ReadBinDouble(CBinIStream& in, double& v) { return in.ReadDouble(v); }
