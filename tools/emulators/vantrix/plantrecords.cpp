/*
 * Reads and writes the plant list file and the plant summary records, on top of a small reader and
 * writer of little-endian primitives. WritePlantList puts out the signature, a header, the plant
 * records and then the root table that names them; ReadPlantList gathers records by ID and lets
 * the root table decide which plants are listed and in what order. ReadExchangeSummary reaches the
 * same ReadPlantRecord through a different file header. A failed reader stays failed and answers
 * zeros, which also ends the loops over marks and counts.
 */
#include "plantrecords.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace emu {
namespace {
// "&é'(§è!çà)-µ" and a 16-bit zero, as UTF-16LE: the mark of every database file.
const char16_t kSignature[] = u"&\u00E9'(\u00A7\u00E8!\u00E7\u00E0)-\u00B5";
constexpr quint16 kMetaFileVersion = 4002;

} // namespace

QByteArray SignatureBytes()
{
    // The view stops at the literal's terminator, leaving 12 units or 24 bytes; the two zeros
    // appended below make up the 26 that the readers take. Splitting each unit low byte first
    // gives the same bytes on a host of either byte order.
    QByteArray b;
    for (char16_t c : std::u16string_view(kSignature))
        b.append(char(c & 0xFF)).append(char(c >> 8));
    return b.append(2, '\0');
}

namespace {
bool ReadSignature(CRecordReader& in, quint16 version)
{
    return in.U16() == version && in.Take(26) == SignatureBytes();
}
} // namespace

// Takes the whole amount or nothing. At position 8 of 10 bytes, Take(4) fails because 12 > 10,
// returns an empty array and leaves the position at 8. Take(0) on a good reader succeeds and is
// empty too, so an empty result alone does not mean failure.
QByteArray CRecordReader::Take(qsizetype n)
{
    if (!m_bOk || n < 0 || m_iAt + n > m_Bytes.size()) {
        m_bOk = false;
        return {};
    }
    const QByteArray out = m_Bytes.mid(m_iAt, n);
    m_iAt += n;
    return out;
}

quint8 CRecordReader::U8()
{
    const QByteArray b = Take(1);
    return b.isEmpty() ? 0 : quint8(b[0]);
}

quint16 CRecordReader::U16()
{
    const QByteArray b = Take(2);
    return b.size() == 2 ? qFromLittleEndian<quint16>(b.constData()) : 0;
}

qint32 CRecordReader::I32()
{
    const QByteArray b = Take(4);
    return b.size() == 4 ? qFromLittleEndian<qint32>(b.constData()) : 0;
}

double CRecordReader::F64()
{
    const QByteArray b = Take(8);
    if (b.size() != 8)
        return 0;
    const quint64 bits = qFromLittleEndian<quint64>(b.constData());
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

QString CRecordReader::Str(int capacity)
{
    const qint32 n = I32();
    if (n < 0 || n > capacity) {
        m_bOk = false;
        return {};
    }
    // The count is in UTF-16 units, hence two bytes for each: n = 3 takes 6 bytes. It was held to
    // capacity above, before it can size this read.
    const QByteArray b = Take(qsizetype(n) * 2);
    QString s;
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        s.append(QChar(qFromLittleEndian<quint16>(b.constData() + i)));
    return s;
}

// The layout is walked just to find where the section ends; the bytes are then returned raw, the
// leading version byte included, so that WritePlantRecord can put them back unchanged. With three
// days, kind 0 spans 1 + 2 + 3 * 6 = 21 bytes.
QByteArray ReadPlantSection(CRecordReader& in, int kind)
{
    const qsizetype from = in.Pos();
    if (in.U8() != 1)
        in.Fail();
    if (kind == 0) { // quick-measurement days
        const quint16 n = in.U16();
        in.Take(qsizetype(n) * 6);
    } else if (kind == 1) { // statistics
        in.Take(4 * 2 + 8);
    } else { // log entries
        const qint32 n = in.I32();
        if (n < 0)
            in.Fail();
        // The text makes entries differ in length, so they must be stepped through one by one: a
        // text of 5 units gives 4 + (4 + 10) + 10 = 28 bytes. The Ok() test ends the loop early
        // when the count is larger than the data.
        for (qint32 i = 0; i < n && in.Ok(); ++i) {
            in.I32();
            in.Str(40);
            in.Take(4 + 4 + 2);
        }
    }
    return in.Ok() ? in.Since(from) : QByteArray();
}

quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        // The cast keeps a char above 0x7F from being sign-extended into the upper bits of crc.
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

QString SPlantSummary::FileName() const
{
    const qsizetype end = header.indexOf('\0');
    return QString::fromLatin1(end < 0 ? header : header.left(end));
}

void SPlantSummary::SetFileName(const QString& name)
{
    // 29 bytes leave room for the terminator, whose index is then at most 29, the last of the 30
    // header bytes.
    const QByteArray latin = name.toLatin1().left(29);
    header.resize(30, '\0');
    std::memcpy(header.data(), latin.constData(), size_t(latin.size()));
    header[latin.size()] = '\0';
}

void CRecordWriter::U16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    m_Bytes.append(b, 2);
}

void CRecordWriter::I32(qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    m_Bytes.append(b, 4);
}

void CRecordWriter::F64(double v)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToLittleEndian(bits, b);
    m_Bytes.append(b, 8);
}

void CRecordWriter::Str(const QString& s)
{
    I32(qint32(s.size()));
    for (QChar c : s)
        U16(c.unicode());
}

void CRecordWriter::Signature(quint16 version)
{
    U16(version);
    m_Bytes.append(SignatureBytes());
}

void CRecordWriter::BeginRecord(quint16 recordVersion, const QString& className, const QString& id)
{
    U8('&');
    U16(recordVersion);
    Str(className);
    Str(id);
}

void CRecordWriter::End(const QString& rootID)
{
    U8('#');
    Str(rootID);
}

// An integer ahead of each owner says that one follows (-1) and a 0 closes the list: two owners
// give -1, a, -1, b, 0, and no owners just 0.
void WriteObjectPart(CRecordWriter& out, const SObjectPart& part)
{
    out.U16(4);
    out.U8(part.deleted);
    out.U8(part.available);
    out.U8(part.hidden);
    out.U8(part.inSubset);
    out.I32(part.owners.isEmpty() ? 0 : -1);
    for (qsizetype i = 0; i < part.owners.size(); ++i) {
        out.Str(part.owners.at(i));
        out.I32(i + 1 < part.owners.size() ? -1 : 0);
    }
}

bool ReadObjectPart(CRecordReader& in, SObjectPart& part)
{
    // Versions 1-4: the flags from version 2 on, the subset flag from 4 on; owner IDs counted
    // from version 3 on, before it fixed fields of 16 units.
    const quint16 version = in.U16();
    if (version < 1 || version > 4)
        return false;
    // Starting from the defaults matters for older versions: a version 1 record has no flags, so
    // available stays 1.
    part = SObjectPart();
    if (version >= 2) {
        part.deleted = in.U8();
        part.available = in.U8();
        part.hidden = in.U8();
    }
    if (version >= 4)
        part.inSubset = in.U8();
    // A failed read returns 0, which ends this loop as the closing 0 does. The fixed fields of
    // versions 1 and 2 are skipped, 16 units or 32 bytes each, so owners stays empty for them.
    for (qint32 more = in.I32(); more != 0 && in.Ok(); more = in.I32()) {
        if (version >= 3)
            part.owners << in.Str(kIdCapacity);
        else
            in.Take(32);
    }
    return in.Ok();
}

void WriteTablePart(CRecordWriter& out, const STablePart& table)
{
    out.U16(2);
    WriteObjectPart(out, table.object);
    // Sorted in a copy, so the caller's table keeps its own order.
    QStringList sorted = table.children;
    std::sort(sorted.begin(), sorted.end());
    for (const QString& c : sorted) {
        out.U8('&');
        out.Str(c);
    }
    out.U8('#');
    out.Str(table.name);
}

bool ReadTablePart(CRecordReader& in, STablePart& table)
{
    const quint16 version = in.U16();
    if ((version != 1 && version != 2) || !ReadObjectPart(in, table.object))
        return false;
    table.children.clear();
    for (quint8 mark = in.U8(); in.Ok() && mark == '&'; mark = in.U8())
        table.children << in.Str(kIdCapacity);
    table.name = in.Str(kTextCapacity);
    return in.Ok();
}

void WritePlantRecord(CRecordWriter& out, const SObjectPart& part, const SPlantSummary& p)
{
    out.U8(5);
    out.U8(2);
    WriteObjectPart(out, part);
    out.I32(qint32(p.texts.size()));
    for (auto it = p.texts.cbegin(); it != p.texts.cend(); ++it) {
        out.I32(it.key());
        out.Str(it.value());
    }
    QByteArray header = p.header;
    header.resize(30, '\0');
    out.Raw(header);
    out.I32(p.plantParam);
    for (const QByteArray* section : {&p.days, &p.stats, &p.logs}) {
        out.I32(section->isEmpty() ? 0 : kSectionMarker);
        out.Raw(*section);
    }
}

bool ReadPlantRecord(CRecordReader& in, SObjectPart& part, SPlantSummary& p)
{
    if (in.U8() != 5)
        return false; // the instrument writes version 5 only
    const quint8 multi = in.U8();
    if ((multi != 1 && multi != 2) || !ReadObjectPart(in, part))
        return false;
    const qint32 count = in.I32();
    if (count < 0 || count > 64)
        return false;
    p.texts.clear();
    for (qint32 i = 0; i < count && in.Ok(); ++i) {
        // Layout 2 stores an index with each text; layout 1 stores none, and the position serves
        // as the index. An index that comes twice keeps the later text.
        const qint32 index = multi == 2 ? in.I32() : i;
        p.texts.insert(index, in.Str(kTextCapacity));
    }
    p.header = in.Take(30);
    p.plantParam = in.I32();
    QByteArray* sections[] = {&p.days, &p.stats, &p.logs};
    for (int k = 0; k < 3 && in.Ok(); ++k) {
        sections[k]->clear();
        if (in.AtEnd() && k == 2)
            break;
        const qint32 marker = in.I32();
        if (marker == kSectionMarker)
            *sections[k] = ReadPlantSection(in, k);
        else if (marker != 0)
            in.Fail();
    }
    return in.Ok();
}

QByteArray WritePlantList(const SPlantList& list)
{
    CRecordWriter out;
    out.Signature(kMetaFileVersion);
    out.U16(1);
    out.Str(QStringLiteral("Vantrix MetaData:"));
    out.Str(QString());
    // A table holds its children in ID order: the plants are numbered anew in list order so that
    // the reader lists them as the instrument does, a new plant last. The root's ID sorts after
    // theirs ("{" after the letters), as the records' order asks.
    const QString root = QStringLiteral("{ROOT_TABLE}");
    QStringList ids;
    QList<SPlantSummary> plants = list.plants;
    for (qsizetype i = 0; i < plants.size(); ++i) {
        // Zero padding makes text order equal list order up to 9999 plants: PLANT_0010 sorts after
        // PLANT_0009, where PLANT_10 would sort before PLANT_9. WriteTablePart relies on this when
        // it sorts the children.
        plants[i].id = QStringLiteral("PLANT_%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        ids << plants[i].id;
    }
    SObjectPart held;
    held.owners = {root};
    for (const SPlantSummary& p : plants) {
        out.BeginRecord(kMetaFileVersion, QStringLiteral("CDS_PlantX"), p.id);
        WritePlantRecord(out, held, p);
    }
    out.BeginRecord(kMetaFileVersion, QStringLiteral("CTable"), root);
    WriteTablePart(out, STablePart{SObjectPart(), ids, QStringLiteral("Root")});
    out.End(root);
    return out.Bytes();
}

bool ReadPlantList(const QByteArray& bytes, SPlantList& list)
{
    list.plants.clear();
    CRecordReader in(bytes);
    if (!ReadSignature(in, kMetaFileVersion) || in.U16() == 0)
        return false;
    in.Str(1023);
    in.Str(1023);
    // Held by ID until the end, because the root table's ID comes after the last record and the
    // table itself may stand before or after its plants.
    QMap<QString, SPlantSummary> plants;
    QMap<QString, QStringList> tables;
    for (quint8 mark = in.U8(); in.Ok() && mark == '&'; mark = in.U8()) {
        if (in.U16() == 0)
            return false;
        const QString cls = in.Str(kClassCapacity);
        const QString id = in.Str(kIdCapacity);
        if (cls == QLatin1String("CDS_PlantX")) {
            SPlantSummary p;
            SObjectPart part;
            p.id = id;
            if (!ReadPlantRecord(in, part, p))
                return false;
            plants.insert(id, p);
        } else if (cls == QLatin1String("CTable")) {
            STablePart table;
            if (!ReadTablePart(in, table))
                return false;
            tables.insert(id, table.children);
        } else {
            return false; // nothing else lives in the plant list
        }
    }
    const QString root = in.Str(kIdCapacity);
    if (!in.Ok() || !tables.contains(root))
        return false;
    // Children without a plant record are passed over, and plants the root does not name are
    // dropped. The list is filled here alone, so a false result leaves it empty.
    for (const QString& child : tables.value(root))
        if (plants.contains(child))
            list.plants << plants.value(child);
    return true;
}

// Accepts any file version but 0, unlike ReadPlantList. Failures in the version, signature or
// header number leave summary untouched; after that it is reset, and a failed record can leave it
// half filled. Its id stays empty, as no object frame is read here.
bool ReadExchangeSummary(const QByteArray& bytes, SPlantSummary& summary)
{
    CRecordReader in(bytes);
    const quint16 version = in.U16();
    if (version == 0 || in.Take(26) != SignatureBytes())
        return false;
    const quint16 header = in.U16();
    if (header != 1 && header != 2)
        return false;
    if (header == 2)
        in.Str(1023);
    in.Str(255);
    in.U8();
    in.Str(255);
    summary = SPlantSummary();
    SObjectPart part;
    return in.Ok() && ReadPlantRecord(in, part, summary);
}

} // namespace emu
