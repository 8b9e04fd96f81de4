#pragma once
// Line helpers shared by the text bodies of the catalogue value classes.

#include <QString>

class CBinIStream;
class CData;

namespace valuetext {

// A quoted line without its first and last characters (the quotes are not checked).
QString Unquote(const QString& line);

// Optional blanks and sign, then leading decimal digits; 0 when there are none. Clamped to 32 bits.
int LeadingInt(const QString& text);

// A line beginning with "++": one more than the number of objects in the object's owner table,
// the object itself included (it is inserted before its body is read).
int NextInOwnerTable(const CData* pObject);

// A number line of a body: "#..." a constant expression of the object's database (2147483647 when
// a name is undefined), "++" the next number of the owner table when allowed, else a leading
// decimal integer.
int ReadNumberLine(const CData* pObject, const QString& line, bool allowIncrement);

// Reads lines up to and including the one that begins with '}' (or the end of the stream).
void SkipToClosing(CBinIStream& in, int& lineCounter);

} // namespace valuetext
