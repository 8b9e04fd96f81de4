// vantrix-samples DIR [--catalogue KELDB.DB]: writes into DIR the files an instrument holds: the
// exchange file "keldsx.vtr" with modules of every circuit kind and quick measurements (two of
// them one measurement pair) and loggings of every mode, "MetaFile.kmd" listing two plants, and the
// two plant files. The catalogue (by default DATA/KELDB.DB beside the program) gives the circuit
// schemes and the balancing valve of the logging made with a catalogue valve.

#include "core/binstream.h"
#include "core/database.h"
#include "network/hmxpipe.h"
#include "project/keldatastructx.h"
#include "project/tablehm.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "catalogue/characteristic.h"
#include "catalogue/valves.h"
#include "project/functioncurve.h"
#include "wizards/exchange/dshydromodx.h"
#include "wizards/exchange/logdatax.h"
#include "wizards/exchange/plantx.h"
#include "wizards/exchange/registerexchange.h"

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

// A module of each circuit kind under a module "Riser", each measured once.
void AddNetwork(CKelDataStructX& db, const QString& prefix)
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
        c->SetFlow(0.0002 * (kind + 1));
        c->GetOrCreatePipe(1)->SetLength(10.0);
        c->GetMeasData(1)->m_MeasDate = kStart + 600 * kind;
        c->GetMeasData(1)->m_dMeasDp = 5000 + 500 * kind;
        if (CDS_HydroModX::CBase* v = c->GetMeasuringValve(1))
            v->m_dMeasDpV = c->GetMeasData(1)->m_dMeasDp;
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
    QStringList args = app.arguments().mid(1);
    QString catalogue = QDir(app.applicationDirPath()).filePath(QStringLiteral("DATA/KELDB.DB"));
    const int at = int(args.indexOf(QStringLiteral("--catalogue")));
    if (at >= 0 && at + 1 < args.size()) {
        catalogue = args[at + 1];
        args.remove(at, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: vantrix-samples DIR [--catalogue KELDB.DB]\n");
        return 2;
    }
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
    AddNetwork(exchange, QString());
    AddQuickMeasurements(exchange);
    AddLoggings(exchange, products);
    bool ok = Save(exchange, dir.filePath(QStringLiteral("keldsx.vtr")));

    CKelMetaData meta;
    ok = ok && meta.Init();
    const char* plants[][2] = {{"plant01.vtr", "Plant North"}, {"plant02.vtr", "Plant South"}};
    for (const auto& p : plants) {
        CKelDataStructX file;
        ok = ok && MakeExchange(file, QLatin1String(p[1]));
        AddNetwork(file, QLatin1String(p[1]) + QStringLiteral(" "));
        // The statistics the instrument lists with the plant, as an upload computes them.
        auto* piping = dynamic_cast<CDS_HMXTable*>(file.Get(QStringLiteral("PIPING_TAB")).MP);
        auto* info = dynamic_cast<CDS_PlantX*>(file.Get(QStringLiteral("PLANT_INFO")).MP);
        ok = ok && piping && info;
        if (ok)
            piping->ComputePlantStats(*piping, info->m_PlantStats);
        ok = ok && Save(file, dir.filePath(QLatin1String(p[0])));
        IDPTR ref;
        ok = ok && meta.CreateObject(ref, CDS_PlantX::StaticClassName());
        if (!ok)
            break;
        meta.GetpRootTable()->Insert(ref, true);
        auto* summary = static_cast<CDS_PlantX*>(ref.MP);
        summary->SetString(0, QLatin1String(p[1]));
        summary->SetFileName(QLatin1String(p[0]));
        summary->m_PlantStats = info->m_PlantStats;
    }
    ok = ok && Save(meta, dir.filePath(QStringLiteral("MetaFile.kmd")));
    SetCatalogueDatabase(nullptr);
    if (!ok) {
        std::fprintf(stderr, "vantrix-samples: the files could not be written into %s\n", qPrintable(dir.path()));
        return 1;
    }
    std::printf("%s\n", qPrintable(dir.path()));
    return 0;
}
