#pragma once
// CDlgPrint: the modeless "Print" window (template 391) where the user chooses what of the
// project to print: "Project" (circuit tables, detailed circuit view and the two structure
// layouts), "Selected products", "Logged data" or "Quick Measurements". It shows the chosen
// output as a tree of check boxes and a picture of the page layout, and prints or previews the
// checked items through the project print view (right view 4); it draws no page itself.
//
// Invariant: the tree always shows the output chosen in the list (empty when none is offered);
// items hold modules, records and pages by pointer only between two project changes: on the
// new-document message (2818) the logged-data entries are dropped and the output list and tree
// are built again from the new project. Items are not user-checkable: every check goes through
// the posted 2827, so a click toggles the state the item had when it was clicked. For a preview
// the dialog is the print notification of the form view shown and forwards the hooks to the
// print view it chose. GUI thread only.

#include "app/mainframe.h"
#include "reports/views/rviewchart.h"
#include "ui/dialogext.h"
#include "ui/printinfo.h"

#include <QPointer>
#include <QSet>
#include <QVector>

#include <functional>
#include <map>
#include <memory>

class CData;
class CTable;
class CDB_PageSetup;
class CExtTreeCtrl;
class CFormViewEx;
class CImageList;
class CLog;
class CRankList;
class CRScrollView;
class CRViewProj;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidgetItem;

class CDlgPrint : public CDialogExt, public IFormViewPrintNotification, public CPrintSelector {
    Q_OBJECT
public:
    enum : int {
        IDD = 391,
        IDC_OUTPUTLABEL = 1698, IDC_OUTPUT = 1641, IDC_TREE = 1080,
        IDC_EXPANDALL = 1696, IDC_COLLAPSEALL = 1697, IDC_SELECTALL = 1579, IDC_UNSELECTALL = 1578,
        IDC_HEADER = 1737, IDC_PROJECTINFO = 1738, IDC_PRINTERSETUP = 1702, IDC_INFOPAGE = 1736,
        IDC_LAYOUTGROUP = 1700, IDC_CIRCUITTABLES = 1667, IDC_DETAILEDCIRCUITS = 1699,
        IDC_STRUCTURE = 1664, IDC_CONDENSED = 1670, IDC_PICTURE = 1701,
        IDC_PREVIEW = 1660, IDC_PRINT = 1850, IDC_CLOSE = 2,
    };
    // The private check message: wParam the item's state at the click (bit 0) plus kExclusive,
    // lParam the item's window-independent number (see ItemNumber).
    static constexpr quint32 WM_USER_CHECKITEM = 2827;
    static constexpr quintptr kExclusive = 0x80;
    // The outputs as the list's item data (their text ids).
    enum EOutput : int { OutputNone = 0, OutputProject = 22388, OutputSelProducts = 22387,
                         OutputLoggedData = 22391, OutputQuickMeas = 23140 };
    // Logged-data entry kinds.
    enum ELogKind : int { LogRoot = 0, LogChart = 1, LogList = 2 };

    explicit CDlgPrint(QWidget* parent = nullptr);
    ~CDlgPrint() override;

    // Placement from "DialogPrint", texts, the outputs and their tree, "Circuit tables" checked.
    bool OnInitDialog() override;

    // Where the pages come from and, for a preview, which form view shows them; by default the
    // main frame's right views 4 and the active one (tests give their own). Not owned.
    void SetPrintView(CRViewProj* view) { m_pPrintViewOverride = view; }
    void SetPreviewView(CFormViewEx* view) { m_pPreviewOverride = view; }
    void SetChartView(CRViewChart* view) { m_pChartViewOverride = view; }
    // Runs the printer setup on the printer; true when the user accepted it. The default is the
    // platform's page setup dialog.
    using PrinterSetupRunner = std::function<bool(QPrinter* printer)>;
    static void SetPrinterSetupRunner(PrinterSetupRunner runner);

    // Hands the checked items to the print view and prints them (preview false) or opens the
    // preview. Nothing is output with nothing suitable checked.
    void PrintSelection(bool preview);
    void PrintSelection(int what) override { (void)what; PrintSelection(false); }

    // IFormViewPrintNotification: the hooks of the chosen view.
    bool OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(QPainter* dc, CPrintInfo* info) override;
    void OnPrint(QPainter* dc, CPrintInfo* info) override;
    void OnEndPrinting(QPainter* dc, CPrintInfo* info) override;
    void OnEndPrintPreview(QPainter* dc, CPrintInfo* info, QPoint point, QWidget* preview) override;
    void OnRequestPrint() override { PrintSelection(false); }

    // The current output (OutputNone when the list is empty) and the project layout checked
    // (its radio id, 0 when none).
    int GetOutput() const;
    int GetLayout() const;
    // Chooses an output as the list would (its tree is filled); false when it is not offered.
    bool SelectOutput(int output);
    // Checks a layout radio as a click would; false when it is disabled.
    bool SelectLayout(int radioId);
    // The image index of an item in the combined tree image list (-1 without image).
    static int GetItemImage(const QTreeWidgetItem* item);
    // The GIF id of the page-layout picture shown (500 to 513).
    int GetPictureId() const { return m_iPictureId; }
    // A left or right click on the item, as the tree's click notification posts it.
    void ClickItem(QTreeWidgetItem* item, bool right);
    // The buttons' actions, as their clicks run them.
    void SetAllChecks(bool checked);
    void OnPrinterSetup();

    CExtTreeCtrl* GetTree() const { return m_pTree; }
    QComboBox* GetOutputList() const { return m_pOutput; }
    QPushButton* GetPrintButton() const { return m_pPrint; }
    QPushButton* GetPreviewButton() const { return m_pPreview; }
    QLabel* GetPicture() const { return m_pPicture; }
    // The view the last PrintSelection printed from: the chart view for a logged-data chart,
    // else the project print view (null before).
    CRScrollView* GetTargetView() const { return m_pTarget; }

    // The picture of a page layout (GIF id 500..513), drawn as a small page schematic.
    static QPixmap LayoutPicture(int gifId);

protected:
    bool event(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct SLogEntry {
        int kind = LogRoot;
        CLog* record = nullptr;
    };

    void BuildControls();
    void LayOutControls();
    void ConnectControls();
    void BuildOutputList();
    void OnOutputChanged();
    void FillTreeForOutput();
    void FillSelectedProducts();
    void FillLoggedData();
    void FillQuickMeasurements();
    void FillProjectTree(int layout);
    void FillNetwork(CData* parent, QTreeWidgetItem* parentItem, bool modulesOnly);
    void OnLayoutClicked(int radioId);
    void OnCheckItem(quintptr wParam, QTreeWidgetItem* item);
    void SetCheck(QTreeWidgetItem* item, bool checked, bool siblings, bool children);
    void UpdatePrintButtons();
    void UpdatePicture();
    bool IsStructureLayout() const;
    void CollectChecked(QTreeWidgetItem* item, QList<QTreeWidgetItem*>& out, bool& first) const;
    QList<QTreeWidgetItem*> CheckedItems(bool withFirstRoot) const;
    // The checked items (the first root whatever its check when asked) keyed 0, 1, ... in tree
    // order; their number.
    int CollectInto(CRankList& list, bool withFirstRoot) const;
    // The output's choice handed to the view; false when nothing is to be printed.
    // The view that prints the checked logged-data item (the chart view for a chart, the print
    // view set up for the others); null with nothing to print.
    CRScrollView* ChooseLoggedData(CRViewProj* view);
    CRViewChart* ChartView() const;
    void ChooseSelectedProducts(CRViewProj* view);
    bool ChooseProject(CRViewProj* view);
    CRViewProj* PrintView() const;
    CFormViewEx* PreviewView() const;
    CMainFrame* Frame() const;
    CDB_PageSetup* PageSetup() const;
    void OnInfoPageToggled(bool checked);
    void OnEditHeader();
    void OnEditProjectInfo();
    void OnNewDocument();
    QTreeWidgetItem* ItemFromNumber(qintptr number) const;
    qintptr ItemNumber(QTreeWidgetItem* item) const;
    void SetTreeButtonsVisible(bool expandCollapse, bool selectUnselect);
    bool IsProjectPrinted(CData* module) const;
    // The module's print flag; the project is modified when it changes. Nothing for no module.
    void StorePrintFlag(CData* module, bool printed);
    // Every module's flag below the table cleared.
    void ClearPrintFlags(CTable* table);
    void BuildImageList();
    // The item's normal image of the combined list (the selected one is the next); nothing
    // without the program's image sets.
    void SetItemImage(QTreeWidgetItem* item, int image) const;

    QLabel* m_pOutputLabel = nullptr;
    QComboBox* m_pOutput = nullptr;
    CExtTreeCtrl* m_pTree = nullptr;
    QToolButton* m_pExpandAll = nullptr;
    QToolButton* m_pCollapseAll = nullptr;
    QToolButton* m_pSelectAll = nullptr;
    QToolButton* m_pUnselectAll = nullptr;
    QToolButton* m_pHeader = nullptr;
    QToolButton* m_pProjectInfo = nullptr;
    QToolButton* m_pPrinterSetup = nullptr;
    QCheckBox* m_pInfoPage = nullptr;
    QGroupBox* m_pLayoutGroup = nullptr;
    QRadioButton* m_pCircuitTables = nullptr;
    QRadioButton* m_pDetailed = nullptr;
    QRadioButton* m_pStructure = nullptr;
    QRadioButton* m_pCondensed = nullptr;
    QLabel* m_pPicture = nullptr;
    QPushButton* m_pPreview = nullptr;
    QPushButton* m_pPrint = nullptr;
    QPushButton* m_pClose = nullptr;

    // Image set 7, then the product-family icons of set 6; family icon -> its index here.
    std::unique_ptr<CImageList> m_pImages;
    std::map<int, int> m_FamilyImage;
    QVector<SLogEntry> m_LogData;
    CRScrollView* m_pTarget = nullptr;
    QPointer<CRViewProj> m_pPrintViewOverride;
    QPointer<CFormViewEx> m_pPreviewOverride;
    QPointer<CRViewChart> m_pChartViewOverride;
    int m_iPictureId = 500;
    int m_iItemHeight = 0;
    bool m_bInitialised = false;
};

// The window's registration with the main frame (template 391).
void RegisterPrintDialog();
