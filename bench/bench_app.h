#pragma once
// The one application object of a benchmark program that opens windows, on the offscreen
// platform. It is never destroyed: at exit the platform is gone before function-local statics
// are, and a destroyed application would crash there.

#include <QApplication>
#include <QByteArray>

// The application, made at the first call with the program's name; later calls return it.
inline QApplication& BenchApplication(const char* programName)
{
    static QByteArray name(programName);
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
