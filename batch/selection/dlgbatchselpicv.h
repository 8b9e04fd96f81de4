#pragma once
// The batch selection of pressure-independent control valves (selection kind 16, the grid of
// output index 16): "Flow" or "Power/DT", the control type that heads the six criteria of each
// size range (filled by the PICV criteria cascade in batch mode from the catalogue's candidate
// valves, read once per project) and the actuator chain of power supply, input signal and fail
// safe. Every solved row gets a valve, its presetting for the row's flow and the actuator that
// fits it best. Its choices are kept in PARAM_BATCHSEL under the "PICv" keys and its column
// layout in window 4, sheet 0 of that record's column-width container.
//
// Invariant: the control type, the twelve criteria IDs, the actuator IDs and the fail-safe code
// of m_Criteria are those last confirmed in the combos (a refused change puts the combo back to
// them); the criteria combos hold the cascade's item numbers, never catalogue pointers, so they
// are read only through the cascade. There is no 2w-3w combo (Get2w3w answers 3). GUI thread only.

#include "batch/selection/dlgbatchselbase.h"

#include <memory>

class CCriteriaComboBox;
class CDlgSelComboHelperPIBCV;
class CDS_SSelPICv;
class CDB_PIControlValve;

class CDlgBatchSelPICv : public CDlgBatchSelBase {
    Q_OBJECT
public:
    enum : int { IDD = 2085, kKind = 16 };
    // The controls of this kind's layout besides the base's.
    enum : int {
        IDC_COMBOCTRLTYPE = 1055,
        IDC_STATICCTRLTYPE = 1681,
    };
    // The result columns after the base's: the valve (11 to 28) and its actuator (29 to 36).
    enum : qint32 {
        ColName = ColFirstResult, ColFc, ColBodyMaterial, ColConnection, ColVersion, ColSize, ColPN,
        ColRangeability, ColLeakage, ColStroke, ColCharacteristic, ColPushPull, ColPresetting, ColDpMin,
        ColTempRange, ColPipeName, ColPipeLinDp, ColPipeV, ColActName, ColActCloseOffDp, ColActTime, ColActIP,
        ColActPowerSupply, ColActInputSignal, ColActOutputSignal, ColActFailSafe,
        ColLastResult = ColActFailSafe
    };
    // Where the layout of this kind's grid is kept.
    static constexpr quint16 kLayoutWindow = 4;
    static constexpr quint16 kLayoutSheet = 0;

    explicit CDlgBatchSelPICv(QWidget* parent = nullptr);
    ~CDlgBatchSelPICv() override;

    bool OnInitDialog() override;
    QString GetDlgCaption() const override;
    // The base's, then the PICv keys from the controls; nothing without PARAM_BATCHSEL.
    void SaveSelectionParameters() override;
    void ActivateResultView() override;
    // The base's, then the catalogue's candidates read again and the stored criteria into the
    // combos (control type, both ranges, actuator chain) and radios; -1, combos unfilled,
    // without PARAM_BATCHSEL.
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    CRViewSSelSS* GetLinkedRView() const override;
    // The control type of combo 1055 when it is 0, 1 or 2; 0 otherwise, also for an empty combo.
    int GetCtrlType() const override;
    bool CreateBatchSelData() override;
    QPushButton* GetSuggestButton() const override { return m_pButtonSuggest; }
    QPushButton* GetValidateButton() const override { return m_pButtonValidate; }
    void EnableCriteria(bool enable) override;

    // ---- Result columns and cells (dlgbatchselpicv_columns.cpp) ----
    // The base columns, then the result columns 11 to 36, "Name" of valve and actuator fixed.
    void InitColumns() override;
    // The base's titles, then "Valve" over 11 to 28 and "Actuator" over 29 to 36 in title row 1.
    bool InitColumnHeaders() override;
    // The base's default columns, then the valve's and the actuator's name.
    bool InitDefaultColumns() override;
    // After a Suggest the column is filled for every row.
    bool ShowColumn(qint32 columnId) override;
    // One result cell of the row's chosen valve or actuator: the presetting and Dp min at the
    // row's flow (empty above the valve's Qmax), orange where a value leaves the technical
    // parameters or the presetting lies below the lowest recommended one, red for a fluid
    // temperature outside the valve's range and a row Dp above the close-off Dp. Nothing without
    // a PICV, fluid or result id.
    void WriteResultCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, qint32 columnId) override;
    // Under "Valve output" and "Actuator output" the columns that are not fixed. Empty and false
    // while the dialog is hidden.
    void GetOptionalColumns(CDlgBatchSelectionOutput::ColumnMenuList* list) override;
    // The chosen valve behind columns 11 to 25 (kind 0), its actuator behind 29 to 36 (kind 1).
    void GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat, CData** product,
                             qint32* kind) override;

    // ---- Suggest and validate ----
    // One valve per row by CBatchSelectPICvList for the row's flow and, for a solved row, its
    // best actuator (none when no actuator fits); false, the grid unchanged, without fluid or the
    // grid's message.
    bool SuggestAllRows() override;
    // A new record of the row's valve and actuator (the project's, in no table); null without a
    // chosen PICV.
    CDS_SSelPICv* CreateSSelPICv(const BatchSelRow& row);

    // ---- The edit path: one row's valve and actuator chosen again in the result view ----
    // Apply: the valve and actuator chosen in the view become the row's, the row one of status 1
    // with its cells written anew; false, still in edit mode, without a valve among the row's.
    bool ApplyResultViewSelection() override;
    CDS_SSel* CreateRowSelection(BatchSelRow& row) override;
    // The actuator criteria and the pipe series for the view; nothing without an edited row.
    void GetInputs(SSelectionInputs* inputs) override;

    // ---- The criteria cascade ----
    void OnCbnSelChange(bool above50, int level) override;
    void OnCbnSelChangeCtrlType();

    CDlgSelComboHelperPIBCV* GetComboHelper() const { return m_pComboHelper.get(); }
    CCriteriaComboBox* GetComboCtrlType() const { return m_pComboCtrlType; }

private:
    void BuildControls() override;
    // The criteria combo of a level and range as the cascade sees it.
    CCriteriaComboBox* CriteriaCombo(bool above50, int level) const;
    // The cascade's fill of one level of a range, the wanted ID selected (else the first item).
    void FillCriteriaCombo(bool above50, int level, const QString& wantedID);
    // The refused change: the combo's stored entry again (item 0 when it is gone).
    void RestoreCriteria(bool above50, int level);
    // The valves of the current control type and both ranges' choices, one list.
    void ActuatorCandidates(CSortedList* valves) const override;
    void WriteValveCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row,
                        const CDB_PIControlValve& valve, qint32 columnId);

    std::unique_ptr<CDlgSelComboHelperPIBCV> m_pComboHelper;
    CCriteriaComboBox* m_pComboCtrlType = nullptr;
    CCriteriaComboBox* m_pCriteria[2][kLevels] = {};
};
