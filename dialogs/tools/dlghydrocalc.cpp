/*
 * Computes one of three linked hydraulic values from the other two, on tabs that hand their values
 * on to each other. A typed change runs through OnChange and ReadTyped into the host's shared
 * record, then ComputeCurrentPage works out the chosen value and Show writes it back with the
 * updating flag up. A change of tab runs the new page's Refresh, which uses the record's
 * previousPage and that page's choice to decide what to compute next. The host must set the
 * record's fluid before a page computes, as density and heat capacity come from it; without a
 * fluid the first two pages compute nothing.
 */
#include "dialogs/tools/dlghydrocalc.h"

#include "core/appservices.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/units.h"
#include "dialogs/tools/dlghydrocalcvalve.h"
#include "dialogs/tools/dlgwaterchar.h"
#include "dialogs/tools/toolfluid.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "project/waterchar.h"
#include "ui/ctrlmessages.h"
#include "ui/imagelist.h"
#include "ui/mytooltipctrl.h"
#include "ui/numedit.h"
#include "ui/rcimagemanager.h"
#include "ui/xgroupbox.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// ---- Base ------------------------------------------------------------------------------------

CDlgHydroCalcBase::CMyRadioButton::CMyRadioButton(QWidget* parent) : QRadioButton(parent)
{
    // A click on the radio leaves the focus where it is; ApplyChoice then moves it to the edit to
    // be typed in.
    setFocusPolicy(Qt::NoFocus);
    // Qt refuses to uncheck the checked button of an auto-exclusive group, which would get in the
    // way of SetCheckedRadio. The price is that a click on a checked radio unchecks it; the
    // clicked handler checks it again through ApplyChoice.
    setAutoExclusive(false);
}

void CDlgHydroCalcBase::CMyRadioButton::focusInEvent(QFocusEvent*) {}

CDlgHydroCalcBase::CMyEdit::CMyEdit(QWidget* parent) : QLineEdit(parent) {}

void CDlgHydroCalcBase::CMyEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    // Must follow the base handler, which places the cursor and would drop a selection made
    // earlier.
    selectAll();
}

// A child of the host from the start: a page never shown as a tab still goes with it.
CDlgHydroCalcBase::CDlgHydroCalcBase(int templateId, CDlgHydroCalc* host)
    : CDialogExt(templateId, host), m_pHost(host)
{
    // Makes the page an embedded child instead of a window of its own.
    setWindowFlags(Qt::Widget);
    hide();
    // AddRow casts layout() to a grid without a check, so the grid has to exist before a derived
    // constructor adds its rows.
    new QGridLayout(this);
}

CDlgHydroCalcBase::~CDlgHydroCalcBase() = default;

// A reference, not a copy: what one page writes is what the next page's Refresh reads.
SHydroCalcData& CDlgHydroCalcBase::Data() const { return m_pHost->Data(); }

CDlgHydroCalcBase::CMyEdit* CDlgHydroCalcBase::GetEdit(int id) const
{
    // A page creates only the edits it needs; the others stay null and are skipped here, in
    // ConnectEdits and in ApplyChoice.
    for (CMyEdit* e : {m_pFlow, m_pKv, m_pDp, m_pPower, m_pDT})
        if (e && GetDlgCtrlID(e) == id)
            return e;
    return nullptr;
}

void CDlgHydroCalcBase::AddRow(int row, int radioId, int equalId, int labelId, int textId, CMyEdit* edit, int unitId,
                               int quantity)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* radio = new CMyRadioButton(this);
    SetDlgCtrlID(radio, radioId);
    auto* equal = new QLabel(QStringLiteral("="), this);
    SetDlgCtrlID(equal, equalId);
    auto* label = new QLabel(AppServices().LoadLocalizedString(textId), this);
    SetDlgCtrlID(label, labelId);
    grid->addWidget(radio, row, 0);
    grid->addWidget(label, row, 1);
    grid->addWidget(equal, row, 2);
    edit->setMinimumWidth(110);
    grid->addWidget(edit, row, 3);
    if (unitId) {
        auto* unit = new QLabel(CreateUnitDB().GetDefaultUnitName(quantity), this);
        SetDlgCtrlID(unit, unitId);
        grid->addWidget(unit, row, 4);
    }
    // The row is also the index of the computed value: SetCheckedRadio, the choice tables and the
    // cases of the compute methods all count 0, 1, 2 in this order.
    m_pRadios[size_t(row)] = radio;
    m_pEquals[size_t(row)] = equal;
    // The empty row 3 below the three rows takes the spare height, so the rows stay together at
    // the top.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(3, 1);
}

QString CDlgHydroCalcBase::ShowText(int quantity, double si)
{
    // Zero is a real value and is shown; only negative values, such as the -1 of "not set", give
    // an empty edit.
    return si >= 0 ? FormatPhysValue(quantity, si, false, 6, 6, true) : QString();
}

void CDlgHydroCalcBase::Show(QLineEdit* edit, int quantity, double si)
{
    // The old flag is put back rather than cleared, so a Show inside Refresh does not lower the
    // flag that Refresh holds up.
    const bool updating = std::exchange(m_bUpdating, true);
    edit->setText(ShowText(quantity, si));
    m_bUpdating = updating;
}

bool CDlgHydroCalcBase::ReadTyped(QLineEdit* edit, int quantity, double& value)
{
    double v = 0;
    switch (ReadPhysValueWnd(edit, quantity, v)) {
    case PARSE_EMPTY:
        // Clearing an edit is valid input: the value becomes "not set", and the result that
        // depends on it is emptied as well.
        value = -1;
        return true;
    case PARSE_VALID:
        if (v >= 0) {
            value = v;
            return true;
        }
        AppServices().MessageBoxById(kIdsNegative, MB_OK | MB_ICONWARNING);
        break;
    default:
        AppServices().MessageBoxById(kIdsInvalid, MB_OK | MB_ICONWARNING);
        break;
    }
    // Reached only after a message; the focus goes back to the edit so that typing can go on
    // there.
    edit->setFocus();
    return false;
}

void CDlgHydroCalcBase::OnChange(QLineEdit* edit, int quantity, double& field)
{
    // The flag stops the page's own writes, and the focus test stops changes of an edit the user
    // is not typing in. Without them a computed result would be read back in its rounded form and
    // start another computation.
    if (m_bUpdating || !edit->hasFocus())
        return;
    double value = field;
    // After a rejected input the record keeps its last good value and the shown result stays as it
    // was.
    if (!ReadTyped(edit, quantity, value))
        return;
    field = value;
    ComputeCurrentPage();
}

void CDlgHydroCalcBase::ShowEqual(int chosenId)
{
    for (QLabel* l : m_pEquals)
        if (l)
            l->setVisible(GetDlgCtrlID(l) == chosenId);
}

void CDlgHydroCalcBase::SetCheckedRadio(int index)
{
    // Sets each existing radio explicitly, since they do not exclude one another by themselves.
    for (size_t i = 0; i < m_pRadios.size(); ++i)
        if (m_pRadios[i])
            m_pRadios[i]->setChecked(int(i) == index);
}

void CDlgHydroCalcBase::ComputeCurrentPage()
{
    // The template id picks the computation: 2032 and 2033 use the methods of this class, 2034 the
    // virtual Compute.
    switch (GetDialogId()) {
    case 2032:
        ComputeQKvDp();
        break;
    case 2033:
        ComputeQPDT();
        break;
    case 2034:
        Compute();
        break;
    default:
        break;
    }
}

// Each case needs both inputs set and otherwise stores -1, which empties the computed edit instead
// of leaving an old result. With no choice made (255) nothing is computed.
void CDlgHydroCalcBase::ComputeQKvDp()
{
    SHydroCalcData& d = Data();
    if (!d.pWC)
        return;
    const double rho = d.pWC->GetDens();
    switch (d.choice[0]) {
    case 0:
        // Zero is allowed for both inputs here and gives a flow of zero; only a negative, unset
        // input blocks the result.
        d.dFlow = d.dKv >= 0 && d.dDp >= 0 ? CalcQFromKvDp(d.dKv, d.dDp, rho) : -1;
        Show(m_pFlow, PHYS_FLOW, d.dFlow);
        break;
    case 1:
        // Both inputs must be above zero: without a pressure difference or a flow there is no
        // definite Kv.
        d.dKv = d.dFlow > 0 && d.dDp > 0 ? CalcKvFromQDp(d.dFlow, d.dDp, rho) : -1;
        Show(m_pKv, PHYS_VALVCOEFF, d.dKv);
        break;
    case 2:
        // A flow of zero is fine, but Kv is the divisor and must be above zero.
        d.dDp = d.dFlow >= 0 && d.dKv > 0 ? CalcDpFromQKv(d.dFlow, d.dKv, rho) : -1;
        Show(m_pDp, PHYS_DIFFPRESS, d.dDp);
        break;
    default:
        break;
    }
}

// Works like ComputeQKvDp, with the choice of page 1 and the fluid's heat capacity as well as its
// density.
void CDlgHydroCalcBase::ComputeQPDT()
{
    SHydroCalcData& d = Data();
    if (!d.pWC)
        return;
    const double rho = d.pWC->GetDens();
    const double cp = d.pWC->GetSpecifHeat();
    switch (d.choice[1]) {
    case 0:
        // DT is the divisor, so zero counts as missing; a power of zero gives a flow of zero.
        d.dFlow = d.dPower >= 0 && d.dDT > 0 ? CalcQFromPower(d.dPower, d.dDT, rho, cp) : -1;
        Show(m_pFlow, PHYS_FLOW, d.dFlow);
        break;
    case 1:
        d.dPower = d.dFlow > 0 && d.dDT > 0 ? CalcPower(d.dFlow, d.dDT, rho, cp) : -1;
        Show(m_pPower, PHYS_POWER, d.dPower);
        break;
    case 2:
        // Here the flow is the divisor and must be above zero, while a power of zero is accepted.
        d.dDT = d.dFlow > 0 && d.dPower >= 0 ? CalcDTFromPower(d.dPower, d.dFlow, rho, cp) : -1;
        Show(m_pDT, PHYS_DIFFTEMP, d.dDT);
        break;
    default:
        break;
    }
}

void CDlgHydroCalcBase::keyPressEvent(QKeyEvent* e)
{
    // Enter inside a page does nothing; Escape closes the calculator.
    if (e->key() == Qt::Key_Escape) {
        // Rejects the host, because closing only the page would leave the calculator open with an
        // empty tab.
        m_pHost->reject();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // An ignored key would go on to the parent dialog, where Enter can press the default
        // button and close the calculator.
        e->accept();
        return;
    }
    CDialogExt::keyPressEvent(e);
}

bool CDlgHydroCalcBase::event(QEvent* e)
{
    if (const CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_WATERCHANGE) {
        // Only the bit of value 2 matters: 2 or 3 recomputes with the changed fluid, 1 does not.
        // The message counts as handled either way.
        if (m->WParam() & 2)
            ComputeCurrentPage();
        return true;
    }
    return CDialogExt::event(e);
}

// Call it after the page has created its edits, as null ones get no connection. The member pointer
// ties each edit to its field, and Data() is looked up at each change.
void CDlgHydroCalcBase::ConnectEdits()
{
    const std::tuple<CMyEdit*, int, double SHydroCalcData::*> edits[] = {
        {m_pFlow, PHYS_FLOW, &SHydroCalcData::dFlow},       {m_pKv, PHYS_VALVCOEFF, &SHydroCalcData::dKv},
        {m_pDp, PHYS_DIFFPRESS, &SHydroCalcData::dDp},      {m_pPower, PHYS_POWER, &SHydroCalcData::dPower},
        {m_pDT, PHYS_DIFFTEMP, &SHydroCalcData::dDT},
    };
    for (const auto& [edit, quantity, field] : edits)
        if (edit)
            connect(edit, &QLineEdit::textChanged, this,
                    [this, edit = edit, quantity = quantity, field = field] { OnChange(edit, quantity, Data().*field); });
}

// For radio 1174 of the q-Kv-Dp table, "=" 1171 is shown, edit 1044 is disabled, edit 1038 gets
// the focus and choice[0] becomes 1. The values stay as they are until the next typed change or
// until Refresh computes.
void CDlgHydroCalcBase::ApplyChoice(const SChoice (&rows)[3], int page, int radioId)
{
    for (int i = 0; i < 3; ++i) {
        const SChoice& c = rows[i];
        if (c.radioId != radioId)
            continue;
        ShowEqual(c.equalId);
        // Has to come before the focus is set, because Qt gives no focus to a disabled edit, and
        // the target may have been the computed one until now.
        for (CMyEdit* e : {m_pFlow, m_pKv, m_pDp, m_pPower, m_pDT})
            if (e)
                e->setEnabled(GetDlgCtrlID(e) != c.disabledEdit);
        if (QWidget* focus = GetDlgItem(c.focusEdit))
            focus->setFocus();
        SetCheckedRadio(i);
        Data().choice[size_t(page)] = i;
        return;
    }
}

// ---- q-Kv-Dp ---------------------------------------------------------------------------------

namespace {
// Columns as in SChoice: radio, "=" label, disabled edit, focused edit. The row order must match
// the rows of AddRow and the cases of ComputeQKvDp, since ApplyChoice stores the row index.
constexpr CDlgHydroCalcBase::SChoice kHydroQKvDpChoices[3] = {
    {1173, 1170, 1038, 1044}, {1174, 1171, 1044, 1038}, {1175, 1172, 1039, 1038}};
// The same columns for q-P-DT, in the order of the cases of ComputeQPDT.
constexpr CDlgHydroCalcBase::SChoice kHydroQPDTChoices[3] = {
    {1178, 1170, 1038, 1052}, {1179, 1176, 1052, 1042}, {1180, 1177, 1042, 1038}};
} // namespace

CDlgHydroCalcQKvDp::CDlgHydroCalcQKvDp(CDlgHydroCalc* host) : CDlgHydroCalcBase(2032, host)
{
    m_pFlow = new CMyEdit(this);
    SetDlgCtrlID(m_pFlow, IDC_EDIT_FLOW);
    m_pKv = new CMyEdit(this);
    SetDlgCtrlID(m_pKv, IDC_EDIT_KV);
    m_pDp = new CMyEdit(this);
    SetDlgCtrlID(m_pDp, IDC_EDIT_DP);
    AddRow(0, IDC_RADIO_FLOW, 1170, 1369, 23510, m_pFlow, 1594, PHYS_FLOW);
    AddRow(1, IDC_RADIO_KV, 1171, 1370, 23511, m_pKv, 1595, PHYS_VALVCOEFF);
    AddRow(2, IDC_RADIO_DP, 1172, 1456, 23536, m_pDp, 1046, PHYS_DIFFPRESS);
    ConnectEdits();
    // The distance of c from the start of the table is its row, so entry 1174 is connected to
    // radio 1. The handler only selects; it does not compute.
    for (const SChoice& c : kHydroQKvDpChoices)
        connect(GetRadio(int(&c - kHydroQKvDpChoices)), &QRadioButton::clicked, this,
                [this, id = c.radioId] { OnSelectComputed(id); });
}

bool CDlgHydroCalcQKvDp::OnInitDialog() { return CDlgHydroCalcBase::OnInitDialog(); }

void CDlgHydroCalcQKvDp::OnSelectComputed(int radioId)
{
    ApplyChoice(kHydroQKvDpChoices, 0, radioId);
}

// Decides the computed value by what the previous page computed, so that a flow found there
// becomes an input here. Coming back from this same page (0) keeps the choice.
void CDlgHydroCalcQKvDp::Refresh()
{
    SHydroCalcData& d = Data();
    // Stays up to the end, so neither the writes nor the focus changes below are taken for typing.
    m_bUpdating = true;
    Show(m_pFlow, PHYS_FLOW, d.dFlow);
    Show(m_pKv, PHYS_VALVCOEFF, d.dKv);
    Show(m_pDp, PHYS_DIFFPRESS, d.dDp);
    // Kv is emptied before it is chosen, so an old value does not remain if the computation lacks
    // an input.
    const auto clearKv = [&] {
        d.dKv = -1;
        Show(m_pKv, PHYS_VALVCOEFF, -1);
        OnSelectComputed(IDC_RADIO_KV);
    };
    const int p = d.previousPage;
    // previousPage starts at 3, which is outside the three-element choice array.
    const int choice = p < 3 ? d.choice[size_t(p)] : SHydroCalcData::kNoChoice;
    if (p == SHydroCalcData::kNoPage) {
        OnSelectComputed(IDC_RADIO_FLOW);
    } else if (p == 1 || p == 2) {
        // Example: q-P-DT computed a flow of 0.001 m3/s (choice 0), so Kv is cleared and then
        // computed from that flow and Dp. If Dp is still -1, Kv stays empty.
        if (choice == 1)
            clearKv();
        else if (choice == 0 && d.dFlow > 0)
            clearKv();
        else if (choice == 2 && p == 1) {
            // The previous page computed DT, its third value; here the third value, Dp, is cleared
            // and worked out from flow and Kv.
            d.dDp = -1;
            Show(m_pDp, PHYS_DIFFPRESS, -1);
            // A positive Dp computed on page 2 is kept as an input for Kv; otherwise Dp is
            // computed here instead.
            OnSelectComputed(IDC_RADIO_DP);
        } else if (choice == 2 && p == 2 && d.dDp > 0)
            clearKv();
        else if (choice == 2 && p == 2)
            OnSelectComputed(IDC_RADIO_DP);
        else
            OnSelectComputed(IDC_RADIO_FLOW);
    }
    // Must follow the selection, as it computes whatever choice[0] now names.
    ComputeCurrentPage();
    // Set only now, because the decision above needed the old page.
    d.previousPage = 0;
    m_bUpdating = false;
}

// ---- q-P-DT ----------------------------------------------------------------------------------

CDlgHydroCalcQPDT::CDlgHydroCalcQPDT(CDlgHydroCalc* host) : CDlgHydroCalcBase(2033, host)
{
    // Kv and Dp stay null on this page, so the shared loops pass over them.
    m_pFlow = new CMyEdit(this);
    SetDlgCtrlID(m_pFlow, IDC_EDIT_FLOW);
    m_pPower = new CMyEdit(this);
    SetDlgCtrlID(m_pPower, IDC_EDIT_POWER);
    m_pDT = new CMyEdit(this);
    SetDlgCtrlID(m_pDT, IDC_EDIT_DT);
    AddRow(0, IDC_RADIO_FLOW, 1170, 1369, 23512, m_pFlow, 1594, PHYS_FLOW);
    AddRow(1, IDC_RADIO_POWER, 1176, 1375, 23513, m_pPower, 1181, PHYS_POWER);
    AddRow(2, IDC_RADIO_DT, 1177, 1376, 23514, m_pDT, 1043, PHYS_DIFFTEMP);
    ConnectEdits();
    for (const SChoice& c : kHydroQPDTChoices)
        connect(GetRadio(int(&c - kHydroQPDTChoices)), &QRadioButton::clicked, this,
                [this, id = c.radioId] { OnSelectComputed(id); });
}

bool CDlgHydroCalcQPDT::OnInitDialog() { return CDlgHydroCalcBase::OnInitDialog(); }

void CDlgHydroCalcQPDT::OnSelectComputed(int radioId)
{
    ApplyChoice(kHydroQPDTChoices, 1, radioId);
}

// The counterpart of the q-Kv-Dp Refresh, but here the value chosen after a change of tab is
// always cleared first. Coming from this page itself, or from none, leaves the choice alone.
void CDlgHydroCalcQPDT::Refresh()
{
    SHydroCalcData& d = Data();
    m_bUpdating = true;
    Show(m_pFlow, PHYS_FLOW, d.dFlow);
    Show(m_pPower, PHYS_POWER, d.dPower);
    Show(m_pDT, PHYS_DIFFTEMP, d.dDT);
    // The value parameter refers to a field of the shared record, so clearing it here clears it
    // for the other pages too.
    const auto clearAndChoose = [&](double& value, QLineEdit* edit, int quantity, int radioId) {
        value = -1;
        Show(edit, quantity, -1);
        OnSelectComputed(radioId);
    };
    const int p = d.previousPage;
    if (p == 0 || p == 2) {
        const int choice = d.choice[size_t(p)];
        // Example: q-Kv-Dp computed Kv from a typed flow (choice 1), so the power is cleared and
        // follows from that flow and DT. A computed flow above zero is treated alike; an unset or
        // zero one falls to the last branch and is computed here.
        if (choice == 1 || (choice == 0 && d.dFlow > 0))
            clearAndChoose(d.dPower, m_pPower, PHYS_POWER, IDC_RADIO_POWER);
        else if (choice == 2)
            clearAndChoose(d.dDT, m_pDT, PHYS_DIFFTEMP, IDC_RADIO_DT);
        else
            clearAndChoose(d.dFlow, m_pFlow, PHYS_FLOW, IDC_RADIO_FLOW);
    }
    ComputeCurrentPage();
    d.previousPage = 1;
    m_bUpdating = false;
}

// ---- Host ------------------------------------------------------------------------------------

namespace {
// The tabs cannot be dragged into another order.
class CHydroCalcTabWidget : public QTabWidget {
public:
    explicit CHydroCalcTabWidget(QWidget* parent) : QTabWidget(parent) { tabBar()->setMovable(false); }
};

// The three 16-pixel pictures of the strip, left to right.
QList<QIcon> HydroCalcTabIcons()
{
    QList<QIcon> icons;
    const QPixmap strip = ProgramPicture(CDlgHydroCalc::kTabPictures);
    // Picture i starts at x = i * 16, so the third covers 32 to 47. A missing strip still yields
    // three empty icons, because OnInitDialog indexes all three.
    for (int i = 0; i < 3; ++i)
        icons.append(strip.isNull() ? QIcon() : QIcon(strip.copy(i * 16, 0, 16, 16)));
    return icons;
}
} // namespace

CDlgHydroCalc::CDlgHydroCalc(QWidget* parent)
    : CDialogExt(kTemplate, parent), m_pTabs(new CHydroCalcTabWidget(this)),
      m_pFluidGroup(new CXGroupBox(this, IDC_GROUP_FLUID)), m_pFluid1(new QLabel(m_pFluidGroup)),
      m_pFluid2(new QLabel(m_pFluidGroup)), m_pFluidButton(new QPushButton(m_pFluidGroup)),
      m_pOk(new QPushButton(this)), m_pToolTip(new CMyToolTipCtrl(this))
{
    // Borrowed from the selection of the project database; it may be null, which the computations
    // and ShowFluidLines check.
    m_Data.pWC = SelectionFluid(GetProjectDatabase());
    SetDlgCtrlID(m_pFluid1, IDC_STATIC_FLUID1);
    SetDlgCtrlID(m_pFluid2, IDC_STATIC_FLUID2);
    SetDlgCtrlID(m_pFluidButton, IDC_BUTTON_FLUID);
    SetDlgCtrlID(m_pOk, 1);
    m_pFluidButton->setFixedSize(26, 26);
    // Otherwise Enter in the dialog could press this button and open the fluid dialog.
    m_pFluidButton->setAutoDefault(false);
    auto* fluid = new QGridLayout(m_pFluidGroup);
    fluid->setContentsMargins(10, 22, 10, 8);
    fluid->addWidget(m_pFluid1, 0, 0);
    fluid->addWidget(m_pFluid2, 1, 0);
    fluid->addWidget(m_pFluidButton, 0, 1, 2, 1);
    fluid->setColumnStretch(0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs, 1);
    layout->addWidget(m_pFluidGroup);
    layout->addLayout(buttons);
    // The order is the tab index, and for the first two pages also the index into the record's
    // choice array.
    m_pPages = {new CDlgHydroCalcQKvDp(this), new CDlgHydroCalcQPDT(this), new CDlgHydroCalcRedDisk(this)};
    resize(380, 470);
    connect(m_pOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_pFluidButton, &QPushButton::clicked, this, [this] { OnModifyWaterChar(); });
}

// The pages are children of the dialog (then of the tab widget) and go with it.
CDlgHydroCalc::~CDlgHydroCalc() = default;

CDlgHydroCalcBase* CDlgHydroCalc::GetPage(int index) const
{
    // QTabWidget reports -1 when it has no current tab; that gives null here and OnChangeActiveTab
    // does nothing.
    return index >= 0 && index < int(m_pPages.size()) ? m_pPages[size_t(index)] : nullptr;
}

bool CDlgHydroCalc::OnInitDialog()
{
    // showEvent calls this on every show; a second run would add the tabs and connections again.
    if (m_bInitialized)
        return true;
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    const CAppServices& app = AppServices();
    setWindowTitle(app.LoadLocalizedString(23505));
    m_pOk->setText(app.LoadLocalizedString(21932));
    if (CRCImageManager* images = GetRCImageManager()) {
        if (const CImageList* list = images->GetImageList(3))
            m_pFluidGroup->SetImageListIcon(list, 10);
        if (const CImageList* list = images->GetImageList(0))
            m_pFluidButton->setIcon(list->GetIcon(27));
    }
    m_pToolTip->AddToolForWindow(m_pFluidButton, app.LoadLocalizedString(21457));
    ShowFluidLines();
    const QList<QIcon> icons = HydroCalcTabIcons();
    const int titles[3] = {23502, 23503, 23504};
    for (int i = 0; i < 3; ++i) {
        m_pPages[size_t(i)]->OnInitDialog();
        m_pTabs->addTab(m_pPages[size_t(i)], icons[i], app.LoadLocalizedString(titles[i]));
    }
    // Connected only after the tabs are added, as adding the first one already changes the current
    // index. The first Refresh is then the explicit call below, when all pages are ready.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) { OnChangeActiveTab(index); });
    OnChangeActiveTab(m_pTabs->currentIndex());
    return true;
}

void CDlgHydroCalc::showEvent(QShowEvent* e)
{
    // Before the base handler, so that texts, tabs and values are in place when the dialog
    // appears.
    OnInitDialog();
    CDialogExt::showEvent(e);
}

void CDlgHydroCalc::ShowFluidLines()
{
    QString line1, line2;
    // Without a fluid both strings stay empty and the labels are cleared.
    if (m_Data.pWC)
        m_Data.pWC->BuildWaterStrings(line1, line2);
    m_pFluid1->setText(line1);
    m_pFluid2->setText(line2);
}

void CDlgHydroCalc::OnChangeActiveTab(int index)
{
    // Refresh both fills the page and records it as the previous one, so each change of tab has to
    // pass through here.
    if (CDlgHydroCalcBase* page = GetPage(index))
        page->Refresh();
}

void CDlgHydroCalc::OnModifyWaterChar()
{
    {
        // The block ends the fluid dialog's life before the lines and results are renewed. That
        // happens however the dialog was closed.
        CDlgWaterChar dialog(this);
        dialog.Display(nullptr, CDlgWaterChar::kSelectionFluid);
    }
    ShowFluidLines();
    // Only the visible page is told; the first two pages compute again with the current fluid
    // whenever their tab is opened.
    if (QWidget* page = m_pTabs->currentWidget())
        SendWindowMessage(page, WM_USER_WATERCHANGE, CDlgWaterChar::kSelectionFluid, 0);
}
