#pragma once
// CRViewProj: the print engine of the project (right view 4). It draws nothing on screen; it is
// told what to print, one of seven kinds, and then runs as the view of a print job or preview:
// each chosen module's network sheets with its information block (module pages), one page of
// the component sheet per chosen circuit (circuit pages), the selected-products pages, the
// logged-data summary, one logged-data record, the chosen quick measurements and the network as a
// tree of module cards (CNetworkTreePages). Every page has the header, footer and, where the
// kind has one, the information line and title band of the page setup; module, circuit and
// product jobs start with the project information page when the page setup asks for it.
//
// Invariant: at most one kind flag is set, except that circuit pages also set the module-pages
// flag; the kind is the first flag set in the order tree, selected products, logged-data
// summary, logged data, quick measurements, circuit, else module pages. A selection stays until
// the next one (a preview and then printing print the same). The page list is made in
// OnBeginPrinting, page n of the job being entry n - 1; the job's last page is the list's
// length, so an empty list ends the job before any page. The sheets of a job exist from
// OnPreparePrinting to OnEndPrinting (a preview pass after an earlier one makes them again),
// except the quick-measurement sheet, kept until the next job of its kind. The view owns its sheets and page list, never the modules or records it
// points to. GUI thread only.

#include "app/projectexport.h"
#include "core/sortedlist.h"
#include "reports/rscrollview.h"

#include <QVector>

#include <memory>

class CData;
class CLog;
class CNetworkTreePages;
class CDS_HydroMod;
class CSheetHMCalc;
class CSSheetLDSumm;
class CTable;
class ISelProdPrintContainer;

class CRViewProj : public CRScrollView, public IProjectPrint {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 4;
    // The control id of the hidden sheets of a job.
    static constexpr int kPrintSheetId = 1026;

    enum class EPrintKind { NetworkTree, SelectedProducts, LoggedDataSummary, LoggedData, QuickMeasurements,
                            CircuitPages, ModulePages };

    // One printed page of a sheet-based kind. The project information page has no module and
    // sheet 0, sub-page 0 (circuit pages: 1, 1).
    struct _Pages {
        CDS_HydroMod* pHM = nullptr;
        int iSheet = 0;   // module pages: logical network sheet 1..5; products: page 0..13; else 1
        int iSubPage = 0; // printed page of that sheet, from 1
        quint8 bValid = 1;
        bool operator==(const _Pages&) const = default;
    };

    explicit CRViewProj(QWidget* parent = nullptr);
    ~CRViewProj() override;

    // ---- choosing what to print; each first clears the seven flags and the module list --------
    void ResetPrintSelection();
    // Module pages of the object, then the print command. Recursive: the object (unless it is
    // the network table or a circuit) and every module below it holding circuits, depth first,
    // children by ascending position, a circuit leaving out its subtree. Not recursive: the
    // object alone when it is a module holding circuits, else nothing.
    void PrintModule(CData* object, bool recursive) override;
    void ClearPrintList() override { ResetPrintSelection(); }
    // Module pages of the list's modules (copied, keys 0, 1, ...); print now: only the print
    // command, the selection as it is.
    void SetModulePages(CRankList* modules, bool printNow);
    // Makes the module-pages selection circuit pages (one component page a module).
    void SetCircuitPages() { m_bCircuit = true; }
    // The network tree below root (null: "PIPING_TAB"), compact cards or not.
    void SetNetworkTree(CTable* root, bool printNow, bool compact);
    void SetSelectedProducts(bool printNow);
    void SetLoggedDataSummary(bool printNow);
    // The record printed is the one set with SetLoggedDataRecord.
    void SetLoggedData(bool printNow);
    void SetLoggedDataRecord(CLog* record) { m_pLoggedData = record; }
    void SetQuickMeasurements(CRankList* measurements, bool printNow);

    EPrintKind GetPrintKind() const;
    bool IsModulePagesFlag() const { return m_bModulePages; }
    bool IsCircuitFlag() const { return m_bCircuit; }
    CTable* GetTreeRoot() const { return m_pTreeRoot; }
    bool IsCompactTree() const { return m_bCompactTree; }
    // The chosen objects in list order.
    QList<CData*> GetModuleList() const;
    const QVector<_Pages>& GetPages() const { return m_Pages; }

    // ---- the print hooks ----------------------------------------------------------------------
    // Makes the kind's sheet (hidden, id 1026); false, with "Command failed." on the status bar,
    // when it cannot; false without a word for a tree, module or circuit job without any page and a selected-products job without its container.
    bool OnPreparePrinting(CPrintInfo* info) override;
    // Printer-size fonts, then the kind's page list; the job's last page is its length.
    void OnBeginPrinting(QPainter* dc, CPrintInfo* info) override;
    // Page m_nCurPage of the list; the last one clears the more-pages flag.
    void OnPrint(QPainter* dc, CPrintInfo* info) override;
    // The job's sheets go (the quick-measurement one stays), the page rectangle becomes the
    // client area at least 900 wide, fonts at screen size.
    void OnEndPrinting(QPainter* dc, CPrintInfo* info) override;

    // One page of a sheet into the rectangle of the painter's device, printer or preview alike:
    // the grid paints on any painter. False when the sheet did not print it.
    bool PrintSheetPage(QPainter* dc, CSSheet* sheet, const CSheetRect& rect, const _Pages& page, bool fit);

    // The job's sheets, for hosts and tests; null outside a job (the quick-measurement sheet
    // excepted).
    CSheetHMCalc* GetPrintGrid() const { return m_pPrintGrid.get(); }
    CSSheetLDSumm* GetSummarySheet() const { return m_pSummarySheet.get(); }
    CSSheet* GetCircuitSheet() const { return m_pCircuitSheet.get(); }
    CSSheet* GetLoggedDataSheet() const { return m_pLoggedDataSheet.get(); }
    CSSheet* GetQuickMeasSheet() const { return m_pQuickMeasSheet.get(); }
    // The network tree's layout of the running job.
    const CNetworkTreePages& GetTreePages() const { return *m_pTreePages; }

    // The tree kind's steps, laid out by the tree pages: the layout of the whole job (its page
    // count), one page of the job printed (header, footer, cards), one laid-out page's cards
    // drawn, the layout freed. DrawModuleCard answers the card's rectangle at (x, y) in device
    // units and paints it only with draw.
    int BuildTreePages(QPainter* dc, CPrintInfo* info);
    void PrintTreePage(QPainter* dc, CPrintInfo* info);
    void DrawTreePage(QPainter* dc, int page);
    void FreeTreePages();
    QRect DrawModuleCard(QPainter* dc, CDS_HydroMod* module, int x, int y, bool draw) const;

private:
    void ClearFlags();
    void CollectModules(CData* object, int* counter);
    bool ProjectInfoPage() const;
    bool HasPrintableModule();
    bool HasProductContainer();
    bool HasJobSheet() const;
    bool MakeJobSheets();
    bool CreatePrintGrid();
    void TakeNetworkViewColumns();

    // Page-list builders.
    void BeginJobPages(QPainter* dc);
    void BuildModulePages(QPainter* dc);
    void BuildCircuitPages(QPainter* dc);
    void BuildSelectedProductPages(QPainter* dc);
    void BuildSingleSheetPages(QPainter* dc);
    QList<int> ChosenSheets(CDS_HydroMod* module);
    // The head of a module page: header, information line, name band and information block;
    // the block's bottom.
    int DrawModuleHead(QPainter* dc, CDS_HydroMod* module, int page, bool balancing, bool draw);

    // Page routines.
    void PrintModulePage(QPainter* dc, int index, int headerBottom);
    void PrintProductPage(QPainter* dc, int index, int headerBottom);
    void PrintSingleSheetPage(QPainter* dc, int index, int headerBottom);
    void PrintProjectInfoPage(QPainter* dc, int index, int headerBottom);
    CSSheet* SingleSheet() const;

    bool m_bModulePages = false;
    bool m_bTree = false;
    bool m_bCircuit = false;
    bool m_bSelectedProducts = false;
    bool m_bLoggedDataSummary = false;
    bool m_bLoggedData = false;
    bool m_bQuickMeasurements = false;
    std::unique_ptr<CSheetHMCalc> m_pPrintGrid;
    std::unique_ptr<CSSheet> m_pCircuitSheet;
    std::unique_ptr<CSSheetLDSumm> m_pSummarySheet;
    std::unique_ptr<CSSheet> m_pLoggedDataSheet;
    std::unique_ptr<CSSheet> m_pQuickMeasSheet;
    CLog* m_pLoggedData = nullptr;
    CTable* m_pTreeRoot = nullptr;
    CRankList m_ModuleList;
    QVector<_Pages> m_Pages;
    int m_iPageCount = 0;
    bool m_bCompactTree = false;
    ISelProdPrintContainer* m_pContainer = nullptr; // of the running job
    std::unique_ptr<CNetworkTreePages> m_pTreePages;
};

// The view's registration as right view 4.
void RegisterProjectPrintView();
