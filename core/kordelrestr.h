#pragma once
// The character rule of the older hand-held instrument (the Kordel): the UTF-16 code units its
// display can show. Names sent to it, and module names while the project asks for names it can
// take, keep to this set. Holds no data; the restricted edit controls derive from it.

#include <QChar>
#include <QString>

class CKordelRestrString {
public:
    // a-z, '<' to 'Z' (A-Z among them), '*' to ':' (0-9 among them), and blank { } ' & % $ ! §
    // ^ ü Ü ä Ä ö Ö ø, carriage return and the double quote. Everything else is refused.
    static bool IsValidChar(QChar c);
    // Removes every refused character from the text in place; true when nothing was removed.
    static bool RemoveInvalidChars(QString& text);
};
