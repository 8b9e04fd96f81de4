#pragma once
// The modal "Input Kv value" dialog (template 378; "Input Cv value" with the Cv unit) of the
// module dialogs: the user types the Kv of a valve outside the catalogue and reads the pressure
// drop it causes at the module's design flow with the project fluid (PROJ_WC).
//
// Invariant: the caller's variable holds the Kv (m3/h, SI of PHYS_VALVCOEFF) of the last valid
// text typed, 0 for an empty edit; an invalid or negative text leaves it as it was and keeps OK
// disabled, so OK always hands back a valid value >= 0. The variable changes while the user
// types, also when the dialog is then cancelled: callers pass a copy. GUI thread only.

#include "ui/dialogext.h"

class QLabel;
class QLineEdit;
class QPushButton;

class CDlgExtKvCvInput : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 378;
    enum : int {
        IDC_STATIC_KV = 1379,
        IDC_EDIT_KV = 1047,
        IDC_STATIC_FLOW = 1369,
        IDC_EDIT_FLOW = 1038,
        IDC_STATIC_FLOWUNIT = 1594,
        IDC_STATIC_DP = 1456,
        IDC_EDIT_DP = 1039,
        IDC_STATIC_DPUNIT = 1046,
    };

    explicit CDlgExtKvCvInput(QWidget* parent = nullptr);
    ~CDlgExtKvCvInput() override;

    // Stores the variable (not owned) and the design flow (m3/s; 0 without one), takes the
    // density of PROJ_WC and runs the dialog: IDOK or IDCANCEL.
    int Display(double* kv, double flow);
    // The same without running the dialog (tests and callers that show it themselves).
    void Prepare(double* kv, double flow);
    bool OnInitDialog() override;
    // Any change of the Kv edit: judges the text, updates the variable and the Dp.
    void OnEnChangeKv();

    QLineEdit* GetpEditKv() const { return m_pKv; }
    QLineEdit* GetpEditFlow() const { return m_pFlow; }
    QLineEdit* GetpEditDp() const { return m_pDp; }
    QPushButton* GetpButtonOK() const { return m_pOk; }
    double GetDensity() const { return m_dRho; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* m_pKvLabel;
    QLineEdit* m_pKv;
    QLabel* m_pFlowLabel;
    QLineEdit* m_pFlow;
    QLabel* m_pFlowUnit;
    QLabel* m_pDpLabel;
    QLineEdit* m_pDp;
    QLabel* m_pDpUnit;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    double* m_pKvValue = nullptr;
    double m_dFlow = 0.0;   // m3/s
    double m_dRho = 1000.0; // kg/m3, of PROJ_WC once prepared
};
