/*
 * Turns the fluid and module structs into the exchange file's byte records and back. The file
 * holds no field names or tags, so the sequence of calls is the format, and a Write function and
 * its Read partner must change together. WriteModule and ReadModule hand the nested parts to the
 * helpers above them. The readers pull runs of fields unchecked, since a failed CRecordReader
 * answers zeros, and ask Ok() at the end; a wrong version returns false without marking the reader
 * failed, so callers have to pass that result on.
 */
#include "modulerecords.h"


namespace emu {
namespace {
constexpr int kBlobLimit = 1 << 24;

void WriteBlob(CRecordWriter& out, const QByteArray& blob)
{
    out.I32(qint32(blob.size()));
    out.Raw(blob);
}

// Fail() comes before Take(), and a failed reader's Take() returns an empty array, so a count of
// 20,000,000, above the limit of 16,777,216, ends the read without asking for that much memory.
QByteArray ReadBlob(CRecordReader& in)
{
    const qint32 n = in.I32();
    if (n > kBlobLimit)
        in.Fail();
    return n > 0 ? in.Take(n) : QByteArray();
}

// The size is fixed: 1 version byte, 20 for five integers, 32 for the temperatures, 8 for the
// sensors, 16 for two pressures, 1 flag, 24 for the balancing pressures and 8 for the last two
// integers, 110 bytes in total.
void WriteMeasurement(CRecordWriter& out, const SMeasurement& m)
{
    out.U8(2);
    out.I32(m.location);
    out.I32(m.refTemp);
    out.I32(m.measDate);
    out.I32(m.balDate);
    out.I32(m.flags);
    for (double t : m.t)
        out.F64(t);
    out.I32(m.sensors[0]);
    out.I32(m.sensors[1]);
    out.F64(m.dp);
    out.F64(m.dpl);
    out.U8(m.flag);
    out.F64(m.balDp2);
    out.F64(m.balDistribDp);
    out.F64(m.balCircuitDp);
    out.I32(m.balanced);
    out.I32(m.balState);
}

bool ReadMeasurement(CRecordReader& in, SMeasurement& m)
{
    const quint8 version = in.U8();
    if (version != 1 && version != 2)
        return false;
    m.location = in.I32();
    m.refTemp = in.I32();
    m.measDate = in.I32();
    m.balDate = in.I32();
    m.flags = in.I32();
    for (double& t : m.t)
        t = in.F64();
    m.sensors[0] = in.I32();
    m.sensors[1] = in.I32();
    m.dp = in.F64();
    m.dpl = in.F64();
    m.flag = in.U8();
    m.balDp2 = in.F64();
    m.balDistribDp = in.F64();
    m.balCircuitDp = in.F64();
    m.balanced = in.I32();
    m.balState = in.I32();
    // A record cut short shows up here: its missing fields have read as 0 and Ok() is false.
    return in.Ok();
}

void WriteValveBase(CRecordWriter& out, const SValve& v)
{
    out.U8(4);
    out.Str(v.product);
    out.F64(v.designQ);
    out.F64(v.designOpening);
    out.F64(v.curOpening);
    out.F64(v.measDp);
    out.I32(v.measDate);
    out.F64(v.balOpening1);
    out.F64(v.balDp1);
    out.F64(v.balResult);
    out.F64(v.balValue);
    out.I32(v.balParam);
    WriteBlob(out, v.blob);
}

bool ReadValveBase(CRecordReader& in, SValve& v)
{
    if (in.U8() != 4)
        return false;
    v.product = in.Str(kIdCapacity);
    v.designQ = in.F64();
    v.designOpening = in.F64();
    v.curOpening = in.F64();
    v.measDp = in.F64();
    v.measDate = in.I32();
    v.balOpening1 = in.F64();
    v.balDp1 = in.F64();
    v.balResult = in.F64();
    v.balValue = in.F64();
    v.balParam = in.I32();
    v.blob = ReadBlob(in);
    return in.Ok();
}

// The valve records by their kind: version byte, the base, the kind's own fields.
enum class EValve { Balancing, DpC, Control, Shutoff };
// Indexed by int(EValve), so the entries must stay in the enum's order and a new kind needs one
// here.
constexpr quint8 kValveVersion[] = {3, 1, 2, 1};

// The version bytes nest: a control valve starts with 2, then 4 for its base, and ends with
// param1. A shut-off valve adds nothing after the base, so it matches no branch.
void WriteValve(CRecordWriter& out, const SValve& v, EValve kind)
{
    out.U8(kValveVersion[int(kind)]);
    WriteValveBase(out, v);
    if (kind == EValve::Balancing) {
        out.I32(v.location);
        out.I32(v.mode);
        out.F64(v.kv);
    } else if (kind == EValve::DpC) {
        out.I32(v.param1);
        out.I32(v.param2);
    } else if (kind == EValve::Control) {
        out.I32(v.param1);
    }
}

// Fields that belong to another kind keep the value they had in v, which is why ReadOptionalValve
// hands in a fresh valve.
bool ReadValve(CRecordReader& in, SValve& v, EValve kind)
{
    if (in.U8() != kValveVersion[int(kind)] || !ReadValveBase(in, v))
        return false;
    if (kind == EValve::Balancing) {
        v.location = in.I32();
        v.mode = in.I32();
        v.kv = in.F64();
    } else if (kind == EValve::DpC) {
        v.param1 = in.I32();
        v.param2 = in.I32();
    } else if (kind == EValve::Control) {
        v.param1 = in.I32();
    }
    return in.Ok();
}

void WriteOptionalValve(CRecordWriter& out, const std::optional<SValve>& v, EValve kind)
{
    out.U8(v ? 1 : 0);
    if (v)
        WriteValve(out, *v, kind);
}

bool ReadOptionalValve(CRecordReader& in, std::optional<SValve>& v, EValve kind)
{
    v.reset();
    // A presence byte other than 1 means absent. A failed reader also answers 0 here, so this path
    // returns Ok() and not simply true.
    if (in.U8() != 1)
        return in.Ok();
    // The valve exists before its fields are read, so after a false result v can hold a half-read
    // one.
    v.emplace();
    return ReadValve(in, *v, kind);
}

void WritePipe(CRecordWriter& out, const std::optional<SPipe>& p)
{
    out.U8(p ? 1 : 0);
    if (!p)
        return;
    out.U8(3);
    out.I32(p->location);
    out.Str(p->id);
    out.F64(p->rLin);
    out.F64(p->kvFix);
    out.F64(p->length);
    out.F64(p->q);
    WriteBlob(out, p->blob);
}

bool ReadPipe(CRecordReader& in, std::optional<SPipe>& p)
{
    p.reset();
    if (in.U8() != 1)
        return in.Ok();
    // Tested before emplace(), so a wrong version leaves p empty.
    if (in.U8() != 3)
        return false;
    SPipe& pipe = p.emplace();
    pipe.location = in.I32();
    pipe.id = in.Str(kIdCapacity);
    pipe.rLin = in.F64();
    pipe.kvFix = in.F64();
    pipe.length = in.F64();
    pipe.q = in.F64();
    pipe.blob = ReadBlob(in);
    return in.Ok();
}

void WriteTerminalUnit(CRecordWriter& out, const std::optional<STerminalUnit>& t)
{
    out.U8(t ? 1 : 0);
    if (!t)
        return;
    out.U8(2);
    out.F64(t->dp);
    out.F64(t->value2);
    WriteBlob(out, t->blob);
}

bool ReadTerminalUnit(CRecordReader& in, std::optional<STerminalUnit>& t)
{
    t.reset();
    if (in.U8() != 1)
        return in.Ok();
    if (in.U8() != 2)
        return false;
    STerminalUnit& unit = t.emplace();
    unit.dp = in.F64();
    unit.value2 = in.F64();
    unit.blob = ReadBlob(in);
    return in.Ok();
}

// Fields 3-17 of the module record: texts, kind, place, fluid, flags, measurements, flows.
void WriteModuleHead(CRecordWriter& out, const SModule& m)
{
    out.Str(m.name);
    out.Str(m.description);
    out.I32(m.kind);
    out.I32(m.pos);
    out.Str(m.fluid);
    out.Str(m.sourceID);
    out.U8(m.cirIndex);
    out.U8(m.module);
    out.I32(qint32(m.measurements.size()));
    // QMap iterates in ascending key order, so the entries go out sorted by key. Two of them take
    // 4 + 2 * (4 + 110) = 232 bytes with the count.
    for (auto it = m.measurements.cbegin(); it != m.measurements.cend(); ++it) {
        out.I32(it.key());
        WriteMeasurement(out, it.value());
    }
    out.I16(m.reserved16);
    out.F64(m.valveMinDp);
    out.U8(m.exportFlags);
    out.F64(m.designQ);
    out.I32(m.uid);
}

bool ReadModuleHead(CRecordReader& in, SModule& m)
{
    m.name = in.Str(kTextCapacity);
    m.description = in.Str(kTextCapacity);
    m.kind = in.I32();
    m.pos = in.I32();
    m.fluid = in.Str(kIdCapacity);
    m.sourceID = in.Str(kIdCapacity);
    m.cirIndex = in.U8();
    m.module = in.U8();
    const qint32 count = in.I32();
    if (count < 0 || count > 3)
        return false;
    m.measurements.clear();
    for (qint32 i = 0; i < count && in.Ok(); ++i) {
        const qint32 key = in.I32();
        // operator[] creates the entry to fill. A key that comes twice is read into the same
        // entry, so the later values stand and the map ends up smaller than count.
        if (!ReadMeasurement(in, m.measurements[key]))
            return false;
    }
    m.reserved16 = in.I16();
    m.valveMinDp = in.F64();
    m.exportFlags = in.U8();
    m.designQ = in.F64();
    m.uid = in.I32();
    return in.Ok();
}
} // namespace

void WriteFluid(CRecordWriter& out, const SFluid& fluid)
{
    out.U8(1);
    out.Str(fluid.family);
    out.Str(fluid.additive);
    // The order of this list is the file order, and ReadFluid's list of pointers has to match it.
    for (double v : {fluid.temperature, fluid.concentration, fluid.density, fluid.viscosity, fluid.heat, fluid.freezing})
        out.F64(v);
    out.U8(fluid.heatKnown);
}

bool ReadFluid(CRecordReader& in, SFluid& fluid)
{
    if (in.U8() != 1)
        return false;
    fluid.family = in.Str(kIdCapacity);
    fluid.additive = in.Str(kIdCapacity);
    for (double* v : {&fluid.temperature, &fluid.concentration, &fluid.density, &fluid.viscosity, &fluid.heat, &fluid.freezing})
        *v = in.F64();
    fluid.heatKnown = in.U8();
    return in.Ok();
}

void WriteFluidObject(CRecordWriter& out, const SObjectPart& part, const SFluid& fluid)
{
    out.U8(2);
    WriteObjectPart(out, part);
    WriteFluid(out, fluid);
}

bool ReadFluidObject(CRecordReader& in, SObjectPart& part, SFluid& fluid)
{
    // && runs left to right, which puts the version, base and fluid reads in file order and stops
    // at the first failure.
    return in.U8() == 2 && ReadObjectPart(in, part) && ReadFluid(in, fluid);
}

void WriteModule(CRecordWriter& out, const SModule& m)
{
    out.U8(17);
    WriteTablePart(out, m.table);
    WriteModuleHead(out, m);
    out.I32(qint32(m.valves.size()));
    for (auto it = m.valves.cbegin(); it != m.valves.cend(); ++it) {
        out.I32(it.key());
        WriteValve(out, it.value(), EValve::Balancing);
    }
    WriteOptionalValve(out, m.dpc, EValve::DpC);
    WriteOptionalValve(out, m.cv, EValve::Control);
    WritePipe(out, m.pipes[0]);
    WritePipe(out, m.pipes[1]);
    WriteTerminalUnit(out, m.terminalUnit);
    out.Str(m.scheme);
    out.I32(m.returnType);
    out.F64(m.qSec);
    out.F64(m.tsSec);
    out.F64(m.trSec);
    out.Str(m.qmID);
    // Index 1 goes before index 0, and pipes 2 and 3 follow both instead of standing beside pipes
    // 0 and 1. ReadModule keeps the same order; sorting these calls by index would swap the two
    // valves in the file.
    WriteOptionalValve(out, m.shutoff[1], EValve::Shutoff);
    WriteOptionalValve(out, m.shutoff[0], EValve::Shutoff);
    WritePipe(out, m.pipes[2]);
    WritePipe(out, m.pipes[3]);
}

// Fills m in place, so a false result can leave it partly overwritten. Reading stops right after
// the last pipe, and bytes that follow stay for the caller.
bool ReadModule(CRecordReader& in, SModule& m)
{
    if (in.U8() != 17 || !ReadTablePart(in, m.table) || !ReadModuleHead(in, m))
        return false;
    const qint32 count = in.I32();
    if (count < 0 || count > 3)
        return false;
    m.valves.clear();
    for (qint32 i = 0; i < count && in.Ok(); ++i) {
        const qint32 key = in.I32();
        if (!ReadValve(in, m.valves[key], EValve::Balancing))
            return false;
    }
    if (!ReadOptionalValve(in, m.dpc, EValve::DpC) || !ReadOptionalValve(in, m.cv, EValve::Control)
        || !ReadPipe(in, m.pipes[0]) || !ReadPipe(in, m.pipes[1]) || !ReadTerminalUnit(in, m.terminalUnit))
        return false;
    m.scheme = in.Str(kIdCapacity);
    m.returnType = in.I32();
    m.qSec = in.F64();
    m.tsSec = in.F64();
    m.trSec = in.F64();
    m.qmID = in.Str(kTextCapacity);
    return ReadOptionalValve(in, m.shutoff[1], EValve::Shutoff) && ReadOptionalValve(in, m.shutoff[0], EValve::Shutoff)
        && ReadPipe(in, m.pipes[2]) && ReadPipe(in, m.pipes[3]);
}

} // namespace emu
