#pragma once
// The calculator's third tab, q-Valve-Dp (template 2034): flow, setting and Dp of a catalogue
// balancing valve chosen by type, family and product. A valve that measures through a fixed Kv
// signal has no setting: flow and Dp are then related through its Kv signal. Each computation
// writes the valve's Kv at its setting into the shared record for the q-Kv-Dp tab. GUI thread
// only.

#include "dialogs/tools/dlghydrocalc.h"

class CDB_ValveCharacteristic;
class CExtComboBox;

class CDlgHydroCalcRedDisk : public CDlgHydroCalcBase {
    Q_OBJECT
public:
    enum : int {
        IDC_RADIO_FLOW = 1182,
        IDC_RADIO_SETTING = 1183,
        IDC_RADIO_DP = 1186,
        IDC_EDIT_SETTING = 1179,
        IDC_COMBO_TYPE = 1190,
        IDC_COMBO_FAMILY = 1187,
        IDC_COMBO_VALVE = 1209,
        IDC_STATIC_SETTING = 1324,
        IDC_STATIC_KVSIGNAL = 1325,
        IDC_STATIC_DP = 1456,
    };
    // "The value you typed is not valid.\r\nPlease type a value below the max setting."
    static constexpr int kIdsAboveMax = 23525;

    explicit CDlgHydroCalcRedDisk(CDlgHydroCalc* host);
    bool OnInitDialog() override;
    void Refresh() override;
    void Compute() override;
    void OnSelectComputed(int radioId);

    void OnTypeChange();
    void OnFamilyChange();
    void OnValveChange();
    // The valve of the list whose Kv at the shared setting is the smallest at or above the target
    // Kv, else the largest below it; the first wins a tie. Nothing without a target.
    void SelectValveMatchingKv();

    CExtComboBox* GetCombo(int id) const;
    CMyEdit* GetSettingEdit() const { return m_pSetting; }
    QLabel* GetLabel(int id) const;

private:
    void FillTypeCombo();
    void FillFamilyCombo();
    void FillValveCombo();
    // Type, family: the valve list refilled and the valve matching the previous Kv chosen.
    void RefillValves(bool withFamilies);
    void OnChangeSetting();
    CDB_ValveCharacteristic* Characteristic() const;
    bool HasCurves() const;
    bool IsKvSignalValve() const;
    QString SettingText(double setting) const;
    // The checked radio's id; 0 for none.
    int CheckedRadioId() const;

    CMyEdit* m_pSetting;
    CExtComboBox* m_pType;
    CExtComboBox* m_pFamily;
    CExtComboBox* m_pValve;
    double m_dTargetKv = -1;
    int m_iSavedChoice = -1;
    bool m_bListFill = false;
};
