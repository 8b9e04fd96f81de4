/*
 * Lets the user choose between removing and adding actuators and passes that choice, with its
 * options, to a modal replacement window. The choices in add mode form a chain: the power supply
 * narrows the input signals, and both narrow the fail safes, so a change refills what lies below
 * it. The stored IDs carry the choice from one list to the next and preselect entries after a
 * refill. OnInitDialog loads them from the project before Init fills the combos. Apply then reads
 * the combos themselves, and messages sent back by the replacement window go on to the
 * notification handler.
 */
#include "searchreplace/dlgsrpageactuator.h"

#include "core/database.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "dialogs/proppages/dlgreplacepopup.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "searchreplace/dlgsearchreplace.h"
#include "searchreplace/dlgsractuator.h"
#include "searchreplace/srbuttontext.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/listfill.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cstdint>

namespace {

// Null without an open catalogue, or when the entry found there is not a CTable; the list queries
// receive that null as it is.
CTable* ActuatorTable()
{
    const CDataBase* cat = GetCatalogueDatabase();
    return cat ? dynamic_cast<CTable*>(cat->Get(QStringLiteral("ACTUATOR_TAB")).MP) : nullptr;
}

// Use this just for the power supply and input signal combos, whose item data are CData pointers.
// The fail-safe combo stores plain numbers in the same pointer slot, and dereferencing one of
// those would crash. The all-entries item carries null here and so gives an empty ID.
QString IDOfItem(const QComboBox* combo, int index)
{
    const auto* object = static_cast<const CData*>(GetItemData(combo, index));
    return object ? object->GetID() : QString();
}

// Fills the combo from the list, puts the all-entries text on top (item data allData) when the
// list has more than one entry and enables it only then; the number of entries listed.
int FillWithAll(CRankList& list, QComboBox* combo, int allTextId, void* allData)
{
    // Clearing and filling move the current index. Unblocked, that would run the change slots,
    // which overwrite the stored ID before SelectByID has used it.
    const QSignalBlocker block(combo);
    combo->clear();
    const int count = list.GetCount();
    FillComboBox(list, combo);
    // With one entry no all-entries item is added: the entry itself sits at index 0 and the combo
    // is disabled, since there is nothing to choose.
    if (count > 1)
        combo->insertItem(0, SRText(allTextId), QVariant::fromValue(allData));
    combo->setEnabled(count > 1);
    return count;
}

// Selects the item of the ID when it is found below the all-entries item, else the first one.
void SelectByID(QComboBox* combo, const QString& id)
{
    // The search starts at 1 because index 0 is either the all-entries item or the sole entry, and
    // both are the fallback anyway. With "all, A, B", the ID of B selects 2 and an unknown ID
    // selects 0; an empty combo gets -1.
    int at = -1;
    for (int i = 1; i < combo->count() && at < 0 && !id.isEmpty(); ++i)
        if (IDOfItem(combo, i) == id)
            at = i;
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(at > 0 ? at : (combo->count() > 0 ? 0 : -1));
}

IDPTR SelectedIDPtr(const CExtComboBox* combo) { return combo->GetCBCurSelIDPtr(); }

} // namespace

CDlgSRPageActuator::CDlgSRPageActuator(QWidget* parent)
    : CDlgCtrlPropPage(kTemplate, parent)
{
    SetTitle(SRText(23768));
    SetHeading(SRText(23768));
    BuildControls();
}

CDlgSRPageActuator::~CDlgSRPageActuator() = default;

// Creates the controls without texts, which OnInitDialog sets. The two radio buttons exclude each
// other because they share this page as parent.
void CDlgSRPageActuator::BuildControls()
{
    const auto label = [this](int id) {
        auto* l = new QLabel(this);
        SetDlgCtrlID(l, id);
        return l;
    };
    const auto check = [this](int id) {
        auto* c = new QCheckBox(this);
        SetDlgCtrlID(c, id);
        return c;
    };
    const auto combo = [this](int id) {
        auto* c = new CExtComboBox(this);
        SetDlgCtrlID(c, id);
        return c;
    };
    m_pOperationLabel = label(IDC_STATIC_OPERATION);
    m_pRadioRemove = new QRadioButton(this);
    SetDlgCtrlID(m_pRadioRemove, IDC_REMOVE);
    m_pRadioAdd = new QRadioButton(this);
    SetDlgCtrlID(m_pRadioAdd, IDC_ADD);
    m_pOptionLabel = label(IDC_STATIC_OPTION);
    m_ChkAllowBreak = check(IDC_ALLOWBREAK);
    m_pPowerLabel = label(IDC_STATIC_POWER);
    m_ComboPowerSupply = combo(IDC_POWER);
    m_pInputLabel = label(IDC_STATIC_INPUT);
    m_ComboInputSignal = combo(IDC_INPUT);
    m_pFailSafeLabel = label(IDC_STATIC_FAILSAFE);
    m_ComboFailSafe = combo(IDC_FAILSAFE);
    m_ChkAlternatives = check(IDC_ALTERNATIVES);
    m_pAlternativesText = new CSRButtonText(m_ChkAlternatives, this);
    m_ChkForceSet = check(IDC_FORCESET);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pOperationLabel, 0, 0, 1, 2);
    layout->addWidget(m_pRadioRemove, 1, 0, 1, 2);
    layout->addWidget(m_pRadioAdd, 2, 0, 1, 2);
    layout->addWidget(m_pOptionLabel, 3, 0, 1, 2);
    layout->addWidget(m_ChkAllowBreak, 4, 0, 1, 2);
    layout->addWidget(m_pPowerLabel, 5, 0);
    layout->addWidget(m_ComboPowerSupply, 5, 1);
    layout->addWidget(m_pInputLabel, 6, 0);
    layout->addWidget(m_ComboInputSignal, 6, 1);
    layout->addWidget(m_pFailSafeLabel, 7, 0);
    layout->addWidget(m_ComboFailSafe, 7, 1);
    layout->addLayout(m_pAlternativesText->MakeRow(), 8, 0, 1, 2);
    layout->addWidget(m_ChkForceSet, 9, 0, 1, 2);
    layout->setRowStretch(10, 1);
    layout->setColumnStretch(1, 1);

    // The clicked signal comes from the user and not from setChecked, so code that checks a button
    // must call the slot itself, as OnInitDialog does. The combos' currentIndexChanged also fires
    // on changes made by code, hence the signal blockers in the fill helpers.
    connect(m_pRadioRemove, &QRadioButton::clicked, this, &CDlgSRPageActuator::OnRemoveClicked);
    connect(m_pRadioAdd, &QRadioButton::clicked, this, &CDlgSRPageActuator::OnAddClicked);
    connect(m_ChkAllowBreak, &QCheckBox::clicked, this, [this] {
        if (m_pNotify)
            m_pNotify->OnAllowBreakSetChanged();
    });
    connect(m_ComboPowerSupply, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CDlgSRPageActuator::OnPowerSupplyChange);
    connect(m_ComboInputSignal, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CDlgSRPageActuator::OnInputSignalChange);
}

bool CDlgSRPageActuator::OnInitDialog()
{
    CDlgCtrlPropPage::OnInitDialog();
    m_pOperationLabel->setText(SRText(23868));
    m_pRadioRemove->setText(SRText(23808));
    m_pRadioAdd->setText(SRText(23809));
    m_pOptionLabel->setText(SRText(23869));
    m_ChkAllowBreak->setText(SRText(23875));
    m_pPowerLabel->setText(SRText(23870));
    m_pInputLabel->setText(SRText(23871));
    m_pFailSafeLabel->setText(SRText(23872));
    m_pAlternativesText->setText(SRText(23873));
    m_ChkForceSet->setText(SRText(23874));

    auto* project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    auto* general = project ? dynamic_cast<CDS_ProjectParams*>(project->Get(QStringLiteral("GENERAL_PARAMS")).MP)
                            : nullptr;
    // Without project parameters the IDs stay empty and the fail safe stays -1, so the lists open
    // on their first item.
    if (const CPrjParams* params = general ? general->GetpPrjParams() : nullptr) {
        m_strPowerSupplyID = params->GetIDStr(CPrjParams::ActuatorPowerSupplyID);
        m_strInputSignalID = params->GetIDStr(CPrjParams::ActuatorInputSignalID);
        m_iFailSafe = params->GetActuatorFailSafe();
    }
    m_pRadioRemove->setChecked(true);
    m_ChkAllowBreak->setChecked(false);
    m_ChkAlternatives->setChecked(false);
    m_ChkForceSet->setChecked(false);
    // Hides the add options and tells the handler, if one is set by now, about the starting
    // operation. The button is checked beforehand so that a handler asking IsRemoveChecked gets
    // the right answer.
    OnRemoveClicked();
    return true;
}

// The order matters, as each list is queried with the stored IDs of the ones before it. The
// argument is ignored.
void CDlgSRPageActuator::Init(bool)
{
    FillPowerSupplies();
    FillInputSignals();
    FillFailSafes();
}

// Scope 0 gives 3, any other scope 1, including the initial 255. SetScope does not refill the
// lists, so it has to come before Init.
int CDlgSRPageActuator::AvailabilityMode() const { return m_iScope != 0 ? 1 : 3; }

void CDlgSRPageActuator::FillPowerSupplies()
{
    CRankList list;
    if (const CKelDatabase* db = GetpKELDB())
        db->GetActPowerSupplyList(&list, ActuatorTable(), AvailabilityMode());
    FillWithAll(list, m_ComboPowerSupply, 23670, nullptr);
    SelectByID(m_ComboPowerSupply, m_strPowerSupplyID);
}

void CDlgSRPageActuator::FillInputSignals()
{
    CRankList list;
    if (const CKelDatabase* db = GetpKELDB())
        db->GetActInputSignalList(&list, ActuatorTable(), m_strPowerSupplyID, AvailabilityMode());
    FillWithAll(list, m_ComboInputSignal, 23671, nullptr);
    SelectByID(m_ComboInputSignal, m_strInputSignalID);
}

// The item data are numbers cast to pointers, with kAllFailSafe on the all-entries item. The
// preselection comes from m_iFailSafe, which is set in OnInitDialog and not by the combo, so each
// refill starts again from the project's value.
void CDlgSRPageActuator::FillFailSafes()
{
    CRankList list;
    if (const CKelDatabase* db = GetpKELDB())
        db->GetActFailSafeList(&list, ActuatorTable(), nullptr, m_strPowerSupplyID, m_strInputSignalID,
                               AvailabilityMode());
    const int count = FillWithAll(list, m_ComboFailSafe, 23672,
                                  reinterpret_cast<void*>(std::intptr_t(kAllFailSafe)));
    int at = 0;
    // Values outside 0 to 3, such as the initial -1, leave the first item selected. With entries
    // of data 0 and 1 below the all-entries item, a stored 1 is found at index 2.
    if (count > 1 && m_iFailSafe >= 0 && m_iFailSafe <= 3) {
        for (int i = m_ComboFailSafe->count() > 1 ? 1 : 0; i < m_ComboFailSafe->count(); ++i)
            if (reinterpret_cast<std::intptr_t>(GetItemData(m_ComboFailSafe, i)) == m_iFailSafe) {
                at = i;
                break;
            }
    }
    const QSignalBlocker block(m_ComboFailSafe);
    m_ComboFailSafe->setCurrentIndex(m_ComboFailSafe->count() > 0 ? at : -1);
}

// The refill tries to keep the previous input signal but falls back to the first item when the new
// power supply does not offer it. The ID is therefore read back from the combo before the fail
// safes are queried; otherwise they would be filtered by a signal no longer shown. The refill
// blocks signals, so OnInputSignalChange does not run and FillFailSafes is called here.
void CDlgSRPageActuator::OnPowerSupplyChange()
{
    m_strPowerSupplyID = IDOfItem(m_ComboPowerSupply, m_ComboPowerSupply->currentIndex());
    FillInputSignals();
    m_strInputSignalID = IDOfItem(m_ComboInputSignal, m_ComboInputSignal->currentIndex());
    FillFailSafes();
}

void CDlgSRPageActuator::OnInputSignalChange()
{
    m_strInputSignalID = IDOfItem(m_ComboInputSignal, m_ComboInputSignal->currentIndex());
    FillFailSafes();
}

// Hiding does not clear a check box: "Allow to break a set" keeps its state in add mode, and the
// add options keep theirs in remove mode.
void CDlgSRPageActuator::ShowAddOptions(bool show)
{
    m_ChkAllowBreak->setVisible(!show);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pPowerLabel, m_pInputLabel, m_pFailSafeLabel,
                                                      m_ComboPowerSupply, m_ComboInputSignal, m_ComboFailSafe,
                                                      m_ChkAlternatives, m_pAlternativesText, m_ChkForceSet})
        w->setVisible(show);
}

void CDlgSRPageActuator::OnRemoveClicked()
{
    ShowAddOptions(false);
    if (m_pNotify)
        m_pNotify->OnRemoveSelected();
}

void CDlgSRPageActuator::OnAddClicked()
{
    ShowAddOptions(true);
    if (m_pNotify)
        m_pNotify->OnAddSelected();
}

bool CDlgSRPageActuator::IsRemoveChecked() const { return m_pRadioRemove->isChecked(); }
bool CDlgSRPageActuator::IsAddChecked() const { return m_pRadioAdd->isChecked(); }
bool CDlgSRPageActuator::IsAllowBreakChecked() const { return m_ChkAllowBreak->isChecked(); }

// Two items come in; add mode makes them seven: index 2 and 3 point to the ID members, 4 is the
// fail-safe number, 5 and 6 are the check boxes as 0 or 1. The receiver must cast by position, so
// a new option belongs at the end.
bool CDlgSRPageActuator::Apply(const std::vector<quintptr>& params)
{
    m_vecHanded = params;
    if (IsAddChecked()) {
        m_PowerSupplyIDPtr = SelectedIDPtr(m_ComboPowerSupply);
        m_InputSignalIDPtr = SelectedIDPtr(m_ComboInputSignal);
        const int at = m_ComboFailSafe->currentIndex();
        // An empty combo counts as all fail safes. A sole entry hands over its own value, since no
        // all-entries item exists then.
        const auto failSafe = at >= 0 ? reinterpret_cast<quintptr>(GetItemData(m_ComboFailSafe, at)) : quintptr(kAllFailSafe);
        m_vecHanded.push_back(reinterpret_cast<quintptr>(&m_PowerSupplyIDPtr));
        m_vecHanded.push_back(reinterpret_cast<quintptr>(&m_InputSignalIDPtr));
        m_vecHanded.push_back(failSafe);
        m_vecHanded.push_back(m_ChkAlternatives->isChecked() ? 1 : 0);
        m_vecHanded.push_back(m_ChkForceSet->isChecked() ? 1 : 0);
    }
    CDlgSearchAndReplaceActuator dialog(this, IsRemoveChecked());
    if (!dialog.Init(m_vecHanded))
        return false;
    // Blocks until the window closes. The result is true even if nothing was applied in it, as it
    // reports that the window was shown.
    dialog.exec();
    return true;
}

// Receives the circuit in WParam as a pointer. The message is consumed even without a handler;
// everything else goes to the base class.
bool CDlgSRPageActuator::event(QEvent* e)
{
    const CWindowMessage* m = AsWindowMessage(e);
    if (m && m->Message() == WM_USER_REPLACEPOPUP_FINDNEXT) {
        if (m_pNotify)
            m_pNotify->OnShowItem(reinterpret_cast<CDS_HydroMod*>(m->WParam()));
        return true;
    }
    return CDlgCtrlPropPage::event(e);
}
