/*
 * Builds and fills the direct selection's window: a category tree of four levels (category,
 * sub-category, type, family) on the left, an article tree in the middle and a selection list on
 * the right. The constructor only makes the widgets; OnInitDialog finds the databases, reads the
 * show-old setting and then fills the category tree, since that fill depends on both. Choosing a
 * family empties everything that belonged to the previous one and refills the article tree. Tree
 * items carry raw pointers to records owned by m_vecItemData, so items have to go before their
 * records. Once the dialog has been sized to the screen, trees and lists share the width it has
 * instead of widening it.
 */
#include "dirsel/dlgdirsel.h"

#include "app/quorraapp.h"
#include "catalogue/actuator.h"
#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "dirsel/dirselcatalogue.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "platform/ui/winmessage.h"
#include "project/persistdata.h"
#include "project/datastruct.h"
#include "selection/keldatabase.h"
#include "selprod/tender/tender.h"
#include "ui/ctrlmessages.h"
#include "ui/extlistctrl.h"
#include "ui/exttreectrl.h"
#include "ui/imagelist.h"
#include "ui/smallctrls.h"
#include "ui/tenderdlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <map>

namespace {

constexpr int kIdsCaption = 22819, kIdsCategories = 22820, kIdsProducts = 22814, kIdsSelection = 22816;
constexpr int kIdsSelect = 22817, kIdsClose = 22818, kIdsTenderText = 24499;
constexpr int kIdsArticleNumber = 22821, kIdsDescription = 22822;

// The entries of the table ordered by their first ID as a number, ascending; among equal keys
// the one met later comes first.
std::vector<CDB_StringID*> EntriesByFloatKey(CTable* table)
{
    // The list is kept sorted as it grows, so no sort follows. IDs "2", "10" and "1.5" come out as
    // 1.5, 2, 10; an ID without a leading number counts as 0. Children that are not CDB_StringID
    // are passed over.
    std::vector<std::pair<double, CDB_StringID*>> keyed;
    for (CData* child : DirSelChildren(table))
        if (auto* entry = dynamic_cast<CDB_StringID*>(child))
            DirSelInsertBeforeEqual(keyed, DirSelWtof(entry->GetID1()), entry);
    std::vector<CDB_StringID*> out;
    for (const auto& [key, entry] : keyed)
        out.push_back(entry);
    return out;
}

// Without a parent the item belongs to no tree yet, and the caller has to add it, as InsertItem
// does.
QTreeWidgetItem* NewTreeItem(QTreeWidgetItem* parent, const QString& text)
{
    auto* item = new QTreeWidgetItem(QStringList(text));
    if (parent)
        parent->addChild(item);
    return item;
}

// Both lists keep the article number in column 0 and the description in column 1. A number width
// of 0 hides the first column rather than leaving it out, so the column indexes mean the same in
// either list.
CExtListCtrl* MakeDescriptionList(QWidget* parent, int id, int widthNumber, int widthText, Qt::Alignment textAlign)
{
    auto* list = new CExtListCtrl(parent);
    SetDlgCtrlID(list, id);
    list->setRootIsDecorated(false);
    list->setColumnCount(2);
    list->setHeaderLabels({DirSelText(kIdsArticleNumber), DirSelText(kIdsDescription)});
    list->headerItem()->setTextAlignment(0, Qt::AlignLeft);
    list->headerItem()->setTextAlignment(1, textAlign);
    list->setColumnWidth(0, widthNumber);
    list->setColumnWidth(1, widthText);
    if (widthNumber == 0)
        list->setColumnHidden(0, true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->HideSelection(true);
    return list;
}

} // namespace

CDlgDirSel::CDlgDirSel(QWidget* parent) : CDialogExt(IDD, parent) { BuildWindow(); }

CDlgDirSel::~CDlgDirSel()
{
    // The choice lists point into the article tree, and a tree emptied here must not call back
    // into the dialog; the items go before the data they point to.
    m_vecProductAccessories.clear();
    m_vecActuatorAccessories.clear();
    // The blockers last until the destructor body ends, so they cover both clear() calls; each of
    // those can change the current item and would otherwise emit currentItemChanged.
    const QSignalBlocker quietCategories(m_pCategoryTree);
    const QSignalBlocker quietArticles(m_pArticleTree);
    m_pArticleTree->clear();
    m_pCategoryTree->clear();
    DeleteItemData(kAllKinds);
}

// Three columns as the template lays them out: categories and picture, articles and info,
// selection and buttons.
void CDlgDirSel::BuildWindow()
{
    auto* grid = new QGridLayout(this);
    // The labels get their ID here and their text in OnInitDialog, which addresses them by that
    // ID.
    const auto label = [this](int id) {
        auto* l = new QLabel(this);
        SetDlgCtrlID(l, id);
        return l;
    };
    m_pCategoryTree = new CExtTreeCtrl(this);
    SetDlgCtrlID(m_pCategoryTree, IDC_TREECATEGORY);
    m_pCategoryTree->setHeaderHidden(true);
    m_pCategoryTree->setMinimumSize(kTreeWidth, 325);
    m_pPicture = new CExtStatic(this);
    SetDlgCtrlID(m_pPicture, IDC_PICTURE);
    m_pPicture->setAlignment(Qt::AlignCenter);
    m_pPicture->setMinimumSize(240, 143);
    m_pArticleTree = new CExtTreeCtrl(this);
    SetDlgCtrlID(m_pArticleTree, IDC_TREEPRODUCT);
    m_pArticleTree->setHeaderHidden(true);
    m_pArticleTree->setMinimumSize(kTreeWidth, 325);
    m_pInfoList = MakeDescriptionList(this, IDC_LISTINFO, 0, kDescriptionWidth, Qt::AlignHCenter);
    m_pInfoList->setHeaderHidden(true);
    m_pInfoList->setEnabled(false);
    m_pInfoList->setMinimumSize(240, 143);
    m_pSelectionList = MakeDescriptionList(this, IDC_LISTSELECTION, kArticleNumberWidth, kDescriptionWidth, Qt::AlignLeft);
    m_pSelectionList->setMinimumSize(333, 445);
    grid->addWidget(label(IDC_STATICCATEGORY), 0, 0);
    grid->addWidget(m_pCategoryTree, 1, 0);
    grid->addWidget(m_pPicture, 2, 0);
    grid->addWidget(label(IDC_STATICPRODUCTS), 0, 1);
    grid->addWidget(m_pArticleTree, 1, 1);
    grid->addWidget(m_pInfoList, 2, 1);
    grid->addWidget(label(IDC_STATICSELECTION), 0, 2);
    grid->addWidget(m_pSelectionList, 1, 2, 2, 1);

    const auto button = [this](int id, const QString& text = QString()) {
        auto* b = new QPushButton(text, this);
        SetDlgCtrlID(b, id);
        // Qt makes push buttons in a dialog auto-default, so Enter could press one of them. Enter
        // is wanted in the trees instead, where event() handles it.
        b->setAutoDefault(false);
        return b;
    };
    m_pExport = button(IDC_BUTTONEXPORT, QStringLiteral("Export"));
    m_pExport->hide();
    m_pTender = button(IDC_BUTTONTENDER);
    m_pSelect = button(IDOK);
    m_pClose = button(IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pExport);
    buttons->addStretch();
    buttons->addWidget(m_pTender);
    buttons->addWidget(m_pSelect);
    buttons->addWidget(m_pClose);
    grid->addLayout(buttons, 3, 0, 1, 3);

    // The lambdas drop the signal's arguments, so OnCategorySelChanged asks the tree for its
    // current item. The signal also comes from keyboard moves and from clearing a tree, which is
    // why the code blocks it around clear().
    connect(m_pCategoryTree, &QTreeWidget::currentItemChanged, this, [this] { OnCategorySelChanged(); });
    connect(m_pArticleTree, &QTreeWidget::currentItemChanged, this, [this] { OnArticleSelChanged(); });
    connect(m_pExport, &QPushButton::clicked, this, [this] { OnBnClickedExport(); });
    connect(m_pTender, &QPushButton::clicked, this, [this] { OnBnClickedTenderText(); });
    connect(m_pSelect, &QPushButton::clicked, this, [this] { OnBnClickedSelect(); });
    // itemClicked also comes for a click on the item that is already current, where
    // currentItemChanged stays silent.
    connect(m_pArticleTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnArticleTreeClick(item); });
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::reject);
    // The filter is there for the tree's FocusOut, which the dialog would not otherwise see.
    m_pArticleTree->installEventFilter(this);
    for (CExtListCtrl* list : {m_pInfoList, m_pSelectionList}) {
        list->SetWrapLastColumn(true);
        // Filling a list raises these signals many times over; each one only asks for a fit, and
        // FitDescriptionListsLater merges the requests into one.
        connect(list->model(), &QAbstractItemModel::rowsInserted, this, [this] { FitDescriptionListsLater(); });
        connect(list->model(), &QAbstractItemModel::dataChanged, this, [this] { FitDescriptionListsLater(); });
    }
}

// Runs its body once, however often it is called: showEvent calls it at each show, and a second
// fill would double the category tree. The flag is set before the base class is called, so a
// nested call returns at once.
bool CDlgDirSel::OnInitDialog()
{
    if (m_bInitDone)
        return true;
    m_bInitDone = true;
    CDialogExt::OnInitDialog();
    // The application's own catalogue is preferred and the global one is the fallback. If neither
    // is a CKelDatabase the pointer stays null and FillCategoryTree leaves the tree empty.
    m_pTADB = QORApp ? QORApp->GetpTADB() : nullptr;
    if (!m_pTADB)
        m_pTADB = dynamic_cast<CKelDatabase*>(GetCatalogueDatabase());
    m_pTADS = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    ClearCheckedHandles();

    SetTitleById(kIdsCaption);
    SetDlgItemTextById(IDC_STATICCATEGORY, kIdsCategories);
    SetDlgItemTextById(IDC_STATICPRODUCTS, kIdsProducts);
    SetDlgItemTextById(IDC_STATICSELECTION, kIdsSelection);
    m_pSelect->setText(DirSelText(kIdsSelect));
    m_pClose->setText(DirSelText(kIdsClose));
    m_pTender->setText(DirSelText(kIdsTenderText));
    m_pTender->setVisible(AppServices().IsTenderTextUsed());

    // Needed before the first item with a picture is inserted: without the list SetItemImage
    // stores the picture's number but sets no icon.
    m_pImageList = std::make_unique<CTCImageList>();
    m_pImageList->CreateFromBitmap(kImageListBitmap, 16, 16, Qt::black);
    m_pSelectionList->clear();

    // Has to be known before FillCategoryTree, because AddSubCategories and IsShown both test it.
    // Without a project or without the record it is false, and only selectable objects are
    // offered.
    auto* persist = m_pTADS ? dynamic_cast<CDS_PersistData*>(m_pTADS->Get(QStringLiteral("PERSIST_DATA")).MP) : nullptr;
    m_bShowDeleted = persist && persist->IsShowOldValves();
    FillCategoryTree();
    return true;
}

void CDlgDirSel::showEvent(QShowEvent* e)
{
    // Read before OnInitDialog sets the flag; afterwards a first show could not be told from a
    // later one, and each show would move the dialog.
    const bool first = !m_bInitDone;
    OnInitDialog();
    CDialogExt::showEvent(e);
    if (first)
        KeepInsideScreen();
}

void CDlgDirSel::KeepInsideScreen()
{
    // The category names widened the dialog after it was placed for its first size. Its width
    // is then the screen's: the articles and their descriptions fill in later without the
    // dialog moving or growing under the pointer.
    const QRect area = AvailableAreaFor(this);
    if (area.isEmpty())
        return;
    const bool first = !m_bSizeFixed;
    if (first) {
        // From here on FitTreeWidth and FitDescriptionLists hand out spare width inside the dialog
        // instead of asking for more.
        m_bSizeFixed = true;
        // A window manager that has not framed it yet: room for a border either side.
        const int frame = std::max(frameGeometry().width() - width(), 16);
        // On an area 1920 wide with no frame yet, frameGeometry() equals the widget's own size, so
        // the 16 applies and the dialog becomes 1904 wide. It never goes below the layout's
        // minimum, even on a narrower screen. The height is raised only if the minimum asks for
        // it.
        resize(std::max(minimumSizeHint().width(), area.width() - frame), size().expandedTo(minimumSizeHint()).height());
    }
    // Taken after the resize, so the centring and the limits below work with the new width. In the
    // example of 1904 on 1920 the left edge lands at 8.
    const QRect outer = frameGeometry();
    QPoint corner = outer.topLeft();
    // Made as wide as the screen, it is centred on it.
    if (first)
        corner.setX(area.left() + (area.width() - outer.width()) / 2);
    // QRect::right() is left + width - 1, hence the + 1. The outer max decides when the dialog is
    // larger than the area: at 2000 wide on 0 to 1919 the inner min gives -80 and the max brings
    // it back to 0, so the left and top edges stay reachable.
    corner.setX(std::max(area.left(), std::min(corner.x(), area.right() + 1 - outer.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - outer.height())));
    if (corner != outer.topLeft())
        move(corner);
}

// An Enter notification counts as handled whichever control sent it, though only the two trees act
// on it. Everything else goes to the base class.
bool CDlgDirSel::event(QEvent* e)
{
    if (const NMHDR* header = NotifyHeaderOf(e); header && header->code == NM_ENTERKEY) {
        if (header->idFrom == quintptr(IDC_TREECATEGORY))
            OnCategoryTreeEnter();
        else if (header->idFrom == quintptr(IDC_TREEPRODUCT))
            OnArticleTreeEnter();
        return true;
    }
    return CDialogExt::event(e);
}

bool CDlgDirSel::eventFilter(QObject* watched, QEvent* e)
{
    // The handler only looks on: the event still goes to the base class, so the tree gets its
    // normal focus handling.
    if (watched == m_pArticleTree && e->type() == QEvent::FocusOut)
        OnArticleTreeKillFocus();
    return CDialogExt::eventFilter(watched, e);
}

// Decides whether a catalogue object may appear in the trees. An excluded product is refused in
// either mode. Normally the object must be selectable; with old products shown it is enough that
// it is available, and a hidden one also needs the application's hidden-products mode.
bool CDlgDirSel::IsShown(const CData* object) const
{
    if (!object || (m_pTADB && m_pTADB->IsProductExcluded(dynamic_cast<const CDB_Thing*>(object), 2)))
        return false;
    if (!m_bShowDeleted)
        return object->IsSelectable(0);
    return object->IsAvailable(0) && (!object->IsHidden() || AppServices().IsHiddenProductsMode());
}

// The void* was made from a CTreeItemData*, in InsertItem, and has to be read back as exactly that
// type; casts to a derived record come after this one. Null for no item, so callers can pass
// currentItem() unchecked.
CDlgDirSel::CTreeItemData* CDlgDirSel::ItemData(const QTreeWidgetItem* item)
{
    return item ? static_cast<CTreeItemData*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// The picture number sits in its own role beside the icon, so it can be read back; -1 stands for
// an item without one.
int CDlgDirSel::ItemImage(const QTreeWidgetItem* item)
{
    const QVariant image = item ? item->data(0, Qt::UserRole + 1) : QVariant();
    return image.isValid() ? image.toInt() : -1;
}

// Every item with a record is meant to be made here, as this ties the two together: the item gets
// the raw pointer and m_vecItemData takes ownership. Deleting an item does not delete its record.
// A negative image means no picture.
QTreeWidgetItem* CDlgDirSel::InsertItem(CExtTreeCtrl* tree, QTreeWidgetItem* parent, const QString& text, int image,
                                        std::unique_ptr<CTreeItemData> data)
{
    QTreeWidgetItem* item = NewTreeItem(parent, text);
    if (!parent)
        tree->addTopLevelItem(item);
    if (image >= 0)
        SetItemImage(item, image);
    // Set before the move below, after which data is empty.
    item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(data.get()));
    m_vecItemData.push_back(std::move(data));
    m_hLastInserted = item;
    return item;
}

void CDlgDirSel::SetItemImage(QTreeWidgetItem* item, int image)
{
    item->setData(0, Qt::UserRole + 1, image);
    if (m_pImageList)
        item->setIcon(0, QIcon(m_pImageList->GetIcon(image)));
}

// kArticleKinds is a mask and takes every record that shares a bit with it; any other value except
// kAllKinds must match a record's kind exactly. The items pointing to the records must be gone
// already, or ItemData would hand out dangling pointers.
void CDlgDirSel::DeleteItemData(int kinds)
{
    std::erase_if(m_vecItemData, [kinds](const std::unique_ptr<CTreeItemData>& data) {
        if (kinds == kAllKinds)
            return true;
        if (kinds == kArticleKinds)
            return (data->GetKind() & kArticleKinds) != 0;
        return data->GetKind() == kinds;
    });
}

// ---- The category tree ----------------------------------------------------------------------

void CDlgDirSel::FillCategoryTree()
{
    CTable* categories = m_pTADB ? DirSelTable(m_pTADB, QStringLiteral("CATEGORY_TAB")) : nullptr;
    if (!categories)
        return;
    // A later category of an equal key replaces the earlier one.
    std::map<int, CDB_StringID*> byKey;
    // The integer key puts "2" before "10", where text order would swap them. IDs without a
    // leading integer all read as 0, so only the last of those is kept.
    for (CData* child : DirSelChildren(categories))
        if (auto* entry = dynamic_cast<CDB_StringID*>(child))
            byKey[DirSelWtoi(entry->GetID1())] = entry;
    for (const auto& [key, category] : byKey) {
        QTreeWidgetItem* item = InsertItem(m_pCategoryTree, nullptr, category->GetString(), -1,
                                           std::make_unique<CTreeItemCategory>(category));
        // The item must exist first because the children are hung below it; a category that ends
        // up with none is taken out again. Deleting a QTreeWidgetItem also removes it from its
        // tree.
        AddSubCategories(item, category);
        if (item->childCount() == 0)
            delete item;
    }
    FitTreeWidth(m_pCategoryTree);
}

// Sets the tree's minimum width so that its longest line fits, or as nearly as the dialog's fixed
// size allows. Collapsed branches are measured too, so opening one later needs no new fit.
void CDlgDirSel::FitTreeWidth(QTreeWidget* tree)
{
    const QFontMetrics fm = tree->fontMetrics();
    // The style's focus margin plus one pixel on either side is what Qt's item views keep around a
    // text.
    const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    int widest = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // Each ancestor costs one indentation, and the root's own branch mark one more. A family
        // three levels below its category therefore starts at 4 indentations, or 80 pixels at 20
        // each.
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
            ++depth;
        const int icon = (*it)->icon(0).isNull() ? 0 : tree->iconSize().width() + 4;
        widest = std::max(widest, depth * tree->indentation() + icon + margin + fm.horizontalAdvance((*it)->text(0)));
    }
    const int frame = 2 * tree->frameWidth();
    const int bar = tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    // The vertical scroll bar's width is reserved even while the bar is not shown, so its
    // appearing does not cover the texts.
    const int wanted = std::max({kTreeWidth, tree->minimumWidth(), widest + frame + bar});
    // Shown, the dialog keeps its size: the tree takes what the others leave it and scrolls
    // sideways for the rest.
    const int room = m_bSizeFixed ? tree->minimumWidth() + SpareWidth() : wanted;
    tree->setMinimumWidth(std::min(wanted, room));
    if (wanted > room) {
        // A stretched last column would be fitted to the viewport, leaving nothing to scroll
        // sideways to.
        tree->header()->setStretchLastSection(false);
        tree->setColumnWidth(0, widest);
    }
}

// The width the dialog has beyond its layout's minimum, so one widget's minimum can be raised by
// this much without widening the dialog. At 1904 wide with a minimum of 1500 it is 404; it is 0
// rather than negative when the layout already needs more.
int CDlgDirSel::SpareWidth() const
{
    return std::max(0, width() - minimumSizeHint().width());
}

void CDlgDirSel::FitDescriptionListsLater()
{
    if (m_bDescriptionFitDue)
        return;
    m_bDescriptionFitDue = true;
    // A zero timer fires once control is back in the event loop, when the handler filling the list
    // has finished. With the dialog as its context the call is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(0, this, [this] { FitDescriptionLists(); });
}

void CDlgDirSel::FitDescriptionLists()
{
    // Cleared first, so a change arriving during the fit can ask for another one.
    m_bDescriptionFitDue = false;
    const QRect area = AvailableAreaFor(this);
    // What the screen leaves the lists to grow by, the info list served first: it cannot be
    // scrolled; what the selection list cannot be given it wraps.
    // Shown, the dialog keeps its size: the lists grow into what the others leave them.
    int spare = m_bSizeFixed ? SpareWidth()
                : area.isEmpty() ? QWIDGETSIZE_MAX / 2
                                 : std::max(0, area.width() - frameGeometry().width());
    bool grown = false;
    for (CExtListCtrl* list : {m_pInfoList, m_pSelectionList}) {
        const int columns = list->columnCount();
        int total = 0;
        // Tells whether some text exceeds its column's starting width; a list without one is left
        // as it is.
        bool wider = false;
        for (int column = 0; column < columns; ++column) {
            if (list->isColumnHidden(column))
                continue;
            // The list draws each text after a blank.
            const int first = column == 0 ? kArticleNumberWidth : kDescriptionWidth;
            int widest = first;
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                const QString text = list->topLevelItem(row)->text(column);
                if (text.isEmpty())
                    continue;
                QFont cellFont = list->font();
                // Bold text runs wider, so a bold cell is measured in the font it is drawn with.
                if (list->IsCellBold(row, column))
                    cellFont.setWeight(QFont::Bold);
                widest = std::max(widest, QFontMetrics(cellFont).horizontalAdvance(QLatin1Char(' ') + text) + 4);
            }
            wider = wider || widest > first;
            // The last column stretches to what the list gives it.
            if (column + 1 < columns && widest > list->columnWidth(column))
                list->setColumnWidth(column, widest);
            total += column + 1 < columns ? std::max(widest, list->columnWidth(column)) : widest;
        }
        if (!wider)
            continue; // the first widths hold every text
        const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        // Suppose the columns need 500, the frame 2 and the bar 17, so 519 in all, in a list now
        // 333 wide with 100 to spare. The list gets 433, the 100 are used up, and the list served
        // next can grow no further than its present width.
        const int needed = std::min(total + 2 * list->frameWidth() + bar, list->width() + spare);
        // The minimum is only ever raised here, so a shorter set of texts does not make the
        // columns jump back. Only growth beyond the list's actual width is taken from spare, since
        // the layout may already give it more than its minimum.
        if (needed > list->minimumWidth()) {
            spare -= std::max(0, needed - list->width());
            list->setMinimumWidth(needed);
            grown = true;
        }
    }
    if (grown)
        KeepInsideScreen();
}

// Works in two passes: the first keeps and orders the sub-categories worth showing, the second
// inserts them with their types and families. Empty branches are removed from the bottom up, first
// the type, then the sub-category, then in FillCategoryTree the category.
void CDlgDirSel::AddSubCategories(QTreeWidgetItem* categoryItem, CDB_StringID* category)
{
    CTable* table = DirSelTable(m_pTADB, category->GetID2());
    std::vector<std::pair<double, CDB_StringID*>> kept;
    for (CData* child : DirSelChildren(table)) {
        auto* subCategory = dynamic_cast<CDB_StringID*>(child);
        if (!subCategory || subCategory->GetID2() == QLatin1String("ACCTYPE_TAB") ||
            !IsSubCategorySwitchedOn(subCategory->GetID2()))
            continue;
        CTable* types = DirSelTable(m_pTADB, subCategory->GetID2());
        // One selectable type is enough, and with old products shown any type will do. A
        // sub-category with a missing or empty type table is left out in both modes.
        bool offered = false;
        for (CData* type : DirSelChildren(types))
            offered = offered || m_bShowDeleted || type->IsSelectable(0);
        if (offered)
            DirSelInsertBeforeEqual(kept, DirSelWtof(subCategory->GetID1()), subCategory);
    }
    for (const auto& [key, subCategory] : kept) {
        QTreeWidgetItem* subItem = InsertItem(m_pCategoryTree, categoryItem, subCategory->GetString(), -1,
                                              std::make_unique<CTreeItemSubCategory>(subCategory, category));
        // Set membership goes by the sub-category's own ID, while the switches above go by the
        // type table it names.
        const bool setFlag = DirSelIsSetSubCategory(subCategory->GetID());
        for (CDB_StringID* type : EntriesByFloatKey(DirSelTable(m_pTADB, subCategory->GetID2()))) {
            QTreeWidgetItem* typeItem = InsertItem(m_pCategoryTree, subItem, type->GetString(), -1,
                                                   std::make_unique<CTreeItemType>(type, subCategory, category));
            // Zero means either that no product of the type may be shown or that one of them has
            // no family; the type is dropped in both cases.
            const int families = subCategory->GetID() == QLatin1String("CATEG_ACTUATOR") ? AddActuatorFamilies(typeItem)
                                                                                         : AddProductFamilies(typeItem, setFlag);
            if (families == 0)
                delete typeItem;
        }
        if (subItem->childCount() == 0)
            delete subItem;
    }
}

// Type tables missing from the list below count as switched on, and so does everything when there
// is no application object. A new kind that can be switched off needs its type table entered here.
bool CDlgDirSel::IsSubCategorySwitchedOn(const QString& typeTableID) const
{
    const CQuorraApp* app = QORApp;
    if (!app)
        return true;
    static const struct {
        const char* table;
        bool (CQuorraApp::*used)() const;
    } switches[] = {
        {"DPCTYPE_TAB", &CQuorraApp::IsDpCUsed},        {"TRVTYPE_TAB", &CQuorraApp::IsTrvUsed},
        {"CVTYPE_TAB", &CQuorraApp::IsCvUsed},          {"PICVTYPE_TAB", &CQuorraApp::IsPICvUsed},
        {"AIRVTYPE_TAB", &CQuorraApp::IsAirVSepUsed},   {"SEPTYPE_TAB", &CQuorraApp::IsAirVSepUsed},
        {"DPCBALCTRLVALV_TAB", &CQuorraApp::IsDpCBCVUsed}, {"SHUTOFF_TAB", &CQuorraApp::IsShutOffVUsed},
        // The same switches for sub-categories that name the type tables of those kinds.
        {"DPCBCVTYPE_TAB", &CQuorraApp::IsDpCBCVUsed},  {"SHUTTYPE_TAB", &CQuorraApp::IsShutOffVUsed},
        {"RVINSTYPE_TAB", &CQuorraApp::IsTrvUsed},
        {"VSSLTYPE_TAB", &CQuorraApp::IsPressMaintUsed},
    };
    for (const auto& s : switches)
        if (typeTableID == QLatin1String(s.table))
            return (app->*s.used)();
    return true;
}

// Finds a type's families through its products, so a family appears only if at least one product
// that may be shown refers to it. Returns the number of families inserted. The item must carry a
// record with levels, as AddSubCategories gives it, because the cast below is unchecked.
int CDlgDirSel::AddProductFamilies(QTreeWidgetItem* typeItem, bool setFlag)
{
    auto* data = static_cast<CTreeItemLevels*>(ItemData(typeItem));
    CDB_StringID* type = data->GetType();
    std::vector<std::pair<double, CDB_StringID*>> families;
    for (CData* child : DirSelChildren(DirSelTypeProducts(m_pTADB, type))) {
        auto* product = dynamic_cast<CDB_Product*>(child);
        // GetPartOfaSet() of 0 keeps a product out of the set sub-categories and 1 keeps it out of
        // the others; a product with any other value passes in both.
        if (!product || !IsShown(product) || (setFlag && product->GetPartOfaSet() == 0) ||
            (!setFlag && product->GetPartOfaSet() == 1))
            continue;
        auto* family = dynamic_cast<CDB_StringID*>(product->GetFamilyIDPtr().MP);
        // A product without family takes its whole type out of the tree.
        if (!family)
            return 0;
        // A product table may hold products of several types, so the family must name this type as
        // its second ID. Many products share a family, hence the search for one already listed.
        // Families of an equal key stay in the order in which their products are met.
        if (family->GetID2() == type->GetID() &&
            std::none_of(families.begin(), families.end(), [family](const auto& f) { return f.second == family; }))
            DirSelInsertAfterEqual(families, DirSelWtof(family->GetID1()), family);
    }
    // Inserting waits until all products have been looked at, so the early return above leaves no
    // half-filled type behind.
    for (const auto& [key, family] : families)
        InsertItem(m_pCategoryTree, typeItem, family->GetString(), -1,
                   std::make_unique<CTreeItemFamily>(SLevels{family, type, data->GetSubCategory(), data->GetCategory()}));
    return int(families.size());
}

// The same walk as AddProductFamilies over CDB_Actuator objects, without the test for sets. A
// shown actuator without a family likewise makes the whole type return 0.
int CDlgDirSel::AddActuatorFamilies(QTreeWidgetItem* typeItem)
{
    auto* data = static_cast<CTreeItemLevels*>(ItemData(typeItem));
    CDB_StringID* type = data->GetType();
    std::vector<std::pair<double, CDB_StringID*>> families;
    for (CData* child : DirSelChildren(DirSelTypeProducts(m_pTADB, type))) {
        auto* actuator = dynamic_cast<CDB_Actuator*>(child);
        if (!actuator || !IsShown(actuator))
            continue;
        auto* family = dynamic_cast<CDB_StringID*>(actuator->GetFamilyIDPtr().MP);
        if (!family)
            return 0;
        if (family->GetID2() == type->GetID() &&
            std::none_of(families.begin(), families.end(), [family](const auto& f) { return f.second == family; }))
            DirSelInsertAfterEqual(families, DirSelWtof(family->GetID1()), family);
    }
    for (const auto& [key, family] : families)
        InsertItem(m_pCategoryTree, typeItem, family->GetString(), -1,
                   std::make_unique<CTreeItemFamily>(SLevels{family, type, data->GetSubCategory(), data->GetCategory()}));
    return int(families.size());
}

// ---- Handlers -----------------------------------------------------------------------------

void CDlgDirSel::ClearCheckedHandles()
{
    m_hCheckedProduct = m_hCheckedPartner = m_hCheckedAdapter = m_hCheckedActuator = nullptr;
    m_hClearedFirst = m_hClearedSecond = nullptr;
}

void CDlgDirSel::OnCategorySelChanged()
{
    // Painting is held back while the old articles go, so the emptying does not show step by step.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pArticleTree, m_pPicture, m_pInfoList, m_pSelectionList})
        w->setUpdatesEnabled(false);
    // The accessories' items go with the tree.
    ClearAccessoryChecks(m_vecProductAccessories);
    ClearAccessoryChecks(m_vecActuatorAccessories);
    {
        // clear() would otherwise report a changed current item and run OnArticleSelChanged in the
        // middle of the emptying.
        const QSignalBlocker quiet(m_pArticleTree);
        m_pArticleTree->clear();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_pArticleTree, m_pPicture, m_pInfoList, m_pSelectionList})
        w->setUpdatesEnabled(true);
    m_pSelectionList->clear();
    m_pSelectionList->ClearStyles();
    m_Picture = QImage();
    m_pPicture->setPixmap(QPixmap());

    ClearCheckedHandles();
    m_hLastInserted = nullptr;
    // Comes after the tree is cleared and the handles are reset, since both led to these records.
    // The category tree's records must survive it, as the current item's is read just below.
    DeleteItemData(kArticleKinds);
    m_bDpCSetCategory = m_bCvSetCategory = false;

    QTreeWidgetItem* item = m_pCategoryTree->currentItem();
    CTreeItemData* data = ItemData(item);
    // Only a family has articles to list. On a category, a sub-category or a type, or with no
    // current item, the article tree stays empty.
    if (data && data->GetKind() == kFamily) {
        const QString subCategory = data->GetSubCategory() ? data->GetSubCategory()->GetID() : QString();
        if (subCategory == QLatin1String("CATEG_ACTUATOR")) {
            FillActuatorTree(item);
        } else {
            // At most one of the two flags is true: the DpC set has its own, and the other set
            // sub-categories share the second. Both were reset above, so the actuator branch
            // leaves them false.
            m_bDpCSetCategory = subCategory == QLatin1String("CATEG_DPCONTRSET");
            m_bCvSetCategory = DirSelIsSetSubCategory(subCategory) && !m_bDpCSetCategory;
            FillProductTree(item, IsSetCategory());
        }
        FitTreeWidth(m_pArticleTree);
        KeepInsideScreen();
    }
    m_pInfoList->clear();
    m_pInfoList->ClearStyles();
}

void CDlgDirSel::OnCategoryTreeEnter()
{
    if (m_pArticleTree->topLevelItemCount() > 0)
        m_pArticleTree->setFocus();
}

void CDlgDirSel::OnBnClickedTenderText()
{
    // Goes by the checked product, not the tree's current item. The kind is tested before the cast
    // because the cast itself checks nothing; with no product checked the button does nothing.
    CTreeItemData* data = ItemData(m_hCheckedProduct);
    auto* product = data && data->GetKind() == kProduct ? static_cast<CTreeItemProduct*>(data)->GetProduct() : nullptr;
    if (!product || !QORApp)
        return;
    CTender& tender = QORApp->GetTender();
    // A negative index means the tender has no such article, and then no dialog opens.
    if (tender.FindArticle(product->GetReference()) < 0)
        return;
    QString text;
    tender.GetTenderText(product->GetReference(), text, true);
    CTenderDlg dialog(this);
    dialog.SetTexts(product->GetReference(), product->GetName(), text);
    dialog.exec();
}

void CDlgDirSel::ShowProductPicture(const CDB_Product* product)
{
    // The old picture goes first, so each early return below leaves the field empty instead of
    // showing the previous product's picture.
    m_Picture = QImage();
    m_pPicture->setPixmap(QPixmap());
    if (!product || product->GetProdImgID().isEmpty() || !QORApp)
        return;
    const QString file = QORApp->GetProductPicture(product->GetProdImgID(), 0);
    // QImage gives a null image for a file it cannot read, so a missing and an unreadable picture
    // end the same way.
    const QImage picture = file.isEmpty() ? QImage() : QImage(file);
    if (picture.isNull())
        return;
    // The picture package has no display or orientation codes: every picture it holds is shown
    // and drawn upright.
    m_Picture = CDlgConfSel::FitProductPicture(picture, 1, 2, m_pPicture->contentsRect().size(),
                                               palette().color(QPalette::Button));
    m_pPicture->setPixmap(QPixmap::fromImage(m_Picture));
}
