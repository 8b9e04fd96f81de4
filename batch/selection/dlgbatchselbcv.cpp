/*
 * Drives the criteria side of the batch dialog for balancing-and-control valves: it lays out the
 * controls, fills the combos from the product database and has valves selected for a row's flow
 * and Dp. The choices depend on one another from the top down: the valve function limits the
 * control types, and both head the criteria of the two size ranges. The confirmed choices live in
 * m_pBatchSelData->m_Criteria, which the function handler updates once the user has agreed and
 * which the row selection reads. The base class runs the common steps, steered by kBCvKind and the
 * overrides here.
 */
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
// The list builders' arguments of this kind: balancing-and-control and thermostatic valve
// tables (kind 6), any control-property type (4), the selection dialogs' context (1).
constexpr int kBCvValveKind = 6;
constexpr int kBCvAnyCtrlPropType = 4;
constexpr int kBCvContext = 1;

using Param = BatchSelectionParameters;
// Initialised by position, so the order must follow SCtrlKind. The pointers to members name the
// parameter fields that belong to this kind; each group of six runs type, family, material,
// connection, version, PN, with the range below 65 first, as the range and level loops count.
constexpr CDlgBatchSelCtrlBase::SCtrlKind kBCvKind{
    CDlgBatchSelBCv::kLayoutWindow,
    CDlgBatchSelBCv::kLayoutSheet,
    {CDlgBatchSelBCv::ColName, CDlgBatchSelBCv::ColBodyMaterial, CDlgBatchSelBCv::ColTempRange,
     CDlgBatchSelBCv::ColActName},
    {23984, 23985, 23977, 23978, 23986, 23987},
    {23981, 23982, 23983},
    // The frame's icon as the base gives its own frames; the frame takes the controls in it.
    true,
    "CDS_SSelBCv",
    // The range lists run down to PN without suggesting; the answer given holds for the chain.
    false,
    {&Param::m_iBCvRadioFlow,
     &Param::m_iBCvCBCtrlType,
     {{&Param::m_BCvTypeBelow65ID, &Param::m_BCvFamilyBelow65ID, &Param::m_BCvMaterialBelow65ID,
       &Param::m_BCvConnectBelow65ID, &Param::m_BCvVersionBelow65ID, &Param::m_BCvPNBelow65ID},
      {&Param::m_BCvTypeAbove50ID, &Param::m_BCvFamilyAbove50ID, &Param::m_BCvMaterialAbove50ID,
       &Param::m_BCvConnectAbove50ID, &Param::m_BCvVersionAbove50ID, &Param::m_BCvPNAbove50ID}},
     &Param::m_BCvActPowerSupplyID,
     &Param::m_BCvActInputSignalID,
     &Param::m_iBCvFailSafeFct},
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
    // The list's data pointers carry the codes themselves and point to nothing: a code of 2 is the
    // pointer value 2, so they must not be dereferenced.
    for (bool more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        combo->addItem(text, int(reinterpret_cast<std::intptr_t>(data)));
}

} // namespace

CDlgBatchSelBCv::CDlgBatchSelBCv(QWidget* parent) : CDlgBatchSelCtrlBase(kKind, IDD, kBCvKind, parent)
{
    // Called here because virtual calls made while a base constructor runs don't reach this
    // class's overrides, such as BuildControls.
    SetUpCtrlKind();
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
    BuildRangeGroups(layout, [](QWidget* box, int, int) { return new CExtComboBox(box); });
    BuildActuatorGroup(layout);
    layout->addStretch(1);
    ConnectControls();
}

void CDlgBatchSelBCv::ConnectControls()
{
    // clicked and activated are sent for the user's actions and not for setChecked or
    // setCurrentIndex. Restoring parameters or putting a refused combo back therefore doesn't
    // start these handlers again.
    connect(m_pCheckDp, &QCheckBox::clicked, this, [this] { OnBnClickedCheckDp(); });
    connect(m_pCombo2w3w, &QComboBox::activated, this, [this] { OnCbnSelChange2w3w(); });
    connect(m_pComboCtrlType, &QComboBox::activated, this, [this] { OnCbnSelChangeCtrlType(); });
}

bool CDlgBatchSelBCv::OnInitDialog()
{
    if (!CDlgBatchSelCtrlBase::OnInitDialog())
        return false;
    SetWndTextById(m_pCheckDp, kIdsBCvCheckDp);
    m_pCheckDp->setChecked(false);
    return true;
}

QAbstractButton* CDlgBatchSelBCv::GetDpCheckBox() const { return m_pCheckDp; }

CRViewSSelSS* CDlgBatchSelBCv::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelBCv*>(frame->GetExistingRightView(CRViewSSelBCv::kRightViewIndex))
                 : nullptr;
}

std::vector<CDlgBatchSelCtrlBase::SHeading> CDlgBatchSelBCv::Headings() const
{
    return {{m_pCombo2w3w, IDC_STATIC2W3W, kIdsBCvLabel2w3w},
            {m_pComboCtrlType, IDC_STATICCTRLTYPE, kIdsBCvLabelCtrlType}};
}

int CDlgBatchSelBCv::CtrlTypeData() const { return BCvCurrentCode(m_pComboCtrlType, 0); }

void CDlgBatchSelBCv::RestoreCtrlType(int ctrlType)
{
    // Looked up by code, not by position, since the entries offered change with the valve
    // function.
    SelectBack(m_pComboCtrlType, m_pComboCtrlType->findData(ctrlType));
}

QString CDlgBatchSelBCv::SelectedCriterionID(bool above50, int level) const
{
    return SelectedComboID(GetCombo(above50, level));
}

// ---- Remembered parameters ------------------------------------------------------------------

void CDlgBatchSelBCv::SaveKindParameters(CDS_BatchSelParameter& parameters) const
{
    parameters.m_iBCvCheckDp = m_pCheckDp->isChecked() ? 1 : 0;
    parameters.m_iBCvCB2W3W = Get2w3w();
}

void CDlgBatchSelBCv::RestoreKindCriteria(const CDS_BatchSelParameter& parameters, BatchSelCriteria& criteria)
{
    criteria.CvFunc = parameters.m_iBCvCB2W3W;
    Fill2w3wCombo(criteria.CvFunc);
    // Needs the function combo filled first, as the types offered depend on it, and
    // criteria.CtrlType already set to the remembered type. A remembered code no longer on offer
    // gives way to the first entry, so both values are read back below.
    FillCtrlTypeCombo(criteria.CtrlType);
    // The range lists and the selection read these two: they follow what the combos show.
    criteria.CvFunc = Get2w3w();
    criteria.CtrlType = GetCtrlType();
    // Each level is filled for the IDs above it, so the small range first, type to PN.
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level)
            FillCombo(range == 1, level, CriteriaID(criteria, range == 1, level));
    m_pCheckDp->setChecked(parameters.m_iBCvCheckDp == 1);
}

// ---- Combo fills ----------------------------------------------------------------------------

void CDlgBatchSelBCv::Fill2w3wCombo(int wanted)
{
    auto* table = m_pProductDB ? dynamic_cast<CTable*>(m_pProductDB->Get(QStringLiteral("BALCTRLVALV_TAB")).MP)
                               : nullptr;
    if (!table)
        return;
    // Indexed by the function code 0 to 2; the walk through the table stops as soon as all three
    // have been met.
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
    // With functions 0 and 2 on offer, wanted 2 selects index 1, while wanted 1 is not found and
    // falls back to index 0, function 0. An empty combo gets -1, and fewer than two entries leave
    // nothing to choose, so it is disabled.
    m_pCombo2w3w->setCurrentIndex(m_pCombo2w3w->count() ? (at >= 0 ? at : 0) : -1);
    m_pCombo2w3w->setEnabled(m_pCombo2w3w->count() > 1);
}

void CDlgBatchSelBCv::FillCtrlTypeCombo(int wanted)
{
    // Without a product database the list stays empty, and the combo is emptied and disabled
    // rather than kept.
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvCtrlTypeList(&list, kBCvValveKind, false, Get2w3w(), QString(), kBCvAnyCtrlPropType,
                                        kBCvContext, 0, INT_MAX);
    BCvFillCodes(m_pComboCtrlType, list);
    const int at = m_pComboCtrlType->findData(wanted);
    m_pComboCtrlType->setCurrentIndex(m_pComboCtrlType->count() ? (at >= 0 ? at : 0) : -1);
    m_pComboCtrlType->setEnabled(m_pComboCtrlType->count() > 1);
}

// Passes the same valve kind, property type and context as FillCtrlTypeCombo, so the candidates
// come from the set the control types were listed from. Without a product database the caller's
// list is left as it was.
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
    // Asked before the criteria change: they still hold the last confirmed function, and a refusal
    // puts the combo back to it.
    if (!ConfirmDeleteResults(false)) {
        SelectBack(m_pCombo2w3w, m_pCombo2w3w->findData(criteria.CvFunc));
        return;
    }
    criteria.CvFunc = Get2w3w();
    // The old type may not exist for the new function, so code 0 is asked for, or the first entry
    // if that is not offered; ApplyCtrlType then runs on the refilled combo.
    FillCtrlTypeCombo(0);
    ApplyCtrlType(true);
}

void CDlgBatchSelBCv::OnBnClickedCheckDp()
{
    if (!m_pBatchSelData)
        return;
    BatchSelData& data = *m_pBatchSelData;
    // Set before SwitchDpColumns, which reads it to decide between hiding and bringing back the
    // opening Dps. It also changes when the switch is put off.
    data.m_bDpColumn = m_pCheckDp->isChecked();
    // Checked input stays in the columns it was typed in; the next set-up switches them.
    if (data.m_mapRows.empty() || data.m_iInputState == 0 || data.m_iInputState == 3)
        SwitchDpColumns(1);
}

// ---- Suggest and records -------------------------------------------------------------------

std::shared_ptr<CBatchSelectBaseList> CDlgBatchSelBCv::NewRowList(const CWaterChar* fluid, CBatchCandidateCache* cache) const
{
    return std::make_shared<CBatchSelectBCVList>(fluid, 1, cache);
}

int CDlgBatchSelBCv::SelectRowValves(CBatchSelectBaseList& list, const BatchSelRow& row) const
{
    // The cast is unchecked, so the list must be one made by NewRowList; m_pBatchSelData must be
    // set as well.
    return static_cast<CBatchSelectBCVList&>(list).SelectBCv(row.m_dFlow, row.m_dDp, &m_pBatchSelData->m_Criteria);
}

const CDB_ControlValve* CDlgBatchSelBCv::ChosenValve(const BatchSelRow& row) const
{
    // dynamic_cast turns a null selection into null, so a row without a suggestion gives null, as
    // does a product that is not a control valve.
    auto* valve = dynamic_cast<CSelectedValve*>(row.m_pSelected);
    return valve ? dynamic_cast<const CDB_ControlValve*>(valve->GetIDPtr().MP) : nullptr;
}

bool CDlgBatchSelBCv::IsKindSuggestion(const CSelectedBase* selected) const
{
    return dynamic_cast<const CSelectedValve*>(selected) != nullptr;
}

void CDlgBatchSelBCv::WriteKindRecord(CDS_SSelCtrl* record, const BatchSelRow& row) const
{
    // Unchecked cast: the row must have a suggestion that IsKindSuggestion accepts.
    const auto* valve = static_cast<const CSelectedValve*>(row.m_pSelected);
    record->SetSetting(valve->GetSetting());
    record->Set2w3w(Get2w3w());
    record->SetDp(valve->GetDp());
}

// False, with nothing written, for inputs of another class. The row's Dp is copied even with the
// box off; bDpGiven tells the two cases apart.
bool CDlgBatchSelBCv::WriteKindInputs(SSelectionInputs* inputs, const BatchSelRow& row) const
{
    auto* bcv = dynamic_cast<CRViewSSelBCv::Inputs*>(inputs);
    if (!bcv)
        return false;
    bcv->bDpGiven = m_pCheckDp->isChecked();
    bcv->dDp = row.m_dDp;
    return true;
}
