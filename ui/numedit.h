#pragma once
// The number readers over the text of a control: the parsers of core/numformat.h applied to what
// a line edit, spin box, label, button or combo box shows. A null control reads as empty. And
// the plain numeric edit CNumEdit, whose value is always the last number its text passed with.

#include <QLineEdit>
#include <QtGlobal>

class QComboBox;
class QString;
class QWidget;

// The window text of a control: a line edit's or spin box's text, a combo box's current text,
// a label's or button's text, else the window title.
QString GetWindowText(const QWidget* control);

int ReadDoubleWnd(const QWidget* control, double& out);
// A number still being typed, which an edit leaves alone without a message: "." or ",", a text
// ending in "e", "e+" or "e-", and with minusAlone (temperatures) a lone "-".
bool IsPartialNumber(const QString& text, bool minusAlone = false);
int ReadPhysValueWnd(const QWidget* control, int quantity, double& out);
int ReadLongWnd(const QWidget* control, qint32& out);

// The text of the selected item, or the edit text when nothing is selected (an editable combo
// whose edit text no longer matches its item counts as nothing selected). The combo is
// repainted first.
int ReadDoubleCombo(QComboBox* combo, double& out);
int ReadPhysValueCombo(QComboBox* combo, int quantity, double& out);

// A numeric edit without unit (the quantity of a confirmation). Every change of the text is
// judged: an unreadable text shows message 21467, keeps the focus with the text selected and
// leaves the value as it was. Limits all 0 (no range) until SetRange.
class CNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumEdit(QWidget* parent = nullptr);
    ~CNumEdit() override;

    void SetRange(double minimum, double maximum);
    // The value after judging the current text.
    double GetValue();
    // Judges the current text (the text-changed handler).
    void OnEnChange();
    // True, value set to the number read, when the text passes: an empty text reads 0; an
    // exponent or a sign still being typed ("1e", "1e-" not) passes with the number before it;
    // with a range (minimum and maximum differ) the number must lie within [minimum, maximum].
    // Otherwise message 21467, false, value untouched.
    bool Validate(const QString& text, double& value);

    double m_dMin = 0;
    double m_dMax = 0;
    double m_dValue = 0;
};
