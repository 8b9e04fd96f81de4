#pragma once
// The emulated instrument's own code for the plant list it keeps (MetaFile.kmd) and the plant
// summary at the head of every plant file, written from the file format alone and sharing nothing
// with the program's exchange library, so that a fault of the program's writer or reader shows
// against it. Here are the database frame every file of the instrument shares (version,
// signature, object records, root ID, the base record of every object and of a table), the
// records of the plant summaries, the plant list and the plant file's header block; a CRC-32 of
// its own goes with them.
//
// Strings are i32 count + UTF-16LE units; every integer little-endian. A reader that meets a byte
// it does not expect fails (false) and leaves its output as far as it got; nothing is thrown.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace emu {

constexpr int kIdCapacity = 23; // the units of an ID
constexpr int kClassCapacity = 95;
constexpr int kTextCapacity = 9999; // of a table's name and of a module's texts
constexpr qint32 kSectionMarker = qint32(0x55AA55AA); // of a present section of a plant summary

// CRC-32 (reflected polynomial 0xEDB88320, initial value and final xor 0xFFFFFFFF), the check
// value of the update pack's table.
quint32 Crc32(const QByteArray& bytes);

// The 26 bytes after a database file's version: the mark of every such file.
QByteArray SignatureBytes();

// One plant summary (class "CDS_PlantX", record version 5): the plant's texts by index (0 name,
// 1 description, 2 project identifier), the 30 header bytes that begin with the plant's file
// name, the upload time, and the three optional sections, kept as read.
struct SPlantSummary {
    QString id;
    QMap<qint32, QString> texts;
    QByteArray header = QByteArray(30, '\0');
    qint32 plantParam = 0;
    // Each section's bytes after its marker; empty: absent.
    QByteArray days, stats, logs;

    // The 8-bit file name at the start of the header bytes.
    QString FileName() const;
    // Stores the name (at most 29 bytes, Latin-1) zero-terminated; the other bytes are kept.
    void SetFileName(const QString& name);
};

// The plant list: its plant summaries in root-table order.
struct SPlantList {
    QList<SPlantSummary> plants;
};

// MetaFile.kmd: file version 4002, header "Vantrix MetaData:", the summaries (numbered anew in
// list order, their read IDs not kept) and the root table.
QByteArray WritePlantList(const SPlantList& list);
// False for a file that does not read as such (bad signature, an unknown record, no root table).
bool ReadPlantList(const QByteArray& bytes, SPlantList& list);

// The plant summary in the header block of an exchange file (keldsx.vtr or a plant file); false
// when the bytes are no exchange file.
bool ReadExchangeSummary(const QByteArray& bytes, SPlantSummary& summary);

// A reader of the format's primitives over the bytes; once failed it stays failed and answers 0.
class CRecordReader {
public:
    explicit CRecordReader(const QByteArray& b) : m_Bytes(b) {}
    bool Ok() const { return m_bOk; }
    bool AtEnd() const { return m_iAt >= m_Bytes.size(); }
    QByteArray Take(qsizetype n);
    quint8 U8();
    quint16 U16();
    qint16 I16() { return qint16(U16()); }
    qint32 I32();
    quint32 U32() { return quint32(I32()); }
    double F64();
    // A string of at most capacity units; a longer one fails.
    QString Str(int capacity);
    qsizetype Pos() const { return m_iAt; }
    QByteArray Since(qsizetype from) const { return m_Bytes.mid(from, m_iAt - from); }
    // The bytes ahead, left where they are.
    QByteArray Peek(qsizetype n) const { return m_Bytes.mid(m_iAt, n); }
    void Seek(qsizetype at) { m_iAt = at; }
    qsizetype Size() const { return m_Bytes.size(); }
    void Fail() { m_bOk = false; }

private:
    const QByteArray& m_Bytes;
    qsizetype m_iAt = 0;
    bool m_bOk = true;
};

// One optional section of a plant summary (0 quick-measurement days, 1 statistics, 2 log
// entries): its bytes after the marker, as far as its layout goes; empty when they do not read.
QByteArray ReadPlantSection(CRecordReader& in, int kind);

// The writer of the sample files builds the same frame: a stream of the format's primitives.
class CRecordWriter {
public:
    void U8(quint8 v) { m_Bytes.append(char(v)); }
    void U16(quint16 v);
    void I16(qint16 v) { U16(quint16(v)); }
    void I32(qint32 v);
    void U32(quint32 v) { I32(qint32(v)); }
    void F64(double v);
    void Str(const QString& s);
    void Raw(const QByteArray& b) { m_Bytes.append(b); }
    // The file's start: u16 version, the 26 signature bytes.
    void Signature(quint16 version);
    // An object record's frame; the class's own record follows.
    void BeginRecord(quint16 recordVersion, const QString& className, const QString& id);
    // The end of the objects: '#' and the root table's ID.
    void End(const QString& rootID);
    const QByteArray& Bytes() const { return m_Bytes; }

private:
    QByteArray m_Bytes;
};

// The base record of every object: its flags and the tables that hold it, newest first.
struct SObjectPart {
    quint8 deleted = 0, available = 1, hidden = 0, inSubset = 0;
    QStringList owners;
};
void WriteObjectPart(CRecordWriter& out, const SObjectPart& part);
bool ReadObjectPart(CRecordReader& in, SObjectPart& part);

// A table's record: its base record, its children (written in ID order) and its name.
struct STablePart {
    SObjectPart object;
    QStringList children;
    QString name;
};
void WriteTablePart(CRecordWriter& out, const STablePart& table);
bool ReadTablePart(CRecordReader& in, STablePart& table);

// The plant summary's record (class "CDS_PlantX", version 5) with its base record; its sections
// as held. A missing third marker at the end of the bytes reads as an absent section.
void WritePlantRecord(CRecordWriter& out, const SObjectPart& part, const SPlantSummary& p);
bool ReadPlantRecord(CRecordReader& in, SObjectPart& part, SPlantSummary& p);

} // namespace emu
