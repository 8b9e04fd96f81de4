/*
 * Carries the common part of the control valve batch dialogs: loading and saving the choices,
 * reacting to a new control type, suggesting a valve with its actuator per row, and making the
 * records. What differs between kinds comes from m_CtrlKind, with its stored fields, column runs
 * and record class, and from hooks such as SaveKindParameters, WriteKindRecord and
 * WriteKindInputs. Criteria and rows live in m_pBatchSelData, which CreateBatchSelData must have
 * made before a document is loaded. During Suggest the valves of a row are selected first and the
 * actuator is then chosen from that result.
 */
#include "batch/selection/dlgbatchselctrlbase.h"

#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "indsel/views/rviewsselctrl.h"
#include "project/batchselparameter.h"
#include "project/datastruct.h"
#include "project/sselctrl.h"
#include "selection/batchselect.h"
#include "ui/extcombobox.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The columns of the runs: the characteristic and the closing direction are the eighth and
// ninth after the body material, the actuator's eight end with its fail safe.
CDlgBatchSelBase::SValveActuatorColumns ValveActuatorColumns(const CDlgBatchSelCtrlBase::SCtrlKind& kind)
{
    // The run starts are column ids, so an offset of 7 from the first actuator column reaches the
    // eighth. A kind whose enum has another order or length in these runs would get the wrong
    // columns here.
    const CDlgBatchSelBase::SCvResultRuns& runs = kind.runs;
    return {runs.name,       runs.actName,    runs.actName + 7, runs.bodyMaterial + 8, runs.bodyMaterial + 9,
            kind.titles[0], kind.titles[1], kind.titles[2],   kind.titles[3],        kind.titles[4],
            kind.titles[5]};
}

} // namespace

CDlgBatchSelCtrlBase::CDlgBatchSelCtrlBase(int kind, int idd, const SCtrlKind& ctrlKind, QWidget* parent)
    : CDlgBatchSelBase(kind, idd, parent), m_CtrlKind(ctrlKind), m_Columns(ValveActuatorColumns(ctrlKind))
{
}

CDlgBatchSelCtrlBase::~CDlgBatchSelCtrlBase() = default;

void CDlgBatchSelCtrlBase::SetUpCtrlKind()
{
    SetUpKind(m_CtrlKind.layoutWindow, m_CtrlKind.layoutSheet, QStringLiteral("CTRLVALVE_TAB"));
}

void CDlgBatchSelCtrlBase::BuildRangeGroups(QVBoxLayout* layout,
                                            const std::function<QComboBox*(QWidget*, int, int)>& make)
{
    for (int range = 0; range < 2; ++range) {
        auto* box = new CXGroupBox(this, range == 0 ? IDC_GROUPBELOW65 : IDC_GROUPABOVE50);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(8, 20, 8, 8);
        // Two levels share a line of the group, and each line takes two grid rows. Level 0 goes to
        // row 0, column 0, level 1 to row 0, column 1, and level 5 to row 4, column 1, as 2 * (5 /
        // 2) is 4 in integer division.
        for (int level = 0; level < kLevels; ++level)
            AddLabelledCombo(make(box, range, level), grid, 2 * (level / 2), level % 2, kComboIds[range][level].label,
                             kComboIds[range][level].combo);
        layout->addWidget(box);
    }
}

bool CDlgBatchSelCtrlBase::OnInitDialog()
{
    if (!CDlgBatchSelBase::OnInitDialog())
        return false;
    // A heading whose label is not in this dialog is skipped, so a kind may leave one out.
    for (const SHeading& heading : Headings())
        if (QWidget* label = GetDlgItem(heading.labelId))
            SetWndTextById(label, heading.text);
    const int* texts = m_CtrlKind.actuatorTexts;
    InitActuatorGroup(texts[0], texts[1], texts[2], m_CtrlKind.frameCollects);
    InitButtonStates();
    return true;
}

bool CDlgBatchSelCtrlBase::CreateBatchSelData()
{
    m_pBatchSelData = std::make_unique<BatchSelData>();
    return m_pBatchSelData != nullptr;
}

void CDlgBatchSelCtrlBase::ActivateResultView()
{
    // Without a result view nothing happens at all, and Validate keeps its state instead of going
    // off with no view to show.
    if (!GetLinkedRView())
        return;
    if (!m_bEditMode && m_pButtonValidate)
        m_pButtonValidate->setEnabled(false);
    CDlgBatchSelBase::ActivateResultView();
}

int CDlgBatchSelCtrlBase::GetCtrlType() const
{
    const int type = CtrlTypeData();
    // Anything outside 0 to 2 becomes 0, so a -1 counts as the first type. Saved parameters and
    // records take the type from here and thus stay in that range.
    return type >= 0 && type <= 2 ? type : 0;
}

// ---- Remembered parameters ------------------------------------------------------------------

void CDlgBatchSelCtrlBase::SaveSelectionParameters()
{
    CDlgBatchSelBase::SaveSelectionParameters();
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters)
        return;
    // The fields are pointers to members, which lets one body serve several kinds, each with its
    // own fields in the shared record. OnNewDocument reads through the same pointers.
    const SStoredFields& stored = m_CtrlKind.stored;
    StoreFlowRadio(parameters->*stored.radioFlow);
    parameters->*stored.ctrlType = GetCtrlType();
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level)
            StoreID(parameters->*stored.criteria[range][level], SelectedCriterionID(range == 1, level));
    StoreID(parameters->*stored.powerSupply, SelectedComboID(m_pComboPowerSupply));
    StoreID(parameters->*stored.inputSignal, SelectedComboID(m_pComboInputSignal));
    parameters->*stored.failSafe = GetFailSafe();
    // The kind's own fields are saved through this hook; RestoreKindCriteria is its counterpart on
    // loading.
    SaveKindParameters(*parameters);
    SaveColumnLayout(parameters);
}

qint64 CDlgBatchSelCtrlBase::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgBatchSelBase::OnNewDocument(wParam, lParam);
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters || !m_pBatchSelData)
        return -1;
    const SStoredFields& stored = m_CtrlKind.stored;
    BatchSelCriteria& criteria = m_pBatchSelData->m_Criteria;
    criteria.CtrlType = parameters->*stored.ctrlType;
    for (int range = 0; range < 2; ++range)
        for (int level = 0; level < kLevels; ++level)
            CriteriaID(criteria, range == 1, level) = parameters->*stored.criteria[range][level];
    criteria.ActPowerSupplyID = parameters->*stored.powerSupply;
    criteria.ActInputSignalID = parameters->*stored.inputSignal;
    criteria.ActFailSafe = parameters->*stored.failSafe;
    // Runs when the common criteria are in place and before the actuator combos are filled, so a
    // kind can still adjust what those are filled from.
    RestoreKindCriteria(*parameters, criteria);
    FillPowerSupplyCombo(criteria.ActPowerSupplyID);
    FillInputSignalCombo(criteria.ActInputSignalID);
    FillFailSafeCombo(criteria.ActFailSafe);
    // Read back from the combo, so that the criteria hold the fail safe the dialog really shows
    // after filling.
    criteria.ActFailSafe = GetFailSafe();
    EnableCriteria(true);
    // Only a stored 1 means flow; any other value selects Power/DT.
    const bool flow = parameters->*stored.radioFlow == 1;
    m_pRadioFlow->setChecked(flow);
    m_pRadioPowerDT->setChecked(!flow);
    ResetOutput();
    m_bInputsReady = true;
    return 0;
}

// ---- The cascade ----------------------------------------------------------------------------

void CDlgBatchSelCtrlBase::OnCbnSelChangeCtrlType()
{
    if (!m_pBatchSelData)
        return;
    if (!ConfirmDeleteResults(false)) {
        // The criteria still hold the former type, because ApplyCtrlType has not run yet, so the
        // refused choice can be put back from there.
        RestoreCtrlType(m_pBatchSelData->m_Criteria.CtrlType);
        return;
    }
    OnCtrlTypeAccepted();
    ApplyCtrlType(!m_CtrlKind.ctrlTypeSuggests);
}

void CDlgBatchSelCtrlBase::ApplyCtrlType(bool noCascade)
{
    BatchSelData& data = *m_pBatchSelData;
    BatchSelCriteria& criteria = data.m_Criteria;
    criteria.CtrlType = GetCtrlType();
    // The flag covers the two ranges and is cleared before the power supply is handled. With
    // noCascade set, the power supply change at the end is therefore the one step that runs
    // without the flag.
    if (noCascade)
        data.m_bNoCascade = true;
    for (bool above50 : {kBelow65, kAbove50}) {
        // This is a reference into the criteria, so clear() drops the old type there before the
        // combo is refilled for the new control type.
        QString& type = CriteriaID(criteria, above50, LevelType);
        type.clear();
        RefillCriterion(above50, LevelType, type);
        OnCbnSelChange(above50, LevelType);
        // The user has already agreed to lose the results in OnCbnSelChangeCtrlType. The consent
        // is noted after each range, so it stands before the next range or the power supply is
        // changed.
        if (data.m_iResults == 1)
            data.m_bDeleteConfirmed = true;
    }
    if (noCascade)
        data.m_bNoCascade = false;
    // The old supply is dropped and its combo refilled under the new type; its change handler
    // comes last, when both ranges are up to date.
    criteria.ActPowerSupplyID.clear();
    FillPowerSupplyCombo(criteria.ActPowerSupplyID);
    OnCbnSelChangePowerSupply();
}

void CDlgBatchSelCtrlBase::EnableCriteria(bool enable)
{
    CDlgBatchSelBase::EnableCriteria(enable);
    for (const SHeading& heading : Headings()) {
        // A combo with one entry or none offers no choice.
        heading.combo->setEnabled(enable && heading.combo->count() > 1);
        if (QWidget* label = GetDlgItem(heading.labelId))
            label->setEnabled(enable);
    }
    EnableActuatorCriteria(enable);
}

// ---- Result columns and cells ---------------------------------------------------------------

void CDlgBatchSelCtrlBase::WriteResultCell(DlgOutputHelper::CMessageBase* message, const BatchSelRow& row,
                                           qint32 columnId)
{
    const SValveActuatorColumns& columns = m_Columns;
    const CDB_ControlValve* valve = ChosenValve(row);
    // A row without a chosen valve has to end here, since the valve is dereferenced in both
    // branches below.
    if (!IsResultCellWanted(message, valve, columnId, columns.first, columns.last, true))
        return;
    // The actuator columns lie behind the valve columns, so one comparison tells them apart.
    if (columnId >= columns.firstActuator)
        WriteActuatorColumn(message, row, *valve, columnId, columns.firstActuator);
    else
        WriteValveCell(message, row, *valve, columnId);
}

void CDlgBatchSelCtrlBase::GetOptionalColumns(CDlgBatchSelectionOutput::ColumnMenuList* list)
{
    ListValveActuatorColumns(list, m_Columns, [this](qint32 id) { return IsOptionalColumnOn(id); });
}

void CDlgBatchSelCtrlBase::GetProductSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat,
                                               CData** product, qint32* kind)
{
    CDlgBatchSelBase::GetProductSheetInfo(columnId, dataRow, quickRef, fullCat, product, kind);
    const SCvResultRuns& runs = m_CtrlKind.runs;
    // Two spans name a product: from the name to the temperature range it is the valve, from the
    // actuator's name to the last column the actuator.
    ValveActuatorSheetInfo(columnId, dataRow, quickRef, fullCat, product, kind, runs.name, runs.tempRange,
                           runs.actName, m_Columns.last);
}

// ---- Suggest --------------------------------------------------------------------------------

bool CDlgBatchSelCtrlBase::SuggestAllRows()
{
    const CWaterChar* fluid = GetProjectFluid();
    return SuggestRows(
        [&](BatchSelRow& row, std::shared_ptr<CBatchSelectBaseList>& list, CBatchCandidateCache& cache) {
            // Each row gets a list of its own, while the candidate cache is shared between the
            // rows of one Suggest.
            list = NewRowList(fluid, &cache);
            list->SetCandidateCache(&cache);
            const int result = SelectRowValves(*list, row);
            // Chosen before the row's cells are written.
            row.m_pActuator = BestActuatorFor(*list, result);
            return result;
        },
        true);
}

// ---- Records and the edit path --------------------------------------------------------------

CDS_SSel* CDlgBatchSelCtrlBase::CreateRowSelection(BatchSelRow& row)
{
    const CDB_ControlValve* valve = ChosenValve(row);
    IDPTR created;
    // Nothing is created without a valve. The class name comes from the kind and must name a
    // CDS_SSelCtrl or a class derived from it, or the cast below gives null.
    if (!valve || !m_pProjectDB || !m_pProjectDB->CreateObject(created, QString::fromLatin1(m_CtrlKind.recordClass)))
        return nullptr;
    auto* record = dynamic_cast<CDS_SSelCtrl*>(created.MP);
    if (!record)
        return nullptr;
    record->SetProductIDPtr(row.m_pSelected->GetIDPtr());
    WriteRowFlow(record, row);
    // Taken from the dialog at this moment, limited to 0 to 2, and not from the stored criteria.
    record->SetCtrlType(GetCtrlType());
    WriteKindRecord(record, row);
    WriteRowProductCriteria(record, valve, true);
    WriteRowActuator(record, row);
    WriteRowPipeAndInfos(record, row, valve->GetSizeKey());
    return record;
}

bool CDlgBatchSelCtrlBase::ApplyResultViewSelection()
{
    return ApplyChosenValveAndActuator(
        qobject_cast<CRViewSSelCtrl*>(GetLinkedRView()), [this](BatchSelRow& r) { return CreateRowSelection(r); },
        [this](const CSelectedBase* s) { return IsKindSuggestion(s); });
}

void CDlgBatchSelCtrlBase::GetInputs(SSelectionInputs* inputs)
{
    BatchSelRow* row = m_pBatchSelData ? m_pBatchSelData->m_pCurrentRow : nullptr;
    auto* ctrl = dynamic_cast<SCtrlViewInputs*>(inputs);
    // WriteKindInputs is called last, so it gets a valid row and inputs of the right class. When
    // it returns false the actuator inputs are left out too.
    if (!row || !ctrl || !WriteKindInputs(inputs, *row))
        return;
    WriteActuatorInputs(ctrl);
}
