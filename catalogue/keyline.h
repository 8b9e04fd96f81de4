#pragma once
// Small readers shared by the key lines and positional bodies of the catalogue classes.

#include "core/data.h"

class CDataBase;

#include <QString>

namespace keyline {

// The leading integer of a text (blanks, a sign, digits), clamped to 32 bits; 0 without digits.
int LeadingInt(const QString& text);
// The leading number of a text ('.' as separator); 0 without a number.
double LeadingDouble(const QString& text);
// A number as the user types it ("," or "."); 0 when the text is not a number.
double UserNumber(const QString& text);
// The text without its first and last character (the double quotes of a quoted value).
QString Strip(const QString& text);
// A leading and a trailing double quote removed when present.
QString Unquote(const QString& text);
// The value of a key line: everything after the first '='.
QString ValueOf(const QString& line);
// Takes the line when it names the class (or, with colonForm, begins with "::"): the first
// occurrence of the class name is deleted and true returned.
bool TakeLine(QString& line, const QString& className, bool colonForm);
// The reference cleared and given the ID (cut to 23 characters), a null text included.
inline void SetRef(IDPTR& ref, const QString& id)
{
    ref.Clear();
    ref.ID = CutID(id);
}
// "NO_ID" or empty: no object.
inline bool IsNoID(const QString& id) { return id.isEmpty() || id == QLatin1String("NO_ID"); }
// A reference that is set (not empty, not "NO_ID") must name an object of exactly the class.
bool NamesClassOrNone(const CDataBase* pDB, const QString& ID, const char* className);
// The catalogue text table's text for the key, else the key itself.
QString TranslatedOrKey(const QString& key);
// The text an ID line gets when the ID is empty: a positional line cannot be empty.
inline QString IDLine(const QString& id) { return id.isEmpty() ? QStringLiteral("NO_ID") : id; }

} // namespace keyline
