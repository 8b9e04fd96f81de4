#pragma once
// Where the keyboard focus goes when nobody says: a dialog that opens without the focus in a
// field the user types into gives it to its first such field (an edit that is not read-only, a
// spin box, an editable combo box), and one without such a field and without focus to its first
// control. A control that takes the focus is scrolled into view by every scrolling area around
// it, innermost first (a QScrollArea by itself, a widget that scrolls its content with bars of
// its own through IScrollsToWidget). A focus given by the mouse, or given back when a window or
// menu closes, scrolls nothing. One hook for the whole program. GUI thread.
#include <QObject>

class QWidget;

class IScrollsToWidget {
public:
    virtual ~IScrollsToWidget() = default;
    // Scrolls the content so that the descendant shows whole (its top left part when it is larger
    // than the area); nothing when it does already.
    virtual void ScrollToWidget(QWidget* descendant) = 0;
};

class CFocusKeeper : public QObject {
public:
    using QObject::QObject;
    // Installs one hook on the application for the rest of its life; a second call does nothing.
    static void Install();
    // The dialog's first field the user types into, in the order of the Tab key; null when none.
    static QWidget* FirstField(QWidget* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};
