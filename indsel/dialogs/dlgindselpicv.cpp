/*
 * Connects the criteria cascade, the actuator choices, the set option and an optional Dp max to
 * the selection of a valve. The constructor builds the controls, OnNewDocument loads them from the
 * remembered parameters, GetInputs hands the current values to the result view's input structure,
 * and SaveSelectionParameters writes them back. Changes by the user to the Dp max or the set
 * option clear the results, which were found under the earlier inputs. The Dp max is kept in SI
 * units in one member, and its frame handles reading and display.
 */
#include "indsel/dialogs/dlgindselpicv.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "indsel/dialogs/checkeddpframe.h"
#include "indsel/dialogs/criteriacombobox.h"
#include "indsel/dialogs/dlgselcombohelper.h"
#include "indsel/views/rviewsselpicv.h"
#include "project/indselparameter.h"
#include "selection/keldatabase.h"
#include "selection/selectpicvlist.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"
#include "ui/imagelist.h"
#include "ui/numedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>
#include <cstdint>

namespace {

// "Pressure independent balancing and control valve".
constexpr int kPicvIdsCaption = 24000;
constexpr int kPicvIdsDpMax = 24516;
constexpr int kPicvIdsUnknown = 21497;
// 23710: giving up a set-only valve is to be confirmed.
constexpr int kPicvIdsGiveUpSet = 23710;
// PARAM_INDSEL keeps IDs of at most this length.
constexpr int kPicvStoredIDLength = 23;
// The part-of-a-set value of valves sold as sets by preference.
constexpr int kPicvPartOfSetPreferred = 3;
// Ids of the criteria combos by cascade level, with their label and its text.
constexpr int kPicvComboIds[7] = {1631, 1055, 1185, 1778, 1045, 1050, 1108};
constexpr int kPicvLabelIds[7][2] = {{1453, 22986}, {1681, 22987}, {1454, 22988}, {1344, 22989},
                                     {1341, 22990}, {1310, 22991}, {1398, 22992}};
} // namespace

// BuildDialog is called here and not left to a base constructor, from which virtual calls would
// not reach this class's BuildControls, LayoutControls and ConnectControls.
CDlgIndSelPICv::CDlgIndSelPICv(QWidget* parent)
    : CDlgIndSelCascadeBase(kKind, IDD, {kPicvIdsCaption, kPicvIdsDpMax, kProductKind, false, false}, std::make_unique<CDlgSelComboHelperPIBCV>(0), parent)
{
    m_dDpMax = 0;
    BuildDialog();
}

CDlgIndSelPICv::~CDlgIndSelPICv() = default;

// ---- The controls ---------------------------------------------------------------------------

void CDlgIndSelPICv::BuildControls()
{
    CreateInputBlock();
    // Dialog 327 has a Dp max group of its own in place of the base's Dp group.
    m_pDpMaxFrame = ReplaceDpGroup(IDC_GROUPDPMAX, IDC_EDITDPMAX, IDC_STATICDPMAXUNIT, m_dDpMax);
    // These pointers are shortcuts to the frame's own controls, so they can be taken only once
    // ReplaceDpGroup has returned the frame.
    m_pGroupDpMax = m_pDpMaxFrame->Group();
    m_pEditDpMax = m_pDpMaxFrame->Edit();
    m_pStaticDpMaxUnit = m_pDpMaxFrame->Unit();
    CreateCriteriaFrames();
    // The cascade is given the two criteria groups, so it comes after CreateCriteriaFrames.
    m_Cascade.Create(m_pGroupCtrl, m_pGroupValve, kPicvComboIds);
    CreateActuatorCombos(IDC_CHECKSET);
}

void CDlgIndSelPICv::LayoutControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LayoutFlowPowerGroup());
    m_pDpMaxFrame->AddTo(layout);
    auto row = [this](int level) {
        return SLabelledRow{kPicvLabelIds[level][0], kPicvLabelIds[level][1], m_pCombo[level]};
    };
    // Levels 0 and 1 (type, control type) go into the control group, levels 2 to 6 (family to PN)
    // into the valve group; the level index also picks the label and its text.
    AddLabelledRows(m_pGroupCtrl, {row(0), row(1)});
    AddLabelledRows(m_pGroupValve, {row(2), row(3), row(4), row(5), row(6)});
    AddActuatorRows(23666, 23667, 23669);
    AddCriteriaFramesAndButtons(layout);
}

void CDlgIndSelPICv::ConnectControls()
{
    ConnectCascade();
    ConnectActuatorControls();
    connect(m_pEditDpMax, &QLineEdit::textChanged, this, [this] { OnEnChangeDpMax(); });
    m_pEditDpMax->installEventFilter(this);
}

CSelectedProductList* CDlgIndSelPICv::GetSelectList() { return m_pSelectList.get(); }

CRViewSSelSS* CDlgIndSelPICv::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelPICv*>(frame->GetExistingRightView(CRViewSSelPICv::kRightViewIndex)) : nullptr;
}

void CDlgIndSelPICv::GetInputs(SSelectionInputs* inputs)
{
    auto* picv = dynamic_cast<CRViewSSelPICv::Inputs*>(inputs);
    // Inputs of another view's type, or a call before the controls are loaded, leave the structure
    // untouched.
    if (!picv || !m_bInputsReady)
        return;
    WriteActuatorInputs(picv);
    // The flag follows the check box alone, so it can be true while dDpMax is still 0; the two
    // have to be read together.
    picv->bDpMaxGiven = m_pGroupDpMax->GetCheck() == CXGroupBox::BST_CHECKED;
    picv->dDpMax = m_dDpMax;
}

// ---- Readers --------------------------------------------------------------------------------

CDlgSelComboHelperPIBCV* CDlgIndSelPICv::GetComboHelper() const
{
    // The cast holds because the constructor passes a helper of exactly this type to the base.
    return static_cast<CDlgSelComboHelperPIBCV*>(m_pHelper.get());
}

bool CDlgIndSelPICv::ReadDpMax()
{
    return m_pDpMaxFrame->Read();
}

void CDlgIndSelPICv::OnBnClickedSetOption()
{
    bool keptSet = false;
    // Only unchecking is questioned, and only while the flag for value 3 is set. Answering No
    // checks the box again, leaves m_bPackageWanted as it was and keeps the results; answering Yes
    // drops the wish for a set and clears them.
    if (!m_pCheckSet->isChecked() && m_abPartOfSet[kPicvPartOfSetPreferred]) {
        if (AppServices().MessageBoxById(kPicvIdsGiveUpSet, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            m_bPackageWanted = false;
        } else {
            m_pCheckSet->setChecked(true);
            keptSet = true;
        }
    } else {
        m_bPackageWanted = m_pCheckSet->isChecked();
    }
    // Read after the question, since the answer may have checked the box again: after No this
    // gives 1, after Yes 0.
    m_iPackageCheck = m_pCheckSet->isChecked() ? 1 : 0;
    if (!keptSet)
        ClearResults();
    // The selection is saved before the combos are refilled. The control type is level 1, so
    // RefillBelow(1) goes on with the levels from the family down.
    m_pHelper->SaveSelection(m_pCombo[0]);
    m_Cascade.FillLevel(CDlgSelComboHelperBase::eCtrlType);
    RefillBelow(1);
}

// ---- Dp max ---------------------------------------------------------------------------------

bool CDlgIndSelPICv::OnCommand(int id)
{
    // The check box in the group's title arrives as a command with the group's ID; other commands
    // go to the base.
    if (id == IDC_GROUPDPMAX) {
        OnBnClickedDpMaxCheck();
        return true;
    }
    return CDlgIndSelBase::OnCommand(id);
}

void CDlgIndSelPICv::OnBnClickedDpMaxCheck()
{
    ClearResults();
    m_pDpMaxFrame->ApplyCheck(AppServices().LoadLocalizedString(kPicvIdsUnknown));
}

void CDlgIndSelPICv::OnEnChangeDpMax()
{
    // Qt emits textChanged for text set by the program too, so without this test showing a value
    // in another unit would discard the results.
    if (m_pDpMaxFrame->IsUserEdit())
        ClearResults();
}

void CDlgIndSelPICv::OnEnKillFocusDpMax() { ReadDpMax(); }

void CDlgIndSelPICv::ShowDpMax()
{
    m_pDpMaxFrame->Show();
}

bool CDlgIndSelPICv::eventFilter(QObject* watched, QEvent* e)
{
    // The value is read when the edit loses focus, not on each keystroke. The event is still
    // passed on, so that the edit gets its own focus handling.
    if (watched == m_pEditDpMax && e->type() == QEvent::FocusOut)
        OnEnKillFocusDpMax();
    return CDlgIndSelBase::eventFilter(watched, e);
}

void CDlgIndSelPICv::ShowValuesInNewUnits()
{
    // Only the displayed text depends on the unit; m_dDpMax stays in Pa.
    m_pDpMaxFrame->ShowInUnit(GetUnitDB());
}

// ---- Edits ----------------------------------------------------------------------------------

// ---- Notifications and remembered settings --------------------------------------------------

qint64 CDlgIndSelPICv::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnNewDocument(wParam, lParam);
    // The edits are reset even when the feature is off and the method returns early below.
    ResetInputEdits();
    if (!QORApp || !QORApp->IsPICvUsed())
        return 0;
    ShowSetOption();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return -1;
    // Any stored value other than 1 falls back to 0, the flow input.
    m_iFlowOrPower = p->m_iPICvRadioFlowPowerDT == 1 ? 1 : 0;
    SelectFlowOrPower(m_iFlowOrPower == 1);
    // The record's values are read before the fills, which may write the record again.
    const QString powerSupply = p->m_PICvActPowerSupplyID, inputSignal = p->m_PICvActInputSignalID;
    const int failSafe = p->m_iPICvFailSafeFct;
    const bool dpMax = p->m_iPICvDpMaxChecked != 0;
    // The list has one entry per cascade level. The second is empty because the control type is
    // remembered as a number, which is passed separately after the list.
    m_Cascade.Restore({p->m_PICvCBTypeID, QString(), p->m_PICvFamilyID, p->m_PICvMaterialID,
                       p->m_PICvConnectID, p->m_PICvVersionID, p->m_PICvPNID},
                      p->m_iPICvCBCtrlType, 0);
    RestoreActuatorChain(powerSupply, inputSignal, failSafe);
    m_pGroupDpMax->SetCheck(dpMax ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    // Runs the click handler so that the frame follows the restored check, as it would after a
    // click by the user.
    OnBnClickedDpMaxCheck();
    OnUnitChange(0, 0);
    return InputsLoaded(p);
}

void CDlgIndSelPICv::SaveSelectionParameters()
{
    CDlgIndSelBase::SaveSelectionParameters();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return;
    p->m_iPICvRadioFlowPowerDT = ReadFlowOrPowerRadio();
    // Six IDs for seven levels: the control type has no ID here and is stored as a number below.
    // The order has to match the cascade's levels, as in OnNewDocument.
    QString* IDs[] = {&p->m_PICvCBTypeID,  &p->m_PICvFamilyID,  &p->m_PICvMaterialID,
                      &p->m_PICvConnectID, &p->m_PICvVersionID, &p->m_PICvPNID};
    m_Cascade.StoreIDs(IDs, kPicvStoredIDLength);
    p->m_iPICvCBCtrlType = GetSelCtrlType();
    StoreActuatorChoice({p->m_PICvActPowerSupplyID, p->m_PICvActInputSignalID, p->m_iPICvFailSafeFct,
                         p->m_iPICvPackageChecked},
                        kPicvStoredIDLength);
    p->m_iPICvDpMaxChecked = m_pGroupDpMax->GetCheck() == CXGroupBox::BST_CHECKED ? 1 : 0;
    // The column widths belong to the result view, so they are saved only when that view already
    // exists.
    if (CRViewSSelSS* view = GetLinkedRView())
        view->SaveColumnWidths(p);
}

