#include "ui/focuskeeper.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>

namespace {

bool TakesTab(const QWidget* w) { return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus); }

// A control the user types a value into: an edit that is not read-only, a spin box, an editable
// combo box.
bool IsTypedField(const QWidget* w)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QTextEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

void ScrollIntoView(QWidget* focus)
{
    for (QWidget* w = focus->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget() && area->widget()->isAncestorOf(focus))
            area->ensureWidgetVisible(focus);
        else if (auto* scroller = dynamic_cast<IScrollsToWidget*>(w))
            scroller->ScrollToWidget(focus);
    }
}

} // namespace

void CFocusKeeper::Install()
{
    static CFocusKeeper* hook = nullptr;
    if (hook || !qApp)
        return;
    hook = new CFocusKeeper(qApp);
    qApp->installEventFilter(hook);
}

namespace {

// The first control of the window in the Tab key's order for which the test holds; null when none.
template <class Test>
QWidget* FirstInChain(QWidget* window, Test test)
{
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && w->window() == window && TakesTab(w) && test(w))
            return w;
    return nullptr;
}

QWidget* FirstTabStop(QWidget* window)
{
    return FirstInChain(window, [](const QWidget*) { return true; });
}

} // namespace

QWidget* CFocusKeeper::FirstField(QWidget* dialog)
{
    // An editable combo comes before its edit in the chain and stands for it.
    return FirstInChain(dialog, IsTypedField);
}

bool CFocusKeeper::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
            // After the show: the dialog's own code and Qt's activation give the focus first.
            QTimer::singleShot(0, dialog, [d = QPointer<QDialog>(dialog)] {
                if (!d || !d->isVisible())
                    return;
                // A field the dialog chose keeps the focus; a list or button Qt fell back on
                // gives way to the first field.
                QWidget* focus = d->focusWidget();
                if (focus && focus != d && TakesTab(focus) && IsTypedField(focus))
                    return;
                if (QWidget* field = FirstField(d))
                    field->setFocus(Qt::TabFocusReason);
                else if (QWidget* first = FirstTabStop(d); first && (!focus || focus == d || !TakesTab(focus)))
                    first->setFocus(Qt::TabFocusReason);
            });
        }
        return false;
    }
    if (e->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    if (auto* focus = qobject_cast<QWidget*>(watched); focus && !focus->isWindow())
        ScrollIntoView(focus);
    return false;
}
