#pragma once
// Writing objects back in the text-database syntax, and the developers' diagnostic dump.
// What the writers here produce reads back through the readers of textdb.h to the same value.

#include <QByteArray>
#include <QString>

class CBinOStream;

// A line break, the indent and the value (in double quotes when asked), as UTF-16LE.
void WriteTextValue(CBinOStream& out, const QString& value, const QString& indent, bool quoted = false);

// A double as ReadDbTextDouble reads it back exactly: "%.17g" with '.', and the keywords
// "DBL_MAX" / "DBL_MIN" for those two values when keywords are allowed (a part of a
// backslash-separated list takes none).
QString FormatTextDouble(double value, bool keywords = true);
void WriteTextDouble(CBinOStream& out, double value, const QString& indent);
// A bit set as the binary digits ParseBinaryString reads ("0" for none).
QString FormatBinaryFlags(quint32 value);
void WriteTextBinaryFlags(CBinOStream& out, quint32 value, const QString& indent);
// An integer or flag word in decimal, as ReadDbTextInt and CDataBase::EvalConstExpr read it.
void WriteTextInt(CBinOStream& out, int value, const QString& indent);

// The indent and the text in the ANSI code page (Windows-1252); characters it lacks become '?'.
void WriteDumpText(CBinOStream& out, const QString& indent, const QString& text);
QByteArray ToWindows1252(const QString& text);
