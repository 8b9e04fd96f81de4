#include "indsel/dialogs/dlgindselbase.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "app/pipeuserdb.h"
#include "app/quorraapp.h"
#include "app/selectiontab.h"
#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "dialogs/techparam/dlgtechparam.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/dialogs/dlgnodevctrlfound.h"
#include "indsel/views/rviewssel.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "selection/selectedproducts.h"
#include "ui/ctrlmessages.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"
#include "ui/imagelist.h"
#include "ui/mytooltipctrl.h"
#include "ui/numedit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <charconv>
#include <cmath>
#include <system_error>
#include <iterator>
#include <cstdint>

namespace {

constexpr int kIdsFlow = 23369;
constexpr int kIdsPower = 23380;
constexpr int kIdsDT = 23381;
constexpr int kIdsUnknown = 21497;
constexpr int kIdsNoDpQuestion = 21503;
constexpr int kIdsApply = 22842;
constexpr int kIdsSelect = 22770;
constexpr int kIdsCancel = 21933;
constexpr int kIdsSuggest = 21897;
// The message when the flow reads no value above zero.
constexpr int kIdsZeroFlowMessage = 21589;
constexpr int kIdsDpField = 31743;    // Dp
constexpr int kIdsOutOfRange = 31744; // %1 is outside its range: type a value from %2 to %3.

void SetupValueEdit(CExtEdit* edit, int quantity)
{
    if (!edit)
        return;
    edit->m_iKind = CNumString::KIND_REAL;
    edit->m_iSignRule = CNumString::SIGN_POSITIVE;
    edit->m_iPhysType = quantity;
    edit->m_dMin = 0.0;
    // The dialog rewrites its own edits at a unit change, from its SI members.
    edit->m_bFollowUnitChanges = false;
}

QString IDOfSelected(QComboBox* combo)
{
    if (!combo || combo->currentIndex() < 0)
        return QString();
    auto* object = static_cast<CData*>(combo->currentData().value<void*>());
    return object ? object->GetID() : QString();
}

} // namespace

CDlgIndSelBase::CDlgIndSelBase(int selectionKind, int dialogId, QWidget* parent)
    : CDlgSelectionBase(selectionKind, dialogId, parent)
{
    ClearInputs();
}

CDlgIndSelBase::~CDlgIndSelBase() = default;

void CDlgIndSelBase::ClearInputs()
{
    m_dFlow = m_dDp = m_dPower = m_dDT = 0.0;
    m_bFlowChanged = m_bPowerChanged = false;
    m_bAcceptCompatibleCtrlTypes = false;
    m_bRefreshing = false;
    m_EditedSSelIDPtr = _NULL_IDPTR;
    m_bFocusDTOnPowerMode = false;
    m_iPackageCheck = 0;
    m_bPackageCheckEnabled = 1;
    m_bPackageWanted = false;
    for (bool& b : m_abPartOfSet)
        b = false;
}

// ---- The controls ---------------------------------------------------------------------------

template <typename T>
T* CDlgIndSelBase::Child(int id) const
{
    return qobject_cast<T*>(GetDlgItem(id));
}

CExtEdit* CDlgIndSelBase::GetpEditFlow() const { return Child<CExtEdit>(IDC_EDITFLOW); }
CExtEdit* CDlgIndSelBase::GetpEditPower() const { return Child<CExtEdit>(IDC_EDITPOWER); }
CExtEdit* CDlgIndSelBase::GetpEditDT() const { return Child<CExtEdit>(IDC_EDITDT); }
CExtEdit* CDlgIndSelBase::GetpEditDp() const { return Child<CExtEdit>(IDC_EDITDP); }
QAbstractButton* CDlgIndSelBase::GetpRadioFlow() const { return Child<QAbstractButton>(IDC_RADIOFLOW); }
QAbstractButton* CDlgIndSelBase::GetpRadioPower() const { return Child<QAbstractButton>(IDC_RADIOPOWER); }
QLabel* CDlgIndSelBase::GetpStaticFlowUnit() const { return Child<QLabel>(IDC_STATICQUNIT); }
QLabel* CDlgIndSelBase::GetpStaticPowerUnit() const { return Child<QLabel>(IDC_STATICPUNIT); }
QLabel* CDlgIndSelBase::GetpStaticDTUnit() const { return Child<QLabel>(IDC_STATICDTUNIT); }
QLabel* CDlgIndSelBase::GetpStaticDpUnit() const { return Child<QLabel>(IDC_STATICDPUNIT); }
QPushButton* CDlgIndSelBase::GetpButtonSuggest() const { return Child<QPushButton>(IDC_BUTTONSUGGEST); }
QPushButton* CDlgIndSelBase::GetpButtonSelect() const { return Child<QPushButton>(IDC_BUTTONSELECT); }
QPushButton* CDlgIndSelBase::GetpButtonCancel() const { return Child<QPushButton>(IDC_BUTTONCANCEL); }
CXGroupBox* CDlgIndSelBase::GetpGroupQ() const { return Child<CXGroupBox>(IDC_GROUPQ); }
CXGroupBox* CDlgIndSelBase::GetpGroupDp() const { return Child<CXGroupBox>(IDC_GROUPDP); }

QHBoxLayout* CDlgIndSelBase::LayoutButtonRow()
{
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {GetpButtonSuggest(), GetpButtonSelect(), GetpButtonCancel()})
        buttons->addWidget(b);
    return buttons;
}

CXGroupBox* CDlgIndSelBase::LayoutCriteriaCombos(int groupId, int count, const int* ids, const int (*labels)[2],
                                                 CExtComboBox** combos)
{
    auto* group = new CXGroupBox(this, groupId);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 20, 8, 8);
    for (int i = 0; i < count; ++i) {
        combos[i] = new CExtComboBox(group);
        SetDlgCtrlID(combos[i], ids[i]);
        auto* label = new QLabel(group);
        SetDlgCtrlID(label, labels[i][0]);
        SetWndTextById(label, labels[i][1]);
        grid->addWidget(label, i, 0);
        grid->addWidget(combos[i], i, 1);
    }
    return group;
}

CXGroupBox* CDlgIndSelBase::LayoutFlowPowerGroup()
{
    CXGroupBox* groupQ = GetpGroupQ();
    auto* q = new QGridLayout(groupQ);
    q->setContentsMargins(8, 20, 8, 8);
    q->addWidget(GetpRadioFlow(), 0, 0);
    q->addWidget(GetpEditFlow(), 0, 1);
    q->addWidget(GetpStaticFlowUnit(), 0, 2);
    q->addWidget(GetpRadioPower(), 1, 0);
    q->addWidget(GetpEditPower(), 1, 1);
    q->addWidget(GetpStaticPowerUnit(), 1, 2);
    q->addWidget(GetDlgItem(IDC_STATICDT), 2, 0);
    q->addWidget(GetpEditDT(), 2, 1);
    q->addWidget(GetpStaticDTUnit(), 2, 2);
    return groupQ;
}

void CDlgIndSelBase::CreateInputBlock()
{
    auto* groupQ = new CXGroupBox(this, IDC_GROUPQ);
    auto* radioFlow = new QRadioButton(groupQ);
    SetDlgCtrlID(radioFlow, IDC_RADIOFLOW);
    auto* radioPower = new QRadioButton(groupQ);
    SetDlgCtrlID(radioPower, IDC_RADIOPOWER);
    radioFlow->setChecked(true);
    const std::pair<int, int> edits[] = {
        {IDC_EDITFLOW, IDC_STATICQUNIT}, {IDC_EDITPOWER, IDC_STATICPUNIT}, {IDC_EDITDT, IDC_STATICDTUNIT}};
    for (auto [editId, unitId] : edits) {
        auto* edit = new CExtEdit(groupQ);
        SetDlgCtrlID(edit, editId);
        SetDlgCtrlID(new QLabel(groupQ), unitId);
    }
    SetDlgCtrlID(new QLabel(groupQ), IDC_STATICDT);
    auto* groupDp = new CXGroupBox(this, IDC_GROUPDP);
    groupDp->SetControlStyle(CXGroupBox::BS_AUTOCHECKBOX);
    SetDlgCtrlID(new CExtEdit(groupDp), IDC_EDITDP);
    SetDlgCtrlID(new QLabel(groupDp), IDC_STATICDPUNIT);
    for (int id : {IDC_BUTTONSUGGEST, IDC_BUTTONSELECT, IDC_BUTTONCANCEL}) {
        auto* button = new QPushButton(this);
        button->setAutoDefault(false);
        SetDlgCtrlID(button, id);
    }
}

void CDlgIndSelBase::ConnectInputBlock()
{
    const std::pair<CExtEdit*, void (CDlgIndSelBase::*)()> changes[] = {
        {GetpEditFlow(), &CDlgIndSelBase::OnEnChangeFlow},
        {GetpEditPower(), &CDlgIndSelBase::OnEnChangePower},
        {GetpEditDT(), &CDlgIndSelBase::OnEnChangeDT},
        {GetpEditDp(), &CDlgIndSelBase::OnEnChangeDp}};
    for (const auto& change : changes) {
        // Named copies: not every compiler lets a lambda capture a structured binding.
        CExtEdit* edit = change.first;
        const auto handler = change.second;
        if (!edit)
            continue;
        connect(edit, &QLineEdit::textChanged, this, [this, handler] { (this->*handler)(); });
        edit->installEventFilter(this);
    }
    for (CXGroupBox* box : findChildren<CXGroupBox*>())
        box->installEventFilter(this);
    SetupValueEdit(GetpEditFlow(), PHYS_FLOW);
    SetupValueEdit(GetpEditPower(), PHYS_POWER);
    SetupValueEdit(GetpEditDT(), PHYS_DIFFTEMP);
    SetupValueEdit(GetpEditDp(), PHYS_DIFFPRESS);
    if (QPushButton* b = GetpButtonSuggest())
        connect(b, &QPushButton::clicked, this, [this] { OnBnClickedSuggest(); });
    if (QPushButton* b = GetpButtonSelect())
        connect(b, &QPushButton::clicked, this, [this] { OnBnClickedSelect(); });
    if (QPushButton* b = GetpButtonCancel())
        connect(b, &QPushButton::clicked, this, [this] { OnBnClickedCancel(); });
    for (QAbstractButton* radio : {GetpRadioFlow(), GetpRadioPower()})
        if (radio)
            connect(radio, &QAbstractButton::clicked, this, [this] { OnBnClickedFlowOrPower(); });
}

bool CDlgIndSelBase::OnInitDialog()
{
    CDlgSelectionBase::OnInitDialog();
    m_iFlowOrPower = 0;
    if (QAbstractButton* r = GetpRadioFlow())
        SetWndTextById(r, kIdsFlow);
    if (QAbstractButton* r = GetpRadioPower())
        SetWndTextById(r, kIdsPower);
    SetDlgItemTextById(IDC_STATICDT, kIdsDT);
    if (QPushButton* b = GetpButtonSuggest())
        SetWndTextById(b, kIdsSuggest);
    if (QPushButton* b = GetpButtonSelect())
        b->setEnabled(false);
    if (QPushButton* b = GetpButtonCancel())
        b->hide();
    for (CExtEdit* e : {GetpEditPower(), GetpEditDT()})
        if (e)
            e->setEnabled(false);
    return true;
}

// ---- Values ---------------------------------------------------------------------------------

int CDlgIndSelBase::ReadEdit(CExtEdit* edit, int quantity, double& out) const
{
    out = 0.0;
    const int result = ReadPhysValueWnd(edit, quantity, out);
    if (result != PARSE_VALID)
        out = 0.0;
    return result;
}

static bool StoreRead(int result, double value, double& member, double& out)
{
    if (result == PARSE_INVALID)
        return false;
    member = 0.0;
    if (value >= 0.0) {
        member = value;
        out = value;
    }
    return value > 0.0;
}

bool CDlgIndSelBase::ReadFlow(double& out)
{
    CExtEdit* edit = GetpEditFlow();
    if (!edit)
        return false;
    double v = 0;
    const int result = ReadEdit(edit, PHYS_FLOW, v);
    return StoreRead(result, v, m_dFlow, out);
}

bool CDlgIndSelBase::ReadDp(double& out)
{
    CExtEdit* edit = GetpEditDp();
    if (!edit)
        return false;
    double v = 0;
    const int result = ReadEdit(edit, PHYS_DIFFPRESS, v);
    return StoreRead(result, v, m_dDp, out);
}

bool CDlgIndSelBase::ReadPower(double& out)
{
    CExtEdit* edit = GetpEditPower();
    if (!edit)
        return false;
    double v = 0;
    const int result = ReadEdit(edit, PHYS_POWER, v);
    return StoreRead(result, v, m_dPower, out);
}

bool CDlgIndSelBase::ReadDT(double& out)
{
    CExtEdit* edit = GetpEditDT();
    if (!edit)
        return false;
    double v = 0;
    const int result = ReadEdit(edit, PHYS_DIFFTEMP, v);
    return StoreRead(result, v, m_dDT, out);
}

void CDlgIndSelBase::WriteEdit(CExtEdit* edit, int quantity, double value)
{
    const bool was = m_bRefreshing;
    m_bRefreshing = true;
    edit->m_dValue = value;
    edit->SetText(value > 0.0 ? QString(FormatPhysValue(quantity, value, false)) : QString());
    m_bRefreshing = was;
}

void CDlgIndSelBase::SetFlow(double v)
{
    if (CExtEdit* e = GetpEditFlow()) {
        m_dFlow = v > 0.0 ? v : 0.0;
        WriteEdit(e, PHYS_FLOW, m_dFlow);
    }
}

void CDlgIndSelBase::SetDp(double v)
{
    if (CExtEdit* e = GetpEditDp()) {
        m_dDp = v > 0.0 ? v : 0.0;
        WriteEdit(e, PHYS_DIFFPRESS, m_dDp);
    }
}

void CDlgIndSelBase::SetPower(double v)
{
    if (CExtEdit* e = GetpEditPower()) {
        m_dPower = v > 0.0 ? v : 0.0;
        WriteEdit(e, PHYS_POWER, m_dPower);
    }
}

void CDlgIndSelBase::SetDT(double v)
{
    if (CExtEdit* e = GetpEditDT()) {
        m_dDT = v > 0.0 ? v : 0.0;
        WriteEdit(e, PHYS_DIFFTEMP, m_dDT);
    }
}

void CDlgIndSelBase::ResetInputEdits()
{
    for (CExtEdit* e : {GetpEditFlow(), GetpEditDp(), GetpEditPower(), GetpEditDT()})
        if (e)
            e->SetText(QString());
    OnEnKillFocusFlow();
    OnEnKillFocusDp();
    OnEnKillFocusPower();
    OnEnKillFocusDT();
}

void CDlgIndSelBase::EnableSelectButton(bool enable)
{
    if (QPushButton* b = GetpButtonSelect())
        b->setEnabled(enable);
}

// ---- Handlers -------------------------------------------------------------------------------

void CDlgIndSelBase::OnBnClickedCancel()
{
    SetEditMode(false);
    PostCommand(GetpButtonSuggest());
}

void CDlgIndSelBase::CreateComboTips(std::initializer_list<QComboBox*> combos)
{
    if (m_pToolTip)
        return;
    m_pToolTip = new CMyToolTipCtrl(this);
    for (QComboBox* combo : combos)
        m_pToolTip->AddToolForWindow(combo, QString());
}

void CDlgIndSelBase::UpdateTip(QComboBox* combo)
{
    if (m_pToolTip && combo)
        m_pToolTip->UpdateTipText(combo, combo->currentText());
}

bool CDlgIndSelBase::IsPowerRadioChecked() const
{
    const QAbstractButton* power = GetpRadioPower();
    return power && power->isChecked();
}

int CDlgIndSelBase::ReadFlowOrPowerRadio()
{
    m_iFlowOrPower = IsPowerRadioChecked() ? 1 : 0;
    return m_iFlowOrPower;
}

bool CDlgIndSelBase::IsOwnTabCurrent() const
{
    const ISelectionTab* tab = GetSelectionTab();
    return tab && tab->GetCurrentDialogKey() == m_eSelectionKind;
}

bool CDlgIndSelBase::CheckFlowGiven()
{
    if (!CheckDesignRanges())
        return false;
    double q = 0;
    if (ReadFlow(q))
        return true;
    AppServices().MessageBoxById(kIdsZeroFlowMessage, MB_OK);
    if (CExtEdit* flow = GetpEditFlow())
        flow->setFocus();
    return false;
}

void CDlgIndSelBase::ShowSuggestions(CSelectedProductList* list, bool package)
{
    m_bRViewEmpty = false;
    UpdateEditModeButtons();
    if (CRViewSSelSS* view = GetLinkedRView())
        view->Suggest(list, dynamic_cast<CDS_SSel*>(FindEditedRecord()), m_bEditMode, package);
}

void CDlgIndSelBase::ClearResultsOnFirstFlowEdit()
{
    if (m_bRefreshing)
        return;
    const bool first = !m_bFlowChanged;
    CDlgIndSelBase::OnEnChangeFlow();
    CExtEdit* flow = GetpEditFlow();
    if (first && flow && flow->hasFocus())
        ClearResults();
}

void CDlgIndSelBase::SetButtonRowTexts(int suggestText, int selectText, int cancelText)
{
    const std::pair<QPushButton*, int> buttons[] = {
        {GetpButtonSuggest(), suggestText}, {GetpButtonSelect(), selectText}, {GetpButtonCancel(), cancelText}};
    for (auto [button, text] : buttons)
        if (button && text > 0)
            SetWndTextById(button, text);
}

void CDlgIndSelBase::SetFrameIconPairs(std::initializer_list<std::pair<CXGroupBox*, int>> frames)
{
    const CImageList* normal = SharedImageList(3);
    const CImageList* second = SharedImageList(4);
    for (auto [box, index] : frames) {
        if (!box)
            continue;
        box->SetImageListIcon(normal, index, 0);
        box->SetImageListIcon(second, index, 1);
    }
}

void CDlgIndSelBase::OnBnClickedFlowOrPower()
{
    ReadFlowOrPowerRadio();
    CExtEdit* flow = GetpEditFlow();
    if (m_iFlowOrPower == 1) {
        SetFlow(0.0);
        if (flow)
            flow->setEnabled(false);
        for (CExtEdit* e : {GetpEditPower(), GetpEditDT()})
            if (e)
                e->setEnabled(true);
        CExtEdit* focus = m_bFocusDTOnPowerMode ? GetpEditDT() : GetpEditPower();
        if (focus)
            focus->setFocus();
        m_bFocusDTOnPowerMode = false;
    } else {
        double q = 0;
        ReadEdit(flow, PHYS_FLOW, q);
        SetPower(0.0);
        SetDT(0.0);
        for (CExtEdit* e : {GetpEditPower(), GetpEditDT()})
            if (e)
                e->setEnabled(false);
        if (flow) {
            flow->setEnabled(true);
            flow->setFocus();
        }
        SetFlow(q);
    }
    EnableSelectButton(false);
    ClearResultView();
}

void CDlgIndSelBase::OnEnChangeFlow()
{
    if (m_bRefreshing)
        return;
    CExtEdit* flow = GetpEditFlow();
    if (flow && flow->hasFocus() && !m_bFlowChanged) {
        m_bFlowChanged = true;
        ClearResultView();
    }
    EnableSelectButton(false);
}

void CDlgIndSelBase::OnEnChangePower()
{
    if (m_bRefreshing)
        return;
    if (!m_bPowerChanged) {
        m_bPowerChanged = true;
        ClearResultView();
    }
    ComputeFlowFromPower();
}

void CDlgIndSelBase::CommitEdit(CExtEdit* edit, int quantity, double& member)
{
    if (m_bRefreshing || !edit)
        return;
    double v = 0;
    ReadEdit(edit, quantity, v);
    member = v > 0.0 ? v : 0.0;
}

void CDlgIndSelBase::OnEnKillFocusFlow()
{
    CommitEdit(GetpEditFlow(), PHYS_FLOW, m_dFlow);
    m_bFlowChanged = false;
}

void CDlgIndSelBase::OnEnKillFocusPower()
{
    CommitEdit(GetpEditPower(), PHYS_POWER, m_dPower);
    m_bPowerChanged = false;
}

void CDlgIndSelBase::OnEnKillFocusDT()
{
    CommitEdit(GetpEditDT(), PHYS_DIFFTEMP, m_dDT);
    m_bPowerChanged = false;
}

void CDlgIndSelBase::OnEnKillFocusDp()
{
    CExtEdit* dp = GetpEditDp();
    // "Unknown" is no value: the Dp stays 0.
    if (dp && dp->isReadOnly()) {
        m_dDp = 0.0;
        return;
    }
    CommitEdit(dp, PHYS_DIFFPRESS, m_dDp);
}

void CDlgIndSelBase::OnEditEnter(QWidget* input)
{
    QPushButton* suggest = GetpButtonSuggest();
    if (!input || !suggest)
        return;
    // The round trip of the focus commits the input's value before the Suggest reads it.
    suggest->setFocus();
    input->setFocus();
    PostCommand(suggest);
}

bool CDlgIndSelBase::eventFilter(QObject* watched, QEvent* e)
{
    // The inputs sit in group boxes, which pass their Enter notifications on to the dialog.
    if (const NMHDR* header = NotifyHeaderOf(e); header && qobject_cast<CXGroupBox*>(watched))
        return event(e);
    if (e->type() == QEvent::FocusOut) {
        if (watched == GetpEditFlow())
            OnEnKillFocusFlow();
        else if (watched == GetpEditPower())
            OnEnKillFocusPower();
        else if (watched == GetpEditDT())
            OnEnKillFocusDT();
        else if (watched == GetpEditDp())
            OnEnKillFocusDp();
    }
    return CDlgSelectionBase::eventFilter(watched, e);
}

bool CDlgIndSelBase::event(QEvent* e)
{
    if (const NMHDR* header = NotifyHeaderOf(e); header && header->code == NM_ENTERKEY) {
        const int id = int(header->idFrom);
        if (id == IDC_EDITFLOW || id == IDC_EDITDP || id == IDC_EDITDT || id == IDC_EDITPOWER || id == IDC_COMBOKVS) {
            OnEditEnter(GetDlgItem(id));
            return true;
        }
    }
    return CDlgSelectionBase::event(e);
}

// ---- Dp, flow from power, units -------------------------------------------------------------

void CDlgIndSelBase::OnDpCheckChanged(int state)
{
    CExtEdit* dp = GetpEditDp();
    QLabel* unit = GetpStaticDpUnit();
    if (state == 0) {
        m_dDp = 0.0;
        if (dp) {
            dp->setReadOnly(true);
            dp->setEnabled(false);
            const bool was = m_bRefreshing;
            m_bRefreshing = true;
            dp->SetText(AppServices().LoadLocalizedString(kIdsUnknown));
            m_bRefreshing = was;
        }
        if (unit)
            unit->setEnabled(false);
    } else if (state == 1) {
        if (dp) {
            dp->setReadOnly(false);
            dp->setEnabled(true);
            dp->setFocus();
            WriteEdit(dp, PHYS_DIFFPRESS, 0.0);
        }
        if (unit) {
            unit->show();
            unit->setEnabled(true);
        }
    }
}

// The number an edit shows, also where its magnitude is one the readers refuse (from 1e100 up,
// which may be infinite here); false when the text is empty or no number.
static bool ReadTypedNumber(const QWidget* edit, double& out)
{
    if (ReadDoubleWnd(edit, out) == PARSE_VALID)
        return true;
    QByteArray text = GetWindowText(edit).toLatin1();
    text.replace(' ', QByteArray()).replace(',', '.');
    if (text.isEmpty())
        return false;
    const char* first = text.constData() + (text.startsWith('+') ? 1 : 0);
    const char* last = text.constData() + text.size();
    const auto [end, error] = std::from_chars(first, last, out);
    if (end != last || (error != std::errc() && error != std::errc::result_out_of_range))
        return false;
    if (error == std::errc::result_out_of_range)
        out = text.contains("e-") || text.contains("E-") ? 0.0 : (text.startsWith('-') ? -INFINITY : INFINITY);
    return !std::isnan(out);
}

CDlgIndSelBase::SDesignRange CDlgIndSelBase::GetDesignRange(int quantity) const
{
    // Without products or fluid: 10 m3/s and 100 bar are beyond any hydronic installation, and
    // 200 K beyond any heat-transfer liquid's span. The lower ends keep a flow computed from a
    // power out of the denormals.
    constexpr double kFlowFloor = 1e-9, kAnyFlow = 10.0, kAnyDp = 1e7, kAnyDT = 200.0, kFloor = 1e-3;
    double largestFlow = 0.0, largestDp = 0.0;
    const CWaterChar* wc = GetProjectWC();
    const double rho = wc && wc->GetDens() > 0.0 ? wc->GetDens() : 1000.0;
    const CDS_TechnicalParameter* tech = m_pProjectDB ? CKelDatastruct::GetpTechParams(m_pProjectDB) : nullptr;
    CSortedList products;
    GetKindProducts(products);
    QString text;
    void* data = nullptr;
    for (bool more = products.GetFirst(text, data); more; more = products.GetNext(text, data)) {
        const auto* product = dynamic_cast<const CDB_KelProduct*>(static_cast<CData*>(data));
        const CDB_ValveCharacteristic* ch = product ? product->GetValveCharacteristic() : nullptr;
        double kv = ch ? ch->GetKvMax(0) : -1.0;
        if (const auto* cv = dynamic_cast<const CDB_ControlValve*>(product); kv <= 0.0 && cv)
            kv = cv->GetKvs();
        const double dp = tech ? tech->GetValveMaxDp(product) : kAnyDp;
        if (kv <= 0.0 || !(dp > 0.0))
            continue;
        largestDp = std::max(largestDp, dp);
        largestFlow = std::max(largestFlow, CalcQFromKvDp(kv, dp, rho));
    }
    if (!(largestFlow > 0.0) || !std::isfinite(largestFlow))
        largestFlow = kAnyFlow;
    if (!(largestDp > 0.0) || !std::isfinite(largestDp))
        largestDp = kAnyDp;
    double span = kAnyDT;
    if (const CDB_AdditCharacteristic* fluid = wc ? wc->GetAdditChar() : nullptr) {
        const double top = fluid->GetMaxTemp(wc->GetPcWeight());
        if (std::isfinite(top) && top < DBL_MAX && top > wc->GetTfreez())
            span = top - wc->GetTfreez();
    }
    const double cp = wc && wc->GetSpecifHeat() > 0.0 ? wc->GetSpecifHeat() : 4186.0;
    switch (quantity) {
    case PHYS_FLOW: return {kFlowFloor, largestFlow};
    case PHYS_DIFFPRESS: return {kFloor, largestDp};
    case PHYS_DIFFTEMP: return {kFloor, span};
    case PHYS_POWER: return {kFloor, CalcPower(largestFlow, span, rho, cp)};
    default: return {0.0, DBL_MAX};
    }
}

bool CDlgIndSelBase::CheckDesignRanges()
{
    struct SField {
        CExtEdit* edit;
        int quantity;
        int nameId;
    };
    CXGroupBox* dpCheck = GetpDpCheck();
    const bool dpKnown = dpCheck && dpCheck->GetCheck() == CXGroupBox::BST_CHECKED;
    std::vector<SField> fields;
    if (m_iFlowOrPower == 1)
        fields = {{GetpEditPower(), PHYS_POWER, kIdsPower}, {GetpEditDT(), PHYS_DIFFTEMP, kIdsDT}};
    fields.push_back({GetpEditFlow(), PHYS_FLOW, kIdsFlow});
    if (dpKnown)
        fields.push_back({GetpEditDp(), PHYS_DIFFPRESS, kIdsDpField});
    for (const SField& field : fields) {
        double typed = 0.0;
        // Empty or no number: the zero-flow and Dp checks answer that.
        if (!field.edit || !ReadTypedNumber(field.edit, typed) || typed <= 0.0)
            continue;
        const double si = ConvertUserToSI(field.quantity, typed);
        const SDesignRange range = GetDesignRange(field.quantity);
        if (std::isfinite(si) && si >= range.dMin && si <= range.dMax)
            continue;
        const QString name = AppServices().LoadLocalizedString(field.nameId);
        const QString low = FormatPhysValue(field.quantity, range.dMin, true, -1, -1, true);
        const QString high = FormatPhysValue(field.quantity, range.dMax, true, -1, -1, true);
        if (QORApp)
            QORApp->MessageBoxById(kIdsOutOfRange, name, low, high, MB_OK | MB_ICONWARNING);
        else
            AppServices().MessageBoxById(kIdsOutOfRange, MB_OK | MB_ICONWARNING);
        field.edit->setFocus();
        return false;
    }
    return true;
}

bool CDlgIndSelBase::CheckDpInput()
{
    m_dDp = -1.0;
    CXGroupBox* check = GetpDpCheck();
    if (!check || check->GetCheck() != CXGroupBox::BST_CHECKED)
        return true;
    double dp = 0;
    if (ReadDp(dp))
        return true;
    m_dDp = -1.0;
    if (AppServices().MessageBoxById(kIdsNoDpQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    check->SetCheck(CXGroupBox::BST_UNCHECKED);
    OnDpCheckChanged(0);
    m_dDp = -1.0;
    return true;
}

const CWaterChar* CDlgIndSelBase::GetProjectWC() const
{
    if (!m_pProjectDB)
        return nullptr;
    auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(m_pProjectDB->Get(QStringLiteral("PARAM_WC")).MP);
    return wc ? wc->GetpWC() : nullptr;
}

void CDlgIndSelBase::ComputeFlowFromPower()
{
    if (m_iFlowOrPower != 1)
        return;
    double q = 0.0;
    double P = 0, DT = 0;
    const CWaterChar* wc = GetProjectWC();
    const bool power = ReadPower(P);
    const bool dt = ReadDT(DT);
    if (wc && power && dt)
        q = CalcQFromPower(P, DT, wc->GetDens(), wc->GetSpecifHeat());
    SetFlow(q);
}

qint64 CDlgIndSelBase::OnUnitChange(quintptr wParam, qintptr lParam)
{
    CDlgSelectionBase::OnUnitChange(wParam, lParam);
    const std::pair<QLabel*, int> units[] = {{GetpStaticFlowUnit(), PHYS_FLOW},
                                             {GetpStaticDpUnit(), PHYS_DIFFPRESS},
                                             {GetpStaticDTUnit(), PHYS_DIFFTEMP},
                                             {GetpStaticPowerUnit(), PHYS_POWER}};
    const CUnitDatabase* unitDB = GetUnitDB();
    for (auto [label, quantity] : units)
        if (label && unitDB)
            label->setText(unitDB->GetDefaultUnit(quantity).GetName());
    m_bRefreshing = true;
    SetFlow(m_dFlow);
    if (CExtEdit* dp = GetpEditDp(); dp && !dp->isReadOnly())
        SetDp(m_dDp);
    SetDT(m_dDT);
    SetPower(m_dPower);
    m_bRefreshing = false;
    EnableSelectButton(false);
    return 0;
}

qint64 CDlgIndSelBase::OnWaterChange(quintptr wParam, qintptr lParam)
{
    CDlgSelectionBase::OnWaterChange(wParam, lParam);
    if (wParam & 2) {
        EnableSelectButton(false);
        ComputeFlowFromPower();
    }
    return 0;
}

qint64 CDlgIndSelBase::OnPipeChange(quintptr wParam, qintptr lParam)
{
    CDlgSelectionBase::OnPipeChange(wParam, lParam);
    if (wParam == 0 && isVisible())
        EnableSelectButton(false);
    return 0;
}

qint64 CDlgIndSelBase::OnTechParamChange(quintptr wParam, qintptr lParam)
{
    CDlgSelectionBase::OnTechParamChange(wParam, lParam);
    EnableSelectButton(false);
    return 0;
}

CDS_IndSelParameter* CDlgIndSelBase::GetIndSelParameter() const
{
    return m_pProjectDB ? dynamic_cast<CDS_IndSelParameter*>(m_pProjectDB->Get(QStringLiteral("PARAM_INDSEL")).MP)
                        : nullptr;
}

qint64 CDlgIndSelBase::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgSelectionBase::OnNewDocument(wParam, lParam);
    if (CDS_IndSelParameter* p = GetIndSelParameter()) {
        // A remembered series the catalogue no longer offers (or never did: the record's own
        // default is no catalogue ID) gives way to the project's default, the one Home shows.
        p->CheckPipeSeriesID(p->m_PipeNameID);
        CDataBase* pipes = GetUserPipeDatabase();
        if (pipes)
            SelectPipeInRibbon(pipes->Get(p->m_PipeNameID), pipes->Get(p->m_PipeSizeID));
    }
    SetEditMode(false);
    return 0;
}

void CDlgIndSelBase::SaveSelectionParameters()
{
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return;
    p->m_PipeNameID = GetPipeSeriesIDPtr().ID.left(23);
    p->m_PipeSizeID = GetPipeSizeIDPtr().ID.left(23);
}

void CDlgIndSelBase::ClearResults()
{
    ClearResultView();
    if (!m_bEditMode)
        EnableSelectButton(false);
}

// ---- Edit mode ------------------------------------------------------------------------------

CData* CDlgIndSelBase::FindEditedRecord() const
{
    if (m_EditedSSelIDPtr.IsEmpty() || !m_pProjectDB)
        return nullptr;
    CData* record = m_pProjectDB->Get(m_EditedSSelIDPtr.ID).MP;
    return record && !record->IsDeleted() ? record : nullptr;
}

void CDlgIndSelBase::UpdateEditModeButtons()
{
    QPushButton* select = GetpButtonSelect();
    QPushButton* cancel = GetpButtonCancel();
    if (FindEditedRecord()) {
        if (select)
            SetWndTextById(select, kIdsApply);
        if (cancel) {
            cancel->show();
            cancel->setEnabled(true);
            SetWndTextById(cancel, kIdsCancel);
        }
        m_bEditMode = true;
    } else {
        if (select) {
            SetWndTextById(select, kIdsSelect);
            select->setEnabled(false);
        }
        if (cancel)
            cancel->hide();
        m_bEditMode = false;
    }
}

void CDlgIndSelBase::SetEditMode(bool keep)
{
    if (!keep)
        m_EditedSSelIDPtr = _NULL_IDPTR;
    UpdateEditModeButtons();
}

// ---- The result view's notifications --------------------------------------------------------

void CDlgIndSelBase::OnRViewSSelSelectProduct()
{
    if (isVisible())
        OnBnClickedSelect();
}

void CDlgIndSelBase::OnRViewSSelSelectionChanged(bool selected)
{
    if (isVisible())
        EnableSelectButton(selected);
}

void CDlgIndSelBase::OnRViewSSelKeyboardEvent(int key)
{
    if (!isVisible())
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == 13) {
        QPushButton* select = GetpButtonSelect();
        PostCommand(select && select->isEnabled() ? static_cast<QWidget*>(select) : GetpButtonSuggest());
    } else if (key == Qt::Key_Escape || key == 27) {
        FocusControl(FocusForward | FocusEdits);
    }
}

// ---- Package check and the control-valve combos ---------------------------------------------

void CDlgIndSelBase::UpdatePackageCheck(CSelectedProductList* list)
{
    for (bool& b : m_abPartOfSet)
        b = false;
    if (list)
        for (const auto& [key, selected] : list->GetSelected()) {
            (void)key;
            auto* product = dynamic_cast<CDB_KelProduct*>(selected ? selected->GetIDPtr().MP : nullptr);
            const int part = product ? product->GetPartOfaSet() : -1;
            if (part >= 0 && part < 4)
                m_abPartOfSet[part] = true;
        }
    ApplyPartOfSet();
}

void CDlgIndSelBase::UpdatePackageCheck(const CSortedList& products)
{
    for (bool& b : m_abPartOfSet)
        b = false;
    products.ForEach([this](const QString&, double, void* data) {
        auto* product = dynamic_cast<CDB_KelProduct*>(static_cast<CData*>(data));
        const int part = product ? product->GetPartOfaSet() : -1;
        if (part >= 0 && part < 4)
            m_abPartOfSet[part] = true;
    });
    ApplyPartOfSet();
}

void CDlgIndSelBase::ApplyPartOfSet()
{
    if (m_abPartOfSet[2] || m_abPartOfSet[3]) {
        m_bPackageCheckEnabled = 1;
        if (m_bPackageWanted)
            m_iPackageCheck = 1;
    } else if (m_abPartOfSet[0]) {
        m_iPackageCheck = 0;
        m_bPackageCheckEnabled = 0;
    } else if (m_abPartOfSet[1]) {
        m_iPackageCheck = 1;
        m_bPackageCheckEnabled = 0;
    }
}

int CDlgIndSelBase::Get2w3w() const
{
    auto* combo = Child<QComboBox>(IDC_COMBO2W3W);
    if (!combo)
        return 3;
    bool ok = false;
    const int v = combo->currentData().toInt(&ok);
    return ok && v >= 0 && v <= 2 ? v : 0;
}

void CDlgIndSelBase::Fill2w3wCombo(const QString& tableID, int wanted)
{
    auto* combo = Child<QComboBox>(IDC_COMBO2W3W);
    auto* table = m_pProductDB ? dynamic_cast<CTable*>(m_pProductDB->Get(tableID).MP) : nullptr;
    if (!combo || !table)
        return;
    combo->clear();
    bool found[3] = {false, false, false};
    for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext()) {
        auto* cv = dynamic_cast<CDB_ControlValve*>(p.MP);
        if (!cv || !cv->IsSelectable(0) || !cv->GetCtrlProp())
            continue;
        const int f = cv->GetCtrlProp()->GetCvFunc();
        if (f >= 0 && f <= 2)
            found[f] = true;
        if (found[0] && found[1] && found[2])
            break;
    }
    for (int f = 0; f < 3; ++f)
        if (found[f])
            combo->addItem(CDB_ControlProperties::GetCvFuncStr(f), f);
    const int at = combo->findData(wanted);
    combo->setCurrentIndex(at >= 0 ? at : 0);
    combo->setEnabled(combo->count() > 1);
}

void CDlgIndSelBase::FillCtrlTypeCombo(int kind, int wanted)
{
    auto* combo = Child<QComboBox>(IDC_COMBOCTRLTYPE);
    auto* typeCombo = Child<QComboBox>(IDC_COMBOTYPE);
    if (!combo || !typeCombo || !m_pProductDB)
        return;
    CSortedList list;
    m_pProductDB->GetCvCtrlTypeList(&list, kind, m_bAcceptCompatibleCtrlTypes, Get2w3w(), IDOfSelected(typeCombo), 4, 1,
                                    0, INT_MAX);
    combo->clear();
    QString text;
    void* data = nullptr;
    for (bool more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        combo->addItem(text, int(reinterpret_cast<std::intptr_t>(data)));
    const int at = combo->findData(wanted);
    combo->setCurrentIndex(at >= 0 ? at : 0);
    combo->setEnabled(combo->count() > 1);
}

void CDlgIndSelBase::TakeRecordFluid(const CDS_SSel* record)
{
    auto* wc = m_pProjectDB ? dynamic_cast<CDS_WaterCharacteristic*>(m_pProjectDB->Get(QStringLiteral("PARAM_WC")).MP)
                            : nullptr;
    if (!wc || !record->GetpSelInfos())
        return;
    const CWaterChar& stored = record->GetpSelInfos()->GetWC();
    wc->SetAdditFamID(stored.GetAdditFamID());
    wc->SetAdditID(stored.GetAdditID());
    wc->SetTemp(stored.GetTemp());
    wc->SetPcWeight(stored.GetPcWeight());
    wc->SetDens(stored.GetDens());
    wc->SetKinVisc(stored.GetKinVisc());
    wc->SetSpecifHeat(stored.GetSpecifHeat());
    wc->SetTfreez(stored.GetTfreez());
    wc->SetSpecifHeatKnown(stored.IsSpecifHeatKnown());
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateRibbonTechParams();
}

void CDlgIndSelBase::BeginEditOfRecord(const CDS_SSel* record, int category)
{
    m_EditedSSelIDPtr = _NULL_IDPTR;
    m_EditedSSelIDPtr.SetID(record->GetID());
    m_bInputsReady = false;
    CMainFrame* frame = GetMainFrame();
    if (frame) {
        if (CDlgLTtabctrl* tabs = frame->GetLeftTabCtrl())
            tabs->ActivateTab(CDlgLeftTabSelManager::kTabIndex);
        frame->SelectProductCategory(category);
        if (frame->IsBatchMode())
            frame->SetBatchMode(false);
    }
    TakeRecordFluid(record);
    if (CDataBase* pipes = GetUserPipeDatabase())
        SelectPipeInRibbon(pipes->Get(record->GetPipeSeriesIDPtr().ID), pipes->Get(record->GetPipeSizeIDPtr().ID));
}

void CDlgIndSelBase::SelectRecordOfKind(const QString& className, const QString& tableId, CDS_SSel* (*asKind)(CData*),
                                        const std::function<bool(CDS_SSel*)>& write,
                                        const std::function<void(CDlgConfSel&, CDS_SSel*)>& confirm)
{
    if (!isVisible() || !m_pProjectDB)
        return;
    double q = 0;
    if (!ReadFlow(q))
        return;
    IDPTR ref;
    CDS_SSel* record = asKind(FindEditedRecord());
    const bool created = record == nullptr;
    if (record) {
        ref = record->GetIDPtr();
    } else {
        if (!m_pProjectDB->CreateObject(ref, className))
            return;
        if (!(record = asKind(ref.MP))) {
            m_pProjectDB->DeleteObject(ref, true);
            return;
        }
    }
    if (!write(record)) {
        if (created)
            m_pProjectDB->DeleteObject(ref, true);
        return;
    }
    if (CRViewSSelSS* view = GetLinkedRView())
        view->FillInSelected(record);
    CDlgConfSel dlg;
    confirm(dlg, record);
    if (dlg.DoModal() != IDOK) {
        if (created)
            m_pProjectDB->DeleteObject(ref, true);
        return;
    }
    StoreConfirmedSelection(ref, created, tableId, className);
}

bool CDlgIndSelBase::StoreConfirmedSelection(IDPTR ref, bool created, const QString& tableId,
                                             const QString& className)
{
    if (created) {
        auto* table = dynamic_cast<CTable*>(m_pProjectDB->Get(tableId).MP);
        if (!table) {
            // Kept nowhere, the record would be lost to the user: it goes again.
            m_pProjectDB->DeleteObject(ref, true);
            return false;
        }
        table->Insert(ref);
        m_pProjectDB->NumberNewSelections(className);
    }
    if (m_bEditMode) {
        SetEditMode(false);
        PostCommand(GetpButtonSuggest());
    }
    EnableSelectButton(true);
    return true;
}

bool CDlgIndSelBase::ShowSuggestionsOrAlternatives(int found, bool sizeMismatch, CSelectedProductList* list,
                                                   int techParamPage,
                                                   const std::function<bool()>& searchAlternatives)
{
    if (found > 0 && !sizeMismatch) {
        ShowSuggestions(list, IsSelectAsPackageChecked());
        return true;
    }
    if (!searchAlternatives()) {
        FocusControl(FocusForward | FocusEdits);
        return false;
    }
    m_bRViewEmpty = false;
    CDlgTechParam dlg(techParamPage, GetMainFrame());
    if (dlg.DoModal() != IDOK)
        FocusControl(FocusForward | FocusEdits);
    return false;
}

bool CDlgIndSelBase::SearchAlternativeSteps(
    int productKind, int stepCount, const SAlternativeTexts& ids, bool sizeMismatch, const QString (&texts)[7],
    bool setOption, const std::function<int(int step, CSortedList& valves, bool& mismatch)>& queryAndRun,
    const std::function<void(const QString (&texts)[7], bool setOption)>& apply)
{
    if (sizeMismatch)
        return AppServices().MessageBoxById(ids.sizeMismatch, MB_YESNO | MB_ICONQUESTION) == IDYES;
    for (int step = 0; step < stepCount; ++step) {
        CSortedList valves;
        bool mismatch = false;
        if (queryAndRun(step, valves, mismatch) <= 0 && !mismatch)
            continue;
        // Repeating the step would answer the same: the size criterion is what stops it.
        if (mismatch)
            return AppServices().MessageBoxById(ids.sizeMismatch, MB_YESNO | MB_ICONQUESTION) == IDYES;
        if (step % 2 == 1) {
            // The no-device dialog writes the chosen combination back into its copies.
            QString chosen[7];
            std::copy(std::begin(texts), std::end(texts), std::begin(chosen));
            CDlgNoDevCtrlFound dlg(this);
            dlg.SetParams(&valves, productKind, &chosen[0], &chosen[1], &chosen[2], &chosen[3], &chosen[4],
                          &chosen[5], &chosen[6], step != 1);
            if (dlg.DoModal() == IDOK) {
                m_bRViewEmpty = true;
                apply(chosen, setOption);
            }
        } else if (AppServices().MessageBoxById(ids.invertedSet, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            m_bRViewEmpty = true;
            apply(texts, !setOption);
        }
        return false;
    }
    m_bRViewEmpty = false;
    AppServices().MessageBoxById(ids.noValve, MB_OK);
    return false;
}

void CDlgIndSelBase::WriteRecordFluid(CDS_SSel* record)
{
    if (const CWaterChar* wc = GetProjectWC();
        wc && record->GetpSelInfos() && !record->GetpSelInfos()->GetWC().IsEqual(*wc)) {
        record->GetpSelInfos()->GetWC().Copy(*wc);
        if (m_pProjectDB)
            m_pProjectDB->Modified();
    }
}

qint64 CDlgIndSelBase::PipeChangeClearsView(quintptr wParam, qintptr lParam, bool ownOnly)
{
    if (ownOnly && wParam != 0)
        return 0;
    CDlgIndSelBase::OnPipeChange(wParam, lParam);
    ClearResultView();
    return 0;
}

qint64 CDlgIndSelBase::TechParamChangeClearsView(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnTechParamChange(wParam, lParam);
    ClearResultView();
    return 0;
}

qint64 CDlgIndSelBase::UnitChangeClearsView(quintptr wParam, qintptr lParam, bool ownOnly)
{
    if (ownOnly && wParam != 0)
        return 0;
    CDlgIndSelBase::OnUnitChange(wParam, lParam);
    ClearResultView();
    return 0;
}

qint64 CDlgIndSelBase::WaterChangeClearsView(quintptr wParam, qintptr lParam)
{
    if (!(wParam & 2))
        return 0;
    CDlgIndSelBase::OnWaterChange(wParam, lParam);
    ClearResultView();
    return 0;
}

void CDlgIndSelBase::StoreFlowOrPower(CDS_SSel* record, bool fromPower, double power, double dt) const
{
    record->SetQ(m_dFlow);
    record->SetFlowDef(fromPower ? 1 : 0);
    record->SetPower(fromPower ? power : 0.0);
    record->SetDT(fromPower ? dt : 0.0);
}

void CDlgIndSelBase::WriteRadioFlow(CDS_SSel* record)
{
    const QAbstractButton* flowRadio = GetpRadioFlow();
    const bool fromPower = flowRadio && !flowRadio->isChecked();
    if (fromPower) {
        double P = 0, DT = 0;
        ReadPower(P);
        ReadDT(DT);
    }
    StoreFlowOrPower(record, fromPower, m_dPower, m_dDT);
}

void CDlgIndSelBase::FinishEditOfRecord()
{
    m_bInputsReady = true;
    EnableSelectButton(true);
    SetEditMode(true);
    PostCommand(GetpButtonSuggest());
}

void CDlgIndSelBase::ShowRecordFlow(const CDS_SSel* record)
{
    const bool power = record->GetFlowDef() == 1;
    SelectFlowOrPower(power);
    if (power) {
        SetPower(record->GetPower());
        SetDT(record->GetDT());
        ComputeFlowFromPower();
    } else {
        SetFlow(record->GetQ());
    }
}

void CDlgIndSelBase::SelectFlowOrPower(bool power)
{
    if (QAbstractButton* r = power ? GetpRadioPower() : GetpRadioFlow())
        r->setChecked(true);
    OnBnClickedFlowOrPower();
}
