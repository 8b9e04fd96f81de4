/*
 * Key presses reach the parent's notification first and the base tree second, while the
 * constructor and each palette change run the same colour correction.
 */
#include "ui/exttreectrl.h"

#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"

#include <QKeyEvent>

CExtTreeCtrl::CExtTreeCtrl(QWidget* parent) : QTreeWidget(parent) { KeepMarksReadable(); }

CExtTreeCtrl::~CExtTreeCtrl() = default;

void CExtTreeCtrl::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        SendNotifyToParent(this, NM_ENTERKEY);
    QTreeWidget::keyPressEvent(e);
}

void CExtTreeCtrl::changeEvent(QEvent* e)
{
    QTreeWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange)
        KeepMarksReadable();
}

void CExtTreeCtrl::KeepMarksReadable()
{
    // The style draws the marks in the window-text colour, which a dark dialog turns light.
    QPalette p = palette();
    bool changed = false;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = p.color(group, QPalette::Text);
        if (p.color(group, QPalette::WindowText) != text) {
            p.setColor(group, QPalette::WindowText, text);
            changed = true;
        }
    }
    // setPalette raises another PaletteChange, which leads back here through changeEvent; that
    // second pass finds the colours equal and sets nothing, which ends the chain.
    if (changed)
        setPalette(p);
}
