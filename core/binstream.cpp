#include "core/binstream.h"

#include "core/readreport.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
bool g_bLegacyForm = false;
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

void CBinOStream::WritePaddedUtf16(const QString& s, qsizetype units)
{
    WriteUtf16(s);
    if (units > s.size())
        std::memset(Room(2 * (units - s.size())), 0, size_t(2 * (units - s.size())));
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

namespace {
// n units of the stream's form from p into d.
void DecodeUnits(char16_t* d, const char* p, qsizetype n, bool legacy)
{
    if (legacy) {
        for (qsizetype i = 0; i < n; ++i)
            d[i] = char16_t(quint8(p[i]));
    } else if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        std::memcpy(d, p, size_t(2 * n));
    } else {
        for (qsizetype i = 0; i < n; ++i)
            d[i] = char16_t(quint8(p[2 * i]) | (quint8(p[2 * i + 1]) << 8));
    }
}
} // namespace

bool CBinIStream::ReadChars(QString& out, qsizetype n)
{
    const qsizetype bytes = m_bLegacy ? n : 2 * n;
    const char* p;
    if (n < 0 || !Take(bytes, p))
        return false;
    AssignChars(out, p, n);
    return true;
}

bool CBinIStream::ReadCharsCopied(QStringView& out, qsizetype n)
{
    const qsizetype bytes = m_bLegacy ? n : 2 * n;
    const char* p;
    if (n < 0 || !Take(bytes, p))
        return false;
    if (n == 0) {
        out = QStringView(u"");
        return true;
    }
    if (qsizetype(m_ViewUnits.size()) < n)
        m_ViewUnits.resize(size_t(n));
    DecodeUnits(m_ViewUnits.data(), p, n, m_bLegacy);
    out = QStringView(m_ViewUnits.data(), n);
    return true;
}

QString CBinIStream::Keep(QStringView text) const { return m_Texts.Copy(text); }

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

// ---------------------------------------------------------------------------------------------
// CTextPool

namespace {
// Blocks start small, so that a stream reading a few texts takes little, and double up to a
// size where the allocations are few and a long-lived text keeps little memory alive.
constexpr qsizetype kFirstBlockUnits = 512;
constexpr qsizetype kLastBlockUnits = 32768;
} // namespace

CTextPool::CTextPool(CTextPool&& o) noexcept
    : m_pBlock(std::exchange(o.m_pBlock, nullptr)), m_pData(std::exchange(o.m_pData, nullptr)),
      m_Used(std::exchange(o.m_Used, 0)), m_Capacity(std::exchange(o.m_Capacity, 0)),
      m_NextCapacity(std::exchange(o.m_NextCapacity, 0)), m_Spare(std::exchange(o.m_Spare, 0))
{
}

CTextPool& CTextPool::operator=(CTextPool&& o) noexcept
{
    if (this != &o) {
        Release();
        m_pBlock = std::exchange(o.m_pBlock, nullptr);
        m_pData = std::exchange(o.m_pData, nullptr);
        m_Used = std::exchange(o.m_Used, 0);
        m_Capacity = std::exchange(o.m_Capacity, 0);
        m_NextCapacity = std::exchange(o.m_NextCapacity, 0);
        m_Spare = std::exchange(o.m_Spare, 0);
    }
    return *this;
}

void CTextPool::Release() noexcept
{
    // The block was taken with a reference for every text it could hold; those it did not give
    // out go back with the pool's own, in one step.
    if (m_pBlock) {
        const int drop = int(m_Spare) + 1;
        if (m_pBlock->ref_.fetchAndAddOrdered(-drop) == drop)
            QTypedArrayData<char16_t>::deallocate(m_pBlock);
    }
    m_pBlock = nullptr;
    m_pData = nullptr;
    m_Used = m_Capacity = 0;
    m_Spare = 0;
}

char16_t* CTextPool::RoomInNewBlock(qsizetype n)
{
    const qsizetype capacity = std::max({m_NextCapacity, kFirstBlockUnits, n + 1});
    auto [block, data] = QTypedArrayData<char16_t>::allocate(capacity);
    if (!block)
        return nullptr;
    Release();
    // A text takes at least two units (one and its terminator): the block holds at most half its
    // capacity of them. Their references are counted in here, so that sharing a text costs no
    // atomic operation; the pool holds the one it was allocated with.
    m_Spare = capacity / 2;
    block->ref_.fetchAndAddRelaxed(int(m_Spare));
    m_pBlock = block;
    m_pData = data;
    m_Capacity = capacity;
    m_NextCapacity = std::min(2 * capacity, kLastBlockUnits);
    char16_t* p = m_pData;
    m_Used = n + 1;
    return p;
}

QString CTextPool::Copy(QStringView text)
{
    const qsizetype n = text.size();
    char16_t* room = n > 0 ? Room(n) : nullptr;
    if (!room)
        return text.toString();
    std::memcpy(room, text.utf16(), size_t(n) * sizeof(char16_t));
    return Share(room, n);
}

void CTextPool::GiveBack(QString& text) noexcept
{
    QString::DataPointer& d = text.data_ptr();
    if (m_pBlock && static_cast<QArrayData*>(d.d_ptr()) == m_pBlock) {
        // The text's reference becomes one the pool can give out again.
        d.d = nullptr;
        d.ptr = nullptr;
        d.size = 0;
        ++m_Spare;
    } else {
        text = QString();
    }
}

// ---------------------------------------------------------------------------------------------

void SetEmpty(QString& text)
{
    // A buffer of its own is kept for the texts to come; otherwise the shared empty text, so that
    // an empty field allocates nothing.
    if (text.isDetached())
        text.resize(0);
    else
        text = QStringLiteral("");
}

void CBinIStream::AssignChars(QString& out, const char* p, qsizetype n) const
{
    if (n == 0) {
        SetEmpty(out);
        return;
    }
    // A buffer the caller owns alone and that is large enough is reused; otherwise the text is
    // cut from the pool, and only a long one is allocated alone.
    // (Room counted from where the text starts: a text cut from a block may sit inside it.)
    if (out.isDetached() && out.size() + out.data_ptr().freeSpaceAtEnd() >= n) {
        out.resize(n);
        DecodeUnits(reinterpret_cast<char16_t*>(out.data()), p, n, m_bLegacy);
    } else if (char16_t* room = m_Texts.Room(n)) {
        DecodeUnits(room, p, n, m_bLegacy);
        out = m_Texts.Share(room, n);
    } else {
        out = QString(n, Qt::Uninitialized);
        DecodeUnits(reinterpret_cast<char16_t*>(out.data()), p, n, m_bLegacy);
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
    if (n != 0 || in.Fail()) {
        text.clear();
        return false;
    }
    SetEmpty(text); // an empty string read is empty, not null
    return true;
}

bool ReadBinWString(CBinIStream& in, QString& text) { return ReadBinString(in, text, 9999); }
bool ReadBinCString(CBinIStream& in, QString& text) { return ReadBinString(in, text, 1023); }

