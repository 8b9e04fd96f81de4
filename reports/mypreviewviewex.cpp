/*
 * Shows a form view's printout in a preview window of its own, with toolbars to print, zoom, turn
 * pages and switch between one and two pages. StartFormViewPrintPreview creates the window, asks
 * the view to prepare through Prepare, and shows it if the view agrees. The preview widget then
 * requests painting, which runs the view's print pass with the same m_Info that Prepare handed to
 * the view. Button clicks arrive in OnCommand by command id, and m_Buttons keeps the action, image
 * and key tip under that id. Closing the window ends the preview at the view once and then deletes
 * the window.
 */
#include "reports/mypreviewviewex.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "platform/ui/picturelib.h"
#include "reports/printjob.h"
#include "ui/formviewex.h"
#include "ui/ribbon.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace {

constexpr int kIdsCategory = 23281; // "Print Preview"
constexpr int kIdsTwoPages = 23290; // "&Two Pages"
constexpr int kIdsOnePage = 23299;  // "&One Page"
// The indicator texts of panes 1 to 3: "CAP", "NUM", "SCRL".
constexpr int kIndicatorTexts[3] = {23272, 23271, 23273};
constexpr int kIndicatorWidth = 30;

// Images of the other buttons in the strips.
enum PreviewImage : int { kImagePrint = 0, kImageZoomIn = 1, kImageZoomOut = 2, kImageClose = 3, kImageNext = 6, kImagePrev = 7 };

// The button's image at both sizes of the strips.
QIcon PreviewIcon(int image)
{
    // The 32-pixel strip gives the base icon. The 16-pixel picture is added when its strip has
    // one; otherwise Qt scales the large one down.
    QIcon icon = CRibbonImages(ProgramNamedPicture(QStringLiteral("IDB_PRINTPREVIEW32")), 32).GetIcon(image);
    const QIcon small = CRibbonImages(ProgramNamedPicture(QStringLiteral("IDB_PRINTPREVIEW16")), 16).GetIcon(image);
    if (!small.isNull())
        icon.addPixmap(small.pixmap(16, 16));
    return icon;
}

} // namespace

// The order matters: the widget must exist before the toolbars, since the button updates read its
// view mode and page, and the toolbars before OnUpdateNumPageChange, which relabels a button they
// create. The window deletes itself on close, so a pointer to it must not be kept beyond that.
CMyPreviewViewEx::CMyPreviewViewEx(CFormViewEx* view, QPrinter* printer)
    : QMainWindow(view ? view->window() : nullptr, Qt::Window), m_pView(view), m_pPrinter(printer)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(AppServices().LoadLocalizedString(kIdsCategory));
    m_Info.m_pPrinter = printer;
    m_Info.m_bPreview = true;
    m_pPreview = new QPrintPreviewWidget(printer, this);
    setCentralWidget(m_pPreview);
    connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this, &CMyPreviewViewEx::OnPaintRequested);
    BuildToolbar();
    BuildStatusBar();
    OnUpdateNumPageChange();
    // The page shown changes by these buttons and by scrolling; the preview tells of both.
    connect(m_pPreview, &QPrintPreviewWidget::previewChanged, this, &CMyPreviewViewEx::UpdatePageButtons);
    UpdatePageButtons();
}

// Pages count from 1. On page 1 of 3 Next is enabled and Previous is not; on page 3 of 3 it is the
// reverse; a single page disables both.
void CMyPreviewViewEx::UpdatePageButtons()
{
    const int page = m_pPreview->currentPage();
    if (QAction* next = GetButton(ID_PREVIEW_NEXT))
        next->setEnabled(page < m_pPreview->pageCount());
    if (QAction* prev = GetButton(ID_PREVIEW_PREV))
        prev->setEnabled(page > 1);
}

CMyPreviewViewEx::~CMyPreviewViewEx() = default;

// Must succeed before the window is shown, because painting later uses the m_Info the view has
// been given here. False when the view or printer is null or the view declines.
bool CMyPreviewViewEx::Prepare()
{
    return m_pView && m_pPrinter && m_pView->OnPreparePrinting(&m_Info);
}

void CMyPreviewViewEx::ShowPlaced()
{
    // A window left to its own size would open as small as its toolbars, in the screen's corner.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // The window takes 90 % of the free screen area, centred. For an area of 1920 x 1040 at
        // the origin that is 1728 x 936, placed at (95, 51).
        const QSize size = area.size() * 0.9;
        resize(size);
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    m_pPreview->fitInView();
    show();
}

void CMyPreviewViewEx::BuildToolbar()
{
    // Panels of the category, their buttons, texts and prompts.
    QToolBar* print = addToolBar(AppServices().LoadLocalizedString(23282)); // "Print"
    AddButton(print, ID_PREVIEW_PRINT, 23283, 23284, kImagePrint);
    QToolBar* zoom = addToolBar(AppServices().LoadLocalizedString(23285)); // "Zoom"
    AddButton(zoom, ID_PREVIEW_ZOOMIN, 23286, 23287, kImageZoomIn);
    AddButton(zoom, ID_PREVIEW_ZOOMOUT, 23288, 23289, kImageZoomOut);
    AddButton(zoom, ID_PREVIEW_NUMPAGE, kIdsOnePage, 23291, -1);
    QToolBar* preview = addToolBar(AppServices().LoadLocalizedString(23292)); // "Preview"
    AddButton(preview, ID_PREVIEW_NEXT, 23293, 23295, kImageNext);
    AddButton(preview, ID_PREVIEW_PREV, 23294, 23296, kImagePrev);
    AddButton(preview, ID_PREVIEW_CLOSE, 23297, 23298, kImageClose);
    for (QToolBar* bar : {print, zoom, preview}) {
        bar->setMovable(false);
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->setIconSize(QSize(32, 32));
    }
    UpdateMnemonics();
}

// Gives the actions Alt shortcuts from the "&" in their labels, so "&Two Pages" gets Alt+T. When
// two labels mark the same letter, the first one met keeps it and the later one gets none, as Qt
// fires neither of two actions sharing a shortcut. Run it again after a label changes.
void CMyPreviewViewEx::UpdateMnemonics()
{
    // A toolbar's button shows its label without the mark and makes no shortcut of it.
    QList<QKeySequence> taken;
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        for (QAction* action : bar->actions()) {
            const QKeySequence key = QKeySequence::mnemonic(action->text());
            const bool free = !key.isEmpty() && !taken.contains(key);
            action->setShortcut(free ? key : QKeySequence());
            if (free)
                taken << key;
        }
}

void CMyPreviewViewEx::AddButton(QToolBar* panel, int id, int textId, int promptId, int image)
{
    // The toolbar owns the action and m_Buttons just refers to it. The click handler captures the
    // id by value, not this reference.
    SButton& button = m_Buttons[id];
    button.action = panel->addAction(AppServices().LoadLocalizedString(textId));
    button.action->setData(id);
    ApplyCommandPrompt(button.action, promptId);
    SetButtonImage(button, image);
    connect(button.action, &QAction::triggered, this, [this, id] { OnCommand(id); });
}

void CMyPreviewViewEx::SetButtonImage(SButton& button, int image)
{
    button.image = image;
    // A negative image means a button without a picture; the page layout button starts so until
    // OnUpdateNumPageChange sets one.
    button.action->setIcon(image >= 0 ? PreviewIcon(image) : QIcon());
}

void CMyPreviewViewEx::BuildStatusBar()
{
    for (int pane = 0; pane < 3; ++pane) {
        auto* label = new QLabel(AppServices().LoadLocalizedString(kIndicatorTexts[pane]), this);
        label->setObjectName(QStringLiteral("indicator%1").arg(kIndicatorCommands[pane]));
        label->setMinimumWidth(kIndicatorWidth);
        label->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(label);
        m_arIndicators[pane] = label;
    }
}

void CMyPreviewViewEx::ApplyCommandPrompt(QAction* action, int promptId)
{
    if (!action)
        return;
    const QString prompt = AppServices().LoadLocalizedString(promptId);
    // The status tip is set just for a prompt with a line break; the tool tip is set either way.
    if (prompt.contains(u'\n'))
        action->setStatusTip(LoadCommandStringPart(promptId, true));
    action->setToolTip(LoadCommandStringPart(promptId, false));
}

QAction* CMyPreviewViewEx::GetButton(int id) const
{
    const auto it = m_Buttons.find(id);
    return it == m_Buttons.end() ? nullptr : it->second.action;
}

int CMyPreviewViewEx::GetButtonImage(int id) const
{
    const auto it = m_Buttons.find(id);
    return it == m_Buttons.end() ? -1 : it->second.image;
}

QString CMyPreviewViewEx::GetButtonKeyTip(int id) const
{
    const auto it = m_Buttons.find(id);
    return it == m_Buttons.end() ? QString() : it->second.keyTip;
}

QLabel* CMyPreviewViewEx::GetIndicator(int pane) const
{
    // Panes are numbered from 1 while the array starts at 0; other numbers give null.
    return pane >= 1 && pane <= 3 ? m_arIndicators[pane - 1] : nullptr;
}

int CMyPreviewViewEx::GetPagesShown() const
{
    // Any mode other than the single page view counts as two pages.
    return m_pPreview->viewMode() == QPrintPreviewWidget::SinglePageView ? 1 : 2;
}

bool CMyPreviewViewEx::OnCommand(int id)
{
    switch (id) {
    case ID_PREVIEW_PRINT:
        if (m_pView)
            m_pView->RequestPrint();
        return true;
    case ID_PREVIEW_ZOOMIN:
        m_pPreview->zoomIn();
        return true;
    case ID_PREVIEW_ZOOMOUT:
        m_pPreview->zoomOut();
        return true;
    case ID_PREVIEW_NUMPAGE:
        // The mode must change first, since OnUpdateNumPageChange reads it back to choose the
        // label.
        m_pPreview->setViewMode(GetPagesShown() == 1 ? QPrintPreviewWidget::FacingPagesView
                                                     : QPrintPreviewWidget::SinglePageView);
        OnUpdateNumPageChange();
        return true;
    case ID_PREVIEW_NEXT:
        m_pPreview->setCurrentPage(m_pPreview->currentPage() + 1);
        UpdatePageButtons();
        return true;
    case ID_PREVIEW_PREV:
        m_pPreview->setCurrentPage(m_pPreview->currentPage() - 1);
        UpdatePageButtons();
        return true;
    case ID_PREVIEW_CLOSE:
        close();
        return true;
    default:
        return false;
    }
}

// Brings the layout button in line with the view mode and tells whether it changed. The stored
// image serves as the record of the last state, so a repeated call in the same mode does nothing
// and returns false.
bool CMyPreviewViewEx::OnUpdateNumPageChange()
{
    SButton& button = m_Buttons[ID_PREVIEW_NUMPAGE];
    const bool one = GetPagesShown() == 1;
    const int wanted = one ? kImageOnePage : kImageTwoPages;
    if (!button.action || button.image == wanted)
        return false;
    // The button offers the other layout: label, image and key tip go together.
    SetButtonImage(button, wanted);
    button.keyTip = one ? QStringLiteral("2") : QStringLiteral("1");
    button.action->setText(AppServices().LoadLocalizedString(one ? kIdsTwoPages : kIdsOnePage));
    UpdateMnemonics();
    return true;
}

// Draws the pages whenever the preview widget asks for them, and keeps the result of the pass in
// m_iPages. Once the preview has ended, or the view is gone, nothing is drawn.
void CMyPreviewViewEx::OnPaintRequested(QPrinter* printer)
{
    if (!m_pView || m_bEnded)
        return;
    QPainter dc;
    if (!dc.begin(printer))
        return;
    m_iPages = CPrintJob(m_pView.data()).RunPreviewPass(&dc, &m_Info);
    dc.end();
}

void CMyPreviewViewEx::closeEvent(QCloseEvent* event)
{
    if (!m_bEnded && m_pView) {
        // Set before the view is told, so that a second close or a paint request arising from that
        // call finds the preview already ended.
        m_bEnded = true;
        m_pView->OnEndPrintPreview(nullptr, &m_Info, QPoint(), this);
    }
    QMainWindow::closeEvent(event);
}

// Returns as soon as the window is shown, without waiting for it to close. False means the view
// declined or was null.
bool StartFormViewPrintPreview(CFormViewEx* view)
{
    auto* preview = new CMyPreviewViewEx(view, ApplicationPrinter());
    if (!preview->Prepare()) {
        // Deletion on close does not apply here, as this window was never shown or closed.
        delete preview;
        return false;
    }
    preview->ShowPlaced();
    return true;
}
