#pragma once
// Writing objects back in the text-database syntax, and the developers' diagnostic dump.

#include <QString>

class CBinOStream;

// A line break, the indent and the value (in double quotes when asked), as UTF-16LE.
void WriteTextValue(CBinOStream& out, const QString& value, const QString& indent, bool quoted = false);
// The indent and the text in the 8-bit code page; characters it lacks become its '?'.
void WriteDumpText(CBinOStream& out, const QString& indent, const QString& text);
