/*
 * Carries a network from project to instrument in three stages that share state. OnActivated reads
 * the instrument's plant list into m_MetaData and fills the project tree; ticks and boxes then
 * write status bits into the project's own modules; OnPreview exports the project into m_DataFile,
 * and OnNext uploads that same database. What goes out is therefore the last preview, not the
 * current ticks, so a handler that changes a tick or box must call RemovePreview. m_bBusy blocks
 * re-entry while a transfer runs, and the wizard's m_bAutoCheck is switched off around the panel's
 * own traffic.
 */
#include "instruments/vantrix/dlgpanelvantrixupload.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/files.h"
#include "core/letters.h"
#include "core/table.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/waitcursor.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "project/tablehm.h"
#include "ui/extedit.h"
#include "ui/hmtreelistctrl.h"
#include "ui/imagelist.h"
#include "instruments/exchange/dshydromodx.h"
#include "instruments/exchange/plantx.h"
#include "wizards/frame/wizardmanager.h"
#include "instruments/vantrix/dlgpanelvantrixstart.h"
#include "instruments/vantrix/dlgwizvantrix.h"
#include "instruments/vantrix/link/instrumentcommands.h"
#include "instruments/vantrix/link/instrumentfolders.h"
#include "instruments/vantrix/vantrixmessages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {
// Item images come in pairs: SetItem gets this number and the next one together, so the kinds are
// spaced two apart.
constexpr int kRootImage = 0;
constexpr int kModuleImage = 2;
constexpr int kCircuitImage = 4;
// Overlay numbers count from 1 into the list given to SetOverlayImages, which starts at image 10.
// Overlay 2 is thus image 11, overlay 3 image 12 and overlay 5 image 14.
constexpr int kOverlayNoScheme = 2;
constexpr int kOverlayNoValve = 3;
constexpr int kOverlayWithoutChildren = 5;
const QColor kBoxedTextColor(192, 192, 192);

// The children of the table of a kind, in order of their position.
template <typename T>
std::vector<T*> ByPos(const CTable* table)
{
    std::vector<T*> out;
    if (!table)
        return out;
    const CDataIndex& index = table->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        // Children of another type are skipped, so a mixed table is fine and a null table gives an
        // empty list.
        if (auto* c = dynamic_cast<T*>(index.At(i)))
            out.push_back(c);
    }
    // The sort is stable: children with the same position keep their order in the index, so a tree
    // does not reshuffle between fills.
    std::stable_sort(out.begin(), out.end(), [](const T* a, const T* b) { return a->GetPos() < b->GetPos(); });
    return out;
}

// The plants of the instrument's list in its order.
std::vector<CDS_PlantX*> Plants(const CKelMetaData& meta)
{
    std::vector<CDS_PlantX*> out;
    const CTable* root = meta.GetpRootTable();
    // Metadata without a root table gives an empty list, which SettleClash takes as no clash.
    for (int i = 0; root && i < root->GetChildren().GetCount(); ++i) {
        if (auto* p = dynamic_cast<CDS_PlantX*>(root->GetChildren().At(i)))
            out.push_back(p);
    }
    return out;
}

// Looks the scheme up in the catalogue. An identifier that leads nowhere, or to an entry of
// another type, counts as no scheme. The answer decides whether a module can be ticked and whether
// it gets a box icon.
bool HasCircuitScheme(const CDS_HydroMod& m)
{
    return dynamic_cast<const CDB_CircuitScheme*>(FollowRef(m.GetSchemeID(), GetCatalogueDatabase()).MP) != nullptr;
}

// The instrument can adjust a primary balancing valve or a presettable control valve of a
// catalogue product, or a valve given by its Kv.
bool HasAdjustableValve(const CDS_HydroMod& m)
{
    // A Kv description is enough by itself; the two valve cases below need a reference that
    // resolves to a product, and the control valve must be presettable as well.
    if (m.GetVDescrType() == CDS_HydroMod::edt_KvCv)
        return true;
    if (const auto* bv = m.GetpBv(); bv && bv->GetIDPtr().MP)
        return true;
    const auto* cv = m.GetpCV();
    return cv && cv->IsPresettable() && cv->GetCvIDPtr().MP;
}

// Gives null when the item's parameter is not a module, as with the root item, which holds the
// piping table. Callers have to test the result.
CDS_HydroMod* ModuleOf(const QTreeWidgetItem* item)
{
    return dynamic_cast<CDS_HydroMod*>(CHMTreeListCtrl::GetItemParameter(item));
}

// Changes one bit and leaves the others alone: status 0x0D with bit 0x04 switched off becomes
// 0x09. The cast is needed because the bit operators work in int. A null module is ignored.
void SetStatusBit(CDS_HydroMod* m, quint8 bit, bool on)
{
    if (m)
        m->SetModuleStatus(on ? quint8(m->GetModuleStatus() | bit) : quint8(m->GetModuleStatus() & ~bit));
}

// Cuts one wide picture into 16 by 16 icons. An icon's place in the returned list is the image
// number the trees use, so the order inside the picture matters.
QList<QIcon> Strip(int picture)
{
    CImageList list;
    list.Create(16, 16, CImageList::ILC_COLOR32 | CImageList::ILC_MASK, 0, 4);
    list.Add(ProgramPicture(picture).toImage());
    QList<QIcon> icons;
    for (int i = 0; i < list.GetImageCount(); ++i)
        icons << QIcon(QPixmap::fromImage(list.GetImage(i)));
    return icons;
}
} // namespace

CDlgPanelVantrixUpload::CDlgPanelVantrixUpload(CDlgWizVantrix* wizard)
    : CDlgWizard(IDD)
    , m_pWizard(wizard)
{
    m_DataFile.SetVersion(QStringLiteral("4030"));
    m_MetaData.SetVersion(QStringLiteral("4002"));
}

CDlgPanelVantrixUpload::~CDlgPanelVantrixUpload() = default;

// Example: t = 1700000000 is 14 November 2023, 22:13:20 UTC, and gives "231114-221320.vtr". UTC
// keeps names in time order across a change to or from summer time. Two calls within the same
// second give the same name.
QString CDlgPanelVantrixUpload::ExchangeFileName(qint64 t)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
    const QDate d = utc.date();
    const QTime h = utc.time();
    return QString::asprintf("%02d%02d%02d-%02d%02d%02d.vtr", (d.year() - 2000) % 100, d.month(), d.day(), h.hour(), h.minute(), h.second());
}

// Lays out five grid rows: title band, version, tree captions, trees, hint. Row 3 takes the spare
// height, and the outer columns share the spare width with the preview button between them.
void CDlgPanelVantrixUpload::BuildControls()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(7, 0, 7, 7);
    auto* band = MakeVantrixTitleBand(this, IDC_TITLEBAND);
    grid->addWidget(band, 0, 0, 1, 3);

    const auto label = [this](int id) {
        auto* l = new QLabel(this);
        l->setProperty("controlId", id);
        l->setWordWrap(id != IDC_VERSIONLABEL && id != IDC_VERSION);
        return l;
    };
    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(label(IDC_VERSIONLABEL));
    m_pVersion = label(IDC_VERSION);
    versionRow->addWidget(m_pVersion, 1);
    grid->addLayout(versionRow, 1, 0, 1, 3);
    grid->addWidget(label(IDC_PROJECTLABEL), 2, 0);
    grid->addWidget(label(IDC_PREVIEWLABEL), 2, 2);

    const QList<QIcon> images = Strip(kItemImages);
    // Builds one framed tree in row 3. Both trees share the same icons and overlays; what differs,
    // such as the box column and the state images, is set after the call.
    const auto tree = [&](int frameId, int treeId, int column) {
        auto* frame = new QFrame(this);
        frame->setProperty("controlId", frameId);
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* t = new CHMTreeListCtrl(frame);
        t->setProperty("controlId", treeId);
        t->setDragEnabled(false);
        t->setAcceptDrops(false);
        t->setHeaderHidden(true);
        t->SetImageList(images);
        t->SetOverlayImages({10, 11, 12, 13, 14});
        layout->addWidget(t);
        grid->addWidget(frame, 3, column);
        return t;
    };
    m_pProjectTree = tree(IDC_PROJECTFRAME, IDC_PROJECTTREE, 0);
    m_pProjectTree->setColumnCount(2);
    m_pProjectTree->SetStateImageList(Strip(kStateImages));
    // A tree header stretches its last section by default, which would override the fixed 24
    // pixels of the box column. With that off, column 0 takes the remaining width.
    m_pProjectTree->header()->setStretchLastSection(false);
    m_pProjectTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_pProjectTree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_pProjectTree->header()->resizeSection(1, 24);
    m_pPreviewTree = tree(IDC_PREVIEWFRAME, IDC_PREVIEWTREE, 2);
    m_pPreviewTree->setColumnCount(1);

    m_pPreview = new QPushButton(this);
    m_pPreview->setProperty("controlId", int(IDC_PREVIEW));
    m_pPreview->setIcon(QIcon(ProgramPicture(kPreviewPicture)));
    m_pPreview->setIconSize(QSize(32, 32));
    m_pPreview->setToolTip(VantrixText(23248));
    m_pPreview->setAccessibleName(VantrixText(23248));
    grid->addWidget(m_pPreview, 3, 1, Qt::AlignVCenter);
    grid->addWidget(label(IDC_BOXHINT), 4, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    connect(m_pProjectTree, &CHMTreeListCtrl::StateImageChanged, this, &CDlgPanelVantrixUpload::OnTickChanged);
    connect(m_pProjectTree, &CHMTreeListCtrl::ItemClicked, this, &CDlgPanelVantrixUpload::OnClickProjectTree);
    connect(m_pPreview, &QPushButton::clicked, this, [this] { OnPreview(); });
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kTimerMs);
    // Copies the handheld's version from the wizard once a second and touches the label just when
    // the text differs. OnActivated empties the label, so the version appears with the first timer
    // tick after the plant list has been read.
    connect(m_pTimer, &QTimer::timeout, this, [this] {
        const QString version = m_pWizard->m_arVersions[CDlgWizVantrix::kHandheld];
        if (m_pVersion->text() != version)
            m_pVersion->setText(version);
    });
}

bool CDlgPanelVantrixUpload::OnInitDialog()
{
    // The controls are made in code, so they must exist before the text calls below look them up
    // by id.
    BuildControls();
    CDlgWizard::OnInitDialog();
    SetDlgItemTextById(IDC_INFO, 23231);
    SetDlgItemTextById(IDC_VERSIONLABEL, 23215);
    GetDlgItem(IDC_PROJECTLABEL)->setProperty("text", VantrixText(23245));
    GetDlgItem(IDC_PREVIEWLABEL)->setProperty("text", VantrixText(23246));
    GetDlgItem(IDC_BOXHINT)->setProperty("text", VantrixText(23247));
    return true;
}

void CDlgPanelVantrixUpload::GetMinMaxInfo(QSize& minimum, QSize& maximum)
{
    // Sets no limits of its own: a zero minimum, and as maximum the invalid size that a default
    // QSize holds.
    minimum = QSize(0, 0);
    maximum = QSize();
}

bool CDlgPanelVantrixUpload::OnActivated()
{
    CDlgWizard::OnActivated();
    m_pWizard->GetStartPanel()->ShowDlgItemText(CDlgPanelVantrixStart::IDC_UPLOADSTATUS, QString());
    m_strPlantName.clear();
    CKelDatastruct* project = VantrixProject();
    // Must be set before FillProjectTree, because AddProjectModules draws new module numbers from
    // it.
    m_pProjectParams = project ? dynamic_cast<CDS_ProjectParams*>(project->Get(QStringLiteral("GENERAL_PARAMS")).MP) : nullptr;
    m_pPreviewTree->clear();
    FillProjectTree();
    if (CWizardManager* frame = GetWizardManager())
        frame->ShowButtons(WIZ_NEXT | WIZ_BACK, false);
    m_pVersion->clear();
    // Emptied before the fetch, so that offline or after a failed fetch no list from an earlier
    // activation is left to cause clash questions.
    m_MetaData.Init();
    bool fetched = false;
    {
        CWaitCursor wait;
        // Waiting and reading can let user events through. The flag makes the handlers of this
        // panel refuse them until the list is in.
        m_bBusy = true;
        m_pWizard->m_bAutoCheck = false;
        m_pWizard->Wait(200);
        // Offline the instrument is not asked at all, and the timer is not started below.
        fetched = !m_pWizard->m_bOffline && m_pWizard->ReadMetaFile();
        m_pWizard->m_bAutoCheck = true;
        m_bBusy = false;
        if (fetched) {
            m_MetaData.Init();
            const QString path = QDir(GetInstrumentMaintenanceFolder()).filePath(QStringLiteral("MetaFile.kmd"));
            QFile file(path);
            CBinIStream in(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            if (m_MetaData.Read(in))
                m_pTimer->start();
            else
                m_MetaData.Init(); // no plants known: no clash question
        }
    }
    m_pPreviewTree->setFocus();
    return true;
}

int CDlgPanelVantrixUpload::OnCancelPanel()
{
    // The panel's own flag is tested first, so the wizard is asked to defer the end just when this
    // panel is idle. A refusal leaves the timer running.
    if (m_bBusy || m_pWizard->DeferEndWhileBusy())
        return 0;
    m_pTimer->stop();
    return CDlgWizard::OnCancelPanel();
}

// This button is labelled "Cancel": it leads back to the start panel and does not end the wizard.
int CDlgPanelVantrixUpload::OnFinish()
{
    if (m_bBusy)
        return 0;
    m_pTimer->stop();
    m_pWizard->GoToPanel(CDlgWizVantrix::kStartPanel);
    return 0;
}

void CDlgPanelVantrixUpload::FillProjectTree()
{
    // A fresh tree has no ticks, so there is nothing to preview yet; OnTickChanged enables the
    // button again. Without a piping table or project reference the tree stays empty.
    m_pPreview->setEnabled(false);
    m_pProjectTree->clear();
    CKelDatastruct* project = VantrixProject();
    CTable* piping = project ? project->GetPipingTable() : nullptr;
    const auto* ref = project ? dynamic_cast<const CDB_MultiString*>(project->Get(QStringLiteral("PROJECT_REF")).MP) : nullptr;
    if (!piping || !ref)
        return;
    auto* root = new QTreeWidgetItem(m_pProjectTree);
    m_pProjectTree->SetItem(root, ref->GetString(0), kRootImage, kRootImage + 1, piping);
    // With this state OnTickChanged refuses the root, so ticking starts at the modules below it.
    m_pProjectTree->SetStateImage(root, kNoBox);
    CHMTreeListCtrl::ClearItemFlags(root);
    AddProjectModules(root, piping);
    root->setExpanded(true);
}

void CDlgPanelVantrixUpload::AddProjectModules(QTreeWidgetItem* item, CTable* parent)
{
    for (CDS_HydroMod* m : ByPos<CDS_HydroMod>(parent)) {
        // Clears the marks of an earlier visit. The status lives in the project's module and would
        // otherwise still reach the export while the new tree shows nothing ticked.
        m->SetModuleStatus(0);
        // Zero means that no number has been given yet. The new one is kept in the project, hence
        // the modified mark; without project parameters the module stays at 0.
        if (m->GetUid() == 0 && m_pProjectParams) {
            m->SetUid(m_pProjectParams->TakeNextModuleUid());
            if (CDataBase* db = m->GetDB())
                db->Modified();
        }
        auto* child = new QTreeWidgetItem(item);
        const bool scheme = HasCircuitScheme(*m);
        CHMTreeListCtrl::ClearItemFlags(child);
        if (m->IsaModule()) {
            m_pProjectTree->SetItem(child, m->GetHMName(), kModuleImage, kModuleImage + 1, m);
            if (scheme) {
                m_pProjectTree->SetColumnImage(child, 1, kBoxOpen);
                // The missing valve is just shown as an overlay; the module can be ticked all the
                // same.
                if (!HasAdjustableValve(*m))
                    m_pProjectTree->SetItemOverlay(child, kOverlayNoValve);
                m_pProjectTree->SetStateImage(child, kUnticked);
            } else {
                m_pProjectTree->SetItemOverlay(child, kOverlayNoScheme);
                m_pProjectTree->SetStateImage(child, kNotTickable);
            }
            // Runs for a module without a scheme too, so modules further down can still be ticked.
            // Circuits, in the branch below, are not descended into.
            AddProjectModules(child, m);
            child->setExpanded(true);
        } else {
            m_pProjectTree->SetItem(child, m->GetHMName(), kCircuitImage, kCircuitImage + 1, m);
            m_pProjectTree->SetStateImage(child, kNoBox);
            if (!scheme)
                m_pProjectTree->SetItemOverlay(child, kOverlayNoScheme);
        }
    }
}

// Clears what is shown and hides Upload, but leaves m_DataFile as it is; the next OnPreview builds
// it anew.
void CDlgPanelVantrixUpload::RemovePreview()
{
    m_pPreviewTree->clear();
    if (CWizardManager* frame = GetWizardManager())
        frame->ShowButtons(WIZ_NEXT, false);
}

// The tree has already switched the image when this runs, so refusing means putting oldState back.
void CDlgPanelVantrixUpload::OnTickChanged(QTreeWidgetItem* item, int oldState)
{
    if (m_bBusy) {
        m_pProjectTree->SetStateImage(item, oldState);
        return;
    }
    RemovePreview();
    const int state = CHMTreeListCtrl::GetStateImage(item);
    const bool ticked = state == kTicked;
    CDS_HydroMod* m = ModuleOf(item);
    // Judged by the old state, which shuts out images 2, 3 and 7. A child at 3, ticked through its
    // parent, cannot be unticked by itself; the parent has to be unticked.
    const bool tickable = oldState == kUnticked || oldState == kTicked;
    // Unticking is accepted without a further test, while ticking a module needs a circuit scheme.
    if (tickable && (!ticked || !m || HasCircuitScheme(*m))) {
        CHMTreeListCtrl::SetItemFlag(item, kFlagTicked, ticked);
        SetStatusBit(m, kStatusTicked, ticked);
        PropagateTick(item, ticked);
        m_pPreview->setEnabled(HasTickedItem());
    } else {
        m_pProjectTree->SetStateImage(item, oldState); // refused
    }
}

void CDlgPanelVantrixUpload::PropagateTick(QTreeWidgetItem* item, bool ticked)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* k = item->child(i);
        CDS_HydroMod* m = ModuleOf(k);
        // A circuit follows its parent. A module without a scheme gets false and passes that on:
        // if A is ticked, B below it has no scheme and C lies below B, then C ends up unticked.
        const bool v = ticked && (!m || !m->IsaModule() || HasCircuitScheme(*m));
        const int state = CHMTreeListCtrl::GetStateImage(k);
        // A module without a scheme stays not tickable, whatever its parent does.
        const bool tickable = !m || !m->IsaModule() || HasCircuitScheme(*m);
        // The range 0 to 3 leaves out circuits, whose image is 7, though their flag and status bit
        // still change below. Image 2 lies inside the range, which is why tickable is tested as
        // well.
        if (state >= kUnticked && state <= kTickedByParent && tickable)
            m_pProjectTree->SetStateImage(k, v ? kTickedByParent : kUnticked);
        CHMTreeListCtrl::SetItemFlag(k, kFlagTicked, v);
        SetStatusBit(m, kStatusTicked, v);
        if (k->childCount())
            PropagateTick(k, v);
    }
}

bool CDlgPanelVantrixUpload::HasTickedItem() const
{
    for (QTreeWidgetItemIterator it(m_pProjectTree); *it; ++it) {
        // Reads the flag, not the image, because PropagateBox also shows kTickedByParent on
        // modules that are not ticked. The root has no parent and is skipped.
        if ((*it)->parent() && CHMTreeListCtrl::GetItemFlag(*it, kFlagTicked))
            return true;
    }
    return false;
}

void CDlgPanelVantrixUpload::OnClickProjectTree(QTreeWidgetItem* item, int hitCode)
{
    if (m_bBusy || hitCode != CHMTreeListCtrl::kHitColumnIcon)
        return;
    const int icon = CHMTreeListCtrl::GetColumnImage(item, 1);
    // Circuits and modules without a scheme were given no box icon, so clicks on them end here.
    if (icon != kBoxOpen && icon != kBoxClosed)
        return;
    RemovePreview();
    // This is the new state: clicking an open box closes it. The clicked item gets the boxed mark,
    // its descendants the inside-a-box mark, and the tick flags are left alone.
    const bool boxed = icon == kBoxOpen;
    m_pProjectTree->SetColumnImage(item, 1, boxed ? kBoxClosed : kBoxOpen);
    CHMTreeListCtrl::SetItemFlag(item, kFlagBoxed, boxed);
    SetStatusBit(ModuleOf(item), kStatusBoxed, boxed);
    PropagateBox(item, boxed);
}

void CDlgPanelVantrixUpload::PropagateBox(QTreeWidgetItem* item, bool boxed)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* k = item->child(i);
        CHMTreeListCtrl::SetItemTextColor(k, boxed ? kBoxedTextColor : QColor());
        CHMTreeListCtrl::SetItemFlag(k, kFlagInBoxed, boxed);
        CDS_HydroMod* m = ModuleOf(k);
        if (m && m->IsaModule()) {
            // A module without a scheme stays not tickable and has no box to show.
            const bool scheme = HasCircuitScheme(*m);
            if (boxed) {
                m_pProjectTree->SetStateImage(k, kTickedByParent);
            } else {
                // Boxing left the tick flags untouched, so the image can be worked out again.
                // Ticked under an unticked parent gives 1, ticked under a ticked parent gives 3,
                // and not ticked gives 0.
                const bool own = CHMTreeListCtrl::GetItemFlag(k, kFlagTicked) && !CHMTreeListCtrl::GetItemFlag(item, kFlagTicked);
                m_pProjectTree->SetStateImage(k, !scheme ? kNotTickable : own ? kTicked : CHMTreeListCtrl::GetItemFlag(k, kFlagTicked) ? kTickedByParent : kUnticked);
            }
            if (scheme)
                m_pProjectTree->SetColumnImage(k, 1, boxed ? kBoxClosed : kBoxOpen);
        }
        SetStatusBit(m, kStatusInBoxed, boxed);
        if (k->childCount())
            PropagateBox(k, boxed);
    }
}

void CDlgPanelVantrixUpload::OnPreview()
{
    if (m_bBusy)
        return;
    CKelDatastruct* project = VantrixProject();
    // Starts from an empty database each time, so nothing of an earlier preview is sent along. The
    // export then picks modules by the status bits the tree has set.
    m_DataFile.InitDatabase();
    m_DataFile.CreateTables();
    if (project)
        project->ExportToInstrumentDB(&m_DataFile);
    FillPreviewTree();
    if (CWizardManager* frame = GetWizardManager())
        frame->ShowButtons(WIZ_NEXT, true);
}

void CDlgPanelVantrixUpload::FillPreviewTree()
{
    m_pPreviewTree->clear();
    // Reads the exported database back instead of the project, so the tree shows what the upload
    // will contain.
    auto* piping = dynamic_cast<CTable*>(m_DataFile.Get(QStringLiteral("PIPING_TAB")).MP);
    const auto* plant = dynamic_cast<const CDS_PlantX*>(m_DataFile.Get(QStringLiteral("PLANT_INFO")).MP);
    if (!piping || !plant)
        return;
    auto* root = new QTreeWidgetItem(m_pPreviewTree);
    m_pPreviewTree->SetItem(root, plant->GetString(0), kRootImage, kRootImage + 1, piping);
    AddPreviewModules(root, piping);
    root->setExpanded(true);
}

void CDlgPanelVantrixUpload::AddPreviewModules(QTreeWidgetItem* item, CTable* parent)
{
    for (CDS_HydroModX* x : ByPos<CDS_HydroModX>(parent)) {
        auto* child = new QTreeWidgetItem(item);
        if (x->IsModule()) {
            m_pPreviewTree->SetItem(child, x->GetHMName(), kModuleImage, kModuleImage + 1, x);
            // Marks a module whose child circuits the export left out, so that the missing branch
            // does not look like a mistake.
            if (x->m_ucExportFlags & CDS_HydroModX::eChildrenNotExported)
                m_pPreviewTree->SetItemOverlay(child, kOverlayWithoutChildren);
            AddPreviewModules(child, x);
            child->setExpanded(true);
        } else {
            m_pPreviewTree->SetItem(child, x->GetHMName(), kCircuitImage, kCircuitImage + 1, x);
        }
    }
}

// Uploads the last preview and returns to the start panel whether or not that worked; a summary is
// left there just after a success. The busy flag covers the questions as well as the transfer.
int CDlgPanelVantrixUpload::OnNext()
{
    if (m_bBusy)
        return 0; // a second Upload while the first runs
    m_bBusy = true;
    m_pTimer->stop();
    m_pWizard->m_bAutoCheck = false; // the poll keeps away from the questions too
    const bool sent = UploadPlant();
    m_bBusy = false;
    if (sent) {
        PlantStats stats;
        // Counted from the exported database, so the figures describe what was sent and not the
        // whole project.
        if (auto* piping = dynamic_cast<CDS_HMXTable*>(m_DataFile.Get(QStringLiteral("PIPING_TAB")).MP))
            piping->ComputePlantStats(*piping, stats);
        const QString summary = VantrixText(23265) + QLatin1Char('\n') + VantrixText(23266).arg(m_strPlantName) + QLatin1Char('\n')
            + VantrixText(23267).arg(QString::number(stats.usModules), QString::number(stats.usMeasuredCircuits));
        m_pWizard->GetStartPanel()->ShowDlgItemText(CDlgPanelVantrixStart::IDC_UPLOADSTATUS, summary);
    }
    m_pWizard->m_bAutoCheck = true;
    m_pWizard->GoToPanel(CDlgWizVantrix::kStartPanel);
    return 0;
}

bool CDlgPanelVantrixUpload::SettleClash(CDS_PlantX& plant)
{
    CDS_PlantX* clash = nullptr;
    for (CDS_PlantX* q : Plants(m_MetaData)) {
        // String 2 is the project identifier and string 0 the name. The first plant in list order
        // that shares either of them decides which question is asked.
        if (q->GetString(2) == plant.GetString(2) || q->GetString(0) == plant.GetString(0)) {
            clash = q;
            break;
        }
    }
    if (!clash)
        return true;
    const bool sameID = clash->GetString(2) == plant.GetString(2);
    const bool sameName = clash->GetString(0) == plant.GetString(0);
    CKelDatastruct* project = VantrixProject();
    // The same plant is being sent again: after consent its old file is removed from the
    // instrument, with a backup, before the new one is written.
    if (sameID && sameName) {
        if (VantrixMessage(23249, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return false;
        m_pWizard->m_bAutoCheck = false;
        m_pWizard->DeleteFileWithBackup(clash->GetFileName());
        return true;
    }
    if (sameID) {
        if (VantrixMessage(23365, MB_OKCANCEL | MB_ICONWARNING, clash->GetString(0)) != IDOK)
            return false;
        // The file carries the new identifier as well: the instrument must not hold this plant
        // under the other project's identifier.
        const QString id = MakeTimeStampID();
        // The new identifier goes to three places that must agree: the project, the database to be
        // sent and its plant entry.
        if (project) {
            project->SetUniqueID(id);
            project->Modified();
        }
        m_DataFile.SetUniqueID(id);
        plant.SetString(2, id);
        return true;
    }
    const QString base = plant.GetString(0);
    const std::vector<CDS_PlantX*> plants = Plants(m_MetaData);
    QString renamed;
    // Tries "House-1", then "House-2" and so on until no plant on the instrument has that name.
    // The list is finite, so the loop ends.
    for (int k = 1; renamed.isEmpty(); ++k) {
        const QString candidate = QStringLiteral("%1-%2").arg(base).arg(k);
        if (std::none_of(plants.begin(), plants.end(), [&](const CDS_PlantX* p) { return p->GetString(0) == candidate; }))
            renamed = candidate;
    }
    if (VantrixMessage(23250, MB_OKCANCEL | MB_ICONWARNING, base, renamed) != IDOK)
        return false;
    plant.SetString(0, renamed);
    auto* ref = project ? dynamic_cast<CDB_MultiString*>(project->Get(QStringLiteral("PROJECT_REF")).MP) : nullptr;
    // The project takes over the new name too, so that it matches the plant on the instrument.
    if (ref && ref->GetString(0) != renamed) {
        ref->SetString(0, renamed);
        project->Modified();
    }
    return true;
}

bool CDlgPanelVantrixUpload::WriteExchangeFile(CDS_PlantX& plant, qint64 t)
{
    const QString folder = GetInstrumentDataFolder();
    const QString name = ExchangeFileName(t);
    m_strFilePath = QDir(folder).filePath(name);
    // Keeps the low 32 bits of the same time that names the file. From 2147483648 seconds, in
    // January 2038, the stored value turns negative: that second becomes -2147483648. This and the
    // file name must be set before Write, which puts them into the file.
    plant.m_iPlantParam = qint32(quint32(t & 0xFFFFFFFF));
    plant.SetFileName(name);
    m_DataFile.Modified();
    CBinOStream out;
    QSaveFile file(m_strFilePath);
    // The chain stops at the first failure, and a short write counts as one. QSaveFile writes to a
    // temporary file and puts it in place with commit, so a failure leaves no half-written
    // exchange file.
    const bool ok = !folder.isEmpty() && m_DataFile.Write(out) && file.open(QIODevice::WriteOnly)
        && file.write(out.Data()) == out.Size() && file.commit();
    if (!ok) {
        file.cancelWriting();
        VantrixMessage(26752, MB_OK | MB_ICONERROR, m_strFilePath);
    }
    return ok;
}

bool CDlgPanelVantrixUpload::UploadPlant()
{
    auto* plant = dynamic_cast<CDS_PlantX*>(m_DataFile.Get(QStringLiteral("PLANT_INFO")).MP);
    if (!plant || !SettleClash(*plant))
        return false;
    // Read after SettleClash, which may have renamed the plant; the messages and the summary use
    // the final name.
    m_strPlantName = plant->GetString(0);
    const qint64 t = QDateTime::currentSecsSinceEpoch();
    if (!WriteExchangeFile(*plant, t))
        return false;
    // Offline the file stays in the data folder without a CRC trailer, since that is added further
    // down. This counts as success, so OnNext shows its summary.
    if (m_pWizard->m_bOffline) {
        VantrixMessage(26751, MB_OK, QDir::toNativeSeparators(QFileInfo(m_strFilePath).absolutePath()));
        return true;
    }
    m_pWizard->m_bAutoCheck = false;
    // The trailer call has to report 2, or PutFile is not tried.
    const bool sent = AppendCrc16Trailer(m_strFilePath) == 2 && m_pWizard->PutFile(m_strFilePath, true, true);
    m_pWizard->m_bAutoCheck = true;
    // The local copy goes whether or not the transfer worked; m_strFilePath still holds its path.
    ForceDeleteFile(m_strFilePath);
    if (!sent)
        VantrixMessage(26753, MB_OK | MB_ICONWARNING, m_strPlantName);
    return sent;
}
