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
constexpr int kBcvIdsAllFamilies = 22780;
constexpr int kBcvIdsAllMaterials = 22781;
constexpr int kBcvIdsAllConnections = 21464;
constexpr int kBcvIdsAllVersions = 21465;
constexpr int kBcvIdsAllPN = 21466;
constexpr int kBcvIdsAllPowerSupplies = 23670;
constexpr int kBcvIdsAllInputSignals = 23671;
constexpr int kBcvIdsAllFailSafes = 23672;
// 23710: giving up a set-only valve is to be confirmed.
constexpr int kBcvIdsGiveUpSet = 23710;
// Catalogue queries of this dialog: any control-property type, the selection dialogs' context.
constexpr int kBcvAnyCtrlProp = 4;
constexpr int kBcvContext = 1;
// PARAM_INDSEL keeps IDs of at most this length.
constexpr int kBcvStoredIDLength = 23;
// The part-of-a-set value of valves sold as sets by preference.
constexpr int kBcvPartOfSetPreferred = 3;


} // namespace

CDlgIndSelBCV::CDlgIndSelBCV(QWidget* parent) : CDlgIndSelCtrlBase(kKind, IDD, parent)
{
    m_iPackageCheck = 0;
    m_bAcceptCompatibleCtrlTypes = true;
    BuildControls();
    LayoutControls();
    ConnectInputBlock();
    ConnectControls();
    OnInitDialog();
}

CDlgIndSelBCV::~CDlgIndSelBCV() = default;

// ---- The controls ---------------------------------------------------------------------------

void CDlgIndSelBCV::BuildControls()
{
    CreateInputBlock();
    m_pGroupCtrl = new CXGroupBox(this, IDC_GROUPCTRL);
    m_pGroupValve = new CXGroupBox(this, IDC_GROUPVALVE);
    m_pGroupActr = new CXGroupBox(this, IDC_GROUPACTR);
    const struct {
        CExtComboBox** combo;
        int id;
        CXGroupBox* group;
    } combos[] = {{&m_pCombo2w3w, IDC_COMBO2W3W, m_pGroupCtrl},
                  {&m_pComboCtrlType, IDC_COMBOCTRLTYPE, m_pGroupCtrl},
                  {&m_pComboType, IDC_COMBOTYPE, m_pGroupCtrl},
                  {&m_pComboFamily, IDC_COMBOFAMILY, m_pGroupValve},
                  {&m_pComboMaterial, IDC_COMBOMATERIAL, m_pGroupValve},
                  {&m_pComboConnect, IDC_COMBOCONNECT, m_pGroupValve},
                  {&m_pComboVersion, IDC_COMBOVERSION, m_pGroupValve},
                  {&m_pComboPN, IDC_COMBOPN, m_pGroupValve},
                  {&m_pComboPowerSupply, IDC_COMBOPOWERSUPPLY, m_pGroupActr},
                  {&m_pComboInputSignal, IDC_COMBOINPUTSIGNAL, m_pGroupActr},
                  {&m_pComboFailSafe, IDC_COMBOFAILSAFE, m_pGroupActr}};
    for (const auto& c : combos) {
        *c.combo = new CExtComboBox(c.group);
        SetDlgCtrlID(*c.combo, c.id);
    }
    // The product type is kept for the stored selection only.
    m_pComboType->hide();
    auto* set = new QCheckBox(m_pGroupActr);
    SetDlgCtrlID(set, IDC_CHECKSET);
    m_pCheckSet = set;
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
    // Label id, text id, combo, by group.
    const struct {
        int labelId;
        int textId;
        QWidget* combo;
    } rows[] = {{1346, 23383, m_pCombo2w3w},        {1681, 23371, m_pComboCtrlType},
                {1454, 23372, m_pComboFamily},      {1344, 23373, m_pComboMaterial},
                {1341, 23374, m_pComboConnect},     {1310, 23375, m_pComboVersion},
                {1398, 23376, m_pComboPN},          {1236, 23661, m_pComboPowerSupply},
                {1237, 23662, m_pComboInputSignal}, {1240, 23664, m_pComboFailSafe}};
    CXGroupBox* groups[] = {m_pGroupCtrl, m_pGroupValve, m_pGroupActr};
    const int firstRow[] = {0, 2, 7, 10};
    for (int g = 0; g < 3; ++g) {
        auto* grid = new QGridLayout(groups[g]);
        grid->setContentsMargins(8, 20, 8, 8);
        for (int r = firstRow[g]; r < firstRow[g + 1]; ++r) {
            auto* label = new QLabel(groups[g]);
            SetDlgCtrlID(label, rows[r].labelId);
            SetWndTextById(label, rows[r].textId);
            grid->addWidget(label, r - firstRow[g], 0);
            grid->addWidget(rows[r].combo, r - firstRow[g], 1);
        }
        if (groups[g] == m_pGroupActr)
            grid->addWidget(m_pCheckSet, 3, 0, 1, 2);
        layout->addWidget(groups[g]);
    }
    QHBoxLayout* buttons = LayoutButtonRow();
    layout->addLayout(buttons);
    layout->addStretch(1);
}

void CDlgIndSelBCV::ConnectControls()
{
    using Handler = void (CDlgIndSelBCV::*)();
    const std::pair<QComboBox*, Handler> combos[] = {
        {m_pCombo2w3w, &CDlgIndSelBCV::OnCbnSelChange2w3w},
        {m_pComboCtrlType, &CDlgIndSelBCV::OnCbnSelChangeCtrlType},
        {m_pComboFamily, &CDlgIndSelBCV::OnCbnSelChangeFamily},
        {m_pComboMaterial, &CDlgIndSelBCV::OnCbnSelChangeBodyMaterial},
        {m_pComboConnect, &CDlgIndSelBCV::OnCbnSelChangeConnect},
        {m_pComboVersion, &CDlgIndSelBCV::OnCbnSelChangeVersion},
        {m_pComboPN, &CDlgIndSelBCV::OnCbnSelChangePN},
        {m_pComboPowerSupply, &CDlgIndSelBCV::OnCbnSelChangePowerSupply},
        {m_pComboInputSignal, &CDlgIndSelBCV::OnCbnSelChangeInputSignal},
        {m_pComboFailSafe, &CDlgIndSelBCV::OnCbnSelChangeFailSafe}};
    for (auto [combo, handler] : combos) {
        const Handler h = handler;
        connect(combo, &QComboBox::activated, this, [this, h] { (this->*h)(); });
    }
    connect(m_pCheckSet, &QAbstractButton::clicked, this, [this] { OnBnClickedSetOption(); });
}

bool CDlgIndSelBCV::OnInitDialog()
{
    CDlgIndSelBase::OnInitDialog();
    SetControlTexts();
    const CImageList* images = SharedImageList(3);
    const std::pair<CXGroupBox*, int> icons[] = {
        {GetpGroupQ(), 2}, {GetpGroupDp(), 3}, {m_pGroupCtrl, 0}, {m_pGroupValve, 0}, {m_pGroupActr, 21}};
    for (auto [box, index] : icons)
        if (box)
            box->SetImageListIcon(images, index, 0);
    if (CXGroupBox* groupDp = GetpGroupDp())
        groupDp->SetCheck(CXGroupBox::BST_UNCHECKED);
    if (!m_pToolTip) {
        m_pToolTip = new CMyToolTipCtrl(this);
        for (QWidget* combo : {static_cast<QWidget*>(m_pCombo2w3w), static_cast<QWidget*>(m_pComboCtrlType),
                               static_cast<QWidget*>(m_pComboType)})
            m_pToolTip->AddToolForWindow(combo, QString());
    }
    return true;
}

void CDlgIndSelBCV::SetControlTexts()
{
    SetWndTextById(m_pCheckSet, kBcvIdsSetOption);
    SetWndTextById(GetpButtonSuggest(), kBcvIdsSuggest);
    SetWndTextById(GetpButtonSelect(), kBcvIdsSelect);
    SetWndTextById(GetpButtonCancel(), kBcvIdsCancel);
}

void CDlgIndSelBCV::UpdateTip(QComboBox* combo)
{
    if (m_pToolTip && combo)
        m_pToolTip->UpdateTipText(combo, combo->currentText());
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

QString CDlgIndSelBCV::FamilyID() const { return CurrentID(m_pComboFamily); }
QString CDlgIndSelBCV::MaterialID() const { return CurrentID(m_pComboMaterial); }
QString CDlgIndSelBCV::ConnectID() const { return CurrentID(m_pComboConnect); }
QString CDlgIndSelBCV::VersionID() const { return CurrentID(m_pComboVersion); }
QString CDlgIndSelBCV::PNID() const { return CurrentID(m_pComboPN); }

// ---- Fills ----------------------------------------------------------------------------------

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

void CDlgIndSelBCV::FillCombo2w3w(int wanted)
{
    Fill2w3wCombo(QStringLiteral("BALCTRLVALV_TAB"), wanted);
    UpdateTip(m_pCombo2w3w);
}

void CDlgIndSelBCV::FillComboCtrlType(int wanted)
{
    FillCtrlTypeCombo(kProductKind, wanted);
    UpdateTip(m_pComboCtrlType);
}

void CDlgIndSelBCV::FillTypeCombo(const QString& typeID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvTypeList(&list, kProductKind, false, Get2w3w(), kBcvAnyCtrlProp, -1, kBcvContext, 0, INT_MAX);
    FillCriteriaCombo(m_pComboType, list, typeID, 0);
    UpdateTip(m_pComboType);
}

void CDlgIndSelBCV::FillFamilyCombo(const QString& ID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvFamilyList(&list, kProductKind, false, Get2w3w(), QString(), kBcvAnyCtrlProp,
                                      GetSelCtrlType(), kBcvContext, 0, INT_MAX);
    FillCriteriaCombo(m_pComboFamily, list, ID, kBcvIdsAllFamilies);
}

void CDlgIndSelBCV::FillBodyMaterialCombo(const QString& ID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvBdyMatList(&list, kProductKind, false, Get2w3w(), QString(), FamilyID(), kBcvAnyCtrlProp,
                                      GetSelCtrlType(), kBcvContext, 0, INT_MAX);
    FillCriteriaCombo(m_pComboMaterial, list, ID, kBcvIdsAllMaterials);
}

void CDlgIndSelBCV::FillConnectCombo(const QString& ID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvConnList(&list, kProductKind, false, Get2w3w(), QString(), FamilyID(), MaterialID(),
                                    kBcvAnyCtrlProp, GetSelCtrlType(), kBcvContext, 0, INT_MAX);
    FillCriteriaCombo(m_pComboConnect, list, ID, kBcvIdsAllConnections);
}

void CDlgIndSelBCV::FillVersionCombo(const QString& ID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvVersList(&list, kProductKind, false, Get2w3w(), QString(), FamilyID(), MaterialID(),
                                    ConnectID(), kBcvAnyCtrlProp, GetSelCtrlType(), kBcvContext, 0, INT_MAX);
    FillCriteriaCombo(m_pComboVersion, list, ID, kBcvIdsAllVersions);
}

void CDlgIndSelBCV::FillPNCombo(const QString& ID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvPNList(&list, kProductKind, false, Get2w3w(), QString(), FamilyID(), MaterialID(),
                                  ConnectID(), VersionID(), kBcvAnyCtrlProp, GetSelCtrlType(), kBcvContext, 0,
                                  INT_MAX);
    FillCriteriaCombo(m_pComboPN, list, ID, kBcvIdsAllPN);
}

void CDlgIndSelBCV::UpdateSetOption()
{
    CSortedList valves;
    QueryValves(valves, m_bAcceptCompatibleCtrlTypes, false);
    UpdatePackageCheck(valves);
    m_pCheckSet->setChecked(m_iPackageCheck != 0);
    m_pCheckSet->setEnabled(m_bPackageCheckEnabled != 0);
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
    if (!m_pCheckSet->isChecked() && m_abPartOfSet[kBcvPartOfSetPreferred]
        && AppServices().MessageBoxById(kBcvIdsGiveUpSet, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        // The set stays, and so do the criteria and the suggestions made with it.
        m_pCheckSet->setChecked(true);
        m_iPackageCheck = 1;
        return;
    }
    // The user's wish outlasts refills that admit other valves (UpdatePackageCheck).
    m_bPackageWanted = m_pCheckSet->isChecked();
    m_iPackageCheck = m_bPackageWanted ? 1 : 0;
    ClearResults();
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
    if (m_bRefreshing)
        return;
    CExtEdit* flow = GetpEditFlow();
    if (flow && flow->hasFocus() && !m_bFlowChanged) {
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

void CDlgIndSelBCV::RestoreCriteria(int func, const QString& typeID, int ctrlType, const QString& familyID,
                                    const QString& materialID, const QString& connectID, const QString& versionID,
                                    const QString& PNID)
{
    FillCombo2w3w(func);
    FillTypeCombo(typeID);
    FillComboCtrlType(ctrlType);
    FillFamilyCombo(familyID);
    FillBodyMaterialCombo(materialID);
    FillConnectCombo(connectID);
    FillVersionCombo(versionID);
    FillPNCombo(PNID);
}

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
    m_pCheckSet->setChecked(m_iPackageCheck != 0);
    m_pCheckSet->setEnabled(m_bPackageCheckEnabled != 0);
    // The record's values are read before the fills, which may write the record again.
    const QString powerSupply = p->m_BCVActPowerSupplyID, inputSignal = p->m_BCVActInputSignalID;
    const int failSafe = p->m_iBCVFailSafeFct;
    RestoreCriteria(p->m_iBCVCB2W3W, p->m_BCVCBTypeID, p->m_iBCVCBCtrlType, p->m_BCVCBFamilyID, p->m_BCVCBMaterialID,
                    p->m_BCVCBConnectID, p->m_BCVCBVersionID, p->m_BCVCBPNID);
    UpdateSetOption();
    FillPowerSupplyCombo(powerSupply);
    FillInputSignalCombo(inputSignal);
    FillFailSafeCombo(failSafe);
    ClearResults();
    EnableSelectButton(false);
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
    QAbstractButton* power = GetpRadioPower();
    m_iFlowOrPower = power && power->isChecked() ? 1 : 0;
    CXGroupBox* groupDp = GetpGroupDp();
    p->m_iBCVRadioFlowPowerDT = m_iFlowOrPower;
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
    p->m_BCVActPowerSupplyID = CurrentID(m_pComboPowerSupply).left(kBcvStoredIDLength);
    p->m_BCVActInputSignalID = CurrentID(m_pComboInputSignal).left(kBcvStoredIDLength);
    p->m_iBCVFailSafeFct = GetSelFailSafe();
    p->m_iBCVPackageChecked = IsSelectAsPackageChecked() ? 1 : 0;
    if (CRViewSSelSS* view = GetLinkedRView())
        view->SaveColumnWidths(p);
}

