/*
 * Builds a tree from the documentation index and shows the page of the selected item in the info
 * view on the right. FillTree makes one item per index entry that has a text in the documentation
 * language; the item carries its record number and an id, and the record keeps the same id, so
 * each can be found from the other. Selecting an item leads to OnSelChanged, which makes the
 * page's path and passes it to ShowPage. A request for a product's document only selects the
 * matching item, and the selection does the rest. The tree, m_Items and the ids in the index must
 * change together.
 */
#include "app/lefttabinfo.h"

#include "app/docdb.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "app/rviewinfo.h"
#include "app/toolsdockablepane.h"
#include "catalogue/actuator.h"
#include "catalogue/multistring.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/files.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "ui/dialogext.h"
#include "ui/imagelist.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QTreeWidget>

#include <cmath>

namespace {

constexpr int kIdsRoot = 21636;      // "Norvellia Product Information"
constexpr int kIdsCaption = 23996;   // "Documentation"
constexpr int kInfoTab = 3;
// An entry whose reference list contains this mark is a folder: it gets folder images and no page
// of its own.
const QString kFolderMark = QStringLiteral("kel_");
const QString kRootKey = QStringLiteral("0");

CDlgLeftTabInfo* g_pInfoTab = nullptr;

// A part of a page path taken from the index: one plain name, neither a separator, nor "..",
// nor a drive.
bool IsPlainPathPart(const QString& part)
{
    // The ".." test looks anywhere in the part, so "a..b.htm" is refused as well. An empty part is
    // refused too, so a missing text leads to the default page.
    return !part.isEmpty() && !part.contains(u'/') && !part.contains(u'\\') && !part.contains(QLatin1String("..")) &&
           !part.contains(u':') && !QFileInfo(part).isAbsolute();
}

} // namespace

CDlgLeftTabInfo* GetDlgLeftTabInfo() { return g_pInfoTab; }

CDlgLeftTabInfo::CDlgLeftTabInfo(QWidget* parent) : CDlgLeftTabBase(kInfoTab, 321, parent)
{
    m_pTree = new QTreeWidget(this);
    SetDlgCtrlID(m_pTree, kTreeControlId);
    m_pTree->setHeaderHidden(true);
    m_pTree->setColumnCount(1);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Connected before any item exists: FillTree therefore blocks the tree's signals while it
    // rebuilds.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChanged(); });
    connect(m_pTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, true); });
    connect(m_pTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, false); });
}

CDlgLeftTabInfo::~CDlgLeftTabInfo()
{
    // The index must not keep IDs of a tree that is gone.
    if (CDocDB* db = DocDB())
        db->ClearItems();
    // OnInitDialog of another tab may have replaced the pointer; only this tab's own entry is
    // cleared.
    if (g_pInfoTab == this)
        g_pInfoTab = nullptr;
}

bool CDlgLeftTabInfo::OnInitDialog()
{
    CDlgLeftTabBase::OnInitDialog();
    g_pInfoTab = this;
    // The images must be there before FillTree runs: without a list SetImages stores the image
    // numbers but sets no icon.
    m_pImages = std::make_unique<CImageList>();
    m_pImages->Create(16, 16, CImageList::ILC_MASK | CImageList::ILC_COLOR32, 4, 1);
    m_pImages->Add(ProgramPicture(kTreeImages).toImage(), QColor(0, 0, 0));
    m_pTree->setIconSize(QSize(16, 16));
    FillTree();
    return true;
}

CDocDB* CDlgLeftTabInfo::DocDB() const { return QORApp ? &QORApp->GetDocDB() : nullptr; }

// The file name is appended without a separator, so the program folder has to end in one.
QString CDlgLeftTabInfo::DefaultPage() { return AppServices().GetProgramFolder() + QStringLiteral("FolderDeco.htm"); }

quintptr CDlgLeftTabInfo::ItemId(const QTreeWidgetItem* item)
{
    return item ? item->data(0, IdRole).value<quintptr>() : 0;
}

int CDlgLeftTabInfo::ItemImage(const QTreeWidgetItem* item) { return item ? item->data(0, ImageRole).toInt() : -1; }

// Id 0 means "no item", as in a record whose item was deleted; an id no longer in the map gives
// null too.
QTreeWidgetItem* CDlgLeftTabInfo::FindItem(quintptr id) const { return id ? m_Items.value(id) : nullptr; }

void CDlgLeftTabInfo::SetImages(QTreeWidgetItem* item, int normal, int selected) const
{
    // The numbers are kept beside the icon because a QIcon cannot tell them; RemoveEmptyFolders
    // recognises folders by them.
    item->setData(0, ImageRole, normal);
    item->setData(0, SelectedImageRole, selected);
    if (!m_pImages)
        return;
    QIcon icon(m_pImages->GetIcon(normal));
    icon.addPixmap(m_pImages->GetIcon(selected), QIcon::Selected);
    item->setIcon(0, icon);
}

QTreeWidgetItem* CDlgLeftTabInfo::AddItem(QTreeWidgetItem* parent, const QString& text, int normal, int selected, quintptr data,
                                          int record)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_pTree);
    item->setText(0, text);
    item->setData(0, DataRole, QVariant::fromValue(data));
    item->setData(0, RecordRole, record);
    // The counter runs on when the tree is filled again, so an id kept from an old tree finds
    // nothing instead of a wrong item.
    const quintptr id = m_NextId++;
    item->setData(0, IdRole, QVariant::fromValue(id));
    m_Items.insert(id, item);
    SetImages(item, normal, selected);
    return item;
}

// For items without children only: Qt deletes children along with their parent, but m_Items would
// keep their pointers. The record is reset only if it still names this item; the root has record
// -1.
void CDlgLeftTabInfo::DeleteItem(QTreeWidgetItem* item)
{
    if (CDocDB* db = DocDB())
        if (CDocRecord* record = db->GetRecord(item->data(0, RecordRole).toInt()); record && record->item == ItemId(item))
            record->item = 0;
    m_Items.remove(ItemId(item));
    delete item;
}

void CDlgLeftTabInfo::FillTree()
{
    // 1. The languages and the documentation folder.
    m_DocLanguage = QORApp ? QORApp->GetDocLanguage() : QStringLiteral("en");
    m_DbLanguage.clear();
    if (CDataBase* catalogue = GetCatalogueDatabase())
        if (const auto* version = dynamic_cast<const CDB_MultiString*>(catalogue->Get(QStringLiteral("VERSION_LANGUAGE")).MP))
            m_DbLanguage = version->GetString(0);
    m_DocFolder = GetDocumentsFolder() + QStringLiteral("/Tarvello/Doc/");

    // 2. A new tree: no item of the old one is named any more.
    const QSignalBlocker quiet(m_pTree);
    // Clearing deletes the items, so the map's plain pointers must go with them.
    m_pTree->clear();
    m_Items.clear();
    CDocDB* db = DocDB();
    if (db)
        db->ClearItems();

    // 3. The root.
    QTreeWidgetItem* root = AddItem(nullptr, AppServices().LoadLocalizedString(kIdsRoot), ImageFolder, ImageFolder, 0, -1);

    // 4. One item per entry with a text in the documentation language, in index order.
    QTreeWidgetItem* previous = nullptr;
    const int count = db ? db->GetCount() : 0;
    // Entry 0 gets no item, yet the parent search below does look at it.
    for (int i = 1; i < count; ++i) {
        const QString label = db->GetText(i, m_DocLanguage);
        if (label.isEmpty())
            continue;
        const bool folder = db->GetReferences(i).contains(kFolderMark);
        const QString key = db->GetKey(i);
        // The parent: the first earlier entry with an item whose reference list the key holds;
        // the root for the key "0"; else the parent of the item made before.
        QTreeWidgetItem* parent = nullptr;
        // The test asks whether the key contains the whole reference list as a substring, and the
        // first hit wins. With "kel_1" at entry 3 and "kel_12" at entry 5, the key "kel_12" goes
        // under entry 3. A matching entry without a text has no item, so the search goes on.
        for (int j = 0; j < i && !parent; ++j) {
            const QString references = db->GetReferences(j);
            if (!references.isEmpty() && key.contains(references)) {
                if (!db->GetText(j, m_DocLanguage).isEmpty())
                    parent = FindItem(db->GetRecord(j)->item);
            } else if (key == kRootKey) {
                parent = root;
            }
        }
        if (!parent)
            parent = previous && previous->parent() ? previous->parent() : root;
        previous = folder ? AddItem(parent, label, ImageFolder, ImageFolder, 0, i)
                          : AddItem(parent, label, ImageDocument, ImageDocumentSelected, quintptr(i), i);
        // Later entries find their parent through this id, and OnSelChanged finds the page name by
        // it.
        db->GetRecord(i)->item = ItemId(previous);
    }

    // 5. Folders without documents go; 6. the root and its first child open.
    RemoveEmptyFolders(root);
    root->setExpanded(true);
    // The tree's signals are still blocked, so the open-folder image is set by hand. This must
    // follow the removal of empty folders, which looks for the closed image.
    OnItemExpanded(root, true);
    if (QTreeWidgetItem* first = root->child(0)) {
        first->setExpanded(true);
        OnItemExpanded(first, true);
    }
    // 7. The default page.
    ShowPage(DefaultPage());
}

// Works from the bottom up, so a folder emptied by the removal goes as well: with A holding only
// the empty folder B, B is deleted first and then A. The item passed in stays, even when nothing
// is left under it.
void CDlgLeftTabInfo::RemoveEmptyFolders(QTreeWidgetItem* item)
{
    const auto isFolder = [](const QTreeWidgetItem* child) {
        return child->data(0, ImageRole).toInt() == ImageFolder && child->data(0, SelectedImageRole).toInt() == ImageFolder;
    };
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (child->childCount() > 0 && isFolder(child))
            RemoveEmptyFolders(child);
        if (child->childCount() == 0 && isFolder(child)) {
            DeleteItem(child);
            // The next sibling has moved to this index and must not be skipped.
            --i;
        }
    }
}

void CDlgLeftTabInfo::OnItemExpanded(QTreeWidgetItem* item, bool expanded)
{
    // Items without children keep their image, so a document is not turned into a folder.
    if (!item || item->childCount() == 0)
        return;
    const int image = expanded ? ImageFolderOpen : ImageFolder;
    SetImages(item, image, image);
}

void CDlgLeftTabInfo::ShowPage(const QString& path) const
{
    CRViewInfo* view = GetRViewInfo();
    if (view)
        view->ShowDocument(path);
}

void CDlgLeftTabInfo::OnSelChanged()
{
    CRViewInfo* view = GetRViewInfo();
    QTreeWidgetItem* item = m_pTree->currentItem();
    // With nothing selected the view keeps its page, such as the default page FillTree showed.
    if (!view || !item)
        return;
    CDocDB* db = DocDB();
    const int record = item->data(0, RecordRole).toInt();
    // Folders, the root and folder entries have no page of their own.
    if (!db || item->childCount() > 0 || record < 1 || db->GetReferences(record).contains(kFolderMark)) {
        ShowPage(DefaultPage());
        return;
    }
    const QString folder = db->GetLanguageHeader(m_DocLanguage);
    const QString name = db->GetTextByItem(ItemId(item), m_DocLanguage);
    // The index comes from outside: a name that could leave the documentation folder is not
    // followed.
    if (!IsPlainPathPart(folder) || !IsPlainPathPart(name)) {
        ShowPage(DefaultPage());
        return;
    }
    // With folder "en" and name "a.htm" this is m_DocFolder followed by "en/cat/a.htm";
    // m_DocFolder already ends in a slash.
    ShowPage(m_DocFolder + folder + QStringLiteral("/cat/") + name);
}

// The high word of wParam chooses the kind of object: 0 is a product, 1 an actuator (0x10005 >> 16
// is 1). For any other value, an unknown ID or an object of another type the reference stays empty
// and the selection does not change.
void CDlgLeftTabInfo::OnShowProductDocument(quintptr wParam, const QString& ID)
{
    // Done first and even for an empty ID, so the request at least brings the tab forward.
    if (CDlgLTtabctrl* tabs = GetDlgLTtabctrl())
        tabs->ActivateTab(kInfoTab);
    if (ID.isEmpty())
        return;
    CDataBase* catalogue = GetCatalogueDatabase();
    CData* object = catalogue ? catalogue->Get(ID).MP : nullptr;
    QString reference;
    if (wParam < 0x10000) {
        if (const auto* product = dynamic_cast<const CDB_Product*>(object))
            reference = product->GetReference();
    } else if ((wParam >> 16) == 1) {
        if (const auto* actuator = dynamic_cast<const CDB_Actuator*>(object))
            reference = actuator->GetReference();
    }
    CDocDB* db = DocDB();
    QTreeWidgetItem* item = db && !reference.isEmpty() ? FindItem(db->FindItemByReference(reference)) : nullptr;
    if (!item)
        return;
    m_pTree->scrollToItem(item);
    // Making another item current emits currentItemChanged, and OnSelChanged then shows the page.
    m_pTree->setCurrentItem(item);
}

void CDlgLeftTabInfo::InitToolsPaneSettings()
{
    CMainFrame* frame = GetMainFrame();
    // Leaves the tab unmarked, so a later GetTabIndex can try again once the frame has its tools
    // pane.
    if (!frame || !frame->GetToolsPane())
        return;
    CToolsDockablePane::STabSettings* record = frame->GetToolsPane()->GetTabSettings(kToolsPaneKey);
    *record = CToolsDockablePane::STabSettings();
    record->bContextMenu = true;
    SetToolsPaneInitialized(true);
}

// The key is written only on success; the base call sets up the record first when needed.
bool CDlgLeftTabInfo::GetTabIndex(int& key)
{
    if (!CDlgLeftTabBase::GetTabIndex(key) || !GetMainFrame())
        return false;
    key = kToolsPaneKey;
    return true;
}

void CDlgLeftTabInfo::OnTabActivated(int newIndex, int previousIndex)
{
    CDlgLeftTabBase::OnTabActivated(newIndex, previousIndex);
    if (CMainFrame* frame = GetMainFrame()) {
        frame->ActivateRightView(CMainFrame::kViewInfo);
        if (frame->GetLeftPane())
            frame->GetLeftPane()->setWindowTitle(AppServices().LoadLocalizedString(kIdsCaption));
    }
    // Coming back to the tab changes no selection and so emits no signal; the page is shown again
    // from here.
    OnSelChanged();
}

bool CDlgLeftTabInfo::event(QEvent* e)
{
    if (CWindowMessage* message = AsWindowMessage(e); message && message->Message() == WM_USER_DISPLAYDOCUMENTATION) {
        // The cast is unchecked: whoever sends this message must attach a QString or nothing.
        // Without a payload the ID is empty and the tab is only activated.
        const auto ID = std::static_pointer_cast<QString>(message->Payload());
        OnShowProductDocument(message->WParam(), ID ? *ID : QString());
        message->Result = 0;
        return true;
    }
    return CDlgLeftTabBase::event(e);
}

void CDlgLeftTabInfo::keyPressEvent(QKeyEvent* e)
{
    // Enter and Escape close nothing: the tab is a page, not a dialog.
    if (IsDialogClosingKey(e))
        e->accept();
    else
        CDlgLeftTabBase::keyPressEvent(e);
}

void CDlgLeftTabInfo::resizeEvent(QResizeEvent* e)
{
    CDlgLeftTabBase::resizeEvent(e);
    // The tree is in no layout here, so its size follows the tab only through this call.
    PlaceTree();
}

void CDlgLeftTabInfo::PlaceTree()
{
    m_pTree->setGeometry(GetPageAboveLogo());
}
