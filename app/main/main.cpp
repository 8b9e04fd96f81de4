// Tarvello: the application object's start-up, the event loop while the main window is open,
// its shutdown.

#include "app/quorraapp.h"
#include "batch/registerbatch.h"
#include "dialogs/registerdialogs.h"
#include "indsel/registerindsel.h"
#include "platform/secretservice/libsecretstore.h"
#include "platform/secretstore.h"
#include "selprod/grid/gridworkbook.h"
#include "selprod/pane/registerselprodui.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Tarvello"));
    // Passwords go to the desktop's secret store, never into a settings file.
    platform::CLibSecretStore secrets;
    platform::SetSecretStore(&secrets);
    // The window libraries above the shell install their commands, dialogs and views first.
    RegisterDialogsLibrary();
    RegisterIndSelLibrary();
    RegisterSelProdLibrary();
    RegisterBatchLibrary();
    RegisterSelProdWindows();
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
