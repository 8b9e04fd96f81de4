#include "ui/numedit.h"

#include "core/appservices.h"
#include "core/numformat.h"
#include "ui/extedit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kIdsNotANumber = 21467; // "The value you typed is not valid.\r\nPlease type a numerical value."

// The text without its first occurrence of any of the characters; null when there is none.
QString WithoutFirstOf(const QString& text, QStringView chars)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (chars.contains(text[i]))
            return QString(text).remove(i, 1);
    return QString();
}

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

bool IsPartialNumber(const QString& text, bool minusAlone)
{
    return text == u"." || text == u"," || (minusAlone && text == u"-") || text.endsWith(u'e') ||
           text.endsWith(QStringLiteral("e+")) || text.endsWith(QStringLiteral("e-"));
}

int ReadPhysValueWnd(const QWidget* control, int quantity, double& out)
{
    // A value edit that still shows its value gives the value, not its rounded text: a unit
    // switch there and back must not move it.
    if (const auto* edit = qobject_cast<const CExtEdit*>(control);
        edit && edit->m_iPhysType == quantity && !edit->m_bUseCustomUnit && edit->ShowsItsValue()) {
        out = edit->m_dValue;
        return PARSE_VALID;
    }
    return ReadPhysValueText(GetWindowText(control), quantity, out);
}

int ReadLongWnd(const QWidget* control, qint32& out) { return ReadLongText(GetWindowText(control), out); }

int ReadDoubleCombo(QComboBox* combo, double& out) { return ReadDoubleText(ComboText(combo), out); }

int ReadPhysValueCombo(QComboBox* combo, int quantity, double& out)
{
    return ReadPhysValueText(ComboText(combo), quantity, out);
}

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CNumEdit::OnEnChange);
}

CNumEdit::~CNumEdit() = default;

void CNumEdit::SetRange(double minimum, double maximum)
{
    m_dMin = minimum;
    m_dMax = maximum;
}

double CNumEdit::GetValue()
{
    OnEnChange();
    return m_dValue;
}

void CNumEdit::OnEnChange()
{
    double value = 0;
    if (Validate(text(), value)) {
        m_dValue = value;
        return;
    }
    setFocus();
    selectAll();
}

bool CNumEdit::Validate(const QString& text, double& value)
{
    // The text as it stands, then without its exponent letter (an exponent being typed), then
    // without its sign (a sign being typed); the first that reads decides.
    const QString typed = text.isEmpty() ? QStringLiteral("0.0") : text;
    const QString attempts[] = {typed, WithoutFirstOf(typed, u"eE"), WithoutFirstOf(typed, u"-+")};
    for (const QString& attempt : attempts) {
        double number = 0;
        if (attempt.isNull() || ReadDoubleText(attempt, number) != PARSE_VALID)
            continue;
        if (m_dMin == m_dMax || (number >= m_dMin && number <= m_dMax)) {
            value = number;
            return true;
        }
        break; // a number outside the range
    }
    AppServices().MessageBoxById(kIdsNotANumber, MB_OK);
    return false;
}
