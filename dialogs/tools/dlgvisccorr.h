#pragma once
// The modal "Viscosity Correction" dialog (template 338): the user picks a balancing valve whose
// curve carries viscosity data (type, family, device) and chooses two of setting, pressure drop,
// chart flow and true flow as inputs; the dialog computes the other two for the selection fluid
// (PARAM_WC). The chart flow is what the plain Kv formula gives at the reference density of
// 1000 kg/m3; the true flow is the curve's Reynolds-corrected flow for the fluid's density and
// kinematic viscosity.
//
// Invariant: exactly two quantities are inputs, the older and the newer; their edits are
// editable, the two others read-only (with both flows chosen all four are read-only and show
// " *******"). A value is SI (Pa, m3/s; the setting in turns or positions) or -1 for none; the
// setting is -999 while it is outside the device's range or computed below 5 % of it, and the
// setting label is red then. Nothing is stored; only the fluid dialog it opens writes the
// project. GUI thread only.

#include "ui/dialogext.h"

class CDB_RegulatingValve;
class CDataBase;
class CDB_StringID;
class CTable;
class CDB_ValveCharacteristic;
class CExtComboBox;
class CMyToolTipCtrl;
class CXGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgViscCorr : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 338;
    static constexpr int kInputPicture = 626;
    static constexpr int kOutputPicture = 627;
    // The value marks: none, and outside the range or too close to its minimum.
    static constexpr double kNoValue = -1.0;
    static constexpr double kOutOfRange = -999.0;
    // Reference density of the chart flow, kg/m3.
    static constexpr double kChartDensity = 1000.0;
    enum Quantity : int { eSetting = 0, eDp = 1, eChartFlow = 2, eTrueFlow = 3, kQuantityCount = 4 };
    enum : int {
        IDC_COMBO_TYPE = 1064,
        IDC_COMBO_FAMILY = 1185,
        IDC_COMBO_DEVICE = 1178,
        IDC_STATIC_SETTING = 1324,
        IDC_STATIC_TURNS = 1180,
        IDC_BUTTON_FLUID = 1074,
    };

    explicit CDlgViscCorr(QWidget* parent = nullptr);
    ~CDlgViscCorr() override;

    // Binds the global product and project databases and runs the dialog.
    int Display();
    // The same without running it (tests and callers that show it themselves).
    void Prepare();
    bool OnInitDialog() override;

    // The cascade: types with a Reynolds-corrected valve, their families, their devices.
    void FillTypeCombo();
    void OnCbnSelChangeType();
    void OnCbnSelChangeFamily();
    void OnCbnSelChangeDevice();
    // The two outputs from the two inputs, by their mask (setting 1, Dp 2, chart flow 4, true
    // flow 8).
    void Compute();
    // A selector clicked: its quantity becomes the newer input.
    void OnSelectorClicked(int quantity);
    void OnEnChange(int quantity);
    void OnEnKillFocus(int quantity);
    void OnBnClickedWaterChar();
    void accept() override;

    bool IsInput(int quantity) const { return quantity == m_iOlder || quantity == m_iNewer; }
    double GetValue(int quantity) const { return m_dValue[quantity]; }
    CDB_RegulatingValve* GetDevice() const { return m_pDevice; }
    CExtComboBox* GetpComboType() const { return m_pType; }
    CExtComboBox* GetpComboFamily() const { return m_pFamily; }
    CExtComboBox* GetpComboDevice() const { return m_pDeviceCombo; }
    QLineEdit* GetpEdit(int quantity) const { return m_pEdit[quantity]; }
    QPushButton* GetpSelector(int quantity) const { return m_pSelector[quantity]; }
    QLabel* GetpSettingLabel() const { return m_pSettingLabel; }
    QLabel* GetpTurns() const { return m_pTurns; }
    QPushButton* GetpFluidButton() const { return m_pFluidButton; }
    QPushButton* GetpButtonQuit() const { return m_pQuit; }
    QLabel* GetpFluidLine(int i) const { return i == 0 ? m_pFluid1 : m_pFluid2; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    // Per quantity: its label, selector, edit and unit label.
    void BuildValueRows();
    void ShowFluidLines();
    CDB_ValveCharacteristic* Characteristic() const;
    // The product table of a type entry: the one its second ID names, else that of its kind
    // (REGVALV_TAB, or BALCTRLVALV_TAB for an entry of BCVTYPE_TAB).
    CTable* ProductTable(const CDB_StringID* type) const;
    // The four edits: those read-only emptied, or all shown as " *******".
    void EmptyReadOnlyEdits(int except = -1);
    void StarOutputs();
    void ShowValue(int quantity, double value);
    // The setting label's text colour for the setting's state.
    void RefreshSettingLabel();
    // The edits' read-only states and the selectors' pictures from the inputs.
    void AssignValueEdits();
    void RefreshSelectors();
    // The outputs of a mask; false when nothing could be computed.
    bool ComputeMask(int mask, double rho, double nu);
    // Whether a computed setting lies at least 5 % of the range above its minimum.
    bool SettingIsUsable(double setting) const;
    void WriteEdit(int quantity, const QString& text);

    CDataBase* m_pCatalogue = nullptr;
    CDataBase* m_pProject = nullptr;
    CXGroupBox* m_pValveGroup = nullptr;
    CXGroupBox* m_pFluidGroup = nullptr;
    CXGroupBox* m_pValuesGroup = nullptr;
    CExtComboBox* m_pType = nullptr;
    CExtComboBox* m_pFamily = nullptr;
    CExtComboBox* m_pDeviceCombo = nullptr;
    QLabel* m_pFluid1 = nullptr;
    QLabel* m_pFluid2 = nullptr;
    QPushButton* m_pFluidButton = nullptr;
    QLabel* m_pSettingLabel = nullptr;
    QLabel* m_pTurns = nullptr;
    QLabel* m_pUnit[kQuantityCount] = {};
    QLineEdit* m_pEdit[kQuantityCount] = {};
    QPushButton* m_pSelector[kQuantityCount] = {};
    QPushButton* m_pQuit = nullptr;
    CMyToolTipCtrl* m_pToolTip = nullptr;

    double m_dValue[kQuantityCount] = {kNoValue, kNoValue, kNoValue, kNoValue};
    CDB_RegulatingValve* m_pDevice = nullptr;
    double m_dMinSetting = -1.0;
    double m_dMaxSetting = -1.0;
    int m_iOlder = eSetting;
    int m_iNewer = eDp;
    // Set while the dialog writes an edit, so that its change handler stays out.
    bool m_bWriting = false;
};
