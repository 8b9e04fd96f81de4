#pragma once
// The modeless "Two pipe radiator sizing" window (template 363) beside the radiator-valve
// selection. For a required output at a supply and a room temperature it finds the smallest
// temperature difference that the largest candidate valves pass at the available Dp (the Kv of
// the supply valve and the return valve in series, 1 / Kv^2 = 1 / Kv1^2 + 1 / Kv2^2), proposes
// a minimum and a recommended nominal radiator power for a chosen nominal condition, and for
// the power installed gives the return temperature and the flow. The radiator law is
// P / PN = (((Ts - Ti) (Tr - Ti)) / ((TsN - TiN) (TrN - TiN)))^0.65, the exponent 1.3 on the
// geometric mean of the two temperature differences.
//
// The window posts 2831 (wParam 2) to its owner on closing and 2832 when the user copies the
// results; it never hides or closes itself while it has an owner. Invariant: the result
// record holds SI values (W, Pa, m3/s, degC, K); "Calculate recommended power" (1217) is
// always the first step, "Calculate required flow" (1199) follows it and "Copy" (1220)
// follows 1199, and any change of an input withdraws the later steps. GUI thread only.

#include "ui/dialogext.h"

#include <QPointer>
#include <QString>

class CDataBase;
class CDB_RadNomCond;
class CExtComboBox;
class CMyToolTipCtrl;
class CXGroupBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Posted by the sizing window to its owner.
constexpr quint32 WM_USER_RADSIZECLOSE = 2831;
constexpr quint32 WM_USER_RADSIZERESULT = 2832;

// What the sizing computed, SI.
struct sSizeRadResults {
    double q = 0;        // flow for the installed power
    bool DpKnown = false; // the available Dp is ticked
    double Dp = 0;       // available Dp used
    double Ts = 0;
    double Tr = 0;       // return temperature for the installed power
    double Ti = 0;
    double Preq = 0;     // required output
    double Pmin = 0;     // minimum nominal power
    double Prec = 0;     // recommended nominal power
    double Pinst = 0;    // installed nominal power
    double dTmin = 0;
    double dTreq = 0;
    double TsN = 0;      // the chosen nominal condition
    double TrN = 0;
    double TiN = 0;
};

// The valves the sizing may count on. Kinds 0 and 1: thermostatic valves, 3: thermostatic
// inserts, 2: no valve data. The IDs (empty: any) are, in order, the supply valve's family,
// type, connection and version and the return valve's family, connection and version.
struct sSizeRadFilter {
    static constexpr int kIDCount = 7;
    int kind = 2;
    QString IDs[kIDCount];
};

class CDlgSizeRad : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 363;
    enum : int {
        IDC_CHECK_DP = 1537,
        IDC_EDIT_DP = 1523,
        IDC_EDIT_PREQ = 1501,
        IDC_EDIT_TI = 1504,
        IDC_EDIT_TS = 1507,
        IDC_COMBO_NOMCOND = 1513,
        IDC_EDIT_DTREQ = 1530,
        IDC_EDIT_DTMIN = 1532,
        IDC_EDIT_PMIN = 1510,
        IDC_EDIT_PREC = 1517,
        IDC_EDIT_PINST = 1520,
        IDC_EDIT_FLOW = 1038,
        IDC_EDIT_TR = 1526,
        IDC_STATIC_DPUNIT = 1536,
        IDC_PICTURE = 1535,
        IDC_BUTTON_CALCPOWER = 1217,
        IDC_BUTTON_CALCFLOW = 1199,
        IDC_BUTTON_COPY = 1220,
        IDC_BUTTON_ADDNC = 1214,
        IDC_BUTTON_DELETENC = 1197,
        IDC_BUTTON_SUMMARY = 275,
        IDC_BUTTON_CLOSE = 8,
    };
    // The picture in the frame: a panel radiator between its two valves, 216 x 156 pixels.
    static constexpr int kPicture = 632;

    // The owner receives 2831 and 2832; it keeps the object and shows or hides the window.
    explicit CDlgSizeRad(QWidget* owner);
    ~CDlgSizeRad() override;

    // Binds the process-wide project database, zeroes the results and shows the window.
    bool CreateModeless();
    bool IsCreated() const { return m_bCreated; }
    // Copies the filter (none: nothing changes).
    void SetSelectionFilter(const sSizeRadFilter* filter);
    bool HasFilter() const { return m_bFilter; }
    const sSizeRadFilter& GetFilter() const { return m_Filter; }
    // Copies the whole result record (none: nothing).
    void GetResults(sSizeRadResults* destination) const;
    bool OnInitDialog() override;

    // "75/65/20": the three temperatures in the user's unit, 2 significant digits.
    static QString FormatNomCond(const CDB_RadNomCond& condition);
    // The largest Kv (curve position 2) of the matching supply valves and the largest Kvs of
    // the matching return valves, each with the smallest; all 0 without filter, for kind 2
    // or when nothing matches.
    void GetKvRanges(double& kvMin, double& kvMax, double& kvsMin, double& kvsMax) const;

    void OnBnClickedCalcPower();
    void OnBnClickedCalcFlow();
    void OnBnClickedDpKnown();
    void OnBnClickedAddNomCond();
    void OnBnClickedDeleteNomCond();
    void OnBnClickedCopyToSelection();
    void OnBnClickedClose();
    void OnCbnSelChangeNomCond();
    // Refills the nominal conditions and selects the one of the ID (empty: the first).
    void FillNomCondCombo(const QString& ID);

    QLineEdit* GetpEdit(int id) const;
    QPushButton* GetpButton(int id) const;
    QCheckBox* GetpCheckDp() const { return m_pCheckDp; }
    CExtComboBox* GetpComboNomCond() const { return m_pNomCond; }
    const CDB_RadNomCond* GetSelectedNomCond() const { return m_pSelectedNC; }
    // The text of an edit's label or unit label (by the edit's control id), for the tests.
    QString GetUnitText(int editId) const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Only the position is remembered: the window keeps its size.
    void resizeEvent(QResizeEvent* e) override;

private:
    // What a change of an input withdraws.
    enum class Withdraw { Power, PowerKeepDT, Flow };
    struct Input {
        QLineEdit* edit;
        int quantity;
        double sSizeRadResults::*member;
        Withdraw withdraw;
    };
    void BuildLayout();
    // The three group boxes with their rows and icon buttons.
    void BuildGroups();
    // Grows the window to what its filled combo needs; never shrinks it.
    void WidenToConditions();
    QPushButton* AddButton(int id, QWidget* parent);
    void SetTexts();
    void SetIcons();
    // Focus lost: the value read and stored, or refused with 21468.
    void OnKillFocus(const Input& in);
    // Typing: the later results emptied, as the input's row says.
    void OnEnChange(const Input& in);
    void ClearPowerResults(bool withRequiredDT);
    void ClearFlowResults();
    void ClearAllResults();
    void ShowPowerResults();
    void ShowFlowResults();
    void EnableSteps(bool power, bool flow, bool copy);
    static void SetResult(QLineEdit* edit, int quantity, double si);
    // The message, then the edit's text selected and the focus in it.
    void Refuse(int textId, QLineEdit* edit);
    void PostToOwner(quint32 message, quintptr wParam);
    const Input* InputOf(const QObject* edit) const;

    QPointer<QWidget> m_pOwner;
    CDataBase* m_pProjectDB = nullptr;
    CDataBase* m_pUserDB = nullptr;
    const CDB_RadNomCond* m_pSelectedNC = nullptr;
    sSizeRadResults m_Results;
    sSizeRadFilter m_Filter;
    bool m_bFilter = false;
    bool m_bCreated = false;
    bool m_bRefusing = false;

    QCheckBox* m_pCheckDp;
    CExtComboBox* m_pNomCond;
    QWidget* m_pPicture;
    CXGroupBox* m_pGroups[3];
    std::vector<Input> m_Inputs;
    std::vector<std::pair<int, QLineEdit*>> m_Edits;
    std::vector<std::pair<int, QLabel*>> m_Units;
    std::vector<std::pair<int, QPushButton*>> m_Buttons;
    CMyToolTipCtrl* m_pToolTip;
};
