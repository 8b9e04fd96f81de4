// What the kinds of control valves with an actuator (balancing-and-control valves,
// pressure-independent control valves) share: the valve's stroke and control icons, its
// setting, the cells of its electric actuator, and the actuator chain of power supply, input
// signal and fail safe filled from the actuators of the candidate valves.
#include "batch/selection/dlgbatchselbase.h"

#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "indsel/views/rviewsselctrl.h"
#include "platform/ui/winmessage.h"
#include "project/sselctrl.h"
#include "selection/batchselect.h"
#include "selection/keldatabase.h"
#include "selection/selectedproducts.h"
#include "ui/extcombobox.h"
#include "ui/imagelist.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <cstdint>

using namespace DlgOutputHelper;

namespace {

// Writes the valve, setting and actuator cells of a batch row and runs the dependent choice of
// power supply, input signal and fail safe. Each combo is filled from the selections of those
// before it, so a change handler stores its criterion, refills the next combo and calls the next
// handler; the fail safe handler comes last and suggests again. The helpers ending in "From" take
// combos and valves as parameters, while the "Combo" versions pass the dialog's own.
// m_pBatchSelData holds the column definitions, the criteria and the row being edited, which the
// cell writers and handlers share.
constexpr int kIdsActDegrees = 22809;
// Codes of the control properties: the characteristic (fourth field), push or pull to close
// (fifth field).
constexpr int kActCharLinear = 1;
constexpr int kActCharEqualPercentage = 2;
constexpr int kActPushToClose = 1;
constexpr int kActPullToClose = 0;
// A close-off characteristic whose second integer is 0 gives a close-off Dp; its first integer
// other than 0 marks an angular stroke.
constexpr int kActCloseOffDpKind = 0;
// The actuator lists of the selection dialogs' context.
constexpr int kActContext = 1;
// Upper end of the valid codes 0 to 3. WriteActuatorInputs also passes it on when no fail safe is
// chosen.
constexpr int kActHighestFailSafe = 3;
// The actuator frame's icon: image 21 of the frames' image lists.
constexpr int kActImageListNormal = 3;
constexpr int kActImageListChecked = 4;
constexpr int kActIconActuator = 21;
// The second title row: "Valve" and "Actuator" under the base's "Output" group (row 0, 1).
constexpr qint32 kActTitleRow = 1;
constexpr qint32 kActValveGroup = 0;
// Group ids are used together with a title row, so this 1 (row 1) and the 1 of kActOutputGroup
// (row 0) name different groups.
constexpr qint32 kActActuatorGroup = 1;
constexpr qint32 kActOutputTitleRow = 0;
constexpr qint32 kActOutputGroup = 1;
constexpr double kActTitleRowHeight = 12.75;
// In all three colours red, green and blue are equal, so the byte order of the channels makes no
// difference; a tinted colour would need care here.
constexpr quint32 kActTitleBack = 0x878787;
constexpr quint32 kActTitleText = 0xFFFFFF;
constexpr quint32 kActBorder = 0xC0C0C0;

} // namespace

// An empty string stands for a missing combo as well as for no selection. The fill methods rely on
// this to leave the caller's ID as it was when nothing got selected.
QString CDlgBatchSelBase::SelectedComboID(const CExtComboBox* combo)
{
    return combo && combo->currentIndex() >= 0 ? combo->GetCBCurSelIDPtr().ID : QString();
}

// Returns -1 for a missing combo, no selection, data that is no number or a code outside 0 to 3.
// Since 0 is a valid code, "none" has to be negative: data 3 gives 3, data 4 gives -1.
int CDlgBatchSelBase::SelectedFailSafe(const QComboBox* failSafes)
{
    if (!failSafes || failSafes->currentIndex() < 0)
        return -1;
    bool ok = false;
    // toInt returns 0 when the conversion fails, which would pass for the valid code 0; only the
    // flag tells the two apart.
    const int code = failSafes->currentData().toInt(&ok);
    return ok && code >= 0 && code <= kActHighestFailSafe ? code : -1;
}

// Writes one cell taken from the valve alone. Where the control properties are missing, no icon is
// set and the cell stays as the message has it.
void CDlgBatchSelBase::WriteControlValveCell(CMessageBase* message, qint32 columnId, const CDB_ControlValve& valve,
                                             ECvCell what)
{
    if (!message || !m_pBatchSelData)
        return;
    const CDB_ControlProperties* props = valve.GetCtrlProp();
    switch (what) {
    case ECvCell::Stroke: {
        const CColumnDef& def = m_pBatchSelData->m_mapColumns[columnId].m_DataDef;
        // The stroke's kind decides its text: an angular one gets the localized degrees text, any
        // other is formatted by the column's physical type with the default unit name. A valve
        // without a close-off characteristic takes the second way.
        const CDB_CloseOffChar* closeOff = valve.GetCloseOffChar();
        const QString text = closeOff && closeOff->GetFirstInt() != 0
                                 ? FormatDouble(valve.GetStroke(), 0, 0, false) + u' '
                                       + AppServices().LoadLocalizedString(kIdsActDegrees)
                                 : FormatPhysValue(def.m_iPhysType, valve.GetStroke(), false, def.m_iDigits,
                                                   def.m_iDecimals, true)
                                       + CreateUnitDB().GetDefaultUnitName(def.m_iPhysType);
        message->SetNumberText(columnId, text, def.m_iPhysType, def.m_iDigits, def.m_iDecimals, true);
        break;
    }
    case ECvCell::Characteristic:
        if (props) {
            // GetValue counts from 0, so 3 is the fourth field and 4 the fifth. A code other than
            // 1 or 2 shows the undefined icon, which differs from the empty cell of a valve
            // without properties.
            const int code = props->GetValue(3);
            message->SetBitmap(columnId,
                               code == kActCharLinear            ? kIconLinear
                               : code == kActCharEqualPercentage ? kIconEqualPercentage
                                                                 : kIconUndefinedCharacteristic,
                               true);
        }
        break;
    case ECvCell::PushPull:
        // Unlike the characteristic, a code that is neither push nor pull has no icon of its own
        // and leaves the cell unset.
        if (props && props->GetValue(4) == kActPushToClose)
            message->SetBitmap(columnId, kIconPushToClose, true);
        else if (props && props->GetValue(4) == kActPullToClose)
            message->SetBitmap(columnId, kIconPullToClose, true);
        break;
    }
}

// Returns the written cell so that the caller can mark it, or null when there is nothing to write
// to. A setting of -1.0 means that none is known; the cell is then still written, with an empty
// text.
CCellBase* CDlgBatchSelBase::WriteSettingCell(CMessageBase* message, qint32 columnId,
                                              const CDB_ValveCharacteristic* characteristic, double setting,
                                              bool* belowMinimum)
{
    // Reset before the early return, so the caller never reads an old value from it.
    if (belowMinimum)
        *belowMinimum = false;
    if (!message || !m_pBatchSelData)
        return nullptr;
    const CColumnDef& def = m_pBatchSelData->m_mapColumns[columnId].m_DataDef;
    const bool known = characteristic && setting != -1.0;
    QString text = known ? characteristic->FormatSetting(setting, false) : QString();
    // "*" marks the full opening, which is never below the lowest recommended setting.
    const bool fullyOpen = text.contains(u'*');
    // The mark has to be looked for before this line, since it is replaced by a blank and the
    // shown text no longer carries it.
    text.replace(u'*', u' ');
    // The comparison is strict: with a lowest recommended setting of 1.0, a setting of 0.8 is
    // reported and 1.0 itself is not.
    if (belowMinimum)
        *belowMinimum = known && !fullyOpen && characteristic->GetMinRecSetting() > setting;
    return message->SetNumberText(columnId, text, def.m_iPhysType, def.m_iDigits, def.m_iDecimals, true);
}

// Writes one cell from the row's actuator. The valve is needed as well, because the close-off Dp
// and the actuating time depend on the pairing of the two.
void CDlgBatchSelBase::WriteElectroActuatorCell(CMessageBase* message, const BatchSelRow& row,
                                                const CDB_ControlValve& valve, qint32 columnId, EActuatorCell what)
{
    // The cast gives null both for a row without an actuator and for an actuator of another kind,
    // so the one test below covers both and leaves the cell unwritten.
    auto* actuator = dynamic_cast<CDB_ElectroActuator*>(row.m_pActuator);
    if (!message || !actuator || !m_pBatchSelData)
        return;
    const CColumnDef& def = m_pBatchSelData->m_mapColumns[columnId].m_DataDef;
    auto text = [&](const QString& t) { message->SetText(columnId, t, true); };
    switch (what) {
    case EActuatorCell::Name: text(actuator->GetName()); break;
    case EActuatorCell::CloseOffDp: {
        const CDB_CloseOffChar* closeOff = valve.GetCloseOffChar();
        // The close-off Dp follows from the actuator's greatest force or torque put into the
        // valve's characteristic. -1.0 means that it cannot be told, and the cell then shows a
        // dash instead of a number.
        const double closeOffDp = closeOff && closeOff->GetSecondInt() == kActCloseOffDpKind
                                      ? closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0))
                                      : -1.0;
        if (closeOffDp == -1.0) {
            message->SetNumberText(columnId, QStringLiteral("-"), def.m_iPhysType, def.m_iDigits, def.m_iDecimals,
                                   true);
            break;
        }
        // The cell is kept because it may have to be coloured once written. A row Dp of 250
        // against a close-off Dp of 200 is marked, one of exactly 200 is not, and -1.0 as the
        // row's Dp means there is nothing to compare.
        CCellBase* cell = message->SetNumber(columnId, closeOffDp, def.m_iPhysType, def.m_iDigits, def.m_iDecimals,
                                             true);
        // The actuator cannot close the valve against the row's Dp.
        if (row.m_dDp != -1.0 && row.m_dDp > closeOffDp)
            MarkResultCell(cell, kResultErrorColour);
        break;
    }
    // The time is asked for with the valve's stroke, so the text belongs to this valve and
    // actuator together and cannot be reused for another valve.
    case EActuatorCell::Time: text(actuator->GetActuatingTimesStr(valve.GetStroke(), false)); break;
    case EActuatorCell::IP: text(actuator->GetIPxxFull()); break;
    case EActuatorCell::PowerSupply: text(actuator->GetPowerSupplyStr()); break;
    // The flag picks the direction: true gives the input signals, false the output signals of the
    // next case.
    case EActuatorCell::InputSignal: text(actuator->GetSignalsStr(true)); break;
    case EActuatorCell::OutputSignal: text(actuator->GetSignalsStr(false)); break;
    case EActuatorCell::FailSafe: text(CDB_ElectroActuator::GetFailSafeStr(actuator->GetFailSafe(), false)); break;
    }
}

// ID goes in as the wished power supply and comes out as the one selected after the fill. If
// nothing is selected it keeps its value, so an empty combo does not wipe out a stored wish.
void CDlgBatchSelBase::FillPowerSupplyFrom(CExtComboBox* supplies, CSortedList& valves, QString& ID) const
{
    if (!supplies)
        return;
    CSortedList list;
    // Without a product database the list stays empty and the combo is filled from nothing, which
    // the later links of the chain take as no power supply.
    if (m_pProductDB)
        m_pProductDB->GetCvActPowerSupplyList(&list, &valves, false, kActContext);
    supplies->clear();
    supplies->FillInCombo(list, ID);
    if (const QString selected = SelectedComboID(supplies); !selected.isEmpty())
        ID = selected;
}

// Second link of the chain: the power supply combo must be filled and selected before this runs,
// since its selection narrows the signals. ID is handled as in FillPowerSupplyFrom.
void CDlgBatchSelBase::FillInputSignalFrom(CExtComboBox* inputSignals, const CExtComboBox* supplies,
                                           CSortedList& valves, int ctrlType, QString& ID) const
{
    if (!inputSignals)
        return;
    // Emptied before the supply is checked, so that signals offered for a former supply do not
    // stay behind in a disabled combo. The empty combo in turn makes FillFailSafeFrom disable its
    // own.
    inputSignals->clear();
    if (!supplies || supplies->count() == 0) {
        inputSignals->setEnabled(false);
        return;
    }
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvActInputSignalList(&list, &valves, ctrlType, false, SelectedComboID(supplies), kActContext);
    inputSignals->FillInCombo(list, ID);
    if (const QString selected = SelectedComboID(inputSignals); !selected.isEmpty())
        ID = selected;
}

// Last link of the chain, narrowed by both the supply and the signal selected. The code is the
// wished fail safe; -1 means no wish and ends on the first entry.
void CDlgBatchSelBase::FillFailSafeFrom(QComboBox* failSafes, const CExtComboBox* supplies,
                                        const CExtComboBox* inputSignals, CSortedList& valves, int code) const
{
    if (!failSafes)
        return;
    failSafes->clear();
    if (!inputSignals || inputSignals->count() == 0) {
        failSafes->setEnabled(false);
        return;
    }
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvActFailSafeList(&list, &valves, false, SelectedComboID(supplies),
                                           SelectedComboID(inputSignals), kActContext);
    QString text;
    void* data = nullptr;
    // The list's data pointer is not an address but carries the fail safe code itself, so it is
    // converted back to a number and must not be dereferenced. The code becomes the item data that
    // SelectedFailSafe reads.
    for (bool more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        failSafes->addItem(text, int(reinterpret_cast<std::intptr_t>(data)));
    // The first entry is the fallback. With entries for codes 0 and 1 and a stored code of 2,
    // findData gives -1, which std::max raises to 0, so the first entry is selected.
    int at = 0;
    // A single entry is no choice: it is taken whatever was stored.
    if (failSafes->count() > 1 && code <= kActHighestFailSafe)
        at = std::max(0, failSafes->findData(code));
    // Index -1 leaves an empty combo without a selection, and SelectedFailSafe then reports -1.
    failSafes->setCurrentIndex(failSafes->count() ? at : -1);
    failSafes->setEnabled(failSafes->count() > 1);
}

// Finds the valve a row would take from its selection result and returns the actuator the list
// holds as best for it. Null means no valve, several valves still open, or a product that is no
// control valve.
CDB_Actuator* CDlgBatchSelBase::BestActuatorFor(CBatchSelectBaseList& list, int result)
{
    using L = CBatchSelectBaseList;
    // Tested first, because these bits rule out a product whatever other bits the result has.
    if (result & L::kNoProductMask)
        return nullptr;
    // The valve the row takes: the best one, or the only one of several reported.
    CSelectedBase* valve = nullptr;
    // Guards begin() below: a result may say that a product was chosen while the list has no best
    // product and holds nothing.
    const bool held = !list.GetSelected().empty();
    if (result & L::eChosen)
        valve = list.GetBestProduct() ? list.GetBestProduct() : held ? list.GetSelected().begin()->second : nullptr;
    else if ((result & L::eNoChoice) && list.GetCount() == 1)
        valve = list.GetSelected().begin()->second;
    auto* product = valve ? dynamic_cast<CDB_ControlValve*>(valve->GetIDPtr().MP) : nullptr;
    return product ? list.GetBestActuator(product) : nullptr;
}

// Puts a combo back after the user has refused to delete the results. The lookups pass a negative
// index when the stored value is not in the combo; the first entry is taken then.
void CDlgBatchSelBase::SelectBack(QComboBox* combo, int index)
{
    if (!combo || combo->count() == 0)
        return;
    const int at = index < 0 ? 0 : index;
    // setCurrentIndex does not emit activated, the signal the handlers are connected to, so going
    // back does not start the chain again.
    if (combo->currentIndex() != at)
        combo->setCurrentIndex(at);
}

// Takes two grid rows, the label in the given row and the combo in the one below, so the next pair
// in the same column must start two rows further down. The label goes into the combo's parent,
// which must therefore be set already.
QComboBox* CDlgBatchSelBase::AddLabelledCombo(QComboBox* combo, QGridLayout* grid, int row, int column, int labelId,
                                              int comboId)
{
    auto* label = new QLabel(combo->parentWidget());
    SetDlgCtrlID(label, labelId);
    SetDlgCtrlID(combo, comboId);
    grid->addWidget(label, row, column);
    grid->addWidget(combo, row + 1, column);
    return combo;
}

// Creates the group and the three combos that the other actuator methods use without a null test,
// so it has to run before them. Qt's parent chain owns the widgets: the dialog owns the group, the
// group its combos and labels.
void CDlgBatchSelBase::BuildActuatorGroup(QVBoxLayout* layout)
{
    m_pGroupActuator = new CXGroupBox(this, IDC_GROUPACTUATOR);
    auto* grid = new QGridLayout(m_pGroupActuator);
    grid->setContentsMargins(8, 20, 8, 8);
    m_pComboPowerSupply = new CExtComboBox(m_pGroupActuator);
    m_pComboInputSignal = new CExtComboBox(m_pGroupActuator);
    m_pComboFailSafe = new CExtComboBox(m_pGroupActuator);
    AddLabelledCombo(m_pComboPowerSupply, grid, 0, 0, IDC_STATICPOWERSUPPLY, IDC_COMBOPOWERSUPPLY);
    AddLabelledCombo(m_pComboInputSignal, grid, 0, 1, IDC_STATICINPUTSIGNAL, IDC_COMBOINPUTSIGNAL);
    // Row 2, because the power supply above already fills rows 0 and 1 of this column.
    AddLabelledCombo(m_pComboFailSafe, grid, 2, 0, IDC_STATICFAILSAFE, IDC_COMBOFAILSAFE);
    layout->addWidget(m_pGroupActuator);
    // activated is emitted for a choice by the user only, not when a fill method changes the
    // selection. That is why each handler calls the next one itself.
    connect(m_pComboPowerSupply, &QComboBox::activated, this, [this] { OnCbnSelChangePowerSupply(); });
    connect(m_pComboInputSignal, &QComboBox::activated, this, [this] { OnCbnSelChangeInputSignal(); });
    connect(m_pComboFailSafe, &QComboBox::activated, this, [this] { OnCbnSelChangeFailSafe(); });
}

// Sets the label texts and the group's icons. With collect false the group gets the normal icon
// only and does not gather its child windows.
void CDlgBatchSelBase::InitActuatorGroup(int powerSupplyText, int inputSignalText, int failSafeText, bool collect)
{
    const std::pair<int, int> labels[] = {{IDC_STATICPOWERSUPPLY, powerSupplyText},
                                          {IDC_STATICINPUTSIGNAL, inputSignalText},
                                          {IDC_STATICFAILSAFE, failSafeText}};
    for (auto [id, text] : labels)
        if (QWidget* label = GetDlgItem(id))
            SetWndTextById(label, text);
    if (const CImageList* normal = SharedImageList(kActImageListNormal))
        m_pGroupActuator->SetImageListIcon(normal, kActIconActuator, 0);
    if (!collect)
        return;
    if (const CImageList* checked = SharedImageList(kActImageListChecked))
        m_pGroupActuator->SetImageListIcon(checked, kActIconActuator, 1);
    // Comes after BuildActuatorGroup has put the combos and labels into the group, as only
    // children that exist by then can be collected.
    m_pGroupActuator->CollectChildWindows();
}

// Labels and frame follow the flag alone, but a combo with no entry or a single one stays disabled
// even when enabling, as it offers no choice.
void CDlgBatchSelBase::EnableActuatorCriteria(bool enable)
{
    for (CExtComboBox* combo : {m_pComboPowerSupply, m_pComboInputSignal, m_pComboFailSafe})
        combo->setEnabled(enable && combo->count() > 1);
    for (int id : {IDC_STATICPOWERSUPPLY, IDC_STATICINPUTSIGNAL, IDC_STATICFAILSAFE})
        if (QWidget* label = GetDlgItem(id))
            label->setEnabled(enable);
    m_pGroupActuator->EnableBox(enable, false);
}

// Starts the chain from a fresh list of candidate valves; ID is updated to the supply selected.
void CDlgBatchSelBase::FillPowerSupplyCombo(QString& ID)
{
    CSortedList valves;
    ActuatorCandidates(&valves);
    FillPowerSupplyFrom(m_pComboPowerSupply, valves, ID);
}

void CDlgBatchSelBase::FillInputSignalCombo(QString& ID)
{
    // Without a power supply there is no actuator: the candidates are not asked for.
    CSortedList valves;
    // Skipping the query is harmless: with an empty supply combo FillInputSignalFrom returns
    // before it looks at the valves.
    if (m_pComboPowerSupply->count() > 0)
        ActuatorCandidates(&valves);
    FillInputSignalFrom(m_pComboInputSignal, m_pComboPowerSupply, valves, GetCtrlType(), ID);
}

// Follows the same rule one link further: without an input signal the candidates are not
// collected, and FillFailSafeFrom only clears and disables the combo.
void CDlgBatchSelBase::FillFailSafeCombo(int code)
{
    CSortedList valves;
    if (m_pComboInputSignal->count() > 0)
        ActuatorCandidates(&valves);
    FillFailSafeFrom(m_pComboFailSafe, m_pComboPowerSupply, m_pComboInputSignal, valves, code);
}

int CDlgBatchSelBase::GetFailSafe() const { return SelectedFailSafe(m_pComboFailSafe); }

// The criteria keep the old supply until the user has agreed, which is what makes it possible to
// select it again after a refusal.
void CDlgBatchSelBase::OnCbnSelChangePowerSupply()
{
    if (!m_pBatchSelData)
        return;
    BatchSelCriteria& criteria = m_pBatchSelData->m_Criteria;
    // Passing false keeps the confirmation for the handlers called below, so that one change of
    // supply asks only once.
    if (!ConfirmDeleteResults(false)) {
        SelectBack(m_pComboPowerSupply, m_pComboPowerSupply->FindItemByID(criteria.ActPowerSupplyID));
        return;
    }
    criteria.ActPowerSupplyID = SelectedComboID(m_pComboPowerSupply);
    // The stored signal belonged to the former supply. It is cleared so that the fill starts
    // without a wish, and the fill then writes the signal it selected into the criteria.
    criteria.ActInputSignalID.clear();
    FillInputSignalCombo(criteria.ActInputSignalID);
    OnCbnSelChangeInputSignal();
}

void CDlgBatchSelBase::OnCbnSelChangeInputSignal()
{
    if (!m_pBatchSelData)
        return;
    BatchSelCriteria& criteria = m_pBatchSelData->m_Criteria;
    if (!ConfirmDeleteResults(false)) {
        SelectBack(m_pComboInputSignal, m_pComboInputSignal->FindItemByID(criteria.ActInputSignalID));
        return;
    }
    // The supply is stored again because this handler also runs on its own, when the user changes
    // only the signal.
    criteria.ActPowerSupplyID = SelectedComboID(m_pComboPowerSupply);
    criteria.ActInputSignalID = SelectedComboID(m_pComboInputSignal);
    // A fail safe chosen for the former signal must not carry over; with -1 the fill takes the
    // first entry.
    criteria.ActFailSafe = -1;
    FillFailSafeCombo(-1);
    OnCbnSelChangeFailSafe();
}

void CDlgBatchSelBase::OnCbnSelChangeFailSafe()
{
    if (!m_pBatchSelData)
        return;
    BatchSelData& data = *m_pBatchSelData;
    BatchSelCriteria& criteria = data.m_Criteria;
    // The end of every actuator chain: the confirmation given is forgotten here, or the next
    // change after a Suggest would delete the results unasked.
    if (!ConfirmDeleteResults(true)) {
        // The criteria still hold the former code here, so the lookup finds the entry to return
        // to.
        SelectBack(m_pComboFailSafe, m_pComboFailSafe->findData(criteria.ActFailSafe));
        return;
    }
    criteria.ActPowerSupplyID = SelectedComboID(m_pComboPowerSupply);
    criteria.ActInputSignalID = SelectedComboID(m_pComboInputSignal);
    criteria.ActFailSafe = GetFailSafe();
    // The criteria are already up to date at this point; the flag only holds back the new
    // suggestion.
    if (data.m_bNoCascade)
        return;
    SuggestAgainOrShowResults();
}

// The actuator comes from the row, while supply, signal and fail safe come from the dialog's
// combos and are the same for each row stored. Without an actuator or a product database an empty
// IDPTR is set.
void CDlgBatchSelBase::WriteRowActuator(CDS_SSelCtrl* record, const BatchSelRow& row) const
{
    record->SetActrIDPtr(row.m_pActuator && m_pProductDB ? m_pProductDB->Get(row.m_pActuator->GetID()) : IDPTR());
    record->SetActrPowerSupplyIDPtr(m_pComboPowerSupply->GetCBCurSelIDPtr());
    record->SetActrInputSignalIDPtr(m_pComboInputSignal->GetCBCurSelIDPtr());
    record->SetFailSafe(GetFailSafe());
}

void CDlgBatchSelBase::WriteActuatorInputs(SCtrlViewInputs* inputs) const
{
    inputs->iCtrlType = GetCtrlType();
    inputs->PowerSupplyIDPtr = m_pComboPowerSupply->GetCBCurSelIDPtr();
    inputs->InputSignalIDPtr = m_pComboInputSignal->GetCBCurSelIDPtr();
    // The view reads 3 as any fail safe; no fail safe chosen is no wish.
    const int failSafe = GetFailSafe();
    // The dialog's -1 is turned into the view's code: -1 becomes 3, while 0, 1 and 2 pass
    // unchanged.
    inputs->iFailSafe = failSafe < 0 ? kActHighestFailSafe : failSafe;
    inputs->PipeSeriesIDPtr = GetPipeSeriesIDPtr();
}

// ---- The valve and actuator columns ---------------------------------------------------------

void CDlgBatchSelBase::GroupValveActuatorColumns(const SValveActuatorColumns& columns)
{
    // Both ends of the range are included, and firstActuator splits it: ids below it go under the
    // valve title, it and those above under the actuator title. Only the header definition makes
    // this split; the data definition has the same group throughout.
    for (qint32 id = columns.first; id <= columns.last; ++id) {
        BatchSelColumn& column = m_pBatchSelData->m_mapColumns[id];
        column.m_HeaderDef.m_iGroupRow = kActTitleRow;
        column.m_HeaderDef.m_iGroupId = id >= columns.firstActuator ? kActActuatorGroup : kActValveGroup;
        column.m_HeaderDef.m_bRightBorder = true;
        column.m_HeaderDef.m_crRightBorder = kActBorder;
        column.m_DataDef.m_iGroupRow = kActTitleRow;
        column.m_DataDef.m_iGroupId = kActValveGroup;
    }
    // Fixed columns are left out of the column menu by ListValveActuatorColumns, so the first
    // actuator column cannot be switched there.
    m_pBatchSelData->m_mapColumns[columns.firstActuator].m_bFixed = true;
    // These two columns show icons and have no header text; the column menu loads a name for them
    // from the text ids in columns instead.
    for (qint32 id : {columns.characteristic, columns.pushPull})
        m_pBatchSelData->m_mapColumns[id].m_strHeader.clear();
}

void CDlgBatchSelBase::AddValveActuatorTitles(const SValveActuatorColumns& columns)
{
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    // One definition serves both titles, which differ only in group and text. It places them under
    // the output group of row 0.
    CColumnDef title(CK_TEXT, -1, kActOutputTitleRow, kActOutputGroup, false, true, true, false, false, false, false,
                     false, false);
    title.m_bRightBorder = true;
    title.m_crRightBorder = kActBorder;
    const CFontDef font(QStringLiteral("Verdana"), 9, 1, 1, true, false, false, kActTitleBack, kActTitleText);
    const std::pair<qint32, int> groups[] = {{kActValveGroup, columns.valveTitle},
                                             {kActActuatorGroup, columns.actuatorTitle}};
    for (auto [group, text] : groups) {
        data.AddGroupTitle(kActTitleRow, group, title, AppServices().LoadLocalizedString(text), k);
        data.SetGroupTitleFont(kActTitleRow, group, font, k);
    }
    data.SetTitleRowHeight(kActTitleRow, kActTitleRowHeight, k);
}

void CDlgBatchSelBase::ListValveActuatorColumns(CDlgBatchSelectionOutput::ColumnMenuList* list,
                                                const SValveActuatorColumns& columns,
                                                const std::function<bool(qint32)>& enabled)
{
    if (!list)
        return;
    // Emptied before the visibility test, so that a hidden dialog yields no entries rather than
    // those of an earlier call.
    list->clear();
    if (!isVisible() || !m_pBatchSelData)
        return;
    qint32 key = 0;
    auto add = [&](qint32 id, const QString& text, bool shown, bool on, bool separator) {
        CDlgBatchSelectionOutput::_sColumnMenuEntry entry;
        entry.iColumnId = id;
        entry.strText = text;
        entry.bShown = shown;
        entry.bEnabled = on;
        entry.bSeparator = separator;
        (*list)[key++] = entry;
    };
    for (qint32 id = columns.first; id <= columns.last; ++id) {
        // Each block opens with a heading and a separator, both with id -1. With columns 10 to 13
        // and the actuators from 12, keys 0 and 1 open the valves, 2 and 3 are columns 10 and 11,
        // 4 and 5 open the actuators, and 6 is column 13, as 12 is fixed. The headings must come
        // before the fixed test, or the second would be lost with its column.
        if (id == columns.first || id == columns.firstActuator) {
            const int title = id == columns.first ? columns.valveOutput : columns.actuatorOutput;
            add(-1, AppServices().LoadLocalizedString(title), false, false, false);
            add(-1, QString(), false, false, true);
        }
        const auto it = m_pBatchSelData->m_mapColumns.find(id);
        if (it == m_pBatchSelData->m_mapColumns.end() || it->second.m_bFixed)
            continue;
        const BatchSelColumn& column = it->second;
        QString text = column.m_strHeader;
        if (id == columns.characteristic)
            text = AppServices().LoadLocalizedString(columns.characteristicText);
        else if (id == columns.pushPull)
            text = AppServices().LoadLocalizedString(columns.pushPullText);
        // Without an enabled function every column listed can be switched.
        add(id, text, column.m_bShown, !enabled || enabled(id), false);
    }
}

void CDlgBatchSelBase::WriteActuatorColumn(CMessageBase* message, const BatchSelRow& row,
                                           const CDB_ControlValve& valve, qint32 columnId, qint32 firstActuator)
{
    using A = EActuatorCell;
    // The order is that of the actuator columns and must match the run built in CvResultColumns.
    // With the first one at id 30, id 32 is index 2 and shows the time, while id 38 is index 8 and
    // writes nothing.
    static constexpr A kCells[] = {A::Name,        A::CloseOffDp,  A::Time,         A::IP,
                                   A::PowerSupply, A::InputSignal, A::OutputSignal, A::FailSafe};
    const qint32 at = columnId - firstActuator;
    if (at >= 0 && at < qint32(std::size(kCells)))
        WriteElectroActuatorCell(message, row, valve, columnId, kCells[at]);
}

bool CDlgBatchSelBase::ApplyChosenValveAndActuator(CRViewSSelCtrl* view,
                                                   const std::function<CDS_SSel*(BatchSelRow&)>& create,
                                                   const std::function<bool(const CSelectedBase*)>& accept)
{
    BatchSelRow* row = m_pBatchSelData ? m_pBatchSelData->m_pCurrentRow : nullptr;
    if (!view || !row)
        return false;
    // The new actuator has to be in the row before ApplyChosenProduct runs, since the create
    // function gets the row and the result cells are written from it. The former one is kept to
    // undo this if the product is not applied.
    CDB_Actuator* before = row->m_pActuator;
    row->m_pActuator = view->GetSelectedActuator();
    const bool applied = ApplyChosenProduct(view, view->GetSelectedCv(), create, accept);
    if (!applied)
        row->m_pActuator = before;
    return applied;
}

// ---- The shared result columns -------------------------------------------------------------

std::vector<CDlgBatchSelBase::SResultColumn> CDlgBatchSelBase::CvResultColumns(const SCvResultRuns& runs,
                                                                               std::initializer_list<SResultColumn> own)
{
    // Start ids of three runs of neighbouring columns: b to b + 10 for the valve, t to t + 3 for
    // temperature and pipe, a to a + 7 for the actuator. The offsets are also used by
    // WriteCvValveCell and WriteActuatorColumn, so a column moved here must be moved there too.
    const qint32 b = runs.bodyMaterial, t = runs.tempRange, a = runs.actName;
    std::vector<SResultColumn> columns = {
        {runs.name, 22783, CK_TEXT, -1, 0, {0, -1, -1}, 15},
        {b, 22784, CK_TEXT, -1, 0, {0, -1, -1}, 12},
        {b + 1, 22785, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {b + 2, 22786, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {b + 3, 23973, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {b + 4, 22788, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {b + 5, 22887, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {b + 6, 22873, CK_NUMBER, -1, 22874, {0, -1, -1}, 10},
        {b + 7, 22806, CK_NUMBER, -1, 0, {PHYS_DIAMETER, -1, -1}, 10},
        {b + 8, 0, CK_BITMAP, -1, 0, {0, -1, -1}, 2},
        {b + 9, 0, CK_BITMAP, -1, 0, {0, -1, -1}, 2},
        {b + 10, 22998, CK_NUMBER, -1, 23022, {0, 2, 2}, 10},
        {t, 23397, CK_TEXT, PHYS_TEMP, 0, {0, -1, -1}, 10},
        {t + 1, 23974, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {t + 2, 23975, CK_NUMBER, PHYS_LINDP, 0, {PHYS_LINDP, -1, -1}, 10},
        {t + 3, 23976, CK_NUMBER, PHYS_VELOCITY, 0, {PHYS_VELOCITY, -1, -1}, 10},
        {a, 22793, CK_TEXT, -1, 0, {0, -1, -1}, 15},
        {a + 1, 22807, CK_NUMBER, PHYS_DIFFPRESS, 0, {PHYS_DIFFPRESS, -1, -1}, 10},
        {a + 2, 22871, CK_TEXT, PHYS_TIME, 0, {0, -1, -1}, 10},
        {a + 3, 22798, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {a + 4, 22800, CK_TEXT, -1, 0, {0, -1, -1}, 15},
        {a + 5, 22801, CK_TEXT, -1, 0, {0, -1, -1}, 15},
        {a + 6, 22802, CK_TEXT, -1, 0, {0, -1, -1}, 10},
        {a + 7, 23665, CK_TEXT, -1, 0, {0, -1, -1}, 10},
    };
    columns.insert(columns.end(), own.begin(), own.end());
    // The kind's own columns are appended and then sorted into place by id, so they may lie
    // between the shared runs. If two share an id, the stable sort keeps the shared one first.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const SResultColumn& x, const SResultColumn& y) { return x.id < y.id; });
    return columns;
}

// Returns true when the column is one of the shared valve columns, even if the helper found
// nothing to show. False, as for b + 10 or the actuator run, leaves the column to the caller.
bool CDlgBatchSelBase::WriteCvValveCell(CMessageBase* message, const BatchSelRow& row, const CDB_ControlValve& valve,
                                        qint32 columnId, const SCvResultRuns& runs)
{
    const qint32 b = runs.bodyMaterial, t = runs.tempRange;
    if (columnId == runs.name) {
        message->SetText(columnId, valve.GetName(), true);
    } else if (columnId >= b && columnId <= b + 5) {
        // Only the column's own text: the PN alone is a walk over the PN table.
        const auto text = [&valve, index = columnId - b] {
            switch (index) {
            case 0: return valve.GetBodyMaterial();
            case 1: return valve.GetConnect();
            case 2: return valve.GetVersion();
            case 3: return valve.GetSize();
            case 4: return valve.GetPN();
            default: return valve.GetRangeabilityStr();
            }
        };
        message->SetText(columnId, PassProductText(valve, columnId, text), true);
    } else if (columnId == b + 6) {
        const CColumnDef& def = m_pBatchSelData->m_mapColumns[columnId].m_DataDef;
        // The rate is stored as a fraction and shown times 100: 0.0005 is written as 0.05.
        message->SetNumber(columnId, valve.GetLeakageRate() * 100.0, def.m_iPhysType, def.m_iDigits, def.m_iDecimals,
                           true);
    } else if (columnId >= b + 7 && columnId <= b + 9) {
        const ECvCell cells[] = {ECvCell::Stroke, ECvCell::Characteristic, ECvCell::PushPull};
        // Columns b + 7 to b + 9 map to indexes 0 to 2, so b + 8 shows the characteristic.
        WriteControlValveCell(message, columnId, valve, cells[columnId - b - 7]);
    } else if (columnId == t) {
        WriteTempRangeCell(message, columnId, valve, *GetProjectFluid());
    } else if (columnId > t && columnId <= t + 3) {
        WritePipeCell(message, row, valve, columnId, {t + 1, t + 2, t + 3});
    } else {
        return false;
    }
    return true;
}
