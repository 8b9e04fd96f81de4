// CRViewProj: the choice of what to print, the job's sheets, the page lists of the sheet kinds
// and their pages.
#include "reports/print/rviewproj.h"

#include "app/mainframe.h"
#include "catalogue/pagesetup.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "network/components/measdata.h"
#include "network/module/hydromod.h"
#include "network_ui/grid/sheethmcalc.h"
#include "platform/ui/ssgrid.h"
#include "project/datastruct.h"
#include "reports/devicecaps.h"
#include "reports/print/networktreepages.h"
#include "reports/print/printsources.h"
#include "reports/views/reportsheets.h"
#include "reports/views/sheetlogdata.h"
#include "reports/views/sheetquickmeas.h"
#include "ui/printinfo.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

// Both are plain pointers that own nothing. An owner has to register null before its object goes,
// since the getters hand the pointer out as it stands.
ISelProdPrintSource* g_pSelProdPrintSource = nullptr;
IProjectPrintSheets* g_pProjectPrintSheets = nullptr;

constexpr int kIdsCommandFailed = 61705;
// The page setup's flag of the separate project information page.
constexpr int kInfoProjectPage = 6;
// The network view, whose column settings the print grid takes over.
constexpr int kNetworkViewIndex = 5;
// The hidden sheets of a job are made at 50 x 50, the component sheet at 1000 x 1000.
const QRect kSmallSheetRect(0, 0, 50, 50);
const QRect kCircuitSheetRect(0, 0, 1000, 1000);
constexpr int kMinimumClientWidth = 900;

// A null sheet counts as a failed creation, so a circuit job without registered sheets takes the
// same error path as a window that could not be made.
bool CreateHidden(CSSheet* sheet, QWidget* parent, const QRect& rect)
{
    return sheet && sheet->Create(0, rect, parent, CRViewProj::kPrintSheetId) == 1;
}

void SayCommandFailed()
{
    // Without a main frame the failure stays silent; callers still see it in their own return
    // value or in the missing sheet.
    if (CMainFrame* frame = GetMainFrame())
        frame->SetPromptText(AppServices().LoadLocalizedString(kIdsCommandFailed));
}

// The items of a rank list in order.
QList<CData*> ListItems(CRankList& list)
{
    QList<CData*> items;
    QString text;
    void* data = nullptr;
    // The list hands its items out as void pointers, and the cast back is right only for items
    // that went in as CData pointers. CollectModules therefore casts each child to CData before
    // adding it.
    for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        items << static_cast<CData*>(data);
    return items;
}

// A module of the network that holds circuits (the network table is none).
CDS_HydroMod* AsPrintableModule(CData* object)
{
    // A null object gives null, because dynamic_cast passes null through; callers need no test of
    // their own.
    auto* hm = dynamic_cast<CDS_HydroMod*>(object);
    return hm && !hm->IsClass(QLatin1String("CTableHM")) && hm->IsaModule() ? hm : nullptr;
}

int ScreenDpi(bool vertical)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 96 dots per inch stands in when there is no screen, so the conversion to screen pixels still
    // has a usable scale.
    if (!screen)
        return 96;
    return qRound(vertical ? screen->logicalDotsPerInchY() : screen->logicalDotsPerInchX());
}

} // namespace

void RegisterSelProdPrintSource(ISelProdPrintSource* source) { g_pSelProdPrintSource = source; }

namespace {
QuickMeasurementTimeFn& QuickMeasurementTime()
{
    // A static inside the function is built on first use, so registering works even from another
    // file's static initialisation. Until then the function is empty, and a caller must test it
    // before calling it.
    static QuickMeasurementTimeFn fn;
    return fn;
}
} // namespace

void RegisterQuickMeasurementTime(QuickMeasurementTimeFn fn) { QuickMeasurementTime() = std::move(fn); }
const QuickMeasurementTimeFn& GetQuickMeasurementTime() { return QuickMeasurementTime(); }
// The result can still be null, when there is no frame or when making the view registered nothing,
// so callers test it. Once a source is registered the frame is not asked again.
ISelProdPrintSource* GetSelProdPrintSource()
{
    // The selected-products view registers itself when it is made, on its first use.
    if (!g_pSelProdPrintSource)
        if (CMainFrame* frame = GetMainFrame())
            frame->GetRightView(CMainFrame::kViewSelectedProducts);
    return g_pSelProdPrintSource;
}
void RegisterProjectPrintSheets(IProjectPrintSheets* sheets) { g_pProjectPrintSheets = sheets; }
IProjectPrintSheets* GetProjectPrintSheets() { return g_pProjectPrintSheets; }

// The tree pages keep a reference to this view as their drawing set, so they must not outlive it;
// holding them as a member sees to that.
CRViewProj::CRViewProj(QWidget* parent)
    : CRScrollView(parent), m_pTreePages(std::make_unique<CNetworkTreePages>(*this))
{
}

// Deleting the tree pages through their unique_ptr needs the complete CNetworkTreePages type,
// which this file includes.
CRViewProj::~CRViewProj() = default;

// ---- choosing ------------------------------------------------------------------------------

void CRViewProj::ClearFlags()
{
    m_bModulePages = m_bTree = m_bCircuit = m_bSelectedProducts = false;
    m_bLoggedDataSummary = m_bLoggedData = m_bQuickMeasurements = false;
}

void CRViewProj::ResetPrintSelection()
{
    // Only the kind flags and the list are reset. The tree root and the compact setting stay until
    // SetNetworkTree replaces them; they have no effect while the tree flag is off.
    ClearFlags();
    m_ModuleList.PurgeAll();
}

// Prints at once, either the object alone or with the modules below it. An object that is not a
// printable module leaves the list empty in the single case; FilePrint is still called, and
// OnPreparePrinting then refuses the job unless the project information page is on.
void CRViewProj::PrintModule(CData* object, bool recursive)
{
    ResetPrintSelection();
    // Either way a module-pages job: no other flag is set.
    m_bModulePages = recursive;
    if (recursive) {
        int counter = 1;
        CollectModules(object, &counter);
    } else if (AsPrintableModule(object)) {
        m_ModuleList.Add(QString(), 1, object, true, false);
    }
    FilePrint();
}

// Adds the modules depth first, using the counter as the rank across the whole recursion. A module
// A whose children are C at position 2 and B at position 1 gives A rank 1, B rank 2 and C rank 3,
// provided B has no modules below it. A table that is no printable module, such as the network
// table, is not added itself, but its children are still followed.
void CRViewProj::CollectModules(CData* object, int* counter)
{
    auto* table = dynamic_cast<CTable*>(object);
    if (!table)
        return;
    if (AsPrintableModule(object)) {
        m_ModuleList.Add(QString(), *counter, object, true, false);
        ++*counter;
    }
    // The children are ranked by position first, since the table's own order need not be that of
    // the positions. A child that is not a printable module is dropped here together with
    // everything below it.
    CRankList children;
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
        if (CDS_HydroMod* child = AsPrintableModule(ref.MP))
            children.Add(QString(), child->GetPos(), static_cast<CData*>(child), true, true);
    // ListItems copies the children out before the recursion starts, so the walk over the table is
    // finished by the time deeper calls begin theirs.
    for (CData* child : ListItems(children))
        CollectModules(child, counter);
}

// Works in two calls: the first, with printNow false, stores the selection, and the second, with
// printNow true, prints what is stored and ignores its list argument. The selected-products,
// logged-data and quick-measurement setters follow the same pattern.
void CRViewProj::SetModulePages(CRankList* modules, bool printNow)
{
    if (printNow) {
        FilePrint();
        return;
    }
    ResetPrintSelection();
    m_bModulePages = true;
    if (modules)
        modules->CopyTo(m_ModuleList);
}

// Unlike the other setters this one stores the selection in either case, so a single call with
// printNow true both chooses and prints. The root is kept as a pointer and must live until the job
// has ended.
void CRViewProj::SetNetworkTree(CTable* root, bool printNow, bool compact)
{
    ResetPrintSelection();
    m_bCompactTree = compact;
    m_pTreeRoot = root;
    m_bTree = true;
    if (printNow)
        FilePrint();
}

void CRViewProj::SetSelectedProducts(bool printNow)
{
    if (printNow) {
        FilePrint();
        return;
    }
    ResetPrintSelection();
    m_bSelectedProducts = true;
}

void CRViewProj::SetLoggedDataSummary(bool printNow)
{
    if (printNow) {
        FilePrint();
        return;
    }
    ResetPrintSelection();
    m_bLoggedDataSummary = true;
}

void CRViewProj::SetLoggedData(bool printNow)
{
    if (printNow) {
        FilePrint();
        return;
    }
    ResetPrintSelection();
    m_bLoggedData = true;
}

void CRViewProj::SetQuickMeasurements(CRankList* measurements, bool printNow)
{
    if (printNow) {
        FilePrint();
        return;
    }
    ResetPrintSelection();
    // The measurements share m_ModuleList with the modules. The flag must therefore be set along
    // with the list, since GetPrintKind alone tells how the items are read.
    m_bQuickMeasurements = true;
    if (measurements)
        measurements->CopyTo(m_ModuleList);
}

CRViewProj::EPrintKind CRViewProj::GetPrintKind() const
{
    // The first flag set decides. With none set the answer is ModulePages, which PrintModule
    // relies on for a single module, where it leaves even m_bModulePages false.
    if (m_bTree)
        return EPrintKind::NetworkTree;
    if (m_bSelectedProducts)
        return EPrintKind::SelectedProducts;
    if (m_bLoggedDataSummary)
        return EPrintKind::LoggedDataSummary;
    if (m_bLoggedData)
        return EPrintKind::LoggedData;
    if (m_bQuickMeasurements)
        return EPrintKind::QuickMeasurements;
    if (m_bCircuit)
        return EPrintKind::CircuitPages;
    return EPrintKind::ModulePages;
}

QList<CData*> CRViewProj::GetModuleList() const
{
    // ListItems takes a non-const list because it walks it with GetFirst and GetNext; it adds and
    // removes nothing, which is why the constness can be cast away here.
    return ListItems(const_cast<CRankList&>(m_ModuleList));
}

bool CRViewProj::ProjectInfoPage() const
{
    // Without a page setup there is no project information page. The page builders and the page
    // printers both ask this, so the answer must not change during a job, or the first entry would
    // be read as the wrong kind of page.
    return m_pPageSetup && m_pPageSetup->IsInfoShown(kInfoProjectPage);
}

// ---- the job's sheets ----------------------------------------------------------------------

bool CRViewProj::HasPrintableModule()
{
    // Tests just for the module type, as BuildModulePages and BuildCircuitPages do, so a job
    // passes here exactly when those would find an item to work on.
    const QList<CData*> items = GetModuleList();
    return std::any_of(items.begin(), items.end(), [](CData* item) { return dynamic_cast<CDS_HydroMod*>(item); });
}

bool CRViewProj::HasProductContainer()
{
    // Asking for the source may make the selected-products view, so this test can have a visible
    // cost on its first call.
    ISelProdPrintSource* source = GetSelProdPrintSource();
    return source && source->GetContainerForPrint();
}

bool CRViewProj::CreatePrintGrid()
{
    // The old grid goes first and the new one is stored only once its window exists. After a
    // failure the member is null, and HasJobSheet reports the grid as missing.
    m_pPrintGrid.reset();
    auto grid = std::make_unique<CSheetHMCalc>();
    if (!CreateHidden(grid.get(), this, kSmallSheetRect))
        return false;
    m_pPrintGrid = std::move(grid);
    // Has to follow the move above, since the column widths are set through m_pPrintGrid.
    TakeNetworkViewColumns();
    return true;
}

void CRViewProj::TakeNetworkViewColumns()
{
    // The print shows the columns as the user set them in the network view.
    CMainFrame* frame = GetMainFrame();
    // Only a view that already exists is asked. Without a frame, a view or a grid inside it, the
    // print grid keeps its own widths.
    QWidget* view = frame ? frame->GetExistingRightView(kNetworkViewIndex) : nullptr;
    const auto* shown = view ? view->findChild<CSheetHMCalc*>() : nullptr;
    if (!shown)
        return;
    std::map<int, std::map<int, int>> widths;
    shown->GetColumnWidths(widths);
    m_pPrintGrid->SetColumnWidths(widths);
}

bool CRViewProj::HasJobSheet() const
{
    // The network tree and the selected products fall to the default and always pass: the tree
    // draws from its own layout, and the products print from the container's grids.
    switch (GetPrintKind()) {
    case EPrintKind::LoggedDataSummary:
        return m_pSummarySheet != nullptr;
    case EPrintKind::LoggedData:
        return m_pLoggedDataSheet != nullptr;
    case EPrintKind::QuickMeasurements:
        return m_pQuickMeasSheet != nullptr;
    case EPrintKind::CircuitPages:
        return m_pCircuitSheet != nullptr;
    case EPrintKind::ModulePages:
        return m_pPrintGrid != nullptr;
    default:
        return true;
    }
}

bool CRViewProj::MakeJobSheets()
{
    // May be null. The logged-data and quick-measurement kinds then fall back to this library's
    // own sheets, while the circuit kind has no substitute and fails.
    IProjectPrintSheets* sheets = GetProjectPrintSheets();
    switch (GetPrintKind()) {
    case EPrintKind::NetworkTree:
    case EPrintKind::SelectedProducts:
        return true;
    case EPrintKind::LoggedDataSummary: {
        m_pSummarySheet.reset();
        auto sheet = std::make_unique<CSSheetLDSumm>();
        if (!CreateHidden(sheet.get(), this, kSmallSheetRect))
            return false;
        m_pSummarySheet = std::move(sheet);
        return true;
    }
    case EPrintKind::LoggedData:
        m_pLoggedDataSheet.reset();
        m_pLoggedDataSheet = sheets ? sheets->NewLoggedDataSheet() : nullptr;
        // The list sheets are this library's own where the registered sheets make none.
        if (!m_pLoggedDataSheet)
            m_pLoggedDataSheet = std::make_unique<CSSheetLogData>();
        return CreateHidden(m_pLoggedDataSheet.get(), this, kSmallSheetRect);
    case EPrintKind::QuickMeasurements:
        m_pQuickMeasSheet.reset();
        m_pQuickMeasSheet = sheets ? sheets->NewQuickMeasSheet() : nullptr;
        if (!m_pQuickMeasSheet)
            m_pQuickMeasSheet = std::make_unique<CSSheetQuickMeas>();
        return CreateHidden(m_pQuickMeasSheet.get(), this, kSmallSheetRect);
    case EPrintKind::CircuitPages:
        m_pCircuitSheet.reset();
        m_pCircuitSheet = sheets ? sheets->NewCircuitSheet() : nullptr;
        return CreateHidden(m_pCircuitSheet.get(), this, kCircuitSheetRect);
    case EPrintKind::ModulePages:
        return CreatePrintGrid();
    }
    return false;
}

bool CRViewProj::OnPreparePrinting(CPrintInfo* info)
{
    const EPrintKind kind = GetPrintKind();
    // An empty network prints at most the project information page.
    if (kind == EPrintKind::NetworkTree && !ProjectInfoPage() && !CNetworkTreePages::HasCards(m_pTreeRoot))
        return false;
    // A module or circuit job with neither a module nor the project information page has no
    // page: it ends here, before a printer is opened.
    if ((kind == EPrintKind::ModulePages || kind == EPrintKind::CircuitPages) && !ProjectInfoPage() &&
        !HasPrintableModule())
        return false;
    // Without the selected-products container there is nothing to print, not even the project
    // information page.
    if (kind == EPrintKind::SelectedProducts && !HasProductContainer())
        return false;
    // The sheets are made before the base class prepares the job, so a failure ends it with a
    // message and no page is started.
    if (!MakeJobSheets()) {
        SayCommandFailed();
        return false;
    }
    return CRScrollView::OnPreparePrinting(info);
}

// ---- page lists ----------------------------------------------------------------------------

void CRViewProj::BeginJobPages(QPainter* dc)
{
    // The metrics come first because the footer measurement below starts from the page rectangle
    // they set.
    InitPageMetrics(dc);
    m_Pages.clear();
    // The page rectangle's bottom above the footer of page 1.
    DrawFooter(dc, m_rcPage.left, 0, 1, false);
}

void CRViewProj::OnBeginPrinting(QPainter* dc, CPrintInfo* info)
{
    CRScrollView::OnBeginPrinting(dc, info);
    // The network tree, and a selected-products job whose container is gone, do not pass through
    // BeginJobPages. Clearing here keeps them from printing the entries of an earlier pass.
    m_Pages.clear();
    // Each pass of a preview ends like a job, sheets and all; a later pass (the preview
    // repainting) makes them again.
    if (!HasJobSheet() && !MakeJobSheets())
        SayCommandFailed();
    switch (GetPrintKind()) {
    case EPrintKind::NetworkTree:
        // The header is measured as it is drawn: at the scale of this device's page.
        InitPageMetrics(dc);
        // One entry a page: the tree keeps its own layout.
        for (int page = 1, count = BuildTreePages(dc, info); page <= count; ++page)
            m_Pages.push_back({nullptr, 1, page, 1});
        break;
    case EPrintKind::SelectedProducts:
        BuildSelectedProductPages(dc);
        break;
    case EPrintKind::LoggedDataSummary:
    case EPrintKind::LoggedData:
    case EPrintKind::QuickMeasurements:
        BuildSingleSheetPages(dc);
        break;
    case EPrintKind::CircuitPages:
        BuildCircuitPages(dc);
        break;
    case EPrintKind::ModulePages:
        BuildModulePages(dc);
        break;
    }
    m_iPageCount = 1;
    // The length of the list is the highest page number, as OnPrint maps page n to entry n - 1.
    if (info)
        info->SetMaxPage(int(m_Pages.size()));
    // An empty list, for example after a sheet could not be made, ends the job before its first
    // page.
    m_bMorePages = !m_Pages.isEmpty();
}

// Stacks the header, information line, title band and module data, each starting where the one
// before ended, and returns the bottom. With draw false it only measures, which lets
// BuildModulePages find the room left for the sheet with the same steps that print the head later.
int CRViewProj::DrawModuleHead(QPainter* dc, CDS_HydroMod* module, int page, bool balancing, bool draw)
{
    const int left = m_rcPage.left;
    int y = DrawHeader(dc, left, 0, page, draw) + Gap();
    y = DrawInfoLine(dc, y, draw);
    // A negative result means that the band gave no bottom of its own; the module data then
    // follows the information line directly.
    const int band = DrawTitleBand(dc, left, y, module->GetHMName(), m_BandColor, draw);
    y = band < 0 ? y : band;
    return DrawModuleInfo(dc, module, left, y + Gap(), m_rcPage.Width(), draw, balancing, true);
}

// Returns logical sheet numbers in printing order. Both modes ask the grid about its state, so
// InitForModule has to run for this module first, as BuildModulePages does.
QList<int> CRViewProj::ChosenSheets(CDS_HydroMod* module)
{
    CSheetHMCalc& grid = *m_pPrintGrid;
    // Grid sheets count from 1, and a result of 0 or less means that the grid has no such sheet,
    // so the visibility is not asked for it.
    const auto visible = [&grid](int logical) {
        const int sheet = grid.GetGridSheet(logical);
        return sheet > 0 && SSGetSheetVisible(&grid, sheet);
    };
    // The main frame's mode; without a frame (a job of its own) the project's.
    const CMainFrame* frame = GetMainFrame();
    const auto* project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    const bool calcMode = frame ? frame->IsHMCalcMode() : project && project->IsHMCalcMode();
    QList<int> sheets;
    // In calculation mode the distribution and circuit sheets are always listed. The injection
    // sheet needs to be visible and the measurement sheet needs a measured child, so a module with
    // neither prints two sheets.
    if (calcMode) {
        sheets << CSheetHMCalc::SheetDistribution << CSheetHMCalc::SheetCircuits;
        if (visible(CSheetHMCalc::SheetInjection))
            sheets << CSheetHMCalc::SheetInjection;
        if (grid.HasMeasuredChild(module))
            sheets << CSheetHMCalc::SheetMeasurements;
        return sheets;
    }
    if (visible(CSheetHMCalc::SheetInjection))
        sheets << CSheetHMCalc::SheetInjection;
    sheets << CSheetHMCalc::SheetMeasurements;
    // A module may have no first measurement; the null test then leaves the diagnostic sheet out.
    const CDS_HydroMod::CMeasData* first = module->GetMeasData(0);
    if (first && first->m_eBalanced == CDS_HydroMod::CMeasData::ekelbmKelBalPlus)
        sheets << CSheetHMCalc::SheetDiagnostic;
    return sheets;
}

// Fills the grid for each module in turn and counts the printed pages of its chosen sheets. Each
// entry stores the logical sheet and a sub-page from 1: a sheet filling three pages adds sub-pages
// 1, 2 and 3. PrintModulePage fills the grid again from these values.
void CRViewProj::BuildModulePages(QPainter* dc)
{
    BeginJobPages(dc);
    const CSheetRect page = m_rcPage;
    if (ProjectInfoPage())
        m_Pages.push_back({nullptr, 0, 0, 1});
    if (!m_pPrintGrid)
        return;
    for (CData* item : GetModuleList()) {
        auto* hm = dynamic_cast<CDS_HydroMod*>(item);
        if (!hm)
            continue;
        // The full rectangle is put back for each module, because the line below lowers its top by
        // the height of that module's head, and heads can differ.
        m_rcPage = page;
        m_rcPage.top = DrawModuleHead(dc, hm, 1, false, false) + MmToDevice(dc, 5, true) + Gap();
        m_pPrintGrid->InitForModule(hm, true, 0, false);
        for (int logical : ChosenSheets(hm)) {
            const int sheet = m_pPrintGrid->GetGridSheet(logical);
            // A sheet that the grid does not have, or cannot switch to, adds no page.
            if (sheet < 1 || !SSSetSheet(m_pPrintGrid.get(), sheet))
                continue;
            const int count = m_pPrintGrid->PrintOnDC(dc, m_rcPage, nullptr);
            for (int sub = 1; sub <= count; ++sub)
                m_Pages.push_back({hm, logical, sub, 1});
        }
    }
    // The builder leaves the page rectangle as it found it, without the last module's lowered top.
    m_rcPage = page;
}

void CRViewProj::BuildCircuitPages(QPainter* dc)
{
    BeginJobPages(dc);
    if (ProjectInfoPage())
        m_Pages.push_back({nullptr, 1, 1, 1});
    // One page a circuit: the first page of its component sheet, fitted.
    for (CData* item : GetModuleList())
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(item))
            m_Pages.push_back({hm, 1, 1, 1});
}

void CRViewProj::BuildSelectedProductPages(QPainter* dc)
{
    ISelProdPrintSource* source = GetSelProdPrintSource();
    // Kept in the member for PrintProductPage, which takes the page sheets from it, until
    // OnEndPrinting clears it.
    m_pContainer = source ? source->GetContainerForPrint() : nullptr;
    if (!m_pContainer)
        return;
    BeginJobPages(dc);
    if (ProjectInfoPage())
        m_Pages.push_back({nullptr, 0, 0, 1});
    // Measures the head with draw false. The 5 mm and two gaps added below must stay equal to
    // those in PrintProductPage, or the counted pages would not match the area printed into.
    const int top = DrawInfoLine(dc, DrawHeader(dc, m_rcPage.left, 0, 1, false) + Gap(), false);
    m_rcPage.top = top + 2 * Gap() + MmToDevice(dc, 5, true);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool filled = m_pContainer->FillForPrint();
    QGuiApplication::restoreOverrideCursor();
    // Not filled: the job prints the project information page alone, if it has one.
    if (!filled)
        return;
    // The container lays its pages out in screen pixels; a sixteenth of an inch stays free at
    // the right and bottom.
    const SDeviceCaps caps = DeviceCaps(dc);
    const int sx = ScreenDpi(false), sy = ScreenDpi(true);
    // Scales by the ratio of the two resolutions and cuts off the fraction: 2400 units at 600 dots
    // per inch become 384 pixels at 96. A device that reports no resolution keeps its value
    // unscaled.
    const auto toScreen = [](int v, int printerDpi, int screenDpi) {
        return printerDpi > 0 ? int(double(v) / printerDpi * screenDpi) : v;
    };
    CSheetRect screen{toScreen(m_rcPage.left, caps.LogPixelsX, sx), toScreen(m_rcPage.top, caps.LogPixelsY, sy),
                      toScreen(m_rcPage.right, caps.LogPixelsX, sx), toScreen(m_rcPage.bottom, caps.LogPixelsY, sy)};
    // At 96 dots per inch the sixteenth is 6 pixels.
    screen.right -= int(sx * 0.0625);
    screen.bottom -= int(sy * 0.0625);
    for (int p = 0; p < ISelProdPrintContainer::kPageCount; ++p) {
        // A product page prints only if the page setup shows its field and it holds rows; without
        // a page setup none does.
        if (!m_pPageSetup || !m_pPageSetup->IsFieldShown(p) || !m_pContainer->IsPageNotEmpty(p))
            continue;
        const CSheetRect sheet = m_pContainer->GetPageRect(p);
        // Besides skipping a page without a sheet, this keeps the division below from a zero
        // width.
        if (sheet.Width() <= 0)
            continue;
        // The scale stretches or shrinks the sheet to the page: 750 pixels of room for a sheet of
        // 1000 give 0.75. The layout also sets the row breaks, so the pages can be counted only
        // after it.
        m_pContainer->LayoutPageForPrint(p, dc, screen, double(screen.Width()) / sheet.Width());
        const int count = m_pContainer->GetPrintPageCount(p, dc, screen);
        for (int sub = 1; sub <= count; ++sub)
            m_Pages.push_back({nullptr, p, sub, 1});
    }
}

void CRViewProj::BuildSingleSheetPages(QPainter* dc)
{
    BeginJobPages(dc);
    // The same offset as in PrintSingleSheetPage, so that the pages are counted for the height
    // they are printed in. These kinds have no project information page.
    m_rcPage.top = DrawHeader(dc, m_rcPage.left, 0, 1, false) + MmToDevice(dc, 5, true);
    // Columns widened to the page: its width as the sheets' 900-pixel design at 130 %.
    const int width = m_rcPage.Width() * 130 / 900;
    IProjectPrintSheets* sheets = GetProjectPrintSheets();
    CSSheet* sheet = SingleSheet();
    switch (GetPrintKind()) {
    case EPrintKind::LoggedDataSummary:
        if (m_pSummarySheet) {
            m_pSummarySheet->Init(true);
            // By the formula above, a page 4500 units wide gives 4500 * 130 / 900 = 650. The
            // product is formed before the integer division, so little is lost to rounding.
            m_pSummarySheet->FitColumns(width);
        }
        break;
    case EPrintKind::LoggedData:
        // The sheet may be this library's own or one from the registered sheets. The cast tells
        // which: its own class is filled directly, while another goes back to the interface that
        // made it.
        if (auto* list = dynamic_cast<CSSheetLogData*>(sheet))
            list->Init(m_pLoggedData, true);
        else if (sheets && sheet)
            sheets->InitLoggedDataSheet(*sheet, m_pLoggedData);
        break;
    case EPrintKind::QuickMeasurements:
        if (auto* quick = dynamic_cast<CSSheetQuickMeas*>(sheet)) {
            std::vector<const CQuickMeas*> chosen;
            // List items that are no quick measurement are skipped.
            for (CData* object : GetModuleList())
                if (const CQuickMeas* m = AsQuickMeas(object))
                    chosen.push_back(m);
            quick->Init(false, true, &chosen);
            quick->FitColumns(width);
        } else if (sheets && sheet) {
            sheets->InitQuickMeasSheet(*sheet, GetModuleList());
            sheets->FitQuickMeasColumns(*sheet, width);
        }
        break;
    default:
        return;
    }
    // Counting comes after the fill and the column fitting, since both decide where the pages
    // break. Without a sheet the job has no page.
    const int count = sheet ? sheet->PrintOnDC(dc, m_rcPage, nullptr) : 0;
    for (int sub = 1; sub <= count; ++sub)
        m_Pages.push_back({nullptr, 1, sub, 1});
}

CSSheet* CRViewProj::SingleSheet() const
{
    switch (GetPrintKind()) {
    case EPrintKind::LoggedDataSummary:
        return m_pSummarySheet.get();
    case EPrintKind::LoggedData:
        return m_pLoggedDataSheet.get();
    case EPrintKind::QuickMeasurements:
        return m_pQuickMeasSheet.get();
    default:
        return nullptr;
    }
}

// ---- pages ---------------------------------------------------------------------------------

void CRViewProj::OnPrint(QPainter* dc, CPrintInfo* info)
{
    // Page numbers start at 1 and entries at 0, so page 3 is entry 2. Without an info the first
    // entry is printed.
    const int index = info && info->m_nCurPage > 0 ? info->m_nCurPage - 1 : 0;
    if (index >= m_Pages.size()) {
        m_bMorePages = false;
        return;
    }
    // The metrics are set again for each page, because the builders leave a top lowered for their
    // own sheet in the page rectangle.
    InitPageMetrics(dc);
    const EPrintKind kind = GetPrintKind();
    if (kind != EPrintKind::NetworkTree) {
        // The module pages draw their header with their head.
        const bool ownHead = (kind == EPrintKind::ModulePages || kind == EPrintKind::CircuitPages) &&
                             m_Pages[index].pHM;
        const int headerBottom = ownHead ? 0 : DrawHeader(dc, m_rcPage.left, 0, index + 1, true);
        switch (kind) {
        case EPrintKind::ModulePages:
        case EPrintKind::CircuitPages:
            PrintModulePage(dc, index, headerBottom);
            break;
        case EPrintKind::SelectedProducts:
            PrintProductPage(dc, index, headerBottom);
            break;
        default:
            PrintSingleSheetPage(dc, index, headerBottom);
            break;
        }
    } else {
        PrintTreePage(dc, info);
    }
    // Printing the last entry clears the flag, so the job stops without asking for a page past the
    // end.
    if (index + 1 >= m_Pages.size())
        m_bMorePages = false;
}

void CRViewProj::PrintProjectInfoPage(QPainter* dc, int index, int headerBottom)
{
    DrawProjectInfo(dc, m_rcPage.left, headerBottom + Gap(), true);
    DrawFooter(dc, m_rcPage.left, 0, index + 1, true);
}

void CRViewProj::PrintModulePage(QPainter* dc, int index, int headerBottom)
{
    const _Pages& page = m_Pages[index];
    // An entry without a module is the project information page, which can only be the first.
    if (!page.pHM) {
        if (index == 0 && ProjectInfoPage())
            PrintProjectInfoPage(dc, index, headerBottom);
        return;
    }
    const bool circuit = GetPrintKind() == EPrintKind::CircuitPages;
    CSSheet* sheet = nullptr;
    if (circuit) {
        IProjectPrintSheets* sheets = GetProjectPrintSheets();
        sheet = m_pCircuitSheet.get();
        // The one circuit sheet serves every circuit of the job, so it is filled again for each
        // page.
        if (sheets && sheet)
            sheets->InitCircuitSheet(*sheet, page.pHM);
    } else if (m_pPrintGrid) {
        // The grid is shared by all modules and still holds the one filled last. It is filled for
        // this module before the sheet is chosen, as in BuildModulePages.
        m_pPrintGrid->InitForModule(page.pHM, true, 0, false);
        SSSetSheet(m_pPrintGrid.get(), m_pPrintGrid->GetGridSheet(page.iSheet));
        sheet = m_pPrintGrid.get();
    }
    const bool balancing = !circuit && page.iSheet == CSheetHMCalc::SheetMeasurements;
    const int bottom = DrawModuleHead(dc, page.pHM, index + 1, balancing, true);
    DrawFooter(dc, m_rcPage.left, 0, index + 1, true);
    CSheetRect area = m_rcPage;
    // The same distance below the head as BuildModulePages used when it counted the sub-pages.
    area.top = bottom + MmToDevice(dc, 5, true) + Gap();
    if (sheet)
        PrintSheetPage(dc, sheet, area, page, circuit);
}

void CRViewProj::PrintProductPage(QPainter* dc, int index, int headerBottom)
{
    const _Pages& page = m_Pages[index];
    // Product entries never carry a module, so the project information page is known by its place
    // at the front and by the page setup.
    if (index == 0 && ProjectInfoPage()) {
        PrintProjectInfoPage(dc, index, headerBottom);
        return;
    }
    CSSheet* sheet = m_pContainer ? m_pContainer->GetPageSheet(page.iSheet) : nullptr;
    if (!sheet)
        return;
    const int line = DrawInfoLine(dc, headerBottom + Gap(), true);
    DrawFooter(dc, m_rcPage.left, 0, index + 1, true);
    CSheetRect area = m_rcPage;
    area.top = line + 2 * Gap() + MmToDevice(dc, 5, true);
    // Product pages count from 0 and the grid's sheets from 1, so product page 0 is sheet 1.
    SSSetSheet(sheet, page.iSheet + 1);
    PrintSheetPage(dc, sheet, area, page, false);
}

void CRViewProj::PrintSingleSheetPage(QPainter* dc, int index, int headerBottom)
{
    CSSheet* sheet = SingleSheet();
    // Drawn before the test for a sheet, so a page whose sheet is missing still shows its header
    // and footer.
    DrawFooter(dc, m_rcPage.left, 0, index + 1, true);
    if (!sheet)
        return;
    CSheetRect area = m_rcPage;
    area.top = headerBottom + MmToDevice(dc, 5, true);
    if (GetPrintKind() == EPrintKind::LoggedDataSummary)
        SSSetSheet(sheet, m_Pages[index].iSheet);
    PrintSheetPage(dc, sheet, area, m_Pages[index], false);
}

// Circuits pass fit as true and so get their component sheet on a single page; the other kinds
// pass false and print the sub-page at the size it was laid out for.
bool CRViewProj::PrintSheetPage(QPainter* dc, CSSheet* sheet, const CSheetRect& rect, const _Pages& page, bool fit)
{
    return sheet && sheet->PrintPageOnDC(dc, rect, page.iSubPage, fit);
}

int CRViewProj::BuildTreePages(QPainter* dc, CPrintInfo* info)
{
    return m_pTreePages->Build(dc, info, m_pTreeRoot, m_bCompactTree);
}

void CRViewProj::PrintTreePage(QPainter* dc, CPrintInfo* info) { m_pTreePages->PrintPage(dc, info); }

void CRViewProj::DrawTreePage(QPainter* dc, int page) { m_pTreePages->DrawPage(dc, page); }

void CRViewProj::FreeTreePages() { m_pTreePages->Free(); }

QRect CRViewProj::DrawModuleCard(QPainter* dc, CDS_HydroMod* module, int x, int y, bool draw) const
{
    return m_pTreePages->Card().Draw(dc, module, x, y, draw);
}

// Lets go of what the job held, after which a later preview pass finds a missing sheet through
// HasJobSheet and makes it again.
void CRViewProj::OnEndPrinting(QPainter* dc, CPrintInfo* info)
{
    switch (GetPrintKind()) {
    case EPrintKind::NetworkTree:
        FreeTreePages();
        break;
    case EPrintKind::SelectedProducts:
        m_pContainer = nullptr;
        break;
    case EPrintKind::LoggedDataSummary:
        m_pSummarySheet.reset();
        break;
    case EPrintKind::LoggedData:
        m_pLoggedDataSheet.reset();
        break;
    case EPrintKind::CircuitPages:
        m_pCircuitSheet.reset();
        break;
    case EPrintKind::QuickMeasurements:
    case EPrintKind::ModulePages:
        m_pPrintGrid.reset();
        break;
    }
    // The job left the page rectangle in device units. The view gets back its window size, but at
    // least 900 wide: a window of 640 pixels gives 900.
    const QSize client = viewport()->size();
    m_rcPage = CSheetRect{0, 0, std::max(client.width(), kMinimumClientWidth), client.height()};
    CRScrollView::OnEndPrinting(dc, info);
    viewport()->update();
}

// Only a factory is registered here; this call itself makes no view.
void RegisterProjectPrintView()
{
    RegisterRightView(CRViewProj::kRightViewIndex, [](QWidget* parent) { return new CRViewProj(parent); });
}
