#pragma once
// The base of the batch selection dialogs (kinds 11, 12, 14, 16, 18): the flow-or-power choice,
// up to twelve criteria combos for the small sizes (up to "DN_50") and the large sizes (from
// "DN_65") whose changes cascade from type down to PN, the buttons Suggest, Validate and Cancel,
// and the set-up of the kind's batch grid in the tools pane, which the dialog drives through its
// BatchSelData under the output index equal to its selection kind. A kind adds only its
// criteria, its result columns (a table), its cells and its layout record; the column layout,
// the default columns and the valve-and-actuator cells' checks are the base's.
//
// Invariant: the criteria IDs of m_pBatchSelData->m_Criteria are those of the combos' current
// items (a combo without items gives ""); a kind without a combo, label or size-range frame has
// null for it and every operation skips it. The grid is set up once per document
// (m_bOutputReady), and only in a project that holds "PARAM_BATCHSEL". GUI thread only.

#include "batch/selection/batchseldata.h"
#include "indsel/dialogs/dlgselectionbase.h"
#include "project/datastruct.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

class CBatchSelectBaseList;
class CBatchCandidateCache;
class CData;
class CDB_Actuator;
class CDB_ControlValve;
class CDB_KelProduct;
class CDB_ValveCharacteristic;
class CDS_SSel;
class CDS_SSelCtrl;
class CRViewSSelSS;
class CRViewSSelCtrl;
class CSelectedBase;
class CDS_BatchSelParameter;
class CKelDatabase;
class CWaterChar;
class CExtComboBox;
class CSortedList;
class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QVBoxLayout;
struct SCtrlViewInputs;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CDlgBatchSelBase : public CDlgSelectionBase, public CDlgBatchSelectionOutput::IBSNotificationHandler {
    Q_OBJECT
public:
    // The row icons and their tips, the same for every kind.
    enum : int {
        kIconOne = 2077, kIconOneRelaxed = 2083, kIconSeveral = 2085, kIconSeveralRelaxed = 2084, kIconNone = 2063
    };
    enum : int {
        kIdsTipOne = 24016, kIdsTipOneRelaxed = 24017, kIdsTipSeveral = 23890, kIdsTipSeveralRelaxed = 24015,
        kIdsTipNone = 23891
    };
    static constexpr int kIdsInvalidInput = 23885;
    // The icons of the characteristic and push/pull columns of the kinds with an actuator.
    enum : int {
        kIconPushToClose = 788, kIconPullToClose = 789, kIconLinear = 790, kIconEqualPercentage = 791,
        kIconUndefinedCharacteristic = 792
    };
    // Control ids shared by the kinds' layouts.
    enum : int {
        IDC_GROUPFLOWPOWER = 1291,
        IDC_GROUPBELOW65 = 1292,
        IDC_GROUPABOVE50 = 1031,
        IDC_RADIOFLOW = 1751,
        IDC_RADIOPOWERDT = 1305,
        IDC_BUTTONSUGGEST = 1070,
        IDC_BUTTONVALIDATE = 1289,
        IDC_BUTTONCANCEL = 1073,
        IDC_CHECKDP = 1168,
        IDC_LINEFLOWPOWER = 1290,
        // The actuator frame of the kinds with an actuator.
        IDC_GROUPACTUATOR = 1235,
        IDC_COMBOPOWERSUPPLY = 1238,
        IDC_COMBOINPUTSIGNAL = 1239,
        IDC_COMBOFAILSAFE = 1241,
        IDC_STATICPOWERSUPPLY = 1236,
        IDC_STATICINPUTSIGNAL = 1237,
        IDC_STATICFAILSAFE = 1240,
    };
    // Criteria levels and ranges.
    enum : int { LevelType, LevelFamily, LevelMaterial, LevelConnect, LevelVersion, LevelPN, kLevels };
    static constexpr bool kBelow65 = false;
    static constexpr bool kAbove50 = true;
    // Base column ids.
    enum : qint32 {
        ColMargin = 0, ColStatus, ColRef1, ColRef2, ColFlow, ColPower, ColDT, ColDp, ColDpBranch, ColKvs, ColSeparator,
        ColFirstResult
    };
    // The question asked before shown results are deleted.
    static constexpr int kIdsConfirmDeleteResults = 23900;
    // The question asked when the user types into the grid while results are shown.
    static constexpr int kIdsTypingDeletesResults = 31960;
    static constexpr int kIdsConfirmPartialValidate = 23894;
    static constexpr int kIdsValidated = 23901;

    // The controls of one criteria combo of a kind's layout: the combo and its label.
    struct SComboIds {
        int combo;
        int label;
    };
    // The controls of the twelve combos, small range then large range, type to PN.
    static const SComboIds kComboIds[2][kLevels];

    explicit CDlgBatchSelBase(int selectionKind = 0, int dialogId = 0, QWidget* parent = nullptr);
    ~CDlgBatchSelBase() override;

    // The criteria ID of a level of a range; the one place the combos meet the record.
    static QString& CriteriaID(BatchSelCriteria& criteria, bool above50, int level);

    // The catalogue entries of a criteria level for the balancing valves (kind 11) or the Dp
    // controllers (kind 12, of the location), filtered by the criteria's levels above it in the
    // range and the sizes minSize to maxSize; nothing for another kind.
    static void BuildValveCriteriaList(const CKelDatabase& db, CSortedList* list, int kind,
                                       const BatchSelCriteria& criteria, bool above50, int level, int minSize,
                                       int maxSize, int dpcLocation);

    BatchSelData* GetBatchSelData() const { return m_pBatchSelData.get(); }
    int GetDN50() const { return m_iDN50; }
    int GetDN65() const { return m_iDN65; }

    // ---- Virtual operations (the kinds' contract) ----
    void SaveSelectionParameters() override;
    // The grid is set up (redraw held off meanwhile) instead of the caption.
    void UpdateLeftPaneCaption() override;
    virtual void ActivateResultView();
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    qint64 OnPipeChange(quintptr wParam, qintptr lParam) override;
    qint64 OnTechParamChange(quintptr wParam, qintptr lParam) override;
    qint64 OnUnitChange(quintptr wParam, qintptr lParam) override;
    qint64 OnWaterChange(quintptr wParam, qintptr lParam) override;
    void ResetOutput() override;
    // The item data (0 to 2) of combo 1060 when the kind has it, else 3.
    virtual int Get2w3w() const;
    virtual int GetCtrlType() const { return -1; }
    virtual CExtComboBox* GetCombo(bool above50, int level) const;
    CExtComboBox* GetComboTypeBelow65() const { return GetCombo(kBelow65, LevelType); }
    CExtComboBox* GetComboFamilyBelow65() const { return GetCombo(kBelow65, LevelFamily); }
    CExtComboBox* GetComboMaterialBelow65() const { return GetCombo(kBelow65, LevelMaterial); }
    CExtComboBox* GetComboConnectBelow65() const { return GetCombo(kBelow65, LevelConnect); }
    CExtComboBox* GetComboVersionBelow65() const { return GetCombo(kBelow65, LevelVersion); }
    CExtComboBox* GetComboPNBelow65() const { return GetCombo(kBelow65, LevelPN); }
    CExtComboBox* GetComboTypeAbove50() const { return GetCombo(kAbove50, LevelType); }
    CExtComboBox* GetComboFamilyAbove50() const { return GetCombo(kAbove50, LevelFamily); }
    CExtComboBox* GetComboMaterialAbove50() const { return GetCombo(kAbove50, LevelMaterial); }
    CExtComboBox* GetComboConnectAbove50() const { return GetCombo(kAbove50, LevelConnect); }
    CExtComboBox* GetComboVersionAbove50() const { return GetCombo(kAbove50, LevelVersion); }
    CExtComboBox* GetComboPNAbove50() const { return GetCombo(kAbove50, LevelPN); }
    virtual CXGroupBox* GetGroupBelow65() const { return m_pGroupBelow65; }
    virtual CXGroupBox* GetGroupAbove50() const { return m_pGroupAbove50; }
    // The end of a criteria chain: shown results are cleared and suggested again, else the
    // result view is shown.
    void SuggestAgainOrShowResults();
    // The cascade of one combo (ConfirmDeleteResults first; a refusal restores the stored item).
    virtual void OnCbnSelChange(bool above50, int level);
    // An invalid input says 23885 (when the dialog shows) and disables Suggest; a complete one
    // suggests every row.
    virtual void Suggest();
    // The base's end of the kinds' Suggest: Suggest off, Validate on when a row has one product,
    // the grid neither editable nor pasted into, Clear results on, the results shown; true.
    virtual bool SuggestAllRows();
    // Outside edit mode: the kind stores the rows (ValidateResults), then the criteria are locked,
    // Validate is off and 23901 tells where the records are. In edit mode the edited row takes
    // the view's choice (ApplyResultViewSelection).
    virtual void Validate();
    // True when every row has one product, or the user confirms 23894 that only those are kept;
    // then, for a kind with a record table, one record per solved row into it (StoreSolvedRows
    // through CreateRowSelection), true when one was stored.
    virtual bool ValidateResults();
    // Edit mode ends without a choice: the view's Escape, then the view cleared.
    virtual void Cancel();
    virtual void FlowOrPower();
    // 0: the flow or the power and DT columns as the mode asks; 1: the Dp column as its box.
    virtual void SwitchInputColumns(int which);
    virtual bool CreateBatchSelData() { return false; }
    virtual QAbstractButton* GetDpCheckBox() const { return nullptr; }
    virtual QPushButton* GetSuggestButton() const { return nullptr; }
    virtual QPushButton* GetValidateButton() const { return nullptr; }
    // Every row's list, editing record (deleted from the project) and cells go, then the rows;
    // the summary flags and the input, result and validated states back to 0. The result view
    // is emptied first, so it never shows a list that is gone.
    virtual void DeleteRowLists();
    virtual void InitColumns();
    virtual bool InitColumnHeaders();
    virtual bool InitDefaultColumns();
    virtual void EnableFlowPowerGroup(bool enable);
    virtual void EnableCriteria(bool enable);
    virtual bool ShowColumn(qint32 columnId);
    virtual bool HideColumn(qint32 columnId);
    virtual void UpdateUnitHeaders();
    // True when the user agrees to lose the shown results (asked once per cascade).
    virtual bool ConfirmDeleteResults(bool last);
    // The kind's column layout (its record of SetColumnLayoutRecord) back from, or into, the
    // parameters; nothing for a kind without record.
    virtual void RestoreColumnLayout(CDS_BatchSelParameter* parameters);
    virtual void SaveColumnLayout(CDS_BatchSelParameter* parameters);

    // ---- Set-up and fills ----
    bool OnInitDialog() override;
    // Prepares the kind's grid: only with "PARAM_BATCHSEL" and not yet ready.
    void SetupOutput();
    void UpdateResizableColumns();
    // "Validate", or "Apply" with Cancel shown in edit mode.
    void UpdateValidateButton(bool editMode);
    // Refill one combo of a range for the criteria above it; the ID's item selected, else the
    // first; the ID becomes the selected item's when that is not empty.
    void FillComboType(bool above50, QString& ID);
    void FillComboFamily(bool above50, QString& ID);
    void FillComboMaterial(bool above50, QString& ID);
    void FillComboConnect(bool above50, QString& ID);
    void FillComboVersion(bool above50, QString& ID);
    void FillComboPN(bool above50, QString& ID);
    void FillCombo(bool above50, int level, QString& ID);

    // ---- The input check ----
    // Every input cell of the grid parsed: invalid ones red (fixed), the others white; each data
    // row's record made anew from its cells; the state 1 (values, all valid), 2 (some invalid) or
    // 3 (no value) with Suggest and the flow/power frame following it. Nothing while the state is
    // 1 or the grid has no data row.
    void CheckAllInputs();
    // The edited cell coloured (red when invalid), then the whole grid checked again so that the
    // state follows a corrected or emptied cell.
    void CheckInputCell(const DlgOutputHelper::CCellBase* cell, int dataRow);

    // The row's six values from its shown number input cells converted to SI (the others 0); in
    // Power/DT mode with the project's fluid and both above 0, the flow q = P / (rho cp DT).
    void ReadRowInputs(BatchSelRow* row) const;
    // The project's fluid; null without "PARAM_WC". While the rows' cells are written (a
    // CRowsPass lives), the one found at the pass's start.
    const CWaterChar* GetProjectFluid() const;

    // ---- The grid's notifications. The edit mode comes with the rows' selection. ----
    void OnCellClicked(int outputId, int columnId, int dataRow) override;
    void OnCellDblClicked(int outputId, int columnId, int dataRow) override;
    void OnEditModeChanged(int outputId, int columnId, int dataRow, qint32 flag) override;
    // The rows gone (DeleteRowLists): the empty grid editable, pasted and deleted into, with its
    // column menus; Suggest, Validate and Clear results off; the pane maximised; flow/power and
    // criteria enabled.
    void OnClearAll() override;
    void OnClearResults() override;
    void OnPasteDone() override;
    // Drops the records of the rows between the two (either order) and numbers the others
    // 1, 2, 3 ... in their order; nothing for a range outside the records.
    void OnRowsDeleted(qint32 firstDataRow, qint32 lastDataRow) override;
    // Every column that is not fixed: its header, shown or not, enabled.
    void GetOptionalColumns(CDlgBatchSelectionOutput::ColumnMenuList* list) override;
    // -1: every hidden result column of "Add all columns"; else the known hidden column.
    void OnAddColumn(qint32 columnId) override;
    // -1: every shown result column that is not fixed; else the known shown column.
    void OnRemoveColumn(qint32 columnId) override;
    bool OnKeyDown(qint32 virtualKey) override;
    bool OnTypingIntoResults() override;
    void GetInputState(bool* inputRows, bool* allValid) override;
    void GetResultState(bool* results, bool* validated) override;
    void GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat, CData** product,
                             qint32* kind) override;
    // A cleared block that spans an input column (4 to 9) has the inputs checked again.
    void OnSelectionCleared(qint32 firstColumnId, qint32 lastColumnId, qint32 firstRow, qint32 lastRow) override;
    // While results are shown: the row edited as by a double click on it.
    void OnEditResult(qint32 dataRow) override;
    bool OnSuggest() override;
    // The result view's notifications: a product chosen validates; a selection enables Validate;
    // Enter clicks Validate (else Suggest), Escape leaves the edited row with the pane maximised.
    void OnRViewSSelSelectProduct() override;
    void OnRViewSSelSelectionChanged(bool selected) override;
    void OnRViewSSelKeyboardEvent(int key) override;
    bool OnValidate() override;
    // A row is edited in the result view: the dialog shown, its grid set up, every input valid
    // and the results of a Suggest shown.
    bool HasOutputSelection() const override;
    // The edited row given up (the grid lost its selection): edit mode ends and the view is
    // emptied of the row's suggestions. Nothing without an edited row.
    void OnOutputSelectionLost(bool batchOn) override;

    QRadioButton* GetRadioFlow() const { return m_pRadioFlow; }
    QRadioButton* GetRadioPowerDT() const { return m_pRadioPowerDT; }
    CXGroupBox* GetGroupFlowPower() const { return m_pGroupFlowPower; }

protected:
    // The kinds call it once their layout exists: binds the base's controls by id (a missing one
    // stays null) and connects them to the virtual operations.
    void BindControls();
    // How a kind's constructor ends: the layout record of its grid and the project table its
    // records go into, its own controls built (BuildControls), the base's bound (BindControls),
    // then OnInitDialog.
    void SetUpKind(quint16 layoutWindow, quint16 layoutSheet, const QString& recordTable);
    // The kind's own controls and layout; the base's controls are bound after them.
    virtual void BuildControls() {}
    CDS_BatchSelParameter* GetBatchSelParameter() const;
    // Writes the ID into the stored field only when it differs, cut to the stored length.
    static void StoreID(QString& stored, const QString& ID);
    QLabel* GetComboLabel(bool above50, int level) const;
    // The texts of the input cells of a column, converted from the unit they were written in to
    // the user's current one (their values stay).
    void ConvertInputCells(BatchSelColumn& column);
    // Redraw switched off for a step, back on at its end when this step switched it.
    bool PauseRedraw();
    void ResumeRedraw(bool paused);

    // ---- Ending a row's edit on the result view's choice (dlgbatchselbase_edit.cpp) ----
    // The row's cells from its chosen product: every shown result column through WriteResultCell,
    // which the kinds write.
    virtual void FillResultCells(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row);
    virtual void WriteResultCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, qint32 columnId)
    {
        (void)message, (void)row, (void)columnId;
    }
    // What SuggestAllRows of a kind does: every row gets a new list from select (which answers
    // the list's result flags for the row's inputs) and its status, icon, tip and cells: none
    // 3; one (or several reported but one held) 1, relaxed 17; several 2, relaxed 18 when
    // severalRelaxed, else always 2. False without fluid or message. The cache holds the
    // catalogue's answers for the whole Suggest: select hands it to the list before the run, and
    // the list forgets it after.
    // Every row written in one go asks for the project's fluid and technical parameters per cell;
    // neither changes in between, so the pass looks them up once. Passes nest.
    class CRowsPass {
    public:
        explicit CRowsPass(CDlgBatchSelBase& dialog);
        ~CRowsPass();
        CRowsPass(const CRowsPass&) = delete;
        CRowsPass& operator=(const CRowsPass&) = delete;

    private:
        CDlgBatchSelBase& m_Dialog;
        bool m_bOuter;
        CKelDatastruct::CTechParamsPass m_TechParams;
    };
    using RowSelector = std::function<int(BatchSelRow&, std::shared_ptr<CBatchSelectBaseList>&, CBatchCandidateCache&)>;
    bool SuggestRows(const RowSelector& select, bool severalRelaxed);
    // The current row takes the suggestion of the product the view has chosen: a record made for
    // another product is deleted and made anew by create, the view fills it in, the row turns
    // status 1 with its icon and tip and is written, the edit ends. False (nothing changed)
    // without row, product, its suggestion (accept filters them) or record.
    // ---- A row's edit: the product chosen again in the result view ----
    // The kind's record of a row of one product (the project's, in no table); null when it
    // cannot be made.
    virtual CDS_SSel* CreateRowSelection(BatchSelRow& row)
    {
        (void)row;
        return nullptr;
    }
    // The row's suggestions shown by the linked view in edit mode (the row's record preselected
    // when it has one); nothing for an empty list.
    virtual void ShowRowSuggestions(BatchSelRow& row);
    // Apply: the view's choice becomes the edited row's; false, still in edit mode, when the
    // view has none of the row's.
    virtual bool ApplyResultViewSelection() { return false; }
    // The selection list of the edited row; null without one.
    CSelectedProductList* GetSelectList() override;
    // A double-clicked row with suggestions (not after Validate) becomes the edited row: the
    // pane at its normal size, the row selected, a row of one product given its record, the
    // view showing the row's suggestions.
    void EditRow(int dataRow);
    bool ApplyChosenProduct(CRViewSSelSS* view, CData* chosen, const std::function<CDS_SSel*(BatchSelRow&)>& create,
                            const std::function<bool(const CSelectedBase*)>& accept = {});
    // Validate's storing: the record of every row of status 1 or 17 (made by create when the
    // row has none) goes into the project table, which then owns it. False without the table
    // or when no row was stored.
    bool StoreSolvedRows(const QString& tableId, const std::function<CDS_SSel*(BatchSelRow&)>& create);
    // What a batch record knows of its row: the project's fluid, both references, quantity 1.
    void WriteRowInformation(class CSelectedInfos* infos, const BatchSelRow& row) const;
    // The row's flow into the record, with its power and DT in power mode (0 in flow mode).
    void WriteRowFlow(CDS_SSel* record, const BatchSelRow& row) const;
    // The criteria the product stands for, not the combos' (relaxed criteria may have chosen it):
    // type, family, connection and version, with `bodyAndPN` also body material and PN.
    void WriteRowProductCriteria(CDS_SSel* record, const class CDB_KelProduct* product, bool bodyAndPN) const;
    // The ribbon's pipe series and size, the row's pipe for the product's size (`sizeKey`) and
    // the row's information.
    void WriteRowPipeAndInfos(CDS_SSel* record, const BatchSelRow& row, int sizeKey) const;

    // ---- Result columns and cells the kinds share (dlgbatchselbase_results.cpp) ----
    // One result column of a kind: header text id, cell kind, quantity of the unit line (-1 none),
    // a fixed unit line text id (0 none), the number format (quantity, digits, decimals; -1 the
    // unit's default) and the width in grid column units.
    struct SResultColumn {
        qint32 id;
        int text;
        qint32 kind;
        qint32 quantity;
        int unitText;
        qint32 format[3];
        double width;
    };
    // The ids of a kind's three pipe columns: name, linear Dp, velocity.
    struct SPipeColumns {
        qint32 name, linDp, velocity;
    };
    using RowCellWriter = std::function<void(DlgOutputHelper::CMessageBase*, const BatchSelRow&, qint32)>;
    // Text colours of a result cell (COLORREF): a value outside the technical parameters, and a
    // fluid temperature outside the product's range.
    static constexpr quint32 kResultWarningColour = 0x0066FF;
    static constexpr quint32 kResultErrorColour = 0x0000FF;

    // The columns, after the base's, as its reference column (header and fonts) in the "Output"
    // group, copied but neither edited nor pasted into; none shown, only fixedId fixed.
    void AddResultColumns(std::span<const SResultColumn> columns, qint32 fixedId);
    // Every known column into the window's sheet of the column-width container: shown, width in
    // pixels (-1 hidden), the shown column before it. Nothing without parameters.
    void SaveColumnLayoutIn(CDS_BatchSelParameter* parameters, quint16 window, quint16 sheet);
    // The stored widths taken, the stored shown columns shown again (a result column as added by
    // the user). Nothing without parameters or sheet.
    void RestoreColumnLayoutFrom(CDS_BatchSelParameter* parameters, quint16 window, quint16 sheet);
    // The flow radio's state (1 checked, else 0) into the kind's parameter field.
    void StoreFlowRadio(int& field) const;
    // The window and sheet of the kind's column layout in the column-width container; a kind
    // sets them in its constructor, before its grid is set up.
    void SetColumnLayoutRecord(quint16 window, quint16 sheet);
    // The base's default columns, then these shown, with the redraw paused throughout; with
    // strict, false also when one of them cannot be shown.
    bool InitDefaultColumnsShowing(std::initializer_list<qint32> columnIds, bool strict);
    // Whether a result cell of this column is to be written: a message, the row's product, the
    // project's fluid and the grid's data, the column within [first, last] and (with known) a
    // column of the grid.
    bool IsResultCellWanted(const DlgOutputHelper::CMessageBase* message, const CData* product, qint32 columnId,
                            qint32 first, qint32 last, bool known) const;
    // The definition of the column's cells where a result cell of it is to be written
    // (IsResultCellWanted with a column of the grid); null otherwise.
    const DlgOutputHelper::CColumnDef* WantedResultColumn(const DlgOutputHelper::CMessageBase* message,
                                                          const CData* product, qint32 columnId, qint32 first,
                                                          qint32 last) const;
    // The sheet information of a valve-and-actuator row: the chosen valve's on its columns
    // [firstValve, lastValve], the row's actuator's on [firstActuator, lastActuator].
    void ValveActuatorSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat, CData** product,
                                qint32* kind, qint32 firstValve, qint32 lastValve, qint32 firstActuator,
                                qint32 lastActuator) const;
    static void MarkResultCell(DlgOutputHelper::CCellBase* cell, quint32 colour);
    // The product's temperature range as text, red when the fluid's temperature lies outside it
    // (a temperature equal to a limit is inside).
    void WriteTempRangeCell(DlgOutputHelper::CMessageBase* message, qint32 columnId, const CDB_KelProduct& product,
                            const CWaterChar& fluid);
    // A text of the product that stays for a pass over the rows (its PN, its temperature range):
    // made by make at its first ask in the pass and kept till the pass ends; outside a pass made
    // each time. Thousands of rows show a few products.
    QString PassProductText(const CData& product, qint32 columnId, const std::function<QString()>& make);
    // One of the pipe columns: the pipe the row's list chose for the product's size, its linear
    // Dp and velocity orange outside the technical parameters' pipe range. Nothing without pipe.
    void WritePipeCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, const CDB_KelProduct& product,
                       qint32 columnId, const SPipeColumns& ids);
    // The base's ShowColumn; after a Suggest a column from firstFilled on is then filled for every
    // row at once (false when that fails). Redraw is held off meanwhile.
    bool ShowColumnFilled(qint32 columnId, qint32 firstFilled = 0);
    // The column's cell of every row written and sent without layout refresh; false without the
    // grid's message.
    bool WriteColumnOfEveryRow(qint32 columnId, const RowCellWriter& write);
    // The documentation of the row's chosen product (kind 0); the answers untouched without one.
    void ChosenProductSheetInfo(qint32 dataRow, bool* quickRef, bool* fullCat, CData** product, qint32* kind) const;
    // The documentation of the row's actuator (kind 1); the answers untouched without one.
    void RowActuatorSheetInfo(qint32 dataRow, bool* quickRef, bool* fullCat, CData** product, qint32* kind) const;

    // ---- The kinds of control valves with an actuator (dlgbatchselbase_actuator.cpp) ----
    enum class ECvCell { Stroke, Characteristic, PushPull };
    enum class EActuatorCell { Name, CloseOffDp, Time, IP, PowerSupply, InputSignal, OutputSignal, FailSafe };
    // The valve's stroke ("n Deg." when its close-off characteristic says angular, else in the
    // user's unit of the column's quantity with the unit's name), or the icon of its
    // characteristic or of its closing direction; no icon without control properties.
    void WriteControlValveCell(DlgOutputHelper::CMessageBase* message, qint32 columnId, const CDB_ControlValve& valve,
                               ECvCell what);
    // A setting as the characteristic writes it, every "*" (the full opening) a blank; empty for
    // setting -1 or no characteristic. belowMinimum: under the lowest recommended setting, never
    // for the full opening.
    DlgOutputHelper::CCellBase* WriteSettingCell(DlgOutputHelper::CMessageBase* message, qint32 columnId,
                                                 const CDB_ValveCharacteristic* characteristic, double setting,
                                                 bool* belowMinimum);
    // One cell of the row's electric actuator on the valve; the close-off Dp ("-" without one)
    // red when the row's Dp is above it. Nothing without an electric actuator.
    void WriteElectroActuatorCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row,
                                  const CDB_ControlValve& valve, qint32 columnId, EActuatorCell what);
    // The actuator chain over the actuators of the candidate valves, no "all" entry: a combo is
    // enabled only with two entries or more and takes its first entry when the wanted one is
    // missing; an empty combo empties and disables those after it. ID becomes the selected
    // entry's (kept when none is); a stored fail-safe code is taken only among two entries or more.
    void FillPowerSupplyFrom(CExtComboBox* supplies, CSortedList& valves, QString& ID) const;
    void FillInputSignalFrom(CExtComboBox* inputSignals, const CExtComboBox* supplies, CSortedList& valves,
                             int ctrlType, QString& ID) const;
    void FillFailSafeFrom(QComboBox* failSafes, const CExtComboBox* supplies, const CExtComboBox* inputSignals,
                          CSortedList& valves, int code) const;
    // The actuator the row's list finds for the valve the row takes from this result (the best,
    // or the only one of several reported); null for none.
    static CDB_Actuator* BestActuatorFor(CBatchSelectBaseList& list, int result);
    // The code (0 to 3) of the selected fail-safe entry, else -1.
    static int SelectedFailSafe(const QComboBox* failSafes);
    // The ID of a combo's selected entry; empty without one or for an entry of no object.
    static QString SelectedComboID(const CExtComboBox* combo);
    // The refused change: the entry at index (item 0 when not found) selected again; nothing for
    // an empty combo.
    static void SelectBack(QComboBox* combo, int index);

public:
    // ---- The actuator chain of the kinds with an actuator (dlgbatchselbase_actuator.cpp) ----
    // The actuator frame of power supply, input signal and fail safe, each under its label, added
    // to layout; the combos go to the chain's handlers.
    void BuildActuatorGroup(QVBoxLayout* layout);
    // The frame's three labels and its icon (image 21 of the normal list; of the checked one too
    // when collect, which also makes the frame take its combos).
    void InitActuatorGroup(int powerSupplyText, int inputSignalText, int failSafeText, bool collect);
    // The actuator combos with their labels and frame; a combo with one entry or none stays off.
    void EnableActuatorCriteria(bool enable);
    // The valves whose actuators the chain offers; none by default.
    virtual void ActuatorCandidates(CSortedList* valves) const { (void)valves; }
    // Refill and re-select the entry of the ID; the ID becomes the selected entry's.
    void FillPowerSupplyCombo(QString& ID);
    void FillInputSignalCombo(QString& ID);
    // Refill and select the code among two entries or more (else the first entry).
    void FillFailSafeCombo(int code);
    // The chain's steps; the fail safe ends it with a Suggest again when results are shown.
    void OnCbnSelChangePowerSupply();
    void OnCbnSelChangeInputSignal();
    void OnCbnSelChangeFailSafe();
    // The code (0 to 3) of the selected fail-safe entry, else -1.
    int GetFailSafe() const;
    // The edit path: the view's valve and actuator become the edited row's, its cells written with
    // that actuator; a refused choice keeps the row's actuator. False without view or edited row.
    bool ApplyChosenValveAndActuator(CRViewSSelCtrl* view, const std::function<CDS_SSel*(BatchSelRow&)>& create,
                                     const std::function<bool(const CSelectedBase*)>& accept);
    // The row's actuator and the chain's choices into the record.
    void WriteRowActuator(CDS_SSelCtrl* record, const BatchSelRow& row) const;
    // The control type, the chain's choices (fail safe 3 for none) and the pipe series for the view.
    void WriteActuatorInputs(SCtrlViewInputs* inputs) const;
    CExtComboBox* GetComboPowerSupply() const { return m_pComboPowerSupply; }
    CExtComboBox* GetComboInputSignal() const { return m_pComboInputSignal; }
    CExtComboBox* GetComboFailSafe() const { return m_pComboFailSafe; }
    CXGroupBox* GetGroupActuator() const { return m_pGroupActuator; }

    // The result-column runs every control-valve kind with an actuator has, each consecutive in
    // its ids: the name; the eleven from the body material to the presetting (connection,
    // version, size, PN, rangeability, leakage, stroke, characteristic and closing direction
    // between); the four from the temperature range to the pipe's velocity; the actuator's eight.
    struct SCvResultRuns {
        qint32 name, bodyMaterial, tempRange, actName;
    };
    // The columns of the runs and the kind's own, in id order.
    static std::vector<SResultColumn> CvResultColumns(const SCvResultRuns& runs, std::initializer_list<SResultColumn> own);
    // A valve cell of the runs but the presetting's: the name and texts, the leakage (a share of
    // the Kvs, in percent), the control cells, the temperature range and the pipe columns; false,
    // nothing written, for another column.
    bool WriteCvValveCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, const CDB_ControlValve& valve,
                          qint32 columnId, const SCvResultRuns& runs);
    // The result columns of a valve with its actuator: the valve's from first, the actuator's from
    // firstActuator (its name first) to last, under the "Valve" and "Actuator" titles of the
    // second title row; the two icon columns have no header text of their own.
    struct SValveActuatorColumns {
        qint32 first, firstActuator, last, characteristic, pushPull;
        int valveTitle, actuatorTitle, valveOutput, actuatorOutput, characteristicText, pushPullText;
    };
protected:
    // Each column under its title, the actuator's name fixed, the icon columns without header.
    void GroupValveActuatorColumns(const SValveActuatorColumns& columns);
    // The two titles of the second title row; redraw is the caller's.
    void AddValveActuatorTitles(const SValveActuatorColumns& columns);
    // Under the valve's and the actuator's output title the columns that are not fixed, the icon
    // columns by their own texts; enabled says which are on (all without it). Empty while the
    // dialog is hidden.
    void ListValveActuatorColumns(CDlgBatchSelectionOutput::ColumnMenuList* list, const SValveActuatorColumns& columns,
                                  const std::function<bool(qint32)>& enabled);
    // The actuator's cell of a column from firstActuator on; nothing for another column.
    void WriteActuatorColumn(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row,
                             const CDB_ControlValve& valve, qint32 columnId, qint32 firstActuator);

    // ---- The layout pieces the kinds share ----
    // The flow-or-power frame and Suggest, Validate and Cancel added to layout. With a Dp box
    // (dpId not 0): the radios side by side, a line and the box under them, the buttons in a row
    // below the frame; without: the radios stacked and the buttons in a column beside it.
    // The Dp box, or null.
    QCheckBox* BuildFlowPowerAndButtons(QVBoxLayout* layout, int dpId);
    // A label (made in the combo's parent) above the combo in a column of a grid; the combo.
    static QComboBox* AddLabelledCombo(QComboBox* combo, QGridLayout* grid, int row, int column, int labelId,
                                       int comboId);
    // Validate and Suggest off and Cancel hidden: until the rows' life there is nothing to do.
    void InitButtonStates();

    CExtComboBox* m_pComboPowerSupply = nullptr;
    CExtComboBox* m_pComboInputSignal = nullptr;
    CExtComboBox* m_pComboFailSafe = nullptr;
    CXGroupBox* m_pGroupActuator = nullptr;
    IDPTR m_IDPtrEdited;
    CXGroupBox* m_pGroupFlowPower = nullptr;
    CXGroupBox* m_pGroupBelow65 = nullptr;
    CXGroupBox* m_pGroupAbove50 = nullptr;
    QRadioButton* m_pRadioFlow = nullptr;
    QRadioButton* m_pRadioPowerDT = nullptr;
    QPushButton* m_pButtonSuggest = nullptr;
    QPushButton* m_pButtonValidate = nullptr;
    QPushButton* m_pButtonCancel = nullptr;
    int m_iDN50 = 0;
    int m_iDN65 = 0;
    CExtComboBox* m_pCombos[2][kLevels] = {};
    QLabel* m_pLabels[2][kLevels] = {};
    std::unique_ptr<BatchSelData> m_pBatchSelData;
    std::map<int, int> m_mapCvKind;
    // The output this dialog is registered with, while it lives.
    QPointer<CDlgOutput> m_pRegisteredOutput;

private:
    // The fluid a CRowsPass holds (m_bRowsPass), null when the project has none.
    const CWaterChar* m_pPassFluid = nullptr;
    bool m_bRowsPass = false;
    // The texts PassProductText keeps while a pass lives, by product and column.
    std::map<std::pair<const CData*, qint32>, QString> m_mapPassTexts;
    // The column layout's record; -1: the kind keeps none.
    int m_iLayoutWindow = -1;
    quint16 m_uLayoutSheet = 0;
    // Where Validate stores the rows' records; empty: the kind stores none.
    QString m_strRecordTable;
    void ReadSizeKeys();
    // The catalogue entries of a level for the kind, filtered by the levels above and the
    // range's sizes; an empty list for a kind without criteria lists.
    void BuildCriteriaList(CSortedList* list, bool above50, int level) const;
    // The notifications of the rows' life: results cleared (rows keep their input), the result
    // view emptied before the lists it may show go.
    void ClearResultState();
    // The row's suggestions, choices and editing record (deleted from the project) dropped.
    void ReleaseRowResults(BatchSelRow& record);
    // Every row's results released, the result view emptied first; no row is current after.
    void ReleaseAllRowResults(BatchSelData& data);
    // The result cells (columns that take no paste: status and results) of every row emptied.
    void ClearResultCells();
    // The record of a data row the grid knows, made when missing; null for another row.
    BatchSelRow* RowRecord(int dataRow);
    // Shows (or hides) columns with the grid's selection kept around it.
    template <class F> void ChangeColumns(F&& change);
    // The cascade's step 2: the stored item back in the combo.
    void RestoreStoredItem(bool above50, int level);
    // Shown, editable number column among 0 to 9.
    bool IsInputColumn(qint32 columnId) const;
    // The controls of a grid without input: editing and menus on, nothing to suggest or clear.
    void SetNoInputControls();
    void BuildColumn(qint32 id, int textId, qint32 quantity, qint32 dataKind, bool editable, double width);
};
