// The network summary of a 500-module network filled into its view's sheet offscreen.
// Goal: under 200 ms.
// The station sheet of a 24-station hub over the shipped catalogue built and filled.
// Goal: under 100 ms.
// One typed station flow of a 24-station hub applied in the hub view: computed and both sheets
// refreshed. Goal: under 50 ms.
// The recursive export of a 150-module branch: filled into a hidden network grid behind its
// progress window, then written as the workbook the user named. Goal: under 5 s.
// The full network tree of a 500-module network laid out over its pages on an A4 page at 300 dpi.
// Goal: under 300 ms.
// A power record of 50 000 points filled into the chart and drawn offscreen. Goal: under 500 ms.
// The same record filled into the record list's sheet. Goal: under 600 ms.
// 5000 quick measurements (chains of five) filled into the view's sheet. Goal: under 400 ms.

#include "bench_app.h"
#include "core/database.h"
#include "network/components/termunit.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "project/datastruct.h"
#include "project/registerproject.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/gridnotify.h"
#include "reports/hub/rviewsselhub.h"
#include "reports/hub/sheetsorvane.h"
#include "network_ui/grid/sheethmcalc.h"
#include "reports/print/dlgprogressbar.h"
#include "reports/print/networktreepages.h"
#include "reports/views/loggeddatachart.h"
#include "reports/views/loginfo.h"
#include "reports/views/reportsheets.h"
#include "reports/views/rviewsheets.h"
#include "reports/views/sheetlogdata.h"
#include "reports/views/sheetquickmeas.h"
#include "selprod/grid/gridworkbook.h"
#include "core/classfactory.h"

#include "shipped_selection.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Creates the object in the project first and then inserts it under the parent, which may be a
// table or another module. Position 7 gives the name "*M7" and a flow of 0.007. Returns null when
// the object cannot be created, so callers test the result before hanging children under it. Each
// result is marked as a module; a caller that wants a circuit has to clear that mark afterwards.
CDS_HydroMod* AddModule(CKelDatastruct& project, CTable* parent, int pos)
{
    IDPTR ref;
    if (!project.CreateObject(ref, QStringLiteral("CDS_HydroMod"), QString()))
        return nullptr;
    auto* hm = static_cast<CDS_HydroMod*>(ref.MP);
    parent->Insert(ref, true);
    hm->SetPos(pos);
    hm->SetHMName(QStringLiteral("*M%1").arg(pos));
    hm->SetModule(true);
    hm->SetQ(0.001 * pos);
    return hm;
}

// 50 top-level modules with 9 sub-modules each.
void BM_NetworkSummaryOf500Modules(benchmark::State& state)
{
    // Called ahead of everything else because Qt cannot construct a widget without an application
    // object.
    BenchApplication("reports_bench");
    RegisterProjectClasses();
    RegisterNetworkClasses();
    CKelDatastruct project;
    project.Init();
    SetProjectDatabase(&project);
    CTable* piping = project.GetTable(QStringLiteral("PIPING_TAB"));
    // 50 top modules plus 50 × 9 sub-modules make the 500. Positions restart at 1 under each
    // parent, so names and flows repeat between branches.
    for (int i = 1; i <= 50; ++i)
        if (CDS_HydroMod* top = AddModule(project, piping, i))
            for (int j = 1; j <= 9; ++j)
                AddModule(project, top, j);
    CRViewHMSumm view;
    view.resize(1200, 800);
    view.show();
    for (auto _ : state) {
        view.Redraw();
        // Handles the events that the redraw has posted, so that their cost falls inside the timed
        // pass instead of piling up for later.
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = SSGetMaxRows(view.GetSheet()) - 5;
    // The project is a local object, so the global pointer is cleared before it goes out of scope;
    // otherwise the next benchmark in this process would start with a dangling database.
    SetProjectDatabase(nullptr);
}
BENCHMARK(BM_NetworkSummaryOf500Modules)->Unit(benchmark::kMillisecond);

// 50 top-level modules with 9 sub-modules each, full cards.
void BM_NetworkTreeLayoutOf500Modules(benchmark::State& state)
{
    BenchApplication("reports_bench");
    RegisterProjectClasses();
    RegisterNetworkClasses();
    CKelDatastruct project;
    project.Init();
    SetProjectDatabase(&project);
    CTable* piping = project.GetTable(QStringLiteral("PIPING_TAB"));
    for (int i = 1; i <= 50; ++i)
        if (CDS_HydroMod* top = AddModule(project, piping, i))
            for (int j = 1; j <= 9; ++j)
                AddModule(project, top, j);
    // At 300 dpi, 2480 × 3508 pixels are 210 × 297 mm, which is A4. 11811 dots per metre is the
    // same resolution in Qt's unit (11811 × 0.0254 ≈ 300), and it is set before the painter opens
    // on the image.
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    QPainter dc(&page);
    CDrawSet set;
    set.BindToProject(&project);
    CNetworkTreePages tree(set);
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.Build(&dc, nullptr, nullptr, false));
    state.counters["pages"] = tree.GetPageCount();
    // The painter is ended explicitly while the image it draws on still exists.
    dc.end();
    SetProjectDatabase(nullptr);
}
BENCHMARK(BM_NetworkTreeLayoutOf500Modules)->Unit(benchmark::kMillisecond);

// The hub is built and computed once outside the timing; only emptying the sheet, building it and
// filling its station rows are measured.
void BM_HubSheetOf24Stations(benchmark::State& state)
{
    BenchApplication("reports_bench");
    RegisterNetworkClasses();
    bench_shipped::Shipped& shipped = bench_shipped::Catalogue();
    if (!shipped.ok) {
        state.SkipWithError("shipped catalogue");
        return;
    }
    CHubPicture picture;
    IDPTR out;
    picture.BuildHub(out, QStringLiteral("TMPHUB_TAB"), 1, 24, 0, true, QStringLiteral("RVTYPE_BV"),
                     FollowRef(QStringLiteral("HUBCONN_EXT34"), &shipped.db), 2, true, QStringLiteral("PROJ_WC"));
    CDS_HmHub* hub = picture.GetHub();
    // Confirms that the hub has the size the figures are quoted for. Returning right after the
    // skip keeps the timed loop from running on a null or smaller hub.
    if (!hub || hub->GetItemCount() != 24) {
        state.SkipWithError("hub of 24 stations");
        return;
    }
    hub->ComputeAll();
    CSSheetSorvane sheet;
    sheet.Create(SS_WS_VISIBLE, QRect(0, 0, 1200, 600), nullptr, 1024);
    for (auto _ : state) {
        // Columns and rows go back to zero in each pass, so that the sheet is built up from empty
        // every time instead of over the previous pass's cells.
        SSSetMaxCols(&sheet, 0);
        SSSetMaxRows(&sheet, 0);
        sheet.Init(false, hub);
        sheet.FillStationRows();
    }
    state.counters["rows"] = SSGetMaxRows(&sheet) - 5;
}
BENCHMARK(BM_HubSheetOf24Stations)->Unit(benchmark::kMillisecond);

// Replays a user's edit without a keyboard: the text is put in the cell, then the sheet's own
// signals announce the change and the departure from the cell. Whatever the view has connected to
// those signals does the work being timed.
void BM_HubStationFlowApplied(benchmark::State& state)
{
    BenchApplication("reports_bench");
    RegisterNetworkClasses();
    bench_shipped::Shipped& shipped = bench_shipped::Catalogue();
    if (!shipped.ok) {
        state.SkipWithError("shipped catalogue");
        return;
    }
    CHubPicture picture;
    IDPTR out;
    picture.BuildHub(out, QStringLiteral("TMPHUB_TAB"), 1, 24, 0, true, QStringLiteral("RVTYPE_BV"),
                     FollowRef(QStringLiteral("HUBCONN_EXT34"), &shipped.db), 0, true, QStringLiteral("PROJ_WC"));
    CDS_HmHub* hub = picture.GetHub();
    if (!hub || hub->GetItemCount() != 24) {
        state.SkipWithError("hub of 24 stations");
        return;
    }
    hub->ComputeAll();
    CRViewSSelHub view;
    view.resize(1200, 800);
    view.Redraw(hub);
    CSSheetSorvane* sheet = view.GetStationSheet();
    auto* station = dynamic_cast<CDS_HydroMod*>(picture.GetStation(2).MP);
    // Kept from before the first edit, so that the check after the loop can tell whether the typed
    // flows reached the station at all.
    const double before = station ? station->GetpTermUnit()->GetQ() : 0;
    int turn = 0;
    // The first pass types 150, the second 300, the third 150 again.
    for (auto _ : state) {
        // Two flows in turn, so that every pass changes the station.
        sheet->SetData(6, 7, (++turn % 2) ? QStringLiteral("150") : QStringLiteral("300"));
        CGridCellNotify edit;
        edit.Col = 6;
        edit.Row = 7;
        emit sheet->EditChange(edit);
        // The edit ends by moving from row 7 to row 8 in the same column. It is sent after the
        // change notice, in the order a user's typing would produce.
        CGridLeaveCellNotify leave;
        leave.Col = 6;
        leave.Row = 7;
        leave.NewCol = 6;
        leave.NewRow = 8;
        emit sheet->LeaveCell(leave);
    }
    // A missing station fails here too, and the null test comes first so that it is not
    // dereferenced. The comparison is with the flow before the loop, not with the previous pass.
    if (!station || station->GetpTermUnit()->GetQ() == before)
        state.SkipWithError("flow not applied");
    state.counters["stations"] = hub->GetItemCount();
}
BENCHMARK(BM_HubStationFlowApplied)->Unit(benchmark::kMillisecond);

// A root module with 149 sub-modules of two circuits each.
void BM_ExportRecursive150Modules(benchmark::State& state)
{
    BenchApplication("reports_bench");
    RegisterProjectClasses();
    RegisterNetworkClasses();
    CKelDatastruct project;
    project.Init();
    SetProjectDatabase(&project);
    project.SetHMCalcMode(true);
    CDS_HydroMod* root = AddModule(project, project.GetTable(QStringLiteral("PIPING_TAB")), 1);
    // The root and its 149 sub-modules give 150 modules, the upper end of the progress range set
    // below. The 298 circuits come on top; the helper creates them as modules, so their mark is
    // cleared here.
    for (int i = 1; i <= 149; ++i)
        if (CDS_HydroMod* sub = AddModule(project, root, i))
            for (int j = 1; j <= 2; ++j)
                if (CDS_HydroMod* circuit = AddModule(project, sub, j))
                    circuit->SetModule(false);
    // The directory and the workbook in it are deleted when this object is destroyed, so the file
    // size has to be read before the function ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("network.xlsx"));
    CGridWorkbookWriter writer;
    int exported = 0;
    for (auto _ : state) {
        // Grid and dialog are new in each pass, so no rows carry over. The grid is declared first
        // because the dialog receives its address, and locals are destroyed in reverse order.
        CSheetHMCalc grid;
        grid.Create(0, QRect(), nullptr, 1026);
        CDlgProgBarExportXls dialog(nullptr, QStringLiteral("Generating Excel file"));
        dialog.SetRange(1, 150);
        dialog.SetJob(&grid, root, 1000);
        // Marking the run as failed does not leave the loop by itself. Break is used rather than
        // return so that the project database is still cleared below.
        if (!dialog.RunExport()) {
            state.SkipWithError("the export did not complete");
            break;
        }
        exported = dialog.GetExported();
        // Written as the program writes it once the progress window closes.
        grid.PrepareSpansForExport();
        grid.UnSelectRow(-1, true, true);
        if (!writer.WriteBook(grid, path, 0)) {
            state.SkipWithError("the workbook was not written");
            break;
        }
    }
    state.counters["modules"] = exported;
    state.counters["workbook_kB"] = double(QFileInfo(path).size()) / 1024.0;
    SetProjectDatabase(nullptr);
}
BENCHMARK(BM_ExportRecursive150Modules)->Unit(benchmark::kMillisecond);
// A power logging: six channels of smooth values a minute apart.
class CBenchLog : public CLog {
public:
    // Computes all values up front, so the timed loops pay only for reading them. Channel c swings
    // by 5 around 10 × (c + 1): channel 0 runs between 5 and 15 with a wave about 6283 points
    // long, channel 1 between 15 and 25 with one half as long.
    explicit CBenchLog(int points) : m_iPoints(points)
    {
        for (int c = 0; c < ChannelCount; ++c)
            for (int i = 0; i < points; ++i)
                m_Values[size_t(c)].push_back(10 * (c + 1) + 5 * std::sin(i * 0.001 * (c + 1)));
    }
    QString GetName() const override { return QStringLiteral("Bench"); }
    int GetValveIndex() const override { return 0; }
    int GetMode() const override { return 6; }
    int GetCount() const override { return m_iPoints; }
    // Sample 0 falls on the start time and sample 2 lies 120 seconds later. The time is written
    // even for an index out of range, so only the return value tells whether it counts.
    bool GetSampleTime(int i, qint64& t) const override
    {
        t = kStart + 60LL * i;
        return i >= 0 && i < m_iPoints;
    }
    // Has to agree with the 60-second step used for the sample times.
    int GetInterval() const override { return 60; }
    int GetInstrumentKind() const override { return 1; }
    bool GetValue(int channel, int i, double* value) const override
    {
        // The vectors' index operator does not check bounds, so both indices are tested first. On
        // false the caller's value is left untouched.
        if (channel < 0 || channel >= ChannelCount || i < 0 || i >= m_iPoints)
            return false;
        *value = m_Values[size_t(channel)][size_t(i)];
        return true;
    }

private:
    static constexpr qint64 kStart = 1767225600; // 1 January 2026
    int m_iPoints;
    std::array<std::vector<double>, ChannelCount> m_Values;
};

void BM_LoggedDataChartOf50000Points(benchmark::State& state)
{
    BenchApplication("reports_bench");
    const CBenchLog log(50000);
    CLoggedDataChart chart;
    // Same size as the image, so that the rendered widget fills it exactly.
    chart.resize(900, 500);
    QImage image(900, 500, QImage::Format_RGB32);
    for (auto _ : state) {
        chart.LoadLog(&log);
        // Lives for one pass only: a paint device can have just one active painter, and this one
        // ends before the next pass opens another.
        QPainter painter(&image);
        chart.render(&painter);
    }
}
BENCHMARK(BM_LoggedDataChartOf50000Points)->Unit(benchmark::kMillisecond);

void BM_LoggedDataListOf50000Points(benchmark::State& state)
{
    BenchApplication("reports_bench");
    const CBenchLog log(50000);
    // Declared before the sheet so that the sheet is destroyed first. A QWidget deletes any
    // children it still has, which must not happen to an object on the stack.
    QWidget host;
    CSSheetLogData sheet;
    sheet.Create(0, QRect(0, 0, 900, 500), &host, 1013);
    for (auto _ : state)
        sheet.Init(&log, false);
    state.counters["rows"] = SSGetMaxRows(&sheet) - 11;
}
BENCHMARK(BM_LoggedDataListOf50000Points)->Unit(benchmark::kMillisecond);

// Joins the two sides the benchmark needs: a data object that the project can create by class name
// and store in a table, and the measurement interface. Every record answers with the same figures;
// only the chain link differs.
class CBenchQuickMeas : public CData, public CQuickMeas {
    TV_DECLARE_CLASS(CBenchQuickMeas)
public:
    CBenchQuickMeas(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    qint64 GetMeasDateTime() const override { return 1700000000; }
    QString GetReference() const override { return QStringLiteral("QM"); }
    QString GetDescription() const override { return QStringLiteral("Room"); }
    int GetQMType() const override { return QMFlow; }
    int GetValveKind() const override { return ValveProduct; }
    QString GetProductName() const override { return QStringLiteral("BVT 20"); }
    double GetKv() const override { return 2.5; }
    // Consistent with the two flows below: 0.52 measured over 0.5 computed is 104 percent.
    double GetFlowRatio() const override { return 104; }
    double GetMeasDp() const override { return 12000; }
    double GetMeasFlow() const override { return 0.52 / 3600; }
    double ComputeFlow() const override { return 0.5 / 3600; }
    double GetMeasTemperature(int n) const override { return n == 0 ? 70.0 : -273.15; }
    const CQuickMeas* GetNextInChain() const override { return Next; }
    // A plain link that owns nothing; null marks the last measurement of a chain.
    const CQuickMeas* Next = nullptr;
};

void BM_QuickMeasurementsOf5000(benchmark::State& state)
{
    BenchApplication("reports_bench");
    RegisterProjectClasses();
    // Must precede the creation loop, which asks the project for this class by name. The
    // registration is withdrawn at the end, so the factory does not keep it for later benchmarks.
    CClassFactory::Instance().Register(CBenchQuickMeas::StaticClassName(), &CBenchQuickMeas::NewObject);
    CKelDatastruct project;
    project.Init();
    SetProjectDatabase(&project);
    CTable* table = project.GetTable(QStringLiteral("QUICKMEAS_TAB"));
    CBenchQuickMeas* previous = nullptr;
    for (int i = 0; table && i < 5000; ++i) {
        IDPTR ref;
        project.CreateObject(ref, CBenchQuickMeas::StaticClassName());
        auto* m = static_cast<CBenchQuickMeas*>(ref.MP);
        table->Insert(ref, true);
        // Links each record to its predecessor except at multiples of five. Records 0 to 4 form
        // the first chain, record 5 starts the second and leaves record 4 without a successor,
        // giving 1000 chains in all.
        if (previous && i % 5 != 0)
            previous->Next = m;
        previous = m;
    }
    QWidget host;
    CSSheetQuickMeas sheet;
    sheet.Create(0, QRect(0, 0, 1200, 800), &host, 1022);
    for (auto _ : state)
        sheet.Init(false, false, nullptr);
    state.counters["rows"] = sheet.GetLastRow() - 7;
    SetProjectDatabase(nullptr);
    CClassFactory::Instance().Unregister(CBenchQuickMeas::StaticClassName());
}
BENCHMARK(BM_QuickMeasurementsOf5000)->Unit(benchmark::kMillisecond);

} // namespace

// Stands outside the unnamed namespace; the class name still resolves because that namespace's
// members are visible in the rest of the file.
TV_IMPLEMENT_CLASS(CBenchQuickMeas)
