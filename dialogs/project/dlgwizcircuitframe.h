#pragma once
// The circuit wizard's window: two circuit panels on the wizard frame, the target of the work (a
// table to create circuits in, or a module to rework), the number of circuits to add (1 to 99,
// on panel 2 when creating), and its own size and position (profile "DlgWizCircuit":
// "DialogWidth", "DialogHeight", "ScreenXPos", "ScreenYPos", written only once it is set up).
// The panels come from the wizard library's panel factory, registered at start-up; a panel it
// does not make (none registered) is a stand-in. The
// Print button is never shown. While it exists it is the program's current circuit wizard.
// GUI thread only.

#include "app/dlgwizcircuit.h"
#include "wizards/frame/wizardmanager.h"

#include <QPointer>

#include <functional>

class CDlgWizCircuitFrame;
class CDlgWizard;
class CTable;
class QLabel;
class QPushButton;
class QSpinBox;

// What the second panel offers the first: the circuit it made in create mode, removed again
// (nothing when it made none).
class IWizCircuitCreator {
public:
    virtual ~IWizCircuitCreator() = default;
    virtual void DeleteCircuit() = 0;
};

// The panels the wizard library makes for a frame, as children of it; a null one is replaced
// by a stand-in.
struct SWizCircuitPanels {
    CDlgWizard* first = nullptr;
    CDlgWizard* second = nullptr;
};
using WizCircuitPanelFactory = std::function<SWizCircuitPanels(CDlgWizCircuitFrame* frame)>;
// A later registration replaces an earlier one; an empty one removes it.
void RegisterWizCircuitPanels(WizCircuitPanelFactory factory);

class CDlgWizCircuitFrame : public CWizardManager, public CDlgWizCircuit {
    Q_OBJECT
public:
    enum : int { IDD = 388, IDC_COUNT = 1704, IDC_COUNTLABEL = 1703, IDC_PRINT = 1225 };

    explicit CDlgWizCircuitFrame(QWidget* parent = nullptr);
    ~CDlgWizCircuitFrame() override;

    // The wizard now shown, null when none.
    static CDlgWizCircuitFrame* Current();

    // Panel 1 then panel 2; mode InsertCreate: circuits in the table; InsertEdit: the module
    // (the target) in its owner table.
    bool Setup(CTable* target, int insertMode, void* callerData) override;
    int DoModal() override;
    // The size from the profile (the current one by default); what DoModal does before it runs.
    void Prepare();

    // The focus back to the control that last had it in the active panel.
    void RestorePanelFocus();

    int GetCircuitCount() const;
    bool IsEditMode() const { return m_iMode == InsertEdit; }
    CTable* GetTable() const { return m_pTable; }
    CTable* GetModule() const { return m_pModule; }
    void SetModule(CTable* module) { m_pModule = module; }
    // The caller's result variable (may be null).
    void* GetCallerData() const { return m_pCallerData; }
    // Whether the project had unsaved changes when the first panel was first shown.
    bool WasUnsavedAtStart() const { return m_bUnsavedAtStart; }
    void SetUnsavedAtStart(bool unsaved) { m_bUnsavedAtStart = unsaved; }
    CDlgWizard* GetFirstPanel() const { return m_pPanel1; }
    CDlgWizard* GetSecondPanel() const { return m_pPanel2; }
    // Removes the circuit the second panel made, when it made one.
    void DeleteCreatedCircuit();

    int GetActivePanel() const { return GetCurrentIndex(); }
    QSpinBox* GetCountSpin() const { return m_pCount; }
    QLabel* GetCountLabel() const { return m_pCountLabel; }
    QPushButton* GetPrintButton() const { return m_pPrint; }

protected:
    void ShowPanel(sPanelEntry* entry, sPanelEntry* old, bool afterNavigation) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutCount();

    CTable* m_pTable = nullptr;
    CTable* m_pModule = nullptr;
    int m_iMode = InsertCreate;
    void* m_pCallerData = nullptr;
    bool m_bPrepared = false;
    bool m_bUnsavedAtStart = false;
    CDlgWizard* m_pPanel1 = nullptr;
    CDlgWizard* m_pPanel2 = nullptr;
    QPointer<QWidget> m_pLastFocus;
    QMetaObject::Connection m_FocusWatch;
    QLabel* m_pCountLabel;
    QSpinBox* m_pCount;
    QPushButton* m_pPrint;
};

// Makes the frame the circuit wizard of the program (RegisterWizCircuitDialog).
void RegisterWizCircuitFrame();
