// Batch selection of balancing valves on the compiled shipped catalogue, as the batch dialog runs
// a grid: 1,000 rows, a fresh CBatchSelectBvList each, flows spread evenly over 0.05 to 20 m3/h,
// every second row with a Dp of 10 kPa, the ribbon's steel series and no pipe size, candidates
// from the catalogue query of the criteria's type "RVTYPE_BV". Goal: at most 1 s for the 1,000
// rows.
// The same grid of balancing-and-control valves: 1,000 rows of CBatchSelectBCVList over the
// type "BCVTYPE_STD" with proportional control, and for each row with a valve its actuator
// (GetBestActuator). Same goal.
// The same grids of pressure-independent control valves (CBatchSelectPICvList, type
// "PICVTYPE_STD", proportional, with the actuator of each chosen valve), of separators
// (CBatchSelectSeparatorList, type "SEPTYPE_DIRT") and of Dp controllers (CBatchSelectDpCList,
// type "DPCTYPE_STD", every second row stabilised on a control valve of Kvs 4 instead of a
// 20 kPa branch, with the measuring valve of type "RVTYPE_BV"). Same goal, 1,000 rows each.
// The balancing-valve batch dialog on the real frame offscreen, the whole wait of a user who
// pastes: 1,000 and 10,000 rows of flows in l/h pasted into its grid and checked, then Suggest
// with the status icons, tips and the shown result columns (all fifteen) written into the grid,
// and the grid painted. Goal: 10,000 rows within 0.5 s. Clearing the grid between runs is not
// timed.
// The same grid of 10,000 suggested rows: one iteration takes a result column away and shows it
// again (its texts written and measured, the title rows laid out, the grid painted).

#include "bench_app.h"
#include "shipped_selection.h"

#include "selection/batchselcriteria.h"
#include "selection/batchselectbcv.h"
#include "selection/batchselectbv.h"
#include "selection/batchselectdpc.h"
#include "selection/batchselectpicv.h"
#include "selection/batchselectsep.h"
#include "selection/indselpipes.h"
#include "catalogue/controlvalve.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "app/quorradoc.h"
#include "app/quorraview.h"
#include "app/toolsdockablepane.h"
#include "batch/output/dlgbatchselectionoutput.h"
#include "batch/output/dlgoutputspreadcontainer.h"
#include "ui/ssheet.h"
#include "batch/registerbatch.h"
#include "batch/selection/dlgbatchselbv.h"
#include "core/units.h"
#include "core/xmltab.h"
#include "indsel/views/rviewsselbv.h"
#include "network/registernetwork.h"
#include "platform/settings.h"
#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"
#include "ui/rcimagemanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

#include <memory>

namespace {
constexpr int kRows = 1000;
constexpr double kLowM3h = 0.05;
constexpr double kHighM3h = 20.0;
constexpr double kRowDp = 10000; // Pa
constexpr double kBranchDp = 20000; // Pa
constexpr double kCvKvs = 4;        // m3/h

// The row's flow, m3/s: evenly spread over kLowM3h to kHighM3h across rows rows.
double RowFlow(int row, int rows = kRows) { return (kLowM3h + (kHighM3h - kLowM3h) * row / (rows - 1)) / 3600.0; }

class ShippedRibbon : public IIndSelPipes {
public:
    explicit ShippedRibbon(CTable* series) : m_pSeries(series) {}
    CTable* GetIndSelPipeSeries() const override { return m_pSeries; }
    CDB_Pipe* GetIndSelPipeSize() const override { return nullptr; }

private:
    CTable* m_pSeries;
};

void BM_BatchSelectBv1000Rows(benchmark::State& state)
{
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    ShippedRibbon ribbon(s.series);
    SetIndSelPipes(&ribbon);
    BatchSelCriteria criteria;
    criteria.Below65.TypeID = criteria.Above50.TypeID = QStringLiteral("RVTYPE_BV");
    int chosen = 0;
    for (auto _ : state) {
        chosen = 0;
        for (int row = 0; row < kRows; ++row) {
            CBatchSelectBvList list(&s.water, 1);
            const int result = list.SelectBv(RowFlow(row), row % 2 ? kRowDp : 0, &criteria);
            if ((result & CBatchSelectBaseList::kNoProductMask) == 0)
                ++chosen;
        }
        benchmark::DoNotOptimize(chosen);
    }
    SetIndSelPipes(nullptr);
    state.counters["rows_with_valve"] = chosen;
}
BENCHMARK(BM_BatchSelectBv1000Rows)->Unit(benchmark::kMillisecond);

void BM_BatchSelectBCv1000RowsWithActuators(benchmark::State& state)
{
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    ShippedRibbon ribbon(s.series);
    SetIndSelPipes(&ribbon);
    BatchSelCriteria criteria;
    criteria.Below65.TypeID = criteria.Above50.TypeID = QStringLiteral("BCVTYPE_STD");
    criteria.CtrlType = 0;
    int chosen = 0;
    int actuated = 0;
    for (auto _ : state) {
        chosen = actuated = 0;
        for (int row = 0; row < kRows; ++row) {
            CBatchSelectBCVList list(&s.water, 1);
            const int result = list.SelectBCv(RowFlow(row), row % 2 ? kRowDp : 0, &criteria);
            if ((result & CBatchSelectBaseList::kNoProductMask) != 0 || !list.GetBestProduct())
                continue;
            ++chosen;
            auto* valve = dynamic_cast<CDB_ControlValve*>(list.GetBestProduct()->GetIDPtr().MP);
            if (list.GetBestActuator(valve))
                ++actuated;
        }
        benchmark::DoNotOptimize(actuated);
    }
    SetIndSelPipes(nullptr);
    state.counters["rows_with_valve"] = chosen;
    state.counters["rows_with_actuator"] = actuated;
}
BENCHMARK(BM_BatchSelectBCv1000RowsWithActuators)->Unit(benchmark::kMillisecond);

void BM_BatchSelectPICv1000RowsWithActuators(benchmark::State& state)
{
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    ShippedRibbon ribbon(s.series);
    SetIndSelPipes(&ribbon);
    BatchSelCriteria criteria;
    criteria.Below65.TypeID = criteria.Above50.TypeID = QStringLiteral("PICVTYPE_STD");
    criteria.CtrlType = 0;
    int chosen = 0;
    for (auto _ : state) {
        chosen = 0;
        for (int row = 0; row < kRows; ++row) {
            CBatchSelectPICvList list(&s.water, 1);
            const int result = list.SelectPICv(RowFlow(row), &criteria);
            if ((result & CBatchSelectBaseList::kNoProductMask) != 0 || !list.GetBestProduct())
                continue;
            ++chosen;
            benchmark::DoNotOptimize(
                list.GetBestActuator(dynamic_cast<CDB_ControlValve*>(list.GetBestProduct()->GetIDPtr().MP)));
        }
        benchmark::DoNotOptimize(chosen);
    }
    SetIndSelPipes(nullptr);
    state.counters["rows_with_valve"] = chosen;
}
BENCHMARK(BM_BatchSelectPICv1000RowsWithActuators)->Unit(benchmark::kMillisecond);

void BM_BatchSelectSeparator1000Rows(benchmark::State& state)
{
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    ShippedRibbon ribbon(s.series);
    SetIndSelPipes(&ribbon);
    BatchSelCriteria criteria;
    criteria.Below65.TypeID = QStringLiteral("SEPTYPE_DIRT");
    int chosen = 0;
    for (auto _ : state) {
        chosen = 0;
        for (int row = 0; row < kRows; ++row) {
            CBatchSelectSeparatorList list(&s.water, 1);
            if ((list.SelectSeparator(RowFlow(row), &criteria) & CBatchSelectBaseList::kNoProductMask) == 0)
                ++chosen;
        }
        benchmark::DoNotOptimize(chosen);
    }
    SetIndSelPipes(nullptr);
    state.counters["rows_with_separator"] = chosen;
}
BENCHMARK(BM_BatchSelectSeparator1000Rows)->Unit(benchmark::kMillisecond);

void BM_BatchSelectDpC1000RowsWithMeasuringValves(benchmark::State& state)
{
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue did not compile");
        return;
    }
    ShippedRibbon ribbon(s.series);
    SetIndSelPipes(&ribbon);
    BatchSelCriteria branch;
    branch.Below65.TypeID = branch.Above50.TypeID = QStringLiteral("DPCTYPE_STD");
    BatchSelCriteria onValve = branch;
    onValve.DpStab = 1;
    BatchSelCriteria mv;
    mv.Below65.TypeID = mv.Above50.TypeID = QStringLiteral("RVTYPE_BV");
    int chosen = 0;
    int measured = 0;
    for (auto _ : state) {
        chosen = measured = 0;
        for (int row = 0; row < kRows; ++row) {
            CBatchSelectDpCList list(&s.water, 1);
            const int result = list.SelectDpC(RowFlow(row), kBranchDp, kCvKvs, row % 2 ? &onValve : &branch, &mv);
            if ((result & CBatchSelectBaseList::kNoProductMask) != 0)
                continue;
            ++chosen;
            if (list.GetBvList() && list.GetBvList()->GetBestProduct())
                ++measured;
        }
        benchmark::DoNotOptimize(measured);
    }
    SetIndSelPipes(nullptr);
    state.counters["rows_with_controller"] = chosen;
    state.counters["rows_with_measuring_valve"] = measured;
}
BENCHMARK(BM_BatchSelectDpC1000RowsWithMeasuringValves)->Unit(benchmark::kMillisecond);

// The program as a user meets it: the frame of a new project, the balancing valves of the
// Selection tab in batch mode, flows in l/h.
struct BatchFrame {
    QTemporaryDir dir;
    std::unique_ptr<CQuorraApp> app;
    std::unique_ptr<CRCImageManager> images;
    std::unique_ptr<CQuorraDoc> doc;
    std::unique_ptr<CMainFrame> frame; // taken down first, as the program does
    CDlgBatchSelBv* dialog = nullptr;
    CDlgBatchSelectionOutput* output = nullptr;

    BatchFrame()
    {
        settings::SetFilePath(dir.filePath(QStringLiteral("Tarvello.ini")));
        GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        RegisterNetworkClasses();
        app = std::make_unique<CQuorraApp>();
        app->SetProgramFolder(dir.path() + u'/');
        app->SetPortable(true);
        app->SetMarketKey(QStringLiteral("DEMO"));
        // Every box is answered by its default button.
        app->SetMessageBoxAnswerer([](int, int type, const QString&) { return DefaultButtonAnswer(type); });
        if (!bench_shipped::Catalogue().ok)
            return;
        RegisterRightView(CRViewSSelBv::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new CRViewSSelBv(parent); });
        RegisterBatchLibrary();
        CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, kUnitLitresPerHour);
        images = std::make_unique<CRCImageManager>();
        frame = std::make_unique<CMainFrame>();
        if (!frame->OnCreate())
            return;
        doc = std::make_unique<CQuorraDoc>();
        doc->AttachFrame(frame.get());
        if (!doc->OnNewDocument())
            return;
        frame->GetQuorraView()->OnInitialUpdate();
        frame->resize(1200, 900);
        frame->show();
        // The pane of the batch grid, made once the window is shown, as the program's start does.
        if (!frame->CreateToolsPane())
            return;
        CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager();
        if (!tab)
            return;
        frame->GetLeftTabCtrl()->ActivateTab(CDlgLeftTabSelManager::kTabIndex);
        tab->ChangeProductCategory(0);
        SendMessageToDescendants(frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
        CWindowMessage batchMode(WM_USER_BATCHMODECHANGE, 1, 0);
        QCoreApplication::sendEvent(tab, &batchMode);
        QCoreApplication::processEvents();
        dialog = dynamic_cast<CDlgBatchSelBv*>(tab->GetDialogByKey(CDlgBatchSelBv::kKind));
        output = qobject_cast<CDlgBatchSelectionOutput*>(frame->GetToolsPane()->GetToolPage(CToolsDockablePane::TabBatch));
    }
    // The grid the user pastes into and looks at, on screen: a hidden one is neither laid out
    // nor painted, and a figure without them is not the user's wait.
    bool GridShown() const
    {
        const CDlgOutputSpreadContainer* grid = output ? output->GetContainer(CDlgBatchSelBv::kKind) : nullptr;
        return grid && grid->GetSheet() && grid->GetSheet()->isVisible() && grid->GetSheet()->height() > 100;
    }
    static constexpr int kUnitLitresPerHour = 4; // index in the unit table
};

// Flows of `rowCount` rows in the clipboard, as a user copies them from a workbook, and the first
// input cell clicked so that a paste lands there.
void CopyRowsAndClickFirstCell(BatchFrame& f, int rowCount)
{
    QString rows;
    for (int row = 0; row < rowCount; ++row)
        rows += QStringLiteral("R%1\t\t%2\r\n").arg(row + 1).arg(RowFlow(row, rowCount) * 3.6e6, 0, 'f', 1);
    QGuiApplication::clipboard()->setText(rows);
    CDlgBatchSelectionOutput::_sOutputState* grid = f.output->GetOutputState(CDlgBatchSelBv::kKind);
    grid->iClickedColumn = CDlgBatchSelBase::ColRef1;
    grid->iClickedRow = f.output->GetContainer(CDlgBatchSelBv::kKind)->LastHeaderRow() + 1;
}

void BM_BatchDialogPasteToShownBv(benchmark::State& state)
{
    BenchApplication("batch_bench");
    // Made and taken down while the application lives.
    auto frame = std::make_unique<BatchFrame>();
    BatchFrame& f = *frame;
    if (!f.dialog || !f.output || !f.GridShown()) {
        state.SkipWithError("the frame, the batch dialog or its grid did not come up");
        return;
    }
    const int rowCount = int(state.range(0));
    BatchSelData* data = f.dialog->GetBatchSelData();
    int found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.output->OnCommand(CDlgBatchSelectionOutput::ID_CLEARALL);
        f.dialog->OnAddColumn(-1);
        QCoreApplication::processEvents();
        CopyRowsAndClickFirstCell(f, rowCount);
        state.ResumeTiming();
        f.output->OnCommand(CDlgBatchSelectionOutput::ID_PASTE);
        if (int(data->m_mapRows.size()) != rowCount || data->m_iInputState != 1) {
            state.SkipWithError("the pasted rows were not taken as valid input");
            break;
        }
        f.dialog->Suggest();
        // The grid as the user sees it: painted now, then whatever the fill left queued.
        f.frame->repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        found = 0;
        for (const auto& [dataRow, row] : data->m_mapRows)
            found += row.m_pSelected != nullptr;
        state.ResumeTiming();
        // Every row of the sweep has a valve: a row without one would be a fault, not a figure.
        if (found != rowCount || data->m_bSomeNone) {
            state.SkipWithError("not every pasted row was given a valve");
            break;
        }
    }
    state.counters["rows_with_valve"] = found;
}
BENCHMARK(BM_BatchDialogPasteToShownBv)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BatchShowResultColumnOver10000Rows(benchmark::State& state)
{
    BenchApplication("batch_bench");
    auto frame = std::make_unique<BatchFrame>();
    BatchFrame& f = *frame;
    if (!f.dialog || !f.output || !f.GridShown()) {
        state.SkipWithError("the frame, the batch dialog or its grid did not come up");
        return;
    }
    constexpr int rowCount = 10000;
    f.dialog->OnAddColumn(-1);
    QCoreApplication::processEvents();
    CopyRowsAndClickFirstCell(f, rowCount);
    f.output->OnCommand(CDlgBatchSelectionOutput::ID_PASTE);
    f.dialog->Suggest();
    QCoreApplication::processEvents();
    if (int(f.dialog->GetBatchSelData()->m_mapRows.size()) != rowCount) {
        state.SkipWithError("the pasted rows were not taken");
        return;
    }
    for (auto _ : state) {
        f.dialog->OnRemoveColumn(CDlgBatchSelBv::ColSetting);
        f.dialog->OnAddColumn(CDlgBatchSelBv::ColSetting);
        f.frame->repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_BatchShowResultColumnOver10000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
