/*
 * Drives the work that the batch selection dialogs share, from the criteria combos and the typed
 * grid rows to suggested products and their storing in the project. SetUpKind makes the controls,
 * binds them and initialises the dialog, in that order. Buttons, application messages and grid
 * notifications then act on one BatchSelData, whose m_iInputState, m_iResults and m_iValidated
 * decide what they may do. Shown results lock the grid; a change of criteria asks first, then
 * clears them and suggests again. Validating stores the solved rows, after which a parameter
 * change no longer clears the results.
 */
#include "batch/selection/dlgbatchselbase.h"

#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "platform/ui/winmessage.h"
#include "project/batchselparameter.h"
#include "project/datastruct.h"
#include "project/ssel.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/imagelist.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

constexpr int kIdsRadioFlow = 23905;
constexpr int kIdsRadioPowerDT = 23906;
constexpr int kIdsSuggest = 23913;
constexpr int kIdsCancel = 23914;
constexpr int kIdsValidate = 23915;
// Replaces the Validate button's text while a row is edited in the result view.
constexpr int kIdsApply = 22842;
constexpr int kIdsGroupBelow65 = 23917;
constexpr int kIdsGroupAbove50 = 23918;
// Label texts, type to PN.
constexpr int kIdsLevelLabels[CDlgBatchSelBase::kLevels] = {23907, 23908, 23909, 23910, 23911, 23912};
// The image lists of the frames' icons (normal, checked) and the icons in them.
constexpr int kImageListNormal = 3;
constexpr int kImageListChecked = 4;
constexpr int kIconFlowPower = 5;
constexpr int kIconSizeRange = 0;
// The catalogue lists of the batch dialogs: mode 3.
constexpr int kBatchContext = 3;
// The length PARAM_BATCHSEL keeps of an ID.
constexpr int kBatchStoredIDLength = 23;
constexpr int kCombo2w3w = 1060;
constexpr quint32 kWaterSelectionBit = 0x2; // the fluid change concerns the selections


// The request of a range's criteria lists: the levels chosen in the range, its size keys. The
// balancing valves' types leave out fixed orifices and measuring valves.
SChoiceRequest CriteriaRequest(const BatchSelCriteria& criteria, bool above50, int minSize, int maxSize)
{
    // A copy, because CriteriaID hands out a writable reference and so takes no const criteria.
    BatchSelCriteria c = criteria;
    return {.type = CDlgBatchSelBase::CriteriaID(c, above50, CDlgBatchSelBase::LevelType),
            .family = CDlgBatchSelBase::CriteriaID(c, above50, CDlgBatchSelBase::LevelFamily),
            .bodyMaterial = CDlgBatchSelBase::CriteriaID(c, above50, CDlgBatchSelBase::LevelMaterial),
            .connect = CDlgBatchSelBase::CriteriaID(c, above50, CDlgBatchSelBase::LevelConnect),
            .version = CDlgBatchSelBase::CriteriaID(c, above50, CDlgBatchSelBase::LevelVersion),
            .context = kBatchContext,
            .minSize = minSize,
            .maxSize = maxSize,
            .excludeFixedOrifice = true,
            .excludeMeasuringValve = true};
}

} // namespace

// The first index is the size range (0 below 65, 1 above 50), the second the level from type to
// PN. BindControls looks the controls up by these ids, so a dialog must give its combos and labels
// the same ones.
const CDlgBatchSelBase::SComboIds CDlgBatchSelBase::kComboIds[2][kLevels] = {
    {{1294, 1293}, {1296, 1295}, {1299, 1297}, {1300, 1298}, {1303, 1301}, {1304, 1302}},
    {{1065, 1455}, {1186, 1456}, {1779, 1345}, {1046, 1342}, {1051, 1311}, {1109, 1399}},
};

CDlgBatchSelBase::CDlgBatchSelBase(int selectionKind, int dialogId, QWidget* parent)
    : CDlgSelectionBase(selectionKind, dialogId, parent)
{
    ReadSizeKeys();
}

CDlgBatchSelBase::~CDlgBatchSelBase()
{
    // The rows go with their data; their editing records are the project's, which may be gone.
    // The output may go first when the frame closes; a dialog that goes first leaves no handler.
    if (m_pBatchSelData && m_pRegisteredOutput)
        m_pBatchSelData->UnregisterNotificationHandler(this, m_eSelectionKind);
}

// Returns the criteria's own string, not a copy: callers read, overwrite and clear the stored
// choice through it. Any level outside the named cases ends at the PN.
QString& CDlgBatchSelBase::CriteriaID(BatchSelCriteria& criteria, bool above50, int level)
{
    BatchSelCriteria::SizeCriteria& range = above50 ? criteria.Above50 : criteria.Below65;
    switch (level) {
    case LevelType: return range.TypeID;
    case LevelFamily: return range.FamilyID;
    case LevelMaterial: return range.BodyMaterialID;
    case LevelConnect: return range.ConnectID;
    case LevelVersion: return range.VersionID;
    default: return range.PNID;
    }
}

void CDlgBatchSelBase::ReadSizeKeys()
{
    // The size key of a "DN_TAB" entry is the integer of its first ID text.
    auto key = [this](const char* ID) {
        // Without a product database, a "DN_TAB" table, the entry or an integer in it, the key is
        // 0.
        auto* table = m_pProductDB ? dynamic_cast<CTable*>(m_pProductDB->Get(QStringLiteral("DN_TAB")).MP) : nullptr;
        auto* entry = table ? dynamic_cast<CDB_StringID*>(m_pProductDB->Get(QLatin1String(ID)).MP) : nullptr;
        int value = 0;
        return entry && entry->GetIDAsInt(0, value) ? value : 0;
    };
    // These keys bound the two size ranges of the criteria lists: up to DN 50 and from DN 65.
    m_iDN50 = key("DN_50");
    m_iDN65 = key("DN_65");
}

// The order counts: BindControls finds by id what BuildControls made, and OnInitDialog writes
// texts and states through the bound pointers. With an empty recordTable, ValidateResults stores
// nothing.
void CDlgBatchSelBase::SetUpKind(quint16 layoutWindow, quint16 layoutSheet, const QString& recordTable)
{
    SetColumnLayoutRecord(layoutWindow, layoutSheet);
    m_strRecordTable = recordTable;
    BuildControls();
    BindControls();
    OnInitDialog();
}

// A control the dialog does not have, or one of another class, gives a null pointer, so the code
// using these members tests each of them first.
void CDlgBatchSelBase::BindControls()
{
    auto item = [this](int id) { return GetDlgItem(id); };
    m_pGroupFlowPower = qobject_cast<CXGroupBox*>(item(IDC_GROUPFLOWPOWER));
    m_pGroupBelow65 = qobject_cast<CXGroupBox*>(item(IDC_GROUPBELOW65));
    m_pGroupAbove50 = qobject_cast<CXGroupBox*>(item(IDC_GROUPABOVE50));
    m_pRadioFlow = qobject_cast<QRadioButton*>(item(IDC_RADIOFLOW));
    m_pRadioPowerDT = qobject_cast<QRadioButton*>(item(IDC_RADIOPOWERDT));
    m_pButtonSuggest = qobject_cast<QPushButton*>(item(IDC_BUTTONSUGGEST));
    m_pButtonValidate = qobject_cast<QPushButton*>(item(IDC_BUTTONVALIDATE));
    m_pButtonCancel = qobject_cast<QPushButton*>(item(IDC_BUTTONCANCEL));
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level) {
            m_pCombos[range][level] = qobject_cast<CExtComboBox*>(item(kComboIds[range][level].combo));
            m_pLabels[range][level] = qobject_cast<QLabel*>(item(kComboIds[range][level].label));
            // Qt sends activated only for the user's choice, so filling the lower combos from code
            // does not start the handler a second time.
            if (CExtComboBox* combo = m_pCombos[range][level])
                connect(combo, &QComboBox::activated, this, [this, range, level] { OnCbnSelChange(range == 1, level); });
        }
    if (m_pButtonSuggest)
        connect(m_pButtonSuggest, &QPushButton::clicked, this, [this] { Suggest(); });
    if (m_pButtonValidate)
        connect(m_pButtonValidate, &QPushButton::clicked, this, [this] { Validate(); });
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    // A click on either button leads to FlowOrPower, which reads the state of m_pRadioFlow alone.
    // Setting the check from code, as OnInitDialog does, sends no clicked signal.
    for (QRadioButton* radio : {m_pRadioFlow, m_pRadioPowerDT})
        if (radio)
            connect(radio, &QRadioButton::clicked, this, [this] { FlowOrPower(); });
}

// Builds one of two layouts. With dpId 0 the radio buttons stand above each other with the push
// buttons in a column beside the frame, and null is returned. Otherwise the radio buttons share a
// line, a Dp check box with that id follows below a rule, the push buttons form a row under the
// frame, and the check box is returned.
QCheckBox* CDlgBatchSelBase::BuildFlowPowerAndButtons(QVBoxLayout* layout, int dpId)
{
    auto* flowPower = new CXGroupBox(this, IDC_GROUPFLOWPOWER);
    QRadioButton* radios[2] = {};
    for (int i : {0, 1}) {
        // Both radio buttons have the frame as parent, which makes Qt treat them as one exclusive
        // group.
        radios[i] = new QRadioButton(flowPower);
        SetDlgCtrlID(radios[i], i == 0 ? IDC_RADIOFLOW : IDC_RADIOPOWERDT);
    }
    auto addButtons = [this](QBoxLayout* buttons) {
        // The ids are what BindControls later finds the buttons by; the dialog is their parent,
        // not the frame.
        for (int id : {IDC_BUTTONSUGGEST, IDC_BUTTONVALIDATE, IDC_BUTTONCANCEL}) {
            auto* button = new QPushButton(this);
            SetDlgCtrlID(button, id);
            buttons->addWidget(button);
        }
    };
    if (dpId == 0) {
        auto* fp = new QVBoxLayout(flowPower);
        fp->setContentsMargins(8, 20, 8, 8);
        fp->addWidget(radios[0]);
        fp->addWidget(radios[1]);
        auto* top = new QHBoxLayout;
        top->addWidget(flowPower, 1);
        auto* buttons = new QVBoxLayout;
        addButtons(buttons);
        top->addLayout(buttons);
        layout->addLayout(top);
        return nullptr;
    }
    auto* fp = new QGridLayout(flowPower);
    fp->setContentsMargins(8, 20, 8, 8);
    auto* line = new QFrame(flowPower);
    line->setFrameShape(QFrame::HLine);
    SetDlgCtrlID(line, IDC_LINEFLOWPOWER);
    auto* dp = new QCheckBox(flowPower);
    SetDlgCtrlID(dp, dpId);
    fp->addWidget(radios[0], 0, 0);
    fp->addWidget(radios[1], 0, 1);
    fp->addWidget(line, 1, 0, 1, 2);
    fp->addWidget(dp, 2, 0, 1, 2);
    layout->addWidget(flowPower);
    auto* buttons = new QHBoxLayout;
    addButtons(buttons);
    layout->addLayout(buttons);
    return dp;
}

// The state before any results: Validate has nothing to store, and Cancel appears only while
// UpdateValidateButton is in edit mode.
void CDlgBatchSelBase::InitButtonStates()
{
    if (m_pButtonValidate)
        m_pButtonValidate->setEnabled(false);
    if (m_pButtonCancel) {
        m_pButtonCancel->setVisible(false);
        m_pButtonCancel->setEnabled(false);
    }
    // Selecting comes with the rows' life; until then there is nothing to suggest.
    if (m_pButtonSuggest)
        m_pButtonSuggest->setEnabled(false);
}

bool CDlgBatchSelBase::OnInitDialog()
{
    CDlgSelectionBase::OnInitDialog();
    // Everything below relies on the data object; when it cannot be made, the texts and icons stay
    // unset and the caller gets false.
    if (!CreateBatchSelData())
        return false;
    // Selection kind to the cvKind of a catalogue request. BuildCriteriaList looks up kinds 14 to
    // 16 here: a dialog of kind 14 asks with cvKind 3, one of kind 15 with 1.
    m_mapCvKind = {{11, 8}, {12, 8}, {13, 8}, {14, 3}, {15, 1}, {16, 2}};
    // The frames take the controls lying inside them; laid out first, or every control still at
    // its default place would lie inside each frame.
    if (layout())
        layout()->activate();
    const CImageList* normal = SharedImageList(kImageListNormal);
    const CImageList* checked = SharedImageList(kImageListChecked);
    auto icons = [&](CXGroupBox* box, int icon) {
        if (!box)
            return;
        box->SetImageListIcon(normal, icon, 0);
        box->SetImageListIcon(checked, icon, 1);
        box->CollectChildWindows();
    };
    icons(m_pGroupFlowPower, kIconFlowPower);
    icons(GetGroupBelow65(), kIconSizeRange);
    icons(GetGroupAbove50(), kIconSizeRange);
    if (m_pRadioFlow) {
        SetWndTextById(m_pRadioFlow, kIdsRadioFlow);
        // Agrees with the initial m_bFlowMode = true of the data.
        m_pRadioFlow->setChecked(true);
    }
    if (m_pRadioPowerDT)
        SetWndTextById(m_pRadioPowerDT, kIdsRadioPowerDT);
    const std::pair<QPushButton*, int> buttons[] = {
        {m_pButtonSuggest, kIdsSuggest}, {m_pButtonValidate, kIdsValidate}, {m_pButtonCancel, kIdsCancel}};
    for (auto [button, text] : buttons)
        if (button)
            SetWndTextById(button, text);
    if (CXGroupBox* box = GetGroupBelow65())
        box->SetText(kIdsGroupBelow65);
    if (CXGroupBox* box = GetGroupAbove50())
        box->SetText(kIdsGroupAbove50);
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level)
            if (QLabel* label = GetComboLabel(range == 1, level))
                SetWndTextById(label, kIdsLevelLabels[level]);
    // The facade's own index and the kind passed to its calls must be the same value, so that they
    // address the same grid.
    m_pBatchSelData->SetOutputIndex(m_eSelectionKind);
    return true;
}

// Null both for a level out of range and for a combo the dialog lacks, so that callers need one
// test only.
CExtComboBox* CDlgBatchSelBase::GetCombo(bool above50, int level) const
{
    return level >= 0 && level < kLevels ? m_pCombos[above50 ? 1 : 0][level] : nullptr;
}

QLabel* CDlgBatchSelBase::GetComboLabel(bool above50, int level) const
{
    return level >= 0 && level < kLevels ? m_pLabels[above50 ? 1 : 0][level] : nullptr;
}

// Without the combo the answer is 3. Otherwise it is the current item's data, and anything outside
// 0 to 2 becomes 0: data 2 gives 2, data 7 gives 0, and an item without data gives 0 as well.
int CDlgBatchSelBase::Get2w3w() const
{
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kCombo2w3w));
    if (!combo)
        return 3;
    const int value = combo->currentData().toInt();
    return value >= 0 && value <= 2 ? value : 0;
}

// Null without a project, without the record, or when the entry is of another class; callers must
// test it.
CDS_BatchSelParameter* CDlgBatchSelBase::GetBatchSelParameter() const
{
    return m_pProjectDB ? dynamic_cast<CDS_BatchSelParameter*>(m_pProjectDB->Get(QStringLiteral("PARAM_BATCHSEL")).MP)
                        : nullptr;
}

// Compares with the shortened text, not with the full ID. An ID of 30 characters is stored as its
// first 23, and storing it again finds no difference and writes nothing.
void CDlgBatchSelBase::StoreID(QString& stored, const QString& ID)
{
    const QString cut = ID.left(kBatchStoredIDLength);
    if (stored != cut)
        stored = cut;
}

// Keeps the pipe series and size in the project; OnNewDocument reads them back to set the ribbon.
void CDlgBatchSelBase::SaveSelectionParameters()
{
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters)
        return;
    StoreID(parameters->m_PipeSeriesID, GetPipeSeriesIDPtr().ID);
    StoreID(parameters->m_PipeSizeID, GetPipeSizeIDPtr().ID);
}

// Works on the grid: it does nothing until the facade is bound, then brings the kind's grid
// forward and sets it up with redraw paused.
void CDlgBatchSelBase::UpdateLeftPaneCaption()
{
    if (!m_pBatchSelData || !m_pBatchSelData->Init())
        return;
    // The kind's grid becomes the batch output's current one.
    if (auto* output = qobject_cast<CDlgOutput*>(m_pBatchSelData->GetpDlgOutput()))
        output->ShowOutput(m_eSelectionKind, true);
    const bool paused = PauseRedraw();
    SetupOutput();
    ResumeRedraw(paused);
}

void CDlgBatchSelBase::ActivateResultView()
{
    CMainFrame* frame = GetMainFrame();
    CRViewSSelSS* view = GetLinkedRView();
    if (!frame || !view)
        return;
    // The frame activates views by index, so the linked view is searched among its right views; if
    // it is not among them, nothing happens.
    for (int i = 0; i < frame->GetRightViewCount(); ++i)
        if (frame->FindMadeRightView(i) == view) {
            frame->ActivateRightView(i);
            return;
        }
}

// True only when this very call switched redraw off. In nested use the inner pair gets false and
// its ResumeRedraw does nothing, so the grid is redrawn when the outermost caller resumes. Hand
// the result to ResumeRedraw on every path; a true value also implies that the data exists.
bool CDlgBatchSelBase::PauseRedraw()
{
    if (!m_pBatchSelData || m_pBatchSelData->IsRedrawDisabled(m_eSelectionKind))
        return false;
    return m_pBatchSelData->DisableRedraw(m_eSelectionKind);
}

void CDlgBatchSelBase::ResumeRedraw(bool paused)
{
    if (paused)
        m_pBatchSelData->EnableRedraw(m_eSelectionKind);
}

// Switches the button pair between validating all rows and applying one edited row. For edit mode
// m_IDPtrEdited must be set before the call, since Apply is enabled only with a product in it.
// Leaving edit mode drops that product.
void CDlgBatchSelBase::UpdateValidateButton(bool editMode)
{
    m_bEditMode = editMode;
    if (!editMode)
        m_IDPtrEdited = IDPTR();
    if (m_pButtonValidate) {
        SetWndTextById(m_pButtonValidate, editMode ? kIdsApply : kIdsValidate);
        const BatchSelData* data = m_pBatchSelData.get();
        // Outside edit mode there must be results on show, not yet validated, with at least one
        // product found or found under relaxed limits. The flags must therefore be up to date
        // before this is called.
        m_pButtonValidate->setEnabled(editMode ? m_IDPtrEdited.MP != nullptr
                                               : data && data->m_iResults == 1 && data->m_iValidated != 1
                                                     && (data->m_bSomeFound || data->m_bSomeRelaxed));
    }
    if (m_pButtonCancel) {
        m_pButtonCancel->setVisible(editMode);
        m_pButtonCancel->setEnabled(editMode);
    }
}

// ---- Criteria ------------------------------------------------------------------------------

bool CDlgBatchSelBase::ConfirmDeleteResults(bool last)
{
    // The question comes only while results are shown. A yes is kept in m_bDeleteConfirmed,
    // because one change runs down through all lower levels and calls this at each of them. The
    // call with last set forgets it, so the next change asks again.
    if (!m_pBatchSelData || m_pBatchSelData->m_iResults != 1)
        return true;
    bool answer = true;
    if (!m_pBatchSelData->m_bDeleteConfirmed) {
        answer = AppServices().MessageBoxById(kIdsConfirmDeleteResults, MB_YESNO | MB_ICONWARNING) == IDYES;
        m_pBatchSelData->m_bDeleteConfirmed = answer;
    }
    if (last)
        m_pBatchSelData->m_bDeleteConfirmed = false;
    return answer;
}

// Works because OnCbnSelChange asks before it writes: after a no, the criteria still hold the ID
// of the former choice.
void CDlgBatchSelBase::RestoreStoredItem(bool above50, int level)
{
    if (CExtComboBox* combo = GetCombo(above50, level))
        SelectBack(combo, combo->FindItemByID(CriteriaID(m_pBatchSelData->m_Criteria, above50, level)));
}

// Takes a choice over and works down the levels by calling itself. A new material (level 2) is
// stored, then connection, version and PN are refilled one after the other, each from the choices
// above it; only the call for the PN goes on to the results.
void CDlgBatchSelBase::OnCbnSelChange(bool above50, int level)
{
    if (!m_pBatchSelData || level < 0 || level >= kLevels)
        return;
    const bool last = level == LevelPN;
    if (!ConfirmDeleteResults(last)) {
        RestoreStoredItem(above50, level);
        return;
    }
    BatchSelCriteria& criteria = m_pBatchSelData->m_Criteria;
    // The levels above are read again as well, so that the stored criteria match what the combos
    // show before the next list is built from them.
    for (int above = 0; above <= level; ++above)
        if (CExtComboBox* combo = GetCombo(above50, above))
            CriteriaID(criteria, above50, above) = SelectedComboID(combo);
    if (!last) {
        QString& next = CriteriaID(criteria, above50, level + 1);
        // The old ID belongs to the former choice above it. FillCombo writes the newly selected
        // item into this same string, and the next call relies on that.
        next.clear();
        FillCombo(above50, level + 1, next);
        OnCbnSelChange(above50, level + 1);
        return;
    }
    // With this flag the combos are still refilled, but nothing is suggested and the view is not
    // brought forward.
    if (m_pBatchSelData->m_bNoCascade)
        return;
    SuggestAgainOrShowResults();
}

// The old results go first: OnClearResults releases the rows' suggestion lists and sets the input
// state back to valid before Suggest runs. Without results, the view is merely brought forward.
void CDlgBatchSelBase::SuggestAgainOrShowResults()
{
    if (m_pBatchSelData && m_pBatchSelData->m_iResults == 1) {
        OnClearResults();
        Suggest();
    } else {
        ActivateResultView();
    }
}

// These six name the levels for callers; the work is done in FillCombo.
void CDlgBatchSelBase::FillComboType(bool above50, QString& ID) { FillCombo(above50, LevelType, ID); }
void CDlgBatchSelBase::FillComboFamily(bool above50, QString& ID) { FillCombo(above50, LevelFamily, ID); }
void CDlgBatchSelBase::FillComboMaterial(bool above50, QString& ID) { FillCombo(above50, LevelMaterial, ID); }
void CDlgBatchSelBase::FillComboConnect(bool above50, QString& ID) { FillCombo(above50, LevelConnect, ID); }
void CDlgBatchSelBase::FillComboVersion(bool above50, QString& ID) { FillCombo(above50, LevelVersion, ID); }
void CDlgBatchSelBase::FillComboPN(bool above50, QString& ID) { FillCombo(above50, LevelPN, ID); }

// ID goes both ways: it is the item to select when called, and the item really selected on return.
// If the combo ends without a selection, ID keeps its value.
void CDlgBatchSelBase::FillCombo(bool above50, int level, QString& ID)
{
    CExtComboBox* combo = GetCombo(above50, level);
    if (!combo || !m_pBatchSelData)
        return;
    CSortedList list;
    BuildCriteriaList(&list, above50, level);
    combo->clear();
    combo->FillInCombo(list, ID);
    const QString selected = SelectedComboID(combo);
    if (!selected.isEmpty())
        ID = selected;
}

// Kinds 11 and 12 share the valve lists, 14 to 16 the control valve lists; for any other kind the
// list is left as it came.
void CDlgBatchSelBase::BuildCriteriaList(CSortedList* list, bool above50, int level) const
{
    if (!m_pProductDB)
        return;
    const BatchSelCriteria& criteria = m_pBatchSelData->m_Criteria;
    // The lower range runs from 0 to the key of DN 50, the upper one from the key of DN 65 without
    // an upper limit.
    const int minSize = above50 ? m_iDN65 : 0;
    const int maxSize = above50 ? INT_MAX : m_iDN50;
    if (m_eSelectionKind == 11 || m_eSelectionKind == 12) {
        BuildValveCriteriaList(*m_pProductDB, list, m_eSelectionKind, criteria, above50, level, minSize, maxSize,
                               criteria.DpCLoc);
    } else if (m_eSelectionKind >= 14 && m_eSelectionKind <= 16) {
        // The control valves' lists filter on the control type, property kind 4 (any).
        const auto it = m_mapCvKind.find(m_eSelectionKind);
        SChoiceRequest r = CriteriaRequest(criteria, above50, minSize, maxSize);
        r.kind = EProductKind::ControlValve;
        r.cvKind = it != m_mapCvKind.end() ? it->second : 0;
        r.ctrlTypeFlag = true;
        r.valveFunction = criteria.CvFunc;
        r.ctrlType = GetCtrlType();
        // The level number is cast, so the order of the dialog's levels must stay the same as that
        // of EChoiceLevel.
        m_pProductDB->GetChoiceList(list, EChoiceLevel(level), r);
    }
}

// Takes all it needs as arguments and reads no dialog state. Kind 11 asks for balancing valves and
// 12 for Dp controllers; any other kind leaves the list untouched.
void CDlgBatchSelBase::BuildValveCriteriaList(const CKelDatabase& db, CSortedList* list, int kind,
                                              const BatchSelCriteria& criteria, bool above50, int level, int minSize,
                                              int maxSize, int dpcLocation)
{
    if (kind != 11 && kind != 12)
        return;
    SChoiceRequest r = CriteriaRequest(criteria, above50, minSize, maxSize);
    r.kind = kind == 11 ? EProductKind::BalancingValve : EProductKind::DpController;
    r.dpcLocation = dpcLocation;
    db.GetChoiceList(list, EChoiceLevel(level), r);
}

// m_bFlowPowerEnabled remembers the last state, so a repeated call changes nothing. Code that
// switches the group some other way would make that flag wrong and the next call could be skipped.
void CDlgBatchSelBase::EnableFlowPowerGroup(bool enable)
{
    if (!m_pBatchSelData || enable == m_pBatchSelData->m_bFlowPowerEnabled)
        return;
    if (m_pGroupFlowPower) {
        if (enable)
            m_pGroupFlowPower->EnableBox(true, false);
        else
            m_pGroupFlowPower->EnableBox(false, true);
    }
    // Only enabling sets the radio buttons one by one; disabling leaves them to the box. The Dp
    // check box follows in both directions.
    if (enable)
        for (QRadioButton* radio : {m_pRadioFlow, m_pRadioPowerDT})
            if (radio)
                radio->setEnabled(true);
    if (QAbstractButton* dp = GetDpCheckBox())
        dp->setEnabled(enable);
    m_pBatchSelData->m_bFlowPowerEnabled = enable;
}

// Labels follow the argument alone, combos also their content: after EnableCriteria(true) a combo
// with a single item stays disabled. Call it after the combos are filled, as the count is read at
// that moment.
void CDlgBatchSelBase::EnableCriteria(bool enable)
{
    for (CXGroupBox* box : {GetGroupBelow65(), GetGroupAbove50()})
        if (box)
            box->EnableBox(enable, false);
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level) {
            // A combo with one item or none offers no choice.
            if (CExtComboBox* combo = GetCombo(range == 1, level))
                combo->setEnabled(enable && combo->count() > 1);
            if (QLabel* label = GetComboLabel(range == 1, level))
                label->setEnabled(enable);
        }
}

void CDlgBatchSelBase::FlowOrPower()
{
    if (!m_pBatchSelData || !m_pRadioFlow)
        return;
    BatchSelData& data = *m_pBatchSelData;
    // The mode is recorded even when the columns stay as they are.
    data.m_bFlowMode = m_pRadioFlow->isChecked();
    // Checked input stays in the columns it was typed in.
    if (!data.m_mapRows.empty() && data.m_iInputState != 0 && data.m_iInputState != 3)
        return;
    // 0 stands for the flow, power and DT columns; any other value for the Dp column.
    SwitchInputColumns(0);
}

// Shows and hides input columns while the grid's selection is put aside, then selects the same row
// again.
void CDlgBatchSelBase::SwitchInputColumns(int which)
{
    if (!m_pBatchSelData)
        return;
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    const bool paused = PauseRedraw();
    data.CollapseSelectionToAnchor(k);
    // The selections are saved and the selected row is read before ClearSelections, which would
    // leave nothing to read.
    data.SaveSelections(3, k);
    int selectedRow = -1;
    data.GetSelectedDataRow(&selectedRow, k);
    data.ClearSelections(3, k);
    auto show = [this](qint32 id, bool on) {
        const auto it = m_pBatchSelData->m_mapColumns.find(id);
        // Columns the kind does not know and columns already in the wanted state are skipped, so
        // only real changes reach the grid.
        if (it == m_pBatchSelData->m_mapColumns.end() || it->second.m_bShown == on)
            return;
        if (on)
            ShowColumn(id);
        else
            HideColumn(id);
    };
    if (which == 0) {
        // Flow mode shows the flow column alone; the other mode shows power and DT in its place.
        show(ColPower, !data.m_bFlowMode);
        show(ColDT, !data.m_bFlowMode);
        show(ColFlow, data.m_bFlowMode);
    } else {
        show(ColDp, data.m_bDpColumn);
    }
    UpdateResizableColumns();
    if (selectedRow > 0)
        data.SelectDataRow(selectedRow, false, k);
    data.RestoreSelections(k);
    ResumeRedraw(paused);
}

// ---- Notifications of the application ------------------------------------------------------

qint64 CDlgBatchSelBase::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgSelectionBase::OnNewDocument(wParam, lParam);
    // The rows' editing records went with the project they were made in.
    if (m_pBatchSelData)
        for (auto& [row, record] : m_pBatchSelData->m_mapRows)
            record.m_pSSel = nullptr;
    // Done before the early return, so the keys are read again even when the project has no batch
    // parameters.
    ReadSizeKeys();
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters || !m_pBatchSelData)
        return -1;
    // As in the individual selection: the series used is the one Home shows unless the user
    // chose another that the catalogue still offers.
    parameters->CheckPipeSeriesID(parameters->m_PipeSeriesID);
    CDataBase* pipes = GetUserPipeDatabase();
    // An empty ID or a missing pipe database gives an empty reference instead of a lookup.
    auto ref = [pipes](const QString& ID) { return pipes && !ID.isEmpty() ? pipes->Get(ID) : IDPTR(); };
    SelectPipeInRibbon(ref(parameters->m_PipeSeriesID), ref(parameters->m_PipeSizeID));
    ActivateResultView();
    // Must come after the loop that sets m_pSSel to null: releasing a row reads the ID of its
    // editing record, and those records are gone.
    DeleteRowLists();
    InitColumns();
    UpdateValidateButton(false);
    if (m_pButtonSuggest)
        m_pButtonSuggest->setEnabled(false);
    EnableFlowPowerGroup(true);
    EnableCriteria(true);
    // Until this is set again, changes of units and parameters leave the grid alone.
    m_pBatchSelData->m_bOutputReady = false;
    return 0;
}

// Only a wParam of 0 counts as a change that concerns the results; it is then handled like a
// change of the technical parameters.
qint64 CDlgBatchSelBase::OnPipeChange(quintptr wParam, qintptr lParam)
{
    if (wParam == 0)
        return OnTechParamChange(wParam, lParam);
    return 0;
}

qint64 CDlgBatchSelBase::OnTechParamChange(quintptr, qintptr)
{
    if (!m_pProjectDB || !m_pProjectDB->Get(QStringLiteral("PARAM_TECH")).MP || !m_pBatchSelData)
        return 0;
    const BatchSelData& data = *m_pBatchSelData;
    // Validated results stay, since their products are already taken over. Open results are
    // cleared, but suggested anew only in the visible dialog; a hidden one keeps its valid inputs
    // with Suggest enabled.
    if (data.m_bOutputReady && data.m_iResults == 1 && data.m_iValidated != 1) {
        OnClearResults();
        if (isVisible())
            Suggest();
    }
    return 0;
}

// Tests one bit of a mask: 0x3 clears and suggests again, 0x1 does nothing.
qint64 CDlgBatchSelBase::OnWaterChange(quintptr wParam, qintptr lParam)
{
    if (wParam & kWaterSelectionBit)
        return OnTechParamChange(0, lParam);
    return 0;
}

qint64 CDlgBatchSelBase::OnUnitChange(quintptr, qintptr)
{
    if (!m_pBatchSelData)
        return 0;
    BatchSelData& data = *m_pBatchSelData;
    if (data.m_bOutputReady && data.m_iResults == 1 && data.m_iValidated != 1) {
        // The results' values no longer read in the new units: the grid is emptied as by Clear all.
        const bool paused = PauseRedraw();
        // This empties the cells; OnClearAll below then drops the row records and unlocks the
        // grid. It does not touch the Clear all button, which is why that is disabled here.
        data.ClearData(false, m_eSelectionKind);
        ResumeRedraw(paused);
        data.EnableButton(CDlgBatchSelectionOutput::BN_CLEARALL, false, m_eSelectionKind);
        OnClearAll();
    }
    // Runs with or without results, so that the headers name the new units over typed input too.
    if (data.m_bOutputReady)
        UpdateUnitHeaders();
    return 0;
}

// Empties the grid, allows editing again and has SetupOutput build it anew, all under one redraw
// pause. Both clear buttons are disabled because an empty grid has nothing to clear.
void CDlgBatchSelBase::ResetOutput()
{
    if (!m_pBatchSelData)
        return;
    BatchSelData& data = *m_pBatchSelData;
    const bool paused = PauseRedraw();
    data.ClearData(true, m_eSelectionKind);
    data.EnableEditing(true, m_eSelectionKind);
    data.EnableColumnMenus(true, m_eSelectionKind);
    data.EnableButton(CDlgBatchSelectionOutput::BN_CLEARALL, false, m_eSelectionKind);
    data.EnableButton(CDlgBatchSelectionOutput::BN_CLEARRESULTS, false, m_eSelectionKind);
    SetupOutput();
    ResumeRedraw(paused);
    if (CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager())
        tab->SetToolsPaneMaximized(true, isVisible());
}

// ---- Notifications of the grid --------------------------------------------------------------

BatchSelRow* CDlgBatchSelBase::RowRecord(int dataRow)
{
    // Finds the record of a row or makes it on first use, but only for a number the grid accepts
    // as a data row. The map key and m_iRow are the same number. A map keeps its elements in place
    // when others are added, so the pointer holds until the record is erased or the rows are
    // renumbered.
    if (!m_pBatchSelData)
        return nullptr;
    auto& rows = m_pBatchSelData->m_mapRows;
    auto it = rows.find(dataRow);
    if (it != rows.end())
        return &it->second;
    if (!m_pBatchSelData->IsDataRow(dataRow, m_eSelectionKind))
        return nullptr;
    BatchSelRow& row = rows[dataRow];
    row.m_iRow = dataRow;
    return &row;
}

// A click is enough to give a data row its record.
void CDlgBatchSelBase::OnCellClicked(int, int, int dataRow) { RowRecord(dataRow); }
void CDlgBatchSelBase::OnCellDblClicked(int, int, int dataRow)
{
    RowRecord(dataRow);
    EditRow(dataRow);
}

void CDlgBatchSelBase::OnEditModeChanged(int, int columnId, int dataRow, qint32 starts)
{
    // The grid tells both ends of an edit; only at its end does the cell hold the new text.
    BatchSelRow* row = starts ? nullptr : RowRecord(dataRow);
    if (!row)
        return;
    CDlgOutputSpreadContainer::RowCells cells;
    // Emptied before the row is read, so a failed read leaves no old cells behind.
    row->m_mapCells.clear();
    // The edited column must be among the cells read; otherwise the lookup below would add an
    // empty pointer and pass it to the check.
    if (!m_pBatchSelData->GetRow(&cells, dataRow, m_eSelectionKind) || !cells.count(columnId))
        return;
    for (auto& [id, cell] : cells)
        row->m_mapCells[id] = std::shared_ptr<DlgOutputHelper::CCellBase>(std::move(cell));
    // Kept alive here: the check makes the row's record anew.
    const std::shared_ptr<DlgOutputHelper::CCellBase> edited = row->m_mapCells[columnId];
    CheckInputCell(edited.get(), dataRow);
}

void CDlgBatchSelBase::OnPasteDone()
{
    if (!m_pBatchSelData)
        return;
    // A paste can change many rows at once, so the earlier verdict is dropped and all inputs are
    // checked again.
    m_pBatchSelData->m_iInputState = 0;
    CheckAllInputs();
}

void CDlgBatchSelBase::OnSelectionCleared(qint32 firstColumnId, qint32 lastColumnId, qint32, qint32)
{
    if (!m_pBatchSelData)
        return;
    // The two ends may come in either order.
    const qint32 from = std::min(firstColumnId, lastColumnId), to = std::max(firstColumnId, lastColumnId);
    // Input stands in columns 4 (flow) to 9 (Kvs). Clearing columns 2 to 3 changes no input and
    // returns here; clearing 3 to 5 reaches into them and starts a new check.
    if (to < ColFlow || from > ColKvs)
        return;
    m_pBatchSelData->m_iInputState = 0;
    CheckAllInputs();
}

// Drops the records of the deleted rows and closes the gap in the numbering. Of rows 1 to 5 with 2
// and 3 deleted, row 1 stays, row 4 becomes 2 and row 5 becomes 3.
void CDlgBatchSelBase::OnRowsDeleted(qint32 firstDataRow, qint32 lastDataRow)
{
    if (!m_pBatchSelData)
        return;
    auto& rows = m_pBatchSelData->m_mapRows;
    if (firstDataRow <= 0 || firstDataRow > qint32(rows.size()) || lastDataRow <= 0)
        return;
    const qint32 from = std::min(firstDataRow, lastDataRow), to = std::max(firstDataRow, lastDataRow);
    std::map<qint32, BatchSelRow> kept;
    qint32 number = 0;
    for (auto& [key, row] : rows) {
        if (key >= from && key <= to)
            continue;
        // The map is walked in key order, so the survivors keep their order, and m_iRow changes
        // together with the key.
        row.m_iRow = ++number;
        kept.emplace(number, std::move(row));
    }
    // The edited row, when it survives, is found again by its new number.
    m_pBatchSelData->m_pCurrentRow = nullptr;
    rows = std::move(kept);
}

void CDlgBatchSelBase::GetOptionalColumns(CDlgBatchSelectionOutput::ColumnMenuList* list)
{
    if (!list || !m_pBatchSelData)
        return;
    list->clear();
    for (const auto& [id, column] : m_pBatchSelData->m_mapColumns) {
        // Fixed columns cannot be chosen by the user, so the menu does not list them.
        if (column.m_bFixed)
            continue;
        CDlgBatchSelectionOutput::_sColumnMenuEntry entry;
        entry.iColumnId = id;
        entry.strText = column.m_strHeader;
        entry.bShown = column.m_bShown;
        entry.bEnabled = true;
        (*list)[id] = entry;
    }
}

// Runs change between saving and restoring the grid's selections, as SwitchInputColumns does, so
// that showing or hiding columns does not cost the user the selected row. The data is used without
// a test: the caller has to check it first.
template <class F> void CDlgBatchSelBase::ChangeColumns(F&& change)
{
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    const bool paused = PauseRedraw();
    data.CollapseSelectionToAnchor(k);
    data.SaveSelections(3, k);
    int selectedRow = -1;
    data.GetSelectedDataRow(&selectedRow, k);
    data.ClearSelections(3, k);
    change();
    UpdateResizableColumns();
    if (selectedRow > 0)
        data.SelectDataRow(selectedRow, false, k);
    data.RestoreSelections(k);
    ResumeRedraw(paused);
}

void CDlgBatchSelBase::OnAddColumn(qint32 columnId)
{
    if (!m_pBatchSelData)
        return;
    ChangeColumns([&] {
        for (auto& [id, column] : m_pBatchSelData->m_mapColumns) {
            // -1 stands for all: result columns (from 11 on) that are marked m_bInAll. Hidden
            // input columns such as Dp stay hidden then; a single id may name any known column.
            const bool wanted = columnId == -1 ? id >= ColFirstResult && column.m_bInAll : id == columnId;
            // The choice is recorded only when the column was hidden before and ShowColumn
            // succeeded.
            if (wanted && !column.m_bShown && ShowColumn(id))
                column.m_iUserChoice = 1;
        }
    });
}

void CDlgBatchSelBase::OnRemoveColumn(qint32 columnId)
{
    if (!m_pBatchSelData)
        return;
    ChangeColumns([&] {
        for (auto& [id, column] : m_pBatchSelData->m_mapColumns) {
            // Here -1 takes every result column that is not fixed, whatever its m_bInAll says, so
            // columns added one by one go too.
            const bool wanted = columnId == -1 ? id >= ColFirstResult && !column.m_bFixed : id == columnId;
            if (wanted && column.m_bShown && HideColumn(id))
                column.m_iUserChoice = 0;
        }
    });
}

bool CDlgBatchSelBase::OnKeyDown(qint32 virtualKey)
{
    constexpr qint32 kKeyEnter = 13, kKeyDelete = 46;
    if (!m_pBatchSelData)
        return true;
    // Delete is let through only while the grid is set up and no results are shown.
    if (virtualKey == kKeyDelete)
        return m_pBatchSelData->m_bOutputReady && m_pBatchSelData->m_iResults != 1;
    if (virtualKey == kKeyEnter) {
        qint32 column1 = -1, column2 = -1;
        int row1 = 0, row2 = 0;
        // Enter counts as a double click only when the selection lies within one data row; with
        // several rows selected the key goes on to the grid.
        if (m_pBatchSelData->GetSelection(&column1, &row1, &column2, &row2, m_eSelectionKind) && row1 == row2 && row1 > 0) {
            OnCellDblClicked(m_eSelectionKind, column1, row1);
            // The double click has taken the key.
            return false;
        }
    }
    return true;
}

bool CDlgBatchSelBase::OnTypingIntoResults()
{
    // Shown results lock the grid: a design point typed then would not match them. The user
    // chooses between the results and the typing; the default keeps the results.
    if (!m_pBatchSelData || !m_pBatchSelData->m_bOutputReady || m_pBatchSelData->m_iResults != 1)
        return false;
    if (AppServices().MessageBoxById(kIdsTypingDeletesResults, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    OnClearResults();
    // OnClearResults has just allowed cell editing again; the grid's own state decides whether the
    // typing may go on.
    return m_pBatchSelData->IsCellEditEnabled(m_eSelectionKind);
}

// Follows the button: a call from outside can start a Suggest only when a click could. OnValidate
// does the same for its button.
bool CDlgBatchSelBase::OnSuggest()
{
    if (!m_pButtonSuggest || !m_pButtonSuggest->isEnabled())
        return false;
    Suggest();
    return true;
}

// A hidden dialog ignores the result view, here and in the two handlers below.
void CDlgBatchSelBase::OnRViewSSelSelectProduct()
{
    if (isVisible())
        Validate();
}

void CDlgBatchSelBase::OnRViewSSelSelectionChanged(bool selected)
{
    if (isVisible() && GetValidateButton())
        GetValidateButton()->setEnabled(selected);
}

void CDlgBatchSelBase::OnRViewSSelKeyboardEvent(int key)
{
    constexpr int kKeyEnter = 13, kKeyEscape = 27;
    if (!isVisible())
        return;
    if (key == kKeyEnter) {
        QPushButton* validate = GetValidateButton();
        // Enter presses Validate when it is enabled, otherwise Suggest, whichever is the next
        // step.
        PostCommand(validate && validate->isEnabled() ? validate : GetSuggestButton());
    } else if (key == kKeyEscape) {
        // Escape leaves the edited row: the grid gets its room back, no row is current, and the
        // buttons return from Apply to Validate.
        if (CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager())
            tab->SetToolsPaneMaximized(true, true);
        if (m_pBatchSelData)
            m_pBatchSelData->m_pCurrentRow = nullptr;
        ActivateResultView();
        UpdateValidateButton(false);
    }
}

void CDlgBatchSelBase::OnEditResult(qint32 dataRow)
{
    // The column does not matter for editing a row, hence -1; without results there is nothing to
    // edit.
    if (m_pBatchSelData && m_pBatchSelData->m_iResults == 1)
        OnCellDblClicked(m_eSelectionKind, -1, dataRow);
}

// True only while a row of valid, suggested input is being edited in the visible dialog.
bool CDlgBatchSelBase::HasOutputSelection() const
{
    const BatchSelData* data = m_pBatchSelData.get();
    return isVisible() && data && data->m_bOutputReady && data->m_iInputState == 1 && data->m_iResults == 1
        && data->m_pCurrentRow;
}

void CDlgBatchSelBase::OnOutputSelectionLost(bool)
{
    if (!HasOutputSelection())
        return;
    // From here on HasOutputSelection is false, so a further notice of the same loss does nothing.
    m_pBatchSelData->m_pCurrentRow = nullptr;
    ActivateResultView();
    UpdateValidateButton(false);
    ClearResultView();
}

bool CDlgBatchSelBase::OnValidate()
{
    if (!m_pButtonValidate || !m_pButtonValidate->isEnabled())
        return false;
    Validate();
    return true;
}

// Seeks no products; it puts the dialog into the state of shown results. The flags m_bSomeFound
// and m_bSomeRelaxed must be set before, as they decide whether Validate is enabled.
bool CDlgBatchSelBase::SuggestAllRows()
{
    if (!m_pBatchSelData)
        return false;
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    if (QPushButton* suggest = GetSuggestButton())
        suggest->setEnabled(false);
    if (QPushButton* validate = GetValidateButton())
        validate->setEnabled(data.m_bSomeFound || data.m_bSomeRelaxed);
    data.EnableEditing(false, k);
    data.EnableButton(CDlgBatchSelectionOutput::BN_CLEARRESULTS, true, k);
    data.EnableCellEdit(false, k);
    // From now on a change of criteria and typing into the grid both ask first, and the Delete key
    // is refused.
    data.m_iResults = 1;
    return true;
}

bool CDlgBatchSelBase::ValidateResults()
{
    if (!m_pBatchSelData)
        return false;
    // Asks only when some row has no product or several. With one product for each row it goes on
    // at once; otherwise every answer but Cancel counts as consent.
    const bool confirmed = (!m_pBatchSelData->m_bSomeNone && !m_pBatchSelData->m_bSomeSeveral)
                           || AppServices().MessageBoxById(kIdsConfirmPartialValidate, MB_OKCANCEL | MB_ICONWARNING)
                                  != IDCANCEL;
    // Without a record table a consent still returns true, though nothing is stored.
    if (!confirmed || m_strRecordTable.isEmpty())
        return confirmed;
    return StoreSolvedRows(m_strRecordTable, [this](BatchSelRow& row) { return CreateRowSelection(row); });
}

void CDlgBatchSelBase::Validate()
{
    // In edit mode the same button means Apply: the view's choice goes to the edited row, and the
    // results as a whole stay unvalidated.
    if (m_bEditMode) {
        const bool paused = PauseRedraw();
        ApplyResultViewSelection();
        ResumeRedraw(paused);
        return;
    }
    if (!m_pBatchSelData || !ValidateResults())
        return;
    EnableCriteria(false);
    if (QPushButton* validate = GetValidateButton())
        validate->setEnabled(false);
    // Keeps later parameter changes from clearing the results; the button disabled above keeps
    // them from being stored twice.
    m_pBatchSelData->m_iValidated = 1;
    AppServices().MessageBoxById(kIdsValidated, MB_OK);
}

void CDlgBatchSelBase::ClearResultCells()
{
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    int rows = 0;
    if (!data.GetRowCount(&rows, k) || rows < 1)
        return;
    const bool paused = PauseRedraw();
    data.SaveSelections(3, k);
    int selectedRow = -1;
    data.GetSelectedDataRow(&selectedRow, k);
    data.ClearSelections(3, k);
    for (const auto& [id, column] : data.m_mapColumns)
        if (column.m_bShown && !column.m_DataDef.m_bPaste && id != ColMargin && id != ColSeparator)
            data.ClearColumnCells(id, 1, rows, k);
    data.ClearTextTips(k);
    if (selectedRow > 0)
        data.SelectDataRow(selectedRow, false, k);
    data.RestoreSelections(k);
    ResumeRedraw(paused);
}

// Takes a row back to "not suggested" and leaves its input values alone. The chosen products live
// in the selection list, so their pointers are dropped before the list; the actuator belongs to
// the catalogue and is only forgotten.
void CDlgBatchSelBase::ReleaseRowResults(BatchSelRow& record)
{
    record.m_iStatus = 0;
    record.m_pSelected = nullptr;
    record.m_pSelectedSecond = nullptr;
    record.m_pActuator = nullptr;
    record.m_pSelectList.reset();
    // A record made for editing and never stored goes with the results.
    if (record.m_pSSel && m_pProjectDB) {
        // The project finds the record by its ID, so this must happen while m_pSSel still points
        // to it.
        IDPTR edited = m_pProjectDB->Get(record.m_pSSel->GetID());
        m_pProjectDB->DeleteObject(edited, true);
    }
    record.m_pSSel = nullptr;
}

void CDlgBatchSelBase::DeleteRowLists()
{
    if (!m_pBatchSelData)
        return;
    BatchSelData& data = *m_pBatchSelData;
    // Before the map is cleared, because the rows are needed to find their lists and editing
    // records.
    ReleaseAllRowResults(data);
    data.m_mapRows.clear();
    data.m_bSomeFound = data.m_bSomeSeveral = data.m_bSomeNone = data.m_bSomeRelaxed = false;
    data.m_bDeleteConfirmed = data.m_bNoCascade = false;
    // Unchecked input, no results, nothing validated: the state of an empty grid. Criteria and
    // columns are kept.
    data.m_iInputState = data.m_iResults = data.m_iValidated = 0;
}

void CDlgBatchSelBase::ReleaseAllRowResults(BatchSelData& data)
{
    // The view lets go of an edited row's suggestions before they go.
    ClearResultView();
    for (auto& [row, record] : data.m_mapRows)
        ReleaseRowResults(record);
    // The pointer leads into m_mapRows, which DeleteRowLists clears right after this.
    data.m_pCurrentRow = nullptr;
}

// Drops the results but keeps the rows and their input; the grid's cells are not touched.
void CDlgBatchSelBase::ClearResultState()
{
    if (!m_pBatchSelData)
        return;
    BatchSelData& data = *m_pBatchSelData;
    ReleaseAllRowResults(data);
    data.m_iResults = 0;
    data.m_iValidated = 0;
    data.m_bSomeFound = data.m_bSomeSeveral = data.m_bSomeNone = data.m_bSomeRelaxed = false;
    // Has to follow the resets above, since it reads m_iResults and the flags. It also ends an
    // edit in progress.
    UpdateValidateButton(false);
    if (m_pButtonValidate)
        m_pButtonValidate->setEnabled(false);
    EnableFlowPowerGroup(true);
    EnableCriteria(true);
}

// Brings records, buttons and locks in line with an empty grid. It does not empty the cells
// itself: OnUnitChange, for one, calls ClearData before it.
void CDlgBatchSelBase::OnClearAll()
{
    ActivateResultView();
    if (!m_pBatchSelData)
        return;
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    DeleteRowLists();
    if (QPushButton* suggest = GetSuggestButton())
        suggest->setEnabled(false);
    // The empty grid takes typing, paste and delete again, and has no results to clear.
    data.EnableEditing(true, k);
    data.EnableColumnMenus(true, k);
    data.EnableButton(CDlgBatchSelectionOutput::BN_CLEARRESULTS, false, k);
    data.EnableCellEdit(true, k);
    data.ClearTextTips(k);
    if (CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager())
        tab->SetToolsPaneMaximized(true, isVisible());
    UpdateValidateButton(false);
    EnableFlowPowerGroup(true);
    EnableCriteria(true);
}

void CDlgBatchSelBase::OnClearResults()
{
    // Read first, because ClearResultState sets m_iResults to 0.
    const bool shown = m_pBatchSelData && m_pBatchSelData->m_iResults == 1;
    ClearResultState();
    // When no results were shown, the grid was not locked and needs no unlocking.
    if (!shown)
        return;
    BatchSelData& data = *m_pBatchSelData;
    ClearResultCells();
    data.EnableEditing(true, m_eSelectionKind);
    data.EnableColumnMenus(true, m_eSelectionKind);
    data.EnableButton(CDlgBatchSelectionOutput::BN_CLEARRESULTS, false, m_eSelectionKind);
    data.EnableCellEdit(true, m_eSelectionKind);
    // The inputs were valid when they were suggested; they are again.
    data.m_iInputState = 1;
    // ClearResultState has just enabled the group; with valid input in the rows it is disabled
    // again, so that the mode stays with the columns the values were typed in.
    EnableFlowPowerGroup(false);
    if (QPushButton* suggest = GetSuggestButton())
        suggest->setEnabled(true);
    // An edited row had the pane at its normal size; the grid takes the room again.
    if (CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager())
        tab->SetToolsPaneMaximized(true, isVisible());
}

// Either pointer may be null. States 1 and 2 mean input and 3 none; in state 0 the grid's row
// count decides, so two unchecked rows give inputRows true and allValid false.
void CDlgBatchSelBase::GetInputState(bool* inputRows, bool* allValid)
{
    const int state = m_pBatchSelData ? m_pBatchSelData->m_iInputState : 0;
    // Rows not checked yet count as input while the grid holds them.
    int rows = 0;
    if (state == 0 && m_pBatchSelData)
        m_pBatchSelData->GetRowCount(&rows, m_eSelectionKind);
    if (inputRows)
        *inputRows = state == 1 || state == 2 || rows > 0;
    if (allValid)
        *allValid = state == 1;
}

// Without data both answers are false; a null pointer skips its answer.
void CDlgBatchSelBase::GetResultState(bool* results, bool* validated)
{
    if (results)
        *results = m_pBatchSelData && m_pBatchSelData->m_iResults == 1;
    if (validated)
        *validated = m_pBatchSelData && m_pBatchSelData->m_iValidated == 1;
}

// The shared answer is that there is no product sheet, whatever the row and column; each output is
// written only when its pointer is given.
void CDlgBatchSelBase::GetProductSheetInfo(qint32, qint32, bool* quickRef, bool* fullCat, CData** product,
                                           qint32* kind)
{
    if (quickRef)
        *quickRef = false;
    if (fullCat)
        *fullCat = false;
    if (product)
        *product = nullptr;
    if (kind)
        *kind = CDlgBatchSelectionOutput::kNoSheet;
}
