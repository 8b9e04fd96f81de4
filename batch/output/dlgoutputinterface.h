#pragma once
// The facade through which the rest of the program drives an output of the tools pane. It binds
// late: each operation first checks its pointer arguments (tips, row reads), then binds (Init,
// through the main frame's tools pane), then forwards to the output window with the output index
// last (-1 = the window's current output) and answers its result. Unbound, or for an index
// without output or container, an operation answers false and leaves its output arguments
// untouched. Once bound a facade stays bound: the output windows live as long as the main frame.
// GUI thread only.

#include "batch/output/dlgoutput.h"

class CDlgOutput::CBaseInterface {
public:
    CBaseInterface() = default;
    virtual ~CBaseInterface() = default;
    CBaseInterface(const CBaseInterface&) = delete;
    CBaseInterface& operator=(const CBaseInterface&) = delete;

    // Binds the facade to its output window; true when bound.
    virtual bool Init() = 0;

    virtual bool Reset(int index = -1);
    virtual bool ClearData(bool all, int index = -1);
    virtual bool BlockOutput(int index = -1);
    virtual bool ReleaseOutput(int index = -1);
    virtual bool DisableRedraw(int index = -1);
    virtual bool EnableRedraw(int index = -1);
    virtual bool IsRedrawDisabled(int index = -1);
    virtual bool EnableCellEdit(bool allow, int index = -1);
    virtual bool IsCellEditEnabled(int index = -1);
    virtual bool IsCellEditable(qint32 columnId, int dataRow, bool* editable, int index = -1);
    virtual bool StartCellEdit(int index = -1);
    virtual bool ScrollToTop(int index = -1);
    virtual bool SetStretchColumns(bool stretch, int index = -1);
    virtual bool SetEmptyRowAtEnd(bool keep, int index = -1);
    virtual bool SetSelectionColor(quint32 colour, int index = -1);
    virtual bool EnableBlockSelection(bool on, qint16 outlineStyle, quint32 outlineColour, int index = -1);
    virtual bool HasSelection(int index = -1);
    virtual bool GetSelection(qint32* columnId1, int* dataRow1, qint32* columnId2, int* dataRow2, int index = -1);
    virtual bool SetSelection(qint32 columnId1, int dataRow1, qint32 columnId2, int dataRow2, int index = -1);
    virtual bool CollapseSelectionToAnchor(int index = -1);
    virtual bool ClearSelection(int index = -1);
    virtual bool EnableRowSelection(bool on, qint32 columnId, quint32 colour, int index = -1);
    virtual bool SetColumnWidth(qint32 columnId, double width, int index = -1);
    virtual bool SetColumnWidthInPixels(qint32 columnId, int pixels, int index = -1);
    virtual bool GetColumnWidth(qint32 columnId, double* width, int index = -1);
    virtual bool GetColumnWidthInPixels(qint32 columnId, int* pixels, int index = -1);
    virtual bool SetDataRowHeight(double height, int index = -1);
    virtual bool GetHeaderRowRange(int* first, int* last, int index = -1);
    virtual bool EnableButton(int ctrlId, bool enable, int index = -1);
    virtual bool EnableTextTips(bool on, int index = -1);
    virtual bool AddCellTextTip(DlgOutputHelper::CCellBase* cell, int dataRow, const QString& tip, int index = -1);
    virtual bool ClearTextTips(int index = -1);
    virtual bool AddTopMarginRow(double height, int index = -1);
    virtual bool AddGroupTitle(qint32 titleRowId, qint32 groupId, const DlgOutputHelper::CColumnDef& def, const QString& text, int index = -1);
    virtual bool SetGroupTitleFont(qint32 titleRowId, qint32 groupId, const DlgOutputHelper::CFontDef& font, int index = -1);
    virtual bool SetTitleRowHeight(qint32 titleRowId, double height, int index = -1);
    virtual bool SetHeaderRowCount(int count, int index = -1);
    virtual bool FreezeHeaderRows(bool freeze, int index = -1);
    virtual bool AddHeaderColumn(qint32 columnId, const DlgOutputHelper::CColumnDef& def, int index = -1);
    virtual bool SetHeaderFont(qint32 columnId, const DlgOutputHelper::CFontDef& font, int index = -1);
    virtual bool SetHeaderText(qint32 columnId, int headerRow, const QString& text, double height, bool underline, int index = -1);
    virtual bool AddDataColumn(qint32 columnId, const DlgOutputHelper::CColumnDef& def, int index = -1);
    virtual bool RemoveColumn(qint32 columnId, int index = -1);
    virtual bool SetColumnFont(qint32 columnId, const DlgOutputHelper::CFontDef& font, int index = -1);
    bool GetRowCount(int* count, int index = -1);
    bool GetTotalRows(int* count, int index = -1);
    // Only the cells of the columns up to lastColumnId.
    virtual bool GetFirstRow(CDlgOutputSpreadContainer::RowCells* cells, int* dataRow, int index = -1,
                             qint32 lastColumnId = CDlgOutputSpreadContainer::kAllColumns);
    virtual bool GetNextRow(CDlgOutputSpreadContainer::RowCells* cells, int* dataRow, int index = -1,
                            qint32 lastColumnId = CDlgOutputSpreadContainer::kAllColumns);
    virtual bool GetRow(CDlgOutputSpreadContainer::RowCells* cells, int dataRow, int index = -1);
    virtual bool IsDataRow(int dataRow, int index = -1);
    virtual bool SelectDataRow(int dataRow, bool scroll, int index = -1);
    virtual bool GetSelectedDataRow(int* dataRow, int index = -1);
    virtual bool SaveSelections(qint32 flags, int index = -1);
    virtual bool ClearSelections(qint32 flags, int index = -1);
    virtual bool RestoreSelections(int index = -1);
    virtual bool GetColumnIndex(qint32 columnId, int* gridColumn, int index = -1);
    virtual bool ClearColumnCells(qint32 columnId, int firstDataRow, int lastDataRow, int index = -1);
    virtual bool SetRangeBackColor(qint32 columnId1, qint32 columnId2, int firstDataRow, int lastDataRow, quint32 colour, bool fixed, int index = -1);
    virtual bool EnableColumnResizing(bool on, int index = -1);
    virtual bool AddResizableColumns(int gridColumn1, int gridColumn2, int row1, int row2, int index = -1);
    virtual bool ResetColumnResizing(int index = -1);

    // For each of the keys 1, 2, 4 in the mask the handler hears the output; true when bound.
    bool RegisterNotificationHandler(IBaseNotificationHandler* handler, qint32 mask, int index = -1);
    bool UnregisterNotificationHandler(IBaseNotificationHandler* handler, int index = -1);

    CDlgOutput* GetpDlgOutput() const { return m_pDlgOutput; }

protected:
    CDlgOutput* m_pDlgOutput = nullptr;
    int m_iOutputIndex = -1;
};
