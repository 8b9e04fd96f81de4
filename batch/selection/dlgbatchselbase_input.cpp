// The check of a batch grid's input cells: invalid numbers red, the input state and the
// controls that follow it.
#include "batch/selection/dlgbatchselbase.h"

#include "core/hydraulics.h"
#include "core/numformat.h"
#include "project/waterchar.h"

#include <QPushButton>

#include <vector>

using namespace DlgOutputHelper;

namespace {

// COLORREF values (0x00BBGGRR): a checked cell white, an invalid one red.
constexpr quint32 kInputCellWhite = 0xFFFFFF;
constexpr quint32 kInputCellRed = 0x0000FF;

} // namespace

bool CDlgBatchSelBase::IsInputColumn(qint32 columnId) const
{
    if (!m_pBatchSelData || columnId < ColMargin || columnId > ColKvs)
        return false;
    const auto it = m_pBatchSelData->m_mapColumns.find(columnId);
    if (it == m_pBatchSelData->m_mapColumns.end())
        return false;
    const BatchSelColumn& column = it->second;
    return column.m_bShown && column.m_DataDef.m_bEditable && column.m_DataDef.m_eType == CK_NUMBER;
}

void CDlgBatchSelBase::SetNoInputControls()
{
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    data.EnableEditing(true, k);
    data.EnableColumnMenus(true, k);
    data.EnableButton(CDlgBatchSelectionOutput::BN_CLEARALL, false, k);
    data.EnableButton(CDlgBatchSelectionOutput::BN_CLEARRESULTS, false, k);
    for (QPushButton* button : {GetSuggestButton(), GetValidateButton(), m_pButtonCancel})
        if (button)
            button->setEnabled(false);
    if (m_pButtonCancel)
        m_pButtonCancel->setVisible(false);
    EnableFlowPowerGroup(true);
}

void CDlgBatchSelBase::CheckAllInputs()
{
    if (!m_pBatchSelData || m_pBatchSelData->m_iInputState == 1)
        return;
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    const bool paused = PauseRedraw();
    CDlgOutputSpreadContainer::RowCells cells;
    int dataRow = 0;
    // A row keeps its input and references; its result cells are written, never read back.
    constexpr qint32 kLastInput = ColFirstResult - 1;
    if (!data.GetFirstRow(&cells, &dataRow, k, kLastInput)) {
        ResumeRedraw(paused);
        return;
    }
    std::vector<qint32> inputs;
    for (qint32 id = ColMargin; id <= ColKvs; ++id)
        if (IsInputColumn(id) && cells.count(id))
            inputs.push_back(id);
    if (inputs.empty()) {
        data.m_iInputState = 3;
        SetNoInputControls();
        ResumeRedraw(paused);
        data.EnableButton(CDlgBatchSelectionOutput::BN_CLEARALL, !data.m_mapRows.empty(), k);
        return;
    }
    int selectedRow = -1;
    data.GetSelectedDataRow(&selectedRow, k);
    data.SaveSelections(2, k);
    data.ClearSelections(3, k);
    int rowCount = 0;
    data.GetRowCount(&rowCount, k);
    // Columns 4 to 9 that are shown; the others hold no cells to colour.
    for (qint32 id : inputs)
        data.SetRangeBackColor(id, id, 1, rowCount, kInputCellWhite, false, k);
    bool failed = false, someValue = false;
    for (bool more = true; more && dataRow <= rowCount; more = data.GetNextRow(&cells, &dataRow, k, kLastInput)) {
        for (qint32 id : inputs) {
            double value = 0.0;
            const auto cell = cells.find(id);
            const int parsed = cell != cells.end() && cell->second ? cell->second->GetValue(&value) : PARSE_EMPTY;
            if (parsed == PARSE_INVALID) {
                data.SetRangeBackColor(id, id, dataRow, dataRow, kInputCellRed, true, k);
                failed = true;
            } else if (parsed == PARSE_VALID) {
                someValue = true;
            }
        }
        BatchSelRow& row = data.m_mapRows[dataRow] = BatchSelRow();
        row.m_iRow = dataRow;
        for (auto& [id, cell] : cells)
            row.m_mapCells[id] = std::shared_ptr<CCellBase>(std::move(cell));
        cells.clear();
    }
    if (failed || someValue) {
        data.m_iInputState = failed ? 2 : 1;
        if (QPushButton* suggest = GetSuggestButton())
            suggest->setEnabled(!failed);
        EnableFlowPowerGroup(false);
    } else {
        data.m_iInputState = 3;
        SetNoInputControls();
    }
    if (selectedRow > 0)
        data.SelectDataRow(selectedRow, false, k);
    data.RestoreSelections(k);
    ResumeRedraw(paused);
    data.EnableButton(CDlgBatchSelectionOutput::BN_CLEARALL, !data.m_mapRows.empty(), k);
}

void CDlgBatchSelBase::CheckInputCell(const CCellBase* cell, int dataRow)
{
    if (!m_pBatchSelData || !cell)
        return;
    BatchSelData& data = *m_pBatchSelData;
    const int k = m_eSelectionKind;
    const bool paused = PauseRedraw();
    const qint32 id = cell->m_iColumnId;
    if (IsInputColumn(id)) {
        double value = 0.0;
        const bool invalid = cell->GetValue(&value) == PARSE_INVALID;
        data.SetRangeBackColor(id, id, dataRow, dataRow, invalid ? kInputCellRed : kInputCellWhite, invalid, k);
    }
    // The whole grid is checked again: a corrected cell may have been the last invalid one, and an
    // emptied cell the last value.
    data.m_iInputState = 0;
    CheckAllInputs();
    ResumeRedraw(paused);
}

CDlgBatchSelBase::CRowsPass::CRowsPass(CDlgBatchSelBase& dialog)
    : m_Dialog(dialog), m_bOuter(!dialog.m_bRowsPass), m_TechParams(dialog.m_pProjectDB)
{
    if (!m_bOuter)
        return;
    dialog.m_pPassFluid = dialog.GetProjectFluid();
    dialog.m_bRowsPass = true;
}

CDlgBatchSelBase::CRowsPass::~CRowsPass()
{
    if (!m_bOuter)
        return;
    m_Dialog.m_bRowsPass = false;
    m_Dialog.m_pPassFluid = nullptr;
    m_Dialog.m_mapPassTexts.clear();
}

QString CDlgBatchSelBase::PassProductText(const CData& product, qint32 columnId, const std::function<QString()>& make)
{
    if (!m_bRowsPass)
        return make();
    auto [it, fresh] = m_mapPassTexts.try_emplace({&product, columnId});
    if (fresh)
        it->second = make();
    return it->second;
}

const CWaterChar* CDlgBatchSelBase::GetProjectFluid() const
{
    if (m_bRowsPass)
        return m_pPassFluid;
    auto* wc = m_pProjectDB ? dynamic_cast<CDS_WaterCharacteristic*>(m_pProjectDB->Get(QStringLiteral("PARAM_WC")).MP)
                            : nullptr;
    return wc ? wc->GetpWC() : nullptr;
}

void CDlgBatchSelBase::ReadRowInputs(BatchSelRow* row) const
{
    if (!row)
        return;
    row->m_dFlow = row->m_dPower = row->m_dDT = row->m_dDp = row->m_dDpBranch = row->m_dKvs = 0.0;
    const std::pair<qint32, double BatchSelRow::*> targets[] = {
        {ColFlow, &BatchSelRow::m_dFlow}, {ColPower, &BatchSelRow::m_dPower}, {ColDT, &BatchSelRow::m_dDT},
        {ColDp, &BatchSelRow::m_dDp},     {ColDpBranch, &BatchSelRow::m_dDpBranch}, {ColKvs, &BatchSelRow::m_dKvs},
    };
    for (auto [id, field] : targets) {
        const auto cell = row->m_mapCells.find(id);
        double si = 0.0;
        // The number cell converts from the unit of its column to SI.
        if (IsInputColumn(id) && cell != row->m_mapCells.end() && cell->second
            && cell->second->GetValue(&si) == PARSE_VALID)
            row->*field = si;
    }
    const CWaterChar* fluid = GetProjectFluid();
    if (!m_pBatchSelData->m_bFlowMode && fluid && row->m_dPower > 0.0 && row->m_dDT > 0.0)
        row->m_dFlow = CalcQFromPower(row->m_dPower, row->m_dDT, fluid->GetDens(), fluid->GetSpecifHeat());
}
