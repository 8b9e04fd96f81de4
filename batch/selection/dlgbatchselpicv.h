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

#include "batch/selection/dlgbatchselctrlbase.h"

#include <memory>

class CCriteriaComboBox;
class CDlgSelComboHelperPIBCV;

class CDlgBatchSelPICv : public CDlgBatchSelCtrlBase {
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

    QString GetDlgCaption() const override;
    CRViewSSelSS* GetLinkedRView() const override;

    // ---- Result columns and cells (dlgbatchselpicv_columns.cpp) ----
    // The base columns, then the result columns 11 to 36, "Name" of valve and actuator fixed.
    void InitColumns() override;
    // The base's titles, then "Valve" over 11 to 28 and "Actuator" over 29 to 36 in title row 1.
    bool InitColumnHeaders() override;
    // The base's default columns, then the valve's and the actuator's name.
    bool InitDefaultColumns() override;
    // After a Suggest the column is filled for every row.
    bool ShowColumn(qint32 columnId) override;
    // Nothing, not even the titles, for a grid not set up yet; else the base's.
    void GetOptionalColumns(CDlgBatchSelectionOutput::ColumnMenuList* list) override;
    // The base's documentation; the valve's and the actuator's only with the rows solved.
    void GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat, CData** product,
                             qint32* kind) override;

    // ---- The criteria cascade ----
    void OnCbnSelChange(bool above50, int level) override;

    CDlgSelComboHelperPIBCV* GetComboHelper() const { return m_pComboHelper.get(); }
    CCriteriaComboBox* GetComboCtrlType() const { return m_pComboCtrlType; }

protected:
    // The control type.
    std::vector<SHeading> Headings() const override;
    // The control type of combo 1055 as the cascade holds it.
    int CtrlTypeData() const override;
    void RestoreCtrlType(int ctrlType) override;
    // The cascade keeps the control type as the user's selection.
    void OnCtrlTypeAccepted() override;
    QString SelectedCriterionID(bool above50, int level) const override;
    // The cascade's fill of the level.
    void RefillCriterion(bool above50, int level, QString& ID) override;
    // The catalogue's candidates read again, then the control type and both ranges, type to PN.
    void RestoreKindCriteria(const CDS_BatchSelParameter& parameters, BatchSelCriteria& criteria) override;
    // CBatchSelectPICvList for the row's flow.
    std::shared_ptr<CBatchSelectBaseList> NewRowList(const CWaterChar* fluid, CBatchCandidateCache* cache) const override;
    int SelectRowValves(CBatchSelectBaseList& list, const BatchSelRow& row) const override;
    const CDB_ControlValve* ChosenValve(const BatchSelRow& row) const override;
    bool IsKindSuggestion(const CSelectedBase* selected) const override;
    // Nothing besides the shared for this kind's view.
    bool WriteKindInputs(SSelectionInputs* inputs, const BatchSelRow& row) const override;
    // The presetting and Dp min at the row's flow (empty above the valve's Qmax), orange where
    // the presetting lies below the lowest recommended one; Fc "-" for a valve without one.
    void WriteValveCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, const CDB_ControlValve& valve,
                        qint32 columnId) override;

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

    std::unique_ptr<CDlgSelComboHelperPIBCV> m_pComboHelper;
    CCriteriaComboBox* m_pComboCtrlType = nullptr;
    CCriteriaComboBox* m_pCriteria[2][kLevels] = {};
};
