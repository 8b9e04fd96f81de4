#include "indsel/dialogs/dlgindselcv.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/controlvalve.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "indsel/views/rviewsselcv.h"
#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "selection/selectctrllist.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"
#include "ui/imagelist.h"
#include "ui/listfill.h"
#include "ui/mytooltipctrl.h"
#include "ui/numedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cfloat>
#include <climits>
#include <cstdint>

namespace {

constexpr int kCvIdsCaption = 24002;
constexpr int kCvIdsDT = 22907;
constexpr int kCvIdsCv = 21713;
constexpr int kCvIdsKvs = 21680;
constexpr int kCvIdsDp = 22765;
constexpr int kCvIdsSetOption = 23729;
constexpr int kCvIdsSuggest = 22769;
constexpr int kCvIdsSelect = 22908;
constexpr int kCvIdsCancel = 22909;
constexpr int kCvIdsAllFamilies = 22780;
constexpr int kCvIdsAllMaterials = 22781;
constexpr int kCvIdsAllConnections = 21464;
constexpr int kCvIdsAllVersions = 21465;
constexpr int kCvIdsAllPN = 21466;
constexpr int kCvIdsAllPowerSupplies = 23670;
constexpr int kCvIdsAllInputSignals = 23671;
constexpr int kCvIdsAllFailSafes = 23672;
// Catalogue queries of this dialog: any control-property type, the selection dialogs' context.
constexpr int kCvAnyCtrlProp = 4;
constexpr int kCvContext = 1;
// PARAM_INDSEL keeps IDs of at most this length.
constexpr int kCvStoredIDLength = 23;


} // namespace

CDlgIndSelCv::CDlgIndSelCv(QWidget* parent) : CDlgIndSelCtrlBase(kKind, IDD, parent)
{
    m_bAcceptCompatibleCtrlTypes = false;
    BuildControls();
    LayoutControls();
    ConnectInputBlock();
    ConnectControls();
    OnInitDialog();
}

CDlgIndSelCv::~CDlgIndSelCv() = default;

// ---- The controls ---------------------------------------------------------------------------

void CDlgIndSelCv::BuildControls()
{
    CreateInputBlock();
    m_pGroupKvsDp = new CXGroupBox(this, IDC_GROUPKVSDP);
    m_pGroupKvsDp->SetControlStyle(CXGroupBox::BS_AUTOCHECKBOX);
    // The two radios are checked by the dialog's handlers, never by Qt's exclusivity.
    auto* radioKvs = new QRadioButton(m_pGroupKvsDp);
    radioKvs->setAutoExclusive(false);
    SetDlgCtrlID(radioKvs, IDC_RADIOKVS);
    m_pRadioKvs = radioKvs;
    auto* kvs = new CExtComboBox(m_pGroupKvsDp);
    kvs->setEditable(true);
    kvs->setInsertPolicy(QComboBox::NoInsert);
    SetDlgCtrlID(kvs, IDC_COMBOKVS);
    m_pComboKvs = kvs;
    auto* radioDp = new QRadioButton(m_pGroupKvsDp);
    radioDp->setAutoExclusive(false);
    SetDlgCtrlID(radioDp, IDC_RADIODP);
    m_pRadioDp = radioDp;
    // The Dp edit of the base lives in this group here; the base's own Dp group goes.
    GetpEditDp()->setParent(m_pGroupKvsDp);
    GetpStaticDpUnit()->setParent(m_pGroupKvsDp);
    delete GetpGroupDp();

    m_pGroupCtrl = new CXGroupBox(this, IDC_GROUPCTRL);
    m_pGroupValve = new CXGroupBox(this, IDC_GROUPVALVE);
    m_pGroupActr = new CXGroupBox(this, IDC_GROUPACTR);
    const struct {
        CExtComboBox** combo;
        int id;
        CXGroupBox* group;
    } combos[] = {{&m_pCombo2w3w, IDC_COMBO2W3W, m_pGroupCtrl},
                  {&m_pComboType, IDC_COMBOTYPE, m_pGroupCtrl},
                  {&m_pComboCtrlType, IDC_COMBOCTRLTYPE, m_pGroupCtrl},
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
    auto* set = new QCheckBox(m_pGroupActr);
    SetDlgCtrlID(set, IDC_CHECKSET);
    m_pCheckSet = set;
}

void CDlgIndSelCv::LayoutControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LayoutFlowPowerGroup());
    auto* k = new QGridLayout(m_pGroupKvsDp);
    k->setContentsMargins(8, 20, 8, 8);
    k->addWidget(m_pRadioKvs, 0, 0);
    k->addWidget(m_pComboKvs, 0, 1);
    k->addWidget(m_pRadioDp, 1, 0);
    k->addWidget(GetpEditDp(), 1, 1);
    k->addWidget(GetpStaticDpUnit(), 1, 2);
    layout->addWidget(m_pGroupKvsDp);
    // Label id, text id, combo, by group.
    const struct {
        int labelId;
        int textId;
        QWidget* combo;
    } rows[] = {{1346, 22766, m_pCombo2w3w},         {1453, 22767, m_pComboType},
                {1681, 22768, m_pComboCtrlType},     {1454, 22771, m_pComboFamily},
                {1344, 22772, m_pComboMaterial},     {1341, 22773, m_pComboConnect},
                {1310, 22774, m_pComboVersion},      {1398, 22775, m_pComboPN},
                {1236, 23685, m_pComboPowerSupply},  {1237, 23686, m_pComboInputSignal},
                {1240, 23730, m_pComboFailSafe}};
    CXGroupBox* groups[] = {m_pGroupCtrl, m_pGroupValve, m_pGroupActr};
    const int firstRow[] = {0, 3, 8, 11};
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

void CDlgIndSelCv::ConnectControls()
{
    using Handler = void (CDlgIndSelCv::*)();
    const std::pair<QComboBox*, Handler> combos[] = {
        {m_pCombo2w3w, &CDlgIndSelCv::OnCbnSelChange2w3w},
        {m_pComboType, &CDlgIndSelCv::OnCbnSelChangeType},
        {m_pComboCtrlType, &CDlgIndSelCv::OnCbnSelChangeCtrlType},
        {m_pComboFamily, &CDlgIndSelCv::OnCbnSelChangeFamily},
        {m_pComboMaterial, &CDlgIndSelCv::OnCbnSelChangeBodyMaterial},
        {m_pComboConnect, &CDlgIndSelCv::OnCbnSelChangeConnect},
        {m_pComboVersion, &CDlgIndSelCv::OnCbnSelChangeVersion},
        {m_pComboPN, &CDlgIndSelCv::OnCbnSelChangePN},
        {m_pComboKvs, &CDlgIndSelCv::OnCbnSelChangeKvs},
        {m_pComboPowerSupply, &CDlgIndSelCv::OnCbnSelChangePowerSupply},
        {m_pComboInputSignal, &CDlgIndSelCv::OnCbnSelChangeInputSignal},
        {m_pComboFailSafe, &CDlgIndSelCv::OnCbnSelChangeFailSafe}};
    for (auto [combo, handler] : combos) {
        const Handler h = handler;
        connect(combo, &QComboBox::activated, this, [this, h] { (this->*h)(); });
    }
    // Typing a Kvs is a change as well; the program's own edit texts are not.
    connect(m_pComboKvs->lineEdit(), &QLineEdit::textEdited, this, [this] { OnCbnSelChangeKvs(); });
    connect(m_pRadioKvs, &QAbstractButton::clicked, this, [this] { OnBnClickedKvs(); });
    connect(m_pRadioDp, &QAbstractButton::clicked, this, [this] { OnBnClickedDp(); });
    connect(m_pCheckSet, &QAbstractButton::clicked, this, [this] { OnBnClickedSetOption(); });
}

bool CDlgIndSelCv::OnInitDialog()
{
    CDlgIndSelBase::OnInitDialog();
    SetControlTexts();
    const CImageList* images = SharedImageList(3);
    const std::pair<CXGroupBox*, int> icons[] = {
        {GetpGroupQ(), 2}, {m_pGroupKvsDp, 5}, {m_pGroupCtrl, 0}, {m_pGroupValve, 0}, {m_pGroupActr, 21}};
    for (auto [box, index] : icons)
        if (box)
            box->SetImageListIcon(images, index, 0);
    if (!m_pToolTip) {
        m_pToolTip = new CMyToolTipCtrl(this);
        for (QWidget* combo : {static_cast<QWidget*>(m_pCombo2w3w), static_cast<QWidget*>(m_pComboType),
                               static_cast<QWidget*>(m_pComboCtrlType)})
            m_pToolTip->AddToolForWindow(combo, QString());
    }
    return true;
}

void CDlgIndSelCv::SetControlTexts()
{
    SetDlgItemTextById(IDC_STATICDT, kCvIdsDT);
    SetKvsRadioText();
    SetWndTextById(m_pRadioDp, kCvIdsDp);
    SetWndTextById(m_pCheckSet, kCvIdsSetOption);
    SetWndTextById(GetpButtonSuggest(), kCvIdsSuggest);
    SetWndTextById(GetpButtonSelect(), kCvIdsSelect);
    SetWndTextById(GetpButtonCancel(), kCvIdsCancel);
}

void CDlgIndSelCv::SetKvsRadioText()
{
    const CUnitDatabase* units = GetUnitDB();
    const bool cv = units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
    SetWndTextById(m_pRadioKvs, cv ? kCvIdsCv : kCvIdsKvs);
}

void CDlgIndSelCv::UpdateTip(QComboBox* combo)
{
    if (!m_pToolTip || !combo)
        return;
    m_pToolTip->UpdateTipText(combo, combo->currentText());
}

QString CDlgIndSelCv::GetDlgCaption() const { return AppServices().LoadLocalizedString(kCvIdsCaption); }

CSelectedProductList* CDlgIndSelCv::GetSelectList() { return m_pSelectList.get(); }

CRViewSSelSS* CDlgIndSelCv::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelCv*>(frame->GetExistingRightView(CRViewSSelCv::kRightViewIndex)) : nullptr;
}

void CDlgIndSelCv::GetInputs(SSelectionInputs* inputs)
{
    auto* cv = dynamic_cast<SCvInputs*>(inputs);
    if (!cv || !m_bInputsReady)
        return;
    WriteActuatorInputs(cv);
}

// ---- Readers --------------------------------------------------------------------------------

int CDlgIndSelCv::GetSelCtrlType() const
{
    bool ok = false;
    const int v = m_pComboCtrlType->currentData().toInt(&ok);
    return ok && v >= 0 && v <= 2 ? v : 0;
}

double CDlgIndSelCv::GetKvs() const
{
    double v = 0;
    if (ReadPhysValueCombo(m_pComboKvs, PHYS_VALVCOEFF, v) != PARSE_VALID || v <= 0.0)
        return 0.0;
    return v;
}

QString CDlgIndSelCv::TypeID() const { return CurrentID(m_pComboType); }
QString CDlgIndSelCv::FamilyID() const { return CurrentID(m_pComboFamily); }
QString CDlgIndSelCv::MaterialID() const { return CurrentID(m_pComboMaterial); }
QString CDlgIndSelCv::ConnectID() const { return CurrentID(m_pComboConnect); }
QString CDlgIndSelCv::VersionID() const { return CurrentID(m_pComboVersion); }
QString CDlgIndSelCv::PNID() const { return CurrentID(m_pComboPN); }

// ---- Fills ----------------------------------------------------------------------------------

void CDlgIndSelCv::QueryValves(CSortedList& out, bool withType, bool lowerCriteria, bool acceptCompatible,
                               int ctrlType) const
{
    if (!m_pProductDB)
        return;
    const QString none;
    m_pProductDB->GetCvList(&out, kProductKind, acceptCompatible, false, Get2w3w(), withType ? TypeID() : none,
                            lowerCriteria ? FamilyID() : none, lowerCriteria ? MaterialID() : none,
                            lowerCriteria ? ConnectID() : none, lowerCriteria ? VersionID() : none,
                            lowerCriteria ? PNID() : none, kCvAnyCtrlProp, ctrlType, kCvContext, 0, INT_MAX, 0, 0,
                            false);
}

void CDlgIndSelCv::FillCombo2w3w(int wanted)
{
    Fill2w3wCombo(QStringLiteral("CTRLVALV_TAB"), wanted);
    UpdateTip(m_pCombo2w3w);
}

void CDlgIndSelCv::FillComboCtrlType(int wanted)
{
    FillCtrlTypeCombo(kProductKind, wanted);
    UpdateTip(m_pComboCtrlType);
}

void CDlgIndSelCv::FillTypeCombo(const QString& typeID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvTypeList(&list, kProductKind, false, Get2w3w(), kCvAnyCtrlProp, -1, kCvContext, 0, INT_MAX);
    FillCriteriaCombo(m_pComboType, list, typeID, 0);
    UpdateTip(m_pComboType);
}

void CDlgIndSelCv::FillFamilyCombo(const QString& ID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvFamilyList(&list, kProductKind, false, Get2w3w(), TypeID(), kCvAnyCtrlProp, GetSelCtrlType(),
                                      kCvContext, 0, INT_MAX);
    FillCriteriaCombo(m_pComboFamily, list, ID, kCvIdsAllFamilies);
}

void CDlgIndSelCv::FillBodyMaterialCombo(const QString& ID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvBdyMatList(&list, kProductKind, false, Get2w3w(), TypeID(), FamilyID(), kCvAnyCtrlProp,
                                      GetSelCtrlType(), kCvContext, 0, INT_MAX);
    FillCriteriaCombo(m_pComboMaterial, list, ID, kCvIdsAllMaterials);
}

void CDlgIndSelCv::FillConnectCombo(const QString& ID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvConnList(&list, kProductKind, false, Get2w3w(), TypeID(), FamilyID(), MaterialID(),
                                    kCvAnyCtrlProp, GetSelCtrlType(), kCvContext, 0, INT_MAX);
    FillCriteriaCombo(m_pComboConnect, list, ID, kCvIdsAllConnections);
}

void CDlgIndSelCv::FillVersionCombo(const QString& ID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvVersList(&list, kProductKind, false, Get2w3w(), TypeID(), FamilyID(), MaterialID(), ConnectID(),
                                    kCvAnyCtrlProp, GetSelCtrlType(), kCvContext, 0, INT_MAX);
    FillCriteriaCombo(m_pComboVersion, list, ID, kCvIdsAllVersions);
}

void CDlgIndSelCv::FillPNCombo(const QString& ID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvPNList(&list, kProductKind, false, Get2w3w(), TypeID(), FamilyID(), MaterialID(), ConnectID(),
                                  VersionID(), kCvAnyCtrlProp, GetSelCtrlType(), kCvContext, 0, INT_MAX);
    FillCriteriaCombo(m_pComboPN, list, ID, kCvIdsAllPN);
}

void CDlgIndSelCv::AddKvs(CRankList& list, double K)
{
    // The item data is the Kvs in thousandths, as the combo's items carry it.
    const QString text = FormatPhysValue(PHYS_VALVCOEFF, K, false);
    list.Add(text, K, reinterpret_cast<void*>(std::intptr_t(K * 1000.0)));
}

void CDlgIndSelCv::CollectSensibleKvs(CRankList& offered)
{
    CSortedList valves;
    QueryValves(valves, true, true, false, GetSelCtrlType());
    const CDS_TechnicalParameter* tech = m_pProjectDB ? CKelDatastruct::GetpTechParams(m_pProjectDB) : nullptr;
    const CWaterChar* wc = GetProjectWC();
    const double rho = wc ? wc->GetDens() : 0.0;
    const double DpMax = tech ? tech->GetValue(CDS_TechnicalParameter::eCvDpEntryLimit) : 200000.0;
    const double DpMinOnOff = tech ? tech->GetValue(CDS_TechnicalParameter::eCVMinDpOnoff) : 2000.0;
    const double DpMinProp = tech ? tech->GetValue(CDS_TechnicalParameter::eCVMinDpProp) : 10000.0;
    double q = 0;
    if (!ReadFlow(q))
        q = 0.0;
    const int ctrlType = GetSelCtrlType();
    // The two smallest Kvs that give less than the minimum Dp: still offered, as the nearest
    // larger choices.
    double L1 = DBL_MAX, L2 = DBL_MAX;
    QString text;
    void* data = nullptr;
    for (bool more = valves.GetFirst(text, data); more; more = valves.GetNext(text, data)) {
        auto* valve = dynamic_cast<CDB_RegulatingValve*>(static_cast<CData*>(data));
        const double K = valve ? valve->GetKvs() : 0.0;
        // A valve without Kvs has nothing to offer.
        if (K <= 0.0 || offered.FindKey(K))
            continue;
        bool tooLarge = false;
        if (q > 0.0) {
            // Dp = rho (36000 q / K)^2, q in m3/s, K in m3/h at 1 bar.
            const double Dp = CalcDpFromQKv(q, K, rho);
            if (Dp > DpMax)
                continue;
            if (ctrlType == eCvOnOff)
                tooLarge = Dp < DpMinOnOff;
            else if (ctrlType != eCv3point)
                tooLarge = Dp < DpMinProp;
        }
        if (tooLarge) {
            if (K < L1) {
                L2 = L1;
                L1 = K;
            } else if (K != L1 && K < L2) {
                L2 = K;
            }
            continue;
        }
        if (K > L1)
            L1 = K;
        if (K > L2)
            L2 = K;
        AddKvs(offered, K);
    }
    for (double L : {L1, L2})
        if (L != DBL_MAX && !offered.FindKey(L))
            AddKvs(offered, L);
}

void CDlgIndSelCv::FillKvsCombo(double K0)
{
    CRankList offered;
    CollectSensibleKvs(offered);
    m_pComboKvs->clear();
    FillComboBox(offered, m_pComboKvs);
    if (K0 > 0.0) {
        // The typed value stays as the user gave it.
        const QString typed = FormatPhysValue(PHYS_VALVCOEFF, K0, false);
        m_pComboKvs->setCurrentIndex(m_pComboKvs->findText(typed));
        m_pComboKvs->setEditText(typed);
    } else {
        m_pComboKvs->setCurrentIndex(m_pComboKvs->count() > 0 ? 0 : -1);
    }
    m_pComboKvs->setEnabled(m_pGroupKvsDp->GetCheck() == CXGroupBox::BST_CHECKED && m_pRadioKvs->isChecked());
}

void CDlgIndSelCv::UpdateSetOption()
{
    CSortedList valves;
    QueryValves(valves, true, true, m_bAcceptCompatibleCtrlTypes, GetSelCtrlType());
    UpdatePackageCheck(valves);
    m_pCheckSet->setChecked(m_iPackageCheck != 0);
    m_pCheckSet->setEnabled(m_bPackageCheckEnabled != 0);
}

void CDlgIndSelCv::ActuatorValves(CSortedList& valves)
{
    QueryValves(valves, false, true, false, GetSelCtrlType());
}

// ---- The cascade ----------------------------------------------------------------------------

void CDlgIndSelCv::OnCbnSelChange2w3w()
{
    UpdateTip(m_pCombo2w3w);
    FillTypeCombo(QString());
    OnCbnSelChangeType();
}

void CDlgIndSelCv::OnCbnSelChangeType()
{
    UpdateTip(m_pComboType);
    FillComboCtrlType(0);
    OnCbnSelChangeCtrlType();
}

void CDlgIndSelCv::OnCbnSelChangeCtrlType()
{
    UpdateTip(m_pComboCtrlType);
    m_bAcceptCompatibleCtrlTypes = false;
    FillFamilyCombo(QString());
    FillBodyMaterialCombo(QString());
    OnCbnSelChangeBodyMaterial();
}

void CDlgIndSelCv::OnCbnSelChangeFamily()
{
    FillBodyMaterialCombo(QString());
    OnCbnSelChangeBodyMaterial();
}

void CDlgIndSelCv::OnCbnSelChangeBodyMaterial()
{
    FillConnectCombo(QString());
    OnCbnSelChangeConnect();
}

void CDlgIndSelCv::OnCbnSelChangeConnect()
{
    FillVersionCombo(QString());
    OnCbnSelChangeVersion();
}

void CDlgIndSelCv::OnCbnSelChangeVersion()
{
    FillPNCombo(QString());
    OnCbnSelChangePN();
}

void CDlgIndSelCv::OnCbnSelChangePN()
{
    FillKvsCombo(GetKvs());
    OnCbnSelChangeKvs();
}

void CDlgIndSelCv::OnCbnSelChangeKvs()
{
    UpdateSetOption();
    FillPowerSupplyCombo(QString());
    OnCbnSelChangePowerSupply();
}

void CDlgIndSelCv::OnBnClickedSetOption()
{
    // The user's wish stays when the admitted valves change.
    m_bPackageWanted = m_pCheckSet->isChecked();
    m_iPackageCheck = m_bPackageWanted ? 1 : 0;
    ClearResults();
}

// ---- Kvs or Dp ------------------------------------------------------------------------------

bool CDlgIndSelCv::OnCommand(int id)
{
    if (id == IDC_GROUPKVSDP) {
        OnBnClickedKvsDpCheck();
        return true;
    }
    return CDlgIndSelBase::OnCommand(id);
}

void CDlgIndSelCv::OnBnClickedKvsDpCheck()
{
    const bool checked = m_pGroupKvsDp->GetCheck() == CXGroupBox::BST_CHECKED;
    m_pRadioKvs->setEnabled(checked);
    m_pRadioDp->setEnabled(checked);
    GetpEditDp()->setEnabled(false);
    m_pComboKvs->setEnabled(false);
    if (!checked) {
        // The Dp read so far stays for the next Suggest.
        ClearResultView();
        return;
    }
    // The current choice is applied again.
    if (m_pRadioKvs->isChecked()) {
        m_pRadioKvs->setChecked(false);
        OnBnClickedKvs();
    } else {
        m_pRadioDp->setChecked(false);
        OnBnClickedDp();
    }
}

void CDlgIndSelCv::OnBnClickedKvs()
{
    ClearResultView();
    m_pRadioKvs->setChecked(true);
    m_pRadioDp->setChecked(false);
    m_pComboKvs->setEnabled(true);
    GetpEditDp()->setEnabled(false);
    FillKvsCombo(GetKvs());
    OnDpCheckChanged(0);
}

void CDlgIndSelCv::OnBnClickedDp()
{
    ClearResultView();
    m_pRadioDp->setChecked(true);
    m_pRadioKvs->setChecked(false);
    m_pComboKvs->setEnabled(false);
    m_pComboKvs->clear();
    m_pComboKvs->setEditText(QString());
    OnDpCheckChanged(1);
}

// ---- Edits ----------------------------------------------------------------------------------

void CDlgIndSelCv::OnEnChangeFlow()
{
    if (m_bRefreshing)
        return;
    CExtEdit* flow = GetpEditFlow();
    if (isVisible() && flow && flow->hasFocus() && !m_bFlowChanged) {
        CDlgIndSelBase::OnEnChangeFlow();
        ClearResultView();
        EnableSelectButton(false);
    }
}

void CDlgIndSelCv::OnEnChangeDp()
{
    if (m_bRefreshing)
        return;
    if (CExtEdit* dp = GetpEditDp(); dp && dp->hasFocus()) {
        ClearResultView();
        EnableSelectButton(false);
    }
}

void CDlgIndSelCv::OnEnKillFocusFlow()
{
    CDlgIndSelBase::OnEnKillFocusFlow();
    m_bFlowChanged = false;
}

// ---- Notifications and remembered settings --------------------------------------------------

void CDlgIndSelCv::RestoreCriteria(int func, const QString& typeID, int ctrlType, const QString& familyID,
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

qint64 CDlgIndSelCv::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnNewDocument(wParam, lParam);
    ResetInputEdits();
    if (!QORApp || !QORApp->IsCvUsed())
        return 0;
    m_iPackageCheck = 0;
    m_bPackageCheckEnabled = 1;
    m_pCheckSet->setChecked(false);
    m_pCheckSet->setEnabled(true);
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return -1;
    SelectFlowOrPower(p->m_iCvRadioFlowPowerDT == 1);
    m_pGroupKvsDp->SetCheck(p->m_iCvCheckDpKvs ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    m_pRadioKvs->setChecked(p->m_iCvRadioKvs != 0);
    m_pRadioDp->setChecked(p->m_iCvRadioKvs == 0);
    OnBnClickedKvsDpCheck();
    // The record's values are read before the fills, which may write the record again.
    const QString powerSupply = p->m_CvActPowerSupplyID, inputSignal = p->m_CvActInputSignalID;
    const int failSafe = p->m_iCvFailSafeFct;
    RestoreCriteria(p->m_iCvCB2W3W, p->m_CvCBTypeID, p->m_iCvCBCtrlType, p->m_CvFamilyID, p->m_CvMaterialID,
                    p->m_CvConnectID, p->m_CvVersionID, p->m_CvPNID);
    UpdateSetOption();
    FillPowerSupplyCombo(powerSupply);
    FillInputSignalCombo(inputSignal);
    FillFailSafeCombo(failSafe);
    ClearResults();
    EnableSelectButton(false);
    OnUnitChange(0, 0);
    m_bInputsReady = true;
    ClearResultView();
    if (CRViewSSelSS* view = GetLinkedRView())
        view->LoadColumnWidths(p);
    return 0;
}

void CDlgIndSelCv::SaveSelectionParameters()
{
    CDlgIndSelBase::SaveSelectionParameters();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return;
    QAbstractButton* power = GetpRadioPower();
    m_iFlowOrPower = power && power->isChecked() ? 1 : 0;
    p->m_iCvRadioFlowPowerDT = m_iFlowOrPower;
    p->m_iCvCB2W3W = Get2w3w();
    p->m_iCvCBCtrlType = GetSelCtrlType();
    p->m_iCvCheckDpKvs = m_pGroupKvsDp->GetCheck();
    p->m_iCvRadioKvs = m_pRadioKvs->isChecked() ? 1 : 0;
    p->m_CvCBTypeID = TypeID().left(kCvStoredIDLength);
    p->m_CvFamilyID = FamilyID().left(kCvStoredIDLength);
    p->m_CvMaterialID = MaterialID().left(kCvStoredIDLength);
    p->m_CvConnectID = ConnectID().left(kCvStoredIDLength);
    p->m_CvVersionID = VersionID().left(kCvStoredIDLength);
    p->m_CvPNID = PNID().left(kCvStoredIDLength);
    p->m_CvActPowerSupplyID = CurrentID(m_pComboPowerSupply).left(kCvStoredIDLength);
    p->m_CvActInputSignalID = CurrentID(m_pComboInputSignal).left(kCvStoredIDLength);
    p->m_iCvFailSafeFct = GetSelFailSafe();
    p->m_iCvPackageChecked = IsSelectAsPackageChecked() ? 1 : 0;
    if (CRViewSSelSS* view = GetLinkedRView())
        view->SaveColumnWidths(p);
}

