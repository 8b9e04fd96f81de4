#include "dialogs/registerdialogs.h"

#include "app/mainframe.h"
#include "app/techparamdefaults.h"
#include "dialogs/techparam/dlgtechparam.h"

void RegisterDialogsLibrary()
{
    // The ribbon's "Technical parameters" opens on the general page; the answer is not used.
    RegisterCommandLauncher(9004, [](const SCommandCall& call) {
        CDlgTechParam dialog(0, call.frame);
        return dialog.DoModal();
    });
    // New and the exit: the dialog is not shown, its general defaults are written.
    RegisterTechParamDefaultsSaver([] {
        CDlgTechParam dialog(0, GetMainFrame());
        dialog.SaveDefaults();
    });
}
