/*
 * Keeps a control-valve dialog's combos, its selection record and the remembered settings in step.
 * A combo change is handled by its level in OnCriteriaChanged, which refills what lies below and
 * then calls OnCriteriaSettled once. OnNewDocument loads the remembered inputs and
 * SaveSelectionParameters stores them, both through the references StoredCriteria gives into the
 * settings record; a stored selection travels through WriteRecordCriteria and
 * RestoreRecordCriteria instead. The SCatalogueKind passed to the constructor decides the texts,
 * whether the type combo is shown and how typing affects old results.
 */
#include "indsel/dialogs/dlgindselcataloguecv.h"

#include "core/appservices.h"
#include "indsel/views/rviewssel.h"
#include "project/indselparameter.h"
#include "project/sselctrl.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"
#include "ui/xgroupbox.h"

namespace {
// PARAM_INDSEL keeps IDs of at most this length.
constexpr int kCatalogueStoredIDLength = 23;
} // namespace

CDlgIndSelCatalogueCvBase::CDlgIndSelCatalogueCvBase(int selectionKind, int dialogId, const SCatalogueKind& kind,
                                                     QWidget* parent)
    : CDlgIndSelCtrlBase(selectionKind, dialogId, parent), m_Kind(kind)
{
    // For kinds that do not accept compatible types from the start, the flag can be on for a while
    // only: OnCriteriaChanged takes it back at the next change of control type or of a level
    // above.
    m_bAcceptCompatibleCtrlTypes = kind.acceptCompatibleAlways;
}

CDlgIndSelCatalogueCvBase::~CDlgIndSelCatalogueCvBase() = default;

QString CDlgIndSelCatalogueCvBase::GetDlgCaption() const
{
    return AppServices().LoadLocalizedString(m_Kind.captionText);
}

bool CDlgIndSelCatalogueCvBase::OnInitDialog()
{
    CDlgIndSelBase::OnInitDialog();
    SetKindTexts();
    SetButtonTexts(m_Kind.setOptionText, m_Kind.suggestText, m_Kind.selectText, m_Kind.cancelText);
    SetFrameIcons(KindDpFrame(), m_Kind.dpIcon);
    CreateComboTips({m_pCombo2w3w, m_pComboType, m_pComboCtrlType});
    return true;
}

int CDlgIndSelCatalogueCvBase::GetSelCtrlType() const
{
    bool ok = false;
    // The item's data counts, not its index. An empty combo has no data, so toInt fails and the
    // answer is 0; data of 3 also gives 0, while 2 is returned as it is.
    const int v = m_pComboCtrlType->currentData().toInt(&ok);
    return ok && v >= 0 && v <= 2 ? v : 0;
}

// ---- The cascade ----------------------------------------------------------------------------

void CDlgIndSelCatalogueCvBase::ConnectCatalogueCriteria()
{
    using Base = CDlgIndSelCatalogueCvBase;
    ConnectCriteria<Base>(this, {{m_pCombo2w3w, &Base::OnCbnSelChange2w3w},
                                 {m_pComboCtrlType, &Base::OnCbnSelChangeCtrlType},
                                 {m_pComboFamily, &Base::OnCbnSelChangeFamily},
                                 {m_pComboMaterial, &Base::OnCbnSelChangeBodyMaterial},
                                 {m_pComboConnect, &Base::OnCbnSelChangeConnect},
                                 {m_pComboVersion, &Base::OnCbnSelChangeVersion},
                                 {m_pComboPN, &Base::OnCbnSelChangePN}});
    // With the type hidden, its combo gets no handler here; its item then follows from
    // FillTypeCombo.
    if (m_Kind.typeShown)
        ConnectCriteria<Base>(this, {{m_pComboType, &Base::OnCbnSelChangeType}});
}

// The tests build on one another from top to bottom: eLevelMaterial skips the first four blocks
// and refills connection, version and PN, whereas eLevel2w3w runs them all. Keep the order, so
// that each fill finds the choices above it already renewed.
void CDlgIndSelCatalogueCvBase::OnCriteriaChanged(int level)
{
    if (level == eLevel2w3w) {
        UpdateTip(m_pCombo2w3w);
        FillTypeCombo(QString());
    }
    if (level <= eLevelType) {
        if (m_Kind.typeShown)
            UpdateTip(m_pComboType);
        FillComboCtrlType(eCvProportional);
    }
    if (level <= eLevelCtrlType) {
        UpdateTip(m_pComboCtrlType);
        // A widening to compatible control types was for the control type it was offered for.
        if (!m_Kind.acceptCompatibleAlways)
            m_bAcceptCompatibleCtrlTypes = false;
        FillFamilyCombo(QString());
    }
    if (level <= eLevelFamily)
        FillBodyMaterialCombo(QString());
    if (level <= eLevelMaterial)
        FillConnectCombo(QString());
    if (level <= eLevelConnect)
        FillVersionCombo(QString());
    if (level <= eLevelVersion)
        FillPNCombo(QString());
    OnCriteriaSettled();
}

// ---- Records ------------------------------------------------------------------------------

void CDlgIndSelCatalogueCvBase::WriteRecordCriteria(CDS_SSelCtrl* record) const
{
    record->Set2w3w(Get2w3w());
    record->SetTypeIDPtr(m_pComboType->GetCBCurSelIDPtr());
    record->SetCtrlType(GetSelCtrlType());
    record->SetFamilyIDPtr(m_pComboFamily->GetCBCurSelIDPtr());
    record->SetMaterialIDPtr(m_pComboMaterial->GetCBCurSelIDPtr());
    record->SetConnectIDPtr(m_pComboConnect->GetCBCurSelIDPtr());
    record->SetVersionIDPtr(m_pComboVersion->GetCBCurSelIDPtr());
    record->SetPNIDPtr(m_pComboPN->GetCBCurSelIDPtr());
    WriteActuatorChoice(record);
}

void CDlgIndSelCatalogueCvBase::RestoreRecordCriteria(const CDS_SSelCtrl& record)
{
    // Criteria first and the actuator values after them, the order OnNewDocument keeps as well.
    RestoreCriteria(record.Get2w3w(), record.GetTypeIDPtr().ID, record.GetCtrlType(), record.GetFamilyIDPtr().ID,
                    record.GetMaterialIDPtr().ID, record.GetConnectIDPtr().ID, record.GetVersionIDPtr().ID,
                    record.GetPNIDPtr().ID);
    FillPowerSupplyCombo(record.GetActrPowerSupplyIDPtr().ID);
    FillInputSignalCombo(record.GetActrInputSignalIDPtr().ID);
    FillFailSafeCombo(record.GetFailSafe());
}

// ---- Edits ----------------------------------------------------------------------------------

bool CDlgIndSelCatalogueCvBase::OnCommand(int id)
{
    if (id == m_Kind.dpGroupId) {
        OnKindDpCheck();
        return true;
    }
    return CDlgIndSelBase::OnCommand(id);
}

void CDlgIndSelCatalogueCvBase::OnEnChangeFlow()
{
    // Kinds with flowNeedsVisible ignore changes to the flow made while the dialog is hidden.
    if ((!m_Kind.flowNeedsVisible || isVisible()) && IsUserFlowEdit()) {
        CDlgIndSelBase::OnEnChangeFlow();
        ClearAfterTyping();
    }
}

void CDlgIndSelCatalogueCvBase::OnEnChangeDp()
{
    // A value rewritten during a refresh is no new input, and neither is one written while the
    // edit lacks the focus; both must leave the results in place.
    if (m_bRefreshing)
        return;
    if (CExtEdit* dp = GetpEditDp(); dp && dp->hasFocus())
        ClearAfterTyping();
}

void CDlgIndSelCatalogueCvBase::ClearAfterTyping()
{
    // Kinds with editKeepsSelect return without disabling Select here; for the others the button
    // goes off with the view, since the suggestion it would store no longer matches the inputs.
    if (m_Kind.editKeepsSelect) {
        ClearResults();
        return;
    }
    ClearResultView();
    EnableSelectButton(false);
}

// ---- Remembered settings --------------------------------------------------------------------

qint64 CDlgIndSelCatalogueCvBase::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnNewDocument(wParam, lParam);
    ResetInputEdits();
    if (!PrepareNewDocument())
        return 0;
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return -1;
    // The record's values are read before the fills, which may write the record again.
    const SStoredCriteria stored = StoredCriteria(*p);
    SelectFlowOrPower(stored.flowOrPower == 1);
    RestoreKindInputs(*p);
    // Copied by value because SStoredCriteria refers into the record: the fills of RestoreCriteria
    // may write there, and RestoreActuatorChain would then get changed values.
    const QString powerSupply = stored.actuator.powerSupply, inputSignal = stored.actuator.inputSignal;
    const int failSafe = stored.actuator.failSafe;
    RestoreCriteria(stored.func, stored.typeID, stored.ctrlType, stored.familyID, stored.materialID,
                    stored.connectID, stored.versionID, stored.PNID);
    RestoreActuatorChain(powerSupply, inputSignal, failSafe);
    // The unit refresh empties the view and disables Select.
    OnUnitChange(0, 0);
    return InputsLoaded(p);
}

void CDlgIndSelCatalogueCvBase::SaveSelectionParameters()
{
    CDlgIndSelBase::SaveSelectionParameters();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return;
    // The object is const but its members refer to the record's fields, so each assignment below
    // writes the record itself.
    const SStoredCriteria to = StoredCriteria(*p);
    to.flowOrPower = ReadFlowOrPowerRadio();
    to.func = Get2w3w();
    to.ctrlType = GetSelCtrlType();
    // A hidden type follows the criteria; a new document starts on the first.
    to.typeID = m_Kind.typeShown ? TypeID().left(kCatalogueStoredIDLength) : QString();
    // An ID of 30 characters is stored as its first 23, so what comes back on a new document may
    // be just the beginning of an item's ID.
    to.familyID = FamilyID().left(kCatalogueStoredIDLength);
    to.materialID = MaterialID().left(kCatalogueStoredIDLength);
    to.connectID = ConnectID().left(kCatalogueStoredIDLength);
    to.versionID = VersionID().left(kCatalogueStoredIDLength);
    to.PNID = PNID().left(kCatalogueStoredIDLength);
    StoreActuatorChoice(to.actuator, kCatalogueStoredIDLength);
    StoreKindInputs(*p);
    if (CRViewSSelSS* view = GetLinkedRView())
        view->SaveColumnWidths(p);
}
