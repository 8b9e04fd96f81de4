#pragma once
// The one application object of a benchmark program that opens windows, offscreen unless the
// caller's environment names a platform. It is never destroyed: at exit the platform is gone
// before function-local statics are, and an application destroyed there crashes the program
// after its figures are printed (status 139). Every window benchmark makes it here and nowhere
// else.

#include <QApplication>
#include <QByteArray>
#include <QWidget>

// The application, made at the first call with the program's name; later calls return it.
inline QApplication& BenchApplication(const char* programName)
{
    static QByteArray name(programName);
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Paints the shown window and its children at once, as the event loop does after a change: a
// benchmark of what a user waits to see ends with it.
inline void PaintNow(QWidget& window)
{
    window.repaint();
}
