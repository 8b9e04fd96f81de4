/*
 * Lets the user tick hydronic modules or stored control-valve selections in a tree and hands the
 * ticked ones to the property page chosen in the combo box, which applies the change. m_iScope
 * decides the tree: 0 shows the piping network, 1 one entry for each valve kind. The first show
 * creates the pages and picks the scope; SetScope then fills combo and tree and starts the page.
 * The state image kept on each tree item is what clicks, availability tests, the Start button and
 * the collecting of modules work on. Start builds the parameters, calls the page's Apply and
 * refills the tree, as the change can alter which items fit.
 */
#include "searchreplace/dlgsearchreplace.h"

#include "app/mainframe.h"
#include "catalogue/valves.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "dialogs/proppages/dlgctrlproppage.h"
#include "network/module/hydromod.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/persistdata.h"
#include "project/tablehm.h"
#include "project/prjparams.h"
#include "project/sselctrl.h"
#include "searchreplace/dlgsrpagecircuit.h"
#include "catalogue/controlvalve.h"
#include "catalogue/productset.h"
#include "network/components/cv.h"
#include "searchreplace/dlgsrpagepipes.h"
#include "searchreplace/dlgsrpagetemp.h"
#include "ui/dialogext.h"
#include "ui/hmtreelistctrl.h"
#include "ui/rcimagemanager.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItemIterator>

#include <functional>

// The dialog constructed last, or null once that one is destroyed. It does not own the dialog.
CDlgSearchReplace* g_pDlgSearchReplace = nullptr;

QString SRText(int id) { return AppServices().LoadLocalizedString(id); }

namespace {

// The dialog's state image and own text colour of an item (the tree list keeps its own roles
// below these).
constexpr int kSRStateRole = Qt::UserRole + 20;
// Qt::UserRole + 22 is taken as well: FillSelectionTree keeps the valve kind of its entries there.
constexpr int kColourRole = Qt::UserRole + 21;

// Dialog units of the template at the dialog font, in pixels.
QRect Du(int x, int y, int w, int h)
{
    // Multiplied before dividing, with fractions dropped: the group frame Du(4, 4, 469, 22) lands
    // at 6, 6 with 703 x 35 pixels, and the whole dialog of 477 x 304 units becomes 715 x 494.
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}


// Null without a project database or when it is of another class, so callers test the result
// before use.
CKelDatastruct* Project() { return dynamic_cast<CKelDatastruct*>(GetProjectDatabase()); }

// The foreground of an item: its own colour, grey while it is unavailable.
void ApplyForeground(QTreeWidgetItem* item)
{
    const int image = CDlgSearchReplace::GetState(item);
    // The own colour has a role apart from the foreground, so it outlasts a grey phase: once the
    // item is available again the next call brings it back. Without one the foreground role is
    // cleared and the palette's colour shows.
    const QVariant own = item->data(0, kColourRole);
    if (image == CDlgSearchReplace::kUnavailable || image == CDlgSearchReplace::kUnavailableChecked)
        item->setForeground(0, QColor(Qt::gray));
    else if (own.isValid())
        item->setForeground(0, own.value<QColor>());
    else
        item->setData(0, Qt::ForegroundRole, QVariant());
}

// An invalid colour, such as QColor(), removes the item's own colour.
void SetItemColour(QTreeWidgetItem* item, const QColor& colour)
{
    if (colour.isValid())
        item->setData(0, kColourRole, colour);
    else
        item->setData(0, kColourRole, QVariant());
    ApplyForeground(item);
}

// Depth first, each item before its children and the parent itself left out. A null parent does
// nothing, which callers rely on when Root() is null. The child is fetched again by index after
// fn, so fn must not add, remove or move items.
void ForEachBelow(QTreeWidgetItem* parent, const std::function<void(QTreeWidgetItem*)>& fn)
{
    if (!parent)
        return;
    for (int i = 0; i < parent->childCount(); ++i) {
        fn(parent->child(i));
        ForEachBelow(parent->child(i), fn);
    }
}

} // namespace

// The requested scope is only a wish kept until the first show; OnInitDialog checks it against the
// project.
CDlgSearchReplace::CDlgSearchReplace(int requestedScope, QWidget* parent)
    : CDlgCtrlPropPageMng(parent), m_iRequestedScope(requestedScope)
{
    g_pDlgSearchReplace = this;
    BuildControls();
}

CDlgSearchReplace::~CDlgSearchReplace()
{
    // When a newer dialog has taken over the pointer, destroying this one must leave it alone.
    if (g_pDlgSearchReplace == this)
        g_pDlgSearchReplace = nullptr;
}

// Builds the fixed controls only. The tree comes from CreateTree, which uses the rectangle kept in
// m_TreeFrame, and the pages come from CreatePages at the first show.
void CDlgSearchReplace::BuildControls()
{
    setWindowTitle(SRText(23338));
    // The program's dialog colour, as every dialog of the program has.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, DialogBackgroundColor());
    palette.setColor(QPalette::WindowText, ReadableTextOn(DialogBackgroundColor()));
    setPalette(palette);
    setAutoFillBackground(true);
    const QRect whole = Du(0, 0, 477, 304);
    setFixedSize(whole.size());
    auto* scopeFrame = new QGroupBox(this);
    SetDlgCtrlID(scopeFrame, 1256);
    scopeFrame->setGeometry(Du(4, 4, 469, 22));
    auto* scopeLabel = new QLabel(SRText(23770), this);
    SetDlgCtrlID(scopeLabel, 1255);
    scopeLabel->setGeometry(Du(10, 10, 208, 10));
    m_pRadioHM = new QRadioButton(SRText(23771), this);
    SetDlgCtrlID(m_pRadioHM, IDC_RADIO_HM);
    m_pRadioHM->setGeometry(Du(222, 9, 112, 12));
    m_pRadioSel = new QRadioButton(SRText(23772), this);
    SetDlgCtrlID(m_pRadioSel, IDC_RADIO_SEL);
    m_pRadioSel->setGeometry(Du(336, 9, 134, 12));
    // The program switches the two itself; focus moving onto one never selects it.
    m_pRadioHM->setAutoExclusive(false);
    m_pRadioSel->setAutoExclusive(false);
    m_pComboPages = new QComboBox(this);
    SetDlgCtrlID(m_pComboPages, IDC_COMBO_PAGES);
    m_pComboPages->setGeometry(Du(195, 31, 278, 12));
    m_pEditInfo = new QLabel(this);
    SetDlgCtrlID(m_pEditInfo, IDC_EDIT_INFO);
    m_pEditInfo->setWordWrap(true);
    m_pEditInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pEditInfo->setGeometry(Du(4, 28, 187, 19));
    m_TreeFrame = Du(4, 48, 187, 233);
    SetPageArea(Du(196, 48, 277, 233));

    const CRCImageManager* images = GetRCImageManager();
    const CImageList* icons = images ? images->GetImageList(0) : nullptr;
    const struct {
        QPushButton** button;
        int id, icon, tip, x;
    } tools[] = {{&m_pBtnSelectAll, IDC_SELECTALL, 13, 22274, 4},
                 {&m_pBtnUnselectAll, IDC_UNSELECTALL, 14, 22308, 22},
                 {&m_pBtnExpandAll, IDC_EXPANDALL, 12, 22241, 40},
                 {&m_pBtnCollapseAll, IDC_COLLAPSEALL, 11, 22273, 58}};
    for (const auto& t : tools) {
        auto* b = new QPushButton(this);
        SetDlgCtrlID(b, t.id);
        // Only the corner is scaled, the size is a fixed 26 pixels. The x values 4, 22, 40 and 58
        // become 6, 33, 60 and 87, which leaves one pixel between neighbours.
        b->setGeometry(QRect(Du(t.x, 285, 0, 0).topLeft(), QSize(26, 26)));
        // Without image manager, list or icon the button still works and is told apart by its
        // tooltip.
        if (icons && t.icon < icons->GetImageCount())
            b->setIcon(QIcon(icons->GetIcon(t.icon)));
        b->setToolTip(SRText(t.tip));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        b->setAutoDefault(false);
        *t.button = b;
    }
    m_pBtnStart = new QPushButton(SRText(23344), this);
    SetDlgCtrlID(m_pBtnStart, IDC_START);
    m_pBtnStart->setGeometry(Du(369, 285, 50, 14));
    // Stays off until something is ticked; UpdateStartButton or EnableStart switches it on.
    m_pBtnStart->setEnabled(false);
    m_pBtnStart->setAutoDefault(false);
    m_pBtnClose = new QPushButton(SRText(21688), this);
    SetDlgCtrlID(m_pBtnClose, IDC_CLOSE);
    m_pBtnClose->setGeometry(Du(423, 285, 50, 14));
    m_pBtnClose->setAutoDefault(false);

    connect(m_pRadioHM, &QRadioButton::clicked, this, [this] { OnScopeClicked(0); });
    connect(m_pRadioSel, &QRadioButton::clicked, this, [this] { OnScopeClicked(1); });
    // The activated signal comes from a choice by the user only, so SetScope can fill the combo
    // box and set its index without running OnPageChanged.
    connect(m_pComboPages, qOverload<int>(&QComboBox::activated), this, &CDlgSearchReplace::OnPageChanged);
    connect(m_pBtnSelectAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(m_pBtnUnselectAll, &QPushButton::clicked, this, [this] { CheckAll(false); });
    connect(m_pBtnExpandAll, &QPushButton::clicked, this, &CDlgSearchReplace::OnExpandAll);
    connect(m_pBtnCollapseAll, &QPushButton::clicked, this, &CDlgSearchReplace::OnCollapseAll);
    connect(m_pBtnStart, &QPushButton::clicked, this, &CDlgSearchReplace::OnStart);
    connect(m_pBtnClose, &QPushButton::clicked, this, &CDlgSearchReplace::OnClose);
}

void CDlgSearchReplace::showEvent(QShowEvent* e)
{
    // Runs before the base class handles the event, so the scope, tree and page are already in
    // place. Later shows return at once from OnInitDialog.
    OnInitDialog();
    CDlgCtrlPropPageMng::showEvent(e);
}

void CDlgSearchReplace::CreatePages()
{
    // Made without parent: Create makes each a child of the dialog (a page made with the dialog
    // as parent would stay a window of its own).
    m_Pages[kPagePipes] = new CDlgSRPagePipes;
    m_Pages[kPageTemp] = new CDlgSRPageTemp;
    m_Pages[kPageCircuit] = new CDlgSRPageCircuit;
    auto* setPage = new CDlgSRPageSet;
    setPage->SetNotificationHandler(this);
    m_Pages[kPageSet] = setPage;
    auto* actuatorPage = new CDlgSRPageActuator;
    actuatorPage->SetNotificationHandler(this);
    m_Pages[kPageActuator] = actuatorPage;
    // A page that cannot be created is deleted and its slot set to null. SetScope then leaves it
    // out of the combo box and GetPage returns null for it.
    for (int i = 0; i < kPageCount; ++i) {
        if (!m_Pages[i])
            continue;
        m_Pages[i]->SetPageNumber(i);
        if (!m_Pages[i]->Create(this)) {
            delete m_Pages[i];
            m_Pages[i] = nullptr;
            continue;
        }
        m_Pages[i]->hide();
    }
}

bool CDlgSearchReplace::OnInitDialog()
{
    if (m_bInitDone)
        return true;
    // Set before the work starts, so a show event arriving meanwhile cannot create the pages a
    // second time.
    m_bInitDone = true;
    CreatePages();
    CKelDatastruct* project = Project();
    CTable* piping = project ? project->GetTable(QStringLiteral("PIPING_TAB")) : nullptr;
    const bool networkTable = piping && dynamic_cast<CTableHM*>(piping);
    const bool modules = networkTable && piping->GetChildren().GetCount() > 0;
    CDS_ProjectParams* params = project ? project->GetpPrjParams() : nullptr;
    const bool frozen = params && params->IsFreezeHMCalc();
    // The network scope needs a piping table of the network class with at least one child, and a
    // hydronic calculation that is not frozen.
    const bool scope0 = modules && !frozen;
    m_pRadioHM->setEnabled(scope0);
    // Selections are only asked for when the network scope is possible. Otherwise scope 1 is the
    // sole choice left and stays enabled even with nothing to list.
    bool scope1 = true;
    if (scope0) {
        scope1 = project->HasSelections();
        m_pRadioSel->setEnabled(scope1);
    }
    // Falls back to the other scope when the wish cannot be met: a requested 0 with a frozen
    // calculation gives 1, a requested 1 without selections but with modules gives 0. A requested
    // 1 with neither stays 1.
    m_iScope = ((m_iRequestedScope == 0 && scope0) || (m_iRequestedScope == 1 && !scope1)) ? 0 : 1;
    m_pRadioHM->setChecked(m_iScope == 0);
    m_pRadioSel->setChecked(m_iScope == 1);
    SetScope(m_iScope == 0 ? kPagePipes : kPageSet);
    return true;
}

// Null for a number out of range and for a page that could not be created.
CDlgCtrlPropPage* CDlgSearchReplace::GetPage(int index) const
{
    return index >= 0 && index < kPageCount ? m_Pages[index] : nullptr;
}

// Null in scope 1 although that tree has top-level items: those are valve kinds, not modules. The
// walks that start here therefore do nothing in that scope.
QTreeWidgetItem* CDlgSearchReplace::Root() const
{
    return m_pTree && m_pTree->topLevelItemCount() > 0 && m_iScope == 0 ? m_pTree->topLevelItem(0) : nullptr;
}

// m_iScope must be set before the call, because the tree's icons and Root() depend on it. The page
// number is stored first for the same reason: filling the tree marks items according to the
// current page.
void CDlgSearchReplace::SetScope(int page)
{
    m_iCurrentPage = page;
    m_pComboPages->clear();
    const auto addPage = [this](int index) {
        // The page number travels as item data since it differs from the position: in scope 1 the
        // set page comes first in the list whatever its number. A null page is skipped.
        if (CDlgCtrlPropPage* p = m_Pages[index])
            m_pComboPages->addItem(p->GetTitle(), index);
    };
    if (page == kPageSet || page == kPageActuator) {
        FillSelectionTree();
    } else {
        FillHydronicTree();
        addPage(kPageTemp);
        addPage(kPagePipes);
        addPage(kPageCircuit);
    }
    addPage(kPageSet);
    addPage(kPageActuator);
    // Told before Init below, so the actuator page starts with the right scope.
    if (CDlgSRPageActuator* actuators = ActuatorPage())
        actuators->SetScope(m_iScope);
    const int at = m_pComboPages->findData(m_iCurrentPage);
    if (at < 0) {
        // The scope's page is not in this build: the page area stays empty.
        HidePage();
        return;
    }
    m_pComboPages->setCurrentIndex(at);
    CDlgCtrlPropPage* p = m_Pages[m_iCurrentPage];
    p->SetTree(m_pTree);
    ShowPage(p);
    p->Init(false);
}

// Because auto-exclusion is off, a click on the radio button already checked would uncheck it;
// that case only checks it again and keeps tree and page. A real change sets both buttons by hand
// and starts with the scope's first choice of page, pipes or set.
void CDlgSearchReplace::OnScopeClicked(int scope)
{
    QRadioButton* clicked = scope == 0 ? m_pRadioHM : m_pRadioSel;
    if (m_iScope == scope) {
        clicked->setChecked(true);
        return;
    }
    m_pRadioHM->setChecked(scope == 0);
    m_pRadioSel->setChecked(scope == 1);
    m_iScope = scope;
    clicked->setFocusPolicy(Qt::ClickFocus);
    SetScope(scope == 0 ? kPagePipes : kPageSet);
}

// Goes by the page number in the combo box data; an empty combo box gives null.
CDlgCtrlPropPage* CDlgSearchReplace::SelectedPage() const
{
    const QVariant data = m_pComboPages->currentData();
    return data.isValid() ? GetPage(data.toInt()) : nullptr;
}

void CDlgSearchReplace::OnPageChanged(int)
{
    CDlgCtrlPropPage* page = SelectedPage();
    if (!page)
        return;
    m_iCurrentPage = page->GetPageNumber();
    // Must follow the change of m_iCurrentPage, which decides the fit test. In scope 1 the refill
    // replaces the tree widget, so the page is given the new pointer before its Init.
    RefreshTree();
    UpdateStartButton();
    page->SetTree(m_pTree);
    ShowPage(page);
    page->Init(false);
}

void CDlgSearchReplace::RefreshTree()
{
    if (m_iScope == 0)
        FillHydronicTree();
    else
        FillSelectionTree();
}

// Deletes the old widget with its items, so item pointers held from before are invalid afterwards.
// Only the network scope gets icons; the valve kinds are plain text.
void CDlgSearchReplace::CreateTree()
{
    delete m_pTree;
    m_pTree = new CHMTreeListCtrl(this);
    SetDlgCtrlID(m_pTree, IDC_TREE);
    m_pTree->setGeometry(m_TreeFrame);
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(true);
    m_pTree->setColumnCount(1);
    m_pTree->setDragEnabled(false);
    m_pTree->EnableDrop(false);
    m_pTree->m_bDragAnyItem = false;
    if (m_iScope == 0)
        if (const CRCImageManager* images = GetRCImageManager())
            if (const CImageList* list = images->GetImageList(5)) {
                QList<QIcon> icons;
                for (int i = 0; i < list->GetImageCount(); ++i)
                    icons.append(QIcon(list->GetIcon(i)));
                m_pTree->SetImageList(icons);
            }
    // The signal comes for a click anywhere on the item, so the text toggles it as well as the
    // box.
    connect(m_pTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnTreeClick(item); });
    m_pTree->show();
}

void CDlgSearchReplace::FillHydronicTree()
{
    m_pBtnExpandAll->setEnabled(true);
    m_pBtnCollapseAll->setEnabled(true);
    m_pHighlighted = nullptr;
    m_pEditInfo->setText(SRText(23339));
    // The tree is built once for each stay in this scope. Later refills keep the items, and with
    // them the ticks and the expanded branches, and only work out the availability again.
    if (!m_bHMTreeBuilt) {
        CreateTree();
        CKelDatastruct* project = Project();
        CTable* piping = project ? project->GetTable(QStringLiteral("PIPING_TAB")) : nullptr;
        auto* ref = project ? dynamic_cast<CDS_ProjectRef*>(project->Get(QStringLiteral("PROJECT_REF")).MP) : nullptr;
        if (piping && ref) {
            m_pTree->FillTree(piping, ref->GetString(0), false);
            if (QTreeWidgetItem* root = m_pTree->topLevelItem(0))
                root->setExpanded(true);
        }
        m_bHMTreeBuilt = true;
    }
    // First makes each item available and keeps its tick, then the set and actuator pages take
    // away what does not fit. An item marked kUnavailable has lost its tick by then, so it comes
    // back unticked on a page that accepts it. The other pages get no marking here.
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) {
        SetState(*it, IsChecked(GetState(*it)) ? kAvailableChecked : kAvailable);
        SetItemColour(*it, QColor());
    }
    if (m_iCurrentPage == kPageSet)
        MarkModules(Root(), [this](const CDS_HydroMod* hm) { return FitsSetPage(hm); });
    else if (m_iCurrentPage == kPageActuator)
        MarkModules(Root(), [this](const CDS_HydroMod* hm) { return FitsActuatorPage(hm); });
}

void CDlgSearchReplace::FillSelectionTree()
{
    m_pBtnExpandAll->setEnabled(false);
    m_pBtnCollapseAll->setEnabled(false);
    m_pBtnStart->setEnabled(false);
    m_pHighlighted = nullptr;
    m_pEditInfo->setText(SRText(23773));
    CreateTree();
    // The network tree has just been deleted by CreateTree, so going back to scope 0 has to build
    // it again.
    m_bHMTreeBuilt = false;
    GroupSelections();
    if (m_iCurrentPage == kPageSet)
        CollectSelections([this](const CDS_SSelCtrl* sel) { return FitsSetPage(sel); });
    else if (m_iCurrentPage == kPageActuator)
        CollectSelections([this](const CDS_SSelCtrl* sel) { return FitsActuatorPage(sel); });
    else
        CollectSelections([](const CDS_SSelCtrl*) { return false; });
    // In the order of the kind numbers, as the loop below uses the kind as index.
    static constexpr int kKindTexts[kKindCount] = {23776, 23777, 23778};
    for (int kind = 0; kind < kKindCount; ++kind) {
        auto* item = new QTreeWidgetItem;
        m_pTree->addTopLevelItem(item);
        m_pTree->SetItem(item, SRText(kKindTexts[kind]), -1, -1, nullptr);
        item->setData(0, Qt::UserRole + 22, kind);
        // A kind without a matching selection has no entry in the map and reads as false, so its
        // item is shown but cannot be ticked.
        SetState(item, m_mapKindHasMatch[kind] ? kAvailable : kUnavailable);
    }
}

CDlgSRPageSet* CDlgSearchReplace::SetPage() const { return dynamic_cast<CDlgSRPageSet*>(m_Pages[kPageSet]); }

CDlgSRPageActuator* CDlgSearchReplace::ActuatorPage() const
{
    return dynamic_cast<CDlgSRPageActuator*>(m_Pages[kPageActuator]);
}

// The fit tests read the options of these two pages, so a changed option needs the tree marked
// again. A change on a page other than the current one has no effect on the tree and is ignored.
void CDlgSearchReplace::OnSetOrActuatorChange(int page)
{
    if (m_iCurrentPage != page)
        return;
    RefreshTree();
    UpdateStartButton();
}

namespace {

// The catalogue valve of the module's control valve and its actuator; false without either.
bool ValveAndActuator(const CDS_HydroMod* hm, CDB_ControlValve*& valve, IDPTR& actuator)
{
    // True promises the catalogue valve only. The actuator may be empty or unresolved, which
    // callers test through its ID and MP.
    if (!hm || !hm->HasCv(true) || !hm->GetpCV())
        return false;
    valve = dynamic_cast<CDB_ControlValve*>(hm->GetpCV()->GetCvIDPtr().MP);
    actuator = hm->GetpCV()->GetActrIDPtr();
    return valve != nullptr;
}

// A selectable set of exactly this valve and actuator exists; a valve without set table or an
// actuator that cannot be resolved has none.
bool HasCatalogueSet(const CDB_ControlValve* valve, const IDPTR& actuator)
{
    const CTableSet* sets = valve ? valve->GetActrSetTab() : nullptr;
    return sets && actuator.MP && sets->FindSet(valve->GetID(), actuator.ID) != nullptr;
}

} // namespace

// The module's valve and actuator must exist as a catalogue set in both directions. With the split
// option, modules now chosen as a set (choice 1) fit; without it, or without the page, those
// chosen as separate parts.
bool CDlgSearchReplace::FitsSetPage(const CDS_HydroMod* hm) const
{
    CDB_ControlValve* valve = nullptr;
    IDPTR actuator;
    if (!ValveAndActuator(hm, valve, actuator) || !actuator.MP || !HasCatalogueSet(valve, actuator))
        return false;
    const bool asSet = hm->GetpCV()->GetCvActrSetChoice() == 1;
    const CDlgSRPageSet* page = SetPage();
    return page && page->IsSplitChecked() ? asSet : !asSet;
}

bool CDlgSearchReplace::FitsActuatorPage(const CDS_HydroMod* hm) const
{
    CDB_ControlValve* valve = nullptr;
    IDPTR actuator;
    if (!ValveAndActuator(hm, valve, actuator))
        return false;
    const CDlgSRPageActuator* page = ActuatorPage();
    // For adding, the actuator ID has to be empty: an ID that is present but cannot be resolved
    // does not count as a missing actuator.
    if (page && page->IsAddChecked())
        return actuator.ID.isEmpty();
    if (!actuator.MP)
        return false;
    const bool asSet = hm->GetpCV()->GetCvActrSetChoice() == 1;
    // A valve and actuator chosen as a set are kept together unless the page allows breaking sets.
    // When the catalogue has no such set there is nothing to break, and the module fits even so.
    if (asSet && !(page && page->IsAllowBreakChecked()))
        return !HasCatalogueSet(valve, actuator);
    return true;
}

// Items that carry no module keep their state but are still descended into. A module that does not
// fit loses its tick, so it cannot be collected for the page later.
void CDlgSearchReplace::MarkModules(QTreeWidgetItem* parent, const std::function<bool(const CDS_HydroMod*)>& fits)
{
    if (!parent)
        return;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* item = parent->child(i);
        if (const CDS_HydroMod* hm = ModuleOf(item)) {
            if (fits(hm))
                SetState(item, IsChecked(GetState(item)) ? kAvailableChecked : kAvailable);
            else
                SetState(item, kUnavailable);
        }
        MarkModules(item, fits);
    }
    // Runs at the end of each level of the recursion; the last call, from the outermost level,
    // sees the items all marked and settles the root.
    UpdateRootItem();
}

bool CDlgSearchReplace::FitsSetPage(const CDS_SSelCtrl* sel) const
{
    const CDlgSRPageSet* page = SetPage();
    if (page && page->IsSplitChecked())
        return sel->IsSelectedAsAPackage();
    // To be joined, a selection needs a resolved actuator and a resolved set and must not be a
    // package yet.
    return sel->GetActuatorIDPtr().MP && !sel->IsSelectedAsAPackage() && sel->GetActrSetIDPtr().MP;
}

bool CDlgSearchReplace::FitsActuatorPage(const CDS_SSelCtrl* sel) const
{
    const CDlgSRPageActuator* page = ActuatorPage();
    // Here an unresolved actuator counts as none, unlike the module test, which looks at the ID
    // when adding.
    const bool hasActuator = sel->GetActuatorIDPtr().MP != nullptr;
    if (page && page->IsAddChecked())
        return !hasActuator;
    return hasActuator && (!sel->IsSelectedAsAPackage() || (page && page->IsAllowBreakChecked()));
}

// Starts afresh: the ticks of the kinds are cleared, so in scope 1 they do not outlast a refill.
// The matches are gathered kind by kind, in table order within a kind, and are what
// BuildApplyParams later narrows down.
void CDlgSearchReplace::CollectSelections(const std::function<bool(const CDS_SSelCtrl*)>& fits)
{
    m_vecMatchedSel.clear();
    m_mapKindHasMatch.clear();
    for (int kind = 0; kind < kKindCount; ++kind) {
        m_mapKindChecked[kind] = false;
        for (CDS_SSelCtrl* sel : m_mapSelByKind[kind])
            if (fits(sel)) {
                m_vecMatchedSel.push_back(sel);
                m_mapKindHasMatch[kind] = true;
            }
    }
}

// Returns -1 for what the dialog does not list: null, direct selections and products that are no
// regulating valve of the three kinds. The first test that holds decides, so the order of the
// tests matters for a valve answering to several.
int CDlgSearchReplace::KindOfSelection(const CDS_SSelCtrl* selection)
{
    if (!selection || selection->IsDirectSelection())
        return -1;
    const auto* valve = dynamic_cast<const CDB_RegulatingValve*>(selection->GetProductIDPtr().MP);
    if (!valve)
        return -1;
    if (valve->IsPICv())
        return kKindPICv;
    if (valve->IsCv())
        return kKindCv;
    if (valve->IsBCv())
        return kKindBCv;
    return -1;
}

void CDlgSearchReplace::GroupSelections()
{
    // The table is read once and the pointers are kept. Refills test these same objects against
    // the page's options, so they must stay alive as long as the dialog uses them.
    if (m_bSelGroupsBuilt)
        return;
    m_mapSelByKind.clear();
    CKelDatastruct* project = Project();
    CTable* table = project ? project->GetTable(QStringLiteral("CTRLVALVE_TAB")) : nullptr;
    if (table) {
        const CDataIndex& index = table->GetChildren();
        for (int i = 0; i < index.GetCount(); ++i) {
            auto* sel = dynamic_cast<CDS_SSelCtrl*>(index.At(i));
            const int kind = KindOfSelection(sel);
            if (kind >= 0)
                m_mapSelByKind[kind].push_back(sel);
        }
    }
    m_bSelGroupsBuilt = true;
}

bool CDlgSearchReplace::IsKindChecked(int kind) const
{
    // Looked up without inserting: a number that has no entry counts as unticked, so callers may
    // loop past the existing kinds.
    const auto it = m_mapKindChecked.find(kind);
    return it != m_mapKindChecked.end() && it->second;
}

int CDlgSearchReplace::GetState(const QTreeWidgetItem* item)
{
    // Null gives kNoBox; an item never given a state reads as 0.
    return item ? item->data(0, kSRStateRole).toInt() : kNoBox;
}

// The image in the role is the state the dialog goes by; Qt's check box merely displays it. Change
// states through here, or box, colour and image drift apart.
void CDlgSearchReplace::SetState(QTreeWidgetItem* item, int image)
{
    if (!item)
        return;
    item->setData(0, kSRStateRole, image);
    // The dialog checks items itself: Qt's own toggling would bypass availability.
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    // Removing the check state data, rather than setting it to unchecked, is what hides the box.
    if (image == kNoBox)
        item->setData(0, Qt::CheckStateRole, QVariant());
    else
        item->setCheckState(0, IsChecked(image) ? Qt::Checked : Qt::Unchecked);
    ApplyForeground(item);
}

CDS_HydroMod* CDlgSearchReplace::ModuleOf(const QTreeWidgetItem* item)
{
    // The cast inspects the object, so the module must still be alive. RemapItemData cannot rely
    // on that and compares addresses instead.
    return item ? dynamic_cast<CDS_HydroMod*>(CHMTreeListCtrl::GetItemParameter(item)) : nullptr;
}

// Gives the first match in tree order. The root itself is not searched, and null data finds
// nothing.
QTreeWidgetItem* CDlgSearchReplace::FindItemByData(const void* data) const
{
    QTreeWidgetItem* found = nullptr;
    ForEachBelow(Root(), [&](QTreeWidgetItem* item) {
        if (!found && data && CHMTreeListCtrl::GetItemParameter(item) == data)
            found = item;
    });
    return found;
}

// Null stands for the root. The start item is reset too, as ForEachBelow leaves it out.
void CDlgSearchReplace::ResetItemColours(QTreeWidgetItem* item)
{
    if (!item)
        item = Root();
    if (!item)
        return;
    SetItemColour(item, QColor());
    ForEachBelow(item, [](QTreeWidgetItem* i) { SetItemColour(i, QColor()); });
}

// Numbers the modules in tree order on from count: with count 0 and three ticked modules the keys
// are 1, 2 and 3 and count ends at 3, so a further call with the same map goes on at 4. A lockMask
// of 0 ignores locks. The start item itself is not collected.
void CDlgSearchReplace::CollectCheckedModules(std::map<int, CDS_HydroMod*>& out, int& count, int lockMask,
                                              bool takeModules, bool takeCircuits, QTreeWidgetItem* start) const
{
    if (!start)
        start = Root();
    ForEachBelow(start, [&](QTreeWidgetItem* item) {
        CDS_HydroMod* hm = ModuleOf(item);
        if (!hm || !IsChecked(GetState(item)))
            return;
        if (lockMask != 0 && hm->IsLocked(lockMask))
            return;
        if ((hm->IsaModule() && takeModules) || (!hm->IsaModule() && takeCircuits))
            out[++count] = hm;
    });
}

// Points ticked items to the modules that replaced theirs. Unticked items keep their pointer even
// if the map names it.
void CDlgSearchReplace::RemapItemData(const std::map<CDS_HydroMod*, CDS_HydroMod*>& map, QTreeWidgetItem* start)
{
    if (!start)
        start = Root();
    ForEachBelow(start, [&](QTreeWidgetItem* item) {
        if (!IsChecked(GetState(item)))
            return;
        // Compared as addresses only: the old module may already be gone.
        auto* old = reinterpret_cast<CDS_HydroMod*>(CHMTreeListCtrl::GetItemParameter(item));
        const auto it = map.find(old);
        if (it == map.end())
            return;
        // Copied before SetItem and written back after it, so that the record's other fields come
        // out unchanged and only Object is new.
        auto record = CHMTreeListCtrl::GetItemRecord(item).value_or(CHMTreeListCtrl::SItemRecord{});
        record.Object = it->second;
        m_pTree->SetItem(item, item->text(0), CHMTreeListCtrl::GetItemImage(item),
                         CHMTreeListCtrl::GetItemSelectedImage(item), it->second);
        CHMTreeListCtrl::SetItemRecord(item, record);
    });
}

// Moves the highlight to the module's item; null only removes the old one. The module is
// remembered rather than the item, and it is used just as an address to search for.
void CDlgSearchReplace::OnShowItem(CDS_HydroMod* module)
{
    if (m_pHighlighted) {
        if (QTreeWidgetItem* item = FindItemByData(m_pHighlighted)) {
            SetItemColour(item, QColor());
            m_pTree->scrollToItem(item);
        }
    }
    m_pHighlighted = nullptr;
    if (!module)
        return;
    if (QTreeWidgetItem* item = FindItemByData(module)) {
        SetItemColour(item, HighlightColor());
        m_pTree->scrollToItem(item);
        m_pHighlighted = module;
    }
}

void CDlgSearchReplace::EnableStart(bool enable) { m_pBtnStart->setEnabled(enable); }

void CDlgSearchReplace::UpdateStartButton()
{
    bool enable = false;
    if (m_iScope == 0) {
        // The root's own tick does not count, since ForEachBelow starts with its children.
        ForEachBelow(Root(), [&](QTreeWidgetItem* item) { enable = enable || GetState(item) == kAvailableChecked; });
    } else {
        for (int kind = 0; kind < 5; ++kind)
            enable = enable || IsKindChecked(kind);
    }
    m_pBtnStart->setEnabled(enable);
}

// Makes the root follow the items below it. If all are unavailable, so is the root; if all are
// available, it becomes available and takes their tick when they agree. With three available items
// of which two are ticked, it keeps the tick it had. When available and unavailable items are
// mixed, its state stays as it was.
void CDlgSearchReplace::UpdateRootItem()
{
    QTreeWidgetItem* root = Root();
    if (!root || root->childCount() == 0)
        return;
    bool allAvailable = true, allUnavailable = true, allChecked = true, allUnchecked = true;
    ForEachBelow(root, [&](QTreeWidgetItem* item) {
        const int image = GetState(item);
        allAvailable = allAvailable && IsAvailable(image);
        allUnavailable = allUnavailable && !IsAvailable(image);
        allChecked = allChecked && image == kAvailableChecked;
        allUnchecked = allUnchecked && image == kAvailable;
    });
    int image = GetState(root);
    if (allAvailable) {
        image = IsChecked(image) ? kAvailableChecked : kAvailable;
    } else if (allUnavailable) {
        SetState(root, kUnavailable);
        return;
    }
    const bool available = IsAvailable(image);
    if (allChecked)
        image = available ? kAvailableChecked : kUnavailableChecked;
    else if (allUnchecked)
        image = available ? kAvailable : kUnavailable;
    SetState(root, image);
}

// Unavailable items are passed over but their children are still reached.
void CDlgSearchReplace::SetCheckBelow(QTreeWidgetItem* item, bool check)
{
    ForEachBelow(item, [check](QTreeWidgetItem* i) {
        if (IsAvailable(GetState(i)))
            SetState(i, check ? kAvailableChecked : kAvailable);
    });
}

// Relies on the set and actuator pages being numbered above kPageCircuit. Pages up to that one are
// sent a message about the new selection; for the other two the dialog sets the Start button
// itself.
void CDlgSearchReplace::NotifyCheckChange()
{
    if (m_iCurrentPage <= kPageCircuit) {
        if (CDlgCtrlPropPage* page = m_Pages[m_iCurrentPage])
            SendWindowMessage(page, WM_USER_SRSELCHANGE, 0, WindowId(m_pTree));
    } else {
        UpdateStartButton();
    }
}

void CDlgSearchReplace::OnTreeClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (m_iScope == 1) {
        OnKindItemClick(item);
        return;
    }
    const int image = GetState(item);
    if (!IsAvailable(image))
        return;
    // Past the test above only two states remain, so anything but kAvailable is a ticked item to
    // be unticked. The new tick is passed on to the available items below.
    const bool check = image == kAvailable;
    SetState(item, check ? kAvailableChecked : kAvailable);
    SetCheckBelow(item, check);
    NotifyCheckChange();
    UpdateRootItem();
}

void CDlgSearchReplace::OnKindItemClick(QTreeWidgetItem* item)
{
    const int image = GetState(item);
    if (!IsAvailable(image))
        return;
    const bool check = image == kAvailable;
    SetState(item, check ? kAvailableChecked : kAvailable);
    // The tick is kept by kind as well as on the item; UpdateStartButton and BuildApplyParams read
    // the map, not the tree.
    m_mapKindChecked[item->data(0, Qt::UserRole + 22).toInt()] = check;
    UpdateStartButton();
}

void CDlgSearchReplace::CheckAll(bool check)
{
    if (m_iScope == 1) {
        for (int i = 0; m_pTree && i < m_pTree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = m_pTree->topLevelItem(i);
            if (!IsAvailable(GetState(item)))
                continue;
            SetState(item, check ? kAvailableChecked : kAvailable);
            m_mapKindChecked[item->data(0, Qt::UserRole + 22).toInt()] = check;
        }
        m_pBtnStart->setEnabled(check);
        return;
    }
    QTreeWidgetItem* root = Root();
    // An unavailable root means that nothing below it can be ticked, so the call ends here.
    if (!root || !IsAvailable(GetState(root)))
        return;
    SetState(root, check ? kAvailableChecked : kAvailable);
    SetCheckBelow(root, check);
    NotifyCheckChange();
}

void CDlgSearchReplace::OnExpandAll()
{
    if (QTreeWidgetItem* root = Root())
        m_pTree->ExpandBranch(root, true);
}

void CDlgSearchReplace::OnCollapseAll()
{
    if (QTreeWidgetItem* root = Root()) {
        m_pTree->ExpandBranch(root, false);
        // Opened again after the branch is closed, so the first level stays visible.
        root->setExpanded(true);
    }
}

// The page receives two values: the scope, then the address of a vector, of modules in scope 0 and
// of selections in scope 1. Both vectors are members because the address must still be good while
// Apply runs. Pages other than set and actuator get an empty list.
void CDlgSearchReplace::BuildApplyParams(int pageIndex)
{
    m_vecApplyParams.clear();
    if (pageIndex != kPageSet && pageIndex != kPageActuator)
        return;
    if (m_iScope == 0) {
        std::map<int, CDS_HydroMod*> checked;
        int count = 0;
        CollectCheckedModules(checked, count, 0, true, true);
        m_vecCheckedModules.clear();
        for (const auto& [order, hm] : checked)
            m_vecCheckedModules.push_back(hm);
        m_vecApplyParams.push_back(0);
        m_vecApplyParams.push_back(reinterpret_cast<quintptr>(&m_vecCheckedModules));
        return;
    }
    // Keeps the matches whose kind is ticked: of three PICv and one Cv with only PICv ticked,
    // three remain. The list is narrowed in place; the refill after Apply gathers it anew.
    std::vector<CDS_SSelCtrl*> kept;
    for (CDS_SSelCtrl* sel : m_vecMatchedSel) {
        for (int kind = 0; kind < 5; ++kind) {
            const auto group = m_mapSelByKind.find(kind);
            if (group == m_mapSelByKind.end())
                continue;
            if (std::find(group->second.begin(), group->second.end(), sel) != group->second.end()) {
                if (IsKindChecked(kind))
                    kept.push_back(sel);
                break;
            }
        }
    }
    m_vecMatchedSel = kept;
    m_vecApplyParams.push_back(1);
    m_vecApplyParams.push_back(reinterpret_cast<quintptr>(&m_vecMatchedSel));
}

void CDlgSearchReplace::OnStart()
{
    CDlgCtrlPropPage* page = SelectedPage();
    if (!page)
        return;
    BuildApplyParams(page->GetPageNumber());
    page->Apply(m_vecApplyParams);
    // Applying can change what fits, such as modules just joined into a set, so the marks are
    // worked out again before the Start button or the page is updated.
    RefreshTree();
    if (m_iCurrentPage <= kPageCircuit)
        SendWindowMessage(page, WM_USER_SRSELCHANGE, 0, WindowId(m_pTree));
    else
        UpdateStartButton();
}

void CDlgSearchReplace::OnClose()
{
    // A refresh target set beforehand takes the place of the main frame. The message goes to its
    // descendants before the dialog ends.
    QWidget* target = m_pRefreshTarget ? m_pRefreshTarget : GetMainFrame();
    if (target)
        SendMessageToDescendants(target, WM_USER_PROJTREEREFRESH, 0, 0);
    done(QDialog::Rejected);
}
