// One download of a plant of 2000 modules through the download panel, over the emulated
// instrument paced at 115200 baud, into a new project on the shipped catalogue. Goal: Download
// takes at most 5 % more than the line time of its frames (counted from the emulator's log, ten
// bits a byte both ways) plus 1 s for the import. The counter "over_budget" is the time above
// that sum as a fraction of the line time (goal: at most 0.05).

#include "bench_app.h"
#include "vantrix_line.h"
#include "shipped_selection.h"

#include "helpers/testwait.h"
#include "helpers/vantrixemulator.h"

#include "core/appservices.h"
#include "core/binstream.h"
#include "core/files.h"
#include "network/module/hydromod.h"
#include "project/keldatastructx.h"
#include "instruments/exchange/plantx.h"
#include "instruments/exchange/registerexchange.h"
#include "instruments/vantrix/dlgpanelvantrixdownload.h"
#include "instruments/vantrix/dlgwizvantrix.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

namespace {

constexpr int kBaud = 115200;
constexpr int kTopModules = 200;
constexpr int kCircuitsPerModule = 9; // 200 modules and 1800 circuits: 2000 records
constexpr double kImportBudgetS = 1.0;

bool Save(CDataBase& db, const QString& path)
{
    CBinOStream out;
    QFile f(path);
    return db.Write(out) && f.open(QIODevice::WriteOnly) && f.write(out.Data()) == out.Size();
}

// The plant as an upload sends it: 200 ticked "DC_BV" modules of 9 circuits each, exported from
// the shipped project into plant01.vtr; the project then counts as another one.
bool WritePlant(bench_shipped::Shipped& s, const QString& path)
{
    CTable* piping = s.project.GetTable(QStringLiteral("PIPING_TAB"));
    const CData* scheme = FollowRef(QStringLiteral("DC_BV"), &s.db).MP;
    const auto make = [&](CTable* parent, int pos, bool module) {
        auto* hm = dynamic_cast<CDS_HydroMod*>(s.project.CreateHMForScheme(parent, scheme, 0, false, !module, 0));
        if (hm) {
            hm->SetModule(module);
            hm->SetPos(pos);
            hm->SetHMName(QStringLiteral("%1 %2").arg(module ? QStringLiteral("Riser") : QStringLiteral("Radiator")).arg(pos));
            hm->SetModuleStatus(0x4); // ticked for the upload
        }
        return hm;
    };
    for (int m = 1; m <= kTopModules; ++m) {
        CDS_HydroMod* module = make(piping, m, true);
        if (!module)
            return false;
        for (int c = 1; c <= kCircuitsPerModule; ++c) {
            if (!make(module, c, false))
                return false;
        }
    }
    CKelDataStructX x;
    if (!x.CreateTables() || !s.project.ExportToInstrumentDB(&x))
        return false;
    static_cast<CDS_PlantX*>(x.Get(QStringLiteral("PLANT_INFO")).MP)->SetString(0, QStringLiteral("Bench plant"));
    return Save(x, path) && s.project.Init();
}

// MetaFile.kmd listing the plant, and an exchange file without measurements.
bool WriteInstrument(const QString& folder)
{
    CKelMetaData meta;
    IDPTR ref;
    if (!meta.Init() || !meta.CreateObject(ref, CDS_PlantX::StaticClassName()))
        return false;
    meta.GetpRootTable()->Insert(ref, true);
    auto* plant = static_cast<CDS_PlantX*>(ref.MP);
    plant->SetString(0, QStringLiteral("Bench plant"));
    plant->SetFileName(QStringLiteral("plant01.vtr"));
    plant->SetString(2, QStringLiteral("ANOTHER-PROJECT"));
    CKelDataStructX data;
    return Save(meta, folder + QStringLiteral("/MetaFile.kmd")) && data.CreateTables() && Save(data, folder + QStringLiteral("/keldsx.vtr"));
}

void BM_DownloadOfAPlantOf2000Modules(benchmark::State& state)
{
    BenchApplication("vantrix_panels_bench");
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok)
        return state.SkipWithError("the shipped catalogue did not compile");
    RegisterExchangeClasses();
    SetCatalogueDatabase(&s.db);
    CAppServices services; // no window: the new-project question answers OK
    services.SetMarketKey(QStringLiteral("DEMO")); // the sub-language of the local instrument folders
    SetAppServices(&services);
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    QTemporaryDir instrument;
    CVantrixEmulator emulator;
    const QString log = instrument.filePath(QStringLiteral("frames.log"));
    const auto restore = [&] {
        qputenv("HOME", oldHome);
        SetAppServices(nullptr);
    };
    if (!WritePlant(s, instrument.filePath(QStringLiteral("plant01.vtr"))) || !WriteInstrument(instrument.path())) {
        restore();
        return state.SkipWithError("cannot write the instrument's files");
    }
    if (!emulator.Start(instrument.path(), {QStringLiteral("--baud"), QString::number(kBaud), QStringLiteral("--log"), log})) {
        restore();
        return state.SkipWithError("cannot start the emulator");
    }
    RegisterVantrixPanel(CDlgWizVantrix::kDownloadPanel, [](CDlgWizVantrix* w) { return new CDlgPanelVantrixDownload(w); });
    double worst = 0, line = 0;
    int modules = 0;
    for (auto _ : state) {
        if (!s.project.Init()) {
            state.SkipWithError("no new project");
            break;
        }
        CDlgWizVantrix wizard;
        wizard.show();
        if (!WaitUntil([&] { return !wizard.m_arVersions[0].isEmpty() && !wizard.m_bPortOpen; }, 20000)) {
            state.SkipWithError("the wizard did not find the instrument");
            break;
        }
        wizard.GoToPanel(CDlgWizVantrix::kDownloadPanel);
        auto* panel = wizard.findChild<CDlgPanelVantrixDownload*>();
        if (!panel || !WaitUntil([&] { return panel->GetPlantsTree()->topLevelItemCount() == 1 && !wizard.m_bPortOpen; }, 30000)) {
            state.SkipWithError("the plant was not listed");
            break;
        }
        wizard.m_bAutoCheck = false; // the start panel's poll keeps off the line
        panel->GetPlantsTree()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        QFile::resize(log, 0);
        const auto t0 = std::chrono::steady_clock::now();
        wizard.GetNextButton()->click(); // the fetch and the import run inside the click
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(t);
        worst = std::max(worst, t);
        line = LoggedLineSeconds(log, kBaud);
        modules = 0;
        std::function<void(CTable*)> count = [&](CTable* table) {
            for (int i = 0; i < table->GetChildren().GetCount(); ++i) {
                if (auto* m = dynamic_cast<CDS_HydroMod*>(table->GetChildren().At(i))) {
                    ++modules;
                    count(m);
                }
            }
        };
        count(s.project.GetTable(QStringLiteral("PIPING_TAB")));
        if (modules != kTopModules * (kCircuitsPerModule + 1)) {
            state.SkipWithError("the plant was not imported whole");
            break;
        }
    }
    UnregisterVantrixPanels();
    emulator.Stop();
    restore();
    state.counters["modules"] = modules;
    state.counters["line_s"] = line;
    state.counters["import_budget_s"] = kImportBudgetS;
    state.counters["over_budget"] = line > 0 ? (worst - kImportBudgetS - line) / line : 0.0;
}

} // namespace

BENCHMARK(BM_DownloadOfAPlantOf2000Modules)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
