#pragma once
// CPanelCirc1: the circuit wizard's first panel (dialog 389). The user describes the kind of
// circuit (balancing type, terminal unit, how control valves are given, control type,
// control-valve type, return type) and picks its scheme from the grid of the schemes that fit
// (CSSheetPanelCirc1). The choices of control valves are kept in the project parameters:
// catalogue valves (1 from the catalogue, 0 by Kvs), on-off (1 on-off, 0 proportional) and the
// control-valve function (1 standard, 2 presettable, 3 combined), each marking the project
// modified only when it changes.
//
// Invariant: while the initialising flag is set the grid is not refilled; the move-on flag is
// set only on the first showing in edit mode and cleared once used. GUI thread only.

#include "ui/dlgfontscaler.h"
#include "wizards/frame/dlgwizard.h"

#include <functional>

class CDlgWizCircuitFrame;
class CDS_HydroMod;
class CKelDatabase;
class CKelDatastruct;
class CPrjParams;
class CSchemePictureLibrary;
class CSSheetPanelCirc1;
class CTable;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTimer;

class CPanelCirc1 : public CDlgWizard {
    Q_OBJECT
public:
    enum : int { IDD = 389 };
    enum : int {
        IDC_GRID = 1022, IDC_RETURNGROUP = 1224, IDC_DIRECT = 1225, IDC_REVERSE = 1226, IDC_BALTYPE = 1652,
        IDC_TERMUNIT = 1654, IDC_PENDING = 1655, IDC_KVS = 1678, IDC_CTRLGROUP = 1681, IDC_ONOFF = 1682,
        IDC_PROPORTIONAL = 1683, IDC_KELVALVES = 1684, IDC_BALTYPELABEL = 1685, IDC_CVSTANDARD = 1686,
        IDC_CVPRESET = 1687, IDC_CVCOMBINED = 1688, IDC_WORKGROUP = 1689, IDC_CVTYPEGROUP = 1690, IDC_LINE = 1705,
    };
    enum : int { kFocusTimerId = 4106, kFocusTimerMs = 200 };

    explicit CPanelCirc1(QWidget* parent = nullptr);
    ~CPanelCirc1() override;

    // Pictures of this library (not owned) instead of the application's.
    void SetPictureLibrary(CSchemePictureLibrary* library);

    bool OnInitDialog() override;
    int OnNext() override;
    int OnFinish() override;
    bool OnFirstActivate() override;
    bool OnActivate() override;
    bool OnActivated() override;
    bool OnEscape() override;
    int GetFinishTextID() override { return 21933; } // "Cancel"
    void Resize(const QRect& client) override;
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;

    // Read by the second panel and the grid.
    bool IsDirectReturn() const;
    bool IsOnOff() const;
    // 1 on-off, 0 proportional, 3 when neither is checked.
    int GetCtrlType() const;
    bool IsKelCv() const;
    // Whether the circuit has a terminal unit (else it holds child circuits).
    bool HasTermUnit() const;
    void EnableNext();

    CSSheetPanelCirc1* GetSheet() const { return m_pSheet; }

private:
    // The frame grows (within the screen) to the height the schemes' rows ask for, so that every
    // scheme and its name shows without scrolling where the screen has the room.
    void FitFrameToSheet();
    CDlgWizCircuitFrame* Frame() const;
    CPrjParams* Params() const;
    void BuildControls();
    void LoadTexts();
    void InitTermUnit();
    void InitReturnType();
    void UpdateCvTypeControls();
    void RefreshSchemes();
    // The control-valve radio the function names (1, 2, 3), null for another.
    QRadioButton* CvRadio(int function) const;
    int CheckedCvFunction() const;
    // Runs a choice handler with a wait cursor and redrawing off.
    void Handle(const std::function<void()>& fn);

    void SelectKvsValues();
    void SelectKelValves();
    void SelectProportional();
    void SelectOnOff();
    void SelectCvFunction(int function);
    void SetReturn(bool direct);

    CDlgFontScaler m_FontScaler;
    CSSheetPanelCirc1* m_pSheet = nullptr;
    CSchemePictureLibrary* m_pLibrary = nullptr;
    CKelDatabase* m_pTADB = nullptr;
    CKelDatastruct* m_pTADS = nullptr;
    CTable* m_pTable = nullptr;
    CDS_HydroMod* m_pModule = nullptr;
    bool m_bInitializing = false;
    bool m_bMoveOn = false;
    QTimer* m_pFocusTimer = nullptr;

    QLabel* m_pBalTypeLabel = nullptr;
    QComboBox* m_pBalType = nullptr;
    QCheckBox* m_pTermUnit = nullptr;
    QCheckBox* m_pPending = nullptr;
    QGroupBox* m_pReturnGroup = nullptr;
    QRadioButton* m_pDirect = nullptr;
    QRadioButton* m_pReverse = nullptr;
    QGroupBox* m_pWorkGroup = nullptr;
    QRadioButton* m_pKvs = nullptr;
    QRadioButton* m_pKelValves = nullptr;
    QGroupBox* m_pCtrlGroup = nullptr;
    QRadioButton* m_pProportional = nullptr;
    QRadioButton* m_pOnOff = nullptr;
    QGroupBox* m_pCvTypeGroup = nullptr;
    QRadioButton* m_pCvStandard = nullptr;
    QRadioButton* m_pCvPreset = nullptr;
    QRadioButton* m_pCvCombined = nullptr;
    QFrame* m_pLine = nullptr;
};
