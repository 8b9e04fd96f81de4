// The Project tab's Print and Export commands: the project view prints a module or its branch;
// an export builds the grid of what the item shows hidden below the main window and writes it as
// a workbook to the file the user chose.

#include "app/lefttabproject.h"
#include "project/persistdata.h"

#include "app/mainframe.h"
#include "app/projectexport.h"
#include "app/quorraapp.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/files.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "ui/projtreectrl.h"
#include "ui/ssheet.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

constexpr int kIdsWorkbookFilter = 24416;  // "Microsoft Excel files (*.xlsx)|*.xlsx|All files (*.*)|*.*||"
constexpr int kIdsTooManyModules = 22950;  // "You have asked for exporting %d hydronic modules. ..."
constexpr int kIdsProgressTitle = 22953;   // "Generating Excel file"
constexpr int kIdsExportAborted = 22954;   // "Excel Exporting Aborted."
constexpr int kIdsNotSaved = 23845;        // "The file '%1' could not be saved; its previous version is kept."
constexpr int kRowsPerModule = 5;
constexpr int kViewProject = 4;
constexpr int kViewLoggedDataList = 7;
constexpr int kChartExportCommand = 9052;
constexpr int kListExportCommand = 9111;

IHMCalcExportSheets* g_pHMCalcSheets = nullptr;
IReportExports* g_pReports = nullptr;

QString Text(int id) { return AppServices().LoadLocalizedString(id); }

int MessageBoxById(int id, const QString& arg, int type)
{
    return QORApp ? QORApp->MessageBoxById(id, arg, type) : DefaultButtonAnswer(type);
}

// Not available in this version, named by the command's menu text; false, to return at once.
bool NotAvailable(int commandId)
{
    ShowNotInThisVersion(LoadCommandStringPart(commandId, false));
    return false;
}

// The text's "%d" fields filled in order; a field too many stays as it is.
QString FillNumbers(QString text, std::initializer_list<int> numbers)
{
    qsizetype from = 0;
    for (int number : numbers) {
        const qsizetype at = text.indexOf(QLatin1String("%d"), from);
        if (at < 0)
            break;
        const QString digits = QString::number(number);
        text.replace(at, 2, digits);
        from = at + digits.size();
    }
    return text;
}

// The save dialog of the workbook exports: extension "xlsx", the project's name proposed, the
// filter 24416, in the project folder. Empty for Cancel.
QString ChooseWorkbookFile(QWidget* parent, CKelDatastruct* project)
{
    return RunFileDialog(parent, true, Text(kIdsWorkbookFilter), QStringLiteral("xlsx"), GetProjectDirectory(), ProjectNameOf(project));
}

// The grid made a hidden child of the main window (of the tab without one); false when it could
// not be made.
bool CreateHidden(CSSheet* sheet, QWidget* fallbackParent)
{
    CMainFrame* frame = GetMainFrame();
    return sheet && sheet->Create(0, QRect(), frame ? static_cast<QWidget*>(frame) : fallbackParent, kExportGridId) != 0;
}

// The grid's sheets written as a workbook; a failure is said.
void WriteWorkbook(CSSheet& sheet, const QString& path)
{
    IGridWorkbookWriter* writer = GridXlsxWriter();
    if (!writer || !writer->WriteBook(sheet, path, 0))
        MessageBoxById(kIdsNotSaved, path, MB_OK | MB_ICONWARNING);
}

} // namespace

void RegisterHMCalcExportSheets(IHMCalcExportSheets* sheets) { g_pHMCalcSheets = sheets; }
IHMCalcExportSheets* GetHMCalcExportSheets() { return g_pHMCalcSheets; }
void RegisterReportExports(IReportExports* reports) { g_pReports = reports; }
IReportExports* GetReportExports() { return g_pReports; }

void CDlgLeftTabProject::PrintModule(bool recursive)
{
    const int command = recursive ? 9835 : 9834;
    CData* object = m_Selection.isEmpty() ? nullptr : m_pTree->GetNodeObject(m_Selection.first());
    auto* hm = dynamic_cast<CDS_HydroMod*>(object);
    CMainFrame* frame = GetMainFrame();
    if (!hm || !frame || !m_pProject)
        return;
    auto* view = dynamic_cast<IProjectPrint*>(frame->GetExistingRightView(kViewProject));
    if (!view) {
        NotAvailable(command);
        return;
    }
    if (!recursive)
        view->ClearPrintList();
    ClearMarksAndClipboard();
    view->PrintModule(hm, recursive);
}

void CDlgLeftTabProject::ExportSelection()
{
    if (m_Selection.isEmpty() || !m_pProject)
        return;
    QTreeWidgetItem* item = m_Selection.first();
    const int kind = m_pTree->GetNodeKind(item);
    auto* hm = kind == KindModule ? dynamic_cast<CDS_HydroMod*>(m_pTree->GetNodeObject(item)) : nullptr;
    if (kind != KindQuickMeas && kind != KindNetwork && !hm)
        return;
    // What the export needs is there before the user is asked for a file.
    const int command = kind == KindQuickMeas ? 9837 : 9836;
    IReportExports* reports = GetReportExports();
    IHMCalcExportSheets* sheets = GetHMCalcExportSheets();
    if (!GridXlsxWriter() || (hm ? !sheets : !reports)) {
        NotAvailable(command);
        return;
    }
    const QString path = ChooseWorkbookFile(this, m_pProject);
    if (path.isEmpty())
        return;

    CWaitCursor wait;
    std::unique_ptr<CSSheet> sheet;
    if (kind == KindQuickMeas) {
        sheet = reports->NewQuickMeasSheet();
        if (!sheet) {
            NotAvailable(command);
            return;
        }
        if (!CreateHidden(sheet.get(), this))
            return;
        reports->InitQuickMeas(*sheet);
    } else if (kind == KindNetwork) {
        sheet = reports->NewHMSummSheet();
        if (!CreateHidden(sheet.get(), this))
            return;
        reports->InitHMSumm(*sheet, nullptr);
    } else {
        ClearMarksAndClipboard();
        sheet = sheets->NewHMCalcSheet(false);
        if (!CreateHidden(sheet.get(), this))
            return;
        sheets->InitForModule(*sheet, hm);
        sheets->PrepareSpansForExport(*sheet);
        sheet->UnSelectRow(-1, true, true);
    }
    WriteWorkbook(*sheet, path);
}

int CDlgLeftTabProject::ExportModuleCount(QTreeWidgetItem* item) const
{
    CData* object = item ? m_pTree->GetNodeObject(item) : nullptr;
    if (!object)
        return -1;
    if (m_pTree->GetNodeKind(item) == KindNetwork) {
        auto* network = dynamic_cast<CTable*>(object);
        if (!network)
            return -1;
        // The top-level modules themselves are not counted.
        int count = 0;
        for (CHydroModBase* top : ModuleChildren(network))
            if (auto* hm = dynamic_cast<CDS_HydroMod*>(top))
                count = hm->CountChildren(true, true, count);
        return count;
    }
    auto* hm = dynamic_cast<CDS_HydroMod*>(object);
    return hm ? hm->CountChildren(true, true) : -1;
}

void CDlgLeftTabProject::ExportRecursive()
{
    QTreeWidgetItem* item = m_Selection.isEmpty() ? nullptr : m_Selection.first();
    // 1. The modules the workbook would hold.
    const int count = ExportModuleCount(item);
    if (count < 0 || !m_pProject)
        return;
    const bool root = m_pTree->GetNodeKind(item) == KindNetwork;
    CData* start = m_pTree->GetNodeObject(item);
    // 2. Five rows a module, and the network's summary one more.
    if (kRowsPerModule * count + (root ? 1 : 0) > kExportRowLimit) {
        const QString text = FillNumbers(Text(kIdsTooManyModules), {count, kExportRowLimit / kRowsPerModule});
        if (QORApp)
            QORApp->MessageBoxText(Text(kIdsExportAborted), text, MB_OK | MB_ICONWARNING);
        return;
    }
    IReportExports* reports = GetReportExports();
    IHMCalcExportSheets* sheets = GetHMCalcExportSheets();
    if (!reports || !sheets || !GridXlsxWriter()) {
        NotAvailable(9838);
        return;
    }
    // 3. The file.
    const QString path = ChooseWorkbookFile(this, m_pProject);
    if (path.isEmpty())
        return;
    // 4. The network sheet, with the summary for the network root, filled in the progress dialog.
    ClearMarksAndClipboard();
    std::unique_ptr<CSSheet> sheet = sheets->NewHMCalcSheet(root);
    if (!CreateHidden(sheet.get(), this))
        return;
    std::unique_ptr<CSSheet> summary;
    if (root) {
        summary = reports->NewHMSummSheet();
        if (CreateHidden(summary.get(), this))
            reports->InitHMSumm(*summary, sheet.get());
    }
    if (!reports->RunExportProgress(this, Text(kIdsProgressTitle), 1, count + (root ? 1 : 0), *sheet, start,
                                    kExportRowLimit))
        return;
    // 5. Completed: written as the single export is.
    CWaitCursor wait;
    sheets->PrepareSpansForExport(*sheet);
    sheet->UnSelectRow(-1, true, true);
    WriteWorkbook(*sheet, path);
}

void CDlgLeftTabProject::ExportLoggedData(bool chart)
{
    // The view's own export command, sent to it as the frame sends its commands.
    CMainFrame* frame = GetMainFrame();
    if (QWidget* view = frame ? frame->GetExistingRightView(chart ? int(CMainFrame::kViewLoggedDataChart) : kViewLoggedDataList)
                              : nullptr)
        SendWindowMessage(view, WM_COMMAND, quintptr(chart ? kChartExportCommand : kListExportCommand), 0);
}
