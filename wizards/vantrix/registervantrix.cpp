#include "wizards/vantrix/registervantrix.h"

#include "app/mainframe.h"
#include "wizards/vantrix/dlgwizvantrix.h"

void RegisterVantrixWizard()
{
    // One modal run on the caller's stack; the wizard keeps nothing.
    RegisterCommandLauncher(9026, [](const SCommandCall& call) {
        CDlgWizVantrix wizard(call.frame);
        return wizard.DoModal();
    });
}
