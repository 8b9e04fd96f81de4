/*
 * Raises the window the user can act on, since a modal dialog blocks input to the main window.
 */
#include "ui/instanceactivation.h"

#include <QApplication>
#include <QWidget>

QWidget* BringInstanceForward(QWidget* mainWindow)
{
    if (!mainWindow) {
        QApplication::beep();
        return nullptr;
    }
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = mainWindow->window();
    target->raise();
    target->activateWindow();
    return target;
}
