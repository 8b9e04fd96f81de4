// vantrix-samples DIR [--catalogue KELDB.DB]: writes into DIR the files an instrument holds: the
// exchange file "keldsx.vtr" with modules of every circuit kind and quick measurements (two of
// them one measurement pair) and loggings of every mode, through the program's exchange library;
// "MetaFile.kmd" listing two plants and the two plant files through the emulator's own records
// (sampleplants.h). The catalogue (by default DATA/KELDB.DB beside the program) gives the circuit
// schemes, the measuring valve and the balancing valve of the logging made with a catalogue valve.

#include "sampleplants.h"

#include "core/binstream.h"
#include "core/database.h"
#include "network/hmxpipe.h"
#include "project/keldatastructx.h"
#include "project/tablehm.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "catalogue/characteristic.h"
#include "catalogue/controlvalve.h"
#include "catalogue/valves.h"
#include "project/functioncurve.h"
#include "instruments/exchange/dshydromodx.h"
#include "instruments/exchange/logdatax.h"
#include "instruments/exchange/plantx.h"
#include "instruments/exchange/registerexchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cmath>
#include <cstdio>

namespace {
constexpr qint32 kStart = 1236952800; // 13 March 2009, 14:00

bool Save(CDataBase& db, const QString& path)
{
    CBinOStream out;
    if (!db.Write(out))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out.Data()) == out.Size() && file.commit();
}

CDS_HydroModX* Add(CKelDataStructX& db, const char* table, const QString& name)
{
    IDPTR ref;
    if (!db.CreateObject(ref, CDS_HydroModX::StaticClassName()))
        return nullptr;
    static_cast<CTable*>(db.Get(QLatin1String(table)).MP)->Insert(ref, true);
    auto* m = static_cast<CDS_HydroModX*>(ref.MP);
    m->SetHMName(name);
    m->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
    return m;
}

// The first balancing valve of the catalogue (no control valve) with measuring points and a
// characteristic with settings; empty when none.
QString MeasuringValve(CDataBase& products)
{
    const CDataIndex& index = products.GetIndex();
    for (int i = 0; i < index.GetCount(); ++i) {
        const auto* v = dynamic_cast<const CDB_RegulatingValve*>(index.At(i));
        if (v && !dynamic_cast<const CDB_ControlValve*>(v) && !v->IsDeleted() && v->GetMeasPt() != 0
            && v->GetValveCharacteristic() && v->GetValveCharacteristic()->GetMaxSetting() > 0)
            return v->GetID();
    }
    std::fprintf(stderr, "vantrix-samples: the catalogue has no balancing valve with measuring points\n");
    return QString();
}

// What the instrument measured on the circuit of each kind 0-6; together every quantity it
// records. Flow and power need a measuring valve and are left out of a circuit without one.
struct SMeasured {
    qint32 flags;
    double dpl; // Pa; 0 none
    double supply, ret; // degC; -273.15 not measured
};
constexpr qint32 kDp = CDS_HydroModX::QMDpFlag, kFlow = CDS_HydroModX::QMFlowFlag, kTemp = CDS_HydroModX::QMTempFlag,
                 kPower = CDS_HydroModX::QMPowerFlag, kDpl = CDS_HydroModX::QMDplFlag;
constexpr SMeasured kMeasured[] = {
    {kDp, 0, -273.15, -273.15},
    {kDp | kFlow | kTemp | kPower, 0, 70.0, 55.0},
    {kDp | kTemp, 0, 65.0, 52.0},
    {kDp | kDpl, 12000, -273.15, -273.15},
    {kDp | kFlow, 0, -273.15, -273.15},
    {kDp | kDpl | kTemp | kFlow | kPower, 15000, 60.0, 45.0},
    {kDp, 0, -273.15, -273.15},
};

// A module of each circuit kind under a module "Riser", each measured once; a balancing valve
// that is no Kv takes the catalogue's measuring valve.
void AddNetwork(CKelDataStructX& db, const QString& prefix, const QString& measuringValve)
{
    CDS_HydroModX* riser = Add(db, "PIPING_TAB", prefix + QStringLiteral("Riser"));
    riser->SetModule(true);
    riser->SetSchemeForKind(nullptr, 1, 0, 0, false, false, true);
    for (int kind = 0; kind <= 6; ++kind) {
        IDPTR ref;
        db.CreateObject(ref, CDS_HydroModX::StaticClassName());
        riser->Insert(ref, true);
        auto* c = static_cast<CDS_HydroModX*>(ref.MP);
        c->SetHMName(QStringLiteral("%1Circuit %2").arg(prefix).arg(kind));
        c->SetWaterCharIDPtr(QStringLiteral("PARAM_HMXWC"));
        c->SetPos(kind + 1);
        c->SetSchemeForKind(nullptr, kind, kind == 3 ? 1 : 0, 0, false, true, true);
        if (kind == 1)
            c->SetKvMode(2.5);
        if (CDS_HydroModX::CBV* bv = c->GetValve(1); bv && bv->GetMode() == 0 && !measuringValve.isEmpty())
            bv->SetProductID(measuringValve);
        c->SetFlow(0.0002 * (kind + 1));
        c->GetOrCreatePipe(1)->SetLength(10.0);
        const SMeasured& m = kMeasured[kind];
        CDS_HydroModX::CBase* v = c->GetMeasuringValve(1);
        CDS_HydroModX::CMeasData* d = c->GetMeasData(1);
        d->m_MeasDate = kStart + 600 * kind;
        d->m_QMFlags = v ? m.flags : m.flags & ~(kFlow | kPower);
        d->m_dMeasDp = 5000 + 500 * kind;
        d->m_dMeasDpl = m.dpl;
        d->m_dT[1] = m.supply;
        d->m_dT[2] = m.ret;
        d->m_UsedDTSensor[0] = 1;
        d->m_UsedDTSensor[1] = 2;
        if (v) {
            v->m_dMeasDpV = d->m_dMeasDp;
            v->m_iMeasDateV = d->m_MeasDate;
        }
    }
}

void AddQuickMeasurements(CKelDataStructX& db)
{
    const struct {
        const char* name;
        const char* qmID;
        qint32 flags;
        double t0, t1;
    } rows[] = {
        {"QM supply", "QM-PAIR", CDS_HydroModX::QMDpFlag | CDS_HydroModX::QMTempFlag, 70.0, 55.0},
        {"QM return", "QM-PAIR", CDS_HydroModX::QMFlowFlag | CDS_HydroModX::QMPowerFlag, 68.0, 52.0},
        {"QM single", "QM-ONE", CDS_HydroModX::QMDpFlag, -273.15, -273.15},
    };
    int i = 0;
    for (const auto& r : rows) {
        CDS_HydroModX* m = Add(db, "QUICKMEAS_TAB", QLatin1String(r.name));
        m->SetQMID(QLatin1String(r.qmID));
        m->SetKvMode(3.0);
        CDS_HydroModX::CMeasData* d = m->GetMeasData(1);
        d->m_MeasDate = kStart + 3600 * i++;
        d->m_QMFlags = r.flags;
        d->m_dMeasDp = 8000;
        d->m_dT[1] = r.t0;
        d->m_dT[2] = r.t1;
        d->m_UsedDTSensor[0] = 1;
        d->m_UsedDTSensor[1] = 2;
        if (CDS_HydroModX::CBV* bv = m->GetValve(1))
            bv->m_dMeasDpV = 8000;
    }
}

// The first balancing valve of the catalogue that has a valve characteristic; empty when none.
QString CatalogueValve(CDataBase& products)
{
    auto* valves = dynamic_cast<CTable*>(products.Get(QStringLiteral("REGVALV_TAB")).MP);
    for (int i = 0; valves && i < valves->GetChildren().GetCount(); ++i) {
        auto* v = dynamic_cast<CDB_RegulatingValve*>(valves->GetChildren().At(i));
        if (v && v->GetValveCharacteristic() && v->GetValveCharacteristic()->GetMaxSetting() > 0)
            return v->GetID();
    }
    return QString();
}

CFunctionCurve::SDescription Scaled(double scale, qint32 quantity)
{
    CFunctionCurve::SDescription c;
    c.kind = CFunctionCurve::ekPolynomial;
    c.parameter = quantity;
    c.count = 2;
    c.coefficients = {0.0, scale};
    return c;
}

// A 10 kOhm probe on a divider of 10 kOhm read over 16 bits.
CFunctionCurve::SDescription Thermistor()
{
    CFunctionCurve::SDescription c;
    c.kind = CFunctionCurve::ekThermistor;
    c.parameter = 3;
    c.count = 5;
    c.coefficients = {10000.0, 65535.0, 1.129e-3, 2.341e-4, 8.775e-8};
    return c;
}

// A logging of every mode 0-6 with both probes, 120 samples a minute apart: Dp in Pa, supply
// about 60 degC and return about 45 degC. Mode 2 reads its probe through a thermistor curve,
// mode 1 logs with the catalogue's valve, the others with a valve given by its Kv.
void AddLoggings(CKelDataStructX& db, CDataBase& products)
{
    auto* table = dynamic_cast<CTable*>(db.Get(QStringLiteral("LOGGEDDATA_TAB")).MP);
    const QString valve = CatalogueValve(products);
    for (int mode = 0; table && mode <= 6; ++mode) {
        IDPTR ref;
        if (!db.CreateObject(ref, CDS_LogDataX::StaticClassName()))
            return;
        table->Insert(ref, true);
        auto* log = static_cast<CDS_LogDataX*>(ref.MP);
        log->CreateChannels(mode, 3);
        log->SetName(QStringLiteral("Logging mode %1").arg(mode));
        log->SetTexts(QStringLiteral("Sample logging of mode %1").arg(mode), QStringLiteral("Sample plant"),
                      QStringLiteral("Circuit %1").arg(mode));
        log->SetTimeBase(kStart + 86400 + 7200 * mode, 60);
        if (mode == 1 && !valve.isEmpty()) {
            log->SetValveID(valve);
            log->SetValve(true, 2.5, 0);
        } else {
            log->SetValve(false, 0, 2.5);
        }
        for (int n = 0; n <= 2; ++n) {
            CDS_LogDataX::CChan* c = log->FindChannel(n);
            if (!c)
                continue;
            if (n == 0)
                c->SetCurve(Scaled(1.0, 0));
            else if (mode == 2)
                c->SetCurve(Thermistor());
            else
                c->SetCurve(Scaled(0.01, n == 1 ? 3 : 0));
            for (int i = 0; i < 120; ++i) {
                const double wave = std::sin(i / 9.0);
                if (n == 0)
                    c->AddSample(qint16(8000 + 1500 * wave));
                else if (mode == 2) // about 13000 (60 degC) to 22800 (40 degC) on the divider
                    c->AddSample(qint16(17900 + 4900 * wave));
                else
                    c->AddSample(qint16(n == 1 ? 6000 + 300 * wave : 4500 + 200 * std::cos(i / 7.0)));
            }
        }
    }
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool MakeExchange(CKelDataStructX& db, const QString& plant)
{
    if (!db.CreateTables())
        return false;
    if (auto* info = dynamic_cast<CDS_PlantX*>(db.Get(QStringLiteral("PLANT_INFO")).MP))
        info->SetString(0, plant);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList all = app.arguments().mid(1);
    const auto usage = [](bool asked) {
        std::fprintf(asked ? stdout : stderr, "usage: vantrix-samples DIR [--catalogue KELDB.DB]\n"
                                              "  writes keldsx.vtr, MetaFile.kmd and the plant files it lists into DIR\n");
        return asked ? 0 : 2;
    };
    QString catalogue = QDir(app.applicationDirPath()).filePath(QStringLiteral("DATA/KELDB.DB"));
    QStringList args;
    for (int i = 0; i < all.size(); ++i) {
        const QString& a = all.at(i);
        if (a == QLatin1String("--help"))
            return usage(true);
        if (a == QLatin1String("--catalogue") && i + 1 < all.size())
            catalogue = all.at(++i);
        else if (a.startsWith(QLatin1Char('-')))
            return usage(false); // an option it does not know, or one without its value
        else
            args << a;
    }
    if (args.size() != 1)
        return usage(false);
    RegisterExchangeClasses();
    CKelDatabase products;
    if (!products.LoadFile(catalogue)) {
        std::fprintf(stderr, "vantrix-samples: cannot read the catalogue %s\n", qPrintable(catalogue));
        return 1;
    }
    SetCatalogueDatabase(&products);
    const QDir dir(args[0]);
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "vantrix-samples: cannot make the folder %s\n", qPrintable(dir.path()));
        return 1;
    }
    CKelDataStructX exchange;
    if (!MakeExchange(exchange, QStringLiteral("Sample plant")))
        return 1;
    const QString measuring = MeasuringValve(products);
    AddNetwork(exchange, QString(), measuring);
    AddQuickMeasurements(exchange);
    AddLoggings(exchange, products);
    bool ok = Save(exchange, dir.filePath(QStringLiteral("keldsx.vtr")));

    // The plant files and the list of them are the instrument's own records, written apart from
    // the program's exchange library.
    emu::SPlantList list;
    const char* plants[][2] = {{"plant01.vtr", "Plant North"}, {"plant02.vtr", "Plant South"}};
    for (const auto& p : plants) {
        emu::SPlantSummary summary;
        ok = ok && WriteBytes(dir.filePath(QLatin1String(p[0])), samples::PlantFile(QLatin1String(p[1]), QLatin1String(p[0]), measuring, summary));
        list.plants << summary;
    }
    ok = ok && WriteBytes(dir.filePath(QStringLiteral("MetaFile.kmd")), emu::WritePlantList(list));
    SetCatalogueDatabase(nullptr);
    if (!ok) {
        std::fprintf(stderr, "vantrix-samples: the files could not be written into %s\n", qPrintable(dir.path()));
        return 1;
    }
    std::printf("%s\n", qPrintable(dir.path()));
    return 0;
}
