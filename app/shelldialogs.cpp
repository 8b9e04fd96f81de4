#include "app/shelldialogs.h"

#include "app/aboutdlg.h"
#include "app/dlgdocs.h"
#include "app/dlggateway.h"
#include "app/mainframe.h"

void RegisterShellDialogs()
{
    // The answers are not used: each dialog stores what it changed itself.
    RegisterCommandLauncher(9029, [](const SCommandCall& call) {
        CDlgGateway dialog(call.frame);
        return dialog.exec();
    });
    RegisterCommandLauncher(9062, [](const SCommandCall& call) {
        CDlgDocs dialog(call.frame);
        return dialog.Display(0);
    });
    RegisterCommandLauncher(9015, [](const SCommandCall& call) {
        CAboutDlg dialog(call.frame);
        return dialog.exec();
    });
}
