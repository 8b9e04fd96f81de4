#pragma once
// The batch selection of differential-pressure controllers (selection kind 12, the grid of output
// index 12): "Flow" or "Power/DT", what the controller stabilises (a branch or a control valve),
// where it sits and where its measuring valve sits, the "Dp branch" / "Kvs control valve" box
// that adds the Dp branch (8) or the Kvs (9) input column, and an optional Dp max. The criteria
// of the controller and of its measuring valve live on the two pages of a tab control; each row
// gets a controller (result columns 11 to 23) and its measuring valve (24 to 39). Its choices
// are kept in PARAM_BATCHSEL under the "DpC" keys and its column layout in window 3, sheet 0 of
// that record's column-width container.
//
// Invariant: m_iDpStab, m_iDpCLoc and m_iMvLoc equal the first three words of the criteria of
// m_pBatchSelData and are copied into the controller page's criteria before every run; columns 8
// and 9 never both have m_bInAll; m_dDpMax is 0 unless the Dp max box is checked with a value
// above 0. A row's m_pSelected is its controller suggestion and m_pSelectedSecond its measuring
// valve's, both in the row's CBatchSelectDpCList. GUI thread only.

#include "batch/selection/dlgbatchselbase.h"
#include "core/sortedlist.h"

#include <QTabWidget>

#include <memory>

class CDB_DpController;
class CDB_KelProduct;
class CDS_SSelDpC;
class CDlgBatchSelDpC_DpCTab;
class CDlgBatchSelDpC_BvTab;
class CExtEdit;
class CSelectDpCList;
class CSelectedValve;
class QCheckBox;

// The tab control of the two criteria pages: the user can neither move a tab nor drop onto one.
class CDlgBatchSelDpC_DpcBvCtrlTab : public QTabWidget {
    Q_OBJECT
public:
    explicit CDlgBatchSelDpC_DpcBvCtrlTab(QWidget* parent = nullptr);
    // Nothing: the tabs keep their order.
    void SwapTabs(int first, int second) { (void)first, (void)second; }
    void MoveTab(int source, int target) { (void)source, (void)target; }

protected:
    // No drop effect on the tabs.
    void dragEnterEvent(QDragEnterEvent* e) override;
};

class CDlgBatchSelDpC : public CDlgBatchSelBase {
    Q_OBJECT
public:
    enum : int { IDD = 413, kKind = 12 };
    enum : int {
        IDC_CHECKDPBRANCH = 2169, IDC_CHECKDPMAX = 2170, IDC_EDITDPMAX = 1044, IDC_STATICDPMAXUNIT = 1047,
        IDC_GROUPDPC = 1307, IDC_COMBODPSTAB = 1306, IDC_COMBODPCLOC = 1308, IDC_COMBOMVLOC = 1309,
        IDC_LABELDPSTAB = 1467, IDC_LABELDPCLOC = 1469, IDC_LABELMVLOC = 1468, IDC_GROUPTABS = 2171
    };
    // The result columns after the base's: the controller, then its measuring valve.
    enum : qint32 {
        ColDpCName = ColFirstResult, ColDpCBodyMaterial, ColDpCConnection, ColDpCVersion, ColDpCPN, ColDpCSize,
        ColDpCDpMin, ColDpCDplRange, ColDpCDpMax, ColDpCTempRange, ColDpCPipeName, ColDpCPipeLinDp, ColDpCPipeV,
        ColMvName, ColMvLocation, ColMvBodyMaterial, ColMvConnection, ColMvVersion, ColMvPN, ColMvSize, ColMvSetting,
        ColMvDpSignal, ColMvDp, ColMvDpFullOpen, ColMvDpHalfOpen, ColMvTempRange, ColMvPipeName, ColMvPipeLinDp,
        ColMvPipeV, ColLastResult = ColMvPipeV
    };
    // Where the layout of this kind's grid is kept.
    static constexpr quint16 kLayoutWindow = 3;
    static constexpr quint16 kLayoutSheet = 0;
    // What the controller stabilises (m_iDpStab).
    enum : int { DpStabBranch = 0, DpStabControlValve = 1 };
    // UpdateInputColumn's column kinds.
    enum : int { InputDpBranch = 2, InputKvs = 3, InputDpMax = 4 };

    explicit CDlgBatchSelDpC(QWidget* parent = nullptr);
    ~CDlgBatchSelDpC() override;

    // "Regulating valve".
    QString GetDlgCaption() const override;
    // The base's, then the check boxes, labels, option frame, tab control and both pages; false,
    // both pages gone, when a page cannot be made.
    bool OnInitDialog() override;
    void SaveSelectionParameters() override;
    void ActivateResultView() override;
    // The options, both boxes and the two pages from PARAM_BATCHSEL; 0, or -1 without it.
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    // The base's, then the unit of Dp max and its value in that unit.
    qint64 OnUnitChange(quintptr wParam, qintptr lParam) override;
    CRViewSSelSS* GetLinkedRView() const override;
    bool CreateBatchSelData() override;
    // No base criteria: every combo and frame of the base is none.
    CExtComboBox* GetCombo(bool above50, int level) const override;
    CXGroupBox* GetGroupBelow65() const override { return nullptr; }
    CXGroupBox* GetGroupAbove50() const override { return nullptr; }
    QPushButton* GetSuggestButton() const override { return m_pButtonSuggest; }
    QPushButton* GetValidateButton() const override { return m_pButtonValidate; }
    void EnableFlowPowerGroup(bool enable) override;
    // The base's, then the option frame, its combos and both pages.
    void EnableCriteria(bool enable) override;

    // ---- Options ----
    // The branch box: column 8 (branch) or 9 (control valve) takes the box in "Add all"; shown
    // or hidden at once while the grid holds no checked input.
    void OnBnClickedDpBranch();
    // The Dp max box: the edit enabled and emptied, or disabled with "Unknown" and m_dDpMax 0;
    // column 19 follows it.
    void OnBnClickedDpMax();
    // An option combo picked: the question 23900 while results are shown (a refusal restores the
    // stored index); then the results cleared and suggested again, else the result view shown.
    void OnCbnSelChangeDpStab();
    void OnCbnSelChangeDpCLoc();
    void OnCbnSelChangeMvLoc();
    // The focused window; the result view first when that is the Dp max edit.
    QWidget* OnDpMaxEditFocus();
    // m_dDpMax from the edit (0 when invalid or negative); the parse result.
    int ReadDpMax();
    // 2 Dp branch (and the measuring valve's Dp 100% and Dp 50% the other way), 3 Kvs, 4 Dp max.
    void UpdateInputColumn(int type);
    // A criterion of a page changed: the results cleared and suggested again, else the result
    // view shown; nothing while the cascade is held.
    void OnTabCriteriaChanged();

    // ---- Suggest ----
    // An unreadable Dp max, or one not above 0, unchecks the box first; then as the base.
    void Suggest() override;
    // One controller and its measuring valve per row by CBatchSelectDpCList with both pages'
    // criteria; false, the grid unchanged, without a page, the project's fluid or the message.
    bool SuggestAllRows() override;

    // ---- Columns (dlgbatchseldpc_columns.cpp) ----
    // The base columns, then 11 to 39 in two groups under the "Output" title; 11, 24, 25 fixed.
    void InitColumns() override;
    // The base's titles, then "Dp Controller valve" and "Regulating valve" on the second row.
    bool InitColumnHeaders() override;
    // The base's default columns, the input column of the branch box, then 11, 24 and 25.
    bool InitDefaultColumns() override;
    // The base's, then after a Suggest the column's cell of every row.
    bool ShowColumn(qint32 columnId) override;
    // One result cell of the row's pair, coloured and explained by a tip where a value leaves a
    // limit; "-" in 24 to 30 and 37 for a row without measuring valve.
    void WriteResultCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, qint32 columnId) override;
    // The columns 11 to 39 under two titles, 19 enabled only with Dp max; false while hidden.
    void GetOptionalColumns(CDlgBatchSelectionOutput::ColumnMenuList* list) override;
    // The controller behind 11 to 20, the measuring valve behind 24 to 39.
    void GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat, CData** product,
                             qint32* kind) override;

    // ---- Validate and the edit path ----
    // A new record of the row's pair (the project's, in no table); null without a controller.
    CDS_SSelDpC* CreateSSelDpC(const BatchSelRow& row);
    // The row's candidates gathered, its own individual list made and suggested by the view in
    // edit mode.
    void ShowRowSuggestions(BatchSelRow& row) override;
    // Apply: the view's controller (and its measuring valve, when the row's list offers it)
    // become the row's, status 1; false, still in edit mode, for a controller the row's list
    // does not hold.
    bool ApplyResultViewSelection() override;
    CDS_SSel* CreateRowSelection(BatchSelRow& row) override;
    CSelectedProductList* GetSelectList() override;
    // The edited row's inputs for the view; nothing without an edited row.
    void GetInputs(SSelectionInputs* inputs) override;
    // The base's; the rows' measuring valves go with their lists.
    void OnClearResults() override;

    QCheckBox* GetCheckDpBranch() const { return m_pCheckDpBranch; }
    QCheckBox* GetCheckDpMax() const { return m_pCheckDpMax; }
    CExtEdit* GetEditDpMax() const { return m_pEditDpMax; }
    CExtComboBox* GetComboDpStab() const { return m_pComboDpStab; }
    CExtComboBox* GetComboDpCLoc() const { return m_pComboDpCLoc; }
    CExtComboBox* GetComboMvLoc() const { return m_pComboMvLoc; }
    CDlgBatchSelDpC_DpcBvCtrlTab* GetTabCtrl() const { return m_pTabCtrl; }
    CDlgBatchSelDpC_DpCTab* GetDpCTab() const { return m_pDpCTab; }
    CDlgBatchSelDpC_BvTab* GetBvTab() const { return m_pBvTab; }
    double GetDpMax() const { return m_dDpMax; }
    int GetDpStab() const { return m_iDpStab; }
    int GetMvLoc() const { return m_iMvLoc; }

protected:
    // The pages; a kind that cannot make one answers null (the dialog then stays unmade).
    virtual CDlgBatchSelDpC_DpCTab* NewDpCTab();
    virtual CDlgBatchSelDpC_BvTab* NewBvTab();

private:
    void BuildControls() override;
    void DestroyTabs();
    // The option combo's cascade: confirmation, index stored, then clear-and-suggest.
    bool ConfirmOption(CExtComboBox* combo, int& stored);
    void AfterOptionChange();
    void FillOptionCombos();
    // Whether the input columns may be switched now (no checked input in the grid).
    bool InputColumnsSwitchable() const;
    BatchSelColumn* Column(qint32 id);
    // The controller or measuring-valve suggestion of the row and its product; null when none.
    static CSelectedValve* DpCSuggestion(const BatchSelRow& row);
    static CSelectedValve* MvSuggestion(const BatchSelRow& row);
    // The two groups of WriteResultCell.
    void WriteDpCCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, qint32 columnId);
    void WriteMvCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, qint32 columnId);
    // A pipe column of the product's size; a coloured Dp or velocity gets the tip naming the
    // technical parameters' range.
    void WritePipeCellWithTip(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row,
                              const CDB_KelProduct& product, qint32 columnId, const SPipeColumns& ids);
    // The tip attached to the cell of the row (text tips on); nothing without cell.
    void AddTip(DlgOutputHelper::CCellBase* cell, const BatchSelRow& row, const QString& tip);
    // The candidates of the edited row's individual list: the controllers like the record's
    // (status 1 and 17), else the controllers the row's batch list kept.
    void FillEditCandidates(const BatchSelRow& row);

    QCheckBox* m_pCheckDpBranch = nullptr;
    QCheckBox* m_pCheckDpMax = nullptr;
    CExtEdit* m_pEditDpMax = nullptr;
    QLabel* m_pStaticDpMaxUnit = nullptr;
    double m_dDpMax = 0.0; // Pa
    CExtComboBox* m_pComboDpStab = nullptr;
    CExtComboBox* m_pComboDpCLoc = nullptr;
    CExtComboBox* m_pComboMvLoc = nullptr;
    QLabel* m_pLabels[3] = {};
    CDlgBatchSelDpC_DpcBvCtrlTab* m_pTabCtrl = nullptr;
    CDlgBatchSelDpC_DpCTab* m_pDpCTab = nullptr; // owned (as a child of the tab control)
    CDlgBatchSelDpC_BvTab* m_pBvTab = nullptr;   // owned (as a child of the tab control)
    CXGroupBox* m_pGroupDpC = nullptr;
    CXGroupBox* m_pGroupTabs = nullptr;
    int m_iDpStab = 0;
    int m_iDpCLoc = 0;
    int m_iMvLoc = 0;
    CSortedList m_DpCList;
    std::unique_ptr<CSelectDpCList> m_pSelectDpCList;
};
