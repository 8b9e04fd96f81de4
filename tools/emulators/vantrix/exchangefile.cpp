/*
 * Turns the bytes of an exchange file into a list of objects and back. Reading takes the header,
 * then one framed object after another; the class name selects the record reader, and the kind
 * stored with the object selects the writer later. Tables and modules name their children by ID,
 * so walking the tree goes through Find. The day and log sections of the plant summary are
 * computed anew from the tables at each writing, so changes to the tables need no update of the
 * summary.
 */
#include "exchangefile.h"

#include <QMap>

#include <algorithm>
#include <ctime>

namespace emu {
namespace {
const QString kPlantInfo = QStringLiteral("PLANT_INFO");
const QString kQuickTable = QStringLiteral("QUICKMEAS_TAB");
const QString kLogTable = QStringLiteral("LOGGEDDATA_TAB");
const QString kNetworkTable = QStringLiteral("PIPING_TAB");

bool IsTypedTable(const QString& cls)
{
    return cls == QLatin1String("CDS_HMXTable") || cls == QLatin1String("CDS_QMTable") || cls == QLatin1String("CDS_LogTable");
}

// The statistics section of an empty network.
QByteArray NoStatistics()
{
    // The section is 17 bytes long: the byte 1, four 16-bit zeros and a 64-bit zero.
    CRecordWriter s;
    s.U8(1);
    for (int i = 0; i < 4; ++i)
        s.U16(0);
    s.F64(0);
    return s.Bytes();
}

// PLANT_INFO as it is written: days and log entries from the file's tables, statistics held
// (those of an empty network when none are), marker 0 for a table the file lacks.
void WritePlantInfo(CRecordWriter& out, const SExchangeFile& file, const SObject& o)
{
    // Empty bytes stand for a missing table. A table without children gives a section with the
    // count 0 instead, so the two cases stay distinct in the file.
    const QByteArray days = file.Find(kQuickTable) ? QuickMeasurementDays(file) : QByteArray();
    const QByteArray stats = !file.Find(kNetworkTable) ? QByteArray() : o.plant.stats.isEmpty() ? NoStatistics() : o.plant.stats;
    const QByteArray logs = file.Find(kLogTable) ? LogEntries(file) : QByteArray();
    SPlantSummary written = o.plant;
    written.days = days;
    written.stats = stats;
    written.logs = logs;
    WritePlantRecord(out, o.object, written);
}

void WriteBody(CRecordWriter& out, const SExchangeFile& file, const SObject& o)
{
    switch (o.kind) {
    // A typed table is a version byte 1 followed by the same part as a plain table, hence the fall
    // through; ReadBody expects that byte.
    case SObject::EKind::TypedTable: out.U8(1); [[fallthrough]];
    case SObject::EKind::Table: WriteTablePart(out, o.table); break;
    case SObject::EKind::Module: WriteModule(out, o.module); break;
    case SObject::EKind::Logging: WriteLogging(out, o.logging); break;
    case SObject::EKind::Fluid: WriteFluidObject(out, o.object, o.fluid); break;
    case SObject::EKind::Kept: out.Raw(o.kept); break;
    case SObject::EKind::Plant:
        // Sections are recomputed for the object with the ID PLANT_INFO; another object of the
        // plant class is written as held.
        if (o.id == kPlantInfo)
            WritePlantInfo(out, file, o);
        else
            WritePlantRecord(out, o.object, o.plant);
        break;
    }
}

// The record of a class the instrument interprets; false (kind Kept) for any other class.
bool Interprets(SObject& o)
{
    const QString& cls = o.className;
    using K = SObject::EKind;
    // The kind set here also steers ReadBody and WriteBody, so a new class needs a case in both.
    o.kind = cls == QLatin1String("CTable")                   ? K::Table
           : IsTypedTable(cls)                                ? K::TypedTable
           : cls == QLatin1String("CDS_HydroModX")            ? K::Module
           : cls == QLatin1String("CDS_LogDataX")             ? K::Logging
           : cls == QLatin1String("CDS_PlantX")               ? K::Plant
           : cls == QLatin1String("CDS_WaterCharacteristic")  ? K::Fluid
                                                              : K::Kept;
    return o.kind != K::Kept;
}

bool ReadBody(CRecordReader& in, SObject& o)
{
    switch (o.kind) {
    case SObject::EKind::Table: return ReadTablePart(in, o.table);
    case SObject::EKind::TypedTable: return in.U8() == 1 && ReadTablePart(in, o.table);
    case SObject::EKind::Module: return ReadModule(in, o.module);
    case SObject::EKind::Logging: return ReadLogging(in, o.logging);
    case SObject::EKind::Plant: return ReadPlantRecord(in, o.object, o.plant);
    case SObject::EKind::Fluid: return ReadFluidObject(in, o.object, o.fluid);
    case SObject::EKind::Kept: break;
    }
    return false;
}

// A string of count units of the letters of an ID or class name, at the reader's position.
bool PlainText(CRecordReader& in, int capacity, bool nonEmpty)
{
    const qint32 n = in.I32();
    // The count is checked before the bytes are taken, so a random number found while searching
    // for a frame is turned down early.
    if (!in.Ok() || n < (nonEmpty ? 1 : 0) || n > capacity)
        return false;
    const QByteArray b = in.Take(qsizetype(n) * 2);
    for (qsizetype i = 0; in.Ok() && i < b.size(); i += 2) {
        const char c = b[i];
        // Each unit is two bytes, low byte first: "AB" is 41 00 42 00 after its count. Bytes from
        // 0x80 up fail whether char is signed or not, being either negative or above 0x7E.
        if (b[i + 1] != 0 || c < 0x20 || c > 0x7E)
            return false;
    }
    return in.Ok();
}

// Whether an object's frame, or the end of the objects, begins at the position.
bool FrameAt(const QByteArray& bytes, qsizetype at, quint16 version)
{
    // A reader of its own leaves the caller's position untouched.
    CRecordReader in(bytes);
    in.Seek(at);
    const quint8 mark = in.U8();
    if (mark == '#')
        return PlainText(in, kIdCapacity, false) && in.AtEnd();
    // The version, both lengths and the letters must all fit, since KeepUntilNextFrame tries this
    // at successive bytes and a chance '&' inside a record must not end it. The version asked for
    // is that of the preceding object, so all objects of a file that reads share one version.
    return mark == '&' && in.U16() == version && PlainText(in, kClassCapacity, true) && PlainText(in, kIdCapacity, false);
}

// The bytes of a record the instrument does not interpret: up to the next frame.
QByteArray KeepUntilNextFrame(CRecordReader& in, const QByteArray& bytes, quint16 version)
{
    const qsizetype from = in.Pos();
    // The search begins at the record's first byte, so an empty record is possible.
    for (qsizetype at = from; at < bytes.size(); ++at) {
        if (FrameAt(bytes, at, version)) {
            in.Seek(at);
            return bytes.mid(from, at - from);
        }
    }
    // Without a following frame the record has no known end; the failure is left in the reader,
    // where ReadExchangeFile looks for it.
    in.Fail();
    return {};
}

bool ReadHeader(CRecordReader& in, SExchangeFile& file)
{
    file.version = in.U16();
    if (file.version == 0 || in.Take(26) != SignatureBytes())
        return false;
    const quint16 header = in.U16();
    if (header != 1 && header != 2)
        return false;
    // Header form 1 has no unique ID. Writing uses form 2, so a file read in form 1 gains an empty
    // ID when written again.
    file.uniqueID = header == 2 ? in.Str(1023) : QString();
    in.Str(255);
    in.U8();
    in.Str(255);
    // The header's plant summary is read to get past it and then dropped; WriteExchangeFile makes
    // it again from the PLANT_INFO object.
    SObjectPart part;
    SPlantSummary summary;
    return ReadPlantRecord(in, part, summary);
}

// A time through the local calendar and back, as the instrument keys its quick-measurement days.
qint32 ThroughLocalCalendar(qint32 t)
{
    const std::time_t v = t;
    std::tm fields{};
    if (!localtime_r(&v, &fields))
        return t;
    // No field is cleared between the two conversions, so the time of day stays part of the key.
    return qint32(std::mktime(&fields));
}

void CollectTree(const SExchangeFile& file, const QString& id, QStringList& ids)
{
    ids << id;
    for (const QString& child : file.Children(id))
        CollectTree(file, child, ids);
}
} // namespace

SObject* SExchangeFile::Find(const QString& id)
{
    // The search is linear because reading does not check that the objects are in ID order. The
    // pointer leads into the list and must not be used after objects are added or removed.
    for (SObject& o : objects)
        if (o.id == id)
            return &o;
    return nullptr;
}

const SObject* SExchangeFile::Find(const QString& id) const
{
    return const_cast<SExchangeFile*>(this)->Find(id);
}

QStringList SExchangeFile::Children(const QString& id) const
{
    const SObject* o = Find(id);
    if (!o)
        return {};
    if (o->kind == SObject::EKind::Module)
        return o->module.table.children;
    return o->kind == SObject::EKind::Table || o->kind == SObject::EKind::TypedTable ? o->table.children : QStringList();
}

QList<const SLogging*> SExchangeFile::Loggings() const
{
    QList<const SLogging*> out;
    // Child IDs that have no object, or one of another kind, are passed over. The pointers
    // returned lead into the file's objects.
    for (const QString& id : Children(kLogTable))
        if (const SObject* o = Find(id); o && o->kind == SObject::EKind::Logging)
            out << &o->logging;
    return out;
}

QList<const SModule*> SExchangeFile::QuickMeasurements() const
{
    QList<const SModule*> out;
    for (const QString& id : Children(kQuickTable))
        if (const SObject* o = Find(id); o && o->kind == SObject::EKind::Module)
            out << &o->module;
    return out;
}

bool SExchangeFile::Add(SObject object, const QString& owner)
{
    // The ID is checked before anything changes, so a refused object leaves the file as it was.
    if (Find(object.id))
        return false;
    // The owner is dealt with before the insertion below, which may move the objects and leave
    // this pointer dangling. An owner that is not found does not stop the object from being added.
    if (SObject* parent = owner.isEmpty() ? nullptr : Find(owner)) {
        QStringList& children = parent->kind == SObject::EKind::Module ? parent->module.table.children : parent->table.children;
        children << object.id;
        std::sort(children.begin(), children.end());
    }
    // The binary search needs the objects sorted by ID already: B added to A and C finds C and
    // goes in before it.
    const auto at = std::lower_bound(objects.begin(), objects.end(), object.id,
                                     [](const SObject& o, const QString& id) { return o.id < id; });
    objects.insert(at, std::move(object));
    return true;
}

void SExchangeFile::ClearMeasurements()
{
    QStringList gone;
    for (const QString& table : {kQuickTable, kLogTable}) {
        // The sub-trees are collected before the child list is cleared, as the list is the way to
        // them. The two tables themselves stay, so their summary sections are written with a count
        // of 0.
        for (const QString& child : Children(table))
            CollectTree(*this, child, gone);
        if (SObject* t = Find(table))
            t->table.children.clear();
    }
    objects.removeIf([&](const SObject& o) { return gone.contains(o.id); });
}

QByteArray QuickMeasurementDays(const SExchangeFile& file)
{
    // The map puts the days in ascending order, and the first module of a key supplies the flags:
    // keys 200, 100, 200 give the entries 100 and 200, the latter with the first module's flags. A
    // module without measurement 1 counts as date 0 with flags 0.
    QMap<qint32, qint16> days;
    for (const SModule* m : file.QuickMeasurements()) {
        const auto meas = m->measurements.constFind(1);
        const qint32 date = meas == m->measurements.cend() ? 0 : meas->measDate;
        const qint32 key = ThroughLocalCalendar(date);
        if (!days.contains(key))
            days.insert(key, qint16(meas == m->measurements.cend() ? 0 : meas->flags));
    }
    CRecordWriter out;
    out.U8(1);
    out.U16(quint16(days.size()));
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        out.I32(it.key());
        out.I16(it.value());
    }
    return out.Bytes();
}

QByteArray LogEntries(const SExchangeFile& file)
{
    const QList<const SLogging*> logs = file.Loggings();
    CRecordWriter out;
    out.U8(1);
    out.I32(qint32(logs.size()));
    for (const SLogging* log : logs) {
        out.I32(log->mode);
        out.Str(log->name.left(40));
        out.I32(log->Count());
        out.I32(log->start);
        // The cast keeps the 16 bits: an interval of 40000 is written as -25536, which has the
        // same bytes.
        out.I16(qint16(log->interval));
    }
    return out.Bytes();
}

QByteArray WriteExchangeFile(const SExchangeFile& file)
{
    CRecordWriter out;
    out.Signature(file.version);
    out.U16(2);
    out.Str(file.uniqueID);
    out.Str(QString());
    out.U8(1);
    out.Str(QStringLiteral("ShortInfo"));
    // The header's summary and the PLANT_INFO object below go through the same function, so the
    // two copies agree.
    if (const SObject* info = file.Find(kPlantInfo); info && info->kind == SObject::EKind::Plant)
        WritePlantInfo(out, file, *info);
    for (const SObject& o : file.objects) {
        out.BeginRecord(o.recordVersion, o.className, o.id);
        WriteBody(out, file, o);
    }
    out.End(file.rootID);
    return out.Bytes();
}

bool ReadExchangeFile(const QByteArray& bytes, SExchangeFile& file)
{
    // Contents from an earlier use are dropped. After a failure the file may be partly filled, so
    // callers must not use it then.
    file = SExchangeFile();
    CRecordReader in(bytes);
    if (!ReadHeader(in, file))
        return false;
    for (quint8 mark = in.U8(); in.Ok() && mark == '&'; mark = in.U8()) {
        SObject o;
        o.recordVersion = in.U16();
        o.className = in.Str(kClassCapacity);
        o.id = in.Str(kIdCapacity);
        if (!in.Ok())
            return false;
        if (Interprets(o)) {
            // An interpreted record must end exactly where the next frame or the end mark begins;
            // this catches a record that was read with the wrong length.
            if (!ReadBody(in, o) || !FrameAt(bytes, in.Pos(), o.recordVersion))
                return false;
        } else {
            o.kept = KeepUntilNextFrame(in, bytes, o.recordVersion);
            if (!in.Ok())
                return false;
        }
        file.objects << o;
    }
    file.rootID = in.Str(kIdCapacity);
    // The root must be one of the objects read, so a file without objects is refused, as are bytes
    // after the root's ID.
    return in.Ok() && in.AtEnd() && file.Find(file.rootID);
}

} // namespace emu
