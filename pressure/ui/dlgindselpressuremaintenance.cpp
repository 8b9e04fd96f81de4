/*
 * Lets the user choose a pressurisation type, a water make-up and degassing, suggests matching
 * products and stores the chosen one in the project. One input panel per application type, plus
 * one for no pressurisation, sits below the choices, and SwitchPanel shows one at a time. Suggest
 * gathers the choices and the panel's input into a new select list, which the result view reads
 * through m_pSource; Select writes the product picked there into a record. The view holds bare
 * pointers, so it is detached before the source or its list is replaced or destroyed. A stored
 * record is edited by its ID, and m_bEditMode follows from whether that record can still be found.
 */
#include "pressure/ui/dlgindselpressuremaintenance.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "batch/output/dlgpmgraphsoutput.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/database.h"
#include "core/table.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/views/pm/pmresultsource.h"
#include "indsel/views/pm/rviewsselpm.h"
#include "platform/ui/winmessage.h"
#include "pressure/select/selectpmlist.h"
#include "pressure/ui/dlgindselpmcooling.h"
#include "pressure/ui/dlgindselpmexcludedproducts.h"
#include "pressure/ui/dlgindselpmheating.h"
#include "pressure/ui/dlgindselpmno.h"
#include "pressure/ui/dlgindselpmsolar.h"
#include "pressure/ui/dlgpmwqselectionprefs.h"
#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "project/sselpmaint.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "ui/extcombobox.h"

#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kIdsPressurisation = 24004;     // "Pressurisation"
constexpr int kIdsPMTypeLabel = 24063;        // "Pressure maintenance type"
constexpr int kIdsOptionalFunctions = 24631;  // "Optional functions"
constexpr int kIdsWaterMakeUpLabel = 24532;   // "Water make-up"
constexpr int kIdsVacuumDegassing = 24065;    // "Vacuum degassing"
constexpr int kIdsSuggest = 24066;            // "Suggest"
constexpr int kIdsSelect = 24067;             // "Select"
constexpr int kIdsReset = 24496;              // "Reset"
constexpr int kIdsCancel = 24068;             // "Cancel"
constexpr int kIdsApply = 22842;              // "Apply"
// Replaces the Cancel button's text when UpdateEditModeButtons enters edit mode.
constexpr int kIdsEditCancel = 21933;         // "Cancel"
// Put back on the Select button, which reads "Apply" during an edit, once edit mode ends.
constexpr int kIdsSelectAgain = 22770;        // "Select"

// Item data of the entries that mean "none". They are compared with the combos' current data, so
// they must match the catalogue's IDs exactly.
const QString kNoMakeUp = QStringLiteral("WMUP_TYPE_NONE");
const QString kNoPMType = QStringLiteral("PMT_NONE_TAB");

// The tools pane's graphs page as the result view uses it.
class CPMGraphsPage : public IPMGraphsOutput {
public:
    void ClearData() override { m_Page.ClearData(false, -1); }
    // A page that cannot tell its height counts as 0 high.
    int GetRequiredHeight() override
    {
        int height = 0;
        return m_Page.GetRequiredHeight(&height) ? height : 0;
    }
    // The page takes chart views only: any other widget, or null, is refused with false before the
    // page is asked.
    bool AddChart(QWidget* chart) override
    {
        auto* view = qobject_cast<QChartView*>(chart);
        return view && m_Page.AddChart(view);
    }
    bool AddBitmap(const QPixmap& bitmap) override { return m_Page.AddBitmap(bitmap); }

private:
    CDlgPMGraphsOutput::CPMInterface m_Page;
};

} // namespace

// The qualified call names this class's set-up, which is also what runs here: during construction
// a virtual call does not reach a further derived class. m_pGraphs is made before it, in the
// initialiser list.
CDlgIndSelPressureMaintenance::CDlgIndSelPressureMaintenance(QWidget* parent)
    : CDlgSelectionBase(kKind, kTemplateId, parent), m_pGraphs(std::make_unique<CPMGraphsPage>())
{
    // The tab shows the dialog as it is made: it is set up here, as its neighbours are.
    CDlgIndSelPressureMaintenance::OnInitDialog();
}

// The source is compared first, so that a view which has meanwhile been given another source keeps
// it. The members are destroyed only after this body, so the view is detached while the list and
// graphs page still exist.
CDlgIndSelPressureMaintenance::~CDlgIndSelPressureMaintenance()
{
    // The view must not read a list that goes.
    if (auto* view = qobject_cast<CRViewSSelPM*>(GetLinkedRView()); view && view->GetSource() == m_pSource.get()) {
        view->SetSource(nullptr);
        view->SetGraphsOutput(nullptr);
    }
}

// ---- Set-up ---------------------------------------------------------------------------------

void CDlgIndSelPressureMaintenance::CreateControls()
{
    const auto label = [this](int id) {
        auto* l = new QLabel(this);
        SetDlgCtrlID(l, id);
        return l;
    };
    // Four buttons in one row: 90 wide at a step of 96, so lefts 8, 104, 200 and 296 leave gaps of
    // 6. A longer row needs the same step.
    const auto button = [this](int id, int left) {
        auto* b = new QPushButton(this);
        SetDlgCtrlID(b, id);
        b->setGeometry(left, 112, 90, 24);
        return b;
    };
    m_pLabelPMType = label(IDC_STATICPMTYPE);
    m_pComboPMType = new CExtComboBox(this);
    SetDlgCtrlID(m_pComboPMType, IDC_COMBOPMTYPE);
    m_pLabelOptional = label(IDC_STATICOPTIONAL);
    m_pLabelWaterMakeUp = label(IDC_STATICWATERMAKEUP);
    m_pComboWaterMakeUp = new CExtComboBox(this);
    SetDlgCtrlID(m_pComboWaterMakeUp, IDC_COMBOWATERMAKEUP);
    m_pCheckDegassing = new QCheckBox(this);
    SetDlgCtrlID(m_pCheckDegassing, IDC_CHECKDEGASSING);
    m_pButtonSuggest = button(IDC_BUTTONSUGGEST, 8);
    m_pButtonSelect = button(IDC_BUTTONSELECT, 104);
    m_pButtonReset = button(IDC_BUTTONRESET, 200);
    m_pButtonCancel = button(IDC_BUTTONCANCEL, 296);
    // Nothing can be selected until the result view reports a chosen product through
    // OnRViewSSelSelectionChanged.
    m_pButtonSelect->setEnabled(false);
    m_pButtonCancel->hide();
    // Never shown: it only marks where the panels start. CreatePanels moves them to its position,
    // and ContentBottom falls back to its top, 144, which is 8 below the buttons' lower edge at
    // 136.
    m_pPlaceholder = new QWidget(this);
    SetDlgCtrlID(m_pPlaceholder, IDC_PLACEHOLDER);
    m_pPlaceholder->setGeometry(0, 144, 1, 1);
    m_pPlaceholder->hide();
    PlaceChoiceRows();
    // activated and clicked come from the user, not from setting the index or the check in code.
    // Code that fills these controls therefore has to call the handlers itself, as OnNewDocument
    // and OnEditStoredSelection do.
    connect(m_pComboPMType, &QComboBox::activated, this, [this] { OnCbnSelChangePMType(); });
    connect(m_pComboWaterMakeUp, &QComboBox::activated, this, [this] { OnCbnSelChangeWaterMakeUp(); });
    connect(m_pCheckDegassing, &QCheckBox::clicked, this, [this] { OnBnClickedDegassing(); });
    connect(m_pButtonSuggest, &QPushButton::clicked, this, [this] { OnBnClickedSuggest(); });
    connect(m_pButtonSelect, &QPushButton::clicked, this, [this] { OnBnClickedSelect(); });
    connect(m_pButtonReset, &QPushButton::clicked, this, [this] { OnBnClickedReset(); });
    connect(m_pButtonCancel, &QPushButton::clicked, this, [this] { OnBnClickedCancel(); });
}

void CDlgIndSelPressureMaintenance::CreatePanels()
{
    // Except for kPanelNoPM, the keys double as application type values: OnApplicationTypeChange
    // and OnCbnSelChangePMType pass the type straight to SwitchPanel as the key.
    const std::pair<int, CDlgIndSelPMPanelBase*> panels[] = {
        {kPanelHeating, new CDlgIndSelPMHeating(this)},
        {kPanelCooling, new CDlgIndSelPMCooling(this)},
        {kPanelSolar, new CDlgIndSelPMSolar(this)},
        {kPanelNoPM, new CDlgIndSelPMNo(this)},
    };
    for (auto [key, panel] : panels) {
        panel->OnInitDialog();
        panel->move(m_pPlaceholder->pos());
        panel->hide();
        panel->setEnabled(false);
        // Set after the panel's own OnInitDialog, so that a panel still filling itself does not
        // propagate values through this dialog while m_mapPanels is incomplete.
        panel->SetCallbacks(this);
        m_mapPanels[key] = panel;
    }
}

bool CDlgIndSelPressureMaintenance::OnInitDialog()
{
    CDlgSelectionBase::OnInitDialog();
    CreateControls();
    const std::pair<int, int> texts[] = {
        {IDC_STATICPMTYPE, kIdsPMTypeLabel},       {IDC_STATICOPTIONAL, kIdsOptionalFunctions},
        {IDC_STATICWATERMAKEUP, kIdsWaterMakeUpLabel}, {IDC_CHECKDEGASSING, kIdsVacuumDegassing},
        {IDC_BUTTONSUGGEST, kIdsSuggest},          {IDC_BUTTONSELECT, kIdsSelect},
        {IDC_BUTTONRESET, kIdsReset},              {IDC_BUTTONCANCEL, kIdsCancel}};
    for (auto [control, text] : texts)
        SetDlgItemTextById(control, text);
    // CreateControls placed the rows while the labels were still empty. With the texts set, their
    // width hints have changed and the combos may have to move right.
    PlaceChoiceRows();
    CreatePanels();
    // The panels are created hidden: the first type evaluation shows one.
    m_iCurrentKey = kPanelHeating;
    BuildPrefsAvailability();
    OnApplicationTypeChange(ApplicationType());
    return true;
}

// Read from the project on each call instead of being kept here, so it follows changes made
// elsewhere. Without technical parameters the type is heating.
int CDlgIndSelPressureMaintenance::ApplicationType() const
{
    const CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(m_pProjectDB);
    return tech ? tech->GetInt(CDS_TechnicalParameter::eApplicationType) : kPanelHeating;
}

// Null without a project, or when PARAM_INDSEL is not an object of this type; callers have to test
// it.
CDS_IndSelParameter* CDlgIndSelPressureMaintenance::GetIndSelParameter() const
{
    return m_pProjectDB ? dynamic_cast<CDS_IndSelParameter*>(m_pProjectDB->Get(QStringLiteral("PARAM_INDSEL")).MP)
                        : nullptr;
}

QString CDlgIndSelPressureMaintenance::GetDlgCaption() const
{
    return PMText(kIdsPressurisation) + QStringLiteral(" - ") +
           PMText(CDS_TechnicalParameter::GetAppTypeTextID(ApplicationType()));
}

// Null when there is no main frame or the pressure maintenance view is not there, so each caller
// tests the result. The cast also turns down a view of another class at that index.
CRViewSSelSS* CDlgIndSelPressureMaintenance::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelPM*>(frame->GetExistingRightView(CRViewSSelPM::kRightViewIndex)) : nullptr;
}

CDlgIndSelPMPanelBase* CDlgIndSelPressureMaintenance::GetPanel(int key) const
{
    // find, not operator[]: a miss must not add a null entry, because the loops over m_mapPanels
    // call each panel without a test.
    const auto it = m_mapPanels.find(key);
    return it == m_mapPanels.end() ? nullptr : it->second;
}

// Empty when nothing is selected, which differs from kNoPMType: OnCbnSelChangePMType treats an
// empty ID as a type and shows the application type's panel.
QString CDlgIndSelPressureMaintenance::GetPMTypeID() const
{
    return m_pComboPMType->currentIndex() < 0 ? QString() : m_pComboPMType->currentData().toString();
}

QString CDlgIndSelPressureMaintenance::GetWaterMakeUpID() const
{
    return m_pComboWaterMakeUp->currentIndex() < 0 ? QString() : m_pComboWaterMakeUp->currentData().toString();
}

// ---- Panels ---------------------------------------------------------------------------------

void CDlgIndSelPressureMaintenance::SwitchPanel(int key)
{
    // The panel left is disabled as well as hidden, and the new one enabled as well as shown. A
    // key without a panel, such as kPanelNone, leaves nothing shown. Passing the current key hides
    // its panel and shows it again.
    if (CDlgIndSelPMPanelBase* shown = m_iCurrentKey != kPanelNone ? GetPanel(m_iCurrentKey) : nullptr) {
        shown->hide();
        shown->setEnabled(false);
    }
    m_iCurrentKey = key;
    if (CDlgIndSelPMPanelBase* panel = GetPanel(key)) {
        panel->show();
        panel->setEnabled(true);
    }
}

// The widest of three needs wins: the panels' fixed width, the minimum combo width and the combos'
// longest items, the last two counted from ComboLeft with a margin on the right.
int CDlgIndSelPressureMaintenance::ChoicesWidth() const
{
    const int comboLeft = ComboLeft();
    const int comboWidth = std::max({kComboWidth, m_pComboPMType->sizeHint().width(), m_pComboWaterMakeUp->sizeHint().width()});
    return std::max(int(CDlgIndSelPMPanelBase::kPanelWidth), comboLeft + comboWidth + kMargin);
}

int CDlgIndSelPressureMaintenance::ComboLeft() const
{
    // The combos start at kComboLeft unless the longer label needs more room. The 2 is the gap
    // between label and combo, and PlaceChoiceRows takes the same 2 off the label's width.
    const int label = std::max(m_pLabelPMType->sizeHint().width(), m_pLabelWaterMakeUp->sizeHint().width());
    return std::max(kComboLeft, kMargin + label + 2);
}

void CDlgIndSelPressureMaintenance::PlaceChoiceRows()
{
    // Rows are 21 high at fixed tops. The last, at 86, ends at 107, which leaves 5 above the
    // buttons at 112, so another row means moving the buttons and the placeholder too.
    const int left = ComboLeft();
    const int full = ChoicesWidth();
    const int combo = full - left - kMargin;
    m_pLabelPMType->setGeometry(kMargin, 8, left - kMargin - 2, 21);
    m_pComboPMType->setGeometry(left, 8, combo, 21);
    m_pLabelOptional->setGeometry(kMargin, 36, full - 2 * kMargin, 21);
    m_pLabelWaterMakeUp->setGeometry(kMargin, 60, left - kMargin - 2, 21);
    m_pComboWaterMakeUp->setGeometry(left, 60, combo, 21);
    m_pCheckDegassing->setGeometry(kMargin, 86, full - 2 * kMargin, 21);
    // The dialog grows to the choices but is not narrowed here, since the tab may have made it
    // wider. The height counts the current panel even while it is hidden.
    resize(std::max(full, width()), ContentBottom(false));
    // The tab hears of the new hint and fits its page and bars to it.
    updateGeometry();
}

int CDlgIndSelPressureMaintenance::ContentBottom(bool shownOnly) const
{
    const CDlgIndSelPMPanelBase* panel = m_iCurrentKey != kPanelNone ? GetPanel(m_iCurrentKey) : nullptr;
    // Qt's bottom() is top + height - 1, hence the + 1: a panel 300 high at 144 has bottom 443 and
    // the content ends at 444. isVisibleTo tells whether the panel would show with the dialog, so
    // it also holds before the dialog itself is shown.
    return panel && (!shownOnly || panel->isVisibleTo(this)) ? panel->geometry().bottom() + 1 : m_pPlaceholder->y();
}

QSize CDlgIndSelPressureMaintenance::sizeHint() const
{
    return QSize(ChoicesWidth(), ContentBottom(true));
}

void CDlgIndSelPressureMaintenance::ResizeToPanel()
{
    CDlgIndSelPMPanelBase* panel = GetPanel(m_iCurrentKey);
    if (!panel)
        return;
    resize(width(), panel->geometry().bottom() + 1);
    updateGeometry();
    // The container is shared with the other selection dialogs, so it is resized only while this
    // dialog is the current one.
    if (auto* tab = GetDlgLeftTabSelManager(); tab && tab->GetCurrentDialogKey() == kKind)
        tab->ResizeContainer(rect());
}

// Gives a value entered on one panel to the rest, so that it is still there after a change of
// application type. The source is left out, as it already holds the value; a null source would
// reach every panel.
template <typename F>
void CDlgIndSelPressureMaintenance::ForOtherPanels(CDlgIndSelPMPanelBase* source, F f)
{
    for (auto& [key, panel] : m_mapPanels)
        if (panel != source)
            f(panel);
}

void CDlgIndSelPressureMaintenance::PropagatePressurisationOn(CDlgIndSelPMPanelBase* source, int value)
{
    ForOtherPanels(source, [value](CDlgIndSelPMPanelBase* p) { p->SetPressurisationOn(value); });
}

void CDlgIndSelPressureMaintenance::PropagatePumpHead(CDlgIndSelPMPanelBase* source, double value)
{
    ForOtherPanels(source, [value](CDlgIndSelPMPanelBase* p) { p->SetPumpHead(value); });
}

void CDlgIndSelPressureMaintenance::PropagateNPSH(CDlgIndSelPMPanelBase* source, double value)
{
    ForOtherPanels(source, [value](CDlgIndSelPMPanelBase* p) { p->SetNPSH(value); });
}

void CDlgIndSelPressureMaintenance::PropagateMaxWidth(CDlgIndSelPMPanelBase* source, double value)
{
    ForOtherPanels(source, [value](CDlgIndSelPMPanelBase* p) { p->SetMaxWidth(value); });
}

void CDlgIndSelPressureMaintenance::PropagateMaxHeight(CDlgIndSelPMPanelBase* source, double value)
{
    ForOtherPanels(source, [value](CDlgIndSelPMPanelBase* p) { p->SetMaxHeight(value); });
}

void CDlgIndSelPressureMaintenance::FocusSuggestButton()
{
    if (m_pButtonSuggest)
        m_pButtonSuggest->setFocus();
}

void CDlgIndSelPressureMaintenance::EnableSelectButton(bool enable)
{
    if (m_pButtonSelect)
        m_pButtonSelect->setEnabled(enable);
}

bool CDlgIndSelPressureMaintenance::IsDegassingChecked() { return m_pCheckDegassing && m_pCheckDegassing->isChecked(); }

bool CDlgIndSelPressureMaintenance::IsWaterMakeUpSelected()
{
    // An empty combo (a catalogue without make-up types) offers no make-up either.
    const QString ID = GetWaterMakeUpID();
    return !ID.isEmpty() && ID != kNoMakeUp;
}

void CDlgIndSelPressureMaintenance::ResetView()
{
    // The product picked in the view goes with the reset, so Select must go too. m_pSelectList and
    // m_pSource stay until the next Suggest.
    EnableSelectButton(false);
    if (CRViewSSelSS* view = GetLinkedRView())
        view->Reset();
}

// ---- Choices --------------------------------------------------------------------------------

void CDlgIndSelPressureMaintenance::OnApplicationTypeChange(int type)
{
    UpdateLeftPaneCaption();
    // Without pressurisation the same panel serves every application type, so a type change resets
    // its inputs and does not switch. Otherwise a type that is already current leaves panel and
    // results alone.
    if (m_iCurrentKey == kPanelNoPM) {
        GetPanel(kPanelNoPM)->ResetToDefaults();
    } else if (type != m_iCurrentKey) {
        SwitchPanel(type);
        ClearResultView();
        if (CDlgIndSelPMPanelBase* panel = GetPanel(type)) {
            // Each call takes the state of its own group first and that of the other function
            // second, so the arguments swap places between the two lines.
            panel->ShowDegassingGroup(IsDegassingChecked(), IsWaterMakeUpSelected());
            panel->ShowWaterMakeUpGroup(IsWaterMakeUpSelected(), IsDegassingChecked());
        }
        ResizeToPanel();
    }
    UpdatePMWQPrefs();
}

void CDlgIndSelPressureMaintenance::OnCbnSelChangePMType()
{
    ClearResults();
    EnableSelectButton(false);
    if (GetPMTypeID() == kNoPMType) {
        SwitchPanel(kPanelNoPM);
        // With no pressurisation, no degassing and no make-up there is nothing to suggest a
        // product for.
        if (!IsDegassingChecked() && !IsWaterMakeUpSelected())
            m_pButtonSuggest->setEnabled(false);
        ClearResultView();
    } else {
        SwitchPanel(ApplicationType());
        m_pButtonSuggest->setEnabled(true);
        ClearResultView();
        ResizeToPanel();
    }
    UpdateSuggestButton();
    UpdatePMWQPrefs();
}

void CDlgIndSelPressureMaintenance::OnCbnSelChangeWaterMakeUp()
{
    ClearResults();
    EnableSelectButton(false);
    // Hidden panels are told as well, so that a later switch shows a panel whose groups already
    // match the choices.
    for (auto& [key, panel] : m_mapPanels)
        panel->ShowWaterMakeUpGroup(IsWaterMakeUpSelected(), IsDegassingChecked());
    // The panel is fitted again unless the no-pressurisation panel is current and combined
    // functions are wished for. In that case, choosing "none" as make-up takes the else branch and
    // drops the wish.
    if (m_iCurrentKey != kPanelNoPM || !m_Prefs.GetPrefValue(CPMWQPrefs::ePrefCombinedFunctions)) {
        ResizeToPanel();
    } else if (!IsWaterMakeUpSelected() || !IsDegassingChecked()) {
        // Combined functions need both: the wish goes with the make-up.
        m_Prefs.SetPrefValue(CPMWQPrefs::ePrefCombinedFunctions, false);
        if (CMainFrame* frame = GetMainFrame())
            frame->UpdateCommandStates();
    }
    UpdateSuggestButton();
    UpdatePMWQPrefs();
}

void CDlgIndSelPressureMaintenance::OnBnClickedDegassing()
{
    ClearResults();
    EnableSelectButton(false);
    for (auto& [key, panel] : m_mapPanels)
        panel->ShowDegassingGroup(IsDegassingChecked(), IsWaterMakeUpSelected());
    if (m_iCurrentKey != kPanelNoPM || !m_Prefs.GetPrefValue(CPMWQPrefs::ePrefCombinedFunctions))
        ResizeToPanel();
    UpdateSuggestButton();
    UpdatePMWQPrefs();
}

// ---- Suggest and Select ---------------------------------------------------------------------

void CDlgIndSelPressureMaintenance::FillInput(CPMInputUser* input)
{
    // This is the part of the input that belongs to the dialog; the current panel adds its own
    // through FillInputUser afterwards. Degassing is stored as 1 or 0, and OnEditStoredSelection
    // reads it back by comparing with 1.
    input->SetApplicationType(ApplicationType());
    input->SetPressureMaintenanceTypeID(GetPMTypeID());
    input->SetWaterMakeUpTypeID(GetWaterMakeUpID());
    input->SetDegassing(IsDegassingChecked() ? 1 : 0);
    input->SetPMWQPrefs(&m_Prefs);
    input->SetPMWQPrefsValidation(&m_Validation);
}

void CDlgIndSelPressureMaintenance::OnBnClickedSuggest()
{
    // Several handlers post Suggest as a command instead of calling it, and by the time it runs
    // another dialog may have become current.
    const ISelectionTab* tab = GetSelectionTab();
    if (!tab || tab->GetCurrentDialogKey() != kKind)
        return;
    ClearResults();
    auto* view = qobject_cast<CRViewSSelPM*>(GetLinkedRView());
    // The view must never read a list that is gone.
    if (view) {
        view->SetSource(nullptr);
        view->SetGraphsOutput(nullptr);
    }
    // The source points into the select list, so it is dropped before the next line replaces that
    // list.
    m_pSource.reset();
    m_pSelectList = std::make_unique<CSelectPMList>();
    CPMInputUser* input = m_pSelectList->GetpInputUser();
    CDlgIndSelPMPanelBase* panel = GetPanel(m_iCurrentKey);
    if (!input || !panel)
        return;
    FillInput(input);
    panel->FillInputUser(input);
    // From here on an early return leaves the view without a source: rejected input, or a
    // selection that finds nothing, shows no products rather than the previous ones.
    if (!panel->VerifyInputs(input))
        return;
    if (m_pSelectList->Select() == 0)
        return;
    m_bRViewEmpty = false;
    if (!view)
        return;
    m_pSource = std::make_unique<CPMSelectListSource>(m_pSelectList.get(),
                                                      IsPMTypeInCombo(QStringLiteral("PMT_EXPVSSLMBR_TAB")));
    view->SetSource(m_pSource.get());
    view->SetGraphsOutput(m_pGraphs.get());
    // This runs at each Suggest on the same view. Without UniqueConnection the excluded products
    // dialog would open once for every Suggest made so far.
    connect(view, &CRViewSSelPM::ExcludedProductsRequested, this,
            &CDlgIndSelPressureMaintenance::OnExcludedProductsRequested, Qt::UniqueConnection);
    // In edit mode the view is handed the stored record; this is null if the record has been
    // deleted since the edit began.
    view->Suggest(m_bEditMode ? GetEditedSelection() : nullptr, m_bEditMode);
}

bool CDlgIndSelPressureMaintenance::ConfirmSelection(CDS_SSelPMaint* record)
{
    // Completes the record before the user sees it: the project's water data, the input the list
    // was selected with, then the product chosen in the view. The caller has already checked
    // m_pProjectDB and m_pSelectList. True only if the confirmation ends with OK.
    if (const auto* wc = dynamic_cast<CDS_WaterCharacteristic*>(m_pProjectDB->Get(QStringLiteral("PARAM_WC")).MP))
        record->GetpSelInfos()->GetWC() = *wc->GetpWC();
    if (IPMInputUser* stored = record->GetpInputUser())
        stored->CopyFrom(*m_pSelectList->GetpInputUser());
    if (auto* view = qobject_cast<CRViewSSelPM*>(GetLinkedRView()))
        view->FillInSelected(record);
    CDlgConfSel dlg(this);
    dlg.SetSSelPMaint(record);
    return dlg.DoModal() == IDOK;
}

void CDlgIndSelPressureMaintenance::OnBnClickedSelect()
{
    // Also reached from the result view's notification, and possible before any Suggest, when
    // there is no list to take the input from.
    if (!isVisible() || !m_pProjectDB || !m_pSelectList || !m_pSelectList->GetpInputUser())
        return;
    CDS_SSelPMaint* edited = GetEditedSelection();
    // The choice is written into a record of its own; an edited record takes it only once the
    // user confirms, so that a cancelled confirmation leaves it as it was.
    IDPTR ref;
    if (!m_pProjectDB->CreateObject(ref, QStringLiteral("CDS_SSelPMaint")))
        return;
    auto* record = dynamic_cast<CDS_SSelPMaint*>(ref.MP);
    if (!record) {
        m_pProjectDB->DeleteObject(ref, true);
        return;
    }
    // Copy writes into its argument. The new record starts with all the edited one holds, and
    // ConfirmSelection then overwrites the water data, input and product.
    if (edited)
        edited->Copy(record);
    if (!ConfirmSelection(record)) {
        m_pProjectDB->DeleteObject(ref, true);
        return;
    }
    if (edited) {
        // The edited object is overwritten, not replaced, so it keeps its place in the project;
        // the temporary record is then deleted.
        record->Copy(edited);
        m_pProjectDB->DeleteObject(ref, true);
        m_pProjectDB->Modified();
    } else {
        auto* table = dynamic_cast<CTable*>(m_pProjectDB->Get(QStringLiteral("PRESSMAINT_TAB")).MP);
        if (!table) {
            // Kept nowhere, the record would be lost to the user: it goes again.
            m_pProjectDB->DeleteObject(ref, true);
            return;
        }
        table->Insert(ref);
        // Numbering comes after the insertion, so that the new record is already in the table when
        // numbers are given out.
        m_pProjectDB->NumberNewSelections(QStringLiteral("CDS_SSelPMaint"));
    }
    // Tests the mode, not edited: if the record was deleted during the edit, the choice has been
    // inserted as a new one above, and edit mode still has to end.
    if (m_bEditMode) {
        m_strEditedID.clear();
        UpdateEditModeButtons();
        PostCommand(m_pButtonSuggest);
    }
    // Has to follow UpdateEditModeButtons, which disables Select when it leaves edit mode.
    EnableSelectButton(true);
}

// ---- Edit mode ------------------------------------------------------------------------------

CDS_SSelPMaint* CDlgIndSelPressureMaintenance::GetEditedSelection() const
{
    // The record is looked up by ID each time, so no pointer can outlive it. One that is still
    // found but marked as deleted counts as gone.
    if (m_strEditedID.isEmpty() || !m_pProjectDB)
        return nullptr;
    auto* record = dynamic_cast<CDS_SSelPMaint*>(m_pProjectDB->Get(m_strEditedID).MP);
    return record && !record->IsDeleted() ? record : nullptr;
}

void CDlgIndSelPressureMaintenance::UpdateEditModeButtons()
{
    // The mode is derived from the record. To enter it, set m_strEditedID and call this; to leave
    // it, clear the ID and call this. An ID whose record is gone ends the mode as well.
    if (GetEditedSelection()) {
        SetDlgItemTextById(IDC_BUTTONSELECT, kIdsApply);
        m_pButtonCancel->show();
        m_pButtonCancel->setEnabled(true);
        SetDlgItemTextById(IDC_BUTTONCANCEL, kIdsEditCancel);
        m_bEditMode = true;
        return;
    }
    m_strEditedID.clear();
    SetDlgItemTextById(IDC_BUTTONSELECT, kIdsSelectAgain);
    m_pButtonSelect->setEnabled(false);
    m_pButtonCancel->hide();
    m_bEditMode = false;
}

void CDlgIndSelPressureMaintenance::OnBnClickedCancel()
{
    // Only the edit ends: the inputs loaded from the record stay in the controls, and the posted
    // Suggest lists products for them outside edit mode.
    m_strEditedID.clear();
    UpdateEditModeButtons();
    PostCommand(m_pButtonSuggest);
}

void CDlgIndSelPressureMaintenance::OnBnClickedReset()
{
    ClearResults();
    EnableSelectButton(false);
    if (m_bEditMode) {
        m_strEditedID.clear();
        UpdateEditModeButtons();
    }
    // Only the current panel goes back to its defaults; the two combos, the degassing check and
    // the other panels keep their state. Unlike Cancel, no new Suggest is posted.
    if (CDlgIndSelPMPanelBase* panel = GetPanel(m_iCurrentKey))
        panel->ResetToDefaults();
}

qint64 CDlgIndSelPressureMaintenance::OnEditStoredSelection(CData* data)
{
    auto* record = dynamic_cast<CDS_SSelPMaint*>(data);
    auto* input = record ? dynamic_cast<CPMInputUser*>(record->GetpInputUser()) : nullptr;
    CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(m_pProjectDB);
    if (!input || !tech)
        return 0;
    const int type = input->GetApplicationType();
    const int offered = tech->GetInt(CDS_TechnicalParameter::ePMAppTypes);
    // Types are bits, and each bit of the record's type must be among those offered. With 3
    // offered, type 2 gives 2 & ~3 = 0 and passes, while type 4 leaves 4 and the edit is not
    // started.
    if (type <= 0 || (type & ~offered) != 0)
        return 0;
    m_strEditedID = record->GetID();
    // Copied before the handlers below run, since they read the combined functions preference.
    m_Prefs.CopyFrom(input->GetPMWQPrefs());
    CMainFrame* frame = GetMainFrame();
    // Both flags stay down until the controls and the panel hold the stored input.
    m_bInputsReady = false;
    m_bInitialised = false;
    if (frame) {
        frame->UpdateCommandStates();
        if (CDlgLTtabctrl* tabs = frame->GetLeftTabCtrl())
            tabs->ActivateTab(CDlgLeftTabSelManager::kTabIndex);
        frame->SelectProductCategory(9);
        // Must come before OnCbnSelChangePMType, which picks the panel by the project's
        // application type.
        frame->SetApplicationType(type);
    }
    auto* fluid = dynamic_cast<CDS_WaterCharacteristic*>(m_pProjectDB->Get(QStringLiteral("PARAM_WC")).MP);
    if (fluid) {
        // The project's water takes the values the record was selected with, so that the Suggest
        // posted below works from the same fluid.
        const CWaterChar& stored = record->GetpSelInfos()->GetWC();
        fluid->SetAdditFamID(stored.GetAdditFamID());
        fluid->SetAdditID(stored.GetAdditID());
        fluid->SetTemp(stored.GetTemp());
        fluid->SetTfreez(stored.GetTfreez());
        fluid->SetPcWeight(stored.GetPcWeight());
        fluid->SetDens(stored.GetDens());
        fluid->SetKinVisc(stored.GetKinVisc());
        fluid->SetSpecifHeat(stored.GetSpecifHeat());
        fluid->SetSpecifHeatKnown(stored.IsSpecifHeatKnown());
        // The absolute value makes the difference positive for heating and cooling alike: supply
        // 70 and return 50 give 20, supply 6 and return 12 give 6.
        tech->SetDefaultISDT(std::fabs(input->GetReturnTemperature() - input->GetSupplyTemperature()));
        if (frame)
            frame->UpdateRibbonTechParams();
    }
    // The make-up is filled before the degassing handler runs, because that handler passes both
    // states to the panels.
    FillWaterMakeUpCombo(input->GetWaterMakeUpTypeID());
    m_pCheckDegassing->setChecked(input->GetDegassing() == 1);
    OnBnClickedDegassing();
    FillPMTypeCombo(input->GetPressureMaintenanceTypeID());
    OnCbnSelChangePMType();
    // A record without a pressurisation type had its input entered on the no-pressurisation panel,
    // so it is loaded there.
    const int key = input->HasPressureMaintenanceType() ? type : kPanelNoPM;
    if (CDlgIndSelPMPanelBase* panel = GetPanel(key))
        panel->LoadFromInputUser(input);
    m_bInitialised = true;
    m_bInputsReady = true;
    // Comes after the handlers above, each of which disables Select. UpdateEditModeButtons leaves
    // the button enabled when it enters edit mode.
    EnableSelectButton(true);
    UpdateEditModeButtons();
    PostCommand(m_pButtonSuggest);
    return 0;
}

qint64 CDlgIndSelPressureMaintenance::OnPMWQPrefChanged(quintptr control, qintptr value)
{
    // Control 0 carries the combined functions wish in value. Whatever the control, the results
    // shown no longer fit the preferences and are reset.
    if (control == 0) {
        m_Prefs.SetPrefValue(CPMWQPrefs::ePrefCombinedFunctions, value != 0);
        UpdateSuggestButton();
    }
    ResetView();
    return 1;
}

void CDlgIndSelPressureMaintenance::OnExcludedProductsRequested(int kind)
{
    auto* view = qobject_cast<CRViewSSelPM*>(GetLinkedRView());
    // A request counts only while the view shows this dialog's own source, because the dialog
    // below reads m_pSelectList, the list behind that source.
    if (!view || !m_pSource || view->GetSource() != m_pSource.get())
        return;
    CDlgIndSelPMExcludedProducts dialog(m_pSelectList.get(), kind, view);
    dialog.DoModal();
}

// ---- Notifications --------------------------------------------------------------------------

qint64 CDlgIndSelPressureMaintenance::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgSelectionBase::OnNewDocument(wParam, lParam);
    m_bInitialised = false;
    CDS_IndSelParameter* parameters = GetIndSelParameter();
    if (!parameters)
        return -1;
    // Both combos and the check are set before the first handler runs, as each handler reads the
    // state of the others. Setting them in code does not trigger the handlers, so they are called
    // by hand.
    FillPMTypeCombo(parameters->m_PMPressureMaintenanceTypeID);
    FillWaterMakeUpCombo(parameters->m_PMWaterMakeUpID);
    m_pCheckDegassing->setChecked(parameters->m_iPMDegassingChecked != 0);
    OnBnClickedDegassing();
    m_Prefs.SetPrefValue(CPMWQPrefs::ePrefWaterMakeUpBreakTank, parameters->m_bPMWaterMakeupBreakTank);
    OnCbnSelChangePMType();
    OnCbnSelChangeWaterMakeUp();
    // Edit mode itself ends with the next Select, Cancel or Reset.
    m_strEditedID.clear();
    m_bInitialised = true;
    return InputsLoaded(parameters);
}

void CDlgIndSelPressureMaintenance::SaveSelectionParameters()
{
    CDS_IndSelParameter* parameters = GetIndSelParameter();
    if (!parameters)
        return;
    parameters->m_iPMApplicationType = ApplicationType();
    // IDs are kept to 23 characters; kNoMakeUp, with 14, fits whole. A longer ID would be cut and
    // would no longer equal the combo's item data when read back.
    parameters->m_PMPressureMaintenanceTypeID = GetPMTypeID().left(23);
    parameters->m_PMWaterMakeUpID = GetWaterMakeUpID().left(23);
    parameters->m_iPMDegassingChecked = IsDegassingChecked() ? 1 : 0;
    parameters->m_bPMWaterMakeupBreakTank = m_Prefs.GetPrefValue(CPMWQPrefs::ePrefWaterMakeUpBreakTank);
    // Every panel saves, not just the one shown, so inputs for the other application types are
    // kept too.
    for (auto& [key, panel] : m_mapPanels)
        panel->SaveSelectionParameters();
    if (CRViewSSelSS* view = GetLinkedRView())
        view->SaveColumnWidths(parameters);
}

qint64 CDlgIndSelPressureMaintenance::OnPipeChange(quintptr wParam, qintptr)
{
    if (wParam == 0)
        ResetView();
    return 0;
}

qint64 CDlgIndSelPressureMaintenance::OnTechParamChange(quintptr, qintptr)
{
    ResetView();
    return 0;
}

qint64 CDlgIndSelPressureMaintenance::OnUnitChange(quintptr, qintptr)
{
    ResetView();
    return 0;
}

qint64 CDlgIndSelPressureMaintenance::OnWaterChange(quintptr wParam, qintptr)
{
    // Only bit 2 of the flags affects the results: 2 and 3 reset the view, 1 does not.
    if (wParam & 2)
        ResetView();
    return 0;
}

bool CDlgIndSelPressureMaintenance::event(QEvent* e)
{
    // The two application messages are answered here and go no further. A layout request is
    // handled and still passed to the base class; it may arrive before CreateControls has run,
    // hence the test of the combo. Placing the rows does not repeat it endlessly, as
    // updateGeometry notifies the parent, not this dialog.
    if (CWindowMessage* m = AsWindowMessage(e)) {
        if (m->Message() == WM_USER_EDITSSELPM) {
            m->Result = OnEditStoredSelection(ResolveEditedRecord(*m));
            return true;
        }
        if (m->Message() == WM_USER_PMPREFCHANGE) {
            m->Result = OnPMWQPrefChanged(m->WParam(), m->LParam());
            return true;
        }
    }
    // A combo's or label's hint changed (new items, a new font): the rows are placed again.
    if (e->type() == QEvent::LayoutRequest && m_pComboPMType)
        PlaceChoiceRows();
    return CDlgSelectionBase::event(e);
}

// ---- The result view's notifications -------------------------------------------------------

void CDlgIndSelPressureMaintenance::OnRViewSSelSelectProduct()
{
    // Notifications count only while this dialog is shown, so a hidden one does not store a
    // record.
    if (isVisible())
        OnBnClickedSelect();
}

void CDlgIndSelPressureMaintenance::OnRViewSSelSelectionChanged(bool selected)
{
    if (isVisible())
        EnableSelectButton(selected);
}

void CDlgIndSelPressureMaintenance::OnRViewSSelLostFocusWithTabKey(bool backward)
{
    if (!isVisible())
        return;
    CDlgIndSelPMPanelBase* panel = GetPanel(m_iCurrentKey);
    // Tabbing backwards out of the results enters the panel from its end, since the panel lies
    // just before them. Forwards, or with no visible panel, the focus goes to the dialog's own
    // controls.
    if (backward && panel && panel->isVisible()) {
        panel->FocusControl(FocusBackward);
        return;
    }
    FocusControl(FocusForward);
}

void CDlgIndSelPressureMaintenance::OnRViewSSelKeyboardEvent(int key)
{
    if (!isVisible())
        return;
    // Enter selects when a product can be selected and otherwise asks for suggestions. Both Qt's
    // key values and the plain codes 13 and 27 are accepted.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == 13)
        PostCommand(m_pButtonSelect && m_pButtonSelect->isEnabled() ? m_pButtonSelect : m_pButtonSuggest);
    else if (key == Qt::Key_Escape || key == 27)
        FocusControl(FocusForward | FocusEdits);
}

// ---- Registration ---------------------------------------------------------------------------

void RegisterPressureUiLibrary()
{
    // The dialog's width follows its combos' longest items: only the made dialog can tell it.
    RegisterSelectionDialog(CDlgIndSelPressureMaintenance::kKind, [](QWidget* parent) -> CDialogExt* {
        return new CDlgIndSelPressureMaintenance(parent);
    });
    // The ribbon's preferences: IDOK only when the dialog changed them.
    RegisterCommandLauncher(9075, [](const SCommandCall& call) {
        const ISelectionTab* tab = GetSelectionTab();
        // The dialog edits the owner's preferences in place through the pointer. The cast gives
        // null when the tab has no pressure maintenance dialog to offer, and the command then
        // counts as cancelled.
        auto* owner = tab ? dynamic_cast<CDlgIndSelPressureMaintenance*>(tab->GetPMPrefs()) : nullptr;
        if (!owner)
            return int(IDCANCEL);
        CDlgPMWQSelectionPrefs dialog(&owner->GetPrefs(), call.frame);
        // OK without a change is reported as cancel, so the caller does not react to preferences
        // that stayed the same.
        return dialog.DoModal() == IDOK && dialog.GetModified() ? int(IDOK) : int(IDCANCEL);
    });
}
