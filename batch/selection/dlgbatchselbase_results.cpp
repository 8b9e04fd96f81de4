// What the kinds share about their result columns: how they are defined, how the column layout
// of the grid is kept in the project (and the flow choice beside it), and the cells every kind writes alike (the pipe of the
// product's size, the product's temperature range) with their warning colours.
#include "batch/selection/dlgbatchselbase.h"

#include "catalogue/actuator.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/thing.h"
#include "core/appservices.h"
#include "project/batchselparameter.h"
#include "project/datastruct.h"
#include "project/selectpipe.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/batchselect.h"

#include <QRadioButton>

#include <map>

using namespace DlgOutputHelper;

namespace {
// The group of the result columns, that of the "Output" title.
constexpr qint32 kResultGroup = 1;
constexpr quint32 kResultBorder = 0xC0C0C0;
} // namespace

// The base's columns must be defined first: a missing ColRef1 would be inserted as a default
// column by operator[] and become the pattern for all the results. An id already in the map is
// overwritten, which resets its shown state and user choice.
void CDlgBatchSelBase::AddResultColumns(std::span<const SResultColumn> columns, qint32 fixedId)
{
    if (!m_pBatchSelData)
        return;
    // Each as the base's reference column (header and fonts), in the "Output" group, copied but
    // neither edited nor pasted into.
    const BatchSelColumn reference = m_pBatchSelData->m_mapColumns[ColRef1];
    for (const SResultColumn& r : columns) {
        BatchSelColumn column = reference;
        column.m_iID = r.id;
        column.m_bFixed = r.id == fixedId;
        column.m_bInAll = true;
        column.m_bShown = false;
        column.m_iUserChoice = -1;
        column.m_bUnitUnderline = true;
        column.m_strHeader = AppServices().LoadLocalizedString(r.text);
        column.m_iPhysType = r.quantity;
        column.m_strUnit = r.unitText ? AppServices().LoadLocalizedString(r.unitText) : QString();
        column.m_HeaderDef.m_dWidth = r.width;
        column.m_HeaderDef.m_iGroupId = kResultGroup;
        column.m_DataDef = CColumnDef(r.kind, r.width, 0, kResultGroup, false, true, true, true, true, true, false,
                                      true, false);
        column.m_DataDef.m_bBottomBorder = true;
        column.m_DataDef.m_crBottomBorder = kResultBorder;
        column.m_DataDef.m_iPhysType = r.format[0];
        column.m_DataDef.m_iDigits = r.format[1];
        column.m_DataDef.m_iDecimals = r.format[2];
        m_pBatchSelData->m_mapColumns[r.id] = column;
    }
}

void CDlgBatchSelBase::StoreFlowRadio(int& field) const
{
    field = m_pRadioFlow && m_pRadioFlow->isChecked() ? 1 : 0;
}

void CDlgBatchSelBase::SetColumnLayoutRecord(quint16 window, quint16 sheet)
{
    // Window 0 is a valid key, as for the BCv kind with window 0 and sheet 0, so a negative
    // m_iLayoutWindow is what marks a dialog that keeps no layout; saving and restoring then do
    // nothing.
    m_iLayoutWindow = window;
    m_uLayoutSheet = sheet;
}

void CDlgBatchSelBase::SaveColumnLayout(CDS_BatchSelParameter* parameters)
{
    if (m_iLayoutWindow >= 0)
        SaveColumnLayoutIn(parameters, quint16(m_iLayoutWindow), m_uLayoutSheet);
}

void CDlgBatchSelBase::RestoreColumnLayout(CDS_BatchSelParameter* parameters)
{
    if (m_iLayoutWindow >= 0)
        RestoreColumnLayoutFrom(parameters, quint16(m_iLayoutWindow), m_uLayoutSheet);
}

// Both ends of the column range count. Only known = true checks that the column is defined; with
// false a column missing from the map still passes and the caller has to look it up, as
// WantedResultColumn does.
bool CDlgBatchSelBase::IsResultCellWanted(const DlgOutputHelper::CMessageBase* message, const CData* product,
                                          qint32 columnId, qint32 first, qint32 last, bool known) const
{
    if (!message || !product || !GetProjectFluid() || !m_pBatchSelData || columnId < first || columnId > last)
        return false;
    return !known || m_pBatchSelData->m_mapColumns.count(columnId) != 0;
}

const DlgOutputHelper::CColumnDef* CDlgBatchSelBase::WantedResultColumn(const DlgOutputHelper::CMessageBase* message,
                                                                        const CData* product, qint32 columnId,
                                                                        qint32 first, qint32 last) const
{
    if (!IsResultCellWanted(message, product, columnId, first, last, false))
        return nullptr;
    const auto column = m_pBatchSelData->m_mapColumns.find(columnId);
    return column == m_pBatchSelData->m_mapColumns.end() ? nullptr : &column->second.m_DataDef;
}

void CDlgBatchSelBase::ValveActuatorSheetInfo(qint32 columnId, qint32 dataRow, bool* quickRef, bool* fullCat,
                                              CData** product, qint32* kind, qint32 firstValve, qint32 lastValve,
                                              qint32 firstActuator, qint32 lastActuator) const
{
    // Both ranges include their ends: with valves in 11 to 29 and actuators in 30 to 37, column 29
    // asks for the chosen valve and column 30 for the row's actuator. Outside both the outputs
    // stay untouched, so the caller must give them starting values.
    if (columnId >= firstValve && columnId <= lastValve)
        ChosenProductSheetInfo(dataRow, quickRef, fullCat, product, kind);
    else if (columnId >= firstActuator && columnId <= lastActuator)
        RowActuatorSheetInfo(dataRow, quickRef, fullCat, product, kind);
}

// Works in two passes: the first sorts the shown columns by grid position to learn each one's left
// neighbour, the second writes a record for every column, hidden ones included.
void CDlgBatchSelBase::SaveColumnLayoutIn(CDS_BatchSelParameter* parameters, quint16 window, quint16 sheetId)
{
    if (!parameters || !m_pBatchSelData)
        return;
    auto* cw = parameters->GetCWWindow(window, true);
    auto* sheet = cw ? dynamic_cast<CDS_BatchSelParameter::CCWBatchSelSheet*>(cw->GetCWSheet(sheetId, true)) : nullptr;
    if (!sheet)
        return;
    // Shown columns in grid order, each remembering the shown one before it.
    std::map<int, qint32> byGridColumn;
    for (const auto& [id, column] : m_pBatchSelData->m_mapColumns) {
        int gridColumn = -1;
        if (column.m_bShown && m_pBatchSelData->GetColumnIndex(id, &gridColumn, m_eSelectionKind))
            byGridColumn[gridColumn] = id;
    }
    std::map<qint32, qint32> previous;
    qint32 before = -1;
    // With ids 1, 11 and 30 in grid columns 0, 4 and 2 the map runs 1, 30, 11: 1 gets -1, 30 gets
    // 1 and 11 gets 30.
    for (const auto& [gridColumn, id] : byGridColumn) {
        previous[id] = before;
        before = id;
    }
    std::map<quint16, CDS_BatchSelParameter::SColumn> stored;
    for (const auto& [id, column] : m_pBatchSelData->m_mapColumns) {
        CDS_BatchSelParameter::SColumn one;
        one.bShown = column.m_bShown;
        if (column.m_bShown) {
            int pixels = -1;
            m_pBatchSelData->GetColumnWidthInPixels(id, &pixels, m_eSelectionKind);
            one.iWidth = pixels;
            one.iPrevColumn = previous.count(id) ? previous[id] : -1;
        }
        stored[quint16(id)] = one;
    }
    // The whole map is replaced, so ids no longer among the grid's columns drop out of the record.
    if (sheet->GetColumns() != stored)
        sheet->GetColumns() = stored;
}

// Only adds to what the grid shows: a column stored as hidden is not hidden here if it is already
// visible. The columns come back in ascending id, the order of the stored map.
void CDlgBatchSelBase::RestoreColumnLayoutFrom(CDS_BatchSelParameter* parameters, quint16 window, quint16 sheetId)
{
    if (!parameters || !m_pBatchSelData)
        return;
    auto* cw = parameters->GetCWWindow(window, true);
    auto* sheet = cw ? dynamic_cast<CDS_BatchSelParameter::CCWBatchSelSheet*>(cw->GetCWSheet(sheetId, false)) : nullptr;
    if (!sheet)
        return;
    // Every path from here reaches ResumeRedraw, which takes this value back; ShowColumn may pause
    // and resume within, as ShowColumnFilled does.
    const bool paused = PauseRedraw();
    for (const auto& [id, stored] : sheet->GetColumns()) {
        const auto it = m_pBatchSelData->m_mapColumns.find(id);
        if (it == m_pBatchSelData->m_mapColumns.end())
            continue;
        BatchSelColumn& column = it->second;
        column.m_HeaderDef.m_iWidthPixels = stored.iWidth;
        column.m_DataDef.m_iWidthPixels = stored.iWidth;
        // A column currently barred from "Add all", such as "Dp 100%" with the Dp box set, takes
        // its stored width but stays hidden.
        if (!column.m_bInAll || !stored.bShown)
            continue;
        if (column.m_bShown) {
            m_pBatchSelData->SetColumnWidthInPixels(id, stored.iWidth, m_eSelectionKind);
        } else if (ShowColumn(id)) {
            // A column shown afresh is as wide as its column units say: the stored width goes on it.
            if (stored.iWidth >= 0)
                m_pBatchSelData->SetColumnWidthInPixels(id, stored.iWidth, m_eSelectionKind);
            // Counts as the user's own choice from now on; SwitchDpColumns brings back just those
            // Dp columns that carry a 1 here.
            if (id >= ColFirstResult)
                column.m_iUserChoice = 1;
        }
    }
    ResumeRedraw(paused);
}

void CDlgBatchSelBase::MarkResultCell(CCellBase* cell, quint32 colour)
{
    if (!cell)
        return;
    cell->m_bTextColor = true;
    cell->m_crTextColor = colour;
}

// The text is written in any case; only its colour depends on the fluid. With limits of 5 and 120,
// a fluid at 120 stays plain and one at 121 is marked, in the error colour rather than the pipe
// cells' warning colour.
void CDlgBatchSelBase::WriteTempRangeCell(CMessageBase* message, qint32 columnId, const CDB_KelProduct& product,
                                          const CWaterChar& fluid)
{
    CCellBase* cell =
        message->SetText(columnId, PassProductText(product, columnId, [&] { return product.GetTempRange(false); }), true);
    // A temperature equal to a limit is inside.
    if (fluid.GetTemp() < product.GetTmin() || fluid.GetTemp() > product.GetTmax())
        MarkResultCell(cell, kResultErrorColour);
}

void CDlgBatchSelBase::WritePipeCell(CMessageBase* message, const BatchSelRow& row, const CDB_KelProduct& product,
                                     qint32 columnId, const SPipeColumns& ids)
{
    CSelectPipe pipe;
    // The qualified name calls the CSelectPipeList version even if a derived list overrides or
    // hides GetPipe. The size key comes from the product passed in, so the pipe follows that
    // product's size.
    if (row.m_pSelectList)
        row.m_pSelectList->CSelectPipeList::GetPipe(product.GetSizeKey(), pipe);
    const CDB_Pipe* p = pipe.GetpPipe();
    if (!p || !m_pBatchSelData)
        return;
    if (columnId == ids.name) {
        message->SetText(columnId, p->GetName(), true);
        return;
    }
    if (columnId != ids.linDp && columnId != ids.velocity)
        return;
    const CColumnDef& def = m_pBatchSelData->m_mapColumns[columnId].m_DataDef;
    using F = CDS_TechnicalParameter;
    const bool linear = columnId == ids.linDp;
    const double value = linear ? pipe.LinDp : pipe.U;
    CCellBase* cell = message->SetNumber(columnId, value, def.m_iPhysType, def.m_iDigits, def.m_iDecimals, true);
    // Without the technical parameters the value is written uncoloured.
    const F* tech = CKelDatastruct::GetpTechParams(m_pProjectDB);
    // The unrounded value is compared, and a value equal to a limit stays plain: with velocity
    // limits of 0.3 and 1.2, 1.2 is not marked while 0.29 and 1.21 are, even if the cell shows
    // fewer decimals.
    if (tech
        && (value > tech->GetValue(linear ? F::ePipeMaxDp : F::ePipeMaxVel)
            || value < tech->GetValue(linear ? F::ePipeMinDp : F::ePipeMinVel)))
        MarkResultCell(cell, kResultWarningColour);
}

// One message object serves all rows in turn, hence the Clear before each. The answer is true even
// with no rows, and false without grid data or a message. The writer must not add or remove rows
// while m_mapRows is being walked.
bool CDlgBatchSelBase::WriteColumnOfEveryRow(qint32 columnId, const RowCellWriter& write)
{
    CDlgBatchSelectionOutput::CBSMessage* message = m_pBatchSelData ? m_pBatchSelData->GetMessage() : nullptr;
    if (!message)
        return false;
    const CRowsPass pass(*this);
    for (const auto& [dataRow, row] : m_pBatchSelData->m_mapRows) {
        message->Clear();
        write(message, row, columnId);
        message->SendToRow(dataRow, false, m_eSelectionKind);
    }
    message->Clear();
    return true;
}

namespace {
// A product's or actuator's documentation answers for the product sheet; nothing without one.
template <class TShown>
void AnswerSheetInfo(TShown* shown, qint32 shownKind, bool* quickRef, bool* fullCat, CData** product,
                     qint32* kind)
{
    // The outputs stay as they are, so the caller's starting values are the answer for no product.
    if (!shown)
        return;
    if (quickRef)
        *quickRef = shown->IsQrsAvailable();
    if (fullCat)
        *fullCat = shown->HasDocumentation();
    if (product)
        *product = shown;
    if (kind)
        *kind = shownKind;
}
} // namespace

// A missing row, a row without a selection and a selected item that is not a CDB_Product all end
// in a null pointer, for which nothing is written. Kind 0 marks the chosen product, 1 the
// actuator.
void CDlgBatchSelBase::ChosenProductSheetInfo(qint32 dataRow, bool* quickRef, bool* fullCat, CData** product,
                                              qint32* kind) const
{
    if (!m_pBatchSelData)
        return;
    const auto it = m_pBatchSelData->m_mapRows.find(dataRow);
    auto* chosen = it != m_pBatchSelData->m_mapRows.end() && it->second.m_pSelected
                       ? dynamic_cast<CDB_Product*>(it->second.m_pSelected->GetIDPtr().MP)
                       : nullptr;
    AnswerSheetInfo(chosen, 0, quickRef, fullCat, product, kind);
}

void CDlgBatchSelBase::RowActuatorSheetInfo(qint32 dataRow, bool* quickRef, bool* fullCat, CData** product,
                                            qint32* kind) const
{
    if (!m_pBatchSelData)
        return;
    const auto it = m_pBatchSelData->m_mapRows.find(dataRow);
    AnswerSheetInfo(it != m_pBatchSelData->m_mapRows.end() ? it->second.m_pActuator : nullptr, 1, quickRef, fullCat,
                    product, kind);
}

// True means shown and, where a fill was due, filled: if WriteColumnOfEveryRow fails, the answer
// is false although the column is in the grid.
bool CDlgBatchSelBase::ShowColumnFilled(qint32 columnId, qint32 firstFilled)
{
    const bool paused = PauseRedraw();
    // Needs the class name: a plain ShowColumn would reach the kind's override, which itself calls
    // this method, and the calls would never end.
    bool shown = CDlgBatchSelBase::ShowColumn(columnId);
    // A column added after Suggest is filled for every row at once.
    if (shown && columnId >= firstFilled && m_pBatchSelData->m_iResults == 1)
        shown = WriteColumnOfEveryRow(columnId, [this](auto* message, const BatchSelRow& row, qint32 id) {
            WriteResultCell(message, row, id);
        });
    ResumeRedraw(paused);
    return shown;
}
