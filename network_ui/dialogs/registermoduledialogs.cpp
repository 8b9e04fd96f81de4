/*
 * Gives the shell factories for the module dialog and the circuit import, so it can open them
 * without knowing their classes.
 */
#include "network_ui/dialogs/registermoduledialogs.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "network_ui/dialogs/dlgcreatemodulehm.h"
#include "network_ui/dialogs/dlgimporthm.h"

void RegisterModuleDialogs()
{
    RegisterCreateModuleDialog([](QWidget* parent, CDlgCreateModule::INotification* notification) {
        return std::make_unique<CDlgCreateModuleHM>(parent, notification);
    });
    const CommandLauncher import = [](const SCommandCall& call) {
        CDlgImportHM dialog(call.frame);
        // Builds the window and asks for the project before the modal loop; its result does not
        // decide whether the dialog runs.
        dialog.OnInitDialog();
        return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    };
    RegisterCommandLauncher(9118, import);
    RegisterCommandLauncher(9066, import);
}
