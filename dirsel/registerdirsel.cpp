#include "dirsel/registerdirsel.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "dirsel/dlgdirsel.h"

void RegisterDirSelLibrary()
{
    RegisterCommandLauncher(9036, [](const SCommandCall&) {
        // No parent: the dialog stands on its own above the main window.
        CDlgDirSel dialog;
        dialog.exec();
        return int(IDOK);
    });
}
