/*
 * Relates flow, setting and differential pressure for one catalogue valve, working on the record
 * behind Data(). The lists cascade: the type narrows the families, both narrow the valves, and the
 * chosen valve enters the record before anything is calculated. Compute derives the quantity whose
 * radio button is checked and writes back the Kv, which becomes the target when the valves are
 * next refilled. In the record -1 stands for an unknown value. m_bUpdating is held while code
 * writes to the edits, so that their change signals are not taken for typing.
 */
#include "dialogs/tools/dlghydrocalcvalve.h"

#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/numedit.h"
#include "ui/xgroupbox.h"

#include <QGridLayout>
#include <QLabel>

#include <climits>

namespace {
// The order must match the rows built in the constructor: the click handlers and CheckedRadioId
// pair entry i with GetRadio(i).
constexpr CDlgHydroCalcBase::SChoice kRedDiskChoices[3] = {
    {CDlgHydroCalcRedDisk::IDC_RADIO_FLOW, 1170, 1038, CDlgHydroCalcRedDisk::IDC_EDIT_SETTING},
    {CDlgHydroCalcRedDisk::IDC_RADIO_SETTING, 1184, CDlgHydroCalcRedDisk::IDC_EDIT_SETTING, 1038},
    {CDlgHydroCalcRedDisk::IDC_RADIO_DP, 1172, 1039, 1038}};
// The catalogue's lists for every use and every size.
constexpr int kValvePageContext = 0;

// Null when nothing is selected or the selected object is of another class; OnValveChange relies
// on that to ignore the selection.
CDB_KelProduct* RedDiskProduct(const IDPTR& ref) { return dynamic_cast<CDB_KelProduct*>(ref.MP); }
} // namespace

CDlgHydroCalcRedDisk::CDlgHydroCalcRedDisk(CDlgHydroCalc* host)
    : CDlgHydroCalcBase(2034, host), m_pSetting(new CMyEdit(this)), m_pType(new CExtComboBox(this)),
      m_pFamily(new CExtComboBox(this)), m_pValve(new CExtComboBox(this))
{
    m_pFlow = new CMyEdit(this);
    SetDlgCtrlID(m_pFlow, IDC_EDIT_FLOW);
    m_pDp = new CMyEdit(this);
    SetDlgCtrlID(m_pDp, IDC_EDIT_DP);
    SetDlgCtrlID(m_pSetting, IDC_EDIT_SETTING);
    AddRow(0, IDC_RADIO_FLOW, 1170, 1369, 23515, m_pFlow, 1594, PHYS_FLOW);
    AddRow(1, IDC_RADIO_SETTING, 1184, IDC_STATIC_SETTING, 23516, m_pSetting, 0, PHYS_NODIM);
    AddRow(2, IDC_RADIO_DP, 1172, IDC_STATIC_DP, 23517, m_pDp, 1046, PHYS_DIFFPRESS);
    // The Kv signal's label takes the setting label's place.
    auto* grid = static_cast<QGridLayout*>(layout());
    // This label shares grid row 1 with the setting's label and edit. It starts hidden, and
    // OnValveChange shows either it or the setting controls, so the two do not overlap.
    auto* kvSignal = new QLabel(this);
    SetDlgCtrlID(kvSignal, IDC_STATIC_KVSIGNAL);
    grid->addWidget(kvSignal, 1, 1, 1, 4);
    kvSignal->hide();

    auto* group = new CXGroupBox(this, 1030);
    auto* inner = new QGridLayout(group);
    inner->setContentsMargins(10, 22, 10, 8);
    const std::tuple<int, int, CExtComboBox*, int> rows[] = {
        {1189, 23524, m_pType, IDC_COMBO_TYPE}, {1188, 23518, m_pFamily, IDC_COMBO_FAMILY}, {1360, 23519, m_pValve, IDC_COMBO_VALVE}};
    int r = 0;
    for (const auto& [labelId, textId, combo, comboId] : rows) {
        auto* label = new QLabel(AppServices().LoadLocalizedString(textId), group);
        SetDlgCtrlID(label, labelId);
        SetDlgCtrlID(combo, comboId);
        // The combos were created as children of the page; from here the group box is their
        // parent, and its layout places them.
        combo->setParent(group);
        inner->addWidget(label, r, 0);
        inner->addWidget(combo, r, 1);
        ++r;
    }
    inner->setColumnStretch(1, 1);
    group->SetText(23556, false);
    grid->addWidget(group, 4, 0, 1, 5);
    grid->setRowStretch(3, 0);
    grid->setRowStretch(5, 1);

    ConnectEdits();
    for (int i = 0; i < 3; ++i)
        connect(GetRadio(i), &QRadioButton::clicked, this, [this, id = kRedDiskChoices[i].radioId] { OnSelectComputed(id); });
    // textChanged also fires when code calls setText, so OnChangeSetting has to tell typing from
    // its own updates. The combos' activated signal fires only for a choice made by the user.
    connect(m_pSetting, &QLineEdit::textChanged, this, [this] { OnChangeSetting(); });
    connect(m_pType, &QComboBox::activated, this, [this] { OnTypeChange(); });
    connect(m_pFamily, &QComboBox::activated, this, [this] { OnFamilyChange(); });
    connect(m_pValve, &QComboBox::activated, this, [this] { OnValveChange(); });
}

CExtComboBox* CDlgHydroCalcRedDisk::GetCombo(int id) const
{
    for (CExtComboBox* c : {m_pType, m_pFamily, m_pValve})
        if (GetDlgCtrlID(c) == id)
            return c;
    return nullptr;
}

// The search is recursive, so it also finds the labels inside the group box. An id that no label
// carries gives null.
QLabel* CDlgHydroCalcRedDisk::GetLabel(int id) const
{
    for (QLabel* l : findChildren<QLabel*>())
        if (GetDlgCtrlID(l) == id)
            return l;
    return nullptr;
}

// The order matters: the family list is queried with the selected type, and the valve list with
// both selections. The first OnValveChange puts a valve into the record, and the matching
// afterwards may replace it.
bool CDlgHydroCalcRedDisk::OnInitDialog()
{
    CDlgHydroCalcBase::OnInitDialog();
    FillTypeCombo();
    FillFamilyCombo();
    // Taken before OnValveChange, because Compute overwrites the record's Kv with that of the
    // first valve in the list, and the Kv to match would be lost.
    m_dTargetKv = Data().dKv;
    FillValveCombo();
    m_bListFill = true;
    OnValveChange();
    m_bListFill = false;
    SelectValveMatchingKv();
    return true;
}

// Reads the valve in the record, not the combo's selection, so OnValveChange must store the new
// valve before it asks for the characteristic.
CDB_ValveCharacteristic* CDlgHydroCalcRedDisk::Characteristic() const
{
    return Data().pValve ? Data().pValve->GetValveCharacteristic() : nullptr;
}

// False both without a valve and for a characteristic that has no curves. Compute and
// OnChangeSetting do nothing in that case.
bool CDlgHydroCalcRedDisk::HasCurves() const
{
    const CDB_ValveCharacteristic* c = Characteristic();
    return c && c->GetNumberOfCurves() > 0;
}

bool CDlgHydroCalcRedDisk::IsKvSignalValve() const { return Data().pValve && Data().pValve->IsKvSignal(); }

// The characteristic decides the decimals, so the same number may read differently from valve to
// valve. Without a characteristic no decimals are asked for.
QString CDlgHydroCalcRedDisk::SettingText(double setting) const
{
    const CDB_ValveCharacteristic* c = Characteristic();
    return c ? FormatDouble(setting, 2, c->GetSettingDecimals(), c->IsDiscrete()) : FormatDouble(setting, 2, 0, true);
}

int CDlgHydroCalcRedDisk::CheckedRadioId() const
{
    for (int i = 0; i < 3; ++i)
        if (GetRadio(i)->isChecked())
            return kRedDiskChoices[i].radioId;
    return 0;
}

void CDlgHydroCalcRedDisk::FillTypeCombo()
{
    CSortedList list;
    if (const CKelDatabase* db = GetpKELDB())
        db->GetBvTypeList(&list, kValvePageContext, 0, INT_MAX, false, false, false);
    // Measuring valves have no setting to compute.
    CSortedList kept;
    // Entries without data are kept, as there is no ID to compare; only those whose ID is the
    // measuring valve type are left out.
    list.ForEach([&kept](const QString& text, double key, void* data) {
        if (!data || static_cast<CData*>(data)->GetID() != QStringLiteral("RVTYPE_MV"))
            kept.Add(text, key, data);
    });
    m_pType->FillInCombo(kept, QString());
}

void CDlgHydroCalcRedDisk::FillFamilyCombo()
{
    CSortedList list;
    if (const CKelDatabase* db = GetpKELDB())
        db->GetBvFamilyList(&list, m_pType->GetCBCurSelIDPtr().ID, kValvePageContext, 0, INT_MAX, false);
    m_pFamily->FillInCombo(list, QString());
}

// Without a database the combo is still refilled, with an empty list, so no entries of an earlier
// type or family remain.
void CDlgHydroCalcRedDisk::FillValveCombo()
{
    CSortedList valves;
    CSortedList offered;
    if (const CKelDatabase* db = GetpKELDB()) {
        CSortedList all;
        db->GetBvList(&all, m_pType->GetCBCurSelIDPtr().ID, m_pFamily->GetCBCurSelIDPtr().ID, QString(), QString(),
                      QString(), kValvePageContext, 0, INT_MAX, 0, false);
        // One valve per characteristic, the one closest to the valve added before it.
        CDB_Product* last = nullptr;
        all.ForEach([&](const QString&, double, void* data) {
            auto* p = dynamic_cast<CDB_KelProduct*>(static_cast<CData*>(data));
            // A product must pass the comparison with the valves already offered and also have a
            // characteristic, since OnValveChange ignores a valve without one.
            if (!p || !db->CheckBestProductInList(&offered, p, last, true) || !p->GetValveCharacteristic())
                return;
            offered.Add(p->GetName(), p->GetSortKey(), p);
            // Moves on only when a valve is added, so a rejected product does not become the
            // reference for the next comparison.
            last = p;
        });
    }
    m_pValve->FillInCombo(offered, QString());
}

void CDlgHydroCalcRedDisk::RefillValves(bool withFamilies)
{
    if (withFamilies)
        FillFamilyCombo();
    // As at start-up, the Kv of the outgoing valve is saved before the new list's first valve is
    // calculated and overwrites it.
    m_dTargetKv = Data().dKv;
    FillValveCombo();
    // While this flag is set, OnValveChange treats the valve as picked by the refill: for a Kv
    // signal valve it remembers the checked quantity and switches away from the setting.
    m_bListFill = true;
    OnValveChange();
    m_bListFill = false;
    SelectValveMatchingKv();
}

void CDlgHydroCalcRedDisk::OnTypeChange() { RefillValves(true); }

void CDlgHydroCalcRedDisk::OnFamilyChange() { RefillValves(false); }

void CDlgHydroCalcRedDisk::OnValveChange()
{
    CDB_KelProduct* valve = RedDiskProduct(m_pValve->GetCBCurSelIDPtr());
    // Leaves the record and the controls as they were, so the previous valve stays in force when
    // the list is empty.
    if (!valve || !valve->GetValveCharacteristic())
        return;
    // The previous state is kept and put back at the end instead of false, so a call made while an
    // update is already running does not end that update early.
    const bool updating = std::exchange(m_bUpdating, true);
    SHydroCalcData& d = Data();
    d.pValve = valve;
    const CAppServices& app = AppServices();
    QLabel* settingLabel = GetLabel(IDC_STATIC_SETTING);
    QLabel* kvLabel = GetLabel(IDC_STATIC_KVSIGNAL);
    if (!valve->IsKvSignal()) {
        const CDB_ValveCharacteristic* c = Characteristic();
        QString label = app.LoadLocalizedString(23516);
        // A maximum of -1 means that there is none: the label then gets no addition and the
        // setting is not limited.
        const double max = c->GetMaxSetting();
        if (max != -1)
            label += QStringLiteral(" (") + app.LoadLocalizedString(23520) + u' ' + SettingText(max) + u')';
        settingLabel->setText(label);
        settingLabel->show();
        // A setting carried over from another valve is cut to the new range: 8 on a valve that
        // ends at 4 becomes 4. An unknown setting, -1, passes unchanged and leaves the edit empty.
        if (max != -1 && d.dSetting > max)
            d.dSetting = max;
        m_pSetting->setText(d.dSetting >= 0 ? SettingText(d.dSetting) : QString());
        m_pSetting->show();
        GetRadio(1)->show();
        kvLabel->hide();
        // Brings back the quantity that was being computed before a refill landed on a Kv signal
        // valve. The value is used once and then cleared.
        if (m_iSavedChoice != -1) {
            OnSelectComputed(m_iSavedChoice);
            m_iSavedChoice = -1;
        }
    } else {
        const bool cv = CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
        kvLabel->setText(app.LoadLocalizedString(cv ? 23522 : 23521) + u' ' +
                         FormatPhysValue(PHYS_VALVCOEFF, valve->GetKvSignal(), false, 6, 6, true));
        kvLabel->show();
        m_pSetting->setEnabled(false);
        m_pSetting->hide();
        settingLabel->setText(app.LoadLocalizedString(23516));
        settingLabel->hide();
        GetRadio(1)->hide();
        // The setting cannot be the computed quantity here, because its radio button is hidden. A
        // checked Dp stays, and every other choice becomes flow.
        if (m_bListFill) {
            m_iSavedChoice = CheckedRadioId();
            OnSelectComputed(m_iSavedChoice == IDC_RADIO_DP ? IDC_RADIO_DP : IDC_RADIO_FLOW);
        }
    }
    ComputeCurrentPage();
    m_bUpdating = updating;
}

void CDlgHydroCalcRedDisk::SelectValveMatchingKv()
{
    if (m_dTargetKv == -1 || m_pValve->count() == 0)
        return;
    const double setting = Data().dSetting;
    int best = -1;
    double bestKv = 0;
    bool bestReaches = false;
    for (int i = 0; i < m_pValve->count(); ++i) {
        const auto* p = dynamic_cast<const CDB_KelProduct*>(static_cast<CData*>(m_pValve->itemData(i).value<void*>()));
        if (!p)
            continue;
        const CDB_ValveCharacteristic* c = p->GetValveCharacteristic();
        // With a known setting, the Kv is read from the valve's curve at that setting. Kv signal
        // valves, and all valves while the setting is unknown, are compared by their signal
        // instead.
        const double kv = !p->IsKvSignal() && c && setting != -1 ? c->GetKv(setting, 0) : p->GetKvSignal();
        if (kv == -1)
            continue;
        // With a target of 5 and Kv values 3, 4, 7 and 6 in list order, 4 replaces 3 as the larger
        // one below, 7 replaces 4 because it reaches the target, and 6 replaces 7 as the smaller
        // one that does. Equal values do not replace, so the earlier entry stays.
        const bool reaches = kv >= m_dTargetKv;
        // The smallest Kv reaching the target beats any below it; below, the largest.
        const bool better = best < 0 || (reaches && (!bestReaches || kv < bestKv)) ||
                            (!reaches && !bestReaches && kv > bestKv);
        if (better) {
            best = i;
            bestKv = kv;
            bestReaches = reaches;
        }
    }
    if (best < 0)
        return;
    // Setting the index from code does not emit activated, so the change has to be handled by an
    // explicit call.
    m_pValve->setCurrentIndex(best);
    OnValveChange();
}

void CDlgHydroCalcRedDisk::OnSelectComputed(int radioId) { ApplyChoice(kRedDiskChoices, 2, radioId); }

void CDlgHydroCalcRedDisk::OnChangeSetting()
{
    // Only typing in the focused edit counts; text written by Compute, Refresh or OnValveChange
    // already comes from the record.
    if (m_bUpdating || !m_pSetting->hasFocus() || !HasCurves())
        return;
    SHydroCalcData& d = Data();
    const double max = Characteristic()->GetMaxSetting();
    double v = 0;
    // A refused entry is replaced in place and the computation goes on with the replacement.
    auto replace = [&](int textId, double value) {
        AppServices().MessageBoxById(textId, MB_OK | MB_ICONWARNING);
        d.dSetting = value;
        // setText emits textChanged, which would enter this method again while the edit has the
        // focus; the flag stops that.
        const bool updating = std::exchange(m_bUpdating, true);
        m_pSetting->setText(SettingText(value));
        m_pSetting->selectAll();
        m_bUpdating = updating;
        m_pSetting->setFocus();
    };
    switch (ReadDoubleWnd(m_pSetting, v)) {
    case PARSE_EMPTY:
        d.dSetting = -1;
        break;
    case PARSE_VALID:
        // The limit applies only to a positive maximum, so -1 accepts any size. With a maximum of
        // 4, typing 5 brings the warning, and 4 is both stored and shown.
        if (max > 0 && v > max)
            replace(kIdsAboveMax, max);
        else if (v < 0)
            replace(kIdsNegative, 0);
        else
            d.dSetting = v;
        break;
    default:
        replace(kIdsInvalid, 0);
        break;
    }
    ComputeCurrentPage();
}

// Each case starts from -1 and stores the result even when the calculation fails, so the record
// does not keep an outdated value beside new inputs.
void CDlgHydroCalcRedDisk::Compute()
{
    SHydroCalcData& d = Data();
    CDB_KelProduct* valve = d.pValve;
    const CDB_ValveCharacteristic* c = Characteristic();
    if (!valve || !HasCurves() || !d.pWC)
        return;
    const double rho = d.pWC->GetDens();
    const double nu = d.pWC->GetKinVisc();
    const bool kvSignal = valve->IsKvSignal();
    const double signal = valve->GetKvSignal();
    const bool updating = std::exchange(m_bUpdating, true);
    switch (CheckedRadioId()) {
    case IDC_RADIO_FLOW: {
        double q = -1;
        // A setting of 0 or an unknown one does not go through the curves; it takes the branch
        // below, which works with the Kv signal.
        if (!kvSignal && d.dSetting > 0) {
            if (d.dDp >= 0) {
                d.dSetting = std::max(0.0, std::min(d.dSetting, c->GetMaxSetting()));
                if (!c->GetFlow(&q, d.dDp, d.dSetting, rho, nu, 0))
                    q = -1;
            }
        } else if (d.dDp >= 0 && signal >= 0) {
            // Without a setting a valve without Kv signal has the signal 0: the flow is 0.
            q = CalcQFromKvDp(signal, d.dDp, rho);
        }
        d.dFlow = q;
        m_pFlow->setText(ShowText(PHYS_FLOW, q));
        break;
    }
    case IDC_RADIO_SETTING: {
        double s = -1;
        QString dpLabel = AppServices().LoadLocalizedString(23517);
        // Dp must be above 0, while a flow of 0 is allowed. With either input missing the setting
        // becomes unknown and its edit is emptied.
        if (d.dDp > 0 && d.dFlow >= 0) {
            const int mode = c->GetMultiTurn() != 1 ? 1 : 0;
            if (c->GetSettingFromQDp(d.dFlow, d.dDp, &s, rho, nu, mode)) {
                m_pSetting->setText(SettingText(s));
            } else {
                s = -1;
                // No setting gives this flow at this Dp. The Dp of the fully open valve is added
                // to the Dp label for orientation, unless it is unknown too.
                const double full = c->GetDpFullyOpen(d.dFlow, rho, nu, 0);
                if (full != -1)
                    dpLabel += QStringLiteral(" (") + AppServices().LoadLocalizedString(23523) + u' ' +
                               FormatPhysValue(PHYS_DIFFPRESS, full, true) + u')';
                // Shows dashes around the user's decimal separator, such as "-.-", to set an
                // impossible result apart from missing input, which leaves the edit empty.
                m_pSetting->setText(u'-' + QString(GetUserDecimalSeparator()) + u'-');
            }
        } else {
            m_pSetting->clear();
        }
        // Written on every pass, so that the addition from an earlier failed calculation
        // disappears once a setting is found.
        GetLabel(IDC_STATIC_DP)->setText(dpLabel);
        d.dSetting = s;
        break;
    }
    case IDC_RADIO_DP: {
        double dp = -1;
        if (!kvSignal) {
            if (!c->GetDp(d.dFlow, &dp, d.dSetting, rho, nu, 0))
                dp = -1;
        } else if (signal > 0) {
            // Requires a signal above 0, because Dp grows with the inverse square of Kv and has no
            // value at 0.
            dp = CalcDpFromQKv(d.dFlow, signal, rho);
        }
        d.dDp = dp;
        m_pDp->setText(ShowText(PHYS_DIFFPRESS, dp));
        break;
    }
    default:
        break;
    }
    // Runs for all three choices, after the setting has its final value. A result of -1 leaves the
    // shared Kv as it was.
    const double kv = !kvSignal && d.dSetting != -1 ? c->GetKv(d.dSetting, 0) : signal;
    if (kv != -1)
        d.dKv = kv;
    m_bUpdating = updating;
}

// Takes over the values of the page shown before and decides what to compute here from what was
// computed there. The inputs that page left are kept where possible, and the setting is derived
// from them.
void CDlgHydroCalcRedDisk::Refresh()
{
    SHydroCalcData& d = Data();
    m_bUpdating = true;
    Show(m_pFlow, PHYS_FLOW, d.dFlow);
    Show(m_pDp, PHYS_DIFFPRESS, d.dDp);
    if (d.dSetting < 0)
        m_pSetting->clear();
    else
        m_pSetting->setText(IsKvSignalValve() ? FormatDouble(d.dSetting, 6, 6, false) : SettingText(d.dSetting));
    // Makes the setting the unknown: the old one is dropped first, so it cannot pass for an input.
    const auto clearSetting = [&] {
        d.dSetting = -1;
        m_pSetting->clear();
        OnSelectComputed(IDC_RADIO_SETTING);
    };
    const int p = d.previousPage;
    const bool signal = IsKvSignalValve();
    // Without a valve nothing is computed and the choice stays.
    if (d.pValve && (p == 0 || p == 1)) {
        const int choice = d.choice[size_t(p)];
        // A Kv signal valve has no setting to derive, so only Dp or flow is possible; Dp is taken
        // only when page 0 was computing it.
        if (signal) {
            OnSelectComputed(p == 0 && choice == 2 ? IDC_RADIO_DP : IDC_RADIO_FLOW);
        } else if (choice == 1) {
            clearSetting();
        } else if (choice == 0) {
            // A flow above 0 is a usable result of the other page, so it becomes an input and the
            // setting is computed. Otherwise flow stays the unknown. Dp is treated the same way
            // below for page 0.
            if (d.dFlow > 0)
                clearSetting();
            else
                OnSelectComputed(IDC_RADIO_FLOW);
        } else if (choice == 2 && p == 0) {
            if (d.dDp > 0)
                clearSetting();
            else
                OnSelectComputed(IDC_RADIO_DP);
        } else if (choice == 2) {
            // Coming from page 1, Dp is discarded instead of reused, so the setting stays empty
            // until a Dp is entered.
            d.dDp = -1;
            m_pDp->clear();
            OnSelectComputed(IDC_RADIO_SETTING);
        } else {
            OnSelectComputed(IDC_RADIO_FLOW);
        }
    }
    ComputeCurrentPage();
    // Set only after the choice above has been made, since that choice depends on the page that
    // came before.
    d.previousPage = 2;
    m_bUpdating = false;
}
