// The pipe pressure-drop calculator's refresh over a series of 60 pipes: every pipe's drop,
// velocity and regime, the sort, the best pipe and the grid rows around it, drawn once at the
// end. Goal: under 20 ms per refresh.
// Opening the technical parameters with all 20 pages over the shipped catalogue: every page
// built, filled (the default-product cascades included) and the first one shown. Goal: under
// 500 ms per opening.

#include "bench_app.h"
#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "core/units.h"
#include "dialogs/techparam/dlgtechparam.h"
#include "dialogs/tools/dlgpipedp.h"
#include "shipped_selection.h"
#include "project/datastruct.h"
#include "project/pipetable.h"
#include "project/registerproject.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

void BM_RefreshPipeList(benchmark::State& state)
{
    BenchApplication("dialogs_bench");
    RegisterProjectClasses();
    CAppServices services;
    CKelDatabase catalogue;
    CDataBase pipes;
    CKelDatastruct project;
    catalogue.Init();
    pipes.Init();
    SetCatalogueDatabase(&catalogue);
    SetUserPipeDatabase(&pipes);
    SetProjectDatabase(&project);
    project.Init();
    if (CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(&project)) {
        tech->SetValue(CDS_TechnicalParameter::ePipeMaxVel, 100);
        tech->SetValue(CDS_TechnicalParameter::ePipeMaxDp, 1e9);
        tech->SetValue(CDS_TechnicalParameter::ePipeTargDp, 150);
    }
    IDPTR ref;
    pipes.CreateObject(ref, QStringLiteral("CTable"), QStringLiteral("SERIES_60"));
    GetPipeTable(&pipes, true)->Insert(ref, true);
    auto* series = static_cast<CTable*>(ref.MP);
    series->SetName(QStringLiteral("Sixty"));
    // Bores of 10 to 305 mm, inserted largest first so that the sort has work.
    for (int i = 59; i >= 0; --i) {
        IDPTR p;
        pipes.CreateObject(p, QStringLiteral("CDB_Pipe"), QStringLiteral("P_%1").arg(i));
        auto* pipe = static_cast<CDB_Pipe*>(p.MP);
        pipe->SetName(QStringLiteral("Pipe %1").arg(i));
        pipe->SetDi(0.010 + 0.005 * i);
        pipe->SetRoughness(4.5e-5);
        series->Insert(p, true);
    }
    {
        CDlgPipeDp dialog;
        dialog.Init();
        dialog.show();
        QLineEdit* flow = dialog.GetFlowEdit();
        dialog.activateWindow();
        QApplication::processEvents();
        flow->setFocus();
        flow->setText(QString::number(ConvertSIToUser(PHYS_FLOW, 2.0 / 3600), 'g', 12));
        for (auto _ : state) {
            dialog.RefreshPipeList();
            dialog.GetSheet()->repaint();
        }
        state.counters["rows"] = double(dialog.GetRows().size());
    }
    SetProjectDatabase(nullptr);
    SetUserPipeDatabase(nullptr);
    SetCatalogueDatabase(nullptr);
}
BENCHMARK(BM_RefreshPipeList)->Unit(benchmark::kMillisecond);

// Every product category on, so that all 20 pages are created.
class AllCategoriesServices : public CAppServices {
public:
    quint8 GetProductCategorySwitch(ProductCategory) const override { return 1; }
};

void BM_OpenTechParam(benchmark::State& state)
{
    BenchApplication("dialogs_bench");
    AllCategoriesServices services;
    SetAppServices(&services);
    bench_shipped::Shipped& shipped = bench_shipped::Catalogue();
    if (!shipped.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        SetAppServices(nullptr);
        return;
    }
    SetProjectDatabase(&shipped.project);
    int pages = 0;
    for (auto _ : state) {
        CDlgTechParam dialog(0);
        dialog.OnInitDialog();
        dialog.show();
        QApplication::processEvents();
        pages = int(dialog.GetPageArray().size());
        dialog.OnCancel();
    }
    state.counters["pages"] = pages;
    SetAppServices(nullptr);
}
BENCHMARK(BM_OpenTechParam)->Unit(benchmark::kMillisecond);

} // namespace
