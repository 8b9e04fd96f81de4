#pragma once
// The actuator page of "Search and Replace": removes actuators from the control valves of the
// checked circuits or selections, or adds them with a chosen power supply, input signal and fail
// safe. The page finds nothing itself: the dialog marks what fits the chosen operation, and
// Start hands the fitting ones to Apply.
//
// Invariant: every change of operation or of "Allow to break a set" is told to the handler (when
// one is set), which re-marks its tree; the two references handed over in add mode live in the
// page and stay valid until the next Apply. GUI thread only.

#include "core/data.h"
#include "dialogs/proppages/dlgctrlproppage.h"

#include <vector>

class CDS_HydroMod;
class CExtComboBox;
class CSRButtonText;
class QCheckBox;
class QLabel;
class QRadioButton;

class CDlgSRPageActuator : public CDlgCtrlPropPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 2077;
    enum : int {
        IDC_STATIC_OPERATION = 1286, IDC_REMOVE = 1272, IDC_ADD = 1273, IDC_STATIC_OPTION = 1287,
        IDC_ALLOWBREAK = 1146, IDC_STATIC_POWER = 1236, IDC_POWER = 1238, IDC_STATIC_INPUT = 1237,
        IDC_INPUT = 1239, IDC_STATIC_FAILSAFE = 1240, IDC_FAILSAFE = 1241, IDC_ALTERNATIVES = 1274,
        IDC_FORCESET = 1275,
    };
    // The fail-safe item data of "** All fail safe **".
    static constexpr int kAllFailSafe = 3;

    class IDlgSRPageActuatorNotificationHandler {
    public:
        virtual ~IDlgSRPageActuatorNotificationHandler() = default;
        virtual void OnRemoveSelected() = 0;
        virtual void OnAddSelected() = 0;
        virtual void OnAllowBreakSetChanged() = 0;
        virtual void OnShowItem(CDS_HydroMod* module) = 0;
    };

    explicit CDlgSRPageActuator(QWidget* parent = nullptr);
    ~CDlgSRPageActuator() override;

    void SetNotificationHandler(IDlgSRPageActuatorNotificationHandler* handler) { m_pNotify = handler; }
    // 0 hydronic calculation, 1 individual selected products; the lists' availability follows it.
    void SetScope(int scope) { m_iScope = scope; }

    // The defaults of the project, remove checked, the options unchecked.
    bool OnInitDialog() override;
    // Refills power supplies, input signals and fail safes, in this order.
    void Init(bool fromCatalogue) override;
    // Hands the scope and the matches (2 items), in add mode with the five options appended, to
    // the replacement window; false when none was shown.
    bool Apply(const std::vector<quintptr>& params) override;

    bool IsRemoveChecked() const;
    bool IsAddChecked() const;
    bool IsAllowBreakChecked() const;
    // What the last Apply handed to the replacement window (items as described at Apply).
    const std::vector<quintptr>& GetHandedParams() const { return m_vecHanded; }

protected:
    bool event(QEvent* e) override;

private:
    void BuildControls();
    int AvailabilityMode() const;
    void FillPowerSupplies();
    void FillInputSignals();
    void FillFailSafes();
    void OnPowerSupplyChange();
    void OnInputSignalChange();
    void OnRemoveClicked();
    void OnAddClicked();
    void ShowAddOptions(bool show);

    IDlgSRPageActuatorNotificationHandler* m_pNotify = nullptr;
    int m_iScope = 255;
    QLabel* m_pOperationLabel;
    QRadioButton* m_pRadioRemove;
    QRadioButton* m_pRadioAdd;
    QLabel* m_pOptionLabel;
    QCheckBox* m_ChkAllowBreak;
    QLabel* m_pPowerLabel;
    CExtComboBox* m_ComboPowerSupply;
    QLabel* m_pInputLabel;
    CExtComboBox* m_ComboInputSignal;
    QLabel* m_pFailSafeLabel;
    CExtComboBox* m_ComboFailSafe;
    QCheckBox* m_ChkAlternatives;
    CSRButtonText* m_pAlternativesText;
    QCheckBox* m_ChkForceSet;
    QString m_strPowerSupplyID;
    QString m_strInputSignalID;
    int m_iFailSafe = -1;
    IDPTR m_PowerSupplyIDPtr;
    IDPTR m_InputSignalIDPtr;
    std::vector<quintptr> m_vecHanded;
};
