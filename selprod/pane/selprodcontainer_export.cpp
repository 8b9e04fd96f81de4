#include "selprod/pane/selprodcontainer.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "core/appservices.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "selprod/pane/selprodgaebexport.h"

namespace {

constexpr int kIdsXlsxFilter = 24416;   // "Microsoft Excel files (*.xlsx)|*.xlsx|All files (*.*)|*.*||"
constexpr int kIdsXlsxNothing = 31600;  // "The selected products show no page to export: nothing was exported."
constexpr int kIdsXlsxNotSaved = 23845; // "The file '%1' could not be saved; its previous version is kept."
constexpr int kIdsXlsxWritten = 31601;  // "The selected products were exported to %1."

} // namespace

bool ExportSelProdWorkbook(CContainerBase& container, const QString& path)
{
    if (!QORApp || !container.Build())
        return false;
    QString target = path;
    if (target.isEmpty())
        target = QORApp->ChooseFile(true, AppServices().LoadLocalizedString(kIdsXlsxFilter), QStringLiteral("xlsx"),
                                    SelProdProposedFileName());
    if (target.isEmpty())
        return false;
    bool written = false;
    {
        CWaitCursor wait;
        written = container.ExportToWorkbook(target);
    }
    if (written) {
        if (CMainFrame* frame = GetMainFrame())
            frame->SetPromptText(AppServices().LoadLocalizedString(kIdsXlsxWritten).arg(target));
        return true;
    }
    if (container.GetExportedSheetCount() == 0)
        QORApp->MessageBoxById(kIdsXlsxNothing, MB_OK | MB_ICONINFORMATION);
    else
        QORApp->MessageBoxById(kIdsXlsxNotSaved, target, MB_OK | MB_ICONWARNING);
    return false;
}
