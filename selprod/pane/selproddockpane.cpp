/*
 * Sorts the project's network into tabbed pages of selected products and keeps them in step with
 * the project. Refresh drives it: it saves the selections, drops the pages, has CreatePages make
 * new ones with their item lists, and gives a tab to each page that can be filled. Pages hold
 * addresses of project objects and of the shared article list, so ArePagesCurrent is asked before
 * old pages are read. The current page is kept as a page number, not a tab index. The hidden print
 * and export containers inherit all of this.
 */
#include "selprod/pane/selproddockpane.h"

#include "app/selectiontab.h"
#include "catalogue/controlvalve.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/table.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/sv.h"
#include "network/module/hydromod.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "selprod/pages/selprodpageairventsep.h"
#include "selprod/pages/selprodpageartlist.h"
#include "selprod/pages/selprodpagebv.h"
#include "selprod/pages/selprodpagectrl.h"
#include "selprod/pages/selprodpagediversity.h"
#include "selprod/pages/selprodpagedpc.h"
#include "selprod/pages/selprodpagedpcbcv.h"
#include "selprod/pages/selprodpagehub.h"
#include "selprod/pages/selprodpagepm.h"
#include "selprod/pages/selprodpagepdef.h"
#include "selprod/pages/selprodpagepipelist.h"
#include "selprod/pages/selprodpagesv.h"
#include "selprod/pages/selprodpagetender.h"
#include "selprod/pages/selprodpagetrv.h"
#include "ui/ctrlmessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Tab titles by page number.
constexpr int kTitleIds[CSelProdDockPane::kPageCount] = {23939, 24098, 22719, 22720, 24653, 22812, 24684,
                                                          22721, 22722, 22725, 22739, 23584, 22724, 24499};
// The project table each page lists, by page number; empty for none.
const char* const kPageTables[CSelProdDockPane::kPageCount] = {
    "AIRVENTSEP_TAB", "PRESSMAINT_TAB", "REGVALV_TAB", "DPCONTR_TAB", "DPCBCVALVE_TAB", "CTRLVALVE_TAB", "SHUTOFF_TAB",
    "RADSET_TAB",     "",               "PARTDEF_TAB", "PIPING_TAB",  "PIPING_TAB",     "",              ""};

// Bits 0x2 and 0x4 of a product keep a network valve off the pages.
bool IsKeptOff(const CData* product)
{
    // A null product, or one of another class, fails the cast and counts as not kept off.
    const auto* kel = dynamic_cast<const CDB_KelProduct*>(product);
    return kel && kel->IsSpecial();
}

// A tab title as shown: "&&" stands for one "&" (the tab bar itself takes a lone "&" as a
// mnemonic, so the pair stays).
QString TabTitle(int pageNumber, CSelProdPageBase* page)
{
    // A title the page sets itself takes precedence over the table.
    const int id = page->GetTitleId() > 0 ? page->GetTitleId() : kTitleIds[pageNumber];
    return AppServices().LoadLocalizedString(id);
}

} // namespace

CSelProdDockPane::CSelProdDockPane(QWidget* parent) : QWidget(parent), m_pTabs(new QTabWidget(this))
{
    m_pTabs->setTabPosition(QTabWidget::South);
    m_pTabs->setDocumentMode(true);
    // This also fires while tabs are added and removed, so m_iCurrentPage changes during a
    // rebuild. When the last tab goes the index is -1 and the number stays as it was.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index < m_pTabs->count())
            if (auto* page = qobject_cast<CSelProdPageBase*>(m_pTabs->widget(index)))
                m_iCurrentPage = page->GetPageNumber();
    });
    // Key events go to the focused grid deep inside a page, so they are caught at the application.
    // The filter sees the events of the whole program and must pass on quickly what is not its
    // own.
    qApp->installEventFilter(this);
    CreateEditCommands();
}

CSelProdDockPane::~CSelProdDockPane()
{
    qApp->removeEventFilter(this);
    // The pages hold the address of m_Articles. Left to the QWidget destructor as children, they
    // would be deleted only after that member is gone.
    ClearPages();
}

CSelProdPageBase* CSelProdDockPane::MakePage(int pageNumber)
{
    switch (pageNumber) {
    case 0: return new CSelProdPageAirVentSep(&m_Articles);
    case 1: return new CSelProdPagePressMaint(&m_Articles);
    case 2: return new CSelProdPageBv(&m_Articles);
    case 3: return new CSelProdPageDpC(&m_Articles);
    case 4: return new CSelProdPageDpCBCV(&m_Articles);
    case 5: return new CSelProdPageCtrl(&m_Articles);
    case 6: return new CSelProdPageSv(&m_Articles);
    case 7: return new CSelProdPageTrv(&m_Articles);
    case 8: return new CSelProdPageHub(&m_Articles);
    case 9: return new CSelProdPagePDef(&m_Articles);
    case 10: return new CSelProdPagePipeList(&m_Articles);
    case 11: return new CSelProdPageDiversityFactor(&m_Articles);
    case 12: return new CSelProdPageArtList(&m_Articles);
    case 13: return new CSelProdPageTender(&m_Articles);
    default: break;
    }
    // CreatePages asks for numbers 0 to 13 only, all handled above; another number gets a bare
    // base page.
    return new CSelProdPageBase(pageNumber, &m_Articles, true);
}

CSelProdPageBase* CSelProdDockPane::GetPage(int pageNumber) const
{
    const auto it = m_Pages.find(pageNumber);
    return it == m_Pages.end() ? nullptr : it->second;
}

CTable* CSelProdDockPane::GetPageTable(int pageNumber) const
{
    // The range test stands first because it guards the array access after it.
    if (pageNumber < 0 || pageNumber >= kPageCount || !*kPageTables[pageNumber] || !m_pProject)
        return nullptr;
    return m_pProject->GetTable(QLatin1String(kPageTables[pageNumber]));
}

// The stored project pointer is only compared, since its object may be gone. A new project could
// lie at the same address, so the generation has to match as well.
bool CSelProdDockPane::ArePagesCurrent() const
{
    const auto* project = dynamic_cast<const CKelDatastruct*>(GetProjectDatabase());
    return m_bPagesCreated && project && project == m_pProject && project->GetGeneration() == m_uPagesGeneration;
}

int CSelProdDockPane::TabOfPage(int pageNumber) const
{
    CSelProdPageBase* page = GetPage(pageNumber);
    return page ? m_pTabs->indexOf(page) : -1;
}

void CSelProdDockPane::ClearPages()
{
    m_bPagesCreated = false;
    // Tabs go before the pages are deleted: removeTab leaves the widget alive, and each removal
    // can fire currentChanged, whose handler reads the page that becomes current.
    while (m_pTabs->count() > 0)
        m_pTabs->removeTab(0);
    for (auto& [number, page] : m_Pages)
        delete page;
    m_Pages.clear();
    m_Articles.Clear();
    for (auto& items : m_Items)
        items.clear();
    m_Context.Clear();
}

// Needs ClearPages before it: map entries are overwritten without deleting the old page, and the
// item lists are only appended to.
void CSelProdDockPane::CreatePages()
{
    for (int n = 0; n < kPageCount; ++n) {
        CSelProdPageBase* page = MakePage(n);
        page->setParent(this);
        page->hide();
        m_Pages[n] = page;
    }
    m_pProject = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    // Recorded together with the project pointer, so that ArePagesCurrent can later tell whether
    // these pages still belong to the open project.
    m_uPagesGeneration = m_pProject ? m_pProject->GetGeneration() : 0;
    if (m_pProject) {
        // The stored hubs are articles of their own with their valves as content: the hub page
        // lists them from their table, so that no other page lists their valves again.
        CollectNetworkItems(m_pProject->GetTable(QStringLiteral("PIPING_TAB")));
    }
    m_Context.Clear();
    m_bPagesCreated = true;
}

void CSelProdDockPane::CollectNetworkItems(CTable* table)
{
    if (!table)
        return;
    // GetNext takes no position, so the table keeps it. The walk is finished before the modules
    // are worked on, and nothing done there can disturb it.
    std::vector<CDS_HydroMod*> modules;
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
        if (auto* module = dynamic_cast<CDS_HydroMod*>(ref.MP))
            modules.push_back(module);
    for (CDS_HydroMod* module : modules)
        CollectModule(module);
}

// Puts a module's components into the item lists of pages 2 to 7, or the module itself into that
// of page 2 or 9. No other page's list is filled here.
void CSelProdDockPane::CollectModule(CDS_HydroMod* module)
{
    using PT = CSelProdPageBase::ePointerType;
    // Null for a missing component as well as for one without a product, so the tests below need
    // not tell the two apart.
    auto productOf = [](const CDS_HydroMod::CBase* c) { return c ? c->GetIDPtr().MP : nullptr; };
    CDS_HydroMod::CBV* bv = module->GetpBv();
    CDS_HydroMod::CDpC* dpc = module->GetpDpC();
    CDS_HydroMod::CCv* cv = module->GetpCV();
    CData* bvProduct = productOf(bv);
    CData* dpcProduct = productOf(dpc);
    CData* cvProduct = productOf(cv);
    const bool anyProduct = bvProduct || dpcProduct || cvProduct || productOf(module->GetpSupplySV()) ||
                            productOf(module->GetpReturnSV());
    // Without any of these five products the module stands for itself: on page 2 when it refers to
    // a valve, else on page 9 when both type and size are given, else nowhere.
    if (!anyProduct) {
        if (module->GetKordelValveIDPtr().MP)
            m_Items[2].push_back({PT::epHydroMod, module});
        else if (!module->GetKordelType().isEmpty() && !module->GetKordelSize().isEmpty())
            m_Items[9].push_back({PT::epHydroMod, module});
    }
    bool dpcAdded = false;
    if (bvProduct) {
        // A kept-off controller takes the pair off the pages: the balancing valve is not listed in
        // its place.
        if (dpcProduct) {
            // The Dp controller stands for the pair on its page.
            if (!IsKeptOff(dpcProduct)) {
                m_Items[3].push_back({PT::epDpC, dpc});
                dpcAdded = true;
            }
        } else if (!IsKeptOff(bvProduct)) {
            m_Items[2].push_back({PT::epBv, bv});
        }
    }
    for (CDS_HydroMod::CBV* other : {module->GetpBypBv(), module->GetpSecBv()})
        if (productOf(other))
            m_Items[2].push_back({PT::epBv, other});
    // Both shut-off valves go to page 6; the page decides which one carries the module. Valves
    // sold with a hub only are no articles of their own, as the balancing valves above.
    for (CDS_HydroMod::CSV* sv : {module->GetpSupplySV(), module->GetpReturnSV()})
        if (productOf(sv) && !IsKeptOff(productOf(sv)))
            m_Items[6].push_back({PT::epSv, sv});
    if (auto* valve = dynamic_cast<CDB_ControlValve*>(cvProduct)) {
        const int kind = valve->GetCvTableType();
        // For example kind 1 goes to page 5, kind 3 to page 7 and kind 5 to page 4; kind 4 gives
        // -1 and is not listed.
        const int page = kind >= 0 && kind <= 2 ? 5 : kind == 3 ? 7 : kind == 5 ? 4 : -1;
        if (page >= 0)
            m_Items[size_t(page)].push_back({PT::epCv, cv});
        // This lists a controller that stands beside a control valve without a balancing valve;
        // dpcAdded keeps one already listed above from appearing twice.
        if (!dpcAdded && dpcProduct && !IsKeptOff(dpcProduct))
            m_Items[3].push_back({PT::epDpC, dpc});
    }
    // A module is itself a table, so nested modules are collected the same way, after their
    // parent's own items.
    CollectNetworkItems(module);
}

// Rebuilds everything instead of updating in place. Only a plain refresh, neither for print nor
// for export, saves and restores selections and clears the project's changed flag.
void CSelProdDockPane::Refresh(bool renumber, bool printMode, bool forExport, bool followSelectionDialog)
{
    setUpdatesEnabled(false);
    // Read before ClearPages, because the tab changes of the rebuild overwrite m_iCurrentPage.
    const int target = followSelectionDialog ? GetPageOfSelectionDialog() : m_iCurrentPage;
    const bool plain = !printMode && !forExport;
    std::map<int, CSelProdPageBase::SSavedSelection*> saved;
    // Pages of a project that went keep nothing worth saving, only addresses of its objects.
    if (plain && ArePagesCurrent()) {
        // An object removed since the pages were filled (a stored hub replaced by its edited
        // copy) takes its page's selection with it.
        QSet<const CData*> living;
        // The set is built only when something was removed since the last fill. Left empty, it
        // means there is nothing to check, and the selections are saved as they are.
        if (m_pProject->GetRemovalStamp() != m_uPagesRemovalStamp) {
            const CDataIndex& index = m_pProject->GetIndex();
            for (int i = 0; i < index.GetCount(); ++i)
                living.insert(index.At(i));
        }
        for (auto& [number, page] : m_Pages)
            if (m_pTabs->indexOf(page) >= 0) {
                // Dropped before saving, so that the record carries no address of a removed object
                // into the new pages.
                if (!living.isEmpty() && !page->SelectsOnly(living))
                    page->ClearSelection();
                saved[number] = page->SaveSelection();
            }
    }
    ClearPages();
    CreatePages();
    bool targetEmpty = false;
    int firstWithTab = -1;
    const QRect area = PageArea();
    for (int n = 0; n < kPageCount; ++n) {
        CSelProdPageBase* page = m_Pages[n];
        // Page 12 skips this step: its FillPage alone decides whether it gets a tab.
        if (n != kArticleListPage && !page->PrepareList(m_Items[size_t(n)])) {
            if (n == target)
                targetEmpty = true;
            continue;
        }
        page->resize(area.size());
        page->SetOnScreen(plain);
        // A page that stays empty remains in m_Pages without a tab, so a shown page is recognised
        // by its tab and not by being in the map.
        if (page->FillPage(renumber, printMode)) {
            page->ResizeColumns(area.width(), area.height());
            // The tabs show their current page alone.
            m_pTabs->addTab(page, TabTitle(n, page));
            if (firstWithTab < 0)
                firstWithTab = n;
        } else {
            page->hide();
            if (n == target)
                targetEmpty = true;
        }
    }
    if (plain) {
        for (auto& [number, page] : m_Pages)
            if (m_pTabs->indexOf(page) >= 0) {
                // A page that had no tab before has no record, and a record may no longer fit the
                // new content; both cases start at the first block.
                const auto it = saved.find(number);
                if (it == saved.end() || !page->RestoreSelection(it->second))
                    page->SelectFirstBlock();
            }
        // A print or export fill must leave the flag set, or the pane on screen would not learn of
        // the change.
        if (m_pProject)
            m_pProject->ResetChanged();
    }
    // This frees every record, also those of pages that got no tab this time and were never
    // restored.
    for (auto& [number, record] : saved)
        CSelProdPageBase::FreeSelection(record);
    m_uPagesRemovalStamp = m_pProject ? m_pProject->GetRemovalStamp() : 0;
    if (m_pTabs->count() > 0)
        m_pTabs->setCurrentIndex(0);
    if (!(printMode && forExport)) {
        // For example, if target 5 is empty and page 2 has the first tab, page 2 is activated.
        // With no tab at all the choice falls on page 12, and ActivatePage then does nothing.
        const int activate = target >= 0 && target < kPageCount && !targetEmpty ? target
                             : firstWithTab >= 0                                ? firstWithTab
                                                                                : kArticleListPage;
        ActivatePage(activate);
    }
    setUpdatesEnabled(true);
}

void CSelProdDockPane::ActivatePage(int pageNumber)
{
    const int tab = TabOfPage(pageNumber);
    if (tab < 0)
        return;
    m_pTabs->setCurrentIndex(tab);
    // Set here as well because currentChanged does not fire when the tab was already the current
    // one.
    m_iCurrentPage = pageNumber;
}

// Apart from key 8, the keys 1 to 10 share their page with the key 11 higher: 7 and 18 both give
// page 0. Any other key, also the -1 passed when there is no selection tab, gives page 2.
int CSelProdDockPane::PageOfDialogKey(int key)
{
    switch (key) {
    case 1: case 12: return 3;
    case 2: case 13: return 7;
    case 3: case 4: case 5: case 14: case 15: case 16: return 5;
    case 6: case 17: return 8;
    case 7: case 18: return 0;
    case 8: return 1;
    case 9: case 20: return 4;
    case 10: case 21: return 6;
    default: return 2;
    }
}

int CSelProdDockPane::GetPageOfSelectionDialog() const
{
    ISelectionTab* tab = GetSelectionTab();
    return PageOfDialogKey(tab ? tab->GetCurrentDialogKey() : -1);
}

void CSelProdDockPane::ActivateAdjacentTab(bool forward)
{
    const int n = m_pTabs->count();
    if (n == 0)
        return;
    const int a = m_pTabs->currentIndex();
    // Wraps at both ends: with three tabs, forward from index 2 gives 0 and backward from index 0
    // gives 2.
    const int next = forward ? (a + 1 >= n ? 0 : a + 1) : (a - 1 < 0 ? n - 1 : a - 1);
    m_pTabs->setCurrentIndex(next);
    if (auto* page = qobject_cast<CSelProdPageBase*>(m_pTabs->widget(next)))
        m_iCurrentPage = page->GetPageNumber();
}

bool CSelProdDockPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool tabKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // Every pane, also a hidden container, has such a filter; the ancestor test lets only the
        // one that holds the widget react.
        if (tabKey && (key->modifiers() & Qt::ControlModifier) && widget && (widget == this || isAncestorOf(widget))) {
            // Ctrl+Tab is the pane's own, not the window's move to its next part.
            if (event->type() == QEvent::ShortcutOverride) {
                // Accepting the override makes Qt deliver the key as an ordinary key press instead
                // of a shortcut. The tab changes only at that press, so one stroke moves one tab.
                event->accept();
                return true;
            }
            // Qt can report Shift+Tab as Key_Backtab, so either sign means backward.
            ActivateAdjacentTab(!(key->modifiers() & Qt::ShiftModifier) && key->key() != Qt::Key_Backtab);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool CSelProdDockPane::event(QEvent* event)
{
    if (CWindowMessage* message = AsWindowMessage(event); message && message->Message() == WM_USER_SELPRODREFRESH) {
        // A hidden pane takes the message without rebuilding and leaves the project's changed flag
        // alone, so its view can still refresh it when it is shown.
        if (isVisible())
            Refresh(false, false, false, false);
        return true;
    }
    if (CWindowMessage* message = AsWindowMessage(event); message && message->Message() == WM_USER_NEWDOCUMENT) {
        // The pages' blocks, selections and items point into the project that has just gone,
        // unless a refresh earlier in this notification made them anew.
        if (!ArePagesCurrent()) {
            // Dropped even while hidden, since the old addresses must not survive; only the refill
            // waits until the pane is visible.
            ClearPages();
            if (isVisible())
                Refresh(false, false, false, false);
        }
        return true;
    }
    if (CWindowMessage* message = AsWindowMessage(event); message && message->Message() == WM_USER_SELPRODEDIT) {
        // The cast is unchecked: whoever sends this message must put a QString into the payload.
        // Without a payload the message is consumed and nothing is edited.
        if (const auto* ID = static_cast<const QString*>(message->Payload().get()))
            OnEditObject(*ID);
        return true;
    }
    return QWidget::event(event);
}

QRect CSelProdDockPane::PageArea() const
{
    // Refresh sizes pages by this before they have a tab, so the area is computed from the tab
    // control: 400 high with a bar of 24 leaves 376. A pane lower than its bar gives 0, not a
    // negative height.
    return QRect(0, 0, m_pTabs->width(), std::max(0, m_pTabs->height() - m_pTabs->tabBar()->sizeHint().height()));
}

void CSelProdDockPane::SizePages()
{
    const QRect area = PageArea();
    // Pages without a tab are passed over; the next refresh makes them anew at the size valid
    // then.
    for (auto& [number, page] : m_Pages)
        if (m_pTabs->indexOf(page) >= 0)
            page->ResizeColumns(area.width(), area.height());
}

void CSelProdDockPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Painting is held back so that the new tab geometry and column widths appear in one step.
    setUpdatesEnabled(false);
    m_pTabs->setGeometry(rect());
    SizePages();
    setUpdatesEnabled(true);
}
