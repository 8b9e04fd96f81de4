/*
 * Shows the project's quick measurements in a right-hand view and writes them to a workbook on
 * command. The base view makes the sheet when it is first asked for and refills it through
 * FillSheet, while clicks travel from the grid to the sheet's button handler. An export fills a
 * second, temporary sheet, so the one on screen keeps its columns and open groups.
 */
#include "reports/views/rviewquickmeas.h"

#include "app/mainframe.h"
#include "app/projectexport.h"
#include "app/quorraapp.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/files.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "reports/print/printsources.h"
#include "reports/views/sheetquickmeas.h"

namespace {
enum : int { kNoQuickMeas = 23082, kQmWorkbookFilter = 24416, kQmNotSaved = 23845 };

QString ProjectFileName()
{
    CDataBase* project = GetProjectDatabase();
    // Without a project, or when the entry is of another type, the dialog gets an empty suggested
    // name.
    const auto* ref = project ? dynamic_cast<CDB_MultiString*>(project->Get(QStringLiteral("PROJECT_REF")).MP) : nullptr;
    return ref ? ref->GetString(0) : QString();
}
} // namespace

CRViewQuickMeas::CRViewQuickMeas(QWidget* parent)
    : CRViewSheet(
          [this] {
              auto* sheet = new CSSheetQuickMeas;
              // Connected before the sheet's window is made, hence the IsCreated test before a
              // click is passed on.
              connect(sheet, &TSpread::Click, this, [sheet](CGridCellNotify& n) {
                  if (sheet->IsCreated())
                      sheet->OnButtonClick(n.Col, n.Row);
              });
              return sheet;
          },
          kSheetId, kNoQuickMeas, parent)
{
}

CSSheetQuickMeas* CRViewQuickMeas::Sheet() { return static_cast<CSSheetQuickMeas*>(GetSheet()); }

bool CRViewQuickMeas::FillSheet() { return Sheet()->Init(false, false, nullptr); }

bool CRViewQuickMeas::event(QEvent* event)
{
    // The low 16 bits of WParam hold the command id of a WM_COMMAND; the high word is notification
    // data and is masked off.
    if (const CWindowMessage* m = AsWindowMessage(event);
        m && m->Message() == WM_COMMAND && int(m->WParam() & 0xFFFF) == kExportCommand) {
        ExportWorkbook();
        return true;
    }
    return CRViewSheet::event(event);
}

void CRViewQuickMeas::ExportWorkbook()
{
    const QString path = RunFileDialog(this, true, AppServices().LoadLocalizedString(kQmWorkbookFilter), QStringLiteral("xlsx"),
                                       GetProjectDirectory(), ProjectFileName());
    if (!path.isEmpty())
        ExportWorkbookTo(path);
}

bool CRViewQuickMeas::ExportWorkbookTo(const QString& path)
{
    CWaitCursor wait;
    CSSheetQuickMeas sheet;
    IGridWorkbookWriter* writer = GridXlsxWriter();
    bool written = false;
    // A result other than 1 means there is no grid to fill; written then stays false and the
    // message below appears.
    if (sheet.Create(0, QRect(0, 0, 50, 50), this, kExportGridId) == 1) {
        sheet.Init(true, false, nullptr);
        written = writer && writer->WriteBook(sheet, path, 0);
    }
    // The writer's result is said: a failed export names the file.
    if (!written) {
        if (QORApp)
            QORApp->MessageBoxById(kQmNotSaved, path, MB_OK | MB_ICONWARNING);
        else
            AppServices().MessageBoxById(kQmNotSaved, MB_OK | MB_ICONWARNING);
    }
    return written;
}

void RegisterQuickMeasView()
{
    RegisterRightView(CRViewQuickMeas::kRightViewIndex, [](QWidget* parent) { return new CRViewQuickMeas(parent); });
    // The print window lists what the sheet prints: the sheet filters by the ribbon's period
    // only while the frame found measurement dates, by the same time of each measurement.
    RegisterQuickMeasurementTime([](CData* measurement, SMeasurementDate& when) {
        const CQuickMeas* m = AsQuickMeas(measurement);
        const CMainFrame* frame = GetMainFrame();
        // False leaves the date unset: the measurement then has no time to filter by.
        if (!m || !frame || !frame->IsMeasurementDatesAvailable())
            return false;
        when = SMeasurementDate{QuickMeasDays(*m), true};
        return true;
    });
}
