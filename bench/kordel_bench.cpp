// The older instrument's wizard.
//
// Sending a project of 500 circuits (25 modules of 20) over the emulator paced at 19200 baud 8N2:
// measured against the line time of its records, the one-character replies and the 10 ms pause
// before each record (11 bits a character); the counter "ratio" should stay at or below 1.05.
//
// A received plant of 2000 circuits in 100 modules imported into an empty project (replacing):
// goal under 500 ms; the same plant merged again into the imported network: goal under 1 s.
//
// Every wait has a limit (the link's reply time-out, the emulator helper's 5 s), so a missing
// emulator or a silent line ends the run with an error instead of hanging it.

#include "bench_app.h"
#include "helpers/kordelemulator.h"

#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "project/registerproject.h"
#include "instruments/kordel/panelkordel2.h"
#include "instruments/kordel/panelkordel3.h"
#include "instruments/kordel/panelkordelplant.h"
#include "instruments/kordel/wizardkordel.h"

#include "bench_network.h"

#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {


// The application services and a new project for one benchmark.
struct SProject {
    SProject()
    {
        BenchApplication("kordel_bench");
        RegisterProjectClasses();
        RegisterNetworkClasses();
        SetAppServices(&services);
        SetProjectDatabase(&project);
        project.Init();
    }
    ~SProject()
    {
        SetProjectDatabase(nullptr);
        SetAppServices(nullptr);
    }
    CTable* Table(const char* id) { return project.GetTable(QLatin1String(id)); }
    CAppServices services;
    CKelDatastruct project;
};

CDB_MultiString* NewRecord(CKelDatastruct& project, CTable* table)
{
    IDPTR ref;
    if (!project.CreateObject(ref, QStringLiteral("CDB_MultiString")))
        return nullptr;
    table->Insert(ref, true);
    return static_cast<CDB_MultiString*>(ref.MP);
}

// The plant "Site" of modules M1..M<modules>, each of <per> circuits, in TMPSAVEDATA_TAB as the
// reception leaves it. The circuits are numbered from 2001 on, numbers that all belong to
// PIPING_TAB (1..999 would hold only 999 of them).
bool ReceivedPlant(CKelDatastruct& project, int modules, int per)
{
    CTable* tmp = project.GetTable(QStringLiteral("TMPSAVEDATA_TAB"));
    IDPTR table;
    if (!tmp || !project.CreateObject(table, QStringLiteral("CTable")))
        return false;
    CDB_MultiString* plant = NewRecord(project, tmp);
    tmp->Insert(table, true);
    auto* records = static_cast<CTable*>(table.MP);
    const QStringList head{table.ID, QStringLiteral("0"), QStringLiteral("Site"), QStringLiteral("2009.03.17"), QStringLiteral("14:05:09"),
                           QStringLiteral("WATER"), QStringLiteral("20.00"), QStringLiteral("0.00")};
    for (int i = 0; i < head.size(); ++i)
        plant->SetString(i, head[i]);
    int uid = 2000;
    for (int m = 1; m <= modules; ++m) {
        for (int c = 1; c <= per; ++c) {
            CDB_MultiString* r = NewRecord(project, records);
            const QStringList lines{QStringLiteral("0.10"), QStringLiteral("M%1").arg(m), QString::number(++uid), QString::number(c),
                                    QStringLiteral("C%1.%2").arg(m).arg(c), QStringLiteral("KBV"), QStringLiteral("20"), QStringLiteral("0.36"),
                                    QStringLiteral("0.35"), QStringLiteral("0.10"), QStringLiteral("0"), QStringLiteral("3.0"),
                                    QStringLiteral("2.4"), QStringLiteral("0.11"), QStringLiteral("0.35"), QStringLiteral("2.50"),
                                    QStringLiteral("0")};
            for (int i = 0; i < lines.size(); ++i)
                r->SetString(i, lines[i]);
        }
    }
    return true;
}

// The plant panel filled from TMPSAVEDATA_TAB with its one plant ticked.
bool TickThePlant(CPanelKordelPlant* panel)
{
    panel->OnActivate();
    QTreeWidget* list = panel->GetList();
    if (list->topLevelItemCount() != 1)
        return false;
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    return true;
}

// The modules of the table's branch.
int CountModules(CKelDatastruct& project, CTable* table)
{
    int n = 0;
    for (IDPTR c = table ? table->GetFirst() : IDPTR(); c.MP; c = table->GetNext()) {
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(c.MP))
            n += 1 + CountModules(project, hm);
    }
    return n;
}

void BM_ImportPlant(benchmark::State& state)
{
    SProject p;
    CWizardKordel wizard(&p.project);
    wizard.show();
    wizard.GetPanel2()->m_bGetPlant = true;
    CPanelKordelPlant* panel = wizard.GetPlantPanel();
    if (!panel->Create(&wizard))
        return state.SkipWithError("no plant panel");
    for (auto _ : state) {
        for (const CWizardKordel::s_TabUid& entry : wizard.GetTables())
            p.project.DeleteHMChildren(entry.table);
        // A project of another name: the plant replaces the network each time.
        if (auto* ref = dynamic_cast<CDB_MultiString*>(p.project.Get(QStringLiteral("PROJECT_REF")).MP))
            ref->SetString(0, QStringLiteral("Untitled"));
        if (!ReceivedPlant(p.project, 100, 20) || !TickThePlant(panel))
            return state.SkipWithError("no received plant");
        const auto t0 = std::chrono::steady_clock::now();
        const int result = panel->ImportSelectedPlant();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        const int count = CountModules(p.project, p.Table("PIPING_TAB")) + CountModules(p.project, p.Table("SELHUB_TAB"));
        if (result != 1 || count < 2000) {
            const std::string why = QStringLiteral("the plant was not imported (%1, %2 modules)").arg(result).arg(count).toStdString();
            return state.SkipWithError(why.c_str());
        }
    }
}
BENCHMARK(BM_ImportPlant)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MergePlantAgain(benchmark::State& state)
{
    SProject p;
    CWizardKordel wizard(&p.project);
    wizard.show();
    wizard.GetPanel2()->m_bGetPlant = true;
    CPanelKordelPlant* panel = wizard.GetPlantPanel();
    if (!panel->Create(&wizard) || !ReceivedPlant(p.project, 100, 20) || !TickThePlant(panel) || panel->ImportSelectedPlant() != 1)
        return state.SkipWithError("no first import");
    for (auto _ : state) {
        if (!ReceivedPlant(p.project, 100, 20) || !TickThePlant(panel))
            return state.SkipWithError("no received plant");
        const auto t0 = std::chrono::steady_clock::now();
        const int result = panel->ImportSelectedPlant();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        auto* circuit = dynamic_cast<CDS_HydroMod*>(p.project.FindHMByUid(2500, p.Table("PIPING_TAB")));
        if (result != 1 || !circuit || circuit->GetTreatment() != CDS_HydroMod::ett_Kept)
            return state.SkipWithError("the plant was not merged");
    }
}
BENCHMARK(BM_MergePlantAgain)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The line time of what the emulator logged: each record's characters and its one-character
// reply, the pause before each record, and the header's reply line with its acknowledgement.
double LineSeconds(const QByteArray& log, int& records)
{
    constexpr double kCharSeconds = 11.0 / 19200.0;
    records = 0;
    double seconds = 0;
    for (const QByteArray& line : log.split('\n')) {
        if (!line.startsWith(':'))
            continue;
        const qsizetype end = line.indexOf(' ');
        seconds += double((end < 0 ? line.size() : end) + 1) * kCharSeconds + 0.010;
        ++records;
    }
    return seconds + 5 * kCharSeconds;
}

void BM_SendProject(benchmark::State& state)
{
    SProject p;
    CTable* piping = p.Table("PIPING_TAB");
    for (int m = 1; m <= 25; ++m) {
        CDS_HydroMod* module = bench_network::NewModule(p.project, piping, m, true, QStringLiteral("M%1").arg(m), false);
        for (int c = 1; c <= 20; ++c) {
            CDS_HydroMod* circuit = bench_network::NewModule(p.project, module, c, false, QStringLiteral("C%1").arg(c), true);
            circuit->SetVDescrType(CDS_HydroMod::edt_KvCv);
            circuit->SetKvCv(2.5);
        }
    }
    CKordelEmulator emulator({QStringLiteral("--baud"), QStringLiteral("19200")});
    if (!emulator.IsRunning())
        return state.SkipWithError("no emulator");
    CWizardKordel wizard(&p.project);
    wizard.show();
    CPanelKordel3* panel = wizard.GetPanel3();
    if (!panel->Create(&wizard))
        return state.SkipWithError("no transfer panel");
    QString firmware;
    {
        CWizardKordel::CExchange exchange(&wizard);
        firmware = wizard.Connect(nullptr);
    }
    if (firmware.isEmpty())
        return state.SkipWithError("the emulator was not found");
    const qsizetype before = emulator.Log().size();
    for (auto _ : state) {
        const CWizardKordel::CExchange exchange(&wizard); // as the transfer panel runs it
        const auto t0 = std::chrono::steady_clock::now();
        const int result = panel->SendProject();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        int records = 0;
        const double line = LineSeconds(emulator.Log().mid(before), records);
        if (result != 1 || records < 500)
            return state.SkipWithError("the project was not sent");
        state.counters["ratio"] = seconds / line;
        state.counters["line_s"] = line;
        state.counters["records"] = records;
    }
}
BENCHMARK(BM_SendProject)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
