#include "emulatormeasure.h"

#include "emulatorplants.h"
#include "exchangefile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
const QString kExchangeFile = QStringLiteral("keldsx.vtr");
// The visit's first reading: 1 June 2026, 09:00 UTC; each circuit a minute after the one before.
constexpr qint32 kVisitStart = 1780304400;
// The balancing method the readings are those of (the instrument's method 2), and the state of a
// circuit balanced with it.
constexpr qint32 kMethod = 2, kBalanced = 1;
// The hand-held unit's sensor, the Dp sensor's two (supply, return).
constexpr int kSensorSupply = 1, kSensorReturn = 2;

// A valve characteristic: settings and their Kv, ascending.
using Characteristic = std::vector<std::pair<double, double>>;

// The catalogue's valve characteristics by product ID, from its text sources: a product block
// names its characteristic by ID (positionally or as "...::CharactID=ID"), an inherited block
// without one keeps its parent's.
class CKvCatalogue {
public:
    explicit CKvCatalogue(const QString& folder)
    {
        const QStringList files = QDir(folder).entryList({QStringLiteral("Keldb*.txt")}, QDir::Files);
        for (const QString& name : files)
            Read(QDir(folder).filePath(name));
        for (auto it = m_Parent.cbegin(); it != m_Parent.cend(); ++it) {
            if (!m_ProductCharacteristic.contains(it.key()) && m_ProductCharacteristic.contains(it.value()))
                m_ProductCharacteristic.insert(it.key(), m_ProductCharacteristic.value(it.value()));
        }
    }
    // The product's Kv at the setting (linear between the characteristic's points, held at its
    // ends); 0 when the product or its characteristic is unknown.
    double Kv(const QString& product, double setting) const
    {
        const auto c = m_Characteristics.find(m_ProductCharacteristic.value(product));
        if (c == m_Characteristics.end() || c->second.empty())
            return 0.0;
        const Characteristic& points = c->second;
        if (setting <= points.front().first)
            return points.front().second;
        if (setting >= points.back().first)
            return points.back().second;
        for (size_t i = 1; i < points.size(); ++i) {
            if (setting <= points[i].first) {
                const auto [s0, k0] = points[i - 1];
                const auto [s1, k1] = points[i];
                return k0 + (k1 - k0) * (setting - s0) / (s1 - s0);
            }
        }
        return points.back().second;
    }

private:
    void Read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        const bool utf16 = bytes.startsWith("\xFF\xFE");
        QString text = utf16 ? QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2)) : QString::fromUtf8(bytes);
        static const QRegularExpression header(QStringLiteral("^new:(\\w+)\\(([^\\\\)]+)"));
        static const QRegularExpression point(QStringLiteral("^\\s*([0-9.eE+-]+)\\\\([0-9.eE+-]+)\\s*$"));
        static const QRegularExpression inherited(QStringLiteral("^Inherited\\(([^)]+)\\)"));
        QString cls, id;
        QStringList block;
        auto finish = [&] {
            if (cls == QLatin1String("CDB_ValveCharacteristic")) {
                Characteristic points;
                for (const QString& line : block) {
                    const QRegularExpressionMatch m = point.match(line);
                    if (m.hasMatch())
                        points.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
                }
                std::sort(points.begin(), points.end());
                m_Characteristics[id] = points;
            } else if (!id.isEmpty()) {
                m_Blocks.insert(id, block);
            }
        };
        for (QString line : text.split(QLatin1Char('\n'))) {
            line = line.trimmed();
            const QRegularExpressionMatch h = header.match(line);
            if (h.hasMatch()) {
                finish();
                cls = h.captured(1);
                id = h.captured(2);
                block.clear();
                continue;
            }
            if (const QRegularExpressionMatch i = inherited.match(line); i.hasMatch() && !id.isEmpty())
                m_Parent.insert(id, i.captured(1));
            block << line;
        }
        finish();
        // A product names its characteristic by one of the characteristics' IDs.
        for (auto it = m_Blocks.cbegin(); it != m_Blocks.cend(); ++it) {
            for (const QString& line : it.value()) {
                const QString value = line.section(QLatin1Char('='), -1).trimmed();
                if (m_Characteristics.count(value)) {
                    m_ProductCharacteristic.insert(it.key(), value);
                    break;
                }
            }
        }
        m_Blocks.clear();
    }

    std::map<QString, Characteristic> m_Characteristics;
    QHash<QString, QStringList> m_Blocks;
    QHash<QString, QString> m_ProductCharacteristic;
    QHash<QString, QString> m_Parent;
};

// Dp in Pa through a Kv (m3/h at 1 bar) at the flow in m3/s, at the density in kg/m3.
double DpFromKv(double q, double kv, double rho) { return kv > 0 ? 1e5 * (rho / 1000.0) * std::pow(q * 3600.0 / kv, 2) : 0.0; }

quint16 Crc16(const QByteArray& data)
{
    quint16 crc = 0xFFFF;
    for (char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

bool EndsWithCrc(const QByteArray& data)
{
    if (data.size() < 3)
        return false;
    const quint16 crc = Crc16(data.left(data.size() - 2));
    const qsizetype n = data.size();
    return crc == quint16(static_cast<unsigned char>(data.at(n - 2)) << 8 | static_cast<unsigned char>(data.at(n - 1)));
}

struct SVisit {
    const CKvCatalogue& kv;
    QRandomGenerator random;
    qint32 date = kVisitStart;
    SMeasureRun run;
};

// The fluid the module names, water at 20 degC without one.
emu::SFluid FluidOf(const emu::SExchangeFile& file, const emu::SModule& m)
{
    const emu::SObject* o = file.Find(m.fluid);
    return o && o->kind == emu::SObject::EKind::Fluid ? o->fluid : emu::SFluid();
}

// One location of a circuit measured at its valve (the control valve at location 1 without a
// balancing valve): design flow q, supply temperature ts, the temperature drop dT.
void MeasureLocation(SVisit& visit, emu::SModule& m, int location, double q, double ts, double dT, double rho)
{
    auto valve = m.valves.find(location);
    emu::SValve* v = valve != m.valves.end() ? &valve.value() : (location == 1 && m.cv ? &*m.cv : nullptr);
    const double deviation = (visit.random.generateDouble() - 0.5) * 0.3; // within +-15 %
    emu::SMeasurement& r = m.measurements[location];
    r = emu::SMeasurement();
    r.location = location;
    r.measDate = r.balDate = visit.date;
    r.t[0] = ts + deviation;        // the hand-held unit in the room's air is not used
    r.t[kSensorSupply] = ts + deviation;
    r.t[kSensorReturn] = ts - dT * (1.0 - deviation);
    r.sensors[0] = kSensorSupply;
    r.sensors[1] = kSensorReturn;
    r.refTemp = kSensorSupply;
    r.flags = emu::kQMTemp;
    ++visit.run.circuits;
    const double kv = !v ? 0.0 : v->mode == 1 ? v->kv : visit.kv.Kv(v->product, v->designOpening);
    if (!v || kv <= 0 || q <= 0) {
        ++visit.run.withoutKv;
        return;
    }
    // The valve at its design opening lets the deviating flow through.
    const double measured = q * (1.0 + deviation);
    const double dp = DpFromKv(measured, kv, rho);
    v->curOpening = v->designOpening;
    v->measDp = dp;
    v->measDate = visit.date;
    v->balOpening1 = v->designOpening;
    v->balDp1 = dp;
    v->balResult = v->designOpening;
    r.flags |= emu::kQMDp | emu::kQMFlow;
    r.dp = dp;
    r.balDp2 = DpFromKv(q, kv, rho);
    r.balCircuitDp = (m.terminalUnit ? m.terminalUnit->dp : 0.0) + r.balDp2;
    r.balDistribDp = r.balCircuitDp * (1.0 + std::abs(deviation));
    r.balanced = kMethod;
    r.balState = kBalanced;
    r.flag = 1; // the balancing measurement is complete
}

void MeasureTree(SVisit& visit, emu::SExchangeFile& file, const QString& id)
{
    for (const QString& child : file.Children(id)) {
        emu::SObject* o = file.Find(child);
        if (!o || o->kind != emu::SObject::EKind::Module || !o->module.qmID.isEmpty())
            continue;
        emu::SModule& m = o->module;
        // A module is measured at its own valve, when it has one, before its circuits.
        if (!m.module || m.valves.contains(1) || m.cv) {
            const emu::SFluid fluid = FluidOf(file, m);
            MeasureLocation(visit, m, 1, m.designQ, fluid.temperature, 10.0, fluid.density);
            if (m.qSec > 0 && m.tsSec != m.trSec)
                MeasureLocation(visit, m, 2, m.qSec, m.tsSec, std::abs(m.tsSec - m.trSec), fluid.density);
            visit.date += 60;
        }
        if (m.module)
            MeasureTree(visit, file, child);
    }
}

// Counts over the network's records, as the plant summary's statistics hold them: the valves
// measured with a balancing state, and the modules balanced by a method that balances (1, 2, 5),
// read at an injection module's secondary side.
void CountBalanced(const emu::SExchangeFile& file, const QString& id, int& withState, int& balanced)
{
    for (const QString& child : file.Children(id)) {
        const emu::SObject* o = file.Find(child);
        if (!o || o->kind != emu::SObject::EKind::Module || !o->module.qmID.isEmpty())
            continue;
        const emu::SModule& m = o->module;
        for (auto it = m.measurements.cbegin(); it != m.measurements.cend(); ++it) {
            const bool valve = m.valves.contains(it.key()) || (it.key() == 1 && m.cv);
            withState += valve && it->balState != 0;
        }
        if (!m.module)
            continue;
        const qint32 at = m.qSec > 0 && m.measurements.contains(2) ? 2 : 1;
        const qint32 method = m.measurements.contains(at) ? m.measurements.value(at).balanced : 6;
        balanced += method == 1 || method == 2 || method == 5;
        CountBalanced(file, child, withState, balanced);
    }
}

// The plant summary's statistics after the visit: its two balancing counters set anew, the
// counts of modules and measuring valves and the total flow kept as the program wrote them
// (u8 1; u16 with state, balanced modules, modules, measured circuits; f64 total flow).
void RecountStatistics(emu::SExchangeFile& file)
{
    int withState = 0, balanced = 0;
    CountBalanced(file, QStringLiteral("PIPING_TAB"), withState, balanced);
    for (emu::SObject& o : file.objects) {
        QByteArray& stats = o.plant.stats;
        if (o.kind != emu::SObject::EKind::Plant || stats.size() < 9 || stats.at(0) != 1)
            continue;
        const auto put = [&](int at, int value) {
            const quint16 v = quint16(std::min(value, 0xFFFF));
            stats[at] = char(v & 0xFF);
            stats[at + 1] = char(v >> 8);
        };
        put(1, withState);
        put(3, balanced);
    }
}

// One plant file measured and written back as it came (with its trailer when it had one).
bool MeasureFile(SVisit& visit, const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    in.close();
    const bool trailer = EndsWithCrc(bytes);
    if (trailer)
        bytes.chop(2);
    emu::SExchangeFile file;
    if (!emu::ReadExchangeFile(bytes, file))
        return false;
    for (const emu::SObject& o : file.objects) {
        if (o.id == QLatin1String("PIPING_TAB")) {
            MeasureTree(visit, file, o.id);
            break;
        }
    }
    RecountStatistics(file);
    QByteArray out = emu::WriteExchangeFile(file);
    if (trailer) {
        const quint16 crc = Crc16(out);
        out.append(char(crc >> 8)).append(char(crc & 0xFF));
    }
    QSaveFile save(path);
    if (!save.open(QIODevice::WriteOnly) || save.write(out) != out.size() || !save.commit())
        return false;
    // The plant list shows the summary the file now holds.
    const QFileInfo info(path);
    return EnterReceivedPlant(info.absolutePath(), info.fileName(), out, trailer);
}
} // namespace

SMeasureRun MeasureStoredPlants(const QString& folder, const QString& catalogueFolder, quint32 seed)
{
    const CKvCatalogue catalogue(catalogueFolder);
    SVisit visit {catalogue, QRandomGenerator(seed), kVisitStart, {}};
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.vtr")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        if (name.compare(kExchangeFile, Qt::CaseInsensitive) == 0)
            continue;
        if (MeasureFile(visit, QDir(folder).filePath(name)))
            ++visit.run.plants;
        else if (visit.run.error.isEmpty())
            visit.run.error = name;
    }
    return visit.run;
}
