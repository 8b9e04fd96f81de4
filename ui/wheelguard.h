#pragma once
// The wheel over a combo box or spin box that does not hold the keyboard focus goes on to the
// window the control lies in, so that a pane or page scrolls under the pointer instead of a value
// the user never clicked changing behind the scroll. A control clicked or tabbed into takes the
// wheel as before. Invariant: once installed, such controls take the focus by click or Tab only
// (Qt's wheel focus would hand them the focus at the first turn). GUI thread.

#include <QObject>

class CWheelGuard : public QObject {
public:
    using QObject::QObject;
    // Installs one guard on the application for the rest of its life; a second call does nothing.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};
