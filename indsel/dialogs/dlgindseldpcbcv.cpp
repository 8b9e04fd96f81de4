/*
 * Builds the selection dialog for combined Dp controllers and valves, keeps its Dp to stabilise,
 * shut-off valve option and scheme window in step with the user's actions, and loads and saves its
 * remembered settings. The constructor makes the controls, OnInitDialog fetches the scheme window
 * object, and OnNewDocument fills the inputs from the parameter record, which
 * SaveSelectionParameters writes back. An edit of an input clears the results and then refreshes
 * the scheme window. The result view draws its data through GetInputs, which delivers nothing
 * until the inputs are loaded.
 */
#include "indsel/dialogs/dlgindseldpcbcv.h"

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
#include "project/indselparameter.h"
#include "selection/keldatabase.h"
#include "selection/selectdpcbcvlist.h"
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

// "Combined Dp controller and bal. & ctrl. valve".
constexpr int kDpcbcvIdsCaption = 24651;
constexpr int kDpcbcvIdsDpToStabilize = 24644;
constexpr int kDpcbcvIdsWithVRS = 24714;
constexpr int kDpcbcvIdsInfoWnd = 24715;
constexpr int kDpcbcvIdsUnknown = 21497;
// Ids of the criteria combos by cascade level, with their label and its text.
constexpr int kDpcbcvComboIds[7] = {1631, 1055, 1185, 1778, 1045, 1050, 1108};
constexpr int kDpcbcvLabelIds[7][2] = {{1453, 22986}, {1681, 22987}, {1454, 22988}, {1344, 22989},
                                       {1341, 22990}, {1310, 22991}, {1398, 22992}};


// A stored ID of the full stored length may be a longer ID cut: the first item whose object's ID
// begins with it when no item carries it exactly. -1 for none.
int DpcbcvFindStoredItem(const CExtComboBox* combo, const QString& ID)
{
    // An exact match wins. An ID shorter than 22 characters was stored whole, so a miss is final
    // and -1 goes back without a prefix search.
    const int exact = combo->FindItemByID(ID);
    if (exact >= 0 || ID.size() != CDlgIndSelDpCBCV::kStoredIDLength)
        return exact;
    // Several long IDs can share the same 22 characters; the first in combo order is then taken.
    for (int i = 0; i < combo->count(); ++i) {
        auto* object = static_cast<CData*>(combo->itemData(i).value<void*>());
        if (object && object->GetID().startsWith(ID))
            return i;
    }
    return -1;
}

// Fills an actuator combo and re-selects a stored ID, by prefix when it was cut.
void DpcbcvFillActuatorCombo(CExtComboBox* combo, const CSortedList& list, const QString& ID, int allTextId)
{
    combo->clear();
    combo->FillInCombo(list, ID, allTextId);
    // With no stored ID, or one listed exactly, the selection left by FillInCombo stands.
    if (ID.isEmpty() || combo->FindItemByID(ID) >= 0)
        return;
    // Example: a 30-character ID was stored as its first 22. FillInCombo cannot match it, but the
    // item whose ID starts with those 22 characters is selected here. If there is none, the
    // selection stays as filled.
    if (const int at = DpcbcvFindStoredItem(combo, ID); at >= 0)
        combo->setCurrentIndex(at);
}

DpCBCVInfoWindowFactory& DpcbcvInfoWindowFactory()
{
    // Constructed on the first call, so a registration that runs during static initialisation
    // already finds a constructed object.
    static DpCBCVInfoWindowFactory factory;
    return factory;
}

} // namespace

DpCBCVInfoWindowFactory RegisterDpCBCVInfoWindow(DpCBCVInfoWindowFactory factory)
{
    // The old maker is moved out before the slot is overwritten, so the caller can register it
    // again later. A dialog that already holds its window object keeps it, as the maker is called
    // only in OnInitDialog.
    DpCBCVInfoWindowFactory previous = std::move(DpcbcvInfoWindowFactory());
    DpcbcvInfoWindowFactory() = std::move(factory);
    return previous;
}

CDlgIndSelDpCBCV::CDlgIndSelDpCBCV(QWidget* parent)
    : CDlgIndSelCascadeBase(kKind, IDD, {kDpcbcvIdsCaption, kDpcbcvIdsDpToStabilize, kProductKind, true, true}, std::make_unique<CDlgSelComboHelperDpCBCV>(0),
                            parent)
{
    m_dDpToStabilize = 0;
    // Called from this constructor's body, where virtual calls already reach this class's
    // overrides; from the base's constructor they would not.
    BuildDialog();
}

// Defined here and not in the header because the unique_ptr members point to classes the header
// only forward-declares; deleting them needs the complete types.
CDlgIndSelDpCBCV::~CDlgIndSelDpCBCV() = default;

// ---- The controls ---------------------------------------------------------------------------

void CDlgIndSelDpCBCV::BuildControls()
{
    CreateInputBlock();
    // Dialog 329 has a Dp-to-stabilise group of its own in place of the base's Dp group.
    m_pDpStabFrame = ReplaceDpGroup(IDC_GROUPDPSTAB, IDC_EDITDPSTAB, IDC_STATICDPSTABUNIT, m_dDpToStabilize);
    // These three pointers are shortcuts to the frame's own controls and must not be used once
    // m_pDpStabFrame is gone.
    m_pGroupDpStab = m_pDpStabFrame->Group();
    m_pEditDpStab = m_pDpStabFrame->Edit();
    m_pStaticDpStabUnit = m_pDpStabFrame->Unit();
    const std::pair<QAbstractButton**, int> boxes[] = {{&m_pCheckWithVRS, IDC_CHECKWITHVRS},
                                                       {&m_pCheckInfoWnd, IDC_CHECKINFOWND}};
    for (auto [box, id] : boxes) {
        *box = new QCheckBox(this);
        SetDlgCtrlID(*box, id);
    }
    CreateCriteriaFrames();
    m_Cascade.Create(m_pGroupCtrl, m_pGroupValve, kDpcbcvComboIds);
    CreateActuatorCombos(IDC_CHECKSET);
}

void CDlgIndSelDpCBCV::LayoutControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LayoutFlowPowerGroup());
    m_pDpStabFrame->AddTo(layout);
    layout->addWidget(m_pCheckWithVRS);
    layout->addWidget(m_pCheckInfoWnd);
    // Ties one cascade level to its label, text and combo: row(2) gives label 1454, text 22988 and
    // m_pCombo[2]. The label table and the combo ids must therefore keep the same level order.
    auto row = [this](int level) {
        return SLabelledRow{kDpcbcvLabelIds[level][0], kDpcbcvLabelIds[level][1], m_pCombo[level]};
    };
    AddLabelledRows(m_pGroupCtrl, {row(0), row(1)});
    QHBoxLayout* buttons = LayoutButtonRow();
    AddLabelledRows(m_pGroupValve, {row(2), row(3), row(4), row(5), row(6)});
    AddActuatorRows(23666, 23667, 23669);
    // The template puts the buttons between the type group and the product criteria.
    layout->addWidget(m_pGroupCtrl);
    layout->addLayout(buttons);
    layout->addWidget(m_pGroupValve);
    layout->addWidget(m_pGroupActr);
    layout->addStretch(1);
}

void CDlgIndSelDpCBCV::ConnectControls()
{
    ConnectCascade();
    ConnectActuatorControls();
    // The clicked signal is not emitted by setChecked, so code that sets a box must update
    // m_iWithVRS or the window itself, as OnNewDocument does.
    connect(m_pCheckWithVRS, &QAbstractButton::clicked, this, [this] { OnBnClickedWithVRS(); });
    connect(m_pCheckInfoWnd, &QAbstractButton::clicked, this, [this] { UpdateInfoWindow(); });
    // Unlike clicked, textChanged also fires when the program sets the text; the handler has to
    // tell the two apart.
    connect(m_pEditDpStab, &QLineEdit::textChanged, this, [this] { OnEnChangeDpToStabilize(); });
    m_pEditDpStab->installEventFilter(this);
}

bool CDlgIndSelDpCBCV::OnInitDialog()
{
    CDlgIndSelCascadeBase::OnInitDialog();
    SetWndTextById(m_pCheckWithVRS, kDpcbcvIdsWithVRS);
    SetWndTextById(m_pCheckInfoWnd, kDpcbcvIdsInfoWnd);
    // A repeated initialisation keeps the existing window object. An empty maker, or one that
    // returns null, leaves the dialog without it.
    if (!m_pInfoDlg && DpcbcvInfoWindowFactory())
        m_pInfoDlg = DpcbcvInfoWindowFactory()(this);
    // Without the scheme window there is nothing to show.
    m_pCheckInfoWnd->setEnabled(m_pInfoDlg != nullptr);
    return m_pInfoDlg != nullptr;
}

CSelectedProductList* CDlgIndSelDpCBCV::GetSelectList() { return m_pSelectList.get(); }

CRViewSSelSS* CDlgIndSelDpCBCV::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    // Null also when the view at this index is of another class.
    return frame ? qobject_cast<CRViewSSelSS*>(frame->GetExistingRightView(kRightViewIndex)) : nullptr;
}

void CDlgIndSelDpCBCV::GetInputs(SSelectionInputs* inputs)
{
    // Inputs of another type are left untouched.
    auto* in = dynamic_cast<DpCBCVInputs*>(inputs);
    if (!in || !m_bInputsReady)
        return;
    // Lent to the view; the dialog remains the owner.
    in->pInfoWindow = m_pInfoDlg.get();
    WriteActuatorInputs(in);
    // Tick and value travel separately, so a ticked group without a usable Dp (value 0) stays
    // distinguishable from an unticked one. The value is the one last read into the member; the
    // edit is not read here.
    in->bDpToStabilizeChecked = IsDpToStabilizeChecked();
    in->dDpToStabilize = m_dDpToStabilize;
    in->bWithVRS = m_pCheckWithVRS->isChecked();
}

// ---- Readers --------------------------------------------------------------------------------

CDlgSelComboHelperDpCBCV* CDlgIndSelDpCBCV::GetComboHelper() const
{
    // The static cast holds because the constructor hands the base exactly this helper class.
    return static_cast<CDlgSelComboHelperDpCBCV*>(m_pHelper.get());
}

bool CDlgIndSelDpCBCV::IsDpToStabilizeChecked() const
{
    return m_pGroupDpStab->GetCheck() == CXGroupBox::BST_CHECKED;
}

bool CDlgIndSelDpCBCV::ReadDpToStabilize()
{
    return m_pDpStabFrame->Read();
}

void CDlgIndSelDpCBCV::SetDpToStabilize(double v)
{
    // Keeps the member at 0 or above: 1500 stays 1500, while -5 becomes 0. NaN also becomes 0,
    // since the comparison is false for it.
    m_dDpToStabilize = v > 0.0 ? v : 0.0;
    ShowDpToStabilize();
}

void CDlgIndSelDpCBCV::ShowDpToStabilize()
{
    m_pDpStabFrame->Show();
}

// ---- Fills ----------------------------------------------------------------------------------

void CDlgIndSelDpCBCV::FillActuatorCombo(CExtComboBox* combo, const CSortedList& list, const QString& ID,
                                         int allTextId)
{
    DpcbcvFillActuatorCombo(combo, list, ID, allTextId);
}

void CDlgIndSelDpCBCV::OnBnClickedSetOption()
{
    if (!TakeSetOptionClick())
        return;
    // Every criterion below the type returns to its first item; the actuator lists follow the
    // new set-only filter.
    RefillBelow(0);
}

void CDlgIndSelDpCBCV::OnBnClickedWithVRS()
{
    m_iWithVRS = m_pCheckWithVRS->isChecked() ? 1 : 0;
    // Results found under the other setting no longer apply, so they go and Select is disabled.
    ClearResults();
    EnableSelectButton(false);
    UpdateInfoWindow();
}

// ---- Dp to stabilise ------------------------------------------------------------------------

bool CDlgIndSelDpCBCV::OnCommand(int id)
{
    if (id == IDC_GROUPDPSTAB) {
        OnDpToStabilizeCheck();
        return true;
    }
    return CDlgIndSelBase::OnCommand(id);
}

// Also called directly by OnNewDocument and EditSSelDpCBCV after they set the tick, so that the
// edit follows the group's state.
void CDlgIndSelDpCBCV::OnDpToStabilizeCheck()
{
    ClearResults();
    m_pDpStabFrame->ApplyCheck(AppServices().LoadLocalizedString(kDpcbcvIdsUnknown));
    UpdateInfoWindow();
}

void CDlgIndSelDpCBCV::OnEnChangeDpToStabilize()
{
    // Text written by the program must not discard results. A typed text clears them at once, but
    // reaches m_dDpToStabilize only when the edit loses focus.
    if (!m_pDpStabFrame->IsUserEdit())
        return;
    ClearResults();
    UpdateInfoWindow();
}

bool CDlgIndSelDpCBCV::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_pEditDpStab && e->type() == QEvent::FocusOut)
        ReadDpToStabilize();
    // Passed on after the read, so the edit still gets its own focus handling.
    return CDlgIndSelBase::eventFilter(watched, e);
}

void CDlgIndSelDpCBCV::OnEditEnter(QWidget* input)
{
    if (input != m_pEditDpStab) {
        CDlgIndSelBase::OnEditEnter(input);
        return;
    }
    if (QPushButton* suggest = GetpButtonSuggest()) {
        // Moving the focus away and back makes the edit lose it once, which lets eventFilter read
        // the typed Dp before the posted Suggest command uses it.
        suggest->setFocus();
        m_pEditDpStab->setFocus();
        PostCommand(suggest);
    }
}

void CDlgIndSelDpCBCV::ShowValuesInNewUnits()
{
    m_pDpStabFrame->ShowInUnit(GetUnitDB());
}

// ---- Edits ----------------------------------------------------------------------------------

// ---- The information window -----------------------------------------------------------------

void CDlgIndSelDpCBCV::UpdateInfoWindow()
{
    // Handlers call this freely, even while the dialog is being filled; nothing happens until it
    // is visible, loaded and has a window object.
    if (!isVisible() || !m_bInputsReady || !m_pInfoDlg)
        return;
    if (!m_pCheckInfoWnd->isChecked()) {
        m_pInfoDlg->DestroyInfoWindow();
        return;
    }
    if (!m_pInfoDlg->HasWindow())
        m_pInfoDlg->CreateInfoWindow();
    m_pInfoDlg->Refresh();
}

void CDlgIndSelDpCBCV::OnInfoWindowClosed()
{
    if (m_pInfoDlg)
        m_pInfoDlg->DestroyInfoWindow();
    // Unticking by code emits no clicked signal, so UpdateInfoWindow does not run again from here.
    m_pCheckInfoWnd->setChecked(false);
}

void CDlgIndSelDpCBCV::OnDeactivateDialog()
{
    // The information window exists only while the dialog is shown.
    if (m_pInfoDlg)
        m_pInfoDlg->DestroyInfoWindow();
}

void CDlgIndSelDpCBCV::UpdateLeftPaneCaption()
{
    UpdateInfoWindow();
    CDlgIndSelBase::UpdateLeftPaneCaption();
}

void CDlgIndSelDpCBCV::ClearResults()
{
    // The base clears first, so that the refreshed window no longer shows the old suggestion.
    CDlgIndSelBase::ClearResults();
    UpdateInfoWindow();
}

// ---- Notifications and remembered settings --------------------------------------------------


qint64 CDlgIndSelDpCBCV::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnNewDocument(wParam, lParam);
    ResetInputEdits();
    if (!QORApp || !QORApp->IsDpCBCVUsed())
        return 0;
    ShowSetOption();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return -1;
    // Any stored value other than 1 counts as 0.
    m_iFlowOrPower = p->m_iDpCBCVRadioFlowPowerDT == 1 ? 1 : 0;
    SelectFlowOrPower(m_iFlowOrPower == 1);
    // The record's values are read before the fills, which may write the record again.
    const QString powerSupply = p->m_DpCBCVActPowerSupplyID, inputSignal = p->m_DpCBCVActInputSignalID;
    const int failSafe = p->m_iDpCBCVFailSafeFct;
    const bool dpStab = p->m_iDpCBCVDpToStabilizeChecked != 0;
    const bool withVRS = p->m_iDpCBCVWithVRSChecked != 0, infoWnd = p->m_iDpCBCVInfoWnd != 0;
    // The empty second entry is the control type's level: it is remembered as a number, passed
    // separately, and not as an ID.
    m_Cascade.Restore({p->m_DpCBCVCBTypeID, QString(), p->m_DpCBCVFamilyID, p->m_DpCBCVMaterialID,
                       p->m_DpCBCVConnectID, p->m_DpCBCVVersionID, p->m_DpCBCVPNID},
                      p->m_iDpCBCVCBCtrlType, kStoredIDLength);
    RestoreActuatorChain(powerSupply, inputSignal, failSafe);
    m_pGroupDpStab->SetCheck(dpStab ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    OnDpToStabilizeCheck();
    m_pCheckWithVRS->setChecked(withVRS);
    m_iWithVRS = withVRS ? 1 : 0;
    // A remembered tick is shown only if there is a window object to go with it.
    m_pCheckInfoWnd->setChecked(infoWnd && m_pInfoDlg);
    OnUnitChange(0, 0);
    return InputsLoaded(p);
}

void CDlgIndSelDpCBCV::SaveSelectionParameters()
{
    CDlgIndSelBase::SaveSelectionParameters();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return;
    p->m_iDpCBCVRadioFlowPowerDT = ReadFlowOrPowerRadio();
    // Six IDs for seven levels: the control type is missing here and is saved as a number below.
    QString* IDs[] = {&p->m_DpCBCVCBTypeID,  &p->m_DpCBCVFamilyID,  &p->m_DpCBCVMaterialID,
                      &p->m_DpCBCVConnectID, &p->m_DpCBCVVersionID, &p->m_DpCBCVPNID};
    m_Cascade.StoreIDs(IDs, kStoredIDLength);
    p->m_iDpCBCVCBCtrlType = GetSelCtrlType();
    StoreActuatorChoice({p->m_DpCBCVActPowerSupplyID, p->m_DpCBCVActInputSignalID, p->m_iDpCBCVFailSafeFct,
                         p->m_iDpCBCVPackageChecked},
                        kStoredIDLength);
    // Only the tick is saved here, not the Dp itself.
    p->m_iDpCBCVDpToStabilizeChecked = IsDpToStabilizeChecked() ? 1 : 0;
    p->m_iDpCBCVWithVRSChecked = m_pCheckWithVRS->isChecked() ? 1 : 0;
    // Without the scheme window the box says nothing of the user's wish: the remembered one stays.
    if (m_pInfoDlg)
        p->m_iDpCBCVInfoWnd = m_pCheckInfoWnd->isChecked() ? 1 : 0;
    if (CRViewSSelSS* view = GetLinkedRView())
        view->SaveColumnWidths(p);
}

