/*
 * Offers a wheel turn to each ancestor in turn, as a fresh copy, until one accepts it or the
 * top-level window has had it.
 */
#include "platform/ui/wheelhandon.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>

bool HandOnWheel(QWidget* from, const QWheelEvent& turn)
{
    QPointF at = turn.position();
    for (QWidget* w = from; w && w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        // pos() is relative to the parent, so (5, 5) in a child at (10, 20) becomes (15, 25)
        // there.
        at += w->pos();
        QWheelEvent copy(at, turn.globalPosition(), turn.pixelDelta(), turn.angleDelta(), turn.buttons(),
                         turn.modifiers(), turn.phase(), turn.inverted(), turn.source());
        // A new event starts out accepted; clearing that makes acceptance mean the receiver took
        // it.
        copy.ignore();
        QCoreApplication::sendEvent(w->parentWidget(), &copy);
        if (copy.isAccepted())
            return true;
    }
    return false;
}
