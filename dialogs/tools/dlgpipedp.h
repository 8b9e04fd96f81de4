#pragma once
// The modal "Pipe Pressure Drop Calculation" (template 337): for a typed flow, every pipe of the
// chosen series with its pressure drop per metre, mean velocity and flow regime in the
// individual-selection fluid (PARAM_WC), the pipe that best meets the project's sizing targets
// (PARAM_TECH) marked in green, and the pipes around it in a grid. It stores nothing: the flow
// lives only in the dialog (m3/s, 0 until typed).
//
// Invariant: the grid keeps its 3 header rows; each refresh rebuilds the rows below them (and
// GetRows) from scratch. GUI thread only.

#include "ui/dialogext.h"
#include "ui/ssheet.h"
#include "ui/viewdescription.h"

#include <QString>

#include <memory>
#include <vector>

class CDS_TechnicalParameter;
class CExtComboBox;
class CKelDatastruct;
class CMyToolTipCtrl;
class CSSheet;
class CXGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct IDPTR;

// One computed pipe.
struct sPipeDpRow {
    bool best = false;
    QString name;
    double Di = 0;     // m
    double linDp = 0;  // Pa/m
    double v = 0;      // m/s
    QString regime;
};

class CDlgPipeDp : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplate = 337;
    enum : int {
        IDC_STATIC_FLOW = 1369,
        IDC_EDIT_FLOW = 1038,
        IDC_STATIC_FLOWUNIT = 1040,
        IDC_STATIC_PIPENAME = 1400,
        IDC_COMBO_SERIES = 1067,
        IDC_GRID = 1150,
        IDC_STATIC_FLUID1 = 1153,
        IDC_STATIC_FLUID2 = 1155,
        IDC_BUTTON_FLUID = 1074,
        IDC_GROUP_FLOW = 1176,
        IDC_GROUP_SERIES = 1031,
        IDC_GROUP_FLUID = 1032,
    };
    // The three header rows of the grid.
    static constexpr int kHeaderRows = 3;
    // Best-pipe marker and text colour (0x00BBGGRR).
    static constexpr int kBestPicture = 2026;
    static constexpr quint32 kBestColour = 0x008000;

    explicit CDlgPipeDp(QWidget* parent = nullptr);
    ~CDlgPipeDp() override;

    // Binds the global project database and its PARAM_TECH; call before the dialog is shown.
    void Init();
    bool OnInitDialog() override;

    // Rebuilds the rows and the grid for the flow, series and fluid as they are now.
    void RefreshPipeList();
    // The series list of the product queries (filter 0); the preferred text selected when the
    // combo holds it exactly, else the first entry.
    void FillPipeSeriesCombo(const QString& preferred = QString());

    // Regime of a Reynolds number: > 3500 "Turbulent" (22031), > 2300 "Intermediary" (22033),
    // else "Laminar" (22032); both limits strict.
    static int RegimeTextId(double Re);
    // The index of the best row (rows sorted by Di): among rows with v <= PipeMaxVel and
    // linDp <= PipeMaxDp the smallest ((linDp - targDp) / (targDp + 1e-6))^2 score, plus the
    // velocity term when PipeVtargUsed; the first of equal scores wins. -1 when none is within.
    static int FindBestRow(const std::vector<sPipeDpRow>& rows, const CDS_TechnicalParameter& tech);

    double GetFlow() const { return m_dFlow; }
    const std::vector<sPipeDpRow>& GetRows() const { return m_Rows; }
    // The grid row of the best pipe in the last refresh; 0 when none.
    int GetBestGridRow() const { return m_iBestGridRow; }
    CSSheet* GetSheet() const { return m_pSheet; }
    QLineEdit* GetFlowEdit() const { return m_pFlow; }
    CExtComboBox* GetSeriesCombo() const { return m_pSeries; }
    QPushButton* GetFluidButton() const { return m_pFluidButton; }
    QPushButton* GetOkButton() const { return m_pOk; }
    QLabel* GetFluidLine(int i) const { return i == 0 ? m_pFluid1 : m_pFluid2; }

    // Closes only when the OK button has the focus.
    void accept() override;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void InitGrid();
    void OnEnChangeFlow();
    void OnBnClickedModifyWater();
    void ShowFluidLines();
    // The user pipe table's series whose display name is the selected text; empty when none.
    IDPTR FindSelectedSeries() const;
    QString GetSelectedSeriesName() const;
    // The rows of the series' pipes, sorted by Di; empty without series or fluid.
    void ComputeRows();
    void WriteRows(int best);

    CKelDatastruct* m_pProject = nullptr;
    CDS_TechnicalParameter* m_pTech = nullptr;
    double m_dFlow = 0;
    std::vector<sPipeDpRow> m_Rows;
    int m_iBestGridRow = 0;

    CXGroupBox* m_pFlowGroup;
    CXGroupBox* m_pSeriesGroup;
    CXGroupBox* m_pFluidGroup;
    QLabel* m_pFlowLabel;
    QLineEdit* m_pFlow;
    QLabel* m_pFlowUnit;
    QLabel* m_pSeriesLabel;
    CExtComboBox* m_pSeries;
    QLabel* m_pFluid1;
    QLabel* m_pFluid2;
    QPushButton* m_pFluidButton;
    QPushButton* m_pOk;
    CMyToolTipCtrl* m_pToolTip;
    CViewDescription m_ViewDescription;
    CSSheet* m_pSheet = nullptr; // a child widget; the sheet description refers to it
};
