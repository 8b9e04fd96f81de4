#include "batch/selection/dlgbatchselbcv.h"

#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "catalogue/actuator.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/thing.h"
#include "core/appservices.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "indsel/views/rviewsselbcv.h"
#include "platform/ui/winmessage.h"
#include "project/batchselparameter.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/selectpipe.h"
#include "project/sselctrl.h"
#include "project/waterchar.h"
#include "selection/batchselectbcv.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/listfill.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

constexpr int kIdsBCvCheckDp = 23979;
constexpr int kIdsBCvLabel2w3w = 24639;
constexpr int kIdsBCvLabelCtrlType = 23980;
constexpr int kIdsBCvLabelPowerSupply = 23981;
constexpr int kIdsBCvLabelInputSignal = 23982;
constexpr int kIdsBCvLabelFailSafe = 23983;
// The list builders' arguments of this kind: balancing-and-control and thermostatic valve
// tables (kind 6), any control-property type (4), the selection dialogs' context (1).
constexpr int kBCvValveKind = 6;
constexpr int kBCvAnyCtrlPropType = 4;
constexpr int kBCvContext = 1;

// The stored criteria of the kind, small range then large range, type to PN.
using BCvIDField = QString BatchSelectionParameters::*;
constexpr BCvIDField kBCvStoredIDs[2][CDlgBatchSelBase::kLevels] = {
    {&BatchSelectionParameters::m_BCvTypeBelow65ID, &BatchSelectionParameters::m_BCvFamilyBelow65ID,
     &BatchSelectionParameters::m_BCvMaterialBelow65ID, &BatchSelectionParameters::m_BCvConnectBelow65ID,
     &BatchSelectionParameters::m_BCvVersionBelow65ID, &BatchSelectionParameters::m_BCvPNBelow65ID},
    {&BatchSelectionParameters::m_BCvTypeAbove50ID, &BatchSelectionParameters::m_BCvFamilyAbove50ID,
     &BatchSelectionParameters::m_BCvMaterialAbove50ID, &BatchSelectionParameters::m_BCvConnectAbove50ID,
     &BatchSelectionParameters::m_BCvVersionAbove50ID, &BatchSelectionParameters::m_BCvPNAbove50ID},
};

// The integer item data of a combo's selected entry; fallback without one.
int BCvCurrentCode(const QComboBox* combo, int fallback)
{
    if (!combo || combo->currentIndex() < 0)
        return fallback;
    bool ok = false;
    const int code = combo->currentData().toInt(&ok);
    return ok ? code : fallback;
}

// A combo of integer-coded entries filled from a list whose item data are the codes.
void BCvFillCodes(QComboBox* combo, CSortedList& list)
{
    combo->clear();
    QString text;
    void* data = nullptr;
    for (bool more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        combo->addItem(text, int(reinterpret_cast<std::intptr_t>(data)));
}

} // namespace

CDlgBatchSelBCv::CDlgBatchSelBCv(QWidget* parent) : CDlgBatchSelBase(kKind, IDD, parent)
{
    SetUpKind(kLayoutWindow, kLayoutSheet, QStringLiteral("CTRLVALVE_TAB"));
}

CDlgBatchSelBCv::~CDlgBatchSelBCv() = default;

void CDlgBatchSelBCv::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    m_pCheckDp = BuildFlowPowerAndButtons(layout, IDC_CHECKDP);
    auto* heads = new QGridLayout;
    m_pCombo2w3w = new CExtComboBox(this);
    m_pComboCtrlType = new CExtComboBox(this);
    AddLabelledCombo(m_pCombo2w3w, heads, 0, 0, IDC_STATIC2W3W, IDC_COMBO2W3W);
    AddLabelledCombo(m_pComboCtrlType, heads, 0, 1, IDC_STATICCTRLTYPE, IDC_COMBOCTRLTYPE);
    layout->addLayout(heads);

    for (int range = 0; range < 2; ++range) {
        auto* box = new CXGroupBox(this, range == 0 ? IDC_GROUPBELOW65 : IDC_GROUPABOVE50);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(8, 20, 8, 8);
        for (int level = 0; level < kLevels; ++level)
            AddLabelledCombo(new CExtComboBox(box), grid, 2 * (level / 2), level % 2, kComboIds[range][level].label,
                             kComboIds[range][level].combo);
        layout->addWidget(box);
    }
    BuildActuatorGroup(layout);
    layout->addStretch(1);
    ConnectControls();
}

void CDlgBatchSelBCv::ConnectControls()
{
    connect(m_pCheckDp, &QCheckBox::clicked, this, [this] { OnBnClickedCheckDp(); });
    connect(m_pCombo2w3w, &QComboBox::activated, this, [this] { OnCbnSelChange2w3w(); });
    connect(m_pComboCtrlType, &QComboBox::activated, this, [this] { OnCbnSelChangeCtrlType(); });
}

bool CDlgBatchSelBCv::OnInitDialog()
{
    if (!CDlgBatchSelBase::OnInitDialog())
        return false;
    SetWndTextById(m_pCheckDp, kIdsBCvCheckDp);
    m_pCheckDp->setChecked(false);
    const std::pair<int, int> labels[] = {{IDC_STATIC2W3W, kIdsBCvLabel2w3w},
                                          {IDC_STATICCTRLTYPE, kIdsBCvLabelCtrlType}};
    for (auto [id, text] : labels)
        if (QWidget* label = GetDlgItem(id))
            SetWndTextById(label, text);
    // The frame's icon as the base gives its own frames; the frame takes the controls in it.
    InitActuatorGroup(kIdsBCvLabelPowerSupply, kIdsBCvLabelInputSignal, kIdsBCvLabelFailSafe, true);
    InitButtonStates();
    return true;
}

bool CDlgBatchSelBCv::CreateBatchSelData()
{
    m_pBatchSelData = std::make_unique<BatchSelData>();
    return m_pBatchSelData != nullptr;
}

QAbstractButton* CDlgBatchSelBCv::GetDpCheckBox() const { return m_pCheckDp; }

CRViewSSelSS* CDlgBatchSelBCv::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelBCv*>(frame->GetExistingRightView(CRViewSSelBCv::kRightViewIndex))
                 : nullptr;
}

void CDlgBatchSelBCv::ActivateResultView()
{
    if (!GetLinkedRView())
        return;
    if (!m_bEditMode && m_pButtonValidate)
        m_pButtonValidate->setEnabled(false);
    CDlgBatchSelBase::ActivateResultView();
}

int CDlgBatchSelBCv::GetCtrlType() const
{
    const int code = BCvCurrentCode(m_pComboCtrlType, 0);
    return code >= 0 && code <= 2 ? code : 0;
}


// ---- Remembered parameters ------------------------------------------------------------------

void CDlgBatchSelBCv::SaveSelectionParameters()
{
    CDlgBatchSelBase::SaveSelectionParameters();
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters)
        return;
    StoreFlowRadio(parameters->m_iBCvRadioFlow);
    parameters->m_iBCvCheckDp = m_pCheckDp->isChecked() ? 1 : 0;
    parameters->m_iBCvCB2W3W = Get2w3w();
    parameters->m_iBCvCBCtrlType = GetCtrlType();
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level)
            StoreID(parameters->*kBCvStoredIDs[range][level], SelectedComboID(GetCombo(range == 1, level)));
    StoreID(parameters->m_BCvActPowerSupplyID, SelectedComboID(m_pComboPowerSupply));
    StoreID(parameters->m_BCvActInputSignalID, SelectedComboID(m_pComboInputSignal));
    parameters->m_iBCvFailSafeFct = GetFailSafe();
    SaveColumnLayout(parameters);
}

qint64 CDlgBatchSelBCv::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgBatchSelBase::OnNewDocument(wParam, lParam);
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters || !m_pBatchSelData)
        return -1;
    BatchSelCriteria& criteria = m_pBatchSelData->m_Criteria;
    criteria.CvFunc = parameters->m_iBCvCB2W3W;
    criteria.CtrlType = parameters->m_iBCvCBCtrlType;
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level)
            CriteriaID(criteria, range == 1, level) = parameters->*kBCvStoredIDs[range][level];
    criteria.ActPowerSupplyID = parameters->m_BCvActPowerSupplyID;
    criteria.ActInputSignalID = parameters->m_BCvActInputSignalID;
    criteria.ActFailSafe = parameters->m_iBCvFailSafeFct;
    Fill2w3wCombo(criteria.CvFunc);
    FillCtrlTypeCombo(criteria.CtrlType);
    // The range lists and the selection read these two: they follow what the combos show.
    criteria.CvFunc = Get2w3w();
    criteria.CtrlType = GetCtrlType();
    // Each level is filled for the IDs above it, so the small range first, type to PN.
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level)
            FillCombo(range == 1, level, CriteriaID(criteria, range == 1, level));
    FillPowerSupplyCombo(criteria.ActPowerSupplyID);
    FillInputSignalCombo(criteria.ActInputSignalID);
    FillFailSafeCombo(criteria.ActFailSafe);
    criteria.ActFailSafe = GetFailSafe();
    EnableCriteria(true);
    const bool flow = parameters->m_iBCvRadioFlow == 1;
    m_pRadioFlow->setChecked(flow);
    m_pRadioPowerDT->setChecked(!flow);
    m_pCheckDp->setChecked(parameters->m_iBCvCheckDp == 1);
    ResetOutput();
    m_bInputsReady = true;
    return 0;
}

// ---- Combo fills ----------------------------------------------------------------------------

void CDlgBatchSelBCv::Fill2w3wCombo(int wanted)
{
    auto* table = m_pProductDB ? dynamic_cast<CTable*>(m_pProductDB->Get(QStringLiteral("BALCTRLVALV_TAB")).MP)
                               : nullptr;
    if (!table)
        return;
    bool offered[3] = {false, false, false};
    for (IDPTR id = table->GetFirst(); id.MP && !(offered[0] && offered[1] && offered[2]); id = table->GetNext()) {
        const auto* valve = dynamic_cast<const CDB_ControlValve*>(id.MP);
        // Availability 0: the products of the range, as the other lists of the dialog offer them.
        const CDB_ControlProperties* props = valve && valve->IsSelectable(0) ? valve->GetCtrlProp() : nullptr;
        if (props && props->GetCvFunc() >= 0 && props->GetCvFunc() <= 2)
            offered[props->GetCvFunc()] = true;
    }
    m_pCombo2w3w->clear();
    for (int function = 0; function < 3; ++function)
        if (offered[function])
            m_pCombo2w3w->addItem(CDB_ControlProperties::GetCvFuncStr(function), function);
    const int at = m_pCombo2w3w->findData(wanted);
    m_pCombo2w3w->setCurrentIndex(m_pCombo2w3w->count() ? (at >= 0 ? at : 0) : -1);
    m_pCombo2w3w->setEnabled(m_pCombo2w3w->count() > 1);
}

void CDlgBatchSelBCv::FillCtrlTypeCombo(int wanted)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvCtrlTypeList(&list, kBCvValveKind, false, Get2w3w(), QString(), kBCvAnyCtrlPropType,
                                        kBCvContext, 0, INT_MAX);
    BCvFillCodes(m_pComboCtrlType, list);
    const int at = m_pComboCtrlType->findData(wanted);
    m_pComboCtrlType->setCurrentIndex(m_pComboCtrlType->count() ? (at >= 0 ? at : 0) : -1);
    m_pComboCtrlType->setEnabled(m_pComboCtrlType->count() > 1);
}

void CDlgBatchSelBCv::ActuatorCandidates(CSortedList* valves) const
{
    if (m_pProductDB)
        m_pProductDB->GetCvList(valves, kBCvValveKind, false, false, Get2w3w(), QString(), QString(), QString(),
                                QString(), QString(), QString(), kBCvAnyCtrlPropType, GetCtrlType(), kBCvContext, 0,
                                INT_MAX, 0, 0, false);
}

// ---- The cascade ----------------------------------------------------------------------------

void CDlgBatchSelBCv::OnCbnSelChange2w3w()
{
    if (!m_pBatchSelData)
        return;
    BatchSelCriteria& criteria = m_pBatchSelData->m_Criteria;
    if (!ConfirmDeleteResults(false)) {
        SelectBack(m_pCombo2w3w, m_pCombo2w3w->findData(criteria.CvFunc));
        return;
    }
    criteria.CvFunc = Get2w3w();
    FillCtrlTypeCombo(0);
    ApplyCtrlType();
}

void CDlgBatchSelBCv::OnCbnSelChangeCtrlType()
{
    if (!m_pBatchSelData)
        return;
    if (!ConfirmDeleteResults(false)) {
        SelectBack(m_pComboCtrlType, m_pComboCtrlType->findData(m_pBatchSelData->m_Criteria.CtrlType));
        return;
    }
    ApplyCtrlType();
}

void CDlgBatchSelBCv::ApplyCtrlType()
{
    BatchSelData& data = *m_pBatchSelData;
    BatchSelCriteria& criteria = data.m_Criteria;
    criteria.CtrlType = GetCtrlType();
    // Both ranges run down to PN without suggesting; the answer given holds for the whole chain.
    data.m_bNoCascade = true;
    for (bool above50 : {kBelow65, kAbove50}) {
        QString& type = CriteriaID(criteria, above50, LevelType);
        type.clear();
        FillComboType(above50, type);
        CDlgBatchSelBase::OnCbnSelChange(above50, LevelType);
        if (data.m_iResults == 1)
            data.m_bDeleteConfirmed = true;
    }
    data.m_bNoCascade = false;
    criteria.ActPowerSupplyID.clear();
    FillPowerSupplyCombo(criteria.ActPowerSupplyID);
    OnCbnSelChangePowerSupply();
}

void CDlgBatchSelBCv::EnableCriteria(bool enable)
{
    CDlgBatchSelBase::EnableCriteria(enable);
    // A combo with one entry or none offers no choice.
    for (CExtComboBox* combo : {m_pCombo2w3w, m_pComboCtrlType})
        combo->setEnabled(enable && combo->count() > 1);
    for (int id : {IDC_STATIC2W3W, IDC_STATICCTRLTYPE})
        if (QWidget* label = GetDlgItem(id))
            label->setEnabled(enable);
    EnableActuatorCriteria(enable);
}

void CDlgBatchSelBCv::OnBnClickedCheckDp()
{
    if (!m_pBatchSelData)
        return;
    BatchSelData& data = *m_pBatchSelData;
    data.m_bDpColumn = m_pCheckDp->isChecked();
    // Checked input stays in the columns it was typed in; the next set-up switches them.
    if (data.m_mapRows.empty() || data.m_iInputState == 0 || data.m_iInputState == 3)
        SwitchDpColumns(1);
}

// ---- Suggest --------------------------------------------------------------------------------

bool CDlgBatchSelBCv::SuggestAllRows()
{
    const CWaterChar* fluid = GetProjectFluid();
    return SuggestRows(
        [&](BatchSelRow& row, std::shared_ptr<CBatchSelectBaseList>& list, CBatchCandidateCache& cache) {
            auto bcvList = std::make_shared<CBatchSelectBCVList>(fluid, 1);
            list = bcvList;
            bcvList->SetCandidateCache(&cache);
            const int result = bcvList->SelectBCv(row.m_dFlow, row.m_dDp, &m_pBatchSelData->m_Criteria);
            // Chosen before the row's cells are written.
            row.m_pActuator = BestActuatorFor(*bcvList, result);
            return result;
        },
        true);
}

// ---- Validate -------------------------------------------------------------------------------

CDS_SSelBCv* CDlgBatchSelBCv::CreateSSelBCv(const BatchSelRow& row)
{
    auto* valve = dynamic_cast<CSelectedValve*>(row.m_pSelected);
    auto* product = valve ? dynamic_cast<CDB_ControlValve*>(valve->GetIDPtr().MP) : nullptr;
    IDPTR created;
    if (!product || !m_pProjectDB || !m_pProjectDB->CreateObject(created, QStringLiteral("CDS_SSelBCv")))
        return nullptr;
    auto* record = dynamic_cast<CDS_SSelBCv*>(created.MP);
    if (!record)
        return nullptr;
    record->SetProductIDPtr(valve->GetIDPtr());
    record->SetSetting(valve->GetSetting());
    WriteRowFlow(record, row);
    record->Set2w3w(Get2w3w());
    record->SetCtrlType(GetCtrlType());
    // The valve's own Dp at the design flow, as column 23 shows it.
    record->SetDp(valve->GetDp());
    WriteRowProductCriteria(record, product, true);
    WriteRowActuator(record, row);
    WriteRowPipeAndInfos(record, row, product->GetSizeKey());
    return record;
}

// ---- Edit path ------------------------------------------------------------------------------

CDS_SSel* CDlgBatchSelBCv::CreateRowSelection(BatchSelRow& row) { return CreateSSelBCv(row); }

bool CDlgBatchSelBCv::ApplyResultViewSelection()
{
    return ApplyChosenValveAndActuator(
        qobject_cast<CRViewSSelBCv*>(GetLinkedRView()), [this](BatchSelRow& r) { return CreateSSelBCv(r); },
        [](const CSelectedBase* s) { return dynamic_cast<const CSelectedValve*>(s) != nullptr; });
}

void CDlgBatchSelBCv::GetInputs(SSelectionInputs* inputs)
{
    BatchSelRow* row = m_pBatchSelData ? m_pBatchSelData->m_pCurrentRow : nullptr;
    auto* bcv = dynamic_cast<CRViewSSelBCv::Inputs*>(inputs);
    if (!row || !bcv)
        return;
    bcv->bDpGiven = m_pCheckDp->isChecked();
    bcv->dDp = row->m_dDp;
    WriteActuatorInputs(bcv);
}
