// The workbook writer over the program's grid: a grid of 5 sheets of 2000 rows × 20 columns,
// texts and integers, a bordered header and shaded rows, written as a workbook; beside it the
// same cells and looks written by two peers in the same run: openpyxl (write-only, its own clock
// around the writing, the interpreter's start left out) and, where it is installed, the C
// library libxlsxwriter (constant-memory mode: inline strings, as ours). Goal: at least 10 times
// openpyxl's pace and no slower than 1.5 times libxlsxwriter's.
// The selected-products pane's refresh over the shipped catalogue: a network of 50 modules of 9
// circuits each (500 modules), every circuit with a circuit pipe of one of the steel series'
// sizes and a balancing valve of the catalogue's, so that the balancing-valve, pipe and article
// pages are filled. Goal: under 200 ms.
// The order list: 2000 articles of 200 products (every second one with an attached article)
// fed and merged, then the article-list page filled from them. Goal: under 150 ms.
// The GAEB 90 export: 2000 positions written as D82, each with its tender text from a fictional
// archive of 500 RTF entries and an index that composes every tenth article's text of two
// entries. Goal: under 300 ms.
// The control products page: 300 stored control-valve selections of the shipped catalogue's
// valves, each with an actuator and a valve accessory, every third bought as a control set,
// filled with the order list. Goal: under 300 ms.
// The workbook export from the hidden container: 300 stored selections of the shipped catalogue
// (100 each of separators and air vents, balancing valves, control valves with actuators) on the
// separator, balancing-valve, control and article-list pages, the pages refilled for export and
// written as a workbook. Goal: under 1 s, and its preparation of the export sheets alone likewise.
// The shut-off valve page: 500 stored selections and 500 network valves. Goal: under 300 ms.

#include "bench_app.h"
#include "shipped_selection.h"

#include "network/components/bv.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "platform/ui/ssgrid.h"
#include "selprod/articles/articlegroup.h"
#include "selprod/pages/selprodpageartlist.h"
#include "selprod/pages/selprodpagectrl.h"
#include "selprod/pages/selprodpagesv.h"
#include "network/components/sv.h"
#include "network/module/location.h"
#include "project/sselctrl.h"
#include "catalogue/productset.h"
#include "selprod/pane/selprodcontainer.h"
#include "selprod/pane/selproddockpane.h"
#include "project/ssel.h"
#include "catalogue/product.h"
#include "selprod/gaeb/gaeb90.h"
#include "selprod/gaeb_support.h"
#include "selprod/grid/gridworkbook.h"
#include "selprod/tender/tender.h"
#include "ui/ssheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#ifdef TARVELLO_BENCH_XLSXWRITER
#include <xlsxwriter.h>
#endif

#include <memory>

namespace {

constexpr int SHEETS = 5;
constexpr int ROWS = 2000;
constexpr int COLS = 20;

// The benchmark grid's cells: integers (row times column) in odd columns, texts in even ones.
bool IsNumberCell(int col) { return col % 2 != 0; }
QString CellText(int row) { return QStringLiteral("DN %1 valve").arg(row % 50); }

std::unique_ptr<CSSheet> MakeGrid()
{
    BenchApplication("selprod_bench");
    auto grid = std::make_unique<CSSheet>();
    grid->Create(0, QRect(0, 0, 800, 600), nullptr, 1);
    SSSetSheetCount(grid.get(), SHEETS);
    for (int s = 1; s <= SHEETS; ++s) {
        SSSetSheet(grid.get(), s);
        SSSetMaxCols(grid.get(), COLS);
        SSSetMaxRows(grid.get(), ROWS);
        for (int r = 1; r <= ROWS; ++r)
            for (int c = 1; c <= COLS; ++c)
                SSSetData(grid.get(), c, r, IsNumberCell(c) ? QString::number(r * c) : CellText(r));
        // Alternate row colours and a bordered header, as the program's lists have.
        SSSetBorderRange(grid.get(), 1, 1, COLS, 1, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, 0);
        for (int r = 2; r <= ROWS; r += 2)
            SSSetColorRange(grid.get(), 1, r, COLS, r, 0xF0F0F0, 0);
    }
    return grid;
}

void BM_WriteWorkbook(benchmark::State& state)
{
    const std::unique_ptr<CSSheet> grid = MakeGrid();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xlsx"));
    CGridWorkbookWriter writer;
    for (auto _ : state)
        if (!writer.WriteBook(*grid, path, 0))
            state.SkipWithError("the workbook was not written");
    state.counters["cells"] = double(SHEETS) * ROWS * COLS;
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_WriteWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

// openpyxl's write-only workbook of the same cells and looks; the script times its own writing.
void BM_WriteWorkbookPeerOpenpyxl(benchmark::State& state)
{
    static const char* const script = R"(
import sys, time
from openpyxl import Workbook
from openpyxl.cell import WriteOnlyCell
from openpyxl.styles import Border, Side, PatternFill, Font
sheets, rows, cols = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
start = time.perf_counter()
wb = Workbook(write_only=True)
font = Font(name='Arial', size=8)
bottom = Border(bottom=Side(style='thin'))
fill = PatternFill('solid', fgColor='F0F0F0')
for s in range(sheets):
    ws = wb.create_sheet()
    for r in range(1, rows + 1):
        cells = []
        for c in range(1, cols + 1):
            cell = WriteOnlyCell(ws, value=r * c if c % 2 else 'DN %d valve' % (r % 50))
            cell.font = font
            if r == 1:
                cell.border = bottom
            elif r % 2 == 0:
                cell.fill = fill
            cells.append(cell)
        ws.append(cells)
wb.save(sys.argv[1])
print(time.perf_counter() - start)
)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("peer.xlsx"));
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path, QString::number(SHEETS),
                                                          QString::number(ROWS), QString::number(COLS)});
        bool ok = false;
        const double seconds = python.waitForFinished(600000) && python.exitCode() == 0
                                   ? python.readAllStandardOutput().trimmed().toDouble(&ok)
                                   : 0.0;
        if (!ok) {
            state.SkipWithError("python3 with openpyxl did not write the workbook");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_WriteWorkbookPeerOpenpyxl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

#ifdef TARVELLO_BENCH_XLSXWRITER
// libxlsxwriter's workbook of the same cells and looks.
bool WriteWithXlsxwriter(const QByteArray& path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book)
        return false;
    lxw_format* looks[3];
    for (lxw_format*& look : looks) {
        look = workbook_add_format(book);
        format_set_font_name(look, "Arial");
        format_set_font_size(look, 8);
    }
    format_set_bottom(looks[1], LXW_BORDER_THIN);
    format_set_pattern(looks[2], LXW_PATTERN_SOLID);
    format_set_bg_color(looks[2], 0xF0F0F0);
    for (int s = 0; s < SHEETS; ++s) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (int r = 1; r <= ROWS; ++r) {
            lxw_format* look = r == 1 ? looks[1] : r % 2 == 0 ? looks[2] : looks[0];
            const QByteArray text = CellText(r).toUtf8();
            worksheet_set_row(sheet, lxw_row_t(r - 1), 12.75, nullptr);
            for (int c = 1; c <= COLS; ++c) {
                if (IsNumberCell(c))
                    worksheet_write_number(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1), double(r) * c, look);
                else
                    worksheet_write_string(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1), text.constData(), look);
            }
        }
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

void BM_WriteWorkbookPeerXlsxwriter(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("peer.xlsx")));
    for (auto _ : state)
        if (!WriteWithXlsxwriter(path))
            state.SkipWithError("libxlsxwriter did not write the workbook");
    state.counters["bytes"] = double(QFileInfo(QFile::decodeName(path)).size());
}
BENCHMARK(BM_WriteWorkbookPeerXlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

// A module or circuit of the project under the parent.
CDS_HydroMod* AddModule(CKelDatastruct& project, CTable* parent, int level, int pos)
{
    IDPTR ref;
    if (!project.CreateObject(ref, QStringLiteral("CDS_HydroMod")))
        return nullptr;
    parent->Insert(ref, true);
    auto* hm = static_cast<CDS_HydroMod*>(ref.MP);
    hm->SetLevel(level);
    hm->SetPos(pos);
    return hm;
}

// 50 modules of 9 circuits; false when the catalogue or a module could not be made.
bool MakeNetwork(bench_shipped::Shipped& s)
{
    RegisterNetworkClasses();
    std::vector<IDPTR> pipes;
    for (IDPTR ref = s.series->GetFirst(); ref.MP; ref = s.series->GetNext())
        pipes.push_back(ref);
    std::vector<IDPTR> valves;
    if (auto* table = dynamic_cast<CTable*>(s.db.Get(QStringLiteral("REGVALV_TAB")).MP))
        for (IDPTR ref = table->GetFirst(); ref.MP && valves.size() < 40; ref = table->GetNext())
            if (dynamic_cast<CDB_KelProduct*>(ref.MP))
                valves.push_back(ref);
    CTable* network = s.project.GetTable(QStringLiteral("PIPING_TAB"));
    if (!network || pipes.empty() || valves.empty())
        return false;
    for (int m = 1; m <= 50; ++m) {
        CDS_HydroMod* module = AddModule(s.project, network, 0, m);
        if (!module)
            return false;
        module->SetModule(true);
        for (int c = 1; c <= 9; ++c) {
            CDS_HydroMod* circuit = AddModule(s.project, module, 1, c);
            if (!circuit)
                return false;
            circuit->SetModule(false);
            circuit->CreatePipes(false, ePipePrim);
            circuit->GetpCircuitPipe()->SetIDPtr(pipes[size_t(m * 9 + c) % pipes.size()], false);
            circuit->GetpCircuitPipe()->SetLength(3.0 + c, false);
            circuit->CreateBv(eBVprim);
            circuit->GetpBv()->SetIDPtr(valves[size_t(m * 9 + c) % valves.size()]);
        }
    }
    return true;
}

void BM_RefreshPane500Modules(benchmark::State& state)
{
    BenchApplication("selprod_bench");
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    static const bool made = s.ok && MakeNetwork(s);
    if (!made) {
        state.SkipWithError("the shipped catalogue or the network could not be made");
        return;
    }
    CSelProdDockPane pane;
    pane.resize(1200, 800);
    pane.show();
    for (auto _ : state)
        pane.Refresh(false, false, false, false);
    state.counters["tabs"] = pane.GetTabs()->count();
}
BENCHMARK(BM_RefreshPane500Modules)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FeedAndListArticles(benchmark::State& state)
{
    BenchApplication("selprod_bench");
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    if (!s.ok) {
        state.SkipWithError("the shipped catalogue could not be made");
        return;
    }
    static CDataBase products;
    static std::vector<CDB_KelProduct*> valves;
    if (valves.empty())
        for (int i = 0; i < 200; ++i) {
            IDPTR ref;
            if (!products.CreateObject(ref, QStringLiteral("CDB_KelProduct"), QStringLiteral("BENCH_%1").arg(i)))
                break;
            auto* valve = static_cast<CDB_KelProduct*>(ref.MP);
            valve->SetReference(QStringLiteral("52 %1-015").arg(i * 37 % 1000, 3, 10, QLatin1Char('0')));
            valve->SetName(QStringLiteral("Valve %1").arg(i));
            valves.push_back(valve);
        }
    if (valves.size() != 200) {
        state.SkipWithError("the products could not be made");
        return;
    }
    CArticleGroupList list;
    CSelProdPageArtList page(&list);
    page.resize(1200, 800);
    for (auto _ : state) {
        list.RemoveAll();
        for (int i = 0; i < 2000; ++i) {
            CDB_KelProduct* valve = valves[size_t(i % 200)];
            if (i % 2 == 0) {
                page.AddProductArticles(valve, 1 + i % 3);
                continue;
            }
            CArticleGroup group;
            CArticleContainer* container = group.AddArticle(valve, 1, false);
            auto* attached = new CArticleInfo;
            attached->SetID(QStringLiteral("ACC_%1").arg(i % 7));
            attached->SetArticleNumber(QStringLiteral("52 100-%1").arg(i % 7));
            attached->SetQuantity(1);
            container->AddSubArticle(attached);
            page.AddArticleGroup(&group);
        }
        page.Reset();
        if (!page.FillPage(false, false))
            state.SkipWithError("the article list was not filled");
    }
    state.counters["groups"] = list.GetCount();
}
BENCHMARK(BM_FeedAndListArticles)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Article i of the archive: "52 3iii-015" (i in three digits), its text entry "523iii015.rtf".
QString BenchArticle(int i) { return QStringLiteral("52 3%1-015").arg(i, 3, 10, QLatin1Char('0')); }

void BM_GaebD82WithTenderTexts(benchmark::State& state)
{
    constexpr int kEntries = 500;
    constexpr int kItems = 2000;
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("tender.zip"));
    TenderEntries entries;
    QString index;
    for (int i = 0; i < kEntries; ++i) {
        const QString name = TenderDigitsOf(BenchArticle(i)) + QStringLiteral(".rtf");
        const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Valve body of article %1, "
                                           "bronze, with two pressure test points and a drain\\par\r\n"
                                           "Connection by thread, nominal pressure 16 bar, temperatures from "
                                           "-10 to 120 \\'b0C\\par\r\nSupplied with insulation shells\\par}")
                                .arg(BenchArticle(i));
        entries.push_back({name, i % 2 ? rtf.toLatin1() : Utf16LeWithBom(rtf)});
        if (i % 10 == 0)
            index += BenchArticle(i) + u';' + name + u';' + TenderDigitsOf(BenchArticle(i + 1)) + QStringLiteral(".rtf\r\n");
    }
    entries.push_back({QStringLiteral("Index.csv"), Utf16LeWithBom(index)});
    if (!WriteTenderZip(archive, entries)) {
        state.SkipWithError("the archive was not written");
        return;
    }
    std::vector<CGaebItem> items;
    for (int i = 0; i < kItems; ++i)
        items.push_back({BenchArticle(i % kEntries), QStringLiteral("Valve DN %1").arg(15 + i % 8 * 5), 12.35 + i, 1 + i % 4});
    CTender tender;
    tender.SetPath(archive);
    const QString path = dir.filePath(QStringLiteral("bench.d82"));
    for (auto _ : state)
        if (WriteGaeb90(path, items, true, QDate(2026, 3, 5), &tender) != GaebResult::Ok)
            state.SkipWithError("the file was not written");
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_GaebD82WithTenderTexts)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

// 300 selections in "CTRLVALVE_TAB", removed again at the end so the pane's figure stays its own.
void BM_FillControlPage300Selections(benchmark::State& state)
{
    BenchApplication("selprod_bench");
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    CTable* table = s.ok ? s.project.GetTable(QStringLiteral("CTRLVALVE_TAB")) : nullptr;
    auto* sets = dynamic_cast<CTable*>(s.db.Get(QStringLiteral("CVACTSET_TAB")).MP);
    if (!table || !sets) {
        state.SkipWithError("the shipped catalogue or the control-valve table could not be made");
        return;
    }
    std::vector<CDB_Set*> pairs;
    for (IDPTR ref = sets->GetFirst(); ref.MP; ref = sets->GetNext())
        if (auto* set = dynamic_cast<CDB_Set*>(ref.MP); set && set->GetFirstIDPtr().MP && set->GetSecondIDPtr().MP)
            pairs.push_back(set);
    const IDPTR accessory = s.db.Get(QStringLiteral("ACC_MP_PAIR"));
    if (pairs.empty() || !accessory.MP) {
        state.SkipWithError("the shipped catalogue has no control sets");
        return;
    }
    std::vector<IDPTR> made;
    for (int i = 0; i < 300; ++i) {
        IDPTR ref;
        if (!s.project.CreateObject(ref, QStringLiteral("CDS_SSelCv")))
            break;
        table->Insert(ref, true);
        auto* sel = static_cast<CDS_SSelCtrl*>(ref.MP);
        CDB_Set* set = pairs[size_t(i) % pairs.size()];
        sel->SetProductIDPtr(set->GetFirstIDPtr());
        sel->SetActrIDPtr(set->GetSecondIDPtr());
        sel->SetSelectedAsAPackage(i % 3 == 0);
        sel->SetQ(0.2 / 3600);
        sel->GetpSelInfos()->SetQuantity(1 + i % 4);
        sel->GetpSelInfos()->SetRowIndex(i + 1);
        CAccessoryList::AccessoryItem item;
        item.IDPtr = accessory;
        item.Category = 0;
        sel->GetAccessoryList().AddEntry(0, item);
        made.push_back(ref);
    }
    CArticleGroupList articles;
    CSelProdPageCtrl page(&articles);
    page.resize(1200, 800);
    page.show();
    for (auto _ : state) {
        articles.RemoveAll();
        page.Reset();
        if (!page.PrepareList({}) || !page.FillPage(false, false))
            state.SkipWithError("the page was not filled");
    }
    state.counters["rows"] = page.GetSheet() ? SSGetMaxRows(page.GetSheet()->GetSSheetPointer()) : 0;
    for (IDPTR& ref : made) {
        table->Remove(ref);
        s.project.DeleteObject(ref, true);
    }
}
BENCHMARK(BM_FillControlPage300Selections)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// 100 each of separator, balancing-valve and control-valve selections; each made record into made.
bool MakeExportSelections(bench_shipped::Shipped& s, std::vector<std::pair<CTable*, IDPTR>>& made)
{
    CTable* bvTable = s.project.GetTable(QStringLiteral("REGVALV_TAB"));
    CTable* cvTable = s.project.GetTable(QStringLiteral("CTRLVALVE_TAB"));
    CTable* sepTable = s.project.GetTable(QStringLiteral("AIRVENTSEP_TAB"));
    auto* valves = dynamic_cast<CTable*>(s.db.Get(QStringLiteral("REGVALV_TAB")).MP);
    auto* sets = dynamic_cast<CTable*>(s.db.Get(QStringLiteral("CVACTSET_TAB")).MP);
    auto* separators = dynamic_cast<CTable*>(s.db.Get(QStringLiteral("SEPARATOR_TAB")).MP);
    if (!bvTable || !cvTable || !sepTable || !valves || !sets || !separators)
        return false;
    std::vector<IDPTR> seps;
    for (IDPTR ref = separators->GetFirst(); ref.MP; ref = separators->GetNext())
        if (dynamic_cast<CDB_Product*>(ref.MP))
            seps.push_back(ref);
    std::vector<IDPTR> bvs;
    for (IDPTR ref = valves->GetFirst(); ref.MP && bvs.size() < 40; ref = valves->GetNext())
        if (dynamic_cast<CDB_KelProduct*>(ref.MP))
            bvs.push_back(ref);
    std::vector<CDB_Set*> pairs;
    for (IDPTR ref = sets->GetFirst(); ref.MP; ref = sets->GetNext())
        if (auto* set = dynamic_cast<CDB_Set*>(ref.MP); set && set->GetFirstIDPtr().MP && set->GetSecondIDPtr().MP)
            pairs.push_back(set);
    if (bvs.empty() || pairs.empty() || seps.empty())
        return false;
    for (int i = 0; i < 100; ++i) {
        IDPTR ref;
        if (!s.project.CreateObject(ref, QStringLiteral("CDS_SSelAirVentSeparator")))
            return false;
        sepTable->Insert(ref, true);
        made.emplace_back(sepTable, ref);
        auto* sep = static_cast<CDS_SSelAirVentSeparator*>(ref.MP);
        sep->SetProductIDPtr(seps[size_t(i) % seps.size()]);
        sep->GetpSelInfos()->SetQuantity(1 + i % 2);
        sep->GetpSelInfos()->SetRowIndex(i + 1);
        if (!s.project.CreateObject(ref, QStringLiteral("CDS_SSelBv")))
            return false;
        bvTable->Insert(ref, true);
        made.emplace_back(bvTable, ref);
        auto* bv = static_cast<CDS_SSelBv*>(ref.MP);
        bv->SetProductIDPtr(bvs[size_t(i) % bvs.size()]);
        bv->GetpSelInfos()->SetQuantity(1 + i % 3);
        bv->GetpSelInfos()->SetRowIndex(i + 1);
        if (!s.project.CreateObject(ref, QStringLiteral("CDS_SSelCv")))
            return false;
        cvTable->Insert(ref, true);
        made.emplace_back(cvTable, ref);
        auto* cv = static_cast<CDS_SSelCtrl*>(ref.MP);
        CDB_Set* set = pairs[size_t(i) % pairs.size()];
        cv->SetProductIDPtr(set->GetFirstIDPtr());
        cv->SetActrIDPtr(set->GetSecondIDPtr());
        cv->SetQ(0.2 / 3600);
        cv->GetpSelInfos()->SetQuantity(1 + i % 4);
        cv->GetpSelInfos()->SetRowIndex(i + 1);
    }
    return true;
}

void RemoveSelections(bench_shipped::Shipped& s, std::vector<std::pair<CTable*, IDPTR>>& made)
{
    for (auto& [table, ref] : made) {
        table->Remove(ref);
        s.project.DeleteObject(ref, true);
    }
    made.clear();
}

// Arg 0: the export sheets prepared; arg 1: the whole workbook export.
void BM_ExportContainer300Selections(benchmark::State& state)
{
    BenchApplication("selprod_bench");
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    std::vector<std::pair<CTable*, IDPTR>> made;
    if (!s.ok || !MakeExportSelections(s, made)) {
        RemoveSelections(s, made);
        state.SkipWithError("the shipped catalogue or the selections could not be made");
        return;
    }
    QWidget owner;
    CContainerForExcelExport container(&owner);
    container.Build();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("products.xlsx"));
    for (auto _ : state) {
        const bool done = state.range(0) == 0 ? container.PrepareExportSheets(false, true)
                                              : container.ExportToWorkbook(path);
        if (!done)
            state.SkipWithError("the export failed");
    }
    container.ExportToWorkbook(path);
    state.counters["sheets"] = container.GetExportedSheetCount();
    RemoveSelections(s, made);
}
BENCHMARK(BM_ExportContainer300Selections)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// 500 stored shut-off valve selections of the shipped valves (every fifth with a remark, every
// tenth made by direct selection) and 500 circuits of a module with a supply shut-off valve each,
// the page filled with the order list; the records are removed again at the end.
void BM_FillSvPage500Selections500Valves(benchmark::State& state)
{
    BenchApplication("selprod_bench");
    bench_shipped::Shipped& s = bench_shipped::Catalogue();
    CTable* table = s.ok ? s.project.GetTable(QStringLiteral("SHUTOFF_TAB")) : nullptr;
    CTable* network = s.ok ? s.project.GetTable(QStringLiteral("PIPING_TAB")) : nullptr;
    auto* catalogue = dynamic_cast<CTable*>(s.db.Get(QStringLiteral("SHUTOFF_TAB")).MP);
    std::vector<IDPTR> valves;
    for (IDPTR ref = catalogue ? catalogue->GetFirst() : IDPTR(); ref.MP; ref = catalogue->GetNext())
        if (dynamic_cast<CDB_KelProduct*>(ref.MP))
            valves.push_back(ref);
    RegisterNetworkClasses();
    CDS_HydroMod* module = table && network && !valves.empty() ? AddModule(s.project, network, 0, 9999) : nullptr;
    if (!module) {
        state.SkipWithError("the shipped catalogue has no shut-off valves or the project no tables");
        return;
    }
    module->SetModule(true);
    std::vector<IDPTR> made;
    for (int i = 0; i < 500; ++i) {
        IDPTR ref;
        if (!s.project.CreateObject(ref, QStringLiteral("CDS_SSelSv")))
            break;
        table->Insert(ref, true);
        auto* sel = static_cast<CDS_SSelSv*>(ref.MP);
        sel->SetProductIDPtr(valves[size_t(i) % valves.size()]);
        sel->SetQ(0.3 / 3600);
        sel->SetDirectSelection(i % 10 == 0);
        sel->GetpSelInfos()->SetQuantity(1 + i % 3);
        sel->GetpSelInfos()->SetRowIndex(i + 1);
        if (i % 5 == 0)
            sel->GetpSelInfos()->SetRemark(QStringLiteral("Remark %1").arg(i % 7));
        made.push_back(ref);
    }
    CSelProdPageBase::ItemList items;
    for (int c = 1; c <= 500; ++c) {
        CDS_HydroMod* circuit = AddModule(s.project, module, 1, c);
        if (!circuit || !circuit->CreateSv(eSVsupply))
            break;
        circuit->SetModule(false);
        circuit->GetSv(eSVsupply)->SetIDPtr(valves[size_t(c) % valves.size()]);
        circuit->GetSv(eSVsupply)->SetQ(0.3 / 3600);
        items.push_back({CSelProdPageBase::epSv, circuit->GetSv(eSVsupply)});
    }
    CArticleGroupList articles;
    CSelProdPageSv page(&articles);
    page.resize(1200, 800);
    page.show();
    for (auto _ : state) {
        articles.RemoveAll();
        page.Reset();
        if (!page.PrepareList(items) || !page.FillPage(false, false))
            state.SkipWithError("the page was not filled");
    }
    state.counters["rows"] = page.GetSheet() ? SSGetMaxRows(page.GetSheet()->GetSSheetPointer()) : 0;
    for (IDPTR& ref : made) {
        table->Remove(ref);
        s.project.DeleteObject(ref, true);
    }
    IDPTR moduleRef = module->GetIDPtr();
    network->Remove(moduleRef);
    s.project.DeleteObject(moduleRef, true);
}
BENCHMARK(BM_FillSvPage500Selections500Valves)->Unit(benchmark::kMillisecond)->MinTime(1.0);
