/*
 * Turns the choices on this input panel into a temporary hub, held through m_pHubPicture and drawn
 * by the hub result view on the right of the main frame. UpdateTmpHub is the centre: it reads the
 * controls, has the hub built, computes it, redraws the view and then refreshes what depends on
 * the result, down to the state of Select. It does nothing until m_bInputsReady is set, which a
 * new document or a finished edit does. Select stores the hub through a confirmation dialog and
 * goes on with another hub from the temporary table. Editing a stored hub works on a copy in that
 * table, from which the controls are loaded first.
 */
#include "indsel/dialogs/dlgindselhub.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/hub.h"
#include "catalogue/multistring.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "network/components/dpc.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "platform/messagepump.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/hydromodbase.h"
#include "project/selectedinfos.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "ui/ctrlmessages.h"
#include "ui/extcombobox.h"
#include "ui/imagelist.h"
#include "ui/mytooltipctrl.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

// Set by OnInitDialog to the latest dialog and cleared by that dialog's destructor.
CDlgIndSelHub* pDlgIndSelHub = nullptr;

namespace {

// These are ids of localized strings, resolved when a caption, tip or hint is set.
constexpr int kIdsHubSelect = 22712;
constexpr int kIdsHubNew = 22713;
constexpr int kIdsHubApply = 22727;
constexpr int kIdsHubCancel = 21933;
constexpr int kIdsHubSelectOne = 22652;
constexpr int kIdsHubHeating = 22651;
constexpr int kIdsHubCooling = 22650;
constexpr int kIdsHubPrimary = 21657;
constexpr int kIdsHubSecondary = 21658;
constexpr int kIdsHubMvTip = 21717;
constexpr int kIdsHubNoFlow = 31790;
// The tab and category that show this dialog.
constexpr int kHubSelectionTab = 1;
// Select grows by this factor while a stored hub is edited, "Apply modifications" being longer.
constexpr double kHubApplyWidthFactor = 1.6;
// Pixels between New and Select when Select has its widened size. At normal size the gap is
// larger, because Select keeps its right edge.
constexpr int kHubButtonGap = 8;
constexpr int kHubMinButtonWidth = 90;

// The temporary table holds hubs being worked on, the selection table the stored ones. The type id
// decides whether the valve location can be chosen, and the parameter id names the fluid record
// given to BuildHub.
const QString kHubTmpTab = QStringLiteral("TMPHUB_TAB");
const QString kHubSelTab = QStringLiteral("SELHUB_TAB");
const QString kHubDpCType = QStringLiteral("DPCTYPE_STD");
const QString kHubFluidID = QStringLiteral("PARAM_WC");

// The cast to CData* before void* matters: HubItemObject converts back to the same base. Storing
// the address of a derived type directly could give a wrong pointer wherever the base does not
// start at that address.
QVariant HubItemData(CData* object) { return QVariant::fromValue(static_cast<void*>(object)); }

// Gives the object behind an item, or null for a missing combo, an index out of range or an object
// of another type. It suits combos filled through HubItemData, not those whose items carry an int.
template <typename T>
T* HubItemObject(const QComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->count())
        return nullptr;
    return dynamic_cast<T*>(static_cast<CData*>(combo->itemData(index).value<void*>()));
}

template <typename T>
T* HubCurrentObject(const QComboBox* combo)
{
    return combo ? HubItemObject<T>(combo, combo->currentIndex()) : nullptr;
}

// Without a selection the result is 0, the same as for an item whose value is 0.
int HubCurrentInt(const QComboBox* combo)
{
    return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

// The leading decimal number of a text, 0 when it has none.
double HubLeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    // Counting stops at the first character that is no digit: "15 x 2" gives 15, "3.5" gives 3 and
    // "x15" gives 0.
    int end = 0;
    while (end < t.size() && t[end].isDigit())
        ++end;
    return end ? t.left(end).toDouble() : 0.0;
}

// A kind-2 hub valve carries a selectable product of the type.
bool HubTypeIsBacked(CTable* valves, const QString& typeID)
{
    if (!valves)
        return false;
    for (IDPTR ref = valves->GetFirst(); ref.MP; ref = valves->GetNext()) {
        const auto* valve = dynamic_cast<const CDB_HubValv*>(ref.MP);
        if (!valve || valve->m_iKind != 2)
            continue;
        // The valve record refers to its product, and the type is compared on the product. One
        // match is enough, so the walk ends there; the next call starts over with GetFirst.
        const auto* product = dynamic_cast<const CDB_Product*>(valve->GetValveIDPtr().MP);
        if (product && product->IsSelectable(1)
            && product->GetTypeIDPtr().ID.compare(typeID, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Takes the entries in the order the rank list hands them out and selects the first. An empty list
// leaves the combo without a selection, which the Hub... readers above report as null or 0.
void FillComboFromRankList(QComboBox* combo, CRankList& list)
{
    combo->clear();
    QString text;
    void* data = nullptr;
    for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        combo->addItem(text, HubItemData(static_cast<CData*>(data)));
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

// Returns the index of the first item with this value, or -1. Callers test for -1 and then leave
// the selection as it is.
int FindItemByInt(const QComboBox* combo, int value)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toInt() == value)
            return i;
    return -1;
}

} // namespace

CDlgIndSelHub::CDlgIndSelHub(QWidget* parent)
    : CDlgIndSelBase(kKind, IDD, parent), m_pHubPicture(std::make_unique<CHubPicture>())
{
    // The controls must exist with their ids before OnInitDialog looks them up to set texts, icons
    // and sizes.
    BuildControls();
    OnInitDialog();
}

CDlgIndSelHub::~CDlgIndSelHub()
{
    // A dialog created later may have taken over the pointer, and it must not lose it when this
    // one goes.
    if (pDlgIndSelHub == this)
        pDlgIndSelHub = nullptr;
}

// ---- Controls -------------------------------------------------------------------------------

void CDlgIndSelHub::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* input = new CXGroupBox(this, IDC_GROUPINPUT);
    auto* grid = new QGridLayout(input);
    grid->setContentsMargins(8, 20, 8, 8);
    // The id given here is what GetDlgItem and the text table in OnInitDialog use to reach a
    // control, so a control without one would stay without its text.
    auto combo = [input](int id) {
        auto* c = new CExtComboBox(input);
        SetDlgCtrlID(c, id);
        return c;
    };
    auto label = [input](int id) {
        auto* l = new QLabel(input);
        SetDlgCtrlID(l, id);
        return l;
    };
    m_pComboApplication = combo(IDC_COMBOAPPLICATION);
    m_pComboStations = combo(IDC_COMBOSTATIONS);
    m_pComboPartner = combo(IDC_COMBOPARTNER);
    m_pComboMvLoc = combo(IDC_COMBOMVLOC);
    m_pComboConnect = combo(IDC_COMBOCONNECT);
    m_pRadioLeft = NewRadio(input, IDC_RADIOLEFT);
    m_pRadioRight = NewRadio(input, IDC_RADIORIGHT);
    int row = 0;
    const std::pair<int, QComboBox*> rows[] = {{IDC_STATICAPPLICATION, m_pComboApplication},
                                               {IDC_STATICSTATIONS, m_pComboStations}};
    for (auto [id, c] : rows) {
        grid->addWidget(label(id), row, 0);
        grid->addWidget(c, row++, 1);
    }
    grid->addWidget(label(IDC_STATICMAINPIPES), row++, 0, 1, 2);
    grid->addWidget(m_pRadioLeft, row, 0);
    grid->addWidget(m_pRadioRight, row++, 1);
    const std::pair<int, QComboBox*> lower[] = {
        {IDC_STATICPARTNER, m_pComboPartner}, {IDC_STATICMVLOC, m_pComboMvLoc}, {IDC_STATICCONNECT, m_pComboConnect}};
    for (auto [id, c] : lower) {
        grid->addWidget(label(id), row, 0);
        grid->addWidget(c, row++, 1);
    }
    layout->addWidget(input);
    layout->addWidget(BuildModeGroup());
    layout->addWidget(BuildButtonRow());
    // Stays hidden until ShowStationsWithoutFlow has positions to name.
    m_pNoFlowHint = new QLabel(this);
    m_pNoFlowHint->setWordWrap(true);
    m_pNoFlowHint->hide();
    layout->addWidget(m_pNoFlowHint);
    auto* remark = new QLabel(this);
    SetDlgCtrlID(remark, IDC_STATICREMARK);
    remark->setWordWrap(true);
    layout->addWidget(remark);
    layout->addStretch(1);
    // Comes last, since it connects the mode radios made by BuildModeGroup as well as the combos
    // and side radios.
    ConnectControls();
}

QWidget* CDlgIndSelHub::BuildModeGroup()
{
    auto* modes = new CXGroupBox(this, IDC_GROUPMODE);
    auto* modeLayout = new QVBoxLayout(modes);
    modeLayout->setContentsMargins(8, 20, 8, 8);
    auto* modeLabel = new QLabel(modes);
    SetDlgCtrlID(modeLabel, IDC_STATICMODE);
    modeLayout->addWidget(modeLabel);
    // The position in this array is the mode number used by GetSelectionMode and passed to
    // BuildHub, so the order must not change.
    const int modeIds[4] = {IDC_RADIOMODEFLOW, IDC_RADIOMODELOOPDP, IDC_RADIOMODEDETAILS, IDC_RADIOMODEDIRECT};
    for (int i = 0; i < 4; ++i) {
        m_pRadioMode[i] = NewRadio(modes, modeIds[i]);
        modeLayout->addWidget(m_pRadioMode[i]);
    }
    return modes;
}

void CDlgIndSelHub::ConnectControls()
{
    // Radios: each click sets its group by hand, as the handlers read the checks.
    auto side = [this](QRadioButton* on, QRadioButton* off) {
        // With auto-exclusion off, clicking a radio that is already on would turn it off. Setting
        // it explicitly keeps one of the pair on after a click.
        on->setChecked(true);
        off->setChecked(false);
        UpdateTmpHub(false);
    };
    connect(m_pRadioLeft, &QRadioButton::clicked, this, [this, side] { side(m_pRadioLeft, m_pRadioRight); });
    connect(m_pRadioRight, &QRadioButton::clicked, this, [this, side] { side(m_pRadioRight, m_pRadioLeft); });
    for (int i = 0; i < 4; ++i)
        connect(m_pRadioMode[i], &QRadioButton::clicked, this, [this, i] {
            // Runs before UpdateTmpHub, which reads the mode back from these checks.
            for (int j = 0; j < 4; ++j)
                m_pRadioMode[j]->setChecked(j == i);
            UpdateTmpHub(false);
            RedrawHubView();
        });
    // The activated signal comes from the user's choice, not from setCurrentIndex. The fill and
    // load methods can therefore move a selection without starting a rebuild, and must call a
    // handler themselves where they need its effect.
    connect(m_pComboApplication, &QComboBox::activated, this, [this] { OnCbnSelChangeApplication(); });
    for (QComboBox* c : {static_cast<QComboBox*>(m_pComboStations), static_cast<QComboBox*>(m_pComboPartner),
                         static_cast<QComboBox*>(m_pComboConnect)})
        connect(c, &QComboBox::activated, this, [this] { UpdateTmpHub(false); });
    connect(m_pComboMvLoc, &QComboBox::activated, this, [this] { OnCbnSelChangeMvLoc(); });
}

QRadioButton* CDlgIndSelHub::NewRadio(QWidget* parent, int id)
{
    auto* r = new QRadioButton(parent);
    SetDlgCtrlID(r, id);
    // The groups are kept by the handlers, so that a reset can leave a radio off.
    r->setAutoExclusive(false);
    return r;
}

// The row has no layout. OnInitDialog and UpdateButtonCaptions place the buttons by hand, so that
// Select can grow to the left during an edit.
QWidget* CDlgIndSelHub::BuildButtonRow()
{
    auto* row = new QWidget(this);
    m_pButtonNew = new QPushButton(row);
    SetDlgCtrlID(m_pButtonNew, IDC_BUTTONNEW);
    auto* select = new QPushButton(row);
    SetDlgCtrlID(select, IDC_BUTTONSELECT);
    for (QPushButton* b : {m_pButtonNew, select})
        b->setAutoDefault(false);
    connect(m_pButtonNew, &QPushButton::clicked, this, [this] { OnBnClickedNew(); });
    connect(select, &QPushButton::clicked, this, [this] { OnBnClickedSelect(); });
    return row;
}

bool CDlgIndSelHub::OnInitDialog()
{
    CDlgIndSelBase::OnInitDialog();
    pDlgIndSelHub = this;
    // Keeps a repeated initialisation from adding a second tooltip control.
    if (!m_pToolTip) {
        m_pToolTip = new CMyToolTipCtrl(this);
        m_pToolTip->AddToolForWindow(m_pComboMvLoc, AppServices().LoadLocalizedString(kIdsHubMvTip));
    }
    if (const CImageList* images = SharedImageList(3)) {
        if (auto* box = qobject_cast<CXGroupBox*>(GetDlgItem(IDC_GROUPINPUT)))
            box->SetImageListIcon(images, 7, 0);
        if (auto* box = qobject_cast<CXGroupBox*>(GetDlgItem(IDC_GROUPMODE)))
            box->SetImageListIcon(images, 5, 0);
    }
    const std::pair<int, int> texts[] = {
        {IDC_STATICAPPLICATION, 22648}, {IDC_STATICSTATIONS, 22565},   {IDC_STATICMAINPIPES, 22566},
        {IDC_RADIOLEFT, 22567},         {IDC_RADIORIGHT, 22568},       {IDC_STATICPARTNER, 22569},
        {IDC_STATICMVLOC, 22748},       {IDC_STATICCONNECT, 22649},    {IDC_STATICMODE, 22573},
        {IDC_RADIOMODEFLOW, 22574},     {IDC_RADIOMODELOOPDP, 22575},  {IDC_RADIOMODEDETAILS, 22576},
        {IDC_RADIOMODEDIRECT, 22585},   {IDC_STATICREMARK, 22737},     {IDC_BUTTONNEW, kIdsHubNew},
        {IDC_BUTTONSELECT, kIdsHubSelect}};
    for (auto [id, text] : texts)
        SetDlgItemTextById(id, text);
    // A character height of nine pixels in Arial, or the sans-serif face the system has.
    m_RemarkFont = QFont(QStringLiteral("Arial"));
    m_RemarkFont.setStyleHint(QFont::SansSerif);
    m_RemarkFont.setPixelSize(9);
    m_RemarkFont.setWeight(QFont::Normal);
    if (QWidget* remark = GetDlgItem(IDC_STATICREMARK))
        remark->setFont(m_RemarkFont);

    // One width W for New fits every caption of either button, Select's widened one included.
    QPushButton* select = GetpButtonSelect();
    // The text width plus 24 pixels of room around it.
    auto hint = [this](int id) { return m_pButtonNew->fontMetrics().horizontalAdvance(AppServices().LoadLocalizedString(id)) + 24; };
    // Apply has the widened button to itself, so its need is divided by the factor. With needs of
    // 70 for New, 100 for Select, 80 for Cancel and 170 for Apply, 170 / 1.6 is rounded up to 107,
    // and W becomes 107.
    const int w = std::max({kHubMinButtonWidth, hint(kIdsHubNew), hint(kIdsHubSelect), hint(kIdsHubCancel),
                            int(std::ceil(hint(kIdsHubApply) / kHubApplyWidthFactor))});
    const int h = m_pButtonNew->sizeHint().height();
    // Following the example, the widened Select takes int(171.7) = 171 pixels, enough for the 170
    // of Apply. The row is then 107 + 8 + 171 = 286 wide, and Select at normal size starts at 286
    // - 107 = 179.
    const int right = w + kHubButtonGap + int(w * kHubApplyWidthFactor + 0.5);
    m_pButtonNew->setGeometry(0, 0, w, h);
    select->setGeometry(right - w, 0, w, h);
    // Without a layout the row would report no size of its own and could be squeezed by the
    // dialog's layout.
    select->parentWidget()->setMinimumSize(right, h);
    ResetControls();
    return true;
}

// Gives null for a mode outside 0 to 3.
QRadioButton* CDlgIndSelHub::GetpRadioMode(int mode) const
{
    return mode >= 0 && mode < 4 ? m_pRadioMode[mode] : nullptr;
}

// Tests modes 0 to 2 and takes 3 for the rest, so mode 3 is also the answer when no radio is
// checked.
int CDlgIndSelHub::GetSelectionMode() const
{
    for (int mode = 0; mode < 3; ++mode)
        if (m_pRadioMode[mode]->isChecked())
            return mode;
    return 3;
}

bool CDlgIndSelHub::IsHubFeatureOn() const { return QORApp && QORApp->IsHubUsed(); }

CDS_HmHub* CDlgIndSelHub::GetTmpHub() const { return m_pHubPicture->GetHub(); }

// Leaves out two combos on purpose of their own rules: the connection combo needs more than one
// entry, and the valve location combo is governed by FillComboMvLoc. Callers handle the connection
// combo themselves.
void CDlgIndSelHub::SetInputsEnabled(bool enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_pRadioLeft, m_pRadioRight, m_pComboPartner, m_pComboStations})
        w->setEnabled(enable);
    for (QRadioButton* r : m_pRadioMode)
        r->setEnabled(enable);
    for (int id : {IDC_STATICSTATIONS, IDC_STATICMAINPIPES, IDC_STATICPARTNER, IDC_STATICMODE, IDC_STATICCONNECT})
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(enable);
}

// Puts the controls back to their defaults without touching the hub; a caller that wants a
// matching hub calls UpdateTmpHub afterwards. ResetApplication comes last, so that the inputs end
// up disabled whatever the fill methods did before.
void CDlgIndSelHub::ResetControls()
{
    for (int mode = 0; mode < 4; ++mode)
        m_pRadioMode[mode]->setChecked(mode == 0);
    m_pRadioLeft->setChecked(true);
    m_pRadioRight->setChecked(false);
    FillComboPartnerValve();
    FillComboStationCount();
    FillComboStationConnection();
    ResetApplication();
}

// Puts the "select one" prompt back in front and locks the other inputs until the user picks
// heating or cooling. Selecting the prompt here does not run the change handler.
void CDlgIndSelHub::ResetApplication()
{
    m_bApplicationNotSet = true;
    SetInputsEnabled(false);
    m_pComboConnect->setEnabled(false);
    if (QWidget* w = GetDlgItem(IDC_STATICMVLOC))
        w->setEnabled(false);
    m_pComboApplication->clear();
    m_pComboApplication->addItem(AppServices().LoadLocalizedString(kIdsHubSelectOne), eAppNone);
    m_pComboApplication->addItem(AppServices().LoadLocalizedString(kIdsHubHeating), eAppHeating);
    m_pComboApplication->addItem(AppServices().LoadLocalizedString(kIdsHubCooling), eAppCooling);
    m_pComboApplication->setCurrentIndex(0);
}

// Choosing the prompt itself changes nothing. The first real choice removes the prompt, so that it
// cannot be picked again before the next reset, and unlocks the inputs.
void CDlgIndSelHub::OnCbnSelChangeApplication()
{
    const int application = HubCurrentInt(m_pComboApplication);
    if (application == eAppNone)
        return;
    const int selectOne = FindItemByInt(m_pComboApplication, eAppNone);
    if (selectOne >= 0)
        m_pComboApplication->removeItem(selectOne);
    m_bApplicationNotSet = false;
    SetInputsEnabled(true);
    if (auto* box = qobject_cast<CXGroupBox*>(GetDlgItem(IDC_GROUPMODE)))
        box->setEnabled(true);
    m_pComboConnect->setEnabled(m_pComboConnect->count() > 1);
    // The application is written straight into the current hub, without a rebuild. The comparison
    // keeps the project from being marked as changed when the value is the same, as when
    // LoadControlsFrom calls this for a copy that is already the current hub.
    if (CDS_HmHub* hub = GetTmpHub(); hub && hub->GetApplication() != application) {
        hub->SetApplication(application);
        if (m_pProjectDB)
            m_pProjectDB->Modified();
    }
}

// Offers the valve types that have at least one selectable product, ranked by the number in their
// ID. Without a type table the combo stays empty, and UpdateTmpHub then passes an empty type.
void CDlgIndSelHub::FillComboPartnerValve()
{
    m_pComboPartner->clear();
    auto* types = m_pProductDB ? dynamic_cast<CTable*>(m_pProductDB->Get(QStringLiteral("HUBTYPE_TAB")).MP) : nullptr;
    auto* valves = m_pProductDB ? dynamic_cast<CTable*>(m_pProductDB->Get(QStringLiteral("HUBVALV_TAB")).MP) : nullptr;
    if (!types)
        return;
    std::vector<CDB_StringID*> entries;
    for (IDPTR ref = types->GetFirst(); ref.MP; ref = types->GetNext())
        if (auto* entry = dynamic_cast<CDB_StringID*>(ref.MP))
            entries.push_back(entry);
    // The valve table is walked per entry after the type table, each walk having its own cursor.
    CRankList list;
    for (CDB_StringID* entry : entries) {
        if (!HubTypeIsBacked(valves, entry->GetIDstr(1)))
            continue;
        // Stays 0 as the rank if the ID yields no number.
        int key = 0;
        entry->GetIDAsInt(0, key);
        list.Add(entry->GetString(), double(key), entry, true, true);
    }
    FillComboFromRankList(m_pComboPartner, list);
}

void CDlgIndSelHub::FillComboStationCount()
{
    m_pComboStations->clear();
    // The count is both the text and the value of an item. The last entry, 8, is the default.
    for (int n = 2; n <= 8; ++n)
        m_pComboStations->addItem(QString::number(n), n);
    m_pComboStations->setCurrentIndex(m_pComboStations->count() - 1);
}

void CDlgIndSelHub::FillComboStationConnection()
{
    auto* table = m_pProductDB ? dynamic_cast<CTable*>(m_pProductDB->Get(QStringLiteral("HUBCONNECT_TAB")).MP) : nullptr;
    if (!table)
        return;
    CRankList list;
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext()) {
        auto* entry = dynamic_cast<CDB_MultiString*>(ref.MP);
        // Skips entries that are unavailable or whose field 1 is not "n". The rest show field 2
        // and are ranked by the number that field 4 starts with.
        if (!entry || !entry->IsAvailable(0) || entry->GetString(1).compare(QLatin1String("n"), Qt::CaseInsensitive) != 0)
            continue;
        list.Add(entry->GetString(2), HubLeadingNumber(entry->GetString(4)), entry, true, true);
    }
    FillComboFromRankList(m_pComboConnect, list);
    // One entry leaves nothing to choose. OnCbnSelChangeApplication applies the same rule when it
    // unlocks the inputs.
    if (m_pComboConnect->count() == 1)
        m_pComboConnect->setEnabled(false);
}

namespace {
// The stations of a hub in table order.
std::vector<CDS_HmHubStation*> HubStations(CDS_HmHub* hub)
{
    std::vector<CDS_HmHubStation*> out;
    for (CHydroModBase* module : ModuleChildren(hub))
        if (auto* station = dynamic_cast<CDS_HmHubStation*>(module))
            out.push_back(station);
    return out;
}
} // namespace

// ---- The temporary hub ----------------------------------------------------------------------

void CDlgIndSelHub::UpdateTmpHub(bool bNew)
{
    // Handlers can be called while the controls are only partly loaded, as in OnEditHub. Building
    // then would write half-set inputs into the hub.
    if (!m_bInputsReady || !IsHubFeatureOn())
        return;
    const auto* type = HubCurrentObject<CDB_StringID>(m_pComboPartner);
    const auto* connect = HubCurrentObject<CData>(m_pComboConnect);
    IDPTR out;
    // The side is 0 for left and 1 for right, the values LoadControlsFrom expects back from
    // GetMainPipesSide. A missing type or connection is passed as an empty ID or the null
    // reference.
    m_pHubPicture->BuildHub(out, kHubTmpTab, HubCurrentInt(m_pComboApplication), HubCurrentInt(m_pComboStations),
                            m_pRadioLeft->isChecked() ? 0 : 1, true, type ? type->GetIDstr(1) : QString(),
                            connect ? connect->GetIDPtr() : _NULL_IDPTR, GetSelectionMode(), bNew, kHubFluidID);
    CDS_HmHub* hub = GetTmpHub();
    // The view shows this hub from now on: changed parameters and fluid update it.
    if (hub)
        m_bRViewEmpty = false;
    // The order counts: the view draws computed values, FillComboMvLoc reads the controller of the
    // hub just built, and the Select check needs the computed flows.
    ComputeTmpHub(hub);
    RedrawHubView();
    UpdateButtonCaptions(hub);
    FillComboMvLoc();
    UpdateSelectButton(hub);
}

void CDlgIndSelHub::ComputeTmpHub(CDS_HmHub* hub) const
{
    if (!hub)
        return;
    hub->OnComponentChanged(eceResize, nullptr);
    hub->ComputeAll();
}

// Finds the view if it already exists and does not create it. Null covers a missing frame, a
// missing view and a view of another kind; callers take it as nothing to redraw and no flow being
// typed.
IHubResultView* CDlgIndSelHub::HubView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? dynamic_cast<IHubResultView*>(frame->GetExistingRightView(kRightViewIndex)) : nullptr;
}

void CDlgIndSelHub::RedrawHubView() const
{
    if (IHubResultView* view = HubView())
        view->Redraw();
}

// Gives the stored hub that the temporary one is a copy of, or null when nothing is being edited.
// The answer decides the button captions and, on Select, which hub gets replaced.
CDS_HmHub* CDlgIndSelHub::GetEditedStoredHub() const
{
    CDS_HmHub* hub = GetTmpHub();
    const CSelectedInfos* infos = hub ? hub->GetSelectedInfos() : nullptr;
    if (!infos || infos->GetEditedObjIDPtr().ID.isEmpty() || !m_pProjectDB)
        return nullptr;
    // A stored hub deleted meanwhile ends the edit: there is nothing left to replace.
    auto* stored = dynamic_cast<CDS_HmHub*>(m_pProjectDB->Get(infos->GetEditedObjIDPtr().ID).MP);
    // The last test rejects a link that leads back to the temporary hub itself.
    return stored && !stored->IsDeleted() && stored != hub ? stored : nullptr;
}

void CDlgIndSelHub::UpdateButtonCaptions(CDS_HmHub* hub)
{
    QPushButton* select = GetpButtonSelect();
    SetWndTextById(select, kIdsHubSelect);
    SetWndTextById(m_pButtonNew, kIdsHubNew);
    if (!hub || !hub->GetpSelectedInfos())
        return;
    // New keeps the width W from OnInitDialog, so it serves as the base for both sizes of Select.
    const int w = m_pButtonNew->width();
    int width = w;
    if (GetEditedStoredHub()) {
        SetWndTextById(select, kIdsHubApply);
        SetWndTextById(m_pButtonNew, kIdsHubCancel);
        width = int(w * kHubApplyWidthFactor + 0.5);
    }
    const QRect g = select->geometry();
    // Keeps the right edge in place. With W = 107 and Select at x = 179, widening to 171 moves it
    // to 179 + 107 - 171 = 115, which is W plus the gap of 8. The same formula brings it back to
    // 179 afterwards.
    select->setGeometry(g.x() + g.width() - width, g.y(), width, m_pButtonNew->height());
}

// Refills the valve location combo from the hub's pressure controller and decides whether the user
// may change it. It stays empty for other partner types.
void CDlgIndSelHub::FillComboMvLoc()
{
    m_pComboMvLoc->clear();
    QWidget* label = GetDlgItem(IDC_STATICMVLOC);
    auto enable = [this, label](bool on) {
        m_pComboMvLoc->setEnabled(on);
        if (label)
            label->setEnabled(on);
    };
    // Starting disabled means that each early return below leaves the combo locked, even where it
    // already shows a location.
    enable(false);
    const auto* type = HubCurrentObject<CDB_StringID>(m_pComboPartner);
    if (!type || type->GetIDstr(1).compare(kHubDpCType, Qt::CaseInsensitive) != 0)
        return;
    m_pComboMvLoc->insertItem(0, AppServices().LoadLocalizedString(kIdsHubPrimary), int(CDS_HydroMod::CDpC::MvLocPrimary));
    m_pComboMvLoc->insertItem(1, AppServices().LoadLocalizedString(kIdsHubSecondary), int(CDS_HydroMod::CDpC::MvLocSecondary));
    m_pComboMvLoc->setCurrentIndex(0);
    CDS_HmHub* hub = GetTmpHub();
    CDS_HydroMod::CDpC* dpc = hub ? hub->GetpDpC() : nullptr;
    if (!dpc)
        return;
    const int at = FindItemByInt(m_pComboMvLoc, dpc->GetMvLoc());
    if (at >= 0)
        m_pComboMvLoc->setCurrentIndex(at);
    // A value of 1 in the technical parameters locks the location for the user; the current one is
    // still shown.
    auto* tech = m_pProjectDB ? dynamic_cast<CDS_TechnicalParameter*>(m_pProjectDB->Get(QStringLiteral("PARAM_TECH")).MP) : nullptr;
    if (tech && tech->GetInt(CDS_TechnicalParameter::eHubMvLocLocked) == 1)
        return;
    const CDB_DpController* product = dpc->GetDpController();
    // On the secondary side the choice is open only if the product's minimum does not exceed the
    // pressure to stabilize: a minimum of 5 against 8 enables it, 10 against 8 does not. On the
    // primary side, or without a product, it is open.
    if (dpc->IsMvLocSecondary() && product)
        enable(product->GetDplmin() <= dpc->GetDpToStabilize(-1));
    else
        enable(true);
}

// Applies the chosen location to the existing controller and recomputes, without rebuilding the
// hub from the controls as UpdateTmpHub would.
void CDlgIndSelHub::OnCbnSelChangeMvLoc()
{
    CDS_HmHub* hub = GetTmpHub();
    CDS_HydroMod::CDpC* dpc = hub ? hub->GetpDpC() : nullptr;
    if (!dpc)
        return;
    dpc->SetMvLoc(HubCurrentInt(m_pComboMvLoc));
    // SetMvLoc may rebuild the scheme: the controller is looked up again.
    dpc = hub->GetpDpC();
    if (dpc && !dpc->IsMvLocLocked()) {
        // Marks the location as fixed by the user's choice. The project is reported as changed
        // here just when the mark is newly set.
        dpc->SetMvLocLocked(true);
        if (m_pProjectDB)
            m_pProjectDB->Modified();
    }
    ComputeTmpHub(hub);
    RedrawHubView();
    // Reads the location back from the controller, so the combo shows what the hub really holds,
    // and checks again whether it may be changed.
    FillComboMvLoc();
    UpdateSelectButton(hub);
}

// Decides whether the hub can be stored. Mode 3 needs no further check; in the other modes the hub
// must be completely defined and its total flow within kMaxTotalFlow, the limit itself included. A
// flow still being typed can make up for one undefined station.
void CDlgIndSelHub::UpdateSelectButton(CDS_HmHub* hub)
{
    EnableSelectButton(false);
    // Called before the null test, so that a missing hub also hides the hint.
    ShowStationsWithoutFlow(hub);
    if (!hub)
        return;
    if (hub->GetSelectionMode() == 3)
        EnableSelectButton(true);
    else if (hub->IsHubCompletelyDefined())
        EnableSelectButton(hub->GetQ() <= kMaxTotalFlow);
    else
        EnableSelectButton(IsCompleteWithPendingFlow(hub));
}

// Tells whether the hub would be complete once the flow now being typed is applied. Without a
// view, or with a typed station of another hub, the answer is no.
bool CDlgIndSelHub::IsCompleteWithPendingFlow(CDS_HmHub* hub) const
{
    IHubResultView* view = HubView();
    double q = 0;
    CDS_HmHubStation* typed = view ? view->GetPendingStationFlow(q) : nullptr;
    if (!typed || typed->GetOwnerTable() != hub)
        return false;
    // The typed station is sized once its flow is applied; Select applies it before it stores.
    for (CDS_HmHubStation* station : HubStations(hub))
        if (station != typed && !station->IsCompletelyDefined(eALL))
            return false;
    // Swaps the station's present flow for the typed one: a total of 500 with 100 at this station
    // and 150 typed counts as 500 - 100 + 150 = 550.
    return hub->GetQ() - typed->GetQ() + q <= kMaxTotalFlow;
}

// Names the stations that still need a flow. Plugs are left out, as is the station being typed
// into, and mode 3 asks for no flows at all.
void CDlgIndSelHub::ShowStationsWithoutFlow(CDS_HmHub* hub)
{
    QStringList positions;
    double q = 0;
    IHubResultView* view = HubView();
    CDS_HmHubStation* typed = view ? view->GetPendingStationFlow(q) : nullptr;
    if (hub && hub->GetSelectionMode() != 3)
        for (CDS_HmHubStation* station : HubStations(hub))
            if (!station->IsPlug() && station != typed && station->GetQ() <= 0)
                positions << QString::number(station->GetPos());
    if (positions.isEmpty()) {
        m_pNoFlowHint->hide();
        return;
    }
    // Stations at positions 2 and 5 put "2, 5" in place of %1.
    m_pNoFlowHint->setText(AppServices().LoadLocalizedString(kIdsHubNoFlow).replace(QLatin1String("%1"), positions.join(QStringLiteral(", "))));
    m_pNoFlowHint->show();
}

// Brings the combo in line with the hub's own station count. A count outside 2 to 8 has no item
// and leaves the selection alone; setting the index starts no rebuild.
void CDlgIndSelHub::SyncStationCountCombo()
{
    CDS_HmHub* hub = GetTmpHub();
    if (!hub)
        return;
    const int at = FindItemByInt(m_pComboStations, hub->CountChildren(false, false));
    if (at >= 0)
        m_pComboStations->setCurrentIndex(at);
}

// ---- New, Select, edit ----------------------------------------------------------------------

void CDlgIndSelHub::OnBnClickedNew()
{
    ResetControls();
    UpdateTmpHub(true);
}

void CDlgIndSelHub::OnBnClickedSelect()
{
    // A flow or text still in its cell is part of the hub the user selects.
    if (IHubResultView* view = HubView())
        view->CommitPendingEdit();
    CDS_HmHub* hub = GetTmpHub();
    if (!hub)
        return;
    // The commit may have changed a flow, so the state of the button from before the click is not
    // relied on. A hub that no longer qualifies stops here.
    UpdateSelectButton(hub);
    if (!GetpButtonSelect()->isEnabled())
        return;
    CSelectedInfos* infos = hub->GetSelectedInfos();
    // The confirmation replaces the hub its link names: the stored hub this copy edits.
    if (CDS_HmHub* edited = GetEditedStoredHub(); edited && infos)
        infos->SetLinkedHubIDPtr(edited->GetIDPtr());
    // Other hubs the table may hold (left in an opened project) are not the copy to go on with.
    std::set<QString> others;
    // Collected before the dialog opens, as storing may change the table. The current hub is left
    // out of the set, so TakeNextTmpHub can accept it if it is still there, or else a hub added
    // meanwhile.
    if (CTable* temporary = m_pProjectDB ? dynamic_cast<CTable*>(m_pProjectDB->Get(kHubTmpTab).MP) : nullptr)
        for (IDPTR ref = temporary->GetFirst(); ref.MP; ref = temporary->GetNext())
            if (ref.MP != hub)
                others.insert(ref.ID);
    CDlgConfSel dlg;
    dlg.SetHub(hub);
    if (dlg.DoModal() != IDOK) {
        // Without a confirmation nothing is to be replaced, so the link set above is taken off
        // again.
        if (infos)
            infos->ResetLinkedHubIDPtr();
        return;
    }
    // Stored, the hub edits nothing any more, and neither does the copy made from it.
    if (infos)
        infos->SetEditedObjIDPtr(IDPTR());
    TakeNextTmpHub(others);
    const CMainFrame* frame = GetMainFrame();
    if (QWidget* view = frame ? frame->GetExistingRightView(kRightViewIndex) : nullptr)
        view->update();
}

// Makes the first temporary hub not listed in others the current one, then readies it for another
// selection. The controls keep the user's choices in that case.
void CDlgIndSelHub::TakeNextTmpHub(const std::set<QString>& others)
{
    auto* ds = dynamic_cast<CKelDatastruct*>(m_pProjectDB);
    CTable* selected = ds ? dynamic_cast<CTable*>(ds->Get(kHubSelTab).MP) : nullptr;
    CTable* temporary = ds ? dynamic_cast<CTable*>(ds->Get(kHubTmpTab).MP) : nullptr;
    CDS_HmHub* next = nullptr;
    // The walk ends at the first match, and an entry that is no hub does not stop it. Without a
    // table the loop is not entered, so GetNext is not called on null.
    for (IDPTR ref = temporary ? temporary->GetFirst() : _NULL_IDPTR; ref.MP && !next; ref = temporary->GetNext())
        if (!others.count(ref.ID))
            next = dynamic_cast<CDS_HmHub*>(ref.MP);
    // With no hub to go on with, start afresh just as New does.
    if (!next || !selected) {
        ResetControls();
        UpdateTmpHub(true);
        return;
    }
    m_pHubPicture->FindHub(next->GetID());
    if (CSelectedInfos* infos = next->GetSelectedInfos())
        infos->SetEditedObjIDPtr(IDPTR());
    // The position follows the number of stored hubs: with three stored it becomes 3. The project
    // is marked as changed only if that differs from the present position.
    const int n = selected->GetItemCount();
    if (next->GetPos() != n) {
        next->SetPos(n);
        ds->Modified();
    }
    QString name = next->ComposeHMName(false);
    // Equal names among the stored hubs would collide later (the export names its pictures
    // after them): the next hub takes a unique one.
    if (ds->FindHydroMod(name, selected, next, 2) && ds->MakeUniqueHMName(selected, name))
        next->SetHMName(name);
    UpdateTmpHub(false);
}

// Sets the controls to match a hub without rebuilding it; OnEditHub calls UpdateTmpHub once the
// fluid is set too. A value that has no matching item leaves the default from ResetControls.
void CDlgIndSelHub::LoadControlsFrom(CDS_HmHub* copy)
{
    ResetControls();
    const int app = FindItemByInt(m_pComboApplication, copy->GetApplication());
    if (app >= 0) {
        m_pComboApplication->setCurrentIndex(app);
        // Called by hand because setCurrentIndex sends no activated signal. It removes the prompt
        // and unlocks the inputs that ResetControls has just locked.
        OnCbnSelChangeApplication();
    }
    const int stations = FindItemByInt(m_pComboStations, copy->CountChildren(false, false));
    if (stations >= 0)
        m_pComboStations->setCurrentIndex(stations);
    m_pRadioLeft->setChecked(copy->GetMainPipesSide() == 0);
    m_pRadioRight->setChecked(copy->GetMainPipesSide() == 1);
    for (int i = 0; i < m_pComboPartner->count(); ++i) {
        const auto* type = HubItemObject<CDB_StringID>(m_pComboPartner, i);
        // The items are database entries, so the hub's type is matched by ID, ignoring case.
        if (type && type->GetIDstr(1).compare(copy->GetBalTypeID(), Qt::CaseInsensitive) == 0) {
            m_pComboPartner->setCurrentIndex(i);
            break;
        }
    }
    if (copy->HasDpC(false) && copy->GetpDpC()) {
        const int at = FindItemByInt(m_pComboMvLoc, copy->GetpDpC()->GetMvLoc());
        if (at >= 0)
            m_pComboMvLoc->setCurrentIndex(at);
    }
    const QString connectID = copy->GetStationConnectIDPtr().ID;
    for (int i = 0; i < m_pComboConnect->count(); ++i)
        if (const auto* entry = HubItemObject<CData>(m_pComboConnect, i); entry && entry->GetID() == connectID) {
            m_pComboConnect->setCurrentIndex(i);
            break;
        }
    for (int mode = 0; mode < 4; ++mode)
        m_pRadioMode[mode]->setChecked(mode == copy->GetSelectionMode());
}

// Starts editing a stored hub on a copy in the temporary table and shows that copy in the dialog.
// The result is 0 whether or not the edit began.
qint64 CDlgIndSelHub::OnEditHub(CDS_HmHub* stored)
{
    auto* ds = dynamic_cast<CKelDatastruct*>(m_pProjectDB);
    auto* temporary = ds ? dynamic_cast<CTable*>(ds->Get(kHubTmpTab).MP) : nullptr;
    if (!IsHubFeatureOn() || !stored || !temporary)
        return 0;
    // A separate picture looks up the stored hub, so m_pHubPicture keeps its current hub if the
    // user declines.
    CHubPicture local;
    local.FindHub(stored->GetID());
    bool declined = false;
    local.EditHub([&declined](int textId, int boxType) {
        const int answer = AppServices().MessageBoxById(textId, boxType);
        // Any answer but Yes counts as declined. If EditHub asks nothing, the flag stays false and
        // the search below goes ahead.
        declined = answer != IDYES;
        return answer;
    });
    // EditHub empties the table before it copies: the copy is the one hub there that edits the
    // stored one.
    CDS_HmHub* copy = nullptr;
    for (IDPTR ref = temporary->GetFirst(); ref.MP && !copy && !declined; ref = temporary->GetNext())
        if (auto* hub = dynamic_cast<CDS_HmHub*>(ref.MP);
            hub && hub->GetSelectedInfos() && hub->GetSelectedInfos()->GetEditedObjIDPtr().ID == stored->GetID())
            copy = hub;
    if (!copy)
        return 0;
    m_pHubPicture->FindHub(copy->GetID());
    // Switching the tab and category and announcing the fluid can reach handlers that call
    // UpdateTmpHub. Until the controls match the copy, that would rebuild it from the wrong
    // inputs.
    m_bInputsReady = false;
    if (CMainFrame* frame = GetMainFrame()) {
        if (CDlgLTtabctrl* tabs = frame->GetLeftTabCtrl())
            tabs->ActivateTab(kHubSelectionTab);
        frame->SelectProductCategory(kCategory);
    }
    LoadControlsFrom(copy);
    // UpdateTmpHub builds with the project's fluid record, so the copy's fluid must be in that
    // record before the rebuild below.
    if (auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(ds->Get(kHubFluidID).MP); wc && copy->GetpWC())
        wc->SetWC(*copy->GetpWC());
    if (QWidget* top = GetMainFrame())
        SendMessageToDescendants(top, WM_USER_WATERCHANGE, 2, 0);
    m_bInputsReady = true;
    UpdateTmpHub(false);
    // Lets messages queued by the tab and category change be handled first, so the redraw that
    // follows works on the view as it then stands.
    platform::PumpMessages();
    RedrawHubView();
    return 0;
}

bool CDlgIndSelHub::OnCommand(int id)
{
    if (id == IDC_COMMANDFLUID) {
        if (CMainFrame* frame = GetMainFrame())
            frame->RunCommand(9034);
        return true;
    }
    return CDlgIndSelBase::OnCommand(id);
}

bool CDlgIndSelHub::event(QEvent* e)
{
    if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_EDITSSELHUB) {
        // A record that is no hub becomes null here, and OnEditHub then returns 0 without changing
        // anything.
        m->Result = OnEditHub(dynamic_cast<CDS_HmHub*>(ResolveEditedRecord(*m)));
        return true;
    }
    return CDlgIndSelBase::event(e);
}

// ---- Notifications --------------------------------------------------------------------------

qint64 CDlgIndSelHub::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnNewDocument(wParam, lParam);
    if (!IsHubFeatureOn())
        return 0;
    m_pHubPicture->FindHub(QString());
    OnUnitChange(0, 0);
    ResetControls();
    // A new document has nothing to save yet.
    if (m_pProjectDB)
        m_pProjectDB->ClearUnsaved();
    // From here on UpdateTmpHub may build. A hidden dialog puts the build off and leaves
    // m_bTmpHubRebuildPending set; a visible one builds at once and clears it.
    m_bInputsReady = true;
    m_bTmpHubRebuildPending = true;
    if (isVisible()) {
        UpdateTmpHub(true);
        m_bTmpHubRebuildPending = false;
    }
    return 0;
}

qint64 CDlgIndSelHub::OnTechParamChange(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnTechParamChange(wParam, lParam);
    // Technical parameters feed into the hub, such as the lock on the valve location. Unlike the
    // unit and water handlers, this one also rebuilds while the dialog is hidden.
    if (IsHubFeatureOn() && !m_bRViewEmpty)
        UpdateTmpHub(false);
    return 0;
}

qint64 CDlgIndSelHub::OnUnitChange(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnUnitChange(wParam, lParam);
    if (isVisible() && IsHubFeatureOn()) {
        // Set before the rebuild, so that later parameter and fluid changes count the view as
        // showing a hub, even if m_bInputsReady still holds the build back.
        m_bRViewEmpty = false;
        UpdateTmpHub(false);
    }
    return 0;
}

qint64 CDlgIndSelHub::OnWaterChange(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnWaterChange(wParam, lParam);
    // Reacts to bit 2 of wParam alone: 2 and 3 trigger a rebuild, 1 does not.
    if ((wParam & 2) && isVisible() && !m_bRViewEmpty)
        UpdateTmpHub(false);
    return 0;
}
