/*
 * Turns a typed flow into a grid of pipes of one series, with pressure drop, velocity and regime
 * computed for the selection fluid. A flow edit, a series change, the fluid dialog and the
 * fluid-change message lead to RefreshPipeList, which computes and sorts the rows, picks the best
 * one and writes a window of rows around it. The members m_dFlow, m_Rows and m_iBestGridRow carry
 * the state between these steps. Init must run before the dialog is shown, because the fluid lines
 * and the sizing targets come from the project it binds; the grid exists once OnInitDialog has
 * created it.
 */
#include "dialogs/tools/dlgpipedp.h"

#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "dialogs/tools/dlgwaterchar.h"
#include "dialogs/tools/toolfluid.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/defaultqueries.h"
#include "project/pipetable.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "ui/ctrlmessages.h"
#include "ui/extcombobox.h"
#include "ui/listfill.h"
#include "ui/mytooltipctrl.h"
#include "ui/numedit.h"
#include "ui/rcimagemanager.h"
#include "ui/ssheet.h"
#include "ui/textpattern.h"
#include "ui/xgroupbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Key under which InitGrid registers the sheet description and the refresh code finds it again.
constexpr int kSheetId = 1;
// Grid columns: spacer, best marker, name, Pa/m, m/s, regime.
constexpr int kColCount = 6;
// pi/4 to 12 decimals: the area of a circle of diameter d is d * kPipeDpQuarterPi * d.
constexpr double kPipeDpQuarterPi = 0.785398163398;
// Relative tolerance of the friction-factor iteration, as the pipes use it.
constexpr double kPipeDpTolerance = 1e-8;
constexpr quint32 kStaticStyle = 0xA20000;

// A group box around its content: the caption drawn by the box, the content laid out inside.
QGridLayout* PipeDpBoxContent(CXGroupBox* box)
{
    // The larger top margin keeps the first content row below the caption that the box draws.
    auto* inner = new QGridLayout(box);
    inner->setContentsMargins(10, 22, 10, 8);
    return inner;
}

} // namespace

// Builds the controls, layout and connections; captions, the series list and the grid itself wait
// for OnInitDialog.
CDlgPipeDp::CDlgPipeDp(QWidget* parent)
    : CDialogExt(kTemplate, parent), m_pFlowGroup(new CXGroupBox(this, IDC_GROUP_FLOW)),
      m_pSeriesGroup(new CXGroupBox(this, IDC_GROUP_SERIES)), m_pFluidGroup(new CXGroupBox(this, IDC_GROUP_FLUID)),
      m_pFlowLabel(new QLabel(m_pFlowGroup)), m_pFlow(new QLineEdit(m_pFlowGroup)),
      m_pFlowUnit(new QLabel(m_pFlowGroup)), m_pSeriesLabel(new QLabel(m_pSeriesGroup)),
      m_pSeries(new CExtComboBox(m_pSeriesGroup)), m_pFluid1(new QLabel(m_pFluidGroup)),
      m_pFluid2(new QLabel(m_pFluidGroup)), m_pFluidButton(new QPushButton(m_pFluidGroup)),
      m_pOk(new QPushButton(this)), m_pToolTip(new CMyToolTipCtrl(this))
{
    SetDlgCtrlID(m_pFlowLabel, IDC_STATIC_FLOW);
    SetDlgCtrlID(m_pFlow, IDC_EDIT_FLOW);
    SetDlgCtrlID(m_pFlowUnit, IDC_STATIC_FLOWUNIT);
    SetDlgCtrlID(m_pSeriesLabel, IDC_STATIC_PIPENAME);
    SetDlgCtrlID(m_pSeries, IDC_COMBO_SERIES);
    SetDlgCtrlID(m_pFluid1, IDC_STATIC_FLUID1);
    SetDlgCtrlID(m_pFluid2, IDC_STATIC_FLUID2);
    SetDlgCtrlID(m_pFluidButton, IDC_BUTTON_FLUID);
    SetDlgCtrlID(m_pOk, IDOK);
    // A push button in a QDialog is auto-default, so without this Enter could open the fluid
    // dialog while the button has the focus.
    m_pFluidButton->setAutoDefault(false);
    m_pFluidButton->setFixedSize(28, 28);
    m_pOk->setDefault(true);

    QGridLayout* flow = PipeDpBoxContent(m_pFlowGroup);
    flow->addWidget(m_pFlowLabel, 0, 0);
    flow->addWidget(m_pFlow, 0, 1);
    flow->addWidget(m_pFlowUnit, 0, 2);
    QGridLayout* series = PipeDpBoxContent(m_pSeriesGroup);
    series->addWidget(m_pSeriesLabel, 0, 0);
    series->addWidget(m_pSeries, 0, 1);
    series->setColumnStretch(1, 1);
    QGridLayout* fluid = PipeDpBoxContent(m_pFluidGroup);
    fluid->addWidget(m_pFluid1, 0, 0);
    fluid->addWidget(m_pFluid2, 1, 0);
    fluid->addWidget(m_pFluidButton, 0, 1, 2, 1);
    fluid->setColumnStretch(0, 1);

    m_pSheet = new CSSheet(this);
    m_pSheet->setMinimumHeight(220);
    auto* top = new QHBoxLayout;
    top->addWidget(m_pFlowGroup);
    top->addWidget(m_pSeriesGroup, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pFluidGroup);
    layout->addWidget(m_pSheet, 1);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(m_pFlow, &QLineEdit::textChanged, this, [this] { OnEnChangeFlow(); });
    connect(m_pSeries, &QComboBox::currentIndexChanged, this, [this] { RefreshPipeList(); });
    connect(m_pFluidButton, &QPushButton::clicked, this, [this] { OnBnClickedModifyWater(); });
    connect(m_pOk, &QPushButton::clicked, this, [this] { accept(); });
}

// The sheet description lets its grid go (later); the grid, a child widget, goes with the dialog.
CDlgPipeDp::~CDlgPipeDp() { m_ViewDescription.RemoveAll(); }

void CDlgPipeDp::Init()
{
    // A failed cast leaves both pointers null; the refresh then runs without sizing targets and
    // marks no best pipe.
    m_pProject = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    m_pTech = m_pProject ? CKelDatastruct::GetpTechParams(m_pProject) : nullptr;
}

bool CDlgPipeDp::OnInitDialog()
{
    // showEvent calls this on each show, so the guard keeps a second show from refilling the
    // combo, which would lose the chosen series, and from creating the grid again.
    if (m_bInitialized)
        return true;
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    const CAppServices& app = AppServices();
    setWindowTitle(app.LoadLocalizedString(21806));
    m_pFlowLabel->setText(app.LoadLocalizedString(21807));
    m_pSeriesLabel->setText(app.LoadLocalizedString(21808));
    m_pOk->setText(app.LoadLocalizedString(21932));

    if (CRCImageManager* images = GetRCImageManager()) {
        if (const CImageList* list = images->GetImageList(3)) {
            m_pFlowGroup->SetImageListIcon(list, 2);
            m_pSeriesGroup->SetImageListIcon(list, 6);
            m_pFluidGroup->SetImageListIcon(list, 10);
        }
        if (const CImageList* list = images->GetImageList(0))
            m_pFluidButton->setIcon(list->GetIcon(27));
    }
    m_pToolTip->AddToolForWindow(m_pFluidButton, app.LoadLocalizedString(21457));
    m_pFlowUnit->setText(CreateUnitDB().GetDefaultUnitName(PHYS_FLOW).left(15));
    ShowFluidLines();
    // The combo is filled with its signals blocked and the flow is still 0, so the dialog opens
    // with the header rows alone.
    FillPipeSeriesCombo();
    InitGrid();
    return true;
}

void CDlgPipeDp::showEvent(QShowEvent* e)
{
    OnInitDialog();
    CDialogExt::showEvent(e);
}

void CDlgPipeDp::ShowFluidLines()
{
    // Both strings start empty, so without a selection fluid the two labels are cleared and keep
    // no old text.
    QString line1, line2;
    if (const CWaterChar* wc = SelectionFluid(m_pProject))
        wc->BuildWaterStrings(line1, line2);
    m_pFluid1->setText(line1);
    m_pFluid2->setText(line2);
}

void CDlgPipeDp::InitGrid()
{
    // Any result but 1 leaves the sheet without a description; WriteRows copes with that by
    // setting the row count itself.
    if (m_pSheet->Create(SS_WS_VISIBLE, QRect(), this, IDC_GRID) != 1)
        return;
    m_pSheet->Reset();
    CSheetDescription* sheet = m_ViewDescription.AddSheetDescription(kSheetId, -1, m_pSheet, 0, 0);
    if (!sheet)
        return;
    SSSetBool(m_pSheet, 29, false);
    SSSetBool(m_pSheet, 10, false);
    SSSetBool(m_pSheet, 11, true);
    SSSetBool(m_pSheet, 20, false);
    SSSetTextTip(m_pSheet, 2, 250, m_pSheet->font(), 0xC4FFFF, 0);
    SSSetMaxCols(m_pSheet, kColCount);
    SSSetMaxRows(m_pSheet, kHeaderRows);

    m_pSheet->SetTextPattern(5);
    m_pSheet->SetStaticText(1, 1, kColCount, kHeaderRows, QString(), kStaticStyle);
    SSSetRowHeight(m_pSheet, 1, 8);
    SSSetRowHeight(m_pSheet, 2, 12);
    SSSetRowHeight(m_pSheet, 3, 12);
    sheet->SetSelectionRange(1, kHeaderRows, 1, 0);
    const double widths[kColCount] = {1, 2, 11, 8, 8, 16};
    for (int col = 1; col <= kColCount; ++col)
        sheet->SetColWidth(col, widths[col - 1]);

    m_pSheet->SetTextPattern(2);
    m_pSheet->SetTextPatternProperty(TP_SIZE, 8);
    m_pSheet->SetTextPatternProperty(TP_BACKCOLOR, 0x878787);
    // Header captions have consecutive text ids: column 3 takes 23497 and column 6 takes 23500.
    // The row below holds the units of the two numeric columns.
    for (int col = 3; col <= 6; ++col)
        m_pSheet->SetCellTextByID(col, 2, 23497 + col - 3);
    m_pSheet->SetCellText(3, 3, QString());
    m_pSheet->SetCellText(4, 3, CreateUnitDB().GetDefaultUnitName(PHYS_LINDP));
    m_pSheet->SetCellText(5, 3, CreateUnitDB().GetDefaultUnitName(PHYS_VELOCITY));
    m_pSheet->SetCellText(6, 3, QString());
    m_pSheet->SetBorder(3, 3, 6, 3, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, quint32(-1));

    // WriteRows selects no pattern and changes just the text colour, so the data rows depend on
    // the pattern left selected here.
    m_pSheet->SetTextPattern(3);
    m_pSheet->SetTextPatternProperty(TP_BOLD, 0);
}

void CDlgPipeDp::FillPipeSeriesCombo(const QString& preferred)
{
    CRankList list;
    if (CDefaultProductQueries* queries = GetDefaultProductQueries())
        queries->GetPipeSerieList(&list, 0);
    // Clearing and filling would otherwise fire currentIndexChanged and rebuild the grid for
    // passing selections. A caller that refills the combo later must therefore call
    // RefreshPipeList itself.
    m_pSeries->blockSignals(true);
    m_pSeries->clear();
    FillComboBox(list, m_pSeries);
    const int found = preferred.isEmpty() ? -1 : m_pSeries->findText(preferred, Qt::MatchExactly);
    m_pSeries->setCurrentIndex(found >= 0 ? found : (m_pSeries->count() ? 0 : -1));
    m_pSeries->blockSignals(false);
}

QString CDlgPipeDp::GetSelectedSeriesName() const
{
    return m_pSeries->currentIndex() < 0 ? QString() : m_pSeries->itemText(m_pSeries->currentIndex());
}

// Walks the tables of the user pipe database and compares display names, since the combo gives
// back text and no id. With two series of the same name the first one found wins.
IDPTR CDlgPipeDp::FindSelectedSeries() const
{
    const QString name = GetSelectedSeriesName();
    CDataBase* users = GetUserPipeDatabase();
    CTable* pipes = users ? GetPipeTable(users, true) : nullptr;
    if (name.isEmpty() || !pipes)
        return _NULL_IDPTR;
    for (IDPTR id = pipes->GetFirst(QStringLiteral("CTable")); id.MP; id = pipes->GetNext())
        if (static_cast<CTable*>(id.MP)->GetName() == name)
            return id;
    return _NULL_IDPTR;
}

int CDlgPipeDp::RegimeTextId(double Re)
{
    if (Re > 3500)
        return 22031;
    if (Re > 2300)
        return 22033;
    return 22032;
}

// Expects a flow above 0, which RefreshPipeList checks first. Entries of the series that are not
// pipes are skipped, and without a series or fluid m_Rows stays empty.
void CDlgPipeDp::ComputeRows()
{
    m_Rows.clear();
    const IDPTR seriesID = FindSelectedSeries();
    CDataBase* users = GetUserPipeDatabase();
    auto* series = seriesID.MP && users ? dynamic_cast<CTable*>(users->Get(seriesID.ID).MP) : nullptr;
    const CWaterChar* wc = SelectionFluid(m_pProject);
    if (!series || !wc)
        return;
    const double rho = wc->GetDens();
    const double nu = wc->GetKinVisc();
    const CAppServices& app = AppServices();
    // Loaded once before the loop; the order (22031, 22033, 22032) must match the index mapping
    // used for row.regime.
    const QString regimes[3] = {app.LoadLocalizedString(22031), app.LoadLocalizedString(22033),
                                app.LoadLocalizedString(22032)};
    for (IDPTR id = series->GetFirst(); id.MP; id = series->GetNext()) {
        const auto* pipe = dynamic_cast<const CDB_Pipe*>(id.MP);
        if (!pipe)
            continue;
        sPipeDpRow row;
        row.name = pipe->GetName();
        row.Di = pipe->GetDi();
        row.linDp = CalcPipeLinDp(m_dFlow, rho, nu, pipe->GetRoughness(), row.Di, kPipeDpTolerance);
        // Mean velocity is flow over bore area: 0.001 m3/s through 0.05 m gives 0.001 / 0.0019635
        // = about 0.51 m/s. With nu = 1e-6 m2/s the Reynolds number is about 25500, hence
        // turbulent.
        row.v = m_dFlow / (row.Di * kPipeDpQuarterPi * row.Di);
        const int regime = RegimeTextId(row.v * row.Di / nu);
        row.regime = regimes[regime == 22031 ? 0 : regime == 22033 ? 1 : 2];
        m_Rows.push_back(std::move(row));
    }
    // FindBestRow resolves ties by position and WriteRows takes neighbours by index, so both need
    // this order. Stable sorting keeps pipes of equal Di in table order.
    std::stable_sort(m_Rows.begin(), m_Rows.end(), [](const sPipeDpRow& a, const sPipeDpRow& b) { return a.Di < b.Di; });
}

int CDlgPipeDp::FindBestRow(const std::vector<sPipeDpRow>& rows, const CDS_TechnicalParameter& tech)
{
    using TP = CDS_TechnicalParameter;
    const double maxVel = tech.GetValue(TP::ePipeMaxVel);
    const double maxDp = tech.GetValue(TP::ePipeMaxDp);
    const double targDp = tech.GetValue(TP::ePipeTargDp);
    const double targVel = tech.GetValue(TP::ePipeTargVel);
    const bool velocityUsed = tech.GetInt(TP::ePipeVtargUsed) != 0;
    int best = -1;
    double bestScore = 0;
    for (int i = 0; i < int(rows.size()); ++i) {
        const sPipeDpRow& r = rows[size_t(i)];
        // Written as a negated "within limits" test, so a row whose velocity or pressure drop is
        // NaN is skipped too.
        if (!(r.v <= maxVel && r.linDp <= maxDp))
            continue;
        // The 1e-6 keeps a target of 0 from dividing by zero.
        const double dp = (r.linDp - targDp) / (targDp + 1e-6);
        // Deviations are relative to their targets, which lets Pa/m and m/s be added. With targets
        // of 100 Pa/m and 1 m/s, a pipe at 150 Pa/m and 0.8 m/s scores 0.25 + 0.04 = 0.29.
        double score = dp * dp;
        if (velocityUsed) {
            const double dv = (r.v - targVel) / (targVel + 1e-6);
            score += dv * dv;
        }
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

void CDlgPipeDp::RefreshPipeList()
{
    if (!m_pSheet->IsCreated())
        return;
    m_pSheet->SetRedraw(false);
    // Cutting back to the header drops the rows of the last refresh; the selection range is reset
    // with them because WriteRows adds rows from there.
    SSSetMaxRows(m_pSheet, kHeaderRows);
    if (CSheetDescription* sheet = m_ViewDescription.GetSheetDescription(kSheetId))
        sheet->SetSelectionRange(1, kHeaderRows, 1, 0);
    m_iBestGridRow = 0;
    m_Rows.clear();
    // A zero or negative flow leaves the rows empty, so the grid shows its header alone.
    if (m_dFlow > 0)
        ComputeRows();
    if (!m_Rows.empty()) {
        // When no pipe meets the limits, or there are no targets, the window is placed at the
        // largest bore. No row gets the best flag then, so nothing is marked and m_iBestGridRow
        // stays 0.
        int best = m_pTech ? FindBestRow(m_Rows, *m_pTech) : -1;
        if (best >= 0)
            m_Rows[size_t(best)].best = true;
        else
            best = int(m_Rows.size()) - 1;
        WriteRows(best);
    }
    SSSetFreeze(m_pSheet, kColCount, kHeaderRows);
    if (m_iBestGridRow > 0)
        SSShowCell(m_pSheet, 1, m_iBestGridRow, 3);
    m_pSheet->SetRedraw(true);
}

// Needs at least one row and a valid index in best, which is the centre of the window and not
// necessarily a marked row.
void CDlgPipeDp::WriteRows(int best)
{
    CSheetDescription* sheet = m_ViewDescription.GetSheetDescription(kSheetId);
    const int n = int(m_Rows.size());
    // The window reaches up to half rows to either side and is clipped at the ends. With 10 rows
    // half is 4: best 7 shows rows 3 to 9, best 0 shows rows 0 to 4.
    const int half = (n - 1) / 2;
    const int first = best > half ? best - half : 0;
    const int last = std::min(best + half, n - 1);
    int gridRow = kHeaderRows;
    // Runs backwards, so the largest diameter of the window stands directly below the header.
    for (int i = last; i >= first; --i) {
        const sPipeDpRow& r = m_Rows[size_t(i)];
        ++gridRow;
        if (sheet)
            sheet->AddRows(1, false);
        else
            SSSetMaxRows(m_pSheet, gridRow);
        // The colour stays in the pattern from one row to the next, so it is set back to black or
        // the rows after the best one would be green as well.
        m_pSheet->SetTextPatternProperty(TP_TEXTCOLOR, 0);
        if (r.best) {
            m_pSheet->SetPictureFromResource(kBestPicture, 2, gridRow, 2, gridRow, false);
            m_pSheet->SetTextPatternProperty(TP_TEXTCOLOR, kBestColour);
            m_iBestGridRow = gridRow;
        }
        m_pSheet->SetCellText(3, gridRow, r.name);
        m_pSheet->SetCellText(4, gridRow, FormatPhysValue(PHYS_LINDP, r.linDp, false));
        m_pSheet->SetCellText(5, gridRow, FormatPhysValue(PHYS_VELOCITY, r.v, false));
        m_pSheet->SetCellText(6, gridRow, r.regime);
        m_pSheet->SetBorder(3, gridRow, 6, gridRow, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, 0xC0C0C0);
    }
}

void CDlgPipeDp::OnEnChangeFlow()
{
    // Text set by code while the edit lacks the focus is ignored, and m_dFlow keeps its value.
    if (!m_pFlow->hasFocus())
        return;
    double value = 0;
    switch (ReadDoubleWnd(m_pFlow, value)) {
    case PARSE_EMPTY:
        m_dFlow = 0;
        RefreshPipeList();
        return;
    case PARSE_VALID:
        // The typed number is in the user's flow unit, while m_dFlow and the calculation use m3/s.
        m_dFlow = ConvertUserToSI(PHYS_FLOW, value);
        RefreshPipeList();
        return;
    default:
        break;
    }
    // Beginnings of a number are tolerated without a message: on the way to "1e-3" the user passes
    // "1e" and "1e-". Flow and list stay as they were until the text can be read.
    const QString text = m_pFlow->text();
    if (text == QLatin1String(".") || text == QLatin1String(",") || text.endsWith(QLatin1String("e"))
        || text.endsWith(QLatin1String("e+")) || text.endsWith(QLatin1String("e-")))
        return;
    AppServices().MessageBoxById(21468, MB_OK, 0);
    // Emptied without reading it again: the last list stays.
    const QSignalBlocker quiet(m_pFlow);
    m_pFlow->clear();
}

void CDlgPipeDp::OnBnClickedModifyWater()
{
    CDlgWaterChar dialog(this);
    // The result is not looked at; the fluid lines and rows are rebuilt however the dialog was
    // closed.
    dialog.Display(nullptr, CDlgWaterChar::kSelectionFluid);
    ShowFluidLines();
    RefreshPipeList();
}

bool CDlgPipeDp::event(QEvent* e)
{
    if (const CWindowMessage* m = AsWindowMessage(e)) {
        if (m->Message() == WM_USER_WATERCHANGE) {
            // Tests one bit of the mask: a WParam of 2 or 3 refreshes the list, 1 or 4 does not.
            // The message counts as handled either way.
            if (m->WParam() & 2)
                RefreshPipeList();
            return true;
        }
    }
    return CDialogExt::event(e);
}

void CDlgPipeDp::accept()
{
    // Enter in the flow edit can click the default button without moving the focus; this test
    // keeps the dialog open then.
    if (m_pOk->hasFocus())
        CDialogExt::accept();
}
