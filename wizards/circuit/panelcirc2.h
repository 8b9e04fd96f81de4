#pragma once
// CPanelCirc2: the circuit wizard's second panel (dialog 390). Shown after the scheme choice it
// creates the circuit under the target (before a plain circuit, else after the last child), or
// in edit mode brings the edited circuit in line with the first panel's choices (a new circuit
// of the scheme taking the old one's place when its kind or valves differ). Above the component
// sheet (CSSheetPanelCirc2) the user sets the name, description, parent ("Insert In") and
// position. "Add" commits the circuit and starts as many copies after it as the frame's counter
// says; "Cancel" removes the circuit on show (create mode), "Close" keeps it (edit mode).
//
// Invariant: the circuit on show is a child of the target table, or there is none; while the
// project's calculation is frozen the four controls are disabled and nothing is stored through
// them. Every change of name, parent or position, and the removal of a created circuit, is told
// to the main window's descendants (2875 creating, 2876 editing; payload: the module's ID).
// In create mode the circuit on show stays out of the project tree until "Add" commits it, and
// the calculation output keeps what it showed before the wizard until the wizard ends; a wizard
// that added circuits then shows the computation of their network.
// GUI thread only.

#include "ui/dlgfontscaler.h"
#include "wizards/circuit/sheetpanelcirc2.h"
#include "project/hmoutput.h"
#include "wizards/frame/dlgwizard.h"

#include "dialogs/project/dlgwizcircuitframe.h"

class CDB_CircuitScheme;
class CDS_HydroMod;
class CKelDatastruct;
class CKordelRestrEdit;
class CPanelCirc1;
class CTable;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTimer;

class CPanelCirc2 : public CDlgWizard, public IWizCircuitCreator {
    Q_OBJECT
public:
    enum : int { IDD = 390 };
    enum : int {
        IDC_NAMELABEL = 1216, IDC_NAME = 1694, IDC_DESCRLABEL = 1691, IDC_DESCR = 1695, IDC_INSERTINLABEL = 1692,
        IDC_INSERTIN = 1588, IDC_POSLABEL = 1541, IDC_POS = 1739, IDC_LINE = 1705, IDC_SHEET = 1022,
    };
    enum : int { kFocusTimerId = 4107, kFocusTimerMs = 200 };
    // The tree's messages: a circuit created (or its creation undone), a circuit modified.
    static constexpr quint32 kMsgHMCreated = 2875;
    static constexpr quint32 kMsgHMModified = 2876;

    explicit CPanelCirc2(QWidget* parent = nullptr);
    ~CPanelCirc2() override;

    bool OnInitDialog() override;
    int OnCancelPanel() override;
    // "Add": the counter's copies after the circuit on show; 0 (the wizard stays).
    int OnNext() override;
    int OnBack() override;
    // Edit mode stores name and description; create mode removes the circuit on show. 1.
    int OnFinish() override;
    bool OnFirstActivate() override;
    bool OnActivate() override;
    bool OnActivated() override;
    bool OnEscape() override { return OnFinish() == 1; }
    int GetFinishTextID() override;
    int GetNextTextID() override { return 22426; } // "Add"
    int GetBackTextID() override { return 22427; } // "<< Previous"
    void Resize(const QRect& client) override;
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;

    // Removes the circuit (null: the panel's own) from its table and the project, closing the
    // gap in the positions; the panel's own leaves the panel, the frame and the caller without.
    // The override is the wizard ending on the first panel: the output is given back too.
    void DeleteCircuit() override;
    void DeleteCircuit(CDS_HydroMod* circuit);
    // The frame's Print button: the sheet on the default printer.
    bool PrintSheet();
    // The sheet enables or disables "Add".
    void EnableNext(bool enable);
    // A new circuit of the selected scheme under the target; null, nothing placed, when it
    // cannot be made.
    CDS_HydroMod* CreateCircuit(bool terminalUnit);
    // A new circuit of the selected scheme takes the place and the data of the one on show.
    void ChangeScheme();
    void FillControls();
    void FillInsertInCombo();
    void FillPositionCombo(int count, int position);

    // The handlers of the four controls.
    void OnInsertInChanged();
    void OnPositionChanged();
    void OnNameEdited();
    void OnDescriptionEdited();

    CDS_HydroMod* GetCircuit() const { return m_pHM; }
    CTable* GetTarget() const { return m_pTable; }
    CSSheetPanelCirc2* GetSheet() const { return m_pSheet; }
    CKordelRestrEdit* GetNameEdit() const { return m_pName; }
    QLineEdit* GetDescriptionEdit() const { return m_pDescr; }
    QComboBox* GetInsertInCombo() const { return m_pInsertIn; }
    QComboBox* GetPositionCombo() const { return m_pPos; }

private:
    // The frame grows (within the screen) to the width the sheet's texts ask for and the height
    // its used rows ask for, so that moving between its cells never scrolls it; the sheet then
    // shows its first row at the top.
    void FitFrameToSheet();
    CDlgWizCircuitFrame* Frame() const;
    CPanelCirc1* FirstPanel() const;
    CDB_CircuitScheme* SelectedScheme() const;
    bool IsFrozen() const;
    void BuildControls();
    // The Name field as wide as the name it shows, up to half the panel (the description beside
    // it gives the room first).
    void FitNameField();
    void AddModuleToCombo(CTable* table);
    // The module the frame and the caller work on: the frame's module and, when the caller gave
    // one, its result variable (a CTable* it reads after the wizard).
    void HandOver(CDS_HydroMod* circuit);
    bool NeedsNewKind() const;
    void BringInLine();
    // An empty or '*' name becomes the automatic one of its place.
    void MakeAutomaticName(CDS_HydroMod* circuit);
    CDS_HydroMod* AddCopyAfter(CDS_HydroMod* previous);
    void Notify(CDS_HydroMod* circuit);
    void ComputeNetwork();
    // In create mode the circuit on show is the one in preparation, kept out of the tree.
    void MarkInPreparation();

    CDlgFontScaler m_FontScaler;
    CSSheetPanelCirc2* m_pSheet = nullptr;
    CKelDatastruct* m_pTADS = nullptr;
    CDS_HydroMod* m_pHM = nullptr;
    CTable* m_pTable = nullptr;
    bool m_bFirstShowing = false;
    bool m_bCreated = false;
    // Circuits committed by "Add" since the panel was first shown.
    int m_iAdded = 0;
    std::unique_ptr<CHMOutputHold> m_pOutputHold;
    QTimer* m_pFocusTimer = nullptr;

    QLabel* m_pNameLabel = nullptr;
    CKordelRestrEdit* m_pName = nullptr;
    QLabel* m_pDescrLabel = nullptr;
    QLineEdit* m_pDescr = nullptr;
    QLabel* m_pInsertInLabel = nullptr;
    QComboBox* m_pInsertIn = nullptr;
    QLabel* m_pPosLabel = nullptr;
    QComboBox* m_pPos = nullptr;
    QFrame* m_pLine = nullptr;
};
