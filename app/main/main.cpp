// Tarvello: the application object's start-up, the event loop while the main window is open,
// its shutdown.

#include "app/quorraapp.h"
#include "app/shelldialogs.h"
#include "batch/registerbatch.h"
#include "dialogs/registerdialogs.h"
#include "dirsel/registerdirsel.h"
#include "indsel/registerindsel.h"
#include "network_ui/dialogs/registermoduledialogs.h"
#include "network_ui/registernetworkui.h"
#include "reports/registerreports.h"
#include "platform/secretservice/libsecretstore.h"
#include "platform/secretstore.h"
#include "pressure/model/registerpressure.h"
#include "pressure/ui/dlgindselpressuremaintenance.h"
#include "selprod/grid/gridworkbook.h"
#include "selprod/pane/registerselprodui.h"
#include "wizards/circuit/registerwizards.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Tarvello"));
    // Passwords go to the desktop's secret store, never into a settings file.
    platform::CLibSecretStore secrets;
    platform::SetSecretStore(&secrets);
    // The engines' implementations of the shell's interfaces, the shell's own dialogs, then the
    // window libraries above it install their commands, dialogs and views first.
    RegisterPressureEngine();
    RegisterShellDialogs();
    RegisterDialogsLibrary();
    RegisterIndSelLibrary();
    RegisterPressureUiLibrary();
    RegisterDirSelLibrary();
    RegisterSelProdLibrary();
    RegisterBatchLibrary();
    RegisterModuleDialogs();
    RegisterNetworkUiLibrary();
    RegisterReportsLibrary();
    RegisterSelProdWindows();
    RegisterWizardsLibrary();
    int code = 0;
    {
        CQuorraApp app;
        if (app.InitInstance(QApplication::arguments()))
            application.exec();
        code = app.ExitInstance();
    }
    platform::SetSecretStore(nullptr);
    return code;
}
