/*
 * Runs the control-valve selection dialog's own part: it builds the Kvs-or-Dp group, queries the
 * catalogue and works out which Kvs values to offer at the design flow. A settled criteria change
 * first refills the Kvs combo and then the actuator chain, which goes back to its "all" items.
 * QueryValves serves the Kvs offer, the set option and the actuator lists, each with its own
 * choice of criteria. The group's check and its two radios decide which input is active, and their
 * handlers keep the enabled states in step. Restoring settings sets the check and radios first and
 * then applies them through the same handler.
 */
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

constexpr int kCvIdsDT = 22907;
// Two alternative texts for the same radio; SetKvsRadioText picks one by the user's unit.
constexpr int kCvIdsCv = 21713;
constexpr int kCvIdsKvs = 21680;
constexpr int kCvIdsDp = 22765;
constexpr int kCvIdsSetOption = 23729;
constexpr int kCvIdsSuggest = 22769;
constexpr int kCvIdsSelect = 22908;
constexpr int kCvIdsCancel = 22909;
// Catalogue queries of this dialog: any control-property type, the selection dialogs' context.
constexpr int kCvAnyCtrlProp = 4;
constexpr int kCvContext = 1;

// The control valves list all eight criteria, widen to compatible control types only when the
// user accepts it, and want the dialog shown for a typed flow to count.
const CDlgIndSelCatalogueCvBase::SCatalogueKind kCvKind = {
    24002, kCvIdsSetOption, kCvIdsSuggest, kCvIdsSelect, kCvIdsCancel, 5, CDlgIndSelCv::IDC_GROUPKVSDP,
    {"CTRLVALV_TAB", CDlgIndSelCv::kProductKind, true}, true, false, true, false};
} // namespace

CDlgIndSelCv::CDlgIndSelCv(QWidget* parent) : CDlgIndSelCatalogueCvBase(kKind, IDD, kCvKind, parent)
{
    // Has to run here and not in a base constructor: BuildControls, LayoutControls and
    // ConnectControls are virtual, and during base construction the calls would not reach this
    // class.
    BuildDialog();
}

// Defined here because the header only forward-declares CSelectCVList, and the unique_ptr needs
// the complete type to delete it.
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
    // Without this, pressing Enter on a typed Kvs would add it to the list as an item, next to the
    // values CollectSensibleKvs offers.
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
    // Deleting a widget deletes its children, so the Dp edit and its unit label must have moved to
    // the new group before this.
    delete GetpGroupDp();

    // True puts type before control type in the tab order, matching the rows in LayoutControls.
    CreateCatalogueCriteria(true);
    CreateActuatorCombos(IDC_CHECKSET);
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
    AddLabelledRows(m_pGroupCtrl,
                    {{1346, 22766, m_pCombo2w3w}, {1453, 22767, m_pComboType}, {1681, 22768, m_pComboCtrlType}});
    AddLabelledRows(m_pGroupValve, {{1454, 22771, m_pComboFamily},
                                    {1344, 22772, m_pComboMaterial},
                                    {1341, 22773, m_pComboConnect},
                                    {1310, 22774, m_pComboVersion},
                                    {1398, 22775, m_pComboPN}});
    AddActuatorRows(23685, 23686, 23730);
    AddCriteriaFramesAndButtons(layout);
}

void CDlgIndSelCv::ConnectControls()
{
    ConnectCatalogueCriteria();
    // Only a user's pick emits activated, so the index changes made in FillKvsCombo do not come
    // back through this handler.
    ConnectCriteria<CDlgIndSelCv>(this, {{m_pComboKvs, &CDlgIndSelCv::OnCbnSelChangeKvs}});
    ConnectActuatorControls();
    // Typing a Kvs is a change as well; the program's own edit texts are not.
    connect(m_pComboKvs->lineEdit(), &QLineEdit::textEdited, this, [this] { OnCbnSelChangeKvs(); });
    connect(m_pRadioKvs, &QAbstractButton::clicked, this, [this] { OnBnClickedKvs(); });
    connect(m_pRadioDp, &QAbstractButton::clicked, this, [this] { OnBnClickedDp(); });
}

void CDlgIndSelCv::SetKindTexts()
{
    SetDlgItemTextById(IDC_STATICDT, kCvIdsDT);
    SetKvsRadioText();
    SetWndTextById(m_pRadioDp, kCvIdsDp);
}

void CDlgIndSelCv::SetKvsRadioText()
{
    const CUnitDatabase* units = GetUnitDB();
    // Without a unit database the text falls back to Kvs, as for unit index 0.
    const bool cv = units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
    SetWndTextById(m_pRadioKvs, cv ? kCvIdsCv : kCvIdsKvs);
}


CSelectedProductList* CDlgIndSelCv::GetSelectList() { return m_pSelectList.get(); }

CRViewSSelSS* CDlgIndSelCv::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    // Null when there is no frame or no existing view, and also when the view at that index is of
    // another class; callers must check.
    return frame ? qobject_cast<CRViewSSelCv*>(frame->GetExistingRightView(CRViewSSelCv::kRightViewIndex)) : nullptr;
}

void CDlgIndSelCv::GetInputs(SSelectionInputs* inputs)
{
    // A null pointer or another kind's record fails the cast and is left as it is.
    auto* cv = dynamic_cast<SCvInputs*>(inputs);
    if (!cv || !m_bInputsReady)
        return;
    WriteActuatorInputs(cv);
}

// ---- Readers --------------------------------------------------------------------------------

double CDlgIndSelCv::GetKvs() const
{
    double v = 0;
    // Reads the combo's text, not the item data, so a picked and a typed Kvs take the same path.
    // Unreadable, zero and negative input all give 0, which callers treat as "no Kvs".
    if (ReadPhysValueCombo(m_pComboKvs, PHYS_VALVCOEFF, v) != PARSE_VALID || v <= 0.0)
        return 0.0;
    return v;
}


// ---- Fills ----------------------------------------------------------------------------------

void CDlgIndSelCv::QueryValves(CSortedList& out, bool withType, bool lowerCriteria, bool acceptCompatible,
                               int ctrlType) const
{
    // Without a catalogue the list stays as the caller passed it; the callers here pass a fresh,
    // empty one.
    if (!m_pProductDB)
        return;
    const QString none;
    // A criterion that is not asked for is passed as an empty ID, just as its "all" item would be.
    // The 2-way/3-way choice and the control type always apply.
    m_pProductDB->GetCvList(&out, kProductKind, acceptCompatible, false, Get2w3w(), withType ? TypeID() : none,
                            lowerCriteria ? FamilyID() : none, lowerCriteria ? MaterialID() : none,
                            lowerCriteria ? ConnectID() : none, lowerCriteria ? VersionID() : none,
                            lowerCriteria ? PNID() : none, kCvAnyCtrlProp, ctrlType, kCvContext, 0, INT_MAX, 0, 0,
                            false);
}

void CDlgIndSelCv::AddKvs(CRankList& list, double K)
{
    // The item data is the Kvs in thousandths, as the combo's items carry it.
    const QString text = FormatPhysValue(PHYS_VALVCOEFF, K, false);
    // Ranked by the number and not by its text, so 6.3 comes before 10.
    list.Add(text, K, reinterpret_cast<void*>(std::intptr_t(K * 1000.0)));
}

// Sorts each distinct Kvs by its Dp at the flow. With rho 1000, q 0.001 m3/s, modulating control
// and the fallback limits below, Kvs 2.5 gives 207360 Pa and is dropped, 4 (81000) and 10 (12960)
// are offered, 16 (5063) and 25 (2074) are just too large and come in as the two extras, and 40
// (810) is left out.
void CDlgIndSelCv::CollectSensibleKvs(CRankList& offered)
{
    CSortedList valves;
    // Compatible control types are not admitted here, even after the user accepted them;
    // UpdateSetOption does pass that flag.
    QueryValves(valves, true, true, false, GetSelCtrlType());
    const CDS_TechnicalParameter* tech = m_pProjectDB ? CKelDatastruct::GetpTechParams(m_pProjectDB) : nullptr;
    const CWaterChar* wc = GetProjectWC();
    const double rho = wc ? wc->GetDens() : 0.0;
    // The three fallbacks, in Pa, apply when the project or its technical parameters are not
    // there.
    const double DpMax = tech ? tech->GetValue(CDS_TechnicalParameter::eCvDpEntryLimit) : 200000.0;
    const double DpMinOnOff = tech ? tech->GetValue(CDS_TechnicalParameter::eCVMinDpOnoff) : 2000.0;
    const double DpMinProp = tech ? tech->GetValue(CDS_TechnicalParameter::eCVMinDpProp) : 10000.0;
    double q = 0;
    // An unreadable flow counts as none: the Dp test is skipped and every distinct Kvs is offered.
    if (!ReadFlow(q))
        q = 0.0;
    const int ctrlType = GetSelCtrlType();
    // The two smallest Kvs that give less than the minimum Dp: still offered, as the nearest
    // larger choices.
    double L1 = DBL_MAX, L2 = DBL_MAX;
    QString text;
    void* data = nullptr;
    for (bool more = valves.GetFirst(text, data); more; more = valves.GetNext(text, data)) {
        // The list holds void pointers, so the entry goes back to CData first; dynamic_cast cannot
        // start from void. An entry of another class ends up with Kvs 0 and is skipped.
        auto* valve = dynamic_cast<CDB_RegulatingValve*>(static_cast<CData*>(data));
        const double K = valve ? valve->GetKvs() : 0.0;
        // A valve without Kvs has nothing to offer.
        if (K <= 0.0 || offered.FindKey(K))
            continue;
        bool tooLarge = false;
        if (q > 0.0) {
            // Dp = rho (36000 q / K)^2, q in m3/s, K in m3/h at 1 bar.
            const double Dp = CalcDpFromQKv(q, K, rho);
            // Dp falls with the square of Kvs, so exceeding the maximum means the valve is too
            // small; there is no "nearest" extra on this side.
            if (Dp > DpMax)
                continue;
            // Three-point control has no minimum Dp, so nothing is too large for it and no extras
            // arise.
            if (ctrlType == eCvOnOff)
                tooLarge = Dp < DpMinOnOff;
            else if (ctrlType != eCv3point)
                tooLarge = Dp < DpMinProp;
        }
        if (tooLarge) {
            // Keeps the two smallest distinct values in whatever order the valves come: 25, 16,
            // 16, 40 ends with L1 16 and L2 25. The K != L1 test stops a second valve of the same
            // Kvs from taking both places.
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
    // A place still at DBL_MAX was never filled, so with one Kvs too large only one extra is
    // added.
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
        // The index must be set before the text: a typed value that is not offered gives -1, which
        // blanks the edit, and setEditText then puts it back.
        m_pComboKvs->setCurrentIndex(m_pComboKvs->findText(typed));
        m_pComboKvs->setEditText(typed);
    } else {
        // With no Kvs given, the smallest offered value is chosen, or nothing when the list is
        // empty.
        m_pComboKvs->setCurrentIndex(m_pComboKvs->count() > 0 ? 0 : -1);
    }
    m_pComboKvs->setEnabled(m_pGroupKvsDp->GetCheck() == CXGroupBox::BST_CHECKED && m_pRadioKvs->isChecked());
}

void CDlgIndSelCv::UpdateSetOption()
{
    CSortedList valves;
    // Uses the type and the accepted widening, neither of which ActuatorValves takes into account.
    QueryValves(valves, true, true, m_bAcceptCompatibleCtrlTypes, GetSelCtrlType());
    ApplySetOption(valves);
}

void CDlgIndSelCv::ActuatorValves(CSortedList& valves)
{
    // The type is left out, so the actuator combos also list actuators of valves of other types
    // that meet the remaining criteria.
    QueryValves(valves, false, true, false, GetSelCtrlType());
}

// ---- The cascade ----------------------------------------------------------------------------

void CDlgIndSelCv::OnCriteriaSettled()
{
    // GetKvs is evaluated before the fill clears the combo, so the user's value survives a
    // criteria change even when it is no longer offered.
    FillKvsCombo(GetKvs());
    OnCbnSelChangeKvs();
}

// The Kvs does not narrow the actuator query; the refill returns the chain to its "all" items and
// drops the stale results.
void CDlgIndSelCv::OnCbnSelChangeKvs() { RefillActuatorChain(); }

void CDlgIndSelCv::OnBnClickedSetOption()
{
    // The user's wish stays when the admitted valves change.
    m_bPackageWanted = m_pCheckSet->isChecked();
    m_iPackageCheck = m_bPackageWanted ? 1 : 0;
    // Only the results go; the criteria and actuator combos keep their choices.
    ClearResults();
}

// ---- Kvs or Dp ------------------------------------------------------------------------------

void CDlgIndSelCv::OnBnClickedKvsDpCheck()
{
    const bool checked = m_pGroupKvsDp->GetCheck() == CXGroupBox::BST_CHECKED;
    m_pRadioKvs->setEnabled(checked);
    m_pRadioDp->setEnabled(checked);
    // Both inputs are switched off first, and the handler of the current radio then brings back
    // its own.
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
    // With exclusivity off, clicking a radio that is already checked unchecks it, so the state is
    // set again here. It must also precede FillKvsCombo, which enables the combo only while this
    // radio is checked.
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
    // Drops the old Kvs, so going back to the Kvs radio starts from an offered value and not from
    // the one given before.
    m_pComboKvs->clear();
    m_pComboKvs->setEditText(QString());
    OnDpCheckChanged(1);
}

// ---- Edits ----------------------------------------------------------------------------------

void CDlgIndSelCv::OnEnKillFocusFlow()
{
    CDlgIndSelBase::OnEnKillFocusFlow();
    // Reset only after the base's handler, which still runs with the flag as the typing left it.
    m_bFlowChanged = false;
}

// ---- Notifications and remembered settings --------------------------------------------------

CDlgIndSelCatalogueCvBase::SStoredCriteria CDlgIndSelCv::StoredCriteria(CDS_IndSelParameter& p) const
{
    // The actuator part binds references into p, so p must outlive the result. The order of the
    // fields matters: swapping the two ID strings would still compile but mix up the stored
    // settings.
    return {p.m_iCvRadioFlowPowerDT, p.m_iCvCB2W3W, p.m_iCvCBCtrlType, p.m_CvCBTypeID, p.m_CvFamilyID,
            p.m_CvMaterialID, p.m_CvConnectID, p.m_CvVersionID, p.m_CvPNID,
            {p.m_CvActPowerSupplyID, p.m_CvActInputSignalID, p.m_iCvFailSafeFct, p.m_iCvPackageChecked}};
}

bool CDlgIndSelCv::PrepareNewDocument()
{
    // False leaves the set option's state and box untouched.
    if (!QORApp || !QORApp->IsCvUsed())
        return false;
    m_iPackageCheck = 0;
    m_bPackageCheckEnabled = 1;
    m_pCheckSet->setChecked(false);
    m_pCheckSet->setEnabled(true);
    return true;
}

void CDlgIndSelCv::RestoreKindInputs(const CDS_IndSelParameter& p)
{
    m_pGroupKvsDp->SetCheck(p.m_iCvCheckDpKvs ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    // setChecked does not emit clicked, so no handler runs on a half-restored state; the call at
    // the end applies check and radios together.
    m_pRadioKvs->setChecked(p.m_iCvRadioKvs != 0);
    m_pRadioDp->setChecked(p.m_iCvRadioKvs == 0);
    OnBnClickedKvsDpCheck();
}

void CDlgIndSelCv::StoreKindInputs(CDS_IndSelParameter& p) const
{
    // Only the check and the choice between Kvs and Dp are written here, not the Kvs value itself.
    p.m_iCvCheckDpKvs = m_pGroupKvsDp->GetCheck();
    p.m_iCvRadioKvs = m_pRadioKvs->isChecked() ? 1 : 0;
}
