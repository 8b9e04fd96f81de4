// The circuit wizard's scheme grid on the shipped catalogue and artwork, offscreen: one fill of
// CSSheetPanelCirc1::Init for each pair of balancing type (manual, Dp control) and terminal unit
// (with, without) at the top of a module, control valves by Kvs so that no scheme waits for a
// catalogue product; together the four fills draw every shipped scheme offered inside a module.
// The picture library keeps what it read, as the application's does. Goal: at most 150 ms per
// fill.
// The circuit component sheet: CSSheetPanelCirc2::Init of a circuit with every box (a scheme of
// the shipped category SCHCATEG_2WINJ whose box list places all sixteen, added to the bench's
// copy of the catalogue), under 50 ms, and RefreshAllBoxes of it under 20 ms.
// The circuit definition panel: "Add" with the counter at 20 on a network of 200 circuits (one
// module of 200 two-way circuits, the panel on a new one after them), under 1 s; each of the
// three runs adds its twenty to the network.

#include "bench_app.h"
#include "shipped_selection.h"

#include "catalogue/circuitscheme.h"
#include "core/binstream.h"
#include "network/compute/kinds.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "network_ui/schemes/schemelibrary.h"
#include "project/prjparams.h"
#include "dialogs/project/dlgwizcircuitframe.h"
#include "wizards/circuit/panelcirc1.h"
#include "wizards/circuit/panelcirc2.h"
#include "wizards/circuit/registerwizards.h"
#include "wizards/circuit/sheetpanelcirc1.h"
#include "wizards/circuit/sheetpanelcirc2.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>

#include <benchmark/benchmark.h>

namespace {
using bench_shipped::Catalogue;
using bench_shipped::Shipped;

CSchemePictureLibrary& WizLibrary()
{
    static CSchemePictureLibrary library([](const QString& picture) {
        const QString file = QStringLiteral(TARVELLO_DATA_DIR "/IMVORA/") + picture + QStringLiteral(".png");
        return QFile::exists(file) ? file : QString();
    });
    return library;
}

void BM_SchemeGridInit(benchmark::State& state)
{
    BenchApplication("wizards_bench");
    RegisterNetworkClasses();
    Shipped& s = Catalogue();
    CTable* piping = s.ok ? s.project.GetTable(QStringLiteral("PIPING_TAB")) : nullptr;
    if (!piping) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    s.project.GetpPrjParams()->GetpPrjParams()->SetUseKelValves(0);
    const int balancing = int(state.range(0));
    const bool terminalUnit = state.range(1) != 0;
    CSSheetPanelCirc1 sheet;
    sheet.SetPictureLibrary(&WizLibrary());
    sheet.SetProductDatabase(&s.db);
    sheet.resize(800, 600);
    size_t shown = 0;
    for (auto _ : state) {
        sheet.Init(piping, terminalUnit, true, false, balancing, 1, 0, nullptr);
        shown = sheet.GetSchemes().size();
    }
    state.counters["schemes"] = double(shown);
}
BENCHMARK(BM_SchemeGridInit)->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// Every box placed: band 1 column 2, the terminal unit and remark in band 2, band 3 column 12.
const char kWizAllBoxes[] =
    "new:CDB_MultiPair(BOX_BENCH_ALL)->CIRCSCHBOXES_TAB\n{\n16\n"
    "2\\1\n2\\13\n2\\6\n7\\32\n12\\11\n12\\1\n12\\22\n2\\27\n7\\1\n"
    "2\\20\n12\\30\n2\\35\n2\\24\n12\\38\n7\\36\n12\\34\n}\n"
    "new:CDB_CircuitScheme(BENCH_ALL)->CIRCSCHEME_TAB\n{\nSCHCATEG_2WINJ\n\"\"\n\"\"\n1\n1\n1\n1\n"
    "BOX_BENCH_ALL\n0\n0\n0\n1\n1\nBV_P;CV_P;PUMP;BV_S;DpC;SV\n}\nEND\n";

CDS_HydroMod* WizEveryBoxModule(Shipped& s)
{
    static CDS_HydroMod* hm = nullptr;
    if (hm || !s.ok)
        return hm;
    QString text = QString::fromLatin1(kWizAllBoxes);
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    CBinOStream bytes;
    bytes.WriteU16(0xFEFF);
    bytes.WriteUtf16(text);
    CBinIStream in(bytes.TakeData());
    int lines = 0;
    s.db.ReadTextObjects(in, lines);
    IDPTR ref;
    if (!s.project.CreateObject(ref, QStringLiteral("CDS_Hm2WInj")))
        return nullptr;
    hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
    s.project.GetTable(QStringLiteral("PIPING_TAB"))->Insert(ref, true);
    hm->SetLevel(1);
    hm->SetSchemeIDPtr(s.db.Get(QStringLiteral("BENCH_ALL")), true);
    hm->SetModule(false);
    // Reverse return: the distribution return pipe shows too.
    hm->SetReturnType(1);
    hm->CreatePipes(false, ePipePrim | ePipeDistS | ePipeDistR | ePipeSec);
    hm->CreateTermUnit();
    if (!hm->GetpDpC())
        hm->CreateDpC();
    if (!hm->GetpCV())
        hm->CreateCv(1);
    if (!hm->GetpSupplySV())
        hm->CreateSv(eSVsupply);
    if (!hm->GetpPump())
        hm->CreatePump();
    return hm;
}

void BM_ComponentSheetInit(benchmark::State& state)
{
    BenchApplication("wizards_bench");
    RegisterNetworkClasses();
    CDS_HydroMod* hm = WizEveryBoxModule(Catalogue());
    if (!hm) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    CSSheetPanelCirc2 sheet;
    sheet.SetPictureLibrary(&WizLibrary());
    sheet.Create(0, QRect(0, 0, 1000, 800), nullptr, 1);
    for (auto _ : state)
        sheet.Init(hm, -1, -1, state.range(0) != 0);
    int boxes = 0;
    for (int box = 0; box < CSSheetPanelCirc2::eBoxCount; ++box)
        boxes += sheet.BoxAnchor(box).isNull() ? 0 : 1;
    state.counters["boxes"] = boxes;
}
BENCHMARK(BM_ComponentSheetInit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ComponentSheetRefresh(benchmark::State& state)
{
    BenchApplication("wizards_bench");
    RegisterNetworkClasses();
    CDS_HydroMod* hm = WizEveryBoxModule(Catalogue());
    if (!hm) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    CSSheetPanelCirc2 sheet;
    sheet.SetPictureLibrary(&WizLibrary());
    sheet.Create(0, QRect(0, 0, 1000, 800), nullptr, 1);
    sheet.Init(hm, -1, -1, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet.RefreshAllBoxes(-1));
}
BENCHMARK(BM_ComponentSheetRefresh)->Unit(benchmark::kMillisecond);

// The module of the bench's network, its 200 circuits made once.
CDS_HydroMod* WizNetworkOf200(Shipped& s)
{
    static CDS_HydroMod* module = nullptr;
    if (module || !s.ok)
        return module;
    CTable* piping = s.project.GetTable(QStringLiteral("PIPING_TAB"));
    const auto add = [&s](CTable* parent, int pos, bool withChildren) -> CDS_HydroMod* {
        IDPTR ref;
        if (!s.project.CreateObject(ref, withChildren ? QStringLiteral("CDS_HydroMod") : QStringLiteral("CDS_Hm2W")))
            return nullptr;
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        parent->Insert(ref, true);
        hm->SetLevel(withChildren ? 0 : 1);
        hm->SetPos(pos);
        hm->SetHMName(withChildren ? QStringLiteral("Floor") : QStringLiteral("*"));
        hm->SetModule(withChildren);
        return hm;
    };
    module = add(piping, 1, true);
    for (int i = 1; module && i <= 200; ++i)
        add(module, i, false);
    return module;
}

void BM_AddTwentyCircuits(benchmark::State& state)
{
    BenchApplication("wizards_bench");
    RegisterNetworkClasses();
    Shipped& s = Catalogue();
    CDS_HydroMod* module = WizNetworkOf200(s);
    if (!module) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    s.project.GetpPrjParams()->SetFreezeHMCalc(false);
    RegisterWizardsLibrary();
    CDlgWizCircuitFrame frame;
    frame.Setup(module, CDlgWizCircuit::InsertCreate, nullptr);
    frame.resize(900, 700);
    frame.show();
    QCoreApplication::processEvents();
    auto* first = dynamic_cast<CPanelCirc1*>(frame.GetFirstPanel());
    int index = -1;
    const auto& schemes = first->GetSheet()->GetSchemes();
    for (size_t i = 0; i < schemes.size() && index < 0; ++i)
        if (schemes[i].scheme->GetSchemeCategIDPtr().ID == QLatin1String("SCHCATEG_2WD"))
            index = int(i);
    if (index < 0) {
        state.SkipWithError("no two-way scheme offered");
        return;
    }
    first->GetSheet()->SelectCell(CSSheetPanelCirc1::PictureCol(index), CSSheetPanelCirc1::PictureRow(index));
    frame.GetNextButton()->click();
    auto* panel = dynamic_cast<CPanelCirc2*>(frame.GetSecondPanel());
    if (!panel || !panel->GetCircuit()) {
        state.SkipWithError("the panel made no circuit");
        return;
    }
    for (auto _ : state) {
        frame.GetCountSpin()->setValue(20);
        panel->OnNext();
    }
    state.counters["circuits"] = double(module->GetChildren().GetCount());
    frame.hide();
    RegisterWizCircuitPanels({});
}
BENCHMARK(BM_AddTwentyCircuits)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
