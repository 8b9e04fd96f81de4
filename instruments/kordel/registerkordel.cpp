/*
 * Ties command 9027 to a launcher that runs a stack-built wizard modally on the application's
 * current project.
 */
#include "instruments/kordel/registerkordel.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "instruments/kordel/wizardkordel.h"

void RegisterKordelWizard()
{
    RegisterCommandLauncher(9027, [](const SCommandCall& call) {
        CWizardKordel wizard(QORApp ? QORApp->GetpTADS() : nullptr, call.frame);
        return wizard.DoModal();
    });
}
