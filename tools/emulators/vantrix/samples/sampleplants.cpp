#include "sampleplants.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace samples {
namespace {
constexpr qint32 kStart = 1236952800; // 13 March 2009, 14:00
constexpr quint16 kExchangeVersion = 4030;
constexpr double kNoTemp = -273.15;
constexpr qint32 kDp = 0x1, kFlow = 0x2, kTemp = 0x4, kPower = 0x8, kDpl = 0x10;
const QString kFluid = QStringLiteral("PARAM_HMXWC");

// One circuit of the sample: its valve and what was measured on it.
struct SCircuit {
    const char* scheme;
    int mode; // of the balancing valve: 0 catalogue product, 1 given by its Kv; -1 no valve
    qint32 flags;
    double dpl; // Pa; 0 none
    double supply, ret; // degC
};
constexpr SCircuit kCircuits[] = {
    {"SP", -1, kDp, 0, kNoTemp, kNoTemp},
    {"DC_BV", 1, kDp | kFlow | kTemp | kPower, 0, 70.0, 55.0},
    {"DC_BV", 0, kDp | kTemp, 0, 65.0, 52.0},
    {"DC_BV", 0, kDp | kDpl | kFlow, 12000, kNoTemp, kNoTemp},
    {"DC_BV", 0, kDp | kFlow, 0, kNoTemp, kNoTemp},
    {"DC_BV", 0, kDp | kDpl | kTemp | kFlow | kPower, 15000, 60.0, 45.0},
    {"DC_BV", 0, kDp | kFlow | kPower, 0, 62.0, 48.0},
};

struct SValve {
    QString product;
    int mode = 0;
    double kv = 0, q = 0, opening = 0, measDp = 0;
    qint32 measDate = 0;
};

struct SMeasurement {
    qint32 date = 0, flags = 0;
    double t[4] = {kNoTemp, kNoTemp, kNoTemp, kNoTemp};
    double dp = 0, dpl = 0;
};

// A module record: the circuit fields the sample uses, the others at their new-record values.
struct SModule {
    QString id, name, scheme, owner;
    int kind = 0, pos = 0;
    bool module = false;
    double q = 0;
    QStringList children;
    SMeasurement meas;
    bool hasValve = false;
    SValve valve;
    double pipeLength = 0;
};

void MeasRecord(emu::CRecordWriter& out, const SMeasurement& m)
{
    out.U8(2);
    out.I32(1); // location
    out.I32(-1); // no reference temperature
    out.I32(m.date);
    out.I32(0);
    out.I32(m.flags);
    for (double t : m.t)
        out.F64(t);
    out.I32(1); // the Dp sensor's two probes give the difference
    out.I32(2);
    out.F64(m.dp);
    out.F64(m.dpl);
    out.U8(0);
    for (int i = 0; i < 3; ++i)
        out.F64(0); // balancing Dps
    out.I32(0); // not balanced
    out.I32(0);
}

void BalancingValve(emu::CRecordWriter& out, const SValve& v)
{
    out.U8(3);
    out.U8(4); // the base record
    out.Str(v.product);
    out.F64(v.q);
    out.F64(v.opening); // design opening
    out.F64(v.opening); // found so on site
    out.F64(v.measDp);
    out.I32(v.measDate);
    for (int i = 0; i < 4; ++i)
        out.F64(0); // balancing values
    out.I32(2);
    out.I32(0); // no block
    out.I32(1); // location
    out.I32(v.mode);
    out.F64(v.kv);
}

void CircuitPipe(emu::CRecordWriter& out, double length, double q)
{
    out.U8(3);
    out.I32(1);
    out.Str(QString()); // the instrument names no pipe
    out.F64(0);
    out.F64(0);
    out.F64(length);
    out.F64(q);
    out.I32(0);
}

void ModuleRecord(emu::CRecordWriter& out, const SModule& m)
{
    out.U8(17);
    // A table does not hold a table of its own name: each module's table is named by its ID.
    out.TablePart(m.children, m.id, m.owner);
    out.Str(m.name);
    out.Str(QString());
    out.I32(m.kind);
    out.I32(m.pos);
    out.Str(kFluid);
    out.Str(QString());
    out.U8(0);
    out.U8(m.module ? 1 : 0);
    out.I32(1);
    out.I32(1);
    MeasRecord(out, m.meas);
    out.I16(0);
    out.F64(3000); // minimum valve Dp
    out.U8(0);
    out.F64(m.q);
    out.I32(0); // uid
    out.I32(m.hasValve ? 1 : 0);
    if (m.hasValve) {
        out.I32(1);
        BalancingValve(out, m.valve);
    }
    out.U8(0); // no DpC
    out.U8(0); // no control valve
    out.U8(0); // no distribution pipe
    out.U8(m.pipeLength > 0 ? 1 : 0);
    if (m.pipeLength > 0)
        CircuitPipe(out, m.pipeLength, m.q);
    out.U8(0); // no terminal unit
    out.Str(m.scheme);
    out.I32(0);
    out.F64(0);
    out.F64(0);
    out.F64(0);
    out.Str(QString());
    out.U8(0);
    out.U8(0);
    out.U8(0);
    out.U8(0);
}

// Water at 20 degC.
void FluidRecord(emu::CRecordWriter& out)
{
    out.U8(2);
    out.DataPart(QStringLiteral("PARAM_TAB"));
    out.U8(1);
    out.Str(QStringLiteral("WATER_ADDIT"));
    out.Str(QStringLiteral("WATER"));
    out.F64(20.0);
    out.F64(0.0);
    out.F64(998.2);
    out.F64(1.004e-6);
    out.F64(4182.0);
    out.F64(0.0);
    out.U8(1);
}

// The plant statistics section: measured circuits with a balancing state, balanced modules,
// modules, measured circuits, total flow.
QByteArray Statistics(int modules, int measured, double total)
{
    emu::CRecordWriter s;
    s.U8(1);
    s.U16(0);
    s.U16(0);
    s.U16(quint16(modules));
    s.U16(quint16(measured));
    s.F64(total);
    return s.Bytes();
}

// A plain table's record.
void Table(emu::CRecordWriter& out, const QStringList& children, const QString& name, const QString& owner)
{
    out.TablePart(children, name, owner);
}
} // namespace

QByteArray PlantFile(const QString& plant, const QString& file, const QString& valve, emu::SPlantSummary& summary)
{
    std::map<QString, SModule> modules; // by ID: the records go in ID order
    SModule riser;
    riser.id = QStringLiteral("HMX_RISER");
    riser.name = plant + QStringLiteral(" Riser");
    riser.scheme = QStringLiteral("DC_BV");
    riser.module = true;
    riser.owner = QStringLiteral("PIPING_TAB");
    riser.pos = 1;
    riser.hasValve = true; // its own balancing valve, not measured
    double total = 0;
    int measured = 0;
    for (int i = 0; i < int(std::size(kCircuits)); ++i) {
        const SCircuit& c = kCircuits[i];
        SModule m;
        m.id = QStringLiteral("HMX_C%1").arg(i);
        m.owner = riser.id;
        m.name = plant + QStringLiteral(" Circuit %1").arg(i);
        m.scheme = QLatin1String(c.scheme);
        m.pos = i + 1;
        m.q = 0.0002 * (i + 1);
        m.pipeLength = 10.0;
        m.meas.date = kStart + 600 * i;
        m.meas.dp = 5000 + 500 * i;
        m.meas.dpl = c.dpl;
        m.meas.t[1] = c.supply;
        m.meas.t[2] = c.ret;
        const bool onValve = c.mode == 1 || (c.mode == 0 && !valve.isEmpty());
        m.meas.flags = onValve ? c.flags : c.flags & ~(kFlow | kPower);
        if (c.mode >= 0) {
            m.hasValve = true;
            m.valve.mode = c.mode;
            m.valve.kv = c.mode == 1 ? 2.5 : 0;
            m.valve.product = c.mode == 0 ? valve : QString();
            m.valve.q = m.q;
            m.valve.opening = c.mode == 0 ? 2.0 : 0;
            m.valve.measDp = m.meas.dp;
            m.valve.measDate = m.meas.date;
        }
        // The kind the program computes: a valve by its Kv or with a product is kind 1.
        m.kind = onValve ? 1 : 0;
        if (onValve) {
            ++measured;
            total += m.q;
        }
        riser.children << m.id;
        modules.emplace(m.id, m);
    }
    riser.q = total;
    modules.emplace(riser.id, riser);

    summary = emu::SPlantSummary();
    summary.texts.insert(0, plant);
    summary.stats = Statistics(1, measured, total);
    emu::SPlantSummary inFile = summary; // the file's own summary names no file
    summary.SetFileName(file);

    emu::CRecordWriter out;
    out.Signature(kExchangeVersion);
    out.ExchangeHeader(QStringLiteral("SAMPLE-") + file, inFile);
    // Every record in ID order: "HMX_..." < "PARAM_..." < "PIPING_TAB" < "PLANT_INFO" < "{ROOT_TABLE}".
    for (const auto& [id, m] : modules) {
        out.BeginRecord(kExchangeVersion, QStringLiteral("CDS_HydroModX"), id);
        ModuleRecord(out, m);
    }
    out.BeginRecord(kExchangeVersion, QStringLiteral("CDS_WaterCharacteristic"), kFluid);
    FluidRecord(out);
    out.BeginRecord(kExchangeVersion, QStringLiteral("CTable"), QStringLiteral("PARAM_TAB"));
    const QString root = QStringLiteral("{ROOT_TABLE}");
    Table(out, {kFluid}, QStringLiteral("Parameters"), root);
    out.BeginRecord(kExchangeVersion, QStringLiteral("CDS_HMXTable"), QStringLiteral("PIPING_TAB"));
    out.U8(1);
    Table(out, {riser.id}, QStringLiteral("Piping"), root);
    out.BeginRecord(kExchangeVersion, QStringLiteral("CDS_PlantX"), QStringLiteral("PLANT_INFO"));
    out.PlantSummary(inFile, root);
    out.BeginRecord(kExchangeVersion, QStringLiteral("CTable"), root);
    Table(out, {QStringLiteral("PARAM_TAB"), QStringLiteral("PIPING_TAB"), QStringLiteral("PLANT_INFO")}, QStringLiteral("Root"), QString());
    out.End(root);
    return out.Bytes();
}

} // namespace samples
