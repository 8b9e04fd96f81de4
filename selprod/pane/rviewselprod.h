#pragma once
// Right view 9, the selected products: it draws nothing itself and owns the selected-products
// pane, which it places over the frame's view area (from the left pane's right edge, under the
// ribbon, down to the status bar) as a fixed child of the frame that the user cannot float, close
// or size. It shows the pane while it is shown (the Results tab is active) and hides it when
// another view comes; it hands out the print container and runs the workbook and GAEB 90 exports
// of the selected products.
//
// Invariants: the pane's window exists from the first ShowPane on (a view without frame keeps the
// pane inside itself); the pages are rebuilt only when the project's results changed since the
// last rebuild, which clears that flag. The export and print containers are made on first use and
// live as long as the view. The one view registers itself as the program's selected-products view
// and as the print job's source while it lives. GUI thread only.

#include "app/calccmds.h"
#include "app/mainframe.h"
#include "reports/drawset.h"
#include "reports/print/printsources.h"
#include "ui/formviewex.h"

#include <QPointer>

class CContainerForExcelExport;
class CContainerForPrint;
class CKelDatabase;
class CSelProdDockPane;

class CRViewSelProd : public CFormViewEx,
                      public CDrawSet,
                      public CSelProdPages,
                      public CSelProdGaebExport,
                      public CSelProdExporter,
                      public ISelProdPrintSource {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 9;
    static constexpr int kTemplateId = 901;
    static constexpr int kPaneControlId = 410;

    explicit CRViewSelProd(QWidget* parent = nullptr);
    ~CRViewSelProd() override;

    // Creates the pane's window when it has none; then shows it and rebuilds the pages when the
    // results changed (forced: otherwise re-selects the current page).
    void ShowPane(bool forced);
    // False when the pane has no window; otherwise hides it, true.
    bool HidePane();
    // Nothing while the pane has no window. With the results changed: the pane rebuilds (wait
    // cursor while this is the active view), renumbering the stored selections when asked, and
    // the flag is cleared; unchanged, takeActiveTab only re-selects the current page.
    void RefreshPages(bool renumber, bool takeActiveTab);
    void RefreshPages() override { RefreshPages(false, false); }
    void RefreshPagesInStoredOrder() override { RefreshPages(true, false); }
    // True only when the page was shown as a tab, not already active, and is now; false before
    // the pane's first showing.
    bool ActivatePage(int pageNumber) override;
    // The print container, made at the first request and kept.
    ISelProdPrintContainer* GetContainerForPrint() override;
    // The workbook from the export container (made at the first export and kept); an empty path
    // asks for the file, a given one is written without asking.
    void ExportXlsx(const QString& path) override;
    // The GAEB 90 file of the pane's article list, D81 or D82 with prices; nothing when the
    // export container cannot be prepared.
    void ExportGaeb(bool d82) override;

    // The pane's window: hidden, then placed over the view area; false when it could not be made.
    bool CreatePane();
    // Message 2872: the pane follows the frame's left pane, ribbon and status bar.
    void OnMainFrameResized();

    CSelProdDockPane* GetPane() const { return m_pPane; }
    bool HasPaneWindow() const { return m_bPaneWindow && m_pPane; }
    CContainerForExcelExport* GetExportContainer() const { return m_pExportContainer; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The size handling of the form view is not wanted: the pane is placed by the frame's message.
    void resizeEvent(QResizeEvent* event) override;

private:
    // The rectangle of the pane in its parent's coordinates: the frame's view area, or this view's
    // client area without frame.
    QRect PaneRect() const;

    CKelDatabase* m_pKelDB;
    // Watched: in the frame, the frame may delete it before the view.
    QPointer<CSelProdDockPane> m_pPane;
    bool m_bPaneWindow = false;
    CContainerForExcelExport* m_pExportContainer = nullptr;
    CContainerForPrint* m_pPrintContainer = nullptr;
};

// The program's one selected-products view; null while there is none.
extern CRViewSelProd* pRViewSelProd;
