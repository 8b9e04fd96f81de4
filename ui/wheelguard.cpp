#include "ui/wheelguard.h"

#include "platform/ui/wheelhandon.h"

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
        HandOnWheel(static_cast<QWidget*>(watched), *wheel);
    return true;
}
