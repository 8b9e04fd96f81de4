/*
 * Solves two of four quantities of a balancing valve (setting, pressure drop, chart flow and flow
 * of the real fluid) from the other two. The valve comes from a cascade of type, family and device
 * lists, each step refilling and then triggering the next, down to the computation. Two indices
 * name the current inputs, the older one being replaced when another quantity is selected; their
 * edits are writable and the rest show results. Numbers are kept unrounded beside the edits,
 * pressure drop and flows in SI. The databases must be bound before the dialog is initialised, as
 * the lists are filled from them.
 */
#include "dialogs/tools/dlgvisccorr.h"

#include "catalogue/characteristic.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "dialogs/tools/dlgwaterchar.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "project/waterchar.h"
#include "ui/extcombobox.h"
#include "ui/listfill.h"
#include "ui/mytooltipctrl.h"
#include "ui/numedit.h"
#include "ui/rcimagemanager.h"
#include "ui/xgroupbox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {
// Shown in place of a result that cannot be given. OnSelectorClicked compares edit texts with it,
// so the leading blank belongs to the value.
const QString kStars = QStringLiteral(" *******");
// These three tables are indexed by quantity, in the same order as the values, edits and grid
// rows: setting, pressure drop, chart flow, true flow.
constexpr int kViscEditIds[CDlgViscCorr::kQuantityCount] = {1179, 1039, 1181, 1041};
constexpr int kViscSelectorIds[CDlgViscCorr::kQuantityCount] = {1320, 1321, 1322, 1323};
constexpr int kViscUnitIds[CDlgViscCorr::kQuantityCount] = {1180, 1046, 1182, 1183};
// Label ids and texts of the pressure drop and the two flows (the setting's label is 1324).
constexpr int kViscLabels[3][2] = {{1456, 21865}, {1459, 21866}, {1461, 21867}};

QString ViscText(int id) { return AppServices().LoadLocalizedString(id); }

// The first ID text of a lookup entry as a number; 0 for another object.
int ViscOrder(const CData* entry)
{
    // The cast also turns a null entry into a null pointer, so a valve without a size object gets
    // order 0 instead of crashing.
    const auto* s = dynamic_cast<const CDB_StringID*>(entry);
    int order = 0;
    return s && s->GetIDAsInt(0, order) ? order : 0;
}

// Only for pressure drop and flows. The setting would fall through to the flow unit, so callers
// deal with it before they come here.
int ViscQuantityUnit(int quantity) { return quantity == CDlgViscCorr::eDp ? PHYS_DIFFPRESS : PHYS_FLOW; }

QGridLayout* ViscBoxContent(CXGroupBox* box)
{
    // Constructed with the box as parent, the grid becomes the box's own layout, so callers only
    // add widgets to it.
    auto* inner = new QGridLayout(box);
    inner->setContentsMargins(10, 22, 10, 8);
    return inner;
}
} // namespace

CDlgViscCorr::CDlgViscCorr(QWidget* parent) : CDialogExt(kTemplate, parent) { BuildControls(); }

CDlgViscCorr::~CDlgViscCorr() = default;

// Runs from the constructor, before any database is bound, so it creates and connects controls but
// fills no list. The lists are connected through activated, which Qt emits for a user's choice
// only; selecting an entry from code does not start the cascade, and the fill methods therefore
// call the next step themselves.
void CDlgViscCorr::BuildControls()
{
    m_pValveGroup = new CXGroupBox(this, 1030);
    m_pFluidGroup = new CXGroupBox(this, 1032);
    m_pValuesGroup = new CXGroupBox(this, 1184);
    QGridLayout* valve = ViscBoxContent(m_pValveGroup);
    const int combos[3][3] = {{1453, 21861, IDC_COMBO_TYPE}, {1454, 21862, IDC_COMBO_FAMILY}, {1455, 21863, IDC_COMBO_DEVICE}};
    // Addresses of the member pointers, so that one loop can create the three lists and store each
    // in its own member.
    CExtComboBox** targets[3] = {&m_pType, &m_pFamily, &m_pDeviceCombo};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(ViscText(combos[i][1]), m_pValveGroup);
        SetDlgCtrlID(label, combos[i][0]);
        *targets[i] = new CExtComboBox(m_pValveGroup);
        SetDlgCtrlID(*targets[i], combos[i][2]);
        valve->addWidget(label, i, 0);
        valve->addWidget(*targets[i], i, 1);
    }
    valve->setColumnStretch(1, 1);
    m_pFluid1 = new QLabel(m_pFluidGroup);
    m_pFluid2 = new QLabel(m_pFluidGroup);
    m_pFluidButton = new QPushButton(m_pFluidGroup);
    SetDlgCtrlID(m_pFluid1, 1153);
    SetDlgCtrlID(m_pFluid2, 1155);
    SetDlgCtrlID(m_pFluidButton, IDC_BUTTON_FLUID);
    // Push buttons in a dialog are auto-default in Qt; without this, Enter could press the fluid
    // button instead of going to Quit.
    m_pFluidButton->setAutoDefault(false);
    m_pFluidButton->setFixedSize(28, 28);
    QGridLayout* fluid = ViscBoxContent(m_pFluidGroup);
    fluid->addWidget(m_pFluid1, 0, 0);
    fluid->addWidget(m_pFluid2, 1, 0);
    fluid->addWidget(m_pFluidButton, 0, 1, 2, 1);
    fluid->setColumnStretch(0, 1);
    BuildValueRows();
    m_pQuit = new QPushButton(this);
    SetDlgCtrlID(m_pQuit, IDOK);
    // As the default button, Quit also receives Enter pressed in an edit; accept() sorts that case
    // out by the focus.
    m_pQuit->setDefault(true);
    m_pToolTip = new CMyToolTipCtrl(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pQuit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pValveGroup);
    layout->addWidget(m_pFluidGroup);
    layout->addWidget(m_pValuesGroup);
    layout->addLayout(buttons);
    resize(460, 440);
    connect(m_pType, &QComboBox::activated, this, [this] { OnCbnSelChangeType(); });
    connect(m_pFamily, &QComboBox::activated, this, [this] { OnCbnSelChangeFamily(); });
    connect(m_pDeviceCombo, &QComboBox::activated, this, [this] { OnCbnSelChangeDevice(); });
    connect(m_pFluidButton, &QPushButton::clicked, this, [this] { OnBnClickedWaterChar(); });
    connect(m_pQuit, &QPushButton::clicked, this, [this] { accept(); });
}

// Puts quantity q in grid row q: label, selector, edit, unit. The edits are wired twice, through
// textChanged for typing and through the event filter for losing the focus.
void CDlgViscCorr::BuildValueRows()
{
    QGridLayout* values = ViscBoxContent(m_pValuesGroup);
    m_pSettingLabel = new QLabel(ViscText(21864), m_pValuesGroup);
    SetDlgCtrlID(m_pSettingLabel, IDC_STATIC_SETTING);
    values->addWidget(m_pSettingLabel, 0, 0);
    // Starts at 1 because the setting's label is a member of its own, rewritten for each valve.
    // The label table has no row for the setting, hence q - 1: the pressure drop, q = 1, takes row
    // 0 with id 1456 and text 21865.
    for (int q = 1; q < kQuantityCount; ++q) {
        auto* label = new QLabel(ViscText(kViscLabels[q - 1][1]), m_pValuesGroup);
        SetDlgCtrlID(label, kViscLabels[q - 1][0]);
        values->addWidget(label, q, 0);
    }
    for (int q = 0; q < kQuantityCount; ++q) {
        m_pSelector[q] = new QPushButton(m_pValuesGroup);
        m_pEdit[q] = new QLineEdit(m_pValuesGroup);
        m_pUnit[q] = new QLabel(m_pValuesGroup);
        SetDlgCtrlID(m_pSelector[q], kViscSelectorIds[q]);
        SetDlgCtrlID(m_pEdit[q], kViscEditIds[q]);
        SetDlgCtrlID(m_pUnit[q], kViscUnitIds[q]);
        m_pSelector[q]->setAutoDefault(false);
        m_pSelector[q]->setFixedSize(24, 22);
        m_pEdit[q]->installEventFilter(this);
        values->addWidget(m_pSelector[q], q, 1);
        values->addWidget(m_pEdit[q], q, 2);
        values->addWidget(m_pUnit[q], q, 3);
        connect(m_pSelector[q], &QPushButton::clicked, this, [this, q] { OnSelectorClicked(q); });
        // textChanged is emitted for setText from code too, not just for typing, which is why
        // OnEnChange has to filter out the dialog's own writes.
        connect(m_pEdit[q], &QLineEdit::textChanged, this, [this, q] { OnEnChange(q); });
    }
    // A second name for the setting's unit label, which gets a fixed text and is hidden for one
    // valve family; it is not a separate widget.
    m_pTurns = m_pUnit[eSetting];
    values->setColumnStretch(2, 1);
}

// Has to run before OnInitDialog, which reads both pointers. A null catalogue leaves the lists
// empty; a null project leaves the fluid lines blank and makes Compute use its fallback values.
void CDlgViscCorr::Prepare()
{
    m_pCatalogue = GetCatalogueDatabase();
    m_pProject = GetProjectDatabase();
}

int CDlgViscCorr::Display()
{
    Prepare();
    return exec();
}

// Initialises before the base class handles the event. A dialog can be shown more than once, so
// OnInitDialog guards itself against running again.
void CDlgViscCorr::showEvent(QShowEvent* e)
{
    OnInitDialog();
    CDialogExt::showEvent(e);
}

bool CDlgViscCorr::OnInitDialog()
{
    if (m_bInitialized)
        return true;
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    setWindowTitle(ViscText(21860));
    m_pQuit->setText(ViscText(21868));
    if (CRCImageManager* images = GetRCImageManager()) {
        if (const CImageList* list = images->GetImageList(3)) {
            m_pFluidGroup->SetImageListIcon(list, 10);
            m_pValveGroup->SetImageListIcon(list, 0);
            m_pValuesGroup->SetImageListIcon(list, 15);
        }
        if (const CImageList* list = images->GetImageList(0))
            m_pFluidButton->setIcon(list->GetIcon(27));
    }
    // The starting inputs are setting and pressure drop, the setting being the first to give way.
    // Both indices must be set before AssignValueEdits and RefreshSelectors, which derive their
    // state from them.
    m_iOlder = eSetting;
    m_iNewer = eDp;
    AssignValueEdits();
    // Held during the clearing so that the textChanged signals are not taken for typing.
    m_bWriting = true;
    for (QLineEdit* edit : m_pEdit)
        edit->clear();
    m_bWriting = false;
    RefreshSelectors();
    m_pToolTip->AddToolForWindow(m_pFluidButton, ViscText(21457));
    m_pTurns->setText(ViscText(21487));
    m_pUnit[eDp]->setText(CreateUnitDB().GetDefaultUnitName(PHYS_DIFFPRESS));
    m_pUnit[eChartFlow]->setText(CreateUnitDB().GetDefaultUnitName(PHYS_FLOW));
    m_pUnit[eTrueFlow]->setText(CreateUnitDB().GetDefaultUnitName(PHYS_FLOW));
    ShowFluidLines();
    // Comes last because filling the types runs the whole cascade down to OnCbnSelChangeDevice,
    // which reads the setting edit, rewrites the setting label and computes.
    FillTypeCombo();
    return true;
}

// Called at start and again after the fluid dialog. Without a fluid in the project both lines
// become empty rather than keeping an old text.
void CDlgViscCorr::ShowFluidLines()
{
    QString line1, line2;
    const auto* wc = m_pProject ? dynamic_cast<CDS_WaterCharacteristic*>(m_pProject->Get(QStringLiteral("PARAM_WC")).MP)
                                : nullptr;
    if (wc && wc->GetpWC())
        wc->GetpWC()->BuildWaterStrings(line1, line2);
    m_pFluid1->setText(line1);
    m_pFluid2->setText(line2);
}

// ---- The valve cascade ----------------------------------------------------------------------

CTable* CDlgViscCorr::ProductTable(const CDB_StringID* type) const
{
    // The second ID of a type entry names its product table. The three cascade levels all resolve
    // the table here, so they look at the same valves.
    if (!type || !m_pCatalogue)
        return nullptr;
    if (auto* table = dynamic_cast<CTable*>(m_pCatalogue->Get(type->GetID2()).MP))
        return table;
    // A type entry that names no table: the valves of its kind's own table.
    const CTable* owner = type->GetOwnerTable();
    const bool combined = owner && owner->GetID() == u"BCVTYPE_TAB";
    return dynamic_cast<CTable*>(m_pCatalogue->Get(combined ? QStringLiteral("BALCTRLVALV_TAB") : QStringLiteral("REGVALV_TAB")).MP);
}

void CDlgViscCorr::FillTypeCombo()
{
    m_pType->clear();
    // The entries of the balancing-valve types first, those of the combined valves after them.
    std::vector<std::pair<int, CDB_StringID*>> places;
    // Distinct product tables only: several types can share one, and the search below would
    // otherwise walk it repeatedly.
    std::vector<CTable*> linked;
    // Shifts the second table's order numbers past the first table's. With 5 entries in the first,
    // an entry of order 2 in the second is placed at 7. This keeps the groups apart as long as the
    // first table's numbers do not exceed its entry count.
    int offset = 0;
    for (const char* tableID : {"RVTYPE_TAB", "BCVTYPE_TAB"}) {
        auto* table = m_pCatalogue ? dynamic_cast<CTable*>(m_pCatalogue->Get(QLatin1String(tableID)).MP) : nullptr;
        if (!table)
            continue;
        int count = 0;
        for (IDPTR id = table->GetFirst(); id.MP; id = table->GetNext())
            if (auto* entry = dynamic_cast<CDB_StringID*>(id.MP)) {
                places.emplace_back(offset + ViscOrder(entry), entry);
                if (CTable* products = ProductTable(entry); products && std::find(linked.begin(), linked.end(), products) == linked.end())
                    linked.push_back(products);
                ++count;
            }
        offset += count;
    }
    // Stable, so entries of equal place, such as those without a readable number, stay in table
    // order with the first table's ahead.
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only the types of which some valve carries viscosity data.
    auto usable = [&linked](const CDB_StringID* type) {
        // Searches the collected tables until one valve fits: it must be of this type, selectable,
        // and have a characteristic with Reynolds correction. One such valve is enough to offer
        // the type.
        for (CTable* table : linked)
            for (IDPTR id = table->GetFirst(); id.MP; id = table->GetNext()) {
                auto* valve = dynamic_cast<CDB_RegulatingValve*>(id.MP);
                const CDB_ValveCharacteristic* c = valve ? valve->GetValveCharacteristic() : nullptr;
                if (c && valve->IsSelectable() && c->IsReynoldsCorrected() && valve->GetTypeIDPtr().ID == type->GetID())
                    return true;
            }
        return false;
    };
    for (const auto& [place, entry] : places)
        if (usable(entry))
            m_pType->addItem(entry->GetString(), QVariant::fromValue<void*>(entry));
    // A single entry leaves nothing to choose, so the list is disabled but its entry is still
    // selected. The two lists below follow the same rule.
    m_pType->setEnabled(m_pType->count() != 1);
    m_pType->setCurrentIndex(m_pType->count() ? 0 : -1);
    OnCbnSelChangeType();
}

// Second step of the cascade: refills the families for the chosen type and passes on to the
// devices. With no type or no family table the loop does not start, and the emptied list still
// goes down the cascade, so that no device of an earlier type stays selected.
void CDlgViscCorr::OnCbnSelChangeType()
{
    m_pFamily->clear();
    const auto* type = static_cast<CDB_StringID*>(GetItemData(m_pType, m_pType->currentIndex()));
    auto* families = m_pCatalogue ? dynamic_cast<CTable*>(m_pCatalogue->Get(QStringLiteral("FAMILY_TAB")).MP) : nullptr;
    CTable* products = ProductTable(type);
    CRankList list;
    for (IDPTR id = type && families ? families->GetFirst() : IDPTR(); id.MP; id = families->GetNext()) {
        auto* family = dynamic_cast<CDB_StringID*>(id.MP);
        // A family entry refers to its type through its second ID.
        if (!family || family->GetID2() != type->GetID())
            continue;
        // Only the families with a selectable valve of the type.
        bool offered = false;
        // GetNext takes no position, so the table itself remembers where the walk stands. Nesting
        // works here because the outer loop walks the families and the inner one the products; a
        // further walk over either table inside its own loop would derail it.
        for (IDPTR p = products ? products->GetFirst() : IDPTR(); p.MP && !offered; p = products->GetNext()) {
            auto* product = dynamic_cast<CDB_Product*>(p.MP);
            offered = product && product->GetTypeIDPtr().ID == type->GetID()
                      && product->GetFamilyIDPtr().ID == family->GetID() && product->IsSelectable();
        }
        if (offered)
            list.Add(family->GetString(), ViscOrder(family), family);
    }
    FillComboBox(list, m_pFamily);
    m_pFamily->setEnabled(m_pFamily->count() != 1);
    m_pFamily->setCurrentIndex(m_pFamily->count() ? 0 : -1);
    OnCbnSelChangeFamily();
}

void CDlgViscCorr::OnCbnSelChangeFamily()
{
    m_pDeviceCombo->clear();
    const auto* type = static_cast<CDB_StringID*>(GetItemData(m_pType, m_pType->currentIndex()));
    const auto* family = static_cast<CDB_StringID*>(GetItemData(m_pFamily, m_pFamily->currentIndex()));
    // Without a family there is no table and the loop below is skipped, which is what makes its
    // unchecked use of family valid.
    CTable* products = family ? ProductTable(type) : nullptr;
    // The kinds that share a product table with other classes.
    QString onlyClass;
    // For other types onlyClass stays empty and valves of any class pass.
    if (type && type->GetID() == u"RVTYPE_FO")
        onlyClass = QStringLiteral("CDB_FixedOrifice");
    else if (type && type->GetID() == u"RVTYPE_CS")
        onlyClass = QStringLiteral("CDB_CommissioningSet");
    else if (type && type->GetID() == u"RVTYPE_VV")
        onlyClass = QStringLiteral("CDB_VenturiValve");
    CRankList list;
    QStringList names;
    for (IDPTR id = products ? products->GetFirst() : IDPTR(); id.MP; id = products->GetNext()) {
        auto* valve = dynamic_cast<CDB_RegulatingValve*>(id.MP);
        if (!valve || (!onlyClass.isEmpty() && valve->GetClassName() != onlyClass))
            continue;
        // Valves with the same name appear once; the first selectable one in table order
        // represents them.
        if (valve->GetFamilyIDPtr().ID != family->GetID() || !valve->IsSelectable() || names.contains(valve->GetName()))
            continue;
        names.append(valve->GetName());
        list.Add(valve->GetName(), ViscOrder(valve->GetSizeIDPtr().MP), valve);
    }
    FillComboBox(list, m_pDeviceCombo);
    m_pDeviceCombo->setEnabled(m_pDeviceCombo->count() != 1);
    m_pDeviceCombo->setCurrentIndex(m_pDeviceCombo->count() ? 0 : -1);
    OnCbnSelChangeDevice();
}

// End of the cascade: takes over the valve, shows its setting range, reads the setting edit afresh
// and recomputes. With an empty list m_pDevice becomes null, which also stops Compute.
void CDlgViscCorr::OnCbnSelChangeDevice()
{
    m_pDevice = static_cast<CDB_RegulatingValve*>(GetItemData(m_pDeviceCombo, m_pDeviceCombo->currentIndex()));
    if (!m_pDevice)
        return;
    // -1 marks an unknown range, and SettingIsUsable rejects settings as long as it stands.
    m_dMinSetting = m_dMaxSetting = -1.0;
    if (const CDB_ValveCharacteristic* c = Characteristic()) {
        m_dMinSetting = c->GetMinSetting();
        m_dMaxSetting = c->GetMaxSetting();
        const int decimals = c->GetSettingDecimals();
        const QString low = FormatDouble(m_dMinSetting, 1, decimals, c->IsDiscrete());
        const QString high = FormatDouble(m_dMaxSetting, 1, decimals, c->IsDiscrete());
        m_pSettingLabel->setText(ViscText(21486) + QStringLiteral(" ( ") + low + QStringLiteral(" - ") + high +
                                 QStringLiteral(" )"));
    } else {
        m_pSettingLabel->setText(QStringLiteral("-"));
    }
    m_pTurns->setVisible(m_pDevice->GetFamilyIDPtr().ID != u"FAM_VRK");
    // The stored setting belonged to the previous valve, so it is dropped and taken again from the
    // edit. An empty edit blanks the outputs; unreadable text, such as the stars, is removed.
    m_dValue[eSetting] = kNoValue;
    double setting = 0;
    const int read = ReadDoubleWnd(m_pEdit[eSetting], setting);
    if (read == PARSE_EMPTY)
        EmptyReadOnlyEdits();
    else if (read == PARSE_INVALID)
        WriteEdit(eSetting, QString());
    else
        m_dValue[eSetting] = setting;
    // Compute checks only the two inputs, so a setting that is an output may still be without a
    // value here and is worked out for the new valve.
    Compute();
}

CDB_ValveCharacteristic* CDlgViscCorr::Characteristic() const
{
    return m_pDevice ? m_pDevice->GetValveCharacteristic() : nullptr;
}

// ---- Computation ----------------------------------------------------------------------------

void CDlgViscCorr::Compute()
{
    // Checks both inputs and hands them to ComputeMask. It reads the edits only to see whether
    // they hold a number; the calculation uses the stored values, which are not rounded for
    // display.
    if (!m_pDevice)
        return;
    if (!Characteristic()) {
        EmptyReadOnlyEdits();
        return;
    }
    // Unreadable text ends the attempt and leaves the outputs as they are, while an empty input
    // blanks them. A readable number can still lack a stored value, for instance a negative one
    // that OnEnChange refused.
    for (int q : {m_iOlder, m_iNewer}) {
        double v = 0;
        const int read = ReadDoubleWnd(m_pEdit[q], v);
        if (read == PARSE_INVALID)
            return;
        if (read == PARSE_EMPTY) {
            EmptyReadOnlyEdits();
            return;
        }
        if (m_dValue[q] == kNoValue)
            return;
    }
    // A setting outside the device's range is no input for the curve.
    if (IsInput(eSetting) && m_dValue[eSetting] == kOutOfRange) {
        StarOutputs();
        RefreshSettingLabel();
        return;
    }
    const auto* wc = m_pProject ? dynamic_cast<CDS_WaterCharacteristic*>(m_pProject->Get(QStringLiteral("PARAM_WC")).MP)
                                : nullptr;
    // Lets the dialog work without a project fluid: the density falls back to that of the valve
    // charts and the kinematic viscosity to 1e-6.
    const double rho = wc && wc->GetpWC() ? wc->GetpWC()->GetDens() : kChartDensity;
    const double nu = wc && wc->GetpWC() ? wc->GetpWC()->GetKinVisc() : 1e-6;
    // One bit per quantity, so the order in which the inputs were chosen does not matter. Setting
    // (bit 0) and pressure drop (bit 1) give 1 + 2 = 3; pressure drop and chart flow give 2 + 4 =
    // 6.
    ComputeMask((1 << m_iOlder) | (1 << m_iNewer), rho, nu);
    // After the calculation, because ComputeMask may just have marked the setting as out of range
    // or replaced that mark by a valid value.
    RefreshSettingLabel();
}

// Refuses settings in the lowest 5 % of the valve's range. For a range of 0.5 to 4.5, a setting of
// 0.6 gives 0.1 / 4 = 0.025 and is refused, while 0.8 gives 0.3 / 4 = 0.075 and passes.
bool CDlgViscCorr::SettingIsUsable(double setting) const
{
    if (setting == -1.0 || m_dMinSetting == -1.0 || m_dMaxSetting == -1.0)
        return false;
    return (setting - m_dMinSetting) / (m_dMaxSetting - m_dMinSetting) >= 0.05;
}

// Solves the two quantities missing from mask and shows them. Chart flow is tied to setting and
// pressure drop by the Kv value at chart density; true flow comes from the characteristic with the
// fluid's rho and nu. The characteristic is used unchecked, so the caller must have made sure
// there is one. Both flows together (mask 12) have no case and return false.
bool CDlgViscCorr::ComputeMask(int mask, double rho, double nu)
{
    const CDB_ValveCharacteristic* c = Characteristic();
    // References into m_dValue: results are stored there as well as shown, so a computed quantity
    // has its value ready when the user turns it into an input.
    double& s = m_dValue[eSetting];
    double& dp = m_dValue[eDp];
    double& chart = m_dValue[eChartFlow];
    double& flow = m_dValue[eTrueFlow];
    switch (mask) {
    case 3:
        chart = CalcQFromKvDp(c->GetKv(s, 0), dp, kChartDensity);
        c->GetFlow(&flow, dp, s, rho, nu, 0);
        ShowValue(eChartFlow, chart);
        ShowValue(eTrueFlow, flow);
        return true;
    case 5:
        dp = CalcDpFromQKv(chart, c->GetKv(s, 0), kChartDensity);
        c->GetFlow(&flow, dp, s, rho, nu, 0);
        ShowValue(eDp, dp);
        ShowValue(eTrueFlow, flow);
        return true;
    case 6:
        // The setting has to be found first, through the Kv value that chart flow and pressure
        // drop imply, since the true flow is read at that setting.
        s = c->GetSetting(CalcKvFromQDp(chart, dp, kChartDensity), 0);
        if (!SettingIsUsable(s)) {
            s = kOutOfRange;
            WriteEdit(eSetting, kStars);
            WriteEdit(eTrueFlow, kStars);
            return false;
        }
        c->GetFlow(&flow, dp, s, rho, nu, 0);
        ShowValue(eSetting, s);
        ShowValue(eTrueFlow, flow);
        return true;
    case 9:
        // The pressure drop is solved from the true flow first; the chart flow then follows from
        // it, so a failure must stop before that line.
        if (!c->GetDp(flow, &dp, s, rho, nu, 0))
            return false;
        chart = CalcQFromKvDp(c->GetKv(s, 0), dp, kChartDensity);
        ShowValue(eDp, dp);
        ShowValue(eChartFlow, chart);
        return true;
    case 10:
        // The setting is judged only if the solver found one; either failure ends in the
        // out-of-range mark, which turns the setting label red.
        if (!c->GetSettingFromQDp(flow, dp, &s, rho, nu, 1) || !SettingIsUsable(s)) {
            s = kOutOfRange;
            WriteEdit(eSetting, kStars);
            WriteEdit(eChartFlow, kStars);
            return false;
        }
        chart = CalcQFromKvDp(c->GetKv(s, 0), dp, kChartDensity);
        ShowValue(eSetting, s);
        ShowValue(eChartFlow, chart);
        return true;
    default:
        return false;
    }
}

// Expects SI for pressure drop and flows and converts to the user's unit. The setting has no unit
// to convert and takes its decimals from the valve.
void CDlgViscCorr::ShowValue(int quantity, double value)
{
    if (quantity == eSetting) {
        const CDB_ValveCharacteristic* c = Characteristic();
        WriteEdit(quantity, FormatDouble(value, 3, c ? c->GetSettingDecimals() : 0, c && c->IsDiscrete()));
        return;
    }
    WriteEdit(quantity, FormatDouble(ConvertSIToUser(ViscQuantityUnit(quantity), value), 3, 1, false));
}

void CDlgViscCorr::WriteEdit(int quantity, const QString& text)
{
    const QString copy = text; // the formatters hand out one shared string
    // Keeps OnEnChange from treating the text as typed. The flag is a plain bool, not a counter:
    // calling this inside a block that holds the flag would release it too early.
    m_bWriting = true;
    m_pEdit[quantity]->setText(copy);
    m_bWriting = false;
}

// Goes by the read-only state, not by IsInput as StarOutputs does. The two differ when both flows
// are chosen: the flow edits are then inputs but read-only, so they are emptied too. The stored
// values stay untouched.
void CDlgViscCorr::EmptyReadOnlyEdits(int except)
{
    for (int q = 0; q < kQuantityCount; ++q)
        if (q != except && m_pEdit[q]->isReadOnly())
            WriteEdit(q, QString());
}

void CDlgViscCorr::StarOutputs()
{
    for (int q = 0; q < kQuantityCount; ++q)
        if (!IsInput(q))
            WriteEdit(q, kStars);
}

// Red while the stored setting is out of range, black otherwise. It reads m_dValue, so it has to
// be called after that value changes.
void CDlgViscCorr::RefreshSettingLabel()
{
    QPalette palette = m_pSettingLabel->palette();
    palette.setColor(QPalette::WindowText, m_dValue[eSetting] == kOutOfRange ? QColor(255, 0, 0) : QColor(0, 0, 0));
    m_pSettingLabel->setPalette(palette);
    m_pSettingLabel->update();
}

// ---- Typing and leaving ---------------------------------------------------------------------

void CDlgViscCorr::OnEnChange(int quantity)
{
    // Only real typing passes: not the dialog's own writes, not an edit without the focus, not an
    // output.
    QLineEdit* edit = m_pEdit[quantity];
    if (m_bWriting || !edit->hasFocus() || edit->isReadOnly())
        return;
    // Forgotten before the text is examined, so the early returns for empty, unreadable and
    // negative input leave no old number for Compute to use.
    m_dValue[quantity] = kNoValue;
    double v = 0;
    const int read = ReadDoubleWnd(edit, v);
    if (read == PARSE_EMPTY) {
        EmptyReadOnlyEdits(quantity);
        return;
    }
    if (read == PARSE_INVALID) {
        StarOutputs();
        // Text that can still grow into a number brings no message, as it would interrupt the user
        // in the middle of typing; the outputs are starred in either case.
        if (!IsPartialNumber(edit->text()))
            AppServices().MessageBoxById(21468, MB_OK, 0);
        return;
    }
    // A zero is often just the start of a number such as 0.5, so it is stored without a message or
    // a calculation. If it is still there on leaving, OnEnKillFocus deals with it.
    if (v == 0.0) {
        m_dValue[quantity] = 0.0;
        return;
    }
    if (v < 0.0) {
        AppServices().MessageBoxById(21468, MB_OK, 0);
        StarOutputs();
        return;
    }
    if (quantity == eSetting) {
        // Both ends of the range are allowed. A setting outside it is stored as kOutOfRange, which
        // turns the label red and makes Compute star the outputs.
        const bool inside = v >= m_dMinSetting && v <= m_dMaxSetting;
        m_dValue[eSetting] = inside ? v : kOutOfRange;
        RefreshSettingLabel();
        if (inside)
            Compute();
        else
            StarOutputs();
        return;
    }
    m_dValue[quantity] = ConvertUserToSI(ViscQuantityUnit(quantity), v);
    Compute();
}

void CDlgViscCorr::OnEnKillFocus(int quantity)
{
    // Check on leaving an input: an unreadable, negative or out-of-range entry is selected and
    // gets the focus back. An empty edit may be left.
    QLineEdit* edit = m_pEdit[quantity];
    if (edit->isReadOnly())
        return;
    double v = 0;
    const int read = ReadDoubleWnd(edit, v);
    const bool outside = quantity == eSetting && (v < m_dMinSetting || v > m_dMaxSetting);
    if (read == PARSE_INVALID || (read == PARSE_VALID && (v < 0.0 || outside))) {
        edit->selectAll();
        edit->setFocus();
        return;
    }
    // A zero that passed the range check is removed. WriteEdit hides this from OnEnChange, but a
    // later Compute finds the edit empty and blanks the outputs.
    if (read == PARSE_VALID && v == 0.0)
        WriteEdit(quantity, QString());
}

// Watches the four value edits for loss of focus and still passes the event to the base class, so
// normal handling continues.
bool CDlgViscCorr::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut)
        for (int q = 0; q < kQuantityCount; ++q)
            if (watched == m_pEdit[q])
                OnEnKillFocus(q);
    return CDialogExt::eventFilter(watched, e);
}

// ---- Choosing the inputs --------------------------------------------------------------------

void CDlgViscCorr::OnSelectorClicked(int quantity)
{
    // Exactly two quantities are inputs. Choosing a third drops the older: with setting (older)
    // and pressure drop (newer), a click on chart flow makes pressure drop the older, chart flow
    // the newer and the setting an output.
    if (IsInput(quantity)) {
        // The older input clicked: it becomes the newer, so the other one goes next.
        if (quantity == m_iOlder)
            std::swap(m_iOlder, m_iNewer);
        return;
    }
    const QString olderText = m_pEdit[m_iOlder]->text();
    m_iOlder = m_iNewer;
    m_iNewer = quantity;
    // Matters when leaving the state with both flows as inputs, where the edits hold stars. If
    // pressure drop is then chosen, the flow that remains an input must lose its stars and its
    // value before the user can type in it.
    if (olderText.isEmpty() || olderText == kStars) {
        m_dValue[m_iOlder] = kNoValue;
        WriteEdit(m_iOlder, QString());
    }
    AssignValueEdits();
    RefreshSelectors();
    double v = 0;
    // A quantity that already shows a number keeps it, and the other results still agree with it,
    // so nothing is recomputed. Otherwise the new input starts empty and the outputs are blanked
    // with it.
    if (ReadDoubleWnd(m_pEdit[quantity], v) != PARSE_VALID) {
        WriteEdit(quantity, QString());
        for (int q = 0; q < kQuantityCount; ++q)
            if (!IsInput(q))
                WriteEdit(q, QString());
    }
    // Both flows: nothing can be computed until the setting or the Dp is an input again.
    if (IsInput(eChartFlow) && IsInput(eTrueFlow)) {
        for (int q = 0; q < kQuantityCount; ++q)
            WriteEdit(q, kStars);
        // Overrides AssignValueEdits, which has just made both flows writable. Its next run, after
        // another selector is clicked, restores the normal state.
        m_pEdit[eChartFlow]->setReadOnly(true);
        m_pEdit[eTrueFlow]->setReadOnly(true);
    }
}

void CDlgViscCorr::AssignValueEdits()
{
    // Must follow a change of the input indices; OnEnChange, OnEnKillFocus and EmptyReadOnlyEdits
    // rely on the read-only flag set here.
    for (int q = 0; q < kQuantityCount; ++q)
        m_pEdit[q]->setReadOnly(!IsInput(q));
}

void CDlgViscCorr::RefreshSelectors()
{
    const QIcon input(ProgramPicture(kInputPicture));
    const QIcon output(ProgramPicture(kOutputPicture));
    for (int q = 0; q < kQuantityCount; ++q) {
        m_pSelector[q]->setIcon(IsInput(q) ? input : output);
        // The same state as the icon in the form of a dynamic Qt property, so it can be queried
        // without comparing pictures.
        m_pSelector[q]->setProperty("input", IsInput(q));
    }
}

void CDlgViscCorr::OnBnClickedWaterChar()
{
    CDlgWaterChar dialog(this);
    dialog.Display(nullptr, CDlgWaterChar::kSelectionFluid);
    // The fluid may have changed, so its lines are refreshed and the results recomputed from the
    // same two inputs with the density and viscosity now in the project.
    ShowFluidLines();
    Compute();
}

void CDlgViscCorr::accept()
{
    // Enter in an edit closes nothing: only Quit with the focus does.
    if (focusWidget() != m_pQuit)
        return;
    CDialogExt::accept();
}
