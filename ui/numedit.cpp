#include "ui/numedit.h"

#include "core/numformat.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

QString ComboText(QComboBox* combo)
{
    if (!combo)
        return QString();
    combo->update();
    const int index = combo->currentIndex();
    if (index < 0)
        return combo->currentText();
    const QString item = combo->itemText(index);
    // Typing into an editable combo leaves the old item current until the edit is committed.
    if (combo->isEditable() && combo->currentText() != item)
        return combo->currentText();
    return item;
}

} // namespace

QString GetWindowText(const QWidget* control)
{
    if (!control)
        return QString();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
        return spin->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return control->windowTitle();
}

int ReadDoubleWnd(const QWidget* control, double& out) { return ReadDoubleText(GetWindowText(control), out); }

int ReadPhysValueWnd(const QWidget* control, int quantity, double& out)
{
    return ReadPhysValueText(GetWindowText(control), quantity, out);
}

int ReadLongWnd(const QWidget* control, qint32& out) { return ReadLongText(GetWindowText(control), out); }

int ReadDoubleCombo(QComboBox* combo, double& out) { return ReadDoubleText(ComboText(combo), out); }

int ReadPhysValueCombo(QComboBox* combo, int quantity, double& out)
{
    return ReadPhysValueText(ComboText(combo), quantity, out);
}
