/*
 * Serves the frame's page, export and print requests from one on-screen pane and two hidden
 * containers made at first use. Showing the widget and a GAEB export both go through the
 * four-argument RefreshPages before the pane is read, while the workbook and print containers
 * build pages of their own and do not depend on it.
 */
#include "selprod/pane/rviewselprodstandin.h"

#include "core/database.h"
#include "project/datastruct.h"
#include "selprod/pane/selprodcontainer.h"
#include "selprod/pane/selprodgaebexport.h"
#include "selprod/pane/selproddockpane.h"
#include "platform/ui/waitcursor.h"

#include <QTabWidget>
#include <QVBoxLayout>

CRViewSelProdStandIn::CRViewSelProdStandIn(QWidget* parent) : QWidget(parent), m_pPane(new CSelProdDockPane(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pPane);
    RegisterSelProdPrintSource(this);
}

CRViewSelProdStandIn::~CRViewSelProdStandIn()
{
    // Only the view's own registration is withdrawn; a source that registered later stays in
    // place.
    if (GetSelProdPrintSource() == this)
        RegisterSelProdPrintSource(nullptr);
}

ISelProdPrintContainer* CRViewSelProdStandIn::GetContainerForPrint()
{
    if (!m_pPrintContainer)
        m_pPrintContainer = new CContainerForPrint(this);
    return m_pPrintContainer;
}

void CRViewSelProdStandIn::RefreshPages(bool renumber, bool printMode, bool forExport, bool followSelectionDialog)
{
    auto* project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    // The pane clears the changed flag only in a plain refresh, so a fill with forExport leaves it
    // set and the next plain call rebuilds the pages for the screen.
    if (project && project->IsChanged() && project->HasProjectData()) {
        std::unique_ptr<CWaitCursor> wait;
        if (isVisible())
            wait = std::make_unique<CWaitCursor>();
        m_pPane->Refresh(renumber, printMode, forExport, followSelectionDialog);
    } else if (followSelectionDialog) {
        m_pPane->ActivatePageOfSelectionDialog();
    }
}

bool CRViewSelProdStandIn::ActivatePage(int pageNumber)
{
    m_pPane->ActivatePage(pageNumber);
    // The pane ignores a page without a tab, so the outcome is read back from both its page number
    // and its current tab.
    return m_pPane->GetCurrentPage() == pageNumber && m_pPane->GetPage(pageNumber) &&
           m_pPane->GetTabs()->currentWidget() == m_pPane->GetPage(pageNumber);
}

void CRViewSelProdStandIn::ActivatePageOfSelectionDialog() { m_pPane->ActivatePageOfSelectionDialog(); }

void CRViewSelProdStandIn::ExportGaeb(bool d82)
{
    RefreshPages(false, false, true, false);
    ::ExportGaeb(m_pPane->GetArticleGroupList(), d82);
}

void CRViewSelProdStandIn::ExportXlsx(const QString& path)
{
    if (!m_pExportContainer)
        m_pExportContainer = new CContainerForExcelExport(this);
    ExportSelProdWorkbook(*m_pExportContainer, path);
}

void CRViewSelProdStandIn::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RefreshPages(false, false, false, true);
}
