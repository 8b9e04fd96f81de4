#include "batch/selection/dlgbatchselpicv.h"

#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "catalogue/actuator.h"
#include "catalogue/cvkinds.h"
#include "core/appservices.h"
#include "core/sortedlist.h"
#include "indsel/dialogs/criteriacombobox.h"
#include "indsel/dialogs/dlgselcombohelper.h"
#include "indsel/views/rviewsselpicv.h"
#include "project/batchselparameter.h"
#include "project/datastruct.h"
#include "project/selectedinfos.h"
#include "project/selectpipe.h"
#include "project/sselctrl.h"
#include "selection/batchselectpicv.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>

namespace {

constexpr int kIdsPICvCaption = 24000;
constexpr int kIdsPICvLabelCtrlType = 23968;
constexpr int kIdsPICvLabelPowerSupply = 23964;
constexpr int kIdsPICvLabelInputSignal = 23965;
constexpr int kIdsPICvLabelFailSafe = 23966;
// The candidate valves of the actuator lists: pressure-independent control valves (kind 2),
// control type compatible (flag 1), any valve function (3) and control-property type (4), the
// selection dialogs' context (1), every size.
constexpr int kPICvValveKind = 2;
constexpr int kPICvAnyFunction = 3;
constexpr int kPICvAnyCtrlPropType = 4;
constexpr int kPICvContext = 1;
// The cascade's numbers of the batch ranges.
constexpr int kPICvRangeBelow65 = 1;
constexpr int kPICvRangeAbove50 = 2;

// The stored criteria of the kind, small range then large range, type to PN.
using PICvIDField = QString BatchSelectionParameters::*;
constexpr PICvIDField kPICvStoredIDs[2][CDlgBatchSelBase::kLevels] = {
    {&BatchSelectionParameters::m_PICvTypeBelow65ID, &BatchSelectionParameters::m_PICvFamilyBelow65ID,
     &BatchSelectionParameters::m_PICvMaterialBelow65ID, &BatchSelectionParameters::m_PICvConnectBelow65ID,
     &BatchSelectionParameters::m_PICvVersionBelow65ID, &BatchSelectionParameters::m_PICvPNBelow65ID},
    {&BatchSelectionParameters::m_PICvTypeAbove50ID, &BatchSelectionParameters::m_PICvFamilyAbove50ID,
     &BatchSelectionParameters::m_PICvMaterialAbove50ID, &BatchSelectionParameters::m_PICvConnectAbove50ID,
     &BatchSelectionParameters::m_PICvVersionAbove50ID, &BatchSelectionParameters::m_PICvPNAbove50ID},
};

int PICvRange(bool above50) { return above50 ? kPICvRangeAbove50 : kPICvRangeBelow65; }

} // namespace

CDlgBatchSelPICv::CDlgBatchSelPICv(QWidget* parent)
    : CDlgBatchSelBase(kKind, IDD, parent), m_pComboHelper(std::make_unique<CDlgSelComboHelperPIBCV>(1))
{
    SetUpKind(kLayoutWindow, kLayoutSheet, QStringLiteral("CTRLVALVE_TAB"));
}

CDlgBatchSelPICv::~CDlgBatchSelPICv() = default;

void CDlgBatchSelPICv::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    BuildFlowPowerAndButtons(layout, 0);
    auto* head = new QGridLayout;
    m_pComboCtrlType = new CCriteriaComboBox(this);
    AddLabelledCombo(m_pComboCtrlType, head, 0, 0, IDC_STATICCTRLTYPE, IDC_COMBOCTRLTYPE);
    head->setColumnStretch(1, 1);
    layout->addLayout(head);

    for (int range = 0; range < 2; ++range) {
        auto* box = new CXGroupBox(this, range == 0 ? IDC_GROUPBELOW65 : IDC_GROUPABOVE50);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(8, 20, 8, 8);
        for (int level = 0; level < kLevels; ++level) {
            m_pCriteria[range][level] = new CCriteriaComboBox(box);
            AddLabelledCombo(m_pCriteria[range][level], grid, 2 * (level / 2), level % 2,
                             kComboIds[range][level].label, kComboIds[range][level].combo);
        }
        layout->addWidget(box);
    }
    BuildActuatorGroup(layout);
    layout->addStretch(1);
    connect(m_pComboCtrlType, &QComboBox::activated, this, [this] { OnCbnSelChangeCtrlType(); });
}

bool CDlgBatchSelPICv::OnInitDialog()
{
    if (!CDlgBatchSelBase::OnInitDialog())
        return false;
    if (QWidget* label = GetDlgItem(IDC_STATICCTRLTYPE))
        SetWndTextById(label, kIdsPICvLabelCtrlType);
    // The frame only draws: it collects none of its combos, so enabling it never touches them.
    InitActuatorGroup(kIdsPICvLabelPowerSupply, kIdsPICvLabelInputSignal, kIdsPICvLabelFailSafe, false);
    InitButtonStates();
    return true;
}

QString CDlgBatchSelPICv::GetDlgCaption() const { return AppServices().LoadLocalizedString(kIdsPICvCaption); }

bool CDlgBatchSelPICv::CreateBatchSelData()
{
    m_pBatchSelData = std::make_unique<BatchSelData>();
    return m_pBatchSelData != nullptr;
}

CRViewSSelSS* CDlgBatchSelPICv::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelPICv*>(frame->GetExistingRightView(CRViewSSelPICv::kRightViewIndex))
                 : nullptr;
}

void CDlgBatchSelPICv::ActivateResultView()
{
    if (!GetLinkedRView())
        return;
    if (!m_bEditMode && m_pButtonValidate)
        m_pButtonValidate->setEnabled(false);
    CDlgBatchSelBase::ActivateResultView();
}

int CDlgBatchSelPICv::GetCtrlType() const
{
    const int type = m_pComboHelper->GetSelItemData(m_pComboCtrlType);
    return type >= 0 && type <= 2 ? type : 0;
}


CCriteriaComboBox* CDlgBatchSelPICv::CriteriaCombo(bool above50, int level) const
{
    return level >= 0 && level < kLevels ? m_pCriteria[above50 ? 1 : 0][level] : nullptr;
}

// ---- Remembered parameters ------------------------------------------------------------------

void CDlgBatchSelPICv::SaveSelectionParameters()
{
    CDlgBatchSelBase::SaveSelectionParameters();
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters)
        return;
    StoreFlowRadio(parameters->m_iPICvRadioFlow);
    parameters->m_iPICvCBCtrlType = GetCtrlType();
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level)
            StoreID(parameters->*kPICvStoredIDs[range][level], m_pComboHelper->GetSelID(CriteriaCombo(range == 1, level)));
    StoreID(parameters->m_PICvActPowerSupplyID, SelectedComboID(m_pComboPowerSupply));
    StoreID(parameters->m_PICvActInputSignalID, SelectedComboID(m_pComboInputSignal));
    parameters->m_iPICvFailSafeFct = GetFailSafe();
    SaveColumnLayout(parameters);
}

qint64 CDlgBatchSelPICv::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgBatchSelBase::OnNewDocument(wParam, lParam);
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters || !m_pBatchSelData)
        return -1;
    BatchSelCriteria& criteria = m_pBatchSelData->m_Criteria;
    criteria.CtrlType = parameters->m_iPICvCBCtrlType;
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level)
            CriteriaID(criteria, range == 1, level) = parameters->*kPICvStoredIDs[range][level];
    criteria.ActPowerSupplyID = parameters->m_PICvActPowerSupplyID;
    criteria.ActInputSignalID = parameters->m_PICvActInputSignalID;
    criteria.ActFailSafe = parameters->m_iPICvFailSafeFct;
    // The catalogue's candidates are read once here; every later fill comes from them.
    m_pComboHelper->PrepareProducts();
    m_pComboHelper->FillComboCtrlType(m_pComboCtrlType, kPICvRangeBelow65, criteria.CtrlType);
    criteria.CtrlType = GetCtrlType();
    // Each level follows the choice above it: the small range first, type to PN. A stored ID no
    // longer offered leaves the first item, which then stands for the criterion.
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level) {
            QString& ID = CriteriaID(criteria, range == 1, level);
            FillCriteriaCombo(range == 1, level, ID);
            ID = m_pComboHelper->GetSelID(CriteriaCombo(range == 1, level));
        }
    FillPowerSupplyCombo(criteria.ActPowerSupplyID);
    FillInputSignalCombo(criteria.ActInputSignalID);
    FillFailSafeCombo(criteria.ActFailSafe);
    criteria.ActFailSafe = GetFailSafe();
    EnableCriteria(true);
    const bool flow = parameters->m_iPICvRadioFlow == 1;
    m_pRadioFlow->setChecked(flow);
    m_pRadioPowerDT->setChecked(!flow);
    ResetOutput();
    m_bInputsReady = true;
    return 0;
}

// ---- Combo fills ----------------------------------------------------------------------------

void CDlgBatchSelPICv::FillCriteriaCombo(bool above50, int level, const QString& wantedID)
{
    CCriteriaComboBox* combo = CriteriaCombo(above50, level);
    const int range = PICvRange(above50);
    CDlgSelComboHelperBase& h = *m_pComboHelper;
    switch (level) {
    case LevelType: h.FillComboType(combo, range, wantedID); break;
    case LevelFamily: h.FillComboFamily(combo, range, wantedID); break;
    case LevelMaterial: h.FillComboBodyMaterial(combo, range, wantedID); break;
    case LevelConnect: h.FillComboConnect(combo, range, wantedID); break;
    case LevelVersion: h.FillComboVersion(combo, range, wantedID); break;
    default: h.FillComboPN(combo, range, wantedID); break;
    }
}

void CDlgBatchSelPICv::ActuatorCandidates(CSortedList* valves) const
{
    if (!m_pProductDB)
        return;
    // Both size ranges add their candidates to the one list.
    for (bool above50 : {kBelow65, kAbove50}) {
        QString IDs[kLevels];
        for (int level = 0; level < kLevels; ++level)
            IDs[level] = m_pComboHelper->GetSelID(CriteriaCombo(above50, level));
        m_pProductDB->GetCvList(valves, kPICvValveKind, true, false, kPICvAnyFunction, IDs[LevelType],
                                IDs[LevelFamily], IDs[LevelMaterial], IDs[LevelConnect], IDs[LevelVersion],
                                IDs[LevelPN], kPICvAnyCtrlPropType, GetCtrlType(), kPICvContext, 0, INT_MAX, 0, 0,
                                false);
    }
}

// ---- The cascade ----------------------------------------------------------------------------

void CDlgBatchSelPICv::RestoreCriteria(bool above50, int level)
{
    CCriteriaComboBox* combo = CriteriaCombo(above50, level);
    SelectBack(combo,
                   m_pComboHelper->SelectItemByID(combo, CriteriaID(m_pBatchSelData->m_Criteria, above50, level)));
}

void CDlgBatchSelPICv::OnCbnSelChange(bool above50, int level)
{
    if (!m_pBatchSelData || level < 0 || level >= kLevels)
        return;
    BatchSelData& data = *m_pBatchSelData;
    const bool last = level == LevelPN;
    if (!ConfirmDeleteResults(last)) {
        RestoreCriteria(above50, level);
        return;
    }
    BatchSelCriteria& criteria = data.m_Criteria;
    if (!last) {
        m_pComboHelper->SaveSelection(CriteriaCombo(above50, level));
        for (int above = 0; above <= level; ++above)
            CriteriaID(criteria, above50, above) = m_pComboHelper->GetSelID(CriteriaCombo(above50, above));
        QString& next = CriteriaID(criteria, above50, level + 1);
        next.clear();
        FillCriteriaCombo(above50, level + 1, next);
        OnCbnSelChange(above50, level + 1);
        return;
    }
    // PN, the end of the range: the remembered selection ends here as well.
    m_pComboHelper->SaveSelection(CriteriaCombo(above50, level));
    for (int above = 0; above < kLevels; ++above)
        CriteriaID(criteria, above50, above) = m_pComboHelper->GetSelID(CriteriaCombo(above50, above));
    if (data.m_bNoCascade)
        return;
    SuggestAgainOrShowResults();
}

void CDlgBatchSelPICv::OnCbnSelChangeCtrlType()
{
    if (!m_pBatchSelData)
        return;
    BatchSelData& data = *m_pBatchSelData;
    BatchSelCriteria& criteria = data.m_Criteria;
    if (!ConfirmDeleteResults(false)) {
        SelectBack(m_pComboCtrlType, m_pComboHelper->SelectItemByData(m_pComboCtrlType, criteria.CtrlType));
        return;
    }
    m_pComboHelper->SaveSelection(m_pComboCtrlType);
    criteria.CtrlType = GetCtrlType();
    // Each range runs down to PN and, with results, suggests there; the answer given holds for
    // the rest of the chain.
    for (bool above50 : {kBelow65, kAbove50}) {
        QString& type = CriteriaID(criteria, above50, LevelType);
        type.clear();
        FillCriteriaCombo(above50, LevelType, type);
        OnCbnSelChange(above50, LevelType);
        if (data.m_iResults == 1)
            data.m_bDeleteConfirmed = true;
    }
    criteria.ActPowerSupplyID.clear();
    FillPowerSupplyCombo(criteria.ActPowerSupplyID);
    OnCbnSelChangePowerSupply();
}

void CDlgBatchSelPICv::EnableCriteria(bool enable)
{
    CDlgBatchSelBase::EnableCriteria(enable);
    // A combo with one entry or none offers no choice.
    m_pComboCtrlType->setEnabled(enable && m_pComboCtrlType->count() > 1);
    if (QWidget* label = GetDlgItem(IDC_STATICCTRLTYPE))
        label->setEnabled(enable);
    EnableActuatorCriteria(enable);
}

// ---- Suggest --------------------------------------------------------------------------------

bool CDlgBatchSelPICv::SuggestAllRows()
{
    const CWaterChar* fluid = GetProjectFluid();
    return SuggestRows(
        [&](BatchSelRow& row, std::shared_ptr<CBatchSelectBaseList>& list, CBatchCandidateCache& cache) {
            auto picvList = std::make_shared<CBatchSelectPICvList>(fluid, 1);
            list = picvList;
            picvList->SetCandidateCache(&cache);
            const int result = picvList->SelectPICv(row.m_dFlow, &m_pBatchSelData->m_Criteria);
            // Chosen before the row's cells are written.
            row.m_pActuator = BestActuatorFor(*picvList, result);
            return result;
        },
        true);
}

// ---- Validate -------------------------------------------------------------------------------

CDS_SSelPICv* CDlgBatchSelPICv::CreateSSelPICv(const BatchSelRow& row)
{
    CSelectedBase* selected = row.m_pSelected;
    auto* product = selected ? dynamic_cast<CDB_PIControlValve*>(selected->GetIDPtr().MP) : nullptr;
    IDPTR created;
    if (!product || !m_pProjectDB || !m_pProjectDB->CreateObject(created, QStringLiteral("CDS_SSelPICv")))
        return nullptr;
    auto* record = dynamic_cast<CDS_SSelPICv*>(created.MP);
    if (!record)
        return nullptr;
    record->SetProductIDPtr(selected->GetIDPtr());
    WriteRowFlow(record, row);
    record->SetCtrlType(GetCtrlType());
    WriteRowProductCriteria(record, product, true);
    WriteRowActuator(record, row);
    WriteRowPipeAndInfos(record, row, product->GetSizeKey());
    return record;
}

// ---- Edit path ------------------------------------------------------------------------------

CDS_SSel* CDlgBatchSelPICv::CreateRowSelection(BatchSelRow& row) { return CreateSSelPICv(row); }

bool CDlgBatchSelPICv::ApplyResultViewSelection()
{
    return ApplyChosenValveAndActuator(
        qobject_cast<CRViewSSelPICv*>(GetLinkedRView()), [this](BatchSelRow& r) { return CreateSSelPICv(r); },
        [](const CSelectedBase* s) { return dynamic_cast<const CDB_PIControlValve*>(s->GetIDPtr().MP) != nullptr; });
}

void CDlgBatchSelPICv::GetInputs(SSelectionInputs* inputs)
{
    BatchSelRow* row = m_pBatchSelData ? m_pBatchSelData->m_pCurrentRow : nullptr;
    auto* picv = dynamic_cast<CRViewSSelPICv::Inputs*>(inputs);
    if (!row || !picv)
        return;
    WriteActuatorInputs(picv);
}
