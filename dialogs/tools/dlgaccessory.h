#pragma once
// The accessory dialog of one pipe segment (template 394): the segment's singular resistances
// (fittings, strainers, meters...) entered as Qref/Dpref, zeta, equivalent pipe length, Kv or
// Cv, each listed with its pressure drop at the segment's flow, and their total; Add (up to 10
// alike at once), Modify and Remove act on the segment at once.
//
// Invariant: a copy of the segment taken at opening (the backup) is copied back by Cancel, Esc
// and the close button, so a cancelled dialog leaves the segment exactly as it found it; OK keeps
// the changes and tells the opener whether the segment differs from the backup. A frozen project
// only shows the list. The input values are SI (m3/s, Pa, m) and 0 after each type change; a
// list click loads the edits, not the values. GUI thread only.

#include "core/data.h"
#include "ui/dialogext.h"

#include <memory>

class CDS_HydroMod;
class CExtListCtrl;
class CPipeSingularity;
class CPipes;
class CXGroupBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CDlgAccessory : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 394;
    enum : int {
        IDC_GROUP_PIPE = 1834,
        IDC_STATIC_SERIES = 1835,
        IDC_STATIC_SIZE = 1836,
        IDC_STATIC_FLOW = 1369,
        IDC_LIST = 1213,
        IDC_STATIC_TOTAL = 1722,
        IDC_COMBO_TYPE = 1833,
        IDC_EDIT_DESCRIPTION = 1720,
        IDC_STATIC_VALUE = 1723,
        IDC_EDIT_VALUE = 1628,
        IDC_STATIC_VALUEUNIT = 1100,
        IDC_STATIC_DPREF = 1724,
        IDC_EDIT_DPREF = 1627,
        IDC_STATIC_DPREFUNIT = 1106,
        IDC_CHECK_CURRENTPIPE = 1195,
        IDC_COMBO_SERIES = 1831,
        IDC_COMBO_SIZE = 1065,
        IDC_SPIN_COUNT = 1229,
        IDC_BUTTON_ADD = 1214,
        IDC_BUTTON_MODIFY = 1721,
        IDC_BUTTON_REMOVE = 1212,
    };
    // The most entries one Add makes.
    static constexpr int kMaxCount = 10;

    // The pipe-series mode is passed to the pipe series query (3 from the openers).
    explicit CDlgAccessory(int pipeSeriesMode, QWidget* parent = nullptr);
    ~CDlgAccessory() override;

    // Takes the backup and runs the dialog: IDOK or IDCANCEL. On OK *changed (when given) says
    // whether the segment changed.
    int Display(CDS_HydroMod* module, CPipes* segment, bool* changed);
    // The same without running the dialog (tests and openers that show it themselves).
    void Prepare(CDS_HydroMod* module, CPipes* segment, bool* changed);
    bool OnInitDialog() override;

    void OnTypeChange();
    // Reads the value edit (the Dpref edit) as the selected type needs it: false after message
    // 21468 for an invalid or negative text, the focus back on the edit and the value unchanged.
    bool OnKillFocusValue();
    bool OnKillFocusDpref();
    void OnUseCurrentPipe();
    void OnPipeSeriesChange();
    void OnPipeSizeChange();
    // The row becomes the selected one (-1: none) and its entry is loaded into the edits.
    void OnClickList(int row);
    void OnAdd();
    void OnModify();
    void OnRemove();
    void OnOkButton();
    void OnCancelButton();
    void FillAccessoryList();

    CExtListCtrl* GetList() const { return m_pList; }
    QComboBox* GetTypeCombo() const { return m_pType; }
    QLineEdit* GetDescriptionEdit() const { return m_pDescription; }
    QLineEdit* GetValueEdit() const { return m_pValue; }
    QLineEdit* GetDprefEdit() const { return m_pDpref; }
    QSpinBox* GetCountSpin() const { return m_pCount; }
    QCheckBox* GetCurrentPipeCheck() const { return m_pCurrentPipe; }
    QComboBox* GetSeriesCombo() const { return m_pSeries; }
    QComboBox* GetSizeCombo() const { return m_pSize; }
    QLabel* GetTotalLabel() const { return m_pTotal; }
    QPushButton* GetAddButton() const { return m_pAdd; }
    QPushButton* GetModifyButton() const { return m_pModify; }
    QPushButton* GetRemoveButton() const { return m_pRemove; }
    QPushButton* GetOkButton() const { return m_pOk; }
    int GetSelectedRow() const { return m_iSelectedRow; }
    // Selects the type of the kind (2 Kv ... 6 equivalent length) in the type combo.
    void SelectType(int kind);

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int SelectedKind() const;
    // The value above 0 that the selected type needs (both for Qref/Dpref).
    bool HasInput() const;
    void UpdateAddButton();
    bool ReadValueEdit(QLineEdit* edit, double& value);
    // True when the SI value (value 1 or 2 of the chosen kind) lies in its range; else the range
    // is told and the edit takes the focus back.
    bool IsInRange(QLineEdit* edit, int value, int quantity, double si);
    void FillPipeSeriesCombo();
    void FillPipeSizeCombo();
    bool PipeCombosLocked() const;
    QString ValueText(const CPipeSingularity& entry) const;
    bool IsFrozen() const;

    int m_iPipeSeriesMode = 3;
    CDS_HydroMod* m_pHM = nullptr;
    CPipes* m_pPipe = nullptr;
    bool* m_pChanged = nullptr;
    std::unique_ptr<CPipes> m_pBackup;
    bool m_bCurrentPipe = true;
    int m_iSelectedRow = -1;
    double m_dQref = 0, m_dDpref = 0, m_dKv = 0, m_dCv = 0, m_dZeta = 0, m_dLength = 0;
    IDPTR m_ChosenPipe;
    int m_iValueLabelWidth = 0;
    bool m_bReading = false;

    CXGroupBox* m_pPipeGroup;
    QLabel* m_pSeriesInfo;
    QLabel* m_pSizeInfo;
    QLabel* m_pFlowInfo;
    CExtListCtrl* m_pList;
    QLabel* m_pTotal;
    CXGroupBox* m_pInputGroup;
    QComboBox* m_pType;
    QLineEdit* m_pDescription;
    QLabel* m_pValueLabel;
    QLineEdit* m_pValue;
    QLabel* m_pValueUnit;
    QLabel* m_pDprefLabel;
    QLineEdit* m_pDpref;
    QLabel* m_pDprefUnit;
    QCheckBox* m_pCurrentPipe;
    QLabel* m_pSeriesLabel;
    QComboBox* m_pSeries;
    QLabel* m_pSizeLabel;
    QComboBox* m_pSize;
    QSpinBox* m_pCount;
    QPushButton* m_pAdd;
    QPushButton* m_pModify;
    QPushButton* m_pRemove;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
