#pragma once
// The modal "Calculate Kv Values in Series" dialog (template 341): the user describes elements
// one at a time on a tab page (a nominal condition of flow and Dp, a Kv, a Cv, or a zeta with
// an inner diameter), sees the element's Kv, adds it to a list and reads the total of the
// elements in series, Kv_total = 1 / sqrt(sum 1 / Kv_i^2). Values show in the user's unit of
// PHYS_VALVCOEFF: Kv (unit index 0) or Cv (any other), and the wording follows.
//
// Invariant: every list item's value is kind * 65536 + reference number (kinds: 0 nominal
// condition, 1 Kv, 2 Cv, 3 zeta); column 0 shows the reference (the user may rename it), column
// 1 the description, column 2 the Kv in the user's unit with 4 significant digits; the total is
// formed from those shown texts. The current-Kv edit reflects the shown page's input. Nothing is
// stored; the list lives with the dialog. GUI thread only.

#include "ui/dialogext.h"

#include <vector>

class CDlgKvSeries;
class CExtComboBox;
class CXGroupBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTreeWidget;

// A tab page: a coloured child dialog whose value edits are judged while typing and on leaving;
// Enter and Escape in it do nothing.
class CDlgKvSeriesPage : public CDialogExt {
    Q_OBJECT
public:
    static constexpr unsigned kPageColour = 0xFEFCFC; // BGR, as the templates give it
    CDlgKvSeriesPage(int dialogId, CDlgKvSeries* owner, QWidget* parent);
    ~CDlgKvSeriesPage() override;

protected:
    // The edit's text goes into member (converted from the user's unit of quantity, -1: as
    // typed) while the edit has the focus; leaving refuses a negative number.
    void BindValueEdit(QLineEdit* edit, double* member, int quantity);
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    CDlgKvSeries* m_pOwner;

private:
    struct Binding {
        QLineEdit* edit;
        double* member;
        int quantity;
    };
    void OnEnChange(const Binding& b);
    void OnKillFocus(const Binding& b);
    std::vector<Binding> m_Bindings;
};

class CDlgKvSeriesTabNomCond : public CDlgKvSeriesPage {
    Q_OBJECT
public:
    CDlgKvSeriesTabNomCond(CDlgKvSeries* owner, QWidget* parent);
    // Empties both edits (the members stay; they count only while both edits hold text).
    void OnActivate();
    // The two lines of the selection fluid (PARAM_WC).
    void ShowFluidLines();
    // The fluid dialog on the selection fluid, then the fluid lines and the list's nominal
    // conditions follow whatever it answered.
    void OnBnClickedModifyWater();
    bool HasBothTexts() const;
    double GetQ() const { return m_dQ; }   // m3/s
    double GetDp() const { return m_dDp; } // Pa

    QLineEdit* m_pFlow;
    QLineEdit* m_pDp;
    QLabel* m_pFlowUnit;
    QLabel* m_pDpUnit;
    CXGroupBox* m_pFluidGroup;
    QLabel* m_pFluid1;
    QLabel* m_pFluid2;
    QPushButton* m_pFluidButton;

private:
    double m_dQ = 0.0;
    double m_dDp = 0.0;
};

class CDlgKvSeriesTabKvCv : public CDlgKvSeriesPage {
    Q_OBJECT
public:
    CDlgKvSeriesTabKvCv(CDlgKvSeries* owner, QWidget* parent);
    // Clears the coefficient and the edit; the label names Kv or Cv.
    void OnActivate(bool cv);
    double GetCoefficient() const { return m_dCoefficient; }

    QLabel* m_pLabel;
    QLineEdit* m_pCoefficient;

private:
    double m_dCoefficient = 0.0; // as typed
};

class CDlgKvSeriesTabDzeta : public CDlgKvSeriesPage {
    Q_OBJECT
public:
    CDlgKvSeriesTabDzeta(CDlgKvSeries* owner, QWidget* parent);
    void OnActivate();
    // Typed diameter (ticked) or a pipe of a series (not ticked); ticked empties the edit and
    // gives it the focus, unticked shows the chosen pipe's diameter.
    void SetDiameterMode(bool typed);
    // m: the typed diameter in SI, or the chosen pipe's inner diameter; -1 without pipe.
    double GetDiameter() const;
    void FillPipeSeries();
    void FillPipeSizes();
    void OnCbnSelChangePipeSize();
    double GetZeta() const { return m_dZeta; }

    QLineEdit* m_pZeta;
    QCheckBox* m_pTyped;
    QLineEdit* m_pDiameter;
    QLabel* m_pDiameterUnit;
    CXGroupBox* m_pPipeGroup;
    CExtComboBox* m_pSeries;
    CExtComboBox* m_pSizes;

private:
    double m_dZeta = 0.0;
    double m_dDiameter = 0.0; // in the user's PHYS_DIAMETER unit, as typed
};

class CDlgKvSeries : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 341;
    enum Kind : int { eNomCond = 0, eKv = 1, eCv = 2, eZeta = 3 };
    enum : int {
        IDC_STATIC_FROM = 1392,
        IDC_TAB = 1004,
        IDC_LIST = 1213,
        IDC_STATIC_CURRENT = 1379,
        IDC_EDIT_CURRENT = 1224,
        IDC_STATIC_TOTALLABEL = 1223,
        IDC_STATIC_TOTAL = 1219,
        IDC_BUTTON_ADD = 1214,
        IDC_BUTTON_REMOVE = 1212,
        IDC_BUTTON_PRINT = 1225,
    };

    explicit CDlgKvSeries(QWidget* parent = nullptr);
    ~CDlgKvSeries() override;

    // Binds the product database and runs the dialog.
    int Display();
    bool OnInitDialog() override;

    // The current page's Kv into the current-Kv edit.
    void ShowCurrentKv();
    // The total of the list's shown values.
    void ComputeTotal();
    // Every nominal-condition item's Kv at the selection fluid's density, read back from its
    // description; then the total and the current Kv.
    void RecalcNomCondItems();
    void OnTcnSelChangeTab();
    void OnBnClickedAdd();
    void OnBnClickedRemove();
    void accept() override;

    // The density of the selection fluid (PARAM_WC), kg/m3.
    double SelectionDensity() const;
    QTabBar* GetpTab() const { return m_pTab; }
    QTreeWidget* GetpList() const { return m_pList; }
    QLineEdit* GetpCurrentKv() const { return m_pCurrent; }
    QLabel* GetpCurrentLabel() const { return m_pCurrentLabel; }
    QLabel* GetpTotal() const { return m_pTotal; }
    QLabel* GetpTotalLabel() const { return m_pTotalLabel; }
    QPushButton* GetpButtonAdd() const { return m_pAdd; }
    QPushButton* GetpButtonRemove() const { return m_pRemove; }
    QPushButton* GetpButtonQuit() const { return m_pQuit; }
    CDlgKvSeriesTabNomCond* GetpNomCond() const { return m_pNomCond; }
    CDlgKvSeriesTabKvCv* GetpKvCv() const { return m_pKvCv; }
    CDlgKvSeriesTabDzeta* GetpDzeta() const { return m_pDzeta; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The current page's Kv (SI) and its description; false while its input is incomplete.
    bool CurrentElement(double& kv, QString& description) const;
    // Pages and entry on the left, Add and Remove between, the list and the total on the right.
    void BuildLayout();
    // The Kv of a Cv through unit index 1 of PHYS_VALVCOEFF.
    static double KvOfCv(double cv);
    static bool IsCvUnit();
    void ShowPage(QWidget* page);

    QLabel* m_pFrom;
    QTabBar* m_pTab;
    QStackedWidget* m_pPages;
    CDlgKvSeriesTabNomCond* m_pNomCond;
    CDlgKvSeriesTabKvCv* m_pKvCv;
    CDlgKvSeriesTabDzeta* m_pDzeta;
    QTreeWidget* m_pList;
    QLabel* m_pCurrentLabel;
    QLineEdit* m_pCurrent;
    QLabel* m_pTotalLabel;
    QLabel* m_pTotal;
    QPushButton* m_pAdd;
    QPushButton* m_pRemove;
    QPushButton* m_pPrint;
    QPushButton* m_pQuit;
};
