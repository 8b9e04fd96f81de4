#include "batch/output/dlgoutputinterface.h"

bool CDlgOutput::CBaseInterface::Reset(int index)
{
    return Init() && m_pDlgOutput->Reset(index);
}

bool CDlgOutput::CBaseInterface::ClearData(bool all, int index)
{
    return Init() && m_pDlgOutput->ClearData(all, index);
}

bool CDlgOutput::CBaseInterface::BlockOutput(int index)
{
    return Init() && m_pDlgOutput->BlockOutput(index);
}

bool CDlgOutput::CBaseInterface::ReleaseOutput(int index)
{
    return Init() && m_pDlgOutput->ReleaseOutput(index);
}

bool CDlgOutput::CBaseInterface::DisableRedraw(int index)
{
    return Init() && m_pDlgOutput->DisableRedraw(index);
}

bool CDlgOutput::CBaseInterface::EnableRedraw(int index)
{
    return Init() && m_pDlgOutput->EnableRedraw(index);
}

bool CDlgOutput::CBaseInterface::IsRedrawDisabled(int index)
{
    return Init() && m_pDlgOutput->IsRedrawDisabled(index);
}

bool CDlgOutput::CBaseInterface::EnableCellEdit(bool allow, int index)
{
    return Init() && m_pDlgOutput->EnableCellEdit(allow, index);
}

bool CDlgOutput::CBaseInterface::IsCellEditEnabled(int index)
{
    return Init() && m_pDlgOutput->IsCellEditEnabled(index);
}

bool CDlgOutput::CBaseInterface::IsCellEditable(qint32 columnId, int dataRow, bool* editable, int index)
{
    return Init() && m_pDlgOutput->IsCellEditable(columnId, dataRow, editable, index);
}

bool CDlgOutput::CBaseInterface::StartCellEdit(int index)
{
    return Init() && m_pDlgOutput->StartCellEdit(index);
}

bool CDlgOutput::CBaseInterface::ScrollToTop(int index)
{
    return Init() && m_pDlgOutput->ScrollToTop(index);
}

bool CDlgOutput::CBaseInterface::SetStretchColumns(bool stretch, int index)
{
    return Init() && m_pDlgOutput->SetStretchColumns(stretch, index);
}

bool CDlgOutput::CBaseInterface::SetEmptyRowAtEnd(bool keep, int index)
{
    return Init() && m_pDlgOutput->SetEmptyRowAtEnd(keep, index);
}

bool CDlgOutput::CBaseInterface::SetSelectionColor(quint32 colour, int index)
{
    return Init() && m_pDlgOutput->SetSelectionColor(colour, index);
}

bool CDlgOutput::CBaseInterface::EnableBlockSelection(bool on, qint16 outlineStyle, quint32 outlineColour, int index)
{
    return Init() && m_pDlgOutput->EnableBlockSelection(on, outlineStyle, outlineColour, index);
}

bool CDlgOutput::CBaseInterface::HasSelection(int index)
{
    return Init() && m_pDlgOutput->HasSelection(index);
}

bool CDlgOutput::CBaseInterface::GetSelection(qint32* columnId1, int* dataRow1, qint32* columnId2, int* dataRow2, int index)
{
    return Init() && m_pDlgOutput->GetSelection(columnId1, dataRow1, columnId2, dataRow2, index);
}

bool CDlgOutput::CBaseInterface::SetSelection(qint32 columnId1, int dataRow1, qint32 columnId2, int dataRow2, int index)
{
    return Init() && m_pDlgOutput->SetSelection(columnId1, dataRow1, columnId2, dataRow2, index);
}

bool CDlgOutput::CBaseInterface::CollapseSelectionToAnchor(int index)
{
    return Init() && m_pDlgOutput->CollapseSelectionToAnchor(index);
}

bool CDlgOutput::CBaseInterface::ClearSelection(int index)
{
    return Init() && m_pDlgOutput->ClearSelection(index);
}

bool CDlgOutput::CBaseInterface::EnableRowSelection(bool on, qint32 columnId, quint32 colour, int index)
{
    return Init() && m_pDlgOutput->EnableRowSelection(on, columnId, colour, index);
}

bool CDlgOutput::CBaseInterface::SetColumnWidth(qint32 columnId, double width, int index)
{
    return Init() && m_pDlgOutput->SetColumnWidth(columnId, width, index);
}

bool CDlgOutput::CBaseInterface::SetColumnWidthInPixels(qint32 columnId, int pixels, int index)
{
    return Init() && m_pDlgOutput->SetColumnWidthInPixels(columnId, pixels, index);
}

bool CDlgOutput::CBaseInterface::GetColumnWidth(qint32 columnId, double* width, int index)
{
    return Init() && m_pDlgOutput->GetColumnWidth(columnId, width, index);
}

bool CDlgOutput::CBaseInterface::GetColumnWidthInPixels(qint32 columnId, int* pixels, int index)
{
    return Init() && m_pDlgOutput->GetColumnWidthInPixels(columnId, pixels, index);
}

bool CDlgOutput::CBaseInterface::SetDataRowHeight(double height, int index)
{
    return Init() && m_pDlgOutput->SetDataRowHeight(height, index);
}

bool CDlgOutput::CBaseInterface::GetHeaderRowRange(int* first, int* last, int index)
{
    return Init() && m_pDlgOutput->GetHeaderRowRange(first, last, index);
}

bool CDlgOutput::CBaseInterface::EnableButton(int ctrlId, bool enable, int index)
{
    return Init() && m_pDlgOutput->EnableButton(ctrlId, enable, index);
}

bool CDlgOutput::CBaseInterface::EnableTextTips(bool on, int index)
{
    return Init() && m_pDlgOutput->EnableTextTips(on, index);
}

bool CDlgOutput::CBaseInterface::AddCellTextTip(DlgOutputHelper::CCellBase* cell, int dataRow, const QString& tip, int index)
{
    if (!cell)
        return false;
    return Init() && m_pDlgOutput->AddCellTextTip(cell, dataRow, tip, index);
}

bool CDlgOutput::CBaseInterface::ClearTextTips(int index)
{
    return Init() && m_pDlgOutput->ClearTextTips(index);
}

bool CDlgOutput::CBaseInterface::AddTopMarginRow(double height, int index)
{
    return Init() && m_pDlgOutput->AddTopMarginRow(height, index);
}

bool CDlgOutput::CBaseInterface::AddGroupTitle(qint32 titleRowId, qint32 groupId, const DlgOutputHelper::CColumnDef& def, const QString& text, int index)
{
    return Init() && m_pDlgOutput->AddGroupTitle(titleRowId, groupId, def, text, index);
}

bool CDlgOutput::CBaseInterface::SetGroupTitleFont(qint32 titleRowId, qint32 groupId, const DlgOutputHelper::CFontDef& font, int index)
{
    return Init() && m_pDlgOutput->SetGroupTitleFont(titleRowId, groupId, font, index);
}

bool CDlgOutput::CBaseInterface::SetTitleRowHeight(qint32 titleRowId, double height, int index)
{
    return Init() && m_pDlgOutput->SetTitleRowHeight(titleRowId, height, index);
}

bool CDlgOutput::CBaseInterface::SetHeaderRowCount(int count, int index)
{
    return Init() && m_pDlgOutput->SetHeaderRowCount(count, index);
}

bool CDlgOutput::CBaseInterface::FreezeHeaderRows(bool freeze, int index)
{
    return Init() && m_pDlgOutput->FreezeHeaderRows(freeze, index);
}

bool CDlgOutput::CBaseInterface::AddHeaderColumn(qint32 columnId, const DlgOutputHelper::CColumnDef& def, int index)
{
    return Init() && m_pDlgOutput->AddHeaderColumn(columnId, def, index);
}

bool CDlgOutput::CBaseInterface::SetHeaderFont(qint32 columnId, const DlgOutputHelper::CFontDef& font, int index)
{
    return Init() && m_pDlgOutput->SetHeaderFont(columnId, font, index);
}

bool CDlgOutput::CBaseInterface::SetHeaderText(qint32 columnId, int headerRow, const QString& text, double height, bool underline, int index)
{
    return Init() && m_pDlgOutput->SetHeaderText(columnId, headerRow, text, height, underline, index);
}

bool CDlgOutput::CBaseInterface::AddDataColumn(qint32 columnId, const DlgOutputHelper::CColumnDef& def, int index)
{
    return Init() && m_pDlgOutput->AddDataColumn(columnId, def, index);
}

bool CDlgOutput::CBaseInterface::RemoveColumn(qint32 columnId, int index)
{
    return Init() && m_pDlgOutput->RemoveColumn(columnId, index);
}

bool CDlgOutput::CBaseInterface::SetColumnFont(qint32 columnId, const DlgOutputHelper::CFontDef& font, int index)
{
    return Init() && m_pDlgOutput->SetColumnFont(columnId, font, index);
}

bool CDlgOutput::CBaseInterface::GetRowCount(int* count, int index)
{
    return Init() && m_pDlgOutput->GetRowCount(count, index);
}

bool CDlgOutput::CBaseInterface::GetTotalRows(int* count, int index)
{
    return Init() && m_pDlgOutput->GetTotalRows(count, index);
}

bool CDlgOutput::CBaseInterface::GetFirstRow(CDlgOutputSpreadContainer::RowCells* cells, int* dataRow, int index,
                                             qint32 lastColumnId)
{
    if (!cells)
        return false;
    return Init() && m_pDlgOutput->GetFirstRow(cells, dataRow, index, lastColumnId);
}

bool CDlgOutput::CBaseInterface::GetNextRow(CDlgOutputSpreadContainer::RowCells* cells, int* dataRow, int index,
                                            qint32 lastColumnId)
{
    if (!cells)
        return false;
    return Init() && m_pDlgOutput->GetNextRow(cells, dataRow, index, lastColumnId);
}

bool CDlgOutput::CBaseInterface::GetRow(CDlgOutputSpreadContainer::RowCells* cells, int dataRow, int index)
{
    if (!cells)
        return false;
    return Init() && m_pDlgOutput->GetRow(cells, dataRow, index);
}

bool CDlgOutput::CBaseInterface::IsDataRow(int dataRow, int index)
{
    return Init() && m_pDlgOutput->IsDataRow(dataRow, index);
}

bool CDlgOutput::CBaseInterface::SelectDataRow(int dataRow, bool scroll, int index)
{
    return Init() && m_pDlgOutput->SelectDataRow(dataRow, scroll, index);
}

bool CDlgOutput::CBaseInterface::GetSelectedDataRow(int* dataRow, int index)
{
    return Init() && m_pDlgOutput->GetSelectedDataRow(dataRow, index);
}

bool CDlgOutput::CBaseInterface::SaveSelections(qint32 flags, int index)
{
    return Init() && m_pDlgOutput->SaveSelections(flags, index);
}

bool CDlgOutput::CBaseInterface::ClearSelections(qint32 flags, int index)
{
    return Init() && m_pDlgOutput->ClearSelections(flags, index);
}

bool CDlgOutput::CBaseInterface::RestoreSelections(int index)
{
    return Init() && m_pDlgOutput->RestoreSelections(index);
}

bool CDlgOutput::CBaseInterface::GetColumnIndex(qint32 columnId, int* gridColumn, int index)
{
    return Init() && m_pDlgOutput->GetColumnIndex(columnId, gridColumn, index);
}

bool CDlgOutput::CBaseInterface::ClearColumnCells(qint32 columnId, int firstDataRow, int lastDataRow, int index)
{
    return Init() && m_pDlgOutput->ClearColumnCells(columnId, firstDataRow, lastDataRow, index);
}

bool CDlgOutput::CBaseInterface::SetRangeBackColor(qint32 columnId1, qint32 columnId2, int firstDataRow, int lastDataRow, quint32 colour, bool fixed, int index)
{
    return Init() && m_pDlgOutput->SetRangeBackColor(columnId1, columnId2, firstDataRow, lastDataRow, colour, fixed, index);
}

bool CDlgOutput::CBaseInterface::EnableColumnResizing(bool on, int index)
{
    return Init() && m_pDlgOutput->EnableColumnResizing(on, index);
}

bool CDlgOutput::CBaseInterface::AddResizableColumns(int gridColumn1, int gridColumn2, int row1, int row2, int index)
{
    return Init() && m_pDlgOutput->AddResizableColumns(gridColumn1, gridColumn2, row1, row2, index);
}

bool CDlgOutput::CBaseInterface::ResetColumnResizing(int index)
{
    return Init() && m_pDlgOutput->ResetColumnResizing(index);
}

bool CDlgOutput::CBaseInterface::RegisterNotificationHandler(IBaseNotificationHandler* handler, qint32 mask, int index)
{
    if (!Init())
        return false;
    m_pDlgOutput->RegisterNotificationHandler(handler, mask, index);
    return true;
}

bool CDlgOutput::CBaseInterface::UnregisterNotificationHandler(IBaseNotificationHandler* handler, int index)
{
    if (!Init())
        return false;
    m_pDlgOutput->UnregisterNotificationHandler(handler, index);
    return true;
}
