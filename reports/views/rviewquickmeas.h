#pragma once
// CRViewQuickMeas: right view 17, the project's quick measurements (reports/views/
// sheetquickmeas.h) over the whole client area, widened in proportion above 900 pixels; a click
// on a button of the group row expands or collapses its groups; command 9112 exports the
// measurements as a workbook of every non-empty column.
//
// Invariant: the sheet is refilled only by Redraw (the project tree's pick); without a
// measurement the view shows 23082 in place of the sheet. An export that fails says so naming the
// file and leaves an earlier file at that path as it was. GUI thread only.

#include "reports/views/rviewsheets.h"

class CSSheetQuickMeas;

class CRViewQuickMeas : public CRViewSheet {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 17;
    static constexpr int kSheetId = 1022;
    static constexpr int kExportCommand = 9112;

    explicit CRViewQuickMeas(QWidget* parent = nullptr);
    CSSheetQuickMeas* Sheet();
    // Command 9112: asks for the file, then writes the workbook; nothing when cancelled.
    void ExportWorkbook();
    // The same without the dialog; false (said to the user) when the workbook was not written.
    bool ExportWorkbookTo(const QString& path);

protected:
    bool FillSheet() override;
    bool event(QEvent* event) override;
};

// The view's registration with the frame as right view 17.
void RegisterQuickMeasView();
