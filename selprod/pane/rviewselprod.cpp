#include "selprod/pane/rviewselprod.h"

#include "core/database.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "selection/keldatabase.h"
#include "selprod/pane/selprodcontainer.h"
#include "selprod/pane/selprodgaebexport.h"
#include "selprod/pane/selproddockpane.h"

#include <QDockWidget>
#include <QStatusBar>
#include <QTabWidget>

CRViewSelProd* pRViewSelProd = nullptr;

CRViewSelProd::CRViewSelProd(QWidget* parent)
    : CFormViewEx(kTemplateId, parent), m_pKelDB(GetpKELDB()), m_pPane(new CSelProdDockPane(this))
{
    m_pPane->hide();
    pRViewSelProd = this;
    RegisterSelProdPrintSource(this);
}

CRViewSelProd::~CRViewSelProd()
{
    if (GetSelProdPrintSource() == this)
        RegisterSelProdPrintSource(nullptr);
    if (pRViewSelProd == this)
        pRViewSelProd = nullptr;
    delete m_pExportContainer;
    delete m_pPrintContainer;
    // The pane may live in the frame: it goes with the view all the same.
    delete m_pPane;
}

bool CRViewSelProd::CreatePane()
{
    if (!m_pPane)
        return false;
    if (m_bPaneWindow)
        return true;
    // Docked into the frame over the views; without frame it stays in the view.
    QWidget* host = GetMainFrame() ? static_cast<QWidget*>(GetMainFrame()) : this;
    m_pPane->hide();
    m_pPane->setParent(host);
    SetDlgCtrlID(m_pPane, kPaneControlId);
    m_pPane->setGeometry(PaneRect());
    m_bPaneWindow = true;
    return true;
}

QRect CRViewSelProd::PaneRect() const
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || m_pPane->parentWidget() != frame)
        return rect();
    const QWidget* ribbon = frame->menuWidget();
    const QDockWidget* left = frame->GetLeftPane();
    const QWidget* views = frame->centralWidget();
    const int top = ribbon && ribbon->isVisible() ? ribbon->geometry().bottom() + 1 : 0;
    const int ribbonHeight = ribbon && ribbon->isVisible() ? ribbon->height() : 0;
    const int statusHeight = frame->statusBar() && frame->statusBar()->isVisible() ? frame->statusBar()->height() : 0;
    // Over the view area as it is now: the left pane's edge may still be where another tab's
    // width put it while the views are laid out anew.
    const int x = views ? views->geometry().left() : left && left->isVisible() ? left->geometry().right() + 1 : 0;
    const int width = views ? views->width() : frame->width() - x;
    return QRect(x, top, width, std::max(0, frame->height() - ribbonHeight - statusHeight));
}

void CRViewSelProd::OnMainFrameResized()
{
    CMainFrame* frame = GetMainFrame();
    if (!HasPaneWindow() || !frame || !frame->menuWidget() || !frame->GetLeftPane())
        return;
    frame->setUpdatesEnabled(false);
    m_pPane->setGeometry(PaneRect());
    frame->setUpdatesEnabled(true);
}

void CRViewSelProd::ShowPane(bool forced)
{
    if (!HasPaneWindow() && !CreatePane())
        return;
    m_pPane->setGeometry(PaneRect());
    m_pPane->show();
    m_pPane->raise();
    RefreshPages(false, forced);
}

bool CRViewSelProd::HidePane()
{
    if (!HasPaneWindow())
        return false;
    m_pPane->hide();
    return true;
}

void CRViewSelProd::RefreshPages(bool renumber, bool takeActiveTab)
{
    if (!HasPaneWindow())
        return;
    CDataBase* project = GetProjectDatabase();
    if (project && project->IsChanged()) {
        CMainFrame* frame = GetMainFrame();
        std::unique_ptr<CWaitCursor> wait;
        if (frame && frame->GetActiveView() == this)
            wait = std::make_unique<CWaitCursor>();
        // The pane's refresh clears the flag.
        m_pPane->Refresh(renumber, false, false, false);
    } else if (takeActiveTab) {
        if (auto* page = qobject_cast<CSelProdPageBase*>(m_pPane->GetTabs()->currentWidget())) {
            m_pPane->ActivatePage(page->GetPageNumber());
            page->setFocus();
        }
    }
}

bool CRViewSelProd::ActivatePage(int pageNumber)
{
    if (!HasPaneWindow() || !m_pPane->ArePagesCreated())
        return false;
    CSelProdPageBase* page = m_pPane->GetPage(pageNumber);
    QTabWidget* tabs = m_pPane->GetTabs();
    if (!page || tabs->indexOf(page) < 0 || tabs->currentWidget() == page)
        return false;
    m_pPane->ActivatePage(pageNumber);
    return tabs->currentWidget() == page;
}

ISelProdPrintContainer* CRViewSelProd::GetContainerForPrint()
{
    if (!m_pPrintContainer)
        m_pPrintContainer = new CContainerForPrint(this);
    return m_pPrintContainer;
}

void CRViewSelProd::ExportXlsx(const QString& path)
{
    if (!m_pExportContainer)
        m_pExportContainer = new CContainerForExcelExport(this);
    ExportSelProdWorkbook(*m_pExportContainer, path);
}

void CRViewSelProd::ExportGaeb(bool d82)
{
    if (!m_pExportContainer)
        m_pExportContainer = new CContainerForExcelExport(this);
    if (!m_pExportContainer->Build())
        return;
    // The bill lists what the pane lists: brought up to date first when the results changed.
    RefreshPages(false, false);
    if (m_pPane)
        ::ExportGaeb(m_pPane->GetArticleGroupList(), d82);
}

bool CRViewSelProd::event(QEvent* event)
{
    if (CWindowMessage* message = AsWindowMessage(event); message && message->Message() == WM_USER_FRAMESIZED) {
        OnMainFrameResized();
        message->Result = 0;
        return true;
    }
    return CFormViewEx::event(event);
}

void CRViewSelProd::showEvent(QShowEvent* event)
{
    CFormViewEx::showEvent(event);
    ShowPane(false);
}

void CRViewSelProd::hideEvent(QHideEvent* event)
{
    CFormViewEx::hideEvent(event);
    // The view is hidden when another view comes, or with the whole frame: the pane goes too.
    if (!event->spontaneous())
        HidePane();
}

void CRViewSelProd::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Without frame the pane fills the view; in the frame it follows the view area.
    if (HasPaneWindow())
        m_pPane->setGeometry(PaneRect());
}
