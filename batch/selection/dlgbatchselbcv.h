#pragma once
// The batch selection of balancing-and-control valves (selection kind 14, the grid of output
// index 14): "Flow" or "Power/DT", the "Dp" box that adds the Dp input column, the valve function
// and the control type that head the six criteria of each size range and the actuator's power
// supply, input signal and fail safe. Every solved row gets a valve and the actuator that fits
// it best. Its choices are kept in PARAM_BATCHSEL under the "BCv" keys and its column layout in
// window 0, sheet 0 of that record's column-width container.
//
// Invariant: the valve function, control type, actuator IDs and fail-safe code of m_Criteria are
// those last confirmed in the combos (a refused change puts the combo back to them); the check
// state of the Dp box is m_bDpColumn once the grid is set up, and while it is set "Dp 100%" and
// "Dp 50%" are neither in "Add all" nor shown. GUI thread only.

#include "batch/selection/dlgbatchselbase.h"

class CDB_Actuator;
class CDB_ControlValve;
class CDS_SSelBCv;
class QCheckBox;

class CDlgBatchSelBCv : public CDlgBatchSelBase {
    Q_OBJECT
public:
    enum : int { IDD = 2086, kKind = 14 };
    // The controls of this kind's layout besides the base's.
    enum : int {
        IDC_COMBO2W3W = 1060,
        IDC_COMBOCTRLTYPE = 1055,
        IDC_STATIC2W3W = 1346,
        IDC_STATICCTRLTYPE = 1681,
    };
    // The result columns after the base's: the valve (11 to 29) and its actuator (30 to 37).
    enum : qint32 {
        ColName = ColFirstResult, ColBodyMaterial, ColConnection, ColVersion, ColSize, ColPN, ColRangeability,
        ColLeakage, ColStroke, ColCharacteristic, ColPushPull, ColPresetting, ColDpValve, ColDpFullOpen,
        ColDpHalfOpen, ColTempRange, ColPipeName, ColPipeLinDp, ColPipeV, ColActName, ColActCloseOffDp,
        ColActTime, ColActIP, ColActPowerSupply, ColActInputSignal, ColActOutputSignal, ColActFailSafe,
        ColLastResult = ColActFailSafe
    };
    // Where the layout of this kind's grid is kept.
    static constexpr quint16 kLayoutWindow = 0;
    static constexpr quint16 kLayoutSheet = 0;

    explicit CDlgBatchSelBCv(QWidget* parent = nullptr);
    ~CDlgBatchSelBCv() override;

    bool OnInitDialog() override;
    // The base's, then the BCv keys from the controls; nothing without PARAM_BATCHSEL.
    void SaveSelectionParameters() override;
    void ActivateResultView() override;
    // The base's, then the stored criteria into the combos (valve function, control type, both
    // ranges, actuator chain), radios and Dp box; -1, combos unfilled, without PARAM_BATCHSEL.
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    CRViewSSelSS* GetLinkedRView() const override;
    // The item data of combo 1055 when it is 0, 1 or 2; 0 otherwise, also for an empty combo.
    int GetCtrlType() const override;
    bool CreateBatchSelData() override;
    QAbstractButton* GetDpCheckBox() const override;
    QPushButton* GetSuggestButton() const override { return m_pButtonSuggest; }
    QPushButton* GetValidateButton() const override { return m_pButtonValidate; }
    void EnableCriteria(bool enable) override;

    // ---- Result columns and cells (dlgbatchselbcv_columns.cpp) ----
    // The base columns, then the result columns 11 to 37, "Name" of valve and actuator fixed.
    void InitColumns() override;
    // The base's titles, then "Valve" over 11 to 29 and "Actuator" over 30 to 37 in title row 1.
    bool InitColumnHeaders() override;
    // The base's default columns, then the valve's and the actuator's name.
    bool InitDefaultColumns() override;
    // Refuses "Dp 100%" and "Dp 50%" while the Dp box is set; after a Suggest the column is
    // filled for every row.
    bool ShowColumn(qint32 columnId) override;
    // One result cell of the row's chosen valve or actuator: orange where a value leaves the
    // technical parameters, red for a fluid temperature outside the valve's range and for a row
    // Dp above the actuator's close-off Dp. Nothing without a control valve, fluid or result id.
    void WriteResultCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, qint32 columnId) override;
    // which 1: with the row's Dp given, "Dp 100%" and "Dp 50%" leave "Add all" and the grid;
    // the Dp columns the user had added come back. Then the base's input columns.
    virtual void SwitchDpColumns(int which);
    // Under "Valve output" and "Actuator output" the columns that are not fixed; "Dp 100%" and
    // "Dp 50%" disabled while the Dp box is set. Empty while the dialog is hidden.
    void GetOptionalColumns(CDlgBatchSelectionOutput::ColumnMenuList* list) override;
    // The chosen valve behind columns 11 to 26 (kind 0), its actuator behind 30 to 37 (kind 1).
    void GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat, CData** product,
                             qint32* kind) override;

    // ---- Suggest and validate ----
    // One valve per row by CBatchSelectBCVList and, for a solved row, its best actuator (none
    // when no actuator fits); false, the grid unchanged, without fluid or the grid's message.
    bool SuggestAllRows() override;
    // A new record of the row's valve and actuator (the project's, in no table); null without a
    // chosen control valve.
    CDS_SSelBCv* CreateSSelBCv(const BatchSelRow& row);

    // ---- The edit path: one row's valve and actuator chosen again in the result view ----
    // Apply: the valve and actuator chosen in the view become the row's, the row one of status 1
    // with its cells written anew; false, still in edit mode, without a valve among the row's.
    bool ApplyResultViewSelection() override;
    CDS_SSel* CreateRowSelection(BatchSelRow& row) override;
    // The Dp box, the edited row's Dp and the actuator criteria for the view; nothing without an
    // edited row.
    void GetInputs(SSelectionInputs* inputs) override;

    // ---- The criteria cascade ----
    void OnBnClickedCheckDp();
    void OnCbnSelChange2w3w();
    void OnCbnSelChangeCtrlType();
    // The valve functions the selectable valves of "BALCTRLVALV_TAB" offer, two-way first;
    // nothing (the combo kept) without that table.
    void Fill2w3wCombo(int wanted);
    void FillCtrlTypeCombo(int wanted);

    QCheckBox* GetCheckDp() const { return m_pCheckDp; }
    CExtComboBox* GetCombo2w3w() const { return m_pCombo2w3w; }
    CExtComboBox* GetComboCtrlType() const { return m_pComboCtrlType; }

private:
    void BuildControls() override;
    // The Dp box and the kind's two heading combos to their handlers.
    void ConnectControls();
    // The accepted steps of the cascade.
    void ApplyCtrlType();
    // The valves of the current function and control type, whatever the size ranges.
    void ActuatorCandidates(CSortedList* valves) const override;
    void WriteValveCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row,
                        const CDB_ControlValve& valve, qint32 columnId);
    // The presetting and the three Dp columns, orange outside the technical parameters.
    void WriteValveDpCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row,
                          const CDB_ControlValve& valve, qint32 columnId);

    QCheckBox* m_pCheckDp = nullptr;
    CExtComboBox* m_pCombo2w3w = nullptr;
    CExtComboBox* m_pComboCtrlType = nullptr;
};
