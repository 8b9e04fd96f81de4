/*
 * Lets the user move between property pages through a tree, with one page visible at a time. A
 * mouse press first runs the current page's check and keeps the answer in a flag; the tree then
 * moves its selection, and the change handler reads that flag to show the new page or go back to
 * the old item. Selections made by the program raise a second flag and show no page. Pages are
 * placed in a rectangle taken from the laid-out controls, so OnInitDialog or a resize must come
 * before the first ShowPage.
 */
#include "dialogs/proppages/dlgctrlproptree.h"

#include "app/mainframe.h"
#include "dialogs/proppages/dlgctrlproppage.h"
#include "platform/ui/winmessage.h"
#include "ui/dialogext.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTreeWidgetItemIterator>

#include <algorithm>

// ---- CDlgCtrlPropPageMng -------------------------------------------------------------------

CDlgCtrlPropPageMng::CDlgCtrlPropPageMng(QWidget* parent) : QDialog(parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, DialogBackgroundColor());
    setPalette(palette);
    setAutoFillBackground(true);
}

CDlgCtrlPropPageMng::~CDlgCtrlPropPageMng() = default;

// The heading is read at placing time, so a page whose heading appears or disappears later must be
// placed again. With an area at top 10 and height 400, a page with a heading gets top 42 and
// height 368.
void CDlgCtrlPropPageMng::PlacePage(CDlgCtrlPropPage* page)
{
    const int band = page->GetHeading().isEmpty() ? 0 : kBandHeight;
    const QRect& a = m_PageArea;
    page->setGeometry(a.left(), a.top() + band, a.width(), a.height() - band);
}

void CDlgCtrlPropPageMng::ShowPage(CDlgCtrlPropPage* page)
{
    if (!page)
        return;
    // The new page is in place and visible before the old one is hidden, so the area is not left
    // bare in between. Showing the current page again only places and raises it.
    PlacePage(page);
    page->raise();
    page->show();
    if (m_pCurrentPage && m_pCurrentPage != page)
        m_pCurrentPage->hide();
    // paintEvent takes the heading from this pointer, so it is set before the repaint is
    // requested.
    m_pCurrentPage = page;
    update();
}

void CDlgCtrlPropPageMng::HidePage()
{
    if (m_pCurrentPage)
        m_pCurrentPage->hide();
    m_pCurrentPage = nullptr;
    update();
}

QColor CDlgCtrlPropPageMng::HeadingColor(int applicationLook)
{
    switch (applicationLook) {
    case 215:
    case 218:
        return QColor(0, 21, 110);
    case 216:
    case 217:
        return QColor(70, 70, 70);
    default:
        return QColor(252, 252, 254);
    }
}

// The host paints the band itself; the page starts below it and does not cover it.
void CDlgCtrlPropPageMng::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    if (!m_pCurrentPage || m_pCurrentPage->GetHeading().isEmpty())
        return;
    QPainter painter(this);
    const QRect band(m_PageArea.left(), m_PageArea.top(), m_PageArea.width(), kBandHeight);
    painter.fillRect(band, DialogBackgroundColor());
    painter.setFont(QApplication::font());
    const CMainFrame* frame = GetMainFrame();
    painter.setPen(HeadingColor(frame ? frame->GetApplicationLook() : CMainFrame::kDefaultApplicationLook));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(band.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs,
                     m_pCurrentPage->GetHeading());
}

// ---- CPropPageTreeWidget -------------------------------------------------------------------

void CPropPageTreeWidget::mousePressEvent(QMouseEvent* e)
{
    // The host's veto comes before the tree moves its selection.
    if (m_OnClick && !m_OnClick(e->position().toPoint())) {
        // The base handler is skipped, so the press neither changes the selection nor opens or
        // closes a branch.
        e->accept();
        return;
    }
    QTreeWidget::mousePressEvent(e);
}

// ---- CDlgCtrlPropTree ----------------------------------------------------------------------

CDlgCtrlPropTree::CDlgCtrlPropTree(QWidget* parent)
    : CDlgCtrlPropPageMng(parent), m_pTree(new CPropPageTreeWidget(this)),
      m_pPageRoom(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding)), m_pReset(new QPushButton(this)),
      m_pOk(new QPushButton(this)), m_pCancel(new QPushButton(this))
{
    SetDlgCtrlID(m_pTree, IDC_TREE);
    SetDlgCtrlID(m_pReset, IDC_BUTTON_RESET);
    SetDlgCtrlID(m_pOk, 1);
    SetDlgCtrlID(m_pCancel, 2);
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(true);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->m_OnClick = [this](const QPoint& at) { return OnTreeClick(at); };
    m_pOk->setDefault(true);
    // An auto-default button becomes the default while it has the focus; turning that off here
    // leaves OK as the dialog's default button.
    m_pReset->setAutoDefault(false);
    m_pCancel->setAutoDefault(false);

    // The tree on the left, the page area beside it, the buttons below both.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setHorizontalSpacing(kMargin);
    layout->setVerticalSpacing(kMargin);
    layout->addWidget(m_pTree, 0, 0);
    layout->addItem(m_pPageRoom, 0, 1);
    layout->setColumnMinimumWidth(0, 220);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pReset);
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    layout->addLayout(buttons, 1, 0, 1, 2);
    // 531 x 283 dialog units at the dialog font.
    resize(797, 460);

    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, &CDlgCtrlPropTree::OnSelChanged);
}

CDlgCtrlPropTree::~CDlgCtrlPropTree() = default;

bool CDlgCtrlPropTree::OnInitDialog()
{
    // The controls have their final geometry only after the layout has run, and the page area is
    // computed from it.
    if (QLayout* l = layout())
        l->activate();
    ComputePageArea();
    return true;
}

// QRect::right() is the last pixel inside, hence the + 1. A tree at left 10 and 220 wide has
// right() 229, so the area starts at 236, after six free pixels. With Cancel at top 420 the area's
// last row is 413, again leaving six.
void CDlgCtrlPropTree::ComputePageArea()
{
    const QRect tree = m_pTree->geometry();
    const QRect cancel = m_pCancel->geometry();
    SetPageArea(QRect(QPoint(tree.right() + 1 + kMargin, tree.top()), QPoint(cancel.right(), cancel.top() - kMargin - 1)));
}

void CDlgCtrlPropTree::resizeEvent(QResizeEvent* e)
{
    CDlgCtrlPropPageMng::resizeEvent(e);
    // Without this the tree and Cancel could still have their old geometry, and the page would be
    // fitted to the previous size.
    if (QLayout* l = layout())
        l->activate();
    ComputePageArea();
    if (m_pCurrentPage)
        PlacePage(m_pCurrentPage);
}

void CDlgCtrlPropTree::FitToPages(const std::vector<CDlgCtrlPropPage*>& pages)
{
    // The tree: its longest item beside the frame and a vertical bar it may come to need.
    const int frame = 2 * m_pTree->frameWidth();
    const int bar = m_pTree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pTree);
    const QFontMetrics fm = m_pTree->fontMetrics();
    const int margins = 2 * (m_pTree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_pTree) + 1);
    int longest = 0;
    // The iterator also visits items in collapsed branches, so opening one later does not need a
    // wider tree.
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) {
        // Counts the indentation steps before the text: a child of a root item has depth 2 when
        // roots are decorated, so an indentation of 20 adds 40 pixels.
        int depth = m_pTree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        longest = std::max(longest, depth * m_pTree->indentation() + fm.horizontalAdvance((*it)->text(0)) + margins);
    }
    const int treeWidth = longest + frame + bar;
    if (QGridLayout* grid = qobject_cast<QGridLayout*>(layout()))
        grid->setColumnMinimumWidth(0, std::max(220, treeWidth));
    // The page area: the largest page, its band above it when it has a heading.
    const QFontMetrics heading(QApplication::font());
    QSize room;
    for (CDlgCtrlPropPage* page : pages) {
        if (!page)
            continue;
        const bool band = !page->GetHeading().isEmpty();
        QSize need = page->sizeHint().expandedTo(page->minimumSizeHint());
        // The 6 covers the 3-pixel inset paintEvent uses on the left and as much on the right. A
        // page of 400 x 300 with a heading 450 wide needs 456 x 332.
        if (band)
            need = QSize(std::max(need.width(), heading.horizontalAdvance(page->GetHeading()) + 6), need.height() + kBandHeight);
        room = room.expandedTo(need);
    }
    m_pPageRoom->changeSize(room.width(), room.height(), QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A spacer changed after it was added to a layout takes effect only once the layout is
    // invalidated; sizeHint below would otherwise use the old room.
    if (QLayout* l = layout())
        l->invalidate();
    ResizeWithinScreen(this, sizeHint());
}

bool CDlgCtrlPropTree::AddPage(CDlgCtrlPropPage* page, QTreeWidgetItem** item)
{
    if (item)
        *item = nullptr;
    if (!page)
        return false;
    auto* root = new QTreeWidgetItem(m_pTree, QStringList(page->GetTitle()));
    // The pointer is stored as void* made from the base type CDlgCtrlPropPage*, and PageOf casts
    // back to exactly that type. Storing a derived pointer directly could give a wrong address.
    root->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(page)));
    if (item)
        *item = root;
    return true;
}

bool CDlgCtrlPropTree::AddChildPage(CDlgCtrlPropPage* parentPage, CDlgCtrlPropPage* page, QTreeWidgetItem** item)
{
    if (item)
        *item = nullptr;
    if (!page)
        return false;
    // Only the visible items are searched: a parent must be inserted and expanded first.
    QTreeWidgetItem* parent = m_pTree->topLevelItemCount() ? m_pTree->topLevelItem(0) : nullptr;
    // The walk goes down from the first root item and stops at the first match; it ends with null
    // after the last visible item.
    while (parent && PageOf(parent) != parentPage)
        parent = m_pTree->itemBelow(parent);
    if (!parent)
        return false;
    auto* child = new QTreeWidgetItem(parent, QStringList(page->GetTitle()));
    child->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(page)));
    if (item)
        *item = child;
    return true;
}

CDlgCtrlPropPage* CDlgCtrlPropTree::PageOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<CDlgCtrlPropPage*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// The flag makes OnSelChanged return at once, so the page on display does not change; a caller
// that wants the item's page must call ShowPage too. It works because the tree reports the change
// during setCurrentItem, before the flag is cleared.
void CDlgCtrlPropTree::SelectItem(QTreeWidgetItem* item)
{
    m_bProgramSelects = true;
    m_pTree->setCurrentItem(item);
    m_bProgramSelects = false;
}

bool CDlgCtrlPropTree::OnTreeClick(const QPoint& at)
{
    // The answer stays in m_bSelectionAllowed until the next click, so keyboard moves after a
    // refusal are refused too, even if the entries have been corrected since. With no current page
    // the click is allowed.
    if (m_pCurrentPage && !m_pCurrentPage->Verify()) {
        m_bSelectionAllowed = false;
        return false;
    }
    m_bSelectionAllowed = true;
    // A click on an item itself (not on its expand button) opens its branch.
    QTreeWidgetItem* hit = m_pTree->itemAt(at);
    // The item's visual rectangle leaves out the indentation where the expand button sits, so a
    // press there is left to the tree. A click on the item opens the branch but does not close it
    // here.
    if (hit && m_pTree->visualItemRect(hit).contains(at))
        hit->setExpanded(true);
    return true;
}

void CDlgCtrlPropTree::OnSelChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    if (m_bProgramSelects)
        return;
    if (!m_bSelectionAllowed) {
        // Going back through SelectItem keeps this handler from answering its own change.
        SelectItem(previous);
        return;
    }
    // An item without a page, or no item at all, leaves the current page on display.
    if (CDlgCtrlPropPage* page = PageOf(current))
        ShowPage(page);
}
