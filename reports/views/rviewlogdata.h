#pragma once
// CRViewLogData: right view 7, the logged-data record the user picked in the project tree as a
// list (reports/views/sheetlogdata.h) over the whole client area; command 9111 exports the list
// as delimited text or as a workbook through the export dialog of the logged-data list.
//
// Invariant: the view never shows a record of a project that was closed (a new document forgets
// it; the sheet keeps its last contents until the next fill); without a record the export does
// nothing. The sheet sets its own column widths: the view only places it. The sheet is made at
// the view's first show or first asking (Sheet, a record to show, an export). GUI thread
// only.

#include "app/lefttabproject.h"
#include "reports/drawset.h"
#include "ui/formviewex.h"

class CLog;
class CSSheetLogData;

class CRViewLogData : public CFormViewEx, public CDrawSet, public IProjectItemView {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 7;
    static constexpr int kSheetId = 1013;
    static constexpr int kExportCommand = 9111;

    explicit CRViewLogData(QWidget* parent = nullptr);

    // Shows the record (not owned; null empties the list); nothing when the sheet's window could
    // not be made.
    void Redraw(const CLog* log);
    // Kind 7 of the project tree: the object's record.
    void RefreshForProjectItem(int kind, CData* object) override;
    // Command 9111: the export dialog over the list, named after the record.
    void ExportList();
    // The list's shown columns as delimited text (the point index column and the header line of
    // headings and units when asked); false without a record or when the file could not be
    // written, an earlier file at the path left as it was.
    bool ExportText(const QString& path, bool pointIndex, bool header, const QString& delimiter);
    // The list, made with its window on the first asking.
    CSSheetLogData* Sheet();
    const CLog* GetLog() const { return m_pLog; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CSSheetLogData* m_pSheet = nullptr;
    const CLog* m_pLog = nullptr;
};

// The view's registration with the frame as right view 7.
void RegisterLogDataView();
