#pragma once
// The number readers over the text of a control: the parsers of core/numformat.h applied to what
// a line edit, spin box, label, button or combo box shows. A null control reads as empty.

#include <QtGlobal>

class QComboBox;
class QString;
class QWidget;

// The window text of a control: a line edit's or spin box's text, a combo box's current text,
// a label's or button's text, else the window title.
QString GetWindowText(const QWidget* control);

int ReadDoubleWnd(const QWidget* control, double& out);
int ReadPhysValueWnd(const QWidget* control, int quantity, double& out);
int ReadLongWnd(const QWidget* control, qint32& out);

// The text of the selected item, or the edit text when nothing is selected (an editable combo
// whose edit text no longer matches its item counts as nothing selected). The combo is
// repainted first.
int ReadDoubleCombo(QComboBox* combo, double& out);
int ReadPhysValueCombo(QComboBox* combo, int quantity, double& out);
