// Scheme pictures on the shipped catalogue and artwork (data/IMVORA), offscreen: the picture of
// an injection module of the network ("2WINJ_BV1": primary valve, control valve, pump and
// secondary valve drawn, the terminal unit above, the distribution pipes below) and the picture
// of the "3WINJ_DB_P" circuit with its five components (primary, control, bypass and secondary
// valves and the pump). Each build starts from a fresh patchwork; the library keeps what it read,
// as the application's does. Goal: at most 20 ms per picture.
// The pick list of a circuit pipe's size (2 m3/h on "STEEL_GEN_20": every candidate the list
// takes, with the present size) opened under a grid cell and closed again. Goal: at most 30 ms.

#include "bench_app.h"
#include "shipped_selection.h"

#include "catalogue/circuitscheme.h"
#include "network/compute/kinds.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "network/components/pipes.h"
#include "network/module/location.h"
#include "network_ui/picklists/dlgcomboboxhm.h"
#include "network_ui/schemes/patchwork.h"
#include "network_ui/schemes/schemelibrary.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {
using bench_shipped::Catalogue;
using bench_shipped::Shipped;

CSchemePictureLibrary& Library()
{
    static CSchemePictureLibrary library([](const QString& picture) {
        const QString file = QStringLiteral(TARVELLO_DATA_DIR "/IMVORA/") + picture + QStringLiteral(".png");
        return QFile::exists(file) ? file : QString();
    });
    return library;
}

void BM_ModulePicture(benchmark::State& state)
{
    BenchApplication("network_ui_bench");
    RegisterNetworkClasses();
    Shipped& s = Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    IDPTR ref;
    CTable* piping = s.project.GetTable(QStringLiteral("PIPING_TAB"));
    if (!piping || !s.project.CreateObject(ref, QStringLiteral("CDS_Hm2WInj"))) {
        state.SkipWithError("no module");
        return;
    }
    piping->Insert(ref, true);
    auto* hm = static_cast<CDS_HydroMod*>(ref.MP);
    hm->SetLevel(1);
    hm->SetSchemeIDPtr(FollowRef(QStringLiteral("2WINJ_BV1"), &s.db), true);
    hm->CreateCv(1);
    int drawn = 0;
    for (auto _ : state) {
        CEnBitmapPatchWork pw(&Library());
        pw.BuildModuleScheme(*hm);
        drawn = 0;
        for (const CAnchorPt& a : pw.GetAnchors())
            drawn += a.GetDrawnWidth() > 0;
        benchmark::DoNotOptimize(pw.GetImage().constBits());
    }
    state.counters["components"] = drawn;
}
BENCHMARK(BM_ModulePicture)->Unit(benchmark::kMillisecond);

void BM_CircuitPictureFiveComponents(benchmark::State& state)
{
    BenchApplication("network_ui_bench");
    Shipped& s = Catalogue();
    auto* scheme = s.ok ? dynamic_cast<CDB_CircuitScheme*>(s.db.Get(QStringLiteral("3WINJ_DB_P")).MP) : nullptr;
    if (!scheme) {
        state.SkipWithError("no scheme 3WINJ_DB_P");
        return;
    }
    const std::vector<CAnchorPt::eFunc> filter{CAnchorPt::BV_P, CAnchorPt::CV_P, CAnchorPt::BV_Byp, CAnchorPt::PUMP,
                                               CAnchorPt::BV_S};
    int drawn = 0;
    for (auto _ : state) {
        CEnBitmapPatchWork pw(&Library());
        pw.BuildCircuitScheme(*scheme, true, 1, &filter, true, 0);
        drawn = 0;
        for (const CAnchorPt& a : pw.GetAnchors())
            drawn += a.GetDrawnWidth() > 0;
        benchmark::DoNotOptimize(pw.GetImage().constBits());
    }
    state.counters["components"] = drawn;
}
BENCHMARK(BM_CircuitPictureFiveComponents)->Unit(benchmark::kMillisecond);

void BM_PipeSizeListOpen(benchmark::State& state)
{
    BenchApplication("network_ui_bench");
    RegisterNetworkClasses();
    Shipped& s = Catalogue();
    IDPTR ref;
    CTable* piping = s.ok ? s.project.GetTable(QStringLiteral("PIPING_TAB")) : nullptr;
    if (!piping || !s.project.CreateObject(ref, QStringLiteral("CDS_HydroMod"))) {
        state.SkipWithError("no circuit");
        return;
    }
    piping->Insert(ref, true);
    auto* hm = static_cast<CDS_HydroMod*>(ref.MP);
    hm->SetLevel(1);
    hm->CreatePipes(false, ePipePrim);
    CPipes* pipe = hm->GetpCircuitPipe();
    pipe->SetIDPtr(FollowRef(QStringLiteral("STEEL_GEN_20"), &s.db), false);
    pipe->SetRealQ(2.0 / 3600);
    CSSheet host;
    host.Create(0, QRect(0, 0, 600, 300), nullptr, 1);
    SSSetMaxCols(&host, 4);
    SSSetMaxRows(&host, 4);
    host.show();
    CDlgComboBoxHM list(&host, &s.water);
    int rows = 0;
    for (auto _ : state) {
        if (!list.OpenAtCell(hm, PLK_CircPipeSize, 2, 2)) {
            state.SkipWithError("the size list did not open");
            return;
        }
        rows = SSGetMaxRows(list.GetList());
        list.CloseAndNotify();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PipeSizeListOpen)->Unit(benchmark::kMillisecond);

} // namespace
