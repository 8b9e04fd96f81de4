/*
 * Gives the shared batch dialog its pressure-independent control valve side: captions, stored
 * fields, combos, and the selection run for a row. The combos are filled through m_pComboHelper,
 * whose products are prepared when the remembered parameters are restored, so that step must come
 * before other fills. A user's choice goes through OnCbnSelChange, which asks before results are
 * dropped, updates both the helper and the criteria record, and refills downwards to PN. There the
 * base suggests again or shows the results. SelectRowValves hands that same criteria record to the
 * row's list.
 */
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
// The candidate valves of the actuator lists: pressure-independent control valves (kind 2),
// control type compatible (flag 1), any valve function (3) and control-property type (4), the
// selection dialogs' context (1), every size.
constexpr int kPICvValveKind = 2;
constexpr int kPICvAnyFunction = 3;
constexpr int kPICvAnyCtrlPropType = 4;
constexpr int kPICvContext = 1;
// The cascade's numbers of the batch ranges.
constexpr int kPICvRangeBelow65 = 1;
// The helper counts the ranges from 1, whereas m_pCriteria counts them from 0.
constexpr int kPICvRangeAbove50 = 2;

using Param = BatchSelectionParameters;
// Filled by position, so the entries must keep the order of SCtrlKind's members. The member
// pointers tell the base which fields of the parameter record belong to this dialog; the two rows
// of six run small range then large, type to PN, as the level numbers do.
constexpr CDlgBatchSelCtrlBase::SCtrlKind kPICvKind{
    CDlgBatchSelPICv::kLayoutWindow,
    CDlgBatchSelPICv::kLayoutSheet,
    {CDlgBatchSelPICv::ColName, CDlgBatchSelPICv::ColBodyMaterial, CDlgBatchSelPICv::ColTempRange,
     CDlgBatchSelPICv::ColActName},
    {23971, 23972, 23969, 23970, 23986, 23991},
    {23964, 23965, 23966},
    // The frame only draws: it collects none of its combos, so enabling it never touches them.
    false,
    "CDS_SSelPICv",
    // Each range runs down to PN and, with results, suggests there.
    true,
    {&Param::m_iPICvRadioFlow,
     &Param::m_iPICvCBCtrlType,
     {{&Param::m_PICvTypeBelow65ID, &Param::m_PICvFamilyBelow65ID, &Param::m_PICvMaterialBelow65ID,
       &Param::m_PICvConnectBelow65ID, &Param::m_PICvVersionBelow65ID, &Param::m_PICvPNBelow65ID},
      {&Param::m_PICvTypeAbove50ID, &Param::m_PICvFamilyAbove50ID, &Param::m_PICvMaterialAbove50ID,
       &Param::m_PICvConnectAbove50ID, &Param::m_PICvVersionAbove50ID, &Param::m_PICvPNAbove50ID}},
     &Param::m_PICvActPowerSupplyID,
     &Param::m_PICvActInputSignalID,
     &Param::m_iPICvFailSafeFct},
};

// Translates to the helper's numbering: the large range is 2 here but index 1 in m_pCriteria, so
// the two must not be exchanged.
int PICvRange(bool above50) { return above50 ? kPICvRangeAbove50 : kPICvRangeBelow65; }

} // namespace

// SetUpCtrlKind is called from this body rather than left to the base constructor: by now
// m_pComboHelper exists and virtual calls reach the overrides of this class.
CDlgBatchSelPICv::CDlgBatchSelPICv(QWidget* parent)
    : CDlgBatchSelCtrlBase(kKind, IDD, kPICvKind, parent),
      m_pComboHelper(std::make_unique<CDlgSelComboHelperPIBCV>(1))
{
    SetUpCtrlKind();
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
    // The base lays out the frames and calls back for each combo it needs. The callback also
    // stores the pointer in m_pCriteria, through which CriteriaCombo finds it later; the frame's
    // box becomes the combo's parent.
    BuildRangeGroups(layout, [this](QWidget* box, int range, int level) {
        return m_pCriteria[range][level] = new CCriteriaComboBox(box);
    });
    BuildActuatorGroup(layout);
    layout->addStretch(1);
    // The signal comes from a user's choice, not from a selection made in code, so filling or
    // restoring the combo does not run the handler.
    connect(m_pComboCtrlType, &QComboBox::activated, this, [this] { OnCbnSelChangeCtrlType(); });
}

QString CDlgBatchSelPICv::GetDlgCaption() const { return AppServices().LoadLocalizedString(kIdsPICvCaption); }

// Null when there is no main frame, when the view does not exist yet, or when the view at that
// index is of another class.
CRViewSSelSS* CDlgBatchSelPICv::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelPICv*>(frame->GetExistingRightView(CRViewSSelPICv::kRightViewIndex))
                 : nullptr;
}

std::vector<CDlgBatchSelCtrlBase::SHeading> CDlgBatchSelPICv::Headings() const
{
    return {{m_pComboCtrlType, IDC_STATICCTRLTYPE, kIdsPICvLabelCtrlType}};
}

int CDlgBatchSelPICv::CtrlTypeData() const { return m_pComboHelper->GetSelItemData(m_pComboCtrlType); }

// Puts the given control type back by its item data, not by its position, which can change between
// fills.
void CDlgBatchSelPICv::RestoreCtrlType(int ctrlType)
{
    SelectBack(m_pComboCtrlType, m_pComboHelper->SelectItemByData(m_pComboCtrlType, ctrlType));
}

// Hands the new control type to the helper; OnCbnSelChange makes the same call for a criteria
// combo once its change has been agreed.
void CDlgBatchSelPICv::OnCtrlTypeAccepted() { m_pComboHelper->SaveSelection(m_pComboCtrlType); }

QString CDlgBatchSelPICv::SelectedCriterionID(bool above50, int level) const
{
    return m_pComboHelper->GetSelID(CriteriaCombo(above50, level));
}

// The fill only reads ID as the wanted item and does not write to it. The ID that was really
// selected comes from SelectedCriterionID.
void CDlgBatchSelPICv::RefillCriterion(bool above50, int level, QString& ID) { FillCriteriaCombo(above50, level, ID); }

// Gives null for a level outside 0 to kLevels - 1 instead of reading past the array.
CCriteriaComboBox* CDlgBatchSelPICv::CriteriaCombo(bool above50, int level) const
{
    return level >= 0 && level < kLevels ? m_pCriteria[above50 ? 1 : 0][level] : nullptr;
}

// ---- Remembered parameters ------------------------------------------------------------------

void CDlgBatchSelPICv::RestoreKindCriteria(const CDS_BatchSelParameter& parameters, BatchSelCriteria& criteria)
{
    (void)parameters;
    // The catalogue's candidates are read once here; every later fill comes from them.
    m_pComboHelper->PrepareProducts();
    // One control type serves both size ranges, so it is filled once, under the small range's
    // number, and before the criteria combos.
    m_pComboHelper->FillComboCtrlType(m_pComboCtrlType, kPICvRangeBelow65, criteria.CtrlType);
    // Read back because the stored type may not be among those offered; the record then follows
    // the combo.
    criteria.CtrlType = GetCtrlType();
    // Each level follows the choice above it: the small range first, type to PN. A stored ID no
    // longer offered leaves the first item, which then stands for the criterion.
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level) {
            // A reference into the record: it supplies the wanted ID to the fill and then receives
            // the ID the combo ended up with.
            QString& ID = CriteriaID(criteria, range == 1, level);
            FillCriteriaCombo(range == 1, level, ID);
            ID = m_pComboHelper->GetSelID(CriteriaCombo(range == 1, level));
        }
}

// ---- Combo fills ----------------------------------------------------------------------------

void CDlgBatchSelPICv::FillCriteriaCombo(bool above50, int level, const QString& wantedID)
{
    CCriteriaComboBox* combo = CriteriaCombo(above50, level);
    const int range = PICvRange(above50);
    CDlgSelComboHelperBase& h = *m_pComboHelper;
    // The level is not checked here. RestoreKindCriteria and OnCbnSelChange keep it within 0 to
    // kLevels - 1, so for them the default branch means PN.
    switch (level) {
    case LevelType: h.FillComboType(combo, range, wantedID); break;
    case LevelFamily: h.FillComboFamily(combo, range, wantedID); break;
    case LevelMaterial: h.FillComboBodyMaterial(combo, range, wantedID); break;
    case LevelConnect: h.FillComboConnect(combo, range, wantedID); break;
    case LevelVersion: h.FillComboVersion(combo, range, wantedID); break;
    default: h.FillComboPN(combo, range, wantedID); break;
    }
}

// Without a product database the list is left as it came.
void CDlgBatchSelPICv::ActuatorCandidates(CSortedList* valves) const
{
    if (!m_pProductDB)
        return;
    // Both size ranges add their candidates to the one list.
    for (bool above50 : {kBelow65, kAbove50}) {
        // Taken from the combos as they stand, not from the criteria record, and declared inside
        // the loop so that no ID of the small range carries over to the large one.
        QString IDs[kLevels];
        for (int level = 0; level < kLevels; ++level)
            IDs[level] = m_pComboHelper->GetSelID(CriteriaCombo(above50, level));
        // Sizes do not separate the ranges here: both calls pass 0 to INT_MAX and differ only in
        // the six IDs. The control type is common to both.
        m_pProductDB->GetCvList(valves, kPICvValveKind, true, false, kPICvAnyFunction, IDs[LevelType],
                                IDs[LevelFamily], IDs[LevelMaterial], IDs[LevelConnect], IDs[LevelVersion],
                                IDs[LevelPN], kPICvAnyCtrlPropType, GetCtrlType(), kPICvContext, 0, INT_MAX, 0, 0,
                                false);
    }
}

// ---- The cascade ----------------------------------------------------------------------------

void CDlgBatchSelPICv::RestoreCriteria(bool above50, int level)
{
    // The record still holds the ID from before the refused change, since OnCbnSelChange writes it
    // only after the confirmation. It also makes sure m_pBatchSelData is set before calling this.
    CCriteriaComboBox* combo = CriteriaCombo(above50, level);
    SelectBack(combo,
                   m_pComboHelper->SelectItemByID(combo, CriteriaID(m_pBatchSelData->m_Criteria, above50, level)));
}

// A change of material (level 2) records levels 0 to 2, refills level 3 and calls itself for 3, 4
// and 5, so one choice runs down to PN. Results are suggested or shown once, at the end, not at
// the levels between. The other size range keeps its selections.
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
        // Must come before the next fill: that call passes just the combo, the range and the
        // wanted ID, so the choice made above has to be with the helper already.
        m_pComboHelper->SaveSelection(CriteriaCombo(above50, level));
        for (int above = 0; above <= level; ++above)
            CriteriaID(criteria, above50, above) = m_pComboHelper->GetSelID(CriteriaCombo(above50, above));
        QString& next = CriteriaID(criteria, above50, level + 1);
        // Emptied so that the next combo is not asked for an ID chosen under the old criteria. The
        // call for the next level then records what was selected instead.
        next.clear();
        FillCriteriaCombo(above50, level + 1, next);
        OnCbnSelChange(above50, level + 1);
        return;
    }
    // PN, the end of the range: the remembered selection ends here as well.
    m_pComboHelper->SaveSelection(CriteriaCombo(above50, level));
    for (int above = 0; above < kLevels; ++above)
        CriteriaID(criteria, above50, above) = m_pComboHelper->GetSelID(CriteriaCombo(above50, above));
    // The flag holds back only the suggestion. The combos have been refilled and the record is up
    // to date by this point.
    if (data.m_bNoCascade)
        return;
    SuggestAgainOrShowResults();
}

// ---- Suggest and records -------------------------------------------------------------------

std::shared_ptr<CBatchSelectBaseList> CDlgBatchSelPICv::NewRowList(const CWaterChar* fluid, CBatchCandidateCache* cache) const
{
    return std::make_shared<CBatchSelectPICvList>(fluid, 1, cache);
}

// The cast is unchecked, so the list must be one made by NewRowList. The criteria are passed by
// address and m_pBatchSelData must be set.
int CDlgBatchSelPICv::SelectRowValves(CBatchSelectBaseList& list, const BatchSelRow& row) const
{
    return static_cast<CBatchSelectPICvList&>(list).SelectPICv(row.m_dFlow, &m_pBatchSelData->m_Criteria);
}

// Null for a row without a selection, and also when the selected product is not a
// pressure-independent control valve.
const CDB_ControlValve* CDlgBatchSelPICv::ChosenValve(const BatchSelRow& row) const
{
    return row.m_pSelected ? dynamic_cast<const CDB_PIControlValve*>(row.m_pSelected->GetIDPtr().MP) : nullptr;
}

// Unlike ChosenValve this does not test its argument: selected must not be null.
bool CDlgBatchSelPICv::IsKindSuggestion(const CSelectedBase* selected) const
{
    return dynamic_cast<const CDB_PIControlValve*>(selected->GetIDPtr().MP) != nullptr;
}

bool CDlgBatchSelPICv::WriteKindInputs(SSelectionInputs* inputs, const BatchSelRow& row) const
{
    (void)row;
    // Only the type of the inputs is checked and nothing of the row is written. Inputs of another
    // kind, or null, give false.
    return dynamic_cast<CRViewSSelPICv::Inputs*>(inputs) != nullptr;
}
