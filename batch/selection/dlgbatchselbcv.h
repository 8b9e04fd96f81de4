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

#include "batch/selection/dlgbatchselctrlbase.h"

class QCheckBox;

class CDlgBatchSelBCv : public CDlgBatchSelCtrlBase {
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

    // The base's, then the "Dp" box's text, unchecked.
    bool OnInitDialog() override;
    CRViewSSelSS* GetLinkedRView() const override;
    QAbstractButton* GetDpCheckBox() const override;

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
    // which 1: with the row's Dp given, "Dp 100%" and "Dp 50%" leave "Add all" and the grid;
    // the Dp columns the user had added come back. Then the base's input columns.
    virtual void SwitchDpColumns(int which);

    // ---- The criteria cascade ----
    void OnBnClickedCheckDp();
    void OnCbnSelChange2w3w();
    // The valve functions the selectable valves of "BALCTRLVALV_TAB" offer, two-way first;
    // nothing (the combo kept) without that table.
    void Fill2w3wCombo(int wanted);
    void FillCtrlTypeCombo(int wanted);

    QCheckBox* GetCheckDp() const { return m_pCheckDp; }
    CExtComboBox* GetCombo2w3w() const { return m_pCombo2w3w; }
    CExtComboBox* GetComboCtrlType() const { return m_pComboCtrlType; }

protected:
    // The valve function and the control type.
    std::vector<SHeading> Headings() const override;
    // The item data of combo 1055.
    int CtrlTypeData() const override;
    void RestoreCtrlType(int ctrlType) override;
    QString SelectedCriterionID(bool above50, int level) const override;
    // The valve function, the control type and both ranges, type to PN; the Dp box.
    void RestoreKindCriteria(const CDS_BatchSelParameter& parameters, BatchSelCriteria& criteria) override;
    // The Dp box and the valve function.
    void SaveKindParameters(CDS_BatchSelParameter& parameters) const override;
    // CBatchSelectBCVList for the row's flow and Dp.
    std::shared_ptr<CBatchSelectBaseList> NewRowList(const CWaterChar* fluid, CBatchCandidateCache* cache) const override;
    int SelectRowValves(CBatchSelectBaseList& list, const BatchSelRow& row) const override;
    const CDB_ControlValve* ChosenValve(const BatchSelRow& row) const override;
    bool IsKindSuggestion(const CSelectedBase* selected) const override;
    // The valve's setting and its own Dp at the design flow (as column 23 shows it), the valve
    // function.
    void WriteKindRecord(CDS_SSelCtrl* record, const BatchSelRow& row) const override;
    // The Dp box and the edited row's Dp.
    bool WriteKindInputs(SSelectionInputs* inputs, const BatchSelRow& row) const override;
    // The presetting and the Dps are judged against the technical parameters.
    void WriteValveCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row, const CDB_ControlValve& valve,
                        qint32 columnId) override;
    // "Dp 100%" and "Dp 50%" are off while the Dp box is set.
    bool IsOptionalColumnOn(qint32 columnId) const override;

private:
    void BuildControls() override;
    // The Dp box and the kind's two heading combos to their handlers.
    void ConnectControls();
    // The valves of the current function and control type, whatever the size ranges.
    void ActuatorCandidates(CSortedList* valves) const override;
    // The presetting and the three Dp columns, orange outside the technical parameters.
    void WriteValveDpCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row,
                          const CDB_ControlValve& valve, qint32 columnId);

    QCheckBox* m_pCheckDp = nullptr;
    CExtComboBox* m_pCombo2w3w = nullptr;
    CExtComboBox* m_pComboCtrlType = nullptr;
};
