/*
 * Builds the selection dialog for balancing-and-control valves on CDlgIndSelCatalogueCvBase and
 * fills in the base's hooks for controls, Dp input, catalogue queries and remembered settings. The
 * valve lists for the set option, the actuator combos and the whole product kind all end in
 * QueryStep, which turns an SLadderStep into one GetCvList call on m_pProductDB. The tick of the
 * Dp frame is the source for the Dp state; restoring or clicking it is also reported to the base
 * through OnDpCheckChanged.
 */
#include "indsel/dialogs/dlgindselbcv.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "indsel/views/rviewsselbcv.h"
#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "selection/keldatabase.h"
#include "selection/selectbcvlist.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"
#include "ui/imagelist.h"
#include "ui/mytooltipctrl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>
#include <cstdint>

namespace {

constexpr int kBcvIdsSetOption = 23663;
constexpr int kBcvIdsSuggest = 23379;
constexpr int kBcvIdsSelect = 23367;
constexpr int kBcvIdsCancel = 22906;
// Catalogue queries of this dialog: any control-property type, the selection dialogs' context.
constexpr int kBcvAnyCtrlProp = 4;
constexpr int kBcvContext = 1;

// The balancing-and-control valves keep their type hidden, take modulating valves for on-off
// requests from the start, and keep Select in edit mode when a flow or Dp is typed.
const CDlgIndSelCatalogueCvBase::SCatalogueKind kBcvKind = {
    23999, kBcvIdsSetOption, kBcvIdsSuggest, kBcvIdsSelect, kBcvIdsCancel, 3, CDlgIndSelBase::IDC_GROUPDP,
    {"BALCTRLVALV_TAB", CDlgIndSelBCV::kProductKind, false}, false, true, false, true};
} // namespace

CDlgIndSelBCV::CDlgIndSelBCV(QWidget* parent) : CDlgIndSelCatalogueCvBase(kKind, IDD, kBcvKind, parent)
{
    m_iPackageCheck = 0;
    // Runs in this constructor's body, where virtual calls already reach the overrides of this
    // class; during the base constructor they would not.
    BuildDialog();
}

CDlgIndSelBCV::~CDlgIndSelBCV() = default;

// ---- The controls ---------------------------------------------------------------------------

void CDlgIndSelBCV::BuildControls()
{
    CreateInputBlock();
    CreateCatalogueCriteria(false);
    // The product type is kept for the stored selection only.
    m_pComboType->hide();
    CreateActuatorCombos(IDC_CHECKSET);
}

void CDlgIndSelBCV::LayoutControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LayoutFlowPowerGroup());
    CXGroupBox* groupDp = GetpGroupDp();
    // Passing the frame as parent installs the grid on it, so the Dp edit and its unit become
    // children of the frame and not of the dialog itself.
    auto* dp = new QGridLayout(groupDp);
    dp->setContentsMargins(8, 20, 8, 8);
    dp->addWidget(GetpEditDp(), 0, 0);
    dp->addWidget(GetpStaticDpUnit(), 0, 1);
    layout->addWidget(groupDp);
    AddLabelledRows(m_pGroupCtrl, {{1346, 23383, m_pCombo2w3w}, {1681, 23371, m_pComboCtrlType}});
    AddLabelledRows(m_pGroupValve, {{1454, 23372, m_pComboFamily},
                                    {1344, 23373, m_pComboMaterial},
                                    {1341, 23374, m_pComboConnect},
                                    {1310, 23375, m_pComboVersion},
                                    {1398, 23376, m_pComboPN}});
    AddActuatorRows(23661, 23662, 23664);
    AddCriteriaFramesAndButtons(layout);
}

void CDlgIndSelBCV::ConnectControls()
{
    ConnectCatalogueCriteria();
    ConnectActuatorControls();
}

void CDlgIndSelBCV::SetKindTexts()
{
    if (CXGroupBox* groupDp = GetpGroupDp())
        groupDp->SetCheck(CXGroupBox::BST_UNCHECKED);
}

CSelectedProductList* CDlgIndSelBCV::GetSelectList() { return m_pSelectList.get(); }

CRViewSSelSS* CDlgIndSelBCV::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    // A null result is normal: there may be no main frame, or qobject_cast finds no view of this
    // class at that index. Callers must test it.
    return frame ? qobject_cast<CRViewSSelBCv*>(frame->GetExistingRightView(CRViewSSelBCv::kRightViewIndex)) : nullptr;
}

void CDlgIndSelBCV::GetInputs(SSelectionInputs* inputs)
{
    auto* bcv = dynamic_cast<CRViewSSelBCv::Inputs*>(inputs);
    // Inputs of another dialog's type, or a call before the stored settings are loaded, leave the
    // struct untouched.
    if (!bcv || !m_bInputsReady)
        return;
    CXGroupBox* groupDp = GetpGroupDp();
    bcv->bDpGiven = groupDp && groupDp->GetCheck() == CXGroupBox::BST_CHECKED;
    double dp = 0;
    // -1.0 stands for no Dp. The flag above follows the tick alone while this value follows
    // ReadDp, so the two are set independently.
    bcv->dDp = ReadDp(dp) ? dp : -1.0;
    WriteActuatorInputs(bcv);
}

// ---- Fills ----------------------------------------------------------------------------------

void CDlgIndSelBCV::QueryValves(CSortedList& out, bool acceptCompatible, bool setOnly) const
{
    // The braces fill SLadderStep by position: own function instead of any, with the five product
    // criteria, and the control type now chosen.
    QueryStep(out, {acceptCompatible, false, true, GetSelCtrlType(), setOnly});
}

void CDlgIndSelBCV::GetKindProducts(CSortedList& out) const
{
    // The widest step of the ladder: any function, compatible control types, no criteria.
    QueryStep(out, {true, true, false, GetSelCtrlType(), false});
}

// Appends nothing itself but hands the list to one catalogue query. With withCriteria false the
// five IDs are passed as empty strings, and with anyFunction true the 2-way/3-way choice is
// replaced; the control type is passed in both cases.
void CDlgIndSelBCV::QueryStep(CSortedList& out, const SLadderStep& step) const
{
    // Without a product database the list stays as the caller gave it, so callers that pass a new
    // list get an empty one.
    if (!m_pProductDB)
        return;
    const QString none;
    const bool c = step.withCriteria;
    // 3: any function.
    m_pProductDB->GetCvList(&out, kProductKind, step.acceptCompatible, false, step.anyFunction ? 3 : Get2w3w(), none,
                            c ? FamilyID() : none, c ? MaterialID() : none, c ? ConnectID() : none,
                            c ? VersionID() : none, c ? PNID() : none, kBcvAnyCtrlProp, step.ctrlType, kBcvContext, 0,
                            INT_MAX, 0, 0, step.setOnly);
}

void CDlgIndSelBCV::UpdateSetOption()
{
    CSortedList valves;
    // setOnly is false whatever the tick says: the option is worked out from these valves, and a
    // list already narrowed by the tick could not show whether there is a choice.
    QueryValves(valves, m_bAcceptCompatibleCtrlTypes, false);
    ApplySetOption(valves);
}

void CDlgIndSelBCV::ActuatorValves(CSortedList& valves)
{
    // Unlike UpdateSetOption, this leaves compatible control types out and lets the tick of the
    // set option narrow the list.
    QueryValves(valves, false, IsSelectAsPackageChecked());
}

// ---- The cascade ----------------------------------------------------------------------------

void CDlgIndSelBCV::OnBnClickedSetOption()
{
    if (!TakeSetOptionClick())
        return;
    // The set option takes part in the valve queries, so a click that is accepted restarts the
    // cascade from the top, at the hidden type combo.
    FillTypeCombo(QString());
    OnCbnSelChangeType();
}

void CDlgIndSelBCV::OnBnClickedDpCheck()
{
    CXGroupBox* groupDp = GetpGroupDp();
    OnDpCheckChanged(groupDp && groupDp->GetCheck() == CXGroupBox::BST_CHECKED ? 1 : 0);
    ClearResults();
}

// ---- Remembered settings --------------------------------------------------------------------

CDlgIndSelCatalogueCvBase::SStoredCriteria CDlgIndSelBCV::StoredCriteria(CDS_IndSelParameter& p) const
{
    // Values are matched by position, so this order must follow the declaration of
    // SStoredCriteria. The inner braces hold the actuator's part: power supply, input signal,
    // fail-safe and the set option.
    return {p.m_iBCVRadioFlowPowerDT, p.m_iBCVCB2W3W, p.m_iBCVCBCtrlType, p.m_BCVCBTypeID, p.m_BCVCBFamilyID,
            p.m_BCVCBMaterialID, p.m_BCVCBConnectID, p.m_BCVCBVersionID, p.m_BCVCBPNID,
            {p.m_BCVActPowerSupplyID, p.m_BCVActInputSignalID, p.m_iBCVFailSafeFct, p.m_iBCVPackageChecked}};
}

void CDlgIndSelBCV::RestoreKindInputs(const CDS_IndSelParameter& p)
{
    const bool dpKnown = p.m_iBCVDpChecked != 0;
    if (CXGroupBox* groupDp = GetpGroupDp())
        groupDp->SetCheck(dpKnown ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    // Reported even when there is no Dp frame, so the base still learns the stored state.
    OnDpCheckChanged(dpKnown ? 1 : 0);
    ShowSetOption();
}

void CDlgIndSelBCV::StoreKindInputs(CDS_IndSelParameter& p) const
{
    CXGroupBox* groupDp = GetpGroupDp();
    // A missing frame is stored as unticked.
    p.m_iBCVDpChecked = groupDp && groupDp->GetCheck() == CXGroupBox::BST_CHECKED ? 1 : 0;
}
