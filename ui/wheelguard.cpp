#include "ui/wheelguard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>

namespace {

bool IsValueControl(const QObject* o) { return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o); }

// The keyboard focus is in the control (an editable combo's line edit counts).
bool HoldsFocus(const QWidget* control)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

// A wheel turn Qt does not hand on by itself (one sent by a program, not the window system):
// offered to each window up the chain until one takes it.
void HandOn(QWidget* control, const QWheelEvent& e)
{
    QPointF at = e.position();
    for (QWidget* w = control; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        at += w->pos();
        QWheelEvent copy(at, e.globalPosition(), e.pixelDelta(), e.angleDelta(), e.buttons(), e.modifiers(), e.phase(), e.inverted(), e.source());
        copy.ignore();
        QCoreApplication::sendEvent(w->parentWidget(), &copy);
        if (copy.isAccepted())
            return;
    }
}

} // namespace

void CWheelGuard::Install()
{
    static QPointer<CWheelGuard> guard;
    if (guard || !qApp)
        return;
    guard = new CWheelGuard(qApp);
    qApp->installEventFilter(guard);
}

bool CWheelGuard::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Polish && IsValueControl(watched)) {
        auto* control = static_cast<QWidget*>(watched);
        if (control->focusPolicy() == Qt::WheelFocus)
            control->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (e->type() != QEvent::Wheel || !IsValueControl(watched) || HoldsFocus(static_cast<QWidget*>(watched)))
        return false;
    auto* wheel = static_cast<QWheelEvent*>(e);
    // Left ignored, a turn from the window system travels on to the parents by itself.
    wheel->ignore();
    if (!wheel->spontaneous())
        HandOn(static_cast<QWidget*>(watched), *wheel);
    return true;
}
