/*
 * Lets work on the application's own thread process waiting events, and ignores calls made without
 * an application object.
 */
#include "platform/messagepump.h"

#include <QCoreApplication>
#include <QThread>

namespace platform {

void PumpMessages()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace platform
