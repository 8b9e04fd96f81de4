// Morvady: the updater's program. Its run is CKelUpdateApp::InitInstance, with Morvady's
// windows and its update worker around it.

#include "updater/dialogs/morvadywindows.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    CKelUpdateApp app;
    {
        CMorvadyWindows windows;
        app.InitInstance(qapp.arguments().mid(1));
    }
    return app.ExitInstance();
}
