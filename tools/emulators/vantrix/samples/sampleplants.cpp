#include "sampleplants.h"

#include "exchangefile.h"

#include <algorithm>

namespace samples {
// Named, not anonymous: the exchange file's helpers share the batch these are compiled in.
namespace plantsample {
constexpr qint32 kStart = 1236952800; // 13 March 2009, 14:00
constexpr double kNoTemp = emu::kNoTemp;
constexpr qint32 kDp = emu::kQMDp, kFlow = emu::kQMFlow, kTemp = emu::kQMTemp, kPower = emu::kQMPower, kDpl = emu::kQMDpl;
const QString kFluid = QStringLiteral("PARAM_HMXWC");
const QString kRoot = QStringLiteral("{ROOT_TABLE}");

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

emu::SObject Object(emu::SObject::EKind kind, const char* cls, const QString& id, const QString& owner)
{
    emu::SObject o;
    o.kind = kind;
    o.className = QLatin1String(cls);
    o.id = id;
    if (!owner.isEmpty())
        (kind == emu::SObject::EKind::Table || kind == emu::SObject::EKind::TypedTable ? o.table.object : o.object).owners = {owner};
    return o;
}

emu::SObject ModuleObject(const QString& id, emu::SModule m)
{
    emu::SObject o = Object(emu::SObject::EKind::Module, "CDS_HydroModX", id, QString());
    m.table.name = id; // a table holds no table of its own name
    o.module = std::move(m);
    return o;
}

// A circuit at position i + 1, its pipe named by no pipe; a balancing valve that is no Kv is
// the catalogue's (none: the circuit is measured by its Dp and temperatures only).
emu::SModule Circuit(int i, const QString& plant, const QString& valve, const QString& owner)
{
    const SCircuit& c = kCircuits[i];
    emu::SModule m;
    m.table.object.owners = {owner};
    m.name = plant + QStringLiteral(" Circuit %1").arg(i);
    m.scheme = QLatin1String(c.scheme);
    m.fluid = kFluid;
    m.pos = i + 1;
    m.designQ = 0.0002 * (i + 1);
    emu::SMeasurement& meas = m.measurements[1];
    meas.measDate = kStart + 600 * i;
    meas.dp = 5000 + 500 * i;
    meas.dpl = c.dpl;
    meas.t[1] = c.supply;
    meas.t[2] = c.ret;
    meas.sensors[0] = 1;
    meas.sensors[1] = 2;
    const bool onValve = c.mode == 1 || (c.mode == 0 && !valve.isEmpty());
    meas.flags = onValve ? c.flags : c.flags & ~(kFlow | kPower);
    if (c.mode >= 0) {
        emu::SValve& v = m.valves[1];
        v.mode = c.mode;
        v.kv = c.mode == 1 ? 2.5 : 0;
        v.product = c.mode == 0 ? valve : QString();
        v.designQ = m.designQ;
        v.designOpening = v.curOpening = c.mode == 0 ? 2.0 : 0;
        v.measDp = meas.dp;
        v.measDate = meas.measDate;
    }
    // The kind the program computes: a valve by its Kv or with a product is kind 1.
    m.kind = onValve ? 1 : 0;
    emu::SPipe& pipe = m.pipes[1].emplace();
    pipe.location = 1;
    pipe.length = 10.0;
    pipe.q = m.designQ;
    return m;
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

// The parameter table with the fluid (water at 20 degC) and the plant summary, the network
// table, the root.
void AddFrame(emu::SExchangeFile& file, const emu::SPlantSummary& summary)
{
    using K = emu::SObject::EKind;
    file.Add(Object(K::Table, "CTable", kRoot, QString()), QString());
    emu::SObject params = Object(K::Table, "CTable", QStringLiteral("PARAM_TAB"), kRoot);
    params.table.name = QStringLiteral("Parameters");
    file.Add(params, kRoot);
    emu::SObject network = Object(K::TypedTable, "CDS_HMXTable", QStringLiteral("PIPING_TAB"), kRoot);
    network.table.name = QStringLiteral("Piping");
    file.Add(network, kRoot);
    file.Find(kRoot)->table.name = QStringLiteral("Root");
    emu::SObject fluid = Object(K::Fluid, "CDS_WaterCharacteristic", kFluid, QStringLiteral("PARAM_TAB"));
    fluid.fluid.heatKnown = 1;
    file.Add(fluid, QStringLiteral("PARAM_TAB"));
    emu::SObject plant = Object(K::Plant, "CDS_PlantX", QStringLiteral("PLANT_INFO"), kRoot);
    plant.plant = summary;
    file.Add(plant, kRoot);
}
} // namespace plantsample

QByteArray PlantFile(const QString& plant, const QString& file, const QString& valve, emu::SPlantSummary& summary)
{
    using namespace plantsample;
    const QString riserID = QStringLiteral("HMX_RISER");
    emu::SModule riser;
    riser.table.object.owners = {QStringLiteral("PIPING_TAB")};
    riser.name = plant + QStringLiteral(" Riser");
    riser.scheme = QStringLiteral("DC_BV");
    riser.fluid = kFluid;
    riser.module = 1;
    riser.pos = 1;
    emu::SMeasurement& none = riser.measurements[1]; // not measured
    none.sensors[0] = 1;
    none.sensors[1] = 2;
    riser.valves[1] = emu::SValve(); // its own balancing valve, not measured
    QList<emu::SModule> circuits;
    double total = 0;
    int measured = 0;
    for (int i = 0; i < int(std::size(kCircuits)); ++i) {
        circuits << Circuit(i, plant, valve, riserID);
        if (circuits.last().kind == 1) {
            ++measured;
            total += circuits.last().designQ;
        }
    }
    riser.designQ = total;

    summary = emu::SPlantSummary();
    summary.texts.insert(0, plant);
    summary.stats = Statistics(1, measured, total);
    emu::SExchangeFile exchange;
    exchange.uniqueID = QStringLiteral("SAMPLE-") + file;
    AddFrame(exchange, summary); // the file's own summary names no file
    exchange.Add(ModuleObject(riserID, riser), QStringLiteral("PIPING_TAB"));
    for (int i = 0; i < circuits.size(); ++i)
        exchange.Add(ModuleObject(QStringLiteral("HMX_C%1").arg(i), circuits[i]), riserID);
    summary.SetFileName(file);
    return emu::WriteExchangeFile(exchange);
}

} // namespace samples
