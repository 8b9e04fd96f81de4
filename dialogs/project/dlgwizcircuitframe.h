#pragma once
// The circuit wizard's window: two circuit panels on the wizard frame, the target of the work (a
// table to create circuits in, or a module to rework), the number of circuits to add (1 to 99,
// on panel 2 when creating), and its own size and position (profile "DlgWizCircuit":
// "DialogWidth", "DialogHeight", "ScreenXPos", "ScreenYPos", written only once it is set up).
// The Print button is never shown. While it exists it is the program's current circuit wizard.
// GUI thread only.

#include "app/dlgwizcircuit.h"
#include "dialogs/project/wizcircuitstandin.h"

class CTable;
class QLabel;
class QSpinBox;

class CDlgWizCircuitFrame : public CWizardManagerStandIn, public CDlgWizCircuit {
    Q_OBJECT
public:
    enum : int { IDD = 388, IDC_COUNT = 1704, IDC_COUNTLABEL = 1703 };

    explicit CDlgWizCircuitFrame(QWidget* parent = nullptr);
    ~CDlgWizCircuitFrame() override;

    // The wizard now shown, null when none.
    static CDlgWizCircuitFrame* Current();

    // Panel 1 then panel 2; mode InsertCreate: circuits in the table; InsertEdit: the module
    // (the target) in its owner table.
    void Setup(CTable* target, int insertMode, void* callerData) override;
    int DoModal() override;
    // The size from the profile (the current one by default) and the first panel; what DoModal
    // does before it runs.
    void Prepare();

    // The focus back to the control that last had it in the active panel.
    void RestorePanelFocus();

    int GetCircuitCount() const;
    bool IsEditMode() const { return m_iMode == InsertEdit; }
    CTable* GetTable() const { return m_pTable; }
    CTable* GetModule() const { return m_pModule; }
    QSpinBox* GetCountSpin() const { return m_pCount; }
    QLabel* GetCountLabel() const { return m_pCountLabel; }

protected:
    void OnPanelShown(int index) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CTable* m_pTable = nullptr;
    CTable* m_pModule = nullptr;
    int m_iMode = InsertCreate;
    void* m_pCallerData = nullptr;
    bool m_bInitialized = false;
    QLabel* m_pCountLabel;
    QSpinBox* m_pCount;
};

// Makes the frame the circuit wizard of the program (RegisterWizCircuitDialog).
void RegisterWizCircuitFrame();
