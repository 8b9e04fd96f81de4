#pragma once
// Small readers for the positional lines of catalogue text bodies.

#include <QString>

class CBinIStream;

// A quoted line without its first and last characters (the quotes; they are not checked).
QString UnquoteLine(const QString& line);
// The leading number of a text ("12.7abc" gives 12.7); 0 when there is none.
double LeadingNumber(const QString& text);
// The leading number cut towards zero to an integer, kept inside the 32-bit range.
int LeadingInt(const QString& text);
// The next significant line, unquoted.
QString ReadQuotedLine(CBinIStream& in, int& lineCounter);
