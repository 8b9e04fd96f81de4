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
#include "selection/batchselect.h"
#include "selection/keldatabase.h"
#include "selection/selectedproducts.h"
#include "ui/extcombobox.h"

#include <algorithm>
#include <cstdint>

using namespace DlgOutputHelper;

namespace {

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
constexpr int kActHighestFailSafe = 3;

} // namespace

QString CDlgBatchSelBase::SelectedComboID(const CExtComboBox* combo)
{
    return combo && combo->currentIndex() >= 0 ? combo->GetCBCurSelIDPtr().ID : QString();
}

int CDlgBatchSelBase::SelectedFailSafe(const QComboBox* failSafes)
{
    if (!failSafes || failSafes->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int code = failSafes->currentData().toInt(&ok);
    return ok && code >= 0 && code <= kActHighestFailSafe ? code : -1;
}

void CDlgBatchSelBase::WriteControlValveCell(CMessageBase* message, qint32 columnId, const CDB_ControlValve& valve,
                                             ECvCell what)
{
    if (!message || !m_pBatchSelData)
        return;
    const CDB_ControlProperties* props = valve.GetCtrlProp();
    switch (what) {
    case ECvCell::Stroke: {
        const CColumnDef& def = m_pBatchSelData->m_mapColumns[columnId].m_DataDef;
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
            const int code = props->GetValue(3);
            message->SetBitmap(columnId,
                               code == kActCharLinear            ? kIconLinear
                               : code == kActCharEqualPercentage ? kIconEqualPercentage
                                                                 : kIconUndefinedCharacteristic,
                               true);
        }
        break;
    case ECvCell::PushPull:
        if (props && props->GetValue(4) == kActPushToClose)
            message->SetBitmap(columnId, kIconPushToClose, true);
        else if (props && props->GetValue(4) == kActPullToClose)
            message->SetBitmap(columnId, kIconPullToClose, true);
        break;
    }
}

CCellBase* CDlgBatchSelBase::WriteSettingCell(CMessageBase* message, qint32 columnId,
                                              const CDB_ValveCharacteristic* characteristic, double setting,
                                              bool* belowMinimum)
{
    if (belowMinimum)
        *belowMinimum = false;
    if (!message || !m_pBatchSelData)
        return nullptr;
    const CColumnDef& def = m_pBatchSelData->m_mapColumns[columnId].m_DataDef;
    const bool known = characteristic && setting != -1.0;
    QString text = known ? characteristic->FormatSetting(setting, false) : QString();
    // "*" marks the full opening, which is never below the lowest recommended setting.
    const bool fullyOpen = text.contains(u'*');
    text.replace(u'*', u' ');
    if (belowMinimum)
        *belowMinimum = known && !fullyOpen && characteristic->GetMinRecSetting() > setting;
    return message->SetNumberText(columnId, text, def.m_iPhysType, def.m_iDigits, def.m_iDecimals, true);
}

void CDlgBatchSelBase::WriteElectroActuatorCell(CMessageBase* message, const BatchSelRow& row,
                                                const CDB_ControlValve& valve, qint32 columnId, EActuatorCell what)
{
    auto* actuator = dynamic_cast<CDB_ElectroActuator*>(row.m_pActuator);
    if (!message || !actuator || !m_pBatchSelData)
        return;
    const CColumnDef& def = m_pBatchSelData->m_mapColumns[columnId].m_DataDef;
    auto text = [&](const QString& t) { message->SetText(columnId, t, true); };
    switch (what) {
    case EActuatorCell::Name: text(actuator->GetName()); break;
    case EActuatorCell::CloseOffDp: {
        const CDB_CloseOffChar* closeOff = valve.GetCloseOffChar();
        const double closeOffDp = closeOff && closeOff->GetSecondInt() == kActCloseOffDpKind
                                      ? closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0))
                                      : -1.0;
        if (closeOffDp == -1.0) {
            message->SetNumberText(columnId, QStringLiteral("-"), def.m_iPhysType, def.m_iDigits, def.m_iDecimals,
                                   true);
            break;
        }
        CCellBase* cell = message->SetNumber(columnId, closeOffDp, def.m_iPhysType, def.m_iDigits, def.m_iDecimals,
                                             true);
        // The actuator cannot close the valve against the row's Dp.
        if (row.m_dDp != -1.0 && row.m_dDp > closeOffDp)
            MarkResultCell(cell, kResultErrorColour);
        break;
    }
    case EActuatorCell::Time: text(actuator->GetActuatingTimesStr(valve.GetStroke(), false)); break;
    case EActuatorCell::IP: text(actuator->GetIPxxFull()); break;
    case EActuatorCell::PowerSupply: text(actuator->GetPowerSupplyStr()); break;
    case EActuatorCell::InputSignal: text(actuator->GetSignalsStr(true)); break;
    case EActuatorCell::OutputSignal: text(actuator->GetSignalsStr(false)); break;
    case EActuatorCell::FailSafe: text(CDB_ElectroActuator::GetFailSafeStr(actuator->GetFailSafe(), false)); break;
    }
}

void CDlgBatchSelBase::FillPowerSupplyFrom(CExtComboBox* supplies, CSortedList& valves, QString& ID) const
{
    if (!supplies)
        return;
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvActPowerSupplyList(&list, &valves, false, kActContext);
    supplies->clear();
    supplies->FillInCombo(list, ID);
    if (const QString selected = SelectedComboID(supplies); !selected.isEmpty())
        ID = selected;
}

void CDlgBatchSelBase::FillInputSignalFrom(CExtComboBox* inputSignals, const CExtComboBox* supplies,
                                           CSortedList& valves, int ctrlType, QString& ID) const
{
    if (!inputSignals)
        return;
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
    for (bool more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        failSafes->addItem(text, int(reinterpret_cast<std::intptr_t>(data)));
    int at = 0;
    // A single entry is no choice: it is taken whatever was stored.
    if (failSafes->count() > 1 && code <= kActHighestFailSafe)
        at = std::max(0, failSafes->findData(code));
    failSafes->setCurrentIndex(failSafes->count() ? at : -1);
    failSafes->setEnabled(failSafes->count() > 1);
}

CDB_Actuator* CDlgBatchSelBase::BestActuatorFor(CBatchSelectBaseList& list, int result)
{
    using L = CBatchSelectBaseList;
    if (result & L::kNoProductMask)
        return nullptr;
    // The valve the row takes: the best one, or the only one of several reported.
    CSelectedBase* valve = nullptr;
    const bool held = !list.GetSelected().empty();
    if (result & L::eChosen)
        valve = list.GetBestProduct() ? list.GetBestProduct() : held ? list.GetSelected().begin()->second : nullptr;
    else if ((result & L::eNoChoice) && list.GetCount() == 1)
        valve = list.GetSelected().begin()->second;
    auto* product = valve ? dynamic_cast<CDB_ControlValve*>(valve->GetIDPtr().MP) : nullptr;
    return product ? list.GetBestActuator(product) : nullptr;
}
