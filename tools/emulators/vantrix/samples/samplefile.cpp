#include "samplefile.h"

#include <cmath>

namespace samples {
// Named, not anonymous: the plant files' helpers share the batch these are compiled in.
namespace exchangesample {
using emu::kNoTemp;
constexpr qint32 kStart = 1236952800; // 13 March 2009, 14:00
const QString kFluid = QStringLiteral("PARAM_HMXWC");
const QString kRoot = QStringLiteral("{ROOT_TABLE}");

emu::SObject Table(const QString& id, const QString& name, bool typed, const QString& cls = QStringLiteral("CTable"))
{
    emu::SObject o;
    o.kind = typed ? emu::SObject::EKind::TypedTable : emu::SObject::EKind::Table;
    o.className = cls;
    o.id = id;
    o.table.name = name;
    o.table.object.owners = {kRoot};
    return o;
}

emu::SObject ModuleObject(const QString& id, const emu::SModule& m)
{
    emu::SObject o;
    o.kind = emu::SObject::EKind::Module;
    o.className = QStringLiteral("CDS_HydroModX");
    o.id = id;
    o.module = m;
    // Named by its ID, as every new table is: a table holds no table of its own name.
    o.module.table.name = id;
    return o;
}

// The tables, the fluid and the plant summary of a new exchange file.
void AddFrame(emu::SExchangeFile& file)
{
    emu::SObject root = Table(kRoot, kRoot, false);
    file.Add(root, QString());
    file.Add(Table(QStringLiteral("PARAM_TAB"), QStringLiteral("Parameter table"), false), kRoot);
    file.Add(Table(QStringLiteral("WC_TAB"), QStringLiteral("Water char table QM and Log"), false), kRoot);
    file.Add(Table(QStringLiteral("PIPING_TAB"), QStringLiteral("Piping table"), true, QStringLiteral("CDS_HMXTable")), kRoot);
    file.Add(Table(QStringLiteral("QUICKMEAS_TAB"), QStringLiteral("Quick measurement table"), true, QStringLiteral("CDS_QMTable")), kRoot);
    file.Add(Table(QStringLiteral("QMTEMP_TAB"), QStringLiteral("Temporary QM table"), true, QStringLiteral("CDS_QMTable")), kRoot);
    file.Add(Table(QStringLiteral("LOGGEDDATA_TAB"), QStringLiteral("Logged data table"), true, QStringLiteral("CDS_LogTable")), kRoot);
    emu::SObject fluid;
    fluid.kind = emu::SObject::EKind::Fluid;
    fluid.className = QStringLiteral("CDS_WaterCharacteristic");
    fluid.id = kFluid;
    fluid.object.owners = {QStringLiteral("PARAM_TAB")};
    file.Add(fluid, QStringLiteral("PARAM_TAB"));
    emu::SObject plant;
    plant.kind = emu::SObject::EKind::Plant;
    plant.className = QStringLiteral("CDS_PlantX");
    plant.id = QStringLiteral("PLANT_INFO");
    plant.object.owners = {QStringLiteral("PARAM_TAB")};
    plant.plant.texts.insert(0, QStringLiteral("Sample plant"));
    file.Add(plant, QStringLiteral("PARAM_TAB"));
}

// What the instrument measured on the circuit of each position; together every quantity.
struct SCircuit {
    const char* scheme;
    qint32 kind;
    bool kvValve, controlValve;
    qint32 flags;
    double dpl, supply, ret;
};
constexpr qint32 kDp = emu::kQMDp, kFlow = emu::kQMFlow, kTemp = emu::kQMTemp, kPower = emu::kQMPower, kDpl = emu::kQMDpl;
constexpr SCircuit kCircuits[] = {
    {"SP", 0, false, false, kDp, 0, kNoTemp, kNoTemp},
    {"DC_BV", 1, true, false, kDp | kFlow | kTemp | kPower, 0, 70.0, 55.0},
    {"2WD_BV3", 2, false, true, kDp | kTemp, 0, 65.0, 52.0},
    {"2WD_PICV", 4, false, true, kDp | kDpl, 12000, kNoTemp, kNoTemp},
    {"2WD_PICV", 4, false, true, kDp, 0, kNoTemp, kNoTemp},
    {"2WD_PICV", 4, false, true, kDp | kDpl | kTemp, 15000, 60.0, 45.0},
    {"2WD_DPCBCV", 6, false, true, kDp, 0, kNoTemp, kNoTemp},
};

emu::SModule Circuit(int i, const QString& owner)
{
    const SCircuit& c = kCircuits[i];
    emu::SModule m;
    m.table.object.owners = {owner};
    m.name = QStringLiteral("Circuit %1").arg(i);
    m.kind = c.kind;
    m.pos = i + 1;
    m.fluid = kFluid;
    m.scheme = QLatin1String(c.scheme);
    m.designQ = 0.0002 * (i + 1);
    emu::SMeasurement& meas = m.measurements[1];
    meas.measDate = kStart + 600 * i;
    meas.flags = c.flags;
    meas.dp = 5000 + 500 * i;
    meas.dpl = c.dpl;
    meas.t[1] = c.supply;
    meas.t[2] = c.ret;
    meas.sensors[0] = 1;
    meas.sensors[1] = 2;
    emu::SValve valve;
    valve.designQ = m.designQ;
    if (c.kvValve) { // measured on it: its Dp and date are the measurement's
        emu::SValve& bv = m.valves[1] = valve;
        bv.mode = 1;
        bv.kv = 2.5;
        bv.measDp = meas.dp;
        bv.measDate = meas.measDate;
    }
    if (c.controlValve) {
        m.cv = valve;
        m.cv->param1 = 1;
        m.shutoff[1] = valve;
    }
    emu::SPipe& pipe = m.pipes[1].emplace();
    pipe.location = 1;
    pipe.length = 10.0;
    return m;
}

// A riser of a circuit of each kind, and the statistics of it: the flow of the circuits of a
// kind other than 0, the circuits measured on their balancing valve.
void AddNetwork(emu::SExchangeFile& file)
{
    const QString riserID = QStringLiteral("HMX_RISER");
    emu::SModule riser;
    riser.table.object.owners = {QStringLiteral("PIPING_TAB")};
    riser.name = QStringLiteral("Riser");
    riser.fluid = kFluid;
    riser.scheme = QStringLiteral("DC_BV");
    riser.module = 1;
    riser.valves[1] = emu::SValve();
    file.Add(ModuleObject(riserID, riser), QStringLiteral("PIPING_TAB"));
    double total = 0;
    quint16 measured = 0;
    for (int i = 0; i < int(std::size(kCircuits)); ++i) {
        const emu::SModule m = Circuit(i, riserID);
        total += m.kind != 0 ? m.designQ : 0.0;
        measured += m.valves.contains(1) ? 1 : 0;
        file.Add(ModuleObject(QStringLiteral("HMX_C%1").arg(i), m), riserID);
    }
    emu::CRecordWriter stats;
    stats.U8(1);
    stats.U16(0); // measured circuits with a balancing state
    stats.U16(0); // balanced modules
    stats.U16(1); // modules
    stats.U16(measured);
    stats.F64(total);
    file.Find(QStringLiteral("PLANT_INFO"))->plant.stats = stats.Bytes();
}

// Quick measurements on a valve given by its Kv of 3.0, together of every quantity; the first
// two are one measurement pair.
void AddQuickMeasurements(emu::SExchangeFile& file)
{
    const struct {
        const char* name;
        const char* qmID;
        qint32 flags;
        double t1, t2, dpl;
    } rows[] = {
        {"QM supply", "QM-PAIR", kDp | kTemp, 70.0, 55.0, 0},
        {"QM return", "QM-PAIR", kFlow | kPower, 68.0, 52.0, 0},
        {"QM single", "QM-ONE", kDp, kNoTemp, kNoTemp, 0},
        {"QM circuit", "QM-DPL", kDp | kDpl, kNoTemp, kNoTemp, 14000},
    };
    int i = 0;
    for (const auto& r : rows) {
        emu::SModule m;
        m.table.object.owners = {QStringLiteral("QUICKMEAS_TAB")};
        m.name = QLatin1String(r.name);
        m.qmID = QLatin1String(r.qmID);
        m.kind = 1;
        m.fluid = kFluid;
        m.scheme = QStringLiteral("DC_BV");
        emu::SMeasurement& meas = m.measurements[1];
        meas.measDate = kStart + 3600 * i;
        meas.flags = r.flags;
        meas.dp = 8000;
        meas.dpl = r.dpl;
        meas.t[1] = r.t1;
        meas.t[2] = r.t2;
        meas.sensors[0] = 1;
        meas.sensors[1] = 2;
        emu::SValve& bv = m.valves[1];
        bv.mode = 1;
        bv.kv = 3.0;
        bv.measDp = meas.dp;
        bv.measDate = meas.measDate;
        file.Add(ModuleObject(QStringLiteral("QM_%1").arg(++i), m), QStringLiteral("QUICKMEAS_TAB"));
    }
}

emu::SCurve Polynomial(double scale, qint32 parameter)
{
    emu::SCurve c;
    c.kind = 1;
    c.count = 2;
    c.coefficients = {0.0, scale};
    c.parameter = parameter;
    return c;
}

// A 10 kOhm probe on a divider of 10 kOhm read over 16 bits; its values are fluid temperatures.
emu::SCurve Thermistor()
{
    emu::SCurve c;
    c.kind = 3;
    c.count = 5;
    c.coefficients = {10000.0, 65535.0, 1.129e-3, 2.341e-4, 8.775e-8};
    c.parameter = 3;
    return c;
}

// A measured channel's curve and 120 samples: Dp in Pa, probe 1 about 60 degC (through the
// thermistor in mode 2, about 13000 to 22800 on the divider), probe 2 about 45 degC.
void FillChannel(emu::SChannel& c, qint32 mode)
{
    if (!c.Measured())
        return;
    c.curve = c.number == emu::kChanDp ? Polynomial(1.0, 0) : mode == 2 ? Thermistor() : Polynomial(0.01, c.number == emu::kChanT1 ? 3 : 0);
    for (int i = 0; i < 120; ++i) {
        const double wave = std::sin(i / 9.0);
        if (c.number == emu::kChanDp)
            c.raw << qint16(8000 + 1500 * wave);
        else if (mode == 2)
            c.raw << qint16(17900 + 4900 * wave);
        else
            c.raw << qint16(c.number == emu::kChanT1 ? 6000 + 300 * wave : 4500 + 200 * std::cos(i / 7.0));
    }
    c.flags = QByteArray(c.raw.size(), '\0');
}

// A logging of every mode with probe 1 where one probe is used, a minute apart; mode 1 with the
// catalogue's valve at setting 2.5, the others with a valve given by its Kv of 2.5.
void AddLoggings(emu::SExchangeFile& file, const QString& valve)
{
    for (qint32 mode = 0; mode <= 6; ++mode) {
        emu::SObject o;
        o.kind = emu::SObject::EKind::Logging;
        o.className = QStringLiteral("CDS_LogDataX");
        o.id = QStringLiteral("LOG_%1").arg(mode);
        emu::SLogging& log = o.logging;
        log.object.owners = {QStringLiteral("LOGGEDDATA_TAB")};
        log.mode = mode;
        log.name = QStringLiteral("Logging mode %1").arg(mode);
        log.description = QStringLiteral("Sample logging of mode %1").arg(mode);
        log.plant = QStringLiteral("Sample plant");
        log.module = QStringLiteral("Circuit %1").arg(mode);
        log.start = kStart + 86400 + 7200 * mode;
        log.interval = 60;
        const bool product = mode == 1 && !valve.isEmpty();
        log.valveProduct = product ? 1 : 0;
        log.valveID = product ? valve : QString();
        log.setting = product ? 2.5 : 0.0;
        log.kv = product ? 0.0 : 2.5;
        log.channels = emu::ChannelsOfMode(mode, 1);
        for (emu::SChannel& c : log.channels)
            FillChannel(c, mode);
        file.Add(o, QStringLiteral("LOGGEDDATA_TAB"));
    }
}
} // namespace exchangesample

emu::SExchangeFile ExchangeFile(const QString& valve)
{
    using namespace exchangesample;
    emu::SExchangeFile file;
    file.uniqueID = QStringLiteral("SAMPLE-keldsx");
    AddFrame(file);
    AddNetwork(file);
    AddQuickMeasurements(file);
    AddLoggings(file, valve);
    return file;
}

} // namespace samples
