// Tarvello: the application object's start-up, the event loop while the main window is open,
// its shutdown.

#include "app/main/registerprogram.h"
#include "app/quorraapp.h"
#include "platform/ui/fontfaces.h"
#include "platform/ui/picturelib.h"
#include "platform/secretservice/libsecretstore.h"
#include "platform/secretstore.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Fonts and pictures are read on workers while the databases load; the first window takes
    // them up (the faces before any window measures a text in the families its layouts were
    // made for).
    fontfaces::PrepareFacesInBackground();
    PrefetchProgramPictures();
    // Passwords go to the desktop's secret store, never into a settings file.
    platform::CLibSecretStore secrets;
    platform::SetSecretStore(&secrets);
    RegisterProgram();
    int code = 0;
    {
        CQuorraApp app;
        if (app.InitInstance(QApplication::arguments()))
            application.exec();
        code = app.ExitInstance();
    }
    platform::SetSecretStore(nullptr);
    // A start that ended early leaves no worker behind the application.
    StopPrefetchingPictures();
    fontfaces::StopWorkers();
    return code;
}
