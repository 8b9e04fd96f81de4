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

constexpr int kBcvIdsCaption = 23999;
constexpr int kBcvIdsSetOption = 23663;
constexpr int kBcvIdsSuggest = 23379;
constexpr int kBcvIdsSelect = 23367;
constexpr int kBcvIdsCancel = 22906;
// Catalogue queries of this dialog: any control-property type, the selection dialogs' context.
constexpr int kBcvAnyCtrlProp = 4;
constexpr int kBcvContext = 1;
// PARAM_INDSEL keeps IDs of at most this length.
constexpr int kBcvStoredIDLength = 23;
} // namespace

CDlgIndSelBCV::CDlgIndSelBCV(QWidget* parent) : CDlgIndSelCtrlBase(kKind, IDD, parent)
{
    m_iPackageCheck = 0;
    m_bAcceptCompatibleCtrlTypes = true;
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
    ConnectCriteria<CDlgIndSelBCV>(this, {{m_pCombo2w3w, &CDlgIndSelBCV::OnCbnSelChange2w3w},
                                          {m_pComboCtrlType, &CDlgIndSelBCV::OnCbnSelChangeCtrlType},
                                          {m_pComboFamily, &CDlgIndSelBCV::OnCbnSelChangeFamily},
                                          {m_pComboMaterial, &CDlgIndSelBCV::OnCbnSelChangeBodyMaterial},
                                          {m_pComboConnect, &CDlgIndSelBCV::OnCbnSelChangeConnect},
                                          {m_pComboVersion, &CDlgIndSelBCV::OnCbnSelChangeVersion},
                                          {m_pComboPN, &CDlgIndSelBCV::OnCbnSelChangePN}});
    ConnectActuatorControls();
}

bool CDlgIndSelBCV::OnInitDialog()
{
    CDlgIndSelBase::OnInitDialog();
    SetButtonTexts(kBcvIdsSetOption, kBcvIdsSuggest, kBcvIdsSelect, kBcvIdsCancel);
    SetFrameIcons(GetpGroupDp(), 3);
    if (CXGroupBox* groupDp = GetpGroupDp())
        groupDp->SetCheck(CXGroupBox::BST_UNCHECKED);
    CreateComboTips({m_pCombo2w3w, m_pComboCtrlType, m_pComboType});
    return true;
}



QString CDlgIndSelBCV::GetDlgCaption() const { return AppServices().LoadLocalizedString(kBcvIdsCaption); }

CSelectedProductList* CDlgIndSelBCV::GetSelectList() { return m_pSelectList.get(); }

CRViewSSelSS* CDlgIndSelBCV::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelBCv*>(frame->GetExistingRightView(CRViewSSelBCv::kRightViewIndex)) : nullptr;
}

void CDlgIndSelBCV::GetInputs(SSelectionInputs* inputs)
{
    auto* bcv = dynamic_cast<CRViewSSelBCv::Inputs*>(inputs);
    if (!bcv || !m_bInputsReady)
        return;
    CXGroupBox* groupDp = GetpGroupDp();
    bcv->bDpGiven = groupDp && groupDp->GetCheck() == CXGroupBox::BST_CHECKED;
    double dp = 0;
    bcv->dDp = ReadDp(dp) ? dp : -1.0;
    WriteActuatorInputs(bcv);
}

// ---- Readers --------------------------------------------------------------------------------

int CDlgIndSelBCV::GetSelCtrlType() const
{
    bool ok = false;
    const int v = m_pComboCtrlType->currentData().toInt(&ok);
    return ok && m_pComboCtrlType->currentIndex() >= 0 && v >= 0 && v <= 2 ? v : 0;
}


// ---- Fills ----------------------------------------------------------------------------------

CDlgIndSelCtrlBase::SCvListKind CDlgIndSelBCV::CvListKind() const { return {"BALCTRLVALV_TAB", kProductKind, false}; }

void CDlgIndSelBCV::QueryValves(CSortedList& out, bool acceptCompatible, bool setOnly) const
{
    QueryStep(out, {acceptCompatible, false, true, GetSelCtrlType(), setOnly});
}

void CDlgIndSelBCV::GetKindProducts(CSortedList& out) const
{
    // The widest step of the ladder: any function, compatible control types, no criteria.
    QueryStep(out, {true, true, false, GetSelCtrlType(), false});
}

void CDlgIndSelBCV::QueryStep(CSortedList& out, const SLadderStep& step) const
{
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
    QueryValves(valves, m_bAcceptCompatibleCtrlTypes, false);
    ApplySetOption(valves);
}

void CDlgIndSelBCV::ActuatorValves(CSortedList& valves)
{
    QueryValves(valves, false, IsSelectAsPackageChecked());
}

// ---- The cascade ----------------------------------------------------------------------------

void CDlgIndSelBCV::OnCbnSelChange2w3w()
{
    UpdateTip(m_pCombo2w3w);
    FillTypeCombo(QString());
    FillComboCtrlType(eCvProportional);
    OnCbnSelChangeCtrlType();
}

void CDlgIndSelBCV::OnCbnSelChangeCtrlType()
{
    UpdateTip(m_pComboCtrlType);
    FillFamilyCombo(QString());
    FillBodyMaterialCombo(QString());
    FillConnectCombo(QString());
    FillVersionCombo(QString());
    OnCbnSelChangeVersion();
}

void CDlgIndSelBCV::OnCbnSelChangeFamily()
{
    FillBodyMaterialCombo(QString());
    FillConnectCombo(QString());
    FillVersionCombo(QString());
    OnCbnSelChangeVersion();
}

void CDlgIndSelBCV::OnCbnSelChangeBodyMaterial()
{
    FillConnectCombo(QString());
    FillVersionCombo(QString());
    OnCbnSelChangeVersion();
}

void CDlgIndSelBCV::OnCbnSelChangeConnect()
{
    FillVersionCombo(QString());
    OnCbnSelChangeVersion();
}

void CDlgIndSelBCV::OnCbnSelChangeVersion()
{
    FillPNCombo(QString());
    OnCbnSelChangePN();
}

void CDlgIndSelBCV::OnCbnSelChangePN()
{
    UpdateSetOption();
    FillPowerSupplyCombo(QString());
    OnCbnSelChangePowerSupply();
}

void CDlgIndSelBCV::OnBnClickedSetOption()
{
    if (!TakeSetOptionClick())
        return;
    FillTypeCombo(QString());
    FillComboCtrlType(eCvProportional);
    OnCbnSelChangeCtrlType();
}

bool CDlgIndSelBCV::OnCommand(int id)
{
    if (id == IDC_GROUPDP) {
        OnBnClickedDpCheck();
        return true;
    }
    return CDlgIndSelBase::OnCommand(id);
}

void CDlgIndSelBCV::OnBnClickedDpCheck()
{
    CXGroupBox* groupDp = GetpGroupDp();
    OnDpCheckChanged(groupDp && groupDp->GetCheck() == CXGroupBox::BST_CHECKED ? 1 : 0);
    ClearResults();
}

// ---- Edits ----------------------------------------------------------------------------------

void CDlgIndSelBCV::OnEnChangeFlow()
{
    if (IsUserFlowEdit()) {
        CDlgIndSelBase::OnEnChangeFlow();
        ClearResults();
    }
}

void CDlgIndSelBCV::OnEnChangeDp()
{
    if (m_bRefreshing)
        return;
    if (CExtEdit* dp = GetpEditDp(); dp && dp->hasFocus())
        ClearResults();
}

// ---- Notifications and remembered settings --------------------------------------------------

qint64 CDlgIndSelBCV::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnNewDocument(wParam, lParam);
    ResetInputEdits();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return -1;
    m_iFlowOrPower = p->m_iBCVRadioFlowPowerDT == 1 ? 1 : 0;
    SelectFlowOrPower(m_iFlowOrPower == 1);
    const bool dpKnown = p->m_iBCVDpChecked != 0;
    if (CXGroupBox* groupDp = GetpGroupDp())
        groupDp->SetCheck(dpKnown ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    OnDpCheckChanged(dpKnown ? 1 : 0);
    ShowSetOption();
    // The record's values are read before the fills, which may write the record again.
    const QString powerSupply = p->m_BCVActPowerSupplyID, inputSignal = p->m_BCVActInputSignalID;
    const int failSafe = p->m_iBCVFailSafeFct;
    RestoreCriteria(p->m_iBCVCB2W3W, p->m_BCVCBTypeID, p->m_iBCVCBCtrlType, p->m_BCVCBFamilyID, p->m_BCVCBMaterialID,
                    p->m_BCVCBConnectID, p->m_BCVCBVersionID, p->m_BCVCBPNID);
    RestoreActuatorChain(powerSupply, inputSignal, failSafe);
    OnUnitChange(0, 0);
    EnableSelectButton(false);
    m_bInputsReady = true;
    if (CRViewSSelSS* view = GetLinkedRView())
        view->LoadColumnWidths(p);
    return 0;
}

void CDlgIndSelBCV::SaveSelectionParameters()
{
    CDlgIndSelBase::SaveSelectionParameters();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return;
    CXGroupBox* groupDp = GetpGroupDp();
    p->m_iBCVRadioFlowPowerDT = ReadFlowOrPowerRadio();
    p->m_iBCVDpChecked = groupDp && groupDp->GetCheck() == CXGroupBox::BST_CHECKED ? 1 : 0;
    p->m_iBCVCB2W3W = Get2w3w();
    p->m_iBCVCBCtrlType = GetSelCtrlType();
    // The hidden type follows the criteria; a new document starts on the first.
    p->m_BCVCBTypeID.clear();
    p->m_BCVCBFamilyID = FamilyID().left(kBcvStoredIDLength);
    p->m_BCVCBMaterialID = MaterialID().left(kBcvStoredIDLength);
    p->m_BCVCBConnectID = ConnectID().left(kBcvStoredIDLength);
    p->m_BCVCBVersionID = VersionID().left(kBcvStoredIDLength);
    p->m_BCVCBPNID = PNID().left(kBcvStoredIDLength);
    StoreActuatorChoice({p->m_BCVActPowerSupplyID, p->m_BCVActInputSignalID, p->m_iBCVFailSafeFct,
                         p->m_iBCVPackageChecked},
                        kBcvStoredIDLength);
    if (CRViewSSelSS* view = GetLinkedRView())
        view->SaveColumnWidths(p);
}

