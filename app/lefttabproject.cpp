#include "app/lefttabproject.h"

#include "app/dlgwizcircuit.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "app/toolsdockablepane.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/hydromodbase.h"
#include "project/persistdata.h"
#include "project/prjparams.h"
#include "selection/keldatabase.h"
#include "ui/ctrlmessages.h"
#include "ui/imagelist.h"
#include "ui/projtreectrl.h"
#include "ui/rcimagemanager.h"
#include "ui/ribbonex.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

CDlgLeftTabProject* g_pTabProject = nullptr;

constexpr int kIdsProjectCaption = 23993;   // "Project"
constexpr int kIdsNetworkRoot = 22085;      // "Hydraulic Network"
constexpr int kIdsHubRoot = 22732;          // "Sorvane"
constexpr int kIdsLoggedDataRoot = 22221;   // "Logged Data"
constexpr int kIdsDataList = 22083;         // "Data list"
constexpr int kIdsQuickMeasRoot = 23120;    // "Quick Measurements"
constexpr int kKordelWizardCommand = 9027;

// Item data beside the tree control's own (node, cut mark): the item's images and overlay.
constexpr int kImageRole = Qt::UserRole + 16;
constexpr int kSelectedImageRole = Qt::UserRole + 17;
constexpr int kOverlayRole = Qt::UserRole + 18;

// The images registered as overlays 1 to 5.
constexpr int kOverlayImages[5] = {22, 23, 24, 27, 28};

CDlgLeftTabProject::LoggedDataNamer& Namer()
{
    static CDlgLeftTabProject::LoggedDataNamer namer;
    return namer;
}

CDlgLeftTabProject::LoggedDataRenamer& Renamer()
{
    static CDlgLeftTabProject::LoggedDataRenamer renamer;
    return renamer;
}

// The next item at the same level, null after the last.
QTreeWidgetItem* NextSibling(const QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    if (QTreeWidgetItem* parent = item->parent())
        return parent->child(parent->indexOfChild(const_cast<QTreeWidgetItem*>(item)) + 1);
    QTreeWidget* tree = item->treeWidget();
    return tree ? tree->topLevelItem(tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) + 1) : nullptr;
}

template <typename Match>
QTreeWidgetItem* FindDepthFirst(QTreeWidgetItem* first, const Match& match)
{
    for (QTreeWidgetItem* item = first; item; item = NextSibling(item)) {
        if (match(item))
            return item;
        if (item->childCount() > 0)
            if (QTreeWidgetItem* found = FindDepthFirst(item->child(0), match))
                return found;
    }
    return nullptr;
}

CKelDatastruct* ProjectDatabase() { return dynamic_cast<CKelDatastruct*>(GetProjectDatabase()); }

} // namespace

CDlgLeftTabProject* GetLeftTabProject() { return g_pTabProject; }

void CDlgLeftTabProject::SetLoggedDataNamer(LoggedDataNamer namer) { Namer() = std::move(namer); }
void CDlgLeftTabProject::SetLoggedDataRenamer(LoggedDataRenamer renamer) { Renamer() = std::move(renamer); }

QString CDlgLeftTabProject::GetLoggedDataName(const CData* loggedData)
{
    if (!loggedData)
        return QString();
    return Namer() ? Namer()(loggedData) : loggedData->GetID();
}

bool CDlgLeftTabProject::SetLoggedDataName(CData* loggedData, const QString& name)
{
    if (!loggedData || !Renamer())
        return false;
    Renamer()(loggedData, name);
    return GetLoggedDataName(loggedData) == name;
}

bool CDlgLeftTabProject::IsValveDescribed(const CHydroModBase* module)
{
    if (!module)
        return false;
    switch (module->GetVDescrType()) {
    case CDS_HydroMod::edt_KELDBValve: {
        const IDPTR valve = module->GetKordelValveIDPtr();
        if (valve.IsEmpty())
            return false;
        CDataBase* db = valve.DB ? valve.DB : static_cast<CDataBase*>(GetpKELDB());
        return valve.MP || FollowRef(valve.ID, db).MP;
    }
    case CDS_HydroMod::edt_KordelSizeValve:
    case CDS_HydroMod::edt_KordelSizeInchValve:
        return !module->GetKordelType().isEmpty();
    case CDS_HydroMod::edt_KvCv:
        return module->GetKvCv() > 0.0;
    default:
        return false;
    }
}

CDlgLeftTabProject::CDlgLeftTabProject(QWidget* parent)
    : CDlgLeftTabBase(0, 319, parent), m_pTree(new CProjTreeCtrl(this))
{
    g_pTabProject = nullptr;
    SetDlgCtrlID(m_pTree, kTreeId);
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(true);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->setExpandsOnDoubleClick(true);
    connect(m_pTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelChanged(current); });
    m_pTree->installEventFilter(this);
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pTree, &QWidget::customContextMenuRequested, this, &CDlgLeftTabProject::OnContextMenu);
    connect(m_pTree, &CProjTreeCtrl::MoveRequested, this, &CDlgLeftTabProject::OnTreeDrop);
}

CDlgLeftTabProject::~CDlgLeftTabProject()
{
    if (g_pTabProject == this)
        g_pTabProject = nullptr;
    m_Prompts.clear();
    m_Selection.clear();
    m_pCurrentItem = nullptr;
    // The tree goes before the images it shows, telling nobody.
    m_pTree->disconnect(this);
    delete m_pTree;
    m_pTree = nullptr;
}

bool CDlgLeftTabProject::OnInitDialog()
{
    g_pTabProject = this;
    CDlgLeftTabBase::OnInitDialog();
    m_pKelDB = GetpKELDB();
    m_pProject = ProjectDatabase();
    const CRCImageManager* images = GetRCImageManager();
    m_pImageList = images ? images->CreateImageList(kImageList, false) : nullptr;
    m_Icons.clear();
    if (!m_pImageList)
        return false;
    m_pTree->setIconSize(m_pImageList->GetImageSize());
    return true;
}

void CDlgLeftTabProject::InitToolsPaneSettings()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->GetToolsPane())
        return;
    CToolsDockablePane::STabSettings* record = frame->GetToolsPane()->GetTabSettings(kToolsPaneKey);
    // The calculation output alone, docked with its gripper.
    record->bVisible = true;
    record->iAutoHide = 0;
    record->iGripper = 1;
    record->bMaximized = false;
    record->bContextMenu = true;
    record->bTabVisible[CToolsDockablePane::TabHMCalc] = true;
    record->bTabVisible[CToolsDockablePane::TabBatch] = false;
    record->bTabVisible[CToolsDockablePane::TabPMGraphs] = false;
    SetToolsPaneInitialized(true);
}

bool CDlgLeftTabProject::GetTabIndex(int& key)
{
    if (!CDlgLeftTabBase::GetTabIndex(key))
        return false;
    if (GetMainFrame())
        key = kToolsPaneKey;
    return true;
}

void CDlgLeftTabProject::OnTabActivated(int newIndex, int previousIndex)
{
    CDlgLeftTabBase::OnTabActivated(newIndex, previousIndex);
    if (CMainFrame* frame = GetMainFrame(); frame && frame->GetLeftPane())
        frame->GetLeftPane()->setWindowTitle(AppServices().LoadLocalizedString(kIdsProjectCaption));
    RebuildTreeKeepSelection(true);
}

// ---- Rebuild -------------------------------------------------------------------------------

QTreeWidgetItem* CDlgLeftTabProject::GetProjectRoot() const
{
    return m_pTree && m_pTree->topLevelItemCount() > 0 ? m_pTree->topLevelItem(0) : nullptr;
}

QTreeWidgetItem* CDlgLeftTabProject::GetDefaultItem() const
{
    if (m_bNetworkHasModules && m_pNetworkRoot)
        return m_pNetworkRoot;
    if (m_bHasLoggedData && m_pLoggedRoot)
        return m_pLoggedRoot;
    if (m_bHasQuickMeas && m_pQuickRoot)
        return m_pQuickRoot;
    return GetProjectRoot();
}

void CDlgLeftTabProject::ClearTreeState()
{
    m_pNetworkRoot = m_pHubRoot = m_pLoggedRoot = m_pQuickRoot = nullptr;
    m_bNetworkHasModules = m_bHasLoggedData = m_bHasQuickMeas = false;
}

void CDlgLeftTabProject::RebuildTree(const QString& text, bool select, bool clearMarks)
{
    if (!m_pTree)
        return;
    // 1. Redrawn once, at the end.
    m_pTree->setUpdatesEnabled(false);
    m_bRebuilding = true;
    ClearTreeState();
    // 2. The network sheet's marks (and the tree's cut marks) go; a sheet not made yet has none.
    if (clearMarks)
        if (IHMCalcMarks* marks = FindMadeHMCalcMarks(); marks && marks->HasMarkedModules())
            marks->ClearSheetMarks();
    // 3. Every item; the current item and the selection were items of the old tree.
    m_pCurrentItem = nullptr;
    m_Selection.clear();
    m_pTree->clear();
    m_pProject = ProjectDatabase();
    CKelDatastruct* project = m_pProject;
    CMainFrame* frame = GetMainFrame();
    // 4. Circuit calculation needs every module to take part in it.
    if (frame && project && frame->IsHMCalcMode() && project->HasHydroModWithFlag(nullptr, false) == 0)
        frame->SetHMCalcModeFlag(false);
    // 5. The node list starts empty.
    m_pTree->ClearNodes();
    m_bRebuilding = false;
    if (!project) {
        m_pTree->setUpdatesEnabled(true);
        return;
    }

    // 6. The project root.
    QString projectName;
    if (auto* refs = dynamic_cast<CDS_ProjectRef*>(project->Get(QStringLiteral("PROJECT_REF")).MP))
        projectName = refs->GetString(0);
    QTreeWidgetItem* root = InsertItem(nullptr, projectName, 0, 1, KindGeneral, nullptr);
    root->setExpanded(true);

    // 7. The network.
    CTable* piping = project->GetTable(QStringLiteral("PIPING_TAB"));
    m_pNetworkRoot = InsertItem(root, AppServices().LoadLocalizedString(kIdsNetworkRoot), 4, 5, KindNetwork, piping);
    if (piping) {
        project->RefreshHMNames(piping);
        AddModuleItems(piping, m_pNetworkRoot);
        project->SumChildFlows(piping, false);
        UpdateModuleOverlays(m_pNetworkRoot);
        m_bNetworkHasModules = piping->GetFirst().MP != nullptr;
    }

    // 8. The hubs, with the feature and a selected hub.
    CTable* hubs = project->GetTable(QStringLiteral("SELHUB_TAB"));
    if (QORApp && QORApp->IsHubUsed() && hubs && hubs->GetFirst().MP) {
        m_pHubRoot = InsertItem(root, AppServices().LoadLocalizedString(kIdsHubRoot), 29, 30, KindGeneral, hubs);
        // Names first, so that the items show the names the hubs keep.
        project->RefreshHMNames(hubs);
        AddModuleItems(hubs, m_pHubRoot);
        project->SumChildFlows(hubs, false);
        UpdateModuleOverlays(m_pHubRoot);
    }

    // 9. Logged data: each one and its data list; the tables among them are not listed.
    m_pLoggedRoot = InsertItem(root, AppServices().LoadLocalizedString(kIdsLoggedDataRoot), 10, 11, KindLoggedRoot, nullptr);
    if (CTable* logged = project->GetTable(QStringLiteral("LOGDATA_TAB"))) {
        for (IDPTR ref = logged->GetFirst(); ref.MP; ref = logged->GetNext()) {
            CData* data = ref.MP;
            if (data->IsTable())
                continue;
            const QString name = GetLoggedDataName(data);
            QTreeWidgetItem* item = InsertItem(m_pLoggedRoot, name, 12, 13, KindLoggedData, data);
            InsertItem(item, AppServices().LoadLocalizedString(kIdsDataList), 16, 17, KindDataList, data);
            m_bHasLoggedData = true;
        }
    }

    // 10. Quick measurements: the root only.
    m_pQuickRoot = InsertItem(root, AppServices().LoadLocalizedString(kIdsQuickMeasRoot), 20, 21, KindQuickMeas, nullptr);
    if (CTable* quick = project->GetTable(QStringLiteral("QUICKMEAS_TAB")))
        m_bHasQuickMeas = quick->GetItemCount() >= 1;

    // 11. The selection.
    if (select) {
        QTreeWidgetItem* item = text.isEmpty() ? nullptr : FindItemByText(text, root);
        SelectAndExpand(item ? item : GetDefaultItem());
    }
    // 12. One repaint.
    m_pTree->setUpdatesEnabled(true);
    m_pTree->viewport()->update();
}

QTreeWidgetItem* CDlgLeftTabProject::InsertItem(QTreeWidgetItem* parent, const QString& text, int image,
                                                int selectedImage, int kind, CData* object)
{
    auto* item = new QTreeWidgetItem(QStringList(text));
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selectedImage);
    item->setData(0, kOverlayRole, 0);
    CProjTreeCtrl::SetItemNode(item, m_pTree->AddNode(kind, object));
    if (parent)
        parent->addChild(item);
    else
        m_pTree->addTopLevelItem(item);
    SetItemImages(item);
    return item;
}

void CDlgLeftTabProject::AddModuleItems(CTable* table, QTreeWidgetItem* parent)
{
    if (!table || table->GetID().isEmpty())
        return;
    // By position; a child goes before those already listed with its position, so equal
    // positions come in reverse table order.
    std::vector<CHydroModBase*> sorted;
    for (CHydroModBase* child : ModuleChildren(table)) {
        const auto at = std::find_if(sorted.begin(), sorted.end(),
                                     [&](const CHydroModBase* listed) { return listed->GetPos() >= child->GetPos(); });
        sorted.insert(at, child);
    }
    for (CHydroModBase* hm : sorted) {
        if (hm == CircuitInPreparation())
            continue;
        const bool module = hm->IsaModule();
        QTreeWidgetItem* item = InsertItem(parent, hm->GetHMName(), module ? 6 : 25, module ? 7 : 26, KindModule, hm);
        if (hm->GetQ() <= 0.0)
            SetItemOverlay(item, OverlayIncomplete);
        if (module)
            AddModuleItems(hm, item);
    }
}

void CDlgLeftTabProject::UpdateModuleOverlays(QTreeWidgetItem* first)
{
    for (QTreeWidgetItem* item = first; item; item = NextSibling(item)) {
        if (m_pTree->GetNodeKind(item) == KindModule)
            if (CHydroModBase* hm = AsHydroMod(m_pTree->GetNodeObject(item))) {
                int state = 0;
                bool childDescribed = false;
                const std::vector<CHydroModBase*> children = ModuleChildren(hm);
                if (!children.empty()) {
                    for (CHydroModBase* child : children) {
                        const bool described = IsValveDescribed(child);
                        if (!child->IsaModule() && (!described || child->GetQ() <= 0.0))
                            state = OverlayIncomplete;
                        childDescribed = childDescribed || described;
                    }
                }
                if (state == 0)
                    state = hm->GetQ() <= 0.0 ? OverlayIncomplete : !IsValveDescribed(hm) ? OverlayInfo : 0;
                // A module none of whose circuits has a described valve is incomplete.
                if (hm->IsaModule() && !childDescribed)
                    state = OverlayIncomplete;
                SetItemOverlay(item, state);
            }
        if (item->childCount() > 0)
            UpdateModuleOverlays(item->child(0));
    }
}

// ---- Images ----------------------------------------------------------------------------------

int CDlgLeftTabProject::GetItemOverlay(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kOverlayRole).toInt() : 0;
}

void CDlgLeftTabProject::SetItemOverlay(QTreeWidgetItem* item, int overlay)
{
    if (!item)
        return;
    item->setData(0, kOverlayRole, overlay >= 1 && overlay <= 5 ? overlay : 0);
    SetItemImages(item);
}

void CDlgLeftTabProject::SetItemImages(QTreeWidgetItem* item)
{
    if (!m_pImageList || !item)
        return;
    const int normal = item->data(0, kImageRole).toInt();
    const int selected = item->data(0, kSelectedImageRole).toInt();
    const int overlay = GetItemOverlay(item);
    // Items share their few image combinations: each is drawn once.
    const int key = (normal * 64 + selected) * 8 + overlay;
    auto it = m_Icons.find(key);
    if (it == m_Icons.end()) {
        const auto image = [&](int index) {
            QPixmap pixmap = m_pImageList->GetIcon(index);
            if (overlay > 0 && !pixmap.isNull()) {
                // The overlay is drawn over the item's own image, as large as it.
                QPainter painter(&pixmap);
                painter.drawPixmap(0, 0, m_pImageList->GetIcon(kOverlayImages[overlay - 1]));
            }
            return pixmap;
        };
        QIcon icon;
        icon.addPixmap(image(normal), QIcon::Normal);
        icon.addPixmap(image(selected), QIcon::Selected);
        it = m_Icons.insert(key, icon);
    }
    item->setIcon(0, it.value());
}

// ---- Finding and selecting -------------------------------------------------------------------

QTreeWidgetItem* CDlgLeftTabProject::FindModuleItem(const CData* module, QTreeWidgetItem* first) const
{
    const auto* wanted = dynamic_cast<const CDS_HydroMod*>(module);
    if (!wanted)
        return nullptr;
    return FindDepthFirst(first, [&](const QTreeWidgetItem* item) {
        return dynamic_cast<const CDS_HydroMod*>(m_pTree->GetNodeObject(item)) == wanted;
    });
}

QTreeWidgetItem* CDlgLeftTabProject::FindItemByText(const QString& text, QTreeWidgetItem* first) const
{
    return FindDepthFirst(first, [&](const QTreeWidgetItem* item) { return item->text(0) == text; });
}

void CDlgLeftTabProject::SelectAndExpand(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (m_pTree->currentItem() == item)
        OnSelChanged(item);
    else
        m_pTree->setCurrentItem(item);
    item->setExpanded(true);
}

void CDlgLeftTabProject::RefreshTree(CHydroModBase* module, bool clearMarks, bool point)
{
    RebuildTree(QString(), false, clearMarks);
    QTreeWidgetItem* item = module ? FindModuleItem(module, GetProjectRoot()) : nullptr;
    if (!item)
        item = GetDefaultItem();
    if (point)
        SetItemOverlay(item, OverlayPointer);
    SelectAndExpand(item);
}

void CDlgLeftTabProject::RebuildTreeKeepSelection(bool clearMarks)
{
    RebuildTree(m_pCurrentItem ? m_pCurrentItem->text(0) : QString(), true, clearMarks);
}

void CDlgLeftTabProject::RebuildAndSelectUid(quint16 uid)
{
    RebuildTree(QString(), false, true);
    QTreeWidgetItem* item = nullptr;
    if (uid != 0 && m_pProject)
        item = FindModuleItem(dynamic_cast<CDS_HydroMod*>(m_pProject->FindHMByUid(uid, m_pProject->GetTable(QStringLiteral("PIPING_TAB")))),
                              GetProjectRoot());
    if (!item)
        item = FindItemByText(AppServices().LoadLocalizedString(kIdsNetworkRoot), GetProjectRoot());
    if (!item)
        item = GetProjectRoot();
    SelectAndExpand(item);
}

void CDlgLeftTabProject::SelectModule(CHydroModBase* module)
{
    if (!m_pNetworkRoot || m_pNetworkRoot->childCount() == 0)
        return;
    if (QTreeWidgetItem* item = FindModuleItem(module, m_pNetworkRoot->child(0)))
        SelectAndExpand(item);
}

void CDlgLeftTabProject::ShowModule(CHydroModBase* module, int overlay)
{
    QTreeWidgetItem* item = FindModuleItem(module, GetProjectRoot());
    if (!item)
        return;
    m_pTree->scrollToItem(item);
    if (overlay != 0)
        SetItemOverlay(item, overlay);
    else
        UpdateModuleOverlays(item);
}

bool CDlgLeftTabProject::SetSelectedModules(const QList<CHydroModBase*>& modules)
{
    QList<QTreeWidgetItem*> items;
    for (CHydroModBase* module : modules)
        if (QTreeWidgetItem* item = module ? FindModuleItem(module, GetProjectRoot()) : nullptr)
            items.append(item);
    if (items.isEmpty())
        return false;
    m_pCurrentItem = items.first();
    m_Selection = items;
    return true;
}

void CDlgLeftTabProject::OnSelChanged(QTreeWidgetItem* current)
{
    // The old tree's items are going while the tree is emptied.
    if (m_bRebuilding || !current)
        return;
    m_pCurrentItem = current;
    m_Selection = {current};
    ActivateItemView();
}

QWidget* CDlgLeftTabProject::ActivateItemView()
{
    if (!isVisible() || !m_pCurrentItem || m_bItemViewsHeld)
        return nullptr;
    m_iCurrentViewIndex = m_pTree->GetNodeKind(m_pCurrentItem);
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return nullptr;
    CData* object = m_pTree->GetNodeObject(m_pCurrentItem);
    // Kind 4 is shown as a module would be; the views that are there refresh first.
    const int kind = m_iCurrentViewIndex;
    const int viewIndex = kind == KindProject ? KindModule : kind;
    const bool needsObject = kind == KindProject || kind == KindModule || kind == KindDataList || kind == KindLoggedData;
    if (!needsObject || object)
        if (auto* view = dynamic_cast<IProjectItemView*>(frame->GetExistingRightView(viewIndex)))
            view->RefreshForProjectItem(kind, object);
    if (CMFCRibbonBarEx* ribbon = frame->GetRibbonBar())
        ribbon->ShowContextCategories(CMainFrame::kContextLoggedDataTools, kind == KindLoggedData);
    return frame->ActivateRightView(kind);
}

void CDlgLeftTabProject::OpenKordelWizard()
{
    // The frame's command notes the item's module, runs the wizard and selects it again.
    if (CMainFrame* frame = GetMainFrame())
        frame->RunCommand(kKordelWizardCommand);
}

void CDlgLeftTabProject::OnModuleChanged(CHydroModBase* module) { RefreshTree(module, true, false); }

// ---- Messages ----------------------------------------------------------------------------------

bool CDlgLeftTabProject::event(QEvent* e)
{
    if (CWindowMessage* message = AsWindowMessage(e); message && OnMessage(message)) {
        message->Result = 0;
        return true;
    }
    return CDlgLeftTabBase::event(e);
}

bool CDlgLeftTabProject::OnMessage(CWindowMessage* message)
{
    switch (message->Message()) {
    case WM_USER_UNITCHANGE:
        ActivateItemView();
        return true;
    case WM_USER_WATERCHANGE:
        // The project's fluid alone.
        if (message->WParam() == 1)
            Recompute();
        return true;
    case WM_USER_NEWDOCUMENT:
        OnNewProject();
        return true;
    case WM_USER_TECHPARCHANGE:
    case WM_USER_PROJTAB_RECOMPUTE:
        Recompute();
        return true;
    case WM_USER_PROJECTREFCHANGE:
        if (m_pCurrentItem)
            RebuildTree(m_pCurrentItem->text(0), true, true);
        else
            RebuildTreeKeepSelection(true);
        return true;
    case WM_USER_PROJTAB_REFRESH:
        OnRefreshMessage(message, 0);
        return true;
    case WM_USER_PROJTAB_REFRESH_ERROR:
        OnRefreshMessage(message, OverlayError);
        return true;
    case WM_USER_PROJTAB_REFRESH_POINT:
        OnRefreshMessage(message, OverlayPointer);
        return true;
    default:
        return false;
    }
}

bool CDlgLeftTabProject::ModuleOfMessage(const CWindowMessage* message, CHydroModBase*& module) const
{
    module = nullptr;
    CKelDatastruct* project = ProjectDatabase();
    if (const auto* ID = static_cast<const QString*>(message->Payload().get())) {
        module = project ? AsHydroMod(project->Get(*ID).MP) : nullptr;
        return module != nullptr;
    }
    const quint16 uid = quint16(message->LParam());
    if (message->LParam() == 0)
        return true;
    if (!project || qintptr(uid) != message->LParam())
        return false;
    module = project->FindHMByUid(uid, project->GetTable(QStringLiteral("PIPING_TAB")));
    if (!module)
        module = project->FindHMByUid(uid, project->GetTable(QStringLiteral("SELHUB_TAB")));
    return module != nullptr;
}

void CDlgLeftTabProject::OnRefreshMessage(const CWindowMessage* message, int overlay)
{
    CHydroModBase* module = nullptr;
    // A module that went away since the message was sent: nothing to show.
    if (!ModuleOfMessage(message, module))
        return;
    const bool clearMarks = message->WParam() != 0;
    if (module) {
        RefreshTree(module, clearMarks, false);
        if (overlay == OverlayError || overlay == OverlayPointer)
            SetItemOverlay(FindModuleItem(module, GetProjectRoot()), overlay);
        return;
    }
    if (overlay == OverlayError)
        m_pCurrentItem = nullptr;
    RebuildTreeKeepSelection(clearMarks);
}

bool CDlgLeftTabProject::ComputeIfCalculating()
{
    const CMainFrame* frame = GetMainFrame();
    CKelDatastruct* project = ProjectDatabase();
    if (!frame || !project || !frame->IsHMCalcMode())
        return false;
    const CDS_ProjectParams* params = project->GetpPrjParams();
    if (params && params->IsFreezeHMCalc())
        return false;
    return project->ComputeAllInstallation();
}

bool CDlgLeftTabProject::IsInBranch(const CData* object, const CTable* table)
{
    // Each step must still be listed by its owner: a module taken out of its table is not there.
    for (const CData* below = object; below;) {
        CTable* owner = below->GetOwnerTable();
        if (!owner || owner->Get(below->GetID()) != below)
            return false;
        if (owner == table)
            return true;
        below = owner;
    }
    return false;
}

void CDlgLeftTabProject::Recompute()
{
    CWaitCursor wait;
    if (ComputeIfCalculating())
        ActivateItemView();
}

void CDlgLeftTabProject::OnNewProject()
{
    m_pKelDB = GetpKELDB();
    m_pProject = ProjectDatabase();
    CKelDatastruct* project = m_pProject;
    if (project) {
        project->ClearClipboard();
        // An older project converted on opening keeps its mark: it has to be saved.
        if (!project->IsOldHMCalcProject())
            project->ClearUnsaved();
    }
    RebuildTree(QString(), true, true);
    CMainFrame* frame = GetMainFrame();
    if (frame && project && (project->HasPartiallyDefinedValve(nullptr) || project->HasHydroModWithFlag(nullptr, false) == 0))
        frame->SetHMCalcModeFlag(false);
}

// ---- Keys and size -------------------------------------------------------------------------------

IHMCalcMarks* CDlgLeftTabProject::GetHMCalcMarks() const
{
    CMainFrame* frame = GetMainFrame();
    return frame ? dynamic_cast<IHMCalcMarks*>(frame->GetExistingRightView(KindModule)) : nullptr;
}

IHMCalcMarks* CDlgLeftTabProject::FindMadeHMCalcMarks() const
{
    CMainFrame* frame = GetMainFrame();
    return frame ? dynamic_cast<IHMCalcMarks*>(frame->FindMadeRightView(KindModule)) : nullptr;
}

void CDlgLeftTabProject::OnEscape()
{
    if (!isVisible())
        return;
    IHMCalcMarks* marks = GetHMCalcMarks();
    if (!marks || marks->GetCutCopyMode() != 0 || !marks->HasMarkedModules())
        return;
    marks->ClearSheetMarks();
    if (m_pProject)
        m_pProject->ClearClipboard();
    marks->SetCutCopyMode(-1);
    ActivateItemView();
}

bool CDlgLeftTabProject::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_pTree && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        OnEscape();
    return CDlgLeftTabBase::eventFilter(watched, e);
}

void CDlgLeftTabProject::keyPressEvent(QKeyEvent* e)
{
    // Enter and Escape never close the tab; Escape cancels a pending cut.
    switch (e->key()) {
    case Qt::Key_Escape:
        OnEscape();
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        return;
    default:
        CDlgLeftTabBase::keyPressEvent(e);
    }
}

void CDlgLeftTabProject::resizeEvent(QResizeEvent* e)
{
    CDlgLeftTabBase::resizeEvent(e);
    PlaceTree();
}

void CDlgLeftTabProject::PlaceTree()
{
    if (!m_pTree)
        return;
    m_pTree->setGeometry(GetPageAboveLogo());
    m_pTree->show();
}
