#pragma once
// Right view 9 until the selected-products view comes: it holds the pane and refreshes it as
// that view will (only when the project changed since the last refresh and holds anything to
// list; otherwise, when asked, it only follows the selection dialog). GUI thread only.

#include "app/calccmds.h"
#include "app/mainframe.h"
#include "reports/print/printsources.h"

#include <QWidget>

class CContainerForExcelExport;
class CContainerForPrint;
class CSelProdDockPane;

class CRViewSelProdStandIn : public QWidget,
                             public CSelProdPages,
                             public CSelProdGaebExport,
                             public CSelProdExporter,
                             public ISelProdPrintSource {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 9;

    // The view registers itself as the print job's source of the selected products while it lives.
    explicit CRViewSelProdStandIn(QWidget* parent = nullptr);
    ~CRViewSelProdStandIn() override;

    void RefreshPages() override { RefreshPages(false, false, false, false); }
    void RefreshPages(bool renumber, bool printMode, bool forExport, bool followSelectionDialog);
    // True only when it switched to the page.
    bool ActivatePage(int pageNumber) override;
    void ActivatePageOfSelectionDialog();
    // The GAEB 90 export of the pane's article list (D81, or D82 with prices), the pane brought
    // up to date for it first.
    void ExportGaeb(bool d82) override;
    // The workbook export from a hidden container made at the first export and kept; an empty
    // path asks for the file.
    void ExportXlsx(const QString& path) override;
    // The print container, made at the first request and kept.
    ISelProdPrintContainer* GetContainerForPrint() override;
    CSelProdDockPane* GetPane() const { return m_pPane; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CSelProdDockPane* m_pPane;
    CContainerForExcelExport* m_pExportContainer = nullptr; // children, deleted with the view
    CContainerForPrint* m_pPrintContainer = nullptr;
};
