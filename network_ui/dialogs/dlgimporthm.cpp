/*
 * Brings modules from a second project into the current one by drag and drop between two trees.
 * The second project is opened into m_pSecond and shown in the source tree, while the destination
 * tree shows the current project. A drop marks the new tree item and gives it six lock flags,
 * which the user can change per item. OnImport then walks the destination tree and has the marked
 * items copied into the project. Until that is done the marked items refer to objects of
 * m_pSecond, so that database has to outlive the items of both trees.
 */
#include "network_ui/dialogs/dlgimporthm.h"

#include "app/lefttabctrl.h"
#include "app/lefttabproject.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "app/quorradoc.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/database.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "ui/ctrlmessages.h"
#include "ui/hmtreelistctrl.h"
#include "ui/imagelist.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kIdsSelectToImport = 23315, kIdsDestination = 23316, kIdsUseDragDrop = 23317;
constexpr int kIdsOpenAnother = 23318, kIdsImportCaption = 23320, kIdsExpandAll = 22241, kIdsCollapseAll = 22273;
constexpr int kTreeImages = 1875;
// Indexes into shared image list 0, which TreeButton reads; the lock icons are taken from m_Images
// instead.
constexpr int kIconExpand = 12, kIconCollapse = 11;

// The locations each option locks or unlocks, in option order.
constexpr std::array<int, 6> kOptionLocations = {ePipeDistS | ePipeDistR, ePipePrim | ePipeSec, eBVprim | eBVsec,
                                                 eBVbyp, eDpC, eCV};

QString ImText(int id) { return AppServices().LoadLocalizedString(id); }

// Fills the tree from the database's network under its project name (text 0 of
// "PROJECT_REF"); nothing when either is missing. The root is expanded.
void FillFromProject(CHMTreeListCtrl* tree, CKelDatastruct* project)
{
    // Clearing comes before the checks, so a null project or one without the needed tables leaves
    // an empty tree and not the previous content.
    tree->clear();
    if (!project)
        return;
    CTable* piping = project->GetTable(QStringLiteral("PIPING_TAB"));
    auto* refs = dynamic_cast<CDB_MultiString*>(project->Get(QStringLiteral("PROJECT_REF")).MP);
    if (!piping || !refs)
        return;
    tree->FillTree(piping, refs->GetString(0), false);
    if (QTreeWidgetItem* root = tree->topLevelItem(0))
        root->setExpanded(true);
}

// The numeric id becomes the object name, by which the button can be found. Without the shared
// image list the button has no icon but keeps its tooltip.
QToolButton* TreeButton(QWidget* parent, int id, int icon, int tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::number(id));
    if (const CImageList* list = SharedImageList(0))
        button->setIcon(list->GetIcon(icon));
    button->setToolTip(ImText(tip));
    return button;
}

// The tree is the context object of both connections, so they end when the destructor deletes it.
void ConnectExpandButtons(QToolButton* expand, QToolButton* collapse, CHMTreeListCtrl* tree)
{
    QObject::connect(expand, &QToolButton::clicked, tree, [tree] {
        if (QTreeWidgetItem* root = tree->topLevelItem(0))
            tree->ExpandBranch(root, true);
    });
    QObject::connect(collapse, &QToolButton::clicked, tree, [tree] {
        if (QTreeWidgetItem* root = tree->topLevelItem(0)) {
            // Collapsing the branch closes the root as well; it is opened again so that the first
            // level stays visible.
            tree->ExpandBranch(root, false);
            root->setExpanded(true);
        }
    });
}

} // namespace

// Only the window is built here. The trees are filled in OnInitDialog, which also asks for the
// second project.
CDlgImportHM::CDlgImportHM(QWidget* parent) : CDialogExt(IDD, parent) { BuildWindow(); }

// The trees go first: their items name objects of the second database.
CDlgImportHM::~CDlgImportHM()
{
    // As child widgets the trees would otherwise be deleted by the QWidget destructor, which runs
    // after the members, m_pSecond among them, are gone. Deleting them here also takes them off
    // the parent's child list, so they are not deleted twice.
    delete m_pSource;
    delete m_pDestination;
    m_pSecond.reset();
}

void CDlgImportHM::BuildWindow()
{
    setWindowTitle(ImText(kIdsImportCaption));
    auto* grid = new QGridLayout(this);
    auto* sourceLabel = new QLabel(ImText(kIdsSelectToImport), this);
    sourceLabel->setObjectName(QStringLiteral("1955"));
    auto* destinationLabel = new QLabel(ImText(kIdsDestination), this);
    destinationLabel->setObjectName(QStringLiteral("1956"));

    // The trees must exist before ConnectExpandButtons and the grid layout use their pointers.
    BuildTrees();

    auto* hint = new QPlainTextEdit(ImText(kIdsUseDragDrop), this);
    hint->setObjectName(QStringLiteral("1255"));
    hint->setReadOnly(true);
    hint->setMaximumWidth(120);
    m_pOpen = new QPushButton(ImText(kIdsOpenAnother), this);
    m_pOpen->setObjectName(QString::number(IDC_OPEN));
    m_pProperties = new QPushButton(QStringLiteral("Import properties"), this);
    m_pProperties->setObjectName(QString::number(IDC_PROPERTIES));
    m_pImport = new QPushButton(QStringLiteral("Import"), this);
    m_pImport->setObjectName(QStringLiteral("1"));
    m_pImport->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));

    auto* sourceExpand = TreeButton(this, 1142, kIconExpand, kIdsExpandAll);
    auto* sourceCollapse = TreeButton(this, 1139, kIconCollapse, kIdsCollapseAll);
    auto* destinationExpand = TreeButton(this, 1140, kIconExpand, kIdsExpandAll);
    auto* destinationCollapse = TreeButton(this, 1141, kIconCollapse, kIdsCollapseAll);
    ConnectExpandButtons(sourceExpand, sourceCollapse, m_pSource);
    ConnectExpandButtons(destinationExpand, destinationCollapse, m_pDestination);

    auto* sourceHead = new QHBoxLayout;
    sourceHead->addWidget(sourceLabel, 1);
    sourceHead->addWidget(sourceExpand);
    sourceHead->addWidget(sourceCollapse);
    auto* destinationHead = new QHBoxLayout;
    destinationHead->addWidget(destinationLabel, 1);
    destinationHead->addWidget(destinationExpand);
    destinationHead->addWidget(destinationCollapse);
    grid->addLayout(sourceHead, 0, 0);
    grid->addLayout(destinationHead, 0, 2);
    grid->addWidget(m_pSource, 1, 0);
    grid->addWidget(hint, 1, 1);
    grid->addWidget(m_pDestination, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pOpen);
    buttons->addWidget(m_pProperties);
    buttons->addStretch();
    buttons->addWidget(m_pImport);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 3);
    resize(760, 460);

    // Comes last because it connects m_pOpen, m_pProperties, m_pImport and the destination tree,
    // which have to be created by then.
    ConnectControls(cancel);
}

void CDlgImportHM::BuildTrees()
{
    // If the bitmap can't be loaded, m_Images stays empty and SetLockIcon falls back to an empty
    // icon.
    CTCImageList images;
    if (images.CreateFromBitmap(kTreeImages, 16, 16, Qt::black))
        for (int i = 0; i < images.GetImageCount(); ++i)
            m_Images.append(QIcon(images.GetIcon(i)));
    m_pSource = new CHMTreeListCtrl(this);
    m_pSource->setObjectName(QString::number(IDC_SOURCE));
    m_pDestination = new CHMTreeListCtrl(this);
    m_pDestination->setObjectName(QString::number(IDC_DESTINATION));
    for (CHMTreeListCtrl* tree : {m_pSource, m_pDestination}) {
        tree->SetImageList(m_Images);
        tree->setRootIsDecorated(true);
        tree->setHeaderHidden(true);
    }
    // The names take the width; the lock icon's column keeps its 16 pixels.
    m_pDestination->setColumnCount(2);
    m_pDestination->header()->setStretchLastSection(false);
    m_pDestination->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_pDestination->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_pDestination->setColumnWidth(1, 16);
    m_pDestination->EnableDrop(true);
}

void CDlgImportHM::ConnectControls(QPushButton* cancel)
{
    connect(m_pOpen, &QPushButton::clicked, this, &CDlgImportHM::OnOpenProject);
    connect(m_pProperties, &QPushButton::clicked, this, &CDlgImportHM::OnImportProperties);
    connect(m_pImport, &QPushButton::clicked, this, &CDlgImportHM::OnImport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Column 1 holds the lock icon, so a click there edits the item's locks; clicks on the name do
    // nothing here.
    connect(m_pDestination, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 1)
            EditItemOptions(item);
    });
}

// The destination is filled first, so the current project is in place even if no second one is
// opened. OnTreeChanged then sets the first state of the buttons: with nothing dropped, Import is
// off and opening a project is on.
bool CDlgImportHM::OnInitDialog()
{
    CDialogExt::OnInitDialog();
    FillDestination();
    OnOpenProject();
    OnTreeChanged();
    // Centres the dialog on the parent's window. With the owner's centre at (800, 500) and a
    // dialog of 760 by 460, rect().center() is (379, 229) and the dialog moves to (421, 271).
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        move(owner->frameGeometry().center() - rect().center());
    return true;
}

void CDlgImportHM::FillDestination()
{
    FillFromProject(m_pDestination, dynamic_cast<CKelDatastruct*>(GetProjectDatabase()));
}

// The new project is loaded into a local pointer and replaces m_pSecond only when a path comes
// back. With an empty path the earlier project and its tree stay as they were, and the new
// database is freed on return.
void CDlgImportHM::OnOpenProject()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto project = std::make_unique<CKelDatastruct>();
    project->Init();
    const QString path = QORApp ? QORApp->OpenProjectFile(project.get(), QString()) : QString();
    QApplication::restoreOverrideCursor();
    if (path.isEmpty())
        return;
    // The tree forgets the old database's objects before that database goes.
    m_pSource->clear();
    m_pSecond = std::move(project);
    // The user learns what the catalogue no longer holds before picking circuits to bring over.
    RunProjectOpeningCheck(m_pSecond.get());
    FillFromProject(m_pSource, m_pSecond.get());
}

// Visits the destination tree at all depths and stops at the first dropped item.
bool CDlgImportHM::HasImportedItem() const
{
    for (QTreeWidgetItemIterator it(m_pDestination); *it; ++it)
        if (CHMTreeListCtrl::IsAddedByDrop(*it))
            return true;
    return false;
}

// Reads the icon number that SetLockIcon stored under kLockIconRole, as a QIcon can't be turned
// back into its number. Gives -1 for a null item or one without a stored number.
int CDlgImportHM::LockIconOf(const QTreeWidgetItem* item)
{
    const QVariant icon = item ? item->data(1, kLockIconRole) : QVariant();
    return icon.isValid() ? icon.toInt() : -1;
}

// Takes the two messages of the tree controls. For a drop, WParam carries the drop action and
// LParam the new item's pointer; everything else goes to the base class.
bool CDlgImportHM::event(QEvent* e)
{
    if (CWindowMessage* message = AsWindowMessage(e)) {
        if (message->Message() == WM_USER_HMTREE_ITEMDROPPED) {
            OnItemInserted(message->WParam(), reinterpret_cast<QTreeWidgetItem*>(message->LParam()));
            return true;
        }
        if (message->Message() == WM_USER_HMTREE_CHANGED) {
            OnTreeChanged();
            return true;
        }
    }
    return CDialogExt::event(e);
}

// Turns an item into one waiting for import. The six flags follow the option order, which is also
// the order of kOptionLocations: flag 3 becomes the lock on eBVbyp when ImportOne runs. A module
// named "Nord" then shows as "*x.x(Nord)".
void CDlgImportHM::MarkDropped(QTreeWidgetItem* item, const CDlgImportHMProp::Options& options)
{
    auto record = CHMTreeListCtrl::GetItemRecord(item).value_or(CHMTreeListCtrl::SItemRecord{});
    record.AddedByDrop = 1;
    for (int i = 0; i < 6; ++i)
        record.Flags[i] = options[i] ? 1 : 0;
    // The record is a copy, so it has to be written back, and before SetLockIcon, which reads the
    // flags from the item again.
    CHMTreeListCtrl::SetItemRecord(item, record);
    SetLockIcon(item);
    auto* hm = dynamic_cast<CDS_HydroMod*>(record.Object);
    // The copy gets an automatic name at its new place; the old one shows in parentheses.
    item->setText(0, QStringLiteral("*x.x(") + (hm ? hm->GetHMName() : QString()) + u')');
}

void CDlgImportHM::OnItemInserted(quintptr effect, QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Any action other than a copy leaves the record and its flags alone; just the icon is set
    // again.
    if (effect != quintptr(Qt::CopyAction)) {
        SetLockIcon(item);
        return;
    }
    MarkDropped(item, CDlgImportHMProp::ReadDefaults());
    // The tree copies the dropped item's children after this message: they are taken once the
    // drop is done.
    const QPersistentModelIndex index = m_pDestination->indexFromItem(item);
    // A zero timer runs once control is back in the event loop. The persistent index turns invalid
    // if the item is removed in the meantime, where a plain pointer would dangle, and with the
    // dialog as context the call is dropped if the dialog is gone.
    QTimer::singleShot(0, this, [this, index] {
        if (index.isValid())
            TakeDroppedChildren(m_pDestination->itemFromIndex(index));
    });
}

// Marks the whole subtree below a dropped item with the default options, going down recursively,
// and gives each newly marked child the text colour of its parent.
void CDlgImportHM::TakeDroppedChildren(QTreeWidgetItem* item)
{
    const CDlgImportHMProp::Options defaults = CDlgImportHMProp::ReadDefaults();
    for (int i = 0; item && i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        // Children already marked keep the flags they have, and their subtrees aren't visited
        // again.
        if (CHMTreeListCtrl::IsAddedByDrop(child))
            continue;
        MarkDropped(child, defaults);
        child->setForeground(0, item->foreground(0));
        TakeDroppedChildren(child);
    }
    // HasImportedItem sees the new marks now, so the buttons are brought up to date.
    OnTreeChanged();
}

// Picks the icon by the number of set flags: 0 gives kIconNoLock, 6 gives kIconAllLocks, and
// anything between, such as 2, gives kIconSomeLocks. Items without a record are left as they are.
void CDlgImportHM::SetLockIcon(QTreeWidgetItem* item)
{
    const auto record = CHMTreeListCtrl::GetItemRecord(item);
    if (!record)
        return;
    int set = 0;
    for (quint8 flag : record->Flags)
        set += flag ? 1 : 0;
    const int icon = set == 0 ? kIconNoLock : set == 6 ? kIconAllLocks : kIconSomeLocks;
    item->setData(1, kLockIconRole, icon);
    item->setIcon(1, icon < m_Images.size() ? m_Images[icon] : QIcon());
}

// While dropped items wait, no other project can be opened: that would replace m_pSecond, whose
// objects those items still refer to.
void CDlgImportHM::OnTreeChanged()
{
    const bool waiting = HasImportedItem();
    m_pImport->setEnabled(waiting);
    m_pOpen->setEnabled(!waiting);
}

// Works on a copy of the item's record, which is stored only when the dialog is accepted; after a
// cancel the flags stay unchanged.
void CDlgImportHM::EditItemOptions(QTreeWidgetItem* item)
{
    auto record = CHMTreeListCtrl::GetItemRecord(item);
    if (!record)
        return;
    CDlgImportHMProp::Options options{};
    for (int i = 0; i < 6; ++i)
        options[i] = record->Flags[i] != 0;
    CDlgImportHMProp dialog(true, options, this);
    if (dialog.exec() == QDialog::Accepted) {
        for (int i = 0; i < 6; ++i)
            record->Flags[i] = dialog.GetOptions()[i] ? 1 : 0;
        CHMTreeListCtrl::SetItemRecord(item, *record);
    }
    SetLockIcon(item);
}

// Nothing is read back from the dialog here. Later drops take their flags from ReadDefaults, and
// items already dropped keep theirs.
void CDlgImportHM::OnImportProperties()
{
    CDlgImportHMProp dialog(false, CDlgImportHMProp::Options{}, this);
    dialog.exec();
}

void CDlgImportHM::OnImport()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CMainFrame* frame = GetMainFrame();
    if (frame && frame->GetLeftTabCtrl())
        frame->GetLeftTabCtrl()->ActivateTab(0);
    // The root is passed without a parent module, so ImportItems finds the module from the item's
    // record when it meets a dropped child.
    if (QTreeWidgetItem* root = m_pDestination->topLevelItem(0))
        ImportItems(root, nullptr);
    if (frame)
        frame->InitMeasurementDateRange();
    // The project tree is refreshed after the copies exist, so that it can show them.
    if (CDlgLeftTabProject* tab = GetLeftTabProject())
        tab->RefreshTree(nullptr, true, false);
    auto* project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    const CDS_ProjectParams* params = project ? project->GetpPrjParams() : nullptr;
    // Recalculates just in circuit calculation mode and when the project parameters don't freeze
    // the calculation; missing parameters count as not frozen.
    if (project && AppServices().IsCircuitCalcMode() && !(params && params->IsFreezeHMCalc()))
        project->ComputeAllInstallation();
    QApplication::restoreOverrideCursor();
    accept();
}

// Goes through the children in tree order, so a parent is copied before its children and can take
// them. With children A, B and C where only B was dropped, B is imported at position 2.
// parentModule is the module that receives dropped children, or null when it still has to be
// looked up.
void CDlgImportHM::ImportItems(QTreeWidgetItem* item, CTable* parentModule)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        // Every child counts, dropped or not: the count is the child's position.
        const int position = i + 1;
        if (!CHMTreeListCtrl::IsAddedByDrop(child)) {
            // An existing child gets null, so that its own record, and not this level's module,
            // decides where dropped items below it go.
            if (child->childCount() > 0)
                ImportItems(child, nullptr);
            continue;
        }
        // Looked up at the first dropped child and kept for its later siblings. If the item's
        // object is no CTable there is nowhere to insert, and this level ends.
        if (!parentModule) {
            const auto record = CHMTreeListCtrl::GetItemRecord(item);
            parentModule = record ? dynamic_cast<CTable*>(record->Object) : nullptr;
            if (!parentModule)
                return;
        }
        CDS_HydroMod* copy = ImportOne(child, parentModule, position);
        // The children of a dropped item go under the new copy, since the item's own record still
        // names the source module in the second database. Without a copy they are skipped, having
        // no parent.
        if (copy && child->childCount() > 0)
            ImportItems(child, copy);
    }
}

// Copies one module below parent and returns the copy, or null when the insertion gave none. The
// scheme reference is moved off the second database first, then the item's flags are applied as
// locks.
CDS_HydroMod* CDlgImportHM::ImportOne(QTreeWidgetItem* child, CTable* parent, int position)
{
    const auto record = CHMTreeListCtrl::GetItemRecord(child);
    auto* source = record ? dynamic_cast<CDS_HydroMod*>(record->Object) : nullptr;
    CDS_HydroMod* copy = CDS_HydroMod::InsertCopyOf(parent, source, position);
    if (!copy)
        return nullptr;
    // The scheme is looked up again where the current project finds it: nothing of the copy may
    // point into the second database, which goes with the dialog.
    const IDPTR scheme = copy->GetSchemeIDPtr();
    if (m_pSecond && scheme.DB == m_pSecond.get()) {
        IDPTR fresh;
        if (CDataBase* catalogue = GetCatalogueDatabase(); catalogue && !scheme.ID.isEmpty())
            fresh = catalogue->Get(scheme.ID);
        // The copy's own database is the second choice, for a scheme the catalogue doesn't have.
        if (!fresh.MP && copy->GetDB())
            fresh = copy->GetDB()->Get(scheme.ID);
        // If neither database knows the scheme, an empty reference is stored, since the old one
        // would dangle once m_pSecond is freed.
        copy->StoreSchemeIDPtr(fresh.MP ? fresh : IDPTR());
    }
    // Locks also while the calculation is frozen (force); shut-off valves keep the source's.
    for (int i = 0; i < 6; ++i)
        copy->SetLock(kOptionLocations[i], record->Flags[i] != 0, false, true);
    return copy;
}
