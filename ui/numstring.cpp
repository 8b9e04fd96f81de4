#include "ui/numstring.h"

#include "core/numformat.h"
#include "core/units.h"

#include <QLocale>

#include <cmath>

namespace {
// The number part of a text: everything before its first blank.
QString NumberPart(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
}

// True when the leading digits of the text read as the integer 0 (no digits read as 0).
bool LeadingDigitsReadZero(const QString& text)
{
    for (QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            break;
        if (ch != u'0')
            return false;
    }
    return true;
}

bool IsSeparator(QChar ch) { return ch == u'.' || ch == u','; }
} // namespace

QString CNumString::FormatText() const
{
    if (!m_bUseCustomUnit)
        return FormatPhysText();
    return FormatDouble(m_dValue, 3, 0, true) + u' ' + m_strCustomUnit;
}

QString CNumString::FormatPhysText() const { return FormatPhysValue(m_iPhysType, m_dValue, m_bShowUnitInText); }

QString CNumString::UnitText() const
{
    return m_bUseCustomUnit ? m_strCustomUnit : CreateUnitDB().GetDefaultUnitName(m_iPhysType);
}

int CNumString::ReadNumber(const QString& text, double& out) { return ReadDoubleText(NumberPart(text), out); }

bool CNumString::IsInRange(double si) const
{
    if (m_iKind == KIND_REAL)
        return si >= m_dMin && si <= m_dMax;
    if (m_iKind == KIND_INTEGER) {
        const double t = std::trunc(si);
        return t >= double(m_iMin) && t <= double(m_iMax);
    }
    return true;
}

QString CNumString::FilterChar(QChar c, const QString& oldText, const QString& newText, int* pCaret) const
{
    // Each step below either refuses the character (the old text back, the caret one to the
    // left) or lets it on to the next step; what passes every step is the text to show.
    if (!pCaret || *pCaret < 1 || *pCaret > newText.size())
        return oldText;
    const int pos = *pCaret - 1; // where the character stands in the new text
    const auto refuse = [&]() {
        *pCaret = pos;
        return oldText;
    };

    if (m_iSignRule == SIGN_POSITIVE && c == u'-') {
        if (m_iKind == KIND_INTEGER)
            return refuse();
        if (pos == 0 || newText[pos - 1] != u'e')
            return refuse();
    }
    // Free text keeps its case and its blanks: no further checks.
    if (m_iKind != KIND_INTEGER && m_iKind != KIND_REAL)
        return newText;

    const QLocale locale;
    const QString cut = NumberPart(locale.toLower(newText));
    const QString oldNumber = NumberPart(locale.toLower(oldText));
    const qsizetype n = cut.size();
    double number = 0;

    if (m_iKind == KIND_INTEGER) {
        if (c < u'0' || c > u'9')
            return refuse();
        // No digit may be added to a text that reads 0.
        if (n >= 2 && LeadingDigitsReadZero(oldText))
            return refuse();
    } else if (n == 1) {
        const bool starts = c == u'\b' || c == u'+' || c == u'-' || IsSeparator(c);
        if (!starts && ReadDoubleText(cut, number) == PARSE_INVALID)
            return refuse();
    } else {
        const QChar lower = c.toLower();
        if (c == u'+' || c == u'-') {
            // A sign starts the text, follows the exponent letter, or lies after the blank
            // (then it is cut away with the rest).
            if (pos != 0 && pos < n && cut[pos - 1] != u'e')
                return refuse();
        } else if (IsSeparator(c)) {
            if (oldNumber.left(pos).contains(u'e'))
                return refuse();
            if (oldNumber.contains(u'.') || oldNumber.contains(u','))
                return refuse();
        } else if (lower == u'e') {
            if (oldNumber.indexOf(u'.', pos) >= 0 || oldNumber.indexOf(u',', pos) >= 0)
                return refuse(); // the exponent would precede the decimal separator
            if (oldNumber.contains(u'e') || cut.startsWith(u'e'))
                return refuse();
        } else if (c != u'\b' && ReadDoubleText(QString(c), number) == PARSE_INVALID) {
            return refuse();
        }
    }

    // Limits: only a value that typing further could never bring back is refused, a positive one
    // above the maximum or a negative one below the minimum. A value below a positive minimum
    // passes, so that 15 can be typed with a minimum of 10; the range is judged when the value is
    // read. Unreadable texts read 0 on the way ("2e-").
    if (ReadDoubleText(cut, number) != PARSE_VALID)
        number = 0;
    const double si = ConvertUserToSI(m_iPhysType, number);
    if (m_iKind == KIND_REAL) {
        if ((si > 0 && si > m_dMax) || (si < 0 && si < m_dMin))
            return refuse();
    } else {
        const double t = std::trunc(si);
        if ((t > 0 && t > double(m_iMax)) || (t < 0 && t < double(m_iMin)))
            return refuse();
    }

    QString result = cut;
    if (m_bShowUnitInText)
        result += u' ' + UnitText();
    *pCaret = std::min(*pCaret, int(result.size()));
    return result;
}
