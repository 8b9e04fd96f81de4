#pragma once
// Byte-exact little-endian streams under every binary record and every text-database file.
// The input side treats its bytes as hostile: every read checks what remains, and once a read
// has failed the stream stays failed, so a record reader can check once at the end. The input
// side carries the report sink of its readers down to every one of them.
//
// The texts an input stream reads share blocks of the stream's text pool: a text is a slice of
// a block (terminated, as every QString is), holding the block by its reference count, so a
// load allocates one block per some thousand texts instead of one per text. A slice is an
// ordinary QString to its users: copying shares it, changing it detaches it, and a block lives
// until the last text in it and the stream have gone.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <vector>

class CDbTextLinesAhead;
class CReadReport;

// The output side writes into room it reserves ahead (doubling), so a record of many small
// fields costs no reallocation per field; Data() and TakeData() cut the bytes to what was written.
class CBinOStream {
public:
    void WriteU8(quint8 v) { *Room(1) = char(v); }
    void WriteI8(qint8 v) { WriteU8(quint8(v)); }
    void WriteU16(quint16 v) { PutLE(Room(2), v); }
    void WriteI16(qint16 v) { WriteU16(quint16(v)); }
    void WriteU32(quint32 v) { PutLE(Room(4), v); }
    void WriteI32(qint32 v) { WriteU32(quint32(v)); }
    void WriteU64(quint64 v) { PutLE(Room(8), v); }
    void WriteI64(qint64 v) { WriteU64(quint64(v)); }
    void WriteDouble(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        WriteU64(bits);
    }
    // A fixed field of units UTF-16 units: s, then zero units up to units in all (none when s
    // is as long); ReadPaddedChars reads it back.
    void WritePaddedUtf16(const QString& s, qsizetype units);
    void WriteBytes(const char* p, qsizetype n);
    void WriteBytes(const QByteArray& b) { WriteBytes(b.constData(), b.size()); }
    // UTF-16LE code units, no count and no terminator.
    void WriteUtf16(const QString& s);

    // The bytes written so far.
    const QByteArray& Data() const;
    QByteArray TakeData();
    qsizetype Size() const { return m_Size; }
    // Empty again; the room stays for what is written next.
    void Clear()
    {
        m_Size = 0;
        m_bFail = false;
    }

    // Set by a record writer that refuses an object its reader would reject, so that the
    // file is not saved; sticky like the input side.
    void SetFail() { m_bFail = true; }
    bool Fail() const { return m_bFail; }

private:
    // Where the next n bytes go; they count as written.
    char* Room(qsizetype n)
    {
        if (m_Data.size() - m_Size < n)
            Grow(n);
        char* p = m_Data.data() + m_Size;
        m_Size += n;
        return p;
    }
    void Grow(qsizetype n);
    // v's bytes at b, least significant first.
    template <typename T>
    static void PutLE(char* b, T v)
    {
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            std::memcpy(b, &v, sizeof v);
        } else {
            for (size_t i = 0; i < sizeof(T); ++i)
                b[i] = char((quint64(v) >> (8 * i)) & 0xFF);
        }
    }

    // Longer than the bytes written while room is reserved; cut to m_Size when handed out.
    mutable QByteArray m_Data;
    qsizetype m_Size = 0;
    bool m_bFail = false;
};

// Blocks of UTF-16 code units that texts are cut from. A copy starts with no block of its own,
// so two pools never fill the same block.
class CTextPool {
public:
    CTextPool() = default;
    CTextPool(const CTextPool&) noexcept {}
    CTextPool& operator=(const CTextPool& o) noexcept
    {
        if (this != &o)
            Release();
        return *this;
    }
    CTextPool(CTextPool&& o) noexcept;
    CTextPool& operator=(CTextPool&& o) noexcept;
    ~CTextPool() { Release(); }

    // Room for n (> 0) units and their terminator in the current block; null for a text too
    // long to share a block (the caller allocates it alone). In line while the block has room.
    char16_t* Room(qsizetype n)
    {
        if (n > kLongestSharedUnits)
            return nullptr;
        if (m_Capacity - m_Used < n + 1)
            return RoomInNewBlock(n);
        char16_t* p = m_pData + m_Used;
        m_Used += n + 1;
        return p;
    }
    // The n units at p, which the last Room gave and the caller filled, as a text sharing the
    // block.
    QString Share(char16_t* p, qsizetype n)
    {
        p[n] = 0;
        --m_Spare; // the text takes one of the references counted in ahead
        return QString(QString::DataPointer(static_cast<QTypedArrayData<char16_t>*>(m_pBlock), p, n));
    }
    // The units of a view as a text of the pool (allocated alone when too long; an empty view
    // gives a text as empty, and as null, as it is).
    QString Copy(QStringView text);
    // Empties a text its holder is done with; one of the current block gives its reference
    // back to the pool, so dropping it costs no atomic operation.
    void GiveBack(QString& text) noexcept;

private:
    void Release() noexcept;
    char16_t* RoomInNewBlock(qsizetype n);

    // A text longer than this is allocated alone rather than leaving a block's tail unused.
    static constexpr qsizetype kLongestSharedUnits = 2048;

    // The block's count holds one reference for the pool and one for every text it can still
    // give out (m_Spare), so that a text given out already owns its reference.
    QArrayData* m_pBlock = nullptr;
    char16_t* m_pData = nullptr;
    qsizetype m_Used = 0, m_Capacity = 0;
    qsizetype m_NextCapacity = 0;
    qsizetype m_Spare = 0;
};

class CBinIStream {
public:
    CBinIStream() = default;
    explicit CBinIStream(QByteArray data) : m_Data(std::move(data)) {}

    // The fixed-size fields, inline: a record reader makes one such read per field.
    bool ReadU8(quint8& v) { return ReadLE(v); }
    bool ReadI8(qint8& v) { return ReadLE(v); }
    bool ReadU16(quint16& v) { return ReadLE(v); }
    bool ReadI16(qint16& v) { return ReadLE(v); }
    bool ReadU32(quint32& v) { return ReadLE(v); }
    bool ReadI32(qint32& v) { return ReadLE(v); }
    bool ReadU64(quint64& v) { return ReadLE(v); }
    bool ReadI64(qint64& v) { return ReadLE(v); }
    bool ReadDouble(double& v) { return ReadLE(v); }
    bool ReadBytes(char* p, qsizetype n);
    bool Skip(qsizetype n);
    // n UTF-16LE code units (or n single bytes in the legacy 8-bit form).
    bool ReadChars(QString& out, qsizetype n);
    // A zero-padded field of n units, as ReadChars: the text before its first zero unit (all of
    // it when none), never null. A failed read leaves out unchanged.
    bool ReadPaddedChars(QString& out, qsizetype n);
    // n units as a view of the stream's own bytes or buffer, valid until its next view read: for
    // a text that is only compared or looked up, so that reading it makes no QString.
    bool ReadCharsView(QStringView& out, qsizetype n)
    {
        // Units that lie aligned in the bytes are their own view; others are copied to the buffer.
        const char* p = m_Data.constData() + m_Pos;
        if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN || m_bLegacy || n <= 0 || (reinterpret_cast<quintptr>(p) & 1) != 0)
            return ReadCharsCopied(out, n);
        if (m_bFail || n > Remaining() / 2) {
            m_bFail = true;
            return false;
        }
        m_Pos += 2 * n;
        out = QStringView(reinterpret_cast<const char16_t*>(p), n);
        return true;
    }
    // A text read as a view and then kept, as a text of the stream's pool like the ones read.
    QString Keep(QStringView text) const;
    // Empties a text read from this stream that its reader is done with (see CTextPool::GiveBack).
    void GiveBack(QString& text) const noexcept { m_Texts.GiveBack(text); }

    // Moves to an absolute offset; a position outside the data fails the stream.
    bool Seek(qsizetype pos);
    qsizetype Pos() const { return m_Pos; }
    qsizetype Size() const { return m_Data.size(); }
    qsizetype Remaining() const { return m_Data.size() - m_Pos; }
    bool AtEnd() const { return m_Pos >= m_Data.size(); }
    bool Fail() const { return m_bFail; }
    bool Good() const { return !m_bFail; }
    void SetFail() { m_bFail = true; }
    void ClearFail() { m_bFail = false; }
    const QByteArray& Data() const { return m_Data; }

    // In the legacy 8-bit form every stored character is one byte.
    bool IsLegacy() const { return m_bLegacy; }
    void SetLegacy(bool b) { m_bLegacy = b; }

    // The sink the readers of this stream report to (not owned; it outlives the reading);
    // the log's (CReadReport::Log()) while none is set.
    void SetReport(CReadReport* pReport) { m_pReport = pReport; }
    CReadReport& Report() const;
    // The lines of these bytes cut ahead (not owned; null for none), which the text reader takes
    // instead of scanning them again.
    void SetLinesAhead(CDbTextLinesAhead* pLines) { m_pLinesAhead = pLines; }
    CDbTextLinesAhead* LinesAhead() const { return m_pLinesAhead; }

private:
    // A little-endian field of T's size; checks the room as Take does.
    template <typename T>
    bool ReadLE(T& v)
    {
        if (m_bFail || Remaining() < qsizetype(sizeof(T))) {
            m_bFail = true;
            return false;
        }
        const char* p = m_Data.constData() + m_Pos;
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            std::memcpy(&v, p, sizeof v);
        } else {
            quint64 bits = 0;
            for (size_t i = 0; i < sizeof(T); ++i)
                bits |= quint64(quint8(p[i])) << (8 * i);
            std::memcpy(&v, &bits, sizeof v);
        }
        m_Pos += qsizetype(sizeof(T));
        return true;
    }
    // The next n bytes, counted as read; fails the stream when fewer remain.
    bool Take(qsizetype n, const char*& p)
    {
        if (m_bFail || n < 0 || n > Remaining()) {
            m_bFail = true;
            return false;
        }
        p = m_Data.constData() + m_Pos;
        m_Pos += n;
        return true;
    }
    bool ReadCharsCopied(QStringView& out, qsizetype n);
    // The first n units at p into out, in one step (the caller has taken them).
    void AssignChars(QString& out, const char* p, qsizetype n) const;

    QByteArray m_Data;
    qsizetype m_Pos = 0;
    bool m_bFail = false;
    bool m_bLegacy = false;
    CReadReport* m_pReport = nullptr;
    CDbTextLinesAhead* m_pLinesAhead = nullptr;
    mutable CTextPool m_Texts;
    std::vector<char16_t> m_ViewUnits; // under the last view read; grows to the longest
};

// The string and double encodings of every binary record: i32 count, then the code units.
void WriteBinString(CBinOStream& out, const QString& text);
// Empties the text; false for a negative count, a count above the capacity (characters,
// terminator not counted) or a stream failure. Never reads more than the capacity.
bool ReadBinString(CBinIStream& in, QString& text, int capacity);
// Makes the text empty and not null, without allocating.
void SetEmpty(QString& text);
bool ReadBinWString(CBinIStream& in, QString& text); // capacity 9,999
bool ReadBinCString(CBinIStream& in, QString& text); // capacity 1,023
// As ReadBinString, into a view valid until the stream's next view read (empty, not null, for a
// count of 0; empty on failure).
inline bool ReadBinStringView(CBinIStream& in, QStringView& text, int capacity)
{
    qint32 n = 0;
    if (in.ReadI32(n) && n >= 0 && n <= capacity && in.ReadCharsView(text, n))
        return true;
    text = QStringView();
    return false;
}
// In line: curves and tables read and write their points one double at a time.
inline void WriteBinDouble(CBinOStream& out, double v) { out.WriteDouble(v); }
inline bool ReadBinDouble(CBinIStream& in, double& v) { return in.ReadDouble(v); }

constexpr int kBinIDCapacity = 23;
constexpr int kBinClassNameCapacity = 95;
// A free name an object carries (an alien product's, a hub's).
constexpr int kBinNameCapacity = 10000;

// The process-wide switch telling which form of the binary file the last signature check met.
bool IsLegacyForm();
void SetLegacyForm(bool legacy);
