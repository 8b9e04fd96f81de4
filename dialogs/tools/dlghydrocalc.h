#pragma once
// The modal "Hydronic calculation" tool (template 2027): three tabs that relate flow, Kv and Dp
// (q-Kv-Dp), flow, power and DT (q-P-DT), and flow, setting and Dp of a catalogue balancing
// valve (q-Valve-Dp), for the individual-selection fluid (PARAM_WC). On each tab a radio picks
// the computed value, the other two are typed. Nothing is stored; only the fluid can be changed,
// through the fluid dialog.
//
// Invariant: the tabs share one record of SI values (SHydroCalcData), -1 meaning "not set"; a
// page writes its edits only with its updating flag set, and only the edit that has the focus is
// read, so a computed value written into its edit never computes again. GUI thread only.

#include "ui/dialogext.h"

#include <QLineEdit>
#include <QRadioButton>

#include <array>

class CDB_KelProduct;
class CDataBase;
class CDlgHydroCalc;
class CDlgHydroCalcRedDisk;
class CMyToolTipCtrl;
class CWaterChar;
class CXGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

// The record the three pages share; SI units, -1 = not set.
struct SHydroCalcData {
    static constexpr int kNoChoice = 255;
    static constexpr int kNoPage = 3;
    const CWaterChar* pWC = nullptr; // the individual-selection fluid; not owned
    CDB_KelProduct* pValve = nullptr; // the valve of the valve page; not owned
    double dKv = -1;
    double dDp = -1;      // Pa
    double dFlow = -1;    // m3/s
    double dDT = -1;      // K
    double dPower = -1;   // W
    double dSetting = -1;
    // Per page (0 q-Kv-Dp, 1 q-P-DT, 2 q-Valve-Dp) the index of the computed value.
    std::array<int, 3> choice{kNoChoice, kNoChoice, kNoChoice};
    // The page whose Refresh ran last.
    int previousPage = kNoPage;
};

// The base of the three pages: radios that take no focus, edits that select all on a click, the
// computations of the first two pages and the reading of a typed value.
class CDlgHydroCalcBase : public CDialogExt {
    Q_OBJECT
public:
    // A radio that is chosen only by a click: it never takes the focus.
    class CMyRadioButton : public QRadioButton {
    public:
        explicit CMyRadioButton(QWidget* parent);

    protected:
        void focusInEvent(QFocusEvent* e) override;
    };
    // An edit whose left click selects the whole text.
    class CMyEdit : public QLineEdit {
    public:
        explicit CMyEdit(QWidget* parent);

    protected:
        void mousePressEvent(QMouseEvent* e) override;
    };

    enum : int { IDC_EDIT_FLOW = 1038, IDC_EDIT_KV = 1044, IDC_EDIT_DP = 1039, IDC_EDIT_POWER = 1052, IDC_EDIT_DT = 1042 };
    // "The value you typed is not valid.\r\nPlease type a numerical value." / "... positive ...".
    static constexpr int kIdsInvalid = 21467;
    static constexpr int kIdsNegative = 21468;

    CDlgHydroCalcBase(int templateId, CDlgHydroCalc* host);
    ~CDlgHydroCalcBase() override;

    // Fills the page from the shared record and decides its computed value; the page becomes
    // the previous page.
    virtual void Refresh() = 0;
    // The valve page's computation; nothing here.
    virtual void Compute() {}
    // The computation of this page by its template.
    void ComputeCurrentPage();

    CMyEdit* GetEdit(int id) const;
    QRadioButton* GetRadio(int index) const { return m_pRadios[size_t(index)]; }
    // A value as the edits show it: 6 significant digits, at most 6 decimals, trimmed, without
    // unit; empty for a negative value.
    static QString ShowText(int quantity, double si);

    // One way of choosing the computed value: its radio, the "=" shown, the edit disabled (the
    // page's others enabled) and the edit that takes the focus.
    struct SChoice {
        int radioId;
        int equalId;
        int disabledEdit;
        int focusEdit;
    };

protected:
    // Checks the radio of the row and stores its index as the page's choice; no computation.
    // Ids outside the rows do nothing.
    void ApplyChoice(const SChoice (&rows)[3], int page, int radioId);
    // The edits' changes go to the reading of a typed value.
    void ConnectEdits();
    // A row of the page's grid: radio, "=" label, label, edit, unit label.
    void AddRow(int row, int radioId, int equalId, int labelId, int textId, CMyEdit* edit, int unitId, int quantity);
    // The typed value of the focused edit into value: empty -1; invalid 21467 and negative 21468
    // (focus kept, false, value unchanged).
    bool ReadTyped(QLineEdit* edit, int quantity, double& value);
    // Writes an edit with the updating flag set.
    void Show(QLineEdit* edit, int quantity, double si);
    // The "=" labels: only that of the chosen row is shown.
    void ShowEqual(int chosenId);
    void SetCheckedRadio(int index);
    void ComputeQKvDp();
    void ComputeQPDT();
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    SHydroCalcData& Data() const;

    CDlgHydroCalc* m_pHost;
    std::array<CMyRadioButton*, 3> m_pRadios{};
    std::array<QLabel*, 3> m_pEquals{};
    CMyEdit* m_pFlow = nullptr;
    CMyEdit* m_pKv = nullptr;
    CMyEdit* m_pDp = nullptr;
    CMyEdit* m_pPower = nullptr;
    CMyEdit* m_pDT = nullptr;
    bool m_bUpdating = false;

private:
    void OnChange(QLineEdit* edit, int quantity, double& field);
};

// q-Kv-Dp (template 2032).
class CDlgHydroCalcQKvDp : public CDlgHydroCalcBase {
    Q_OBJECT
public:
    enum : int { IDC_RADIO_FLOW = 1173, IDC_RADIO_KV = 1174, IDC_RADIO_DP = 1175 };
    explicit CDlgHydroCalcQKvDp(CDlgHydroCalc* host);
    bool OnInitDialog() override;
    void Refresh() override;
    void OnSelectComputed(int radioId);
};

// q-P-DT (template 2033).
class CDlgHydroCalcQPDT : public CDlgHydroCalcBase {
    Q_OBJECT
public:
    enum : int { IDC_RADIO_FLOW = 1178, IDC_RADIO_POWER = 1179, IDC_RADIO_DT = 1180 };
    explicit CDlgHydroCalcQPDT(CDlgHydroCalc* host);
    bool OnInitDialog() override;
    void Refresh() override;
    void OnSelectComputed(int radioId);
};

class CDlgHydroCalc : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 2027;
    // The tabs' pictures: three 16-pixel pictures side by side.
    static constexpr int kTabPictures = 2031;
    enum : int { IDC_STATIC_FLUID1 = 1153, IDC_STATIC_FLUID2 = 1155, IDC_BUTTON_FLUID = 1074, IDC_GROUP_FLUID = 1032 };

    explicit CDlgHydroCalc(QWidget* parent = nullptr);
    ~CDlgHydroCalc() override;

    bool OnInitDialog() override;
    SHydroCalcData& Data() { return m_Data; }
    QTabWidget* GetTabs() const { return m_pTabs; }
    CDlgHydroCalcBase* GetPage(int index) const;
    QPushButton* GetFluidButton() const { return m_pFluidButton; }
    // The fluid dialog on the individual-selection fluid; then the fluid lines and the active
    // page recomputed (1793 with 2).
    void OnModifyWaterChar();
    // The fluid as two lines, from the record.
    void ShowFluidLines();
    // The page of the tab refreshes.
    void OnChangeActiveTab(int index);

protected:
    void showEvent(QShowEvent* e) override;

private:
    SHydroCalcData m_Data;
    QTabWidget* m_pTabs;
    CXGroupBox* m_pFluidGroup;
    QLabel* m_pFluid1;
    QLabel* m_pFluid2;
    QPushButton* m_pFluidButton;
    QPushButton* m_pOk;
    CMyToolTipCtrl* m_pToolTip;
    std::array<CDlgHydroCalcBase*, 3> m_pPages{};
};
