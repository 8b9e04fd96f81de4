/*
 * Converts between the flow through a measurable valve and the output signal of a differential
 * pressure sensor, in either direction. The Dp links both sides: the valve's setting or fixed Kv
 * relates it to the flow, and the sensor's linear range relates it to the signal. The type, family
 * and valve combos are filled in that order, each from the selection before it, and a change of
 * valve, sensor, setting or input value runs the conversion again. m_iDirection tells which of
 * flow and signal is the input, and m_bGuard keeps the edit handlers from answering text the
 * dialog writes itself. In flow, Dp, signal, setting and Kv a value of -1 stands for unknown.
 */
#include "dialogs/tools/dlgferrano.h"

#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "catalogue/sortkey.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/textdb.h"
#include "core/units.h"
#include "dialogs/tools/toolfluid.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/numedit.h"
#include "ui/xgroupbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace {
// Every use, every size.
constexpr int kFerranoContext = 0;
const QColor kFerranoRed(255, 0, 0);

// Null when the entry is no CDB_KelProduct, so callers have to test the result.
CDB_KelProduct* FerranoProduct(const IDPTR& ref) { return dynamic_cast<CDB_KelProduct*>(ref.MP); }

// The products of a valve list on which a Dp can be measured.
template <class Fn>
void FerranoForEachMeasurable(CSortedList& list, Fn fn)
{
    // The list hands out void pointers, so each goes back to CData first; the dynamic_cast then
    // drops null entries and entries of other classes.
    list.ForEach([&fn](const QString&, double, void* data) {
        auto* p = dynamic_cast<CDB_KelProduct*>(static_cast<CData*>(data));
        if (p && p->GetMeasurableData() != 0)
            fn(p);
    });
}

// Without a product database the list stays as it was passed in, so the combos built from it end
// up empty.
void FerranoValveList(CSortedList& list, const QString& typeID, const QString& familyID)
{
    if (const CKelDatabase* db = GetpKELDB())
        db->GetBvList(&list, typeID, familyID, QString(), QString(), QString(), kFerranoContext, 0, INT_MAX, 0, false);
}

// A Dp of 0 is a real reading and is shown; a negative one means unknown or below the range and
// gives an empty text.
QString FerranoDpText(double dp) { return dp >= 0 ? FormatPhysValue(PHYS_DIFFPRESS, dp, false) : QString(); }
QString FerranoSignalText(double signal) { return FormatDouble(signal, 2, 2, false); }
} // namespace

// ---- Edits -----------------------------------------------------------------------------------

void CDlgFerrano::CMyEdit::mousePressEvent(QMouseEvent* e)
{
    // The base class goes first because it places the caret and drops the selection; selecting
    // afterwards lets the next key replace the whole value.
    QLineEdit::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        selectAll();
}

void CDlgFerrano::CMyExtEdit::mousePressEvent(QMouseEvent* e)
{
    // While inactive the edit swallows the mouse, so it takes no caret, selection or context menu.
    // This holds for the Dp edit, and for the flow edit while the signal is the input.
    if (!m_bActive)
        return;
    CExtEdit::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        selectAll();
}

void CDlgFerrano::CMyExtEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (m_bActive)
        CExtEdit::mouseDoubleClickEvent(e);
}

void CDlgFerrano::CMyExtEdit::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_bActive)
        CExtEdit::mouseReleaseEvent(e);
}

void CDlgFerrano::CMyExtEdit::contextMenuEvent(QContextMenuEvent* e)
{
    if (m_bActive)
        CExtEdit::contextMenuEvent(e);
}

// ---- Dialog ----------------------------------------------------------------------------------

CDlgFerrano::CDlgFerrano(QWidget* parent)
    : CDialogExt(kTemplate, parent), m_pValveGroup(new CXGroupBox(this, 1030)), m_pSensorGroup(new CXGroupBox(this, 1196)),
      m_pType(new CExtComboBox(m_pValveGroup)), m_pFamily(new CExtComboBox(m_pValveGroup)),
      m_pValveCombo(new CExtComboBox(m_pValveGroup)), m_pSetting(new CMyEdit(m_pValveGroup)),
      m_pKv(new QLineEdit(m_pValveGroup)), m_pSensorCombo(new QComboBox(m_pSensorGroup)),
      m_pFlow(new CMyExtEdit(m_pSensorGroup)), m_pDirection(new QPushButton(m_pSensorGroup)),
      m_pSignal(new CMyExtEdit(m_pSensorGroup)), m_pDp(new CMyExtEdit(m_pSensorGroup)),
      m_pDpMax(new QLineEdit(m_pSensorGroup)), m_pOk(new QPushButton(this))
{
    // The fluid may be null; the conversions then work with density and viscosity 0.
    m_pWC = SelectionFluid(GetProjectDatabase());
    // Labels get only an ID and no member, so OnInitDialog and the change handlers find them again
    // through GetDlgItem.
    auto label = [](QWidget* parent, int id) {
        auto* l = new QLabel(parent);
        SetDlgCtrlID(l, id);
        return l;
    };
    auto* valve = new QGridLayout(m_pValveGroup);
    valve->setContentsMargins(10, 22, 10, 8);
    const std::pair<int, QWidget*> valveRows[] = {{1189, m_pType}, {1188, m_pFamily}, {1360, m_pValveCombo},
                                                  {IDC_STATIC_SETTING, m_pSetting}, {IDC_STATIC_KV, m_pKv}};
    int row = 0;
    for (const auto& [labelId, control] : valveRows) {
        valve->addWidget(label(m_pValveGroup, labelId), row, 0);
        valve->addWidget(control, row++, 1);
    }
    valve->setColumnStretch(1, 1);
    auto* sensor = new QGridLayout(m_pSensorGroup);
    sensor->setContentsMargins(10, 22, 10, 8);
    const std::pair<int, QWidget*> sensorRows[] = {
        {1191, m_pSensorCombo}, {1369, m_pFlow}, {IDC_STATIC_SIGNAL, m_pSignal}, {1456, m_pDp}, {1457, m_pDpMax}};
    row = 0;
    for (const auto& [labelId, control] : sensorRows) {
        sensor->addWidget(label(m_pSensorGroup, labelId), row, 0);
        sensor->addWidget(control, row++, 1);
    }
    // The button spans rows 1 and 2 in the third column, beside the flow and signal edits whose
    // roles it swaps.
    sensor->addWidget(m_pDirection, 1, 2, 2, 1);
    sensor->setColumnStretch(1, 1);
    m_pDirection->setFixedSize(30, 30);
    m_pDirection->setIconSize(QSize(24, 24));
    m_pDirection->setAutoDefault(false);
    m_pOk->setAutoDefault(false);
    const std::pair<QWidget*, int> ids[] = {
        {m_pType, IDC_COMBO_TYPE},   {m_pFamily, IDC_COMBO_FAMILY},         {m_pValveCombo, IDC_COMBO_VALVE},
        {m_pSetting, IDC_EDIT_SETTING}, {m_pKv, IDC_EDIT_KV},               {m_pSensorCombo, IDC_COMBO_SENSOR},
        {m_pFlow, IDC_EDIT_FLOW},    {m_pDirection, IDC_BUTTON_DIRECTION},  {m_pSignal, IDC_EDIT_SIGNAL},
        {m_pDp, IDC_EDIT_DP},        {m_pDpMax, IDC_EDIT_DPMAX},            {m_pOk, 1}};
    for (const auto& [w, id] : ids)
        SetDlgCtrlID(w, id);
    // Kv, highest Dp and Dp are results in both directions; the user never types into them.
    m_pKv->setEnabled(false);
    m_pDpMax->setEnabled(false);
    m_pDp->setReadOnly(true);

    auto* groups = new QHBoxLayout;
    groups->addWidget(m_pValveGroup, 1);
    groups->addWidget(m_pSensorGroup, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    resize(720, 280);

    // The activated signal comes from user choices only, not from setCurrentIndex, so code that
    // fills or sets a combo has to call the handler itself.
    connect(m_pType, &QComboBox::activated, this, [this] { OnTypeChange(); });
    connect(m_pFamily, &QComboBox::activated, this, [this] { OnFamilyChange(); });
    connect(m_pValveCombo, &QComboBox::activated, this, [this] { OnValveChange(); });
    connect(m_pSensorCombo, &QComboBox::activated, this, [this] { OnSensorChange(); });
    // textChanged also fires for text set by code, which is why these three handlers check
    // m_bGuard and the focus before they act.
    connect(m_pSetting, &QLineEdit::textChanged, this, [this] { OnChangeSetting(); });
    connect(m_pFlow, &QLineEdit::textChanged, this, [this] { OnChangeFlow(); });
    connect(m_pSignal, &QLineEdit::textChanged, this, [this] { OnChangeSignal(); });
    connect(m_pDirection, &QPushButton::clicked, this, [this] { OnSwapDirection(); });
    connect(m_pOk, &QPushButton::clicked, this, [this] { accept(); });
}

CDlgFerrano::~CDlgFerrano() = default;

QWidget* CDlgFerrano::GetControl(int id) const { return GetDlgItem(id); }

QComboBox* CDlgFerrano::GetSensorCombo() const { return m_pSensorCombo; }

void CDlgFerrano::showEvent(QShowEvent* e)
{
    OnInitDialog();
    CDialogExt::showEvent(e);
}

void CDlgFerrano::keyPressEvent(QKeyEvent* e)
{
    // Enter stays with the focused control; only the OK button closes.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Accepted here without the base class, so the key never reaches QDialog, which would
        // press a default button.
        e->accept();
        return;
    }
    CDialogExt::keyPressEvent(e);
}

bool CDlgFerrano::OnInitDialog()
{
    if (m_bInitialized)
        return true;
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    const CAppServices& app = AppServices();
    const CUnitDatabase& units = CreateUnitDB();
    setWindowTitle(app.LoadLocalizedString(23555));
    m_pValveGroup->SetText(23552, false);
    m_pSensorGroup->SetText(23551, false);
    const std::pair<int, int> texts[] = {{1189, 23526}, {1188, 23527}, {1360, 23528}, {IDC_STATIC_SETTING, 23529},
                                         {1191, 23530}, {IDC_STATIC_SIGNAL, 23532}};
    for (const auto& [id, text] : texts)
        SetDlgItemTextById(id, text);
    const QString dpUnit = QStringLiteral(" (") + units.GetDefaultUnitName(PHYS_DIFFPRESS) + u')';
    static_cast<QLabel*>(GetDlgItem(1369))->setText(app.LoadLocalizedString(23531) + QStringLiteral(" (") +
                                                    units.GetDefaultUnitName(PHYS_FLOW) + u')');
    static_cast<QLabel*>(GetDlgItem(1456))->setText(app.LoadLocalizedString(23538) + dpUnit);
    static_cast<QLabel*>(GetDlgItem(1457))->setText(app.LoadLocalizedString(23550) + dpUnit);
    static_cast<QLabel*>(GetDlgItem(IDC_STATIC_KV))->setText(units.GetDefaultUnitName(PHYS_VALVCOEFF));
    m_pOk->setText(app.LoadLocalizedString(21932));
    // Flow and Dp are written by the dialog: none of the edit's own behaviours.
    for (CMyExtEdit* e : {m_pFlow, m_pDp}) {
        e->m_bFilterChars = false;
        e->m_bSelectAllOnFocus = false;
        e->m_bReadOnFocusLoss = false;
        e->m_bFollowUnitChanges = false;
    }
    // Nothing in the dialog turns this on again, unlike the flow edit, whose flag follows the
    // direction.
    m_pDp->m_bActive = false;

    // The order matters: the family list reads the selected type, and the valve list reads the
    // selected type and family.
    FillTypeCombo();
    FillFamilyCombo();
    FillValveCombo();
    OnValveChange();
    BuildSensorList();
    for (const SensorProduct& s : m_Sensors)
        m_pSensorCombo->addItem(s.name);
    // Sets the first sensor without raising activated, so OnSensorChange is called by hand to set
    // m_pSensor, without which no conversion runs.
    m_pSensorCombo->setCurrentIndex(0);
    OnSensorChange();
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{m_pKv, m_pFlow, m_pSignal, m_pDp})
        e->clear();
    // Starting from kNotSet, the swap lands in kFlowToSignal, so the dialog opens with the flow as
    // input. It comes last because while the direction is not set the handlers above skip the
    // conversion.
    OnSwapDirection();
    m_pSetting->setFocus();
    return true;
}

void CDlgFerrano::BuildSensorList()
{
    // Each row holds kind, lowest and highest Dp, lowest and highest signal, and name. The Dp
    // limits must be in the unit CalcDpFromQKv returns, since the conversions combine them
    // directly. m_pSensor points into this list, so refilling it later would leave that pointer
    // dangling.
    m_Sensors = {{0, 0, 40000, 0, 10, QStringLiteral("Ferrano 0-10V (83 470-006)")},
                 {0, 0, 100000, 0, 10, QStringLiteral("Ferrano 0-10V (83 470-016)")},
                 {1, 0, 100000, 4, 20, QStringLiteral("Ferrano 4-20mA (83 570-016)")}};
}

// Offers a type only if at least one of its valves is measurable, which takes one valve query per
// type. RVTYPE_MV is left out before that query.
void CDlgFerrano::FillTypeCombo()
{
    CSortedList types;
    CSortedList kept;
    if (const CKelDatabase* db = GetpKELDB())
        db->GetBvTypeList(&types, kFerranoContext, 0, INT_MAX, false, false, false);
    types.ForEach([&kept](const QString&, double, void* data) {
        auto* type = dynamic_cast<CDB_StringID*>(static_cast<CData*>(data));
        if (!type || type->GetID() == QStringLiteral("RVTYPE_MV"))
            return;
        CSortedList valves;
        FerranoValveList(valves, type->GetID(), QString());
        bool measurable = false;
        FerranoForEachMeasurable(valves, [&measurable](CDB_KelProduct*) { measurable = true; });
        // Sorted by the number leading the type's ID1, less one, not by the text shown.
        if (measurable)
            kept.Add(type->GetString(), LeadingInt(type->GetID1()) - 1, type);
    });
    m_pType->FillInCombo(kept, QString());
}

// Keeps the families of the selected type that have a measurable valve. A family has no sort key
// of its own here, so it takes the masked key of its first such valve.
void CDlgFerrano::FillFamilyCombo()
{
    CSortedList families;
    CSortedList kept;
    const QString typeID = m_pType->GetCBCurSelIDPtr().ID;
    if (const CKelDatabase* db = GetpKELDB())
        db->GetBvFamilyList(&families, typeID, kFerranoContext, 0, INT_MAX, false);
    const CKelPSortKey::CKelPSKMask mask(33);
    families.ForEach([&](const QString&, double, void* data) {
        auto* family = dynamic_cast<CDB_StringID*>(static_cast<CData*>(data));
        if (!family)
            return;
        CSortedList valves;
        FerranoValveList(valves, typeID, family->GetID());
        CDB_KelProduct* first = nullptr;
        FerranoForEachMeasurable(valves, [&first](CDB_KelProduct* p) {
            if (!first)
                first = p;
        });
        if (first)
            kept.Add(family->GetString(), first->GetSortKey(&mask), family);
    });
    m_pFamily->FillInCombo(kept, QString());
}

// Offers the measurable valves of the selected type and family that pass CheckBestProductInList
// and have a characteristic, so that OnValveChange can rely on one.
void CDlgFerrano::FillValveCombo()
{
    CSortedList valves;
    CSortedList offered;
    FerranoValveList(valves, m_pType->GetCBCurSelIDPtr().ID, m_pFamily->GetCBCurSelIDPtr().ID);
    if (const CKelDatabase* db = GetpKELDB()) {
        CDB_Product* last = nullptr;
        FerranoForEachMeasurable(valves, [&](CDB_KelProduct* p) {
            // The check sees the list built so far and the last valve accepted, so the result
            // depends on the order of the valves. That is why last moves on only when a valve is
            // added.
            if (!db->CheckBestProductInList(&offered, p, last, true) || !p->GetValveCharacteristic())
                return;
            offered.Add(p->GetName(), p->GetSortKey(), p);
            last = p;
        });
    }
    m_pValveCombo->FillInCombo(offered, QString());
}

// The lower combos hold entries of the old type, so both are refilled before the valve is read.
// OnValveChange then updates the results once for the whole chain.
void CDlgFerrano::OnTypeChange()
{
    FillFamilyCombo();
    FillValveCombo();
    OnValveChange();
}

void CDlgFerrano::OnFamilyChange()
{
    FillValveCombo();
    OnValveChange();
}

CDB_ValveCharacteristic* CDlgFerrano::Characteristic() const
{
    return m_pValve ? m_pValve->GetValveCharacteristic() : nullptr;
}

// Uses the decimals and stepping of the current valve's characteristic; without a valve the
// setting is written as a discrete one with no decimals.
QString CDlgFerrano::SettingText(double setting) const
{
    const CDB_ValveCharacteristic* c = Characteristic();
    return c ? FormatDouble(setting, 2, c->GetSettingDecimals(), c->IsDiscrete()) : FormatDouble(setting, 2, 0, true);
}

void CDlgFerrano::OnValveChange()
{
    CDB_KelProduct* valve = FerranoProduct(m_pValveCombo->GetCBCurSelIDPtr());
    // With no usable valve selected, the former valve, its setting and its results all stay in
    // force.
    if (!valve || !valve->GetValveCharacteristic())
        return;
    // The old guard value is put back at the end instead of false, so a call from within a guarded
    // section does not lift that section's guard.
    const bool guard = std::exchange(m_bGuard, true);
    m_pValve = valve;
    const CAppServices& app = AppServices();
    auto* settingLabel = static_cast<QLabel*>(GetDlgItem(IDC_STATIC_SETTING));
    auto* kvLabel = static_cast<QLabel*>(GetDlgItem(IDC_STATIC_KV));
    // Such a valve has one fixed Kv and no setting. The setting row is hidden but m_dSetting is
    // kept, so it returns when a valve with a setting is chosen.
    if (valve->IsKvSignal()) {
        settingLabel->hide();
        m_pSetting->hide();
        kvLabel->setText(app.LoadLocalizedString(CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF) == 0 ? 23553 : 23554));
        m_pKv->setText(FormatPhysValue(PHYS_VALVCOEFF, valve->GetKvSignal(), false, 6, 6, true));
    } else {
        settingLabel->show();
        m_pSetting->show();
        kvLabel->setText(CreateUnitDB().GetDefaultUnitName(PHYS_VALVCOEFF));
        QString text = app.LoadLocalizedString(23529);
        // The check at the top ensures the characteristic is not null here. A maximum of -1 means
        // there is none, so no limit is shown or applied.
        const double max = Characteristic()->GetMaxSetting();
        if (max != -1)
            text += QStringLiteral(" (") + app.LoadLocalizedString(23533) + u' ' + SettingText(max) + u')';
        settingLabel->setText(text);
        // The setting carries over to the new valve, cut to its maximum: 6 becomes 4 on a valve
        // that ends at 4. A setting of 0 or -1 leaves the edit empty.
        if (m_dSetting > 0) {
            if (max != -1 && m_dSetting > max)
                m_dSetting = max;
            m_pSetting->setText(SettingText(m_dSetting));
        } else {
            m_pSetting->clear();
        }
    }
    UpdateResults();
    m_bGuard = guard;
}

void CDlgFerrano::OnSensorChange()
{
    const int index = m_pSensorCombo->currentIndex();
    if (index < 0 || index >= int(m_Sensors.size()))
        return;
    m_pSensor = &m_Sensors[size_t(index)];
    const bool guard = std::exchange(m_bGuard, true);
    const CAppServices& app = AppServices();
    static_cast<QLabel*>(GetDlgItem(IDC_STATIC_SIGNAL))
        ->setText(app.LoadLocalizedString(23532) + QStringLiteral(" (") +
                  app.LoadLocalizedString(m_pSensor->kind == 0 ? 23534 : 23535) + u')');
    // A signal outside the new sensor's range moves to the nearer end of it.
    if (m_dSignal != -1 && (m_dSignal < m_pSensor->signalMin || m_dSignal > m_pSensor->signalMax)) {
        // A signal of 2 becomes 4 on a 4-20 sensor, and 15 becomes 10 on a 0-10 one. This lasts
        // only while the signal is the input; in the other direction Convert below works it out
        // anew from the flow.
        m_dSignal = std::clamp(m_dSignal, m_pSensor->signalMin, m_pSensor->signalMax);
        m_pSignal->setText(FerranoSignalText(m_dSignal));
    }
    m_pDpMax->setText(FormatPhysValue(PHYS_DIFFPRESS, m_pSensor->dpMax, false));
    if (m_iDirection != kNotSet) {
        ClearOutOfRange();
        Convert();
    }
    m_bGuard = guard;
}

void CDlgFerrano::OnChangeSetting()
{
    // Only text typed by the user counts: the guard stops text the dialog writes, and the focus
    // test stops changes made while the user is elsewhere.
    if (m_bGuard || !m_pSetting->hasFocus() || !m_pValve)
        return;
    m_bGuard = true;
    const CDB_ValveCharacteristic* c = Characteristic();
    const double max = c ? c->GetMaxSetting() : -1;
    double v = 0;
    // The setting becomes unknown, so a valve that needs one gives no result until a new value is
    // typed. The clear raises textChanged again, which the guard stops.
    auto asEmpty = [this] {
        m_dSetting = -1;
        m_pSetting->clear();
        m_pSetting->setFocus();
    };
    switch (ReadDoubleWnd(m_pSetting, v)) {
    case PARSE_EMPTY:
        asEmpty();
        break;
    case PARSE_VALID:
        // Too high a setting is replaced after the message: 5 typed with a maximum of 4 becomes 4.
        // Without a maximum, max is -1 and the test is skipped.
        if (max > 0 && v > max) {
            AppServices().MessageBoxById(23525, MB_OK | MB_ICONWARNING);
            m_dSetting = max;
            m_pSetting->setText(SettingText(max));
            m_pSetting->setFocus();
        } else if (v < 0) {
            AppServices().MessageBoxById(21468, MB_OK | MB_ICONWARNING);
            asEmpty();
        } else {
            // 0 is accepted without a message, but the conversions need a setting above 0 and so
            // give no result for it.
            m_dSetting = v;
        }
        break;
    default:
        AppServices().MessageBoxById(21467, MB_OK | MB_ICONWARNING);
        asEmpty();
        break;
    }
    if (m_iDirection != kNotSet) {
        ClearOutOfRange();
        Convert();
        ShowKv();
    }
    // A plain false is enough here, since the handler returns at the top when the guard is already
    // set.
    m_bGuard = false;
}

void CDlgFerrano::OnChangeFlow()
{
    if (m_bGuard || !m_pFlow->hasFocus() || m_iDirection != kFlowToSignal)
        return;
    m_bGuard = true;
    double v = 0;
    switch (ReadPhysValueWnd(m_pFlow, PHYS_FLOW, v)) {
    case PARSE_EMPTY:
        m_dFlow = -1;
        m_pFlow->clear();
        break;
    case PARSE_VALID:
        if (v < 0) {
            AppServices().MessageBoxById(21468, MB_OK | MB_ICONWARNING);
            // Stored as 0 while empty or unreadable text gives -1; ConvertFlowToSignal wants a
            // flow above 0, so both lead to an unknown Dp.
            m_dFlow = 0;
            m_pFlow->clear();
            m_pFlow->setFocus();
        } else {
            m_dFlow = v;
        }
        break;
    default:
        AppServices().MessageBoxById(21467, MB_OK | MB_ICONWARNING);
        m_dFlow = -1;
        m_pFlow->clear();
        m_pFlow->setFocus();
        break;
    }
    ClearOutOfRange();
    Convert();
    ShowKv();
    m_bGuard = false;
}

void CDlgFerrano::OnChangeSignal()
{
    // A sensor is required here, because its highest signal is the limit for the typed value.
    if (m_bGuard || !m_pSignal->hasFocus() || m_iDirection != kSignalToFlow || !m_pSensor)
        return;
    m_bGuard = true;
    double v = 0;
    const int r = ReadDoubleWnd(m_pSignal, v);
    if (r == PARSE_VALID && v > m_pSensor->signalMax) {
        AppServices().MessageBoxById(kIdsOutOfRange, MB_OK | MB_ICONWARNING);
        m_dSignal = m_pSensor->signalMax;
        m_pSignal->setText(FerranoSignalText(m_dSignal));
        m_pSignal->setFocus();
    } else if (r == PARSE_VALID && v >= 0) {
        // Below the minimum of a 4-20 mA sensor is accepted: it reads as no Dp.
        m_dSignal = v;
    } else {
        if (r == PARSE_INVALID)
            AppServices().MessageBoxById(21467, MB_OK | MB_ICONWARNING);
        else if (r == PARSE_VALID)
            AppServices().MessageBoxById(21468, MB_OK | MB_ICONWARNING);
        // Empty, unreadable and negative input all end here with an unknown signal; only empty
        // input comes without a message.
        m_dSignal = -1;
        m_pSignal->clear();
        if (r != PARSE_EMPTY)
            m_pSignal->setFocus();
    }
    ClearOutOfRange();
    Convert();
    ShowKv();
    m_bGuard = false;
}

void CDlgFerrano::SetEditColours(CExtEdit* edit, const QColor& text, const QColor& back)
{
    edit->SetTextColor(text);
    edit->SetBackColor(back);
}

// Has to run before Convert. ConvertFlowToSignal leaves the flag alone when the signal is back in
// range, so a flag still set would colour valid values red again.
void CDlgFerrano::ClearOutOfRange()
{
    if (!m_bOutOfRange)
        return;
    const QPalette pal = palette();
    m_pFlow->SetTextColor(QColor(0, 0, 0));
    m_pDp->SetTextColor(pal.color(QPalette::Disabled, QPalette::Text));
    m_bOutOfRange = false;
}

// Convert comes before ShowKv, which works from the flow and Dp that Convert leaves behind.
void CDlgFerrano::UpdateResults()
{
    if (m_iDirection == kNotSet)
        return;
    ClearOutOfRange();
    Convert();
    ShowKv();
}

// kNotSet would fall into the flow branch, so callers make sure a direction is set first.
void CDlgFerrano::Convert()
{
    if (m_iDirection == kSignalToFlow)
        ConvertSignalToFlow();
    else
        ConvertFlowToSignal();
}

void CDlgFerrano::ConvertFlowToSignal()
{
    if (!m_pSensor)
        return;
    const double rho = m_pWC ? m_pWC->GetDens() : 0;
    const double nu = m_pWC ? m_pWC->GetKinVisc() : 0;
    // Unknown until a branch below finds a value, so a missing flow, valve or setting empties both
    // the Dp and the signal.
    m_dDp = -1;
    if (m_dFlow > 0 && m_pValve) {
        if (m_pValve->IsKvSignal()) {
            if (m_pValve->GetKvSignal() != -1)
                m_dDp = CalcDpFromQKv(m_dFlow, m_pValve->GetKvSignal(), rho);
        } else if (m_dSetting > 0 && Characteristic()) {
            // The characteristic writes straight into m_dDp, so a failed call has to set it back
            // to unknown.
            if (!Characteristic()->GetDp(m_dFlow, &m_dDp, m_dSetting, rho, nu, 0))
                m_dDp = -1;
        }
    }
    m_pDp->setText(FerranoDpText(m_dDp));
    // For a 0-40000 sensor with 0-10 output, a Dp of 10000 gives 10000 / 40000 * 10 + 0 = 2.5. For
    // 0-100000 with 4-20, a Dp of 25000 gives 0.25 * 16 + 4 = 8.
    const SensorProduct& s = *m_pSensor;
    // The sensor's output is linear in Dp over its range.
    m_dSignal = m_dDp >= 0 ? (m_dDp - s.dpMin) / (s.dpMax - s.dpMin) * (s.signalMax - s.signalMin) + s.signalMin : -1;
    if (m_dSignal >= 0 && m_dSignal <= s.signalMax) {
        m_pSignal->setText(FerranoSignalText(m_dSignal));
    } else {
        // Both an unknown and too high a signal empty the edit, but only the second is out of
        // range: a Dp of 60000 on the 0-40000 sensor gives 15, above 10, and turns flow and Dp
        // red.
        m_bOutOfRange = m_dSignal > s.signalMax;
        m_pSignal->clear();
    }
    if (m_bOutOfRange) {
        SetEditColours(m_pFlow, kFerranoRed, Qt::white);
        SetEditColours(m_pDp, kFerranoRed, palette().color(QPalette::Button));
    }
}

// The inverse of ConvertFlowToSignal. On the 4-20 sensor a signal of 12 gives 100000 * 8 / 16 =
// 50000, while 2 gives -12500: a negative Dp, so both the Dp and flow edits stay empty.
void CDlgFerrano::ConvertSignalToFlow()
{
    if (!m_pSensor)
        return;
    const SensorProduct& s = *m_pSensor;
    const double rho = m_pWC ? m_pWC->GetDens() : 0;
    const double nu = m_pWC ? m_pWC->GetKinVisc() : 0;
    m_dDp = m_dSignal >= 0 ? (s.dpMax - s.dpMin) * (m_dSignal - s.signalMin) / (s.signalMax - s.signalMin) + s.dpMin : -1;
    m_pDp->setText(FerranoDpText(m_dDp));
    m_dFlow = -1;
    if (m_dDp > 0 && m_pValve) {
        if (m_pValve->IsKvSignal()) {
            if (m_pValve->GetKvSignal() != -1)
                m_dFlow = CalcQFromKvDp(m_pValve->GetKvSignal(), m_dDp, rho);
        } else if (m_dSetting > 0 && Characteristic()) {
            // As with GetDp, a failed call must not leave a half-made value in the member.
            if (!Characteristic()->GetFlow(&m_dFlow, m_dDp, m_dSetting, rho, nu, 0))
                m_dFlow = -1;
        }
    } else if (m_dDp == 0) {
        // No pressure drop means no flow whatever the valve, so a signal at the sensor's minimum
        // shows 0 even without a setting.
        m_dFlow = 0;
    }
    m_pFlow->setText(m_dFlow >= 0 ? FormatPhysValue(PHYS_FLOW, m_dFlow, false, 6, 6, true) : QString());
}

void CDlgFerrano::ShowKv()
{
    // For a valve with a fixed Kv the edit holds the value OnValveChange wrote, which must not be
    // replaced by a calculated one.
    if (!m_pValve || m_pValve->IsKvSignal())
        return;
    const double rho = m_pWC ? m_pWC->GetDens() : 0;
    // The Kv is found by dividing by the root of the Dp, so a Dp of 0 or unknown gives no Kv.
    m_dKv = m_dDp > 0 ? CalcKvFromQDp(m_dFlow, m_dDp, rho) : -1;
    m_pKv->setText(m_dKv >= 0 ? FormatPhysValue(PHYS_VALVCOEFF, m_dKv, false) : QString());
}

// Swaps which edit is the input without converting: flow and signal keep their values, so the last
// result becomes the new input. Any direction other than kFlowToSignal, kNotSet included, leads to
// kFlowToSignal.
void CDlgFerrano::OnSwapDirection()
{
    const bool guard = std::exchange(m_bGuard, true);
    // With neither a flow nor a signal above 0 there is no result to keep, so the edit that turns
    // into output is emptied.
    const bool nothing = !(m_dFlow > 0) && !(m_dSignal > 0);
    const QPalette pal = palette();
    if (m_iDirection == kFlowToSignal) {
        m_iDirection = kSignalToFlow;
        m_pDirection->setIcon(QIcon(ProgramPicture(kSignalToFlowPicture)));
        if (nothing)
            m_pFlow->clear();
        m_pFlow->setReadOnly(true);
        // The flow edit stays enabled but read-only, leaves the tab order, takes the colours of a
        // disabled edit and ignores the mouse, whereas the signal edit is really disabled when it
        // is the output.
        m_pFlow->setFocusPolicy(Qt::ClickFocus);
        SetEditColours(m_pFlow, pal.color(QPalette::Disabled, QPalette::Text), pal.color(QPalette::Button));
        m_pFlow->m_bActive = false;
        // Enabling comes before setFocus because a disabled widget cannot take the focus.
        m_pSignal->setEnabled(true);
        m_pSignal->setFocusPolicy(Qt::StrongFocus);
        m_pSignal->setFocus();
        m_pSignal->selectAll();
    } else {
        m_iDirection = kFlowToSignal;
        m_pDirection->setIcon(QIcon(ProgramPicture(kFlowToSignalPicture)));
        if (nothing)
            m_pSignal->clear();
        m_pFlow->setReadOnly(false);
        m_pFlow->setFocusPolicy(Qt::StrongFocus);
        SetEditColours(m_pFlow, pal.color(QPalette::WindowText), pal.color(QPalette::Base));
        m_pFlow->m_bActive = true;
        // The focus moves to the flow before the signal edit is disabled; disabling the focused
        // edit first would let Qt pass the focus to another control.
        m_pFlow->setFocus();
        m_pFlow->selectAll();
        m_pSignal->setEnabled(false);
        m_pSignal->setFocusPolicy(Qt::NoFocus);
    }
    m_bGuard = guard;
}
