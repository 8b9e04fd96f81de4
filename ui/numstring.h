#pragma once
// The value record of the numeric edits: kind, sign rule, quantity, limits and the value itself,
// all in SI (the base unit of the quantity), and the rule that judges each typed character.
// Invariant: the owner sets the public fields directly and then has its control refresh its
// text; nothing here touches a widget, so the ribbon's numeric boxes carry the same record.

#include <QChar>
#include <QString>

#include <cfloat>
#include <climits>

class CNumString {
public:
    // The kinds of text an edit holds.
    enum : int { KIND_TEXT = 0, KIND_INTEGER = 1, KIND_REAL = 2 };
    // Sign rules: a minus allowed; no negative values (a minus only as the sign of an exponent,
    // never for integers).
    enum : int { SIGN_ANY = 0, SIGN_POSITIVE = 1 };

    CNumString() = default;

    // The value in the user's current unit with its default digits, trailing zeros removed, the
    // unit name after one blank when show unit in text is set; with the custom unit, the stored
    // value unconverted (3 significant digits), one blank and the custom unit text.
    QString FormatText() const;
    // The first form of FormatText whatever the custom-unit switch says.
    QString FormatPhysText() const;
    // The unit text an accepted numeric text gets after one blank: the custom unit text, else
    // the name of the user's current unit of the quantity.
    QString UnitText() const;

    // The text to show after the character c was typed: oldText before the keystroke, newText
    // after it, *pCaret the selection start after it (c stands at *pCaret - 1). A refused
    // character gives oldText back with the caret one to the left; without a caret, or a caret
    // outside newText, oldText comes back unchanged.
    QString FilterChar(QChar c, const QString& oldText, const QString& newText, int* pCaret) const;

    // The number a text shows, in the user's unit: the text before its first blank (a unit shown
    // after the number is not read) through ReadDoubleText; its ParseResult, out 0 unless valid.
    static int ReadNumber(const QString& text, double& out);
    // True when a value in SI keeps within the limits of the kind (always for free text).
    bool IsInRange(double si) const;

    int m_iKind = KIND_REAL;
    int m_iSignRule = SIGN_ANY;
    int m_iPhysType = 0; // index into the unit table (PhysType)
    QString m_strCustomUnit;
    bool m_bUseCustomUnit = false;
    bool m_bShowUnitInText = false;
    double m_dMin = -DBL_MAX; // SI
    double m_dMax = DBL_MAX;  // SI
    double m_dValue = 0.0;    // SI
    int m_iMin = INT_MIN + 1;
    int m_iMax = INT_MAX;
};
